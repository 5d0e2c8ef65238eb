// SPDX-License-Identifier: GPL-3.0-or-later
// The Image menu: a fresh random copy of the picture for every action,
// handed to the desktop or saved where the user says.
#include "gallery_fixture.h"

#include <QPainter>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace {

class ImageActions : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        SetInnerSize(7700, 5700);
    }
};

bool QtWrites(const QByteArray& format) { return QImageWriter::supportedImageFormats().contains(format); }

// The Save As filter: all files, PNG and bitmaps first, then an entry for
// every format Qt writes here and none for one it cannot write (GIF).
// Each filter is "name (patterns)", the dialog showing the name alone.
void ExpectSaveAsFilters(const QStringList& filters) {
    ASSERT_GE(filters.size(), 3);
    EXPECT_EQ(filters.mid(0, 3), QStringList({"All files (*.*) (*)", "PNG images (*.png) (*.png)",
                                              "Bitmaps (*.bmp) (*.bmp)"}));
    QStringList patterns;
    for (const QString& filter : filters) {
        const qsizetype open = filter.lastIndexOf('(');
        ASSERT_TRUE(open > 0 && filter.endsWith(')')) << filter.toStdString();
        patterns += filter.mid(open + 1, filter.size() - open - 2).split(' ');
    }
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        EXPECT_TRUE(patterns.contains("*." + QString::fromLatin1(format))) << format.toStdString();
    EXPECT_FALSE(patterns.contains("*.gif"));
    EXPECT_TRUE(filters.contains("JPEG images (*.jpeg *.jpg) (*.jpeg *.jpg)"))
        << "one entry for a format's names";
}

TEST_F(ImageActions, ViewAndOpenHandFreshCopiesToTheDesktopAndPrintWritesOneToo) {
    Extract(3);
    ImageWindow* f = Images()[1];
    ASSERT_EQ(f->caption(), "Image 2/3");
    const auto extracted = Pixels(session().workDir() + "/2.bmp");
    Press(f, "actionZoomIn");  // zoomed: the copies keep the loaded size
    Press(f, "actionZoomIn");

    Press(f, "actionViewImage");
    Press(f, "actionOpenImage");
    const QString beforePrint = f->tempImagePath();
    Press(f, "actionPrintImage");  // the print dialog is cancelled
    EXPECT_EQ(seam.printDialogs, 1);

    ASSERT_EQ(seam.shellCalls.size(), 2u);
    const QStringList expected = {"View", "Open"};
    const QRegularExpression name("^[1-9][0-9]{7}\\.bmp$");
    QStringList files;
    for (size_t i = 0; i < 2; ++i) {
        const TestSeam::ShellCall& call = seam.shellCalls[i];
        EXPECT_EQ(call.verb, expected[i]);
        files << call.file;
    }
    // Print writes its copy first, as the other two do.
    ASSERT_NE(f->tempImagePath(), beforePrint);
    files << f->tempImagePath();
    for (const QString& file : files) {
        EXPECT_EQ(QFileInfo(file).path(), session().workDir());
        EXPECT_TRUE(name.match(QFileInfo(file).fileName()).hasMatch()) << file.toStdString();
        int width = 0;
        EXPECT_EQ(Pixels(file, &width), extracted) << file.toStdString();
        EXPECT_EQ(width, 160);
    }
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 3) << "a new name for every action";
    EXPECT_EQ(Pixels(session().workDir() + "/2.bmp"), extracted) << "the extracted image is untouched";
}

// Print: the picture on a PDF page, rendered back by pdftoppm at 72 dpi
// (a point a pixel) and compared with what the picture must look like.
TEST_F(ImageActions, PrintPutsThePictureCentredLargeAndSharpOnThePage) {
    Extract(1);
    ImageWindow* f = Images().front();
    // Wider than high, with a black frame so its edges can be found on the
    // page, and single black pixels that smoothing would grey.
    QImage picture(40, 24, QImage::Format_Mono);
    picture.fill(0);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            if (x == 0 || y == 0 || x == 39 || y == 23 || (x * 7 + y * 3) % 5 == 0) picture.setPixel(x, y, 1);
    f->SetPicture(picture);
    Press(f, "actionZoomIn");  // the zoom changes nothing on paper

    QDir().mkpath(Path("print"));
    const QString pdf = Path("print/sketch.pdf");
    seam.printAnswers = {pdf};
    Press(f, "actionPrintImage");
    EXPECT_TRUE(seam.messages.empty());
    ASSERT_TRUE(QFile::exists(pdf));
    // The dialog proposes "DOCNAME.pdf": no "/" that would name a folder.
    EXPECT_EQ(seam.printedDocName, "Image 1-1");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, Path("print/page")}), 0)
        << "pdftoppm (poppler-utils) renders the page";
    const QImage page = QImage(Path("print/page.png")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());

    const QRectF paint = seam.printedLayout->paintRect(QPageLayout::Point);
    const double scale = std::min(paint.width() / 40, paint.height() / 24);
    const QRectF target(paint.left() + (paint.width() - 40 * scale) / 2,
                        paint.top() + (paint.height() - 24 * scale) / 2, 40 * scale, 24 * scale);
    EXPECT_NEAR(target.width(), paint.width(), 1) << "as wide as the printable area";

    auto dark = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (dark(x, y)) ink |= QRect(x, y, 1, 1);
    EXPECT_NEAR(ink.left(), target.left(), 2);
    EXPECT_NEAR(ink.top(), target.top(), 2);
    EXPECT_NEAR(ink.right() + 1, target.right(), 2);
    EXPECT_NEAR(ink.bottom() + 1, target.bottom(), 2);
    // Each pixel of the sketch, at its place, black or white: not smoothed.
    int wrong = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const int px = static_cast<int>(target.left() + (x + 0.5) * scale);
            const int py = static_cast<int>(target.top() + (y + 0.5) * scale);
            if (dark(px, py) != (picture.pixelIndex(x, y) == 1)) ++wrong;
            if (qGray(page.pixel(px, py)) > 40 && qGray(page.pixel(px, py)) < 215) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(ImageActions, PrintCancelledPrintsNothingAndAFailedPrintSaysSo) {
    Extract(1);
    ImageWindow* f = Images().front();
    seam.printAnswers = {""};
    Press(f, "actionPrintImage");
    EXPECT_EQ(seam.printDialogs, 1);
    EXPECT_TRUE(seam.messages.empty());

    const QString unwritable = Path("no such folder/sketch.pdf");
    seam.printAnswers = {unwritable};
    Press(f, "actionPrintImage");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt,
              QString("The image could not be printed on:\n\"") + unwritable + "\"");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(ImageActions, SeparatorsDoNothing) {
    Extract(1);
    ImageWindow* f = Images().front();
    const QStringList before = QDir(session().workDir()).entryList(QDir::Files);
    // The separator lines of the Image menu.
    for (QAction* a : MenuOf(f, MenuKind::Image)->actions())
        if (a->isSeparator()) a->trigger();
    EXPECT_TRUE(seam.shellCalls.empty());
    EXPECT_TRUE(seam.dialogs.empty());
    EXPECT_EQ(QDir(session().workDir()).entryList(QDir::Files), before);
}

struct NameCase {
    const char* sketchName;  // of sketch 1
    int number;  // the window's sketch number; 0 for a picture loaded alone
    const char* proposed;
};

// A named sketch proposes its name as the export writes it, in PNG; an
// unnamed one and a number beyond the listing's names propose its number as
// a bitmap; a window that is no sketch of the database nothing, whatever its
// caption says.
class ProposedName : public ImageActions, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ProposedName, ComesFromTheSketch) {
    auto sketches = fixtures::PatternSketches(1);
    sketches[0].name = GetParam().sketchName;
    session().setDatabase(Database("db/diddlebugdb.pdb", sketches));
    form->ExtractDatabase();
    ASSERT_EQ(form->session().imageCount(), 1);
    ImageWindow* f = Images().front();
    f->SetImageNumber(GetParam().number);
    Press(f, "actionSaveImageAs");  // cancelled
    ASSERT_EQ(seam.dialogs.size(), 1u);
    const TestSeam::Dialog& request = seam.dialogs[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.proposedName, QString::fromUtf8(GetParam().proposed));
    EXPECT_EQ(f->suggestedName(), QString::fromUtf8(GetParam().proposed));
    ExpectSaveAsFilters(request.filters);
    EXPECT_TRUE(request.title.isEmpty());
    // No Pictures folder in the test's home: the home itself.
    EXPECT_EQ(request.folder, QDir::homePath());
}

INSTANTIATE_TEST_SUITE_P(
    Sketches, ProposedName,
    ::testing::Values(NameCase{"Harbour view", 1, "Harbour view.png"},
                      NameCase{"  ../K\xE4se: 50%", 1, "_._K\xC3\xA4se: 50%.png"},
                      NameCase{"-x", 1, "_x.png"},
                      NameCase{"", 1, "1.bmp"},
                      NameCase{"   ", 1, "1.bmp"},
                      NameCase{"Harbour view", 7, "7.bmp"},
                      NameCase{"Harbour view", 123, "123.bmp"},
                      NameCase{"Harbour view", 1234, "1234.bmp"},
                      NameCase{"Harbour view", 32767, "32767.bmp"},
                      NameCase{"Harbour view", 0, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ImageActions, ProposedNameKeepsItsLastValue) {
    Extract(1);
    ImageWindow* f = Images().front();
    f->SetImageNumber(7);
    Press(f, "actionSaveImageAs");
    f->SetImageNumber(0);  // as a picture loaded alone
    Press(f, "actionSaveImageAs");
    ASSERT_EQ(seam.dialogs.size(), 2u);
    EXPECT_EQ(seam.dialogs[1].proposedName, "7.bmp");
}

TEST_F(ImageActions, SaveAsStartsInThePicturesFolderElseAtHome) {
    const QString pictures = QDir::homePath() + "/Pictures";
    QDir(pictures).removeRecursively();
    Extract(1);
    Press(Images().front(), "actionSaveImageAs");
    QDir().mkpath(pictures);
    Press(Images().front(), "actionSaveImageAs");
    QDir(pictures).removeRecursively();

    ASSERT_EQ(seam.dialogs.size(), 2u);
    EXPECT_EQ(seam.dialogs[0].folder, QDir::homePath());
    EXPECT_EQ(seam.dialogs[1].folder, pictures);
    ExpectSaveAsFilters(seam.dialogs[0].filters);
}

// A name in a format Qt writes gets that format, pixel for pixel; one in an
// image format it cannot write a message and no file; any other name the
// bitmap copy. TIFF and WebP are written where Qt's image format plug-ins
// are installed (the install step installs them) and refused elsewhere.
TEST_F(ImageActions, SaveAsWritesTheFormatItsNameAsksFor) {
    Extract(1);
    ImageWindow* f = Images().front();
    Press(f, "actionZoomIn");  // the loaded picture, whatever the zoom
    const QImage loaded = f->Picture().convertToFormat(QImage::Format_Grayscale8);
    struct Case {
        const char* name;
        QByteArray format;  // what the file must be; empty: refused, no file
        bool exact;         // JPEG and WebP only come close
        int depth;          // bits a pixel in the file as read back; 0: any
    };
    const Case cases[] = {
        {"sketch.png", "png", true, 1},
        {"Sketch.PNG", "png", true, 1},
        {"sketch.jpg", "jpeg", false, 8},
        {"sketch.pbm", "pbm", true, 1},
        {"sketch.bmp", "bmp", true, 1},
        {"sketch", "bmp", true, 1},
        {"sketch.xyz", "bmp", true, 1},
        {"sketch.drawing", "bmp", true, 1},
        {"sketch.gif", "", false, 0},  // no Qt writes GIF
        {"Sketch.GIF", "", false, 0},
        {"sketch.tga", "", false, 0},  // read by the plug-ins, never written
        {"sketch.tif", QtWrites("tif") ? "tiff" : "", true, 1},
        {"sketch.webp", QtWrites("webp") ? "webp" : "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seam.messages.clear();
        const QString target = Path(QString("saved/") + (c.format.isEmpty() ? "refused/" : "") + c.name);
        seam.dialogAnswers.push_back(target);
        Press(f, "actionSaveImageAs");
        if (c.format.isEmpty()) {
            ASSERT_EQ(seam.messages.size(), 1u);
            const QString extension = QFileInfo(target).suffix().toLower();
            const QString prompt = seam.messages[0].prompt;
            const QString head = "The image could not be saved as:\n\"" + target + "\"\n\nSkribbon cannot write ." +
                                 extension + " images. It can write: ";
            ASSERT_TRUE(prompt.startsWith(head) && prompt.endsWith(".")) << prompt.toStdString();
            const QStringList named = prompt.sliced(head.size()).chopped(1).split(", ");
            QStringList writable = {".png", ".bmp"};
            for (const QByteArray& format : QImageWriter::supportedImageFormats())
                if (format != "bmp" && format != "png") writable << "." + QString::fromLatin1(format);
            EXPECT_EQ(named, writable) << "PNG and the bitmap, then every format Qt writes";
            EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
            EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).path())) << "no file, no folder";
            continue;
        }
        EXPECT_TRUE(seam.messages.empty());
        QImageReader reader(target);
        reader.setDecideFormatFromContent(true);
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(QImageReader::imageFormat(target), c.format) << "by its content";
        if (c.depth) {
            EXPECT_EQ(back.depth(), c.depth);
        }
        const QImage grey = back.convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(grey.size(), loaded.size());
        int off = 0;
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < grey.width(); ++x)
                off += std::abs(qGray(grey.pixel(x, y)) - qGray(loaded.pixel(x, y))) > 64;
        if (c.exact) EXPECT_EQ(off, 0);
        else EXPECT_LT(off, grey.width() * grey.height() / 50);
        if (c.format == "bmp") {
            QFile a(target), b(f->tempImagePath());
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.readAll(), b.readAll()) << "the copy itself";
        }
    }
}

TEST_F(ImageActions, SaveAsCopiesTheLoadedPictureAsTyped) {
    Extract(3);
    ImageWindow* f = Images()[2];
    const auto extracted = Pixels(session().workDir() + "/3.bmp");
    Press(f, "actionZoomIn");
    Press(f, "actionZoomOut");
    Press(f, "actionZoomOut");

    // Into folders that do not exist yet, with the name as typed.
    const QString fresh = Path("New Folder/deeper/Sketch Three");
    seam.dialogAnswers.push_back(fresh);
    Press(f, "actionSaveImageAs");
    EXPECT_EQ(Pixels(fresh), extracted);
    EXPECT_FALSE(QFileInfo::exists(fresh + ".bmp")) << "no extension is added";

    // Over an existing file, which the dialog has already confirmed.
    const QString existing = Path("old.bmp");
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file of that name");
    old.close();
    seam.dialogAnswers.push_back(existing);
    Press(f, "actionSaveImageAs");
    EXPECT_EQ(Pixels(existing), extracted);

    EXPECT_TRUE(seam.messages.empty()) << "no questions of its own";
    EXPECT_TRUE(QFileInfo::exists(f->tempImagePath())) << "the copy stays in the work directory";
}

TEST_F(ImageActions, SaveAsThatCannotWriteSaysSo) {
    Extract(1);
    ImageWindow* f = Images().front();
    // A target whose folder is a plain file cannot be created.
    QFile blocker(Path("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = Path("plainfile/1.bmp");
    seam.dialogAnswers.push_back(target);
    Press(f, "actionSaveImageAs");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt, "The image could not be saved as:\n\"" + target + "\"\n\nNot a directory.");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seam.messages[0].title, "Skribbon");
}

TEST_F(ImageActions, CancelledSaveAsCopiesNothing) {
    Extract(1);
    ImageWindow* f = Images().front();
    Press(f, "actionSaveImageAs");
    EXPECT_TRUE(QFileInfo::exists(f->tempImagePath()));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

}  // namespace
