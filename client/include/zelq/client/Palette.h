#pragma once
// The colours both clients share, Qt-free: the 32 palette colours that colour series, mini
// charts and spark values by default, the studio's nine main colours, the colour keywords of
// HTML and CSS, the entries of colour pickers and the two colour icons as SVG text. Colours are
// kept as 0xRRGGBB here; each program turns them into its own encoding (the studio's
// 0x00BBGGRR with StudioColor, the presenter's ARGB with PresenterColor). Pure functions; any
// thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::client {

// Entry iIndex modulo 32 of the palette, 0xRRGGBB (index 0 is 4472C4).
std::uint32_t PaletteRgb(int iIndex);
// The palette entry in the studio's encoding (0x00BBGGRR).
std::uint32_t StudioPaletteColor(int iIndex);
// The palette entry as opaque ARGB (the presenter's encoding).
std::uint32_t PresenterPaletteColor(int iIndex);

// 0xRRGGBB to the studio's 0x00BBGGRR and back: the lowest and third bytes exchanged, the
// highest dropped.
inline constexpr std::uint32_t SwapRGB(std::uint32_t iColor) {
  return (iColor & 0xFF) << 16 | (iColor & 0xFF00) | (iColor >> 16 & 0xFF);
}
// Three bytes at byte 3 × iPos of a 24-bit pixel row: bits 16-23, 8-15, 0-7 of iColor.
void PutRGB(std::uint32_t iColor, std::uint8_t* iBuffer, int iPos);

// Red, green and blue each replaced by 255 minus itself; alpha kept (ARGB).
inline constexpr std::uint32_t InvertColor(std::uint32_t iArgb) { return (iArgb & 0xFF000000) | (~iArgb & 0x00FFFFFF); }

enum TMainColor { mcDefault, mcBlue, mcGreen, mcMagenta, mcOrange, mcPurple, mcRed, mcTeal, mcYellow };
// "Default", "Blue" …; "Default" for any other value.
std::string MainColorToText(TMainColor iColor);
// Exact, case-sensitive; anything else gives mcDefault.
TMainColor TextToMainColor(std::string_view iText);
// 0xRRGGBB; mcDefault and any other value give DDA000.
std::uint32_t MainColorToRgb(TMainColor iColor);

// The studio's colour of a colour name (trimmed, any case): the 140 keywords of HTML and CSS
// (gray spelt GRAY only), CREAM, DKGRAY, LEGACYSKYBLUE, LTGRAY, MEDGRAY, MONEYGREEN, and NULL
// for black. An empty or unknown name gives the default-colour marker 0x20000000.
std::uint32_t ColorNameToColor(std::string_view iName);

// One entry of a colour picker: its caption key (translated by the caller; the numbered
// "Office" entries carry their number in Number) and the studio's colour.
struct TColorEntry {
  std::string Caption;
  int Number = 0;  // 1 … 32 for the palette entries, else 0
  std::uint32_t Color = 0;
};
// "(Default)", "Office" 1 … 32, "Office Green", "Office Yellow", "Office Red", then the twenty
// named colours from "Black" to "Med Gray".
std::vector<TColorEntry> ColorComboEntries();

// The paint-bucket (template 0) or letter (template 1) icon in iColor (studio encoding), passed
// through AdaptSVGToSkin first; other templates give "".
std::string BuildColorIconSVG(int iTemplate, std::uint32_t iColor, bool iDarkSkin);
// Fill and stroke colours exchanged for the dark skin, all rules as one exchange; the text is
// unchanged when iDarkSkin is false.
std::string AdaptSVGToSkin(std::string_view iText, bool iDarkSkin);

}  // namespace zelq::client
