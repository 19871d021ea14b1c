#include "console/launch/check_signature.h"

#include "core/data/get_parameter.h"
#include "core/data/parameter_names.h"
#include "platform/messages/presenter.h"
#include "platform/signature/signature.h"
#include "platform/text/chars.h"
#include "platform/ui/events.h"

#include <array>

namespace {

constexpr int kBufferBytes = 1024;
constexpr const char* kTitle = "Sertifika Uyarısı";
// A verifier that accepts unsigned files says so in these words; such a file needs no signer's details.
constexpr std::string_view kNotSigned = "The file is not signed\r\n";

void WarnNotVerified(const std::string& executable, const char* libraryText) {
    platform::messages::Show(executable +
                                 " uygulamasının dijital sertifikası bulunamadı.|Lütfen sistem güvenliğinizi "
                                 "kontrol edip uygulamayı tekrar yükleyiniz.||" +
                                 libraryText,
                             kTitle, platform::messages::MessageIcon::Exclamation);
}

} // namespace

bool ConfirmUnreadableSigningDetails(const std::string& executable, const char* libraryText) {
    const platform::messages::Answer answer = platform::messages::Show(
        executable +
            " uygulamasının dijital sertifikası var ancak detayları kontrol edilemedi.|Devam etmek ister "
            "misiniz?||" +
            libraryText,
        kTitle, platform::messages::MessageIcon::Question, platform::messages::MessageButtons::YesNo);
    return answer == platform::messages::Answer::Yes;
}

int CheckSignature(const std::string& executable, platform::os::OpenProgram& program) {
    using platform::ui::kLevelGoOn;
    using platform::ui::kLevelRefuse;
    if (!platform::text::Clip(GetParameter(parameter_names::DijitalSertifika)).empty()) {
        return kLevelGoOn;
    }
    // The whole path, however long: a cut one would name another file than the one that starts.
    if (!program.isOpen()) {
        WarnNotVerified(executable, ("The file cannot be opened: " + program.error() + "\r\n").c_str());
        return kLevelRefuse;
    }
    // A signature says nothing of a file that someone else may rewrite after it was checked.
    if (const std::string openToOthers = program.openToOtherWriters(); !openToOthers.empty()) {
        WarnNotVerified(executable, (openToOthers + "\r\n").c_str());
        return kLevelRefuse;
    }
    // The owner may still write it: the bytes checked, and then started, are a copy no one can change.
    program = program.SealedCopy();
    if (!program.isOpen()) {
        WarnNotVerified(executable, ("The file cannot be copied for the check: " + program.error() + "\r\n").c_str());
        return kLevelRefuse;
    }
    std::array<char, kBufferBytes> buffer{};
    if (platform::signature::VerifyOpenFile(program.descriptor(), buffer.data(), kBufferBytes) != 0) {
        WarnNotVerified(executable, buffer.data());
        return kLevelRefuse;
    }
    if (platform::text::Clip(buffer.data()) == kNotSigned) {
        return kLevelGoOn;
    }
    if (platform::signature::ReturnOpenFileSigningInfo(program.descriptor(), buffer.data(), kBufferBytes) == 0) {
        return kLevelGoOn;
    }
    return ConfirmUnreadableSigningDetails(executable, buffer.data()) ? kLevelGoOn : kLevelRefuse;
}
