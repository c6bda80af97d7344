/*
 * Supplies the drags of the designer from two trees, the palette that Fill builds out of the class
 * registry and the database tree. Both models mark in flags which nodes may be dragged, check the
 * same flag again in mimeData and send the node as TDragData. The palette is two levels deep, page
 * groups with their entries below, and a valid parent is what tells an entry from a group.
 */
#include "zelq/designer/PaletteModel.h"

#include <QMimeData>

#include "zelq/designer/DragData.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::designer {

using model::LnStr;

TPaletteModel::TPaletteModel(bool iThreeColumns, std::function<QIcon(int)> iPicture, QObject* iParent)
    : QStandardItemModel(iParent), FThreeColumns(iThreeColumns), FPicture(std::move(iPicture)) {
  if (FThreeColumns)
    setHorizontalHeaderLabels({LnStr("Kind"), LnStr("Name"), LnStr("Caption")});
  else
    setHorizontalHeaderLabels({LnStr("Caption")});
}

// Starts a new group whenever the page differs from the previous class's page, so it depends on
// PaletteClasses listing the classes of one page together; a page that came up again later would
// get a second group.
void TPaletteModel::Fill(const model::TClassRegistry& iClasses, int iGroupImage) {
  removeRows(0, rowCount());
  QStandardItem* group = nullptr;
  QString page;
  auto row = [&](const QString& iKind, const QString& iName, const QString& iCaption, int iImage, bool iEnabled,
                 const QString& iClass) {
    QList<QStandardItem*> cells;
    // The number of texts has to match the header labels set in the constructor.
    const QStringList texts = FThreeColumns ? QStringList{iKind, iName, iCaption} : QStringList{iCaption};
    for (const QString& t : texts) {
      auto* item = new QStandardItem(t);
      // The roles go on each cell of the row, so a view's index can be read in any column. A group
      // carries no name here.
      item->setData(iKind == "Header" ? QString() : iName, NameRole);
      item->setData(iClass, ClassRole);
      item->setData(iImage, ImageRole);
      item->setData(iKind, KindRole);
      item->setEditable(false);
      item->setEnabled(iEnabled);
      item->setDragEnabled(iEnabled && iKind != "Header");
      cells << item;
    }
    // The picture belongs to the first cell alone; a negative image number means none.
    if (FPicture && iImage >= 0) cells.front()->setIcon(FPicture(iImage));
    return cells;
  };
  for (const model::TComponentClass* c : widgets::PaletteClasses(iClasses)) {
    if (!group || c->Palette.Page != page) {
      page = c->Palette.Page;
      const auto cells = row("Header", page, LnStr(page), iGroupImage, true, {});
      appendRow(cells);
      // The entries hang below the group's first cell, because Qt's tree views show children of
      // column 0.
      group = cells.front();
    }
    group->appendRow(row("Object", c->Palette.Name, LnStr(c->Palette.Caption), c->Image, c->Available(), c->ClassName));
  }
}

// Empty for a group or an invalid index, which mimeData uses to pass over such nodes.
QString TPaletteModel::EntryName(const QModelIndex& iIndex) const {
  if (!iIndex.isValid() || !iIndex.parent().isValid()) return {};
  return iIndex.siblingAtColumn(0).data(NameRole).toString();
}

Qt::ItemFlags TPaletteModel::flags(const QModelIndex& iIndex) const {
  Qt::ItemFlags f = QStandardItemModel::flags(iIndex);
  // Only an entry of a built kind leaves the palette; a group never.
  if (!iIndex.parent().isValid() || !(f & Qt::ItemIsEnabled)) f &= ~Qt::ItemIsDragEnabled;
  return f;
}

QStringList TPaletteModel::mimeTypes() const { return {kComponentsMime}; }

// The first entry that can be dragged decides, so the selected cells of one row give a single
// drag. The caller owns the result; null means there is nothing to drag.
QMimeData* TPaletteModel::mimeData(const QModelIndexList& iIndexes) const {
  for (const QModelIndex& index : iIndexes) {
    if (!(flags(index) & Qt::ItemIsDragEnabled)) continue;
    TDragData d;
    d.Kind = dgPalette;
    d.Name = EntryName(index);
    if (!d.Name.isEmpty()) return d.ToMime();
  }
  return nullptr;
}

TDatabaseDragModel::TDatabaseDragModel(QStringList iKinds, QObject* iParent)
    : TDatabaseTreeModel(iParent), FKinds(std::move(iKinds)) {}

// Adds the drag flag for the kinds in FKinds and leaves the base model's flags as they are
// otherwise.
Qt::ItemFlags TDatabaseDragModel::flags(const QModelIndex& iIndex) const {
  Qt::ItemFlags f = TDatabaseTreeModel::flags(iIndex);
  if (iIndex.isValid() && FKinds.contains(iIndex.data(KindRole).toString())) f |= Qt::ItemIsDragEnabled;
  return f;
}

QStringList TDatabaseDragModel::mimeTypes() const { return {kComponentsMime}; }

QMimeData* TDatabaseDragModel::mimeData(const QModelIndexList& iIndexes) const {
  for (const QModelIndex& index : iIndexes) {
    if (!(flags(index) & Qt::ItemIsDragEnabled)) continue;
    // The node travels as its kind and name with the names of its owners, not as an index, which
    // would be of no use once the tree changes.
    const TNodePath path = NodePath(index);
    TDragData d;
    d.Kind = dgDatabase;
    d.NodeKind = path.Kind;
    d.Name = path.Name;
    d.Owner = path.Owner;
    d.OwnerOwner = path.OwnerOwner;
    return d.ToMime();
  }
  return nullptr;
}

}  // namespace zelq::designer
