// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file that someone or something has ruined: binary junk, a
// broken INI file, numbers too large, negative or not numbers at all,
// endless texts. The whole start runs through Main: the program starts,
// the window lies on the screen at no less than its smallest size, and a
// database can be extracted as ever.
#include "faults/faults_fixture.h"
#include "platform/designed_sizes.h"

#include <QRect>
#include <QStandardPaths>

#include <cstdlib>

namespace faults {
namespace {

constexpr int kScreenWidth = 24000;  // 1600 x 1200 pixels at 15 twips
constexpr int kScreenHeight = 18000;
constexpr int kMinWidth = 8040;
constexpr int kMinHeight = 6030;

QByteArray Junk(size_t size, uint32_t seed) {
    QByteArray out(static_cast<qsizetype>(size), '\0');
    for (char& c : out) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return out;
}

QByteArray Placement(const QByteArray& width, const QByteArray& height, const QByteArray& top,
                     const QByteArray& left) {
    return "[Settings]\nWindowState=Normal\nWindowWidth=" + width + "\nWindowHeight=" + height +
           "\nWindowTop=" + top + "\nWindowLeft=" + left + "\n";
}

enum class Expect {
    Centred,   // every number unusable: centred (at the least size, or two thirds of the screen)
    Fitted,    // numbers clamped: at least the smallest size, on the screen
    Designed,  // no known window state: the designed placement, on the screen
};

struct GarbageCase {
    const char* name;
    QByteArray file;
    Expect placement;
    QRect fitted = {};  // for Fitted: left, top, width, height in twips
};

void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

std::vector<GarbageCase> Cases() {
    return {
        {"BinaryJunk", Junk(8192, 7), Expect::Centred},
        {"JunkAfterTheSection", "[Settings]\n" + Junk(4096, 11), Expect::Centred},
        {"BrokenIni",
         "[Settings\nWindowWidth\n=\n[[[]]]\nWindowHeight===7\n\\\\\\\n\"unterminated\nWindowTop=\"1\n"
         "=5\n[Settings]]\nWindowLeft",
         Expect::Centred},
        {"TextInNumbers", Placement("wide", "12abc", "0x10", "\"\""), Expect::Centred},
        {"NotFinite", Placement("nan", "inf", "-inf", "1e999"), Expect::Centred},
        {"EmptyValues", Placement("", " ", "\t", ""), Expect::Centred},
        {"HugeNumbers",
         Placement("99999999999999999999999999", "1e300", "2147483648", "9223372036854775808"),
         Expect::Fitted, QRect(0, 0, kScreenWidth, kScreenHeight)},
        {"Negative", Placement("-8040", "-1", "-2147483649", "-1e300"), Expect::Fitted,
         QRect(0, 0, kMinWidth, kMinHeight)},
        {"OffTheScreen", Placement("9000", "7020", "18000", "24000"), Expect::Fitted,
         QRect(7500, 5490, 9000, 7020)},
        {"NonUtf8Text",
         "[Settings]\nWindowState=\xff\xfe\x80\nWindowWidth=\xc3\x28\nRecDiddleBase_01=\xff/\xfe"
         "\nLastDiddleBase=\xed\xa0\x80\nBugBmpPath=\xf8\x88\x80\x80\x80\n",
         Expect::Designed},
        {"EndlessTexts",
         "[Settings]\nRecDiddleBase_01=" + QByteArray(1 << 20, 'a') +
             "\nLastDiddleBase=/" + QByteArray(100000, 'b') + "/diddlebugdb.pdb\nBugBmpPath=" +
             QByteArray(65536, '/') + "bugbmp.exe\nWindowState=" + QByteArray(100000, 'N') + "\n",
         Expect::Designed},
        {"KeysWithEveryCharacter",
         "[Settings]\n" + Junk(64, 3).toPercentEncoding() + "=1\n%00=%ff\nRecDiddleBase_02=\\0\n"
         "RecDiddleBase_05=x\x01y\x7fz\n_ExePath=\n",
         Expect::Centred},
    };
}

class SettingsGarbageTest : public FaultsTest, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(SettingsGarbageTest, StartsOnTheScreenAndStillExtracts) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ASSERT_EQ(config, qEnvironmentVariable("XDG_CONFIG_HOME"));
    const QString file = config + "/Skribbon/Skribbon.conf";
    ASSERT_TRUE(QDir().mkpath(config + "/Skribbon"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(GetParam().file);
    }
    // The program's folder holds the converter and the interpreter; a
    // start from a new place makes the Palm Desktop offer, refused here.
    const QString programDir = Path("program");
    for (const char* name : {"bugbmp.exe", "skribbon-cmd"}) {
        ASSERT_TRUE(CopyFileMakingFolders(Bin(name), programDir + "/" + name));
        QFile::setPermissions(programDir + "/" + name, QFile::ReadOwner | QFile::ExeOwner);
    }
    seam.exeDir = programDir;
    seam.env["TEMP"] = Path("temp");
    QDir().mkpath(Path("temp"));
    seam.screenSize = QSize(TwipsToPixelsX(kScreenWidth), TwipsToPixelsY(kScreenHeight));
    seam.onMessage = [this](const TestSeam::Message& m) {
        if (m.buttons == (QMessageBox::Yes | QMessageBox::No))
            seam.answers.push_back(QMessageBox::No);
    };

    EXPECT_TRUE(Start());
    ASSERT_TRUE(form->isVisible()) << "the start showed no main window";
    for (const auto& m : seam.messages)
        EXPECT_EQ(m.buttons, QMessageBox::Yes | QMessageBox::No)
            << m.prompt.left(200).toStdString();

    // The window: on the screen, at least the smallest size.
    const QRect placed = Twips(form);
    const int left = placed.left(), top = placed.top(), width = placed.width(), height = placed.height();
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + width, kScreenWidth);
    EXPECT_LE(top + height, kScreenHeight);
    if (GetParam().placement != Expect::Designed) {
        EXPECT_GE(width, kMinWidth);
        EXPECT_GE(height, kMinHeight);
    }
    if (GetParam().placement == Expect::Fitted) {
        EXPECT_EQ(QRect(left, top, width, height), GetParam().fitted);
    }
    if (GetParam().placement == Expect::Centred) {
        // The least size where a state could be read, two thirds of the
        // screen where none could: centred either way (to the pixel).
        EXPECT_NEAR(2 * left + width, kScreenWidth, 30);
        EXPECT_NEAR(2 * top + height, kScreenHeight, 30);
    }

    // Working as ever.
    seam.messages.clear();
    const auto sketches = fixtures::PatternSketches(2);
    seam.dialogAnswers = {Database(Path("palm/diddlebugdb.pdb"), sketches)};
    Press(form, "actionOpenDatabase");
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.left(300).toStdString();
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
    ExpectImages(sketches);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsGarbageTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
