#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/ftp_types.h"

namespace platform::net {

class NetFTPClientData;
namespace detail {
class FtpSession;
}

// The control connection of an FTP client. Operations are queued and run one after the other on a worker
// thread of the client, so the window keeps painting during a transfer; the first one connects and logs
// in. Everything the worker sees (connections opened and closed, commands sent, replies, completions,
// errors, progress) waits until TakeEvent, which runs on the user-interface thread inside the window's
// event handling and calls the callbacks from there; so no callback ever runs on another thread, nor while
// the window handles another event.
//
// When something waits, the worker calls the waker set with SetWaker (at most once until the next
// TakeEvent), on its own thread: the waker brings the user-interface thread to TakeEvent of both objects,
// as the window does by posting itself an event. Without a waker nothing is delivered until TakeEvent.
//
// Plain FTP only; passive mode (PASV) unless PASSIVEMODE is 0; image type for files.
// An operation that fails reports ErrorTrap(error text, operation name) and drops the operations queued
// after it. Texts are UTF-8, in Turkish.
class NetFTPClientControl {
public:
    NetFTPClientControl();
    NetFTPClientControl(const NetFTPClientControl&) = delete;
    NetFTPClientControl& operator=(const NetFTPClientControl&) = delete;
    virtual ~NetFTPClientControl(); // kills the connection

    // Settings, read when a connection opens.
    int PASSIVEMODE = 1;
    int SUPPRESSERRORMSG = 1; // the client never shows a message box; kept for the callers that set it
    NetFTPClientData* DATACONNECTION = nullptr;
    std::string SERVERHOST; // "host" or "host:port"; a port given here wins over CONTROLPORT
    int CONTROLPORT = 21;
    std::string USER;
    std::string PASSWORD;             // sent with PASS only; masked in Send, never written anywhere
    int OPENNEWCONTROLCONNECTION = 0; // 1: the next operation opens a new control connection
    int BINARYTRANSFER = 1;
    TimeLimits LIMITS;
    // Told the percentage (0 to 100) of each download as it moves, on the user-interface thread inside
    // TakeEvent; empty shows nothing.
    std::function<void(int percent)> PROGRESSCONTROL;
    // The last listing: one entry per remote entry ("." and ".." left out), filled before the
    // "getdirlisting" completion; the caller takes entries off it.
    std::deque<DirListingEntry> DIRLISTINGQ;

    void Init(int mode); // mode is not used: one kind of control connection
    // Only 0 (no TLS) is offered: any other mode makes the next operation fail through ErrorTrap.
    void SetSSLMode(int mode, NetFTPClientData* data);
    // wake is called on the worker thread, with the client's lock held: it must only bring the
    // user-interface thread to TakeEvent later, never call into the client itself.
    void SetWaker(std::function<void()> wake);

    // Operations; each completes with Done(its command name) or fails with ErrorTrap.
    void ChangeDir(const std::string& folder);   // "changedir"; an absolute or a relative folder
    void GetDirListing(const std::string& path); // "getdirlisting"; empty: the current remote folder
    // "getremotefile": remoteName is a plain file name in the current remote folder (no "/", "\", ":",
    // not "." or ".."), sent byte for byte as given (pass a listing entry's RAWNAME). The file arrives under
    // a hidden temporary name beside localPath, made afresh (never written through a link found there), and
    // takes the final name only when it has arrived whole; a failed download leaves nothing under either
    // name. With listedSize not negative, a download the disk beside localPath cannot hold is refused before
    // it starts, and a transfer is stopped as soon as it brings more bytes than that.
    void GetRemoteFile(const std::string& remoteName, const std::string& localPath, std::int64_t listedSize = -1);
    void Quit(); // "quit": QUIT sent, the control connection closed

    // Delivers what waits; call it for every window event.
    void TakeEvent();
    // Closes the connections at once and drops queued operations and undelivered callbacks.
    void Kill();
    // True while an operation is queued or running.
    bool Busy() const;

    // Callbacks, on the user-interface thread inside TakeEvent. The base ones do nothing.
    virtual void Process(const Packet& packet); // control connection opened (7), reply text (3)
    virtual void Send(const Packet& packet);    // a command as sent
    virtual void ErrorTrap(const std::string& errorText, const std::string& functionName);
    virtual void Done(const std::string& command);

private:
    void Queue(int kind, const std::string& path, const std::string& localPath, std::int64_t listedSize = -1);
    std::unique_ptr<detail::FtpSession> session_;
    int sslMode_ = 0;
};

// The data connection of the same client: it reports its opening and its close.
class NetFTPClientData {
public:
    NetFTPClientData() = default;
    NetFTPClientData(const NetFTPClientData&) = delete;
    NetFTPClientData& operator=(const NetFTPClientData&) = delete;
    virtual ~NetFTPClientData() = default;

    NetFTPClientControl* CONTROLCONNECTION = nullptr;

    void Init(int mode); // 0 passive, 1 active; the control object's PASSIVEMODE decides
    // The control object's TakeEvent delivers this object's callbacks in order with its own; this call
    // delivers what waits as well, so either may come first.
    void TakeEvent();
    void Kill(); // the control object's Kill

    virtual void Process(const Packet& packet); // data connection opened (7)
    virtual void ConnectionClosed();
};

} // namespace platform::net
