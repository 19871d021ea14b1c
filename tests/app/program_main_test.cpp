/*
 * Tests the program's real start and stop in-process through RunProgram. The window it is given
 * records the command line, the globals, the locale and the file managers as the program leaves
 * them. Captured standard error is split into lines and compared with the expected log lines. The
 * settings file's content is checked after each run.
 */
#include "app/program_main.h"

#include "app_fixture.h"
#include "core/data/file_managers.h"
#include "core/data/globals.h"
#include "platform/messages/presenter.h"
#include "platform/os/command_line.h"
#include "platform/os/debug_output.h"
#include "platform/settings/ini_file.h"
#include "platform/text/locale.h"

#include <sys/stat.h>
#include <vector>

namespace {

using app::RunProgram;

// The frame lines: the 40-character start of the starting line plus 73 '=' signs, or the
// 39-character start of the closing line plus 74, give the 113 characters checked below.
const std::string kStarting = "[Nettalk Template] Application Starting " + std::string(73, '=');
const std::string kClosing = "[Nettalk Template] Application Closing " + std::string(74, '=');
const std::string kVersion = "[Nettalk Template] NetTalk Template version 10.47";
const std::string kObject = "[Nettalk Template] NetTalk Object version 10.47";
const std::string kClosingDown = "[Nettalk Template] Closing Down NetTalk (Object) version 10.47";
constexpr const char* kWindowLine = "(main window runs)";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The second and fourth version lines only name the kit's tools; they are matched by their start.
bool SameLine(const std::string& actual, const std::string& expected) {
    // A trailing '*' turns the expected line into a prefix, which is compared with rfind at
    // position 0.
    if (expected.back() == '*') {
        return actual.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    }
    return actual == expected;
}

class ProgramRun : public ProgramFolder {
protected:
    // Runs the program's real start and stop around a window that records what it found.
    int Run(
        const std::string& commandLine, const std::function<void()>& window = [] {}) {
        platform::os::SetCommandLine(commandLine);
        ::testing::internal::CaptureStderr();
        // The window lambda runs once the program has started, so what it records is the state the
        // main window would see.
        const int status = RunProgram([&] {
            platform::os::DebugOutput(kWindowLine);
            seenCommandLine_ = platform::os::CommandLine();
            seenRunMany_ = Glo.RunMany;
            seenButilPath_ = Glo.BUTIL_Path;
            localeInstalled_ = platform::text::Upper("çiğdem") == "ÇIĞDEM" &&
                               platform::messages::Caption(platform::messages::Answer::Ok) == "&Tamam";
            managersBuilt_ = Relate_Parametreler != nullptr && Relate_Firmalar != nullptr;
            window();
            return true;
        });
        // The capture must be read even when the run failed, or the next CaptureStderr in the same
        // test would find one still open.
        stderrLines_ = Lines(::testing::internal::GetCapturedStderr());
        return status;
    }

    std::vector<std::string> stderrLines_;
    std::string seenCommandLine_;
    // Start values no run would set, so a window that never ran shows up in the checks.
    int seenRunMany_ = -1;
    std::string seenButilPath_ = "(unset)";
    bool localeInstalled_ = false;
    bool managersBuilt_ = false;
};

TEST_F(ProgramRun, WritesTheKitLinesAroundTheMainWindowUnlessNetnolog) {
    // Four lines before the window and four after it, framed by the starting and closing lines;
    // entries ending in '*' are matched by their start only.
    const std::vector<std::string> logged = {
        kStarting,   kVersion, "[Nettalk Template] NetTalk Template using *", kObject,      "[Nettalk Template] *",
        kWindowLine, kVersion, "[Nettalk Template] NetTalk Template using *", kClosingDown, kClosing};
    const struct {
        const char* commandLine;
        std::vector<std::string> expected;
    } cases[] = {
        {"tavlo", logged},
        {"tavlo /DEBUG   ", logged},
        {"tavlo /netall", logged},
        {"tavlo /netnolog", {kWindowLine}},
        {"tavlo /NetNoLog /netall", {kWindowLine}},
        {"tavlo Path=/netnolog", logged}, // a switch is a whole token
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(c.commandLine), 0) << c.commandLine;
        ASSERT_EQ(stderrLines_.size(), c.expected.size()) << c.commandLine;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_TRUE(SameLine(stderrLines_[i], c.expected[i]))
                << c.commandLine << ": line " << i << " is " << stderrLines_[i];
        }
    }
    // The last run wrote the kit's lines: its first and last line are the frame lines, 113 characters each.
    ASSERT_FALSE(stderrLines_.empty());
    EXPECT_EQ(stderrLines_.front().size(), 113u);
    EXPECT_EQ(stderrLines_.back().size(), 113u);
}

TEST_F(ProgramRun, TheCommandLineEndsInNeterrorsBeforeAnythingReadsIt) {
    ASSERT_EQ(Run("tavlo /DEBUG   "), 0);
    // The trailing blanks are gone and the added switch comes after a single space.
    EXPECT_EQ(seenCommandLine_, "tavlo /DEBUG /neterrors");
}

TEST_F(ProgramRun, TheMainWindowRunsWithLocaleManagersAndPreservedGlobalsInPlace) {
    // Resets the case pairs, so only this run can have made the Turkish case mapping work.
    platform::text::InstallCasePairs(","); // undo what an earlier run installed
    ASSERT_EQ(Run("tavlo"), 0);
    EXPECT_TRUE(localeInstalled_);
    EXPECT_TRUE(managersBuilt_);
}

// Globals start cleared whatever an earlier run left, and the shared folder listing is freed at the end.
TEST_F(ProgramRun, GlobalsAreClearedAtTheStartAndTheListingFreedAtTheEnd) {
    Glo.Debug = 1;
    Glo.AppPath = "/eski/yer";
    Glo.ComputerName = "ESKI";
    Glo.DirCount = 7;
    FilesQueue.resize(3);
    bool cleared = false;
    ASSERT_EQ(Run("tavlo",
                  [&] {
                      cleared = Glo.Debug == 0 && Glo.AppPath.empty() && Glo.ComputerName.empty() &&
                                Glo.DirCount == 0 && FilesQueue.empty();
                      // Refilled inside the window, so the empty listing checked afterwards shows
                      // that the program's stop step freed it.
                      FilesQueue.resize(5);
                  }),
              0);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(FilesQueue.empty());
}

TEST_F(ProgramRun, ANewSettingsFileHoldsThePreservedGlobalsAndTheBookkeeping) {
    ASSERT_FALSE(std::filesystem::exists(SettingsFile()));
    ASSERT_EQ(Run("tavlo"), 0);
    EXPECT_EQ(seenRunMany_, 0);
    EXPECT_EQ(seenButilPath_, "");
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Preserved]\r\nGlo:RunMany=0\r\nGlo:BUTIL_Path=\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");
}

TEST_F(ProgramRun, RunManyKeepsItsLowestEightBits) {
    const struct {
        const char* stored;
        int value;
    } cases[] = {{"1", 1}, {"256", 0}, {"257", 1}, {"255", 255}, {"-1", 255}, {"abc", 0}, {"", 0}, {"3 copies", 3}};
    for (const auto& c : cases) {
        WriteBytes(SettingsFile(), std::string("[Preserved]\r\nGlo:RunMany=") + c.stored + "\r\n");
        ASSERT_EQ(Run("tavlo"), 0);
        EXPECT_EQ(seenRunMany_, c.value) << c.stored;
        // The program writes the cut value back, so the file then holds the same number.
        EXPECT_EQ(platform::settings::ReadIniValue("Preserved", "Glo:RunMany", "", SettingsFile()),
                  std::to_string(c.value))
            << c.stored;
    }
}

TEST_F(ProgramRun, AChangedMaintenanceFolderReachesTheFileAtANormalEnd) {
    WriteBytes(SettingsFile(), "; kept\r\n[Main]\r\nXPos=5\r\n[Preserved]\r\nGlo:BUTIL_Path=/old/place\r\n");
    // The window sets a new path with trailing blanks. It shows only in the file written at the
    // end, with the blanks gone, while this run still saw the old path.
    ASSERT_EQ(Run("tavlo", [] { Glo.BUTIL_Path = "/opt/kayıt aracı   "; }), 0);
    EXPECT_EQ(seenButilPath_, "/old/place");
    EXPECT_EQ(ReadBytes(SettingsFile()), "; kept\r\n[Main]\r\nXPos=5\r\n[Preserved]\r\nGlo:BUTIL_Path=/opt/kay\xFDt "
                                         "arac\xFD\r\nGlo:RunMany=0\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");
    // The second run reads back the path the first one wrote, as it was set but without its
    // trailing blanks.
    ASSERT_EQ(Run("tavlo"), 0);
    EXPECT_EQ(seenButilPath_, "/opt/kayıt aracı");
}

TEST_F(ProgramRun, AMissingDeploymentEndsTheProgramBeforeAnyFileOpens) {
    std::filesystem::remove(deployment_);
    std::vector<platform::messages::Message> shown;
    platform::messages::InstallPresenter([&](const platform::messages::Message& message) {
        shown.push_back(message);
        return platform::messages::Answer::Ok;
    });
    bool windowRan = false;
    const int status = Run("tavlo", [&] { windowRan = true; });
    platform::messages::InstallPresenter({});
    EXPECT_NE(status, 0);
    EXPECT_FALSE(windowRan);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("bulunamadı"), std::string::npos) << shown[0].text;
    // The program ended before it read or wrote the settings file, so no file was made.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// A pipe at the settings file's name would hold the start for ever: the program tells the user, runs its
// window with the settings' defaults and leaves the pipe as it was.
TEST_F(ProgramRun, APipeAtTheSettingsFilesNameIsToldAndPassedOver) {
    // A named pipe at the settings file's name; opening it to read would wait for a writer for
    // ever.
    ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0600), 0);
    std::vector<platform::messages::Message> shown;
    platform::messages::InstallPresenter([&](const platform::messages::Message& message) {
        shown.push_back(message);
        return platform::messages::Answer::Ok;
    });
    const int status = Run("tavlo");
    platform::messages::InstallPresenter({});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seenRunMany_, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Ayar Dosyası Uyarısı");
    EXPECT_EQ(shown[0].text,
              "Ayar dosyası sıradan bir dosya değil; ayarlar okunmayacak ve kaydedilmeyecek:|" + SettingsFile());
    // lstat checks the name itself, which is still a pipe and was not replaced by a regular file.
    struct stat st {};
    ASSERT_EQ(::lstat(SettingsFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
