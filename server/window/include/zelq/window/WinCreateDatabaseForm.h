#pragma once
// The dialog "Create Database": name, an empty directory and the offset month of a new
// database. OK runs CREATE DATABASE on the window's job thread; on failure the command's
// output is shown and the dialog stays open. Frees itself when closed.
// User-interface thread only.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zelq::window {

class TWinStartForm;

class TWinCreateDatabaseForm : public QDialog {
  Q_OBJECT
public:
  TWinCreateDatabaseForm(TWinStartForm& iMain, QWidget* iParent);

private:
  void Confirm();
  void Browse();
  void EnableDisable();
  TWinStartForm& FMain;
  QLineEdit* FName;
  QLineEdit* FDirectory;
  QSpinBox* FOffsetMonth;
  QPushButton* FOK = nullptr;
};

}  // namespace zelq::window
