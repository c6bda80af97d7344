#pragma once
// What the tree's tests against a real server create there: requests sent as Sys (a failure is
// printed), and a dimension of three countries with a tree of two areas (Europe: Spain, France;
// Asia: Japan), and a table of them with their amounts.
#include <QtTest>
#include <string>
#include <utility>
#include <vector>

#include "zelq/client/Command.h"
#include "zelq/client/Session.h"

namespace zelq::studio::testing {

inline bool Send(client::TConnection& iConnection, std::vector<std::string> iLines) {
  client::TCommand c(iConnection, true);
  c.Input() = std::move(iLines);
  const bool ok = c.Run();
  if (!ok) qWarning("%s", client::FailureText(c).c_str());
  return ok;
}

inline bool CreateAreas(client::TConnection& iConnection, const std::string& iDimension, const std::string& iTree) {
  const std::string tabs(12, '\t');
  return Send(iConnection, {"CREATE DIMENSIONS", "DIMENSION=" + iDimension}) &&
         Send(iConnection, {"CREATE ITEMS", "DIMENSION=" + iDimension, "ITEM=Spain,France,Japan"}) &&
         Send(iConnection, {"CREATE TREE", "DIMENSION=" + iDimension, "TREE=" + iTree}) &&
         Send(iConnection,
              {"SET TREE ITEMS", "DIMENSION=" + iDimension, "TREE=" + iTree, "SUM=<Top>\tEurope" + tabs + "1",
               "ITEM=Europe\tSpain" + tabs + "1", "ITEM=Europe\tFrance" + tabs + "1", "SUM=<Top>\tAsia" + tabs + "1",
               "ITEM=Asia\tJapan" + tabs + "1"});
}

// The table Trade of iDimension with the number fields iDoubles (Amount among them) and the
// amounts Spain 1500, France 2500, Japan 700.
inline bool CreateTrade(client::TConnection& iConnection, const std::string& iDimension,
                        const std::string& iDoubles = "Amount") {
  bool ok = Send(iConnection, {"CREATE TABLE", "TABLE=Trade", "DIMENSION=" + iDimension, "DOUBLE=" + iDoubles});
  for (const auto& [item, amount] : {std::pair{"Spain", "1500"}, {"France", "2500"}, {"Japan", "700"}})
    ok = ok && Send(iConnection, {"SET RECORD", "TABLE=[Trade]", "ITEM=[" + iDimension + "].[" + item + "]",
                                  std::string("VALUE=[Amount].[") + amount + "]"});
  return ok;
}

}  // namespace zelq::studio::testing
