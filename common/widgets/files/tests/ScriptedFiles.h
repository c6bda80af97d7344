#pragma once
// A file repository in memory that answers the file requests of the panes and dialogs as the
// server does (SHOW FILES of one folder, CHECK FILE, DELETE FILE, RENAME FILE, SET FILE, GET
// FILE), records every request, and fails the command words a test names. For tests.
#include <QString>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "zelq/client/Session.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::files::test {

class TScriptedFiles : public client::IRequestRunner {
public:
  // Paths with "\"; a folder is listed by its path, a file by its path and bytes.
  std::set<std::string> Folders;
  std::map<std::string, std::string> Files;  // path -> text
  std::set<std::string> Failing;             // command words answered with an error
  std::vector<std::vector<std::string>> Sent;
  model::IUserPrompt* Prompt = nullptr;  // shown a failure when the caller asks for it

  void AddFile(const std::string& iPath, std::size_t iBytes) {
    Files[iPath] = std::string(iBytes, 'x');
    for (auto cut = iPath.rfind('\\'); cut != std::string::npos; cut = iPath.rfind('\\', cut - 1)) {
      Folders.insert(iPath.substr(0, cut));
      if (cut == 0) break;
    }
  }

  bool Run(client::TCommand& ioCommand, bool iMessage) override {
    Sent.push_back(ioCommand.Input());
    const std::vector<std::string>& in = ioCommand.Input();
    const std::string word = in.empty() ? "" : in[0];
    auto value = [&](const std::string& iName) {
      for (const std::string& l : in)
        if (l.rfind(iName + "=", 0) == 0) return Unbracket(l.substr(iName.size() + 1));
      return std::string();
    };
    if (Failing.count(word)) {
      if (iMessage && Prompt) Prompt->ShowMessage(QString::fromStdString("Error: " + word + " failed."));
      return false;
    }
    client::TCommandTable& t = ioCommand.Table();
    t.Clear();
    if (word == "SHOW FILES") {
      const std::string dir = value("DIRECTORY");
      for (const char* f : {"Level:Integer", "Kind:String", "Name:String", "File:String", "Size:Int64"}) {
        client::TFieldType type;
        const std::string spec(f);
        client::TryFieldTypeFromName(spec.substr(spec.find(':') + 1), type);
        t.AddField({spec.substr(0, spec.find(':')), type});
      }
      auto below = [&](const std::string& iPath) {
        if (iPath.size() <= dir.size() + 1 || iPath.compare(0, dir.size() + 1, dir + "\\") != 0) return std::string();
        const std::string rest = iPath.substr(dir.size() + 1);
        return rest.find('\\') == std::string::npos ? rest : std::string();
      };
      for (const std::string& f : Folders)
        if (const std::string n = below(f); !n.empty())
          t.AddRecord({std::int32_t(1), "Directory", n, n, std::int64_t(0)});
      for (const auto& [f, text] : Files)
        if (const std::string n = below(f); !n.empty())
          t.AddRecord({std::int32_t(1), "File", n, n, std::int64_t(text.size())});
      return true;
    }
    if (word == "CHECK FILE") {
      t.AddField({"Exists", client::ftBoolean});
      t.AddRecord({bool(Files.count(value("FILE")) || Folders.count(value("FILE")))});
      return true;
    }
    if (word == "DELETE FILE") {
      for (const std::string& l : in)
        if (l.rfind("FILE=", 0) == 0) {
          Files.erase(Unbracket(l.substr(5)));
          Folders.erase(Unbracket(l.substr(5)));
        }
      return true;
    }
    if (word == "RENAME FILE") {
      const std::string from = value("FILE"), name = value("NAME");
      const std::string to = from.substr(0, from.rfind('\\') + 1) + name;
      if (!Files.count(from) || Files.count(to) || Folders.count(to)) {
        if (iMessage && Prompt) Prompt->ShowMessage("Error: File not renamed.");
        return false;
      }
      Files[to] = Files[from];
      Files.erase(from);
      return true;
    }
    if (word == "SET FILE") {
      std::string text;
      for (const std::string& l : in)
        if (l.rfind("TEXT=", 0) == 0) text += l.substr(5) + "\r\n";
      AddFile(value("FILE"), 0);
      Files[value("FILE")] = text;
      return true;
    }
    return false;
  }

  // The requests sent since the last call, without their session line.
  std::vector<std::vector<std::string>> Take() {
    auto sent = std::move(Sent);
    Sent.clear();
    return sent;
  }

private:
  static std::string Unbracket(const std::string& iValue) {
    return iValue.size() >= 2 && iValue.front() == '[' && iValue.back() == ']' ? iValue.substr(1, iValue.size() - 2)
                                                                               : iValue;
  }
};

}  // namespace zelq::files::test
