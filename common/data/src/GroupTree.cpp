#include "zelq/data/GroupTree.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "TextKeys.h"
#include "zelq/base/NumberText.h"

namespace zelq::data {

using namespace keys;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Finds iNeedle (already folded) in iText, letters a-z without case. A needle without letters
// (digits, most often) is a plain search; otherwise the first byte is looked for in both cases
// with memchr, which skips most of a text at once.
bool ContainsFolded(std::string_view iText, std::string_view iNeedle) {
  if (iNeedle.empty()) return true;
  if (iText.size() < iNeedle.size()) return false;
  bool letters = false;
  for (const char c : iNeedle) letters = letters || (c >= 'a' && c <= 'z');
  if (!letters)
    return iNeedle.size() == 1 ? std::memchr(iText.data(), iNeedle[0], iText.size()) != nullptr
                               : iText.find(iNeedle) != std::string_view::npos;
  const char lower = iNeedle[0];
  const char upper = lower >= 'a' && lower <= 'z' ? char(lower - 32) : lower;
  const char* const begin = iText.data();
  const char* const last = begin + (iText.size() - iNeedle.size());
  auto matchesAt = [&](const char* p) {
    for (std::size_t k = 1; k < iNeedle.size(); ++k)
      if (Fold(static_cast<unsigned char>(p[k])) != static_cast<unsigned char>(iNeedle[k])) return false;
    return true;
  };
  for (const char* p = begin; p <= last; ++p) {
    const std::size_t left = std::size_t(last - p) + 1;
    const char* a = static_cast<const char*>(std::memchr(p, lower, left));
    const char* b = upper != lower ? static_cast<const char*>(std::memchr(p, upper, left)) : nullptr;
    const char* at = a && b ? std::min(a, b) : a ? a : b;
    if (!at) return false;
    if (matchesAt(at)) return true;
    p = at;
  }
  return false;
}

std::string Folded(std::string_view iText) {
  std::string s(iText);
  for (char& c : s) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
  return s;
}

struct TTest {
  int Field;
  TViewKind Kind;
  int Operator;
  double Number;
  std::string Text;  // folded
};

struct TChosen {
  int Field;
  TViewKind Kind;
  std::unordered_set<std::string> Values;  // folded
};

// The shown text of a record's field, as the conditions see it. Numbers are written straight
// into the scratch (the wire's general form, base::FloatToText), without a value in between:
// a find looks at every number of every record.
// A number that is a whole number of ten-thousandths with at most 15 digits, written from
// integers. Its general form with 15 digits is exactly these digits (a decimal of 15 digits
// comes back unchanged from the nearest double), and to_chars with a precision costs several
// times as much: a find writes out most numbers of the table.
// The digits of such a number as a whole number and its count of decimals.
bool ShortDigits(double v, std::int64_t& oDigits, int& oDecimals) {
  static const double kScale[] = {1, 10, 100, 1000, 10000};
  if (v == 0 || !(std::fabs(v) < 1e15)) return false;
  for (int d = 0; d < 5; ++d) {
    const double w = v * kScale[d];
    if (!(std::fabs(w) < 1e15)) return false;
    // Rounded by a cast: a half way w is no whole number of this scale whichever way it goes.
    const auto whole = static_cast<std::int64_t>(w + (w < 0 ? -0.5 : 0.5));
    if (double(whole) / kScale[d] != v) continue;
    oDigits = whole < 0 ? -whole : whole;
    oDecimals = d;
    return true;
  }
  return false;
}

// The bit of a (folded) character among those numbers show.
std::uint16_t CharBit(char c) {
  if (c >= '0' && c <= '9') return std::uint16_t(1u << (c - '0'));
  switch (c) {
    case '.': return 1u << 10;
    case '-': return 1u << 11;
    case '+': return 1u << 12;
    case 'e': return 1u << 13;
    default: return 1u << 14;
  }
}
constexpr std::uint16_t kOtherChar = 1u << 14;

// The bit of a character among those texts hold, after folding: letters, digits, a few signs;
// kOtherText for any other.
constexpr std::uint64_t kOtherText = 1ull << 62, kKnownText = 1ull << 63;
std::uint64_t TextBit(unsigned char c) {
  c = Fold(c);
  if (c >= 'a' && c <= 'z') return 1ull << (c - 'a');
  if (c >= '0' && c <= '9') return 1ull << (26 + c - '0');
  static const char kSigns[] = " .,-=_/:;+%()";
  for (std::size_t k = 0; k + 1 < sizeof kSigns; ++k)
    if (c == static_cast<unsigned char>(kSigns[k])) return 1ull << (36 + k);
  return kOtherText;
}

std::uint64_t TextBits(std::string_view iText) {
  // By a table of every byte: a text's characters are taken as often as a find looks at it.
  static const auto kBits = [] {
    std::array<std::uint64_t, 256> bits{};
    for (int c = 0; c < 256; ++c) bits[std::size_t(c)] = TextBit(static_cast<unsigned char>(c));
    return bits;
  }();
  std::uint64_t bits = kKnownText;
  for (const char c : iText) bits |= kBits[static_cast<unsigned char>(c)];
  return bits;
}

std::uint16_t CharBits(std::string_view iFolded) {
  // By a table of every byte: a find takes the characters of most numbers of its table.
  static const auto kBits = [] {
    std::array<std::uint16_t, 256> bits{};
    for (int c = 0; c < 256; ++c) bits[std::size_t(c)] = CharBit(char(Fold(static_cast<unsigned char>(c))));
    return bits;
  }();
  std::uint16_t bits = 0;
  for (const char c : iFolded) bits |= kBits[static_cast<unsigned char>(c)];
  return bits;
}

// Room for the longest short decimal: a sign, fifteen digits and the point.
constexpr std::size_t kShortSize = 24;

// Writes a short decimal into oText (kShortSize bytes) and gives its length; 0 for any other number.
std::size_t ShortDecimal(double v, char* oText) {
  std::int64_t whole = 0;
  int d = 0;
  if (!ShortDigits(v, whole, d)) return 0;
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, whole);
  if (ec != std::errc()) return 0;
  const std::size_t count = std::size_t(end - digits), decimals = std::size_t(d);
  char* out = oText;
  if (v < 0) *out++ = '-';
  if (decimals == 0) {
    out = std::copy(digits, end, out);
  } else if (count > decimals) {
    out = std::copy(digits, end - decimals, out);
    *out++ = '.';
    out = std::copy(end - decimals, end, out);
  } else {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, decimals - count, '0');
    out = std::copy(digits, end, out);
  }
  return std::size_t(out - oText);
}

// A number's shown text: a short decimal in oShort, any other in s.
std::string_view NumberText(double v, char* oShort, std::string& s) {
  if (const std::size_t n = ShortDecimal(v, oShort)) return {oShort, n};
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  const std::string_view text(buf, std::size_t(end - buf));
  if (ec == std::errc() && v != 0 && std::isfinite(v) && text.find('e') == std::string_view::npos) {
    s.assign(text);
  } else {
    s = base::FloatToText(v);
  }
  return s;
}

std::string_view Shown(const client::TCommandTable& t, int r, int f, TViewKind k, std::string& s) {
  if (t.IsNull(r, f)) return {};
  if (const double* d = t.Doubles(f)) {
    char text[kShortSize];
    const std::string_view v = NumberText(d[r], text, s);
    if (v.data() == text) s.assign(v);
    return s;
  }
  std::string_view v = t.AsText(r, f, s);
  return k == vkDimension ? CaptionPart(v) : v;
}

// A shown text against a condition that compares texts.
bool Holds(std::string_view v, const TTest& c) {
  switch (c.Operator) {
    case opEqual: return SameNoCase(v, c.Text);
    case opNotEqual: return !SameNoCase(v, c.Text);
    case opLess: return CompareNoCase(v, c.Text) < 0;
    case opLessEqual: return CompareNoCase(v, c.Text) <= 0;
    case opGreater: return CompareNoCase(v, c.Text) > 0;
    case opGreaterEqual: return CompareNoCase(v, c.Text) >= 0;
    case opContains: return ContainsFolded(v, c.Text);
    case opNotContains: return !ContainsFolded(v, c.Text);
    default: return false;
  }
}

bool Passes(const client::TCommandTable& t, int r, const TTest& c, std::string& s) {
  if (c.Kind == vkNumber && c.Operator <= opGreaterEqual) {
    const double v = t.Number(r, c.Field);
    switch (c.Operator) {
      case opEqual: return v == c.Number;
      case opNotEqual: return v != c.Number;
      case opLess: return v < c.Number;
      case opLessEqual: return v <= c.Number;
      case opGreater: return v > c.Number;
      default: return v >= c.Number;
    }
  }
  return Holds(Shown(t, r, c.Field, c.Kind, s), c);
}

struct TAcc {
  double Sum = 0, Min = kNaN, Max = kNaN;
  std::int64_t Count = 0, Numbers = 0;
};

double Result(TSummaryKind iKind, const TAcc& a) {
  switch (iKind) {
    case skSum: return a.Numbers > 0 ? a.Sum : kNaN;  // no number: an empty sum, not 0
    case skMin: return a.Min;
    case skMax: return a.Max;
    case skCount: return double(a.Count);
    case skAverage: return a.Numbers > 0 ? a.Sum / double(a.Numbers) : kNaN;
    default: return kNaN;
  }
}

// The summaries of iItems for the nodes whose record runs iRuns give (node, first, last of
// iRecords); every record adds to its node and the node's ancestors through iLeaf.
void Summarise(const client::TCommandTable& t, const std::vector<TSummaryItem>& iItems,
               const std::vector<std::int32_t>& iRecords, const std::vector<std::int32_t>& iLeaf,
               const std::vector<std::int32_t>& iParents, std::vector<double>& oValues) {
  const std::size_t items = iItems.size(), nodes = iParents.size();
  oValues.assign(nodes * items, kNaN);
  if (items == 0) return;
  std::vector<TAcc> acc(nodes);
  // The records of each group once for all items: a count item then reads no record.
  std::vector<std::int64_t> counts(nodes, 0);
  if (iLeaf.empty())
    counts[0] = std::int64_t(iRecords.size());
  else
    for (const std::int32_t g : iLeaf) ++counts[std::size_t(g)];
  for (std::size_t i = 0; i < items; ++i) {
    const TSummaryItem& item = iItems[i];
    const int f = item.Field;
    const bool field = f >= 0 && f < t.FieldCount();
    const double* direct = field && !t.HasNulls(f) ? t.Doubles(f) : nullptr;
    std::fill(acc.begin(), acc.end(), TAcc{});
    for (std::size_t g = 0; g < nodes; ++g) acc[g].Count = counts[g];
    const bool values = item.Kind != skCount && item.Kind != skNone && field;
    // Each record adds to its own group; the groups then add into their parents (a parent's
    // number is below its children's), so a record costs one step whatever the depth.
    for (std::size_t k = 0; values && k < iRecords.size(); ++k) {
      const std::int32_t r = iRecords[k];
      TAcc& a = acc[std::size_t(iLeaf.empty() ? 0 : iLeaf[k])];
      double v;
      if (direct) {
        v = direct[r];
      } else if (!t.IsNull(r, f)) {
        v = t.Number(r, f);
      } else {
        continue;
      }
      a.Sum += v;
      ++a.Numbers;
      if (!(a.Min <= v)) a.Min = v;
      if (!(a.Max >= v)) a.Max = v;
    }
    for (std::size_t g = nodes; g-- > 1;) {
      const TAcc& c = acc[g];
      TAcc& p = acc[std::size_t(iParents[g])];
      p.Count += c.Count;
      p.Numbers += c.Numbers;
      p.Sum += c.Sum;
      if (c.Numbers > 0) {
        if (!(p.Min <= c.Min)) p.Min = c.Min;
        if (!(p.Max >= c.Max)) p.Max = c.Max;
      }
    }
    for (std::size_t g = 0; g < nodes; ++g) oValues[g * items + i] = Result(item.Kind, acc[g]);
  }
  // Calculations, item by item, so that a later one sees an earlier one's result.
  for (std::size_t i = 0; i < items; ++i) {
    const TSummaryItem& item = iItems[i];
    if (Trim(item.CalcWord).empty()) continue;
    auto slot = [&](int iField) -> int {
      for (std::size_t j = 0; j < items; ++j)
        if (iField >= 0 && iItems[j].Field == iField) return int(j);
      return -1;
    };
    const int a = slot(item.CalcA), b = slot(item.CalcB);
    for (std::size_t g = 0; g < nodes; ++g) {
      auto operand = [&](int j) {
        if (j < 0) return 0.0;
        const double v = oValues[g * items + std::size_t(j)];
        return std::isnan(v) ? 0.0 : v;
      };
      oValues[g * items + i] = CalcValues(item.CalcWord, operand(a), operand(b));
    }
  }
}

}  // namespace

// The find's rules for the other views of the kit (TextKeys.h).
bool keys::ContainsFoldedText(std::string_view iText, std::string_view iNeedle) {
  return ContainsFolded(iText, iNeedle);
}
std::string keys::FoldedText(std::string_view iText) { return Folded(iText); }
std::string_view keys::ShownText(const client::TCommandTable& iTable, int iRecord, int iField, std::string& ioScratch) {
  return Shown(iTable, iRecord, iField, vkText, ioScratch);
}

std::string_view SummaryKindName(TSummaryKind iKind) {
  static const char* const kNames[] = {"skNone", "skSum", "skMin", "skMax", "skCount", "skAverage"};
  return iKind >= skNone && iKind <= skAverage ? kNames[iKind] : "skNone";
}

bool SummaryKindOf(std::string_view iName, TSummaryKind& oKind) {
  for (int k = skNone; k <= skAverage; ++k)
    if (SameNoCase(Trim(iName), SummaryKindName(TSummaryKind(k)))) {
      oKind = TSummaryKind(k);
      return true;
    }
  return false;
}

void TGroupTree::Clear() {
  Reset();
  Forget();
}

void TGroupTree::Forget() {
  FGrouping.reset();
  FCharsTable.reset();
  FNumberTexts.clear();
  FTextChars.clear();
  FPassedBy = {};
}

bool TGroupTree::AsksMore(const std::vector<TFieldCondition>& iConditions, const std::vector<TValueFilter>& iValues,
                          const std::string& iFind, const std::vector<int>& iFindFields,
                          const std::vector<TViewKind>& iKinds) const {
  const TPassedBy& b = FPassedBy;
  if (!b.Table || b.Table != FTable || b.Kinds != iKinds || b.Fixed != FFixed) return false;
  if (!b.Find.empty() && (iFind.find(b.Find) == std::string::npos || b.FindFields != iFindFields)) return false;
  if (b.ValueFilters.size() != iValues.size()) return false;
  for (std::size_t i = 0; i < iValues.size(); ++i)
    if (b.ValueFilters[i].Field != iValues[i].Field || b.ValueFilters[i].Values != iValues[i].Values) return false;
  // Each condition asked before is asked again, or one that lets fewer records through: a
  // "Contains" of a text that holds the old one.
  std::vector<char> used(iConditions.size(), 0);
  for (const TFieldCondition& old : b.Conditions) {
    bool kept = false;
    for (std::size_t i = 0; i < iConditions.size() && !kept; ++i) {
      const TFieldCondition& c = iConditions[i];
      if (used[i] || c.Field != old.Field || OperatorOf(c.Operator) != OperatorOf(old.Operator)) continue;
      kept = c.Value == old.Value ||
             (OperatorOf(c.Operator) == opContains && c.Value.find(old.Value) != std::string::npos);
      used[i] = kept;
    }
    if (!kept) return false;
  }
  return true;
}

std::vector<std::uint64_t>& TGroupTree::TextChars(int iField) {
  NumberTexts(iField);  // the same table's
  std::vector<std::uint64_t>& chars = FTextChars[std::size_t(iField)];
  if (chars.empty()) chars.assign(std::size_t(FTable->RecordCount()), 0);
  return chars;
}

TGroupTree::TNumberTexts& TGroupTree::NumberTexts(int iField) {
  if (FCharsTable != FTable) {
    FCharsTable = FTable;
    FNumberTexts.assign(std::size_t(FTable->FieldCount()), {});
    FTextChars.assign(std::size_t(FTable->FieldCount()), {});
  }
  TNumberTexts& texts = FNumberTexts[std::size_t(iField)];
  if (texts.Chars.empty()) {
    texts.Chars.assign(std::size_t(FTable->RecordCount()), kUnknown);
    texts.At.assign(std::size_t(FTable->RecordCount()), 0);
    // Room for the usual texts at once: growing would copy them over and over.
    texts.Texts.reserve(std::size_t(FTable->RecordCount()) * 10);
  }
  return texts;
}

void TGroupTree::Reset() {
  FTable.reset();
  FGroupFields.clear();
  FNodes.assign(1, TNode{});
  FChildren.clear();
  FMembers.clear();
  FFixed.clear();
  FGroupValues.clear();
  FFooterValues.clear();
  FGroupItemCount = FFooterItemCount = FPassed = 0;
}

int TGroupTree::Load(std::shared_ptr<const client::TCommandTable> iTable, const TGroupTreeOptions& iOptions) {
  Reset();
  FTable = std::move(iTable);
  if (!FTable) return 0;
  const client::TCommandTable& t = *FTable;
  const int fields = t.FieldCount();
  const std::int32_t n = t.RecordCount();
  auto kind = [&](int f) { return f >= 0 && f < int(iOptions.Kinds.size()) ? iOptions.Kinds[std::size_t(f)] : vkText; };
  auto valid = [&](int f) { return f >= 0 && f < fields; };

  for (int f : iOptions.GroupFields)
    if (valid(f) && std::find(FGroupFields.begin(), FGroupFields.end(), f) == FGroupFields.end())
      FGroupFields.push_back(f);

  // 1. The conditions, once parsed.
  std::vector<TTest> tests;
  std::vector<TFieldCondition> asked;
  for (const TFieldCondition& c : iOptions.Conditions) {
    if (!valid(c.Field)) continue;
    TTest k{c.Field, kind(c.Field), OperatorOf(c.Operator), 0, {}};
    if (k.Operator == opNone) continue;
    if (k.Kind == vkNumber && k.Operator <= opGreaterEqual) k.Number = ParseNumber(c.Value);
    k.Text = Folded(Trim(c.Value));
    asked.push_back({c.Field, c.Operator, k.Text});
    tests.push_back(std::move(k));
  }
  std::vector<TValueFilter> askedValues;
  for (const TValueFilter& v : iOptions.ValueFilters)
    if (valid(v.Field)) askedValues.push_back(v);
  std::vector<TChosen> chosen;
  for (const TValueFilter& v : iOptions.ValueFilters) {
    if (!valid(v.Field)) continue;
    TChosen c{v.Field, kind(v.Field), {}};
    for (const std::string& s : v.Values) c.Values.insert(Folded(s));
    chosen.push_back(std::move(c));
  }
  const std::string find = Folded(Trim(iOptions.Find));
  std::vector<int> findFields;
  if (!find.empty())
    for (int f : iOptions.FindFields)
      if (valid(f)) findFields.push_back(f);
  const std::vector<int> askedFindFields = findFields;
  // Texts are looked at first: a number is written out before it can be searched.
  std::stable_partition(findFields.begin(), findFields.end(), [&](int f) { return kind(f) != vkNumber; });
  std::vector<char> fixed;
  if (!iOptions.Fixed.empty()) fixed.assign(static_cast<std::size_t>(n), 0);
  for (std::int32_t r : iOptions.Fixed)
    if (r >= 0 && r < n && !fixed[std::size_t(r)]) {
      fixed[std::size_t(r)] = 1;
      FFixed.push_back(r);
    }

  std::vector<std::int32_t> records;
  if (AsksMore(asked, askedValues, find, askedFindFields, iOptions.Kinds)) {
    records = FPassedBy.Records;
  } else {
    records.resize(static_cast<std::size_t>(n));
    std::iota(records.begin(), records.end(), 0);
    if (!fixed.empty())
      records.erase(
          std::remove_if(records.begin(), records.end(), [&](std::int32_t r) { return fixed[std::size_t(r)]; }),
          records.end());
  }
  {
    // Condition by condition over the records still in, a field of texts read straight from
    // its column: the filter row looks at every record.
    std::string s, folded;
    auto keep = [&](auto&& iPasses) {
      std::size_t kept = 0;
      for (const std::int32_t r : records)
        if (iPasses(r)) records[kept++] = r;
      records.resize(kept);
    };
    for (const TTest& c : tests) {
      const bool text = t.Fields()[std::size_t(c.Field)].FieldType == client::ftString &&
                        !(c.Kind == vkNumber && c.Operator <= opGreaterEqual);
      // One character that is no letter, the most common filter while typing: one memchr a text.
      const bool oneByte = c.Text.size() == 1 && !(c.Text[0] >= 'a' && c.Text[0] <= 'z') &&
                           (c.Operator == opContains || c.Operator == opNotContains);
      if (text && c.Kind != vkDimension && oneByte) {
        const char byte = c.Text[0];
        const bool contains = c.Operator == opContains;
        keep([&](std::int32_t r) {
          const std::string_view v = t.Text(r, c.Field);
          return (!v.empty() && std::memchr(v.data(), byte, v.size()) != nullptr) == contains;
        });
      } else if (text && c.Kind == vkDimension)
        keep([&](std::int32_t r) { return Holds(CaptionPart(t.Text(r, c.Field)), c); });
      else if (text)
        keep([&](std::int32_t r) { return Holds(t.Text(r, c.Field), c); });
      else
        keep([&](std::int32_t r) { return Passes(t, r, c, s); });
    }
    for (const TChosen& c : chosen)
      keep([&](std::int32_t r) {
        folded = Folded(Shown(t, r, c.Field, c.Kind, s));
        return c.Values.count(folded) > 0;
      });
  }
  if (!find.empty()) {
    // Field by field over the records not found yet, each field read the way its column keeps
    // it: a find looks at every record.
    std::vector<char> found(records.size(), 0);
    std::string scratch;
    // A grouping field of texts is looked at once a group: the records of a group hold its key
    // but for the case of letters, which a find does not see.
    if (!FGroupFields.empty() && !records.empty()) {
      const TGrouping& cache = Grouping(kind);
      std::vector<char> byLevel(FGroupFields.size(), 0);
      bool any = false;
      for (std::size_t level = 0; level < FGroupFields.size(); ++level) {
        const int f = FGroupFields[level];
        const auto at = std::find(findFields.begin(), findFields.end(), f);
        if (at == findFields.end() || t.Fields()[std::size_t(f)].FieldType != client::ftString || t.HasNulls(f))
          continue;
        byLevel[level] = 1;
        any = true;
        findFields.erase(at);
      }
      if (any) {
        // Parents come before their children in the kept groups.
        std::vector<char> groupFound(cache.Nodes.size(), 0);
        for (std::size_t g = 1; g < cache.Nodes.size(); ++g) {
          const TNode& node = cache.Nodes[g];
          const std::size_t level = std::size_t(node.Level - 1);
          bool hit = groupFound[std::size_t(node.Parent)] != 0;
          if (!hit && byLevel[level]) {
            std::string_view key = cache.Keys[g];
            if (kind(FGroupFields[level]) == vkDimension) key = CaptionPart(key);
            hit = ContainsFolded(key, find);
          }
          groupFound[g] = hit;
        }
        for (std::size_t i = 0; i < records.size(); ++i)
          found[i] = groupFound[std::size_t(cache.Leaf[std::size_t(records[i])])];
      }
    }
    for (const int f : findFields) {
      const bool text = t.Fields()[std::size_t(f)].FieldType == client::ftString;
      const bool dimension = kind(f) == vkDimension;
      const bool nulls = t.HasNulls(f);
      if (t.Doubles(f)) {
        // A number is written out once for all finds of the table: its characters are kept.
        TNumberTexts& kept = NumberTexts(f);
        const double* const numbers = t.Doubles(f);
        const std::uint16_t need = CharBits(find);
        const bool byChars = find.size() == 1 && !(need & kOtherChar);
        for (std::size_t i = 0; i < records.size(); ++i) {
          if (found[i]) continue;
          const std::int32_t r = records[i];
          if (nulls && t.IsNull(r, f)) continue;
          std::uint16_t& known = kept.Chars[std::size_t(r)];
          if (known != kUnknown) {
            if ((known & need) != need) continue;
            if (byChars) {
              found[i] = 1;
              continue;
            }
            const std::uint32_t at = kept.At[std::size_t(r)];
            found[i] = ContainsFolded(
                std::string_view(kept.Texts.data() + at + 1, static_cast<unsigned char>(kept.Texts[at])), find);
            continue;
          }
          char shortText[kShortSize];
          const std::string_view v = NumberText(numbers[r], shortText, scratch);
          const std::uint16_t bits = CharBits(v);
          found[i] = byChars ? (bits & need) == need : ContainsFolded(v, find);
          if (v.size() > 255) continue;  // never a number's general form; written out again
          known = bits;
          kept.At[std::size_t(r)] = std::uint32_t(kept.Texts.size());
          kept.Texts.push_back(char(v.size()));
          kept.Texts.append(v);
        }
        continue;
      }
      if (text && !dimension && find.size() == 1 && TextBit(static_cast<unsigned char>(find[0])) != kOtherText) {
        // One character, the first one typed: the characters of each text, kept.
        std::vector<std::uint64_t>& chars = TextChars(f);
        const std::uint64_t need = TextBit(static_cast<unsigned char>(find[0]));
        for (std::size_t i = 0; i < records.size(); ++i) {
          if (found[i]) continue;
          const std::int32_t r = records[i];
          if (nulls && t.IsNull(r, f)) continue;
          std::uint64_t& known = chars[std::size_t(r)];
          if (known == 0) known = TextBits(t.Text(r, f));
          found[i] = (known & need) != 0;
        }
        continue;
      }
      for (std::size_t i = 0; i < records.size(); ++i) {
        if (found[i]) continue;
        const std::int32_t r = records[i];
        if (nulls && t.IsNull(r, f)) continue;
        std::string_view v;
        if (text) {
          v = t.Text(r, f);
          if (dimension) v = CaptionPart(v);
        } else {
          v = Shown(t, r, f, kind(f), scratch);
        }
        found[i] = ContainsFolded(v, find);
      }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
      if (found[i]) records[kept++] = records[i];
    records.resize(kept);
  }
  FPassed = static_cast<int>(records.size());
  FPassedBy = {FTable, iOptions.Kinds,  std::move(asked), std::move(askedValues),
               find,   askedFindFields, FFixed,           records};

  // 2. The groups, level by level: one lookup a record and level.
  std::vector<std::int32_t> leaf(records.size(), 0), parents{-1}, ranks{0};
  if (!FGroupFields.empty()) {
    // The groups of every record are kept for the next load of the same table and grouping:
    // a filter or a find text only counts which groups still hold records.
    const TGrouping& cache = Grouping(kind);
    const std::size_t all = cache.Nodes.size();
    std::vector<std::int32_t> count(all, 0), renumber(all, -1);
    for (const std::int32_t r : records) ++count[std::size_t(cache.Leaf[std::size_t(r)])];
    for (std::size_t g = all; g-- > 1;) count[std::size_t(cache.Nodes[g].Parent)] += count[g];
    renumber[0] = 0;
    for (std::size_t g = 1; g < all; ++g) {
      if (count[g] == 0) continue;
      TNode node = cache.Nodes[g];
      node.Parent = renumber[std::size_t(node.Parent)];
      renumber[g] = std::int32_t(FNodes.size());
      FNodes.push_back(node);
      parents.push_back(node.Parent);
      ranks.push_back(cache.Rank[g]);
    }
    for (std::size_t i = 0; i < records.size(); ++i)
      leaf[i] = renumber[std::size_t(cache.Leaf[std::size_t(records[i])])];
  }

  // 3. Summaries of every node, and of the footer (the root's, over its own item list).
  FGroupItemCount = static_cast<int>(iOptions.GroupSummaries.size());
  FFooterItemCount = static_cast<int>(iOptions.FooterSummaries.size());
  Summarise(t, iOptions.GroupSummaries, records, leaf, parents, FGroupValues);
  if (iOptions.FooterSummaries == iOptions.GroupSummaries) {
    // The usual case: the footer shows what the groups show, the root's values.
    FFooterValues.assign(FGroupValues.begin(), FGroupValues.begin() + std::ptrdiff_t(FGroupItemCount));
  } else {
    std::vector<double> root;
    Summarise(t, iOptions.FooterSummaries, records, {}, {-1}, root);
    FFooterValues = std::move(root);
  }

  // 4. Children and members as counting scatters; then their orders.
  const std::size_t nodes = FNodes.size();
  for (const std::int32_t g : leaf) ++FNodes[std::size_t(g)].Records;
  for (std::size_t g = nodes; g-- > 1;) FNodes[std::size_t(FNodes[g].Parent)].Records += FNodes[g].Records;
  {
    std::vector<std::int32_t> start(nodes + 1, 0);
    for (std::size_t g = 1; g < nodes; ++g) ++start[std::size_t(FNodes[g].Parent) + 1];
    for (std::size_t g = 0; g < nodes; ++g) start[g + 1] += start[g];
    FChildren.assign(nodes > 0 ? nodes - 1 : 0, 0);
    std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t g = 1; g < nodes; ++g)
      FChildren[std::size_t(fill[std::size_t(FNodes[g].Parent)]++)] = std::int32_t(g);
    for (std::size_t g = 0; g < nodes; ++g) {
      FNodes[g].ChildBegin = start[g];
      FNodes[g].ChildEnd = start[g + 1];
    }
  }
  {
    std::vector<std::int32_t> start(nodes + 1, 0);
    for (const std::int32_t g : leaf) ++start[std::size_t(g) + 1];
    for (std::size_t g = 0; g < nodes; ++g) start[g + 1] += start[g];
    FMembers.assign(records.size(), 0);
    std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < records.size(); ++i) FMembers[std::size_t(fill[std::size_t(leaf[i])]++)] = records[i];
    for (std::size_t g = 0; g < nodes; ++g) {
      FNodes[g].MemberBegin = start[g];
      FNodes[g].MemberEnd = start[g + 1];
    }
  }
  std::vector<std::int32_t>().swap(leaf);
  std::vector<std::int32_t>().swap(records);

  // Sibling groups: by the sorted summary or by their keys, descending when the grouping
  // field sorts so.
  auto descOf = [&](int f) {
    for (const auto& s : iOptions.Sorts)
      if (s.Field == f) return s.Desc;
    return false;
  };
  const int sorted =
      iOptions.SortedSummary >= 0 && iOptions.SortedSummary < FGroupItemCount ? iOptions.SortedSummary : -1;
  for (std::size_t g = 0; g < nodes; ++g) {
    std::int32_t* b = FChildren.data() + FNodes[g].ChildBegin;
    std::int32_t* e = FChildren.data() + FNodes[g].ChildEnd;
    const int field = e - b > 1 ? FGroupFields[std::size_t(FNodes[g].Level)] : -1;
    if (field >= 0 &&
        std::find(iOptions.ReplyOrder.begin(), iOptions.ReplyOrder.end(), field) != iOptions.ReplyOrder.end()) {
      std::sort(b, e, [&](std::int32_t x, std::int32_t y) {
        return FNodes[std::size_t(x)].KeyRecord < FNodes[std::size_t(y)].KeyRecord;
      });
    } else if (e - b > 1) {
      const bool desc = descOf(field);
      const std::size_t items = std::size_t(FGroupItemCount);
      std::stable_sort(b, e, [&](std::int32_t x, std::int32_t y) {
        const int c = sorted >= 0 ? CompareNumbers(FGroupValues[std::size_t(x) * items + std::size_t(sorted)],
                                                   FGroupValues[std::size_t(y) * items + std::size_t(sorted)])
                      : ranks[std::size_t(x)] < ranks[std::size_t(y)] ? -1
                      : ranks[std::size_t(x)] > ranks[std::size_t(y)] ? 1
                                                                      : 0;
        return desc ? c > 0 : c < 0;
      });
    }
    for (std::int32_t i = 0; b + i < e; ++i) FNodes[std::size_t(b[i])].ChildIndex = i;
  }
  // Members by the sort fields, stable so that equal rows keep the reply's order.
  std::vector<TGroupTreeOptions::TSort> sorts;
  for (const auto& s : iOptions.Sorts)
    if (valid(s.Field) && std::find(FGroupFields.begin(), FGroupFields.end(), s.Field) == FGroupFields.end())
      sorts.push_back(s);
  if (!sorts.empty()) {
    const double* single = sorts.size() == 1 && kind(sorts[0].Field) == vkNumber && !t.HasNulls(sorts[0].Field)
                               ? t.Doubles(sorts[0].Field)
                               : nullptr;
    std::string sa, sb;
    auto compare = [&](std::int32_t a, std::int32_t b) {
      for (const auto& s : sorts) {
        int c;
        const TViewKind k = kind(s.Field);
        if (k == vkNumber) {
          c = CompareNumbers(t.Number(a, s.Field), t.Number(b, s.Field));
        } else {
          const std::string_view x = Shown(t, a, s.Field, k, sa), y = Shown(t, b, s.Field, k, sb);
          c = CompareNoCase(x, y);
        }
        if (c != 0) return s.Desc ? c > 0 : c < 0;
      }
      return false;
    };
    for (std::size_t g = 0; g < nodes; ++g) {
      std::int32_t* b = FMembers.data() + FNodes[g].MemberBegin;
      std::int32_t* e = FMembers.data() + FNodes[g].MemberEnd;
      if (e - b < 2) continue;
      if (single) {
        if (sorts[0].Desc)
          std::stable_sort(
              b, e, [single](std::int32_t x, std::int32_t y) { return CompareNumbers(single[x], single[y]) > 0; });
        else
          std::stable_sort(
              b, e, [single](std::int32_t x, std::int32_t y) { return CompareNumbers(single[x], single[y]) < 0; });
      } else {
        std::stable_sort(b, e, compare);
      }
    }
  }
  return FPassed;
}

const TGroupTree::TGrouping& TGroupTree::Grouping(const std::function<TViewKind(int)>& iKind) {
  std::vector<TViewKind> kinds;
  for (int f : FGroupFields) kinds.push_back(iKind(f));
  if (FGrouping && FGrouping->Table == FTable && FGrouping->Fields == FGroupFields && FGrouping->Kinds == kinds)
    return *FGrouping;
  auto g = std::make_unique<TGrouping>();
  g->Table = FTable;
  g->Fields = FGroupFields;
  g->Kinds = kinds;
  const client::TCommandTable& t = *FTable;
  const std::size_t n = std::size_t(t.RecordCount());
  g->Leaf.assign(n, 0);
  g->Nodes.assign(1, TNode{});
  g->Keys.assign(1, std::string_view());
  std::string scratch;
  std::vector<std::int32_t> value(n);
  std::size_t levelBegin = 0;  // the first node of the level above (the root for the first)
  for (std::size_t level = 0; level < FGroupFields.size(); ++level) {
    const int f = FGroupFields[level];
    const bool text = t.Fields()[std::size_t(f)].FieldType == client::ftString;
    // The field's distinct values first (letters without case), in an index of their own: it
    // holds a few hundred keys where one of parent and key would hold every group, and stays
    // in the processor's cache.
    TGroupIndex values(64);
    std::int32_t distinct = 0;
    // Most keys are short and spelt as an earlier record spelt them: their bytes, in two words,
    // find their value in a small table without folding or comparing texts.
    struct TSpelling {
      std::uint64_t A = 0, B = 0;
      std::uint32_t Length = ~0u;
      std::int32_t Value = -1;
    };
    std::vector<TSpelling> spellings(4096);
    for (std::size_t r = 0; r < n; ++r) {
      std::string_view key = text ? t.Text(int(r), f) : t.AsText(int(r), f, scratch);
      TSpelling* spelling = nullptr;
      std::uint64_t w[2] = {0, 0};
      if (key.size() <= sizeof w) {
        if (!key.empty()) std::memcpy(w, key.data(), key.size());
        std::uint64_t x = (w[0] * 0x9E3779B97F4A7C15ull) ^ (w[1] * 0xC2B2AE3D27D4EB4Full) ^ key.size();
        x ^= x >> 29;
        spelling = &spellings[x & (spellings.size() - 1)];
        if (spelling->Length == key.size() && spelling->A == w[0] && spelling->B == w[1]) {
          value[r] = spelling->Value;
          continue;
        }
      }
      const std::uint64_t h = HashNoCase(key, 0);
      std::size_t slot;
      std::int32_t found = values.Find(0, key, h, slot);
      if (found < 0) {
        if (!text) {
          g->Owned.emplace_back(key);
          key = g->Owned.back();
        }
        found = distinct++;
        values.Put(slot, h, found, 0, key);
      }
      value[r] = found;
      if (spelling) *spelling = {w[0], w[1], std::uint32_t(key.size()), found};
    }
    // Then a group a parent and value, from a table of both numbers (a hash of them when that
    // table would be large).
    const std::size_t levelEnd = g->Nodes.size();
    const std::size_t parents = levelEnd - levelBegin;
    const bool dense = parents * std::size_t(distinct) <= (std::size_t(1) << 20);
    std::vector<std::int32_t> table(dense ? parents * std::size_t(distinct) : 0, -1);
    std::unordered_map<std::uint64_t, std::int32_t> sparse;
    for (std::size_t r = 0; r < n; ++r) {
      const std::int32_t parent = g->Leaf[r];
      const std::size_t cell = std::size_t(parent) - levelBegin;
      std::int32_t* at = nullptr;
      if (dense) {
        at = &table[cell * std::size_t(distinct) + std::size_t(value[r])];
      } else {
        at = &sparse.try_emplace(std::uint64_t(cell) << 32 | std::uint32_t(value[r]), -1).first->second;
      }
      if (*at < 0) {
        std::string_view key = text ? t.Text(int(r), f) : t.AsText(int(r), f, scratch);
        if (!text) {
          g->Owned.emplace_back(key);
          key = g->Owned.back();
        }
        *at = std::int32_t(g->Nodes.size());
        TNode node;
        node.Parent = parent;
        node.Level = std::int32_t(level + 1);
        node.KeyRecord = std::int32_t(r);
        g->Nodes.push_back(node);
        g->Keys.push_back(key);
      }
      g->Leaf[r] = *at;
    }
    levelBegin = levelEnd;
  }
  // Each group's place among its siblings by key, once: a filter keeps the order of the groups
  // it leaves, so later loads sort by these numbers.
  const std::size_t nodes = g->Nodes.size();
  std::vector<std::int32_t> order(nodes > 0 ? nodes - 1 : 0);
  std::iota(order.begin(), order.end(), 1);
  std::vector<double> numbers(nodes, 0);
  for (std::size_t k = 1; k < nodes; ++k)
    if (kinds[std::size_t(g->Nodes[k].Level - 1)] == vkNumber)
      numbers[k] = client::TValue(std::string(g->Keys[k])).AsDouble();
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
    const TNode &a = g->Nodes[std::size_t(x)], &b = g->Nodes[std::size_t(y)];
    if (a.Parent != b.Parent) return a.Parent < b.Parent;
    const TViewKind k = kinds[std::size_t(a.Level - 1)];
    const std::string_view ka = g->Keys[std::size_t(x)], kb = g->Keys[std::size_t(y)];
    const int c = k == vkNumber      ? CompareNumbers(numbers[std::size_t(x)], numbers[std::size_t(y)])
                  : k == vkDimension ? CompareNoCase(CaptionPart(ka), CaptionPart(kb))
                                     : CompareNoCase(ka, kb);
    return c < 0;
  });
  g->Rank.assign(nodes, 0);
  for (std::size_t i = 0; i < order.size(); ++i) g->Rank[std::size_t(order[i])] = std::int32_t(i);
  FGrouping = std::move(g);
  return *FGrouping;
}

std::string_view TGroupTree::KeyText(int iNode, std::string& iScratch) const {
  if (iNode <= 0 || iNode >= NodeCount() || !FTable) return {};
  const TNode& n = Node(iNode);
  const int f = FGroupFields[std::size_t(n.Level - 1)];
  return FTable->IsNull(n.KeyRecord, f) ? std::string_view() : FTable->AsText(n.KeyRecord, f, iScratch);
}

double TGroupTree::GroupSummary(int iNode, int iItem) const {
  if (iNode < 0 || iNode >= NodeCount() || iItem < 0 || iItem >= FGroupItemCount) return kNaN;
  return FGroupValues[std::size_t(iNode) * std::size_t(FGroupItemCount) + std::size_t(iItem)];
}

double TGroupTree::FooterSummary(int iItem) const {
  return iItem >= 0 && iItem < FFooterItemCount ? FFooterValues[std::size_t(iItem)] : kNaN;
}

std::size_t TGroupTree::HeapBytes() const {
  return FNodes.capacity() * sizeof(TNode) +
         (FChildren.capacity() + FMembers.capacity() + FFixed.capacity()) * sizeof(std::int32_t) +
         (FGroupValues.capacity() + FFooterValues.capacity()) * sizeof(double) +
         (FGrouping ? FGrouping->Leaf.capacity() * sizeof(std::int32_t) + FGrouping->Nodes.capacity() * sizeof(TNode)
                    : 0) +
         std::accumulate(FNumberTexts.begin(), FNumberTexts.end(), std::size_t(0),
                         [](std::size_t n, const TNumberTexts& c) {
                           return n + c.Chars.capacity() * 2 + c.At.capacity() * 4 + c.Texts.capacity();
                         }) +
         std::accumulate(FTextChars.begin(), FTextChars.end(), std::size_t(0),
                         [](std::size_t n, const std::vector<std::uint64_t>& c) { return n + c.capacity() * 8; });
}

std::vector<std::string> DistinctTexts(const client::TCommandTable& iTable, int iField, TViewKind iKind,
                                       std::size_t iLimit) {
  std::vector<std::string> out;
  if (iField < 0 || iField >= iTable.FieldCount()) return out;
  TGroupIndex index(1024);
  std::deque<std::string> texts;
  std::string s;
  for (int r = 0; r < iTable.RecordCount() && texts.size() < iLimit; ++r) {
    const std::string_view v = Shown(iTable, r, iField, iKind, s);
    const std::uint64_t h = HashNoCase(v, 0);
    std::size_t slot;
    if (index.Find(0, v, h, slot) >= 0) continue;
    texts.emplace_back(v);
    index.Put(slot, h, std::int32_t(texts.size()), 0, texts.back());
  }
  out.assign(texts.begin(), texts.end());
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  return out;
}

}  // namespace zelq::data
