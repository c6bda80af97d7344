#pragma once
// What the studio's tile board decides without Qt: the twenty tile colours with their shown
// names, the colour a tile takes from its colour link by its two thresholds, the four tile sizes
// with their shown descriptions and the cells each covers, the match of a tile's file name, the
// parts of a spark link, and the names of the tile pictures. Pure functions; any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zelq::client {

// The default colour (clDefault): "None" wherever a tile colour is chosen.
inline constexpr std::int64_t kTileColorDefault = 0x20000000;
// Color, GreaterColor and LessColor of a new tile (the colour named "Cyan").
inline constexpr std::int64_t kTileColorCyan = 14852379;

struct TTileColor {
  const char* Name;   // as shown
  std::int64_t Color;  // blue in the high byte, red in the low one
};
// The twenty tile colours in palette order (Lime, Green, Emerald ... Taupe).
std::span<const TTileColor> TileColors();
// The same colours sorted by name, as "Multi Color" hands them out.
std::span<const TTileColor> TileColorsByName();
// "None" for the default colour, a palette colour's name, empty for any other.
std::string TileColorName(std::int64_t iColor);

// The colours and thresholds a tile keeps.
struct TTileColors {
  std::int64_t Color = kTileColorCyan;
  std::int64_t GreaterColor = kTileColorCyan, LessColor = kTileColorCyan;
  double GreaterValue = 0, LessValue = 0;
};
// The colour a tile shows: with a linked number v, GreaterColor from GreaterValue up, Color above
// LessValue, LessColor at LessValue and below (Color where the chosen one is the default);
// without a link or a number, Color.
std::int64_t TileShownColor(const TTileColors& iColors, std::optional<double> iLinked);

// The four tile sizes: the stored identifiers, the values and the shown descriptions.
enum TTileSize { tsSmall, tsRegular, tsLarge, tsExtraLarge };
std::span<const char* const> TileSizeIdents();       // "tcisSmall" ... "tcisExtraLarge"
std::span<const char* const> TileSizeValues();       // "Small", "Regular", "Large", "ExtraLarge"
std::span<const char* const> TileSizeDescriptions();  // "Small", "Regular", "Large", "Extra Large"
// The size of a stored identifier; tsRegular for any other text.
TTileSize TileSizeOfIdent(std::string_view iIdent);
// The size whose description is iText (exactly); tsRegular when none is.
TTileSize TileSizeOfDescription(std::string_view iText);
// The half cells a tile covers across and down: a regular tile two by two, a small one one by
// one, a large one four by two, an extra large one four by four.
std::pair<int, int> TileSpan(TTileSize iSize);

// The two file names name the same worksheet: trimmed, "\" read as "/", letters without case.
bool SameTileFile(std::string_view iA, std::string_view iB);
// A spark link's table component and column caption, cut at the first "="; no "=": all of it
// is the component and the caption is empty.
std::pair<std::string, std::string> SplitSparkLink(std::string_view iLink);
// The file part of a server path (after the last "\" or "/").
std::string TileCaptionOfPath(std::string_view iPath);

// The names of the small tile pictures by index (0 "Settings" ... 37 "Database"); beyond the
// table, the index as its number.
std::string TileImageName(int iIndex);
inline constexpr int kTileImageCount = 38;

}  // namespace zelq::client
