#pragma once
// Test support: a real server with the database Demo, logged on as Sys, for the programs'
// designer tests; the text of a server file as GET FILE gives it.
#include <QFile>
#include <QtTest>
#include <memory>

#include "E2E.h"
#include "zelq/client/Requests.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::designer::test {

struct TDesignerServer {
  std::unique_ptr<e2e::TServerProcess> Server;
  client::TConnection Connection;
  data::TUiRunner Runner;
  model::TRecordingPrompt Prompt;

  // The programs' settings and folders below iHome.
  static void UseHome(const QString& iHome) {
    qputenv("HOME", iHome.toUtf8());
    qputenv("XDG_CONFIG_HOME", (iHome + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (iHome + "/data").toUtf8());
  }
  bool Start() {
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    Server = std::make_unique<e2e::TServerProcess>(options);
    Connection = Server->Connection();
    Runner.SetPrompt(&Prompt);
    return Server->Connect(Connection, "Sys", e2e::kSysPassword, "Demo");
  }
  // Started with the programs' settings and folders below iHome.
  bool StartIn(const QString& iHome) {
    UseHome(iHome);
    return Start();
  }
  // One request of iLines on the test's own session; false when the server refused it.
  bool Send(std::vector<std::string> iLines) {
    client::TCommand c(Connection, true);
    c.Input() = std::move(iLines);
    return c.Run();
  }
  void Stop() {
    client::TCommand(Connection, true).Run("DISCONNECT");
    Server.reset();
  }
  std::string Text(const QString& iFile) {
    client::TCommand get(Connection, true);
    if (!get.Run(client::GetFileRequest(iFile.toStdString()))) return "(" + get.Error() + ")";
    std::vector<std::string> lines;
    for (int r = 0; r < get.Table().RecordCount(); ++r) lines.push_back(get.Table().Value(r, "Text").AsString());
    return client::JoinTextLines(lines);
  }
};

// iText against the golden file iFile, which ZELQ_WRITE_GOLDEN writes from it first.
inline void CompareGolden(const QString& iText, const QString& iFile) {
  if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
    QFile out(iFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(iText.toUtf8());
  }
  QFile f(iFile);
  QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(iFile));
  QCOMPARE(iText, QString::fromUtf8(f.readAll()));
}

}  // namespace zelq::designer::test
