// SPDX-License-Identifier: GPL-3.0-or-later
// frmHistory: the rate history as a chart. The chosen slots' rates against
// the relative currency over time, over the last month, three months, year,
// five years or all of it; each stretch drawn in its source's line style; the
// day and the values under the pointer; "Save picture" writes what is shown
// as a PNG file.
#pragma once

#include <QDialog>
#include <array>

#include "app/history_chart/history_chart_data.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QLogValueAxis;
class QValueAxis;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace moneta {

class frmHistory : public QDialog {
    Q_OBJECT

  public:
    /// The ranges of the chart, shortest first.
    enum class Range { kMonth, kThreeMonths, kYear, kFiveYears, kAll };

    explicit frmHistory(HistoryChartData data, QWidget* parent = nullptr);

    /// Shows range (as its button does).
    void ShowRange(Range range);
    /// Shows or hides slot i (as its check box in the list does).
    void ShowSlot(int i, bool shown);
    /// The text under the chart for the day at x pixels into the chart view.
    void PointAt(double x);
    /// Saves the chart as a PNG file at path; false when it cannot be written.
    bool SavePicture(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void Redraw();
    void OnSavePicture();

    HistoryChartData data_;
    std::vector<bool> shown_;
    Range range_ = Range::kAll;
    QChart* chart_ = nullptr;
    QChartView* chartView_ = nullptr;
    QDateTimeAxis* days_ = nullptr;
    QValueAxis* linearValues_ = nullptr;
    QLogValueAxis* logValues_ = nullptr;
    QListWidget* lstCurrencies_ = nullptr;
    std::array<QRadioButton*, 5> optRange_{};
    QLabel* lblPointer_ = nullptr;
    QLabel* lblSources_ = nullptr;
    QPushButton* cmdSavePicture_ = nullptr;
};

}  // namespace moneta
