#include "zelq/sheet/BookExtras.h"

#include <algorithm>

namespace zelq::sheet {
namespace {

// Where a row goes: -1 when it is deleted or pushed past the last row.
std::int32_t MovedRow(std::int32_t iRow, std::int32_t iAt, std::int32_t iCount) {
  if (iRow < iAt) return iRow;
  if (iCount > 0) return static_cast<std::int64_t>(iRow) + iCount > kLastRow ? -1 : iRow + iCount;
  return iRow < iAt - iCount ? -1 : iRow + iCount;
}

template <typename TMap>
void ShiftCells(TMap& ioCells, std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight) {
  TMap moved;
  for (auto& [at, value] : ioCells) {
    if (at.second < iLeft || at.second > iRight) {
      moved.emplace(at, std::move(value));
    } else if (const std::int32_t row = MovedRow(at.first, iRow, iCount); row >= 0) {
      moved.emplace(TCellKey{row, at.second}, std::move(value));
    }
  }
  ioCells = std::move(moved);
}

}  // namespace

void TSheetExtras::Shift(std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight) {
  if (iCount == 0) return;
  ShiftCells(Comments, iRow, iCount, iLeft, iRight);
  ShiftCells(Links, iRow, iCount, iLeft, iRight);
  if (iLeft == 0 && iRight == kLastColumn) {
    std::map<std::int32_t, std::uint32_t> moved;
    for (const auto& [row, style] : RowStyles)
      if (const std::int32_t to = MovedRow(row, iRow, iCount); to >= 0) moved.emplace(to, style);
    RowStyles = std::move(moved);
  }
  for (TPicture& p : Pictures) {
    TArea& a = p.Area;
    if (a.Left < iLeft || a.Right > iRight || a.Bottom < iRow) continue;
    if (iCount > 0) {
      if (a.Top >= iRow) a.Top = std::min<std::int64_t>(kLastRow, static_cast<std::int64_t>(a.Top) + iCount);
      a.Bottom = std::min<std::int64_t>(kLastRow, static_cast<std::int64_t>(a.Bottom) + iCount);
    } else {
      const std::int32_t last = iRow - iCount - 1;  // the last deleted row
      const auto up = [&](std::int32_t r) { return r > last ? r + iCount : std::min(r, iRow); };
      a.Top = up(a.Top);
      a.Bottom = std::max(a.Top, a.Bottom > last ? a.Bottom + iCount : iRow - 1);
    }
  }
}

}  // namespace zelq::sheet
