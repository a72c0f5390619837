// SPDX-License-Identifier: GPL-3.0-or-later
// The National Bank of Poland's tables: small tables in the bank's JSON form
// with figures of our own, read, joined and turned into the table's rates.
#include "app/core/nbp_rates.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cmath>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Table A of 4 January 2027: the dollar at 4 złoty, the euro at 4.5, the pound
// at 5, the yen at 0.025.
const char* const kTableA = R"([{"table":"A","no":"001/A/NBP/2027","effectiveDate":"2027-01-04",
  "rates":[{"currency":"dolar amerykański","code":"USD","mid":4.0},
           {"currency":"euro","code":"EUR","mid":4.5},
           {"currency":"funt szterling","code":"GBP","mid":5.0},
           {"currency":"jen japoński","code":"JPY","mid":0.025}]}])";

// Table B of the Wednesday before: the Kuwaiti dinar at 12.5 złoty, the Saudi
// riyal at 1.25.
const char* const kTableB = R"([{"table":"B","no":"052/B/NBP/2026","effectiveDate":"2026-12-30",
  "rates":[{"currency":"dinar kuwejcki","code":"KWD","mid":12.5},
           {"currency":"rial saudyjski","code":"SAR","mid":1.25}]}])";

// Takes small JSON tables through the whole path from text to slot rates. Parsing gives either a
// table of złoty per unit or a message, and joining merges tables while keeping the date each code
// came from. The conversion then crosses two złoty prices to get each slot's rate against the
// relative currency, and the date shown is worked out from the tables those rates used. The
// fixture joins the same two tables afresh for each test, so the expected rates follow from their
// figures by hand.
NbpTable Table(const char* json) {
    return moneta_test::ValueOrFailure(ParseNbpTable(json));
}

TEST(NbpTable, ReadsTheDateAndTheMidOfEveryCode) {
    const NbpTable a = Table(kTableA);
    EXPECT_EQ(a.letter, 'A');
    EXPECT_EQ(a.date, "2027-01-04");
    ASSERT_EQ(a.plnPerUnit.size(), 4u);
    EXPECT_DOUBLE_EQ(a.plnPerUnit.at("USD"), 4.0);
    EXPECT_DOUBLE_EQ(a.plnPerUnit.at("JPY"), 0.025);
    const NbpTable b = Table(kTableB);
    EXPECT_EQ(b.letter, 'B');
    EXPECT_EQ(b.date, "2026-12-30");
    EXPECT_DOUBLE_EQ(b.plnPerUnit.at("KWD"), 12.5);
}

// The newest day stands in the middle, so taking simply the first or the last record would fail.
// Date and rate must come from the same record: 2027-01-05 goes with 4.1.
TEST(NbpTable, OfSeveralDaysTheNewestIsTaken) {
    const NbpTable table = Table(R"([
      {"table":"A","effectiveDate":"2027-01-04","rates":[{"code":"USD","mid":4.0}]},
      {"table":"A","effectiveDate":"2027-01-05","rates":[{"code":"USD","mid":4.1}]},
      {"table":"A","effectiveDate":"2027-01-01","rates":[{"code":"USD","mid":3.9}]}])");
    EXPECT_EQ(table.date, "2027-01-05");
    EXPECT_DOUBLE_EQ(table.plnPerUnit.at("USD"), 4.1);
}

TEST(NbpTable, ThePolishNamesInUtf8AreIgnored) {
    const NbpTable table = Table(
        R"([{"table":"B","effectiveDate":"2026-12-30","rates":[{"currency":"złoty? dżin ąęśćńółźż","code":"AED","mid":1.09}]}])");
    EXPECT_DOUBLE_EQ(table.plnPerUnit.at("AED"), 1.09);
}

// A text that is not a usable table: refused whole, with what is wrong.
struct BadTable {
    const char* name;
    // A std::string rather than a pointer, because some rows are put together at run time, such as
    // the cut-off table and the 5000 nested brackets.
    std::string json;
    const char* messagePart;
};

// GoogleTest finds this overload through the argument's type and prints the row's name in place of
// its raw bytes.
void PrintTo(const BadTable& row, std::ostream* out) {
    *out << row.name;
}

// The mid is pasted in as bare JSON, so a caller can pass a number, a quoted text or a literal too
// large for a double. WithMid("0") ends in "mid":0}]}].
std::string WithMid(const char* mid) {
    return std::string(
               R"([{"table":"A","effectiveDate":"2027-01-04","rates":[{"code":"USD","mid":)") +
           mid + "}]}]";
}

// The rows go from texts that are no JSON, through JSON of the wrong shape, to well-formed tables
// with impossible figures. A mid of 1e400 lies beyond the range of a double and is refused as
// JSON, before the check for a positive number. 250000 and 0.0000000001 are positive, yet are
// refused for their size.
const BadTable kBadTables[] = {
    {"Empty", "", "is empty"},
    {"Blanks", "  \n", "is empty"},
    {"CutShort", std::string(kTableA).substr(0, 120), "is no valid JSON, or cut short"},
    {"WebPage", "<!DOCTYPE html><html><body>Przerwa techniczna</body></html>", "web page"},
    {"EcbFileInstead", "<?xml version='1.0'?><gesmes:Envelope/>", "is no valid JSON, or cut short"},
    {"AnObjectNotAnArray", R"({"table":"A"})", "not a rates table of the National Bank of Poland"},
    {"EmptyArray", "[]", "not a rates table"},
    {"ArrayOfNumbers", "[1,2]", "a day that is no record"},
    {"TableC",
     R"([{"table":"C","effectiveDate":"2027-01-04","rates":[{"code":"USD","bid":3.9,"ask":4.1}]}])",
     "\"C\", not table A or B"},
    {"NoDate", R"([{"table":"A","rates":[{"code":"USD","mid":4.0}]}])",
     "is dated \"\", which is no date"},
    {"NoSuchDay",
     R"([{"table":"A","effectiveDate":"2027-02-30","rates":[{"code":"USD","mid":4.0}]}])",
     "dated \"2027-02-30\""},
    {"NoRates", R"([{"table":"A","effectiveDate":"2027-01-04"}])", "of 2027-01-04 holds no rates"},
    {"EmptyRates", R"([{"table":"B","effectiveDate":"2027-01-04","rates":[]}])",
     "table B of 2027-01-04 holds no rates"},
    {"ZeroMid", WithMid("0"), "the mid rate 0, which is no positive number"},
    {"NegativeMid", WithMid("-4.0"), "the mid rate -4, which is no positive number"},
    {"MidBeyondTheRange", WithMid("1e400"), "no valid JSON, or cut short (illegal number"},
    {"MidAsText", WithMid(R"("4.0")"), "gives USD no mid rate as a number"},
    {"MidMissing", R"([{"table":"A","effectiveDate":"2027-01-04","rates":[{"code":"USD"}]}])",
     "no mid rate"},
    {"AbsurdlyDear", WithMid("250000"), "which no currency is worth"},
    {"AbsurdlyCheap", WithMid("0.0000000001"), "which no currency is worth"},
    {"CodeTwice",
     R"([{"table":"A","effectiveDate":"2027-01-04","rates":[{"code":"USD","mid":4.0},{"code":"USD","mid":4.1}]}])",
     "gives USD more than once"},
    {"CodeInLowerCase",
     R"([{"table":"A","effectiveDate":"2027-01-04","rates":[{"code":"usd","mid":4.0}]}])",
     "\"usd\" that is no currency code"},
    {"TheZlotyItself",
     R"([{"table":"A","effectiveDate":"2027-01-04","rates":[{"code":"PLN","mid":1.0}]}])",
     "the złoty a rate against itself"},
    {"TablesMixed",
     R"([{"table":"A","effectiveDate":"2027-01-04","rates":[{"code":"USD","mid":4.0}]},
                        {"table":"B","effectiveDate":"2027-01-04","rates":[{"code":"KWD","mid":12.0}]}])",
     "mixes tables A and B"},
    {"DeepNesting", std::string(5000, '[') + std::string(5000, ']'), "JSON"},
};

class NbpTableRefused : public ::testing::TestWithParam<BadTable> {};

TEST_P(NbpTableRefused, WithAMessage) {
    const auto read = ParseNbpTable(GetParam().json);
    // Failure is the string alternative of the result. The assertion ends the test here when a
    // table came back, as std::get would throw on the wrong alternative.
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    const std::string& message = std::get<std::string>(read);
    EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Tables, NbpTableRefused, ::testing::ValuesIn(kBadTables),
                         [](const auto& info) { return std::string(info.param.name); });

class NbpRatesTest : public moneta_test::CoreTest {
  protected:
    // The base class is set up first, since the book is started on top of it. A failed assertion
    // in SetUp keeps the test body from running on a book that did not start.
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(StartUp(book));
        rates = JoinNbpTables({Table(kTableA), Table(kTableB)});
    }
    // Puts the built-in currency of flag into slot.
    void Place(int slot, int flag) { book[slot].Flag = static_cast<int16_t>(flag); }
    CurrencyBook book;
    NbpRates rates;
};

// The tables share no code, so the four of table A and the two of table B make six, each with the
// day of its own table.
TEST_F(NbpRatesTest, JoiningKeepsEachCodesDay) {
    EXPECT_EQ(rates.plnPerUnit.size(), 6u);
    EXPECT_EQ(rates.dateOf.at("USD"), "2027-01-04");
    EXPECT_EQ(rates.dateOf.at("KWD"), "2026-12-30");
}

TEST_F(NbpRatesTest, TheDailyTableWinsWhereBothListACode) {
    // Table B gets a dollar rate of 9.0 and is passed first, so keeping the first rate found would
    // fail. The date has to change hands together with the rate.
    const NbpTable b =
        Table(R"([{"table":"B","effectiveDate":"2026-12-30","rates":[{"code":"USD","mid":9.0}]}])");
    const NbpRates joined = JoinNbpTables({b, Table(kTableA)});
    EXPECT_DOUBLE_EQ(joined.plnPerUnit.at("USD"), 4.0);
    EXPECT_EQ(joined.dateOf.at("USD"), "2027-01-04");
}

TEST_F(NbpRatesTest, UnitsPerZlotyCrossTheZlotyAndTheEuro) {
    // The złoty is in neither table and still counts as 1. The others are reciprocals of the mid:
    // 1 / 4 = 0.25 dollars and 1 / 12.5 = 0.08 dinars for one złoty.
    EXPECT_DOUBLE_EQ(*UnitsPerZloty(rates, "PLN"), 1.0);
    EXPECT_DOUBLE_EQ(*UnitsPerZloty(rates, "USD"), 0.25);
    EXPECT_DOUBLE_EQ(*UnitsPerZloty(rates, "KWD"), 0.08);
    // The mark through the euro: 1.95583 marks per euro, 4.5 złoty per euro.
    EXPECT_DOUBLE_EQ(*UnitsPerZloty(rates, "DEM"), 1.95583 / 4.5);
    // A currency that is neither listed nor reached through the euro gives an empty optional, not
    // a zero rate.
    EXPECT_FALSE(UnitsPerZloty(rates, "ARS"));
    // Without the euro there is no way to the currencies it replaced.
    const NbpRates onlyB = JoinNbpTables({Table(kTableB)});
    // The franc has no mid of its own and is worked out from the euro's, which only table A
    // carries here. The riyal is listed directly in table B, so it still gets 1 / 1.25 = 0.8.
    EXPECT_FALSE(UnitsPerZloty(onlyB, "FRF"));
    EXPECT_FALSE(UnitsPerZloty(onlyB, "EUR"));
    EXPECT_DOUBLE_EQ(*UnitsPerZloty(onlyB, "SAR"), 0.8);
}

TEST_F(NbpRatesTest, SlotsGetRatesAgainstTheRelativeCurrency) {
    // The default table: US Dollars relative; British Pounds in slot 1, the
    // French Francs in slot 3, the yen in slot 8.
    Place(0, 22);  // Kuwaiti Dinars in place of the Australian Dollars
    // A slot's rate is the złoty price of the relative currency divided by that of the slot's own
    // currency, so the złoty cancels out. For the dinars that is 4 / 12.5 = 0.32.
    const SlotUpdate update = moneta_test::ValueOrFailure(RatesFromNbp(book, rates, kUsDollarSlot));
    EXPECT_DOUBLE_EQ(*update.rate[0], 4.0 / 12.5);           // dinars per dollar
    EXPECT_DOUBLE_EQ(*update.rate[1], 0.8);                  // 4 / 5 pounds per dollar
    EXPECT_DOUBLE_EQ(*update.rate[3], 6.55957 * 4.0 / 4.5);  // francs through the euro
    EXPECT_DOUBLE_EQ(*update.rate[8], 160.0);                // 4 / 0.025 yen per dollar
    // Slot 13 holds the relative currency itself, so both prices are the same and the rate is 1.
    EXPECT_DOUBLE_EQ(*update.rate[13], 1.0);
    EXPECT_FALSE(update.rate[12]);  // the user's own currency keeps its rate
    // Canadian and Singapore Dollars, Mexican Pesos, Norwegian Kroner: not in these tables.
    EXPECT_EQ(update.notHeld, (std::vector<int>{2, 9, 10, 11}));
}

TEST_F(NbpRatesTest, ARelativeCurrencyOnlyTableBHasWorks) {
    // The riyals become the relative currency in slot 0, so the dollar in slot 13 is now measured
    // against them: 1.25 / 4 = 0.3125. This crosses a price from table B with one from table A.
    Place(0, 31);  // Saudi Arabian Riyals
    const SlotUpdate update = moneta_test::ValueOrFailure(RatesFromNbp(book, rates, 0));
    EXPECT_DOUBLE_EQ(*update.rate[0], 1.0);
    EXPECT_DOUBLE_EQ(*update.rate[13], 1.25 / 4.0);  // dollars per riyal
}

TEST_F(NbpRatesTest, ARelativeCurrencyTheTablesLackIsNamed) {
    // Without a price for the relative currency no slot can be worked out, so the result is a
    // message instead of an update with gaps.
    const auto update = RatesFromNbp(book, rates, 2);  // Canadian Dollar
    ASSERT_TRUE(std::holds_alternative<std::string>(update));
    EXPECT_EQ(
        std::get<std::string>(update),
        "The rates tables have no rate for the relative currency, Canadian Dollar, so no rate "
        "can be updated.");
}

TEST_F(NbpRatesTest, TheDateIsTheOldestTableUsed) {
    SlotUpdate update = moneta_test::ValueOrFailure(RatesFromNbp(book, rates, kUsDollarSlot));
    // Table B is joined in as well, but no slot draws on it yet, so its older date must not count.
    EXPECT_EQ(OldestNbpDate(book, rates, update, kUsDollarSlot), "2027-01-04");
    Place(0, 22);  // a slot from the weekly table
    // The update has to be worked out again after the slot changes, because the date depends on
    // which slots received a rate and from which table.
    update = moneta_test::ValueOrFailure(RatesFromNbp(book, rates, kUsDollarSlot));
    EXPECT_EQ(OldestNbpDate(book, rates, update, kUsDollarSlot), "2026-12-30");
}

TEST(NbpPublishedCodes, AreSortedCodesOnceEach) {
    const auto& codes = NbpPublishedCodes();
    EXPECT_GT(codes.size(), 140u);
    // The order is checked first because the two checks below rest on it: adjacent_find sees only
    // neighbouring duplicates, and binary_search needs a sorted range.
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    for (std::string_view code : {"USD", "EUR", "KWD", "SAR", "TWD", "ARS", "EGP"})
        EXPECT_TRUE(std::binary_search(codes.begin(), codes.end(), code)) << code;
}

}  // namespace
