// Every file of a database directory the server loads today, through LOAD DATABASE's own
// path. The first byte picks the file, the rest replaces it in a directory that a save made
// whole; the load must then succeed or answer an error, never fault, and an unload must
// free the directory again.
//
// Built three times: zelq_database_files_fuzz takes the control file, roles, users, file
// permissions and the lists of tables, links, calculations and scripts, in a server without
// dimensions so that a load takes a moment. With ZELQ_FUZZ_DIMENSION_FILES and
// ZELQ_FUZZ_WHOLE_LOAD, zelq_dimension_database_fuzz takes the dimension list, a dimension's
// file and item files, in a server whose every load builds the fixed calendar dimensions as
// well (slow, hence apart). With ZELQ_FUZZ_DIMENSION_FILES alone, zelq_dimension_files_fuzz
// takes a dimension's own two files the quick way: a new dimension of the number loads them
// in a database made once.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/ValueFile.h"
#include "zelq/runtime/RuntimeContext.h"
#ifdef ZELQ_FUZZ_DIMENSION_FILES
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifdef ZELQ_FUZZ_DIMENSION_FILES
const char* const kFiles[] = {"Dimensions/List.qdat", "Dimensions/1000.qdat", "Items/1000.qdat", "Items/100.qdat"};
#else
const char* const kFiles[] = {"Control.txt",      "Roles/List.qdat", "Users/List.qdat",        "Permissions/Files.qdat",
                              "Tables/List.qdat", "Links/List.qdat", "Calculations/List.qdat", "Scripts/List.qdat"};
#endif
constexpr std::size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// The file that the first byte picks, and whether the quick way loads it.
std::size_t FileOf(std::uint8_t iByte, bool& oQuick) {
#if defined(ZELQ_FUZZ_DIMENSION_FILES) && !defined(ZELQ_FUZZ_WHOLE_LOAD)
  oQuick = true;
  return 1 + iByte % 2;
#else
  oQuick = false;
  return iByte % kFileCount;
#endif
}

// The first byte that picks file iFile, if one does.
std::optional<char> FirstByteOf(std::size_t iFile) {
  bool quick = false;
  for (unsigned byte = 0; byte < 256; ++byte)
    if (FileOf(static_cast<std::uint8_t>(byte), quick) == iFile) return static_cast<char>(byte);
  return std::nullopt;
}

fs::path gDatabase;
#ifdef ZELQ_FUZZ_DIMENSION_FILES
std::shared_ptr<zelq::core::TDatabase> gQuick;  // the database of the quick way, made once
#endif
std::map<std::string, std::string> gWhole;  // every file of the saved directory
// The server whose database list loads the directory; it lives as long as the process.
zelq::runtime::TRuntimeContext* gServer = nullptr;

using TValue = std::variant<std::int32_t, std::string>;

std::string ValueFile(const std::vector<TValue>& iValues) {
  std::ostringstream out;
  zelq::core::TFileWriter writer(out);
  for (const TValue& v : iValues) {
    if (const auto* n = std::get_if<std::int32_t>(&v))
      writer.WriteInteger(*n);
    else
      writer.WriteString(std::get<std::string>(v));
  }
  writer.Flush();
  return out.str();
}

void SaveWholeDatabase() {
  using namespace zelq;
  auto database = std::make_shared<core::TDatabase>(*gServer);
  database->SetName("Fuzz");
  database->SetDirectory(gDatabase.string());
#ifdef ZELQ_FUZZ_DIMENSION_FILES
  auto region = std::make_unique<dimensions::TDimension>(database.get(), dimensions::dkDefault, 64);
  region->SetName("Region");
  dimensions::TDimension& dimension = dimensions::DimensionListOf(*database)->Insert(std::move(region));
  for (const char* name : {"North", "South", "East"}) dimension.Items().NewItem(name);
#endif
  core::TCommand command(core::cfTCP);
  command.SetContext(gServer);
  if (!database->SaveFile(command)) std::abort();
  for (const auto& entry : fs::recursive_directory_iterator(gDatabase))
    if (entry.is_regular_file()) gWhole[fs::relative(entry.path(), gDatabase).string()] = fuzz::ReadWhole(entry.path());
  // A file that a file permission names.
  gWhole["Files/Reports/Q1.txt"] = "x";
}

void RestoreWholeDatabase() {
  std::error_code ec;
  fs::remove_all(gDatabase, ec);
  for (const auto& [name, bytes] : gWhole) {
    fs::create_directories((gDatabase / name).parent_path());
    zelq::fuzz::WriteWhole(gDatabase / name, bytes);
  }
}

std::shared_ptr<zelq::core::TDatabase> Load(const fs::path& iDirectory, zelq::core::TCommand& ioCommand) {
  ioCommand.Input().Assign({"LOAD DATABASE", "Directory=" + iDirectory.string()});
  return gServer->Databases().LoadDatabase(ioCommand);
}

// Saves the database into iDirectory (emptied first), unloads it and gives the saved files;
// the control file's time of the save is left out.
std::map<std::string, std::string> SaveAndUnload(const std::shared_ptr<zelq::core::TDatabase>& iDatabase,
                                                 const fs::path& iDirectory) {
  using namespace zelq;
  std::error_code ec;
  fs::remove_all(iDirectory, ec);
  iDatabase->SetDirectory(iDirectory.string());
  core::TCommand save(core::cfTCP);
  save.SetContext(gServer);
  if (!iDatabase->SaveFile(save)) std::abort();
  core::TCommand unload(core::cfTCP);
  unload.SetContext(gServer);
  unload.Input().Assign({"UNLOAD DATABASE", "SAVE=FALSE"});
  unload.SetDatabase(iDatabase);
  gServer->Databases().UnloadDatabase(unload);
  if (gServer->Databases().DirectoryLoaded(iDirectory.string())) std::abort();
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(iDirectory)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = fuzz::ReadWhole(entry.path());
    const std::string name = fs::relative(entry.path(), iDirectory).string();
    if (name == "Control.txt") {
      const auto saved = bytes.find("Saved=");
      if (saved != std::string::npos) bytes.erase(saved, bytes.find('\n', saved) - saved);
    }
    files[name] = std::move(bytes);
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gServer = new zelq::runtime::TRuntimeContext;
#ifdef ZELQ_FUZZ_DIMENSION_FILES
  zelq::dimensions::RegisterDimensionDatabasePart(*gServer);
#endif
  gDatabase = zelq::fuzz::ScratchFolder("database") / "db";
  SaveWholeDatabase();
#if defined(ZELQ_FUZZ_DIMENSION_FILES) && !defined(ZELQ_FUZZ_WHOLE_LOAD)
  gQuick = std::make_shared<zelq::core::TDatabase>(*gServer);
  gQuick->SetDirectory(gDatabase.string());
#endif
  zelq::fuzz::WriteSeedsWhenAsked([](auto iSeed) {
    auto seed = [&](const char* iFile, const std::string& iBytes) {
      for (std::size_t k = 0; k < kFileCount; ++k)
        if (const auto first = FirstByteOf(k); first && std::string(kFiles[k]) == iFile) iSeed(*first + iBytes);
    };
    for (std::size_t k = 0; k < kFileCount; ++k) {
      const auto found = gWhole.find(kFiles[k]);
      if (found != gWhole.end()) seed(kFiles[k], found->second);
    }
    // Lists with members, in today's form and an old one (version 3: scrambled passwords).
    // clang-format off
    seed("Roles/List.qdat", ValueFile({11, "Roles", 2,
        1000, 4, "Role=Sales", "Admin=False", "Designer=True", "Worksheet=Sheets/Sales.qws",
        1001, 5, "Role=Chiefs", "Admin=True", "Designer=False", "Worksheet=", "Colour=Red", "End"}));
    seed("Users/List.qdat", ValueFile({11, "Users", 2,
        1000, 8, "User=Anna", "Password=00", "Admin=False", "Designer=False", "Domain=", "Inactive=True",
        "Role=Sales", "Worksheet=", 2, "2026-01-02 03:04:05", "Create", "2026-02-03 04:05:06", "Inactive",
        1001, 7, "User=Ben", "Password=", "Admin=True", "Designer=False", "Domain=CORP", "Role=Gone",
        "Worksheet=W.qws", 0, "End"}));
    seed("Users/List.qdat", ValueFile({3, "Users", 1,
        1000, 8, "User=Anna", "Password=\x01\x02", "Admin=False", "Designer=False", "Domain=", "Inactive=True",
        "Role=sales", "Worksheet=", "End"}));
    seed("Permissions/Files.qdat", ValueFile({11, "Files", 2,
        "Reports/Q1.txt", "Users", 2, 1000, 1005, "Roles", 1, 1000, "End",
        "Gone.txt", "Users", 1, 1001, "Roles", 0, "End", "End"}));
    // clang-format on
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* iData, std::size_t iSize) {
  using namespace zelq;
  if (iSize == 0) return 0;
  RestoreWholeDatabase();
  bool quick = false;
  fuzz::WriteWhole(gDatabase / kFiles[FileOf(iData[0], quick)],
                   std::string_view(reinterpret_cast<const char*>(iData) + 1, iSize - 1));
  core::TCommand command(core::cfTCP);
  command.SetContext(gServer);
#ifdef ZELQ_FUZZ_DIMENSION_FILES
  if (quick) {
    auto dimension = std::make_unique<dimensions::TDimension>(gQuick.get(), dimensions::dkDefault, 64);
    dimension->SetNumber(1000);
    dimension->SetName("Region");
    command.SetDatabase(gQuick);
    if (!dimension->LoadFile(command) && command.Output().Lines().empty()) std::abort();
    auto& items = dimension->Items();
    for (std::int32_t i = 0; i < items.Count(); ++i)
      if (items.FindItem(items.Identifier(i)->Name()) == nullptr) std::abort();
    return 0;
  }
#endif
  const auto database = Load(gDatabase, command);
  if (!database) {
    if (command.Output().Lines().empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // What loads saves, and loads and saves again to the same files: nothing read is lost or
  // changed by the way back.
  const fs::path once = gDatabase.parent_path() / "once", twice = gDatabase.parent_path() / "twice";
  const auto first = SaveAndUnload(database, once);
  core::TCommand again(core::cfTCP);
  again.SetContext(gServer);
  const auto reloaded = Load(once, again);
  if (!reloaded) std::abort();
  if (SaveAndUnload(reloaded, twice) != first) std::abort();
  return 0;
}
