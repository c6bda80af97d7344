#pragma once
// A real server for the data views' end-to-end tests: the dimensions Region (North, South) and
// Product (Apple, Pear), the table Sales of the given number fields, and the program's filter
// host (connection, runner, prompt) pointed at it until the fixture goes.
#include <QtTest>

#include "PropertyServer.h"
#include "zelq/model/FilterHost.h"

namespace zelq::studio::testing {

struct TSalesServer {
  inspector::testing::TInspectorServer World;
  model::TRecordingPrompt Prompt;

  // False with the reason when the server or a line of the table was refused.
  bool Start(const std::string& iDoubles, std::string& oError) {
    if (!World.Start(oError)) return false;
    for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{
             {"CREATE DIMENSIONS", "DIMENSION=Region,Product"},
             {"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"},
             {"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear"},
             {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=" + iDoubles}})
      if (!World.Send(lines)) {
        oError = lines.front() + " was refused";
        return false;
      }
    model::InstallDataServices(World.Connection, World.Runner, &Prompt);
    return true;
  }
  ~TSalesServer() {
    model::DataHost() = {};
    World.Server.reset();
  }
};

}  // namespace zelq::studio::testing
