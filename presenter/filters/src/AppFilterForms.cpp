/*
 * Runs the phone's filter dialogs as windows that do not block their caller. RunPhone matches a
 * filter to its form, lets LoadFilter fill the form, then shows it or closes it; the user's choice
 * arrives later, through the form's own OK handler. The forms keep their working state in a
 * controller: tool buttons change the controller and then tell the list model, while OK goes
 * through a confirming step before the form closes and frees itself. The picker for data input and
 * its new item dialog work as a pair, the second calling UpdateList on the first once an item is
 * made.
 */
#include "zelq/presenter/AppFilterForms.h"

#include "FilterDialogKit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "zelq/filters/FormPlace.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

namespace {

// Shows a dialog that loaded its first list without waiting; closes it at once when it did not.
template <class TForm, class TFilter>
bool RunPhone(TFilterComponent& iFilter, QObject* iControl) {
  // The cast picks out the filter kind this form can edit; any other kind gives null, and the
  // function ends before a form is made.
  auto* filter = qobject_cast<TFilter*>(&iFilter);
  if (!filter) return false;
  auto* dialog = new TForm(*filter, kit::WindowOf(iControl));
  // The list is loaded before the form is shown, so the forms' isVisible tests keep change
  // handlers quiet during this first load. Closing a form that was never shown still frees it,
  // because of WA_DeleteOnClose.
  if (dialog->LoadFilter(iControl))
    dialog->show();
  else
    dialog->close();
  // False on success too: show() returns at once, so nothing has been chosen yet when the caller
  // goes on.
  return false;
}

// A phone's list: rows of 48, the check box as large as a finger needs.
void PhoneList(QListView* iList) {
  // Each row is measured by itself instead of the first standing for all, so the 48 of the style
  // sheet is a minimum and a taller row may grow.
  iList->setUniformItemSizes(false);
  // The check boxes keep the style's own size: the style lays the text out beside a box of that
  // size, and a larger one would cover the start of the text.
  iList->setStyleSheet("QListView::item { min-height: 48px; }");
}

// The value edits of a phone's row list: their left margin 200.
void PhoneRows(QTableWidget* iGrid) {
  // The table needs its two columns before this call, because a width is set for column 0 and the
  // last one stretches over the rest.
  iGrid->horizontalHeader()->hide();
  iGrid->verticalHeader()->hide();
  // A hidden vertical header still rules the row height, so this gives rows of 48 although the
  // header is not seen.
  iGrid->verticalHeader()->setDefaultSectionSize(48);
  iGrid->setShowGrid(false);
  iGrid->setColumnWidth(0, 200);
  iGrid->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace

TAppForm::TAppForm(const QString& iName, const QString& iCaption, QWidget* iParent) : QDialog(iParent) {
  Named(this, iName, iCaption);
  setWindowTitle(LnStr(iCaption));
  // close() frees the form, so a form must be created with new and not be touched by its caller
  // after it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(496, 394);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolBar = Named(new QWidget(this), "ToolBar");
  auto* row = new QHBoxLayout(FToolBar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // This stretch stays the last entry of the tool bar and pushes the buttons to the left;
  // ToolButton counts on it being there.
  row->addStretch(1);
  layout->addWidget(FToolBar);
  // Centres the form on its parent, which works only after setFixedSize because rect() must
  // already have the final size. Example: a parent window at (100, 100) of 1000 x 800 has its
  // centre at (599, 499), the form's own is (247, 196), so the form moves to (352, 303).
  if (iParent) move(iParent->geometry().center() - rect().center());
}

QToolButton* TAppForm::ToolButton(const QString& iName, const QString& iCaption) {
  auto* b = Named(new QToolButton(FToolBar), iName, iCaption);
  b->setText(LnStr(iCaption));
  b->setFixedSize(96, 48);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* row = static_cast<QHBoxLayout*>(FToolBar->layout());
  // Inserts before the closing stretch, so buttons stand in the order of the calls: the first
  // finds a count of 1 and goes to index 0, the second finds 2 and goes to index 1.
  row->insertWidget(row->count() - 1, b);
  return b;
}

void TAppForm::MakeCancelOK(QPushButton* iFirst) {
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  if (iFirst)
    AddButtons({iFirst, ButtonCancel, ButtonOK});
  else
    AddButtons({ButtonCancel, ButtonOK});
  // Cancel closes without confirming anything. The click of OK is not connected here, since each
  // form has its own handler for it.
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::close);
}

void TAppForm::AddButtons(std::initializer_list<QPushButton*> iButtons) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (QPushButton* b : iButtons) {
    b->setFixedHeight(48);
    // QDialog lets the Enter key press an auto-default button; switching that off keeps Enter in a
    // search edit from closing the form.
    b->setAutoDefault(false);
    // Expanding buttons with the same stretch of 1 share the row evenly, whether there are two or
    // three of them.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(b, 1);
  }
  // The row goes below whatever the layout holds by now, so a form adds its edits and lists before
  // it asks for these buttons.
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// ---- items ----

TAppItemsFilterForm::TAppItemsFilterForm(TItemsFilter& iFilter, QWidget* iParent)
    : TAppForm("AppItemsFilterForm", "Filter", iParent), FController(iFilter) {
  FController.SetSource(this);
  ButtonAll = ToolButton("ButtonAll", "All");
  ButtonDelete = ToolButton("ButtonDelete", "Delete");
  ButtonInvert = ToolButton("ButtonInvert", "Invert");
  EditFind = kit::SearchEdit(this, "EditFind", "Find");
  EditFind->setMinimumHeight(40);
  FModel = new filters::TItemsListModel(FController, this);
  ListView = kit::DetailList(this, FModel);
  PhoneList(ListView);
  layout()->addWidget(EditFind);
  layout()->addWidget(ListView);
  AddCancelOK(&TAppItemsFilterForm::ButtonOKClick);
  connect(ButtonAll, &QToolButton::clicked, this, &TAppItemsFilterForm::ButtonAllClick);
  connect(ButtonDelete, &QToolButton::clicked, this, &TAppItemsFilterForm::ButtonDeleteClick);
  connect(ButtonInvert, &QToolButton::clicked, this, &TAppItemsFilterForm::ButtonInvertClick);
  connect(EditFind, &QLineEdit::textChanged, this, &TAppItemsFilterForm::EditFindChange);
}

bool TAppItemsFilterForm::LoadFilter(QObject*) {
  TItemsFilter& filter = FController.Filter();
  setWindowTitle(filter.Header());
  // A filter that takes a single item has no use for ticking all or inverting; Delete remains.
  if (!filter.MultiSelect()) {
    ButtonAll->hide();
    ButtonInvert->hide();
  }
  return kit::LoadItemsList(FController, *FModel, *ListView, false);
}

void TAppItemsFilterForm::ButtonAllClick() {
  // The ticks belong to the controller and the model only shows them, so the view stays as it was
  // until TicksChanged tells it. Delete and Invert follow the same two steps.
  FController.All();
  FModel->TicksChanged();
}
void TAppItemsFilterForm::ButtonDeleteClick() {
  FController.Delete();
  FModel->TicksChanged();
}
void TAppItemsFilterForm::ButtonInvertClick() {
  FController.Invert();
  FModel->TicksChanged();
}

void TAppItemsFilterForm::EditFindChange() {
  // FUpdate keeps a second load from starting while one is still out. Before the form is visible,
  // LoadFilter does the loading.
  if (!isVisible() || FUpdate) return;
  FUpdate = true;
  FController.SetFind(EditFind->text());
  const QPointer<TAppItemsFilterForm> alive(this);  // closed while the list was out: untouched
  const bool loaded = FController.Load(false);
  if (!alive) return;
  // After a failed load the model is not refilled.
  if (loaded) FModel->Refill();
  FUpdate = false;
}

void TAppItemsFilterForm::ButtonOKClick() {
  // When the confirmation returns false the form stays open with its ticks.
  if (kit::ConfirmItems(FController)) close();
}

// ---- tree ----

TAppTreeFilterForm::TAppTreeFilterForm(TTreeFilter& iFilter, QWidget* iParent)
    : TAppForm("AppTreeFilterForm", "Filter", iParent), FController(iFilter) {
  FController.SetSource(this);
  ButtonAll = ToolButton("ButtonAll", "All");
  ButtonDelete = ToolButton("ButtonDelete", "Delete");
  EditLevel = Named(new QComboBox(FToolBar), "EditLevel", "Level");
  EditLevel->setFixedSize(110, 48);
  EditLevel->addItem(LnStr("All Levels"));
  // The index in the combo box is the level itself: 0 for all levels, 1 to 10 for the others.
  // SetLevel and EditLevelChange rely on this and convert nothing.
  for (int level = 1; level <= 10; ++level) EditLevel->addItem(LnStr("Level") + " " + QString::number(level));
  // Index 2 lies after All (0) and Delete (1) and before the stretch.
  static_cast<QHBoxLayout*>(FToolBar->layout())->insertWidget(2, EditLevel);
  EditSearch = kit::SearchEdit(this, "EditSearch", "Search");
  EditSearch->setMinimumHeight(40);
  FModel = new filters::TTreeListModel(FController, this);
  FSearch = new QSortFilterProxyModel(this);
  FSearch->setSourceModel(FModel);
  FSearch->setFilterCaseSensitivity(Qt::CaseInsensitive);
  ListView = kit::DetailList(this, FSearch);
  PhoneList(ListView);
  layout()->addWidget(EditSearch);
  layout()->addWidget(ListView);
  AddCancelOK(&TAppTreeFilterForm::ButtonOKClick);
  connect(ButtonAll, &QToolButton::clicked, this, &TAppTreeFilterForm::ButtonAllClick);
  connect(ButtonDelete, &QToolButton::clicked, this, &TAppTreeFilterForm::ButtonDeleteClick);
  connect(EditLevel, &QComboBox::currentIndexChanged, this, &TAppTreeFilterForm::EditLevelChange);
  // Searching here filters the rows already loaded, through the proxy; unlike the items form's
  // Find, it starts no new load.
  connect(EditSearch, &QLineEdit::textChanged, FSearch, &QSortFilterProxyModel::setFilterFixedString);
  // The level the phone remembers.
  FController.SetLevel(filters::ReadSetting("AppTreeFilterForm", "Level", 0));
  // The combo box only mirrors the controller here, so its signal is held back and does not count
  // as a choice by the user. The block lasts to the end of the constructor.
  const QSignalBlocker block(EditLevel);
  EditLevel->setCurrentIndex(FController.Level());
}

bool TAppTreeFilterForm::LoadFilter(QObject*) {
  TTreeFilter& filter = FController.Filter();
  setWindowTitle(filter.Header());
  const int level = int(filter.Value("Level").toLongLong());
  // A level set in the filter goes before the remembered one, and 0 means the filter has none:
  // with 3 remembered, a filter level of 5 asks for 5, while 0 leaves 3 in force.
  if (level != 0) SetLevel(level);
  return Load();
}

bool TAppTreeFilterForm::Load() {
  return kit::LoadTreeList(FController, *FModel, *FSearch, *ListView, *EditSearch, false);
}

void TAppTreeFilterForm::SetLevel(int iLevel) {
  if (iLevel == FController.Level()) return;
  FController.SetLevel(iLevel);
  {
    const QSignalBlocker block(EditLevel);
    EditLevel->setCurrentIndex(FController.Level());
  }
  // LoadFilter calls this before the form is shown and then loads by itself; stopping here avoids
  // loading the tree twice.
  if (!isVisible()) return;
  FController.KeepTicks();
  Load();
}

void TAppTreeFilterForm::EditLevelChange() {
  if (!isVisible() || EditLevel->currentIndex() == FController.Level()) return;
  const int level = EditLevel->currentIndex();
  SetLevel(level);  // the form may be closed while the tree is out: the level is kept as chosen
  // Only a choice made in the combo box is remembered, not a level taken from the filter. The
  // clamp turns the index -1 of an empty selection into 0.
  filters::WriteSetting("AppTreeFilterForm", "Level", std::clamp(level, 0, 10));
}

void TAppTreeFilterForm::ButtonAllClick() {
  // Emptying the search makes the proxy let all rows through again, so no changed tick is hidden
  // by an old search text.
  EditSearch->clear();
  FController.All();
  FModel->TicksChanged();
}

void TAppTreeFilterForm::ButtonDeleteClick() {
  EditSearch->clear();
  FController.Delete();
  FModel->TicksChanged();
}

void TAppTreeFilterForm::ButtonOKClick() {
  if (kit::ConfirmTree(FController, *EditSearch)) close();
}

// ---- field ----

TAppFieldFilterForm::TAppFieldFilterForm(TFieldFilter& iFilter, QWidget* iParent)
    : TAppForm("AppFieldFilterForm", "Filter", iParent), FController(iFilter) {
  // This form has no tool buttons; None stands in the bottom row with Cancel and OK instead.
  FToolBar->hide();
  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 16, 16, 0);
  body->setSpacing(8);
  EditCompare = Named(new QComboBox(this), "EditCompare", "Compare");
  EditDouble = Named(new filters::TNumberBox(this), "EditDouble", "Value");
  EditString = Named(new filters::TValueEdit(this), "EditString", "Value");
  for (QWidget* w :
       {static_cast<QWidget*>(EditCompare), static_cast<QWidget*>(EditDouble), static_cast<QWidget*>(EditString)}) {
    w->setFixedHeight(32);
    body->addWidget(w);
  }
  body->addStretch(1);
  static_cast<QVBoxLayout*>(layout())->addLayout(body, 1);
  ButtonNone = filters::NamedButton("ButtonNone", "None", this);
  AddCancelOK(&TAppFieldFilterForm::ButtonOKClick, ButtonNone);
  connect(ButtonNone, &QPushButton::clicked, this, &TAppFieldFilterForm::ButtonNoneClick);
}

bool TAppFieldFilterForm::LoadFilter(QObject*) {
  TFieldFilter& filter = FController.Filter();
  setWindowTitle(filter.Header());
  // The edits are filled from the controller with no load that could fail, so this form is always
  // shown.
  kit::FillFieldEdits(FController, *EditCompare, *EditDouble, *EditString);
  return true;
}

void TAppFieldFilterForm::ButtonOKClick() {
  // Moving the focus to OK first lets an edit that settles its value on losing the focus do so
  // before the edits are read.
  ButtonOK->setFocus();
  kit::ApplyFieldEdits(FController, *EditCompare, *EditDouble, *EditString);
  close();
}

void TAppFieldFilterForm::ButtonNoneClick() {
  // An empty item stands for no condition; whatever the edits hold is not read.
  FController.Filter().SetItem(QString());
  close();
}

// ---- attributes ----

TAppAttributesFilterForm::TAppAttributesFilterForm(TAttributesFilter& iFilter, QWidget* iParent)
    : TAppForm("AppAttributesFilterForm", "Filter", iParent), FController(iFilter) {
  FController.SetSource(this);
  ButtonClear = ToolButton("ButtonClear", "Delete");
  TreeView = Named(new QTableWidget(0, 2, this), "TreeView", "Attributes");
  PhoneRows(TreeView);
  layout()->addWidget(TreeView);
  AddCancelOK(&TAppAttributesFilterForm::ButtonOKClick);
  connect(ButtonClear, &QToolButton::clicked, this, &TAppAttributesFilterForm::ButtonClearClick);
}

bool TAppAttributesFilterForm::LoadFilter(QObject*) {
  setWindowTitle(FController.Filter().Header());
  if (!FController.Load()) return false;
  filters::FillAttributeRows(*TreeView, FController);
  return true;
}

void TAppAttributesFilterForm::ButtonClearClick() {
  // Typed texts live in the table until they are taken over. The controller gets them first, then
  // clears, and the rows are filled again from its result.
  filters::TakeAttributeRows(*TreeView, FController);
  FController.Clear();
  filters::FillAttributeRows(*TreeView, FController);
}

void TAppAttributesFilterForm::ButtonOKClick() {
  kit::ConfirmAttributes(*TreeView, FController);
  close();
}

// ---- the item of data input ----

TAppItemFilterForm::TAppItemFilterForm(TIntItemFilter& iFilter, QWidget* iParent)
    : TAppForm("AppItemFilterForm", "Filter", iParent),
      FFilter(&iFilter),
      FController(filters::pkPresenterItems, iFilter.Reference()) {
  FController.SetSource(this);
  ButtonNew = ToolButton("ButtonNew", "New");
  EditFind = Named(new QLineEdit(this), "EditFind", "Find");
  EditFind->setPlaceholderText(LnStr("Find"));
  EditFind->setClearButtonEnabled(true);
  EditFind->setMinimumHeight(40);
  FModel = new filters::TPickerModel(FController, {LnStr("Item")}, true, this);
  ListView = Named(new QListView(this), "ListView", "Items");
  ListView->setModel(FModel);
  PhoneList(ListView);
  layout()->addWidget(EditFind);
  layout()->addWidget(ListView);
  AddCancelOK(&TAppItemFilterForm::ButtonOKClick);
  connect(ButtonNew, &QToolButton::clicked, this, &TAppItemFilterForm::ButtonNewClick);
  connect(EditFind, &QLineEdit::textChanged, this, &TAppItemFilterForm::EditFindChange);
}

bool TAppItemFilterForm::LoadFilter() {
  if (!FFilter) return false;
  setWindowTitle(FFilter->Reference());
  // Where the user may not write to the dimension, nothing can be made.
  if (!FController.CheckNew()) FToolBar->hide();
  return UpdateList(FFilter->Item());
}

// Loads the list for the current search text and selects iSelected. Three callers differ in that
// argument: LoadFilter passes the filter's item, EditFindChange the row selected so far, and the
// new item dialog the name it has just made. FUpdate keeps EditFindChange from starting another
// load meanwhile.
bool TAppItemFilterForm::UpdateList(const QString& iSelected) {
  FUpdate = true;
  const QPointer<QObject> alive(this);  // closed while the list was out: untouched
  const bool ok = kit::LoadPickerList(FController, *FModel, *ListView, EditFind->text(), iSelected);
  if (!alive) return false;
  FUpdate = false;
  return ok;
}

void TAppItemFilterForm::EditFindChange() {
  if (isVisible() && !FUpdate) UpdateList(FController.ItemText(ListView->currentIndex().row()));
}

void TAppItemFilterForm::ButtonNewClick() {
  // The dialog is a child of this form and is deleted with it. It gets this form so that it can
  // call UpdateList after creating the item.
  auto* dialog = new TAppNewItemForm(this);
  dialog->LoadDimension(this, FController.Dimension());
  dialog->show();
}

void TAppItemFilterForm::ButtonOKClick() {
  // Without a selected row there is nothing to hand over: the message appears and the form stays
  // open.
  if (!ListView->currentIndex().isValid() || !FFilter) {
    ShowDataMessage(LnStr("Filter is empty."));
    return;
  }
  // The item is set before the signal goes out, so that a receiver reading the filter finds the
  // new value.
  FFilter->SetItem(FController.ItemText(ListView->currentIndex().row()));
  // The data input window updates its record.
  emit FFilter->ItemChosen();
  close();
}

// ---- a new item ----

TAppNewItemForm::TAppNewItemForm(QWidget* iParent) : TAppForm("AppNewItemForm", "New Item", iParent) {
  FToolBar->hide();
  TreeView = Named(new QTableWidget(1 + client::kCaptionCount, 2, this), "TreeView", "New Item");
  PhoneRows(TreeView);
  // Row 0 is the item and row r its caption r, hence the loop runs up to and including
  // kCaptionCount. Edits is filled in the same order, which lets ButtonOKClick use its index as
  // the number of the text.
  for (int r = 0; r <= client::kCaptionCount; ++r) {
    const QString caption = r == 0 ? LnStr("Item") : LnStr("Caption") + " " + QString::number(r);
    auto* label = new QTableWidgetItem(caption);
    // Enabled alone, without the editable or selectable flag, keeps the label column from being
    // changed or selected.
    label->setFlags(Qt::ItemIsEnabled);
    TreeView->setItem(r, 0, label);
    // Each edit is named by the line it gives the request ("ITEM", "CAPTION1" ...).
    auto* edit = Named(new filters::TValueEdit(TreeView), filters::TNewItemController::Tag(r), caption);
    edit->setFrame(false);
    TreeView->setCellWidget(r, 1, edit);
    Edits << edit;
  }
  layout()->addWidget(TreeView);
  AddCancelOK(&TAppNewItemForm::ButtonOKClick);
}

void TAppNewItemForm::LoadDimension(TAppItemFilterForm* iForm, const QString& iDimension) {
  FForm = iForm;
  // The controller exists only from this call on; until then ButtonOKClick does nothing.
  FController = std::make_unique<filters::TNewItemController>(iDimension);
  Edits.front()->setFocus();
}

void TAppNewItemForm::ButtonOKClick() {
  if (!FController) return;
  ButtonOK->setFocus();
  for (int i = 0; i < Edits.size(); ++i) FController->SetText(i, Edits[i]->text());
  // A refusal of the server is shown and the texts stay.
  if (!FController->Create()) return;
  // Text 0 is the item's name, so the picker reloads its list with the new item as the one to
  // select.
  if (FForm) FForm->UpdateList(FController->Text(0));
  close();
}

// The four functions below differ only in the form and filter kind they pair; a filter of another
// kind opens nothing.
bool OpenAppItemsFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunPhone<TAppItemsFilterForm, TItemsFilter>(iFilter, iControl);
}
bool OpenAppTreeFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunPhone<TAppTreeFilterForm, TTreeFilter>(iFilter, iControl);
}
bool OpenAppFieldFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunPhone<TAppFieldFilterForm, TFieldFilter>(iFilter, iControl);
}
bool OpenAppAttributesFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunPhone<TAppAttributesFilterForm, TAttributesFilter>(iFilter, iControl);
}

}  // namespace zelq::presenter
