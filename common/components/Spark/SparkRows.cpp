#include "SparkRows.h"

#include <QVariantMap>

#include "zelq/client/Colors.h"
#include "zelq/model/CellDrawing.h"

namespace zelq::components {

namespace {

// TAlphaColor's black: the presenter's colour properties that were never set.
constexpr qlonglong kPresenterUnset = -16777216;

// The colour property of a value, or iSeries where it is unset. The studio's items leave out the
// properties at their default; Calverin's may hold an empty value for one.
QColor ItemColor(const QVariantMap& iItem, const char* iName, const QColor& iSeries, TSparkProgram iProgram) {
  const auto it = iItem.find(iName);
  if (iProgram == spStudio) {
    const auto c = it == iItem.end() ? client::kColorDefault : std::uint32_t(it.value().toLongLong());
    return c == client::kColorDefault ? iSeries : model::StudioColor(c, iSeries);
  }
  const qlonglong c = it == iItem.end() || !it.value().isValid() ? kPresenterUnset : it.value().toLongLong();
  return c == kPresenterUnset ? iSeries : QColor::fromRgba(QRgb(std::uint32_t(c)));
}

}  // namespace

int LoadSparkRows(data::TSparkData& oData, const std::shared_ptr<const client::TCommandTable>& iReply,
                  const client::TSparkRequest& iRequest) {
  return oData.Load(iReply, iRequest.ChartField, iRequest.DataFields, iRequest.SeriesFields);
}

std::vector<TSparkSeries> SparkSeriesColors(const QVariantList& iValues, const client::TSparkRequest& iRequest,
                                            TSparkProgram iProgram) {
  std::vector<TSparkSeries> series;
  for (const int i : iRequest.SeriesValues) {
    const QVariantMap item = i >= 0 && i < iValues.size() ? iValues[i].toMap() : QVariantMap();
    const QColor color = ItemColor(item, "Color", model::PaletteQColor(i), iProgram);
    series.push_back({i, color, ItemColor(item, "MinColor", color, iProgram),
                      ItemColor(item, "MaxColor", color, iProgram), ItemColor(item, "NegativeColor", color, iProgram)});
  }
  return series;
}

}  // namespace zelq::components
