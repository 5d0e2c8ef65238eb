// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/environment.h"

#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using Env = std::map<QString, std::optional<QString>>;

// TEMP comes first, then TMPDIR, then XDG_RUNTIME_DIR, and /tmp when none of them gives a folder.
// An empty value is passed over just like a missing one, as the third case shows.
TEST(Environment, TempFolderFallsBackInItsOrder) {
    struct Case {
        Env env;
        QString expected;
    };
    const Case cases[] = {
        {{{"TEMP", "/t"}, {"TMPDIR", "/d"}, {"XDG_RUNTIME_DIR", "/x"}}, "/t"},
        {{{"TEMP", std::nullopt}, {"TMPDIR", "/d"}, {"XDG_RUNTIME_DIR", "/x"}}, "/d"},
        {{{"TEMP", ""}, {"TMPDIR", std::nullopt}, {"XDG_RUNTIME_DIR", "/x"}}, "/x"},
        {{{"TEMP", std::nullopt}, {"TMPDIR", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}},
         "/tmp"},
        // A relative folder would move with the current one: made whole.
        {{{"TEMP", "scratch/t"}}, QDir::currentPath() + "/scratch/t"},
    };
    for (const auto& c : cases) {
        // Each case gets a seam of its own, so no variable carries over. The guard is declared
        // after the seam and therefore goes first, while the seam it points to still exists.
        TestSeam s;
        SeamGuard guard(&s);
        s.env = c.env;
        EXPECT_EQ(TempFolder(), c.expected);
    }
}

TEST(Environment, ComspecOrTheInterpreterBesideTheProgram) {
    TestSeam s;
    SeamGuard guard(&s);
    // The folder has a space and a letter outside ASCII, and both must come through unchanged. The
    // escape \xAB ends before the m because m is no hex digit; a letter from a to f there would be
    // read as part of it.
    s.exeDir = QString::fromUtf8("/opt/T\xC3\xABmp dir");
    s.env["COMSPEC"] = QString("/usr/local/bin/mycmd");
    EXPECT_EQ(CommandInterpreterPath(), "/usr/local/bin/mycmd");
    s.env["COMSPEC"] = std::nullopt;
    EXPECT_EQ(CommandInterpreterPath(), QString::fromUtf8("/opt/T\xC3\xABmp dir/skribbon-cmd"));
}

// No guard is set here, so seam() reads the real process environment. An unset variable comes back
// as an empty string, not as an error.
TEST(Environment, TheRealSeamReadsTheProcessEnvironment) {
    qputenv("SKRIBBON_TEST_VALUE", "from the process");
    EXPECT_EQ(seam().GetEnv("SKRIBBON_TEST_VALUE"), "from the process");
    EXPECT_EQ(seam().GetEnv("SKRIBBON_SURELY_UNSET"), "");
}

}  // namespace
