#pragma once
// One value of a result table: Null, or a Boolean, Double, Int64, Integer or String as the
// reply declared it. Texts use fixed formats ("." decimal separator, "True"/"False"), never the
// machine's locale.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "zelq/base/NumberText.h"

namespace zelq::client {

enum TFieldType { ftNone, ftBoolean, ftDouble, ftInt64, ftInteger, ftString };

// The wire's type names: "Boolean", "Double", "Int64", "Integer", "String"; "" for ftNone.
const char* FieldTypeName(TFieldType iType);
// Exact, case-sensitive; false for any other name.
bool TryFieldTypeFromName(std::string_view iName, TFieldType& oType);

class TValue {
public:
  using TVariant = std::variant<std::monostate, bool, double, std::int64_t, std::int32_t, std::string>;

  TValue() = default;
  TValue(bool iValue) : FValue(iValue) {}
  TValue(double iValue) : FValue(iValue) {}
  TValue(std::int64_t iValue) : FValue(iValue) {}
  TValue(std::int32_t iValue) : FValue(iValue) {}
  TValue(std::string iValue) : FValue(std::move(iValue)) {}
  TValue(std::string_view iValue) : FValue(std::string(iValue)) {}
  TValue(const char* iValue) : FValue(std::string(iValue)) {}

  bool IsNull() const { return FValue.index() == 0; }
  TFieldType Type() const;  // ftNone for Null
  const TVariant& Variant() const { return FValue; }

  // Null gives "", false or 0. Doubles: up to 15 significant digits, exponent as "E20" or
  // "E-7", "INF", "-INF" and "NAN" for the special values.
  std::string AsString() const;
  // Texts are parsed with "." as decimal separator; a text that is no number gives 0.
  double AsDouble() const;
  // Doubles are rounded to the nearest integer; out of range, NaN or no number gives 0.
  std::int64_t AsInt64() const;
  std::int32_t AsInteger() const;
  // Numbers are true when not 0; texts "True", "T", "Yes", "Y", "On", "1" (any case, trimmed).
  bool AsBoolean() const;

  bool operator==(const TValue& iOther) const = default;

private:
  TVariant FValue;
};

// A double in the general format of the wire texts described at AsString.
using base::FloatToText;

}  // namespace zelq::client
