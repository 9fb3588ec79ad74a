// What the window's created and size-changed events do; portable, written once against MainWindow.
#pragma once

#include "ui/window.h"

inline void handle_window_created(MainWindow&) {}
void handle_window_resize(MainWindow& window);
