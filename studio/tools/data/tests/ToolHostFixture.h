#pragma once
// The studio's services for a data window against the test's real server: its connection, a
// runner that keeps what it ran, the recording prompt and settings kept in memory. For tests.
#include <QDir>
#include <QWidget>

#include "ServerHost.h"
#include "zelq/studio/ToolConsoleForm.h"

namespace zelq::studio::test {

inline TToolHost ServerToolHost(filters::test::TServerHost& iServer, client::TIniStore& ioSettings) {
  TToolHost h;
  h.Connection = &iServer.Connection;
  h.Runner = &iServer.Recorder;
  h.Prompt = &iServer.Prompt;
  h.Load = [&ioSettings] { return ioSettings; };
  h.Save = [&ioSettings](const client::TIniStore& iStore) { ioSettings = iStore; };
  return h;
}

// The window shown and grabbed into the screenshots' folder as <iName>.png.
inline void Shoot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  iWidget.show();
  QCoreApplication::processEvents();
  iWidget.grab().save(dir + "/" + iName + ".png");
}

}  // namespace zelq::studio::test
