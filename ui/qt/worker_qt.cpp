// Qt: a queued call on the application object, which lives on the window's thread.
#include <QCoreApplication>

#include "ui/worker.h"

void post_to_window(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

// The application object is there before any window.
void prepare_posting() {}
