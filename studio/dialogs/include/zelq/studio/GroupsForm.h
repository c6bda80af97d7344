#pragma once
// The groups dialog TEditorGroupsForm ("Groups") of a data field (a column, row, series, spark
// or value item ...): the groups that restrict the field's values, each a sum node of a tree
// ("Tree"), an item of a dimension ("Item") or a filter component of the worksheet ("Filter").
// The left side offers them: the items of the chosen dimension (SHOW ITEMS with the Find text
// and the "Max. Records" limit, sent again on every change of either), the nodes of its chosen
// tree (SHOW TREE ITEMS) and the items and tree filters of the worksheet; a double click or a
// drag onto the groups list adds the selected ones, each once. The dialog works on its own list
// until OK, which writes the field's groups through the worksheet's edit API (one undo step);
// Cancel leaves them. The chosen dimension and tree, the limit, the page and the layout are kept
// under "Form\EditorGroupsForm".
//
// Lookups (dimensions, converts, trees, captions) fail silently and leave their lists empty;
// failing SHOW ITEMS and SHOW TREE ITEMS are shown through the runner; a reply without the
// expected columns leaves the list as it was. A tree row deeper than the level below it hangs
// under the nearest shallower node. User-interface thread only.
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace zelq::studio {

// Where the dialog sends its lookups: none leaves every list empty.
struct TGroupsServer {
  client::IRequestRunner* Runner = nullptr;
  client::TConnection* Connection = nullptr;
};
// The program's server for the dialogs the inspector opens (set by the main window).
void SetGroupsServer(std::function<TGroupsServer()> iServer);
TGroupsServer GroupsServer();

// One group: its kind ("Tree", "Item", "Filter") and parameters (tree: dimension, tree, item;
// item: dimension, item; filter: the filter's name).
struct TGroup {
  QString Kind, Parameter1, Parameter2, Parameter3;
  // "Dimension: Tree (Item)", "Dimension: Item", the filter's name.
  QString Text() const;
  // Kind and parameters trimmed, letters without case.
  bool Same(const TGroup& iOther) const;
};
// The group an item of a field's Groups collection stands for; none for an item without tree,
// item and filter.
std::optional<TGroup> GroupOf(const QVariantMap& iItem);
QVariantMap ItemOf(const TGroup& iGroup);

// The groups list: a drop target that takes the dialog's three lists.
class TGroupsList : public QTreeWidget {
  Q_OBJECT
public:
  using QTreeWidget::QTreeWidget;
  std::function<bool(QWidget* iSource)> Takes;
  std::function<void(QWidget* iSource)> Dropped;

protected:
  void dragEnterEvent(QDragEnterEvent* iEvent) override;
  void dragMoveEvent(QDragMoveEvent* iEvent) override;
  void dropEvent(QDropEvent* iEvent) override;
  void keyPressEvent(QKeyEvent* iEvent) override;
};

class TEditorGroupsForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorGroupsForm(model::IUserPrompt& iPrompt, TGroupsServer iServer, QWidget* iParent);
  ~TEditorGroupsForm() override;
  // The groups collection iProperty of the field (its component's Table offers the dimensions).
  void LoadGroups(const model::TInspectorTarget& iField, const QString& iProperty = "Groups");
  void DoOK() override;

  // The left side's choices.
  void ChooseDimension(const QString& iDimension);
  void ChooseTree(const QString& iTree);
  // An entry of "Max. Records" by its index (0 … 6).
  void ChooseMaxRecords(int iIndex);
  // The selected rows of a list (GridItemsView, TreeItems, GridFiltersView) added, as its double
  // click and its drop do.
  void AddFrom(QWidget* iSource);
  void DeleteSelected();

  // The groups as the list holds them, in its order.
  std::vector<TGroup> Groups() const;
  QString Dimension() const { return FDimension; }
  QString Tree() const { return FTree; }
  QStringList Dimensions() const { return FDimensions; }
  QStringList Converts() const { return FConverts; }
  QStringList Trees() const { return FTrees; }

  QSplitter* SplitterLeft;
  QWidget *PanelLeft, *PanelRight;
  QToolButton *MenuDimensionsDimensions, *MenuDimensionsConverts, *MenuTreesTrees;
  QLabel* LabelDimension;
  QTabWidget* PageControlDimensions;
  QWidget *TabItems, *TabTrees, *TabFilters;
  QComboBox* EditMaxRecords;
  QLineEdit* EditFind;
  QTreeWidget *GridItemsView, *TreeItems, *GridFiltersView;
  TGroupsList* TreeGroups;
  QAction *MenuTreesExpand, *MenuTreesCollapse, *MenuGroupsDelete;

protected:
  void done(int iResult) override;
  void showEvent(QShowEvent* iEvent) override;

private:
  bool DimensionValid() const;
  bool TreeValid() const;
  void LoadItems();
  void LoadTreePage();
  void LoadTreeItems();
  void FillFilters();
  void SetCaptions(QTreeWidget& iList, int iFirst);
  void UpdateLabel();
  // A group unless the list holds it; the node, or null.
  QTreeWidgetItem* AddGroup(const TGroup& iGroup);
  void AddNode(const TGroup& iGroup);
  std::optional<inspector::TLookup> Lookup() const;
  TGroupsServer FServer;
  model::TInspectorTarget FField;
  QString FProperty, FTable, FDimension, FTree;
  QStringList FDimensions, FConverts, FTrees;
  bool FLoaded = false;
};

// The groups dialog of a field, after the kind check ("Groups are not allowed with this kind."
// for a field that is neither number nor text); true when OK changed the groups.
bool EditGroups(const model::TInspectorTarget& iField, model::IUserPrompt& iPrompt, TGroupsServer iServer,
                QWidget* iParent);

}  // namespace zelq::studio
