// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of Skribbon to its main window shown and idle, side by side
// with a minimal QMainWindow program. Both are real processes, offscreen,
// each with its own HOME, XDG_CONFIG_HOME and TEMP; the time runs from the
// start of the process to the "idle" line it writes at its first idle
// moment after the window is shown.
#include "bench_util.h"
#include "core/spawn.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

struct Side {
    Side(std::string p, std::string r, std::vector<std::string> a = {})
        : program(std::move(p)), root(std::move(r)), args(std::move(a)) {}
    std::string program;
    std::string root;
    std::vector<std::string> args;
    // XDG_RUNTIME_DIR, when not the root's own.
    std::string runtime;
    std::string lastLine;
    bool ok = true;
    std::vector<double> toExit;
    // Per run, from the start: to main(), to the application object, to
    // the window code begun and done, to idle.
    std::vector<double> phases[5];
    // Image-format plug-ins loaded by the idle moment (Skribbon's probe says).
    int imagePlugins = -1;
};

// Runs the probe; the time until it says "idle" (its stdout line).
double RunProbe(Side& side) {
    bench::PointUserFoldersAt(side.root);
    if (!side.runtime.empty()) setenv("XDG_RUNTIME_DIR", side.runtime.c_str(), 1);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) std::exit(2);
    sk::spawn::Redirect redirect;
    redirect.outputFd = fds[1];
    const std::string errLog = side.root + "/stderr.log";
    redirect.errorFd = open(errLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    const auto start = bench::Clock::now();
    const double startMs =
        std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    int error = 0;
    std::vector<std::string> argv = {side.program};
    argv.insert(argv.end(), side.args.begin(), side.args.end());
    const pid_t pid = sk::spawn::Start(side.program, argv, &redirect, &error);
    close(fds[1]);
    if (redirect.errorFd >= 0) close(redirect.errorFd);
    if (pid <= 0) {
        std::fprintf(stderr, "cannot start %s (errno %d)\n", side.program.c_str(), error);
        std::exit(2);
    }
    std::string line;
    double idleMs = -1;
    char c;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) {  // a probe that hangs is a failure, not a wait
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') {
            idleMs = bench::MillisSince(start);
            break;
        }
        line += c;
    }
    close(fds[0]);
    const int code = sk::spawn::Wait(pid);
    side.toExit.push_back(bench::MillisSince(start));
    side.lastLine = line;
    if (idleMs < 0 || code != 0 || line.rfind("idle ", 0) != 0) {
        side.ok = false;
        std::fprintf(stderr, "%s: exit %d, said \"%s\"; stderr:\n%s\n", side.program.c_str(), code,
                     line.c_str(), bench::ReadText(errLog).c_str());
        return idleMs < 0 ? bench::MillisSince(start) : idleMs;
    }
    // "idle <class> <messages> <five clock readings>"
    std::istringstream words(line);
    std::string idle, cls;
    int messages = 0;
    words >> idle >> cls >> messages;
    for (auto& phase : side.phases) {
        double at = 0;
        if (words >> at) phase.push_back(at - startMs);
    }
    int plugins = 0;
    if (words >> plugins) side.imagePlugins = std::max(side.imagePlugins, plugins);
    return idleMs;
}

// A login's runtime folder is a tmpfs (/run/user/UID): Skribbon's
// instance lock and socket are made there. A folder on a disk file system
// would add the disk's file creation to every start; /dev/shm, where it is
// a tmpfs, stands in for it. "" when there is none.
std::string MakeTmpfsRuntimeFolder() {
    struct statfs fs {};
    if (statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC) return {};
    std::string pattern = "/dev/shm/skribbon-bench-runtime-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    chmod(pattern.c_str(), 0700);
    return pattern;
}

void PrintPhases(const char* name, const Side& side) {
    double m[5];
    for (int i = 0; i < 5; ++i) m[i] = bench::Median(side.phases[i]);
    std::printf("    %-10s to main() %6.2f | QApplication %5.2f | set-up %5.2f | window %6.2f | to idle %5.2f ms\n",
                name, m[0], m[1] - m[0], m[2] - m[1], m[3] - m[2], m[4] - m[3]);
}

}  // namespace

int main() {
    const std::string bin = sk::spawn::ExecutableDir();
    const std::string root = bench::MakeTempDir("skribbon-bench-startup");

    Side skribbon(bin + "/skribbon-startup-probe", root + "/skribbon");
    Side minimal(bin + "/minimal-window-probe", root + "/minimal");
    Side withText(bin + "/minimal-window-probe", root + "/text", {"--text"});
    Side* sides[] = {&skribbon, &minimal, &withText};
    for (Side* s : sides) {
        if (!bench::FileExists(s->program)) {
            std::fprintf(stderr, "no probe at %s\n", s->program.c_str());
            return 2;
        }
        bench::MakePrivateFolders(s->root);
    }
    // The settings of a program that has run from here before: no Palm
    // Desktop question. The key holds the program's folder as start-up
    // writes it.
    skribbon.runtime = MakeTmpfsRuntimeFolder();
    std::printf("Skribbon's runtime folder: %s\n",
                skribbon.runtime.empty() ? "no tmpfs at /dev/shm, in the benchmark's folder" : "a tmpfs (/dev/shm)");
    std::filesystem::create_directories(skribbon.root + "/config/Skribbon");
    std::ofstream(skribbon.root + "/config/Skribbon/Skribbon.conf")
        << "[Settings]\n_ExePath=" << bin << "/skribbon.exe\n";

    // The three in turn, the order rotating, so that noise hits all alike.
    const int reps = bench::Reps(30);
    std::vector<double> times[3];
    for (int i = -3; i < reps; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int which = ((i % 3 + 3) % 3 + k) % 3;
            const double ms = RunProbe(*sides[which]);
            if (i >= 0) times[which].push_back(ms);
        }
        if (i == -1)  // the warm-up rounds leave nothing behind
            for (Side* s : sides)
                for (auto& phase : s->phases) phase.clear();
    }
    bench::SideBySide vsMinimal{times[0], times[1]};
    bench::SideBySide vsText{times[0], times[2]};
    std::printf("Start-up to the main window shown and idle (offscreen):\n");
    bench::PrintSides("Skribbon (Program::start(), MainWindow)", "minimal QMainWindow", vsMinimal);
    std::printf("  %-44s median %9.3f ms; Skribbon / it: %.3f\n",
                "minimal QMainWindow with a status text", bench::Median(times[2]), vsText.Ratio());
    std::printf("  phases (medians; set-up: the application's name, style and icon; window:\n"
                "  Program::start() for Skribbon, QMainWindow + show for the others):\n");
    PrintPhases("Skribbon", skribbon);
    PrintPhases("minimal", minimal);
    PrintPhases("with text", withText);
    std::printf("  to process exit: Skribbon median %.3f ms, minimal %.3f ms\n",
                bench::Median(skribbon.toExit), bench::Median(minimal.toExit));
    // "idle <window class> <message boxes answered> ..."
    // The first image read loads every image-format plug-in; the window
    // shown needs none.
    std::printf("  image-format plug-ins loaded by Skribbon's start: %d\n", skribbon.imagePlugins);
    std::printf("  Skribbon said \"%s\"\n", skribbon.lastLine.substr(0, skribbon.lastLine.find(' ', 11)).c_str());
    const bool mainWindowShown = skribbon.lastLine.rfind("idle MainWindow 0 ", 0) == 0;
    if (!mainWindowShown) std::printf("  WARNING: Skribbon did not show MainWindow without a message box\n");
    bench::Result("start-up: Skribbon / minimal QMainWindow", bench::Fixed(vsMinimal.Ratio()),
                  "<= 1.50",
                  skribbon.ok && minimal.ok && mainWindowShown && vsMinimal.Ratio() <= 1.5);
    bench::RemoveTree(root);
    if (!skribbon.runtime.empty()) bench::RemoveTree(skribbon.runtime);
    return 0;
}
