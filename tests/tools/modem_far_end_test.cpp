// SPDX-License-Identifier: GPL-3.0-or-later
// The modem with a far end that answers late or ends the call itself, as the
// online services do: late replies leave when their time comes and wake the
// loop through the modem's deadline; a far end that ends the call drops the
// carrier with NO CARRIER.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tools/modemsim/hayes_modem.h"

using namespace modemsim;

namespace {

// A far end whose reply to each line comes `delayMs` later; "BYE" ends the call
// after its reply, "CUT" at once.
class LateService : public LineService {
  public:
    explicit LateService(const uint64_t& now) : now_(now) {}
    std::string Answer(const std::string&) override { return "HELLO\r\n"; }
    std::string Receive(std::string_view bytes) override {
        line_ += bytes;  // the modem hands data on as it comes, a byte at a time
        if (line_.empty() || line_.back() != '\r') return {};
        std::string line;
        line.swap(line_);
        if (line == "CUT\r") {
            ended_ = true;
            return {};
        }
        due_ = now_ + delayMs;
        reply_ = line + "!";
        endAfter_ = line == "BYE\r";
        return {};
    }
    void HangUp() override {
        ended_ = false;
        due_.reset();
        ++hangups;
    }
    std::string Poll(uint64_t nowMs) override {
        if (!due_ || nowMs < *due_) return {};
        due_.reset();
        ended_ = endAfter_;
        return reply_;
    }
    std::optional<uint64_t> NextDeadline() const override { return due_; }
    bool CallEnded() const override { return ended_; }

    uint64_t delayMs = 300;
    int hangups = 0;

  private:
    const uint64_t& now_;
    std::optional<uint64_t> due_;
    std::string line_;
    std::string reply_;
    bool endAfter_ = false;
    bool ended_ = false;
};

class FarEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        modem = std::make_unique<HayesModem>(ModemOptions{}, service, [this] { return now; });
        modem->Receive("ATE0\r");
        ASSERT_EQ(modem->Receive("ATDT5551234\r"), "\r\nCONNECT 2400\r\nHELLO\r\n");
    }
    uint64_t now = 0;
    LateService service{now};
    std::unique_ptr<HayesModem> modem;
};

TEST_F(FarEnd, LateReplyLeavesWhenItsTimeComes) {
    now = 5000;
    EXPECT_EQ(modem->Receive("HI\r"), "");
    ASSERT_TRUE(modem->NextDeadline().has_value());
    EXPECT_EQ(*modem->NextDeadline(), 5300u);
    now = 5299;
    EXPECT_EQ(modem->Poll(), "");
    now = 5300;
    EXPECT_EQ(modem->Poll(), "HI\r!");
    EXPECT_FALSE(modem->NextDeadline().has_value());
    EXPECT_EQ(modem->state(), ModemState::Online);
}

TEST_F(FarEnd, SignOffDropsTheCarrierAfterItsReply) {
    now = 5000;
    modem->Receive("BYE\r");
    now = 5300;
    EXPECT_EQ(modem->Poll(), "BYE\r!\r\nNO CARRIER\r\n");
    EXPECT_EQ(modem->state(), ModemState::Command);
    EXPECT_EQ(service.hangups, 1);
}

TEST_F(FarEnd, LostCarrierDropsAtOnce) {
    EXPECT_EQ(modem->Receive("CUT\r"), "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(modem->carrier());
    EXPECT_EQ(modem->Receive("AT\r"), "\r\nOK\r\n") << "the modem is back in command mode";
}

}  // namespace
