// SPDX-License-Identifier: GPL-3.0-or-later
// Database > Open for backups under any name: the dialog's filters, the
// folder it starts in, and a renamed backup chosen in the real dialog.
#include "support/settings_fixture.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include <functional>

namespace {

const QStringList kShownFilters = {
    "Palm databases (*.pdb)",         "All Diddle/DiddleBug databases",
    "Diddle databases (scratch buffer)", "Diddle databases (saved sketches)",
    "DiddleBug databases",            "All files (*)"};

// Names the dialog lists in its folder, once its thread has read it (or
// plainly never will).
QStringList ListedOnceRead(QFileDialog* dialog, const QStringList& expected) {
    auto listed = [dialog] {
        QStringList names;
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (!view) return names;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
        names.sort();
        return names;
    };
    QElapsedTimer patience;
    patience.start();
    while (listed() != expected && patience.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return listed();
}

class OpenDialogTest : public SettingsTest {
protected:
    // The folder the Open dialog was asked to start in.
    QString OpenFolder() {
        seam.dialogs.clear();
        Press(form, "actionOpenDatabase");  // cancelled
        EXPECT_EQ(seam.dialogs.size(), 1u);
        return seam.dialogs.empty() ? QString() : seam.dialogs.back().folder;
    }
};

TEST_F(OpenDialogTest, StartsInTheFolderOfTheLastDatabase) {
    const QString backups = Path("Palm Backup"), other = Path("other");
    const QString last = Database("Palm Backup/DiddleBugDB (1).pdb", 2);
    Database("other/diddlebugdb.pdb", 1);

    // No database yet: home, not wherever a dialog last ended.
    Load();
    EXPECT_EQ(OpenFolder(), QDir::homePath());

    // The last database of an earlier run, before it is viewed.
    Arrange({{"LastDiddleBase", last}});
    Restart();
    EXPECT_EQ(OpenFolder(), backups);

    // An export on the way changes nothing.
    Press(form, "actionViewDatabase");
    ASSERT_EQ(StatusText(form), "2 image(s) extracted from database.");
    seam.folderAnswers = {Path("export")};
    QDir().mkpath(Path("export"));
    Press(form, "actionExportAllSketches");
    EXPECT_EQ(OpenFolder(), backups);

    // Another database opened: its folder from now on.
    seam.dialogAnswers = {other + "/diddlebugdb.pdb"};
    Press(form, "actionOpenDatabase");
    EXPECT_EQ(OpenFolder(), other);

    // A last database whose folder is gone: home again.
    Arrange({{"LastDiddleBase", Path("gone/diddlebugdb.pdb")}});
    Restart();
    EXPECT_EQ(OpenFolder(), QDir::homePath());
}

// In the real dialog: the filters in their order, the first chosen, and
// every .pdb listed under it whatever its name and letter case.
TEST_F(OpenDialogTest, FirstFilterShowsRenamedBackups) {
    const QString folder = Path("Palm Backup");
    const QString renamed = Database("Palm Backup/DiddleBugDB (1).pdb", 3);
    Database("Palm Backup/my backup.PDB", 1);
    Database("Palm Backup/diddlebugdb.pdb", 1);
    Touch(folder + "/notes.txt");
    Touch(folder + "/backup.pdb.txt");
    Arrange({{"LastDiddleBase", folder + "/diddlebugdb.pdb"}});
    Load();
    seam.realDialogs = true;

    QStringList shown, listed;
    QString chosenFilter, startFolder;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        chosenFilter = combo->currentText();
        startFolder = dialog->directory().absolutePath();
        listed = ListedOnceRead(dialog, {"DiddleBugDB (1).pdb", "diddlebugdb.pdb", "my backup.PDB"});
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("DiddleBugDB (1).pdb");
        QMetaObject::invokeMethod(dialog, "accept");  // as Open would
        if (dialog->isVisible()) dialog->reject();
    });
    Press(form, "actionOpenDatabase");

    EXPECT_EQ(shown, kShownFilters);
    EXPECT_EQ(chosenFilter, kShownFilters.front());
    EXPECT_EQ(startFolder, folder);
    EXPECT_EQ(listed, (QStringList{"DiddleBugDB (1).pdb", "diddlebugdb.pdb", "my backup.PDB"}));
    EXPECT_EQ(session().database(), renamed);
    EXPECT_EQ(StatusText(form), "3 image(s) extracted from database.");
}

}  // namespace
