/*
 * Runs the main window of a worksheet program, from logon to logoff and close. Session notices are
 * sent on as global messages, and Messenger answers them by switching the window between its
 * logged-on and logged-off look. State condenses the connection, the design mode and the focused
 * worksheet into flags, which UpdateMenus applies to the actions and the icon bar. Commands that
 * change or end the session close the worksheets first and stop when one refuses. SetTabs has to
 * come before the commands, several of which use FTabs without testing it.
 */
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "zelq/client/TextHelpers.h"
#include "zelq/data/WaitCursor.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/Shell.h"
#include "zelq/widgets/SmallDialogs.h"

namespace zelq::widgets {

using model::LnStr;

TShellWindow::TShellWindow(std::unique_ptr<TShellGlobals> iGlobals, TShellOptions iOptions)
    : FShell(std::move(iGlobals)),
      FOptions(std::move(iOptions)),
      FDesigner(std::make_unique<TNoDesigner>()),
      FPrinting(std::make_unique<TNoPrinting>()),
      FFiles(std::make_unique<TNoWorksheetFiles>()) {
  Named(this, FOptions.FormName, FOptions.Caption);
  setWindowTitle(FOptions.Caption);
  // The tool bars of every window of the program get their commands' pictures.
  AssignToolBarImagesOnShow();
}

TShellWindow::~TShellWindow() {
  // The message targets hold this window and the session's notice sends to them. Both are emptied
  // before the Logoff below, whose notice would otherwise reach a window being destroyed.
  model::SetMessengerTargets({});
  FShell->Session.SetNotify({});
  // A session the close left open ends here without a nested event loop: none may serve the
  // events of a window that is half gone.
  FShell->Runner.SetThreaded(false);
  FShell->Session.Logoff(false);
  // The worksheets go before the globals they were made with; the other children go after this,
  // and their last signals find nobody here.
  if (FTabs) {
    // Removing tabs can emit currentChanged, which SetTabs ties to UpdateMenus; State would then
    // ask a tab widget that is itself being destroyed.
    disconnect(FTabs, nullptr, this, nullptr);
    delete FTabs;
    FTabs = nullptr;
  }
  RemoveDataHost();
}

void TShellWindow::InstallDataHost(bool iPhone) {
  TShellGlobals& g = *FShell;
  model::TDataHost& h = model::InstallDataServices(g.Connection, g.Runner, g.Prompt);
  // These functions refer to the window's globals without owning them, so the host must be cleared
  // before the globals go. The destructor does so through RemoveDataHost.
  h.LoadStore = [&g] { return g.LoadStore(); };
  h.SaveStore = [&g](const client::TIniStore& iStore) { g.SaveStore(iStore); };
  h.Window = this;
  // As a shared_ptr<void> the wait can be held without knowing its type; it is destroyed with its
  // last holder.
  h.KeepWait = [] { return std::shared_ptr<void>(std::make_shared<data::TKeptWait>()); };
  // The host may outlast the window, so a QPointer is held, which turns null when the window is
  // deleted.
  h.RaiseMainWindow = [window = QPointer<QWidget>(this)] {
    if (!window) return;
    window->raise();
    window->activateWindow();
  };
  h.Phone = iPhone;
  h.DesignMode = [&g] { return g.DesignMode; };
  const QLocale locale;
  // Only the first character of a separator is used. A German locale gives a comma here and a
  // point for thousands; an empty separator falls back to the point here and the comma below.
  h.Decimal = locale.decimalPoint().isEmpty() ? U'.' : char32_t(locale.decimalPoint().at(0).unicode());
  h.Thousands = locale.groupSeparator().isEmpty() ? U',' : char32_t(locale.groupSeparator().at(0).unicode());
}

void TShellWindow::RemoveDataHost() {
  // The host is shared by the whole program. It is cleared only while it still uses this window's
  // connection, so one installed since for another connection stays.
  if (model::DataHost().Connection == &FShell->Connection) model::DataHost() = {};
}

void TShellWindow::InstallMessenger() {
  FShell->Session.SetNotify([](client::TSession::TNotice n) {
    model::SendGlobalMessage(n == client::TSession::snLogon ? model::mkDatabaseLogon : model::mkDatabaseLogoff);
  });
  // The targets are functions, so FTabs is read when they are called. This may therefore run
  // before SetTabs; until then the list of frames is empty.
  model::SetMessengerTargets({[this] { return static_cast<QObject*>(this); },
                              [this] { return FTabs ? FTabs->Frames() : std::vector<QObject*>{}; },
                              FOptions.ExactClasses});
}

void TShellWindow::SetTabs(TShellTabs* iTabs) {
  FTabs = iTabs;
  // Rules over the focused worksheet follow it.
  connect(FTabs, &QTabWidget::currentChanged, this, [this] { UpdateMenus(); });
  connect(FTabs, &TWorksheetTabs::FrameStateChanged, this, [this] { UpdateMenus(); });
  connect(FTabs, &TShellTabs::Saved, this, [this] { FilesChanged(); });
}

void TShellWindow::BuildActions(std::vector<TActionRow> iRows, TIconBar* iBar,
                                const std::vector<QString>& iBarEntries) {
  FActions = new TActionTable(FOptions.Pictures, std::move(iRows), this);
  FActions->Build(*this);
  FIconBar = iBar;
  if (FIconBar) {
    FIconBar->SetEntries(*FActions, iBarEntries);
    addToolBar(FIconBar);
  }
}

QAction* TShellWindow::Action(const QString& iName) const { return FActions ? FActions->Action(iName) : nullptr; }

TState TShellWindow::State() const {
  const auto& c = FShell->Connection;
  TState s = 0;
  if (FShell->DesignMode) s |= sfDesignMode;
  // Logged off, the design mode is the only flag that can be set.
  if (!c.Active()) return s;
  const std::string user = client::UpperTrim(c.User);
  s |= sfLoggedOn;
  if (c.Designer) s |= sfDesigner;
  if (c.Admin) s |= sfAdmin;
  // Not offered to domain users or to these two accounts. The name is compared in upper case, so
  // "sys" is excluded as well.
  if (c.Domain.empty() && user != "SYS" && user != "DEMO") s |= sfMayChangePassword;
  if (const model::TFrame* f = FTabs ? FTabs->FocusedFrame() : nullptr) {
    s |= sfWorksheet;
    if (f->Modified()) s |= sfModified;
  }
  return s;
}

void TShellWindow::UpdateMenus() {
  if (!FActions) return;
  const TState state = State();
  FActions->Update(state);
  // Both conditions count: a bar switched off through FIconBarShown stays hidden after a logon.
  if (FIconBar) FIconBar->setVisible(FIconBarShown && Holds(state, sfLoggedOn));
}

// The flag is set before the message goes out, because the answer to mkDesignerChange reads it to
// show or hide the panes.
void TShellWindow::SetDesignMode(bool iOn) {
  FShell->DesignMode = iOn;
  // The worksheets show their grid lines in design mode.
  if (FTabs) FTabs->SetDesignMode(iOn);
  model::SendGlobalMessage(model::mkDesignerChange);
}

void TShellWindow::Messenger(const model::TMessenger& iNotice) {
  auto& c = FShell->Connection;
  switch (iNotice.Kind) {
    case model::mkDatabaseLogon:
      setWindowTitle(FOptions.Caption);
      if (FLabelStatus)
        FLabelStatus->setText(
            QString::fromStdString(c.User + "@" + c.Host + ":" + std::to_string(c.Port) + "/" + c.Database));
      ShowWorksheets(true);
      UpdateMenus();
      // Needs both a user with designer rights and a window that designs; otherwise a logon turns
      // design mode off.
      SetDesignMode(c.Designer && Designs());
      AfterLogon();
      if (!client::Trim(c.Worksheet).empty()) {
        const QString start = QString::fromStdString(client::Trim(c.Worksheet));
        // The connection's name counts from the folder, which is put in front without FileNameOf's
        // test for one already there. The true marks the start worksheet, which Close may leave
        // open.
        FTabs->Load(FTabs->Rules().FolderInFileName ? FTabs->Rules().Folder + start : start, true);
      }
      break;
    case model::mkDatabaseLogoff:
      setWindowTitle(FOptions.Caption);
      if (FLabelStatus) FLabelStatus->clear();
      ShowWorksheets(false);
      AfterLogoff();
      UpdateMenus();
      SetDesignMode(false);
      break;
    case model::mkDesignerChange:
      ShowPanes(FShell->DesignMode);
      UpdateMenus();
      break;
    default: OtherNotice(iNotice); break;
  }
}

void TShellWindow::SetDesigner(std::unique_ptr<IDesignerCommands> iDesigner) {
  FDesigner = iDesigner ? std::move(iDesigner) : std::make_unique<TNoDesigner>();
}

void TShellWindow::SetWorksheetFiles(std::unique_ptr<IWorksheetFiles> iFiles) {
  FFiles = iFiles ? std::move(iFiles) : std::make_unique<TNoWorksheetFiles>();
}

void TShellWindow::SetPrinting(std::unique_ptr<IPrintCommands> iPrinting) {
  FPrinting = iPrinting ? std::move(iPrinting) : std::make_unique<TNoPrinting>();
}

void TShellWindow::CommandLogon() {
  if (!FTabs->CloseAll(ckAll)) return;
  // One logon dialog at a time: a second command raises the one that is there.
  if (FLogon) {
    FLogon->raise();
    return;
  }
  FLogon = NewLogonDialog();
  connect(FLogon, &QDialog::finished, this, [this] {
    // The dialog ended without a connection, so the button is ready for another try.
    if (!FShell->Connection.Active() && FButtonLogon) FButtonLogon->setFocus();
  });
  ShowLogonDialog(*FLogon);
}

// Returns at once, unlike exec(); the outcome arrives through the finished signal.
void TShellWindow::ShowLogonDialog(TLogonDialog& iDialog) { iDialog.open(); }

void TShellWindow::CommandLogoff() {
  // The worksheets close while the session is still active, since saving them needs the
  // connection. A refusal leaves the user logged on.
  if (!FShell->Connection.Active() || !FTabs->CloseAll(ckAll)) return;
  FShell->Session.Logoff(true);
  if (FButtonLogon) FButtonLogon->setFocus();
}

void TShellWindow::CommandChangePassword() {
  OpenPasswordDialog(FShell->Session, *FShell->Prompt, FOptions.PasswordForm, this);
}

void TShellWindow::CommandOpen() {
  const model::TFrame* focused = FTabs->FocusedFrame();
  QString file;
  // A blank name counts as a cancel.
  if (!FFiles->AskOpen(focused ? focused->FileName() : QString(), file) || file.trimmed().isEmpty()) return;
  FTabs->Load(file, false);
}

void TShellWindow::CommandNew(const QString& iProposal) {
  const model::TFrame* focused = FTabs->FocusedFrame();
  QString file;
  // The caller's proposal comes first, then the focused worksheet's name; without either, the
  // dialog starts empty.
  if (!FFiles->AskNew(iProposal.isEmpty() && focused ? focused->FileName() : iProposal, file)) return;
  FTabs->New(FTabs->FileNameOf(file));  // a new file is shown when it is saved
}

void TShellWindow::CommandSaveAs() {
  model::TFrame* frame = FTabs->FocusedFrame();
  if (!frame) return;
  QString file;
  if (!FFiles->AskSaveAs(frame->FileName(), file)) return;
  FTabs->SaveAs(FTabs->FileNameOf(file));
}

void TShellWindow::CommandInfos() {
  WithWorksheet([this](model::TFrame& f) { OpenInfos(f, FShell->DesignMode); });
}

void TShellWindow::CommandAbout() { (new TAboutDialog(FOptions.AboutForm, FOptions.Product, this))->open(); }

void TShellWindow::CommandUndo() { FTabs->Undo(); }
void TShellWindow::CommandRedo() { FTabs->Redo(); }

void TShellWindow::WithWorksheet(const std::function<void(model::TFrame&)>& iFrameCommand) {
  if (model::TFrame* f = FTabs->FocusedFrame())
    iFrameCommand(*f);
  else
    FShell->Prompt->ShowMessage(LnStr("No worksheet."));
}

std::function<void()> TShellWindow::DesignerWindow(void (IDesignerCommands::*iCommand)(model::TFrame&)) {
  // Designer() is asked only when the command runs, so actions can be built before SetDesigner is
  // called.
  return [this, iCommand] { WithWorksheet([this, iCommand](model::TFrame& f) { (Designer().*iCommand)(f); }); };
}

std::function<void()> TShellWindow::PrintCommand(void (IPrintCommands::*iCommand)(model::TFrame&)) {
  return [this, iCommand] { WithWorksheet([this, iCommand](model::TFrame& f) { (Printing().*iCommand)(f); }); };
}

void TShellWindow::KeyDelete(const std::function<void()>& iClear) {
  if (!FShell->DesignMode) return;
  // Text fields keep their own Delete.
  QWidget* focus = QApplication::focusWidget();
  if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
      qobject_cast<QPlainTextEdit*>(focus) || (qobject_cast<QComboBox*>(focus) && focus->property("editable").toBool()))
    return;
  // A read-only text has no use for Delete, so the key goes on to iClear, as it does when nothing
  // has the focus.
  if (auto* text = qobject_cast<QTextEdit*>(focus); text && !text->isReadOnly()) return;
  iClear();
}

void TShellWindow::keyPressEvent(QKeyEvent* iEvent) {
  if (!RestoreDesignSize(*this, *iEvent)) QMainWindow::keyPressEvent(iEvent);
}

void TShellWindow::closeEvent(QCloseEvent* iEvent) {
  if (!FTabs->CloseAll(ckAll)) {
    iEvent->ignore();
    return;
  }
  // Read again just before writing, so that settings saved while the window was open are kept and
  // only the window's state is added.
  client::TIniStore store = FShell->LoadStore();
  SaveWindowState(store);
  FShell->SaveStore(store);
  FShell->Session.Logoff(false);
  iEvent->accept();
}

}  // namespace zelq::widgets
