// The question before the month's free allowance is passed, on Windows: a modal dialog sized to
// its words. 取消 is the default: Enter alone never sends a text that
// costs money.
#include <windows.h>

#include <algorithm>

#include "ui/usage_question.h"
#include "ui/win32/controls_win32.h"
#include "ui/window.h"

namespace {

enum : int { kIconId = 100, kWordsId, kReminderOffId };

// Design numbers at 96 DPI.
constexpr int kWordsWidth = 380, kMargin = 12, kGap = 8, kButtonWidth = 80, kButtonHeight = 26;

struct Question {
    const Text* words;
    DpiScale px;
    HFONT own_font = nullptr;  // null: the stock GUI font
    bool reminder_off = false;
};

void on_init(HWND dialog, Question& q) {
    SetWindowTextW(dialog, Wide(usage_question_title));
    q.own_font = create_gui_font();
    HFONT font = q.own_font ? q.own_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND icon = make_control(dialog, font, L"STATIC", nullptr, SS_ICON, kIconId);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WARNING))), 0);
    HWND words = make_control(dialog, font, L"STATIC", Wide(*q.words), SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX, kWordsId);
    make_control(dialog, font, L"BUTTON", L"本月不再提醒", WS_TABSTOP | BS_AUTOCHECKBOX, kReminderOffId);
    make_control(dialog, font, L"BUTTON", L"翻译", WS_TABSTOP | BS_PUSHBUTTON, IDOK);
    HWND cancel = make_control(dialog, font, L"BUTTON", L"取消", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL);
    SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);

    const DpiScale& px = q.px;
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE reminder{};
    GetTextExtentPoint32W(dc, L"本月不再提醒", 6, &reminder);
    const int margin = px(kMargin), gap = px(kGap), line = metrics.tmHeight;
    const int icon_size = GetSystemMetrics(SM_CXICON), left = margin + icon_size + 2 * gap;
    const int words_height = wrapped_height(words, dc, px(kWordsWidth));
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    auto place = [&](int id, int x, int y, int w, int h) {
        SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(kIconId, margin, margin, icon_size, icon_size);
    int y = margin;
    place(kWordsId, left, y, px(kWordsWidth), words_height);
    y += std::max(words_height, icon_size) + gap;
    place(kReminderOffId, left, y, reminder.cx + GetSystemMetrics(SM_CXMENUCHECK) + px(8), line + px(4));
    y += line + px(4) + gap;
    const int right = left + px(kWordsWidth), button_height = std::max(px(kButtonHeight), line + px(10));
    place(IDCANCEL, right - px(kButtonWidth), y, px(kButtonWidth), button_height);
    place(IDOK, right - 2 * px(kButtonWidth) - gap, y, px(kButtonWidth), button_height);
    y += button_height + margin;

    RECT frame{0, 0, right + margin, y};
    AdjustWindowRectEx(&frame, GetWindowLongW(dialog, GWL_STYLE), FALSE, GetWindowLongW(dialog, GWL_EXSTYLE));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    centre_over_owner(dialog);
    SetFocus(cancel);
}

INT_PTR CALLBACK question_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        on_init(dialog, *reinterpret_cast<Question*>(lparam));
        return FALSE;  // the focus is set
    }
    auto* q = reinterpret_cast<Question*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!q) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wparam) != BN_CLICKED || (LOWORD(wparam) != IDOK && LOWORD(wparam) != IDCANCEL)) return FALSE;
        q->reminder_off = IsDlgButtonChecked(dialog, kReminderOffId) == BST_CHECKED;
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    case WM_DESTROY:
        if (q->own_font) DeleteObject(q->own_font);
        q->own_font = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

UsageAnswer usage_question(const MainWindow& owner, const Text& question) {
    Question q{&question, screen_dpi_scale()};
    const auto window = static_cast<HWND>(owner.native_window());
    const bool send = modal_dialog(window, question_proc, reinterpret_cast<LPARAM>(&q)) == IDOK;
    return {send, q.reminder_off};
}
