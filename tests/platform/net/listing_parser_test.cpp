/*
 * Tests ParseListing directly on text with a fixed today of 2024-03-10, so rows without a year
 * resolve the same way on every run. A parameterized table gives one row per case with its
 * expected name, date, time, size and attribute, covering Unix, DOS/IIS and machine-listing rows.
 * Further tests check which rows are skipped without failing, which single rows fail the whole
 * listing, and line endings including a missing last one.
 */
#include "platform/net/listing_parser.h"

#include <gtest/gtest.h>

#include "platform/clock/clock.h"

namespace {

using platform::clock::DayNumber;
using platform::clock::TimeNumber;
using platform::net::DirListingEntry;
using platform::net::kAttribFolder;
using platform::net::ListingForm;
using platform::net::ParseListing;

// A function, not a constant: the clock layer's tables are not there yet while constants are made.
std::int32_t Today() {
    // With today 2024-03-10, a yearless "Dec 24" resolves to 2023, while "Mar 11", one day ahead,
    // still resolves to 2024.
    return DayNumber(2024, 3, 10);
}

// date and time hold DayNumber and TimeNumber values, with 0 where the row gives none; attrib is 0
// or kAttribFolder.
struct RowCase {
    const char* row;
    ListingForm form;
    const char* name;
    std::int32_t date;
    std::int32_t time;
    std::int64_t size;
    std::uint8_t attrib;
};

// Without this, gtest would print the struct's bytes; with it, a failing case shows its raw row.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.row;
}

class ListingRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ListingRowTest, ReadsTheEntry) {
    const RowCase& c = GetParam();
    // CRLF is appended as a server ends each row; badRow is streamed out to show which row failed.
    const auto result = ParseListing(std::string(c.row) + "\r\n", c.form, Today());
    ASSERT_TRUE(result.ok) << result.badRow;
    ASSERT_EQ(result.entries.size(), 1u);
    const DirListingEntry& e = result.entries[0];
    EXPECT_EQ(e.NAME, c.name);
    EXPECT_EQ(e.DATE, c.date);
    EXPECT_EQ(e.TIME, c.time);
    EXPECT_EQ(e.SIZE, c.size);
    EXPECT_EQ(e.ATTRIB, c.attrib);
}

constexpr ListingForm L = ListingForm::List;
constexpr ListingForm M = ListingForm::Mlsd;

// Traced cases: a size of 8589934592 needs the 64-bit size field. A link row keeps only the name
// before " -> ", and blanks inside a name are kept. On DOS rows, 12:05AM gives 0:05, "01:00 PM"
// with a blank gives 13:00, and the years 99 and 24 give 1999 and 2024. On machine rows, the
// seconds fraction .789 is dropped, a folder gets size 0, and a row without modify gets date and
// time 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ListingRowTest,
    ::testing::Values(
        // Unix rows: no year within the last months (a date ahead of today is last year's), else a year.
        RowCase{"-rw-r--r--   1 owner group     1234 Mar  5 12:34 PROG.EXE", L, "PROG.EXE", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 0, 0), 1234, 0},
        RowCase{"-rw-r--r--   1 owner group       10 Mar 11 07:00 yarin.txt", L, "yarin.txt", DayNumber(2024, 3, 11),
                TimeNumber(7, 0, 0, 0), 10, 0},
        RowCase{"-rw-r--r--   1 owner group     1234 Dec 24 09:00 Yilsonu.dat", L, "Yilsonu.dat",
                DayNumber(2023, 12, 24), TimeNumber(9, 0, 0, 0), 1234, 0},
        RowCase{"-rw-r--r--   1 owner group       99 Jan  2  2019 eski.dll", L, "eski.dll", DayNumber(2019, 1, 2), 0,
                99, 0},
        RowCase{"drwxr-xr-x   2 owner group     4096 Mar  1 08:00 Alt", L, "Alt", DayNumber(2024, 3, 1),
                TimeNumber(8, 0, 0, 0), 0, kAttribFolder},
        RowCase{"-rw-r--r-- 1 ftp 77 Feb 29 23:59 artik.txt", L, "artik.txt", DayNumber(2024, 2, 29),
                TimeNumber(23, 59, 0, 0), 77, 0},
        RowCase{"-rw-r--r--   1 o g 5 Mar  5 12:34 Kur Dosyası  v2.exe", L, "Kur Dosyası  v2.exe",
                DayNumber(2024, 3, 5), TimeNumber(12, 34, 0, 0), 5, 0},
        RowCase{"lrwxrwxrwx   1 o g 8 Mar  5 12:34 son.exe -> PROG.EXE", L, "son.exe", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 0, 0), 8, 0},
        RowCase{"-rw-r--r--   1 o g 5 Mar  5 12:34 \xDE\xFEk.txt", L, "Şşk.txt", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 0, 0), 5, 0},
        RowCase{"-rw-r--r--   1 o g 8589934592 Mar  5 12:34 big.bin", L, "big.bin", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 0, 0), 8589934592LL, 0},
        // DOS / IIS rows: two- and four-digit years, 12-hour and 24-hour clocks.
        RowCase{"03-05-24  12:34PM               1234 PROG.EXE", L, "PROG.EXE", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 0, 0), 1234, 0},
        RowCase{"03-05-24  12:05AM       <DIR>          Alt Klasör", L, "Alt Klasör", DayNumber(2024, 3, 5),
                TimeNumber(0, 5, 0, 0), 0, kAttribFolder},
        RowCase{"03-05-2024  17:45                2048 Ortak.txt", L, "Ortak.txt", DayNumber(2024, 3, 5),
                TimeNumber(17, 45, 0, 0), 2048, 0},
        RowCase{"12-31-99  11:59PM                  1 y2k.txt", L, "y2k.txt", DayNumber(1999, 12, 31),
                TimeNumber(23, 59, 0, 0), 1, 0},
        RowCase{"01-02-1998  01:00 PM               10 ayri.txt", L, "ayri.txt", DayNumber(1998, 1, 2),
                TimeNumber(13, 0, 0, 0), 10, 0},
        RowCase{"03/05/24  09:15AM                  3 egik.txt", L, "egik.txt", DayNumber(2024, 3, 5),
                TimeNumber(9, 15, 0, 0), 3, 0},
        // Machine listing: facts in any order and case, names with blanks and semicolons.
        RowCase{"type=file;size=1234;modify=20240305123456; PROG.EXE", M, "PROG.EXE", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 56, 0), 1234, 0},
        RowCase{"Type=dir;Modify=20240305123456;perm=el; Alt", M, "Alt", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 56, 0), 0, kAttribFolder},
        RowCase{"modify=20240305123456.789;type=file;size=5; a b;c.txt", M, "a b;c.txt", DayNumber(2024, 3, 5),
                TimeNumber(12, 34, 56, 0), 5, 0},
        RowCase{"type=file; bos.txt", M, "bos.txt", 0, 0, 0, 0}));

// Rows that name no entry: the listing is read, and they are not in it.
TEST(ListingParser, RowsWithoutAnEntryAreLeftOut) {
    // A total line, a blank line, "." and "..", and a character device row are all skipped, and
    // the listing still reads as ok.
    const auto list = ParseListing("total 24\r\n\r\n"
                                   "drwxr-xr-x 2 o g 4096 Mar  1 08:00 .\r\n"
                                   "drwxr-xr-x 2 o g 4096 Mar  1 08:00 ..\r\n"
                                   "crw-r--r-- 1 o g 0 Mar  1 08:00 aygit\r\n"
                                   "03-05-24  12:34PM       <DIR>          ..\r\n",
                                   L, Today());
    ASSERT_TRUE(list.ok) << list.badRow;
    EXPECT_TRUE(list.entries.empty());
    // cdir, pdir and OS.unix=slink types are skipped in the same way.
    const auto machine = ParseListing("type=cdir;modify=20240305123456; /_Prg\r\n"
                                      "type=pdir;modify=20240305123456; /\r\n"
                                      "type=OS.unix=slink:/etc;modify=20240305123456; link\r\n",
                                      M, Today());
    ASSERT_TRUE(machine.ok) << machine.badRow;
    EXPECT_TRUE(machine.entries.empty());
}

// One row that cannot be read fails the whole listing: an unknown form must not pass as an empty or a
// shortened folder.
TEST(ListingParser, ARowThatCannotBeReadFailsTheListing) {
    // The failing rows include an unknown month, hour 25, day 32, Feb 30 of a non-leap year, a
    // missing name, a size too large for 64 bits, month 13, 13PM, a one-digit year, a non-numeric
    // size, a short modify, no "; " before the name, no type, and no facts at all.
    const std::vector<std::pair<ListingForm, std::string>> bad = {
        {L, "garbage"},
        {L, "-rw-r--r-- 1 o g 12 Foo  5 12:34 x"},
        {L, "-rw-r--r-- 1 o g 12 Mar  5 25:00 x"},
        {L, "-rw-r--r-- 1 o g 12 Mar 32 12:34 x"},
        {L, "-rw-r--r-- 1 o g 12 Feb 30  2023 x"},
        {L, "-rw-r--r-- 1 o g 12 Mar  5 12:34"},
        {L, "-rw-r--r-- 1 o g 99999999999999999999 Mar  5 12:34 x"},
        {L, "13-05-24  12:00PM  1 x"},
        {L, "03-05-24  13:00PM  1 x"},
        {L, "03-05-24  12:00PM  abc x"},
        {L, "03-05-24  12:00PM  12"},
        {L, "03-05-4  12:00PM  12 x"},
        {M, "size=abc;type=file; x"},
        {M, "type=file;modify=2024; x"},
        {M, "type=file;modify=20241305123456; x"},
        {M, "type=file;size=1;"},
        {M, "type=file;size=1 x"},
        {M, "size=1; x"},
        {M, "nofacts"},
    };
    for (const auto& [form, row] : bad) {
        // The bad row follows a good row, so the empty entries check shows that rows already read
        // are dropped. In LIST text a further good row comes after it as well.
        const std::string text = "03-05-24  12:34PM  1 first.txt\r\n" + row + "\r\n03-05-24  12:34PM  1 last.txt\r\n";
        const std::string machineText = "type=file;size=1; first.txt\r\n" + row + "\r\n";
        const auto result = ParseListing(form == L ? text : machineText, form, Today());
        EXPECT_FALSE(result.ok) << row;
        // badRow is the failing row without its CRLF.
        EXPECT_EQ(result.badRow, row);
        EXPECT_TRUE(result.entries.empty()) << row;
    }
}

TEST(ListingParser, LineEndsAndTheLastRowWithoutOne) {
    // LF-only line ends and a final row without any line end both read. An empty text is ok and
    // holds no entries.
    const auto result = ParseListing("03-05-24  12:34PM  1 a.txt\n03-05-24  12:34PM  2 b.txt", L, Today());
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[0].NAME, "a.txt");
    EXPECT_EQ(result.entries[1].NAME, "b.txt");
    EXPECT_EQ(result.entries[1].SIZE, 2);
    EXPECT_TRUE(ParseListing("", L, Today()).ok);
}

} // namespace
