#pragma once
// Cell and area addresses, and their A1 and R1C1 texts. Rows and columns are zero-based.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelq::sheet {

inline constexpr std::int32_t kRowCount = 1048576;
inline constexpr std::int32_t kColumnCount = 16384;
inline constexpr std::int32_t kLastRow = kRowCount - 1;
inline constexpr std::int32_t kLastColumn = kColumnCount - 1;

struct TCell {
  std::int32_t Row = 0;
  std::int32_t Column = 0;
  bool operator==(const TCell& iOther) const { return Row == iOther.Row && Column == iOther.Column; }
};

// A rectangle of cells, both corners included. The flags say which parts are written with "$".
struct TArea {
  std::int32_t Top = 0;
  std::int32_t Left = 0;
  std::int32_t Bottom = 0;
  std::int32_t Right = 0;
  bool AbsTop = false, AbsLeft = false, AbsBottom = false, AbsRight = false;
  bool IsCell() const { return Top == Bottom && Left == Right && !WholeColumns() && !WholeRows(); }
  bool WholeColumns() const { return Top == 0 && Bottom == kLastRow; }
  bool WholeRows() const { return Left == 0 && Right == kLastColumn; }
  bool Contains(std::int32_t iRow, std::int32_t iColumn) const {
    return iRow >= Top && iRow <= Bottom && iColumn >= Left && iColumn <= Right;
  }
  std::int64_t CellCount() const {
    return static_cast<std::int64_t>(Bottom - Top + 1) * static_cast<std::int64_t>(Right - Left + 1);
  }
  bool SameCells(const TArea& iOther) const {
    return Top == iOther.Top && Left == iOther.Left && Bottom == iOther.Bottom && Right == iOther.Right;
  }
  bool operator==(const TArea& iOther) const {
    return SameCells(iOther) && AbsTop == iOther.AbsTop && AbsLeft == iOther.AbsLeft && AbsBottom == iOther.AbsBottom &&
           AbsRight == iOther.AbsRight;
  }
};

TArea CellArea(std::int32_t iRow, std::int32_t iColumn, bool iAbsolute = false);
TArea Absolute(TArea iArea);

// Cells inserted (Count > 0) or deleted (Count < 0) in a band: with Rows at row At of the
// columns From..To, the cells below moving down or up; with Columns at column At of the rows
// From..To, the cells to the right moving right or left. Everything that follows cells asks
// the band where an index along its axis goes, so both directions share one set of rules.
enum class TAxis { Rows, Columns };

struct TBandShift {
  TAxis Axis = TAxis::Rows;
  std::int32_t At = 0;
  std::int32_t Count = 0;
  std::int32_t From = 0;
  std::int32_t To = 0;

  bool ByRows() const { return Axis == TAxis::Rows; }
  // The last index along the axis and across it.
  std::int32_t Limit() const { return ByRows() ? kLastRow : kLastColumn; }
  std::int32_t AcrossLimit() const { return ByRows() ? kLastColumn : kLastRow; }
  // The band spans the whole sheet across: whole rows (or columns) are inserted or deleted.
  bool Whole() const { return From == 0 && To == AcrossLimit(); }
  std::int32_t Along(std::int32_t iRow, std::int32_t iColumn) const { return ByRows() ? iRow : iColumn; }
  std::int32_t Across(std::int32_t iRow, std::int32_t iColumn) const { return ByRows() ? iColumn : iRow; }
  bool InBand(std::int32_t iRow, std::int32_t iColumn) const {
    const std::int32_t across = Across(iRow, iColumn);
    return across >= From && across <= To;
  }
  // Where an index along the axis goes: -1 when it is deleted or pushed past the limit.
  std::int32_t Moved(std::int32_t iIndex) const {
    if (iIndex < At) return iIndex;
    if (Count > 0) return static_cast<std::int64_t>(iIndex) + Count > Limit() ? -1 : iIndex + Count;
    return iIndex < At - Count ? -1 : iIndex + Count;
  }
};

// "A" … "XFD"; the column of a letter text (case-insensitive), -1 when it is not one.
std::string ColumnLetters(std::int32_t iColumn);
std::int32_t ColumnOfLetters(std::string_view iLetters);

// A1 text of an area: "B2", "$A$1:$C$4", whole columns "$A:$C", whole rows "2:5".
std::string AreaTextA1(const TArea& iArea);
// R1C1 text seen from the cell iHost: relative parts as R[-1]C[2], absolute parts as R2C3,
// whole columns "C1:C3", whole rows "R2:R5".
std::string AreaTextR1C1(const TArea& iArea, TCell iHost);

// Reads a whole text as an area in A1 ("A1", "$b$2:C3", "A:C", "2:5") or, when iR1C1 is set,
// in R1C1 seen from iHost. Nothing when the text is not one or leaves the sheet.
std::optional<TArea> ParseAreaA1(std::string_view iText);
std::optional<TArea> ParseAreaR1C1(std::string_view iText, TCell iHost);
// Either notation: A1 first, then R1C1 seen from A1.
std::optional<TArea> ParseArea(std::string_view iText);

// A sheet caption as a formula writes it: quoted ('' for ') unless it is a plain word.
std::string QuotedSheet(std::string_view iCaption);

}  // namespace zelq::sheet
