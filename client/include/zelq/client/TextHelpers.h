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
