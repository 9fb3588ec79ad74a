/*
 * Reads resident memory from /proc/self/status in kilobytes: status_kib skips line by line to the
 * wanted key and gives 0 if it never appears.
 */
#include <fstream>
#include <string>

#include "tests/resident_memory.h"

namespace {

long status_kib(const std::string& wanted) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key && key != wanted) status.ignore(1 << 16, '\n');
    status >> value;
    return value;
}

}  // namespace

long resident_kib() { return status_kib("VmRSS:"); }
long peak_resident_kib() { return status_kib("VmHWM:"); }
