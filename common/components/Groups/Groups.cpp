/*
 * Turns the items of a Groups collection into calculation line texts, and finds or removes the
 * items that name a given filter.
 */
#include "Groups/Groups.h"

#include "zelq/model/Frame.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::components {

using namespace zelq::model;

TPropertyInfo GroupsProperty() {
  return Typed(CollectionProperty("Groups", {StringProperty("Dimension"), StringProperty("Tree"),
                                             StringProperty("Item"), StringProperty("Filter")}),
               "TIntGroupCollection");
}

QString GroupCommandText(const QVariantMap& iItem, const TComponent* iSender, const TFilterQueryLine& iQueryLine) {
  const QString dimension = iItem.value("Dimension").toString(), tree = iItem.value("Tree").toString(),
                item = iItem.value("Item").toString(), filter = iItem.value("Filter").toString();
  QString text;
  if (!tree.isEmpty()) {
    text = "[" + dimension + "].[" + tree + "].[" + item + "]";
  } else if (!item.isEmpty()) {
    // Dimension "Time" with item "May" and no tree gives ",[Time].[May]"; a dimension alone gives
    // nothing.
    text = "[" + dimension + "].[" + item + "]";
  } else if (!filter.isEmpty() && iQueryLine) {
    const TFrame* worksheet = nullptr;
    // The search starts at iSender itself and stops at the nearest frame above it; a null sender
    // finds none and the text stays empty.
    for (const QObject* o = iSender; o && !worksheet; o = o->parent()) worksheet = qobject_cast<const TFrame*>(o);
    if (worksheet)
      if (const TComponent* target = worksheet->FindComponent(filter)) text = iQueryLine(*target);
  }
  return text.isEmpty() ? text : "," + text;
}

bool FindGroupFilter(const QVariantList& iGroups, const QString& iFilter) {
  for (const QVariant& item : iGroups)
    if (item.toMap().value("Filter").toString().compare(iFilter, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool DeleteGroupFilter(QVariantList& ioGroups, const QString& iFilter) {
  bool any = false;
  // Going down keeps the indexes still to be visited valid: going up, removing item 1 would move
  // item 2 into its place and skip it.
  for (qsizetype i = ioGroups.size() - 1; i >= 0; --i)
    if (ioGroups[i].toMap().value("Filter").toString().compare(iFilter, Qt::CaseInsensitive) == 0) {
      ioGroups.removeAt(i);
      any = true;
    }
  return any;
}

}  // namespace zelq::components
