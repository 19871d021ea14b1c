#include "core/windows/check_signature.h"
#include "platform/signature/signature.h"
#include "platform/ui/events.h"
#include "platform/ui/message_box.h"
#include "program_folder.h"
#include "support/signature_fixtures.h"
#include "support/ui_modal_answerer.h"

namespace {

using tavlo::test::ModalAnswerer;
using tavlo::test::SignedFiles;

class CheckSignatureTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        platform::signature::SetTrustedRoots(SignedFiles().trustedRoots.string());
    }
    void TearDown() override {
        platform::signature::SetTrustedRoots({});
        ProgramFolderTest::TearDown();
    }
};

TEST_F(CheckSignatureTest, VerifiedProgramGoesOnWithoutAMessage) {
    ModalAnswerer answerer;
    EXPECT_EQ(CheckSignature(SignedFiles().File("valid.exe").string()), platform::ui::kLevelGoOn);
    EXPECT_TRUE(answerer.Shown().empty());
}

// A program whose signature does not verify is refused with the warning, whatever the reason the library
// gives; the reason stands after an empty line.
TEST_F(CheckSignatureTest, UnverifiedProgramIsRefusedWithTheWarning) {
    for (const char* name : {"unsigned.exe", "other-root.exe", "server-usage.exe", "expired.exe"}) {
        const std::string file = SignedFiles().File(name).string();
        ModalAnswerer answerer;
        EXPECT_EQ(CheckSignature(file), platform::ui::kLevelRefuse) << name;
        ASSERT_EQ(answerer.Shown().size(), 1u) << name;
        const tavlo::test::ShownMessage& shown = answerer.First();
        EXPECT_EQ(shown.title, "Sertifika Uyarısı");
        EXPECT_EQ(shown.icon, int(platform::ui::MessageIcon::Exclamation));
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"&Tamam"});
        const std::string head = file + " uygulamasının dijital sertifikası bulunamadı.\nLütfen sistem güvenliğinizi "
                                        "kontrol edip uygulamayı tekrar yükleyiniz.\n\n";
        ASSERT_GT(shown.text.size(), head.size()) << name;
        EXPECT_EQ(shown.text.substr(0, head.size()), head) << name;
    }
}

TEST_F(CheckSignatureTest, UnsignedProgramNamesTheLibraryText) {
    ModalAnswerer answerer;
    const std::string file = SignedFiles().File("unsigned.exe").string();
    EXPECT_EQ(CheckSignature(file), platform::ui::kLevelRefuse);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_NE(answerer.First().text.find("The file is not signed"), std::string::npos) << answerer.First().text;
}

// With the parameter set nothing is checked: not even a missing file gets a message.
TEST_F(CheckSignatureTest, ParameterSwitchesTheCheckOff) {
    SetParameter("DijitalSertifika", "X");
    ModalAnswerer answerer;
    for (const char* name : {"unsigned.exe", "other-root.exe"}) {
        EXPECT_EQ(CheckSignature(SignedFiles().File(name).string()), platform::ui::kLevelGoOn) << name;
    }
    EXPECT_EQ(CheckSignature((Root() / "yok.exe").string()), platform::ui::kLevelGoOn);
    EXPECT_TRUE(answerer.Shown().empty());
}

} // namespace
