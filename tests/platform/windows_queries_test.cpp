/*
 * Checks the name given to a Windows version and the lower-cased Windows directory, first against
 * answers planted in a TestSeam and then against the real query. A SeamGuard puts the seam in
 * force for its scope, so a call made outside such a scope gets the platform's own answer.
 */
#include "platform/windows_version.h"
#include "platform/windows_dir.h"

#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(WindowsVersion, DecisionTable) {
    struct Case {
        uint32_t platform, major, minor;
        const char* expected;
    };
    // Under platform 2 the minor number makes no difference for major 3 and 4 (3.10 and 3.51 share
    // a name), but it decides for major 5: 0 and 1 have names, 2 is "Failed".
    const Case cases[] = {
        {1, 4, 0, "Win95"},    {1, 7, 0, "Win95"},     {1, 4, 10, "Win98"},
        {1, 4, 90, "WinME"},   {1, 4, 3, "Failed"},    {2, 3, 51, "NT_3.51"},
        {2, 3, 10, "NT_3.51"}, {2, 4, 0, "NT_4.0"},    {2, 4, 7, "NT_4.0"},
        {2, 5, 0, "Win2000"},  {2, 5, 1, "WinXP"},     {2, 5, 2, "Failed"},
        {2, 6, 0, "Failed"},   {2, 10, 0, "Failed"},   {0, 3, 10, "Failed"},
        {3, 5, 1, "Failed"},   {2, 0, 0, "Failed"},
    };
    for (const auto& c : cases) {
        // A new seam for each row carries nothing over. The guard is declared after it and so goes
        // first, while the seam it points to still exists.
        TestSeam s;
        SeamGuard guard(&s);
        s.version = Version(c.platform, c.major, c.minor);
        EXPECT_EQ(GetWindowsVersion(), QString(c.expected))
            << "platform " << c.platform << " version " << c.major << "." << c.minor;
    }
}

TEST(WindowsVersion, RecordIsPreparedBeforeTheCall) {
    TestSeam s;
    SeamGuard guard(&s);
    s.version = Version(2, 5, 1);
    GetWindowsVersion();
    ASSERT_TRUE(s.versionRequest.has_value());
    const OSVERSIONINFO& r = *s.versionRequest;
    // Five 4-byte numbers and 128 characters of text: 20 + 128 = 148.
    EXPECT_EQ(r.dwOSVersionInfoSize, 148u);
    EXPECT_EQ(r.dwMajorVersion, 0u);
    EXPECT_EQ(r.dwMinorVersion, 0u);
    EXPECT_EQ(r.dwBuildNumber, 0u);
    EXPECT_EQ(r.dwPlatformId, 0u);
    // The explicit length compares all 128 bytes; there is no terminating zero among the spaces to
    // stop at.
    EXPECT_EQ(std::string(r.szCSDVersion, 128), std::string(128, ' '));
}

TEST(WindowsVersion, LinuxIsNoWindowsPlatform) {
    // The real query: platform id 0, so the name is "Failed".
    EXPECT_EQ(GetWindowsVersion(), "Failed");
    OSVERSIONINFO v;
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = 148;
    EXPECT_NE(GetVersionExA(&v), 0);
    EXPECT_EQ(v.dwPlatformId, 0u);
    v.dwOSVersionInfoSize = 12;  // a record of the wrong size is refused
    EXPECT_EQ(GetVersionExA(&v), 0);
}

TEST(WindowsDir, LowerCasedAndAskedEveryTime) {
    TestSeam s;
    SeamGuard guard(&s);
    s.windowsDir = QString("C:\\WINDOWS");
    EXPECT_EQ(GetWindowsDir(), "c:\\windows");
    // Changed under the same seam: a remembered first answer would still give "c:\windows" here.
    s.windowsDir = QString("D:\\WinNT");
    EXPECT_EQ(GetWindowsDir(), "d:\\winnt");
    s.windowsDir = QString(255, QLatin1Char('W'));
    EXPECT_EQ(GetWindowsDir(), QString(255, QLatin1Char('w')));
}

TEST(WindowsDir, FailureOrTooLongGivesEmpty) {
    {
        // The inner block ends the guard, so the calls after it reach the real query.
        TestSeam s;
        SeamGuard guard(&s);
        s.windowsDir = QString(300, QLatin1Char('W'));  // needs more than the buffer
        EXPECT_EQ(GetWindowsDir(), "");
        s.windowsDir = QString();
        EXPECT_EQ(GetWindowsDir(), "");
    }
    EXPECT_EQ(GetWindowsDir(), "");  // the real query: there is no Windows directory
    char buffer[8] = "garbage";
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 0u);
}

}  // namespace
