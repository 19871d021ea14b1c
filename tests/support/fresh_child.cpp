/*
 * Reruns the current test in a fresh process of this same test program, so that a body can be
 * forked before anything has painted. The calling process numbers each call within the test,
 * spawns itself filtered to that test with TAVLO_FRESH_CHILD set to "call:answer file", waits for
 * it, and parses the file. The file holds the child's home folder on its first line, then "ran "
 * or "skip " and the text. In the child, only the call with the matching number runs
 * OnSmallFileSystem; the others answer at once. So both processes must make their calls in the
 * same order.
 */
#include "support/fresh_child.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

extern char** environ;

namespace tavlo::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildVariable = "TAVLO_FRESH_CHILD";

std::string CurrentTest() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    // "Suite.Name" serves both as the gtest filter and as the key that restarts the call count; it
    // is empty outside a running test.
    return info == nullptr ? std::string() : std::string(info->test_suite_name()) + "." + info->name();
}

// The number of this call within the running test, from 1.
int CallNumber() {
    static std::string counted;
    static int calls = 0;
    const std::string test = CurrentTest();
    // A new test restarts the count: the third call in one test returns 3, and the first call in
    // the next returns 1.
    if (test != counted) {
        counted = test;
        calls = 0;
    }
    return ++calls;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a to that contains from is not replaced
    // again; an empty from returns early because find would match at every position.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// Runs this test program again on the one test, with the call and the answer file in its environment.
bool RunFresh(int call, const fs::path& answerFile) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter = "--gtest_filter=" + CurrentTest();
    // For example "TAVLO_FRESH_CHILD=2:/…/fresh-answer-2.txt"; any inherited value of that
    // variable is left out below, so the child sees only this one.
    const std::string variable = std::string(kChildVariable) + "=" + std::to_string(call) + ":" + answerFile.string();
    std::vector<std::string> environment{variable};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind(std::string(kChildVariable) + "=", 0) != 0)
            environment.emplace_back(*entry);
    }
    // envp points into the strings of environment, which must stay alive until posix_spawn has
    // returned.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = self;
    std::string argument = filter;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // The fresh run's own report would only mix with this one's; its answer is what counts.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    // Waiting is retried when a signal interrupts it; the child's exit status is not read, and
    // only the answer file is judged.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace

ChildAnswer OnSmallFileSystemInFreshProcess(const fs::path& folder, const std::function<std::string()>& body) {
    const int call = CallNumber();
    const std::string home = folder.parent_path().string();
    if (const char* asked = std::getenv(kChildVariable)) {
        const std::string text = asked;
        const std::size_t colon = text.find(':');
        // In the fresh process, a call whose number is not the asked one reports ran with an empty
        // text and runs nothing.
        if (colon == std::string::npos || std::atoi(text.substr(0, colon).c_str()) != call)
            return {true, {}};
        const ChildAnswer answer = OnSmallFileSystem(folder, body);
        // The child's home folder goes first, because its TempFolder lies elsewhere, and the
        // caller rewrites those paths into its own.
        std::ofstream(text.substr(colon + 1), std::ios::binary) << home << '\n'
                                                                << (answer.ran ? "ran " : "skip ") << answer.text;
        // The test goes on to its end, unseen, so that its fixture clears its folder as always.
        return answer;
    }
    // A stale file from an earlier run is removed first, so an answer read later can only come
    // from this child.
    const fs::path answerFile = folder.parent_path() / ("fresh-answer-" + std::to_string(call) + ".txt");
    fs::remove(answerFile);
    if (!RunFresh(call, answerFile))
        return {false, "the fresh process could not be started"};
    std::string answer = ReadText(answerFile);
    fs::remove(answerFile);
    const std::size_t line = answer.find('\n');
    if (line == std::string::npos)
        return {false, "the fresh process ended without an answer"};
    const std::string childHome = answer.substr(0, line);
    answer.erase(0, line + 1);
    // Paths under the child's home, such as its archive folder, become the same paths under this
    // test's home.
    ReplaceAll(answer, childHome, home);
    if (answer.rfind("ran ", 0) == 0)
        return {true, answer.substr(4)};
    // A text without either prefix is returned whole as not ran.
    return {false, answer.rfind("skip ", 0) == 0 ? answer.substr(5) : answer};
}

} // namespace tavlo::test
