#include "platform/ui/long_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <exception>
#include <thread>

namespace platform::ui {

UiWake::UiWake(std::function<void()> deliver) : deliver_(std::move(deliver)), context_(std::make_unique<QObject>()) {}

UiWake::~UiWake() = default;

void UiWake::Wake() {
    if (pending_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            // Cleared first: what the caller has to tell from here on was not seen by this delivery.
            pending_ = false;
            deliver_();
        },
        Qt::QueuedConnection);
}

void RunLongWork(const std::function<void()>& work, const LongWorkShow& show) {
    QEventLoop loop;
    QTimer ticks;
    if (show.progress) {
        QObject::connect(&ticks, &QTimer::timeout, &loop, [&show] { show.progress(); });
        ticks.start(show.every);
    }
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: it runs inside the loop below, even when the work ends before the loop has started.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    ticks.stop();
    worker.join();
    if (show.progress)
        show.progress();
    if (failure)
        std::rethrow_exception(failure);
}

void PaintPending() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform::ui
