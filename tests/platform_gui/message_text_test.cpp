// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of tabbed message texts: every block of lines with TABs becomes a
// table whose columns line up, every character shown as given.
#include "platform/gui/message_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// The rate preview of the editor's "&Print": a header and one line per currency.
const char* const kPreview =
    "Currency\tValue vs 1 US Dollars\n\n"
    "Australian Dollars\t\t1.28\n"
    "US Dollars\t\t1.0\n"
    "Bitcoin Cash Classic\t\t12,345.6789\n"
    "Oil\t\t0.0\n\n"
    "   Print this report to paper now?";

/// The table cell (row, column) of the first block that reads text, or (-1, -1).
std::pair<int, int> CellOf(QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() != text) continue;
        QTextCursor cursor(block);
        QTextTable* table = cursor.currentTable();
        if (!table) return {-1, -1};
        const QTextTableCell cell = table->cellAt(cursor);
        return {cell.row(), cell.column()};
    }
    return {-1, -1};
}

TEST(TabbedTextHtml, RatesStandInOneColumn) {
    QTextDocument document;
    document.setHtml(TabbedTextHtml(QString::fromLatin1(kPreview)));
    const struct {
        const char* name;
        const char* rate;
    } rows[] = {{"Australian Dollars", "1.28"},
                {"US Dollars", "1.0"},
                {"Bitcoin Cash Classic", "12,345.6789"},
                {"Oil", "0.0"}};
    int column = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto name = CellOf(document, QString::fromLatin1(row.name));
        const auto rate = CellOf(document, QString::fromLatin1(row.rate));
        ASSERT_GE(name.first, 0) << "name not in a table";
        EXPECT_EQ(name.second, 0);
        EXPECT_EQ(rate.first, name.first) << "rate not beside its name";
        if (column < 0) column = rate.second;
        EXPECT_EQ(rate.second, column) << "rates in more than one column";
    }
    EXPECT_EQ(CellOf(document, QStringLiteral("Value vs 1 US Dollars")).second, column);
}

TEST(TabbedTextHtml, LinesWithoutTabsStayAsTheyAre) {
    QTextDocument document;
    document.setHtml(TabbedTextHtml(QString::fromLatin1(kPreview)));
    EXPECT_TRUE(
        document.toPlainText().contains(QStringLiteral("   Print this report to paper now?")))
        << document.toPlainText().toStdString();
    EXPECT_EQ(CellOf(document, QStringLiteral("   Print this report to paper now?")).first, -1);
    // The empty lines around the rates keep their place, each a line of its own.
    EXPECT_EQ(TabbedTextHtml(QString::fromLatin1(kPreview)).count(QStringLiteral(">&nbsp;</p>")),
              2);
}

TEST(TabbedTextHtml, MarkupInTheTextIsShownNotRead) {
    QTextDocument document;
    document.setHtml(TabbedTextHtml(QStringLiteral("<b>Name</b>\t&amp;\nplain <i>text</i>")));
    EXPECT_EQ(CellOf(document, QStringLiteral("<b>Name</b>")), std::make_pair(0, 0));
    EXPECT_EQ(CellOf(document, QStringLiteral("&amp;")), std::make_pair(0, 1));
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("plain <i>text</i>")));
}

TEST(TabbedTextHtml, TextWithoutTabsIsLeftPlain) {
    EXPECT_TRUE(TabbedTextHtml(QStringLiteral("Cannot find Notepad.\n\nNo tabs here.")).isEmpty());
}

}  // namespace
