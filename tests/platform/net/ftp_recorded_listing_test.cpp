/*
 * Replays recorded LIST answers, stored as files under TAVLO_NET_LISTINGS, through a loopback
 * server. The tests check how the client reads Unix and DOS rows and how one unreadable row fails
 * the listing. RecordedListing does all the network work in its constructor: it changes to /_Prg,
 * chains the listing through onDone, waits for up to two done entries and indexes the entries by
 * name. The tests only inspect that result.
 */
#include "ftp_client_fixture.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/clock/clock.h"

namespace tavlo::test {
namespace {

using platform::net::DirListingEntry;
using platform::net::kAttribFolder;

// A folder change and a listing against a server that answers LIST with the recorded file.
struct RecordedListing {
    explicit RecordedListing(const std::string& file)
        : server(FtpServer::Recorded(std::string(TAVLO_NET_LISTINGS) + "/" + file)) {
        EXPECT_TRUE(server->Started());
        // The client is made only after the server starts, since its constructor needs the
        // server's HostAndPort.
        client = std::make_unique<RecordingClient>(server->HostAndPort());
        // The lambda captures the raw client pointer; the lambda lives inside that same client, so
        // the pointer is valid whenever it runs.
        client->onDone = [c = client.get()](const std::string& command) {
            if (command == "changedir") {
                c->GetDirListing("");
            }
        };
        client->ChangeDir("/_Prg");
        // The result is not asserted here; a run that ends on an error, as with broken.txt, leaves
        // its record for the test to check.
        client->RunUntilDone(2);
        for (const DirListingEntry& entry : client->DIRLISTINGQ) {
            byName[entry.NAME] = entry;
        }
    }
    std::unique_ptr<FtpServer> server;
    std::unique_ptr<RecordingClient> client;
    std::map<std::string, DirListingEntry> byName;
};

// The year is left unchecked because rows without a year get one chosen relative to today.
void ExpectDateTime(const DirListingEntry& entry, int month, int day, int hours, int minutes) {
    int y = 0;
    int m = 0;
    int d = 0;
    platform::clock::SplitDay(entry.DATE, y, m, d);
    EXPECT_EQ(m, month) << entry.NAME;
    EXPECT_EQ(d, day) << entry.NAME;
    EXPECT_EQ(entry.TIME, platform::clock::TimeNumber(hours, minutes, 0, 0)) << entry.NAME;
}

// A server without the machine listing is listed with LIST; its rows come as a Unix server writes them.
TEST(FtpRecordedListing, UnixRowsOfAServerWithoutMachineListing) {
    RecordedListing listed("unix.txt");
    RecordingClient* c = listed.client.get();
    auto& byName = listed.byName;
    ASSERT_TRUE(c->record.errors.empty()) << c->record.Joined();
    // A server without the machine listing is sent LIST, and MLSD never appears anywhere in the
    // conversation.
    EXPECT_NE(c->record.Joined().find("send LIST\r\n"), std::string::npos);
    EXPECT_EQ(c->record.Joined().find("MLSD"), std::string::npos);
    ASSERT_EQ(byName.size(), 5u) << c->record.Joined();
    EXPECT_EQ(byName["PROG.EXE"].SIZE, 1843200);
    EXPECT_EQ(byName["PROG.EXE"].ATTRIB, 0);
    ExpectDateTime(byName["PROG.EXE"], 3, 5, 12, 34);
    // A row that carries a year has no time of day, so its TIME is 0.
    EXPECT_EQ(byName["IQCQO.DLL"].DATE, platform::clock::DayNumber(2021, 1, 12));
    EXPECT_EQ(byName["IQCQO.DLL"].TIME, 0);
    EXPECT_EQ(byName["Yedek"].ATTRIB, kAttribFolder);
    EXPECT_EQ(byName["Kur Notları.txt"].SIZE, 733);
    EXPECT_EQ(byName["son.exe"].SIZE, 8);
    // Rows without a year lie within the year up to today.
    const std::int32_t today = platform::clock::Today();
    for (const auto& [name, entry] : byName) {
        // Only rows with a time, which are the rows without a year, are checked. They must fall no
        // later than tomorrow and within the last 367 days.
        if (entry.TIME != 0) {
            EXPECT_LE(entry.DATE, today + 1) << name;
            EXPECT_GT(entry.DATE, today - 367) << name;
        }
    }
}

TEST(FtpRecordedListing, DosRowsWithTwoAndFourDigitYearsAndCodePageNames) {
    RecordedListing listed("dos.txt");
    RecordingClient* c = listed.client.get();
    auto& byName = listed.byName;
    ASSERT_TRUE(c->record.errors.empty()) << c->record.Joined();
    ASSERT_EQ(byName.size(), 4u) << c->record.Joined();
    EXPECT_EQ(byName["PROG.EXE"].DATE, platform::clock::DayNumber(2024, 3, 5));
    EXPECT_EQ(byName["PROG.EXE"].TIME, platform::clock::TimeNumber(12, 34, 0, 0));
    EXPECT_EQ(byName["IQCQO.DLL"].DATE, platform::clock::DayNumber(2021, 1, 12));
    EXPECT_EQ(byName["IQCQO.DLL"].TIME, platform::clock::TimeNumber(9, 3, 0, 0));
    EXPECT_EQ(byName["Yedek"].ATTRIB, kAttribFolder);
    EXPECT_EQ(byName["Yedek"].TIME, platform::clock::TimeNumber(17, 5, 0, 0));
    EXPECT_EQ(byName["Kur Notları.txt"].DATE, platform::clock::DayNumber(2023, 12, 24));
    EXPECT_EQ(byName["Kur Notları.txt"].TIME, platform::clock::TimeNumber(0, 15, 0, 0));
}

TEST(FtpRecordedListing, ARowThatCannotBeReadEndsTheRun) {
    RecordedListing listed("broken.txt");
    RecordingClient* c = listed.client.get();
    ASSERT_EQ(c->record.errors.size(), 1u) << c->record.Joined();
    EXPECT_EQ(c->record.errors[0].first, "GetDirListing");
    EXPECT_NE(c->record.errors[0].second.find("okunamayan bir satır var (/_Prg): 03-05-24  12:34PM  bozuk satir"),
              std::string::npos)
        << c->record.errors[0].second;
    // The listing never reaches done, and its queue stays empty: a failed listing hands out no
    // entries.
    EXPECT_EQ(c->record.done, std::vector<std::string>{"changedir"});
    EXPECT_TRUE(c->DIRLISTINGQ.empty());
}

} // namespace
} // namespace tavlo::test
