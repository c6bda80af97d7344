// The value type of the script engine: every script variable, argument and result is a TVariant.
// A TVariant is a plain value: copy it freely; it is not shared between threads unless the
// caller does so. Object references point into the object table of the engine run that made them
// and are only meaningful while that run lives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelq::script {

class TObjectSlot;
struct TVariantArray;

enum class TVariantKind : std::uint8_t {
  vkEmpty,    // unassigned: reads as 0, "" or False
  vkNull,     // the Null of databases: propagates through arithmetic
  vkBoolean,
  vkInteger,  // 32-bit whole number
  vkInt64,
  vkDouble,
  vkDate,     // days since 1899-12-30, the fraction being the time of day
  vkString,   // UTF-8 text
  vkObject,   // reference to a host or engine object (nil when the slot is null)
  vkArray     // array value: copies share the items until one of them is written
};

class TVariant {
public:
  TVariant() noexcept : FKind(TVariantKind::vkEmpty), FInt(0) {}
  TVariant(bool iValue) noexcept : FKind(TVariantKind::vkBoolean), FInt(iValue ? 1 : 0) {}
  TVariant(int iValue) noexcept : FKind(TVariantKind::vkInteger), FInt(iValue) {}
  TVariant(std::int64_t iValue) noexcept { SetInteger(iValue); }
  TVariant(double iValue) noexcept : FKind(TVariantKind::vkDouble), FDouble(iValue) {}
  TVariant(std::string iValue) : FKind(TVariantKind::vkString), FInt(0), FString(std::move(iValue)) {}
  TVariant(std::string_view iValue) : FKind(TVariantKind::vkString), FInt(0), FString(iValue) {}
  TVariant(const char* iValue) : FKind(TVariantKind::vkString), FInt(0), FString(iValue) {}
  TVariant(TObjectSlot* iObject) noexcept : FKind(TVariantKind::vkObject), FObject(iObject) { Retain(); }
  TVariant(const TVariant& iOther) : FKind(iOther.FKind), FInt(iOther.FInt), FString(iOther.FString) { Retain(); }
  TVariant(TVariant&& iOther) noexcept : FKind(iOther.FKind), FInt(iOther.FInt), FString(std::move(iOther.FString)) {
    iOther.FKind = TVariantKind::vkEmpty;
  }
  TVariant& operator=(const TVariant& iOther) {
    if (this != &iOther) {
      iOther.Retain();
      Release();
      FKind = iOther.FKind;
      FInt = iOther.FInt;
      FString = iOther.FString;
    }
    return *this;
  }
  TVariant& operator=(TVariant&& iOther) noexcept {
    if (this != &iOther) {
      Release();
      FKind = iOther.FKind;
      FInt = iOther.FInt;
      FString = std::move(iOther.FString);
      iOther.FKind = TVariantKind::vkEmpty;
    }
    return *this;
  }
  ~TVariant() { Release(); }

  // An array of iCount items starting at index iLow, each a copy of iInitial.
  static TVariant Array(std::int64_t iLow, size_t iCount, const TVariant& iInitial);

  static TVariant Null() noexcept { TVariant v; v.FKind = TVariantKind::vkNull; return v; }
  static TVariant Date(double iDays) noexcept { TVariant v; v.FKind = TVariantKind::vkDate; v.FDouble = iDays; return v; }
  static TVariant Int64(std::int64_t iValue) noexcept { TVariant v; v.FKind = TVariantKind::vkInt64; v.FInt = iValue; return v; }

  TVariantKind Kind() const noexcept { return FKind; }
  bool IsEmpty() const noexcept { return FKind == TVariantKind::vkEmpty; }
  bool IsNull() const noexcept { return FKind == TVariantKind::vkNull; }
  bool IsString() const noexcept { return FKind == TVariantKind::vkString; }
  bool IsObject() const noexcept { return FKind == TVariantKind::vkObject; }
  bool IsBoolean() const noexcept { return FKind == TVariantKind::vkBoolean; }
  bool IsWhole() const noexcept { return FKind == TVariantKind::vkInteger || FKind == TVariantKind::vkInt64; }
  bool IsFloat() const noexcept { return FKind == TVariantKind::vkDouble || FKind == TVariantKind::vkDate; }
  bool IsNumeric() const noexcept { return IsWhole() || IsFloat(); }
  bool IsArray() const noexcept { return FKind == TVariantKind::vkArray; }

  // Unchecked access for code that tested the kind first.
  std::int64_t RawInt() const noexcept { return FInt; }
  double RawDouble() const noexcept { return FDouble; }
  const std::string& RawString() const noexcept { return FString; }
  // The text for writing; forgets the counted characters.
  std::string& MutableString() noexcept {
    FInt = 0;
    return FString;
  }
  // Characters (not bytes) of a string, counted once and kept with the value, so that loops
  // over s[i] and Length(s) of long texts do not count them again each time.
  std::int64_t TextLength() const noexcept;
  bool IsAsciiText() const noexcept { return TextLength() == static_cast<std::int64_t>(FString.size()); }
  // Appends to a string and keeps its character count.
  void AppendText(std::string_view iText);
  // Replaces the ASCII character at iOffset by the ASCII character iChar (the count stays).
  void SetAsciiChar(size_t iOffset, char iChar) noexcept { FString[iOffset] = iChar; }
  TObjectSlot* RawObject() const noexcept { return FObject; }
  const TVariantArray& RawArray() const noexcept { return *FArray; }
  // The array's items for writing: a shared array is copied first.
  TVariantArray& MutableArray();

  // Whole number of the narrowest kind (Integer when it fits 32 bits, else Int64).
  void SetInteger(std::int64_t iValue) noexcept {
    FKind = (iValue >= INT32_MIN && iValue <= INT32_MAX) ? TVariantKind::vkInteger : TVariantKind::vkInt64;
    FInt = iValue;
  }

  // The conversions of the engine; a value that cannot be converted throws TScriptError
  // ("Could not convert variant of type (String) into type (Double)" and the like).
  bool AsBoolean() const;
  std::int64_t AsInt64() const;   // doubles are rounded half to even, as the Variant conversion does
  int AsInteger() const;          // as AsInt64, range checked to 32 bits
  double AsDouble() const;
  std::string AsString() const;   // Null gives the empty text
  TObjectSlot* AsObject() const;  // nil for Empty and Null

  // Name of the kind as conversion messages show it ("Integer", "String", ...).
  static const char* KindName(TVariantKind iKind) noexcept;

private:
  void Retain() const noexcept;
  // vkObject and vkArray are the last kinds: one comparison keeps the plain values fast.
  void Release() noexcept {
    if (FKind >= TVariantKind::vkObject) [[unlikely]] {
      if (FKind == TVariantKind::vkArray) ReleaseArray();
      else if (FObject) ReleaseObject();
    }
  }
  void ReleaseArray() noexcept;
  void ReleaseObject() noexcept;

  TVariantKind FKind;
  union {
    // whole numbers and Booleans; for strings 0 while the characters are not counted, else
    // their count + 1
    mutable std::int64_t FInt;
    double FDouble;
    TObjectSlot* FObject;
    TVariantArray* FArray;
  };
  std::string FString;
};

struct TVariantArray {
  int RefCount = 1;  // engines are single-threaded; arrays never cross threads
  std::int64_t Low = 0;
  std::vector<TVariant> Items;
};

int& ObjectSlotReferences(TObjectSlot* iSlot) noexcept;

inline void TVariant::Retain() const noexcept {
  if (FKind >= TVariantKind::vkObject) [[unlikely]] {
    if (FKind == TVariantKind::vkArray) ++FArray->RefCount;
    else if (FObject) ++ObjectSlotReferences(FObject);
  }
}

// Text of a number the way the engine shows it: up to 15 significant digits, "." as decimal
// separator, exponent form ("1.5E20", "1E-5") outside the fixed range.
std::string FormatFloatGeneral(double iValue);

// Reads a whole text as a number with "." as decimal separator (blanks around allowed).
bool TryParseFloat(std::string_view iText, double& oValue);
// Decimal notation that the caller has checked ("-1.5e3"), read whatever the C locale of the
// process says (a host such as a Qt program sets the user's); beyond the range of Double it gives
// INF or 0 with its sign.
double DecimalToDouble(std::string_view iText);
bool TryParseInt64(std::string_view iText, std::int64_t& oValue);  // also $hex and 0x hex

// Half to even rounding to a whole number.
double RoundHalfEven(double iValue);

}  // namespace zelq::script
