/*
 * Keeps the geometry and looks of a sheet: sizes along one axis, shared cell styles and merged
 * areas. Sizes live in a Fenwick tree of differences from the default size, so offsets and the
 * index at an offset come in logarithmic time. The arrays stay empty until something deviates from
 * the default, and every reader handles that state. Styles are interned to small indexes through a
 * hash, while merges are a plain list of disjoint areas. When rows or columns are inserted or
 * deleted, sizes and merges are each moved by their own Shift.
 */
#include "zelq/sheet/Layout.h"

#include <algorithm>
#include <functional>

namespace zelq::sheet {

// Sizes ----------------------------------------------------------------------------------------

std::int32_t TSizeTree::Size(std::int32_t iIndex) const { return FSizes.empty() ? FDefault : FSizes[iIndex]; }

bool TSizeTree::Hidden(std::int32_t iIndex) const { return !FHidden.empty() && FHidden[iIndex] != 0; }

bool TSizeTree::Custom(std::int32_t iIndex) const { return !FSizes.empty() && FSizes[iIndex] != FDefault; }

std::int32_t TSizeTree::ShownSize(std::int32_t iIndex) const { return Hidden(iIndex) ? 0 : Size(iIndex); }

// A filled FTree is the sign that FSizes and FHidden exist too, so all three are allocated
// together. Zeros are the right start for the tree, as it holds only deviations from FDefault.
void TSizeTree::Build() {
  if (!FTree.empty()) return;
  FSizes.assign(FCount, FDefault);
  FHidden.assign(FCount, 0);
  FTree.assign(static_cast<std::size_t>(FCount) + 1, 0);
}

// Node numbers start at 1, and each step adds the lowest set bit to reach the next node covering
// the index. With FCount 8, index 2 updates nodes 3, 4 and 8.
void TSizeTree::Add(std::int32_t iIndex, std::int64_t iDelta) {
  for (std::int64_t i = iIndex + 1; i <= FCount; i += i & -i) FTree[i] += iDelta;
}

void TSizeTree::SetSize(std::int32_t iIndex, std::int32_t iSize) {
  if (iIndex < 0 || iIndex >= FCount) return;
  iSize = std::max(0, iSize);
  if (FTree.empty() && iSize == FDefault) return;
  Build();
  // The tree counts shown sizes, so the change is measured between shown sizes. For a hidden index
  // both are 0: the tree stays as it is and the new size waits in FSizes until the index is shown
  // again.
  const std::int32_t before = ShownSize(iIndex);
  FSizes[iIndex] = iSize;
  Add(iIndex, ShownSize(iIndex) - before);
}

void TSizeTree::SetHidden(std::int32_t iIndex, bool iHidden) {
  if (iIndex < 0 || iIndex >= FCount) return;
  if (FTree.empty() && !iHidden) return;
  Build();
  const std::int32_t before = ShownSize(iIndex);
  FHidden[iIndex] = iHidden ? 1 : 0;
  Add(iIndex, ShownSize(iIndex) - before);
}

std::int64_t TSizeTree::Offset(std::int32_t iIndex) const {
  // FCount itself is allowed and gives the total extent.
  iIndex = std::clamp(iIndex, 0, FCount);
  std::int64_t sum = static_cast<std::int64_t>(iIndex) * FDefault;
  if (FTree.empty()) return sum;
  for (std::int64_t i = iIndex; i > 0; i -= i & -i) sum += FTree[i];
  return sum;
}

std::int32_t TSizeTree::IndexAt(std::int64_t iOffset) const {
  if (iOffset <= 0) {
    // The first shown index.
    std::int32_t i = 0;
    while (i < FCount - 1 && ShownSize(i) == 0) ++i;
    return i;
  }
  if (FTree.empty())
    return static_cast<std::int32_t>(std::min<std::int64_t>(iOffset / std::max(1, FDefault), FCount - 1));
  // Descend the tree for the largest prefix whose shown total stays at or below the offset;
  // the prefix sums grow with the index because no shown size is negative.
  std::int64_t position = 0, sum = 0;
  // Begins at the largest power of two within FCount, the widest node the tree can have.
  std::int64_t step = 1;
  while (step * 2 <= FCount) step *= 2;
  for (; step > 0; step /= 2) {
    const std::int64_t next = position + step;
    if (next <= FCount) {
      // FTree[next] covers exactly the step indexes after position, so their default sizes are
      // added back. With default 20, four indexes and index 1 hidden, offset 20 rejects step 4
      // (60), takes step 2 (20) and rejects step 1 (40), giving index 2.
      const std::int64_t total = sum + FTree[next] + step * FDefault;
      if (total <= iOffset) {
        position = next;
        sum = total;
      }
    }
  }
  // Position counts the indexes that end at or before the offset, which makes it the index holding
  // the offset. Past the end it equals FCount, hence the cap.
  std::int32_t index = static_cast<std::int32_t>(std::min<std::int64_t>(position, FCount - 1));
  while (index < FCount - 1 && ShownSize(index) == 0) ++index;
  return index;
}

void TSizeTree::SetLevel(std::int32_t iIndex, std::uint8_t iLevel) {
  if (iIndex < 0 || iIndex >= FCount || (FLevels.empty() && iLevel == 0)) return;
  // Levels are allocated apart from the tree, so outlining alone leaves the sizes in their default
  // state.
  if (FLevels.empty()) FLevels.assign(FCount, 0);
  FLevels[iIndex] = std::min<std::uint8_t>(iLevel, 7);
}

std::uint8_t TSizeTree::MaxLevel() const {
  return FLevels.empty() ? 0 : *std::max_element(FLevels.begin(), FLevels.end());
}

// FCount stays fixed: an insertion drops what is pushed past the end, a deletion fills the end
// with defaults. Expects iIndex within 0 to FCount, since it is used directly as an iterator
// offset.
void TSizeTree::Shift(std::int32_t iIndex, std::int32_t iCount) {
  if (!FLevels.empty() && iCount > 0) {
    FLevels.insert(FLevels.begin() + iIndex, iCount, 0);
    FLevels.resize(FCount);
  } else if (!FLevels.empty() && iCount < 0) {
    const std::int32_t count = std::min(-iCount, FCount - iIndex);
    FLevels.erase(FLevels.begin() + iIndex, FLevels.begin() + iIndex + count);
    FLevels.resize(FCount, 0);
  }
  if (FTree.empty() || iCount == 0) return;
  if (iCount > 0) {
    FSizes.insert(FSizes.begin() + iIndex, iCount, FDefault);
    FHidden.insert(FHidden.begin() + iIndex, iCount, 0);
  } else {
    const std::int32_t count = std::min(-iCount, FCount - iIndex);
    FSizes.erase(FSizes.begin() + iIndex, FSizes.begin() + iIndex + count);
    FHidden.erase(FHidden.begin() + iIndex, FHidden.begin() + iIndex + count);
    FSizes.resize(FCount, FDefault);
    FHidden.resize(FCount, 0);
  }
  FSizes.resize(FCount);
  FHidden.resize(FCount);
  // Linear rebuild of the tree from the shown sizes.
  std::fill(FTree.begin(), FTree.end(), 0);
  for (std::int32_t i = 0; i < FCount; ++i) {
    FTree[i + 1] += ShownSize(i) - FDefault;
    const std::int64_t parent = (i + 1) + ((i + 1) & -(i + 1));
    // Children have lower numbers than their parent, so FTree[i + 1] is complete here and can be
    // passed up once.
    if (parent <= FCount) FTree[parent] += FTree[i + 1];
  }
}

// Styles ---------------------------------------------------------------------------------------

bool TStyle::operator==(const TStyle& o) const {
  return Format == o.Format && FontName == o.FontName && FontSize == o.FontSize && Bold == o.Bold &&
         Italic == o.Italic && Underline == o.Underline && StrikeOut == o.StrikeOut && FontColor == o.FontColor &&
         FillColor == o.FillColor && HorizontalAlign == o.HorizontalAlign && VerticalAlign == o.VerticalAlign &&
         WrapText == o.WrapText && Locked == o.Locked && HideFormula == o.HideFormula &&
         std::equal(Borders, Borders + 4, o.Borders) && std::equal(BorderColors, BorderColors + 4, o.BorderColors) &&
         Indent == o.Indent;
}

namespace {
// Mixes only fields that operator== compares, so equal styles have equal hashes. A field added
// here but not there would let equal styles be stored twice.
std::size_t HashOf(const TStyle& s) {
  std::size_t h = std::hash<std::string>()(s.Format) * 31 + std::hash<std::string>()(s.FontName);
  const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(static_cast<std::uint64_t>(s.FontSize));
  mix(s.Bold | s.Italic << 1 | s.Underline << 2 | s.StrikeOut << 3 | s.WrapText << 4 | s.Locked << 5 |
      s.HideFormula << 6);
  mix(s.FontColor);
  mix(s.FillColor);
  mix(s.HorizontalAlign * 8 + s.VerticalAlign + s.Indent * 64u);
  for (int i = 0; i < 4; ++i) mix(s.Borders[i] * 0x100000000ull + s.BorderColors[i]);
  return h;
}
}  // namespace

// The default style goes in first and so takes index 0.
TStyleTable::TStyleTable() { Intern(TStyle()); }

std::uint32_t TStyleTable::Intern(const TStyle& iStyle) {
  auto& bucket = FByHash[HashOf(iStyle)];
  // Different styles can share a hash, so the full comparison decides.
  for (std::uint32_t index : bucket)
    if (FStyles[index] == iStyle) return index;
  FStyles.push_back(iStyle);
  bucket.push_back(static_cast<std::uint32_t>(FStyles.size() - 1));
  return bucket.back();
}

// Merges ---------------------------------------------------------------------------------------

namespace {
bool Overlap(const TArea& a, const TArea& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}
}  // namespace

// Refusing single cells and overlaps keeps the areas disjoint, which is why At and RemoveAt can
// stop at the first hit.
bool TMerges::Add(const TArea& iArea) {
  if (iArea.Top == iArea.Bottom && iArea.Left == iArea.Right) return false;
  for (const TArea& a : FAreas)
    if (Overlap(a, iArea)) return false;
  FAreas.push_back(iArea);
  return true;
}

bool TMerges::RemoveAt(std::int32_t iRow, std::int32_t iColumn) {
  for (auto it = FAreas.begin(); it != FAreas.end(); ++it) {
    if (it->Contains(iRow, iColumn)) {
      FAreas.erase(it);
      return true;
    }
  }
  return false;
}

// The pointer leads into FAreas, so a later Add, RemoveAt or Shift can invalidate it.
const TArea* TMerges::At(std::int32_t iRow, std::int32_t iColumn) const {
  for (const TArea& a : FAreas)
    if (a.Contains(iRow, iColumn)) return &a;
  return nullptr;
}

void TMerges::Shift(std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight) {
  Shift(TBandShift{TAxis::Rows, iRow, iCount, iLeft, iRight});
}

void TMerges::Shift(const TBandShift& iShift) {
  const bool rows = iShift.ByRows();
  const std::int32_t limit = iShift.Limit(), at = iShift.At, count = iShift.Count;
  std::vector<TArea> kept;
  for (TArea a : FAreas) {
    const std::int32_t acrossFirst = rows ? a.Left : a.Top, acrossLast = rows ? a.Right : a.Bottom;
    // References into the loop's copy let one body serve both rows and columns.
    std::int32_t& first = rows ? a.Top : a.Left;
    std::int32_t& last = rows ? a.Bottom : a.Right;
    const bool inside = acrossFirst >= iShift.From && acrossLast <= iShift.To;
    const bool outside = acrossLast < iShift.From || acrossFirst > iShift.To;
    if (outside || last < at) {
      kept.push_back(a);
      continue;
    }
    if (!inside) continue;  // its cells would tear apart
    if (count > 0) {
      if (first >= at) {
        // Summed in 64 bits; an area that would be pushed even partly over the limit is dropped.
        if (last + static_cast<std::int64_t>(count) > limit) continue;
        first += count;
        last += count;
      } else {
        // Inserting strictly inside an area stretches it: rows 2 to 5 with two rows inserted at 4
        // become 2 to 7. Inserting at its first row moves it instead.
        last = std::min(limit, last + count);
      }
    } else {
      // Count is negative for a deletion: at 3 with count -2 removes 3 and 4, so lastDeleted is 4.
      const std::int32_t lastDeleted = at - count - 1;
      if (first > lastDeleted) {
        first += count;
        last += count;
      } else {
        continue;  // a merged area losing cells is undone
      }
    }
    kept.push_back(a);
  }
  FAreas = std::move(kept);
}

}  // namespace zelq::sheet
