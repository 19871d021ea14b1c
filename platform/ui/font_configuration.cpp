#include "platform/ui/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <thread>

namespace platform::ui {

namespace {

std::mutex loaderLock;
std::thread loader;

} // namespace

void StartFontConfiguration() {
    std::lock_guard guard(loaderLock);
    if (!loader.joinable()) {
        // Qt's font database loads the same default configuration; once loaded, its own call finds it.
        loader = std::thread([] { FcInit(); });
    }
}

void AwaitFontConfiguration() {
    std::lock_guard guard(loaderLock);
    if (loader.joinable()) {
        loader.join();
    }
}

} // namespace platform::ui
