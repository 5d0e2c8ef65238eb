// SPDX-License-Identifier: GPL-3.0-or-later
// Database > Export All Sketches: every extracted sketch as a PNG file
// named after its sketch, never replacing a file silently, with progress,
// and nothing half written.
#include "export_fixture.h"

#include "app/command_table.h"
#include "gallery/export.h"

#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProgressBar>
#include <QSet>

#include <unistd.h>

namespace {

// One row of the table below. `name` becomes the suffix of the generated test, so it must be
// unique and hold only letters, digits and underscores, as GoogleTest demands. `number` shows up
// in the result only when the cleaned name is empty. `file` is the expected stem: ".png" and "
// (N)" are added by ExportFileNames, not here.
struct NameCase {
    const char* name;
    QString sketchName;
    int number;
    QString file;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SketchFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SketchFileNameTest, IsSafeAndReadable) {
    EXPECT_EQ(SketchFileName(GetParam().sketchName, GetParam().number), GetParam().file);
}

// Two limits apply together: 100 UTF-16 units and 231 bytes of UTF-8. 77 euro signs are exactly
// 231 bytes. "a" and 76 ellipses are 229, and one more would make 232. In PairsStayWhole the units
// decide: "x" and 49 surrogate pairs are 99 units, a 50th pair would make 101. A cut at 100 units
// in the accent case would part "e" from its combining mark, so the whole letter goes and 99
// remain.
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
        // Code page 1252 at 0x80 to 0x9F gives three bytes a character in
        // UTF-8: cut by bytes, with room left for " (N)".
        NameCase{"TooLongInBytes", QString(100, QChar(0x20AC)), 8, QString(77, QChar(0x20AC))},
        NameCase{"CutBetweenCharacters", "a" + QString(100, QChar(0x2026)), 8, "a" + QString(76, QChar(0x2026))},
        NameCase{"PairsStayWhole", "x" + QString::fromUcs4(U"\U0001F600").repeated(60), 8,
                 "x" + QString::fromUcs4(U"\U0001F600").repeated(49)},
        NameCase{"AccentsStayWithTheirLetter", QString(99, 'x') + "e" + QChar(0x0301), 8, QString(99, 'x')},
        NameCase{"Empty", "", 9, "Sketch 9"},
        NameCase{"OnlyBlanks", "   ", 10, "Sketch 10"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list may be shorter than the count: the seventh sketch has no entry and gets its fallback
// name. The sixth is really called "Star (2)", but the third sketch already has that file name, so
// the suffix is added to the full name and gives "Star (2) (2).png". Reordering the sketches would
// therefore change who gets which number.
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

// Names on disk and names given earlier in the same run both block a candidate. The first Star
// finds "Star.png" and "(2)" on disk and takes 3, the second takes 4. The first Moon is free,
// while the second finds "Moon.png" just given and "(2)" on disk, so it takes 3.
TEST(ExportFileNames, NamesInUseArePassedOverAndTheNumbersGoOnInSketchOrder) {
    const QSet<QString> there = {"Star.png", "Star (2).png", "Moon (2).png"};
    // The predicate is asked about the complete file name, extension included, so the entries in
    // `there` need their ".png".
    const auto taken = [&](const QString& file) { return there.contains(file); };
    EXPECT_EQ(ExportFileNames({"Star", "Moon", "Star", "Moon", "Sun"}, 5, taken),
              (std::vector<QString>{"Star (3).png", "Moon.png", "Star (4).png", "Moon (3).png", "Sun.png"}));
}

// The plain run into an empty folder. "../Moon" comes out as "_._Moon.png": the slash becomes an
// underscore and so does the leading dot, which keeps the file inside the chosen folder.
TEST_F(ExportTest, EverySketchIsWrittenUnderItsNameAndTheDamagedOneIsCounted) {
    ExtractMixed();
    const QString out = Path("export");
    QDir().mkpath(out);
    // Each status text replaces the one before it, so the progress texts are collected as they are
    // set; after the export StatusText shows just the summary.
    QStringList seen;
    QObject::connect(Strip(form), &StatusBar::textSet, form,
                     [&](const QString& t) { seen << t; });
    // Taken before the export to be compared afterwards, so the test does not depend on whether
    // the button is enabled in this state.
    const auto buttonsBefore = ButtonOn(form, "actionPrintImage");
    // The answer has to be in place before Press, because the folder is asked for while the
    // command runs, and the command has finished when Press returns.
    seam.folderAnswers = {out};
    Press(form, "actionExportAllSketches");

    // Sketch 4 is damaged: the converter wrote no image for it.
    EXPECT_EQ(Files(out), QStringList({"Sketch 2.png", "Star (2).png", "Star.png", "_._Moon.png", "index.csv",
                                       "index.html"}));
    // Neither a question, as the folder was empty, nor a warning: a damaged sketch is reported in
    // the status text alone.
    EXPECT_TRUE(seam.messages.empty());
    int depth = 0;
    EXPECT_EQ(PngBits(out + "/Star.png", &depth), bits[0]);
    EXPECT_EQ(depth, 1) << "1-bit, as the sketch";
    EXPECT_EQ(PngBits(out + "/Sketch 2.png"), bits[1]);
    EXPECT_EQ(PngBits(out + "/Star (2).png"), bits[2]);
    EXPECT_TRUE(seen.contains("Exporting sketch 1 of 5."));
    // The total counts the damaged sketch as well, so the last number is 5 although four pictures
    // are written.
    EXPECT_TRUE(seen.contains("Exporting sketch 5 of 5."));
    EXPECT_EQ(PngBits(out + "/_._Moon.png"), bits[4]);
    EXPECT_EQ(StatusText(form), "4 sketch(es) exported to " + out + ", 1 skipped (no readable image).");
    // The bar reaches the full count too: 4 exported and 1 skipped make 5.
    EXPECT_EQ(ProgressValue(form), 5);
    EXPECT_EQ(ButtonOn(form, "actionPrintImage"), buttonsBefore) << "the state is as before";
    EXPECT_TRUE(On(form, "actionExportAllSketches"));
}

// Three exports into the same folder, one for each answer. The rounds build on each other: Cancel
// must leave the old file for No to keep, and the files from No are there when Yes replaces.
TEST_F(ExportTest, ExistingFilesAreReplacedKeptOrLeftAloneAsAnswered) {
    Extract(3);  // "Sketch 1" to "Sketch 3"
    const QString out = Path("export");
    QDir().mkpath(out);
    // The ASSERT inside leaves just this lambda, not the test; if the file could not be written,
    // the later checks of its content fail instead.
    auto writeOld = [&] {
        QFile f(out + "/Sketch 2.png");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("an older file");
    };
    // Reads from disk at each call, so it sees what the last export did. A file that cannot be
    // opened gives an empty array, which fails the comparison.
    auto oldContent = [&] {
        QFile f(out + "/Sketch 2.png");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    writeOld();
    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::Cancel};
    Press(form, "actionExportAllSketches");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Five files for three sketches: the pictures and the two index files. Only "Sketch 2.png" is
    // there already.
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("1 of the 5 files to export already exist in\n\"" + out + "\"."));
    EXPECT_EQ(Files(out), QStringList({"Sketch 2.png"})) << "Cancel writes nothing";
    EXPECT_EQ(oldContent(), "an older file");

    // The folder is answered afresh in each round, since each export asks for it again.
    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::No};
    Press(form, "actionExportAllSketches");
    EXPECT_EQ(Files(out), QStringList({"Sketch 1.png", "Sketch 2 (2).png", "Sketch 2.png", "Sketch 3.png",
                                       "index.csv", "index.html"}));
    EXPECT_EQ(oldContent(), "an older file") << "No keeps it";
    // PatternSketches gives the same pictures on each call, so the expected bitmap can be made
    // anew here. The vector counts from zero: index 1 is "Sketch 2".
    EXPECT_EQ(PngBits(out + "/Sketch 2 (2).png"), fixtures::PatternSketches(3)[1].bitmap);

    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::Yes};
    Press(form, "actionExportAllSketches");
    // The messages of the earlier rounds are still in the list: one question for each of the three
    // exports.
    EXPECT_EQ(seam.messages.size(), 3u);
    EXPECT_EQ(PngBits(out + "/Sketch 2.png"), fixtures::PatternSketches(3)[1].bitmap) << "Yes replaces";
    // Yes writes over the five planned names and leaves "Sketch 2 (2).png" from the round before:
    // 3 pictures, that copy and 2 index files make 6.
    EXPECT_EQ(Files(out).size(), 6);
}

// Nine files fail here, seven pictures and two index files. The message lists the first five and
// sums up the others as "and 4 more", while its closing count and the status speak of sketches and
// say 7.
TEST_F(ExportTest, AFolderThatCannotBeWrittenIsNamedWithTheFilesThatFailed) {
    Extract(7);
    // Gone by the time the sketches are written: nothing can go there.
    const QString out = Path("vanished folder");
    // The path is never created, so each write fails with the system's "No such file or
    // directory".
    seam.folderAnswers = {out};
    Press(form, "actionExportAllSketches");
    ASSERT_EQ(seam.messages.size(), 1u);
    QString list;
    for (int n = 1; n <= 5; ++n) list += "\"Sketch " + QString::number(n) + ".png\" (No such file or directory).\n";
    EXPECT_EQ(seam.messages[0].prompt, "Skribbon could not write into the folder\n\"" + out + "\":\n" + list +
                                           "and 4 more.\n\n0 sketch(es) were exported, 7 could not be written.");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The export does not create a missing folder by itself.
    EXPECT_FALSE(QFileInfo::exists(out));
    // Looks in the parent folder for pictures that strayed there, and with "*.png.*" also for
    // names with something added after the extension.
    EXPECT_EQ(QDir(tmp.path()).entryList({"*.png", "*.png.*"}, QDir::Files), QStringList());
    EXPECT_EQ(StatusText(form), "0 sketch(es) exported to " + out + ", 7 could not be written.");
    EXPECT_TRUE(ButtonOn(form, "actionOpenDatabase")) << "not left busy";
}

// A file that cannot be written is named and the others are written: what
// was written is whole, and nothing half written is left behind, not even
// under a temporary name.
TEST_F(ExportTest, AFileThatCannotBeWrittenIsNamedAndTheOthersAreWritten) {
    // Sketch 2 is the one that fails, so the test also shows that the export goes on to sketch 3
    // after an error.
    Extract(3);
    const QString out = Path("export");
    // One call makes the export folder and, inside it, a folder with the name of the second
    // picture. It counts as existing, so the question comes first; the write fails even after Yes.
    QDir().mkpath(out + "/Sketch 2.png");  // a folder where the picture should go
    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::Yes, QMessageBox::Ok};  // replace; then the message
    Press(form, "actionExportAllSketches");
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_EQ(seam.messages[1].prompt, "Skribbon could not write into the folder\n\"" + out +
                                           "\":\n\"Sketch 2.png\" (Is a directory).\n\n"
                                           "2 sketch(es) were exported, 1 could not be written.");
    // QDir::Files leaves out the folder "Sketch 2.png", which is checked separately below. Hidden
    // is needed so that a leftover with a leading dot would show.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Sketch 1.png", "Sketch 3.png", "index.csv", "index.html"}));
    EXPECT_TRUE(QFileInfo(out + "/Sketch 2.png").isDir());
    EXPECT_EQ(PngBits(out + "/Sketch 1.png"), fixtures::PatternSketches(3)[0].bitmap);
    EXPECT_EQ(PngBits(out + "/Sketch 3.png"), fixtures::PatternSketches(3)[2].bitmap);
    EXPECT_EQ(StatusText(form), "2 sketch(es) exported to " + out + ", 1 could not be written.");
}

// Missing and unreadable pictures are passed over and counted; the rest
// are written.
TEST_F(ExportTest, SketchesWithoutAReadablePictureAreSkippedAndCounted) {
    Extract(4);
    // The work folder holds the extracted pictures as N.bmp, counted from 1. This one still exists
    // and begins like a bitmap but cannot be decoded, which is a different case from the missing
    // file made next.
    WriteText(session().workDir() + "/2.bmp", "BM and then nothing of a bitmap");
    ASSERT_TRUE(QFile::remove(session().workDir() + "/3.bmp"));
    const QString out = Path("export");
    QDir().mkpath(out);
    seam.folderAnswers = {out};
    Press(form, "actionExportAllSketches");
    // Sketches without a picture are no write errors, so no warning comes up.
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(Files(out), QStringList({"Sketch 1.png", "Sketch 4.png", "index.csv", "index.html"}));
    EXPECT_EQ(PngBits(out + "/Sketch 4.png"), fixtures::PatternSketches(4)[3].bitmap);
    // The unreadable and the missing picture fall under the same count.
    EXPECT_EQ(StatusText(form), "2 sketch(es) exported to " + out + ", 2 skipped (no readable image).");
}

// Links planted in the folder, at the name a temporary file once had and
// at final names (one leading nowhere): each counts as a file for the
// question, "No" leaves them as they are, "Yes" replaces the links
// themselves, and no file they lead to is written or created.
TEST_F(ExportTest, LinksInTheFolderAreNeverWrittenThrough) {
    // Two rounds, No and then Yes, over the same planted links; the files they lead to are checked
    // after each.
    Extract(3);
    const QString out = Path("export");
    QDir().mkpath(out);
    const QString victim = Path("victim"), victim2 = Path("victim 2"), nowhere = Path("nowhere");
    // The targets have content of their own, so a write that followed a link would show as changed
    // text.
    WriteText(victim, "keep me");
    WriteText(victim2, "keep me too");
    Link(victim, out + "/.Sketch 1.png.part");
    Link(victim2, out + "/Sketch 2.png");
    // The target is not there. QFileInfo::exists follows links and says false for such a link, so
    // a check for existing files that relied on it alone would miss this one.
    Link(nowhere, out + "/Sketch 3.png");
    auto expectUntouched = [&] {
        EXPECT_EQ(Content(victim), "keep me");
        EXPECT_EQ(Content(victim2), "keep me too");
        EXPECT_FALSE(QFileInfo::exists(nowhere)) << "not created through the dangling link";
        // The link at the dotted name has to survive as well, still pointing to the same file,
        // which shows that the export neither uses nor clears away that name.
        EXPECT_EQ(QFileInfo(out + "/.Sketch 1.png.part").symLinkTarget(), victim);
    };

    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::No};
    Press(form, "actionExportAllSketches");
    ASSERT_EQ(seam.messages.size(), 1u);
    // The links at "Sketch 2.png" and "Sketch 3.png" are the two. The dotted name is not one of
    // the five files to export and is not counted.
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("2 of the 5 files to export already exist in"))
        << seam.messages[0].prompt.toStdString();
    // The links are still listed under their own names, and the new pictures stand next to them
    // with " (2)".
    EXPECT_EQ(Files(out), QStringList({".Sketch 1.png.part", "Sketch 1.png", "Sketch 2 (2).png", "Sketch 2.png",
                                       "Sketch 3 (2).png", "Sketch 3.png", "index.csv", "index.html"}));
    EXPECT_EQ(QFileInfo(out + "/Sketch 2.png").symLinkTarget(), victim2) << "No keeps the link";
    EXPECT_TRUE(QFileInfo(out + "/Sketch 3.png").isSymLink());
    EXPECT_EQ(PngBits(out + "/Sketch 2 (2).png"), fixtures::PatternSketches(3)[1].bitmap);
    expectUntouched();

    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::Yes};
    Press(form, "actionExportAllSketches");
    ASSERT_EQ(seam.messages.size(), 2u);
    // The first round wrote "Sketch 1.png" and both index files; with the two links that makes
    // five names in use.
    EXPECT_TRUE(seam.messages[1].prompt.startsWith("5 of the 5 files"));
    // Sketches 2 and 3 are the ones whose final names were links. Checking the link first matters,
    // because reading the picture would follow it.
    for (int n = 2; n <= 3; ++n) {
        const QString file = out + "/Sketch " + QString::number(n) + ".png";
        EXPECT_FALSE(QFileInfo(file).isSymLink()) << "Yes replaces the link itself";
        EXPECT_EQ(PngBits(file), fixtures::PatternSketches(3)[n - 1].bitmap);
    }
    expectUntouched();
    EXPECT_EQ(StatusText(form), "3 sketch(es) exported to " + out + ".");
}

// With "Star.png" and "Star (2).png" there, "No" gives the next two Star
// sketches "Star (3)" and "Star (4)", in their order.
TEST_F(ExportTest, NoGoesOnFromTheNumbersThatAreThere) {
    // Gives three sketches that matter here: the first and third are both "Star", and the fourth
    // is damaged.
    ExtractMixed();
    const QString out = Path("export");
    QDir().mkpath(out);
    WriteText(out + "/Star.png", "older");
    WriteText(out + "/Star (2).png", "older too");
    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::No};
    Press(form, "actionExportAllSketches");
    ASSERT_EQ(seam.messages.size(), 1u);
    // Seven is five sketches and two index files: the damaged sketch is counted in the question
    // although no picture will be written for it.
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("2 of the 7 files"));
    EXPECT_EQ(Files(out), QStringList({"Sketch 2.png", "Star (2).png", "Star (3).png", "Star (4).png", "Star.png",
                                       "_._Moon.png", "index.csv", "index.html"}));
    // bits[0] and bits[2] are the two Star sketches in database order, so swapped numbers would
    // fail here.
    EXPECT_EQ(PngBits(out + "/Star (3).png"), bits[0]);
    EXPECT_EQ(PngBits(out + "/Star (4).png"), bits[2]);
    EXPECT_EQ(Content(out + "/Star.png"), "older");
    EXPECT_EQ(Content(out + "/Star (2).png"), "older too");
}

// 100 characters of code page 1252 from 0x80 on are 300 bytes in UTF-8,
// more than a file name may have: the name is cut, and the export goes on.
TEST_F(ExportTest, NamesTooLongInBytesAreCutAndEverySketchIsWritten) {
    // In the database each character is the single byte 0x80; it grows to three bytes only when
    // the name becomes UTF-8.
    const std::string euros(100, '\x80');
    // Two equal long names, so that the cut name must also take a number.
    ExtractNamed({euros, euros, "Short"});
    const QString out = Path("export");
    QDir().mkpath(out);
    seam.folderAnswers = {out};
    Press(form, "actionExportAllSketches");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(seam.messages.empty()) << seam.messages.front().prompt.toStdString();
    // 77 characters of three bytes are 231 bytes, the longest stem that fits.
    const QString cut(77, QChar(0x20AC));
    EXPECT_EQ(Files(out), QStringList({"Short.png", "index.csv", "index.html", cut + " (2).png", cut + ".png"}));
    EXPECT_EQ(PngBits(out + "/" + cut + ".png"), bits[0]);
    EXPECT_EQ(PngBits(out + "/" + cut + " (2).png"), bits[1]);
    // Counts encoded bytes, not characters. The longest name here is 231 for the stem, 4 for "
    // (2)" and 4 for ".png", 239 in all and below the 248 allowed.
    for (const QString& file : Files(out)) EXPECT_LE(QFile::encodeName(file).size(), 255 - 7) << file.toStdString();
    EXPECT_EQ(StatusText(form), "3 sketch(es) exported to " + out + ".");
}

TEST_F(ExportTest, TheFolderDialogStartsInPicturesThenWhereTheLastExportWent) {
    Extract(1);
    const QString pictures = QDir::homePath() + "/Pictures";
    QDir().mkpath(pictures);
    const QString out = Path("first");
    QDir().mkpath(out);
    seam.folderAnswers = {out, ""};
    Press(form, "actionExportAllSketches");
    Press(form, "actionExportAllSketches");  // cancelled: nothing happens
    QDir(pictures).removeRecursively();
    // A start folder is recorded for each time the dialog opens, the cancelled one included.
    ASSERT_EQ(seam.folderStarts.size(), 2u);
    EXPECT_EQ(seam.folderStarts[0], pictures);
    // The second dialog opens where the first export went, no longer in the default folder.
    EXPECT_EQ(seam.folderStarts[1], out);
    EXPECT_EQ(Files(out), QStringList({"Sketch 1.png", "index.csv", "index.html"}));
}

// Follows the command through the states of the program: nothing loaded, loaded, another set of
// images shown, and a failed extraction. No export runs in between.
TEST_F(ExportTest, OnlyWhileTheImagesOfTheDatabaseAreExtracted) {
    EXPECT_FALSE(On(form, "actionExportAllSketches")) << "start";
    Extract(8);
    EXPECT_TRUE(On(form, "actionExportAllSketches")) << "loaded";
    // The image windows offer the command too, and its state has to agree with the main window's.
    EXPECT_TRUE(On(Images().front(), "actionExportAllSketches")) << "image window";
    ClickButton(form, "actionNextSet");
    // The click only posts the set change; without running the posted commands the captions below
    // would still be those of the first set.
    RunPostedCommands();
    // Makes sure the set really changed, to sketches 7 and 8 of 8; otherwise the next check would
    // prove nothing.
    ASSERT_EQ(Captions(), SetCaptions(7, 8, 8));
    EXPECT_TRUE(On(form, "actionExportAllSketches")) << "set change";

    // A failed extraction: disabled, and choosing it does nothing.
    session().setDatabase(Path("gone/diddlebugdb.pdb"));
    form->ExtractDatabase();
    EXPECT_FALSE(On(form, "actionExportAllSketches")) << "failure";
    Press(form, "actionExportAllSketches");
    // No folder was asked for in the whole test, so the disabled command stopped before its first
    // step.
    EXPECT_TRUE(seam.folderStarts.empty());
}

// Everything a sketch holds goes out with its picture: text chunks in each
// PNG, read back here by Python's own PNG chunk walk (not Qt's reader);
// index.csv by Python's csv module; index.html by its html.parser.
const char* kReadBack = R"PY(
import base64, csv, html.parser, io, json, struct, sys, zlib, os
folder = sys.argv[1]
out = {"png": {}, "csv": None, "csvHead": "", "html": {"figures": [], "scripts": 0, "outside": []}}
for name in sorted(os.listdir(folder)):
    if not name.endswith(".png"):
        continue
    data = open(os.path.join(folder, name), "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        kind = kind.decode("ascii")
        if kind == "tEXt":
            key, text = body.split(b"\0", 1)
            chunks[key.decode("latin-1")] = [kind, text.decode("latin-1")]
        elif kind == "zTXt":
            key, rest = body.split(b"\0", 1)
            chunks[key.decode("latin-1")] = [kind, zlib.decompress(rest[1:]).decode("latin-1")]
        elif kind == "iTXt":
            key, rest = body.split(b"\0", 1)
            compressed, rest = rest[0], rest[2:]
            lang, rest = rest.split(b"\0", 1)
            translated, text = rest.split(b"\0", 1)
            chunks[key.decode("latin-1")] = [kind, (zlib.decompress(text) if compressed else text).decode("utf-8")]
    out["png"][name] = chunks
raw = open(os.path.join(folder, "index.csv"), "rb").read()
out["csvHead"] = raw[:100].decode("latin-1")
out["csv"] = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.figure, self.cls, self.text = None, None, ""
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "script": out["html"]["scripts"] += 1
        for key in ("src", "href"):
            if key in a and not a[key].startswith("data:"): out["html"]["outside"].append(a[key])
        if tag == "figure":
            self.figure = {"id": a.get("id"), "img": None, "p": {}}
            out["html"]["figures"].append(self.figure)
        elif tag == "img" and self.figure is not None:
            src = a["src"]
            self.figure["img"] = {"width": a.get("width"), "height": a.get("height"),
                                  "png": base64.b64decode(src.split(",", 1)[1]).hex() if src.startswith("data:image/png;base64,") else "",
                                  "alt": a.get("alt")}
        elif tag == "p" and self.figure is not None:
            self.cls, self.text = a.get("class"), ""
    def handle_endtag(self, tag):
        if tag == "p" and self.cls is not None:
            self.figure["p"][self.cls] = self.text
            self.cls = None
        elif tag == "figure":
            self.figure = None
    def handle_data(self, data):
        if self.cls is not None: self.text += data
page = Page()
page.feed(open(os.path.join(folder, "index.html"), encoding="utf-8").read())
page.close()
json.dump(out, sys.stdout)
)PY";

// Each sketch carries a case of its own: all fields filled, text outside Latin-1, markup as a
// name, no picture, no name. One export is then read back from the PNG chunks, the CSV and the
// HTML page, which must agree with each other.
TEST_F(ExportTest, NotesCategoriesAlarmsAndMarksGoOutWithThePicturesAndInBothIndexFiles) {
    auto sketches = fixtures::PatternSketches(5);
    // A reference into the vector, used down to the last checks, so `sketches` must not grow or
    // shrink after this.
    fixtures::Sketch& harbour = sketches[0];
    // The angle brackets and the ampersand need escaping in HTML and the quotes need doubling in
    // CSV, yet the file name keeps them as they are.
    harbour.name = "Harbour <view> & \"quay\"";
    // The line break and the quotes force a quoted CSV field; unquoted, the note would break its
    // row in two.
    harbour.note = "Low tide\nat six, \"calm\"";
    harbour.category = 1;
    harbour.isPrivate = true;
    harbour.flags = fixtures::kAlarmSet | fixtures::kLocked;
    harbour.alarm = fixtures::PalmSeconds(2004, 3, 1, 8, 30);
    // Stored from zero and shown from one: this 1 is expected as "Priority: 2", and a sketch left
    // at its default as "Priority: 1".
    harbour.priority = 1;
    // Every second week until 30 June 2004. In the day mask bit 0 is Sunday, so the set bits 1 and
    // 4 are Monday and Thursday, as the expected text says.
    harbour.repeat = fixtures::RepeatInfo(fixtures::RepeatWeekly, fixtures::PackDate(2004, 6, 30), 2, 0b0010010);
    sketches[1].name = "K\xE4se";  // code page 1252: Latin-1 in the PNG, UTF-8 elsewhere
    sketches[1].note = "\x80 5";   // the euro sign: no Latin-1
    sketches[1].category = 2;
    sketches[1].flags = fixtures::kCountdown;
    sketches[2].name = "<script>alert(1)</script>";
    sketches[3].name = "Cut short";
    sketches[4].name = "";
    std::vector<std::vector<uint8_t>> records;
    std::vector<uint8_t> attributes;
    for (const auto& s : sketches) {
        records.push_back(fixtures::MakeDiddleBugRecord(s));
        // Category and private mark go into a list of attributes beside the records. Both lists
        // are filled in the same loop because entry n of one belongs to record n of the other.
        attributes.push_back(fixtures::Attributes(s.category, s.isPrivate, false));
    }
    fixtures::PutU16(records[3], 8, 82);  // sketch 4 ends short of its picture
    fixtures::DatabaseInfo info;
    // The sketches hold the position in this list as their category: 1 is "Harbour", 2 is "Hills".
    info.appInfo = fixtures::CategoryList({"Unfiled", "Harbour", "Hills"}, 0b110);
    // Expected below as the "Creation Time" of a picture: the time is the database's, not one of
    // the sketch.
    info.created = fixtures::PalmSeconds(2003, 5, 17, 9, 0);
    session().setDatabase(WriteDatabase("db/diddlebugdb.pdb",
                                    fixtures::MakePdb("DiddleBugDB", "DIDB", records, {}, info, attributes)));
    form->ExtractDatabase();
    // The damaged sketch counts as an image here as well, so five and not four.
    ASSERT_EQ(form->session().imageCount(), 5) << StatusText(form).toStdString();

    const QString out = Path("export");
    QDir().mkpath(out);
    seam.folderAnswers = {out};
    Press(form, "actionExportAllSketches");
    EXPECT_TRUE(seam.messages.empty()) << seam.messages.front().prompt.toStdString();
    const QString harbourFile = "Harbour <view> & \"quay\".png", kaese = QString::fromUtf8("K\xC3\xA4se.png");
    // Only the slash is replaced; the angle brackets are allowed in a file name and stay.
    const QString script = "<script>alert(1)<_script>.png";
    EXPECT_EQ(Files(out), QStringList({script, harbourFile, kaese, "Sketch 5.png", "index.csv", "index.html"}));

    // The script is put beside the export folder, not into it, so it does not mix with the
    // exported files.
    QFile readBack(Path("read_back.py"));
    ASSERT_TRUE(readBack.open(QIODevice::WriteOnly));
    readBack.write(kReadBack);
    // Closing flushes the buffer; Python might otherwise read an incomplete script.
    readBack.close();
    QProcess python;
    python.start("python3", {readBack.fileName(), out});
    // Also false when python3 cannot be started, so the test fails here rather than on missing
    // output.
    ASSERT_TRUE(python.waitForFinished(30000));
    // An exception in the script, such as its check of the PNG signature, ends it with a nonzero
    // code, and its traceback is shown.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

    // The text chunks, and their kinds: Latin-1 as tEXt (zTXt when long),
    // anything else as UTF-8 in iTXt.
    const QJsonObject png = result["png"].toObject();
    // Gives the kind and the text of a chunk. A missing file or key yields two empty strings, so a
    // lost chunk shows up as a failed comparison and not as a crash.
    auto chunk = [&](const QString& file, const char* key) {
        const QJsonArray c = png[file].toObject()[key].toArray();
        return std::pair(c[0].toString(), c[1].toString());
    };
    EXPECT_EQ(chunk(harbourFile, "Title").second, harbour.name.c_str());
    EXPECT_EQ(chunk(harbourFile, "Description").second, "Low tide\nat six, \"calm\"");
    EXPECT_EQ(chunk(harbourFile, "Comment").second,
              "Category: Harbour\nAlarm: 2004-03-01T08:30, every 2 weeks on Mon, Thu until 30 Jun 2004\n"
              "Priority: 2\nMarks: private, locked");
    EXPECT_EQ(chunk(harbourFile, "Creation Time").second, "2003-05-17T09:00");
    EXPECT_EQ(chunk(kaese, "Title"), std::pair(QString("tEXt"), QString::fromUtf8("K\xC3\xA4se")));
    EXPECT_EQ(chunk(kaese, "Description"), std::pair(QString("iTXt"), QString::fromUtf8("\xE2\x82\xAC 5")));
    // Without an alarm its line is left out altogether, while the priority is written even at its
    // default.
    EXPECT_EQ(chunk(kaese, "Comment").second, "Category: Hills\nPriority: 1\nMarks: countdown");
    EXPECT_FALSE(png["Sketch 5.png"].toObject().contains("Title")) << "no name, no title";
    // The added text chunks must not change the pixels.
    EXPECT_EQ(PngBits(out + "/" + harbourFile), harbour.bitmap) << "the picture as before";

    // index.csv: no byte order mark, CRLF, one row a sketch, the damaged one
    // without a file.
    EXPECT_TRUE(result["csvHead"].toString().startsWith(
        "number,file,name,category,note,alarm,repeat,priority,private,locked,countdown,damaged\r\n1,"));
    std::vector<QStringList> rows;
    for (const QJsonValue row : result["csv"].toArray()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray()) cells << cell.toString();
        rows.push_back(cells);
    }
    // The header and five sketches. The header is row 0, so rows[n] is sketch n.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], QStringList({"1", harbourFile, harbour.name.c_str(), "Harbour", "Low tide\nat six, \"calm\"",
                                    "2004-03-01T08:30", "every 2 weeks on Mon, Thu until 30 Jun 2004", "2", "yes",
                                    "yes", "no", "no"}));
    EXPECT_EQ(rows[2], QStringList({"2", kaese, QString::fromUtf8("K\xC3\xA4se"), "Hills",
                                    QString::fromUtf8("\xE2\x82\xAC 5"), "", "", "1", "no", "no", "yes", "no"}));
    EXPECT_EQ(rows[3][2], "<script>alert(1)</script>");
    // Must stop the test if it fails, because cell 11 is read below and would lie beyond a shorter
    // row.
    ASSERT_EQ(rows[4].size(), 12);
    EXPECT_EQ(rows[4][0], "4");
    EXPECT_EQ(rows[4][1], "") << "damaged: no file";
    EXPECT_EQ(rows[4][11], "yes");
    // The file has the fallback name, but the name column stays empty: the made-up name is not
    // passed off as the sketch's own.
    EXPECT_EQ(rows[5].mid(0, 3), QStringList({"5", "Sketch 5.png", ""}));

    // index.html: every sketch in order, each picture the file's own bytes
    // at its size, the texts as text, nothing run or fetched.
    const QJsonObject page = result["html"].toObject();
    // Counts script elements as the parser sees them. The third sketch's name would become one if
    // it were not escaped.
    EXPECT_EQ(page["scripts"].toInt(), 0);
    // Holds each src or href that is not a data: address, so an empty list means the page needs no
    // other file.
    EXPECT_TRUE(page["outside"].toArray().isEmpty());
    const QJsonArray figures = page["figures"].toArray();
    ASSERT_EQ(figures.size(), 5);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(figures[n - 1].toObject()["id"].toString(), "sketch-" + QString::number(n));
    const QJsonObject first = figures[0].toObject();
    const QJsonObject img = first["img"].toObject();
    EXPECT_EQ(img["width"].toString(), "160");
    EXPECT_EQ(img["height"].toString(), "160");
    // The script hands the embedded picture over as hex, since JSON cannot carry raw bytes.
    // Comparing with the whole file covers the text chunks too, not just the pixels.
    EXPECT_EQ(QByteArray::fromHex(img["png"].toString().toLatin1()), Content(out + "/" + harbourFile));
    const QJsonObject p = first["p"].toObject();
    EXPECT_EQ(p["name"].toString(), "Name: " + QString(harbour.name.c_str()));
    EXPECT_EQ(p["category"].toString(), "Category: Harbour");
    EXPECT_EQ(p["note"].toString(), "Note: Low tide\nat six, \"calm\"");
    EXPECT_EQ(p["alarm"].toString(), "Alarm: 2004-03-01T08:30, every 2 weeks on Mon, Thu until 30 Jun 2004");
    // The parser has turned the entities back into characters, so the name reads as it was
    // entered.
    EXPECT_EQ(figures[2].toObject()["p"].toObject()["name"].toString(), "Name: <script>alert(1)</script>");
    // The script writes null when a figure has no img element. A missing figure would give an
    // undefined value, which isNull does not accept.
    EXPECT_TRUE(figures[3].toObject()["img"].isNull()) << "the damaged sketch has no picture";
    EXPECT_TRUE(figures[3].toObject()["p"].toObject().contains("damaged"));
}

// The index files count in the question, and "No" numbers them on.
TEST_F(ExportTest, TheIndexFilesAreAskedAboutAndNumberedOnAsThePicturesAre) {
    Extract(2);
    const QString out = Path("export");
    QDir().mkpath(out);
    WriteText(out + "/index.csv", "older");
    WriteText(out + "/index.html", "older too");
    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::No};
    Press(form, "actionExportAllSketches");
    ASSERT_EQ(seam.messages.size(), 1u);
    // Two pictures and two index files are planned, and just the index files are there.
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("2 of the 4 files to export already exist in"))
        << seam.messages[0].prompt.toStdString();
    // The number goes before the extension, as it does for pictures.
    EXPECT_EQ(Files(out), QStringList({"Sketch 1.png", "Sketch 2.png", "index (2).csv", "index (2).html", "index.csv",
                                       "index.html"}));
    EXPECT_EQ(Content(out + "/index.csv"), "older");
    EXPECT_TRUE(Content(out + "/index (2).csv").startsWith("number,file,"));

    seam.folderAnswers = {out};
    seam.answers = {QMessageBox::Yes};
    Press(form, "actionExportAllSketches");
    // The pictures from the first round now exist as well. The " (2)" files are not among the
    // planned names and are not counted.
    EXPECT_TRUE(seam.messages[1].prompt.startsWith("4 of the 4 files")) << seam.messages[1].prompt.toStdString();
    EXPECT_TRUE(Content(out + "/index.csv").startsWith("number,file,")) << "Yes replaces it";
    // 2 pictures, 2 index files and the 2 numbered copies from the first round.
    EXPECT_EQ(Files(out).size(), 6);
}

// Esc during the export stops it after the picture in hand: what was
// written stays, whole, and the status says it stopped.
TEST_F(ExportTest, EscStopsTheExportAfterThePictureInHand) {
    // Enough sketches that the export outlasts the busy loop's look at the input.
    constexpr int kSketches = 500;
    Extract(kSketches);
    const QString out = Path("export");
    QDir().mkpath(out);
    bool pressed = false;
    // Pressed as the third picture begins, whatever the machine's speed:
    // two are written by then.
    QObject::connect(form->Gallery(), &Gallery::exportProgress, form, [&](int n, int) {
        // The signal comes for each sketch; the flag lets the key be sent once only.
        if (pressed || n != 3) return;
        pressed = true;
        // Posted, not sent: the key waits in the queue until the running export looks at its
        // events, as a real key press would. The queue takes ownership of the event and deletes
        // it.
        QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    seam.folderAnswers = {out};
    Press(form, "actionExportAllSketches");
    // Without this a run that never reached the third picture would be mistaken for a failed stop.
    ASSERT_TRUE(pressed);
    // Only the beginning is compared, because how many pictures are done before the key is noticed
    // depends on the machine.
    EXPECT_TRUE(StatusText(form).startsWith("Export stopped: ")) << StatusText(form).toStdString();
    const QStringList left = QDir(out).entryList({"*.png"}, QDir::Files);
    EXPECT_LT(left.size(), kSketches);
    EXPECT_GE(left.size(), 2);
    // A file that cannot be decoded gives an image of size 0 and so an empty vector; this shows
    // that each picture left behind can be read.
    for (const QString& file : left) EXPECT_FALSE(PngBits(out + "/" + file).empty()) << file.toStdString();
    EXPECT_TRUE(ButtonOn(form, "actionOpenDatabase")) << "not left busy";
}

}  // namespace
