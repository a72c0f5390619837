// SPDX-License-Identifier: GPL-3.0-or-later
// Long names and long numbers in the main window: a name of the most
// characters shows whole in the base-currency list, a long amount neither
// moves the columns nor loses its leading digits.
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/main_window/window_placement.h"
#include "app/services/twips.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

// One row for FitNumberText. The numbers end in two blanks, as padding after the digits, and the
// expected text shows when these have to go.
struct FitCase {
    const char* name;
    const char* number;
    char decimal;
    int room;  ///< characters that fit
    const char* shown;
};

// GoogleTest finds this by argument lookup and prints the name of a failing row instead of its raw
// bytes.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

// Digits may go from the right only while they are fraction digits. "1,234,567.8912" keeps one of
// them with room for 11; with room for 9 a separator alone would be left, so it goes too. When the
// whole part itself does not fit, its start is kept and an ellipsis marks the cut: room for 5
// gives "123," and the mark. The mark stays even with room for 0.
const FitCase kFitCases[] = {
    {"fits_whole", "10,701.  ", '.', 20, "10,701.  "},
    {"fraction_digits_go_from_the_right", "1,234,567.8912  ", '.', 11, "1,234,567.8"},
    {"separator_goes_with_the_last_digit", "1,234,567.8912  ", '.', 9, "1,234,567"},
    {"whole_amount_loses_its_point", "10,701.  ", '.', 6, "10,701"},
    {"comma_as_separator", "1.234,5678  ", ',', 7, "1.234,5"},
    {"integer_cut_keeps_its_start", "123,456,789.5  ", '.', 5, "123,\u2026"},
    {"nothing_fits_but_the_mark", "123.5  ", '.', 0, "\u2026"},
};

class FitNumberTextTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitNumberTextTest, NeverHidesLeadingDigits) {
    const FitCase& c = GetParam();
    // The measure is passed in as a function. Counting characters here instead of pixels keeps the
    // rows independent of fonts.
    const QString shown =
        moneta::FitNumberText(QString::fromUtf8(c.number), QChar::fromLatin1(c.decimal),
                              [&](const QString& text) { return text.size() <= c.room; });
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Rows, FitNumberTextTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// The width the base-currency list gives its text.
int ListTextRoom(QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    // The style itself is asked for the text field, so the frame and the arrow are already taken
    // off, whatever style is in use.
    return list->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
        .width();
}

// WithParamInterface adds the parameter without a second ::testing::Test base, since
// MainWindowTest is a fixture already.
class LongNameTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LongNameTest, BaseListShowsTheWholeName) {
    createDefaultIni();
    setIni("Currency 4", "Name", "Bitcoin Cash Classic");  // 20 characters, the most there is
    setIni("Moneta", "Base Currency", "4");
    auto& w = start();
    // Copied to a std::string because comparing the const char* parameter with == would compare
    // addresses.
    const std::string size = GetParam();
    if (size == "least") w.resize(w.minimumSize());
    if (size == "widened") w.resize(w.width() + 300, w.height());
    w.show();
    // Lets the pending layout events run, so the widths measured below are the final ones.
    QApplication::processEvents();
    QComboBox* list = w.cboBaseCurrency();
    ASSERT_EQ(list->currentText(), "Bitcoin Cash Classic");
    EXPECT_GE(ListTextRoom(list),
              list->fontMetrics().horizontalAdvance(QStringLiteral("Bitcoin Cash Classic")));
    // The amount box keeps room for an amount beside it.
    EXPECT_GE(w.txtInput()->width(),
              w.txtInput()->fontMetrics().horizontalAdvance(QStringLiteral("999999999999")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongNameTest, ::testing::Values("default", "least", "widened"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(MainWindowTest, LongAmountKeepsTheColumnsAndItsLeadingDigits) {
    createDefaultIni();
    auto& w = start();
    w.resize(w.minimumSize());
    w.show();
    // Room for names, little for the amounts.
    w.ElasticSplitter()->setSizes({w.width() - 170, 170});
    // One digit puts amounts in the panels first, so the widths recorded next are those of a
    // window already in use.
    type("1");
    QApplication::processEvents();
    const QList<int> panes = w.ElasticSplitter()->sizes();
    const int nameWidth = w.pnlName(0)->width();

    type("23456789012345678901234567890");  // 30 digits
    QApplication::processEvents();
    EXPECT_EQ(w.ElasticSplitter()->sizes(), panes) << "the columns moved";
    EXPECT_EQ(w.pnlName(0)->width(), nameWidth) << "the names were squeezed";

    // Taken once, after the long amount is laid out; the loop looks in this picture for painted
    // digits.
    const QImage shot = w.grab().toImage();
    // Saves the picture only if the variable is set; the result of the test does not depend on it.
    if (const QByteArray dir = qgetenv("MONETA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/long-amount.png"));
    int cut = 0;
    for (int i = 0; i < moneta::kCurrencyCount; ++i) {
        SCOPED_TRACE(i);
        moneta::Panel3D* panel = w.pnlOutput(i);
        QString shown = panel->shownText();
        const QString whole = panel->text().trimmed();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
        // The ellipsis stands only where the whole part was cut, so amounts that merely lost
        // fraction digits are not counted.
        if (shown.endsWith(QChar(0x2026))) {
            ++cut;
            shown.chop(1);
            // Shown from its start: ink right at the left of the panel.
            const QRect area(panel->mapTo(&w, panel->contentsRect().topLeft()),
                             QSize(12, panel->contentsRect().height()));
            // Looks for one dark pixel in the 12 leftmost columns of the panel. Comparing strings
            // alone would not notice a text that is painted with its start pushed out of view.
            bool ink = false;
            for (int y = area.top(); y <= area.bottom() && !ink; ++y)
                for (int x = area.left(); x <= area.right() && !ink; ++x)
                    ink = QColor(shot.pixel(x, y)).lightness() < 110;
            EXPECT_TRUE(ink) << "the leading digit is not painted at the left";
        }
        // With the mark removed, what is shown must be the beginning of the full amount, so a lost
        // leading digit fails here.
        EXPECT_TRUE(whole.startsWith(shown.trimmed()))
            << shown.toStdString() << " is not the start of " << whole.toStdString();
    }
    // Without a single cut amount the checks for the mark above would never have run, and the test
    // would pass without proving them.
    EXPECT_GT(cut, 0) << "no amount was too long to show whole " << w.pnlOutput(7)->width() << " "
                      << w.pnlOutput(7)->text().toStdString() << " " << w.width();
}

}  // namespace
}  // namespace moneta_test
