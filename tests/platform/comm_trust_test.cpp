// SPDX-License-Identifier: GPL-3.0-or-later
// Ports the serial driver refuses to open: what the [ports] entry names, after
// its links, must be a character device, a pseudo-terminal only when it is
// ours, and no link on the way may sit in a directory others can change. Real
// pseudo-terminals, files and links; the cases of another user's terminal or
// directory hand them to the "nobody" account, which needs root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/comm.h"
#include "platform/windir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // "nobody"

// A pseudo-terminal whose master end the test holds.
class Terminal {
  public:
    Terminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            if (const char* name = ptsname(master_)) path_ = name;
    }
    ~Terminal() {
        if (master_ >= 0) close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    const std::string& path() const { return path_; }
    /// What the far end has received so far.
    std::string Received() {
        std::string got;
        char chunk[256];
        for (ssize_t n; (n = read(master_, chunk, sizeof chunk)) > 0;) got.append(chunk, size_t(n));
        return got;
    }

  private:
    int master_ = -1;
    std::string path_;
};

struct Scene {
    std::string dir;  ///< a private scratch directory
    Terminal& pty;
};

struct TrustCase {
    const char* name;
    /// Builds what COM4 maps to and answers the path.
    std::function<std::string(Scene&)> make;
    /// What CommRefusal says ("" when the port opens).
    const char* reason;
    bool needsRoot = false;
};

std::string Link(const std::string& at, const std::string& to) {
    fs::create_symlink(to, at);
    return at;
}

// A directory like /tmp that belongs to someone else: everybody may write to it.
std::string OthersDirectory(const std::string& dir) {
    const std::string shared = dir + "/shared";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    EXPECT_EQ(chown(shared.c_str(), kOtherUser, kOtherUser), 0);
    return shared;
}

const TrustCase kCases[] = {
    {"OurOwnPseudoTerminalOpens", [](Scene& s) { return s.pty.path(); }, ""},
    {"ALinkInOurOwnDirectoryToOurTerminalOpens",
     [](Scene& s) { return Link(s.dir + "/modem", s.pty.path()); }, ""},
    {"ARegularFile",
     [](Scene& s) {
         std::ofstream(s.dir + "/file") << "x";
         return s.dir + "/file";
     },
     "it is not a character device"},
    {"AFifo",
     [](Scene& s) {
         mkfifo((s.dir + "/fifo").c_str(), 0600);
         return s.dir + "/fifo";
     },
     "it is not a character device"},
    {"ADirectory", [](Scene& s) { return s.dir; }, "it is not a character device"},
    {"ALinkToARegularFile",
     [](Scene& s) {
         std::ofstream(s.dir + "/file") << "x";
         return Link(s.dir + "/modem", s.dir + "/file");
     },
     "it is not a character device"},
    {"LinksInALoop",
     [](Scene& s) {
         Link(s.dir + "/a", s.dir + "/b");
         return Link(s.dir + "/b", s.dir + "/a");
     },
     "its links go round in a loop"},
    {"AnotherUsersPseudoTerminal",
     [](Scene& s) {
         EXPECT_EQ(chown(s.pty.path().c_str(), kOtherUser, -1), 0);
         return s.pty.path();
     },
     "it is a pseudo-terminal that belongs to another user", true},
    {"ALinkInAnotherUsersWorldWritableDirectory",
     [](Scene& s) { return Link(OthersDirectory(s.dir) + "/modem", s.pty.path()); },
     "it is reached through the link", true},
    {"ALinkToALinkInAnotherUsersWorldWritableDirectory",
     [](Scene& s) {
         const std::string inner = Link(OthersDirectory(s.dir) + "/modem", s.pty.path());
         return Link(s.dir + "/modem", inner);
     },
     "a directory that other users can write to", true},
};

class CommTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(CommTrust, OpensOnlyATerminalThatIsOurs) {
    const TrustCase& c = GetParam();
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "needs root to hand files to another user";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    Terminal pty;
    ASSERT_FALSE(pty.path().empty());
    Scene scene{scratch.path().toStdString(), pty};
    const std::string device = c.make(scene);
    std::ofstream(WindowsDirectory() + "/win.ini", std::ios::trunc)
        << "[ports]\nCOM4=" << device << "\n";

    const int id = OpenComm("COM4", 1024, 1024);
    if (*c.reason == 0) {
        EXPECT_EQ(id, 3);
        EXPECT_EQ(CommRefusal("COM4"), "");
        if (id >= 0) CloseComm(id);
    } else {
        EXPECT_EQ(id, IE_REFUSED);
        EXPECT_NE(CommRefusal("COM4").find(c.reason), std::string::npos) << CommRefusal("COM4");
        if (id >= 0) CloseComm(id);
    }
    EXPECT_EQ(pty.Received(), "") << "the driver sent something";
    fs::remove(WindowsDirectory() + "/win.ini");
}

INSTANTIATE_TEST_SUITE_P(Ports, CommTrust, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TrustCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CommTrustOpen, AnOpenThatFollowsARefusalOfAnotherDeviceSaysNothingOfIt) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string file = scratch.path().toStdString() + "/file";
    std::ofstream(file) << "x";
    Terminal pty;
    std::ofstream(WindowsDirectory() + "/win.ini", std::ios::trunc) << "[ports]\nCOM4=" << file;
    ASSERT_EQ(OpenComm("COM4", 1024, 1024), IE_REFUSED);
    std::ofstream(WindowsDirectory() + "/win.ini", std::ios::trunc)
        << "[ports]\nCOM4=" << pty.path();
    const int id = OpenComm("COM4", 1024, 1024);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(CommRefusal("COM4"), "");
    if (id >= 0) CloseComm(id);
    fs::remove(WindowsDirectory() + "/win.ini");
}

}  // namespace
