#include "parameter_fixture.h"

#include "core/data/get_parameter.h"
#include "platform/settings/deployment.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <sys/stat.h>

namespace {

std::string RandomBytes(std::size_t count) {
    std::mt19937 generator(20261215);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Fresh managers open the file under another owner name; the test's own name comes back afterwards.
void CreateUnderOwner(const std::string& owner, const std::function<void()>& create) {
    auto& deployment = platform::settings::Deployment();
    const std::string own = deployment.ownerName;
    deployment.ownerName = owner;
    RebuildManagers();
    create();
    deployment.ownerName = own;
    RebuildManagers();
}

struct BadFileCase {
    const char* title;
    // Writes the bad file at the path it is given; seed adds records through the fixture first.
    std::function<void(ParameterTest&, const std::string&)> make;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const BadFileCase& value, std::ostream* out) {
    *out << value.title;
}

class BadFileTest : public ParameterTest, public ::testing::WithParamInterface<BadFileCase> {
public:
    void SeedMany(int count) {
        std::vector<ParameterSeed> seeds;
        for (int i = 0; i < count; ++i)
            seeds.push_back({"P" + std::to_string(i), "", "", {}, {}, std::string(300, 'd'), "açıklama"});
        Seed(seeds);
    }
};

void Truncate(const std::string& path, double keep) {
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(static_cast<double>(size) * keep));
}

const BadFileCase kBadFiles[] = {
    {"OtherOwnerName",
     [](ParameterTest&, const std::string&) { CreateUnderOwner("BASKASAHIPAD", [] { GetParameter("A"); }); }},
    {"RandomBytes", [](ParameterTest&, const std::string& path) { tavlo::test::WriteText(path, RandomBytes(8192)); }},
    {"ZeroLength", [](ParameterTest&, const std::string& path) { tavlo::test::WriteText(path, ""); }},
    {"TruncatedToHalf",
     [](ParameterTest& test, const std::string& path) {
         static_cast<BadFileTest&>(test).SeedMany(200);
         Truncate(path, 0.5);
     }},
    {"TruncatedInsideTheFirstPage",
     [](ParameterTest& test, const std::string& path) {
         static_cast<BadFileTest&>(test).SeedMany(10);
         std::filesystem::resize_file(path, 1000);
     }},
};

} // namespace

// Not a parameter file of this owner: the open fails with the store's reason, the program is ended after
// the message, and the file is left exactly as it was.
TEST_P(BadFileTest, OpenFailsWithTheStoresTextAndLeavesTheFileAlone) {
    GetParam().make(*this, FilePath());
    ASSERT_TRUE(std::filesystem::exists(FilePath()));
    const std::string before = tavlo::test::ReadText(FilePath());
    errors.messages.clear();
    expectMessages = true;

    EXPECT_EQ(GetParameter("A"), "");

    ASSERT_EQ(errors.messages.size(), 1u);
    const auto& message = errors.messages.front();
    EXPECT_EQ(message.title, "Tablo Erişim Hatası");
    const std::string storeText = Access_Parametreler->ErrorText();
    EXPECT_FALSE(storeText.empty());
    EXPECT_EQ(message.text, "(" + FilePath() + ") tablosu açılamadı.  Hata: " + storeText + "." +
                                platform::store::kEndApplicationSuffix);
    EXPECT_EQ(errors.endings, std::vector<int>{1});
    EXPECT_EQ(tavlo::test::ReadText(FilePath()), before);
    EXPECT_FALSE(Access_Parametreler->IsOpen());
}

// Several names at once try the file once: one message, one ending, every answer empty.
TEST_P(BadFileTest, SeveralNamesShowTheMessageOnce) {
    GetParam().make(*this, FilePath());
    const std::string before = tavlo::test::ReadText(FilePath());
    errors.messages.clear();
    expectMessages = true;

    EXPECT_EQ(GetParameters({"A", "B", "Yeni"}), (std::vector<std::string>{"", "", ""}));

    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages.front().title, "Tablo Erişim Hatası");
    EXPECT_EQ(errors.endings, std::vector<int>{1});
    EXPECT_EQ(tavlo::test::ReadText(FilePath()), before);
    EXPECT_FALSE(Access_Parametreler->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& test) { return std::string(test.param.title); });

// A parameter file marked read-only is read-only for every user, root included: the lookups answer after
// the notice, and a name met for the first time is not added.
TEST_F(ParameterTest, ReadOnlyFileAnswersAfterTheNoticeAndGetsNoNewNames) {
    Seed({{"A", "", "", {}, {}, "bir", ""}});
    ASSERT_EQ(::chmod(FilePath().c_str(), 0444), 0);
    const std::string before = tavlo::test::ReadText(FilePath());
    errors.messages.clear();
    expectMessages = true;

    EXPECT_EQ(GetParameter("A"), "bir");
    EXPECT_EQ(GetParameter("Yeni"), "");

    ASSERT_FALSE(errors.messages.empty());
    for (const auto& message : errors.messages)
        EXPECT_EQ(message.title, "Erişim Hatası") << message.text;
    EXPECT_TRUE(errors.endings.empty());
    EXPECT_TRUE(tavlo::test::ReadText(FilePath()) == before);
    ASSERT_EQ(::chmod(FilePath().c_str(), 0644), 0);
    errors.messages.clear();
    EXPECT_TRUE(RecordsNamed("Yeni").empty());
}
