/*
 * Turns a textual sort specification into an ordering of consolidation rows. Parsing fills FList
 * with captions and directions, a second pass binds each caption to a selected column, and sorting
 * then reads those bindings, so the three steps must run in that order. Text columns are first
 * reduced to integer ranks, which keeps formatting and text comparison out of the row comparator.
 * Only a list of row numbers is rearranged; the rows themselves are read and not moved.
 */
#include "zelq/tables/ConsolidationSort.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/Consolidation.h"
#include "zelq/tables/StorageSelect.h"

namespace zelq::tables {

// Entries are appended as they pass, so when a later path fails, the earlier ones remain in FList.
// Position in FList is sort priority, and Select stays null until CheckSort fills it.
bool TConsolidationSort::AddSort(std::string_view iText) {
  core::TParseArray paths;
  core::ParseDotCommaList(iText, paths);
  for (const auto& path : paths) {
    if (path.empty() || path.size() > 2) {
      FCommand.Output().Error(errors::kInvalidSort);
      return false;
    }
    const std::string caption = core::Trim(path[0]);
    if (caption.empty()) {
      FCommand.Output().Error(errors::kSortIsEmpty);
      return false;
    }
    // The check also covers entries from earlier calls, and it ignores direction: the same caption
    // once as Asc and once as Desc is refused.
    if (std::any_of(FList.begin(), FList.end(), [&](const TSort& s) { return core::SameText(s.Caption, caption); })) {
      FCommand.Output().Error(errors::kSortIsNotUnique);
      FCommand.Output().Value("Sort", caption);
      return false;
    }
    const std::string word = path.size() > 1 ? core::Trim(path[1]) : std::string("Asc");
    TOrder order = orNone;
    if (core::SameText(word, "Asc"))
      order = orAsc;
    else if (core::SameText(word, "Desc"))
      order = orDesc;
    if (order == orNone) {
      FCommand.Output().Error(errors::kInvalidOrder);
      FCommand.Output().Value("Order", word);
      return false;
    }
    FList.push_back({caption, nullptr, order});
  }
  return true;
}

bool TConsolidationSort::CheckSort() {
  for (TSort& s : FList) {
    TSelect* column = nullptr;
    if (!FSelect.FindCaption(s.Caption, column)) {
      FCommand.Output().Error(errors::kFieldNotFound);
      FCommand.Output().Value("Field", s.Caption);
      return false;
    }
    s.Select = column;
  }
  return true;
}

namespace {

// A total order on numbers: NaN after every number, equal to itself.
int CompareNumbers(double iLeft, double iRight) {
  const bool leftNaN = std::isnan(iLeft), rightNaN = std::isnan(iRight);
  // Plain comparisons with NaN are all false, which would make NaN tie with every number and break
  // the consistent ordering std::stable_sort requires.
  if (leftNaN || rightNaN) return leftNaN == rightNaN ? 0 : leftNaN ? 1 : -1;
  return iLeft < iRight ? -1 : iLeft > iRight ? 1 : 0;
}

// The rank of every row's text among the distinct texts, in CompareText order.
template <class F>
std::vector<std::int64_t> TextRanks(std::int64_t iRows, F&& iText) {
  std::vector<std::string> texts;
  std::vector<std::int64_t> index(static_cast<std::size_t>(iRows));
  std::unordered_map<std::string, std::int64_t> seen;
  for (std::int64_t r = 0; r < iRows; ++r) {
    // Each row first gets the number of its text in order of first appearance: rows "b", "a", "b"
    // give index 0, 1, 0.
    auto [at, added] = seen.try_emplace(iText(r), static_cast<std::int64_t>(texts.size()));
    if (added) texts.push_back(at->first);
    index[static_cast<std::size_t>(r)] = at->second;
  }
  std::vector<std::int64_t> byText(texts.size());
  for (std::size_t i = 0; i < byText.size(); ++i) byText[i] = static_cast<std::int64_t>(i);
  std::stable_sort(byText.begin(), byText.end(), [&](std::int64_t a, std::int64_t b) {
    return core::CompareText(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)]) < 0;
  });
  // Texts that compare equal share a rank.
  std::vector<std::int64_t> rank(texts.size());
  std::int64_t current = -1;
  for (std::size_t i = 0; i < byText.size(); ++i) {
    if (i == 0 || core::CompareText(texts[static_cast<std::size_t>(byText[i - 1])],
                                    texts[static_cast<std::size_t>(byText[i])]) != 0)
      ++current;
    rank[static_cast<std::size_t>(byText[i])] = current;
  }
  // Swaps first-appearance numbers for ranks. In the example "a" has rank 0 and "b" rank 1, so the
  // result is 1, 0, 1.
  for (auto& r : index) r = rank[static_cast<std::size_t>(r)];
  return index;
}

}  // namespace

// Every FList entry needs a non-null Select, and the values in ioOrder must be row numbers below
// rows.Count(), because they index Ranks directly. An empty FList leaves ioOrder as it was.
void TConsolidationSort::Sort(const TConsolidationRows& iRows, std::vector<std::int64_t>& ioOrder) const {
  const TConsolidationRows& rows = iRows;
  struct TKey {
    bool Number;
    bool Descending;
    std::vector<std::int64_t> Ranks;
    std::int32_t KindIndex;
  };
  std::vector<TKey> keys;
  for (const TSort& s : FList) {
    const TSelect& column = *s.Select;
    TKey key{column.Kind == skDouble, s.Order == orDesc, {}, column.KindIndex};
    if (column.Kind == skDimension) {
      // Caches by item pointer, so an item shared by many rows is formatted once per key.
      std::unordered_map<const dimensions::TItem*, std::string> shown;
      key.Ranks = TextRanks(rows.Count(), [&](std::int64_t r) -> std::string {
        const dimensions::TItem* item = rows.Item(r, column.KindIndex);
        // A row without an item ranks as empty text.
        if (!item) return {};
        auto [at, added] = shown.try_emplace(item);
        if (added) at->second = item->Format(column.Format, true);
        return at->second;
      });
    } else if (column.Kind == skString) {
      key.Ranks = TextRanks(rows.Count(), [&](std::int64_t r) { return rows.String(r, column.KindIndex); });
    }
    keys.push_back(std::move(key));
  }
  std::stable_sort(ioOrder.begin(), ioOrder.end(), [&](std::int64_t a, std::int64_t b) {
    for (const TKey& k : keys) {
      int c;
      if (k.Number) {
        c = CompareNumbers(rows.Double(a, k.KindIndex), rows.Double(b, k.KindIndex));
      } else {
        const std::int64_t ra = k.Ranks[static_cast<std::size_t>(a)], rb = k.Ranks[static_cast<std::size_t>(b)];
        c = ra < rb ? -1 : ra > rb ? 1 : 0;
      }
      // The first differing key decides. Descending flips the test instead of reversing the
      // result, so ties keep their incoming order: ranks 1, 0, 1 for rows 0, 1, 2 sort descending
      // to 0, 2, 1.
      if (c != 0) return k.Descending ? c > 0 : c < 0;
    }
    return false;
  });
}

}  // namespace zelq::tables
