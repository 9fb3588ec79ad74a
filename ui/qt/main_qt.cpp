// Start-up: the one window, then the event loop until it is closed.
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <string_view>

#include <langinfo.h>

#include "ui/qt/main_window_qt.h"
#include "ui/qt/window_icon_qt.h"
#include "ui/worker.h"

int main(int, char** argv) {
    // The program takes nothing from its command line, not even Qt's own options.
    int argc = 1;
    QApplication app(argc, argv);
    // Xlib writes the legacy window titles in the locale's encoding: under a locale without UTF-8
    // (LANG=C) the Chinese captions would be lost there. Qt has read the locale by now.
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
    // The GUI font is a Chinese face, as on a Chinese desktop: the captions then need no
    // fallback search through the system's fonts, which costs start-up time and memory.
    QFont font(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QApplication::setWindowIcon(window_icon());
    // Every text of ours is Chinese; Qt's own (the notice's button, the boxes' menus) follow it.
    QTranslator qt_chinese;
    if (qt_chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_chinese);
    QtMainWindow window;
    window.show();
    return end_workers(app.exec());
}
