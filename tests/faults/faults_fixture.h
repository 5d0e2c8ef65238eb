// SPDX-License-Identifier: GPL-3.0-or-later
// Faults from outside: the environment, the settings, the files and the
// converter. A test arranges them first and then starts the program the
// way it really starts (Main, or the main window's load), with the real
// converter and interpreter or a stand-in that misbehaves on purpose.
#pragma once
#include "startup/program.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <unistd.h>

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

class FaultsTest : public MainWindowTest {
public:
    // The whole start, with the settings and environment arranged; whether
    // it went through.
    bool Start() {
        const bool ran = program.start();
        TakeForm();
        return ran;
    }

    // A converter that runs the real one, except where `body` (shell text
    // that sees the real converter as $REAL) acts first.
    QString WriteStandIn(const QString& body) {
        return WriteConverter("#!/bin/sh\nREAL='" SK_BIN_DIR "/bugbmp.exe'\n" + body.toUtf8() +
                              "\nexec \"$REAL\" \"$@\"\n");
    }

    void ExpectLoadedState() const {
        EXPECT_TRUE(On(form, "actionViewDatabase")) << "View item";
        EXPECT_TRUE(MenuOn(form, MenuKind::Tools)) << "Tools menu";
        for (const char* key : {"actionOpenDatabase", "actionViewDatabase", "actionViewImage", "actionZoomIn", "actionCloseAll"})
            EXPECT_TRUE(ButtonOn(form, key)) << key;
    }
};

}  // namespace faults
