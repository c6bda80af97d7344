#pragma once
// Where each of the server's windows was, how large and whether maximized, kept in the ini
// file "CalverinServer.ini" of the XDG config folder: one section a window,
// "Form/<window name>/Form", with the values Top, Left, Height, Width and Maximized. Lives for
// one load or save, on the user-interface thread.
#include <QSettings>
#include <QString>

class QWidget;

namespace zelq::window {

class TWindowPositions {
public:
  // iSection: "Form/WinDatabasesForm".
  explicit TWindowPositions(const QString& iSection);

  void SaveForm(const QWidget& iForm);
  // Values that were never saved keep the window's present ones; a window saved maximized
  // opens maximized with its normal size untouched.
  void LoadForm(QWidget& iForm);

  // The ini file (for tests and the closing note).
  static QString FileName();

private:
  QSettings FSettings;
};

}  // namespace zelq::window
