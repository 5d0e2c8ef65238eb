#include "platform/process.h"

#include "core/cmdline.h"
#include "platform/seam.h"
#include "core/spawn.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// Error numbers of a start (see process.h):
//   ErrInvalidCall (5)       the command line is empty
//   ErrCannotStart (7)       the system refused to start the program
//   ErrFileNotFound (53)     no program of that name was found
//   ErrPermissionDenied (70) the program was found but may not be run

namespace {

// Every process we start gets a reaper thread that waits for it and
// records its end here, so no child is ever left a zombie and a waiter
// can wait with or without a time limit.
struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    struct Record {
        bool done = false;
    };
    std::map<int64_t, Record> processes;
};

// Never destroyed: reaper threads may still report after main returns.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

void Watch(pid_t pid) {
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().processes[pid] = {};
    }
    std::thread([pid] {
        sk::spawn::Wait(pid);
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().processes[pid].done = true;
        registry().ended.notify_all();
    }).detach();
}

int ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ErrFileNotFound;
    case EACCES:
    case EPERM: return ErrPermissionDenied;
    default: return ErrCannotStart;
    }
}

bool IsBlank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

QString QuotePath(const QString& path) {
    return QString::fromStdString(sk::cmdline::QuoteAlways(path.toStdString()));
}

int64_t Shell(const QString& commandLine, int16_t windowStyle, int* errorNumber, bool console) {
    return seam().StartProcess(commandLine, windowStyle, errorNumber, console);
}

int64_t StartProcessReal(const QString& commandLine, int16_t windowStyle, int* errorNumber,
                         bool console) {
    int dummy = 0;
    int& err = errorNumber ? *errorNumber : dummy;
    err = 0;
    if (IsBlank(commandLine)) {
        err = ErrInvalidCall;
        return 0;
    }

    const std::string line = commandLine.toStdString();
    const std::string exeDir = seam().ExecutableDir().toStdString();
    sk::cmdline::Resolved resolved;
    if (!sk::cmdline::ResolveCommandLine(line, exeDir, resolved)) {
        err = ErrFileNotFound;
        return 0;
    }

    // A console program shown normally gets a terminal window of its own
    // when the desktop has one; otherwise it simply runs.
    if (windowStyle == vbNormalFocus && console) {
        const std::string terminal = sk::cmdline::FindProgram("x-terminal-emulator", exeDir);
        if (!terminal.empty()) {
            std::vector<std::string> argv = {terminal, "-e", resolved.program};
            argv.insert(argv.end(), resolved.argv.begin() + 1, resolved.argv.end());
            resolved.program = terminal;
            resolved.argv = std::move(argv);
        }
    }

    int error = 0;
    const pid_t pid = sk::spawn::Start(resolved.program, resolved.argv, nullptr, &error);
    if (pid <= 0) {
        err = ErrorFromErrno(error);
        return 0;
    }
    Watch(pid);
    return pid;
}

intptr_t OpenProcess(uint32_t /*desiredAccess*/, int32_t /*inheritHandle*/, int64_t processId) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().processes.count(processId) ? static_cast<intptr_t>(processId) : 0;
}

uint32_t WaitForSingleObject(intptr_t handle, uint32_t milliseconds) {
    Registry& r = registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    if (handle == 0 || !r.processes.count(handle)) return WAIT_FAILED;
    auto done = [&] { return r.processes[handle].done; };
    if (milliseconds == INFINITE) {
        r.ended.wait(lock, done);
        return WAIT_OBJECT_0;
    }
    return r.ended.wait_for(lock, std::chrono::milliseconds(milliseconds), done) ? WAIT_OBJECT_0
                                                                                  : WAIT_TIMEOUT;
}
