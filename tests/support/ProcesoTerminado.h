#pragma once

#include <sys/wait.h>
#include <unistd.h>
#include <QtGlobal>

namespace testsupport {

// The pid of a process that has ended (and was reaped): no process has it, until the system gives
// it again.
inline qint64 pidTerminado() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return pid;
}

}  // namespace testsupport
