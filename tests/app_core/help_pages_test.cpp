// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages: topic numbers, the text the search reads, and the search.
#include "app/core/help_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

namespace {

using namespace moneta;

// These tests cover the help pages shipped with the program. A topic number leads to a page, the
// pages must exist on disk, their links must lead to each other, and HelpPageText reduces their
// HTML to the words SearchHelpPages looks through. Several tests read the real pages, so editing
// the guide can change their results.
TEST(HelpTopics, EveryTopicOfTheProgramHasItsPage) {
    struct Case {
        int topic;
        const char* file;
    };
    // Numbers without a page of their own, such as 9999 and 0, open the index, so any topic number
    // leads somewhere.
    const Case cases[] = {
        {20, "index.html"},     {70, "converting.html"},  {80, "rates.html"},
        {90, "update.html"},    {140, "internet.html"},   {150, "compuserve.html"},
        {160, "aol.html"},      {220, "currencies.html"}, {360, "options.html"},
        {400, "relative.html"}, {520, "warranty.html"},   {9999, "index.html"},
        {0, "index.html"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("topic " + std::to_string(c.topic));
        EXPECT_STREQ(HelpPageForTopic(c.topic).szFile, c.file);
    }
}

TEST(HelpTopics, TheShippedPagesAreAllBesideTheProgram) {
    const std::string dir = HelpPagesDirectory();
    // An empty directory must stop the test here, because the paths below would then start at the
    // root of the file system.
    ASSERT_FALSE(dir.empty());
    std::set<std::string> files;
    for (const HelpPage& page : HelpPages()) {
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dir + "/" + page.szFile)))
            << page.szFile;
        // The second member of the result is false if the name was already in the set, so a page
        // listed twice is caught.
        EXPECT_TRUE(files.insert(page.szFile).second) << page.szFile << " twice";
    }
}

// The guide is read without a network: every link of every page leads to a
// page shipped beside it.
TEST(HelpTopics, EveryLinkLeadsToAShippedPage) {
    const QDir dir(QString::fromStdString(HelpPagesDirectory()));
    // The capture ends at the closing quote or at a #, so rates.html#top is checked as rates.html.
    // A web address would be looked up as a file in this directory and fail, which keeps the guide
    // usable offline.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)"));
    int links = 0;
    // The directory itself is listed here, not the program's table of pages, so a page missing
    // from the table has its links checked too.
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile page(dir.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        for (const auto& match : link.globalMatch(QString::fromUtf8(page.readAll()))) {
            ++links;
            EXPECT_TRUE(QFileInfo::exists(dir.filePath(match.captured(1))))
                << name.toStdString() << " links to " << match.captured(1).toStdString();
        }
    }
    // Without this the test would pass if the directory were empty or the pattern matched nothing.
    EXPECT_GT(links, 20);
}

TEST(HelpPageText, KeepsOnlyTheReadableText) {
    struct Case {
        const char* what;
        const char* html;
        const char* text;
    };
    // Tags and comments leave a blank behind, or the words on either side would run together: one
    // and two must not become onetwo. Entities are replaced in place, so R&amp;un stays one word.
    // The blank from &nbsp; is an ordinary one, which lets the search match words across it.
    const Case cases[] = {
        {"tags become blanks", "<p>Rates <b>and</b> flags</p>", "Rates and flags"},
        {"entities are decoded", "R&amp;un &lt;5&gt; &quot;x&quot; a&nbsp;b", "R&un <5> \"x\" a b"},
        {"an unknown entity stays", "a &bogus; b &", "a &bogus; b &"},
        {"comments go", "one<!-- hidden words -->two", "one two"},
        {"title and style are not text",
         "<head><title>T</title><style>p{color:red}</style></head><body>Body</body>", "Body"},
        {"white space runs are one blank", "  a \n\n\t b  ", "a b"},
        {"an unclosed tag ends the text", "text <b", "text"},
        {"an unclosed comment ends the text", "text <!-- open", "text"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HelpPageText(c.html), c.text);
    }
}

TEST(HelpSearch, FindsThePagesHoldingEveryWord) {
    const std::string dir = HelpPagesDirectory();
    ASSERT_FALSE(dir.empty());
    // The mixed capitals show that case does not matter. The page with the most hits comes first,
    // and the loop below compares each hit with the one before it.
    const std::vector<HelpHit> relative = SearchHelpPages(dir, "Relative CURRENCY");
    ASSERT_FALSE(relative.empty());
    EXPECT_EQ(relative.front().szFile, "relative.html");
    EXPECT_EQ(relative.front().szTitle, "Relative currency and base currency");
    for (size_t i = 1; i < relative.size(); ++i)
        EXPECT_GE(relative[i - 1].iCount, relative[i].iCount);

    const std::vector<HelpHit> trailing = SearchHelpPages(dir, "trailing zeros");
    std::set<std::string> trailingPages;
    for (const HelpHit& hit : trailing) trailingPages.insert(hit.szFile);
    // A set is compared because only the choice of pages matters here, not their order.
    EXPECT_EQ(trailingPages, (std::set<std::string>{"converting.html", "options.html"}));
    // Both words must be there: "zeros" alone finds as many pages or more.
    EXPECT_GE(SearchHelpPages(dir, "zeros").size(), trailing.size());
    // One word that is found is not enough: trailing alone has pages, but with xylophone added
    // none is left.
    EXPECT_TRUE(SearchHelpPages(dir, "trailing xylophone").empty());

    EXPECT_TRUE(SearchHelpPages(dir, "xylophone").empty());
    // A search without words finds nothing, though one could argue that every page holds all of no
    // words. A missing directory also gives an empty list, not an error.
    EXPECT_TRUE(SearchHelpPages(dir, "   ").empty());
    EXPECT_TRUE(SearchHelpPages(dir + "/none", "rates").empty());
    // Words in tags are no words of the page.
    EXPECT_TRUE(SearchHelpPages(dir, "href").empty());
}

}  // namespace
