// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history/history_rates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <utility>

#include "app/core/reference_rates.h"

namespace moneta {

namespace {

// Turns stored observations into rates against one anchor currency. Currencies are nodes of a
// union-find forest whose links carry conversion factors, and a wanted currency gets its day and
// source when its tree joins the anchor's. Order therefore matters: observations must arrive
// newest first, and one whose two ends are already joined is ignored. For a single day the store's
// latest observations are sorted and fed once. For a history the store is walked forward, a list
// of the latest observation per currency pair is kept newest first, and that list is replayed into
// the same linker for the days in range.
std::string IsoDay(const std::chrono::year_month_day& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

}  // namespace

RateLinker::RateLinker(std::string day, std::string anchor,
                       const std::vector<std::string>& wanted) {
    // These numbers must exist before StartDay runs, which compares wanted nodes with anchor_ and
    // joins the fixed rates to euro_. With the euro as anchor both are the same number.
    euro_ = Node("EUR");
    anchor_ = Node(anchor);
    for (const std::string& code : wanted) wanted_.push_back(Node(code));
    StartDay(std::move(day));
}

// A new name starts as a tree of its own, with factor 1 and nothing waiting. The vectors indexed
// by node number must grow together here.
int RateLinker::Node(std::string_view name) {
    auto found = ids_.find(name);
    if (found != ids_.end()) return found->second;
    const int node = static_cast<int>(parent_.size());
    ids_.emplace(std::string(name), node);
    parent_.push_back(node);
    unitsPerParent_.push_back(1);
    waiting_.emplace_back();
    linked_.push_back(0);
    rates_.emplace_back();
    return node;
}

void RateLinker::StartDay(std::string day) {
    day_ = std::move(day);
    // Only the joins are undone; the numbers in ids_ stay valid from day to day. Old entries in
    // rates_ may remain, since they are read only where linked_ is set.
    for (size_t n = 0; n < parent_.size(); ++n) {
        parent_[n] = static_cast<int>(n);
        unitsPerParent_[n] = 1;
        waiting_[n].clear();
        linked_[n] = 0;
    }
    unresolved_ = 0;
    for (int node : wanted_) {
        // The anchor against itself is 1 on the day asked for, with no source, and needs no
        // observation.
        if (node == anchor_) {
            linked_[static_cast<size_t>(node)] = 1;
            rates_[static_cast<size_t>(node)] = HistoricRate{1, day_, {}};
        } else {
            Wait(node);
        }
    }
    // Filled once, in the order of LegacyEuroRates(), so that the index i below pairs each number
    // with its rate.
    if (legacy_.empty()) {
        for (const LegacyEuroRate& legacy : LegacyEuroRates())
            legacy_.emplace_back(Node(legacy.iso), 0);
    }
    size_t i = 0;
    for (const LegacyEuroRate& legacy : LegacyEuroRates()) {
        // Zero-padded ISO dates compare as text in date order, and an empty day sorts before them
        // all. These joins come before any observation, so a fixed rate wins over an observed one
        // for the same pair.
        if (IsoDay(legacy.since) <= day_)
            TakeNodes(legacy_[i].first, euro_, legacy.unitsPerEuro, day_, kFixedRateSource);
        ++i;
    }
}

void RateLinker::Wait(int node) {
    const auto n = static_cast<size_t>(node);
    if (linked_[n] || !waiting_[n].empty()) return;  // asked twice
    waiting_[n].push_back(node);
    ++unresolved_;
}

// Returns the root of node's tree and sets unitsPerRoot to the units of node per one unit of that
// root. On the way back each node is hung directly under the root, which keeps later searches
// short.
int RateLinker::Find(int node, double& unitsPerRoot) {
    const auto n = static_cast<size_t>(node);
    if (parent_[n] == node) {
        unitsPerRoot = 1;
        return node;
    }
    double parentPerRoot = 1;
    const int root = Find(parent_[n], parentPerRoot);
    // Units per parent times the parent's units per root gives units per root; parent_ must change
    // along with it, or the factor would refer to the wrong node.
    unitsPerParent_[n] *= parentPerRoot;
    parent_[n] = root;
    unitsPerRoot = unitsPerParent_[n];
    return root;
}

void RateLinker::TakeNodes(int a, int b, double value, std::string_view day,
                           std::string_view source) {
    double aPerRootA = 1;
    double bPerRootB = 1;
    const int rootA = Find(a, aPerRootA);
    const int rootB = Find(b, bPerRootB);
    if (rootA == rootB) return;  // already linked by newer observations
    double ignored = 1;
    const int anchorRoot = Find(anchor_, ignored);
    // value units of a per b: one unit of rootA is value * bPerRootB / aPerRootA units of rootB.
    parent_[static_cast<size_t>(rootA)] = rootB;
    // The factor counts units of rootA per one unit of rootB. With USD at 1.25 under the root EUR,
    // an observation of 100 JPY per USD gives 100 * 1.25 / 1 = 125 JPY per EUR.
    unitsPerParent_[static_cast<size_t>(rootA)] = value * bPerRootB / aPerRootA;
    std::vector<int>& intoB = waiting_[static_cast<size_t>(rootB)];
    std::vector<int>& fromA = waiting_[static_cast<size_t>(rootA)];
    // Nothing waits in the anchor's part: its currencies have their rates.
    if (anchorRoot == rootA || anchorRoot == rootB) {
        // This observation closed the chain, and being the oldest taken so far it gives the day
        // and source of every currency that was waiting. The value is left at 0 and worked out in
        // RateOfNode.
        for (std::vector<int>* nowLinked : {&intoB, &fromA}) {
            for (int node : *nowLinked) {
                linked_[static_cast<size_t>(node)] = 1;
                rates_[static_cast<size_t>(node)] =
                    HistoricRate{0, std::string(day), std::string(source)};
                --unresolved_;
            }
            nowLinked->clear();
        }
        return;
    }
    // Neither tree holds the anchor yet, so the waiting nodes move to the new root, where the next
    // join will look for them.
    intoB.insert(intoB.end(), fromA.begin(), fromA.end());
    fromA.clear();
}

void RateLinker::Take(const Observation& observation) {
    TakeNodes(Node(observation.code), Node(observation.quote), observation.value, observation.day,
              observation.source);
}

std::optional<HistoricRate> RateLinker::RateOfNode(int node) {
    if (node < 0 || static_cast<size_t>(node) >= linked_.size() ||
        !linked_[static_cast<size_t>(node)])
        return std::nullopt;
    double codePerRoot = 1;
    double anchorPerRoot = 1;
    Find(node, codePerRoot);
    Find(anchor_, anchorPerRoot);
    HistoricRate rate = rates_[static_cast<size_t>(node)];
    // Both factors refer to the same root, which cancels out: 125 JPY and 1.25 USD per EUR give
    // 100 JPY per USD.
    rate.value = codePerRoot / anchorPerRoot;
    return rate;
}

std::optional<HistoricRate> RateLinker::RateOf(const std::string& code) {
    auto id = ids_.find(code);
    if (id == ids_.end()) return std::nullopt;
    return RateOfNode(id->second);
}

namespace {

// An observation kept beyond the row it was read from.
struct StoredObservation {
    std::string day, source, quote, code;
    double value;
    Observation View() const { return Observation{day, source, quote, code, value}; }
};

}  // namespace

std::variant<std::map<std::string, HistoricRate>, std::string> RatesOnDay(
    HistoryStore& store, const std::string& day, const std::string& anchor,
    const std::vector<std::string>& wanted) {
    RateLinker linker(day, anchor, wanted);
    // When the wanted list is empty, holds only the anchor or is settled by fixed rates, the store
    // is not read.
    if (!linker.Complete()) {
        std::vector<StoredObservation> latest;
        std::string error = store.VisitLatest(day, [&](const Observation& o) {
            latest.push_back(StoredObservation{std::string(o.day), std::string(o.source),
                                               std::string(o.quote), std::string(o.code), o.value});
        });
        if (!error.empty()) return error;
        // Newest first; within a day by source and currency, as the history's own scan.
        std::sort(latest.begin(), latest.end(),
                  [](const StoredObservation& a, const StoredObservation& b) {
                      if (a.day != b.day) return a.day > b.day;
                      return std::tie(a.source, a.quote) < std::tie(b.source, b.quote);
                  });
        for (const StoredObservation& observation : latest) {
            if (linker.Complete()) break;
            linker.Take(observation.View());
        }
    }
    std::map<std::string, HistoricRate> rates;
    // A currency that no chain links to the anchor is simply absent from the answer.
    for (const std::string& code : wanted)
        if (auto rate = linker.RateOf(code)) rates.emplace(code, *rate);
    return rates;
}

namespace {

// The latest observation of each code against each currency, newest day
// first, within a day in the order they were taken (as RatesOnDay takes
// them); names numbered by the linker they are fed to.
class LatestObservations {
  public:
    explicit LatestObservations(RateLinker& linker) : linker_(linker) {}

    // Expects days in ascending order. If USD and JPY come on day one and JPY again on day two,
    // the list turns from USD, JPY into JPY, USD.
    void Take(const Observation& o) {
        if (days_.empty() || o.day != days_.back()) {
            days_.emplace_back(o.day);
            // With a new day the whole list so far becomes older; the day's edges are then
            // inserted before this mark, which keeps them in the order taken.
            olderDays_ = head_;
        }
        // A row's observations share their currency: numbered once a row.
        if (o.quote != quoteName_) {
            quoteName_ = std::string(o.quote);
            quote_ = linker_.Node(o.quote);
        }
        const std::pair<int, int> key{linker_.Node(o.code), quote_};
        auto [found, added] = index_.emplace(key, static_cast<int>(edges_.size()));
        const int id = found->second;
        if (added) {
            edges_.push_back(Edge{key.first, key.second, 0, 0, 0});
            prev_.push_back(-1);
            next_.push_back(-1);
        } else {
            // The mark must step on before Unlink clears the edge's links, or it would point at an
            // edge that moves into the newest day.
            if (id == olderDays_) olderDays_ = next_[static_cast<size_t>(id)];
            Unlink(id);
        }
        Edge& edge = edges_[static_cast<size_t>(id)];
        edge.value = o.value;
        edge.day = static_cast<int>(days_.size() - 1);
        edge.source = SourceNumber(o.source);
        InsertBefore(id, olderDays_);
    }
    // Feeds them to the linker, newest first, until it has every rate.
    void FeedTo(RateLinker& linker) const {
        for (int id = head_; id >= 0 && !linker.Complete(); id = next_[static_cast<size_t>(id)]) {
            const Edge& e = edges_[static_cast<size_t>(id)];
            linker.TakeNodes(e.code, e.quote, e.value, days_[static_cast<size_t>(e.day)],
                             sources_[static_cast<size_t>(e.source)]);
        }
    }

  private:
    // The numbers come from the linker given to the constructor, so FeedTo must get that same
    // linker.
    struct Edge {
        int code, quote;
        double value;
        int day, source;
    };
    int SourceNumber(std::string_view source) {
        for (size_t i = 0; i < sources_.size(); ++i)
            if (sources_[i] == source) return static_cast<int>(i);
        sources_.emplace_back(source);
        return static_cast<int>(sources_.size() - 1);
    }
    void Unlink(int id) {
        const auto i = static_cast<size_t>(id);
        if (prev_[i] >= 0)
            next_[static_cast<size_t>(prev_[i])] = next_[i];
        else
            head_ = next_[i];
        if (next_[i] >= 0) prev_[static_cast<size_t>(next_[i])] = prev_[i];
        prev_[i] = next_[i] = -1;
    }
    // Inserts id before `before` (-1: at the end).
    void InsertBefore(int id, int before) {
        const auto i = static_cast<size_t>(id);
        if (before < 0) {
            // There is no tail pointer; the walk is needed only while no older day's edge remains
            // in the list.
            int last = head_;
            while (last >= 0 && next_[static_cast<size_t>(last)] >= 0)
                last = next_[static_cast<size_t>(last)];
            prev_[i] = last;
            if (last >= 0)
                next_[static_cast<size_t>(last)] = id;
            else
                head_ = id;
            return;
        }
        const auto b = static_cast<size_t>(before);
        prev_[i] = prev_[b];
        next_[i] = before;
        if (prev_[b] >= 0)
            next_[static_cast<size_t>(prev_[b])] = id;
        else
            head_ = id;
        prev_[b] = id;
    }

    RateLinker& linker_;
    std::string quoteName_;
    int quote_ = -1;
    std::vector<Edge> edges_;
    std::map<std::pair<int, int>, int> index_;
    std::vector<int> prev_, next_;
    int head_ = -1;
    int olderDays_ = -1;  // the first edge of the days before the newest
    std::vector<std::string> days_;
    std::vector<std::string> sources_;
};

}  // namespace

std::variant<std::map<std::string, std::vector<HistoryPoint>>, std::string> RateHistory(
    HistoryStore& store, const std::vector<std::string>& codes, const std::string& anchor,
    const std::string& first, const std::string& last) {
    std::map<std::string, std::vector<HistoryPoint>> points;
    // The empty day joins no fixed rates; StartDay sets the real day before any rate is read.
    RateLinker linker("", anchor, codes);
    std::vector<std::pair<int, std::vector<HistoryPoint>*>> wanted;
    // The pointers stay valid because a std::map does not move its values when others are
    // inserted.
    for (const std::string& code : codes) wanted.emplace_back(linker.Node(code), &points[code]);
    LatestObservations latest(linker);
    auto pointsOfDay = [&](const std::string& day) {
        if (day.empty() || (!first.empty() && day < first)) return;
        linker.StartDay(day);
        latest.FeedTo(linker);
        for (auto& [node, list] : wanted) {
            std::optional<HistoricRate> rate = linker.RateOfNode(node);
            // A rate resting on an older observation gives no point. With USD per EUR seen on
            // Monday and JPY per EUR on Tuesday, JPY against USD on Tuesday rests on Monday's
            // link, so Tuesday is skipped.
            if (rate && rate->day == day)
                list->push_back(HistoryPoint{day, rate->value, rate->source});
        }
    };
    // Observations before the first day still count: they are the latest on it.
    std::string day;
    std::string error = store.VisitForward("", last, [&](const Observation& observation) {
        // A change of day means the previous day is complete, and its points are taken before the
        // new observation alters the list. The first time day is still empty and nothing is added.
        if (observation.day != day) {
            pointsOfDay(day);
            day = std::string(observation.day);
        }
        latest.Take(observation);
        return true;
    });
    if (!error.empty()) return error;
    // No later observation closes the last day, so it is done here.
    pointsOfDay(day);
    return points;
}

}  // namespace moneta
