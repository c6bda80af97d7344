#pragma once
// The parameter lines of a request read as its word's row declares them: each value found by
// its parameter's name, in the type the row gives it, without walking the raw lines again.
// An operation makes one where it reads its request:
//
//   const TArguments arguments(iCommand);
//   const bool add = arguments.Bool("ADD", false);             // the last ADD line
//   const std::int32_t offset = arguments.Int("DATEOFFSET", 0);
//   for (std::string_view tree : arguments.All("TREE")) ...     // every TREE line, in order
//   for (const TArgument& a : arguments) ...                    // every line, in order
//
// The check has made every line of a declared word NAME=VALUE with the value its kind allows
// (TRUE or FALSE, a number, trimmed; CommandParameter.h). A bare command (operations run
// in-process, tests) has its names trimmed and upper-cased here and its values as they came;
// the typed readers trim and upper-case them alike. Where a word takes a parameter more than
// once the later line wins, unless all are asked for. The reader sees the command's input as
// it is: it lives while the lines stay as they are, and holds nothing of them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/CommandParameter.h"

namespace zelq::core {

class TCommand;
class TCommandStrings;
struct TCommandDeclaration;

// One parameter line.
struct TArgument {
  std::string_view Name;   // upper-cased, without blanks around it
  std::string_view Value;  // as the check left it
  std::string_view Line;   // the whole line
  // "TRUE" in any case, with blanks around it or not.
  bool Bool() const;
  // The number, or iInvalid when the value is none (or out of range).
  std::int32_t Int(std::int32_t iInvalid = 0) const;
  std::int64_t Int64(std::int64_t iInvalid = 0) const;
};

class TArguments {
public:
  explicit TArguments(const TCommand& iCommand);

  class TIterator {
  public:
    TIterator(const std::vector<std::string>* iLines, std::size_t iIndex) : FLines(iLines), FIndex(iIndex) {}
    // The argument is valid until the iterator moves on.
    TArgument operator*() const;
    TIterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator==(const TIterator& iOther) const { return FIndex == iOther.FIndex; }

  private:
    const std::vector<std::string>* FLines;
    std::size_t FIndex;
    mutable std::string FName;  // a bare command's name, normalised
  };
  // The lines after the first, in the request's order.
  TIterator begin() const { return TIterator(FLines, 1); }
  TIterator end() const { return TIterator(FLines, FLines->empty() ? 1 : FLines->size()); }

  bool Has(std::string_view iName) const;
  // The value of the last line of that name; empty when there is none.
  std::string_view Last(std::string_view iName) const;
  // The value of the last line of any of the names (FIND and the older FILTER); empty when
  // there is none.
  std::string_view Last(std::initializer_list<std::string_view> iNames) const;
  // The last value, or iAbsent without a line of that name.
  std::string Text(std::string_view iName, std::string_view iAbsent = {}) const;
  // Of a Boolean parameter: the last line's value is TRUE; iAbsent without one.
  bool Bool(std::string_view iName, bool iAbsent) const;
  // Of an integer parameter: the last line's number, iInvalid when it is none (the check lets
  // through numbers that do not fit), iAbsent without a line.
  std::int32_t Int(std::string_view iName, std::int32_t iAbsent, std::int32_t iInvalid = 0) const;
  std::int64_t Int64(std::string_view iName, std::int64_t iAbsent, std::int64_t iInvalid = 0) const;
  // The values of every line of that name, in the request's order.
  std::vector<std::string_view> All(std::string_view iName) const;

private:
  // A typed reader asked for a parameter the row declares of another kind: the code and the
  // row disagree, which the tests must find (debug builds throw).
  void CheckKind(std::string_view iName, std::initializer_list<TParameterKind> iKinds) const;

  const std::vector<std::string>* FLines;
  const TCommandDeclaration* FDeclaration;
};

// FIND (or the older FILTER; the later line wins), MAXRECORDS (500000 unless given; 0, or
// a value that is no number, for no limit) and STARTRECORD (0 unless given) of the listing
// commands.
struct TListingOptions {
  std::string Find;
  std::int32_t MaxRecords = 500000;
  std::int32_t StartRecord = 0;
};
TListingOptions ReadListingOptions(const TCommand& iCommand);

}  // namespace zelq::core
