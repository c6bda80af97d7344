/*
 * Shows one collection property of a component as a grid of its items, and adds, deletes and
 * reorders them. The form keeps the component and the property name; rows are worked out from
 * these on demand by the overrides that the base form calls while filling its grid. An item has no
 * identity but its index, so after a change the inspector is cleared and loaded again. Open is the
 * way in: it reuses a visible editor for the same component and property or makes one.
 */
#include "zelq/studio/CollectionEditor.h"

#include <QApplication>
#include <QHeaderView>
#include <QToolBar>

#include "zelq/model/Frame.h"
#include "zelq/properties/CollectionItems.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::TComponent;
using model::TInspectorTarget;

namespace {

// The bar's pictures, by command.
constexpr std::pair<const char*, int> kPictures[] = {{"MenuNew", 11}, {"MenuDelete", 12}, {"MenuFirst", 25},
                                                     {"MenuUp", 26},  {"MenuDown", 27},   {"MenuLast", 28}};

}  // namespace

TEditorCollectionForm::TEditorCollectionForm(const QString& iFormName, const QString& iBarName,
                                             const QString& iBarCaption, TEditorContext iContext)
    : TEditorForm(iFormName, std::move(iContext)) {
  // AddBar and AddGrid must come before the lines that use their results; the grid's delete
  // action, which the popup refers to, is set by AddGridCommands.
  BarItems = AddBar(nullptr, iBarName, iBarCaption);
  BarItems->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  GridItemsView = AddGrid(nullptr, "GridItemsView");
  AddGridCommands(
      BarItems, *GridItemsView, "Menu", [this] { NewItem(); }, [this] { DeleteItem(); });
  for (const auto& [name, picture] : kPictures)
    if (auto* a = BarItems->findChild<QAction*>(name)) a->setIcon(widgets::Picture(widgets::plStudioMenus, picture));
  PopupItems = AddPopup(*GridItemsView, "PopupItems", {{"MenuPopupDelete", GridItemsView->DeleteAction}});
  resize(500, 340);
}

TEditorCollectionForm::TEditorCollectionForm(TEditorContext iContext)
    : TEditorCollectionForm("EditorCollectionForm", "BarItems", "Items", std::move(iContext)) {
  // The cells only describe the items; their values are edited through the inspector.
  GridItemsView->SetReadOnly(true);
  // A refill while the inspector shows something else focuses no row: activating the window
  // then leaves the inspector as it is.
  FocusFirst = false;
  // Collections declare no display attributes: one column of "<index> - <class>", no header.
  TGridColumn text{"GridItemsViewText", "Item", ckReadOnly};
  // The texts are built anew for each cell read, so the column follows the collection without a
  // cache to keep in step.
  text.Get = [this](int iRow) { return QVariant(inspector::CollectionItemTexts(Component(), FProperty).value(iRow)); };
  GridItemsView->AddColumn(std::move(text));
  GridItemsView->horizontalHeader()->hide();
  GridItemsView->horizontalHeader()->setStretchLastSection(true);
}

// The property goes in first, because Bind already asks for EditedClass and CountOf, and both read
// it.
void TEditorCollectionForm::BindCollection(TComponent* iComponent, const QString& iProperty) {
  FProperty = iProperty;
  Bind(iComponent);
}

// The title is set last, since Bind puts the component's name there.
void TEditorCollectionForm::LoadCollection(const QString& iCaption, TComponent* iComponent, const QString& iProperty) {
  BindCollection(iComponent, iProperty);
  setWindowTitle(inspector::CollectionCaption(iComponent, iCaption));
}

bool TEditorCollectionForm::AddItem() { return Component() && inspector::AddCollectionItem(*Component(), FProperty); }

// The target is the triple of component, property and row, so it means another item once the order
// changes.
TInspectorTarget TEditorCollectionForm::TargetOf(const TEditorGrid&, int iRow) const {
  return {Component(), FProperty, iRow};
}

int TEditorCollectionForm::CountOf(const TEditorGrid&) const {
  return int(inspector::CollectionItems(Component(), FProperty).size());
}

bool TEditorCollectionForm::MoveItem(TEditorGrid&, int iFrom, int iTo) {
  return Component() && inspector::MoveCollectionItem(*Component(), FProperty, iFrom, iTo);
}

QString TEditorCollectionForm::EditedClass() const { return inspector::CollectionClass(Component(), FProperty); }

// The base handler would clear the inspector when no row has the focus, so that case goes past it
// straight to QWidget. Pending input is still posted.
bool TEditorCollectionForm::event(QEvent* iEvent) {
  // Activated without a focused item, the window leaves the inspector as it is.
  if (iEvent->type() == QEvent::WindowActivate && GridItemsView->FocusedRow() < 0) {
    if (Context().Inspector && isVisible()) Context().Inspector->Post();
    return QWidget::event(iEvent);
  }
  return TEditorForm::event(iEvent);
}

void TEditorCollectionForm::ShowRow(int iRow) {
  // An item is known by its place: after a delete the item now at the shown place is another
  // one, and the inspector must read it anew.
  if (Context().Inspector) Context().Inspector->Clear();
  SelectNew(iRow >= 0 && iRow < CountOf(*GridItemsView) ? TargetOf(*GridItemsView, iRow) : TInspectorTarget());
  // Without an inspector SelectNew leaves the focus to the refill, which may pick the first row; a
  // negative row must end with none.
  if (!Context().Inspector && iRow < 0) GridItemsView->FocusRow(-1);
}

// Pending inspector input is posted before the list grows. The new item is taken to be the last
// one: with three items after the add, row 2 is shown.
void TEditorCollectionForm::NewItem() {
  if (Context().Inspector) Context().Inspector->Post();
  if (!AddItem()) return;
  ShowRow(CountOf(*GridItemsView) - 1);
}

void TEditorCollectionForm::DeleteItem() {
  // The row is read before posting, as a post may cause a refill that moves the focus.
  const int row = GridItemsView->FocusedRow();
  if (!Component() || row < 0 || row >= CountOf(*GridItemsView)) return;
  if (Context().Inspector) Context().Inspector->Post();
  inspector::DeleteCollectionItem(*Component(), FProperty, row);
  // The row before it; after the first one the new first one, or nothing.
  ShowRow(row > 0 ? row - 1 : (CountOf(*GridItemsView) > 0 ? 0 : -1));
}

// An editor closed by the inspector exists until its timer frees it, so it is passed over here, as
// hidden ones are.
TEditorCollectionForm* TEditorCollectionForm::Find(const TComponent* iComponent, const QString& iProperty) {
  if (!iComponent) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<TEditorCollectionForm*>(w);
        e && e->Component() == iComponent && e->Property() == iProperty && !e->ClosedByInspector() && e->isVisible())
      return e;
  return nullptr;
}

// Returns null for a frame that is locked or absent and for a property the class does not have.
// When an editor is reused, the caption passed in is ignored.
TEditorCollectionForm* TEditorCollectionForm::Open(const TEditorContext& iContext, TComponent* iComponent,
                                                   const QString& iProperty, const QString& iCaption) {
  model::TFrame* frame = TInspectorTarget(iComponent).Frame();
  if (!frame || frame->Locked() || !iComponent->Class().Find(iProperty)) return nullptr;
  TEditorCollectionForm* editor = Find(iComponent, iProperty);
  if (!editor) {
    editor = new TEditorCollectionForm(iContext);
    editor->LoadCollection(iCaption.isEmpty() ? iProperty : iCaption, iComponent, iProperty);
    editor->show();
  }
  editor->raise();
  editor->activateWindow();
  return editor;
}

}  // namespace zelq::studio
