/*
 * Edits a map chart: its properties, values, color ranges, filters and the areas that tie items to
 * points on a template picture. TMapChartImage shows the picture in a scroll area and reports each
 * press with its pixel and whether it hit the picture. The form turns a press into an area for the
 * focused item, or removes that area when the press fell outside. FItems holds the item list and
 * FFocusedItem the name of the focused one, so that focus can be restored by name after the grid
 * is refilled. After a change of areas the order is refill, then redraw, because the marker is
 * drawn for the row that has focus.
 */
#include "zelq/studio/MapChartEditor.h"

#include <QFileDialog>
#include <QLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

#include "MapChart/MapChart.h"
#include "zelq/client/Command.h"
#include "zelq/client/MapChartLines.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TInspectorTarget;

// ---- the picture control ----

class TMapChartCanvas : public QWidget {
public:
  // Starts without a parent; setWidget in the owner's constructor hands the canvas to the scroll
  // area. The reference stays valid because the owner then holds the canvas.
  explicit TMapChartCanvas(TMapChartImage& iOwner) : QWidget(nullptr), FOwner(iOwner) {
    setObjectName("ImageCanvas");
    setCursor(Qt::CrossCursor);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Drawn unscaled at the origin, so a canvas position is also a pixel of the picture.
    p.drawImage(0, 0, FOwner.FPicture);
  }
  // The position is relative to the canvas, not the viewport, so scrolling needs no correction.
  void mousePressEvent(QMouseEvent* iEvent) override { FOwner.Press(iEvent->position().toPoint()); }

private:
  TMapChartImage& FOwner;
};

TMapChartImage::TMapChartImage(QWidget* iParent) : QScrollArea(iParent), FCanvas(new TMapChartCanvas(*this)) {
  setObjectName("Image");
  // Lets the canvas grow to fill the viewport when the picture is smaller, so presses beside the
  // picture arrive too; the editor uses them to remove an area.
  setWidgetResizable(true);
  setWidget(FCanvas);
}

void TMapChartImage::SetPicture(const QImage& iPicture, bool iKeepScroll) {
  // Read before the new size is set, since a change of size can move the scroll bars.
  const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
  FPicture = iPicture;
  // The minimum size keeps the canvas at least as large as the picture; without it a resizable
  // canvas would shrink to the viewport and leave nothing to scroll.
  FCanvas->setMinimumSize(iPicture.size());
  FCanvas->update();
  if (iKeepScroll) {
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
  } else {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
  }
}

void TMapChartImage::Press(const QPoint& iPixel) {
  // Pixels count from 0, so a picture 200 wide takes x from 0 to 199. A null picture has width 0,
  // and no pixel is inside it.
  const bool inside =
      iPixel.x() >= 0 && iPixel.y() >= 0 && iPixel.x() <= FPicture.width() - 1 && iPixel.y() <= FPicture.height() - 1;
  emit Pressed(iPixel, inside);
}

// ---- the editor ----

TEditorMapChartForm::TEditorMapChartForm(TEditorContext iContext)
    : TFieldEditorForm("EditorMapChartForm", std::move(iContext)) {
  BuildProperties();
  BuildValues();
  BuildImage();
  BuildRanges();
  AddFiltersPage();
}

TIntMapChart* TEditorMapChartForm::MapChart() const { return qobject_cast<TIntMapChart*>(Component()); }

void TEditorMapChartForm::LoadMapChart(model::TComponent* iChart) {
  Bind(iChart);
  LoadItems();
  // Starts the new picture at its top left corner. It is also needed when LoadItems returns early
  // for a chart without a reference and so draws nothing.
  DrawPicture(false);
  if (TIntMapChart* chart = MapChart(); chart && chart->TakeImagePageFirst())
    PageControl->setCurrentWidget(PageControl->findChild<QWidget*>("TabImage"));
}

void TEditorMapChartForm::BuildProperties() {
  QWidget* page = AddPage("TabProperties", "Properties");
  // The lambdas keep the bare iProperty pointer, so callers must pass string literals or other
  // text that outlives the form.
  const auto check = [this, page](const char* iName, const char* iCaption, const char* iProperty) {
    AddCheck(
        page, iName, iCaption, [this, iProperty] { return Component() && Component()->Value(iProperty).toBool(); },
        [this, iProperty](bool iChecked) {
          if (model::TFrame* f = Frame()) f->SetProperty(*Component(), iProperty, iChecked);
        });
  };
  check("EditBorder", "Border", "Border");
  check("EditNulls", "Show Nulls", "Nulls");
  // The expanding spacer takes up the free height and keeps the check boxes at the top.
  page->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TEditorMapChartForm::BuildValues() {
  QToolBar* bar = AddValueItemsPage(
      GridValuesView, [this](TEditorGrid& iGrid) { return FormatColumn(iGrid, "GridValuesViewFormat"); },
      ValueItemOps<TIntMapChart>([this] { return MapChart(); }));
  QAction* activate = AddCommand(bar, "MenuValuesActivate", "Activate", [this] { Activate(); });
  // AddCommand has already put the action on the bar. Removing it doesn't delete it, so the same
  // action can be inserted again before "MenuValuesVisual".
  bar->removeAction(activate);
  bar->insertAction(bar->findChild<QAction*>("MenuValuesVisual"), activate);
  AddPopup(*GridValuesView, "PopupValues",
           {{"MenuPopupValuesCopy", bar->findChild<QAction*>("MenuValuesCopy")},
            {"MenuPopupValuesDelete", GridValuesView->DeleteAction},
            {"", nullptr},
            {"MenuPopupValuesActivate", activate}});
}

void TEditorMapChartForm::BuildImage() {
  QWidget* page = AddPage("TabImage", "Image");
  auto* bars = new QWidget(page);
  bars->setObjectName("PanelImageBars");
  bars->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(bars);
  row->setContentsMargins(0, 0, 0, 0);
  page->layout()->addWidget(bars);
  QToolBar* items = AddBar(page, "BarItems", "Items");
  QToolBar* image = AddBar(page, "BarImage", "Image");
  for (QToolBar* bar : {items, image}) {
    // AddBar has placed the bar in the page's layout; it is taken out there and put in the shared
    // row, so both bars stand side by side.
    page->layout()->removeWidget(bar);
    row->addWidget(bar);
  }
  row->addStretch();
  auto* splitter = new QSplitter(Qt::Horizontal, page);
  splitter->setObjectName("SplitterImage");
  GridItemsView = AddGrid(page, "GridItemsView");
  page->layout()->removeWidget(GridItemsView);
  splitter->addWidget(GridItemsView);
  Image = new TMapChartImage(splitter);
  splitter->addWidget(Image);
  // Index 1 is the picture, which gets the extra width when the window grows.
  splitter->setStretchFactor(1, 1);
  // Only a box layout accepts a stretch factor, which gives the splitter the remaining height.
  if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
    box->addWidget(splitter, 1);
  else
    page->layout()->addWidget(splitter);

  TGridColumn active{"GridItemsViewActive", "Active", ckCheck};
  active.Width = 50;
  active.Get = [this](int iRow) {
    const TIntMapChart* chart = MapChart();
    // The tick isn't stored anywhere: it is on exactly when the chart has an area for the item.
    return QVariant(chart && iRow < FItems.size() && chart->FindItem(FItems[iRow]) >= 0);
  };
  active.Set = [this](int iRow, const QVariant& iValue) {
    // An area is placed only on the picture: ticking changes nothing.
    if (!iValue.toBool() && iRow < FItems.size()) {
      if (TIntMapChart* chart = MapChart()) chart->DeleteItem(FItems[iRow]);
      DrawPicture(true);
    }
    // Runs after ticking as well, so that a tick without an area is read again from the chart and
    // goes off.
    RefillItems();
    return QString();
  };
  GridItemsView->AddColumn(active);
  TGridColumn item{"GridItemsViewItem", "Item", ckReadOnly};
  item.Width = 150;
  item.Get = [this](int iRow) { return iRow < FItems.size() ? QVariant(FItems[iRow]) : QVariant(); };
  GridItemsView->AddColumn(item);
  // Setting DeleteAction lets the popup below share this command; it removes the item's area, not
  // the item.
  GridItemsView->DeleteAction = AddCommand(items, "MenuItemsDelete", "Delete", [this] { DeleteArea(); });
  AddCommand(items, "MenuItemsRefresh", "Refresh", [this] { LoadItems(); });
  AddCommand(image, "MenuImageLoad", "Load", [this] { LoadTemplate(); });
  AddPopup(*GridItemsView, "PopupItems", {{"MenuPopupItemsDelete", GridItemsView->DeleteAction}});
  connect(GridItemsView, &TEditorGrid::FocusedRowChanged, this, [this](int iRow) {
    // Focus changes during an update must not overwrite FFocusedItem, which is what the focus is
    // restored from.
    if (Updating()) return;
    FFocusedItem = iRow >= 0 && iRow < FItems.size() ? FItems[iRow] : QString();
    DrawPicture(true);
  });
  connect(Image, &TMapChartImage::Pressed, this, &TEditorMapChartForm::PressPicture);
}

void TEditorMapChartForm::BuildRanges() {
  QWidget* page = AddPage("TabRanges", "Ranges");
  QToolBar* bar = AddBar(page, "BarRanges", "Ranges");
  GridRangesView = AddGrid(page, "GridRangesView");
  BindCollection(*GridRangesView, "ColorRanges");
  TEditorGrid* grid = GridRangesView;
  for (const char* bound : {"Min", "Max"}) {
    TGridColumn c{QString("GridRangesView") + bound, bound, ckText};
    // The bound is shown as text with the decimal and group signs of the default locale, the same
    // locale the setter reads with.
    c.Get = [this, grid, bound](int iRow) {
      const QLocale locale;
      return QVariant(QString::fromStdString(
          client::FormatFloat("#,##0.####", TargetOf(*grid, iRow).Value(bound).toDouble(),
                              locale.decimalPoint().front().unicode(), locale.groupSeparator().front().unicode())));
    };
    c.Set = [this, grid, bound](int iRow, const QVariant& iValue) {
      bool ok = false;
      double v = QLocale().toDouble(iValue.toString().trimmed(), &ok);
      // Text that the locale can't read as a number is stored as 0.
      if (!ok) v = 0;
      const QString message = WriteValue(TargetOf(*grid, iRow), bound, v);
      if (!message.isEmpty()) return message;
      // The refill shows the stored number in the standard format in place of the typed text.
      FillGrid(*grid);
      RefreshInspector();
      return QString();
    };
    GridRangesView->AddColumn(c);
  }
  GridRangesView->AddColumn(ColorColumn(*GridRangesView, "GridRangesViewColor"));
  AddGridCommands(
      bar, *GridRangesView, "MenuRanges",
      [this] {
        TIntMapChart* chart = MapChart();
        if (!chart) return;
        // AddRange returns the index of the new range, which is used directly as the target to
        // select.
        SelectNew(TInspectorTarget(chart, "ColorRanges", chart->AddRange()));
      },
      [this] {
        TIntMapChart* chart = MapChart();
        const int row = GridRangesView->FocusedRow();
        if (!chart || row < 0 || row >= CountOf(*GridRangesView)) return;
        chart->DeleteRange(row);
        // CountOf is called after the deletion and so already gives the reduced count, while row
        // is still the old place.
        AfterDelete(*GridRangesView, CountOf(*GridRangesView), row);
      });
  AddPopup(*GridRangesView, "PopupRanges", {{"MenuPopupRangesDelete", GridRangesView->DeleteAction}});
}

// Acts on the focused value row; without a chart or a valid row it does nothing.
void TEditorMapChartForm::Activate() {
  TIntMapChart* chart = MapChart();
  const int row = GridValuesView->FocusedRow();
  if (!chart || row < 0 || row >= CountOf(*GridValuesView)) return;
  chart->ActivateValue(row);
  RefreshInspector();
}

void TEditorMapChartForm::FillControls() {
  // A refill focuses the first row; the focused item stays where it was.
  FocusItem(FFocusedItem);
  DrawPicture(true);
}

void TEditorMapChartForm::FocusItem(const QString& iItem) {
  // The copy is needed: FillControls passes FFocusedItem itself, and FocusRow can trigger the
  // handler that assigns FFocusedItem. Without it the name could change before the last line uses
  // it.
  const QString item = iItem;
  const int row = FItems.indexOf(item);
  // An item that is no longer in the list gives way to the first row, and an empty list to -1, no
  // focus. FFocusedItem follows the same choice.
  GridItemsView->FocusRow(row >= 0 ? row : (FItems.isEmpty() ? -1 : 0));
  FFocusedItem = row >= 0 ? item : (FItems.isEmpty() ? QString() : FItems.front());
}

void TEditorMapChartForm::RefillItems() {
  // Keeps the name, since filling the grid can move the focus and with it FFocusedItem.
  const QString item = FFocusedItem;
  FillGrid(*GridItemsView);
  FocusItem(item);
}

TInspectorTarget TEditorMapChartForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  // Items are plain names and not parts of a collection, so their rows have no inspector target.
  if (&iGrid == GridItemsView) return {};
  return TFieldEditorForm::TargetOf(iGrid, iRow);
}

int TEditorMapChartForm::CountOf(const TEditorGrid& iGrid) const {
  if (&iGrid == GridItemsView) return int(FItems.size());
  return TFieldEditorForm::CountOf(iGrid);
}

// Items can't be moved because their order comes from LoadItems. Of the remaining grids, any that
// is neither values nor ranges is treated as the filters grid.
bool TEditorMapChartForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  TIntMapChart* chart = MapChart();
  if (!chart || &iGrid == GridItemsView) return false;
  bool moved = false;
  if (&iGrid == GridValuesView)
    moved = chart->MoveValue(iFrom, iTo);
  else if (&iGrid == GridRangesView)
    moved = chart->MoveRange(iFrom, iTo);
  else
    moved = chart->MoveFilter(iFrom, iTo);
  if (moved) UpdateControls();
  return moved;
}

// ---- the items and the picture ----

void TEditorMapChartForm::LoadItems() {
  TIntMapChart* chart = MapChart();
  // Without a chart or a reference there is nothing to ask for, and the list shown so far stays.
  if (!chart || chart->Reference().isEmpty()) return;
  QStringList items;
  bool loaded = false;
  // Without a lookup, loaded stays false and items stays empty.
  if (HasLookup()) {
    client::TCommand command(*Context().Connection, true);
    command.Input() = client::MapChartItemsLines(chart->Reference().toStdString());
    // A failure is told by the runner.
    loaded = Context().Runner->Run(command, true);
    if (loaded) {
      const client::TCommandTable& table = command.Table();
      // When the result has no "Item" column the index is negative, and the loop condition then
      // skips all records.
      const int field = table.FindIndex("Item");
      for (int r = 0; field >= 0 && r < table.RecordCount(); ++r)
        items << QString::fromStdString(table.Value(r, field).AsString());
    }
  }
  // Sorted before names from the areas are added, so those names stand at the end of the list.
  items.sort(Qt::CaseInsensitive);
  // CheckItems compares the chart against the list, so it runs only when the list counts as
  // complete. Otherwise a loaded list is extended by the areas' items that it lacks, compared
  // without regard to case.
  if (client::ItemsAreComplete(loaded, std::size_t(items.size())))
    chart->CheckItems(items);
  else if (loaded)
    // A full list may leave items out: their areas stay, and so do they in the list.
    for (const auto& a : chart->AreaList())
      if (!items.contains(a.Item, Qt::CaseInsensitive)) items << a.Item;
  FItems = items;
  FillGrid(*GridItemsView);
  // A new list puts the focus on its first item, not on the one focused before.
  FocusItem(FItems.isEmpty() ? QString() : FItems.front());
  DrawPicture(true);
}

QString TEditorMapChartForm::FocusedItem() const {
  // Tolerates a grid that isn't built yet, and the row check covers both no focus and a row past
  // the list.
  const int row = GridItemsView ? GridItemsView->FocusedRow() : -1;
  return row >= 0 && row < FItems.size() ? FItems[row] : QString();
}

// Returns a copy of the template with a square mark at the focused item's area. The mark is
// painted on the copy only, so the chart's template stays unmarked. Without a focused item, or
// without an area for it, the plain copy comes back.
QImage TEditorMapChartForm::MarkedTemplate() const {
  TIntMapChart* chart = MapChart();
  if (!chart) return {};
  QImage copy = chart->TemplateImage();
  if (copy.isNull()) return copy;
  // A bitmap may be palette based, and QPainter can't paint on indexed images; the 32 bit format
  // also holds the pen's colors exactly.
  copy = copy.convertToFormat(QImage::Format_RGB32);
  const QString item = FocusedItem();
  const int area = item.isEmpty() ? -1 : chart->FindItem(item);
  if (area < 0) return copy;
  const components::TMapChartArea a = chart->AreaList()[std::size_t(area)];
  // An area that lies beyond the picture, as can happen with a smaller template, gets no mark.
  if (a.X < 0 || a.Y < 0 || a.X > copy.width() || a.Y > copy.height()) return copy;
  QPainter p(&copy);
  // Both corners belong to the rectangle: for an area at 100, 80 it runs from 90, 70 to 106, 86,
  // which is 17 pixels each way.
  const QRect square(QPoint(a.X - 10, a.Y - 10), QPoint(a.X + 6, a.Y + 6));
  // A light band 5 pixels wide goes down first, so the black outlines drawn over it show up on
  // dark pictures too.
  p.setPen(QPen(QColor(254, 254, 254), 5));
  p.drawPolygon(
      QPolygon({QPoint(square.left() + 2, square.top() + 2), QPoint(square.right() - 3, square.top() + 2),
                QPoint(square.right() - 3, square.bottom() - 3), QPoint(square.left() + 2, square.bottom() - 3)}));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // drawRect with a 1 pixel pen covers one pixel more than the rectangle's size, hence the -1. In
  // the example the outer frame spans x 90 to 106, and the inner one below spans 95 to 101.
  p.drawRect(square.adjusted(0, 0, -1, -1));
  p.drawRect(square.adjusted(5, 5, -6, -6));
  return copy;
}

void TEditorMapChartForm::DrawPicture(bool iKeepScroll) {
  // Image is null until its page has been built; a call before that does nothing.
  if (Image) Image->SetPicture(MarkedTemplate(), iKeepScroll);
}

void TEditorMapChartForm::PressPicture(const QPoint& iPixel, bool iInside) {
  TIntMapChart* chart = MapChart();
  const QString item = FocusedItem();
  if (!chart || item.isEmpty()) return;
  // A press on the picture sets the focused item's area to that pixel; a press beside it removes
  // the area.
  if (iInside)
    chart->AddEditItem(item, iPixel.x(), iPixel.y());
  else
    chart->DeleteItem(item);
  // The refill updates the ticks and restores the focus by name; the picture is then drawn with
  // the mark of that item.
  RefillItems();
  DrawPicture(true);
}

// Removes the focused item's area from the chart; the item itself stays in the list, with its tick
// off.
void TEditorMapChartForm::DeleteArea() {
  TIntMapChart* chart = MapChart();
  const QString item = FocusedItem();
  if (!chart || item.isEmpty()) return;
  chart->DeleteItem(item);
  RefillItems();
  DrawPicture(true);
}

void TEditorMapChartForm::LoadTemplate() {
  TIntMapChart* chart = MapChart();
  if (!chart) return;
  // AskTemplateFile, when set, supplies the file name in place of the dialog. An empty name means
  // cancelled and leaves the template alone.
  const QString file = AskTemplateFile ? AskTemplateFile()
                                       : QFileDialog::getOpenFileName(
                                             this, QString(), QString(),
                                             LnStr("Bitmap File") + " (*.bmp);;" + LnStr("All Files") + " (*.*)");
  if (file.isEmpty()) return;
  chart->LoadTemplate(file);
  // A new template starts at its top left corner, as the old scroll position belongs to another
  // picture.
  DrawPicture(false);
}

}  // namespace zelq::studio
