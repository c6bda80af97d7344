#pragma once
// What both programs' map charts share: the template made ready for colouring, the colour an
// item's value is painted in, and the picture recoloured from a template row by row.
//
// A region of a template is every pixel of one colour. Templates carry only "odd" region
// colours, fills are always "even", so a painted pixel never reads as a region again. The two
// programs count parity differently and keep their templates in different forms:
//   studio     Format_RGB888, a colour is red + 256 green + 65536 blue, odd when red is odd;
//              white is the background;
//   presenter  Format_ARGB32, a colour is its ARGB value, odd when that is; opaque white and
//              transparent black are the background.
// Colours given to and taken from these routines are in the program's own integer form
// (studio: 0x00BBGGRR with 536870912 the default colour; presenter: ARGB).
//
// Pure functions on images; any thread may call them on images it owns.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <vector>

namespace zelq::components {

enum TMapChartProgram { mpStudio, mpPresenter };

// Which text the labels show (the identifiers are the stored ones).
enum TMapChartLabel { mlNone, mlValue, mlCaption, mlValueCaption, mlCaptionValue };

// ---- the template ----

// The studio's preparation: an empty image stays as it is; any other becomes Format_RGB888
// (fully transparent pixels read as white) and every even red channel becomes red - 1, or 1
// for 0. White and odd colours stay.
void CheckTemplate(QImage& ioTemplate);
// The presenter's preparation: Format_ARGB32, every even colour made odd by its lowest bit and,
// with iWhiteToTransparent, opaque white made transparent.
void PrepareTemplate(QImage& ioTemplate, TMapChartProgram iProgram, bool iWhiteToTransparent = false);

// The colour of a pixel in the program's form and whether it names a region.
std::uint32_t TemplateKey(const QImage& iTemplate, int iX, int iY, TMapChartProgram iProgram);
bool IsRegionKey(std::uint32_t iKey, TMapChartProgram iProgram);
// A fill as it reaches the pixel: studio white becomes 16711422, presenter opaque white
// FFFEFEFE; any other colour loses its lowest bit (the studio also drops its high byte).
std::uint32_t EvenColor(std::uint32_t iColor, TMapChartProgram iProgram);

// ---- colours of the values ----

struct TMapChartRange {
  double Min = 0;
  double Max = 0;
  std::uint32_t Color = 0;
};

// The colour properties of a map chart, in the program's form.
struct TMapChartColors {
  std::uint32_t EmptyColor = 0;
  std::uint32_t DefaultColor = 0;
  std::uint32_t GreaterColor = 0;
  std::uint32_t LessColor = 0;
  double GreaterValue = 0;
  double LessValue = 0;
  // What the thresholds are divided by (the colouring item's division; 1 for none). Range
  // bounds are compared as stored.
  double Divisor = 1;
  std::vector<TMapChartRange> Ranges;
};
// The studio's and the presenter's defaults of the four colours.
TMapChartColors DefaultMapChartColors(TMapChartProgram iProgram);

// The colour of an item, before it is made even: EmptyColor without a value; else the first
// range holding the value (NaN never falls in one), else GreaterColor at or above the divided
// GreaterValue (or when either is NaN), else LessColor at or below the divided LessValue, else
// DefaultColor. The studio's default colour constant, left on a range or a threshold colour,
// stands for DefaultColor.
std::uint32_t ItemColor(const TMapChartColors& iColors, const double* iValue, TMapChartProgram iProgram);

// ---- the reply ----

// One record per dimension item as the map chart reads it: the reference column's text
// ("name=caption" or the name alone) and the colouring column's number.
struct TMapChartRecords {
  std::vector<QString> References;
  std::vector<double> Values;
  // False when the colouring value could not be resolved: no area then has a record.
  bool HasColumn = true;
};

// The records looked up by item name: the first record whose name part equals the item, letters
// without case, not trimmed.
class TMapChartIndex {
public:
  explicit TMapChartIndex(const TMapChartRecords* iRecords);
  // The record's position, -1 when the item has none.
  int Find(const QString& iItem) const;
  QString Caption(int iRecord) const;
  double Value(int iRecord) const;

private:
  const TMapChartRecords* FRecords;
  QHash<QString, int> FByName;
};

// ---- drawing ----

struct TMapChartArea {
  QString Item;
  int X = 0;
  int Y = 0;
};

// Region key -> even fill: one entry per region, the first area placed on a region deciding;
// areas outside the template or on a pixel that names no region are passed over.
using TMapChartTable = QHash<std::uint32_t, std::uint32_t>;
TMapChartTable MapChartTable(const QImage& iTemplate, const std::vector<TMapChartArea>& iAreas,
                             const std::function<std::uint32_t(const QString& iItem)>& iFill,
                             TMapChartProgram iProgram);
// Every region pixel of ioPicture whose key is in the table takes its fill, row by row through
// scanLine(). ioPicture is in the program's template form.
void RecolourMapChart(QImage& ioPicture, const TMapChartTable& iTable, TMapChartProgram iProgram);

struct TMapChartLook {
  TMapChartColors Colors;
  TMapChartLabel Labels = mlNone;
  // The presenter's white box under a label; the studio always fills it with 16711422.
  bool LabelsBackground = true;
  QFont Font;
  QColor TextColor = Qt::black;
  // The value as a label shows it.
  std::function<QString(double)> Format;
};

// The coloured picture: a copy of the prepared template, every region of an area painted in its
// item's colour, then the labels of the areas whose item has a record.
QImage DrawMapChart(const QImage& iTemplate, const std::vector<TMapChartArea>& iAreas, const TMapChartRecords& iRecords,
                    const TMapChartLook& iLook, TMapChartProgram iProgram);
// The label text of one area by the Labels mode.
QString MapChartLabelText(TMapChartLabel iLabels, const QString& iValue, const QString& iCaption);

}  // namespace zelq::components
