#pragma once

#include "platform/browse/toolbar_manager.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_resizer.h"

#include <string>

namespace maintenance {

// The upgrade of a year folder's database security: finds the maintenance program (typed, chosen or
// searched for) and runs it twice on every plain file of the folder.
class VTGuvenlikYukseltWindow final : public platform::ui::WindowController {
public:
    // searchRoot: where "&Tara" searches, the root of drive C: unless a caller knows better.
    VTGuvenlikYukseltWindow(std::string yearFolder, std::string ownerName, std::string searchRoot);

    int Setup() override;
    int Shutdown() override;
    int OnAccepted(const platform::ui::Event& event) override;
    int OnWindowEvent(const platform::ui::Event& event) override;

    // The state rule: the tool found enables the start, the tool missing the search.
    int CheckButilPath();

private:
    int Start();
    void Upgrade();
    void ChooseFolder();
    void Search();
    void ShowInfo();
    void PostEditedEntry();

    std::string yearFolder_;
    std::string ownerName_; // never shown and never written anywhere
    std::string searchRoot_;
    bool placementStored_ = false;
    platform::ui::ToolbarManager toolbar_;
    platform::ui::DefaultStrategyResizer resizer_;
};

// Runs the window to its end; its completion goes to LastWindowResponse.
void VTGuvenlikYukselt(const std::string& yearFolder, const std::string& ownerName);

} // namespace maintenance
