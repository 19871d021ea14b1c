/*
 * Shows a modal month calendar for picking a day, and a folder chooser, both over the active
 * window. Ask builds the dialog each call: a calendar starting at the given day (or today) and OK
 * and Cancel buttons captioned by the message layer. On acceptance it writes the chosen day number
 * into SELECTEDDATE and 1 into RESPONSE; otherwise it writes 2. SELECTONCLOSE is read when Ask
 * starts, so changing it during the dialog has no effect.
 */
#include "platform/ui/calendar_picker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/clock/clock.h"
#include "platform/messages/message.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

// The close box ends the picker as OK or as Cancel, as SELECTONCLOSE says.
class PickerDialog : public QDialog {
public:
    PickerDialog(bool selectOnClose, QWidget* parent) : QDialog(parent), selectOnClose_(selectOnClose) {}

protected:
    // The close box is accepted and turned into a normal end of the dialog, so exec returns
    // Accepted or Rejected just as the buttons do.
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        done(selectOnClose_ ? QDialog::Accepted : QDialog::Rejected);
    }

private:
    bool selectOnClose_;
};

// Any day number of 0 or below starts the picker at today; others are split into year, month and
// day.
QDate DateOf(int32_t day) {
    if (day <= 0) {
        return QDate::currentDate();
    }
    int y = 0, m = 0, d = 0;
    platform::clock::SplitDay(day, y, m, d);
    return QDate(y, m, d);
}

} // namespace

int CalendarPicker::Ask(std::string_view title, int32_t date) {
    PickerDialog dialog(SELECTONCLOSE != 0, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("CalendarPicker"));
    dialog.setWindowTitle(ToQ(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setSelectedDate(DateOf(date));
    layout->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(ToQ(platform::messages::Caption(platform::messages::Answer::Ok)), QDialogButtonBox::AcceptRole);
    buttons->addButton(ToQ(platform::messages::Caption(platform::messages::Answer::Cancel)),
                       QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept); // a double-clicked day
    // On rejection SELECTEDDATE is not touched, so the old date stays.
    if (dialog.exec() == QDialog::Accepted) {
        const QDate chosen = calendar->selectedDate();
        SELECTEDDATE = platform::clock::DayNumber(chosen.year(), chosen.month(), chosen.day());
        RESPONSE = 1;
    } else {
        RESPONSE = 2;
    }
    return RESPONSE;
}

std::string FileSelector::AskFolder(std::string_view title) {
    const QString current = QDir::currentPath();
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), ToQ(title), current, QFileDialog::ShowDirsOnly);
    // Sets the current folder back to the one read before the dialog, so the call leaves it as it
    // was.
    QDir::setCurrent(current);
    // A cancelled dialog gives an empty QString, which becomes an empty text.
    return QDir::toNativeSeparators(folder).toStdString();
}

} // namespace platform::ui
