/*
 * Keeps a sheet's comments, links, styles and pictures in line with its cells when a band of rows
 * or columns is inserted (positive Count) or deleted (negative Count). The keyed maps are rebuilt
 * under their new positions, while picture areas are changed in place. Styles belong to entire
 * rows or columns, so they move only when the band is Whole.
 */
#include "zelq/sheet/BookExtras.h"

#include <algorithm>

namespace zelq::sheet {
namespace {

template <typename TMap>
void ShiftCells(TMap& ioCells, const TBandShift& iShift) {
  // Built apart from ioCells, since a moved key could land on one not yet moved. A negative new
  // position drops the entry.
  TMap moved;
  for (auto& [at, value] : ioCells) {
    if (!iShift.InBand(at.first, at.second)) {
      moved.emplace(at, std::move(value));
    } else if (const std::int32_t to = iShift.Moved(iShift.Along(at.first, at.second)); to >= 0) {
      moved.emplace(iShift.ByRows() ? TCellKey{to, at.second} : TCellKey{at.first, to}, std::move(value));
    }
  }
  ioCells = std::move(moved);
}

void ShiftStyles(std::map<std::int32_t, std::uint32_t>& ioStyles, const TBandShift& iShift) {
  std::map<std::int32_t, std::uint32_t> moved;
  for (const auto& [index, style] : ioStyles)
    if (const std::int32_t to = iShift.Moved(index); to >= 0) moved.emplace(to, style);
  ioStyles = std::move(moved);
}

}  // namespace

void TSheetExtras::Shift(std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight) {
  Shift(TBandShift{TAxis::Rows, iRow, iCount, iLeft, iRight});
}

void TSheetExtras::Shift(const TBandShift& iShift) {
  if (iShift.Count == 0) return;
  ShiftCells(Comments, iShift);
  ShiftCells(Links, iShift);
  if (iShift.Whole()) ShiftStyles(iShift.ByRows() ? RowStyles : ColumnStyles, iShift);
  const bool rows = iShift.ByRows();
  const std::int32_t limit = iShift.Limit(), at = iShift.At, count = iShift.Count;
  for (TPicture& p : Pictures) {
    TArea& a = p.Area;
    std::int32_t& first = rows ? a.Top : a.Left;
    std::int32_t& last = rows ? a.Bottom : a.Right;
    if ((rows ? a.Left : a.Top) < iShift.From || (rows ? a.Right : a.Bottom) > iShift.To || last < at) continue;
    if (count > 0) {
      if (first >= at) first = std::min<std::int64_t>(limit, static_cast<std::int64_t>(first) + count);
      last = std::min<std::int64_t>(limit, static_cast<std::int64_t>(last) + count);
    } else {
      // Deleting two rows at 5 gives count -2 and lastDeleted 6: a picture on rows 4 to 8 then
      // ends at 6, and one wholly inside the band shrinks to row 5.
      const std::int32_t lastDeleted = at - count - 1;
      const auto back = [&](std::int32_t i) { return i > lastDeleted ? i + count : std::min(i, at); };
      first = back(first);
      last = std::max(first, last > lastDeleted ? last + count : at - 1);
    }
  }
}

}  // namespace zelq::sheet
