// SPDX-License-Identifier: GPL-3.0-or-later
// The picture taken out of an image window as a person does it: Ctrl+C
// puts it on the clipboard, a drag with the mouse carries it (and a PNG of
// it) to whatever it is dropped on. Both at the picture's own size.
#include "scenarios/scenario_fixture.h"

#include "gallery/gallery.h"

#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

QImage Grey(const QImage& image) { return image.convertToFormat(QImage::Format_Grayscale8); }

ImageWindow* Active(MainWindow* form) { return qobject_cast<ImageWindow*>(form->activeImageWindow()); }

// A high-resolution sketch: what is shown is half its size, what goes out
// is all of it.
std::vector<fixtures::Sketch> HighResolution(int count) {
    std::vector<fixtures::Sketch> out;
    for (int i = 1; i <= count; ++i) out.push_back({"Hills " + std::to_string(i), fixtures::PatternBitmap(i, 320, 320)});
    return out;
}

TEST_F(ScenarioTest, CtrlCCopiesTheActivePictureAtItsOwnSize) {
    const QString db = WriteDatabase("palm/diddlebugdb.pdb", fixtures::MakeDiddleBugDB(HighResolution(3), true));
    Start({db}, db);
    QApplication::clipboard()->clear();
    QImage copied;
    QImage expected;
    Person p;
    p.Press(form, Qt::Key_V, Qt::ControlModifier)
        .WaitUntil("the first set", SetIsShown(1, 3, 3))
        .Do("the second picture is made the active one",
            [&] { form->mdiArea()->setActiveSubWindow(Images()[1]); })
        .WaitUntil("it is active", [&] { return Active(form) == Images()[1]; })
        .Press(form, Qt::Key_C, Qt::ControlModifier)
        .WaitUntil("a picture on the clipboard", [&] {
            copied = QApplication::clipboard()->image();
            return !copied.isNull();
        });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    ASSERT_EQ(copied.size(), QSize(320, 320));
    EXPECT_EQ(Grey(copied), Grey(Images()[1]->Picture()));
    EXPECT_NE(Grey(copied), Grey(Images()[0]->Picture())) << "the active one's, not another's";
    // The menu shows the key.
    QAction* copy = Action(form, "actionCopyImage");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shortcut(), QKeySequence("Ctrl+C"));
}

// Dragged out with the left button, the picture goes as picture data and as
// a PNG file named after its sketch, both at the picture's own size.
TEST_F(ScenarioTest, DraggingAPictureOutCarriesItAndItsPng) {
    const QString db = WriteDatabase("palm/diddlebugdb.pdb", fixtures::MakeDiddleBugDB(HighResolution(2), true));
    Start({db}, db);
    QString file;
    Person p;
    ViewFirstSet(p, 2)
        .Do("press on the second picture and move", [&] {
            ImageView* sketch = Images()[1]->view();
            const QPoint at = sketch->rect().center();
            QTest::mousePress(sketch, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseMove(sketch, at + QPoint(40, 30));
            QTest::mouseRelease(sketch, Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 30));
        })
        .WaitUntil("its PNG", [&] {
            file = form->Gallery()->DragFolder() + "/Hills 2.png";
            return QFileInfo::exists(file);
        });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    const QImage png(file, "PNG");
    EXPECT_EQ(png.size(), QSize(320, 320));
    EXPECT_EQ(Grey(png), Grey(Images()[1]->Picture()));

    // What the drag carries.
    std::unique_ptr<QMimeData> data(Images()[1]->PictureData());
    ASSERT_TRUE(data->hasImage());
    EXPECT_EQ(Grey(qvariant_cast<QImage>(data->imageData())), Grey(Images()[1]->Picture()));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls()[0], QUrl::fromLocalFile(file));

    // The folder goes with the program.
    const QString folder = form->Gallery()->DragFolder();
    form->close();
    DeleteMainWindow(form.data());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
