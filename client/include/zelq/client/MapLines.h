#pragma once
// What the studio's geographic map sends and reads, without Qt: the CONSOLIDATE RECORDS lines
// (the caption column, then the location column, then one column per number item), the reading
// of a location text into latitude and longitude, the items list a marker selection gives a
// filter, the marker edges and the per-user settings section. Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/DataLines.h"

namespace zelq::client {

struct TMapHead {
  TRecordsHead Records;
  std::string Reference, ReferenceFormat, LocationFormat;
};

struct TMapRequest {
  TLines Lines;
  // Per item: its column in the reply (2, 3 … after the caption and location), -1 when not sent.
  std::vector<int> Fields;
};

// The head of CONSOLIDATE RECORDS, DIMENSION=[r].[r].[caption format] (column 0),
// DIMENSION=[r].[r].[location format] (column 1), then a line per number item in order; items
// of other kinds send nothing and take no column. The visual script and filter lines follow
// (the caller's).
TMapRequest MapRequestLines(const TMapHead& iHead, const std::vector<TBinding>& iItems);

struct TGeoLocation {
  double Latitude = 0, Longitude = 0;
};
// The value part of a location cell (after the first "=", or the whole text) read as latitude
// and longitude: every "," becomes ".", ";" and tab become "=", the text splits at the first
// "=" into two numbers with "." as decimal separator. When that reads no pair and the text is
// "a,b" with a "." in both parts, it is latitude, longitude. Nothing for an unreadable
// coordinate or one outside ±90 / ±180; the equator and the zero meridian are places.
std::optional<TGeoLocation> ReadLocation(std::string_view iCell);

// The caption of a marker: the value part of the caption cell.
std::string_view CellValuePart(std::string_view iCell);

// What a filter receives from the selected markers' caption cells: sorted, each once, "=" added
// where the text has none, "Item:" in front for a tree filter.
std::vector<std::string> DrilldownItems(const std::vector<std::string>& iCells, bool iTree);

// TItemSize: is16 … is128 in its order; the marker edge in pixels, 32 for any other index.
const std::vector<std::string>& ItemSizeNames();
int ItemSizePixels(int iIndex);
// TItemStyle: isPushpin, isBar, isBarScale, isPie.
const std::vector<std::string>& ItemStyleNames();

// "Map_" name "_" table "_Value_" uid.
std::string MapItemSection(std::string_view iName, std::string_view iTable, std::string_view iUID);

}  // namespace zelq::client
