#pragma once

#include <QObject>
#include <string>
#include <string_view>

class QLineEdit;

namespace platform::ui {

class WindowController;

// An entry drawn as an e-mail link: blue and underlined with a hand cursor; Ctrl + left click opens the
// text through the desktop: "mailto:" and the text when it holds "@", else the text itself when it is a
// link with a scheme and a host.
class EmailLink : public QObject {
    Q_OBJECT
public:
    EmailLink() = default;
    void Attach(WindowController& window, std::string_view control);
    // What a Ctrl + left click opens now; empty when the text is neither an address nor a link.
    std::string Target() const;
    // Opens the link; answers false when the text is no address or the desktop refused it.
    bool Follow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_ = nullptr;
};

} // namespace platform::ui
