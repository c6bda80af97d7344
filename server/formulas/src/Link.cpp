/*
 * Holds the mapping that carries records from a source table to a destination table: one entry for
 * each source dimension, in the source's order, and a list of pairs of double field indexes. Init
 * sets both tables and matches the dimensions they share; AddSum and AddFixed then settle others,
 * and Fits tells whether the mapping is complete. WriteFile and ReadSection store and rebuild the
 * same state, with the tables needed before the dimensions. MoveDouble and DeleteDouble keep the
 * stored indexes in step with the fields of the tables.
 */
#include "zelq/formulas/Link.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ValueFile.h"
#include "zelq/dimensions/Dimension.h"
#include "zelq/dimensions/Item.h"
#include "zelq/tables/Table.h"
#include "zelq/tables/TableList.h"

namespace zelq::formulas {

using dimensions::TDimension;
using dimensions::TItem;

namespace {
// The position of a text is the value of its TLinkKind. The texts also stand in the link files, so
// a changed word makes existing files read as lkNone.
constexpr const char* kKindTexts[] = {"Dest", "Fixed", "None", "Sum"};
}

// A kind above lkSum is written as "None" instead of reading past the array.
std::string LinkKindToText(TLinkKind iKind) { return kKindTexts[iKind <= lkSum ? iKind : lkNone]; }

// The comparison is exact, case included. An unknown text becomes lkNone, which Fits refuses, so a
// misspelt kind in a file ends the load with an error.
TLinkKind TextToLinkKind(std::string_view iText) {
  for (int k = lkDest; k <= lkSum; ++k)
    if (iText == kKindTexts[k]) return static_cast<TLinkKind>(k);
  return lkNone;
}

// Resets every dimension entry, so it has to run before AddSum, AddFixed or the reading of the
// Dimensions section. The double pairs are left as they are.
void TLink::Init(tables::TTable& iSource, tables::TTable& iDestination) {
  FSource = &iSource;
  FDestination = &iDestination;
  FSourceDimensions = iSource.Dimensions();
  FDestinationDimensions = iDestination.Dimensions();
  FDimensions.assign(FSourceDimensions.size(), TLinkDimension{});
  const auto& dest = FDestinationDimensions;
  for (std::size_t i = 0; i < FSourceDimensions.size(); ++i) {
    const TDimension* d = FSourceDimensions[i];
    // Dimensions match by identity, not by name: both tables must use the same TDimension object.
    auto same = std::find(dest.begin(), dest.end(), d);
    if (same == dest.end() && d->IsDateTime()) {
      // The first calendar (clock) dimension of the destination; a numbered kind needs a main one.
      same = std::find_if(dest.begin(), dest.end(), [&](const TDimension* x) {
        // A main calendar dimension accepts any calendar dimension of the destination, a numbered
        // one only the main one. Two different numbered dimensions are therefore never paired.
        if (d->IsDate()) return d->IsDateMain() ? x->IsDate() : x->IsDateMain();
        return d->IsTimeMain() ? x->IsTime() : x->IsTimeMain();
      });
    }
    // The position in the destination's list is kept, not a pointer: a match with its third
    // dimension stores 2.
    if (same != dest.end()) FDimensions[i] = {lkDest, nullptr, static_cast<std::int32_t>(same - dest.begin())};
  }
}

// Replaces a match made by Init, so a shared dimension can still be summed. False means that the
// source lacks the dimension or that it is already fixed or summed; nothing is changed then.
bool TLink::AddSum(const TDimension& iDimension) {
  const auto at = std::find(FSourceDimensions.begin(), FSourceDimensions.end(), &iDimension);
  if (at == FSourceDimensions.end()) return false;
  TLinkDimension& d = FDimensions[static_cast<std::size_t>(at - FSourceDimensions.begin())];
  if (d.Kind == lkFixed || d.Kind == lkSum) return false;
  d = {lkSum, nullptr, -1};
  return true;
}

// Follows the rules of AddSum, with the dimension taken from the item. The link keeps a bare
// pointer to the item and must be removed before the item goes, which TLinkList::DeleteItems does.
bool TLink::AddFixed(TItem& iItem) {
  const auto at = std::find(FSourceDimensions.begin(), FSourceDimensions.end(), iItem.Dimension());
  if (at == FSourceDimensions.end()) return false;
  TLinkDimension& d = FDimensions[static_cast<std::size_t>(at - FSourceDimensions.begin())];
  if (d.Kind == lkFixed || d.Kind == lkSum) return false;
  d = {lkFixed, &iItem, -1};
  return true;
}

// Exchanges two field indexes on one side and leaves those between them alone: with iOld 1 and
// iNew 3, the indexes 1, 2, 3 become 3, 2, 1.
void TLink::MoveDouble(bool iSource, std::int32_t iOld, std::int32_t iNew) {
  for (TLinkField& f : FDoubles) {
    std::int32_t& index = iSource ? f.Source : f.Destination;
    if (index == iOld)
      index = iNew;
    else if (index == iNew)
      index = iOld;
  }
}

// Drops the pairs that use the field and closes the gap in the others: deleting 2 from the indexes
// 1, 2, 4 leaves 1, 3. The list may end up empty; TLinkList::DeleteDoubles then removes the link.
void TLink::DeleteDouble(bool iSource, std::int32_t iIndex) {
  // Walking from the end keeps the positions still to visit valid after an erase.
  for (std::size_t i = FDoubles.size(); i-- > 0;) {
    std::int32_t& index = iSource ? FDoubles[i].Source : FDoubles[i].Destination;
    if (index == iIndex)
      FDoubles.erase(FDoubles.begin() + static_cast<std::ptrdiff_t>(i));
    else if (index > iIndex)
      --index;
  }
}

// CreateLink asks this of the new link and of the links already attached, so that it refuses a
// second writer for a destination field.
bool TLink::WritesDouble(std::int32_t iDestination) const {
  return std::any_of(FDoubles.begin(), FDoubles.end(),
                     [&](const TLinkField& f) { return f.Destination == iDestination; });
}

// The null test matters because ReadSection leaves Fixed null when the item's number is no longer
// found.
bool TLink::HasFixedIn(const TDimension& iDimension) const {
  return std::any_of(FDimensions.begin(), FDimensions.end(), [&](const TLinkDimension& d) {
    return d.Kind == lkFixed && d.Fixed && d.Fixed->Dimension() == &iDimension;
  });
}

// iItems must be in ascending order for the binary search.
bool TLink::HasFixedIn(const TDimension& iDimension, std::span<const std::int32_t> iItems) const {
  return std::any_of(FDimensions.begin(), FDimensions.end(), [&](const TLinkDimension& d) {
    return d.Kind == lkFixed && d.Fixed && d.Fixed->Dimension() == &iDimension &&
           std::binary_search(iItems.begin(), iItems.end(), d.Fixed->Number());
  });
}

// ---- answers ----

void TLink::WriteLinkValues(core::TRecordWriter& ioRecords) const {
  // The values must follow the order of the columns in kLinkFields, with which the callers open
  // the records.
  ioRecords.Add(Number(), Name(), core::TCaptionValues{*this}, FSource ? FSource->Name() : std::string(),
                FDestination ? FDestination->Name() : std::string(), static_cast<std::int32_t>(FDoubles.size()),
                FDerivation);
}

// Both tables must be readable; a link without its tables is readable for nobody.
bool TLink::MayRead(core::TCommand& iCommand) const {
  return FSource && FSource->MayRead(iCommand) && FDestination && FDestination->MayRead(iCommand);
}

void TLink::ShowLink(core::TCommand& iCommand) const {
  try {
    auto records = iCommand.Records(kLinkFields);
    WriteLinkValues(records);
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueLinkShowLink);
  }
}

void TLink::ShowLinkFields(core::TCommand& iCommand) const {
  try {
    static constexpr auto kFields = core::TReplySchema({{"Kind", core::fkString},
                                                        {"Source", core::fkString},
                                                        {"Destination", core::fkString},
                                                        {"Fixed", core::fkString}});
    // Opened without the automatic statistic because the Records value is set by hand below.
    auto records = iCommand.Records(kFields, core::rsNoStatistic);
    for (std::size_t i = 0; i < FDimensions.size(); ++i) {
      const TLinkDimension& d = FDimensions[i];
      std::string destination;
      // A position outside the destination's list gives an empty text instead of a read past its
      // end.
      if (d.Kind == lkDest && d.Destination >= 0 &&
          static_cast<std::size_t>(d.Destination) < FDestinationDimensions.size())
        destination = FDestinationDimensions[static_cast<std::size_t>(d.Destination)]->Name();
      else if (d.Kind == lkFixed)
        destination = "<Fixed>";
      else if (d.Kind == lkSum)
        destination = "<Sum>";
      records.Add("Dimension", FSourceDimensions[i]->Name(), destination,
                  d.Kind == lkFixed && d.Fixed ? d.Fixed->Name() : std::string());
    }
    for (const TLinkField& f : FDoubles)
      records.Add("Double", FSource->Storage().Doubles()[static_cast<std::size_t>(f.Source)].Name,
                  FDestination->Storage().Doubles()[static_cast<std::size_t>(f.Destination)].Name, std::string());
    records.Finish();
    // Counts the field pairs only: three dimensions and two pairs give five rows but Records 2.
    iCommand.Statistic().Value("Records", static_cast<std::int32_t>(FDoubles.size()));
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueLinkShowLinkFields);
  }
}

// ---- the link's file ----

void TLink::WriteFile(core::TFileWriter& iWriter) const {
  // Tables and items are stored by number, fields by index. Tables must stay ahead of Dimensions,
  // because ReadSection throws on the other order.
  iWriter.WriteString("Captions");
  for (int c = 0; c < core::CaptionCount; ++c) iWriter.WriteString(Caption(c));
  iWriter.WriteString("Tables");
  iWriter.WriteInteger(FSource->Number());
  iWriter.WriteInteger(FDestination->Number());
  iWriter.WriteString("Dimensions");
  iWriter.WriteInteger(static_cast<std::int32_t>(FDimensions.size()));
  for (const TLinkDimension& d : FDimensions) {
    iWriter.WriteString(LinkKindToText(d.Kind));
    // Each dimension writes a text and two numbers whatever its kind, with -1 for what does not
    // apply, so the reader needs no case distinction to stay in step.
    iWriter.WriteInteger(d.Kind == lkFixed && d.Fixed ? d.Fixed->Number() : -1);
    iWriter.WriteInteger(d.Kind == lkDest ? d.Destination : -1);
  }
  iWriter.WriteString("Doubles");
  iWriter.WriteInteger(static_cast<std::int32_t>(FDoubles.size()));
  for (const TLinkField& f : FDoubles) {
    iWriter.WriteInteger(f.Source);
    iWriter.WriteInteger(f.Destination);
  }
  iWriter.WriteString("Derivation");
  iWriter.WriteBoolean(FDerivation);
}

bool TLink::ReadSection(core::TCommand& iCommand, core::TFileReader& iReader, const std::string& iSection,
                        tables::TTableList& iTables, bool& oDropped) {
  // The result is false for an unknown section and for a table that is not found. A missing fixed
  // item only sets oDropped, so that the rest of the file is still read.
  if (iSection == "Captions") {
    core::TCaptionArray captions;
    for (int c = 0; c < core::CaptionCount; ++c) captions[static_cast<std::size_t>(c)] = iReader.ReadString();
    SetCaptions(captions);
  } else if (iSection == "Tables") {
    // A braced list is evaluated from left to right, so the source's number is read first, as
    // WriteFile wrote it.
    const std::int32_t numbers[] = {iReader.ReadInteger(), iReader.ReadInteger()};
    tables::TTable* found[2] = {};
    for (int t = 0; t < 2; ++t) {
      found[t] = iTables.FindNumber(numbers[t]);
      if (!found[t]) {
        iCommand.Output().Error(errors::kNumberNotFound);
        iCommand.Output().Value("Number", numbers[t]);
        return false;
      }
    }
    Init(*found[0], *found[1]);
  } else if (iSection == "Dimensions") {
    if (!FSource) throw std::runtime_error("Dimensions before Tables.");
    const std::int32_t n = iReader.ReadCount(1000);
    if (static_cast<std::size_t>(n) != FSourceDimensions.size())
      throw std::runtime_error("The dimensions do not fit the source table.");
    for (std::int32_t i = 0; i < n; ++i) {
      TLinkDimension& d = FDimensions[static_cast<std::size_t>(i)];
      d.Kind = TextToLinkKind(iReader.ReadString());
      // Both numbers are read before the kind is looked at; leaving the loop earlier would put the
      // reader out of step for the next entry.
      const std::int32_t fixed = iReader.ReadInteger();
      d.Destination = iReader.ReadInteger();
      d.Fixed = nullptr;
      if (d.Kind != lkDest) d.Destination = -1;
      if (d.Kind != lkFixed) continue;
      d.Fixed = FSourceDimensions[static_cast<std::size_t>(i)]->Items().FindItemNumber(fixed);
      if (!d.Fixed) {
        // The item went while the link was not loaded: the link would take every record.
        iCommand.Output().Add(errors::ErrorLine(errors::kNumberNotFound));
        iCommand.Output().Value("Link", Name());
        iCommand.Output().Value("Number", fixed);
        oDropped = true;
      }
    }
  } else if (iSection == "Doubles") {
    const std::int32_t n = iReader.ReadCount(1000000);
    FDoubles.clear();
    for (std::int32_t i = 0; i < n; ++i) {
      // The indexes are taken as they come; Fits checks their range once the whole file is read.
      const std::int32_t source = iReader.ReadInteger();
      FDoubles.push_back({source, iReader.ReadInteger()});
    }
  } else if (iSection == "Derivation") {
    FDerivation = iReader.ReadBoolean();
  } else {
    return false;
  }
  return true;
}

// Requires both tables, at least one field pair, no dimension left as lkNone and all positions in
// range. It does not look at the item of a fixed dimension; LoadFile sorts out such links through
// oDropped before it asks.
bool TLink::Fits() const {
  if (!FSource || !FDestination || FDoubles.empty()) return false;
  const auto destWidth = static_cast<std::int32_t>(FDestinationDimensions.size());
  for (const TLinkDimension& d : FDimensions) {
    if (d.Kind == lkNone) return false;
    if (d.Kind == lkDest && (d.Destination < 0 || d.Destination >= destWidth)) return false;
  }
  for (const TLinkField& f : FDoubles)
    if (f.Source < 0 || f.Source >= FSource->Storage().DoublesCount() || f.Destination < 0 ||
        f.Destination >= FDestination->Storage().DoublesCount())
      return false;
  return true;
}

}  // namespace zelq::formulas
