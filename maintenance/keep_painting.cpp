/*
 * Runs work on a worker thread while the caller spins a local event loop that holds back user
 * input. The worker posts a quit to that loop when it ends, and any exception it threw is carried
 * back and rethrown on the calling thread.
 */
#include "maintenance/keep_painting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <string>
#include <thread>

namespace maintenance {

void RunWhilePainting(const std::function<void()>& work) {
    QEventLoop loop;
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
    // Joined only after the loop has ended, so failure is fully written before it is read.
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

platform::os::StartResult RunAndWait(std::string_view commandLine) {
    const std::string line(commandLine);
    platform::os::StartResult result;
    // result is written on the worker and read only after that thread has been joined.
    RunWhilePainting([&] { result = platform::os::StartProgram(line, true); });
    return result;
}

} // namespace maintenance
