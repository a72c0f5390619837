// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window of the rate history, drawn offscreen: the chosen slots'
// lines in their sources' styles, the ranges, the value and day under the
// pointer, "Save picture".
// With MONETA_SCREENSHOT_DIR set, the chart is also saved there as a PNG to look at.
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "app/history_chart/frm_history.h"
#include "platform/messagebox.h"

namespace {

using moneta::frmHistory;
using moneta::HistoryPoint;

// Gives the day as year-month-day text, such as 2014-01-01, the form in which the points below
// carry their day.
std::string IsoDay(QDate day) {
    return day.toString(Qt::ISODate).toStdString();
}

// Working days from first to last; the yen typed by hand for a stretch in the middle.
moneta::HistoryChartData SampleData() {
    moneta::HistoryChartData data;
    data.relativeName = "US Dollars";
    moneta::HistoryChartSlot yen{"Japanese Yen", {}};
    moneta::HistoryChartSlot pound{"British Pounds", {}};
    // Counts working days, not calendar days, so both curves run on smoothly over the weekends
    // left out.
    int n = 0;
    // Both ends are working days, a Wednesday and a Friday, so the lines start and stop exactly on
    // them. The tests below expect these two dates.
    for (QDate day(2014, 1, 1); day <= QDate(2017, 3, 10); day = day.addDays(1)) {
        // Qt numbers the days from Monday as 1 to Sunday as 7, so 6 and 7 are the weekend.
        if (day.dayOfWeek() > 5) continue;
        // The end is exclusive: the first typed day is Monday 1 June 2015 and the last is Monday
        // 31 August 2015, as the sources label is expected to say.
        const bool typed = day >= QDate(2015, 6, 1) && day < QDate(2015, 9, 1);
        // The yen swings between 100 and 120, so each of its values starts with a 1. The pointer
        // test relies on that.
        yen.points.push_back(
            HistoryPoint{IsoDay(day), 110 + 10 * std::sin(n / 40.0), typed ? "hand" : "ecb"});
        // The pound stays between 0.6 and 0.8, more than a hundred times below the yen, which is
        // what calls for the logarithmic scale once both are shown.
        pound.points.push_back(HistoryPoint{IsoDay(day), 0.7 + 0.1 * std::cos(n / 60.0), "ecb"});
        ++n;
    }
    // The third currency has no points at all, for the test of an empty history.
    data.currencies = {yen, pound, {"Oil", {}}};
    // Holds positions in currencies, so 0 is the yen.
    data.chosen = {0};
    return data;
}

void SaveScreenshot(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("MONETA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    // Saving a picture does not make missing folders, so the folder is made first.
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + ".png");
}

// Pixels of the picture close to colour.
int PixelsOf(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are added up, which lets in the softened edges of a
            // line. A pixel off by 10 in each channel (30) counts, one off by 14 in each (42) does
            // not.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                40)
                ++count;
        }
    return count;
}

// Shows a real chart window on the sample data for each test. The tests drive it through its own
// methods and read the result from the chart, the labels and the grabbed pixels.
class HistoryChartGrab : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<frmHistory>(SampleData());
        window->resize(900, 560);
        window->show();
        // The plot area and the grabs need a window that is laid out and painted. A failed ASSERT
        // here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view = window->findChild<QChartView*>("chtHistory");
        ASSERT_NE(view, nullptr);
    }
    // The name must be that of a label in the window, as the pointer found is used unchecked.
    QString Label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    // Counts the legend entries that can be seen. A currency drawn as several lines has a marker
    // for each line, so the number of markers alone would be too high.
    int VisibleMarkers() {
        int visible = 0;
        for (QLegendMarker* marker : view->chart()->legend()->markers())
            visible += marker->isVisible() ? 1 : 0;
        return visible;
    }
    // Gives null when there is no horizontal axis or it is not a date axis, so callers check
    // before use.
    QDateTimeAxis* Days() {
        return qobject_cast<QDateTimeAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    }

    std::unique_ptr<frmHistory> window;
    // Not owned: it points into window and is valid as long as that lives.
    QChartView* view = nullptr;
};

TEST_F(HistoryChartGrab, ShowsTheChosenCurrencyInItsSourcesStretches) {
    const QImage picture = window->grab().toImage();
    SaveScreenshot(window.get(), "history_chart");
    EXPECT_GT(PixelsOf(picture, QColor(0x1f, 0x77, 0xb4)), 200);  // the yen's line
    // ecb, then the stretch typed by hand, then ecb again: three lines, one legend entry.
    EXPECT_EQ(view->chart()->series().size(), 3);
    EXPECT_EQ(VisibleMarkers(), 1);
    // The series follow the order of time, so the one in the middle is the typed stretch.
    auto* typed = qobject_cast<QLineSeries*>(view->chart()->series().at(1));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->pen().style(), Qt::DashLine);
    // A source is told with its first and last day: ecb spans the whole history although the typed
    // stretch interrupts it.
    EXPECT_EQ(Label("lblSources").toStdString(),
              "Sources: ecb (solid line) 1 January 2014 to 10 March 2017; hand (dashed line) 1 "
              "June 2015 to "
              "31 August 2015");
}

TEST_F(HistoryChartGrab, AnotherSlotAddsItsLineAndLegend) {
    window->ShowSlot(1, true);
    QCoreApplication::processEvents();  // the chart lays its new lines out from the event loop
    EXPECT_EQ(VisibleMarkers(), 2);
    SaveScreenshot(window.get(), "history_chart_two");
    EXPECT_GT(PixelsOf(window->grab().toImage(), QColor(0xd6, 0x27, 0x28)),
              200);  // the pound's line
    // Yen and pounds: a logarithmic scale shows both.
    EXPECT_FALSE(view->chart()->axes(Qt::Vertical).at(0)->isVisible());
    // Both value axes stay attached to the chart, and which one applies is told by its visibility.
    EXPECT_TRUE(view->chart()->axes(Qt::Vertical).at(1)->isVisible());
    // The pound comes from one source throughout, so one line is left once the yen's three are
    // gone.
    window->ShowSlot(0, false);
    EXPECT_EQ(view->chart()->series().size(), 1);
}

TEST_F(HistoryChartGrab, RangesEndOnTheNewestDay) {
    const struct {
        frmHistory::Range range;
        QDate from;
    } kRanges[] = {{frmHistory::Range::kMonth, QDate(2017, 2, 10)},
                   {frmHistory::Range::kThreeMonths, QDate(2016, 12, 10)},
                   {frmHistory::Range::kYear, QDate(2016, 3, 10)},
                   {frmHistory::Range::kFiveYears, QDate(2014, 1, 1)},  // all there is
                   {frmHistory::Range::kAll, QDate(2014, 1, 1)}};
    for (const auto& r : kRanges) {
        window->ShowRange(r.range);
        ASSERT_NE(Days(), nullptr);
        // A range may begin on a day without a rate: 10 December 2016 is a Saturday and the next
        // point comes two days later. Three days of play cover that.
        EXPECT_LE(std::abs(Days()->min().date().daysTo(r.from)), 3)
            << Days()->min().date().toString().toStdString();
        EXPECT_EQ(Days()->max().date(), QDate(2017, 3, 10));
    }
    window->ShowRange(frmHistory::Range::kMonth);
    SaveScreenshot(window.get(), "history_chart_month");
}

TEST_F(HistoryChartGrab, PointerShowsTheDayTheValueAndTheSource) {
    const QRectF plot = view->chart()->plotArea();
    // The history spans 1164 days, and 0.45 of them is about 524 days, which leads to early June
    // 2015, just inside the typed stretch.
    window->PointAt(plot.left() + plot.width() * 0.45);  // in the stretch typed by hand
    const std::string text = Label("lblPointer").toStdString();
    EXPECT_NE(text.find("2015"), std::string::npos) << text;
    EXPECT_NE(text.find("Japanese Yen: 1"), std::string::npos) << text;
    EXPECT_NE(text.find("(hand, "), std::string::npos) << text;
    // The mouse moving over the chart does the same.
    QTest::mouseMove(view->viewport(), QPoint(static_cast<int>(plot.right()) - 2,
                                              static_cast<int>(plot.center().y())));
    // Two pixels from the right edge lie the newest days, which came from ecb again, so the text
    // must have changed from the one above.
    EXPECT_NE(Label("lblPointer").toStdString().find("(ecb, "), std::string::npos)
        << Label("lblPointer").toStdString();
}

TEST_F(HistoryChartGrab, SavePictureWritesWhatIsShownAsPng) {
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.png");
    EXPECT_TRUE(window->SavePicture(path));
    const QImage saved(path, "PNG");
    // The file holds the chart view by itself, without the labels and buttons around it.
    EXPECT_EQ(saved.size(), view->size());
    EXPECT_GT(PixelsOf(saved, QColor(0x1f, 0x77, 0xb4)), 200);
}

TEST(HistoryChartSave, PictureThatCannotBeWrittenIsTold) {
    moneta::HistoryChartData data = SampleData();
    // Stands in for the file dialog and names a folder that does not exist, so the writing must
    // fail.
    data.askPictureFile = [] {
        return std::optional<std::string>("/nonexistent-folder/chart.png");
    };
    frmHistory window(data);
    std::vector<std::string> told;
    SetMessageBoxAnswerer([&](const std::string& text, const std::string&, UINT) {
        told.push_back(text);
        return IDOK;
    });
    window.findChild<QPushButton*>("cmdSavePicture")->click();
    // The answerer refers to the local list told, so it is taken away before that goes out of
    // scope.
    SetMessageBoxAnswerer({});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "The picture could not be written to /nonexistent-folder/chart.png.");
}

TEST(HistoryChartEmpty, SaysThatTheHistoryHoldsNoRate) {
    moneta::HistoryChartData data = SampleData();
    // Position 2 is the currency without points.
    data.chosen = {2};
    frmHistory window(data);
    EXPECT_EQ(window.findChild<QLabel*>("lblSources")->text().toStdString(),
              "The rate history holds no rate of the chosen currencies.");
}

}  // namespace
