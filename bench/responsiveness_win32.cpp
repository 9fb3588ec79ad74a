// How live quorvane.exe stays while the service takes its time, measured from another process:
// WM_NULL round trips (SendMessageTimeout) idle and during a 2 s slow reply, and the CPU time the
// program uses during a 3 s wait. Run inside the stand-in's namespace (bench/http_bench.sh does).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/win32_driver.h"

// Output goes to a pipe that the script reads as it comes.

namespace {

double round_trip_ms(HWND window) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer);
    QueryPerformanceCounter(&end);
    return (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("WM_NULL round trip %s: median %.2f ms, largest %.2f ms (%zu round trips)\n", what,
                times[times.size() / 2], times.back(), times.size());
}

double cpu_ms(HANDLE process) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    auto ms = [](FILETIME t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

// Types printable ASCII on the keyboard, Shift held where the layout wants it.
void type(const std::string& text) {
    for (char c : text) {
        const SHORT scan = VkKeyScanA(c);
        if (scan & 0x100) send_key(VK_SHIFT, false);
        press(LOBYTE(scan));
        if (scan & 0x100) send_key(VK_SHIFT, true);
    }
}

}  // namespace

int main() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const std::string path = quorvane_path();
    if (!CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", path.c_str());
        return 1;
    }
    HWND window = nullptr;
    wait_until([&] { return (window = find_window_of(process.dwProcessId, "Quorvane")) != nullptr; }, 20000);
    HWND input = GetWindow(window, GW_CHILD), output = GetWindow(input, GW_HWNDNEXT),
         button = GetWindow(output, GW_HWNDNEXT);
    Sleep(1000);

    std::vector<double> idle;
    for (int i = 0; i < 200; ++i) idle.push_back(round_trip_ms(window));
    report("idle", idle);

    type("fault:slow=2000 hello");
    click_at(centre_on_screen(button));
    wait_until([&] { return !IsWindowEnabled(button); }, 5000);
    std::vector<double> during;
    while (!IsWindowEnabled(button)) during.push_back(round_trip_ms(window));
    report("during a 2 s slow reply", during);

    click_at(centre_on_screen(input));
    type("fault:slow=3000 hello");
    click_at(centre_on_screen(button));
    wait_until([&] { return !IsWindowEnabled(button); }, 5000);
    // Wine's count of another process's CPU time stays at 0, so the script that runs this also reads
    // the scheduler's own between these two lines.
    std::printf("waiting starts\n");
    std::fflush(stdout);
    const double before = cpu_ms(process.hProcess);
    Sleep(2500);  // inside the 3 s wait, nothing asked of the program
    std::printf("waiting ends: the system counts %.2f ms of CPU time\n", cpu_ms(process.hProcess) - before);
    std::fflush(stdout);
    wait_until([&] { return IsWindowEnabled(button); }, 5000);
    end_program(process);
    return 0;
}
