/*
 * Keeps the layout of vertical table rows in an ini store and puts stored rows back in order.
 * VerticalRowSection names the section of one row, and the save and load functions exchange that
 * section's values under the same keys, so a key changed in one must change in the other.
 * VerticalLayoutOrder works on the index numbers alone.
 */
#include "zelq/client/VerticalTableLines.h"

#include <algorithm>
#include <cstdio>

namespace zelq::client {

std::string VerticalRowSection(std::string_view iName, std::string_view iTable, std::string_view iUID) {
  return "VerticalTable_" + std::string(iName) + "_" + std::string(iTable) + "_Row_" + std::string(iUID);
}

void SaveVerticalRowLayout(TIniStore& ioStore, std::string_view iSection, const TVerticalRowLayout& iLayout) {
  ioStore.WriteBool(iSection, "Active", iLayout.Active);
  ioStore.WriteInteger(iSection, "Index", iLayout.Index);
  ioStore.WriteString(iSection, "Field", iLayout.Field);
  ioStore.WriteString(iSection, "FieldCaption", iLayout.FieldCaption);
  ioStore.WriteInteger(iSection, "Height", iLayout.Height);
  ioStore.WriteBool(iSection, "Visible", iLayout.Visible);
}

bool LoadVerticalRowLayout(const TIniStore& iStore, std::string_view iSection, TVerticalRowLayout& ioLayout) {
  // Without the section ioLayout stays untouched. A missing value falls back to what ioLayout
  // already holds, so the caller fills in defaults first.
  if (!iStore.SectionExists(iSection)) return false;
  ioLayout.Active = iStore.ReadBool(iSection, "Active", ioLayout.Active);
  ioLayout.Index = iStore.ReadInteger(iSection, "Index", ioLayout.Index);
  ioLayout.Field = iStore.ReadString(iSection, "Field", ioLayout.Field);
  ioLayout.FieldCaption = iStore.ReadString(iSection, "FieldCaption", ioLayout.FieldCaption);
  const int height = iStore.ReadInteger(iSection, "Height", ioLayout.Height);
  // A stored height of zero or less keeps the previous one.
  if (height > 0) ioLayout.Height = height;
  ioLayout.Visible = iStore.ReadBool(iSection, "Visible", ioLayout.Visible);
  return true;
}

std::vector<std::size_t> VerticalLayoutOrder(const std::vector<int>& iIndexes, int iCount) {
  std::vector<std::size_t> order;
  // The result holds positions in iIndexes, not index values: {2, -1, 0, 2} with iCount 3 gives
  // {2, 0, 3}.
  for (std::size_t i = 0; i < iIndexes.size(); ++i)
    if (iIndexes[i] >= 0 && iIndexes[i] < iCount) order.push_back(i);
  // Compared as the file's five-digit texts would be: below 100000 that is the numbers' order.
  auto key = [&](std::size_t i) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", iIndexes[i]);
    return std::string(text);
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  return order;
}

}  // namespace zelq::client
