// The files of a database's links, calculations and steps, through the loaders the database
// load calls. A database with the objects of tests/commands/links.test and calculations.test
// (value, fixed and derivation links; a calculation with declared dimensions, role and user
// permissions and steps with filters of every kind and a visual) is made and saved once; the
// first byte of an input picks one of its files, the rest replaces that file, and a new link
// (or calculation) list of the database loads from the directory. The load must succeed or
// say why, never fault. What loads must be whole: every link joins two of the database's
// tables through dimensions and fields they have, every permission names a user or role of
// the database; every SHOW answers without an unexpected error; a save of what loaded loads
// again and saves the same bytes; and records stored through the loaded links travel without
// fault.
//
// Built three times: zelq_link_files_fuzz takes "Links/*", zelq_calculation_files_fuzz
// "Calculations/*", zelq_step_files_fuzz "Steps/*" (ZELQ_FUZZ_LINKS, _CALCULATIONS, _STEPS).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "ModelFiles.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/dimensions/Item.h"
#include "zelq/dimensions/ItemList.h"
#include "zelq/dimensions/Tree.h"
#include "zelq/dimensions/TreeList.h"
#include "zelq/formulas/CalculationList.h"
#include "zelq/formulas/LinkList.h"
#include "zelq/formulas/TableVisual.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace {

namespace fs = std::filesystem;
using namespace zelq;
using fuzz::Require;
using fuzz::TValue;
using fuzz::ValueFile;

#if defined(ZELQ_FUZZ_LINKS)
constexpr const char* kFolder = "Links/";
#elif defined(ZELQ_FUZZ_CALCULATIONS)
constexpr const char* kFolder = "Calculations/";
#else
constexpr const char* kFolder = "Steps/";
#endif

fs::path gDirectory, gCopies[2];              // the saved database; where what loaded is saved twice
runtime::TRuntimeContext* gServer = nullptr;  // outlives the database
std::shared_ptr<core::TDatabase> gDatabase;   // made once: its calendar takes long to build
// The saved files of the target's kind that an input may replace, sorted, and their bytes.
std::vector<std::string> gFiles;
std::map<std::string, std::string> gSaved;
std::int32_t gCalculation = 0, gStep = 0, gLink = 0, gApples = 0;  // the numbers of saved objects the seeds replace

// A command of the database with the given request lines.
struct TRequest : core::TCommand {
  explicit TRequest(std::vector<std::string> iLines = {}) : core::TCommand(core::cfTCP) {
    SetContext(gServer);
    SetDatabase(gDatabase);
    Input().Assign(std::move(iLines));
  }
};

// A request as the command check hands it on: the lines of one command word.
void Run(const std::vector<std::string>& iLines, const std::function<void(core::TCommand&)>& iCall) {
  TRequest command(iLines);
  iCall(command);
  if (command.Output().Empty() || command.Output()[0] != "OK") {
    fuzz::ShowWhenAsked(false, command.Output().Lines());
    std::abort();  // the made database lacks what the seeds need
  }
}

tables::TTable& Table(const char* iName, std::vector<const char*> iDimensions, std::vector<std::string> iDoubles,
                      std::vector<std::string> iStrings = {}) {
  auto table = std::make_unique<tables::TTable>(*gDatabase);
  table->SetName(iName);
  tables::TTable& t = tables::TableListOf(*gDatabase)->Insert(std::move(table));
  auto& dimensions = *dimensions::DimensionListOf(*gDatabase);
  for (const char* d : iDimensions) t.Storage().AddDimension(dimensions.FindDimension(d)->Number());
  t.Storage().CreateDoubles(iDoubles);
  if (!iStrings.empty()) t.Storage().CreateStrings(iStrings);
  return t;
}

std::int32_t ItemNumber(const char* iDimension, const char* iItem) {
  return dimensions::DimensionListOf(*gDatabase)->FindDimension(iDimension)->Items().FindItem(iItem)->Number();
}

// The records the links start from (the sales of links.test and a price), in tables that
// no link is attached to.
void FillRecords() {
  for (const char* name : {"Sales", "Prices", "Monthly", "Totals", "Plan", "Flat"})
    tables::TableListOf(*gDatabase)->Find(name)->Storage().ClearTable();
  auto& sales = tables::TableListOf(*gDatabase)->Find("Sales")->Storage();
  const struct {
    const char *Region, *Product, *Day;
    double Amount;
  } kSales[] = {{"North", "Apple", "2024-03-05", 10},
                {"North", "Apple", "2024-03-20", 5},
                {"South", "Pear", "2024-03-05", 7},
                {"North", "Apple", "2024-04-01", 1}};
  for (const auto& s : kSales) {
    const std::int32_t key[] = {ItemNumber("Region", s.Region), ItemNumber("Product", s.Product),
                                ItemNumber("Day", s.Day)};
    const tables::TStorageDouble doubles[] = {{0, s.Amount}};
    sales.SetTableRecord(key, doubles, {});
  }
  const std::int32_t price[] = {ItemNumber("Product", "Apple"), ItemNumber("Month", "2024-03")};
  const tables::TStorageDouble doubles[] = {{0, 2.5}};
  tables::TableListOf(*gDatabase)->Find("Prices")->Storage().SetTableRecord(price, doubles, {});
}

void MakeAndSave() {
  dimensions::RegisterDimensionDatabasePart(*gServer);
  tables::RegisterTableDatabasePart(*gServer, formulas::TableFormulas());
  formulas::RegisterLinkDatabasePart(*gServer);
  formulas::RegisterCalculationDatabasePart(*gServer);
  gDatabase = std::make_shared<core::TDatabase>(*gServer);
  gDatabase->SetName("Fuzz");
  gDatabase->SetDirectory(gDirectory.string());
  auto& dimensions = *dimensions::DimensionListOf(*gDatabase);
  for (const char* name : {"Region", "Product"}) {
    auto made = std::make_unique<dimensions::TDimension>(gDatabase.get(), dimensions::dkDefault, 64);
    made->SetName(name);
    dimensions.Insert(std::move(made));
  }
  auto& region = *dimensions.FindDimension("Region");
  for (const char* name : {"North", "South"}) region.Items().NewItem(name);
  for (const char* name : {"Apple", "Pear"}) dimensions.FindDimension("Product")->Items().NewItem(name);
  auto tree = std::make_unique<dimensions::TTree>(&region);
  tree->SetName("Areas");
  dimensions::TTree& areas = region.Trees().Insert(std::move(tree));
  dimensions::TTreeSum* all = areas.AddSum(areas.Top(), "All");
  for (std::int32_t i = 0; i < 2; ++i) areas.AddItem(*all, region.Items().Item(i));

  Table("Sales", {"Region", "Product", "Day"}, {"Amount", "Price"});
  Table("Prices", {"Product", "Month"}, {"Price"});
  Table("Monthly", {"Region", "Month"}, {"Amount", "Price"});
  Table("Totals", {"Region", "Month"}, {"Apple"}, {"Note"});
  Table("Plan", {"Region", "Product", "Month"}, {"Amount", "Price"});
  Table("Flat", {"Region"}, {"Amount"});
  FillRecords();

  auto links = [](core::TCommand& c) { formulas::LinkListOf(*gDatabase)->CreateLink(c); };
  Run({"CREATE LINK", "LINK=PriceLink", "SOURCE=PRICES", "DESTINATION=SALES", "FIELD=[PRICE].[PRICE]",
       "CAPTION1=Prices into sales"},
      links);
  Run({"CREATE LINK", "LINK=Derive", "SOURCE=SALES", "DESTINATION=MONTHLY", "FIELD=[AMOUNT].[AMOUNT],[PRICE].[PRICE]",
       "SUM=PRODUCT", "DERIVATION=TRUE"},
      links);
  Run({"CREATE LINK", "LINK=Apples", "SOURCE=SALES", "DESTINATION=TOTALS", "FIELD=[AMOUNT].[APPLE]",
       "FIXED=[PRODUCT].[APPLE]"},
      links);

  Run({"CREATE ROLE", "ROLE=Planners"}, [](core::TCommand& c) { access::RoleListOf(*gDatabase)->CreateRole(c); });
  Run({"CREATE USER", "USER=Paula", "PASSWORD=paula1", "ROLE=Planners"},
      [](core::TCommand& c) { access::UserListOf(*gDatabase)->CreateUser(c); });
  using L = formulas::TCalculationList;
  auto calculations = [](void (L::*iCall)(core::TCommand&)) {
    return [iCall](core::TCommand& c) { (formulas::CalculationListOf(*gDatabase)->*iCall)(c); };
  };
  const auto create = [](core::TCommand& c) { formulas::CalculationListOf(*gDatabase)->CreateCalculation(c); };
  Run({"CREATE CALCULATION", "CALCULATION=Forecast", "CAPTION1=The forecast"}, create);
  Run({"SET CALCULATION DIMENSIONS", "CALCULATION=Forecast",
       "DIMENSION=[Region].[True].[False],[Product].[False].[True]"},
      calculations(&L::SetCalculationDimensions));
  Run({"SET CALCULATION ROLE PERMISSION", "CALCULATION=Forecast", "ROLE=Planners", "PERMISSION=Run"},
      calculations(&L::SetCalculationRolePermission));
  Run({"SET CALCULATION USER PERMISSION", "CALCULATION=Forecast", "USER=Paula", "PERMISSION=Run"},
      calculations(&L::SetCalculationUserPermission));
  Run({"CREATE STEP", "CALCULATION=Forecast", "STEP=Fill", "TABLE=PLAN", "CREATERECORDS=TRUE",
       "CAPTION1=Fill the plan"},
      calculations(&L::CreateStep));
  Run({"CREATE STEP", "CALCULATION=Forecast", "STEP=Price", "TABLE=Plan"}, calculations(&L::CreateStep));
  Run({"CREATE STEP", "CALCULATION=Forecast", "STEP=Third", "TABLE=Flat"}, calculations(&L::CreateStep));
  Run({"MOVE STEP", "CALCULATION=Forecast", "STEP=Price", "DIRECTION=up"}, calculations(&L::MoveStep));
  Run({"SET STEP FILTERS", "CALCULATION=Forecast", "STEP=Fill", "DIMENSION=Product",
       "FILTER=[Region].[North],[Region].[Areas].[All]"},
      calculations(&L::SetStepFilters));
  Run({"SET STEP VISUAL", "CALCULATION=Forecast", "STEP=Fill", "GROUP=Price", "GROUPINFOS=the price", "ITEM=Field",
       "ITEMID=a", "ITEMINPUT=Amount", "ITEMX=5"},
      calculations(&L::SetStepVisual));
  Run({"CREATE CALCULATION", "CALCULATION=Empty"}, create);

  TRequest save;
  if (!gDatabase->SaveFile(save)) std::abort();
  formulas::TCalculation& forecast = *formulas::CalculationListOf(*gDatabase)->Find("Forecast");
  gCalculation = forecast.Number();
  gStep = forecast.Steps().Find("Fill")->Number();
  gLink = formulas::LinkListOf(*gDatabase)->Find("PriceLink")->Number();
  gApples = formulas::LinkListOf(*gDatabase)->Find("Apples")->Number();
  for (const auto& entry : fs::recursive_directory_iterator(gDirectory)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), gDirectory).string();
    if (!name.starts_with(kFolder)) continue;
    gFiles.push_back(name);
    gSaved[name] = fuzz::ReadWhole(entry.path());
  }
  std::sort(gFiles.begin(), gFiles.end());
  if (gFiles.size() < 3) std::abort();  // a file went missing from the save
  // The part's own links leave the tables: only the lists an input loads act on them.
  Run({"DELETE LINK", "LINK=PriceLink,Derive,Apples"},
      [](core::TCommand& c) { formulas::LinkListOf(*gDatabase)->DeleteLink(c); });
  if (formulas::LinkListOf(*gDatabase)->Count() != 0) std::abort();
}

// The first byte that picks iFile.
char FirstByteOf(const std::string& iFile) {
  for (std::size_t k = 0; k < gFiles.size(); ++k)
    if (gFiles[k] == iFile) return static_cast<char>(k);
  std::abort();
}

std::vector<TValue> Captions() { return std::vector<TValue>(11, std::string()); }

void WriteSeeds(const std::function<void(std::string_view)>& iSeed) {
  for (const auto& f : gFiles) iSeed(FirstByteOf(f) + gSaved[f]);
  auto seed = [&](const std::string& iFile, std::vector<TValue> iValues) {
    if (gSaved.contains(iFile)) iSeed(FirstByteOf(iFile) + ValueFile(iValues));
  };
  auto with = [](std::vector<TValue> a, const std::vector<TValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    a[0] = std::string("Captions");
    return a;
  };
  const std::string list = std::string(kFolder) + "List.qdat";
#if defined(ZELQ_FUZZ_LINKS)
  tables::TTableList& tables = *tables::TableListOf(*gDatabase);
  const std::int32_t sales = tables.Find("Sales")->Number(), prices = tables.Find("Prices")->Number(),
                     monthly = tables.Find("Monthly")->Number(), totals = tables.Find("Totals")->Number();
  const std::string first = std::string(kFolder) + std::to_string(gLink) + ".qdat";
  // A table linked into itself, and back into the table it reads (Prices into Sales stays).
  seed(first, with(Captions(),
                   {"Tables", sales, sales, "Dimensions", 3,    "Dest", -1, 0, "Dest", -1, 1, "Dest", -1, 2, "Doubles",
                    1,        0,     1,     "Derivation", false}));
  seed(std::string(kFolder) + std::to_string(gApples) + ".qdat",
       with(Captions(), {"Tables", sales, prices, "Dimensions", 3, "Sum", -1, -1,           "Dest", -1, 0,
                         "Dest",   -1,    1,      "Doubles",    1, 0,     0,  "Derivation", false}));
  // A region led into the month, a destination dimension reached twice, and a derivation that
  // leaves a destination dimension out.
  seed(first, with(Captions(), {"Tables", sales, monthly,      "Dimensions", 3,  "Dest", -1,        1,
                                "Sum",    -1,    -1,           "Dest",       -1, 0,      "Doubles", 1,
                                0,        0,     "Derivation", false}));
  seed(first, with(Captions(),
                   {"Tables", sales, totals, "Dimensions", 3,   "Dest", -1, 0, "Dest", -1, 0, "Dest", -1, 1, "Doubles",
                    1,        0,     0,      "Derivation", true}));
  seed(first, with(Captions(), {"Tables", sales, monthly, "Dimensions", 3,         "Dest", -1, 0, "Sum",        -1,
                                -1,       "Sum", -1,      -1,           "Doubles", 1,      0,  0, "Derivation", true}));
  // A fixed item of another dimension, and one that is gone.
  seed(first, with(Captions(), {"Tables", sales, totals, "Dimensions", 3, "Dest", -1, 0, "Fixed",
                                ItemNumber("Region", "North"), -1, "Dest", -1, 1, "Doubles", 1, 0, 0}));
  seed(first, with(Captions(), {"Tables", sales, totals, "Dimensions", 3, "Dest", -1, 0, "Fixed", 99999, -1, "Dest", -1,
                                1, "Doubles", 1, 0, 0}));
  // Sections out of order, twice, and a field index past the end.
  seed(first, {"Dimensions", 3, "Dest", -1, 0, "Tables", sales, totals, "Tables", prices, sales, "Doubles", 1, 0, 0});
  seed(first, with(Captions(),
                   {"Tables", prices, sales, "Dimensions", 2, "Dest", -1, 1, "Dest", -1, 2, "Doubles", 2, 0, 1, 0, 7}));
  // Lists with a number twice, a name twice, a negative count and an entry without a file.
  seed(list, {"Links", 2, 1000, "A", 1000, "B"});
  seed(list, {"Links", 2, 1000, "A", 1001, "a"});
  seed(list, {"Links", -1});
  seed(list, {"Links", 1, 4711, "Lost"});
#elif defined(ZELQ_FUZZ_CALCULATIONS)
  seed(list, {"Calculations", 2, gCalculation, "A", gCalculation, "B"});
  seed(list, {"Calculations", 1, 4711, "Lost"});
  // A calculation's permissions of unknown members, twice, of no level, and dimensions gone.
  const std::string own = std::string(kFolder) + std::to_string(gCalculation) + ".qdat";
  const std::int32_t role = access::RoleListOf(*gDatabase)->FindRole("Planners")->Number();
  const std::int32_t user = access::UserListOf(*gDatabase)->FindUser("Paula")->Number();
  seed(own, with(Captions(), {"Dimensions",      2, "Nowhere", true,   true, "",      false, false,
                              "RolePermissions", 3, role,      "Run",  role, "Run",   4711,  "Run",
                              "UserPermissions", 3, user,      "None", user, "Bogus", 0,     "Run"}));
#else
  // Steps: a list of the calculation with a step twice, and a step of odd sorts and filters.
  const std::string steps = std::string(kFolder) + std::to_string(gCalculation) + ".qdat";
  seed(steps, {"Steps", 2, 1000, "Fill", 1000, "Again"});
  seed(steps, {"Steps", 3, 1002, "c", 1001, "b", 1000, "a"});
  const std::string step = std::string(kFolder) + std::to_string(gCalculation) + "_" + std::to_string(gStep) + ".qdat";
  seed(step, with(Captions(), {"Table",
                               "Nowhere]\r\nDELETE",
                               "CreateRecords",
                               true,
                               "Sort",
                               -2147483647 - 1,
                               "Filter",
                               3,
                               "Tree",
                               "Region",
                               "Areas",
                               "Gone",
                               "",
                               "Bogus",
                               "",
                               "",
                               "",
                               "",
                               "Dimension",
                               "Month",
                               "",
                               "",
                               "",
                               "Visual",
                               3,
                               "GROUP=Price",
                               "no equals sign",
                               "ITEM=Field\r\nITEMID=x"}));
#endif
}

// ---- what a load that succeeded must hold ----

void RequireAnswered(core::TCommand& iCommand) {
  const auto& lines = iCommand.Output().Lines();
  Require(!lines.empty());
  for (const auto& l : lines) Require(!l.starts_with("Unexpected error."));
}

template <class TList>
void Show(TList& iList, void (TList::*iShow)(core::TCommand&), std::vector<std::string> iLines) {
  TRequest command(std::move(iLines));
  (iList.*iShow)(command);
  RequireAnswered(command);
}

#ifdef ZELQ_FUZZ_LINKS
// Whether a chain of the links leads from iFrom back to it.
bool Circles(const formulas::TLinkList& iList, const tables::TTable* iFrom) {
  std::vector<const tables::TTable*> open{iFrom}, seen;
  while (!open.empty()) {
    const tables::TTable* at = open.back();
    open.pop_back();
    for (const formulas::TLink* link : iList) {
      if (link->Source() != at) continue;
      if (link->Destination() == iFrom) return true;
      if (std::find(seen.begin(), seen.end(), link->Destination()) != seen.end()) continue;
      seen.push_back(link->Destination());
      open.push_back(link->Destination());
    }
  }
  return false;
}

// Every link joins two tables of the database, none leading back to where it started (a
// stored record would travel round for ever), through dimensions and fields they have. (A
// source dimension led into an unrelated one is left alone: no item converts, so the link
// carries nothing.)
void CheckLinks(formulas::TLinkList& iList) {
  tables::TTableList& tables = *tables::TableListOf(*gDatabase);
  for (const formulas::TLink* link : iList) {
    Require(!Circles(iList, link->Source()));
    Require(link->Source() && tables.FindNumber(link->Source()->Number()) == link->Source());
    Require(link->Destination() && tables.FindNumber(link->Destination()->Number()) == link->Destination());
    Require(link->SourceDimensions() == link->Source()->Dimensions());
    Require(link->DestinationDimensions() == link->Destination()->Dimensions());
    Require(link->Dimensions().size() == link->SourceDimensions().size());
    for (std::size_t i = 0; i < link->Dimensions().size(); ++i) {
      const formulas::TLinkDimension& d = link->Dimensions()[i];
      const dimensions::TDimension* from = link->SourceDimensions()[i];
      Require(d.Kind != formulas::lkNone);
      if (d.Kind == formulas::lkFixed) Require(d.Fixed && from->Items().FindItemNumber(d.Fixed->Number()) == d.Fixed);
      if (d.Kind != formulas::lkDest) continue;
      Require(d.Destination >= 0 && static_cast<std::size_t>(d.Destination) < link->DestinationDimensions().size());
    }
    Require(!link->Doubles().empty());
    for (const formulas::TLinkField& f : link->Doubles()) {
      Require(f.Source >= 0 && f.Source < link->Source()->Storage().DoublesCount());
      Require(f.Destination >= 0 && f.Destination < link->Destination()->Storage().DoublesCount());
    }
    Show(iList, &formulas::TLinkList::ShowLink, {"SHOW LINK", "LINK=" + link->Name()});
    Show(iList, &formulas::TLinkList::ShowLinkFields, {"SHOW LINK FIELDS", "LINK=" + link->Name()});
  }
  Show(iList, &formulas::TLinkList::ShowLinks, {"SHOW LINKS"});
}

// A record of North, Apple, 2024-03-05 (the items of the records FillRecords stores) stored
// into each table a link touches, then deleted: the values travel through every link, and
// reach the records there, without fault.
void StoreThroughLinks(const formulas::TLinkList& iList) {
  std::vector<tables::TTable*> touched;
  for (const formulas::TLink* link : iList)
    for (tables::TTable* t : {link->Source(), link->Destination()})
      if (std::find(touched.begin(), touched.end(), t) == touched.end()) touched.push_back(t);
  for (tables::TTable* table : touched) {
    std::vector<std::int32_t> key;
    for (const dimensions::TDimension* d : table->Dimensions()) {
      const dimensions::TItem* item = nullptr;
      for (const char* name : {"North", "Apple", "2024-03-05", "2024-03"})
        if (!item) item = d->Items().FindItem(name);
      key.push_back((item ? item : d->Items().Item(0))->Number());
    }
    const tables::TStorageDouble doubles[] = {{0, 3.0}};
    table->Storage().SetTableRecord(key, doubles, {});
    table->Storage().DeleteRecord(key);
  }
}

#else
// Every entry names a member of the database, once, in number order (a level the file spells
// wrongly loads as one that permits nothing).
template <class TPermissions, class TFind>
void CheckPermissions(const TPermissions& iPermissions, TFind iFind) {
  std::int32_t last = INT32_MIN;
  for (const auto& e : iPermissions.List()) {
    Require(e.Member && iFind(e.Member->Number()) == e.Member);
    Require(e.Member->Number() > last);  // by number, once each
    last = e.Member->Number();
  }
}

void CheckCalculations(formulas::TCalculationList& iList) {
  for (formulas::TCalculation* c : iList) {
    CheckPermissions(c->RolePermissions(),
                     [](std::int32_t n) { return access::RoleListOf(*gDatabase)->FindRoleNumber(n); });
    CheckPermissions(c->UserPermissions(),
                     [](std::int32_t n) { return access::UserListOf(*gDatabase)->FindUserNumber(n); });
    const std::string name = "CALCULATION=" + c->Name();
    Show(iList, &formulas::TCalculationList::ShowCalculation, {"SHOW CALCULATION", name});
    Show(iList, &formulas::TCalculationList::ShowCalculationDimensions, {"SHOW CALCULATION DIMENSIONS", name});
    Show(iList, &formulas::TCalculationList::ShowSteps, {"SHOW STEPS", name});
    const std::vector<formulas::TStep*> sorted = c->Steps().LoadSort();
    Require(static_cast<std::int32_t>(sorted.size()) == c->StepsCount());
    for (const formulas::TStep* step : sorted) {
      Require(&step->Calculation() == c);
      for (auto show : {&formulas::TCalculationList::ShowStep, &formulas::TCalculationList::ShowStepFilters,
                        &formulas::TCalculationList::ShowStepVisual})
        Show(iList, show, {"SHOW STEP", name, "STEP=" + step->Name()});
      const std::vector<std::string> lines = step->RunLines({});
      Require(lines.size() >= 2);
    }
  }
  Show(iList, &formulas::TCalculationList::ShowCalculations, {"SHOW CALCULATIONS"});
}

#endif

// Saves the list into iDirectory and gives the files it wrote.
template <class TList>
std::map<std::string, std::string> SaveInto(TList& iList, const fs::path& iDirectory) {
  TRequest command;
  for (const char* folder : {"Links", "Calculations", "Steps"}) fs::create_directories(iDirectory / folder);
  core::TDatabaseSave save(iDirectory.string());
  const bool saved = iList.SaveFile(command, save) && save.Commit(command);
  if (!saved) fuzz::ShowWhenAsked(false, command.Output().Lines());
  Require(saved);
  std::map<std::string, std::string> files;
  for (const std::string& name : save.WrittenFiles()) files[name] = fuzz::ReadWhole(iDirectory / name);
  return files;
}

// What loaded saves, loads again from the save and saves the same files.
template <class TList>
void CheckRoundTrip(TList& iLoaded) {
  const auto first = SaveInto(iLoaded, gCopies[0]);
  gDatabase->SetDirectory(gCopies[0].string());
  {
    TList again(*gDatabase);
    TRequest command;
    const bool loaded = again.LoadFile(command);
    fuzz::ShowWhenAsked(loaded, command.Output().Lines());
    Require(loaded && again.Count() == iLoaded.Count());
    Require(SaveInto(again, gCopies[1]) == first);
  }
  gDatabase->SetDirectory(gDirectory.string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gServer = new runtime::TRuntimeContext;
  const fs::path scratch = fuzz::ScratchFolder("formula");
  gDirectory = scratch / "db";
  gCopies[0] = scratch / "saved";
  gCopies[1] = scratch / "again";
  MakeAndSave();
  fuzz::WriteSeedsWhenAsked([](auto iSeed) { WriteSeeds(iSeed); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  if (iSize == 0) return 0;
  const std::string& file = gFiles[iData[0] % gFiles.size()];
  fuzz::WriteWhole(gDirectory / file, std::string_view(reinterpret_cast<const char*>(iData) + 1, iSize - 1));
  TRequest command;
#ifdef ZELQ_FUZZ_LINKS
  {
    formulas::TLinkList list(*gDatabase);
    const bool loaded = list.LoadFile(command);
    fuzz::ShowWhenAsked(loaded, command.Output().Lines());
    if (loaded) {
      CheckLinks(list);
      CheckRoundTrip(list);
      StoreThroughLinks(list);
    } else {
      Require(!command.Output().Lines().empty());  // a refusal always says why
    }
  }
  FillRecords();  // with the list gone, no link acts on the records
#else
  formulas::TCalculationList list(*gDatabase);
  const bool loaded = list.LoadFile(command);
  fuzz::ShowWhenAsked(loaded, command.Output().Lines());
  if (loaded) {
    CheckCalculations(list);
    CheckRoundTrip(list);
  } else {
    Require(!command.Output().Lines().empty());
  }
#endif
  fuzz::WriteWhole(gDirectory / file, gSaved[file]);
  return 0;
}
