// Faults from outside: the environment, the settings, the files and the
// converter. A test arranges them first and then starts the program the
// way it really starts (Main, or the main window's load), with the real
// converter and interpreter or a stand-in that misbehaves on purpose.
#pragma once
#include "app/globals.h"
#include "app/startup.h"
#include "pdbwriter/pdb_writer.h"
#include "mainwindow/form1.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "support/program_env.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <unistd.h>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace faults {

inline const QString kNoImages =
    QStringLiteral("No images extracted from database because of an error.");

// Folder names with every character that means something to a shell or
// to the Windows quoting (UTF-8).
struct HostileName {
    const char* label;
    const char* name;
};

inline const HostileName kHostileNames[] = {
    {"Quote", "a\"b"},
    {"Ampersands", "x&touch pwned&y"},
    {"Percent", "50% off"},
    {"Semicolon", "semi;colon"},
    {"Dollar", "dollar$HOME"},
    {"Apostrophe", "it's"},
    {"Backslash", "back\\slash"},
    {"TrailingBackslash", "trailing\\"},
    {"NonAscii", "T\xC3\xABmp dir"},
    {"EscapedQuote", "q\\\"b>c<d|e"},
    {"CommandSubstitution", "$(touch pwned)"},
    {"Backticks", "`touch pwned`"},
    {"Wildcards", "star*?[x]#"},
    {"Option", "-dash"},
    {"Blanks", " lead and trail "},
};

inline QString Bin(const QString& name) { return QStringLiteral(SK_BIN_DIR "/") + name; }

// Every file or folder named `marker` below the folders: what a piece of
// a path would leave if a shell had run it.
inline QStringList MarkersBelow(const QStringList& folders, const QString& marker = "pwned") {
    QStringList found;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName() == marker) found << it.filePath();
        }
    }
    return found;
}

// When the test runs as root, whom permission bits do not stop, the part
// between Begin and the guard's end runs as another user. The saved user
// id stays root, so root comes back at the end. Without root the test
// runs as it is: the bits stop the user already.
class OtherUser {
public:
    static constexpr uid_t kUid = 65534;

    OtherUser() = default;
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;
    ~OtherUser() { End(); }

    static bool AsRoot() { return ::geteuid() == 0; }

    // Makes a file or folder the other user's, so that he can use it.
    static bool Hand(const QString& path) {
        return !AsRoot() || ::chown(QFile::encodeName(path).constData(), kUid, kUid) == 0;
    }

    bool Begin() {
        if (!AsRoot()) return true;
        active_ = ::setegid(kUid) == 0 && ::seteuid(kUid) == 0;
        return active_;
    }

    void End() {
        if (!active_) return;
        active_ = false;
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }

private:
    bool active_ = false;
};

class FaultsTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        startDir = QDir::currentPath();
        ClearStoredSettings();
        guard = std::make_unique<SeamGuard>(&seam);
        UseBuiltTools(tmp.path());
    }

    void TearDown() override {
        if (form) DeleteMainWindow(form.data());
        guard.reset();
        QDir::setCurrent(startDir);
    }

    // The main window's load, as the start-up runs it.
    void Load() {
        ShowForm1();
        TakeForm();
    }

    // The whole start: Main with the settings and environment arranged.
    void Start() {
        Main();
        TakeForm();
    }

    QString Path(const QString& rel) const { return tmp.path() + "/" + rel; }

    QString WriteDatabase(const QString& path, const std::vector<fixtures::Sketch>& sketches) {
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(fixtures::WriteFile(path.toStdString(), fixtures::MakeDiddleBugDB(sketches)));
        return path;
    }

    QStringList WorkDirFiles() const {
        return QDir(WorkDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name);
    }

    // The images 1 to n hold exactly the pictures of the sketches.
    void ExpectImages(const std::vector<fixtures::Sketch>& sketches) const {
        for (size_t n = 1; n <= sketches.size(); ++n) {
            int w = 0, h = 0;
            std::vector<uint8_t> bits;
            const QString image = WorkDir + "/" + QString::number(n) + ".bmp";
            ASSERT_TRUE(fixtures::ReadBmp(image.toStdString(), w, h, bits)) << image.toStdString();
            EXPECT_TRUE(bits == sketches[n - 1].bitmap) << "image " << n;
        }
    }

    // A converter that runs the real one, except where `body` (shell text
    // that sees the real converter as $REAL) acts first.
    QString WriteStandIn(const QString& body) {
        const QString dir = Path("standin");
        QDir().mkpath(dir);
        const QString script = dir + "/bugbmp.exe";
        QFile s(script);
        EXPECT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write("#!/bin/sh\nREAL='" SK_BIN_DIR "/bugbmp.exe'\n" + body.toUtf8() +
                "\nexec \"$REAL\" \"$@\"\n");
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    void ExpectLoadedState() const {
        EXPECT_TRUE(form->mnuData->ItemEnabled(2)) << "View item";
        EXPECT_TRUE(form->mnuTools->Enabled()) << "Tools menu";
        for (const char* key : {"DataOpen", "DataView", "ImgView", "ToolsZoomIn", "WindCloseAll"})
            EXPECT_TRUE(form->ButtonEnabled(key)) << key;
    }

    void ExpectFailureState() const { ::ExpectFailureState(form); }

    QTemporaryDir tmp;
    QString startDir;
    TestSeam seam;
    std::unique_ptr<SeamGuard> guard;
    QPointer<Form1> form;
    QStringList statuses;

private:
    void TakeForm() {
        form = TheForm1();
        QCoreApplication::processEvents();  // as the event loop would before a command
        QObject::connect(form->StatusBar, &SimpleStatusBar::SimpleTextSet, form,
                         [this](const QString& t) { statuses << t; });
    }
};

}  // namespace faults
