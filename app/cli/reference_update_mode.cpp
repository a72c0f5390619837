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
#include "app/core/nbp_update.h"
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

// What a source named on the command line gives: its plan, or the sentence
// why there is none (a download or a file that failed, or a text refused).
struct SourcePlan {
    std::optional<ReferencePlan> plan;
    std::string error;
    bool fetchFailed = false;  ///< the error is the download's or the file's
    std::string source;        ///< what is remembered as the rates' source
};

SourcePlan Refused(std::variant<ReferencePlan, std::string> planned, std::string source) {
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

// The text of one address or file named by the user or the settings.
std::optional<std::string> FetchNamed(const std::string& named, int timeoutSeconds,
                                      std::string& location, std::string& error) {
    auto address = ReadSourceLocation(named);
    if (auto* wrong = std::get_if<std::string>(&address)) {
        error = *wrong;
        return std::nullopt;
    }
    const SourceLocation& where = std::get<SourceLocation>(address);
    location = where.location;
    return FetchSource(where, timeoutSeconds, error);
}

SourcePlan PlanEcb(const std::string& named, int timeoutSeconds) {
    std::string location, error;
    const std::optional<std::string> text = FetchNamed(named, timeoutSeconds, location, error);
    if (!text) return FetchFailed(error);
    return Refused(PlanReferenceUpdate(*text), location);
}

// Both tables of the bank, each from its own address.
SourcePlan PlanNbp(int timeoutSeconds) {
    std::vector<std::string> texts;
    std::string first;
    for (const std::string& url : NbpTableUrls(IniFile)) {
        std::string location, error;
        std::optional<std::string> text = FetchNamed(url, timeoutSeconds, location, error);
        if (!text) return FetchFailed(error);
        if (first.empty()) first = location;
        texts.push_back(std::move(*text));
    }
    return Refused(PlanNbpUpdate(texts), first);
}

// A file or an address of either source, told apart by what it holds.
SourcePlan PlanNamed(const std::string& named, int timeoutSeconds) {
    std::string location, error;
    const std::optional<std::string> text = FetchNamed(named, timeoutSeconds, location, error);
    if (!text) return FetchFailed(error);
    return Refused(PlanAnyFileUpdate(*text), location);
}

// Every source, the ECB first: each slot from the first that has it. A source
// that fails is named and passed over; the remembered source names the ones
// that gave a rate.
SourcePlan PlanEverySource(int timeoutSeconds) {
    const SourcePlan each[] = {PlanEcb(ReferenceRatesUrl(IniFile), timeoutSeconds),
                               PlanNbp(timeoutSeconds)};
    const char* const keywords[] = {"ecb", "nbp"};
    const char* const names[] = {kEcbSourceName, kNbpSourceName};
    std::vector<std::variant<ReferencePlan, std::string>> plans;
    for (size_t i = 0; i < std::size(each); ++i) {
        if (each[i].plan) {
            plans.emplace_back(*each[i].plan);
            continue;
        }
        plans.emplace_back(each[i].error);
        Error(std::string(names[i]) + " passed over: " + each[i].error);
    }
    std::vector<bool> used;
    auto combined = CombinePlans(plans, used);
    std::string source;
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i]) source += (source.empty() ? "" : "+") + std::string(keywords[i]);
    return Refused(std::move(combined), source);
}

SourcePlan PlanFromOptions(const ReferenceUpdateOptions& options) {
    if (options.source == "ecb") return PlanEcb(ReferenceRatesUrl(IniFile), options.timeoutSeconds);
    if (options.source == "nbp") return PlanNbp(options.timeoutSeconds);
    if (options.source == "auto") return PlanEverySource(options.timeoutSeconds);
    return PlanNamed(options.source, options.timeoutSeconds);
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
    SourcePlan planned = PlanFromOptions(options);
    if (!planned.plan) {
        Error(planned.error + (planned.fetchFailed ? "; no rate was changed" : " No rate was changed."));
        return kFailed;
    }
    ReferencePlan plan = std::move(*planned.plan);
    const std::string& source = planned.source;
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
