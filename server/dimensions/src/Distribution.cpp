/*
 * Keeps a list of items of one dimension, each with a factor, together with the sum of the
 * factors. Three figures go with the list: the plain total, the total of the absolute values, and
 * the sum in which a mere rounding residue counts as 0. Whatever changes the entries must bring
 * these figures up to date, either by extending them as AppendItem does or by a new pass through
 * UpdateSum. Saving and loading use the same file name and section names, and the entries refer to
 * items by number.
 */
#include "zelq/dimensions/Distribution.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "MemberListFile.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/DimensionList.h"

namespace zelq::dimensions {

using namespace zelq::core;

namespace {
// Factors that cancel leave a rounding residue that a spread would divide by: within
// 1e-12 of their magnitudes the sum is 0.
double CancelledSum(double iTotal, double iMagnitude) { return std::fabs(iTotal) <= 1e-12 * iMagnitude ? 0.0 : iTotal; }
}  // namespace

// Recalculates all three figures from the list. With the factors 0.1, 0.2 and -0.3 the total is
// about 5.6e-17 and the magnitude 0.6; the residue lies below 6e-13, so the sum becomes exactly 0.
void TDistribution::UpdateSum() {
  FTotal = FMagnitude = 0;
  for (const auto& e : FList) {
    FTotal += e.Factor;
    FMagnitude += std::fabs(e.Factor);
  }
  FSum = CancelledSum(FTotal, FMagnitude);
}

// Refuses an item that is already listed and leaves the list as it is. The search runs through the
// whole list, so callers that add many items track duplicates themselves and use AppendItem, which
// makes no such test.
bool TDistribution::AddItem(TItem* iItem, double iFactor) {
  for (const auto& e : FList)
    if (e.Item == iItem) return false;
  AppendItem(iItem, iFactor);
  return true;
}

void TDistribution::AppendItem(TItem* iItem, double iFactor) {
  // Adds in list order, as UpdateSum does: the same sum to the last bit.
  FList.push_back({iItem, iFactor});
  // The unrounded total is kept apart from FSum, so a sum that was set to 0 for now does not
  // falsify the factors added later.
  FTotal += iFactor;
  FMagnitude += std::fabs(iFactor);
  FSum = CancelledSum(FTotal, FMagnitude);
}

void TDistribution::DeleteItems() {
  FList.clear();
  FSum = FTotal = FMagnitude = 0;
}

void TDistribution::DeleteItems(const TIdentifierArray& iItems) {
  if (iItems.empty()) return;
  const std::unordered_set<const TIdentifier*> gone(iItems.begin(), iItems.end());
  // Compares addresses only and keeps the order of the remaining entries.
  std::erase_if(FList, [&](const TDistributionItem& e) { return gone.count(e.Item) > 0; });
  // Summing anew avoids the rounding residue that subtracting the removed factors could leave.
  UpdateSum();
}

// Replaces the entries with those of another distribution, moved by iDateOffset where the
// dimension allows it. The source must be a different object, because the own list is emptied
// before the source is read. Captions are not copied here.
void TDistribution::Assign(const TDistribution& iDistribution, std::int32_t iDateOffset) {
  FList.clear();
  TDimensionList* dimensions = FDimension->Dimensions();
  const bool shift = iDateOffset != 0 && FDimension->IsDateMain() && dimensions;
  // Maps each item to its position in FList. The positions stay valid because entries are only
  // appended during the loop.
  std::unordered_map<const TItem*, std::size_t> at;
  for (const auto& e : iDistribution.FList) {
    TItem* item = shift ? dimensions->OffsetItem(e.Item, iDateOffset) : e.Item;
    // An item without a counterpart at the offset is left out together with its factor.
    if (!item) continue;
    // Different source items can end up at the same target. Their factors are then added in the
    // place of the first: 1 and 2 become a single entry with 3, which keeps every item unique in
    // the list.
    if (auto [i, added] = at.emplace(item, FList.size()); !added) {
      FList[i->second].Factor += e.Factor;
      continue;
    }
    FList.push_back({item, e.Factor});
  }
  UpdateSum();
}

void TDistribution::TakeEntries(TDistribution& iDistribution) {
  FList = std::move(iDistribution.FList);
  // A vector that was moved from has no guaranteed content, so it is emptied explicitly before its
  // figures are recalculated.
  iDistribution.FList.clear();
  iDistribution.UpdateSum();
  UpdateSum();
}

void TDistribution::WriteListValues(TRecordWriter& ioRecords) const {
  ioRecords.Add(Number(), Name(), TCaptionValues{*this}, Count());
}

void TDistribution::ShowDistribution(TCommand& iCommand) const {
  ShowMember(iCommand, *this, core::ueDistributionShowDistribution);
}

void TDistribution::ShowDistributionItems(TCommand& iCommand) const {
  static constexpr auto kSchema =
      TReplySchema({{"Number", fkInteger}, {"Name", fkString}}) + kCaptionFields + TReplySchema({{"Factor", fkDouble}});
  auto records = iCommand.Records(kSchema);
  // Visibility is determined once for the user of the command. Entries whose item the user does
  // not see are passed over without a message, so the reply can have fewer rows than Count().
  const TUserRecords visible = FDimension->Items().Visibility(iCommand.User().get());
  for (const auto& e : FList) {
    if (!visible.Sees(e.Item)) continue;
    records.Add(e.Item->Number(), e.Item->Name(), TCaptionValues{*e.Item}, e.Factor);
  }
  records.Finish();
  iCommand.Output().OK();
}

// Built from numbers, not names, so the file name does not depend on a rename: distribution 7 of
// dimension 3 is stored as 3_7.qdat.
std::string TDistribution::FileName() const {
  return std::to_string(FDimension->Number()) + "_" + std::to_string(Number()) + ".qdat";
}

bool TDistribution::SaveFile(TCommand& iCommand, TDatabaseSave& iSave) const {
  return iSave.WriteValueFile(iCommand, "Distributions", FileName(), [this](TFileWriter& iWriter) {
    iWriter.WriteCaptions(CaptionsOf(*this));
    iWriter.WriteString("DistributionItems");
    // The count tells LoadFile how many pairs of number and factor follow, so exactly one pair
    // must be written for each entry.
    iWriter.WriteInteger(Count());
    for (const auto& e : FList) {
      iWriter.WriteInteger(e.Item->Number());
      iWriter.WriteDouble(e.Factor);
    }
  });
}

// Reads into copies and takes them over only after the whole file was read. The copies start with
// the present values, so a section the file lacks leaves its part unchanged. The items of the
// dimension must be loaded before, since the entries are looked up by item number.
bool TDistribution::LoadFile(TCommand& iCommand) {
  const std::string path = DatabaseFilePath(FDimension->Database()->Directory(), "Distributions", FileName());
  TCaptionArray captions = CaptionsOf(*this);
  TDistributionItemArray entries = FList;
  const TItemList& items = FDimension->Items();
  const bool read = LoadValueFile(iCommand, path, [&](TFileReader& iReader, const std::string& iSection) {
    if (iSection == "Captions") {
      iReader.ReadCaptions(captions);
    } else if (iSection == "DistributionItems") {
      entries.clear();
      std::unordered_set<const TItem*> seen;
      const std::int32_t n = iReader.ReadCount();
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t number = iReader.ReadInteger();
        // Both values are read before the item is looked up, so that a dropped entry still leaves
        // the reader at the start of the next pair.
        const double factor = iReader.ReadDouble();
        // A number that names no item (or one listed before) is dropped; the rest is read.
        TItem* item = items.FindItemNumber(number);
        if (item && seen.insert(item).second) entries.push_back({item, factor});
      }
    }
    return true;
  });
  if (!read) return false;
  SetCaptionsOf(*this, captions);
  FList = std::move(entries);
  UpdateSum();
  return true;
}

}  // namespace zelq::dimensions
