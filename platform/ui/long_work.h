#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace platform::ui {

// Wakes the user-interface thread from any thread: deliver runs there, once for every burst of Wake calls
// (a wake that comes before the delivery has run is merged into it; one that comes while deliver runs gets
// a delivery of its own). Made and destroyed on the user-interface thread, and destroyed only once no
// thread can call Wake any more; destroying it drops a delivery still pending.
class UiWake {
public:
    explicit UiWake(std::function<void()> deliver);
    ~UiWake();
    UiWake(const UiWake&) = delete;
    UiWake& operator=(const UiWake&) = delete;

    void Wake();

private:
    std::function<void()> deliver_;
    std::unique_ptr<QObject> context_; // lives on the user-interface thread; deliveries are queued to it
    std::atomic<bool> pending_{false};
};

// How a long piece of work keeps its window up to date.
struct LongWorkShow {
    std::function<void()> progress; // on the calling thread: brings the window up to date
    std::chrono::milliseconds every{40};
};

// Runs work on a worker thread and returns when it has ended. Meanwhile the calling (user-interface) thread
// turns an event loop of its own: the windows paint and their timers run, but the user's keys and clicks wait
// until the work has ended, as when the work held the window. show.progress is called every show.every and
// once more after the work has ended, a failed one too. A failure thrown by work is rethrown here.
void RunLongWork(const std::function<void()>& work, const LongWorkShow& show = {});

// Lets the windows paint what has changed before the next long step; the user's input stays queued.
void PaintPending();

} // namespace platform::ui
