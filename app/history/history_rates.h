// SPDX-License-Identifier: GPL-3.0-or-later
// Rates on a past day from the history: each currency's latest observation on
// or before the day, turned into a rate against another currency.
//
// Observations are quoted against different currencies (the bank's against
// the euro, Moneta's own saves against the relative currency of the day), so
// the rate of A in B is found along a chain of observations that links them:
// A per euro and B per euro, or A per US Dollar saved by hand. Of all the
// chains the one whose oldest observation is the newest wins: observations are
// taken newest first and joined until A and B are linked, and the day of the
// one that linked them is the day the rate is of (observations of one day are
// taken by source and currency, so the same rate always names the same
// source). The currencies the euro
// replaced are linked to it by their fixed rates from the day they were fixed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "app/history/history_store.h"

namespace moneta {

/// The source named for a rate that rests on the euro's fixed conversion rates alone.
inline constexpr const char* kFixedRateSource = "fixed";

/// A rate found in the history.
struct HistoricRate {
    double value = 0;    ///< units of the currency per one unit of the other
    std::string day;     ///< "YYYY-MM-DD": the day of the observation the rate rests on
    std::string source;  ///< that observation's source
};

/// The rates of currencies against one currency (the anchor) on one day.
/// Feed it observations newest first, then read the answers.
class RateLinker {
  public:
    /// day: the day asked for ("YYYY-MM-DD"); anchor: the currency of the
    /// answers; wanted: the currencies asked for. Links the euro's legacy
    /// currencies from the day they were fixed.
    RateLinker(std::string day, std::string anchor, const std::vector<std::string>& wanted);

    /// Takes one observation (none may be newer than one taken before it).
    void Take(const Observation& observation);
    /// True when every wanted currency has its rate.
    bool Complete() const { return unresolved_ == 0; }
    /// The rate of code against the anchor, std::nullopt when no chain links them.
    std::optional<HistoricRate> RateOf(const std::string& code);

    /// Starts over on another day with the same anchor and wanted currencies,
    /// keeping the names it knows (for many days, cheaper than a new linker).
    void StartDay(std::string day);
    /// The number a name has in this linker (given when new), for TakeNodes and RateOfNode.
    int Node(std::string_view name);
    /// Take, with names already numbered by Node.
    void TakeNodes(int code, int quote, double value, std::string_view day,
                   std::string_view source);
    /// RateOf, with the name already numbered by Node.
    std::optional<HistoricRate> RateOfNode(int node);

  private:
    int Find(int node, double& unitsPerRoot);
    void Wait(int node);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>()(name);
        }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids_;
    std::vector<int> parent_;
    std::vector<double> unitsPerParent_;     // units of a node per one unit of its parent
    std::vector<std::vector<int>> waiting_;  // per root: wanted nodes not yet linked to the anchor
    std::vector<char> linked_;               // per node: has its rate
    std::vector<HistoricRate>
        rates_;  // per node: its day and source once linked (value read at the end)
    std::vector<int> wanted_;
    std::vector<std::pair<int, double>>
        legacy_;  // fixed on the day asked for: node, units per euro
    int euro_ = 0;
    int anchor_ = 0;
    int unresolved_ = 0;
    std::string day_;
};

/// Reads the rates of wanted against anchor on day from store; a message when
/// the store cannot be read.
std::variant<std::map<std::string, HistoricRate>, std::string> RatesOnDay(
    HistoryStore& store, const std::string& day, const std::string& anchor,
    const std::vector<std::string>& wanted);

/// One point of a currency's history: the rate on a day it was observed.
struct HistoryPoint {
    std::string day;
    double value = 0;
    std::string source;
};

/// The history of each of codes against anchor from first to last ("" for no
/// bound), oldest first: one point for every day on which the rate rests on an
/// observation of that day. Returns the points per code, or a message when the
/// store cannot be read.
std::variant<std::map<std::string, std::vector<HistoryPoint>>, std::string> RateHistory(
    HistoryStore& store, const std::vector<std::string>& codes, const std::string& anchor,
    const std::string& first, const std::string& last);

}  // namespace moneta
