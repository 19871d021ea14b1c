// A file system that takes no more writes: a full disk and a read-only file system are named as what they
// are, never taken for a lock held by another process, and a failed create leaves nothing behind.

#include "platform/store/store_error.h"
#include "platform/store/store_open.h"
#include "store_test_support.h"
#include "support/small_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace store_test {
namespace {

using namespace platform::store;
namespace fs = std::filesystem;

using tavlo::test::ChildAnswer;
using tavlo::test::FillUp;
using tavlo::test::kFiller;
using tavlo::test::OnSmallFileSystem;

// What one open showed, and which names the folder holds afterwards.
std::string OpenAndTell(const fs::path& folder, const std::string& path) {
    // Everything the tests check goes into this one string, since Run hands back only answer.text:
    // first the open's level and error code, then each recorded message as "title: text", then the
    // name of every entry left in the folder.
    ParamFile opened(path);
    std::ostringstream out;
    out << "level=" << opened.file.OpenFile() << " code=" << opened.file.ErrorCode();
    for (const auto& message : opened.errors.messages) {
        out << "\n" << message.title << ": " << message.text;
    }
    out << "\nfiles:";
    // The order of directory_iterator is unspecified, so the full-disk test compares this list
    // only when the folder should hold a single name.
    for (const auto& entry : fs::directory_iterator(folder)) {
        out << " " << entry.path().filename().string();
    }
    return out.str();
}

class DiskTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::text::InstallTurkishLocale();
        // The mount point is a subfolder of the temporary folder, and the store file is placed
        // inside it, so every create and write of the store lands on the small file system.
        mountPoint = folder.path() / "disk";
        fs::create_directory(mountPoint);
        path = (mountPoint / "Parametre.DAT").string();
    }

    // When the small file system could not be set up, the test is marked failed with the reason,
    // yet the answer is still returned, so the checks that follow also run against its text.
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

// Expands to the support macro with this fixture's mountPoint, so it can be used only inside
// DiskTroubleTest tests.
#define SKIP_WITHOUT_SMALL_FILE_SYSTEMS() TAVLO_SKIP_WITHOUT_SMALL_FILE_SYSTEMS(mountPoint)

TEST_F(DiskTroubleTest, CreatingOnAFullDiskSaysTheDiskIsFullAndLeavesNothing) {
    SKIP_WITHOUT_SMALL_FILE_SYSTEMS();
    ChildAnswer answer = Run([&] {
        // The disk is filled before the open, so the create of the missing file is what meets the
        // lack of room.
        FillUp(mountPoint);
        return OpenAndTell(mountPoint, path);
    });
    const std::string title =
        "\nTablo Oluşturma Hatası: Hata: " + path + " tablosu oluşturulurken hata oluştu. (" + AnswerText(kDiskFull);
    // rfind(prefix, 0) returns 0 only when the text begins with the prefix, so the message may go
    // on after the disk-full wording.
    EXPECT_EQ(answer.text.rfind("level=3 code=" + std::to_string(kDiskFull) + title, 0), 0u) << answer.text;
    // find returns npos only when "kilitli" appears nowhere in the answer, whether in the messages
    // or in the file list.
    EXPECT_EQ(answer.text.find("kilitli"), std::string::npos) << answer.text;
    // The part from "\nfiles:" to the end must name only the filler, so the failed create must
    // leave no building copy or journal beside it.
    EXPECT_EQ(answer.text.substr(answer.text.find("\nfiles:")), "\nfiles: " + std::string(kFiller)) << answer.text;
}

TEST_F(DiskTroubleTest, CreatingOnAReadOnlyFileSystemSaysSo) {
    SKIP_WITHOUT_SMALL_FILE_SYSTEMS();
    ChildAnswer answer = Run([&] {
        // If the remount fails, its problem text becomes the answer, and the prefix check below
        // then fails and shows that text.
        if (std::string problem = tavlo::test::RemountReadOnly(mountPoint); !problem.empty()) {
            return problem;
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
        // The file is opened, and created if missing, while there is still room, so only the adds
        // that follow run out of space.
        if (opened.file.OpenFile() != kLevelBenign) {
            return std::string("open failed");
        }
        FillUp(mountPoint);
        std::ostringstream out;
        int code = kNoError;
        // Up to 200 records of about 4000 bytes each are added until one answers anything but
        // kNoError; code keeps that first failing answer, or kNoError if all of them fit.
        for (int i = 0; i < 200 && code == kNoError; ++i) {
            opened.record = {"P" + std::to_string(i), 0, 0, "", "", "", std::string(4000, 'd')};
            code = opened.file.TryAdd();
        }
        // The message count shows that a refused TryAdd reports only through its return code.
        out << "add=" << code << " messages=" << opened.errors.messages.size();
        opened.file.CloseFile();
        ParamFile again(path);
        out << " reopen=" << again.file.OpenFile() << " records=" << again.file.Records();
        return out.str();
    });
    // The record count is cut off before the comparison, since the test does not fix how many adds
    // fit; what it does compare is the disk-full code, no messages, and a reopen that answers 0.
    EXPECT_EQ(answer.text.substr(0, answer.text.find(" records=")),
              "add=" + std::to_string(kDiskFull) + " messages=0 reopen=0")
        << answer.text;
}

} // namespace
} // namespace store_test
