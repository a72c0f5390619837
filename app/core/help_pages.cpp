// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/help_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>

#include "platform/windir.h"

namespace moneta {
namespace {

// Finds the help folder, matches topic numbers to pages and searches the pages' text. The list in
// HelpPages ties it together: its first entry is the fallback for unknown topics and the file that
// proves a folder is the help folder, and its order settles ties in the search. SearchHelpPages
// reads each listed file, strips it with HelpPageText and counts the words in what is left. The
// string kept here is shared by SetHelpPagesDirectory and HelpPagesDirectory, and while it is
// empty the folder is looked up on each call.
std::string& SetDirectory() {
    static std::string dir;
    return dir;
}

bool HoldsContents(const QString& dir) {
    return QFileInfo::exists(dir + QLatin1Char('/') + QLatin1String(HelpPages().front().szFile));
}

std::string ReadText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads like an empty one, and the search passes over both.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

struct Entity {
    const char* name;
    const char* text;
};
constexpr Entity kEntities[] = {{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};

/// Decodes the entity at text[at] ('&'); returns the characters it stands for
/// and advances at past it, or gives "&" for anything it does not know.
std::string DecodeEntity(const std::string& text, size_t& at) {
    const size_t end = text.find(';', at);
    // A semicolon more than 8 characters on is taken to belong to the sentence, not to an entity.
    // Only the "&" is consumed then, so the text after it is read as usual.
    if (end == std::string::npos || end - at > 8) {
        ++at;
        return "&";
    }
    const std::string name = text.substr(at + 1, end - at - 1);
    for (const Entity& entity : kEntities) {
        if (name == entity.name) {
            at = end + 1;
            return entity.text;
        }
    }
    ++at;
    return "&";
}

int CountOccurrences(const QString& text, const QString& word) {
    int count = 0;
    // The search resumes behind each match, so matches do not overlap: "aa" occurs twice in
    // "aaaa". The word must not be empty, or the position would never advance; the caller's split
    // drops empty parts.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size()))
        ++count;
    return count;
}

std::string TitleOf(const std::string& html, const std::string& fallback) {
    const size_t open = html.find("<title>");
    const size_t close = html.find("</title>");
    if (open == std::string::npos || close == std::string::npos || close < open) return fallback;
    // 7 is the length of "<title>". Running the title through HelpPageText decodes its entities
    // and joins its white space, as on the page itself.
    return HelpPageText(html.substr(open + 7, close - open - 7));
}

}  // namespace

const std::vector<HelpPage>& HelpPages() {
    // The contents page must stay first, because HelpPageForTopic and HoldsContents take the front
    // entry.
    static const std::vector<HelpPage> pages = {
        {kHelpContents, "index.html", "Moneta Help"},
        {kHelpConverting, "converting.html", "Converting an amount"},
        {kHelpRates, "rates.html", "Editing the exchange rates"},
        {kHelpRelative, "relative.html", "Relative currency and base currency"},
        {kHelpCurrencies, "currencies.html", "Choosing the currencies"},
        {kHelpConnection, "update.html", "Connection settings and the online update"},
        {kHelpCompuServe, "compuserve.html", "Getting exchange rates from CompuServe"},
        {kHelpAmericaOnline, "aol.html", "Getting exchange rates from America Online"},
        {kHelpInternet, "internet.html", "Getting exchange rates from the Internet"},
        {kHelpOptions, "options.html", "Options"},
        {0, "commandline.html", "The command line"},
        {kHelpWarranty, "warranty.html", "Warranty"},
    };
    return pages;
}

const HelpPage& HelpPageForTopic(int topic) {
    // The command line page has topic 0 because no topic opens it. Without the test for 0, asking
    // for topic 0 would find that page instead of the contents.
    for (const HelpPage& page : HelpPages())
        if (page.iTopic == topic && topic != 0) return page;
    return HelpPages().front();
}

void SetHelpPagesDirectory(const std::string& dir) {
    SetDirectory() = dir;
}

std::string HelpPagesDirectory() {
    // A folder that was set is returned as it is, without looking for the contents page in it.
    if (!SetDirectory().empty()) return SetDirectory();
    const QString program = QString::fromStdString(ProgramDirectory());
    for (const QString& candidate :
         {program + QStringLiteral("/help"), program + QStringLiteral("/../share/moneta/help")}) {
        // The first folder with a contents page wins. Cleaning resolves the "..":
        // "/usr/bin/../share/moneta/help" becomes "/usr/share/moneta/help".
        if (HoldsContents(candidate)) return QDir::cleanPath(candidate).toStdString();
    }
    return {};
}

std::string HelpPageText(const std::string& html) {
    std::string text;
    text.reserve(html.size());
    bool blank = true;  // no blank at the start
    auto addBlank = [&] {
        // The flag blank means that the text is empty or already ends in a blank, so "a <b> b"
        // gives "a b" with a single blank.
        if (!blank) text += ' ';
        blank = true;
    };
    for (size_t at = 0; at < html.size();) {
        const char c = html[at];
        // Comments are tested before tags because they may contain a ">", which would end a tag
        // too early. An unclosed comment swallows the rest of the page.
        if (html.compare(at, 4, "<!--") == 0) {
            const size_t end = html.find("-->", at + 4);
            at = end == std::string::npos ? html.size() : end + 3;
            addBlank();
        } else if (c == '<') {
            const size_t end = html.find('>', at);
            // A head's title and styles are not text of the page.
            const bool skipsBody = html.compare(at, 6, "<style") == 0 ||
                                   html.compare(at, 7, "<script") == 0 ||
                                   html.compare(at, 6, "<title") == 0;
            at = end == std::string::npos ? html.size() : end + 1;
            if (skipsBody) {
                const size_t close = html.find("</", at);
                // This stops at the end tag, which the next pass removes like any other tag.
                at = close == std::string::npos ? html.size() : close;
            }
            // A tag counts as a blank, so neighbouring cells holding 1 and 2 read "1 2" and not
            // "12".
            addBlank();
        } else if (c == '&') {
            // The decoded characters go straight into the result and are not scanned again, so
            // "&lt;b&gt;" stays readable as "<b>" and is not removed as a tag.
            text += DecodeEntity(html, at);
            blank = false;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            addBlank();
            ++at;
        } else {
            text += c;
            blank = false;
            ++at;
        }
    }
    // The page's last end tag usually leaves a blank behind.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::vector<HelpHit> SearchHelpPages(const std::string& dir, const std::string& query) {
    // The query and the pages are both case-folded, so they compare without regard to case. Words
    // match inside longer ones too: "rate" is found in "rates".
    const QStringList words =
        QString::fromStdString(query).toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<HelpHit> hits;
    if (words.isEmpty()) return hits;
    for (const HelpPage& page : HelpPages()) {
        const std::string html = ReadText(QString::fromStdString(dir + "/" + page.szFile));
        if (html.empty()) continue;
        const QString text = QString::fromStdString(HelpPageText(html)).toCaseFolded();
        int total = 0;
        bool all = true;
        for (const QString& word : words) {
            const int count = CountOccurrences(text, word);
            if (count == 0) {
                // One word without a match rules the page out, however often the others occur.
                all = false;
                break;
            }
            total += count;
        }
        if (all) hits.push_back({page.szFile, TitleOf(html, page.szTitle), total});
    }
    // Being stable, the sort leaves pages with equal counts in the order of HelpPages.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const HelpHit& a, const HelpHit& b) { return a.iCount > b.iCount; });
    return hits;
}

}  // namespace moneta
