#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform::net {

// Packet types of Process: a connection (control or data) has opened; reply text has arrived.
inline constexpr int kPacketDataReceived = 3;
inline constexpr int kPacketConnectionOpened = 7;

// What a connection passed on: in Process a connection's opening or a server reply as received (the
// server's own line ends kept); in Send one command as sent, with its CR LF, the password masked.
struct Packet {
    int PACKETTYPE = 0;
    std::string BINDATA;
    std::size_t BINDATALEN = 0; // the bytes of BINDATA
};

inline constexpr std::uint8_t kAttribFolder = 0x10;

// One entry of a remote listing.
struct DirListingEntry {
    std::string NAME;        // UTF-8, as the server lists it
    std::int32_t DATE = 0;   // day number (platform/clock), 0 when the listing gives none
    std::int32_t TIME = 0;   // hundredths of a second + 1, 0 when the listing gives none (a year instead)
    std::int64_t SIZE = 0;   // bytes
    std::uint8_t ATTRIB = 0; // kAttribFolder for a folder, 0 for a file
    // The name's bytes as the server sent them: a server that lists in its own code page finds its file
    // only under these bytes.
    std::string RAWNAME;
};

// How long the client waits before it gives a run up; each ends the operation through ErrorTrap. The server
// reply and the slow-transfer limits count in whole seconds.
struct TimeLimits {
    std::chrono::milliseconds connect{15000};
    std::chrono::seconds reply{30};
    std::int64_t slowBytesPerSecond = 1024; // a transfer slower than this...
    std::chrono::seconds slowFor{30};       // ...for this long is aborted
};

// The names that the completions carry.
inline constexpr const char* kCommandChangeDir = "changedir";
inline constexpr const char* kCommandGetDirListing = "getdirlisting";
inline constexpr const char* kCommandGetRemoteFile = "getremotefile";
inline constexpr const char* kCommandQuit = "quit";

} // namespace platform::net
