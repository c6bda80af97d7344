#pragma once
// Free string functions shared by the whole server. They hold no state and may be called
// from any thread. "Upper-case" changes only a to z; "trim" removes every character of
// code 32 and below at both ends. Texts are UTF-8 (base/UTF8.h checks and repairs them).
// Numbers and booleans as text are in ValueText.h, dates of imports in base/DateText.h, random
// ids in UniqueIds.h; this header includes them for the many callers that use all of them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/base/UTF8.h"

namespace zelq::core {

enum TFieldKind { fkNone, fkBoolean, fkDouble, fkInt64, fkInteger, fkString };

using TStringArray = std::vector<std::string>;

std::string UpperCase(std::string_view iText);
std::string LowerCase(std::string_view iText);
std::string Trim(std::string_view iText);
std::string TrimLeft(std::string_view iText);
std::string TrimRight(std::string_view iText);
std::string UpperTrim(std::string_view iText);
// Case-insensitive for a to z only, then by character code.
int CompareText(std::string_view iLeft, std::string_view iRight);
bool SameText(std::string_view iLeft, std::string_view iRight);
bool StartsText(std::string_view iPrefix, std::string_view iText);
// Replaces every occurrence of iFind (compared without regard to case) by iWith.
std::string ReplaceText(std::string_view iText, std::string_view iFind, std::string_view iWith);

bool IsCharInSet(char32_t iChar, std::string_view iSet);
std::string NormaliseCommandName(std::string_view iText);
bool TextAtPosition(std::string_view iPart, std::string_view iText, std::size_t iPosition);
std::string RemoveControlChars(std::string_view iText);
std::string PadLeft(std::string_view iText, std::size_t iWidth, char iFill);
std::string BracketText(std::string_view iText);
std::string QuoteText(std::string_view iText);

std::string LineName(std::string_view iLine);
std::string LineValue(std::string_view iLine);
std::string ReplaceLineName(std::string_view iLine, std::string_view iName);

void SplitText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
               bool iRemoveControls, bool iSkipEmpty);
void SplitQuotedText(std::string_view iText, TStringArray& oList, std::string_view iSeparator, bool iTrim,
                     bool iRemoveControls, bool iSkipEmpty);

// The target's whole content replaced by the source's, as one update.
void AssignStrings(TStringArray& oTarget, const TStringArray& iSource);

using base::IsValidUTF8;
using base::SanitiseUTF8;

}  // namespace zelq::core

#include "zelq/base/DateText.h"
#include "zelq/core/UniqueIds.h"
#include "zelq/core/ValueText.h"
