// What the window's events do; portable, written once against MainWindow.
#pragma once

#include "ui/window.h"

inline void handle_window_created(MainWindow&) {}
void handle_window_resize(MainWindow& window);
void handle_translate_click(MainWindow& window);
// The menu item "翻译账户…": the account dialog, filled with the account in force.
void handle_account_command(MainWindow& window);
