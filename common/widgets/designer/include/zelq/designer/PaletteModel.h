#pragma once
// The component palette as an item model: the groups of the program's palette entries in their
// order, each with its entries; an entry is enabled and can be dragged only while its kind is
// built (its class has a factory), and a group never. A drag carries the entry's name
// (DragData.h). The studio shows three columns (Kind, Name, Caption), the presenter the caption
// alone. Captions pass through the translation. User-interface thread only.
//
// The database tree's drags: the same model as the main windows' database tree, whose nodes of
// the kinds a worksheet takes can be dragged, carrying kind, name and owners.
#include <QStandardItemModel>
#include <functional>

#include "zelq/data/ResultModels.h"
#include "zelq/model/Component.h"

namespace zelq::designer {

class TPaletteModel : public QStandardItemModel {
  Q_OBJECT
public:
  enum { NameRole = Qt::UserRole + 1, ClassRole, ImageRole, KindRole };
  // iPicture gives the icon of a picture index (null: no icons).
  TPaletteModel(bool iThreeColumns, std::function<QIcon(int)> iPicture, QObject* iParent = nullptr);
  // The four groups and their entries anew; iGroupImage: the groups' picture.
  void Fill(const model::TClassRegistry& iClasses, int iGroupImage);
  // The entry's name of a node; empty for a group or nothing.
  QString EntryName(const QModelIndex& iIndex) const;

  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& iIndexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
  bool FThreeColumns;
  std::function<QIcon(int)> FPicture;
};

class TDatabaseDragModel : public data::TDatabaseTreeModel {
  Q_OBJECT
public:
  // iKinds: the node kinds that can be dragged.
  TDatabaseDragModel(QStringList iKinds, QObject* iParent = nullptr);
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& iIndexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
  QStringList FKinds;
};

}  // namespace zelq::designer
