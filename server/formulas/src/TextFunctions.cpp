/*
 * Text operations that count in UTF-16 code units while the texts stay UTF-8. Copy, delete and
 * length take a quick path for pure ASCII, where one byte is one unit, and convert to UTF-16 only
 * when a cut in other text needs it. Comparison walks both texts through TUnitReader and builds no
 * converted copy. Below these stand the label list, a membership test and the pair JoinLines and
 * SplitLines, which turn a list into one text and back.
 */
#include "TextFunctions.h"

#include <algorithm>

#include "zelq/base/UTF8.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::formulas {

namespace {

bool IsASCII(std::string_view iText) {
  return std::all_of(iText.begin(), iText.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The UTF-16 code units of a UTF-8 text, one at a time, without building the UTF-16 text.
class TUnitReader {
public:
  explicit TUnitReader(std::string_view iText) : FText(iText) {}
  // A low half still waiting counts as text, so a pair at the very end is not cut short.
  bool AtEnd() const { return FLow == 0 && FPos >= FText.size(); }
  // Must not be called at the end of the text. A character beyond U+FFFF is given in two calls:
  // U+1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D now and whose lower ten bits give
  // 0xDE00 on the next call.
  char16_t Next() {
    if (FLow != 0) {
      const char16_t r = FLow;
      // Zero can mean "nothing waiting" because a low half is at least 0xDC00.
      FLow = 0;
      return r;
    }
    const char32_t c = base::NextCodePoint(FText, FPos);
    if (c < 0x10000) return static_cast<char16_t>(c);
    FLow = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
  }
  std::int64_t Remaining() {
    std::int64_t n = FLow != 0 ? 1 : 0;
    // The position is limited to the size because substr throws for a start beyond the end.
    n += static_cast<std::int64_t>(base::UTF16Length(FText.substr(std::min(FPos, FText.size()))));
    return n;
  }

private:
  std::string_view FText;
  std::size_t FPos = 0;
  char16_t FLow = 0;  // the second half of a pair still to give
};

inline char16_t UpperUnit(char16_t iUnit) { return iUnit >= u'a' && iUnit <= u'z' ? iUnit - (u'a' - u'A') : iUnit; }

// The part of the text at units [iFrom, iFrom + iCount), both inside the text.
void UnitSlice(std::string_view iText, std::int64_t iFrom, std::int64_t iCount, std::string& oText) {
  if (IsASCII(iText)) {
    oText.assign(iText.substr(static_cast<std::size_t>(iFrom), static_cast<std::size_t>(iCount)));
    return;
  }
  const std::u16string units = base::UTF8ToUTF16(iText);
  oText = base::UTF16ToUTF8(
      std::u16string_view(units).substr(static_cast<std::size_t>(iFrom), static_cast<std::size_t>(iCount)));
}

}  // namespace

std::int64_t TextLength(std::string_view iText) {
  return IsASCII(iText) ? static_cast<std::int64_t>(iText.size()) : static_cast<std::int64_t>(base::UTF16Length(iText));
}

void TextCopy(std::string_view iText, std::int64_t iStart, std::int64_t iCount, std::string& oText) {
  const std::int64_t length = TextLength(iText);
  // The start is limited first, which keeps the upper bound of the count at 0 or more. For "hello"
  // with start 4 and count 10, the length is 5, the count becomes 2 and the result is "lo"; start
  // 9 becomes 6 and leaves a count of 0.
  const std::int64_t start = std::clamp<std::int64_t>(iStart, 1, length + 1);
  const std::int64_t count = std::clamp<std::int64_t>(iCount, 0, length - start + 1);
  // A count equal to the length is possible only from start 1, so the whole text is assigned
  // without a conversion.
  if (count == 0)
    oText.clear();
  else if (count == length)
    oText.assign(iText);
  else
    UnitSlice(iText, start - 1, count, oText);
}

std::string TextCopy(std::string_view iText, std::int64_t iStart, std::int64_t iCount) {
  std::string r;
  TextCopy(iText, iStart, iCount, r);
  return r;
}

void TextDelete(std::string_view iText, std::int64_t iStart, std::int64_t iCount, std::string& oText) {
  const std::int64_t length = TextLength(iText);
  if (iStart < 1 || iStart > length || iCount <= 0) {
    oText.assign(iText);
    return;
  }
  // Limiting the count by subtraction avoids adding it to the start, which could overflow for a
  // very large count. For "hello" with start 2 and count 3 the limit is 4, so 3 units go and "ho"
  // remains.
  const std::int64_t count = std::min(iCount, length - iStart + 1);
  if (IsASCII(iText)) {
    const auto from = static_cast<std::size_t>(iStart - 1);
    oText.assign(iText.substr(0, from));
    oText.append(iText.substr(from + static_cast<std::size_t>(count)));
    return;
  }
  std::u16string units = base::UTF8ToUTF16(iText);
  units.erase(static_cast<std::size_t>(iStart - 1), static_cast<std::size_t>(count));
  oText = base::UTF16ToUTF8(units);
}

std::string TextDelete(std::string_view iText, std::int64_t iStart, std::int64_t iCount) {
  std::string r;
  TextDelete(iText, iStart, iCount, r);
  return r;
}

std::int64_t TextPos(std::string_view iPart, std::string_view iWhole) {
  if (iPart.empty() || iWhole.empty()) return 0;
  // Well-formed UTF-8 matches only at character starts, so a byte match is a unit match.
  const std::size_t at = iWhole.find(iPart);
  if (at == std::string_view::npos) return 0;
  // The byte offset becomes a unit position by measuring the text in front of the match. In "éb"
  // the "b" is at byte 2, but the text before it is one unit long, so the result is 2.
  return TextLength(iWhole.substr(0, at)) + 1;
}

// Both texts are folded unit by unit, so "abc" against "ABd" gives -1, from C and D. When one text
// is the start of the other, the units left decide: "ab" against "abcd" gives -2. The halves of a
// pair compare as units, so a character beyond U+FFFF sorts before U+E000.
std::int64_t CompareTextUnits(std::string_view iLeft, std::string_view iRight) {
  TUnitReader left(iLeft), right(iRight);
  while (!left.AtEnd() && !right.AtEnd()) {
    const char16_t a = UpperUnit(left.Next());
    const char16_t b = UpperUnit(right.Next());
    if (a != b) return static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
  }
  return left.Remaining() - right.Remaining();
}

// The blanks are added even around an empty text, and only the ends are trimmed: "a", "" and "c"
// give "a" and "c" with two blanks between them.
std::string ConcatWithSpace(std::string_view iFirst, std::string_view iSecond, std::string_view iThird) {
  std::string r;
  r.reserve(iFirst.size() + iSecond.size() + iThird.size() + 2);
  r.append(iFirst).append(1, ' ').append(iSecond).append(1, ' ').append(iThird);
  return core::Trim(r);
}

// Signs and separators are dropped as well, so "-1,5" gives "15". Bytes of characters beyond ASCII
// lie above the digits and never match.
std::string NumberChars(std::string_view iText) {
  std::string r;
  for (const char c : iText)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

void TLabelList::Add(std::string_view iLine) {
  const auto at = std::lower_bound(FLines.begin(), FLines.end(), iLine, [](const std::string& a, std::string_view b) {
    return core::CompareText(a, b) < 0;
  });
  // The whole line is compared, not just its label: "A=1" and "a=2" are both kept, while "a=1"
  // after "A=1" is dropped.
  if (at != FLines.end() && core::CompareText(*at, iLine) == 0) return;
  FLines.insert(at, std::string(iLine));
}

// Scans from the front because the order is that of whole lines, not of labels. The text returned
// is a view into the list and is valid only until the list changes or goes away.
bool TLabelList::Find(std::string_view iKey, std::string_view& oText) const {
  for (const std::string& line : FLines) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && core::SameText(std::string_view(line).substr(0, equals), iKey)) {
      oText = std::string_view(line).substr(equals + 1);
      return true;
    }
  }
  return false;
}

bool TextInList(std::string_view iValue, const std::vector<std::string>& iList) {
  return std::any_of(iList.begin(), iList.end(), [&](const std::string& e) { return core::SameText(e, iValue); });
}

// A line that itself contains a CR or LF comes back from SplitLines as more than one line.
std::string JoinLines(const std::vector<std::string>& iLines) {
  std::string r;
  for (const std::string& line : iLines) r.append(line).append("\r\n");
  return r;
}

std::vector<std::string> SplitLines(std::string_view iText) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i < iText.size()) {
    const std::size_t e = iText.find_first_of("\r\n", i);
    if (e == std::string_view::npos) {
      r.emplace_back(iText.substr(i));
      break;
    }
    r.emplace_back(iText.substr(i, e - i));
    // CR LF is stepped over as one break, so "a", CR LF, CR LF, "b" gives "a", an empty line and
    // "b". A break at the very end moves the index to the size and ends the loop without adding an
    // empty line.
    i = e + (iText[e] == '\r' && e + 1 < iText.size() && iText[e + 1] == '\n' ? 2 : 1);
  }
  return r;
}

}  // namespace zelq::formulas
