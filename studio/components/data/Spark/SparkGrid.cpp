// The widget of a spark grid: the banded table view of the grid kit over the view's rows table
// (one record a row), its chart column's cells painted as the row's series in data rows and
// left empty in group rows. The view's options give the filter box, the delayed filter row, the
// find panel, the group-by box, quick customisation, the indicator, automatic widths and the
// data row height; grouping, sorting, filtering and finding rebuild the rows on the client and
// send nothing. Grouping, sorting, widths and visibility a user changes go back to the columns
// (no request; the settings file keeps them); the focused and selected rows go to the view. The
// widget is made anew whenever the worksheet's widgets are rebuilt; what it shows lives on the
// view, so a rebuilt grid shows the same place.
#include "SparkGrid.h"

#include <QVBoxLayout>
#include <map>

#include "zelq/client/DataLines.h"

namespace zelq::studio {

namespace {

// The column's SortOrder is a TSortOrder ("soNone", "soAsc", "soDesc").
data::TViewSort SortOf(const QString& iOrder) {
  switch (client::NameIndex(client::SortOrderNames(), iOrder.toStdString(), client::soNone)) {
    case client::soAsc: return data::vsAsc;
    case client::soDesc: return data::vsDesc;
    default: return data::vsNone;
  }
}

}  // namespace

TSparkGrid::TSparkGrid(TIntSparkView& iView, QWidget* iParent) : QWidget(iParent), FView(&iView) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Banded = new widgets::TBandedView(this);
  Banded->setObjectName("SparkView");
  layout->addWidget(Banded);
  connect(&iView, &TIntSparkView::ViewChanged, this, &TSparkGrid::Renew);
  connect(Banded, &widgets::TBandedView::SelectionChanged, this, &TSparkGrid::TellSelection);
  connect(Banded, &widgets::TBandedView::FocusedRecordChanged, this, &TSparkGrid::TellSelection);
  for (auto signal : {&widgets::TBandedView::GroupingChanged, &widgets::TBandedView::SortingChanged,
                      &widgets::TBandedView::LayoutChanged})
    connect(Banded, signal, this, &TSparkGrid::TakeLayout);
  Renew();
}

// The banded view outlives this widget's members while it is freed, and it still reports its
// focus then.
TSparkGrid::~TSparkGrid() { disconnect(Banded, nullptr, this, nullptr); }

std::vector<widgets::TBandedColumn> SparkBandedColumns(TIntSparkView& iView,
                                                       std::vector<QPointer<TIntSparkColumn>>& oColumns,
                                                       const QColor& iBase) {
  oColumns.clear();
  std::vector<widgets::TBandedColumn> columns;
  QPointer<TIntSparkView> owner(&iView);
  for (TIntSparkColumn* c : iView.SparkColumns()) {
    widgets::TBandedColumn b;
    b.Caption = c->Value("Caption").toString().isEmpty() ? c->FieldCaption() : c->Value("Caption").toString();
    b.Field = iView.RowsField(*c);
    b.Kind = c->Chart() ? data::vkText : data::vkDimension;
    b.Visible = c->Value("Visible").toBool() && c->Active();
    b.Width = c->Value("Width").toLongLong() > 0 ? int(c->Value("Width").toLongLong()) : 80;
    b.ColIndex = int(oColumns.size());
    b.GroupIndex = int(c->Value("GroupIndex").toLongLong());
    b.SortIndex = int(c->Value("SortIndex").toLongLong());
    b.SortOrder = SortOf(c->Value("SortOrder").toString());
    const QString align = c->Value("Properties.Alignment.Horz").toString();
    b.Look.Align = (align == "taRightJustify" ? Qt::AlignRight
                    : align == "taCenter"     ? Qt::AlignHCenter
                                              : Qt::AlignLeft) |
                   Qt::AlignVCenter;
    if (c->Chart())
      // Group rows draw their text alone (the banded view's rule), so this paints data rows only.
      b.Look.Paint = [owner, iBase](QPainter& iPainter, const QRectF& iRect, const QModelIndex& i) {
        const int row = i.data(data::TGroupTreeModel::RecordRole).toInt();
        if (!owner || row < 0) return;
        // The series' colours stay readable on a selected row: the chart keeps the plain ground.
        if (iBase.isValid()) iPainter.fillRect(iRect.adjusted(1, 1, -1, -1), iBase);
        widgets::DrawSparkSeries(iPainter, iRect.adjusted(4, 4, -4, -4), owner->Data(), row, owner->Layout(),
                                 owner->SeriesColors());
      };
    columns.push_back(std::move(b));
    oColumns.emplace_back(c);
  }
  return columns;
}

widgets::TBandedOptions SparkBandedOptions(const TIntSparkView& iView) {
  widgets::TBandedOptions o;
  o.GroupByBox = iView.Value("OptionsView.GroupByBox").toBool();
  o.Indicator = iView.Value("OptionsView.Indicator").toBool();
  o.ColumnAutoWidth = iView.Value("OptionsView.ColumnAutoWidth").toBool();
  o.CellAutoHeight = false;
  o.FilterRow = iView.Value("FilterRow.Visible").toBool();
  // Without the delay every change of the filter row applies at once.
  o.FilterRowDelay = iView.Value("FilterRow.ApplyChanges").toString() == "fracDelayed" ? 500 : 0;
  o.FilterRowOperators = iView.Value("FilterRow.OperatorCustomization").toBool();
  o.FindPanel = iView.Value("FindPanel.DisplayMode").toString() == "fpdmAlways";
  o.FindButton = false;
  o.FindClearButton = false;
  const int recent = int(iView.Value("FindPanel.MRUItemsListCount").toLongLong());
  o.RecentCount = recent > 0 ? recent : 20;
  const QString box = iView.Value("FilterBox.Visible").toString();
  o.FilterBox = box != "fvNever";
  o.FilterBoxAlways = box == "fvAlways";
  o.FixedGroups = iView.Value("OptionsBehavior.FixedGroups").toBool();
  o.FixedRows = iView.Value("OptionsCustomize.DataRowFixing").toBool();
  o.QuickCustomization = iView.Value("OptionsCustomize.ColumnsQuickCustomization").toBool();
  o.Editing = false;
  o.DataRowHeight = std::max(0, int(iView.Value("OptionsView.DataRowHeight").toLongLong()));
  o.MultiSelect = iView.Value("OptionsSelection.MultiSelect").toBool();
  const QString lines = iView.Value("OptionsView.GridLines").toString();
  o.GridLines = lines == "glNone"         ? widgets::glNone
                : lines == "glVertical"   ? widgets::glVertical
                : lines == "glHorizontal" ? widgets::glHorizontal
                                          : widgets::glBoth;
  return o;
}

void TSparkGrid::Renew() {
  if (!FView || FRenewing) return;
  FRenewing = true;
  TIntSparkView& view = *FView;
  // A reconnect or another setting keeps what the user filtered by, column by column.
  struct TKept {
    QString Text, Operator;
    QStringList Values;
  };
  std::map<const TIntSparkColumn*, TKept> kept;
  for (std::size_t i = 0; i < FColumns.size() && int(i) < Banded->ColumnCount(); ++i)
    if (FColumns[i])
      kept[FColumns[i]] = {Banded->FilterRowText(int(i)), Banded->Columns()[i].FilterOperator,
                           Banded->ColumnFilterValues(int(i))};
  std::vector<widgets::TBandedColumn> columns =
      SparkBandedColumns(view, FColumns, Banded->palette().color(QPalette::Base));
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (const auto k = kept.find(FColumns[i]); k != kept.end()) columns[i].FilterOperator = k->second.Operator;
  Banded->BeginUpdate();
  Banded->SetOptions(SparkBandedOptions(view));
  Banded->SetColumns(std::move(columns));
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    const auto k = kept.find(FColumns[i]);
    if (k == kept.end()) continue;
    if (!k->second.Text.isEmpty()) Banded->SetFilterRowText(int(i), k->second.Text);
    if (!k->second.Values.isEmpty()) Banded->SetColumnFilterValues(int(i), k->second.Values);
  }
  Banded->SetTable(view.RowsTable());
  Banded->EndUpdate();
  Banded->ApplyPending();
  Banded->ExpandAll();
  if (view.FocusedRow() >= 0) Banded->SetFocusedRecord(view.FocusedRow());
  Banded->Records()->viewport()->update();
  FRenewing = false;
}

void TSparkGrid::TellSelection() {
  if (FRenewing || !FView) return;
  std::vector<int> rows = Banded->SelectedRecords();
  if (rows.size() < 2) rows.clear();
  FView->SetFocusedRow(Banded->FocusedRecord(), rows);
}

void TSparkGrid::TakeLayout() {
  if (!FView || FRenewing) return;
  FRenewing = true;
  // What a user changed in the widget is the columns' own, without a request.
  const std::vector<widgets::TBandedColumn>& shown = Banded->Columns();
  QStringList sorts;
  for (const std::string& n : client::SortOrderNames()) sorts << QString::fromStdString(n);
  for (std::size_t i = 0; i < shown.size() && i < FColumns.size(); ++i) {
    // Automatic widths are the widget's, not the column's; an inactive column stays hidden.
    if (TIntSparkColumn* c = FColumns[i])
      TakeBandedLayout(*c, shown[i], sorts, !FView->Value("OptionsView.ColumnAutoWidth").toBool(), c->Active());
  }
  // Headers a user moved put the columns in their new order; the grid shows it already.
  std::vector<std::pair<int, TIntSparkColumn*>> placed;
  for (std::size_t i = 0; i < shown.size() && i < FColumns.size(); ++i)
    if (FColumns[i]) placed.emplace_back(shown[i].ColIndex, FColumns[i]);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TIntSparkColumn*> order;
  for (const auto& [index, c] : placed) order.push_back(c);
  FView->ArrangeColumns(order);
  FRenewing = false;
}

QWidget* MakeStudioSparkView(model::TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  auto* holder = qobject_cast<TIntSpark*>(&iComponent);
  TIntSparkView* view = holder ? holder->View() : nullptr;
  QWidget* w = view ? static_cast<QWidget*>(new TSparkGrid(*view, iParent)) : new QWidget(iParent);
  widgets::ApplyCommon(w, iComponent);
  return w;
}

}  // namespace zelq::studio
