#pragma once
// Test support: the presenter's settings file in a test's home, as its log-on reads it.
#include <QDir>
#include <QString>

#include "zelq/client/IniStore.h"

namespace zelq::presenter::test {

// The settings file below a data home (XDG_DATA_HOME).
inline QString SettingsFile(const QString& iDataHome) { return iDataHome + "/CalverinApp/Settings.ini"; }

// The log-on's connection: iUser on the database Demo at 127.0.0.1:iPort, iWorksheet the start
// worksheet ("": none).
inline client::TIniStore LogOnSettings(int iPort, const QString& iUser, const QString& iWorksheet) {
  client::TIniStore s;
  s.WriteString("Connection", "User", iUser.toStdString());
  s.WriteString("Connection", "Database", "Demo");
  s.WriteString("Connection", "Worksheet", iWorksheet.toStdString());
  s.WriteString("Connection", "Host", "127.0.0.1");
  s.WriteInteger("Connection", "Port", iPort);
  return s;
}

// The settings written below iDataHome, its folder made; false when they were not written.
inline bool WriteSettings(const QString& iDataHome, const client::TIniStore& iSettings) {
  QDir().mkpath(iDataHome + "/CalverinApp");
  return iSettings.SaveFile(SettingsFile(iDataHome).toStdString());
}

}  // namespace zelq::presenter::test
