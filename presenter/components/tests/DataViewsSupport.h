#pragma once
// What the data views' tests share: a scripted stand-in server (request-line patterns to
// replies), the data host installed over it, reply tables built from rows, worksheets built
// from text, and the place where the pictures go.
#include <QDir>
#include <QRegularExpression>
#include <QWidget>
#include <functional>
#include <memory>
#include <variant>

#include "DataShared/Bindings.h"
#include "FakeServer.h"
#include "zelq/client/Command.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/FilterHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Messenger.h"
#include "zelq/presenter/PresenterKinds.h"

namespace zelq::presenter::testing {

using TCell = std::variant<std::string, double, int>;

struct TReplyTable {
  std::vector<std::pair<std::string, std::string>> Fields;  // name, type ("String", "Double", "Integer")
  std::vector<std::vector<TCell>> Rows;
  std::vector<std::string> Output{"OK"};
};

inline client::test::TBytes Bytes(const TReplyTable& iTable) {
  client::test::TReplyBuilder b;
  if (!iTable.Fields.empty()) {
    b.String("Fields").Integer(std::int32_t(iTable.Fields.size()));
    for (const auto& [name, type] : iTable.Fields) b.String(name).String(type);
    b.String("Records").Integer(std::int32_t(iTable.Rows.size()));
    for (const auto& row : iTable.Rows)
      for (const TCell& cell : row) {
        if (const auto* s = std::get_if<std::string>(&cell)) b.String(*s);
        if (const auto* d = std::get_if<double>(&cell)) b.Double(*d);
        if (const auto* i = std::get_if<int>(&cell)) b.Integer(*i);
      }
  }
  b.Output(iTable.Output).End();
  return b.Bytes();
}

// A server that answers each request by the first rule whose pattern its first line matches
// (an unknown request: "Error: Unknown." ); every request is recorded.
class TScriptedServer {
public:
  using TRule = std::function<TReplyTable(const std::vector<std::string>&)>;
  TScriptedServer()
      : FServer([this](const client::test::TFakeRequest& r) {
          for (const auto& [pattern, rule] : Rules())
            if (!r.Lines.empty() && QRegularExpression(pattern).match(QString::fromStdString(r.Lines[0])).hasMatch())
              return client::test::Reply(Bytes(rule(r.Lines)));
          return client::test::Reply(Bytes({{}, {}, {"Error: Unknown."}}));
        }) {
    Connection.Host = "127.0.0.1";
    Connection.Port = FServer.Port();
    Connection.UID = "U1";
  }
  // A rule of the same pattern is replaced.
  void On(const QString& iPattern, TRule iRule) {
    std::lock_guard<std::mutex> lock(FMutex);
    for (auto& [pattern, rule] : FRules)
      if (pattern == iPattern) {
        rule = std::move(iRule);
        return;
      }
    FRules.emplace_back(iPattern, std::move(iRule));
  }
  void Answer(const QString& iPattern, TReplyTable iTable) {
    On(iPattern, [t = std::move(iTable)](const std::vector<std::string>&) { return t; });
  }
  std::vector<std::pair<QString, TRule>> Rules() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FRules;
  }
  // The requests since the last call, each its lines.
  std::vector<std::vector<std::string>> Take() {
    const auto all = FServer.Requests();
    std::vector<std::vector<std::string>> out;
    for (std::size_t i = FSeen; i < all.size(); ++i) out.push_back(all[i].Lines);
    FSeen = all.size();
    return out;
  }
  client::TConnection Connection;

private:
  std::mutex FMutex;
  std::vector<std::pair<QString, TRule>> FRules;
  client::test::TFakeServer FServer;
  std::size_t FSeen = 0;
};

// The data host over the server: a runner without a thread, messages to the recorder.
struct THost {
  TScriptedServer Server;
  model::TRecordingPrompt Prompt;
  data::TUiRunner Runner{&Prompt};
  THost() {
    Runner.SetThreaded(false);
    model::InstallDataServices(Server.Connection, Runner, &Prompt);
  }
  ~THost() { model::DataHost() = {}; }
};

inline std::unique_ptr<model::TFrame> Worksheet(const QString& iText) {
  auto frame = NewPresenterFrame();
  QString error;
  if (!frame->FromText(iText, &error)) qWarning("%s", qPrintable(error));
  return frame;
}

inline void Loaded(model::TFrame& iFrame) { model::SendLocalMessage(model::mkFrameLoaded, &iFrame); }

inline QString Pictures() {
  const QString artifacts = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath());
  const QString folder = QDir(artifacts).absoluteFilePath("../screenshots/pdata");
  QDir().mkpath(folder);
  return folder;
}

inline void Shoot(QWidget& iWidget, const QString& iName) {
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  const QString suffix = scale.isEmpty() || scale == "1" ? QString() : "@" + scale + "x";
  iWidget.grab().save(Pictures() + "/" + iName + suffix + ".png");
}

}  // namespace zelq::presenter::testing
