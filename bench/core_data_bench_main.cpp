// Benchmarks of the data layer: the parameter lookup with its open and close, and the register rebuild
// over generated folder trees beside a bare `find` over the same trees.

#include "data_bench_run.h"

int main(int argc, char** argv) {
    return RunDataBenchmarks(argc, argv);
}
