#pragma once
// The script text window TDatabaseScriptTextForm: a stored script's source in the coloured
// editor of its language, the database's objects on the left and the server's script commands
// (with the script's output fields) on the right to insert by double click, Enter or drag; it
// checks the text on the server and selects the row of the reported error, saves it on OK, and
// runs the script through the run dialog, saving first when asked. A text that failed to load
// is never saved over the stored one. User-interface thread only.
#include <QDialog>
#include <functional>

#include "zelq/studio/AdminFrame.h"

class QLabel;
class QSplitter;
class QStandardItemModel;
class QTreeView;

namespace zelq::data {
class TDatabaseTreeModel;
}
namespace zelq::sourceedit {
class TSourceEdit;
}

namespace zelq::studio {

class TDatabaseScriptTextForm : public QDialog {
  Q_OBJECT
public:
  explicit TDatabaseScriptTextForm(QWidget* iParent = nullptr);
  void LoadScript(const QString& iScript);
  QString Language() const { return FLanguage; }
  QString Quote() const { return FQuote; }
  QString Comment() const { return FComment; }
  QString FileName() const { return FFile; }
  bool Modified() const { return FModified; }

  void ButtonOKClick();
  void ButtonCancelClick() { reject(); }
  // SET SCRIPT of the editor's lines; false (shown) when refused or the text was never loaded.
  bool Save();
  void MenuTextCheckClick();
  void MenuTextRunClick();
  void MenuEditChangeCommentClick();
  void MenuEditFindClick();
  // A local text file into the editor (UTF-8, else Windows-1252), or the editor's
  // text into one (UTF-8, CR LF); the chosen name without its folder is the next proposal.
  void MenuFileOpenClick();
  void MenuFileSaveClick();
  // The local file of "Open" (iSave false) or "Save", iProposal the proposed name; empty when
  // cancelled. Unset: Qt's own file dialog.
  std::function<QString(bool iSave, const QString& iProposal)> AskFile;
  void TreeDatabaseDblClick();
  void TreeCommandsDblClick();
  // What a node of either tree inserts: "[name]" for an object, a command's syntax; empty for
  // headings and groups.
  QString DatabaseText() const;
  QString CommandText() const;

  QWidget *PanelLeft, *PanelRight;
  QSplitter* Splitter;
  QToolBar *BarDatabase, *BarText, *BarCommands;
  QAction *MenuDatabaseExpand, *MenuDatabaseCollapse, *MenuCommandsExpand, *MenuCommandsCollapse;
  QAction *MenuEditUndo, *MenuEditCut, *MenuEditCopy, *MenuEditPaste, *MenuEditClear, *MenuEditSelectAll, *MenuEditFind,
      *MenuEditChangeComment, *MenuTextRun, *MenuTextCheck;
  QAction *MenuFileOpen, *MenuFileSave;
  QMenu *MenuFile, *MenuEdit;
  QTreeView *TreeDatabase, *TreeCommands;
  QStandardItemModel* CommandModel;
  data::TDatabaseTreeModel* DatabaseModel;
  sourceedit::TSourceEdit* Memo;
  QLabel* LabelDescription;
  QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  QString Section() const { return "Form\\DatabaseScriptTextForm"; }
  void LoadLanguage();
  void LoadText();
  void LoadDatabase();
  void LoadCommands();
  void LoadFields();
  void AddCommand(const QString& iName, const QString& iSyntax, const QString& iGroup, bool iComplete);
  QString FScript, FLanguage = "Pascal", FQuote = "'", FComment = "//", FFile;
  bool FModified = false, FLoaded = false;
};

// Installs "DatabaseScriptTextForm.LoadScript" (the script's name).
void InstallScriptTextWindows();

}  // namespace zelq::studio
