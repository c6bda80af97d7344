/*
 * Asks for one directory, typed or browsed, and accepts it only if it exists. The opener calls
 * LoadDirectory before showing the dialog and reads Directory() when accepted is emitted. A
 * confirmed directory is also left in LastDirectory(), one string shared by the server's windows.
 */
#include "zelq/window/WinDirectoryForm.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "BrowseField.h"
#include "WindowMessages.h"

namespace zelq::window {

// Starts empty and lives until the program ends; callers assign through the returned reference.
QString& LastDirectory() {
  static QString directory;
  return directory;
}

TWinDirectoryForm::TWinDirectoryForm(QWidget* iParent) : QDialog(iParent), FDirectory(new QLineEdit(this)) {
  setObjectName(QStringLiteral("WinDirectoryForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Directory"));
  FDirectory->setObjectName(QStringLiteral("directory"));
  // Wide enough for a usual path at any font size.
  FDirectory->setMinimumWidth(FDirectory->fontMetrics().averageCharWidth() * 48);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Directory"), MakeBrowseField(FDirectory, [this] { Browse(); }));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TWinDirectoryForm::Confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch();
  layout->addWidget(buttons);
  setFixedHeight(sizeHint().height());
}

// The text is selected whole, so typing replaces it at once. iNew decides in Browse whether the
// chooser may create folders.
void TWinDirectoryForm::LoadDirectory(const QString& iCaption, const QString& iDirectory, bool iNew) {
  FCaption = iCaption;
  FNew = iNew;
  setWindowTitle(iCaption);
  FDirectory->setText(iDirectory);
  FDirectory->selectAll();
}

QString TWinDirectoryForm::Directory() const { return FDirectory->text().trimmed(); }

// An empty field gets its own message. A path that does not exist and a path that names a file
// both count as not found; in each case the dialog stays open with the text unchanged.
void TWinDirectoryForm::Confirm() {
  const QString directory = Directory();
  if (directory.isEmpty()) {
    ShowMessage(this, QStringLiteral("Directory empty."));
  } else if (QFileInfo(directory).isDir()) {
    LastDirectory() = directory;
    accept();
  } else {
    ShowMessage(this, QStringLiteral("Directory not found."));
  }
}

void TWinDirectoryForm::Browse() {
  QFileDialog::Options options = QFileDialog::ShowDirsOnly;
  // The server's windows pick existing databases: no folder is made from here.
  if (!FNew) options |= QFileDialog::ReadOnly;
  const QString chosen =
      QFileDialog::getExistingDirectory(this, QStringLiteral("Database Directory"), Directory(), options);
  // The chooser returns an empty text when it is cancelled.
  TakeChosenPath(FDirectory, chosen);
}

}  // namespace zelq::window
