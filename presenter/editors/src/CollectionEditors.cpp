/*
 * Provides two floating list windows beside the object inspector, one for the items of a
 * collection property and one for the tabs of a tab control, both on a shared base. The base owns
 * the menus, the list and the closing; the derived editors supply the texts, the targets and the
 * changes. A change goes to the model first, then Show loads an item into the inspector, and Fill
 * rebuilds the list and selects whatever the inspector holds. Fill takes its selection from there,
 * so Show has to run before it wherever the selected row should change.
 */
#include "zelq/presenter/CollectionEditors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/CollectionItems.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using model::LnStr;
using model::TInspectorTarget;
using widgets::Named;

// The window has no parent, so nobody frees it but itself: closeEvent arranges that. AddEditor at
// the end makes it known to the inspector, and DeleteEditor in closeEvent is the counterpart.
TListEditor::TListEditor(const QString& iFormName, inspector::TWorkInspector& iInspector)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), FInspector(&iInspector) {
  Named(this, iFormName, iFormName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  BarMenu = Named(new QMenuBar(this), "BarMenu", "Menu");
  auto add = [this](const QString& iName, const QString& iCaption) {
    QAction* a = BarMenu->addAction(LnStr(iCaption));
    a->setObjectName(iName);
    return a;
  };
  MenuNew = add("MenuNew", "New");
  MenuDelete = add("MenuDelete", "Delete");
  MenuFirst = add("MenuFirst", "First");
  MenuUp = add("MenuUp", "Up");
  MenuDown = add("MenuDown", "Down");
  MenuLast = add("MenuLast", "Last");
  layout->setMenuBar(BarMenu);
  ListItems = Named(new QListWidget, "ListItems", "Items");
  ListItems->setUniformItemSizes(true);
  ListItems->setContextMenuPolicy(Qt::ActionsContextMenu);
  PopupDelete = new QAction(LnStr("Delete"), ListItems);
  PopupDelete->setObjectName("PopupDelete");
  ListItems->addAction(PopupDelete);
  layout->addWidget(ListItems);
  ButtonClose = Named(new QPushButton(LnStr("Close")), "ButtonClose", "Close");
  layout->addWidget(ButtonClose, 0, Qt::AlignRight);
  connect(MenuNew, &QAction::triggered, this, [this] { DoNew(); });
  connect(MenuDelete, &QAction::triggered, this, [this] { DoDelete(); });
  connect(PopupDelete, &QAction::triggered, this, [this] { DoDelete(); });
  connect(MenuFirst, &QAction::triggered, this, &TListEditor::DoFirst);
  connect(MenuUp, &QAction::triggered, this, &TListEditor::DoUp);
  connect(MenuDown, &QAction::triggered, this, &TListEditor::DoDown);
  connect(MenuLast, &QAction::triggered, this, &TListEditor::DoLast);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  // The key works only while the list itself has the focus, so pressing Delete elsewhere in the
  // window removes nothing.
  auto* del = new QShortcut(QKeySequence::Delete, ListItems, nullptr, nullptr, Qt::WidgetShortcut);
  connect(del, &QShortcut::activated, this, [this] { DoDelete(); });
  // Two cases are passed over: changes made by Fill, which would load the inspector with what it
  // already shows, and row -1, which means that no row is current.
  connect(ListItems, &QListWidget::currentRowChanged, this, [this](int iRow) {
    if (!FFilling && iRow >= 0) Show(iRow);
  });
  // The place designed, until a remembered one applies.
  setGeometry(50, 50, 496, 314);
  inspector::TrackListener(this);
  iInspector.AddEditor(this);
}

TListEditor::~TListEditor() = default;

void TListEditor::Show(int iRow) {
  if (FInspector) FInspector->Load(TargetAt(iRow), true);
}

// The selected row is not remembered but found again by comparing each row's target with the
// inspected object; with no match nothing is selected. FFilling covers the whole rebuild, as both
// clear() and setCurrentRow() can emit currentRowChanged.
void TListEditor::Fill() {
  FFilling = true;
  ListItems->clear();
  const QStringList texts = Texts();
  for (const QString& t : texts) (new QListWidgetItem(t, ListItems))->setSizeHint(QSize(0, 24));
  if (FInspector) {
    const TInspectorTarget shown = FInspector->InspectedObject();
    for (int r = 0; r < texts.size(); ++r)
      if (TargetAt(r) == shown) ListItems->setCurrentRow(r);
  }
  FFilling = false;
}

// The flag has to be set before close(), because closeEvent reads it to leave out its calls back
// into the inspector that is closing this window.
void TListEditor::InspectorClose() {
  FInspectorClose = true;
  close();
}

void TListEditor::InspectorChange(const TInspectorTarget&) { Fill(); }

// The test row > 0 covers both the first row and -1 for no selection. DoMove takes the index the
// item shall have afterwards, not a distance.
void TListEditor::DoFirst() {
  const int row = ListItems->currentRow();
  if (row > 0) DoMove(0);
}

void TListEditor::DoUp() {
  const int row = ListItems->currentRow();
  if (row > 0) DoMove(row - 1);
}

// With three items, row 1 moves to index 2, while row 2 stays because 2 + 1 equals the count. No
// selection gives -1 and is stopped by the first test.
void TListEditor::DoDown() {
  const int row = ListItems->currentRow();
  if (row >= 0 && row + 1 != ListItems->count()) DoMove(row + 1);
}

void TListEditor::DoLast() {
  const int row = ListItems->currentRow();
  if (row >= 0 && row + 1 != ListItems->count()) DoMove(ListItems->count() - 1);
}

// Several editors can be open on one inspector, so activating a window brings its selected item
// back into it. The row is checked against fresh texts, since the model may have fewer items now
// than the list still displays.
bool TListEditor::event(QEvent* iEvent) {
  if (iEvent->type() == QEvent::WindowActivate) {
    const int row = ListItems->currentRow();
    if (row >= 0 && row < int(Texts().size())) Show(row);
  }
  return QWidget::event(iEvent);
}

// When the user closes the window, it signs off from the inspector and clears the selection and
// the inspector; when the inspector does, those calls are skipped. The position is saved either
// way.
void TListEditor::closeEvent(QCloseEvent* iEvent) {
  if (!FInspectorClose && FInspector) {
    FInspector->DeleteEditor(this);
    FInspector->Host().ClearSelection(true);
    FInspector->ClearAll();
  }
  inspector::SaveEditorPosition(inspector::hpPresenterRules, *this, EditedClass());
  hide();
  iEvent->accept();
  // Freed by a timer, which also runs inside the inspector's wait for its editors.
  QPointer<TListEditor> self(this);
  // The window may already be gone when the timer fires; the QPointer is null then, and deleting
  // null does nothing.
  QTimer::singleShot(0, qApp, [self] { delete self.data(); });
}

// ---- collection ----

TEditorCollectionForm::TEditorCollectionForm(inspector::TWorkInspector& iInspector)
    : TListEditor("EditorCollectionForm", iInspector) {}

// Read from the component at each call and not kept, so counts taken after a change are the new
// ones.
QVariantList TEditorCollectionForm::Items() const { return inspector::CollectionItems(FComponent, FCollection); }

void TEditorCollectionForm::LoadCollection(const QString& iCaption, model::TComponent* iComponent,
                                           const QString& iCollection) {
  // Component and collection are set before Fill, which reads both through Texts and TargetAt.
  FComponent = iComponent;
  FCollection = iCollection;
  setWindowTitle(iCaption);
  inspector::LoadEditorPosition(inspector::hpPresenterRules, *this, EditedClass());
  Fill();
}

QStringList TEditorCollectionForm::Texts() const {
  // Collections here declare no attributes: the index and the item's display name.
  return inspector::CollectionItemTexts(FComponent, FCollection);
}

// An item is identified by its position, so after a move or a deletion the same target means a
// different item. That is why the methods below call Show with the new index before they call
// Fill.
TInspectorTarget TEditorCollectionForm::TargetAt(int iRow) const { return {FComponent, FCollection, iRow}; }

// Counts on the new item being the last: with three items before, Items() now has four and row 3
// is shown.
void TEditorCollectionForm::DoNew() {
  if (!FComponent || !inspector::AddCollectionItem(*FComponent, FCollection)) return;
  Show(int(Items().size()) - 1);
  Fill();
}

void TEditorCollectionForm::DoDelete() {
  const int row = ListItems->currentRow();
  if (!FComponent || !inspector::DeleteCollectionItem(*FComponent, FCollection, row)) return;
  // Taken after the deletion to see what is left. Deleting row 0 of three shows the new row 0;
  // deleting the only item empties the inspector, which would otherwise keep a target without an
  // item.
  const QVariantList items = Items();
  // The item before it; after the first one, the new first one (or nothing).
  if (row > 0)
    Show(row - 1);
  else if (!items.isEmpty())
    Show(0);
  else if (FInspector)
    FInspector->ClearAll();
  Fill();
}

void TEditorCollectionForm::DoMove(int iIndex) {
  const int row = ListItems->currentRow();
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow: an empty collection gives 0 to 0. With three items, an index of 5 becomes 2.
  const int to = std::clamp(iIndex, 0, std::max(0, int(Items().size()) - 1));
  if (!FComponent || !inspector::MoveCollectionItem(*FComponent, FCollection, row, to)) return;
  // The moved item stays the one shown and selected.
  Show(to);
  Fill();
}

// Windows that are closing stay among the top-level widgets until their timer frees them, so
// hidden ones and those closed by the inspector are passed over.
TEditorCollectionForm* TEditorCollectionForm::Find(model::TComponent* iComponent, const QString& iCollection) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<TEditorCollectionForm*>(w); e && !e->ClosedByInspector() && e->isVisible() &&
                                                           e->Component() == iComponent &&
                                                           e->Collection() == iCollection)
      return e;
  return nullptr;
}

// Keeps one window per component and collection: a second request raises the open one. A new
// window is not owned by the caller, as it frees itself after closing.
TEditorCollectionForm* TEditorCollectionForm::Open(inspector::TWorkInspector& iInspector, model::TComponent* iComponent,
                                                   const QString& iCollection) {
  if (TEditorCollectionForm* open = Find(iComponent, iCollection)) {
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* editor = new TEditorCollectionForm(iInspector);
  editor->LoadCollection(iCollection, iComponent, iCollection);
  editor->show();
  return editor;
}

// ---- tabs ----

TEditorTabControlForm::TEditorTabControlForm(inspector::TWorkInspector& iInspector, model::IUserPrompt& iPrompt)
    : TListEditor("EditorTabControlForm", iInspector), FPrompt(iPrompt) {}

std::vector<model::TComponent*> TEditorTabControlForm::Tabs() const {
  return FTabControl ? FTabControl->Children() : std::vector<model::TComponent*>();
}

void TEditorTabControlForm::LoadTabControl(model::TComponent* iTabControl) {
  FTabControl = iTabControl;
  setWindowTitle(iTabControl ? iTabControl->Name() : QString());
  inspector::LoadEditorPosition(inspector::hpPresenterRules, *this, EditedClass());
  Fill();
}

QStringList TEditorTabControlForm::Texts() const {
  QStringList texts;
  for (model::TComponent* tab : Tabs()) texts << tab->Value("Text").toString();
  return texts;
}

// A tab is a component, so its target stays with it wherever it moves. A row out of range gives an
// empty target.
TInspectorTarget TEditorTabControlForm::TargetAt(int iRow) const {
  const auto tabs = Tabs();
  return iRow >= 0 && iRow < int(tabs.size()) ? TInspectorTarget(tabs[std::size_t(iRow)]) : TInspectorTarget();
}

void TEditorTabControlForm::DoNew() {
  inspector::TEditorStringForm dialog(inspector::dpPresenter, FPrompt, this);
  dialog.LoadString("Caption", LnStr("New"), false);
  if (dialog.exec() != QDialog::Accepted) return;
  NewTab(inspector::DialogResults().Text);
}

// Kept apart from the dialog, so a tab can also be added with a caption that is already known.
// Without a frame nothing happens.
void TEditorTabControlForm::NewTab(const QString& iCaption) {
  model::TFrame* frame = TInspectorTarget(FTabControl).Frame();
  if (!frame) return;
  model::TComponent* tab;
  {
    // Creation, caption and TabIndex fall within the life of this one edit, which ends at the
    // closing brace, before the inspector and the list read the result. TabIndex is counted after
    // creation: a third tab makes the size 3 and gets index 2.
    model::TFrameEdit edit(*frame);
    tab = frame->CreateComponent("TIntTab", *FTabControl, "Tab");
    if (!tab) return;
    frame->SetProperty(*tab, "Text", iCaption);
    // The new tab is the active one.
    if (FTabControl->Class().Find("TabIndex"))
      frame->SetProperty(*FTabControl, "TabIndex", qlonglong(FTabControl->Children().size() - 1));
  }
  if (FInspector) FInspector->Load(TInspectorTarget(tab), true);
  Fill();
}

void TEditorTabControlForm::DoDelete() {
  const int row = ListItems->currentRow();
  const auto tabs = Tabs();
  model::TFrame* frame = TInspectorTarget(FTabControl).Frame();
  if (!frame || row < 0 || row >= int(tabs.size())) return;
  // The inspector lets go of the tab before it is deleted, so it is not left holding a component
  // that no longer exists.
  if (FInspector && FInspector->InspectedObject().Component() == tabs[std::size_t(row)]) FInspector->ClearAll();
  if (!frame->DeleteComponent(tabs[std::size_t(row)])) return;
  // Asked for again because the earlier vector still contains the pointer to the deleted tab,
  // which must not be used any more.
  const auto left = Tabs();
  if (row > 0)
    Show(row - 1);
  else if (!left.empty())
    Show(0);
  Fill();
}

void TEditorTabControlForm::DoMove(int iIndex) {
  const int row = ListItems->currentRow();
  const auto tabs = Tabs();
  model::TFrame* frame = TInspectorTarget(FTabControl).Frame();
  if (!frame || row < 0 || row >= int(tabs.size())) return;
  // No Show is needed here, unlike with collections: the inspected target is the tab itself, so
  // Fill finds it at its new row if it was the one shown.
  frame->MoveComponent(*tabs[std::size_t(row)], iIndex);
  Fill();
}

TEditorTabControlForm* TEditorTabControlForm::Open(inspector::TWorkInspector& iInspector, model::IUserPrompt& iPrompt,
                                                   model::TComponent* iTabControl) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* e = qobject_cast<TEditorTabControlForm*>(w);
        e && !e->ClosedByInspector() && e->isVisible() && e->TabControl() == iTabControl) {
      e->raise();
      e->activateWindow();
      return e;
    }
  auto* editor = new TEditorTabControlForm(iInspector, iPrompt);
  editor->LoadTabControl(iTabControl);
  editor->show();
  return editor;
}

}  // namespace zelq::presenter
