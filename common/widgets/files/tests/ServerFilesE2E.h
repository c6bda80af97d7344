#pragma once
// Files read and stored on a real server in a session of Sys of their own, as another program
// would, for the end-to-end tests of the windows over the server's files; the server and the
// logged-on main window those tests start from.
#include <QString>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "E2E.h"
#include "zelq/client/Requests.h"

namespace zelq::files::test {

// The text of a file (its records joined by CR LF); "(reason)" when it cannot be read.
inline std::string ServerText(const e2e::TServerProcess& iServer, const std::string& iDatabase,
                              const std::string& iFile) {
  client::TConnection c = iServer.Connection();
  if (!iServer.Connect(c, "Sys", e2e::kSysPassword, iDatabase)) return "(no log-on)";
  client::TCommand get(c, true);
  if (!get.Run(client::GetFileRequest(iFile))) return "(" + get.Error() + ")";
  std::vector<std::string> lines;
  for (int r = 0; r < get.Table().RecordCount(); ++r) lines.push_back(get.Table().Value(r, "Text").AsString());
  client::TCommand(c, true).Run("DISCONNECT");
  return client::JoinTextLines(lines);
}

// Stores a file; the error, empty on success.
inline std::string ServerSet(const e2e::TServerProcess& iServer, const std::string& iDatabase, const std::string& iFile,
                             const std::string& iText) {
  client::TConnection c = iServer.Connection();
  if (!iServer.Connect(c, "Sys", e2e::kSysPassword, iDatabase)) return "(no log-on)";
  client::TCommand set(c, true);
  const bool ok = set.Run(client::SetFileRequest(iFile, iText));
  client::TCommand(c, true).Run("DISCONNECT");
  return ok ? std::string() : set.Error();
}

// The programs' settings and folders below iHome (HOME, its config and data folders), and a
// real server with the database Demo.
inline std::unique_ptr<e2e::TServerProcess> DemoServerAt(const QString& iHome) {
  qputenv("HOME", iHome.toUtf8());
  qputenv("XDG_CONFIG_HOME", (iHome + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (iHome + "/data").toUtf8());
  e2e::TServerOptions options;
  options.Databases = {"Demo"};
  return std::make_unique<e2e::TServerProcess>(options);
}

// What the worksheet files flows find below the top folder iTop of Demo: Sales\Plan,
// the empty Sales\2024\Old and a Start; the first error, empty on success.
inline std::string SetFlowFiles(const e2e::TServerProcess& iServer, const std::string& iTop) {
  for (const auto& [file, text] : {std::pair{"\\Sales\\Plan", "x"}, std::pair{"\\Sales\\2024\\Old", ""},
                                   std::pair{"\\Start", "object A: TIntFrame\r\nend\r\n"}})
    if (std::string error = ServerSet(iServer, "Demo", iTop + file, text); !error.empty()) return error;
  return {};
}

// A program's main window shown at 1100 x 800 and logged on through its log-on window (iPassword
// typed when given); null when the log-on failed.
template <class TWindow>
std::unique_ptr<TWindow> LoggedOn(std::unique_ptr<TWindow> iWindow, const char* iPassword) {
  iWindow->resize(1100, 800);
  iWindow->show();
  if (!QTest::qWaitFor([&] { return iWindow->LogonForm() != nullptr; })) return nullptr;
  if (iPassword) iWindow->LogonForm()->EditPassword->setText(iPassword);
  QTest::mouseClick(iWindow->LogonForm()->ButtonOK, Qt::LeftButton);
  return iWindow->Globals().Connection.Active() ? std::move(iWindow) : nullptr;
}

}  // namespace zelq::files::test
