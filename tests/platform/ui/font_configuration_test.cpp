// The font configuration loaded ahead: any order of starts and waits is safe, and fonts measure afterwards
// as without it.
#include "platform/ui/font_configuration.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <thread>

namespace ui_test {
namespace {

TEST(FontConfiguration, StartsAndWaitsInAnyOrderAndFontsMeasureAfterwards) {
    platform::ui::AwaitFontConfiguration(); // nothing started: returns at once
    platform::ui::StartFontConfiguration();
    platform::ui::StartFontConfiguration(); // one runs already: no second thread
    // A wait from another thread while the main thread waits too: both return, neither joins twice.
    std::thread other([] { platform::ui::AwaitFontConfiguration(); });
    platform::ui::AwaitFontConfiguration();
    other.join();
    platform::ui::AwaitFontConfiguration();
    platform::ui::StartFontConfiguration(); // after a finished load: loads again, harmlessly
    platform::ui::AwaitFontConfiguration();

    const QFontMetrics metrics(QFont(QStringLiteral("Sans Serif"), 10));
    EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("Şirket Yılı")), 0);
    EXPECT_GT(metrics.height(), 0);
}

} // namespace
} // namespace ui_test
