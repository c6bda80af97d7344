#pragma once
// The command console TToolConsoleForm ("Console"): free command text typed into an input,
// run with Run (F5) request by request (a line of two or more "-" separates them), the last
// reply's result table in a grid and its statistic on a second page. Beside the input the
// database tree, whose pop-up writes request templates into the input, and the tree of the
// server's commands, whose double click inserts a command's parameter list. Inputs that ran
// are kept as recent inputs (RecentList.h: secrets masked; an input still holding a mask is
// refused). Non-modal and single; frees itself when closed. User-interface thread only.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "zelq/client/Command.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/RecentList.h"
#include "zelq/client/Session.h"
#include "zelq/data/ResultModels.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/studio/IntTool.h"
#include "zelq/studio/RecordsTools.h"

class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeView;

namespace zelq::studio {

// What a tool window reaches of the studio.
struct TToolHost {
  client::TConnection* Connection = nullptr;
  client::IRequestRunner* Runner = nullptr;
  model::IUserPrompt* Prompt = nullptr;
  std::function<client::TIniStore()> Load;
  std::function<void(const client::TIniStore&)> Save;
  // Logged on (the pop-up's condition besides the user's administration right).
  std::function<bool()> LoggedOn;
  // The main window's Save Database.
  std::function<void()> SaveDatabase;
  // The file dialogs: a chosen file, or empty when cancelled. Empty functions: Qt's own dialogs.
  std::function<QStringList(const QString& iFilter, bool iSeveral)> OpenFileNames;
  std::function<QString(const QString& iFilter, const QString& iProposal)> SaveFileName;
};

class TToolConsoleForm : public QMainWindow, public IIntTool {
  Q_OBJECT
  Q_INTERFACES(zelq::studio::IIntTool)
public:
  TToolConsoleForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TToolConsoleForm() override;

  void LoadConsole();
  void UpdateAll();

  // The bar's handlers.
  void MenuInputRunClick();
  void MenuInputOpenClick();
  void MenuInputSaveClick();
  void MenuInputCommentClick();
  void MenuInputPriorClick();
  void MenuInputNextClick();
  void MenuInputRecentPopup();
  void MenuInputRecentListClick(int iEntry);
  void MenuInputRecentClearClick();
  void MenuDecimalPlacesClick();
  // The database tree's pop-up (false: no menu for the focused node) and an entry of it.
  bool TreeDatabaseContextPopup();
  void MenuPopupDatabaseClick(const QString& iItem);
  void TreeDatabaseDblClick();
  void TreeCommandsDblClick();
  void MenuPopupCommandsShowCommandsClick();
  // A drop on the input: accepted from the database tree (an object, not a header), the command
  // tree (a command) and the result grid (a cell); what the double click would insert.
  bool MemoInputDragOver(QObject* iSource) const;
  void MemoInputDragDrop(QObject* iSource, bool iBrackets);
  // iBrackets: the Ctrl key held.
  void GridRecordsViewCellDblClick(bool iBrackets);

  const client::TRecentList& Recent() const { return FRecent; }
  QString File() const { return FFile; }
  QString DecimalFormat() const;
  void LoadCommandTree(bool iKeepState);
  void LoadDatabaseTree(bool iKeepState);

  QTreeView* TreeDatabase = nullptr;
  QTreeView* TreeCommands = nullptr;
  QPlainTextEdit* MemoInput = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget *TabRecords = nullptr, *TabStatistic = nullptr;
  widgets::TBandedView* GridRecordsView = nullptr;
  QPlainTextEdit* MemoStatistic = nullptr;
  QToolBar *BarCommand = nullptr, *BarDatabase = nullptr, *BarRecords = nullptr, *BarCommands = nullptr;
  QToolButton *MenuInputFile = nullptr, *MenuInputEdit = nullptr, *MenuInputRecent = nullptr;
  QMenu *MenuInputRecentItems = nullptr, *PopupDatabase = nullptr, *PopupCommands = nullptr;
  QAction *MenuInputOpen = nullptr, *MenuInputSave = nullptr, *MenuInputCut = nullptr, *MenuInputCopy = nullptr,
          *MenuInputPaste = nullptr, *MenuInputClear = nullptr, *MenuInputSelectAll = nullptr,
          *MenuInputComment = nullptr, *MenuInputPrior = nullptr, *MenuInputNext = nullptr,
          *MenuInputRecentClear = nullptr, *MenuInputRun = nullptr, *MenuInputSaveDatabase = nullptr;
  QAction *MenuDatabaseExpand = nullptr, *MenuDatabaseCollapse = nullptr, *MenuDatabaseRefresh = nullptr;
  QAction *MenuCommandsExpand = nullptr, *MenuCommandsCollapse = nullptr;
  QAction* MenuPopupCommandsShowCommands = nullptr;
  QComboBox* MenuDecimalPlaces = nullptr;
  QPushButton* ButtonClose = nullptr;
  TRecordsTools* Records = nullptr;
  QSplitter *SplitterAcross = nullptr, *SplitterDown = nullptr;

protected:
  void closeEvent(QCloseEvent* iEvent) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void FormCreate();
  void FormClose();
  bool RunInput();
  void ShowResult(const client::TCommand& iCommand);
  void ShowRecent();
  void InsertText(const QString& iText);
  QString CommandName(const QModelIndex& iIndex) const;
  void ApplyDecimalFormat();
  TToolHost FHost;
  QString FFile;
  client::TRecentList FRecent;
  data::TDatabaseTreeModel* FDatabaseModel = nullptr;
  QStandardItemModel* FCommandModel = nullptr;
  // The last reply's table stays with the grid.
  std::unique_ptr<client::TCommand> FShown;
  bool FClosed = false;
};

}  // namespace zelq::studio
