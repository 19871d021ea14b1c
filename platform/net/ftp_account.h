#pragma once

#include <string>
#include <string_view>

namespace platform::net {

inline constexpr const char* kDefaultFtpUser = "OrvakFTP";
inline constexpr int kDefaultFtpPort = 21;

// The update server's address and account.
struct FtpAccount {
    std::string host;
    int port = kDefaultFtpPort;
    std::string user;
    std::string password;
};

struct HostAndPort {
    std::string host;
    int port = kDefaultFtpPort;
};

// "host", "host:port", "[v6 address]" or "[v6 address]:port". A port that is not a number from 1 to 65535
// leaves the text whole as the host (the connection then fails and says so).
HostAndPort SplitHostPort(std::string_view text, int defaultPort = kDefaultFtpPort);

// The account from the deployment settings: FtpHost (may carry ":port"), FtpUser (default "OrvakFTP"),
// FtpPassword.
FtpAccount DeploymentFtpAccount();

} // namespace platform::net
