// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/reference_update_mode.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

#include "app/core/change_list.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/ecb_source.h"
#include "app/core/history_rows.h"
#include "app/core/internet_update.h"
#include "app/core/message_service.h"
#include "app/core/misreported.h"
#include "app/core/rate_sources.h"
#include "app/core/review_presenters.h"
#include "app/core/settings_file.h"
#include "app/core/source_location.h"
#include "app/core/update_review.h"
#include "app/core/update_save.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// RunMode passes these on as the program's exit code, so they must stay equal to kExitDone and
// kExitRefused.
constexpr int kDone = 0;
constexpr int kFailed = 1;

void Error(const std::string& text) {
    std::fprintf(stderr, "moneta: %s\n", text.c_str());
}

// A function-local static is built on first use, so the downloader can be set at any point of
// start-up.
RatesDownloader& Downloader() {
    static RatesDownloader downloader;
    return downloader;
}

// The text of one address or file, named by the user or the settings.
std::optional<std::string> FetchNamed(const std::string& named, int timeoutSeconds,
                                      std::string& location, std::string& error) {
    auto read = ReadSourceLocation(named);
    if (auto* wrong = std::get_if<std::string>(&read)) {
        error = *wrong;
        return std::nullopt;
    }
    const SourceLocation& where = std::get<SourceLocation>(read);
    location = where.location;
    if (where.kind == SourceLocation::kFile) return ReadLocalRatesFile(where.location, error);
    if (!Downloader()) {
        error = "this program cannot download the rates file";
        return std::nullopt;
    }
    return Downloader()(where.location, timeoutSeconds, error);
}

// What the named source gives: its plan, or why there is none (a download or
// a file that failed, or a text refused).
struct SourcePlan {
    std::optional<ReferencePlan> plan;
    std::string error;
    bool fetchFailed = false;  ///< the error is the download's or the file's
    std::string source;        ///< what is remembered as the rates' source
    std::string text;          ///< the one text the plan was read from ("" for several)
};

SourcePlan FromPlanned(std::variant<ReferencePlan, std::string> planned, std::string source) {
    SourcePlan result;
    result.source = std::move(source);
    if (auto* plan = std::get_if<ReferencePlan>(&planned))
        result.plan = std::move(*plan);
    else
        result.error = std::get<std::string>(planned);
    return result;
}

SourcePlan FetchFailed(std::string error) {
    SourcePlan result;
    result.error = std::move(error);
    result.fetchFailed = true;
    return result;
}

// A row of the table: every one of its addresses, read by its parser.
SourcePlan PlanRow(const RateSource& row, const CurrencyBook& book, int timeoutSeconds) {
    std::vector<std::string> texts;
    std::string first;
    for (const std::string& address : SourceAddresses(row, book.file)) {
        std::string location, error;
        std::optional<std::string> text = FetchNamed(address, timeoutSeconds, location, error);
        if (!text) return FetchFailed(error);
        if (first.empty()) first = location;
        texts.push_back(std::move(*text));
    }
    SourcePlan result = FromPlanned(PlanReferenceUpdate(row, book, texts), first);
    if (texts.size() == 1) result.text = texts.front();
    return result;
}

// A file or an address of any source, told apart by what it holds.
SourcePlan PlanNamed(const std::string& named, const CurrencyBook& book, int timeoutSeconds) {
    std::string location, error;
    const std::optional<std::string> text = FetchNamed(named, timeoutSeconds, location, error);
    if (!text) return FetchFailed(error);
    const RateSource* row = SourceOfAddress(location, book.file);
    SourcePlan result = FromPlanned(
        row ? PlanReferenceUpdate(*row, book, *text) : PlanFileUpdate(book, *text), location);
    result.text = *text;
    return result;
}

// Every source of the table, in its order: each slot from the first that has
// it. A source that fails is named and passed over; the remembered source is
// the keywords of those that gave a rate ("ecb+nbp").
SourcePlan PlanEverySource(const CurrencyBook& book, int timeoutSeconds) {
    std::vector<std::variant<ReferencePlan, std::string>> plans;
    for (const RateSource& row : RateSources()) {
        SourcePlan each = PlanRow(row, book, timeoutSeconds);
        if (each.plan) {
            plans.emplace_back(*each.plan);
        } else {
            Error(PassedOverMessage(row, each.error));
            plans.emplace_back(each.error);
        }
    }
    std::vector<bool> used;
    auto combined = CombinePlans(plans, used);
    return FromPlanned(std::move(combined), UsedSourcesKeyword(used));
}

SourcePlan PlanFromOptions(const ReferenceUpdateOptions& options, const CurrencyBook& book) {
    if (options.source == kEverySourceKeyword) return PlanEverySource(book, options.timeoutSeconds);
    if (const RateSource* row = FindRateSource(options.source))
        return PlanRow(*row, book, options.timeoutSeconds);
    return PlanNamed(options.source, book, options.timeoutSeconds);
}

// Keeps only the asked slots in the result; the asked ones the file lacks stay listed.
void KeepAskedSlots(UpdateResult& result, const CurrencyBook& before,
                    const std::vector<int>& asked) {
    for (int i = 0; i < kCurrencyCount; ++i) {
        SlotResult& slot = result.perSlot[static_cast<size_t>(i)];
        if (std::find(asked.begin(), asked.end(), i) == asked.end()) {
            // Not asked: it keeps the stored rate.
            result.book[i].Rate = before[i].Rate;
            slot = {};
        } else if (!slot.asked) {
            // Asked, with no currency code at all (a currency the user named, a
            // commodity): nothing can update it.
            slot = {true, false, "it has no currency code to look up"};
        }
    }
}

// The oldest day of a rate the asked slots take (the plan's own date when
// they take none): a source of several tables dates each slot by its own.
Date OldestDayTaken(const ReferencePlan& plan, const std::vector<int>& asked) {
    std::optional<Date> oldest;
    for (int i : asked) {
        if (!IsSlotIndex(i) || !plan.update.rate[static_cast<size_t>(i)]) continue;
        const Date day = plan.dayOf[static_cast<size_t>(i)].value_or(plan.date);
        if (!oldest || day < *oldest) oldest = day;
    }
    return oldest.value_or(plan.date);
}

// The command line's words for what the review finds: the texts scripts and
// the timer's journal have always shown.
class ReferenceStreams : public StreamPresenter {
  public:
    ReferenceStreams() : StreamPresenter(std::cout, std::cerr) {}
    void Suspects(const std::string& warning) override { Error(warning); }
    void NotUpdated(const CurrencyBook& book,
                    const std::array<SlotResult, kCurrencyCount>& perSlot) override {
        for (int i = 0; i < kCurrencyCount; ++i) {
            const SlotResult& slot = perSlot[static_cast<size_t>(i)];
            if (slot.asked && !slot.updated) Error(book[i].Name + " not updated: " + slot.reason);
        }
    }
};

}  // namespace

void SetRatesDownloader(RatesDownloader downloader) {
    Downloader() = std::move(downloader);
}

int RunReferenceUpdate(const ReferenceUpdateOptions& options) {
    SetMessageService([](const std::string& text, const std::string&, unsigned) {
        Error(EveryCrAsLf(text));
        return IDOK;
    });
    CurrencyBook book;
    StartUp(book);
    SourcePlan planned = PlanFromOptions(options, book);
    if (!planned.plan) {
        Error(planned.error +
              (planned.fetchFailed ? "; no rate was changed" : " No rate was changed."));
        return kFailed;
    }
    const ReferencePlan plan = std::move(*planned.plan);
    const std::string& source = planned.source;
    if (OlderThanStoredRates(plan, book.file) && !options.force) {
        Error("the rates file is of " + DateText(plan.date) +
              ", older than the stored rates; no rate was changed (--force takes it anyway)");
        return kFailed;
    }
    UpdateResult result = ReferenceResult(book, plan, source);
    result.suspectWarning = [](const std::string& list) {
        return "implausible rates kept at their stored values:\n" + list;
    };
    if (options.asked) {
        KeepAskedSlots(result, book, *options.asked);
        result.date = OldestDayTaken(plan, *options.asked);
    }
    ReferenceStreams streams;
    ReviewPolicy policy;
    policy.dryRun = options.dryRun;
    const ReviewResult review = ReviewUpdate(result, streams, policy);
    std::fflush(stdout);
    const bool stored =
        review.outcome == ReviewOutcome::kSaved || review.outcome == ReviewOutcome::kNoChanges;
    if (!options.dryRun && stored && plan.from && plan.from->keyword == EcbSource().keyword)
        AddBanksDay(book.file, planned.text);
    SetMessageService({});
    return review.complete ? kDone : kFailed;
}

}  // namespace moneta
