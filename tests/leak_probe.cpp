// A program that leaks one block on purpose: under the test run's sanitizer settings it must fail with
// LeakSanitizer's report, or leaks anywhere else would pass unseen.

#include <cstdlib>
#include <cstring>

int main() {
    void* lost = std::malloc(64);
    std::memset(lost, 1, 64);
    lost = nullptr; // the only reference goes: the block can no longer be freed
    return lost == nullptr ? 0 : 1;
}
