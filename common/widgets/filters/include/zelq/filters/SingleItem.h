#pragma once
// What the single-item buttons of both programs' data input hold: a dimension (Reference) and
// one item ("<name>=<caption>", a bare name allowed, empty for none), the text that shows it and
// the FILTER and ITEM lines it gives. Plain value; any thread.
#include <QString>
#include <QStringList>

namespace zelq::filters {

struct TSingleItem {
  QString Reference, Item;
  // Each false when it was the one held already.
  bool SetReference(const QString& iReference) { return Change(Reference, iReference); }
  bool SetItem(const QString& iItem) { return Change(Item, iItem); }
  QString ItemName() const { return Item.section('=', 0, 0); }
  QString ItemCaption() const { return Item.contains('=') ? Item.section('=', 1) : QString(); }
  // The item by name and caption ("Berlin (Capital)"), or "(None)" translated.
  QString Shown() const;
  // With iInfo "<dimension>: " first; false and empty without an item.
  bool Text(bool iInfo, QString& oText) const;
  // FILTER=[<dimension>].[<item>] and ITEM=[<dimension>].[<item>], while an item is chosen.
  void FilterQuery(QStringList& ioLines) const;
  void ItemQuery(QStringList& ioLines) const;

private:
  static bool Change(QString& ioValue, const QString& iValue) {
    if (ioValue == iValue) return false;
    ioValue = iValue;
    return true;
  }
};

}  // namespace zelq::filters
