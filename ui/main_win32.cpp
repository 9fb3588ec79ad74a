// Start-up: window and controls laid out while still hidden, then shown, then the message loop.
#include <windows.h>

#include <commctrl.h>

#include "ui/main_window_win32.h"
#include "ui/worker.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Registers the standard control classes before any control is created.
    const INITCOMMONCONTROLSEX common_controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common_controls);

    Win32MainWindow window;
    if (!window.create(instance)) {
        MessageBoxW(nullptr, L"无法创建主窗口，程序无法运行。", L"Quorvane", MB_OK | MB_ICONERROR);
        return 1;
    }
    window.create_controls();
    // These events run before show, so the layout is applied while the window is still hidden.
    window.raise_startup_events();
    window.show();

    MSG message{};
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // GetMessageW returns 0 on WM_QUIT, whose wParam is the exit code, and -1 on error, which ends
    // the run with 1.
    return end_workers(got == 0 ? static_cast<int>(message.wParam) : 1);
}
