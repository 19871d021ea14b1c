// The one way the windows run long work: the work on a thread of its own, the windows painting meanwhile,
// the user's input held back until it has ended; and the wake-up that brings the window's thread to what
// another thread has left for it.

#include "platform/ui/long_work.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QInputDevice>
#include <QLineEdit>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::ui::LongWorkShow;
using platform::ui::RunLongWork;
using platform::ui::UiWake;

// Generous: a loaded two-core machine must never reach it.
constexpr auto kPatience = std::chrono::seconds(60);

// On the work's thread: waits until condition holds; false when it did not within kPatience.
bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Counts the paints of one widget and notes the value a progress bar had at each.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) {
            if (auto* bar = qobject_cast<QProgressBar*>(widget_))
                values.push_back(bar->value());
            ++paints;
        }
        return false;
    }
    std::atomic<int> paints{0};
    std::vector<int> values;

private:
    QWidget* widget_;
};

TEST(RunLongWork, WorkRunsOnceOnAThreadOfItsOwnAndHasEndedOnReturn) {
    std::atomic<int> runs{0};
    std::thread::id where;
    std::atomic<bool> ended{false};
    RunLongWork([&] {
        ++runs;
        where = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ended = true;
    });
    EXPECT_EQ(runs.load(), 1);
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_TRUE(ended.load());
}

// The window is brought up to date on its own thread, every so often while the work runs, and once after the
// work has ended, so that it shows the end; between those calls it paints what they changed.
TEST(RunLongWork, ProgressIsShownOnTheWindowsThreadWhileTheWorkRunsAndOnceAfterTheEnd) {
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    PaintCount painted(&bar);
    std::atomic<int> shown{0};
    std::atomic<bool> ended{false};
    std::vector<std::thread::id> threads;
    bool lastSawTheEnd = false;
    LongWorkShow show;
    show.every = std::chrono::milliseconds(5);
    show.progress = [&] {
        threads.push_back(std::this_thread::get_id());
        lastSawTheEnd = ended.load();
        bar.setValue(ended ? 100 : shown % 90);
        ++shown;
    };
    bool waited = false;
    RunLongWork(
        [&] {
            // Ends only once the window has painted values the progress set while the work ran.
            waited = WaitFor([&] { return shown >= 3 && painted.paints >= 3; });
            ended = true;
        },
        show);
    EXPECT_TRUE(waited) << "shown " << shown << ", painted " << painted.paints;
    for (const std::thread::id& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(lastSawTheEnd);
    EXPECT_EQ(bar.value(), 100);
    // Painted while running: values below the end.
    ASSERT_FALSE(painted.values.empty());
    EXPECT_LT(painted.values.front(), 100);
}

TEST(RunLongWork, AFailureOfTheWorkIsRethrownAfterTheLastShow) {
    int shownAfterTheEnd = 0;
    std::atomic<bool> ended{false};
    LongWorkShow show;
    show.progress = [&] { shownAfterTheEnd += ended ? 1 : 0; };
    try {
        RunLongWork(
            [&] {
                ended = true;
                throw std::runtime_error("disk dolu");
            },
            show);
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const std::runtime_error& failure) {
        EXPECT_EQ(std::string(failure.what()), "disk dolu");
    }
    EXPECT_GE(shownAfterTheEnd, 1);
    // And the runner is usable again afterwards.
    int runs = 0;
    RunLongWork([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

// A key and a click that come while the work runs, as the window system delivers them, wait: the widgets see
// them only after the work has ended, although the window turned its loop many times meanwhile.
TEST(RunLongWork, TheUsersInputWaitsUntilTheWorkHasEnded) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* entry = new QLineEdit(&window);
    auto* button = new QPushButton("Tamam", &window);
    layout->addWidget(entry);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    entry->setFocus();
    QWindow* handle = window.windowHandle();
    // The devices the input comes from are the window system's, made on this thread as a platform makes them.
    QInputDevice::primaryKeyboard();
    QPointingDevice::primaryPointingDevice();
    const QPointF onButton(button->mapTo(&window, button->rect().center()));
    const QPointF onScreen(window.mapToGlobal(onButton));

    std::atomic<int> turns{0};
    std::vector<std::string> textsSeen;
    std::vector<int> clicksSeen;
    LongWorkShow show;
    show.every = std::chrono::milliseconds(5);
    show.progress = [&] {
        textsSeen.push_back(entry->text().toStdString());
        clicksSeen.push_back(clicks);
        ++turns;
    };
    bool waited = false;
    RunLongWork(
        [&] {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, onButton, onScreen, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, onButton, onScreen, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
            const int from = turns;
            waited = WaitFor([&] { return turns >= from + 5; });
        },
        show);
    ASSERT_TRUE(waited);
    for (const std::string& text : textsSeen)
        EXPECT_EQ(text, "");
    for (int seen : clicksSeen)
        EXPECT_EQ(seen, 0);
    // Once the work has ended the window takes them, in order.
    QElapsedTimer clock;
    clock.start();
    while ((entry->text().isEmpty() || clicks == 0) && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(entry->text().toStdString(), "a");
    EXPECT_EQ(clicks, 1);
}

// Turns the window's loop until condition holds, at most kPatience.
bool TurnUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < std::chrono::milliseconds(kPatience).count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

TEST(UiWake, ABurstOfWakesFromAnotherThreadIsOneDeliveryOnTheWindowsThread) {
    int deliveries = 0;
    std::vector<std::thread::id> threads;
    UiWake wake([&] {
        ++deliveries;
        threads.push_back(std::this_thread::get_id());
    });
    std::thread burst([&] {
        for (int i = 0; i < 100; ++i)
            wake.Wake();
    });
    burst.join();
    EXPECT_EQ(deliveries, 0); // nothing before the loop turns
    ASSERT_TRUE(TurnUntil([&] { return deliveries == 1; }));
    // More turns bring no more deliveries.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 1);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.front(), std::this_thread::get_id());
}

// What is left while a delivery runs was not seen by it: a wake then gets a delivery of its own.
TEST(UiWake, AWakeWhileTheDeliveryRunsGetsADeliveryOfItsOwn) {
    int deliveries = 0;
    std::unique_ptr<UiWake> wake;
    wake = std::make_unique<UiWake>([&] {
        if (++deliveries == 1) {
            std::thread late([&] { wake->Wake(); });
            late.join();
        }
    });
    wake->Wake();
    ASSERT_TRUE(TurnUntil([&] { return deliveries == 2; })) << deliveries;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 2);
}

TEST(UiWake, AWakeThatIsDestroyedBeforeItsDeliveryDeliversNothing) {
    int deliveries = 0;
    auto wake = std::make_unique<UiWake>([&] { ++deliveries; });
    wake->Wake();
    wake.reset();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 0);
    // A later one of the same window is not disturbed by it.
    UiWake next([&] { deliveries += 10; });
    next.Wake();
    ASSERT_TRUE(TurnUntil([&] { return deliveries == 10; }));
}

} // namespace
