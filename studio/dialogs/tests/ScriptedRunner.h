#pragma once
// A runner for the dialogs' and editors' tests that answers requests by their first line from a
// table of replies (all fields text) and keeps every request's lines. For tests.
#include <QStringList>
#include <map>

#include "zelq/client/Command.h"
#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::studio::testing {

// Lookups answered by the first line of the request; every request's lines kept. An unknown
// request fails (with iMessage, it is shown in the world's prompt as the server's text).
class TScriptedRunner : public client::IRequestRunner {
public:
  struct TReply {
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Records;
    std::string Error;  // a failing request's output
  };
  std::map<std::string, TReply> Replies;
  std::vector<std::vector<std::string>> Asked;
  model::IUserPrompt* Prompt = nullptr;
  bool Run(client::TCommand& ioCommand, bool iMessage) override {
    Asked.push_back(ioCommand.Input());
    const auto it = Replies.find(ioCommand.Input().front());
    if (it == Replies.end() || !it->second.Error.empty()) {
      if (iMessage && Prompt && it != Replies.end()) Prompt->ShowMessage(QString::fromStdString(it->second.Error));
      return false;
    }
    for (const std::string& f : it->second.Fields) ioCommand.Table().AddField({f, client::ftString});
    for (const auto& r : it->second.Records) {
      client::TValueArray values;
      for (const std::string& v : r) values.emplace_back(v);
      ioCommand.Table().AddRecord(values);
    }
    return true;
  }
  // The requests since the last call, one text a request (lines joined by "|").
  QStringList Take() {
    QStringList texts;
    for (const auto& lines : Asked) {
      QStringList l;
      for (const std::string& s : lines) l << QString::fromStdString(s);
      texts << l.join('|');
    }
    Asked.clear();
    return texts;
  }
};

}  // namespace zelq::studio::testing
