#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/icons.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

QMessageBox::Icon StandardIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Tick:
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString Lines(std::string_view text) {
    return ToQ(text).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

Button Run(const QString& text, const QString& title, MessageIcon icon, const std::vector<Button>& buttons,
           QWidget* owner, std::size_t defaultButton = 0) {
    QMessageBox box(owner != nullptr ? owner : QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText); // a file name or a server's answer is never markup
    box.setIcon(StandardIcon(icon));
    if (icon == MessageIcon::Tick) {
        box.setIconPixmap(TickIcon().pixmap(32, 32));
    }
    box.setProperty(kMessageIconProperty, int(icon));
    std::vector<std::pair<QPushButton*, Button>> made;
    for (Button button : buttons) {
        const auto role =
            button == Button::No || button == Button::Cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        made.emplace_back(box.addButton(ToQ(platform::text::ButtonCaption(button)), role), button);
    }
    if (!made.empty()) {
        box.setDefaultButton(made[std::min(defaultButton, made.size() - 1)].first);
        box.setEscapeButton(made.back().first);
    }
    box.exec();
    for (const auto& [widget, button] : made) {
        if (box.clickedButton() == widget) {
            return button;
        }
    }
    return buttons.empty() ? Button::Ok : buttons.back();
}

} // namespace

Button ShowMessage(std::string_view text, std::string_view title, MessageIcon icon, MessageButtons buttons,
                   QWidget* owner) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return Run(Lines(text), ToQ(title), icon, {Button::Yes, Button::No}, owner);
    case MessageButtons::YesNoCancel:
        return Run(Lines(text), ToQ(title), icon, {Button::Yes, Button::No, Button::Cancel}, owner, 2);
    case MessageButtons::Ok:
        break;
    }
    return Run(Lines(text), ToQ(title), icon, {Button::Ok}, owner);
}

Button PresentMessage(const platform::messages::Message& message) {
    const std::vector<Button> list = message.buttons.empty() ? std::vector<Button>{Button::Ok} : message.buttons;
    return Run(Lines(message.text), ToQ(message.title), message.icon, list, nullptr);
}

} // namespace platform::ui
