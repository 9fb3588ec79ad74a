// Start-up: the one window, then the event loop until it is closed.
#include <QApplication>
#include <QFont>

#include "ui/main_window_qt.h"
#include "ui/window_icon_qt.h"
#include "ui/worker.h"

int main(int, char** argv) {
    // The program takes nothing from its command line, not even Qt's own options.
    int argc = 1;
    QApplication app(argc, argv);
    // The GUI font is a Chinese face, as on a Chinese desktop: the captions then need no
    // fallback search through the system's fonts, which costs start-up time and memory.
    QFont font(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QApplication::setWindowIcon(window_icon());
    QtMainWindow window;
    window.show();
    return end_workers(app.exec());
}
