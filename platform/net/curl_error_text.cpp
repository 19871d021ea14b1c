/*
 * Turns a libcurl result code into the user-facing error text of an update transfer. The phase
 * decides which configured limit a timeout names, and whether a dropped connection is reported as
 * cut during a transfer. Refusals from the server get the server's last reply appended when one is
 * known. Any other code falls back to its number and the library's own description.
 */
#include "platform/net/curl_ftp.h"
#include "platform/net/curl_library.h"

namespace platform::net::detail {

namespace {

std::string Seconds(std::int64_t milliseconds) {
    // Whole seconds print without a fraction; otherwise one digit follows a comma, truncated. 2500
    // ms gives "2,5" and 1250 ms gives "1,2".
    if (milliseconds % 1000 == 0) {
        return std::to_string(milliseconds / 1000);
    }
    return std::to_string(milliseconds / 1000) + "," + std::to_string((milliseconds % 1000) / 100);
}

std::string Address(const ConnectionSettings& settings) {
    return settings.host + ":" + std::to_string(settings.port);
}

std::string WithReply(std::string text, const std::string& lastReply) {
    if (!lastReply.empty()) {
        text += " (sunucu: " + lastReply + ")";
    }
    return text;
}

} // namespace

std::string CurlErrorText(const CurlApi& curl, CURLcode code, CurlFtp::Phase phase, const ConnectionSettings& settings,
                          const std::string& subject, const std::string& lastReply) {
    const TimeLimits& limits = settings.limits;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Güncelleme sunucusunun adı çözülemedi: " + settings.host;
    case CURLE_COULDNT_CONNECT:
        return "Güncelleme sunucusuna bağlanılamadı: " + Address(settings);
    case CURLE_OPERATION_TIMEDOUT:
        switch (phase) {
        case CurlFtp::Phase::Connecting:
            // The connect limit counts milliseconds, so it goes through Seconds; the reply limit
            // below is printed as a whole count.
            return "Güncelleme sunucusuna " + Seconds(limits.connect.count()) +
                   " saniye içinde bağlanılamadı: " + Address(settings);
        case CurlFtp::Phase::Talking:
            return "Sunucu " + std::to_string(limits.reply.count()) + " saniye içinde yanıt vermedi";
        case CurlFtp::Phase::Transferring:
            // In the transferring phase a timeout comes from the low-speed limits, so it falls
            // through to the slow-transfer text after the switch.
            break;
        }
        return "Aktarım " + std::to_string(limits.slowFor.count()) + " saniye boyunca saniyede " +
               std::to_string(limits.slowBytesPerSecond) + " bayttan yavaş kaldı ve durduruldu: " + subject;
    case CURLE_LOGIN_DENIED:
        return WithReply("Sunucu kullanıcı adını ya da şifreyi kabul etmedi", lastReply);
    case CURLE_REMOTE_ACCESS_DENIED:
        return WithReply("Sunucuda klasöre geçilemedi: " + subject, lastReply);
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return WithReply("Sunucu dosyayı vermedi: " + subject, lastReply);
    case CURLE_WRITE_ERROR:
        return "İndirilen dosya yazılamadı: " + subject;
    case CURLE_PARTIAL_FILE:
        return "Dosya eksik geldi, bağlantı aktarım sırasında kesildi: " + subject;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
        // These codes read as a transfer cut off once the phase says data was flowing, and
        // otherwise as a failed conversation on the control connection, with the server's last
        // reply.
        if (phase == CurlFtp::Phase::Transferring) {
            return "Sunucu bağlantısı aktarım sırasında kesildi: " + subject;
        }
        return WithReply("Sunucu bağlantısı kesildi ya da sunucu beklenmeyen bir yanıt verdi", lastReply);
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        // These codes concern setting up the data connection, so the text names the host and port.
        return "Veri bağlantısı kurulamadı: " + Address(settings);
    default:
        break;
    }
    // Keeps the number, so codes without their own text can still be told apart.
    return WithReply("FTP hatası " + std::to_string(static_cast<int>(code)) + ": " + curl.easy_strerror(code),
                     lastReply);
}

} // namespace platform::net::detail
