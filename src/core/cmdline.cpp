// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cmdline.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace sk::cmdline {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const std::string& s, size_t i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// An unquoted program item: quotes toggle, nothing is escaped, a blank
// outside quotes ends it. Returns the position after the item.
size_t ReadProgramItem(const std::string& s, size_t i, std::string& item) {
    bool inQuote = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            inQuote = !inQuote;
        } else if (!inQuote && IsBlank(c)) {
            break;
        } else {
            item += c;
        }
    }
    return i;
}

bool EndsWithExe(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".exe";
}

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string CurrentDir() {
    std::string buf(256, '\0');
    for (;;) {
        if (getcwd(buf.data(), buf.size()) != nullptr) {
            buf.resize(std::char_traits<char>::length(buf.c_str()));
            return buf;
        }
        if (errno != ERANGE) return "";
        buf.resize(buf.size() * 2);
    }
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The folders a name without a folder is looked for in: our own, then
// PATH. Never the current folder, which is wherever the program was started
// (a download folder, a stick): an empty PATH entry, which means it, and
// relative entries, which lead into it, are left out.
std::vector<std::string> SearchFolders(const std::string& exeDir, const std::string& searchPath) {
    std::vector<std::string> dirs;
    if (!exeDir.empty() && exeDir[0] == '/') dirs.push_back(exeDir);
    size_t start = 0;
    for (;;) {
        const size_t colon = searchPath.find(':', start);
        std::string entry = searchPath.substr(
            start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!entry.empty() && entry[0] == '/') dirs.push_back(std::move(entry));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return dirs;
}

std::string FindOnce(const std::string& name, const std::string& exeDir,
                     const std::string& searchPath) {
    if (name.find('/') != std::string::npos) {
        // A path is taken as it stands, never searched for.
        std::string path = name[0] == '/' ? name : Join(CurrentDir(), name);
        return IsProgramFile(path) ? path : "";
    }
    for (const std::string& dir : SearchFolders(exeDir, searchPath)) {
        std::string candidate = Join(dir, name);
        if (IsProgramFile(candidate)) return candidate;
    }
    return "";
}

}  // namespace

size_t ReadArgument(const std::string& s, size_t i, std::string& arg, const std::string& stops) {
    bool inQuote = false;
    while (i < s.size()) {
        size_t slashes = 0;
        while (i < s.size() && s[i] == '\\') {
            ++slashes;
            ++i;
        }
        if (i < s.size() && s[i] == '"') {
            arg.append(slashes / 2, '\\');
            if (slashes % 2 == 1) {
                arg += '"';
            } else if (inQuote && i + 1 < s.size() && s[i + 1] == '"') {
                arg += '"';  // "" inside quotes is one quote, and the run goes on
                ++i;
            } else {
                inQuote = !inQuote;
            }
            ++i;
            continue;
        }
        arg.append(slashes, '\\');
        if (i >= s.size()) break;
        if (!inQuote && (IsBlank(s[i]) || stops.find(s[i]) != std::string::npos)) break;
        arg += s[i];
        ++i;
    }
    return i;
}

std::vector<bool> PlainOutsideQuotes(const std::string& s) {
    // The same walk as ReadArgument, keeping only where the quotes stand.
    std::vector<bool> plain(s.size(), false);
    bool inQuote = false;
    size_t i = 0;
    while (i < s.size()) {
        size_t end = i;
        while (end < s.size() && s[end] == '\\') ++end;
        if (end < s.size() && s[end] == '"') {
            if ((end - i) % 2 == 1) {
                i = end + 1;  // an escaped quote is text, never a quote mark
            } else if (inQuote && end + 1 < s.size() && s[end + 1] == '"') {
                i = end + 2;
            } else {
                inQuote = !inQuote;
                i = end + 1;
            }
            continue;
        }
        if (end == i) end = i + 1;  // one ordinary character
        for (; i < end; ++i) plain[i] = !inQuote;
    }
    return plain;
}

std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> out;
    size_t i = SkipBlanks(text, 0);
    while (i < text.size()) {
        std::string arg;
        i = ReadArgument(text, i, arg);
        out.push_back(std::move(arg));
        i = SkipBlanks(text, i);
    }
    return out;
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> out;
    size_t i = SkipBlanks(line, 0);
    if (i >= line.size()) return out;
    std::string program;
    i = line[i] == '"' ? ReadArgument(line, i, program) : ReadProgramItem(line, i, program);
    out.push_back(std::move(program));
    std::vector<std::string> rest = SplitArguments(line.substr(i));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::string QuoteArgument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    return QuoteAlways(arg);
}

std::string QuoteAlways(const std::string& arg) {
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            out.append(slashes * 2 + 1, '\\');
        } else {
            out.append(slashes, '\\');
        }
        slashes = 0;
        out += c;
    }
    // Backslashes before the closing quote must not escape it.
    out.append(slashes * 2, '\\');
    out += '"';
    return out;
}

std::string FindProgram(const std::string& name, const std::string& exeDir,
                        const std::string& searchPath) {
    if (name.empty()) return "";
    std::string found = FindOnce(name, exeDir, searchPath);
    if (found.empty() && EndsWithExe(name) && name.size() > 4) {
        found = FindOnce(name.substr(0, name.size() - 4), exeDir, searchPath);
    }
    return found;
}

std::string FindProgram(const std::string& name, const std::string& exeDir) {
    const char* path = std::getenv("PATH");
    return FindProgram(name, exeDir, path ? path : "");
}

bool ResolveCommandLine(const std::string& line, const std::string& exeDir, Resolved& out) {
    size_t start = SkipBlanks(line, 0);
    if (start >= line.size()) return false;

    if (line[start] == '"') {
        std::vector<std::string> argv = SplitCommandLine(line);
        std::string program = FindProgram(argv[0], exeDir);
        if (program.empty()) return false;
        out.program = std::move(program);
        out.argv = std::move(argv);
        return true;
    }

    // Unquoted: each run of blanks ends one more candidate, the whole line
    // is the last one. A quote cannot be part of an unquoted program name.
    size_t i = start;
    for (;;) {
        size_t end = i;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        std::string candidate = line.substr(start, end - start);
        if (candidate.find('"') != std::string::npos) return false;
        std::string program = FindProgram(candidate, exeDir);
        if (!program.empty()) {
            out.program = std::move(program);
            out.argv.clear();
            out.argv.push_back(std::move(candidate));
            std::vector<std::string> rest = SplitArguments(line.substr(end));
            out.argv.insert(out.argv.end(), rest.begin(), rest.end());
            return true;
        }
        i = SkipBlanks(line, end);
        if (i >= line.size()) return false;
    }
}

}  // namespace sk::cmdline
