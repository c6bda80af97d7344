/*
 * Carries out the operators of scripts on variants. BinaryOp is the entry for two operands: it
 * first tries short paths for numbers, then sends the operands to Arithmetic, WholeOp, Logical or
 * the comparisons according to the operator. Those helpers rely on Numeric to turn texts, Booleans
 * and Empty into numbers, and on their caller or their own first line to deal with Null before
 * that. Joined texts are measured and held in the memory budget before they are built. Operands
 * that do not fit an operator end in a TScriptError without a position.
 */
#include "ScriptOps.h"

#include "zelq/script/MemoryBudget.h"

#include <cmath>
#include <limits>

#include "zelq/script/ScriptError.h"

namespace zelq::script {

namespace {

using K = TVariantKind;

// Being noreturn, it lets the functions below end in this call without returning a value. Callers
// pass the original operands, so the message names the kinds the script used, not those after
// Numeric.
[[noreturn]] void InvalidOperation(const TVariant& iLeft, const TVariant& iRight) {
  throw TScriptError(std::string("Invalid variant operation (") + TVariant::KindName(iLeft.Kind()) + ", " +
                     TVariant::KindName(iRight.Kind()) + ")");
}

// Text that takes part in arithmetic becomes the number it holds.
TVariant Numeric(const TVariant& iValue) {
  // Whole numbers in a text stay whole: "12" becomes the integer 12, and only a text such as "1.5"
  // goes through AsDouble. True counts as -1, so True + 1 is 0. Null would pass through the
  // default branch unchanged, which is why callers sort it out first.
  switch (iValue.Kind()) {
    case K::vkString: {
      std::int64_t whole;
      if (TryParseInt64(iValue.RawString(), whole)) return TVariant(whole);
      return TVariant(iValue.AsDouble());
    }
    case K::vkEmpty: return TVariant(0);
    case K::vkBoolean: return TVariant(iValue.RawInt() ? -1 : 0);
    case K::vkObject: throw TScriptError("Invalid variant operation (Object)");
    default: return iValue;
  }
}

bool AddOverflows(std::int64_t a, std::int64_t b, std::int64_t& r) { return __builtin_add_overflow(a, b, &r); }
bool SubOverflows(std::int64_t a, std::int64_t b, std::int64_t& r) { return __builtin_sub_overflow(a, b, &r); }
bool MulOverflows(std::int64_t a, std::int64_t b, std::int64_t& r) { return __builtin_mul_overflow(a, b, &r); }

// Computes in 64-bit integers as long as both operands are whole and the result fits, otherwise in
// doubles. Callers have already returned for Null.
TVariant Arithmetic(TBinaryOp iOp, const TVariant& iLeft, const TVariant& iRight) {
  const TVariant a = Numeric(iLeft);
  const TVariant b = Numeric(iRight);
  bool date = a.Kind() == K::vkDate || b.Kind() == K::vkDate;
  if (a.IsWhole() && b.IsWhole()) {
    std::int64_t x = a.RawInt(), y = b.RawInt(), r;
    // An overflow leaves this switch and is computed again as a double: 9223372036854775807 + 1
    // gives about 9.22E18 instead of wrapping. Division and power have no case here, so 6 / 3
    // gives the double 2.0.
    switch (iOp) {
      case TBinaryOp::boAdd: if (!AddOverflows(x, y, r)) return TVariant(r); break;
      case TBinaryOp::boSubtract: if (!SubOverflows(x, y, r)) return TVariant(r); break;
      case TBinaryOp::boMultiply: if (!MulOverflows(x, y, r)) return TVariant(r); break;
      default: break;
    }
  }
  double x = a.AsDouble(), y = b.AsDouble();
  switch (iOp) {
    // One date among the operands is enough to make the sum a date; products and quotients of
    // dates are plain numbers.
    case TBinaryOp::boAdd: return date ? TVariant::Date(x + y) : TVariant(x + y);
    case TBinaryOp::boSubtract:
      // date minus date is a number of days; date minus days is a date
      if (a.Kind() == K::vkDate && b.Kind() != K::vkDate) return TVariant::Date(x - y);
      return TVariant(x - y);
    case TBinaryOp::boMultiply: return TVariant(x * y);
    case TBinaryOp::boDivide:
      if (y == 0) throw TScriptError("Division by zero");
      return TVariant(x / y);
    case TBinaryOp::boPower: return TVariant(std::pow(x, y));
    default: break;
  }
  InvalidOperation(iLeft, iRight);
}

// Both operands are brought to 64-bit integers before the operator is looked at, so an operand
// that cannot be converted fails first.
TVariant WholeOp(TBinaryOp iOp, const TVariant& iLeft, const TVariant& iRight) {
  std::int64_t x = Numeric(iLeft).AsInt64(), y = Numeric(iRight).AsInt64();
  switch (iOp) {
    case TBinaryOp::boIntDivide:
      if (y == 0) throw TScriptError("Division by zero");
      // The lowest 64-bit value has no positive counterpart, and the processor may trap on this
      // division, so it is reported as a script error.
      if (x == std::numeric_limits<std::int64_t>::min() && y == -1) throw TScriptError("Integer overflow");
      return TVariant(x / y);
    case TBinaryOp::boModulo:
      if (y == 0) throw TScriptError("Division by zero");
      // Any number modulo -1 is 0; answering here avoids the same overflow for the lowest value.
      if (y == -1) return TVariant(0);
      return TVariant(x % y);
    // C++ leaves shifts by a negative count or by 64 and more undefined, so those give 0 here. The
    // shift runs on the unsigned value, which for the right shift means zeros come in from the
    // left: -1 shifted right by 1 is 9223372036854775807.
    case TBinaryOp::boShiftLeft: return TVariant(y < 0 || y > 63 ? std::int64_t(0) : static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y));
    case TBinaryOp::boShiftRight: return TVariant(y < 0 || y > 63 ? std::int64_t(0) : static_cast<std::int64_t>(static_cast<std::uint64_t>(x) >> y));
    default: InvalidOperation(iLeft, iRight);
  }
}

// Either combines truth values or works bit by bit, depending on the operands. One Boolean is
// enough for a Boolean result, and so are two operands that are each text or Empty. Otherwise the
// bits count: 6 and 3 gives 2, and so does "6" and 3. Null on either side gives Null, even beside
// False.
TVariant Logical(TBinaryOp iOp, const TVariant& iLeft, const TVariant& iRight) {
  if (iLeft.IsNull() || iRight.IsNull()) return TVariant::Null();
  bool bools = (iLeft.IsBoolean() || iLeft.IsEmpty() || iLeft.IsString()) &&
               (iRight.IsBoolean() || iRight.IsEmpty() || iRight.IsString());
  if (bools || iLeft.IsBoolean() || iRight.IsBoolean()) {
    bool a = iLeft.AsBoolean(), b = iRight.AsBoolean();
    switch (iOp) {
      case TBinaryOp::boAnd: return TVariant(a && b);
      case TBinaryOp::boOr: return TVariant(a || b);
      // BinaryOp calls this for and, or and xor alone, so the default stands for xor, here and in
      // the bitwise switch below.
      default: return TVariant(a != b);
    }
  }
  std::int64_t a = Numeric(iLeft).AsInt64(), b = Numeric(iRight).AsInt64();
  switch (iOp) {
    case TBinaryOp::boAnd: return TVariant(a & b);
    case TBinaryOp::boOr: return TVariant(a | b);
    default: return TVariant(a ^ b);
  }
}

// The two texts in one allocation of their length: a copy of the left one that grew for the
// right one would hold up to twice the room, which the memory budget would count.
std::string JoinTexts(const std::string& iLeft, const std::string& iRight) {
  std::string text;
  text.reserve(iLeft.size() + iRight.size());
  text.append(iLeft).append(iRight);
  return text;
}

}  // namespace

void CheckTextLength(size_t iBytes) {
  // A text of exactly the limit still passes. The shift by 20 turns bytes into units of 1048576
  // for the message.
  if (iBytes > kMaxTextBytes) throw TScriptError("Text too long (more than " + std::to_string(kMaxTextBytes >> 20) + " MB)");
}

// Charges the budget, where CheckNewText only holds the bytes. The length is checked first, so an
// overlong text fails before anything is charged. Texts up to kInlineText cost nothing extra;
// longer ones count one more byte for the terminating zero.
void CheckComingText(size_t iBytes) {
  CheckTextLength(iBytes);
  if (iBytes > TMemoryBudget::kInlineText) ChargeCurrentBudget(iBytes + 1);
}

// To be called before the text is built. JoinTexts reserves just this length, so what TExec::Keep
// later releases by capacity stays close to what is held here.
void CheckNewText(size_t iBytes) {
  CheckTextLength(iBytes);
  if (iBytes > TMemoryBudget::kInlineText)
    if (TMemoryBudget* budget = CurrentBudget()) budget->Hold(iBytes + 1);
}

// Equality without the errors of VariantCompare: Null equals only Null, and an object beside a
// number or text is simply unequal. Empty may stand beside an object, and then the results of
// AsObject decide.
bool VariantEquals(const TVariant& iLeft, const TVariant& iRight) {
  if (iLeft.IsNull() || iRight.IsNull()) return iLeft.IsNull() && iRight.IsNull();
  if (iLeft.IsObject() || iRight.IsObject()) {
    if (!(iLeft.IsObject() || iLeft.IsEmpty()) || !(iRight.IsObject() || iRight.IsEmpty())) return false;
    return iLeft.AsObject() == iRight.AsObject();
  }
  return VariantCompare(iLeft, iRight) == 0;
}

// Returns -1, 0 or 1. The order of the tests matters, as each one takes out a pair that the
// numeric comparison at the end would judge differently. Null and objects throw, so callers that
// want another answer for them must test beforehand.
int VariantCompare(const TVariant& iLeft, const TVariant& iRight) {
  if (iLeft.IsString() && iRight.IsString()) {
    // Two texts compare byte by byte even when both hold numbers: "10" comes before "9", while
    // "10" against the number 9 is greater.
    int c = iLeft.RawString().compare(iRight.RawString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (iLeft.IsNull() || iRight.IsNull() || iLeft.IsObject() || iRight.IsObject())
    throw TScriptError(std::string("Invalid variant comparison (") + TVariant::KindName(iLeft.Kind()) + ", " +
                       TVariant::KindName(iRight.Kind()) + ")");
  // Beside a text, Empty acts as the empty text. Without these two lines Empty and "0" would meet
  // as numbers and be equal; here Empty is less.
  if (iLeft.IsEmpty() && iRight.IsString()) return iRight.RawString().empty() ? 0 : -1;
  if (iRight.IsEmpty() && iLeft.IsString()) return iLeft.RawString().empty() ? 0 : 1;
  // Compared as integers because doubles cannot tell 9007199254740993 from 9007199254740992.
  if (iLeft.IsWhole() && iRight.IsWhole())
    return iLeft.RawInt() < iRight.RawInt() ? -1 : (iLeft.RawInt() > iRight.RawInt() ? 1 : 0);
  // Puts False before True; through Numeric, True would be -1 and come first.
  if (iLeft.IsBoolean() && iRight.IsBoolean())
    return iLeft.RawInt() == iRight.RawInt() ? 0 : (iLeft.RawInt() ? 1 : -1);
  if (iLeft.IsString() != iRight.IsString()) {
    // a text that holds no number is compared with the other value's text
    const TVariant& text = iLeft.IsString() ? iLeft : iRight;
    double number;
    // "abc" against 5 thus compares "abc" with the text of 5, while "10" against 9 goes on to the
    // numeric comparison.
    if (!TryParseFloat(text.RawString(), number)) {
      int c = iLeft.AsString().compare(iRight.AsString());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
  double a = Numeric(iLeft).AsDouble(), b = Numeric(iRight).AsDouble();
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The two blocks at the top return directly for common pairs of numbers. Whatever they do not
// settle, such as a zero divisor or an operator without a case there, breaks out to the general
// switch, which holds the full rules and raises the errors.
TVariant BinaryOp(TBinaryOp iOp, const TVariant& iLeft, const TVariant& iRight) {
  // Fast paths of the loops that scripts spend their time in.
  if (iLeft.Kind() == K::vkInteger && iRight.Kind() == K::vkInteger) {
    std::int64_t x = iLeft.RawInt(), y = iRight.RawInt();
    switch (iOp) {
      case TBinaryOp::boAdd: return TVariant(x + y);
      case TBinaryOp::boSubtract: return TVariant(x - y);
      case TBinaryOp::boMultiply: return TVariant(x * y);
      case TBinaryOp::boEqual: return TVariant(x == y);
      case TBinaryOp::boNotEqual: return TVariant(x != y);
      case TBinaryOp::boLess: return TVariant(x < y);
      case TBinaryOp::boLessEqual: return TVariant(x <= y);
      case TBinaryOp::boGreater: return TVariant(x > y);
      case TBinaryOp::boGreaterEqual: return TVariant(x >= y);
      case TBinaryOp::boModulo:
        if (y != 0) return TVariant(x % y);
        break;
      case TBinaryOp::boIntDivide:
        // Division of integers cuts towards zero: 7 gives 3 and -7 gives -3 when divided by 2. The
        // slash operator below gives 3.5 for 7 and 2.
        if (y != 0) return TVariant(x / y);
        break;
      case TBinaryOp::boDivide:
        if (y != 0) return TVariant(static_cast<double>(x) / static_cast<double>(y));
        break;
      default: break;
    }
  } else if ((iLeft.Kind() == K::vkDouble || iLeft.Kind() == K::vkInteger) &&
             (iRight.Kind() == K::vkDouble || iRight.Kind() == K::vkInteger)) {
    double x = iLeft.Kind() == K::vkDouble ? iLeft.RawDouble() : static_cast<double>(iLeft.RawInt());
    double y = iRight.Kind() == K::vkDouble ? iRight.RawDouble() : static_cast<double>(iRight.RawInt());
    // Equal and not equal have no case here and are decided by VariantEquals further down.
    switch (iOp) {
      case TBinaryOp::boAdd: return TVariant(x + y);
      case TBinaryOp::boSubtract: return TVariant(x - y);
      case TBinaryOp::boMultiply: return TVariant(x * y);
      case TBinaryOp::boDivide:
        if (y != 0) return TVariant(x / y);
        break;
      case TBinaryOp::boLess: return TVariant(x < y);
      case TBinaryOp::boLessEqual: return TVariant(x <= y);
      case TBinaryOp::boGreater: return TVariant(x > y);
      case TBinaryOp::boGreaterEqual: return TVariant(x >= y);
      default: break;
    }
  }
  switch (iOp) {
    case TBinaryOp::boAdd:
      // Only two texts are joined by plus: "2" + "3" is "23", but "2" + 3 falls through to
      // Arithmetic and gives 5.
      if (iLeft.IsString() && iRight.IsString()) {
        CheckNewText(iLeft.RawString().size() + iRight.RawString().size());
        return TVariant(JoinTexts(iLeft.RawString(), iRight.RawString()));
      }
      [[fallthrough]];
    case TBinaryOp::boSubtract:
    case TBinaryOp::boMultiply:
    case TBinaryOp::boDivide:
    case TBinaryOp::boPower:
      if (iLeft.IsNull() || iRight.IsNull()) return TVariant::Null();
      return Arithmetic(iOp, iLeft, iRight);
    case TBinaryOp::boIntDivide:
    case TBinaryOp::boModulo:
    case TBinaryOp::boShiftLeft:
    case TBinaryOp::boShiftRight:
      if (iLeft.IsNull() || iRight.IsNull()) return TVariant::Null();
      return WholeOp(iOp, iLeft, iRight);
    case TBinaryOp::boConcat:
      // Null results only when both sides are Null; a single one is turned into text by AsString
      // like other values.
      if (iLeft.IsNull() && iRight.IsNull()) return TVariant::Null();
      {
        std::string text = iLeft.AsString();
        std::string right = iRight.AsString();
        CheckNewText(text.size() + right.size());
        return TVariant(JoinTexts(text, right));
      }
    case TBinaryOp::boEqual: return TVariant(VariantEquals(iLeft, iRight));
    case TBinaryOp::boNotEqual: return TVariant(!VariantEquals(iLeft, iRight));
    case TBinaryOp::boLess:
    case TBinaryOp::boLessEqual:
    case TBinaryOp::boGreater:
    case TBinaryOp::boGreaterEqual: {
      // Each ordering test with Null is False, so both Null < 1 and Null >= 1 are False, and
      // VariantCompare never gets to throw for Null here.
      if (iLeft.IsNull() || iRight.IsNull()) return TVariant(false);
      int c = VariantCompare(iLeft, iRight);
      switch (iOp) {
        case TBinaryOp::boLess: return TVariant(c < 0);
        case TBinaryOp::boLessEqual: return TVariant(c <= 0);
        case TBinaryOp::boGreater: return TVariant(c > 0);
        default: return TVariant(c >= 0);
      }
    }
    case TBinaryOp::boAnd:
    case TBinaryOp::boOr:
    case TBinaryOp::boXor: return Logical(iOp, iLeft, iRight);
  }
  InvalidOperation(iLeft, iRight);
}

// Null stays Null under each operator, which also keeps it away from Numeric.
TVariant UnaryOp(TUnaryOp iOp, const TVariant& iValue) {
  if (iValue.IsNull()) return TVariant::Null();
  switch (iOp) {
    case TUnaryOp::uoNot:
      // Whole numbers are inverted bit by bit, so not 5 is -6; other kinds are negated as truth
      // values.
      if (iValue.IsWhole()) return TVariant(~iValue.RawInt());
      return TVariant(!iValue.AsBoolean());
    case TUnaryOp::uoPlus: return Numeric(iValue);
    case TUnaryOp::uoNegate: {
      TVariant n = Numeric(iValue);
      // The lowest 64-bit integer cannot be negated as an integer and goes on to the double
      // result. Texts and Booleans were converted just before, so minus "12" is -12 and minus True
      // is 1.
      if (n.IsWhole() && n.RawInt() != std::numeric_limits<std::int64_t>::min()) return TVariant(-n.RawInt());
      if (n.Kind() == K::vkDate) return TVariant::Date(-n.RawDouble());
      return TVariant(-n.AsDouble());
    }
  }
  return iValue;
}

}  // namespace zelq::script
