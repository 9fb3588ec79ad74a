// The self-closing notice on Qt: a modal message box owned by the program's own window.
#include "ui/notice.h"
#include "ui/window.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdint>

#include "system/clock.h"
#include "ui/events.h"
#include "ui/qt/notice_qt.h"
#include "ui/qt/text_qt.h"

namespace {
constexpr int kDisplayMs = 5000;
constexpr std::int32_t kOwnerSearchMs = 1000;
}  // namespace

QWidget* find_process_window(std::int32_t limit_ms) {
    const std::int32_t start = uptime_ms();
    for (;;) {
        if (limit_ms <= 0 || ms_since(start) >= static_cast<std::uint32_t>(limit_ms)) return nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A tooltip comes and goes with the pointer, and takes what it owns along when it goes.
            if (window->isVisible() && window->windowType() != Qt::ToolTip) return window;
        }
        process_events();
    }
}

void timed_message_box(const Text& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("友情提醒"), qstring_from(text), QMessageBox::Ok,
                    find_process_window(kOwnerSearchMs));
    box.setTextFormat(Qt::PlainText);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &box, &QMessageBox::accept);
    timer.start(kDisplayMs);
    box.exec();
}

void warning_message_box(const MainWindow& owner, const Text& caption, const Text& text) {
    QMessageBox box(QMessageBox::Warning, qstring_from(caption), qstring_from(text), QMessageBox::Ok,
                    static_cast<QWidget*>(owner.native_window()));
    // Plain text: it may quote a file's value, a path or the service's words, never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
