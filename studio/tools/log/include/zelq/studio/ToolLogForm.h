#pragma once
// The log viewer TToolLogForm ("Log File"): reads local log files of the server and the studio
// (client/LogParser.h) and shows one row a record of all opened files together, sorted by
// time; the opened files are listed on the left (Open, Close, Reload). A double click on a record
// shows it in the Log Record dialog. Nothing is asked of the server. Non-modal and single; frees
// itself when closed. User-interface thread only.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/LogParser.h"
#include "zelq/studio/IntTool.h"
#include "zelq/studio/RecordsTools.h"
#include "zelq/studio/ToolConsoleForm.h"

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;

namespace zelq::studio {

class TEditorLogRecordForm;

class TToolLogForm : public QMainWindow, public IIntTool {
  Q_OBJECT
  Q_INTERFACES(zelq::studio::IIntTool)
public:
  // The record grid's columns, in this order.
  enum TColumn {
    lcFullFile,
    lcFile,
    lcDirectory,
    lcDateTime,
    lcKind,
    lcUser,
    lcClientIP,
    lcServerIP,
    lcInput,
    lcInputText,
    lcInputComment,
    lcOutput,
    lcOutputText,
    lcStatistic,
    lcCount
  };

  explicit TToolLogForm(TToolHost iHost, QWidget* iParent = nullptr);
  ~TToolLogForm() override;

  // Restores the place, then brings the open dialog up as soon as the window shows.
  void LoadLog();

  void MenuFilesOpenClick();
  void MenuFilesCloseClick();
  void MenuFilesReloadClick();
  void GridFilesViewCellDblClick();
  void GridRecordsViewCellDblClick();
  // Lists the file when new (asking first when iAsk and it is listed already) and reads it.
  void LoadLogFile(const QString& iFile, bool iAsk);

  // The files listed and the records shown, as the grids hold them.
  QStringList Files() const;
  int RecordCount() const { return FRecordTable->RecordCount(); }
  // How the record dialog is shown (empty: modally).
  std::function<void(TEditorLogRecordForm&)> ShowRecord;

  QToolBar *BarFiles = nullptr, *BarRecords = nullptr;
  QAction *MenuFilesOpen = nullptr, *MenuFilesClose = nullptr, *MenuFilesReload = nullptr;
  QMenu* PopupFiles = nullptr;
  widgets::TBandedView* GridFilesView = nullptr;
  widgets::TBandedView* GridRecordsView = nullptr;
  TRecordsTools* Records = nullptr;
  QPushButton* ButtonClose = nullptr;
  QSplitter* Splitter = nullptr;

protected:
  void closeEvent(QCloseEvent* iEvent) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void ParseLogFile(const QString& iFile);
  void RemoveLogRecords(const QString& iFile);
  void ShowFiles();
  void ShowRecords();
  std::vector<QString> SelectedFiles() const;
  void FormCreate();
  void FormClose();
  TToolHost FHost;
  QStringList FFiles;
  // What the grids show, and the only copy of the records read.
  std::shared_ptr<client::TCommandTable> FFileTable, FRecordTable;
  bool FClosed = false;
};

}  // namespace zelq::studio
