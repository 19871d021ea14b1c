// The monthly update log: the line byte for byte, the file of each month, and a line that cannot be written.

#include "platform/clock/clock.h"
#include "platform/os/paths.h"
#include "updater/update_log.h"
#include "updater_folder.h"

#include <filesystem>

namespace {

using platform::clock::DayNumber;
using platform::clock::TimeNumber;
using updater::UpdateLogStamp;

struct LineCase {
    const char* what;
    UpdateLogStamp stamp;
    std::string text;
    std::string bytes;
};

TEST(UpdateLogLineTest, FieldsInOrderWithTabsAndCrLf) {
    const LineCase cases[] = {
        {"plain",
         {DayNumber(2024, 3, 5), TimeNumber(9, 7, 5, 42), "PC01", "user1"},
         "abc",
         "05.03.2024\tPC01\tuser1\t09:07:05\tabc\r\n"},
        {"empty text",
         {DayNumber(2024, 3, 5), TimeNumber(23, 59, 59, 99), "PC01", "user1"},
         "",
         "05.03.2024\tPC01\tuser1\t23:59:59\t\r\n"},
        {"no names", {DayNumber(1999, 12, 31), TimeNumber(0, 0, 0, 0), "", ""}, "x", "31.12.1999\t\t\t00:00:00\tx\r\n"},
        // The text goes in as given: blanks, a TAB and a line break of its own stay; Turkish letters become
        // their Windows-1254 bytes.
        {"text as given",
         {DayNumber(2024, 10, 1), TimeNumber(12, 0, 1, 0), "PC01", "Şükrü"},
         "-- Güncelleme Hatası: (0) İ\tz\r\n  ",
         "01.10.2024\tPC01\t\xDE\xFCkr\xFC\t12:00:01\t-- G\xFCncelleme Hatas\xFD: (0) \xDD\tz\r\n  \r\n"},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(updater::UpdateLogLine(c.stamp, c.text), c.bytes) << c.what;
    }
}

TEST(UpdateLogLineTest, FileNameHoldsYearAndMonth) {
    EXPECT_EQ(updater::UpdateLogFileName(DayNumber(2024, 3, 31)), "OrvakUpdate\\Log-202403.txt");
    EXPECT_EQ(updater::UpdateLogFileName(DayNumber(2025, 12, 1)), "OrvakUpdate\\Log-202512.txt");
}

class UpdateLogFileTest : public UpdaterFolderTest {};

// Each line is appended to its month's file; the first line of a month starts that month's file and leaves
// the earlier month's lines alone.
TEST_F(UpdateLogFileTest, MonthChangeStartsANewFile) {
    const UpdateLogStamp march{DayNumber(2024, 3, 31), TimeNumber(23, 59, 58, 0), "PC01", "user1"};
    const UpdateLogStamp april{DayNumber(2024, 4, 1), TimeNumber(0, 0, 1, 0), "PC01", "user1"};
    updater::AppendUpdateLogLine(march, "bir", march.day);
    updater::AppendUpdateLogLine(march, "iki", march.day);
    updater::AppendUpdateLogLine(april, "üç", april.day);
    EXPECT_EQ(Read("OrvakUpdate/Log-202403.txt"), "31.03.2024\tPC01\tuser1\t23:59:58\tbir\r\n"
                                                  "31.03.2024\tPC01\tuser1\t23:59:58\tiki\r\n");
    EXPECT_EQ(Read("OrvakUpdate/Log-202404.txt"), "01.04.2024\tPC01\tuser1\t00:00:01\t\xFC\xE7\r\n");
}

// The real call: today's file below the current folder, the names of this computer and user.
TEST_F(UpdateLogFileTest, WriteUpdateLogAppendsTodaysLine) {
    const std::int32_t today = platform::clock::Today();
    updater::WriteUpdateLog("İşlem tamamlandı");
    const std::string file = platform::os::ToNative(updater::UpdateLogFileName(today));
    const std::string bytes = Read(file);
    const std::string prefix =
        updater::UpdateLogLine({today, 0, platform::os::ComputerName(), platform::os::UserName()}, "").substr(0, 11);
    EXPECT_EQ(bytes.rfind(prefix, 0), 0u) << bytes;
    std::string names(1, '\t');
    names.append(platform::os::ComputerName()).append(1, '\t').append(platform::os::UserName()).append(1, '\t');
    EXPECT_NE(bytes.find(names), std::string::npos);
    const std::string tail = "\t\xDD\xFElem tamamland\xFD\r\n";
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

// Without the updater folder the line is lost, and nothing else happens.
TEST_F(UpdateLogFileTest, LineWithoutFolderIsLost) {
    std::filesystem::remove_all(Path("OrvakUpdate"));
    updater::WriteUpdateLog("kayıp");
    EXPECT_FALSE(Exists("OrvakUpdate"));
}

// A link planted under the month's file name (to a file outside, to nowhere, or a second name of an outside
// file) is never written through: the line is lost and the outside file stays as it was.
TEST_F(UpdateLogFileTest, LinkUnderTheMonthsNameIsNeverWrittenThrough) {
    tavlo::test::TempFolder outside("tavlo-log-outside");
    outside.WriteFile("hedef.txt", "dokunulmaz");
    outside.WriteFile("ikinci.txt", "dokunulmaz");
    const UpdateLogStamp march{DayNumber(2024, 3, 5), TimeNumber(9, 0, 0, 0), "PC01", "user1"};
    const UpdateLogStamp april{DayNumber(2024, 4, 5), TimeNumber(9, 0, 0, 0), "PC01", "user1"};
    const UpdateLogStamp may{DayNumber(2024, 5, 5), TimeNumber(9, 0, 0, 0), "PC01", "user1"};
    std::filesystem::create_symlink(outside / "hedef.txt", Path("OrvakUpdate/Log-202403.txt"));
    std::filesystem::create_symlink(outside / "yok.txt", Path("OrvakUpdate/Log-202404.txt"));
    std::filesystem::create_hard_link(outside / "ikinci.txt", Path("OrvakUpdate/Log-202405.txt"));
    updater::AppendUpdateLogLine(march, "bir", march.day);
    updater::AppendUpdateLogLine(april, "iki", april.day);
    updater::AppendUpdateLogLine(may, "üç", may.day);
    EXPECT_EQ(tavlo::test::ReadText(outside / "hedef.txt"), "dokunulmaz");
    EXPECT_FALSE(std::filesystem::exists(outside / "yok.txt"));
    EXPECT_EQ(tavlo::test::ReadText(outside / "ikinci.txt"), "dokunulmaz");
}

} // namespace
