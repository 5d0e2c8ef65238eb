// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/palm_offer.h"
#include "support/test_seam.h"
#include "app/app_support.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QFileInfo>
#include <QTemporaryDir>

using namespace apptest;

namespace {

// The eleven fixed lines, written out as the file must hold them.
const QByteArray kHead =
    "REGEDIT4\r\n"
    "\r\n"
    "; Palm Desktop integration\r\n"
    "; \r\n"
    "; Merge this file with the Registry to add a Skribbon button in Palm Desktop\r\n"
    "; --------------------------------------------------------------------------\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\U.S. Robotics\\Pilot Desktop\\ApplicationSkribbon]\r\n"
    "\"Creator\"=dword:536b5262\r\n"
    "\"Integrate\"=dword:00000001\r\n"
    "\"Name\"=\"Skribbon\"\r\n";

// One path and the registry line it must become. ownPathKey goes in as UTF-8; moduleLine is the
// expected twelfth line without its line end, which the test adds.
struct RegCase {
    const char* name;
    const char* ownPathKey;
    const char* moduleLine;
};

// Cases show by name in test listings.
void PrintTo(const RegCase& c, std::ostream* os) { *os << c.name; }

class RegFileContent : public ::testing::TestWithParam<RegCase> {};

// The fixed head ends with its own CR LF, so head, module line and one more CR LF make up the
// whole file. Comparing byte arrays means a bare LF or a missing last line end fails too.
TEST_P(RegFileContent, IsTheTwelveLinesByteForByte) {
    const RegCase& c = GetParam();
    EXPECT_EQ(PalmButtonRegFile(QString::fromUtf8(c.ownPathKey)),
              kHead + QByteArray(c.moduleLine) + "\r\n");
}

// Inside the quoted value each backslash is doubled and each quote gets a backslash before it,
// while slashes, blanks and letter case stay. So c:\a becomes c:\\a, and the two backslashes that
// open a network path become four. The literals here are escaped once more for C++, which is why
// those four are written as eight. The names label the tests, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Paths, RegFileContent,
    ::testing::Values(
        RegCase{"Plain", "/opt/skribbon/skribbon.exe",
                "\"Module\"=\"/opt/skribbon/skribbon.exe\""},
        RegCase{"UpperCaseKeepsItsCase", "/home/Ann/Palm Tools/skribbon.exe",
                "\"Module\"=\"/home/Ann/Palm Tools/skribbon.exe\""},
        RegCase{"WindowsPath", "c:\\program files\\skribbon\\skribbon.exe",
                "\"Module\"=\"c:\\\\program files\\\\skribbon\\\\skribbon.exe\""},
        RegCase{"NetworkPath", "\\\\server\\share\\skribbon\\skribbon.exe",
                "\"Module\"=\"\\\\\\\\server\\\\share\\\\skribbon\\\\skribbon.exe\""},
        RegCase{"DeepPath", "c:\\a\\b\\c\\d\\e\\f\\g\\h\\skribbon.exe",
                "\"Module\"=\"c:\\\\a\\\\b\\\\c\\\\d\\\\e\\\\f\\\\g\\\\h\\\\skribbon.exe\""},
        RegCase{"DeepLinuxPath", "/a/b/c/d/e/f/g/h/i/j/skribbon.exe",
                "\"Module\"=\"/a/b/c/d/e/f/g/h/i/j/skribbon.exe\""},
        // A quote in a folder name stays inside the string.
        RegCase{"QuoteInTheFolder", "/opt/a\"=dword:1 \"b/skribbon.exe",
                "\"Module\"=\"/opt/a\\\"=dword:1 \\\"b/skribbon.exe\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test a real, writable folder with a blank in its name and a seam that records
// messages and starts. The tests call OfferPalmDesktopButton() directly and set the answer to its
// question beforehand.
class PalmOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        skribbonDir = dir.path() + QStringLiteral("/Palm Tools");
        ASSERT_TRUE(QDir().mkpath(skribbonDir));
        // Reports success for whatever it is asked to start, so the Yes path can run through
        // without a registry editor.
        test.fakeStart = [](const QString&) { return true; };
    }
    QString RegFile() const { return skribbonDir + QStringLiteral("/SkribbonButton.reg"); }
    // The offer's second argument, which ends up as the Module value in the file.
    QString Key() const { return skribbonDir + QStringLiteral("/skribbon.exe"); }

    QTemporaryDir dir;
    QString skribbonDir;
    TestSeam test;
    SeamGuard guard{&test};
};

// The Module value has to fit on one line, so a path with a line break cannot be written there.
// The offer then stays silent: no file, no message, no start.
TEST_F(PalmOfferTest, AFolderNameWithALineBreakGetsNoFileAndNoQuestion) {
    // The folder really is created, so the missing file at the end cannot be put down to a missing
    // folder.
    const QString odd = dir.path() + QStringLiteral("/two\nlines");
    ASSERT_TRUE(QDir().mkpath(odd));
    OfferPalmDesktopButton(odd, odd + QStringLiteral("/skribbon.exe"));
    EXPECT_TRUE(test.messages.empty());
    EXPECT_TRUE(test.starts.empty());
    EXPECT_FALSE(QFileInfo::exists(odd + QStringLiteral("/SkribbonButton.reg")));
}

TEST_F(PalmOfferTest, NoLeavesTheFileAndAsksNothingMore) {
    // Old content shows that the offer replaces an existing file rather than keeping it or adding
    // to it.
    ASSERT_TRUE(WriteFile(RegFile(), "an older file"));
    test.answers = {QMessageBox::No};

    OfferPalmDesktopButton(skribbonDir, Key());

    // The file is there even after No, as the question promises that it can be merged later.
    EXPECT_EQ(ReadFile(RegFile()), PalmButtonRegFile(Key()));
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].prompt,
              QStringLiteral("Do you want to add a button for Skribbon in \"Palm Desktop\"?\n\n"
                             "If you choose \"No\" now, you can add this button later by merging "
                             "the file\n\"") +
                  RegFile() + QStringLiteral("\" with the Registry."));
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
    EXPECT_TRUE(test.starts.empty());
}

// The order counts: messages[0] is the question, messages[1] the note, and a single start follows.
TEST_F(PalmOfferTest, YesShowsTheNoteThenRunsTheRegistryEditor) {
    test.answers = {QMessageBox::Yes};

    OfferPalmDesktopButton(skribbonDir, Key());

    ASSERT_EQ(test.messages.size(), 2u);
    EXPECT_EQ(test.messages[1].prompt,
              QStringLiteral("Please confirm the following \"Registry Editor\" message(s)."));
    EXPECT_EQ(test.messages[1].icon, QMessageBox::Information);
    EXPECT_EQ(test.messages[1].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    ASSERT_EQ(test.starts.size(), 1u);
    // The path is quoted because the folder name, "Palm Tools", holds a blank that would otherwise
    // split the argument.
    EXPECT_EQ(test.starts[0].commandLine,
              QStringLiteral("regedit.exe \"") + RegFile() + QStringLiteral("\""));
    EXPECT_EQ(test.starts[0].windowStyle, WindowStyle::Visible);
}

// One place does not exist and the other is a plain file used as a folder. Both fail whatever
// rights the user running the tests has, which a read-only folder would not ensure.
TEST_F(PalmOfferTest, AFileThatCannotBeWrittenIsReportedInsteadOfAsked) {
    const QString aFile = dir.path() + QStringLiteral("/plain file");
    ASSERT_TRUE(WriteFile(aFile));
    for (const QString& where : {dir.path() + QStringLiteral("/missing"), aFile}) {
        // Messages are counted afresh for each place. The starts are not cleared, so the check
        // after the loop covers both rounds.
        test.messages.clear();

        OfferPalmDesktopButton(where, where + QStringLiteral("/skribbon.exe"));

        ASSERT_EQ(test.messages.size(), 1u) << where.toStdString();
        EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
        EXPECT_TRUE(test.messages[0].prompt.contains(where + QStringLiteral("/SkribbonButton.reg")));
        EXPECT_FALSE(QFile::exists(where + QStringLiteral("/SkribbonButton.reg")));
    }
    EXPECT_TRUE(test.starts.empty());
}

}  // namespace
