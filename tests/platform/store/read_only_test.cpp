// A file the user may read but not write, or one marked read-only: the notice, then a read-only open whose
// reads work and whose writes are refused. A file the user may not even read ends the program after the same notice.

#include "platform/store/store_error.h"
#include "store_test_support.h"
#include "support/child_answer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace store_test {
namespace {

using namespace platform::store;

constexpr uid_t kNobody = 65534;

// What the open did, as one text for the parent to compare.
std::string OpenAsUser(const std::string& path) {
    ParamFile opened(path);
    auto& [manager, errors, file, record] = opened;
    int level = file.OpenFile();
    std::ostringstream out;
    out << "level=" << level << " readOnly=" << file.IsReadOnly() << " endings=" << errors.endings.size();
    for (const auto& message : errors.messages) {
        out << "\n" << message.title << ": " << message.text;
    }
    if (file.IsOpen()) {
        out << "\nrecords=" << file.Records();
        record.PARAMETRE = "yeni";
        out << " add=" << file.TryAdd();
    }
    return out.str();
}

// Runs OpenAsUser as an unprivileged user: in a child that gives up root when the tests run as root (root
// passes every permission check), else in this process.
std::string OpenWithoutPrivileges(const std::string& path) {
    if (geteuid() != 0) {
        return OpenAsUser(path);
    }
    return tavlo::test::AnswerOfChild(
        [&] { return setgid(kNobody) == 0 && setuid(kNobody) == 0 ? OpenAsUser(path) : std::string("setuid failed"); });
}

// What OpenAsUser tells of a file opened read-only after the notice, whose one record reads and whose add
// is refused.
std::string OpenedReadOnly(const std::string& path) {
    return "level=0 readOnly=1 endings=0\nErişim Hatası: " + path +
           " tablosuna yazma yetkisi ile erişilemedi. Salt okunur halde erişim denenecek.\nrecords=1 add=" +
           std::to_string(kReadOnly);
}

class ReadOnlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::text::InstallTurkishLocale();
        path = folder / "Parametre.DAT";
        ErrorManager manager;
        FileManager maker;
        Param record;
        Bind(maker, ParamSchema(), record, StoreKind::EncryptedFile, path, manager);
        ASSERT_EQ(maker.OpenFile(), kLevelBenign);
        record.PARAMETRE = "Var";
        ASSERT_EQ(maker.TryAdd(), kNoError);
        maker.CloseFile();
        chmod(folder.path().c_str(), 0755);
    }

    tavlo::test::TempFolder folder{"tavlo-store"};
    std::string path;
};

TEST_F(ReadOnlyTest, FileWithoutWriteAccessOpensReadOnlyAfterANotice) {
    // Owned by root, 0644 is read-only for the unprivileged child; for an ordinary user it takes 0444.
    ASSERT_EQ(chmod(path.c_str(), geteuid() == 0 ? 0644 : 0444), 0);
    std::string before = tavlo::test::ReadText(path);
    EXPECT_EQ(OpenWithoutPrivileges(path), OpenedReadOnly(path));
    EXPECT_TRUE(tavlo::test::ReadText(path) == before);
}

// The marks count for every user, root included, whom the system would let write anyway: the same notice,
// a read-only open, and nothing written.
TEST_F(ReadOnlyTest, FileMarkedReadOnlyOpensReadOnlyForEveryUser) {
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    std::string before = tavlo::test::ReadText(path);
    EXPECT_EQ(OpenAsUser(path), OpenedReadOnly(path));
    EXPECT_TRUE(tavlo::test::ReadText(path) == before);
    chmod(path.c_str(), 0644);
}

TEST_F(ReadOnlyTest, FileWithoutReadAccessEndsTheProgramAfterTheNotice) {
    ASSERT_EQ(chmod(path.c_str(), geteuid() == 0 ? 0600 : 0000), 0);
    std::string result = OpenWithoutPrivileges(path);
    EXPECT_EQ(result.substr(0, result.find('\n')), "level=3 readOnly=0 endings=1");
    EXPECT_NE(result.find("\nErişim Hatası: "), std::string::npos) << result;
    EXPECT_NE(result.find("\nTablo Erişim Hatası: (" + path + ") tablosu açılamadı.  Hata: "), std::string::npos)
        << result;
    chmod(path.c_str(), 0644);
}

} // namespace
} // namespace store_test
