// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cmdline.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using sk::cmdline::FindProgram;
using sk::cmdline::QuoteAlways;
using sk::cmdline::QuoteArgument;
using sk::cmdline::Resolved;
using sk::cmdline::ResolveCommandLine;
using sk::cmdline::SplitCommandLine;
using Items = std::vector<std::string>;
namespace fs = std::filesystem;

// A case's name: its number, then its command line with every character
// that a test name cannot hold as "_" (stable from build to build, so
// ctest -R can pick it).
template <typename Case>
std::string LineName(const testing::TestParamInfo<Case>& info) {
    std::string name = std::to_string(info.index);
    const std::string line = info.param.line;
    name += line.empty() ? "_empty" : "_";
    for (unsigned char c : line.substr(0, 40)) name += std::isalnum(c) ? char(c) : '_';
    return name;
}

struct SplitCase {
    const char* line;
    Items expected;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '[' << c.line << ']'; }

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, FollowsTheRuntimeRules) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    testing::Values(
        SplitCase{R"(p a b c)", {"p", "a", "b", "c"}},
        SplitCase{R"(p "a b" c)", {"p", "a b", "c"}},
        // 2N+1 backslashes before a quote: N backslashes and a literal quote.
        SplitCase{R"(p a\\\"b)", {"p", R"(a\"b)"}},
        // 2N backslashes before a quote: N backslashes and the quote toggles.
        SplitCase{R"(p a\\\\"b c" d)", {"p", R"(a\\b c)", "d"}},
        SplitCase{R"(p "")", {"p", ""}},
        SplitCase{R"(p "" "")", {"p", "", ""}},
        SplitCase{R"(p "a""b")", {"p", R"(a"b)"}},
        SplitCase{R"(p "a ""b"" c")", {"p", R"(a "b" c)"}},
        SplitCase{R"(p """")", {"p", R"(")"}},
        // Backslashes not before a quote are literal.
        SplitCase{R"(p a\\b c:\dir\)", {"p", R"(a\\b)", R"(c:\dir\)"}},
        SplitCase{R"(p "c:\dir\\")", {"p", R"(c:\dir\)"}},
        SplitCase{R"(p "a\")", {"p", R"(a")"}},
        SplitCase{R"(p a"b c"d)", {"p", "ab cd"}},
        SplitCase{"p\ta\t\t b\t", {"p", "a", "b"}},
        SplitCase{"  p  a", {"p", "a"}},
        SplitCase{"", {}},
        SplitCase{" \t ", {}},
        // The program item unquoted: quotes group, backslashes never escape.
        SplitCase{R"(dir\\"a b" c)", {R"(dir\\a b)", "c"}},
        // Quoted, it reads as any argument does, escaped quotes included.
        SplitCase{R"("/my dir/x" a)", {"/my dir/x", "a"}},
        SplitCase{R"("/a\"b dir/x" a)", {R"(/a"b dir/x)", "a"}},
        SplitCase{R"("/a\b\\" c)", {R"(/a\b\)", "c"}},
        SplitCase{R"("/my dir"/x a)", {"/my dir/x", "a"}},
        SplitCase{R"("dir\"x y)", {R"(dir"x y)"}},
        SplitCase{"\"p\tq\"\tr", {"p\tq", "r"}}),
    LineName<SplitCase>);

TEST(QuoteArgument, RoundTripsThroughTheSplit) {
    const Items args = {"plain", "", "a b", "tab\there", R"(a"b)", R"(")", R"(\")",
                        R"(a\)", R"(a\\)", R"(\\server\share\)", R"(a\\"b)", "%PATH% & ;$'",
                        "line\nbreak"};
    std::string line = "prog";
    for (const std::string& a : args) line += " " + QuoteArgument(a);
    Items expected = {"prog"};
    expected.insert(expected.end(), args.begin(), args.end());
    EXPECT_EQ(SplitCommandLine(line), expected) << line;
}

TEST(QuoteArgument, LeavesSimpleArgumentsAlone) {
    for (const char* a : {"plain", R"(c:\dir\)", "a&b;c", ">out"}) EXPECT_EQ(QuoteArgument(a), a);
    EXPECT_EQ(QuoteArgument(""), R"("")");
    EXPECT_EQ(QuoteArgument("a b"), R"("a b")");
}

TEST(QuoteAlways, PathsReadBackAsWrittenInEveryPlaceOfALine) {
    // Paths that cannot exist on Windows too: the program item follows
    // the same rules as the arguments once it is quoted.
    const Items paths = {"/plain/bugbmp.exe", "/a b/x", R"(/a"b/x)", R"(/back\slash/x)",
                         R"(/trailing\)", R"(/q\"b/x)", R"(/two\\"/x)", "/x&touch pwned&y",
                         "/50% off;semi$HOME'it's", "/T\u00EBmp dir/\u00FC", "/line\nbreak"};
    for (const std::string& p : paths) {
        const std::string line = QuoteAlways(p) + " " + QuoteAlways(p + "/db.pdb") + " 7";
        EXPECT_EQ(SplitCommandLine(line), (Items{p, p + "/db.pdb", "7"})) << line;
    }
    // Without quote or backslash a path is only put in quote marks.
    EXPECT_EQ(QuoteAlways("/T\u00EBmp dir/a&b;c%d$e'f"), "\"/T\u00EBmp dir/a&b;c%d$e'f\"");
    EXPECT_EQ(QuoteAlways(""), R"("")");
    EXPECT_EQ(QuoteAlways(R"(a"b)"), R"("a\"b")");
    EXPECT_EQ(QuoteAlways(R"(a\)"), R"("a\\")");
}

struct PlainCase {
    const char* line;
    const char* plain;  // per character: 'p' plain text outside quotes, '.' not
};
void PrintTo(const PlainCase& c, std::ostream* os) { *os << '[' << c.line << ']'; }

class PlainOutsideQuotesTest : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainOutsideQuotesTest, MarksWhereQuotesStand) {
    const std::vector<bool> mask = sk::cmdline::PlainOutsideQuotes(GetParam().line);
    std::string shown;
    for (bool b : mask) shown += b ? 'p' : '.';
    EXPECT_EQ(shown, GetParam().plain) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainOutsideQuotesTest,
    testing::Values(PlainCase{R"(a "b" c)", "pp...pp"},
                    // An escaped quote keeps the quotes open: ">" inside stays text.
                    PlainCase{R"("a\"b>c" >x)", "........ppp"},
                    // Two backslashes escape each other; the quote opens.
                    PlainCase{R"(a\\"b c" d)", "p.......pp"},
                    PlainCase{R"("a""b" >)", "......pp"},
                    PlainCase{R"(x\y)", "ppp"},
                    PlainCase{R"("open >x)", "........"},
                    PlainCase{"", ""}),
    LineName<PlainCase>);

class FindProgramTest : public testing::Test {
protected:
    void SetUp() override {
        cmdtest::WriteFile(dir / "exe/tool", "#!/bin/sh\n", 0755);
        cmdtest::WriteFile(dir / "cwd/tool", "#!/bin/sh\n", 0755);
        cmdtest::WriteFile(dir / "cwd/own", "#!/bin/sh\n", 0755);
        cmdtest::WriteFile(dir / "cwd/sub/deep", "#!/bin/sh\n", 0755);
        cmdtest::WriteFile(dir / "path1/notexec", "data\n", 0644);
        cmdtest::WriteFile(dir / "path2/notexec", "#!/bin/sh\n", 0755);
        cmdtest::WriteFile(dir / "path2/onpath", "#!/bin/sh\n", 0755);
        cmdtest::WriteFile(dir / "path2/both", "#!/bin/sh\n", 0755);
        cmdtest::WriteFile(dir / "path2/both.exe", "#!/bin/sh\n", 0755);
        fs::create_directories(dir / "path1/adir");
        fs::current_path(dir / "cwd");
    }

    cmdtest::TempDir dir;
    cmdtest::CurrentDirGuard cwdGuard;
    cmdtest::EnvGuard pathGuard{"PATH", dir / "path1" + ":" + dir / "path2"};
};

TEST_F(FindProgramTest, SearchesExeFolderThenPathNeverTheCurrentFolder) {
    const std::string exe = dir / "exe";
    EXPECT_EQ(FindProgram("tool", exe), dir / "exe/tool");
    // Started from a folder that holds programs of these names: not run.
    EXPECT_EQ(FindProgram("tool", ""), "");
    EXPECT_EQ(FindProgram("own", exe), "");
    EXPECT_EQ(FindProgram("onpath", exe), dir / "path2/onpath");
    // A plain file on an earlier PATH entry is no program; the search goes on.
    EXPECT_EQ(FindProgram("notexec", exe), dir / "path2/notexec");
    EXPECT_EQ(FindProgram("missing", exe), "");
}

// PATH entries that mean the current folder: empty ones, "." and relative
// folders. Only absolute entries are searched.
TEST_F(FindProgramTest, PathEntriesThatLeadIntoTheCurrentFolderAreLeftOut) {
    for (const std::string& path : {std::string(":"), std::string("."), std::string("./"),
                                   std::string("sub"), "::" + dir / "path1" + ":.:"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FindProgram("own", "", path), "");
        EXPECT_EQ(FindProgram("deep", "", path), "");  // cwd/sub/deep
        cmdtest::EnvGuard searchPath{"PATH", path};
        EXPECT_EQ(FindProgram("own.exe", ""), "");
        Resolved r;
        EXPECT_FALSE(ResolveCommandLine("own a b", "", r));
    }
    EXPECT_EQ(FindProgram("onpath", "", ".:" + dir / "path2"), dir / "path2/onpath");
    // A relative folder of our own would be one in the current folder too.
    EXPECT_EQ(FindProgram("tool", "exe", ""), "");
    EXPECT_EQ(FindProgram("tool", "", ""), "");
}

TEST_F(FindProgramTest, TakesAPathAsGiven) {
    EXPECT_EQ(FindProgram(dir / "path2/onpath", ""), dir / "path2/onpath");
    std::string relative = FindProgram("sub/deep", "");
    ASSERT_FALSE(relative.empty());
    EXPECT_TRUE(fs::equivalent(relative, dir / "cwd/sub/deep"));
    // A path is not searched for elsewhere.
    EXPECT_EQ(FindProgram("sub/tool", dir / "exe"), "");
    EXPECT_EQ(FindProgram("./onpath", ""), "");
    EXPECT_EQ(FindProgram(dir / "path1/notexec", ""), "");
}

TEST_F(FindProgramTest, DirectoryIsNoProgram) {
    EXPECT_EQ(FindProgram("adir", ""), "");
    EXPECT_EQ(FindProgram(dir / "path1/adir", ""), "");
    EXPECT_EQ(FindProgram("", dir / "exe"), "");
}

TEST_F(FindProgramTest, ExeNameIsTriedOnceMoreWithoutIt) {
    EXPECT_EQ(FindProgram("onpath.exe", ""), dir / "path2/onpath");
    EXPECT_EQ(FindProgram("onpath.EXE", ""), dir / "path2/onpath");
    EXPECT_EQ(FindProgram(dir / "exe/tool.exe", ""), dir / "exe/tool");
    // A name that exists with ".exe" is taken as it is.
    EXPECT_EQ(FindProgram("both.exe", ""), dir / "path2/both.exe");
    // Only once: "x.exe.exe" does not become "x".
    EXPECT_EQ(FindProgram("onpath.exe.exe", ""), "");
    EXPECT_EQ(FindProgram(".exe", ""), "");
}

TEST(ResolveCommandLine, UnquotedProgramWithBlanksIsFoundByLongerPrefixes) {
    cmdtest::TempDir dir;
    const std::string program = dir / "my apps/x.exe";
    cmdtest::WriteFile(program, "#!/bin/sh\n", 0755);
    Resolved r;
    ASSERT_TRUE(ResolveCommandLine(program + " a \"b c\"  d", "", r));
    EXPECT_EQ(r.program, program);
    EXPECT_EQ(r.argv, (Items{program, "a", "b c", "d"}));

    // The shortest prefix that names a program wins, as on Windows.
    cmdtest::WriteFile(dir / "my", "#!/bin/sh\n", 0755);
    ASSERT_TRUE(ResolveCommandLine(program + " a", "", r));
    EXPECT_EQ(r.program, dir / "my");
    EXPECT_EQ(r.argv, (Items{dir / "my", "apps/x.exe", "a"}));

    // Quoted, the program is exactly what the quotes hold.
    ASSERT_TRUE(ResolveCommandLine("\"" + program + "\" \"a b\"", "", r));
    EXPECT_EQ(r.program, program);
    EXPECT_EQ(r.argv, (Items{program, "a b"}));
}

TEST(ResolveCommandLine, KeepsTheProgramItemAsWritten) {
    cmdtest::TempDir dir;
    cmdtest::WriteFile(dir / "bugbmp", "#!/bin/sh\n", 0755);
    Resolved r;
    ASSERT_TRUE(ResolveCommandLine("  bugbmp.exe /tmp/db.pdb 3", dir.path().string(), r));
    EXPECT_EQ(r.program, dir / "bugbmp");
    EXPECT_EQ(r.argv, (Items{"bugbmp.exe", "/tmp/db.pdb", "3"}));
}

TEST(ResolveCommandLine, FailsWithoutAProgram) {
    cmdtest::TempDir dir;
    Resolved r;
    for (std::string line : {std::string(""), std::string("  \t"), dir / "nosuch a b",
                             "\"" + dir / "nosuch" + "\" a", dir / "nosuch \"a b\"",
                             dir.path().string() + " a"}) {
        EXPECT_FALSE(ResolveCommandLine(line, dir.path().string(), r)) << line;
    }
}
