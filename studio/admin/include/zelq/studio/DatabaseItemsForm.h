#pragma once
// The items of one dimension in an administration grid: found by text and limited in number,
// renamed, captioned and given attributes in place, made, edited, deleted, made several at once,
// looked up in the tables that hold them, and exported. A fixed dimension keeps its item names;
// a dimension the user may not write keeps its items. User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"

class QComboBox;

namespace zelq::studio {

class TDatabaseItemsForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseItemsForm(QWidget* iParent = nullptr);
  // The caption, the caption columns, the dimension's rights, then the items.
  void LoadDimension(const QString& iDimension);
  // Reloads, keeping iKeep (else the focused item) focused; false when the listing failed.
  bool LoadItems(const QString& iKeep = {});
  TAdminGrid& Grid() const { return *FGrid; }

  void MenuItemsNewClick();
  void MenuItemsEditClick();
  void MenuItemsDeleteClick();
  void MenuItemsCreateSeveralClick();
  void MenuItemsTablesClick();
  void MenuItemsExportClick();
  void ButtonCloseClick() { done(QDialog::Accepted); }

  QToolBar* BarItems;
  QAction *MenuItemsNew, *MenuItemsEdit, *MenuItemsDelete, *MenuItemsCreateSeveral, *MenuItemsTables, *MenuItemsExport,
      *MenuItemsRefresh;
  QComboBox* EditMaxRecords;
  QLineEdit* EditFind;
  QMenu* PopupItems;
  QPushButton* ButtonClose;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseItemsForm"; }
  bool EditCell(int iRecord, int iColumn, const QString& iText);
  void RefreshFocused();
  QString FDimension;
  TAdminGrid* FGrid;
};

// The choices of "Max. Records" of the item list.
const QStringList& ItemListMaxRecords();
// "Max. Records" (its label led by a space when iSpaced) and "Find" on an item list's bar, then
// its Refresh (F5), belonging to iOwner.
void ItemsFindTools(QWidget& iOwner, QToolBar& ioBar, QComboBox*& oMaxRecords, QLineEdit*& oFind, QAction*& oRefresh,
                    bool iSpaced = true);
// Installs "DatabaseItemsForm.LoadDimension" in the opener table.
void InstallItemsWindow();

}  // namespace zelq::studio
