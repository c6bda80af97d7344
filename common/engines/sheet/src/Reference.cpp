/*
 * Converts between reference text and areas with zero-based indexes, in both A1 and R1C1 notation.
 * Parsing goes through ParseWith, which reads one or two parts with the reader of the notation and
 * lets Combine order them into an area. Relative R1C1 coordinates are resolved against a host cell
 * while reading, so areas always hold real positions plus flags telling which edges are absolute.
 * The writers reverse this, and QuotedSheet uses the parsers to see which captions would be
 * mistaken for references.
 */
#include "zelq/sheet/Reference.h"

#include <cctype>

namespace zelq::sheet {

namespace {

// Compares ASCII ranges directly, so the result does not depend on the locale and bytes of
// accented letters do not count.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Reads an unsigned decimal into oValue, capped so that overflow cannot happen.
bool ReadNumber(std::string_view& ioText, std::int64_t& oValue) {
  std::size_t i = 0;
  std::int64_t value = 0;
  while (i < ioText.size() && IsDigit(ioText[i])) {
    // Once the value reaches nine digits, further digits are consumed but no longer added:
    // "1234567890123" yields 123456789. It stays large, leaving the range checks of the callers to
    // refuse it.
    if (value < 100000000) value = value * 10 + (ioText[i] - '0');
    ++i;
  }
  if (i == 0) return false;
  oValue = value;
  ioText.remove_prefix(i);
  return true;
}

// One A1 part: [$]letters[$]digits, or only the column or only the row part.
struct TPart {
  // Column and Row are zero-based and mean something only when the matching Has flag is set.
  bool HasColumn = false, HasRow = false, AbsColumn = false, AbsRow = false;
  std::int32_t Column = 0, Row = 0;
};

// Works on a copy and advances ioText only on success. On failure oPart may be half filled, so
// callers must discard it.
bool ReadPartA1(std::string_view& ioText, TPart& oPart) {
  std::string_view text = ioText;
  bool abs = false;
  if (!text.empty() && text[0] == '$') {
    abs = true;
    text.remove_prefix(1);
  }
  std::size_t letters = 0;
  while (letters < text.size() && IsLetter(text[letters])) ++letters;
  if (letters > 0) {
    if (letters > 3) return false;
    const std::int32_t column = ColumnOfLetters(text.substr(0, letters));
    if (column < 0) return false;
    oPart.HasColumn = true;
    oPart.AbsColumn = abs;
    oPart.Column = column;
    text.remove_prefix(letters);
    // The first "$" belonged to the column, so the row needs its own: "$A1" fixes only the column,
    // "A$1" only the row. Without letters, as in "$1", the first "$" passes to the row.
    abs = false;
    if (!text.empty() && text[0] == '$') {
      abs = true;
      text.remove_prefix(1);
    }
  }
  if (!text.empty() && IsDigit(text[0])) {
    std::int64_t row = 0;
    ReadNumber(text, row);
    // Rows are written from 1, so "A0" is refused.
    if (row < 1 || row > kRowCount) return false;
    oPart.HasRow = true;
    oPart.AbsRow = abs;
    oPart.Row = static_cast<std::int32_t>(row - 1);
  } else if (abs) {
    return false;  // a "$" with nothing after it
  }
  if (!oPart.HasColumn && !oPart.HasRow) return false;
  ioText = text;
  return true;
}

// One R1C1 coordinate: "R" then nothing (same row), a number (absolute) or [offset].
bool ReadCoordinateR1C1(std::string_view& ioText, char iLetter, std::int32_t iBase, std::int32_t iLast, bool& oPresent,
                        bool& oAbsolute, std::int32_t& oIndex) {
  oPresent = false;
  // A missing letter is not an error, since "C3" has no row part. ReadPartR1C1 checks that at
  // least one coordinate was present.
  if (ioText.empty() || Upper(ioText[0]) != iLetter) return true;
  std::string_view text = ioText.substr(1);
  oPresent = true;
  if (!text.empty() && text[0] == '[') {
    text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
      negative = text[0] == '-';
      text.remove_prefix(1);
    }
    std::int64_t offset = 0;
    if (!ReadNumber(text, offset) || text.empty() || text[0] != ']') return false;
    text.remove_prefix(1);
    // With base 4, "[-2]" gives index 2. Offsets leading off the sheet are refused rather than
    // wrapped around.
    const std::int64_t index = iBase + (negative ? -offset : offset);
    if (index < 0 || index > iLast) return false;
    oAbsolute = false;
    oIndex = static_cast<std::int32_t>(index);
  } else if (!text.empty() && IsDigit(text[0])) {
    std::int64_t index = 0;
    ReadNumber(text, index);
    // Absolute numbers start at 1 while iLast is a zero-based index, hence the + 1.
    if (index < 1 || index > iLast + 1) return false;
    oAbsolute = true;
    oIndex = static_cast<std::int32_t>(index - 1);
  } else {
    oAbsolute = false;
    oIndex = iBase;
  }
  ioText = text;
  return true;
}

// The row must come before the column. In "C3R2" only "C3" is read, and ParseWith then fails on
// the rest.
bool ReadPartR1C1(std::string_view& ioText, TCell iHost, TPart& oPart) {
  std::string_view text = ioText;
  bool present = false, abs = false;
  std::int32_t index = 0;
  if (!ReadCoordinateR1C1(text, 'R', iHost.Row, kLastRow, present, abs, index)) return false;
  if (present) {
    oPart.HasRow = true;
    oPart.AbsRow = abs;
    oPart.Row = index;
  }
  if (!ReadCoordinateR1C1(text, 'C', iHost.Column, kLastColumn, present, abs, index)) return false;
  if (present) {
    oPart.HasColumn = true;
    oPart.AbsColumn = abs;
    oPart.Column = index;
  }
  if (!oPart.HasColumn && !oPart.HasRow) return false;
  ioText = text;
  return true;
}

std::optional<TArea> Combine(const TPart& a, const TPart& b, bool iPair, bool iSingleLines = false) {
  TArea area;
  // A lone row or column is paired with itself, so "R2" takes the whole-row branch below.
  if (!iPair && iSingleLines && a.HasColumn != a.HasRow) return Combine(a, a, true);
  if (!iPair) {
    if (!a.HasColumn || !a.HasRow) return std::nullopt;
    area.Top = area.Bottom = a.Row;
    area.Left = area.Right = a.Column;
    area.AbsTop = area.AbsBottom = a.AbsRow;
    area.AbsLeft = area.AbsRight = a.AbsColumn;
    return area;
  }
  // Both ends must be of one kind, so "A1:B" is no area.
  if (a.HasColumn != b.HasColumn || a.HasRow != b.HasRow) return std::nullopt;
  if (a.HasColumn && a.HasRow) {
    area.Top = std::min(a.Row, b.Row);
    area.Bottom = std::max(a.Row, b.Row);
    area.Left = std::min(a.Column, b.Column);
    area.Right = std::max(a.Column, b.Column);
    // Each flag travels with its own coordinate when the corners are swapped: "B$5:A2" becomes
    // rows 1 to 4 with only the bottom absolute. On a tie the top takes the flag of the first part
    // and the bottom that of the second.
    area.AbsTop = a.Row <= b.Row ? a.AbsRow : b.AbsRow;
    area.AbsBottom = a.Row <= b.Row ? b.AbsRow : a.AbsRow;
    area.AbsLeft = a.Column <= b.Column ? a.AbsColumn : b.AbsColumn;
    area.AbsRight = a.Column <= b.Column ? b.AbsColumn : a.AbsColumn;
  } else if (a.HasColumn) {  // whole columns
    area.Top = 0;
    area.Bottom = kLastRow;
    area.Left = std::min(a.Column, b.Column);
    area.Right = std::max(a.Column, b.Column);
    // The text names no rows here, so the full height is marked absolute.
    area.AbsTop = area.AbsBottom = true;
    area.AbsLeft = a.Column <= b.Column ? a.AbsColumn : b.AbsColumn;
    area.AbsRight = a.Column <= b.Column ? b.AbsColumn : a.AbsColumn;
  } else {  // whole rows
    area.Left = 0;
    area.Right = kLastColumn;
    area.Top = std::min(a.Row, b.Row);
    area.Bottom = std::max(a.Row, b.Row);
    area.AbsLeft = area.AbsRight = true;
    area.AbsTop = a.Row <= b.Row ? a.AbsRow : b.AbsRow;
    area.AbsBottom = a.Row <= b.Row ? b.AbsRow : a.AbsRow;
  }
  return area;
}

// iSingleLines: one part alone may name a whole row or column (R1C1's "R2", "C3").
template <typename ReadPart>
std::optional<TArea> ParseWith(std::string_view iText, ReadPart&& iRead, bool iSingleLines) {
  // iRead eats what it understands from iText. Anything left over after the first part must be ":"
  // and a second part that uses up the text.
  TPart a, b;
  if (!iRead(iText, a)) return std::nullopt;
  if (iText.empty()) return Combine(a, a, false, iSingleLines);
  if (iText[0] != ':') return std::nullopt;
  iText.remove_prefix(1);
  if (!iRead(iText, b) || !iText.empty()) return std::nullopt;
  return Combine(a, b, true);
}

std::string RowPart(std::int32_t iRow, bool iAbs) { return (iAbs ? "$" : "") + std::to_string(iRow + 1); }
std::string ColumnPart(std::int32_t iColumn, bool iAbs) { return (iAbs ? "$" : "") + ColumnLetters(iColumn); }

// The inverse of ReadCoordinateR1C1: index 2 gives "R3" when absolute, "R[-2]" relative to base 4,
// and a bare "R" when the base is also 2.
std::string CoordinateR1C1(char iLetter, std::int32_t iIndex, bool iAbs, std::int32_t iBase) {
  std::string text(1, iLetter);
  if (iAbs) return text + std::to_string(iIndex + 1);
  if (iIndex != iBase) text += "[" + std::to_string(iIndex - iBase) + "]";
  return text;
}

}  // namespace

TArea CellArea(std::int32_t iRow, std::int32_t iColumn, bool iAbsolute) {
  TArea area;
  area.Top = area.Bottom = iRow;
  area.Left = area.Right = iColumn;
  area.AbsTop = area.AbsBottom = area.AbsLeft = area.AbsRight = iAbsolute;
  return area;
}

TArea Absolute(TArea iArea) {
  iArea.AbsTop = iArea.AbsBottom = iArea.AbsLeft = iArea.AbsRight = true;
  return iArea;
}

std::string ColumnLetters(std::int32_t iColumn) {
  std::string letters;
  std::int32_t n = iColumn + 1;
  while (n > 0) {
    // Letters run from 1 to 26 with no zero, so 1 is taken off before each division. Column 27
    // starts as n = 28, yields "B", leaves n = 1, yields "A" and ends as "AB".
    const std::int32_t digit = (n - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    n = (n - 1) / 26;
  }
  return letters;
}

// Returns -1 for empty text, other characters or a column past the last. The limit of three
// letters keeps n at 18278 or below, so it cannot overflow.
std::int32_t ColumnOfLetters(std::string_view iLetters) {
  if (iLetters.empty() || iLetters.size() > 3) return -1;
  std::int32_t n = 0;
  for (char c : iLetters) {
    if (!IsLetter(c)) return -1;
    n = n * 26 + (Upper(c) - 'A' + 1);
  }
  return n - 1 <= kLastColumn ? n - 1 : -1;
}

std::string AreaTextA1(const TArea& iArea) {
  // An area covering the whole sheet is both whole rows and whole columns, and is written with its
  // two corners instead.
  if (iArea.WholeColumns() && !iArea.WholeRows())
    return ColumnPart(iArea.Left, iArea.AbsLeft) + ":" + ColumnPart(iArea.Right, iArea.AbsRight);
  if (iArea.WholeRows() && !iArea.WholeColumns())
    return RowPart(iArea.Top, iArea.AbsTop) + ":" + RowPart(iArea.Bottom, iArea.AbsBottom);
  std::string first = ColumnPart(iArea.Left, iArea.AbsLeft) + RowPart(iArea.Top, iArea.AbsTop);
  // The flags must agree as well: "A$1:A1" is one cell, but shortening it would lose one of its
  // flags.
  if (iArea.Top == iArea.Bottom && iArea.Left == iArea.Right && iArea.AbsTop == iArea.AbsBottom &&
      iArea.AbsLeft == iArea.AbsRight)
    return first;
  return first + ":" + ColumnPart(iArea.Right, iArea.AbsRight) + RowPart(iArea.Bottom, iArea.AbsBottom);
}

std::string AreaTextR1C1(const TArea& iArea, TCell iHost) {
  if (iArea.WholeColumns() && !iArea.WholeRows()) {
    std::string text = CoordinateR1C1('C', iArea.Left, iArea.AbsLeft, iHost.Column);
    // A single column can stand alone as "C3" here because ParseAreaR1C1 accepts lone lines,
    // whereas A1 text needs "C:C".
    if (iArea.Left == iArea.Right && iArea.AbsLeft == iArea.AbsRight) return text;
    return text + ":" + CoordinateR1C1('C', iArea.Right, iArea.AbsRight, iHost.Column);
  }
  if (iArea.WholeRows() && !iArea.WholeColumns()) {
    std::string text = CoordinateR1C1('R', iArea.Top, iArea.AbsTop, iHost.Row);
    if (iArea.Top == iArea.Bottom && iArea.AbsTop == iArea.AbsBottom) return text;
    return text + ":" + CoordinateR1C1('R', iArea.Bottom, iArea.AbsBottom, iHost.Row);
  }
  std::string first = CoordinateR1C1('R', iArea.Top, iArea.AbsTop, iHost.Row) +
                      CoordinateR1C1('C', iArea.Left, iArea.AbsLeft, iHost.Column);
  if (iArea.Top == iArea.Bottom && iArea.Left == iArea.Right && iArea.AbsTop == iArea.AbsBottom &&
      iArea.AbsLeft == iArea.AbsRight)
    return first;
  return first + ":" + CoordinateR1C1('R', iArea.Bottom, iArea.AbsBottom, iHost.Row) +
         CoordinateR1C1('C', iArea.Right, iArea.AbsRight, iHost.Column);
}

std::optional<TArea> ParseAreaA1(std::string_view iText) { return ParseWith(iText, ReadPartA1, false); }

std::optional<TArea> ParseAreaR1C1(std::string_view iText, TCell iHost) {
  return ParseWith(
      iText, [iHost](std::string_view& t, TPart& p) { return ReadPartR1C1(t, iHost, p); }, true);
}

std::optional<TArea> ParseArea(std::string_view iText) {
  // A1 wins where both notations fit: "R2" is the cell in column R, not the second row. "R1C1"
  // fails as A1 because "C1" is left over, and is then read relative to a default TCell.
  if (auto area = ParseAreaA1(iText)) return area;
  return ParseAreaR1C1(iText, TCell{});
}

std::string QuotedSheet(std::string_view iCaption) {
  // An empty caption or one starting with a digit is never plain and gets quotes.
  bool plain = !iCaption.empty() && (IsLetter(iCaption[0]) || iCaption[0] == '_');
  for (char c : iCaption)
    if (!(IsLetter(c) || IsDigit(c) || c == '_' || c == '.')) plain = false;
  // A caption that reads as a cell ("A1", "R1C1") must be quoted as well.
  if (plain && (ParseAreaA1(iCaption) || ParseAreaR1C1(iCaption, TCell{}))) plain = false;
  if (plain) return std::string(iCaption);
  std::string text = "'";
  for (char c : iCaption) {
    text += c;
    // A quote inside the caption is doubled, so Bob's becomes 'Bob''s'.
    if (c == '\'') text += '\'';
  }
  return text + "'";
}

}  // namespace zelq::sheet
