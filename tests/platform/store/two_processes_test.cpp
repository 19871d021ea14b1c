// Two real processes on one file: creating it at once and adding the same key at once give one file, one
// record and no error.

#include "platform/store/store_error.h"
#include "raw_file.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Starts the add helper as child processes with posix_spawn, releases them together by writing a
// start file they poll for, and then checks exit codes and file contents from this process. Spawn
// turns an argument list into a pid and WaitStatus turns that pid into the helper's exit code. The
// lock test uses no child: a RawFile holds a lock while a thread commits 300 ms later. environ is
// declared so the children get this process's environment.
extern char** environ;

namespace store_test {
namespace {

// Builds a null-terminated argv whose pointers point into args, so args must outlive the call;
// args[0] is taken as the program path as is, with no PATH search, and a failed spawn gives -1,
// which the callers' ASSERT_GT rejects.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

// Blocks until the child ends; a child killed by a signal gives -1, which never matches the
// helper's 0 or 10.
int WaitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TwoProcessesTest, CreatingAndAddingTheSameKeyAtOnceGiveOneRecordAndNoError) {
    platform::text::InstallTurkishLocale();
    tavlo::test::TempFolder folder{"tavlo-store"};
    // Each round uses a fresh file and start file, so the race gets several chances to show.
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        std::string path = folder / ("Parametre" + std::to_string(round) + ".DAT");
        std::string start = folder / ("basla" + std::to_string(round));
        // Both children get the same arguments and no count, so each adds the single key
        // YedekAdedi and creates the file if it is still missing.
        std::vector<std::string> args{STORE_ADD_HELPER, path, kOwner, "YedekAdedi", start};
        pid_t first = Spawn(args);
        pid_t second = Spawn(args);
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // The start file is written only after both spawns, so the children leave their polling
        // loops at nearly the same moment and their creates and adds overlap.
        tavlo::test::WriteText(start, "");
        std::vector<int> exits{WaitStatus(first), WaitStatus(second)};
        // Sorting drops which child won: exactly one must add the record (0) and the other must
        // meet the existing key (10).
        std::sort(exits.begin(), exits.end());
        EXPECT_EQ(exits, (std::vector<int>{0, 10})) << "round " << round;

        // A fresh manager in this process reopens the file to see what the children left.
        ParamFile check(path);
        ASSERT_EQ(check.file.OpenFile(), platform::store::kLevelBenign);
        EXPECT_EQ(check.file.Records(), 1);
        check.file.CloseFile();
        EXPECT_TRUE(check.errors.messages.empty());
    }
    // Counts the .DAT files and rejects any name containing .yeni-, so every round leaves exactly
    // one file and nothing else beside it.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files += entry.path().extension() == ".DAT" ? 1 : 0;
        EXPECT_EQ(entry.path().string().find(".yeni-"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(files, static_cast<std::size_t>(kRounds));
}

TEST(TwoProcessesTest, OpensWhileAnotherProcessGrowsTheFileAlwaysSucceed) {
    platform::text::InstallTurkishLocale();
    tavlo::test::TempFolder folder{"tavlo-store"};
    std::string path = folder / "Parametre.DAT";
    std::string start = folder / "basla";
    ParamFile reader(path);
    ASSERT_EQ(reader.file.OpenFile(), platform::store::kLevelBenign);
    reader.file.CloseFile();
    // With a count of 150 the helper adds records with 3000-byte values, so the file keeps growing
    // while this process opens it.
    pid_t writer = Spawn({STORE_ADD_HELPER, path, kOwner, "Buyuyen", start, "150"});
    ASSERT_GT(writer, 0);
    tavlo::test::WriteText(start, "");
    int opens = 0;
    int status = -1;
    // With WNOHANG waitpid returns 0 while the writer still runs, so each pass opens and closes
    // once during the writes, and status is filled on the pass that sees the exit.
    while (waitpid(writer, &status, WNOHANG) == 0) {
        ASSERT_EQ(reader.file.OpenFile(), platform::store::kLevelBenign) << reader.file.ErrorText();
        reader.file.CloseFile();
        ++opens;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(opens, 10) << "the opens must overlap the writes";
    EXPECT_TRUE(reader.errors.messages.empty());
    ASSERT_EQ(reader.file.OpenFile(), platform::store::kLevelBenign);
    EXPECT_EQ(reader.file.Records(), 150);
}

TEST(LockWaitTest, OpenAndAddWaitForAnotherStationsLockInsteadOfFailing) {
    using namespace std::chrono;
    platform::text::InstallTurkishLocale();
    tavlo::test::TempFolder folder{"tavlo-store"};
    std::string path = folder / "Parametre.DAT";
    ParamFile opened(path);
    auto& file = opened.file;
    auto& record = opened.record;
    ASSERT_EQ(file.OpenFile(), platform::store::kLevelBenign);
    file.CloseFile();

    // For each of the two transaction modes the holder inserts one row and keeps its transaction
    // open until the thread commits.
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        RawFile holder(path, kOwner);
        ASSERT_TRUE(holder.Exec(lock));
        ASSERT_TRUE(holder.Exec("INSERT INTO records (PARAMETRE) VALUES ('" + std::string(lock) + "')"))
            << holder.Db().Message();
        auto started = steady_clock::now();
        std::thread release([&] {
            std::this_thread::sleep_for(milliseconds(300));
            holder.Exec("COMMIT");
        });
        // An exclusive lock keeps even the open's reads out; the other one only the add.
        EXPECT_EQ(file.OpenFile(), platform::store::kLevelBenign) << lock;
        record = {std::string("yeni ") + lock, 0, 0, "", "", "", ""};
        EXPECT_EQ(file.TryAdd(), platform::store::kNoError) << lock << ": " << file.ErrorText();
        // At least 250 ms must pass, showing open and add waited for the holder's commit instead
        // of failing first.
        EXPECT_GE(steady_clock::now() - started, milliseconds(250)) << lock;
        release.join();
        file.CloseFile();
    }
    EXPECT_TRUE(opened.errors.messages.empty());
    // Four rows: one inserted by the holder and one added by this manager for each of the two
    // modes.
    EXPECT_EQ(RawFile(path, kOwner).Number("SELECT count(*) FROM records"), 4);
}

} // namespace
} // namespace store_test
