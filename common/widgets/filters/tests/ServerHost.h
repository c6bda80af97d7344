#pragma once
// A real ZelqServer (tests/E2E.h) with the database "Demo", logged on as Sys and installed as
// the filters' host with a runner and a recording prompt, for the dialogs' end-to-end tests.
// For tests.
#include <QtTest>

#include "E2E.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/FilterHost.h"

namespace zelq::filters::test {

class TServerHost {
public:
  // False (with the reason) when the server did not start or refused the log-on.
  bool Start(std::string& oError) {
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    Server = std::make_unique<e2e::TServerProcess>(options);
    Connection = Server->Connection();
    if (!Server->Connect(Connection, "Sys", e2e::kSysPassword, "Demo", &oError)) return false;
    model::TFilterHost& host = model::FilterHost();
    host.Connection = &Connection;
    host.Runner = &Runner;
    host.Prompt = &Prompt;
    return true;
  }
  ~TServerHost() { model::FilterHost() = {}; }

  // A set-up request; the test fails when the server refuses it.
  void Send(std::vector<std::string> iLines) {
    client::TCommand c(Connection, true);
    QVERIFY2(c.Run(std::move(iLines)), c.Error().c_str());
  }

  std::unique_ptr<e2e::TServerProcess> Server;
  client::TConnection Connection;
  model::TRecordingPrompt Prompt;
  data::TUiRunner Runner{&Prompt};
};

}  // namespace zelq::filters::test
