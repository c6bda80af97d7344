#pragma once
// The dialog "Directory": picks an existing database directory. OK takes the field's text,
// trimmed, only when it names an existing folder, and makes it LastDirectory. Frees itself
// when closed. User-interface thread only.
#include <QDialog>
#include <QString>

class QLineEdit;

namespace zelq::window {

// The directory last confirmed in "Directory" or "Create Database"; empty at start.
QString& LastDirectory();

class TWinDirectoryForm : public QDialog {
  Q_OBJECT
public:
  explicit TWinDirectoryForm(QWidget* iParent);

  // The caption, the field (its text selected) and whether the folder browser may make a
  // new folder.
  void LoadDirectory(const QString& iCaption, const QString& iDirectory, bool iNew);
  // The confirmed directory (after OK).
  QString Directory() const;

private:
  void Confirm();
  void Browse();
  QLineEdit* FDirectory;
  QString FCaption;
  bool FNew = false;
};

}  // namespace zelq::window
