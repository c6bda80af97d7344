/*
 * Colours the regions of a map picture by the values of the items placed on them and writes labels
 * over it. The work rests on parity: preparing a template makes region colours odd, fills are made
 * even, and so a painted pixel cannot be mistaken for a region. DrawMapChart takes a template
 * already prepared, looks up records for the areas, builds a table from region colour to fill,
 * replaces the pixels in one pass and draws the labels last. The studio and the presenter share
 * this path but differ in pixel format and in what counts as odd.
 */
#include "MapChart/MapChartDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "zelq/client/Colors.h"
#include "zelq/model/CellDrawing.h"

namespace zelq::components {
namespace {

constexpr std::uint32_t kStudioWhite = 0xFFFFFF;
constexpr std::uint32_t kPresenterWhite = 0xFFFFFFFFu;

// DE=Germany gives DE; the first equals sign decides, and a text without one is the name itself.
QString NamePart(const QString& iText) {
  const qsizetype eq = iText.indexOf(QLatin1Char('='));
  return eq < 0 ? iText : iText.left(eq);
}

// A colour of the studio as the pixel takes it: the default constant stands for iDefault.
std::uint32_t StudioFill(std::uint32_t iColor, std::uint32_t iDefault) {
  return iColor == client::kColorDefault ? iDefault : iColor;
}

}  // namespace

void CheckTemplate(QImage& ioTemplate) {
  if (ioTemplate.width() <= 0 || ioTemplate.height() <= 0) return;
  if (ioTemplate.format() != QImage::Format_RGB888) {
    // Transparent pixels are background, and white is the studio's background.
    QImage argb = ioTemplate.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        if (qAlpha(line[x]) == 0) line[x] = kPresenterWhite;
    }
    ioTemplate = argb.convertToFormat(QImage::Format_RGB888);
  }
  const int width = ioTemplate.width();
  for (int y = 0; y < ioTemplate.height(); ++y) {
    // Only the red byte carries the parity in the studio: 200 becomes 199, while 0 has nothing
    // below it and becomes 1. Going down matters for 254, which raised to 255 could turn a
    // near-white shade into the background white.
    uchar* p = ioTemplate.scanLine(y);
    for (int x = 0; x < width; ++x, p += 3)
      if ((p[0] & 1) == 0) p[0] = p[0] == 0 ? 1 : uchar(p[0] - 1);
  }
}

void PrepareTemplate(QImage& ioTemplate, TMapChartProgram iProgram, bool iWhiteToTransparent) {
  if (iProgram == mpStudio)
    CheckTemplate(ioTemplate);
  else
    model::ConvertBitmapColors(ioTemplate, iWhiteToTransparent, true);
}

// The position must lie inside a prepared template, as neither is checked here. Red 255, green 1
// and blue 0 read as 255 + 256 = 511 in the studio.
std::uint32_t TemplateKey(const QImage& iTemplate, int iX, int iY, TMapChartProgram iProgram) {
  if (iProgram == mpStudio) {
    const uchar* p = iTemplate.constScanLine(iY) + 3 * iX;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
  }
  return reinterpret_cast<const QRgb*>(iTemplate.constScanLine(iY))[iX];
}

// Both whites are odd numbers, so parity alone would take the background for a region.
bool IsRegionKey(std::uint32_t iKey, TMapChartProgram iProgram) {
  if (iProgram == mpStudio) return (iKey & 1) != 0 && iKey != kStudioWhite;
  return (iKey & 1) != 0 && iKey != kPresenterWhite && iKey != 0;
}

// White is a case of its own because clearing just its lowest bit would tint it; equal channels
// keep it neutral. Other colours lose one step at most: 49663 becomes 49662.
std::uint32_t EvenColor(std::uint32_t iColor, TMapChartProgram iProgram) {
  if (iProgram == mpStudio) {
    const std::uint32_t rgb = iColor & kStudioWhite;
    return rgb == kStudioWhite ? 0xFEFEFE : rgb & ~1u;
  }
  return iColor == kPresenterWhite ? 0xFFFEFEFEu : iColor & ~1u;
}

// Both branches hold the same four colours with red and blue in swapped places: the studio's 192
// is 0x0000C0, a red, which the presenter writes as 0xFFC00000.
TMapChartColors DefaultMapChartColors(TMapChartProgram iProgram) {
  TMapChartColors colors;
  if (iProgram == mpStudio) {
    colors.EmptyColor = 8421504;
    colors.DefaultColor = 49663;
    colors.GreaterColor = 5287936;
    colors.LessColor = 192;
  } else {
    colors.EmptyColor = 0xFF808080u;
    colors.DefaultColor = 0xFFFFC100u;
    colors.GreaterColor = 0xFF00B050u;
    colors.LessColor = 0xFFC00000u;
  }
  return colors;
}

// Ranges come before the thresholds, and both bounds belong to a range. With GreaterValue 5000 and
// Divisor 1000 the upper limit is 5, so 5 itself takes GreaterColor. With both thresholds at 0
// every value outside the ranges gets GreaterColor or LessColor, and 0 counts as greater.
std::uint32_t ItemColor(const TMapChartColors& iColors, const double* iValue, TMapChartProgram iProgram) {
  const bool studio = iProgram == mpStudio;
  // The default constant on DefaultColor itself falls back to the studio's own default.
  const std::uint32_t fallback = studio ? StudioFill(iColors.DefaultColor, 49663) : iColors.DefaultColor;
  const auto fill = [&](std::uint32_t iColor) { return studio ? StudioFill(iColor, fallback) : iColor; };
  if (iValue == nullptr) return fill(iColors.EmptyColor);
  const double v = *iValue;
  for (const TMapChartRange& range : iColors.Ranges)
    if (range.Min <= v && v <= range.Max) return fill(range.Color);
  const double divisor = iColors.Divisor == 0 ? 1 : iColors.Divisor;
  const double greater = iColors.GreaterValue / divisor;
  // Comparisons with NaN are false, so without these tests such a value would slip through to the
  // default colour.
  if (std::isnan(v) || std::isnan(greater) || v >= greater) return fill(iColors.GreaterColor);
  if (v <= iColors.LessValue / divisor) return fill(iColors.LessColor);
  return fallback;
}

// Keeps the pointer, so the records must outlive the index. Without records or a resolved column
// the index stays empty and Find answers -1 for every item.
TMapChartIndex::TMapChartIndex(const TMapChartRecords* iRecords) : FRecords(iRecords) {
  if (FRecords == nullptr || !FRecords->HasColumn) return;
  // The shorter list sets the limit, so each stored position is valid in both.
  const int count = int(std::min(FRecords->References.size(), FRecords->Values.size()));
  FByName.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QString name = NamePart(FRecords->References[std::size_t(i)]).toUpper();
    if (!FByName.contains(name)) FByName.insert(name, i);
  }
}

int TMapChartIndex::Find(const QString& iItem) const { return FByName.value(iItem.toUpper(), -1); }

// iRecord must come from a Find that did not return -1; a text without a caption part gives the
// name.
QString TMapChartIndex::Caption(int iRecord) const {
  const QString& text = FRecords->References[std::size_t(iRecord)];
  const qsizetype eq = text.indexOf(QLatin1Char('='));
  return eq < 0 ? text : text.mid(eq + 1);
}

double TMapChartIndex::Value(int iRecord) const { return FRecords->Values[std::size_t(iRecord)]; }

TMapChartTable MapChartTable(const QImage& iTemplate, const std::vector<TMapChartArea>& iAreas,
                             const std::function<std::uint32_t(const QString& iItem)>& iFill,
                             TMapChartProgram iProgram) {
  TMapChartTable table;
  table.reserve(qsizetype(iAreas.size()));
  for (const TMapChartArea& area : iAreas) {
    // Tested first because TemplateKey reads the pixel unchecked.
    if (area.X < 0 || area.Y < 0 || area.X >= iTemplate.width() || area.Y >= iTemplate.height()) continue;
    const std::uint32_t key = TemplateKey(iTemplate, area.X, area.Y, iProgram);
    if (!IsRegionKey(key, iProgram) || table.contains(key)) continue;
    table.insert(key, EvenColor(iFill(area.Item), iProgram));
  }
  return table;
}

void RecolourMapChart(QImage& ioPicture, const TMapChartTable& iTable, TMapChartProgram iProgram) {
  if (iTable.isEmpty() || ioPicture.isNull()) return;
  const int width = ioPicture.width();
  // Regions come in runs along a row: the last key answers most pixels without a lookup. A key
  // without a fill is remembered as its own fill, so a run of an unplaced region costs one lookup.
  std::uint32_t lastKey = 0;
  std::uint32_t lastFill = 0;
  bool cached = false;
  // Answers whether the pixel has to change. A key missing from the table comes back as its own
  // fill and gives false; a real fill is even and a key odd, so the two never coincide.
  const auto lookup = [&](std::uint32_t iKey, std::uint32_t& oFill) {
    if (!cached || iKey != lastKey) {
      const auto it = iTable.constFind(iKey);
      lastKey = iKey;
      lastFill = it != iTable.constEnd() ? *it : iKey;
      cached = true;
    }
    oFill = lastFill;
    return oFill != iKey;
  };
  if (iProgram == mpStudio) {
    for (int y = 0; y < ioPicture.height(); ++y) {
      uchar* p = ioPicture.scanLine(y);
      for (int x = 0; x < width; ++x, p += 3) {
        if ((p[0] & 1) == 0) continue;
        const std::uint32_t key = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
        std::uint32_t fill;
        if (key == kStudioWhite || !lookup(key, fill)) continue;
        p[0] = uchar(fill);
        p[1] = uchar(fill >> 8);
        p[2] = uchar(fill >> 16);
      }
    }
    return;
  }
  for (int y = 0; y < ioPicture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(ioPicture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t key = line[x];
      if ((key & 1) == 0 || key == kPresenterWhite) continue;
      std::uint32_t fill;
      if (lookup(key, fill)) line[x] = fill;
    }
  }
}

QString MapChartLabelText(TMapChartLabel iLabels, const QString& iValue, const QString& iCaption) {
  switch (iLabels) {
    case mlNone: return QString();
    case mlValue: return iValue;
    case mlCaption: return iCaption;
    case mlValueCaption: return iValue + QStringLiteral(" (") + iCaption + QLatin1Char(')');
    case mlCaptionValue: return iCaption + QStringLiteral(" (") + iValue + QLatin1Char(')');
  }
  return QString();
}

QImage DrawMapChart(const QImage& iTemplate, const std::vector<TMapChartArea>& iAreas, const TMapChartRecords& iRecords,
                    const TMapChartLook& iLook, TMapChartProgram iProgram) {
  // The copy shares its pixels until the first write detaches it, so iTemplate stays unchanged and
  // can be drawn from again.
  QImage picture = iTemplate;
  if (picture.isNull()) return picture;
  const TMapChartIndex index(&iRecords);
  const auto fill = [&](const QString& iItem) {
    const int record = index.Find(iItem);
    if (record < 0) return ItemColor(iLook.Colors, nullptr, iProgram);
    const double value = index.Value(record);
    return ItemColor(iLook.Colors, &value, iProgram);
  };
  // The table is finished before the first pixel changes, as its keys are read from this same
  // picture.
  RecolourMapChart(picture, MapChartTable(picture, iAreas, fill, iProgram), iProgram);
  if (iLook.Labels == mlNone) return picture;
  QPainter painter(&picture);
  painter.setFont(iLook.Font);
  const QFontMetrics metrics(iLook.Font);
  for (const TMapChartArea& area : iAreas) {
    const int record = index.Find(area.Item);
    if (record < 0) continue;
    // Without a Format the number is written with six significant digits, so 1234567 appears as
    // 1.23457e+06.
    const QString value = iLook.Format ? iLook.Format(index.Value(record)) : QString::number(index.Value(record));
    const QString text = MapChartLabelText(iLook.Labels, value, index.Caption(record));
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    // Centred on the area's point: a text 40 wide and 14 high at (100, 50) gets a box starting at
    // (80, 43).
    const QRect box(area.X - w / 2, area.Y - h / 2, w, h);
    if (iProgram == mpStudio)
      painter.fillRect(box, QColor(254, 254, 254));
    else if (iLook.LabelsBackground)
      painter.fillRect(box, Qt::white);
    painter.setPen(iLook.TextColor);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
  return picture;
}

}  // namespace zelq::components
