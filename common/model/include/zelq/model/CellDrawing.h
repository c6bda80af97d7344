#pragma once
// The small drawings that both clients put in grid cells, chart bars, map markers and
// placeholder pictures, as pure functions on QPainter and QImage: value arrows, circles,
// percent bars and points, spark bars and lines, column headers with a sort mark, hatch
// patterns, mini bar and pie pictures, the missing-image picture, recolouring and cropping of
// pictures. They keep no state; each leaves the painter as it found it.
//
// The two programs draw the same figures by different rules, chosen by TCellRules: the studio
// insets a cell by its margin (5 % of the smaller side) and works in whole pixels; the presenter
// draws in the whole cell, in fractional coordinates. Colours come in as QColor: each program
// turns its own colour integers into one with StudioColor (0x00BBGGRR, 536870912 the default)
// or PresenterColor (ARGB, opaque black FF000000 unset). The 32 palette colours are those of
// zelq/client/Palette.h. Threads: any thread that owns the painter (QImage painting needs no
// GUI thread).
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zelq::model {

// Value names in ordinal order are those of the worksheet text (…Names below).
enum TColumnLayout {
  clText,
  clArrow,
  clCircle,
  clPercent,
  clPercentPoint,
  clPercentPositive,
  clPercentPositivePoint,
  clSparkBars,
  clSparkLines
};
enum TArrow { arNone, arUp, arDown, arLeft, arRight };
enum TArrowPosition { apNone, apLeft, apRight };
enum TArrowSize { as16, as24, as32, as40, as48, as56, as64 };
enum TPattern {
  ptNone,
  ptCross,
  ptCrossDark,
  ptBDiagonal,
  ptBDiagonalDark,
  ptFDiagonal,
  ptFDiagonalDark,
  ptDiagonalCross,
  ptDiagonalCrossDark,
  ptEmpty,
  ptFilled,
  ptHorizontal,
  ptHorizontalDark,
  ptVertical,
  ptVerticalDark
};
enum TSparkLayout { slAreas, slBars, slLines, slStackedBars };
enum class TCellRules { Studio, Presenter };
enum TSortMark { smNone, smAsc, smDesc };

const QStringList& ColumnLayoutNames();
const QStringList& ArrowNames();
const QStringList& ArrowPositionNames();
const QStringList& ArrowSizeNames();
const QStringList& PatternNames();
const QStringList& SparkLayoutNames();

// The studio's colour integer: the default marker 0x20000000 gives iDefault, 0x1FFFFFFF
// (none) transparent, a system colour (top byte FF) the application palette's colour of that
// role (iDefault for roles it has not), any other value red in the low byte.
QColor StudioColor(std::uint32_t iColor, const QColor& iDefault);
std::uint32_t ToStudioColor(const QColor& iColor);
// The presenter's ARGB: opaque black (FF000000) gives iDefault.
QColor PresenterColor(std::uint32_t iArgb, const QColor& iDefault);
std::uint32_t ToPresenterColor(const QColor& iColor);
QColor PaletteQColor(int iIndex);

// The studio's margin: every side moves in by min(height, width) × 0.05, rounded to even;
// gives the margin.
int InsetCellRect(QRect& iRect);
// 16 … 64; any other value 32.
int ArrowSizePixels(int iSize);

// Cell figures, filled in iColor. The studio's arrows take the margin when iMargin is set
// (grid cells do), its circles and bars always; the presenter's never. A value of exactly 0
// (or, for the presenter, an empty value: pass NaN) draws nothing in the bar figures.
void DrawArrow(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, TArrow iArrow, TCellRules iRules,
               bool iMargin = true);
void DrawCircle(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, TCellRules iRules);
void DrawPercentBar(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue, TCellRules iRules);
void DrawPercentPoint(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue, TCellRules iRules);
void DrawPositiveBar(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue, TCellRules iRules);
void DrawPositivePoint(QPainter& iPainter, const QRectF& iRect, const QColor& iColor, double iValue, TCellRules iRules);

// The values of one small spark chart in a cell or tile.
class TGridSpark {
public:
  struct TItem {
    double Value;
    QColor Color;
  };
  void Clear();
  void Add(double iValue, const QColor& iColor);
  bool Empty() const { return FEmpty; }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TItem& Item(int iIndex) const { return FItems[static_cast<std::size_t>(iIndex)]; }
  double Min() const { return FMin; }
  double Max() const { return FMax; }
  QColor Color = QColor(0, 0, 0);  // the zero line

private:
  std::vector<TItem> FItems;
  double FMin = 0, FMax = 0;
  bool FEmpty = true;
};
// clSparkBars or clSparkLines; any other layout draws only the zero line.
void DrawGridSpark(const TGridSpark& iSpark, TColumnLayout iLayout, QPainter& iPainter, const QRectF& iRect);

// A header cell: light grey ground, the text (wrapped when iWrap), and a grey sort triangle.
void DrawColumnHeader(QPainter& iPainter, const QRectF& iRect, const QString& iText, const QColor& iTextColor,
                      TSortMark iSort, Qt::Alignment iHorzAlign, bool iWrap = false);

// The presenter's hatch: an 8 × 8 picture (transparent for ptNone).
QImage CreatePatternBitmap(TPattern iPattern);
// The studio's hatch brush: fills iRect with the pattern in iForeground on iBackground (the
// dark variants swap them; ptEmpty is iBackground, ptFilled iForeground; ptNone draws nothing).
void SetPatternBrush(QPainter& iPainter, TPattern iPattern, const QRect& iRect, const QColor& iForeground,
                     const QColor& iBackground);

// 64 × 64, transparent, with a grey cross 16 pixels wide.
QImage MissingImageBitmap();
// Recolours in place (the picture becomes ARGB32): pixels of value 0 stay; opaque white becomes
// 0 with iWhiteToTransparent; otherwise, with iMakeOdd, an even value gets its lowest bit set,
// so that opaque black stays opaque (and nearly black).
void ConvertBitmapColors(QImage& iImage, bool iWhiteToTransparent, bool iMakeOdd);
// Removes the rows at the bottom whose pixels are all 0 or opaque white.
void CropBitmapBottom(QImage& iImage);

// The studio's map markers on a square picture with a fuchsia ground (its transparent colour).
// Colours are the studio's integers; the default marker gives the palette colour of the index.
// At most 10 values are drawn.
QImage DrawMiniBars(const QSize& iSize, bool iBorder, const std::vector<double>& iValues,
                    const std::vector<std::uint32_t>& iColors);
QImage DrawMiniBarsRange(const QSize& iSize, bool iBorder, const std::vector<double>& iValues, double iBoundA,
                         double iBoundB, const std::vector<std::uint32_t>& iColors);
QImage DrawMiniPie(const QSize& iSize, bool iBorder, const std::vector<double>& iValues,
                   const std::vector<std::uint32_t>& iColors);

}  // namespace zelq::model
