#pragma once
// Text, parsing and list helpers that every request builder and both clients use. Pure functions
// of their arguments (NewUID draws from OpenSSL's generator); any thread may call them.
//
// Conventions: "without regard to case" folds only the letters a to z; "trimmed" removes every
// character up to and including the blank from both ends. Texts are UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

using TStringArray = std::vector<std::string>;
using TParseArray = std::vector<TStringArray>;

std::string Trim(std::string_view iText);
std::string UpperTrim(std::string_view iText);
bool SameTextNoTrim(std::string_view iA, std::string_view iB);
// Position (0-based) of iSub in iText without regard to case; npos when absent or iSub is empty.
std::size_t PosText(std::string_view iSub, std::string_view iText);
bool StartsText(std::string_view iSub, std::string_view iText);

std::string BoolToText(bool iValue);  // "True" or "False"
// "TRUE", "T", "YES", "Y", "ON" or "1" after trimming, any case; anything else is false.
bool TextToBool(std::string_view iText);
// A 32-bit signed decimal integer, optional sign, leading blanks allowed, nothing after it.
bool TryTextToInt(std::string_view iText, int& oValue);

// 32 upper-case hexadecimal digits; the identifier of worksheet items and frames.
std::string NewUID();
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string NewGUIDText();

// The stored form of a password (worksheet components' password properties): the UTF-8 bytes
// in Base64 (standard alphabet, "=" padding), each character then moved within the 65 characters
// of that alphabet by a step drawn from the program's key and its position, so the form has the
// Base64 text's length. It hides a password from a reader of the file, not from someone with the
// program: it is no encryption. Empty for an empty text. DecodePassword gives the password back,
// or an empty text for anything that is no such form.
std::string EncodePassword(std::string_view iPassword);
std::string DecodePassword(std::string_view iStored);

// Every CR LF becomes "<LineBreak>", then every tab "<Tab>"; a lone CR or LF stays.
std::string EncodeLineBreaks(std::string_view iText);
// "<LineBreak>" (any case) becomes CR LF, then "<Tab>" (any case) a tab.
std::string DecodeLineBreaks(std::string_view iText);

// Bracketed names of request lines.
std::string StripBrackets(std::string_view iText);
void SplitAtChar(std::string_view iText, char iChar, std::string& oBefore, std::string& oAfter);
std::string NameOfPair(std::string_view iText);
std::string ValueOfPair(std::string_view iText);
std::string ValueOrText(std::string_view iText);
// Cuts at iSeparator outside square brackets (which do not nest); every part, empty ones
// included, goes through StripBrackets. False when the text holds nothing but blanks, dots and
// brackets.
bool ParseList(std::string_view iText, char iSeparator, TStringArray& oParts);
inline bool ParseCommaList(std::string_view iText, TStringArray& oParts) { return ParseList(iText, ',', oParts); }
inline bool ParseDotList(std::string_view iText, TStringArray& oParts) { return ParseList(iText, '.', oParts); }
// "[d1].[i1],[d2].[i2]" gives {d1, i1} and {d2, i2}; parts made only of blanks, dots and
// brackets are dropped.
void ParseDotCommaList(std::string_view iText, TParseArray& oParts);

// Cuts iText at every iSeparator (found without regard to case). iTrim trims each part,
// iNoEmpty drops empty ones. With iKeepLastEmpty false an empty part after a final separator
// is never added (the presenter's rule); true keeps it like any other (the studio's).
TStringArray SplitText(std::string_view iText, std::string_view iSeparator, bool iTrim, bool iNoEmpty,
                       bool iKeepLastEmpty = true);

// As SplitText (the last empty part kept), but a double quote switches between outside and
// inside quotes and is not copied; inside quotes the separator does not cut, and two double
// quotes in a row give one that is copied.
TStringArray SplitQuotedText(std::string_view iText, std::string_view iSeparator, bool iTrim, bool iNoEmpty);
// iNoControls of the split routines: every character below 32 removed.
std::string StripControlChars(std::string_view iText);
// Upper-cased and trimmed, then only "(", ")", 0-9 and A-Z kept.
std::string StripToAlphaNum(std::string_view iText);
// Occurrences of iChar in the upper-cased text (a lower-case letter is never counted).
int CountChar(std::string_view iText, char iChar);
// A 32-bit integer: leading blanks, an optional sign, then decimal digits, or hexadecimal ones
// after "$", "x" or "0x" (up to FFFFFFFF); nothing may follow.
bool IsIntegerText(std::string_view iText);
inline double DivideOrDefault(double iValue, double iDivisor, double iDefault) {
  return iDivisor == 0 ? iDefault : iValue / iDivisor;
}
inline double DivideOrZero(double iValue, double iDivisor) { return DivideOrDefault(iValue, iDivisor, 0); }
// Some line holds iText without regard to case; false for an empty text or list.
bool ListContainsText(std::string_view iText, const TStringArray& iList);
// Lines blank after trimming go when iDeleteBlank; the rest sorted without regard to case
// (ties in byte order), ascending or in the reverse order.
void SortStrings(TStringArray& ioList, bool iDeleteBlank, bool iAscending);
// Every line trimmed; lines that become empty go.
void TrimStrings(TStringArray& ioList);

// The encoding of a text file by its first bytes: EF BB BF UTF-8, FF FE UTF-16 little-endian
// ("Unicode"), FE FF big-endian; without a mark the system's 8-bit code page ("ANSI").
enum TFileEncoding { feNone, feAnsi, feAscii, feBigEndianUnicode, feUnicode, feUTF7, feUTF8 };
TFileEncoding EncodingOfBytes(std::string_view iFirstBytes);
// "ANSI", "ASCII", "BigEndianUnicode", "Unicode", "UTF7", "UTF8"; empty for feNone.
std::string EncodingToName(TFileEncoding iEncoding);
// The encoding of one of those names (trimmed, any case); UTF-8 for any other.
TFileEncoding NameToEncoding(std::string_view iName);

// The requests of a console text: "<CRLF>" and "<NewLine>" (any case) become line breaks,
// blank lines are dropped, a line of two or more "-" alone (trimmed) ends a request. Each
// request is its lines, each ended by a line break; blank requests are left out.
TStringArray SplitCommands(std::string_view iText);

// Every "\" becomes "/" and back (server paths are written with "\" by the clients).
std::string BackslashToSlash(std::string_view iPath);
std::string SlashToBackslash(std::string_view iPath);
// iName alone when iFolder is empty, else iFolder + "\" + iName.
std::string JoinPath(std::string_view iFolder, std::string_view iName);
// What follows the last "\" (or "/").
std::string FileCaption(std::string_view iPath);

// The key form of a user text for translation tables: blanks, "-", "/" and "?" become "_",
// other characters than 0-9, A-Z, a-z and "_" are dropped, "cu" goes in front.
std::string TranslationKey(std::string_view iText);

}  // namespace zelq::client
