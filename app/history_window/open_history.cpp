#include "app/history_window/open_history.h"

#include <QDir>

#include "app/chart_entry.h"
#include "app/core/currency_table.h"
#include "app/history/history_book.h"
#include "app/program_library.h"
#include "app/services/file_dialog.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

constexpr const char* kHistoryTitle = "Rate History";

void Tell(const std::string& text) {
    MessageBox(0, text.c_str(), kHistoryTitle, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::variant<HistoryChartData, std::string> HistoryChartFromStore(HistoryStore& store) {
    std::vector<std::string> codes;
    for (int i = 0; i < kCurrencyCount; ++i) codes.push_back(SlotHistoryCode(i));
    auto history = RateHistory(store, codes, SlotHistoryCode(RelativeCurrency), "", "");
    if (auto* error = std::get_if<std::string>(&history)) return *error;
    auto& points = std::get<std::map<std::string, std::vector<HistoryPoint>>>(history);
    HistoryChartData data;
    data.relativeName = Currencies[RelativeCurrency].Name;
    for (int i = 0; i < kCurrencyCount; ++i)
        data.currencies.push_back(
            HistoryChartSlot{Currencies[i].Name, points[codes[static_cast<size_t>(i)]]});
    int chosen = BaseCurrency;
    for (int i = 0; chosen == RelativeCurrency && i < kCurrencyCount; ++i)
        if (i != RelativeCurrency && !data.currencies[static_cast<size_t>(i)].points.empty())
            chosen = i;
    if (chosen != RelativeCurrency) data.chosen.push_back(chosen);
    return data;
}

void OpenHistoryWindow(QWidget* parent) {
    std::string error;
    std::unique_ptr<HistoryStore> store = OpenHistory(IniFile, error);
    if (!store) return Tell("The rate history cannot be read: " + error);
    auto read = HistoryChartFromStore(*store);
    if (auto* failed = std::get_if<std::string>(&read))
        return Tell("The rate history cannot be read: " + *failed);
    store.reset();  // the chart reads nothing more
    HistoryChartData data = std::get<HistoryChartData>(std::move(read));
    data.askPictureFile = [parent] {
        return AskSaveFileName(parent, "Save picture",
                               (QDir::homePath() + "/moneta-history.png").toStdString(),
                               "PNG pictures (*.png)");
    };
    std::string why;
    auto entry = reinterpret_cast<MonetaShowHistoryChartEntry>(
        LoadProgramLibraryEntry(kMonetaChartLibrary, kMonetaShowHistoryChartEntry, why));
    if (!entry) return Tell("The chart cannot be shown: " + why);
    entry(parent, &data);
}

}  // namespace moneta
