#pragma once
// The conditions of one command on the values of a record (FILTERFIELD): on the name of
// the record's item in a dimension, on a double field or on a string field. All must
// hold. Made and owned by one command; read only once filled.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/tables/Storage.h"

namespace zelq::core {
class TCommand;
}
namespace zelq::dimensions {
class TDimension;
}

namespace zelq::tables {

enum TCompare {
  cpContains,
  cpEnds,
  cpEqual,
  cpGreater,
  cpGreaterEqual,
  cpLess,
  cpLessEqual,
  cpNotContains,
  cpStarts,
  cpUnequal
};
enum TFilterFieldKind { ffDimension, ffDouble, ffString };

// The compare of a word ("GR", "Greater", ...), trimmed and in any case; false when unknown.
bool TextToCompare(std::string_view iText, TCompare& oCompare);

struct TFieldFilter {
  TFilterFieldKind Kind = ffDouble;
  std::int32_t Index = 0;
  TCompare Compare = cpEqual;
  double DoubleValue = 0.0;
  std::string StringValue;  // upper-cased for the text compares
  bool operator==(const TFieldFilter&) const = default;
};

class TStorageFieldsFilter {
public:
  // iDimensions: the store's dimensions in store order (for names of dimension fields).
  TStorageFieldsFilter(core::TCommand& iCommand, const TStorage& iStorage,
                       const std::vector<dimensions::TDimension*>& iDimensions)
      : FCommand(iCommand), FStorage(iStorage), FDimensions(iDimensions) {}
  bool AddField(std::string_view iText);
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  bool HasDimensionConditions() const;
  // iItemNames: the record's item names per level (only read by dimension conditions).
  bool CheckFields(const std::vector<const std::string*>& iItemNames, const TStorageChunk& iChunk,
                   std::int32_t iOffset) const;

private:
  core::TCommand& FCommand;
  const TStorage& FStorage;
  const std::vector<dimensions::TDimension*>& FDimensions;
  std::vector<TFieldFilter> FList;
};

// A text condition (the value upper-cased already).
bool CompareText(std::string_view iText, TCompare iCompare, const std::string& iUpperValue);
bool CompareDouble(double iValue, TCompare iCompare, double iWith);

}  // namespace zelq::tables
