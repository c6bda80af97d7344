/*
 * Carries out the commands on the list of dimensions and passes commands on items to the dimension
 * they name. RouteDimension is the common entry for commands on one dimension: it finds the
 * dimension, applies the requested check and gives null once the command has its error, so callers
 * simply stop. Commands on several dimensions parse their own lists. Those that build their reply
 * here end with OK after their records or statistics are complete, and turn exceptions into an
 * unexpected error with an ID for that command.
 */
#include "zelq/dimensions/DimensionList.h"

#include <ctime>

#include "DimensionCommon.h"
#include "TableNames.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Database.h"
#include "zelq/core/ParseHelpers.h"

namespace zelq::dimensions {

using namespace zelq::core;

// iCheck selects the permission test; with ckNoCheck a dimension that parses is returned as it is.
// The try covers only the routing, so what a caller does with the result needs its own handling of
// exceptions, as in ShowActualItem.
TDimension* TDimensionList::RouteDimension(TCommand& iCommand, bool iRefuseFixed, int iCheck, core::TUnexpectedID iID) {
  try {
    TIdentifier* found = nullptr;
    if (!ParseIdentifier(iCommand, iRefuseFixed, found)) return nullptr;
    // The cast relies on this list holding nothing but TDimension objects.
    auto* dimension = static_cast<TDimension*>(found);
    if (iCheck == ckReadCheck && !dimension->CheckRead(iCommand)) return nullptr;
    if (iCheck == ckWriteCheck && !dimension->CheckWrite(iCommand)) return nullptr;
    return dimension;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
    return nullptr;
  }
}

TDimension* TDimensionList::CreateDimension(TCommand& iCommand) {
  try {
    std::string name;
    TCaptionArray captions;
    TCaptionTextArray texts;
    TAttributeArray attributes;
    TStringArray standard;
    // All values are parsed before anything is built, so a refused command leaves the list
    // unchanged.
    if (!ParseCreate(iCommand, name, captions, texts, attributes, standard)) return nullptr;
    // Owned here until Insert takes it over; an exception in one of the setters frees it, and the
    // list never holds a dimension that is only half filled.
    auto dimension = std::make_unique<TDimension>(&Database(), dkDefault, 8192);
    dimension->SetName(std::move(name));
    SetCaptionsOf(*dimension, captions);
    SetCaptionTextsOf(*dimension, texts);
    dimension->StandardAttributeNames = std::move(standard);
    // Insert returns a reference to the stored object, which is used from here on because the
    // local pointer has been moved from.
    TDimension* result = &Insert(std::move(dimension));
    result->ShowDimension(iCommand);
    return result;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateDimension);
    return nullptr;
  }
}

void TDimensionList::CreateDimensions(TCommand& iCommand) {
  try {
    // Editing is on unless EDIT is exactly FALSE, so a request without the option may change
    // existing dimensions.
    const bool edit = iCommand.Value("EDIT") != "FALSE";
    std::int32_t created = 0;
    TParseArray dimensionEntries;
    for (const std::string_view line : TArguments(iCommand).All("DIMENSION")) {
      ParseDotCommaList(line, dimensionEntries);
      for (auto& parts : dimensionEntries) {
        // Brings each entry to one name and CaptionCount captions: missing ones become empty and
        // surplus parts are cut. An entry with a name and one caption thus passes empty texts for
        // the others, also when the dimension already exists.
        parts.resize(1 + CaptionCount);
        // Entries are applied one at a time, so a return here or below keeps the dimensions
        // handled before it, and no New count is written.
        if (IsInvalidName(iCommand, "Dimension", parts[0])) return;
        TCaptionArray captions;
        for (int c = 0; c < CaptionCount; ++c) {
          // Control characters are removed before the check, so they do not count against the
          // caption.
          captions[static_cast<std::size_t>(c)] = RemoveControlChars(parts[static_cast<std::size_t>(c) + 1]);
          if (IsInvalidNameEx(iCommand, "Caption", captions[static_cast<std::size_t>(c)], false, true)) return;
        }
        // Looked up anew for each entry, after the earlier ones were inserted. A new name given
        // twice is therefore created once and then edited, or refused the second time when EDIT is
        // FALSE.
        TDimension* dimension = FindDimension(parts[0]);
        if (dimension && !edit) {
          iCommand.Output().Error(errors::kDimensionAlreadyExists);
          iCommand.Output().Value("Dimension", dimension->Name());
          return;
        }
        if (!dimension) {
          auto made = std::make_unique<TDimension>(&Database(), dkDefault, 8192);
          made->SetName(parts[0]);
          dimension = &Insert(std::move(made));
          ++created;
        }
        SetCaptionsOf(*dimension, captions);
      }
    }
    // Counts only dimensions that were created; edited ones are not included.
    iCommand.Statistic().Value("New", created);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueCreateDimensions);
  }
}

void TDimensionList::EditDimension(TCommand& iCommand) {
  try {
    std::string name;
    TCaptionArray captions;
    TCaptionTextArray texts;
    TAttributeArray attributes;
    TStringArray standard;
    TIdentifier* found = nullptr;
    // Gives the dimension and its new values together; the first setter runs only after the whole
    // request was accepted.
    if (!ParseEdit(iCommand, name, captions, texts, attributes, standard, found)) return;
    auto* dimension = static_cast<TDimension*>(found);
    dimension->SetName(std::move(name));
    SetCaptionsOf(*dimension, captions);
    SetCaptionTextsOf(*dimension, texts);
    dimension->StandardAttributeNames = std::move(standard);
    dimension->ShowDimension(iCommand);
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueEditDimension);
  }
}

void TDimensionList::DeleteDimension(TCommand& iCommand) {
  try {
    TIdentifierArray dimensions;
    if (!ParseIdentifiers(iCommand, true, dimensions)) return;
    ITableList* tables = Database().Tables();
    for (TIdentifier* d : dimensions) {
      // The tables drop the dimension first, while the object they are given is still in the list.
      if (tables) tables->DeleteDimension(*d);
      DeleteIdentifier(d);
    }
    // Only the size is read here; the pointers in the array must not be used after the loop.
    iCommand.Statistic().Value("Records", static_cast<std::int32_t>(dimensions.size()));
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueDeleteDimension);
  }
}

// Shared body of CleanDimension and ClearDimension: iWork is the method to run on each dimension
// and gives a count, and the sum becomes Records. If it deletes 3 items in one dimension and 5 in
// another, Records is 8.
void TDimensionList::CountOverDimensions(TCommand& iCommand, std::int32_t (TDimension::*iWork)(),
                                         core::TUnexpectedID iID) {
  try {
    TIdentifierArray dimensions;
    // The write check is made for the whole list before the first dimension is changed, so a
    // refusal leaves them all untouched.
    if (!ParseIdentifiers(iCommand, true, dimensions) || !CheckWrite(iCommand, dimensions)) return;
    std::int32_t total = 0;
    for (TIdentifier* d : dimensions) total += (static_cast<TDimension*>(d)->*iWork)();
    iCommand.Statistic().Value("Records", total);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  }
}

void TDimensionList::CleanDimension(TCommand& iCommand) {
  CountOverDimensions(iCommand, &TDimension::Clean, core::ueCleanDimension);
}

void TDimensionList::ClearDimension(TCommand& iCommand) {
  CountOverDimensions(iCommand, &TDimension::Clear, core::ueClearDimension);
}

void TDimensionList::ShowDimension(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowDimension))
    d->ShowDimension(iCommand);
}

void TDimensionList::ShowDimensions(TCommand& iCommand) {
  try {
    const TListingOptions options = ReadListingOptions(iCommand);
    auto records = iCommand.Records(TDimension::kDimensionFields);
    for (std::int32_t i = 0; i < Count(); ++i) {
      const TDimension* d = Dimension(i);
      if (!d->CheckFind(options.Find)) continue;
      d->WriteDimensionValues(iCommand, records);
      // Tested after writing, and against the records written, not the dimensions looked at. With
      // a limit of 5 the loop ends at the fifth match; a limit of 0 or less means none.
      if (options.MaxRecords > 0 && records.Records() == options.MaxRecords) break;
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDimensions);
  }
}

void TDimensionList::ShowDimensionTables(TCommand& iCommand) {
  try {
    // On unless NULLS is exactly FALSE; then dimensions that no chosen table uses are left out.
    const bool nulls = iCommand.Value("NULLS") != "FALSE";
    TIdentifierArray dimensions;
    if (!ParseIdentifiers(iCommand, false, dimensions)) return;
    // A request that names no dimension means all of them; the error below is left for a list with
    // no dimensions at all.
    if (dimensions.empty()) dimensions = List();
    if (dimensions.empty()) {
      iCommand.Output().Error(errors::kNoDimensions);
      return;
    }
    const bool brackets = iCommand.Value("BRACKETS") == "TRUE";
    ITableList* tables = Database().Tables();
    TIdentifierArray taken;
    // The loop below calls tables for each entry of taken, so taken may hold entries only when
    // tables is not null.
    if (!TakeTables(iCommand, tables, taken)) return;
    static constexpr auto kSchema = TReplySchema({{"Number", fkInteger}, {"Dimension", fkString}}) + kCaptionFields +
                                    TReplySchema({{"Tables", fkString}});
    auto records = iCommand.Records(kSchema);
    for (TIdentifier* d : dimensions) {
      std::string text;
      // Joins the names of the chosen tables that use this dimension into one text, in the order
      // of taken.
      for (const TIdentifier* t : taken)
        if (tables->TableHasDimension(*t, *d)) AppendTableName(text, t->Name(), brackets);
      if (text.empty() && !nulls) continue;
      records.Add(d->Number(), d->Name(), TCaptionValues{*d}, text);
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowDimensionTables);
  }
}

void TDimensionList::ShowItemTables(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueShowItemTables))
    d->Items().ShowTables(iCommand);
}

// Shows the item of today, moved by OFFSET. A dimension that is not a date, or one without an item
// for that day, gives an empty listing and still OK.
void TDimensionList::ShowActualItem(TCommand& iCommand) {
  TDimension* dimension = RouteDimension(iCommand, false, ckReadCheck, core::ueShowActualItem);
  if (!dimension) return;
  try {
    static constexpr auto kSchema = TReplySchema({{"Item", fkString}}) + kCaptionFields;
    auto records = iCommand.Records(kSchema);
    TItem* item = nullptr;
    if (dimension->IsDate()) {
      const std::time_t now = std::time(nullptr);
      // The local time of the server decides which day it is. localtime_r fills this variable
      // instead of the static buffer that localtime shares between threads.
      std::tm local{};
      localtime_r(&now, &local);
      // tm_year counts from 1900 and tm_mon from 0. For 9 March 2024 this gives 124 + 1900 = 2024
      // and 2 + 1 = 3, so the day number is 20240309.
      const std::int32_t day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
      if (TItem* today = DayDimension()->Items().FindItemNumber(day)) {
        item = ConvertItem(today, dimension);
        // A failed conversion is told by the address of one special item, which must not be shown
        // as a result.
        if (item == &ConvertErrorItem()) item = nullptr;
      }
    }
    const std::int32_t offset = IntegerValue(iCommand.Value("OFFSET"));
    // Applied after the conversion, so OFFSET counts in items of the requested dimension and not
    // in days. The result may be null, hence the second test.
    if (item && offset != 0) item = OffsetItem(item, offset);
    if (item) records.Add(item->Name(), TCaptionValues{*item});
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowActualItem);
  }
}

void TDimensionList::ShowOffsetItem(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowOffsetItem))
    d->Items().ShowOffsetItem(iCommand);
}

void TDimensionList::ExportDimension(TCommand& iCommand) {
  // Passes true for iRefuseFixed as ImportDimension does, so both accept the same dimensions.
  if (TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueExportDimension)) d->ExportDimension(iCommand);
}

void TDimensionList::ImportDimension(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckNoCheck, core::ueImportDimension)) d->ImportDimension(iCommand);
}

// Gives null when the routing was refused; otherwise the result of the item list is passed on.
TItem* TDimensionList::CreateItem(TCommand& iCommand) {
  TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListCreateItem);
  return d ? d->Items().CreateItem(iCommand) : nullptr;
}

void TDimensionList::CreateItems(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListCreateItems))
    d->Items().CreateItems(iCommand);
}

void TDimensionList::DeleteItem(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListDeleteItem))
    d->Items().DeleteItem(iCommand);
}

void TDimensionList::EditItem(TCommand& iCommand) {
  // Unlike creating and deleting items, editing one does not ask to refuse a fixed dimension; the
  // write permission is still needed.
  if (TDimension* d = RouteDimension(iCommand, false, ckWriteCheck, core::ueDimensionListEditItem))
    d->Items().EditItem(iCommand);
}

void TDimensionList::SetAttribute(TCommand& iCommand) {
  // Refuses fixed dimensions, in contrast to EditItem.
  if (TDimension* d = RouteDimension(iCommand, true, ckWriteCheck, core::ueDimensionListSetAttribute))
    d->Items().SetAttribute(iCommand);
}

void TDimensionList::ShowItem(TCommand& iCommand) {
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowItem))
    d->Items().ShowItem(iCommand);
}

void TDimensionList::ShowItems(TCommand& iCommand) {
  // Reading needs only the read permission, and fixed dimensions are accepted.
  if (TDimension* d = RouteDimension(iCommand, false, ckReadCheck, core::ueDimensionListShowItems))
    d->Items().ShowItems(iCommand);
}

}  // namespace zelq::dimensions
