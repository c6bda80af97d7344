#pragma once
// The script component's source window TEditorSourceCodeForm ("Script"): the coloured editor of
// the script's language, the worksheet's objects and the database's objects on the left and the
// script library's catalogue on the right, each inserting its node's text by double click or
// drag; Check compiles the text without touching the component and selects the row of an
// error; Change Comment toggles the language's line comment; local text files are read and
// written; the one find and replace window of the source editors. Only OK changes the
// component, as one edit of its worksheet. User-interface thread only.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "zelq/model/Component.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/widgets/WorksheetView.h"

class QAction;
class QLabel;
class QSplitter;
class QStandardItemModel;
class QToolBar;
class QTreeView;

namespace zelq::data {
class TDatabaseTreeModel;
}
namespace zelq::sourceedit {
class TSourceEdit;
}

namespace zelq::studio {

// One entry of the editor's command catalogue: a group text "Top" or "Top=Sub" (a string list
// member of a component, such as "Mail=.Text").
struct TSourceCatalogueRow {
  QString Name, Syntax, Group;
};
// The catalogue in the order the editor lists it: the library's functions (alphabetically, each
// under its own group), the constants and variables, then the members of the worksheet's
// component kinds and the remaining library functions by group.
const std::vector<TSourceCatalogueRow>& SourceCodeCatalogue();

class TEditorSourceCodeForm : public QDialog {
  Q_OBJECT
public:
  // The objects tree's and the commands tree's columns.
  enum { ocSort, ocName, ocColor };
  enum { ccName, ccSyntax, ccGroup };
  TEditorSourceCodeForm(model::IUserPrompt& iPrompt, QWidget* iParent = nullptr);
  ~TEditorSourceCodeForm() override;

  // The script component whose SourceCode the window edits.
  void LoadScript(model::TComponent& iScript);
  model::TComponent* Script() const { return FScript; }
  QString Comment() const { return FComment; }
  QString FileName() const { return FFile; }

  void ButtonOKClick();
  void MenuFileOpenClick();
  void MenuFileSaveClick();
  void MenuEditFindClick();
  void MenuEditChangeCommentClick();
  void MenuScriptCheckClick();
  void TreeObjectsDblClick();
  void TreeDatabaseDblClick();
  void TreeCommandsDblClick();
  // What the focused node of each tree inserts; empty for the nodes that insert nothing.
  QString ObjectText() const;
  QString DatabaseText() const;
  QString CommandText() const;
  // The local file of Open (iSave false) or Save, iProposal the proposed name; empty when
  // cancelled. Unset: Qt's own file dialog.
  std::function<QString(bool iSave, const QString& iProposal)> AskFile;

  QWidget *PanelLeft, *PanelObjects, *PanelDatabase, *PanelRight;
  QSplitter *Splitter, *SplitterLeft;
  QToolBar *BarObjects, *BarDatabase, *BarScript, *BarCommands;
  QTreeView *TreeObjects, *TreeDatabase, *TreeCommands;
  QStandardItemModel *ObjectsModel, *CommandsModel;
  data::TDatabaseTreeModel* DatabaseModel;
  sourceedit::TSourceEdit* Memo;
  QLabel* LabelDescription;
  QAction *MenuFileOpen, *MenuFileSave, *MenuEditUndo, *MenuEditCut, *MenuEditCopy, *MenuEditPaste, *MenuEditClear,
      *MenuEditSelectAll, *MenuEditFind, *MenuEditChangeComment, *MenuScriptCheck, *MenuObjectsExpand,
      *MenuObjectsCollapse, *MenuDatabaseExpand, *MenuDatabaseCollapse, *MenuCommandsExpand, *MenuCommandsCollapse;
  class QPushButton *ButtonOK, *ButtonCancel;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iWatched, QEvent* iEvent) override;

private:
  void LoadObjects();
  void LoadDatabase();
  void LoadCommands();
  QString Section() const { return "Form\\" + objectName(); }

  model::IUserPrompt& FPrompt;
  QPointer<model::TComponent> FScript;
  QString FComment = "//";
  QString FFile;
};

// Edits the component's SourceCode in the window, modally; true when OK changed it.
bool EditSourceCode(model::TComponent& iScript, model::IUserPrompt& iPrompt, QWidget* iParent);
// Gives the inspector's SourceCode rows (TInspectorSourceCode) the window as their dialog.
void InstallSourceCodeEditor(widgets::TGuiRegistry& ioGui);

}  // namespace zelq::studio
