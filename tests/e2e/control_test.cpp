// The control on a form, through the platform's custom-control host, with the
// real host program it starts for itself. Skipped (with the reason) when the
// host program is not built in this tree.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "control/face/tazu_control.h"
#include "include/tazuv.h"
#include "platform/window.h"
#include "tests/support/temp_session.h"

namespace {

// Decides which half of the tests runs: the ControlWithHost tests need the program, the
// ControlWithoutHost test needs it absent.
bool HostProgramBuilt() {
    return std::filesystem::exists(BuiltBinary("tazu"));
}

// The result can be null, so callers check it before reading a field.
const tagTAZUCLI* Instance(const TazuControl& control) {
    return static_cast<const tagTAZUCLI*>(CtlInstanceData(control.handle()));
}

class ControlWithHost : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip here leaves out the test body, but GoogleTest still calls TearDown, which then
        // finds both lists empty.
        if (!HostProgramBuilt()) GTEST_SKIP() << "the host program tazu is not built in this tree";
        form_ = std::make_unique<QWidget>();
        form_->show();
    }
    void TearDown() override {
        controls_.clear();  // each control tells its host to end
        // qWaitFor keeps processing events while it polls, for up to 5 seconds per host.
        for (HWND host : hosts_)
            EXPECT_TRUE(QTest::qWaitFor([&] { return !IsWindow(host); }, 5000))
                << "a host outlived its control";
    }
    // Notes the host window while the control is alive, because TearDown needs the handle after
    // the control is gone. A control without a host adds nothing, so the size of hosts_ counts the
    // hosts that started. The returned reference survives later calls, as growing the vector moves
    // only the pointers.
    TazuControl& Place() {
        controls_.push_back(std::make_unique<TazuControl>(form_.get()));
        TazuControl& control = *controls_.back();
        if (const tagTAZUCLI* cli = Instance(control); cli && cli->hTTY) hosts_.push_back(cli->hTTY);
        return control;
    }

    // Declared before controls_ so that it is destroyed after them; the controls sit on this form.
    std::unique_ptr<QWidget> form_;
    std::vector<std::unique_ptr<TazuControl>> controls_;
    std::vector<HWND> hosts_;
};

TEST_F(ControlWithHost, EachControlStartsItsOwnHostAndBlocksUntilToldOtherwise) {
    TazuControl& first = Place();
    TazuControl& second = Place();
    ASSERT_TRUE(first.isValid());
    ASSERT_EQ(hosts_.size(), 2u);
    EXPECT_NE(hosts_[0], hosts_[1]);
    EXPECT_FALSE(IsWindowVisible(hosts_[0]));
    EXPECT_EQ(first.readNumber("Block"), 1);
    // Only the first control is written; the second must still read 1, which shows that the value
    // is held per control.
    first.write("Block", int32_t(-1));
    EXPECT_EQ(first.readNumber("Block"), -1);
    EXPECT_EQ(second.readNumber("Block"), 1);
}

TEST_F(ControlWithHost, ReadsAreAnsweredByTheHost) {
    TazuControl& control = Place();
    control.write("Block", int32_t(0));
    EXPECT_EQ(control.readText("CaptureBuffer"), "Not Available.");
    EXPECT_EQ(control.readReal("StockQuote"), 0.0f);
    EXPECT_EQ(control.readNumber("Block"), 0);
    // The text above reads the same without a host. Zero here tells the cases apart, since the
    // control without a host reads 0xFFFE.
    EXPECT_EQ(control.readNumber("LastError"), 0);
    EXPECT_EQ(control.widget()->size(), QSize(28, 28));
}

TEST_F(ControlWithHost, PriceDateCannotBeWrittenAndMailReadsSupplyNothing) {
    TazuControl& control = Place();
    EXPECT_EQ(control.write("PriceDate", std::string("x")), PropertyResult::NotWritable);
    EXPECT_EQ(control.readNumber("MailAvailable"), 0);
    EXPECT_EQ(control.readText("MailSubj"), "");
}

}  // namespace

namespace {

// Where the host program is missing the control still works as a control: no
// host, every write dropped, texts "Not Available.".
TEST(ControlWithoutHost, WritesAreDroppedAndTextsNotAvailable) {
    if (HostProgramBuilt()) GTEST_SKIP() << "the host program is built here, so it starts";
    // Declared before the control, so the control is destroyed first and never outlives its
    // parent.
    QWidget form;
    form.show();
    TazuControl control(&form);
    ASSERT_TRUE(control.isValid());
    const tagTAZUCLI* cli = Instance(control);
    ASSERT_NE(cli, nullptr);
    EXPECT_EQ(cli->hTTY, 0);
    EXPECT_EQ(cli->wMem, 0);
    // Ok does not mean that a host received the value; the write is dropped and still reports
    // success.
    EXPECT_EQ(control.write("StockSymbol", std::string("XRBP")), PropertyResult::Ok);
    EXPECT_EQ(control.readText("CaptureBuffer"), "Not Available.");
    EXPECT_EQ(control.readText("NewsHeadline"), "Not Available.");
    // The value arrives as 65534, not sign-extended to -2.
    EXPECT_EQ(control.readNumber("LastError"), 0xFFFE);
    EXPECT_EQ(control.readText("Name"), "tazu1");
    EXPECT_EQ(control.widget()->size(), QSize(28, 28));
    // The control keeps its fixed size: a resize to 90 by 40 leaves it at 28 by 28.
    control.widget()->resize(90, 40);
    EXPECT_EQ(control.widget()->size(), QSize(28, 28));
    // The odd capitals check that property names are found regardless of case.
    EXPECT_EQ(control.indexOf("serverVISIBLE"), 77);
    EXPECT_EQ(control.write("ServerVisible", int32_t(1)), PropertyResult::Ok);
    // Any true value reads back as -1, so the 1 written above does not return as 1.
    EXPECT_EQ(control.readNumber("ServerVisible"), -1);  // kept by the platform
}

}  // namespace
