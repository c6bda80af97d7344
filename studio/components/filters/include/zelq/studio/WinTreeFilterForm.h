#pragma once
// The studio's tree filter dialog TWinTreeFilterForm: the tree of sums and items (Name,
// Selected, Caption 1 ... 10, Attributes; sums bold), the bar "Items" with All, Delete, Expand,
// Collapse and Level, OK and Cancel. A click ticks a node; OK gives the ticked nodes in tree
// order, a ticked sum covering what lies below it. Its logic is TTreeFilterController.
// User-interface thread only.
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>

#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FilterModels.h"

namespace zelq::studio {

class TWinTreeFilterForm : public QDialog {
  Q_OBJECT
public:
  TWinTreeFilterForm(model::TTreeFilter& iFilter, QWidget* iParent = nullptr);
  ~TWinTreeFilterForm() override;
  // The tree; false when its request failed.
  bool LoadFilter(QObject* iControl);
  filters::TTreeFilterController& Controller() { return FController; }
  filters::TTreeGridModel* Model() const { return FModel; }

  void ChangeTree(int iRow);
  void MenuAllClick();
  void MenuDeleteClick();
  // "Level 1" is the first entry: the tree open down to that level.
  void EditLevelChange(int iIndex);
  void ButtonOKClick();

  QToolBar* BarItems;
  QToolButton *ButtonAll, *ButtonDelete, *ButtonExpand, *ButtonCollapse;
  QComboBox* EditLevel;
  QTreeView* TreeList;
  QMenu* PopupMenu;
  QAction *MenuAll, *MenuDelete;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;

private:
  filters::TTreeFilterController FController;
  filters::TTreeGridModel* FModel;
};

bool OpenTreeFilterDialog(model::TFilterComponent& iFilter, QObject* iControl);

}  // namespace zelq::studio
