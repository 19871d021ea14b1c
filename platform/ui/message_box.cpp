/*
 * Shows a platform message as a modal QMessageBox and turns the button clicked into an Answer. The
 * buttons come from ShownButtons, each paired with its Answer in the made list, which links the
 * box's buttons to the Answer returned. Before the box opens, the hook may give an answer; its
 * button is then clicked from inside the box's own loop, so the box runs the same way whether a
 * user or a test answers it.
 */
#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/messages/next_answers.h"
#include "platform/ui/icons.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_controller.h"

namespace platform::ui {
namespace {

using platform::messages::Answer;
using platform::messages::MessageIcon;

QMessageBox::Icon StandardIcon(MessageIcon icon) {
    // Tick has no standard Qt icon and gets its own pixmap in PresentMessage; None shows no icon.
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

QWidget* Owner() {
    // The innermost window whose loop runs owns the box; with none, the active window does, which
    // may be null.
    QWidget* innermost = WindowController::InnermostWindow();
    return innermost != nullptr ? innermost : QApplication::activeWindow();
}

using MadeButtons = std::vector<std::pair<QPushButton*, Answer>>;

platform::messages::ShownMessage ShownOf(const QMessageBox& box, MessageIcon icon, const MadeButtons& made) {
    // The hook sees what the box shows: the title, the text with "|" already turned into line
    // breaks, the icon, and the captions in button order.
    platform::messages::ShownMessage shown{box.windowTitle().toStdString(), box.text().toStdString(), icon, {}};
    for (const auto& [widget, answer] : made) {
        shown.buttons.push_back(widget->text().toStdString());
    }
    return shown;
}

} // namespace

Answer PresentMessage(const platform::messages::Message& message) {
    const std::vector<Answer> buttons = platform::messages::ShownButtons(message);
    QMessageBox box(Owner());
    box.setWindowTitle(ToQ(message.title));
    box.setText(Lines(message.text));
    box.setTextFormat(Qt::PlainText); // a file name or a server's answer is never markup
    box.setIcon(StandardIcon(message.icon));
    if (message.icon == MessageIcon::Tick) {
        box.setIconPixmap(TickIcon().pixmap(32, 32));
    }
    box.setProperty(kMessageIconProperty, int(message.icon));
    MadeButtons made;
    for (Answer button : buttons) {
        // No and Cancel reject the box and every other answer accepts it, which sets how Qt lays
        // out and treats each button.
        const auto role =
            button == Answer::No || button == Answer::Cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        made.emplace_back(box.addButton(ToQ(platform::messages::Caption(button)), role), button);
    }
    // An out-of-range default is clamped to the last button: defaultButton 5 with three buttons
    // picks index 2.
    box.setDefaultButton(made[std::min(message.defaultButton, made.size() - 1)].first);
    // Escape, and closing the box, click the last button, so its answer also stands for a box that
    // was dismissed.
    box.setEscapeButton(made.back().first);
    if (const auto hooked = platform::messages::AnswerFromHook(message, ShownOf(box, message.icon, made))) {
        // Posted before the loop starts, so the box's own modal loop handles it first: the box is open and
        // modal when its button is pressed.
        for (const auto& [widget, answer] : made) {
            if (answer == hooked->answer) {
                // With the button as context, the call is dropped if the button is gone first.
                // beforeAnswer runs while the box is already shown.
                QTimer::singleShot(0, widget, [button = widget, step = hooked->beforeAnswer] {
                    if (step) {
                        step();
                    }
                    button->click();
                });
                break;
            }
        }
    }
    box.exec();
    for (const auto& [widget, answer] : made) {
        if (box.clickedButton() == widget) {
            return answer;
        }
    }
    // Reached only if no made button was clicked; it gives the same answer as the escape button.
    return buttons.back();
}

} // namespace platform::ui
