#pragma once
// TConsolidationSort: the SORT keys of CONSOLIDATE RECORDS, each an output column's
// caption and an order, by which the consolidated rows are ordered before the formula
// graph runs and the reply is written. Without keys the rows keep their key order.
//
// The order is total: numbers compare by value with NaN after every number, texts and
// dimension items by their shown texts without regard to the case of a to z (each text
// ranked once, not formatted again at every comparison); rows equal in every key keep
// their key order. The sort is a stable merge sort, never quadratic.
//
// Owner and threads: one command makes and owns it; used on the command's thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::core {
class TCommand;
}

namespace zelq::tables {

class TStorageSelect;
struct TSelect;
struct TConsolidationRows;

enum TOrder : std::uint8_t { orNone, orAsc, orDesc };

struct TSort {
  std::string Caption;
  const TSelect* Select = nullptr;
  TOrder Order = orAsc;
};

class TConsolidationSort {
public:
  TConsolidationSort(core::TCommand& iCommand, const TStorageSelect& iSelect) : FCommand(iCommand), FSelect(iSelect) {}
  const std::vector<TSort>& List() const { return FList; }
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  // The keys of one SORT value; false after writing the error (earlier keys stay).
  bool AddSort(std::string_view iText);
  // Binds every key to the first column of its caption; false after "Field not found.".
  bool CheckSort();
  // Orders ioOrder (row numbers of iRows) by the keys.
  void Sort(const TConsolidationRows& iRows, std::vector<std::int64_t>& ioOrder) const;

private:
  core::TCommand& FCommand;
  const TStorageSelect& FSelect;
  std::vector<TSort> FList;
};

}  // namespace zelq::tables
