/*
 * Lets the user pick a source table with its items filters and a destination table, and builds
 * from them one request that copies the filtered records. Choosing a table fills a grid with one
 * row per destination field, and its lists say where the field's value comes from and how it is
 * worked out. Data flows one way: Source, then Modify, then Value, so a change in one column
 * resets the columns after it. BuildRequest reads the finished rows back for both running and
 * showing the command. The form lives from FormCreate, which restores the remembered tables, to
 * FormClose, which stores them.
 */
#include "zelq/studio/DataCopyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DataDistributionForm.h"
#include "zelq/studio/DataFilters.h"
#include "zelq/studio/DataModifyForm.h"
#include "zelq/studio/DataPercentForm.h"
#include "zelq/studio/DataSumsForm.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kClass = "TDataCopyForm";
const QString kSection = "Form\\DataCopyForm";
// These words are stored untranslated as the data of the source list's entries, while LnStr gives
// the text shown. Source() returns the data, so comparing with them works in whichever language
// the window runs.
const char* const kAdopt = "Adopt";
const char* const kFixed = "Fixed";
const char* const kDistribution = "Distribution";

// Section("Source") gives "Form\DataCopyForm\Source"; reading and writing both go through here, so
// the two cannot drift apart.
QString Section(const char* iSub) { return kSection + "\\" + iSub; }

// One entry of a row's "Modify" list: the value sent, the text shown and whether a text field can
// have it.
struct TModifyChoice {
  client::TCopyModify Modify;
  const char* Text;
  bool Texts;  // offered on text rows too
};
// A number row is offered all seven entries, a text row just Sum, Min and Max. Sum stands first
// and is also what SetSource chooses for a new row.
const TModifyChoice kModifies[] = {{client::cmSum, "Sum", true},          {client::cmFactor, "Factor", false},
                                   {client::cmPercent, "Percent", false}, {client::cmTarget, "Target Value", false},
                                   {client::cmMin, "Min", true},          {client::cmMax, "Max", true},
                                   {client::cmCount, "Count", false}};

// The grid opens an editor on any edit trigger, so this missing flag is what keeps a cell from
// being typed into. SetValue tests the same flag before it writes.
QTableWidgetItem* ReadOnlyItem(const QString& iText = {}) {
  auto* item = new QTableWidgetItem(iText);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// Made without a parent; the grid takes ownership when the list is set as a cell widget, and
// deletes it when the cell is cleared or its row goes.
QComboBox* CellList(const QString& iName) {
  auto* list = new QComboBox;
  list->setObjectName(iName);
  list->setMaxVisibleItems(20);
  return list;
}

}  // namespace

// The widgets are built first, then connected, and FormCreate comes last because it fills menus,
// splitter and grid. The form deletes itself on close, so it has to be created with new.
TDataCopyForm::TDataCopyForm(TToolHost iHost, QWidget* iParent) : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataCopyForm");
  setWindowTitle(LnStr("Copy Data"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(900, 640);
  FSource = new TTableFilters(FHost, "PanelSourceDimensions", "PanelSourceConverts", this);
  PageControlSource = FSource->PageControl;
  TabDimensions = FSource->TabDimensions;
  TabConverts = FSource->TabConverts;

  // The upper part: the source table, its bar and its filters.
  LabelSource = new QLabel;
  LabelSource->setObjectName("LabelSource");
  LabelSource->setContentsMargins(4, 2, 4, 2);
  // Assigns just the TTableBar part of the form. From here on Bar, MenuReset and the other entries
  // of the bar are the form's own members, which the connections below rely on.
  static_cast<TTableBar&>(*this) = NewTableBar(this, "BarSource", "Source", "MenuSourceTables");
  auto* upper = new QWidget;
  upper->setObjectName("PanelSource");
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->setSpacing(0);
  upperLayout->addWidget(LabelSource);
  upperLayout->addWidget(Bar);
  upperLayout->addWidget(PageControlSource, 1);

  // The lower part: the destination table, the date offset, "Add", its bar and its grid.
  LabelDestination = new QLabel;
  LabelDestination->setObjectName("LabelDestination");
  LabelDestination->setContentsMargins(4, 2, 4, 2);
  auto* offsetLabel = new QLabel(LnStr("Date offset"));
  offsetLabel->setObjectName("LabelDateOffset");
  EditDateOffset = new QSpinBox;
  EditDateOffset->setObjectName("EditDateOffset");
  EditDateOffset->setRange(-1000000, 1000000);
  offsetLabel->setBuddy(EditDateOffset);
  CheckAdd = new QCheckBox(LnStr("Add"));
  CheckAdd->setObjectName("CheckAdd");
  auto* options = new QHBoxLayout;
  options->setContentsMargins(4, 2, 4, 2);
  options->addWidget(offsetLabel);
  options->addWidget(EditDateOffset);
  options->addSpacing(16);
  options->addWidget(CheckAdd);
  options->addStretch();
  BarDestination = ToolBar(this, "BarDestination", "Destination");
  MenuDestinationTablesItems = new QMenu(this);
  MenuDestinationTablesItems->setObjectName("MenuDestinationTablesItems");
  MenuDestinationTables = ToolMenuButton(BarDestination, "MenuDestinationTables", "Tables", MenuDestinationTablesItems);
  MenuDestinationTables->setIcon(widgets::CommandPicture("MenuDimensions"));
  MenuPercent = ToolAction(this, "MenuPercent", "Percent", nullptr, BarDestination);
  MenuPercent->setIcon(widgets::CommandPicture("MenuNumbers"));
  MenuShowCommand = ToolAction(this, "MenuShowCommand", "Show Command", nullptr, BarDestination);
  MenuShowCommand->setIcon(widgets::CommandPicture("MenuVisual"));
  NameBarButtons(Bar);
  NameBarButtons(BarDestination);
  GridDestinationView = new QTableWidget(0, 5);
  GridDestinationView->setObjectName("GridDestinationView");
  GridDestinationView->setHorizontalHeaderLabels(
      {LnStr("Field"), LnStr("Kind"), LnStr("Source"), LnStr("Modify"), LnStr("Value")});
  GridDestinationView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  GridDestinationView->horizontalHeader()->setSectionsMovable(false);
  // Rows must stay where they were filled: Kind() derives a field's kind from its row number, and
  // the lists' and buttons' handlers keep that number. Sorting would break both.
  GridDestinationView->setSortingEnabled(false);
  GridDestinationView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridDestinationView->setSelectionMode(QAbstractItemView::SingleSelection);
  GridDestinationView->setEditTriggers(QAbstractItemView::AllEditTriggers);
  auto* lower = new QWidget;
  lower->setObjectName("PanelDestination");
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->setSpacing(0);
  lowerLayout->addWidget(LabelDestination);
  lowerLayout->addLayout(options);
  lowerLayout->addWidget(BarDestination);
  lowerLayout->addWidget(GridDestinationView, 1);

  SplitterSource = DataPanes(Qt::Vertical, "SplitterSource", upper, lower, {200, 400});

  auto* status = new QStatusBar;
  status->setObjectName("StatusBar");
  ButtonRun = new QPushButton(LnStr("Run"));
  ButtonRun->setObjectName("ButtonRun");
  ButtonRun->setIcon(widgets::CommandPicture("MenuRun"));
  ButtonClose = new QPushButton(LnStr("Close"));
  ButtonClose->setObjectName("ButtonClose");
  // Buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in a field such
  // as the date offset could start the copy.
  for (QPushButton* b : {ButtonRun, ButtonClose}) {
    b->setAutoDefault(false);
    status->addPermanentWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(SplitterSource, 1);
  layout->addWidget(status);

  connect(MenuInfosSums, &QAction::triggered, this, &TDataCopyForm::MenuInfosSumsClick);
  connect(MenuFiltersModifyRecords, &QAction::triggered, this, &TDataCopyForm::MenuFiltersModifyRecordsClick);
  connect(MenuFiltersDeleteRecords, &QAction::triggered, this, &TDataCopyForm::MenuFiltersDeleteRecordsClick);
  connect(MenuFiltersHorizontalText, &QAction::triggered, this, &TDataCopyForm::MenuFiltersHorizontalTextClick);
  connect(MenuReset, &QAction::triggered, this, &TDataCopyForm::MenuResetClick);
  connect(MenuPercent, &QAction::triggered, this, &TDataCopyForm::MenuPercentClick);
  connect(MenuShowCommand, &QAction::triggered, this, &TDataCopyForm::MenuShowCommandClick);
  connect(ButtonRun, &QPushButton::clicked, this, &TDataCopyForm::ButtonRunClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  // A click toggles a checkable entry by itself, even on the table already chosen. Setting the
  // marks anew each time the menu opens makes them follow the chosen table again.
  for (QMenu* m : {MenuTablesItems, MenuDestinationTablesItems})
    connect(m, &QMenu::aboutToShow, this, [this, m] {
      const QString& chosen = m == MenuTablesItems ? FSourceTable : FDestinationTable;
      for (QAction* a : m->actions()) a->setChecked(a->text() == chosen);
    });
  FormCreate();
}

// FormClose does nothing here if done() already ran it. FSource is a child of the form too, but
// deleting it here takes the filters down before QDialog's destructor deletes the remaining
// children.
TDataCopyForm::~TDataCopyForm() {
  FormClose();
  delete FSource;
}

// The tables are listed first because a remembered name counts only if the list holds it. The
// horizontal setting is restored before ChooseSource, which lays out the filters by it.
void TDataCopyForm::FormCreate() {
  widgets::AssignFormImages(this);
  LoadTables();
  QString source, destination;
  if (FHost.Load) {
    const client::TIniStore store = FHost.Load();
    const int height = store.ReadInteger(Section("Source").toStdString(), "Height", 200);
    // The upper pane gets at least 80: a stored height of 30 becomes 80, one of 250 stays.
    SplitterSource->setSizes({std::max(80, height), 400});
    MenuFiltersHorizontalText->setChecked(store.ReadBool(Section("Menu").toStdString(), "Horizontal", false));
    source = QString::fromStdString(store.ReadString(Section("Source").toStdString(), "Table", ""));
    destination = QString::fromStdString(store.ReadString(Section("Destination").toStdString(), "Table", ""));
  }
  // A remembered table that is gone leaves its side empty.
  if (FTables.contains(source)) ChooseSource(source);
  // Comes after the source so that the new rows find its fields at once; the other way round
  // ChooseSource would fill every row a second time.
  if (FTables.contains(destination)) ChooseDestination(destination);
  // Needed for a side where no table was chosen, whose label would otherwise still be blank.
  LabelSource->setText(LnStr("Source") + ": " + FSourceTable);
  LabelDestination->setText(LnStr("Destination") + ": " + FDestinationTable);
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
}

// Reached from done() and again from the destructor; FClosed lets the first call do the work. The
// position and the pane height are stored only while the window is visible, so a form that was
// never shown does not overwrite them.
void TDataCopyForm::FormClose() {
  if (FClosed) return;
  FClosed = true;
  EndEditing();
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  if (FHost.Load && FHost.Save) {
    // Read anew instead of kept from FormCreate, so that entries written while the window was open
    // go back with the store.
    client::TIniStore store = FHost.Load();
    if (isVisible()) store.WriteInteger(Section("Source").toStdString(), "Height", SplitterSource->sizes().value(0));
    store.WriteBool(Section("Menu").toStdString(), "Horizontal", MenuFiltersHorizontalText->isChecked());
    store.WriteString(Section("Source").toStdString(), "Table", FSourceTable.toStdString());
    store.WriteString(Section("Destination").toStdString(), "Table", FDestinationTable.toStdString());
    FHost.Save(store);
  }
  FSource->Save();
}

// FormClose has to run before QDialog::done, which hides the window: afterwards isVisible() is
// false and neither position nor height would be stored.
void TDataCopyForm::done(int iResult) {
  FormClose();
  QDialog::done(iResult);
}

// What ShowDialog returns stands for the dialog's result, so a replacement must return
// QDialog::Accepted for a picked item or distribution to reach its cell.
int TDataCopyForm::Exec(QDialog& iDialog) { return ShowDialog ? ShowDialog(iDialog) : iDialog.exec(); }

// To be called before value cells are read or rows are rebuilt; otherwise the text still in the
// editor is missed.
void TDataCopyForm::EndEditing() {
  // A pending in-place edit is posted when the focus leaves it.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
}

// Both menus share FTables, and their entries hand back an index into it, so list and menus have
// to be renewed together.
void TDataCopyForm::LoadTables() {
  FTables = ServerTables(FHost);
  FillListMenu(*MenuTablesItems, FTables, "MenuSourceTablesList", true,
               [this](int i) { MenuSourceTablesListClick(i); });
  FillListMenu(*MenuDestinationTablesItems, FTables, "MenuDestinationTablesList", true,
               [this](int i) { MenuDestinationTablesListClick(i); });
}

void TDataCopyForm::MenuSourceTablesListClick(int iIndex) {
  if (iIndex >= 0 && iIndex < FTables.size()) ChooseSource(FTables[iIndex]);
}

void TDataCopyForm::MenuDestinationTablesListClick(int iIndex) {
  if (iIndex >= 0 && iIndex < FTables.size()) ChooseDestination(FTables[iIndex]);
}

// The former source's filter choices are saved before LoadFields replaces the fields they belong
// to; while FormCreate runs the window is not visible and there is nothing to save. LoadFields
// comes before the distribution menu and Rebuild, as both work from the new fields. Choosing the
// same table again also resets the rows.
void TDataCopyForm::ChooseSource(const QString& iTable) {
  EndEditing();
  if (isVisible()) FSource->Save();
  FSourceTable = iTable;
  FSource->LoadFields(iTable);
  FillListMenu(*MenuInfosDistribution, FSource->AllDimensions(), "MenuInfosDistributionList", false,
               [this](int i) { MenuInfosDistributionClick(i); });
  FSource->Rebuild(MenuFiltersHorizontalText->isChecked());
  LabelSource->setText(LnStr("Source") + ": " + FSourceTable);
  // The choices made so far were for the former source: every row starts anew.
  for (int r = 0; r < GridDestinationView->rowCount(); ++r) {
    // The choices must be filled before the default is set, since SetSource looks the field up in
    // the list and falls back to the first entry when it is not there.
    FillSourceChoices(r);
    DefaultRow(r);
  }
}

// Replaces the whole grid, so earlier choices are lost even if the same table is chosen again.
// Without a runner or a connection the fields stay empty and the grid has no rows.
void TDataCopyForm::ChooseDestination(const QString& iTable) {
  EndEditing();
  FDestinationTable = iTable;
  inspector::TTableFields fields;
  if (FHost.Runner && FHost.Connection)
    fields = inspector::LoadTableFields({*FHost.Runner, *FHost.Connection}, iTable, false, false);
  FDestinationDimensions = fields.Dimensions;
  FDestinationDoubles = fields.Doubles;
  FDestinationStrings = fields.Strings;
  QTableWidget& g = *GridDestinationView;
  g.setUpdatesEnabled(false);
  g.clearContents();
  // Going down to no rows first keeps lists and value cells of the former table out of the new
  // rows with the same numbers.
  g.setRowCount(0);
  // Kind() counts on this order: dimensions, then numbers, then texts.
  const QStringList all = FDestinationDimensions + FDestinationDoubles + FDestinationStrings;
  g.setRowCount(int(all.size()));
  for (int r = 0; r < all.size(); ++r) {
    g.setItem(r, gcField, ReadOnlyItem(all[r]));
    const client::TCopyFieldKind kind = Kind(r);
    g.setItem(r, gcKind,
              ReadOnlyItem(LnStr(kind == client::cfDimension ? "Dimension"
                                 : kind == client::cfDouble  ? "Number"
                                                             : "Text")));
    QComboBox* source = CellList("GridDestinationViewSource" + QString::number(r));
    g.setCellWidget(r, gcSource, source);
    connect(source, &QComboBox::activated, this, [this, r, source] { SetSource(r, source->currentData().toString()); });
    FillSourceChoices(r);
    DefaultRow(r);
  }
  g.setUpdatesEnabled(true);
  LabelDestination->setText(LnStr("Destination") + ": " + FDestinationTable);
}

// With 3 dimensions and 2 number fields, rows 0 to 2 are dimensions, 3 and 4 numbers, and 5
// onwards texts. There is no range check: a row past the end counts as text.
client::TCopyFieldKind TDataCopyForm::Kind(int iRow) const {
  if (iRow < FDestinationDimensions.size()) return client::cfDimension;
  return iRow < FDestinationDimensions.size() + FDestinationDoubles.size() ? client::cfDouble : client::cfString;
}

// Dimension rows get the three fixed words; the others get "<None>", whose data is empty, and the
// source's fields of the same kind, so a text cannot be chosen for a number.
void TDataCopyForm::FillSourceChoices(int iRow) {
  auto* source = qobject_cast<QComboBox*>(GridDestinationView->cellWidget(iRow, gcSource));
  if (!source) return;
  const QSignalBlocker quiet(source);
  source->clear();
  if (Kind(iRow) == client::cfDimension) {
    for (const char* c : {kAdopt, kFixed, kDistribution}) source->addItem(LnStr(c), QString(c));
    return;
  }
  source->addItem("<" + LnStr("None") + ">", QString());
  for (const QString& f : Kind(iRow) == client::cfDouble ? FSource->Doubles : FSource->Strings) source->addItem(f, f);
}

// Dimensions start as Adopt. A number field "AMOUNT" takes a source number field "Amount"; without
// a match the name stays empty and SetSource ends on "<None>".
void TDataCopyForm::DefaultRow(int iRow) {
  if (Kind(iRow) == client::cfDimension) return SetSource(iRow, kAdopt);
  // The source's field of the same name, as the source spells it.
  const QString field = GridDestinationView->item(iRow, gcField)->text();
  QString same;
  for (const QString& f : Kind(iRow) == client::cfDouble ? FSource->Doubles : FSource->Strings)
    if (f.compare(field, Qt::CaseInsensitive) == 0) same = f;
  SetSource(iRow, same);
}

// Empty both for "<None>" and for a row without a list, so callers treat the two alike.
QString TDataCopyForm::Source(int iRow) const {
  auto* source = qobject_cast<QComboBox*>(GridDestinationView->cellWidget(iRow, gcSource));
  return source ? source->currentData().toString() : QString();
}

// Sets the row's source and rebuilds its Modify and Value cells from scratch, whether the user or
// DefaultRow chose it. Picking the same source again therefore also drops the modification and the
// value.
void TDataCopyForm::SetSource(int iRow, const QString& iSource) {
  QTableWidget& g = *GridDestinationView;
  auto* source = qobject_cast<QComboBox*>(g.cellWidget(iRow, gcSource));
  if (!source) return;
  const int index = source->findData(iSource);
  {
    const QSignalBlocker quiet(source);
    // A source that is not in the list gives index -1 and becomes entry 0, Adopt or "<None>". That
    // is why the code below reads the choice back from the list and does not use iSource.
    source->setCurrentIndex(std::max(0, index));
  }
  const QString chosen = Source(iRow);
  // Lists and buttons lie over the cells' items, so they go before blank read-only items are set.
  // A row that needs no more, such as Adopt or "<None>", is finished with these blanks.
  g.removeCellWidget(iRow, gcModify);
  g.removeCellWidget(iRow, gcValue);
  g.setItem(iRow, gcModify, ReadOnlyItem());
  g.setItem(iRow, gcValue, ReadOnlyItem());
  if (Kind(iRow) == client::cfDimension) {
    if (chosen == kAdopt) return;
    // A fixed item or a distribution is picked with the cell's button, never typed.
    auto* cell = new QWidget;
    auto* box = new QHBoxLayout(cell);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* edit = new QLineEdit;
    edit->setObjectName("GridDestinationViewValue" + QString::number(iRow));
    edit->setReadOnly(true);
    edit->setFrame(false);
    auto* button = new QToolButton;
    button->setObjectName("GridDestinationViewButton" + QString::number(iRow));
    button->setText("…");
    // The button shows just "…", so this name tells a screen reader what it picks.
    button->setAccessibleName(LnStr(chosen == kFixed ? "Item" : "Distribution"));
    box->addWidget(edit, 1);
    box->addWidget(button);
    g.setCellWidget(iRow, gcValue, cell);
    connect(button, &QToolButton::clicked, this, [this, iRow] { ValueButtonClick(iRow); });
    return;
  }
  if (chosen.isEmpty()) return;
  // Reached by number and text rows with a source field. Dimensions and "<None>" rows have no list
  // here, and Modify() gives cmNone for them.
  QComboBox* modify = CellList("GridDestinationViewModify" + QString::number(iRow));
  for (const TModifyChoice& c : kModifies)
    if (Kind(iRow) == client::cfDouble || c.Texts) modify->addItem(LnStr(c.Text), int(c.Modify));
  g.setCellWidget(iRow, gcModify, modify);
  connect(modify, &QComboBox::activated, this,
          [this, iRow, modify] { SetModify(iRow, client::TCopyModify(modify->currentData().toInt())); });
  SetModify(iRow, client::cmSum);
}

client::TCopyModify TDataCopyForm::Modify(int iRow) const {
  return client::TCopyModify(CellChoice(*GridDestinationView, iRow, gcModify, client::cmNone));
}

// Also handles the user's own choice in the list, so both ways reset the value through
// ModifyChanged. An entry the list lacks, such as cmFactor on a text row, becomes the first one,
// Sum.
void TDataCopyForm::SetModify(int iRow, client::TCopyModify iModify) {
  if (SetCellChoice(*GridDestinationView, iRow, gcModify, int(iModify))) ModifyChanged(iRow);
}

// Factor, Percent and Target Value on a number row get an editable number; for anything else the
// cell turns blank and read-only, which drops a number typed earlier.
void TDataCopyForm::ModifyChanged(int iRow) {
  const client::TCopyModify m = Modify(iRow);
  const bool number = m == client::cmFactor || m == client::cmPercent || m == client::cmTarget;
  if (!number || Kind(iRow) != client::cfDouble) {
    GridDestinationView->setItem(iRow, gcValue, ReadOnlyItem());
    return;
  }
  // Onto the same table a change starts from nothing; into another from the values as they are.
  double start = 0;
  // Between two different tables Factor starts at 1 and Percent at 100; on the same table both
  // start at 0, as Target Value does everywhere. Choosing either table resets the rows, so a start
  // value never outlasts the pair of tables it was made for. MenuPercentClick hands the same
  // SameTables() test to the percent dialog, so the two have to change together.
  if (m == client::cmFactor && !SameTables()) start = 1;
  if (m == client::cmPercent && !SameTables()) start = 100;
  auto* value = new QTableWidgetItem(CellNumberText(start));
  value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  GridDestinationView->setItem(iRow, gcValue, value);
}

// A fixed item or distribution is read from the line edit inside the cell's widget, a number from
// the grid item. Adopt, "<None>" and modifications without a number give an empty text.
QString TDataCopyForm::Value(int iRow) const {
  if (QWidget* cell = GridDestinationView->cellWidget(iRow, gcValue))
    if (auto* edit = cell->findChild<QLineEdit*>()) return edit->text();
  const QTableWidgetItem* item = GridDestinationView->item(iRow, gcValue);
  return item ? item->text() : QString();
}

// Writes where Value() reads. On a row that takes no value, such as Sum or Adopt, the text is
// dropped silently.
void TDataCopyForm::SetValue(int iRow, const QString& iText) {
  if (QWidget* cell = GridDestinationView->cellWidget(iRow, gcValue)) {
    if (auto* edit = cell->findChild<QLineEdit*>()) edit->setText(iText);
    return;
  }
  if (QTableWidgetItem* item = GridDestinationView->item(iRow, gcValue); item && (item->flags() & Qt::ItemIsEditable))
    item->setText(iText);
}

// Opens the picker that fits the row's source, starting from the cell's present value. When the
// picker cannot load, it is deleted unshown and the cell stays as it is.
void TDataCopyForm::ValueButtonClick(int iRow) {
  if (iRow < 0 || iRow >= GridDestinationView->rowCount() || Kind(iRow) != client::cfDimension) return;
  const QString dimension = GridDestinationView->item(iRow, gcField)->text();
  const QString source = Source(iRow);
  QPointer<TWinPickerForm> picker;
  if (source == kFixed) {
    auto* items = new TWinItemFilterForm(dimension, this);
    picker = items;
    if (!items->LoadItem(dimension, Value(iRow))) return delete items;
  } else if (source == kDistribution) {
    auto* distributions = new TWinDistributionFilterForm(dimension, this);
    picker = distributions;
    if (!distributions->LoadDistribution(dimension, Value(iRow))) return delete distributions;
  } else {
    return;
  }
  picker->setAttribute(Qt::WA_DeleteOnClose);
  // The picker hands its choice over in this shared text; emptying it first keeps the result of an
  // earlier dialog from ending up in this cell.
  DialogResultText().clear();
  // Cancel leaves the cell as it was.
  if (Exec(*picker) == QDialog::Accepted) SetValue(iRow, DialogResultText());
}

// An empty result means there is nothing to send; for a missing table the user has been told why
// by then, so callers just stop. Pending typing is posted first so that the last edited number is
// included.
client::TLines TDataCopyForm::BuildRequest() {
  EndEditing();
  if (FSourceTable.isEmpty()) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("No source table selected."));
    return {};
  }
  if (FDestinationTable.isEmpty()) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("No destination table selected."));
    return {};
  }
  std::vector<client::TCopyRecordsRow> rows;
  // Each grid row goes into the request, "<None>" rows too, with an empty source and cmNone.
  // Dimension rows fill Dimension and Item, the others Source, Modify and Number.
  for (int r = 0; r < GridDestinationView->rowCount(); ++r) {
    client::TCopyRecordsRow row;
    row.Field = GridDestinationView->item(r, gcField)->text().toStdString();
    row.Kind = Kind(r);
    const QString source = Source(r);
    if (row.Kind == client::cfDimension) {
      row.Dimension = source == kFixed          ? client::cdFixed
                      : source == kDistribution ? client::cdDistribution
                                                : client::cdAdopt;
      row.Item = Value(r).toStdString();
    } else {
      row.Source = source.toStdString();
      row.Modify = Modify(r);
      // A blank value cell counts as 0, so a Sum, Min, Max or Count row carries the number 0.
      row.Number = CellNumber(Value(r));
    }
    rows.push_back(std::move(row));
  }
  return client::CopyRequest(FSourceTable.toStdString(), FDestinationTable.toStdString(), CheckAdd->isChecked(),
                             EditDateOffset->value(), FilterItems(FSource->Filters()), rows);
}

// The count is shown just when the run succeeded. The window stays open with its choices, so
// another copy can follow.
void TDataCopyForm::ButtonRunClick() {
  const client::TLines lines = BuildRequest();
  if (lines.empty() || !FHost.Runner || !FHost.Connection || !FHost.Prompt) return;
  client::TCommand command(*FHost.Connection, true);
  command.Input() = lines;
  if (FHost.Runner->Run(command, true)) FHost.Prompt->ShowMessage(LnStr("Records") + ": " + RecordsStatistic(command));
}

// Builds the request exactly as Run does, messages about a missing table included, but shows the
// lines instead of sending them.
void TDataCopyForm::MenuShowCommandClick() {
  const client::TLines lines = BuildRequest();
  if (!lines.empty()) ShowCommandLines(*this, lines, ShowDialog);
}

// Collects the number rows set to Percent, whose value cells are editable items the dialog can
// write into. Editing ends first so that the sliders start from what was typed last.
void TDataCopyForm::MenuPercentClick() {
  EndEditing();
  std::vector<int> rows;
  for (int r = 0; r < GridDestinationView->rowCount(); ++r)
    if (Kind(r) == client::cfDouble && !Source(r).isEmpty() && Modify(r) == client::cmPercent) rows.push_back(r);
  if (rows.empty()) {
    if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("No percent values."));
    return;
  }
  auto* percent = new TDataPercentForm(this);
  percent->LoadPercent(*GridDestinationView, gcField, SameTables(), rows, gcValue);
  Exec(*percent);
}

// The window borrows the filters of FSource, as the distribution and modify windows do. They must
// not be rebuilt while it is open, which holds because it runs modally.
void TDataCopyForm::MenuInfosSumsClick() {
  if (FSourceTable.isEmpty()) return;
  auto* sums = new TDataSumsForm(FHost, this);
  sums->LoadSums(FSourceTable, FSource->Filters());
  Exec(*sums);
}

// iIndex counts in AllDimensions(), the list ChooseSource filled the menu from, dimensions before
// converts. With 3 dimensions, index 3 is the first convert.
void TDataCopyForm::MenuInfosDistributionClick(int iIndex) {
  const QStringList dimensions = FSource->AllDimensions();
  if (FSourceTable.isEmpty() || iIndex < 0 || iIndex >= dimensions.size()) return;
  auto* window = new TDataDistributionForm(FHost, this);
  window->LoadDistribution(FSourceTable, dimensions[iIndex], FSource->Filters());
  Exec(*window);
}

// Changes stored records of the source table, the ones under its filters; the destination and its
// grid are not involved.
void TDataCopyForm::MenuFiltersModifyRecordsClick() {
  if (FSourceTable.isEmpty()) return;
  auto* modify = new TDataModifyForm(FHost, this);
  modify->LoadTable(FSourceTable, FSource->Dimensions, FSource->Converts, FSource->Doubles, FSource->Strings,
                    FSource->Filters());
  Exec(*modify);
}

// Deletes from the source table as well, limited by the same filters that a copy would use.
void TDataCopyForm::MenuFiltersDeleteRecordsClick() {
  if (!FSourceTable.isEmpty()) DeleteFilteredRecords(FHost, FSourceTable, FSource->Filters());
}

void TDataCopyForm::MenuFiltersHorizontalTextClick() { FSource->SetHorizontal(MenuFiltersHorizontalText->isChecked()); }

void TDataCopyForm::MenuResetClick() { FSource->Reset(); }

// The opener's arguments are ignored; the form starts from its remembered tables. iHost is called
// at each opening, so the form gets the services current at that time. The form deletes itself on
// closing, so the pointer is not used after exec(). The Close button rejects, which makes the
// opener return false.
void InstallDataCopyWindow(std::function<TToolHost()> iHost) {
  SetOpener("DataCopyForm", [iHost](const QStringList&, QWidget* iParent) {
    QPointer<TDataCopyForm> window = new TDataCopyForm(iHost(), iParent);
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
