#pragma once
// Size and position of a server window, kept where the desktop keeps settings: the ini file
// "CalverinServer.ini" in the XDG config folder, under the key the window had on Windows
// (section "Form/<window name>/Form", values Top, Left, Height, Width and Maximized).
// Lives for one load or save, on the user-interface thread.
#include <QSettings>
#include <QString>

class QWidget;

namespace zelq::window {

class TRegistryIni {
public:
  // iSection: "Form/WinDatabasesForm".
  explicit TRegistryIni(const QString& iSection);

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
