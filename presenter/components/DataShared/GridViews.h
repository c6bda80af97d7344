#pragma once
// The widgets of the presenter's table, tree and spark grid: a grid of the kit over the
// component's own model (which reads the component's shared result), with the component's
// options, font, row height, column looks, header marks and widths. The widget is made anew
// whenever the worksheet's widgets are rebuilt; the rows, the top row and the selected row
// live on the component, so a rebuilt grid shows the same place. It hands header clicks,
// column moves, typed cells and selection changes to the component, and a width a user drags
// to the column (ColumnWidth, when the widths are not automatic).
// User-interface thread only.
#include <QPointer>
#include <QTimer>

#include "DataComponent.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/grid/DataGrid.h"

namespace zelq::presenter {

class TComponentGrid : public widgets::TDataGrid {
  Q_OBJECT
public:
  TComponentGrid(TDataComponent& iComponent, QWidget* iParent);
  TDataComponent* Component() const { return FComponent; }
  // Looks, widths, header marks and the place again from the component.
  void Renew();
  // A button's page: pixels across, pixels (or the rows they hold) down.
  void ScrollBy(int iDx, int iDy);

protected:
  void resizeEvent(QResizeEvent* iEvent) override;

private:
  void ApplyWidths();
  void Place();
  void CommitWidths();
  QPointer<TDataComponent> FComponent;
  QTimer FWidthTimer;
  bool FApplying = false;
};

QWidget* MakeTableView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);
QWidget* MakeTreeView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);
QWidget* MakeSparkView(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

// The default colour of a grid's texts (TextSettings.FontColor; opaque black when not set).
QColor GridFontColor(const model::TComponent& iGrid);
// The vertical alignment of a grid's texts (TextSettings.VertAlign).
Qt::Alignment GridVerticalAlign(const model::TComponent& iGrid);
// The look of one column of a table or tree (for the grid and the print).
widgets::TCellLook TableColumnLook(TDataComponent& iGrid, model::TComponent& iColumn, bool iPrinting);

}  // namespace zelq::presenter
