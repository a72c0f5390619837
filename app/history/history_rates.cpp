#include "app/history/history_rates.h"

#include <chrono>
#include <cstdio>
#include <list>
#include <utility>

#include "app/core/reference_rates.h"

namespace moneta {

namespace {

std::string IsoDay(const std::chrono::year_month_day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

}  // namespace

RateLinker::RateLinker(std::string day, std::string anchor, const std::vector<std::string>& wanted)
    : day_(std::move(day)) {
    anchor_ = Node(anchor);
    for (const std::string& code : wanted) {
        const int node = Node(code);
        if (node == anchor_) {
            linked_.emplace(node, HistoricRate{1, day_, {}});
            continue;
        }
        if (linked_.count(node) || !waiting_[static_cast<size_t>(node)].empty()) continue;  // asked twice
        waiting_[static_cast<size_t>(node)].push_back(node);
        ++unresolved_;
    }
    for (const LegacyEuroRate& legacy : LegacyEuroRates())
        if (IsoDay(legacy.since) <= day_) Link(legacy.iso, "EUR", legacy.unitsPerEuro, day_, kFixedRateSource);
}

int RateLinker::Node(std::string_view name) {
    auto found = ids_.find(name);
    if (found != ids_.end()) return found->second;
    const int node = static_cast<int>(parent_.size());
    ids_.emplace(std::string(name), node);
    parent_.push_back(node);
    unitsPerParent_.push_back(1);
    waiting_.emplace_back();
    return node;
}

int RateLinker::Find(int node, double& unitsPerRoot) {
    const auto n = static_cast<size_t>(node);
    if (parent_[n] == node) {
        unitsPerRoot = 1;
        return node;
    }
    double parentPerRoot = 1;
    const int root = Find(parent_[n], parentPerRoot);
    unitsPerParent_[n] *= parentPerRoot;
    parent_[n] = root;
    unitsPerRoot = unitsPerParent_[n];
    return root;
}

void RateLinker::Link(std::string_view code, std::string_view quote, double value, std::string_view day,
                      std::string_view source) {
    const int a = Node(code);
    const int b = Node(quote);
    double aPerRootA = 1;
    double bPerRootB = 1;
    const int rootA = Find(a, aPerRootA);
    const int rootB = Find(b, bPerRootB);
    if (rootA == rootB) return;  // already linked by newer observations
    double ignored = 1;
    const int anchorRoot = Find(anchor_, ignored);
    // value units of code per quote: one unit of rootA is value * bPerRootB / aPerRootA units of rootB.
    parent_[static_cast<size_t>(rootA)] = rootB;
    unitsPerParent_[static_cast<size_t>(rootA)] = value * bPerRootB / aPerRootA;
    std::vector<int>& intoB = waiting_[static_cast<size_t>(rootB)];
    std::vector<int>& fromA = waiting_[static_cast<size_t>(rootA)];
    // Nothing waits in the anchor's part: its currencies have their rates.
    if (anchorRoot == rootA || anchorRoot == rootB) {
        for (std::vector<int>* nowLinked : {&intoB, &fromA}) {
            for (int node : *nowLinked) {
                linked_.emplace(node, HistoricRate{0, std::string(day), std::string(source)});
                --unresolved_;
            }
            nowLinked->clear();
        }
        return;
    }
    intoB.insert(intoB.end(), fromA.begin(), fromA.end());
    fromA.clear();
}

void RateLinker::Take(const Observation& observation) {
    Link(observation.code, observation.quote, observation.value, observation.day, observation.source);
}

std::optional<HistoricRate> RateLinker::RateOf(const std::string& code) {
    auto id = ids_.find(code);
    if (id == ids_.end()) return std::nullopt;
    auto found = linked_.find(id->second);
    if (found == linked_.end()) return std::nullopt;
    double codePerRoot = 1;
    double anchorPerRoot = 1;
    Find(id->second, codePerRoot);
    Find(anchor_, anchorPerRoot);
    HistoricRate rate = found->second;
    rate.value = codePerRoot / anchorPerRoot;
    return rate;
}

std::variant<std::map<std::string, HistoricRate>, std::string> RatesOnDay(HistoryStore& store, const std::string& day,
                                                                          const std::string& anchor,
                                                                          const std::vector<std::string>& wanted) {
    RateLinker linker(day, anchor, wanted);
    std::string error;
    if (!linker.Complete()) {
        error = store.VisitBackward(day, [&](const Observation& observation) {
            linker.Take(observation);
            return !linker.Complete();
        });
    }
    if (!error.empty()) return error;
    std::map<std::string, HistoricRate> rates;
    for (const std::string& code : wanted)
        if (auto rate = linker.RateOf(code)) rates.emplace(code, *rate);
    return rates;
}

namespace {

// The latest observation of each code against each currency, newest first.
class LatestObservations {
  public:
    void Take(const Observation& o) {
        Key key{std::string(o.code), std::string(o.quote)};
        auto found = index_.find(key);
        if (found != index_.end()) order_.erase(found->second);
        order_.push_front(Stored{key.first, key.second, o.value, std::string(o.day), std::string(o.source)});
        index_[key] = order_.begin();
    }
    // Feeds them to linker, newest first, until it has every rate.
    void FeedTo(RateLinker& linker) const {
        for (const Stored& s : order_) {
            if (linker.Complete()) return;
            linker.Take(Observation{s.day, s.source, s.quote, s.code, s.value});
        }
    }

  private:
    using Key = std::pair<std::string, std::string>;
    struct Stored {
        std::string code, quote;
        double value;
        std::string day, source;
    };
    std::list<Stored> order_;
    std::map<Key, std::list<Stored>::iterator> index_;
};

}  // namespace

std::variant<std::map<std::string, std::vector<HistoryPoint>>, std::string> RateHistory(
    HistoryStore& store, const std::vector<std::string>& codes, const std::string& anchor, const std::string& first,
    const std::string& last) {
    std::map<std::string, std::vector<HistoryPoint>> points;
    for (const std::string& code : codes) points[code];
    LatestObservations latest;
    auto pointsOfDay = [&](const std::string& day) {
        if (day.empty() || (!first.empty() && day < first)) return;
        RateLinker linker(day, anchor, codes);
        latest.FeedTo(linker);
        for (const std::string& code : codes) {
            std::optional<HistoricRate> rate = linker.RateOf(code);
            if (rate && rate->day == day) points[code].push_back(HistoryPoint{day, rate->value, rate->source});
        }
    };
    // Observations before the first day still count: they are the latest on it.
    std::string day;
    std::string error = store.VisitForward("", last, [&](const Observation& observation) {
        if (observation.day != day) {
            pointsOfDay(day);
            day = std::string(observation.day);
        }
        latest.Take(observation);
        return true;
    });
    if (!error.empty()) return error;
    pointsOfDay(day);
    return points;
}

}  // namespace moneta
