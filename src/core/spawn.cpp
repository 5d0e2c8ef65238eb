// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spawn.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts child processes with posix_spawn, waits for them and turns their end into one exit code.
// A pid from Start goes either straight to Wait, or through Watch into the list for WaitForAny,
// which calls Wait itself. A child can be reaped only once: when WaitForAny returns an index, that
// child's pid is spent and its descriptor closed, so the caller must drop the entry before the
// next call.
extern char** environ;

namespace sk::spawn {
namespace {

// Frees the posix_spawn records on every way out of Start.
struct SpawnRecords {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    // Each flag is set only after its init call succeeded, so the destructor never destroys a
    // record that was not set up.
    bool actionsReady = false;
    bool attrReady = false;
    ~SpawnRecords() {
        if (actionsReady) posix_spawn_file_actions_destroy(&actions);
        if (attrReady) posix_spawnattr_destroy(&attr);
    }
};

// A descriptor wins over a path for the same stream; with neither, the child inherits the stream.
// Returns 0 or an error number.
int AddRedirections(posix_spawn_file_actions_t* actions, const Redirect& r) {
    int rc = 0;
    if (r.inputFd >= 0) {
        rc = posix_spawn_file_actions_adddup2(actions, r.inputFd, 0);
    } else if (!r.input.empty()) {
        rc = posix_spawn_file_actions_addopen(actions, 0, r.input.c_str(), O_RDONLY, 0);
    }
    if (rc != 0) return rc;
    if (r.outputFd >= 0) {
        rc = posix_spawn_file_actions_adddup2(actions, r.outputFd, 1);
    } else if (!r.output.empty()) {
        // 0666 so that the user's umask decides, as for any file he creates.
        int flags = O_WRONLY | O_CREAT | (r.append ? O_APPEND : O_TRUNC);
        rc = posix_spawn_file_actions_addopen(actions, 1, r.output.c_str(), flags, 0666);
    }
    if (rc != 0) return rc;
    // Added last, so an errorFd of 1 means the output as redirected above, like 2>&1 after >file.
    if (r.errorFd >= 0) rc = posix_spawn_file_actions_adddup2(actions, r.errorFd, 2);
    return rc;
}

}  // namespace

pid_t Start(const std::string& program, const std::vector<std::string>& argv,
            const Redirect* redirect, int* error, const std::string& folder) {
    int dummy = 0;
    if (error == nullptr) error = &dummy;
    *error = 0;
    if (program.empty()) {
        *error = ENOENT;
        return -1;
    }

    std::vector<char*> args;
    // Room for the closing null and, when argv is empty, for program as argv[0]. The pointers
    // borrow the strings' memory, which must outlive posix_spawn.
    args.reserve(argv.size() + 2);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    if (args.empty()) args.push_back(const_cast<char*>(program.c_str()));
    args.push_back(nullptr);

    SpawnRecords rec;
    int rc = posix_spawn_file_actions_init(&rec.actions);
    if (rc != 0) {
        *error = rc;
        return -1;
    }
    rec.actionsReady = true;
    // The child runs these actions in the order added: relative redirect paths are opened before
    // the folder changes, and descriptors are duplicated before those from 3 up are closed.
    if (redirect != nullptr) rc = AddRedirections(&rec.actions, *redirect);
    // The child's own folder: this process's stays where it is.
    if (rc == 0 && !folder.empty())
        rc = posix_spawn_file_actions_addchdir_np(&rec.actions, folder.c_str());
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // Whatever this process holds open stays here.
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&rec.actions, 3);
#endif
    if (rc != 0) {
        *error = rc;
        return -1;
    }

    rc = posix_spawnattr_init(&rec.attr);
    if (rc != 0) {
        *error = rc;
        return -1;
    }
    rec.attrReady = true;
    // A child starts with no blocked signals and with SIGPIPE at its
    // default, whatever this process has done with them.
    sigset_t none, pipe;
    sigemptyset(&none);
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&rec.attr, &none);
    posix_spawnattr_setsigdefault(&rec.attr, &pipe);
    // The mask and the default set above take effect only through these flags.
    posix_spawnattr_setflags(&rec.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    rc = posix_spawn(&pid, program.c_str(), &rec.actions, &rec.attr, args.data(), environ);
    if (rc != 0) {
        *error = rc;
        return -1;
    }
    return pid;
}

// Returns the exit status, or 128 plus the signal number (SIGKILL, 9, gives 137), or -1 when there
// is nothing to wait for.
int Wait(pid_t pid) {
    if (pid <= 0) return -1;
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, 0);
        if (r == pid) break;
        if (r < 0 && errno == EINTR) continue;
        return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

Child Watch(pid_t pid) {
    Child child;
    child.pid = pid;
#ifdef SYS_pidfd_open
    // The descriptor is made close-on-exec: no later child inherits it.
    if (pid > 0) child.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
    return child;
}

// Returns the index of an ended child, the lowest if several have ended; the others stay for later
// calls. On an empty list, a timeout or a failed poll it returns -1 and leaves *code alone.
int WaitForAny(const std::vector<Child>& children, int timeoutMs, int* code) {
    if (children.empty()) return -1;
    std::vector<pollfd> fds;
    fds.reserve(children.size());
    for (const Child& c : children) {
        // One child that cannot be polled makes the whole call block on the first child, whatever
        // timeoutMs says.
        if (c.pidfd < 0) {
            *code = Wait(children.front().pid);
            if (children.front().pidfd >= 0) ::close(children.front().pidfd);
            return 0;
        }
        fds.push_back({c.pidfd, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return -1;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        *code = Wait(children[i].pid);
        ::close(children[i].pidfd);
        return static_cast<int>(i);
    }
    return -1;
}

std::string ExecutableDir() {
    std::string buf(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    // readlink adds no NUL and cuts silently, so a full buffer counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return "";
    buf.resize(static_cast<size_t>(n));
    size_t slash = buf.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return buf.substr(0, slash);
}

}  // namespace sk::spawn
