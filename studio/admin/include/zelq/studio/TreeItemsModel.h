#pragma once
// The tree a tree items editor builds, as an item model over client::TTreeItems: a row a node,
// the columns Type, Name, Factor, Invisible and Caption 1 … Caption 10. Sums show the sum picture
// and bold, items the item picture; names and captions are edited in sums only, factors and the
// invisible flag in every node. The model's own drags carry the nodes' MIME type with the
// editor's tag; drops are the editor's. User-interface thread only.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <functional>
#include <vector>

class QAction;
class QToolBar;

#include "zelq/client/TreeItemsLines.h"

namespace zelq::studio {

// A drag of the view's rows starts (iStart runs) once the left button moved far enough after a
// press on its rows, unless iAllowed says no or a cell is being edited: the member editors' own
// drags, carrying their own data instead of the view's.
void InstallDragStart(QAbstractItemView& ioView, std::function<bool()> iAllowed, std::function<void()> iStart);
// The member editors' bars show pictures of the studio's list, their texts as tips (an entry
// without a picture keeps its text).
void BarPictures(QToolBar& ioBar, const std::vector<std::pair<QAction*, int>>& iPictures);
// The tag that marks a window's drags as its own.
QByteArray DragTagOf(const QObject* iWindow);

class TTreeItemsModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum TColumn { tcType, tcName, tcFactor, tcInvisible, tcCaption1, tcColumnCount = tcCaption1 + 10 };
  static constexpr const char* kNodesMime = "application/x-zelq-tree-nodes";

  explicit TTreeItemsModel(QObject* iParent = nullptr);
  const client::TTreeItems& Tree() const { return FTree; }
  // Rebuilt from a depth-first listing.
  void Load(const std::vector<int>& iLevels, std::vector<client::TTreeItemNode> iNodes);
  // A structural change of the tree in one layout change: the views keep their expanded nodes
  // and selection by id; removed nodes drop out of them.
  void Change(const std::function<void(client::TTreeItems&)>& iChange);
  // A node's cells rewritten in place.
  void Rewrite(int iId, const client::TTreeItemNode& iNode);

  int IdOf(const QModelIndex& iIndex) const { return iIndex.isValid() ? int(iIndex.internalId()) : -1; }
  QModelIndex IndexOf(int iId, int iColumn = 0) const;
  void SetHeaders(const QStringList& iCaptions);
  void SetReadOnly(bool iReadOnly) { FReadOnly = iReadOnly; }
  // The typed name of a sum, trimmed; false refuses it (the cell keeps its name).
  std::function<bool(int iId, const QString& iName)> ValidateName;
  // What the model's drags carry besides their type: the editor that started them.
  QByteArray DragTag;

  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent = {}) const override;
  QModelIndex parent(const QModelIndex& iChild) const override;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole = Qt::EditRole) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& iIndexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

private:
  client::TTreeItems FTree;
  QStringList FHeaders;
  bool FReadOnly = false;
};

}  // namespace zelq::studio
