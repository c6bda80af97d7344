#pragma once
// What every query over a table's records (CONSOLIDATE RECORDS, SHOW RECORDS, CONSOLIDATE
// TREE) starts from: the table's dimensions, the items filter whose own filter lines the
// query's formula graph reads, the fields filter, and the selection over both.
#include <utility>
#include <vector>

#include "zelq/tables/FieldsFilter.h"
#include "zelq/tables/ItemsFilter.h"
#include "zelq/tables/StorageSelect.h"

namespace zelq::tables {

struct TRecordsQuery {
  TRecordsQuery(core::TCommand& iCommand, const TStorage& iStorage, dimensions::TDimensionList& iList,
                std::vector<dimensions::TDimension*> iDimensions)
      : Dimensions(std::move(iDimensions)),
        Items(iCommand, iList, Dimensions),
        Fields(iCommand, iStorage, Dimensions),
        Select(iCommand, iStorage, Dimensions, iList, &Items) {
    Items.SetFromFilter(true);
  }
  TRecordsQuery(const TRecordsQuery&) = delete;
  TRecordsQuery& operator=(const TRecordsQuery&) = delete;

  // Before the filters, which keep a reference to it.
  const std::vector<dimensions::TDimension*> Dimensions;
  TStorageItemsFilter Items;
  TStorageFieldsFilter Fields;
  TStorageSelect Select;
};

}  // namespace zelq::tables
