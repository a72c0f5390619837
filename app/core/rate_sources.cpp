// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/rate_sources.h"

#include "app/core/ecb_source.h"
#include "app/core/nbp_source.h"
#include "app/core/settings_file.h"

namespace moneta {

namespace {

std::vector<RateSource>& Table() {
    // Built on the first call, so the table is filled even for a caller that runs during static
    // initialisation. The order counts: the first row is the default source.
    static std::vector<RateSource> table = {EcbSource(), NbpSource()};
    return table;
}

}  // namespace

const std::vector<RateSource>& RateSources() {
    return Table();
}

void AddRateSource(RateSource source) {
    // Growing the vector may move its rows, which invalidates pointers and references obtained
    // from FindRateSource, DefaultRateSource or SourceOfAddress. Add sources before keeping any of
    // these.
    Table().push_back(std::move(source));
}

const RateSource* FindRateSource(std::string_view keyword) {
    for (const RateSource& source : Table())
        if (source.keyword == keyword) return &source;
    return nullptr;
}

const RateSource& DefaultRateSource() {
    // The table starts with two rows and nothing here removes one, so front() always has a row.
    return Table().front();
}

std::string SourceAddress(const RateSource& source, const std::string& file) {
    std::string address = GetSetting(file, source.addressSection, source.addressKey);
    return address.empty() ? source.defaultAddress : address;
}

std::vector<std::string> SourceAddresses(const RateSource& source, const std::string& file) {
    // The order is fixed, first address and then moreAddresses, because tablesParser receives the
    // texts by position.
    std::vector<std::string> addresses = {SourceAddress(source, file)};
    for (const MoreAddress& more : source.moreAddresses) {
        const std::string address = GetSetting(file, more.section, more.key);
        addresses.push_back(address.empty() ? more.defaultAddress : address);
    }
    return addresses;
}

const RateSource* SourceOfAddress(std::string_view address, const std::string& file) {
    for (const RateSource& source : Table()) {
        // Rows are tried one after another, so an address configured for an earlier row wins over
        // the same address as a later row's default.
        if (address == source.defaultAddress) return &source;
        for (const MoreAddress& more : source.moreAddresses)
            if (address == more.defaultAddress) return &source;
        // Without a settings file only the default addresses can match.
        if (file.empty()) continue;
        for (const std::string& configured : SourceAddresses(source, file))
            if (address == configured) return &source;
    }
    return nullptr;
}

std::string SourceKeywords() {
    std::string words;
    for (const RateSource& source : Table()) words += (words.empty() ? "" : "|") + source.keyword;
    return words;
}

std::string UsedSourcesKeyword(const std::vector<bool>& used) {
    std::string source;
    // used is matched to the table by position; the double bound allows it to be shorter or
    // longer, and rows beyond its end count as unused.
    for (size_t i = 0; i < used.size() && i < Table().size(); ++i)
        if (used[i]) source += (source.empty() ? "" : "+") + Table()[i].keyword;
    return source;
}

}  // namespace moneta
