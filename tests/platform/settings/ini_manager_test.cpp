/*
 * Tests IniManager. Setup reads the settings file and keeps its name, ReadValue and WriteValue
 * work through it, and Shutdown writes back the "__Dont_Touch_Me__" bookkeeping section, whose
 * Sectors count announces the numbered Sectors_n items. Other tests cover window placements stored
 * and loaded, number clamping, writes from several threads, and the manager installed with
 * SetGlobalIniManager. RecordingManager overrides the LoadPreserved and StorePreserved hooks to
 * log when and with what state they run.
 */
#include "platform/settings/ini_manager.h"

#include "platform/settings/ini_file.h"
#include "platform/text/cp1254.h"
#include "settings_fixture.h"

#include <limits>
#include <thread>

namespace {

using namespace platform::settings;

using SettingsManager = SettingsFileFolder;

// Records what the settings file held when Setup called LoadPreserved.
class RecordingManager : public IniManager {
public:
    // It logs the file name and the item count as they stand when the hook runs, which shows that
    // Setup has set both before calling it.
    void LoadPreserved() override {
        calls.push_back("LoadPreserved:" + FileName() + ":" + std::to_string(BookkeepingItems().size()));
    }
    // Only the call itself is logged.
    void StorePreserved() override { calls.push_back("StorePreserved"); }
    std::vector<std::string> calls;
};

// The file does not exist until Shutdown, which writes the section with a count of zero and CR LF
// endings.
TEST_F(SettingsManager, ANewFileGetsTheBookkeepingSectionWithNoSectors) {
    IniManager manager;
    manager.Setup(file_, 0, 0);
    EXPECT_TRUE(manager.BookkeepingItems().empty());
    EXPECT_FALSE(std::filesystem::exists(file_)) << "Setup only reads";
    manager.Shutdown();
    EXPECT_EQ(ReadBytes(file_), "[__Dont_Touch_Me__]\r\nSectors=0\r\n");
}

// Sectors=2 makes only Sectors_1 and Sectors_2 items. Sectors_3 stays in the file but is not read.
// With nothing changed, Shutdown leaves every byte as it was.
TEST_F(SettingsManager, TheBookkeepingSectionKeepsWhatItHad) {
    const std::string before = "[Main]\r\nXPos=1\r\n[__Dont_Touch_Me__]\r\nSectors=2\r\nSectors_1=Main,1,2\r\n"
                               "Sectors_2=Preserved\r\nSectors_3=not counted\r\n";
    WriteBytes(file_, before);
    IniManager manager;
    manager.Setup(file_, 0, 0);
    EXPECT_EQ(manager.BookkeepingItems(), (std::vector<std::string>{"Main,1,2", "Preserved"}));
    manager.Shutdown();
    EXPECT_EQ(ReadBytes(file_), before);
}

// A damaged count reads as no items; the numbered entries stay in the file as they were.
TEST_F(SettingsManager, ADamagedSectorCountReadsNoItems) {
    // A negative, non-numeric, empty or too large count, or one beyond the int range, yields no
    // items. Shutdown then rewrites only the count line to "Sectors=0", keeping Sectors_1 and the
    // file's LF endings.
    for (const char* count : {"-3", "abc", "", "1001", "99999999999"}) {
        WriteBytes(file_, std::string("[__Dont_Touch_Me__]\nSectors=") + count + "\nSectors_1=x\n");
        IniManager manager;
        manager.Setup(file_, 0, 0);
        EXPECT_TRUE(manager.BookkeepingItems().empty()) << count;
        manager.Shutdown();
        EXPECT_EQ(ReadBytes(file_), "[__Dont_Touch_Me__]\nSectors=0\nSectors_1=x\n") << count;
    }
}

// The largest section a count may announce is read whole and written back byte for byte, in one rewrite.
TEST_F(SettingsManager, ALongBookkeepingSectionComesBackAsItWas) {
    // 1000 is the largest count accepted, unlike the 1001 above.
    std::string before = "[Main]\r\nXPos=1\r\n[__Dont_Touch_Me__]\r\nSectors=1000\r\n";
    for (int n = 1; n <= 1000; ++n) {
        before += "Sectors_" + std::to_string(n) + "=Bölüm" + std::to_string(n) + ",1,2\r\n";
    }
    // The file is stored in Windows-1254. The items are compared with the unconverted literals, so
    // reading converts them back.
    before = platform::text::ToCp1254(before);
    WriteBytes(file_, before);
    IniManager manager;
    manager.Setup(file_, 0, 0);
    const auto items = manager.BookkeepingItems();
    ASSERT_EQ(items.size(), 1000u);
    EXPECT_EQ(items.front(), "Bölüm1,1,2");
    EXPECT_EQ(items.back(), "Bölüm1000,1,2");
    manager.Shutdown();
    EXPECT_EQ(ReadBytes(file_), before);
}

// A single Setup makes exactly one hook call, with a count of 0 for the missing file.
TEST_F(SettingsManager, SetupKeepsTheNameBeforeLoadingThePreservedValues) {
    RecordingManager manager;
    manager.Setup(file_, 0, 0);
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"LoadPreserved:" + file_ + ":0"}));
    const std::string longName(300, 'n');
    // A second Setup with a 300-character name keeps only its first 260 characters.
    manager.Setup(longName, 0, 0);
    EXPECT_EQ(manager.FileName(), longName.substr(0, 260));
}

// A normal placement stores all six entries, and a fixed-size window leaves out Width and Height.
// A maximized or minimized window stores only the two flags and removes the numbers the earlier
// placement left.
TEST_F(SettingsManager, StoresAndLoadsWindowPlacements) {
    const struct {
        const char* name;
        WindowPlacementData data;
        bool resizable;
        const char* expectedFile;
    } cases[] = {
        {"normal resizable",
         {true, false, false, 10, 20, 300, 200},
         true,
         "[W]\r\nMaximize=No\r\nMinimize=No\r\nXPos=10\r\nYPos=20\r\nWidth=300\r\nHeight=200\r\n"},
        {"normal fixed size",
         {true, false, false, -5, 7, 300, 200},
         false,
         "[W]\r\nMaximize=No\r\nMinimize=No\r\nXPos=-5\r\nYPos=7\r\n"},
        {"maximized", {true, true, false, 10, 20, 300, 200}, true, "[W]\r\nMaximize=Yes\r\nMinimize=No\r\n"},
        {"minimized", {true, false, true, 10, 20, 300, 200}, true, "[W]\r\nMaximize=No\r\nMinimize=Yes\r\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file_);
        IniManager manager;
        manager.Setup(file_, 0, 0);
        // An earlier normal placement, whose numbers a maximized or minimized window removes.
        manager.StoreWindowPlacement("W", {true, false, false, 1, 2, 3, 4}, c.resizable);
        manager.StoreWindowPlacement("W", c.data, c.resizable);
        EXPECT_EQ(ReadBytes(file_), c.expectedFile) << c.name;

        // The values 111 to 444 are markers: a field that loading leaves alone keeps its marker.
        WindowPlacementData loaded{false, false, false, 111, 222, 333, 444};
        manager.LoadWindowPlacement("W", loaded, c.resizable);
        // Positions are expected only when neither flag is set, and sizes only when the window is
        // also resizable.
        const bool numbersStored = !c.data.maximized && !c.data.minimized;
        EXPECT_TRUE(loaded.stored) << c.name;
        EXPECT_EQ(loaded.maximized, c.data.maximized) << c.name;
        EXPECT_EQ(loaded.minimized, c.data.minimized) << c.name;
        EXPECT_EQ(loaded.x, numbersStored ? c.data.x : 111) << c.name;
        EXPECT_EQ(loaded.y, numbersStored ? c.data.y : 222) << c.name;
        EXPECT_EQ(loaded.width, numbersStored && c.resizable ? c.data.width : 333) << c.name;
        EXPECT_EQ(loaded.height, numbersStored && c.resizable ? c.data.height : 444) << c.name;
    }
}

// A missing Maximize entry, or a value other than the Yes and No seen above, leaves stored false
// and the given data untouched.
TEST_F(SettingsManager, WithoutAValidMaximizeEntryTheDesignPlacementStays) {
    for (const char* section : {"[W]\r\nXPos=5\r\n", "[W]\r\nMaximize=yes please\r\nXPos=5\r\n"}) {
        WriteBytes(file_, section);
        IniManager manager;
        manager.Setup(file_, 0, 0);
        WindowPlacementData data{false, false, false, 1, 2, 3, 4};
        manager.LoadWindowPlacement("W", data, true);
        EXPECT_FALSE(data.stored) << section;
        EXPECT_EQ(data.x, 1) << section;
    }
}

// 99999999999 stops at INT_MAX and -99999999999 at INT_MIN, while 2147483647 fits exactly.
TEST_F(SettingsManager, PlacementNumbersBeyondTheIntRangeStopAtItsEnds) {
    WriteBytes(file_, "[W]\r\nMaximize=No\r\nXPos=99999999999\r\nYPos=-99999999999\r\nWidth=2147483647\r\n");
    IniManager manager;
    manager.Setup(file_, 0, 0);
    WindowPlacementData data;
    manager.LoadWindowPlacement("W", data, true);
    EXPECT_EQ(data.x, std::numeric_limits<int>::max());
    EXPECT_EQ(data.y, std::numeric_limits<int>::min());
    EXPECT_EQ(data.width, std::numeric_limits<int>::max());
}

// Six threads each write 15 entries through one manager, 90 distinct entries in all. Each value is
// t*100+i, so thread 2's entry E7 holds "207". A lost update would show as a missing value.
TEST_F(SettingsManager, ThreadsWritingAtOnceLoseNoEntry) {
    IniManager manager;
    manager.Setup(file_, 0, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&manager, t] {
            for (int i = 0; i < 15; ++i) {
                manager.WriteValue("T" + std::to_string(t), "E" + std::to_string(i), std::to_string(t * 100 + i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < 6; ++t) {
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(manager.ReadValue("T" + std::to_string(t), "E" + std::to_string(i), ""),
                      std::to_string(t * 100 + i));
        }
    }
}

// With nullptr installed, GlobalIniManager still returns an object to call. Its write reaches no
// file, so XPos keeps the 3 written before.
TEST_F(SettingsManager, TheGlobalManagerIsTheInstalledOne) {
    IniManager manager;
    manager.Setup(file_, 0, 0);
    SetGlobalIniManager(&manager);
    GlobalIniManager().WriteValue("Main", "XPos", "3");
    SetGlobalIniManager(nullptr);
    GlobalIniManager().WriteValue("Main", "XPos", "4"); // no file: lost
    EXPECT_EQ(ReadIniValue("Main", "XPos", "", file_), "3");
}

} // namespace
