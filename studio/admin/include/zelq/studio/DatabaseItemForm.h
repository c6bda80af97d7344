#pragma once
// The studio's item window TDatabaseItemForm: makes one item of a dimension, or changes one,
// with its name, its ten captions and its attributes (the dimension's standard attributes as
// ready rows). Shown modally by its opener; on OK the item's name as the server wrote it is in
// DialogResultText. Its logic is TItemWindowController. User-interface thread only.
#include <QAbstractTableModel>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolBar>
#include <functional>

#include "zelq/studio/ItemWindow.h"

namespace zelq::studio {

// The attribute rows in the order of adding: Attribute and Value editable, Standard a check
// that the user cannot change.
class TItemAttributesModel : public QAbstractTableModel {
  Q_OBJECT
public:
  TItemAttributesModel(TItemWindowController& iController, QObject* iParent);
  int rowCount(const QModelIndex& iParent = {}) const override;
  int columnCount(const QModelIndex& iParent = {}) const override;
  QVariant data(const QModelIndex& iIndex, int iRole) const override;
  QVariant headerData(int iSection, Qt::Orientation iOrientation, int iRole) const override;
  Qt::ItemFlags flags(const QModelIndex& iIndex) const override;
  bool setData(const QModelIndex& iIndex, const QVariant& iValue, int iRole) override;
  // Every row may change in iChange.
  void Change(const std::function<void()>& iChange);
  // An empty row at the end of the adding order; its index.
  int AddRow();

private:
  TItemWindowController& FController;
};

class TDatabaseItemForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseItemForm(QWidget* iParent = nullptr);
  // Prepares a new item of the dimension (caption "New Item").
  void LoadNewItem(const QString& iDimension);
  // Prepares the change of the item (caption "Edit Item").
  void LoadEditItem(const QString& iDimension, const QString& iItem);
  TItemWindowController& Controller() { return FController; }

  void MenuAttributesNewClick();
  void MenuAttributesDeleteClick();
  // Sends the one request; closes with OK when the server named the item.
  void ButtonOKClick();
  // The row of the adding order that the grid focuses, -1 for none.
  int FocusedRow() const;

  QLineEdit* EditItem;
  QList<QLineEdit*> EditCaptions;  // EditCaption1 ... EditCaption10
  QToolBar* BarAttributes;
  QAction *MenuAttributesNew, *MenuAttributesDelete, *MenuPopupAttributesDelete;
  QMenu* PopupAttributes;
  QTableView* GridAttributesView;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;

private:
  void Load(const QString& iDimension, const QString& iItem, const char* iCaption);
  void ShowTexts();
  void FocusRow(int iRow);
  void EndGridEdit();
  TItemWindowController FController{{}, {}};
  TItemAttributesModel* FModel;
  QSortFilterProxyModel* FProxy;
};

// Makes NewItemWindow open this window: the items pickers' New then creates items; and the
// opener table's "DatabaseItemForm.LoadNewItem" (dimension) and ".LoadEditItem" (dimension, item).
void InstallItemWindow();

}  // namespace zelq::studio
