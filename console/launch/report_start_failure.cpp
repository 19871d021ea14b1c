/*
 * Builds the message as the program name, a fixed phrase, two bar characters and the reason, then
 * shows it with an exclamation icon.
 */
#include "console/launch/report_start_failure.h"

#include "platform/messages/presenter.h"

#include <string>

void ReportStartFailure(std::string_view program, std::string_view reason) {
    std::string text(program);
    text += " başlatılamadı.||";
    text += reason;
    platform::messages::Show(text, "Program Başlatılamadı", platform::messages::MessageIcon::Exclamation);
}
