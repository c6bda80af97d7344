/*
 * Finds the "name=value" lines of a command's input by name and turns their values into text,
 * booleans and integers. A TArguments holds pointers to the command's lines and declaration, so
 * the command must outlive it, and the views it hands out point into those lines. Lookups leave
 * out the line at index 0. The single-value lookups search from the end, so the last of several
 * lines with the same name wins.
 */
#include "zelq/core/CommandArguments.h"

#include <algorithm>
#include <stdexcept>

#include "zelq/core/Command.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/core/ValueText.h"

namespace zelq::core {

namespace {

// Without a '=' find gives npos and substr takes the whole line, so a bare word is a name with an
// empty value.
std::string_view NameOf(std::string_view iLine) { return iLine.substr(0, iLine.find('=')); }

// Only the first '=' splits the line: "FIND=A=B" has the value "A=B".
std::string_view ValueOf(std::string_view iLine) {
  const auto p = iLine.find('=');
  return p == std::string_view::npos ? std::string_view() : iLine.substr(p + 1);
}

// What the check makes of a name: most already are.
bool IsNormalName(std::string_view iName) {
  return !iName.empty() && std::all_of(iName.begin(), iName.end(), [](char c) {
    return static_cast<unsigned char>(c) > 32 && !(c >= 'a' && c <= 'z');
  });
}

// Only the line's name is normalised. iName is compared as it stands, so callers must pass it
// trimmed and in upper case: the line "find=x" matches "FIND" but not "find".
bool SameName(std::string_view iLine, std::string_view iName) {
  const std::string_view name = NameOf(iLine);
  return IsNormalName(name) ? name == iName : UpperTrim(name) == iName;
}

}  // namespace

// Anything but TRUE, an empty value included, reads as false; there is no separate answer for
// invalid text.
bool TArgument::Bool() const { return UpperTrim(Value) == "TRUE"; }

std::int32_t TArgument::Int(std::int32_t iInvalid) const {
  std::int32_t n = 0;
  return TryTextToInt(Trim(Value), n) ? n : iInvalid;
}

std::int64_t TArgument::Int64(std::int64_t iInvalid) const {
  std::int64_t n = 0;
  return TryTextToInt64(Trim(Value), n) ? n : iInvalid;
}

TArguments::TArguments(const TCommand& iCommand)
    : FLines(&iCommand.Input().Lines()), FDeclaration(&iCommand.Declaration()) {}

TArgument TArguments::TIterator::operator*() const {
  const std::string_view line = (*FLines)[FIndex];
  std::string_view name = NameOf(line);
  if (!IsNormalName(name)) {
    // The normalised name is kept in the iterator, so the returned argument's Name is good only
    // until this iterator meets another such name or goes away.
    FName = UpperTrim(name);
    name = FName;
  }
  return {name, ValueOf(line), line};
}

bool TArguments::Has(std::string_view iName) const {
  for (std::size_t i = 1; i < FLines->size(); ++i)
    if (SameName((*FLines)[i], iName)) return true;
  return false;
}

std::string_view TArguments::Last(std::string_view iName) const { return Last({iName}); }

// The position of the line decides, not the order of iNames: the match nearest the end wins. An
// absent name and an empty value both give an empty view; Text can tell them apart through
// iAbsent.
std::string_view TArguments::Last(std::initializer_list<std::string_view> iNames) const {
  // The test runs before the decrement: three lines are visited as 2, 1, and an empty list ends at
  // once.
  for (std::size_t i = FLines->size(); i-- > 1;)
    for (std::string_view name : iNames)
      if (SameName((*FLines)[i], name)) return ValueOf((*FLines)[i]);
  return {};
}

std::string TArguments::Text(std::string_view iName, std::string_view iAbsent) const {
  for (std::size_t i = FLines->size(); i-- > 1;)
    if (SameName((*FLines)[i], iName)) return std::string(ValueOf((*FLines)[i]));
  return std::string(iAbsent);
}

bool TArguments::Bool(std::string_view iName, bool iAbsent) const {
  CheckKind(iName, {pkBoolean});
  for (std::size_t i = FLines->size(); i-- > 1;)
    if (SameName((*FLines)[i], iName)) return TArgument{iName, ValueOf((*FLines)[i]), (*FLines)[i]}.Bool();
  return iAbsent;
}

// iAbsent answers for a missing line, iInvalid for a line whose value is no 32-bit integer.
std::int32_t TArguments::Int(std::string_view iName, std::int32_t iAbsent, std::int32_t iInvalid) const {
  CheckKind(iName, {pkInteger, pkInteger64});
  for (std::size_t i = FLines->size(); i-- > 1;)
    if (SameName((*FLines)[i], iName)) return TArgument{iName, ValueOf((*FLines)[i]), (*FLines)[i]}.Int(iInvalid);
  return iAbsent;
}

std::int64_t TArguments::Int64(std::string_view iName, std::int64_t iAbsent, std::int64_t iInvalid) const {
  CheckKind(iName, {pkInteger, pkInteger64});
  for (std::size_t i = FLines->size(); i-- > 1;)
    if (SameName((*FLines)[i], iName)) return TArgument{iName, ValueOf((*FLines)[i]), (*FLines)[i]}.Int64(iInvalid);
  return iAbsent;
}

// Values come in input order with duplicates kept, unlike the lookups that stop at the last match.
std::vector<std::string_view> TArguments::All(std::string_view iName) const {
  std::vector<std::string_view> values;
  for (std::size_t i = 1; i < FLines->size(); ++i)
    if (SameName((*FLines)[i], iName)) values.push_back(ValueOf((*FLines)[i]));
  return values;
}

void TArguments::CheckKind(std::string_view iName, std::initializer_list<TParameterKind> iKinds) const {
#ifndef NDEBUG
  // A debug build throws when a command reads a parameter as another kind than its declaration
  // gives. A name that is not declared passes.
  const TCommandParameter* parameter = FDeclaration->FindParameter(iName);
  if (parameter && std::find(iKinds.begin(), iKinds.end(), parameter->Kind()) == iKinds.end())
    throw std::logic_error("The row of " + std::string(FDeclaration->Name) + " declares " + std::string(iName) +
                           " of another kind.");
#else
  (void)iName;
  (void)iKinds;
#endif
}

TListingOptions ReadListingOptions(const TCommand& iCommand) {
  const TArguments arguments(iCommand);
  TListingOptions options;
  options.Find = arguments.Last({"FIND", "FILTER"});
  options.MaxRecords = arguments.Int("MAXRECORDS", options.MaxRecords);
  options.StartRecord = arguments.Int("STARTRECORD", options.StartRecord);
  return options;
}

}  // namespace zelq::core
