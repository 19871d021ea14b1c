#include "platform/signature/openssl_errors.h"

#include <openssl/err.h>

namespace platform::signature {

std::string LastOpenSslError() {
    const char* data = nullptr;
    int flags = 0;
    const unsigned long code = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags);
    std::string text;
    if (code == 0) {
        text = "unknown reason";
    } else if (const char* reason = ERR_reason_error_string(code)) {
        text = reason;
    } else {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text = buffer;
    }
    // The detail often says more than the reason ("certificate verify error" says little alone).
    if (code != 0 && (flags & ERR_TXT_STRING) && data && *data)
        text += std::string(" (") + data + ")";
    ERR_clear_error();
    return text;
}

} // namespace platform::signature
