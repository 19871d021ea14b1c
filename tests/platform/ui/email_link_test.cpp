// The e-mail link: drawn as a link; Ctrl + left click hands "mailto:" and the address to the desktop.
#include <QDesktopServices>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/ui/email_link.h"
#include "support/ui_recording_window.h"

namespace ui_test {
namespace {

// Takes the place of the desktop's mail program for the test.
class MailHandler : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> opened;
public slots:
    void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }
};

TEST(EmailLink, CtrlClickOpensTheAddressAsAMailLink) {
    MailHandler handler;
    QDesktopServices::setUrlHandler("mailto", &handler, "Open");
    RecordingWindow window;
    EmailLink link;
    window.SetText("?ENTRY", "destek@example.com");
    link.Attach(window, "?ENTRY");
    auto* field = window.ControlAs<QLineEdit>("?ENTRY");
    EXPECT_TRUE(field->font().underline());
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0, 0, 255));

    QTest::mouseClick(field, Qt::LeftButton); // a plain click is no link click
    QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(handler.opened, std::vector<std::string>{"mailto:destek@example.com"});

    // Without "@" the target is the text itself, when it is a link; a plain text opens nothing.
    QDesktopServices::setUrlHandler("https", &handler, "Open");
    window.SetText("?ENTRY", "https://destek.example.com/");
    QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier);
    window.SetText("?ENTRY", "adres yok");
    QTest::mouseClick(field, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(handler.opened, (std::vector<std::string>{"mailto:destek@example.com", "https://destek.example.com/"}));
    EXPECT_EQ(link.Target(), "");
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
}

} // namespace
} // namespace ui_test

#include "email_link_test.moc"
