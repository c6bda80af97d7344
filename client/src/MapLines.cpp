/*
 * Builds the request for a map of items and reads the coordinates its cells carry. MapRequestLines
 * asks for the reference dimension twice, once in the reference format and once in the location
 * format, and ReadLocation turns a location cell into latitude and longitude. The remaining
 * functions prepare drilldown items and supply names and sizes for the map's items.
 */
#include "zelq/client/MapLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelq::client {

TMapRequest MapRequestLines(const TMapHead& iHead, const std::vector<TBinding>& iItems) {
  TMapRequest r;
  r.Lines = ConsolidateRecordsHead(iHead.Records);
  const std::string dimension = "DIMENSION=[" + iHead.Reference + "].[" + iHead.Reference + "].[";
  r.Lines.push_back(dimension + iHead.ReferenceFormat + "]");
  r.Lines.push_back(dimension + iHead.LocationFormat + "]");
  // The two DIMENSION lines above take columns 0 and 1, so the first double item gets 2; other
  // items get -1 to keep Fields in step with iItems.
  int column = 2;
  for (const TBinding& b : iItems) {
    if (!IsDoubleKind(b.Kind)) {
      r.Fields.push_back(-1);
      continue;
    }
    r.Lines.push_back(BindingLine(b));
    r.Fields.push_back(column++);
  }
  return r;
}

// Cuts at the first "=" only, so "a=b=c" gives "b=c". The result points into iCell and must not
// outlive it.
std::string_view CellValuePart(std::string_view iCell) {
  const auto eq = iCell.find('=');
  return eq == std::string_view::npos ? iCell : iCell.substr(eq + 1);
}

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole text one number in the fixed exchange form; a leading "+" is taken as well.
std::optional<double> ReadNumber(std::string_view iText) {
  std::string_view s = Trimmed(iText);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double v = 0;
  // The fixed form takes no exponent: "1e3" stops at the "e" and is refused because text is left
  // over. from_chars also reads "inf" and "nan", hence the isfinite test.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<TGeoLocation> Pair(std::string_view iLat, std::string_view iLon) {
  const auto lat = ReadNumber(iLat), lon = ReadNumber(iLon);
  if (!lat || !lon) return std::nullopt;
  return TGeoLocation{*lat, *lon};
}

}  // namespace

std::optional<TGeoLocation> ReadLocation(std::string_view iCell) {
  const std::string_view value = CellValuePart(iCell);
  std::string text(value);
  // Decimal commas become points, and ";" or a tab becomes the separator: "47,37;8,54" turns into
  // "47.37=8.54".
  for (char& c : text) {
    if (c == ',')
      c = '.';
    else if (c == ';' || c == '\t')
      c = '=';
  }
  std::optional<TGeoLocation> l;
  if (const auto eq = text.find('='); eq != std::string::npos)
    l = Pair(std::string_view(text).substr(0, eq), std::string_view(text).substr(eq + 1));
  if (!l) {
    // "47.37,8.54": the comma read as a decimal point leaves one unreadable number, yet the
    // text plainly names both coordinates.
    const auto comma = value.find(',');
    if (comma != std::string_view::npos && value.find(',', comma + 1) == std::string_view::npos) {
      const std::string_view a = value.substr(0, comma), b = value.substr(comma + 1);
      // A point is required on both sides, so "47,8" is refused: it may just as well be the single
      // number 47.8.
      if (a.find('.') != std::string_view::npos && b.find('.') != std::string_view::npos) l = Pair(a, b);
    }
  }
  // The limits themselves are valid: latitude 90 and longitude 180 pass.
  if (!l || std::fabs(l->Latitude) > 90 || std::fabs(l->Longitude) > 180) return std::nullopt;
  return l;
}

std::vector<std::string> DrilldownItems(const std::vector<std::string>& iCells, bool iTree) {
  std::vector<std::string> items;
  for (const std::string& cell : iCells) {
    std::string s = iTree ? "Item:" + cell : cell;
    if (cell.find('=') == std::string::npos) s += "=";
    items.push_back(std::move(s));
  }
  // unique removes only equal neighbours, so the sort must come first. Without iTree, "b", "a=1",
  // "b" end up as "a=1", "b=".
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

const std::vector<std::string>& ItemSizeNames() {
  static const std::vector<std::string> names{"is16", "is24", "is32", "is48", "is64", "is80", "is96", "is112", "is128"};
  return names;
}

// The sizes stand in the same order as ItemSizeNames, so a change to one list needs the same
// change in the other: index 3 is "is48" and 48 pixels. An index out of range gives 32.
int ItemSizePixels(int iIndex) {
  static const int pixels[] = {16, 24, 32, 48, 64, 80, 96, 112, 128};
  return iIndex >= 0 && iIndex < int(std::size(pixels)) ? pixels[iIndex] : 32;
}

const std::vector<std::string>& ItemStyleNames() {
  static const std::vector<std::string> names{"isPushpin", "isBar", "isBarScale", "isPie"};
  return names;
}

// The parts are joined unchanged: "Sales", "Orders" and "7" give "Map_Sales_Orders_Value_7".
std::string MapItemSection(std::string_view iName, std::string_view iTable, std::string_view iUID) {
  std::string s = "Map_";
  s.append(iName).append("_").append(iTable).append("_Value_").append(iUID);
  return s;
}

}  // namespace zelq::client
