#include <fstream>
#include <string>

#include "tests/resident_memory.h"

long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key && key != "VmRSS:") status.ignore(1 << 16, '\n');
    status >> value;
    return value;
}
