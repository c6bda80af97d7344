/*
 * Shows the records of several log files in one table, merged by time, beside the list of the
 * files they came from. FFiles is that list; FRecordTable holds the rows, and each row carries its
 * file's path, which is how a file's rows are found again. A file to load passes through
 * LoadLogFile, ParseLogFile, ShowFiles and ShowRecords. ParseLogFile and RemoveLogRecords replace
 * FRecordTable with a newly built table, so ShowRecords must follow before the grid's record
 * numbers fit it again. The layout is read from the host's store at the end of construction and
 * written back on the first close.
 */
#include "zelq/studio/ToolLogForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <map>

#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/EditorLogRecordForm.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kForm = "ToolLogForm";
// Passed both when the window's place is saved and when it is loaded, so the two calls must keep
// the same text.
const char* const kClass = "TToolLogForm";
// Parent of the store sections: FormCreate and FormClose append \PanelLeft and \Records, and a
// change here loses the settings users already have.
const QString kSection = "Form\\ToolLogForm";

// Defaults of one column of the records grid. The row's position in kColumns is the column's
// number in TColumn and also the field's number in FRecordTable, so all three must change
// together.
struct TColumnRow {
  // English text, translated through LnStr only when the columns are built.
  const char* Caption;
  bool Shown;
  // Index into the bands given to SetBands: 0 is the band fixed at the left, 1 the one that
  // scrolls.
  int Band;
};
// By TToolLogForm::TColumn.
const TColumnRow kColumns[] = {{"Full File", false, 1},    {"File", false, 1},          {"Directory", false, 1},
                               {"Date and Time", true, 0}, {"Kind", true, 0},           {"User", true, 1},
                               {"Client IP", false, 1},    {"Server IP", false, 1},     {"Input", true, 1},
                               {"Input Text", false, 1},   {"Input Comment", false, 1}, {"Output", true, 1},
                               {"Output Text", false, 1},  {"Statistic", false, 1}};

// The tables hold UTF-8 in std::string; this and toStdString are the two directions of the
// conversion.
QString Text(const std::string& iText) { return QString::fromStdString(iText); }

// Makes an empty table whose fields are all strings, named by their position: TextTable(3) has F0,
// F1 and F2. Grid columns refer to fields by that position, not by name.
std::shared_ptr<client::TCommandTable> TextTable(int iFields) {
  auto t = std::make_shared<client::TCommandTable>();
  for (int f = 0; f < iFields; ++f) t->AddField({"F" + std::to_string(f), client::ftString});
  return t;
}

// The same file: compared without regard to case (as the file list's key is).
bool SameFile(const QString& iA, const QString& iB) { return iA.compare(iB, Qt::CaseInsensitive) == 0; }

}  // namespace

// Builds both panes first, then columns, tables and connections, and restores the settings last,
// when everything they apply to exists.
TToolLogForm::TToolLogForm(TToolHost iHost, QWidget* iParent)
    : QMainWindow(iParent, Qt::Window), FHost(std::move(iHost)) {
  setObjectName(kForm);
  // The window deletes itself once closed, so an owner that holds it by a smart pointer has to
  // clear this attribute.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(LnStr("Log File"));
  setMinimumSize(400, 300);
  resize(900, 560);

  auto* left = new QWidget;
  left->setObjectName("PanelLeft");
  left->setMinimumWidth(100);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  BarFiles = new QToolBar(LnStr("Files"), left);
  BarFiles->setObjectName("BarFiles");
  BarFiles->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Gives each action to the window as well as making it the window's child, so one action can
  // serve the bar and the popup menu alike.
  auto action = [this](const char* iName, const char* iText) {
    auto* a = new QAction(LnStr(iText), this);
    a->setObjectName(iName);
    addAction(a);
    return a;
  };
  MenuFilesOpen = action("MenuFilesOpen", "Open");
  MenuFilesClose = action("MenuFilesClose", "Close");
  MenuFilesReload = action("MenuFilesReload", "Reload");
  BarFiles->addActions({MenuFilesOpen, MenuFilesClose, MenuFilesReload});
  leftLayout->addWidget(BarFiles);
  GridFilesView = new widgets::TBandedView(left);
  GridFilesView->setObjectName("GridFilesView");
  widgets::TBandedOptions fo;
  fo.GroupByBox = false;
  fo.MultiSelect = true;
  fo.QuickCustomization = false;
  GridFilesView->SetOptions(fo);
  leftLayout->addWidget(GridFilesView);

  auto* right = new QWidget;
  right->setObjectName("PanelRight");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  BarRecords = new QToolBar(LnStr("Records"), right);
  BarRecords->setObjectName("BarRecords");
  rightLayout->addWidget(BarRecords);
  GridRecordsView = new widgets::TBandedView(right);
  GridRecordsView->setObjectName("GridRecordsView");
  widgets::TBandedOptions ro;
  ro.GroupByBox = false;
  // The kit measures hidden columns too: the whole texts would make every row several lines high,
  // while every shown column holds one line.
  ro.CellAutoHeight = false;
  // One line of text and 6 pixels of room: a font 15 pixels high gives rows of 21.
  ro.DataRowHeight = fontMetrics().height() + 6;
  ro.BandHeaders = false;
  GridRecordsView->SetOptions(ro);
  rightLayout->addWidget(GridRecordsView);
  Records = new TRecordsTools(*this, *GridRecordsView, *BarRecords);
  Records->Prompt = FHost.Prompt;
  // The connection is optional; without one the tools keep their own default user name.
  if (FHost.Connection) Records->UserName = Text(FHost.Connection->User);

  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName("Splitter");
  Splitter->addWidget(left);
  Splitter->addWidget(right);
  Splitter->setChildrenCollapsible(false);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({200, 700});
  setCentralWidget(Splitter);

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar");
  ButtonClose = new QPushButton(LnStr("Close"), status);
  ButtonClose->setObjectName("ButtonClose");
  status->addPermanentWidget(ButtonClose);
  setStatusBar(status);

  PopupFiles = new QMenu(this);
  PopupFiles->setObjectName("PopupFiles");
  PopupFiles->addActions({MenuFilesClose, MenuFilesReload});
  GridFilesView->Records()->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the point relative to its viewport, so it is the viewport that maps it
  // to the screen; the view itself would be off by its frame and headers.
  connect(GridFilesView->Records(), &QWidget::customContextMenuRequested, this, [this](const QPoint& iAt) {
    Records->ViewPopup();
    PopupFiles->popup(GridFilesView->Records()->viewport()->mapToGlobal(iAt));
  });

  // The file list: the full path is its key and never shown.
  std::vector<widgets::TBandedColumn> files;
  const char* fileCaptions[] = {"Full File", "File", "Directory"};
  // Field numbers follow the order in which ShowFiles adds its values: path, name, folder. Just
  // the name, field 1, is visible.
  for (int f = 0; f < 3; ++f) {
    widgets::TBandedColumn c;
    c.Caption = LnStr(fileCaptions[f]);
    c.Field = f;
    c.ColIndex = f;
    c.Visible = f == 1;
    c.Width = 180;
    c.FilterOperator = "Contains";
    files.push_back(c);
  }
  GridFilesView->SetColumns(std::move(files));
  std::vector<widgets::TBandedColumn> columns;
  for (int f = 0; f < lcCount; ++f) {
    widgets::TBandedColumn c;
    c.Caption = LnStr(kColumns[f].Caption);
    c.Field = f;
    c.ColIndex = f;
    c.BandIndex = kColumns[f].Band;
    c.Visible = kColumns[f].Shown;
    c.Width = f == lcDateTime ? 150 : f == lcKind ? 80 : 160;
    // A time typed into the filter row is a starting point, while any other text is searched for
    // within the cell.
    c.FilterOperator = f == lcDateTime ? "Greater or equal" : "Contains";
    columns.push_back(c);
  }
  // Date and Time and Kind stay in view at the left while the other columns scroll sideways.
  GridRecordsView->SetBands({{"", widgets::fkLeft, true, 0}, {"", widgets::fkNone, true, 0}});
  GridRecordsView->SetColumns(std::move(columns));
  FFileTable = TextTable(3);
  FRecordTable = TextTable(lcCount);
  GridFilesView->SetTable(FFileTable);
  GridRecordsView->SetTable(FRecordTable);
  // Sorts the rows shown by file name but leaves the table in the order of FFiles, so a record
  // number is a table row, not a place on the screen. The records grid gets no sort, since its
  // table is already in time order.
  GridFilesView->SortBy(1, data::vsAsc);

  connect(MenuFilesOpen, &QAction::triggered, this, &TToolLogForm::MenuFilesOpenClick);
  connect(MenuFilesClose, &QAction::triggered, this, &TToolLogForm::MenuFilesCloseClick);
  connect(MenuFilesReload, &QAction::triggered, this, &TToolLogForm::MenuFilesReloadClick);
  connect(GridFilesView->Records(), &QAbstractItemView::doubleClicked, this, &TToolLogForm::GridFilesViewCellDblClick);
  connect(GridRecordsView->Records(), &QAbstractItemView::doubleClicked, this,
          &TToolLogForm::GridRecordsViewCellDblClick);
  // Every double-click action also runs on Enter.
  GridFilesView->Records()->installEventFilter(this);
  GridRecordsView->Records()->installEventFilter(this);
  connect(Records, &TRecordsTools::PrintRequested, this, [this] { Records->Print(LnStr("Log File")); });
  connect(Records, &TRecordsTools::ExportRequested, this, [this] { Records->Export(LnStr("Log File")); });
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  widgets::AssignFormImages(this);
  // Comes last because it needs the splitter, the records tools and the grid's columns.
  FormCreate();
}

TToolLogForm::~TToolLogForm() = default;

// Without a Load function in the host the sizes and columns set by the constructor stand.
void TToolLogForm::FormCreate() {
  if (!FHost.Load) return;
  const client::TIniStore store = FHost.Load();
  const int width = store.ReadInteger((kSection + "\\PanelLeft").toStdString(), "Width", 200);
  // The stored width is held to the panel's minimum: 60 becomes 100, 250 stays. The splitter fits
  // both numbers to its real width, so 700 is a share and not a fixed size.
  Splitter->setSizes({std::max(100, width), 700});
  Records->Load(store, kSection + "\\Records");
}

// Saves the settings once; FClosed makes a later close event do nothing here.
void TToolLogForm::FormClose() {
  if (FClosed) return;
  FClosed = true;
  // Asked before hide(), after which the answer would be false for every window.
  const bool shown = isVisible();
  if (shown) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  hide();
  if (!FHost.Load || !FHost.Save) return;
  // Reads the store afresh and changes only its own sections in it, so whatever else it holds by
  // now is written back as it was.
  client::TIniStore store = FHost.Load();
  // A window never shown has no size of its panel worth keeping.
  if (shown) store.WriteInteger((kSection + "\\PanelLeft").toStdString(), "Width", Splitter->sizes().value(0));
  Records->Save(store, kSection + "\\Records");
  FHost.Save(store);
}

// Sees the keys of the two grid views before they do. Return is the main key and Enter the one on
// the keypad. Returning true ends the event, so the view does not act on the key as well;
// everything else goes on to the base class.
bool TToolLogForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(iEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (iObject == GridFilesView->Records()) {
        GridFilesViewCellDblClick();
        return true;
      }
      if (iObject == GridRecordsView->Records()) {
        GridRecordsViewCellDblClick();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(iObject, iEvent);
}

void TToolLogForm::closeEvent(QCloseEvent* iEvent) {
  FormClose();
  iEvent->accept();
}

// Places the window and queues the file dialog for the next turn of the event loop, so the caller
// can still show the window after this call. A window hidden or destroyed by then opens no dialog.
void TToolLogForm::LoadLog() {
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
  // Once the window is up, its file dialog follows.
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) MenuFilesOpenClick();
  });
}

QStringList TToolLogForm::Files() const { return FFiles; }

// Asks for files, through the host's function when it has one, and loads them in the order chosen.
// A cancelled dialog leaves the list empty and changes nothing.
void TToolLogForm::MenuFilesOpenClick() {
  const QString filter = LnStr("Text File") + " (*.txt);;" + LnStr("All Files") + " (*)";
  QStringList chosen;
  if (FHost.OpenFileNames)
    chosen = FHost.OpenFileNames(filter, true);
  else {
    QFileDialog dialog(this, LnStr("Open"), {}, filter);
    dialog.setObjectName("OpenDialog");
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix("txt");
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedFiles();
  }
  if (chosen.isEmpty()) return;
  // Qt keeps override cursors on a stack, so each set needs its restore; the return for an empty
  // choice therefore stands before it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const QString& file : chosen) LoadLogFile(file, true);
  QApplication::restoreOverrideCursor();
}

// Loads a file, or reads it again when it is listed. With iAsk a listed file is confirmed first,
// where answer 0 means yes; without a prompt in the host it is simply read again.
void TToolLogForm::LoadLogFile(const QString& iFile, bool iAsk) {
  const bool listed = std::any_of(FFiles.begin(), FFiles.end(), [&](const QString& f) { return SameFile(f, iFile); });
  if (listed && iAsk && FHost.Prompt &&
      FHost.Prompt->Ask(model::LnFormat("File \"%S\" already loaded. Load anyway?", {iFile}), false) != 0)
    return;
  // A second reading adds no second row to the list: ParseLogFile replaces the file's records
  // instead.
  if (!listed) FFiles << iFile;
  ParseLogFile(iFile);
  ShowFiles();
  ShowRecords();
}

// Copies the rows of all other files to a new table, in their old order, so the time order holds.
// The grid shows the result after ShowRecords.
void TToolLogForm::RemoveLogRecords(const QString& iFile) {
  const client::TCommandTable& old = *FRecordTable;
  const std::string file = iFile.trimmed().toStdString();
  auto other = [&](int iRecord) {
    return !SameFile(Text(old.Value(iRecord, lcFullFile).AsString()).trimmed(), QString::fromStdString(file));
  };
  // Always a new table: the view keeps reading the one it shows until it is given this one.
  int kept = 0;
  // Counted first so that space is reserved for exactly the rows that stay: 5 rows with 2 of this
  // file make 3.
  for (int r = 0; r < old.RecordCount(); ++r) kept += other(r) ? 1 : 0;
  auto t = TextTable(lcCount);
  t->Reserve(std::size_t(kept), 0);
  client::TValueArray values;
  for (int r = 0; r < old.RecordCount(); ++r)
    if (other(r) && old.RecordValue(r, values)) t->AddRecord(values);
  // May free the table that old refers to, so old must not be read after this.
  FRecordTable = t;
}

// Replaces a file's rows by those now on disk and merges them with the rows of the other files in
// one pass. This needs FRecordTable to be in time order already, which each rebuild preserves.
void TToolLogForm::ParseLogFile(const QString& iFile) {
  std::vector<client::TLogRecord> records;
  std::string error;
  bool ok = true;
  const QFileInfo info(iFile);
  // A file that vanished stays listed, without records.
  if (info.exists()) ok = client::ReadLogFile(iFile.toStdString(), records, error);
  // The table is kept in time order (the order of reading among equal times), so two files are
  // merged as they are copied: the grid's own sort compares cell texts, many times slower on the
  // hundreds of thousands of records of a day's logs.
  std::vector<std::size_t> order(records.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts positions and leaves the records where they are: times 11:00 and 09:00 give the order 1,
  // 0. Times are compared as text, which is also their true order when written year first with
  // leading zeros.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return records[a].DateTime < records[b].DateTime; });
  const client::TCommandTable& old = *FRecordTable;
  const QString file = iFile.trimmed();
  auto t = TextTable(lcCount);
  // An upper bound, since rows of this file among the old ones are dropped.
  t->Reserve(std::size_t(old.RecordCount()) + records.size(), 0);
  const std::string fullFile = iFile.toStdString(), fileName = info.fileName().toStdString(),
                    folder = info.path().toStdString();
  // Translations by kind, so LnStr runs once for each different kind and not for each record.
  std::map<std::string, std::string> kinds;
  auto addNew = [&](client::TLogRecord& r) {
    auto kind = kinds.find(r.Kind);
    if (kind == kinds.end())
      kind = kinds.emplace(r.Kind, r.Kind.empty() ? std::string() : LnStr(Text(r.Kind)).toStdString()).first;
    // The values must stand in the order of TColumn, as the table knows them by position alone.
    t->AddRecord({fullFile, fileName, folder, std::move(r.DateTime), kind->second, std::move(r.User),
                  std::move(r.ClientIP), std::move(r.ServerIP), std::move(r.Input), std::move(r.InputText),
                  std::move(r.InputComment), std::move(r.Output), std::move(r.OutputText), std::move(r.Statistic)});
    // The record's texts have been moved out and it is not used again; emptying it here lets go of
    // the rest before the whole vector is freed.
    r = {};
  };
  client::TValueArray values;
  std::string scratch;
  // Next new record to place. Before each old row go the new ones with a strictly earlier time:
  // old 10:00 and 12:00 with new 11:00 and 12:00 give 10:00, 11:00, old 12:00, new 12:00. What is
  // left over follows after the loop.
  std::size_t next = 0;
  for (int row = 0; row < old.RecordCount(); ++row) {
    // The file's records read before are replaced by those read now.
    if (SameFile(Text(old.Value(row, lcFullFile).AsString()).trimmed(), file)) continue;
    // May point into scratch or the old table, so neither may change until the comparisons below
    // are done.
    const std::string_view time = old.AsText(row, lcDateTime, scratch);
    while (next < order.size() && records[order[next]].DateTime < time) addNew(records[order[next++]]);
    if (old.RecordValue(row, values)) t->AddRecord(values);
  }
  while (next < order.size()) addNew(records[order[next++]]);
  // Done even when reading failed, so the file's earlier rows are gone by the time the message
  // appears.
  FRecordTable = t;
  if (!ok && FHost.Prompt)
    FHost.Prompt->ShowMessage(model::LnFormat("Error loading file \"%S\".", {iFile}) + "\n" + Text(error));
}

// Rebuilds the list's table with one row for each entry of FFiles, in the same order.
void TToolLogForm::ShowFiles() {
  auto t = TextTable(3);
  for (const QString& f : FFiles) {
    const QFileInfo info(f);
    t->AddRecord({f.toStdString(), info.fileName().toStdString(), info.path().toStdString()});
  }
  FFileTable = t;
  GridFilesView->SetTable(FFileTable);
}

void TToolLogForm::ShowRecords() {
  GridRecordsView->BeginUpdate();
  GridRecordsView->SetTable(FRecordTable);
  GridRecordsView->EndUpdate();
}

// Gives the full paths of the selected rows or, with none selected, of the focused one. They are
// copied texts, so they stay good while the callers replace tables.
std::vector<QString> TToolLogForm::SelectedFiles() const {
  std::vector<QString> files;
  for (int r : GridFilesView->SelectedRecords())
    if (r >= 0 && r < FFileTable->RecordCount()) files.push_back(Text(FFileTable->Value(r, 0).AsString()));
  if (files.empty() && GridFilesView->FocusedRecord() >= 0)
    files.push_back(Text(FFileTable->Value(GridFilesView->FocusedRecord(), 0).AsString()));
  return files;
}

// Takes the files' rows and list entries away first and refreshes both grids once at the end,
// however many files are closed.
void TToolLogForm::MenuFilesCloseClick() {
  const std::vector<QString> files = SelectedFiles();
  if (files.empty()) return;
  for (const QString& f : files) {
    RemoveLogRecords(f);
    FFiles.removeIf([&](const QString& listed) { return listed == f; });
  }
  ShowFiles();
  ShowRecords();
}

// Reads the selected files again without a question. FFiles does not change, so the list needs no
// refresh.
void TToolLogForm::MenuFilesReloadClick() {
  for (const QString& f : SelectedFiles()) ParseLogFile(f);
  ShowRecords();
}

// Reads the focused file again; false leaves out the question.
void TToolLogForm::GridFilesViewCellDblClick() {
  const int r = GridFilesView->FocusedRecord();
  if (r < 0) return;
  LoadLogFile(Text(FFileTable->Value(r, 0).AsString()), false);
}

// Opens the focused record in the dialog. It is given the whole input and output texts, not the
// short Input and Output cells of the grid, and the kind as translated.
void TToolLogForm::GridRecordsViewCellDblClick() {
  const int r = GridRecordsView->FocusedRecord();
  if (r < 0 || r >= FRecordTable->RecordCount()) return;
  auto cell = [&](int iColumn) { return Text(FRecordTable->Value(r, iColumn).AsString()); };
  TEditorLogRecordForm dialog(FHost.Load, FHost.Save, this);
  dialog.LoadRecord(cell(lcFile), cell(lcDirectory), cell(lcKind), cell(lcDateTime), cell(lcClientIP), cell(lcServerIP),
                    cell(lcUser), cell(lcInputText), cell(lcInputComment), cell(lcOutputText), cell(lcStatistic));
  // A caller that sets ShowRecord gets the filled dialog in place of the modal loop.
  if (ShowRecord)
    ShowRecord(dialog);
  else
    dialog.exec();
}

}  // namespace zelq::studio
