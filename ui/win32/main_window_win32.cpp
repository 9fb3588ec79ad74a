#include "ui/win32/main_window_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "account/settings.h"
#include "text/charset.h"
#include "ui/win32/box_menu_win32.h"
#include "ui/win32/controls_win32.h"
#include "ui/design.h"
#include "ui/handlers.h"

namespace {

constexpr wchar_t kClassName[] = L"QuorvaneMainWindow";
// Our commands, from the system menu, the boxes' menus or Ctrl+Enter. The system menu's own are
// 0xF000 and up, the system uses an id's low four bits, and the EDIT items' ids are messages (0x0300 on).
constexpr UINT kAccountCommand = 0x0010;
constexpr UINT kCopyTranslationCommand = 0x0020;
constexpr UINT kTranslateCommand = 0x0030;
constexpr UINT kJoinLinesCommand = 0x0040;
// The language lists' items, one a language in the list's order from its first id; a system
// command's low four bits are the system's.
constexpr UINT kTargetFirst = 0x0100;
constexpr UINT kSourceFirst = 0x0400;
constexpr UINT kLanguageStep = 0x0010;
constexpr int kOuterWidth = design_outer_width;
constexpr int kOuterHeight = design_outer_height;
constexpr DWORD kWindowStyle =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kBoxStyle =
    WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

struct ControlDesign {
    const wchar_t* window_class;
    const wchar_t* caption;
    DWORD style;
    DWORD ex_style;
};

// Indexed by Control; the order is also the tab order; places and sizes from design_rect. Wide
// texts, so the caption reads 翻译 whatever the system's code page.
constexpr ControlDesign kDesign[] = {
    {L"EDIT", L"", kBoxStyle | WS_TABSTOP, WS_EX_CLIENTEDGE},
    {L"EDIT", L"", kBoxStyle | ES_READONLY | ES_NOHIDESEL, WS_EX_CLIENTEDGE},
    {L"BUTTON", L"翻译", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE, 0},
};

HFONT create_box_font(DpiScale px) {
    LOGFONTW font{};
    font.lfHeight = px(-37);
    font.lfWeight = FW_NORMAL;
    // Not DEFAULT_CHARSET: on a system of another code page that picks a face without Chinese.
    font.lfCharSet = GB2312_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH;
    return CreateFontIndirectW(&font);  // empty face name: the system picks one
}

HICON load_icon(HINSTANCE instance, int width_metric, int height_metric) {
    return static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, GetSystemMetrics(width_metric),
                                         GetSystemMetrics(height_metric), 0));
}

bool modifier_down(int key) { return GetKeyState(key) < 0; }

// A list of languages in a menu: 原文语言 or 译文语言.
struct LanguageList {
    const char* caption;
    UINT first;
    std::span<const Language> (*languages)();
    Text (WindowController::*chosen)() const;
    void (WindowController::*choose)(std::string_view);
};
constexpr LanguageList kLanguageLists[] = {
    {source_menu_caption, kSourceFirst, source_languages, &WindowController::source, &WindowController::choose_source},
    {target_menu_caption, kTargetFirst, target_languages, &WindowController::target, &WindowController::choose_target},
};

// The list's popup with the controller's choice checked.
void check_language(HMENU popup, const LanguageList& list, const WindowController& controller) {
    const auto all = list.languages();
    const Text chosen = (controller.*list.chosen)();
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k].code != chosen.view()) continue;
        const UINT last = list.first + kLanguageStep * static_cast<UINT>(all.size() - 1);
        CheckMenuRadioItem(popup, list.first, last, list.first + kLanguageStep * static_cast<UINT>(k), MF_BYCOMMAND);
    }
}

// The items that end both the system menu and the input box's menu: 原文语言 and 译文语言 (their
// popups returned, so that their checks can follow the choices), 自动合并断行 and 翻译账户….
LanguagePopups append_settings_items(HMENU menu) {
    LanguagePopups popups{};
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t n = 0; n < std::size(kLanguageLists); ++n) {
        const LanguageList& list = kLanguageLists[n];
        popups[n] = CreatePopupMenu();
        UINT id = list.first;
        for (const Language& language : list.languages()) {
            AppendMenuW(popups[n], MF_STRING, id, Wide(Text(language.name)));
            id += kLanguageStep;
        }
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popups[n]), Wide(Text(list.caption)));
    }
    AppendMenuW(menu, MF_STRING, kJoinLinesCommand, Wide(Text(join_lines_caption)));
    AppendMenuW(menu, MF_STRING, kAccountCommand, Wide(Text(account_menu_caption)));
    return popups;
}

// Every check in the settings items.
void check_settings(HMENU menu, const LanguagePopups& popups, const WindowController& controller) {
    for (std::size_t n = 0; n < std::size(kLanguageLists); ++n) check_language(popups[n], kLanguageLists[n], controller);
    CheckMenuItem(menu, kJoinLinesCommand, MF_BYCOMMAND | (controller.join_lines() ? MF_CHECKED : MF_UNCHECKED));
}

// The button's tooltip, owned by the window. TTF_SUBCLASS: it watches the button's mouse itself.
void add_button_tooltip(HWND window, HWND button, HINSTANCE instance) {
    // The tooltip's class is registered on demand.
    const INITCOMMONCONTROLSEX tooltip_class{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
    InitCommonControlsEx(&tooltip_class);
    HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                   instance, nullptr);
    if (!tooltip) return;
    const Wide text{Text(button_tooltip)};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = const_cast<wchar_t*>(static_cast<const wchar_t*>(text));  // copied by the tooltip
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

bool Win32MainWindow::create(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = load_icon(instance, SM_CXICON, SM_CYICON);
    window_class.hIconSm = load_icon(instance, SM_CXSMICON, SM_CYSMICON);
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    if (!RegisterClassExW(&window_class)) return false;

    scale_ = screen_dpi_scale();
    const int outer_width = scale_(kOuterWidth), outer_height = scale_(kOuterHeight);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - outer_width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - outer_height) / 2;
    CreateWindowExW(0, kClassName, L"Quorvane", kWindowStyle, left, top, outer_width, outer_height, nullptr, nullptr,
                    instance, this);
    if (!window_) return false;
    // The account dialog at any time: from the window's icon or Alt+Space.
    if (HMENU menu = GetSystemMenu(window_, FALSE)) system_languages_ = append_settings_items(menu);
    if (this->outer_width() != outer_width || this->outer_height() != outer_height)
        SetWindowPos(window_, nullptr, 0, 0, outer_width, outer_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void Win32MainWindow::create_controls() {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    box_font_ = create_box_font(scale_);
    for (int i = 0; i < 3; ++i) {
        const ControlDesign& d = kDesign[i];
        const DesignRect r = design_rect(static_cast<Control>(i));
        HWND control = CreateWindowExW(d.ex_style, d.window_class, d.caption, d.style, scale_(r.left), scale_(r.top),
                                       scale_(r.width), scale_(r.height), window_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), instance, nullptr);
        controls_[i] = control;
        SetWindowSubclass(control, control_proc, 0, reinterpret_cast<DWORD_PTR>(this));
        ShowWindow(control, SW_SHOWNA);
    }
    for (Control box : {Control::编辑框1, Control::编辑框2}) {
        HWND h = handle(box);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(box_font_), FALSE);
        SendMessageW(h, EM_LIMITTEXT, 0, 0);
        SendMessageW(h, EM_SETSEL, 0, 0);
    }
    button_font_ = create_gui_font();
    const HGDIOBJ button_font = button_font_ ? button_font_ : GetStockObject(DEFAULT_GUI_FONT);
    SendMessageW(handle(Control::按钮1), WM_SETFONT, reinterpret_cast<WPARAM>(button_font), FALSE);
    add_button_tooltip(window_, handle(Control::按钮1), instance);
}

void Win32MainWindow::raise_startup_events() {
    controls_ready_ = true;
    handle_window_created(*this);
    // The moved event has no handler.
    handle_window_resize(*this);
}

void Win32MainWindow::show() {
    ShowWindow(window_, SW_SHOW);
    restore_focus();
}

RECT Win32MainWindow::outer_rect(Control c) const {
    RECT r{};
    if (HWND h = handle(c)) GetWindowRect(h, &r);
    return r;
}

POINT Win32MainWindow::client_origin(Control c) const {
    const RECT r = outer_rect(c);
    POINT p{r.left, r.top};
    if (window_) ScreenToClient(window_, &p);
    return p;
}

int Win32MainWindow::outer_width() const {
    RECT r{};
    if (window_) GetWindowRect(window_, &r);
    return r.right - r.left;
}

int Win32MainWindow::outer_height() const {
    RECT r{};
    if (window_) GetWindowRect(window_, &r);
    return r.bottom - r.top;
}

int Win32MainWindow::left(Control c) const { return client_origin(c).x; }
int Win32MainWindow::top(Control c) const { return client_origin(c).y; }

int Win32MainWindow::width(Control c) const {
    const RECT r = outer_rect(c);
    return r.right - r.left;
}

int Win32MainWindow::height(Control c) const {
    const RECT r = outer_rect(c);
    return r.bottom - r.top;
}

void Win32MainWindow::move_to(Control c, int left, int top) {
    if (HWND h = handle(c)) MoveWindow(h, left, top, width(c), height(c), TRUE);
}

void Win32MainWindow::resize_to(Control c, int width, int height) {
    if (HWND h = handle(c)) SetWindowPos(h, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Text Win32MainWindow::content(Control c) const { return utf16_to_ansi(window_text(handle(c))); }

void Win32MainWindow::set_content(Control c, const Text& text) {
    if (HWND h = handle(c)) SetWindowTextW(h, Wide(text));
}

void Win32MainWindow::set_enabled(Control c, bool enabled) {
    HWND h = handle(c);
    if (!h) return;
    // A disabled control keeps no focus; hand it on so the keyboard (Esc above all) still works.
    if (!enabled && GetFocus() == h) focus_next_tab_stop(h, false);
    EnableWindow(h, enabled);
}

void Win32MainWindow::focus_next_tab_stop(HWND from, bool backward) {
    int at = 0;
    while (at < 3 && controls_[at] != from) ++at;
    for (int step = 1; step <= 3; ++step) {
        HWND h = controls_[(at + (backward ? 3 - step : step)) % 3];
        if (h != from && (GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(h)) {
            SetFocus(h);
            return;
        }
    }
}

void Win32MainWindow::restore_focus() {
    HWND target = last_focus_;
    if (!target || !IsWindow(target) || !IsChild(window_, target) || !IsWindowEnabled(target))
        target = handle(Control::编辑框1);
    if (target) SetFocus(target);
}

// The EDIT control's items, then ours: the account (and what joins it) in the input box, 复制译文
// in the output box. Our commands are posted, so their dialogs run outside this message.
void Win32MainWindow::show_box_menu(HWND box, LPARAM at) {
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {  // from the keyboard: at the box's corner
        p = {0, 0};
        ClientToScreen(box, &p);
    }
    SetFocus(box);
    HMENU menu = create_edit_menu(box);
    if (!menu) return;
    if (box == handle(Control::编辑框1)) {
        check_settings(menu, append_settings_items(menu), controller_);
    } else {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | (controller_.last_translation().empty() ? MF_GRAYED : MF_ENABLED), kCopyTranslationCommand,
                    Wide(Text(copy_translation_caption)));
    }
    const UINT id = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, window_, nullptr);
    DestroyMenu(menu);
    if (id && !run_edit_item(box, id)) PostMessageW(window_, WM_COMMAND, id, 0);
}

bool Win32MainWindow::run_command(UINT id) {
    switch (id) {
    case kAccountCommand: controller_.account_command(); return true;
    case kTranslateCommand: controller_.translate_click(); return true;
    case kJoinLinesCommand: controller_.choose_join_lines(!controller_.join_lines()); return true;
    case kCopyTranslationCommand:
        copy_to_clipboard(window_, ansi_to_utf16(controller_.last_translation()));
        return true;
    default:
        for (const LanguageList& list : kLanguageLists) {
            const auto all = list.languages();
            const UINT k = (id - list.first) / kLanguageStep;
            if (id < list.first || (id - list.first) % kLanguageStep || k >= all.size()) continue;
            (controller_.*list.choose)(all[k].code);
            return true;
        }
        return false;
    }
}

// Keys the window handles itself, whichever control has the focus. True when the key is used up.
bool Win32MainWindow::on_control_key(HWND control, UINT message, WPARAM key) {
    // WM_KEYDOWN and WM_CHAR share the codes of Esc, Tab and Enter.
    const bool is_key = message == WM_KEYDOWN;
    const bool is_char = message == WM_CHAR;
    if (!is_key && !is_char) return false;
    switch (key) {
    case VK_ESCAPE:
        if (is_key && !modifier_down(VK_CONTROL) && !modifier_down(VK_SHIFT) && !modifier_down(VK_MENU))
            SendMessageW(window_, WM_CLOSE, 0, 0);
        return true;
    case VK_TAB:
        if (is_key && !modifier_down(VK_CONTROL)) focus_next_tab_stop(control, modifier_down(VK_SHIFT));
        return true;  // never a tab character in a box
    case VK_RETURN:
        // Ctrl+Enter in the input box translates; Enter alone makes a new line there and does
        // nothing elsewhere (the button is no default button). Posted, so that any notice opens
        // after this key has been handled.
        if (control == handle(Control::编辑框1) && modifier_down(VK_CONTROL)) {
            if (is_key) PostMessageW(window_, WM_COMMAND, kTranslateCommand, 0);
            return true;
        }
        return control != handle(Control::编辑框1);
    case '\n':  // the character Ctrl+Enter types
        return is_char && control == handle(Control::编辑框1) && modifier_down(VK_CONTROL);
    default: return false;
    }
}

LRESULT CALLBACK Win32MainWindow::control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                               DWORD_PTR self_data) noexcept {
    auto* self = reinterpret_cast<Win32MainWindow*>(self_data);
    if (message == WM_SETFOCUS) self->last_focus_ = hwnd;
    if (message == WM_CONTEXTMENU && hwnd != self->handle(Control::按钮1)) {
        self->show_box_menu(hwnd, lparam);
        return 0;
    }
    if (self->on_control_key(hwnd, message, wparam)) return 0;
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK Win32MainWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    return self->on_message(message, wparam, lparam);
}

LRESULT Win32MainWindow::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        if (controls_ready_ && !closed_) handle_window_resize(*this);
        return 0;
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lparam) == handle(Control::按钮1) && HIWORD(wparam) == BN_CLICKED) {
            controller_.translate_click();
            return 0;
        }
        // Ours, posted from a menu or a key; never while the window is going.
        if (!lparam && HIWORD(wparam) == 0 && !closed_ && run_command(LOWORD(wparam))) return 0;
        break;
    case WM_INITMENUPOPUP:
        if (reinterpret_cast<HMENU>(wparam) == GetSystemMenu(window_, FALSE))
            check_settings(reinterpret_cast<HMENU>(wparam), system_languages_, controller_);
        break;
    case WM_SYSCOMMAND:
        if ((wparam & 0xF000) != 0xF000 && run_command(static_cast<UINT>(wparam & 0xFFF0))) return 0;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // Both boxes black on white; the read-only one asks through WM_CTLCOLORSTATIC.
        const auto box = reinterpret_cast<HWND>(lparam);
        if (box && (box == handle(Control::编辑框1) || box == handle(Control::编辑框2))) {
            const auto dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) restore_focus();
        return 0;
    case WM_SETFOCUS: restore_focus(); return 0;
    case WM_DESTROY:
        closed_ = true;
        controller_.window_closing();
        for (HWND& control : controls_) control = nullptr;  // about to go; never touch them again
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        HWND window = window_;
        window_ = nullptr;
        for (HFONT* font : {&box_font_, &button_font_}) {
            if (*font) DeleteObject(*font);
            *font = nullptr;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    default: break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}
