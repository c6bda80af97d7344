// The tile board's choices without Qt: colours by thresholds, colour names, sizes, file names,
// spark links and picture names.
#include <gtest/gtest.h>

#include "zelq/client/TileLines.h"

namespace zelq::client {
namespace {

TEST(TileLines, ShownColorByThresholds) {
  // Three distinct values that serve just to tell which of the three colours was chosen.
  constexpr std::int64_t kGreater = 111, kLess = 222, kColor = 333;
  // The thresholds are 100 and 50 and both include their own value: 100 gives the greater colour,
  // 50 the lesser, and 75 between them keeps Color. Without a linked value the thresholds do not
  // apply.
  const TTileColors set{kColor, kGreater, kLess, 100, 50};
  const TTileColors defaults{};
  TTileColors unset = set;
  // Here the default means "no colour of its own", so passing a threshold changes nothing.
  unset.GreaterColor = unset.LessColor = kTileColorDefault;
  const struct {
    const TTileColors* Colors;
    std::optional<double> Linked;
    std::int64_t Shown;
  } cases[] = {
      {&set, 100, kGreater},  {&set, 150, kGreater}, {&set, 75, kColor},     {&set, 50, kLess},
      {&set, 10, kLess},      {&set, std::nullopt, kColor},
      // Both thresholds 0: at or above 0 the greater colour, which is Cyan like the others.
      {&defaults, -5, kTileColorCyan},   {&defaults, 0, kTileColorCyan}, {&defaults, 1e9, kTileColorCyan},
      // Default greater and less colours keep Color.
      {&unset, 150, kColor},  {&unset, 10, kColor},
  };
  // The -1 is just the text printed on failure when a case has no linked value.
  for (const auto& c : cases)
    EXPECT_EQ(TileShownColor(*c.Colors, c.Linked), c.Shown) << (c.Linked ? *c.Linked : -1);
}

TEST(TileLines, ColorNamesAndOrders) {
  EXPECT_EQ(TileColorName(kTileColorDefault), "None");
  // 14852379 is 0xE2A11B, stored with blue in the highest of the three bytes; as RGB it is
  // #1BA1E2.
  EXPECT_EQ(TileColorName(14852379), "Cyan");
  EXPECT_EQ(TileColorName(35328), "Emerald");
  // Black and white are not in the palette, so they have no name, and the result is empty and not
  // "None".
  EXPECT_EQ(TileColorName(0), "");
  EXPECT_EQ(TileColorName(0xFFFFFF), "");
  // This must stop the test on a wrong size, because the lines below index up to 19.
  ASSERT_EQ(TileColors().size(), 20u);
  EXPECT_STREQ(TileColors()[0].Name, "Lime");
  EXPECT_STREQ(TileColors()[19].Name, "Taupe");
  const char* const sorted[] = {"Amber",   "Brown", "Cobalt", "Crimson", "Cyan",  "Emerald", "Green",
                                "Indigo",  "Lime",  "Magenta", "Mauve",  "Olive", "Orange",  "Pink",
                                "Red",     "Steel", "Taupe",  "Teal",    "Violet", "Yellow"};
  ASSERT_EQ(TileColorsByName().size(), 20u);
  // The palette has its own order, starting with Lime; this second list holds the same number of
  // colours by name.
  for (std::size_t i = 0; i < 20; ++i) EXPECT_STREQ(TileColorsByName()[i].Name, sorted[i]);
  // The palette's RGB is the stored colour with red and blue swapped.
  EXPECT_EQ(TileColors()[10].Color, 0x2500A2);  // Crimson, #A20025
}

TEST(TileLines, SizesAndSpans) {
  EXPECT_EQ(TileSizeOfDescription("Extra Large"), tsExtraLarge);
  // The description must match exactly, blank included; whatever is not recognised becomes the
  // regular size. The identifiers with the tcis prefix fall back in the same way.
  EXPECT_EQ(TileSizeOfDescription("ExtraLarge"), tsRegular);
  EXPECT_EQ(TileSizeOfDescription("Huge"), tsRegular);
  EXPECT_EQ(TileSizeOfDescription("Small"), tsSmall);
  EXPECT_EQ(TileSizeOfIdent("tcisLarge"), tsLarge);
  EXPECT_EQ(TileSizeOfIdent("tcisTiny"), tsRegular);
  EXPECT_EQ(TileSpan(tsSmall), std::make_pair(1, 1));
  EXPECT_EQ(TileSpan(tsRegular), std::make_pair(2, 2));
  EXPECT_EQ(TileSpan(tsLarge), std::make_pair(4, 2));
  EXPECT_EQ(TileSpan(tsExtraLarge), std::make_pair(4, 4));
}

TEST(TileLines, FilesLinksAndPictures) {
  // Case and the direction of the slashes do not matter, and neither do blanks at the ends, but
  // the rest of the path must match in full.
  EXPECT_TRUE(SameTileFile("Reports\\Sales", "reports/sales"));
  EXPECT_TRUE(SameTileFile("  Studio\\Reports\\Sales ", "studio/reports/SALES"));
  EXPECT_FALSE(SameTileFile("Reports\\Sales", "Reports\\Sales2"));
  // The first "=" divides the link, so the second part may contain more of them. Without one, the
  // whole text is the first part.
  EXPECT_EQ(SplitSparkLink("Table1=Amount=Net"), std::make_pair(std::string("Table1"), std::string("Amount=Net")));
  EXPECT_EQ(SplitSparkLink("Table1"), std::make_pair(std::string("Table1"), std::string()));
  EXPECT_EQ(SplitSparkLink(""), std::make_pair(std::string(), std::string()));
  EXPECT_EQ(TileCaptionOfPath("Studio\\Reports\\Sales"), "Sales");
  EXPECT_EQ(TileCaptionOfPath("Plain"), "Plain");
  EXPECT_EQ(TileImageName(0), "Settings");
  EXPECT_EQ(TileImageName(37), "Database");
  // An index without a picture name gives its own digits, so the result is never empty here.
  EXPECT_EQ(TileImageName(38), "38");
}

}  // namespace
}  // namespace zelq::client
