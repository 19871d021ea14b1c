#pragma once

// Which shared library the FTP client takes libcurl from. The program always loads libcurl.so.4; tests
// name another one to see a missing library, or one that lacks a function, end as a failed connection.

#include <string>

namespace platform::net::detail {

// Connections made from here on load this library (each name is loaded once); empty: libcurl.so.4.
void SetCurlLibraryNameForTesting(std::string name);

// Names the library for the life of the object, then goes back to libcurl.so.4.
class ScopedCurlLibraryName {
public:
    explicit ScopedCurlLibraryName(std::string name) { SetCurlLibraryNameForTesting(std::move(name)); }
    ~ScopedCurlLibraryName() { SetCurlLibraryNameForTesting({}); }
    ScopedCurlLibraryName(const ScopedCurlLibraryName&) = delete;
    ScopedCurlLibraryName& operator=(const ScopedCurlLibraryName&) = delete;
};

} // namespace platform::net::detail
