/*
 * Turns the bracketed argument text of a command into lists, pairs and attributes, checks names on
 * the way, and builds such text again. Paths are cut at commas first and at dots second, both
 * outside brackets only, and the brackets come off after the cut. Functions that take a TCommand
 * write the error to its output before they report failure, so the caller has only to stop. The
 * name checks return true for a refused name, while the parsers return false. A parser that fails
 * midway leaves the entries it had already stored in the array.
 */
#include "zelq/core/ParseHelpers.h"

#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "zelq/base/ErrorTexts.h"
#include "zelq/base/UTF8.h"
#include "zelq/core/Command.h"

namespace zelq::core {

// The ranges are the union, from the Unicode 15 character data, of the control characters
// (Cc, but DEL, which names have always taken), the format characters (Cf), the property
// Default_Ignorable_Code_Point (joiners, variation selectors, the Hangul fillers, tag
// characters ...) and the property White_Space but the space itself (no-break, ideographic
// and the other wide spaces, NEL, the line and paragraph separators), with the Braille
// pattern blank, which a font draws as a space.
bool IsInvisibleChar(char32_t iCode) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x0000, 0x001F},   {0x0080, 0x00A0},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
      {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
      {0x115F, 0x1160},   {0x1680, 0x1680},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},
      {0x2028, 0x202F},   {0x205F, 0x206F},   {0x2800, 0x2800},   {0x3000, 0x3000},   {0x3164, 0x3164},
      {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
  // The ranges must stay ascending and disjoint, because the first one that ends at or after the
  // code decides alone. U+00A9 lies past 0x00A0, so it meets 0x00AD, starts below it and counts as
  // visible without a look at the rest.
  for (const auto& [from, to] : kRanges)
    if (iCode <= to) return iCode >= from;
  return false;
}

namespace {

// A refused name as its error line shows it: without the characters that show nothing (a
// NUL or an escape has no place in a reply).
std::string VisiblePart(std::string_view iText) {
  std::string shown;
  for (std::size_t at = 0; at < iText.size();) {
    const std::size_t from = at;
    // NextCodePoint has moved the position past the character, so the bytes between from and at
    // are that character and are copied unchanged.
    if (!IsInvisibleChar(base::NextCodePoint(iText, at))) shown.append(iText.substr(from, at - from));
  }
  return shown;
}

}  // namespace

bool HasReservedChar(std::string_view iText) {
  for (std::size_t at = 0; at < iText.size();) {
    const auto c = static_cast<unsigned char>(iText[at]);
    // Bytes below 0x80 are whole characters in UTF-8 and need no decoding. Comma and dot pass, so
    // a name that holds one must stand in brackets inside a list.
    if (c < 0x80) {
      if (c < 32 || c == '=' || c == '[' || c == ']') return true;
      ++at;
    } else if (IsInvisibleChar(base::NextCodePoint(iText, at))) {
      return true;
    }
  }
  return false;
}

// True means refused, with the error already written. The limit counts bytes, not characters.
bool IsNameTooLong(TCommand& iCommand, std::string_view iKey, std::string_view iValue) {
  if (iValue.size() <= MaxNameBytes) return false;
  // Backs up to the start of a character so that the excerpt does not end in half of one: with a
  // two-byte character at bytes 199 and 200, byte 200 is a continuation byte, shown drops to 199
  // and the character is left out whole. Reading byte 200 relies on MaxNameBytes being at least
  // 200.
  std::size_t shown = 200;
  while (shown > 0 && (static_cast<unsigned char>(iValue[shown]) & 0xC0) == 0x80) --shown;
  iCommand.Output().Error(errors::kNameTooLong);
  iCommand.Output().Value(iKey, RemoveControlChars(iValue.substr(0, shown)) + "...");
  return true;
}

bool IsInvalidNameEx(TCommand& iCommand, std::string_view iKey, std::string_view iValue, bool iCheckEmpty,
                     bool iCheckReserved) {
  // Length comes first, so the later checks scan, and the reserved character error repeats, no
  // more than MaxNameBytes bytes. The first failing check returns, which keeps it to one error for
  // a name.
  if (IsNameTooLong(iCommand, iKey, iValue)) return true;
  if (iCheckEmpty && Trim(iValue).empty()) {
    iCommand.Output().Error(errors::EmptyKey(iKey));
    return true;
  }
  if (iCheckReserved && HasReservedChar(iValue)) {
    iCommand.Output().Error(errors::kCharIsReserved);
    iCommand.Output().Value(iKey, VisiblePart(iValue));
    return true;
  }
  return false;
}

bool IsInvalidName(TCommand& iCommand, std::string_view iKey, std::string_view iValue) {
  return IsInvalidNameEx(iCommand, iKey, iValue, true, true);
}

bool CheckFileExists(TCommand& iCommand, const std::string& iFileName) {
  if (iFileName.empty()) {
    iCommand.Output().Error(errors::kFileIsEmpty);
    return false;
  }
  // With the error code, a path that cannot be examined gives false instead of an exception. A
  // folder is reported as not found too.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(iFileName, ec)) {
    iCommand.Output().Error(errors::kFileNotFound);
    iCommand.Output().Value("File", iFileName);
    return false;
  }
  return true;
}

std::string ReplaceReservedChars(std::string_view iText) {
  std::string r;
  r.reserve(iText.size());
  // Working byte by byte is fine for UTF-8, as the bytes of longer characters are all 0x80 or
  // above. "a=[b]" becomes "a(b)". Other control characters stay.
  for (char c : iText) {
    if (c == '[')
      r += '(';
    else if (c == ']')
      r += ')';
    else if (c == '\t' || c == '\n' || c == '\r' || c == '=')
      continue;
    else
      r += c;
  }
  return r;
}

// Takes off one pair only: " [ a ] " gives "a", but "[[a]]" gives "[a]". Text must be split before
// it comes here, since "[a].[b]" would lose its outer brackets and become "a].[b".
std::string StripBrackets(std::string_view iText) {
  std::string s = Trim(iText);
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = Trim(std::string_view(s).substr(1, s.size() - 2));
  return s;
}

// Cuts at the first '=' and trims nothing: "a=b=c" gives "a" and "b=c". Text without '=' is all
// name. iText must not view oName, which is overwritten before the value is read.
void SplitNameValue(std::string_view iText, std::string& oName, std::string& oValue) {
  const auto p = iText.find('=');
  if (p == std::string_view::npos) {
    oName = std::string(iText);
    oValue.clear();
  } else {
    oName = std::string(iText.substr(0, p));
    oValue = std::string(iText.substr(p + 1));
  }
}

std::string NameOfPair(std::string_view iText) { return LineName(iText); }
std::string ValueOfPair(std::string_view iText) { return LineValue(iText); }
std::string ValueOrText(std::string_view iText) {
  return iText.find('=') == std::string_view::npos ? std::string(iText) : LineValue(iText);
}

namespace {

// Splits at iSeparator outside brackets; brackets do not nest.
std::vector<std::string_view> SplitOutsideBrackets(std::string_view iText, char iSeparator) {
  // The parts are views into iText, still with their brackets, and live no longer than it does.
  // Empty parts are kept, so there is at least one. "[a,b],c" gives "[a,b]" and "c"; after a '['
  // that is not closed, no separator counts.
  std::vector<std::string_view> parts;
  bool inside = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < iText.size(); ++i) {
    const char c = iText[i];
    if (!inside && c == '[')
      inside = true;
    else if (inside && c == ']')
      inside = false;
    else if (!inside && c == iSeparator) {
      parts.push_back(iText.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(iText.substr(start));
  return parts;
}

}  // namespace

bool SplitBracketed(std::string_view iText, char iSeparator, TStringArray& oParts) {
  oParts.clear();
  // Text of blanks, dots and brackets alone, such as "[].[]", holds no item and gives false with
  // an empty list. The cast matters where char is signed: UTF-8 bytes would be negative there and
  // pass for blanks.
  bool meaningful = false;
  for (char c : iText)
    if (!(static_cast<unsigned char>(c) <= 32 || c == '.' || c == '[' || c == ']')) {
      meaningful = true;
      break;
    }
  if (!meaningful) return false;
  for (auto part : SplitOutsideBrackets(iText, iSeparator)) oParts.push_back(StripBrackets(part));
  return true;
}

bool ParseCommaList(std::string_view iText, TStringArray& oParts) { return SplitBracketed(iText, ',', oParts); }

void ParseDotCommaList(std::string_view iText, TParseArray& oPaths) {
  oPaths.clear();
  if (iText.empty()) return;
  // "[a].[b],[c,d]" gives the paths {a, b} and {c,d}, the second with one part. Segments without
  // content are dropped, so "a,,b" gives two paths, whereas ParseCommaList keeps the empty item in
  // the middle.
  for (auto segment : SplitOutsideBrackets(iText, ',')) {
    TStringArray parts;
    if (SplitBracketed(segment, '.', parts)) oPaths.push_back(std::move(parts));
  }
}

bool ParseBoolean(TCommand& iCommand, std::string_view iText, bool& oValue) {
  if (TryTextToBool(iText, oValue)) return true;
  iCommand.Output().Error(errors::kInvalidBoolean);
  iCommand.Output().Value("Boolean", iText);
  return false;
}

bool ParseDivision(TCommand& iCommand, std::string_view iText, double& oDivisor) {
  const std::string s = UpperTrim(iText);
  if (s.empty() || s == "1" || s == "DEFAULT" || s == "NONE") {
    oDivisor = 1;
    return true;
  }
  double d;
  if (!TryTextToFloat(s, d)) {
    iCommand.Output().Error(errors::kInvalidDivision);
    iCommand.Output().Value("Division", s);
    return false;
  }
  // Zero becomes 1, so the caller can divide by the result without a check. On failure oDivisor is
  // left as it was.
  oDivisor = d == 0 ? 1 : d;
  return true;
}

bool ParseFieldValues(TCommand& iCommand, std::string_view iText, TParseValueArray& oValues) {
  oValues.clear();
  TParseArray paths;
  ParseDotCommaList(iText, paths);
  for (const auto& p : paths) {
    if (p.size() < 2) {
      iCommand.Output().Error(errors::kInvalidValue);
      return false;
    }
    // Only the field must have a name; "[F].[]" is accepted and stores an empty value.
    if (p[0].empty()) {
      iCommand.Output().Error(errors::kEmptyField);
      return false;
    }
    oValues.push_back({p[0], p[1]});
  }
  return true;
}

bool ParseCopyFields(TCommand& iCommand, std::string_view iText, TParseCopyArray& oFields) {
  oFields.clear();
  TParseArray paths;
  ParseDotCommaList(iText, paths);
  for (const auto& p : paths) {
    // Exactly two parts, and both must be filled, as each of them names a field.
    if (p.size() != 2) {
      iCommand.Output().Error(errors::kInvalidField);
      return false;
    }
    if (p[0].empty() || p[1].empty()) {
      iCommand.Output().Error(errors::kEmptyField);
      return false;
    }
    oFields.push_back({p[0], p[1]});
  }
  return true;
}

namespace {

// Reads one element [name].[value]; false after writing the error.
bool ReadAttribute(TCommand& iCommand, TStringArray iParts, bool iMakeSafe, TAttribute& oAttribute) {
  // A name alone counts as a name with an empty value. iParts is a copy, so the caller's path does
  // not grow.
  if (iParts.size() == 1) iParts.emplace_back();
  if (iParts.size() != 2) {
    iCommand.Output().Error(errors::kInvalidAttribute);
    return false;
  }
  std::string name = RemoveControlChars(iParts[0]);
  std::string value = RemoveControlChars(iParts[1]);
  // Replacing comes before the checks: a name "a=b" passes as "ab", while a name of "=" alone ends
  // up empty and is refused.
  if (iMakeSafe) {
    name = ReplaceReservedChars(name);
    value = ReplaceReservedChars(value);
  }
  if (IsInvalidNameEx(iCommand, "AttributeName", name, true, true)) return false;
  if (IsInvalidNameEx(iCommand, "AttributeValue", value, false, true)) return false;
  oAttribute = {std::move(name), std::move(value)};
  return true;
}

}  // namespace

// Adds to what the array holds. Name and value together make an entry, so one name may appear with
// several values; a repeated pair or an empty value is skipped without an error.
bool ParseAttributeList(TCommand& iCommand, std::string_view iText, bool iMakeSafe, TAttributeArray& ioAttributes) {
  if (iText.empty()) return true;
  TParseArray paths;
  ParseDotCommaList(iText, paths);
  // Indexed so that a long list is not compared with itself pair by pair.
  std::set<std::pair<std::string, std::string>> known;
  for (const auto& e : ioAttributes) known.emplace(UpperTrim(e.Name), UpperTrim(e.Value));
  for (auto& p : paths) {
    TAttribute a;
    if (!ReadAttribute(iCommand, p, iMakeSafe, a)) return false;
    if (a.Value.empty()) continue;
    if (known.emplace(UpperTrim(a.Name), UpperTrim(a.Value)).second) ioAttributes.push_back(std::move(a));
  }
  return true;
}

// Here the name alone makes an entry and the last value wins, even an empty one. "[Color].[Red]"
// followed by "[COLOR].[Blue]" leaves one entry, Color with Blue, in its first place and spelling.
bool ParseAttributeLines(TCommand& iCommand, bool iMakeSafe, TAttributeArray& ioAttributes) {
  // The first entry of each name, found without walking the array for every attribute.
  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < ioAttributes.size(); ++i) index.emplace(UpperTrim(ioAttributes[i].Name), i);
  for (const std::string_view line : TArguments(iCommand).All("ATTRIBUTE")) {
    TParseArray paths;
    ParseDotCommaList(line, paths);
    for (auto& p : paths) {
      TAttribute a;
      if (!ReadAttribute(iCommand, p, iMakeSafe, a)) return false;
      // The size before the push is the position the new attribute will get, so the index stays
      // right without a second lookup.
      const auto [it, added] = index.emplace(UpperTrim(a.Name), ioAttributes.size());
      if (added)
        ioAttributes.push_back(std::move(a));
      else
        ioAttributes[it->second].Value = std::move(a.Value);
    }
  }
  return true;
}

bool ParseStandardAttributes(TCommand& iCommand, std::string_view iText, TStringArray& ioNames) {
  if (iText.empty()) return true;
  TStringArray names;
  ParseCommaList(iText, names);
  std::unordered_set<std::string> known;
  for (const auto& e : ioNames) known.insert(UpperTrim(e));
  for (const auto& n : names) {
    if (IsInvalidNameEx(iCommand, "StandardAttribute", n, true, true)) return false;
    // A repeat is an error here, also when the name was in ioNames before the call. Empty items
    // have been refused above, so "a,,b" fails.
    if (!known.insert(UpperTrim(n)).second) {
      iCommand.Output().Error(errors::kStandardAttributeDouble);
      iCommand.Output().Value("StandardAttribute", n);
      return false;
    }
    ioNames.push_back(n);
  }
  return true;
}

// Writes the form that ParseAttributeList reads, such as "[Color].[Red],[Size].[]". Nothing is
// escaped: a bracket inside a name or value would shift the cuts, and ReadAttribute refuses those.
std::string AttributesToText(const TAttributeArray& iAttributes) {
  std::string r;
  for (const auto& a : iAttributes) {
    if (!r.empty()) r += ",";
    r += "[" + a.Name + "].[" + a.Value + "]";
  }
  return r;
}

// The brackets keep a comma inside an item from splitting it: "a" and "b,c" give "[a],[b,c]",
// which ParseCommaList reads as two items again.
std::string ListToBracketText(const TStringArray& iStrings) {
  std::string r;
  for (const auto& s : iStrings) {
    if (!r.empty()) r += ",";
    r += "[" + s + "]";
  }
  return r;
}

}  // namespace zelq::core
