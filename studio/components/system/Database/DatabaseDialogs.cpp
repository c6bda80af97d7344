/*
 * Builds the designer's dialogs for a connection text, an SQL text and a connection's table list,
 * and installs them as editors. Each form is loaded with a component and a write function, works
 * on its own controls and writes changed values only in DoOK, so Cancel leaves the properties
 * alone. InstallDatabaseEditors connects them in two ways: inspector rows write through the
 * inspector's target, while the functions in DatabaseEditors, used after a drop, write straight to
 * the component. The forms here are shown through ShowDatabaseDialog, whose function can be
 * replaced.
 */
#include "DatabaseDialogs.h"

#include "DatasetForms.h"
#include "JoinEditor.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTextBlock>
#include <QTreeWidget>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/studio/NonVisualForms.h"
#include "zelq/widgets/MemoText.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnFormat;
using model::LnStr;
using widgets::Named;

namespace {
// The order has to match the values of TProvider, because the list index is converted to and from
// it, and also the rows of the table in ShowProvider.
const char* const kProviders[] = {"SQLite", "PostgreSQL", "ODBC"};

// The program's prompt for the dialogs a designer step opens; without one (no program around
// them) questions are answered No.
model::IUserPrompt& DefaultPrompt() {
  // Static, because the function returns a reference that must outlast the call.
  static model::TRecordingPrompt none;
  return model::DataHost().Prompt ? *model::DataHost().Prompt : none;
}
}  // namespace

// Returned by reference, so a caller can put in another function, for example one that fills the
// form and accepts it without waiting for a user. The result is compared with QDialog::Accepted.
std::function<int(QDialog&)>& ShowDatabaseDialog() {
  static std::function<int(QDialog&)> show = [](QDialog& d) { return d.exec(); };
  return show;
}

TEditorConnectionStringForm::TEditorConnectionStringForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorConnectionStringForm", "ConnectionString", iPrompt, iParent) {
  auto* form = new QFormLayout;
  EditProvider = Named(new QComboBox, "EditProvider", "Provider");
  for (const char* p : kProviders) EditProvider->addItem(p, QString(p));
  form->addRow(LnStr("Provider"), EditProvider);
  EditDatabase = Named(new QLineEdit, "EditDatabase", "Database");
  ButtonDatabase = Named(new QPushButton("..."), "ButtonDatabase", "Database");
  ButtonDatabase->setFixedWidth(28);
  auto* file = new QWidget;
  auto* fileRow = new QHBoxLayout(file);
  fileRow->setContentsMargins(0, 0, 0, 0);
  fileRow->addWidget(EditDatabase);
  fileRow->addWidget(ButtonDatabase);
  EditHost = Named(new QLineEdit, "EditHost", "Host");
  EditPort = Named(new QSpinBox, "EditPort", "Port");
  EditPort->setRange(0, 65535);
  // Port 0, the lowest value of the range, appears as this word instead of a number and stands for
  // no port chosen.
  EditPort->setSpecialValueText(LnStr("Default"));
  EditUser = Named(new QLineEdit, "EditUser", "User");
  EditPassword = Named(new QLineEdit, "EditPassword", "Password");
  EditPassword->setEchoMode(QLineEdit::Password);
  // The stored password is never put into the field. An empty field means that it is kept, and the
  // placeholder says so.
  EditPassword->setPlaceholderText(LnStr("Unchanged"));
  EditOdbc = Named(new QLineEdit, "EditOdbc", "ODBC");
  // The order of these rows is the column order of the table in ShowProvider. A row added or moved
  // here needs the same change there.
  const std::pair<QWidget*, const char*> rows[] = {{file, "Database"}, {EditHost, "Host"},         {EditPort, "Port"},
                                                   {EditUser, "User"}, {EditPassword, "Password"}, {EditOdbc, "ODBC"}};
  for (const auto& [widget, caption] : rows) {
    auto* label = new QLabel(LnStr(caption));
    form->addRow(label, widget);
    FRows.push_back({widget, label});
  }
  static_cast<QBoxLayout*>(layout())->addLayout(form);
  static_cast<QBoxLayout*>(layout())->addStretch(1);
  ButtonTest = Named(new QPushButton(LnStr("Test")), "ButtonTest", "Test");
  // Otherwise Enter in a field could start a connection test instead of pressing OK.
  ButtonTest->setAutoDefault(false);
  AddDialogButtons(*this, {ButtonTest, ButtonOK, ButtonCancel}, false);
  connect(EditProvider, &QComboBox::currentIndexChanged, this, [this] { ShowProvider(); });
  connect(ButtonTest, &QPushButton::clicked, this, [this] { Test(); });
  connect(ButtonDatabase, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, LnStr("Database"), EditDatabase->text());
    if (!file.isEmpty()) EditDatabase->setText(file);
  });
  resize(460, 280);
  // The first provider was selected while the list was being filled, before the signal was
  // connected, so the rows have to be set up once by hand.
  ShowProvider();
}

void TEditorConnectionStringForm::ShowProvider() {
  // The fields each provider reads: SQLite a file, PostgreSQL a server, ODBC its own text.
  const int provider = EditProvider->currentIndex();
  // One line per provider, with the columns Database, Host, Port, User, Password and ODBC.
  // PostgreSQL, index 1, shows the first five and hides the ODBC text.
  const bool shown[][6] = {{true, false, false, false, false, false},
                           {true, true, true, true, true, false},
                           {false, false, false, false, true, true}};
  // Only SQLite has a file to browse for; for PostgreSQL the same field takes the name of a
  // database on a server. An index of -1, nothing selected, is treated as SQLite here and below.
  ButtonDatabase->setVisible(provider <= 0);
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    // Field and caption are switched together, or a caption would stay behind alone. Hiding does
    // not clear a field, so its text is back when the provider is chosen again.
    FRows[r].first->setVisible(shown[provider < 0 ? 0 : provider][r]);
    FRows[r].second->setVisible(shown[provider < 0 ? 0 : provider][r]);
  }
}

// The form keeps a pointer to the component and the write function until DoOK, so both must stay
// valid as long as the dialog is open.
void TEditorConnectionStringForm::LoadComponent(TIntADODatabase& iDatabase,
                                                std::function<bool(const QString&, const QVariant&)> iWrite) {
  FDatabase = &iDatabase;
  FWrite = std::move(iWrite);
  setWindowTitle(LnStr("ConnectionString") + ": " + iDatabase.Name());
  sqljoin::TConnectionSettings s;
  std::string error;
  // After a failed parse the settings may be partly filled, so they are reset to the defaults. The
  // stored text stays as it is unless OK is pressed.
  if (!sqljoin::ParseConnectionString(iDatabase.Value("ConnectionString").toString().toStdString(), s, error))
    s = sqljoin::TConnectionSettings();
  EditProvider->setCurrentIndex(int(s.Provider));
  EditDatabase->setText(QString::fromStdString(s.Database));
  EditHost->setText(QString::fromStdString(s.Host));
  EditPort->setValue(s.Port);
  EditUser->setText(QString::fromStdString(s.User));
  EditOdbc->setText(QString::fromStdString(s.Odbc));
  // Clears what was typed for a component loaded earlier, so it cannot be stored for this one.
  EditPassword->clear();
  ShowProvider();
}

// Takes every field, hidden ones too, and leaves it to ConnectionStringOf what goes into the text.
// The password is left out, because it is stored in a property of its own.
sqljoin::TConnectionSettings TEditorConnectionStringForm::Settings() const {
  sqljoin::TConnectionSettings s;
  // An index of -1 becomes 0, so the cast gives a provider from the list even when nothing is
  // selected.
  s.Provider = sqljoin::TProvider(std::max(0, EditProvider->currentIndex()));
  s.Database = EditDatabase->text().trimmed().toStdString();
  s.Host = EditHost->text().trimmed().toStdString();
  s.Port = EditPort->value();
  s.User = EditUser->text().trimmed().toStdString();
  s.Odbc = EditOdbc->text().trimmed().toStdString();
  return s;
}

QString TEditorConnectionStringForm::ConnectionString() const {
  return QString::fromStdString(sqljoin::ConnectionStringOf(Settings()));
}

// Tests what the fields hold now over a connection of its own, so neither the component's
// connection nor its properties change. The user sees one message for success or failure.
bool TEditorConnectionStringForm::Test() {
  QString password = EditPassword->text();
  // An empty field means the stored password, so an unchanged connection can be tested without
  // typing it again.
  if (password.isEmpty() && FDatabase)
    password = QString::fromStdString(client::DecodePassword(FDatabase->Value("Password").toString().toStdString()));
  TSqlConnection connection;
  QString error;
  // Without a component the limit is 15, the default that the kind gives ConnectionTimeout.
  const int timeout = FDatabase ? int(FDatabase->Value("ConnectionTimeout").toLongLong()) : 15;
  const bool ok = connection.Open(Settings(), password, timeout, error);
  password.fill(QChar(' '));
  FPrompt.ShowMessage(ok ? LnStr("Connection succeeded.") : error);
  return ok;
}

// The password is written first and only when one was typed. It is already encoded when it reaches
// the write function, so the property never receives it as typed.
void TEditorConnectionStringForm::DoOK() {
  if (FDatabase && FWrite) {
    if (!EditPassword->text().isEmpty()) {
      FWrite("Password", QString::fromStdString(client::EncodePassword(EditPassword->text().toStdString())));
      EditPassword->clear();
    }
    // The text rebuilt from the fields is compared, so a stored text with the same settings in
    // another spelling counts as changed and is rewritten.
    if (ConnectionString() != FDatabase->Value("ConnectionString").toString())
      FWrite("ConnectionString", ConnectionString());
  }
  accept();
}

// ---- the memo ----

namespace {
// "a\nb\n" gives the two lines a and b, and "a\n\n" gives a and one empty line. An empty memo
// splits into a single empty string, which is removed, so it gives no lines at all.
QStringList MemoLines(const QPlainTextEdit& iMemo) {
  QStringList lines = iMemo.toPlainText().split('\n');
  // A memo's last line break ends a line; it starts none.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QPushButton* BarButton(const char* iName, const char* iCaption) {
  auto* b = Named(new QPushButton(LnStr(iCaption)), iName, iCaption);
  // Push buttons in a dialog react to Enter by default; those of a tool bar must not.
  b->setAutoDefault(false);
  return b;
}

// The memo's Edit menu on a button of its bar.
QPushButton* MemoEditButton(QPlainTextEdit* iMemo) {
  QPushButton* edit = BarButton("MenuMemoEdit", "Edit");
  // The button is the menu's parent, so the menu is deleted together with it.
  auto* menu = new QMenu(edit);
  AddMemoEdit(edit, menu, iMemo, "MenuMemo");
  edit->setMenu(menu);
  return edit;
}
}  // namespace

// ---- the SQL text ----

TEditorADOTextForm::TEditorADOTextForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorADOTextForm", "ADO Text", iPrompt, iParent), FFile("ADO.txt") {
  auto* split = Named(new QSplitter, "PanelLeft");
  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  MenuTablesExpand = BarButton("MenuTablesExpand", "Expand");
  MenuTablesCollapse = BarButton("MenuTablesCollapse", "Collapse");
  bar->addWidget(MenuTablesExpand);
  bar->addWidget(MenuTablesCollapse);
  bar->addStretch(1);
  leftLayout->addLayout(bar);
  TreeTables = Named(new QTreeWidget, "TreeTables");
  TreeTables->setHeaderLabels({LnStr("Field")});
  leftLayout->addWidget(TreeTables, 1);
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* fileBar = new QHBoxLayout;
  MenuFileOpen = BarButton("MenuFileOpen", "Open");
  MenuFileSave = BarButton("MenuFileSave", "Save");
  fileBar->addWidget(MenuFileOpen);
  fileBar->addWidget(MenuFileSave);
  fileBar->addStretch(1);
  MemoText = Named(new QPlainTextEdit, "MemoText");
  MemoText->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoText->setFont(QFont("Monospace"));
  // Position 2 puts the button after Open and Save and before the stretch. It is inserted late
  // because its menu needs the memo, which has only just been created.
  fileBar->insertWidget(2, MemoEditButton(MemoText));
  rightLayout->addLayout(fileBar);
  rightLayout->addWidget(MemoText, 1);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({200, 500});
  static_cast<QBoxLayout*>(layout())->addWidget(split, 1);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  // Enter breaks a line of the text; it is no OK here.
  ButtonOK->setDefault(false);
  ButtonOK->setAutoDefault(false);
  // Columns are asked for when a table is opened, so loading the form does not query every table.
  connect(TreeTables, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) { LoadColumns(i); });
  // Works for tables and columns alike: the text of the item goes into the memo.
  connect(TreeTables, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* i) { widgets::InsertMemoText(*MemoText, i->text(0)); });
  connect(MenuTablesExpand, &QPushButton::clicked, TreeTables, &QTreeWidget::expandAll);
  connect(MenuTablesCollapse, &QPushButton::clicked, TreeTables, &QTreeWidget::collapseAll);
  connect(MenuFileOpen, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, LnStr("Open"), FFile,
                                                      LnStr("Text File") + " (*.txt);;" + LnStr("All Files") + " (*)");
    // Cancel gives an empty name and shows nothing; only a file that was chosen and could not be
    // read brings the message.
    if (!file.isEmpty() && !OpenFile(file)) FPrompt.ShowMessage(LnFormat("Unable to open file \"%S\".", {file}));
  });
  connect(MenuFileSave, &QPushButton::clicked, this, [this] {
    QString file = QFileDialog::getSaveFileName(this, LnStr("Save"), FFile, LnStr("Text File") + " (*.txt)");
    if (file.isEmpty()) return;
    // "Sales" becomes "Sales.txt", while a name that already has an extension is left as typed.
    if (QFileInfo(file).suffix().isEmpty()) file += ".txt";
    if (!SaveFile(file)) FPrompt.ShowMessage(LnFormat("Unable to save file \"%S\".", {file}));
    MemoText->setFocus();
  });
  resize(760, 480);
}

// Loads a query, join or command. The tree shows the names kept in the connection's Tables
// property, not the database's full list, and without a connection it stays empty while the text
// can still be edited.
void TEditorADOTextForm::LoadComponent(model::TComponent& iComponent,
                                       std::function<bool(const QString&, const QVariant&)> iWrite) {
  FComponent = &iComponent;
  FWrite = std::move(iWrite);
  setWindowTitle(LnStr("ADO Text") + ": " + iComponent.Name());
  // Reset first, so a form loaded a second time does not keep the connection of the component
  // before.
  FDatabase = nullptr;
  if (auto* d = qobject_cast<TIntADODataset*>(&iComponent)) FDatabase = d->Database();
  if (auto* c = qobject_cast<TIntADOCommand*>(&iComponent)) FDatabase = c->Database();
  MemoText->setPlainText(iComponent.Value("Text").toStringList().join('\n'));
  TreeTables->clear();
  if (!FDatabase) return;
  // The columns need an open connection. If connecting fails, SetActive shows why and the table
  // names are listed all the same.
  FDatabase->SetActive(true);
  for (const QString& line : FDatabase->Value("Tables").toStringList()) {
    if (line.trimmed().isEmpty()) continue;
    auto* table = new QTreeWidgetItem(TreeTables, {line.trimmed()});
    // A placeholder, so that the table can open; its columns come when it does.
    new QTreeWidgetItem(table, {QString()});
  }
}

void TEditorADOTextForm::LoadColumns(QTreeWidgetItem* iTable) {
  // Columns have a parent and are ignored. The flag on a table lets its columns be fetched only
  // once, so closing and opening it again costs no query.
  if (iTable->parent() || iTable->data(0, Qt::UserRole).toBool()) return;
  // Set before the columns are asked for, so a table whose query failed does not repeat the
  // message each time it is opened.
  iTable->setData(0, Qt::UserRole, true);
  // Removes the placeholder. takeChildren only detaches the items, so they have to be deleted
  // here.
  qDeleteAll(iTable->takeChildren());
  if (!FDatabase) return;
  for (const QString& column : FDatabase->SchemaFieldNames(iTable->text(0))) new QTreeWidgetItem(iTable, {column});
}

bool TEditorADOTextForm::OpenFile(const QString& iFile) {
  QFile file(iFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  // The encoding is told from the first bytes, and four are enough for its mark. A shorter file
  // passes on only the bytes it has.
  const client::TFileEncoding encoding =
      client::EncodingOfBytes(std::string_view(bytes.constData(), std::size_t(std::min<qsizetype>(bytes.size(), 4))));
  QString text;
  switch (encoding) {
    // mid drops the mark itself, three bytes for UTF-8 and two for UTF-16; otherwise it could end
    // up as a character at the start of the SQL. Any other result is read in the system's local
    // encoding.
    case client::feUTF8: text = QString::fromUtf8(bytes.mid(3)); break;
    case client::feUnicode: text = QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2)); break;
    case client::feBigEndianUnicode: text = QStringDecoder(QStringConverter::Utf16BE)(bytes.mid(2)); break;
    default: text = QString::fromLocal8Bit(bytes);
  }
  text.replace("\r\n", "\n");
  MemoText->setPlainText(text);
  // Only the name without its folder is kept, as the suggestion for the next open or save dialog.
  FFile = QFileInfo(iFile).fileName();
  return true;
}

bool TEditorADOTextForm::SaveFile(const QString& iFile) {
  QFile file(iFile);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // The UTF-8 mark lets OpenFile recognise the encoding again. Without it, letters outside ASCII
  // would be read back in the local encoding.
  QByteArray bytes("\xEF\xBB\xBF");
  // Every line is closed with a line break, the last one too. An empty memo writes the mark alone.
  for (const QString& line : MemoLines(*MemoText)) bytes += line.toUtf8() + "\r\n";
  // A write that took fewer bytes counts as failed, and the remembered file name then stays the
  // old one.
  if (file.write(bytes) != bytes.size()) return false;
  FFile = QFileInfo(iFile).fileName();
  return true;
}

void TEditorADOTextForm::DoOK() {
  if (FComponent && FWrite) {
    // OK closes the dataset even when the text is unchanged, so the records shown before are not
    // kept. A command is no dataset and is passed over.
    if (auto* d = qobject_cast<TIntADODataset*>(FComponent)) d->CloseDataset();
    const QStringList lines = MemoLines(*MemoText);
    // An unchanged text is not written, so pressing OK without an edit does not change the
    // property.
    if (lines != FComponent->Value("Text").toStringList()) FWrite("Text", lines);
  }
  accept();
}

// ---- the tables of a connection ----

TEditorADOTablesForm::TEditorADOTablesForm(model::IUserPrompt& iPrompt, QWidget* iParent)
    : TValueDialog(inspector::dpStudio, "EditorADOTablesForm", "ADO Tables", iPrompt, iParent) {
  auto* split = Named(new QSplitter, "Tables");
  GridTablesView = Named(new QTableWidget(0, 1), "GridTablesView");
  GridTablesView->setHorizontalHeaderLabels({LnStr("Table")});
  GridTablesView->horizontalHeader()->setStretchLastSection(true);
  GridTablesView->verticalHeader()->setVisible(false);
  // With editing off, a double-click is free to add the table to the list.
  GridTablesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridTablesView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridTablesView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  MenuTablesSort = BarButton("MenuTablesSort", "Sort");
  bar->addWidget(MenuTablesSort);
  bar->addStretch(1);
  rightLayout->addLayout(bar);
  MemoTables = Named(new QPlainTextEdit, "MemoTables");
  MemoTables->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Position 1 lies between Sort and the stretch; as above, the memo had to be created first.
  bar->insertWidget(1, MemoEditButton(MemoTables));
  rightLayout->addWidget(MemoTables, 1);
  split->addWidget(GridTablesView);
  split->addWidget(right);
  static_cast<QBoxLayout*>(layout())->addWidget(split, 1);
  AddDialogButtons(*this, {ButtonOK, ButtonCancel}, false);
  // Enter has to break a line in the memo, as in the SQL text dialog.
  ButtonOK->setDefault(false);
  ButtonOK->setAutoDefault(false);
  connect(GridTablesView, &QTableWidget::itemDoubleClicked, this, [this] { AddSelected(); });
  connect(MenuTablesSort, &QPushButton::clicked, this, [this] { Sort(); });
  resize(560, 420);
}

void TEditorADOTablesForm::LoadDatabase(TIntADODatabase& iDatabase,
                                        std::function<bool(const QString&, const QVariant&)> iWrite) {
  FDatabase = &iDatabase;
  FWrite = std::move(iWrite);
  setWindowTitle(LnStr("ADO Tables") + ": " + iDatabase.Name());
  MemoTables->setPlainText(iDatabase.Value("Tables").toStringList().join('\n'));
  // Nothing connects here. While the connection is closed the grid stays empty, but the list on
  // the right can still be edited by hand. The argument leaves out system tables.
  const QStringList tables = iDatabase.Active() ? iDatabase.SchemaTableNames(false) : QStringList();
  GridTablesView->setRowCount(int(tables.size()));
  for (int r = 0; r < int(tables.size()); ++r) GridTablesView->setItem(r, 0, new QTableWidgetItem(tables[r]));
}

// Appends the tables selected in the grid to the memo and keeps the lines that are there.
void TEditorADOTablesForm::AddSelected() {
  QStringList lines = MemoLines(*MemoTables);
  std::vector<int> rows;
  for (const QModelIndex& i : GridTablesView->selectionModel()->selectedRows()) rows.push_back(i.row());
  // The selection may come in the order of the clicks; sorting adds the tables in the order of the
  // grid.
  std::sort(rows.begin(), rows.end());
  bool added = false;
  for (int r : rows) {
    const QString table = GridTablesView->item(r, 0)->text();
    // Letter case is ignored, so "sales" in the memo keeps "Sales" from being added. The list
    // grows within the loop, so a name selected twice is added once.
    if (lines.contains(table, Qt::CaseInsensitive)) continue;
    lines << table;
    added = true;
  }
  // setPlainText discards the undo history and moves the cursor, so the memo is left alone when
  // nothing was added.
  if (added) MemoTables->setPlainText(lines.join('\n'));
}

// Sorts the memo only; the property changes when OK is pressed. The text is replaced as a whole
// and selected afterwards.
void TEditorADOTablesForm::Sort() {
  client::TStringArray lines;
  for (const QString& l : MemoLines(*MemoTables)) lines.push_back(l.toStdString());
  client::SortStrings(lines, true, true);
  QStringList sorted;
  for (const std::string& l : lines) sorted << QString::fromStdString(l);
  MemoTables->setPlainText(sorted.join('\n'));
  MemoTables->selectAll();
}

void TEditorADOTablesForm::DoOK() {
  if (FDatabase && FWrite) {
    const QStringList lines = MemoLines(*MemoTables);
    // The lists are compared in order, so the same tables sorted differently are written as a
    // change.
    if (lines != FDatabase->Value("Tables").toStringList()) FWrite("Tables", lines);
  }
  accept();
}

// Returns only after the dialog has closed, so iWrite may refer to objects of the caller.
// Disconnecting beforehand is left to the callers.
bool EditConnectionString(TIntADODatabase& iDatabase, model::IUserPrompt& iPrompt, QWidget* iParent,
                          std::function<bool(const QString&, const QVariant&)> iWrite) {
  TEditorConnectionStringForm dialog(iPrompt, iParent);
  dialog.LoadComponent(iDatabase, std::move(iWrite));
  return ShowDatabaseDialog()(dialog) == QDialog::Accepted;
}

void InstallDatabaseEditors(widgets::TGuiRegistry& ioGui) {
  InstallDatasetOpeners();
  // The rows the catalogue made for these kinds, each given its dialog.
  auto open = [&ioGui](const QString& iClass, const QString& iProperty, widgets::TEditorFactory iOpen) {
    for (const widgets::TEditorRow& row : ioGui.Editors()) {
      if (row.ClassName != iClass || row.Property != iProperty) continue;
      // The row is copied before registering, because RegisterEditor may change the list that is
      // being walked. The return right after it ends the walk for the same reason. When no row
      // matches, nothing is registered.
      widgets::TEditorRow opened = row;
      opened.Open = std::move(iOpen);
      ioGui.RegisterEditor(std::move(opened));
      return;
    }
  };
  open("TIntADODatabase", "ConnectionString", [](const widgets::TEditorCall& iCall) {
    auto* database = qobject_cast<TIntADODatabase*>(iCall.Target.Component());
    if (!database || !iCall.Prompt) return false;
    // Disconnects before the dialog opens, as the component's own EditConnectionString does, and
    // Cancel does not connect again.
    database->SetActive(false);
    // The write function refers to the target inside iCall. That holds because the dialog closes
    // before this function returns.
    const model::TInspectorTarget& target = iCall.Target;
    return EditConnectionString(*database, *iCall.Prompt, iCall.Parent,
                                [&target](const QString& n, const QVariant& v) { return target.Write(n, v); });
  });
  open("TIntADOJoin", "Text", [](const widgets::TEditorCall& iCall) {
    auto* join = qobject_cast<TIntADOJoin*>(iCall.Target.Component());
    if (!join || !iCall.Prompt) return false;
    const model::TInspectorTarget& target = iCall.Target;
    return EditJoin(*join, *iCall.Prompt, iCall.Parent,
                    [&target](const QString& n, const QVariant& v) { return target.Write(n, v); });
  });
  // Used for queries and commands, which both keep their SQL in Text. Joins have their own row
  // above, since their Text comes from the join editor.
  auto text = [](const widgets::TEditorCall& iCall) {
    model::TComponent* component = iCall.Target.Component();
    if (!component || !iCall.Prompt) return false;
    TEditorADOTextForm dialog(*iCall.Prompt, iCall.Parent);
    const model::TInspectorTarget& target = iCall.Target;
    dialog.LoadComponent(*component, [&target](const QString& n, const QVariant& v) { return target.Write(n, v); });
    return ShowDatabaseDialog()(dialog) == QDialog::Accepted;
  };
  open("TIntADOQuery", "Text", text);
  open("TIntADOCommand", "Text", text);
  // Unlike the connection text, the table list leaves the connection open, because the grid is
  // filled from it.
  open("TIntADODatabase", "Tables", [](const widgets::TEditorCall& iCall) {
    auto* database = qobject_cast<TIntADODatabase*>(iCall.Target.Component());
    if (!database || !iCall.Prompt) return false;
    TEditorADOTablesForm dialog(*iCall.Prompt, iCall.Parent);
    const model::TInspectorTarget& target = iCall.Target;
    dialog.LoadDatabase(*database, [&target](const QString& n, const QVariant& v) { return target.Write(n, v); });
    return ShowDatabaseDialog()(dialog) == QDialog::Accepted;
  });
  // After a drop there is no inspector target and no parent window, so values go straight to the
  // component through SetValue and messages to the program's prompt.
  DatabaseEditors().Text = [](model::TComponent& iComponent) {
    TEditorADOTextForm dialog(DefaultPrompt(), nullptr);
    dialog.LoadComponent(iComponent,
                         [&iComponent](const QString& n, const QVariant& v) { return iComponent.SetValue(n, v); });
    return ShowDatabaseDialog()(dialog) == QDialog::Accepted;
  };
  DatabaseEditors().Join = [](TIntADOJoin& iJoin) {
    return EditJoin(iJoin, DefaultPrompt(), nullptr,
                    [&iJoin](const QString& n, const QVariant& v) { return iJoin.SetValue(n, v); });
  };
  // The component's EditConnectionString calls this after it has disconnected, so that is not
  // repeated here.
  DatabaseEditors().ConnectionString = [](TIntADODatabase& iDatabase) {
    return EditConnectionString(iDatabase, DefaultPrompt(), nullptr,
                                [&iDatabase](const QString& n, const QVariant& v) { return iDatabase.SetValue(n, v); });
  };
}

}  // namespace zelq::studio
