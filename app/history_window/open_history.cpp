// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history_window/open_history.h"

#include <QDir>

#include "app/chart_entry.h"
#include "app/core/currency_book.h"
#include "app/history/history_book.h"
#include "app/program_library.h"
#include "app/services/file_dialog.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

// Reads the stored rates of the currency slots and hands them to the chart window, which lives in
// a library loaded on demand. HistoryChartFromStore turns store and book into plain chart data or
// a message; OpenHistoryWindow opens the store, calls it, closes the store and only then loads the
// library. A failure on the way ends in Tell's message box, and no chart is shown.
constexpr const char* kHistoryTitle = "Rate History";

void Tell(const std::string& text) {
    MessageBox(0, text.c_str(), kHistoryTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::variant<HistoryChartData, std::string> HistoryChartFromStore(HistoryStore& store,
                                                                  const CurrencyBook& book) {
    std::vector<std::string> codes;
    for (int i = 0; i < kCurrencyCount; ++i) codes.push_back(SlotHistoryCode(book, i));
    auto history = RateHistory(store, codes, SlotHistoryCode(book, book.relative), "", "");
    if (auto* error = std::get_if<std::string>(&history)) return *error;
    auto& points = std::get<std::map<std::string, std::vector<HistoryPoint>>>(history);
    HistoryChartData data;
    data.relativeName = book.RelativeName();
    // One entry is added for each slot, even one without points, so that an index into currencies
    // is also the slot number that chosen holds.
    for (int i = 0; i < kCurrencyCount; ++i)
        data.currencies.push_back(
            HistoryChartSlot{book[i].Name, points[codes[static_cast<size_t>(i)]]});
    // The relative currency is not charted against itself. If base and relative are both slot 2
    // and slot 0 has no points but slot 1 has, slot 1 is chosen. If no other slot has points,
    // chosen stays empty.
    int chosen = book.base;
    for (int i = 0; chosen == book.relative && i < kCurrencyCount; ++i)
        if (i != book.relative && !data.currencies[static_cast<size_t>(i)].points.empty())
            chosen = i;
    if (chosen != book.relative) data.chosen.push_back(chosen);
    return data;
}

void OpenHistoryWindow(const CurrencyBook& book, QWidget* parent) {
    std::string error;
    std::unique_ptr<HistoryStore> store = OpenHistory(book.file, error);
    if (!store) return Tell("The rate history cannot be read: " + error);
    auto read = HistoryChartFromStore(*store, book);
    if (auto* failed = std::get_if<std::string>(&read))
        return Tell("The rate history cannot be read: " + *failed);
    store.reset();  // the chart reads nothing more
    HistoryChartData data = std::get<HistoryChartData>(std::move(read));
    // The callback keeps the bare parent pointer, so parent must still exist when the chart asks
    // for a file name.
    data.askPictureFile = [parent] {
        return AskSaveFileName(parent, "Save picture",
                               (QDir::homePath() + "/moneta-history.png").toStdString(),
                               "PNG pictures (*.png)");
    };
    std::string why;
    // The cast is unchecked: the library's function must have exactly this type.
    auto entry = reinterpret_cast<MonetaShowHistoryChartEntry>(
        LoadProgramLibraryEntry(kMonetaChartLibrary, kMonetaShowHistoryChartEntry, why));
    if (!entry) return Tell("The chart cannot be shown: " + why);
    // data is a local, so the pointer is good only until entry returns.
    entry(parent, &data);
}

}  // namespace moneta
