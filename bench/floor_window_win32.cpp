// The floor of the Windows build: the least a user32 program does to show a window of the same
// size with the same three controls (two EDIT boxes and a BUTTON, W-functions), with the program's
// manifest (themed controls) and its fonts, nothing else: what the program adds on top is its own.
#include <windows.h>

#include <commctrl.h>

#include <initializer_list>

namespace {

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// The program's fonts: the boxes' 37-pixel Simplified Chinese face, the button's stock GUI font.
HFONT box_font() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW font{};
    font.lfHeight = MulDiv(-37, dpi, 96);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    return CreateFontIndirectW(&font);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const INITCOMMONCONTROLSEX common_controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common_controls);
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
    const HFONT font = box_font();
    for (DWORD style : {box, box | ES_READONLY}) {
        const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, style & ES_READONLY ? 328 : 8, 8, 248,
                                          392, window, nullptr, instance, nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const HWND button = CreateWindowExW(0, L"BUTTON", L"翻译", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 264, 176, 56, 48,
                                        window, nullptr, instance, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
