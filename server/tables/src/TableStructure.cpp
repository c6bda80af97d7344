/*
 * Handles the requests that change a table's layout: adding, deleting, renaming and moving its
 * dimensions and fields. Each method checks the whole request first and touches the storage only
 * when nothing was refused, so a failed request leaves the layout as it was. Dimension changes
 * need a table without records and without links, while field changes are accepted with records
 * present. Requests for several entries also report how many they changed before the OK.
 */
#include "zelq/tables/Table.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/DimensionList.h"

namespace zelq::tables {

using core::TCommand;
using core::TIdentifierArray;
using dimensions::TDimension;

// Shared entry check for creating and deleting dimensions. On false the caller just returns, as
// the refusal is already in the reply; on true oNamed holds the dimensions the request names.
bool TTable::DimensionsToChange(TCommand& iCommand, TIdentifierArray& oNamed) const {
  if (FStorage.Count() > 0) return Fail(iCommand, errors::kTableNotEmpty);
  if (HasLinks()) return Fail(iCommand, errors::kLinkIsActive);
  return DimensionList().ParseIdentifiers(iCommand, false, oNamed);
}

void TTable::CreateDimensions(TCommand& iCommand) {
  TIdentifierArray named;
  if (!DimensionsToChange(iCommand, named)) return;
  // These start from what the table has and are raised while the list is walked. Two date
  // dimensions in one request are therefore refused at the second one, even when the table had
  // none.
  bool date = HasDateDimension(), time = HasTimeDimension();
  for (core::TIdentifier* i : named) {
    auto* d = static_cast<TDimension*>(i);
    if (FStorage.FindDimension(d->Number()) >= 0) {
      Fail(iCommand, errors::kDimensionAlreadyExists, "Dimension", d->Name());
      return;
    }
    if (d->IsDate() && date) {
      Fail(iCommand, errors::kMoreThanOneDateDimension, "Dimension", d->Name());
      return;
    }
    if (d->IsTime() && time) {
      Fail(iCommand, errors::kMoreThanOneTimeDimension, "Dimension", d->Name());
      return;
    }
    date = date || d->IsDate();
    time = time || d->IsTime();
  }
  // A second loop, so that a refusal in the checks above cannot leave some of the dimensions
  // added.
  for (core::TIdentifier* i : named) FStorage.AddDimension(i->Number());
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(named.size()));
  iCommand.Output().OK();
}

void TTable::CreateFields(TCommand& iCommand, bool iStrings) {
  const char* key = iStrings ? "String" : "Double";
  std::vector<std::string> names;
  // The request may repeat the line, and each line may hold several names separated by commas; all
  // of them are collected into one list.
  for (const std::string_view line : core::TArguments(iCommand).All(iStrings ? "STRING" : "DOUBLE")) {
    core::TStringArray parts;
    core::ParseCommaList(line, parts);
    for (const std::string& part : parts) {
      if (core::IsInvalidName(iCommand, key, part)) return;
      if (IsFieldName(part)) {
        Fail(iCommand, errors::kFieldAlreadyExists, key, part);
        return;
      }
      // A name given twice in one request is not an error: it is kept once, in its first spelling,
      // and counted once. IsFieldName cannot notice it, since nothing is created before the whole
      // list is read.
      const bool twice = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return core::SameText(core::Trim(n), core::Trim(part));
      });
      if (!twice) names.push_back(core::Trim(part));
    }
  }
  if (iStrings)
    FStorage.CreateStrings(names);
  else
    FStorage.CreateDoubles(names);
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(names.size()));
  iCommand.Output().OK();
}

void TTable::DeleteDimensions(TCommand& iCommand) {
  TIdentifierArray named;
  if (!DimensionsToChange(iCommand, named)) return;
  std::vector<std::int32_t> numbers;
  for (core::TIdentifier* d : named) {
    if (FStorage.FindDimension(d->Number()) < 0) {
      Fail(iCommand, errors::kDimensionNotInTable, "Dimension", d->Name());
      return;
    }
    numbers.push_back(d->Number());
  }
  // Deleting every dimension would leave records without a key, so at least one has to remain.
  if (static_cast<std::int32_t>(numbers.size()) == FStorage.DimensionsCount()) {
    Fail(iCommand, errors::kOneDimensionMustExists);
    return;
  }
  // The storage takes dimension numbers here, unlike a move, which takes the position. The
  // subtables drop the dimensions after it.
  FStorage.DeleteTableDimensions(numbers);
  for (core::TIdentifier* d : named) FSubtables.DeleteDimension(static_cast<TDimension*>(d));
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(named.size()));
  iCommand.Output().OK();
}

void TTable::DeleteFields(TCommand& iCommand, bool iStrings) {
  std::vector<std::int32_t> indexes;
  for (const std::string_view line : core::TArguments(iCommand).All(iStrings ? "STRING" : "DOUBLE")) {
    core::TStringArray parts;
    core::ParseCommaList(line, parts);
    for (const std::string& part : parts) {
      const std::int32_t index = iStrings ? FStorage.FindString(part) : FStorage.FindDouble(part);
      if (index < 0) {
        Fail(iCommand, errors::kFieldNotFound, iStrings ? "Stringx" : "Double", part);
        return;
      }
      indexes.push_back(index);
    }
  }
  // The names were looked up in request order and may repeat. Indexes 3, 1, 3 become 1, 3, so each
  // field is deleted once and the reported count is 2.
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  if (iStrings)
    FStorage.DeleteTableStrings(indexes);
  else
    FStorage.DeleteTableDoubles(indexes);
  iCommand.Statistic().Value("Records", static_cast<std::int32_t>(indexes.size()));
  iCommand.Output().OK();
}

void TTable::EditField(TCommand& iCommand, bool iStrings) {
  try {
    const char* key = iStrings ? "String" : "Double";
    const std::string value = iCommand.Value(iStrings ? "STRING" : "DOUBLE");
    const std::int32_t index = iStrings ? FStorage.FindString(value) : FStorage.FindDouble(value);
    // The old name is resolved before the new one is looked at, so an unknown field is reported
    // ahead of an invalid new name.
    if (index < 0) {
      Fail(iCommand, errors::kFieldNotFound, key, value);
      return;
    }
    const std::string name = iCommand.Value("NAME");
    if (core::IsInvalidName(iCommand, key, name)) return;
    const std::int32_t same = iStrings ? FStorage.FindString(name) : FStorage.FindDouble(name);
    // A name in use is allowed only if it belongs to the field being edited. Renaming the field at
    // index 2 to a name that is found at index 2 passes; a name found elsewhere, or not among the
    // fields of this kind, gives another index and is refused.
    if (IsFieldName(name) && same != index) {
      Fail(iCommand, errors::kFieldAlreadyExists, key, name);
      return;
    }
    if (iStrings)
      FStorage.EditString(index, core::Trim(name));
    else
      FStorage.EditDouble(index, core::Trim(name));
    iCommand.Statistic().Value("Records", 1);
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iStrings ? core::ueTableEditString : core::ueTableEditDouble);
  }
}

namespace {

// DIRECTION: UP (also when absent) or DOWN.
bool ReadDirection(TCommand& iCommand, bool& oUp) {
  // The search starts at 1, behind the first line of the request. A DIRECTION line with a blank
  // value is not the same as an absent one: it is refused, and oUp keeps its value.
  const int at = iCommand.Input().IndexOfName("DIRECTION", 1);
  const std::string direction = at < 0 ? "UP" : core::UpperTrim(core::LineValue(iCommand.Input()[at]));
  if (direction != "UP" && direction != "DOWN")
    return Fail(iCommand, errors::kInvalidDirection, "Direction", direction);
  oUp = direction == "UP";
  return true;
}

}  // namespace

void TTable::MoveDimension(TCommand& iCommand) {
  // The same two conditions as in DimensionsToChange, tested here directly because this request
  // names one dimension and reads it with its own lookup.
  if (FStorage.Count() > 0) {
    Fail(iCommand, errors::kTableNotEmpty);
    return;
  }
  if (HasLinks()) {
    Fail(iCommand, errors::kLinkIsActive);
    return;
  }
  bool up = true;
  if (!ReadDirection(iCommand, up)) return;
  const std::string value = iCommand.Value("DIMENSION");
  const TDimension* d = DimensionList().FindDimension(value);
  if (!d) {
    Fail(iCommand, errors::kNotFound, "Dimension", value);
    return;
  }
  const std::int32_t index = FStorage.FindDimension(d->Number());
  if (index < 0) {
    Fail(iCommand, errors::kDimensionNotInTable, "Dimension", d->Name());
    return;
  }
  // At the end of the list there is no neighbour to change places with; the storage then does
  // nothing and the answer is still OK.
  FStorage.MoveTableDimension(up, index);
  iCommand.Output().OK();
}

void TTable::MoveField(TCommand& iCommand, bool iStrings) {
  bool up = true;
  if (!ReadDirection(iCommand, up)) return;
  const std::string value = iCommand.Value(iStrings ? "STRING" : "DOUBLE");
  const std::int32_t index = iStrings ? FStorage.FindString(value) : FStorage.FindDouble(value);
  if (index < 0) {
    Fail(iCommand, errors::kFieldNotFound, iStrings ? "String" : "Double", value);
    return;
  }
  // The result is not looked at here either, so moving the first field up is answered with OK and
  // changes nothing.
  if (iStrings)
    FStorage.MoveTableString(up, index);
  else
    FStorage.MoveTableDouble(up, index);
  iCommand.Output().OK();
}

}  // namespace zelq::tables
