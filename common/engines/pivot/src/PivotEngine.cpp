/*
 * Load() turns the field list into one set of grouping options an axis, regroups the axes whose
 * options changed, and then has Sum() work out every total at once, so that Value() is a mere
 * look-up. FIndex gives each pair of a row and a column group a slot number, and FValues holds one
 * double a data field for each slot, one slot after the other. The two are only valid together and
 * for the current trees and data fields, so they are rebuilt on each Load() with a table.
 */
#include "zelq/pivot/PivotEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelq::pivot {

namespace {

// Marks a sum that has met no number yet, which a 0 could not be told apart from.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The first number replaces the NaN, as adding to NaN would stay NaN: NaN, then 5, then 3 gives 5
// and 8.
void Add(double& ioSum, double iValue) { ioSum = std::isnan(ioSum) ? iValue : ioSum + iValue; }

}  // namespace

// Collects the visible fields of one area and turns them into grouping options. FTable must be set
// already, since field numbers are checked against it. The stable sort keeps fields with an equal
// AreaIndex in the order of the list.
TPivotEngine::TAxis TPivotEngine::Axis(const std::vector<TPivotField>& iFields, TPivotArea iArea,
                                       const std::vector<data::TValueFilter>& iFilters,
                                       const std::vector<data::TViewKind>& iKinds) const {
  std::vector<const TPivotField*> fields;
  for (const TPivotField& f : iFields)
    if (f.Visible && f.Area == iArea && f.Field >= 0 && f.Field < FTable->FieldCount()) fields.push_back(&f);
  std::stable_sort(fields.begin(), fields.end(),
                   [](const TPivotField* a, const TPivotField* b) { return a->AreaIndex < b->AreaIndex; });
  TAxis axis;
  axis.Options.Kinds = iKinds;
  // Each axis gets the filters of the whole grid, those of the other axis too, so that both trees
  // let the same records through.
  axis.Options.ValueFilters = iFilters;
  for (const TPivotField* f : fields) {
    axis.Fields.push_back(f->Field);
    axis.Options.GroupFields.push_back(f->Field);
    // A field goes into one list or the other: an unsorted one keeps the reply's order, a sorted
    // one is compared by its values.
    if (f->Sort == psNone)
      axis.Options.ReplyOrder.push_back(f->Field);
    else
      axis.Options.Sorts.push_back({f->Field, f->Sort == psDescending});
  }
  return axis;
}

void TPivotEngine::Load(std::shared_ptr<const client::TCommandTable> iTable, const std::vector<TPivotField>& iFields) {
  if (!iTable) return Clear();
  // Tables are told apart by their pointer. Groups of another table hold its record numbers, so
  // neither axis may be kept.
  if (iTable != FTable) {
    FRowsLoaded = FColumnsLoaded = false;
    FTable = std::move(iTable);
  }
  const int fieldCount = FTable->FieldCount();
  std::vector<data::TViewKind> kinds(std::size_t(fieldCount), data::vkText);
  std::vector<data::TValueFilter> filters;
  for (const TPivotField& f : iFields) {
    if (f.Field < 0 || f.Field >= fieldCount) continue;
    // Taken from hidden fields as well. The kinds are part of both axes' options, so a changed
    // kind regroups both.
    kinds[std::size_t(f.Field)] = f.Kind;
    // The shown values of a data field don't filter; those of the other areas do, even of the
    // filter area, which groups nothing.
    if (f.Visible && !f.Shown.empty() && f.Area != paData) filters.push_back({f.Field, f.Shown});
  }
  // An axis whose fields, orders and filters stay is not grouped again.
  TAxis rows = Axis(iFields, paRow, filters, kinds), columns = Axis(iFields, paColumn, filters, kinds);
  // GroupFields needs no comparison, as Axis() fills it with the same numbers as Fields. The
  // filters are compared in order, so the same ones listed differently count as a change and cost
  // a regrouping, but never a wrong result.
  const auto same = [](const TAxis& a, const TAxis& b) {
    return a.Fields == b.Fields && a.Options.Kinds == b.Options.Kinds && a.Options.ReplyOrder == b.Options.ReplyOrder &&
           a.Options.ValueFilters.size() == b.Options.ValueFilters.size() &&
           std::equal(a.Options.ValueFilters.begin(), a.Options.ValueFilters.end(), b.Options.ValueFilters.begin(),
                      [](const data::TValueFilter& x, const data::TValueFilter& y) {
                        return x.Field == y.Field && x.Values == y.Values;
                      }) &&
           a.Options.Sorts.size() == b.Options.Sorts.size() &&
           std::equal(a.Options.Sorts.begin(), a.Options.Sorts.end(), b.Options.Sorts.begin(),
                      [](const auto& x, const auto& y) { return x.Field == y.Field && x.Desc == y.Desc; });
  };
  if (!FRowsLoaded || !same(rows, FRowAxis)) {
    // The options are moved into FRowAxis only after the tree has been loaded with them.
    FRows.Load(FTable, rows.Options);
    FRowAxis = std::move(rows);
    FRowsLoaded = true;
  }
  if (!FColumnsLoaded || !same(columns, FColumnAxis)) {
    FColumns.Load(FTable, columns.Options);
    FColumnAxis = std::move(columns);
    FColumnsLoaded = true;
  }
  FRowFields = FRowAxis.Fields;
  FColumnFields = FColumnAxis.Fields;
  std::vector<const TPivotField*> data;
  for (const TPivotField& f : iFields)
    if (f.Visible && f.Area == paData && f.Field >= 0 && f.Field < fieldCount) data.push_back(&f);
  std::stable_sort(data.begin(), data.end(),
                   [](const TPivotField* a, const TPivotField* b) { return a->AreaIndex < b->AreaIndex; });
  FDataFields.clear();
  for (const TPivotField* f : data) FDataFields.push_back(f->Field);
  // Needed even when both axes were kept, because the data fields may be others now.
  Sum();
}

void TPivotEngine::Sum() {
  FIndex.clear();
  FValues.clear();
  const client::TCommandTable& t = *FTable;
  const std::size_t width = FDataFields.size();
  // The deepest group of each record on either axis; -1: filtered out.
  std::vector<std::int32_t> rowOf(std::size_t(t.RecordCount()), -1), columnOf(std::size_t(t.RecordCount()), -1);
  // Turns the trees around, from the records of a group to the group of a record, so that the loop
  // over the records below finds its pair with two array reads.
  for (int n = 0; n < FRows.NodeCount(); ++n)
    for (int i = 0; i < FRows.MemberCount(n); ++i) rowOf[std::size_t(FRows.Member(n, i))] = n;
  for (int n = 0; n < FColumns.NodeCount(); ++n)
    for (int i = 0; i < FColumns.MemberCount(n); ++i) columnOf[std::size_t(FColumns.Member(n, i))] = n;

  // 1. The sums of each pair of deepest groups.
  std::vector<const double*> doubles;
  // A field without nulls is read straight from its array. A null pointer here sends the field
  // through IsNull() and Number() for each record instead.
  for (const int f : FDataFields) doubles.push_back(t.HasNulls(f) ? nullptr : t.Doubles(f));
  FIndex.reserve(std::size_t(std::max(1, FRows.NodeCount())));
  for (int r = 0; r < t.RecordCount(); ++r) {
    const std::int32_t row = rowOf[std::size_t(r)], column = columnOf[std::size_t(r)];
    if (row < 0 || column < 0) continue;
    // The next free slot is the number of doubles so far over the doubles a pair: with 2 data
    // fields and 4 doubles stored, the new pair gets slot 2. The max keeps the division from
    // failing when there are no data fields.
    const auto [at, added] =
        FIndex.try_emplace(Key(row, column), std::uint32_t(FValues.size() / std::max<std::size_t>(width, 1)));
    if (added) FValues.resize(FValues.size() + width, kNone);
    // Taken after the resize, which may move the array.
    double* sums = FValues.data() + std::size_t(at->second) * width;
    for (std::size_t d = 0; d < width; ++d) {
      const int f = FDataFields[d];
      if (doubles[d])
        Add(sums[d], doubles[d][r]);
      else if (!t.IsNull(r, f))
        Add(sums[d], t.Number(r, f));
    }
  }
  // 2. Each such pair added to the pairs of all its ancestors on both axes (the grand total
  // is the pair of the two roots).
  std::vector<std::pair<std::uint64_t, std::uint32_t>> leaves(FIndex.begin(), FIndex.end());
  std::vector<int> rowLine, columnLine;
  // Goes over a copy, because the loop adds to FIndex: that may move its entries, and totals just
  // added would be added up again.
  for (const auto& [key, slot] : leaves) {
    rowLine.clear();
    columnLine.clear();
    // From the group up to the root, both included. If group 5 lies in 2 and 2 in the root, the
    // line is 5, 2, 0; with a column line of 3, 0 that makes six pairs, five of them totals.
    for (int n = int(key >> 32); n >= 0; n = n == 0 ? -1 : FRows.Parent(n)) rowLine.push_back(n);
    for (int n = int(key & 0xFFFFFFFFu); n >= 0; n = n == 0 ? -1 : FColumns.Parent(n)) columnLine.push_back(n);
    for (const int a : rowLine)
      for (const int b : columnLine) {
        // The pair itself already has its sums and would be counted twice.
        if (Key(a, b) == key) continue;
        const auto [at, added] = FIndex.try_emplace(Key(a, b), std::uint32_t(width ? FValues.size() / width : 0));
        // Without data fields the pair is still entered in FIndex, so CellCount() stays right, but
        // there is nothing to add.
        if (width == 0) continue;
        if (added) FValues.resize(FValues.size() + width, kNone);
        // Both pointers are fetched anew for each pair, since the resize above may have moved the
        // values.
        double* to = FValues.data() + std::size_t(at->second) * width;
        const double* from = FValues.data() + std::size_t(slot) * width;
        // A pair without a number is passed over: added to a total of 5, its NaN would wipe out
        // the 5.
        for (std::size_t d = 0; d < width; ++d)
          if (!std::isnan(from[d])) Add(to[d], from[d]);
      }
  }
}

// A pair that isn't in the index holds no records, and an unknown data field has no sums; both
// give NaN rather than an error. iData is the position in DataFields(), not a field of the reply.
double TPivotEngine::Value(int iRow, int iColumn, int iData) const {
  if (iData < 0 || std::size_t(iData) >= FDataFields.size()) return kNone;
  const auto at = FIndex.find(Key(iRow, iColumn));
  if (at == FIndex.end()) return kNone;
  // With 3 data fields, slot 2 and iData 1 this reads value 2 * 3 + 1 = 7.
  return FValues[std::size_t(at->second) * FDataFields.size() + std::size_t(iData)];
}

// Also what Load() does when it is given no table. The loaded flags go too, so that the next
// Load() groups both axes whatever its fields.
void TPivotEngine::Clear() {
  FTable.reset();
  FRows.Clear();
  FColumns.Clear();
  FRowsLoaded = FColumnsLoaded = false;
  FRowAxis = FColumnAxis = {};
  FRowFields.clear();
  FColumnFields.clear();
  FDataFields.clear();
  FIndex.clear();
  FValues.clear();
}

// An estimate: each bucket of the index is taken as a key, a slot number and one byte of
// bookkeeping. The reply isn't counted, since it is shared.
std::size_t TPivotEngine::HeapBytes() const {
  return FRows.HeapBytes() + FColumns.HeapBytes() +
         FIndex.bucket_count() * (sizeof(std::uint64_t) + sizeof(std::uint32_t) + 1) +
         FValues.capacity() * sizeof(double);
}

}  // namespace zelq::pivot
