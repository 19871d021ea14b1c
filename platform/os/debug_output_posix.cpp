/*
 * Writes a diagnostic line plus a line feed to standard error, retrying interrupted and partial
 * writes until every byte is out.
 */
#include "platform/os/debug_output.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace platform::os {

void DebugOutput(std::string_view line) {
    std::string text(line);
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes written would otherwise loop forever, so it ends like an error.
        if (n <= 0) {
            return; // Diagnostics must never stop the program.
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace platform::os
