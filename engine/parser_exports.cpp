// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's exports of its quote and list parsers, under the contracts of
// include/tazu.h like the others. They stand apart because the parsers need
// nothing else of the engine: a program that wants only them (a fuzz target)
// compiles this file with the parsers' sources.
#include "engine/parsers.h"
#include "include/tazu.h"

extern "C" {

// ---- Quote parsers ----

char* SKIPBLANKS(char* szQuote) {
    return SkipBlanks(szQuote);
}
uint16_t ISINT(char* szQuote) {
    return IsInt(szQuote);
}
uint16_t ISFRAC(char* szQuote) {
    return IsFrac(szQuote);
}
char* SKIPFIRSTSYM(char* szQuote, char* szSym) {
    return SkipFirstSym(szQuote, szSym);
}
uint16_t GETTIL(char* szQuote, char c, char* szGot, uint16_t* pw) {
    return GetTil(szQuote, c, szGot, pw);
}
uint16_t COUNTITEMS(char* szQuote, uint16_t* pw) {
    return CountItems(szQuote, pw);
}
uint16_t GETFRAC(char* szQuote, float* pf) {
    return GetFrac(szQuote, pf);
}
uint16_t GETINT(char* szQuote, float* pf) {
    return GetInt(szQuote, pf);
}
char* GETQUOTELONG(char* szQuote, int32_t* plVal) {
    return GetQuoteLong(szQuote, plVal);
}
char* GETQUOTEVAL(char* szQuote, float* pfVal) {
    return GetQuoteVal(szQuote, pfVal);
}

// ---- List parsers ----

uint16_t GETLISTITEM(char* szBlock, uint16_t* pwNum, char* szTopic, uint16_t wTopicLen,
                     char** pszNewLine) {
    return GetListItem(szBlock, pwNum, szTopic, wTopicLen, pszNewLine);
}
uint16_t GETHEADLINELIST(uint16_t wNumHeadlines, tagHEADLINE* aHeadlines, char* szBlock,
                         uint16_t* pwNumItems) {
    return GetHeadlineList(wNumHeadlines, aHeadlines, szBlock, pwNumItems);
}

}  // extern "C"
