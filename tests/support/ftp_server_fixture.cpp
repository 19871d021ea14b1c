/*
 * Runs the Python FTP server script as a child process and learns its port from the first line it
 * prints. The constructor starts the script with a mode and its arguments. Real and Recorded only
 * choose the mode and add the test account. The destructor kills the process, and FreeLoopbackPort
 * asks the kernel for an unused loopback port.
 */
#include "support/ftp_server_fixture.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QStringList>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavlo::test {

FtpServer::FtpServer(const std::vector<std::string>& arguments) {
    QStringList list{QString::fromUtf8(TAVLO_FTP_SERVERS)};
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QString::fromUtf8(TAVLO_PYTHON3), list);
    // Reads standard output until a newline arrives or 15 seconds pass, while stderr goes straight
    // to the test's own stderr.
    QDeadlineTimer deadline(15000);
    QByteArray output;
    while (!deadline.hasExpired() && !output.contains('\n')) {
        if (!process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        output += process_.readAllStandardOutput();
    }
    if (output.startsWith("PORT ")) {
        // A first line "PORT 2121\n" gives mid(5) "2121\n", trimmed to 2121. Any other output
        // leaves port_ at 0, so Started() is false and the expectation below fails.
        port_ = output.mid(5).trimmed().toInt();
    }
    EXPECT_GT(port_, 0) << "the FTP server did not start: " << output.toStdString();
}

FtpServer::~FtpServer() {
    process_.kill();
    process_.waitForFinished(5000);
}

std::unique_ptr<FtpServer> FtpServer::Real(const std::string& root) {
    return std::make_unique<FtpServer>(std::vector<std::string>{"real", root, kFtpTestUser, kFtpTestPassword});
}

std::unique_ptr<FtpServer> FtpServer::Recorded(const std::string& listing) {
    return std::make_unique<FtpServer>(std::vector<std::string>{"recorded", listing, kFtpTestUser, kFtpTestPassword});
}

std::string FtpServer::HostAndPort() const {
    return "127.0.0.1:" + std::to_string(port_);
}

int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, and getsockname reads the chosen number back before close
    // releases it.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace tavlo::test
