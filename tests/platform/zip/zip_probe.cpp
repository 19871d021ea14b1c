// Zips a folder into an archive and kills itself with SIGKILL at the first sign of progress while the run
// is still writing: a backup cut off half-way, as by a power cut. Exits 2 when the run ended first.
#include "platform/ui/long_work.h"
#include "platform/zip/zip_run.h"
#include "platform/zip/zip_wrapper.h"

#include <QCoreApplication>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

class KillingView : public platform::zip::ZipProgressView {
public:
    explicit KillingView(std::string partial) : partial_(std::move(partial)) {}
    void ShowZipProgress(const platform::zip::ZipProgressReport& report) override {
        if (!report.currentName.empty() && std::filesystem::exists(partial_))
            std::raise(SIGKILL);
    }

private:
    std::string partial_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 1;
    QCoreApplication app(argc, argv);
    KillingView view(platform::zip::PartialArchiveName(argv[1]));
    platform::zip::ZipWrapper zip;
    zip.Init(&view, [](const std::function<void()>& work, const std::function<void()>& show) {
        platform::ui::RunLongWork(work, {.progress = show});
    });
    zip.SetPassword(argv[3]);
    zip.Zip(argv[1], argv[2]);
    return 2;
}
