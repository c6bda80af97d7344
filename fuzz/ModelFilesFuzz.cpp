// The files of a dimension's trees, subtrees and distributions and of a table (its own file,
// its storage file, its subtable list and subtable files), through the loaders the database
// load calls. A database with one of each is made and saved once; the first byte of an input
// picks one of its files, the rest replaces that file, and a new dimension (or table) of the
// saved number loads from the directory. The load must succeed or say why, never fault, and
// what it loaded must be whole (ModelFiles.h).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "ModelFiles.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/tables/StorageFile.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace {

namespace fs = std::filesystem;
using namespace zelq;
using fuzz::TValue;
using fuzz::ValueFile;

fs::path gDirectory;
runtime::TRuntimeContext* gServer = nullptr;  // outlives the database
std::shared_ptr<core::TDatabase> gDatabase;   // made once: its calendar takes long to build
std::int32_t gRegion = 0, gTable = 0;         // the numbers of the saved dimension and table
std::string gRegionName, gTableName;
std::string gTreeFile, gSubtreeFile, gDistributionFile;  // the saved files the hand-made seeds replace
// The saved files that an input may replace, sorted, and their saved bytes.
std::vector<std::string> gFiles;
std::map<std::string, std::string> gSaved;

bool IsTableFile(const std::string& iFile) {
  return iFile.starts_with("Tables/") || iFile.starts_with("Storages/") || iFile.starts_with("Subtables/");
}

// Region (six items) with a tree of two levels and a subtree, a distribution, and the
// table Sales (Region × Month; two doubles, a string) with records and a subtable.
void MakeAndSave() {
  dimensions::RegisterDimensionDatabasePart(*gServer);
  tables::RegisterTableDatabasePart(*gServer);
  gDatabase = std::make_shared<core::TDatabase>(*gServer);
  gDatabase->SetName("Fuzz");
  gDatabase->SetDirectory(gDirectory.string());
  auto& dimensions = *dimensions::DimensionListOf(*gDatabase);
  auto made = std::make_unique<dimensions::TDimension>(gDatabase.get(), dimensions::dkDefault, 64);
  made->SetName("Region");
  dimensions::TDimension& region = dimensions.Insert(std::move(made));
  for (const char* name : {"North", "South", "East", "West", "Centre", "Abroad"}) region.Items().NewItem(name);
  auto& items = region.Items();

  auto tree = std::make_unique<dimensions::TTree>(&region);
  tree->SetName("Areas");
  dimensions::TTree& areas = region.Trees().Insert(std::move(tree));
  dimensions::TTreeSum* home = areas.AddSum(areas.Top(), "Home");
  dimensions::TTreeSum* coast = areas.AddSum(*home, "Coast");
  areas.AddItem(*coast, items.Item(0));
  areas.AddItem(*coast, items.Item(1), -1.0);
  areas.AddItem(*home, items.Item(2), 0.5, true);
  areas.AddItem(*home, items.Item(0));
  areas.AddItem(areas.Top(), items.Item(5));
  auto subtree = std::make_unique<dimensions::TSubtree>(&areas);
  subtree->SetName("Shown");
  areas.Subtrees().Insert(std::move(subtree));

  auto distribution = std::make_unique<dimensions::TDistribution>(&region);
  distribution->SetName("Share");
  dimensions::TDistribution& share = region.Distributions().Insert(std::move(distribution));
  share.AddItem(items.Item(0), 2.0);
  share.AddItem(items.Item(3), 1.5);

  auto table = std::make_unique<tables::TTable>(*gDatabase);
  table->SetName("Sales");
  tables::TTable& sales = tables::TableListOf(*gDatabase)->Insert(std::move(table));
  dimensions::TDimension& month = *dimensions.FindDimension("Month");
  sales.Storage().AddDimension(region.Number());
  sales.Storage().AddDimension(month.Number());
  sales.Storage().CreateDoubles({"Amount", "Price"});
  sales.Storage().CreateStrings({"Note"});
  for (std::int32_t r = 0; r < 6; ++r)
    for (std::int32_t m = 0; m < 4; ++m) {
      const std::int32_t key[] = {items.Item(r)->Number(),
                                  month.Items().FindItem("2024-0" + std::to_string(m + 1))->Number()};
      const tables::TStorageDouble doubles[] = {{0, r * 10.0 + m}, {1, 0.25 * m}};
      std::vector<tables::TStorageString> strings;
      if (r == m) strings.push_back({0, "note " + std::to_string(r)});
      sales.Storage().SetTableRecord(key, doubles, strings);
    }
  auto subtable = std::make_unique<tables::TSubtable>(sales);
  subtable->SetName("Coastal");
  tables::TSubtable& coastal = sales.Subtables().Insert(std::move(subtable));
  coastal.SourceItems.push_back({&region, items.Item(0)->Number()});
  coastal.SourceItems.push_back({&region, items.Item(4)->Number()});
  coastal.SourceSums.push_back({&region, areas.Number(), "Coast"});
  coastal.FiltersFromSource();

  core::TCommand save(core::cfTCP);
  save.SetContext(gServer);
  if (!gDatabase->SaveFile(save)) std::abort();
  gRegion = region.Number();
  gRegionName = region.Name();
  gTable = sales.Number();
  gTableName = sales.Name();
  gTreeFile = "Trees/" + areas.FileName();
  gSubtreeFile = "Subtrees/" + areas.Subtrees().Item(0)->FileName();
  gDistributionFile = "Distributions/" + share.FileName();
  const std::string prefix = std::to_string(gRegion) + "_";
  for (const auto& entry : fs::recursive_directory_iterator(gDirectory)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), gDirectory).string();
    const bool part = name.starts_with("Trees/" + prefix) || name.starts_with("Subtrees/" + prefix) ||
                      name.starts_with("Distributions/" + prefix);
    const bool table = IsTableFile(name) && name != "Tables/List.qdat";
    if (!part && !table) continue;
    gFiles.push_back(name);
    gSaved[name] = fuzz::ReadWhole(entry.path());
  }
  std::sort(gFiles.begin(), gFiles.end());
  if (gFiles.size() < 10) std::abort();  // a file kind went missing from the save
}

// The first byte that picks iFile.
char FirstByteOf(const std::string& iFile) {
  for (std::size_t k = 0; k < gFiles.size(); ++k)
    if (gFiles[k] == iFile) return static_cast<char>(k);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gServer = new runtime::TRuntimeContext;
  gDirectory = fuzz::ScratchFolder("model") / "db";
  MakeAndSave();
  fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    for (const auto& f : gFiles) iSeed(FirstByteOf(f) + gSaved[f]);
    const std::int32_t first = 1000;  // the first item's number
    // A subtree with entries, one of them gone from the tree.
    iSeed(FirstByteOf(gSubtreeFile) +
          ValueFile({"Items", 4, "Sum", "Coast", "Item", first + 2, "Sum", "Gone", "Item", first + 4}));
    // A tree of an old version (no invisible flags) with a nested sum and an item twice.
    // clang-format off
    iSeed(FirstByteOf(gTreeFile) + [] {
      std::ostringstream out;
      core::TFileWriter w(out);
      w.WriteInteger(8);
      w.WriteString("AddNewItems");
      w.WriteBoolean(true);
      w.WriteString("Tree");
      w.WriteString("Tree");
      w.WriteString("Top");
      for (int c = 0; c < 10; ++c) w.WriteString("");
      w.WriteDouble(1.0);
      w.WriteInteger(3);
      w.WriteString("Sum");
      w.WriteString("A");
      for (int c = 0; c < 10; ++c) w.WriteString(c == 0 ? "Caption" : "");
      w.WriteDouble(2.0);
      w.WriteInteger(1);
      w.WriteString("Item");
      w.WriteInteger(1001);
      w.WriteDouble(1.0);
      w.WriteString("Item");
      w.WriteInteger(1001);
      w.WriteDouble(-1.0);
      w.WriteString("Item");
      w.WriteInteger(99999);
      w.WriteDouble(1.0);
      w.WriteString("End");
      w.Flush();
      return out.str();
    }());
    iSeed(FirstByteOf(gDistributionFile) +
          ValueFile({"DistributionItems", 4, first, 1.0, first, 2.0, 77, 3.0, first + 5, -1.0}));
    iSeed(FirstByteOf("Subtables/" + std::to_string(gTable) + "_List.qdat") + ValueFile({"Subtables", 2, 1000, "A", 1000, "B"}));
    // clang-format on
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  if (iSize == 0) return 0;
  const std::string& file = gFiles[iData[0] % gFiles.size()];
  fuzz::WriteWhole(gDirectory / file, std::string_view(reinterpret_cast<const char*>(iData) + 1, iSize - 1));
  core::TCommand command(core::cfTCP);
  command.SetContext(gServer);
  command.SetDatabase(gDatabase);
  if (IsTableFile(file)) {
    tables::TTable table(*gDatabase);
    table.SetNumber(gTable);
    table.SetName(gTableName);
    const bool loaded = table.LoadFile(command);
    fuzz::ShowWhenAsked(loaded, command.Output().Lines());
    if (!loaded) fuzz::Require(!command.Output().Lines().empty());
  } else {
    dimensions::TDimension dimension(gDatabase.get(), dimensions::dkDefault, 64);
    dimension.SetNumber(gRegion);
    dimension.SetName(gRegionName);
    const bool loaded = dimension.LoadFile(command);
    fuzz::ShowWhenAsked(loaded, command.Output().Lines());
    if (loaded)
      fuzz::CheckDimensionParts(dimension);
    else
      fuzz::Require(!command.Output().Lines().empty());  // a refusal always says why
  }
  fuzz::WriteWhole(gDirectory / file, gSaved[file]);
  return 0;
}
