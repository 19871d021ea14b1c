#pragma once

#include <string>

namespace platform::signature {

// The reason of the earliest error in OpenSSL's queue for this thread, with its detail when there is one, in
// OpenSSL's words; empties the queue.
// "unknown reason" when the queue is empty, so that a message never ends in a bare colon.
std::string LastOpenSslError();

} // namespace platform::signature
