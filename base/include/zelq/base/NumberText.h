#pragma once
// Numbers as the wire and the stored files write them. Free functions without state, for
// any thread; none looks at the machine's locale.
#include <string>

namespace zelq::base {

// A double in general format: up to 15 significant digits, "." as decimal separator, the
// exponent as "E20" or "E-7" (no "+", no leading zeros); "NAN", "INF", "-INF"; zero is "0".
// The text of a finite value always reads back as a finite one: the few values next to the
// largest double, whose 15 digits round past it, get the digits that name them exactly.
std::string FloatToText(double iValue);

// FloatToText's text, added to the end of a text without a text of its own (exports write
// millions of them).
void AppendFloatText(std::string& ioText, double iValue);

}  // namespace zelq::base
