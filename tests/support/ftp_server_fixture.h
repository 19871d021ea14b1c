#pragma once

// FTP servers on loopback for the tests of the FTP client and the updater: a full server (pyftpdlib) over a
// folder tree, and small servers of the tests' own that answer a recorded listing, drop the connection in
// the middle of a download, stall, keep silent at one command or never greet.

#include <QProcess>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::test {

inline constexpr const char* kFtpTestUser = "orvaktest";
inline constexpr const char* kFtpTestPassword = "Gizli-Parola-8317";

class FtpServer {
public:
    // Starts the server script in one of its modes (see ftp_servers.py) and waits for its port; fails the
    // test when it does not come up.
    explicit FtpServer(const std::vector<std::string>& arguments);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // A full server over root with the test account.
    static std::unique_ptr<FtpServer> Real(const std::string& root);
    // A server whose LIST answers the bytes of the file listing.
    static std::unique_ptr<FtpServer> Recorded(const std::string& listing);

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string HostAndPort() const; // "127.0.0.1:<port>", as the deployment's FtpHost

private:
    QProcess process_;
    int port_ = 0;
};

// A loopback port with nothing listening on it (bound, then released).
int FreeLoopbackPort();

} // namespace tavlo::test
