#pragma once
// The data tree's widget: a QTreeView over the tree's node model with uniform row heights, one
// cell look of the grid kit per column (threshold colours, arrows, circles, bars and sparks by
// the column's Layout; a node's custom style, else sum rows bold), the band captions above the
// headers, grid lines and the node indicator as the view options say, a column filter button
// in every header, and cells typed
// into written through the tree (a refused text keeps the cell in editing). Across a reconnect
// it keeps the expanded, focused and selected nodes by their fixed-column texts.
// User-interface thread only.
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "zelq/files/TreeSettings.h"

class QMenu;
class QToolButton;
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/grid/GridFinding.h"

namespace zelq::studio {

class TIntTree;

class TTreeListView : public QTreeView {
  Q_OBJECT
public:
  TTreeListView(TIntTree& iTree, QWidget* iParent);
  ~TTreeListView() override;
  TIntTree* Tree() const { return FTree; }
  widgets::TGridHeader* GridHeader() const { return FHeader; }
  // The columns' looks, widths, bands and switches from the tree.
  void Apply();
  void SaveStates();
  void RestoreStates(bool iExpandAll);
  // The column filter pop-up of a shown column (its distinct values).
  void ShowColumnFilterPopup(int iModelColumn);
  // The strip beside the rows: the node indicator (OptionsView.Indicator) and above it the
  // button of the quick customization, whose menu shows and hides columns
  // (OptionsCustomizing.ColumnsQuickCustomization); null while both are off.
  QWidget* Indicator() const { return FIndicator; }
  QToolButton* CustomizeButton() const { return FCustomize; }

protected:
  void currentChanged(const QModelIndex& iCurrent, const QModelIndex& iPrevious) override;
  void drawRow(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override;
  void updateGeometries() override;
  void scrollContentsBy(int iDx, int iDy) override;

private:
  QPointer<TIntTree> FTree;
  widgets::TGridHeader* FHeader;
  void FillCustomizeMenu(QMenu& ioMenu);
  QWidget* FIndicator = nullptr;
  QToolButton* FCustomize = nullptr;
  // Every node with children, depth first.
  void ForEachParent(const std::function<void(const QModelIndex&)>& iVisit) const;
  std::unique_ptr<files::TTreeSettings> FStates, FFilterStates;
  bool FApplying = false, FHorizontalLines = false, FVerticalLines = false, FPlacing = false;
};

// What the tree's widget shows around its nodes, as the tree's options say: the find panel
// (FindPanel.DisplayMode: always, or after Ctrl+F when manual; its recent searches and buttons),
// the filter box above or below the nodes (FilterBox.Position and Visible) with the column
// filters' text. The panel carries the tree's name; its node view is "TreeList".
class TTreeListPanel : public QWidget {
  Q_OBJECT
public:
  TTreeListPanel(TIntTree& iTree, QWidget* iParent);
  TTreeListView* View() const { return FView; }
  widgets::TFindPanel* FindPanel() const { return FFind; }
  widgets::TFilterBox* FilterBox() const { return FBox; }
  void Apply();
  // The find panel shown (also while the tree's mode is manual) and focused.
  void OpenFindPanel();

private:
  void ShowFilter();
  QPointer<TIntTree> FTree;
  TTreeListView* FView;
  widgets::TFindPanel* FFind;
  widgets::TFilterBox* FBox;
  bool FFindOpened = false;
};

// A cell look of one of the tree's columns (the print draws cells by it too).
widgets::TCellLook TreeColumnLook(TIntTree& iTree, int iModelColumn);

}  // namespace zelq::studio
