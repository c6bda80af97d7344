// Every file of a database directory the server loads today (the control file, roles,
// users, file permissions, the dimension list, a dimension, its items) through LOAD
// DATABASE's own path. The first byte picks the file, the rest replaces it in a directory
// that a save made whole; the load must then succeed or answer an error, never fault.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/runtime/User.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"Control.txt",         "Roles/List.qdat",      "Users/List.qdat",
                              "Permissions/Files.qdat", "Dimensions/List.qdat", "Dimensions/1000.qdat",
                              "Items/1000.qdat",     "Items/100.qdat"};
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

fs::path gFolder, gDatabase;
std::map<std::string, std::string> gWhole;  // every file of the saved directory

void SaveWholeDatabase() {
  using namespace zelq;
  auto database = std::make_shared<core::TDatabase>();
  database->SetName("Fuzz");
  database->SetDirectory(gDatabase.string());
  auto region = std::make_unique<dimensions::TDimension>(database.get(), dimensions::dkDefault, 64);
  region->SetName("Region");
  dimensions::TDimension& dimension = dimensions::DimensionListOf(*database)->Insert(std::move(region));
  for (const char* name : {"North", "South", "East"}) dimension.Items().NewItem(name);
  core::TCommand command(core::cfTCP);
  if (!database->SaveFile(command)) std::abort();
  for (const auto& entry : fs::recursive_directory_iterator(gDatabase))
    if (entry.is_regular_file())
      gWhole[fs::relative(entry.path(), gDatabase).string()] = zelq::fuzz::ReadWhole(entry.path());
}

void RestoreWholeDatabase() {
  std::error_code ec;
  fs::remove_all(gDatabase, ec);
  for (const auto& [name, bytes] : gWhole) {
    fs::create_directories((gDatabase / name).parent_path());
    zelq::fuzz::WriteWhole(gDatabase / name, bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zelq::runtime::RegisterUserDatabaseParts();
  zelq::dimensions::RegisterDimensionDatabasePart();
  gFolder = zelq::fuzz::ScratchFolder("database");
  gDatabase = gFolder / "db";
  SaveWholeDatabase();
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    for (std::size_t k = 0; k < kFileCount; ++k) {
      const auto found = gWhole.find(kFiles[k]);
      if (found != gWhole.end()) iSeed(std::string(1, static_cast<char>(k)) + found->second);
    }
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq;
  if (iSize == 0) return 0;
  RestoreWholeDatabase();
  fuzz::WriteWhole(gDatabase / kFiles[iData[0] % kFileCount],
                   std::string_view(reinterpret_cast<const char*>(iData) + 1, iSize - 1));
  core::TCommand command(core::cfTCP);
  command.Input().Assign({"LOAD DATABASE", "Directory=" + gDatabase.string()});
  auto& list = core::DatabaseList();
  const auto database = list.LoadDatabase(command);
  if (database) {
    core::TCommand unload(core::cfTCP);
    unload.Input().Assign({"UNLOAD DATABASE"});
    unload.SetDatabase(database);
    list.UnloadDatabase(unload);
    if (list.DirectoryLoaded(gDatabase.string())) std::abort();
  } else if (command.Output().Lines().empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
