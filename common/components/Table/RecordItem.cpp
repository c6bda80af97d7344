/*
 * Finds a record's dimension item in two independent ways, from the view's own column or from a
 * filter on its worksheet.
 */
#include "RecordItem.h"

#include "zelq/model/Filter.h"
#include "zelq/model/Messenger.h"

namespace zelq::components {

std::optional<QString> ColumnRecordItem(const model::TQueryComponent& iView, int iRecord, const QString& iDimension) {
  const int index = iView.FindDimension(iDimension);
  if (index < 0) return std::nullopt;
  const auto* c = qobject_cast<const model::TQueryColumn*>(iView.Columns()[std::size_t(index)]);
  const client::TCommandTable* t = iView.Result().get();
  // The column exists, so the answer is an empty text and not nullopt: a caller can tell this from
  // a view without the dimension.
  if (!c || c->FieldIndex < 0 || !t || iRecord < 0 || iRecord >= t->RecordCount()) return QString();
  return QString::fromStdString(t->Value(iRecord, c->FieldIndex).AsString());
}

QString FilterRecordItem(const model::TQueryComponent& iView, const QString& iDimension) {
  auto* frame = qobject_cast<model::TComponent*>(model::FrameOf(const_cast<model::TQueryComponent*>(&iView)));
  if (!frame) return {};
  for (const QString& name : iView.FilterNames()) {
    const model::IFilter* f = model::FilterOf(frame->FindComponent(name));
    if (!f || (f->FilterKind() != model::fkItemsFilter && f->FilterKind() != model::fkTreeFilter)) continue;
    const QString d = f->FilterDimension().trimmed();
    if (d.isEmpty() || d.compare(iDimension.trimmed(), Qt::CaseInsensitive) != 0) continue;
    // The first matching filter decides, even if nothing is chosen in it. Entries are separated by
    // commas: "A=Alpha,B=Beta" gives "A=Alpha", caption included.
    return f->ItemsString().section(',', 0, 0);
  }
  return {};
}

}  // namespace zelq::components
