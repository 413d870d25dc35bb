#pragma once
// Runs a part of a test as a user whom file permissions bind (posix). Tests run as root in CI,
// where permission bits do not bind, so a child process drops to the unprivileged user 65534
// there; any other user stays who it is.
#ifndef _WIN32
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The body's answer (0 to 250) from a child process; none when the child could not drop its rights
// or cannot reach the folder the test works in, so the test is skipped rather than run as root.
inline std::optional<int> RunUnprivileged(const std::string& folder, const std::function<int()>& body) {
    constexpr int CannotDrop = 254, Raised = 255;
    constexpr uid_t Nobody = 65534;
    pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(CannotDrop);
        if (access(folder.c_str(), X_OK) != 0)
            _exit(CannotDrop);
        int answer = Raised;
        try {
            answer = body();
        } catch (...) {
        }
        _exit(answer);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == CannotDrop)
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace testsupport
#endif
