// The account dialog on Windows: a modal dialog (modal_dialog) whose controls are made in pixels at
// the screen's DPI, like the main window's, and sized to their texts.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "account/account.h"
#include "account/tier.h"
#include "system/library_win32.h"
#include "text/charset.h"
#include "ui/account_dialog.h"
#include "ui/usage.h"
#include "ui/win32/controls_win32.h"
#include "ui/window.h"

namespace {

enum : int {
    kHelpId = 100, kProblemId, kAppIdLabel, kAppIdBox, kKeyLabel, kKeyBox, kShowKey, kTierLabel, kTier, kGlossary,
    kGlossaryNote, kUsage
};

// Design numbers at 96 DPI.
constexpr int kClientWidth = 400, kTierWidth = 120, kTierListHeight = 120;

struct Dialog {
    const AccountEntry* entry;
    DpiScale px;
    DialogFont font{};
    HWND window = nullptr;
    wchar_t mask = 0;  // the key field's own password character
    AccountUsage month{};  // the month's count of the account in force, and its tier when opened
    bool had_glossary = false;  // whether the account's glossary was in use when opened
    bool problem_is_fault = true;  // false while the line above the fields is news, not a fault
};

// The tier the list shows now.
Tier chosen_tier(HWND dialog) {
    const LRESULT at = SendDlgItemMessageW(dialog, kTier, CB_GETCURSEL, 0, 0);
    return at >= 0 && static_cast<std::size_t>(at) < tiers().size() ? tiers()[at].tier : Tier::standard;
}

// The address in the user's browser. Shell32 is large and pulls much of the shell in: opened from
// System32 at the first click, start-up pays nothing for it.
void open_in_browser(HWND owner, const Text& address) {
    static const auto shell_execute = [] {
        decltype(&ShellExecuteW) function = nullptr;
        look_up(open_system_library(L"shell32.dll"), "ShellExecuteW", function);
        return function;
    }();
    if (shell_execute) shell_execute(owner, L"open", Wide(address), nullptr, nullptr, SW_SHOWNORMAL);
}

// What a field holds, as typed: save_account takes the blanks off.
Text field_value(HWND control) {
    std::u16string text = window_text(control);
    const Text value = utf16_to_ansi(text);
    SecureZeroMemory(text.data(), text.size() * sizeof(char16_t));  // it may be the key
    return value;
}

// The dialog's client area from the top down: each step places its controls at `y` and moves `y`
// past them.
struct Column {
    HWND dialog;
    HDC dc;
    DpiScale px;
    int left, width;              // a line across the dialog, inside the margins
    int field_left, field_width;  // a field, beside the labels
    int line, box_height, gap;
    int y;

    HWND item(int id) const { return GetDlgItem(dialog, id); }
    void place(int id, int x, int w, int h) const { place_control(dialog, id, x, y, w, h); }
    void advance(int height) { y += height + gap; }
};

Column start_column(const Dialog& d, HDC dc, int line) {
    const DpiScale& px = d.px;
    const int margin = px(kDialogMargin), width = px(kClientWidth) - 2 * margin;
    const auto label = [&](int id) { return text_width(GetDlgItem(d.window, id), dc); };
    const int label_width = std::max({label(kAppIdLabel), label(kKeyLabel), label(kTierLabel)}) + px(4);
    return {d.window, dc, px, margin, width, margin + label_width, width - label_width,
            line, line + px(8), px(kDialogGap), margin};
}

// The help line's height at `width`. Given a SIZE (LM_GETIDEALSIZE, the same message), the link
// control lays its text out at this width and says how high it is; what it returns alone is one
// line's height under Wine. A plain static in its place answers nothing.
int link_height(HWND help, HDC dc, int width) {
    SIZE ideal{};
    const LRESULT said = SendMessageW(help, LM_GETIDEALHEIGHT, width, reinterpret_cast<LPARAM>(&ideal));
    const int height = ideal.cy > 0 ? static_cast<int>(ideal.cy) : static_cast<int>(said);
    return height > 0 ? height : wrapped_height(help, dc, width);
}

// The help line, as high as its link control lays it out.
void place_help(Column& c) {
    const int height = link_height(c.item(kHelpId), c.dc, c.width);
    c.place(kHelpId, c.left, c.width, height);
    c.advance(height);
}

// A static's text, wrapped at `width`.
void place_text(Column& c, int id, int left, int width) {
    const int height = wrapped_height(c.item(id), c.dc, width);
    c.place(id, left, width, height);
    c.advance(height);
}

// The line above the fields, shown only when it says something.
void place_problem(Column& c) {
    HWND problem = c.item(kProblemId);
    const bool has_problem = GetWindowTextLengthW(problem) > 0;
    ShowWindow(problem, has_problem ? SW_SHOWNA : SW_HIDE);
    if (has_problem) place_text(c, kProblemId, c.left, c.width);
}

// A label and its field, the label centred on the height the field takes: not always the one asked
// for (a drop-down list's).
void place_field_row(Column& c, int label_id, int field_id, int field_width, int asked_height) {
    c.place(field_id, c.field_left, field_width, asked_height);
    RECT field{};
    GetWindowRect(c.item(field_id), &field);
    const int height = field.bottom - field.top;
    place_control(c.dialog, label_id, c.left, c.y + (height - c.line) / 2, c.field_left - c.left, c.line);
    c.advance(height);
}

// A check box under the fields and, when it has one, the note on it close beneath.
void place_check_box(Column& c, int id, int note_id = 0) {
    const int height = c.line + c.px(4);
    c.place(id, c.field_left, check_box_width(c.item(id), c.dc, c.px), height);
    if (!note_id) {
        c.advance(height);
        return;
    }
    c.y += height;
    place_text(c, note_id, c.field_left, c.field_width);
}

// Every control placed for the texts they hold now; the client area's height.
int place_controls(const Dialog& d) {
    const MeasuringDc dc(d.window, d.font);
    Column c = start_column(d, dc, dc.line_height());
    place_help(c);
    place_problem(c);
    place_field_row(c, kAppIdLabel, kAppIdBox, c.field_width, c.box_height);
    place_field_row(c, kKeyLabel, kKeyBox, c.field_width, c.box_height);
    place_check_box(c, kShowKey);
    // A drop-down list's height is its open list's; it draws itself closed as high as its font asks.
    place_field_row(c, kTierLabel, kTier, c.px(kTierWidth), c.box_height + c.px(kTierListHeight));
    place_check_box(c, kGlossary, kGlossaryNote);
    place_text(c, kUsage, c.left, c.width);
    return c.y + place_button_row(d.window, c.px, c.left + c.width, c.y, c.line) + c.px(kDialogMargin);
}

// The controls placed, and the dialog sized around them.
void lay_out(const Dialog& d) {
    fit_frame(d.window, d.px(kClientWidth), place_controls(d));
    InvalidateRect(d.window, nullptr, TRUE);
}

void on_init(Dialog& d) {
    const AccountEntry& entry = *d.entry;
    SetWindowTextW(d.window, L"设置翻译账户");
    d.font.open();
    constexpr DWORD text_style = SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX;
    constexpr DWORD box_style = WS_TABSTOP | ES_AUTOHSCROLL;
    // The link's class is registered on demand; without it the help line is plain text.
    const INITCOMMONCONTROLSEX link_class{sizeof(INITCOMMONCONTROLSEX), ICC_LINK_CLASS};
    InitCommonControlsEx(&link_class);
    const Wide help(account_help);
    if (!make_control(d.window, d.font, WC_LINK, help, WS_TABSTOP, kHelpId))
        make_control(d.window, d.font, L"STATIC", help, text_style, kHelpId);
    make_control(d.window, d.font, L"STATIC", Wide(entry.problem), text_style, kProblemId);
    make_control(d.window, d.font, L"STATIC", L"APP ID：", SS_LEFT | SS_NOPREFIX, kAppIdLabel);
    HWND app_id = make_control(d.window, d.font, L"EDIT", Wide(entry.app_id), box_style, kAppIdBox, WS_EX_CLIENTEDGE);
    make_control(d.window, d.font, L"STATIC", L"密钥：", SS_LEFT | SS_NOPREFIX, kKeyLabel);
    HWND key = make_control(d.window, d.font, L"EDIT", Wide(entry.key), box_style | ES_PASSWORD, kKeyBox, WS_EX_CLIENTEDGE);
    d.mask = static_cast<wchar_t>(SendMessageW(key, EM_GETPASSWORDCHAR, 0, 0));
    // A key pasted from a web page cannot be checked as dots.
    make_control(d.window, d.font, L"BUTTON", L"显示密钥", WS_TABSTOP | BS_AUTOCHECKBOX, kShowKey);
    // The tier sets the free characters the month's count is shown against.
    make_control(d.window, d.font, L"STATIC", L"账户版本：", SS_LEFT | SS_NOPREFIX, kTierLabel);
    HWND tier = make_control(d.window, d.font, L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kTier);
    for (const TierInfo& t : tiers()) {
        const Wide name{Text(t.name)};
        const LRESULT at = SendMessageW(tier, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(name)));
        if (t.tier == d.month.tier) SendMessageW(tier, CB_SETCURSEL, at, 0);
    }
    // The glossary is the account's own, set up in the service's console.
    make_control(d.window, d.font, L"BUTTON", Wide(Text(glossary_caption)), WS_TABSTOP | BS_AUTOCHECKBOX, kGlossary);
    CheckDlgButton(d.window, kGlossary, d.had_glossary ? BST_CHECKED : BST_UNCHECKED);
    make_control(d.window, d.font, L"STATIC", Wide(Text(glossary_note)), text_style, kGlossaryNote);
    make_control(d.window, d.font, L"STATIC", Wide(usage_line(d.month, d.month.tier)), text_style, kUsage);
    make_button_row(d.window, d.font, L"保存", L"取消", IDOK);
    lay_out(d);
    centre_over_owner(d.window);
    HWND first = entry.app_id.empty() ? app_id : key;
    SetFocus(first);
    SendMessageW(first, EM_SETSEL, 0, -1);
}

// 保存 closes the dialog only once the account is saved; else the problem shows, every field kept.
void on_save(Dialog& d) {
    const Text problem = save_account_dialog(
        field_value(GetDlgItem(d.window, kAppIdBox)), field_value(GetDlgItem(d.window, kKeyBox)),
        {chosen_tier(d.window), IsDlgButtonChecked(d.window, kGlossary) == BST_CHECKED}, {d.month.tier, d.had_glossary});
    if (problem.empty()) {
        EndDialog(d.window, IDOK);
        return;
    }
    SetDlgItemTextW(d.window, kProblemId, Wide(problem));
    d.problem_is_fault = true;
    lay_out(d);
}

INT_PTR CALLBACK dialog_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<Dialog*>(lparam);
        d->window = window;
        SetWindowLongPtrW(window, DWLP_USER, lparam);
        on_init(*d);
        return FALSE;  // the focus is set
    }
    auto* d = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!d) return FALSE;
    switch (message) {
    case WM_NOTIFY: {
        // Only our own address is ever opened.
        const auto* link = reinterpret_cast<const NMLINK*>(lparam);
        if (link->hdr.idFrom != kHelpId || (link->hdr.code != NM_CLICK && link->hdr.code != NM_RETURN)) return FALSE;
        open_in_browser(window, account_site);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == kTier && HIWORD(wparam) == CBN_SELCHANGE) {
            SetDlgItemTextW(window, kUsage, Wide(usage_line(d->month, chosen_tier(window))));
            lay_out(*d);
            return TRUE;
        }
        if (HIWORD(wparam) != BN_CLICKED) return FALSE;
        if (LOWORD(wparam) == kShowKey) {
            const bool shown = IsDlgButtonChecked(window, kShowKey) == BST_CHECKED;
            HWND key = GetDlgItem(window, kKeyBox);
            SendMessageW(key, EM_SETPASSWORDCHAR, shown ? 0 : d->mask, 0);
            InvalidateRect(key, nullptr, TRUE);
        }
        if (LOWORD(wparam) == IDOK) on_save(*d);
        if (LOWORD(wparam) == IDCANCEL) EndDialog(window, IDCANCEL);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        // A fault in red, so it is seen before the fields; news in the dialog's own colour.
        if (reinterpret_cast<HWND>(lparam) != GetDlgItem(window, kProblemId) || !d->problem_is_fault) return FALSE;
        SetTextColor(reinterpret_cast<HDC>(wparam), RGB(0xB0, 0x00, 0x20));
        SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
        d->font.close();
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

bool account_dialog(const MainWindow& owner_window, const AccountEntry& entry) {
    Dialog d{&entry, screen_dpi_scale()};
    d.month = account_usage();
    d.had_glossary = read_configuration().settings.glossary;
    d.problem_is_fault = !entry.note;
    const auto owner = static_cast<HWND>(owner_window.native_window());
    return modal_dialog(owner, dialog_proc, reinterpret_cast<LPARAM>(&d)) == IDOK;
}
