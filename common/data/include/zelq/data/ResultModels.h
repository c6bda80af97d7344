#pragma once
// Item models over result tables, for the views. Filled from a reply and then read. User-interface
// thread only.
#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "zelq/client/CommandTable.h"

namespace zelq::data {

// One column per field, one row per record; the header shows the field names. Shares the
// result table of the request (TCommand::SharedTable) instead of copying it.
class TCommandTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  void SetTable(std::shared_ptr<const client::TCommandTable> iTable);
  // Takes a copy: for tables that no request owns.
  void SetTable(const client::TCommandTable& iTable);
  const client::TCommandTable& Table() const { return *FTable; }
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  std::shared_ptr<const client::TCommandTable> FTable = std::make_shared<client::TCommandTable>();
};

// The database tree: the records of SHOW DATABASE TREE ("Level", "Kind", "Name", "Fixed"), a
// record of level L below the latest one of level L-1. Two columns: the name (header names
// translated) and the kind.
class TDatabaseTreeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum { KindRole = Qt::UserRole + 1, ImageRole, NameRole, FixedRole };
  using QAbstractItemModel::QAbstractItemModel;
  ~TDatabaseTreeModel() override;

  // False (and an empty tree) when a field is missing.
  bool Load(const client::TCommandTable& iTable);
  void Clear();

  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent = {}) const override;
  QModelIndex parent(const QModelIndex& iChild) const override;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

  // Kind, name, owner and owner's owner of a node (owners only for the kinds that have one;
  // a header above gives an empty owner).
  struct TNodePath {
    QString Kind, Name, Owner, OwnerOwner;
  };
  TNodePath NodePath(const QModelIndex& iIndex) const;

  // The image of a kind in the shared menu images; -1 for none.
  static int ImageIndex(const QString& iKind, bool iFixed);

private:
  struct TNode {
    QString Kind, Name;
    bool Fixed = false;
    TNode* Parent = nullptr;
    std::vector<std::unique_ptr<TNode>> Children;
  };
  TNode* NodeOf(const QModelIndex& iIndex) const;
  int RowOf(const TNode* iNode) const;
  TNode FRoot;
};

}  // namespace zelq::data
