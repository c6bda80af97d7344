#include "zelq/client/TileLines.h"

#include <algorithm>

#include "zelq/client/TextHelpers.h"

namespace zelq::client {

namespace {

// The shown name of the third colour is spelled right; the colours themselves are integers
// only, so no stored text changes.
constexpr TTileColor kColors[] = {
    {"Lime", 50340},        {"Green", 1550688},    {"Emerald", 35328},     {"Teal", 11119360},
    {"Cyan", 14852379},     {"Cobalt", 15683584},  {"Indigo", 16711786},   {"Violet", 16711850},
    {"Pink", 13660916},     {"Magenta", 7536856},  {"Crimson", 2424994},   {"Red", 5349},
    {"Orange", 26874},      {"Amber", 697328},     {"Yellow", 51427},      {"Brown", 2906754},
    {"Olive", 6588269},     {"Steel", 8877668},    {"Mauve", 9068662},     {"Taupe", 5142919},
};

const std::array<TTileColor, 20>& ByName() {
  static const std::array<TTileColor, 20> sorted = [] {
    std::array<TTileColor, 20> a{};
    std::copy(std::begin(kColors), std::end(kColors), a.begin());
    std::sort(a.begin(), a.end(),
              [](const TTileColor& x, const TTileColor& y) { return std::string_view(x.Name) < y.Name; });
    return a;
  }();
  return sorted;
}

constexpr const char* kSizeIdents[] = {"tcisSmall", "tcisRegular", "tcisLarge", "tcisExtraLarge"};
constexpr const char* kSizeValues[] = {"Small", "Regular", "Large", "ExtraLarge"};
constexpr const char* kSizeDescriptions[] = {"Small", "Regular", "Large", "Extra Large"};

constexpr const char* kImages[kTileImageCount] = {
    "Settings", "Object", "Save",   "Print",   "Input",      "Comment",        "Find",   "Table",
    "Data",     "Bar",    "Horizontal Bar",    "Window",     "Bookmark",       "Pie",    "Tool",
    "Store",    "Edit",   "Steps",  "Tree",    "Filter",     "Pushpin",        "Company", "Flash",
    "Items",    "Cloud",  "Flow Chart",        "User",       "Start",          "Stop",   "Security",
    "Logon",    "Home",   "Container",         "Map",        "Dimension",      "View",   "Mail",
    "Database"};

}  // namespace

std::span<const TTileColor> TileColors() { return kColors; }
std::span<const TTileColor> TileColorsByName() { return ByName(); }

std::string TileColorName(std::int64_t iColor) {
  if (iColor == kTileColorDefault) return "None";
  for (const TTileColor& c : kColors)
    if (c.Color == iColor) return c.Name;
  return {};
}

std::int64_t TileShownColor(const TTileColors& iColors, std::optional<double> iLinked) {
  if (!iLinked) return iColors.Color;
  const auto or_color = [&](std::int64_t iChosen) {
    return iChosen == kTileColorDefault ? iColors.Color : iChosen;
  };
  if (*iLinked >= iColors.GreaterValue) return or_color(iColors.GreaterColor);
  if (*iLinked > iColors.LessValue) return iColors.Color;
  return or_color(iColors.LessColor);
}

std::span<const char* const> TileSizeIdents() { return kSizeIdents; }
std::span<const char* const> TileSizeValues() { return kSizeValues; }
std::span<const char* const> TileSizeDescriptions() { return kSizeDescriptions; }

TTileSize TileSizeOfIdent(std::string_view iIdent) {
  for (int i = 0; i < 4; ++i)
    if (iIdent == kSizeIdents[i]) return TTileSize(i);
  return tsRegular;
}

TTileSize TileSizeOfDescription(std::string_view iText) {
  for (int i = 0; i < 4; ++i)
    if (iText == kSizeDescriptions[i]) return TTileSize(i);
  return tsRegular;
}

std::pair<int, int> TileSpan(TTileSize iSize) {
  switch (iSize) {
    case tsSmall: return {1, 1};
    case tsLarge: return {4, 2};
    case tsExtraLarge: return {4, 4};
    case tsRegular: break;
  }
  return {2, 2};
}

bool SameTileFile(std::string_view iA, std::string_view iB) {
  return SameTextNoTrim(BackslashToSlash(Trim(iA)), BackslashToSlash(Trim(iB)));
}

std::pair<std::string, std::string> SplitSparkLink(std::string_view iLink) {
  const std::size_t eq = iLink.find('=');
  if (eq == std::string_view::npos) return {std::string(iLink), {}};
  return {std::string(iLink.substr(0, eq)), std::string(iLink.substr(eq + 1))};
}

std::string TileCaptionOfPath(std::string_view iPath) {
  const std::size_t cut = iPath.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? iPath : iPath.substr(cut + 1));
}

std::string TileImageName(int iIndex) {
  return iIndex >= 0 && iIndex < kTileImageCount ? std::string(kImages[iIndex]) : std::to_string(iIndex);
}

}  // namespace zelq::client
