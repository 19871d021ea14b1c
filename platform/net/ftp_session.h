#pragma once

// The inside of the FTP client: what the user-interface thread and the worker thread share.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/ftp_types.h"

namespace platform::net {
class NetFTPClientControl;
}

namespace platform::net::detail {

struct CurlApi;

enum class LogLevel { None, Errors, All };

struct ConnectionSettings {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;
    bool passive = true;
    bool binary = true;
    int sslMode = 0;
    TimeLimits limits;
    LogLevel log = LogLevel::Errors;
};

enum class OperationKind { ChangeDir, GetDirListing, GetRemoteFile, Quit };

struct Operation {
    OperationKind kind = OperationKind::Quit;
    std::string path;             // folder, listing path or remote file name
    std::string localPath;        // GetRemoteFile only
    std::int64_t listedSize = -1; // GetRemoteFile: the size the listing gave; negative when none
    ConnectionSettings settings;
    bool freshConnection = false;
};

// The name of an operation as ErrorTrap reports it, and the command name of its completion.
const char* OperationName(OperationKind kind);
const char* CommandName(OperationKind kind);

struct Note {
    enum class Kind { ControlOpened, Reply, Sent, DataOpened, DataClosed, Done, Error };
    Kind kind = Kind::Done;
    std::string text;      // reply, command, error text; command name for Done
    std::string operation; // Error: the operation's name
    std::vector<DirListingEntry> listing;
    bool hasListing = false;
};

// Guarded by mutex, unless atomic.
struct SharedState {
    std::mutex mutex;
    std::condition_variable operationsWaiting;
    std::deque<Operation> operations;
    std::deque<Note> notes;
    bool killed = false;
    bool busy = false; // an operation runs
    bool wakePending = false;
    std::function<void()> wake; // the client's waker; cleared by Kill: the worker never reaches it afterwards
    std::set<int> sockets;
    void* multi = nullptr;         // the worker's CURLM, for its wake-up
    const CurlApi* curl = nullptr; // the library of multi
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> expected{0};
    std::atomic<int> shownPercent{-1};

    // From the worker: queues a note and wakes the user-interface thread.
    void Push(Note note);
    // From the worker: the last note of an operation, pushed together with the end of busy, so that the
    // completion's callback already finds the client idle. A failure drops what was queued behind it.
    void Finish(Note note, bool failed);
    // Wakes the user-interface thread without a note (progress). Takes the lock.
    void Wake();
    void WakeLocked();
};

// Runs operations one after the other on its own thread (ftp_worker.cpp).
void RunWorker(std::shared_ptr<SharedState> state);

// The user-interface side.
class FtpSession {
public:
    explicit FtpSession(NetFTPClientControl& owner);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    void SetWaker(std::function<void()> wake);
    void Enqueue(Operation operation);
    void TakeEvents();
    void Kill();
    bool Busy() const;

private:
    void Start();
    bool PopNote(Note& note);
    void ShowProgress();

    NetFTPClientControl& owner_;
    std::shared_ptr<SharedState> state_;
    std::thread worker_;
    std::function<void()> waker_;
    bool delivering_ = false;
};

} // namespace platform::net::detail
