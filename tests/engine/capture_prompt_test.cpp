// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt test: the text's last visible character against the prompt's first.
#include <gtest/gtest.h>

#include <string>

#include "engine/toolkit.h"
#include "tests/testhost/record.h"

namespace {

// Stores a text through OutProc and asks WaitingForPrompt whether the prompt is still to come. The
// answer is 1 while the last visible character differs from the prompt's first, or while there is
// none, and 0 once they agree or no prompt is given.
struct PromptCase {
    const char* name;
    std::string text;
    const char* prompt;
    uint16_t waiting;
};

class PromptTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptTest, LastVisibleCharacterAgainstPrompt) {
    const PromptCase& c = GetParam();
    TestRecord r;
    // The length is passed explicitly so that a zero byte inside the text reaches the buffer.
    OutProc(r.get(), c.text.data(), static_cast<int16_t>(c.text.size()));
    EXPECT_EQ(WaitingForPrompt(r.get(), c.prompt), c.waiting);
}

// For "User ID: \t\r\n  " the trailing blanks are skipped and ":" is compared, giving 0; "a:b\r\n"
// ends in "b" and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromptTest,
    ::testing::Values(PromptCase{"NoPrompt", "anything", nullptr, 0},
                      PromptCase{"EmptyPromptIsNone", "anything", "", 0},
                      PromptCase{"EndsWithColon", "User ID:", ":", 0},
                      PromptCase{"ColonThenBlanks", "User ID: \t\r\n  ", ":", 0},
                      PromptCase{"OtherLastCharacter", "User ID: x", ":", 1},
                      PromptCase{"ColonEarlierOnly", "a:b\r\n", ":", 1},
                      PromptCase{"OnlyFirstCharacterCounts", "Password:", ":xyz", 0},
                      PromptCase{"EmptyBufferWaits", "", ":", 1},
                      PromptCase{"OnlyBlanksWaits", " \r\n", ":", 1},
                      PromptCase{"SingleCharacter", ":", ":", 0},
                      PromptCase{"ZeroByteIsBlank", std::string("!\0", 2), "!", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prompt, NoRecordIsNotWaiting) {
    EXPECT_EQ(WaitingForPrompt(nullptr, ":"), 0);
}

}  // namespace
