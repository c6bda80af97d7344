#pragma once
// What the driven tests on the demonstration database share: the database ZelqDemo builds and a
// server serving it, and the readings of a program's replies that their checks are made of.
// ZELQ_DEMO_PATH is the including test's (the ZelqDemo program it was built with).
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QtTest>
#include <memory>
#include <vector>

#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/IniStore.h"

namespace zelq::designer::test {

// ZelqDemo's database built under iRoot/Databases/Demo and a server serving it; null, with the
// reason in oError, when the build fails.
inline std::unique_ptr<e2e::TServerProcess> ServeDemo(const QString& iRoot, QString& oError) {
  const QString database = iRoot + "/Databases/Demo";
  QProcess build;
  build.start(ZELQ_DEMO_PATH, {database});
  if (!build.waitForFinished(120000) || build.exitCode() != 0) {
    oError = "ZelqDemo did not build the database: " + QString::fromLocal8Bit(build.readAllStandardError());
    return nullptr;
  }
  e2e::TServerOptions options;
  options.ControlLines = {"Directory=" + database.toStdString()};
  return std::make_unique<e2e::TServerProcess>(options);
}

// Where a driven test leaves its picture iName: under the screenshots folder's iFolder.
inline QString ScreenshotPath(const QString& iFolder, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/" + iFolder;
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// The texts of a list's shown rows, the cells of a row joined by "|"; their levels in oLevels.
inline QStringList RowTexts(TUiProcess& iProgram, const QString& iList, std::vector<int>* oLevels = nullptr) {
  QStringList texts;
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray()) {
    QStringList cells;
    for (const QJsonValue& t : r.toObject().value("texts").toArray()) cells << t.toString();
    texts << cells.join('|');
    if (oLevels) oLevels->push_back(r.toObject().value("level").toInt());
  }
  return texts;
}

// The requests sent since the last call, as JSON text.
inline QByteArray Sent(TUiProcess& iProgram) {
  return QJsonDocument(iProgram.Ask("sent")).toJson(QJsonDocument::Compact);
}

// The program has sent nothing for two seconds, within about a minute.
inline bool Settled(TUiProcess& iProgram) {
  int still = 0;
  for (int i = 0; i < 120 && still < 4; ++i) {
    still = iProgram.Ask("sent").value("requests").toArray().isEmpty() ? still + 1 : 0;
    QTest::qWait(500);
  }
  return still >= 4;
}

#ifdef ZELQ_PRESENTER_PATH
// Calverin started in iHome with settings that name the user Demo, the database Demo, the
// worksheet iWorksheet and the server at iPort; the password typed and the logon confirmed.
inline bool LogOnPresenter(TUiProcess& oProgram, const QString& iHome, int iPort, const QString& iWorksheet) {
  client::TIniStore settings;
  settings.WriteString("Connection", "User", "Demo");
  settings.WriteString("Connection", "Database", "Demo");
  settings.WriteString("Connection", "Worksheet", iWorksheet.toStdString());
  settings.WriteString("Connection", "Host", "127.0.0.1");
  settings.WriteInteger("Connection", "Port", iPort);
  QDir().mkpath(iHome + "/data/CalverinApp");
  return settings.SaveFile((iHome + "/data/CalverinApp/Settings.ini").toStdString()) &&
         oProgram.Start(ZELQ_PRESENTER_PATH, {}, iHome) && oProgram.OkSoon("type DesktopLogonForm/EditPassword vuro") &&
         oProgram.Ok("click DesktopLogonForm/ButtonOK");
}
#endif

}  // namespace zelq::designer::test
