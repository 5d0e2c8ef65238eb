// SPDX-License-Identifier: GPL-3.0-or-later
// Running the real converter in a folder of its own and looking at what
// it left there.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "pdbwriter/pdb_writer.h"

namespace bugbmp_test {

namespace fs = std::filesystem;

inline const std::string kExe = SK_BIN_DIR "/bugbmp.exe";

struct Result {
    int code = -1;  // exit code, or 128 + signal
    std::string out;
    std::string err;
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

struct RunOptions {
    std::string stdoutPath;       // "" = captured
    bool removeFolder = false;    // the folder is gone by the time the converter runs
};

inline std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Runs bugbmp.exe with args in folder dir, no shell involved.
inline Result RunConverter(const std::vector<std::string>& args, const std::string& dir,
                  const RunOptions& options = {}) {
    const std::string capture = fs::temp_directory_path() / ("bugbmp-test-" + std::to_string(::getpid()));
    const std::string outPath = options.stdoutPath.empty() ? capture + ".out" : options.stdoutPath;
    const std::string errPath = capture + ".err";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kExe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        if (options.removeFolder && ::rmdir(dir.c_str()) != 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // In a sanitizer build a finding must not pass for the usage exit code 1.
        ::setenv("ASAN_OPTIONS", "exitcode=86", 0);
        ::setenv("UBSAN_OPTIONS", "exitcode=86:print_stacktrace=1", 0);
        ::execv(kExe.c_str(), argv.data());
        ::_exit(127);
    }
    Result r;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "could not run " << kExe;
        return r;
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.stdoutPath.empty()) r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    ::unlink(errPath.c_str());
    if (options.stdoutPath.empty()) ::unlink(outPath.c_str());
    return r;
}

// A fresh folder per test, removed afterwards.
class ConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "bugbmp-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Writes a database into the folder and returns its path.
    std::string Database(const std::vector<uint8_t>& bytes, const std::string& name = "db.pdb") {
        const std::string path = dir_ + "/" + name;
        EXPECT_TRUE(fixtures::WriteFile(path, bytes));
        return path;
    }

    Result Convert(const std::vector<std::string>& args, const RunOptions& options = {}) {
        return RunConverter(args, dir_, options);
    }

    // Names in the folder other than the databases the test wrote.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            if (n.size() < 4 || n.substr(n.size() - 4) != ".pdb") names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

}  // namespace bugbmp_test
