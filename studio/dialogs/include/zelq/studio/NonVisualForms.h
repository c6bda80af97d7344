#pragma once
// The dialogs the inspector opens on the list properties of the worksheet's non-visual
// components; each writes the lines back through the worksheet's edit API only on OK:
// - TEditorReplacesForm ("Replaces"): a component's Replaces list as Name and Value rows, the
//   list's own separator ("=", or a TAB for a mail component's) between them;
// - TEditorContainerForm ("Container"): a container's Objects, the worksheet's runnable
//   non-visual components offered beside them;
// - TEditorCommandForm ("Command"): a server command's Text, with the database tree and the
//   server's command catalogue (SHOW COMMANDS, and SHOW COMMAND for a command's parameters) to
//   insert from, and text files to open and save;
// - TEditorAttachmentsForm ("Attachments"): a mail component's attached files.
// None of them runs anything. User-interface thread only; the catalogue's requests block it.
#include <QStringList>
#include <functional>

#include "zelq/properties/ValueDialogs.h"

class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStandardItemModel;
class QToolBar;
class QTreeView;

namespace zelq::data {
class TDatabaseTreeModel;
}

namespace zelq::studio {

class TEditorGrid;

// A memo's Edit commands into iMenu, named iPrefix and the command (Cut, Copy, Paste, Clear,
// SelectAll); each focuses the memo first.
void AddMemoEdit(QWidget* iOwner, QMenu* iMenu, QPlainTextEdit* iMemo, const QString& iPrefix);

// The separator of a component's Replaces lines: a TAB for a component whose class is a mail
// component's (it publishes Attachments), else "=".
QChar ReplacesSeparator(const model::TComponent& iComponent);

class TEditorReplacesForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorReplacesForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadComponent(model::TComponent* iComponent);
  void DoOK() override;
  void New();
  void DeleteSelected();
  // First, Up, Down, Last: the focused row's name and value exchanged with that row's.
  void Exchange(int iKind);

  TEditorGrid* GridReplacesView;
  QPushButton *ButtonNew, *ButtonDelete, *ButtonFirst, *ButtonUp, *ButtonDown, *ButtonLast;
  struct TRow {
    QString Name, Value;
  };
  const std::vector<TRow>& Rows() const { return FRows; }

protected:
  void done(int iResult) override;

private:
  void Fill(int iFocus);
  QPointer<model::TComponent> FComponent;
  QChar FSeparator = '=';
  std::vector<TRow> FRows;
};

class TEditorContainerForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorContainerForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadContainer(model::TComponent* iContainer);
  void DoOK() override;
  // The candidate's name as the memo's last line, unless a line says it already (any case).
  void AddObject(const QString& iName);
  const QStringList& Candidates() const { return FCandidates; }

  QSplitter* Splitter;
  TEditorGrid* GridObjectsView;
  QToolBar* BarMemo;
  QPlainTextEdit* MemoObjects;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  QPointer<model::TComponent> FContainer;
  QStringList FCandidates, FKinds;
  std::vector<int> FImages;
};

class TEditorCommandForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorCommandForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadCommand(model::TComponent* iCommand);
  void DoOK() override;
  // The trees read again from the server (iKeep: their expanded and focused nodes survive).
  void LoadDatabase(bool iKeep);
  void LoadCommands(bool iKeep);
  // What a double click or a drop of a node inserts at the caret: "[name]" of a database node,
  // a command's name and its parameter lines (SHOW COMMAND); nothing for a top node.
  void InsertDatabaseNode(const QModelIndex& iIndex);
  void InsertCommandNode(const QModelIndex& iIndex);
  void OpenFile();
  void SaveFile();
  QString FileName() const { return FFile; }
  // The file dialogs (tests put their own): a path, or empty when cancelled.
  std::function<QString()> ChooseOpenFile;
  std::function<QString(const QString& iProposal)> ChooseSaveFile;

  QSplitter* Splitter;
  QWidget *PanelLeft, *PanelRight;
  QToolBar *BarDatabase, *BarInput, *BarCommands;
  QTreeView *TreeDatabase, *TreeCommands;
  data::TDatabaseTreeModel* DatabaseModel;
  QStandardItemModel* CommandsModel;
  QPlainTextEdit* MemoInput;

protected:
  void done(int iResult) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  QPointer<model::TComponent> FCommand;
  QString FFile;
};

class TEditorAttachmentsForm : public inspector::TValueDialog {
  Q_OBJECT
public:
  TEditorAttachmentsForm(model::IUserPrompt& iPrompt, QWidget* iParent);
  void LoadFiles(model::TComponent* iComponent, const QString& iProperty);
  void DoOK() override;
  // The chosen paths appended, each once (any case).
  void AddFiles(const QStringList& iFiles);
  // From the last line to the first: a line that is no comment and names no existing file goes.
  void Check();
  std::function<QStringList()> ChooseFiles;

  QToolBar* BarFiles;
  QPlainTextEdit* MemoFiles;

private:
  QPointer<model::TComponent> FComponent;
  QString FProperty;
};

}  // namespace zelq::studio
