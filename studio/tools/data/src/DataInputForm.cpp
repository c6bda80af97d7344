/*
 * Lets the user edit a table's values item by item along one dimension, while filter buttons fix
 * an item of the other dimensions. ChooseTable reads the table's fields and leads through
 * ChooseDimension to new buttons, new columns and CheckUpdate. LoadRecords keeps the server's
 * reply in FCommand and shows a changed copy, FShown; both share record numbers, so WriteCell and
 * the delete of selected rows take item names from the reply. The menu handlers post a pending
 * edit before they change the choice, since a write uses the current one. FormCreate and FormClose
 * restore and store the settings.
 */
#include "zelq/studio/DataInputForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/ConsoleLines.h"
#include "zelq/client/PreviewLines.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DataFilters.h"
#include "zelq/studio/TableFilters.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kClass = "TDataInputForm";
const QString kSection = "Form\\DataInputForm";
// The store keeps the position in this list, not the number, so inserting or reordering entries
// changes what stored settings mean. Position 2, the default, is 1000.
const char* const kMaxRecords[] = {"100", "500", "1000", "5000", "10000", "50000", "100000"};
// A filter panel holds at most this many buttons a row.
constexpr int kMaxColumns = 6;
// The answer from Prompt->Ask that lets a delete go ahead; any other value cancels it.
constexpr int kYes = 0;
// The grid's fixed columns: the Exists check box and the row's item, then the fields.
constexpr int kExists = 0, kItem = 1, kFirstField = 2;

// Puts the form's settings under one root: "Menu" gives Form\DataInputForm\Menu as the section
// name.
std::string Section(const char* iSub) { return (kSection + "\\" + iSub).toStdString(); }

// The number a user typed: in the user's own format first, else in the exchange format.
bool ReadNumber(const QString& iText, std::string& oValue, double& oNumber) {
  const QString text = iText.trimmed();
  bool parsed = false;
  oNumber = 0;
  // Empty text skips both conversions and reaches InputNumberText with a flag of its own, which
  // tells it apart from text that could not be read.
  if (!text.isEmpty()) {
    oNumber = QLocale().toDouble(text, &parsed);
    if (!parsed) oNumber = QLocale::c().toDouble(text, &parsed);
  }
  return client::InputNumberText(text.isEmpty(), parsed, oNumber, oValue);
}

QToolButton* BarMenu(QToolBar* iBar, const char* iName, const char* iText, QMenu* iMenu, const char* iPicture) {
  QToolButton* b = ToolMenuButton(iBar, iName, iText, iMenu);
  b->setIcon(widgets::CommandPicture(iPicture));
  return b;
}

QMenu* NamedMenu(QWidget* iOwner, const char* iName) {
  auto* m = new QMenu(iOwner);
  m->setObjectName(iName);
  return m;
}

}  // namespace

TDataInputForm::TDataInputForm(TToolHost iHost, QWidget* iParent) : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataInputForm");
  setWindowTitle(LnStr("Input"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(900, 620);

  // The upper area: the bar "Filters" over the single-item buttons.
  BarFilters = ToolBar(this, "BarFilters", "Filters");
  MenuTablesItems = NamedMenu(this, "MenuTablesItems");
  MenuTables = BarMenu(BarFilters, "MenuTables", "Tables", MenuTablesItems, "MenuDimensions");
  MenuFiltersItems = NamedMenu(this, "MenuFiltersItems");
  MenuFiltersDeleteRecords = ToolAction(this, "MenuFiltersDeleteRecords", "Delete Records");
  MenuFiltersItems->addAction(MenuFiltersDeleteRecords);
  MenuFilters = BarMenu(BarFilters, "MenuFilters", "Filters", MenuFiltersItems, "MenuFilters");
  PanelDimensions = new QWidget;
  PanelDimensions->setObjectName("PanelDimensions");
  auto* grid = new QGridLayout(PanelDimensions);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setSpacing(2);
  auto* upper = new QWidget;
  upper->setObjectName("PanelFilters");
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->setSpacing(0);
  upperLayout->addWidget(BarFilters);
  upperLayout->addWidget(PanelDimensions, 1);

  // The lower area: the bar "Records" over the grid.
  BarRecords = ToolBar(this, "BarRecords", "Records");
  MenuDimensionsItems = NamedMenu(this, "MenuDimensionsItems");
  MenuDimensions = BarMenu(BarRecords, "MenuDimensions", "Dimensions", MenuDimensionsItems, "MenuDimensions");
  GridRecordsView = new widgets::TBandedView;
  GridRecordsView->setObjectName("GridRecordsView");
  widgets::TBandedOptions o;
  o.Editing = true;
  o.Indicator = true;
  o.Footer = true;
  o.GroupFooters = true;
  o.GroupByBox = false;
  o.MultiSelect = true;
  GridRecordsView->SetOptions(o);
  Records = new TRecordsTools(*this, *GridRecordsView, *BarRecords);
  Records->Prompt = FHost.Prompt;
  if (FHost.Connection) Records->UserName = QString::fromStdString(FHost.Connection->User);
  // The rows are the items of one dimension: nothing to group, expand or fix by groups.
  for (QAction* a :
       {Records->MenuViewExpand, Records->MenuViewCollapse, Records->MenuViewGroupByBox, Records->MenuViewFixedGroups})
    a->setVisible(false);
  MenuViewAutomaticUpdate = ToolAction(this, "MenuViewAutomaticUpdate", "Automatic Update");
  MenuViewAutomaticUpdate->setCheckable(true);
  MenuViewAutomaticUpdate->setChecked(true);
  Records->MenuViewItems->addSeparator();
  Records->MenuViewItems->addAction(MenuViewAutomaticUpdate);
  MenuEditItems = NamedMenu(this, "MenuEditItems");
  MenuEditDeleteRecords = ToolAction(this, "MenuEditDeleteRecords", "Delete Records");
  MenuEditSelectAll = ToolAction(this, "MenuEditSelectAll", "Select All", "Ctrl+A");
  MenuEditItems->addActions({MenuEditDeleteRecords, MenuEditSelectAll});
  // File, Edit, View in this order.
  MenuEdit = RecordsEditButton(*Records, *BarRecords, MenuEditItems);
  BarRecords->addSeparator();
  MenuDecimalPlaces = ToolBarList(BarRecords, "MenuDecimalPlaces", "Decimal Places");
  for (const char* p : kDecimalPlaces) MenuDecimalPlaces->addItem(p);
  MenuMaxRecords = ToolBarList(BarRecords, "MenuMaxRecords", "Max Records");
  BarRecords->addSeparator();
  EditFind = new QLineEdit(BarRecords);
  EditFind->setObjectName("EditFind");
  EditFind->setAccessibleName(LnStr("Find"));
  EditFind->setPlaceholderText(LnStr("Find"));
  EditFind->setClearButtonEnabled(true);
  EditFind->setMaximumWidth(160);
  EditFind->addAction(widgets::CommandPicture("MenuFind"), QLineEdit::LeadingPosition);
  BarRecords->addWidget(EditFind);
  MenuRefresh = ToolAction(this, "MenuRefresh", "Refresh", "F5", BarRecords);
  NameBarButtons(BarFilters);
  NameBarButtons(BarRecords);
  PopupRecords = NamedMenu(this, "PopupRecords");
  PopupRecords->addAction(MenuEditDeleteRecords);
  GridRecordsView->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* lower = new QWidget;
  lower->setObjectName("PanelRecords");
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->setSpacing(0);
  lowerLayout->addWidget(BarRecords);
  lowerLayout->addWidget(GridRecordsView, 1);

  SplitterDimensions = DataPanes(Qt::Vertical, "SplitterDimensions", upper, lower, {110, 470});

  ButtonClose = DataWindowColumn(*this, SplitterDimensions);

  GridRecordsView->CommitCell = [this](int iRecord, int iColumn, const QString& iText) {
    return WriteCell(iRecord, iColumn, iText);
  };
  connect(GridRecordsView, &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    Records->ViewPopup();
    PopupRecords->popup(GridRecordsView->mapToGlobal(iAt));
  });
  connect(MenuFiltersDeleteRecords, &QAction::triggered, this, &TDataInputForm::MenuFiltersDeleteRecordsClick);
  connect(MenuEditDeleteRecords, &QAction::triggered, this, &TDataInputForm::MenuEditDeleteRecordsClick);
  connect(MenuEditSelectAll, &QAction::triggered, this, &TDataInputForm::MenuEditSelectAllClick);
  connect(MenuRefresh, &QAction::triggered, this, &TDataInputForm::LoadRecords);
  // triggered fires for the user's click but not for setChecked, so restoring the setting in
  // FormCreate loads nothing.
  connect(MenuViewAutomaticUpdate, &QAction::triggered, this, [this](bool iOn) {
    if (iOn) CheckUpdate();
  });
  // activated reports a choice by the user and not a call of setCurrentIndex, so the positions
  // FormCreate sets start no request.
  connect(MenuDecimalPlaces, &QComboBox::activated, this, &TDataInputForm::MenuDecimalPlacesClick);
  connect(MenuMaxRecords, &QComboBox::activated, this, &TDataInputForm::MenuMaxRecordsClick);
  connect(EditFind, &QLineEdit::textChanged, this, &TDataInputForm::CheckUpdate);
  connect(Records, &TRecordsTools::PrintRequested, this, &TDataInputForm::MenuPrintClick);
  connect(Records, &TRecordsTools::ExportRequested, this, &TDataInputForm::MenuExportClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last, because it fills and reads the widgets made above.
  FormCreate();
}

// Covers a window destroyed without having been closed; after done or closeEvent, FClosed makes
// this call return at once.
TDataInputForm::~TDataInputForm() { FormClose(); }

void TDataInputForm::FormCreate() {
  for (const char* m : kMaxRecords) MenuMaxRecords->addItem(m);
  // The defaults go in before the store is read, because the index lambda falls back on the
  // current position for a missing key.
  MenuDecimalPlaces->setCurrentIndex(2);
  MenuMaxRecords->setCurrentIndex(2);
  if (FHost.Load) {
    const client::TIniStore store = FHost.Load();
    const std::string menu = Section("Menu");
    // An index outside the list gives the first entry.
    const auto index = [&](QComboBox* iList, const char* iKey) {
      // Max Records has seven entries, so a stored 9 is outside the list and becomes 0, as does
      // -1.
      const int i = store.ReadInteger(menu, iKey, iList->currentIndex());
      iList->setCurrentIndex(i >= 0 && i < iList->count() ? i : 0);
    };
    index(MenuDecimalPlaces, "DecimalPlaces");
    index(MenuMaxRecords, "MaxRecords");
    MenuViewAutomaticUpdate->setChecked(store.ReadBool(menu, "AutomaticUpdate", true));
    const int height = store.ReadInteger(Section("PanelDimensions"), "Height", 110);
    // A minimum of 60 keeps a stored height of 0 from collapsing the filter area.
    SplitterDimensions->setSizes({std::max(60, height), 470});
    FTable = QString::fromStdString(store.ReadString(Section("Selection"), "Table", ""));
    FDimension = QString::fromStdString(store.ReadString(Section("Selection"), "Dimension", ""));
    Records->Load(store, QString::fromStdString(Section("Records")));
  }
  widgets::AssignFormImages(this);
  // Without a connection FCommand stays null; CheckUpdate, LoadRecords and RecordItem test for
  // that.
  FCommand = FHost.Connection ? std::make_unique<client::TCommand>(*FHost.Connection, true) : nullptr;
  LoadTables();
  // Needs the list from LoadTables. A stored table that is not listed gives way to the first one;
  // with an empty list the stored name stays, ValidTable refuses it, and FormClose writes it back.
  if (!FTables.contains(FTable) && !FTables.isEmpty()) FTable = FTables.front();
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
}

// Reached from done, closeEvent and the destructor; the first call does the work. It has to run
// before QDialog::done hides the window, since posting an edit and storing the position and panel
// height need it visible.
void TDataInputForm::FormClose() {
  if (FClosed) return;
  FClosed = true;
  EndEditing();
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  if (!FHost.Load || !FHost.Save) return;
  // The store is loaded again rather than kept since FormCreate, so that settings written
  // elsewhere in the meantime are not replaced by old ones.
  client::TIniStore store = FHost.Load();
  const std::string menu = Section("Menu");
  store.WriteInteger(menu, "DecimalPlaces", MenuDecimalPlaces->currentIndex());
  store.WriteInteger(menu, "MaxRecords", MenuMaxRecords->currentIndex());
  store.WriteBool(menu, "AutomaticUpdate", MenuViewAutomaticUpdate->isChecked());
  if (isVisible()) store.WriteInteger(Section("PanelDimensions"), "Height", SplitterDimensions->sizes().value(0));
  store.WriteString(Section("Selection"), "Table", FTable.toStdString());
  store.WriteString(Section("Selection"), "Dimension", FDimension.toStdString());
  Records->Save(store, QString::fromStdString(Section("Records")));
  FHost.Save(store);
  // Follows FHost.Save because it loads the store afresh and saves it again. Run earlier, its
  // entries could be overwritten by the older copy held here.
  SaveFilterSettings();
}

void TDataInputForm::done(int iResult) {
  FormClose();
  QDialog::done(iResult);
}

void TDataInputForm::closeEvent(QCloseEvent* iEvent) {
  FormClose();
  QDialog::closeEvent(iEvent);
}

void TDataInputForm::EndEditing() {
  // A pending in-place edit is posted when the focus leaves it.
  if (isVisible() && focusWidget()) focusWidget()->clearFocus();
}

void TDataInputForm::LoadTables() {
  FTables = ServerTables(FHost);
  FillListMenu(*MenuTablesItems, FTables, "MenuTablesList", true, [this](int i) { MenuTablesListClick(i); });
  // The check marks are set at each opening of the menu, as FTable also changes through LoadTable,
  // without a click here.
  connect(MenuTablesItems, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : MenuTablesItems->actions()) a->setChecked(a->text() == FTable);
  });
}

bool TDataInputForm::ValidTable() const { return !FTable.isEmpty() && FTables.contains(FTable); }

bool TDataInputForm::ValidDimension() const { return !FDimension.isEmpty() && FDimensions.contains(FDimension); }

// Opens the table that FormCreate restored or picked; without a listed one nothing is loaded.
void TDataInputForm::LoadTable() {
  if (ValidTable()) ChooseTable();
}

// A name that ListedTable does not find leaves the present table and its records as they are.
void TDataInputForm::LoadTable(const QString& iTable) {
  const QString table = ListedTable(FTables, iTable);
  if (table.isEmpty()) return;
  FTable = table;
  ChooseTable();
}

void TDataInputForm::MenuTablesListClick(int iIndex) {
  // Has to run while FTable still names the old table: the posted edit goes through WriteCell,
  // which sends it to FTable.
  EndEditing();
  if (iIndex < 0 || iIndex >= FTables.size()) return;
  FTable = FTables[iIndex];
  ChooseTable();
}

void TDataInputForm::ChooseTable() {
  // The buttons still hold the items chosen for the former table, and RebuildFilters is about to
  // delete them.
  SaveFilterSettings();
  const inspector::TTableFields fields =
      FHost.Runner && FHost.Connection
          ? inspector::LoadTableFields({*FHost.Runner, *FHost.Connection}, FTable, false, false)
          : inspector::TTableFields();
  FDimensions = fields.Dimensions;
  FDoubles = fields.Doubles;
  FStrings = fields.Strings;
  // A dimension that the new table shares is kept. If the table has none at all, the old name
  // stays, but ValidDimension rejects it and no records are requested.
  if (!FDimensions.contains(FDimension) && !FDimensions.isEmpty()) FDimension = FDimensions.front();
  // clear deletes the actions the menu owns, and with them the connections that hold positions in
  // the former list.
  MenuDimensionsItems->clear();
  for (int i = 0; i < FDimensions.size(); ++i) {
    QAction* a = MenuDimensionsItems->addAction(FDimensions[i]);
    a->setObjectName("MenuDimensionsList" + QString::number(i));
    a->setCheckable(true);
    a->setChecked(FDimensions[i] == FDimension);
    connect(a, &QAction::triggered, this, [this, i] { MenuDimensionsListClick(i); });
  }
  ChooseDimension();
}

void TDataInputForm::MenuDimensionsListClick(int iIndex) {
  EndEditing();
  if (iIndex < 0 || iIndex >= FDimensions.size()) return;
  // The button of the coming dimension is about to go. With A in the rows and buttons for B and C,
  // choosing B leaves buttons for A and C, so B's item has to be in the store to return later.
  SaveFilterSettings();
  FDimension = FDimensions[iIndex];
  for (QAction* a : MenuDimensionsItems->actions()) a->setChecked(a->text() == FDimension);
  ChooseDimension();
}

// The order matters: CheckUpdate may go straight on to LoadRecords, which asks the new buttons for
// their items and fills the new columns.
void TDataInputForm::ChooseDimension() {
  RebuildFilters();
  setWindowTitle(LnStr("Input") + ": " + FTable);
  RebuildColumns();
  CheckUpdate();
}

// Makes a button for each dimension except the one in the rows and restores its item from the
// store. Callers save the old items first, as the old buttons are deleted here.
void TDataInputForm::RebuildFilters() {
  for (TIntItemFilter* f : FFilters) delete f;
  FFilters.clear();
  PanelDimensions->hide();
  auto* grid = static_cast<QGridLayout*>(PanelDimensions->layout());
  // QGridLayout does not give back rows and columns it once had, so stretch factors from a larger
  // set of buttons would go on claiming space.
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
  for (int r = 0; r < grid->rowCount(); ++r) grid->setRowStretch(r, 0);
  QStringList dimensions = FDimensions;
  dimensions.removeAll(FDimension);
  const int n = int(dimensions.size());
  for (int c = 0; c < std::min(n, kMaxColumns); ++c) grid->setColumnStretch(c, 1);
  // Rounds up: seven buttons give (7 + 5) / 6 = 2 rows and a minimum height of 2 * 46 + 4 = 96. No
  // buttons give 0 rows.
  const int rows = (n + kMaxColumns - 1) / kMaxColumns;
  for (int r = 0; r < rows; ++r) grid->setRowStretch(r, 1);
  // Every row of buttons shows its two lines.
  PanelDimensions->setMinimumHeight(rows * 46 + 4);
  const client::TIniStore store = FHost.Load ? FHost.Load() : client::TIniStore();
  const QString database = FHost.Connection ? QString::fromStdString(FHost.Connection->Database) : QString();
  for (int i = 0; i < n; ++i) {
    auto* f = new TIntItemFilter(PanelDimensions);
    f->setObjectName("Filter" + dimensions[i]);
    f->SetReference(dimensions[i]);
    f->LoadRegistry(store, database);
    f->setMinimumHeight(40);
    // Fills row by row: button 7, the eighth, lands in row 1, column 1.
    grid->addWidget(f, i / kMaxColumns, i % kMaxColumns);
    // Connected after LoadRegistry, so that restoring an item cannot start a request while the
    // panel is half built.
    connect(f, &TIntItemFilter::ItemChosen, this, &TDataInputForm::CheckUpdate);
    FFilters.push_back(f);
  }
  PanelDimensions->show();
}

// There are no buttons yet when the first table is chosen, and nothing is written then. The store
// is read, changed and saved as a whole, so other entries stay in it.
void TDataInputForm::SaveFilterSettings() {
  if (FFilters.empty() || !FHost.Load || !FHost.Save || !FHost.Connection) return;
  client::TIniStore store = FHost.Load();
  const QString database = QString::fromStdString(FHost.Connection->Database);
  for (const TIntItemFilter* f : FFilters) f->SaveRegistry(store, database);
  FHost.Save(store);
}

// Buttons without an item are included, with an empty Item; MenuEditDeleteRecordsClick looks for
// exactly those.
std::vector<client::TInputFilter> TDataInputForm::FilterItems() const {
  std::vector<client::TInputFilter> filters;
  for (const TIntItemFilter* f : FFilters)
    filters.push_back({f->Reference().toStdString(), f->ItemName().toStdString()});
  return filters;
}

void TDataInputForm::RebuildColumns() {
  widgets::TBandedView& v = *GridRecordsView;
  v.BeginUpdate();
  // The old records go before the columns change, since their fields follow the layout of the
  // former choice.
  FShown.reset();
  v.SetTable(nullptr);
  std::vector<widgets::TBandedColumn> columns;
  const auto add = [&](const QString& iCaption, int iField) {
    widgets::TBandedColumn c;
    c.Caption = iCaption;
    c.Field = iField;
    c.ColIndex = iField;
    c.Width = 100;
    columns.push_back(std::move(c));
    // The pointer holds until the next add, which may move the vector's elements. Finish setting
    // up one column before adding another.
    return &columns.back();
  };
  widgets::TBandedColumn* exists = add(LnStr("Exists"), kExists);
  exists->Check = true;
  exists->FilterOperator = "Equal";
  widgets::TBandedColumn* item = add(FDimension, kItem);
  item->FilterOperator = "Contains";
  item->SortIndex = 0;
  item->SortOrder = data::vsAsc;
  // Numbers come first, then texts: two doubles and one string take fields 2, 3 and 4. The reply
  // has to bring its fields in this order, and WriteCell tells numbers from texts by position.
  int field = kFirstField;
  for (const QString& d : FDoubles) {
    widgets::TBandedColumn* c = add(d, field++);
    c->Editing = true;
    c->Kind = data::vkNumber;
    c->FilterOperator = "Greater or equal";
    c->Look.Align = Qt::AlignRight | Qt::AlignVCenter;
    c->Look.Number = true;
  }
  for (const QString& s : FStrings) {
    widgets::TBandedColumn* c = add(s, field++);
    c->Editing = true;
    c->FilterOperator = "Contains";
  }
  v.SetColumns(std::move(columns));
  v.EndUpdate();
  // Needs the new columns in the view, as formats and sums are set on the number columns found
  // there.
  ApplyDecimalPlaces();
}

void TDataInputForm::ApplyDecimalPlaces() { SumNumberColumns(*GridRecordsView, MenuDecimalPlaces->currentText()); }

void TDataInputForm::MenuDecimalPlacesClick() {
  EndEditing();
  ApplyDecimalPlaces();
}

void TDataInputForm::MenuMaxRecordsClick() { CheckUpdate(); }

// Called when the choice of records has changed. With automatic updating off, the grid is emptied
// instead of keeping rows of the former choice, and clearing FCommand takes away the reply that
// RecordItem reads; Refresh then loads the new records.
void TDataInputForm::CheckUpdate() {
  if (!ValidTable() || !ValidDimension()) return;
  EndEditing();
  if (MenuViewAutomaticUpdate->isChecked()) return LoadRecords();
  FShown.reset();
  GridRecordsView->SetTable(nullptr);
  if (FCommand) FCommand->Clear();
}

void TDataInputForm::LoadRecords() {
  if (!ValidTable() || !ValidDimension() || !FCommand || !FHost.Runner) return;
  // Posts a pending edit while its row is still there. Once FShown is reset below, WriteCell would
  // refuse it.
  EndEditing();
  widgets::TBandedView& v = *GridRecordsView;
  v.BeginUpdate();
  // The grid is empty from here on, so a request that is not built, fails or brings a reply of the
  // wrong shape leaves no old rows behind.
  FShown.reset();
  v.SetTable(nullptr);
  FCommand->Clear();
  client::TLines lines;
  // A button without an item: the grid stays empty, and nothing is said.
  if (client::InputRecordsRequest(FTable.toStdString(), FDimension.toStdString(), EditFind->text().toStdString(),
                                  MenuMaxRecords->currentText().toStdString(), FilterItems(), lines)) {
    FCommand->Input() = std::move(lines);
    if (FHost.Runner->Run(*FCommand, true) &&
        client::InputReplyFits(FCommand->Table(), std::size_t(FDoubles.size()), std::size_t(FStrings.size()))) {
      // The grid shows the items by name and caption and no values of a record not stored; the
      // reply keeps the names for the requests.
      const client::TCommandTable& reply = FCommand->Table();
      // The copy takes the display changes, so record numbers stay equal in both tables while the
      // reply keeps its contents.
      auto shown = std::make_shared<client::TCommandTable>(reply);
      const client::TValue null;
      for (int r = 0; r < reply.RecordCount(); ++r) {
        shown->SetValue(r, kItem, client::TValue(client::InputItemText(reply.Text(r, kItem))));
        if (reply.Value(r, kExists).AsBoolean()) continue;
        for (int f = kFirstField; f < reply.FieldCount(); ++f) shown->SetValue(r, f, null);
      }
      FShown = shown;
      v.SetTable(shown);
    }
  }
  v.EndUpdate();
}

client::TCommandTable* TDataInputForm::Shown() const { return FShown.get(); }

int TDataInputForm::RecordCount() const { return FShown ? FShown->RecordCount() : 0; }

// Exists reads as 1 or 0. Null cells give empty text, and so do records or columns outside the
// table.
QString TDataInputForm::CellText(int iRecord, int iColumn) const {
  const client::TCommandTable* t = Shown();
  if (!t || iRecord < 0 || iRecord >= t->RecordCount() || iColumn < 0 || iColumn >= t->FieldCount()) return {};
  if (t->IsNull(iRecord, iColumn)) return {};
  if (iColumn == kExists) return t->Value(iRecord, iColumn).AsBoolean() ? "1" : "0";
  return QString::fromStdString(t->Value(iRecord, iColumn).AsString());
}

// Reads the reply and not FShown, whose item column holds display text. False means that there is
// no such record, and callers then send nothing.
bool TDataInputForm::RecordItem(int iRecord, std::string& oItem) const {
  if (!FCommand) return false;
  const client::TCommandTable& reply = FCommand->Table();
  const int field = reply.FindIndex("Item");
  if (field < 0 || iRecord < 0 || iRecord >= reply.RecordCount()) return false;
  oItem = std::string(client::ItemName(reply.Text(iRecord, field)));
  return true;
}

// False refuses the typed text, true lets the grid go on. The text is checked by the kind of
// column, then sent as a request for this one field, and FShown changes only after that request
// has run.
bool TDataInputForm::WriteCell(int iRecord, int iColumn, const QString& iText) {
  client::TCommandTable* shown = Shown();
  if (!shown || iColumn < kFirstField || iColumn >= GridRecordsView->ColumnCount()) return false;
  // A record no longer of the last reply gets nothing.
  if (iRecord < 0 || iRecord >= shown->RecordCount() || iRecord >= FCommand->Table().RecordCount()) return true;
  // With two doubles, columns 2 and 3 are numbers and those from 4 on are texts, as RebuildColumns
  // laid them out.
  const bool number = iColumn < kFirstField + FDoubles.size();
  std::string value;
  client::TValue cell;
  if (number) {
    double d = 0;
    if (!ReadNumber(iText, value, d)) {
      if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("Invalid number."));
      return false;
    }
    cell = client::TValue(d);
  } else {
    // A line break or a tab would cut the request line: refused before anything is sent.
    if (iText.contains('\n') || iText.contains('\r') || iText.contains('\t')) {
      if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("A text value can not hold line breaks or tabs."));
      return false;
    }
    value = iText.toStdString();
    cell = client::TValue(value);
  }
  std::string item;
  client::TLines lines;
  // Without the reply's item, or with a button without an item, nothing goes out.
  if (!RecordItem(iRecord, item) ||
      !client::InputSetRecord(FTable.toStdString(), FDimension.toStdString(), item, FilterItems(),
                              GridRecordsView->Column(iColumn).Caption.toStdString(), value, lines))
    return true;
  // Connection and Runner need no test here: a table in FShown comes from LoadRecords, which
  // requires a Runner and an FCommand, and FCommand is made only with a connection.
  client::TCommand command(*FHost.Connection, true);
  command.Input() = std::move(lines);
  // A refusal was shown; the cell keeps what was typed.
  if (!FHost.Runner->Run(command, true)) return false;
  // Only this cell and the row's Exists change: the grid is not read again.
  shown->SetValue(iRecord, kExists, client::TValue(true));
  shown->SetValue(iRecord, iColumn, cell);
  GridRecordsView->TableCellsChanged();
  // The sums follow once the editor has closed.
  QTimer::singleShot(0, GridRecordsView, [v = GridRecordsView] { v->Refresh(); });
  return true;
}

// A filter button without an item, or a selected row whose name cannot be read, ends the method
// before any request goes out, so a selection is not deleted in part for that reason.
void TDataInputForm::MenuEditDeleteRecordsClick() {
  if (!ValidTable() || !FHost.Prompt || !Shown()) return;
  const std::vector<int> selected = GridRecordsView->SelectedRecords();
  if (selected.empty()) return;
  if (FHost.Prompt->Ask(LnStr("Delete selected records?"), false) != kYes) return;
  const std::vector<client::TInputFilter> filters = FilterItems();
  for (const client::TInputFilter& f : filters)
    if (f.Item.empty()) return FHost.Prompt->ShowMessage(LnStr("Dimension is empty."));
  std::vector<std::string> items;
  std::string item;
  for (int r : selected) {
    if (!RecordItem(r, item)) return;
    // Rows without a stored record are left out.
    if (Shown()->Value(r, kExists).AsBoolean()) items.push_back(item);
  }
  client::TLines lines;
  // If none of the selected rows has a stored record, no request is sent. The update below follows
  // in that case too, and also after a failed request.
  if (!items.empty() &&
      client::InputDeleteRecords(FTable.toStdString(), filters, FDimension.toStdString(), items, lines)) {
    client::TCommand command(*FHost.Connection, true);
    command.Input() = std::move(lines);
    FHost.Runner->Run(command, true);
  }
  CheckUpdate();
}

// Deletes by the filter buttons alone: the empty item list names no rows, and neither the
// selection, the search text nor the record limit is passed on.
void TDataInputForm::MenuFiltersDeleteRecordsClick() {
  if (!ValidTable() || !FHost.Prompt) return;
  EndEditing();
  if (FHost.Prompt->Ask(LnStr("Delete records?"), false) != kYes) return;
  client::TLines lines;
  if (!client::InputDeleteRecords(FTable.toStdString(), FilterItems(), FDimension.toStdString(), {}, lines))
    return FHost.Prompt->ShowMessage(LnStr("Dimension is empty."));
  client::TCommand command(*FHost.Connection, true);
  command.Input() = std::move(lines);
  if (!FHost.Runner->Run(command, true)) return;
  std::string records;
  // Cuts off the eight characters of the prefix, so Records=12 gives 12. If several lines carry
  // it, the last one counts; without one the message shows no number.
  for (const std::string& line : command.Statistic())
    if (line.rfind("Records=", 0) == 0) records = line.substr(8);
  FHost.Prompt->ShowMessage(LnStr("Records") + ": " + QString::fromStdString(records));
  CheckUpdate();
}

void TDataInputForm::MenuEditSelectAllClick() {
  if (auto* rows = GridRecordsView->Records()) rows->selectAll();
}

void TDataInputForm::MenuPrintClick() {
  if (!ValidTable()) return;
  EndEditing();
  QStringList lines;
  // Goes backwards through the buttons, as FilterPrintLines does with its filters. A button whose
  // ItemText returns false adds no line.
  for (auto it = FFilters.rbegin(); it != FFilters.rend(); ++it) {
    QString text;
    if ((*it)->ItemText(true, text)) lines << text;
  }
  Records->Print(FTable, lines);
}

// Posts a pending edit first, so that the exported grid includes the value just typed if the
// server takes it.
void TDataInputForm::MenuExportClick() {
  if (!ValidTable()) return;
  EndEditing();
  Records->Export(FTable);
}

void InstallDataInputWindow(std::function<TToolHost()> iHost) {
  // iHost is called at each opening, so a window gets the host as it is at that moment, not as it
  // was at installation.
  SetOpener("DataInputForm.LoadTable", [iHost](const QStringList& iNames, QWidget* iParent) {
    // The window deletes itself on closing, and a QPointer turns null when that happens. Without a
    // name the table from the settings opens; of several names the first counts.
    QPointer<TDataInputForm> window = new TDataInputForm(iHost(), iParent);
    if (iNames.isEmpty())
      window->LoadTable();
    else
      window->LoadTable(iNames.front());
    // exec blocks until the window closes. The close button is wired to reject, so closing with it
    // gives false.
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
