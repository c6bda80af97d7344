/*
 * Asks for a name, a directory and an offset month and runs CREATE DATABASE with them as a job of
 * the main window. Confirm copies the fields, hands the command to FMain.Jobs() and touches the
 * dialog again only in the finish that the job returns. A failed command shows its output and
 * leaves the dialog open for another try. A successful one may add the directory to the main
 * window's list, then stores it in LastDirectory() and accepts. The opener reads LastDirectory()
 * when the accepted signal arrives, so the store has to stay ahead of accept().
 */
#include "zelq/window/WinCreateDatabaseForm.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "BrowseField.h"
#include "BusyIndicator.h"
#include "WindowCommand.h"
#include "WindowMessages.h"
#include "zelq/runtime/MainServer.h"
#include "zelq/window/WinDirectoryForm.h"
#include "zelq/window/WinStartForm.h"
#include "zelq/window/WindowJobs.h"

namespace zelq::window {

TWinCreateDatabaseForm::TWinCreateDatabaseForm(TWinStartForm& iMain, QWidget* iParent)
    : QDialog(iParent),
      FMain(iMain),
      FName(new QLineEdit(this)),
      FDirectory(new QLineEdit(this)),
      FOffsetMonth(new QSpinBox(this)) {
  setObjectName(QStringLiteral("WinCreateDatabaseForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Create Database"));
  FName->setObjectName(QStringLiteral("name"));
  FDirectory->setObjectName(QStringLiteral("directory"));
  FDirectory->setMinimumWidth(FDirectory->fontMetrics().averageCharWidth() * 48);
  FOffsetMonth->setObjectName(QStringLiteral("offsetMonth"));
  FOffsetMonth->setRange(1, 12);
  FOffsetMonth->setValue(1);
  FOffsetMonth->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), FName);
  form->addRow(QStringLiteral("Directory"), MakeBrowseField(FDirectory, [this] { Browse(); }));
  form->addRow(QStringLiteral("Offset Month"), FOffsetMonth);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOK = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &TWinCreateDatabaseForm::Confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* busy = new TBusyIndicator(FMain.Jobs(), this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(busy, 1);
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(bottom);
  connect(&FMain.Jobs(), &TWindowJobs::BusyChanged, this, &TWinCreateDatabaseForm::EnableDisable);
  // The signal reports changes only, so this call sets the state the dialog opens with.
  EnableDisable();
  setFixedHeight(sizeHint().height());
}

void TWinCreateDatabaseForm::EnableDisable() { FOK->setEnabled(!FMain.Jobs().Busy()); }

void TWinCreateDatabaseForm::Confirm() {
  const std::string name = FName->text().trimmed().toStdString();
  const QString directory = FDirectory->text().trimmed();
  // The values are copied here because the fields stay editable while the command runs; later
  // typing changes neither the command nor the directory that is stored afterwards.
  const std::vector<std::string> parameters{"DATABASE=" + name, "DIRECTORY=" + directory.toStdString(),
                                            "OFFSETMONTH=" + std::to_string(FOffsetMonth->value())};
  core::TServerContext& server = FMain.Server().Context();
  FMain.Jobs().Run(this, jkCreateDatabase, [this, &server, parameters, directory] {
    const TWindowCommandResult result = RunWindowCommand(server, "CREATE DATABASE", parameters);
    return TJobFinish([this, result, directory] {
      if (!result.Success) {
        ShowMessage(this, LinesText(result.Output));
        return;
      }
      // Captures by value, so the copy held by the question's callback does not depend on this
      // frame.
      const auto finish = [this, directory] {
        LastDirectory() = directory;
        accept();
      };
      // A directory that is already listed needs no question. Otherwise finish runs on Yes and on
      // No alike, since the database exists by now and only the list entry is open.
      if (FMain.FindDirectory(directory) >= 0) return finish();
      AskQuestion(this, QStringLiteral("Database created. Add to directories?"), QMessageBox::Yes | QMessageBox::No,
                  [this, directory, finish](QMessageBox::StandardButton b) {
                    if (b == QMessageBox::Yes) FMain.AddDirectory(directory);
                    finish();
                  });
    });
  });
}

void TWinCreateDatabaseForm::Browse() {
  const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Empty Directory"),
                                                           FDirectory->text().trimmed(), QFileDialog::ShowDirsOnly);
  TakeChosenPath(FDirectory, chosen);
}

}  // namespace zelq::window
