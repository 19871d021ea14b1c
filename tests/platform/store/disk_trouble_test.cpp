// A file system that takes no more writes: a full disk and a read-only file system are named as what they
// are, never taken for a lock held by another process, and a failed create leaves nothing behind.

#include "platform/store/store_error.h"
#include "platform/store/store_open.h"
#include "store_test_support.h"
#include "support/child_answer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

namespace store_test {
namespace {

using namespace platform::store;
namespace fs = std::filesystem;

constexpr const char* kFiller = "dolu";

bool WriteTo(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// A mount namespace of this process alone, so that nothing it mounts is seen outside it. A user other
// than root takes a user namespace with it, as root inside.
std::string EnterOwnMountNamespace() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            return std::string("unshare: ") + std::strerror(errno);
        }
    } else {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return std::string("unshare: ") + std::strerror(errno);
        }
        if (!WriteTo("/proc/self/setgroups", "deny") ||
            !WriteTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "user namespace: no id maps";
        }
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("private mounts: ") + std::strerror(errno);
    }
    return {};
}

// Fills the file system the folder lies on until it takes no more bytes.
void FillUp(const fs::path& folder) {
    int fd = open((folder / kFiller).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    for (int i = 0; i < 100000 && fd >= 0; ++i) {
        if (write(fd, block.data(), block.size()) <= 0) {
            break;
        }
    }
    // What a page could not take, a byte may still.
    while (fd >= 0 && write(fd, "x", 1) == 1) {
    }
    if (fd >= 0) {
        close(fd);
    }
}

struct ChildAnswer {
    bool ran = false;
    std::string text; // the body's answer, or why no small file system could be had
};

// Runs body in a child process on a file system of 256 KiB of its own, mounted on the folder for that child
// alone. Needs no privileges beyond what a user namespace gives; where the system allows neither, the
// answer says why.
ChildAnswer OnSmallFileSystem(const fs::path& folder, const std::function<std::string()>& body) {
    const std::string answer = tavlo::test::AnswerOfChild([&] {
        if (std::string problem = EnterOwnMountNamespace(); !problem.empty()) {
            return "skip " + problem;
        }
        if (mount("tavlo-test", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
            return std::string("skip mount: ") + std::strerror(errno);
        }
        return "ran " + body();
    });
    if (answer.rfind("ran ", 0) == 0) {
        return {true, answer.substr(4)};
    }
    return {false, answer.rfind("skip ", 0) == 0 ? answer.substr(5) : "the child ended without an answer"};
}

// What one open showed, and which names the folder holds afterwards.
std::string OpenAndTell(const fs::path& folder, const std::string& path) {
    ParamFile opened(path);
    std::ostringstream out;
    out << "level=" << opened.file.OpenFile() << " code=" << opened.file.ErrorCode();
    for (const auto& message : opened.errors.messages) {
        out << "\n" << message.title << ": " << message.text;
    }
    out << "\nfiles:";
    for (const auto& entry : fs::directory_iterator(folder)) {
        out << " " << entry.path().filename().string();
    }
    return out.str();
}

class DiskTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::text::InstallTurkishLocale();
        mountPoint = folder.path() / "disk";
        fs::create_directory(mountPoint);
        path = (mountPoint / "Parametre.DAT").string();
    }

    ChildAnswer Run(const std::function<std::string()>& body) {
        ChildAnswer answer = OnSmallFileSystem(mountPoint, body);
        if (!answer.ran) {
            ADD_FAILURE() << "no small file system: " << answer.text;
        }
        return answer;
    }

    tavlo::test::TempFolder folder{"tavlo-store"};
    fs::path mountPoint;
    std::string path;
};

// The skip says why, so that a machine without namespaces shows it rather than passing silently.
#define SKIP_WITHOUT_SMALL_FILE_SYSTEMS()                                                                              \
    if (ChildAnswer probe = OnSmallFileSystem(mountPoint, [] { return std::string(); }); !probe.ran) {                 \
        GTEST_SKIP() << "no file system of its own can be mounted here: " << probe.text;                               \
    }

TEST_F(DiskTroubleTest, CreatingOnAFullDiskSaysTheDiskIsFullAndLeavesNothing) {
    SKIP_WITHOUT_SMALL_FILE_SYSTEMS();
    ChildAnswer answer = Run([&] {
        FillUp(mountPoint);
        return OpenAndTell(mountPoint, path);
    });
    const std::string title =
        "\nTablo Oluşturma Hatası: Hata: " + path + " tablosu oluşturulurken hata oluştu. (" + AnswerText(kDiskFull);
    EXPECT_EQ(answer.text.rfind("level=3 code=" + std::to_string(kDiskFull) + title, 0), 0u) << answer.text;
    EXPECT_EQ(answer.text.find("kilitli"), std::string::npos) << answer.text;
    EXPECT_EQ(answer.text.substr(answer.text.find("\nfiles:")), "\nfiles: " + std::string(kFiller)) << answer.text;
}

TEST_F(DiskTroubleTest, CreatingOnAReadOnlyFileSystemSaysSo) {
    SKIP_WITHOUT_SMALL_FILE_SYSTEMS();
    ChildAnswer answer = Run([&] {
        if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return std::string("remount: ") + std::strerror(errno);
        }
        return OpenAndTell(mountPoint, path);
    });
    EXPECT_EQ(answer.text.rfind("level=3 code=" + std::to_string(kReadOnlyDisk) + "\nTablo Oluşturma Hatası: Hata: " +
                                    path + " tablosu oluşturulurken hata oluştu. (" + AnswerText(kReadOnlyDisk),
                                0),
              0u)
        << answer.text;
}

// A record that finds no room is refused with the reason; the file keeps what it had.
TEST_F(DiskTroubleTest, AnAddOnAFullDiskIsRefusedAsDiskFull) {
    SKIP_WITHOUT_SMALL_FILE_SYSTEMS();
    ChildAnswer answer = Run([&] {
        ParamFile opened(path);
        if (opened.file.OpenFile() != kLevelBenign) {
            return std::string("open failed");
        }
        FillUp(mountPoint);
        std::ostringstream out;
        int code = kNoError;
        for (int i = 0; i < 200 && code == kNoError; ++i) {
            opened.record = {"P" + std::to_string(i), 0, 0, "", "", "", std::string(4000, 'd')};
            code = opened.file.TryAdd();
        }
        out << "add=" << code << " messages=" << opened.errors.messages.size();
        opened.file.CloseFile();
        ParamFile again(path);
        out << " reopen=" << again.file.OpenFile() << " records=" << again.file.Records();
        return out.str();
    });
    EXPECT_EQ(answer.text.substr(0, answer.text.find(" records=")),
              "add=" + std::to_string(kDiskFull) + " messages=0 reopen=0")
        << answer.text;
}

} // namespace
} // namespace store_test
