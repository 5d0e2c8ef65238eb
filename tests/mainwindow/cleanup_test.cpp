// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's unload: the work directory emptied of its four kinds
// of file and removed, nothing touched outside a work directory of our
// own, and every other window closed, however the main window goes.
#include "support/settings_fixture.h"

#include "gallery/image_window.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QTimer>

#include <sys/stat.h>

namespace {

using CleanupTest = SettingsTest;

// What an extraction and the image actions leave behind.
void FillWorkDir(const QString& dir) {
    for (const char* name : {"1.bmp", "2.bmp", "12345678.bmp", "~sk_temp.bat", "~sk_temp.out",
                             "diddlebugdb.pdb"})
        Touch(dir + "/" + name);
}

TEST_F(CleanupTest, ExitAfterAnExtractionRemovesTheWorkDirectory) {
    Load();
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(Entries(session().workDir()), QStringList({"1.bmp", "2.bmp", "3.bmp"}));
    FillWorkDir(session().workDir());

    Exit();
    EXPECT_FALSE(QFileInfo::exists(session().workDir()));
    EXPECT_TRUE(QFileInfo::exists(db));  // the source is never touched
}

TEST_F(CleanupTest, CloseBoxCleansUpAsExitDoes) {
    Load();
    FillWorkDir(session().workDir());
    CloseBox();
    EXPECT_FALSE(QFileInfo::exists(session().workDir()));
    EXPECT_TRUE(seam.writes.empty());
    EXPECT_TRUE(seam.messages.empty());
}

// Entries that are none of the four kinds stay, and so does the folder.
struct StayCase {
    const char* name;
    const char* entry;
    bool folder;
};
void PrintTo(const StayCase& c, std::ostream* os) { *os << c.name; }

const StayCase kStayCases[] = {
    {"TextFile", "notes.txt", false},
    {"SubFolder", "images", true},
    // Found by no look-up for "*.bmp": the case differs.
    {"UpperCaseExtension", "X.BMP", false},
    {"ExtensionInTheMiddle", "1.bmp.txt", false},
};

class CleanupStayTest : public SettingsTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(CleanupStayTest, OtherEntriesKeepTheDirectory) {
    const StayCase& c = GetParam();
    Load();
    FillWorkDir(session().workDir());
    const QString entry = session().workDir() + "/" + c.entry;
    if (c.folder) {
        ASSERT_TRUE(QDir().mkdir(entry));
        Touch(entry + "/1.bmp");  // inside the sub-folder: not the work directory's own
    } else {
        Touch(entry);
    }
    Exit();
    EXPECT_EQ(Entries(session().workDir()), QStringList{c.entry});
    if (c.folder) {
        EXPECT_EQ(Entries(entry), QStringList{"1.bmp"});
    }
    EXPECT_TRUE(seam.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanupStayTest, ::testing::ValuesIn(kStayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A work directory that is not ours alone is never emptied: nothing of
// what it holds, or of what it leads to, is deleted.
struct ForeignCase {
    const char* name;
    const char* workDir;  // relative to the test folder
    bool link;            // a link to the folder "target"
    bool openToOthers;
};
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

const ForeignCase kForeignCases[] = {
    {"LinkToAnotherFolder", "~skribbon", true, false},
    {"OpenToOtherUsers", "~skribbon", false, true},
    {"NotNamedAsTheWorkDirectory", "skribbon", false, false},
};

class CleanupForeignTest : public SettingsTest,
                           public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(CleanupForeignTest, DeletesNothing) {
    const ForeignCase& c = GetParam();
    const QString target = Path("target");
    session().setWorkDir(Path(c.workDir));
    ASSERT_TRUE(QDir().mkdir(target));
    if (c.link) {
        ASSERT_TRUE(QFile::link(target, session().workDir()));
    } else {
        ASSERT_TRUE(QDir().mkdir(session().workDir()));
    }
    seam.answers = {QMessageBox::Ok, QMessageBox::Ok};  // the load may refuse the directory
    Load();
    if (c.openToOthers) {
        ASSERT_EQ(::chmod(QFile::encodeName(session().workDir()).constData(), 0777), 0);
    }
    const QString filled = c.link ? target : session().workDir();
    FillWorkDir(filled);
    const QStringList before = Entries(filled);
    Exit();

    EXPECT_TRUE(QFileInfo::exists(session().workDir()));
    EXPECT_EQ(Entries(filled), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanupForeignTest, ::testing::ValuesIn(kForeignCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleanupTest, UnloadClosesEveryOtherWindow) {
    Load();
    QPointer<ImageWindow> image = new ImageWindow(*form->Gallery());
    image->showInArea();
    QPointer<QDialog> box = new QDialog;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    ASSERT_EQ(form->Gallery()->imageWindows().size(), 1u);

    CloseBox();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!image || image->isClosing());
    EXPECT_TRUE(box.isNull());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

TEST_F(CleanupTest, ExitFromAnImageWindowIsTheMainWindowsExit) {
    Load();
    FillWorkDir(session().workDir());
    auto* image = new ImageWindow(*form->Gallery());
    image->showInArea();
    Press(image, "actionExit");
    EXPECT_FALSE(QFileInfo::exists(session().workDir()));
    EXPECT_EQ(seam.writtenKeys(), QStringList({"WindowState", "WindowWidth", "WindowHeight",
                                               "WindowTop", "WindowLeft"}));
}

// Quitting the application without closing the window first still cleans
// up, as an ending session does.
TEST_F(CleanupTest, QuittingTheApplicationCleansUp) {
    Load();
    FillWorkDir(session().workDir());
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    EXPECT_FALSE(QFileInfo::exists(session().workDir()));
    EXPECT_TRUE(seam.writes.empty());  // no placement: that is Exit's
}

// Once unloaded, the main window does not clean up a second time: a work
// directory made again afterwards is left alone.
TEST_F(CleanupTest, UnloadRunsOnce) {
    Load();
    CloseBox();
    ASSERT_FALSE(QFileInfo::exists(session().workDir()));
    // Private again, as the load makes it.
    ASSERT_TRUE(QDir().mkdir(session().workDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Touch(session().workDir() + "/1.bmp");
    form->unload();
    EXPECT_EQ(Entries(session().workDir()), QStringList{"1.bmp"});
}

}  // namespace
