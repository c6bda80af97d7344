/*
 * Connects running scripts to the studio's window: its prompts, log, worksheets, printing, wait
 * cursor and stop key. InstallStudioScriptHost places two functions in the shared script
 * environment, one making a host for a script and one reading the script settings. A host filters
 * the application's input from its construction to its destruction, so its lifetime decides how
 * long the user is locked out. Scripts can pump events through it, during which the window may
 * close, so the window is held by a guarded pointer.
 */
#include "StudioScriptHost.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>

#include "Script/Script.h"
#include "zelq/designer/PrivateMessages.h"
#include "zelq/model/Language.h"
#include "zelq/studio/WinStartForm.h"
#include "zelq/widgets/print/WorksheetPrint.h"

namespace zelq::studio {

namespace {

// While a script runs, F9 is remembered for CheckStop and other input is swallowed: a click
// that would change the worksheet under the running script waits until it has ended.
class TRunInputFilter : public QObject {
public:
  bool Pressed = false;

protected:
  bool eventFilter(QObject* iObject, QEvent* iEvent) override {
    // Returning true ends an event here. Painting, timers and close requests take the default
    // branch, so windows still redraw and the main window can be closed while events are pumped.
    switch (iEvent->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(iEvent)->key() == Qt::Key_F9) Pressed = true;
        return true;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: return true;
      default: return QObject::eventFilter(iObject, iEvent);
    }
  }
};

// "Caption|*.ext|Other|*.a;*.b" as a dialog's filter list.
QString DialogFilter(const QString& iFilter) {
  // "Caption|*.ext|Other|*.a;*.b" becomes "Caption (*.ext);;Other (*.a *.b)", the form Qt's file
  // dialogs expect. Parts are taken in pairs, so a last caption without a pattern is dropped and
  // an empty text gives no filter.
  const QStringList parts = iFilter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return filters.join(";;");
}

class TStudioScriptHost : public TComponentScriptHost {
public:
  TStudioScriptHost(TIntScript& iScript, TWinStartForm& iWindow) : TComponentScriptHost(iScript), FWindow(&iWindow) {
    // Installed on the application, the filter sees the input of all its windows, not just the
    // main one.
    qApp->installEventFilter(&FFilter);
  }
  ~TStudioScriptHost() override {
    // Qt stacks override cursors, so each one still set by this host has to be taken back, or the
    // wait cursor would outlast a script that ended without switching it off.
    qApp->removeEventFilter(&FFilter);
    while (FWaits-- > 0) QApplication::restoreOverrideCursor();
  }
  bool Batch() const override { return FWindow && FWindow->Globals().CommandLine.Batch; }
  QString UserName() const override {
    return FWindow ? QString::fromStdString(FWindow->Globals().Connection.User) : QString();
  }
  void LogLine(const QString& iText) override {
    if (FWindow && FWindow->Globals().Log) FWindow->Globals().Log->Add(iText);
  }
  void LogBlock(const QString& iHeader, const QString& iText) override {
    if (FWindow && FWindow->Globals().Log) FWindow->Globals().Log->Add(iHeader, iText);
  }
  void ShowOutput(const QString& iText) override { ShowInfo(iText); }
  void ShowInfo(const QString& iText) override {
    if (FWindow && FWindow->Globals().Prompt) FWindow->Globals().Prompt->ShowMessage(iText);
  }
  bool DoubleInput(const QString& iCaption, double& ioValue) override {
    // A batch run has nobody to answer, so the request counts as cancelled and ioValue stays as it
    // was.
    if (Batch()) return false;
    bool ok = false;
    const double value = QInputDialog::getDouble(FWindow, iCaption, iCaption, ioValue, -1e300, 1e300, 8, &ok);
    if (ok) ioValue = value;
    return ok;
  }
  bool StringInput(const QString& iCaption, QString& ioValue) override {
    if (Batch()) return false;
    bool ok = false;
    const QString value = QInputDialog::getText(FWindow, iCaption, iCaption, QLineEdit::Normal, ioValue, &ok);
    if (ok) ioValue = value;
    return ok;
  }
  QString FileDialog(bool iSave, const QString& iFile, const QString& iFilter) override {
    if (Batch()) return {};
    return iSave ? QFileDialog::getSaveFileName(FWindow, {}, iFile, DialogFilter(iFilter))
                 : QFileDialog::getOpenFileName(FWindow, {}, iFile, DialogFilter(iFilter));
  }
  void KeepWaitCursor(bool iOn) override {
    if (iOn) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ++FWaits;
    } else {
      // One call with false undoes any number of calls with true: after two of them FWaits is 2
      // and both cursors are restored.
      while (FWaits > 0) {
        QApplication::restoreOverrideCursor();
        --FWaits;
      }
    }
  }
  bool StopPressed() override {
    // Events are pumped first so that a waiting F9 reaches the filter. The flag is then read and
    // cleared, so one press is reported once.
    QCoreApplication::processEvents();
    const bool pressed = FFilter.Pressed;
    FFilter.Pressed = false;
    return pressed;
  }
  bool ProcessEvents() override {
    QCoreApplication::processEvents();
    // Tested after the pumping, since the window may have been closed or destroyed by one of those
    // events.
    return !FWindow.isNull() && FWindow->isVisible();
  }
  void CloseFocused() override {
    if (FWindow) FWindow->StudioDesigner().Messages().Post(designer::pmCloseFocused);
  }
  void Open(const QString& iFile, const QString& iScript, bool iClose) override {
    if (!FWindow) return;
    TDesignPageControl* pages = FWindow->PageControl();
    // Taken before Load, which can change the focused worksheet. If the file turns out to be the
    // one already in focus, both pointers are equal and nothing is closed.
    model::TFrame* before = pages->FocusedFrame();
    if (!pages->Load(iFile, false)) return;
    model::TFrame* opened = pages->FocusedFrame();
    // The close is posted instead of done here, as the calling script may belong to that very
    // worksheet.
    if (iClose && before && before != opened) FWindow->StudioDesigner().Messages().Post(designer::pmCloseFrame, before);
    if (opened && !iScript.trimmed().isEmpty()) RunComponentOf(*opened, iScript);
  }
  void Print() override {
    if (FWindow)
      if (model::TFrame* f = FWindow->PageControl()->FocusedFrame()) FWindow->Printing().Print(*f);
  }
  void Refresh() override {
    if (FWindow) FWindow->CommandRefresh();
  }
  // The focused worksheet as its print composes it; a failure is shown.
  void PDF(const QString& iFile, const QString& iOptions) override {
    if (!FWindow) return;
    model::TFrame* frame = FWindow->PageControl()->FocusedFrame();
    // Only a TWorksheetPrinting can write the file; with another printing object, or without a
    // focused worksheet, the call ends without a message.
    auto* printing = dynamic_cast<widgets::TWorksheetPrinting*>(&FWindow->Printing());
    QString error;
    if (frame && printing && !printing->PDF(*frame, iFile, iOptions, &error)) ShowInfo(error);
  }

private:
  static void RunComponentOf(model::TFrame& iFrame, const QString& iName) {
    // A name that is missing or belongs to another kind of component gives null, and nothing runs.
    if (auto* script = qobject_cast<TIntScript*>(iFrame.FindComponent(iName.trimmed()))) script->RunScript();
  }
  QPointer<TWinStartForm> FWindow;
  TRunInputFilter FFilter;
  int FWaits = 0;
};

}  // namespace

void InstallStudioScriptHost(TWinStartForm& iWindow) {
  // The environment is shared and can outlast the window, so both functions keep a guarded
  // pointer. Once it is null, scripts get the plain component host, and the settings come from an
  // empty store with the system's temporary folder.
  QPointer<TWinStartForm> window(&iWindow);
  ScriptEnvironment().MakeHost = [window](TIntScript& iScript) -> std::unique_ptr<IScriptHost> {
    if (!window) return std::make_unique<TComponentScriptHost>(iScript);
    return std::make_unique<TStudioScriptHost>(iScript, *window);
  };
  ScriptEnvironment().Settings = [window] {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/CalverinStudio";
    if (!window) return ReadScriptSettings(client::TIniStore(), documents, QDir::tempPath());
    auto& g = window->Globals();
    // The store is loaded on each call, so changed settings are picked up the next time they are
    // asked for.
    return ReadScriptSettings(g.LoadStore(), documents, g.Folders.TempFolder);
  };
}

void RemoveStudioScriptHost() { ResetScriptEnvironment(); }

}  // namespace zelq::studio
