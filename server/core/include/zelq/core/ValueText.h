#pragma once
// Numbers and booleans as the command language writes them. Free functions without state,
// for any thread; none looks at the machine's locale.
#include <cstdint>
#include <string>
#include <string_view>

#include "zelq/base/NumberText.h"

namespace zelq::core {

// Integers: leading blanks, an optional sign, decimal digits or hexadecimal ones after "$"
// or "0x"; nothing may follow and the value must fit.
bool IsIntegerText(std::string_view iText);
bool IsInt64Text(std::string_view iText);
bool TryTextToInt(std::string_view iText, std::int32_t& oValue);
bool TryTextToInt64(std::string_view iText, std::int64_t& oValue);
// Reals: blanks around, "." the only decimal separator, an exponent allowed.
bool IsFloatText(std::string_view iText);
bool TryTextToFloat(std::string_view iText, double& oValue);
using base::FloatToText;

// "True" / "False".
std::string BoolToText(bool iValue);
// TRUE, T, YES, Y, ON, 1 and FALSE, F, NO, N, OFF, 0 in any case, blanks around.
bool TryTextToBool(std::string_view iText, bool& oValue);
// False for a text that is no boolean.
bool TextToBool(std::string_view iText);
bool IsBooleanText(std::string_view iText);
// "TRUE" or "FALSE".
std::string NormaliseBooleanText(std::string_view iText);

}  // namespace zelq::core
