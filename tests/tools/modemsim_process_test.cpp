// SPDX-License-Identifier: GPL-3.0-or-later
// The real modemsim program on its pseudo-terminal, driven from the side a
// terminal program opens: what it prints, the link it makes, a whole call, the
// faults chosen on its command line and the pacing of its output.
#include "tests/testhost/modemsim_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/row_name.h"
#include "tests/support/temp_session.h"

// Runs the simulator as a child process and talks to it over its pseudo-terminal in real time.
// Terminal opens the device, sends bytes and gathers replies up to a deadline, so a test
// alternates Send with ReadUntil, or with ReadFor where silence matters. Tests that care only
// about the exit status go through RunModemSim instead, which waits for the program to end. It
// hands this variable to the child as its environment; POSIX leaves the declaration to the
// program.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Only a failing test waits this long, because ReadUntil returns as soon as the text is there.
constexpr auto kReplyTimeout = std::chrono::milliseconds(2000);

/// The terminal's side of the line: the device modemsim named, in raw mode.
class Terminal {
  public:
    explicit Terminal(const std::string& device) {
        // O_NOCTTY keeps the device from becoming the test's controlling terminal, O_NONBLOCK
        // keeps a read from hanging, and O_CLOEXEC keeps the descriptor out of child processes,
        // where a copy would hold the device open after this object closes it.
        fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return;
        termios tio;
        if (tcgetattr(fd_, &tio) == 0) {
            // Raw mode turns off the terminal's own echo, line buffering and CR/LF translation.
            // Without it the modem's replies would be echoed back to it as input, and the exact
            // comparisons of line ends would fail.
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~Terminal() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The constructor cannot return a failure, so tests assert this before they send anything.
    bool ok() const { return fd_ >= 0; }

    /// Sets the line speed, as a terminal program does before it talks.
    bool SetSpeed(speed_t speed) {
        termios tio;
        // Changing the current settings rather than filling in new ones keeps the raw mode set by
        // the constructor.
        if (tcgetattr(fd_, &tio) != 0) return false;
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
        return tcsetattr(fd_, TCSANOW, &tio) == 0;
    }

    // Repeats after a short write until all bytes are out. The assertion needs a void function and
    // leaves only this one, so the calling test goes on after a failure.
    void Send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ASSERT_GT(n, 0) << "write to the modem failed";
            done += static_cast<size_t>(n);
        }
    }

    /// Reads until `expected` stands in what arrived since the last call (or the
    /// time-out passes); returns what arrived, so a test can assert on it.
    std::string ReadUntil(const std::string& expected,
                          std::chrono::milliseconds timeout = kReplyTimeout) {
        // The deadline is fixed once, so bytes that trickle in do not extend the wait.
        auto deadline = Clock::now() + timeout;
        // The search covers everything gathered so far, so a text split over several reads is
        // still found.
        while (got_.find(expected) == std::string::npos && ReadSome(deadline)) {
        }
        std::string all;
        // The swap leaves got_ empty for the next call. Bytes that came in behind the expected
        // text are returned now and not seen again.
        all.swap(got_);
        return all;
    }

    /// Everything that arrives within `window` (for "nothing comes" checks).
    std::string ReadFor(std::chrono::milliseconds window) {
        auto deadline = Clock::now() + window;
        // The loop ends before the window does if the device reports end of file or an error.
        while (ReadSome(deadline)) {
        }
        std::string all;
        all.swap(got_);
        return all;
    }

  private:
    // Does one wait and at most one read; true means that the caller may go on, not that bytes
    // came. Less than a whole millisecond left counts as time over.
    bool ReadSome(Clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd pfd{fd_, POLLIN, 0};
        int ready = ::poll(&pfd, 1, static_cast<int>(left.count()));
        // A signal cut the wait short; the caller's loop comes back here and the time left is
        // worked out anew.
        if (ready < 0 && errno == EINTR) return true;
        if (ready <= 0) return false;
        char buf[512];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) got_.append(buf, static_cast<size_t>(n));
        // Zero bytes or an error such as EIO ends the reading; EAGAIN and EINTR only mean that
        // nothing was there this time.
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));
    }

    int fd_ = -1;
    std::string got_;
};

TEST(ModemSimProcess, NamesTheDeviceAndAnswersAsAModem) {
    ModemSimProcess sim;
    ASSERT_TRUE(sim.ok()) << sim.error();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(sim.devicePath().rfind("/dev/pts/", 0), 0u) << sim.devicePath();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("AT\r");
    // The first "\r" is the echo of the typed one; the "\r\n" after it opens the framed result,
    // hence "\r\r\n".
    EXPECT_EQ(line.ReadUntil("OK\r\n"), "AT\r\r\nOK\r\n");
    // V0 turns results into digits, already for this line's own reply: "0\r" stands for OK,
    // without the line ends around it.
    line.Send("ATV0\r");
    EXPECT_EQ(line.ReadUntil("0\r"), "ATV0\r0\r");
    line.Send("ATQ0V1E0\r");
    // E0 takes effect only after the line has been typed, so this line is still echoed and the
    // next one is not.
    EXPECT_EQ(line.ReadUntil("OK\r\n"), "ATQ0V1E0\r\r\nOK\r\n");
    line.Send("ATX9\r");
    EXPECT_EQ(line.ReadUntil("ERROR\r\n"), "\r\nERROR\r\n");
}

TEST(ModemSimProcess, AnswersOnlyAtTheSpeedItWasGiven) {
    ModemSimProcess sim({"--answer-speed", "19200"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    // A pseudo-terminal moves bytes whatever speed is set, so the silence has to come from the
    // simulator comparing the setting with its option.
    ASSERT_TRUE(line.SetSpeed(B9600));
    line.Send("AT\r");
    EXPECT_EQ(line.ReadFor(std::chrono::milliseconds(300)), "");
    ASSERT_TRUE(line.SetSpeed(B19200));
    line.Send("AT\r");
    // Just one "AT" comes back: the one sent at the wrong speed was dropped, not kept for later.
    EXPECT_EQ(line.ReadUntil("OK\r\n"), "AT\r\r\nOK\r\n");
}

TEST(ModemSimProcess, LinksTheDeviceAtTheGivenPathAndRemovesItOnExit) {
    TempSession session;
    std::string link = session.root() + "/modem";
    {
        // The simulator lives only in this inner block, so it has ended before the link is looked
        // for again.
        ModemSimProcess sim({"--link", link});
        ASSERT_TRUE(sim.ok()) << sim.error();
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), sim.devicePath());
        Terminal line(link);
        ASSERT_TRUE(line.ok());
        line.Send("AT\r");
        EXPECT_NE(line.ReadUntil("OK\r\n").find("OK\r\n"), std::string::npos);
    }
    // symlink_status looks at the link itself. A plain exists would follow it and call a leftover
    // link to a vanished device gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST(ModemSimProcess, RefusesToReplaceAFileWithItsLink) {
    TempSession session;
    std::string path = session.root() + "/precious";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("keep", f);
        std::fclose(f);
    }
    ModemSimProcess sim({"--link", path});
    EXPECT_FALSE(sim.ok());
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    // The four bytes of "keep" are still there, so the file was not emptied either.
    EXPECT_EQ(std::filesystem::file_size(path), 4u);
}

TEST(ModemSimProcess, WholeCallDialEchoEscapeHangup) {
    // A guard time of 200 ms instead of the default 1000 keeps the test short; the pause before
    // the escape below has to be longer than it.
    ModemSimProcess sim({"--guard", "200"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("ATDT5551234\r");
    EXPECT_EQ(line.ReadUntil("CONNECT 2400\r\n"), "ATDT5551234\r\r\nCONNECT 2400\r\n");
    line.Send("hello, service");
    EXPECT_EQ(line.ReadUntil("service"), "hello, service");
    // The escape only counts after silence on both sides of it.
    line.ReadFor(std::chrono::milliseconds(250));
    line.Send("+++");
    auto sent = Clock::now();
    // The pluses do not come back. Sent on to the far end, they would have been echoed like the
    // text before them.
    EXPECT_EQ(line.ReadUntil("OK\r\n"), "\r\nOK\r\n");
    // OK may come only after the silence that follows the last plus has lasted the full guard
    // time.
    EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(200));
    line.Send("ATH\r");
    EXPECT_EQ(line.ReadUntil("OK\r\n"), "ATH\r\r\nOK\r\n");
    // Hung up: data-mode bytes are commands again, and there is no call to resume.
    line.Send("ATO\r");
    EXPECT_NE(line.ReadUntil("NO CARRIER\r\n").find("NO CARRIER"), std::string::npos);
}

// One command-line flag and the result words that a dial must then get, without their line ends.
struct FaultCase {
    const char* flag;
    const char* dialReply;
};

class DialFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DialFaultTest, DialIsAnsweredWithTheFault) {
    ModemSimProcess sim({GetParam().flag});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("ATDP123\r");
    // Serves both as the text to wait for and as the end of the full reply, which has the echoed
    // command in front.
    std::string expected = std::string("\r\n") + GetParam().dialReply + "\r\n";
    EXPECT_EQ(line.ReadUntil(expected), "ATDP123\r" + expected);
}

// The row names go through RowName because gtest takes only letters, digits and underscores, and
// the flags have dashes.
INSTANTIATE_TEST_SUITE_P(Faults, DialFaultTest,
                         ::testing::Values(FaultCase{"--busy", "BUSY"},
                                           FaultCase{"--no-carrier", "NO CARRIER"},
                                           FaultCase{"--no-dialtone", "NO DIALTONE"},
                                           FaultCase{"--no-answer", "NO ANSWER"}),
                         [](const auto& info) { return RowName(info.index, info.param.flag); });

TEST(ModemSimProcess, SilentModemSaysNothingAtAll) {
    ModemSimProcess sim({"--silent"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("AT\rATDT1\r");
    // The empty result rules out the command echo as well as the result codes.
    EXPECT_EQ(line.ReadFor(std::chrono::milliseconds(300)), "");
}

TEST(ModemSimProcess, EchoOffModemAnswersWithoutEcho) {
    ModemSimProcess sim({"--echo-off"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("ATE1\r");
    // With echo on, the reply would begin with "ATE1\r"; the line is typed while echo is still
    // off.
    EXPECT_EQ(line.ReadUntil("OK\r\n"), "\r\nOK\r\n");
}

TEST(ModemSimProcess, IgnoringModemConfirmsTheEscapeButNeverTheHangup) {
    ModemSimProcess sim({"--ignore-ath", "--guard", "100"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("ATDT1\r");
    line.ReadUntil("CONNECT 2400\r\n");
    // Stays quiet for 150 ms, longer than the guard time of 100, so that the pluses count as an
    // escape.
    line.ReadFor(std::chrono::milliseconds(150));
    line.Send("+++");
    EXPECT_EQ(line.ReadUntil("OK\r\n"), "\r\nOK\r\n");
    line.Send("ATH\r");
    // The echo proves that the modem is in command mode and got the line; the whole window is
    // waited out to show that no OK follows.
    EXPECT_EQ(line.ReadFor(std::chrono::milliseconds(300)), "ATH\r");
}

TEST(ModemSimProcess, CarrierDropsAfterTheGivenBytes) {
    ModemSimProcess sim({"--drop-after", "5"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("ATDT1\r");
    line.ReadUntil("CONNECT 2400\r\n");
    line.Send("abcdefgh");
    // What follows the drop is typed in command mode again (and echoed there).
    EXPECT_EQ(line.ReadUntil("NO CARRIER\r\n").rfind("abcde\r\nNO CARRIER\r\n", 0), 0u);
}

TEST(ModemSimProcess, LineNoiseAddsBytesToTheData) {
    // At a rate of 1 every data byte gets a noise byte behind it: three bytes become six, with the
    // data at 0, 2 and 4. The noise values themselves are not checked.
    ModemSimProcess sim({"--noise", "1", "--seed", "7"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("ATDT1\r");
    line.ReadUntil("CONNECT 2400\r\n");
    line.Send("xyz");
    std::string got = line.ReadFor(std::chrono::milliseconds(300));
    ASSERT_EQ(got.size(), 6u) << "one noise byte after each data byte";
    EXPECT_EQ(got[0], 'x');
    EXPECT_EQ(got[2], 'y');
    EXPECT_EQ(got[4], 'z');
}

TEST(ModemSimProcess, PacesItsOutputAtTheLineRate) {
    // 1200 bits per second carry 120 bytes a second: 60 echoed bytes take half a second.
    ModemSimProcess sim({"--rate", "1200"});
    ASSERT_TRUE(sim.ok()) << sim.error();
    Terminal line(sim.devicePath());
    ASSERT_TRUE(line.ok());
    line.Send("ATE0\r");
    line.ReadUntil("OK\r\n");
    line.Send("ATDT1\r");
    EXPECT_NE(line.ReadUntil("CONNECT 1200\r\n").find("CONNECT 1200"), std::string::npos);
    // The single 'q' comes last, so waiting for it means waiting for the whole block.
    std::string block(59, 'p');
    block += 'q';
    auto sent = Clock::now();
    line.Send(block);
    EXPECT_EQ(line.ReadUntil("q"), block);
    // The first byte leaves at once and the 60th after 59 * 1000 / 120, about 492 ms; 480 leaves a
    // little room. There is no tight upper limit, as a busy machine may take longer.
    EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(480));
}

TEST(ModemSimProcess, KeepsServingAfterTheDeviceIsClosedAndOpenedAgain) {
    ModemSimProcess sim;
    ASSERT_TRUE(sim.ok()) << sim.error();
    {
        Terminal first(sim.devicePath());
        ASSERT_TRUE(first.ok());
        first.Send("ATDT1\r");
        first.ReadUntil("CONNECT 2400\r\n");
    }
    // Like a DTR drop, a close is seen only when it lasts a moment; nothing on
    // the line tells when the modem has seen it, so the test holds it that long.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Terminal second(sim.devicePath());
    ASSERT_TRUE(second.ok());
    // Closing the device ended the call: the modem is in command mode again.
    second.Send("AT\r");
    // In a call still open, the far end would send "AT\r" back without an OK.
    EXPECT_EQ(second.ReadUntil("OK\r\n"), "AT\r\r\nOK\r\n");
}

// Returns the exit status, or -1 if the program could not be started or was ended by a signal. It
// waits without a time limit.
int RunModemSim(std::vector<std::string> args) {
    args.insert(args.begin(), ModemSimProcess::Program());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are standard output and standard error; the usage and error texts stay
    // out of the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, and there is no child to wait for in that
    // case.
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ModemSimProcess, BadCommandLineExitsWithStatusTwo) {
    // An unknown option, a missing value, a word for a number, a noise rate above 1 and an unknown
    // service.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                                 {"--rate"},
                                                 {"--rate", "fast"},
                                                 {"--noise", "2"},
                                                 {"--service", "nothing-such"}}) {
        EXPECT_EQ(RunModemSim(args), 2) << args[0];
    }
    EXPECT_EQ(RunModemSim({"--help"}), 0);
}

// A FIFO named as the quotes file would hold the simulator before it ever
// opened its line; it is refused like any file that cannot be read.
TEST(ModemSimProcess, AFifoAsTheQuotesFileIsRefusedAtOnce) {
    TempSession session;
    const std::string fifo = session.root() + "/quotes.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO to read normally blocks until a writer comes. A simulator that did so would
    // show as a hang here, not as a wrong status.
    EXPECT_EQ(RunModemSim({"--service", "cis", "--quotes", fifo}), 2);
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
