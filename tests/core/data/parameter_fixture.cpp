/*
 * Gives each parameter test its own program folder, names its parameter file in the globals and
 * sets the computer and user names, then lets a test write seed records into that file and read
 * them back in key order. Seed and AllRecords each open the file and close it again before
 * returning, so TearDown can require the open count to be back at zero.
 */
#include "parameter_fixture.h"

#include "platform/clock/clock.h"
#include "platform/os/paths.h"

void ParameterTest::SetUp() {
    Glo.AppPath = program.path().string();
    Glo.ParametreFile = platform::os::JoinPath(Glo.AppPath, "Parametre.DAT");
    Glo.ComputerName = "ACC2";
    Glo.UserName = "mehmet";
}

void ParameterTest::TearDown() {
    if (!expectMessages) {
        // The streamed message is evaluated only when the expectation fails, so front() is reached
        // only when at least one message was recorded.
        EXPECT_TRUE(errors.messages.empty()) << errors.messages.front().title << ": " << errors.messages.front().text;
        EXPECT_TRUE(errors.endings.empty());
    }
    EXPECT_EQ(Access_Parametreler->OpenCount(), 0);
}

void ParameterTest::Seed(const std::vector<ParameterSeed>& seeds) {
    auto* file = Access_Parametreler;
    ASSERT_EQ(file->OpenFile(), platform::store::kNoError);
    file->EnsureOpen(2);
    const std::int32_t today = platform::clock::Today();
    for (const auto& seed : seeds) {
        // Each seed starts from a cleared record, so fields it leaves empty do not carry over from
        // the previous seed.
        file->ClearRecord();
        Parametreler& prm = ParametrelerRecord();
        prm.PARAMETRE = seed.name;
        prm.COMPUTERNAME = seed.computer;
        prm.USERNAME = seed.user;
        // Day offsets count from today: with today 45000 and fromDay -3 the start is 44997; no
        // offset stores 0, the no-limit value.
        prm.BASLANGIC = seed.fromDay ? today + *seed.fromDay : 0;
        prm.BITIS = seed.toDay ? today + *seed.toDay : 0;
        prm.DEGER = seed.value;
        prm.ACIKLAMA = seed.description;
        // EXPECT rather than ASSERT, so a failed add is reported with its name and the loop still
        // reaches CloseFile.
        EXPECT_EQ(file->TryAdd(), platform::store::kNoError) << seed.name;
    }
    file->CloseFile();
}

std::vector<Parametreler> ParameterTest::AllRecords() {
    std::vector<Parametreler> records;
    auto* file = Access_Parametreler;
    file->OpenFile();
    file->EnsureOpen(2);
    file->ClearRecord();
    file->SetOrder("PRM:TABLELINK");
    // The loop stops at the first status other than kNoError, whether that is the end of the file
    // or a read error.
    while (file->ReadNext() == platform::store::kNoError)
        records.push_back(ParametrelerRecord());
    file->CloseFile();
    return records;
}

std::vector<Parametreler> ParameterTest::RecordsNamed(const std::string& name) {
    std::vector<Parametreler> named;
    // Filters the full key-ordered read, so the matches keep key order.
    for (auto& record : AllRecords()) {
        if (record.PARAMETRE == name)
            named.push_back(record);
    }
    return named;
}
