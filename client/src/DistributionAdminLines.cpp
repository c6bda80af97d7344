/*
 * Builds the requests for exporting and setting a distribution, and does the list work on its
 * items: checking factors, adding picked items, reordering and rescaling. Reordering and rescaling
 * copy their data into TDistributionRow values and call the functions of DistributionLines, so
 * both places follow one rule.
 */
#include "zelq/client/DistributionAdminLines.h"

#include <unordered_map>

#include "zelq/base/NumberText.h"
#include "zelq/client/AdminLines.h"
#include "zelq/client/DistributionLines.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::client {

TLines DistributionExportRequest(std::string_view iDimension, std::string_view iDistribution, std::string_view iFile) {
  return {"EXPORT DISTRIBUTION",
          NameLine("DIMENSION", iDimension),
          NameLine("DISTRIBUTION", iDistribution),
          NameLine("FILE", iFile),
          "BRACKETS=True",
          "HEADER=True"};
}

// Tab separates item from factor and a line break would end the line, so these characters are
// dropped from the item, not replaced: "A\tB" is written as "AB".
std::string DistributionItemLine(std::string_view iItem, double iFactor) {
  std::string line = "ITEM=";
  for (const char c : iItem)
    if (c != '\t' && c != '\r' && c != '\n') line += c;
  line += '\t';
  line += base::FloatToText(iFactor);
  return line;
}

TLines DistributionItemsRequest(std::string_view iDimension, std::string_view iDistribution,
                                const std::vector<TDistributionItem>& iItems) {
  TLines lines{"SET DISTRIBUTION ITEMS", NameLine("DIMENSION", iDimension), NameLine("DISTRIBUTION", iDistribution)};
  for (const TDistributionItem& i : iItems) lines.push_back(DistributionItemLine(i.Item, i.Factor));
  return lines;
}

double FactorSum(const std::vector<double>& iFactors) {
  double sum = 0;
  for (const double f : iFactors) sum += f;
  return sum;
}

// An empty result means the factors are accepted. The empty list is tested first because its sum
// is 0 too and would get the other message. Factors 1 and -1 are refused, as they cancel out.
std::string DistributionItemsCheck(const std::vector<double>& iFactors) {
  if (iFactors.empty()) return "No items.";
  if (FactorSum(iFactors) == 0) return "Factor sum is null.";
  return {};
}

// Sorts the picks into new ones, given as positions in iPicked, and ones already there, given by
// name and told once each. Both outputs are cleared first.
void AddDistributionItems(const std::vector<std::string>& iRows, const std::vector<std::string>& iPicked,
                          std::vector<int>& oAdded, std::vector<std::string>& oPresent) {
  oAdded.clear();
  oPresent.clear();
  // By the compared form: the name that has it, and whether it was told already.
  std::unordered_map<std::string, std::pair<std::string, bool>> names;
  // try_emplace keeps the first entry, so among rows with the same compared form the first
  // spelling is the one reported.
  for (const std::string& r : iRows) names.try_emplace(UpperTrim(r), r, false);
  for (std::size_t p = 0; p < iPicked.size(); ++p) {
    // A new pick joins the map at once, so its repeat counts as present. Rows {"A"} and picks
    // {"B", "B", "A"} give oAdded {0} and oPresent {"B", "A"}.
    const auto [at, added] = names.try_emplace(UpperTrim(iPicked[p]), iPicked[p], false);
    if (added) {
      oAdded.push_back(int(p));
    } else if (!at->second.second) {
      at->second.second = true;
      oPresent.push_back(at->second.first);
    }
  }
}

// Entry k of the result is the old position of the row now at k: four rows with row 2 selected,
// moved up, give 0, 2, 1, 3. A negative count gives an empty order.
std::vector<int> MovedDistributionOrder(int iCount, const std::vector<int>& iSelected, bool iUp) {
  // The distribution window's rule, on the positions: a block never turns over.
  std::vector<TDistributionRow> rows(std::size_t(std::max(iCount, 0)));
  // Factor serves as a tag for the old position; a double holds these ints exactly, so the cast
  // back loses nothing.
  for (int i = 0; i < iCount; ++i) rows[std::size_t(i)].Factor = i;
  MoveDistributionRows(rows, iSelected, iUp);
  std::vector<int> order;
  order.reserve(rows.size());
  for (const TDistributionRow& r : rows) order.push_back(int(r.Factor));
  return order;
}

// Works on copies, so on false ioFactors is unchanged.
bool RescaleFactors(std::vector<double>& ioFactors, double iNumber) {
  std::vector<TDistributionRow> rows(ioFactors.size());
  for (std::size_t i = 0; i < ioFactors.size(); ++i) rows[i].Factor = ioFactors[i];
  if (!ScaleDistribution(rows, iNumber)) return false;
  for (std::size_t i = 0; i < ioFactors.size(); ++i) ioFactors[i] = rows[i].Factor;
  return true;
}

}  // namespace zelq::client
