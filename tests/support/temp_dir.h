// SPDX-License-Identifier: GPL-3.0-or-later
// A private temporary folder per test, and small file helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cmdtest {

namespace fs = std::filesystem;

// Owns one folder for the length of a scope. Copying is deleted because two owners would each
// remove the same tree.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "skcmd-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so the name of the folder is known only after
        // this call, from pattern itself.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

inline void WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    // The mode given at creation is cut by the umask and not applied to a file that exists, so it
    // is set here, after the content is written and closed.
    chmod(path.c_str(), mode);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A tiny program: a script that prints its arguments one per line.
inline void WriteArgsProgram(const std::string& path) {
    WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done\n", 0755);
}

// Restores the current folder when the test is done.
class CurrentDirGuard {
public:
    CurrentDirGuard() : saved_(fs::current_path()) {}
    ~CurrentDirGuard() {
        std::error_code ec;
        fs::current_path(saved_, ec);
    }

private:
    fs::path saved_;
};

// Sets an environment variable for the test's lifetime.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            // Copied before setenv, which may invalidate the pointer getenv gave. had_ keeps a
            // variable set to "" apart from one that was unset.
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Holds the caller's pointer, not a copy, so the name must outlive the guard, as a literal
    // does.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace cmdtest
