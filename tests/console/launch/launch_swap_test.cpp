// The file whose signature is checked is the file that starts: another file renamed over the module, before
// or right after the check read it, or a name that a cut would make another file's, never starts unchecked.
// The signed module is a real signed PE: on this system its start fails with "Exec format error", which
// shows that exactly it was started. The unsigned one is the stand-in program, which records every start.

#include "console/launch/module_launch.h"
#include "core/data/globals.h"
#include "platform/messages/next_answers.h"
#include "platform/signature/signature.h"
#include "program_folder.h"
#include "support/signature_fixtures.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::messages::Answer;
using platform::messages::NextAnswers;
using tavlo::test::SignedFiles;

constexpr const char* kNotVerified = " uygulamasının dijital sertifikası bulunamadı.";
constexpr const char* kStartFailed = "Program Başlatılamadı";
const std::string kSignedStarted = "Lopren10.exe başlatılamadı.\n\nExec format error";

class LaunchSwapTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::signature::SetTrustedRoots(SignedFiles().trustedRoots.string());
        MakeFolders({"ABC/LOPREN/2024"});
    }
    void TearDown() override {
        platform::signature::SetTrustedRoots({});
        ProgramFolderTest::TearDown();
    }
    // The signed fixture as an executable file of the program folder.
    fs::path InstallSigned(const fs::path& target) const {
        fs::copy_file(SignedFiles().File("valid.exe"), target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms::owner_all);
        return target;
    }
    static void Launch() { LaunchModule({"ABC", "LOPREN", "2024"}); }
};

bool ShowsSignedStarted(const platform::messages::ShownMessage& shown) {
    return shown.title == kStartFailed && shown.text == kSignedStarted;
}

// A real second process keeps renaming the unsigned stand-in and the signed module over each other while
// the console launches: each launch either refuses the unsigned file or starts the signed one.
TEST_F(LaunchSwapTest, ARenameLoopNeverGetsTheUnsignedProgramStarted) {
    const fs::path signedFile = InstallSigned(Root() / "signed.exe");
    const fs::path unsignedFile = InstallStandIn("unsigned.exe");
    const fs::path module = Root() / "Lopren10.exe";
    fs::copy_file(signedFile, module);
    std::string target = module.string(), first = signedFile.string(), second = unsignedFile.string();
    char* argv[] = {const_cast<char*>(TAVLO_SWAP_PROBE),
                    target.data(),
                    first.data(),
                    second.data(),
                    const_cast<char*>("20"),
                    nullptr};
    pid_t swapper = 0;
    ASSERT_EQ(::posix_spawn(&swapper, TAVLO_SWAP_PROBE, nullptr, nullptr, argv, environ), 0);

    constexpr int kLaunches = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int launches = 0, refused = 0, signedStarts = 0;
    for (; launches < kLaunches && std::chrono::steady_clock::now() < deadline; ++launches) {
        NextAnswers answerer;
        Launch();
        ASSERT_EQ(answerer.Shown().size(), 1u) << "launch " << launches;
        const platform::messages::ShownMessage& shown = answerer.First();
        refused += shown.text.find(kNotVerified) != std::string::npos ? 1 : 0;
        signedStarts += ShowsSignedStarted(shown) ? 1 : 0;
    }
    ::kill(swapper, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(swapper, &status, 0), swapper);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the swapper renamed nothing";
    EXPECT_EQ(refused + signedStarts, launches);
    EXPECT_GT(signedStarts, 0) << launches << " launches, " << refused << " refused";
    EXPECT_TRUE(NoStandInRan());
}

// The aimed form: the unsigned program is renamed over the module right after the check has read the file,
// while the verifier waits for its trusted roots (a pipe the test writes them into once the swap is done).
TEST_F(LaunchSwapTest, ARenameRightAfterTheCheckReadTheFileStartsTheCheckedFile) {
    const fs::path module = InstallSigned(Root() / "Lopren10.exe");
    const fs::path unsignedFile = InstallStandIn("unsigned.exe");
    const fs::path roots = Root() / "roots.pipe";
    ASSERT_EQ(::mkfifo(roots.c_str(), 0600), 0);
    platform::signature::SetTrustedRoots(roots.string());
    bool swapped = false;
    std::thread intruder([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int pipe = -1;
        // Opening for writing succeeds once the verifier opens the roots for reading.
        while ((pipe = ::open(roots.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (pipe < 0) {
            // Never reached: let a verifier that comes late read no roots instead of waiting for ever.
            ::close(::open(roots.c_str(), O_RDWR | O_NONBLOCK));
            return;
        }
        swapped = ::rename(unsignedFile.c_str(), module.c_str()) == 0;
        const std::string pem = tavlo::test::ReadText(SignedFiles().trustedRoots);
        ::fcntl(pipe, F_SETFL, 0);
        EXPECT_EQ(::write(pipe, pem.data(), pem.size()), static_cast<ssize_t>(pem.size()));
        ::close(pipe);
    });
    // Yes to the question that a check reading the swapped file by its name would ask.
    NextAnswers answerer({Answer::Yes, std::nullopt});
    Launch();
    intruder.join();
    ASSERT_TRUE(swapped);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_TRUE(ShowsSignedStarted(answerer.First())) << answerer.First().title << ": " << answerer.First().text;
    EXPECT_TRUE(NoStandInRan());
}

// Runs the overwrite probe: a second process that writes the source's bytes into the target in place, as
// this user or as another one. Answers whether it wrote them all.
bool OverwriteInPlace(const fs::path& target, const fs::path& source, const char* asUser = nullptr) {
    std::string program = TAVLO_OVERWRITE_PROBE, to = target.string(), from = source.string();
    std::vector<char*> argv = {program.data(), to.data(), from.data()};
    if (asUser != nullptr) {
        argv.push_back(const_cast<char*>(asUser));
    }
    argv.push_back(nullptr);
    pid_t writer = 0;
    int status = 0;
    return ::posix_spawn(&writer, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 &&
           ::waitpid(writer, &status, 0) == writer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The aimed in-place form: right after the check has read the module (while the verifier waits for its
// trusted roots), a second process of the module's owner writes the unsigned program's bytes into the
// module file itself. Round after round the checked, signed bytes start and the unsigned ones never run.
TEST_F(LaunchSwapTest, AWriteIntoTheModuleRightAfterTheCheckReadItStartsTheCheckedBytes) {
    const fs::path unsignedFile = InstallStandIn("unsigned.exe");
    const fs::path module = Root() / "Lopren10.exe";
    const fs::path roots = Root() / "roots.pipe";
    constexpr int kRounds = 10;
    int written = 0, signedStarts = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        InstallSigned(module);
        fs::remove(roots);
        ASSERT_EQ(::mkfifo(roots.c_str(), 0600), 0);
        platform::signature::SetTrustedRoots(roots.string());
        bool wrote = false;
        std::thread intruder([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            int pipe = -1;
            while ((pipe = ::open(roots.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (pipe < 0) {
                ::close(::open(roots.c_str(), O_RDWR | O_NONBLOCK));
                return;
            }
            wrote = OverwriteInPlace(module, unsignedFile);
            const std::string pem = tavlo::test::ReadText(SignedFiles().trustedRoots);
            ::fcntl(pipe, F_SETFL, 0);
            EXPECT_EQ(::write(pipe, pem.data(), pem.size()), static_cast<ssize_t>(pem.size()));
            ::close(pipe);
        });
        NextAnswers answerer({Answer::Yes, std::nullopt});
        Launch();
        intruder.join();
        written += wrote ? 1 : 0;
        ASSERT_EQ(answerer.Shown().size(), 1u);
        signedStarts += ShowsSignedStarted(answerer.First()) ? 1 : 0;
        EXPECT_EQ(tavlo::test::ReadText(module), tavlo::test::ReadText(unsignedFile)) << "the write did not land";
    }
    EXPECT_EQ(written, kRounds);
    EXPECT_EQ(signedStarts, kRounds);
    EXPECT_TRUE(NoStandInRan());
}

// A module that users other than its owner may write is refused with the first warning and the reason, even
// with a valid signature: another user can write its bytes, and a real second process of that user does.
TEST_F(LaunchSwapTest, AModuleOtherUsersMayWriteIsRefusedWithTheReason) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a second user needs a console that runs as root";
    }
    const fs::path module = Root() / "Lopren10.exe";
    struct Case {
        fs::perms mode;
        const char* reason;
    };
    const Case cases[] = {
        {fs::perms::all, "The file may be written by every user"},
        {fs::perms::owner_all | fs::perms::group_all, "The file may be written by the users of its group"}};
    fs::permissions(Root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        InstallSigned(module);
        fs::permissions(module, c.mode);
        if (c.mode == fs::perms::all) {
            // The signed bytes again, written by the other user: the permissions let the attack through.
            ASSERT_TRUE(OverwriteInPlace(module, SignedFiles().File("valid.exe"), "65534"));
        }
        NextAnswers answerer;
        Launch();
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().text, module.string() + kNotVerified +
                                             "\nLütfen sistem güvenliğinizi kontrol edip uygulamayı tekrar "
                                             "yükleyiniz.\n\n" +
                                             c.reason + "\r\n");
    }
    EXPECT_TRUE(NoStandInRan());
}

// A path beyond 260 characters is checked whole: the file a cut would name ("Lopren10.e", signed) stands for
// nothing, and a signed module under such a path verifies and starts.
TEST_F(LaunchSwapTest, AModuleUnderALongPathIsCheckedByItsWholePath) {
    const std::string shortName = "Lopren10.e";
    fs::path folder = Root();
    // Stops at most 246 characters long, so the last folder name below is never empty.
    while (folder.string().size() + 12 < 247)
        folder /= "uzun-klasor";
    folder /= std::string(262 - 13 - folder.string().size() - 1, 'k');
    fs::create_directories(folder);
    ASSERT_EQ((folder / "Lopren10.exe").string().size(), 262u);
    tavlo::test::CurrentFolderChange inFolder(folder);
    struct Case {
        const char* name;
        bool unsignedModule;
    };
    for (const Case& c : {Case{"unsigned module beside a signed cut name", true}, Case{"signed module", false}}) {
        SCOPED_TRACE(c.name);
        InstallSigned(folder / shortName);
        if (c.unsignedModule)
            fs::copy_file(TAVLO_STAND_IN, folder / "Lopren10.exe", fs::copy_options::overwrite_existing);
        else
            InstallSigned(folder / "Lopren10.exe");
        NextAnswers answerer;
        Launch();
        ASSERT_EQ(answerer.Shown().size(), 1u);
        if (c.unsignedModule)
            EXPECT_EQ(answerer.First().text.rfind((folder / "Lopren10.exe").string() + kNotVerified, 0), 0u)
                << answerer.First().text;
        else
            EXPECT_TRUE(ShowsSignedStarted(answerer.First())) << answerer.First().text;
        EXPECT_TRUE(NoStandInRan());
    }
}

// A module run by an interpreter starts from the open file too (as /dev/fd/N, kept open for the exec).
TEST_F(LaunchSwapTest, AnInterpretedModuleStartsFromTheOpenFile) {
    SetParameter("DijitalSertifika", "1");
    const fs::path record = Root() / "script.txt";
    tavlo::test::WriteScript(Root() / "Lopren10.exe", "#!/bin/sh\necho \"$@\" > '" + record.string() + "'\n");
    Launch();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(tavlo::test::ReadText(record), "Path=" + (Root() / "ABC/LOPREN/2024").string() + "\n");
}

} // namespace
