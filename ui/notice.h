// The program's notices, owned by its own window.
#pragma once

#include "text/text.h"

class MainWindow;

// The reminder: caption "友情提醒", one OK button, gone after 5000 ms at the latest. Returns when
// it has closed, by the user or by its timer.
void timed_message_box(const Text& text);

// A notice over `owner` with the warning icon and one OK button; it stays until the user dismisses
// it (OK, Enter, Esc), and returns then.
void warning_message_box(const MainWindow& owner, const Text& caption, const Text& text);

// A translation that failed: caption "翻译失败".
inline void failure_message_box(const MainWindow& owner, const Text& text) {
    warning_message_box(owner, "翻译失败", text);
}
