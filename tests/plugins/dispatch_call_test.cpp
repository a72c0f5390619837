// SPDX-License-Identifier: GPL-3.0-or-later
// The cis plug-in bound and driven through the engine's dispatcher, as the
// client control drives it: property writes and queries made as transactions in
// a request heap, completion notices to a client window, and the line on a real
// pseudo-terminal to modemsim's cis service.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "platform/window.h"
#include "tests/testhost/modemsim_process.h"
#include "tests/testhost/test_window.h"
#include "tests/testhost/testhost.h"

namespace {

// Drives the plug-in through messages: a property's value is packed into a block of a request
// heap, the block's handle travels to TAZUWINDOWPROC with WM_SVRREQUEST, and the outcome is read
// from the return value, from a WM_SVRCOMPLETE notice to the client window or from the host's own
// state. The Provider write has to come first, since it binds the plug-in that the later writes
// address. Both tests hand over the log-on data, write Login and compare the notices with the
// expected codes.
constexpr uint16_t kRequestHeapSize = 16384;
constexpr uint32_t kSpeedUp = 4;
const char kPasswordText[] = "s3cret-Pw";

class DispatchCall : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string quotes = std::string(getenv("TAZU_WINDIR")) + "/dispatch-quotes.txt";
        std::ofstream(quotes) << "XRBP 155.00\n";
        sim = std::make_unique<ModemSimProcess>(
            std::vector<std::string>{"--service", "cis", "--user", "70000,100", "--password",
                                     kPasswordText, "--quotes", quotes, "--guard", "50"});
        ASSERT_TRUE(sim->ok()) << sim->error();
        host.UsePort(1, sim->devicePath());
        // Names the recording window as the client, so the completion notices land where Notices
        // can collect them.
        t()->hCli = client.hwnd();
        ASSERT_EQ(IMEMINITHEAP(&reqMem, &reqHeap, kRequestHeapSize), 1);
    }
    void TearDown() override {
        FREECONNECTOR(t());
        if (t()->bIsConnected) CONNECT(t(), 0);
        // reqMem is still 0 when SetUp stopped at the simulator check, and then there is no heap
        // to kill.
        if (reqMem) IMEMKILLHEAP(reqMem);
    }
    tagTAZU* t() { return host.tazu(); }

    // Puts one transaction into the request heap and returns its address as a long: block handle
    // in the low word, heap in the high word. A failed allocation gives 0.
    uint32_t Record(uint16_t wProp, int32_t lData) {
        uint16_t handle = 0;
        void* block = nullptr;
        if (!IMEMALLOC(reqHeap, &handle, sizeof(tagTAZUTX))) return 0;
        IMEMLOCK(reqHeap, handle, &block);
        *static_cast<tagTAZUTX*>(block) = {0, wProp, lData};
        IMEMUNLOCK(reqHeap, handle);
        return MAKELONG(handle, reqHeap);
    }
    // Text takes two blocks: one for the characters with their closing null (5 bytes for "XRBP")
    // and a transaction whose lData is the packed handle of the first.
    uint32_t TextRecord(uint16_t wProp, const char* text) {
        uint16_t handle = 0;
        void* block = nullptr;
        if (!IMEMALLOC(reqHeap, &handle, static_cast<uint16_t>(strlen(text) + 1))) return 0;
        IMEMLOCK(reqHeap, handle, &block);
        memcpy(block, text, strlen(text) + 1);
        IMEMUNLOCK(reqHeap, handle);
        return Record(wProp, static_cast<int32_t>(MAKELONG(handle, reqHeap)));
    }
    void Write(uint16_t wProp, int32_t value) {
        TAZUWINDOWPROC(t(), host.hwnd(), WM_SVRREQUEST, SVRREQ_SETPROP, Record(wProp, value));
    }
    void WriteText(uint16_t wProp, const char* text) {
        TAZUWINDOWPROC(t(), host.hwnd(), WM_SVRREQUEST, SVRREQ_SETPROP, TextRecord(wProp, text));
    }
    int32_t Query(uint16_t wProp) {
        return TAZUWINDOWPROC(t(), host.hwnd(), WM_SVRREQUEST, SVRREQ_GETPROP, Record(wProp, 0));
    }
    // A real comes back as its bit pattern in the 32-bit result, so the bytes are copied, not
    // converted: 155.0 arrives as 0x431B0000.
    float QueryReal(uint16_t wProp) {
        int32_t bits = Query(wProp);
        float value;
        memcpy(&value, &bits, sizeof value);
        return value;
    }
    /// The lParams of the completion notices that arrived since the last call.
    std::vector<int32_t> Notices() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        std::vector<int32_t> notices;
        // seen outlives the call, so a notice is reported once; other messages are stepped over
        // but still counted.
        for (; seen < client.received().size(); ++seen)
            if (client.received()[seen].message == WM_SVRCOMPLETE)
                notices.push_back(static_cast<int32_t>(client.received()[seen].lParam));
        return notices;
    }
    void LogOnData(const char* password) {
        WriteText(TAZU_PROP_PROVIDER, "CIS.DLL");
        ASSERT_NE(t()->hSvcDLL, 0) << "the Provider write did not bind the plug-in";
        Write(TAZU_PROP_TIMEOUT, 8);
        WriteText(TAZU_PROP_USERNAME, "70000,100");
        WriteText(TAZU_PROP_PASSWORD, password);
        WriteText(TAZU_PROP_PHONENUMBER, "5551234");
        WriteText(TAZU_PROP_MODEMINIT, "ATZ");
    }

    // Declared first, so the faster clock is in place before the host is built and outlasts it.
    ScaledClock clock{kSpeedUp};
    TestHost host;
    RecordingWindow client;
    std::unique_ptr<ModemSimProcess> sim;
    uint16_t reqMem = 0, reqHeap = 0;
    size_t seen = 0;
};

TEST_F(DispatchCall, LoginQuotesAndLogoutAsTheControlDrivesThem) {
    LogOnData(kPasswordText);
    Write(TAZU_PROP_LOGIN, -1);
    EXPECT_EQ(Notices(), std::vector<int32_t>{0});
    WriteText(TAZU_PROP_STOCKSYMBOL, "XRBP");
    EXPECT_EQ(Notices(), std::vector<int32_t>{0});
    EXPECT_FLOAT_EQ(QueryReal(TAZU_PROP_STOCKQUOTE), 155.0f);
    WriteText(TAZU_PROP_STOCKSYMBOL, "XRQQ");
    EXPECT_EQ(Notices(), std::vector<int32_t>{TAZU_ERR_UNKNOWNSYMBOL});
    EXPECT_EQ(Query(TAZU_PROP_LASTERROR), TAZU_ERR_UNKNOWNSYMBOL);  // 65448 on the wire
    Write(TAZU_PROP_LOGOUT, -1);
    EXPECT_EQ(Notices(), std::vector<int32_t>{0});
    EXPECT_EQ(t()->hSvcDLL, 0) << "Logout ends the plug-in";
    EXPECT_EQ(t()->bIsConnected, 0);
    EXPECT_EQ(host.handedOn.find(kPasswordText), std::string::npos);
}

TEST_F(DispatchCall, BadPasswordReachesTheClientInTheNotice) {
    LogOnData("wrong");
    Write(TAZU_PROP_LOGIN, -1);
    EXPECT_EQ(Notices(), std::vector<int32_t>{TAZU_ERR_BADPASSWORD});
    EXPECT_EQ(Query(TAZU_PROP_LASTERROR), TAZU_ERR_BADPASSWORD);
    EXPECT_EQ(t()->bIsConnected, 0);
}

}  // namespace
