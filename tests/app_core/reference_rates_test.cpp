// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/reference_rates.h"

#include <gtest/gtest.h>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/iso_codes.h"
#include "tests/app_core/core_test_support.h"
#include "tests/support/sample_rates.h"

namespace {

using namespace moneta;

using moneta_test::SampleRatesText;

// Checks how a file of euro reference rates is read and turned into rates for the table.
// ParseReferenceRates gives either a ReferenceRates, with a date and the units per euro, or a text
// saying why the file was refused. RatesFromReference takes those rates, the book and a relative
// slot, and again gives either a SlotUpdate or a text. Parsed serves the tests whose file should
// be good, while the refusal tests open the variant themselves. The last test covers the codes by
// which a slot's flag leads to its rate.
ReferenceRates Parsed(const std::string& xml) {
    return moneta_test::ValueOrFailure(ParseReferenceRates(xml));
}

// Wraps the given Cube elements in an envelope with one dated day. The text goes in as it stands,
// so a caller can pass broken rates or an impossible date.
std::string Day(const std::string& cubes, const std::string& time = "2024-05-02") {
    return "<?xml version='1.0'?><gesmes:Envelope "
           "xmlns:gesmes='http://www.gesmes.org/xml/2002-08-01' "
           "xmlns='http://www.ecb.int/vocabulary/2002-08-01/eurofxref'><Cube><Cube time='" +
           time + "'>" + cubes + "</Cube></Cube></gesmes:Envelope>";
}

TEST(ReferenceRatesFile, SampleFileGivesItsDateAndEveryRate) {
    ReferenceRates rates = Parsed(SampleRatesText());
    EXPECT_EQ(rates.date, "2017-03-08");
    EXPECT_EQ(rates.perEuro.size(), 31u);
    EXPECT_DOUBLE_EQ(rates.perEuro.at("USD"), 1.0556);
    EXPECT_DOUBLE_EQ(rates.perEuro.at("IDR"), 14144.80);
}

TEST(ReferenceRatesFile, NewestDayIsTakenWhereSeveralAreHeld) {
    // The older day names USD twice, which would refuse the file if that day were read, so a good
    // result also shows that only the day taken is checked. The root without a namespace prefix is
    // accepted too.
    std::string xml =
        "<Envelope><Cube><Cube time='2024-05-03'><Cube currency='USD' rate='1.08'/></Cube>"
        "<Cube time='2024-05-02'><Cube currency='USD' rate='1.07'/><Cube currency='USD' "
        "rate='1.07'/>"
        "</Cube></Cube></Envelope>";
    ReferenceRates rates = Parsed(xml);
    EXPECT_EQ(rates.date, "2024-05-03");
    EXPECT_DOUBLE_EQ(rates.perEuro.at("USD"), 1.08);
}

// One refused input. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores; messagePart is a piece of the expected text, not the whole.
struct BadFile {
    const char* name;
    std::string text;
    const char* messagePart;
};

// GoogleTest finds this by its name and prints the short name instead of the whole file text.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class ReferenceRatesRefused : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReferenceRatesRefused, WithAMessageSayingWhy) {
    auto result = ParseReferenceRates(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find(GetParam().messagePart), std::string::npos)
        << std::get<std::string>(result);
}

// Truncated stops after 150 characters, just past the root's opening tag and before the first
// rate. TruncatedAfterTheRates drops the last 12 characters, leaving the closing tag as "</gesm":
// the date and rates are all there, yet the file is refused because the root is never closed.
const BadFile kBadFiles[] = {
    {"Empty", "", "empty"},
    {"HtmlPage", "<!DOCTYPE html><html><body>Moved</body></html>", "web page"},
    {"HtmlWithoutDoctype", "  <HTML><p>error</HTML>", "web page"},
    {"OtherXml", "<?xml version='1.0'?><feed/>", "not a reference rates file"},
    {"Truncated", Day("<Cube currency='USD' rate='1.0556'/>").substr(0, 150), "not complete XML"},
    {"TruncatedAfterTheRates",
     Day("<Cube currency='USD' rate='1.1'/>")
         .substr(0, Day("<Cube currency='USD' rate='1.1'/>").size() - 12),
     "not complete XML"},
    {"NoTime", "<Envelope><Cube><Cube currency='USD' rate='1.1'/></Cube></Envelope>",
     "no dated rates"},
    {"NoCubeAtAll", "<Envelope><subject>x</subject></Envelope>", "no dated rates"},
    {"NoRates", Day(""), "holds no rates"},
    {"BadDate", Day("<Cube currency='USD' rate='1.1'/>", "2024-13-45"), "no date"},
    {"ZeroRate", Day("<Cube currency='USD' rate='0'/>"), "no positive number"},
    {"ZeroWithPlaces", Day("<Cube currency='USD' rate='0.0000'/>"), "no positive number"},
    {"NegativeRate", Day("<Cube currency='USD' rate='-1.2'/>"), "no positive number"},
    {"NotANumber", Day("<Cube currency='USD' rate='abc'/>"), "no positive number"},
    {"Exponent", Day("<Cube currency='USD' rate='1e400'/>"), "no positive number"},
    {"MissingRate", Day("<Cube currency='USD'/>"), "no positive number"},
    {"TwoPoints", Day("<Cube currency='USD' rate='1.2.3'/>"), "no positive number"},
    {"SameCurrencyTwice", Day("<Cube currency='USD' rate='1.1'/><Cube currency='USD' rate='1.2'/>"),
     "more than once"},
    {"BadCode", Day("<Cube currency='usd' rate='1.1'/>"), "no currency code"},
};

INSTANTIATE_TEST_SUITE_P(BadInput, ReferenceRatesRefused, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// None of the 200000 elements is closed. A reader that called itself for each level could run out
// of stack here; the test asks for a refusal of any wording, as long as the process lives to give
// it.
TEST(ReferenceRatesFile, HostileNestingIsRefusedWithoutExhaustingTheStack) {
    std::string xml = "<Envelope>";
    for (int i = 0; i < 200000; ++i) xml += "<Cube>";
    auto result = ParseReferenceRates(xml);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
}

class ReferenceRatesToTable : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
        // filled book.
        ASSERT_TRUE(StartUp(book));
        rates = Parsed(SampleRatesText());
    }
    // A helper that returns a value cannot use the ASSERT macros, so a refusal is recorded with
    // ADD_FAILURE and an empty SlotUpdate is returned.
    SlotUpdate Update(int relative) {
        auto result = RatesFromReference(book, rates, relative);
        if (auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
        return std::holds_alternative<SlotUpdate>(result) ? std::get<SlotUpdate>(result)
                                                          : SlotUpdate{};
    }
    ReferenceRates rates;
};

TEST_F(ReferenceRatesToTable, RelativeUsDollarsDividesEachRateByTheDollarsRate) {
    SlotUpdate update = Update(kUsDollarSlot);
    EXPECT_NEAR(*update.rate[1], 0.86753 / 1.0556, 1e-12);  // British Pounds
    // The tolerance follows the digits of the literal: seven decimals here allow 1e-6, ten in the
    // next check allow 1e-9, and the quotients written out allow 1e-12.
    EXPECT_NEAR(*update.rate[8], 114.2951876, 1e-6);        // Japanese Yen
    EXPECT_NEAR(*update.rate[3], 6.2140678287, 1e-9);       // French Francs through the euro
    EXPECT_NEAR(*update.rate[4], 1.95583 / 1.0556, 1e-12);  // German DEM through the euro
    EXPECT_DOUBLE_EQ(*update.rate[13], 1.0);
}

TEST_F(ReferenceRatesToTable, RelativeBritishPoundsMakesPoundsOne) {
    SlotUpdate update = Update(1);
    // The relative slot is divided by its own rate, which gives 1, and the dollars become 1.0556 /
    // 0.86753, about 1.2168.
    EXPECT_DOUBLE_EQ(*update.rate[1], 1.0);
    EXPECT_NEAR(*update.rate[13], 1.0556 / 0.86753, 1e-12);
    EXPECT_NEAR(*update.rate[7], 1936.27 / 0.86753, 1e-9);  // Italian Lire
}

TEST_F(ReferenceRatesToTable, UserCurrencyKeepsItsRateAndMissingOnesAreNamed) {
    SlotUpdate update = Update(kUsDollarSlot);
    // A slot without a code has no new rate, but it is not listed in notHeld, which is for
    // currencies that have a code the file lacks.
    EXPECT_FALSE(update.rate[12].has_value());  // "Custom Currency", named by the user
    EXPECT_TRUE(update.notHeld.empty()) << NotHeldNames(book, update);
    // The flag decides which rate is looked up and the name is what the message shows, so both are
    // changed together.
    book[10].Flag = 68;  // Iranian Rial, not a reference currency
    book[10].Name = "Iranian Rial";
    update = Update(kUsDollarSlot);
    EXPECT_FALSE(update.rate[10].has_value());
    EXPECT_EQ(NotHeldNames(book, update), "Iranian Rial");
}

TEST_F(ReferenceRatesToTable, RelativeCurrencyTheFileLacksRefusesTheUpdate) {
    book[5].Flag = 68;
    book[5].Name = "Iranian Rial";
    auto result = RatesFromReference(book, rates, 5);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_NE(std::get<std::string>(result).find("Iranian Rial"), std::string::npos);
    // A user's own currency may sit in the table without an update, but as the relative one it
    // leaves nothing to divide by.
    auto own = RatesFromReference(book, rates, 12);  // a currency the user named
    EXPECT_TRUE(std::holds_alternative<std::string>(own));
}

TEST(IsoCodes, EveryCurrencyRowHasAThreeLetterCodeAndTheOthersNone) {
    for (int flag = 0; flag < 86; ++flag) {
        const std::string_view code = IsoCodeOfFlag(flag);
        // The flags without a code are 0, 40 to 43 and 85, which leaves 80 of the 86 with one.
        const bool none = flag == 0 || (flag >= 40 && flag <= 43) || flag == 85;
        EXPECT_EQ(code.empty(), none) << flag;
        if (!none) {
            EXPECT_EQ(code.size(), 3u) << flag;
        }
    }
    EXPECT_EQ(IsoCodeOfFlag(11), "EUR");  // the E.C.U.
    // A code need not belong to one flag alone, and numbers outside the table give an empty code
    // instead of reading past its ends.
    EXPECT_EQ(IsoCodeOfFlag(77), "GBP");
    EXPECT_EQ(IsoCodeOfFlag(-1), "");
    EXPECT_EQ(IsoCodeOfFlag(86), "");
}

}  // namespace
