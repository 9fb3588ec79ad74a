// The floor of the Windows build: the least a user32 program does to show a window of the same
// size with the same three controls (two EDIT boxes and a BUTTON, W-functions), nothing else.
#include <windows.h>

namespace {

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"FloorWindow";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, L"FloorWindow", L"Floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 592,
                                  446, nullptr, nullptr, instance, nullptr);
    const DWORD box = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", box, 8, 8, 248, 392, window, nullptr, instance, nullptr);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", box | ES_READONLY, 328, 8, 248, 392, window, nullptr, instance,
                    nullptr);
    CreateWindowExW(0, L"BUTTON", L"翻译", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 264, 176, 56, 48, window, nullptr,
                    instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
