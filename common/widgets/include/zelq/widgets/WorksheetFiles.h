#pragma once
// What the main windows' New, Save As and Open ask of the file dialogs: a server file for a new
// worksheet (iProposal: the folder and name proposed), for the focused one under another name,
// or one to open (in the folder of iFocused). True with the chosen file as the program's tabs
// name their files, false when the user cancelled. The shell holds the do-nothing form below
// until the program installs its dialogs (TShellWindow::SetWorksheetFiles). User-interface
// thread only.
#include <QString>

namespace zelq::widgets {

class IWorksheetFiles {
public:
  virtual ~IWorksheetFiles() = default;
  virtual bool AskNew(const QString& iProposal, QString& oFile) = 0;
  virtual bool AskSaveAs(const QString& iFocused, QString& oFile) = 0;
  virtual bool AskOpen(const QString& iFocused, QString& oFile) = 0;
};

class TNoWorksheetFiles : public IWorksheetFiles {
public:
  bool AskNew(const QString&, QString&) override { return false; }
  bool AskSaveAs(const QString&, QString&) override { return false; }
  bool AskOpen(const QString&, QString&) override { return false; }
};

}  // namespace zelq::widgets
