// The running-copy channel on POSIX sockets. Every descriptor is non-blocking and every wait has a limit, so
// neither a later start nor the running copy's event loop can be held by the other end.

#include "platform/ui/running_copy_channel.h"

#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::ui {
namespace {

using platform::os::FileDescriptor;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kRequest = "restore\n";
constexpr std::string_view kAnswer = "restored\n";
constexpr std::size_t kLineLimit = 64; // far longer than either line: what runs on is no request
constexpr int kRequestWaitMs = 3000;   // as long as a later start waits for its answer
constexpr int kBacklog = 16;
constexpr int kAcceptsPerWake = 16; // a burst of connections still lets the event loop paint in between
constexpr int kRetryMs = 10;

bool Address(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

const sockaddr* Generic(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

int StreamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// The kernel's record of who connected or listened, which the other end cannot forge.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == ::geteuid();
}

bool IsSocketOfThisUser(const struct stat& file) {
    return S_ISSOCK(file.st_mode) && file.st_uid == ::geteuid();
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
    }
}

enum class Connection { Made, Refused, Gone, Busy, Failed };

Connection Classified(int error) {
    switch (error) {
    case 0:
        return Connection::Made;
    case ECONNREFUSED:
        return Connection::Refused;
    case ENOENT:
        return Connection::Gone;
    default:
        return Connection::Failed;
    }
}

Connection ConnectWithin(int fd, const sockaddr_un& address, Clock::time_point deadline) {
    for (;;) {
        if (::connect(fd, Generic(address), sizeof(address)) == 0) {
            return Connection::Made;
        }
        if (errno == EINPROGRESS || errno == EINTR) {
            int error = 0;
            socklen_t size = sizeof(error);
            if (!WaitFor(fd, POLLOUT, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
                return Connection::Busy;
            }
            return Classified(error);
        }
        if (errno != EAGAIN) {
            return Classified(errno);
        }
        // The copy's queue of connections is full: it is listening, but too busy to accept just now.
        if (MillisecondsLeft(deadline) == 0) {
            return Connection::Busy;
        }
        ::poll(nullptr, 0, kRetryMs);
    }
}

// Removes a stale socket file, unless another copy has put its own under the name since it was looked at.
bool RemoveStale(const std::string& path, const struct stat& seen) {
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0) {
        return errno == ENOENT;
    }
    if (now.st_dev != seen.st_dev || now.st_ino != seen.st_ino || !IsSocketOfThisUser(now)) {
        return false;
    }
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// A folder only this user can enter, beside the channel's name so that the socket made in it can be linked
// under that name; removed with the socket's first name when it goes.
class PrivateFolder {
public:
    explicit PrivateFolder(const std::string& beside) {
        const std::string::size_type slash = beside.rfind('/');
        path_ = (slash == std::string::npos ? std::string(".") : beside.substr(0, slash)) + "/.tavlo-XXXXXX";
        if (::mkdtemp(path_.data()) == nullptr) {
            path_.clear();
        }
    }
    ~PrivateFolder() {
        if (!path_.empty()) {
            ::unlink(Socket().c_str());
            ::rmdir(path_.c_str());
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    std::string Socket() const { return path_ + "/s"; }

private:
    std::string path_;
};

// One later start's request: a single short line, read as it comes without ever waiting for it.
class ChannelRequest : public QObject {
public:
    ChannelRequest(int fd, const std::function<void()>& restore, QObject* parent)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read), restore_(restore) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(kRequestWaitMs, this, [this] { Close(); });
    }

private:
    void Read() {
        char buffer[kLineLimit];
        const ssize_t got = ::recv(fd_.get(), buffer, kLineLimit - line_.size(), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        if (got <= 0) {
            Close();
            return;
        }
        line_.append(buffer, static_cast<std::size_t>(got));
        const std::string::size_type end = line_.find('\n');
        if (end == std::string::npos) {
            if (line_.size() >= kLineLimit) {
                Close();
            }
            return;
        }
        if (std::string_view(line_).substr(0, end + 1) == kRequest) {
            restore_();
            // A fresh connection's buffer always takes the short answer; a peer gone meanwhile is no matter.
            ::send(fd_.get(), kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        Close();
    }
    void Close() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    FileDescriptor fd_;
    QSocketNotifier notifier_;
    std::function<void()> restore_;
    std::string line_;
};

} // namespace

Knock KnockAtChannel(const std::string& path, int connectWaitMs, int answerWaitMs) {
    // Only a socket file of this user is a channel: not a link, which could lead anywhere, nor a file or a
    // socket another user put under the name in the shared folder to keep this program from starting.
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0) {
        return errno == ENOENT ? Knock::NoCopy : Knock::Occupied;
    }
    sockaddr_un address{};
    if (!IsSocketOfThisUser(file) || !Address(path, address)) {
        return Knock::Occupied;
    }
    FileDescriptor socket(StreamSocket());
    if (socket.get() < 0) {
        return Knock::Occupied;
    }
    switch (ConnectWithin(socket.get(), address, Clock::now() + std::chrono::milliseconds(connectWaitMs))) {
    case Connection::Made:
        break;
    case Connection::Refused:
        return RemoveStale(path, file) ? Knock::NoCopy : Knock::Occupied;
    case Connection::Gone:
        return Knock::NoCopy;
    case Connection::Busy:
    case Connection::Failed:
        return Knock::Occupied;
    }
    // The file may have been swapped since it was looked at: the listening process itself must be ours.
    if (!PeerIsThisUser(socket.get())) {
        return Knock::Occupied;
    }
    if (::send(socket.get(), kRequest.data(), kRequest.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(kRequest.size())) {
        WaitFor(socket.get(), POLLIN, Clock::now() + std::chrono::milliseconds(answerWaitMs));
    }
    return Knock::CopyRuns;
}

std::unique_ptr<ChannelListener> ChannelListener::Listen(const std::string& path, std::function<void()> restore,
                                                         bool& nameTaken) {
    nameTaken = false;
    sockaddr_un published{};
    sockaddr_un address{};
    PrivateFolder folder(path);
    if (!Address(path, published) || !folder.Made() || !Address(folder.Socket(), address)) {
        return nullptr;
    }
    // Bound inside the private folder and narrowed to this user there, the socket has its wider first rights
    // only where nobody else can reach it; it gets its public name already listening and private.
    FileDescriptor fd(StreamSocket());
    struct stat file {};
    if (fd.get() < 0 || ::bind(fd.get(), Generic(address), sizeof(address)) != 0 ||
        ::chmod(folder.Socket().c_str(), S_IRUSR | S_IWUSR) != 0 || ::lstat(folder.Socket().c_str(), &file) != 0 ||
        ::listen(fd.get(), kBacklog) != 0) {
        return nullptr;
    }
    // A link never replaces: a copy that took the name in the meantime keeps it.
    if (::link(folder.Socket().c_str(), path.c_str()) != 0) {
        nameTaken = errno == EEXIST;
        return nullptr;
    }
    return std::unique_ptr<ChannelListener>(
        new ChannelListener(fd.release(), path, file.st_dev, file.st_ino, std::move(restore)));
}

ChannelListener::ChannelListener(int fd, std::string path, dev_t device, ino_t inode, std::function<void()> restore)
    : fd_(fd), notifier_(fd, QSocketNotifier::Read), path_(std::move(path)), device_(device), inode_(inode),
      restore_(std::move(restore)) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
}

ChannelListener::~ChannelListener() {
    notifier_.setEnabled(false);
    struct stat file {};
    if (::lstat(path_.c_str(), &file) == 0 && file.st_dev == device_ && file.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
}

void ChannelListener::Accept() {
    for (int i = 0; i < kAcceptsPerWake; ++i) {
        FileDescriptor peer(::accept4(fd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (peer.get() < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        // Another user's process is closed unheard, even if the socket's rights were widened.
        if (PeerIsThisUser(peer.get())) {
            new ChannelRequest(peer.release(), restore_, this);
        }
    }
}

} // namespace platform::ui
