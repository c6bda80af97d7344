#pragma once
// Taking bracketed, dotted and comma-separated values apart, and checking names, booleans,
// divisors, field pairs and attribute lists. The checks write the server's error sentence
// into the running command. Free functions without state.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/TextHelpers.h"

namespace zelq::core {

class TCommand;

using TParseArray = std::vector<TStringArray>;
struct TParseValue {
  std::string Field;
  std::string Value;
};
using TParseValueArray = std::vector<TParseValue>;
struct TParseCopy {
  std::string Field1;
  std::string Field2;
};
using TParseCopyArray = std::vector<TParseCopy>;
struct TAttribute {
  std::string Name;
  std::string Value;
};
using TAttributeArray = std::vector<TAttribute>;

// A character that shows nothing of its own or looks like a space: two names that differ
// only in such characters look alike. The control and format characters (zero-width space,
// joiners, direction marks, the byte order mark ...), the characters Unicode lets a renderer
// ignore (variation selectors, the Hangul fillers, the combining grapheme joiner ...) and
// every white space but the space itself (no-break and ideographic spaces, NEL ...).
bool IsInvisibleChar(char32_t iCode);
// Characters that names must not hold: "=", "[", "]" and every invisible character, so that
// no two names look alike.
bool HasReservedChar(std::string_view iText);
// The longest name (item, sum, caption, any name the checks below see), in UTF-8 bytes:
// far beyond what anyone names a thing, small enough that no line of a file becomes a name
// of megabytes.
inline constexpr std::size_t MaxNameBytes = 4096;
// A name longer than MaxNameBytes: "Name too long." and the line key=<its first 200
// characters>..., true.
bool IsNameTooLong(TCommand& iCommand, std::string_view iKey, std::string_view iValue);
// Every name longer than MaxNameBytes fails; with check empty, an empty name fails; with
// check reserved, a name holding a reserved character fails.
bool IsInvalidNameEx(TCommand& iCommand, std::string_view iKey, std::string_view iValue, bool iCheckEmpty,
                     bool iCheckReserved);
bool IsInvalidName(TCommand& iCommand, std::string_view iKey, std::string_view iValue);
bool CheckFileExists(TCommand& iCommand, const std::string& iFileName);
std::string ReplaceReservedChars(std::string_view iText);

std::string StripBrackets(std::string_view iText);
void SplitNameValue(std::string_view iText, std::string& oName, std::string& oValue);
std::string NameOfPair(std::string_view iText);
std::string ValueOfPair(std::string_view iText);
std::string ValueOrText(std::string_view iText);
bool SplitBracketed(std::string_view iText, char iSeparator, TStringArray& oParts);
bool ParseCommaList(std::string_view iText, TStringArray& oParts);
void ParseDotCommaList(std::string_view iText, TParseArray& oPaths);

bool ParseBoolean(TCommand& iCommand, std::string_view iText, bool& oValue);
bool ParseDivision(TCommand& iCommand, std::string_view iText, double& oDivisor);
bool ParseFieldValues(TCommand& iCommand, std::string_view iText, TParseValueArray& oValues);
bool ParseCopyFields(TCommand& iCommand, std::string_view iText, TParseCopyArray& oFields);
bool ParseAttributeList(TCommand& iCommand, std::string_view iText, bool iMakeSafe, TAttributeArray& ioAttributes);
bool ParseAttributeLines(TCommand& iCommand, bool iMakeSafe, TAttributeArray& ioAttributes);
bool ParseStandardAttributes(TCommand& iCommand, std::string_view iText, TStringArray& ioNames);

std::string AttributesToText(const TAttributeArray& iAttributes);
std::string ListToBracketText(const TStringArray& iStrings);

}  // namespace zelq::core
