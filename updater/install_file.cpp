#include "updater/install_file.h"

#include "maintenance/rotate_backups.h"
#include "platform/os/file_replace.h"
#include "platform/os/file_utility.h"
#include "platform/os/paths.h"
#include "platform/signature/signature.h"

namespace updater {

namespace {

constexpr int kMessageBufferBytes = 1024;

bool Verifies(const std::string& path) {
    char buffer[kMessageBufferBytes] = {};
    return platform::signature::VerifySignature(platform::os::ToNative(path).c_str(), buffer, kMessageBufferBytes) == 0;
}

// The rotation moves the file it is given into the archive as copy 1. It is given a second name of the
// program file inside the archive folder, under the same name part, so the copies come out as for the
// program file itself while the program file stays where it is.
void ArchiveInPlace(const std::string& local, const std::string& archiveFolder) {
    const std::string second = platform::os::JoinPath(archiveFolder, platform::os::NamePart(local));
    platform::os::RemoveFile(second);
    if (platform::os::FileExists(local) && !platform::os::LinkOrCopy(local, second).ok) {
        platform::os::RemoveFile(second);
    }
    maintenance::RotateBackups(second, archiveFolder);
}

} // namespace

InstallOutcome InstallFile(const InstallJob& job, const std::function<void()>& archiving) {
    std::string staged;
    const bool stagedOk = platform::os::StageCopyBeside(job.downloaded, job.local, staged).ok;
    if (job.checkSignature && (!stagedOk || !Verifies(staged))) {
        if (stagedOk) {
            platform::os::RemoveFile(staged);
        }
        return InstallOutcome::NotVerified;
    }
    if (archiving) {
        archiving();
    }
    ArchiveInPlace(job.local, job.archiveFolder);
    if (!stagedOk) {
        return InstallOutcome::NotInstalled;
    }
    if (!platform::os::PutStagedInPlace(staged, job.local).ok) {
        platform::os::RemoveFile(staged);
        return InstallOutcome::NotInstalled;
    }
    return platform::os::RemoveFile(job.downloaded).ok ? InstallOutcome::Installed : InstallOutcome::DownloadLeft;
}

} // namespace updater
