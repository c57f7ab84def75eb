#pragma once
// Runs a call in a child process that is killed when it has not returned within a deadline, so a
// call that would hang (an open() waiting on a named pipe) fails its test instead of stalling it.
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// The call's result (0 to 255), or nothing when the child hung or died.
inline std::optional<int> ResultInChild(const std::function<int()>& call, unsigned nSeconds = 10)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(nSeconds);
        ::_exit(call());
    }
    int nStatus = 0;
    if (pid < 0 || ::waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return std::nullopt;
    return WEXITSTATUS(nStatus);
}
