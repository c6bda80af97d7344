/*
 * Runs the import dialogs for trees, dimensions and tables on one base form, built from the
 * options and flags of the import kind's row. An opener checks the admin right, creates the form,
 * hands it targets and field rows through LoadTarget and runs it modally. Option controls are read
 * into FSettings only when needed, by TakeOptions, while the grid writes its choices into
 * FSettings.Rows as they are made. The first line of the chosen repository file is read separately
 * and serves to name the columns on offer. The form deletes itself on close, which is why code
 * around server requests holds a QPointer to it.
 */
#include "zelq/studio/DatabaseImportForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/client/AdminLines.h"
#include "zelq/client/LogParser.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

// Filled once by the lambda on the first call; later calls return the same constant object, so a
// reference to it stays valid.
const files::TFilesRules& RepositoryRules() {
  static const files::TFilesRules rules = [] {
    files::TFilesRules r;
    r.Look = files::flStudio;
    r.PathsWithTop = false;
    r.TopCaption = "Files";
    r.ExistsText = "File already exists.";
    r.OverwriteText = "File already exists. Overwrite?";
    return r;
  }();
  return rules;
}

// Put together anew at each call, so a file dialog gets what the host holds at the moment it
// opens.
files::TServerAccess RepositoryAccess() {
  const model::TDataHost& h = model::DataHost();
  return {h.Connection, h.Runner, h.Prompt, h.LoadStore, h.SaveStore};
}

namespace {

// The order must match the header labels set in the constructor. kColumnCount stays last, so that
// its value is the number of columns.
enum { kField, kCaption, kKind, kColumn, kFixed, kColumnCount };

// Both directions convert as UTF-8.
QString Q(const std::string& iText) { return QString::fromStdString(iText); }
std::string S(const QString& iText) { return iText.toStdString(); }

// The folder uploads go to.
constexpr const char* kUploadFolder = "Import";

// A cell's editor on its way out loses its name at once, so that the one replacing it is the
// only one found by it.
void Unname(QTableWidget& ioGrid, int iRow, int iColumn) {
  // removeCellWidget only schedules the old editor for deletion. Until the event loop gets to it,
  // it is still a child of the grid and could be found under the name its successor takes.
  if (QWidget* old = ioGrid.cellWidget(iRow, iColumn)) old->setObjectName({});
  ioGrid.removeCellWidget(iRow, iColumn);
}

// The machine's pattern in the server's form, after the fixed one unless it is the same.
QStringList Suggestions(const QString& iFixed, const QString& iMachine) {
  // A machine pattern "dd.MM.yyyy" becomes "DD.MM.YYYY"; if that is the fixed pattern as well, the
  // list keeps a single entry.
  QStringList list{iFixed};
  const QString machine = iMachine.toUpper();
  if (!machine.isEmpty() && machine != iFixed) list << machine;
  return list;
}

// Whatever is neither "Dimension" nor "Double", an empty kind included, is shown as text.
QString KindText(const std::string& iKind) {
  if (iKind == "Dimension") return LnStr("Dimension");
  if (iKind == "Double") return LnStr("Number");
  return LnStr("Text");
}

QString FieldText(const std::string& iKey) {
  if (iKey == "Kind") return LnStr("Kind") + " (Sum/Item)";
  return LnStr(Q(iKey));
}

}  // namespace

// Builds the controls and an empty grid; the rows come later through LoadTarget. The settings must
// exist before the options are added, and the grid before the first refresh of the column names.
TDatabaseImportForm::TDatabaseImportForm(client::TImportKind iKind, QWidget* iParent)
    : QDialog(iParent), FKind(iKind), FRow(client::ImportKindRow(iKind)) {
  Named(this, Q(FRow.Window), Q(FRow.Caption));
  // With this attribute exec() deletes the form before it returns, so an opener may use the result
  // but not the form afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  FCaption = LnStr(Q(FRow.Caption));
  setWindowTitle(FCaption);
  setMinimumSize(400, 300);
  resize(600, FRow.TableRows ? 720 : 640);
  // Must come before the AddOption calls, which take each control's first value from these
  // settings.
  FSettings = client::NewImportSettings(FKind, S(LnStr("Empty")));
  // The controls' first values relabel nothing: the grid is not there yet.
  FUpdate = true;
  // These are the entries of the column choice in every grid row, in this order. RefreshColumns
  // relies on entry e of a choice belonging to FColumnValues[e].
  FColumnValues = client::ImportColumnValues(FKind);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BarImport = AdminBar("BarImport", "Import", this);
  MenuOpen = AdminAction(*this, "MenuOpen", "Open", BarImport);
  MenuSave = AdminAction(*this, "MenuSave", "Save", BarImport);
  BarImport->addSeparator();
  MenuAssign = AdminAction(*this, "MenuAssign", "Assign", BarImport);
  MenuAscending = AdminAction(*this, "MenuAscending", "Ascending", BarImport);
  BarImport->addSeparator();
  MenuRefresh = AdminAction(*this, "MenuRefresh", "Refresh", BarImport, "F5");
  MenuShowCommand = AdminAction(*this, "MenuShowCommand", "Show Command", BarImport);
  layout->addWidget(BarImport);
  connect(MenuOpen, &QAction::triggered, this, &TDatabaseImportForm::MenuOpenClick);
  connect(MenuSave, &QAction::triggered, this, &TDatabaseImportForm::MenuSaveClick);
  connect(MenuAssign, &QAction::triggered, this, &TDatabaseImportForm::MenuAssignClick);
  connect(MenuAscending, &QAction::triggered, this, &TDatabaseImportForm::MenuAscendingClick);
  connect(MenuRefresh, &QAction::triggered, this, &TDatabaseImportForm::MenuRefreshClick);
  connect(MenuShowCommand, &QAction::triggered, this, &TDatabaseImportForm::MenuShowCommandClick);

  PanelSettings = Named(new QWidget(this), "PanelSettings");
  auto* panel = new QFormLayout(PanelSettings);
  panel->setContentsMargins(8, 8, 8, 8);
  for (const client::TImportOption& o : FRow.Options) AddOption(o, *panel);
  layout->addWidget(PanelSettings);

  GridFieldsView = Named(new QTableWidget(0, kColumnCount, this), "GridFieldsView", "Fields");
  GridFieldsView->setHorizontalHeaderLabels(
      {LnStr("Field"), LnStr("Field"), LnStr("Kind"), LnStr("Column"), LnStr("Fixed")});
  // Tables show field, kind, column and fixed value; the other kinds show just the caption and the
  // column.
  GridFieldsView->setColumnHidden(kField, !FRow.TableRows);
  GridFieldsView->setColumnHidden(kCaption, FRow.TableRows);
  GridFieldsView->setColumnHidden(kKind, !FRow.TableRows);
  GridFieldsView->setColumnHidden(kFixed, !FRow.TableRows);
  GridFieldsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridFieldsView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridFieldsView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Grid row r must stay FSettings.Rows[r], because the editors' handlers keep the row number.
  // Sorting would break that link.
  GridFieldsView->setSortingEnabled(false);
  GridFieldsView->horizontalHeader()->setSectionsMovable(false);
  GridFieldsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(GridFieldsView, 1);

  StatusBar = Named(new QStatusBar(this), "StatusBar");
  StatusBar->setSizeGripEnabled(true);
  ButtonImport = filters::NamedButton("ButtonImport", "Import", StatusBar);
  ButtonClose = filters::NamedButton("ButtonClose", "Close", StatusBar);
  for (QPushButton* b : {ButtonImport, ButtonClose}) {
    // No Enter or Escape of its own.
    b->setAutoDefault(false);
    b->setDefault(false);
    StatusBar->addPermanentWidget(b);
  }
  layout->addWidget(StatusBar);
  connect(ButtonImport, &QPushButton::clicked, this, &TDatabaseImportForm::ButtonImportClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TDatabaseImportForm::ButtonCloseClick);

  filters::CentreOnScreen(*this);
  // Loaded after the centring, which would otherwise undo the stored place.
  filters::LoadPlace(*this, Section(), true);
  // From here on RefreshColumns does its work. The call below labels the encoding list; there are
  // no grid rows to relabel yet.
  FUpdate = false;
  RefreshColumns(false);
}

// LoadPlace and SavePlace must use the same key. It comes from the object name, so each window
// name has a place of its own.
QString TDatabaseImportForm::Section() const { return "Form\\" + objectName(); }

// Adds one option as a row of label and control. The control is entered in FControls before
// PutOption runs, since PutOption finds it there by key. Signals are connected before the value is
// put, so the constructor keeps FUpdate set meanwhile.
void TDatabaseImportForm::AddOption(const client::TImportOption& iOption, QFormLayout& ioPanel) {
  if (iOption.LineBefore) {
    auto* line = Named(new QFrame(PanelSettings), "Bevel" + Q(iOption.Key));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    ioPanel.addRow(line);
  }
  const QString name = Q(iOption.Control()), caption = Q(iOption.Caption);
  auto* label = Named(new QLabel(LnStr(caption), PanelSettings), "Label" + Q(iOption.Key), caption);
  QWidget* control = nullptr;
  switch (iOption.Type) {
    case client::otCheck: {
      auto* box = Named(new QCheckBox(PanelSettings), name, caption);
      // Every check box relabels the columns (Quoted is the one that matters).
      connect(box, &QCheckBox::toggled, this, [this] { RefreshColumns(false); });
      control = box;
      break;
    }
    case client::otNumber: {
      auto* spin = Named(new QSpinBox(PanelSettings), name, caption);
      // The spin box clamps what PutOption sets: 5000 becomes 1000, and 1000 is then what
      // TakeOptions reads back. Text that is no number becomes 0.
      spin->setRange(0, 1000);
      control = spin;
      break;
    }
    case client::otList: {
      auto* list = Named(new QComboBox(PanelSettings), name, caption);
      list->setMaxVisibleItems(20);
      // The translated text is only for show; the raw value goes along as item data and is what
      // OptionValue returns, so the language does not change what is sent.
      for (const std::string& v : iOption.Values) list->addItem(LnStr(Q(iOption.ShownOf(v))), Q(v));
      // Another separator cuts the header line into different names, so the column labels must
      // follow.
      if (iOption.Key == "FieldSeparator" || iOption.Key == "Coding")
        connect(list, &QComboBox::currentIndexChanged, this, [this] { RefreshColumns(false); });
      // Kept so that RefreshColumns can write the detected encoding into the first entry.
      if (iOption.Key == "Coding") FCoding = list;
      control = list;
      break;
    }
    case client::otText: {
      if (iOption.Key == "File") {
        // The file option has an edit and two buttons in one cell. The whole cell goes into the
        // panel but only the edit into FControls, so this case adds its own row and returns before
        // the common end.
        auto* cell = new QWidget(PanelSettings);
        auto* across = new QHBoxLayout(cell);
        across->setContentsMargins(0, 0, 0, 0);
        across->setSpacing(2);
        EditFile = Named(new QLineEdit(cell), name, caption);
        EditFileButton = Named(new QToolButton(cell), "EditFileButton", "File");
        EditFileButton->setText("...");
        EditFileButton->setToolTip(LnStr("Open"));
        EditFileUpload = Named(new QToolButton(cell), "EditFileUpload", "Upload");
        EditFileUpload->setText(LnStr("Upload"));
        across->addWidget(EditFile, 1);
        across->addWidget(EditFileButton);
        across->addWidget(EditFileUpload);
        // Emitted on Enter and on loss of focus, not at each key, so a half-typed path is not
        // asked for.
        connect(EditFile, &QLineEdit::editingFinished, this, &TDatabaseImportForm::EditFileEditValueChanged);
        connect(EditFileButton, &QToolButton::clicked, this, &TDatabaseImportForm::EditFileButtonClick);
        connect(EditFileUpload, &QToolButton::clicked, this, &TDatabaseImportForm::EditFileUploadClick);
        FControls[Q(iOption.Key)] = EditFile;
        ioPanel.addRow(label, cell);
        PutOption(iOption, Q(FSettings.Value(iOption.Key)));
        return;
      }
      if (iOption.Key == "DateFormat" || iOption.Key == "TimeFormat") {
        auto* list = Named(new QComboBox(PanelSettings), name, caption);
        // Any pattern may be typed; the entries are only suggestions. OptionValue and PutOption
        // tell this kind of list from the fixed ones by its being editable.
        list->setEditable(true);
        const QLocale machine = QLocale::system();
        list->addItems(iOption.Key == "DateFormat"
                           ? Suggestions(Q(iOption.Default), machine.dateFormat(QLocale::ShortFormat))
                           : Suggestions(Q(iOption.Default), machine.timeFormat(QLocale::LongFormat)));
        control = list;
        break;
      }
      control = Named(new QLineEdit(PanelSettings), name, caption);
      break;
    }
  }
  FControls[Q(iOption.Key)] = control;
  ioPanel.addRow(label, control);
  PutOption(iOption, Q(FSettings.Value(iOption.Key)));
}

// Null for a key that has no control; the casts in OptionValue and PutOption then all fail, giving
// an empty value or no change.
QWidget* TDatabaseImportForm::OptionControl(const QString& iKey) const {
  const auto at = FControls.find(iKey);
  return at == FControls.end() ? nullptr : at->second;
}

// The widget's class decides how it is read. An editable list gives its typed text, a fixed list
// the data of its entry, and a fixed list with nothing chosen gives an empty string.
QString TDatabaseImportForm::OptionValue(const client::TImportOption& iOption) const {
  QWidget* c = OptionControl(Q(iOption.Key));
  if (auto* box = qobject_cast<QCheckBox*>(c)) return Q(client::BoolToText(box->isChecked()));
  if (auto* spin = qobject_cast<QSpinBox*>(c)) return QString::number(spin->value());
  if (auto* list = qobject_cast<QComboBox*>(c)) {
    if (list->isEditable()) return list->currentText();
    return list->currentIndex() < 0 ? QString() : list->currentData().toString();
  }
  if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->text();
  return {};
}

// The counterpart of OptionValue: a value put here comes back from there, apart from what a check
// box or the range of a spin box cannot hold.
void TDatabaseImportForm::PutOption(const client::TImportOption& iOption, const QString& iValue) {
  QWidget* c = OptionControl(Q(iOption.Key));
  if (auto* box = qobject_cast<QCheckBox*>(c)) {
    box->setChecked(client::TextToBool(S(iValue)));
  } else if (auto* spin = qobject_cast<QSpinBox*>(c)) {
    spin->setValue(iValue.toInt());
  } else if (auto* list = qobject_cast<QComboBox*>(c)) {
    if (list->isEditable()) {
      list->setCurrentText(iValue);
    } else {
      // An empty value selects nothing, and OptionValue reads that back as empty.
      int at = iValue.isEmpty() ? -1 : list->findData(iValue);
      // A value of no entry is kept as it is, and sent and stored so.
      if (at < 0 && !iValue.isEmpty()) {
        list->addItem(iValue, iValue);
        at = list->count() - 1;
      }
      list->setCurrentIndex(at);
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    edit->setText(iValue);
  }
}

void TDatabaseImportForm::SetOption(const QString& iKey, const QString& iValue) {
  // A key this import kind does not have is ignored.
  if (const client::TImportOption* o = FSettings.Option(S(iKey))) PutOption(*o, iValue);
  // Setting the text from code does not emit editingFinished, so the header has to be brought up
  // to date by hand.
  if (iKey == "File") EditFileEditValueChanged();
}

// Copies the controls into FSettings although the method is const. Values runs parallel to
// FRow.Options: Values[i] belongs to Options[i], hence the resize first.
void TDatabaseImportForm::TakeOptions() const {
  FSettings.Values.resize(FRow.Options.size());
  for (std::size_t i = 0; i < FRow.Options.size(); ++i) FSettings.Values[i] = S(OptionValue(FRow.Options[i]));
}

client::TImportSettings TDatabaseImportForm::Settings() const {
  TakeOptions();
  return FSettings;
}

// ---- the entry methods ----

void TDatabaseImportForm::LoadTarget(const QStringList& iTargets, const QString& iNames,
                                     std::vector<client::TImportRow> iRows) {
  // Kept for Request, which passes them on in this order.
  FTargets = iTargets;
  // FCaption never includes a definition file's name. Open and Save append the name for the title
  // only, so names do not pile up.
  FCaption = LnStr(Q(FRow.Caption)) + ": " + iNames;
  setWindowTitle(FCaption);
  FSettings.Rows = std::move(iRows);
  ShowRows();
}

// Makes one row per field key of this import kind. Captions start as "Caption 1", "Caption 2" and
// so on and are replaced by the dimension's own texts where the request brings any; if it fails,
// the numbered ones remain.
std::vector<client::TImportRow> TDatabaseImportForm::DimensionRows(const QString& iDimension) {
  QStringList captions;
  for (int i = 1; i <= client::kCaptionCount; ++i) captions << LnStr("Caption") + " " + QString::number(i);
  client::TCommand command = model::DataCommand();
  command.Input() = client::RecordRequest(client::AdminKind(client::akDimension), {}, S(iDimension));
  QPointer<TDatabaseImportForm> self(this);
  if (model::RunDataRequest(command, false, this) && self && command.Table().RecordCount() > 0) {
    const client::TCommandTable& reply = command.Table();
    std::vector<int> fields;
    for (int i = 1; i <= client::kCaptionCount; ++i)
      fields.push_back(reply.FindIndex("CaptionText" + std::to_string(i)));
    // All caption fields or none: FindIndex gives a negative number for a missing one, which must
    // not be used to fetch a value.
    if (std::none_of(fields.begin(), fields.end(), [](int f) { return f < 0; }))
      for (int i = 0; i < client::kCaptionCount; ++i) {
        const QString text = Q(reply.Value(0, fields[std::size_t(i)]).AsString());
        // An empty caption keeps its numbered name, so no row is left without a text.
        if (!text.isEmpty()) captions[i] = text;
      }
  }
  std::vector<client::TImportRow> rows;
  for (const std::string& key : client::ImportFieldKeys(FKind)) {
    client::TImportRow row;
    row.Field = key;
    // rfind from position 0 tests for the prefix. "Caption3" gives 3 and so captions[2]; a key
    // without the prefix gives 0 and goes to FieldText. The prefix must be followed by digits, as
    // std::stoi throws without them.
    const int caption = key.rfind("Caption", 0) == 0 ? std::stoi(key.substr(7)) : 0;
    row.Shown = S(caption > 0 ? captions[caption - 1] : FieldText(key));
    rows.push_back(std::move(row));
  }
  return rows;
}

// ---- the grid ----

QString TDatabaseImportForm::ColumnText(int iRow, int iEntry) const {
  (void)iRow;
  // An entry out of range gives an empty text.
  if (iEntry < 0 || iEntry >= int(FColumnValues.size())) return {};
  const std::string& value = FColumnValues[std::size_t(iEntry)];
  // A number other than 0 means a column of the file. Other values lose their first and last
  // character, are translated and get angle brackets again.
  if (const int n = client::ImportColumnNumber(value))
    return Q(client::ImportColumnText(S(LnStr("Column")), n, FHeaders));
  return "<" + LnStr(Q(value.substr(1, value.size() - 2))) + ">";
}

// Rebuilds the whole grid from FSettings.Rows. The old editors are unnamed first, because the new
// ones take the same names.
void TDatabaseImportForm::ShowRows() {
  GridFieldsView->setUpdatesEnabled(false);
  for (int r = 0; r < GridFieldsView->rowCount(); ++r)
    for (int c : {kColumn, kFixed}) Unname(*GridFieldsView, r, c);
  GridFieldsView->clearContents();
  GridFieldsView->setRowCount(int(FSettings.Rows.size()));
  QStringList texts;
  // The texts do not depend on the row, so they are made once and shared by all rows.
  for (int e = 0; e < int(FColumnValues.size()); ++e) texts << ColumnText(0, e);
  for (int r = 0; r < int(FSettings.Rows.size()); ++r) {
    const client::TImportRow& row = FSettings.Rows[std::size_t(r)];
    GridFieldsView->setItem(r, kField, new QTableWidgetItem(Q(row.Field)));
    GridFieldsView->setItem(r, kCaption, new QTableWidgetItem(Q(row.Shown)));
    GridFieldsView->setItem(r, kKind, new QTableWidgetItem(KindText(row.Kind)));
    auto* choice = Named(new QComboBox(GridFieldsView), "GridFieldsViewColumn" + QString::number(r), "Column");
    choice->setMaxVisibleItems(20);
    for (int e = 0; e < int(FColumnValues.size()); ++e) choice->addItem(texts[e], Q(FColumnValues[std::size_t(e)]));
    // findData gives -1 for a column not in the list, and the choice then shows its first entry.
    // This is set before the signal is connected, so filling the grid does not call SetColumn.
    choice->setCurrentIndex(std::max(0, choice->findData(Q(row.Column))));
    connect(choice, &QComboBox::currentIndexChanged, this,
            [this, r, choice] { SetColumn(r, choice->currentData().toString()); });
    GridFieldsView->setCellWidget(r, kColumn, choice);
    ShowFixed(r);
  }
  GridFieldsView->setUpdatesEnabled(true);
}

// Creates the editor on the first call for a row and only updates it later. Kinds without table
// rows have no such column and return at once.
void TDatabaseImportForm::ShowFixed(int iRow) {
  if (!FRow.TableRows) return;
  const client::TImportRow& row = FSettings.Rows[std::size_t(iRow)];
  auto* edit = qobject_cast<QLineEdit*>(GridFieldsView->cellWidget(iRow, kFixed));
  if (!edit) {
    edit = Named(new QLineEdit(GridFieldsView), "GridFieldsViewFixed" + QString::number(iRow), "Fixed");
    edit->setFrame(false);
    // textEdited reports typing only, so the setText below does not come back through this
    // handler. The range check covers an editor that outlives its row.
    connect(edit, &QLineEdit::textEdited, this, [this, iRow](const QString& iText) {
      if (iRow < int(FSettings.Rows.size())) FSettings.Rows[std::size_t(iRow)].Fixed = S(iText);
    });
    GridFieldsView->setCellWidget(iRow, kFixed, edit);
  }
  // Editable only where the row takes a fixed item or value.
  edit->setReadOnly(row.Column != client::kImportFixed);
  edit->setEnabled(row.Column == client::kImportFixed);
  // Setting an equal text would still move the cursor to the end, so it is left out.
  if (edit->text() != Q(row.Fixed)) edit->setText(Q(row.Fixed));
}

// Each change of a row's column comes through here, from the list, the menus or a definition file.
// The value is brought to a known one, with kImportNone for an empty result, the row is updated,
// and then the list and the fixed cell show what the row holds.
void TDatabaseImportForm::SetColumn(int iRow, const QString& iValue) {
  if (iRow < 0 || iRow >= int(FSettings.Rows.size())) return;
  const std::string value = client::ImportColumnOf(FKind, S(iValue));
  client::ImportColumnChosen(FSettings.Rows[std::size_t(iRow)], value.empty() ? client::kImportNone : value);
  if (auto* choice = qobject_cast<QComboBox*>(GridFieldsView->cellWidget(iRow, kColumn))) {
    // Without the blocker, setting the index would emit the signal that calls SetColumn again.
    const QSignalBlocker quiet(choice);
    choice->setCurrentIndex(std::max(0, choice->findData(Q(FSettings.Rows[std::size_t(iRow)].Column))));
  }
  ShowFixed(iRow);
}

// Sets the fixed text from code and shows it; a row out of range is ignored.
void TDatabaseImportForm::SetFixed(int iRow, const QString& iText) {
  if (iRow < 0 || iRow >= int(FSettings.Rows.size())) return;
  FSettings.Rows[std::size_t(iRow)].Fixed = S(iText);
  ShowFixed(iRow);
}

// ---- the column list ----

bool TDatabaseImportForm::ReadHeaderFile(const QString& iFile) {
  // Noted before anything can fail, so a path that cannot be read is not asked for again until it
  // changes or a read is forced. FHeaderFile is set only at the very end and so tells whether
  // FFirstLine can be used.
  FReadFile = iFile;
  FFirstLine.clear();
  FEncoding.clear();
  FHeaderFile.clear();
  if (iFile.trimmed().isEmpty()) return false;
  QPointer<TDatabaseImportForm> self(this);
  QString file = iFile;
  // A path with wildcards stands for several files. Its folder is listed, and the first reply row
  // of kind "File" whose name matches the pattern supplies the header; no match means no header.
  if (FRow.Wildcards && client::HasWildcard(S(iFile))) {
    std::string folder, pattern;
    client::SplitRepositoryPath(S(iFile), folder, pattern);
    client::TCommand list = model::DataCommand();
    list.Input() = client::ShowFilesRequest(folder, false);
    if (!model::RunDataRequest(list, false, this) || !self) return false;
    const client::TCommandTable& reply = list.Table();
    const int kind = reply.FindIndex("Kind"), name = reply.FindIndex("Name");
    if (kind < 0 || name < 0) return false;
    file.clear();
    for (int r = 0; r < reply.RecordCount() && file.isEmpty(); ++r) {
      const std::string n = reply.Value(r, name).AsString();
      if (reply.Value(r, kind).AsString() == "File" && client::MatchesWildcard(n, pattern))
        file = Q(client::JoinPath(folder, n));
    }
    if (file.isEmpty()) return false;
  }
  // The bytes as they lie in the repository, so that the mark tells the encoding.
  client::TCommand get = model::DataCommand();
  get.Input() = {"GET FILE", client::NameLine("FILE", S(file)), "BASE64=True"};
  if (!model::RunDataRequest(get, false, this) || !self) return false;
  const int text = get.Table().FindIndex("Text");
  if (text < 0) return false;
  // The pieces are joined before decoding, because base64 decodes in groups of four characters and
  // a row may end inside a group.
  QByteArray base64;
  for (int r = 0; r < get.Table().RecordCount(); ++r)
    base64 += QByteArray::fromStdString(get.Table().Value(r, text).AsString());
  const QByteArray bytes = QByteArray::fromBase64(base64);
  // Also fills FEncoding, which RefreshColumns shows in the encoding list.
  FFirstLine = client::ImportFirstLine(std::string_view(bytes.constData(), std::size_t(bytes.size())), FEncoding);
  FHeaderFile = file;
  return true;
}

// Brings the column names in line with the file, separator and quoting. The file is read again
// only when iRead is set or the path differs from the last one tried; otherwise the line already
// held is cut anew.
void TDatabaseImportForm::RefreshColumns(bool iRead) {
  if (FUpdate) return;
  TakeOptions();
  const QString file = EditFile->text();
  if (iRead || file != FReadFile) ReadHeaderFile(file);
  // Without a header the list of names is empty, and the columns are labelled without them.
  FHeaders = FHeaderFile.isEmpty() ? std::vector<std::string>()
                                   : client::ImportHeaderNames(FFirstLine, FSettings.Value("FieldSeparator"),
                                                               client::TextToBool(FSettings.Value("Quoted")));
  if (FCoding && FCoding->count() > 0)
    FCoding->setItemText(0, LnStr("Automatic") + (FEncoding.empty() ? QString() : " (" + Q(FEncoding) + ")"));
  GridFieldsView->setUpdatesEnabled(false);
  const QString column = LnStr("Column");
  for (int r = 0; r < GridFieldsView->rowCount(); ++r) {
    auto* choice = qobject_cast<QComboBox*>(GridFieldsView->cellWidget(r, kColumn));
    if (!choice) continue;
    // Only the labels of numbered columns change. The item data stays, so each row keeps its
    // chosen column.
    for (int e = 0; e < choice->count() && e < int(FColumnValues.size()); ++e)
      if (const int n = client::ImportColumnNumber(FColumnValues[std::size_t(e)]))
        choice->setItemText(e, Q(client::ImportColumnText(S(column), n, FHeaders)));
  }
  GridFieldsView->setUpdatesEnabled(true);
}

void TDatabaseImportForm::EditFileEditValueChanged() {
  // Leaving the field without a change costs no request, since FReadFile still equals its text.
  if (EditFile->text() != FReadFile) RefreshColumns(true);
}

void TDatabaseImportForm::MenuRefreshClick() {
  // Forces a read even for the same path, as the file in the repository may have changed.
  RefreshColumns(true);
  Unfocus();
}

void TDatabaseImportForm::Unfocus() {
  // Losing the focus makes a line edit emit editingFinished, so a path still being typed is taken
  // over.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
}

// ---- the mappings ----

void TDatabaseImportForm::MenuAssignClick() {
  // Comes first so that a path just typed is read and FHeaders belongs to the file now named.
  Unfocus();
  client::AssignImportColumns(FSettings, S(LnStr("Column")), FHeaders);
  // The rows already hold their new columns; passing each through SetColumn updates its list and
  // fixed cell.
  for (int r = 0; r < int(FSettings.Rows.size()); ++r) SetColumn(r, Q(FSettings.Rows[std::size_t(r)].Column));
}

void TDatabaseImportForm::MenuAscendingClick() {
  Unfocus();
  client::AscendingImportColumns(FSettings, FHeaders);
  for (int r = 0; r < int(FSettings.Rows.size()); ++r) SetColumn(r, Q(FSettings.Rows[std::size_t(r)].Column));
}

// ---- the request ----

client::TLines TDatabaseImportForm::Request() {
  // The order matters: finish editing, read the controls, then build. The fixed values are cleaned
  // before the request is made and shown again, so the grid agrees with what is sent.
  Unfocus();
  TakeOptions();
  if (FRow.TableRows) {
    client::CleanImportFixed(FSettings);
    for (int r = 0; r < int(FSettings.Rows.size()); ++r) ShowFixed(r);
  }
  std::vector<std::string> targets;
  for (const QString& t : FTargets) targets.push_back(S(t));
  return client::ImportRequest(FSettings, targets);
}

// Uses the same Request as the import, so the text shown is what Import would send at this moment.
void TDatabaseImportForm::MenuShowCommandClick() {
  const client::TLines lines = Request();
  QStringList shown;
  for (const std::string& l : lines) shown << Q(l);
  model::ShowDataMessage(shown.join('\n'));
}

void TDatabaseImportForm::ButtonImportClick() {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  QPointer<TDatabaseImportForm> self(this);
  // After a failed request the dialog stays open with its settings, and FImported keeps its value.
  if (!model::RunDataRequest(command, true, this) || !self) return;
  // Set before the question, so the opener learns of the import even when saving is declined.
  FImported = true;
  model::IUserPrompt* prompt = model::DataHost().Prompt;
  // Only the answer 0 goes on to save; with no prompt available the database is not saved from
  // here.
  if (!prompt || prompt->Ask(LnStr("Finished. Save database?"), false) != 0 || !self) return;
  client::TCommand save = model::DataCommand();
  save.Input() = client::SaveDatabaseRequest();
  model::RunDataRequest(save, true, this);
}

// ---- the file ----

void TDatabaseImportForm::EditFileButtonClick() {
  QString chosen;
  // When this callback is set, it supplies the path in place of the dialog. An empty result leaves
  // the current file as it is.
  if (AskServerFile) {
    chosen = AskServerFile(EditFile->text());
  } else {
    files::TOpenFileDialog dialog(RepositoryRules(), RepositoryAccess(), this);
    dialog.LoadFile(EditFile->text(), EditFile->text().isEmpty(), false);
    if (dialog.exec() == QDialog::Accepted) chosen = dialog.Result();
  }
  if (chosen.isEmpty()) return;
  EditFile->setText(chosen);
  // setText does not emit editingFinished, so the new file's header is fetched by this call.
  EditFileEditValueChanged();
}

void TDatabaseImportForm::EditFileUploadClick() {
  QString local;
  if (AskUploadFile) {
    local = AskUploadFile();
  } else {
    local = QFileDialog::getOpenFileName(this, LnStr("Upload"), {},
                                         LnStr("Text File") + " (*.txt *.csv);;" + LnStr("All Files") + " (*)", nullptr,
                                         QFileDialog::DontUseNativeDialog);
  }
  if (!local.isEmpty()) Upload(local);
}

// Sends a local file to the upload folder and makes it the import file. The local folder is
// dropped: a file "data/sales.csv" is stored by its file name under "Import". It returns false on
// an unreadable file, a failed request or a refused overwrite, leaving the file field unchanged.
bool TDatabaseImportForm::Upload(const QString& iLocal) {
  QFile f(iLocal);
  if (!f.open(QIODevice::ReadOnly)) {
    model::ShowDataMessage(model::LnFormat("Unable to import file \"%S\".", {iLocal}) + "\n" + f.errorString());
    return false;
  }
  const QByteArray bytes = f.readAll();
  // Decoded here because the file is sent as text, not as its raw bytes.
  const std::string text = client::DecodeTextFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  const std::string name = client::WithoutNameKeys(S(QFileInfo(iLocal).fileName()));
  const std::string path = client::JoinPath(kUploadFolder, name);
  QPointer<TDatabaseImportForm> self(this);
  client::TCommand check = model::DataCommand();
  check.Input() = client::CheckFileRequest(path);
  if (!model::RunDataRequest(check, true, this) || !self) return false;
  if (check.Table().Value(0, "Exists").AsBoolean()) {
    model::IUserPrompt* prompt = model::DataHost().Prompt;
    // With no prompt to ask, an existing file is not overwritten.
    if (!prompt || prompt->Ask(LnStr("File already exists. Overwrite?"), false) != 0 || !self) return false;
  }
  client::TCommand set = model::DataCommand();
  set.Input() = client::SetFileRequest(path, text);
  if (!model::RunDataRequest(set, true, this) || !self) return false;
  EditFile->setText(Q(path));
  // Reads even if the path is the same as before, since an overwritten file may have another
  // header.
  RefreshColumns(true);
  return true;
}

// ---- definition files ----

QString TDatabaseImportForm::DefinitionFilter() const {
  const QString ext = Q(FRow.Extension);
  return LnStr("Import File") + " (*." + ext + ");;" + LnStr("All Files") + " (*)";
}

void TDatabaseImportForm::MenuSaveClick() {
  Unfocus();
  const QString ext = Q(FRow.Extension);
  QString file;
  // As with the other callbacks, it replaces the dialog when set; an empty name cancels before
  // anything is changed.
  if (AskSaveDefinition) {
    file = AskSaveDefinition(DefinitionFilter(), ext);
  } else {
    QFileDialog dialog(this, LnStr("Save"), {}, DefinitionFilter());
    dialog.setObjectName("SaveDialog");
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(ext);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) file = dialog.selectedFiles().front();
  }
  if (file.isEmpty()) return;
  TakeOptions();
  // Cleaned as for a request, so the file holds the same fixed values that an import would send.
  if (FRow.TableRows) {
    client::CleanImportFixed(FSettings);
    for (int r = 0; r < int(FSettings.Rows.size()); ++r) ShowFixed(r);
  }
  const std::string text = client::DefinitionFileText(FSettings);
  QFile f(file);
  // Opened without text mode, so the line ends are written just as DefinitionFileText made them.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.data(), qint64(text.size())) < 0)
    model::ShowDataMessage(f.errorString());
  setWindowTitle(FCaption + " - " + QFileInfo(file).fileName());
}

void TDatabaseImportForm::MenuOpenClick() {
  QString file;
  if (AskOpenDefinition) {
    file = AskOpenDefinition(DefinitionFilter());
  } else {
    file = QFileDialog::getOpenFileName(this, LnStr("Open"), {}, DefinitionFilter(), nullptr,
                                        QFileDialog::DontUseNativeDialog);
  }
  if (file.isEmpty()) return;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    // The dialog stays as it was.
    model::ShowDataMessage(f.errorString());
    return;
  }
  const QByteArray bytes = f.readAll();
  // The values on screen go into FSettings first, so the file is applied to the current state and
  // not to an older one.
  TakeOptions();
  client::ApplyDefinitionFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), FSettings);
  // Putting the options fires their handlers. An unheld RefreshColumns would call TakeOptions and
  // overwrite values from the file with those of controls not yet set.
  FUpdate = true;
  GridFieldsView->setUpdatesEnabled(false);
  for (std::size_t i = 0; i < FRow.Options.size(); ++i) PutOption(FRow.Options[i], Q(FSettings.Values[i]));
  for (int r = 0; r < int(FSettings.Rows.size()); ++r) {
    // SetColumn hands the row to ImportColumnChosen, which may alter the fixed text, so the text
    // from the file is kept aside and put back.
    const std::string fixed = FSettings.Rows[std::size_t(r)].Fixed;
    SetColumn(r, Q(FSettings.Rows[std::size_t(r)].Column));
    FSettings.Rows[std::size_t(r)].Fixed = fixed;
    ShowFixed(r);
  }
  FUpdate = false;
  // One refresh makes up for those held back, and reads the header if the definition named another
  // file.
  RefreshColumns(false);
  GridFieldsView->setUpdatesEnabled(true);
  setWindowTitle(FCaption + " - " + QFileInfo(file).fileName());
  Unfocus();
}

// Accept, reject and closing the window all end here. The result passed in is ignored: only a
// successful import makes the dialog accepted, even if it is closed with Escape afterwards.
void TDatabaseImportForm::done(int iResult) {
  (void)iResult;
  hide();
  filters::SavePlace(*this, Section());
  // Unnamed for the same reason as in ShowRows: the editors live on until their deferred deletion.
  for (int r = 0; r < GridFieldsView->rowCount(); ++r)
    for (int c : {kColumn, kFixed}) Unname(*GridFieldsView, r, c);
  GridFieldsView->setRowCount(0);
  // The opener reloads its list when something was imported.
  QDialog::done(FImported ? QDialog::Accepted : QDialog::Rejected);
}

// ---- the three dialogs ----

TDatabaseImportTreeForm::TDatabaseImportTreeForm(QWidget* iParent) : TDatabaseImportForm(client::ikTree, iParent) {}

// A tree needs both names as targets, but its rows depend on the dimension alone.
void TDatabaseImportTreeForm::LoadTree(const QString& iDimension, const QString& iTree) {
  LoadTarget({iDimension, iTree}, iDimension + "/" + iTree, DimensionRows(iDimension));
}

TDatabaseImportDimensionForm::TDatabaseImportDimensionForm(QWidget* iParent)
    : TDatabaseImportForm(client::ikDimension, iParent) {}

void TDatabaseImportDimensionForm::LoadDimension(const QString& iDimension) {
  LoadTarget({iDimension}, iDimension, DimensionRows(iDimension));
}

TDatabaseImportTableForm::TDatabaseImportTableForm(QWidget* iParent) : TDatabaseImportForm(client::ikTable, iParent) {}

// Unlike the other kinds, the rows come from the table's own field list. A blank name sends no
// request, and then, as after a failed one, the grid stays empty.
void TDatabaseImportTableForm::LoadTable(const QString& iTable) {
  std::vector<client::TImportRow> rows;
  if (!iTable.trimmed().isEmpty()) {
    client::TCommand command = model::DataCommand();
    command.Input() = {"SHOW TABLE FIELDS", client::NameLine("TABLE", S(iTable))};
    QPointer<TDatabaseImportTableForm> self(this);
    if (model::RunDataRequest(command, false, this) && self) client::TableImportRows(command.Table(), rows);
  }
  LoadTarget({iTable}, iTable, std::move(rows));
}

// A missing Admin callback counts as no right. The message is shown here, so callers simply return
// false.
bool ImportAllowed() {
  if (AdminServices().Admin && AdminServices().Admin()) return true;
  model::ShowDataMessage(LnStr("Not admin."));
  return false;
}

// Registers each dialog under a fixed name with the names it needs: two for a tree, one each for a
// dimension and a table. Too few names return false before the right is checked, so no message
// appears.
void InstallImportWindows() {
  SetOpener("DatabaseImportTreeForm.LoadTree", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.size() < 2 || !ImportAllowed()) return false;
    QPointer<TDatabaseImportTreeForm> form = new TDatabaseImportTreeForm(iParent);
    form->LoadTree(iNames[0], iNames[1]);
    // Loading runs a server request during which the form may be destroyed, so the pointer is
    // tested before exec().
    return form && form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseImportDimensionForm.LoadDimension", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty() || !ImportAllowed()) return false;
    QPointer<TDatabaseImportDimensionForm> form = new TDatabaseImportDimensionForm(iParent);
    form->LoadDimension(iNames[0]);
    return form && form->exec() == QDialog::Accepted;
  });
  SetOpener("DatabaseImportTableForm.LoadTable", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty() || !ImportAllowed()) return false;
    QPointer<TDatabaseImportTableForm> form = new TDatabaseImportTableForm(iParent);
    form->LoadTable(iNames[0]);
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
