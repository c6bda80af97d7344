/*
 * Collects strings that a reference list lacks and finds out whether a dimension is one of the
 * built-in date dimensions. For the latter, IsDateDimension sends the request and lets
 * IsDateDimensionReply judge the reply.
 */
#include "zelq/client/GridHelpers.h"

#include <algorithm>

#include "TextRules.h"
#include "zelq/client/Command.h"

namespace zelq::client {

std::vector<std::string> AddMissingStrings(const std::vector<std::string>& iReference,
                                           const std::vector<std::string>& iSource1,
                                           const std::vector<std::string>& iSource2) {
  std::vector<std::string> out;
  auto missing = [&](const std::string& s) {
    return std::none_of(iReference.begin(), iReference.end(),
                        [&](const std::string& r) { return detail::SameTextAscii(r, s); });
  };
  // Entries are compared with iReference, not with each other, so one found in both sources is
  // returned twice.
  for (const auto* source : {&iSource1, &iSource2})
    for (const std::string& s : *source)
      if (missing(s)) out.push_back(s);
  return out;
}

std::vector<std::string> ShowDimensionRequest(std::string_view iDimension) {
  return {"SHOW DIMENSION", "DIMENSION=[" + std::string(iDimension) + "]"};
}

bool IsDateDimensionReply(const TCommandTable& iTable) {
  const int f = iTable.FindIndex("OriginalName");
  if (f < 0 || iTable.RecordCount() < 1) return false;
  // Reads the first record alone and compares with exact case.
  const std::string name = iTable.Value(0, f).AsString();
  for (const char* k : {"Day", "Week", "Month", "Quarter", "HalfYear", "Year", "OffsetYear"})
    if (name == k) return true;
  return false;
}

bool IsDateDimension(IRequestRunner& iRunner, TConnection& iConnection, std::string_view iDimension) {
  TCommand command(iConnection, true);
  command.Input() = ShowDimensionRequest(iDimension);
  // The order matters: the table is looked at only after a successful run, and a failed run counts
  // as "no".
  return iRunner.Run(command, false) && IsDateDimensionReply(command.Table());
}

}  // namespace zelq::client
