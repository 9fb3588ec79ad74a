// What the window and the dialogs share on user32: the screen's scale, the GUI font, our text to
// and from the W-functions, and a dialog's frame, controls, place and its texts' heights.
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

// Our code page 936 text as the W-functions take it, whatever the system's code page.
struct Wide {
    explicit Wide(const Text& text);
    operator const wchar_t*() const { return reinterpret_cast<const wchar_t*>(units.c_str()); }
    std::u16string units;
};
