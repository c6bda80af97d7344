// The database manager at size: its eight pages loaded on 10,000 dimensions and 5,000 users
// (target 1.5 s), its Files page on 20,000 repository entries (target 0.5 s), and the item list
// of one dimension filled by SHOW ITEMS of 100,000 items with ten captions and attributes and
// sorted by name (target 0.5 s). Each against its floor, measured in the same run: the same
// listings sent and read into result tables, and nothing shown. The replies come from a scripted
// loopback server, so the figures hold the wire and the reply reader as the studio meets them.
// Run on the release build, offscreen:  zelq_bench_manager [dimensions users entries items]
#include <QApplication>
#include <QComboBox>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "BenchTiming.h"
#include "ScriptedServer.h"
#include "zelq/client/FilterLines.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseItemsForm.h"
#include "zelq/studio/ToolDatabaseForm.h"

using namespace zelq;
using bench::Best;
using filters::test::TScriptedTable;

namespace {

std::string Name(std::mt19937& ioRandom, const char* iPrefix) {
  return iPrefix + std::to_string(ioRandom() % 1000000000u);
}

void AddCaptions(TScriptedTable& ioTable) {
  for (int i = 1; i <= 10; ++i) ioTable.Fields.push_back("Caption" + std::to_string(i) + ":String");
}

// A page's listing of iCount objects: the name, ten captions and the page's other fields.
TScriptedTable Listing(const char* iName, std::vector<std::string> iFields, std::vector<std::string> iValues,
                       int iCount, std::mt19937& ioRandom) {
  TScriptedTable t{{std::string(iName) + ":String"}, {}};
  AddCaptions(t);
  for (std::string& f : iFields) t.Fields.push_back(std::move(f));
  for (int r = 0; r < iCount; ++r) {
    std::vector<std::string> record{Name(ioRandom, iName)};
    for (int i = 1; i <= 10; ++i) record.push_back(i <= 2 ? "Caption " + std::to_string(r) : std::string());
    record.insert(record.end(), iValues.begin(), iValues.end());
    t.Records.push_back(std::move(record));
  }
  return t;
}

TScriptedTable Users(int iCount, std::mt19937& ioRandom) {
  TScriptedTable t{{"User:String", "Active:Boolean", "Domain:String", "Admin:Boolean", "Designer:Boolean",
                    "Role:String", "Fixed:Boolean", "Worksheet:String"},
                   {}};
  for (int r = 0; r < iCount; ++r)
    t.Records.push_back({Name(ioRandom, "User"), "1", "", r % 50 == 0 ? "1" : "0", r % 3 == 0 ? "1" : "0",
                         "Role" + std::to_string(r % 40), "0", "Studio\\Start"});
  return t;
}

// A repository of iCount entries: directories of three levels, twenty files in each.
TScriptedTable Entries(int iCount) {
  TScriptedTable t{{"Level:Integer", "Kind:String", "Name:String", "File:String", "Size:Int64", "Permissions:Integer"},
                   {}};
  int made = 0;
  for (int a = 0; made < iCount; ++a) {
    const std::string top = "Area" + std::to_string(a);
    t.Records.push_back({"1", "Directory", top, top, "0", "0"});
    ++made;
    for (int b = 0; b < 10 && made < iCount; ++b) {
      const std::string mid = top + "\\Group" + std::to_string(b);
      t.Records.push_back({"2", "Directory", "Group" + std::to_string(b), mid, "0", "0"});
      ++made;
      for (int f = 0; f < 20 && made < iCount; ++f, ++made)
        t.Records.push_back({"3", "File", "Sheet" + std::to_string(f), mid + "\\Sheet" + std::to_string(f),
                             std::to_string(1000 * f + 500), std::to_string(f % 3)});
    }
  }
  return t;
}

TScriptedTable Items(int iCount, std::mt19937& ioRandom) {
  TScriptedTable t{{"Number:Integer", "Item:String"}, {}};
  AddCaptions(t);
  t.Fields.push_back("Attributes:String");
  for (int r = 0; r < iCount; ++r) {
    std::vector<std::string> record{std::to_string(r), Name(ioRandom, "Item")};
    for (int i = 1; i <= 10; ++i) record.push_back("Caption " + std::to_string(i) + " of " + std::to_string(r));
    record.push_back("[Colour].[Red],[Size].[" + std::to_string(r % 7) + "]");
    t.Records.push_back(std::move(record));
  }
  return t;
}

// The listings alone: sent, read into result tables, nothing shown.
double Floor(const std::vector<client::TLines>& iRequests) {
  return Best(3, [&] {
    for (const client::TLines& lines : iRequests) {
      client::TCommand command = model::DataCommand();
      command.Input() = lines;
      model::RunDataRequest(command, true);
    }
  });
}

struct TRow {
  const char* Figure;
  double Value, Floor, Target;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int dimensions = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int users = argc > 2 ? std::atoi(argv[2]) : 5000;
  const int entries = argc > 3 ? std::atoi(argv[3]) : 20000;
  const int items = argc > 4 ? std::atoi(argv[4]) : 100000;
  std::printf("Manager: %d dimensions, %d users, %d repository entries; item list of %d items; machine load %.1f\n\n",
              dimensions, users, entries, items, bench::MachineLoad());
  std::mt19937 random(20270102);
  filters::test::TScriptedServer server;
  server.Answer("SHOW DIMENSIONS", Listing("Dimension",
                                           {"StandardAttributes:String", "Items:Integer", "Trees:Integer",
                                            "Distributions:Integer", "Fixed:Boolean"},
                                           {"[Colour],[Size]", "120", "2", "1", "0"}, dimensions, random));
  server.Answer(
      "SHOW TABLES",
      Listing("Table", {"Records:Int64", "Cells:Int64", "Subtables:Integer", "Visual:Boolean", "Derivation:Boolean"},
              {"100000", "400000", "2", "0", "0"}, 500, random));
  server.Answer("SHOW LINKS",
                Listing("Link", {"Source:String", "Destination:String", "Fields:Integer", "Derivation:Boolean"},
                        {"Sales", "Plan", "3", "0"}, 200, random));
  server.Answer("SHOW CALCULATIONS", Listing("Calculation", {"Steps:Integer"}, {"4"}, 500, random));
  server.Answer("SHOW SCRIPTS", Listing("Script", {"Language:String"}, {"Pascal"}, 500, random));
  server.Answer("SHOW USERS", Users(users, random));
  TScriptedTable roles{{"Role:String", "Admin:Boolean", "Designer:Boolean", "Worksheet:String"}, {}};
  for (int r = 0; r < 40; ++r) roles.Records.push_back({"Role" + std::to_string(r), "0", "1", ""});
  server.Answer("SHOW ROLES", roles);
  server.Answer("SHOW FILES", Entries(100));
  studio::TAdminServices& services = studio::AdminServices();
  services.DesignMode = [] { return true; };
  services.Admin = [] { return true; };
  std::vector<TRow> rows;

  auto* manager = new studio::TToolDatabaseForm;
  manager->show();
  // The eight pages as Refresh loads them, each refilled and its record focused by name.
  const double pages = Best(3, [&] { manager->UpdateAll(); });
  std::vector<client::TLines> listings;
  for (int p = client::mpDimensions; p <= client::mpFiles; ++p) {
    listings.push_back(client::ManagerListRequest(client::TManagerPage(p)));
    // The users' page asks for its role choices first.
    if (p == client::mpUsers) listings.push_back(client::ManagerListRequest(client::mpRoles));
  }
  rows.push_back({"eight page loads", pages, Floor(listings), 1500});

  server.Answer("SHOW FILES", Entries(entries));
  manager->UpdateFiles();
  manager->TreeFiles->expandAll();
  const double files = Best(3, [&] { manager->UpdateFiles(); });
  rows.push_back({"Files page", files, Floor({client::ManagerListRequest(client::mpFiles)}), 500});
  delete manager;

  TScriptedTable dimension{{"Dimension:String", "Fixed:Boolean", "Permission:String"}, {{"Region", "0", "Write"}}};
  for (int i = 1; i <= 10; ++i) {
    dimension.Fields.push_back("CaptionText" + std::to_string(i) + ":String");
    dimension.Records[0].push_back("Language " + std::to_string(i));
  }
  server.Answer("SHOW DIMENSION", dimension);
  server.Answer("SHOW ITEMS", Items(items, random));
  studio::TDatabaseItemsForm list;
  list.EditMaxRecords->setCurrentIndex(list.EditMaxRecords->count() - 1);
  list.show();
  list.LoadDimension("Region");
  const double filled = Best(3, [&] { list.LoadItems(); });
  const client::TLines showItems =
      client::ShowItemsRequest("Region", "", list.EditMaxRecords->currentText().toStdString());
  rows.push_back({"item list, sorted", filled, Floor({showItems}), 500});
  std::printf("shown items: %d\n\n", list.Grid().RecordCount());

  std::printf("| figure | ms | floor ms | ratio to floor | target ms | |\n|---|---|---|---|---|---|\n");
  for (const TRow& r : rows)
    std::printf("| %s | %.1f | %.1f | %.2f | %.0f | %s |\n", r.Figure, r.Value, r.Floor, r.Value / r.Floor, r.Target,
                r.Value <= r.Target ? "pass" : "MISS");
  return 0;
}
