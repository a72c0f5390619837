// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history_chart/frm_history.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "platform/messagebox.h"

namespace moneta {

namespace {

// The position of a caption is also the value of its Range and the index of its button in
// optRange_, so the three have to stay in step.
constexpr const char* kRangeCaptions[] = {"1 month", "3 months", "1 year", "5 years", "All"};
// More points than pixels only cost time: a longer stretch keeps the lowest
// and the highest point of each pixel-wide bucket.
constexpr int kMaxPointsPerStretch = 2400;
// Beyond this ratio of the highest rate shown to the lowest the scale is logarithmic.
constexpr double kLogarithmicSpread = 20;

// A currency takes its colour from its position in data_.currencies, not from its place among
// those shown, so it keeps the colour while others are hidden. The 14 colours repeat: position 14,
// counted from 0, gets the first again.
const QColor kSlotColors[] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
    QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
    QColor(0x17, 0xbe, 0xcf), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00),
    QColor(0x00, 0x80, 0x00), QColor(0x80, 0x80, 0x00),
};

// How the lines of one source are drawn. The label under the chart uses described as the words for
// style, so the two have to change together.
struct SourceLine {
    const char* source;
    Qt::PenStyle style;
    const char* described;
};
constexpr SourceLine kSourceLines[] = {
    {"ecb", Qt::SolidLine, "solid line"},
    {"hand", Qt::DashLine, "dashed line"},
    {"modem", Qt::DotLine, "dotted line"},
    {"fixed", Qt::DashDotLine, "dash-dot line"},
};
constexpr SourceLine kOtherSourceLine{"", Qt::DashDotDotLine, "dash-dot-dot line"};

// The name has to match exactly, case included; any other source shares one fallback style. The
// reference stays valid because both tables are constants of the file.
const SourceLine& LineOf(const std::string& source) {
    for (const SourceLine& line : kSourceLines)
        if (source == line.source) return line;
    return kOtherSourceLine;
}

// Expects "YYYY-MM-DD": atoi stops at each dash, so offsets 0, 5 and 8 of 2024-03-05 give 2024, 3
// and 5. A shorter text would be read past its end. Noon UTC keeps a point in the middle of its
// day.
qint64 DayMsecs(const std::string& day) {
    const QDate date(std::atoi(day.c_str()), std::atoi(day.c_str() + 5),
                     std::atoi(day.c_str() + 8));
    return QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The C locale gives English month names whatever the user's language: 2024-03-05 becomes 5 March
// 2024.
QString DayText(const std::string& day) {
    const QDate date = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    return QLocale::c().toString(date, QStringLiteral("d MMMM yyyy"));
}

// Six significant digits, not six decimals: 156.123456 gives 156.123, and very small values turn
// to exponent form.
QString RateText(double value) {
    return QString::number(value, 'g', 6);
}

// The points of one stretch, thinned to at most kMaxPointsPerStretch.
QList<QPointF> Thinned(const QList<QPointF>& points) {
    if (points.size() <= kMaxPointsPerStretch) return points;
    QList<QPointF> thinned;
    // Each bucket gives up to two points, hence half the limit. Only more than 2400 points get
    // this far, so perBucket is above 2 and no bucket is empty. With 3000 points it is 2.5, and
    // the buckets cover 0-1, 2-4, 5-6 and so on, each starting where the last one ended.
    const qsizetype buckets = kMaxPointsPerStretch / 2;
    const double perBucket = static_cast<double>(points.size()) / static_cast<double>(buckets);
    for (qsizetype b = 0; b < buckets; ++b) {
        const auto first = static_cast<qsizetype>(static_cast<double>(b) * perBucket);
        const auto last =
            std::min(points.size(), static_cast<qsizetype>(static_cast<double>(b + 1) * perBucket));
        auto [low, high] =
            std::minmax_element(points.begin() + first, points.begin() + last,
                                [](const QPointF& a, const QPointF& c) { return a.y() < c.y(); });
        // A line series joins its points in the order given, so the earlier of the two has to go
        // first or the line would run back in time. For equal values minmax_element gives the
        // first as lowest and the last as highest, so a flat bucket keeps both ends.
        if (low->x() <= high->x()) {
            thinned << *low;
            if (high != low) thinned << *high;
        } else {
            thinned << *high << *low;
        }
    }
    // The line has to end on the true last point, because the next stretch starts from it.
    // Replacing a point, not adding one, keeps the count within the limit.
    thinned.back() = points.back();
    return thinned;
}

}  // namespace

// shown_ has to be filled before Build, which sets the check marks from it, and Build has to make
// the chart before Redraw fills it. Positions in chosen that lie outside the list of currencies
// are passed over.
frmHistory::frmHistory(HistoryChartData data, QWidget* parent)
    : QDialog(parent), data_(std::move(data)) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Rate History"));
    shown_.assign(data_.currencies.size(), false);
    for (int i : data_.chosen)
        if (i >= 0 && static_cast<size_t>(i) < shown_.size()) shown_[static_cast<size_t>(i)] = true;
    Build();
    Redraw();
}

void frmHistory::Build() {
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    days_ = new QDateTimeAxis(chart_);
    linearValues_ = new QValueAxis(chart_);
    logValues_ = new QLogValueAxis(chart_);
    logValues_->setLabelFormat(QStringLiteral("%g"));
    // With -1 Qt works out the number of minor ticks from the base of the scale.
    logValues_->setMinorTickCount(-1);
    // Both value axes stay in the chart and Redraw shows one of them, so both need the title.
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(linearValues_), static_cast<QAbstractAxis*>(logValues_)})
        axis->setTitleText(QStringLiteral("per 1 ") + QString::fromStdString(data_.relativeName));
    chart_->addAxis(days_, Qt::AlignBottom);
    chart_->addAxis(linearValues_, Qt::AlignLeft);
    chart_->addAxis(logValues_, Qt::AlignLeft);
    chartView_ = new QChartView(chart_, this);
    chartView_->setObjectName(QStringLiteral("chtHistory"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(640, 400);
    // Without tracking, move events come only while a button is held. They go to the viewport and
    // not to the view, so the event filter is installed there too.
    chartView_->viewport()->setMouseTracking(true);
    chartView_->viewport()->installEventFilter(this);

    lstCurrencies_ = new QListWidget(this);
    lstCurrencies_->setObjectName(QStringLiteral("lstCurrencies"));
    lstCurrencies_->setMaximumWidth(200);
    for (size_t i = 0; i < data_.currencies.size(); ++i) {
        auto* item =
            new QListWidgetItem(QString::fromStdString(data_.currencies[i].name), lstCurrencies_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(shown_[i] ? Qt::Checked : Qt::Unchecked);
    }
    // Connected after the list is filled, so setting the first check marks does not call ShowSlot.
    // The signal also comes for other changes of an item, which ShowSlot ignores because the state
    // is the same.
    connect(lstCurrencies_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        ShowSlot(lstCurrencies_->row(item), item->checkState() == Qt::Checked);
    });

    auto* ranges = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (size_t r = 0; r < optRange_.size(); ++r) {
        optRange_[r] = new QRadioButton(QString::fromLatin1(kRangeCaptions[r]), this);
        optRange_[r]->setObjectName(QStringLiteral("optRange%1").arg(r));
        group->addButton(optRange_[r]);
        ranges->addWidget(optRange_[r]);
        connect(optRange_[r], &QRadioButton::clicked, this,
                [this, r] { ShowRange(static_cast<Range>(r)); });
    }
    optRange_.back()->setChecked(true);
    ranges->addStretch();
    cmdSavePicture_ = new QPushButton(QStringLiteral("Save picture"), this);
    cmdSavePicture_->setObjectName(QStringLiteral("cmdSavePicture"));
    connect(cmdSavePicture_, &QPushButton::clicked, this, &frmHistory::OnSavePicture);
    ranges->addWidget(cmdSavePicture_);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    ranges->addWidget(close);

    lblPointer_ = new QLabel(QStringLiteral(" "), this);
    lblPointer_->setObjectName(QStringLiteral("lblPointer"));
    lblSources_ = new QLabel(this);
    lblSources_->setObjectName(QStringLiteral("lblSources"));
    lblSources_->setWordWrap(true);

    auto* right = new QVBoxLayout;
    right->addLayout(ranges);
    right->addWidget(chartView_, 1);
    right->addWidget(lblPointer_);
    right->addWidget(lblSources_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstCurrencies_);
    layout->addLayout(right, 1);
}

// setChecked does not emit clicked, so a call from code moves the button without coming back here.
void frmHistory::ShowRange(Range range) {
    range_ = range;
    optRange_[static_cast<size_t>(range)]->setChecked(true);
    Redraw();
}

// Serves a click in the list as well as a call from code. The early return covers a position out
// of range and a state already set, so the chart is redrawn only for a real change.
void frmHistory::ShowSlot(int i, bool shown) {
    if (i < 0 || static_cast<size_t>(i) >= shown_.size() || shown_[static_cast<size_t>(i)] == shown)
        return;
    shown_[static_cast<size_t>(i)] = shown;
    QListWidgetItem* item = lstCurrencies_->item(i);
    if (item->checkState() != (shown ? Qt::Checked : Qt::Unchecked)) {
        // When the call comes from code the check mark has to follow, and the blocker keeps
        // itemChanged from calling ShowSlot again. After a click the mark is already right and
        // this is skipped.
        QSignalBlocker quiet(lstCurrencies_);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    Redraw();
}

// Builds the lines anew from data_, shown_ and range_, while the axes are kept. The points of each
// currency have to be in ascending order of day: the newest is taken from the end and the start of
// the range is found by binary search.
void frmHistory::Redraw() {
    chart_->removeAllSeries();
    // The range ends on the newest day shown, whatever today is.
    std::string newest;
    for (size_t i = 0; i < data_.currencies.size(); ++i)
        if (shown_[i] && !data_.currencies[i].points.empty())
            newest = std::max(newest, data_.currencies[i].points.back().day);
    std::string oldest;
    if (!newest.empty() && range_ != Range::kAll) {
        const QDate end = QDate::fromString(QString::fromStdString(newest), Qt::ISODate);
        // Indexed by Range, with kAll ruled out above. addMonths falls back to the last day of a
        // shorter month: one month before 2024-03-31 is 2024-02-29, and that day is still shown.
        const int months[] = {1, 3, 12, 60};
        oldest =
            end.addMonths(-months[static_cast<int>(range_)]).toString(Qt::ISODate).toStdString();
    }

    struct Stretch {
        size_t slot;
        std::string source;
        QList<QPointF> points;
    };
    std::vector<Stretch> stretches;
    std::map<std::string, std::pair<std::string, std::string>> sourceDays;
    double low = 0, high = 0;
    std::string firstDay, lastDay;
    bool any = false;
    for (size_t i = 0; i < data_.currencies.size(); ++i) {
        if (!shown_[i]) continue;
        const std::vector<HistoryPoint>& points = data_.currencies[i].points;
        // ISO days sort as text just as they do in time. For the whole history oldest is empty, so
        // the search gives the first point.
        auto first = std::lower_bound(
            points.begin(), points.end(), oldest,
            [](const HistoryPoint& p, const std::string& day) { return p.day < day; });
        for (auto p = first; p != points.end(); ++p) {
            // A series has one pen, so a new stretch starts whenever the currency or the source
            // changes. Points from ecb, ecb, hand give two stretches, the second starting with the
            // last ecb point so that the line has no gap. Two currencies are not joined.
            if (stretches.empty() || stretches.back().slot != i ||
                stretches.back().source != p->source) {
                Stretch next{i, p->source, {}};
                // A stretch goes on from where the one before it ended.
                if (!stretches.empty() && stretches.back().slot == i)
                    next.points << stretches.back().points.back();
                stretches.push_back(std::move(next));
            }
            stretches.back().points << QPointF(static_cast<double>(DayMsecs(p->day)), p->value);
            auto& span = sourceDays[p->source];
            if (span.first.empty()) span.first = p->day;
            span.second = p->day;
            low = any ? std::min(low, p->value) : p->value;
            high = any ? std::max(high, p->value) : p->value;
            firstDay = any ? std::min(firstDay, p->day) : p->day;
            lastDay = any ? std::max(lastDay, p->day) : p->day;
            any = true;
        }
    }
    // Rates of very different sizes (yen and pounds) share a logarithmic scale.
    const bool logarithmic = any && high > low * kLogarithmicSpread;
    // Rates from 0.85 to 160 pass the limit of 0.85 * 20 = 17 and take the logarithmic axis; 0.85
    // to 1.1 stay linear. A logarithmic scale can only place values above zero, so the rates have
    // to be positive.
    QAbstractAxis* values = logarithmic ? static_cast<QAbstractAxis*>(logValues_) : linearValues_;
    linearValues_->setVisible(!logarithmic);
    logValues_->setVisible(logarithmic);
    days_->setFormat(range_ <= Range::kThreeMonths ? QStringLiteral("d MMM yyyy")
                                                   : QStringLiteral("MMM yyyy"));
    std::vector<bool> inLegend(data_.currencies.size(), false);
    for (Stretch& stretch : stretches) {
        auto* series = new QLineSeries;
        series->setName(QString::fromStdString(data_.currencies[stretch.slot].name));
        QPen pen(kSlotColors[stretch.slot % std::size(kSlotColors)]);
        pen.setWidthF(1.5);
        pen.setStyle(LineOf(stretch.source).style);
        series->setPen(pen);
        series->replace(Thinned(stretch.points));
        // The series has to belong to the chart before it can be attached to the chart's axes, and
        // its legend markers exist only from then on.
        chart_->addSeries(series);
        series->attachAxis(days_);
        series->attachAxis(values);
        // A currency may be drawn as several series. Only the first keeps its marker, so the
        // legend names each currency once.
        for (QLegendMarker* marker : chart_->legend()->markers(series))
            marker->setVisible(!inLegend[stretch.slot]);
        inLegend[stretch.slot] = true;
    }
    if (any) {
        if (logarithmic) {
            logValues_->setRange(low / 1.1, high * 1.1);
        } else {
            // Rates from 1.0 to 1.2 get a margin of 0.01 and show as 0.99 to 1.21. A flat line at
            // 1.0 has no spread, so it gets 5% of its value, 0.95 to 1.05. The floor of 0.0001
            // keeps the span open for tiny rates, and the scale does not go below zero.
            const double margin = high > low ? (high - low) * 0.05 : std::max(high * 0.05, 0.0001);
            linearValues_->setRange(std::max(0.0, low - margin), high + margin);
        }
        // Every line's days, not only the first line's.
        days_->setRange(QDateTime::fromMSecsSinceEpoch(DayMsecs(firstDay), Qt::UTC),
                        QDateTime::fromMSecsSinceEpoch(DayMsecs(lastDay), Qt::UTC));
    }
    QStringList described;
    for (const auto& [source, span] : sourceDays) {
        QString text = QString::fromStdString(source) + " (" + LineOf(source).described + ") " +
                       DayText(span.first);
        if (span.second != span.first) text += QStringLiteral(" to ") + DayText(span.second);
        described << text;
    }
    lblSources_->setText(
        any ? QStringLiteral("Sources: ") + described.join(QStringLiteral("; "))
            : QStringLiteral("The rate history holds no rate of the chosen currencies."));
}

// Only the horizontal position counts; the middle of the plot serves as the height because
// mapToValue needs a whole point.
void frmHistory::PointAt(double x) {
    const QPointF value = chart_->mapToValue(QPointF(x, chart_->plotArea().center().y()));
    const auto msecs = static_cast<qint64>(value.x());
    QStringList parts;
    std::string day;
    for (size_t i = 0; i < data_.currencies.size(); ++i) {
        if (!shown_[i]) continue;
        const std::vector<HistoryPoint>& points = data_.currencies[i].points;
        // Finds the first point later than the pointer; the one before it is the rate in force.
        // With points on 1 and 4 March a pointer on 3 March reads the rate of 1 March. The search
        // covers all the points, so a currency whose last rate lies before the range shown is
        // still reported with its own day.
        auto after =
            std::upper_bound(points.begin(), points.end(), msecs,
                             [](qint64 at, const HistoryPoint& p) { return at < DayMsecs(p.day); });
        if (after == points.begin()) continue;
        const HistoryPoint& point = *(after - 1);
        // Currencies may have their latest rates on different days. The line opens with the newest
        // of them, and each part names its own.
        day = std::max(day, point.day);
        parts << QString::fromStdString(data_.currencies[i].name) + ": " + RateText(point.value) +
                     " (" + QString::fromStdString(point.source) + ", " + DayText(point.day) + ")";
    }
    lblPointer_->setText(parts.isEmpty()
                             ? QStringLiteral(" ")
                             : DayText(day) + QStringLiteral(" \u2014 ") + parts.join("; "));
}

// The event is passed on, not consumed, so the chart view still gets its mouse moves.
bool frmHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chartView_->viewport() && event->type() == QEvent::MouseMove)
        PointAt(static_cast<QMouseEvent*>(event)->position().x());
    return QDialog::eventFilter(watched, event);
}

// Takes the view as it stands on screen, so the picture has the window's current size, range and
// lines.
bool frmHistory::SavePicture(const QString& path) {
    return chartView_->grab().save(path, "PNG");
}

// Without a function to ask for the file, or when it gives no path, nothing happens and no message
// is shown. Only a failed write is reported.
void frmHistory::OnSavePicture() {
    if (!data_.askPictureFile) return;
    std::optional<std::string> path = data_.askPictureFile();
    if (!path) return;
    if (!SavePicture(QString::fromStdString(*path)))
        MessageBox(0, ("The picture could not be written to " + *path + ".").c_str(),
                   "Save picture", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace moneta
