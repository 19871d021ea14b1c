#pragma once

#include "core/zoom/control_zoom_class.h"
#include "platform/browse/browse_manager.h"
#include "platform/browse/record_form.h"
#include "platform/browse/toolbar_manager.h"
#include "platform/ui/calendar_picker.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_resizer.h"

#include <string>

// The form of one parameter record: the request comes through NextWindowRequest (6 view, 1 insert,
// 2 change, 3 delete), the response goes to LastWindowResponse.
void UpdateParametreler();

// The values of the last form completed with OK on this thread, which Ctrl+H brings back field by field.
platform::ui::HistoryCopy& ParameterHistory();

class UpdateParametrelerWindow final : public platform::ui::WindowController {
public:
    UpdateParametrelerWindow();
    ~UpdateParametrelerWindow() override;

    int EventLoop() override;
    int Setup() override;
    int Shutdown() override;
    int Execute() override;
    int OnAccepted(const platform::ui::Event& event) override;
    // The two dates are typed as text in the regional short form; the record holds their day numbers.
    void SyncRecord() override;
    void Refresh(bool force) override;

    ControlZoomClass& DescriptionZoom() { return descriptionZoom_; }
    ControlZoomClass& ValueZoom() { return valueZoom_; }

private:
    void BindRecord();
    void MakeReadOnly();
    bool DatesReadable();
    void AskDate(platform::ui::CalendarPicker& picker, const char* title, std::int32_t& date);
    int request_ = 0;
    bool filesOpened_ = false;
    std::string title_;
    std::string startText_;
    std::string endText_;
    platform::ui::ToolbarManager toolbar_;
    platform::ui::RecordForm form_;
    ControlZoomClass descriptionZoom_;
    ControlZoomClass valueZoom_;
    platform::ui::CalendarPicker startPicker_;
    platform::ui::CalendarPicker endPicker_;
    platform::ui::DefaultStrategyResizer resizer_;
};
