// What the window and the dialogs share on user32: the screen's scale, the GUI font, our text to
// and from the W-functions, and a dialog's frame, font, controls, buttons, place and its texts' sizes.
#pragma once

#include <windows.h>

#include <string>

#include "text/text.h"
#include "ui/dpi.h"

// The system's DPI; the manifest makes the process DPI-aware, so this is the screen's own.
DpiScale screen_dpi_scale();

// The stock DEFAULT_GUI_FONT, or where it lacks Chinese the same size in a face that has it; the
// caller deletes it. Null: use the stock one as it is.
HFONT create_gui_font();

// A window's text (a control's content, a caption) as UTF-16 units.
std::u16string window_text(HWND window);

// The height a static's text takes at this width, wrapped as the static wraps it, in the font
// selected into `dc`.
int wrapped_height(HWND control, HDC dc, int width);

// Over the middle of its owner, or of the work area without one.
void centre_over_owner(HWND window);

// A real modal dialog over `owner` (so Tab, Enter and Esc work as in every dialog) from a frame with
// no caption and no controls: `proc` makes them, in pixels at the screen's DPI, and sizes the frame
// when WM_INITDIALOG brings it `param`. What the dialog ended with.
INT_PTR modal_dialog(HWND owner, DLGPROC proc, LPARAM param);

// A child control of `parent` in `font`, placed once the texts are measured.
HWND make_control(HWND parent, HFONT font, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
                  DWORD ex_style = 0);

// A dialog's design numbers at 96 DPI: the margin round its contents, the gap between them.
constexpr int kDialogMargin = 12, kDialogGap = 8;

// A dialog's font: create_gui_font's where it makes one, else the stock DEFAULT_GUI_FONT. Opened on
// WM_INITDIALOG; closed on WM_DESTROY, which deletes the one made.
class DialogFont {
public:
    void open();
    void close();
    operator HFONT() const { return font_; }

private:
    HFONT own_ = nullptr;  // null: the stock GUI font
    HFONT font_ = nullptr;
};

// A window's DC with `font` selected, to measure texts in; given back as found when it goes.
class MeasuringDc {
public:
    MeasuringDc(HWND window, HFONT font);
    ~MeasuringDc();
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    operator HDC() const { return dc_; }
    int line_height() const;

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ old_;
};

// A control's text on one line, in the font selected into `dc`.
int text_width(HWND control, HDC dc);

// A check box wide enough for its box and its text.
int check_box_width(HWND box, HDC dc, const DpiScale& px);

// A dialog's control moved and sized, in the dialog's client pixels.
void place_control(HWND dialog, int id, int x, int y, int width, int height);

// The dialog's IDOK and IDCANCEL push buttons, in that order; `default_id` is the one Enter presses.
void make_button_row(HWND dialog, HFONT font, const wchar_t* ok, const wchar_t* cancel, int default_id);

// IDCANCEL flush with `right`, IDOK before it, both at `top` and high enough for a `line` of their
// font. The row's height.
int place_button_row(HWND dialog, const DpiScale& px, int right, int top, int line);

// The dialog's frame sized round a client area of this size.
void fit_frame(HWND dialog, int client_width, int client_height);

// Our code page 936 text as the W-functions take it, whatever the system's code page.
struct Wide {
    explicit Wide(const Text& text);
    operator const wchar_t*() const { return reinterpret_cast<const wchar_t*>(units.c_str()); }
    std::u16string units;
};
