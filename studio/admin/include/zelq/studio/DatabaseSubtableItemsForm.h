#pragma once
// The members of a subtable, TDatabaseSubtableItemsForm: on the left, for one of the table's
// dimensions (or a date or time dimension its fixed fields turn into) at a time, its items and
// one of its trees; on the right the subtable's members of every dimension, sorted, without
// duplicates. Items and tree nodes come over by double click or drag (a tree's sums as tree
// entries, its items as plain items), go on the right, and OK sends them in one SET SUBTABLE
// ITEMS. Members that did not load are not sent (they would wipe the subtable). User-interface
// thread only.
#include <QDialog>

#include "zelq/client/TreeItemsLines.h"
#include "zelq/studio/AdminFrame.h"

class QComboBox;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace zelq::studio {

class TDatabaseSubtableItemsForm : public QDialog {
  Q_OBJECT
public:
  static constexpr const char* kRowsMime = "application/x-zelq-subtable-item-rows";
  static constexpr const char* kNodesMime = "application/x-zelq-subtable-tree-nodes";

  explicit TDatabaseSubtableItemsForm(QWidget* iParent = nullptr);
  void LoadSubtable(const QString& iTable, const QString& iSubtable);
  TAdminGrid& Grid() const { return *FGrid; }
  const std::vector<client::TSubtableMember>& Members() const { return FMembers; }
  QString Dimension() const { return FDimension; }
  QString TreeName() const { return FTree; }
  QStringList Dimensions() const { return FDimensions; }
  QStringList Converts() const { return FConverts; }
  QStringList Trees() const { return FTrees; }
  // The current dimension or tree from a menu's entry (nothing when it is the current one).
  void ChooseDimension(const QString& iDimension);
  void ChooseTree(const QString& iTree);
  // The grid's selected rows, the tree's selected nodes, as members.
  void AddItems();
  void AddNodes();
  // A drop of this window's drag on the members; false when it is refused.
  bool DropData(const QMimeData& iData);
  QMimeData* DragData(const char* iMime) const;

  void MenuItemsNewClick();
  void MenuSubtableDeleteClick();
  void ButtonOKClick();

  QWidget *PanelLeft, *PanelRight;
  QSplitter* SplitterLeft;
  QToolBar *BarDimensions, *BarItems, *BarTrees, *BarSubtable;
  QToolButton *MenuDimensions, *MenuConverts, *MenuTrees;
  QLabel* LabelDimension;
  QTabWidget* PageControlDimensions;
  QAction *MenuItemsNew, *MenuItemsRefresh, *MenuTreesExpand, *MenuTreesCollapse, *MenuSubtableDelete;
  QComboBox* EditMaxRecords;
  QLineEdit *EditFind, *EditFindTree;
  QTreeWidget* TreeItems = nullptr;
  QTreeWidget* TreeSubtable = nullptr;
  QMenu* PopupSubtable;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseSubtableItemsForm"; }
  bool ValidDimension() const;
  void UpdateLabel();
  void LoadItems();
  void LoadTrees();
  void LoadTree();
  bool LoadMembers();
  // Adds what is not there yet; the last one added is focused.
  void Add(std::vector<client::TSubtableMember> iMembers);
  void ShowMembers(int iFocus);
  void StartDrag(QWidget* iSource, const char* iMime);
  // The tree's find panel: the nodes whose name or caption holds the text, and their parents.
  void FindInTree(const QString& iText);
  void FillMenu(QToolButton& ioButton, const QStringList& iEntries, const QString& iChecked,
                const std::function<void(const QString&)>& iChoose);
  QString FTable, FSubtable, FDimension, FTree;
  QStringList FDimensions, FConverts, FTrees;
  std::vector<client::TSubtableMember> FMembers;
  TAdminGrid* FGrid;
};

// Installs "DatabaseSubtableItemsForm.LoadSubtable" (table, subtable).
void InstallSubtableItemsWindow();

}  // namespace zelq::studio
