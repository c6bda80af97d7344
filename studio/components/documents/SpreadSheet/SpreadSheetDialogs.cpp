/*
 * Builds the spreadsheet editor's dialogs on one shared frame: a Body that each form fills and a
 * row of buttons below it. A form is constructed, then loaded, which copies workbook and view
 * state into its widgets and keeps the pointers its handlers use, so loading has to come before
 * any click. Results leave in three ways: some forms change the workbook or the edit line
 * themselves, some leave a value in SpreadSheetDialogResults, and others have a const Apply that
 * is run after the form was accepted. A failed check shows a message and returns before accept, so
 * the form stays open with what was typed.
 */
#include "SpreadSheet/SpreadSheetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "SpreadSheet/SpreadSheetEditor.h"
#include "SpreadSheet/SpreadSheetEditorCatalogue.h"
#include "SpreadSheet/SpreadSheetEditorOps.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Language.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using namespace zelq::sheet;
namespace se = zelq::studio::sheetedit;

namespace {

// A host without a LoadStore callback gives an empty store, so readers get their default values
// and need no test of their own.
client::TIniStore LoadStore() { return DataHost().LoadStore ? DataHost().LoadStore() : client::TIniStore(); }

// Stands for "no dataset". The New Name form adds it as entry 0 and takes an index above 0 as a
// real choice; the names grid shows it for a name without a binding.
QString NoneEntry() { return "<" + LnStr("None") + ">"; }

// A flat, read-only list of whole rows. Sorting is off and the header cannot be clicked, so rows
// stay in the order they were added; callers that want an order sort their data before filling the
// grid.
QTreeWidget* Grid(const QString& iName, const QStringList& iColumns) {
  auto* grid = widgets::Named(new QTreeWidget, iName);
  grid->setHeaderLabels(iColumns);
  grid->setRootIsDecorated(false);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSortingEnabled(false);
  grid->header()->setSectionsClickable(false);
  return grid;
}

// Gives -1 when no row is current, which callers test before using the index. The const_cast is
// there because indexOfTopLevelItem takes a non-const pointer; the item is not changed.
int FocusedRow(const QTreeWidget* iGrid) {
  const QTreeWidgetItem* item = iGrid->currentItem();
  return item ? iGrid->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

// Makes a row current so that the buttons work without a click in the grid first. In an empty grid
// the current item stays null, and the handlers answer that with their "Nothing selected." check.
void FocusFirst(QTreeWidget* iGrid) {
  if (iGrid->topLevelItemCount() > 0) iGrid->setCurrentItem(iGrid->topLevelItem(0));
}

// The classes whose components the link wizard offers, and those that list records.
const QStringList& LinkClasses() {
  // Compared with ClassName() as exact, case-sensitive text, so a new component class is not
  // offered until its name is added here. The list is built once, on first use.
  static const QStringList classes{"TIntChartView",  "TIntGauge", "TIntMap",          "TIntMapChart",
                                   "TIntMultiChart", "TIntPivot", "TIntScheduler",    "TIntTableView",
                                   "TIntTree",       "TIntValue", "TIntVerticalTable"};
  return classes;
}
// A subset of LinkClasses. Besides the record function of the link wizard, the New Name form uses
// it to choose the components it offers as datasets.
const QStringList& RecordClasses() {
  static const QStringList classes{"TIntTableView", "TIntTree", "TIntVerticalTable"};
  return classes;
}
// Null gives false, so callers may pass the result of FocusedComponent directly. For these classes
// a count needs no filter page: Next finishes straight from the object page.
bool MapLike(const TComponent* iComponent) {
  return iComponent && QStringList({"TIntMap", "TIntMapChart", "TIntTree"}).contains(iComponent->ClassName());
}

}  // namespace

// The shared frame ---------------------------------------------------------------------------

TSpreadSheetDialog::TSpreadSheetDialog(const QString& iFormName, const QString& iCaption, QWidget* iParent, bool iOK)
    : QDialog(iParent) {
  // The object name is also part of the settings section under which the Functions form stores its
  // state, so changing a form name loses what was stored under the old one.
  setObjectName(iFormName);
  setWindowTitle(LnStr(iCaption));
  auto* layout = new QVBoxLayout(this);
  // Body must stay item 0 of this layout and the button row item 1, because derived constructors
  // reach the row with itemAt(1) and cast it to QHBoxLayout. In the row the stretch is item 0, so
  // a derived form inserts its buttons from index 1 on.
  Body = new QWidget;
  layout->addWidget(Body, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // A form that passes false brings its own closing button, such as Insert or Finish.
  // keyPressEvent therefore tests ButtonOK before it clicks it.
  if (iOK) {
    ButtonOK = widgets::Named(new QPushButton(LnStr("OK")), "ButtonOK");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. Turning it off leaves Enter to keyPressEvent.
    ButtonOK->setAutoDefault(false);
    buttons->addWidget(ButtonOK);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { DoOK(); });
  }
  ButtonCancel = widgets::Named(new QPushButton(LnStr("Cancel")), "ButtonCancel");
  ButtonCancel->setAutoDefault(false);
  buttons->addWidget(ButtonCancel);
  // Reject ends in done() just as accept does, so a cancelled form stores its placement and layout
  // too.
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(buttons);
}

// Opts the form in to placement keeping: PlaceForm runs here with false and, because FPlaced is
// set, once more with true in done(). Constructors call it after resize, so their fixed size does
// not overwrite what it sets.
void TSpreadSheetDialog::KeepPlacement() {
  FPlaced = true;
  inspector::PlaceForm(*this, false);
}

// Same pairing as KeepPlacement, but for one grid together with the form. Call it once the grid
// has its columns. A second call would replace FKeptGrid, and done() would then handle the later
// grid alone.
void TSpreadSheetDialog::KeepLayout(QTreeWidget* iGrid) {
  FKeptGrid = iGrid;
  KeepDialogLayout(*this, {iGrid}, nullptr, false);
}

// QDialog sends accept and reject through here, which makes it the one place to store layout and
// placement. The base call comes last because it hides the dialog and ends its event loop.
void TSpreadSheetDialog::done(int iResult) {
  if (FKeptGrid) KeepDialogLayout(*this, {FKeptGrid}, nullptr, true);
  if (FPlaced) inspector::PlaceForm(*this, true);
  QDialog::done(iResult);
}

// Enter goes through the OK button and Escape through Cancel, so keys and mouse share one path.
// Without an OK button Enter falls through to QDialog, which finds no default button among those
// built here. A hidden Cancel button still answers Escape, since click() works on a hidden button
// that is enabled.
void TSpreadSheetDialog::keyPressEvent(QKeyEvent* iEvent) {
  if ((iEvent->key() == Qt::Key_Return || iEvent->key() == Qt::Key_Enter) && ButtonOK) {
    ButtonOK->click();
    return;
  }
  if (iEvent->key() == Qt::Key_Escape) {
    ButtonCancel->click();
    return;
  }
  QDialog::keyPressEvent(iEvent);
}

// Without a prompt in the host the message is dropped, and the caller still stops. The handlers
// write "return ShowInfo(...)" to report and leave in one step, before accept is reached.
void TSpreadSheetDialog::ShowInfo(const QString& iText) const {
  if (DataHost().Prompt) DataHost().Prompt->ShowMessage(iText);
}

// Functions ----------------------------------------------------------------------------------

TEditorSpreadSheetFunctionsForm::TEditorSpreadSheetFunctionsForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetFunctionsForm", "Functions", iParent, false) {
  resize(520, 480);
  auto* layout = new QVBoxLayout(Body);
  layout->setContentsMargins(0, 0, 0, 0);
  EditCategory = widgets::Named(new QComboBox, "EditCategory");
  EditCategory->setMaxVisibleItems(20);
  // The caption shown is translated while the value kept as item data is not. Saving and finding
  // the category go by the value, so a stored choice still fits after a change of language.
  for (const se::TCategory& c : se::Categories()) EditCategory->addItem(LnStr(c.Caption), QString(c.Value));
  GridFunctionsView = Grid("GridFunctionsView", {LnStr("Sort"), LnStr("Found"), LnStr("Name")});
  // The two hidden columns carry the sort number and the found flag of a row. The function name is
  // in column 2, which is the column the handlers read.
  GridFunctionsView->setColumnHidden(0, true);
  GridFunctionsView->setColumnHidden(1, true);
  LabelSyntax = widgets::Named(new QLabel, "LabelSyntax");
  QFont bold = LabelSyntax->font();
  bold.setBold(true);
  LabelSyntax->setFont(bold);
  LabelSyntax->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LabelDescription = widgets::Named(new QLabel, "LabelDescription");
  LabelDescription->setWordWrap(true);
  LabelDescription->setMinimumHeight(40);
  LabelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(EditCategory);
  layout->addWidget(GridFunctionsView, 1);
  layout->addWidget(LabelSyntax);
  layout->addWidget(LabelDescription);
  ButtonInsert = widgets::Named(new QPushButton(LnStr("Insert")), "ButtonInsert");
  ButtonInsert->setAutoDefault(false);
  // Index 1 lies after the stretch and before Cancel. The casts hold because the frame's
  // constructor made exactly these two layout types.
  static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(this->layout())->itemAt(1)->layout())
      ->insertWidget(1, ButtonInsert);
  connect(ButtonInsert, &QPushButton::clicked, this, &TEditorSpreadSheetFunctionsForm::ButtonInsertClick);
  // Double-clicking presses the button instead of calling the handler, so both ways run the same
  // code.
  connect(GridFunctionsView, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonInsert->click(); });
  connect(GridFunctionsView, &QTreeWidget::currentItemChanged, this, [this] { FocusChanged(); });
  connect(EditCategory, &QComboBox::currentIndexChanged, this, [this] { ShowCategory(); });
  KeepPlacement();

  const client::TIniStore store = LoadStore();
  const std::string section = "Form\\" + objectName().toStdString() + "\\Functions";
  const QString category = QString::fromStdString(store.ReadString(section, "Category", "All"));
  // The recent names are stored as one tab-separated string. Skipping empty parts turns an empty
  // string into an empty list instead of a list with one empty name. No workbook is known yet, so
  // the default functions serve as the registry here.
  FRecent =
      se::CleanRecent(QString::fromStdString(store.ReadString(section, "Recent", "")).split('\t', Qt::SkipEmptyParts),
                      DefaultFunctions());
  // With signals on, setting the index would fill the grid before a spreadsheet is known;
  // LoadSpreadSheet does that afterwards. A stored value that no longer exists gives -1 from
  // findData, and max turns it into 0, the first category.
  const bool blocked = EditCategory->blockSignals(true);
  EditCategory->setCurrentIndex(std::max(0, EditCategory->findData(category)));
  EditCategory->blockSignals(blocked);
}

// Both pointers may be null. Without a spreadsheet the default functions are listed; without an
// edit line Insert still records the function as recent and closes the form.
void TEditorSpreadSheetFunctionsForm::LoadSpreadSheet(TIntSpreadSheet* iSpreadSheet, QLineEdit* iEdit) {
  FSpreadSheet = iSpreadSheet;
  FEdit = iEdit;
  FRecent = se::CleanRecent(FRecent, FSpreadSheet ? FSpreadSheet->Book().Functions() : DefaultFunctions());
  ShowCategory();
}

// Rebuilds the list for the chosen category from the workbook's own registry, so functions
// registered there count as well. FRecent is passed along because the catalogue code makes the
// rows from it too.
void TEditorSpreadSheetFunctionsForm::ShowCategory() {
  const TFunctionRegistry& registry = FSpreadSheet ? FSpreadSheet->Book().Functions() : DefaultFunctions();
  GridFunctionsView->clear();
  QFont italic = GridFunctionsView->font();
  italic.setItalic(true);
  for (const se::TListedFunction& row :
       se::CategoryFunctions(EditCategory->currentData().toString(), registry, FRecent)) {
    auto* item = new QTreeWidgetItem({QString::number(row.Sort), row.Found ? "1" : "0", row.Name});
    // A row whose Found flag is not set is still listed, in italics, and can be inserted like the
    // others.
    if (!row.Found) item->setFont(2, italic);
    GridFunctionsView->addTopLevelItem(item);
  }
  FocusFirst(GridFunctionsView);
  // Called directly as well as by the signal: in an empty category no row becomes current, and the
  // labels of the earlier function have to be cleared.
  FocusChanged();
}

// A function without a catalogue entry leaves both labels empty. ButtonInsertClick reads
// LabelSyntax and takes the plain name from the grid in that case, so these labels are input for
// the insertion and not mere display.
void TEditorSpreadSheetFunctionsForm::FocusChanged() {
  const QTreeWidgetItem* item = GridFunctionsView->currentItem();
  const se::TCatalogueEntry* e = item ? se::FindEntry(item->text(2)) : nullptr;
  LabelSyntax->setText(e ? e->Syntax() : QString());
  LabelDescription->setText(e ? e->Description : QString());
}

void TEditorSpreadSheetFunctionsForm::ButtonInsertClick() {
  const QTreeWidgetItem* item = GridFunctionsView->currentItem();
  if (!item) return ShowInfo(LnStr("Nothing selected."));
  const QString insert = se::InsertText(LabelSyntax->text().isEmpty() ? item->text(2) : LabelSyntax->text());
  if (FEdit) {
    int length = 0;
    // A selection is passed as its start and length, a bare cursor as its position and length 0.
    // With "A1" selected in "=SUM(A1)" that is start 5 and length 2.
    const int start = FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
    const int selected = FEdit->hasSelectedText() ? int(FEdit->selectedText().size()) : 0;
    const se::TLineText line = se::InsertIntoLine({FEdit->text(), start, selected}, insert, length);
    // The text is set before the cursor because setText moves the cursor to the end of the line.
    // The length set by InsertIntoLine is left in the shared results for whoever opened the form.
    FEdit->setText(line.Text);
    FEdit->setCursorPosition(line.Start);
    SpreadSheetDialogResults().InsertedTextLength = length;
  }
  // Has to come before accept, since accept runs done(), which writes FRecent to the store.
  FRecent = se::AddRecent(FRecent, item->text(2));
  accept();
}

// Runs for Cancel as well, so the last category is kept even if nothing was inserted. The recent
// list is cut from its end down to 20 names before it is saved.
void TEditorSpreadSheetFunctionsForm::done(int iResult) {
  while (FRecent.size() > 20) FRecent.removeLast();
  if (DataHost().SaveStore) {
    // The store is loaded afresh, two values are changed and the whole is saved, so the other
    // settings in it are carried over. The tab used for joining must match the split in the
    // constructor.
    client::TIniStore store = LoadStore();
    const std::string section = "Form\\" + objectName().toStdString() + "\\Functions";
    store.WriteString(section, "Recent", FRecent.join('\t').toStdString());
    store.WriteString(section, "Category", EditCategory->currentData().toString().toStdString());
    DataHost().SaveStore(store);
  }
  TSpreadSheetDialog::done(iResult);
}

// Link ---------------------------------------------------------------------------------------

TEditorSpreadSheetLinkForm::TEditorSpreadSheetLinkForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetLinkForm", "Link", iParent, false) {
  resize(520, 420);
  auto* layout = new QVBoxLayout(Body);
  layout->setContentsMargins(0, 0, 0, 0);
  Wizard = widgets::Named(new QStackedWidget, "Wizard");
  // Builds a page with a bold title above its grid and appends it to the wizard. It returns the
  // page so that further widgets can be added to its layout, as the function page does with its
  // two labels.
  auto page = [this](const char* iName, const char* iTitle, QTreeWidget* iGrid) {
    auto* p = widgets::Named(new QWidget, iName, LnStr(iTitle));
    auto* l = new QVBoxLayout(p);
    auto* title = new QLabel(LnStr(iTitle));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    l->addWidget(title);
    l->addWidget(iGrid, 1);
    Wizard->addWidget(p);
    return p;
  };
  GridFunctionsView =
      Grid("GridFunctionsView", {LnStr("Name"), LnStr("Function"), LnStr("Syntax"), LnStr("Description")});
  // The hidden columns hold the function's key, its parameters and its description. FunctionKey
  // reads column 0, and the labels below the grid are filled from columns 1 to 3.
  for (int c : {0, 2, 3}) GridFunctionsView->setColumnHidden(c, true);
  GridObjectsView = Grid("GridObjectsView", {LnStr("Name"), LnStr("Table")});
  GridFieldsView = Grid("GridFieldsView", {LnStr("Field")});
  GridFiltersView = Grid("GridFiltersView", {LnStr("Active"), LnStr("Field")});
  // The order of these four calls fixes the page numbers: 0 functions, 1 objects, 2 fields, 3
  // filters. ChangePage, Next and Back use the bare numbers, so a page added in between means
  // changing them too.
  PageFunctions = page("PageFunctions", "Function", GridFunctionsView);
  LabelFunctionsSyntax = widgets::Named(new QLabel, "LabelFunctionsSyntax");
  LabelFunctionsDescription = widgets::Named(new QLabel, "LabelFunctionsDescription");
  LabelFunctionsDescription->setWordWrap(true);
  PageFunctions->layout()->addWidget(LabelFunctionsSyntax);
  PageFunctions->layout()->addWidget(LabelFunctionsDescription);
  PageObjects = page("PageObjects", "Object", GridObjectsView);
  PageFields = page("PageFields", "Value", GridFieldsView);
  PageFilters = page("PageFilters", "Filter", GridFiltersView);
  layout->addWidget(Wizard, 1);
  ButtonBack = widgets::Named(new QPushButton(LnStr("Back")), "ButtonBack");
  ButtonNext = widgets::Named(new QPushButton(LnStr("Next")), "ButtonNext");
  ButtonFinish = widgets::Named(new QPushButton(LnStr("Finish")), "ButtonFinish");
  auto* buttons = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(this->layout())->itemAt(1)->layout());
  // Starting after the stretch at 0, the buttons land at 1, 2 and 3, which moves Cancel to 4.
  int at = 1;
  for (QPushButton* b : {ButtonBack, ButtonNext, ButtonFinish}) {
    b->setAutoDefault(false);
    buttons->insertWidget(at++, b);
  }
  connect(ButtonBack, &QPushButton::clicked, this, &TEditorSpreadSheetLinkForm::Back);
  connect(ButtonNext, &QPushButton::clicked, this, &TEditorSpreadSheetLinkForm::Next);
  connect(ButtonFinish, &QPushButton::clicked, this, &TEditorSpreadSheetLinkForm::Finish);
  // The filter grid is left out because no page follows it; its rows are switched by their check
  // boxes.
  for (QTreeWidget* g : {GridFunctionsView, GridObjectsView, GridFieldsView})
    connect(g, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonNext->click(); });
  // The new item is null when the grid loses its current row, for example by being cleared, and
  // the labels are then emptied.
  connect(GridFunctionsView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* iItem) {
    LabelFunctionsSyntax->setText(iItem ? iItem->text(1) + iItem->text(2) : QString());
    LabelFunctionsDescription->setText(iItem ? iItem->text(3) : QString());
  });
  // Finish is not switched here. It can be pressed on any page and makes its own checks.
  connect(Wizard, &QStackedWidget::currentChanged, this, [this](int iPage) {
    ButtonBack->setEnabled(iPage > 0);
    ButtonNext->setEnabled(iPage < 3);
  });
  // The first page became current when it was added, before the handler above was connected, so
  // its state has to be set by hand.
  ButtonBack->setEnabled(false);
  KeepPlacement();
}

// iOwner is the root whose component tree the object page searches; with null that page stays
// empty. The outer loop runs over the keys, so the functions appear in the order written here and
// not in that of the catalogue. A key the catalogue lacks gives no row.
void TEditorSpreadSheetLinkForm::LoadSpreadSheet(TComponent* iOwner, QLineEdit* iEdit) {
  FOwner = iOwner;
  FEdit = iEdit;
  GridFunctionsView->clear();
  for (const char* key :
       {"sfnXValue", "sfnXValueFormat", "sfnXRecord", "sfnXSum", "sfnXSumFormat", "sfnXCount", "sfnXCountFormat"})
    for (const se::TCatalogueEntry& e : se::Catalogue())
      if (e.Key == key)
        GridFunctionsView->addTopLevelItem(new QTreeWidgetItem({e.Key, e.Name, e.Parameters, e.Description}));
  FocusFirst(GridFunctionsView);
}

// Reads the untranslated key, from which LinkKindOf derives the kind that steers the pages, the
// offered classes and the field kinds. Without a current row it is empty.
QString TEditorSpreadSheetLinkForm::FunctionKey() const {
  const QTreeWidgetItem* item = GridFunctionsView->currentItem();
  return item ? item->text(0) : QString();
}

// Looks the component up by name on each call instead of keeping a pointer from the time the grid
// was filled. Null means no row, no owner or no component of that name.
TComponent* TEditorSpreadSheetLinkForm::FocusedComponent() const {
  const QTreeWidgetItem* item = GridObjectsView->currentItem();
  return item && FOwner ? FOwner->FindComponent(item->text(0)) : nullptr;
}

// Depends on the function chosen on the first page: a record function is offered the classes that
// list records, the others the full list. It therefore runs again each time the wizard goes from
// page 0 to page 1.
void TEditorSpreadSheetLinkForm::FillObjects() {
  GridObjectsView->clear();
  const bool record = se::LinkKindOf(FunctionKey()) == se::lkRecord;
  std::vector<std::pair<QString, QString>> rows;
  if (FOwner)
    for (TComponent* c : FOwner->Tree()) {
      // Tree() can contain the owner itself, which is no link target and is skipped.
      if (c == FOwner || !(record ? RecordClasses() : LinkClasses()).contains(c->ClassName())) continue;
      // A component with a direct source names its table itself; for the others the "Table"
      // property is shown.
      const IDirectValueSource* source = DirectSourceOf(c);
      rows.push_back({c->Name(), source ? source->DirectTable() : c->Value("Table").toString()});
    }
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  for (const auto& [name, table] : rows) GridObjectsView->addTopLevelItem(new QTreeWidgetItem({name, table}));
  FocusFirst(GridObjectsView);
}

// Offers the fields of the chosen component that suit the function. Without a direct source the
// grid is empty, and Finish then passes an empty value.
void TEditorSpreadSheetLinkForm::FillFields() {
  GridFieldsView->clear();
  const IDirectValueSource* source = DirectSourceOf(FocusedComponent());
  QStringList kinds;
  // A sum takes numeric fields alone, plain or calculated. A record takes numbers, strings and
  // dimensions. What is left, among it the plain value functions, takes numbers and strings.
  switch (se::LinkKindOf(FunctionKey())) {
    case se::lkSum: kinds = {"fkDouble", "fkCalcDouble"}; break;
    case se::lkRecord: kinds = {"fkDouble", "fkCalcDouble", "fkString", "fkCalcString", "fkDimension"}; break;
    default: kinds = {"fkDouble", "fkCalcDouble", "fkString", "fkCalcString"}; break;
  }
  QStringList fields = source ? source->DirectFields(kinds) : QStringList();
  fields.removeDuplicates();
  fields.sort(Qt::CaseInsensitive);
  for (const QString& f : fields) GridFieldsView->addTopLevelItem(new QTreeWidgetItem({f}));
  FocusFirst(GridFieldsView);
}

// Lists the dimension fields of the chosen component, all checked at first, so the user unchecks
// those that should not filter.
void TEditorSpreadSheetLinkForm::FillFilters() {
  GridFiltersView->clear();
  const IDirectValueSource* source = DirectSourceOf(FocusedComponent());
  const QStringList fields = source ? source->DirectFields({"fkDimension"}) : QStringList();
  // Shown sorted by caption; the call keeps the component's order (kept in the item's data).
  std::vector<std::pair<QString, int>> rows;
  // The position in the component's list travels with the field through the sort. Fields Region,
  // Article, Month are shown as Article, Month, Region with the stored positions 1, 2, 0, and
  // Finish sorts by these to get the first order back.
  for (int i = 0; i < fields.size(); ++i) rows.push_back({fields[i], i});
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  for (const auto& [field, order] : rows) {
    auto* item = new QTreeWidgetItem({QString(), field});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    item->setData(1, Qt::UserRole, order);
    GridFiltersView->addTopLevelItem(item);
  }
  FocusFirst(GridFiltersView);
}

// The one way forward through the pages. A page is filled just before it is shown, and only when
// coming from a lower page, so moving back keeps the earlier choices. False means the wizard
// stayed where it was.
bool TEditorSpreadSheetLinkForm::ChangePage(int iTo) {
  const int from = Wizard->currentIndex();
  if (iTo == 1 && from == 0) FillObjects();
  // Fields and filters both come from the chosen object, so neither page opens without one. The
  // test covers a count too, which jumps from page 1 to page 3.
  if ((iTo == 2 || iTo == 3) && from < iTo && from >= 1) {
    if (!FocusedComponent()) {
      ShowInfo(LnStr("Nothing selected."));
      return false;
    }
    if (iTo == 2) FillFields();
    if (iTo == 3) FillFilters();
  }
  Wizard->setCurrentIndex(iTo);
  return true;
}

// The path depends on the kind of function. A value or sum visits all four pages; a record ends
// after the fields; a count skips the fields, going from the object to the filters, or ends there
// for a map-like component. The result is true only if another page was shown, so it is also false
// after Finish.
bool TEditorSpreadSheetLinkForm::Next() {
  const int page = Wizard->currentIndex();
  const se::TLinkKind kind = se::LinkKindOf(FunctionKey());
  if (page == 2 && kind == se::lkRecord) {
    Finish();
    return false;
  }
  if (page == 1 && kind == se::lkCount) {
    if (!FocusedComponent()) {
      ShowInfo(LnStr("Nothing selected."));
      return false;
    }
    if (MapLike(FocusedComponent())) {
      Finish();
      return false;
    }
    return ChangePage(3);
  }
  // The comparison comes first, so on the last page nothing is changed and the result is false.
  return page < 3 && ChangePage(page + 1);
}

// Mirrors the jump in Next: a count came from page 1 to page 3, so it goes back to 1 and not to a
// field page that was never filled for it. Pages are set directly, without ChangePage, so nothing
// is refilled.
void TEditorSpreadSheetLinkForm::Back() {
  const int page = Wizard->currentIndex();
  if (page == 3 && se::LinkKindOf(FunctionKey()) == se::lkCount) {
    Wizard->setCurrentIndex(1);
    return;
  }
  if (page > 0) Wizard->setCurrentIndex(page - 1);
}

// Needs a function and an object; the other pages may have been skipped. Without a current field
// the value stays empty, and an empty filter grid adds no filters.
void TEditorSpreadSheetLinkForm::Finish() {
  TComponent* component = FocusedComponent();
  const QTreeWidgetItem* function = GridFunctionsView->currentItem();
  if (!function || !component) return ShowInfo(LnStr("Nothing selected."));
  se::TLinkChoice choice;
  choice.Function = function->text(1);
  choice.Kind = se::LinkKindOf(function->text(0));
  choice.Object = component->Name();
  const QTreeWidgetItem* field = GridFieldsView->currentItem();
  choice.Value = field ? field->text(0) : QString();
  choice.MapLike = MapLike(component);
  choice.RowText = LnStr("Row");
  std::vector<std::pair<int, se::TLinkFilter>> filters;
  for (int i = 0; i < GridFiltersView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = GridFiltersView->topLevelItem(i);
    // Unchecked filters are passed on too, with their flag, so LinkCall gets the full list of
    // dimensions and not just the active ones.
    filters.push_back({item->data(1, Qt::UserRole).toInt(), {item->text(1), item->checkState(0) == Qt::Checked}});
  }
  // Undoes the sorting by caption, since LinkCall has to see the filters in the component's own
  // order.
  std::sort(filters.begin(), filters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [order, filter] : filters) choice.Filters.push_back(filter);
  const QString call = se::LinkCall(choice);
  // Same steps as inserting a function: the call goes in at the cursor or the selection, the text
  // is set before the cursor, and the length is left in the shared results.
  if (FEdit) {
    int length = 0;
    const int start = FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
    const int selected = FEdit->hasSelectedText() ? int(FEdit->selectedText().size()) : 0;
    const se::TLineText line = se::InsertIntoLine({FEdit->text(), start, selected}, call, length);
    FEdit->setText(line.Text);
    FEdit->setCursorPosition(line.Start);
    SpreadSheetDialogResults().InsertedTextLength = length;
  }
  accept();
}

// New Name -----------------------------------------------------------------------------------

TEditorDefinedNameForm::TEditorDefinedNameForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorDefinedNameForm", "New Name", iParent) {
  auto* form = new QFormLayout(Body);
  form->setContentsMargins(0, 0, 0, 0);
  EditName = widgets::Named(new QLineEdit, "EditName");
  // Typed characters outside "/", digits, letters and "_" are dropped.
  EditName->setValidator(new QRegularExpressionValidator(QRegularExpression("[/0-9A-Za-z_]*"), EditName));
  EditReference = widgets::Named(new QLineEdit, "EditReference");
  // The reference comes from the view's selection and cannot be typed; DoOK reads it back from
  // this field.
  EditReference->setEnabled(false);
  EditScope = widgets::Named(new QComboBox, "EditScope");
  EditDataset = widgets::Named(new QComboBox, "EditDataset");
  form->addRow(LnStr("Name"), EditName);
  form->addRow(LnStr("Reference"), EditReference);
  form->addRow(LnStr("Scope"), EditScope);
  form->addRow(LnStr("Dataset"), EditDataset);
  resize(420, 200);
}

// The first character must be "/", "_" or a letter, and digits may follow. The validator of the
// field checks single characters only, so "1Sum" can be typed and is refused here, while "/Sum_1"
// passes. Letters are tested by range because QChar::isLetter would also accept letters outside A
// to Z.
bool TEditorDefinedNameForm::ValidName(const QString& iName) {
  if (iName.isEmpty()) return false;
  auto letter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!(iName[0] == '/' || iName[0] == '_' || letter(iName[0]))) return false;
  return std::all_of(iName.begin(), iName.end(),
                     [&](QChar c) { return c == '/' || c == '_' || letter(c) || (c >= '0' && c <= '9'); });
}

// Fills the lists by adding to them, so it is meant to run once for a form.
void TEditorDefinedNameForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView) {
  FSpreadSheet = &iSpreadSheet;
  EditDataset->addItem(NoneEntry());
  QStringList tables;
  // The tables offered are those beside the component in Source if there is one, otherwise those
  // beside the spreadsheet itself. Without a parent only the "None" entry remains.
  TComponent* owner = iSpreadSheet.Source ? iSpreadSheet.Source->ParentComponent() : iSpreadSheet.ParentComponent();
  if (owner)
    for (TComponent* c : owner->Tree())
      if (c != owner && RecordClasses().contains(c->ClassName())) tables << c->Name();
  tables.sort(Qt::CaseInsensitive);
  EditDataset->addItems(tables);
  EditDataset->setCurrentIndex(0);
  const TWorkbook& book = iSpreadSheet.Book();
  const int sheet = iView->ActiveSheet();
  // With several areas selected the last one is taken; with none, the focused cell.
  TArea area =
      iView->Selection().empty() ? CellArea(iView->Focused().Row, iView->Focused().Column) : iView->Selection().back();
  // Columns and rows are absolute and the sheet is named, so the reference does not depend on
  // where the name is used. The text follows the workbook's R1C1 option.
  EditReference->setText(se::ReferenceText(area, se::rfAbsColumn | se::rfAbsRow | se::rfSheet,
                                           QString::fromStdString(book.Sheet(sheet).Caption()),
                                           book.Extras.Options.R1C1, {area.Top, area.Left}));
  // An area of more than one row cannot be bound to a dataset. DoOK tests whether the box is
  // enabled, so disabling it is what prevents the binding.
  if (area.Bottom > area.Top) EditDataset->setEnabled(false);
  // Sheets are kept by their id and not by their position; -1 stands for the whole spreadsheet,
  // and DoOK turns it into kOwnSheet.
  EditScope->addItem(LnStr("Spreadsheet"), -1);
  for (int i = 0; i < book.SheetCount(); ++i)
    EditScope->addItem(QString::fromStdString(book.Sheet(i).Caption()), book.Sheet(i).Id());
  EditScope->setCurrentIndex(0);
}

// The checks run from the cheap to the final one: empty, badly formed, then what AddName itself
// reports. The leading "=" is put back because the field shows the reference without it.
void TEditorDefinedNameForm::DoOK() {
  const QString name = EditName->text().trimmed();
  if (name.isEmpty()) return ShowInfo(LnStr("Name is empty."));
  if (!ValidName(name)) return ShowInfo(LnStr("Invalid name."));
  TWorkbook& book = FSpreadSheet->Book();
  const std::string reference = "=" + EditReference->text().toStdString();
  const std::int32_t scope = EditScope->currentData().toInt();
  if (book.FindName(name.toStdString())) {
    // The name of that caption is replaced, its binding kept unless another is chosen.
    book.RemoveName(name.toStdString());
  }
  const TNameResult result = book.AddName(name.toStdString(), reference, scope < 0 ? kOwnSheet : scope);
  if (result == TNameResult::InvalidName) return ShowInfo(LnStr("Invalid name."));
  if (result == TNameResult::Exists) return ShowInfo(LnStr("Name already exists."));
  if (result != TNameResult::Ok) return ShowInfo(LnStr("Invalid name."));
  // The dataset is bound after the name was added, since a refused name must not get a binding.
  // The flag left in the results tells the opener whether one was made.
  const bool bound = EditDataset->isEnabled() && EditDataset->currentIndex() > 0;
  if (bound) FSpreadSheet->AddDataset(name, EditDataset->currentText());
  SpreadSheetDialogResults().DefinedNameDatasetBound = bound;
  accept();
}

// Manage Names -------------------------------------------------------------------------------

TEditorDefinedNamesForm::TEditorDefinedNamesForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorDefinedNamesForm", "Manage Names", iParent, false) {
  resize(560, 360);
  // Close takes the place of Cancel here and accepts, because changes made in this form take
  // effect at once and there is nothing to discard. Cancel still exists and serves the Escape key.
  ButtonCancel->hide();
  auto* layout = new QVBoxLayout(Body);
  layout->setContentsMargins(0, 0, 0, 0);
  // One pair of actions for the tool bar and the grid's popup menu.
  auto* bar = widgets::Named(new QToolBar(LnStr("Names")), "BarNames");
  bar->setWindowTitle(LnStr("Names"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* deleteAction = new QAction(LnStr("Delete"), this);
  auto* selectAction = new QAction(LnStr("Select"), this);
  deleteAction->setObjectName("MenuNamesDelete");
  selectAction->setObjectName("MenuNamesSelect");
  bar->addAction(deleteAction);
  bar->addAction(selectAction);
  layout->addWidget(bar);
  GridNamesView = Grid("GridNamesView", {LnStr("Name"), LnStr("Reference"), LnStr("Scope"), LnStr("Dataset")});
  GridNamesView->setContextMenuPolicy(Qt::ActionsContextMenu);
  GridNamesView->addAction(deleteAction);
  GridNamesView->addAction(selectAction);
  layout->addWidget(GridNamesView, 1);
  ButtonClose = widgets::Named(new QPushButton(LnStr("Close")), "ButtonClose");
  ButtonClose->setAutoDefault(false);
  static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(this->layout())->itemAt(1)->layout())->addWidget(ButtonClose);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(deleteAction, &QAction::triggered, this, &TEditorDefinedNamesForm::MenuNamesDeleteClick);
  connect(selectAction, &QAction::triggered, this, &TEditorDefinedNamesForm::MenuNamesSelectClick);
  // Comes after the grid has been created with its four columns, since the grid is handed over for
  // its layout.
  KeepLayout(GridNamesView);
}

void TEditorDefinedNamesForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView) {
  FSpreadSheet = &iSpreadSheet;
  FView = iView;
  Fill(0);
}

// Rebuilds the whole list from the workbook, so it also serves as the refresh after a deletion.
// iFocus is the row to make current and may lie past the end.
void TEditorDefinedNamesForm::Fill(int iFocus) {
  GridNamesView->clear();
  const TWorkbook& book = FSpreadSheet->Book();
  std::vector<QStringList> rows;
  for (const TName& n : book.Names()) {
    const QString caption = QString::fromStdString(n.Caption);
    // A scope id that belongs to no sheet gives a negative index, and the name is then shown as
    // valid for the whole spreadsheet.
    const int scope = book.SheetIndexOfId(n.ScopeSheetId);
    const QString dataset = FSpreadSheet->DatasetByName(caption);
    QString reference = QString::fromStdString(book.NameReference(n, book.Extras.Options.R1C1));
    // Dropped for display only. MenuNamesSelectClick puts the "=" back before it parses the text.
    if (reference.startsWith('=')) reference.remove(0, 1);
    rows.push_back({caption, reference,
                    scope >= 0 ? QString::fromStdString(book.Sheet(scope).Caption()) : LnStr("Spreadsheet"),
                    dataset.isEmpty() ? NoneEntry() : dataset});
  }
  std::sort(rows.begin(), rows.end(),
            [](const QStringList& a, const QStringList& b) { return a[0].compare(b[0], Qt::CaseInsensitive) < 0; });
  for (const QStringList& r : rows) GridNamesView->addTopLevelItem(new QTreeWidgetItem(r));
  const int count = GridNamesView->topLevelItemCount();
  // Keeps the focus near a deleted row. With five names and row 4 deleted, four are left, and
  // clamping 4 to the range 0 to 3 selects the new last row.
  if (count > 0) GridNamesView->setCurrentItem(GridNamesView->topLevelItem(std::clamp(iFocus, 0, count - 1)));
}

void TEditorDefinedNamesForm::MenuNamesDeleteClick() {
  const int row = FocusedRow(GridNamesView);
  if (row < 0) return ShowInfo(LnStr("Nothing selected."));
  // Answer 0 is the go-ahead. Without a prompt nobody can confirm, so nothing is deleted.
  if (!DataHost().Prompt || DataHost().Prompt->Ask(LnStr("Delete name?"), false) != 0) return;
  const QString name = GridNamesView->topLevelItem(row)->text(0);
  // A DeleteName callback set from outside replaces the direct deletion, so its owner decides how
  // the name is removed. The list is refilled either way.
  if (DeleteName)
    DeleteName(name);
  else
    FSpreadSheet->DeleteName(name);
  Fill(row);
}

// Goes by the reference text of the row. A reference that does not resolve to a sheet and an area,
// such as a constant, leaves the view as it is. The form stays open.
void TEditorDefinedNamesForm::MenuNamesSelectClick() {
  const int row = FocusedRow(GridNamesView);
  if (row < 0) return;
  int sheet = -1;
  TArea area;
  if (!FSpreadSheet->ParseReference("=" + GridNamesView->topLevelItem(row)->text(1), sheet, area) || sheet < 0) return;
  // The sheet has to be active before the cell is focused. Focusing the top left cell and then
  // extending to the bottom right one selects the whole area.
  FView->SetActiveSheet(sheet);
  FView->Focus(area.Top, area.Left);
  FView->ExtendTo(area.Bottom, area.Right);
}

// Custom -------------------------------------------------------------------------------------

TEditorSpreadSheetCustomForm::TEditorSpreadSheetCustomForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetCustomForm", "Custom", iParent) {
  auto* form = new QFormLayout(Body);
  form->setContentsMargins(0, 0, 0, 0);
  EditFormat = widgets::Named(new QLineEdit, "EditFormat");
  form->addRow(LnStr("Format"), EditFormat);
  resize(360, 110);
}

// GENERAL is shown as an empty field, in any letter case. DoOK does the reverse, so an unchanged
// form gives back the same meaning.
void TEditorSpreadSheetCustomForm::LoadFormat(const QString& iFormat) {
  EditFormat->setText(iFormat.compare("GENERAL", Qt::CaseInsensitive) == 0 ? QString() : iFormat);
}

void TEditorSpreadSheetCustomForm::DoOK() {
  QString code = EditFormat->text().trimmed();
  if (code.isEmpty() || code.compare("GENERAL", Qt::CaseInsensitive) == 0) code = "GENERAL";
  // The form changes no cells; it leaves the code in the shared results. An empty field arrives
  // there as GENERAL and never as an empty string.
  SpreadSheetDialogResults().CustomFormatCode = code;
  accept();
}

// Rename Sheet -------------------------------------------------------------------------------

TEditorSpreadSheetRenameForm::TEditorSpreadSheetRenameForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetRenameForm", "Rename Sheet", iParent) {
  auto* form = new QFormLayout(Body);
  form->setContentsMargins(0, 0, 0, 0);
  EditName = widgets::Named(new QLineEdit, "EditName");
  form->addRow(LnStr("Name"), EditName);
  resize(360, 110);
}

// iNew changes nothing but the window title. In both cases the form renames the active sheet, so a
// new sheet must already exist and be active. The text is selected so that typing replaces it.
void TEditorSpreadSheetRenameForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView,
                                                   bool iNew) {
  FSpreadSheet = &iSpreadSheet;
  FSheet = iView->ActiveSheet();
  EditName->setText(QString::fromStdString(iSpreadSheet.Book().Sheet(FSheet).Caption()));
  EditName->selectAll();
  if (iNew) setWindowTitle(LnStr("Insert Sheet"));
}

void TEditorSpreadSheetRenameForm::DoOK() {
  const QString name = EditName->text();
  if (name.isEmpty()) return ShowInfo(LnStr("Name is empty."));
  TWorkbook& book = FSpreadSheet->Book();
  // Captions must differ by more than letter case. The sheet itself is skipped, so changing "data"
  // to "Data" is allowed.
  for (int i = 0; i < book.SheetCount(); ++i)
    if (i != FSheet && QString::fromStdString(book.Sheet(i).Caption()).compare(name, Qt::CaseInsensitive) == 0)
      return ShowInfo(LnStr("Name already exists."));
  // A refusal counts as an error only if the typed name differs from the present caption. Pressing
  // OK on an unchanged name closes the form normally.
  if (!book.RenameSheet(FSheet, name.toStdString()) && name.toStdString() != book.Sheet(FSheet).Caption())
    return ShowInfo(LnStr("Invalid name."));
  accept();
}

// Show Sheet ---------------------------------------------------------------------------------

TEditorSpreadSheetShowSheetForm::TEditorSpreadSheetShowSheetForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetShowSheetForm", "Show Sheet", iParent) {
  auto* layout = new QVBoxLayout(Body);
  layout->setContentsMargins(0, 0, 0, 0);
  // "Index" reads the same in German.
  GridTablesView = Grid("GridTablesView", {QStringLiteral("Index"), LnStr("Table")});
  layout->addWidget(GridTablesView);
  connect(GridTablesView, &QTreeWidget::itemDoubleClicked, this, [this] { DoOK(); });
  resize(360, 280);
  KeepLayout(GridTablesView);
}

// Column 0 holds the position in the workbook and not the row in the grid. With sheets 1 and 3
// hidden the rows read 1 and 3, and DoOK turns that text back into the sheet to show.
void TEditorSpreadSheetShowSheetForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet) {
  FSpreadSheet = &iSpreadSheet;
  const TWorkbook& book = iSpreadSheet.Book();
  for (int i = 0; i < book.SheetCount(); ++i)
    if (book.Sheet(i).Hidden)
      GridTablesView->addTopLevelItem(
          new QTreeWidgetItem({QString::number(i), QString::fromStdString(book.Sheet(i).Caption())}));
  FocusFirst(GridTablesView);
}

void TEditorSpreadSheetShowSheetForm::DoOK() {
  const QTreeWidgetItem* item = GridTablesView->currentItem();
  if (!item) return ShowInfo(LnStr("Nothing selected."));
  const int index = item->text(0).toInt();
  TWorkbook& book = FSpreadSheet->Book();
  // Guards against a position that no longer fits the workbook. The sheet is made visible and then
  // active, so the user sees the one just chosen.
  if (index >= 0 && index < book.SheetCount()) {
    book.Sheet(index).Hidden = false;
    book.Extras.Options.Active = index;
  }
  accept();
}

// Size ---------------------------------------------------------------------------------------

TEditorSpreadSheetSizeForm::TEditorSpreadSheetSizeForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetSizeForm", "Size", iParent) {
  auto* form = new QFormLayout(Body);
  form->setContentsMargins(0, 0, 0, 0);
  EditSize = widgets::Named(new QSpinBox, "EditSize");
  EditSize->setRange(0, 10000);
  form->addRow(LnStr("Size"), EditSize);
  resize(300, 110);
}

// Shows the size of the first row or column of the first selected area, although Apply sets the
// whole selection. Without a selection the field keeps its starting value.
void TEditorSpreadSheetSizeForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView,
                                                 bool iRows) {
  FRows = iRows;
  FSheet = iView->ActiveSheet();
  setWindowTitle(LnStr(iRows ? "Row Height" : "Column Width"));
  if (iView->Selection().empty()) return;
  const TArea& a = iView->Selection().front();
  const TSheet& s = iSpreadSheet.Book().Sheet(FSheet);
  EditSize->setValue(iRows ? s.Rows().Size(a.Top) : s.Columns().Size(a.Left));
}

// Uses the sheet remembered at loading but the view's selection at the time of the call, so the
// active sheet should not change in between. A sheet index past the end does nothing.
void TEditorSpreadSheetSizeForm::Apply(TIntSpreadSheet& ioSpreadSheet, sheetview::TSheetView* iView) const {
  if (FSheet >= ioSpreadSheet.Book().SheetCount()) return;
  se::SetSelectionRowColumnSize(ioSpreadSheet.Book().Sheet(FSheet), iView->Selection(), FRows, EditSize->value());
}

// Layout -------------------------------------------------------------------------------------

namespace {

// As many cells as a picture may cover where it is placed.
constexpr std::int64_t kPictureCells = 16384;

}  // namespace

// The field handlers below call Refresh on every change, also while LoadSpreadSheet is still
// filling the fields. Refresh returns early as long as no spreadsheet is set.
TEditorSpreadSheetLayoutForm::TEditorSpreadSheetLayoutForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetLayoutForm", "Layout", iParent) {
  auto* form = new QFormLayout(Body);
  form->setContentsMargins(0, 0, 0, 0);
  EditTitle = widgets::Named(new QLineEdit, "EditTitle");
  EditCell = widgets::Named(new QLineEdit, "EditCell");
  EditColumns = widgets::Named(new QSpinBox, "EditColumns");
  // kLastColumn and kLastRow are zero-based positions, so the largest count is one more.
  EditColumns->setRange(1, kLastColumn + 1);
  EditRows = widgets::Named(new QSpinBox, "EditRows");
  EditRows->setRange(1, kLastRow + 1);
  LabelArea = widgets::Named(new QLabel, "LabelArea");
  LabelSize = widgets::Named(new QLabel, "LabelSize");
  ButtonOriginalSize = widgets::Named(new QPushButton(LnStr("Original Size")), "ButtonOriginalSize");
  ButtonOriginalSize->setAutoDefault(false);
  form->addRow(LnStr("Title"), EditTitle);
  form->addRow(LnStr("Cell"), EditCell);
  form->addRow(LnStr("Columns"), EditColumns);
  form->addRow(LnStr("Rows"), EditRows);
  form->addRow(LnStr("Area"), LabelArea);
  form->addRow(LnStr("Size"), LabelSize);
  form->addRow(QString(), ButtonOriginalSize);
  connect(EditCell, &QLineEdit::textChanged, this, [this] { Refresh(); });
  connect(EditColumns, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(EditRows, &QSpinBox::valueChanged, this, [this] { Refresh(); });
  connect(ButtonOriginalSize, &QPushButton::clicked, this, [this] { ButtonOriginalSizeClick(); });
  resize(340, 250);
}

// FSpreadSheet and FSheet are set before the fields because setting those already triggers
// Refresh. A picture index out of range leaves the fields as they are, and Apply makes the same
// test and does nothing.
void TEditorSpreadSheetLayoutForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView,
                                                   int iPicture) {
  FSpreadSheet = &iSpreadSheet;
  FSheet = iView->ActiveSheet();
  FPicture = iPicture;
  const auto& pictures = iSpreadSheet.Book().Sheet(FSheet).Extras.Pictures;
  if (iPicture < 0 || iPicture >= int(pictures.size())) return;
  const TPicture& p = pictures[std::size_t(iPicture)];
  const QImage image = QImage::fromData(QByteArray::fromStdString(p.Png));
  // Image data that cannot be decoded gives an invalid QSize. That disables the button for the
  // original size and leaves the second pair of numbers out of the size label.
  FImage = image.isNull() ? QSize() : image.size();
  ButtonOriginalSize->setEnabled(FImage.isValid());
  EditTitle->setText(QString::fromStdString(p.Title));
  EditCell->setText(QString::fromStdString(AreaTextA1(CellArea(p.Area.Top, p.Area.Left))));
  // Right and Bottom belong to the area, hence the + 1: columns 2 to 4 are three columns.
  EditColumns->setValue(p.Area.Right - p.Area.Left + 1);
  EditRows->setValue(p.Area.Bottom - p.Area.Top + 1);
  Refresh();
}

// Accepts a single cell. An area such as "B3:C4", or text that does not parse, gives nothing,
// which the other methods take as "not placeable yet".
std::optional<TCell> TEditorSpreadSheetLayoutForm::From() const {
  const auto a = ParseAreaA1(EditCell->text().trimmed().toStdString());
  if (!a || !a->IsCell()) return std::nullopt;
  return TCell{a->Top, a->Left};
}

// The fallback to the first cell keeps this callable at any time, but the area means something
// only if From() has a value. Refresh, DoOK and Apply test that first.
TArea TEditorSpreadSheetLayoutForm::Area() const {
  const auto from = From();
  return se::PictureArea(from.value_or(TCell{0, 0}), EditColumns->value(), EditRows->value());
}

// Runs while the cell is being typed, so half-finished text is normal: both labels are emptied and
// no message is shown.
void TEditorSpreadSheetLayoutForm::Refresh() {
  if (!FSpreadSheet || FSheet >= FSpreadSheet->Book().SheetCount()) return;
  if (!From()) {
    LabelArea->setText(QString());
    LabelSize->setText(QString());
    return;
  }
  const TArea a = Area();
  LabelArea->setText(QString::fromStdString(AreaTextA1(a)));
  // The first pair is the size the chosen cells cover, the pair in brackets that of the image
  // itself, for example "128 x 40 (256 x 80)".
  const auto [width, height] = se::AreaPixels(FSpreadSheet->Book().Sheet(FSheet), a);
  QString size = QString("%1 x %2").arg(width).arg(height);
  if (FImage.isValid()) size += QString(" (%1 x %2)").arg(FImage.width()).arg(FImage.height());
  LabelSize->setText(size);
}

void TEditorSpreadSheetLayoutForm::ButtonOriginalSizeClick() {
  const auto from = From();
  if (!from || !FImage.isValid() || !FSpreadSheet) return;
  // The span depends on the starting cell, because columns and rows may differ in size. Setting
  // the two fields also updates the labels through their handlers.
  const auto [columns, rows] =
      se::PictureSpan(FSpreadSheet->Book().Sheet(FSheet), *from, FImage.width(), FImage.height());
  EditColumns->setValue(columns);
  EditRows->setValue(rows);
}

void TEditorSpreadSheetLayoutForm::DoOK() {
  if (!From()) return ShowInfo(LnStr("Invalid cell."));
  // The limit itself is allowed: 128 by 128 cells are 16384 and pass, 128 by 129 are 16512 and are
  // refused.
  if (Area().CellCount() > kPictureCells) return ShowInfo(LnStr("The selected area is too big."));
  accept();
}

// Repeats the checks on sheet, picture and cell, so a stale index or an unreadable cell changes
// nothing. It does not repeat the limit on cells, which DoOK enforces.
void TEditorSpreadSheetLayoutForm::Apply(TIntSpreadSheet& ioSpreadSheet) const {
  if (FSheet >= ioSpreadSheet.Book().SheetCount()) return;
  auto& pictures = ioSpreadSheet.Book().Sheet(FSheet).Extras.Pictures;
  if (FPicture < 0 || FPicture >= int(pictures.size()) || !From()) return;
  TPicture& p = pictures[std::size_t(FPicture)];
  p.Area = Area();
  p.Title = EditTitle->text().toStdString();
}

// Format Cells -------------------------------------------------------------------------------

TEditorSpreadSheetFormatCellsForm::TEditorSpreadSheetFormatCellsForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetFormatCellsForm", "Format Cells", iParent) {
  auto* form = new QFormLayout(Body);
  form->setContentsMargins(0, 0, 0, 0);
  EditFormat = widgets::Named(new QLineEdit, "EditFormat");
  EditFontName = widgets::Named(new QLineEdit, "EditFontName");
  EditFontSize = widgets::Named(new QSpinBox, "EditFontSize");
  EditFontSize->setRange(0, 256);
  // The special text replaces the lowest value, so a font size of 0 reads "Default".
  EditFontSize->setSpecialValueText(LnStr("Default"));
  EditBold = widgets::Named(new QCheckBox(LnStr("Bold")), "EditBold");
  EditItalic = widgets::Named(new QCheckBox(LnStr("Italic")), "EditItalic");
  EditUnderline = widgets::Named(new QCheckBox(LnStr("Underline")), "EditUnderline");
  EditStrikeOut = widgets::Named(new QCheckBox(LnStr("Strikeout")), "EditStrikeOut");
  EditWrap = widgets::Named(new QCheckBox(LnStr("Wrap Text")), "EditWrap");
  EditHorizontal = widgets::Named(new QComboBox, "EditHorizontal");
  // The position in these two lists is the number stored in the style. Entries must keep their
  // order, and the clamps in LoadSpreadSheet must follow if one is added.
  EditHorizontal->addItems({LnStr("General"), LnStr("Left"), LnStr("Center"), LnStr("Right")});
  EditVertical = widgets::Named(new QComboBox, "EditVertical");
  EditVertical->addItems({LnStr("Top"), LnStr("Middle"), LnStr("Bottom")});
  EditFillColor = widgets::Named(new QLineEdit, "EditFillColor");
  EditFontColor = widgets::Named(new QLineEdit, "EditFontColor");
  EditFillColor->setPlaceholderText(LnStr("None"));
  EditFontColor->setPlaceholderText(LnStr("Automatic"));
  form->addRow(LnStr("Number"), EditFormat);
  form->addRow(LnStr("Font"), EditFontName);
  form->addRow(LnStr("Size"), EditFontSize);
  auto* styles = new QHBoxLayout;
  for (QCheckBox* c : {EditBold, EditItalic, EditUnderline, EditStrikeOut}) styles->addWidget(c);
  form->addRow(LnStr("Style"), styles);
  form->addRow(LnStr("Horizontal"), EditHorizontal);
  form->addRow(LnStr("Vertical"), EditVertical);
  form->addRow(QString(), EditWrap);
  form->addRow(LnStr("Back Color"), EditFillColor);
  form->addRow(LnStr("Font Color"), EditFontColor);
  resize(440, 320);
}

// Shows the style of the focused cell, whatever else is selected. Without a view, or for a cell
// that holds no data, style 0 is taken.
void TEditorSpreadSheetFormatCellsForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet) {
  const sheetview::TSheetView* view = iSpreadSheet.View();
  const TWorkbook& book = iSpreadSheet.Book();
  const TCellData* d =
      view ? book.Sheet(view->ActiveSheet()).Find(view->Focused().Row, view->Focused().Column) : nullptr;
  // A copy, which Apply later uses as the starting point to find out what the user changed.
  FStart = book.Styles().At(d ? d->Style : 0);
  auto color = [](std::uint32_t c) { return c == se::kNoColor ? QString() : QColor::fromRgb(c & 0xFFFFFF).name(); };
  EditFormat->setText(QString::fromStdString(FStart.Format));
  EditFontName->setText(QString::fromStdString(FStart.FontName));
  EditFontSize->setValue(FStart.FontSize);
  EditBold->setChecked(FStart.Bold);
  EditItalic->setChecked(FStart.Italic);
  EditUnderline->setChecked(FStart.Underline);
  EditStrikeOut->setChecked(FStart.StrikeOut);
  EditWrap->setChecked(FStart.WrapText);
  // A stored value beyond the list is shown as its last entry: with four entries a 7 becomes 3.
  EditHorizontal->setCurrentIndex(std::min<int>(FStart.HorizontalAlign, 3));
  EditVertical->setCurrentIndex(std::min<int>(FStart.VerticalAlign, 2));
  EditFillColor->setText(color(FStart.FillColor));
  EditFontColor->setText(color(FStart.FontColor));
}

// Compares the fields with FStart and writes only the attributes that differ, to all selected
// cells. If the focused cell was not bold and Bold is ticked, the cells become bold and keep their
// own fonts, formats and colours. An attribute set back to its first value counts as unchanged.
void TEditorSpreadSheetFormatCellsForm::Apply(TIntSpreadSheet& ioSpreadSheet) const {
  sheetview::TSheetView* view = ioSpreadSheet.View();
  if (!view) return;
  // Empty text and text that QColor cannot read both mean no colour. The mask drops the alpha
  // part, so the number compares equal to a stored colour without one.
  auto color = [](const QString& iText) {
    const QColor c(iText.trimmed());
    return iText.trimmed().isEmpty() || !c.isValid() ? se::kNoColor : std::uint32_t(c.rgb() & 0xFFFFFF);
  };
  TStyle now = FStart;
  // The style stores the general format as an empty string, so the typed word is turned into that
  // before comparing.
  now.Format = EditFormat->text().trimmed().compare("GENERAL", Qt::CaseInsensitive) == 0
                   ? std::string()
                   : EditFormat->text().trimmed().toStdString();
  now.FontName = EditFontName->text().trimmed().toStdString();
  now.FontSize = EditFontSize->value();
  now.Bold = EditBold->isChecked();
  now.Italic = EditItalic->isChecked();
  now.Underline = EditUnderline->isChecked();
  now.StrikeOut = EditStrikeOut->isChecked();
  now.WrapText = EditWrap->isChecked();
  now.HorizontalAlign = std::uint8_t(EditHorizontal->currentIndex());
  now.VerticalAlign = std::uint8_t(EditVertical->currentIndex());
  now.FillColor = color(EditFillColor->text());
  now.FontColor = color(EditFontColor->text());
  const TStyle start = FStart;
  se::ChangeStyles(ioSpreadSheet.Book(), view->ActiveSheet(), view->Selection(), [&](TStyle& s) {
    if (now.Format != start.Format) s.Format = now.Format;
    if (now.FontName != start.FontName) s.FontName = now.FontName;
    if (now.FontSize != start.FontSize) s.FontSize = now.FontSize;
    if (now.Bold != start.Bold) s.Bold = now.Bold;
    if (now.Italic != start.Italic) s.Italic = now.Italic;
    if (now.Underline != start.Underline) s.Underline = now.Underline;
    if (now.StrikeOut != start.StrikeOut) s.StrikeOut = now.StrikeOut;
    if (now.WrapText != start.WrapText) s.WrapText = now.WrapText;
    if (now.HorizontalAlign != start.HorizontalAlign) s.HorizontalAlign = now.HorizontalAlign;
    if (now.VerticalAlign != start.VerticalAlign) s.VerticalAlign = now.VerticalAlign;
    if (now.FillColor != start.FillColor) s.FillColor = now.FillColor;
    if (now.FontColor != start.FontColor) s.FontColor = now.FontColor;
  });
}

// Find and Replace ---------------------------------------------------------------------------

TEditorSpreadSheetFindForm::TEditorSpreadSheetFindForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetFindForm", "Find and Replace", iParent, false) {
  auto* form = new QFormLayout(Body);
  form->setContentsMargins(0, 0, 0, 0);
  EditFind = widgets::Named(new QLineEdit, "EditFind");
  EditReplace = widgets::Named(new QLineEdit, "EditReplace");
  form->addRow(LnStr("Find"), EditFind);
  form->addRow(LnStr("Replace"), EditReplace);
  ButtonFindNext = widgets::Named(new QPushButton(LnStr("Find Next")), "ButtonFindNext");
  ButtonReplaceAll = widgets::Named(new QPushButton(LnStr("Replace All")), "ButtonReplaceAll");
  auto* buttons = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(this->layout())->itemAt(1)->layout());
  buttons->insertWidget(1, ButtonFindNext);
  buttons->insertWidget(2, ButtonReplaceAll);
  for (QPushButton* b : {ButtonFindNext, ButtonReplaceAll}) b->setAutoDefault(false);
  // The message belongs to the button and not to FindNext, which reports only by its result.
  connect(ButtonFindNext, &QPushButton::clicked, this, [this] {
    if (!FindNext()) ShowInfo(LnStr("Nothing found."));
  });
  // Marks the request and closes; the replacing itself is done by Apply. The test for empty text
  // matters because Apply does not repeat it, and QString::replace with an empty search text
  // inserts the replacement around every character.
  connect(ButtonReplaceAll, &QPushButton::clicked, this, [this] {
    if (EditFind->text().isEmpty()) return;
    ReplaceAll = true;
    accept();
  });
  resize(400, 140);
}

void TEditorSpreadSheetFindForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet, sheetview::TSheetView* iView) {
  FSpreadSheet = &iSpreadSheet;
  FView = iView;
}

// Searches the cells of the used area on the active sheet, ignoring letter case. A formula cell is
// matched by its formula text and not by its result. False covers both empty search text and no
// hit.
bool TEditorSpreadSheetFindForm::FindNext() {
  const QString find = EditFind->text();
  if (find.isEmpty()) return false;
  const TWorkbook& book = FSpreadSheet->Book();
  const int sheet = FView->ActiveSheet();
  const auto used = book.Sheet(sheet).UsedArea();
  if (!used) return false;
  std::vector<TCell> hits;
  book.Sheet(sheet).ForEach(*used, [&](std::int32_t r, std::int32_t c, const TCellData&) {
    const QString text = book.HasFormula(sheet, r, c) ? QString::fromStdString(book.FormulaText(sheet, r, c))
                                                      : QString::fromStdString(book.Value(sheet, r, c).ToText());
    if (text.contains(find, Qt::CaseInsensitive)) hits.push_back({r, c});
  });
  if (hits.empty()) return false;
  // Row by row from the focused cell on, round to the start.
  std::sort(hits.begin(), hits.end(),
            [](TCell a, TCell b) { return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column; });
  const TCell f = FView->Focused();
  // Takes the first hit behind the focused cell in reading order. With hits at row 1 column 1, row
  // 1 column 4 and row 3 column 0, the search from the first goes to the second, and from the
  // third it wraps to the first. A single hit under the focus is found again.
  auto next = std::find_if(hits.begin(), hits.end(),
                           [&](TCell h) { return h.Row > f.Row || (h.Row == f.Row && h.Column > f.Column); });
  const TCell hit = next == hits.end() ? hits.front() : *next;
  FView->Focus(hit.Row, hit.Column);
  return true;
}

// Works on the whole used area of the active sheet, not on the selection. Changes are collected
// first and written afterwards, so the cells are not altered while ForEach is walking over them.
void TEditorSpreadSheetFindForm::Apply(TIntSpreadSheet& ioSpreadSheet, sheetview::TSheetView* iView) const {
  TWorkbook& book = ioSpreadSheet.Book();
  const int sheet = iView->ActiveSheet();
  const auto used = book.Sheet(sheet).UsedArea();
  if (!used) return;
  std::vector<std::pair<TCell, QString>> changes;
  book.Sheet(sheet).ForEach(*used, [&](std::int32_t r, std::int32_t c, const TCellData&) {
    const bool formula = book.HasFormula(sheet, r, c);
    const TValue v = book.Value(sheet, r, c);
    // Only formulas and text are replaced. Numbers and other values stay as they are, even though
    // FindNext can stop at them.
    if (!formula && !v.IsText()) return;
    QString text = formula ? QString::fromStdString(book.FormulaText(sheet, r, c)) : QString::fromStdString(v.Text());
    const QString replaced = QString(text).replace(EditFind->text(), EditReplace->text(), Qt::CaseInsensitive);
    // Cells whose text stays the same are not written. Replaced text goes back with a leading
    // apostrophe, the usual spreadsheet mark for literal text, while a formula goes back as it is.
    if (replaced != text) changes.push_back({{r, c}, formula ? replaced : "'" + replaced});
  });
  for (const auto& [cell, input] : changes) book.SetInput(sheet, cell.Row, cell.Column, input.toStdString());
}

// More Borders -------------------------------------------------------------------------------

namespace {

// More cells than a dialog reads or changes one by one.
constexpr std::int64_t kMaxBorderCells = 1000000;

// Which of the dialog's lines a side of a cell is: the area's own side at its edge, an inside
// line elsewhere. Sides: left, top, right, bottom.
TEditorSpreadSheetBordersForm::TEdge EdgeOf(const TArea& iArea, std::int32_t iRow, std::int32_t iColumn, int iSide) {
  using F = TEditorSpreadSheetBordersForm;
  // For an area of rows 2 to 3 and columns 1 to 2, the cell at row 2 column 1 has the area's left
  // and top sides, an inside vertical line on its right and an inside horizontal one below. The
  // line between two neighbours is a side of both, and both map to the same check box. A single
  // cell has no inside lines.
  switch (iSide) {
    case 0: return iColumn == iArea.Left ? F::eLeft : F::eInsideVertical;
    case 1: return iRow == iArea.Top ? F::eTop : F::eInsideHorizontal;
    case 2: return iColumn == iArea.Right ? F::eRight : F::eInsideVertical;
    default: return iRow == iArea.Bottom ? F::eBottom : F::eInsideHorizontal;
  }
}

// Two by two sample cells with the lines as they will be: on in the colour, mixed dotted grey.
class TBorderPreview : public QWidget {
public:
  // The preview reads the form's widgets each time it paints, so it has to be created after the
  // check boxes, the line style and the line colour.
  explicit TBorderPreview(TEditorSpreadSheetBordersForm* iForm) : FForm(iForm) { setMinimumSize(150, 110); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect().adjusted(12, 12, -13, -13);
    p.fillRect(r, Qt::white);
    // These pale lines stand for the cell grid. The chosen borders are painted over them, so a
    // line that is off still shows as grid.
    p.setPen(QColor(0xD4, 0xD4, 0xD4));
    p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
    const QColor color(FForm->EditLineColor->text().trimmed());
    const int width = FForm->EditLineStyle->currentIndex() + 1;
    // Indexed by TEdge, so the order has to match the check boxes: left, top, right, bottom,
    // inside horizontal, inside vertical.
    const QLine lines[TEditorSpreadSheetBordersForm::eEdgeCount] = {
        {r.topLeft(), r.bottomLeft()},
        {r.topLeft(), r.topRight()},
        {r.topRight(), r.bottomRight()},
        {r.bottomLeft(), r.bottomRight()},
        {r.left(), r.center().y(), r.right(), r.center().y()},
        {r.center().x(), r.top(), r.center().x(), r.bottom()}};
    for (int e = 0; e < TEditorSpreadSheetBordersForm::eEdgeCount; ++e) {
      const QCheckBox* box = FForm->EditEdge[e];
      if (!box->isEnabled() || box->checkState() == Qt::Unchecked) continue;
      // A mixed line has no single style or colour to show. For a line that is on, the pen width
      // is the list position plus one, and colour text that cannot be read is drawn black.
      if (box->checkState() == Qt::PartiallyChecked)
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
      else
        p.setPen(QPen(color.isValid() ? color : QColor(Qt::black), width));
      p.drawLine(lines[e]);
    }
    p.setPen(Qt::darkGray);
    p.setFont(font());
    for (const QRect& cell : {QRect(r.topLeft(), r.center()), QRect(r.center(), r.bottomRight())})
      p.drawText(cell, Qt::AlignCenter, "1,23");
  }

private:
  TEditorSpreadSheetBordersForm* FForm;
};

}  // namespace

TEditorSpreadSheetBordersForm::TEditorSpreadSheetBordersForm(QWidget* iParent)
    : TSpreadSheetDialog("EditorSpreadSheetBordersForm", "Borders", iParent) {
  auto* top = new QHBoxLayout(Body);
  top->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  auto* presets = new QHBoxLayout;
  ButtonBorderNone = widgets::Named(new QPushButton(LnStr("None")), "ButtonBorderNone");
  ButtonBorderOutside = widgets::Named(new QPushButton(LnStr("Outside")), "ButtonBorderOutside");
  ButtonBorderInside = widgets::Named(new QPushButton(LnStr("Inside")), "ButtonBorderInside");
  for (QPushButton* b : {ButtonBorderNone, ButtonBorderOutside, ButtonBorderInside}) {
    b->setAutoDefault(false);
    presets->addWidget(b);
  }
  left->addLayout(presets);
  auto* edges = new QGridLayout;
  // Also indexed by TEdge: the first text is the object name, the second the caption to translate.
  const char* const names[eEdgeCount][2] = {{"EditBorderLeft", "Left"},
                                            {"EditBorderTop", "Top"},
                                            {"EditBorderRight", "Right"},
                                            {"EditBorderBottom", "Bottom"},
                                            {"EditBorderInsideHorizontal", "Inside Horizontal"},
                                            {"EditBorderInsideVertical", "Inside Vertical"}};
  for (int e = 0; e < eEdgeCount; ++e) {
    EditEdge[e] = widgets::Named(new QCheckBox(LnStr(names[e][1])), names[e][0]);
    // The third state means that the selected cells differ. Apply leaves such lines alone, so the
    // user can also click back to it to keep a line as it was.
    EditEdge[e]->setTristate(true);
    edges->addWidget(EditEdge[e], e / 2, e % 2);
  }
  left->addLayout(edges);
  auto* form = new QFormLayout;
  EditLineStyle = widgets::Named(new QComboBox, "EditLineStyle");
  EditLineStyle->addItems({LnStr("Thin"), LnStr("Medium"), LnStr("Double")});
  EditLineColor = widgets::Named(new QLineEdit, "EditLineColor");
  EditLineColor->setPlaceholderText(LnStr("Automatic"));
  ButtonLineColor = widgets::Named(new QPushButton("..."), "ButtonLineColor");
  ButtonLineColor->setAutoDefault(false);
  ButtonLineColor->setFixedWidth(32);
  auto* color = new QHBoxLayout;
  color->addWidget(EditLineColor);
  color->addWidget(ButtonLineColor);
  form->addRow(LnStr("Style"), EditLineStyle);
  form->addRow(LnStr("Color"), color);
  left->addLayout(form);
  left->addStretch();
  BorderPreview = widgets::Named(new TBorderPreview(this), "BorderPreview");
  top->addWidget(BorderPreview, 1);
  // Skips lines the selection does not have, such as inside lines of a single cell. A preset
  // changes only the lines it names: Outside leaves the inside lines as they were.
  auto set = [this](std::initializer_list<TEdge> iEdges, Qt::CheckState iState) {
    for (TEdge e : iEdges)
      if (EditEdge[e]->isEnabled()) EditEdge[e]->setCheckState(iState);
  };
  connect(ButtonBorderNone, &QPushButton::clicked, this, [set] {
    set({eLeft, eTop, eRight, eBottom, eInsideHorizontal, eInsideVertical}, Qt::Unchecked);
  });
  connect(ButtonBorderOutside, &QPushButton::clicked, this, [set] {
    set({eLeft, eTop, eRight, eBottom}, Qt::Checked);
  });
  connect(ButtonBorderInside, &QPushButton::clicked, this, [set] {
    set({eInsideHorizontal, eInsideVertical}, Qt::Checked);
  });
  connect(ButtonLineColor, &QPushButton::clicked, this, [this] {
    const QColor chosen = inspector::PickColor(QColor(EditLineColor->text().trimmed()), this);
    // An invalid colour means that none was picked, and the typed text is kept.
    if (chosen.isValid()) EditLineColor->setText(chosen.name());
  });
  // Connected to every widget the preview reads, since it is not told otherwise that it has to
  // repaint.
  auto repaint = [this] { BorderPreview->update(); };
  for (QCheckBox* box : EditEdge) connect(box, &QCheckBox::stateChanged, this, repaint);
  connect(EditLineStyle, &QComboBox::currentIndexChanged, this, repaint);
  connect(EditLineColor, &QLineEdit::textChanged, this, repaint);
  resize(460, 260);
}

// Counts, for each of the six lines, the cell sides that have a border and those that do not, and
// sets the check boxes from the two counts. Without a view nothing is counted and all boxes are
// disabled.
void TEditorSpreadSheetBordersForm::LoadSpreadSheet(TIntSpreadSheet& iSpreadSheet) {
  const sheetview::TSheetView* view = iSpreadSheet.View();
  const TWorkbook& book = iSpreadSheet.Book();
  // How often each line is on and off in the selection (its cells cut to the used range); the
  // first line on gives the style and colour. A line no area has stays disabled.
  std::int64_t on[eEdgeCount] = {}, off[eEdgeCount] = {};
  std::optional<std::pair<int, std::uint32_t>> first;
  if (view)
    for (const TArea& whole : view->Selection()) {
      const TSheet& sheet = book.Sheet(view->ActiveSheet());
      const auto a = se::LimitAreaToUsedRange(sheet, whole);
      if (!a) continue;
      if (a->CellCount() > kMaxBorderCells) {
        // Too many cells to read (Apply refuses them too): the lines are offered, all off.
        for (int e = 0; e < eEdgeCount; ++e)
          if ((e != eInsideHorizontal || a->Top < a->Bottom) && (e != eInsideVertical || a->Left < a->Right)) ++off[e];
        continue;
      }
      for (std::int32_t r = a->Top; r <= a->Bottom; ++r)
        for (std::int32_t c = a->Left; c <= a->Right; ++c) {
          const TCellData* d = sheet.Find(r, c);
          const TStyle& s = book.Styles().At(d ? d->Style : 0);
          for (int side = 0; side < 4; ++side) {
            // A side counts under the line it forms in its own area. In a row of three cells the
            // inside vertical line gets four counts: right of the first, both sides of the second,
            // left of the third.
            ++(s.Borders[side] ? on : off)[EdgeOf(*a, r, c, side)];
            if (s.Borders[side] && !first) first = {s.Borders[side], s.BorderColors[side]};
          }
        }
    }
  for (int e = 0; e < eEdgeCount; ++e) {
    EditEdge[e]->setEnabled(on[e] + off[e] > 0);
    // All on gives checked, none on unchecked, and anything between mixed. With one of four sides
    // on, the line is mixed and Apply will not touch it unless the user changes the box.
    EditEdge[e]->setCheckState(on[e] && !off[e] ? Qt::Checked : on[e] ? Qt::PartiallyChecked : Qt::Unchecked);
  }
  if (first) {
    // Line kinds start at 1 and list entries at 0. The clamp keeps a kind outside 1 to 3 within
    // the list.
    EditLineStyle->setCurrentIndex(std::clamp(first->first, 1, 3) - 1);
    if (first->second) EditLineColor->setText(QColor::fromRgb(first->second & 0xFFFFFF).name());
  }
}

// False means that an area is too big and nothing was changed; the limit is checked for all areas
// before the first cell is written. No view counts as done.
bool TEditorSpreadSheetBordersForm::Apply(TIntSpreadSheet& ioSpreadSheet) const {
  sheetview::TSheetView* view = ioSpreadSheet.View();
  if (!view) return true;
  TWorkbook& book = ioSpreadSheet.Book();
  const int sheet = view->ActiveSheet();
  std::vector<TArea> areas;
  for (const TArea& whole : view->Selection())
    if (const auto a = se::LimitAreaToUsedRange(book.Sheet(sheet), whole)) {
      if (a->CellCount() > kMaxBorderCells) return false;
      areas.push_back(*a);
    }
  const std::uint8_t kind = std::uint8_t(EditLineStyle->currentIndex() + 1);
  const QColor typed(EditLineColor->text().trimmed());
  // Empty or unreadable text gives 0, the automatic colour, which LoadSpreadSheet shows as an
  // empty field.
  const std::uint32_t color = typed.isValid() ? std::uint32_t(typed.rgb() & 0xFFFFFF) : 0;
  Qt::CheckState states[eEdgeCount];
  for (int e = 0; e < eEdgeCount; ++e) states[e] = EditEdge[e]->checkState();
  // Goes cell by cell, because which line a side belongs to depends on where the cell lies in its
  // area. Every area is treated on its own, so areas selected side by side each get their own
  // outer lines.
  for (const TArea& a : areas)
    for (std::int32_t r = a.Top; r <= a.Bottom; ++r)
      for (std::int32_t c = a.Left; c <= a.Right; ++c)
        se::ChangeStyles(book, sheet, {TArea{r, c, r, c}}, [&](TStyle& s) {
          for (int side = 0; side < 4; ++side) {
            const Qt::CheckState state = states[EdgeOf(a, r, c, side)];
            // Mixed lines keep the style and colour of each cell. An unchecked line clears both,
            // so no colour stays behind on a side without a border.
            if (state == Qt::PartiallyChecked) continue;
            s.Borders[side] = state == Qt::Checked ? kind : 0;
            s.BorderColors[side] = state == Qt::Checked ? color : 0;
          }
        });
  return true;
}

}  // namespace zelq::studio
