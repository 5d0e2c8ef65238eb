// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/environment.h"

#include "support/test_seam.h"

#include <gtest/gtest.h>

namespace {

using Env = std::map<QString, std::optional<QString>>;

TEST(Environ, TempFallsBackInItsOrder) {
    struct Case {
        Env env;
        const char* expected;
    };
    const Case cases[] = {
        {{{"TEMP", "/t"}, {"TMPDIR", "/d"}, {"XDG_RUNTIME_DIR", "/x"}}, "/t"},
        {{{"TEMP", std::nullopt}, {"TMPDIR", "/d"}, {"XDG_RUNTIME_DIR", "/x"}}, "/d"},
        {{{"TEMP", ""}, {"TMPDIR", std::nullopt}, {"XDG_RUNTIME_DIR", "/x"}}, "/x"},
        {{{"TEMP", std::nullopt}, {"TMPDIR", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}},
         "/tmp"},
    };
    for (const auto& c : cases) {
        TestSeam s;
        SeamGuard guard(&s);
        s.env = c.env;
        EXPECT_EQ(Environ("TEMP"), QString(c.expected));
    }
}

TEST(Environ, ComspecOrTheInterpreterBesideTheProgram) {
    TestSeam s;
    SeamGuard guard(&s);
    s.exeDir = QString::fromUtf8("/opt/T\xC3\xABmp dir");
    s.env["COMSPEC"] = QString("/usr/local/bin/mycmd");
    EXPECT_EQ(Environ("COMSPEC"), "/usr/local/bin/mycmd");
    s.env["COMSPEC"] = std::nullopt;
    EXPECT_EQ(Environ("COMSPEC"), QString::fromUtf8("/opt/T\xC3\xABmp dir/skribbon-cmd"));
}

TEST(Environ, OtherNamesAreReadAsTheyAre) {
    TestSeam s;
    SeamGuard guard(&s);
    s.env["PALM_USER"] = QString("Hotsync User");
    EXPECT_EQ(Environ("PALM_USER"), "Hotsync User");
    qputenv("SKRIBBON_TEST_VALUE", "from the process");
    EXPECT_EQ(Environ("SKRIBBON_TEST_VALUE"), "from the process");
    EXPECT_EQ(Environ("SKRIBBON_SURELY_UNSET"), "");
}

}  // namespace
