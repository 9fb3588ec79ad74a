// The question before the month's free allowance is passed, on Windows: a modal dialog sized to
// its words. 取消 is the default: Enter alone never sends a text that
// costs money.
#include <windows.h>

#include <algorithm>

#include "ui/usage_question.h"
#include "ui/win32/controls_win32.h"
#include "ui/window.h"

namespace {

// Control ids for GetDlgItem: the enum counts on, so kWordsId is 101 and kReminderOffId 102, apart
// from IDOK and IDCANCEL used by the buttons.
enum : int { kIconId = 100, kWordsId, kReminderOffId };

// Design numbers at 96 DPI.
constexpr int kWordsWidth = 380;

// Shared between usage_question and question_proc: its address travels as the dialog's lparam into
// DWLP_USER, and reminder_off is written on closing and read after modal_dialog returns.
struct Question {
    const Text* words;
    DpiScale px;
    DialogFont font{};
    bool reminder_off = false;
};

void make_controls(HWND dialog, const Question& q) {
    HWND icon = make_control(dialog, q.font, L"STATIC", nullptr, SS_ICON, kIconId);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WARNING))), 0);
    make_control(dialog, q.font, L"STATIC", Wide(*q.words), SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX, kWordsId);
    make_control(dialog, q.font, L"BUTTON", L"本月不再提醒", WS_TABSTOP | BS_AUTOCHECKBOX, kReminderOffId);
    make_button_row(dialog, q.font, L"翻译", L"取消", IDCANCEL);
}

// The icon beside the words, the check box under them, the buttons under all.
void lay_out(HWND dialog, const Question& q) {
    const DpiScale& px = q.px;
    int line = 0, words_height = 0, reminder_width = 0;
    {
        // Scoped so the measuring DC is released before any control is placed.
        const MeasuringDc dc(dialog, q.font);
        line = dc.line_height();
        words_height = wrapped_height(GetDlgItem(dialog, kWordsId), dc, px(kWordsWidth));
        reminder_width = check_box_width(GetDlgItem(dialog, kReminderOffId), dc, px);
    }
    const int margin = px(kDialogMargin), gap = px(kDialogGap);
    const int icon_size = GetSystemMetrics(SM_CXICON), left = margin + icon_size + 2 * gap;
    place_control(dialog, kIconId, margin, margin, icon_size, icon_size);
    int y = margin;
    place_control(dialog, kWordsId, left, y, px(kWordsWidth), words_height);
    // The check box goes under whichever is taller; with words 48 high and a 32-pixel icon, y
    // becomes margin + 48 + gap.
    y += std::max(words_height, icon_size) + gap;
    place_control(dialog, kReminderOffId, left, y, reminder_width, line + px(4));
    y += line + px(4) + gap;
    const int right = left + px(kWordsWidth);
    y += place_button_row(dialog, px, right, y, line) + margin;
    fit_frame(dialog, right + margin, y);
}

void on_init(HWND dialog, Question& q) {
    // The font is opened here and closed on WM_DESTROY, so it lives exactly as long as the dialog.
    SetWindowTextW(dialog, Wide(usage_question_title));
    q.font.open();
    make_controls(dialog, q);
    lay_out(dialog, q);
    centre_over_owner(dialog);
    // Focus on 取消, so a bare Enter cancels.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
}

INT_PTR CALLBACK question_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        on_init(dialog, *reinterpret_cast<Question*>(lparam));
        return FALSE;  // the focus is set
    }
    // Messages that arrive before WM_INITDIALOG find DWLP_USER still zero, hence the null check.
    auto* q = reinterpret_cast<Question*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!q) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // Esc reaches here as IDCANCEL with code 0, which equals BN_CLICKED, so it ends the dialog
        // like 取消.
        if (HIWORD(wparam) != BN_CLICKED || (LOWORD(wparam) != IDOK && LOWORD(wparam) != IDCANCEL)) return FALSE;
        // Read on either answer, so the check box is kept even when the user cancels.
        q->reminder_off = IsDlgButtonChecked(dialog, kReminderOffId) == BST_CHECKED;
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    case WM_DESTROY:
        q->font.close();
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

UsageAnswer usage_question(const MainWindow& owner, const Text& question) {
    Question q{&question, screen_dpi_scale()};
    const auto window = static_cast<HWND>(owner.native_window());
    // Only IDOK sends; any other result, a failed dialog included, counts as not sending.
    const bool send = modal_dialog(window, question_proc, reinterpret_cast<LPARAM>(&q)) == IDOK;
    return {send, q.reminder_off};
}
