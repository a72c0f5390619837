// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_figures.h"

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace plat {
namespace {

std::string ReadWholeFile(const char* path) {
    // Files under /proc report a size of 0, so the text is read until the stream ends; a file that
    // cannot be opened gives "".
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint64_t CountLines(const char* path) {
    std::ifstream in(path);
    uint64_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

uint64_t CountOpenFiles() {
    std::error_code error;
    uint64_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count > 0 ? count - 1 : 0;  // the directory being read is one of them
}

// Returns the soft limit, or 0 when it is unlimited or unknown, which FreePercent takes as nothing
// to run out of.
uint64_t OpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return limit.rlim_cur;
}

uint64_t MappingLimit() {
    std::istringstream text(ReadWholeFile("/proc/sys/vm/max_map_count"));
    uint64_t limit = 0;
    // If the file could not be read, the extraction fails and 0 is returned, again meaning no
    // limit.
    text >> limit;
    return limit;
}

uint64_t MeminfoValue(std::string_view meminfo, std::string_view key) {
    size_t at = 0;
    while ((at = meminfo.find(key, at)) != std::string_view::npos) {
        const bool lineStart = at == 0 || meminfo[at - 1] == '\n';
        // Moving past the match before any continue keeps the search from finding the same place
        // for ever.
        at += key.size();
        // Only a whole name at the start of a line counts: "MemFree" must be followed directly by
        // ':'.
        if (!lineStart || at >= meminfo.size() || meminfo[at] != ':') continue;
        std::istringstream rest(std::string(meminfo.substr(at + 1, 40)));
        uint64_t kilobytes = 0;
        // "MemFree:    2048 kB" gives 2048 * 1024 = 2097152 bytes; reading stops at the blank
        // before the unit.
        if (rest >> kilobytes) return kilobytes * 1024;
        return 0;
    }
    return 0;
}

}  // namespace

int FreePercent(uint64_t used, uint64_t limit) {
    if (limit == 0) return 100;
    // Must precede the unsigned subtraction, which would wrap round if used exceeded limit.
    if (used >= limit) return 0;
    // Rounds down: 1 used of 1024 gives 102300 / 1024 = 99.
    return static_cast<int>((limit - used) * 100 / limit);
}

uint64_t AvailableMemoryFromMeminfo(std::string_view meminfo) {
    // A missing entry and a value of 0 look alike here; both fall back to MemFree.
    if (uint64_t available = MeminfoValue(meminfo, "MemAvailable")) return available;
    return MeminfoValue(meminfo, "MemFree");
}

SystemFigures ReadSystemFigures() {
    SystemFigures figures;
    figures.iUserFree = FreePercent(CountOpenFiles(), OpenFileLimit());
    // Each line of maps is one mapping, the unit max_map_count limits.
    figures.iGdiFree = FreePercent(CountLines("/proc/self/maps"), MappingLimit());
    figures.qwFreeMemory = AvailableMemoryFromMeminfo(ReadWholeFile("/proc/meminfo"));
    return figures;
}

}  // namespace plat
