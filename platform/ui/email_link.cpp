/*
 * Makes an entry look like a link and opens its text through the desktop. Attach styles the
 * QLineEdit and installs this object as its event filter. A Ctrl + left press calls Follow, which
 * opens the target that Target derives from the current text.
 */
#include "platform/ui/email_link.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>

#include "platform/ui/colour.h"
#include "platform/ui/window_controller.h"

namespace platform::ui {

void EmailLink::Attach(WindowController& window, std::string_view control) {
    // When ControlAs gives null, nothing is styled and Target answers empty.
    field_ = window.ControlAs<QLineEdit>(control);
    if (field_ == nullptr) {
        return;
    }
    QFont font = field_->font();
    font.setUnderline(true);
    field_->setFont(font);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Text, ColourFromBgr(BgrFromRgb(0x0000ff)));
    field_->setPalette(palette);
    field_->setCursor(Qt::PointingHandCursor);
    field_->installEventFilter(this);
}

std::string EmailLink::Target() const {
    if (field_ == nullptr) {
        return {};
    }
    const QString text = field_->text().trimmed();
    // Any text holding '@' counts as an address with no further check: "a@b" gives "mailto:a@b".
    if (text.contains(QLatin1Char('@'))) {
        return "mailto:" + text.toStdString();
    }
    // Otherwise the link's target is the text itself, when it is a link at all ("https://..."); a text
    // that names no scheme is no link and opens nothing.
    const QUrl url(text, QUrl::StrictMode);
    // "example.org" parses with no scheme, so it gives an empty target.
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty() ? text.toStdString() : std::string();
}

bool EmailLink::Follow() const {
    const std::string target = Target();
    return !target.empty() && QDesktopServices::openUrl(QUrl(QString::fromStdString(target)));
}

bool EmailLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The press is taken even when Follow fails, so it does not also place the cursor. Plain
        // clicks pass on for editing.
        if (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::ControlModifier)) {
            Follow();
            return true;
        }
    }
    return false;
}

} // namespace platform::ui
