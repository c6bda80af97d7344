#include "zelq/studio/DataFilters.h"

#include "zelq/model/FilterKinds.h"

namespace zelq::studio {

std::vector<client::TPreviewFilter> FilterItems(const std::vector<model::TItemsFilter*>& iFilters) {
  std::vector<client::TPreviewFilter> filters;
  for (const model::TItemsFilter* f : iFilters) {
    if (!f) continue;
    client::TPreviewFilter item{f->Reference().toStdString(), {}};
    for (const QString& line : f->Lines()) item.Items.emplace_back(client::ItemName(line.trimmed().toStdString()));
    filters.push_back(std::move(item));
  }
  return filters;
}

QStringList FilterPrintLines(const std::vector<model::TItemsFilter*>& iFilters) {
  QStringList lines;
  for (auto it = iFilters.rbegin(); it != iFilters.rend(); ++it) {
    QString text;
    if (*it && (*it)->ItemsText(true, text)) lines << text;
  }
  return lines;
}

}  // namespace zelq::studio
