// SPDX-License-Identifier: GPL-3.0-or-later
// The program's help: HTML pages shipped with it, reached by topic number.
//
// The pages live in a help folder found relative to the program (beside it,
// or in ../share/moneta/help of an installed program). Each page answers one
// topic number; the search reads the pages' text and needs nothing but them.
#pragma once

#include <string>
#include <vector>

namespace moneta {

// The topic numbers the windows and menus open.
constexpr int kHelpContents = 20;
constexpr int kHelpConverting = 70;
constexpr int kHelpRates = 80;
constexpr int kHelpConnection = 90;
constexpr int kHelpInternet = 140;
constexpr int kHelpCompuServe = 150;
constexpr int kHelpAmericaOnline = 160;
constexpr int kHelpCurrencies = 220;
constexpr int kHelpOptions = 360;
constexpr int kHelpRelative = 400;
constexpr int kHelpWarranty = 520;

/// One page of the help.
struct HelpPage {
    int iTopic;          ///< topic number; 0 for a page reached only by links
    const char* szFile;  ///< file name inside the help folder
    const char* szTitle;
};

/// Every page, the contents first.
const std::vector<HelpPage>& HelpPages();
/// The page of topic; the contents for a topic no page answers.
const HelpPage& HelpPageForTopic(int topic);

/// Uses dir as the help folder from now on (empty: look it up again).
void SetHelpPagesDirectory(const std::string& dir);
/// The help folder: the one set, else "help" beside the program, else
/// "../share/moneta/help" from it; "" when none holds the contents page.
std::string HelpPagesDirectory();

/// A page the search found.
struct HelpHit {
    std::string szFile;
    std::string szTitle;
    int iCount = 0;  ///< how often the words occur on the page
};

/// The readable text of an HTML page: tags and comments removed, the common
/// character entities decoded, runs of white space made one blank.
std::string HelpPageText(const std::string& html);
/// The pages of dir on which every word of query occurs (case does not count),
/// the most hits first; empty for a query without words.
std::vector<HelpHit> SearchHelpPages(const std::string& dir, const std::string& query);

}  // namespace moneta
