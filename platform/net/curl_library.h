#pragma once

// libcurl, loaded when the first FTP connection is made rather than by the dynamic loader at the start:
// the console starts without mapping libcurl and the libraries it pulls in, which only the updater uses.
// The headers still give the types and constants; every call goes through the table below.

#include <curl/curl.h>

#include <string>

namespace platform::net::detail {

inline constexpr const char* kCurlLibraryName = "libcurl.so.4";

// The functions the FTP client calls, typed as the headers declare them.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_escape) easy_escape = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// One loaded library: every function resolved and curl_global_init run, or the Turkish text of what failed.
class CurlLibrary {
public:
    explicit CurlLibrary(const std::string& name);
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    // Null when the library could not be used; Error() then says why.
    const CurlApi* Api() const { return loaded_ ? &api_ : nullptr; }
    const std::string& Error() const { return error_; }

private:
    bool Resolve(void* handle, const std::string& name);

    CurlApi api_;
    bool loaded_ = false;
    std::string error_;
};

// The library the connections use, loaded by the first call (thread-safe) and kept to the end of the process.
const CurlLibrary& Curl();

} // namespace platform::net::detail
