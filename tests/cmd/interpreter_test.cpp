// SPDX-License-Identifier: GPL-3.0-or-later
// The real skribbon-cmd, run on batch files and command lines in a
// temporary folder.
#include "core/cmdline.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using cmdtest::ReadFile;
using cmdtest::WriteFile;

namespace {

const std::string kInterpreter = SK_BIN_DIR "/skribbon-cmd";
// 9009 as the exit status a Linux parent sees.
constexpr int kNotFound = 9009 & 0xFF;

// What one run left behind. The code stays -1 if the fork or the wait failed or a signal ended the
// interpreter, so no expected exit status can match it by chance.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs program with args in folder cwd; output is caught in files, so
// the test sees exactly what the interpreter wrote.
Outcome RunIn(const fs::path& cwd, const std::string& program,
              const std::vector<std::string>& args) {
    // The child opens these paths after its chdir, so cwd has to be absolute; a relative one would
    // be resolved a second time inside itself.
    const std::string outPath = (cwd / ".stdout").string();
    const std::string errPath = (cwd / ".stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
        // The codes 120 to 122 tell a failed setup from a result of the interpreter. It is _exit
        // and not exit, so the forked copy of the test program runs none of its exit handlers and
        // flushes none of its buffers.
        if (chdir(cwd.c_str()) != 0) _exit(120);
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(121);
        // Standard input is /dev/null, so a program that reads gets end of file at once and cannot
        // wait for a terminal.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The originals are closed once they are duplicated, or the interpreter would inherit them
        // as descriptors 3 and up. ChildGetsNoDescriptorOfTheInterpreter looks for exactly such a
        // leftover.
        for (int fd : {in, out, err})
            if (fd > 2) close(fd);
        // execv wants pointers to non-const char but does not write through them. The list starts
        // with the program's own path and must end with a null pointer.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv takes the path as it stands, without a PATH search, and returns only if it fails.
        execv(program.c_str(), argv.data());
        _exit(122);
    }
    Outcome o;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        o.code = WEXITSTATUS(status);
    o.out = ReadFile(outPath);
    o.err = ReadFile(errPath);
    // Both files go once they are read, so the folder walks in the tests do not meet them and the
    // next run starts afresh.
    fs::remove(outPath);
    fs::remove(errPath);
    return o;
}

// The expected message for one unknown command. The name goes in as the interpreter saw it after
// removing the quotes, with an ".exe" still on it.
std::string NotRecognized(const std::string& name) {
    return "'" + name +
           "' is not recognized as an internal or external command, operable program or batch "
           "file.\n";
}

class InterpreterTest : public testing::Test {
protected:
    // Writes the lines as a batch file with CR LF endings and runs it.
    Outcome RunBatch(const std::vector<std::string>& lines, const std::string& name = "t.bat") {
        // No lines give an empty batch file, which is a case of its own in
        // ExitCodeIsThatOfTheLastCommand.
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        WriteFile(dir / name, text);
        return RunIn(dir.path(), kInterpreter, {"/c", dir / name});
    }
    // Passes the items as separate arguments after "/c", so a blank inside one of them is not a
    // separator yet when it reaches the interpreter.
    Outcome RunLine(const std::vector<std::string>& args) {
        std::vector<std::string> all{"/c"};
        all.insert(all.end(), args.begin(), args.end());
        return RunIn(dir.path(), kInterpreter, all);
    }

    // The fixture is built anew for each test, so no test sees files of another.
    cmdtest::TempDir dir;
};

}  // namespace

TEST_F(InterpreterTest, ListingBatchRedirectsTheProgramsOutput) {
    // The shape of Skribbon's own batch file: quoted program and argument,
    // the target straight after ">", then "cls" into a file that is no screen.
    WriteFile(dir / "work dir/db.pdb", "x");
    Outcome o = RunBatch({"@echo off",
                          "\"/bin/echo\" \"" + dir / "work dir/db.pdb" + "\" >" + dir / "out.txt",
                          "cls"});
    EXPECT_EQ(o.code, 0);
    // The caught standard output is a file, so "cls" must write nothing to it, not even an escape
    // sequence.
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadFile(dir / "out.txt"), dir / "work dir/db.pdb" + "\n");
}

TEST_F(InterpreterTest, RedirectionForms) {
    WriteFile(dir / "in.txt", "from input\n");
    // The target name may be glued together from quoted and bare pieces: "q", then uoted, then "
    // part", then .txt make "quoted part.txt". In the last line "2>&1" comes after ">both.txt", so
    // standard error follows output into the file.
    Outcome o = RunBatch({
        "@echo off",
        "/bin/echo one >a.txt",
        "/bin/echo two>>a.txt",
        "/bin/echo three >> a.txt",
        "/bin/echo \"a  b\" c > \"with blank.txt\"",
        "/bin/echo x>\"q\"uoted\" part\".txt",
        "/bin/cat <in.txt >\"sub dir/copy.txt\"",  // folder missing: fails, batch goes on
        "/bin/cat < in.txt >copy.txt",
        "/bin/echo redirected first >first.txt",
        ">lead.txt /bin/echo lead",
        "/bin/echo \">not a redirection\" \"a<b\"",
        "/bin/sh -c \"echo err >&2\" 2>err.txt",
        "/bin/sh -c \"echo both; echo err >&2\" >both.txt 2>&1",
    });
    // The first ">" creates the file and both ">>" add to it. In "two>>a.txt" the operator also
    // ends the word before it, without a blank.
    EXPECT_EQ(ReadFile(dir / "a.txt"), "one\ntwo\nthree\n");
    EXPECT_EQ(ReadFile(dir / "with blank.txt"), "a  b c\n");
    EXPECT_EQ(ReadFile(dir / "quoted part.txt"), "x\n");
    EXPECT_EQ(ReadFile(dir / "copy.txt"), "from input\n");
    // A redirection does not create the folder of its target.
    EXPECT_FALSE(fs::exists(dir / "sub dir"));
    EXPECT_EQ(ReadFile(dir / "first.txt"), "redirected first\n");
    EXPECT_EQ(ReadFile(dir / "lead.txt"), "lead\n");
    EXPECT_EQ(ReadFile(dir / "err.txt"), "err\n");
    EXPECT_EQ(ReadFile(dir / "both.txt"), "both\nerr\n");
    // Only the echo whose "<" and ">" stand inside quotes has its output left on standard output.
    // The quotes themselves are gone by then.
    EXPECT_EQ(o.out, ">not a redirection a<b\n");
    EXPECT_NE(o.err.find("sub dir/copy.txt"), std::string::npos) << o.err;
    // The failed "sub dir" line does not show in the code, because later commands succeeded.
    EXPECT_EQ(o.code, 0);
}

TEST_F(InterpreterTest, EchoOnShowsEachLineAfterThePrompt) {
    // LF endings work as well as CR LF.
    WriteFile(dir / "t.bat",
              "echo hello  world\n"
              "@echo quiet\n"
              "\n"
              "  rem a remark\n"
              "echo.\n"
              "echo\n"
              "cls\n"
              ":: a label line\n"
              "echo off\n"
              "echo\n"
              "echo shown once\n"
              "@echo on\n"
              "/bin/echo back\r\n");
    Outcome o = RunIn(dir.path(), kInterpreter, {"/c", dir / "t.bat"});
    // The prompt shows the resolved folder, which differs from dir.path() if the temporary folder
    // is reached through a link.
    const std::string p = fs::canonical(dir.path()).string() + ">";
    // A shown line loses its leading blanks, as "  rem a remark" does, but keeps the double blank
    // in "hello  world". Lines with "@", empty lines and "::" lines are not shown. "echo off" is
    // still shown itself, since it acts only once it runs; after it, output comes without prompts
    // until "@echo on".
    EXPECT_EQ(o.out, p + "echo hello  world\n" + "hello  world\n" + "quiet\n" +
                         p + "rem a remark\n" + p + "echo.\n" + "\n" + p + "echo\n" +
                         "ECHO is on.\n" + p + "cls\n" + p + "echo off\n" + "ECHO is off.\n" +
                         "shown once\n" + p + "/bin/echo back\n" + "back\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.code, 0);
}

TEST_F(InterpreterTest, ExitCodeIsThatOfTheLastCommand) {
    struct Case {
        std::vector<std::string> lines;
        int code;
    };
    // A built-in echo sets the code back to 0 after /bin/false, while rem and an empty line leave
    // the earlier 4 alone. Death by signal 9 gives 128 + 9 = 137, a target that cannot be opened
    // 1, and an unknown program 9009 & 0xFF = 49. The "$$" reaches sh unexpanded, so the shell
    // kills itself.
    const Case cases[] = {
        {{"@echo off", "/bin/sh -c \"exit 3\""}, 3},
        {{"@echo off", "/bin/sh -c \"exit 3\"", "/bin/true"}, 0},
        {{"@echo off", "/bin/false", "echo built-in"}, 0},
        {{"@echo off", "/bin/sh -c \"exit 4\"", "rem a remark changes nothing", ""}, 4},
        {{"@echo off", "/bin/sh -c \"kill -KILL $$\""}, (128 + 9)},
        {{"@echo off", "/bin/echo x >" + dir / "no/such/dir/x.txt"}, 1},
        {{"@echo off", "nosuch-program-x a b"}, kNotFound},
        {{}, 0},
    };
    for (const Case& c : cases) {
        Outcome o = RunBatch(c.lines);
        // back() on an empty vector is undefined, so the case without lines needs a text of its
        // own.
        EXPECT_EQ(o.code, c.code) << (c.lines.empty() ? "" : c.lines.back());
    }
}

TEST_F(InterpreterTest, MissingProgramIsReportedAndTheBatchGoesOn) {
    Outcome o = RunBatch({"@echo off", "nosuch-program-x a b >made.txt",
                          "\"" + dir / "my dir/nosuch" + "\" x", "/bin/echo after >after.txt"});
    // The messages come in batch order, and a quoted name is reported without its quotes.
    EXPECT_EQ(o.err, NotRecognized("nosuch-program-x") + NotRecognized(dir / "my dir/nosuch"));
    EXPECT_EQ(ReadFile(dir / "after.txt"), "after\n");
    EXPECT_TRUE(fs::exists(dir / "made.txt"));  // the redirection was set up first
    // The code is that of the last echo; the two unknown programs before it leave no trace in it.
    EXPECT_EQ(o.code, 0);
}

TEST_F(InterpreterTest, UnopenableRedirectionRunsNothing) {
    // touch leaves a file whenever it runs, so a missing ran.txt or ran2.txt proves that the
    // program was not started. One line fails on its input, the other on its output.
    Outcome o = RunBatch({"@echo off", "/bin/touch ran.txt <" + dir / "missing.txt",
                          "/bin/touch ran2.txt >\"" + dir / "no dir/x.txt" + "\""});
    EXPECT_FALSE(fs::exists(dir / "ran.txt"));
    EXPECT_FALSE(fs::exists(dir / "ran2.txt"));
    EXPECT_NE(o.err.find(dir / "missing.txt"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(dir / "no dir/x.txt"), std::string::npos) << o.err;
    // A failed redirection gives 1, which sets it apart from kNotFound for a missing program.
    EXPECT_EQ(o.code, 1);
}

TEST_F(InterpreterTest, NoCharacterOfAPathTurnsIntoACommand) {
    // It holds what shells treat as special, but no slash, so it is still a single file name.
    const std::string odd = "a&touch pwned;b %PATH% $HOME `touch pwned` $(touch pwned) ' |x";
    WriteFile(dir / (odd + ".txt"), "odd content\n");
    WriteFile(dir / "q\"uote.txt", "quoted content\n");
    Outcome o = RunBatch({"@echo off",
                          "/bin/cat \"" + odd + ".txt\" >\"" + odd + ".out\"",
                          // Quotes toggle as in cmd.exe, so the redirection comes first here.
                          ">>\"" + odd + ".out\" /bin/cat \"q\\\"uote.txt\"",
                          "/bin/echo a&touch pwned;b|x %PATH% $HOME `touch pwned` >plain.txt",
                          "a&touch pwned;b"});
    EXPECT_EQ(ReadFile(dir / (odd + ".out")), "odd content\nquoted content\n");
    // Outside quotes too, "&", "|", ";", "%", "$" and backquotes reach the program as plain text.
    // Only the blanks divide and only the redirection is taken out.
    EXPECT_EQ(ReadFile(dir / "plain.txt"), "a&touch pwned;b|x %PATH% $HOME `touch pwned`\n");
    // The last line is cut at its first blank, so the program looked for is "a&touch".
    EXPECT_EQ(o.err, NotRecognized("a&touch"));
    // A command that slipped through would leave a file "pwned" in the folder it ran in. The walk
    // covers the batch's folder and those below it, the check after it the interpreter's own.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename(), "pwned") << entry.path();
    EXPECT_FALSE(fs::exists(fs::path(SK_BIN_DIR) / "pwned"));
}

TEST_F(InterpreterTest, ListingLineWithHostileFoldersRunsOnlyItsProgram) {
    // The listing line as Skribbon writes it, every path in the one
    // quoting: the program, its argument and the report all land where
    // their paths say, and nothing else runs.
    const char* const folders[] = {"a\"b",       "x&touch pwned&y", "50% off", "semi;colon",
                                   "dollar$HOME", "it's",            "back\\slash", "trailing\\",
                                   "T\u00EBmp dir", "q\\\"b>c<d",     "$(touch pwned)",
                                   "`touch pwned`|x"};
    for (const char* name : folders) {
        SCOPED_TRACE(name);
        const std::string folder = dir / name;
        // This program writes its arguments one to a line, so the report shows exactly which
        // argument arrived.
        cmdtest::WriteArgsProgram(folder + "/bugbmp.exe");
        const std::string db = folder + "/~skribbon/DiddleBugDB.pdb";
        const std::string report = folder + "/~skribbon/~sk_temp.out";
        // Written before the run because the report goes into the same folder, and a redirection
        // into a missing folder fails.
        WriteFile(db, "x");
        // QuoteAlways escapes what would end the quotes: a"b is written as "a\"b", and a path
        // ending in a backslash gets that backslash doubled before the closing quote.
        Outcome o = RunBatch({"@echo off",
                              sk::cmdline::QuoteAlways(folder + "/bugbmp.exe") + " " +
                                  sk::cmdline::QuoteAlways(db) + " >" +
                                  sk::cmdline::QuoteAlways(report),
                              "cls"});
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(ReadFile(report), db + "\n");
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename(), "pwned") << entry.path();
    EXPECT_FALSE(fs::exists(fs::path(SK_BIN_DIR) / "pwned"));
}

TEST_F(InterpreterTest, EscapedQuotesNeitherEndAQuoteNorARedirectionTarget) {
    WriteFile(dir / "in \"q\".txt", "quoted input\n");
    // A "<" or ">" after an escaped quote is still inside the quotes.
    Outcome o = RunBatch({"@echo off", "/bin/echo \"a\\\"b>c\" >\"out\\\"put.txt\"",
                          "/bin/echo two >>out\\\"put.txt",
                          "/bin/echo \"x\\\\\" >\"slash\\\\\"",
                          "/bin/cat <\"in \\\"q\\\".txt\" >copy.txt"});
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadFile(dir / "out\"put.txt"), "a\"b>c\ntwo\n");
    EXPECT_EQ(ReadFile(dir / "slash\\"), "x\\\n");
    EXPECT_EQ(ReadFile(dir / "copy.txt"), "quoted input\n");
    // These are the names the output would have gone to if the ">" in a"b>c had counted as a
    // redirection.
    EXPECT_FALSE(fs::exists(dir / "c\""));
    EXPECT_FALSE(fs::exists(dir / "c"));
}

TEST_F(InterpreterTest, BatchPathWithOddCharactersAndBlanks) {
    // The batch path may arrive whole or split at its blanks, as a
    // Windows-style split of an unquoted path gives it.
    const std::string folder = dir / "we&ird ;$x' dir";
    // The upper-case extension also checks that a batch file is known by ".BAT" as well as ".bat".
    WriteFile(folder + "/Run.BAT", "@echo off\r\n/bin/echo ran >" + dir / "ran.txt" + "\r\n");
    for (bool split : {false, true}) {
        // Without this the second round could pass on the file of the first.
        fs::remove(dir / "ran.txt");
        std::vector<std::string> args{"/c"};
        if (split) {
            for (const char* part : {"we&ird", ";$x'", "dir/Run.BAT"}) args.push_back(part);
            // Only the first piece carries the temporary folder. Joined again by single blanks,
            // the three pieces give folder + "/Run.BAT".
            args[1] = dir / args[1];
        } else {
            args.push_back(folder + "/Run.BAT");
        }
        Outcome o = RunIn(dir.path(), kInterpreter, args);
        EXPECT_EQ(o.code, 0) << split << o.err;
        EXPECT_EQ(ReadFile(dir / "ran.txt"), "ran\n") << split;
    }
}

TEST_F(InterpreterTest, SingleCommandLine) {
    // A redirection works as an argument of its own, and "a b" stays one argument.
    Outcome o = RunLine({"/bin/echo", "a b", "c", ">out.txt"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "");  // a single line is not echoed
    EXPECT_EQ(ReadFile(dir / "out.txt"), "a b c\n");

    // "exit 5" must reach sh as one argument. Split at the blank, sh would run a bare "exit" and
    // return 0.
    o = RunLine({"/bin/sh", "-c", "exit 5"});
    EXPECT_EQ(o.code, 5);

    o = RunLine({"echo", "hi", "there"});
    EXPECT_EQ(o.out, "hi there\n");

    o = RunLine({"nosuch-program-x", "arg"});
    EXPECT_EQ(o.code, kNotFound);
    EXPECT_EQ(o.err, NotRecognized("nosuch-program-x"));

    // A file that is no batch file is run as a program, not read.
    WriteFile(dir / "script.sh", "#!/bin/sh\necho script ran\n", 0755);
    o = RunLine({dir / "script.sh"});
    EXPECT_EQ(o.out, "script ran\n");
}

TEST_F(InterpreterTest, FindsProgramsBesideItselfAndDropsExe) {
    // A copy of the interpreter with a program beside it, run from elsewhere.
    const std::string tools = dir / "tools";
    fs::create_directories(tools);
    // copy_file takes the permission bits along, so the copy can be executed.
    fs::copy_file(kInterpreter, tools + "/skribbon-cmd");
    cmdtest::WriteArgsProgram(tools + "/bugbmp");
    const std::string programDir = dir / "my apps";
    cmdtest::WriteArgsProgram(programDir + "/list");
    // The first line needs ".exe" dropped to find "bugbmp" beside the interpreter. The second has
    // an unquoted blank in "my apps", so the program is found only by trying a longer piece of the
    // line.
    WriteFile(dir / "work/t.bat", "@echo off\r\n"
                                  "bugbmp.exe \"db file.pdb\" 7 >out.txt\r\n" +
                                      programDir + "/list x  \"y z\" >>out.txt\r\n");
    Outcome o = RunIn(dir / "work", tools + "/skribbon-cmd", {"/c", dir / "work/t.bat"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(ReadFile(dir / "work/out.txt"), "db file.pdb\n7\nx\ny z\n");
}

// The batch runs in the work folder, a line in a terminal wherever it was
// typed: a program of that name there is not what the line means.
TEST_F(InterpreterTest, NeverRunsAProgramFromTheCurrentFolder) {
    const std::string work = dir / "work";
    // Each script would leave a file named after itself with ".ran" added, so the folder shows
    // whether one was started.
    for (const char* name : {"palm-tool", "regedit", "x-terminal-emulator"})
        WriteFile(work + "/" + name, "#!/bin/sh\ntouch \"$0.ran\"\n", 0755);
    // Both "." and the empty entry between the two colons mean the current folder. The guard has
    // to live until the last run, since the interpreter inherits this environment; the system
    // folders stay in so that a script started by mistake could find touch.
    cmdtest::EnvGuard path{"PATH", ".:" + dir / "nowhere" + "::/usr/bin:/bin"};
    Outcome o = RunIn(work, kInterpreter, {"/c", "palm-tool.exe", "db.pdb", "1"});
    EXPECT_EQ(o.code, kNotFound);
    EXPECT_EQ(o.err, NotRecognized("palm-tool.exe"));
    // The same must hold inside a batch file, and for a name without ".exe".
    WriteFile(work + "/t.bat", "@echo off\r\nregedit.exe a.reg\r\nx-terminal-emulator -e x\r\n");
    o = RunIn(work, kInterpreter, {"/c", work + "/t.bat"});
    EXPECT_EQ(o.err, NotRecognized("regedit.exe") + NotRecognized("x-terminal-emulator"));
    for (const auto& entry : fs::directory_iterator(work))
        EXPECT_NE(entry.path().extension(), ".ran") << entry.path();
}

TEST_F(InterpreterTest, ClsClearsOnlyATerminal) {
    // The test holds the master side of a pseudo terminal and the batch writes to the other side
    // by its path. O_NOCTTY keeps it from becoming the test's controlling terminal.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other side cannot be opened until it is granted and unlocked.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);  // a missing write fails, never hangs
    // ptsname returns a static buffer, so the name is copied.
    const std::string terminal = ptsname(master);
    WriteFile(dir / "t.bat", "@echo off\r\ncls >" + terminal + "\r\ncls >file.txt\r\n");
    Outcome o = RunIn(dir.path(), kInterpreter, {"/c", dir / "t.bat"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(ReadFile(dir / "file.txt"), "");
    // The interpreter has ended, so everything it wrote is waiting here.
    char buf[256];
    ssize_t n = read(master, buf, sizeof buf);
    close(master);
    ASSERT_GT(n, 0);
    EXPECT_NE(std::string(buf, static_cast<size_t>(n)).find("\033[2J"), std::string::npos);
}

TEST_F(InterpreterTest, ChildGetsNoDescriptorOfTheInterpreter) {
    // The batch file itself is open while its lines run.
    Outcome o = RunBatch({"@echo off",
                          "/bin/sh -c \"[ -e /proc/self/fd/3 ] && exit 7; exit 0\" >out.txt"});
    EXPECT_EQ(o.code, 0);
}

TEST_F(InterpreterTest, Usage) {
    // Without arguments the usage is an answer, on standard output with code 0. Arguments that
    // name no command make it an error, on standard error with code 1.
    Outcome o = RunIn(dir.path(), kInterpreter, {});
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("Usage"), std::string::npos) << o.out;

    // The first list spells out its type because the element type cannot be deduced from the bare
    // braces after it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/c"}, {"/c", ""}, {"/c", " "}, {"/x", "echo"}, {"echo"}}) {
        o = RunIn(dir.path(), kInterpreter, args);
        EXPECT_EQ(o.code, 1) << (args.size() > 1 ? args[1] : args[0]);
        EXPECT_NE(o.err.find("Usage"), std::string::npos);
    }
}
