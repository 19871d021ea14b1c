// The settings file as another user, a kill or a careless copy can leave it in the current folder: a link
// planted by another user in a shared folder, another user's file, a pipe, a device, a huge file, and the
// temporary files of writes that were killed before their rename.
#include "platform/settings/ini_file.h"
#include "platform/settings/ini_manager.h"
#include "settings_fixture.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::settings;

constexpr uid_t kOtherUser = 65534; // 'nobody'

// Runs the action in a real second process of the other user; true when it succeeded there.
bool AsOtherUser(const std::function<bool()>& action) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0;
        ::_exit(became && action() ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Entry {
    bool isLink = false;
    uid_t owner = 0;
};

Entry EntryOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return {S_ISLNK(st.st_mode), st.st_uid};
}

using SettingsFileAttack = SettingsFileFolder;

// Another user plants the settings file of a shared current folder, sticky (1777) or not (2777), as a link
// to a file of this user outside it, or as a file of its own. The console's writes never reach the file the
// link names, nor the other user's file: the folder's entry becomes a file of the console's own.
TEST_F(SettingsFileAttack, APlantedLinkOrAnotherUsersFileIsReplacedNeverWritten) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a second user needs a test that runs as root";
    }
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0711), 0);
    const std::string victim = PathOf("profile");
    const std::string victimText = "export PATH=/usr/bin\n";
    WriteBytes(victim, victimText);
    const std::string planted = "[Preserved]\r\nGlo:BUTIL_Path=/home/nobody/bin\r\n";
    struct Case {
        const char* name;
        mode_t folderMode;
        bool link;
    };
    const Case cases[] = {{"link in a sticky folder", 01777, true},
                          {"link in a shared folder without the sticky bit", 02777, true},
                          {"another user's file in a sticky folder", 01777, false},
                          {"another user's file in a shared folder without the sticky bit", 02777, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shared =
            PathOf(std::string("shared-") + (c.link ? "link-" : "file-") + std::to_string(c.folderMode));
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        const std::string file = shared + "/tavlo.INI";
        ASSERT_TRUE(AsOtherUser([&] {
            if (c.link) {
                return ::symlink(victim.c_str(), file.c_str()) == 0;
            }
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            const bool wrote =
                fd >= 0 && ::write(fd, planted.data(), planted.size()) == static_cast<ssize_t>(planted.size());
            return ::fchmod(fd, 0666) == 0 && ::close(fd) == 0 && wrote;
        }));
        ASSERT_EQ(EntryOf(file).owner, kOtherUser);

        IniManager settings;
        settings.Setup(file, 0, 0);
        ASSERT_TRUE(WriteIniValue("Preserved", "Glo:RunMany", "0", file));
        settings.Shutdown();

        EXPECT_EQ(ReadBytes(victim), victimText) << "the write went through the link";
        const Entry now = EntryOf(file);
        EXPECT_FALSE(now.isLink);
        EXPECT_EQ(now.owner, ::geteuid());
        EXPECT_EQ(ReadIniValue("Preserved", "Glo:RunMany", "", file), "0");
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 022, 0u) << "the console's own file is not open to others' writes";
    }
}

// What stands at the settings file's name and is no settings file: a pipe (a reader that blocked would
// wait for ever), a link to a device that never ends, a file beyond the size bound. Each reads as empty at
// once, is never written, and is named to the user with the reason.
TEST_F(SettingsFileAttack, APipeADeviceOrAHugeFileReadsAsEmptyAndIsNeverWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const std::string huge(10 * 1024 * 1024, 'x');
    const Case cases[] = {
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "Ayar dosyası sıradan bir dosya değil"},
        {"link to a device", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
         "Ayar dosyası sıradan bir dosya değil"},
        {"10 MB file", [&](const std::string& path) { WriteBytes(path, "[Preserved]\r\nGlo:RunMany=1\r\n" + huge); },
         "Ayar dosyası 256 KB sınırından büyük"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        c.make(file_);
        struct stat before {};
        ASSERT_EQ(::lstat(file_.c_str(), &before), 0);
        EXPECT_TRUE(IniFileProblem(file_).starts_with(c.reason)) << IniFileProblem(file_);
        EXPECT_NE(IniFileProblem(file_).find("|" + file_), std::string::npos);

        IniManager settings;
        settings.Setup(file_, 0, 0);
        EXPECT_EQ(settings.ReadValue("Preserved", "Glo:RunMany", ""), "");
        EXPECT_FALSE(WriteIniValue("Preserved", "Glo:RunMany", "0", file_));
        settings.Shutdown();

        struct stat after {};
        ASSERT_EQ(::lstat(file_.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the entry was replaced";
        EXPECT_EQ(after.st_size, before.st_size);
    }
    fs::remove(file_);
    WriteBytes(file_, "[A]\r\nX=" + std::string(256 * 1024 - 16, 'y') + "\r\n");
    EXPECT_EQ(IniFileProblem(file_), "") << "a file at the bound is a settings file";
    EXPECT_TRUE(WriteIniValue("A", "Y", "1", file_));
}

// Writes killed before their rename left temporary files beside the settings file; the next start removes
// those of this user, and leaves every other name, and a temporary file still being written, alone.
TEST_F(SettingsFileAttack, TheNextStartRemovesTheLeftoversOfKilledWrites) {
    WriteBytes(file_, "[Preserved]\r\nGlo:RunMany=1\r\n");
    for (const char* name : {"tavlo.INI.a1B2c3", "tavlo.INI.ZZZZZZ"}) {
        WriteBytes(PathOf(name), "[Preserved]\r\n");
    }
    const std::vector<std::string> kept = {"tavlo.INI.bak", "tavlo.INI.a1B2c", "other.INI.a1B2c3", "tavlo.INI"};
    for (const std::string& name : kept) {
        if (name != "tavlo.INI") {
            WriteBytes(PathOf(name), "x");
        }
    }
    // A write in progress holds its lock: it must not lose its file.
    const std::string busy = PathOf("tavlo.INI.Busy00");
    WriteBytes(busy, "[Preserved]\r\n");
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    IniManager settings;
    settings.Setup(file_, 0, 0);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = kept;
    expected.push_back("tavlo.INI.Busy00");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(settings.ReadValue("Preserved", "Glo:RunMany", ""), "1");
    ::close(held);
}

} // namespace
