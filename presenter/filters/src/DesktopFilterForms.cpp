#include "zelq/presenter/DesktopFilterForms.h"

#include "FilterDialogKit.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "zelq/filters/FormPlace.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::presenter {

using namespace zelq::model;
using widgets::Named;

namespace {

QAction* NamedAction(QWidget* iOn, const QString& iName, const QString& iCaption) {
  auto* a = new QAction(LnStr(iCaption), iOn);
  a->setObjectName(iName);
  iOn->addAction(a);
  return a;
}

// The bottom panel, 42 high, with its buttons at the right.
QWidget* BottomPanel(QWidget* iParent, std::initializer_list<QPushButton*> iButtons) {
  auto* panel = Named(new QWidget(iParent), "PanelBottom");
  panel->setFixedHeight(42);
  auto* row = filters::ButtonRow(iButtons);
  row->setContentsMargins(6, 6, 6, 6);
  panel->setLayout(row);
  return panel;
}

void Raise() {
  if (DataHost().RaiseMainWindow) DataHost().RaiseMainWindow();
}

// Shows a dialog that loaded its first list modally, then frees it; false when it did not load.
template <class TForm, class TFilter>
bool RunDesktop(TFilterComponent& iFilter, QObject* iControl) {
  auto* filter = qobject_cast<TFilter*>(&iFilter);
  if (!filter) return false;
  auto* dialog = new TForm(*filter, kit::WindowOf(iControl));
  if (!dialog->LoadFilter(iControl)) {
    delete dialog;
    return false;
  }
  const int result = dialog->exec();
  Raise();
  return result == QDialog::Accepted;
}

}  // namespace

TDesktopForm::TDesktopForm(const QString& iName, const QString& iCaption, QSize iSize, QWidget* iParent)
    : QDialog(iParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
  Named(this, iName, iCaption);
  setWindowTitle(LnStr(iCaption));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(iSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FMenuBar = Named(new QMenuBar(this), "MenuBar");
  layout->setMenuBar(FMenuBar);
  filters::LoadPlace(*this, iName, true);
}

void TDesktopForm::done(int iResult) {
  filters::SavePlace(*this, objectName());
  QDialog::done(iResult);
}

// ---- items ----

TDesktopItemsFilterForm::TDesktopItemsFilterForm(TItemsFilter& iFilter, QWidget* iParent)
    : TDesktopForm("DesktopItemsFilterForm", "Filter", {272, 394}, iParent), FController(iFilter) {
  FController.SetSource(this);
  MenuBar = FMenuBar;
  MenuAll = NamedAction(MenuBar, "MenuAll", "All");
  MenuDelete = NamedAction(MenuBar, "MenuDelete", "Delete");
  MenuInvert = NamedAction(MenuBar, "MenuInvert", "Invert");
  EditFind = kit::SearchEdit(this, "EditFind", "Find");
  FModel = new filters::TItemsListModel(FController, this);
  ListView = kit::DetailList(this, FModel);
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  PanelBottom = BottomPanel(this, {ButtonOK, ButtonCancel});
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  MenuPopupAll = NamedAction(PopupMenu, "MenuPopupAll", "All");
  MenuPopupDelete = NamedAction(PopupMenu, "MenuPopupDelete", "Delete");
  MenuPopupInvert = NamedAction(PopupMenu, "MenuPopupInvert", "Invert");
  layout()->addWidget(EditFind);
  layout()->addWidget(ListView);
  layout()->addWidget(PanelBottom);
  for (QAction* a : {MenuAll, MenuPopupAll})
    connect(a, &QAction::triggered, this, &TDesktopItemsFilterForm::MenuAllClick);
  for (QAction* a : {MenuDelete, MenuPopupDelete})
    connect(a, &QAction::triggered, this, &TDesktopItemsFilterForm::MenuDeleteClick);
  for (QAction* a : {MenuInvert, MenuPopupInvert})
    connect(a, &QAction::triggered, this, &TDesktopItemsFilterForm::MenuInvertClick);
  filters::PopupOn(*ListView, *PopupMenu);
  connect(EditFind, &QLineEdit::textChanged, this, &TDesktopItemsFilterForm::EditFindChange);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesktopItemsFilterForm::ButtonOKClick);
}

bool TDesktopItemsFilterForm::LoadFilter(QObject* iControl) {
  TItemsFilter& filter = FController.Filter();
  setWindowTitle(filter.Header());
  // Without detail lines every row is as high as the next: the list need not measure them.
  ListView->setUniformItemSizes(filter.Details() == 0);
  if (!filter.MultiSelect())
    for (QAction* a : {MenuAll, MenuInvert, MenuPopupAll, MenuPopupInvert}) a->setVisible(false);
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  return kit::LoadItemsList(FController, *FModel, *ListView, true);
}

void TDesktopItemsFilterForm::Load(bool iFirst) {
  FUpdate = true;
  FController.SetFind(EditFind->text());
  const QPointer<TDesktopItemsFilterForm> alive(this);  // closed while the list was out: untouched
  const bool loaded = FController.Load(iFirst);
  if (!alive) return;
  if (loaded) FModel->Refill();
  FUpdate = false;
}

void TDesktopItemsFilterForm::MenuAllClick() {
  FController.All();
  FModel->TicksChanged();
}
void TDesktopItemsFilterForm::MenuDeleteClick() {
  FController.Delete();
  FModel->TicksChanged();
}
void TDesktopItemsFilterForm::MenuInvertClick() {
  FController.Invert();
  FModel->TicksChanged();
}

void TDesktopItemsFilterForm::EditFindChange() {
  if (isVisible() && !FUpdate) Load(false);
}

void TDesktopItemsFilterForm::ButtonOKClick() {
  if (kit::ConfirmItems(FController)) accept();
}

// ---- tree ----

TDesktopTreeFilterForm::TDesktopTreeFilterForm(TTreeFilter& iFilter, QWidget* iParent)
    : TDesktopForm("DesktopTreeFilterForm", "Filter", {272, 458}, iParent), FController(iFilter) {
  FController.SetSource(this);
  MenuBar = FMenuBar;
  MenuAll = NamedAction(MenuBar, "MenuAll", "All");
  MenuDelete = NamedAction(MenuBar, "MenuDelete", "Delete");
  MenuLevel = Named(new QMenu(LnStr("Level"), this), "MenuLevel", "Level");
  auto* group = new QActionGroup(this);
  for (int level = 0; level <= 10; ++level) {
    const QString caption = level == 0 ? QString("All Levels") : "Level " + QString::number(level);
    QAction* a = MenuLevel->addAction(level == 0 ? LnStr(caption) : LnStr("Level") + " " + QString::number(level));
    a->setObjectName(level == 0 ? QString("MenuLevelAll") : "MenuLevel" + QString::number(level));
    a->setCheckable(true);
    group->addAction(a);
    MenuLevels << a;
    connect(a, &QAction::triggered, this, [this, level] { SetLevel(level); });
  }
  MenuBar->addMenu(MenuLevel);
  EditSearch = kit::SearchEdit(this, "EditSearch", "Search");
  FModel = new filters::TTreeListModel(FController, this);
  FSearch = new QSortFilterProxyModel(this);
  FSearch->setSourceModel(FModel);
  FSearch->setFilterCaseSensitivity(Qt::CaseInsensitive);
  ListView = kit::DetailList(this, FSearch);
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  PanelBottom = BottomPanel(this, {ButtonOK, ButtonCancel});
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  MenuPopupAll = NamedAction(PopupMenu, "MenuPopupAll", "All");
  MenuPopupClear = NamedAction(PopupMenu, "MenuPopupClear", "Clear");
  layout()->addWidget(EditSearch);
  layout()->addWidget(ListView);
  layout()->addWidget(PanelBottom);
  for (QAction* a : {MenuAll, MenuPopupAll})
    connect(a, &QAction::triggered, this, &TDesktopTreeFilterForm::MenuAllClick);
  for (QAction* a : {MenuDelete, MenuPopupClear})
    connect(a, &QAction::triggered, this, &TDesktopTreeFilterForm::MenuDeleteClick);
  filters::PopupOn(*ListView, *PopupMenu);
  connect(EditSearch, &QLineEdit::textChanged, FSearch, &QSortFilterProxyModel::setFilterFixedString);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesktopTreeFilterForm::ButtonOKClick);
  // The level the form remembers.
  FController.SetLevel(filters::ReadSetting("DesktopTreeFilterForm", "Level", 0));
  ShowLevel();
}

void TDesktopTreeFilterForm::ShowLevel() {
  for (int i = 0; i < MenuLevels.size(); ++i) MenuLevels[i]->setChecked(i == FController.Level());
}

bool TDesktopTreeFilterForm::LoadFilter(QObject* iControl) {
  TTreeFilter& filter = FController.Filter();
  setWindowTitle(filter.Header());
  ListView->setUniformItemSizes(filter.Details() == 0);
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  const int level = int(filter.Value("Level").toLongLong());
  if (level != 0) FController.SetLevel(level);
  ShowLevel();
  return Load();
}

bool TDesktopTreeFilterForm::Load() {
  return kit::LoadTreeList(FController, *FModel, *FSearch, *ListView, *EditSearch, true);
}

void TDesktopTreeFilterForm::SetLevel(int iLevel) {
  if (iLevel == FController.Level()) return;
  FController.SetLevel(iLevel);
  ShowLevel();
  if (!isVisible()) return;
  FController.KeepTicks();
  Load();
}

void TDesktopTreeFilterForm::MenuAllClick() {
  EditSearch->clear();
  FController.All();
  FModel->TicksChanged();
}

void TDesktopTreeFilterForm::MenuDeleteClick() {
  EditSearch->clear();
  FController.Delete();
  FModel->TicksChanged();
}

void TDesktopTreeFilterForm::ButtonOKClick() {
  if (kit::ConfirmTree(FController, *EditSearch)) accept();
}

void TDesktopTreeFilterForm::done(int iResult) {
  filters::WriteSetting("DesktopTreeFilterForm", "Level", FController.Level());
  TDesktopForm::done(iResult);
}

// ---- field ----

TDesktopFieldFilterForm::TDesktopFieldFilterForm(TFieldFilter& iFilter, QWidget* iParent)
    : TDesktopForm("DesktopFieldFilterForm", "Filter", {272, 152}, iParent), FController(iFilter) {
  FMenuBar->hide();
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 8, 8, 0);
  body->setSpacing(4);
  EditCompare = Named(new QComboBox(this), "EditCompare", "Compare");
  EditDouble = Named(new filters::TNumberBox(this), "EditDouble", "Value");
  EditString = Named(new filters::TValueEdit(this), "EditString", "Value");
  for (QWidget* w :
       {static_cast<QWidget*>(EditCompare), static_cast<QWidget*>(EditDouble), static_cast<QWidget*>(EditString)}) {
    w->setFixedHeight(28);
    body->addWidget(w);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(body);
  layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  ButtonNone = filters::NamedButton("ButtonNone", "None", this);
  ButtonOK = filters::NamedButton("ButtonOK", "OK", this);
  ButtonCancel = filters::NamedButton("ButtonCancel", "Cancel", this);
  layout()->addWidget(BottomPanel(this, {ButtonNone, ButtonOK, ButtonCancel}));
  setFixedWidth(272);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesktopFieldFilterForm::ButtonOKClick);
  connect(ButtonNone, &QPushButton::clicked, this, &TDesktopFieldFilterForm::ButtonNoneClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDesktopFieldFilterForm::LoadFilter(QObject* iControl) {
  TFieldFilter& filter = FController.Filter();
  setWindowTitle(filter.Header());
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  // The other edit goes and the window is one row (32) shorter.
  kit::FillFieldEdits(FController, *EditCompare, *EditDouble, *EditString);
  if (FController.Number()) {
    EditDouble->setFocus();
    EditDouble->selectAll();
  } else {
    EditString->setFocus();
    EditString->selectAll();
  }
  setFixedHeight(152 - 32);
  return true;
}

void TDesktopFieldFilterForm::keyPressEvent(QKeyEvent* iEvent) {
  if (iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) {
    ButtonOKClick();
    return;
  }
  TDesktopForm::keyPressEvent(iEvent);
}

void TDesktopFieldFilterForm::ButtonOKClick() {
  ButtonOK->setFocus();
  kit::ApplyFieldEdits(FController, *EditCompare, *EditDouble, *EditString);
  accept();
}

void TDesktopFieldFilterForm::ButtonNoneClick() {
  FController.Filter().SetItem(QString());
  accept();
}

// ---- attributes ----

TDesktopAttributesFilterForm::TDesktopAttributesFilterForm(TAttributesFilter& iFilter, QWidget* iParent)
    : TDesktopForm("DesktopAttributesFilterForm", "Filter", {272, 394}, iParent), FController(iFilter) {
  FController.SetSource(this);
  MenuBar = FMenuBar;
  MenuClear = NamedAction(MenuBar, "MenuClear", "Clear");
  TreeView = Named(new QTableWidget(0, 2, this), "TreeView", "Attributes");
  TreeView->horizontalHeader()->hide();
  TreeView->verticalHeader()->hide();
  TreeView->setShowGrid(false);
  TreeView->setColumnWidth(0, 150);
  TreeView->horizontalHeader()->setStretchLastSection(true);
  TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  filters::OKCancel(*this, ButtonOK, ButtonCancel);
  PopupMenu = Named(new QMenu(this), "PopupMenu");
  MenuPopupClear = NamedAction(PopupMenu, "MenuPopupClear", "Clear");
  layout()->addWidget(TreeView);
  layout()->addWidget(BottomPanel(this, {ButtonOK, ButtonCancel}));
  for (QAction* a : {MenuClear, MenuPopupClear})
    connect(a, &QAction::triggered, this, &TDesktopAttributesFilterForm::MenuClearClick);
  filters::PopupOn(*TreeView, *PopupMenu);
  connect(ButtonOK, &QPushButton::clicked, this, &TDesktopAttributesFilterForm::ButtonOKClick);
}

bool TDesktopAttributesFilterForm::LoadFilter(QObject* iControl) {
  TAttributesFilter& filter = FController.Filter();
  setWindowTitle(filter.Header());
  filters::PlaceAt(*this, iControl ? iControl : &filter);
  if (!FController.Load()) return false;
  filters::FillAttributeRows(*TreeView, FController);
  return true;
}

void TDesktopAttributesFilterForm::MenuClearClick() {
  FController.Clear();
  filters::FillAttributeRows(*TreeView, FController);
}

void TDesktopAttributesFilterForm::ButtonOKClick() {
  kit::ConfirmAttributes(*TreeView, FController);
  accept();
}

bool OpenDesktopItemsFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunDesktop<TDesktopItemsFilterForm, TItemsFilter>(iFilter, iControl);
}
bool OpenDesktopTreeFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunDesktop<TDesktopTreeFilterForm, TTreeFilter>(iFilter, iControl);
}
bool OpenDesktopFieldFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunDesktop<TDesktopFieldFilterForm, TFieldFilter>(iFilter, iControl);
}
bool OpenDesktopAttributesFilter(TFilterComponent& iFilter, QObject* iControl) {
  return RunDesktop<TDesktopAttributesFilterForm, TAttributesFilter>(iFilter, iControl);
}

}  // namespace zelq::presenter
