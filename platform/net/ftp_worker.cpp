/*
 * Runs the worker thread's loop: it takes queued operations one at a time under the shared lock
 * and runs each on a CurlFtp kept from one operation to the next, until Kill sets killed.
 */
#include "platform/net/curl_ftp.h"
#include "platform/net/ftp_session.h"

namespace platform::net::detail {

namespace {

bool NextOperation(SharedState& state, Operation& operation) {
    std::unique_lock lock(state.mutex);
    // busy drops before the wait, so an empty queue with nothing running reads as idle; it rises
    // again only once an operation has been taken.
    state.busy = false;
    state.operationsWaiting.wait(lock, [&state] { return state.killed || !state.operations.empty(); });
    if (state.killed) {
        return false;
    }
    operation = std::move(state.operations.front());
    state.operations.pop_front();
    state.busy = true;
    return true;
}

} // namespace

void RunWorker(std::shared_ptr<SharedState> state) {
    std::unique_ptr<CurlFtp> ftp;
    std::string folder = "/";
    Operation operation;
    while (NextOperation(*state, operation)) {
        if (operation.freshConnection || !ftp) {
            ftp.reset();
            ftp = std::make_unique<CurlFtp>(*state, folder);
        }
        ftp->Execute(operation);
        if (operation.kind == OperationKind::Quit) {
            ftp.reset();
        }
    }
}

} // namespace platform::net::detail
