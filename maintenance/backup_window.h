#pragma once

#include "platform/ui/window_controller.h"
#include "platform/zip/zip_progress.h"

#include <string>
#include <string_view>
#include <vector>

namespace maintenance {

// The small window that shows one zip run: the archive, the two progress bars, the list of the files added
// so far with the last one selected, and the file being added. It has no event loop of its own: it is
// opened, brought up to date by the zip component while the run works, and closed; the run's long-work loop
// paints it meanwhile, the user's input held back.
class BackupWindow : public platform::zip::ZipProgressView {
public:
    explicit BackupWindow(std::string_view zipName);

    void Open();
    void ShowZipProgress(const platform::zip::ZipProgressReport& report) override;

    platform::ui::WindowController& Controller() { return window_; }
    // The names behind the file list, in the order the zip component reported them.
    const std::vector<std::string>& ZipFileQueue() const { return zipFileQueue_; }

    static platform::ui::WindowSpec Layout();

private:
    platform::ui::WindowController window_;
    std::vector<std::string> zipFileQueue_;
};

} // namespace maintenance
