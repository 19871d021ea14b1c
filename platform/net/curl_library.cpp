/*
 * Loads libcurl with dlopen, resolves every function the client calls into a CurlApi table, then
 * runs curl_global_init; any failure leaves a Turkish error text instead, and Api() stays null.
 * Curl() returns either the library a test named or a process-wide static built for the default
 * name. Test libraries are loaded once per name and kept in a map under a mutex. Resolve has to
 * succeed before global_init runs, because global_init is one of the pointers it fills.
 */
#include "platform/net/curl_library.h"

#include "platform/net/curl_library_name.h"

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace platform::net::detail {

namespace {

// dlerror returns null when no error is pending, so a fixed Turkish fallback stops the message
// concatenation from reading a null pointer.
std::string DlError() {
    const char* text = ::dlerror();
    return text ? text : "bilinmeyen hata";
}

// A function pointer from dlsym's object pointer, without a cast between the two kinds of pointer.
template <typename Function> bool Symbol(void* handle, const char* symbol, Function& function) {
    ::dlerror();
    // The dlerror call just before clears any stale error, so after a failure here DlError reports
    // this lookup.
    void* address = ::dlsym(handle, symbol);
    if (address == nullptr) {
        return false;
    }
    // memcpy copies the pointer's bits; the assert stops the build wherever a function pointer and
    // void* differ in size.
    static_assert(sizeof(function) == sizeof(address));
    std::memcpy(&function, &address, sizeof(function));
    return true;
}

// An empty name means the default library. Entries in loaded are never removed, so a pointer
// handed out stays valid after the name changes.
struct TestChoice {
    std::mutex mutex;
    std::string name;
    std::map<std::string, std::unique_ptr<CurlLibrary>> loaded;
};

TestChoice& Choice() {
    static TestChoice choice;
    return choice;
}

const CurlLibrary* TestLibrary() {
    TestChoice& choice = Choice();
    std::lock_guard lock(choice.mutex);
    if (choice.name.empty()) {
        return nullptr;
    }
    // operator[] inserts an empty pointer for a new name, and the next lines fill it under the
    // lock. A name seen before reuses its library, so each name is opened and initialised once.
    std::unique_ptr<CurlLibrary>& library = choice.loaded[choice.name];
    if (!library) {
        library = std::make_unique<CurlLibrary>(choice.name);
    }
    return library.get();
}

} // namespace

// The library is never closed: libcurl keeps process-wide state from curl_global_init on, and its
// dependencies register exit handlers of their own.
CurlLibrary::CurlLibrary(const std::string& name) {
    // RTLD_NOW resolves all of the library's symbols at load, so an unresolved dependency fails
    // here rather than at a first call; RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error_ = "FTP kitaplığı yüklenemedi (" + name + "): " + DlError();
        return;
    }
    if (!Resolve(handle, name)) {
        return;
    }
    const CURLcode code = api_.global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        error_ = "FTP kitaplığı başlatılamadı (" + name + "): " + api_.easy_strerror(code);
        return;
    }
    loaded_ = true;
}

bool CurlLibrary::Resolve(void* handle, const std::string& name) {
    // After the first failure every later lookup is skipped, so error_ names the first function
    // that was missing.
    const auto resolve = [&](const char* symbol, auto& function) {
        if (!error_.empty()) {
            return;
        }
        if (!Symbol(handle, symbol, function)) {
            error_ = "FTP kitaplığında (" + name + ") " + symbol + " işlevi bulunamadı: " + DlError();
        }
    };
    resolve("curl_global_init", api_.global_init);
    resolve("curl_easy_init", api_.easy_init);
    resolve("curl_easy_cleanup", api_.easy_cleanup);
    resolve("curl_easy_reset", api_.easy_reset);
    resolve("curl_easy_setopt", api_.easy_setopt);
    resolve("curl_easy_getinfo", api_.easy_getinfo);
    resolve("curl_easy_strerror", api_.easy_strerror);
    resolve("curl_easy_escape", api_.easy_escape);
    resolve("curl_free", api_.free);
    resolve("curl_multi_init", api_.multi_init);
    resolve("curl_multi_cleanup", api_.multi_cleanup);
    resolve("curl_multi_add_handle", api_.multi_add_handle);
    resolve("curl_multi_remove_handle", api_.multi_remove_handle);
    resolve("curl_multi_perform", api_.multi_perform);
    resolve("curl_multi_poll", api_.multi_poll);
    resolve("curl_multi_wakeup", api_.multi_wakeup);
    resolve("curl_multi_info_read", api_.multi_info_read);
    resolve("curl_slist_append", api_.slist_append);
    resolve("curl_slist_free_all", api_.slist_free_all);
    // True only when all 19 functions were found.
    return error_.empty();
}

const CurlLibrary& Curl() {
    // A test-chosen name wins on every call. The static below is built the first time Curl() runs
    // with no test name set.
    if (const CurlLibrary* library = TestLibrary()) {
        return *library;
    }
    static const CurlLibrary library(kCurlLibraryName);
    return library;
}

// Affects only later Curl() calls; libraries already loaded stay in the map.
void SetCurlLibraryNameForTesting(std::string name) {
    TestChoice& choice = Choice();
    std::lock_guard lock(choice.mutex);
    choice.name = std::move(name);
}

} // namespace platform::net::detail
