#pragma once
// The widget of the studio's table: the banded table view of the grid kit over the view's shared
// result, with the columns' bands, thresholds, arrows and figures, widths, grouping and sort
// order, the footer and group summaries, and the group-by box, group footers, filter row, find
// panel, filter box, record indicator, fixed rows and groups and editing as the view's options
// say. Grouping, sorting and widths a user changes in the widget go back to the columns (no
// request); the focused record, the record at the top and typed cells go to the view, which
// keeps the first two across a reconnect. Everything it shows lives on the
// view, so a rebuilt widget shows the same.
//
// What a user filters (the filter row, the column filter pop-ups, the filter box's clear) goes
// back into each column's DataFilter, which the worksheet keeps and a renew applies again: text
// lines of the view filter's form, the column's FieldCaption, a tab, an operator word ("Equal" …
// "Not contains"), a tab and the value. A column writes the filter row's condition first, then
// one "Equal" line per value chosen in its pop-up. Read back, a lone line is the filter row's
// condition, and "Equal" lines after a first line that is none (or several "Equal" lines alone)
// are the chosen values; lines of another caption, another operator word or without two tabs
// are left out. User-interface thread only.
#include <QPointer>
#include <QWidget>

#include "Table.h"
#include "zelq/data/Export.h"
#include "zelq/widgets/grid/BandedView.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

// A column's own filter in the widget: the filter row's text and operator word, and the values
// chosen in its pop-up.
struct TColumnFilter {
  QString Operator, Text;
  QStringList Values;
  bool operator==(const TColumnFilter&) const = default;
};
QStringList DataFilterLines(const QString& iCaption, const TColumnFilter& iFilter);
// The column's filter read from its DataFilter lines; an operator that is no word leaves
// Operator empty (the column's own).
TColumnFilter DataFilterOf(const QString& iCaption, const QStringList& iLines);

class TTableGrid : public QWidget {
  Q_OBJECT
public:
  TTableGrid(TIntTableView& iView, QWidget* iParent);
  ~TTableGrid() override;
  TIntTableView* View() const { return FView; }
  // Columns, bands, summaries, options and the result again from the view: Renew at once;
  // RenewSoon once on the next turn of the event loop however often the view changed (a
  // connect changes it several times, and each renew groups every record again).
  void Renew();
  void RenewSoon();
  widgets::TBandedView* Banded;

private:
  // The table columns shown, by banded column.
  std::vector<QPointer<TIntTableColumn>> FColumns;
  void TakeLayout();
  void TakeFilter();
  // The record of the first data row at the top of the rows (-1 none), and that row scrolled to
  // the top.
  int ShownTopRecord() const;
  void ScrollToRecord(int iRecord);
  void ApplyFilter();
  QPointer<TIntTableView> FView;
  bool FRenewing = false, FPending = false;
};

// Printing through the table's report link, over a grid of the view made for it (the shown one
// may not exist): the page setup is the table's Printer text, the caption its view's
// PrinterCaption, the filter lines those of its filters. The preview stores the setup chosen
// back into Printer and marks the worksheet modified (iShow stands in for the preview window);
// a PDF leaves Printer as it is.
void PreviewTable(TIntTable& iTable, QWidget* iParent,
                  const std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)>& iShow = {});
bool TablePdf(TIntTable& iTable, const QString& iFile, const QString& iOptions, QString* oError = nullptr);

// The rows as the table shows them, groups expanded, into a file whose extension chooses the
// writer (.txt, .csv, .html, .xml, .xlsx); the status of the export kit.
data::TExportStatus ExportTable(TIntTable& iTable, const QString& iFile);

QWidget* MakeTableGrid(model::TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent);

}  // namespace zelq::studio
