// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/internet_update.h"

#include <gtest/gtest.h>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/rate_editor.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"
#include "tests/app_core/core_test_support.h"
#include "tests/support/sample_rates.h"

namespace {

using namespace moneta;

using moneta_test::SampleRatesText;

// These tests follow an update of the rates from a downloaded file to the settings.
// PlanReferenceUpdate reads the file's text and returns either a plan or a message saying why it
// was refused. ApplyReferencePlan puts the plan's rates into the book, and
// ReviewAndSaveReferencePlan shows the changes and keeps them only if the user agrees. The sample
// file is dated 8 March 2017, which the expected dates and rates depend on. The first fixture
// tests the plan and the wording around it, the second the review and what reaches the file.
class InternetUpdate : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // If the start fails, the fatal check in SetUp keeps the test body from running on an
        // unfilled book.
        ASSERT_TRUE(StartUp(book));
    }
    // The plan is made anew on each call, so it reflects changes a test has just made to the book
    // or its file.
    ReferencePlan Plan() {
        return moneta_test::ValueOrFailure(
            PlanReferenceUpdate(moneta::DefaultRateSource(), book, SampleRatesText()));
    }
};

TEST_F(InternetUpdate, UrlIsTheBanksUnlessTheSettingsNameAMirror) {
    EXPECT_EQ(SourceAddress(moneta::DefaultRateSource(), book.file), kEcbDailyUrl);
    // The address stored in the settings wins over the built-in one as soon as it is there.
    WriteSetting("Internet", "URL", "https://mirror.example/daily.xml", book.file);
    EXPECT_EQ(SourceAddress(moneta::DefaultRateSource(), book.file),
              "https://mirror.example/daily.xml");
}

// The file of 8 March 2017, read on the days around it.
TEST_F(InternetUpdate, AFileDatedMoreThanADayAheadIsRefused) {
    using namespace std::chrono;
    struct Row {
        const char* name;
        Date today;
        bool taken;
    } rows[] = {
        {"two days before", sys_days{2017y / March / 6}, false},
        {"the day before", sys_days{2017y / March / 7}, true},
        {"the same day", sys_days{2017y / March / 8}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The lambda refers to the loop's row, which is gone when the test ends. The source must
        // therefore be reset below, or a later test would call into a dead object.
        SetTodaySource([&] { return row.today; });
        auto plan = PlanReferenceUpdate(moneta::DefaultRateSource(), book, SampleRatesText());
        // One day ahead is accepted: on 7 March a file of 8 March is taken, but on 6 March it is
        // two days ahead and refused.
        EXPECT_EQ(std::holds_alternative<ReferencePlan>(plan), row.taken);
        if (!row.taken) {
            EXPECT_EQ(std::get<std::string>(plan),
                      "The rates file is dated 8 March 2017, more than a day after today "
                      "(6 March 2017); rates are never published ahead.");
        }
    }
    SetTodaySource({});
}

TEST_F(InternetUpdate, PlanCarriesTheFilesDateAndAppliesOnlyWhatItPrices) {
    ReferencePlan plan = Plan();
    EXPECT_EQ(DateText(plan.date), "8 March 2017");
    // The user's own currency is not in the file. Its rate is noted before the plan is applied, to
    // show that it is left alone.
    const double customRate = book[12].Rate;
    ApplyReferencePlan(book, plan);
    EXPECT_DOUBLE_EQ(book[1].Rate, 0.8218);  // 0.821836..., at the four places saved
    EXPECT_DOUBLE_EQ(book[3].Rate, 6.2141);  // French Francs, 6.214068...
    EXPECT_DOUBLE_EQ(book[12].Rate, customRate);
    // Slot 12 was not priced either, yet the summary does not mention it, so a currency of the
    // user's own is not reported as lacking.
    EXPECT_EQ(ReferenceSummary(book, plan), "Reference rates of 8 March 2017.");
}

TEST_F(InternetUpdate, SummaryNamesTheCurrenciesTheFileLacks) {
    // Two slots get currencies the sample file does not price. This must happen before Plan() is
    // called, and the names appear in slot order.
    book[10].Flag = 68;
    book[10].Name = "Iranian Rial";
    book[11].Flag = 48;
    book[11].Name = "Ecuador Sucre";
    EXPECT_EQ(
        ReferenceSummary(book, Plan()),
        "Reference rates of 8 March 2017. Not in the file, so kept as they were: Iranian Rial, "
        "Ecuador Sucre.");
}

TEST_F(InternetUpdate, FileOlderThanTheStoredRatesIsSeen) {
    const ReferencePlan plan = Plan();
    // Only a stored date later than the file's makes the file older; the same day does not. A
    // stored date that is empty or unreadable gives nothing to compare with, so the answer is
    // false.
    struct Row {
        const char* stored;
        bool older;
    } rows[] = {{"4 April 96", false},
                {"8 March 2017", false},
                {"9 March 2017", true},
                {"", false},
                {"not a date", false}};
    for (const Row& row : rows) {
        WriteSetting("Moneta", "Last Rate Change", row.stored, book.file);
        EXPECT_EQ(OlderThanStoredRates(plan, book.file), row.older) << row.stored;
    }
}

TEST_F(InternetUpdate, RelativeCurrencyTheFileCannotPriceRefusesThePlan) {
    // Only the file is changed here, not book.relative, so the refusal shows that the plan takes
    // the relative currency from the settings file. Without a price for it, no other rate can be
    // expressed in it.
    WriteSetting("Moneta", "Relative Currency", "12",
                 book.file);  // "Custom Currency", named by the user
    auto plan = PlanReferenceUpdate(moneta::DefaultRateSource(), book, SampleRatesText());
    ASSERT_TRUE(std::holds_alternative<std::string>(plan));
    EXPECT_NE(std::get<std::string>(plan).find("Custom Currency"), std::string::npos);
}

TEST_F(InternetUpdate, SourceIsRememberedAndNamedForTheUser) {
    EXPECT_EQ(StoredRateSource(book.file), "");
    SaveUpdateDate(book.file, Plan().date, kEcbDailyUrl);
    EXPECT_EQ(StoredRateSource(book.file), kEcbDailyUrl);
    EXPECT_EQ(DateStampText(book.file),
              "Exchange rates last updated on: 8 March 2017 (European Central Bank)");
    // Rates typed by hand have no source, so the stored one is cleared. If it stayed, the date
    // line would credit the bank with the user's own numbers.
    SaveRateDate(book.file);  // the rate editor's save: typed by hand
    EXPECT_EQ(StoredRateSource(book.file), "");
    EXPECT_EQ(DateStampText(book.file).find("("), std::string::npos);
    EXPECT_EQ(SourceDisplayName(kEcbDailyUrl), "European Central Bank");
    // An address is shortened to its host and a path to its file name, while known sources are
    // shown by the bank's name.
    EXPECT_EQ(SourceDisplayName("https://mirror.example/x/daily.xml"), "mirror.example");
    EXPECT_EQ(SourceDisplayName("/home/u/rates/eurofxref.xml"), "eurofxref.xml");
    EXPECT_EQ(SourceDisplayName(""), "");
}

TEST_F(InternetUpdate, TheDateLineNamesEverySourceTheUpdateFromAllUsed) {
    // Several sources are stored as short names joined by a plus sign, and each is spelled out in
    // the date line.
    SaveUpdateDate(book.file, Plan().date, "ecb+nbp");
    EXPECT_EQ(DateStampText(book.file),
              "Exchange rates last updated on: 8 March 2017 (European Central Bank, National Bank "
              "of Poland)");
    EXPECT_EQ(SourceDisplayName("nbp"), "National Bank of Poland");
    EXPECT_EQ(SourceDisplayName("https://api.nbp.pl/api/exchangerates/tables/B/?format=json"),
              "National Bank of Poland");
    // The plus sign separates sources only in a plain list of short names. Here it is part of a
    // file name, so the text must not be split.
    EXPECT_EQ(SourceDisplayName("/srv/rates/ecb+nbp.xml"), "ecb+nbp.xml");
}

}  // namespace

namespace {

using namespace moneta;

// The plan is made in SetUp from the default settings, before a test changes anything. A test that
// alters a stored rate afterwards therefore changes what the review compares, not the plan itself.
class ReferenceReview : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(StartUp(book));
        auto parsed = PlanReferenceUpdate(moneta::DefaultRateSource(), book, SampleRatesText());
        ASSERT_TRUE(std::holds_alternative<ReferencePlan>(parsed));
        plan = std::get<ReferencePlan>(parsed);
    }
    // The stored text is read as it stands, because its form matters too: .8218 has no leading
    // zero, and a whole number keeps its point, as in 1.
    std::string Raw(int slot) {
        return moneta_test::RawValue(book.file, CurrencySection(slot), "Rate");
    }
    ReferencePlan plan;
};

TEST_F(ReferenceReview, YesSavesTheRatesTheFilesDateAndItsSource) {
    answer = 6;  // IDYES
    EXPECT_TRUE(ReviewAndSaveReferencePlan(book, plan, kEcbDailyUrl));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Changes Were Made");
    // The old rate comes from the settings and the new one is already rounded to four places, so
    // the user sees the number that will be saved.
    EXPECT_NE(messages[0].text.find("British Pounds - from 0.65 to 0.8218\n"), std::string::npos)
        << messages[0].text;
    EXPECT_NE(messages[0].text.find("\nSave these rate changes?"), std::string::npos);
    EXPECT_EQ(Raw(1), ".8218");      // 0.86753 / 1.0556 = 0.821836...
    EXPECT_EQ(Raw(3), "6.2141");     // French Francs through the euro: 6.214068...
    EXPECT_EQ(Raw(7), "1834.2838");  // Italian Lire: 1936.27 / 1.0556
    EXPECT_EQ(Raw(12), "1.");        // the user's own currency keeps its rate
    EXPECT_EQ(moneta_test::RawValue(book.file, "Moneta", "Last Rate Change"), "8 March 2017");
    EXPECT_EQ(StoredRateSource(book.file), kEcbDailyUrl);
}

TEST_F(ReferenceReview, NoPutsTheStoredRatesBackAndSavesNothing) {
    answer = 7;  // IDNO
    EXPECT_FALSE(ReviewAndSaveReferencePlan(book, plan, kEcbDailyUrl));
    EXPECT_EQ(Raw(1), ".65");
    // The review has to undo the change in memory as well. Otherwise the refused rates would stay
    // in use until the next start.
    EXPECT_DOUBLE_EQ(book[1].Rate, 0.65);
    EXPECT_EQ(moneta_test::RawValue(book.file, "Moneta", "Last Rate Change"), "4 April 96");
    EXPECT_EQ(StoredRateSource(book.file), "");
}

TEST_F(ReferenceReview, ImplausibleRateIsPutBackAndNamed) {
    // The limit for 1.2 is 90 * 1.2 = 108, and the new 114.2952 lies above it. Against the default
    // 107.01 the same rate passes.
    WriteSetting(CurrencySection(8), "Rate", "1.2",
                 book.file);  // yen: 114 is more than 90 times 1.2
    answer = 6;
    ReviewAndSaveReferencePlan(book, plan, kEcbDailyUrl);
    // The implausible rate is reported first in a message of its own, and a second message
    // follows. The scripted Yes answers both, and still the old 1.2 stays in the file.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "Error Reported While Updating Currencies");
    EXPECT_NE(messages[0].text.find("Japanese Yen - from 1.2 to 114.2952"), std::string::npos)
        << messages[0].text;
    EXPECT_EQ(Raw(8), "1.2");
}

}  // namespace
