/*
 * Converts component settings to and from their texts and edits the line lists that describe
 * visuals. Such a list is a run of blocks: a GROUP line opens one, and the lines up to the next
 * GROUP line belong to it. The rename, copy and delete functions change a list in place, while
 * VisualRequestLines leaves its list alone and builds a new one. A text that matches no known word
 * becomes the default or none value, not an error.
 */
#include "zelq/client/ComponentTexts.h"

#include <array>

#include "zelq/client/TextHelpers.h"

namespace zelq::client {

namespace {

// The position is the TDateCalc value that TextToDateCalc returns, so the order must follow the
// enum. DateCalcToText in DataLines.cpp writes the same words.
constexpr std::array<const char*, 6> kDateCalcs{"None",    "Year",       "YearToDate",
                                                "Rolling", "OffsetYear", "OffsetYearToDate"};

// The name part of a line: before its first "="; a line without one has none.
bool SplitLine(std::string_view iLine, std::string_view& oName, std::string_view& oValue) {
  const std::size_t eq = iLine.find('=');
  if (eq == std::string_view::npos) return false;
  oName = iLine.substr(0, eq);
  oValue = iLine.substr(eq + 1);
  return true;
}

// The name must be exactly GROUP here, unlike in OpensBlock: a "group=" line ends the block before
// it but does not match as a group itself.
bool IsGroupLine(std::string_view iLine, std::string_view iGroup) {
  std::string_view name, value;
  return SplitLine(iLine, name, value) && name == "GROUP" && SameTextNoTrim(value, iGroup);
}

// Opens a block: the name part is GROUP in any case.
bool OpensBlock(std::string_view iLine) {
  std::string_view name, value;
  return SplitLine(iLine, name, value) && SameTextNoTrim(name, "GROUP");
}

// The end of the block that opens at iFirst.
std::size_t BlockEnd(const TVisualLines& iLines, std::size_t iFirst) {
  std::size_t end = iFirst + 1;
  while (end < iLines.size() && !OpensBlock(iLines[end])) ++end;
  return end;
}

}  // namespace

TDateCalc TextToDateCalc(std::string_view iText) {
  for (std::size_t i = 0; i < kDateCalcs.size(); ++i)
    if (iText == kDateCalcs[i]) return TDateCalc(i);
  return dcNone;
}

std::string SortOrderToText(TSortOrder iOrder) {
  return iOrder == soAsc ? "Ascending" : iOrder == soDesc ? "Descending" : "None";
}

TSortOrder TextToSortOrder(std::string_view iText) {
  const std::string t = UpperTrim(iText);
  return t == "DESCENDING" ? soDesc : t == "ASCENDING" ? soAsc : soNone;
}

std::string ColorThemeToText(TColorTheme iTheme) {
  const int index = ColorThemeIndex(iTheme);
  return index == 0 ? "Default" : "Theme" + std::to_string(index);
}

// Compares with what ColorThemeToText writes, so the two directions cannot drift apart.
TColorTheme TextToColorTheme(std::string_view iText) {
  for (int t = ctTheme1; t <= ctTheme5; ++t)
    if (iText == ColorThemeToText(TColorTheme(t))) return TColorTheme(t);
  return ctDefault;
}

int ColorThemeIndex(TColorTheme iTheme) { return iTheme >= ctTheme1 && iTheme <= ctTheme5 ? int(iTheme) : 0; }

TColorTheme IndexToColorTheme(int iIndex) {
  return iIndex >= ctTheme1 && iIndex <= ctTheme5 ? TColorTheme(iIndex) : ctDefault;
}

void RenameVisualGroup(TVisualLines& ioLines, std::string_view iOld, std::string_view iNew) {
  if (iOld.empty() || iNew.empty()) return;
  for (std::string& line : ioLines)
    if (IsGroupLine(line, iOld)) line = "GROUP=" + std::string(iNew);
}

void CopyVisualGroup(TVisualLines& ioLines, std::string_view iOld, std::string_view iNew) {
  if (iOld.empty() || iNew.empty()) return;
  for (std::size_t i = 0; i < ioLines.size(); ++i) {
    if (!IsGroupLine(ioLines[i], iOld)) continue;
    // Taken before the list grows: push_back may move the lines, and a vector must not insert a
    // range of itself.
    TVisualLines copy(ioLines.begin() + std::ptrdiff_t(i) + 1, ioLines.begin() + std::ptrdiff_t(BlockEnd(ioLines, i)));
    ioLines.push_back("GROUP=" + std::string(iNew));
    ioLines.insert(ioLines.end(), copy.begin(), copy.end());
    // Only the first match is copied. Going on would meet the appended block again when both names
    // are equal, and never end.
    return;
  }
}

void DeleteVisualGroup(TVisualLines& ioLines, std::string_view iName) {
  if (iName.empty()) return;
  for (std::size_t i = 0; i < ioLines.size();) {
    // The index stays after an erase, because the next block has moved to it.
    if (IsGroupLine(ioLines[i], iName))
      ioLines.erase(ioLines.begin() + std::ptrdiff_t(i), ioLines.begin() + std::ptrdiff_t(BlockEnd(ioLines, i)));
    else
      ++i;
  }
}

TVisualLines VisualRequestLines(const TVisualLines& iLines, const TVisualInputText& iInput) {
  TVisualLines out;
  std::string kind;
  int inputs = 0;
  for (const std::string& line : iLines) {
    std::string_view name, value;
    if (!SplitLine(line, name, value) || name.empty()) continue;
    if (name == "GROUP") {
      kind.clear();
      inputs = 0;
    } else if (name == "ITEM") {
      kind = value;
      inputs = 0;
    }
    if (name == "GROUPINFOS" || name == "ITEMCOLOR" || name == "ITEMX" || name == "ITEMY") continue;
    if (name == "ITEMINPUT") ++inputs;
    // The inputs are counted per item: after ITEM=Filter the first three ITEMINPUT lines pass
    // unchanged and the fourth goes through iInput. Without a text from there, the line is left
    // out.
    const bool filter = kind == "Filter" && inputs == 4, lookup = kind == "Lookup" && inputs == 10;
    if (name == "ITEMINPUT" && (filter || lookup)) {
      const std::optional<std::string> text = iInput ? iInput(filter ? viFilter : viLookup, value) : std::nullopt;
      if (text) out.push_back("VISUALITEMINPUT=" + *text);
      continue;
    }
    out.push_back("VISUAL" + std::string(name) + "=" + std::string(value));
  }
  return out;
}

}  // namespace zelq::client
