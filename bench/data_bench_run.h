#pragma once

// The data layer as the console sets it up (Turkish locale, an owner name, this thread's file managers),
// then every benchmark the command line selects. Answers the exit status.
int RunDataBenchmarks(int argc, char** argv);
