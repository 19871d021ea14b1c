/*
 * Styles the main window's list rows by their place on the page and lets the year list enable or
 * disable the two buttons that need a row.
 */
#include "console/main/striped_browse.h"

#include "platform/ui/colour.h"

namespace {

constexpr int kPlainStyle = 1;
constexpr int kGreyStyle = 2;

} // namespace

// Index 0 gives style 1, index 1 style 2, index 2 style 1 again.
int StripeOfRow(int index) {
    return index % 2 == 0 ? kPlainStyle : kGreyStyle;
}

void StripedBrowse::LoadPage(platform::ui::PageLoad how) {
    BrowseManager::LoadPage(how);
    int index = 0;
    for (platform::ui::QueueRow& row : Queue()) {
        for (int& style : row.styles) {
            style = StripeOfRow(index);
        }
        ++index;
    }
}

void YilBrowse::RefillQueue() {
    BrowseManager::RefillQueue();
    // Both buttons follow the refilled queue, so an empty year range disables the launch and the
    // operations popup.
    for (const char* button : {"?BUTTON:OK", "?BUTTON:ISLEMLER"}) {
        if (Queue().empty()) {
            window_.Disable(button);
        } else {
            window_.Enable(button);
        }
    }
}

void DefineMainRowStyles(platform::ui::BrowseList& list) {
    platform::ui::RowStyle plain;
    plain.face = "Microsoft Sans Serif";
    plain.size = 10;
    plain.weight = 400;
    platform::ui::RowStyle grey = plain;
    grey.background = platform::ui::BgrFromRgb(0xDCDCDC);
    list.SetStyle(kPlainStyle, plain);
    list.SetStyle(kGreyStyle, grey);
}
