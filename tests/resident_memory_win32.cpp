/*
 * Reads the working-set sizes through GetProcessMemoryInfo and divides bytes by 1024; the counters
 * start zeroed, so a failed call gives 0.
 */
#include <windows.h>
#include <psapi.h>

#include "tests/resident_memory.h"

namespace {

PROCESS_MEMORY_COUNTERS counters() {
    PROCESS_MEMORY_COUNTERS read{};
    read.cb = sizeof read;
    GetProcessMemoryInfo(GetCurrentProcess(), &read, sizeof read);
    return read;
}

}  // namespace

long resident_kib() { return static_cast<long>(counters().WorkingSetSize / 1024); }
long peak_resident_kib() { return static_cast<long>(counters().PeakWorkingSetSize / 1024); }
