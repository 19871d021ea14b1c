#pragma once

#include "console/main/striped_browse.h"
#include "console/popup/custom_commands.h"
#include "core/zoom/list_zoom_class.h"
#include "platform/browse/step_text_locator.h"
#include "platform/browse/toolbar_manager.h"
#include "platform/ui/column_auto_sizer.h"
#include "platform/ui/email_link.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_helper.h"
#include "platform/ui/window_resizer.h"

#include <array>
#include <string>
#include <vector>

// The console's top window: the firms, the modules of the chosen firm and the years of the chosen module in
// three linked lists, the launch of the chosen module, the operations popup and the way into the folders.
class MainWindow final : public platform::ui::WindowController {
public:
    // programFolder: the folder the firm folders lie in, with its trailing separator (the program's own
    // folder when the program runs).
    explicit MainWindow(std::string programFolder);
    ~MainWindow() override;

    int EventLoop() override;
    int Setup() override;
    int Shutdown() override;
    // True when Setup refused because another copy of the program runs and only one may.
    bool AnotherCopyRuns() const { return anotherCopyRuns_; }
    int OnAccepted(const platform::ui::Event& event) override;
    int OnEvent(const platform::ui::Event& event) override;
    int OnFieldEvent(const platform::ui::Event& event) override;
    int OnSelected(const platform::ui::Event& event) override;
    int OnWindowEvent(const platform::ui::Event& event) override;
    void RegisterAlertKeys() override;

    // Reloads the three lists from their first row: the module list then follows the first firm and the
    // year list that firm's first module.
    void ResetMainLists();
    // Flips debug mode and the caption that shows it.
    void ToggleDebugMode();
    // Row styles 1 and 2 on the three lists.
    void SetMainListStyles();

    const std::vector<CustomCommand>& CustomCommands() const { return customCommands_; }
    platform::ui::BrowseManager& Browse(int list) { return *browses_[static_cast<std::size_t>(list)]; }
    // Every column of a list takes part in its zoom.
    ListZoomClass& Zoom(int list) { return zooms_[static_cast<std::size_t>(list)]; }

private:
    void SetGlobals();
    void DecorateWindow();
    void AttachHelpers();
    void SetUpLists();
    void DefineLists();
    void RestorePlacement();
    void ApplyZoomLevels();
    void StoreZoomLevels();
    void ShowDateAndTime();
    void ReloadFromTop(platform::ui::BrowseManager& browse);
    void OpenFolderOfRow(const platform::ui::Event& event);
    void FollowParent(const platform::ui::Event& event);
    void KeepListsLinked();
    std::string LinkOf(const platform::ui::BrowseManager& child) const;
    int RunOperationsPopup(int level);
    void RunYearEnd();
    void LaunchChosenModule();

    std::string programFolder_;
    std::string eposta_; // LOC:EPOSTA
    bool filesOpened_ = false;
    bool anotherCopyRuns_ = false;
    bool placementStored_ = false;
    std::string linkedFirm_;   // the firm the module list shows the modules of
    std::string linkedModule_; // the firm and module the year list shows the years of
    // The list controllers leave the toolbar when they go, so it must outlive them.
    platform::ui::ToolbarManager toolbar_;
    // The lists' thumbs place their rows by these; they outlive the list controllers.
    std::array<platform::ui::StepTextLocator, 3> thumbSteps_;
    FirmalarBrowse firmalar_;
    PrgBrowse prg_;
    YilBrowse yil_;
    std::array<platform::ui::BrowseManager*, 3> browses_;
    std::array<ListZoomClass, 3> zooms_;
    std::array<platform::ui::ColumnAutoSizer, 3> autoSizers_;
    platform::ui::PopupManager yearPopup_;
    platform::ui::DefaultStrategyResizer resizer_;
    platform::ui::WindowHelper windowHelper_;
    platform::ui::EmailLink emailLink_;
    std::vector<CustomCommand> customCommands_;
};
