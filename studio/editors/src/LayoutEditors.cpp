/*
 * Provides two editor windows: one for the columns and rows of a grid layout, one for the pages of
 * a page control. In the first, columns and rows are lists of maps held in one property each; a
 * structural change reads the list, alters the copy and stores it whole, while a cell edit writes
 * a single value through WriteValue. In the second, the rows are live child components, so moving
 * and deleting go through the frame. After a change, SelectNew, AfterDelete or RefreshInspector
 * brings the view in line with the model.
 */
#include "zelq/studio/LayoutEditors.h"

#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <cmath>

#include "PageControl/PageControl.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;
using model::TComponent;
using model::TInspectorTarget;

namespace {

// An item without the values its table has as defaults, as the reader gives it, so that equal
// items compare equal.
QVariantMap Plain(const std::vector<model::TPropertyInfo>& iTable, QVariantMap iItem) {
  // Keys that the table doesn't list stay in the item. A key removed here has to be read back with
  // its default, as StyleOf does for "SizeStyle".
  for (const model::TPropertyInfo& p : iTable)
    if (iItem.contains(p.Name) && iItem.value(p.Name) == model::DefaultOf(p)) iItem.remove(p.Name);
  return iItem;
}

// An item stored without a style counts as a percent item.
QString StyleOf(const QVariant& iItem) { return iItem.toMap().value("SizeStyle", "ssPercent").toString(); }

// Rounds to the two decimals the Value cell shows: 33.3333 becomes 33.33.
double Round2(double iValue) { return std::round(iValue * 100) / 100; }

}  // namespace

// True when there is at least one percent item and all of them hold exactly the same value; other
// styles are ignored. Percent values 20 and 20 beside an absolute 50 give true, 20 and 30 give
// false, and a list without percent items gives false.
bool EqualShares(const QVariantList& iItems) {
  bool any = false;
  double share = 0;
  for (const QVariant& item : iItems) {
    if (StyleOf(item) != "ssPercent") continue;
    const double v = item.toMap().value("Value").toDouble();
    if (any && v != share) return false;
    any = true;
    share = v;
  }
  return any;
}

// ---- grid layout ----

TEditorGridForm::TEditorGridForm(TEditorContext iContext) : TEditorForm("EditorGridForm", std::move(iContext)) {
  BuildPage(true);
  BuildPage(false);
  PageControl->setCurrentWidget(TabColumns);
  resize(480, 340);
}

// Builds one tab with its bar, grid and popup. It runs once for columns and once for rows; the
// object names are derived from kind, and the lambdas carry iColumns to pick the matching
// collection later.
void TEditorGridForm::BuildPage(bool iColumns) {
  const QString kind = iColumns ? "Columns" : "Rows";
  QWidget* page = AddPage("Tab" + kind, kind);
  QToolBar* bar = AddBar(page, "Bar" + kind, kind);
  TEditorGrid* grid = AddGrid(page, "Grid" + kind + "View");
  const QString prefix = "Menu" + kind;
  AddGridCommands(
      bar, *grid, prefix, [this, iColumns] { NewItem(iColumns); }, [this, iColumns] { DeleteItem(iColumns); });
  // "Same Percent Value" sits between Delete and the moves.
  auto* same = new QAction(LnStr("Same Percent Value"), bar);
  same->setObjectName(prefix + "SamePercentValue");
  same->setToolTip(same->text());
  // insertAction puts the new action before the one at index 2, so this relies on AddGridCommands
  // having added at least three actions, with New and Delete first.
  bar->insertAction(bar->actions().at(2), same);
  connect(same, &QAction::triggered, this, [this, iColumns] { SamePercentValue(iColumns); });
  // The popup entry uses the grid's own delete action, so both places run the same command.
  QMenu* popup = AddPopup(*grid, "Popup" + kind, {{"MenuPopup" + kind + "Delete", grid->DeleteAction}});
  const QString view = "Grid" + kind + "View";
  grid->AddColumn({view + "Position",
                   "Position",
                   ckReadOnly,
                   {},
                   {},
                   0,
                   0,
                   1,
                   0,
                   70,
                   [](int iRow) { return QVariant(iRow + 1); },
                   nullptr,
                   nullptr});
  // The two lists run in parallel: the stored names first, then the captions shown for them in the
  // same order.
  TGridColumn style{
      view + "Style", "Style", ckCombo, {"ssAbsolute", "ssAuto", "ssPercent"}, {"Absolute", "Auto", "Percent"}};
  style.Width = 120;
  style.Get = [this, iColumns](int iRow) { return QVariant(StyleOf(Items(iColumns).value(iRow))); };
  style.Set = [this, iColumns, grid](int iRow, const QVariant& iText) {
    const QString value =
        ComboValue(grid->Column(grid->ColumnOf(grid->objectName() + "Style")), iText.toString(), "ssPercent");
    const QString message = WriteValue(TargetOf(*grid, iRow), "SizeStyle", value);
    if (!message.isEmpty()) return message;
    // The worksheet lays the panel out again after every edit: the value needs no nudge.
    FillGrid(*grid);
    RefreshInspector();
    return QString();
  };
  grid->AddColumn(std::move(style));
  TGridColumn value{view + "Value", "Value", ckFloat};
  value.Minimum = 0;
  value.Maximum = 1000000;
  value.Decimals = 2;
  value.Get = [this, iColumns](int iRow) {
    return QVariant(Round2(Items(iColumns).value(iRow).toMap().value("Value").toDouble()));
  };
  value.Set = [this, iColumns, grid](int iRow, const QVariant& iValue) {
    bool ok = false;
    const double v = iValue.toDouble(&ok);
    // Infinity and NaN convert without an error, so they need the separate finite test before they
    // could reach the model.
    if (!ok || !std::isfinite(v)) return LnStr("Invalid property value.");
    // What the cell showed, committed unchanged, keeps the exact value behind it.
    const double old = Items(iColumns).value(iRow).toMap().value("Value").toDouble();
    // With 33.3333 stored the cell shows 33.33; committing 33.33 returns here and the stored value
    // keeps its further digits.
    if (v == Round2(old)) return QString();
    const QString message = WriteValue(TargetOf(*grid, iRow), "Value", v);
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  grid->AddColumn(std::move(value));
  // CollectionOf, CountOf and MoveItem tell the two grids apart by comparing with GridColumnsView,
  // so these members must be set before a component is loaded.
  if (iColumns) {
    TabColumns = page;
    BarColumns = bar;
    GridColumnsView = grid;
    PopupColumns = popup;
  } else {
    TabRows = page;
    BarRows = bar;
    GridRowsView = grid;
    PopupRows = popup;
  }
}

void TEditorGridForm::LoadGrid(TComponent* iGrid) { Bind(iGrid); }

// Any grid other than GridColumnsView is taken for the rows grid.
QString TEditorGridForm::CollectionOf(const TEditorGrid& iGrid) const {
  return &iGrid == GridColumnsView ? "ColumnCollection" : "RowCollection";
}

// Returns a copy of the list, empty when no component is bound. Changes to it take effect only
// through Store.
QVariantList TEditorGridForm::Items(bool iColumns) const {
  return Component() ? Component()->Value(iColumns ? "ColumnCollection" : "RowCollection").toList() : QVariantList();
}

// Replaces the whole collection in one property write; false means that there was no frame or that
// the write was refused.
bool TEditorGridForm::Store(bool iColumns, const QVariantList& iItems) {
  model::TFrame* frame = Frame();
  return frame && frame->SetProperty(*Component(), iColumns ? "ColumnCollection" : "RowCollection", iItems);
}

TInspectorTarget TEditorGridForm::TargetOf(const TEditorGrid& iGrid, int iRow) const {
  return {Component(), CollectionOf(iGrid), iRow};
}

int TEditorGridForm::CountOf(const TEditorGrid& iGrid) const { return int(Items(&iGrid == GridColumnsView).size()); }

bool TEditorGridForm::MoveItem(TEditorGrid& iGrid, int iFrom, int iTo) {
  const bool columns = &iGrid == GridColumnsView;
  QVariantList items = Items(columns);
  // Both indexes must name existing items. iTo is the item's final place: moving 0 to 2 in A, B, C
  // gives B, C, A.
  if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size()) return false;
  items.move(iFrom, iTo);
  return Store(columns, items);
}

// Appends a percent item and selects it. Shares 25 and 25 become 1, 1 and 1; shares 30 and 70 stay
// and the new item gets 20. An empty list has no equal shares, so its first item gets 20 as well.
void TEditorGridForm::NewItem(bool iColumns) {
  if (!Component()) return;
  const model::TPropertyInfo* info = Component()->Class().Find(iColumns ? "ColumnCollection" : "RowCollection");
  if (!info) return;
  QVariantList items = Items(iColumns);
  // Must be asked before the new item is appended, since its value of 20 would usually make the
  // shares unequal.
  const bool equal = EqualShares(items);
  items << Plain(info->Item, {{"SizeStyle", "ssPercent"}, {"Value", 20.0}});
  // Equal shares stay equal: every percent item, the new one too, gets the share 1.
  if (equal)
    for (QVariant& item : items)
      if (StyleOf(item) == "ssPercent") {
        // toMap returns a copy, so the changed map has to be assigned back to the list element.
        QVariantMap m = item.toMap();
        m["Value"] = 1.0;
        item = Plain(info->Item, m);
      }
  if (!Store(iColumns, items)) return;
  SelectNew(TInspectorTarget(Component(), iColumns ? "ColumnCollection" : "RowCollection", int(items.size()) - 1));
}

void TEditorGridForm::DeleteItem(bool iColumns) {
  TEditorGrid& grid = iColumns ? *GridColumnsView : *GridRowsView;
  const int row = grid.FocusedRow();
  QVariantList items = Items(iColumns);
  if (row < 0 || row >= items.size()) return;
  items.removeAt(row);
  if (!Store(iColumns, items)) return;
  // AfterDelete gets the count that remains and the row that was removed, so it must come after
  // the successful store.
  AfterDelete(grid, int(items.size()), row);
}

// Gives each percent item the share 1, which makes them equal whatever they held: 20, 30 and 50
// become 1, 1 and 1. Absolute and auto items keep their values, and without a percent item nothing
// is stored.
void TEditorGridForm::SamePercentValue(bool iColumns) {
  if (!Component()) return;
  const model::TPropertyInfo* info = Component()->Class().Find(iColumns ? "ColumnCollection" : "RowCollection");
  QVariantList items = Items(iColumns);
  bool any = false;
  for (QVariant& item : items)
    if (StyleOf(item) == "ssPercent") {
      QVariantMap m = item.toMap();
      m["Value"] = 1.0;
      item = Plain(info->Item, m);
      any = true;
    }
  if (!any || !Store(iColumns, items)) return;
  // Several rows may have changed at once, so the whole grid is refilled.
  FillGrid(iColumns ? *GridColumnsView : *GridRowsView);
  RefreshInspector();
}

// ---- page control ----

TEditorPageControlForm::TEditorPageControlForm(TEditorContext iContext)
    : TEditorForm("EditorPageControlForm", std::move(iContext)) {
  BarPages = AddBar(nullptr, "BarPages", "Pages");
  GridPagesView = AddGrid(nullptr, "GridPagesView");
  AddGridCommands(
      BarPages, *GridPagesView, "MenuPages", [this] { NewPage(); }, [this] { DeletePage(); });
  PopupPages = AddPopup(*GridPagesView, "PopupPages", {{"MenuPopupPagesDelete", GridPagesView->DeleteAction}});
  TGridColumn page{"GridPagesViewPage", "Page", ckText};
  page.Width = 200;
  // The page list is fetched anew on each call, and a row past its end yields an empty value.
  page.Get = [this](int iRow) {
    const auto pages = Pages();
    return iRow < int(pages.size()) ? pages[std::size_t(iRow)]->Value("Caption") : QVariant();
  };
  page.Set = [this](int iRow, const QVariant& iText) {
    const QString message = WriteValue(TargetOf(*GridPagesView, iRow), "Caption", iText.toString());
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  GridPagesView->AddColumn(std::move(page));
  TGridColumn visible{"GridPagesViewVisible", "Visible", ckCombo, {"True", "False"}, {"Yes", "No"}};
  visible.Get = [this](int iRow) {
    const auto pages = Pages();
    return iRow < int(pages.size())
               ? QVariant(pages[std::size_t(iRow)]->Value("TabVisible").toBool() ? "True" : "False")
               : QVariant();
  };
  visible.Set = [this](int iRow, const QVariant& iText) {
    // The cell delivers the caption, not the stored name, so the text is compared with the
    // translated "Yes", ignoring case and outer blanks. Other text is written as false.
    const bool yes = iText.toString().trimmed().compare(LnStr("Yes"), Qt::CaseInsensitive) == 0;
    const QString message = WriteValue(TargetOf(*GridPagesView, iRow), "TabVisible", yes);
    if (message.isEmpty()) RefreshInspector();
    return message;
  };
  GridPagesView->AddColumn(std::move(visible));
  resize(420, 320);
}

void TEditorPageControlForm::LoadPageControl(TComponent* iPageControl) { Bind(iPageControl); }

// Empty when the bound component is not a page control, which also makes the row checks in the
// other methods fail.
std::vector<TComponent*> TEditorPageControlForm::Pages() const {
  auto* control = qobject_cast<components::TIntPageControl*>(Component());
  return control ? control->Pages() : std::vector<TComponent*>();
}

// A row is a component of its own here, not an index into a collection; a row out of range gives
// an empty target.
TInspectorTarget TEditorPageControlForm::TargetOf(const TEditorGrid&, int iRow) const {
  const auto pages = Pages();
  return iRow >= 0 && iRow < int(pages.size()) ? TInspectorTarget(pages[std::size_t(iRow)]) : TInspectorTarget();
}

int TEditorPageControlForm::CountOf(const TEditorGrid&) const { return int(Pages().size()); }

bool TEditorPageControlForm::MoveItem(TEditorGrid&, int iFrom, int iTo) {
  const auto pages = Pages();
  model::TFrame* frame = Frame();
  if (!frame || iFrom < 0 || iFrom >= int(pages.size()) || iTo < 0 || iTo >= int(pages.size())) return false;
  // The control holds its pages only: a page's place among them is its place among its children.
  const auto children = Component()->Children();
  // MoveComponent wants a place among the children, so the target page's index among the pages is
  // translated by looking that page up in the child list.
  const auto at = std::find(children.begin(), children.end(), pages[std::size_t(iTo)]);
  return frame->MoveComponent(*pages[std::size_t(iFrom)], int(at - children.begin()));
}

void TEditorPageControlForm::NewPage() {
  QString caption;
  // A refused or cancelled prompt ends the command before anything is created.
  if (!AskText("Caption", LnStr("New"), caption)) return;
  NewPage(caption);
}

// Creates the page without asking for a caption. It needs a bound page control and a host; when no
// page comes back, the selection stays as it is.
void TEditorPageControlForm::NewPage(const QString& iCaption) {
  auto* control = qobject_cast<components::TIntPageControl*>(Component());
  if (!control || !Context().Host) return;
  TComponent* page = control->CreatePage(*Context().Host, iCaption);
  if (page) SelectNew(TInspectorTarget(page));
}

void TEditorPageControlForm::DeletePage() {
  const int row = GridPagesView->FocusedRow();
  // This list is taken before the deletion and isn't updated by it, hence the size minus one at
  // the end.
  const auto pages = Pages();
  model::TFrame* frame = Frame();
  if (!frame || row < 0 || row >= int(pages.size())) return;
  TComponent* page = pages[std::size_t(row)];
  {
    // The change of the active page and the deletion both happen while this edit object lives; the
    // block ends it before AfterDelete touches the grid.
    model::TFrameEdit edit(*frame);
    // The control shows another page: the next one, else the one before, else none.
    if (Component()->Value("ActivePage").toString().compare(page->Name(), Qt::CaseInsensitive) == 0) {
      // Of three pages, deleting row 1 activates row 2 and deleting row 2 activates row 1. For a
      // single page the result is -1, and the active page is set to an empty name.
      const int other = row + 1 < int(pages.size()) ? row + 1 : row - 1;
      frame->SetProperty(*Component(), "ActivePage", other >= 0 ? pages[std::size_t(other)]->Name() : QString());
    }
    if (!frame->DeleteComponent(page)) return;
  }
  AfterDelete(*GridPagesView, int(pages.size()) - 1, row);
}

}  // namespace zelq::studio
