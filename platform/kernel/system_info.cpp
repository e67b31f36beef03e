// The running system's mode, free memory and free resources, from the kernel's own figures.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

// While this is empty the real system is asked; once set, the public functions below answer from
// it alone.
std::optional<SystemFigures>& test_figures() {
    static std::optional<SystemFigures> figures;
    return figures;
}

// "MemAvailable:   8123456 kB"; absent before Linux 3.14.
std::optional<uint64_t> mem_available() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        uint64_t kilobytes = 0;
        // A line whose second field is not a number fails the extraction and is passed over. A
        // value of 8123456 kB gives 8318418944 bytes.
        if (fields >> name >> kilobytes && name == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return std::nullopt;
}

uint64_t free_ram() {
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) {
        return 0;
    }
    // freeram counts units of mem_unit bytes, so it is widened to 64 bits before the
    // multiplication, which could overflow where unsigned long has 32 bits.
    return static_cast<uint64_t>(info.freeram) * info.mem_unit;
}

// Counts the entries of /proc/self/fd, less the one the count itself holds open.
std::optional<uint64_t> open_descriptors() {
    DIR* directory = ::opendir("/proc/self/fd");
    if (!directory) {
        return std::nullopt;
    }
    uint64_t count = 0;
    while (const dirent* entry = ::readdir(directory)) {
        // Leaves out the "." and ".." entries, which are no descriptors.
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    ::closedir(directory);
    return count > 0 ? count - 1 : 0;
}

UINT free_descriptor_percent() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == 0) {
        return 0;
    }
    // Without a limit there is no share to work out, so nothing is counted.
    if (limit.rlim_cur == RLIM_INFINITY) {
        return 100;
    }
    const std::optional<uint64_t> used = open_descriptors();
    if (!used) {
        return 0;
    }
    const uint64_t allowed = limit.rlim_cur;
    // With 1024 allowed and 24 in use this is 1000 * 100 / 1024, rounded down to 97. The
    // comparison comes first because the unsigned subtraction would wrap when more are open than a
    // lowered limit allows.
    return used >= allowed ? 0 : static_cast<UINT>((allowed - *used) * 100 / allowed);
}

}  // namespace

DWORD GetWinFlags() {
    return test_figures() ? test_figures()->winFlags : WF_PMODE | WF_ENHANCED;
}

uint64_t GetFreeSpace(UINT) {
    if (test_figures()) {
        return test_figures()->freeSpace;
    }
    if (const std::optional<uint64_t> available = mem_available()) {
        return *available;
    }
    return free_ram();
}

UINT GetFreeSystemResources(UINT) {
    return test_figures() ? test_figures()->freeResources : free_descriptor_percent();
}

void set_test_system_figures(const SystemFigures& figures) {
    test_figures() = figures;
}

void clear_test_system_figures() {
    test_figures().reset();
}
