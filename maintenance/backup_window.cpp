/*
 * Builds the backup progress window from a fixed layout and puts the archive name into its
 * read-only entry. Open shows the window and paints what is pending, so it is on screen before the
 * run begins. Each report from the zip component then writes both percentages and the current
 * name. Newly added names go into a queue that backs the file list.
 */
#include "maintenance/backup_window.h"

#include "platform/text/chars.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/long_work.h"

using platform::ui::ControlKind;
using platform::ui::ControlSpec;
using platform::ui::WindowSpec;

namespace maintenance {

namespace {

constexpr std::size_t kFileNameChars = 254; // ZipFileQueue's FILENAME

} // namespace

WindowSpec BackupWindow::Layout() {
    return WindowSpec{
        "Yedekleme İşlemi",
        260,
        150,
        {"MS Sans Serif", 9},
        false,
        {},
        {},
        {
            {"?STRING1", ControlKind::Prompt, 6, 6, 60, 10, "Zip Dosyası"},
            ControlSpec("?PAR:ZIPNAME", ControlKind::Entry, 6, 17, 248, 12).WithPicture(255).ReadOnly(),
            {"?PROGRESS1", ControlKind::Progress, 6, 34, 248, 9},
            {"?PROGRESS2", ControlKind::Progress, 6, 46, 248, 9},
            {"?LIST1", ControlKind::List, 6, 60, 248, 70},
            {"?PROGRESS3", ControlKind::Prompt, 6, 134, 248, 10},
        },
    };
}

BackupWindow::BackupWindow(std::string_view zipName) : window_(Layout()) {
    window_.SetText("?PAR:ZIPNAME", zipName);
}

void BackupWindow::Open() {
    window_.ShowWindow();
    platform::ui::PaintPending();
}

void BackupWindow::ShowZipProgress(const platform::zip::ZipProgressReport& report) {
    window_.SetText("?PROGRESS1", std::to_string(report.filePercent));
    window_.SetText("?PROGRESS2", std::to_string(report.totalPercent));
    window_.SetText("?PROGRESS3", report.currentName);
    // The list is rebuilt only when a report brings names, or while the queue is still empty;
    // reports that only move the percentages leave it alone.
    if (!report.addedNames.empty() || zipFileQueue_.empty()) {
        for (const std::string& name : report.addedNames)
            zipFileQueue_.push_back(platform::text::CutChars(name, kFileNameChars));
        if (auto* list = window_.ControlAs<platform::ui::BrowseList>("?LIST1")) {
            std::vector<platform::ui::ListRow> rows;
            rows.reserve(zipFileQueue_.size());
            // Every change rebuilds the whole row set from the queue rather than appending to the
            // list.
            for (const std::string& name : zipFileQueue_)
                rows.push_back({{name}, {0}});
            list->SetRows(std::move(rows));
            if (!zipFileQueue_.empty()) {
                // With three queued names row 2 is selected and scrolled into view; the check
                // keeps an empty queue from selecting row -1.
                list->SetCurrentRow(static_cast<int>(zipFileQueue_.size()) - 1);
                list->scrollToBottom();
            }
        }
    }
}

} // namespace maintenance
