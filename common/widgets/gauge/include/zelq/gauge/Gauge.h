#pragma once
// The gauge kit's model: scales of eight kinds (six circular arcs, a seven-segment digit display,
// a linear bar), each with its value range, ticks, labels, colour ranges and captions, painted
// in one of the named styles. The styles are palette tables (face, rim, needle, ticks, text),
// not artwork. Plain values; the painting (PaintGauge) is a pure function of them, so a picture,
// a benchmark and the widget (GaugeView.h) draw the same. Any thread for the values; painting on
// the thread that owns the paint device.
#include <QColor>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <vector>

namespace zelq::gauge {

enum TScaleKind {
  skCircular,
  skCircularHalf,
  skCircularQuarterLeft,
  skCircularQuarterRight,
  skCircularThreeFourth,
  skCircularWide,
  skDigital,
  skLinear
};
// "skCircular" … "skLinear", in the order of TScaleKind.
const QStringList& ScaleKindNames();
bool IsCircular(TScaleKind iKind);

enum TGaugeStyle {
  ssDefault,
  ssAfricaSunset,
  ssClassic,
  ssCleanWhite,
  ssClever,
  ssCosmic,
  ssDarkNight,
  ssDeepFire,
  ssDisco,
  ssEco,
  ssFuture,
  ssIceColdZone,
  ssiStyle,
  ssMechanical,
  ssMilitary,
  ssRed,
  ssRetro,
  ssShiningDark,
  ssSilverBlur,
  ssSmart,
  ssSportCar,
  ssYellowSubmarine,
  ssWhite
};
// The enumeration's identifiers ("ssDefault" …) and the style names ("" for ssDefault,
// "AfricaSunset" …), both in the order of TGaugeStyle.
const QStringList& StyleIdentifiers();
const QStringList& StyleNames();
// The style a name stands for, compared exactly; any other name (also "Default" or one in
// another case) is ssDefault.
TGaugeStyle StyleOfName(const QString& iName);
QString NameOfStyle(TGaugeStyle iStyle);

struct TGaugePalette {
  QColor Face, Rim, Needle, Ticks, Text;
  QColor Level;              // the linear scale's level bar
  QColor DigitOn, DigitOff;  // lit and dark segments of the digital scale
  QColor DigitFace;          // the digital scale's background
};
const TGaugePalette& StylePalette(TGaugeStyle iStyle);

// A colour band along the scale from ValueStart to ValueEnd. WidthFactor is its thickness and
// RadiusFactor its distance from the centre, both of the scale's radius (of the bar's breadth
// on the linear scale, where CenterPositionFactor places it across the bar).
struct TGaugeRange {
  double ValueStart = 0, ValueEnd = 0;
  double WidthFactor = 0.1;
  double RadiusFactor = 0.8;
  double CenterPositionFactor = 0.5;
  QColor Color = QColor(0, 176, 80);
};

// A text placed in the scale's box (X and Y as factors of its width and height), turned by
// RotationAngle degrees; an invalid FontColor takes the style's text colour.
struct TGaugeCaption {
  QString Text;
  double CenterPositionFactorX = 0.5, CenterPositionFactorY = 0.5;
  QString FontName;
  int FontSize = 10;
  QColor FontColor;
  double RotationAngle = 0;
};

enum TLabelOrientation { loCircular, loLeftToRight, loRadial };
const QStringList& LabelOrientationNames();  // "loCircular", "loLeftToRight", "loRadial"
enum TDigitalDisplayMode { sdmSevenSegment, sdmFourteenSegment, sdmMatrix5x8Dots, sdmMatrix8x14Dots };
const QStringList& DisplayModeNames();

struct TGaugeScale {
  TScaleKind Kind = skCircular;
  QString Name;
  TGaugeStyle Style = ssDefault;
  // ---- view options ----
  double MinValue = 0, MaxValue = 100;
  // Degrees counter-clockwise from three o'clock: where MinValue and MaxValue lie.
  double AngleStart = 225, AngleEnd = -45;
  int MajorTickCount = 11, MinorTickCount = 4;
  bool ShowBackground = true, ShowFirstTick = true, ShowLastTick = true, ShowLabels = true, ShowTicks = true;
  TLabelOrientation LabelOrientation = loLeftToRight;
  QString FontName;
  int FontSize = 8;
  QColor FontColor;
  int DigitCount = 5;
  TDigitalDisplayMode DisplayMode = sdmSevenSegment;
  double RotationAngle = 0;  // the linear scale: 0 runs left to right, 90 bottom to top
  bool ShowLevelBar = true;
  // ---- layout: the centre as factors of the control, the size as factors of its sides
  // (RadiusFactor of the smaller side for the round kinds) ----
  double CenterPositionFactorX = 0.5, CenterPositionFactorY = 0.5;
  double RadiusFactor = 0.5, WidthFactor = 1, HeightFactor = 1;
  bool Stretch = false;
  // ---- animation ----
  bool Animate = true;
  std::vector<TGaugeRange> Ranges;
  std::vector<TGaugeCaption> Captions;
  // ---- the value: a number, or the text of the digital kind ----
  double Value = 0;
  QString Text = "0";
  // What is painted while an animation runs towards Value.
  double Shown = 0;
};

// A new scale of the kind with the kind's angles and digit count defaults.
TGaugeScale NewScale(TScaleKind iKind, const QString& iName = {});
// The angles a kind starts with (degrees as AngleStart and AngleEnd).
void KindAngles(TScaleKind iKind, double& oStart, double& oEnd);

// Where a value lies on a circular scale: the angle in degrees; values outside the range stop at
// its ends, and an empty range puts everything at AngleStart.
double ValueAngle(const TGaugeScale& iScale, double iValue);
// The value's share of the range, 0 … 1 (clamped; 0 for an empty range).
double ValueShare(const TGaugeScale& iScale, double iValue);

// What a worksheet may ask beyond reason is painted at these bounds: no display draws more
// cells, no scale more ticks.
inline constexpr int kMaxDigits = 64, kMaxMajorTicks = 200, kMaxMinorTicks = 50;

// The seven segments a character lights (bit 0 a top, 1 b upper right, 2 c lower right,
// 3 d bottom, 4 e lower left, 5 f upper left, 6 g middle); 0 for a character without a form.
unsigned SevenSegments(QChar iChar);
// The cells of a digital text: each character and whether a decimal point follows it. The text
// is right-aligned in iDigitCount cells; what does not fit loses its decimals first (and the
// point with the last of them), then its leading digits.
struct TDigitCell {
  QChar Char = ' ';
  bool Point = false;
};
std::vector<TDigitCell> DigitCells(const QString& iText, int iDigitCount);

// The box a scale takes in a control of iSize.
QRectF ScaleBox(const TGaugeScale& iScale, QSizeF iSize);

// Paints every scale in order into iSize (the painter's origin at the control's top left);
// iBackground fills first unless it is invalid (transparent).
void PaintGauge(QPainter& iPainter, QSizeF iSize, const std::vector<TGaugeScale>& iScales,
                const QColor& iBackground = {});

}  // namespace zelq::gauge
