/*
 * Turns one chosen item into its display text and into the request lines that filter by it or name
 * it; without an item the queries add no line and the shown text is a bracketed None.
 */
#include "zelq/filters/SingleItem.h"

#include "zelq/client/FilterLines.h"
#include "zelq/model/Language.h"

namespace zelq::filters {

QString TSingleItem::Shown() const {
  if (Item.isEmpty()) return "(" + model::LnStr("None") + ")";
  return QString::fromStdString(
      client::ItemDisplayText(client::ffNameCaption, ItemName().toStdString(), ItemCaption().toStdString()));
}

bool TSingleItem::Text(bool iInfo, QString& oText) const {
  // Cleared first, so a false return leaves oText empty.
  oText.clear();
  if (Item.isEmpty()) return false;
  oText = (iInfo ? Reference + ": " : QString()) + Shown();
  return true;
}

void TSingleItem::FilterQuery(QStringList& ioLines) const {
  if (!Item.isEmpty()) ioLines << "FILTER=[" + Reference + "].[" + ItemName() + "]";
}

void TSingleItem::ItemQuery(QStringList& ioLines) const {
  if (!Item.isEmpty()) ioLines << "ITEM=[" + Reference + "].[" + ItemName() + "]";
}

}  // namespace zelq::filters
