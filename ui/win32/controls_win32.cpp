/*
 * Win32 helpers shared by the main window and the dialogs: the screen's DPI scale, a GUI font that
 * has Chinese, window text as UTF-16, and text measurement in a DC. A dialog is opened from an
 * empty template by modal_dialog; its procedure opens a DialogFont, makes controls with
 * make_control, measures their texts through a MeasuringDc, places them with place_control and
 * place_button_row, then sizes the frame with fit_frame. DialogFont::close must run on WM_DESTROY
 * to delete the font it made.
 */
#include "ui/win32/controls_win32.h"

#include <algorithm>
#include <cstddef>

#include "text/charset.h"

DpiScale screen_dpi_scale() {
    HDC screen = GetDC(nullptr);
    // When the screen DC cannot be had, DpiScale::for_dpi is given 0.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return DpiScale::for_dpi(dpi);
}

// Null where the stock font already is a Simplified Chinese face (code page 936).
HFONT create_gui_font() {
    LOGFONTW font{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) || font.lfCharSet == GB2312_CHARSET)
        return nullptr;
    // The stock size and weight are kept and only the charset is asked for; with the face name
    // cleared the font mapper picks a face that has GB2312.
    font.lfCharSet = GB2312_CHARSET;
    font.lfFaceName[0] = L'\0';
    return CreateFontIndirectW(&font);
}

std::u16string window_text(HWND window) {
    const int length = window ? GetWindowTextLengthW(window) : 0;
    if (length <= 0) return {};
    // One unit more for the null GetWindowTextW writes, then trimmed to what was copied, which is
    // less when the text shrank meanwhile and 0 when the call failed.
    std::u16string units(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(units.data()), length + 1);
    units.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return units;
}

int wrapped_height(HWND control, HDC dc, int width) {
    const std::u16string text = window_text(control);
    // With DT_CALCRECT nothing is drawn: DrawTextW grows r.bottom from 0 to the wrapped text's
    // height, DT_EDITCONTROL wrapping as an SS_EDITCONTROL static does.
    RECT r{0, 0, width, 0};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    return r.bottom;
}

void centre_over_owner(HWND window) {
    RECT over{}, own{};
    HWND owner = GetWindow(window, GW_OWNER);
    // Without an owner or its rectangle, the work area is centred on instead.
    if (!owner || !GetWindowRect(owner, &over)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    GetWindowRect(window, &own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    // E.g. an owner spanning 0 to 800 and a window 300 wide give a left of (800 - 300) / 2 = 250.
    SetWindowPos(window, nullptr, over.left + (over.right - over.left - w) / 2, over.top + (over.bottom - over.top - h) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The frame alone, in dialog units that do not matter: each dialog sizes itself in pixels.
struct alignas(4) Template {
    // Three zero WORDs after the header: no menu, the default dialog class, an empty title.
    DLGTEMPLATE dialog;
    WORD menu, window_class, title;
};
// The system reads the menu right after the 18 bytes of the header.
static_assert(sizeof(DLGTEMPLATE) == 18 && offsetof(Template, menu) == 18);
// No controls and a size of 0 by 0; the dialog procedure makes and sizes everything.
constexpr Template kTemplate = {{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, 0}, 0, 0, 0};

}  // namespace

INT_PTR modal_dialog(HWND owner, DLGPROC proc, LPARAM param) {
    // What EndDialog was given, or -1 when the dialog could not be created.
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &kTemplate.dialog, owner, proc, param);
}

HWND make_control(HWND parent, HFONT font, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
                  DWORD ex_style) {
    HWND control = CreateWindowExW(ex_style, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // FALSE: no repaint, as the control is 0 by 0 until it is placed.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void DialogFont::open() {
    own_ = create_gui_font();
    // own_ keeps only a made font, so close deletes that one and never the stock object.
    font_ = own_ ? own_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DialogFont::close() {
    if (own_) DeleteObject(own_);
    own_ = nullptr;
}

MeasuringDc::MeasuringDc(HWND window, HFONT font)
    : window_(window), dc_(GetDC(window)), old_(SelectObject(dc_, font)) {}

MeasuringDc::~MeasuringDc() {
    SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
}

int MeasuringDc::line_height() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    return metrics.tmHeight;
}

int text_width(HWND control, HDC dc) {
    const std::u16string text = window_text(control);
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &size);
    return size.cx;
}

int check_box_width(HWND box, HDC dc, const DpiScale& px) {
    // The system's check-mark width plus 8 design pixels between the box and its text.
    return text_width(box, dc) + GetSystemMetrics(SM_CXMENUCHECK) + px(8);
}

void place_control(HWND dialog, int id, int x, int y, int width, int height) {
    SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// Design numbers at 96 DPI.
constexpr int kButtonWidth = 80, kButtonHeight = 26;

}  // namespace

void make_button_row(HWND dialog, HFONT font, const wchar_t* ok, const wchar_t* cancel, int default_id) {
    const auto style = [default_id](int id) -> DWORD {
        return WS_TABSTOP | (id == default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    };
    make_control(dialog, font, L"BUTTON", ok, style(IDOK), IDOK);
    make_control(dialog, font, L"BUTTON", cancel, style(IDCANCEL), IDCANCEL);
    // The dialog manager takes IDOK for the default unless told otherwise.
    if (default_id != IDOK) SendMessageW(dialog, DM_SETDEFID, default_id, 0);
}

int place_button_row(HWND dialog, const DpiScale& px, int right, int top, int line) {
    // At least 26 design pixels, higher when the font asks: at 96 DPI a 20-pixel line gives 30.
    const int width = px(kButtonWidth), height = std::max(px(kButtonHeight), line + px(10));
    place_control(dialog, IDCANCEL, right - width, top, width, height);
    // IDOK ends one button width and a gap left of where IDCANCEL starts.
    place_control(dialog, IDOK, right - 2 * width - px(kDialogGap), top, width, height);
    return height;
}

void fit_frame(HWND dialog, int client_width, int client_height) {
    RECT frame{0, 0, client_width, client_height};
    // The outer size from the wanted client size under the dialog's actual styles; FALSE: no menu
    // bar.
    AdjustWindowRectEx(&frame, GetWindowLongW(dialog, GWL_STYLE), FALSE, GetWindowLongW(dialog, GWL_EXSTYLE));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The converted units live as long as the Wide, so the pointer it yields stays valid for a call
// taking it.
Wide::Wide(const Text& text) : units(ansi_to_utf16(text)) {}
