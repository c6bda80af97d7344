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

// The dialog over iParent for the component; true when it ended with OK.
bool EditConnectionString(TIntADODatabase& iDatabase, model::IUserPrompt& iPrompt, QWidget* iParent,
                          std::function<bool(const QString&, const QVariant&)> iWrite);

// Opens iDialog modally; tests replace it to drive the dialog themselves.
std::function<int(QDialog&)>& ShowDatabaseDialog();

// The editor rows of the inspector for these kinds, with their dialogs, and the components'
// designer steps.
void InstallDatabaseEditors(widgets::TGuiRegistry& ioGui);

}  // namespace zelq::studio
