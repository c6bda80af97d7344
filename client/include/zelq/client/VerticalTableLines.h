#pragma once
// What the studio's vertical table keeps without Qt: the per-user layout of its rows in the
// worksheet's settings file. Its request and its write-back are the table view's
// (TableLines.h): a row sends what a column does. Pure functions of their arguments; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/IniStore.h"

namespace zelq::client {

// ---- the rows' layout per user ----

// "VerticalTable_" name "_" table "_Row_" uid.
std::string VerticalRowSection(std::string_view iName, std::string_view iTable, std::string_view iUID);

struct TVerticalRowLayout {
  bool Active = true;
  int Index = 0;
  std::string Field, FieldCaption;
  int Height = 0;
  bool Visible = true;
};
// The keys in the order written: Active, Index, Field, FieldCaption, Height, Visible.
void SaveVerticalRowLayout(TIniStore& ioStore, std::string_view iSection, const TVerticalRowLayout& iLayout);
// Each key read with ioLayout's value as default; false (ioLayout unchanged) when the section
// is missing. The file is input: a height of 0 or less keeps the current one.
bool LoadVerticalRowLayout(const TIniStore& iStore, std::string_view iSection, TVerticalRowLayout& ioLayout);

// The order in which rows read from a file take their kept indexes: ascending by the index as
// five-digit zero-padded text, a stable sort. An index outside 0 … iCount - 1 is ignored (its
// row keeps its place). Gives the positions into iIndexes.
std::vector<std::size_t> VerticalLayoutOrder(const std::vector<int>& iIndexes, int iCount);

}  // namespace zelq::client
