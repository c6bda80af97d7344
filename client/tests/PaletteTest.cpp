/*
 * Checks the colour functions: palette lookup, main colours, colour names, combo entries and SVG
 * icons with their dark form. Two byte orders meet here, 0xRRGGBB and one with red in the lowest
 * byte; SwapRGB converts between them, and mixing them up would exchange red and blue. Icons are
 * compared byte for byte with stored files, so even a change of white space in the output shows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "zelq/client/Colors.h"
#include "zelq/client/Palette.h"

namespace zelq::client {
namespace {

std::string Golden(const std::string& iName) {
  std::ifstream in(std::string(ZELQ_SOURCE_DIR) + "/client/tests/data/svg/" + iName, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ClientPalette, TheOneTableInEveryEncoding) {
  EXPECT_EQ(PaletteRgb(0), 0x4472C4u);
  // The palette repeats after 32 colours: 32 gives entry 0 again and 33 gives entry 1.
  EXPECT_EQ(PaletteRgb(32), 0x4472C4u);
  EXPECT_EQ(PaletteRgb(33), 0xED7D31u);
  EXPECT_EQ(PaletteRgb(31), 0x843C0Cu);
  // The same entry in two encodings: the studio's has red lowest, so ED7D31 becomes 317DED, and
  // the presenter's has a full alpha byte on top.
  EXPECT_EQ(StudioPaletteColor(33), 0x317DEDu);
  EXPECT_EQ(PresenterPaletteColor(33), 0xFFED7D31u);
  // The top byte 12 is dropped while 34 and 78 change places. InvertColor instead keeps its top
  // byte 80 and takes the others from FF, so 10 becomes EF.
  EXPECT_EQ(SwapRGB(0x12345678), 0x785634u);
  EXPECT_EQ(InvertColor(0x80102030), 0x80EFDFCFu);
  std::uint8_t row[6] = {};
  // The last argument counts pixels of three bytes, so pixel 1 starts at byte 3.
  PutRGB(0x00112233, row, 1);
  EXPECT_EQ(row[3], 0x11);
  EXPECT_EQ(row[4], 0x22);
  EXPECT_EQ(row[5], 0x33);
}

TEST(ClientPalette, MainColorsAndColorNames) {
  // Main colour names are case-sensitive, unlike the colour names below, and an unknown text falls
  // back to the default.
  EXPECT_EQ(TextToMainColor("blue"), mcDefault);
  EXPECT_EQ(TextToMainColor("Blue"), mcBlue);
  EXPECT_EQ(MainColorToText(mcYellow), "Yellow");
  EXPECT_EQ(MainColorToText(static_cast<TMainColor>(42)), "Default");
  EXPECT_EQ(MainColorToRgb(mcYellow), MainColorToRgb(mcDefault));
  EXPECT_EQ(MainColorToRgb(mcTeal), 0x008272u);
  // Names are trimmed and matched without case. Unknown ones give kColorDefault, but "NULL" is a
  // known name with the value 0.
  const struct {
    const char* Name;
    std::uint32_t Color;
  } names[] = {{" navy ", SwapRGB(0x000080)},
               {"GREY", kColorDefault},
               {"REBECCAPURPLE", kColorDefault},
               {"NULL", 0},
               {"", kColorDefault},
               {"aliceblue", SwapRGB(0xF0F8FF)},
               {"YellowGreen", SwapRGB(0x9ACD32)},
               {"medgray", SwapRGB(0xA0A0A4)},
               {"LegacySkyBlue", SwapRGB(0xA6CAF0)},
               {"darkgray", SwapRGB(0xA9A9A9)},
               {"darkgrey", kColorDefault}};
  for (const auto& n : names) EXPECT_EQ(ColorNameToColor(n.Name), n.Color) << n.Name;
}

TEST(ClientPalette, ColorComboEntries) {
  const auto e = ColorComboEntries();
  // One default entry, 32 palette colours, then groups of 3 and 20. Palette entries are numbered
  // from 1, so index and number agree up to 32.
  ASSERT_EQ(e.size(), 1u + 32 + 3 + 20);
  EXPECT_EQ(e[0].Caption, "(Default)");
  EXPECT_EQ(e[0].Color, kColorDefault);
  EXPECT_EQ(e[1].Caption, "Office");
  EXPECT_EQ(e[1].Number, 1);
  EXPECT_EQ(e[32].Number, 32);
  EXPECT_EQ(e[33].Caption, "Office Green");
  EXPECT_EQ(e[33].Color, SwapRGB(0x00B050));
  EXPECT_EQ(e.back().Caption, "Med Gray");
}

TEST(ClientPalette, ColorIconsAreGoldenTexts) {
  EXPECT_EQ(BuildColorIconSVG(0, RGBColor(255, 0, 0), false), Golden("bucket-red.svg"));
  EXPECT_EQ(BuildColorIconSVG(1, RGBColor(0x12, 0xAB, 0xEF), false), Golden("letter-12ABEF.svg"));
  EXPECT_EQ(BuildColorIconSVG(0, RGBColor(255, 0, 0), true), Golden("bucket-red-dark.svg"));
  EXPECT_EQ(BuildColorIconSVG(2, 0, false), "");
  // The dark icon exchanges black with white and the blue with its lighter partner, while the
  // chosen red stays, since it is the colour the icon has to show.
  const std::string dark = BuildColorIconSVG(0, RGBColor(255, 0, 0), true);
  EXPECT_NE(dark.find("<g fill=\"#000000\" stroke=\"#FFFFFF\""), std::string::npos);
  EXPECT_NE(dark.find("fill=\"#71AFE5\""), std::string::npos);
  EXPECT_NE(dark.find("fill=\"#FF0000\" stroke=\"#FF0000\""), std::string::npos);
}

// Both directions must happen in one pass; two replacements in a row would turn the first result
// back. Hex digits match in either case and are written in capitals.
TEST(ClientPalette, DarkSkinIsOneExchange) {
  // A pair swaps both ways without turning back; a colour description keeps the pairs.
  EXPECT_EQ(AdaptSVGToSkin("<a fill=\"#0078d4\" stroke=\"#71AFE5\"/>", true),
            "<a fill=\"#71AFE5\" stroke=\"#0078D4\"/>");
  // The blue stays because it may be the very colour being shown, but white still turns black.
  EXPECT_EQ(AdaptSVGToSkin("<desc>Color</desc><a fill=\"#0078D4\" stroke=\"#FFFFFF\"/>", true),
            "<desc>Color</desc><a fill=\"#0078D4\" stroke=\"#000000\"/>");
  EXPECT_EQ(AdaptSVGToSkin("<a fill=\"#FFFFFF\"/>", false), "<a fill=\"#FFFFFF\"/>");
  // A colour cut off at the end of the text is left as it stands.
  EXPECT_EQ(AdaptSVGToSkin("<a fill=\"#FFF", true), "<a fill=\"#FFF");
}

}  // namespace
}  // namespace zelq::client
