// The Qt dialogs behind the record, driven as a person would.
#include "platform/filedialog.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

const QChar NUL(0);

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Runs drive on the file dialog once it is up.
void WhenDialogOpens(std::function<void(QFileDialog*)> drive) {
    QTimer::singleShot(0, [drive] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
}

// Types a name into the name box.
void TypeName(QFileDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// Presses Open or Save.
void PressAccept(QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) b->click();
}

// Presses Open or Save; a dialog that does not take the name is
// cancelled, so the test ends and reports what it saw.
void AcceptOrCancel(QFileDialog* dialog) {
    PressAccept(dialog);
    if (dialog->isVisible()) dialog->reject();
}

// Names the dialog lists in its current folder.
QStringList ListedNames(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!view) return {QStringLiteral("<no view>")};
    QStringList names;
    QAbstractItemModel* shown = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < shown->rowCount(root); ++row)
        names << shown->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

// The folder is read on a thread of its own: lets the dialog work until
// it lists what is expected (or plainly never will), then tells what it
// lists.
QStringList ListingOnceRead(QFileDialog* dialog, const QStringList& expected) {
    QElapsedTimer patience;
    patience.start();
    while (ListedNames(dialog) != expected && patience.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    return ListedNames(dialog);
}

QString Filter(std::initializer_list<const char*> items) {
    QString list;
    for (const char* item : items) list += QString::fromUtf8(item) + NUL;
    return list + NUL + NUL;
}

class QtFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/Palm Backup");
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"DiddleBugDB.pdb", "DIDDLEDB.PDB", "notes.txt", "README"})
            Touch(folder + QLatin1Char('/') + QString::fromLatin1(name));
    }
    QTemporaryDir dir;
    QString folder;
};

TEST_F(QtFileDialogTest, OpenShowsTheFirstFilterMatchingNamesInAnyCase) {
    OPENFILENAME ofn;
    ofn.lStructSize = 76;
    ofn.lpstrFilter = Filter({"All Diddle/DiddleBug databases",
                              "diddledb.pdb;doodledb.pdb;diddleidb.pdb;diddlebugdb.pdb",
                              "DiddleBug databases", "diddlebugdb.pdb"});
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = NUL + QString(260, QLatin1Char(' '));
    ofn.nMaxFile = 260;
    ofn.lpstrInitialDir = folder;
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    QString filterShown;
    QStringList listed;
    WhenDialogOpens([&](QFileDialog* dialog) {
        filterShown = dialog->selectedNameFilter();
        listed = ListingOnceRead(
            dialog, {QStringLiteral("DIDDLEDB.PDB"), QStringLiteral("DiddleBugDB.pdb")});
        TypeName(dialog, QStringLiteral("DiddleBugDB.pdb"));
        AcceptOrCancel(dialog);
    });

    EXPECT_NE(QtGetOpenFileNameA(&ofn), 0);
    EXPECT_TRUE(filterShown.startsWith(QStringLiteral("All Diddle/DiddleBug databases")))
        << filterShown.toStdString();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("DIDDLEDB.PDB"), QStringLiteral("DiddleBugDB.pdb")}));
    EXPECT_EQ(ofn.lpstrFile, folder + QStringLiteral("/DiddleBugDB.pdb") + NUL);
}

TEST_F(QtFileDialogTest, AllFilesMatchesNamesWithoutADotToo) {
    OPENFILENAME ofn;
    ofn.lpstrFilter = Filter({"All Files (*.*)", "*.*"});
    ofn.nFilterIndex = 1;
    ofn.nMaxFile = 260;
    ofn.lpstrInitialDir = folder;
    ofn.Flags = OFN_FILEMUSTEXIST;

    QStringList listed;
    WhenDialogOpens([&](QFileDialog* dialog) {
        listed = ListingOnceRead(dialog, {QStringLiteral("DIDDLEDB.PDB"),
                                          QStringLiteral("DiddleBugDB.pdb"),
                                          QStringLiteral("README"), QStringLiteral("notes.txt")});
        dialog->reject();
    });

    EXPECT_EQ(QtGetOpenFileNameA(&ofn), 0);  // cancelled
    EXPECT_EQ(listed, (QStringList{QStringLiteral("DIDDLEDB.PDB"), QStringLiteral("DiddleBugDB.pdb"),
                                   QStringLiteral("README"), QStringLiteral("notes.txt")}));
}

TEST_F(QtFileDialogTest, SaveProposesTheNameAndAddsNoExtension) {
    auto* owner = new QWidget;
    owner->show();
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = Filter({"All files (*.*)", "*.*", "Bitmaps (*.bmp)", "*.bmp"});
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = QStringLiteral("12.bmp") + NUL + QString(260, QLatin1Char(' '));
    ofn.nMaxFile = 260;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = QStringLiteral("Keep this sketch");
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

    QString proposed, title, shownFolder;
    QWidget* parent = nullptr;
    WhenDialogOpens([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        title = dialog->windowTitle();
        shownFolder = dialog->directory().absolutePath();
        parent = dialog->parentWidget();
        dialog->selectNameFilter(dialog->nameFilters().at(1));  // Bitmaps
        name->setText(QStringLiteral("picture"));
        AcceptOrCancel(dialog);
    });

    ASSERT_NE(QtGetSaveFileNameA(&ofn), 0);
    EXPECT_EQ(proposed, QStringLiteral("12.bmp"));
    EXPECT_EQ(title, QStringLiteral("Keep this sketch"));
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(parent, owner);
    EXPECT_EQ(ofn.lpstrFile, folder + QStringLiteral("/picture") + NUL);
    delete owner;
}

TEST_F(QtFileDialogTest, SaveAsksBeforeReplacingAnExistingFile) {
    OPENFILENAME ofn;
    ofn.lpstrFilter = Filter({"All files (*.*)", "*.*"});
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = NUL;
    ofn.nMaxFile = 260;
    ofn.lpstrInitialDir = folder;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

    bool asked = false;
    bool stillOpenAfterNo = false;
    WhenDialogOpens([&](QFileDialog* dialog) {
        TypeName(dialog, QStringLiteral("notes.txt"));
        QTimer::singleShot(0, [&] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = question != nullptr;
            if (question) question->button(QMessageBox::No)->click();
        });
        PressAccept(dialog);  // the question comes up inside
        stillOpenAfterNo = dialog->isVisible();
        dialog->reject();
    });

    EXPECT_EQ(QtGetSaveFileNameA(&ofn), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillOpenAfterNo);
    EXPECT_EQ(ofn.lpstrFile, QString(NUL));  // untouched on cancel
}

TEST_F(QtFileDialogTest, APathLongerThanTheBufferIsToldAndTheDialogAsksAgain) {
    TestSeam test;
    SeamGuard guard(&test);
    Touch(folder + QStringLiteral("/n.bmp"));
    Touch(folder + QStringLiteral("/a-rather-long-sketch-name.bmp"));
    OPENFILENAME ofn;
    ofn.lpstrFilter = Filter({"Bitmaps (*.bmp)", "*.bmp"});
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = NUL;
    ofn.nMaxFile = static_cast<uint32_t>(folder.toUtf8().size()) + 8;  // room for "/n.bmp"
    ofn.lpstrInitialDir = folder;
    ofn.Flags = OFN_FILEMUSTEXIST;

    int opened = 0;
    WhenDialogOpens([&](QFileDialog* dialog) {
        ++opened;
        // The dialog comes back after the message: then a short name.
        WhenDialogOpens([&](QFileDialog* again) {
            ++opened;
            TypeName(again, QStringLiteral("n.bmp"));
            AcceptOrCancel(again);
        });
        TypeName(dialog, QStringLiteral("a-rather-long-sketch-name.bmp"));
        PressAccept(dialog);
    });

    ASSERT_NE(QtGetOpenFileNameA(&ofn), 0);
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_TRUE(test.messages[0].prompt.contains(folder + QStringLiteral("/a-rather-long-sketch-name.bmp")))
        << test.messages[0].prompt.toStdString();
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(ofn.lpstrFile, folder + QStringLiteral("/n.bmp") + NUL);
}

}  // namespace
