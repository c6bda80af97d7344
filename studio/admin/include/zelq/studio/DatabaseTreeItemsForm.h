#pragma once
// The structure of one tree, TDatabaseTreeItemsForm: the dimension's items on the left (found
// by text, limited in number), the tree being built on the right, its sums and items each with a
// factor and an invisible flag. Items come over by drag or double click, sums are made and edited
// in the node dialogs, nodes move, go, rise to the top level; OK sends the whole tree in one SET
// TREE ITEMS. A dimension the user may not write shows the tree without changing it; a tree that
// did not load cannot be sent (it would wipe the tree on the server). User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/TreeItemsModel.h"

class QComboBox;
class QSplitter;
class QTreeView;
class QToolButton;

namespace zelq::studio {

class TDatabaseTreeItemsForm : public QDialog {
  Q_OBJECT
public:
  static constexpr const char* kRowsMime = "application/x-zelq-tree-item-rows";

  explicit TDatabaseTreeItemsForm(QWidget* iParent = nullptr);
  void LoadTree(const QString& iDimension, const QString& iTree);
  TAdminGrid& Grid() const { return *FGrid; }
  TTreeItemsModel& Model() const { return *FModel; }
  // The focused node's id, -1 without one.
  int FocusedNode() const;
  std::vector<int> SelectedNodes() const;
  // The selected grid rows as new item nodes behind iTarget (-1: at the end of the top level).
  void AddItems(int iTarget);
  // A drop of this window's drag (the grid's rows or the tree's nodes) on the tree at iAt of its
  // viewport; false when it is refused.
  bool DropAt(const QMimeData& iData, const QPoint& iAt);
  // The data of this window's drags.
  QMimeData* DragData(const char* iMime) const;
  bool ReadOnly() const { return FReadOnly; }
  QString Dimension() const { return FDimension; }

  void MenuItemsNewClick();
  void MenuItemsUnusedClick();
  void MenuTreeNewClick();
  void MenuTreeEditClick();
  void MenuTreeDeleteClick();
  void MenuTreeExportClick();
  void MenuTreeAllVisibleClick();
  void MenuTreeTopLevelClick();
  void MenuTreeUpClick() { MoveTree(true); }
  void MenuTreeDownClick() { MoveTree(false); }
  void MenuTreeLevelClick(int iIndex);
  void MoveTree(bool iUp);
  void ButtonOKClick();

  QWidget *PanelLeft, *PanelRight;
  QSplitter* SplitterLeft;
  QToolBar *BarItems, *BarTree;
  QAction *MenuItemsNew, *MenuItemsUnused, *MenuItemsRefresh;
  QComboBox* EditMaxRecords;
  QLineEdit* EditFind;
  QAction *MenuTreeNew, *MenuTreeEdit, *MenuTreeDelete, *MenuTreeExport, *MenuTreeAllVisible, *MenuTreeTopLevel,
      *MenuTreeUp, *MenuTreeDown, *MenuTreeExpand, *MenuTreeCollapse;
  QToolButton* MenuTreeLevel;
  QTreeView* Tree = nullptr;
  QMenu* PopupTree;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseTreeItemsForm"; }
  void LoadDimension();
  bool LoadItems();
  bool LoadNodes();
  void SetReadOnly();
  void PostTree();
  void StartRowsDrag();
  bool ValidateName(int iId, const QString& iName);
  // The node and its ancestors shown, the node focused and alone selected.
  void FocusNode(int iId);
  QString FDimension, FTree;
  bool FFixed = false, FReadOnly = false;
  TAdminGrid* FGrid;
  TTreeItemsModel* FModel;
};

// Installs "DatabaseTreeItemsForm.LoadTree" (dimension, tree).
void InstallTreeItemsWindow();

}  // namespace zelq::studio
