#pragma once
// The external databases' dialogs. TEditorConnectionStringForm ("ConnectionString") edits a
// connection's text field by field: the provider (SQLite, PostgreSQL, ODBC) shows the fields it
// takes, "Test" connects once with what is typed and says how that went, OK writes the text and,
// when one was typed, the password (in its hidden form, never into the text). The dialog never
// shows the stored password: an empty password field keeps it.
//
// InstallDatabaseEditors puts the dialogs behind the inspector's editor rows of these kinds and
// behind the components' own designer steps (DatabaseEditors). User-interface thread only.
#include <QVariant>
#include <functional>

#include "Database.h"
#include "zelq/properties/ValueDialogs.h"

class QComboBox;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zelq::studio {

class TEditorConnectionStringForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorConnectionStringForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  // Fills the fields from the component's text; iWrite stores a property (through the
  // worksheet's edit API in the inspector).
  void LoadComponent(TIntADODatabase& iDatabase, std::function<bool(const QString&, const QVariant&)> iWrite);
  // The settings and the password as the fields hold them.
  sqljoin::TConnectionSettings Settings() const;
  QString ConnectionString() const;
  // Connects with the fields' settings; the outcome shown.
  bool Test();
  void DoOK() override;

  QComboBox* EditProvider;
  QLineEdit *EditDatabase, *EditHost, *EditUser, *EditPassword, *EditOdbc;
  QSpinBox* EditPort;
  QPushButton *ButtonDatabase, *ButtonTest;

private:
  void ShowProvider();
  TIntADODatabase* FDatabase = nullptr;
  std::function<bool(const QString&, const QVariant&)> FWrite;
  std::vector<std::pair<QWidget*, QLabel*>> FRows;  // database, host, port, user, password, odbc
};

// "ADO Text" (TEditorADOTextForm): the SQL of a query or command in a memo beside a tree of the
// connection's chosen tables, whose columns load when a table opens; a double click on a name
// puts it at the caret. "Open" and "Save" read and write the text as a file. OK closes a query
// and writes the memo's lines into Text.
class TEditorADOTextForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorADOTextForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadComponent(model::TComponent& iComponent, std::function<bool(const QString&, const QVariant&)> iWrite);
  // Reads a file into the memo (its byte-order mark decides the encoding) and writes the memo
  // as UTF-8 with one; false when the file cannot be read or written.
  bool OpenFile(const QString& iFile);
  bool SaveFile(const QString& iFile);
  void DoOK() override;
  QTreeWidget* TreeTables;
  QPlainTextEdit* MemoText;
  QPushButton *MenuTablesExpand, *MenuTablesCollapse, *MenuFileOpen, *MenuFileSave;

private:
  void LoadColumns(QTreeWidgetItem* iTable);
  model::TComponent* FComponent = nullptr;
  TIntADODatabase* FDatabase = nullptr;
  std::function<bool(const QString&, const QVariant&)> FWrite;
  QString FFile;
};

// "ADO Tables" (TEditorADOTablesForm): the connection's Tables, the outside tables the text and
// join editors offer. The grid lists the database's tables and views while it is connected; a
// double click appends the selected ones to the memo unless it holds them (any case).
class TEditorADOTablesForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorADOTablesForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadDatabase(TIntADODatabase& iDatabase, std::function<bool(const QString&, const QVariant&)> iWrite);
  void AddSelected();
  void Sort();
  void DoOK() override;
  QTableWidget* GridTablesView;
  QPlainTextEdit* MemoTables;
  QPushButton* MenuTablesSort;

private:
  TIntADODatabase* FDatabase = nullptr;
  std::function<bool(const QString&, const QVariant&)> FWrite;
};

// The dialog over iParent for the component; true when it ended with OK.
bool EditConnectionString(TIntADODatabase& iDatabase, model::IUserPrompt& iPrompt, QWidget* iParent,
                          std::function<bool(const QString&, const QVariant&)> iWrite);

// Opens iDialog modally; tests replace it to drive the dialog themselves.
std::function<int(QDialog&)>& ShowDatabaseDialog();

// The editor rows of the inspector for these kinds, with their dialogs, and the components'
// designer steps.
void InstallDatabaseEditors(widgets::TGuiRegistry& ioGui);

}  // namespace zelq::studio
