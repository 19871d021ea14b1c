#pragma once

// Runs a body in a child process of its own and hands its answer back: for what must happen apart from
// the test process (as another user, in a mount namespace of its own) while the test judges the outcome.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tavlo::test {

// The text the body answered in a forked child; "" when the child gave none.
inline std::string AnswerOfChild(const std::function<std::string()>& body) {
    int ends[2];
    if (pipe(ends) != 0) {
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string answer = body();
        ssize_t ignored = write(ends[1], answer.data(), answer.size());
        (void)ignored;
        _exit(0);
    }
    close(ends[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return answer;
}

} // namespace tavlo::test
