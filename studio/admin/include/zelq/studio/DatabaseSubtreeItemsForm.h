#pragma once
// The members of a subtree TDatabaseSubtreeItemsForm: the whole tree on the left, the
// subtree's sums and items as a flat list on the right, picked by double click or drag, moved,
// deleted, and stored with one request on OK. Nothing reaches the server before OK.
// User-interface thread only.
#include <QDialog>

#include "zelq/studio/AdminFrame.h"

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelq::studio {

class TDatabaseSubtreeItemsForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseSubtreeItemsForm(QWidget* iParent = nullptr);
  void LoadSubtree(const QString& iDimension, const QString& iTree, const QString& iSubtree);
  // The tree's selection as members behind iTarget (null: at the end).
  void AddSelection(QTreeWidgetItem* iTarget);
  // The selected members before iTarget (null: at the end), in their order.
  void MoveSelection(QTreeWidgetItem* iTarget);
  // The members as type and name, in order.
  std::vector<std::pair<std::string, std::string>> Members() const;

  void MenuTreeRefreshClick() { LoadTree(); }
  void MenuSubtreeDeleteClick();
  void MenuSubtreeUpClick() { Move(true); }
  void MenuSubtreeDownClick() { Move(false); }
  void MenuSubtreeExportClick();
  void ButtonOKClick();

  QWidget *PanelLeft, *PanelRight;
  QSplitter* SplitterLeft;
  QToolBar *BarTree, *BarSubtree;
  QAction *MenuTreeExpand, *MenuTreeCollapse, *MenuTreeRefresh, *MenuSubtreeDelete, *MenuSubtreeExport, *MenuSubtreeUp,
      *MenuSubtreeDown;
  QTreeWidget* TreeTree = nullptr;
  QTreeWidget* TreeSubtree = nullptr;
  QMenu* PopupSubtree;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseSubtreeItemsForm"; }
  bool LoadTree();
  bool LoadMembers();
  void Move(bool iUp);
  QString FDimension, FTree, FSubtree;
};

// Installs "DatabaseSubtreeItemsForm.LoadSubtree" (dimension, tree, subtree).
void InstallSubtreeItemsWindow();

}  // namespace zelq::studio
