#pragma once
// A real ZelqServer (tests/E2E.h) with the database "Demo", logged on as Sys and installed as
// the filters' host with a runner that keeps what it ran and a recording prompt, for the
// dialogs' end-to-end tests. For tests.
#include <QtTest>
#include <utility>

#include "E2E.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/model/Filter.h"
#include "zelq/model/FilterComponent.h"
#include "zelq/model/FilterHost.h"

namespace zelq::filters::test {

using TRequests = std::vector<std::vector<std::string>>;

// Each request as one text, its lines joined by " / ", for comparisons that show the difference.
inline QStringList RequestTexts(const TRequests& iRequests) {
  QStringList requests;
  for (const auto& lines : iRequests) {
    QStringList l;
    for (const std::string& line : lines) l << QString::fromStdString(line);
    requests << l.join(" / ");
  }
  return requests;
}

// Runs through another runner and keeps the lines of every request it ran (the session line is
// added later, when the request is sent).
class TRecordingRunner : public client::IRequestRunner {
public:
  explicit TRecordingRunner(client::IRequestRunner& iRunner) : FRunner(iRunner) {}
  bool Run(client::TCommand& ioCommand, bool iMessage) override {
    FAsked.push_back(ioCommand.Input());
    return FRunner.Run(ioCommand, iMessage);
  }
  bool RunFor(client::TCommand& ioCommand, bool iMessage, const client::TRequestSource& iSource) override {
    FAsked.push_back(ioCommand.Input());
    return FRunner.RunFor(ioCommand, iMessage, iSource);
  }
  // The requests since the last call.
  TRequests Take() { return std::exchange(FAsked, {}); }

private:
  client::IRequestRunner& FRunner;
  TRequests FAsked;
};

class TServerHost {
public:
  // False (with the reason) when the server did not start or refused the log-on.
  bool Start(std::string& oError) {
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    Server = std::make_unique<e2e::TServerProcess>(options);
    Connection = Server->Connection();
    if (!Server->Connect(Connection, "Sys", e2e::kSysPassword, "Demo", &oError)) return false;
    model::InstallDataServices(Connection, Recorder, &Prompt);
    return true;
  }
  ~TServerHost() { model::DataHost() = {}; }

  // A set-up request; the test fails when the server refuses it.
  void Send(std::vector<std::string> iLines) {
    client::TCommand c(Connection, true);
    QVERIFY2(c.Run(std::move(iLines)), c.Error().c_str());
  }

  // A line of SET TREE ITEMS: the node's kind, its parent, its name and its first caption.
  static std::string TreeLine(const char* iKind, const char* iParent, const char* iName, const char* iCaption = "") {
    return std::string(iKind) + "=" + iParent + "\t" + iName + "\t" + iCaption + std::string(11, '\t') + "1";
  }

  // The filters' database: Region with captions in two languages, the standard attributes
  // Colour and Size (North and West red), the tree Areas (All: Cold with North and East, Warm
  // with South and West) with the subtree Pick (Warm and North), Product (Apple, Pear), and the
  // table Sales of Region and Product with an Amount and a Channel: North/Apple 10 Web,
  // East/Pear 20 Shop, South/Apple 30 Web.
  void MakeRegions() {
    Send({"CREATE DIMENSION", "DIMENSION=Region", "CAPTION1=Region", "CAPTIONTEXT1=German",
          "STANDARDATTRIBUTE=[Colour],[Size]"});
    Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=[North].[Norden],[South].[Sueden],[East].[Osten],[West].[Westen]"});
    Send({"SET ATTRIBUTE", "DIMENSION=Region", "ITEM=[North],[West]", "ATTRIBUTE=[Colour].[Red]"});
    Send({"CREATE DIMENSION", "DIMENSION=Product"});
    Send({"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"});
    Send({"SET TREE ITEMS", "DIMENSION=Region", "TREE=Areas", "CREATE=TRUE", TreeLine("SUM", "<Top>", "All", "Alle"),
          TreeLine("SUM", "All", "Cold", "Kalt"), TreeLine("ITEM", "Cold", "North"), TreeLine("ITEM", "Cold", "East"),
          TreeLine("SUM", "All", "Warm", "Warm"), TreeLine("ITEM", "Warm", "South"), TreeLine("ITEM", "Warm", "West")});
    Send({"CREATE SUBTREE", "DIMENSION=Region", "TREE=Areas", "SUBTREE=Pick"});
    Send({"SET SUBTREE ITEMS", "DIMENSION=Region", "TREE=Areas", "SUBTREE=Pick", "SUM=[Warm]", "ITEM=[North]"});
    Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount", "STRING=Channel"});
    Send({"SET RECORDS", "TABLE=Sales",
          "RECORD=I.[Region].[North],I.[Product].[Apple],V.[Amount].[10],V.[Channel].[Web]",
          "RECORD=I.[Region].[East],I.[Product].[Pear],V.[Amount].[20],V.[Channel].[Shop]",
          "RECORD=I.[Region].[South],I.[Product].[Apple],V.[Amount].[30],V.[Channel].[Web]"});
  }

  // The amounts per region of the Sales records the filter admits, as region=amount, sorted.
  QStringList Regions(const model::TFilterComponent& iFilter) {
    std::vector<std::string> lines{"CONSOLIDATE RECORDS", "TABLE=Sales", "DIMENSION=Region", "SUM=Amount"};
    const bool ok = model::AddFilters(&iFilter, {iFilter.Name()}, lines);
    client::TCommand c(Connection, true);
    if (!ok || !c.Run(lines)) return {"(" + QString::fromStdString(c.Error()) + ")"};
    QStringList regions;
    for (int r = 0; r < c.Table().RecordCount(); ++r)
      regions << QString::fromStdString(c.Table().Value(r, "Region").AsString() + "=" +
                                        c.Table().Value(r, "Amount").AsString());
    regions.sort();
    return regions;
  }

  std::unique_ptr<e2e::TServerProcess> Server;
  client::TConnection Connection;
  model::TRecordingPrompt Prompt;
  data::TUiRunner Runner{&Prompt};
  TRecordingRunner Recorder{Runner};
};

}  // namespace zelq::filters::test
