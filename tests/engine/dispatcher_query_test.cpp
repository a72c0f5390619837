// SPDX-License-Identifier: GPL-3.0-or-later
// Property queries: the reply of each number, its encoding, and the cases that
// answer 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/window.h"
#include "tests/testplugin/server_fixture.h"

namespace {

namespace journal = plugin_journal;

// Returns the bit pattern of a float, since queries for reals answer those 32 bits in an integer
// and can then be compared exactly. The tests load the plug-in script or the server record with
// known values, send a query and check the reply: reals as bits, texts as strings in the reply
// heap, 16-bit numbers widened with zeros. Others cover the cases that must answer 0, such as no
// plug-in, no client, a busy line or a number without a reply. Many also check that no request
// block or reply memory stays in use.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(StockSymbolWrite, TheEightValuesThePluginStoredAnswerTheQuoteQueriesInTheirPairing) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    server.Connect();
    PluginScript& script = journal::Script();
    // Seven different values make a swapped pair of properties visible, and all are exact in
    // binary, so no rounding enters the comparison.
    const float values[7] = {1.5f, 2.25f, 3.0f, 4.5f, 0.75f, 1.25f, 1.75f};
    std::memcpy(script.quote, values, sizeof values);
    script.volume = -123456;
    server.TakeNotices();

    EXPECT_EQ(server.WriteText(TAZU_PROP_STOCKSYMBOL, "XRBP"), 0);
    const PluginCallRecord* call = journal::Last("StockSymbol");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->text, "XRBP");
    EXPECT_TRUE(call->hadAddresses);
    EXPECT_EQ(server.TakeNotices().size(), 1u);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);

    // The rows follow the order of the script's quote array, so its index 0 answers the quote and
    // index 6 the ask price.
    const struct {
        uint16_t wProp;
        float value;
    } reals[] = {{TAZU_PROP_STOCKQUOTE, 1.5f}, {TAZU_PROP_STOCKCLOSE, 2.25f},
                 {TAZU_PROP_STOCKOPEN, 3.0f},  {TAZU_PROP_STOCKHI, 4.5f},
                 {TAZU_PROP_STOCKLO, 0.75f},   {TAZU_PROP_STOCKBID, 1.25f},
                 {TAZU_PROP_STOCKASK, 1.75f}};
    for (const auto& real : reals) {
        SCOPED_TRACE(real.wProp);
        EXPECT_EQ(static_cast<uint32_t>(server.Query(real.wProp)), Bits(real.value));
    }
    // A fixed constant checks the encoding without relying on Bits: 1.5 has sign 0, exponent 127
    // and the top fraction bit set, which gives 0x3FC00000.
    EXPECT_EQ(static_cast<uint32_t>(server.Query(TAZU_PROP_STOCKQUOTE)), 0x3FC00000u);
    // The volume is a signed whole number and is answered as it is, not as the bits of a float.
    EXPECT_EQ(server.Query(TAZU_PROP_STOCKVOLUME), -123456);

    // The values stay through refusal and disconnection.
    server.tazu()->bIsCapturing = 1;
    // If the refused write reached the plug-in, the quote would become 9.0 and the last check
    // would fail.
    script.quote[0] = 9.0f;
    server.WriteText(TAZU_PROP_STOCKSYMBOL, "OTHER");
    server.tazu()->bIsCapturing = 0;
    EXPECT_EQ(journal::Count("StockSymbol"), 1);
    server.Write(TAZU_PROP_CONNECT, 0);
    EXPECT_EQ(static_cast<uint32_t>(server.Query(TAZU_PROP_STOCKQUOTE)), 0x3FC00000u);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(StockSymbolWrite, WithNoPluginTheQuoteStaysAndTheNoticeIsPosted) {
    ServerFixture server;
    server.Connect();
    server.TakeNotices();
    // The starting value is read rather than assumed; the test only demands that the write leaves
    // it alone.
    const int32_t before = server.Query(TAZU_PROP_STOCKVOLUME);
    server.WriteText(TAZU_PROP_STOCKSYMBOL, "XRBP");
    EXPECT_EQ(server.Query(TAZU_PROP_STOCKVOLUME), before);
    EXPECT_EQ(server.TakeNotices().size(), 1u);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(NewsAvailableQuery, AnswersMinusOneOrZeroAndZeroWithoutAPlugin) {
    ServerFixture server;
    EXPECT_EQ(server.Query(TAZU_PROP_NEWSAVAILABLE), 0);
    ASSERT_TRUE(server.Bind());
    journal::Script().newsAvailable = 1;
    // The plug-in's 1 becomes -1 in the reply, so a client must not compare the answer with 1.
    EXPECT_EQ(server.Query(TAZU_PROP_NEWSAVAILABLE), -1);
    journal::Script().newsAvailable = 0;
    EXPECT_EQ(server.Query(TAZU_PROP_NEWSAVAILABLE), 0);
    EXPECT_EQ(journal::Count("NewsAvailable"), 2);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(TextQueries, AnswerAReplyStringThatTheClientFreesBackToTheSameFreeSpace) {
    const struct {
        uint16_t wProp;
        // A pointer to the script member lets one loop fill a different text for each row.
        std::optional<std::string> PluginScript::*text;
        const char* entry;
    } rows[] = {{TAZU_PROP_NEWSHEADLINE, &PluginScript::newsHead, "NewsHead"},
                {TAZU_PROP_NEWSSTORY, &PluginScript::newsStory, "NewsStory"},
                {TAZU_PROP_PRICEDATE, &PluginScript::trendDate, "TrendDate"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        ServerFixture server;
        EXPECT_EQ(server.Query(row.wProp), 0);  // nothing bound
        ASSERT_TRUE(server.Bind());
        // Here 0 has another cause than above: the entry is called, as the count below proves, but
        // has no text to give.
        EXPECT_EQ(server.Query(row.wProp), 0);  // the entry gives no text
        EXPECT_EQ(journal::Count(row.entry), 1);

        journal::Script().*row.text = std::string("Dollar firm in Tokyo");
        // Measured before the query, so equality at the end shows that the whole reply string was
        // given back.
        const uint32_t freeBefore = server.ReplyHeapFree();
        const int32_t reply = server.Query(row.wProp);
        ASSERT_NE(reply, 0);
        // The high word of a text reply is the server's reply heap.
        EXPECT_EQ(HIWORD(static_cast<uint32_t>(reply)), server.tazu()->wHeap);
        EXPECT_EQ(server.TakeReplyText(reply), "Dollar firm in Tokyo");
        EXPECT_EQ(server.ReplyHeapFree(), freeBefore);
        EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    }
}

TEST(TextQueries, ATextTooLargeForTheReplyHeapAnswersZero) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    journal::Script().newsStory = std::string(20000, 's');
    const uint32_t freeBefore = server.ReplyHeapFree();
    EXPECT_EQ(server.Query(TAZU_PROP_NEWSSTORY), 0);
    // A reply that cannot be made must not leave part of the heap taken.
    EXPECT_EQ(server.ReplyHeapFree(), freeBefore);
}

TEST(CaptureBufferQuery, AnswersTheWholeCapturedTextConnectedOrNot) {
    ServerFixture server;
    // 13 counts all the characters, line end included: 4 + 1 + 6 + 2.
    OUTPROC(server.tazu(), "XRBP 1.2345\r\n", 13);
    // The second pass expects the same text, so a query must not empty the capture buffer.
    for (bool connected : {false, true}) {
        SCOPED_TRACE(connected);
        if (connected) server.Connect();
        EXPECT_EQ(server.TakeReplyText(server.Query(TAZU_PROP_CAPTUREBUFFER)), "XRBP 1.2345\r\n");
    }
}

TEST(NumberQueries, AnswerTheServersValuesZeroExtended) {
    ServerFixture server;
    server.tazu()->lUserError = 0xFFFE;
    server.tazu()->wCaptureIndex = 0xFFFF;
    server.tazu()->wState = 0x8001;
    // 70000 does not fit in 16 bits; cut to a word it would come back as 4464.
    server.tazu()->dwMaxTime = 70000;
    EXPECT_EQ(server.Query(TAZU_PROP_LASTERROR), 65534);
    EXPECT_EQ(server.Query(TAZU_PROP_CAPTUREINDEX), 65535);
    EXPECT_EQ(server.Query(TAZU_PROP_STATE), 0x8001);
    EXPECT_EQ(server.Query(TAZU_PROP_TIMEOUT), 70000);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(PriceQueries, AnswerWhatThePluginStoresOnlyWhileTheLineIsAvailable) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    PluginScript& script = journal::Script();
    script.trendHi = 1.5f;
    script.trendLo = 0.5f;
    script.trendClose = 1.0f;
    script.trendVolume = 42000;
    // 3 must come back as -1, so the plug-in's value is turned into a yes or no and not passed on.
    script.trendAvailable = 3;

    EXPECT_EQ(server.Query(TAZU_PROP_PRICEHI), 0);  // not connected: the plug-in is not asked
    EXPECT_EQ(server.Query(TAZU_PROP_PRICEVOLUME), 0);
    EXPECT_EQ(journal::Count("TrendHi") + journal::Count("TrendVolume"), 0);
    EXPECT_EQ(server.Query(TAZU_PROP_PRICEAVAILABLE), -1);  // no guard
    script.trendAvailable = 0;
    EXPECT_EQ(server.Query(TAZU_PROP_PRICEAVAILABLE), 0);

    server.Connect();
    EXPECT_EQ(static_cast<uint32_t>(server.Query(TAZU_PROP_PRICEHI)), Bits(1.5f));
    EXPECT_EQ(static_cast<uint32_t>(server.Query(TAZU_PROP_PRICELO)), Bits(0.5f));
    EXPECT_EQ(static_cast<uint32_t>(server.Query(TAZU_PROP_PRICECLOSE)), Bits(1.0f));
    EXPECT_EQ(server.Query(TAZU_PROP_PRICEVOLUME), 42000);
    // The line is open but taken by a capture, so the answer is 0 again and the plug-in is not
    // asked; its count stays at the one call made above.
    server.tazu()->bIsCapturing = 1;
    EXPECT_EQ(server.Query(TAZU_PROP_PRICEHI), 0);
    server.tazu()->bIsCapturing = 0;
    EXPECT_EQ(journal::Count("TrendHi"), 1);
}

TEST(PriceQueries, WithNoPluginBoundAnswerZero) {
    ServerFixture server;
    // Connecting meets the line guard, so the zeros below come from the missing plug-in.
    server.Connect();
    for (uint16_t wProp : {TAZU_PROP_PRICEAVAILABLE, 68, 69, 70, 71, 72})
        EXPECT_EQ(server.Query(wProp), 0) << wProp;
}

TEST(Queries, BeforeAClientRegisteredEveryQueryAnswersZero) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    journal::Script().newsHead = std::string("headline");
    journal::Script().newsAvailable = 1;
    // Plug-in, state and buffer all hold something that could be answered, so a 0 can be put down
    // to the missing client.
    server.tazu()->hCli = 0;
    server.tazu()->wState = 5;
    OUTPROC(server.tazu(), "text", 4);
    const uint32_t freeBefore = server.ReplyHeapFree();
    for (uint16_t wProp : {TAZU_PROP_STOCKQUOTE, 29, 31, 32, 49, 53, 56, 57, 66})
        EXPECT_EQ(server.Query(wProp), 0) << wProp;
    EXPECT_EQ(server.ReplyHeapFree(), freeBefore);
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(Queries, NumbersWithoutAReplyAnswerZeroAndFreeTheirRecord) {
    ServerFixture server;
    ASSERT_TRUE(server.Bind());
    server.Connect();
    // A state other than 0 would show up if a number without a reply fell through to a real value.
    server.tazu()->wState = 5;
    journal::Calls().clear();
    for (uint16_t wProp : {0,  8,  14, 19, 23, 30, 33, 35, 36, 37, 38, 39,
                           40, 48, 51, 52, 58, 59, 61, 65, 67, 73, 74, 1000}) {
        EXPECT_EQ(server.Query(wProp), 0) << wProp;
    }
    EXPECT_TRUE(journal::Calls().empty());
    EXPECT_EQ(server.RequestBlocksInUse(), 0u);
}

TEST(Queries, ANestedQueryThatFailedDoesNotSpoilTheAnswerOfTheQueryItRanInside) {
    // While the plug-in answers, a text query arrives whose reply cannot be made.
    const struct {
        uint16_t wProp;
        const char* entry;
        int32_t answer;
    } rows[] = {{TAZU_PROP_NEWSAVAILABLE, "NewsAvailable", -1},
                {TAZU_PROP_PRICEAVAILABLE, "TrendAvailable", -1},
                {TAZU_PROP_PRICEVOLUME, "TrendVolume", 42000},
                {TAZU_PROP_PRICEHI, "TrendHi", static_cast<int32_t>(Bits(1.5f))}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        ServerFixture server;
        ASSERT_TRUE(server.Bind());
        server.Connect();
        PluginScript& script = journal::Script();
        script.newsAvailable = 1;
        script.trendAvailable = 1;
        script.trendVolume = 42000;
        script.trendHi = 1.5f;
        script.newsStory = std::string(20000, 's');  // larger than the reply heap
        // Starts at 1 so that the 0 expected below proves that the nested query ran and failed.
        int32_t nested = 1;
        script.onCall = [&](const std::string& entry, tagTAZU*) {
            // The nested query calls NewsStory, which runs this script again; its name differs
            // from the row's entry, so the nesting stops after one level.
            if (entry == row.entry) nested = server.Query(TAZU_PROP_NEWSSTORY);
        };
        // The outer answer must be stored after the plug-in returns, or in a place the nested
        // query does not share; otherwise its 0 would replace this value.
        EXPECT_EQ(server.Query(row.wProp), row.answer);
        EXPECT_EQ(nested, 0);
        EXPECT_EQ(server.RequestBlocksInUse(), 0u);
    }
}

TEST(Queries, ARepliedValueDoesNotLeakIntoTheNextQuery) {
    ServerFixture server;
    server.tazu()->wState = 5;
    EXPECT_EQ(server.Query(TAZU_PROP_STATE), 5);
    // This query has no value of its own here, so a reply left over from the query before would
    // show as 5.
    EXPECT_EQ(server.Query(TAZU_PROP_ERRORHANGUP), 0);
}

}  // namespace
