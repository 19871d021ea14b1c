/*
 * Tells field events from window events by whether the event names a control.
 */
#include "platform/ui/events.h"

namespace platform::ui {

bool IsFieldEvent(const Event& event) {
    return !event.control.empty();
}

} // namespace platform::ui
