// The day picker and the folder chooser, answered on their real dialogs.
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "platform/clock/clock.h"
#include "platform/messages/message.h"
#include "platform/ui/calendar_picker.h"

namespace ui_test {
namespace {

using platform::ui::CalendarPicker;
using platform::ui::FileSelector;

// Calls answer with the next dialog of the type that opens.
template <class Dialog> void AnswerNext(std::function<void(Dialog&)> answer) {
    // The timer lives on the heap and outlives this function. It polls every 10 ms from whatever
    // event loop is turning, which includes the modal loop the dialog runs, so answer runs while
    // the dialog is open.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible()) {
                // The timer stops before answer runs, so it cannot fire again if answer closes the
                // dialog or another dialog opens. deleteLater frees the timer once control is back
                // in the loop.
                timer->stop();
                timer->deleteLater();
                answer(*dialog);
                return;
            }
        }
    });
    timer->start(10);
}

// Presses the push button whose text matches caption exactly, ampersand included. If no button
// matches, it records a failure and rejects the dialog, so the modal loop still ends instead of
// waiting forever.
void PressButton(QDialog& dialog, const char* caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QString::fromUtf8(caption)) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption;
    dialog.reject();
}

TEST(CalendarPicker, TakesTheChosenDayAndKeepsTheOldOneOnCancel) {
    struct Case {
        const char* how; // "&Tamam", the cancel caption, or "close" for the close box
        int selectOnClose;
        int response;
    };
    // The cancel caption comes from the installed captions. The string is kept in this scope
    // because the cases hold its c_str pointer.
    const std::string cancel = platform::messages::Caption(platform::messages::Answer::Cancel);
    const Case cases[] = {
        {"&Tamam", 0, 1},
        {cancel.c_str(), 1, 2},
        {"close", 1, 1}, // the close box takes the highlighted day when asked to
        {"close", 0, 2},
    };
    const int32_t start = platform::clock::DayNumber(2024, 3, 10);
    for (const Case& c : cases) {
        CalendarPicker picker;
        // With SELECTONCLOSE at 1 the close box takes the highlighted day, like the OK button
        // (response 1). With 0 it keeps the old day, like cancel (response 2).
        picker.SELECTONCLOSE = c.selectOnClose;
        std::string title;
        AnswerNext<QDialog>([&](QDialog& dialog) {
            title = dialog.windowTitle().toStdString();
            auto* calendar = dialog.findChild<QCalendarWidget*>();
            EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 10)) << "the picker starts at the date given";
            calendar->setSelectedDate(QDate(2024, 4, 1));
            if (std::string(c.how) == "close") {
                dialog.close();
            } else {
                PressButton(dialog, c.how);
            }
        });
        EXPECT_EQ(picker.Ask("Başlangıç Tarihi", start), c.response) << c.how;
        EXPECT_EQ(title, "Başlangıç Tarihi");
        // Response 1 leaves the day number of 1 April 2024 in SELECTEDDATE. Response 2 leaves 0,
        // not the starting day.
        EXPECT_EQ(picker.SELECTEDDATE, c.response == 1 ? platform::clock::DayNumber(2024, 4, 1) : 0) << c.how;
    }
}

TEST(FileSelector, AnswersTheChosenFolderOrEmptyAndKeepsTheCurrentFolder) {
    QTemporaryDir root;
    QDir(root.path()).mkdir("BUTIL");
    const QString before = QDir::currentPath();
    // The chooser must open in the current folder, so the temporary root is made current here and
    // the earlier folder is restored at the end.
    QDir::setCurrent(root.path());
    AnswerNext<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString("BUTIL Klasörünü Seçin"));
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(root.path()).canonicalPath());
        dialog.setDirectory(root.filePath("BUTIL"));
        dialog.selectFile(root.filePath("BUTIL"));
        static_cast<QDialog&>(dialog).accept(); // the file dialog's own accept, as its Choose button
    });
    const std::string chosen = FileSelector::AskFolder("BUTIL Klasörünü Seçin");
    EXPECT_EQ(QDir(QString::fromStdString(chosen)).canonicalPath(), QDir(root.filePath("BUTIL")).canonicalPath());
    EXPECT_EQ(QDir::currentPath(), QDir(root.path()).path()) << "the current folder stays";

    // A rejected dialog makes AskFolder answer an empty string.
    AnswerNext<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(FileSelector::AskFolder("BUTIL Klasörünü Seçin"), "");
    QDir::setCurrent(before);
}

} // namespace
} // namespace ui_test
