// SPDX-License-Identifier: GPL-3.0-or-later
#include "heap/segment_map.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "heap/local_heap.h"
#include "heap/segment_layout.h"
#include "heap/segment_lock.h"
#include "platform/session.h"

namespace imem {
namespace {

constexpr const char* kNameTable = "segments";
constexpr size_t kMaxRetired = 16;

struct Entry {
    Mapping mapping;
    pid_t creator = 0;  // the process that created the segment, 0 when attached
    std::string path;   // kept for the clean-up at exit, when statics may be gone
    int lockFd = -1;    // the creator's open file, holding a shared lock while it lives
};

struct Table {
    std::mutex mutex;
    std::vector<Entry> live;
    std::deque<Mapping> retired;
};

Table& TheTable();

// A heap lives as long as the process that created it: when that process ends,
// its heaps die for everybody (their memory stays mapped elsewhere, resolving
// nothing) and their files go, or they would pile up in the session directory.
// The name becomes free again with its owner; a later heap that gets it must never
// be taken for the dead one by a process that still holds the old mapping.
void EndOwnHeapsAtExit();
void RemoveStaleSegments();

Table& TheTable() {
    // Never destroyed: addresses inside segments stay valid until the process ends.
    static Table* table = [] {
        std::atexit(EndOwnHeapsAtExit);
        RemoveStaleSegments();
        return new Table;
    }();
    return *table;
}

std::string SegmentPath(uint16_t selector) {
    char name[32];
    std::snprintf(name, sizeof name, "/segment-%04x", selector);
    return SessionDirectory() + name;
}

SegmentHeader* Head(const Mapping& mapping) {
    return reinterpret_cast<SegmentHeader*>(mapping.base);
}

uint32_t MagicOf(const Mapping& mapping) {
    return std::atomic_ref<uint32_t>(Head(mapping)->magic).load(std::memory_order_acquire);
}

void MarkDead(const Mapping& mapping) {
    std::atomic_ref<uint32_t>(Head(mapping)->magic).store(0, std::memory_order_release);
}

Mapping MapFile(uint16_t selector, int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !IsOwnSessionFile(info) ||
        info.st_size < static_cast<off_t>(kReservedHead) || info.st_size > 0xFFFF)
        return {};
    void* base = mmap(nullptr, info.st_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) return {};
    return {selector, static_cast<uint8_t*>(base), static_cast<uint32_t>(info.st_size)};
}

Mapping OpenSegment(uint16_t selector) {
    int fd = open(SegmentPath(selector).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    Mapping mapping = MapFile(selector, fd);
    close(fd);
    if (mapping.base &&
        (MagicOf(mapping) != kSegmentMagic || Head(mapping)->size != mapping.size)) {
        munmap(mapping.base, mapping.size);
        return {};
    }
    return mapping;
}

// A file left by a creator that died without killing its heap: mark it dead for
// anybody still holding it mapped, then remove it.
void DiscardStaleFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        struct stat info {};
        // Only a file of ours is marked; anything else at the name is only removed.
        if (fstat(fd, &info) == 0 && IsOwnSessionFile(info) &&
            info.st_size >= static_cast<off_t>(kReservedHead)) {
            void* head = mmap(nullptr, kReservedHead, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (head != MAP_FAILED) {
                MarkDead({0, static_cast<uint8_t*>(head), kReservedHead});
                munmap(head, kReservedHead);
            }
        }
        close(fd);
    }
    unlink(path.c_str());
}

// Makes the file of a new segment; *lockFd keeps it open with a shared lock for
// as long as the creator lives, so a later start can tell a file whose creator
// was killed (nobody holds its lock) from one in use.
Mapping MakeSegmentFile(uint16_t selector, uint32_t size, int* lockFd) {
    const std::string path = SegmentPath(selector);
    DiscardStaleFile(path);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {};
    Mapping mapping;
    if (flock(fd, LOCK_SH) == 0 && ftruncate(fd, size) == 0) mapping = MapFile(selector, fd);
    if (!mapping.base) {
        close(fd);
        unlink(path.c_str());
        return {};
    }
    *lockFd = fd;
    Head(mapping)->size = size;
    if (!InitLocalHeap(mapping.base, size)) {
        munmap(mapping.base, mapping.size);
        unlink(path.c_str());
        close(std::exchange(*lockFd, -1));
        return {};
    }
    std::atomic_ref<uint32_t>(Head(mapping)->magic).store(kSegmentMagic, std::memory_order_release);
    return mapping;
}

// Moves an entry out of the live table; caller holds the table mutex.
void Retire(Table& table, size_t index) {
    if (table.live[index].lockFd >= 0) close(table.live[index].lockFd);
    table.retired.push_back(table.live[index].mapping);
    table.live.erase(table.live.begin() + index);
    if (table.retired.size() > kMaxRetired) {
        munmap(table.retired.front().base, table.retired.front().size);
        table.retired.pop_front();
    }
}

// Index of the live entry for `selector`, retiring one found dead; -1 when none.
long FindLive(Table& table, uint16_t selector) {
    for (size_t i = 0; i < table.live.size(); ++i) {
        if (table.live[i].mapping.selector != selector) continue;
        if (MagicOf(table.live[i].mapping) == kSegmentMagic) return static_cast<long>(i);
        Retire(table, i);
        return -1;
    }
    return -1;
}

// The selector a segment's file name gives ("segment-00af"), 0 for any other name.
uint16_t SelectorOf(const char* name) {
    unsigned selector = 0;
    char tail = 0;
    if (std::strlen(name) != 12 || std::sscanf(name, "segment-%4x%c", &selector, &tail) != 1)
        return 0;
    return static_cast<uint16_t>(selector);
}

// A segment file is stale when its creator is gone: nobody holds its lock and
// its name is owned by no running process. The lock is taken first, so a file
// that a new creator has just made under a claimed name is never taken for it;
// and only the file that was checked is removed, not one made at the name since.
void RemoveIfStale(const std::string& path, uint16_t selector) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat held {
    }, now{};
    const bool stale =
        fstat(fd, &held) == 0 && IsOwnSessionFile(held) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        SessionNameOwner(kNameTable, selector) == 0 && lstat(path.c_str(), &now) == 0 &&
        now.st_ino == held.st_ino && now.st_dev == held.st_dev;
    if (stale && held.st_size >= static_cast<off_t>(kReservedHead)) {
        void* head = mmap(nullptr, kReservedHead, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (head != MAP_FAILED) {
            MarkDead({0, static_cast<uint8_t*>(head), kReservedHead});
            munmap(head, kReservedHead);
        }
    }
    if (stale) unlink(path.c_str());
    close(fd);
}

void RemoveStaleSegments() {
    const std::string& dir = SessionDirectory();
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing))
        if (const uint16_t selector = SelectorOf(entry->d_name))
            RemoveIfStale(dir + "/" + entry->d_name, selector);
    closedir(listing);
}

void EndOwnHeapsAtExit() {
    Table& table = TheTable();
    std::lock_guard guard(table.mutex);
    for (const Entry& entry : table.live) {
        if (entry.creator != getpid()) continue;
        {
            SegmentLock lock(LockWordOf(entry.mapping));
            MarkDead(entry.mapping);
        }
        unlink(entry.path.c_str());
    }
}

}  // namespace

Mapping CreateSegment(uint32_t size) {
    uint16_t selector = ClaimSessionName(kNameTable);
    if (selector == 0) return {};
    Table& table = TheTable();  // made first: its start-up removes stale files
    int lockFd = -1;
    Mapping mapping = MakeSegmentFile(selector, size, &lockFd);
    if (!mapping.base) {
        ReleaseSessionName(kNameTable, selector);
        return {};
    }
    std::lock_guard guard(table.mutex);
    FindLive(table, selector);  // retires a dead earlier heap of the same name
    table.live.push_back({mapping, getpid(), SegmentPath(selector), lockFd});
    return mapping;
}

Mapping AttachSegment(uint16_t selector) {
    if (selector == 0) return {};
    Table& table = TheTable();
    std::lock_guard guard(table.mutex);
    long index = FindLive(table, selector);
    if (index >= 0) return table.live[index].mapping;
    Mapping mapping = OpenSegment(selector);
    if (mapping.base) table.live.push_back({mapping, 0, {}});
    return mapping;
}

void DestroySegment(uint16_t selector) {
    Mapping mapping = AttachSegment(selector);
    if (!mapping.base) return;
    {
        SegmentLock lock(LockWordOf(mapping));
        MarkDead(mapping);
    }
    unlink(SegmentPath(selector).c_str());
    if (SessionNameOwner(kNameTable, selector) == getpid())
        ReleaseSessionName(kNameTable, selector);
    Table& table = TheTable();
    std::lock_guard guard(table.mutex);
    FindLive(table, selector);
}

uint32_t* LockWordOf(const Mapping& mapping) {
    return &Head(mapping)->lock;
}

bool SegmentAlive(const Mapping& mapping) {
    return MagicOf(mapping) == kSegmentMagic;
}

}  // namespace imem
