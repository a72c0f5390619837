// SPDX-License-Identifier: GPL-3.0-or-later
// The client-server protocol across two real processes: this test is the client,
// with its own window and request heap; the stand-in server host (tx_server.cpp)
// runs as a second process with its reply heap. Every case checks that both heaps
// have the free space they had before it: the server frees every record and
// request string, the client frees every reply string it was given.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "heap/imem.h"
#include "include/tazu.h"
#include "platform/types.h"
#include "platform/window.h"
#include "tests/e2e/tx_properties.h"
#include "tests/support/temp_session.h"

namespace {

using namespace txprops;

constexpr int kStartTimeoutMs = 5000;  // a Qt program starting, under sanitizers too
constexpr DWORD kWaitTimeoutMs = 2000;

std::vector<int32_t> completions;  // lParam of every WM_SVRCOMPLETE, in arrival order

LRESULT ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SVRCOMPLETE) {
        completions.push_back(int32_t(lParam));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class ProtocolAcrossProcesses : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool registered = RegisterClass("TXCLIENT", ClientProc, 0);
        ASSERT_TRUE(registered);
        completions.clear();
        client_ = CreateWindow("TXCLIENT", "protocol client");
        ASSERT_NE(client_, 0);
        ASSERT_EQ(IMEMINITHEAP(&requestMem_, &requestHeap_, 16384), 1);
        StartServer();
    }

    void TearDown() override {
        if (server_) PostMessage(server_, WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kWaitTimeoutMs)) {
            ADD_FAILURE() << "the server did not shut down when asked";
            process_.kill();
            process_.waitForFinished(kWaitTimeoutMs);
        }
        if (requestMem_) IMEMKILLHEAP(requestMem_);
        if (client_) DestroyWindow(client_);
    }

    void StartServer() {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QString::fromStdString(BuiltBinary("e2e_tx_server")), {});
        ASSERT_TRUE(process_.waitForStarted(kStartTimeoutMs));
        while (!process_.canReadLine())
            ASSERT_TRUE(process_.waitForReadyRead(kStartTimeoutMs)) << "the server said nothing";
        unsigned hwnd = 0, heap = 0;
        ASSERT_EQ(std::sscanf(process_.readLine().constData(), "%u %u", &hwnd, &heap), 2);
        server_ = HWND(hwnd);
        replyHeap_ = uint16_t(heap);
        ASSERT_TRUE(IsWindow(server_));
        MarkHeaps();
    }

    /// Takes the heaps' free space as the state every case must leave behind.
    void MarkHeaps() {
        requestFree_ = IMemFreeSpace(requestHeap_);
        replyFree_ = IMemFreeSpace(replyHeap_);
        requestUsed_ = UsedBlocks(requestHeap_);
        replyUsed_ = UsedBlocks(replyHeap_);
        ASSERT_GT(requestFree_, 0u);
        ASSERT_GT(replyFree_, 0u) << "the server's reply heap cannot be reached";
    }

    void ExpectHeapsAsBefore(const std::string& which) {
        EXPECT_EQ(IMemFreeSpace(requestHeap_), requestFree_) << which << ": request heap";
        EXPECT_EQ(IMemFreeSpace(replyHeap_), replyFree_) << which << ": reply heap";
        EXPECT_EQ(UsedBlocks(requestHeap_), requestUsed_) << which << ": a request block was left";
        EXPECT_EQ(UsedBlocks(replyHeap_), replyUsed_) << which << ": a reply block was left";
    }

    /// Blocks in use in a heap whose bookkeeping is intact; -1 when it is not.
    static int64_t UsedBlocks(uint16_t heap) {
        IMemHeapInfo info;
        if (!IMemInspect(heap, &info) || !info.consistent) return -1;
        return info.usedBlocks;
    }

    /// A zero-filled transaction record in the request heap, as the control builds it.
    uint32_t Record(uint16_t wProp, int32_t lData) {
        uint16_t handle = 0;
        EXPECT_EQ(IMEMALLOC(requestHeap_, &handle, sizeof(tagTAZUTX)), 1);
        auto* lpTx = static_cast<tagTAZUTX*>(IMEMRESOLVE(MAKELONG(handle, requestHeap_)));
        EXPECT_NE(lpTx, nullptr);
        if (!lpTx) return 0;
        lpTx->wProp = wProp;
        lpTx->lData = lData;
        return MAKELONG(handle, requestHeap_);
    }

    /// A record whose lData names a copy of `text` in the same heap.
    uint32_t TextRecord(uint16_t wProp, const std::string& text) {
        uint16_t handle = 0;
        EXPECT_EQ(IMEMALLOC(requestHeap_, &handle, uint16_t(text.size() + 1)), 1);
        const uint32_t lpText = MAKELONG(handle, requestHeap_);
        void* block = IMEMRESOLVE(lpText);
        EXPECT_NE(block, nullptr);
        if (block) std::memcpy(block, text.c_str(), text.size() + 1);
        return Record(wProp, int32_t(lpText));
    }

    LRESULT Send(WPARAM subCode, uint32_t lp) {
        return SendMessage(server_, WM_SVRREQUEST, subCode, LPARAM(int32_t(lp)));
    }
    LRESULT SendWrite(uint16_t wProp, int32_t lData) {
        return Send(SVRREQ_SETPROP, Record(wProp, lData));
    }
    LRESULT SendText(uint16_t wProp, const std::string& text) {
        return Send(SVRREQ_SETPROP, TextRecord(wProp, text));
    }
    void PostWrite(uint16_t wProp, int32_t lData) {
        ASSERT_TRUE(
            PostMessage(server_, WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(Record(wProp, lData))));
    }
    void PostText(uint16_t wProp, const std::string& text) {
        ASSERT_TRUE(
            PostMessage(server_, WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(TextRecord(wProp, text))));
    }
    LRESULT Query(uint16_t wProp) { return Send(SVRREQ_GETPROP, Record(wProp, 0)); }

    /// A string query as the control makes it: the reply text copied out of the
    /// reply heap, then the reply block freed; nullopt when no string came back.
    std::optional<std::string> QueryText(uint16_t wProp) {
        const uint32_t lpReply = uint32_t(Query(wProp));
        if (HIWORD(lpReply) == 0) return std::nullopt;
        EXPECT_EQ(HIWORD(lpReply), replyHeap_) << "a reply string outside the reply heap";
        auto* text = static_cast<const char*>(IMEMRESOLVE(lpReply));
        if (!text) {
            ADD_FAILURE() << "the reply names no block";
            return std::nullopt;
        }
        std::string copy = text;
        EXPECT_EQ(IMEMFREE(HIWORD(lpReply), LOWORD(lpReply)), 1);
        return copy;
    }

    /// Serves this process's messages until `done` holds or the wait times out.
    bool WaitUntil(const std::function<bool()>& done) {
        const DWORD start = GetTickCount();
        MSG msg;
        while (!done()) {
            const DWORD waited = GetTickCount() - start;
            if (waited >= kWaitTimeoutMs) return false;
            if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            else
                WaitMessageTimeout(kWaitTimeoutMs - waited);
        }
        return true;
    }

    /// Returns once the server has served everything posted to it so far: posts
    /// keep their order, so the marker posted last is served last.
    void Sync() {
        const int32_t marker = ++markers_;
        PostWrite(kMarker, marker);
        ASSERT_TRUE(WaitUntil([&] { return !completions.empty() && completions.back() == marker; }))
            << "the server did not serve its posted requests";
    }

    void Register() {
        ASSERT_TRUE(PostMessage(server_, WM_SVRREQUEST, SVRREQ_REGISTER, LPARAM(client_)));
        Sync();
    }

    HWND client_ = 0;
    HWND server_ = 0;
    uint16_t requestMem_ = 0, requestHeap_ = 0, replyHeap_ = 0;
    uint32_t requestFree_ = 0, replyFree_ = 0;
    int64_t requestUsed_ = 0, replyUsed_ = 0;
    int32_t markers_ = 0;
    QProcess process_;
};

TEST_F(ProtocolAcrossProcesses, AQueryBeforeRegistrationAnswersZeroAndFreesItsRecord) {
    EXPECT_EQ(SendWrite(kLong, 7), 0);
    EXPECT_EQ(Query(kLong), 0);
    EXPECT_EQ(SendText(kText, "early"), 0);
    EXPECT_EQ(Query(kText), 0) << "a reply string was made for nobody";
    ExpectHeapsAsBefore("before registration");

    Register();
    EXPECT_EQ(Query(kLong), 7) << "the write before registration was lost";
    EXPECT_EQ(QueryText(kText), "early");
    ExpectHeapsAsBefore("after registration");
}

struct NumberCase {
    const char* name;
    uint16_t wProp;
    int32_t lWritten;
    int64_t expected;  ///< the reply as it arrives, sign-extended from 32 bits
};

const NumberCase kNumberCases[] = {
    {"long", kLong, 123456789, 123456789},
    {"negative long", kLong, -5, -5},
    {"smallest long", kLong, INT32_MIN, INT32_MIN},
    {"short keeps its low 16 bits", kShort, 0x12345, 0x2345},
    {"short is zero-extended", kShort, 0xFFFF, 65535},
    {"short -1 arrives as 65535", kShort, -1, 65535},
    {"true is -1", kFlag, 1, -1},
    {"true as written by the control", kFlag, 0xFFFF, -1},
    {"false is 0", kFlag, 0, 0},
};

TEST_F(ProtocolAcrossProcesses, NumberRepliesSentAndPosted) {
    Register();
    for (const NumberCase& c : kNumberCases) {
        EXPECT_EQ(SendWrite(c.wProp, c.lWritten), 0) << c.name;
        EXPECT_EQ(int64_t(Query(c.wProp)), c.expected) << c.name << " (sent write)";
        ExpectHeapsAsBefore(std::string(c.name) + ", sent");

        SendWrite(c.wProp, c.lWritten == 0 ? 1 : 0);  // something else in between
        PostWrite(c.wProp, c.lWritten);
        Sync();
        EXPECT_EQ(int64_t(Query(c.wProp)), c.expected) << c.name << " (posted write)";
        ExpectHeapsAsBefore(std::string(c.name) + ", posted");
    }
}

TEST_F(ProtocolAcrossProcesses, RealRepliesAreSinglePrecisionBitPatterns) {
    Register();
    const struct {
        int32_t lHundredths;
        uint32_t bits;
    } cases[] = {{150, 0x3FC00000u},
                 {-225, 0xC0100000u},
                 {0, 0},
                 {1, Bits(0.01f)},
                 {12345678, Bits(123456.78f)}};
    for (const auto& c : cases) {
        SendWrite(kReal, c.lHundredths);
        EXPECT_EQ(uint32_t(Query(kReal)), c.bits) << c.lHundredths << " hundredths";
        ExpectHeapsAsBefore(std::to_string(c.lHundredths) + " hundredths");
    }
}

TEST_F(ProtocolAcrossProcesses, StringRepliesComeThroughTheReplyHeapAndAreFreedByTheClient) {
    Register();
    const std::string texts[] = {"XRBP", "", std::string(3000, 'q'), "\xE9t\xE9 \x01\x7F\xFF",
                                 "two words"};
    EXPECT_EQ(QueryText(kText), std::nullopt) << "a string before any was written";
    ExpectHeapsAsBefore("no string yet");
    for (const std::string& text : texts) {
        EXPECT_EQ(SendText(kText, text), 0);
        EXPECT_EQ(QueryText(kText), text);
        ExpectHeapsAsBefore("sent text of " + std::to_string(text.size()) + " bytes");

        PostText(kText, "in between");
        PostText(kText, text);
        Sync();
        EXPECT_EQ(QueryText(kText), text);
        ExpectHeapsAsBefore("posted text of " + std::to_string(text.size()) + " bytes");
    }
}

TEST_F(ProtocolAcrossProcesses, AReplyStringThatDoesNotFitTheReplyHeapAnswersZero) {
    Register();
    SendText(kText, std::string(9000, 'x'));
    const uint32_t first = uint32_t(Query(kText));
    ASSERT_EQ(HIWORD(first), replyHeap_);
    EXPECT_EQ(Query(kText), 0) << "a second 9000-byte reply cannot fit a 16 KB heap";
    EXPECT_EQ(IMEMFREE(HIWORD(first), LOWORD(first)), 1);
    ExpectHeapsAsBefore("reply heap full");
    EXPECT_EQ(QueryText(kText), std::string(9000, 'x')) << "no room again after the free";
    ExpectHeapsAsBefore("reply heap recovered");
}

TEST_F(ProtocolAcrossProcesses, RefusedRequestsAnswerZeroAndStillFreeTheirBlocks) {
    Register();
    // kGuarded is refused while the flag is false, for writes and queries alike.
    EXPECT_EQ(SendText(kGuarded, "refused"), 0);
    PostText(kGuarded, "refused too");
    Sync();
    EXPECT_EQ(Query(kGuarded), 0);
    ExpectHeapsAsBefore("refused while the flag is false");

    SendWrite(kFlag, 1);
    EXPECT_EQ(QueryText(kGuarded), std::nullopt) << "a refused write was stored";
    SendText(kGuarded, "allowed");
    EXPECT_EQ(QueryText(kGuarded), "allowed");
    ExpectHeapsAsBefore("allowed once the flag is true");

    // Nobody serves kUnknown: its writes are freed, its queries answer 0.
    EXPECT_EQ(SendWrite(kUnknown, 5), 0);
    PostWrite(kUnknown, 6);
    Sync();
    EXPECT_EQ(Query(kUnknown), 0);
    ExpectHeapsAsBefore("unknown property");
}

TEST_F(ProtocolAcrossProcesses, RequestsNamingNoRecordAnswerZeroAndChangeNothing) {
    Register();
    SendWrite(kLong, 42);
    uint16_t spare = 0;
    ASSERT_EQ(IMEMALLOC(requestHeap_, &spare, 64), 1);  // a block that is no record's
    const uint32_t freed = Record(kLong, 0);
    IMEMFREE(HIWORD(freed), LOWORD(freed));
    MarkHeaps();

    const uint32_t bogus[] = {0, MAKELONG(spare, 0), freed, MAKELONG(3, requestHeap_),
                              MAKELONG(LOWORD(freed), 0xFFFF)};
    for (uint32_t lp : bogus) {
        EXPECT_EQ(Send(SVRREQ_GETPROP, lp), 0) << std::hex << lp;
        EXPECT_EQ(Send(SVRREQ_SETPROP, lp), 0) << std::hex << lp;
        ExpectHeapsAsBefore("reference " + std::to_string(lp));
    }
    EXPECT_EQ(Send(3, Record(kLong, 1)), 0) << "sub-code 3 is nothing";
    // The sub-code 3 request was not served, so its record is still the client's.
    EXPECT_EQ(UsedBlocks(requestHeap_), requestUsed_ + 1);
    EXPECT_EQ(Query(kLong), 42) << "a bogus request changed the stored value";
}

// The reply heap lives as long as the host: once the host has ended, a reference
// into it names nothing here either, though this process had mapped the heap, so
// a later heap that is given the same selector is never mistaken for it.
TEST_F(ProtocolAcrossProcesses, TheReplyHeapEndsWithTheHost) {
    Register();
    SendText(kText, "left behind");
    const uint32_t lpReply = uint32_t(Query(kText));
    ASSERT_EQ(HIWORD(lpReply), replyHeap_);
    ASSERT_STREQ(static_cast<const char*>(IMEMRESOLVE(lpReply)), "left behind");

    ASSERT_TRUE(PostMessage(server_, WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0));
    ASSERT_TRUE(process_.waitForFinished(kWaitTimeoutMs)) << "the server did not shut down";
    server_ = 0;
    EXPECT_EQ(IMEMRESOLVE(lpReply), nullptr) << "the reply heap outlived its host";
    uint16_t handle = 0xFFFF;
    EXPECT_EQ(IMEMALLOC(replyHeap_, &handle, 4), 0);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(IMEMFREE(HIWORD(lpReply), LOWORD(lpReply)), 1);  // harmless, as for any reply
}

TEST_F(ProtocolAcrossProcesses, PostedWritesArriveInTheOrderTheyWerePosted) {
    Register();
    std::string expected;
    for (int i = 1; i <= 200; ++i) {
        const std::string entry = i % 7 == 0 ? "t" + std::to_string(i) : std::to_string(i);
        if (i % 7 == 0)
            PostText(kHistoryText, entry);
        else
            PostWrite(kHistory, i);
        expected += (i > 1 ? " " : "") + entry;
    }
    Sync();
    EXPECT_EQ(QueryText(kHistoryAll), expected);
    ExpectHeapsAsBefore("200 posted writes");
    EXPECT_EQ(completions, std::vector<int32_t>({1, 2})) << "completion notices out of order";
}

}  // namespace
