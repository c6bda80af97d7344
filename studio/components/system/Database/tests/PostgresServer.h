#pragma once
// A PostgreSQL server of the tests' own: initdb in a temporary folder, started by pg_ctl on a
// free loopback port, stopped and removed with the object. Run as the user postgres when the
// tests run as root (the server refuses root). Trust logins, user "postgres", database
// "postgres".
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace zelq::studio::test {

class TPostgresServer {
public:
  TPostgresServer() {
    const QString bin = "/usr/lib/postgresql/15/bin";
    if (!QFile::exists(bin + "/initdb") || !FFolder.isValid()) return;
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return;
    FPort = probe.serverPort();
    probe.close();
    FData = FFolder.filePath("data");
    QFile::setPermissions(FFolder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    if (!Run(bin + "/initdb", {"-D", FData, "-A", "trust", "-U", "postgres", "-E", "UTF8", "--no-sync"})) return;
    FStarted = Run(bin + "/pg_ctl", {"-D", FData, "-w", "-l", FFolder.filePath("log"), "-o",
                                     QString("-p %1 -h 127.0.0.1 -k %2 -F").arg(FPort).arg(FFolder.path()), "start"});
    FBin = bin;
  }
  ~TPostgresServer() {
    if (FStarted) Run(FBin + "/pg_ctl", {"-D", FData, "-m", "immediate", "-w", "stop"});
  }
  bool Started() const { return FStarted; }
  int Port() const { return FPort; }
  QString ConnectionString() const {
    return QString("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=postgres;User=postgres").arg(FPort);
  }

private:
  bool Run(const QString& iProgram, const QStringList& iArguments) {
    QProcess p;
    if (geteuid() == 0)
      p.start("runuser", QStringList{"-u", "postgres", "--", iProgram} + iArguments);
    else
      p.start(iProgram, iArguments);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  QTemporaryDir FFolder;
  QString FData, FBin;
  int FPort = 0;
  bool FStarted = false;
};

}  // namespace zelq::studio::test
