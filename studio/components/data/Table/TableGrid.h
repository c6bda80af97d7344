#pragma once
// The widget of the studio's table: the banded table view of the grid kit over the view's shared
// result, with the columns' bands, thresholds, arrows and figures, widths, grouping and sort
// order, the footer and group summaries, and the group-by box, group footers, filter row, find
// panel, filter box, record indicator, fixed rows and groups and editing as the view's options
// say. Grouping, sorting and widths a user changes in the widget go back to the columns (no
// request); the focused record and typed cells go to the view. Everything it shows lives on the
// view, so a rebuilt widget shows the same. User-interface thread only.
#include <QPointer>
#include <QWidget>

#include "Table.h"
#include "zelq/widgets/grid/BandedView.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

class TTableGrid : public QWidget {
  Q_OBJECT
public:
  TTableGrid(TIntTableView& iView, QWidget* iParent);
  ~TTableGrid() override;
  TIntTableView* View() const { return FView; }
  // Columns, bands, summaries, options and the result again from the view.
  void Renew();
  widgets::TBandedView* Banded;

private:
  // The table columns shown, by banded column.
  std::vector<QPointer<TIntTableColumn>> FColumns;
  void TakeLayout();
  QPointer<TIntTableView> FView;
  bool FRenewing = false;
};

// Printing through the table's report link, over a grid of the view made for it (the shown one
// may not exist): the page setup is the table's Printer text, the caption its view's
// PrinterCaption, the filter lines those of its filters. The preview stores the setup chosen
// back into Printer and marks the worksheet modified (iShow stands in for the preview window);
// a PDF leaves Printer as it is.
void PreviewTable(TIntTable& iTable, QWidget* iParent,
                  const std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)>& iShow = {});
bool TablePdf(TIntTable& iTable, const QString& iFile, const QString& iOptions, QString* oError = nullptr);

QWidget* MakeTableGrid(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::studio
