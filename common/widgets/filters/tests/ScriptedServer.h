#pragma once
// A stand-in server for the filter tests: it answers each request by the first line's command
// word from a table of replies (a result table, or an error), records every request's lines
// without the session line, and installs itself, a runner and a recording prompt as the
// filters' host. For tests.
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "FakeServer.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/FilterHost.h"

namespace zelq::filters::test {

// Fields as "Name:Type", records as texts in field order ("1"/"0" for Booleans).
struct TScriptedTable {
  std::vector<std::string> Fields;
  std::vector<std::vector<std::string>> Records;
  std::vector<std::string> Output{"OK"};
};

inline client::test::TBytes TableReply(const TScriptedTable& iTable) {
  client::test::TReplyBuilder b;
  if (!iTable.Fields.empty()) {
    b.String("Fields").Integer(std::int32_t(iTable.Fields.size()));
    for (const std::string& f : iTable.Fields) b.String(f.substr(0, f.find(':'))).String(f.substr(f.find(':') + 1));
    b.String("Records").Integer(std::int32_t(iTable.Records.size()));
    for (const auto& record : iTable.Records)
      for (std::size_t i = 0; i < iTable.Fields.size(); ++i) {
        const std::string type = iTable.Fields[i].substr(iTable.Fields[i].find(':') + 1);
        const std::string v = i < record.size() ? record[i] : std::string();
        if (type == "Integer")
          b.Integer(std::int32_t(std::stol(v.empty() ? "0" : v)));
        else if (type == "Int64")
          b.Int64(std::stoll(v.empty() ? "0" : v));
        else if (type == "Double")
          b.Double(std::stod(v.empty() ? "0" : v));
        else if (type == "Boolean")
          b.Boolean(v == "1" || v == "True" ? 1 : 0);
        else
          b.String(v);
      }
  }
  return b.Output(iTable.Output).End().Bytes();
}

// Item, Caption1 ... Caption10, Attributes as SHOW ITEMS answers them.
inline TScriptedTable ItemsTable(const std::vector<std::vector<std::string>>& iRows, bool iAttributes = true) {
  TScriptedTable t;
  t.Fields = {"Number:Integer", "Item:String"};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  if (iAttributes) t.Fields.push_back("Attributes:String");
  for (std::size_t r = 0; r < iRows.size(); ++r) {
    std::vector<std::string> rec{std::to_string(1000 + r)};
    for (std::size_t c = 0; c < 12; ++c) rec.push_back(c < iRows[r].size() ? iRows[r][c] : std::string());
    t.Records.push_back(rec);
  }
  return t;
}

// Level, Type, Name, Caption1 ... Caption10, Attributes as SHOW TREE ITEMS answers them; a row
// is {level, type, name, caption1}.
inline TScriptedTable TreeTable(const std::vector<std::vector<std::string>>& iRows) {
  TScriptedTable t;
  t.Fields = {"Level:Integer", "Type:String", "Number:Integer", "Name:String"};
  for (int i = 1; i <= 10; ++i) t.Fields.push_back("Caption" + std::to_string(i) + ":String");
  t.Fields.push_back("Attributes:String");
  for (const auto& r : iRows) {
    std::vector<std::string> rec{r[0], r[1], "-1", r[2], r.size() > 3 ? r[3] : std::string()};
    t.Records.push_back(rec);
  }
  return t;
}

// Opens, 50 ms on (inside the wait of the request the caller sends next), a modal loop as a
// modal dialog opened from a timer would, runs iStep in it, and keeps it open 600 ms more for
// the late reply to come meanwhile. iShown tells the caller the step ran.
inline void InsideTheWait(std::function<void()> iStep, bool& oShown) {
  QTimer::singleShot(50, [iStep = std::move(iStep), &oShown] {
    QEventLoop modal;
    QTimer::singleShot(0, [&] {
      oShown = true;
      iStep();
      QTimer::singleShot(600, &modal, &QEventLoop::quit);
    });
    modal.exec();
  });
}

class TScriptedServer {
public:
  TScriptedServer()
      : FServer([this](const client::test::TFakeRequest& r) {
          std::lock_guard<std::mutex> lock(FMutex);
          std::vector<std::string> lines;
          for (const std::string& l : r.Lines)
            if (l.rfind("UID=", 0) != 0) lines.push_back(l);
          FSent.push_back(lines);
          for (const TLate& late : FLate)
            if (std::find(lines.begin(), lines.end(), late.Line) != lines.end()) {
              // One connection at a time: requests sent meanwhile are answered after this one.
              std::this_thread::sleep_for(late.Wait);
              return client::test::Reply(TableReply(late.Table));
            }
          const std::string word = lines.empty() ? std::string() : lines[0];
          const auto failing = FFailing.find(word);
          if (failing != FFailing.end())
            return client::test::Reply(client::test::TReplyBuilder().Output({failing->second}).End().Bytes());
          const auto it = FTables.find(word);
          if (it == FTables.end())
            return client::test::Reply(client::test::TReplyBuilder().Output({"OK"}).End().Bytes());
          return client::test::Reply(TableReply(it->second));
        }) {
    Connection.Host = "127.0.0.1";
    Connection.Port = FServer.Port();
    Connection.UID = "0123456789ABCDEF0123456789ABCDEF";
    model::TDataHost& host = model::InstallDataServices(Connection, Runner, &Prompt);
    host.LoadStore = [this] { return Store; };
    host.SaveStore = [this](const client::TIniStore& iStore) { Store = iStore; };
  }
  ~TScriptedServer() { model::DataHost() = {}; }

  void Answer(const std::string& iWord, TScriptedTable iTable) {
    std::lock_guard<std::mutex> lock(FMutex);
    FFailing.erase(iWord);
    FTables[iWord] = std::move(iTable);
  }
  // A request holding the line iLine is answered with iTable after iWait; the requests sent
  // meanwhile wait for it (the server answers one connection at a time).
  void Late(const std::string& iLine, std::chrono::milliseconds iWait, TScriptedTable iTable) {
    std::lock_guard<std::mutex> lock(FMutex);
    FLate.push_back({iLine, iWait, std::move(iTable)});
  }
  void Fail(const std::string& iWord, const std::string& iError = "Error: Not found.") {
    std::lock_guard<std::mutex> lock(FMutex);
    FFailing[iWord] = iError;
  }
  // The requests since the last call.
  std::vector<std::vector<std::string>> Take() {
    std::lock_guard<std::mutex> lock(FMutex);
    auto sent = std::move(FSent);
    FSent.clear();
    return sent;
  }
  // The requests since the last call, each its lines joined by "|".
  QStringList TakeJoined() {
    QStringList out;
    for (const auto& lines : Take()) {
      QStringList l;
      for (const std::string& s : lines) l << QString::fromStdString(s);
      out << l.join('|');
    }
    return out;
  }
  // The requests since the last call by their first lines.
  QStringList TakeFirstLines() {
    QStringList out;
    for (const auto& lines : Take()) out << QString::fromStdString(lines.front());
    return out;
  }
  QStringList TakeLast() {
    const auto sent = Take();
    QStringList lines;
    if (!sent.empty())
      for (const std::string& l : sent.back()) lines << QString::fromStdString(l);
    return lines;
  }

  client::TConnection Connection;
  model::TRecordingPrompt Prompt;
  data::TUiRunner Runner{&Prompt};
  client::TIniStore Store;

private:
  struct TLate {
    std::string Line;
    std::chrono::milliseconds Wait;
    TScriptedTable Table;
  };
  std::mutex FMutex;
  std::vector<TLate> FLate;
  std::map<std::string, TScriptedTable> FTables;
  std::map<std::string, std::string> FFailing;
  std::vector<std::vector<std::string>> FSent;
  client::test::TFakeServer FServer;
};

}  // namespace zelq::filters::test
