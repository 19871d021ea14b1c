#pragma once

// The channel through which a later start of a program finds the copy that runs for the same user in the
// same log-on session: a Unix-domain stream socket in the user's private runtime folder, or, where there is
// none, in the temporary folder. The later start writes "restore\n"; the running copy restores its windows
// and answers "restored\n". The temporary folder may be shared by every user, so both ends check who is at
// the other end before they believe it.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/os/file_descriptor.h"

namespace platform::ui {

// What a later start found at the channel's name.
enum class Knock {
    NoCopy,   // nothing, or a socket of ours left by a copy that ended without closing it (removed on the way)
    CopyRuns, // a copy of this user took the request, whether or not it answered within the wait
    Occupied, // something else holds the name: no socket, a link, another user's socket or peer, a copy that
              // accepted nobody within the wait; it is left as it is
};

// Knocks at the socket file path: at most connectWaitMs to connect and answerWaitMs for the answer.
Knock KnockAtChannel(const std::string& path, int connectWaitMs, int answerWaitMs);

// The running copy's end of the channel. It serves later starts of this user on the event loop of its
// thread, and removes its socket file when it goes, unless another copy has put its own there meanwhile.
class ChannelListener : public QObject {
public:
    // Listens at path with a socket that no other user can reach at any moment; restore runs for every
    // request. Null when it cannot listen; nameTaken then says whether a socket file already stood there.
    static std::unique_ptr<ChannelListener> Listen(const std::string& path, std::function<void()> restore,
                                                   bool& nameTaken);
    ~ChannelListener() override;

    const std::string& Path() const { return path_; }

private:
    ChannelListener(int fd, std::string path, dev_t device, ino_t inode, std::function<void()> restore);
    void Accept();

    platform::os::FileDescriptor fd_; // outlives the notifier, which must not watch a closed descriptor
    QSocketNotifier notifier_;
    std::string path_;
    dev_t device_;
    ino_t inode_;
    std::function<void()> restore_;
};

} // namespace platform::ui
