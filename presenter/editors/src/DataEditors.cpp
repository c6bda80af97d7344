/*
 * Builds the editor windows for tables, trees, spark grids and grid layouts and opens them by
 * name. TEditorFrame holds the shared machinery: AddList records a tab page with its list and
 * callbacks in FLists, and the derived constructors supply callbacks that read and change the
 * component. Selecting a row loads its target into the work inspector, and InspectorChange answers
 * with Refill, which rebuilds checks and lists from the component. FUpdate marks those rebuilds so
 * that widget signals do not start new edits. OpenPresenterEditor looks the name up in kEditors,
 * whose functions check the component and open the window.
 */
#include "zelq/presenter/DataEditors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "DataShared/EditScope.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterComponent.h"
#include "zelq/model/Language.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/presenter/ChartEditor.h"
#include "zelq/presenter/CollectionEditors.h"
#include "zelq/presenter/MapChartEditor.h"
#include "zelq/presenter/ValueEditors.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::DataHost;
using model::LnStr;
using model::ShowDataMessage;
using model::TComponent;
using model::TInspectorTarget;
using widgets::Named;

// A kind outside the five cases gives "Unknown" rather than failing, so a list line can still be
// built for it.
QString FieldKindCaption(client::TFieldKind iKind) {
  switch (iKind) {
    case client::fkDimension: return LnStr("Dimension");
    case client::fkDouble: return LnStr("Number");
    case client::fkString: return LnStr("Text");
    case client::fkCalcDouble: return LnStr("Calculated Number");
    case client::fkCalcString: return LnStr("Calculated Text");
    default: return LnStr("Unknown");
  }
}

// BindingOf works out the kind from the values and iDefault, while the caption is read straight
// from "FieldCaption". A grouped number captioned Sales reads "Sales (Number/Group)", an ungrouped
// one "Sales (Number)"; the words in brackets go through LnStr.
QString BindingText(const QVariantMap& iValues, client::TFieldKind iDefault) {
  const client::TBinding b = BindingOf(iValues, iDefault, nullptr);
  return Get(iValues, "FieldCaption").toString() + " (" + FieldKindCaption(b.Kind) +
         (b.HasGroups() ? "/" + LnStr("Group") : QString()) + ")";
}

// The fallbacks are static so that they outlive the call, whatever the returned lookup still
// refers to. The fallback runner answers false to every command, so a lookup made without a host
// fails its requests instead of using a null pointer.
inspector::TLookup EditorLookup() {
  static client::TConnection none;
  static struct TNobody : client::IRequestRunner {
    bool Run(client::TCommand&, bool) override { return false; }
  } nobody;
  // Runner and connection fall back separately: a host with a connection but no runner still
  // passes its own connection.
  return {DataHost().Runner ? *DataHost().Runner : static_cast<client::IRequestRunner&>(nobody),
          DataHost().Connection ? *DataHost().Connection : none, inspector::hpPresenterRules};
}

// The caption a new calculated entry or a copy takes: the one-line text dialog (an empty text
// refused); iGiven when a test or a script gives it.
bool AskCaption(QWidget* iParent, const QString& iDefault, const QString& iGiven, QString& oCaption) {
  // A given caption is taken as it stands, without the dialog and without the blank test at the
  // end.
  if (!iGiven.isEmpty()) {
    oCaption = iGiven;
    return true;
  }
  // Serves as the prompt when the host has none. It is declared before the dialog, so it is
  // destroyed after it and the dialog's reference stays valid.
  model::TRecordingPrompt nobody;
  inspector::TEditorStringForm dialog(inspector::dpPresenter, DataHost().Prompt ? *DataHost().Prompt : nobody, iParent);
  dialog.LoadString("Caption", iDefault, false);
  // On cancel oCaption keeps what the caller had in it. After acceptance it holds the text
  // untrimmed, and a text of blanks alone still gives false, so callers must go by the result and
  // not by oCaption.
  if (dialog.exec() != QDialog::Accepted) return false;
  oCaption = inspector::DialogResults().Text;
  return !oCaption.trimmed().isEmpty();
}

namespace {

// Gives one line for each filter name, in the order of "Filters", because the row number is later
// used as the index into that collection. A null component gives an empty list.
QStringList FilterLines(const TComponent* iComponent) {
  QStringList lines;
  auto* frame = iComponent ? qobject_cast<TComponent*>(model::FrameOf(const_cast<TComponent*>(iComponent))) : nullptr;
  for (const QString& name : model::FilterNames(iComponent ? iComponent->Value("Filters").toList() : QVariantList())) {
    // A component without a frame, or a name that finds no filter there, falls back to the bare
    // name. The line must not be dropped, or the rows after it would point at the wrong filters.
    const model::IFilter* f = frame ? model::FilterOf(frame->FindComponent(name)) : nullptr;
    lines << (f && !f->FilterReference().isEmpty() ? name + " (" + f->FilterReference() + ")" : name);
  }
  return lines;
}

}  // namespace

// Moves one entry of a list property by taking it out and putting it back at iTo: in A, B, C a
// move from 0 to 2 gives B, C, A. An index outside the list leaves the component untouched.
void MoveItem(TComponent& iComponent, const QString& iCollection, int iFrom, int iTo) {
  QVariantList items = iComponent.Value(iCollection).toList();
  if (iFrom < 0 || iFrom >= items.size() || iTo < 0 || iTo >= items.size()) return;
  items.move(iFrom, iTo);
  // The scope opens only after the indexes have passed, and it lasts until the function returns,
  // so the change below falls inside it. The qualified call runs TComponent's own SetValue, not an
  // override in the component's class.
  TEditScope edit(iComponent);
  iComponent.TComponent::SetValue(iCollection, items);
}

namespace {

// Switches a group of names in the "Options" list on or off together and writes the whole list
// back once.
void SetOption(TComponent& iGrid, const QStringList& iOptions, bool iOn) {
  QStringList options = iGrid.Value("Options").toStringList();
  for (const QString& o : iOptions) {
    // Removing before adding keeps an option from standing in the list twice when it was already
    // on; an option switched on again moves to the end.
    options.removeAll(o);
    if (iOn) options << o;
  }
  ChangeValue(iGrid, "Options", options);
}

// True only when all the given options are set. "Grid Lines" stands for ColLines and RowLines, so
// with just one of them on its box shows unchecked, and checking it turns on both.
bool HasOptions(const TComponent* iGrid, const QStringList& iOptions) {
  if (!iGrid) return false;
  const QStringList options = iGrid->Value("Options").toStringList();
  for (const QString& o : iOptions)
    if (!options.contains(o)) return false;
  return true;
}

}  // namespace

// The name set here matters beyond lookup: FillMenu uses it as the prefix for the names of the
// entries it puts in the menu.
QMenu* SubMenu(QMenu* iParent, const QString& iName, const QString& iCaption) {
  QMenu* m = iParent->addMenu(LnStr(iCaption));
  m->setObjectName(iName);
  return m;
}

// Rebuilds a menu with one entry per name. The names are shown untranslated, since they are the
// field or filter names that iRun receives.
void FillMenu(QMenu* iMenu, const QStringList& iNames, const std::function<void(const QString&)>& iRun) {
  // QMenu deletes the actions it owns here, and their connections go with them, so a second load
  // does not leave entries that run the earlier callback.
  iMenu->clear();
  for (const QString& n : iNames) {
    QAction* a = iMenu->addAction(n);
    // The entry Price in MenuNewNumber is named "MenuNewNumber_Price", which lets MenuAction find
    // it.
    a->setObjectName(iMenu->objectName() + "_" + n);
    // iRun and n are captured by copy because the entry is triggered long after this loop and its
    // caller have returned.
    QObject::connect(a, &QAction::triggered, iMenu, [iRun, n] { iRun(n); });
  }
  // An empty menu is greyed out in its parent rather than opening with nothing in it. A later fill
  // with names enables it again.
  iMenu->menuAction()->setEnabled(!iNames.isEmpty());
}

// Turns a move code into a target row: 0 is first, 1 up, 2 down, and anything else last. The
// result is -1 when there is nowhere to go: in 3 rows, row 2 moved down gives 3, which is past the
// end, and row 0 moved first gives 0, which is where it already is.
int MovedRow(int iHow, int iRow, int iCount) {
  const int to = iHow == 0 ? 0 : iHow == 1 ? iRow - 1 : iHow == 2 ? iRow + 1 : iCount - 1;
  return to < 0 || to >= iCount || to == iRow ? -1 : to;
}

// ---- the frame ----

TEditorFrame::TEditorFrame(const QString& iFormName, inspector::TWorkInspector& iInspector)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), FInspector(&iInspector) {
  Named(this, iFormName, iFormName);
  setWindowTitle(LnStr("Collection"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  TabControl = Named(new QTabWidget(this), "TabControl", "Tabs");
  layout->addWidget(TabControl, 1);
  ButtonClose = Named(new QPushButton(LnStr("Close")), "ButtonClose", LnStr("Close"));
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  // Changing tabs makes the inspector follow the new page: its current row is loaded, or the
  // inspector is cleared when no row is current. A page that is not in FLists, such as Properties,
  // matches nothing and leaves the inspector as it is.
  connect(TabControl, &QTabWidget::currentChanged, this, [this] {
    if (FUpdate) return;
    for (std::size_t l = 0; l < FLists.size(); ++l)
      if (FLists[l].Tab == TabControl->currentWidget()) {
        const int row = FLists[l].List->currentRow();
        if (row >= 0)
          Show(FLists[l].Target(row));
        else if (FInspector)
          FInspector->ClearAll();
      }
  });
  setGeometry(50, 50, 496, 314);
  inspector::TrackListener(this);
  // Registers the window with the inspector. closeEvent takes it out again, unless the closing
  // came from the inspector itself.
  iInspector.AddEditor(this);
}

TEditorFrame::~TEditorFrame() = default;

// The flag must be set before close(), because closeEvent reads it to skip the calls back into the
// inspector that started the closing.
void TEditorFrame::InspectorClose() {
  FInspectorClose = true;
  close();
}

// The target is ignored and the whole window is rebuilt, since a change of one property can alter
// list texts and check boxes alike.
void TEditorFrame::InspectorChange(const TInspectorTarget&) { Refill(); }

// Does nothing once the edited component is gone or when it has no TFrame, so it can be called at
// the end of any change.
void TEditorFrame::MarkModified() {
  if (TComponent* c = Edited())
    if (auto* f = qobject_cast<model::TFrame*>(model::FrameOf(c))) f->AddModified();
}

// The one way from this window's rows to the inspector. Invalid targets are dropped here, which
// spares the callers a test of their own.
void TEditorFrame::Show(const TInspectorTarget& iTarget) {
  if (FInspector && iTarget.Valid()) FInspector->Load(iTarget, true);
}

// Rebuilds one list from the component and selects the row that the inspector is showing. Clearing
// the widget loses its current row, so the selection has to be found again by comparing targets.
void TEditorFrame::RefillList(int iList) {
  // The old value is kept because Refill calls this with FUpdate already true. Resetting it to
  // false here would let the rest of that refill fire edits.
  const bool was = FUpdate;
  FUpdate = true;
  TList& l = FLists[std::size_t(iList)];
  l.List->clear();
  const QStringList texts = l.Texts ? l.Texts() : QStringList();
  // Constructing the item with the list as parent appends it, and the size hint fixes the row
  // height at 24.
  for (const QString& t : texts) (new QListWidgetItem(t, l.List))->setSizeHint(QSize(0, 24));
  if (FInspector) {
    const TInspectorTarget shown = FInspector->InspectedObject();
    for (int r = 0; r < texts.size(); ++r)
      if (l.Target && l.Target(r) == shown) l.List->setCurrentRow(r);
  }
  FUpdate = was;
}

void TEditorFrame::Refill() {
  // Without this flag setChecked would emit toggled, and AddCheck's handler would write the value
  // back to the component and mark the frame modified.
  FUpdate = true;
  for (auto& [box, get] : FChecks) box->setChecked(get());
  for (std::size_t l = 0; l < FLists.size(); ++l) RefillList(int(l));
  RefillOwn();
  FUpdate = false;
}

// Show comes first because RefillList selects the row whose target the inspector holds. Refilled
// the other way round, the list would still select the item shown before.
void TEditorFrame::Added(const TInspectorTarget& iTarget) {
  Show(iTarget);
  Refill();
  MarkModified();
}

// Call this after the item has left the component. It selects the neighbour that took its place,
// or clears the inspector when the list is now empty.
void TEditorFrame::Deleted(int iList, int iIndex) {
  // Cleared first, because the inspector may still be showing the item that was just removed.
  if (FInspector) FInspector->ClearAll();
  // Counted from the component through Texts, as the list widget still holds the old rows until
  // Refill. Deleting row 2 of 3 leaves a count of 2, and the clamp turns index 2 into row 1;
  // deleting row 0 selects the new row 0.
  const int count = FLists[std::size_t(iList)].Texts ? int(FLists[std::size_t(iList)].Texts().size()) : 0;
  if (count > 0) Show(FLists[std::size_t(iList)].Target(std::clamp(iIndex, 0, count - 1)));
  Refill();
  MarkModified();
}

// QListWidget gives -1 when no row is current.
int TEditorFrame::SelectedRow(int iList) const { return FLists[std::size_t(iList)].List->currentRow(); }

// Moves the current row by one of MovedRow's codes. Nothing happens without a current row, without
// a Move callback, or when the row is already at that end.
void TEditorFrame::MoveSelected(int iList, int iHow) {
  TList& l = FLists[std::size_t(iList)];
  const int row = l.List->currentRow(), count = l.List->count();
  if (row < 0 || !l.Move) return;
  const int to = MovedRow(iHow, row, count);
  if (to < 0) return;
  l.Move(row, to);
  RefillList(iList);
  // The moved row is selected by its new number, under FUpdate so that currentRowChanged does not
  // load it into the inspector again.
  FUpdate = true;
  l.List->setCurrentRow(to);
  FUpdate = false;
  MarkModified();
}

// Searches everything below the tab page, so it finds the buttons on the menu bar as well as
// entries nested in submenus; null when no action has that name.
QAction* TEditorFrame::MenuAction(int iList, const QString& iName) const {
  return FLists[std::size_t(iList)].Tab->findChild<QAction*>(iName);
}

// Accepts a dragged component only when it comes from the frame of iComponent, compared by name,
// and is a filter there. A drag of another kind or from another frame is refused.
bool IsOwnFilterDrag(const TComponent* iComponent, const designer::TDragData& iData) {
  auto* frame =
      iComponent ? qobject_cast<model::TFrame*>(model::FrameOf(const_cast<TComponent*>(iComponent))) : nullptr;
  return iData.Kind == designer::dgComponent && frame && frame->Name() == iData.Frame &&
         model::FilterOf(frame->FindComponent(iData.Name));
}

// Meant for an event filter: true says the event was for one of the lists and has been dealt with,
// false lets it run on. iTakes decides whether list l may accept the data, and iDrop runs on the
// drop itself, not while the drag hovers.
bool TEditorFrame::ListDragEvent(QObject* iWatched, QEvent* iEvent,
                                 const std::function<bool(int, const designer::TDragData&)>& iTakes,
                                 const std::function<void(int, const designer::TDragData&)>& iDrop) {
  const QEvent::Type type = iEvent->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  for (int l = 0; l < int(FLists.size()); ++l) {
    // Qt delivers drag events to the viewport of an item view, not to the view, so that is what is
    // compared.
    if (FLists[std::size_t(l)].List->viewport() != iWatched) continue;
    // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so after the type test above
    // the cast holds for all three.
    auto* drop = static_cast<QDropEvent*>(iEvent);
    designer::TDragData data;
    if (!designer::TDragData::FromMime(drop->mimeData(), data) || !iTakes(l, data)) {
      drop->ignore();
      // A refused drag also returns true, which keeps the list widget from handling it in its own
      // way.
      return true;
    }
    // Copy tells the drag source to keep its object: the drop adds a use of the component and does
    // not move it.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) iDrop(l, data);
    return true;
  }
  return false;
}

// Builds the page and returns its index in FLists. Callers write that index into their callbacks
// before this call, so pages must be added in the order of the tl constants, or a callback would
// act on another list.
int TEditorFrame::AddList(const QString& iTabName, const QString& iCaption, const QString& iListName, TList iList) {
  iList.Tab = Named(new QWidget, iTabName, LnStr(iCaption));
  auto* layout = new QVBoxLayout(iList.Tab);
  layout->setContentsMargins(0, 0, 0, 0);
  // mid(3) drops the "Tab" prefix, so "TabColumns" gives "MenuBarColumns". Page names need that
  // three letter prefix.
  iList.Bar = Named(new QMenuBar(iList.Tab), "MenuBar" + iTabName.mid(3), "Menu");
  layout->setMenuBar(iList.Bar);
  iList.List = Named(new QListWidget(iList.Tab), iListName, LnStr(iCaption));
  iList.List->setUniformItemSizes(true);
  iList.List->setContextMenuPolicy(Qt::ActionsContextMenu);
  layout->addWidget(iList.List);
  TabControl->addTab(iList.Tab, LnStr(iCaption));
  const int index = int(FLists.size());
  FLists.push_back(iList);
  QListWidget* list = iList.List;
  // The handlers capture the index and look the entry up in FLists on each call. A pointer to the
  // entry would dangle once a further page makes the vector reallocate.
  connect(list, &QListWidget::currentRowChanged, this, [this, index](int iRow) {
    if (!FUpdate && iRow >= 0 && FLists[std::size_t(index)].Target) Show(FLists[std::size_t(index)].Target(iRow));
  });
  connect(list, &QListWidget::itemDoubleClicked, this, [this, index, list] {
    if (FLists[std::size_t(index)].DoubleClick) FLists[std::size_t(index)].DoubleClick(list->currentRow());
  });
  // WidgetShortcut limits the Delete key to the moment when the list itself has the focus, so the
  // key keeps its usual meaning in other widgets of the window.
  auto* del = new QShortcut(QKeySequence::Delete, list, nullptr, nullptr, Qt::WidgetShortcut);
  connect(del, &QShortcut::activated, this, [this, index, list] {
    if (FLists[std::size_t(index)].Delete && list->currentRow() >= 0)
      FLists[std::size_t(index)].Delete(list->currentRow());
  });
  return index;
}

// The action sits directly on the menu bar and runs on a click, without opening a menu. Buttons
// appear in the order of the AddMenu calls.
QAction* TEditorFrame::AddMenu(int iList, const QString& iName, const QString& iCaption, std::function<void()> iRun) {
  QAction* a = FLists[std::size_t(iList)].Bar->addAction(LnStr(iCaption));
  a->setObjectName(iName);
  connect(a, &QAction::triggered, this, std::move(iRun));
  return a;
}

void TEditorFrame::AddMoveMenus(int iList, const QString& iPrefix) {
  // The position in this array is the code handed to MovedRow, so the two must keep the same
  // order. The words serve both as name endings and as captions: the prefix "MenuColumns" gives
  // "MenuColumnsFirst".
  const char* const moves[] = {"First", "Up", "Down", "Last"};
  for (int how = 0; how < 4; ++how)
    AddMenu(iList, iPrefix + moves[how], moves[how], [this, iList, how] { MoveSelected(iList, how); });
}

void TEditorFrame::AddDeleteMenu(int iList, const QString& iName) {
  // The list's Delete callback is looked up when the button is clicked, so the button and the
  // Delete key run the same code.
  AddMenu(iList, iName, "Delete", [this, iList] {
    if (SelectedRow(iList) >= 0) FLists[std::size_t(iList)].Delete(SelectedRow(iList));
  });
}

void TEditorFrame::AddChecks(QWidget* iTab, const std::function<TComponent*()>& iComponent,
                             const std::vector<TCheckRow>& iRows) {
  // A row with a Property becomes a box for one boolean value; a row with a null Property becomes
  // a box for its group of grid options.
  for (const TCheckRow& r : iRows)
    if (r.Property)
      AddValueCheck(iTab, r.Name, r.Caption, iComponent, r.Property);
    else
      AddOptionsCheck(iTab, r.Name, r.Caption, iComponent, r.Options);
}

// The column is loaded first because EditItem works on what the inspector holds; the item is named
// by its property, such as "Format".
void TEditorFrame::EditItemOf(TComponent* iColumn, const QString& iItem) {
  if (!iColumn || !FInspector) return;
  Show(TInspectorTarget(iColumn));
  FInspector->EditItem(iItem);
}

// The position is kept under the class name, not the component name, so two tables share one
// remembered place. closeEvent saves under the same key.
void TEditorFrame::PlaceFor(const TComponent& iComponent) {
  setWindowTitle(iComponent.Name());
  inspector::LoadEditorPosition(inspector::hpPresenterRules, *this, iComponent.ClassName(), TabControl);
}

template <class TGrid>
TEditorFrame::TList TEditorFrame::GridColumnList(std::function<TGrid*()> iGrid, int iList) {
  // The callbacks call iGrid afresh each time instead of keeping a pointer, because the window can
  // outlive its grid and then gets null. Texts is left unset here, since each kind of grid words
  // its own column lines; set it before AddList.
  TList columns;
  columns.Target = [iGrid](int i) { return TInspectorTarget(iGrid() ? iGrid()->Column(i) : nullptr); };
  columns.Delete = [this, iGrid, iList](int i) {
    if (!iGrid()) return;
    // The column is removed before Deleted runs, which counts the remaining rows to choose the
    // next selection.
    iGrid()->DeleteColumn(i);
    Deleted(iList, i);
  };
  columns.Move = [iGrid](int iFrom, int iTo) {
    if (iGrid()) iGrid()->MoveColumn(iFrom, iTo);
  };
  columns.DoubleClick = [this, iGrid](int i) { EditItemOf(iGrid() ? iGrid()->Column(i) : nullptr, "Format"); };
  return columns;
}

template <class TGrid>
void TEditorFrame::AddColumnMenus(int iList, std::function<TGrid*()> iGrid, bool iScript) {
  // AddList must have run for iList, since the buttons go onto that page's bar. "Format" reuses
  // the list's DoubleClick, so both open the same item.
  AddDeleteMenu(iList, "MenuColumnsDelete");
  AddMenu(iList, "MenuColumnsFormat", "Format",
          [this, iList] { FLists[std::size_t(iList)].DoubleClick(SelectedRow(iList)); });
  if (iScript)
    AddMenu(iList, "MenuColumnsVisualScript", "Visual Script", [this, iGrid, iList] {
      EditItemOf(iGrid() ? iGrid()->Column(SelectedRow(iList)) : nullptr, "VisualScript");
    });
  AddMoveMenus(iList, "MenuColumns");
}

QMenu* TEditorFrame::AddFiltersPage(int iList, const std::function<model::TQueryComponent*()>& iComponent) {
  // Adds the filter page shared by the table, tree and spark editors. iList must be the index that
  // AddList is about to give. The returned "New" menu is empty, and FillFilters fills it once a
  // component is loaded.
  TList filters;
  filters.Texts = [iComponent] { return FilterLines(iComponent()); };
  // A filter is addressed by its place in "Filters", so row i of the list must be entry i of the
  // collection, which FilterLines keeps.
  filters.Target = [iComponent](int i) { return TInspectorTarget(iComponent(), "Filters", i); };
  filters.Delete = [this, iComponent, iList](int i) {
    if (!iComponent()) return;
    iComponent()->DeleteFilter(i);
    Deleted(iList, i);
  };
  filters.Move = [iComponent](int iFrom, int iTo) {
    if (iComponent()) MoveItem(*iComponent(), "Filters", iFrom, iTo);
  };
  AddList("TabFilters", "Filters", "ListViewFilters", filters);
  QMenu* menu = Named(FLists[std::size_t(iList)].Bar->addMenu(LnStr("New")), "MenuFiltersNew", LnStr("New"));
  AddDeleteMenu(iList, "MenuFiltersDelete");
  AddMenu(iList, "MenuFiltersFind", "Find", [this, iComponent, iList] { FindFilterOf(iComponent(), iList); });
  AddMoveMenus(iList, "MenuFilters");
  return menu;
}

// Lists the names of the filters that LoadFormFilters finds in the component's frame. Without a
// component or a frame the list is empty, and FillMenu disables the menu.
void TEditorFrame::FillFilters(QMenu* iMenu, model::TQueryComponent* iComponent) {
  QStringList filters;
  if (model::TFrame* frame = iComponent ? iComponent->Frame() : nullptr)
    for (const auto& [caption, component] : inspector::LoadFormFilters(*frame)) filters << component->Name();
  TEditorFrame* self = this;
  // The entries live as long as the menu, which may be longer than the component. The QPointer
  // turns null when the component is destroyed, and AddFilterOf then returns without doing
  // anything.
  FillMenu(iMenu, filters, [self, component = QPointer<model::TQueryComponent>(iComponent)](const QString& n) {
    self->AddFilterOf(component, n);
  });
}

void TEditorFrame::AddFilterOf(model::TQueryComponent* iComponent, const QString& iName) {
  if (!iComponent) return;
  // A negative index means that no filter was added; the window and the modified state then stay
  // as they were.
  const int index = iComponent->AddFilter(iName);
  if (index >= 0) Added(TInspectorTarget(iComponent, "Filters", index));
}

void TEditorFrame::FindFilterOf(const model::TQueryComponent* iComponent, int iList) const {
  const int row = SelectedRow(iList);
  const QStringList names = iComponent ? iComponent->FilterNames() : QStringList();
  // The row is checked against the component's current names, as the list widget may hold lines
  // from before a change. SelectComponent is optional in the host.
  if (row >= 0 && row < names.size() && DataHost().SelectComponent) DataHost().SelectComponent(names[row]);
}

QCheckBox* TEditorFrame::AddValueCheck(QWidget* iTab, const QString& iName, const QString& iCaption,
                                       std::function<TComponent*()> iComponent, const QString& iProperty) {
  return AddCheck(
      iTab, iName, iCaption,
      [iComponent, iProperty] { return iComponent() && iComponent()->Value(iProperty).toBool(); },
      [iComponent, iProperty](bool on) {
        if (iComponent()) ChangeValue(*iComponent(), iProperty, on);
      });
}

QCheckBox* TEditorFrame::AddOptionsCheck(QWidget* iTab, const QString& iName, const QString& iCaption,
                                         std::function<TComponent*()> iComponent, const QStringList& iOptions) {
  return AddCheck(
      iTab, iName, iCaption, [iComponent, iOptions] { return HasOptions(iComponent(), iOptions); },
      [iComponent, iOptions](bool on) {
        if (iComponent()) SetOption(*iComponent(), iOptions, on);
      });
}

// Both callbacks must cope with a missing component, because Refill calls iGet whether or not one
// is loaded.
QCheckBox* TEditorFrame::AddCheck(QWidget* iTab, const QString& iName, const QString& iCaption,
                                  std::function<bool()> iGet, std::function<void(bool)> iSet) {
  auto* box = Named(new QCheckBox(LnStr(iCaption), iTab), iName, LnStr(iCaption));
  // The cast is unchecked, so iTab must have a QVBoxLayout, as PropertiesTab gives it.
  static_cast<QVBoxLayout*>(iTab->layout())->addWidget(box);
  FChecks.emplace_back(box, iGet);
  connect(box, &QCheckBox::toggled, this, [this, iSet](bool on) {
    // A toggle made by Refill shows the component's state and must not be written back as an edit.
    if (FUpdate) return;
    iSet(on);
    if (FInspector) FInspector->UpdateInspector();
    MarkModified();
  });
  return box;
}

void TEditorFrame::closeEvent(QCloseEvent* iEvent) {
  // Closed by the user, the window takes itself out of the inspector and empties the selection.
  // Closed through InspectorClose, this is skipped, as the inspector is already at work on it.
  if (!FInspectorClose && FInspector) {
    FInspector->DeleteEditor(this);
    FInspector->Host().ClearSelection(true);
    FInspector->ClearAll();
  }
  // With the component gone there is no class name to save the position under, so it is left out.
  if (TComponent* c = Edited())
    inspector::SaveEditorPosition(inspector::hpPresenterRules, *this, c->ClassName(), TabControl);
  // OpenedEditor passes over hidden windows, so from here on a new request for the component opens
  // a fresh editor and not this dying one.
  hide();
  iEvent->accept();
  // The window cannot be deleted inside its own event handler, so that waits for the next turn of
  // the event loop. The QPointer makes the delayed delete harmless if something else has destroyed
  // the window by then.
  QPointer<TEditorFrame> self(this);
  QTimer::singleShot(0, qApp, [self] { delete self.data(); });
}

bool TEditorFrame::event(QEvent* iEvent) {
  // Several editors share one inspector. When this window is activated, it loads its own current
  // row again, in place of what another window left there.
  if (iEvent->type() == QEvent::WindowActivate && isVisible() && !FUpdate)
    for (const TList& l : FLists)
      if (l.Tab == TabControl->currentWidget()) {
        if (l.List->currentRow() >= 0)
          Show(l.Target(l.List->currentRow()));
        else if (FInspector)
          FInspector->ClearAll();
      }
  return QWidget::event(iEvent);
}

QWidget* PropertiesTab(QTabWidget* iTabs) {
  auto* tab = Named(new QWidget, "TabProperties", LnStr("Properties"));
  auto* layout = new QVBoxLayout(tab);
  // Keeps the check boxes together at the top instead of spreading them over the height of the
  // page.
  layout->setAlignment(Qt::AlignTop);
  iTabs->insertTab(0, tab, LnStr("Properties"));
  // Qt keeps the current page current when one is inserted before it, so the new first page has to
  // be selected explicitly.
  iTabs->setCurrentIndex(0);
  return tab;
}

// ---- the table's editor ----

TEditorTableForm::TEditorTableForm(inspector::TWorkInspector& iInspector)
    : TEditorFrame("EditorTableForm", iInspector) {
  QWidget* props = PropertiesTab(TabControl);
  // The accessor reads FTable on each call, so the callbacks built here, before any table is
  // loaded, follow LoadTable and get null when the table is gone.
  std::function<TIntTable*()> table = [this] { return FTable.data(); };
  AddChecks(props, table,
            {{"EditColumnAutoWidth", "Column Auto Width", "ColumnAutoWidth", {}},
             {"EditAlternatingRowBackground", "Alternating Row Background", nullptr, {"AlternatingRowBackground"}},
             {"EditGridLines", "Grid Lines", nullptr, {"ColLines", "RowLines"}},
             {"EditNulls", "Show Nulls", "Nulls", {}},
             {"EditEditing", "Editing", nullptr, {"Editing"}}});
  // Columns.
  TList columns = GridColumnList(table, tlColumns);
  columns.Texts = [table] {
    QStringList l;
    if (table())
      for (TIntTableColumn* c : table()->TableColumns()) l << BindingText(ValuesOf(*c), client::fkDimension);
    return l;
  };
  AddList("TabColumns", "Columns", "ListViewColumns", columns);
  auto* bar = FLists[tlColumns].Bar;
  QMenu* menuNew = Named(bar->addMenu(LnStr("New")), "MenuColumnsNew", LnStr("New"));
  MenuNewDimension = SubMenu(menuNew, "MenuNewDimension", "Dimension");
  MenuNewNumber = SubMenu(menuNew, "MenuNewNumber", "Number");
  MenuNewText = SubMenu(menuNew, "MenuNewText", "Text");
  menuNew->addSeparator();
  MenuNewConvert = SubMenu(menuNew, "MenuNewConvert", "Convert");
  QMenu* calc = SubMenu(menuNew, "MenuNewCalculation", "Calculation");
  calc->addAction(LnStr("Number"), this, [this] { NewCalculation(client::fkCalcDouble); })
      ->setObjectName("MenuNewCalculationNumber");
  calc->addAction(LnStr("Text"), this, [this] { NewCalculation(client::fkCalcString); })
      ->setObjectName("MenuNewCalculationText");
  // The order of these calls is the order on the menu bar: New, Copy, then Delete, Format, Visual
  // Script and the moves.
  AddMenu(tlColumns, "MenuColumnsCopy", "Copy", [this] { CopyColumn(); });
  AddColumnMenus(tlColumns, table, true);
  MenuNewFilter = AddFiltersPage(tlFilters, [table]() -> TDataComponent* { return table(); });
}

// Call this before showing the window: it sets title and position and fills the New menus from the
// fields of the table. A null table only clears the link, and menus and lists stay as they are.
void TEditorTableForm::LoadTable(TIntTable* iTable) {
  FTable = iTable;
  if (!iTable) return;
  PlaceFor(*iTable);
  const inspector::TTableFields fields = inspector::LoadTableFields(EditorLookup(), iTable->Table(), false, false);
  FillMenu(MenuNewDimension, fields.Dimensions, [this](const QString& f) { NewColumn(client::fkDimension, f); });
  FillMenu(MenuNewNumber, fields.Doubles, [this](const QString& f) { NewColumn(client::fkDouble, f); });
  FillMenu(MenuNewText, fields.Strings, [this](const QString& f) { NewColumn(client::fkString, f); });
  // The names from LoadTableDateDimensions become ordinary dimension columns; they differ from the
  // Dimension menu only in where the names come from.
  FillMenu(MenuNewConvert, inspector::LoadTableDateDimensions(EditorLookup(), iTable->Table()),
           [this](const QString& f) { NewColumn(client::fkDimension, f); });
  FillFilters(MenuNewFilter, iTable);
  Refill();
}

void TEditorTableForm::NewColumn(client::TFieldKind iKind, const QString& iField) {
  if (!FTable) return;
  // A null column means that nothing was added, and then no refresh or modified mark follows.
  if (TIntTableColumn* c = FTable->AddColumn(iKind, client::fcSum, iField, {})) Added(TInspectorTarget(c));
}

// The caption is asked before the column is made, so a cancelled dialog leaves the table
// unchanged. The binding's field is the word "Calculated"; the user's text becomes the caption.
void TEditorTableForm::NewCalculation(client::TFieldKind iKind, const QString& iCaption) {
  QString caption;
  if (!FTable ||
      !AskCaption(this, iKind == client::fkCalcDouble ? LnStr("Calculated Number") : LnStr("Calculated Text"), iCaption,
                  caption))
    return;
  if (TIntTableColumn* c = FTable->AddColumn(iKind, client::fcSum, LnStr("Calculated"), caption))
    Added(TInspectorTarget(c));
}

// Offers the old column's caption as the starting text. Without a selected column no dialog
// appears.
void TEditorTableForm::CopyColumn(const QString& iCaption) {
  TIntTableColumn* old = FTable ? FTable->Column(SelectedRow(tlColumns)) : nullptr;
  QString caption;
  if (!old || !AskCaption(this, old->FieldCaption(), iCaption, caption)) return;
  if (TIntTableColumn* c = FTable->CopyColumn(old, caption)) Added(TInspectorTarget(c));
}

void TEditorTableForm::NewFilter(const QString& iName) { AddFilterOf(FTable, iName); }

void TEditorTableForm::FindFilter() { FindFilterOf(FTable, tlFilters); }

// ---- the tree's editor ----

TEditorTreeForm::TEditorTreeForm(inspector::TWorkInspector& iInspector) : TEditorFrame("EditorTreeForm", iInspector) {
  QWidget* props = PropertiesTab(TabControl);
  // As long as no tree is loaded this gives null, and the lists come out empty and the checks
  // unchecked.
  std::function<TIntTree*()> tree = [this] { return FTree.data(); };
  AddChecks(props, tree,
            {{"EditColumnAutoWidth", "Column Auto Width", "ColumnAutoWidth", {}},
             {"EditAlternatingRowBackground", "Alternating Row Background", nullptr, {"AlternatingRowBackground"}},
             {"EditGridLines", "Grid Lines", nullptr, {"ColLines", "RowLines"}},
             {"EditIndent", "Indent", "Indent", {}},
             {"EditSumsBold", "Sums Bold", "SumsBold", {}},
             {"EditSumsBottom", "Sums Bottom", "SumsBottom", {}},
             {"EditSumsOnly", "Sums Only", "SumsOnly", {}},
             {"EditNulls", "Show Nulls", "Nulls", {}},
             {"EditInvisibles", "Show Invisibles", "Invisibles", {}},
             {"EditEditing", "Editing", nullptr, {"Editing"}}});
  TList columns = GridColumnList(tree, tlColumns);
  columns.Texts = [tree] {
    QStringList l;
    if (tree())
      for (TIntTreeColumn* c : tree()->TreeColumns())
        l << (c->Fixed() ? c->FieldCaption() + " (" + FieldKindCaption(c->Kind()) + "/" + LnStr("Fixed") + ")"
                         : BindingText(ValuesOf(*c), client::fkDouble));
    return l;
  };
  // The fixed column stays.
  columns.Delete = [this, tree, remove = columns.Delete](int i) {
    TIntTreeColumn* c = tree() ? tree()->Column(i) : nullptr;
    if (!c) return;
    if (c->Fixed()) {
      ShowDataMessage(LnStr("Column is fixed."));
      return;
    }
    remove(i);
  };
  AddList("TabColumns", "Columns", "ListViewColumns", columns);
  QMenu* menuNew = Named(FLists[tlColumns].Bar->addMenu(LnStr("New")), "MenuColumnsNew", LnStr("New"));
  MenuNewDimension = SubMenu(menuNew, "MenuNewDimension", "Dimension (Count)");
  MenuNewNumber = SubMenu(menuNew, "MenuNewNumber", "Number");
  MenuNewText = SubMenu(menuNew, "MenuNewText", "Text");
  menuNew->addSeparator();
  MenuNewConvert = SubMenu(menuNew, "MenuNewConvert", "Convert (Count)");
  QMenu* calc = SubMenu(menuNew, "MenuNewCalculation", "Calculation");
  // The item itself acts as its Number entry.
  connect(calc->menuAction(), &QAction::triggered, this, [this] { NewCalculation(client::fkCalcDouble); });
  calc->addAction(LnStr("Number"), this, [this] { NewCalculation(client::fkCalcDouble); })
      ->setObjectName("MenuNewCalculationNumber");
  calc->addAction(LnStr("Text"), this, [this] { NewCalculation(client::fkCalcString); })
      ->setObjectName("MenuNewCalculationText");
  AddMenu(tlColumns, "MenuColumnsCopy", "Copy", [this] { CopyColumn(); });
  AddColumnMenus(tlColumns, tree, true);
  MenuNewFilter = AddFiltersPage(tlFilters, [tree]() -> TDataComponent* { return tree(); });
}

// Dimensions and converted dates enter a tree as counted numbers, fkDouble with fcCountItems,
// where the table editor adds them as dimension columns. Numbers are summed.
void TEditorTreeForm::LoadTree(TIntTree* iTree) {
  FTree = iTree;
  if (!iTree) return;
  PlaceFor(*iTree);
  const inspector::TTableFields fields = inspector::LoadTableFields(EditorLookup(), iTree->Table(), false, false);
  FillMenu(MenuNewDimension, fields.Dimensions,
           [this](const QString& f) { NewColumn(client::fkDouble, client::fcCountItems, f); });
  FillMenu(MenuNewNumber, fields.Doubles, [this](const QString& f) { NewColumn(client::fkDouble, client::fcSum, f); });
  FillMenu(MenuNewText, fields.Strings, [this](const QString& f) { NewColumn(client::fkString, client::fcSum, f); });
  FillMenu(MenuNewConvert, inspector::LoadTableDateDimensions(EditorLookup(), iTree->Table()),
           [this](const QString& f) { NewColumn(client::fkDouble, client::fcCountItems, f); });
  FillFilters(MenuNewFilter, iTree);
  Refill();
}

void TEditorTreeForm::NewColumn(client::TFieldKind iKind, client::TFieldCalc iCalc, const QString& iField) {
  if (!FTree) return;
  if (TIntTreeColumn* c = FTree->AddColumn(iKind, iCalc, iField, {})) Added(TInspectorTarget(c));
}

void TEditorTreeForm::NewCalculation(client::TFieldKind iKind, const QString& iCaption) {
  QString caption;
  if (!FTree || !AskCaption(this, iKind == client::fkCalcDouble ? LnStr("Calculated Number") : LnStr("Calculated Text"),
                            iCaption, caption))
    return;
  if (TIntTreeColumn* c = FTree->AddColumn(iKind, client::fcSum, LnStr("Calculated"), caption))
    Added(TInspectorTarget(c));
}

void TEditorTreeForm::CopyColumn(const QString& iCaption) {
  TIntTreeColumn* old = FTree ? FTree->Column(SelectedRow(tlColumns)) : nullptr;
  if (!old) return;
  // Refused before the caption is asked, so the user does not type a text for a copy that cannot
  // be made.
  if (old->Fixed()) {
    ShowDataMessage(LnStr("Column is fixed."));
    return;
  }
  QString caption;
  if (!AskCaption(this, old->FieldCaption(), iCaption, caption)) return;
  if (TIntTreeColumn* c = FTree->CopyColumn(old, caption)) Added(TInspectorTarget(c));
}

void TEditorTreeForm::NewFilter(const QString& iName) { AddFilterOf(FTree, iName); }

// ---- the spark grid's editor ----

TEditorSparkForm::TEditorSparkForm(inspector::TWorkInspector& iInspector)
    : TEditorFrame("EditorSparkForm", iInspector) {
  QWidget* props = PropertiesTab(TabControl);
  // Shared by the callbacks of all three pages, so columns, values and filters refer to the same
  // grid and turn empty together.
  std::function<TIntSpark*()> spark = [this] { return FSpark.data(); };
  AddChecks(props, spark,
            {{"EditColumnAutoWidth", "Column Auto Width", "ColumnAutoWidth", {}},
             {"EditAlternatingRowBackground", "Alternating Row Background", nullptr, {"AlternatingRowBackground"}},
             {"EditGridLines", "Grid Lines", nullptr, {"ColLines", "RowLines"}},
             {"EditNulls", "Show Nulls", "Nulls", {}}});
  TList columns = GridColumnList(spark, tlColumns);
  columns.Texts = [spark] {
    QStringList l;
    // A spark column shows its caption alone, with "(Chart)" added when it is a chart, as in
    // "Trend (Chart)".
    if (spark())
      for (TIntSparkColumn* c : spark()->SparkColumns())
        l << c->FieldCaption() + (c->Chart() ? " (" + LnStr("Chart") + ")" : QString());
    return l;
  };
  AddList("TabColumns", "Columns", "ListViewColumns", columns);
  QMenu* newColumn = Named(FLists[tlColumns].Bar->addMenu(LnStr("New")), "MenuColumnsNew", LnStr("New"));
  MenuNewColumn = SubMenu(newColumn, "MenuColumnsNewDimension", "Dimension");
  newColumn->addSeparator();
  MenuNewConvert = SubMenu(newColumn, "MenuColumnsNewConvert", "Convert");
  AddColumnMenus(tlColumns, spark, false);
  TList values;
  values.Texts = [spark] {
    QStringList l;
    if (spark())
      for (const QVariant& v : spark()->Values()) l << BindingText(v.toMap(), client::fkDouble);
    return l;
  };
  // Values are maps in a collection, not objects like columns, so a target names the grid, the
  // collection and the index.
  values.Target = [spark](int i) { return TInspectorTarget(spark(), "Values", i); };
  values.Delete = [this, spark](int i) {
    if (!spark()) return;
    spark()->DeleteValue(i);
    Deleted(tlValues, i);
  };
  values.Move = [spark](int iFrom, int iTo) {
    if (spark()) spark()->MoveValue(iFrom, iTo);
  };
  values.DoubleClick = [this, spark](int i) {
    // The Visual Script button passes the selected row even when there is none, so -1 has to be
    // turned away here.
    if (!spark() || i < 0 || !FInspector) return;
    Show(TInspectorTarget(spark(), "Values", i));
    FInspector->EditItem("VisualScript");
  };
  AddList("TabValues", "Values", "ListViewValues", values);
  QMenu* newValue = Named(FLists[tlValues].Bar->addMenu(LnStr("New")), "MenuValuesNew", LnStr("New"));
  MenuNewDimension = SubMenu(newValue, "MenuValuesNewDimension", "Dimension (Count)");
  MenuNewNumber = SubMenu(newValue, "MenuValuesNewNumber", "Number");
  newValue->addSeparator();
  MenuNewConvertCount = SubMenu(newValue, "MenuValuesNewConvert", "Convert (Count)");
  newValue->addAction(LnStr("Calculation"), this, [this] { NewCalculation(); })
      ->setObjectName("MenuValuesNewCalculation");
  AddMenu(tlValues, "MenuValuesCopy", "Copy", [this] { CopyValue(); });
  AddDeleteMenu(tlValues, "MenuValuesDelete");
  AddMenu(tlValues, "MenuValuesVisualScript", "Visual Script",
          [this] { FLists[tlValues].DoubleClick(SelectedRow(tlValues)); });
  AddMoveMenus(tlValues, "MenuValues");
  MenuNewFilter = AddFiltersPage(tlFilters, [spark]() -> TDataComponent* { return spark(); });
}

void TEditorSparkForm::LoadSpark(TIntSpark* iSpark) {
  FSpark = iSpark;
  if (!iSpark) return;
  PlaceFor(*iSpark);
  const inspector::TTableFields fields = inspector::LoadTableFields(EditorLookup(), iSpark->Table(), false, false);
  // Used twice below: the same names can become a column or a counted value.
  const QStringList converts = inspector::LoadTableDateDimensions(EditorLookup(), iSpark->Table());
  FillMenu(MenuNewColumn, fields.Dimensions, [this](const QString& f) { NewColumn(f); });
  FillMenu(MenuNewConvert, converts, [this](const QString& f) { NewColumn(f); });
  FillMenu(MenuNewDimension, fields.Dimensions, [this](const QString& f) { NewValue(client::fcCountItems, f); });
  FillMenu(MenuNewNumber, fields.Doubles, [this](const QString& f) { NewValue(client::fcSum, f); });
  FillMenu(MenuNewConvertCount, converts, [this](const QString& f) { NewValue(client::fcCountItems, f); });
  FillFilters(MenuNewFilter, iSpark);
  Refill();
}

void TEditorSparkForm::NewColumn(const QString& iField) {
  if (!FSpark) return;
  if (TIntSparkColumn* c = FSpark->AddColumn(iField, {})) Added(TInspectorTarget(c));
}

void TEditorSparkForm::NewValue(client::TFieldCalc iCalc, const QString& iField) {
  if (!FSpark) return;
  // AddValue answers with the new index, negative on failure; the index is needed to point the
  // inspector at the new value.
  const int index = FSpark->AddValue(client::fkDouble, iCalc, iField, {});
  if (index >= 0) Added(TInspectorTarget(FSpark, "Values", index));
}

void TEditorSparkForm::NewCalculation(const QString& iCaption) {
  QString caption;
  if (!FSpark || !AskCaption(this, LnStr("Calculated Number"), iCaption, caption)) return;
  const int index = FSpark->AddValue(client::fkCalcDouble, client::fcSum, LnStr("Calculated"), caption);
  if (index >= 0) Added(TInspectorTarget(FSpark, "Values", index));
}

void TEditorSparkForm::CopyValue(const QString& iCaption) {
  const int row = SelectedRow(tlValues);
  // The row comes from the list widget, so it is checked against the grid's own values before it
  // is used as an index.
  if (!FSpark || row < 0 || row >= FSpark->Values().size()) return;
  QString caption;
  if (!AskCaption(this, Get(FSpark->Values()[row].toMap(), "FieldCaption").toString(), iCaption, caption)) return;
  const int index = FSpark->CopyValue(row, caption);
  if (index >= 0) Added(TInspectorTarget(FSpark, "Values", index));
}

void TEditorSparkForm::NewFilter(const QString& iName) { AddFilterOf(FSpark, iName); }

// ---- the grid layout's editor ----

QString TEditorGridForm::ItemText(int iPosition, const QVariantMap& iItem) {
  const QString style = iItem.value("SizeStyle", "ssPercent").toString();
  const QString caption = style == "ssAbsolute" ? LnStr("Absolute")
                          : style == "ssAuto"   ? LnStr("Auto")
                                                : LnStr("Percent");
  // Rounds to two decimals and then drops the trailing zeros: 33.333 becomes 33.33, 12.50 becomes
  // 12.5 and 20.00 becomes 20.
  const double v = std::round(iItem.value("Value", 0.0).toDouble() * 100) / 100;
  QString value = QLocale().toString(v, 'f', 2);
  const QString point = QLocale().decimalPoint();
  // Zeros are cut only behind a decimal point. Without this test a value such as 100 could shrink
  // to 1.
  if (value.contains(point)) {
    while (value.endsWith('0')) value.chop(1);
    if (value.endsWith(point)) value.chop(point.size());
  }
  return QString::number(iPosition) + " - " + caption + ": " + value;
}

TEditorGridForm::TEditorGridForm(inspector::TWorkInspector& iInspector) : TEditorFrame("EditorGridForm", iInspector) {
  // List 0 is the columns and list 1 the rows, both in FLists and in Collection(). The loop
  // variable is captured by value, so each callback keeps its own list.
  for (int list = 0; list < 2; ++list) {
    TList l;
    l.Texts = [this, list] {
      QStringList texts;
      if (FGrid) {
        const QVariantList items = FGrid->Value(Collection(list)).toList();
        for (int i = 0; i < items.size(); ++i) texts << ItemText(i + 1, items[i].toMap());
      }
      return texts;
    };
    l.Target = [this, list](int i) { return TInspectorTarget(FGrid, Collection(list), i); };
    l.Delete = [this, list](int i) {
      if (!FGrid) return;
      QVariantList items = FGrid->Value(Collection(list)).toList();
      // The index is checked against the collection just read, before the shortened list is
      // written back.
      if (i < 0 || i >= items.size()) return;
      items.removeAt(i);
      ChangeValue(*FGrid, Collection(list), items);
      Deleted(list, i);
    };
    l.Move = [this, list](int iFrom, int iTo) {
      if (FGrid) MoveItem(*FGrid, Collection(list), iFrom, iTo);
    };
    const QString tab = list == 0 ? "TabColumns" : "TabRows", part = list == 0 ? "Columns" : "Rows";
    AddList(tab, part, list == 0 ? "ListBoxColumns" : "ListBoxRows", l);
    AddMenu(list, "Menu" + part + "New", "New", [this, list] { NewItem(list); });
    AddDeleteMenu(list, "Menu" + part + "Delete");
    AddMenu(list, "Menu" + part + "SamePercent", "Same Percent Value", [this, list] { SamePercent(list); });
    AddMoveMenus(list, "Menu" + part);
  }
}

void TEditorGridForm::LoadGrid(TComponent* iGrid) {
  FGrid = iGrid;
  if (!iGrid) return;
  PlaceFor(*iGrid);
  Refill();
}

// Adds a percent item at the end. Columns of 50 and 50 are even and become 1, 1 and 1; columns of
// 30 and 70 are not, so they stay and the new one gets 20.
void TEditorGridForm::NewItem(int iList) {
  if (!FGrid) return;
  QVariantList items = FGrid->Value(Collection(iList)).toList();
  // Even: at least one percent item and all of them alike; then every share stays equal.
  bool even = false, first = true;
  double value = 0;
  for (const QVariant& v : items) {
    const QVariantMap m = v.toMap();
    if (m.value("SizeStyle", "ssPercent").toString() != "ssPercent") continue;
    const double x = m.value("Value", 0.0).toDouble();
    // The first percent item sets the value the later ones are compared with. Once one differs,
    // even stays false, because this branch does not run again.
    if (first) {
      value = x;
      even = true;
      first = false;
    } else if (x != value) {
      even = false;
    }
  }
  // The 20 lasts only if the items are uneven or none is a percent item; otherwise the loop below
  // reaches the new item too and sets it to 1.
  items << QVariantMap{{"SizeStyle", "ssPercent"}, {"Value", 20.0}};
  if (even)
    for (QVariant& v : items) {
      QVariantMap m = v.toMap();
      if (m.value("SizeStyle", "ssPercent").toString() != "ssPercent") continue;
      m.insert("Value", 1.0);
      // The map is a copy, so it has to be stored back into the list entry.
      v = m;
    }
  ChangeValue(*FGrid, Collection(iList), items);
  Added(TInspectorTarget(FGrid, Collection(iList), int(items.size()) - 1));
}

// Gives all percent items the value 1 and so equal shares; absolute and auto items keep their
// sizes. Columns of 30 and 70 become 1 and 1.
void TEditorGridForm::SamePercent(int iList) {
  if (!FGrid) return;
  QVariantList items = FGrid->Value(Collection(iList)).toList();
  bool any = false;
  for (QVariant& v : items) {
    QVariantMap m = v.toMap();
    if (m.value("SizeStyle", "ssPercent").toString() != "ssPercent") continue;
    m.insert("Value", 1.0);
    v = m;
    any = true;
  }
  // Without a percent item the collection is not written at all, so no change is recorded for
  // nothing.
  if (!any) return;
  ChangeValue(*FGrid, Collection(iList), items);
  RefillList(iList);
  if (FInspector) FInspector->CheckRefresh(FGrid);
}

// ---- opening ----

template <class E>
E* OpenedEditor(TComponent* iComponent) {
  // Looks for a visible window of type E on this very component and brings it to the front.
  // Windows closed by the inspector or already hidden are passed over, as they are about to be
  // deleted.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<E*>(w);
        e && !e->ClosedByInspector() && e->isVisible() && e->EditedComponent() == iComponent) {
      e->raise();
      e->activateWindow();
      return e;
    }
  return nullptr;
}

// The editor windows the header names, for callers outside this file.
template TEditorTableForm* OpenedEditor<TEditorTableForm>(TComponent*);
template TEditorTreeForm* OpenedEditor<TEditorTreeForm>(TComponent*);
template TEditorSparkForm* OpenedEditor<TEditorSparkForm>(TComponent*);
template TEditorGridForm* OpenedEditor<TEditorGridForm>(TComponent*);
template TEditorChartForm* OpenedEditor<TEditorChartForm>(TComponent*);
template TEditorMapChartForm* OpenedEditor<TEditorMapChartForm>(TComponent*);

// The table filter panel as its editor asks of it; owned by the editor, and empty once the
// panel is gone.
class TPanelEditing : public QObject, public ITableFilterPanel {
public:
  explicit TPanelEditing(model::TTableFilterPanel& iPanel) : FPanel(&iPanel) {}
  QString PanelTable() const override { return FPanel ? FPanel->Table() : QString(); }
  std::vector<TComponent*> PanelFilters() const override {
    return FPanel ? FPanel->Controls() : std::vector<TComponent*>{};
  }
  // With the panel gone this gives -1, the lookup value for not found, and the other methods
  // likewise give an empty or false answer.
  int FindPanelFilter(const QString& iDimension) const override { return FPanel ? FPanel->FindFilter(iDimension) : -1; }
  TComponent* AddPanelFilter(const QString& iDimension, const QString& iTree) override {
    return FPanel ? FPanel->AddFilter(iDimension, iTree) : nullptr;
  }
  bool DeletePanelFilter(int iIndex) override { return FPanel && FPanel->DeleteFilter(iIndex); }
  bool MovePanelFilter(int iIndex, bool iUp) override { return FPanel && FPanel->MoveFilter(iIndex, iUp); }

private:
  QPointer<model::TTableFilterPanel> FPanel;
};

// The open editor of a component brought to the front, or a new one; false without a component.
template <class E, class C>
bool OpenEditorOf(inspector::TWorkInspector& iInspector, C* iComponent, void (E::*iLoad)(C*)) {
  // The component is null when a caller's class check failed, so false here also means the wrong
  // kind of component.
  if (!iComponent) return false;
  if (!OpenedEditor<E>(iComponent)) {
    // Created without a parent, because the window deletes itself after closing. The component is
    // loaded before show(), so title, position and content are in place when it appears.
    auto* e = new E(iInspector);
    (e->*iLoad)(iComponent);
    e->show();
  }
  return true;
}

namespace {

// The editor E of the components of class C (loaded by Load); false for a component of another class.
template <class E, class C, void (E::*Load)(C*)>
bool OpenKindEditor(inspector::TWorkInspector& iInspector, TComponent& iComponent, model::IUserPrompt*) {
  return OpenEditorOf(iInspector, qobject_cast<C*>(&iComponent), Load);
}

bool OpenGridEditor(inspector::TWorkInspector& iInspector, TComponent& iComponent, model::IUserPrompt*) {
  // A grid is recognised by its "ColumnCollection" property and not by a C++ class, so any
  // component whose class has that property can be edited.
  return OpenEditorOf(iInspector, iComponent.Class().Find("ColumnCollection") ? &iComponent : nullptr,
                      &TEditorGridForm::LoadGrid);
}

bool OpenTableFilterEditor(inspector::TWorkInspector& iInspector, TComponent& iComponent, model::IUserPrompt*) {
  auto* panel = qobject_cast<model::TTableFilterPanel*>(&iComponent);
  if (!panel) return false;
  auto* editing = new TPanelEditing(*panel);
  auto* e = new TEditorTableFilterForm(iInspector, *editing, &iComponent);
  // The form needs the adapter in its constructor, so the parent can be set only afterwards. From
  // then on Qt deletes the adapter together with the form.
  editing->setParent(e);
  e->LoadTableFilter();
  e->show();
  return true;
}

// The tab editor asks its texts through the program's prompt; without one it does not open.
bool OpenTabControlEditor(inspector::TWorkInspector& iInspector, TComponent& iComponent, model::IUserPrompt* iPrompt) {
  return iPrompt && TEditorTabControlForm::Open(iInspector, *iPrompt, &iComponent) != nullptr;
}

// The editor windows by the names the kinds' OpenEditor asks for.
struct TEditorRow {
  const char* Name;
  bool (*Open)(inspector::TWorkInspector&, TComponent&, model::IUserPrompt*);
};
// Names are compared whole, so "TEditorMapChartForm" and its ".Image" form are separate rows in
// spite of the shared beginning. Add a new editor here to make its name known to
// OpenPresenterEditor.
const TEditorRow kEditors[] = {
    {"TEditorTableForm", &OpenKindEditor<TEditorTableForm, TIntTable, &TEditorTableForm::LoadTable>},
    {"TEditorTreeForm", &OpenKindEditor<TEditorTreeForm, TIntTree, &TEditorTreeForm::LoadTree>},
    {"TEditorSparkForm", &OpenKindEditor<TEditorSparkForm, TIntSpark, &TEditorSparkForm::LoadSpark>},
    {"TEditorValueForm", &OpenKindEditor<TEditorValueForm, TIntValue, &TEditorValueForm::LoadValue>},
    {"TEditorChartForm", &OpenKindEditor<TEditorChartForm, TIntChart, &TEditorChartForm::LoadChart>},
    {"TEditorMapChartForm", &OpenKindEditor<TEditorMapChartForm, TIntMapChart, &TEditorMapChartForm::LoadMapChart>},
    // Right after a map chart is placed: its editor on the picture.
    {"TEditorMapChartForm.Image",
     &OpenKindEditor<TEditorMapChartForm, TIntMapChart, &TEditorMapChartForm::LoadMapChartImage>},
    {"TEditorGridForm", &OpenGridEditor},
    {"TEditorTabControlForm", &OpenTabControlEditor},
    {"TEditorTableFilterForm", &OpenTableFilterEditor},
};

}  // namespace

// False covers a program without a main inspector, an unknown name, and a component that the named
// editor does not handle. True can also mean that an open window was brought forward.
bool OpenPresenterEditor(const QString& iEditor, TComponent& iComponent, model::IUserPrompt* iPrompt) {
  inspector::TWorkInspector* inspector = inspector::TWorkInspector::Main();
  if (!inspector) return false;
  for (const TEditorRow& row : kEditors)
    if (iEditor == row.Name) return row.Open(*inspector, iComponent, iPrompt);
  return false;
}

}  // namespace zelq::presenter
