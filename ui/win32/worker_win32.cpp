// Windows: an application message to a message-only window of the window's thread, carrying the
// call; modal loops (the notice) dispatch it too.
#include <windows.h>

#include <memory>

#include "ui/worker.h"

namespace {

constexpr UINT WM_APP_CALL = WM_APP + 1;

LRESULT CALLBACK post_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message != WM_APP_CALL) return DefWindowProcW(hwnd, message, wparam, lparam);
    const std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lparam));
    try {
        (*call)();
    } catch (...) {  // nothing may unwind into the message loop
    }
    return 0;
}

// Made on the window's thread, the first time a worker starts there.
HWND post_window = nullptr;

}  // namespace

void post_to_window(std::function<void()> call) {
    auto heap = std::make_unique<std::function<void()>>(std::move(call));
    if (PostMessageW(post_window, WM_APP_CALL, 0, reinterpret_cast<LPARAM>(heap.get()))) heap.release();
}

void prepare_posting() {
    if (post_window) return;
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = post_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"QuorvanePost";
    RegisterClassExW(&window_class);
    post_window = CreateWindowExW(0, L"QuorvanePost", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  window_class.hInstance, nullptr);
}
