/*
 * Links the UI thread and a worker thread through a SharedState guarded by its mutex. The UI side
 * enqueues operations and the worker pushes notes. Each push calls the waker only if no wake is
 * already pending, and the UI side clears wakePending when it drains. TakeEvents drains the notes
 * on the UI thread and turns each into a call on the owner or its data connection. Kill marks the
 * state killed, drops queued work, interrupts the worker and joins it; the first Enqueue creates
 * the state and starts RunWorker on it.
 */
#include "platform/net/ftp_session.h"

#include "platform/net/curl_library.h"
#include "platform/net/net_ftp_client.h"

#include <algorithm>
#include <sys/socket.h>

namespace platform::net::detail {

// Quit, and any value the switch does not name, falls through to "Quit" after the switch.
const char* OperationName(OperationKind kind) {
    switch (kind) {
    case OperationKind::ChangeDir:
        return "ChangeDir";
    case OperationKind::GetDirListing:
        return "GetDirListing";
    case OperationKind::GetRemoteFile:
        return "GetRemoteFile";
    case OperationKind::Quit:
        break;
    }
    return "Quit";
}

const char* CommandName(OperationKind kind) {
    switch (kind) {
    case OperationKind::ChangeDir:
        return kCommandChangeDir;
    case OperationKind::GetDirListing:
        return kCommandGetDirListing;
    case OperationKind::GetRemoteFile:
        return kCommandGetRemoteFile;
    case OperationKind::Quit:
        break;
    }
    return kCommandQuit;
}

// After a kill, notes are dropped without a wake.
void SharedState::Push(Note note) {
    std::lock_guard lock(mutex);
    if (killed) {
        return;
    }
    notes.push_back(std::move(note));
    WakeLocked();
}

// busy is cleared before the kill check, so it ends even after a kill. A failure discards the
// queued operations, so nothing queued behind a failed one runs.
void SharedState::Finish(Note note, bool failed) {
    std::lock_guard lock(mutex);
    busy = false;
    if (failed) {
        operations.clear();
    }
    if (killed) {
        return;
    }
    notes.push_back(std::move(note));
    WakeLocked();
}

void SharedState::Wake() {
    std::lock_guard lock(mutex);
    WakeLocked();
}

// wakePending folds many pushes into one wake call until the UI side resets it. wake runs with the
// mutex held, so it must not call anything here that locks the mutex.
void SharedState::WakeLocked() {
    if (!killed && !wakePending && wake) {
        wakePending = true;
        wake();
    }
}

FtpSession::FtpSession(NetFTPClientControl& owner) : owner_(owner) {}

FtpSession::~FtpSession() {
    Kill();
}

// May be called before Start; waker_ keeps the function so Start can hand it to a new state.
void FtpSession::SetWaker(std::function<void()> wake) {
    waker_ = std::move(wake);
    if (state_) {
        std::lock_guard lock(state_->mutex);
        state_->wake = waker_;
    }
}

void FtpSession::Start() {
    state_ = std::make_shared<SharedState>();
    state_->wake = waker_;
    // The worker holds its own shared_ptr, so the state outlives state_.reset() in Kill for as
    // long as the thread needs it.
    worker_ = std::thread(RunWorker, state_);
}

void FtpSession::Enqueue(Operation operation) {
    if (!state_) {
        Start();
    }
    std::lock_guard lock(state_->mutex);
    state_->operations.push_back(std::move(operation));
    state_->operationsWaiting.notify_one();
}

bool FtpSession::PopNote(Note& note) {
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    // Whatever is pushed from here on needs a wake-up of its own.
    state_->wakePending = false;
    if (state_->notes.empty()) {
        return false;
    }
    note = std::move(state_->notes.front());
    state_->notes.pop_front();
    return true;
}

void FtpSession::ShowProgress() {
    if (!state_ || !owner_.PROGRESSCONTROL) {
        return;
    }
    const std::int64_t expected = state_->expected.load();
    const std::int64_t received = state_->received.load();
    // With expected 2000 and received 500 this gives 25; a received count above expected is capped
    // at 100; an unknown size (zero or negative) shows 0. exchange makes the callback fire only
    // when the percentage changes.
    const int percent = expected > 0 ? static_cast<int>(std::min<std::int64_t>(100, received * 100 / expected)) : 0;
    if (percent != state_->shownPercent.exchange(percent)) {
        owner_.PROGRESSCONTROL(percent);
    }
}

void FtpSession::TakeEvents() {
    // A callback that opens a modal window runs a nested event loop, which may ask for delivery again.
    if (delivering_) {
        return;
    }
    delivering_ = true;
    if (state_) {
        // Cleared before the progress is read: a move from here on wakes the window again.
        std::lock_guard lock(state_->mutex);
        state_->wakePending = false;
    }
    ShowProgress();
    Note note;
    while (PopNote(note)) {
        // Read anew for each note, so a change made by an earlier callback in this loop is seen.
        NetFTPClientData* data = owner_.DATACONNECTION;
        switch (note.kind) {
        case Note::Kind::ControlOpened:
            owner_.Process(Packet{kPacketConnectionOpened, {}, 0});
            break;
        case Note::Kind::Reply:
            owner_.Process(Packet{kPacketDataReceived, note.text, note.text.size()});
            break;
        case Note::Kind::Sent:
            owner_.Send(Packet{kPacketDataReceived, note.text, note.text.size()});
            break;
        case Note::Kind::DataOpened:
            ShowProgress();
            if (data) {
                data->Process(Packet{kPacketConnectionOpened, {}, 0});
            }
            break;
        case Note::Kind::DataClosed:
            ShowProgress();
            if (data) {
                data->ConnectionClosed();
            }
            break;
        case Note::Kind::Done:
            // The listing is moved into DIRLISTINGQ before Done, so Done already sees it.
            if (note.hasListing) {
                owner_.DIRLISTINGQ.assign(std::make_move_iterator(note.listing.begin()),
                                          std::make_move_iterator(note.listing.end()));
            }
            owner_.Done(note.text);
            break;
        case Note::Kind::Error:
            owner_.ErrorTrap(note.text, note.operation);
            break;
        }
    }
    delivering_ = false;
}

// Once Kill returns, state_ is null, so a later Enqueue starts a fresh state and worker. The
// destructor relies on this to stop the thread.
void FtpSession::Kill() {
    if (!state_) {
        return;
    }
    {
        std::lock_guard lock(state_->mutex);
        state_->killed = true;
        state_->wake = nullptr;
        state_->operations.clear();
        state_->notes.clear();
        // A blocked read or write returns at once; the worker then closes the sockets itself.
        for (int fd : state_->sockets) {
            ::shutdown(fd, SHUT_RDWR);
        }
        // curl_multi_wakeup interrupts a curl_multi_poll that is waiting on the worker, so the
        // worker notices killed at once.
        if (state_->multi) {
            state_->curl->multi_wakeup(state_->multi);
        }
        state_->operationsWaiting.notify_all();
    }
    worker_.join();
    state_.reset();
}

// Operations still queued count as busy, as well as the one running.
bool FtpSession::Busy() const {
    if (!state_) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    return state_->busy || !state_->operations.empty();
}

} // namespace platform::net::detail
