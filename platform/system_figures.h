// SPDX-License-Identifier: GPL-3.0-or-later
// What this system can honestly say about its free resources.
//
// The old platform reported its two fixed resource heaps: USER (windows,
// menus) and GDI (pens, brushes, bitmaps), and free memory. Linux has no such
// heaps; the nearest per-process pools with a fixed limit are the open files
// (every window connection, socket and timer is one) for USER, and the memory
// mappings (pixmaps, shared segments, libraries) for GDI. Free memory is what
// the kernel reports as available.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

namespace plat {

/// The figures of the free resources, as the about windows show them.
struct SystemFigures {
    int iUserFree = 0;          ///< percent of the open-file limit still free
    int iGdiFree = 0;           ///< percent of the memory-mapping limit still free
    uint64_t qwFreeMemory = 0;  ///< bytes of memory available
    /// The system resources figure: the lower of the two, as the old call reported it.
    int SystemResourcesFree() const { return iUserFree < iGdiFree ? iUserFree : iGdiFree; }
};

/// Reads the figures of this process and system now.
SystemFigures ReadSystemFigures();

/// The free share of a pool in whole percent (0 to 100); 100 when the limit is 0 (unknown).
int FreePercent(uint64_t used, uint64_t limit);

/// Bytes of available memory from the text of /proc/meminfo ("MemAvailable",
/// else "MemFree"); 0 when neither can be read.
uint64_t AvailableMemoryFromMeminfo(std::string_view meminfo);

}  // namespace plat

#pragma GCC visibility pop
