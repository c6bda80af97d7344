#pragma once
// The request lines and row work of the administration windows of distributions: the list's
// export, the items editor's additions, moves, rescaling, its check before OK and the one
// request that replaces a distribution's items, and the distribution import. Pure functions of
// their arguments; any thread may call them.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/Requests.h"

namespace zelq::client {

// "EXPORT DISTRIBUTION", the dimension, the distribution, "FILE=[path]", "BRACKETS=True",
// "HEADER=True".
TLines DistributionExportRequest(std::string_view iDimension, std::string_view iDistribution, std::string_view iFile);

// One row of the items editor as OK sends it.
struct TDistributionItem {
  std::string Item;
  double Factor = 1;
};
// "ITEM=" + the name + a tab + the factor in the exchange format (1, 0.25, 1E-7). The name is
// sent as it is but for tabs, CR and LF, which would cut the line's two fields.
std::string DistributionItemLine(std::string_view iItem, double iFactor);
// "SET DISTRIBUTION ITEMS", the dimension, the distribution and one ITEM line a row, in order.
TLines DistributionItemsRequest(std::string_view iDimension, std::string_view iDistribution,
                                const std::vector<TDistributionItem>& iItems);

// What OK refuses before it sends: "No items." for none, "Factor sum is null." when the
// factors add up to exactly 0; empty when the items may go.
std::string DistributionItemsCheck(const std::vector<double>& iFactors);

// Picked items added to the rows: iPicked (in their order) that no row and no earlier pick has,
// compared trimmed and without regard to case, are the indexes of oAdded; for the others the
// name of the row (or pick) that has them goes to oPresent, once each.
void AddDistributionItems(const std::vector<std::string>& iRows, const std::vector<std::string>& iPicked,
                          std::vector<int>& oAdded, std::vector<std::string>& oPresent);
// The rows' order after Up (iUp) or Down of the selected ones: each moves one place, a row at
// the edge and a block of selected rows that reaches it stays. The old positions in new order.
std::vector<int> MovedDistributionOrder(int iCount, const std::vector<int>& iSelected, bool iUp);
// Every factor times iNumber / sum; false (nothing changed) when the sum is 0, or iNumber is 0
// or the sum already.
bool RescaleFactors(std::vector<double>& ioFactors, double iNumber);
double FactorSum(const std::vector<double>& iFactors);

}  // namespace zelq::client
