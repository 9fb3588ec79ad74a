// The program's notices, owned by its own window.
#pragma once

#include "text/text.h"

class MainWindow;

// The reminder: caption "友情提醒", one OK button, gone after 5000 ms at the latest. Returns when
// it has closed, by the user or by its timer.
void timed_message_box(const Text& text);

// A translation that failed: caption "翻译失败", the warning icon, one OK button; it stays until
// the user dismisses it (OK, Enter, Esc), and returns then.
void failure_message_box(const MainWindow& owner, const Text& text);
