#pragma once
// The widget of the studio's table: the kit's grid over the view's model (which reads the
// view's shared result), with the columns' thresholds, arrows and figures, their widths, the
// bands when the view shows band headers, the footer of the footer summaries, grid lines, the
// record indicator and editing as the view's options say. It hands the focused row and typed
// cells to the view; everything it shows lives on the view, so a rebuilt widget shows the same.
// User-interface thread only.
#include <QItemSelectionModel>
#include <QPointer>
#include <QWidget>

#include "Table.h"
#include "zelq/widgets/grid/DataGrid.h"

namespace zelq::studio {

class TTableGrid : public QWidget {
  Q_OBJECT
public:
  TTableGrid(TIntTableView& iView, QWidget* iParent);
  TIntTableView* View() const { return FView; }
  // Looks, widths, bands and options again from the view.
  void Renew();
  widgets::TDataGrid* Grid;
  widgets::TGridFooter* Footer;

private:
  void ConnectSelection();
  QPointer<TIntTableView> FView;
  QPointer<QItemSelectionModel> FSelection;
  bool FRenewing = false;
};

QWidget* MakeTableGrid(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::studio
