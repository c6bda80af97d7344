#pragma once
// Where the pictures of the pickers, the buttons and the phone windows go for people to look
// at: $ZELQ_SCREENSHOTS (the build's screenshots/phone, screenshots/phone/x2 at twice the size).
#include <QApplication>
#include <QDir>
#include <QWidget>

namespace zelq::pickers::testing {

inline void Shoot(QWidget& iWidget, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots");
  QDir().mkpath(folder);
  const bool shown = iWidget.isVisible();
  if (!shown) iWidget.show();
  QApplication::processEvents();
  iWidget.grab().save(folder + "/" + iName + ".png");
  if (!shown) iWidget.hide();
}

}  // namespace zelq::pickers::testing
