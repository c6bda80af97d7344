/*
 * Holds the fixed tables behind the gauge's scale kinds and styles and turns those enums into
 * names, colours and arcs. The lists and the palette table are built on first use and handed out
 * by reference, so a caller may hold on to them while the program runs. An enum value serves
 * directly as the index, which means enum, list and palette table must keep the same order. A
 * style that is not known ends as ssDefault or as an empty name instead of an error.
 */
#include "zelq/gauge/Gauge.h"

namespace zelq::gauge {

const QStringList& ScaleKindNames() {
  static const QStringList names{"skCircular",
                                 "skCircularHalf",
                                 "skCircularQuarterLeft",
                                 "skCircularQuarterRight",
                                 "skCircularThreeFourth",
                                 "skCircularWide",
                                 "skDigital",
                                 "skLinear"};
  return names;
}

// Rests on the order of TScaleKind: the circular kinds come first and skCircularWide is the last
// of them. A circular kind added behind it would be treated as not circular.
bool IsCircular(TScaleKind iKind) { return iKind <= skCircularWide; }

const QStringList& StyleIdentifiers() {
  // ssWhite stands last, out of the alphabet, because the range checks below use it as the upper
  // end. A style added behind it would be refused by NameOfStyle and StylePalette until those
  // bounds move along.
  static const QStringList ids{"ssDefault",  "ssAfricaSunset",    "ssClassic",     "ssCleanWhite", "ssClever",
                               "ssCosmic",   "ssDarkNight",       "ssDeepFire",    "ssDisco",      "ssEco",
                               "ssFuture",   "ssIceColdZone",     "ssiStyle",      "ssMechanical", "ssMilitary",
                               "ssRed",      "ssRetro",           "ssShiningDark", "ssSilverBlur", "ssSmart",
                               "ssSportCar", "ssYellowSubmarine", "ssWhite"};
  return ids;
}

const QStringList& StyleNames() {
  // Derived from the identifiers by cutting the leading "ss", so ssiStyle becomes iStyle. Slot 0
  // holds an empty string and not "Default", which keeps the other names at the index of their
  // enum value.
  static const QStringList names = [] {
    QStringList l{QString()};
    for (qsizetype i = 1; i < StyleIdentifiers().size(); ++i) l << StyleIdentifiers()[i].mid(2);
    return l;
  }();
  return names;
}

TGaugeStyle StyleOfName(const QString& iName) {
  if (iName.isEmpty()) return ssDefault;
  const qsizetype i = StyleNames().indexOf(iName);  // exact: "cleanwhite" is no style
  // CleanWhite is found at 3, the value of ssCleanWhite. "Default" is not in the list, so it takes
  // the same way as an unknown name: -1, then ssDefault.
  return i < 0 ? ssDefault : TGaugeStyle(i);
}

// Gives an empty name for ssDefault as well as for a number outside the enum, so the list is not
// indexed out of bounds. StyleOfName turns that empty name back into ssDefault.
QString NameOfStyle(TGaugeStyle iStyle) {
  return iStyle > ssDefault && iStyle <= ssWhite ? StyleNames()[iStyle] : QString();
}

const TGaugePalette& StylePalette(TGaugeStyle iStyle) {
  // face, rim, needle, ticks, text, level, digit on, digit off, digit face
  static const TGaugePalette kTable[] = {
      /* Default */ {"#f4f4f4", "#8c8c8c", "#d03020", "#404040", "#202020", "#3070c0", "#ff5020", "#3a2a26", "#1c1c1c"},
      /* AfricaSunset */
      {"#fbe3b0", "#b5561c", "#7a2a08", "#5a2a10", "#4a2008", "#e07818", "#ff9a20", "#4a3018", "#2a1408"},
      /* Classic */ {"#fffdf2", "#3c3c3c", "#b00000", "#000000", "#000000", "#2050a0", "#ff3030", "#401010", "#101010"},
      /* CleanWhite */
      {"#ffffff", "#d0d4da", "#e04848", "#8890a0", "#505868", "#50a0e0", "#30a0ff", "#d8e4f0", "#f6f8fb"},
      /* Clever */ {"#e8f0e0", "#587040", "#d87000", "#304020", "#304020", "#70a040", "#b0ff60", "#304020", "#18200e"},
      /* Cosmic */ {"#101838", "#5060c0", "#60e0ff", "#a0b0ff", "#d0d8ff", "#8060ff", "#60e0ff", "#1a2450", "#060a1e"},
      /* DarkNight */
      {"#202428", "#000000", "#ffb000", "#c0c8d0", "#e0e8f0", "#ffb000", "#ffb000", "#302a18", "#0a0a0a"},
      /* DeepFire */
      {"#301010", "#a01010", "#ffd000", "#ff8040", "#ffe0c0", "#ff4000", "#ff6020", "#401008", "#180404"},
      /* Disco */ {"#ffe0f8", "#c000c0", "#0080ff", "#800080", "#500050", "#ff00c0", "#ff40ff", "#401040", "#200020"},
      /* Eco */ {"#eef8e8", "#3c8c3c", "#206020", "#2c6c2c", "#1c4c1c", "#48b048", "#80ff80", "#1c401c", "#0c200c"},
      /* Future */ {"#d8e8f0", "#2080a0", "#00c0ff", "#106080", "#104050", "#00a0d0", "#00e0ff", "#103040", "#061820"},
      /* IceColdZone */
      {"#e8f8ff", "#80c0e0", "#0050a0", "#4080b0", "#204060", "#70c8f0", "#a0e8ff", "#203848", "#0c1c28"},
      /* iStyle */ {"#fafafa", "#b8b8b8", "#ff3b30", "#8e8e93", "#1c1c1e", "#007aff", "#34c759", "#2c2c2e", "#000000"},
      /* Mechanical */
      {"#c8c0b0", "#605848", "#202020", "#302820", "#201810", "#806040", "#e0a040", "#403020", "#201810"},
      /* Military */
      {"#4a5438", "#262c1c", "#e0d090", "#d0d0a0", "#e8e8c0", "#a0a060", "#c0ff40", "#2a3018", "#141808"},
      /* Red */ {"#fff0f0", "#c00000", "#c00000", "#800000", "#600000", "#e02020", "#ff2020", "#401010", "#200808"},
      /* Retro */ {"#f0e0c0", "#8a5a2a", "#303030", "#5a3a1a", "#3a2a1a", "#b07030", "#ffb060", "#4a3420", "#2a1a0a"},
      /* ShiningDark */
      {"#303038", "#a0a0b0", "#ff5050", "#d0d0e0", "#f0f0ff", "#5090ff", "#ff5050", "#402020", "#101014"},
      /* SilverBlur */
      {"#e0e4e8", "#9098a0", "#3060a0", "#606870", "#303840", "#8090a0", "#c0d0ff", "#384048", "#181c20"},
      /* Smart */ {"#f0f4f8", "#4070a0", "#f08000", "#305070", "#203040", "#4090d0", "#40c0ff", "#203040", "#101820"},
      /* SportCar */
      {"#181818", "#c0c0c0", "#ff2000", "#ffffff", "#ffffff", "#ff2000", "#ff3000", "#301008", "#080808"},
      /* YellowSubmarine */
      {"#fff060", "#d0a000", "#0040a0", "#705000", "#503800", "#f0c000", "#ffe000", "#504000", "#282000"},
      /* White */ {"#ffffff", "#a0a0a0", "#202020", "#606060", "#404040", "#909090", "#404040", "#e8e8e8", "#ffffff"},
  };
  // Stops the build when a row is missing or surplus: ssWhite is 22, so 23 rows are due. Two rows
  // in the wrong order would still pass.
  static_assert(sizeof(kTable) / sizeof(kTable[0]) == ssWhite + 1);
  return kTable[iStyle >= ssDefault && iStyle <= ssWhite ? iStyle : ssDefault];
}

const QStringList& LabelOrientationNames() {
  static const QStringList names{"loCircular", "loLeftToRight", "loRadial"};
  return names;
}

const QStringList& DisplayModeNames() {
  static const QStringList names{"sdmSevenSegment", "sdmFourteenSegment", "sdmMatrix5x8Dots", "sdmMatrix8x14Dots"};
  return names;
}

// Degrees count counterclockwise from three o'clock, and each start is larger than its end, so
// growing values run clockwise. On a half scale from 0 to 100 the value 25 lies a quarter of the
// way from 180 to 0, at 135.
void KindAngles(TScaleKind iKind, double& oStart, double& oEnd) {
  switch (iKind) {
    case skCircularHalf: oStart = 180, oEnd = 0; return;
    case skCircularQuarterLeft: oStart = 180, oEnd = 90; return;
    case skCircularQuarterRight: oStart = 90, oEnd = 0; return;
    case skCircularThreeFourth: oStart = 225, oEnd = -45; return;
    case skCircularWide: oStart = 150, oEnd = 30; return;
    // skCircular lands here with a sweep of 300 degrees. skDigital and skLinear do too, so both
    // outputs are set whatever the kind.
    default: oStart = 240, oEnd = -60; return;
  }
}

TGaugeScale NewScale(TScaleKind iKind, const QString& iName) {
  TGaugeScale s;
  s.Kind = iKind;
  s.Name = iName;
  KindAngles(iKind, s.AngleStart, s.AngleEnd);
  if (iKind == skDigital) s.DigitCount = 5;
  return s;
}

}  // namespace zelq::gauge
