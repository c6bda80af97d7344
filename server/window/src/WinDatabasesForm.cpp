/*
 * Lists the server's loaded databases in a grid and runs the create, load, save, reload and unload
 * commands on them. Work goes through the job object of the main window: a job reads rows or runs
 * a command, and the finish it returns updates the grid or shows messages. ShowDatabases reads the
 * rows and FillGrid displays them; RunCommand wraps each command started from here, and its
 * success callback normally leads back to ShowDatabases. Rows are recognised by their directory,
 * so the selection survives a refill. A refill that could not start is remembered and repeated
 * when the job object turns idle.
 */
#include "zelq/window/WinDatabasesForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BusyIndicator.h"
#include "ControlFileForm.h"
#include "WindowCommand.h"
#include "WindowMessages.h"
#include "WindowPositions.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/window/WinCreateDatabaseForm.h"
#include "zelq/window/WinDirectoryForm.h"
#include "zelq/window/WinStartForm.h"
#include "zelq/window/WindowJobs.h"

namespace zelq::window {

namespace {

const QString kSection = QStringLiteral("Form/WinDatabasesForm");

// Makes two spellings of a directory comparable: by the rules of DirectoryKey, "/Data/Sales/" and
// "/data/sales" give the same key. An empty text gives an empty key, which FillGrid takes as no
// wish for a selection.
QString DirectoryKeyText(const QString& iDirectory) {
  return QString::fromStdString(DirectoryKey(iDirectory.toStdString()));
}

QString Quoted(const QString& iName) { return QLatin1Char('"') + iName + QLatin1Char('"'); }

}  // namespace

TWinDatabasesForm::TWinDatabasesForm(TWinStartForm& iMain, QWidget* iParent)
    : QDialog(iParent), FMain(iMain), FGrid(new QTableWidget(0, 3, this)) {
  setObjectName(QStringLiteral("WinDatabasesForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Active Databases"));
  setSizeGripEnabled(true);
  FGrid->setObjectName(QStringLiteral("grid"));
  FGrid->setHorizontalHeaderLabels({QStringLiteral("Database"), QStringLiteral("Directory"), QStringLiteral("Saved")});
  FGrid->verticalHeader()->hide();
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  FGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FGrid->setWordWrap(false);
  // A double click reaches SaveDatabase even while the buttons are disabled, which is why
  // AskAndRun tests for a running job itself.
  connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this] { SaveDatabase(); });

  auto* buttons = new QHBoxLayout;
  const auto add = [&](const char* iCaption, const char* iName, auto iSlot) {
    auto* b = new QPushButton(QString::fromUtf8(iCaption), this);
    b->setObjectName(QString::fromUtf8(iName));
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in the grid
    // would then press one of these commands.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, iSlot);
    buttons->addWidget(b);
    // EnableDisable goes through this list, so a button made here is locked during a job without
    // further code. Close is made apart and stays usable.
    FButtons.push_back(b);
    return b;
  };
  add("Create", "create", &TWinDatabasesForm::CreateDatabase);
  add("Load", "load", &TWinDatabasesForm::LoadDatabase);
  add("Save", "save", &TWinDatabasesForm::SaveDatabase);
  add("Reload", "reload", &TWinDatabasesForm::ReloadDatabase);
  add("Unload", "unload", &TWinDatabasesForm::UnloadDatabase);
  add("Refresh", "refresh", [this] { ShowDatabases(); });
  buttons->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("close"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  // Escape closes the window (QDialog's own), F5 refreshes.
  auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(refresh, &QShortcut::activated, this, [this] { ShowDatabases(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FGrid, 1);
  layout->addWidget(new TBusyIndicator(FMain.Jobs(), this));
  layout->addLayout(buttons);
  connect(&FMain.Jobs(), &TWindowJobs::BusyChanged, this, [this](bool iBusy) {
    EnableDisable();
    if (!iBusy && FRefillPending) ShowDatabases(FPendingSelect);
  });
  // At least 546 by 200 and never smaller than the buttons need, at any scale.
  ensurePolished();
  // The larger of the two wins in each direction: if the buttons need 700 by 150, the minimum
  // becomes 700 by 200.
  setMinimumSize(layout->minimumSize().expandedTo(QSize(546, 200)));
  resize(sizeHint().expandedTo(minimumSize()).expandedTo(QSize(640, 280)));
  // Follows the default size, so that a stored position and size can replace it; the other way
  // round the default would overwrite them.
  TWindowPositions(kSection).LoadForm(*this);
  EnableDisable();
  ShowDatabases();
}

// Close, Escape and the window's own close button all end here through reject(). The position is
// saved first, because QDialog::done hides the window and, with WA_DeleteOnClose, sets its
// deletion going.
void TWinDatabasesForm::done(int iResult) {
  TWindowPositions(kSection).SaveForm(*this);
  QDialog::done(iResult);
}

void TWinDatabasesForm::EnableDisable() {
  const bool idle = !FMain.Jobs().Busy();
  for (QPushButton* b : FButtons) b->setEnabled(idle);
}

int TWinDatabasesForm::RowCount() const { return FGrid->rowCount(); }

QString TWinDatabasesForm::Cell(int iRow, int iColumn) const {
  const QTableWidgetItem* item = FGrid->item(iRow, iColumn);
  // A cell that has no item yields a null pointer from QTableWidget, which is returned as an empty
  // text.
  return item ? item->text() : QString();
}

void TWinDatabasesForm::ShowDatabases(const QString& iSelect) {
  QString select = iSelect;
  QString name;
  // Without a wish from the caller the present selection is kept. With no row selected, select
  // stays empty and FillGrid takes the first row.
  if (select.isEmpty()) SelectedRow(name, select);
  // Another job runs (a command of the main window): refill when it has finished.
  core::TServerContext& server = FMain.Server().Context();
  const bool started = FMain.Jobs().Run(this, jkReadDatabases, [this, &server, select] {
    const std::vector<TDatabaseRow> rows = ReadDatabaseRows(server);
    return TJobFinish([this, rows, select] { FillGrid(rows, select); });
  });
  // Both values are set on each call, so a refill that did start also clears an older pending one.
  // If several calls are refused during one job, only the last selection is kept and one refill
  // follows.
  FRefillPending = !started;
  FPendingSelect = select;
}

// Replaces all rows and selects the one whose directory matches iSelect, or else the first. After
// an unload, for example, iSelect still names the directory that has gone: no row matches,
// selected stays -1 and row 0 is chosen. With no rows nothing is selected. Shown is emitted last,
// when rows, selection and column widths are in place.
void TWinDatabasesForm::FillGrid(const std::vector<TDatabaseRow>& iRows, const QString& iSelect) {
  FGrid->setRowCount(0);
  const QString key = DirectoryKeyText(iSelect);
  int selected = -1;
  for (const auto& row : iRows) {
    const int r = FGrid->rowCount();
    FGrid->insertRow(r);
    FGrid->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.Name)));
    FGrid->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.Directory)));
    FGrid->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(row.Saved)));
    if (selected < 0 && !key.isEmpty() && DirectoryKeyText(QString::fromStdString(row.Directory)) == key) selected = r;
  }
  if (FGrid->rowCount() > 0) FGrid->selectRow(selected >= 0 ? selected : 0);
  // Each column as wide as its widest text and four blanks.
  FGrid->resizeColumnsToContents();
  // Measured in the grid's own font, so the gap grows with the text size.
  const int blanks = FGrid->fontMetrics().horizontalAdvance(QStringLiteral("    "));
  for (int c = 0; c < FGrid->columnCount(); ++c) FGrid->setColumnWidth(c, FGrid->columnWidth(c) + blanks);
  emit Shown();
}

// Returns false and leaves both outputs as they were when no row is selected; ShowDatabases relies
// on this to keep select empty.
bool TWinDatabasesForm::SelectedRow(QString& oName, QString& oDirectory) const {
  const auto rows = FGrid->selectionModel()->selectedRows();
  if (rows.isEmpty()) return false;
  oName = Cell(rows.first().row(), 0);
  oDirectory = Cell(rows.first().row(), 1);
  return true;
}

// Runs one server command as a job. iSucceeded is called from the finish, so it may use widgets
// and start the next step. An empty iDatabase is passed on as an empty name, as LoadDatabase does.
void TWinDatabasesForm::RunCommand(TJobKind iJob, const std::string& iCommand, std::vector<std::string> iParameters,
                                   const QString& iDatabase, std::function<void()> iSucceeded) {
  core::TServerContext& server = FMain.Server().Context();
  FMain.Jobs().Run(
      this, iJob,
      [this, &server, iCommand, parameters = std::move(iParameters), database = iDatabase.toStdString(), iSucceeded] {
        const TWindowCommandResult result = RunWindowCommand(server, iCommand, parameters, database);
        return TJobFinish([this, result, iSucceeded] {
          // Ends without a message and without iSucceeded, so the grid is not refilled either.
          if (!result.Found) return;
          if (result.Success)
            iSucceeded();
          else
            ShowMessage(this, LinesText(result.Output));
        });
      });
}

void TWinDatabasesForm::CreateDatabase() {
  auto* dialog = new TWinCreateDatabaseForm(FMain, this);
  // The new directory comes from LastDirectory(), which the create dialog sets before it accepts.
  connect(dialog, &QDialog::accepted, this, [this] { ShowDatabases(LastDirectory()); });
  dialog->open();
}

void TWinDatabasesForm::LoadDatabase() {
  auto* dialog = new TWinDirectoryForm(this);
  dialog->LoadDirectory(QStringLiteral("Load"), QString(), false);
  connect(dialog, &QDialog::accepted, this, [this, dialog] {
    // Copied out of the dialog now: the dialog deletes itself after closing, while the command and
    // the question that use the directory come later.
    const QString directory = dialog->Directory();
    RunCommand(jkLoadDatabase, "LOAD DATABASE", {"DIRECTORY=" + directory.toStdString()}, {}, [this, directory] {
      if (FMain.FindDirectory(directory) < 0)
        AskQuestion(this, QStringLiteral("Database loaded. Add to directories?"), QMessageBox::Yes | QMessageBox::No,
                    [this, directory](QMessageBox::StandardButton b) {
                      if (b == QMessageBox::Yes) FMain.AddDirectory(directory);
                    });
      // Runs whether or not the question was asked, and selects the database just loaded.
      ShowDatabases(directory);
    });
  });
  dialog->open();
}

// Shared path of save and reload. Name and directory are taken before the question, so the answer
// applies to the database named in it even if the grid has been refilled since. On success the
// directory, not the name, brings the selection back.
void TWinDatabasesForm::AskAndRun(const QString& iVerb, TJobKind iJob, const std::string& iCommand) {
  QString name, directory;
  if (FMain.Jobs().Busy() || !SelectedRow(name, directory)) return;
  AskQuestion(this, iVerb + QStringLiteral(" database ") + Quoted(name) + QStringLiteral("?"),
              QMessageBox::Yes | QMessageBox::No,
              [this, name, directory, iJob, iCommand](QMessageBox::StandardButton b) {
                if (b == QMessageBox::Yes)
                  RunCommand(iJob, iCommand, {}, name, [this, directory] { ShowDatabases(directory); });
              });
}

void TWinDatabasesForm::SaveDatabase() { AskAndRun(QStringLiteral("Save"), jkSaveDatabase, "SAVE DATABASE"); }

void TWinDatabasesForm::ReloadDatabase() { AskAndRun(QStringLiteral("Reload"), jkReloadDatabase, "RELOAD DATABASE"); }

void TWinDatabasesForm::UnloadDatabase() {
  QString name, directory;
  if (FMain.Jobs().Busy() || !SelectedRow(name, directory)) return;
  AskQuestion(
      this, QStringLiteral("Save database ") + Quoted(name) + QStringLiteral(" before unload?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, [this, name, directory](QMessageBox::StandardButton b) {
        if (b == QMessageBox::Cancel) return;
        // Cancel has returned above, so only Yes and No are left: Yes sends SAVE=TRUE and No sends
        // SAVE=FALSE, and the unload goes ahead in both cases.
        const std::string save = b == QMessageBox::Yes ? "SAVE=TRUE" : "SAVE=FALSE";
        RunCommand(jkUnloadDatabase, "UNLOAD DATABASE", {save}, name, [this, name, directory] {
          if (FMain.FindDirectory(directory) >= 0)
            AskQuestion(
                this,
                QStringLiteral("Database ") + Quoted(name) + QStringLiteral(" unloaded. Delete from directories?"),
                QMessageBox::Yes | QMessageBox::No, [this, directory](QMessageBox::StandardButton iAnswer) {
                  if (iAnswer == QMessageBox::Yes) FMain.DeleteDirectory(directory);
                });
          // Called without a directory, as the unloaded database no longer has a row to return to.
          ShowDatabases();
        });
      });
}

}  // namespace zelq::window
