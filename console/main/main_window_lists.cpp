// The main window's three lists: their controllers, orders, ranges, locators, styles and zoom levels.

#include "console/main/main_window.h"
#include "console/main/main_window_names.h"
#include "core/data/file_managers.h"
#include "core/zoom/zoom_steps.h"

namespace {

using main_window_names::kLists;
using main_window_names::kSection;
using main_window_names::kZoomKeys;

constexpr int kListColumnUnits = 80;

} // namespace

// The lists' one column as designed, before the zoom replays the saved level and scales it.
void MainWindow::SetUpLists() {
    firmalar_.Setup(*this, kLists[0], *Access_Firmalar);
    prg_.Setup(*this, kLists[1], *Access_Prg);
    yil_.Setup(*this, kLists[2], *Access_Yil);
    constexpr std::array<const char*, 3> kHeaders = {"Firma Adı", "Program Adı", "Yıl"};
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        browses_[i]->List()->SetColumns({kHeaders[i]}, {Units().X(kListColumnUnits)});
    }
}

// Orders, ranges and locators of the three lists: each child list shows only the rows of its parent's
// current record, so the three lists stay linked.
void MainWindow::DefineLists() {
    using platform::ui::StepTextLocator;
    constexpr int kLetters = StepTextLocator::kUpperLetters | StepTextLocator::kLowerLetters;
    thumbSteps_[0].Init(kLetters | StepTextLocator::kDigits, false);
    thumbSteps_[1].Init(kLetters, false);
    thumbSteps_[2].Init(StepTextLocator::kDigits, false);
    firmalar_.DefineSortOrder(thumbSteps_[0], "FIR:Key");
    firmalar_.AttachLocator("FIRMAADI");
    firmalar_.AttachColumn("FIRMAADI");

    prg_.DefineSortOrder(thumbSteps_[1], "PRG:Key");
    prg_.LimitRange("FIRMAAD", [] { return FirmalarRecord().FIRMAADI; });
    prg_.AttachLocator("AD");
    prg_.AttachColumn("AD");
    prg_.AttachField("FIRMAAD");

    yil_.DefineSortOrder(thumbSteps_[2], "YIL:Key");
    yil_.LimitRange("FIRMAAD", [] { return PrgRecord().FIRMAAD; });
    yil_.LimitRange("PRGAD", [] { return PrgRecord().AD; });
    // The module key is the same on every row of the range, so a typed character leaves the year list
    // where it is, as it always has.
    yil_.AttachLocator("PRGAD");
    yil_.AttachColumn("AD");
    yil_.AttachField("FIRMAAD");
    yil_.AttachField("PRGAD");
}

void MainWindow::ApplyZoomLevels() {
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        zooms_[i].Init(*this, kLists[i]);
        RestoreZoomSteps(zooms_[i], kSection, kZoomKeys[i]);
    }
}

void MainWindow::StoreZoomLevels() {
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        StoreZoomSteps(zooms_[i], kSection, kZoomKeys[i]);
    }
}

void MainWindow::ResetMainLists() {
    for (platform::ui::BrowseManager* browse : browses_) {
        ReloadFromTop(*browse);
    }
    Display();
}

void MainWindow::ReloadFromTop(platform::ui::BrowseManager& browse) {
    const std::string link = LinkOf(browse);
    browse.ApplySortOrder(true);
    browse.OnScroll(platform::ui::EventKind::ScrollTop);
    if (&browse == &prg_) {
        linkedFirm_ = link;
    } else if (&browse == &yil_) {
        linkedModule_ = link;
    }
}

// The parent row a child list belongs to: the selected firm for the module list, the selected firm and
// module for the year list.
std::string MainWindow::LinkOf(const platform::ui::BrowseManager& child) const {
    auto selected = [](const platform::ui::BrowseManager& browse, std::string_view field) {
        return browse.QueueValue(browse.Selected(), field);
    };
    if (&child == &prg_) {
        return selected(firmalar_, "FIRMAADI");
    }
    return selected(prg_, "FIRMAAD") + '\n' + selected(prg_, "AD");
}

void MainWindow::SetMainListStyles() {
    for (platform::ui::BrowseManager* browse : browses_) {
        DefineMainRowStyles(*browse->List());
    }
}
