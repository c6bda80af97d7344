/*
 * Fills a banded table widget from a table view's columns, bands, options and result, and copies
 * back what a user changes in it. Renew carries everything from view to widget with FRenewing set,
 * and the handlers for focus, scrolling, layout and filters do nothing while it is set, so
 * refilling the widget is not mistaken for user input. A change of the view goes through
 * RenewSoon, which gathers a burst into one Renew on the event loop. Printing, PDF and export
 * build a temporary grid over the same view; its constructor calls Renew directly, so they need
 * neither a shown widget nor the event loop.
 */
#include "TableGrid.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "Table/TableModel.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/print/ExportDialog.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

data::TViewSort SortOf(const QString& iOrder) {
  return iOrder == "soAscending" ? data::vsAsc : iOrder == "soDescending" ? data::vsDesc : data::vsNone;
}

// Items name their column by component name, and the result holds its position in iColumns. Renew
// fills that list in step with the banded columns, so the position is also the banded column's
// index. An item of an unknown kind, of kind none or of a column that is not found is left out.
std::vector<widgets::TBandedSummary> Summaries(const TIntTableView& iView, const char* iPath,
                                               const std::vector<QPointer<TIntTableColumn>>& iColumns,
                                               widgets::TSummaryPosition iPosition) {
  std::vector<widgets::TBandedSummary> list;
  for (const QVariant& v : iView.Value(iPath).toList()) {
    const QVariantMap item = v.toMap();
    widgets::TBandedSummary s;
    if (!data::SummaryKindOf(item.value("Kind").toString().toStdString(), s.Kind) || s.Kind == data::skNone) continue;
    for (std::size_t c = 0; c < iColumns.size(); ++c)
      if (iColumns[c] && iColumns[c]->Name().compare(item.value("Column").toString(), Qt::CaseInsensitive) == 0)
        s.Column = int(c);
    if (s.Column < 0) continue;
    s.Format = item.value("Format").toString();
    s.Position = iPosition;
    s.Sorted = item.value("Sorted").toBool();
    list.push_back(s);
  }
  return list;
}

const QStringList& OperatorWords() {
  // The words are stored text: DataFilterLines writes them and DataFilterOf accepts only these.
  // The lookup minds case, so "equal" is no operator word, although the caption before it matches
  // in any case.
  static const QStringList words{"Equal",   "Not equal",        "Less",     "Less or equal",
                                 "Greater", "Greater or equal", "Contains", "Not contains"};
  return words;
}

}  // namespace

// The filter row's line has to come first, because DataFilterOf tells it from the chosen values by
// its place. An operator left empty is written as "Contains", so {"", "or"} of Region becomes
// Region, tab, Contains, tab, or. A blank text writes no line, and its operator is then not kept
// either.
QStringList DataFilterLines(const QString& iCaption, const TColumnFilter& iFilter) {
  // A tab or line break typed or pasted into a value would split its line: it becomes a space.
  auto value = [](QString iText) {
    for (QChar& c : iText)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return iText;
  };
  QStringList lines;
  if (!iFilter.Text.trimmed().isEmpty())
    lines << iCaption + "\t" + (iFilter.Operator.isEmpty() ? QString("Contains") : iFilter.Operator) + "\t" +
                 value(iFilter.Text);
  for (const QString& v : iFilter.Values) lines << iCaption + "\tEqual\t" + value(v);
  return lines;
}

TColumnFilter DataFilterOf(const QString& iCaption, const QStringList& iLines) {
  std::vector<std::pair<QString, QString>> own;  // operator word, value
  for (const QString& line : iLines) {
    const QStringList parts = line.split('\t');
    // A line counts only with exactly three parts. A tab inside a value would give four and lose
    // the line, which is why the writer turns tabs into spaces.
    if (parts.size() != 3 || parts[0].trimmed().compare(iCaption.trimmed(), Qt::CaseInsensitive) != 0) continue;
    const int word = int(OperatorWords().indexOf(parts[1]));
    if (word >= 0) own.emplace_back(OperatorWords()[word], parts[2]);
  }
  TColumnFilter f;
  if (own.empty()) return f;
  // Several lines that begin with "Equal" are all chosen values: Equal North, Equal South gives
  // Values {North, South}. With Contains x, Equal East the first line is the filter row's and
  // Values is {East}. Equal North alone gives Operator "Equal" and Text "North".
  const bool values = own.size() > 1 && own.front().first == "Equal";
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (i == 0 && !values) {
      f.Operator = own[i].first;
      f.Text = own[i].second;
    } else if (own[i].first == "Equal" && !own[i].second.isEmpty()) {
      // After the first line only "Equal" conditions with a value count; a later line with another
      // operator word or an empty value is passed over.
      f.Values << own[i].second;
    }
  }
  return f;
}

TTableGrid::TTableGrid(TIntTableView& iView, QWidget* iParent) : QWidget(iParent), FView(&iView) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Banded = new widgets::TBandedView(this);
  Banded->setObjectName("TableView");
  layout->addWidget(Banded);
  connect(&iView, &TIntTableView::ViewChanged, this, &TTableGrid::RenewSoon);
  // Focus changes while Renew runs come from refilling the widget. Passing them on would overwrite
  // the record that the view keeps and that Renew restores at its end.
  connect(Banded, &widgets::TBandedView::FocusedRecordChanged, this, [this](int iRecord) {
    if (FView && !FRenewing) FView->FocusRecord(iRecord);
  });
  // Goes straight to the widget and not through RenewSoon, because a renew would replace the
  // columns and expand every group for a single typed cell.
  connect(&iView, &TIntTableView::CellsChanged, this, [this] { Banded->TableCellsChanged(); });
  // The widget's column index is a place in FColumns. An index out of range, a column deleted
  // since the last renew or a view that is gone refuses the cell by returning false.
  Banded->CommitCell = [this](int iRecord, int iColumn, const QString& iText) {
    TIntTableColumn* c =
        iColumn >= 0 && iColumn < int(FColumns.size()) ? FColumns[std::size_t(iColumn)].data() : nullptr;
    return FView && c && FView->WriteRecordCell(iRecord, *c, iText);
  };
  connect(Banded, &widgets::TBandedView::FilterChanged, this, &TTableGrid::TakeFilter);
  connect(Banded->Records()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (FView && !FRenewing) FView->SetTopRecord(ShownTopRecord());
  });
  for (auto signal : {&widgets::TBandedView::GroupingChanged, &widgets::TBandedView::SortingChanged,
                      &widgets::TBandedView::LayoutChanged})
    connect(Banded, signal, this, &TTableGrid::TakeLayout);
  Renew();
}

// The banded view outlives this widget's members while it is freed, and it still reports its
// focus then.
TTableGrid::~TTableGrid() {
  disconnect(Banded, nullptr, this, nullptr);
  // The scroll bar is a sender of its own, so disconnecting Banded does not cover it. CommitCell
  // below is a stored function that holds this, which no disconnect reaches, so it is emptied
  // separately.
  disconnect(Banded->Records()->verticalScrollBar(), nullptr, this, nullptr);
  Banded->CommitCell = {};
}

void TTableGrid::RenewSoon() {
  if (FPending) return;
  FPending = true;
  // A direct Renew before the timer fires clears FPending, and the timer then does nothing. With
  // this as its context, the timer is dropped when the grid is destroyed first.
  QTimer::singleShot(0, this, [this] {
    if (FPending) Renew();
  });
}

void TTableGrid::Renew() {
  // Cleared before the work starts, so a view change that arrives during the renew schedules
  // another one instead of being lost.
  FPending = false;
  if (!FView || FRenewing) return;
  FRenewing = true;
  TIntTableView& view = *FView;
  // FColumns and columns are filled in the same loop and must keep the same order: the summaries,
  // filters, typed cells and TakeLayout all use one index for both.
  FColumns.clear();
  std::vector<widgets::TBandedColumn> columns;
  for (TIntTableColumn* c : view.TableColumns()) {
    widgets::TBandedColumn b;
    b.Caption = c->Value("Caption").toString().isEmpty() ? c->FieldCaption() : c->Value("Caption").toString();
    b.Field = c->FieldIndex;
    b.Kind = components::ViewKindOf(*c);
    // A dimension switched off is left out of the request, so the result has no values for it and
    // its column is hidden whatever Visible says.
    b.Visible = c->Value("Visible").toBool() && (!c->IsDimension() || c->ColumnActive());
    b.Width = c->Value("Width").toLongLong() > 0 ? int(c->Value("Width").toLongLong()) : 100;
    b.BandIndex = int(c->Value("Position.BandIndex").toLongLong());
    b.RowIndex = int(c->Value("Position.RowIndex").toLongLong());
    b.LineCount = int(c->Value("Position.LineCount").toLongLong());
    b.ColIndex = int(FColumns.size());
    // A number column gets -1 here whatever its GroupIndex holds, so only text and dimension
    // columns can group.
    b.GroupIndex = c->IsNumberColumn() ? -1 : int(c->Value("GroupIndex").toLongLong());
    b.SortIndex = int(c->Value("SortIndex").toLongLong());
    b.SortOrder = SortOf(c->Value("SortOrder").toString());
    b.Editing =
        c->Value("Options.Editing").toBool() && (c->Kind() == client::fkDouble || c->Kind() == client::fkString);
    b.SummaryCalc = c->Value("SummaryCalc").toStringList();
    b.Look.Rules = TCellRules::Studio;
    if (c->IsNumberColumn()) {
      // The rule and the format are captured by value, so the cells keep the thresholds of this
      // renew until the next one reads the column again.
      const TThresholdRule rule = TThresholdRule::Of(*c);
      const QString format = c->Value("Format").toString();
      b.Format = [format](double v) { return widgets::FormatPattern(format, v); };
      b.Look.Number = true;
      b.Look.Layout = rule.Layout;
      b.Look.Align = Qt::AlignRight | Qt::AlignVCenter;
      b.Look.Color = [rule](const QModelIndex& i) {
        return rule.FontColor(i.data(data::TGroupTreeModel::NumberRole).toDouble(), QColor(Qt::black));
      };
      b.Look.Arrow = [rule](const QModelIndex& i) {
        return rule.Arrow(i.data(data::TGroupTreeModel::NumberRole).toDouble());
      };
      // The widget keeps this function, and the view or column may be deleted before it is called.
      // The pointers turn null then and the cell has no spark.
      QPointer<TIntTableView> owner(&view);
      QPointer<TIntTableColumn> column(c);
      b.Look.Spark = [owner, column](const QModelIndex& i, TGridSpark& oSpark) {
        return owner && column &&
               owner->LoadSpark(*column, i.data(data::TGroupTreeModel::RecordRole).toInt(), QColor(Qt::black), oSpark);
      };
    } else if (c->Value("TextColor").toLongLong() != TThresholdRule::kDefaultColor) {
      const QColor color = StudioColor(std::uint32_t(c->Value("TextColor").toLongLong()), QColor(Qt::black));
      b.Look.Color = [color](const QModelIndex&) { return color; };
    }
    columns.push_back(std::move(b));
    FColumns.emplace_back(c);
  }
  std::vector<widgets::TBandedBand> bands;
  for (const QVariant& v : view.Value("Bands").toList()) {
    const QVariantMap m = v.toMap();
    const QString fixed = m.value("FixedKind").toString();
    bands.push_back({m.value("Caption").toString(),
                     fixed == "fkLeft"    ? widgets::fkLeft
                     : fixed == "fkRight" ? widgets::fkRight
                                          : widgets::fkNone,
                     m.value("Visible", true).toBool(), m.value("Width", 0).toInt()});
  }
  widgets::TBandedOptions o;
  o.GroupByBox = view.Value("OptionsView.GroupByBox").toBool();
  o.GroupFooters = view.Value("OptionsView.GroupFooters").toString() != "gfInvisible";
  o.Footer = view.Value("OptionsView.Footer").toBool();
  o.Indicator = view.Value("OptionsView.Indicator").toBool();
  o.BandHeaders = view.Value("OptionsView.BandHeaders").toBool();
  o.ColumnAutoWidth = view.Value("OptionsView.ColumnAutoWidth").toBool();
  o.CellAutoHeight = view.Value("OptionsView.CellAutoHeight").toBool();
  o.FilterRow = view.Value("FilterRow.Visible").toBool();
  const QString find = view.Value("FindPanel.DisplayMode").toString();
  // A panel the user opened stays open when the view changes.
  o.FindOnDemand = find == "fpdmManual";
  // Reads the widget's present options, so it has to run before SetOptions replaces them;
  // otherwise a panel opened by the user in manual mode would close on each renew.
  o.FindPanel = find == "fpdmAlways" || (o.FindOnDemand && Banded->Options().FindPanel);
  o.FindButton = false;
  o.FindClearButton = false;
  o.FilterBox = view.Value("FilterBox.Visible").toString() == "fvAlways";
  o.FixedGroups = view.Value("OptionsBehavior.FixedGroups").toBool();
  o.FixedRows = view.Value("OptionsCustomize.DataRowFixing").toBool();
  o.Editing = view.Value("OptionsData.Editing").toBool();
  Banded->BeginUpdate();
  Banded->SetOptions(o);
  Banded->SetColumns(std::move(columns));
  Banded->SetBands(std::move(bands));
  Banded->SetFooterSummaries(Summaries(view, "Summary.FooterSummaryItems", FColumns, widgets::spFooter));
  Banded->SetGroupSummaries(Summaries(view, "Summary.DefaultGroupSummaryItems", FColumns, widgets::spGroup));
  Banded->SetTable(view.Result());
  // Comes after SetColumns, because each condition is set by banded column index, and inside the
  // update so that the conditions take effect together.
  ApplyFilter();
  Banded->EndUpdate();
  // Text in the filter row waits for this call. It runs before the rows are expanded, focused and
  // scrolled, so that those steps work on the filtered rows.
  Banded->ApplyPending();
  Banded->ExpandAll();
  if (view.FocusedRecord() >= 0) Banded->SetFocusedRecord(view.FocusedRecord());
  // Restored after the focus, so that any scrolling the focus causes does not decide the top row.
  // A negative record means there is none to restore.
  if (view.TopRecord() >= 0) ScrollToRecord(view.TopRecord());
  FRenewing = false;
}

void TTableGrid::TakeLayout() {
  if (!FView || FRenewing) return;
  FRenewing = true;
  // What a user changed in the widget is the columns' own, without a request.
  const std::vector<widgets::TBandedColumn>& shown = Banded->Columns();
  for (std::size_t i = 0; i < shown.size() && i < FColumns.size(); ++i) {
    // The three words are those that SortOf reads in Renew, so a sort taken from the widget comes
    // back as the same sort.
    if (TIntTableColumn* c = FColumns[i]) TakeBandedLayout(*c, shown[i], {"soNone", "soAscending", "soDescending"});
  }
  FRenewing = false;
}

// Starts at the row under the pixel (1, 1) and walks down past group rows, for which RecordOf is
// negative. With a group row on top and record 4 below it, the result is 4; with no rows the first
// index is invalid and the result is -1.
int TTableGrid::ShownTopRecord() const {
  widgets::TBandedTree* rows = Banded->Records();
  // A group row at the top stands for the first record below it.
  for (QModelIndex i = rows->indexAt(QPoint(1, 1)); i.isValid(); i = rows->indexBelow(i)) {
    const int record = Banded->Model()->RecordOf(i);
    if (record >= 0) return record;
  }
  return -1;
}

void TTableGrid::ScrollToRecord(int iRecord) {
  const QModelIndex i = Banded->Model()->IndexOfRecord(iRecord);
  // A record that the filter hides or the new result lacks has no index, and the rows then stay
  // where they are.
  if (i.isValid()) Banded->Records()->scrollTo(i, QAbstractItemView::PositionAtTop);
}

// Has to run with FRenewing set. Otherwise the first condition would raise FilterChanged, and
// TakeFilter would write the widget's half-set filter over the DataFilter of columns not yet
// reached.
void TTableGrid::ApplyFilter() {
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    TIntTableColumn* c = FColumns[i];
    if (!c) continue;
    const TColumnFilter f = DataFilterOf(c->FieldCaption(), c->Value("DataFilter").toStringList());
    const int column = int(i);
    if (!f.Operator.isEmpty()) Banded->SetFilterOperator(column, f.Operator);
    if (!f.Text.isEmpty()) Banded->SetFilterRowText(column, f.Text);
    if (!f.Values.isEmpty()) Banded->SetColumnFilterValues(column, f.Values);
  }
}

void TTableGrid::TakeFilter() {
  if (!FView || FRenewing) return;
  FRenewing = true;
  // Each column keeps its own conditions, without a request.
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    TIntTableColumn* c = FColumns[i];
    if (!c) continue;
    const int column = int(i);
    const TColumnFilter f{Banded->FilterOperator(column), Banded->FilterRowText(column),
                          Banded->ColumnFilterValues(column)};
    const QStringList lines = DataFilterLines(c->FieldCaption(), f);
    // FilterChanged does not say which column changed, so all are compared and only those that
    // differ are written. The qualified call uses TComponent's setter and bypasses an override in
    // the column.
    if (lines != c->Value("DataFilter").toStringList()) c->TComponent::SetValue("DataFilter", lines);
  }
  FRenewing = false;
}

namespace {

// The link over a grid of the view, and the table's Printer text.
struct TTablePrint {
  // Dereferences GetView() at once, so each caller checks for a view first. The constructor of
  // Grid fills it, and Report can read its rows straight away.
  explicit TTablePrint(TIntTable& iTable)
      : Grid(*iTable.GetView(), nullptr),
        Report(*Grid.Banded, iTable.GetView()->Value("PrinterCaption").toString(),
               PrintFilterLines(iTable.GetView()->ParentComponent(), iTable.GetView()->FilterNames())) {
    Link = widgets::TReportLinks::Instance().Make("TIntTable", Report);
    QPointer<TIntTable> table(&iTable);
    Printer.Get = [table] { return table ? table->Value("Printer").toString() : QString(); };
    Printer.Set = [table](const QString& iText) {
      if (table) table->SetValue("Printer", iText);
    };
    Printer.Modified = [table] {
      if (auto* f = table ? qobject_cast<TFrame*>(FrameOf(table)) : nullptr) f->AddModified();
    };
  }
  // The order of these members matters: Report is built over Grid.Banded and Link over Report, and
  // destruction runs the other way, so nothing is freed while a later member still uses it.
  TTableGrid Grid;
  widgets::TViewReportGrid Report;
  std::unique_ptr<widgets::TReportLink> Link;
  widgets::TPrinterText Printer;
};

}  // namespace

void PreviewTable(TIntTable& iTable, QWidget* iParent,
                  const std::function<void(const widgets::IPageSource&, widgets::TPageSetup&)>& iShow) {
  if (!iTable.GetView()) return;
  TTablePrint print(iTable);
  if (print.Link)
    widgets::PreviewLink(*print.Link, print.Printer, iParent, widgets::ComponentPrintTexts(iTable.Name()), iShow);
}

bool TablePdf(TIntTable& iTable, const QString& iFile, const QString& iOptions, QString* oError) {
  if (!iTable.GetView()) return false;
  TTablePrint print(iTable);
  return print.Link && widgets::PdfLink(*print.Link, print.Printer, iFile, widgets::TPdfOptions::FromText(iOptions),
                                        oError, widgets::ComponentPrintTexts(iTable.Name()));
}

// A table without a view reports the same status as an unknown file extension, so the status alone
// does not tell the two apart.
data::TExportStatus ExportTable(TIntTable& iTable, const QString& iFile) {
  if (!iTable.GetView()) return data::esUnknownKind;
  TTableGrid grid(*iTable.GetView(), nullptr);
  grid.Banded->ExpandAll();
  const widgets::TBandedExportSource source(*grid.Banded);
  return data::ExportRows(source, iFile, iTable.GetView()->Value("PrinterCaption").toString());
}

void TIntTable::PrintComponent(bool) { PreviewTable(*this, model::DataHost().Window); }

void TIntTable::ExportWithDialog() {
  TIntTableView* view = GetView();
  if (!view) return;
  // The table may be deleted while the dialog is open; the function that writes the file then
  // reports esUnknownKind instead of using a dangling pointer.
  QPointer<TIntTable> table(this);
  widgets::ExportWithSaveDialog(
      model::DataHost().Window, data::ExportKinds(data::erGrid), view->Value("PrinterCaption").toString(),
      [table](const QString& iFile) { return table ? ExportTable(*table, iFile) : data::esUnknownKind; },
      [](const QString& iMessage) { TDataView::ShowInfo(iMessage); });
}

std::unique_ptr<widgets::IPageSource> TIntTable::PrintPages() {
  if (!GetView()) return nullptr;
  // The pages refer to the link inside this object. Handing the shared pointer to the forwarding
  // source keeps grid, report and link alive as long as the pages are used.
  auto print = std::make_shared<TTablePrint>(*this);
  if (!print->Link) return nullptr;
  const widgets::IPageSource& pages = *print->Link;
  return std::make_unique<widgets::TForwardingPageSource>(pages, print);
}

widgets::TPageSetup TIntTable::PrintSetup() const { return widgets::PageSetupOfText(Value("Printer").toString()); }

QWidget* MakeTableGrid(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* table = qobject_cast<TIntTable*>(&iComponent);
  TIntTableView* view = table ? table->GetView() : nullptr;
  // A component that is no table, or a table without a view, still gets a plain widget, so the
  // caller has something to place and ApplyCommon something to set up.
  QWidget* w = view ? new TTableGrid(*view, iParent) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace zelq::studio
