/* A wininet.dll as someone might put one beside the program: loaded at all, it leaves a mark file
   beside itself (its own path with ".loaded" added). Its functions have the real names, so that a
   program importing them starts with it, but do nothing. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH + 8] = {0};
        DWORD n = GetModuleFileNameW(instance, path, MAX_PATH);
        lstrcpyW(path + n, L".loaded");
        HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    }
    return TRUE;
}

#define NOTHING(name) __declspec(dllexport) void* name(void) { return NULL; }
NOTHING(InternetOpenA)
NOTHING(InternetConnectA)
NOTHING(HttpOpenRequestA)
NOTHING(InternetSetOptionA)
NOTHING(InternetQueryOptionA)
NOTHING(HttpSendRequestA)
NOTHING(InternetReadFile)
NOTHING(HttpQueryInfoA)
NOTHING(InternetCloseHandle)
