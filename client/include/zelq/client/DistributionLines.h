#pragma once
// The requests and the row work of the distribution window and its save dialog, Qt-free: how
// one numeric field of a table spreads over the items of a dimension (CONSOLIDATE RECORDS), the
// rows that become the factors of a distribution, their moves and rescaling, and the request that
// stores them (SET DISTRIBUTION ITEMS).
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"

namespace zelq::client {

// iFilterLines: the callers' filters' lines in their order; iFields: the table's numeric fields.
TLines DistributionRequest(std::string_view iTable, std::string_view iDimension, const TLines& iFilterLines,
                           const std::vector<std::string>& iFields);

// Where the reply holds the dimension (a text field) and the field (a number field); false when
// one is missing or of another type.
bool DistributionFields(const TCommandTable& iReply, std::string_view iDimension, std::string_view iField,
                        int& oDimension, int& oField);

struct TDistributionRow {
  std::string Item, Caption;
  double Factor = 0;
  bool operator==(const TDistributionRow&) const = default;
};
// One row a reply record, in order: the dimension value's part before "=" and behind it, and
// the field's number; none when the reply lacks either field.
std::vector<TDistributionRow> DistributionRows(const TCommandTable& iReply, std::string_view iDimension,
                                               std::string_view iField);

// Each selected row one place up or down; a row at the edge, and a block of selected rows that
// reaches it, stays. iSelection: row indexes, in any order.
void MoveDistributionRows(std::vector<TDistributionRow>& ioRows, const std::vector<int>& iSelection, bool iUp);

double DistributionSum(const std::vector<TDistributionRow>& iRows);
// Every factor times iNumber / sum, so that they add up to iNumber; false (nothing changed)
// when the sum is 0 or iNumber is 0 or the sum already.
bool ScaleDistribution(std::vector<TDistributionRow>& ioRows, double iNumber);

TLines DistributionSaveRequest(std::string_view iDimension, std::string_view iDistribution, int iDateOffset,
                               const std::vector<TDistributionRow>& iRows);

}  // namespace zelq::client
