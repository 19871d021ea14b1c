/*
 * Forwards the public client to the FtpSession it owns. Each operation method copies the client's
 * current settings into an Operation and queues it, so later changes to the settings affect only
 * operations queued afterwards. TakeEvent, Kill and Busy pass straight to the session. The
 * callbacks are empty defaults to override, and the data object only forwards to its control
 * object.
 */
#include "platform/net/net_ftp_client.h"

#include "platform/net/ftp_account.h"
#include "platform/net/ftp_session.h"
#include "platform/os/command_line.h"

namespace platform::net {

namespace {

// The network switches of the command line: "/netnolog" silences the client; "/netall" and "/nettalklog"
// write the whole conversation (password masked) to the debug output; otherwise its errors go there.
detail::LogLevel LogLevelFromCommandLine() {
    if (platform::os::HasSwitch("/netnolog")) {
        return detail::LogLevel::None;
    }
    if (platform::os::HasSwitch("/netall") || platform::os::HasSwitch("/nettalklog")) {
        return detail::LogLevel::All;
    }
    return detail::LogLevel::Errors;
}

} // namespace

NetFTPClientControl::NetFTPClientControl() : session_(std::make_unique<detail::FtpSession>(*this)) {}

NetFTPClientControl::~NetFTPClientControl() {
    // Kill runs while the object is still whole and before session_ is destroyed, so the worker
    // stops and pending callbacks are dropped first.
    session_->Kill();
}

void NetFTPClientControl::Init(int /*mode*/) {}

void NetFTPClientControl::SetSSLMode(int mode, NetFTPClientData* /*data*/) {
    sslMode_ = mode;
}

void NetFTPClientControl::SetWaker(std::function<void()> wake) {
    session_->SetWaker(std::move(wake));
}

void NetFTPClientControl::Queue(int kind, const std::string& path, const std::string& localPath,
                                std::int64_t listedSize) {
    detail::Operation operation;
    operation.listedSize = listedSize;
    // The public methods pass the enum's own values, so the round trip through int keeps the kind.
    operation.kind = static_cast<detail::OperationKind>(kind);
    operation.path = path;
    operation.localPath = localPath;
    // Following the member's rule, SERVERHOST "host:2121" with CONTROLPORT 21 connects to port
    // 2121.
    const HostAndPort address = SplitHostPort(SERVERHOST, CONTROLPORT);
    operation.settings.host = address.host;
    operation.settings.port = address.port;
    operation.settings.user = USER;
    operation.settings.password = PASSWORD;
    operation.settings.passive = PASSIVEMODE != 0;
    operation.settings.binary = BINARYTRANSFER != 0;
    operation.settings.sslMode = sslMode_;
    operation.settings.limits = LIMITS;
    // The command line is read again for every queued operation.
    operation.settings.log = LogLevelFromCommandLine();
    // The flag is one-shot: this operation takes it and it is cleared at once, so only the next
    // operation makes the worker replace its CurlFtp.
    operation.freshConnection = OPENNEWCONTROLCONNECTION != 0;
    OPENNEWCONTROLCONNECTION = 0;
    session_->Enqueue(std::move(operation));
}

void NetFTPClientControl::ChangeDir(const std::string& folder) {
    Queue(static_cast<int>(detail::OperationKind::ChangeDir), folder, {});
}

void NetFTPClientControl::GetDirListing(const std::string& path) {
    Queue(static_cast<int>(detail::OperationKind::GetDirListing), path, {});
}

void NetFTPClientControl::GetRemoteFile(const std::string& remoteName, const std::string& localPath,
                                        std::int64_t listedSize) {
    Queue(static_cast<int>(detail::OperationKind::GetRemoteFile), remoteName, localPath, listedSize);
}

void NetFTPClientControl::Quit() {
    Queue(static_cast<int>(detail::OperationKind::Quit), {}, {});
}

void NetFTPClientControl::TakeEvent() {
    session_->TakeEvents();
}

void NetFTPClientControl::Kill() {
    session_->Kill();
}

bool NetFTPClientControl::Busy() const {
    return session_->Busy();
}

void NetFTPClientControl::Process(const Packet& /*packet*/) {}
void NetFTPClientControl::Send(const Packet& /*packet*/) {}
void NetFTPClientControl::ErrorTrap(const std::string& /*errorText*/, const std::string& /*functionName*/) {}
void NetFTPClientControl::Done(const std::string& /*command*/) {}

void NetFTPClientData::Init(int /*mode*/) {}

void NetFTPClientData::TakeEvent() {
    // A data object with no control object attached does nothing.
    if (CONTROLCONNECTION) {
        CONTROLCONNECTION->TakeEvent();
    }
}

void NetFTPClientData::Kill() {
    if (CONTROLCONNECTION) {
        CONTROLCONNECTION->Kill();
    }
}

void NetFTPClientData::Process(const Packet& /*packet*/) {}
void NetFTPClientData::ConnectionClosed() {}

} // namespace platform::net
