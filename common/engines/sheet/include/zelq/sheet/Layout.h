#pragma once
// What a sheet looks like apart from its values: row heights and column widths (with hidden
// ones) over the whole sheet, interned cell styles and merged areas.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "zelq/sheet/Reference.h"

namespace zelq::sheet {

// Sizes of a million rows or sixteen thousand columns. Positions and the index at a position
// take logarithmic time through a Fenwick tree of the differences from the default size,
// which is made only when the first size differs.
class TSizeTree {
public:
  TSizeTree(std::int32_t iCount, std::int32_t iDefaultSize) : FCount(iCount), FDefault(iDefaultSize) {}

  std::int32_t Count() const { return FCount; }
  std::int32_t DefaultSize() const { return FDefault; }
  // The size as set, hidden or not.
  std::int32_t Size(std::int32_t iIndex) const;
  bool Hidden(std::int32_t iIndex) const;
  bool Custom(std::int32_t iIndex) const;
  // True while no index has a size, hidden state or level of its own.
  bool Plain() const { return FSizes.empty() && FLevels.empty(); }
  void SetSize(std::int32_t iIndex, std::int32_t iSize);
  void SetHidden(std::int32_t iIndex, bool iHidden);
  // The shown size: 0 for a hidden one.
  std::int32_t ShownSize(std::int32_t iIndex) const;
  // Where the index starts: the shown sizes before it.
  std::int64_t Offset(std::int32_t iIndex) const;
  std::int64_t Total() const { return Offset(FCount); }
  // The shown index whose span holds the position (the last one past the end).
  std::int32_t IndexAt(std::int64_t iOffset) const;
  // Outline group levels (0: in no group); the view collapses a level by hiding its indexes.
  std::uint8_t Level(std::int32_t iIndex) const { return FLevels.empty() ? 0 : FLevels[iIndex]; }
  void SetLevel(std::int32_t iIndex, std::uint8_t iLevel);
  std::uint8_t MaxLevel() const;
  // Rows moved by inserted or deleted cells across the whole sheet width.
  void Shift(std::int32_t iIndex, std::int32_t iCount);

private:
  void Build();
  void Add(std::int32_t iIndex, std::int64_t iDelta);

  std::int32_t FCount;
  std::int32_t FDefault;
  std::vector<std::int32_t> FSizes;   // empty until a size differs
  std::vector<std::uint8_t> FHidden;  // likewise
  std::vector<std::uint8_t> FLevels;  // empty until a level is set
  std::vector<std::int64_t> FTree;    // shown size minus the default, 1-based
};

struct TStyle {
  std::string Format;  // number format text, empty for General
  std::string FontName;
  std::int32_t FontSize = 0;  // 0: the workbook's font size
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  std::uint32_t FontColor = 0xFF000000u;  // 0xFF000000: automatic
  std::uint32_t FillColor = 0xFF000000u;  // 0xFF000000: none
  std::uint8_t HorizontalAlign = 0;       // 0 general, 1 left, 2 centre, 3 right
  std::uint8_t VerticalAlign = 2;         // 0 top, 1 centre, 2 bottom
  bool WrapText = false;
  bool Locked = true;
  bool HideFormula = false;
  std::uint8_t Borders[4] = {0, 0, 0, 0};  // left, top, right, bottom: 0 none
  std::uint32_t BorderColors[4] = {0, 0, 0, 0};
  std::uint8_t Indent = 0;  // steps of the text from its aligned edge
  bool operator==(const TStyle& iOther) const;
};

// Every distinct style once; cells, rows and columns hold its index. Index 0 is the default.
class TStyleTable {
public:
  TStyleTable();
  std::uint32_t Intern(const TStyle& iStyle);
  const TStyle& At(std::uint32_t iIndex) const { return FStyles.at(iIndex); }
  std::size_t Count() const { return FStyles.size(); }

private:
  std::vector<TStyle> FStyles;
  std::unordered_map<std::size_t, std::vector<std::uint32_t>> FByHash;
};

// Merged areas of one sheet; they never overlap.
class TMerges {
public:
  // False for a single cell or an area that overlaps a merged one.
  bool Add(const TArea& iArea);
  // Removes the merged area holding the cell; false when there is none.
  bool RemoveAt(std::int32_t iRow, std::int32_t iColumn);
  const TArea* At(std::int32_t iRow, std::int32_t iColumn) const;
  const std::vector<TArea>& Areas() const { return FAreas; }
  // Follows inserted or deleted cells of a column band; merges the band cuts are dropped
  // when their cells are deleted.
  void Shift(std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight);
  void Shift(const TBandShift& iShift);

private:
  std::vector<TArea> FAreas;
};

}  // namespace zelq::sheet
