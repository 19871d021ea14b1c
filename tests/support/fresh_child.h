#pragma once

// A small file system for a body that works with real widgets. A process that has already painted cannot be
// forked safely (the child stops in the window layer's painting code, on locks its other threads held), so
// the test is run again in a fresh process of the same test program, filtered to the one test: there the
// call that asked for it forks the body onto its small file system before anything has painted, and the
// answer comes back through a file.

#include "support/small_file_system.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tavlo::test {

// As OnSmallFileSystem, the body's view of its own program folder (the folder's parent) given back in the
// names of the calling test's. In the fresh process every other call answers ran with an empty text without
// running anything; the test runs on to its end there, its report unseen.
ChildAnswer OnSmallFileSystemInFreshProcess(const std::filesystem::path& folder,
                                            const std::function<std::string()>& body);

} // namespace tavlo::test
