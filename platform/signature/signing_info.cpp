/*
 * Reads the signer certificate of a PE image without verifying anything, and renders its subject,
 * issuer, serial number and validity period as text. The image goes through ParsePe, SignatureBlob
 * and ReadAuthenticode in that order, and the first error of any of them becomes a refused
 * Verdict. The helpers below then render each certificate field, through a memory BIO or strftime,
 * and any field that cannot be rendered refuses the whole read.
 */
#include "platform/signature/authenticode.h"
#include "platform/signature/openssl_errors.h"
#include "platform/signature/verify_image.h"

#include <openssl/err.h>

#include <ctime>
#include <optional>

namespace platform::signature {

namespace {

// RFC 2253 order and escaping, but UTF-8 kept as it is, so that Turkish names read correctly.
std::optional<std::string> NameText(const X509_NAME* name) {
    BioPtr out(BIO_new(BIO_s_mem()));
    // Removing ASN1_STRFLGS_ESC_MSB from the RFC 2253 flags stops bytes of 0x80 and above from
    // being written as escapes.
    const unsigned long flags = XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB;
    // Only a negative result is an error, so a name with no entries gives an empty text.
    if (!out || X509_NAME_print_ex(out.get(), name, 0, flags) < 0)
        return std::nullopt;
    char* data = nullptr;
    // The memory is the BIO's own and is not NUL-terminated, so it is copied with its length
    // before the BIO is freed.
    const long length = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::optional<std::string> SerialText(const ASN1_INTEGER* serial) {
    BioPtr out(BIO_new(BIO_s_mem()));
    // A result of zero or less means nothing was written, which counts as a failure.
    if (!out || i2a_ASN1_INTEGER(out.get(), serial) <= 0)
        return std::nullopt;
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::optional<std::string> TimeText(const ASN1_TIME* time) {
    std::tm parts{};
    if (ASN1_TIME_to_tm(time, &parts) != 1)
        return std::nullopt;
    char text[32];
    // The fixed format needs 23 characters plus the NUL; strftime returns 0 when the text does not
    // fit the buffer.
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts) == 0)
        return std::nullopt;
    return std::string(text);
}

} // namespace

Verdict ReadSigningInfo(const ImageSource& file) {
    // Clearing the queue makes LastOpenSslError in the refusal below report only what failed
    // during this call.
    ERR_clear_error();
    auto parsed = ParsePe(file);
    if (auto* error = std::get_if<PeError>(&parsed))
        return Verdict{false, error->text};
    auto blob = SignatureBlob(file, std::get<PeLayout>(parsed));
    if (auto* error = std::get_if<PeError>(&blob))
        return Verdict{false, error->text};
    auto read = ReadAuthenticode(std::get<std::vector<std::uint8_t>>(blob));
    if (auto* error = std::get_if<std::string>(&read))
        return Verdict{false, *error};
    // The certificate belongs to the Authenticode held in `read`, which lives until this function
    // returns.
    X509* certificate = std::get<Authenticode>(read).signerCertificate;
    const auto subject = NameText(X509_get_subject_name(certificate));
    const auto issuer = NameText(X509_get_issuer_name(certificate));
    const auto serial = SerialText(X509_get0_serialNumber(certificate));
    const auto from = TimeText(X509_get0_notBefore(certificate));
    const auto until = TimeText(X509_get0_notAfter(certificate));
    if (!subject || !issuer || !serial || !from || !until)
        return Verdict{false, "The signing certificate's details cannot be read: " + LastOpenSslError()};
    // Lines are separated by CR LF, and the last line has none.
    return Verdict{true, "Subject: " + *subject + "\r\nIssuer: " + *issuer + "\r\nSerial number: " + *serial +
                             "\r\nValid from: " + *from + "\r\nValid until: " + *until};
}

Verdict ReadSigningInfo(Bytes file) {
    return ReadSigningInfo(MemoryImage(file));
}

} // namespace platform::signature
