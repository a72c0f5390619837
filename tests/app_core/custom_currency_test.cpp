// SPDX-License-Identifier: GPL-3.0-or-later
// Putting another currency into a slot, and swapping rows, in memory and in the file.
#include "app/core/custom_currency.h"

#include <gtest/gtest.h>

#include "app/core/builtin_currencies.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using moneta_test::RawValue;

// These tests cover putting another currency into one of the book's slots: which slots may be
// edited, which names pass, what rate is offered, and what a swap of two rows does. The fixture
// tests start from a book filled with the default currencies. They change slots through the
// functions under test and then compare both the book in memory and the raw text of the settings
// file, because these functions write at once and no later save step follows. Slot 13 holds the US
// Dollar and is never replaced or moved.
TEST(EditSlotStep, SlotThirteenNeverAndTheRelativeCurrencyNotDirectly) {
    // The first argument is the slot to edit and the second the relative currency's slot. With
    // (13, 13) both rules apply and the dollar rule wins, so the answer must not turn into
    // kRelative.
    EXPECT_EQ(DecideEditSlot(13, 13), EditSlotStep::kUsDollar);
    EXPECT_EQ(DecideEditSlot(13, 1), EditSlotStep::kUsDollar);
    EXPECT_EQ(DecideEditSlot(1, 1), EditSlotStep::kRelative);
    EXPECT_EQ(DecideEditSlot(3, 13), EditSlotStep::kChoose);
    EXPECT_EQ(DecideEditSlot(0, 1), EditSlotStep::kChoose);
}

TEST(UserName, OneToTwentyCharactersAreAccepted) {
    struct Case {
        const char* what;
        std::string name;
        NameCheck expected;
    };
    // The length is taken after outer blanks are dropped and counts characters, not bytes. The
    // padded name is 2 + 20 + 1 = 23 characters long and still passes. The name starting with
    // \xC5\x81 has 21 bytes but 20 characters, because those two bytes are one UTF-8 letter.
    const Case cases[] = {
        {"empty", "", NameCheck::kEmpty},
        {"blanks only", "    ", NameCheck::kEmpty},
        {"one character", "Q", NameCheck::kAccepted},
        {"exactly 20", std::string(20, 'x'), NameCheck::kAccepted},
        {"21", std::string(21, 'x'), NameCheck::kTooLong},
        {"20 with blanks around", "  " + std::string(20, 'x') + " ", NameCheck::kAccepted},
        {"20 letters outside ASCII count as 20", "\xC5\x81" + std::string(19, 'z'),
         NameCheck::kAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckUserName(c.name), c.expected);
    }
    EXPECT_EQ(NameTooLongText("Twenty-one characters"),
              "'Twenty-one characters' is too long!\nCustom names must be 20 characters or less.");
    // A currency of the user's own has no known rate or ticker, so the rate stays 0 and the ticker
    // empty. The name is stored without its outer blanks.
    const CurrencyCandidate own = UserDefinedCandidate("  Gold Coins ");
    EXPECT_EQ(own.iFlag, kUserDefinedFlag);
    EXPECT_EQ(own.szName, "Gold Coins");
    EXPECT_EQ(own.fRate, 0);
    EXPECT_EQ(own.szTicker, "");
}

class CustomCurrencyTest : public moneta_test::CoreTest {
  protected:
    // The base class is set up first, then the default currencies are created. The tests below
    // rely on those defaults, such as 0.65 for the pounds in slot 1 and 107.01 for the yen in slot
    // 8.
    void SetUp() override {
        CoreTest::SetUp();
        CreateDefaultSettings(book);
    }
};

TEST_F(CustomCurrencyTest, TheOfferedRateIsPerUsDollarTimesTheDollarsRate) {
    const CurrencyCandidate yen = BuiltInCandidate(76);
    EXPECT_EQ(yen.szName, "Japanese Yen");
    EXPECT_EQ(yen.szTicker, "XJY 4");
    // The offered rate is the candidate's rate per dollar times the rate in the dollar's slot.
    // While the dollar is the relative currency that slot holds 1, so the yen rate comes out
    // unchanged.
    EXPECT_DOUBLE_EQ(OfferedRate(book, yen), 107.01);
    EXPECT_EQ(StoredRateQuestion(OfferedRate(book, yen), yen.szName, "US Dollars"),
              "There is currently a stored rate of:\n\n107.01 Japanese Yen to 1.00 US Dollars\n\n"
              "Change the custom rate to reflect this?");
    // With British Pounds as the relative currency the dollar stands at 1.5385.
    book[kUsDollarSlot].Rate = 1.5385;
    // 107.01 * 1.5385 is 164.634885. OfferedRate returns the full product, and only the question's
    // text rounds it to 164.6349.
    EXPECT_DOUBLE_EQ(OfferedRate(book, yen), 107.01 * 1.5385);
    EXPECT_EQ(StoredRateQuestion(OfferedRate(book, yen), yen.szName, "British Pounds"),
              "There is currently a stored rate of:\n\n164.6349 Japanese Yen to 1.00 British "
              "Pounds\n\nChange the custom rate to reflect this?");
    // A candidate without a rate of its own is offered 0, whatever the dollar stands at, so 0
    // means there is nothing to offer.
    EXPECT_EQ(OfferedRate(book, BuiltInCandidate(40)), 0);  // Oil
}

TEST_F(CustomCurrencyTest, ACandidateIsWrittenToItsSlotAtOnce) {
    // ApplyCandidate sets name, flag and ticker, while the rate is set by a call of its own. Both
    // calls are needed before the slot describes the new currency completely.
    ApplyCandidate(book, 3, BuiltInCandidate(76));
    SetSlotRate(book, 3, 107.01);
    EXPECT_EQ(book[3].Name, "Japanese Yen");
    EXPECT_EQ(book[3].Flag, 76);
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Name"), "Japanese Yen");
    // The flag is stored with a blank in front of the number, while the rate is stored without
    // one. RawValue shows the text as it stands in the file, so the blank belongs to the expected
    // value.
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Flag"), " 76");
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Ticker"), "XJY 4");
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "107.01");

    ApplyCandidate(book, 3, BuiltInCandidate(40));
    // The cleared rate is written as 0.0 and reads as 0 in memory. Oil has no ticker, so the yen's
    // XJY 4 must go from the book and the file; otherwise the slot would keep the ticker of a
    // currency it no longer holds.
    ClearSlotRate(book, 3);
    EXPECT_EQ(book[3].Name, "Oil");
    EXPECT_EQ(book[3].Rate, 0);
    EXPECT_EQ(book[3].Ticker, "");
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Rate"), "0.0");
    EXPECT_EQ(RawValue(iniPath(), "Currency 3", "Ticker"), "");
}

TEST_F(CustomCurrencyTest, ARefusedRateIsKeptOnlyForTheSameCurrency) {
    const CurrencySlot pounds = book[1];
    EXPECT_TRUE(HoldsCandidate(pounds, BuiltInCandidate(77)));
    // When the user turns the offered rate down, the slot keeps its 0.65 only because it already
    // holds pounds. For yen the same number would be the price of another currency, so the result
    // is 0.
    EXPECT_DOUBLE_EQ(RefusedRate(pounds, BuiltInCandidate(77)), 0.65);
    EXPECT_FALSE(HoldsCandidate(pounds, BuiltInCandidate(76)));
    EXPECT_EQ(RefusedRate(pounds, BuiltInCandidate(76)), 0);
}

TEST_F(CustomCurrencyTest, SwappingTheRelativeCurrencyFromRowTwoToFiveLeavesItAtFive) {
    // The relative currency is set in the file and in the book alike, so that both start at 2 and
    // both can be seen to move to 5.
    WriteSetting("Moneta", "Relative Currency", "2", iniPath());
    book.relative = 2;
    book.base = 5;
    // These are copies taken before the swap. References into the book would change with it, and
    // the comparisons below would prove nothing.
    const CurrencySlot two = book[2], five = book[5];
    EXPECT_EQ(SwapSlots(book, 2, 5), SwapResult::kSwapped);
    EXPECT_EQ(book[5].Name, two.Name);
    EXPECT_EQ(book[2].Name, five.Name);
    EXPECT_EQ(book[5].Rate, two.Rate);
    EXPECT_EQ(book[5].Flag, two.Flag);
    EXPECT_EQ(book[5].Ticker, two.Ticker);
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Relative Currency"), "5");
    // The relative and base settings hold slot numbers, not currencies. When rows 2 and 5 trade
    // places, a stored 2 must become 5 and a stored 5 must become 2, or the settings would point
    // at the wrong currency.
    EXPECT_EQ(book.relative, 5);
    // The base currency moves with its currency too.
    EXPECT_EQ(book.base, 2);
    EXPECT_EQ(RawValue(iniPath(), "Moneta", "Base Currency"), "2");
    EXPECT_EQ(RawValue(iniPath(), "Currency 5", "Name"), "Canadian Dollar");
    EXPECT_EQ(RawValue(iniPath(), "Currency 5", "Flag"), " 83");
    EXPECT_EQ(RawValue(iniPath(), "Currency 5", "Rate"), "1.36");
    EXPECT_EQ(RawValue(iniPath(), "Currency 2", "Name"), "Greek Drachmas");
    EXPECT_EQ(RawValue(iniPath(), "Currency 2", "Ticker"), "XRGD4");
}

TEST_F(CustomCurrencyTest, SwapsWithSlotThirteenOrItselfChangeNothing) {
    // The whole file is kept as text, so the comparison at the end also catches a write that puts
    // back equal values in another form.
    const std::string before = moneta_test::ReadFileText(iniPath());
    // The dollar is refused from either side, as the row that moves and as the row it would move
    // to. This answer differs from kNothing, which stands for a swap that has no effect: a row
    // with itself, or an index below 0.
    EXPECT_EQ(SwapSlots(book, 13, 2), SwapResult::kUsDollar);
    EXPECT_EQ(SwapSlots(book, 2, 13), SwapResult::kUsDollar);
    EXPECT_EQ(SwapSlots(book, 4, 4), SwapResult::kNothing);
    EXPECT_EQ(SwapSlots(book, -1, 4), SwapResult::kNothing);
    EXPECT_EQ(book[13].Name, "US Dollars");
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()), before);
}

TEST_F(CustomCurrencyTest, PropertiesAndTheCopiedValueReadAsTheUserSeesThem) {
    // The expected text ends each line with a carriage return alone and keeps the blank after XJY.
    // A slot without a ticker reads None instead of leaving the line empty.
    EXPECT_EQ(PropertiesText(book, 8),
              "Currency Name: \tJapanese Yen\rRate: \t\t107.01\rTicker: \t\tXJY \r");
    EXPECT_EQ(PropertiesText(book, 12),
              "Currency Name: \tCustom Currency\rRate: \t\t1\rTicker: \t\tNone\r");
    // The value is quoted exactly as given, with its thousands comma and closing point.
    EXPECT_EQ(CopyValueMessage("10,701."), "Value '10,701.' is now available from the clipboard.");
}

TEST_F(CustomCurrencyTest, TheStoredRelativeCurrencyNamesASlot) {
    EXPECT_EQ(StoredRelativeCurrency(iniPath()), 13);
    WriteSetting("Moneta", "Relative Currency", "4", iniPath());
    EXPECT_EQ(StoredRelativeCurrency(iniPath()), 4);
    // There is no slot 99, so the stored number is ignored and the dollar's slot 13 is used, just
    // as with the default settings. Callers can therefore index the book with the result.
    WriteSetting("Moneta", "Relative Currency", "99", iniPath());
    EXPECT_EQ(StoredRelativeCurrency(iniPath()), 13);
}

}  // namespace
