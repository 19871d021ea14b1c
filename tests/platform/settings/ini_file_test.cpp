/*
 * Tests the free functions ReadIniValue, WriteIniValue, WriteIniValues and RemoveIniEntry against
 * files laid down byte for byte with WriteBytes and checked afterwards with ReadBytes. Every test
 * runs in the SettingsFileFolder fixture, which installs the Turkish locale and names file_
 * without creating it. Reads are checked against tables of section, entry and expected value,
 * where "(default)" marks that the lookup found nothing. Writes are checked against the exact
 * bytes the file must hold. Further tests cover both line endings, read-only files and folders,
 * the mode and inode of a rewritten file, writes that change nothing, and random bytes.
 */
#include "platform/settings/ini_file.h"

#include "platform/settings/ini_manager.h"
#include "settings_fixture.h"

#include <chrono>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace platform::settings;
using namespace std::string_literals;

using IniFile = SettingsFileFolder;

// A file as users and other programs leave it: garbage, comments, lines without "=", a section given twice,
// the same entry twice, odd blanks and case, quotes, a Turkish value in Windows-1254, a header that never
// closes, a line ending CR CR LF, a NUL byte inside a value.
const std::string kMessy = "stray=before any section\r\n"
                           "garbage line without equals\r\n"
                           "[Main]\r\n"
                           "XPos=10\r\n"
                           "  ypos  =  20  \r\n"
                           "XPOS=99\r\n"
                           "; Width=5\r\n"
                           "Height\r\n"
                           "=nameless\r\n"
                           "Quoted=\"  spaced  \"\r\n"
                           "Half=\"open\r\n"
                           "Path=C:\\Firma \xDE\xFD\x6B\r\n"
                           "Cr=value\r\r\n"
                           "CrQuoted=\"quoted\"\r\r\n"
                           "Nul=before\0after\r\n"
                           "\r\n"
                           "[ preserved ]\r\n"
                           "[Broken\r\n"
                           "Glo:RunMany=1\r\n"
                           "[main]\r\n"
                           "XPos=777\r\n"
                           "Width=300\r\n"
                           "[Broken\r\n"
                           "Key=in broken\r\n"s;

// All rows read the same messy file. Section and entry names match in any case, and blanks around
// names and values are dropped. The first of two entries wins, so XPos is 10, not 99 or 777. A
// second "[main]" adds nothing, so Width stays default. A line starting with ";" and a line
// without "=" hold no entry. Quotes around a whole value come off, but a lone opening quote stays.
// Text after a NUL is lost.
TEST_F(IniFile, ReadsWhatAWindowsSettingsFileWouldRead) {
    WriteBytes(file_, kMessy);
    const struct {
        const char* section;
        const char* entry;
        const char* expected;
    } cases[] = {
        {"Main", "XPos", "10"},
        {"MAIN", "xpos", "10"},
        {"Main", "YPos", "20"},
        {"Main", "Width", "(default)"},
        {"Main", "Height", "(default)"},
        {"Main", "", "(default)"},
        {"Main", "Quoted", "  spaced  "},
        {"Main", "Half", "\"open"},
        {"Main", "Path", "C:\\Firma Şık"},
        {"Main", "Cr", "value"},
        {"Main", "CrQuoted", "quoted"},
        {"Main", "Nul", "before"},
        {"Preserved", "Glo:RunMany", "1"}, // below a header that never closes
        {"Nowhere", "XPos", "(default)"},
        {"Broken", "Key", "(default)"},
        {"", "stray", "(default)"},
    };
    for (const auto& c : cases) {
        // The section and entry are streamed into the failure message so that a failing row names
        // itself.
        EXPECT_EQ(ReadIniValue(c.section, c.entry, "(default)", file_), c.expected) << c.section << "/" << c.entry;
    }
}

// What only a whole file shows: its first bytes and its last.
TEST_F(IniFile, ReadsTheStartAndEndOfAFileAsAWindowsSettingsFileWould) {
    // Each row carries its own bytes because the cases test how a file begins or ends, which one
    // shared file cannot show.
    const struct {
        const char* name;
        std::string bytes;
        const char* section;
        const char* entry;
        const char* expected;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF[Main]\r\nXPos=10\r\n", "Main", "XPos", "10"},
        {"UTF-8 behind the mark", "\xEF\xBB\xBF[Main]\r\nPath=\xC5\x9E\xC4\xB1k\r\n", "Main", "Path", "Şık"},
        {"lone CR at the end", "[Main]\r\nXPos=10\r", "Main", "XPos", "10"},
        {"CR CR LF at the end", "[Main]\nXPos=10\r\r\n", "Main", "XPos", "10"},
        {"NUL ends the value", "[Main]\r\nXPos=10\0 20\r\nYPos=5\r\n"s, "Main", "YPos", "5"},
        {"NUL at the start of a value", "[Main]\r\nXPos=\0 20\r\n"s, "Main", "XPos", ""},
        {"unclosed header first", "[Main\r\n[Other]\r\nX=1\r\n", "Other", "X", "1"},
    };
    for (const auto& c : cases) {
        // WriteBytes replaces the whole file, so no row sees what the row before it wrote.
        WriteBytes(file_, c.bytes);
        EXPECT_EQ(ReadIniValue(c.section, c.entry, "(default)", file_), c.expected) << c.name;
    }
}

// A file saved by a UTF-8 editor keeps its mark and stays UTF-8; Windows-1254 text behind a stray mark stays
// Windows-1254; an unclosed header holds no entries, so a write finds the entry below it.
TEST_F(IniFile, AWriteKeepsTheFilesOwnFormAndFindsTheEntryItChanges) {
    // Each after field holds the exact bytes expected. The final read proves that what a write
    // puts down reads back as the value given. In the CR CR LF row, the rewritten line collapses
    // to a single CR LF while the untouched line B keeps its ending.
    const struct {
        const char* name;
        std::string before;
        const char* section;
        const char* entry;
        const char* value;
        std::string after;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF[Main]\r\nXPos=10\r\n", "Main", "XPos", "42", "\xEF\xBB\xBF[Main]\r\nXPos=42\r\n"},
        {"UTF-8 text", "\xEF\xBB\xBF[Main]\r\nXPos=10\r\n", "Main", "Şube", "Çankaya",
         "\xEF\xBB\xBF[Main]\r\nXPos=10\r\n\xC5\x9E\x75\x62\x65=\xC3\x87\x61nkaya\r\n"},
        {"Windows-1254 behind a mark", "\xEF\xBB\xBF[Main]\r\nA=\xDE\r\n", "Main", "B", "ş",
         "\xEF\xBB\xBF[Main]\r\nA=\xDE\r\nB=\xFE\r\n"},
        {"unclosed header", "[S]\r\nA=1\r\n[junk\r\nB=2\r\n", "S", "B", "3", "[S]\r\nA=1\r\n[junk\r\nB=3\r\n"},
        {"CR CR LF", "[S]\r\nA=1\r\r\nB=2\r\n", "S", "A", "5", "[S]\r\nA=5\r\nB=2\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(file_, c.before);
        // ASSERT ends the loop at the first failed write, since the byte comparison would
        // otherwise check a file the write never touched.
        ASSERT_TRUE(WriteIniValue(c.section, c.entry, c.value, file_)) << c.name;
        EXPECT_EQ(ReadBytes(file_), c.after) << c.name;
        EXPECT_EQ(ReadIniValue(c.section, c.entry, "", file_), c.value) << c.name;
    }
}

// The fixture only names file_, so these reads hit a missing file and return the default.
TEST_F(IniFile, AMissingFileReadsAsEmptyAndTheFirstWriteCreatesIt) {
    EXPECT_EQ(ReadIniValue("Preserved", "Glo:RunMany", "", file_), "");
    // Only trailing blanks come off the default: "  yok  " returns "  yok" with its two leading
    // blanks.
    EXPECT_EQ(ReadIniValue("Preserved", "Glo:RunMany", "  yok  ", file_), "  yok") << "trailing blanks off a default";
    EXPECT_TRUE(WriteIniValue("Preserved", "Glo:RunMany", "0", file_));
    // An empty value is still written, as "Glo:BUTIL_Path=" with nothing after the sign.
    EXPECT_TRUE(WriteIniValue("Preserved", "Glo:BUTIL_Path", "", file_));
    // With no file to copy a form from, the new file gets the section header once, the entries in
    // the order written, and CR LF endings.
    EXPECT_EQ(ReadBytes(file_), "[Preserved]\r\nGlo:RunMany=0\r\nGlo:BUTIL_Path=\r\n");
}

// The cut counts characters, not bytes: expected holds 1024 copies of the literal ş.
TEST_F(IniFile, ValuesAreCutAt1024CharactersOnRead) {
    const std::string longValue(5000, '\xFE'); // 5000 times ş on disk
    WriteBytes(file_, "[S]\r\nLong=" + longValue + "\r\nAfter=ok\r\n");
    std::string expected;
    for (int i = 0; i < 1024; ++i) {
        expected += "ş";
    }
    EXPECT_EQ(ReadIniValue("S", "Long", "", file_), expected);
    // The entry after the over-long line still reads, so the cut does not disturb the lines that
    // follow.
    EXPECT_EQ(ReadIniValue("S", "After", "", file_), "ok");

    // A long value is written whole; only the read is cut, and the lines around it stay.
    ASSERT_TRUE(WriteIniValue("S", "Long", std::string(3000, 'x'), file_));
    EXPECT_EQ(ReadBytes(file_), "[S]\r\nLong=" + std::string(3000, 'x') + "\r\nAfter=ok\r\n");
    // Reading back the whole 3000-character value written above still yields only the first 1024.
    EXPECT_EQ(ReadIniValue("S", "Long", "", file_), std::string(1024, 'x'));
}

// name becomes the test-name suffix through the generator at INSTANTIATE_TEST_SUITE_P, and end is
// appended after every line.
struct LineEnds {
    const char* name;
    const char* end;
};

class IniFileLineEnds : public IniFile, public ::testing::WithParamInterface<LineEnds> {
protected:
    // Every line, the last included, gets the parameter's ending, so one list builds both the CrLf
    // file and the Lf file.
    std::string Lines(std::initializer_list<const char*> lines) const {
        std::string out;
        for (const char* line : lines) {
            out += line;
            out += GetParam().end;
        }
        return out;
    }
};

// The expected file shows where each change lands. XPos in the first [Main] becomes "XPos=42",
// with the blanks off the value and the file's own spelling of the name kept. YPos goes after the
// last non-blank line of the first [Main], ahead of the blank line. The second [Main] is left
// alone. Removing A leaves an empty [Other]. The new section is added at the end. Every added line
// ends in the file's own line ending.
TEST_P(IniFileLineEnds, WritesChangeOnlyTheirOwnLine) {
    WriteBytes(file_,
               Lines({"junk ]]] [", "[Main]", "XPos=10", "no equals here", "", "[Main]", "XPos=5", "[Other]", "A=1"}));
    EXPECT_EQ(ReadIniValue("Main", "XPos", "", file_), "10");
    ASSERT_TRUE(WriteIniValue("main", "xpos", "42   ", file_));
    ASSERT_TRUE(WriteIniValue("Main", "YPos", "7", file_));
    ASSERT_TRUE(WriteIniValue("New", "Şube", "Çankaya", file_));
    ASSERT_TRUE(RemoveIniEntry("Other", "A", file_));
    EXPECT_EQ(ReadBytes(file_), Lines({"junk ]]] [", "[Main]", "XPos=42", "no equals here", "YPos=7", "", "[Main]",
                                       "XPos=5", "[Other]", "[New]", "\xDE\x75\x62\x65=\xC7\x61nkaya"}));
    // An upper-case ŞUBE finds the entry written as Şube, so name matching folds Turkish letters
    // under the installed locale.
    EXPECT_EQ(ReadIniValue("New", "ŞUBE", "", file_), "Çankaya");
}

// The first argument is the empty prefix, and the lambda turns each parameter's name into the
// suffix.
INSTANTIATE_TEST_SUITE_P(, IniFileLineEnds, ::testing::Values(LineEnds{"CrLf", "\r\n"}, LineEnds{"Lf", "\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The file's last line has no ending, so the write must add "\n" after "X=1" first. The LF it adds
// is copied from the file's only other line ending.
TEST_F(IniFile, ALastLineWithoutLineEndGetsOneBeforeTheNextLine) {
    WriteBytes(file_, "[A]\nX=1");
    ASSERT_TRUE(WriteIniValue("A", "Y", "2", file_));
    ASSERT_TRUE(WriteIniValue("B", "Z", "3", file_));
    EXPECT_EQ(ReadBytes(file_), "[A]\nX=1\nY=2\n[B]\nZ=3\n");
}

// CR and LF inside a value turn into blanks, so each CR LF pair becomes two blanks and no
// [Injected] section is ever created.
TEST_F(IniFile, AValueStaysOnItsOwnLine) {
    ASSERT_TRUE(WriteIniValue("A", "X", "one\r\n[Injected]\r\nY=2", file_));
    EXPECT_EQ(ReadIniValue("Injected", "Y", "(none)", file_), "(none)");
    EXPECT_EQ(ReadIniValue("A", "X", "", file_), "one  [Injected]  Y=2");
}

// The write and the remove both report false, and the bytes on disk stay exactly as kMessy.
TEST_F(IniFile, AReadOnlyFileLosesWritesAndStaysAsItWas) {
    WriteBytes(file_, kMessy);
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    EXPECT_FALSE(WriteIniValue("Main", "XPos", "1", file_));
    EXPECT_FALSE(RemoveIniEntry("Main", "XPos", file_));
    EXPECT_EQ(ReadBytes(file_), kMessy);
    // Reading is unaffected by the mode.
    EXPECT_EQ(ReadIniValue("Main", "XPos", "", file_), "10");
}

// With the folder at 0555, a missing file cannot be created. An existing file in it cannot be
// changed either, which fits a rewrite that goes through a new file and a rename.
TEST_F(IniFile, AReadOnlyFolderLosesWrites) {
    const std::string other = PathOf("other.INI");
    WriteBytes(other, kMessy);
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
    EXPECT_FALSE(WriteIniValue("Main", "XPos", "1", file_));
    EXPECT_FALSE(std::filesystem::exists(file_));
    EXPECT_FALSE(WriteIniValue("Main", "XPos", "1", other));
    EXPECT_EQ(ReadBytes(other), kMessy);
}

// The rewrite must carry over the 0640 mode, and the check below that counts folder entries shows
// no temporary file stays behind.
TEST_F(IniFile, AReplacedFileKeepsItsPermissions) {
    WriteBytes(file_, "[A]\r\nX=1\r\n");
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    ASSERT_TRUE(WriteIniValue("A", "X", "2", file_));
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1) << "no temporary file left";
}

// The file as the file system last saw it written: a rewrite replaces it by a rename (another inode) and
// moves its change time.
struct FileStamp {
    // The inode tells a renamed-in replacement from the same file, and changed is the status
    // change time.
    ino_t inode = 0;
    timespec changed{};
    // Both the seconds and the nanoseconds of the change time must be equal.
    bool operator==(const FileStamp& other) const {
        return inode == other.inode && changed.tv_sec == other.changed.tv_sec &&
               changed.tv_nsec == other.changed.tv_nsec;
    }
};

// stat follows links. A failure is only recorded through EXPECT, and the stamp then holds the
// zeroed fields.
FileStamp StampOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_ctim};
}

// Writes of what the file holds already leave it untouched, however the file spells it; a write that
// changes something still replaces it.
TEST_F(IniFile, AWriteThatChangesNothingLeavesTheFileUntouched) {
    // before spells things differently from what the writes below pass. It has blanks around "=",
    // a quoted value and a CR CR LF ending. It also already holds the bookkeeping section that an
    // IniManager Shutdown writes, so that case has nothing to add.
    const std::string before = "\xEF\xBB\xBF[Main]\r\nXPos = 10\r\nquoted=\"a b\"\r\nCr=1\r\r\n[__Dont_Touch_Me__]\r\n"
                               "Sectors=0\r\n";
    WriteBytes(file_, before);
    const struct {
        const char* name;
        std::function<bool()> write;
    } cases[] = {
        {"same value", [&] { return WriteIniValue("Main", "XPos", "10", file_); }},
        {"other case, trailing blanks", [&] { return WriteIniValue("MAIN", "xpos", "10   ", file_); }},
        {"quoted in the file", [&] { return WriteIniValue("Main", "quoted", "a b", file_); }},
        {"CR CR LF in the file", [&] { return WriteIniValue("Main", "Cr", "1", file_); }},
        {"several",
         [&] {
             // WriteIniValues writes several entries of one section in one call; here every value
             // already matches.
             return WriteIniValues("Main", {{"XPos", "10"}, {"Cr", "1"}}, file_);
         }},
        {"missing entry removed", [&] { return RemoveIniEntry("Main", "YPos", file_); }},
        {"bookkeeping",
         [&] {
             // Setup followed at once by Shutdown must find Sectors=0 already present and leave
             // the file as it is.
             IniManager manager;
             manager.Setup(file_, 0, 0);
             manager.Shutdown();
             return true;
         }},
    };
    // A change time only moves when something writes; a moment between writes makes a rewrite visible on
    // file systems with coarse times.
    const FileStamp original = StampOf(file_);
    for (const auto& c : cases) {
        // The pause lets a rewrite show as a new change time even on file systems with coarse
        // timestamps.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(c.write()) << c.name;
        // Both the inode and the change time must be unchanged, not only the bytes.
        EXPECT_EQ(StampOf(file_), original) << c.name;
        EXPECT_EQ(ReadBytes(file_), before) << c.name;
    }
    // A real change must replace the file, which proves the stamp comparison above can fail.
    ASSERT_TRUE(WriteIniValue("Main", "XPos", "11", file_));
    EXPECT_FALSE(StampOf(file_) == original);
    EXPECT_EQ(ReadIniValue("Main", "XPos", "", file_), "11");
}

// Files of random bytes (no "z" in any case, so that no section of the name written below can exist): a write
// only adds after what was there, and reads back.
TEST_F(IniFile, RandomBytesAreKeptAndNeverBreakAWrite) {
    // The fixed seed makes every round reproducible from its number.
    std::mt19937 random(1254);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 1999, so an empty file is among the inputs.
        std::string bytes(random() % 2000, '\0');
        for (char& b : bytes) {
            do {
                b = static_cast<char>(random() % 256);
            } while (b == 'z' || b == 'Z');
        }
        WriteBytes(file_, bytes);
        ASSERT_TRUE(WriteIniValue("Z", "k", "v", file_)) << round;
        const std::string after = ReadBytes(file_);
        // The original bytes must survive as an untouched prefix, so the write only added text
        // after them.
        ASSERT_EQ(after.substr(0, bytes.size()), bytes) << round;
        EXPECT_EQ(ReadIniValue("Z", "k", "", file_), "v") << round;
    }
}

} // namespace
