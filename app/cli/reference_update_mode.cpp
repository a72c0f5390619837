#include "app/cli/reference_update_mode.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/core/change_list.h"
#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/internet_update.h"
#include "app/core/message_service.h"
#include "app/core/misreported.h"
#include "app/core/settings_file.h"
#include "app/core/source_location.h"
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

RatesDownloader& Downloader() {
    static RatesDownloader downloader;
    return downloader;
}

// The text of the source: a download for an address, else the file.
std::optional<std::string> FetchSource(const SourceLocation& source, int timeoutSeconds,
                                       std::string& error) {
    if (source.kind == SourceLocation::kFile) return ReadLocalRatesFile(source.location, error);
    if (!Downloader()) {
        error = "this program cannot download the rates file";
        return std::nullopt;
    }
    return Downloader()(source.location, timeoutSeconds, error);
}

// Keeps only the asked slots in the plan; the asked ones the file lacks stay listed.
void KeepAskedSlots(ReferencePlan& plan, const std::vector<int>& asked) {
    for (int i = 0; i < kCurrencyCount; ++i)
        if (std::find(asked.begin(), asked.end(), i) == asked.end()) plan.update.rate[static_cast<size_t>(i)].reset();
    std::erase_if(plan.update.notHeld,
                  [&](int i) { return std::find(asked.begin(), asked.end(), i) == asked.end(); });
}

// Asked slots that have no currency code at all (a currency the user named,
// a commodity): nothing can update them.
std::vector<int> UnpricedSlots(const ReferencePlan& plan, const std::vector<int>& asked) {
    std::vector<int> unpriced;
    for (int i : asked)
        if (!plan.update.rate[static_cast<size_t>(i)] &&
            std::find(plan.update.notHeld.begin(), plan.update.notHeld.end(), i) == plan.update.notHeld.end())
            unpriced.push_back(i);
    return unpriced;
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
    StartUp();
    auto address =
        ReadSourceLocation(options.source == "ecb" ? ReferenceRatesUrl(IniFile) : options.source);
    if (auto* wrong = std::get_if<std::string>(&address)) {
        Error(*wrong + " No rate was changed.");
        return kFailed;
    }
    const SourceLocation& where = std::get<SourceLocation>(address);
    const std::string& source = where.location;
    std::string error;
    std::optional<std::string> text = FetchSource(where, options.timeoutSeconds, error);
    if (!text) {
        Error(error + "; no rate was changed");
        return kFailed;
    }
    auto planned = PlanReferenceUpdate(*text);
    if (auto* refused = std::get_if<std::string>(&planned)) {
        Error(*refused + " No rate was changed.");
        return kFailed;
    }
    ReferencePlan plan = std::get<ReferencePlan>(planned);
    std::vector<int> unpriced;
    if (options.asked) {
        KeepAskedSlots(plan, *options.asked);
        unpriced = UnpricedSlots(plan, *options.asked);
    }
    if (OlderThanStoredRates(plan, IniFile) && !options.force) {
        Error("the rates file is of " + DateText(plan.date) +
              ", older than the stored rates; no rate was changed (--force takes it anyway)");
        return kFailed;
    }
    ApplyReferencePlan(plan);
    const std::string suspects = CheckMisreported();
    if (!suspects.empty()) Error("implausible rates kept at their stored values:\n" + suspects);
    const std::string changes = BuildChangeList();
    std::fputs(changes.empty() ? "No rate changes made.  All rates are current.\n" : changes.c_str(), stdout);
    std::fflush(stdout);
    if (!options.dryRun && !changes.empty()) {
        SaveUpdatedRates(IniFile);
        SaveUpdateDate(IniFile, plan.date, source);
    }
    bool complete = suspects.empty();
    for (int i : plan.update.notHeld) {
        Error(Currencies[i].Name + " not updated: the rates file has no rate for it");
        complete = false;
    }
    for (int i : unpriced) {
        Error(Currencies[i].Name + " not updated: it has no currency code to look up");
        complete = false;
    }
    SetMessageService({});
    return complete ? kDone : kFailed;
}

}  // namespace moneta
