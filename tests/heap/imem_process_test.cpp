// SPDX-License-Identifier: GPL-3.0-or-later
// The shared segment heap across processes: a block allocated in one process and
// freed in another, two processes working on one heap at the same time, a kill
// seen from the other process, a lock left behind by a process that died.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "heap/imem.h"
#include "heap/segment_layout.h"
#include "include/tazu.h"
#include "platform/session.h"
#include "platform/types.h"
#include "tests/support/row_name.h"

namespace {

constexpr uint16_t kHeapSize = 16384;
constexpr int kReplyTimeoutMs = 2000;

uint32_t Ref(uint16_t selector, uint16_t handle) {
    return uint32_t(selector) << 16 | handle;
}

/// One end of a socket pair carrying 32-bit words between parent and child.
class Channel {
  public:
    explicit Channel(int fd) : fd_(fd) {}
    bool Send(uint32_t word) { return write(fd_, &word, sizeof word) == sizeof word; }
    /// The next word, or 0xFFFFFFFF when the peer is gone or too slow.
    uint32_t Receive() {
        pollfd ready{fd_, POLLIN, 0};
        uint32_t word = 0;
        if (poll(&ready, 1, kReplyTimeoutMs) != 1 || read(fd_, &word, sizeof word) != sizeof word)
            return 0xFFFFFFFF;
        return word;
    }

  private:
    int fd_;
};

/// A forked child that runs `body` with its end of a channel and exits with its result.
class Child {
  public:
    explicit Child(const std::function<int(Channel&)>& body) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ends[0]);
            Channel channel(ends[1]);
            _exit(body(channel));
        }
        close(ends[1]);
        fd_ = ends[0];
    }
    ~Child() {
        if (fd_ >= 0) close(fd_);
        if (pid_ > 0 && !joined_) Join();
    }
    Channel channel() { return Channel(fd_); }
    pid_t pid() const { return pid_; }
    /// The child's exit code (128 + signal when it was killed).
    int Join() {
        int status = 0;
        joined_ = true;
        if (waitpid(pid_, &status, 0) != pid_) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool joined_ = false;
};

char* Text(uint32_t ref) {
    return static_cast<char*>(IMEMRESOLVE(ref));
}

TEST(HeapAcrossProcesses, BlockAllocatedInOneProcessIsFreedInTheOther) {
    Child child([](Channel& parent) {
        uint32_t ref = parent.Receive();
        // The heap was made after the fork: this maps it for the first time.
        if (!Text(ref) || std::strcmp(Text(ref), "from parent") != 0) return 1;
        IMEMFREE(HIWORD(ref), LOWORD(ref));
        uint16_t handle = 0;
        if (!IMEMALLOC(HIWORD(ref), &handle, 12)) return 2;
        std::strcpy(Text(Ref(HIWORD(ref), handle)), "from child");
        parent.Send(Ref(HIWORD(ref), handle));
        return 0;
    });
    uint16_t wMem, wHeap, handle;
    ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
    const uint32_t empty = IMemFreeSpace(wHeap);
    ASSERT_EQ(IMEMALLOC(wHeap, &handle, 12), 1);
    std::strcpy(Text(Ref(wHeap, handle)), "from parent");
    Channel channel = child.channel();
    channel.Send(Ref(wHeap, handle));

    uint32_t theirs = channel.Receive();
    EXPECT_EQ(child.Join(), 0);
    ASSERT_NE(theirs, 0xFFFFFFFFu);
    ASSERT_NE(Text(theirs), nullptr);
    EXPECT_STREQ(Text(theirs), "from child");
    EXPECT_EQ(IMEMFREE(HIWORD(theirs), LOWORD(theirs)), 1);
    EXPECT_EQ(IMemFreeSpace(wHeap), empty);
    IMemHeapInfo info;
    ASSERT_TRUE(IMemInspect(wHeap, &info));
    EXPECT_TRUE(info.consistent);
    EXPECT_EQ(info.usedBlocks, 0u);
    IMEMKILLHEAP(wMem);
}

// Allocates, fills, checks and frees blocks for a while, keeping a few alive;
// returns the number of faults seen (a failed allocation, a block whose bytes changed).
int Churn(uint16_t wHeap, uint8_t tag, int rounds) {
    std::mt19937 random(tag);
    struct Live {
        uint16_t handle, size;
        uint8_t fill;
    };
    std::vector<Live> live;
    int faults = 0;
    auto check = [&](const Live& block) {
        auto* bytes = static_cast<uint8_t*>(IMEMRESOLVE(Ref(wHeap, block.handle)));
        if (!bytes) return ++faults, void();
        for (uint16_t i = 0; i < block.size; ++i)
            if (bytes[i] != block.fill) return ++faults, void();
    };
    for (int round = 0; round < rounds; ++round) {
        if (live.size() < 8) {
            Live block{0, uint16_t(1 + random() % 200), uint8_t(tag ^ round)};
            if (!IMEMALLOC(wHeap, &block.handle, block.size)) {
                ++faults;
                continue;
            }
            std::memset(IMEMRESOLVE(Ref(wHeap, block.handle)), block.fill, block.size);
            live.push_back(block);
        } else {
            size_t victim = random() % live.size();
            check(live[victim]);
            IMEMFREE(wHeap, live[victim].handle);
            live.erase(live.begin() + victim);
        }
    }
    for (const Live& block : live) {
        check(block);
        IMEMFREE(wHeap, block.handle);
    }
    return faults;
}

TEST(HeapAcrossProcesses, TwoProcessesAllocatingAndFreeingAtOnceKeepTheHeapIntact) {
    constexpr int kRounds = 100000;
    Child child([](Channel& parent) {
        uint16_t wHeap = uint16_t(parent.Receive());
        if (IMemFreeSpace(wHeap) == 0) return 100;  // maps the heap
        parent.Send(1);                             // mapped: start together
        return std::min(Churn(wHeap, 0xC1, kRounds), 99);
    });
    uint16_t wMem, wHeap;
    ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
    const uint32_t empty = IMemFreeSpace(wHeap);
    Channel channel = child.channel();
    channel.Send(wHeap);
    ASSERT_EQ(channel.Receive(), 1u);
    EXPECT_EQ(Churn(wHeap, 0x9A, kRounds), 0);
    EXPECT_EQ(child.Join(), 0);

    IMemHeapInfo info;
    ASSERT_TRUE(IMemInspect(wHeap, &info));
    EXPECT_TRUE(info.consistent);
    EXPECT_EQ(info.usedBlocks, 0u);
    EXPECT_EQ(info.freeBytes, empty);
    IMEMKILLHEAP(wMem);
}

TEST(HeapAcrossProcesses, KillInOneProcessInvalidatesTheBlocksInTheOther) {
    Child child([](Channel& parent) {
        uint32_t ref = parent.Receive();
        if (!Text(ref) || std::strcmp(Text(ref), "alive") != 0) return 1;
        parent.Send(1);
        if (parent.Receive() != 2) return 2;  // the parent has killed the heap
        if (Text(ref) != nullptr) return 3;
        uint16_t handle = 0xFFFF;
        if (IMEMALLOC(HIWORD(ref), &handle, 4) != 0 || handle != 0) return 4;
        return 0;
    });
    uint16_t wMem, wHeap, handle;
    ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
    ASSERT_EQ(IMEMALLOC(wHeap, &handle, 6), 1);
    std::strcpy(Text(Ref(wHeap, handle)), "alive");
    Channel channel = child.channel();
    channel.Send(Ref(wHeap, handle));
    ASSERT_EQ(channel.Receive(), 1u);
    EXPECT_EQ(IMEMKILLHEAP(wMem), 1);
    channel.Send(2);
    EXPECT_EQ(child.Join(), 0);
}

class DeadHolderTest : public ::testing::TestWithParam<bool> {};

// A process that died inside a heap operation must not block the heap for good,
// whether or not its parent has reaped it yet.
TEST_P(DeadHolderTest, LockOfADeadProcessIsTakenOver) {
    const bool reaped = GetParam();
    uint16_t wMem, wHeap, handle;
    ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
    ASSERT_EQ(IMEMALLOC(wHeap, &handle, 4), 1);
    auto* head = reinterpret_cast<imem::SegmentHeader*>(
        static_cast<uint8_t*>(IMEMRESOLVE(Ref(wHeap, handle))) - handle);

    Child child([](Channel&) { return 0; });
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, child.pid(), &info, WEXITED | WNOWAIT), 0);
    if (reaped) child.Join();
    std::atomic_ref<uint32_t>(head->lock).store(uint32_t(child.pid()));

    uint16_t second = 0;
    EXPECT_EQ(IMEMALLOC(wHeap, &second, 4), 1);
    EXPECT_EQ(std::atomic_ref<uint32_t>(head->lock).load(), 0u);
    IMEMKILLHEAP(wMem);
}

INSTANTIATE_TEST_SUITE_P(ReapedOrNot, DeadHolderTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Reaped" : "NotReaped");
});

// A segment file that is not the user's own file with one name (a second name of
// some other file, a file of another user) is never mapped by another process.
TEST(HeapAcrossProcesses, PlantedSegmentFileIsNeverMapped) {
    struct Case {
        const char* name;
        bool needsSuperuser;
        void (*plant)(const std::string& segment, const std::string& copy);
    } cases[] = {
        {"second name of another file", false,
         [](const std::string& segment, const std::string& copy) {
             (void)!link(copy.c_str(), segment.c_str());
         }},
        {"link to another file", false,
         [](const std::string& segment, const std::string& copy) {
             (void)!symlink(copy.c_str(), segment.c_str());
         }},
        {"file of another user", true,
         [](const std::string& segment, const std::string& copy) {
             (void)!rename(copy.c_str(), segment.c_str());
             (void)!chown(segment.c_str(), 65534, 65534);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSuperuser && geteuid() != 0) continue;  // no second user to give it to
        Child child([](Channel& parent) {
            uint32_t ref = parent.Receive();
            return ref != 0xFFFFFFFF && Text(ref) == nullptr ? 0 : 1;
        });
        uint16_t wMem, wHeap, handle;
        ASSERT_EQ(IMEMINITHEAP(&wMem, &wHeap, kHeapSize), 1);
        ASSERT_EQ(IMEMALLOC(wHeap, &handle, 12), 1);
        char name[32];
        std::snprintf(name, sizeof name, "/segment-%04x", wHeap);
        const std::string segment = SessionDirectory() + name;
        const std::string copy = SessionDirectory() + "/../planted-copy";
        std::filesystem::copy_file(segment, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(unlink(segment.c_str()), 0);
        c.plant(segment, copy);
        child.channel().Send(Ref(wHeap, handle));
        EXPECT_EQ(child.Join(), 0) << "the planted segment was mapped";
        IMEMKILLHEAP(wMem);
        unlink(segment.c_str());
        unlink(copy.c_str());
    }
}

}  // namespace
