#pragma once

#include "platform/browse/toolbar_manager.h"
#include "platform/ui/window_controller.h"

#include <string>

namespace maintenance {

// The year-end transfer of one firm's module: shows the old and the new year folder and, on "&Aktar",
// carries the module's data into the new one and runs the module there.
class YilSonuWindow final : public platform::ui::WindowController {
public:
    // The firm, module key and year as the registers hold them (blank-padded).
    YilSonuWindow(std::string firm, std::string moduleKey, std::string year);

    int Setup() override;
    int Shutdown() override;
    int OnAccepted(const platform::ui::Event& event) override;
    int OnWindowEvent(const platform::ui::Event& event) override;

    const std::string& OldFolder() const { return oldFolder_; }
    const std::string& NewFolder() const { return newFolder_; }
    const std::string& Status() const { return status_; }

private:
    void OpenFiles();
    void FetchRecords();
    void BuildFolders();
    void ShowStatus(const std::string& text);
    int Transfer(int level);

    std::string firm_;
    std::string moduleKey_;
    std::string year_;
    std::string oldFolder_; // ?SATIR1
    std::string newFolder_; // ?SATIR2
    std::string status_;    // ?DURUM
    bool filesOpened_ = false;
    platform::ui::ToolbarManager toolbar_;
};

// Runs the window to its end; its completion goes to LastWindowResponse.
void YilSonu(const std::string& firm, const std::string& moduleKey, const std::string& year);

} // namespace maintenance
