// Driving quorvane.exe from another process, as a user would: start it, find its windows, read
// their text, type and click through the system's input queue.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// How long one exchange through Wine may take on a busy machine: the first in a fresh wineserver
// also loads WinInet and reads in the system's root certificates.
constexpr DWORD exchange_ms = 30000;

// Polls until the condition holds, pumping our own messages meanwhile; false after timeout_ms.
inline bool wait_until(const std::function<bool()>& condition, DWORD timeout_ms = 8000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeout_ms) return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(20);
    }
    return true;
}

// WM_GETTEXT itself: GetWindowText does not read the controls of another process. Read as UTF-16,
// so what the window holds is seen whatever this system's code page.
inline std::wstring wide_text_of(HWND window) {
    wchar_t buffer[4096] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buffer;
}

// Code page 936, the tests' own narrow strings; a character it lacks becomes "?".
inline std::string to_936(const std::wstring& wide) {
    const int n = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n > 0 ? n : 0, '\0');
    WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

inline std::string text_of(HWND window) { return to_936(wide_text_of(window)); }

// The folder this test program lies in, with its final backslash.
inline std::wstring own_folder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring p = path;
    return p.substr(0, p.find_last_of(L"\\/") + 1);
}

inline std::string quorvane_path() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.find_last_of("\\/") + 1) + "quorvane.exe";
}

inline void send_key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// Presses a key with the given modifiers held, as the keyboard would.
inline void press(WORD key, std::initializer_list<WORD> modifiers = {}) {
    for (WORD m : modifiers) send_key(m, false);
    send_key(key, false);
    send_key(key, true);
    for (WORD m : modifiers) send_key(m, true);
}

// Moves the pointer there, as the mouse would, and waits until it is.
inline void move_pointer(POINT screen) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = static_cast<LONG>(screen.x * 65535LL / (cx - 1));
    move.mi.dy = static_cast<LONG>(screen.y * 65535LL / (cy - 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof(INPUT));
    wait_until([&] {
        POINT at{};
        return GetCursorPos(&at) && std::abs(at.x - screen.x) <= 1 && std::abs(at.y - screen.y) <= 1;
    }, 2000);
}

// The pointer first, the button once the pointer is there: Wine on a loaded X server can drop a
// click that comes with its own pointer move.
inline void click_at(POINT screen, bool right = false) {
    move_pointer(screen);
    INPUT press[2] = {};
    for (INPUT& i : press) i.type = INPUT_MOUSE;
    press[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
}

inline POINT centre_on_screen(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Clicks the middle of a window once its own window is what is there on the screen: what has just
// closed (a menu, the last test's program) can linger a moment, and the click would land on it.
inline void click_on(HWND window, bool right = false) {
    const POINT middle = centre_on_screen(window);
    wait_until([&] { return GetAncestor(WindowFromPoint(middle), GA_ROOT) == GetAncestor(window, GA_ROOT); }, 5000);
    click_at(middle, right);
}

// How many menus are open: a submenu is a window of its own.
inline int menus_shown() {
    int n = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w;
         w = FindWindowExW(nullptr, w, L"#32768", nullptr))
        n += IsWindowVisible(w);
    return n;
}

// Closes the menus that are open, innermost first. Esc only while one shows: the main window would
// take it as the end of the program.
inline void close_menus() {
    for (int open, presses = 0; (open = menus_shown()) > 0 && presses < 10; ++presses) {
        press(VK_ESCAPE);
        wait_until([&] { return menus_shown() < open; }, 3000);
    }
}

// Opens a menu and presses keys in it until what they do has happened: on a loaded machine Wine
// now and then lets the first key after a menu shows go by, and the menu closes with nothing chosen
// or stays open. `keys` says false where it stopped short.
inline bool choose_in_menu(const std::function<void()>& open, const std::function<bool()>& keys,
                           const std::function<bool()>& done) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        open();
        if (wait_until([] { return menus_shown() == 1; }) && keys() && wait_until(done)) return true;
        std::printf("menu keys came to nothing (attempt %d of 3)\n", attempt);
        close_menus();
    }
    return false;
}

// The menu's last item: Up from no selection lands there.
inline bool pick_last_menu_item(const std::function<void()>& open, const std::function<bool()>& done) {
    return choose_in_menu(open, [] { press(VK_UP), press(VK_RETURN); return true; }, done);
}

struct FindInProcess {
    DWORD process_id;
    const char* caption;
    HWND found;
};

inline BOOL CALLBACK match_window(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<FindInProcess*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != s->process_id || !IsWindowVisible(window) || text_of(window) != s->caption) return TRUE;
    s->found = window;
    return FALSE;
}

// The first visible top-level window of the process with that caption.
inline HWND find_window_of(DWORD process_id, const char* caption) {
    FindInProcess search{process_id, caption, nullptr};
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The main window of a running quorvane.exe and its three controls, in the order they were made.
struct QuorvaneWindow {
    HWND window = nullptr, input = nullptr, output = nullptr, button = nullptr;
};

// Starts quorvane.exe (by default the one beside this program) and waits for its main window to
// show; no window when it cannot be started or shows none.
inline QuorvaneWindow start_quorvane(PROCESS_INFORMATION& process,
                                     const std::wstring& path = own_folder() + L"quorvane.exe") {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    QuorvaneWindow shown;
    if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return shown;
    if (!wait_until([&] { return (shown.window = find_window_of(process.dwProcessId, "Quorvane")); }, 20000))
        return shown;
    shown.input = GetWindow(shown.window, GW_CHILD);
    shown.output = GetWindow(shown.input, GW_HWNDNEXT);
    shown.button = GetWindow(shown.output, GW_HWNDNEXT);
    return shown;
}

// Ends a program a test left running, and releases its handles.
inline void end_program(PROCESS_INFORMATION& process) {
    if (!process.hProcess) return;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process = {};
}

// The child windows of a class (as GetClassName spells it, case ignored), in the order they were made.
inline std::vector<HWND> children_of(HWND parent, const char* window_class) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, window_class) == 0) found.push_back(child);
    }
    return found;
}

// The account dialog of a running quorvane.exe: its help line (a link control), its problem line,
// the APP ID and key fields, 显示密钥, 使用术语库, 保存 and 取消, in the order the dialog shows them.
struct AccountDialog {
    HWND dialog = nullptr, help = nullptr, problem = nullptr, app_id = nullptr, key = nullptr, show_key = nullptr,
         glossary = nullptr, save = nullptr, cancel = nullptr;
};

inline AccountDialog find_account_dialog(DWORD process_id) {
    AccountDialog d;
    d.dialog = find_window_of(process_id, "设置翻译账户");
    if (!d.dialog) return d;
    const std::vector<HWND> links = children_of(d.dialog, "SysLink"), lines = children_of(d.dialog, "Static"),
                            fields = children_of(d.dialog, "Edit"), buttons = children_of(d.dialog, "Button");
    if (links.size() != 1 || lines.empty() || fields.size() != 2 || buttons.size() != 4) return d;
    d.help = links[0], d.problem = lines[0];
    d.app_id = fields[0], d.key = fields[1];
    d.show_key = buttons[0], d.glossary = buttons[1], d.save = buttons[2], d.cancel = buttons[3];
    return d;
}

// How many characters a control holds, without reading them (the key's field).
inline LRESULT text_length_of(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    return static_cast<LRESULT>(length);
}

struct VisibleCount {
    DWORD process_id;
    int n;
};

inline BOOL CALLBACK count_visible(HWND window, LPARAM data) {
    auto* c = reinterpret_cast<VisibleCount*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char window_class[32] = {};
    GetClassNameA(window, window_class, sizeof window_class);
    c->n += owner == c->process_id && IsWindowVisible(window) && lstrcmpiA(window_class, "tooltips_class32") != 0;
    return TRUE;
}

// The visible top-level windows a process shows, its tooltip aside: that comes with the pointer.
inline int visible_windows_of(DWORD process_id) {
    VisibleCount count{process_id, 0};
    EnumWindows(count_visible, reinterpret_cast<LPARAM>(&count));
    return count.n;
}
