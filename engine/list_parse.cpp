// SPDX-License-Identifier: GPL-3.0-or-later
// List and headline parsing: numbered lines "number, white space, text, CR [LF]".
#include <cstring>

#include "engine/parsers.h"

static_assert(sizeof(tagHEADLINE) == 82, "plug-ins share the headline record's layout");

uint16_t GetListItem(char* szBlock, uint16_t* pwNum, char* szTopic, uint16_t wTopicLen,
                     char** pszNewLine) {
    char* number = SkipBlanks(szBlock);
    if (!number || !IsInt(number)) return 0;
    int32_t lNum = 0;
    char* afterNumber = GetQuoteLong(number, &lNum);
    if (!afterNumber) return 0;
    if (pwNum) *pwNum = static_cast<uint16_t>(lNum);
    // Skipping passes a line end too: a number alone on its line takes the next line.
    char* text = SkipBlanks(afterNumber);
    size_t length = 0;
    while (text[length] != '\0' && text[length] != '\r') ++length;
    if (text[length] != '\r') return 0;  // a last line without its CR is no item
    if (szTopic && wTopicLen > 0) {
        const size_t kept = length < wTopicLen ? length : size_t(wTopicLen - 1);
        std::memcpy(szTopic, text, kept);
        szTopic[kept] = '\0';
    }
    char* next = text + length + 1;
    if (*next == '\n') ++next;
    if (pszNewLine) *pszNewLine = next;
    return 1;
}

uint16_t GetHeadlineList(uint16_t wNumHeadlines, tagHEADLINE* aHeadlines, char* szBlock,
                         uint16_t* pwNumItems) {
    if (wNumHeadlines == 0) return 0;
    uint16_t filled = 0;
    char* line = szBlock;
    while (aHeadlines && filled < wNumHeadlines) {
        tagHEADLINE& record = aHeadlines[filled];
        uint16_t wIndex = 0;  // the record is packed: its field is read through a copy
        char* next = nullptr;
        if (!GetListItem(line, &wIndex, record.szHeadline, kHeadlineSize, &next)) break;
        record.wIndex = wIndex;
        ++filled;
        line = next;
    }
    if (pwNumItems) *pwNumItems = filled;
    return 1;
}
