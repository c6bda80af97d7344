/*
 * Edits a map chart on pages for its values, template image, colour ranges and filters.
 * LoadMapChart sets FChart and fills the pages; the callbacks built in the constructor fetch the
 * chart anew on each call. On the image page the selected item and a click on the template
 * together decide where the item's area lies, after which MarkRow and DrawImage bring the list and
 * the picture up to date. Drags onto the value and filter lists arrive through eventFilter, which
 * asks TakesDrag and hands over to Drop.
 */
#include "zelq/presenter/MapChartEditor.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "zelq/model/DataHost.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/WorkPropertyView.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::LnStr;
using model::TInspectorTarget;
using widgets::Named;

namespace {

// Serves both as the limit passed to the item query and as the sign in RefreshItems that an answer
// may be incomplete.
constexpr int kMaxItems = 10000;

// Formats a range with the separators of the current locale: Min 0 and Max 1000 give "0.00 -
// 1,000.00" where these are a point and a comma. A missing bound is read as 0.
QString RangeText(const QVariantMap& iRange) {
  const QLocale locale;
  const char32_t decimal = locale.decimalPoint().front().unicode(),
                 thousands = locale.groupSeparator().front().unicode();
  const auto number = [&](const char* iName) {
    return QString::fromStdString(client::FormatFloat("#,##0.00", iRange.value(iName).toDouble(), decimal, thousands));
  };
  return number("Min") + " - " + number("Max");
}

}  // namespace

TEditorMapChartForm::TEditorMapChartForm(inspector::TWorkInspector& iInspector)
    : TValueItemsEditor("EditorMapChartForm", iInspector) {
  setWindowTitle(LnStr("Collection"));
  // Reads FChart at call time. No chart is set while the constructor runs, so a pointer captured
  // here would not follow LoadMapChart; callers have to expect null.
  std::function<TIntMapChart*()> chart = [this] { return FChart.data(); };
  AddChecks(PropertiesTab(TabControl), chart, {{"EditNulls", "Show Nulls", "Nulls", {}}});
  // The callbacks answer for a missing chart themselves: adding and copying give -1, moving gives
  // false, and the rest do nothing.
  AddValuesPage(tlValues,
                {[chart]() -> model::TQueryComponent* { return chart(); },
                 [chart](client::TFieldKind k, client::TFieldCalc c, const QString& f, const QString& n) {
                   return chart() ? chart()->AddValue(k, c, f, n) : -1;
                 },
                 [chart](int i, const QString& n) { return chart() ? chart()->CopyValue(i, n) : -1; },
                 [chart](int i) {
                   if (chart()) chart()->DeleteValue(i);
                 },
                 [chart](int iFrom, int iTo) { return chart() && chart()->MoveValue(iFrom, iTo); },
                 // The item colours the map.
                 [chart](int i) {
                   if (!chart()) return;
                   const QVariantList items = chart()->Values();
                   // Skips an index that does not fit the chart's present values, such as -1 for
                   // no row.
                   if (i < 0 || i >= items.size()) return;
                   model::TEditScope edit(*chart());
                   chart()->SetValue("Value", items[i].toMap().value("FieldCaption").toString());
                 }},
                true);

  // The image: the items on the left, the template on the right.
  auto* imageTab = Named(new QWidget, "TabImage", LnStr("Image"));
  auto* imageLayout = new QVBoxLayout(imageTab);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = Named(new QSplitter(Qt::Horizontal, imageTab), "Splitter");
  auto* left = Named(new QWidget(splitter), "PanelItems");
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* itemsBar = Named(new QMenuBar(left), "MenuBarItems", "Menu");
  itemsBar->addAction(LnStr("Delete"), this, [this] { DeleteArea(); })->setObjectName("MenuItemsDelete");
  itemsBar->addAction(LnStr("Refresh"), this, [this] { RefreshItems(); })->setObjectName("MenuItemsRefresh");
  leftLayout->setMenuBar(itemsBar);
  ListViewItems = Named(new QListWidget(left), "ListViewItems", LnStr("Items"));
  // Lets Qt measure one row and use that size for the others, which matters with thousands of
  // items.
  ListViewItems->setUniformItemSizes(true);
  leftLayout->addWidget(ListViewItems);
  auto* popupItems = Named(new QMenu(ListViewItems), "PopupItems", "Items");
  popupItems->addAction(LnStr("Delete"), this, [this] { DeleteArea(); })->setObjectName("PopupItemsDelete");
  ListViewItems->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListViewItems, &QWidget::customContextMenuRequested, popupItems,
          [this, popupItems](const QPoint& iAt) { popupItems->popup(ListViewItems->viewport()->mapToGlobal(iAt)); });
  // Tied to the focus of the list itself, so the Delete key keeps its usual meaning in other
  // widgets of the form.
  auto* del = new QShortcut(QKeySequence::Delete, ListViewItems, nullptr, nullptr, Qt::WidgetShortcut);
  connect(del, &QShortcut::activated, this, [this] { DeleteArea(); });
  connect(ListViewItems, &QListWidget::currentRowChanged, this, [this] { DrawImage(); });
  auto* right = Named(new QWidget(splitter), "PanelImage");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* imageBar = Named(new QMenuBar(right), "MenuBarImage", "Menu");
  imageBar
      ->addAction(LnStr("Load"), this,
                  [this] {
                    QFileDialog dialog(this, LnStr("Load"), {},
                                       LnStr("Bitmap File") + " (*.bmp);;" + LnStr("All Files") + " (*)");
                    dialog.setObjectName("OpenDialog");
                    dialog.setOption(QFileDialog::DontUseNativeDialog);
                    dialog.setFileMode(QFileDialog::ExistingFile);
                    dialog.setDefaultSuffix("bmp");
                    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                      LoadTemplateFile(dialog.selectedFiles().first());
                  })
      ->setObjectName("MenuImageLoad");
  rightLayout->setMenuBar(imageBar);
  auto* scroll = Named(new QScrollArea(right), "ScrollImage");
  Image = Named(new QLabel, "Image", LnStr("Image"));
  // ClickImage takes a position in the label as a pixel of the template, so the picture must start
  // at the label's top left corner. Centring it would shift the stored areas.
  Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image->setCursor(Qt::CrossCursor);
  // Sends mouse presses on the picture to eventFilter, as a plain QLabel has no click signal.
  Image->installEventFilter(this);
  scroll->setWidget(Image);
  // Stretches the label over the visible area, so that clicks beside a small picture still arrive;
  // ClickImage takes them as a wish to remove the area.
  scroll->setWidgetResizable(true);
  scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  rightLayout->addWidget(scroll);
  splitter->addWidget(left);
  splitter->addWidget(right);
  left->setMinimumWidth(100);
  splitter->setSizes({200, 296});
  imageLayout->addWidget(splitter);
  TabControl->addTab(imageTab, LnStr("Image"));

  // The colour ranges: a move asks the server anew, as any change of a range does.
  TList ranges;
  ranges.Texts = [chart] {
    QStringList l;
    if (chart())
      for (const QVariant& v : chart()->Value("ColorRanges").toList()) l << RangeText(v.toMap());
    return l;
  };
  ranges.Target = [chart](int i) { return TInspectorTarget(chart(), "ColorRanges", i); };
  ranges.Delete = [this, chart](int i) {
    if (!chart()) return;
    chart()->DeleteRange(i);
    // The inspector may be showing the deleted range, or one whose index has just shifted, so it
    // is emptied before the list is refilled.
    if (FInspector) FInspector->ClearAll();
    RefillList(tlRanges);
  };
  ranges.Move = [chart](int iFrom, int iTo) {
    if (chart()) chart()->MoveRange(iFrom, iTo);
  };
  ranges.DoubleClick = [this, chart](int i) {
    if (!chart() || i < 0 || !FInspector) return;
    // The range has to be shown in the inspector first, since EditItem then opens its "Color"
    // entry.
    Show(TInspectorTarget(chart(), "ColorRanges", i));
    FInspector->EditItem("Color");
  };
  // Has to come before the menus below, which attach to this list through tlRanges.
  AddList("TabRanges", "Ranges", "ListViewRanges", ranges);
  AddMenu(tlRanges, "MenuRangesNew", "New", [this] { NewRange(); });
  AddDeleteMenu(tlRanges, "MenuRangesDelete");
  AddMoveMenus(tlRanges, "MenuRanges");
  auto* popupRanges = Named(new QMenu(FLists[tlRanges].List), "PopupRanges", "Ranges");
  popupRanges->addAction(LnStr("Delete"), this, [this] { FLists[tlRanges].Delete(SelectedRow(tlRanges)); })
      ->setObjectName("PopupRangesDelete");
  QListWidget* rangeList = FLists[tlRanges].List;
  rangeList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(rangeList, &QWidget::customContextMenuRequested, popupRanges,
          [popupRanges, rangeList](const QPoint& iAt) { popupRanges->popup(rangeList->viewport()->mapToGlobal(iAt)); });

  MenuNewFilter = AddFiltersPage(tlFilters, [chart]() -> model::TQueryComponent* { return chart(); });
  for (int list : {int(tlValues), int(tlFilters)}) {
    FLists[std::size_t(list)].List->setAcceptDrops(true);
    // In an item view, drag events go to the viewport rather than to the list, so the filter is
    // installed there.
    FLists[std::size_t(list)].List->viewport()->installEventFilter(this);
  }
  resize(496, 314);
}

// Fills the menus that depend on the chart's table and filters, then the lists, and finally
// queries the items for the image page. Null only resets FChart and leaves the lists as they are.
void TEditorMapChartForm::LoadMapChart(TIntMapChart* iChart) {
  FChart = iChart;
  if (!iChart) return;
  PlaceFor(*iChart);
  FillValueMenus(iChart->Table());
  FillFilters(MenuNewFilter, iChart);
  Refill();
  RefreshItems();
}

// Opens the same form directly on the image page, which is found by the object name given in the
// constructor.
void TEditorMapChartForm::LoadMapChartImage(TIntMapChart* iChart) {
  LoadMapChart(iChart);
  if (auto* tab = TabControl->findChild<QWidget*>("TabImage")) TabControl->setCurrentWidget(tab);
}

// Reads the stored name rather than the row's text, which may carry the "Active" suffix. Empty
// when no row is current.
QString TEditorMapChartForm::SelectedItem() const {
  const QListWidgetItem* row = ListViewItems->currentItem();
  return row ? row->data(Qt::UserRole).toString() : QString();
}

// Rebuilds the row's text from the stored name, so repeated calls do not pile up suffixes. An item
// with an area reads "Paris (Active)", one without reads "Paris". A row index that does not exist,
// such as -1, is ignored.
void TEditorMapChartForm::MarkRow(int iRow) {
  QListWidgetItem* row = ListViewItems->item(iRow);
  if (!row || !FChart) return;
  const QString item = row->data(Qt::UserRole).toString();
  row->setText(FChart->FindItem(item) >= 0 ? item + " (" + LnStr("Active") + ")" : item);
}

// Queries the items of the chart's reference and rebuilds the list. A blank reference empties the
// list but leaves the chart's areas alone.
void TEditorMapChartForm::RefreshItems() {
  if (!FChart) return;
  const QString reference = FChart->Value("Reference").toString().trimmed();
  if (reference.isEmpty()) {
    ListViewItems->clear();
    DrawImage();
    return;
  }
  QStringList items = inspector::LoadItems(EditorLookup(), reference, kMaxItems);
  // An empty answer or one cut at the limit says nothing about the items that are gone.
  if (items.isEmpty() || items.size() >= kMaxItems) {
    // With an empty list there is no selection change to trigger drawing, so the template is drawn
    // here. Otherwise the old rows and the picture stay as they were.
    if (ListViewItems->count() == 0) DrawImage();
    return;
  }
  items.sort(Qt::CaseInsensitive);
  // Must run before the rows are made, because MarkRow asks the chart which items have an area. It
  // gets a complete, non-empty list only; an answer of exactly 10000 items already counts as cut.
  FChart->CheckItems(items);
  FUpdate = true;
  ListViewItems->clear();
  for (const QString& item : items) {
    auto* row = new QListWidgetItem(item, ListViewItems);
    row->setData(Qt::UserRole, item);
    MarkRow(ListViewItems->count() - 1);
  }
  ListViewItems->setCurrentRow(0);
  FUpdate = false;
  DrawImage();
}

// Starts from the template each time, so the mark of the item selected before disappears. Painting
// detaches FShown from the shared image data, which leaves the chart's own template unmarked.
void TEditorMapChartForm::DrawImage() {
  FShown = FChart ? FChart->Template() : QImage();
  const QString item = SelectedItem();
  const int area = FChart && !item.isEmpty() ? FChart->FindItem(item) : -1;
  if (area >= 0 && !FShown.isNull()) {
    const QVariantMap a = FChart->Value("Areas").toList()[area].toMap();
    const int x = a.value("X").toInt(), y = a.value("Y").toInt();
    if (x >= 0 && y >= 0 && x <= FShown.width() && y <= FShown.height()) {
      QPainter p(&FShown);
      // The mark is a 16 pixel square centred on the area: at 50, 40 it reaches from 42, 32 to 58,
      // 48. Counted inwards from its edge, the white pen covers 1 to 6, then the black lines cover
      // 0 to 1 and 5 to 6. This leaves a white frame with black borders that shows on light and
      // dark maps, around an open 4 pixel centre. White has to come first, as the inner black line
      // lies on top of it.
      const QRectF square(x - 8, y - 8, 16, 16);
      const auto inset = [&](double d) { return square.adjusted(d, d, -d, -d); };
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.drawRect(inset(3.5));
      p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.drawRect(inset(0.5));
      p.drawRect(inset(5.5));
    }
  }
  Image->setPixmap(FShown.isNull() ? QPixmap() : QPixmap::fromImage(FShown));
}

// A click inside the template gives the selected item an area at that pixel; a click outside takes
// the area away. For a template 100 pixels wide, x counts as inside from 0 to 99. Without a
// template there is no inside, so a click removes the area.
void TEditorMapChartForm::ClickImage(const QPoint& iPixel) {
  const QString item = SelectedItem();
  if (!FChart || item.isEmpty()) return;
  const QImage plate = FChart->Template();
  if (!plate.isNull() && iPixel.x() >= 0 && iPixel.y() >= 0 && iPixel.x() <= plate.width() - 1 &&
      iPixel.y() <= plate.height() - 1)
    FChart->AddEditItem(item, iPixel.x(), iPixel.y());
  else
    FChart->DeleteItem(item);
  // Both steps look the item up in the chart again, so they must follow the change.
  MarkRow(ListViewItems->currentRow());
  DrawImage();
}

// Takes away the item's area, not its row: the item stays in the list without the "Active" suffix
// and can be placed again.
void TEditorMapChartForm::DeleteArea() {
  const QString item = SelectedItem();
  if (!FChart || item.isEmpty()) return;
  FChart->DeleteItem(item);
  MarkRow(ListViewItems->currentRow());
  DrawImage();
}

// The answer 0 turns white into transparent. When no prompt is installed the question is skipped
// and white stays as it is.
void TEditorMapChartForm::LoadTemplateFile(const QString& iFile) {
  if (!FChart) return;
  bool white = false;
  // The question comes only for a file that can be read; any other gets the message at once.
  if (QImageReader(iFile).canRead() && model::DataHost().Prompt)
    white = model::DataHost().Prompt->Ask(LnStr("Convert white to transparent?"), false) == 0;
  FChart->LoadTemplate(iFile, white);
  DrawImage();
}

// AddRange returns the index of the new range, which makes up the target passed to Added.
void TEditorMapChartForm::NewRange() {
  if (!FChart) return;
  const int index = FChart->AddRange();
  Added(TInspectorTarget(FChart, "ColorRanges", index));
}

void TEditorMapChartForm::NewFilter(const QString& iName) { AddFilterOf(FChart, iName); }

// Dimension and Double nodes from the database go to the values list only, and the filters list
// takes only what IsOwnFilterDrag accepts for this chart. Without a chart everything is refused.
bool TEditorMapChartForm::TakesDrag(int iList, const designer::TDragData& iData) const {
  if (!FChart) return false;
  if (iData.Kind == designer::dgDatabase)
    return iList == tlValues && (iData.NodeKind == "Dimension" || iData.NodeKind == "Double");
  return iList == tlFilters && IsOwnFilterDrag(FChart, iData);
}

// Repeats the TakesDrag check, so a refused drag changes nothing even when this is called
// directly. A dropped Dimension is added as a count of items, a Double as a sum.
bool TEditorMapChartForm::Drop(int iList, const designer::TDragData& iData) {
  if (!TakesDrag(iList, iData)) return false;
  if (iList == tlValues)
    NewValue(iData.NodeKind == "Dimension" ? client::fcCountItems : client::fcSum, iData.Name);
  else
    NewFilter(iData.Name);
  return true;
}

// Uses up a press on the picture, whose position is already relative to the label. Other events
// are offered to the drag handling of the lists, and what that does not take goes on to the base
// class.
bool TEditorMapChartForm::eventFilter(QObject* iWatched, QEvent* iEvent) {
  const QEvent::Type type = iEvent->type();
  if (iWatched == Image && type == QEvent::MouseButtonPress) {
    ClickImage(static_cast<QMouseEvent*>(iEvent)->position().toPoint());
    return true;
  }
  if (ListDragEvent(
          iWatched, iEvent, [this](int l, const designer::TDragData& d) { return TakesDrag(l, d); },
          [this](int l, const designer::TDragData& d) { Drop(l, d); }))
    return true;
  return TValueItemsEditor::eventFilter(iWatched, iEvent);
}

}  // namespace zelq::presenter
