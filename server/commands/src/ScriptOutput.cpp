/*
 * The records a script produces are kept here and written as the reply when the run has succeeded.
 * SetNames fixes the fields, AddRecord appends a row, and SetOutput and GetOutput reach a value by
 * field name and record index. A row is one flat vector with the numeric fields first and the text
 * fields after them, and the methods that read or write values rely on that order. A row's width
 * is taken when it is added, so the names must be set before.
 */
#include "ScriptRun.h"

#include "zelq/core/Command.h"
#include "zelq/core/ReplyWriter.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/script/ScriptError.h"

namespace zelq::commands {

using namespace zelq::core;
using script::TScriptError;
using script::TVariant;

// Existing rows are dropped because their width belongs to the old names. The index -1 means that
// there is no current record yet.
void TScriptOutput::SetNames(TStringArray iDoubles, TStringArray iStrings) {
  FDoubles = std::move(iDoubles);
  FStrings = std::move(iStrings);
  FValues.clear();
  FRecordIndex = -1;
}

std::int32_t TScriptOutput::AddRecord() {
  // The new row starts with 0 and empty text in its fields.
  FValues.emplace_back(FDoubles.size() + FStrings.size());
  FRecordIndex = RecordsCount() - 1;
  return FRecordIndex;
}

// The field names go along with the records, so Output then opens no record set.
void TScriptOutput::Clear() { SetNames({}, {}); }

std::uint64_t TScriptOutput::RecordBytes() const {
  // This is the size of a row before it holds text: with two numeric names and one text name, the
  // vector object plus three TValue.
  return sizeof(std::vector<TValue>) + (FDoubles.size() + FStrings.size()) * sizeof(TValue);
}

std::uint64_t TScriptOutput::MemoryUse() const {
  std::uint64_t bytes = FValues.size() * RecordBytes();
  // TextMemory includes the string object, which RecordBytes has already counted within TValue, so
  // it is taken off once per value.
  for (const auto& record : FValues)
    for (const auto& value : record) bytes += TextMemory(value.String) - sizeof(std::string);
  return bytes;
}

namespace {
// Blanks around either name are ignored, and the first match wins when a name occurs twice. The
// result is -1 when nothing matches.
int FindName(const TStringArray& iNames, std::string_view iName) {
  const std::string name = Trim(iName);
  for (std::size_t i = 0; i < iNames.size(); ++i)
    if (SameText(Trim(iNames[i]), name)) return static_cast<int>(i);
  return -1;
}
}  // namespace

TVariant TScriptOutput::GetOutput(std::string_view iField, std::int32_t iRecord) const {
  if (iRecord < 0 || iRecord >= RecordsCount()) return TVariant::Null();
  const auto& record = FValues[static_cast<std::size_t>(iRecord)];
  // Numeric names are searched first, so a name found in both lists means the numeric field.
  if (int d = FindName(FDoubles, iField); d >= 0) return TVariant(record[static_cast<std::size_t>(d)].Double);
  if (int s = FindName(FStrings, iField); s >= 0)
    return TVariant(record[FDoubles.size() + static_cast<std::size_t>(s)].String);
  return TVariant::Null();
}

// False means that the record or the field does not exist. A value that cannot be converted is
// stored as 0 or empty text, and the call still answers true.
bool TScriptOutput::SetOutput(std::string_view iField, std::int32_t iRecord, const TVariant& iValue) {
  if (iRecord < 0 || iRecord >= RecordsCount()) return false;
  auto& record = FValues[static_cast<std::size_t>(iRecord)];
  if (int d = FindName(FDoubles, iField); d >= 0) {
    double value = 0;
    try {
      if (!iValue.IsNull() && !iValue.IsEmpty()) value = iValue.AsDouble();
    } catch (const TScriptError&) {
      value = 0;
    }
    record[static_cast<std::size_t>(d)].Double = value;
    return true;
  }
  if (int s = FindName(FStrings, iField); s >= 0) {
    std::string value;
    try {
      if (!iValue.IsNull() && !iValue.IsEmpty()) value = iValue.AsString();
    } catch (const TScriptError&) {
      value.clear();
    }
    // Text fields lie behind the numeric ones: with two numeric names, the second text name (s =
    // 1) is slot 3.
    record[FDoubles.size() + static_cast<std::size_t>(s)].String = std::move(value);
    return true;
  }
  return false;
}

void TScriptOutput::Output(TCommand& iCommand) const {
  if (!FDoubles.empty() || !FStrings.empty()) {
    // The fields are the script's own outputs, known only when it has run.
    std::vector<TFieldSchema> schema;
    schema.reserve(FDoubles.size() + FStrings.size());
    for (const auto& name : FDoubles) schema.push_back({name, fkDouble});
    for (const auto& name : FStrings) schema.push_back({name, fkString});
    auto records = iCommand.Records(schema, rsNoStatistic);
    // The values must follow the order of the schema built above, numeric fields before text
    // fields.
    for (const auto& record : FValues) {
      for (std::size_t i = 0; i < FDoubles.size(); ++i) records.Put(record[i].Double);
      for (std::size_t i = 0; i < FStrings.size(); ++i) records.Put(record[FDoubles.size() + i].String);
    }
    records.Finish();
  }
  iCommand.Statistic().Value("Records", RecordsCount());
  iCommand.Output().OK();
}

}  // namespace zelq::commands
