#pragma once
// A real server with the database Demo for the inspectors' end-to-end tests, logged on as Sys,
// with the settings of the programs in a folder of their own.
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "E2E.h"
#include "zelq/client/Requests.h"
#include "zelq/client/Session.h"
#include "zelq/widgets/Shell.h"

namespace zelq::inspector::testing {

struct TInspectorServer {
  QTemporaryDir Home;
  std::unique_ptr<e2e::TServerProcess> Server;
  client::TConnection Connection;
  client::TPlainRunner Runner;

  // False with the reason when the server did not let Sys in.
  bool Start(std::string& oError) {
    if (!Home.isValid()) return false;
    qputenv("HOME", Home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    Server = std::make_unique<e2e::TServerProcess>(options);
    Connection = Server->Connection();
    return Server->Connect(Connection, "Sys", e2e::kSysPassword, "Demo", &oError);
  }
  // Shows a main window, types Sys's password into its log-on window and logs on.
  static bool LogOn(widgets::TShellWindow& ioWindow) {
    ioWindow.resize(1100, 800);
    ioWindow.show();
    if (!QTest::qWaitFor([&] { return ioWindow.LogonDialog() != nullptr; })) return false;
    ioWindow.LogonDialog()->EditPassword->setText(e2e::kSysPassword);
    QTest::mouseClick(ioWindow.LogonDialog()->ButtonOK, Qt::LeftButton);
    return ioWindow.Shell().Connection.Active();
  }
  // One request as Sys; a failure is reported as a warning and gives false.
  bool Send(std::vector<std::string> iLines) {
    client::TCommand c(Connection, true);
    c.Input() = std::move(iLines);
    const bool ok = c.Run();
    if (!ok) qWarning("%s", client::FailureText(c).c_str());
    return ok;
  }
  // A server file's text, or the failure in parentheses.
  std::string Text(const std::string& iFile) {
    client::TCommand get(Connection, true);
    if (!get.Run(client::GetFileRequest(iFile))) return "(" + get.Error() + ")";
    std::vector<std::string> lines;
    for (int r = 0; r < get.Table().RecordCount(); ++r) lines.push_back(get.Table().Value(r, "Text").AsString());
    return client::JoinTextLines(lines);
  }
};

}  // namespace zelq::inspector::testing
