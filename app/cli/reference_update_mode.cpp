#include "app/cli/reference_update_mode.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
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
#include "app/core/update_review.h"
#include "app/core/update_save.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

void Error(const std::string& text) {
    std::fprintf(stderr, "moneta: %s\n", text.c_str());
}

std::string Lines(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

bool IsWebAddress(const std::string& source) {
    const QUrl url(QString::fromStdString(source));
    return url.scheme() == "http" || url.scheme() == "https";
}

RatesDownloader& Downloader() {
    static RatesDownloader downloader;
    return downloader;
}

// The text of the source: a download for an address, else the file.
std::optional<std::string> FetchSource(const std::string& source, int timeoutSeconds,
                                       std::string& error) {
    if (IsWebAddress(source)) {
        if (!Downloader()) {
            error = "this program cannot download the rates file";
            return std::nullopt;
        }
        return Downloader()(source, timeoutSeconds, error);
    }
    QFile file(QString::fromStdString(source));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read the rates file " + source + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    const QByteArray text = file.read(kMaxRatesFileBytes + 1);
    if (text.size() > kMaxRatesFileBytes) {
        error = "the file " + source + " is too large to be a rates file";
        return std::nullopt;
    }
    return text.toStdString();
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

// The source the command line names: a keyword of the table, a web address,
// or a file (made absolute, so the remembered source still names it later).
std::string SourceLocation(const std::string& named, const CurrencyBook& book,
                           const RateSource*& row) {
    row = FindRateSource(named);
    if (row) return SourceAddress(*row, book.file);
    if (IsWebAddress(named)) return named;
    return QFileInfo(QString::fromStdString(named)).absoluteFilePath().toStdString();
}

// The bank's file goes into the rate history whole, whatever the book keeps of it.
void AddBanksDay(const std::string& file, const ReferencePlan& plan, const std::string& text) {
    if (!plan.from || plan.from->keyword != EcbSource().keyword) return;
    auto parsed = ParseReferenceRates(text);
    auto* day = std::get_if<ReferenceRates>(&parsed);
    if (!day) return;
    DayRates bank{day->date, plan.from->keyword, kEuroCode, {}};
    for (const auto& [code, rate] : day->perEuro) bank.rates.emplace_back(code, rate);
    SaveWithHistoryRows(file, [&] { return std::vector<DayRates>{bank}; });
}

}  // namespace

void SetRatesDownloader(RatesDownloader downloader) {
    Downloader() = std::move(downloader);
}

int RunReferenceUpdate(const ReferenceUpdateOptions& options) {
    SetMessageService([](const std::string& text, const std::string&, unsigned) {
        Error(Lines(text));
        return IDOK;
    });
    CurrencyBook book;
    StartUp(book);
    const RateSource* row = nullptr;
    const std::string source = SourceLocation(options.source, book, row);
    std::string error;
    std::optional<std::string> text = FetchSource(source, options.timeoutSeconds, error);
    if (!text) {
        Error(error + "; no rate was changed");
        return kFailed;
    }
    auto planned = row ? PlanReferenceUpdate(*row, book, *text) : PlanFileUpdate(book, *text);
    if (auto* refused = std::get_if<std::string>(&planned)) {
        Error(*refused + " No rate was changed.");
        return kFailed;
    }
    const ReferencePlan plan = std::get<ReferencePlan>(planned);
    if (OlderThanStoredRates(plan, book.file) && !options.force) {
        Error("the rates file is of " + DateText(plan.date) +
              ", older than the stored rates; no rate was changed (--force takes it anyway)");
        return kFailed;
    }
    UpdateResult result = ReferenceResult(book, plan, source);
    result.suspectWarning = [](const std::string& list) {
        return "implausible rates kept at their stored values:\n" + list;
    };
    if (options.asked) KeepAskedSlots(result, book, *options.asked);
    ReferenceStreams streams;
    ReviewPolicy policy;
    policy.dryRun = options.dryRun;
    const ReviewResult review = ReviewUpdate(result, streams, policy);
    std::fflush(stdout);
    if (!options.dryRun &&
        (review.outcome == ReviewOutcome::kSaved || review.outcome == ReviewOutcome::kNoChanges))
        AddBanksDay(book.file, plan, *text);
    SetMessageService({});
    return review.complete ? kDone : kFailed;
}

}  // namespace moneta
