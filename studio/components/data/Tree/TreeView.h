#pragma once
// The data tree's widget: a QTreeView over the tree's node model with uniform row heights, one
// cell look of the grid kit per column (threshold colours, arrows, circles, bars and sparks by
// the column's Layout; sum rows bold), the band captions above the headers, and cells typed
// into written through the tree (a refused text keeps the cell in editing). Across a reconnect
// it keeps the expanded, focused and selected nodes by their fixed-column texts.
// User-interface thread only.
#include <QPointer>
#include <QTreeView>
#include <memory>

#include "zelq/files/TreeSettings.h"
#include "zelq/widgets/grid/DataGrid.h"

namespace zelq::studio {

class TIntTree;

class TTreeListView : public QTreeView {
  Q_OBJECT
public:
  TTreeListView(TIntTree& iTree, QWidget* iParent);
  TIntTree* Tree() const { return FTree; }
  widgets::TGridHeader* GridHeader() const { return FHeader; }
  // The columns' looks, widths, bands and switches from the tree.
  void Apply();
  void SaveStates();
  void RestoreStates(bool iExpandAll);

protected:
  void currentChanged(const QModelIndex& iCurrent, const QModelIndex& iPrevious) override;

private:
  QPointer<TIntTree> FTree;
  widgets::TGridHeader* FHeader;
  std::unique_ptr<files::TTreeSettings> FStates;
  bool FApplying = false;
};

// A cell look of one of the tree's columns (the print draws cells by it too).
widgets::TCellLook TreeColumnLook(TIntTree& iTree, int iModelColumn);

}  // namespace zelq::studio
