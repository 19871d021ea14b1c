/*
 * Tests the launch signature check against signed sample files whose trusted roots come from the
 * test fixtures. A ModalAnswerer captures every message box that is shown. A verified file goes on
 * without a message. Every other outcome is refused with a single warning whose fixed text comes
 * before the library's reason. Setting the DijitalSertifika parameter switches the check off. A
 * separate test covers the confirmation for unreadable signing details: Yes starts the program,
 * while No and closing the box with Escape do not.
 */
#include "core/windows/check_signature.h"
#include "platform/signature/signature.h"
#include "platform/ui/events.h"
#include "platform/ui/message_box.h"
#include "program_folder.h"
#include "support/signature_fixtures.h"
#include "support/ui_modal_answerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

using tavlo::test::ModalAnswerer;
using tavlo::test::SignedFiles;

// Checks the file as the launch does: opened once, checked by the open file.
int Check(const std::string& file) {
    // The file is opened once and both its name and the open program go to the check.
    platform::os::OpenProgram program(file);
    return CheckSignature(file, program);
}

class CheckSignatureTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Trusted roots come from the sample set, so only files signed under them verify.
        platform::signature::SetTrustedRoots(SignedFiles().trustedRoots.string());
    }
    void TearDown() override {
        // Emptied again so later tests do not inherit these roots.
        platform::signature::SetTrustedRoots({});
        ProgramFolderTest::TearDown();
    }
};

TEST_F(CheckSignatureTest, VerifiedProgramGoesOnWithoutAMessage) {
    // Created before the check so any box it shows is captured.
    ModalAnswerer answerer;
    EXPECT_EQ(Check(SignedFiles().File("valid.exe").string()), platform::ui::kLevelGoOn);
    EXPECT_TRUE(answerer.Shown().empty());
}

// A program whose signature does not verify is refused with the warning, whatever the reason the library
// gives; the reason stands after an empty line.
TEST_F(CheckSignatureTest, UnverifiedProgramIsRefusedWithTheWarning) {
    // A new answerer for each file, so each file must produce exactly one message.
    for (const char* name : {"unsigned.exe", "other-root.exe", "server-usage.exe", "expired.exe"}) {
        const std::string file = SignedFiles().File(name).string();
        ModalAnswerer answerer;
        EXPECT_EQ(Check(file), platform::ui::kLevelRefuse) << name;
        ASSERT_EQ(answerer.Shown().size(), 1u) << name;
        const tavlo::test::ShownMessage& shown = answerer.First();
        EXPECT_EQ(shown.title, "Sertifika Uyarısı");
        EXPECT_EQ(shown.icon, int(platform::ui::MessageIcon::Exclamation));
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"&Tamam"});
        const std::string head = file + " uygulamasının dijital sertifikası bulunamadı.\nLütfen sistem güvenliğinizi "
                                        "kontrol edip uygulamayı tekrar yükleyiniz.\n\n";
        // The text must be longer than the head, so a reason follows the empty line.
        ASSERT_GT(shown.text.size(), head.size()) << name;
        EXPECT_EQ(shown.text.substr(0, head.size()), head) << name;
    }
}

TEST_F(CheckSignatureTest, UnsignedProgramNamesTheLibraryText) {
    ModalAnswerer answerer;
    const std::string file = SignedFiles().File("unsigned.exe").string();
    EXPECT_EQ(Check(file), platform::ui::kLevelRefuse);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_NE(answerer.First().text.find("The file is not signed"), std::string::npos) << answerer.First().text;
}

// A file that cannot be opened does not verify: the warning names the reason.
TEST_F(CheckSignatureTest, AProgramThatCannotBeOpenedIsRefusedWithTheWarning) {
    // Nothing is ever created under this name.
    const std::string missing = (Root() / "yok.exe").string();
    ModalAnswerer answerer;
    EXPECT_EQ(Check(missing), platform::ui::kLevelRefuse);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Sertifika Uyarısı");
    EXPECT_TRUE(answerer.First().text.starts_with(missing + " uygulamasının dijital sertifikası bulunamadı."));
    // The reason is the library's text, ending in "\r\n".
    EXPECT_TRUE(answerer.First().text.ends_with("\n\nThe file cannot be opened: No such file or directory\r\n"))
        << answerer.First().text;
}

// With the parameter set nothing is checked: not even a missing file gets a message.
TEST_F(CheckSignatureTest, ParameterSwitchesTheCheckOff) {
    // Applies everywhere and always, so the check sees the parameter set.
    SetParameter("DijitalSertifika", "X");
    ModalAnswerer answerer;
    for (const char* name : {"unsigned.exe", "other-root.exe"}) {
        EXPECT_EQ(Check(SignedFiles().File(name).string()), platform::ui::kLevelGoOn) << name;
    }
    // Even a file that cannot be opened goes on silently.
    EXPECT_EQ(Check((Root() / "yok.exe").string()), platform::ui::kLevelGoOn);
    EXPECT_TRUE(answerer.Shown().empty());
}

} // namespace

namespace {

// Closes the next message box the way a user closes it without choosing: with Escape.
class EscapeNextBox : public QObject {
public:
    EscapeNextBox() {
        // Every 10 ms looks for a visible message box among the top-level widgets, keeps its text,
        // presses Escape and stops the timer so later boxes are left alone.
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
                    text_ = box->text().toStdString();
                    QTest::keyClick(box, Qt::Key_Escape);
                    timer_.stop();
                }
            }
        });
        timer_.start(10);
    }
    const std::string& Text() const { return text_; }

private:
    QTimer timer_;
    std::string text_;
};

// The signing details of a verified file could not be read: only Yes lets the program start.
TEST(UnreadableSigningDetailsTest, OnlyYesStartsTheProgram) {
    const std::string expected = "C:/P/Zemlor2021.exe uygulamasının dijital sertifikası var ancak detayları kontrol "
                                 "edilemedi.\nDevam etmek ister misiniz?\n\nThe signer cannot be read\r\n";
    struct Case {
        const char* answer;
        bool starts;
    };
    // The answerer clicks the button with the given label: Evet gives true, Hayır gives false.
    for (const Case& c : {Case{"&Evet", true}, Case{"&Hayır", false}}) {
        ModalAnswerer answerer({c.answer});
        EXPECT_EQ(ConfirmUnreadableSigningDetails("C:/P/Zemlor2021.exe", "The signer cannot be read\r\n"), c.starts)
            << c.answer;
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().title, "Sertifika Uyarısı");
        EXPECT_EQ(answerer.First().icon, int(platform::ui::MessageIcon::Question));
        EXPECT_EQ(answerer.First().buttons, (std::vector<std::string>{"&Evet", "&Hayır"}));
        EXPECT_EQ(answerer.First().text, expected);
    }
    // No answerer is active here, so the box stays open until the timer sends Escape, which must
    // count as not starting.
    EscapeNextBox closer;
    EXPECT_FALSE(ConfirmUnreadableSigningDetails("C:/P/Zemlor2021.exe", "The signer cannot be read\r\n"));
    EXPECT_EQ(closer.Text(), expected);
}

} // namespace
