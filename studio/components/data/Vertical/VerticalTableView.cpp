/*
 * Shows a vertical table on a worksheet as a grid with a find panel above it, and prints the same
 * cells. The grid reads the table's transposed model, so a grid row picks the delegate and a grid
 * column is a record. Input goes back to the table: a new current cell focuses its record, and a
 * committed text goes through WriteValue. Changes come the other way as ViewChanged and model
 * resets, on which the grid rebuilds its row delegates; the frame sets up its find panel on the
 * first and searches again on the second. Printing bypasses the widgets: a report link reads an
 * adapter over the table and its export source, and that adapter must outlive the link.
 */
#include "VerticalTableView.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include "zelq/model/Filter.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetView.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/Printing.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using namespace zelq::model;
using widgets::TCellLook;

namespace {

// A row's cells: the records by the row's look, the summary record as plain text.
class TRowDelegate : public widgets::TCellDelegate {
public:
  TRowDelegate(TCellLook iLook, QObject* iParent) : widgets::TCellDelegate(iLook, iParent), FSummary(TextOf(iLook)) {}
  // One delegate serves a whole grid row, which holds record cells and perhaps a summary cell, so
  // the choice is made for each cell and not once for the row.
  void paint(QPainter* iPainter, const QStyleOptionViewItem& iOption, const QModelIndex& iIndex) const override {
    if (iIndex.data(data::TTransposeProxy::SummaryRole).toBool())
      FSummary.paint(iPainter, iOption, iIndex);
    else
      widgets::TCellDelegate::paint(iPainter, iOption, iIndex);
  }

private:
  // Works on a copy of the look: number flag, alignment and colour function carry over, and the
  // base delegate keeps its own layout and spark.
  static TCellLook TextOf(TCellLook iLook) {
    iLook.Layout = clText;
    iLook.Spark = nullptr;
    return iLook;
  }
  widgets::TCellDelegate FSummary;
};

}  // namespace

TVerticalGrid::TVerticalGrid(TIntVerticalTable& iTable, QWidget* iParent)
    : widgets::TDataGrid(iParent), FTable(&iTable) {
  setObjectName(iTable.Name());
  // Must come before the connection to selectionModel() below, because setting a model gives the
  // view a new selection model.
  setModel(&iTable.Model());
  // Records are columns: one record is focused at a time, a cell is what is typed into.
  setSelectionBehavior(QAbstractItemView::SelectItems);
  verticalHeader()->show();
  // Only a starting width: Apply, called at the end of this constructor, replaces it from
  // OptionsView.ValueWidth.
  horizontalHeader()->setDefaultSectionSize(100);
  connect(this, &widgets::TDataGrid::CellCommitted, this,
          [this](int iRow, int iColumn, const QString& iText) { Commit(iRow, iColumn, iText); });
  // The column alone decides the focused record, so moving up or down within a record passes the
  // same number again. No current cell is passed on as -1.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& iCurrent) {
    if (FTable) FTable->FocusRecord(iCurrent.isValid() ? iCurrent.column() : -1);
  });
  connect(&iTable, &TQueryComponent::ViewChanged, this, [this] { Apply(); });
  connect(&iTable.Model(), &QAbstractItemModel::modelReset, this, [this] { Apply(); });
  Apply();
}

// Dereferences FTable without a test, so callers check it first, as Apply does.
TCellLook TVerticalGrid::RowLook(const TIntVerticalTableRow& iRow) const {
  return VerticalRowLook(*FTable, iRow, palette().color(QPalette::Text));
}

// The look is a snapshot: thresholds and colours are copied into its functions, so a changed row
// property shows only once a new look is built. Sparks are the exception, as they are read from
// the table at each call.
TCellLook VerticalRowLook(TIntVerticalTable& iTable, const TIntVerticalTableRow& iRow, const QColor& iInk) {
  TCellLook look;
  look.Rules = TCellRules::Studio;
  look.Number = iRow.IsDouble();
  // A text row gets the plain layout whatever its thresholds say.
  look.Layout = iRow.IsDouble() ? TThresholds::Of(iRow, iRow.Division()).Layout : clText;
  look.Align = Qt::AlignRight | Qt::AlignVCenter;
  look.NumberRole = data::TRowViewModel::NumberRole;
  const TThresholds rules = iRow.Thresholds();
  const bool number = iRow.IsDouble();
  const QColor ink = iInk;
  const QColor text = StudioColor(rules.TextColor, ink);
  // The summary record draws its figures as plain text without threshold colours.
  look.Color = [rules, number, ink, text](const QModelIndex& i) {
    if (i.data(data::TTransposeProxy::SummaryRole).toBool() || !number) return text;
    return rules.FontColor(i.data(data::TRowViewModel::NumberRole).toDouble(), ink);
  };
  look.Arrow = [rules](const QModelIndex& i) {
    return rules.Arrow(i.data(data::TRowViewModel::NumberRole).toDouble());
  };
  // Guarded pointers, because the look lives on in a delegate and may be asked for a spark after
  // the row or the table is gone; the answer is then false.
  QPointer<TIntVerticalTable> table = &iTable;
  QPointer<const TIntVerticalTableRow> row = &iRow;
  look.Spark = [table, row, ink](const QModelIndex& i, TGridSpark& oSpark) {
    return table && row && !i.data(data::TTransposeProxy::SummaryRole).toBool() &&
           table->LoadSpark(*row, i.column(), ink, oSpark);
  };
  return look;
}

// Brings the grid in line with the table in one pass: delegates, row heights, column width, frame
// and focus. It builds everything anew, so it can be called at any time and in any number.
void TVerticalGrid::Apply() {
  if (!FTable) return;
  for (std::size_t r = 0; r < FRowLooks.size(); ++r) {
    setItemDelegateForRow(int(r), nullptr);
    // The deletion waits for the event loop, so a delegate still on the call stack when Apply runs
    // is not destroyed under its own signal.
    if (FRowLooks[r]) FRowLooks[r]->deleteLater();
  }
  FRowLooks.clear();
  const int rows = FTable->Model().rowCount();
  for (int r = 0; r < rows; ++r) {
    const TIntVerticalTableRow* row = FTable->ShownRow(r);
    if (!row) continue;
    auto* d = new TRowDelegate(RowLook(*row), this);
    connect(d, &widgets::TCellDelegate::Committed, this,
            [this](const QModelIndex& i, const QString& t) { Commit(i.row(), i.column(), t); });
    setItemDelegateForRow(r, d);
    FRowLooks.emplace_back(d);
    const int height = int(row->Value("Height").toLongLong());
    // A Height of 40 gives 40 pixels; 0 or less means automatic and takes the grid's RowHeight().
    verticalHeader()->resizeSection(r, height > 0 ? height : RowHeight());
  }
  // At least 24 pixels: a ValueWidth of 0 gives 24, one of 80 stays 80.
  horizontalHeader()->setDefaultSectionSize(std::max(24, int(FTable->Value("OptionsView.ValueWidth").toLongLong())));
  setShowGrid(FTable->Value("OptionsView.GridLines").toString() != "vglNone");
  setFrameShape(FTable->Value("Border").toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
  const int focused = FTable->FocusedRecord();
  if (focused >= 0 && focused < model()->columnCount() && rows > 0) {
    // Without the blocker, setting the current cell would call FocusRecord from a mere refresh.
    // The view misses the signal as well, so the repaint at the end is needed. Row 0 is used
    // because only the column carries the focus.
    const QSignalBlocker block(selectionModel());
    setCurrentIndex(model()->index(0, focused));
  }
  viewport()->update();
}

// Reached from the grid's own CellCommitted and from each row delegate's Committed. False means
// that nothing was written, either because no row is shown there or because the table refused the
// text.
bool TVerticalGrid::Commit(int iRow, int iColumn, const QString& iText) {
  TIntVerticalTableRow* row = FTable ? FTable->ShownRow(iRow) : nullptr;
  if (!row) return false;
  if (FTable->WriteValue(*row, iColumn, iText)) return true;
  // A refused entry stays in editing with what was typed (the model hands it back once).
  const QPersistentModelIndex index = model()->index(iRow, iColumn);
  // The zero timer lets the current editor finish closing before a new one opens. A model reset in
  // between makes the persistent index invalid, so no other cell is opened by mistake, and the
  // timer is dropped if the grid is destroyed.
  QTimer::singleShot(0, this, [this, index] {
    if (index.isValid()) edit(index);
  });
  return false;
}

// ---- finding ----

TVerticalTableFrame::TVerticalTableFrame(TIntVerticalTable& iTable, QWidget* iParent)
    : QWidget(iParent), FTable(&iTable) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FFind = new widgets::TFindPanel(this);
  FFind->SetButtons(false, false);
  FFind->SetRecentCount(20);
  layout->addWidget(FFind);
  FGrid = new TVerticalGrid(iTable, this);
  // Replaces the table's name, which the grid gave itself in its constructor.
  FGrid->setObjectName("Records");
  layout->addWidget(FGrid, 1);
  setFocusProxy(FGrid);
  connect(FFind, &widgets::TFindPanel::Found, this, [this] { Find(); });
  connect(FFind, &widgets::TFindPanel::Closed, this, [this] {
    // Cleared before ApplyMode, which reads it. In the mode fpdmAlways the panel stays visible all
    // the same.
    FOpened = false;
    ApplyMode();
    FGrid->setFocus();
  });
  // The filter sees a key press before the grid does, so the grid cannot take it for itself.
  FGrid->installEventFilter(this);
  connect(&iTable, &TQueryComponent::ViewChanged, this, &TVerticalTableFrame::ApplyMode);
  // New records (a reconnect) are found by the same text.
  connect(&iTable.Model(), &QAbstractItemModel::modelReset, this, &TVerticalTableFrame::Find);
  connect(&iTable.Model(), &QAbstractItemModel::layoutChanged, this, &TVerticalTableFrame::Find);
  ApplyMode();
  Find();
}

bool TVerticalTableFrame::eventFilter(QObject* iWatched, QEvent* iEvent) {
  // Ctrl+F in the grid, whether or not its window is the active one.
  if (iWatched == FGrid && iEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(iEvent)->matches(QKeySequence::Find)) {
    OpenFind();
    return true;
  }
  return QWidget::eventFilter(iWatched, iEvent);
}

// Decides visibility from the mode and FOpened: fpdmAlways shows the panel, fpdmManual only after
// OpenFind, and anything else hides it, as does a table that is gone. fpdmNever also clears
// FOpened, so a later switch to fpdmManual starts closed.
void TVerticalTableFrame::ApplyMode() {
  const QString mode = FTable ? FTable->Value("FindPanel.DisplayMode").toString() : QString();
  if (mode == "fpdmNever") FOpened = false;
  const bool shown = mode == "fpdmAlways" || (mode == "fpdmManual" && FOpened);
  // Closed: nothing stays found.
  if (!shown && !FFind->Text().isEmpty()) FFind->SetText({});
  FFind->setVisible(shown);
}

void TVerticalTableFrame::OpenFind() {
  if (!FTable || FTable->Value("FindPanel.DisplayMode").toString() == "fpdmNever") return;
  FOpened = true;
  // Makes the panel visible first, since a hidden editor cannot take the focus.
  ApplyMode();
  FFind->Edit()->setFocus();
  FFind->Edit()->lineEdit()->selectAll();
}

void TVerticalTableFrame::SetFindText(const QString& iText) {
  FFind->SetText(iText);
  Find();
}

// Hides each record in which no row's shown text contains the search text. An empty text shows all
// records, and the summary column stays visible whatever is searched.
void TVerticalTableFrame::Find() {
  QAbstractItemModel* m = FGrid->model();
  if (!FTable || !m) return;
  const QString text = FFind->Text().trimmed();
  const int summary = FTable->Model().SummaryColumn();
  const QString group = QLocale().groupSeparator();
  for (int c = 0; c < m->columnCount(); ++c) {
    bool found = text.isEmpty() || c == summary;
    for (int r = 0; !found && r < m->rowCount(); ++r) {
      QString shown = m->index(r, c).data().toString();
      // With a comma as group separator, a cell showing "1,234" is found by "1,2" in the first
      // test and by "1234" in the second. The order matters, because remove() changes the text in
      // place.
      found = shown.contains(text, Qt::CaseInsensitive) ||
              (!group.isEmpty() && shown.remove(group).contains(text, Qt::CaseInsensitive));
    }
    // Only what changes: a header section hidden or shown lays the header out again.
    if (FGrid->isColumnHidden(c) == found) FGrid->setColumnHidden(c, !found);
  }
}

// The result holds record numbers in ascending order, without the summary. With the table gone,
// summary is -1 and excludes no column.
std::vector<int> TVerticalTableFrame::ShownRecords() const {
  std::vector<int> shown;
  const int summary = FTable ? FTable->Model().SummaryColumn() : -1;
  for (int c = 0; FGrid->model() && c < FGrid->model()->columnCount(); ++c)
    if (c != summary && !FGrid->isColumnHidden(c)) shown.push_back(c);
  return shown;
}

// ---- printing ----

namespace {

// The vertical table as its report link reads it: its row captions, then a column a record and
// the summary record, whose cells print without figures and colours.
class TVerticalReportGrid : public widgets::IReportGrid {
public:
  explicit TVerticalReportGrid(TIntVerticalTable& iTable) : FTable(iTable), FExport(iTable) {}
  QString Caption() const override { return FTable.Value("PrinterCaption").toString(); }
  QStringList FilterLines() const override { return PrintFilterLines(&FTable, FTable.FilterNames()); }
  int ColumnCount() const override { return FExport.ColumnCount(); }
  QString Header(int iColumn) const override { return QString::fromStdString(FExport.Header(iColumn)); }
  double ColumnWidth(int iColumn) const override { return iColumn == 0 ? 1.4 : 1; }
  bool IsNumber(int iColumn) const override { return iColumn > 0; }
  // In a turned table the row decides whether a cell is a number, so IsNumber's answer for a whole
  // record column is refined here cell by cell.
  bool IsNumberCell(int iRow, int iColumn) const override { return FExport.IsNumberCell(iRow, iColumn); }
  TColumnLayout CellLayout(int iRow, int) const override {
    const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
    return row && row->IsDouble() ? row->Thresholds().Layout : clText;
  }
  bool IsSummaryCell(int, int iColumn) const override {
    // Report column 0 holds the captions, so grid record r is report column r + 1: a summary in
    // grid column 3 prints in column 4. The test for iColumn > 0 is needed because 0 - 1 would
    // match a summary column of -1.
    return iColumn > 0 && iColumn - 1 == FTable.Model().SummaryColumn();
  }
  int RowCount() const override { return FExport.RowCount(); }
  bool IsGroupRow(int) const override { return false; }
  QString Text(int iRow, int iColumn) const override {
    std::string scratch;
    // The view returned by Text may point into scratch, so it is copied into a string before
    // scratch goes out of scope.
    return QString::fromStdString(std::string(FExport.Text(iRow, iColumn, scratch)));
  }
  double Value(int iRow, int iColumn) const override {
    double v = 0;
    // A cell that is no number counts as 0, whatever Number left in v.
    return FExport.Number(iRow, iColumn, v) ? v : 0;
  }
  QColor FontColor(int iRow, int, double iValue, const QColor& iDefault) const override {
    const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
    return row ? row->Thresholds().FontColor(iValue, iDefault) : iDefault;
  }
  TArrow Arrow(int iRow, int, double iValue) const override {
    const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
    return row ? row->Thresholds().Arrow(iValue) : arNone;
  }
  bool LoadSpark(int iRow, int iColumn, const QColor& iDefault, TGridSpark& oSpark) const override {
    const TIntVerticalTableRow* row = FTable.ShownRow(iRow);
    // The caption column has no spark; the others go back by one to the grid record.
    return row && iColumn > 0 && FTable.LoadSpark(*row, iColumn - 1, iDefault, oSpark);
  }

private:
  TIntVerticalTable& FTable;
  TVerticalExportSource FExport;
};

// The link keeps reading iGrid, so the caller must keep the grid alive for as long as the link.
// Callers test the result for null.
std::unique_ptr<widgets::TReportLink> LinkOf(const TVerticalReportGrid& iGrid) {
  return widgets::TReportLinks::Instance().Make("TIntVerticalTable", iGrid);
}

}  // namespace

widgets::TPrinterText TIntVerticalTable::PrinterText() {
  // The three functions can outlive this call and the table, so each tests the guarded pointer:
  // reading then gives an empty text, and writing or marking does nothing.
  QPointer<TIntVerticalTable> self(this);
  return {[self] { return self ? self->Value("Printer").toString() : QString(); },
          [self](const QString& iText) {
            if (!self) return;
            TEditScope edit(*self);
            if (TFrame* frame = self->Frame())
              frame->SetProperty(*self, "Printer", iText);
            else
              self->Store("Printer", iText);
          },
          [self] {
            if (self) self->MarkModified();
          }};
}

void TIntVerticalTable::Print() {
  // Declared before the link, so it is destroyed after it.
  const TVerticalReportGrid grid(*this);
  const std::unique_ptr<widgets::TReportLink> link = LinkOf(grid);
  if (!link) return;
  const widgets::TPrintTexts texts = widgets::ComponentPrintTexts(Name());
  widgets::PreviewLink(*link, PrinterText(), model::DataHost().Window, texts);
}

std::unique_ptr<widgets::IPageSource> TIntVerticalTable::PrintPages() {
  // The link reads the grid: both live as long as the pages.
  struct TPages {
    // Grid is declared before Link, so it is complete when LinkOf reads it and is destroyed last.
    explicit TPages(TIntVerticalTable& iTable) : Grid(iTable), Link(LinkOf(Grid)) {}
    TVerticalReportGrid Grid;
    std::unique_ptr<widgets::TReportLink> Link;
  };
  // The pair sits on the heap at a fixed address, since Link refers to Grid; the returned source
  // shares ownership and so keeps both.
  auto pages = std::make_shared<TPages>(*this);
  if (!pages->Link) return nullptr;
  const widgets::IPageSource& link = *pages->Link;
  return std::make_unique<widgets::TForwardingPageSource>(link, pages);
}

widgets::TPageSetup TIntVerticalTable::PrintSetup() const {
  return widgets::PageSetupOfText(Value("Printer").toString());
}

void TIntVerticalTable::ExportWithDialog() {
  QPointer<TIntVerticalTable> self(this);
  const QString file = widgets::AskExportFile(model::DataHost().Window, data::ExportKinds(data::erVerticalTable),
                                              Value("PrinterCaption").toString());
  // The table may be destroyed while the dialog is open, hence the second test. An empty name
  // means no file was chosen.
  if (!file.isEmpty() && self) Export(file);
}

bool TIntVerticalTable::PDF(const QString& iFile, const QString& iOptions, QString* oError) {
  const TVerticalReportGrid grid(*this);
  const std::unique_ptr<widgets::TReportLink> link = LinkOf(grid);
  const widgets::TPrintTexts texts = widgets::ComponentPrintTexts(Name());
  QString error;
  const bool ok =
      link && widgets::PdfLink(*link, PrinterText(), iFile, widgets::TPdfOptions::FromText(iOptions), &error, texts);
  if (!ok) ShowDataMessage(error);
  // Written on success as well as on failure, so a caller's old text does not remain.
  if (oError) *oError = error;
  return ok;
}

QWidget* MakeVerticalTableView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* table = qobject_cast<TIntVerticalTable*>(&iComponent);
  // A component of another kind gets an empty widget, so the caller receives a widget in either
  // case.
  if (!table) return new QWidget(iParent);
  auto* frame = new TVerticalTableFrame(*table, iParent);
  widgets::ApplyCommon(frame, iComponent);
  return frame;
}

}  // namespace zelq::studio
