#pragma once
// The item models of the filter dialogs, over their controllers (which own the rows and read
// the reply's table): the studio's grids (a check column, the item, its ten captions and its
// attributes; the tree with its levels, sums bold) and the presenter's check lists (one shown
// text, a detail line under it; the tree indented three blanks a level, sums bold). Refill()
// after the controller loaded; a tick through the model goes to the controller. Tested with
// QAbstractItemModelTester. User-interface thread only.
#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

#include "zelq/filters/ItemPickerController.h"
#include "zelq/filters/ItemsFilterController.h"
#include "zelq/filters/TreeFilterController.h"

namespace zelq::filters {

// The headers of the ten caption columns: the dimension's caption texts, "Caption N"
// (translated) where it has none or the request fails.
QStringList CaptionHeaders(const QString& iDimension);

enum { DetailRole = Qt::UserRole + 1, NameRole };

// Studio: Selected, Item, Caption 1 ... Caption 10, Attributes.
class TItemsGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  TItemsGridModel(TItemsFilterController& iController, QStringList iCaptions, QObject* iParent);
  void Refill();
  // The ticks changed (All, Delete, Invert, a toggle).
  void TicksChanged();
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  TItemsFilterController& FController;
  QStringList FCaptions;
};

// Presenter: what its check lists share: a refill resets them, a change of the ticks reaches
// every row, every row can be ticked.
class TCheckListModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;
  void Refill();
  // The ticks changed (All, Delete, Invert, a toggle).
  void TicksChanged();
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
};

// Presenter: one column, checkable, the detail line in DetailRole.
class TItemsListModel : public TCheckListModel {
  Q_OBJECT
public:
  TItemsListModel(TItemsFilterController& iController, QObject* iParent);
  int rowCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) override;

private:
  TItemsFilterController& FController;
};

// Studio: Type (hidden), Name, Selected, Caption 1 ... Caption 10, Attributes, as a tree.
class TTreeGridModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum { ColumnType, ColumnName, ColumnSelected, ColumnCaption1, ColumnAttributes = ColumnCaption1 + 10, ColumnCount };
  TTreeGridModel(TTreeFilterController& iController, QStringList iCaptions, bool iImages, QObject* iParent);
  void Refill();
  void TicksChanged();
  int RowOf(const QModelIndex& iIndex) const;
  QModelIndex IndexOf(int iRow, int iColumn = ColumnName) const;
  QModelIndex index(int iRow, int iColumn, const QModelIndex& iParent = {}) const override;
  QModelIndex parent(const QModelIndex& iChild) const override;
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  TTreeFilterController& FController;
  QStringList FCaptions;
  bool FImages;
  std::vector<int> FPlace;  // a row's place among its parent's rows
};

// Presenter: the rows in the server's order, indented, checkable, sums bold.
class TTreeListModel : public TCheckListModel {
  Q_OBJECT
public:
  TTreeListModel(TTreeFilterController& iController, QObject* iParent);
  int rowCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) override;

private:
  TTreeFilterController& FController;
};

// The pickers: the studio's grid (the name, ten captions, the attributes where it has them) or
// the presenter's list of shown texts.
class TPickerModel : public QAbstractTableModel {
  Q_OBJECT
public:
  TPickerModel(TItemPickerController& iController, QStringList iHeaders, bool iList, QObject* iParent);
  void Refill();
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole = Qt::DisplayRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole = Qt::DisplayRole) const override;

private:
  TItemPickerController& FController;
  QStringList FHeaders;
  bool FList;
};

// Draws a row's text and, under it in a smaller grey, its DetailRole line. A click anywhere on a
// row of a check list ticks or unticks it, not only one on its small box.
class TDetailDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;
  QSize sizeHint(const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;

protected:
  bool editorEvent(QEvent* iEvent, QAbstractItemModel* iModel, const QStyleOptionViewItem& iOption,
                   const QModelIndex& iIndex) override;
};

}  // namespace zelq::filters
