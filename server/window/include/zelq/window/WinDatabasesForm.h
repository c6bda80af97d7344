#pragma once
// The window "Active Databases": the databases the server has loaded, and their creation,
// load, save, reload and unload without a client. Every command and every reading of the
// list runs on the window's job thread; the window shows it and stays responsive. Keeps its
// size and position in the server's window settings. Frees itself when closed.
// User-interface thread only.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "zelq/window/WindowJobs.h"

class QTableWidget;
class QPushButton;

namespace zelq::window {

class TWinStartForm;
struct TDatabaseRow;

class TWinDatabasesForm : public QDialog {
  Q_OBJECT
public:
  TWinDatabasesForm(TWinStartForm& iMain, QWidget* iParent);

  // Refills the grid; the row of iSelect (or, when empty, of the selected row) is selected.
  void ShowDatabases(const QString& iSelect = {});
  // The grid's data rows as shown: name, directory, saved.
  int RowCount() const;
  QString Cell(int iRow, int iColumn) const;

public slots:
  void CreateDatabase();
  void LoadDatabase();
  void SaveDatabase();
  void ReloadDatabase();
  void UnloadDatabase();

signals:
  // After every refill of the grid.
  void Shown();

public:
  void done(int iResult) override;

private:
  void FillGrid(const std::vector<TDatabaseRow>& iRows, const QString& iSelect);
  bool SelectedRow(QString& oName, QString& oDirectory) const;
  // Runs a command on the job thread; iSucceeded runs on the user-interface thread when it
  // succeeded, its output is shown when it failed, nothing happens when the database is gone.
  void RunCommand(TJobKind iJob, const std::string& iCommand, std::vector<std::string> iParameters,
                  const QString& iDatabase, std::function<void()> iSucceeded);
  // The question "<verb> database "<name>"?" on the selected row, and the command on Yes.
  void AskAndRun(const QString& iVerb, TJobKind iJob, const std::string& iCommand);
  void EnableDisable();

  TWinStartForm& FMain;
  QTableWidget* FGrid;
  std::vector<QPushButton*> FButtons;
  QString FPendingSelect;
  bool FRefillPending = false;
};

}  // namespace zelq::window
