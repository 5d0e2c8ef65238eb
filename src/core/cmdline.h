// SPDX-License-Identifier: GPL-3.0-or-later
// Command lines the Windows way: splitting by the MSVC runtime rules and
// finding the program of a command line as CreateProcess does, except that
// a name without a folder is never looked for in the current folder.
// Standard library only: the command interpreter links it too.
#pragma once
#include <string>
#include <vector>

namespace sk::cmdline {

// Splits the arguments of a command line by the MSVC runtime rules
// (blanks separate, "..." groups, backslashes escape only before a quote,
// "" inside quotes is one quote). An unquoted first item is split by the
// simpler program-name rule: up to the next blank, quotes group, nothing
// is escaped. A first item that starts with a quote follows the runtime
// rules like any argument, so a quoted path reads back the same in every
// place of a line; this differs from Windows only for names that cannot
// exist there (holding a quote, or ending in a backslash).
std::vector<std::string> SplitCommandLine(const std::string& line);

// Splits text into arguments by the MSVC runtime rules alone (every item,
// also the first, as an argument).
std::vector<std::string> SplitArguments(const std::string& text);

// Reads one argument by the runtime rules from s[i] on, into arg. It ends
// at a blank, or at one of the characters of stops, outside quotes.
// Returns the position after it.
size_t ReadArgument(const std::string& s, size_t i, std::string& arg,
                    const std::string& stops = std::string());

// For each character of a line: true when it is plain text outside quote
// marks by the runtime rules, so that a blank, "<" or ">" there means
// what it says; false inside quotes and for quote marks and escapes.
std::vector<bool> PlainOutsideQuotes(const std::string& line);

// Quotes one argument so that SplitCommandLine returns it unchanged; an
// argument that needs no quotes is left as it is.
std::string QuoteArgument(const std::string& arg);

// The same quoting, always in quote marks: the form for every path in a
// command line. A path with neither quote nor backslash is just
// '"' + path + '"'.
std::string QuoteAlways(const std::string& arg);

// Finds a program: as given (absolute or relative to the current folder)
// when the name holds a separator, else in exeDir and then in each absolute
// entry of PATH, never in the current folder. A name ending in ".exe" that
// is not found is looked up once more without it. Returns the full path or
// "".
std::string FindProgram(const std::string& name, const std::string& exeDir);
// The same with searchPath in place of the environment's PATH.
std::string FindProgram(const std::string& name, const std::string& exeDir,
                        const std::string& searchPath);

// A command line resolved into the program to start and its arguments
// (argv[0] is the program item as written, the rest as split).
struct Resolved {
    std::string program;            // full path of the file to run
    std::vector<std::string> argv;  // argv[0] included
};

// Resolves the program of a command line: a quoted first item is taken as
// it stands; an unquoted one is tried with ever longer prefixes ending at
// a blank, as Windows does for "c:\program files\x.exe arg". Returns false
// when no program is found.
bool ResolveCommandLine(const std::string& line, const std::string& exeDir, Resolved& out);

}  // namespace sk::cmdline
