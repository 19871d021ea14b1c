#include "app/program_main.h"

#include "app_fixture.h"
#include "platform/os/command_line.h"
#include "platform/signature/signature.h"
#include "support/signature_fixtures.h"

namespace {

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
            return true;
        });
        return answer;
    }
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

} // namespace
