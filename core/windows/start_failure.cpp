/*
 * Shows an exclamation message box naming the program that failed to start, then the reason after
 * "||".
 */
#include "core/windows/start_failure.h"

#include "platform/ui/message_box.h"

#include <string>

void ReportStartFailure(std::string_view program, std::string_view reason) {
    std::string text(program);
    text += " başlatılamadı.||";
    text += reason;
    platform::ui::ShowMessage(text, "Program Başlatılamadı", platform::ui::MessageIcon::Exclamation);
}
