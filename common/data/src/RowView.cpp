/*
 * Builds the row list of a filtered, grouped and sorted view over a command table without copying
 * its records. Load fills FRows with one integer per row: a record number, or -(group + 1) for a
 * group row, where group 0 is the root and so -1 the total row. The group number also leads into
 * FGroups and the flat arrays FSums and FCalcs. Value, Number and Text decode that integer and
 * turn to the table or to GroupNumber and GroupText. LoadOrder shows given records in their given
 * order, and SumsBottomOrder computes an order of records from tree levels.
 */
#include "zelq/data/RowView.h"

#include "TextKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <numeric>

namespace zelq::data {

namespace {

using namespace keys;

}  // namespace

// The word is trimmed and compared without case; an unknown word gives 0, as does a zero base.
// Percent takes iA as a share of iB, so 1 and 4 give 25. PercentDeviation measures from iA, so 80
// and 100 give (100 - 80) * 100 / 80 = 25.
double CalcValues(std::string_view iWord, double iA, double iB) {
  const std::string_view w = Trim(iWord);
  if (SameNoCase(w, "Addition")) return iA + iB;
  if (SameNoCase(w, "Subtraction")) return iA - iB;
  if (SameNoCase(w, "Multiplication")) return iA * iB;
  if (SameNoCase(w, "Division")) return iB == 0 ? 0 : iA / iB;
  if (SameNoCase(w, "Percent")) return iB == 0 ? 0 : iA * 100 / iB;
  if (SameNoCase(w, "PercentDeviation")) return iA == 0 ? 0 : (iB - iA) * 100 / iA;
  return 0;
}

void TRowView::Clear() {
  FTable.reset();
  FRows.clear();
  FGroups.clear();
  FSums.clear();
  FCalcs.clear();
}

// Takes the rows as they come, without filter, groups or sums. Numbers outside the table are
// removed, so the readers can use each row as an index; duplicates stay and show the record twice.
int TRowView::LoadOrder(std::shared_ptr<const client::TCommandTable> iTable, std::vector<std::int32_t> iRecords) {
  Clear();
  FTable = std::move(iTable);
  FKinds.clear();
  FGroupFields.clear();
  FSumFields.clear();
  FFilters.clear();
  FSorts.clear();
  if (!FTable) return 0;
  const std::int32_t n = FTable->RecordCount();
  iRecords.erase(std::remove_if(iRecords.begin(), iRecords.end(), [n](std::int32_t r) { return r < 0 || r >= n; }),
                 iRecords.end());
  FRows = std::move(iRecords);
  return RowCount();
}

// A record must meet every condition, so an empty filter passes all. The returned text may live in
// iScratch, which is overwritten from one condition to the next.
bool TRowView::Passes(int iRecord, std::string& iScratch) const {
  for (const TCondition& c : FFilters) {
    bool ok;
    // Relies on the six comparison operators standing before the contains operators in their enum.
    // A number field with a contains operator takes the text branch and is matched against the
    // number's text form.
    if (c.Kind == vkNumber && c.Operator <= opGreaterEqual) {
      const double v = FTable->Number(iRecord, c.Field);
      switch (c.Operator) {
        case opEqual: ok = v == c.Number; break;
        case opNotEqual: ok = v != c.Number; break;
        case opLess: ok = v < c.Number; break;
        case opLessEqual: ok = v <= c.Number; break;
        case opGreater: ok = v > c.Number; break;
        default: ok = v >= c.Number; break;
      }
    } else {
      std::string_view v = FTable->AsText(iRecord, c.Field, iScratch);
      if (c.Kind == vkDimension) v = CaptionPart(v);
      switch (c.Operator) {
        // Equality respects case, while the four order comparisons below ignore it.
        case opEqual: ok = v == c.Text; break;
        case opNotEqual: ok = v != c.Text; break;
        case opLess: ok = CompareNoCase(v, c.Text) < 0; break;
        case opLessEqual: ok = CompareNoCase(v, c.Text) <= 0; break;
        case opGreater: ok = CompareNoCase(v, c.Text) > 0; break;
        case opGreaterEqual: ok = CompareNoCase(v, c.Text) >= 0; break;
        case opContains: ok = v.find(c.Text) != std::string_view::npos; break;
        case opNotContains: ok = v.find(c.Text) == std::string_view::npos; break;
        default: ok = false; break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

// Works in the numbered steps below, each of which needs the arrays of the steps before it. A null
// table leaves the view empty and returns 0.
int TRowView::Load(std::shared_ptr<const client::TCommandTable> iTable, const TViewOptions& iOptions) {
  Clear();
  FTable = std::move(iTable);
  FAllText = iOptions.AllText;
  FKinds.clear();
  FGroupFields.clear();
  FSumFields.clear();
  FFilters.clear();
  FSorts.clear();
  if (!FTable) return 0;
  const client::TCommandTable& t = *FTable;
  const int fields = t.FieldCount();

  // 1. Classify the fields by their columns.
  FKinds.assign(static_cast<std::size_t>(fields), vkText);
  // Group levels count from 1, so 0 means not grouped; slots count from 0, so -1 means none. A
  // field beyond the given columns keeps these values and counts as text.
  FGroupLevel.assign(static_cast<std::size_t>(fields), 0);
  FSumSlot.assign(static_cast<std::size_t>(fields), -1);
  FCalcSlot.assign(static_cast<std::size_t>(fields), -1);
  struct TCalc {
    int Field, A, B;
    std::string Word;
    bool WordOk;
  };
  std::vector<TCalc> calcs;
  auto lineValue = [](std::string_view iLine, std::string_view iName, bool& oOk) {
    const std::size_t eq = iLine.find('=');
    oOk = eq != std::string_view::npos && SameNoCase(Trim(iLine.substr(0, eq)), iName);
    return eq == std::string_view::npos ? std::string_view() : iLine.substr(eq + 1);
  };
  for (int f = 0; f < fields && f < static_cast<int>(iOptions.Columns.size()); ++f) {
    const TViewColumn& c = iOptions.Columns[static_cast<std::size_t>(f)];
    FKinds[static_cast<std::size_t>(f)] = c.Kind;
    // Columns match fields by position. A number column is never a group, and only a number column
    // is summed, so no field gets both a level and a sum slot.
    if (c.IsGroup && c.Kind != vkNumber) {
      FGroupFields.push_back(f);
      FGroupLevel[static_cast<std::size_t>(f)] = static_cast<int>(FGroupFields.size());
    } else if (c.IsSum && c.Kind == vkNumber) {
      FSumSlot[static_cast<std::size_t>(f)] = static_cast<int>(FSumFields.size());
      FSumFields.push_back(f);
    }
    if (c.Sort != vsNone) FSorts.push_back({f, c.Kind, c.Sort == vsDesc});
    // Only a calculation of three lines or more gives group rows a value of its own.
    if (c.SummaryCalc.size() > 2) {
      // The lines read like "Column=Sales", "Calculation=Percent", "Column=Cost". An operand whose
      // line has another name, or whose field is not found, stays -1 and later counts as 0.
      TCalc k{f, -1, -1, {}, false};
      bool okA, okB;
      const std::string_view a = lineValue(c.SummaryCalc[0], "Column", okA);
      k.Word = std::string(lineValue(c.SummaryCalc[1], "Calculation", k.WordOk));
      const std::string_view b = lineValue(c.SummaryCalc[2], "Column", okB);
      k.A = okA ? t.FindIndex(a) : -1;
      k.B = okB ? t.FindIndex(b) : -1;
      calcs.push_back(std::move(k));
    }
  }
  // Without groups and sums the row list holds no group or total row, so there would be nothing to
  // show the results in.
  if (FGroupFields.empty() && FSumFields.empty()) calcs.clear();
  for (std::size_t k = 0; k < calcs.size(); ++k)
    FCalcSlot[static_cast<std::size_t>(calcs[k].Field)] = static_cast<int>(k);

  // 2. The view filter.
  for (const std::string& line : iOptions.Filter) {
    std::vector<std::string_view> parts;
    std::string_view rest = line;
    for (;;) {
      const std::size_t tab = rest.find('\t');
      parts.push_back(rest.substr(0, tab));
      if (tab == std::string_view::npos) break;
      rest.remove_prefix(tab + 1);
    }
    // A filter line is field, operator and value, parted by tabs. Lines with another number of
    // parts, or with an unknown field, are ignored and do not reject any record.
    if (parts.size() != 3) continue;
    const int f = t.FindIndex(parts[0]);
    if (f < 0) continue;
    TCondition c{f, FKinds[static_cast<std::size_t>(f)], OperatorOf(parts[1]), 0, {}};
    if (c.Kind == vkNumber) {
      c.Number = ParseNumber(parts[2]);
      c.Text = client::TValue(c.Number).AsString();
    } else {
      c.Text = std::string(parts[2]);
    }
    FFilters.push_back(std::move(c));
  }

  // 3. The records that pass, their groups, the sums along each record's path.
  const std::int32_t n = t.RecordCount();
  std::vector<std::int32_t> records;
  records.reserve(static_cast<std::size_t>(n));
  {
    std::string scratch;
    if (FFilters.empty()) {
      records.resize(static_cast<std::size_t>(n));
      std::iota(records.begin(), records.end(), 0);
    } else {
      for (std::int32_t r = 0; r < n; ++r)
        if (Passes(r, scratch)) records.push_back(r);
    }
  }
  const std::size_t sums = FSumFields.size();
  // Group 0 is the root that holds all records. Its Parent must be negative, as the summing walk
  // further down stops there.
  FGroups.assign(1, TGroup{});
  // leaf[i] is the deepest group found so far for records[i]. It starts at the root and moves one
  // level down with each pass over the group fields.
  std::vector<std::int32_t> leaf(records.size(), 0);
  std::vector<std::string_view> keys{std::string_view()};  // a group's key text
  std::deque<std::string> owned;  // key texts of fields that are no texts (stable places)
  if (!FGroupFields.empty()) {
    TGroupIndex index(1024);
    std::string scratch;
    // Going level by level numbers all groups of level 1 before those of level 2, so a parent has
    // a smaller number than its children. With fields Country and City, a record moves from group
    // 0 to its country's group, and then to the city's group below that country.
    for (std::size_t level = 0; level < FGroupFields.size(); ++level) {
      const int f = FGroupFields[level];
      const bool text = t.Fields()[static_cast<std::size_t>(f)].FieldType == client::ftString;
      for (std::size_t i = 0; i < records.size(); ++i) {
        const std::int32_t r = records[i];
        std::string_view key = text ? t.Text(r, f) : t.AsText(r, f, scratch);
        const std::int32_t parent = leaf[i];
        // The parent goes into the hash and the lookup, so equal keys under different parents form
        // different groups. Case is ignored: "Rome" and "ROME" share one group.
        const std::uint64_t h = HashNoCase(key, static_cast<std::uint64_t>(parent));
        std::size_t slot;
        std::int32_t g = index.Find(parent, key, h, slot);
        if (g < 0) {
          if (!text) {
            // The key so far points into scratch, which the next record overwrites. It is copied
            // into a deque because growing a deque at its end leaves the earlier strings in place,
            // while a vector could move short ones and break the views.
            owned.emplace_back(key);
            key = owned.back();
          }
          g = static_cast<std::int32_t>(FGroups.size());
          // The record that opens a group becomes its KeyRecord and supplies the text, and so the
          // spelling, that the group row shows.
          FGroups.push_back({parent, static_cast<std::int32_t>(level + 1), r});
          keys.push_back(key);
          index.Put(slot, h, g, parent, key);
        }
        leaf[i] = g;
      }
    }
  }
  // One line of sums per group, laid end to end: sum s of group g is at g * sums + s. With 3 sums,
  // sum 1 of group 2 is element 7.
  FSums.assign(FGroups.size() * sums, 0);
  if (sums > 0) {
    // A column without nulls is read straight from its doubles; a null pointer here sends the
    // inner loop through Number instead.
    std::vector<const double*> direct(sums);
    for (std::size_t s = 0; s < sums; ++s)
      direct[s] = t.HasNulls(FSumFields[s]) ? nullptr : t.Doubles(FSumFields[s]);
    double* const acc = FSums.data();
    const TGroup* const groups = FGroups.data();
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::int32_t r = records[i];
      // Each record adds to its own group and to each ancestor up to the root, so group 0 ends
      // with the grand totals and no second pass over the groups is needed.
      for (std::int32_t g = leaf[i]; g >= 0; g = groups[g].Parent) {
        double* line = acc + static_cast<std::size_t>(g) * sums;
        for (std::size_t s = 0; s < sums; ++s) line[s] += direct[s] ? direct[s][r] : t.Number(r, FSumFields[s]);
      }
    }
  }

  // 4. Summary calculations of the group rows.
  FCalcs.assign(FGroups.size() * calcs.size(), 0);
  if (!calcs.empty()) {
    std::string scratch;
    for (std::size_t g = 0; g < FGroups.size(); ++g)
      for (std::size_t k = 0; k < calcs.size(); ++k) {
        const TCalc& c = calcs[k];
        if (!c.WordOk) continue;  // a second line of another name gives 0
        auto value = [&](int iField) -> double {
          if (iField < 0) return 0;
          const std::size_t f = static_cast<std::size_t>(iField);
          // Only calculations with a smaller slot are ready for this group, so the order of the
          // columns matters. If slot 0 holds a margin, slot 1 can take a percentage of it. A
          // calculation that names its own or a later field gets that field's sum instead, if it
          // has one.
          if (FCalcSlot[f] >= 0 && static_cast<std::size_t>(FCalcSlot[f]) < k)
            return FCalcs[g * calcs.size() + static_cast<std::size_t>(FCalcSlot[f])];
          if (FSumSlot[f] >= 0) return FSums[g * sums + static_cast<std::size_t>(FSumSlot[f])];
          // A grouped field has one value for the whole group only at the group's own level or
          // above; on a row further up it counts as 0.
          if (FGroupLevel[f] > 0 && FGroupLevel[f] <= FGroups[g].Level) {
            bool null;
            return client::TValue(GroupText(static_cast<int>(g), iField, scratch, null)).AsDouble();
          }
          return 0;
        };
        FCalcs[g * calcs.size() + k] = CalcValues(c.Word, value(c.A), value(c.B));
      }
  }

  // 5. Order: the records of each group in result order (a counting scatter), groups by their
  // keys, then both by the sort columns; 6. flatten, group rows before their members.
  const std::size_t groups = FGroups.size();
  // The children of group g will stand in children from childStart[g] up to childStart[g + 1]. If
  // groups 1, 2 and 3 have the parents 0, 0 and 1, the counts 0, 2, 1, 0, 0 add up to the starts
  // 0, 2, 3, 3, 3, and children becomes 1, 2, 3: two for the root, one for group 1.
  std::vector<std::int32_t> childStart(groups + 1, 0), children(groups > 0 ? groups - 1 : 0);
  for (std::size_t g = 1; g < groups; ++g) ++childStart[static_cast<std::size_t>(FGroups[g].Parent) + 1];
  for (std::size_t g = 0; g < groups; ++g) childStart[g + 1] += childStart[g];
  {
    // The write positions advance in a copy, since the starts themselves are still needed for
    // sorting and flattening.
    std::vector<std::int32_t> fill(childStart.begin(), childStart.end() - 1);
    for (std::size_t g = 1; g < groups; ++g)
      children[static_cast<std::size_t>(fill[static_cast<std::size_t>(FGroups[g].Parent)]++)] =
          static_cast<std::int32_t>(g);
  }
  // The same scheme for the records. Scattering them in ascending order keeps the result order
  // within each group.
  std::vector<std::int32_t> memberStart(groups + 1, 0), members(records.size());
  for (const std::int32_t g : leaf) ++memberStart[static_cast<std::size_t>(g) + 1];
  for (std::size_t g = 0; g < groups; ++g) memberStart[g + 1] += memberStart[g];
  {
    std::vector<std::int32_t> fill(memberStart.begin(), memberStart.end() - 1);
    for (std::size_t i = 0; i < records.size(); ++i)
      members[static_cast<std::size_t>(fill[static_cast<std::size_t>(leaf[i])]++)] = records[i];
  }
  // Swapping with an empty vector gives the memory back before the sorts ask for more; clear()
  // would keep it.
  std::vector<std::int32_t>().swap(leaf);
  std::vector<std::int32_t>().swap(records);
  {
    std::string sa, sb;
    for (std::size_t g = 0; g < groups; ++g) {
      std::int32_t* b = children.data() + childStart[g];
      std::int32_t* e = children.data() + childStart[g + 1];
      if (e - b > 1) {
        // Siblings have distinct keys (without case): sort them by their key texts.
        std::vector<std::pair<std::string_view, std::int32_t>> byKey;
        byKey.reserve(static_cast<std::size_t>(e - b));
        for (const std::int32_t* c = b; c != e; ++c) byKey.push_back({keys[static_cast<std::size_t>(*c)], *c});
        std::sort(byKey.begin(), byKey.end(),
                  [](const auto& x, const auto& y) { return CompareNoCase(x.first, y.first) < 0; });
        for (std::size_t k = 0; k < byKey.size(); ++k) b[k] = byKey[k].second;
        // The key order stays underneath: SortRows is stable, so siblings that tie on the sort
        // columns remain ordered by key.
        if (!FSorts.empty()) {
          // Group rows sort as rows: encode them as negative numbers.
          for (std::int32_t* p = b; p != e; ++p) *p = -(*p + 1);
          SortRows(b, e);
          // The encoding is its own inverse: group 3 becomes -4 and -4 becomes 3 again.
          for (std::int32_t* p = b; p != e; ++p) *p = -(*p + 1);
        }
      }
      // SortRows looks at the first element, so an empty range must not reach it; a single record
      // needs no sorting.
      if (!FSorts.empty() && memberStart[g + 1] - memberStart[g] > 1)
        SortRows(members.data() + memberStart[g], members.data() + memberStart[g + 1]);
    }
  }
  FRows.clear();
  FRows.reserve(groups - 1 + members.size() + 1);
  // The total row comes first, and only if the root has a child group or a record, so an empty
  // result shows no row at all.
  if (sums > 0 && groups > 0 && (childStart[1] > 0 || memberStart[1] > 0)) FRows.push_back(-1);
  std::vector<std::pair<std::int32_t, std::int32_t>> stack;  // group, next child
  stack.push_back({0, 0});
  // A depth-first walk with its own stack. With a sum column, group 1 holding records 0 and 2 and
  // group 2 holding record 1, FRows becomes -1, -2, 0, 2, -3, 1.
  while (!stack.empty()) {
    auto& [g, next] = stack.back();
    const std::size_t gi = static_cast<std::size_t>(g);
    // next is 0 only on the first visit of a group that has children, and a group without any is
    // popped at once, so its records are added a single time.
    if (next == 0) FRows.insert(FRows.end(), members.begin() + memberStart[gi], members.begin() + memberStart[gi + 1]);
    if (childStart[gi] + next < childStart[gi + 1]) {
      // next has to advance before the push below, which may move the stack's elements and leave g
      // and next dangling.
      const std::int32_t c = children[static_cast<std::size_t>(childStart[gi] + next++)];
      FRows.push_back(-(c + 1));
      stack.push_back({c, 0});
    } else {
      stack.pop_back();
    }
  }
  return RowCount();
}

// The range holds either records or encoded groups, never both, so its first element tells which.
// It must not be empty.
void TRowView::SortRows(std::int32_t* iBegin, std::int32_t* iEnd) const {
  const client::TCommandTable& t = *FTable;
  // The common case, one number column over records, compares the column's doubles directly.
  if (FSorts.size() == 1 && FSorts[0].Kind == vkNumber && *iBegin >= 0) {
    const int f = FSorts[0].Field;
    if (const double* d = t.Doubles(f)) {
      bool nulls = false;
      // One null in the range is enough to leave the direct comparison, as only Number and AsText
      // then decide how a null sorts.
      for (std::int32_t* p = iBegin; p != iEnd && !nulls; ++p) nulls = t.IsNull(*p, f);
      if (!nulls) {
        // Descending order swaps the test and does not reverse the result, so equal rows keep
        // their order in both directions.
        if (FSorts[0].Desc)
          std::stable_sort(iBegin, iEnd,
                           [d](std::int32_t a, std::int32_t b) { return CompareNumbers(d[a], d[b]) > 0; });
        else
          std::stable_sort(iBegin, iEnd,
                           [d](std::int32_t a, std::int32_t b) { return CompareNumbers(d[a], d[b]) < 0; });
        return;
      }
    }
  }
  // Two buffers are needed because both texts of a comparison are in use at once; sharing one
  // would overwrite the first with the second.
  std::string sa, sb;
  std::stable_sort(iBegin, iEnd, [&](std::int32_t a, std::int32_t b) { return Compare(a, b, sa, sb) < 0; });
}

// Rows as the sort sees them: a record number, or -(group + 1).
int TRowView::Compare(std::int32_t iA, std::int32_t iB, std::string& iSa, std::string& iSb) const {
  const client::TCommandTable& t = *FTable;
  for (const TSortKey& k : FSorts) {
    int c;
    if (k.Kind == vkNumber) {
      const double a = iA >= 0 ? t.Number(iA, k.Field) : GroupNumber(-iA - 1, k.Field);
      const double b = iB >= 0 ? t.Number(iB, k.Field) : GroupNumber(-iB - 1, k.Field);
      c = CompareNumbers(a, b);
    } else {
      bool null;
      std::string_view a = iA >= 0 ? t.AsText(iA, k.Field, iSa) : GroupText(-iA - 1, k.Field, iSa, null);
      std::string_view b = iB >= 0 ? t.AsText(iB, k.Field, iSb) : GroupText(-iB - 1, k.Field, iSb, null);
      if (k.Kind == vkDimension) {
        a = CaptionPart(a);
        b = CaptionPart(b);
      }
      c = CompareNoCase(a, b);
    }
    // Falls through to the next sort column on a tie; 0 at the end lets the stable sort keep the
    // existing order.
    if (c != 0) return k.Desc ? -c : c;
  }
  return 0;
}

double TRowView::GroupNumber(int iGroup, int iField) const {
  const std::size_t f = static_cast<std::size_t>(iField);
  // The number of calculations is not stored but recovered as FCalcs.size() / FGroups.size(). A
  // calculation goes before a sum of the same field.
  if (FCalcSlot[f] >= 0 && !FCalcs.empty())
    return FCalcs[static_cast<std::size_t>(iGroup) * (FCalcs.size() / FGroups.size()) +
                  static_cast<std::size_t>(FCalcSlot[f])];
  if (FSumSlot[f] >= 0)
    return FSums[static_cast<std::size_t>(iGroup) * FSumFields.size() + static_cast<std::size_t>(FSumSlot[f])];
  std::string scratch;
  bool null;
  // Reached only for fields with neither calculation nor sum, so GroupText does not call back into
  // this method.
  const std::string_view text = GroupText(iGroup, iField, scratch, null);
  return null ? 0 : client::TValue(text).AsDouble();
}

// The result may point into iScratch, the table or FAllText, so it is good only until the buffer
// is reused or the view is loaded again.
std::string_view TRowView::GroupText(int iGroup, int iField, std::string& iScratch, bool& oNull) const {
  const std::size_t f = static_cast<std::size_t>(iField);
  oNull = false;
  const int level = FGroupLevel[f];
  // A row also shows the keys of the groups around it. For a group of level 3 and a field grouped
  // at level 1, the loop climbs two parents and takes the text of that group's KeyRecord.
  if (level > 0 && level <= FGroups[static_cast<std::size_t>(iGroup)].Level) {
    std::int32_t g = iGroup;
    while (FGroups[static_cast<std::size_t>(g)].Level > level) g = FGroups[static_cast<std::size_t>(g)].Parent;
    return FTable->AsText(FGroups[static_cast<std::size_t>(g)].KeyRecord, iField, iScratch);
  }
  if ((FCalcSlot[f] >= 0 && !FCalcs.empty()) || FSumSlot[f] >= 0) {
    iScratch = client::TValue(GroupNumber(iGroup, iField)).AsString();
    return iScratch;
  }
  // A dimension that this row does not narrow down shows the text for all its members; other
  // fields are null.
  if (FKinds[f] == vkDimension) return FAllText;
  oNull = true;
  return {};
}

// Records lie one level below the deepest group, and a row out of range gives -1.
int TRowView::Level(int iRow) const {
  if (!InRange(iRow)) return -1;
  const std::int32_t v = FRows[static_cast<std::size_t>(iRow)];
  return v < 0 ? FGroups[static_cast<std::size_t>(-v - 1)].Level : GroupCount() + 1;
}

int TRowView::FirstDataRow() const {
  for (int r = 0; r < RowCount(); ++r)
    if (FRows[static_cast<std::size_t>(r)] >= 0) return r;
  return -1;
}

client::TValue TRowView::Value(int iRow, int iField) const {
  if (!InRange(iRow) || !FTable || iField < 0 || iField >= FTable->FieldCount()) return {};
  const std::int32_t v = FRows[static_cast<std::size_t>(iRow)];
  if (v >= 0) return FTable->Value(v, iField);
  const int g = -v - 1;
  const std::size_t f = static_cast<std::size_t>(iField);
  if ((FCalcSlot[f] >= 0 && !FCalcs.empty()) || FSumSlot[f] >= 0) return client::TValue(GroupNumber(g, iField));
  std::string scratch;
  bool null;
  const std::string_view text = GroupText(g, iField, scratch, null);
  if (null) return {};
  if (FGroupLevel[f] > 0 && FGroupLevel[f] <= FGroups[static_cast<std::size_t>(g)].Level) {
    // Returns the value as the table holds it, with its own type, where the text from GroupText
    // would have lost it.
    std::int32_t a = g;
    while (FGroups[static_cast<std::size_t>(a)].Level > FGroupLevel[f]) a = FGroups[static_cast<std::size_t>(a)].Parent;
    return FTable->Value(FGroups[static_cast<std::size_t>(a)].KeyRecord, iField);
  }
  return client::TValue(text);
}

double TRowView::Number(int iRow, int iField) const {
  if (!InRange(iRow) || !FTable || iField < 0 || iField >= FTable->FieldCount()) return 0;
  const std::int32_t v = FRows[static_cast<std::size_t>(iRow)];
  return v >= 0 ? FTable->Number(v, iField) : GroupNumber(-v - 1, iField);
}

// A null and a row or field out of range both give an empty text. The view may point into
// iScratch, so a caller needs a second buffer to hold two texts at once.
std::string_view TRowView::Text(int iRow, int iField, std::string& iScratch) const {
  if (!InRange(iRow) || !FTable || iField < 0 || iField >= FTable->FieldCount()) return {};
  const std::int32_t v = FRows[static_cast<std::size_t>(iRow)];
  if (v >= 0) return FTable->IsNull(v, iField) ? std::string_view() : FTable->AsText(v, iField, iScratch);
  bool null;
  return GroupText(-v - 1, iField, iScratch, null);
}

// Counts reserved capacity, not used size. The table itself, the key fields and the filters are
// left out.
std::size_t TRowView::HeapBytes() const {
  return FRows.capacity() * sizeof(std::int32_t) + FGroups.capacity() * sizeof(TGroup) +
         (FSums.capacity() + FCalcs.capacity()) * sizeof(double);
}

// Sums at the bottom. The order is that of inserting each record, in reply order, just before
// the latest record one level up (P[L-1] of the array form), keeping for every level where
// its next record goes. For levels that never jump by more than one, that is the post-order of
// the tree (children before their parent, siblings in order), computed with a stack. Other
// levels follow the same insertion rule exactly, with a linked list and runs of levels that
// share their insertion point.
std::vector<std::int32_t> SumsBottomOrder(const std::vector<std::int32_t>& iLevels) {
  const std::size_t n = iLevels.size();
  if (n == 0) return {};
  bool wellFormed = true;
  for (std::size_t i = 0; i < n; ++i) {
    // One level below 1 makes the whole result empty, not just that record.
    if (iLevels[i] < 1) return {};
    if (i > 0 && iLevels[i] > iLevels[i - 1] + 1) wellFormed = false;
  }
  std::vector<std::int32_t> order;
  order.reserve(n);
  if (wellFormed) {
    std::vector<std::int32_t> stack;
    for (std::size_t i = 0; i < n; ++i) {
      // A record is written once another of the same or a smaller level follows. For levels 1, 2,
      // 2, 1 the order becomes 1, 2, 0, 3: both children, their parent, then the last record.
      while (!stack.empty() && iLevels[static_cast<std::size_t>(stack.back())] >= iLevels[i]) {
        order.push_back(stack.back());
        stack.pop_back();
      }
      stack.push_back(static_cast<std::int32_t>(i));
    }
    while (!stack.empty()) {
      order.push_back(stack.back());
      stack.pop_back();
    }
    return order;
  }
  // The general form. kEnd stands for the end of the list.
  const std::int32_t kEnd = static_cast<std::int32_t>(n);
  // Slot n belongs to the end mark, and prev[kEnd] is the last element, so appending works like
  // any other insertion. For levels 1, 3, 2 the list grows from 0 to 1, 0 and then to 1, 2, 0.
  std::vector<std::int32_t> next(n + 1, kEnd), prev(n + 1, kEnd);
  std::int32_t head = kEnd;
  // Level runs: a run starting at a level holds the element its levels insert before.
  std::map<std::int64_t, std::int32_t> runs{{0, kEnd}};
  std::int64_t length = 1;
  auto refAt = [&](std::int64_t iLevel) { return std::prev(runs.upper_bound(iLevel))->second; };
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t r = static_cast<std::int32_t>(i);
    const std::int64_t level = iLevels[i];
    // A jump to a very deep level costs a single map entry, since the new run covers all levels
    // from length up to it.
    if (length < level + 1) {
      // New levels point at the list's first element as it is now.
      runs[length] = head;
      length = level + 1;
    }
    // The insertion point belongs to the level above. Level 0 holds the end mark, so records of
    // level 1 are appended.
    const std::int32_t e = refAt(level - 1);
    // Insert r before e.
    const std::int32_t before = e == kEnd ? prev[static_cast<std::size_t>(kEnd)] : prev[static_cast<std::size_t>(e)];
    const bool first = e == head;
    next[static_cast<std::size_t>(r)] = e;
    prev[static_cast<std::size_t>(r)] = first ? kEnd : before;
    if (first)
      head = r;
    else
      next[static_cast<std::size_t>(before)] = r;
    prev[static_cast<std::size_t>(e)] = r;
    // Level `level` and the deeper levels that inserted before e now insert before r.
    std::int64_t end = level;  // last level set to r
    if (level + 1 < length && refAt(level + 1) == e) {
      auto it = std::prev(runs.upper_bound(level + 1));
      for (;;) {
        auto nx = std::next(it);
        if (nx == runs.end()) {
          end = length - 1;
          break;
        }
        if (nx->second != e) {
          end = nx->first - 1;
          break;
        }
        it = nx;
      }
    }
    // Read before the map changes: a run that began at or before this level may reach past end,
    // and setting runs[level] would otherwise spread r over those deeper levels too.
    const std::int32_t after = end + 1 < length ? refAt(end + 1) : kEnd;
    runs.erase(runs.upper_bound(level), runs.upper_bound(end));
    runs[level] = r;
    // Starts the rest of such a run anew. If levels 2 and 3 share y and a record r of level 2
    // takes only its own level, the runs become 2: r and 3: y.
    if (end + 1 < length && runs.find(end + 1) == runs.end()) runs[end + 1] = after;
  }
  for (std::int32_t p = head; p != kEnd; p = next[static_cast<std::size_t>(p)]) order.push_back(p);
  return order;
}

std::vector<std::int32_t> SumsBottomOrder(const client::TCommandTable& iTable) {
  const int f = iTable.FindIndex("TreeLevel");
  if (f < 0) return {};
  std::vector<std::int32_t> levels(static_cast<std::size_t>(iTable.RecordCount()));
  for (int r = 0; r < iTable.RecordCount(); ++r) {
    const double v = iTable.Number(r, f);
    // Fractions are cut off, so 2.7 counts as 2. A value outside the range, or one that is no
    // number, becomes 0, which makes the call below return an empty order.
    levels[static_cast<std::size_t>(r)] = v >= 1 && v < 2147483647.0 ? static_cast<std::int32_t>(v) : 0;
  }
  return SumsBottomOrder(levels);
}

}  // namespace zelq::data
