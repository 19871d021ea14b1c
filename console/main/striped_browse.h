#pragma once

#include "platform/browse/browse_manager.h"

// The three list controllers of the main window. Rows are striped by their place in the list, not by
// their record: odd places plain (style 1), even places grey (style 2), so when the page moves by one row
// every shown row changes its style.
class StripedBrowse : public platform::ui::BrowseManager {
protected:
    void LoadPage(platform::ui::PageLoad how) override;
};

class FirmalarBrowse final : public StripedBrowse {};
class PrgBrowse final : public StripedBrowse {};

// The year list also decides whether there is anything to start or to work on: "&Tamam" and "İşlemler"
// are enabled only while it shows a row.
class YilBrowse final : public StripedBrowse {
public:
    explicit YilBrowse(platform::ui::WindowController& window) : window_(window) {}

protected:
    void RefillQueue() override;

private:
    platform::ui::WindowController& window_;
};

// Style 1 plain, style 2 light grey, both in the lists' face at 10 points, on one list.
void DefineMainRowStyles(platform::ui::BrowseList& list);

// The style of the row at a 0-based place of the queue.
int StripeOfRow(int index);
