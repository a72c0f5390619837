// SPDX-License-Identifier: GPL-3.0-or-later
// Session name tables and slot arrays, within one process and with dead owners.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "platform/session.h"

namespace {

// Checks the session's shared state: its directory, the tables that hand out 16-bit names to
// processes, and the arrays of numbered slots. A name is claimed, belongs to the claiming process,
// and is free again after a release or once that process has exited. Zero is never a name; it
// stands for no name and for no owner. The tests of valid names each use a table of their own, so
// filling one does not starve the others.
TEST(SessionDirectory, IsPrivateAndStable) {
    const std::string& dir = SessionDirectory();
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Compares addresses, not text: repeated calls must return a reference to the same string.
    EXPECT_EQ(&SessionDirectory(), &dir);
}

TEST(SessionNames, ClaimsDistinctNamesOwnedByThisProcess) {
    std::set<uint16_t> names;
    for (int i = 0; i < 200; ++i) {
        uint16_t name = ClaimSessionName("names_distinct");
        ASSERT_NE(name, 0);
        EXPECT_TRUE(names.insert(name).second) << "name handed out twice: " << name;
        EXPECT_EQ(SessionNameOwner("names_distinct", name), getpid());
    }
}

TEST(SessionNames, ReleasedNameIsFreeAndNotReusedAtOnce) {
    uint16_t first = ClaimSessionName("names_release");
    ReleaseSessionName("names_release", first);
    EXPECT_EQ(SessionNameOwner("names_release", first), 0);
    // A number just released is passed over while others are free, so somebody still holding it
    // does not at once meet a new owner.
    EXPECT_NE(ClaimSessionName("names_release"), first);
}

TEST(SessionNames, NameOfExitedProcessCountsAsFree) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    if (child == 0) {
        // The child claims under its own process id and sends the number through the pipe. It
        // leaves by _exit, which skips the exit handlers and stream buffers copied from the test
        // process.
        uint16_t name = ClaimSessionName("names_dead");
        (void)!write(pipeFds[1], &name, sizeof name);
        _exit(0);
    }
    uint16_t childName = 0;
    ASSERT_EQ(read(pipeFds[0], &childName, sizeof childName), ssize_t(sizeof childName));
    close(pipeFds[0]);
    close(pipeFds[1]);
    ASSERT_NE(childName, 0);
    // Exited but not yet reaped: already gone as far as the table is concerned.
    siginfo_t info{};
    // WNOWAIT leaves the child as a zombie, so its process id still exists here and the mere
    // existence of the id cannot count as being alive. The waitpid below then collects it.
    ASSERT_EQ(waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(SessionNameOwner("names_dead", childName), 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_EQ(SessionNameOwner("names_dead", childName), 0);
}

TEST(SessionNames, ExhaustedTableAnswersZeroAndDeadOwnersFreeNames) {
    std::set<uint16_t> names;
    // Claims until the table answers 0. A uint16_t without 0 leaves 1 to 65535, hence 65535
    // distinct names.
    for (uint16_t name; (name = ClaimSessionName("names_full")) != 0;) names.insert(name);
    EXPECT_EQ(names.size(), 65535u);
    EXPECT_EQ(names.count(0), 0u);
    ReleaseSessionName("names_full", 4242);
    // With 4242 the only free name, the claim must come back to it even though it was released a
    // moment ago.
    EXPECT_EQ(ClaimSessionName("names_full"), 4242);
}

TEST(SessionNames, BadTableNameIsRefused) {
    for (const char* bad : {"", "../escape", "a/b", "sp ace"}) {
        EXPECT_EQ(ClaimSessionName(bad), 0) << bad;
        EXPECT_EQ(SessionNameOwner(bad, 1), 0) << bad;
    }
    EXPECT_EQ(ClaimSessionName(nullptr), 0);
}

TEST(SessionSlots, StoreAndExchange) {
    EXPECT_EQ(GetSessionSlot("slots_test", 7), 0u);
    // Setting a slot returns what it held before: 0 for the first store, then 99 when 5 replaces
    // it. Slot 8 stays 0, so neighbours are not touched.
    EXPECT_EQ(SetSessionSlot("slots_test", 7, 99), 0u);
    EXPECT_EQ(SetSessionSlot("slots_test", 7, 5), 99u);
    EXPECT_EQ(GetSessionSlot("slots_test", 7), 5u);
    EXPECT_EQ(GetSessionSlot("slots_test", 8), 0u);
}

}  // namespace
