#pragma once
// The text rules of the text formula items over plain texts. Texts are UTF-8; lengths,
// positions (from 1) and order count UTF-16 code units, as the clients count them, so a
// character beyond U+FFFF is two units long. A cut through such a pair leaves U+FFFD for the
// broken half. Case folding knows only a to z. Free functions without state, for any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::formulas {

// The code units from iStart on, at most iCount of them: a start below 1 counts as 1, one
// beyond the end gives the empty text, a negative count none.
std::string TextCopy(std::string_view iText, std::int64_t iStart, std::int64_t iCount);
// The same into a text that keeps its capacity (iText must not be oText).
void TextCopy(std::string_view iText, std::int64_t iStart, std::int64_t iCount, std::string& oText);
// The text without at most iCount units from iStart on; unchanged for a start outside the
// text or a count of 0 or below.
std::string TextDelete(std::string_view iText, std::int64_t iStart, std::int64_t iCount);
void TextDelete(std::string_view iText, std::int64_t iStart, std::int64_t iCount, std::string& oText);
// Position of the first occurrence of iPart in iWhole (exact units), 0 when there is none or
// either text is empty.
std::int64_t TextPos(std::string_view iPart, std::string_view iWhole);
std::int64_t TextLength(std::string_view iText);
// Ordinal by code units with a to z as A to Z: the difference of the first two units that
// differ, else the difference of the lengths.
std::int64_t CompareTextUnits(std::string_view iLeft, std::string_view iRight);
// The three texts joined by single blanks, then trimmed of codes up to 32 at both ends.
std::string ConcatWithSpace(std::string_view iFirst, std::string_view iSecond, std::string_view iThird);
// Only the digits 0 to 9 of the text.
std::string NumberChars(std::string_view iText);

// The label lines of a "Case" item ("label=text"), kept sorted without regard to case; a line
// equal to one already held (without regard to case) is not added.
class TLabelList {
public:
  void Add(std::string_view iLine);
  // The text after the first "=" of the first line (in sorted order) whose label equals
  // iKey without regard to case; none when no line matches (a line without "=" never does).
  bool Find(std::string_view iKey, std::string_view& oText) const;
  const std::vector<std::string>& Lines() const { return FLines; }
  void Clear() { FLines.clear(); }

private:
  std::vector<std::string> FLines;
};

// Whether iValue is one of iList without regard to case (the same length in code units and
// equal after folding a to z).
bool TextInList(std::string_view iValue, const std::vector<std::string>& iList);

// The lines of a list kept in a file as one text, each line ended by CR LF; the reader splits
// at CR LF, CR or LF and drops nothing but the break after the last line.
std::string JoinLines(const std::vector<std::string>& iLines);
std::vector<std::string> SplitLines(std::string_view iText);

}  // namespace zelq::formulas
