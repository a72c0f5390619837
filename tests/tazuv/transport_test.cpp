// SPDX-License-Identifier: GPL-3.0-or-later
// The control's transactions as the server window receives them, through the
// direct-call entries and the control procedure, against an in-process server.
#include "control/transport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstring>

#include "control/control_proc.h"
#include "control/login_dialog.h"
#include "heap/imem.h"
#include "include/tazu.h"
#include "include/tazuv.h"
#include "platform/gui/custom_control.h"
#include "platform/window.h"
#include "tests/tazuv/fake_server.h"

namespace {

// Calls the control's entries with a record whose host is the fake server, then compares the
// transactions it logged and the values that came back. With bBlock set, a write has been handled
// when the call returns; with it clear, the write waits in the message queue until DrainQueue
// dispatches it. The base fixture measures the free space of the request and reply heaps around a
// test, so a leaked block fails it without a check of its own. The later fixture adds the login
// dialog and the global password flag.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Takes over the string: the text is copied before the handle is destroyed, and the caller must
// not use the handle again.
std::string Text(HSZ hsz) {
    const char* text = CtlStringText(hsz);
    std::string copy = text ? text : "<none>";
    CtlDestroyString(hsz);
    return copy;
}

// Dispatches until the queue is empty, which is when posted writes reach the server.
void DrainQueue() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

class TransportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cli_ = server_.MakeClient(1);
        // Both figures are taken once the heaps exist and before the test allocates from them.
        requestFree_ = IMemFreeSpace(cli_.wHeap);
        replyFree_ = IMemFreeSpace(server_.replyHeap());
    }
    void TearDown() override {
        // A posted write holds its blocks until the server has read it, so the queue has to be
        // emptied before the heaps are measured.
        DrainQueue();
        if (cli_.wHeap) {
            EXPECT_EQ(IMemFreeSpace(cli_.wHeap), requestFree_) << "a request block was left";
        }
        EXPECT_EQ(IMemFreeSpace(server_.replyHeap()), replyFree_) << "a reply was not freed";
    }
    // Goes through the control procedure, not a direct-call entry; value holds a number, the bits
    // of a float or a string pointer, depending on the property.
    int32_t Set(uint16_t index, intptr_t value) {
        return TAZUCTLPROC(&cli_, 0, 0, CTLM_SETPROPERTY, index, value);
    }
    template <typename T>
    T Get(uint16_t index) {
        // The procedure writes through a pointer to this, so T must have the width of the
        // property; the zero start is what a read that writes nothing would return.
        T value{};
        TAZUCTLPROC(&cli_, 0, 0, CTLM_GETPROPERTY, index, reinterpret_cast<intptr_t>(&value));
        return value;
    }

    FakeServer server_;
    tagTAZUCLI cli_{};
    uint32_t requestFree_ = 0;
    uint32_t replyFree_ = 0;
};

TEST_F(TransportTest, APostedTextWriteReturnsBeforeTheServerSeesIt) {
    cli_.bBlock = 0;
    TZUSERNAME(&cli_, nullptr, "jdoe");
    EXPECT_TRUE(server_.seen.empty());
    DrainQueue();
    ASSERT_EQ(server_.seen.size(), 1u);
    const SeenTransaction& tx = server_.seen[0];
    EXPECT_FALSE(tx.query);
    EXPECT_EQ(tx.wID, 0);
    EXPECT_EQ(tx.wProp, TAZU_PROP_USERNAME);
    EXPECT_TRUE(tx.hasText);
    EXPECT_EQ(tx.text, "jdoe");
    // Just the number of the reference is looked at here; the server has already freed the block
    // it names.
    EXPECT_EQ(HIWORD(uint32_t(tx.lData)), cli_.wHeap);
}

TEST_F(TransportTest, ABlockingWriteReturnsAfterTheServerHandledIt) {
    // No queue is drained before the checks, so the server must have handled the write within the
    // call. The empty string still travels as a string of its own.
    TZPHONENUMBER(&cli_, nullptr, "");
    ASSERT_EQ(server_.seen.size(), 1u);
    EXPECT_EQ(server_.seen[0].wProp, TAZU_PROP_PHONENUMBER);
    EXPECT_TRUE(server_.seen[0].hasText);
    EXPECT_EQ(server_.seen[0].text, "");
}

// One row: what the caller writes to a property, and what must arrive in lData.
struct NumberWriteCase {
    const char* name;
    uint16_t index;
    int32_t written;
    int32_t travels;
};

class NumberWrites : public TransportTest, public ::testing::WithParamInterface<NumberWriteCase> {};

TEST_P(NumberWrites, TravelAsTheTableSays) {
    Set(GetParam().index, GetParam().written);
    ASSERT_EQ(server_.seen.size(), 1u);
    EXPECT_EQ(server_.seen[0].wProp, GetParam().index);
    EXPECT_EQ(server_.seen[0].lData, GetParam().travels);
}

// Some properties are cut to 16 bits: -2 arrives as 65534, and 0x10003 as 3. Others travel whole,
// as 70000 shows, being too large for 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Codes, NumberWrites,
    ::testing::Values(NumberWriteCase{"ConnectTrueAs65535", TAZU_PROP_CONNECT, -1, 65535},
                      NumberWriteCase{"TimeoutLow16Bits", TAZU_PROP_TIMEOUT, 0x12345, 0x2345},
                      NumberWriteCase{"PricePeriodLow16Bits", TAZU_PROP_PRICEPERIOD, -2, 65534},
                      NumberWriteCase{"ServiceLow16Bits", TAZU_PROP_SERVICE, 0x10003, 3},
                      NumberWriteCase{"BaudRateUnchanged", TAZU_PROP_BAUDRATE, 0xFF17, 0xFF17},
                      NumberWriteCase{"PortUnchanged", TAZU_PROP_PORT, 2, 2},
                      NumberWriteCase{"WaitUnchanged", TAZU_PROP_WAIT, 70000, 70000},
                      NumberWriteCase{"LogoutUnchanged", TAZU_PROP_LOGOUT, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The direct call passes the caller's 1 on as it is, where the property write in the table above
// turns -1 into 65535. The type pointer may be null, and its start value of 99 shows that it was
// overwritten.
TEST_F(TransportTest, DirectConnectCarriesOneAndReportsNoType) {
    uint16_t type = 99;
    EXPECT_EQ(TZCONNECT(&cli_, &type, 1), 1);
    EXPECT_EQ(type, TZ_VT_EMPTY);
    EXPECT_EQ(TZCONNECT(&cli_, nullptr, 1), 1);
    ASSERT_EQ(server_.seen.size(), 2u);
    EXPECT_EQ(server_.seen[0].lData, 1);
    EXPECT_EQ(server_.seen[1].lData, 1);
}

TEST_F(TransportTest, CaptureIsAlwaysWrittenAsOne) {
    TZCAPTURE(&cli_, nullptr);
    ASSERT_EQ(server_.seen.size(), 1u);
    EXPECT_EQ(server_.seen[0].wProp, TAZU_PROP_CAPTURE);
    EXPECT_EQ(server_.seen[0].lData, 1);
}

TEST_F(TransportTest, IgnoredAndDefaultWritesSendNothing) {
    float quote = 2.5f;
    // The value argument is an integer, so the float goes in as its bit pattern and not as a
    // converted number.
    Set(TAZU_PROP_STOCKQUOTE, intptr_t(Bits(quote)));  // StockQuote: def
    Set(TAZU_PROP_NEWSSTORY, intptr_t("story"));       // NewsStory: ign
    Set(TAZU_PROP_LASTERROR, 7);                       // LastError: ign
    TZERRHANGUP(&cli_, nullptr, 1);                    // ErrorHangup: def, and no control handle
    Set(TAZU_PROP_SERVERVISIBLE + 3, 1);               // outside the table
    EXPECT_TRUE(server_.seen.empty());
}

TEST_F(TransportTest, AStockQuoteReadIsSynchronousEvenWhenNotBlocking) {
    server_.ReplyNumber(TAZU_PROP_STOCKQUOTE, int32_t(Bits(1.5f)));
    // A read needs its reply at once and so cannot be posted; the caller's non-blocking setting
    // must be the same afterwards.
    cli_.bBlock = 0;
    uint16_t type = 0;
    float quote = 0;
    TZSTOCKQUOTE(&cli_, &type, &quote);
    EXPECT_EQ(type, TZ_VT_R4);
    EXPECT_FLOAT_EQ(quote, 1.5f);
    EXPECT_EQ(cli_.bBlock, 0);
    ASSERT_EQ(server_.seen.size(), 1u);
    EXPECT_TRUE(server_.seen[0].query);
    EXPECT_EQ(server_.seen[0].lData, 0);
}

TEST_F(TransportTest, ShortReadsKeepTheLow16Bits) {
    // The high word is 1 and has to be dropped, leaving 2.
    server_.ReplyNumber(TAZU_PROP_STATE, 0x00010002);
    EXPECT_EQ(Get<uint16_t>(TAZU_PROP_STATE), 2);
    server_.ReplyNumber(TAZU_PROP_NEWSAVAILABLE, -1);
    int16_t available = 0;
    uint16_t type = 0;
    TZNEWSAVAILABLE(&cli_, &type, &available);
    EXPECT_EQ(type, TZ_VT_BOOL);
    EXPECT_EQ(available, -1);
}

TEST_F(TransportTest, CaptureIndexArrivesZeroExtendedThroughTheDirectCall) {
    server_.ReplyNumber(TAZU_PROP_CAPTUREINDEX, 0xFFFF0003);
    int32_t index = -1;
    TZCAPTUREINDEX(&cli_, nullptr, &index);
    // Of 0xFFFF0003 the low word is kept and the upper half filled with zeros, which gives 3.
    EXPECT_EQ(index, 3);
}

TEST_F(TransportTest, StringReadsCopyTheReplyAndFreeIt) {
    server_.ReplyText(TAZU_PROP_NEWSHEADLINE, "DOLLAR FIRMS");
    uint16_t type = 0;
    HSZ headline = nullptr;
    TZNEWSHEADLINE(&cli_, &type, &headline);
    EXPECT_EQ(type, TZ_VT_BSTR);
    EXPECT_EQ(Text(headline), "DOLLAR FIRMS");
}

TEST_F(TransportTest, AStringReadAnsweredZeroIsNotAvailable) {
    // No reply is stored for this property, so the server answers 0 and the control supplies the
    // text itself.
    HSZ buffer = nullptr;
    TZCAPTUREBUFFER(&cli_, nullptr, &buffer);
    EXPECT_EQ(Text(buffer), "Not Available.");
}

// The record starts with a raw 1, which reads back as 1; once written through the property, true
// is kept as -1. Only the low 16 bits count, so 0x10000 is false, and a transaction id of 0x12345
// is kept as 0x2345.
TEST_F(TransportTest, BlockAndTransIdStayInTheControl) {
    EXPECT_EQ(Get<int16_t>(TAZU_PROP_BLOCK), 1);
    Set(TAZU_PROP_BLOCK, 1);
    EXPECT_EQ(Get<int16_t>(TAZU_PROP_BLOCK), -1);
    Set(TAZU_PROP_BLOCK, 0x10000);  // low 16 bits zero
    EXPECT_EQ(Get<int16_t>(TAZU_PROP_BLOCK), 0);
    Set(TAZU_PROP_TRANSID, 0x12345);
    EXPECT_EQ(Get<uint16_t>(TAZU_PROP_TRANSID), 0x2345);
    EXPECT_TRUE(server_.seen.empty());
}

TEST_F(TransportTest, WithoutAServerWritesAreDroppedAndReadsDefined) {
    // A zeroed record has neither a host window nor a request heap.
    tagTAZUCLI lonely{};
    TZUSERNAME(&lonely, nullptr, "x");
    HSZ headline = nullptr;
    TZNEWSHEADLINE(&lonely, nullptr, &headline);
    EXPECT_EQ(Text(headline), "Not Available.");
    int32_t error = 0;
    TZLASTERROR(&lonely, nullptr, &error);
    EXPECT_EQ(error, tazuv::kHostGoneError);
    // Starts at 9, so the 0 below shows that the read stored a value.
    float quote = 9;
    TZSTOCKQUOTE(&lonely, nullptr, &quote);
    EXPECT_EQ(quote, 0.0f);
    error = 0;
    TZLASTERROR(nullptr, nullptr, &error);  // no record at all reads the same
    EXPECT_EQ(error, tazuv::kHostGoneError);
    EXPECT_TRUE(server_.seen.empty());
}

// The record still holds the handle of the destroyed window; the next call has to notice that and
// clear it.
TEST_F(TransportTest, AHostThatWentAwayIsForgottenAndLastErrorSaysSo) {
    server_.Vanish();
    int32_t error = 0;
    TZLASTERROR(&cli_, nullptr, &error);
    EXPECT_EQ(error, tazuv::kHostGoneError);
    EXPECT_EQ(cli_.hTTY, 0);
    TZUSERNAME(&cli_, nullptr, "after");  // dropped, nothing left in the heap
}

// The blocks are checked in TearDown, which compares the free space of the request heap.
TEST_F(TransportTest, APostToAHostThatWentAwayLeavesNoBlocks) {
    cli_.bBlock = 0;
    server_.Vanish();
    TZSTOCKSYMBOL(&cli_, nullptr, "XRBP");
    EXPECT_EQ(cli_.hTTY, 0);
}

TEST_F(TransportTest, AFullRequestHeapDropsTheWriteAndKeepsBlock) {
    // Takes 64-byte blocks until one is refused, and remembers them so that they can be given
    // back.
    std::vector<uint16_t> taken;
    uint16_t block = 0;
    while (IMEMALLOC(cli_.wHeap, &block, 64)) taken.push_back(block);
    cli_.bBlock = 0;
    TZUSERNAME(&cli_, nullptr, "no room");
    int32_t error = 5;
    TZLASTERROR(&cli_, nullptr, &error);
    EXPECT_EQ(cli_.bBlock, 0);
    // Without this, TearDown would count the test's own blocks as left behind.
    for (uint16_t b : taken) IMEMFREE(cli_.wHeap, b);
    // Looks for the user name alone, because the read of the last error may have left a
    // transaction of its own.
    for (const SeenTransaction& tx : server_.seen) EXPECT_NE(tx.wProp, TAZU_PROP_USERNAME);
}

// ---- The Login gate and the password-given flag ----

class LoginGate : public TransportTest {
  protected:
    // The base part must still run, as it makes the client record and takes the heap figures.
    void SetUp() override {
        TransportTest::SetUp();
        tazuv::bPassword = 0;
    }
    /// Runs a Login write while a timer answers the dialog (if one comes) with
    /// the button id; returns whether a dialog was shown.
    bool LoginAnswering(int button) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            HWND dialog = tazuv::RunningLoginDialog();
            // Finding no dialog is a valid outcome here, so the timer leaves quietly and shown
            // stays false.
            if (!dialog) return;
            shown = true;
            SendMessage(dialog, WM_COMMAND, WPARAM(button), 0);
        });
        TZLOGIN(&cli_, nullptr, -1);
        // A timer left pending would run after this function's locals, to which it refers, are
        // gone.
        QCoreApplication::processEvents();  // the timer, when no dialog ran
        return shown;
    }
    // Keeps the order of arrival, which the tests compare as well as the contents.
    std::vector<uint16_t> Props() const {
        std::vector<uint16_t> props;
        for (const SeenTransaction& tx : server_.seen) props.push_back(tx.wProp);
        return props;
    }
};

TEST_F(LoginGate, CancelSendsNothingAndKeepsTheFlagClear) {
    // Button 2 is Cancel and button 1 is OK.
    EXPECT_TRUE(LoginAnswering(2));
    EXPECT_TRUE(server_.seen.empty());
    EXPECT_EQ(tazuv::bPassword, 0);
}

TEST_F(LoginGate, APasswordWrittenFirstSkipsTheDialogOnce) {
    TZPASSWORD(&cli_, nullptr, "secret");
    EXPECT_EQ(tazuv::bPassword, 1);
    EXPECT_FALSE(LoginAnswering(2));
    EXPECT_EQ(Props(), (std::vector<uint16_t>{TAZU_PROP_PASSWORD, TAZU_PROP_LOGIN}));
    EXPECT_EQ(server_.seen[1].lData, -1);
    // The Login used the flag up, so one written password serves for one Login.
    EXPECT_EQ(tazuv::bPassword, 0);
    EXPECT_TRUE(LoginAnswering(2));  // the next Login asks again
}

TEST_F(LoginGate, AProviderWrittenAfterThePasswordAsksAgain) {
    TZPASSWORD(&cli_, nullptr, "secret");
    TZPROVIDER(&cli_, nullptr, "CIS.DLL");
    EXPECT_TRUE(LoginAnswering(2));
    // The dialog was cancelled, so the list ends without a Login.
    EXPECT_EQ(Props(), (std::vector<uint16_t>{TAZU_PROP_PASSWORD, TAZU_PROP_PROVIDER}));
}

TEST_F(LoginGate, OkWritesTheDetailsBeforeTheLogin) {
    EXPECT_TRUE(LoginAnswering(1));
    // The password follows the provider; in the opposite order the provider write would clear the
    // password flag again, as the test above shows.
    EXPECT_EQ(Props(),
              (std::vector<uint16_t>{TAZU_PROP_PROVIDER, TAZU_PROP_USERNAME, TAZU_PROP_PHONENUMBER,
                                     TAZU_PROP_PASSWORD, TAZU_PROP_BAUDRATE, TAZU_PROP_PORT,
                                     TAZU_PROP_LOGIN}));
    EXPECT_EQ(tazuv::bPassword, 0);
}

TEST_F(LoginGate, ASecondLoginWhileTheDialogRunsIsRefused) {
    // Shows that the timer ran; otherwise the empty server log alone could pass without a nested
    // call.
    bool nestedReturned = false;
    QTimer::singleShot(0, [&] {
        HWND dialog = tazuv::RunningLoginDialog();
        ASSERT_NE(dialog, 0);
        TZLOGIN(&cli_, nullptr, -1);  // refused at once: nothing sent, no second dialog
        nestedReturned = true;
        EXPECT_EQ(tazuv::RunningLoginDialog(), dialog);
        // Ends the outer dialog, without which the outer TZLOGIN would not return.
        SendMessage(dialog, WM_COMMAND, 2, 0);
    });
    TZLOGIN(&cli_, nullptr, -1);
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(server_.seen.empty());
}

}  // namespace
