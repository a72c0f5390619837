// SPDX-License-Identifier: GPL-3.0-or-later
// The one review and save after an update, on a real settings file, told
// through the command line's presenter.
#include "app/core/update_review.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/core/change_list.h"
#include "app/core/currency_settings.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using moneta_test::RawValue;

// Checks what ReviewUpdate prints, saves and returns for an update whose rates came in wholly,
// partly or not at all. Each row writes a stored pound rate, loads the book, builds an
// UpdateResult by hand from it and passes that through a StreamPresenter onto two string streams.
// The settings file is then read back to see whether rate, date and source were written. The order
// matters: the stored rate has to be in the file before LoadCurrencies, because changes are told
// against it.
constexpr int kPounds = 1;
constexpr int kYen = 8;

struct ReviewCase {
    const char* name;
    const char* storedPounds;  // "Currency 1" / "Rate" before the update
    bool poundsIn, yenIn;      // whether each asked rate came in
    bool dryRun;
    const char* expectedOut;       // standard output, whole
    const char* expectedErrHolds;  // a line standard error holds ("" for nothing at all)
    const char* expectedPounds;    // "Currency 1" / "Rate" afterwards
    const char* expectedDate;      // "Last Rate Change" afterwards
    // Expected false as soon as one asked rate did not come in, even when another was saved.
    bool complete;
};

// With WithParamInterface mixed in, the fixture serves both the rows and the plain TEST_F below,
// which must not call GetParam because it has no row.
class UpdateReview : public moneta_test::CoreTest,
                     public ::testing::WithParamInterface<ReviewCase> {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(StartUp(book));
    }
};

TEST_P(UpdateReview, ListsAsStoredClaimsOnlyWhatCameInAndDatesOnlyWholeUpdates) {
    const ReviewCase& c = GetParam();
    WriteSetting(CurrencySection(kPounds), "Rate", c.storedPounds, book.file);
    LoadCurrencies(book);
    UpdateResult result;
    // Starting from a copy of the loaded book leaves the slots that were not asked for equal to
    // what is stored, so they cannot show up as changes.
    result.book = book;
    result.date = *DateValue("8 March 2017");
    result.source = winDir() + "/rates.xml";
    // The members say that the slot was asked for, whether its rate came in, and the reason when
    // it did not.
    result.perSlot[kPounds] = {true, c.poundsIn, c.poundsIn ? "" : "the connection was lost"};
    result.perSlot[kYen] = {true, c.yenIn, c.yenIn ? "" : "the connection was lost"};
    if (c.poundsIn) result.book[kPounds].Rate = 100.0 / 155.0;  // 0.645161..., stored as .6452
    if (c.yenIn) result.book[kYen].Rate = 107.01;               // what is stored already
    std::ostringstream out, err;
    StreamPresenter streams(out, err);
    ReviewPolicy policy;
    policy.dryRun = c.dryRun;
    const ReviewResult review = ReviewUpdate(result, streams, policy);
    EXPECT_EQ(out.str(), c.expectedOut);
    if (*c.expectedErrHolds)
        EXPECT_NE(err.str().find(c.expectedErrHolds), std::string::npos) << err.str();
    else
        EXPECT_EQ(err.str(), "");
    // The file is read directly, so the check does not depend on what the book in memory holds.
    EXPECT_EQ(RawValue(book.file, "Currency 1", "Rate"), c.expectedPounds);
    EXPECT_EQ(RawValue(book.file, "Moneta", "Last Rate Change"), c.expectedDate);
    EXPECT_EQ(review.complete, c.complete);
    // The source is written together with the date or not at all, so a row needs no column of its
    // own for it.
    const bool dated = std::string(c.expectedDate) == "8 March 2017";
    EXPECT_EQ(RawValue(book.file, "Moneta", "Rate Source"), dated ? result.source : "<absent>");
}

// In the first row 100 / 155 rounds to the stored .6452, so there is no change and the old date
// stays although both rates came in. In the third the pound is saved, but the missing yen keeps
// the new date out.
const ReviewCase kReviewCases[] = {
    {"ARepeatOfTheStoredRateIsNoChange", ".6452", true, true, false,
     "No rate changes made.  All rates are current.\n", "", ".6452", "4 April 96", true},
    {"EveryAskedRateInSavesTheRatesWithTheirDateAndSource", ".65", true, true, false,
     "British Pounds - from 0.65 to 0.6452\n", "", ".6452", "8 March 2017", true},
    {"ALineLostKeepsTheFetchedRateButNotTheDate", ".65", true, false, false,
     "British Pounds - from 0.65 to 0.6452\n", "Japanese Yen: not updated, the connection was lost",
     ".6452", "4 April 96", false},
    {"NothingInIsNeverCalledCurrent", ".65", false, false, false, "",
     "British Pounds: not updated, the connection was lost", ".65", "4 April 96", false},
    {"ADryRunListsAndSavesNothing", ".65", true, true, true,
     "British Pounds - from 0.65 to 0.6452\n", "", ".65", "4 April 96", true},
};

INSTANTIATE_TEST_SUITE_P(Rows, UpdateReview, ::testing::ValuesIn(kReviewCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The change list compares at the four decimals a rate is stored with.
TEST_F(UpdateReview, ChangeListComparesAtTheStoredPrecision) {
    WriteSetting(CurrencySection(kPounds), "Rate", ".6452", book.file);
    LoadCurrencies(book);
    book[kPounds].Rate = 100.0 / 155.0;
    // 0.645161... and 0.6452 differ as numbers but are the same once rounded to four decimals, so
    // the list is empty.
    EXPECT_EQ(BuildChangeList(book), "");
    book[kPounds].Rate = 0.64525;  // stored as .6453
    EXPECT_EQ(BuildChangeList(book), "British Pounds - from 0.6452 to 0.6453\n");
}

}  // namespace
