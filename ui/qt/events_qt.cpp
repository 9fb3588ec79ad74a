// Qt: the event loop's pending events.
#include <QCoreApplication>
#include <QEventLoop>

#include "ui/events.h"

void process_events() {
    // No application object, no window: nothing can be pending.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
