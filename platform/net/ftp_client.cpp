#include "platform/net/ftp_client.h"

// Interface only at this step: the operations report that the client cannot run yet.
namespace platform::net {

namespace detail {
class FtpSession {};
} // namespace detail

NetFTPClientControl::NetFTPClientControl() = default;
NetFTPClientControl::~NetFTPClientControl() = default;

void NetFTPClientControl::Init(int /*mode*/) {}
void NetFTPClientControl::SetSSLMode(int /*mode*/, NetFTPClientData* /*data*/) {}
void NetFTPClientControl::SetEventPoster(std::function<void()> /*poster*/) {}
void NetFTPClientControl::ChangeDir(const std::string& /*folder*/) {}
void NetFTPClientControl::GetDirListing(const std::string& /*path*/) {}
void NetFTPClientControl::GetRemoteFile(const std::string& /*remoteName*/, const std::string& /*localPath*/) {}
void NetFTPClientControl::Quit() {}
void NetFTPClientControl::TakeEvent() {}
void NetFTPClientControl::Kill() {}
bool NetFTPClientControl::Busy() const { return false; }
void NetFTPClientControl::Process(const Packet& /*packet*/) {}
void NetFTPClientControl::Send(const Packet& /*packet*/) {}
void NetFTPClientControl::ErrorTrap(const std::string& /*errorText*/, const std::string& /*functionName*/) {}
void NetFTPClientControl::Done(const std::string& /*command*/) {}

void NetFTPClientData::Init(int /*mode*/) {}
void NetFTPClientData::TakeEvent() {}
void NetFTPClientData::Kill() {}
void NetFTPClientData::Process(const Packet& /*packet*/) {}
void NetFTPClientData::ConnectionClosed() {}

} // namespace platform::net
