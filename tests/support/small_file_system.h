#pragma once

// A file system that takes no more writes, for one test: a forked child in a mount namespace of its own
// mounts a small file system on a folder, which the test then fills up or remounts read-only. Everything
// the child saw has to be judged in the child; the body's answer is the text the test checks.

#include <filesystem>
#include <functional>
#include <string>

namespace tavlo::test {

// The name of the file FillUp writes.
inline constexpr const char* kFiller = "dolu";

// Enters a mount namespace of this process alone, so that nothing it mounts is seen outside it. A user other
// than root takes a user namespace with it, as root inside. "" on success, else why not.
std::string EnterOwnMountNamespace();

// Fills the file system the folder lies on until it takes no more bytes.
void FillUp(const std::filesystem::path& folder);

// Makes the file system mounted on folder read-only; "" on success, else why not.
std::string RemountReadOnly(const std::filesystem::path& folder);

struct ChildAnswer {
    bool ran = false;
    std::string text; // the body's answer, or why no small file system could be had
};

// Runs body in a child process on a file system of 256 KiB of its own, mounted on the folder for that child
// alone. Needs no privileges beyond what a user namespace gives; where the system allows neither, the
// answer says why.
ChildAnswer OnSmallFileSystem(const std::filesystem::path& folder, const std::function<std::string()>& body);

} // namespace tavlo::test

// The skip says why, so that a machine without namespaces shows it rather than passing silently.
#define TAVLO_SKIP_WITHOUT_SMALL_FILE_SYSTEMS(folder)                                                                  \
    if (::tavlo::test::ChildAnswer probe = ::tavlo::test::OnSmallFileSystem((folder), [] { return std::string(); });   \
        !probe.ran) {                                                                                                  \
        GTEST_SKIP() << "no file system of its own can be mounted here: " << probe.text;                               \
    }
