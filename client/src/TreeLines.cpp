/*
 * Builds the requests that read a tree and write a value into one of its nodes, then places and
 * styles the rows that come back. TreeRequestLines pairs the columns with reply fields,
 * TreeParents turns row levels into a hierarchy, and TreeNodeText indents the text where that
 * hierarchy is kept flat. TThresholds picks arrows and colours, testing the greater limit before
 * the less one.
 */
#include "zelq/client/TreeLines.h"

#include <cmath>

#include "zelq/client/TextHelpers.h"

namespace zelq::client {

// FieldIndexes runs parallel to iColumns: a fixed, a dimension and two bound columns give 2, -1,
// 3, 4. Fixed columns share field 2, and -1 marks a column that has no field in the reply.
TTreeRequest TreeRequestLines(const TTreeHead& iHead, const std::vector<TTreeColumnLine>& iColumns) {
  TTreeRequest r;
  r.Lines = ConsolidateTreeHead(iHead);
  r.FieldIndexes.reserve(iColumns.size());
  int next = 3;
  for (const TTreeColumnLine& c : iColumns) {
    if (c.Fixed) {
      r.Lines.push_back("FORMAT=" + c.Binding.Format);
      r.FieldIndexes.push_back(2);
      continue;
    }
    const std::string line = c.Binding.Kind == fkDimension ? std::string() : BindingLine(c.Binding);
    if (line.empty()) {
      r.FieldIndexes.push_back(-1);
      continue;
    }
    r.Lines.push_back(line);
    r.FieldIndexes.push_back(next++);
  }
  return r;
}

TLines TreeWriteLines(const TTreeWrite& w) {
  TLines l = w.Sum ? SetTreeRecordsHead(w.Table, w.SumEditing, w.Field, w.Value, w.Subtable)
                   : SetRecordHead(w.Table, w.Field, w.Value, w.Subtable);
  // Without a head there is no request, so the result is empty and not a list of loose filter
  // lines.
  if (l.empty()) return l;
  l.insert(l.end(), w.FilterLines.begin(), w.FilterLines.end());
  l.push_back(w.Sum ? TreeItemLine(w.Dimension, w.Tree, w.Node) : ItemLine(w.Dimension, w.Node));
  l.insert(l.end(), w.GroupLines.begin(), w.GroupLines.end());
  if (std::string offset = DateOffsetLine(w.DateOffset); !offset.empty()) l.push_back(std::move(offset));
  return l;
}

TTreeRowKind TreeRowKindOf(std::string_view iKind) {
  return iKind == "Sum" ? trSum : iKind == "Item" ? trItem : trNone;
}

// Levels 1, 2, 3, 2 with kinds Sum, Sum, Item, Item give top, 0, 1, 0. Unlike LevelParents, a
// skipped level attaches to the nearest open sum above it.
std::vector<std::int32_t> TreeParents(const std::vector<std::int32_t>& iLevels, const std::vector<TTreeRowKind>& iKinds,
                                      bool iIndent, bool iSumsBottom) {
  const std::size_t n = std::min(iLevels.size(), iKinds.size());
  std::vector<std::int32_t> parents(n, kTreeTop);
  const bool nested = iIndent && !iSumsBottom;
  // The sums still open above the current row, shallowest first; a row closes every open sum
  // at its own level or deeper, so a stale sum of an earlier branch never takes children.
  std::vector<std::pair<std::int32_t, std::int32_t>> open;  // level, record
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t level = iLevels[i];
    if (iKinds[i] == trNone || level < 1) {
      // Such a row leaves the open sums alone, so the rows after it still find their parent.
      parents[i] = kTreeNoNode;
      continue;
    }
    if (!nested) continue;
    while (!open.empty() && open.back().first >= level) open.pop_back();
    parents[i] = open.empty() ? kTreeTop : open.back().second;
    if (iKinds[i] == trSum) open.emplace_back(level, std::int32_t(i));
  }
  return parents;
}

std::string TreeNodeText(std::string_view iTreeItem, int iLevel, bool iIndent, bool iSumsBottom) {
  std::string text = ValueOrText(iTreeItem);
  // With sums at the bottom TreeParents makes no nesting, so the depth is shown by spaces: level 3
  // gets 6.
  if (iIndent && iSumsBottom && iLevel > 1) text.insert(0, std::size_t(3 * (iLevel - 1)), ' ');
  return text;
}

namespace {
constexpr std::uint32_t kDefault = 0x20000000;
// A NaN value or limit counts as reached, so Lower is asked only about values that are numbers.
bool Upper(double v, double g) { return std::isnan(v) || std::isnan(g) || v >= g; }
bool Lower(double v, double l) { return std::isnan(l) || v <= l; }
}  // namespace

int TThresholds::Arrow(double v) const {
  if (Upper(v, ApplyDivision(Division, GreaterValue))) return GreaterArrow;
  if (Lower(v, ApplyDivision(Division, LessValue))) return LessArrow;
  return 0;
}

std::uint32_t TThresholds::Color(double v, std::uint32_t iDefault) const {
  // kDefault stands for no colour of its own: a limit's colour falls back to TextColor, and that
  // to iDefault.
  const std::uint32_t base = TextColor == kDefault ? iDefault : TextColor;
  if (Upper(v, ApplyDivision(Division, GreaterValue))) return GreaterColor == kDefault ? base : GreaterColor;
  if (Lower(v, ApplyDivision(Division, LessValue))) return LessColor == kDefault ? base : LessColor;
  return base;
}

std::uint32_t TThresholds::SparkColor(double v, std::uint32_t iDefault) const {
  // With SparkLines on, the thresholds do not affect this colour.
  return SparkLines ? (TextColor == kDefault ? iDefault : TextColor) : Color(v, iDefault);
}

}  // namespace zelq::client
