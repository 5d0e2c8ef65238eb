// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include "core/cmdline.h"
#include "core/spawn.h"
#include "platform/seam.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>

#include <cerrno>
#include <sched.h>

namespace {

// Maps the errno of a failed start to the reason reported to the caller. ENOTDIR counts as not
// found, because a part of the path before the program's name is no folder. Whatever has no case
// of its own becomes Refused.
StartError ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return StartError::ProgramNotFound;
    case EACCES:
    case EPERM: return StartError::NotExecutable;
    default: return StartError::Refused;
    }
}

// The program and the arguments of a command line, found in the
// executable's folder, then on PATH (never in the current folder); why
// not when the line is empty or names no program.
StartError Resolve(const QString& commandLine, sk::cmdline::Resolved* resolved) {
    // Blanks alone count as empty, so the caller can tell a line that was never filled in from one
    // whose program is missing.
    if (commandLine.trimmed().isEmpty()) return StartError::EmptyCommandLine;
    const std::string exeDir = seam().ExecutableDir().toStdString();
    return sk::cmdline::ResolveCommandLine(commandLine.toStdString(), exeDir, *resolved)
               ? StartError::None
               : StartError::ProgramNotFound;
}

QStringList ToQt(std::vector<std::string>::const_iterator from,
                 std::vector<std::string>::const_iterator to) {
    QStringList list;
    for (auto it = from; it != to; ++it) list << QString::fromStdString(*it);
    return list;
}

}  // namespace

QString QuotePath(const QString& path) {
    return QString::fromStdString(sk::cmdline::QuoteAlways(path.toStdString()));
}

StartError RunProcess(const QString& commandLine, WindowStyle style, const QString& folder) {
    return seam().RunProcess(commandLine, style, folder);
}

bool StartInTerminal(const QString& commandLine) { return seam().StartInTerminal(commandLine); }

// A program waited for shows whatever windows it has of its own; a console
// program has none here, hidden or not.
StartError RunProcessReal(const QString& commandLine, WindowStyle /*style*/, const QString& folder) {
    // The start has two stages that fail in different ways: Resolve reports a bad command line
    // before any child exists, and the errno of the start itself is translated afterwards.
    sk::cmdline::Resolved resolved;
    if (const StartError error = Resolve(commandLine, &resolved); error != StartError::None) return error;
    int error = 0;
    const pid_t pid = sk::spawn::Start(resolved.program, resolved.argv, nullptr, &error,
                                       QFile::encodeName(folder).toStdString());
    if (pid <= 0) return ErrorFromErrno(error);
    // The result of the wait is dropped: StartError::None says that the program was started and
    // has ended, not that it succeeded.
    sk::spawn::Wait(pid);
    return StartError::None;
}

bool StartInTerminalReal(const QString& commandLine) {
    sk::cmdline::Resolved resolved;
    if (Resolve(commandLine, &resolved) != StartError::None) return false;
    const QString program = QString::fromStdString(resolved.program);
    // The first element of argv is the program's own name. QProcess takes the program separately,
    // so passing it along would give the program one argument too many.
    const QStringList arguments = ToQt(resolved.argv.begin() + 1, resolved.argv.end());
    const std::string terminal =
        sk::cmdline::FindProgram("x-terminal-emulator", seam().ExecutableDir().toStdString());
    if (terminal.empty()) return QProcess::startDetached(program, arguments);
    // The terminal gets "-e", then the program, then its arguments as separate items, so blanks
    // inside an argument need no quoting here.
    return QProcess::startDetached(QString::fromStdString(terminal),
                                   QStringList{QStringLiteral("-e"), program} + arguments);
}

// The counterpart of RunProcessReal that does not wait: the caller gets the process id and has to
// wait for the child, as ParallelRuns does. error must not be null, since it is written on success
// too.
qint64 StartProcessReal(const QString& commandLine, const QString& folder, StartError* error) {
    sk::cmdline::Resolved resolved;
    if ((*error = Resolve(commandLine, &resolved)) != StartError::None) return -1;
    int startError = 0;
    const pid_t pid = sk::spawn::Start(resolved.program, resolved.argv, nullptr, &startError,
                                       QFile::encodeName(folder).toStdString());
    if (pid <= 0) {
        *error = ErrorFromErrno(startError);
        return -1;
    }
    return pid;
}

int ParallelJobs() {
    bool ok = false;
    // Text that is no whole number leaves ok false and falls through to the CPU count, as does
    // "0"; "200" is cut to 64.
    const int asked = seam().GetEnv(QStringLiteral("SKRIBBON_JOBS")).trimmed().toInt(&ok);
    if (ok && asked >= 1) return std::min(asked, kMaxJobsAsked);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // Without a readable CPU mask one run at a time still works.
    if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
    return std::clamp(CPU_COUNT(&cpus), 1, kMaxJobs);
}

ParallelRuns::~ParallelRuns() {
    // A wait that returns false, as after a signal, just goes round again. Tags and exit codes are
    // dropped, and runs left in ended_ hold no process to wait for.
    int tag = 0, code = 0;
    while (!children_.empty()) WaitForOne(-1, &tag, &code);
}

StartError ParallelRuns::Start(const QString& commandLine, int tag) {
    StartError error = StartError::None;
    const qint64 pid = seam().StartProcess(commandLine, folder_, &error);
    // A seam that returns a negative id without setting a reason must not look like a successful
    // start, so it counts as Refused.
    if (pid < 0) return error != StartError::None ? error : StartError::Refused;
    if (pid == 0) {
        // There is no process to watch for this run; its tag is queued so that WaitForOne still
        // reports it once, with exit code 0.
        ended_.push_back(tag);
        return StartError::None;
    }
    // children_ and tags_ are parallel: the child at an index belongs to the tag at the same
    // index, so both grow and shrink together.
    children_.push_back(sk::spawn::Watch(static_cast<pid_t>(pid)));
    tags_.push_back(tag);
    return StartError::None;
}

bool ParallelRuns::WaitForOne(int timeoutMs, int* tag, int* exitCode) {
    // Runs that ended at once are reported first, in the order they were started and without using
    // the timeout.
    if (!ended_.empty()) {
        *tag = ended_.front();
        *exitCode = 0;
        ended_.pop_front();
        return true;
    }
    const int i = sk::spawn::WaitForAny(children_, timeoutMs, exitCode);
    if (i < 0) return false;
    *tag = tags_[static_cast<size_t>(i)];
    // Both erasures use the same index; leaving one out would pair the later children with the
    // wrong tags.
    children_.erase(children_.begin() + i);
    tags_.erase(tags_.begin() + i);
    return true;
}
