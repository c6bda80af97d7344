#include "zelq/studio/DatabaseCalculationRunForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "zelq/filters/DialogParts.h"
#include "zelq/filters/FormPlace.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminFrame.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/CalculationButtons.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using model::LnStr;
using widgets::Named;

QString AskFilterFile(QWidget* iParent, bool iSave) {
  QFileDialog dialog(iParent, LnStr(iSave ? "Save" : "Open"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({LnStr("Filter") + " (*.filter)", LnStr("All Files") + " (*.*)"});
  dialog.setDefaultSuffix("filter");
  dialog.setAcceptMode(iSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(iSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void ShowCommandText(QWidget* iParent, const QString& iText) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), iText, QMessageBox::Ok, iParent);
  box.setObjectName("WinMessageForm");
  box.button(QMessageBox::Ok)->setObjectName("ButtonOK");
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* copy = box.addButton(LnStr("Copy"), QMessageBox::ActionRole);
  copy->setObjectName("ButtonCopy");
  // Copy leaves the window open.
  copy->disconnect();
  QObject::connect(copy, &QPushButton::clicked, &box, [iText] { QApplication::clipboard()->setText(iText); });
  box.exec();
}

TDatabaseCalculationRunForm::TDatabaseCalculationRunForm(QWidget* iParent)
    : QDialog(iParent), FButtons(new TCalculationButtons(this)) {
  QVBoxLayout* layout = AdminWindow(*this, "DatabaseCalculationRunForm", "Calculation");
  resize(720, 260);
  BarCalculation = AdminBar("BarCalculation", "Calculation", this);
  MenuOpen = AdminAction(*this, "MenuOpen", "Open", BarCalculation);
  MenuSave = AdminAction(*this, "MenuSave", "Save", BarCalculation);
  BarCalculation->addSeparator();
  MenuReset = AdminAction(*this, "MenuReset", "Reset", BarCalculation);
  BarCalculation->addSeparator();
  MenuShowCommand = AdminAction(*this, "MenuShowCommand", "Show Command", BarCalculation);
  layout->addWidget(BarCalculation);
  PanelFilters = Named(new QWidget(this), "PanelFilters");
  layout->addWidget(PanelFilters, 1);
  const QList<QPushButton*> buttons = AdminStatusBar(*this, *layout, {{"ButtonRun", "Run"}, {"ButtonClose", "Close"}});
  ButtonRun = buttons[0];
  ButtonClose = buttons[1];
  OpenFileName = [this] { return AskFilterFile(this, false); };
  SaveFileName = [this] { return AskFilterFile(this, true); };
  ShowText = [this](const QString& iText) { ShowCommandText(this, iText); };
  connect(MenuOpen, &QAction::triggered, this, &TDatabaseCalculationRunForm::MenuOpenClick);
  connect(MenuSave, &QAction::triggered, this, &TDatabaseCalculationRunForm::MenuSaveClick);
  connect(MenuReset, &QAction::triggered, this, &TDatabaseCalculationRunForm::MenuResetClick);
  connect(MenuShowCommand, &QAction::triggered, this, &TDatabaseCalculationRunForm::MenuShowCommandClick);
  connect(ButtonRun, &QPushButton::clicked, this, &TDatabaseCalculationRunForm::ButtonRunClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TDatabaseCalculationRunForm::ButtonCloseClick);
  filters::CentreOnScreen(*this);
  filters::LoadPlace(*this, Section(), true);
}

void TDatabaseCalculationRunForm::LoadCalculation(const QString& iCalculation, bool iShowCommand) {
  FCalculation = iCalculation;
  setWindowTitle(LnStr("Calculation") + ": " + iCalculation);
  if (!iShowCommand) {
    // Gone for good, and with it the separator in front of it.
    QList<QAction*> actions = BarCalculation->actions();
    const qsizetype at = actions.indexOf(MenuShowCommand);
    if (at > 0 && actions[at - 1]->isSeparator()) BarCalculation->removeAction(actions[at - 1]);
    BarCalculation->removeAction(MenuShowCommand);
    MenuShowCommand->setEnabled(false);
  }
  const model::TDataHost& host = model::DataHost();
  QStringList dimensions;
  if (host.Runner && host.Connection) dimensions = inspector::LoadDimensions({*host.Runner, *host.Connection});
  QPointer<TDatabaseCalculationRunForm> self(this);
  client::TCommand command = model::DataCommand();
  command.Input() = client::CalculationDimensionsRequest(iCalculation.toStdString());
  const bool ok = model::RunDataRequest(command, true, this);
  if (!self || model::Dropped(command)) return;
  const client::TCommandTable& t = command.Table();
  int dimension, needed, unique;
  if (ok && t.FindIndex("Dimension", dimension) && t.FindIndex("Needed", needed) && t.FindIndex("Unique", unique)) {
    std::vector<client::TCalculationDimension> records;
    for (int r = 0; r < t.RecordCount(); ++r)
      records.push_back(
          {t.Value(r, dimension).AsString(), t.Value(r, needed).AsBoolean(), t.Value(r, unique).AsBoolean()});
    std::vector<std::string> names;
    for (const QString& d : dimensions) names.push_back(d.toStdString());
    FCalculationDimensions = client::KnownDimensions(records, names);
  }
  if (FCalculation.isEmpty()) return;
  QStringList shown;
  std::vector<bool> single;
  for (const client::TCalculationDimension& d : FCalculationDimensions) {
    shown << QString::fromStdString(d.Name);
    single.push_back(d.Unique);
  }
  FButtons->Place(*PanelFilters, shown, single);
  FButtons->LoadStore();
}

client::TLines TDatabaseCalculationRunForm::Request() const {
  return client::RunCalculationRequest(FCalculation.toStdString(), FButtons->Chosen());
}

void TDatabaseCalculationRunForm::ButtonRunClick() {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  QPointer<TDatabaseCalculationRunForm> self(this);
  if (!model::RunDataRequest(command, true, this) || !self) return;
  if (model::IUserPrompt* prompt = model::DataHost().Prompt) prompt->ShowMessage(LnStr("Finished"));
}

void TDatabaseCalculationRunForm::MenuShowCommandClick() {
  if (ShowText) ShowText(QString::fromStdString(client::CommandText(Request())));
}

void TDatabaseCalculationRunForm::MenuResetClick() { FButtons->Reset(); }

void TDatabaseCalculationRunForm::MenuSaveClick() {
  const QString file = SaveFileName ? SaveFileName() : QString();
  if (file.isEmpty()) return;
  if (!FButtons->SaveFile(file))
    if (model::IUserPrompt* prompt = model::DataHost().Prompt)
      prompt->ShowMessage(model::LnFormat("Unable to save file \"%S\".", {file}));
}

void TDatabaseCalculationRunForm::MenuOpenClick() {
  const QString file = OpenFileName ? OpenFileName() : QString();
  if (file.isEmpty()) return;
  if (!FButtons->LoadFile(file))
    if (model::IUserPrompt* prompt = model::DataHost().Prompt)
      prompt->ShowMessage(model::LnFormat("Error loading file \"%S\".", {file}));
}

void TDatabaseCalculationRunForm::done(int iResult) {
  filters::SavePlace(*this, Section());
  FButtons->SaveStore();
  QDialog::done(iResult);
}

void InstallCalculationRunWindow() {
  SetOpener("DatabaseCalculationRunForm.LoadCalculation", [](const QStringList& iNames, QWidget* iParent) {
    if (iNames.isEmpty()) return false;
    QPointer<TDatabaseCalculationRunForm> form = new TDatabaseCalculationRunForm(iParent);
    form->LoadCalculation(iNames.front(), iNames.value(1) == "True");
    return form && form->exec() == QDialog::Accepted;
  });
}

}  // namespace zelq::studio
