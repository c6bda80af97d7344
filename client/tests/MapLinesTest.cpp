/*
 * Checks the steps that place records on a map. The request asks for caption and location as two
 * dimension lines, so number items begin at reply field 2; a location cell is then read into
 * latitude and longitude, or into nothing if it can't be placed. Separate tests cover the
 * drilldown items made from cell texts, the marker sizes in pixels and the name of an item's
 * section.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/MapLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

TBinding Item(TFieldKind iKind, const std::string& iField, const std::string& iCaption, TFieldCalc iCalc = fcSum) {
  TBinding b;
  b.Kind = iKind;
  b.Field = iField;
  b.Caption = iCaption;
  b.Calc = iCalc;
  return b;
}

TEST(ClientMapLines, CaptionThenLocationThenNumberItems) {
  TMapHead h;
  h.Records = {"Sales", "Plan", 5000, false, true, false};
  h.Reference = "City";
  h.ReferenceFormat = "Caption";
  h.LocationFormat = "Location";
  TBinding ytd = Item(fkDouble, "Revenue", "YTD");
  ytd.DateCalc = dcYearToDate;
  ytd.Division = dvThousand;
  // Caption and location take fields 0 and 1. Revenue follows in 2, the year-to-date sum in 3 and
  // the calculated margin in 4; the text and the dimension item get -1.
  const TMapRequest r =
      MapRequestLines(h, {Item(fkDouble, "Revenue", "Revenue"), Item(fkString, "Note", "Note"), ytd,
                          Item(fkDimension, "Region", "Region"), Item(fkCalcDouble, "Margin", "Margin %")});
  EXPECT_THAT(
      r.Lines,
      ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Plan]", "MAXRECORDS=5000", "NULLS=False",
                  "GROUPSTOFILTERS=True", "THREADS=False", "DIMENSION=[City].[City].[Caption]",
                  "DIMENSION=[City].[City].[Location]", "SUM=[Revenue].[Revenue].[Default]",
                  "GROUPSUM=[Revenue].[YTD].[1000],[0].[YearToDate]", "CALCDOUBLE=[Margin].[Margin %].[Default]"));
  // Items that send nothing take no column, so the later ones keep theirs.
  EXPECT_THAT(r.Fields, ElementsAre(2, -1, 3, -1, 4));

  // No subtable, empty formats, no items: the two dimension lines still go, in their places.
  TMapHead bare;
  // Just the table and the reference are set, so the remaining lines show the head's defaults.
  // Both dimension lines are needed even with empty formats, because the fields of the number
  // items are counted from behind them.
  bare.Records.Table = "Sales";
  bare.Reference = "City";
  EXPECT_THAT(MapRequestLines(bare, {}).Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=10000",
                                                           "NULLS=True", "GROUPSTOFILTERS=False", "THREADS=True",
                                                           "DIMENSION=[City].[City].[]", "DIMENSION=[City].[City].[]"));
}

TEST(ClientMapLines, LocationTexts) {
  struct Case {
    const char* Cell;
    bool Placed;
    double Lat, Lon;
  };
  // A name before the first "=" is optional. With a semicolon, tab or second "=" between the
  // numbers, a comma is a decimal sign: "47,37;8,54" is 47.37 and 8.54. A lone comma separates two
  // numbers that have decimal points, but "47,8" could be one number or two and is refused. The
  // limits 90 and 180 are included, so 90,01 is already outside.
  const Case cases[] = {
      {"Zurich=47,37;8,54", true, 47.37, 8.54},
      {"47,37;8,54", true, 47.37, 8.54},
      {"Zurich=47.37=8.54", true, 47.37, 8.54},
      {"47.37\t8.54", true, 47.37, 8.54},
      {"-33,86;151,21", true, -33.86, 151.21},
      {" 47.37 ; 8.54 ", true, 47.37, 8.54},
      // Comma between two decimal-point numbers: latitude, longitude.
      {"47.37,8.54", true, 47.37, 8.54},
      {"Quito=-0.18,-78.47", true, -0.18, -78.47},
      // The equator and the zero meridian are places like any other.
      {"0;32,58", true, 0, 32.58},
      {"51,48;0", true, 51.48, 0},
      {"0;0", true, 0, 0},
      {"90;180", true, 90, 180},
      {"-90;-180", true, -90, -180},
      // Unreadable or outside the globe: no marker.
      {"", false, 0, 0},
      {"Zurich=", false, 0, 0},
      {"47,37", false, 0, 0},
      {"47.37", false, 0, 0},
      {"47,37;", false, 0, 0},
      {"north;8,54", false, 0, 0},
      {"47,37;8,54 east", false, 0, 0},
      {"47,37,8,54", false, 0, 0},
      {"47,8", false, 0, 0},
      {"90,01;8", false, 0, 0},
      {"47;180,5", false, 0, 0},
      {"-91;0", false, 0, 0},
      {"1e2;5", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cell);
    const auto l = ReadLocation(c.Cell);
    // Presence is tested apart from the coordinates, because 0;0 is a valid place and can't stand
    // for "no marker".
    ASSERT_EQ(l.has_value(), c.Placed);
    // A cell without a place has no coordinates to compare, and reading the empty optional would
    // be undefined.
    if (!l) continue;
    EXPECT_DOUBLE_EQ(l->Latitude, c.Lat);
    EXPECT_DOUBLE_EQ(l->Longitude, c.Lon);
  }
}

TEST(ClientMapLines, DrilldownItemsSortedOnceWithTheirMarks) {
  // Bern and Zurich appear twice and come out once. An item without a caption still gets its "=",
  // so "Bern" becomes "Bern=", and the flag puts "Item:" in front.
  const std::vector<std::string> cells{"Zurich=Zürich", "Bern", "Basel=Basel", "Bern", "Zurich=Zürich"};
  EXPECT_THAT(DrilldownItems(cells, false), ElementsAre("Basel=Basel", "Bern=", "Zurich=Zürich"));
  EXPECT_THAT(DrilldownItems(cells, true), ElementsAre("Item:Basel=Basel", "Item:Bern=", "Item:Zurich=Zürich"));
  EXPECT_TRUE(DrilldownItems({}, false).empty());
}

TEST(ClientMapLines, MarkerEdges) {
  const std::pair<const char*, int> sizes[] = {{"is16", 16}, {"is24", 24}, {"is32", 32},   {"is48", 48},  {"is64", 64},
                                               {"is80", 80}, {"is96", 96}, {"is112", 112}, {"is128", 128}};
  // ItemSizePixels takes a position in the name list, so this also ties the order of the names to
  // their sizes.
  for (const auto& [name, pixels] : sizes)
    EXPECT_EQ(ItemSizePixels(NameIndex(ItemSizeNames(), name, -1)), pixels) << name;
  // -1 is what the lookup above gives for an unknown name, and 9 is one past the last of the nine
  // sizes; both fall back to 32.
  EXPECT_EQ(ItemSizePixels(-1), 32);
  EXPECT_EQ(ItemSizePixels(9), 32);
  EXPECT_EQ(MapItemSection("Map1", "Sales", "{A}"), "Map_Map1_Sales_Value_{A}");
}

}  // namespace
}  // namespace zelq::client
