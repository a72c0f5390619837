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
#pragma once

#include <cstdint>

#include "include/tazu.h"
#include "platform/types.h"

/// The value stored for a fraction that could not be read, or whose denominator is 0.
constexpr float kNoFraction = -1.0f;
constexpr int kFractionField = 5;  ///< characters of a numerator or denominator
constexpr int kNumberField = 9;    ///< characters of a whole number or a volume
constexpr uint16_t kHeadlineSize = sizeof(tagHEADLINE::szHeadline);

/// The first position that is not white space (possibly the zero); null for null.
char* SkipBlanks(char* szQuote);

/// 1 when the first token is decimal digits followed by white space (a number that
/// ends the text does not count), else 0; 0 for a null text.
uint16_t IsInt(char* szQuote);

/// 1 when the first token is decimal digits up to a slash, else 0.
uint16_t IsFrac(char* szQuote);

/// Turns both texts to upper case in place and returns the symbol's second
/// occurrence in the text (the first is the echo of the request); null when there
/// is none, and for a null or empty symbol.
char* SkipFirstSym(char* szQuote, char* szSym);

/// Walks up to c, a carriage return or the end of the text, copies what it passed
/// to szGot (when not null; the caller makes it large enough) and ends it with a
/// zero, stores the count at pw. 1 when stopped by c or a carriage return, 0 at the end.
uint16_t GetTil(char* szQuote, char c, char* szGot, uint16_t* pw);

/// Stores at pw the number of gaps of two or more blanks before the line's end
/// (a gap that runs over the line end carries on into the next line). Always 1.
uint16_t CountItems(char* szQuote, uint16_t* pw);

/// Reads numerator/denominator ending in a blank or carriage return and stores the
/// quotient, or kNoFraction when the slash or the denominator's end is missing or
/// the denominator is 0. Returns the characters examined: numerator, slash and
/// denominator (numerator and one more when there is no slash).
uint16_t GetFrac(char* szQuote, float* pf);

/// Reads a number (a decimal point allowed) ending in a blank or carriage return
/// after leading white space, stores it and returns the characters consumed; 0 and
/// nothing stored when the text ends first.
uint16_t GetInt(char* szQuote, float* pi);

/// Reads a volume starting (after white space) with a digit, up to white space or
/// the end; stores its leading digits and returns the position that ended it.
/// Null and nothing stored when it does not start with a digit.
char* GetQuoteLong(char* szQuote, int32_t* plVal);

/// Reads a price (a fraction, a number, or a whole number, one blank and a
/// fraction) starting (after white space) with a digit; stores it and returns the
/// position just after it. A price that ends a line or the text is its whole part;
/// a fraction that cannot be read after a whole part leaves the whole part alone.
/// Null and nothing stored when it does not start with a digit.
char* GetQuoteVal(char* szQuote, float* pfVal);

/// Reads one line "number, white space, text, CR [LF]": stores the number's low 16
/// bits at pwNum, copies the text cut to wTopicLen - 1 characters into szTopic (with
/// wTopicLen 0 nothing is written there) and the next line's position at
/// pszNewLine. 0 when the line is not a numbered item or has no carriage return
/// (pszNewLine is then untouched; pwNum may have been stored).
uint16_t GetListItem(char* szBlock, uint16_t* pwNum, char* szTopic, uint16_t wTopicLen,
                     char** pszNewLine);

/// Fills up to wNumHeadlines records from consecutive numbered lines, stopping at
/// the first line that is not one, and stores how many were filled at pwNumItems.
/// 1, or 0 (nothing stored) when wNumHeadlines is 0.
uint16_t GetHeadlineList(uint16_t wNumHeadlines, tagHEADLINE* aHeadlines, char* szBlock,
                         uint16_t* pwNumItems);
