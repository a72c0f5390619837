// The engine's parser exports, for fuzz targets that compile the parsers from
// their source (the engine's own exports file brings the whole engine along).
#include "engine/parsers.h"

extern "C" {

char* SKIPBLANKS(char* szQuote) {
    return SkipBlanks(szQuote);
}
uint16_t ISINT(char* szQuote) {
    return IsInt(szQuote);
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
char* GETQUOTELONG(char* szQuote, int32_t* plVal) {
    return GetQuoteLong(szQuote, plVal);
}
char* GETQUOTEVAL(char* szQuote, float* pfVal) {
    return GetQuoteVal(szQuote, pfVal);
}
uint16_t GETLISTITEM(char* szBlock, uint16_t* pwNum, char* szTopic, uint16_t wTopicLen,
                     char** pszNewLine) {
    return GetListItem(szBlock, pwNum, szTopic, wTopicLen, pszNewLine);
}

}  // extern "C"
