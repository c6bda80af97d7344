#include "zelq/core/DatabasePart.h"

#include <array>

#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/IdentifierList.h"

namespace zelq::core {

namespace {

// An empty list of a kind whose layer is not in this build: it writes its list file with no
// section and refuses a list file that holds anything, so that no member is silently lost.
template <typename TBase>
class TEmptyListPart : public TBase {
public:
  TEmptyListPart(TDatabase& iDatabase, const char* iKey, const char* iSubdirectory)
      : TBase(iDatabase), FList(&iDatabase, iKey, 1024), FSubdirectory(iSubdirectory) {}
  bool LoadFile(TCommand& iCommand) override {
    return LoadValueFile(iCommand, DatabaseFilePath(this->Database().Directory(), FSubdirectory, "List.qdat"),
                         [](TFileReader&, const std::string&) { return false; });
  }
  bool SaveFile(TCommand& iCommand, TDatabaseSave& iSave) override {
    return iSave.WriteValueFile(iCommand, FSubdirectory, "List.qdat", [](TFileWriter&) {});
  }
  TIdentifierListBase* Identifiers() override { return &FList; }

private:
  TOwnedList<TIdentifier> FList;
  std::string FSubdirectory;
};

// A list of a kind whose layer is not in this build and whose files must survive a save
// untouched (users, roles, dimensions, file permissions).
class TKeptPart : public TDatabasePart {
public:
  TKeptPart(TDatabase& iDatabase, TDatabasePartKind iKind) : TDatabasePart(iDatabase), FKind(iKind) {}
  bool LoadFile(TCommand&) override { return true; }
  bool SaveFile(TCommand&, TDatabaseSave& iSave) override {
    for (const auto& s : DatabasePartSubdirectories(FKind)) iSave.KeepSubdirectory(s);
    return true;
  }
  void DatabaseTree(std::vector<TDatabaseTreeRecord>& ioRecords) const override {
    if (FKind != dpDimensions) return;
    ioRecords.push_back({1, "HeaderDimensions", -1, "Dimensions", false});
    ioRecords.push_back({2, "HeaderDimensionsFixed", -1, "Fixed", false});
  }

private:
  TDatabasePartKind FKind;
};

}  // namespace

std::unique_ptr<TDatabasePart> CreateStandInPart(TDatabasePartKind iKind, TDatabase& iDatabase) {
  switch (iKind) {
    case dpTables:
      return std::make_unique<TEmptyListPart<ITableList>>(iDatabase, "Table", "Tables");
    case dpLinks:
      return std::make_unique<TEmptyListPart<ILinkList>>(iDatabase, "Link", "Links");
    case dpCalculations:
      return std::make_unique<TEmptyListPart<ICalculationList>>(iDatabase, "Calculation", "Calculations");
    case dpScripts:
      return std::make_unique<TEmptyListPart<IScriptList>>(iDatabase, "Script", "Scripts");
    default:
      return std::make_unique<TKeptPart>(iDatabase, iKind);
  }
}

const std::vector<std::string>& DatabasePartSubdirectories(TDatabasePartKind iKind) {
  static const std::array<std::vector<std::string>, DatabasePartCount> subdirectories = {{
      {"Roles"},
      {"Users"},
      {"Dimensions", "Distributions", "Items", "Subtrees", "Trees"},
      {"Storages", "Subtables", "Tables"},
      {"Links"},
      {"Calculations", "Steps"},
      {"Scripts"},
      {"Permissions"},
  }};
  return subdirectories[static_cast<std::size_t>(iKind)];
}

}  // namespace zelq::core
