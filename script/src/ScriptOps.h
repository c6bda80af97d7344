// The operators of both languages on variants.
#pragma once

#include <cstdint>

#include "zelq/script/Variant.h"

namespace zelq::script {

enum class TBinaryOp : std::uint8_t {
  boAdd, boSubtract, boMultiply, boDivide, boIntDivide, boModulo, boPower, boConcat,
  boEqual, boNotEqual, boLess, boLessEqual, boGreater, boGreaterEqual,
  boAnd, boOr, boXor, boShiftLeft, boShiftRight
};

// Texts longer than this end the run instead of exhausting the server's memory.
constexpr size_t kMaxTextBytes = size_t(512) << 20;
void CheckTextLength(size_t iBytes);
// A text of iBytes about to be made: over the limit, or (CheckComingText) when the running
// script's budget has no room for it, a script error. CheckNewText makes the text a
// temporary of the statement being run, held in the budget until the statement ends.
void CheckComingText(size_t iBytes);
void CheckNewText(size_t iBytes);

enum class TUnaryOp : std::uint8_t { uoNegate, uoPlus, uoNot };

TVariant BinaryOp(TBinaryOp iOp, const TVariant& iLeft, const TVariant& iRight);
TVariant UnaryOp(TUnaryOp iOp, const TVariant& iValue);
// Equality as "=" tests it (Null equals only Null; objects by identity).
bool VariantEquals(const TVariant& iLeft, const TVariant& iRight);
// -1, 0 or 1; throws when the two cannot be ordered.
int VariantCompare(const TVariant& iLeft, const TVariant& iRight);

}  // namespace zelq::script
