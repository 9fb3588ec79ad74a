// The notice on Windows: MessageBoxTimeoutW where user32 has it, MessageBoxW where not, and in
// both cases a timer of our own on the box, since not every user32 honours the time-out. Wide, so
// the Chinese reads right whatever the system's code page.
#include "ui/win32/notice_win32.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "text/charset.h"
#include "system/clock.h"
#include "system/library_win32.h"
#include "ui/events.h"
#include "ui/notice.h"
#include "ui/window.h"

namespace {

constexpr wchar_t kCaption[] = L"友情提醒";
constexpr UINT kDisplayMs = 5000;
constexpr UINT_PTR kCloseTimer = 1;

using MessageBoxTimeoutFn = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT, WORD, DWORD);

// Not in the platform's headers: bound by name on first use.
MessageBoxTimeoutFn message_box_timeout() {
    static const MessageBoxTimeoutFn bound = [] {
        MessageBoxTimeoutFn function = nullptr;
        look_up(GetModuleHandleW(L"user32.dll"), "MessageBoxTimeoutW", function);
        return function;
    }();
    return bound;
}

// Where the innermost notice still being opened on this thread wants its box's handle.
thread_local HWND* box_awaited = nullptr;

void CALLBACK close_box(HWND box, UINT, UINT_PTR timer, DWORD) {
    KillTimer(box, timer);
    EndDialog(box, IDOK);
}

// Catches the box as it is made and arms its timer, so it goes kDisplayMs after it came.
LRESULT CALLBACK watch_for_box(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND && box_awaited && !*box_awaited) {
        const auto window = reinterpret_cast<HWND>(wparam);
        wchar_t window_class[16] = {};
        GetClassNameW(window, window_class, 16);
        if (lstrcmpW(window_class, L"#32770") == 0) {  // the dialog class every message box uses
            *box_awaited = window;
            SetTimer(window, kCloseTimer, kDisplayMs, close_box);
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A tooltip comes and goes with the pointer: never a notice's owner.
bool is_tooltip(HWND window) {
    wchar_t window_class[32] = {};
    GetClassNameW(window, window_class, 32);
    return lstrcmpiW(window_class, TOOLTIPS_CLASSW) == 0;
}

}  // namespace

HWND find_process_window(DWORD process_id, std::int32_t limit_ms) {
    const std::int32_t start = uptime_ms();
    HWND window = nullptr;
    for (;;) {
        if (limit_ms <= 0 || ms_since(start) >= static_cast<std::uint32_t>(limit_ms)) return nullptr;
        window = FindWindowExW(nullptr, window, nullptr, nullptr);
        DWORD owner = 0;
        if (IsWindow(window) && IsWindowVisible(window) && !is_tooltip(window)) {
            GetWindowThreadProcessId(window, &owner);
            if (owner == process_id) return window;
        }
        process_events();
    }
}

void timed_message_box(const Text& text) {
    HWND owner = find_process_window(GetCurrentProcessId(), 1000);

    HWND box = nullptr;
    HWND* const outer = std::exchange(box_awaited, &box);
    HHOOK hook = SetWindowsHookExW(WH_CBT, watch_for_box, nullptr, GetCurrentThreadId());
    const std::u16string units = ansi_to_utf16(text);
    const auto* wide = reinterpret_cast<const wchar_t*>(units.c_str());
    if (const auto show_timed = message_box_timeout())
        show_timed(owner, wide, kCaption, MB_OK, 0, kDisplayMs);
    else
        MessageBoxW(owner, wide, kCaption, MB_OK);
    if (hook) UnhookWindowsHookEx(hook);
    box_awaited = outer;
}

void warning_message_box(const MainWindow& owner, const Text& caption, const Text& text) {
    const std::u16string units = ansi_to_utf16(text), caption_units = ansi_to_utf16(caption);
    MessageBoxW(static_cast<HWND>(owner.native_window()), reinterpret_cast<const wchar_t*>(units.c_str()),
                reinterpret_cast<const wchar_t*>(caption_units.c_str()), MB_OK | MB_ICONWARNING);
}
