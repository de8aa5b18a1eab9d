// How much more memory this process can still be given (see the header).
#include "platform/memory_room.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

// A "Name:   123 kB" line's value in bytes from a /proc file; false when it is not there.
bool Kilobytes_Field(const char* file, const char* name, uint64_t* bytes) {
    std::FILE* input = std::fopen(file, "re");
    if (input == nullptr) return false;
    char line[256];
    bool found = false;
    const size_t length = std::strlen(name);
    while (!found && std::fgets(line, sizeof line, input) != nullptr) {
        unsigned long long kilobytes = 0;
        if (std::strncmp(line, name, length) == 0 &&
            std::sscanf(line + length, " %llu", &kilobytes) == 1) {
            *bytes = static_cast<uint64_t>(kilobytes) * 1024;
            found = true;
        }
    }
    std::fclose(input);
    return found;
}

}  // namespace

uint64_t Memory_Room() {
    uint64_t room = UINT64_MAX;
    uint64_t available = 0;
    uint64_t swap = 0;
    if (Kilobytes_Field("/proc/meminfo", "MemAvailable:", &available)) {
        Kilobytes_Field("/proc/meminfo", "SwapFree:", &swap);
        room = available + swap;
    }
    struct rlimit limit;
    uint64_t used = 0;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        Kilobytes_Field("/proc/self/status", "VmSize:", &used)) {
        const uint64_t left = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
        if (left < room) room = left;
    }
    return room;
}
