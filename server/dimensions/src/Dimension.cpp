/*
 * Holds one dimension with its items, trees, distributions and permissions, and answers what
 * concerns it as a whole. The permission checks write their own error, so a caller only has to
 * stop on false. SaveFile and LoadFile are a pair: the dimension's own values go into a file of
 * named sections, and the items, trees and distributions follow in that order. Clean asks the
 * table layer which items are in use before it deletes the rest, while Clear deletes without
 * asking.
 */
#include "zelq/dimensions/Dimension.h"

#include <algorithm>

#include "DimensionCommon.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/DimensionList.h"

namespace zelq::dimensions {

using namespace zelq::core;

// The members receive this while the object is still being built, so their constructors must not
// use the parts of the dimension that are initialized after them.
TDimension::TDimension(TDatabase* iDatabase, TDimensionKind iKind, std::int32_t iHashSize)
    : FDatabase(iDatabase),
      FKind(iKind),
      FGroup("Custom"),
      FRolePermissions(this, iDatabase),
      FUserPermissions(this, iDatabase),
      FItems(this, iHashSize),
      FTrees(this),
      FDistributions(this) {}

TDimension::~TDimension() = default;

TDimensionList* TDimension::Dimensions() const { return FDatabase ? DimensionListOf(*FDatabase) : nullptr; }

// Gives the number of the item at the last position of the list, or -1 when there are no items.
std::int32_t TDimension::LastItemNumber() const {
  return FItems.Count() > 0 ? FItems.Identifier(FItems.Count() - 1)->Number() : -1;
}

// A command without a user is refused like a user without the permission.
bool TDimension::CheckRead(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (user && access::UserCanRead(FRolePermissions, FUserPermissions, *user)) return true;
  iCommand.Output().Error(errors::kNoReadPermission);
  iCommand.Output().Value("Dimension", Name());
  return false;
}

bool TDimension::CheckWrite(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  if (user && access::UserCanWrite(FRolePermissions, FUserPermissions, *user)) return true;
  iCommand.Output().Error(errors::kNoWritePermission);
  iCommand.Output().Value("Dimension", Name());
  return false;
}

std::string TDimension::PermissionString(TCommand& iCommand) const {
  const access::TUser* user = CommandUser(iCommand);
  return user ? access::UserReadWriteName(FRolePermissions, FUserPermissions, *user) : "None";
}

// Gives the number of items deleted. Without a database or a table layer there is nothing to ask,
// and all items are deleted.
std::int32_t TDimension::Clean() {
  TIdentifierArray candidates = FItems.List();
  if (candidates.empty()) return 0;
  if (ITableList* tables = FDatabase ? FDatabase->Tables() : nullptr) {
    TIdentifierListBase* list = tables->Identifiers();
    // A table layer that cannot name its tables keeps every item of a dimension it uses:
    // nothing a record still refers to is ever deleted.
    if (!list) return tables->HasDimension(*this) ? 0 : FItems.DeleteItems(candidates);
    std::vector<std::int32_t> numbers;
    numbers.reserve(candidates.size());
    // Keeps the order of candidates, so index i means the same item in numbers, used and occurs.
    for (const TIdentifier* item : candidates) numbers.push_back(item->Number());
    std::vector<char> used(candidates.size(), 0), occurs;
    for (const TIdentifier* table : list->List()) {
      if (!tables->TableHasDimension(*table, *this)) continue;
      tables->ItemsInTable(*table, *this, numbers, occurs);
      // Collects the use over all tables. If one table holds the first of three items and another
      // the third, used ends as 1, 0, 1 and only the second item is deleted.
      for (std::size_t i = 0; i < used.size(); ++i) used[i] = used[i] || occurs[i];
    }
    TIdentifierArray unused;
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (!used[i]) unused.push_back(candidates[i]);
    // Together with the test at the top this means that DeleteItems is never given an empty list.
    if (unused.empty()) return 0;
    candidates.swap(unused);
  }
  return FItems.DeleteItems(candidates);
}

std::int32_t TDimension::Clear() { return FItems.DeleteItems(); }

void TDimension::WriteDimensionValues(TCommand& iCommand, TRecordWriter& ioRecords) const {
  // The order of the values must match kDimensionFields, the schema with which both ShowDimension
  // and the listing of all dimensions open their records.
  ioRecords.Add(Number(), Name(), FOriginalName, FGroup, TCaptionValues{*this}, TCaptionTextValues{*this},
                ListToBracketText(StandardAttributeNames), FItems.Count(), TreeCount(), DistributionCount(), IsFixed(),
                PermissionString(iCommand));
}

void TDimension::ShowDimension(TCommand& iCommand) const {
  try {
    auto records = iCommand.Records(kDimensionFields);
    WriteDimensionValues(iCommand, records);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDimensionShowDimension);
  }
}

bool TDimension::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) {
  // The file is named by number, for example 12.qdat, so renaming a dimension does not change its
  // file.
  const std::string name = std::to_string(Number()) + ".qdat";
  const bool saved = iSave.WriteValueFile(iCommand, "Dimensions", name, [this](TFileWriter& iWriter) {
    iWriter.WriteCaptions(CaptionsOf(*this));
    iWriter.WriteCaptionTexts(CaptionTextsOf(*this));
    iWriter.WriteString("StandardAttributes");
    // The count goes before the texts because LoadFile reads it to know how many strings follow.
    iWriter.WriteInteger(static_cast<std::int32_t>(StandardAttributeNames.size()));
    for (const auto& a : StandardAttributeNames) iWriter.WriteString(a);
    FRolePermissions.WriteSection(iWriter);
    FUserPermissions.WriteSection(iWriter);
  });
  if (!saved) return false;
  if (!FItems.SaveFile(iCommand, iSave)) return false;
  return FTrees.SaveFile(iCommand, iSave) && FDistributions.SaveFile(iCommand, iSave);
}

bool TDimension::LoadFile(TCommand& iCommand) {
  // Uses FDatabase without a test, so a dimension without a database must not be loaded.
  const std::string path = DatabaseFilePath(FDatabase->Directory(), "Dimensions", std::to_string(Number()) + ".qdat");
  // Everything is read into local values first, so a failed read leaves the dimension as it was.
  // Captions and standard attributes start from the current values and keep them when their
  // section is absent; the permission lists start as new ones.
  TCaptionArray captions = CaptionsOf(*this);
  TCaptionTextArray texts = CaptionTextsOf(*this);
  TStringArray standard = StandardAttributeNames;
  access::TRolePermissionList roles(this, FDatabase);
  access::TUserPermissionList users(this, FDatabase);
  bool found = false;
  const bool loaded = LoadValueFile(
      iCommand, path,
      [&](TFileReader& iReader, const std::string& iSection) {
        if (iSection == "Captions") {
          iReader.ReadCaptions(captions);
        } else if (iSection == "CaptionTexts") {
          iReader.ReadCaptionTexts(texts);
        } else if (iSection == "StandardAttributes") {
          standard.clear();
          const std::int32_t n = iReader.ReadCount(100000);
          for (std::int32_t i = 0; i < n; ++i) standard.push_back(iReader.ReadString());
        } else if (iSection == "RolePermissions") {
          roles.Clear();
          roles.ReadSection(iReader, false);
        } else if (iSection == "UserPermissions" || iSection == "Permissions") {
          // Both section names fill the user list; if a file held both, the later one would
          // replace the earlier.
          users.Clear();
          users.ReadSection(iReader, false);
        }
        // Sections of later versions are passed over: they hold no values here.
        return true;
      },
      &found);
  if (!loaded) return false;
  // A missing file is no error: the dimension keeps its values, and items, trees and distributions
  // are not loaded either.
  if (!found) return true;
  SetCaptionsOf(*this, captions);
  SetCaptionTextsOf(*this, texts);
  StandardAttributeNames = std::move(standard);
  FRolePermissions.Clear();
  // The entries are copied one by one into the dimension's own lists, which stay the same objects.
  for (const auto& e : roles.List()) FRolePermissions.SetEntry(e.Member, e.Permission);
  FUserPermissions.Clear();
  for (const auto& e : users.List()) FUserPermissions.SetEntry(e.Member, e.Permission);
  // Stops at the first part that fails; the captions and permissions above have been taken over by
  // then.
  return FItems.LoadFile(iCommand) && FTrees.LoadFile(iCommand) && FDistributions.LoadFile(iCommand);
}

}  // namespace zelq::dimensions
