/*
 * Holds the program's colour tables and turns indexes, names and enum values into colours, then
 * rewrites and builds SVG icon text with them. The tables store red in the high byte (0xRRGGBB).
 * Results for the studio side, the name lookup and the combo list go through SwapRGB, while
 * PaletteRgb and MainColorToRgb return the table value as it stands. BuildColorIconSVG picks a
 * template, hands it to AdaptSVGToSkin and only then fills in the caller's colour. The functions
 * keep no state between calls, and unknown names or out-of-range enum values fall back to a
 * default.
 */
#include "zelq/client/Palette.h"

#include <cstdio>
#include <utility>

#include "TextRules.h"
#include "zelq/client/Colors.h"

namespace zelq::client {

namespace {

// The length of 32 is repeated in PaletteRgb and in the loop of ColorComboEntries, so all three
// must change together.
constexpr std::uint32_t kPalette[32] = {0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x264478, 0x9E480E,
                                        0x636363, 0x997300, 0x255E91, 0x43682B, 0x698ED0, 0xF1975A, 0xB7B7B7, 0xFFCD33,
                                        0x7CAFDD, 0x8CC168, 0x335AA1, 0xD26012, 0x848484, 0xCC9A00, 0x327DC2, 0x5A8A39,
                                        0x8FAADC, 0xF4B183, 0xC9C9C9, 0xFFD966, 0x9DC3E6, 0xA9D18E, 0x203864, 0x843C0C};

// Indexed by the numeric value of TMainColor, so the rows must stay in the order of the
// enumerators, and the literal 9 in the three functions below must match the row count. Default
// and Yellow share one colour, so a colour value alone can't be turned back into its name.
constexpr std::pair<std::string_view, std::uint32_t> kMainColors[] = {
    {"Default", 0xDDA000}, {"Blue", 0x0078D4}, {"Green", 0x107C10}, {"Magenta", 0xB4009E}, {"Orange", 0xD83B01},
    {"Purple", 0x5C2D91},  {"Red", 0xE81123},  {"Teal", 0x008272},  {"Yellow", 0xDDA000}};

// The colour keywords of HTML and CSS, gray spelt GRAY, then the program's seven more.
constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {
    {"ALICEBLUE", 0xF0F8FF},
    {"ANTIQUEWHITE", 0xFAEBD7},
    {"AQUA", 0x00FFFF},
    {"AQUAMARINE", 0x7FFFD4},
    {"AZURE", 0xF0FFFF},
    {"BEIGE", 0xF5F5DC},
    {"BISQUE", 0xFFE4C4},
    {"BLACK", 0x000000},
    {"BLANCHEDALMOND", 0xFFEBCD},
    {"BLUE", 0x0000FF},
    {"BLUEVIOLET", 0x8A2BE2},
    {"BROWN", 0xA52A2A},
    {"BURLYWOOD", 0xDEB887},
    {"CADETBLUE", 0x5F9EA0},
    {"CHARTREUSE", 0x7FFF00},
    {"CHOCOLATE", 0xD2691E},
    {"CORAL", 0xFF7F50},
    {"CORNFLOWERBLUE", 0x6495ED},
    {"CORNSILK", 0xFFF8DC},
    {"CRIMSON", 0xDC143C},
    {"CYAN", 0x00FFFF},
    {"DARKBLUE", 0x00008B},
    {"DARKCYAN", 0x008B8B},
    {"DARKGOLDENROD", 0xB8860B},
    {"DARKGRAY", 0xA9A9A9},
    {"DARKGREEN", 0x006400},
    {"DARKKHAKI", 0xBDB76B},
    {"DARKMAGENTA", 0x8B008B},
    {"DARKOLIVEGREEN", 0x556B2F},
    {"DARKORANGE", 0xFF8C00},
    {"DARKORCHID", 0x9932CC},
    {"DARKRED", 0x8B0000},
    {"DARKSALMON", 0xE9967A},
    {"DARKSEAGREEN", 0x8FBC8F},
    {"DARKSLATEBLUE", 0x483D8B},
    {"DARKSLATEGRAY", 0x2F4F4F},
    {"DARKTURQUOISE", 0x00CED1},
    {"DARKVIOLET", 0x9400D3},
    {"DEEPPINK", 0xFF1493},
    {"DEEPSKYBLUE", 0x00BFFF},
    {"DIMGRAY", 0x696969},
    {"DODGERBLUE", 0x1E90FF},
    {"FIREBRICK", 0xB22222},
    {"FLORALWHITE", 0xFFFAF0},
    {"FORESTGREEN", 0x228B22},
    {"FUCHSIA", 0xFF00FF},
    {"GAINSBORO", 0xDCDCDC},
    {"GHOSTWHITE", 0xF8F8FF},
    {"GOLD", 0xFFD700},
    {"GOLDENROD", 0xDAA520},
    {"GRAY", 0x808080},
    {"GREEN", 0x008000},
    {"GREENYELLOW", 0xADFF2F},
    {"HONEYDEW", 0xF0FFF0},
    {"HOTPINK", 0xFF69B4},
    {"INDIANRED", 0xCD5C5C},
    {"INDIGO", 0x4B0082},
    {"IVORY", 0xFFFFF0},
    {"KHAKI", 0xF0E68C},
    {"LAVENDER", 0xE6E6FA},
    {"LAVENDERBLUSH", 0xFFF0F5},
    {"LAWNGREEN", 0x7CFC00},
    {"LEMONCHIFFON", 0xFFFACD},
    {"LIGHTBLUE", 0xADD8E6},
    {"LIGHTCORAL", 0xF08080},
    {"LIGHTCYAN", 0xE0FFFF},
    {"LIGHTGOLDENRODYELLOW", 0xFAFAD2},
    {"LIGHTGRAY", 0xD3D3D3},
    {"LIGHTGREEN", 0x90EE90},
    {"LIGHTPINK", 0xFFB6C1},
    {"LIGHTSALMON", 0xFFA07A},
    {"LIGHTSEAGREEN", 0x20B2AA},
    {"LIGHTSKYBLUE", 0x87CEFA},
    {"LIGHTSLATEGRAY", 0x778899},
    {"LIGHTSTEELBLUE", 0xB0C4DE},
    {"LIGHTYELLOW", 0xFFFFE0},
    {"LIME", 0x00FF00},
    {"LIMEGREEN", 0x32CD32},
    {"LINEN", 0xFAF0E6},
    {"MAGENTA", 0xFF00FF},
    {"MAROON", 0x800000},
    {"MEDIUMAQUAMARINE", 0x66CDAA},
    {"MEDIUMBLUE", 0x0000CD},
    {"MEDIUMORCHID", 0xBA55D3},
    {"MEDIUMPURPLE", 0x9370DB},
    {"MEDIUMSEAGREEN", 0x3CB371},
    {"MEDIUMSLATEBLUE", 0x7B68EE},
    {"MEDIUMSPRINGGREEN", 0x00FA9A},
    {"MEDIUMTURQUOISE", 0x48D1CC},
    {"MEDIUMVIOLETRED", 0xC71585},
    {"MIDNIGHTBLUE", 0x191970},
    {"MINTCREAM", 0xF5FFFA},
    {"MISTYROSE", 0xFFE4E1},
    {"MOCCASIN", 0xFFE4B5},
    {"NAVAJOWHITE", 0xFFDEAD},
    {"NAVY", 0x000080},
    {"OLDLACE", 0xFDF5E6},
    {"OLIVE", 0x808000},
    {"OLIVEDRAB", 0x6B8E23},
    {"ORANGE", 0xFFA500},
    {"ORANGERED", 0xFF4500},
    {"ORCHID", 0xDA70D6},
    {"PALEGOLDENROD", 0xEEE8AA},
    {"PALEGREEN", 0x98FB98},
    {"PALETURQUOISE", 0xAFEEEE},
    {"PALEVIOLETRED", 0xDB7093},
    {"PAPAYAWHIP", 0xFFEFD5},
    {"PEACHPUFF", 0xFFDAB9},
    {"PERU", 0xCD853F},
    {"PINK", 0xFFC0CB},
    {"PLUM", 0xDDA0DD},
    {"POWDERBLUE", 0xB0E0E6},
    {"PURPLE", 0x800080},
    {"RED", 0xFF0000},
    {"ROSYBROWN", 0xBC8F8F},
    {"ROYALBLUE", 0x4169E1},
    {"SADDLEBROWN", 0x8B4513},
    {"SALMON", 0xFA8072},
    {"SANDYBROWN", 0xF4A460},
    {"SEAGREEN", 0x2E8B57},
    {"SEASHELL", 0xFFF5EE},
    {"SIENNA", 0xA0522D},
    {"SILVER", 0xC0C0C0},
    {"SKYBLUE", 0x87CEEB},
    {"SLATEBLUE", 0x6A5ACD},
    {"SLATEGRAY", 0x708090},
    {"SNOW", 0xFFFAFA},
    {"SPRINGGREEN", 0x00FF7F},
    {"STEELBLUE", 0x4682B4},
    {"TAN", 0xD2B48C},
    {"TEAL", 0x008080},
    {"THISTLE", 0xD8BFD8},
    {"TOMATO", 0xFF6347},
    {"TURQUOISE", 0x40E0D0},
    {"VIOLET", 0xEE82EE},
    {"WHEAT", 0xF5DEB3},
    {"WHITE", 0xFFFFFF},
    {"WHITESMOKE", 0xF5F5F5},
    {"YELLOW", 0xFFFF00},
    {"YELLOWGREEN", 0x9ACD32},
    {"CREAM", 0xFFFBF0},
    {"DKGRAY", 0x808080},
    {"LEGACYSKYBLUE", 0xA6CAF0},
    {"LTGRAY", 0xC0C0C0},
    {"MEDGRAY", 0xA0A0A4},
    {"MONEYGREEN", 0xC0DCC0},
    {"NULL", 0x000000},
};

}  // namespace

// Wraps any index into 0..31. In C++ the remainder of a negative number is negative, hence the
// added 32 and the second remainder: -1 gives -1, then 31, then 31, the last colour, while 32
// gives 0, the first.
std::uint32_t PaletteRgb(int iIndex) { return kPalette[((iIndex % 32) + 32) % 32]; }
std::uint32_t StudioPaletteColor(int iIndex) { return SwapRGB(PaletteRgb(iIndex)); }
// Sets the top byte to FF and keeps the red-high order, so index 0 gives 0xFF4472C4.
std::uint32_t PresenterPaletteColor(int iIndex) { return 0xFF000000u | PaletteRgb(iIndex); }

// Writes one colour as three bytes, red first, at the iPos-th triple of the buffer. iPos counts
// triples, not bytes: position 2 fills bytes 6, 7 and 8. The top byte of iColor is dropped, so
// 0xFF4472C4 is written as 44 72 C4. The caller must supply a buffer that reaches past the third
// byte, since nothing is checked here.
void PutRGB(std::uint32_t iColor, std::uint8_t* iBuffer, int iPos) {
  // The cast comes before the pointer arithmetic so that the multiplication by 3 is done in the
  // wider type where ptrdiff_t is wider than int.
  std::uint8_t* p = iBuffer + 3 * static_cast<std::ptrdiff_t>(iPos);
  p[0] = static_cast<std::uint8_t>(iColor >> 16);
  p[1] = static_cast<std::uint8_t>(iColor >> 8);
  p[2] = static_cast<std::uint8_t>(iColor);
}

std::string MainColorToText(TMainColor iColor) {
  const int i = static_cast<int>(iColor);
  return std::string(i >= 0 && i < 9 ? kMainColors[i].first : "Default");
}

// The match is exact, including case and blanks: "Blue" is found, "blue" isn't and yields
// mcDefault, like any other unknown text.
TMainColor TextToMainColor(std::string_view iText) {
  for (int i = 0; i < 9; ++i)
    if (kMainColors[i].first == iText) return static_cast<TMainColor>(i);
  return mcDefault;
}

std::uint32_t MainColorToRgb(TMainColor iColor) {
  const int i = static_cast<int>(iColor);
  // The range test keeps a value cast from an arbitrary integer from reading outside the table;
  // the fallback repeats the colour of the Default row.
  return i >= 0 && i < 9 ? kMainColors[i].second : 0xDDA000;
}

// Looks a name up after trimming and upper-casing it, which is why the keys of kNames must be
// written in capitals. The scan is linear and the first match wins. An empty or unknown name gives
// kColorDefault, whereas the entry NULL is a real match and gives black.
std::uint32_t ColorNameToColor(std::string_view iName) {
  const std::string name = detail::UpperAscii(detail::TrimView(iName));
  if (name.empty()) return kColorDefault;
  for (const auto& [n, rgb] : kNames)
    if (n == name) return SwapRGB(rgb);
  return kColorDefault;
}

// Builds the list in display order: the default entry, the 32 palette colours, three extra Office
// colours and 20 named ones, 56 in all. The middle value numbers the palette entries from 1 to 32,
// because they share the text "Office"; entries with a text of their own carry 0.
std::vector<TColorEntry> ColorComboEntries() {
  std::vector<TColorEntry> r;
  r.push_back({"(Default)", 0, kColorDefault});
  for (int i = 0; i < 32; ++i) r.push_back({"Office", i + 1, StudioPaletteColor(i)});
  r.push_back({"Office Green", 0, SwapRGB(0x00B050)});
  r.push_back({"Office Yellow", 0, SwapRGB(0xFFC100)});
  r.push_back({"Office Red", 0, SwapRGB(0xC00000)});
  constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
      {"Black", 0x000000},       {"Maroon", 0x800000},   {"Green", 0x008000}, {"Olive", 0x808000},
      {"Navy", 0x000080},        {"Purple", 0x800080},   {"Teal", 0x008080},  {"Gray", 0x808080},
      {"Silver", 0xC0C0C0},      {"Red", 0xFF0000},      {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
      {"Blue", 0x0000FF},        {"Fuchsia", 0xFF00FF},  {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
      {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xA6CAF0}, {"Cream", 0xFFFBF0}, {"Med Gray", 0xA0A0A4}};
  for (const auto& [n, rgb] : kNamed) r.push_back({std::string(n), 0, SwapRGB(rgb)});
  return r;
}

// Recolours an icon for a dark skin by replacing the six-digit values of fill and stroke
// attributes; for a light skin the text comes back unchanged. The three neutral rules apply to any
// icon. The accent pairs are added in both directions, so each colour of a pair becomes the other,
// unless the text contains the exact marker <desc>Color</desc>, which keeps its accent colours as
// drawn.
std::string AdaptSVGToSkin(std::string_view iText, bool iDarkSkin) {
  std::string text(iText);
  if (!iDarkSkin) return text;
  std::vector<std::pair<std::string_view, std::string_view>> rules = {
      {"FFFFFF", "000000"}, {"333333", "FFFFFF"}, {"A6A6A6", "666666"}};
  if (text.find("<desc>Color</desc>") == std::string::npos) {
    constexpr std::pair<std::string_view, std::string_view> kPairs[] = {
        {"0078D4", "71AFE5"}, {"107C10", "BAD80A"}, {"B4009E", "E3008C"}, {"D83B01", "EA4300"},
        {"5C2D91", "B4A0FF"}, {"008272", "00B294"}, {"FFB900", "FFF100"}};
    for (const auto& [a, b] : kPairs) {
      rules.push_back({a, b});
      rules.push_back({b, a});
    }
  }
  // One pass over the attribute values: each value is rewritten at most once, by its rule.
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // Swapped pairs and chained rules make a single pass necessary. With one replacement after
  // another, 333333 would turn into FFFFFF and could then be turned into 000000, and a swapped
  // pair would be turned back.
  while (i < text.size()) {
    bool done = false;
    for (const std::string_view attr : {std::string_view("fill=\""), std::string_view("stroke=\"")}) {
      // Only the form fill="#RRGGBB" qualifies: after the attribute text come 8 more characters,
      // the #, six digits and the closing quote. The length test precedes the two index reads and
      // keeps them inside the text. Values such as none or <ImageColor> fail the test and are
      // copied character by character.
      if (text.compare(i, attr.size(), attr) == 0 && i + attr.size() + 8 <= text.size() &&
          text[i + attr.size()] == '#' && text[i + attr.size() + 7] == '"') {
        // Upper-casing lets lower-case digits match the rules; a value without a rule is copied
        // from the source text below and so keeps its own case.
        const std::string digits = detail::UpperAscii(std::string_view(text).substr(i + attr.size() + 1, 6));
        std::string_view to;
        for (const auto& [from, into] : rules)
          if (digits == from) {
            to = into;
            break;
          }
        out.append(attr);
        out += '#';
        out.append(to.empty() ? std::string_view(text).substr(i + attr.size() + 1, 6) : to);
        out += '"';
        // Skips the whole attribute value, so the new colour is never looked at again.
        i += attr.size() + 8;
        done = true;
        break;
      }
    }
    if (!done) out += text[i++];
  }
  return out;
}

// Returns the icon for template 0 or 1 with iColor in its bar, or an empty string for any other
// template number.
std::string BuildColorIconSVG(int iTemplate, std::uint32_t iColor, bool iDarkSkin) {
  std::string text;
  const std::string rect =
      "    <rect x=\"1\" y=\"25\" height=\"8\" width=\"31\" fill=\"<ImageColor>\" stroke=\"<ImageColor>\"/>\r\n";
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\" width=\"16\" height=\"16\">\r\n"
      "  <g fill=\"#FFFFFF\" stroke=\"#333333\" stroke-width=\"2\">\r\n";
  const std::string tail = "  </g>\r\n</svg>\r\n";
  if (iTemplate == 0)
    text = head +
           "    <polygon points=\"20,5 25,10 25,16 27,14 27,10 22,5\" fill=\"#0078D4\" stroke=\"#0078D4\"/>\r\n"
           "    <polygon points=\"11,22 3,14 15,2 23,10\"/>\r\n" +
           rect + tail;
  else if (iTemplate == 1)
    text = head +
           "    <polyline points=\"7,23 15,1 17,1 25,23\" fill=\"none\"/>\r\n"
           "    <line x1=\"11\" y1=\"13\" x2=\"21\" y2=\"13\"/>\r\n" +
           rect + tail;
  else
    return {};
  // Must run before the placeholder is filled. Otherwise a caller's white, #FFFFFF, would be
  // changed to #000000 on a dark skin and the bar would show the wrong colour.
  text = AdaptSVGToSkin(text, iDarkSkin);
  // Exactly large enough for #, six digits and the terminating zero. Red is taken from the low
  // byte here, so 0x0000FF prints as #FF0000, and the top byte of iColor is ignored.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", unsigned(iColor & 0xFF), unsigned(iColor >> 8 & 0xFF),
                unsigned(iColor >> 16 & 0xFF));
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // 12 is the length of <ImageColor>; the placeholder stands twice in the bar, as fill and as
    // stroke, and both are replaced.
    if (detail::SameTextAscii(std::string_view(text).substr(i, 12), "<ImageColor>")) {
      out += hex;
      i += 12;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace zelq::client
