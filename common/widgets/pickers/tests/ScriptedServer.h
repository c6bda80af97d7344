#pragma once
// A stand-in server for the pickers' and click actions' tests: a real loopback server that
// answers each request by a script (the longest scripted line prefix of the request wins) with a
// result table of text fields, or a failure, and remembers every request's lines without the
// session line.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "FakeServer.h"
#include "zelq/client/Connection.h"

namespace zelq::pickers::testing {

using TLines = std::vector<std::string>;

struct TScriptedReply {
  TLines Fields;
  std::vector<TLines> Records;
  bool Fail = false;
};

class TScriptedServer {
public:
  TScriptedServer() : FServer([this](const client::test::TFakeRequest& r) { return Answer(r); }) {}

  void On(TLines iPrefix, TScriptedReply iReply) {
    std::lock_guard lock(FMutex);
    FScript[iPrefix] = std::move(iReply);
  }
  void Fail(TLines iPrefix) { On(std::move(iPrefix), {{}, {}, true}); }
  TLines Request(std::size_t i) const { return Requests().at(i); }
  std::vector<TLines> Requests() const {
    std::lock_guard lock(FMutex);
    return FAsked;
  }
  void Forget() {
    std::lock_guard lock(FMutex);
    FAsked.clear();
  }
  client::TConnection Connection() const {
    client::TConnection c;
    c.Host = "127.0.0.1";
    c.Port = FServer.Port();
    c.UID = "SESSION";
    return c;
  }

private:
  client::test::TFakeAnswer Answer(const client::test::TFakeRequest& iRequest) {
    TLines lines;
    for (const std::string& l : iRequest.Lines)
      if (l.rfind("UID=", 0) != 0) lines.push_back(l);
    std::lock_guard lock(FMutex);
    FAsked.push_back(lines);
    const TScriptedReply* best = nullptr;
    std::size_t length = 0;
    for (const auto& [prefix, reply] : FScript)
      if (prefix.size() <= lines.size() && std::equal(prefix.begin(), prefix.end(), lines.begin()) &&
          prefix.size() > length) {
        best = &reply;
        length = prefix.size();
      }
    client::test::TReplyBuilder b;
    if (!best || best->Fail) return client::test::Reply(b.Output({"Error: Not scripted."}).End().Bytes());
    b.String("Fields").Integer(int(best->Fields.size()));
    for (const std::string& f : best->Fields) b.String(f).String("String");
    b.String("Records").Integer(int(best->Records.size()));
    for (const TLines& r : best->Records)
      for (const std::string& v : r) b.String(v);
    return client::test::Reply(b.Output({"OK"}).End().Bytes());
  }

  mutable std::mutex FMutex;
  std::map<TLines, TScriptedReply> FScript;
  std::vector<TLines> FAsked;
  client::test::TFakeServer FServer;
};

}  // namespace zelq::pickers::testing
