#include "app/program_main.h"

#include "app_fixture.h"
#include "platform/os/command_line.h"
#include "platform/signature/signature.h"
#include "support/signature_fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

using app::RunProgram;

// The deployment's trusted roots must reach the signature check before the main window runs: a module signed
// under the deployment's own root verifies only when the roots were handed on.
class TrustedRootsAtStart : public ProgramFolder {
protected:
    int VerifyInsideTheProgram(const std::string& trustedRootsLine) {
        WriteBytes(deployment_, "[Deployment]\nOwnerName=Deneme Sahibi\n" + trustedRootsLine);
        platform::os::SetCommandLine("tavlo /netnolog");
        int answer = -1;
        const std::string module = tavlo::test::SignedFiles().File("valid.exe").string();
        RunProgram([&] {
            char buffer[1024] = {};
            answer = platform::signature::VerifySignature(module.c_str(), buffer, sizeof buffer);
            libraryText_ = buffer;
            return true;
        });
        return answer;
    }
    // The deployment file in a folder of its own, away from the current folder, with a roots file beside it.
    std::string DeploymentElsewhere(const std::filesystem::path& roots) {
        const std::filesystem::path folder = PathOf("kurulum");
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(roots, folder / "roots.pem");
        const std::string moved = (folder / "deployment.ini").string();
        std::filesystem::rename(deployment_, moved);
        deployment_ = moved;
        deploymentVariable_.reset();
        deploymentVariable_.emplace("TAVLO_DEPLOYMENT", deployment_.c_str());
        return (folder / "roots.pem").string();
    }
    std::string libraryText_;
    void TearDown() override {
        platform::signature::SetTrustedRoots("");
        ProgramFolder::TearDown();
    }
};

TEST_F(TrustedRootsAtStart, AModuleSignedUnderTheDeploymentsRootVerifies) {
    const std::string roots = tavlo::test::SignedFiles().trustedRoots.string();
    EXPECT_EQ(VerifyInsideTheProgram("TrustedRoots=" + roots + "\n"), 0);
}

TEST_F(TrustedRootsAtStart, WithoutTrustedRootsTheSystemStoreDecidesAndRefusesTheTestRoot) {
    EXPECT_NE(VerifyInsideTheProgram(""), 0);
}

TEST_F(TrustedRootsAtStart, RootsOfAnotherDeploymentDoNotVerifyIt) {
    const std::string other = tavlo::test::SignedFiles().otherRoots.string();
    EXPECT_NE(VerifyInsideTheProgram("TrustedRoots=" + other + "\n"), 0);
}

// A relative roots file is the one beside the deployment file: the current folder's file of the same name
// (here the roots of another deployment, as anyone who can write the current folder could put there) never
// counts.
TEST_F(TrustedRootsAtStart, ARelativeRootsFileLiesBesideTheDeploymentFile) {
    DeploymentElsewhere(tavlo::test::SignedFiles().trustedRoots);
    std::filesystem::copy_file(tavlo::test::SignedFiles().otherRoots, PathOf("roots.pem"));
    EXPECT_EQ(VerifyInsideTheProgram("TrustedRoots=roots.pem\n"), 0) << libraryText_;
}

// The roots decide which signers count: a roots file that another user may write, or that another user
// owns, verifies nothing, and the reason is the library's text.
TEST_F(TrustedRootsAtStart, ARootsFileAnotherUserMayWriteIsRefused) {
    const std::string roots = DeploymentElsewhere(tavlo::test::SignedFiles().trustedRoots);
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
        const char* reason;
    };
    const Case cases[] = {{"writable by its group", 0664, false, " may be written by other users"},
                          {"writable by everyone", 0646, false, " may be written by other users"},
                          {"owned by another user", 0644, true, " belongs to another user"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && ::geteuid() != 0) {
            GTEST_SKIP() << "a file of another user needs a test that runs as root";
        }
        ASSERT_EQ(::chmod(roots.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(roots.c_str(), c.otherOwner ? 65534 : ::geteuid(), static_cast<gid_t>(-1)), 0);
        EXPECT_NE(VerifyInsideTheProgram("TrustedRoots=roots.pem\n"), 0);
        EXPECT_NE(libraryText_.find("The trusted roots file " + roots + c.reason), std::string::npos) << libraryText_;
    }
    ASSERT_EQ(::chmod(roots.c_str(), 0644), 0);
    ASSERT_EQ(::chown(roots.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(VerifyInsideTheProgram("TrustedRoots=roots.pem\n"), 0) << libraryText_;
}

} // namespace
