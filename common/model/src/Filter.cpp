#include "zelq/model/Filter.h"

#include "zelq/model/Component.h"
#include "zelq/model/Messenger.h"

namespace zelq::model {

IFilter* FilterOf(TComponent* iComponent) { return qobject_cast<IFilter*>(iComponent); }
const IFilter* FilterOf(const TComponent* iComponent) {
  return qobject_cast<const IFilter*>(static_cast<const QObject*>(iComponent));
}

QString GroupItemCommandText(const QVariantMap& iItem, const TComponent* iSender) {
  const QString dimension = iItem.value("Dimension").toString(), tree = iItem.value("Tree").toString(),
                item = iItem.value("Item").toString(), filter = iItem.value("Filter").toString();
  QString text;
  if (!tree.isEmpty()) {
    text = "[" + dimension + "].[" + tree + "].[" + item + "]";
  } else if (!item.isEmpty()) {
    text = "[" + dimension + "].[" + item + "]";
  } else if (!filter.isEmpty() && iSender) {
    // The sender's worksheet: the frame at the root of its tree.
    auto* worksheet = qobject_cast<TComponent*>(FrameOf(const_cast<TComponent*>(iSender)));
    TComponent* named = worksheet ? worksheet->FindComponent(filter) : nullptr;
    if (const IFilter* f = FilterOf(named); f && (f->FilterKind() == fkItemsFilter || f->FilterKind() == fkTreeFilter))
      text = f->QueryLine();
  }
  return text.isEmpty() ? text : "," + text;
}

}  // namespace zelq::model
