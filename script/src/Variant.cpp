/*
 * Implements a value that changes its kind at run time: its conversions, its text with a cached
 * character count, and its arrays, which are shared by reference count and copied before a write.
 * FKind tells which field is in use, and FInt does double duty: it is the value of Booleans and
 * whole numbers, and for a string the character count plus one. Conversions from text go through
 * TryParseInt64 and TryParseFloat and end in ConvertError when neither fits. Memory for arrays is
 * charged to the current budget before it is allocated.
 */
#include "zelq/script/Variant.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "MemoryBudget.h"
#include "ScriptText.h"
#include "zelq/script/DateTime.h"
#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptError.h"

namespace zelq::script {

namespace {

// Never returns, which lets a case in the conversions below end with this call instead of a return
// value.
[[noreturn]] void ConvertError(TVariantKind iFrom, const char* iTo) {
  throw TScriptError(std::string("Could not convert variant of type (") + TVariant::KindName(iFrom) +
                     ") into type (" + iTo + ")");
}

// Strips spaces and the control characters below them, such as tabs and line ends. The result
// still points into the caller's text.
std::string_view TrimBlanks(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= ' ') iText.remove_prefix(1);
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= ' ') iText.remove_suffix(1);
  return iText;
}

// Folds only A to Z; other bytes must be equal as they stand.
bool EqualsNoCase(std::string_view iLeft, std::string_view iRight) {
  if (iLeft.size() != iRight.size()) return false;
  for (size_t i = 0; i < iLeft.size(); ++i) {
    char a = iLeft[i], b = iRight[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

const char* TVariant::KindName(TVariantKind iKind) noexcept {
  switch (iKind) {
    case TVariantKind::vkEmpty: return "Empty";
    case TVariantKind::vkNull: return "Null";
    case TVariantKind::vkBoolean: return "Boolean";
    case TVariantKind::vkInteger: return "Integer";
    case TVariantKind::vkInt64: return "Int64";
    case TVariantKind::vkDouble: return "Double";
    case TVariantKind::vkDate: return "Date";
    case TVariantKind::vkString: return "String";
    case TVariantKind::vkObject: return "Object";
    case TVariantKind::vkArray: return "Array";
  }
  return "Unknown";
}

TVariant TVariant::Array(std::int64_t iLow, size_t iCount, const TVariant& iInitial) {
  ChargeCurrentBudget(sizeof(TVariantArray) + iCount * ArrayItemBytes(iInitial));
  TVariant value;
  auto* array = new TVariantArray;
  array->Low = iLow;
  // No variant owns the array yet, so a copy that fails halfway has to free it here.
  try {
    array->Items.assign(iCount, iInitial);
  } catch (...) {
    delete array;
    throw;
  }
  value.FKind = TVariantKind::vkArray;
  value.FArray = array;
  return value;
}

void TVariant::ReleaseArray() noexcept {
  TVariantArray* array = FArray;
  FKind = TVariantKind::vkEmpty;
  if (--array->RefCount != 0) return;
  // An array that holds the last reference of another would free it inside its own
  // destructor, and so on down a chain as long as a script made it: the arrays of such a
  // chain are freed one after the other instead, the stack never deeper than one.
  std::vector<TVariantArray*> doomed;
  // With A holding B holding C, the first pass moves B to doomed and deletes A, the next does the
  // same with C and B.
  for (;;) {
    for (TVariant& item : array->Items) {
      // Only an array with this item as its last reference would be freed along with it; otherwise
      // deleting the holder just lowers the count.
      if (item.FKind != TVariantKind::vkArray || item.FArray->RefCount != 1) continue;
      try {
        doomed.push_back(item.FArray);
      } catch (...) {
        continue;  // freed with the array that holds it
      }
      // The reference now belongs to doomed; an emptied item does not release it a second time
      // when its holder is deleted.
      item.FKind = TVariantKind::vkEmpty;
    }
    delete array;
    if (doomed.empty()) return;
    array = doomed.back();
    doomed.pop_back();
  }
}

int& ObjectSlotReferences(TObjectSlot* iSlot) noexcept { return iSlot->RefCount; }

void TVariant::ReleaseObject() noexcept {
  TObjectSlot* slot = FObject;
  FKind = TVariantKind::vkEmpty;
  if (--slot->RefCount == 0) delete slot;
}

std::int64_t TVariant::TextLength() const noexcept {
  if (FKind != TVariantKind::vkString) return 0;
  // 0 means not counted yet. Storing the length plus one keeps a counted empty text, which gives
  // 1, apart from that.
  if (FInt == 0) FInt = Utf8Length(FString) + 1;
  return FInt - 1;
}

// Carries a known count along without walking the whole text: 3 characters are stored as 4, and
// two more make it 6, which TextLength reads as 5. An unknown count stays 0.
void TVariant::AppendText(std::string_view iText) {
  // counted before the append: the text may be this string itself (s := s + s)
  std::int64_t known = FInt == 0 ? 0 : FInt + Utf8Length(iText);
  FString.append(iText);
  FInt = known;
}

// To be called before items are written: a shared array is copied first, so the other holders keep
// the old contents. The kind must be vkArray, as FArray is followed at once.
TVariantArray& TVariant::MutableArray() {
  if (FArray->RefCount > 1) {
    // Summing the items walks the whole array, so it is done only under a budget with a limit
    // above 0.
    if (TMemoryBudget* budget = CurrentBudget(); budget && budget->Max() > 0) {
      std::uint64_t bytes = sizeof(TVariantArray);
      for (const TVariant& item : FArray->Items) bytes += ArrayItemBytes(item);
      budget->ChargeComing(bytes);
    }
    auto* copy = new TVariantArray(*FArray);
    // The copy starts with this variant as its one owner, and the shared array gives up that same
    // reference.
    copy->RefCount = 1;
    --FArray->RefCount;
    FArray = copy;
  }
  return *FArray;
}

bool TVariant::AsBoolean() const {
  switch (FKind) {
    case TVariantKind::vkEmpty: return false;
    case TVariantKind::vkBoolean:
    case TVariantKind::vkInteger:
    case TVariantKind::vkInt64: return FInt != 0;
    case TVariantKind::vkDouble:
    case TVariantKind::vkDate: return FDouble != 0;
    // The words are tried before a number: ' TRUE ' and '2' are true, '0' is false and 'yes' is an
    // error.
    case TVariantKind::vkString: {
      auto text = TrimBlanks(FString);
      if (EqualsNoCase(text, "true")) return true;
      if (EqualsNoCase(text, "false")) return false;
      double value;
      if (TryParseFloat(text, value)) return value != 0;
      ConvertError(FKind, "Boolean");
    }
    default: ConvertError(FKind, "Boolean");
  }
}

std::int64_t TVariant::AsInt64() const {
  switch (FKind) {
    case TVariantKind::vkEmpty: return 0;
    // True counts as -1 here and in AsDouble, while AsBoolean takes any nonzero number as true.
    case TVariantKind::vkBoolean: return FInt ? -1 : 0;
    case TVariantKind::vkInteger:
    case TVariantKind::vkInt64: return FInt;
    case TVariantKind::vkDouble:
    case TVariantKind::vkDate: {
      double rounded = RoundHalfEven(FDouble);
      // The upper bound is excluded because the largest 64-bit integer has no exact double and
      // rounds up to it. Negating the whole test also turns NaN away, as its comparisons are
      // false.
      if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18)) ConvertError(FKind, "Int64");
      return static_cast<std::int64_t>(rounded);
    }
    case TVariantKind::vkString: {
      std::int64_t value;
      if (TryParseInt64(FString, value)) return value;
      double number;
      // '2.5' arrives here and gives 2 by way of the double case; '$10' was already taken above as
      // 16.
      if (TryParseFloat(FString, number)) return TVariant(number).AsInt64();
      ConvertError(FKind, "Int64");
    }
    default: ConvertError(FKind, "Int64");
  }
}

int TVariant::AsInteger() const {
  std::int64_t value = AsInt64();
  if (value < INT32_MIN || value > INT32_MAX) throw TScriptError("Integer overflow");
  return static_cast<int>(value);
}

double TVariant::AsDouble() const {
  switch (FKind) {
    case TVariantKind::vkEmpty: return 0;
    case TVariantKind::vkBoolean: return FInt ? -1 : 0;
    case TVariantKind::vkInteger:
    case TVariantKind::vkInt64: return static_cast<double>(FInt);
    case TVariantKind::vkDouble:
    case TVariantKind::vkDate: return FDouble;
    case TVariantKind::vkString: {
      double value;
      if (TryParseFloat(FString, value)) return value;
      ConvertError(FKind, "Double");
    }
    default: ConvertError(FKind, "Double");
  }
}

std::string TVariant::AsString() const {
  switch (FKind) {
    case TVariantKind::vkEmpty:
    case TVariantKind::vkNull: return std::string();
    case TVariantKind::vkBoolean: return FInt ? "True" : "False";
    case TVariantKind::vkInteger:
    case TVariantKind::vkInt64: return std::to_string(FInt);
    case TVariantKind::vkDouble: return FormatFloatGeneral(FDouble);
    case TVariantKind::vkDate: return DateTimeToText(FDouble);
    case TVariantKind::vkString: return FString;
    default: ConvertError(FKind, "String");
  }
}

// Hands out the slot without adding a reference, so the pointer is good only while some variant
// still holds it.
TObjectSlot* TVariant::AsObject() const {
  switch (FKind) {
    case TVariantKind::vkEmpty:
    case TVariantKind::vkNull: return nullptr;
    case TVariantKind::vkObject: return FObject;
    default: ConvertError(FKind, "Object");
  }
}

// Gives at most 15 significant digits and a short exponent: 1E+20 becomes 1E20, and 1.5E-07
// becomes 1.5E-7.
std::string FormatFloatGeneral(double iValue) {
  if (std::isnan(iValue)) return "NAN";
  if (std::isinf(iValue)) return iValue > 0 ? "INF" : "-INF";
  // Negative zero ends here as well and loses its sign.
  if (iValue == 0) return "0";
  // fmt, not printf: the decimal point must not follow the C locale
  std::string text = fmt::format("{:.15G}", iValue);
  auto e = text.find('E');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  bool negative = !exponent.empty() && exponent[0] == '-';
  size_t digits = exponent.find_first_not_of("+-0");
  return mantissa + "E" + (negative ? "-" : "") + (digits == std::string::npos ? "0" : exponent.substr(digits));
}

// The whole trimmed text must have the right shape before anything is converted: '.5', '5.' and
// '1e3' pass, '.' and '1e' do not. On failure oValue is left as it was.
bool TryParseFloat(std::string_view iText, double& oValue) {
  auto text = TrimBlanks(iText);
  if (text.empty() || text.size() > 400) return false;
  // Only plain decimal notation: no hex floats, no "inf"/"nan" words, no locale.
  size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; digits = true; }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; digits = true; }
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool expDigits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') { ++i; expDigits = true; }
    if (!expDigits) return false;
  }
  if (i != text.size()) return false;
  oValue = DecimalToDouble(text);
  return true;
}

double DecimalToDouble(std::string_view iText) {
  bool negative = !iText.empty() && iText.front() == '-';
  // from_chars takes no leading plus, so the sign is removed here and a minus is applied to the
  // result.
  if (!iText.empty() && (iText.front() == '+' || iText.front() == '-')) iText.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(iText.data(), iText.data() + iText.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too large and too small give the same error code; the sign of the exponent tells them apart,
    // so 1e400 becomes infinity and 1e-400 becomes 0.
    size_t e = iText.find_first_of("eE");
    bool tiny = e != std::string_view::npos && e + 1 < iText.size() && iText[e + 1] == '-';
    value = tiny ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

// Reads a sign, then decimal digits or hex digits after '$' or '0x', so '-$10' is -16. Nothing but
// blanks may surround the number.
bool TryParseInt64(std::string_view iText, std::int64_t& oValue) {
  auto text = TrimBlanks(iText);
  if (text.empty()) return false;
  bool negative = false;
  size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  unsigned long long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    // Asks before multiplying whether value * base + digit would still fit in 64 unsigned bits.
    if (value > (~0ULL - static_cast<unsigned>(digit)) / static_cast<unsigned>(base)) return false;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  if (base == 10) {
    // The negative side reaches one further than the positive one.
    if (negative ? value > 9223372036854775808ULL : value > 9223372036854775807ULL) return false;
    oValue = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
  } else {
    // Hex may use all 64 bits, so $FFFFFFFFFFFFFFFF reads as -1.
    oValue = static_cast<std::int64_t>(negative ? 0 - value : value);
  }
  return true;
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3, which
// is odd, so the result is -2.
double RoundHalfEven(double iValue) {
  if (!std::isfinite(iValue)) return iValue;
  double floor = std::floor(iValue);
  double diff = iValue - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace zelq::script
