#pragma once
// What Calverin's map chart sends and reads, without Qt: one CONSOLIDATE RECORDS with the
// chart's header (record limit and nulls included), the reference dimension at field 0 and one
// number line per value item from field 1 on, and which reply column colours the areas. Pure
// functions of their arguments; any thread.
#include <string>
#include <vector>

#include "zelq/client/DataLines.h"
#include "zelq/client/ValueLines.h"

namespace zelq::client {

struct TMapChartHead {
  std::string Table, Subtable, Reference, ReferenceFormat;
  int MaxRecords = 2000;  // a negative limit is sent as 0
  bool Nulls = true, GroupsToFilters = false, Threads = true;
};

// CONSOLIDATE RECORDS, TABLE, SUBTABLE (when not empty), MAXRECORDS, NULLS, GROUPSTOFILTERS,
// THREADS, DIMENSION=[reference].[reference].[format], then one line per number item in order
// (no SORT). Fields: per item its field in the reply (1 on), -1 for an item that sends nothing.
TValueRequest MapChartRequestLines(const TMapChartHead& iHead, const std::vector<TBinding>& iItems);

// The reply column that colours the map, with the format and division it is read with.
struct TMapChartColumn {
  int Field = -1;  // -1: no colouring value, so no area has a record
  std::string Format;
  TDivision Division = dvDefault;
};
// iValue (trimmed) names an item by caption (any case): its field, format and division; no
// such item: none. An empty iValue takes field 1 with the first item's format and no division.
// Without items there is none.
TMapChartColumn MapChartColumn(const std::string& iValue, const std::vector<TBinding>& iItems,
                               const std::vector<int>& iFields);

}  // namespace zelq::client
