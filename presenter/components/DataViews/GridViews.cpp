/*
 * Shows a table, tree or spark grid component in one grid widget and passes what the user does
 * back to the component. The widget takes the component's own model; on ViewChanged, Renew reads
 * options, font, looks, widths and place from the component again. The other way, signals of the
 * header, the cells, the selection and the scroll bar call the component's methods. FApplying is
 * up while Renew or ApplyWidths sets the widget, so that the signals this raises are not taken for
 * the user's. Column numbers in these signals count shown columns only, hence the steps through
 * ShownColumn.
 */
#include "GridViews.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>

#include "DataInput.h"
#include "EditScope.h"
#include "Spark.h"
#include "Table.h"
#include "Tree.h"
#include "zelq/widgets/grid/SparkChart.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::TCellLook;

// The value is a 32-bit number with alpha in the high byte: 0xFF336699 gives red 0x33, green 0x66,
// blue 0x99, fully opaque. A value that is no number reads as 0, which is fully transparent.
QColor GridFontColor(const TComponent& iGrid) {
  const auto c = std::uint32_t(iGrid.Value("TextSettings.FontColor").toLongLong());
  return c == 0xFF000000 ? QColor(0, 0, 0) : QColor::fromRgba(QRgb(c));
}

namespace {

// Any other text, an empty one too, centers the cell.
Qt::Alignment VerticalOf(const TComponent& iGrid) {
  const QString v = iGrid.Value("TextSettings.VertAlign").toString();
  return v == "Leading" ? Qt::AlignTop : v == "Trailing" ? Qt::AlignBottom : Qt::AlignVCenter;
}

Qt::Alignment HorizontalOf(const QString& iAlign) {
  return iAlign == "Center" ? Qt::AlignHCenter : iAlign == "Trailing" ? Qt::AlignRight : Qt::AlignLeft;
}

// The spark of a cell: the values of the row in the fields SparkFields names (numbers only).
bool LoadSpark(TDataComponent& iGrid, const TColumnRules& iRules, int iRow, const QColor& iDefault,
               TGridSpark& oSpark) {
  const client::TCommandTable* t = iGrid.Result().get();
  // Without a result there are no values to draw, and the cell gets no spark.
  if (!t) return false;
  // A text color of 0xFF000000 counts as not set, so the caller's default color is used for it.
  oSpark.Color = iRules.TextColor != 0xFF000000 ? QColor::fromRgba(QRgb(iRules.TextColor)) : iDefault;
  for (const QString& name : iRules.SparkFields) {
    const int f = t->FindIndex(name.toStdString());
    // A field that the result lacks, or that holds no numbers, is skipped: three names with one
    // unknown give a spark of two points, not a gap.
    if (f < 0 || t->Fields()[std::size_t(f)].FieldType != client::ftDouble) continue;
    double v = 0;
    if (auto* table = qobject_cast<TIntTable*>(&iGrid))
      v = table->View().Number(iRow, f);
    else if (auto* tree = qobject_cast<TIntTree*>(&iGrid))
      v = tree->Rows().Number(iRow, f);
    oSpark.Add(v, iRules.SparkColor(v, iDefault));
  }
  // True even if no field matched; the spark then has a color but no points.
  return true;
}

}  // namespace

// The rules are copied into the functions of the look, so a later change of the column shows only
// after the look is made again, as Renew does. Printing changes the colors only: numbers default
// to gray, and text to black.
TCellLook TableColumnLook(TDataComponent& iGrid, TComponent& iColumn, bool iPrinting) {
  const TColumnRules rules = TColumnRules::Of(iColumn);
  const bool tree = qobject_cast<TIntTree*>(&iGrid) != nullptr;
  const QColor font = iPrinting ? QColor(0x80, 0x80, 0x80) : GridFontColor(iGrid);
  TCellLook look;
  look.Rules = TCellRules::Presenter;
  look.Number = rules.Number;
  look.Layout = rules.Number ? rules.Layout : clText;
  look.Align = (rules.Number ? Qt::AlignRight : Qt::AlignLeft) | VerticalOf(iGrid);
  look.NumberRole = data::TRowViewModel::NumberRole;
  // Only the table gets group rows here, filled with the grid's font color at 75 percent opacity;
  // a tree marks its sum rows with bold type below.
  if (!tree) {
    look.GroupRole = data::TRowViewModel::GroupRole;
    QColor fill = GridFontColor(iGrid);
    fill.setAlphaF(0.75);
    look.GroupFill = fill;
  }
  const QColor textDefault = iPrinting ? QColor(0, 0, 0) : font;
  look.Color = [rules, font, textDefault, layout = look.Layout](const QModelIndex& i) {
    const double v = i.data(data::TRowViewModel::NumberRole).toDouble();
    // Plain text and arrows start from the text default, the other layouts from the font color. On
    // the screen both are the same color; in a print they are black and gray.
    return rules.Color(v, layout == clText || layout == clArrow ? textDefault : font);
  };
  look.Arrow = [rules](const QModelIndex& i) {
    return rules.Arrow(i.data(data::TRowViewModel::NumberRole).toDouble());
  };
  // The view can call the look after the component is gone; the guarded pointer is null by then.
  QPointer<TDataComponent> grid(&iGrid);
  look.Spark = [grid, rules, font](const QModelIndex& i, TGridSpark& oSpark) {
    return grid && LoadSpark(*grid, rules, i.row(), font, oSpark);
  };
  if (auto* t = qobject_cast<TIntTree*>(&iGrid)) {
    QPointer<TIntTree> p(t);
    look.Bold = [p](const QModelIndex& i) { return p && p->SumRow(i.row()); };
  }
  return look;
}

// ---- the grid ----

TComponentGrid::TComponentGrid(TDataComponent& iComponent, QWidget* iParent)
    : widgets::TDataGrid(iParent), FComponent(&iComponent) {
  QAbstractItemModel* model = nullptr;
  if (auto* t = qobject_cast<TIntTable*>(&iComponent)) model = &t->Model();
  if (auto* t = qobject_cast<TIntTree*>(&iComponent)) model = &t->Model();
  if (auto* s = qobject_cast<TIntSpark*>(&iComponent)) model = &s->Model();
  // This creates the selection model, so it must come before the connection to currentRowChanged
  // further down.
  setModel(model);
  // Dragging a column edge sends many resize signals. Each one restarts the 300 ms, so the widths
  // are written once, after the drag has come to rest.
  FWidthTimer.setSingleShot(true);
  FWidthTimer.setInterval(300);
  connect(&FWidthTimer, &QTimer::timeout, this, &TComponentGrid::CommitWidths);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    if (!FApplying) FWidthTimer.start();
  });
  connect(this, &widgets::TDataGrid::HeaderClicked, this, [this](int c) {
    if (!FComponent || !FComponent->Value("Options").toStringList().contains("HeaderClick")) return;
    if (auto* t = qobject_cast<TIntTable*>(FComponent.data())) t->HeaderClick(c);
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int iLogical, int, int iNewVisual) {
    if (FApplying || !FComponent) return;
    QPointer<TDataComponent> c = FComponent;
    // The component orders its columns itself; the header goes back to the model's order.
    QTimer::singleShot(0, this, [c, iLogical, iNewVisual] {
      // The zero timer lets the header finish its own move first. The component may be deleted in
      // between, so its guarded pointer is tested by the casts, which give null for null.
      if (auto* t = qobject_cast<TIntTable*>(c.data())) t->ColumnMoved(iLogical, iNewVisual);
      if (auto* t = qobject_cast<TIntTree*>(c.data())) t->ColumnMoved(iLogical, iNewVisual);
      if (auto* s = qobject_cast<TIntSpark*>(c.data())) s->ColumnMoved(iLogical, iNewVisual);
    });
  });
  connect(this, &widgets::TDataGrid::CellCommitted, this, [this](int iRow, int iColumn, const QString& iText) {
    // Tables and trees check and store the text themselves; a spark grid takes no input and drops
    // it.
    if (auto* t = qobject_cast<TIntTable*>(FComponent.data())) {
      if (TIntTableColumn* c = t->ShownColumn(iColumn)) CheckTableInputValue(*t, *c, iRow, iText);
    } else if (auto* t = qobject_cast<TIntTree*>(FComponent.data())) {
      if (TIntTreeColumn* c = t->ShownColumn(iColumn)) CheckTreeInputValue(*t, *c, iRow, iText);
    }
  });
  if (selectionModel())
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
      if (FApplying || !FComponent) return;
      // The place is stored before SelectionChanged, which may start a drilldown and with it
      // further changes of the view.
      FComponent->SetGridPlace(TopRow(), i.row());
      if (auto* t = qobject_cast<TIntTable*>(FComponent.data())) t->SelectionChanged(i.row());
      if (auto* t = qobject_cast<TIntTree*>(FComponent.data())) t->SelectionChanged(i.row());
      if (auto* s = qobject_cast<TIntSpark*>(FComponent.data())) s->SelectionChanged(i.row());
    });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!FApplying && FComponent) FComponent->SetGridPlace(TopRow(), currentIndex().row());
  });
  connect(&iComponent, &TDataComponent::ViewChanged, this, &TComponentGrid::Renew);
  connect(&iComponent, &TDataComponent::ScrollRequested, this, &TComponentGrid::ScrollBy);
  // The component may have been filled before this widget existed, so the first state is fetched
  // here and not awaited from a signal.
  Renew();
}

void TComponentGrid::ScrollBy(int iDx, int iDy) {
  QScrollBar* h = horizontalScrollBar();
  h->setValue(h->value() + iDx);
  QScrollBar* v = verticalScrollBar();
  // Without rows there is no height to convert with, so the pixels go to the bar as they are.
  if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel || !model() || model()->rowCount() == 0) {
    v->setValue(v->value() + iDy);
    return;
  }
  // Scrolled by rows: as many as the pixels hold, at least one for a page smaller than a row.
  const int height = std::max(1, rowHeight(std::max(0, TopRow())));
  const int rows = iDy / height;
  // With rows 21 pixels high, 50 pixels give 2 rows. A step of -10 divides to 0 and becomes one
  // row up, while 0 stays 0.
  v->setValue(v->value() + (rows != 0 ? rows : (iDy > 0) - (iDy < 0)));
}

void TComponentGrid::Renew() {
  if (!FComponent) return;
  TDataComponent& c = *FComponent;
  // Stays up until the last line. A return added in between would leave the grid ignoring the
  // user's selecting, scrolling and column changes.
  FApplying = true;
  const QStringList options = c.Value("Options").toStringList();
  setAlternatingRowColors(options.contains("AlternatingRowBackground"));
  setShowGrid(options.contains("ColLines") || options.contains("RowLines"));
  setSelectionBehavior(options.contains("RowSelect") ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  horizontalHeader()->setVisible(options.contains("Header"));
  horizontalHeader()->setSectionsMovable(options.contains("ColumnMove"));
  // With automatic widths the component works out the widths, so the user can't drag them;
  // setColumnWidth still works on a fixed section.
  horizontalHeader()->setSectionResizeMode(options.contains("ColumnResize") && !c.Value("ColumnAutoWidth").toBool()
                                               ? QHeaderView::Interactive
                                               : QHeaderView::Fixed);
  setEditTriggers(options.contains("Editing") ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                    QAbstractItemView::AnyKeyPressed
                                              : QAbstractItemView::NoEditTriggers);
  const double rowHeight = c.Value("RowHeight").toDouble();
  SetRowHeight(rowHeight > 0 ? int(rowHeight) : 21);
  // An empty family or a size of 0 keeps what the widget has, but bold and italic are set both
  // ways, so a style taken away disappears. The size is in pixels, held between 4 and 400.
  QFont f = font();
  const QString family = c.Value("TextSettings.Font.Family").toString();
  if (!family.isEmpty()) f.setFamily(family);
  const double size = c.Value("TextSettings.Font.Size").toDouble();
  if (size > 0) f.setPixelSize(int(std::clamp(size, 4.0, 400.0)));
  const QStringList style = c.Value("TextSettings.Font.Style").toStringList();
  f.setBold(style.contains("fsBold"));
  f.setItalic(style.contains("fsItalic"));
  setFont(f);
  // Looks are kept by column number. The old ones go first, as a column may have moved or been
  // hidden since.
  ClearLooks();
  Header()->TextColor = GridFontColor(c);
  if (auto* t = qobject_cast<TIntTable*>(&c)) {
    for (int m = 0; m < t->Model().columnCount(); ++m)
      if (TIntTableColumn* col = t->ShownColumn(m)) SetLook(m, TableColumnLook(c, *col, false));
    QPointer<TIntTable> p(t);
    Header()->SortMark = [p](int m) {
      const TIntTableColumn* col = p ? p->ShownColumn(m) : nullptr;
      if (!col) return smNone;
      const client::TSortOrder s = col->SortOrder();
      return s == client::soAsc ? smAsc : s == client::soDesc ? smDesc : smNone;
    };
    Header()->TextAlign = [p](int m) {
      const TIntTableColumn* col = p ? p->ShownColumn(m) : nullptr;
      return col ? HorizontalOf(col->Value("HeaderHorzAlign").toString()) : Qt::AlignLeft;
    };
  } else if (auto* t = qobject_cast<TIntTree*>(&c)) {
    for (int m = 0; m < t->Model().columnCount(); ++m)
      if (TIntTreeColumn* col = t->ShownColumn(m)) SetLook(m, TableColumnLook(c, *col, false));
    QPointer<TIntTree> p(t);
    // Clears the mark function; the tree shows no sort marks in its header.
    Header()->SortMark = nullptr;
    Header()->TextAlign = [p](int m) {
      const TIntTreeColumn* col = p ? p->ShownColumn(m) : nullptr;
      return col ? HorizontalOf(col->Value("HeaderHorzAlign").toString()) : Qt::AlignLeft;
    };
  } else if (auto* s = qobject_cast<TIntSpark*>(&c)) {
    QPointer<TIntSpark> p(s);
    for (int m = 0; m < s->Model().columnCount(); ++m) {
      TIntSparkColumn* col = s->ShownColumn(m);
      if (!col) continue;
      TCellLook look;
      look.Align = Qt::AlignLeft | VerticalOf(c);
      const auto text = std::uint32_t(col->Value("TextColor").toLongLong());
      const QColor color = text == 0xFF000000 ? GridFontColor(c) : QColor::fromRgba(QRgb(text));
      look.Color = [color](const QModelIndex&) { return color; };
      if (col->Chart())
        look.Paint = [p](QPainter& iPainter, const QRectF& iRect, const QModelIndex& i) {
          if (!p) return;
          // The colors are read at painting time, so they belong to the request whose data is
          // drawn.
          std::vector<widgets::TSparkSeriesColors> colors;
          for (const TIntSpark::TSeries& x : p->Series()) colors.push_back({x.Color, x.Min, x.Max, x.Negative});
          widgets::DrawSparkRow(iPainter, iRect.adjusted(2, 2, -2, -2), p->Data(), i.row(), p->Layout(), colors);
        };
      SetLook(m, look);
    }
    Header()->SortMark = nullptr;
    Header()->TextAlign = [p](int m) {
      const TIntSparkColumn* col = p ? p->ShownColumn(m) : nullptr;
      return col ? HorizontalOf(col->Value("HeaderHorzAlign").toString()) : Qt::AlignLeft;
    };
  }
  ApplyWidths();
  Place();
  Header()->viewport()->update();
  viewport()->update();
  FApplying = false;
}

void TComponentGrid::ApplyWidths() {
  if (!FComponent || !model()) return;
  // Renew calls this with the flag up, resizeEvent with it down. Putting the old value back keeps
  // it up for the Place that follows in Renew.
  const bool was = FApplying;
  FApplying = true;
  const std::vector<model::TComponent*> columns = FComponent->Columns();
  const std::vector<int> widths = FComponent->ColumnWidths(viewport()->width());
  FComponent->SetShownWidth(viewport()->width());
  int m = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The widths have an entry for hidden columns too, the grid's sections don't. With A shown, B
    // hidden and C shown, C takes widths[2] but is section 1.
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
  // The stored row can be -1 for none, or lie past the end of a shorter result: row 80 of now 50
  // rows becomes 49.
  const int top = std::clamp(FComponent->TopRow(), 0, rows - 1);
  scrollTo(model()->index(top, 0), QAbstractItemView::PositionAtTop);
  const int current = FComponent->CurrentRow();
  if (current >= 0 && current < rows) {
    // This raises currentRowChanged. Renew holds FApplying up, so restoring the row doesn't start
    // a drilldown.
    setCurrentIndex(model()->index(current, 0));
    if (selectionBehavior() == QAbstractItemView::SelectRows) selectRow(current);
  }
}

void TComponentGrid::CommitWidths() {
  // Automatic widths are worked out from the space there is and must not replace the stored ones.
  if (!FComponent || FComponent->Value("ColumnAutoWidth").toBool() || !model()) return;
  TEditScope edit(*FComponent);
  int m = 0;
  for (model::TComponent* col : FComponent->Columns()) {
    if (!col->Value("Visible").toBool()) continue;
    if (m >= model()->columnCount()) break;
    const int w = columnWidth(m++);
    // Compared with the width the stored value is shown at, so a column that wasn't dragged keeps
    // its value and causes no change.
    if (w != ShownWidth(col->Value("ColumnWidth").toDouble())) col->SetValue("ColumnWidth", double(w));
  }
}

void TComponentGrid::resizeEvent(QResizeEvent* iEvent) {
  widgets::TDataGrid::resizeEvent(iEvent);
  // The base class has laid out the viewport by now, so this is the new size. Only automatic
  // widths depend on it.
  if (FComponent) FComponent->SetShownSize(viewport()->size());
  if (FComponent && FComponent->Value("ColumnAutoWidth").toBool()) ApplyWidths();
}

namespace {
QWidget* Make(TComponent& iComponent, QWidget* iParent) {
  auto* d = qobject_cast<TDataComponent*>(&iComponent);
  // A component of another kind gets an empty widget, so the caller has something to place in any
  // case.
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
