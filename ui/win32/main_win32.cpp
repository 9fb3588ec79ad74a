// Start-up: DLL loads kept to System32, the window and controls laid out while still hidden, then
// shown, then the message loop.
#include <windows.h>

#include <commctrl.h>

#include "system/library_win32.h"
#include "ui/win32/main_window_win32.h"
#include "ui/worker.h"

namespace {

// Whatever is loaded from here on, by the program or by a system DLL on its behalf, comes from
// System32, never from the program's folder or the current one: anyone who can write there could
// otherwise put a DLL of the same name there and have it run as the user. A Windows 7 without the
// loader update lacks the call: the current folder at least goes from the search.
void restrict_dll_search() {
    BOOL(WINAPI* set_default)(DWORD) = nullptr;
    look_up(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories", set_default);
    if (!set_default || !set_default(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    restrict_dll_search();
    const INITCOMMONCONTROLSEX common_controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common_controls);

    Win32MainWindow window;
    if (!window.create(instance)) {
        MessageBoxW(nullptr, L"无法创建主窗口，程序无法运行。", L"Quorvane", MB_OK | MB_ICONERROR);
        return 1;
    }
    window.create_controls();
    window.raise_startup_events();
    window.show();

    MSG message{};
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return end_workers(got == 0 ? static_cast<int>(message.wParam) : 1);
}
