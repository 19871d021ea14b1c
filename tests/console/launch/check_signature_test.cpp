#include "console/launch/check_signature.h"
#include "platform/messages/message.h"
#include "platform/messages/next_answers.h"
#include "platform/signature/signature.h"
#include "platform/ui/events.h"
#include "program_folder.h"
#include "support/signature_fixtures.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

using platform::messages::Answer;
using platform::messages::NextAnswers;
using tavlo::test::SignedFiles;

// Checks the file as the launch does: opened once, checked by the open file.
int Check(const std::string& file) {
    platform::os::OpenProgram program(file);
    return CheckSignature(file, program);
}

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
    NextAnswers answerer;
    EXPECT_EQ(Check(SignedFiles().File("valid.exe").string()), platform::ui::kLevelGoOn);
    EXPECT_TRUE(answerer.Shown().empty());
}

// A program whose signature does not verify is refused with the warning, whatever the reason the library
// gives; the reason stands after an empty line.
TEST_F(CheckSignatureTest, UnverifiedProgramIsRefusedWithTheWarning) {
    for (const char* name : {"unsigned.exe", "other-root.exe", "server-usage.exe", "expired.exe"}) {
        const std::string file = SignedFiles().File(name).string();
        NextAnswers answerer;
        EXPECT_EQ(Check(file), platform::ui::kLevelRefuse) << name;
        ASSERT_EQ(answerer.Shown().size(), 1u) << name;
        const platform::messages::ShownMessage& shown = answerer.First();
        EXPECT_EQ(shown.title, "Sertifika Uyarısı");
        EXPECT_EQ(shown.icon, platform::messages::MessageIcon::Exclamation);
        EXPECT_EQ(shown.buttons, std::vector<std::string>{"&Tamam"});
        const std::string head = file + " uygulamasının dijital sertifikası bulunamadı.\nLütfen sistem güvenliğinizi "
                                        "kontrol edip uygulamayı tekrar yükleyiniz.\n\n";
        ASSERT_GT(shown.text.size(), head.size()) << name;
        EXPECT_EQ(shown.text.substr(0, head.size()), head) << name;
    }
}

TEST_F(CheckSignatureTest, UnsignedProgramNamesTheLibraryText) {
    NextAnswers answerer;
    const std::string file = SignedFiles().File("unsigned.exe").string();
    EXPECT_EQ(Check(file), platform::ui::kLevelRefuse);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_NE(answerer.First().text.find("The file is not signed"), std::string::npos) << answerer.First().text;
}

// A file that cannot be opened does not verify: the warning names the reason.
TEST_F(CheckSignatureTest, AProgramThatCannotBeOpenedIsRefusedWithTheWarning) {
    const std::string missing = (Root() / "yok.exe").string();
    NextAnswers answerer;
    EXPECT_EQ(Check(missing), platform::ui::kLevelRefuse);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.First().title, "Sertifika Uyarısı");
    EXPECT_TRUE(answerer.First().text.starts_with(missing + " uygulamasının dijital sertifikası bulunamadı."));
    EXPECT_TRUE(answerer.First().text.ends_with("\n\nThe file cannot be opened: No such file or directory\r\n"))
        << answerer.First().text;
}

// With the parameter set nothing is checked: not even a missing file gets a message.
TEST_F(CheckSignatureTest, ParameterSwitchesTheCheckOff) {
    SetParameter("DijitalSertifika", "X");
    NextAnswers answerer;
    for (const char* name : {"unsigned.exe", "other-root.exe"}) {
        EXPECT_EQ(Check(SignedFiles().File(name).string()), platform::ui::kLevelGoOn) << name;
    }
    EXPECT_EQ(Check((Root() / "yok.exe").string()), platform::ui::kLevelGoOn);
    EXPECT_TRUE(answerer.Shown().empty());
}

} // namespace

namespace {

// Closes the next message box the way a user closes it without choosing: with Escape, on the first event of
// the box's own loop.
class EscapeNextBox : public QObject {
public:
    EscapeNextBox() { qApp->installEventFilter(this); }
    ~EscapeNextBox() override { qApp->removeEventFilter(this); }
    EscapeNextBox(const EscapeNextBox&) = delete;
    EscapeNextBox& operator=(const EscapeNextBox&) = delete;
    const std::string& Text() const { return text_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(object);
        if (box != nullptr && event->type() == QEvent::Show && text_.empty()) {
            text_ = box->text().toStdString();
            QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Escape); });
        }
        return false;
    }

private:
    std::string text_;
};

// The signing details of a verified file could not be read: only Yes lets the program start.
TEST(UnreadableSigningDetailsTest, OnlyYesStartsTheProgram) {
    const std::string expected = "C:/P/Zemlor2021.exe uygulamasının dijital sertifikası var ancak detayları kontrol "
                                 "edilemedi.\nDevam etmek ister misiniz?\n\nThe signer cannot be read\r\n";
    struct Case {
        Answer answer;
        bool starts;
    };
    for (const Case& c : {Case{Answer::Yes, true}, Case{Answer::No, false}}) {
        NextAnswers answerer({c.answer});
        EXPECT_EQ(ConfirmUnreadableSigningDetails("C:/P/Zemlor2021.exe", "The signer cannot be read\r\n"), c.starts)
            << int(c.answer);
        ASSERT_EQ(answerer.Shown().size(), 1u);
        EXPECT_EQ(answerer.First().title, "Sertifika Uyarısı");
        EXPECT_EQ(answerer.First().icon, platform::messages::MessageIcon::Question);
        EXPECT_EQ(answerer.First().buttons, (std::vector<std::string>{"&Evet", "&Hayır"}));
        EXPECT_EQ(answerer.First().text, expected);
    }
    EscapeNextBox closer;
    EXPECT_FALSE(ConfirmUnreadableSigningDetails("C:/P/Zemlor2021.exe", "The signer cannot be read\r\n"));
    EXPECT_EQ(closer.Text(), expected);
}

} // namespace
