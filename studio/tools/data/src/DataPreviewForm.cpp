/*
 * Lets the user browse, edit and delete the records of one server table in a grid narrowed by
 * filter panels. Choosing a table loads its fields into the filter panels and rebuilds the grid
 * columns. CheckUpdate then either queries at once through LoadRecords or empties the grid until a
 * refresh. The last reply stays in FCommand with its raw "name=caption" values, while the grid
 * shows a reformatted copy, so both must keep the same record and column order. Edits and deletes
 * take their keys from the raw reply. A second, small dialog turns the focused record's values
 * into filters, and InstallDataWindows registers the functions that open these windows by name.
 */
#include "zelq/studio/DataPreviewForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/base/NumberText.h"
#include "zelq/client/ConsoleLines.h"
#include "zelq/client/FilterLines.h"
#include "zelq/client/GridHelpers.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DataDistributionForm.h"
#include "zelq/studio/DataFilters.h"
#include "zelq/studio/DataModifyForm.h"
#include "zelq/studio/DataSumsForm.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/ToolWidgets.h"
#include "zelq/studio/WinInputForm.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/print/ExportDialog.h"
#include "zelq/widgets/print/ReportLinks.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kClass = "TDataPreviewForm";
const QString kSection = "Form\\DataPreviewForm";
// FormCreate adds these in this order and the settings store the chosen index, not the text.
// Inserting an entry in the middle would change what a saved index means.
const char* const kMaxRecords[] = {"100", "500", "1000", "5000", "10000", "50000", "100000"};
// The value of Ask that MenuEditDeleteRecordClick takes as consent; with another result nothing is
// sent.
constexpr int kYes = 0;

QString Section(const char* iSub) { return kSection + "\\" + iSub; }

std::vector<std::string> Std(const QStringList& iList) {
  std::vector<std::string> v;
  v.reserve(std::size_t(iList.size()));
  for (const QString& s : iList) v.push_back(s.toStdString());
  return v;
}

}  // namespace

TDataPreviewForm::TDataPreviewForm(TToolHost iHost, QWidget* iParent) : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataPreviewForm");
  setWindowTitle(LnStr("Preview"));
  // QDialog::exec deletes a dialog carrying this attribute when it returns. That is why the
  // openers and click handlers create windows with new and have no delete.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(980, 640);
  // The form is passed as parent, yet the destructor deletes this object itself, before Qt gets to
  // the child widgets.
  FTableFilters = new TTableFilters(FHost, "PanelDimensions", "PanelConverts", this);
  connect(FTableFilters, &TTableFilters::Changed, this, &TDataPreviewForm::CheckUpdate);

  // The upper area: the bar "Table" over the filter panels.
  static_cast<TTableBar&>(*this) = NewTableBar(this, "BarTable", "Table", "MenuTables");

  // These pages are made by FTableFilters. The form only keeps pointers to them and places them in
  // its own layout.
  PageControlFilters = FTableFilters->PageControl;
  PanelDimensions = TabDimensions = FTableFilters->TabDimensions;
  PanelConverts = TabConverts = FTableFilters->TabConverts;
  auto* upper = new QWidget;
  upper->setObjectName("PanelFilters");
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->setSpacing(0);
  upperLayout->addWidget(Bar);
  upperLayout->addWidget(PageControlFilters, 1);

  // The lower area: the bar "Records" over the grid.
  BarRecords = ToolBar(this, "BarRecords", "Records");
  GridRecordsView = new widgets::TBandedView;
  GridRecordsView->setObjectName("GridRecordsView");
  widgets::TBandedOptions o;
  o.Editing = true;
  o.Indicator = true;
  o.Footer = true;
  o.GroupFooters = true;
  o.MultiSelect = false;
  GridRecordsView->SetOptions(o);
  // The records tools get the grid and the bar by reference, so both must exist before this line,
  // and the menus added below hang on the object made here.
  Records = new TRecordsTools(*this, *GridRecordsView, *BarRecords);
  Records->Prompt = FHost.Prompt;
  if (FHost.Connection) Records->UserName = QString::fromStdString(FHost.Connection->User);
  MenuViewShowNulls = ToolAction(this, "MenuViewShowNulls", "Show Nulls");
  MenuViewShowNulls->setCheckable(true);
  MenuViewShowNulls->setChecked(true);
  MenuViewAutomaticUpdate = ToolAction(this, "MenuViewAutomaticUpdate", "Automatic Update");
  MenuViewAutomaticUpdate->setCheckable(true);
  MenuViewAutomaticUpdate->setChecked(true);
  Records->MenuViewItems->addSeparator();
  Records->MenuViewItems->addActions({MenuViewShowNulls, MenuViewAutomaticUpdate});
  MenuEditItems = new QMenu(this);
  MenuEditItems->setObjectName("MenuEditItems");
  MenuEditInput = ToolAction(this, "MenuEditInput", "Input");
  MenuEditDeleteRecord = ToolAction(this, "MenuEditDeleteRecord", "Delete Record");
  MenuEditItems->addActions({MenuEditInput, MenuEditDeleteRecord});
  // The records bar: File, Edit, View, then the lists.
  MenuEdit = RecordsEditButton(*Records, *BarRecords, MenuEditItems);
  BarRecords->addSeparator();
  MenuDecimalPlaces = ToolBarList(BarRecords, "MenuDecimalPlaces", "Decimal Places");
  for (const char* p : kDecimalPlaces) MenuDecimalPlaces->addItem(p);
  MenuMaxRecords = ToolBarList(BarRecords, "MenuMaxRecords", "Max Records");
  BarRecords->addSeparator();
  MenuFilter = ToolAction(this, "MenuFilter", "Filter");
  MenuFilter->setIcon(widgets::CommandPicture("MenuFilters"));
  MenuRefresh = ToolAction(this, "MenuRefresh", "Refresh", "F5");
  BarRecords->addActions({MenuFilter, MenuRefresh});
  LabelCount = new QLabel(BarRecords);
  LabelCount->setObjectName("LabelCount");
  LabelCount->setEnabled(false);
  LabelCount->setContentsMargins(8, 0, 4, 0);
  BarRecords->addWidget(LabelCount);
  NameBarButtons(Bar);
  NameBarButtons(BarRecords);
  auto* lower = new QWidget;
  lower->setObjectName("PanelRecords");
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->setSpacing(0);
  lowerLayout->addWidget(BarRecords);
  lowerLayout->addWidget(GridRecordsView, 1);

  SplitterFilters = DataPanes(Qt::Vertical, "SplitterFilters", upper, lower, {150, 450});

  ButtonClose = DataWindowColumn(*this, SplitterFilters);

  PopupRecords = new QMenu(this);
  PopupRecords->setObjectName("PopupRecords");
  PopupRecords->addActions({MenuEditInput, MenuEditDeleteRecord, MenuFilter});
  // The popup is asked for on the rows widget rather than the whole view, so the position has to
  // be mapped from that same widget.
  QWidget* rows = GridRecordsView->Records();
  rows->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(rows, &QWidget::customContextMenuRequested, this,
          [this, rows](const QPoint& iAt) { PopupRecords->popup(rows->mapToGlobal(iAt)); });
  connect(GridRecordsView->Records(), &QAbstractItemView::doubleClicked, this, [this] { MenuEditInputClick(); });
  // The grid hands over an edited cell here before it counts as accepted. WriteCell returns false
  // to refuse the text, for example on an invalid number.
  GridRecordsView->CommitCell = [this](int iRecord, int iColumn, const QString& iText) {
    return WriteCell(iRecord, iColumn, iText);
  };

  // The tick is worked out when the menu opens, so code that changes FTable does not have to touch
  // the menu.
  connect(MenuTablesItems, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : MenuTablesItems->actions()) a->setChecked(a->text() == FTable);
  });
  connect(MenuFiltersDeleteRecords, &QAction::triggered, this, &TDataPreviewForm::MenuFiltersDeleteRecordsClick);
  connect(MenuFiltersModifyRecords, &QAction::triggered, this, &TDataPreviewForm::MenuFiltersModifyRecordsClick);
  connect(MenuInfosSums, &QAction::triggered, this, &TDataPreviewForm::MenuInfosSumsClick);
  connect(MenuFiltersHorizontalText, &QAction::triggered, this, &TDataPreviewForm::MenuFiltersHorizontalTextClick);
  connect(MenuReset, &QAction::triggered, this, &TDataPreviewForm::MenuResetClick);
  connect(MenuEditInput, &QAction::triggered, this, &TDataPreviewForm::MenuEditInputClick);
  connect(MenuEditDeleteRecord, &QAction::triggered, this, &TDataPreviewForm::MenuEditDeleteRecordClick);
  connect(MenuFilter, &QAction::triggered, this, &TDataPreviewForm::MenuFilterClick);
  connect(MenuRefresh, &QAction::triggered, this, &TDataPreviewForm::LoadRecords);
  // The signals here are triggered and activated, which Qt sends for user actions and not for
  // setChecked or setCurrentIndex. FormCreate can therefore restore the settings without starting
  // a query.
  connect(MenuViewShowNulls, &QAction::triggered, this, &TDataPreviewForm::CheckUpdate);
  // Switching automatic update on loads at once, since the grid may have been emptied by changes
  // made while it was off. Switching it off leaves the shown records alone.
  connect(MenuViewAutomaticUpdate, &QAction::triggered, this, [this](bool iOn) {
    if (iOn) CheckUpdate();
  });
  connect(MenuDecimalPlaces, &QComboBox::activated, this, &TDataPreviewForm::MenuDecimalPlacesClick);
  connect(MenuMaxRecords, &QComboBox::activated, this, &TDataPreviewForm::MenuMaxRecordsClick);
  connect(Records, &TRecordsTools::PrintRequested, this, &TDataPreviewForm::MenuPrintClick);
  connect(Records, &TRecordsTools::ExportRequested, this, &TDataPreviewForm::MenuExportClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

TDataPreviewForm::~TDataPreviewForm() {
  // Covers a window destroyed without having been closed. After a normal close FClosed is already
  // set and the call does nothing.
  FormClose();
  // Deleted here while the form's own members still exist, instead of later by the QObject parent.
  delete FTableFilters;
}

void TDataPreviewForm::FormCreate() {
  for (const char* m : kMaxRecords) MenuMaxRecords->addItem(m);
  // The starting choices if nothing is stored; for the record limit, index 2 is "1000".
  MenuDecimalPlaces->setCurrentIndex(2);
  MenuMaxRecords->setCurrentIndex(2);
  if (FHost.Load) {
    const client::TIniStore store = FHost.Load();
    const std::string menu = Section("Menu").toStdString();
    const auto index = [&](QComboBox* iList, const char* iKey) {
      const int i = store.ReadInteger(menu, iKey, iList->currentIndex());
      // A stored index outside the list falls back to the first entry. With 7 limits, a stored 9
      // or -1 selects index 0, which is "100".
      iList->setCurrentIndex(i >= 0 && i < iList->count() ? i : 0);
    };
    index(MenuDecimalPlaces, "DecimalPlaces");
    index(MenuMaxRecords, "MaxRecords");
    MenuFiltersHorizontalText->setChecked(store.ReadBool(menu, "Horizontal", false));
    MenuViewShowNulls->setChecked(store.ReadBool(menu, "ShowNulls", true));
    MenuViewAutomaticUpdate->setChecked(store.ReadBool(menu, "AutomaticUpdate", true));
    const int height = store.ReadInteger(Section("PanelFilters").toStdString(), "Height", 150);
    // The lower bound of 60 keeps a very small stored height from squeezing the filter panels
    // away.
    SplitterFilters->setSizes({std::max(60, height), 450});
    FTable = QString::fromStdString(store.ReadString(Section("Selection").toStdString(), "Table", ""));
    Records->Load(store, Section("Records"));
  }
  widgets::AssignFormImages(this);
  PageControlFilters->setCurrentWidget(TabDimensions);
  // Without a connection FCommand stays null. LoadRecords, RecordItems and the filter dialog check
  // for that, so the window still opens, only empty.
  FCommand = FHost.Connection ? std::make_unique<client::TCommand>(*FHost.Connection, true) : nullptr;
  LoadTables();
  // The stored table may no longer be on the server; the first listed one takes its place. It is
  // only chosen here, and LoadTable() does the loading.
  if (!FTables.contains(FTable) && !FTables.isEmpty()) FTable = FTables.front();
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
}

void TDataPreviewForm::FormClose() {
  // Closing can arrive by done, closeEvent and the destructor in turn. The flag lets the first one
  // through, while the window is still visible and its position can be saved.
  if (FClosed) return;
  FClosed = true;
  EndEditing();
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  if (!FHost.Load || !FHost.Save) return;
  // The settings are read afresh and only this window's keys are overwritten, so other entries go
  // back as they were read.
  client::TIniStore store = FHost.Load();
  const std::string menu = Section("Menu").toStdString();
  store.WriteInteger(menu, "DecimalPlaces", MenuDecimalPlaces->currentIndex());
  store.WriteInteger(menu, "MaxRecords", MenuMaxRecords->currentIndex());
  store.WriteBool(menu, "Horizontal", MenuFiltersHorizontalText->isChecked());
  store.WriteBool(menu, "ShowNulls", MenuViewShowNulls->isChecked());
  store.WriteBool(menu, "AutomaticUpdate", MenuViewAutomaticUpdate->isChecked());
  // The splitter height is taken only from a visible window, because a window that was never laid
  // out has no sizes chosen by the user.
  if (isVisible())
    store.WriteInteger(Section("PanelFilters").toStdString(), "Height", SplitterFilters->sizes().value(0));
  store.WriteString(Section("Selection").toStdString(), "Table", FTable.toStdString());
  Records->Save(store, Section("Records"));
  FHost.Save(store);
  FTableFilters->Save();
}

void TDataPreviewForm::done(int iResult) {
  FormClose();
  QDialog::done(iResult);
}

void TDataPreviewForm::closeEvent(QCloseEvent* iEvent) {
  FormClose();
  QDialog::closeEvent(iEvent);
}

// ShowDialog, when set, replaces the modal loop and supplies the result. Otherwise exec runs the
// dialog and also deletes it, so callers must not touch the dialog after this call.
int TDataPreviewForm::Exec(QDialog& iDialog) { return ShowDialog ? ShowDialog(iDialog) : iDialog.exec(); }

void TDataPreviewForm::EndEditing() {
  // A pending in-place edit is posted when the focus leaves it.
  if (isVisible() && focusWidget()) focusWidget()->clearFocus();
}

void TDataPreviewForm::LoadTables() {
  FTables = ServerTables(FHost);
  FillListMenu(*MenuTablesItems, FTables, "MenuTablesTablesList", true, [this](int i) { MenuTablesListClick(i); });
}

const std::vector<model::TItemsFilter*>& TDataPreviewForm::Filters() const { return FTableFilters->Filters(); }

// The guard used before work on a table: FTable must be set and still be in the list read by
// LoadTables.
bool TDataPreviewForm::ValidTable() const { return !FTable.isEmpty() && FTables.contains(FTable); }

void TDataPreviewForm::LoadTable() {
  if (ValidTable()) ChooseTable();
}

void TDataPreviewForm::LoadTable(const QString& iTable) {
  // An unlisted name gives an empty result and the current table stays as it was.
  const QString table = ListedTable(FTables, iTable);
  if (table.isEmpty()) return;
  FTable = table;
  ChooseTable();
}

void TDataPreviewForm::MenuTablesListClick(int iIndex) {
  // Must come before FTable changes: posting the pending edit ends in WriteCell, which sends it
  // under the current FTable.
  EndEditing();
  if (iIndex < 0 || iIndex >= FTables.size()) return;
  FTable = FTables[iIndex];
  ChooseTable();
}

void TDataPreviewForm::ChooseTable() {
  // The filters are saved before LoadFields replaces the fields they belong to.
  FTableFilters->Save();
  FTableFilters->LoadFields(FTable);
  // The form keeps its own copies of the field lists. Requests, grid columns and WriteCell all
  // count on the order dimensions, doubles, strings.
  FDimensions = FTableFilters->Dimensions;
  FDoubles = FTableFilters->Doubles;
  FStrings = FTableFilters->Strings;
  FConverts = FTableFilters->Converts;
  // The menu passes back an index that MenuInfosDistributionClick looks up in the dimensions
  // followed by the converts, so this list has to keep that order.
  FillListMenu(*MenuInfosDistribution, FTableFilters->AllDimensions(), "MenuInfosDistributionList", false,
               [this](int i) { MenuInfosDistributionClick(i); });
  FTableFilters->Rebuild(MenuFiltersHorizontalText->isChecked());
  setWindowTitle(LnStr("Table") + ": " + FTable);
  // The columns must match the new table before CheckUpdate can put a reply into the grid.
  RebuildColumns();
  CheckUpdate();
}

void TDataPreviewForm::RebuildColumns() {
  widgets::TBandedView& v = *GridRecordsView;
  v.BeginUpdate();
  // The old records are taken out first, since they do not fit the columns set below.
  v.SetTable(nullptr);
  std::vector<widgets::TBandedColumn> columns;
  int field = 0;
  // Field and ColIndex get the same running number, so a grid column index is also the field index
  // in the reply. The caption is the plain field name and must stay untranslated, because
  // WriteCell sends it as the name of the field to change.
  const auto add = [&](const QString& iCaption, bool iNumber, bool iEditing) {
    widgets::TBandedColumn c;
    c.Caption = iCaption;
    c.Field = field;
    c.ColIndex = field++;
    c.Width = 100;
    c.Editing = iEditing;
    c.FilterOperator = iNumber ? "Greater or equal" : "Contains";
    if (iNumber) {
      c.Kind = data::vkNumber;
      c.Look.Align = Qt::AlignRight | Qt::AlignVCenter;
      c.Look.Number = true;
    }
    columns.push_back(std::move(c));
  };
  // Dimensions are read-only because their items identify the record. With 3 dimensions, 2 doubles
  // and 1 string, columns 0 to 2 are keys, 3 and 4 numbers and 5 is text.
  for (const QString& d : FDimensions) add(d, false, false);
  for (const QString& d : FDoubles) add(d, true, true);
  for (const QString& s : FStrings) add(s, false, true);
  v.SetColumns(std::move(columns));
  v.EndUpdate();
  ApplyDecimalPlaces();
}

void TDataPreviewForm::ApplyDecimalPlaces() { SumNumberColumns(*GridRecordsView, MenuDecimalPlaces->currentText()); }

void TDataPreviewForm::MenuDecimalPlacesClick() {
  // A pending edit is posted before the number format changes. No reload is needed, as only the
  // display differs.
  EndEditing();
  ApplyDecimalPlaces();
}

void TDataPreviewForm::MenuMaxRecordsClick() { CheckUpdate(); }

// Everything that changes what the grid should hold ends here. With automatic update on the
// records are read again. With it off, grid and reply are both emptied, so no records of an older
// filter or table can be edited or deleted by mistake.
void TDataPreviewForm::CheckUpdate() {
  if (!ValidTable()) return;
  EndEditing();
  if (MenuViewAutomaticUpdate->isChecked()) return LoadRecords();
  GridRecordsView->SetTable(nullptr);
  if (FCommand) FCommand->Clear();
  LabelCount->setText(LnStr("Records") + ": 0");
}

void TDataPreviewForm::LoadRecords() {
  if (!ValidTable() || !FCommand || !FHost.Runner) return;
  // Posting an edit needs the old reply for the record's keys, so it must happen before FCommand
  // is cleared below.
  EndEditing();
  widgets::TBandedView& v = *GridRecordsView;
  v.BeginUpdate();
  // The grid is emptied before the request. If the request fails or the reply does not fit, it
  // stays empty and the count shows 0.
  v.SetTable(nullptr);
  FCommand->Clear();
  FCommand->Input() = client::PreviewRequest(FTable.toStdString(), MenuMaxRecords->currentText().toStdString(),
                                             MenuViewShowNulls->isChecked(), FilterItems(FTableFilters->Filters()),
                                             Std(FDimensions), Std(FDoubles), Std(FStrings));
  if (FHost.Runner->Run(*FCommand, true) &&
      client::PreviewReplyFits(FCommand->Table(), std::size_t(FDimensions.size()), std::size_t(FDoubles.size()),
                               std::size_t(FStrings.size()))) {
    // The grid shows the items as "name (caption)"; the reply keeps the names for the requests.
    const client::TCommandTable& reply = FCommand->Table();
    // A separate copy is needed because the display text cannot be turned back into keys.
    // RecordItems reads the untouched reply instead.
    auto shown = std::make_shared<client::TCommandTable>(reply);
    for (int d = 0; d < FDimensions.size(); ++d)
      for (int r = 0; r < reply.RecordCount(); ++r) {
        const std::string_view value = reply.Text(r, d);
        // "A01=Berlin" splits into the name "A01" and the caption "Berlin". Without an equals sign
        // the whole value is the name and the caption is empty, as substr with npos takes
        // everything.
        const std::size_t equal = value.find('=');
        shown->SetValue(r, d,
                        client::TValue(client::ItemDisplayText(
                            client::ffNameCaption, value.substr(0, equal),
                            equal == std::string_view::npos ? std::string_view() : value.substr(equal + 1))));
      }
    v.SetTable(shown);
  }
  v.EndUpdate();
  LabelCount->setText(LnStr("Records") + ": " + QString::number(RecordCount()));
}

int TDataPreviewForm::RecordCount() const {
  return GridRecordsView->Table() ? GridRecordsView->Table()->RecordCount() : 0;
}

QString TDataPreviewForm::CellText(int iRecord, int iColumn) const {
  const client::TCommandTable* t = GridRecordsView->Table();
  // Indexes outside the table and null values give an empty string, so a caller cannot tell a null
  // from an empty text here.
  if (!t || iRecord < 0 || iRecord >= t->RecordCount() || iColumn < 0 || iColumn >= t->FieldCount()) return {};
  if (t->IsNull(iRecord, iColumn)) return {};
  return QString::fromStdString(t->Value(iRecord, iColumn).AsString());
}

// Collects the item names that identify a record, one per dimension in FDimensions order, which is
// the order the requests pair them in. On false the list may be partly filled and must not be
// used.
bool TDataPreviewForm::RecordItems(int iRecord, std::vector<std::string>& oItems) const {
  oItems.clear();
  if (!FCommand) return false;
  const client::TCommandTable& reply = FCommand->Table();
  if (iRecord < 0 || iRecord >= reply.RecordCount()) return false;
  for (const QString& d : FDimensions) {
    int field = -1;
    if (!reply.FindIndex(d.toStdString(), field)) return false;
    oItems.emplace_back(client::ItemName(reply.Text(iRecord, field)));
  }
  return true;
}

bool TDataPreviewForm::WriteCell(int iRecord, int iColumn, const QString& iText) {
  // The first columns hold the record's keys and are refused. With 3 dimensions and 2 doubles,
  // column 2 is refused, 3 and 4 are read as numbers and 5 as text.
  if (iColumn < FDimensions.size() || iColumn >= GridRecordsView->ColumnCount()) return false;
  std::vector<std::string> items;
  // A record no longer of the last reply gets nothing.
  if (!RecordItems(iRecord, items) || GridRecordsView->Table() == nullptr) return false;
  const bool number = iColumn < FDimensions.size() + FDoubles.size();
  std::string value;
  client::TValue cell;
  if (number) {
    const QString text = iText.trimmed();
    double d = 0;
    // An empty number cell counts as 0. Otherwise the user's locale is tried first and the plain
    // dot format second, so where the dot groups thousands "1.500" is read as 1500.
    bool ok = text.isEmpty();
    if (!ok) d = QLocale().toDouble(text, &ok);
    if (!ok) d = text.toDouble(&ok);
    // The conversion also accepts words such as "inf" and "nan"; these are turned down together
    // with text that is no number.
    if (!ok || !std::isfinite(d)) {
      if (FHost.Prompt) FHost.Prompt->ShowMessage(LnStr("Invalid number."));
      return false;
    }
    // The request gets a text form independent of the locale the user typed in, while the tables
    // keep the number itself.
    value = base::FloatToText(d);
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
  client::TCommand command(*FHost.Connection, true);
  command.Input() = client::PreviewSetRecord(FTable.toStdString(), Std(FDimensions), items,
                                             GridRecordsView->Column(iColumn).Caption.toStdString(), value);
  // The tables are changed only after the server has accepted the value, so a failed request
  // leaves the old one on display.
  if (!FHost.Runner->Run(command, true)) return false;
  // The grid is not read again: the written value stands in both tables.
  FCommand->Table().SetValue(iRecord, iColumn, cell);
  // The cast is allowed because LoadRecords created this table as a non-const object. Updating
  // both copies keeps the keys and the display in step.
  const_cast<client::TCommandTable*>(GridRecordsView->Table())->SetValue(iRecord, iColumn, cell);
  GridRecordsView->TableCellsChanged();
  return true;
}

void TDataPreviewForm::MenuEditDeleteRecordClick() {
  if (!ValidTable()) return;
  // The focused record is an index into the grid's table and is used unchanged on the reply, which
  // has the same record order.
  const int record = GridRecordsView->FocusedRecord();
  if (record < 0 || !FHost.Prompt) return;
  if (FHost.Prompt->Ask(LnStr("Delete selected record?"), false) != kYes) return;
  std::vector<std::string> items;
  if (RecordItems(record, items)) {
    client::TCommand command(*FHost.Connection, true);
    command.Input() = client::PreviewDeleteRecord(FTable.toStdString(), Std(FDimensions), items);
    FHost.Runner->Run(command, true);
  }
  // Runs whether or not a request was sent, so the grid matches the server again even after a
  // failed delete.
  CheckUpdate();
}

void TDataPreviewForm::MenuFiltersDeleteRecordsClick() {
  if (!ValidTable()) return;
  EndEditing();
  DeleteFilteredRecords(FHost, FTable, FTableFilters->Filters());
  CheckUpdate();
}

void TDataPreviewForm::MenuFiltersModifyRecordsClick() {
  if (!ValidTable()) return;
  EndEditing();
  auto* modify = new TDataModifyForm(FHost, this);
  modify->LoadTable(FTable, FDimensions, FConverts, FDoubles, FStrings, FTableFilters->Filters());
  // Only an accepted dialog can have changed records; after a cancel the grid is left as it is.
  if (Exec(*modify) == QDialog::Accepted) CheckUpdate();
}

void TDataPreviewForm::MenuInfosSumsClick() {
  if (!ValidTable()) return;
  EndEditing();
  bool ok = false;
  const int places = MenuDecimalPlaces->currentText().toInt(&ok);
  auto* sums = new TDataSumsForm(FHost, this);
  // When the chosen entry is not a whole number, toInt fails and 2 places are used.
  sums->LoadSums(FTable, FTableFilters->Filters(), ok ? places : 2);
  Exec(*sums);
}

void TDataPreviewForm::MenuFiltersHorizontalTextClick() {
  FTableFilters->SetHorizontal(MenuFiltersHorizontalText->isChecked());
}

void TDataPreviewForm::MenuResetClick() {
  FTableFilters->Reset();
  CheckUpdate();
}

void TDataPreviewForm::MenuInfosDistributionClick(int iIndex) {
  if (!ValidTable()) return;
  // The same order as the menu's list: with 3 dimensions and 2 converts, index 3 is the first
  // convert.
  const QStringList dimensions = FDimensions + FConverts;
  if (iIndex < 0 || iIndex >= dimensions.size()) return;
  EndEditing();
  auto* window = new TDataDistributionForm(FHost, this);
  window->LoadDistribution(FTable, dimensions[iIndex], FTableFilters->Filters());
  Exec(*window);
}

void TDataPreviewForm::MenuEditInputClick() {
  if (!ValidTable() || !FHost.Prompt) return;
  EndEditing();
  const int record = GridRecordsView->FocusedRecord();
  auto* input = new TWinInputForm(*FHost.Prompt, FHost.Runner, FHost.Connection, this);
  TRecordSource source;
  // The dialog reads the focused record's items through this pointer into FCommand, so the reply
  // must not be replaced while the dialog runs. LoadRecords is called only after Exec has
  // returned.
  const client::TCommandTable* reply = FCommand ? &FCommand->Table() : nullptr;
  source.Item = [reply, record](const QString& iDimension) {
    int field = -1;
    // Without a usable record the item is empty, so the input window also opens on an empty grid.
    if (!reply || record < 0 || record >= reply->RecordCount() || !reply->FindIndex(iDimension.toStdString(), field))
      return QString();
    return QString::fromStdString(std::string(reply->Text(record, field)));
  };
  source.Shows = [](const QString&) { return true; };
  input->LoadTable(nullptr, FTable, std::move(source));
  if (Exec(*input) == QDialog::Accepted && MenuViewAutomaticUpdate->isChecked()) LoadRecords();
}

void TDataPreviewForm::MenuFilterClick() {
  const int record = GridRecordsView->FocusedRecord();
  if (record < 0 || !FCommand) return;
  auto* dialog = new TDataPreviewFiltersForm(FHost, this);
  dialog->LoadFilters(FTableFilters->Filters(), *FCommand, record);
  // Calls LoadRecords directly, so the narrowed records appear even with automatic update off.
  if (Exec(*dialog) == QDialog::Accepted) LoadRecords();
}

void TDataPreviewForm::MenuPrintClick() {
  if (!ValidTable()) return;
  EndEditing();
  Records->Print(FTable, FilterPrintLines(FTableFilters->Filters()));
}

void TDataPreviewForm::MenuExportClick() {
  if (ValidTable()) Records->Export(FTable);
}

// ---- the filters dialog ----

TDataPreviewFiltersForm::TDataPreviewFiltersForm(TToolHost iHost, QWidget* iParent)
    : QDialog(iParent), FHost(std::move(iHost)) {
  setObjectName("DataPreviewFiltersForm");
  setWindowTitle(LnStr("Filters"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(320, 300);
  GridFiltersView = new QTreeWidget;
  GridFiltersView->setObjectName("GridFiltersView");
  GridFiltersView->setHeaderLabels({LnStr("Selected"), LnStr("Filter")});
  GridFiltersView->setRootIsDecorated(false);
  GridFiltersView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ButtonAll = new QPushButton(LnStr("All"));
  ButtonAll->setObjectName("ButtonAll");
  ButtonDelete = new QPushButton(LnStr("Delete"));
  ButtonDelete->setObjectName("ButtonDelete");
  ButtonOK = new QPushButton(LnStr("OK"));
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(LnStr("Cancel"));
  ButtonCancel->setObjectName("ButtonCancel");
  // Without this Qt could give Enter to one of these buttons when it has the focus; Enter is meant
  // for OK.
  for (QPushButton* b : {ButtonAll, ButtonDelete}) b->setAutoDefault(false);
  ButtonAll->setIcon(widgets::CommandPicture("ButtonAll"));
  ButtonDelete->setIcon(widgets::CommandPicture("ButtonDelete"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonAll);
  buttons->addWidget(ButtonDelete);
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GridFiltersView, 1);
  layout->addLayout(buttons);
  connect(ButtonAll, &QPushButton::clicked, this, &TDataPreviewFiltersForm::ButtonAllClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TDataPreviewFiltersForm::ButtonDeleteClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TDataPreviewFiltersForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, "TDataPreviewFiltersForm");
}

void TDataPreviewFiltersForm::done(int iResult) {
  // The position has to be taken before QDialog::done, which hides the dialog.
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, "TDataPreviewFiltersForm");
  QDialog::done(iResult);
}

void TDataPreviewFiltersForm::LoadFilters(const std::vector<model::TItemsFilter*>& iFilters,
                                          const client::TCommand& iCommand, int iRecord) {
  GridFiltersView->clear();
  FRows.clear();
  const client::TCommandTable& reply = iCommand.Table();
  // A record outside the reply leaves the list empty, and OK then changes no filter.
  if (iRecord < 0 || iRecord >= reply.RecordCount()) return;
  for (model::TItemsFilter* f : iFilters) {
    int field = -1;
    // Filters of dimensions the reply does not hold (the converts) get no row.
    if (!f || !reply.FindIndex(f->Reference().toStdString(), field)) continue;
    auto* item = new QTreeWidgetItem(GridFiltersView, {QString(), f->Reference()});
    item->setCheckState(0, Qt::Checked);
    // Row i of the grid and FRows[i] belong together, so both are added in the same step and the
    // grid must not be sorted. The value is copied out of the reply, so it stays valid if a
    // changed filter causes a reload.
    FRows.push_back({f, QString::fromStdString(std::string(reply.Text(iRecord, field)))});
  }
}

void TDataPreviewFiltersForm::Tick(bool iOn) {
  for (int i = 0; i < GridFiltersView->topLevelItemCount(); ++i)
    GridFiltersView->topLevelItem(i)->setCheckState(0, iOn ? Qt::Checked : Qt::Unchecked);
}

void TDataPreviewFiltersForm::ButtonOKClick() {
  for (int i = 0; i < GridFiltersView->topLevelItemCount() && i < int(FRows.size()); ++i) {
    if (GridFiltersView->topLevelItem(i)->checkState(0) != Qt::Checked) continue;
    model::TItemsFilter* f = FRows[std::size_t(i)].first;
    if (!f) continue;
    QString value = FRows[std::size_t(i)].second;
    // A selection entry is written as "name=caption". A bare "A01" becomes "A01=", a name with an
    // empty caption.
    if (!value.contains('=')) value += '=';
    f->TakeSelection({value});
    f->UpdateText();
  }
  accept();
}

// Registers the openers. iHost is a factory called at each opening, so every window gets its own
// host. An opener returns true only when its window was accepted.
void InstallDataWindows(std::function<TToolHost()> iHost) {
  SetOpener("DataPreviewForm.LoadTable", [iHost](const QStringList& iNames, QWidget* iParent) {
    // Loading can show messages and run an event loop in which the window may be destroyed. The
    // QPointer then turns null and the exec below is skipped.
    QPointer<TDataPreviewForm> window = new TDataPreviewForm(iHost(), iParent);
    if (iNames.isEmpty())
      window->LoadTable();
    else
      window->LoadTable(iNames.front());
    return window && window->exec() == QDialog::Accepted;
  });
  // The windows a calculation step's filters open: the table, then one entry a filter button.
  SetOpener("DataSumsForm.LoadSums", [iHost](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty() || iNames.front().isEmpty()) return false;
    QPointer<TDataSumsForm> window = new TDataSumsForm(iHost(), iParent);
    // The first name is the table and the rest describe filters: {"Sales", e1, e2} opens the sums
    // of Sales with the filters built from e1 and e2. EntryFilters gets the window as first
    // argument, so the window must exist first.
    window->LoadSums(iNames.front(), EntryFilters(*window, iNames.mid(1)));
    return window && window->exec() == QDialog::Accepted;
  });
  // The table, the dimension, then one entry a filter button.
  SetOpener("DataDistributionForm.LoadDistribution", [iHost](const QStringList& iNames, QWidget* iParent) {
    // Both the table and the dimension are required. The filter entries start at index 2 and may
    // be missing.
    if (iNames.size() < 2 || iNames[0].isEmpty() || iNames[1].isEmpty()) return false;
    QPointer<TDataDistributionForm> window = new TDataDistributionForm(iHost(), iParent);
    window->LoadDistribution(iNames[0], iNames[1], EntryFilters(*window, iNames.mid(2)));
    return window && window->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
