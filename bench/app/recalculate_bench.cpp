// SPDX-License-Identifier: GPL-3.0-or-later
// Recalculate for the fourteen rows of the default table, as the main window
// runs it on every keystroke in the amount box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/recalculate.h"

namespace {

// A private Windows directory with a freshly created settings file.
class DefaultTable {
  public:
    DefaultTable() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/moneta-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        setenv("TAZU_WINDIR", dir_.c_str(), 1);
        moneta::StartUp(book);
    }
    ~DefaultTable() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    moneta::CurrencyBook book;

  private:
    std::string dir_;
};

void BM_Recalculate(benchmark::State& state, const char* amount, const char* format) {
    static DefaultTable table;
    const moneta::NumberSeparators seps{'.', ','};
    moneta::OutputCaptions captions;
    for (auto _ : state) {
        moneta::RecalcResult result =
            moneta::Recalculate(table.book, amount, moneta::kUsDollarSlot, format, seps, captions);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(captions.data());
    }
}

// With the user's separators read from win.ini on every run, as a window that
// does not keep them would.
void BM_RecalculateReadingSeparators(benchmark::State& state) {
    static DefaultTable table;
    moneta::OutputCaptions captions;
    for (auto _ : state) {
        moneta::RecalcResult result =
            moneta::Recalculate(table.book, "100", moneta::kUsDollarSlot,
                                moneta::kDefaultDisplayFormat, moneta::UserSeparators(), captions);
        benchmark::DoNotOptimize(result);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Recalculate, amount_100, "100", moneta::kDefaultDisplayFormat)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Recalculate, amount_1234567_89, "1234567.89", moneta::kDefaultDisplayFormat)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Recalculate, trailing_zeros, "0.45", "#,###,###,##0.0000")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalculateReadingSeparators)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
