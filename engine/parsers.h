// SPDX-License-Identifier: GPL-3.0-or-later
// Parsers for the texts an online quote or news service sends back, as they lie
// in the capture buffer; the service plug-ins call them through their exports.
//
// Quote lines are laid out in columns separated by two or more blanks; a mixed
// price is a whole number, one blank and numerator/denominator; each value is
// followed by a blank or a carriage return. White space is blank, tab, CR and LF.
// Positions returned point into the text given; none ever lies past its zero.
//
// Numbers are converted without regard to the process's locale (a decimal point,
// never a comma), stopping at the first character that cannot continue the number.
// Tokens are read through fields of fixed width: 5 characters for a numerator or
// a denominator, 9 for a whole number or a volume. A longer token is cut to that
// width for its value; it is still passed over whole.
//
// The functions exported under their upper-case names carry their contracts in
// include/tazu.h, once; they are declared here without a second copy.
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// The value stored for a fraction that could not be read, or whose denominator is 0.
constexpr float kNoFraction = -1.0f;
constexpr int kFractionField = 5;  ///< characters of a numerator or denominator
constexpr int kNumberField = 9;    ///< characters of a whole number or a volume
constexpr uint16_t kHeadlineSize = sizeof(tagHEADLINE::szHeadline);

char* SkipBlanks(char* szQuote);

uint16_t IsInt(char* szQuote);

uint16_t IsFrac(char* szQuote);

char* SkipFirstSym(char* szQuote, char* szSym);

uint16_t GetTil(char* szQuote, char c, char* szGot, uint16_t* pw);

uint16_t CountItems(char* szQuote, uint16_t* pw);

uint16_t GetFrac(char* szQuote, float* pf);

uint16_t GetInt(char* szQuote, float* pi);

char* GetQuoteLong(char* szQuote, int32_t* plVal);

char* GetQuoteVal(char* szQuote, float* pfVal);

uint16_t GetListItem(char* szBlock, uint16_t* pwNum, char* szTopic, uint16_t wTopicLen,
                     char** pszNewLine);

uint16_t GetHeadlineList(uint16_t wNumHeadlines, tagHEADLINE* aHeadlines, char* szBlock,
                         uint16_t* pwNumItems);
