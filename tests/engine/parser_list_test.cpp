// SPDX-License-Identifier: GPL-3.0-or-later
// The list and headline parsers, through the exports the plug-ins call. Every text
// lies in a block of exactly its size, so running past its zero is caught.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "include/tazu.h"
#include "platform/types.h"
#include "tests/engine/parser_text.h"

namespace {

// Feeds numbered text lines to GETLISTITEM and GETHEADLINELIST and compares the return value, the
// stored number, the copied text and the reading position with tables of expected results. Outputs
// are filled with marker values before a call, so a test can tell "not stored" from "stored
// wrongly". The same markers, placed just past the end of a buffer or record array, show a write
// beyond its capacity. The list cases then check how single lines chain into records, and where
// the chain stops.
constexpr uint16_t kNoNumber = 0xBEEF;

// The 2-byte number is followed at once by the text, which leaves 82 - 2 = 80 bytes for it, its
// zero included. The distance between two array elements must be 82 as well, because callers hand
// over arrays of these records.
TEST(HeadlineRecord, Is82PackedBytes) {
    EXPECT_EQ(sizeof(tagHEADLINE), 82u);
    EXPECT_EQ(offsetof(tagHEADLINE, szHeadline), 2u);
    tagHEADLINE pair[2];
    EXPECT_EQ(reinterpret_cast<char*>(&pair[1]) - reinterpret_cast<char*>(&pair[0]), 82);
}

struct ItemCase {
    const char* block;
    uint16_t result;
    uint16_t number;    // kNoNumber: none stored
    const char* topic;  // null: nothing copied
    long next;          // offset stored at pszNewLine, -3 when untouched
};

// ExactText::OffsetOf already answers -1 for null and -2 for a position outside the text, so
// "untouched" needs a value of its own.
constexpr long kUntouchedNext = -3;

// Storing the number and succeeding are separate outcomes: "9 \r\n" and "3 no line end" fail, yet
// their number is stored. "5" and "12a title\r" store none, as no white space follows the digits.
// In the first case the text covers offsets 2 to 13, CR and LF are 14 and 15, and so the next line
// starts at 16.
TEST(GetListItem, ReadsOneNumberedLine) {
    const ItemCase cases[] = {
        {"1 Headline one\r\n2 Two\r\n", 1, 1, "Headline one", 16},
        {"  12\tTitle\r", 1, 12, "Title", 11},
        {"3 a\r4 b\r", 1, 3, "a", 4},  // CR without LF
        {"7  spaced  out \r\n", 1, 7, "spaced  out ", 17},
        {"5\r\nTitle\r\n", 1, 5, "Title", 10},  // a number alone takes the next line
        {"70000 Big\r\n", 1, 70000 & 0xFFFF, "Big", 11},
        {"9 \r\n", 0, 9, nullptr, kUntouchedNext},  // its text would be the end of the block
        {"3 no line end", 0, 3, nullptr, kUntouchedNext},
        {"x 3\r", 0, kNoNumber, nullptr, kUntouchedNext},
        {"5", 0, kNoNumber, nullptr, kUntouchedNext},
        {"", 0, kNoNumber, nullptr, kUntouchedNext},
        {"12a title\r", 0, kNoNumber, nullptr, kUntouchedNext},
    };
    for (const ItemCase& c : cases) {
        ExactText block(c.block);
        uint16_t number = kNoNumber;
        char topic[80] = "untouched";
        // The marker is deliberately not null, so a parser that stores null on failure is told
        // apart from one that stores nothing.
        char* next = reinterpret_cast<char*>(&number);  // any value that is no position
        char* const nothing = next;
        EXPECT_EQ(GETLISTITEM(block.get(), &number, topic, sizeof topic, &next) != 0, c.result != 0)
            << c.block;
        EXPECT_EQ(number, c.number) << c.block;
        EXPECT_STREQ(topic, c.topic ? c.topic : "untouched") << c.block;
        if (c.next == kUntouchedNext)
            EXPECT_EQ(next, nothing) << c.block;
        else
            EXPECT_EQ(block.OffsetOf(next), c.next) << c.block;
    }
}

TEST(GetListItem, CutsTheTextToTheBufferAndWritesNothingIntoNone) {
    const struct {
        // The length counts the terminating zero: 5 keeps four characters, 9 just fits all eight,
        // and 1 leaves room for the zero alone.
        uint16_t wTopicLen;
        const char* kept;
    } cases[] = {{5, "abcd"}, {9, "abcdefgh"}, {10, "abcdefgh"}, {2, "a"}, {1, ""}};
    for (const auto& c : cases) {
        ExactText block("4 abcdefgh\r\n5 next\r\n");
        // Four extra bytes behind the length passed to the parser stay '#' unless it writes too
        // far. They belong to the vector, so AddressSanitizer would not report such a write.
        std::vector<char> topic(c.wTopicLen + 4, '#');
        uint16_t number = 0;
        char* next = nullptr;
        ASSERT_NE(GETLISTITEM(block.get(), &number, topic.data(), c.wTopicLen, &next), 0);
        EXPECT_STREQ(topic.data(), c.kept) << c.wTopicLen;
        for (size_t i = c.wTopicLen; i < topic.size(); ++i)
            EXPECT_EQ(topic[i], '#') << "written past " << c.wTopicLen << " bytes";
        EXPECT_EQ(block.OffsetOf(next), 12) << "the rest of the line is skipped";
    }
    // With a length of 0 there is no room even for the zero, so the buffer must stay as it was,
    // while the number is still stored and the call still succeeds.
    ExactText block("4 abc\r\n");
    char topic[4] = "###";
    uint16_t number = 0;
    char* next = nullptr;
    EXPECT_NE(GETLISTITEM(block.get(), &number, topic, 0, &next), 0);
    EXPECT_STREQ(topic, "###") << "a buffer of no bytes was written";
    EXPECT_EQ(number, 4);
}

// Turns the first n records into pairs, which compare with == and are printed by the test library
// on a mismatch. Each szHeadline is read up to its zero, and n must not exceed the records there
// are.
std::vector<std::pair<uint16_t, std::string>> Records(const tagHEADLINE* records, uint16_t n) {
    std::vector<std::pair<uint16_t, std::string>> out;
    for (uint16_t i = 0; i < n; ++i) out.emplace_back(records[i].wIndex, records[i].szHeadline);
    return out;
}

using Rows = std::vector<std::pair<uint16_t, std::string>>;

// An incomplete or foreign line ends the list without failing the call: "Menu" gives a count of 0
// and still the answer 1. In "1 a\r\n\r\nx\r\n2 b\r\n" the x stops the reading, so the valid line
// after it is not reached. The title of 100 characters keeps 79 plus its zero, and the next record
// still starts at the following line.
TEST(GetHeadlineList, FillsRecordsFromConsecutiveNumberedLines) {
    const std::string hundred(100, 'h');
    const struct {
        const char* name;
        std::string block;
        uint16_t capacity;
        Rows expected;
    } cases[] = {
        {"three lines",
         "1 First\r\n2 Second\r\n3 Third\r\n",
         10,
         {{1, "First"}, {2, "Second"}, {3, "Third"}}},
        {"capacity 2", "1 First\r\n2 Second\r\n3 Third\r\n", 2, {{1, "First"}, {2, "Second"}}},
        {"CR only", "4 a\r5 b\r", 10, {{4, "a"}, {5, "b"}}},
        {"last line without CR", "1 First\r\n2 Second", 10, {{1, "First"}}},
        {"not a list", "Menu\r\n1 First\r\n", 10, {}},
        {"stops at the first non-item", "1 a\r\n\r\nx\r\n2 b\r\n", 10, {{1, "a"}}},
        {"long title",
         "8 " + hundred + "\r\n9 after\r\n",
         10,
         {{8, hundred.substr(0, 79)}, {9, "after"}}},
        {"number with nothing after it", "1 a\r\n2", 10, {{1, "a"}}},
    };
    for (const auto& c : cases) {
        ExactText block(c.block);
        // One record more than the capacity passed in; it must keep its marker values after the
        // call.
        std::vector<tagHEADLINE> records(c.capacity + 1);
        for (tagHEADLINE& r : records) {
            r.wIndex = kNoNumber;
            std::strcpy(r.szHeadline, "unused");
        }
        uint16_t count = 999;
        EXPECT_EQ(GETHEADLINELIST(c.capacity, records.data(), block.get(), &count), 1) << c.name;
        // This has to abort the test on a mismatch, since Records below reads as many elements as
        // count says.
        ASSERT_EQ(count, c.expected.size()) << c.name;
        EXPECT_EQ(Records(records.data(), count), c.expected) << c.name;
        EXPECT_EQ(records[c.capacity].wIndex, kNoNumber) << c.name << ": past the capacity";
        EXPECT_STREQ(records[c.capacity].szHeadline, "unused") << c.name;
    }
}

// Unlike a text without items, which answers 1 with a count of 0, a capacity of zero answers 0 and
// leaves count at its old value.
TEST(GetHeadlineList, ACapacityOfZeroAnswersZeroAndStoresNoCount) {
    ExactText block("1 First\r\n");
    tagHEADLINE record{};
    uint16_t count = 999;
    EXPECT_EQ(GETHEADLINELIST(0, &record, block.get(), &count), 0);
    EXPECT_EQ(count, 999);
    EXPECT_EQ(record.wIndex, 0);
}

}  // namespace
