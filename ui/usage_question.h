// The question before a text that would take the month past the free allowance (ui/usage.h words
// it): the words, 翻译 and 取消, and 本月不再提醒. Modal over the main window; each toolkit's own
// (qt/usage_question_qt.cpp, win32/usage_question_win32.cpp).
#pragma once

#include "text/text.h"

class MainWindow;

struct UsageAnswer {
    bool send = false;          // 翻译; false on 取消, Esc or the close box
    bool reminder_off = false;  // 本月不再提醒 was ticked
};

UsageAnswer usage_question(const MainWindow& owner, const Text& question);

// Its caption.
extern const char usage_question_title[];
