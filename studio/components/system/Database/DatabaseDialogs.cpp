#include "DatabaseDialogs.h"

#include "JoinEditor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "zelq/client/TextHelpers.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/studio/DialogSupport.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

namespace {
const char* const kProviders[] = {"SQLite", "PostgreSQL", "ODBC"};

// The program's prompt for the dialogs a designer step opens; without one (no program around
// them) questions are answered No.
model::IUserPrompt& DefaultPrompt() {
  static model::TRecordingPrompt none;
  return model::DataHost().Prompt ? *model::DataHost().Prompt : none;
}
}  // namespace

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
  EditPort->setSpecialValueText(LnStr("Default"));
  EditUser = Named(new QLineEdit, "EditUser", "User");
  EditPassword = Named(new QLineEdit, "EditPassword", "Password");
  EditPassword->setEchoMode(QLineEdit::Password);
  EditPassword->setPlaceholderText(LnStr("Unchanged"));
  EditOdbc = Named(new QLineEdit, "EditOdbc", "ODBC");
  const std::pair<QWidget*, const char*> rows[] = {{file, "Database"},  {EditHost, "Host"},
                                                   {EditPort, "Port"},  {EditUser, "User"},
                                                   {EditPassword, "Password"}, {EditOdbc, "ODBC"}};
  for (const auto& [widget, caption] : rows) {
    auto* label = new QLabel(LnStr(caption));
    form->addRow(label, widget);
    FRows.push_back({widget, label});
  }
  static_cast<QBoxLayout*>(layout())->addLayout(form);
  static_cast<QBoxLayout*>(layout())->addStretch(1);
  ButtonTest = Named(new QPushButton(LnStr("Test")), "ButtonTest", "Test");
  ButtonTest->setAutoDefault(false);
  AddDialogButtons(*this, {ButtonTest, ButtonOK, ButtonCancel}, false);
  connect(EditProvider, &QComboBox::currentIndexChanged, this, [this] { ShowProvider(); });
  connect(ButtonTest, &QPushButton::clicked, this, [this] { Test(); });
  connect(ButtonDatabase, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, LnStr("Database"), EditDatabase->text());
    if (!file.isEmpty()) EditDatabase->setText(file);
  });
  resize(460, 280);
  ShowProvider();
}

void TEditorConnectionStringForm::ShowProvider() {
  // The fields each provider reads: SQLite a file, PostgreSQL a server, ODBC its own text.
  const int provider = EditProvider->currentIndex();
  const bool shown[][6] = {{true, false, false, false, false, false},
                           {true, true, true, true, true, false},
                           {false, false, false, false, true, true}};
  ButtonDatabase->setVisible(provider <= 0);
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    FRows[r].first->setVisible(shown[provider < 0 ? 0 : provider][r]);
    FRows[r].second->setVisible(shown[provider < 0 ? 0 : provider][r]);
  }
}

void TEditorConnectionStringForm::LoadComponent(TIntADODatabase& iDatabase,
                                                std::function<bool(const QString&, const QVariant&)> iWrite) {
  FDatabase = &iDatabase;
  FWrite = std::move(iWrite);
  setWindowTitle(LnStr("ConnectionString") + ": " + iDatabase.Name());
  sqljoin::TConnectionSettings s;
  std::string error;
  if (!sqljoin::ParseConnectionString(iDatabase.Value("ConnectionString").toString().toStdString(), s, error))
    s = sqljoin::TConnectionSettings();
  EditProvider->setCurrentIndex(int(s.Provider));
  EditDatabase->setText(QString::fromStdString(s.Database));
  EditHost->setText(QString::fromStdString(s.Host));
  EditPort->setValue(s.Port);
  EditUser->setText(QString::fromStdString(s.User));
  EditOdbc->setText(QString::fromStdString(s.Odbc));
  EditPassword->clear();
  ShowProvider();
}

sqljoin::TConnectionSettings TEditorConnectionStringForm::Settings() const {
  sqljoin::TConnectionSettings s;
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

bool TEditorConnectionStringForm::Test() {
  QString password = EditPassword->text();
  if (password.isEmpty() && FDatabase)
    password = QString::fromStdString(client::DecodePassword(FDatabase->Value("Password").toString().toStdString()));
  TSqlConnection connection;
  QString error;
  const int timeout = FDatabase ? int(FDatabase->Value("ConnectionTimeout").toLongLong()) : 15;
  const bool ok = connection.Open(Settings(), password, timeout, error);
  password.fill(QChar(' '));
  FPrompt.ShowMessage(ok ? LnStr("Connection succeeded.") : error);
  return ok;
}

void TEditorConnectionStringForm::DoOK() {
  if (FDatabase && FWrite) {
    if (!EditPassword->text().isEmpty()) {
      FWrite("Password", QString::fromStdString(client::EncodePassword(EditPassword->text().toStdString())));
      EditPassword->clear();
    }
    if (ConnectionString() != FDatabase->Value("ConnectionString").toString()) FWrite("ConnectionString", ConnectionString());
  }
  accept();
}

bool EditConnectionString(TIntADODatabase& iDatabase, model::IUserPrompt& iPrompt, QWidget* iParent,
                          std::function<bool(const QString&, const QVariant&)> iWrite) {
  TEditorConnectionStringForm dialog(iPrompt, iParent);
  dialog.LoadComponent(iDatabase, std::move(iWrite));
  return ShowDatabaseDialog()(dialog) == QDialog::Accepted;
}

void InstallDatabaseEditors(widgets::TGuiRegistry& ioGui) {
  // The rows the catalogue made for these kinds, each given its dialog.
  auto open = [&ioGui](const QString& iClass, const QString& iProperty, widgets::TEditorFactory iOpen) {
    for (const widgets::TEditorRow& row : ioGui.Editors()) {
      if (row.ClassName != iClass || row.Property != iProperty) continue;
      widgets::TEditorRow opened = row;
      opened.Open = std::move(iOpen);
      ioGui.RegisterEditor(std::move(opened));
      return;
    }
  };
  open("TIntADODatabase", "ConnectionString", [](const widgets::TEditorCall& iCall) {
    auto* database = qobject_cast<TIntADODatabase*>(iCall.Target.Component());
    if (!database || !iCall.Prompt) return false;
    database->SetActive(false);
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
  DatabaseEditors().Join = [](TIntADOJoin& iJoin) {
    return EditJoin(iJoin, DefaultPrompt(), nullptr, [&iJoin](const QString& n, const QVariant& v) { return iJoin.SetValue(n, v); });
  };
  DatabaseEditors().ConnectionString = [](TIntADODatabase& iDatabase) {
    return EditConnectionString(iDatabase, DefaultPrompt(), nullptr,
                                [&iDatabase](const QString& n, const QVariant& v) { return iDatabase.SetValue(n, v); });
  };
}

}  // namespace zelq::studio
