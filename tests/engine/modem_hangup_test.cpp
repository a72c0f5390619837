// SPDX-License-Identifier: GPL-3.0-or-later
// Hanging up against the test host, with the test itself playing the modem on
// the pseudo-terminal: what waits at the port is drained unseen, and an "OK"
// already in the buffer confirms the escape. With the host's own poll off, each
// reply is read at the engine's next once-a-second poll request; the platform's
// clock runs ten times as fast, so a second of it passes in a tenth.
#include <gtest/gtest.h>

#include <QSocketNotifier>
#include <cstring>
#include <string>

#include "engine/toolkit.h"
#include "platform/window.h"
#include "tests/testhost/pty_peer.h"
#include "tests/testhost/test_window.h"
#include "tests/testhost/testhost.h"

namespace {

/// Answers "+++" and the hang-up command as a modem would, as soon as they
/// arrive (through the event loop the engine keeps running while it waits).
class ScriptedModem {
  public:
    explicit ScriptedModem(PtyPeer& peer, bool answerEscape)
        : peer_(peer), answerEscape_(answerEscape), notifier_(peer.fd(), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Heard(); });
    }
    std::string heard;

  private:
    void Heard() {
        heard += peer_.ReadAvailable();
        if (answerEscape_ && !escaped_ && heard.find("+++") != std::string::npos) {
            escaped_ = true;
            peer_.Write("\r\nOK\r\n");
        }
        if (!hungUp_ && heard.find("ATH\r\n") != std::string::npos) {
            hungUp_ = true;
            peer_.Write("ATH\r\r\nOK\r\n");
        }
    }
    PtyPeer& peer_;
    bool answerEscape_;
    bool escaped_ = false;
    bool hungUp_ = false;
    QSocketNotifier notifier_;
};

class HangupDrain : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok());
        ASSERT_TRUE(host.ok());
        host.UsePort(6, peer.devicePath());
        ASSERT_EQ(Connect(t(), 1), 1);
        // Only the engine's once-a-second poll request reads the port now, so
        // nothing but the hang-up's drain can take the text waiting there.
        host.SetPollTimer(false);
    }
    tagTAZU* t() { return host.tazu(); }
    std::string text() const { return host.record().text(); }

    ScaledClock clock{10};
    PtyPeer peer;
    TestHost host;
};

TEST_F(HangupDrain, WaitingTextIsDiscardedUnseen) {
    ScriptedModem modem(peer, true);
    ASSERT_TRUE(peer.Write("stale line noise before the escape"));
    EXPECT_EQ(Hangup(t()), 1);
    EXPECT_EQ(host.handedOn.find("stale"), std::string::npos) << host.handedOn;
    EXPECT_EQ(modem.heard, "+++ATH\r\n");
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(text(), "");
}

// During a call an OK may be the service's text: the escape still goes out,
// and the OK already in the buffer confirms it.
TEST_F(HangupDrain, OkAlreadyInTheBufferConfirmsTheEscape) {
    ScriptedModem modem(peer, false);
    OutProc(t(), "\r\nCONNECT 2400\r\n", 16);
    OutProc(t(), "\r\nOK\r\n", 6);
    EXPECT_EQ(Hangup(t()), 1);
    EXPECT_EQ(modem.heard, "+++ATH\r\n");
    EXPECT_EQ(t()->bIsConnected, 0);
}

// With no call up, a modem that confirmed a command is in command mode: the
// hang-up command goes out alone, without the guard time or the escape.
TEST_F(HangupDrain, AfterAConfirmedCommandTheHangupCommandGoesOutAlone) {
    ScriptedModem modem(peer, true);
    OutProc(t(), "AT\r\r\nOK\r\n", 10);
    EXPECT_EQ(Hangup(t()), 1);
    EXPECT_EQ(modem.heard, "ATH\r\n");
    EXPECT_EQ(t()->bIsConnected, 0);
}

// ERROR says only that something refused the command: the hang-up stays the
// full one.
TEST_F(HangupDrain, AfterAnErrorTheEscapeStillGoesOut) {
    ScriptedModem modem(peer, true);
    OutProc(t(), "ATX9\r\r\nERROR\r\n", 15);
    EXPECT_EQ(Hangup(t()), 1);
    EXPECT_EQ(modem.heard, "+++ATH\r\n");
}

}  // namespace
