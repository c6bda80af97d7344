/*
 * Turns a flat command table into rows of small charts: records whose column texts share the same
 * name parts make one row, and the chart field's value part gives the key, or point, within it.
 * Load does the grouping, ordering and bounds; the other methods read what it left. Texts are
 * hashed, matched and sorted with a-z folded to capitals, and the three must agree. Groups are
 * first numbered in order of appearance, then ranks map those slots to sorted positions.
 */
#include "zelq/data/SparkData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "zelq/base/NumberText.h"

namespace zelq::data {

namespace {

inline unsigned char Fold(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

inline std::uint64_t HashFold(std::string_view s, std::uint64_t h) {
  for (unsigned char c : s) {
    h ^= Fold(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

inline bool SameFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "12=North" splits into the name "12" and the value "North"; a text without '=' serves whole as
// both.
inline std::string_view NamePart(std::string_view s) {
  const std::size_t eq = s.find('=');
  return eq == std::string_view::npos ? s : s.substr(0, eq);
}

inline std::string_view ValuePart(std::string_view s) {
  const std::size_t eq = s.find('=');
  return eq == std::string_view::npos ? s : s.substr(eq + 1);
}

// Open addressing over hashes; an entry is a slot number, equality decided by the caller.
class TSlots {
public:
  explicit TSlots(std::size_t iExpected) {
    std::size_t n = 64;
    while (n < iExpected * 2) n <<= 1;
    FHash.assign(n, 0);
    FSlot.assign(n, -1);
    FMask = n - 1;
  }
  // Returns the slot of the matching entry, or hands out the next number, counting from 0, and
  // sets oNew. The caller then has to append its own record for that slot, since later iSame calls
  // look it up.
  template <class TSame>
  std::int32_t Find(std::uint64_t iHash, TSame&& iSame, bool& oNew) {
    // Keeps at least half the places free, so that the probe below ends at an empty one: of 64
    // places, 32 fill and the next call doubles them.
    if ((FCount + 1) * 2 > FSlot.size()) Grow();
    std::size_t i = static_cast<std::size_t>(iHash) & FMask;
    for (;;) {
      if (FSlot[i] < 0) {
        FHash[i] = iHash;
        FSlot[i] = static_cast<std::int32_t>(FCount++);
        oNew = true;
        return FSlot[i];
      }
      if (FHash[i] == iHash && iSame(FSlot[i])) {
        oNew = false;
        return FSlot[i];
      }
      i = (i + 1) & FMask;
    }
  }

private:
  // Entries are known to differ, so they move by stored hash alone, without iSame; their slot
  // numbers stay as the callers know them.
  void Grow() {
    std::vector<std::uint64_t> hash(FHash.size() * 2, 0);
    std::vector<std::int32_t> slot(FSlot.size() * 2, -1);
    const std::size_t mask = hash.size() - 1;
    for (std::size_t j = 0; j < FSlot.size(); ++j) {
      if (FSlot[j] < 0) continue;
      std::size_t i = static_cast<std::size_t>(FHash[j]) & mask;
      while (slot[i] >= 0) i = (i + 1) & mask;
      hash[i] = FHash[j];
      slot[i] = FSlot[j];
    }
    FHash.swap(hash);
    FSlot.swap(slot);
    FMask = mask;
  }
  std::vector<std::uint64_t> FHash;
  std::vector<std::int32_t> FSlot;
  std::size_t FMask = 0;
  std::size_t FCount = 0;
};

// The order of texts given by their slots: a rank per slot.
std::vector<std::int32_t> Ranks(const std::vector<std::string>& iTexts, std::vector<std::int32_t>& oOrder) {
  // oOrder maps position to slot and the result is its inverse: texts c, a, b give the order 1, 2,
  // 0 and the ranks 2, 0, 1.
  oOrder.resize(iTexts.size());
  std::iota(oOrder.begin(), oOrder.end(), 0);
  std::sort(oOrder.begin(), oOrder.end(), [&](std::int32_t a, std::int32_t b) {
    const int c = CompareSparkText(iTexts[static_cast<std::size_t>(a)], iTexts[static_cast<std::size_t>(b)]);
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<std::int32_t> rank(iTexts.size());
  for (std::size_t i = 0; i < oOrder.size(); ++i)
    rank[static_cast<std::size_t>(oOrder[i])] = static_cast<std::int32_t>(i);
  return rank;
}

}  // namespace

// Bytes compare as unsigned after folding, and a prefix sorts first, so "ab" comes before "ABC".
// FindRow searches by the order this gives to the rows.
int CompareSparkText(std::string_view iA, std::string_view iB) {
  const std::size_t n = std::min(iA.size(), iB.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char a = Fold(static_cast<unsigned char>(iA[i])), b = Fold(static_cast<unsigned char>(iB[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return iA.size() == iB.size() ? 0 : iA.size() < iB.size() ? -1 : 1;
}

void TSparkData::Clear() {
  FTable.reset();
  FColumns.clear();
  FSeries.clear();
  FKeys.clear();
  FRows.clear();
  FValues.clear();
  FBounds.clear();
}

// Replaces all earlier content and returns the row count, 0 for a null table. An iChart outside
// the table's fields means no chart: rows are still grouped, but keys, values and bounds stay
// empty. Fields out of range read as empty text or 0.
int TSparkData::Load(std::shared_ptr<const client::TCommandTable> iTable, int iChart, std::vector<int> iColumns,
                     std::vector<int> iSeries) {
  Clear();
  FTable = std::move(iTable);
  FColumns = std::move(iColumns);
  FSeries = std::move(iSeries);
  if (!FTable) return 0;
  const client::TCommandTable& t = *FTable;
  const int records = t.RecordCount();
  const bool chart = iChart >= 0 && iChart < t.FieldCount();
  auto valid = [&](int f) { return f >= 0 && f < t.FieldCount(); };
  const std::size_t columns = FColumns.size();
  // One buffer per column plus one for the chart field; two sets, because a comparison holds views
  // of two records' texts at once.
  std::vector<std::string> scratch(columns + 1), other(columns + 1);
  auto text = [&](int iRecord, int iField, std::string& ioScratch) -> std::string_view {
    return valid(iField) ? t.AsText(iRecord, iField, ioScratch) : std::string_view();
  };

  // 1. Every record to its row and key slot.
  std::vector<std::int32_t> recRow(static_cast<std::size_t>(records)), recKey;
  std::vector<std::int32_t> rowRecord;  // slot -> first record
  std::vector<std::int32_t> keyRecord;
  TSlots rows(1024), keys(64);
  if (chart) recKey.resize(static_cast<std::size_t>(records));
  for (int r = 0; r < records; ++r) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t c = 0; c < columns; ++c) {
      // The tab keeps column borders in the hash: "ab", "c" and "a", "bc" are hashed as different
      // byte runs.
      if (c) h = HashFold("\t", h);
      h = HashFold(NamePart(text(r, FColumns[c], scratch[c])), h);
    }
    bool fresh = false;
    const std::int32_t slot = rows.Find(
        h,
        [&](std::int32_t s) {
          const int rep = rowRecord[static_cast<std::size_t>(s)];
          for (std::size_t c = 0; c < columns; ++c)
            if (!SameFold(NamePart(text(r, FColumns[c], scratch[c])), NamePart(text(rep, FColumns[c], other[c]))))
              return false;
          return true;
        },
        fresh);
    // Slots are handed out in sequence, so this append lands at index slot; the row's first record
    // stands for it from here on.
    if (fresh) rowRecord.push_back(r);
    recRow[static_cast<std::size_t>(r)] = slot;
    if (chart) {
      const std::string_view key = ValuePart(text(r, iChart, scratch[columns]));
      const std::int32_t k = keys.Find(
          HashFold(key, 0xcbf29ce484222325ULL),
          [&](std::int32_t s) {
            return SameFold(key, ValuePart(text(keyRecord[static_cast<std::size_t>(s)], iChart, other[columns])));
          },
          fresh);
      if (fresh) keyRecord.push_back(r);
      recKey[static_cast<std::size_t>(r)] = k;
    }
  }

  // 2. Keys and rows in the order of their texts.
  std::vector<std::string> keyTexts(keyRecord.size());
  for (std::size_t k = 0; k < keyRecord.size(); ++k)
    keyTexts[k] = std::string(ValuePart(text(keyRecord[k], iChart, scratch[columns])));
  std::vector<std::int32_t> keyOrder;
  const std::vector<std::int32_t> keyRank = Ranks(keyTexts, keyOrder);
  FKeys.reserve(keyTexts.size());
  for (std::int32_t k : keyOrder) FKeys.push_back(std::move(keyTexts[static_cast<std::size_t>(k)]));
  std::vector<std::string> ids(rowRecord.size());
  for (std::size_t s = 0; s < rowRecord.size(); ++s) {
    std::string& id = ids[s];
    // The id joins the name parts with tabs in the spelling of the row's first record: "12=North"
    // and "7=Red" give 12, tab, 7.
    for (std::size_t c = 0; c < columns; ++c) {
      if (c) id += '\t';
      id += NamePart(text(rowRecord[s], FColumns[c], scratch[c]));
    }
  }
  std::vector<std::int32_t> rowOrder;
  const std::vector<std::int32_t> rowRank = Ranks(ids, rowOrder);
  FRows.resize(ids.size());
  for (std::size_t i = 0; i < rowOrder.size(); ++i) {
    const std::size_t s = static_cast<std::size_t>(rowOrder[i]);
    FRows[i].Id = std::move(ids[s]);
    FRows[i].Record = rowRecord[s];
  }

  // 3. The values, and each row's and series' bounds.
  const std::size_t series = FSeries.size(), keyCount = FKeys.size();
  if (chart && series > 0 && keyCount > 0) {
    // Laid out by row, then series, then key: with 2 series and 3 keys, row 1, series 0, key 2
    // sits at (1 * 2 + 0) * 3 + 2 = 8. Combinations without a record stay 0.
    FValues.assign(FRows.size() * series * keyCount, 0.0);
    // min, max, and whether a record gave one yet
    FBounds.assign(FRows.size() * series * 2, 0.0);
    std::vector<std::uint8_t> seen(FRows.size() * series, 0);
    std::vector<const double*> direct(series, nullptr);
    // A field without nulls is read straight from its array; where the pointer stays null, the
    // loop falls back to Number.
    for (std::size_t s = 0; s < series; ++s)
      if (valid(FSeries[s]) && !t.HasNulls(FSeries[s])) direct[s] = t.Doubles(FSeries[s]);
    for (int r = 0; r < records; ++r) {
      const std::size_t row =
          static_cast<std::size_t>(rowRank[static_cast<std::size_t>(recRow[static_cast<std::size_t>(r)])]);
      const std::size_t key =
          static_cast<std::size_t>(keyRank[static_cast<std::size_t>(recKey[static_cast<std::size_t>(r)])]);
      TRow& out = FRows[row];
      for (std::size_t s = 0; s < series; ++s) {
        const double v = direct[s] ? direct[s][r] : valid(FSeries[s]) ? t.Number(r, FSeries[s]) : 0.0;
        // Records sharing row and key overwrite each other, the last one staying.
        FValues[(row * series + s) * keyCount + key] = v;
        out.Min = std::min(out.Min, v);
        out.Max = std::max(out.Max, v);
        double* bound = &FBounds[(row * series + s) * 2];
        if (!seen[row * series + s]) {
          // The first value sets both bounds, so a series of 5 to 9 gets 5 as its minimum and not
          // the initial 0.
          bound[0] = bound[1] = v;
          seen[row * series + s] = 1;
        } else {
          bound[0] = std::min(bound[0], v);
          bound[1] = std::max(bound[1], v);
        }
      }
    }
    // Stacks are summed once all records are in, since a later record can replace a value.
    // Positive and negative parts pile up apart: 3, -2 and 4 at one key give 7 and -2.
    for (std::size_t row = 0; row < FRows.size(); ++row) {
      TRow& out = FRows[row];
      for (std::size_t k = 0; k < keyCount; ++k) {
        double positive = 0, negative = 0;
        for (std::size_t s = 0; s < series; ++s) {
          const double v = FValues[(row * series + s) * keyCount + k];
          (v >= 0 ? positive : negative) += v;
        }
        out.StackedMax = std::max(out.StackedMax, positive);
        out.StackedMin = std::min(out.StackedMin, negative);
      }
    }
  }
  return RowCount();
}

// Gives the full text of the row's first record, value part included, so records differing only
// after the '=' show the first one's.
std::string TSparkData::Item(int iRow, int iColumn) const {
  if (!FTable || iRow < 0 || iRow >= RowCount() || iColumn < 0 || iColumn >= ColumnCount()) return {};
  const int field = FColumns[static_cast<std::size_t>(iColumn)];
  if (field < 0 || field >= FTable->FieldCount()) return {};
  std::string scratch;
  return std::string(FTable->AsText(FRows[static_cast<std::size_t>(iRow)].Record, field, scratch));
}

namespace {
// Whole numbers, the common case of a chart's points, skip the general formatting; they read
// as FloatToText gives them.
void AppendNumber(std::string& ioText, double iValue) {
  // The limit keeps the cast within long long and the digits within buf; infinity fails it, and
  // NaN fails the equality, so both take the general path.
  if (iValue == std::trunc(iValue) && std::fabs(iValue) < 1e15) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(iValue));
    ioText.append(buf, end);
    return;
  }
  ioText += base::FloatToText(iValue);
}
}  // namespace

// Points are parted by commas and series by semicolons: two series of two keys read as 1, 2; 3, 4.
std::string TSparkData::ChartText(int iRow) const {
  std::string text;
  if (iRow < 0 || iRow >= RowCount()) return text;
  for (int s = 0; s < SeriesCount(); ++s) {
    if (s) text += "; ";
    for (int k = 0; k < KeyCount(); ++k) {
      if (k) text += ", ";
      AppendNumber(text, Value(iRow, s, k));
    }
  }
  return text;
}

std::shared_ptr<client::TCommandTable> TSparkData::RowsTable(const std::vector<std::string>& iNames, bool iChart,
                                                             const std::string& iChartName) const {
  if (!FTable) return nullptr;
  auto table = std::make_shared<client::TCommandTable>();
  for (int c = 0; c < ColumnCount(); ++c)
    table->AddField({static_cast<std::size_t>(c) < iNames.size() ? iNames[static_cast<std::size_t>(c)] : std::string(),
                     client::ftString});
  if (iChart) table->AddField({iChartName, client::ftString});
  client::TValueArray record(static_cast<std::size_t>(table->FieldCount()));
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < ColumnCount(); ++c) record[static_cast<std::size_t>(c)] = client::TValue(Item(r, c));
    if (iChart) record.back() = client::TValue(ChartText(r));
    table->AddRecord(record);
  }
  table->SetRecordIndex(-1);
  return table;
}

// iWhich is 0 for the minimum and 1 for the maximum, and is not checked. Without chart data the
// result is 0.
double TSparkData::SeriesBound(int iRow, int iSeries, int iWhich) const {
  if (iRow < 0 || iRow >= RowCount() || iSeries < 0 || iSeries >= SeriesCount() || FBounds.empty()) return 0;
  return FBounds[(static_cast<std::size_t>(iRow) * FSeries.size() + static_cast<std::size_t>(iSeries)) * 2 +
                 static_cast<std::size_t>(iWhich)];
}

// Binary search, relying on Load having sorted FRows with this same comparison; iId takes the
// tab-joined name parts in any case, and -1 means no such row.
int TSparkData::FindRow(std::string_view iId) const {
  const auto it = std::lower_bound(FRows.begin(), FRows.end(), iId,
                                   [](const TRow& r, std::string_view id) { return CompareSparkText(r.Id, id) < 0; });
  return it != FRows.end() && CompareSparkText(it->Id, iId) == 0 ? static_cast<int>(it - FRows.begin()) : -1;
}

std::size_t TSparkData::HeapBytes() const {
  std::size_t n = FValues.capacity() * sizeof(double) + FBounds.capacity() * sizeof(double) +
                  FRows.capacity() * sizeof(TRow) + FKeys.capacity() * sizeof(std::string);
  for (const TRow& r : FRows) n += r.Id.capacity();
  return n;
}

}  // namespace zelq::data
