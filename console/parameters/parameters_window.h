#pragma once

#include "core/zoom/list_zoom_class.h"
#include "platform/browse/browse_manager.h"
#include "platform/browse/sort_header.h"
#include "platform/browse/step_text_locator.h"
#include "platform/browse/toolbar_manager.h"
#include "platform/ui/column_auto_sizer.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_resizer.h"

#include <cstdint>

// Lists the parameter file and opens each record in the parameter form; behind the day's access code when
// the parameter ParametreGuvenligi has a value. Stores the window's response in LastWindowResponse.
void Parameters();

// The rows of the parameter list. Its columns show at most 255 characters of a description or a value; the
// record itself is fetched whole for the form.
class ParametersBrowse final : public platform::ui::BrowseManager {
public:
    explicit ParametersBrowse(platform::ui::SortHeader& header) : header_(header) {}
    // A sort order other than the one selected last gives the header sort's columns up.
    bool SelectSortOrder(int order, bool force = false) override;

protected:
    void FillQueueRow(platform::ui::QueueRow& row) override;
    void LoadPage(platform::ui::PageLoad how) override;

private:
    platform::ui::SortHeader& header_;
    std::uint8_t rememberedOrder_ = 0;
};

class ParametersWindow final : public platform::ui::WindowController {
public:
    ParametersWindow();
    ~ParametersWindow() override;

    int Setup() override;
    int Shutdown() override;
    int RunForm(int number, int request) override;
    void RegisterAlertKeys() override;
    int OnEvent(const platform::ui::Event& event) override;

    ParametersBrowse& Browse() { return browse_; }
    // Every column takes part in the list's zoom.
    ListZoomClass& Zoom() { return zoom_; }
    platform::ui::SortHeader& Header() { return header_; }

private:
    void SetUpList();
    int request_ = 0; // REQUEST
    bool filesOpened_ = false;
    // Those the list controller leaves when it goes must outlive it.
    platform::ui::ToolbarManager toolbar_;
    platform::ui::StepTextLocator thumbSteps_;
    platform::ui::SortHeader header_;
    ParametersBrowse browse_;
    ListZoomClass zoom_;
    platform::ui::ColumnAutoSizer autoSizer_;
    platform::ui::DefaultStrategyResizer resizer_;
};
