/*
 * Binds a grid widget to a data component and keeps the two in step. TableColumnLook turns a
 * column's stored rules into per-cell callbacks. The constructor wires signals both ways: clicks,
 * moves, typed cells, scrolling and selection go to the component, and its ViewChanged comes back
 * as Renew, which rereads options, font, looks, widths and place. While FApplying is set, the
 * widths, scrolling and selection the grid sets itself are not reported as the user's.
 */
#include "GridViews.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>

#include "EditScope.h"
#include "Table/CellSpark.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::TCellLook;

QColor GridFontColor(const TComponent& iGrid) {
  const auto c = std::uint32_t(iGrid.Value("TextSettings.FontColor").toLongLong());
  return c == 0xFF000000 ? QColor(0, 0, 0) : QColor::fromRgba(QRgb(c));
}

Qt::Alignment GridVerticalAlign(const TComponent& iGrid) {
  const QString v = iGrid.Value("TextSettings.VertAlign").toString();
  return v == "Leading" ? Qt::AlignTop : v == "Trailing" ? Qt::AlignBottom : Qt::AlignVCenter;
}

namespace {

Qt::Alignment HorizontalOf(const QString& iAlign) {
  return iAlign == "Center" ? Qt::AlignHCenter : iAlign == "Trailing" ? Qt::AlignRight : Qt::AlignLeft;
}

// The spark of a cell: the values of the row in the fields SparkFields names (numbers only).
bool LoadSpark(TDataComponent& iGrid, const TColumnRules& iRules, int iRow, const QColor& iDefault,
               TGridSpark& oSpark) {
  const client::TCommandTable* t = iGrid.Result().get();
  if (!t) return false;
  // Opaque black as the rule's text colour counts as no colour of its own, so the spark takes the
  // default.
  oSpark.Color = iRules.TextColor != 0xFF000000 ? QColor::fromRgba(QRgb(iRules.TextColor)) : iDefault;
  components::AddFieldSparks(
      *t, iRules.SparkFields, [&](int f) { return iGrid.RowNumber(iRow, f); },
      [&](double v) { return iRules.SparkColor(v, iDefault); }, oSpark);
  return true;
}

}  // namespace

// The rules and colours are captured by value, so the callbacks do not need iColumn to live on; a
// later change to the column shows only once the look is built again, as Renew does.
TCellLook TableColumnLook(TDataComponent& iGrid, TComponent& iColumn, bool iPrinting) {
  const TColumnRules rules = TColumnRules::Of(iColumn);
  const QColor font = iPrinting ? QColor(0x80, 0x80, 0x80) : GridFontColor(iGrid);
  TCellLook look;
  look.Rules = TCellRules::Presenter;
  look.Number = rules.Number;
  look.Layout = rules.Number ? rules.Layout : clText;
  look.Align = (rules.Number ? Qt::AlignRight : Qt::AlignLeft) | GridVerticalAlign(iGrid);
  look.NumberRole = data::TRowViewModel::NumberRole;
  if (iGrid.GroupsRows()) {
    look.GroupRole = data::TRowViewModel::GroupRole;
    QColor fill = GridFontColor(iGrid);
    fill.setAlphaF(0.75);
    look.GroupFill = fill;
  }
  // In print, text and arrow cells default to black and the other layouts to mid grey; on screen
  // both are the grid's font colour.
  const QColor textDefault = iPrinting ? QColor(0, 0, 0) : font;
  look.Color = [rules, font, textDefault, layout = look.Layout](const QModelIndex& i) {
    const double v = i.data(data::TRowViewModel::NumberRole).toDouble();
    return rules.Color(v, layout == clText || layout == clArrow ? textDefault : font);
  };
  look.Arrow = [rules](const QModelIndex& i) {
    return rules.Arrow(i.data(data::TRowViewModel::NumberRole).toDouble());
  };
  // Spark and Bold ask the component when they are called, so they hold it weakly and answer false
  // once it is gone.
  QPointer<TDataComponent> grid(&iGrid);
  look.Spark = [grid, rules, font](const QModelIndex& i, TGridSpark& oSpark) {
    return grid && LoadSpark(*grid, rules, i.row(), font, oSpark);
  };
  look.Bold = [grid](const QModelIndex& i) { return grid && grid->BoldRow(i.row()); };
  return look;
}

// ---- the grid ----

TComponentGrid::TComponentGrid(TDataComponent& iComponent, QWidget* iParent)
    : widgets::TDataGrid(iParent), FComponent(&iComponent) {
  // Must come before the selection connection below: setModel gives the view a new selection
  // model, and a connection to an earlier one would hear nothing.
  setModel(&iComponent.Model());
  // Each step of a drag restarts the 300 ms, so the widths are written once the drag pauses, not
  // at every pixel.
  FWidthTimer.setSingleShot(true);
  FWidthTimer.setInterval(300);
  connect(&FWidthTimer, &QTimer::timeout, this, &TComponentGrid::CommitWidths);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    if (!FApplying) FWidthTimer.start();
  });
  connect(this, &widgets::TDataGrid::HeaderClicked, this, [this](int c) {
    if (!FComponent || !FComponent->Value("Options").toStringList().contains("HeaderClick")) return;
    FComponent->HeaderClick(c);
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int iLogical, int, int iNewVisual) {
    if (FApplying || !FComponent) return;
    // The call waits for the event loop so that the header finishes its own move before the
    // component reorders its columns. It is dropped if the grid is deleted meanwhile; the
    // component is checked separately.
    QPointer<TDataComponent> c = FComponent;
    // The component orders its columns itself; the header goes back to the model's order.
    QTimer::singleShot(0, this, [c, iLogical, iNewVisual] {
      if (c) c->ColumnMoved(iLogical, iNewVisual);
    });
  });
  connect(this, &widgets::TDataGrid::CellCommitted, this, [this](int iRow, int iColumn, const QString& iText) {
    if (FComponent) FComponent->CellTyped(iRow, iColumn, iText);
  });
  if (selectionModel())
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
      if (FApplying || !FComponent) return;
      FComponent->SetGridPlace(TopRow(), i.row());
      FComponent->SelectionChanged(i.row());
    });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // Place scrolls before it reads CurrentRow. Without the FApplying test that scroll would store
    // a new widget's current row, -1, over the remembered one.
    if (!FApplying && FComponent) FComponent->SetGridPlace(TopRow(), currentIndex().row());
  });
  connect(&iComponent, &TDataComponent::ViewChanged, this, &TComponentGrid::Renew);
  connect(&iComponent, &TDataComponent::ScrollRequested, this, &TComponentGrid::ScrollBy);
  Renew();
}

void TComponentGrid::ScrollBy(int iDx, int iDy) {
  QScrollBar* h = horizontalScrollBar();
  h->setValue(h->value() + iDx);
  QScrollBar* v = verticalScrollBar();
  if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel || !model() || model()->rowCount() == 0) {
    v->setValue(v->value() + iDy);
    return;
  }
  // Scrolled by rows: as many as the pixels hold, at least one for a page smaller than a row.
  const int height = std::max(1, rowHeight(std::max(0, TopRow())));
  // The division drops the remainder: with rows of 21 pixels, 100 down moves 4 rows, while 15
  // gives 0 and the next line makes it one row in the direction of iDy. An iDy of 0 moves nothing.
  const int rows = iDy / height;
  v->setValue(v->value() + (rows != 0 ? rows : (iDy > 0) - (iDy < 0)));
}

void TComponentGrid::Renew() {
  if (!FComponent) return;
  TDataComponent& c = *FComponent;
  // Stays set until the last line, so an early return added in between would leave the grid deaf
  // to the user's resizing, column moves, scrolling and selection.
  FApplying = true;
  const QStringList options = c.Value("Options").toStringList();
  setAlternatingRowColors(options.contains("AlternatingRowBackground"));
  setShowGrid(options.contains("ColLines") || options.contains("RowLines"));
  setSelectionBehavior(options.contains("RowSelect") ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  horizontalHeader()->setVisible(options.contains("Header"));
  horizontalHeader()->setSectionsMovable(options.contains("ColumnMove"));
  // Automatic widths win over ColumnResize, since a dragged width would be lost the next time the
  // grid is resized.
  horizontalHeader()->setSectionResizeMode(options.contains("ColumnResize") && !c.Value("ColumnAutoWidth").toBool()
                                               ? QHeaderView::Interactive
                                               : QHeaderView::Fixed);
  setEditTriggers(options.contains("Editing") ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                    QAbstractItemView::AnyKeyPressed
                                              : QAbstractItemView::NoEditTriggers);
  const double rowHeight = c.Value("RowHeight").toDouble();
  SetRowHeight(rowHeight > 0 ? int(rowHeight) : 21);
  // Starts from the grid's present font, so a missing family or a size of 0 keeps what is there; a
  // size of 2 is raised to 4 pixels.
  QFont f = font();
  const QString family = c.Value("TextSettings.Font.Family").toString();
  if (!family.isEmpty()) f.setFamily(family);
  const double size = c.Value("TextSettings.Font.Size").toDouble();
  if (size > 0) f.setPixelSize(int(std::clamp(size, 4.0, 400.0)));
  const QStringList style = c.Value("TextSettings.Font.Style").toStringList();
  f.setBold(style.contains("fsBold"));
  f.setItalic(style.contains("fsItalic"));
  setFont(f);
  ClearLooks();
  Header()->TextColor = GridFontColor(c);
  for (int m = 0; m < c.Model().columnCount(); ++m)
    if (TDataColumn* col = c.ShownAt(m)) SetLook(m, c.ColumnLook(*col, false));
  QPointer<TDataComponent> p(&c);
  Header()->SortMark = [p](int m) {
    const client::TSortOrder s = p ? p->ShownSortOrder(m) : client::soNone;
    return s == client::soAsc ? smAsc : s == client::soDesc ? smDesc : smNone;
  };
  Header()->TextAlign = [p](int m) {
    const TDataColumn* col = p ? p->ShownAt(m) : nullptr;
    return col ? HorizontalOf(col->Value("HeaderHorzAlign").toString()) : Qt::AlignLeft;
  };
  ApplyWidths();
  Place();
  Header()->viewport()->update();
  viewport()->update();
  FApplying = false;
}

void TComponentGrid::ApplyWidths() {
  if (!FComponent || !model()) return;
  // The flag is restored, not cleared: under Renew it must stay set for Place, while after a
  // resizeEvent it goes back to false.
  const bool was = FApplying;
  FApplying = true;
  const std::vector<model::TComponent*> columns = FComponent->Columns();
  const std::vector<int> widths = FComponent->ColumnWidths(viewport()->width());
  FComponent->SetShownWidth(viewport()->width());
  int m = 0;
  // The widths have an entry for hidden columns too, but the grid's sections count visible ones
  // only. With A, a hidden B and C, widths[2] goes to section 1.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i]->Value("Visible").toBool()) continue;
    if (m < model()->columnCount()) setColumnWidth(m, std::max(1, widths[i]));
    ++m;
  }
  FApplying = was;
}

void TComponentGrid::Place() {
  if (!FComponent || !model()) return;
  const int rows = model()->rowCount();
  if (rows == 0) return;
  // A remembered top of -1 becomes row 0, and one past the end becomes the last row: 50 with 20
  // rows gives 19.
  const int top = std::clamp(FComponent->TopRow(), 0, rows - 1);
  scrollTo(model()->index(top, 0), QAbstractItemView::PositionAtTop);
  const int current = FComponent->CurrentRow();
  // Unlike the top row, a current row outside the result is skipped, not clamped, so no other row
  // is selected in its place.
  if (current >= 0 && current < rows) {
    setCurrentIndex(model()->index(current, 0));
    if (selectionBehavior() == QAbstractItemView::SelectRows) selectRow(current);
  }
}

void TComponentGrid::CommitWidths() {
  // ColumnAutoWidth may have been switched on while the timer ran; computed widths must not
  // replace the stored ones they are worked out from.
  if (!FComponent || FComponent->Value("ColumnAutoWidth").toBool() || !model()) return;
  TEditScope edit(*FComponent);
  int m = 0;
  for (model::TComponent* col : FComponent->Columns()) {
    if (!col->Value("Visible").toBool()) continue;
    if (m >= model()->columnCount()) break;
    const int w = columnWidth(m++);
    // Compared as shown pixels, so a column nobody resized keeps its stored value, fraction
    // included.
    if (w != ShownWidth(col->Value("ColumnWidth").toDouble())) col->SetValue("ColumnWidth", double(w));
  }
}

void TComponentGrid::resizeEvent(QResizeEvent* iEvent) {
  widgets::TDataGrid::resizeEvent(iEvent);
  if (FComponent) FComponent->SetShownSize(viewport()->size());
  if (FComponent && FComponent->Value("ColumnAutoWidth").toBool()) ApplyWidths();
}

namespace {
QWidget* Make(TComponent& iComponent, QWidget* iParent) {
  auto* d = qobject_cast<TDataComponent*>(&iComponent);
  if (!d) return new QWidget(iParent);
  auto* grid = new TComponentGrid(*d, iParent);
  widgets::ApplyCommon(grid, iComponent);
  return grid;
}
}  // namespace

QWidget* MakeTableView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  return Make(iComponent, iParent);
}
QWidget* MakeTreeView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  return Make(iComponent, iParent);
}
QWidget* MakeSparkView(TComponent& iComponent, widgets::TWorksheetView&, QWidget* iParent) {
  return Make(iComponent, iParent);
}

}  // namespace zelq::presenter
