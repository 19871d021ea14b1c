/*
 * Splits the configured server text into a host and a port, and fills the update account from the
 * deployment settings, using the default user when none is set. A port is accepted only as digits
 * from 1 to 65535; in any other case the whole text stays the host and the default port is kept.
 */
#include "platform/net/ftp_account.h"

#include "platform/settings/deployment.h"

#include <charconv>

namespace platform::net {

namespace {

bool ReadPort(std::string_view digits, int& port) {
    // More than five characters cannot form a port up to 65535. A leading minus does parse, but
    // the value then fails the range check.
    if (digits.empty() || digits.size() > 5) {
        return false;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check rejects trailing characters, so "21x" is not a port.
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

} // namespace

HostAndPort SplitHostPort(std::string_view text, int defaultPort) {
    HostAndPort result{std::string(text), defaultPort};
    // "[::1]:2121" gives host "::1" and port 2121; "[::1]" gives the default port; "[::1]x",
    // "[::1]:0" or an unclosed bracket keep the whole text.
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return result;
        }
        const std::string_view rest = text.substr(close + 1);
        int port = defaultPort;
        if (rest.empty() || (rest.front() == ':' && ReadPort(rest.substr(1), port))) {
            return {std::string(text.substr(1, close - 1)), port};
        }
        return result;
    }
    const std::size_t colon = text.rfind(':');
    // A second colon means a bare v6 address, which carries no port.
    if (colon == std::string_view::npos || text.find(':') != colon) {
        return result;
    }
    int port = defaultPort;
    if (ReadPort(text.substr(colon + 1), port)) {
        return {std::string(text.substr(0, colon)), port};
    }
    return result;
}

FtpAccount DeploymentFtpAccount() {
    const settings::DeploymentSettings& deployment = settings::Deployment();
    const HostAndPort address = SplitHostPort(deployment.ftpHost);
    FtpAccount account;
    account.host = address.host;
    account.port = address.port;
    account.user = deployment.ftpUser.empty() ? std::string(kDefaultFtpUser) : deployment.ftpUser;
    account.password = deployment.ftpPassword;
    return account;
}

} // namespace platform::net
