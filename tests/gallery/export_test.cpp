// Database > Export All Sketches: every extracted sketch as a PNG file
// named after its sketch, never replacing a file silently, with progress,
// and nothing half written.
#include "gallery_fixture.h"

#include "gallery/export.h"
#include "mainwindow/command_table.h"

#include <QImageReader>
#include <QProgressBar>

namespace {

struct NameCase {
    const char* name;
    QString sketchName;
    int number;
    QString file;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SketchFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SketchFileNameTest, IsSafeAndReadable) {
    EXPECT_EQ(SketchFileName(GetParam().sketchName, GetParam().number), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SketchFileNameTest,
    ::testing::Values(
        NameCase{"Plain", "Shopping list", 1, "Shopping list"},
        NameCase{"Umlauts", QString::fromUtf8("K\xC3\xA4se & Brot"), 2, QString::fromUtf8("K\xC3\xA4se & Brot")},
        NameCase{"Slash", "a/b/../c", 3, "a_b_.._c"},
        NameCase{"ControlAndNul", QString("a\tb") + QChar(0) + "c\x7f", 4, "a_b_c_"},
        NameCase{"Trimmed", "   Star  ", 5, "Star"},
        NameCase{"LeadingDot", ".hidden", 6, "_hidden"},
        NameCase{"LeadingDash", "-rf", 7, "_rf"},
        NameCase{"TooLong", QString(150, 'x'), 8, QString(100, 'x')},
        NameCase{"Empty", "", 9, "Sketch 9"},
        NameCase{"OnlyBlanks", "   ", 10, "Sketch 10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFileNames, SameNamesAreNumberedInTheOrderOfTheSketches) {
    const QStringList names = {"Star", "", "Star", "Moon", "Star", "Star (2)"};
    EXPECT_EQ(ExportFileNames(names, 7),
              (std::vector<QString>{"Star.png", "Sketch 2.png", "Star (2).png", "Moon.png",
                                    "Star (3).png", "Star (2) (2).png", "Sketch 7.png"}));
    // A name that is taken already is passed over by the numbering.
    EXPECT_EQ(ExportFileNames({"Star", "Star (2)", "Star", "Star", "Star (4)"}, 5),
              (std::vector<QString>{"Star.png", "Star (2).png", "Star (3).png", "Star (4).png",
                                    "Star (4) (2).png"}));
}

class ExportTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        SetInnerSize(7700, 5700);
    }

    // Named, unnamed, same-named and one damaged sketch (number 4).
    void ExtractMixed() {
        auto sketches = fixtures::PatternSketches(5);
        sketches[0].name = "Star";
        sketches[1].name = "";
        sketches[2].name = "Star";
        sketches[4].name = "../Moon";
        std::vector<std::vector<uint8_t>> records;
        for (size_t i = 0; i < sketches.size(); ++i) {
            auto record = fixtures::MakeDiddleBugRecord(sketches[i]);
            if (i == 3) fixtures::PutU16(record, 8, 82);  // cut to the thumbnail: damaged
            records.push_back(record);
        }
        const QString path = Path("db/diddlebugdb.pdb");
        QDir().mkpath(Path("db"));
        ASSERT_TRUE(fixtures::WriteFile(path.toStdString(), fixtures::MakePdb("DiddleBugDB", "DIDB", records)));
        CurrentDatabase = path;
        form->ExtractDatabase();
        ASSERT_EQ(form->ImageCount, 5);
        bits = {};
        for (size_t i = 0; i < sketches.size(); ++i) bits.push_back(sketches[i].bitmap);
    }

    // The 1-bit picture in a file, top-down, as the fixtures write it.
    static std::vector<uint8_t> PngBits(const QString& path, int* depth = nullptr) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (depth) *depth = image.depth();
        std::vector<uint8_t> out(static_cast<size_t>(image.width() / 8) * image.height(), 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    out[static_cast<size_t>(y) * (image.width() / 8) + x / 8] |= uint8_t(0x80 >> (x % 8));
        return out;
    }

    QStringList Files(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::vector<std::vector<uint8_t>> bits;
};

TEST_F(ExportTest, EverySketchIsWrittenUnderItsNameAndTheDamagedOneIsCounted) {
    ExtractMixed();
    const QString out = Path("export");
    QDir().mkpath(out);
    QStringList seen;
    QObject::connect(form->StatusBar, &SimpleStatusBar::SimpleTextSet, form,
                     [&](const QString& t) { seen << t; });
    const auto buttonsBefore = form->ButtonEnabled("ImgPrint");
    seam.folderAnswers = {out};
    form->mnuData->Choose(DataItem::ExportAll);

    // Sketch 4 is damaged: the converter wrote no image for it.
    EXPECT_EQ(Files(out), QStringList({"Sketch 2.png", "Star (2).png", "Star.png", "_._Moon.png"}));
    EXPECT_TRUE(seam.messages.empty());
    int depth = 0;
    EXPECT_EQ(PngBits(out + "/Star.png", &depth), bits[0]);
    EXPECT_EQ(depth, 1) << "1-bit, as the sketch";
    EXPECT_EQ(PngBits(out + "/Sketch 2.png"), bits[1]);
    EXPECT_EQ(PngBits(out + "/Star (2).png"), bits[2]);
    EXPECT_TRUE(seen.contains("Exporting sketch 1 of 5."));
    EXPECT_TRUE(seen.contains("Exporting sketch 5 of 5."));
    EXPECT_EQ(PngBits(out + "/_._Moon.png"), bits[4]);
    EXPECT_EQ(StatusText(form), "4 sketch(es) exported to " + out + ", 1 skipped (no readable image).");
    EXPECT_EQ(ProgressValue(form), 5);
    EXPECT_EQ(form->ButtonEnabled("ImgPrint"), buttonsBefore) << "the state is as before";
    EXPECT_TRUE(form->mnuData->ItemEnabled(DataItem::ExportAll));
}

TEST_F(ExportTest, ExistingFilesAreReplacedKeptOrLeftAloneAsAnswered) {
    Extract(3);  // "Sketch 1" to "Sketch 3"
    const QString out = Path("export");
    QDir().mkpath(out);
    auto writeOld = [&] {
        QFile f(out + "/Sketch 2.png");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("an older file");
    };
    auto oldContent = [&] {
        QFile f(out + "/Sketch 2.png");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    writeOld();
    seam.folderAnswers = {out};
    seam.answers = {vbCancel};
    form->mnuData->Choose(DataItem::ExportAll);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].buttons, unsigned(vbYesNoCancel | vbQuestion));
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("1 of the 3 files to export already exist in\r\n\"" + out + "\"."));
    EXPECT_EQ(Files(out), QStringList({"Sketch 2.png"})) << "Cancel writes nothing";
    EXPECT_EQ(oldContent(), "an older file");

    seam.folderAnswers = {out};
    seam.answers = {vbNo};
    form->mnuData->Choose(DataItem::ExportAll);
    EXPECT_EQ(Files(out), QStringList({"Sketch 1.png", "Sketch 2 (2).png", "Sketch 2.png", "Sketch 3.png"}));
    EXPECT_EQ(oldContent(), "an older file") << "No keeps it";
    EXPECT_EQ(PngBits(out + "/Sketch 2 (2).png"), fixtures::PatternSketches(3)[1].bitmap);

    seam.folderAnswers = {out};
    seam.answers = {vbYes};
    form->mnuData->Choose(DataItem::ExportAll);
    EXPECT_EQ(seam.messages.size(), 3u);
    EXPECT_EQ(PngBits(out + "/Sketch 2.png"), fixtures::PatternSketches(3)[1].bitmap) << "Yes replaces";
    EXPECT_EQ(Files(out).size(), 4);
}

TEST_F(ExportTest, AFolderThatCannotBeWrittenIsNamedAndNothingIsHalfWritten) {
    Extract(2);
    // Gone by the time the sketches are written: nothing can go there.
    const QString out = Path("vanished folder");
    seam.folderAnswers = {out};
    form->mnuData->Choose(DataItem::ExportAll);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("Skribbon could not write into the folder\r\n\"" + out + "\""))
        << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(seam.messages[0].buttons, unsigned(vbExclamation | vbOKOnly));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(QDir(tmp.path()).entryList({"*.png", "*.png.*"}, QDir::Files), QStringList());
    EXPECT_TRUE(form->ButtonEnabled("DataOpen")) << "not left busy";
}

// A failure half way: what was written before stays, whole, and nothing
// half written is left behind, not even under a temporary name.
TEST_F(ExportTest, AFailureHalfWayKeepsWhatWasWrittenAndLeavesNoPartOfTheRest) {
    Extract(3);
    const QString out = Path("export");
    QDir().mkpath(out + "/Sketch 2.png");  // a folder where the picture should go
    seam.folderAnswers = {out};
    seam.answers = {vbYes, vbOK};  // replace; then the message
    form->mnuData->Choose(DataItem::ExportAll);
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_TRUE(seam.messages[1].prompt.startsWith("Skribbon could not write into the folder\r\n\"" + out + "\""))
        << seam.messages[1].prompt.toStdString();
    EXPECT_TRUE(seam.messages[1].prompt.endsWith("1 sketch(es) were exported before."));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Sketch 1.png"}));
    EXPECT_EQ(PngBits(out + "/Sketch 1.png"), fixtures::PatternSketches(3)[0].bitmap);
    EXPECT_EQ(StatusText(form), "1 sketch(es) exported to " + out + ".");
}

TEST_F(ExportTest, TheFolderDialogStartsInPicturesThenWhereTheLastExportWent) {
    Extract(1);
    const QString pictures = QDir::homePath() + "/Pictures";
    QDir().mkpath(pictures);
    const QString out = Path("first");
    QDir().mkpath(out);
    seam.folderAnswers = {out, ""};
    form->mnuData->Choose(DataItem::ExportAll);
    form->mnuData->Choose(DataItem::ExportAll);  // cancelled: nothing happens
    QDir(pictures).removeRecursively();
    ASSERT_EQ(seam.folderStarts.size(), 2u);
    EXPECT_EQ(seam.folderStarts[0], pictures);
    EXPECT_EQ(seam.folderStarts[1], out);
    EXPECT_EQ(Files(out), QStringList({"Sketch 1.png"}));
}

TEST_F(ExportTest, OnlyWhileTheImagesOfTheDatabaseAreExtracted) {
    EXPECT_FALSE(form->mnuData->ItemEnabled(DataItem::ExportAll)) << "start";
    Extract(8);
    EXPECT_TRUE(form->mnuData->ItemEnabled(DataItem::ExportAll)) << "loaded";
    EXPECT_TRUE(Images().front()->mnuData->ItemEnabled(DataItem::ExportAll)) << "image window";
    form->Toolbar_ButtonClick("ToolsNextSet");
    RunPostedCommands();
    ASSERT_EQ(Captions(), SetCaptions(7, 8, 8));
    EXPECT_TRUE(form->mnuData->ItemEnabled(DataItem::ExportAll)) << "set change";

    // A failed extraction: disabled, and choosing it does nothing.
    CurrentDatabase = Path("gone/diddlebugdb.pdb");
    form->ExtractDatabase();
    EXPECT_FALSE(form->mnuData->ItemEnabled(DataItem::ExportAll)) << "failure";
    form->mnuData->Choose(DataItem::ExportAll);
    EXPECT_TRUE(seam.folderStarts.empty());
}

}  // namespace
