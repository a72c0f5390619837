// SPDX-License-Identifier: GPL-3.0-or-later
// The escape sequence and the line around it, against the test host on a real
// pseudo-terminal with the test itself as the modem: the guard time of silence
// before "+++" counts from when the last byte left the port, transactions that
// would use the line wait out a running hang-up, and long texts sent before a
// capture go out whole.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/toolkit.h"
#include "heap/imem.h"
#include "platform/window.h"
#include "tests/testhost/pty_peer.h"
#include "tests/testhost/testhost.h"

namespace {

constexpr int64_t kGuardMs = 1000;
constexpr int kReadAfterMs = 700;

/// The modem's end: reads once told to, notes when data and "+++" arrived, and
/// answers the escape and the hang-up command.
class SlowModem {
  public:
    explicit SlowModem(PtyPeer& peer) : peer_(peer), notifier_(peer.fd(), QSocketNotifier::Read) {
        notifier_.setEnabled(false);
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Heard(); });
        clock_.start();
    }
    void StartReading() { notifier_.setEnabled(true); }
    /// Called when the escape arrives, before it is answered.
    std::function<void()> onEscape;

    std::string heard;
    int64_t lastDataMs = -1;
    int64_t escapeMs = -1;

  private:
    void Heard() {
        std::string chunk = peer_.ReadAvailable();
        size_t escapeAt = (heard + chunk).find("+++");
        heard += chunk;
        if (escapeMs < 0 && escapeAt == std::string::npos) lastDataMs = clock_.elapsed();
        if (escapeMs < 0 && escapeAt != std::string::npos) {
            escapeMs = clock_.elapsed();
            if (onEscape) onEscape();
            peer_.Write("\r\nOK\r\n");
        }
        if (!hungUp_ && heard.find("ATH\r\n") != std::string::npos) {
            hungUp_ = true;
            peer_.Write("ATH\r\r\nOK\r\n");
        }
    }
    PtyPeer& peer_;
    QSocketNotifier notifier_;
    QElapsedTimer clock_;
    bool hungUp_ = false;
};

class EscapeGuard : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok());
        ASSERT_TRUE(host.ok());
        host.UsePort(5, peer.devicePath());
        ASSERT_EQ(Connect(t(), 1), 1);
    }
    void TearDown() override {
        if (t()->bIsConnected) Connect(t(), 0);
    }
    tagTAZU* t() { return host.tazu(); }

    PtyPeer peer;
    TestHost host;
};

/// A modem on a thread of its own that starts reading only after a while (so
/// output waits in the driver's queue meanwhile), notes when the last data byte
/// and "+++" arrived, and answers the escape and the hang-up command.
class SlowReadingModem {
  public:
    explicit SlowReadingModem(PtyPeer& peer) : peer_(peer), thread_([this] { Run(); }) {}
    ~SlowReadingModem() {
        stop_ = true;
        thread_.join();
    }
    std::string heard;  // read only after the hang-up
    int64_t lastDataMs = -1;
    int64_t escapeMs = -1;

  private:
    void Run() {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        auto ms = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start)
                .count();
        };
        bool answeredHangup = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kReadAfterMs));
        while (!stop_) {
            char chunk[4096];
            ssize_t n = ::read(peer_.fd(), chunk, sizeof chunk);
            if (n > 0) {
                heard.append(chunk, size_t(n));
                if (escapeMs < 0 && heard.find("+++") != std::string::npos) {
                    escapeMs = ms();
                    peer_.Write("\r\nOK\r\n");
                } else if (escapeMs < 0) {
                    lastDataMs = ms();
                }
                if (!answeredHangup && heard.find("ATH\r\n") != std::string::npos) {
                    answeredHangup = true;
                    peer_.Write("ATH\r\r\nOK\r\n");
                }
            }
            if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    PtyPeer& peer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(EscapeGuard, SilenceCountsFromWhenTheLastByteLeftThePort) {
    // More than the pseudo-terminal holds (20 KB): the rest waits in the
    // driver's queue until the modem starts reading, well after the write.
    const std::string text(23000, 'd');
    std::unique_ptr<SlowReadingModem> modem = std::make_unique<SlowReadingModem>(peer);
    SendText(t(), text.c_str());
    EXPECT_EQ(Hangup(t()), 1);
    SlowReadingModem& heard = *modem;
    ASSERT_GE(heard.escapeMs, 0) << "no escape was sent";
    EXPECT_TRUE(heard.heard.compare(0, text.size(), text) == 0) << "the data arrived incomplete";
    EXPECT_GE(heard.escapeMs - heard.lastDataMs, kGuardMs - 30)
        << "the escape followed the last data byte after " << heard.escapeMs - heard.lastDataMs
        << " ms";
}

/// A PassThru write as the control makes it, in a request heap of the test's own.
class PassThruRequest {
  public:
    explicit PassThruRequest(const char* text) {
        IMEMINITHEAP(&mem_, &heap_, 4096);
        uint16_t hTx = 0, hText = 0;
        IMEMALLOC(heap_, &hText, uint16_t(std::strlen(text) + 1));
        IMEMALLOC(heap_, &hTx, sizeof(tagTAZUTX));
        void* p = nullptr;
        IMEMLOCK(heap_, hText, &p);
        std::memcpy(p, text, std::strlen(text) + 1);
        IMEMLOCK(heap_, hTx, &p);
        auto* tx = static_cast<tagTAZUTX*>(p);
        tx->wProp = TAZU_PROP_PASSTHRU;
        tx->lData = int32_t(uint32_t(heap_) << 16 | hText);
        ref_ = uint32_t(heap_) << 16 | hTx;
    }
    ~PassThruRequest() { IMEMKILLHEAP(mem_); }
    uint32_t ref() const { return ref_; }
    uint16_t heap() const { return heap_; }

  private:
    uint16_t mem_ = 0, heap_ = 0;
    uint32_t ref_ = 0;
};

TEST_F(EscapeGuard, TransactionsThatUseTheLineAreRefusedWhileAHangupRuns) {
    SlowModem modem(peer);
    modem.StartReading();
    PassThruRequest late("late text");
    const uint32_t freeBefore = IMemFreeSpace(late.heap());
    bool availableDuringHangup = true;
    modem.onEscape = [&] {
        availableDuringHangup = SvrAvailable(t()) != 0;
        PostMessage(host.hwnd(), WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(late.ref()));
    };
    EXPECT_EQ(Hangup(t()), 1);
    ClearTTYMsgs(t());
    EXPECT_FALSE(availableDuringHangup);
    EXPECT_EQ(modem.heard.find("late text"), std::string::npos) << modem.heard;
    EXPECT_EQ(modem.heard, "+++ATH\r\n");
    EXPECT_GT(IMemFreeSpace(late.heap()), freeBefore) << "the refused request was freed";
}

TEST_F(EscapeGuard, SendCaptureSendsATextLongerThanOneWriteWhole) {
    const std::string text = std::string(40000, 'q') + "END";
    std::string received;
    // The modem reads on a thread of its own, so the line drains while the host writes.
    std::thread modem([&] {
        for (int idle = 0; received.size() < text.size() && idle < 400; ++idle) {
            std::string chunk = peer.ReadAvailable();
            if (!chunk.empty()) idle = 0;
            received += chunk;
            pollfd p{peer.fd(), POLLIN, 0};
            poll(&p, 1, 10);
        }
        peer.Write("got it\r\n");
    });
    uint16_t answered = SendCapture(t(), text.c_str(), "got it");
    modem.join();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text) << "the text arrived changed";
}

}  // namespace
