/*
 * Supplies the built-in constants and functions of the script language and registers them with a
 * script engine. A call arrives in a small handler, which reads its arguments from the call
 * object, does the work and returns a TVariant; a handler with output parameters writes them back
 * with SetArg. Failures leave a handler as TScriptError. Text functions count positions in
 * characters from 1, while the helpers for letter case and trimming work on bytes and touch ASCII
 * only. A separate catalogue describes functions by name, call form and group, and FormatFloat
 * turns a number into text by a picture of digit placeholders.
 */
#include "zelq/script/ScriptLibrary.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include <fmt/format.h>

#include "ScriptOps.h"
#include "ScriptText.h"
#include "zelq/script/DateTime.h"

namespace zelq::script {

namespace {

using TCall = TScriptCall;

// Changes ASCII letters only. Bytes of multi-byte UTF-8 characters lie above that range and pass
// unchanged, so the text stays valid and the result does not depend on the C locale.
std::string Upper(std::string iText) {
  for (auto& c : iText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return iText;
}

// Keeps every byte position, since a letter is replaced by one of the same size. ReplaceNoCase
// relies on this when it searches the lowered copy and cuts the original at the same offsets.
std::string Lower(std::string iText) {
  for (auto& c : iText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return iText;
}

// Blanks are the space and all control characters below it. The cast matters where char is signed:
// bytes from 0x80 up would be negative there and would be trimmed as if they were blanks. The
// result points into the caller's text, so it must be copied before that text goes away.
std::string_view TrimLeftView(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= ' ') iText.remove_prefix(1);
  return iText;
}

std::string_view TrimRightView(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= ' ') iText.remove_suffix(1);
  return iText;
}

std::string_view TrimView(std::string_view iText) { return TrimRightView(TrimLeftView(iText)); }

// Turns a NaN result into a script error, so that it does not spread through later arithmetic.
// Infinity passes: Exp of a huge number yields it without an error.
double CheckedFloat(double iValue) {
  if (std::isnan(iValue)) throw TScriptError("Invalid floating point operation");
  return iValue;
}

// Converts an already rounded value to a 32-bit integer. The range is tested first because casting
// a double that does not fit is undefined, and the condition is written as a negation so that NaN,
// which fails both comparisons, is rejected too.
int WholeOf(double iValue) {
  if (!(iValue >= -2147483648.0 && iValue <= 2147483647.0)) throw TScriptError("Integer overflow");
  return static_cast<int>(iValue);
}

double DateArg(const TCall& iCall, int iIndex) { return iCall.DateTime(iIndex); }

// Code points of UTF-8 text, for comparisons by character code.
std::u32string CodePoints(std::string_view iText) {
  // The lead byte gives the sequence length and the top bits, and each following byte adds six
  // bits. The bytes C3 A9 give 0x03 shifted left by 6, plus 0x29, which is 0xE9.
  std::u32string result;
  for (size_t i = 0; i < iText.size();) {
    auto c = static_cast<unsigned char>(iText[i]);
    char32_t code = c;
    size_t length = 1;
    if (c >= 0xF0) { code = c & 0x07; length = 4; }
    else if (c >= 0xE0) { code = c & 0x0F; length = 3; }
    else if (c >= 0xC0) { code = c & 0x1F; length = 2; }
    // The second condition stops at the end of the text, so a sequence cut off there yields a code
    // from the bytes that exist. Continuation bytes are not verified, and a stray one at the start
    // of a sequence counts as a code of its own.
    for (size_t k = 1; k < length && i + k < iText.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(iText[i + k]) & 0x3F);
    result += code;
    i += length;
  }
  return result;
}

// The result is the difference of the first unequal codes, not just -1, 0 or 1: "a" against "C"
// gives 97 - 67 = 30. If one text is the start of the other, the difference in length decides, so
// "ab" against "abc" gives -1. Callers should test the sign.
int CompareCodes(std::string_view iLeft, std::string_view iRight) {
  std::u32string a = CodePoints(iLeft), b = CodePoints(iRight);
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::string ReplaceNoCase(const std::string& iText, const std::string& iOld, const std::string& iNew) {
  // An empty search text would be found at every position without moving forward, so it counts as
  // nothing to replace.
  if (iOld.empty()) return iText;
  std::string lowerText = Lower(iText), lowerOld = Lower(iOld);
  // the size of the result first: a replacement may not grow it beyond the text limit
  size_t count = 0;
  for (size_t at = lowerText.find(lowerOld); at != std::string::npos; at = lowerText.find(lowerOld, at + iOld.size()))
    ++count;
  // Dividing the limit by the number of matches avoids multiplying first, which could wrap around
  // and make a huge result look small. When the growth is too large, a length just past the limit
  // is passed on so that the check fails.
  if (iNew.size() > iOld.size() && count > 0 && (iNew.size() - iOld.size()) > kMaxTextBytes / count)
    CheckTextLength(kMaxTextBytes + 1);
  // Matches do not overlap, so count * iOld.size() is at most the text size and the unsigned
  // subtraction cannot go below zero. Three matches of a 2-byte text in 20 bytes, replaced by 5
  // bytes each, give 20 - 6 + 15 = 29.
  CheckTextLength(iText.size() - count * iOld.size() + count * iNew.size());
  std::string result;
  result.reserve(iText.size() - count * iOld.size() + count * iNew.size());
  size_t start = 0;
  for (;;) {
    size_t at = lowerText.find(lowerOld, start);
    if (at == std::string::npos) break;
    // The search runs on the lowered copy, but the text between matches is taken from the
    // original, so its case survives. The search resumes behind the match in the source, so
    // inserted text is never searched again.
    result.append(iText, start, at - start);
    result += iNew;
    start = at + iOld.size();
  }
  result.append(iText, start, std::string::npos);
  return result;
}

// Inc and Dec widen as the operators do: beyond the 64-bit range the value becomes a Double.
TVariant Stepped(std::int64_t iValue, int iStep) {
  std::int64_t result;
  // The builtin reports overflow instead of performing a signed overflow, which would be
  // undefined. The sum is then made from the untouched iValue in floating point.
  if (__builtin_add_overflow(iValue, iStep, &result)) return TVariant(static_cast<double>(iValue) + iStep);
  return TVariant(result);
}

// Builds the record for one function. iByRef lists the zero-based arguments that the handler
// writes with SetArg; keep the two in step when a handler gains or loses an output parameter.
TScriptFunction Fn(const char* iName, int iMin, int iMax, TScriptHandler iHandler, std::vector<int> iByRef = {}) {
  TScriptFunction function;
  function.Name = iName;
  function.MinArgs = iMin;
  function.MaxArgs = iMax;
  function.Handler = std::move(iHandler);
  function.ByRef = std::move(iByRef);
  return function;
}

// Wraps a function of one Double and applies the NaN check to its result. Sin of infinity
// therefore raises an error, and so does Frac, where infinity minus infinity is NaN. Callers pass
// captureless lambdas, which convert to the plain function pointer expected here and avoid picking
// among the overloads of the std functions.
TScriptFunction Float1(const char* iName, double (*iFunction)(double)) {
  return Fn(iName, 1, 1, [iFunction](TCall& c) { return TVariant(CheckedFloat(iFunction(c.Double(0)))); });
}

}  // namespace

void TScriptLibrary::RegisterConstants(TScriptEngine& ioEngine) {
  // CR LF on every platform, not the line end of the system the script runs on.
  ioEngine.AddConstant("NewLine", TVariant("\r\n"));
  ioEngine.AddConstant("Tab", TVariant("\t"));
  ioEngine.AddConstant("Quote", TVariant("'"));
}

// Random's generator is the only state that a handler itself keeps between calls. The others work
// from their arguments, the clock or the engine of the call.
void TScriptLibrary::RegisterGeneralFunctions(TScriptEngine& ioEngine) {
  auto& e = ioEngine;
  // Math
  e.AddFunction(Fn("Abs", 1, 1, [](TCall& c) {
    const TVariant& value = c.Arg(0);
    // Whole numbers stay whole. The smallest 64-bit value is left out because its positive
    // counterpart does not fit in 64 bits; it goes on to the floating point branch.
    if (value.IsWhole() && value.RawInt() != INT64_MIN) return TVariant(static_cast<std::int64_t>(std::llabs(value.RawInt())));
    return TVariant(std::fabs(c.Double(0)));
  }));
  e.AddFunction(Float1("ArcTan", [](double x) { return std::atan(x); }));
  // Both bounds belong to the range. With Min above Max no value can match, as the bounds are not
  // swapped.
  e.AddFunction(Fn("Between", 3, 3, [](TCall& c) {
    double x = c.Double(0);
    return TVariant(c.Double(1) <= x && x <= c.Double(2));
  }));
  // Ceil, Floor, Round and Trunc all pass through WholeOf, so a result outside the 32-bit range is
  // an error, not a Double. Int is the one to use for larger values, because it drops the fraction
  // and stays floating point.
  e.AddFunction(Fn("Ceil", 1, 1, [](TCall& c) { return TVariant(WholeOf(std::ceil(c.Double(0)))); }));
  e.AddFunction(Float1("Cos", [](double x) { return std::cos(x); }));
  // Works as a procedure: the new value goes back through argument 0 and the call itself returns
  // an empty variant.
  e.AddFunction(Fn("Dec", 1, 1, [](TCall& c) {
    c.SetArg(0, Stepped(c.Int64(0), -1));
    return TVariant();
  }, {0}));
  e.AddFunction(Float1("Exp", [](double x) { return std::exp(x); }));
  e.AddFunction(Fn("Floor", 1, 1, [](TCall& c) { return TVariant(WholeOf(std::floor(c.Double(0)))); }));
  e.AddFunction(Float1("Frac", [](double x) { return x - std::trunc(x); }));
  e.AddFunction(Fn("Inc", 1, 1, [](TCall& c) {
    c.SetArg(0, Stepped(c.Int64(0), 1));
    return TVariant();
  }, {0}));
  e.AddFunction(Float1("Int", [](double x) { return std::trunc(x); }));
  e.AddFunction(Fn("Ln", 1, 1, [](TCall& c) {
    double x = c.Double(0);
    if (x <= 0) throw TScriptError("Invalid floating point operation");
    return TVariant(std::log(x));
  }));
  // A zero divisor yields the optional third argument, or 0 without one, where a plain division
  // would give infinity or NaN.
  e.AddFunction(Fn("NullDiv", 2, 3, [](TCall& c) {
    double divisor = c.Double(1);
    if (divisor == 0) return TVariant(c.Double(2, 0));
    return TVariant(c.Double(0) / divisor);
  }));
  e.AddFunction(Fn("Percent", 2, 2, [](TCall& c) {
    double base = c.Double(1);
    return TVariant(base == 0 ? 0.0 : c.Double(0) * 100 / base);
  }));
  // The change from the first value to the second in percent of the first: 80 and 100 give 20 *
  // 100 / 80 = 25. A first value of 0 gives 0, since no ratio exists.
  e.AddFunction(Fn("PercentDeviation", 2, 2, [](TCall& c) {
    double first = c.Double(0);
    return TVariant(first == 0 ? 0.0 : (c.Double(1) - first) * 100 / first);
  }));
  // Seeded at the first call: most runs never draw, and seeding reads the system's source.
  auto generator = std::make_shared<std::unique_ptr<std::mt19937_64>>();
  // The shared pointer lets copies of the handler use one generator, so they continue a single
  // sequence and seed it only once. Draws start at 0 and stay below 1.
  e.AddFunction(Fn("Random", 0, 0, [generator](TCall&) {
    if (!*generator) *generator = std::make_unique<std::mt19937_64>(std::random_device{}());
    return TVariant(std::uniform_real_distribution<double>(0.0, 1.0)(**generator));
  }));
  e.AddFunction(Fn("Round", 1, 1, [](TCall& c) { return TVariant(WholeOf(RoundHalfEven(c.Double(0)))); }));
  e.AddFunction(Fn("RoundTo", 2, 2, [](TCall& c) {
    double value = c.Double(0);
    int digits = c.Integer(1);
    if (digits < -20 || digits > 20) throw TScriptError("RoundTo digits must lie between -20 and 20");
    // For negative digits the value is divided by a whole power of ten instead of multiplied by a
    // fraction such as 0.01, which binary floating point cannot hold exactly. 1234.567 with -2
    // becomes 12.34567, is rounded to 12 and returns 1200; 1.234 with 2 goes through 123.4 and 123
    // to 1.23.
    double factor = std::pow(10.0, std::abs(digits));
    if (digits >= 0) return TVariant(RoundHalfEven(value * factor) / factor);
    return TVariant(RoundHalfEven(value / factor) * factor);
  }));
  e.AddFunction(Float1("Sin", [](double x) { return std::sin(x); }));
  e.AddFunction(Fn("Sqr", 1, 1, [](TCall& c) {
    const TVariant& value = c.Arg(0);
    std::int64_t square;
    // A whole number squares exactly as long as the product fits in 64 bits. Beyond that, and for
    // any other value, the result is a Double.
    if (value.IsWhole() && !__builtin_mul_overflow(value.RawInt(), value.RawInt(), &square)) return TVariant(square);
    double x = c.Double(0);
    return TVariant(x * x);
  }));
  e.AddFunction(Fn("Sqrt", 1, 1, [](TCall& c) {
    double x = c.Double(0);
    if (x < 0) throw TScriptError("Invalid floating point operation");
    return TVariant(std::sqrt(x));
  }));
  e.AddFunction(Fn("Trunc", 1, 1, [](TCall& c) { return TVariant(WholeOf(std::trunc(c.Double(0)))); }));

  // Chars
  e.AddFunction(Fn("Chr", 1, 1, [](TCall& c) {
    std::int64_t code = c.Int64(0);
    // surrogate halves are no characters: UTF-8 cannot hold them
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      throw TScriptError("Invalid character code " + std::to_string(code));
    return TVariant(Utf8Char(static_cast<std::uint32_t>(code)));
  }));
  e.AddFunction(Fn("CompareStr", 2, 2, [](TCall& c) { return TVariant(CompareCodes(c.String(0), c.String(1))); }));
  // Case counts here as well: scripts rely on that.
  e.AddFunction(Fn("CompareText", 2, 2, [](TCall& c) { return TVariant(CompareCodes(c.String(0), c.String(1))); }));
  e.AddFunction(Fn("Concat", 2, 2, [](TCall& c) {
    std::string text = c.String(0), tail = c.String(1);
    // The sum is checked before the joined text is built, so an oversized result costs no memory.
    CheckTextLength(text.size() + tail.size());
    return TVariant(text + tail);
  }));
  e.AddFunction(Fn("Copy", 3, 3, [](TCall& c) {
    const TVariant& text = c.Arg(0);
    std::int64_t index = c.Int64(1), count = c.Int64(2);
    if (text.IsString() && text.IsAsciiText()) {
      // the usual case, without walking the characters of a long text on every call
      const std::string& bytes = text.RawString();
      // An index below 1 moves to 1 without shortening the count: index -2 with count 2 takes "ab"
      // from "abc". The tests must come before the casts to size_t, where a negative number would
      // turn into a huge one. A count past the end is cut by substr.
      if (index < 1) index = 1;
      if (count <= 0 || index > static_cast<std::int64_t>(bytes.size())) return TVariant(std::string());
      return TVariant(bytes.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
    }
    return TVariant(Utf8Copy(text.AsString(), index, count));
  }));
  e.AddFunction(Fn("Delete", 3, 3, [](TCall& c) {
    std::string text = c.String(0);
    std::int64_t index = c.Int64(1), count = c.Int64(2);
    std::int64_t length = Utf8Length(text);
    // An index outside the text or a count below 1 leaves the variable untouched and raises no
    // error.
    if (index >= 1 && index <= length && count > 0) {
      // With the count capped at the length, index + count cannot overflow even for the largest
      // count a script can pass. Deleting 3 characters from index 2 of "abcdef" joins "a" with the
      // text from character 5, giving "aef".
      if (count > length) count = length;
      c.SetArg(0, TVariant(Utf8Copy(text, 1, index - 1) + Utf8Copy(text, index + count, length)));
    }
    return TVariant();
  }, {0}));
  // ExtractItem, ExtractName and ExtractValue split at the first '=', so "a=b=c" has the name "a"
  // and the value "b=c". They differ when there is none: ExtractItem and ExtractName return the
  // whole text, ExtractValue returns an empty one.
  e.AddFunction(Fn("ExtractItem", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    size_t at = text.find('=');
    return TVariant(at == std::string::npos ? text : text.substr(at + 1));
  }));
  e.AddFunction(Fn("ExtractName", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    size_t at = text.find('=');
    return TVariant(at == std::string::npos ? text : text.substr(0, at));
  }));
  e.AddFunction(Fn("ExtractValue", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    size_t at = text.find('=');
    return TVariant(at == std::string::npos ? std::string() : text.substr(at + 1));
  }));
  e.AddFunction(Fn("Insert", 3, 3, [](TCall& c) {
    std::string source = c.String(0), target = c.String(1);
    std::int64_t index = c.Int64(2);
    std::int64_t length = Utf8Length(target);
    // Positions outside the text are moved to its nearest end: 0 inserts at the front, 99 appends
    // to "abc". The upper bound is length + 1, the place behind the last character.
    if (index < 1) index = 1;
    if (index > length + 1) index = length + 1;
    CheckTextLength(source.size() + target.size());
    c.SetArg(1, TVariant(Utf8Copy(target, 1, index - 1) + source + Utf8Copy(target, index, length)));
    return TVariant();
  }, {1}));
  // Arrays give their number of items. A value that is neither array nor string is measured by its
  // text form, so the number 125 has the length 3.
  e.AddFunction(Fn("Length", 1, 1, [](TCall& c) {
    const TVariant& value = c.Arg(0);
    if (value.IsArray()) return TVariant(static_cast<std::int64_t>(value.RawArray().Items.size()));
    if (value.IsString()) return TVariant(value.TextLength());
    return TVariant(Utf8Length(value.AsString()));
  }));
  e.AddFunction(Fn("LowerCase", 1, 1, [](TCall& c) { return TVariant(Lower(c.String(0))); }));
  e.AddFunction(Fn("Pos", 2, 2, [](TCall& c) {
    const TVariant& needle = c.Arg(0);
    const TVariant& text = c.Arg(1);
    if (needle.IsString() && text.IsString()) return TVariant(Utf8Pos(needle.RawString(), text.RawString()));
    return TVariant(Utf8Pos(needle.AsString(), text.AsString()));
  }));
  e.AddFunction(Fn("StrIn", 2, 256, [](TCall& c) {
    // Both sides are trimmed and raised to upper case, so " abc" matches "ABC ". Only ASCII
    // letters are folded; accented letters must agree exactly.
    std::string first = Upper(std::string(TrimView(c.String(0))));
    for (int i = 1; i < c.Count(); ++i)
      if (Upper(std::string(TrimView(c.String(i)))) == first) return TVariant(true);
    return TVariant(false);
  }));
  e.AddFunction(
      Fn("StrReplace", 3, 3, [](TCall& c) { return TVariant(ReplaceNoCase(c.String(0), c.String(1), c.String(2))); }));
  e.AddFunction(Fn("Trim", 1, 1, [](TCall& c) { return TVariant(std::string(TrimView(c.String(0)))); }));
  e.AddFunction(Fn("TrimLeft", 1, 1, [](TCall& c) { return TVariant(std::string(TrimLeftView(c.String(0)))); }));
  e.AddFunction(Fn("TrimRight", 1, 1, [](TCall& c) { return TVariant(std::string(TrimRightView(c.String(0)))); }));
  e.AddFunction(Fn("UpperCase", 1, 1, [](TCall& c) { return TVariant(Upper(c.String(0))); }));

  // Convert
  e.AddFunction(Fn("DateTimeToStr", 1, 1, [](TCall& c) { return TVariant(DateTimeToText(DateArg(c, 0))); }));
  e.AddFunction(Fn("DateToStr", 1, 1, [](TCall& c) { return TVariant(DateToText(DateArg(c, 0))); }));
  e.AddFunction(Fn("FloatToStr", 1, 1, [](TCall& c) { return TVariant(FormatFloatGeneral(c.Double(0))); }));
  e.AddFunction(Fn("FormatFloat", 2, 2, [](TCall& c) { return TVariant(TScriptLibrary::FormatFloat(c.String(0), c.Double(1))); }));
  // The digit count is a minimum and never cuts: 10 with 4 digits gives "000A". A negative value
  // that fits in 32 bits is shown as 32 bits, so -1 gives "FFFFFFFF", while one below that range
  // shows all 16 digits. The buffer holds those 16 digits and the terminator; the padding is added
  // in the string afterwards.
  e.AddFunction(Fn("IntToHex", 2, 2, [](TCall& c) {
    std::int64_t value = c.Int64(0);
    int digits = c.Integer(1);
    if (digits > 64) digits = 64;
    char buffer[32];
    if (value < 0 && value >= INT32_MIN)
      std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(static_cast<std::int32_t>(value)));
    else
      std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    std::string text(buffer);
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return TVariant(text);
  }));
  e.AddFunction(Fn("IntToStr", 1, 1, [](TCall& c) { return TVariant(std::to_string(c.Int64(0))); }));
  e.AddFunction(Fn("StrToDate", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    double date;
    if (!TryTextToDate(text, date)) throw TScriptError("'" + text + "' is not a valid date");
    return TVariant::Date(date);
  }));
  e.AddFunction(Fn("StrToDateTime", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    double date;
    if (!TryTextToDateTime(text, date)) throw TScriptError("'" + text + "' is not a valid date and time");
    return TVariant::Date(date);
  }));
  e.AddFunction(Fn("StrToFloat", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    double value;
    if (!TryParseFloat(text, value)) throw TScriptError("'" + text + "' is not a valid floating point value");
    return TVariant(value);
  }));
  e.AddFunction(Fn("StrToInt", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    std::int64_t value;
    // The text is parsed as 64 bits, but only the 32-bit range is accepted: "2147483648" parses
    // and is still refused.
    if (!TryParseInt64(text, value) || value < INT32_MIN || value > INT32_MAX)
      throw TScriptError("'" + text + "' is not a valid integer value");
    return TVariant(value);
  }));
  e.AddFunction(Fn("StrToIntDef", 2, 2, [](TCall& c) {
    std::int64_t value;
    // Unreadable text and numbers outside the 32-bit range both select the default. The default
    // itself is read as a 64-bit integer and is not held to that range.
    if (!TryParseInt64(c.String(0), value) || value < INT32_MIN || value > INT32_MAX) return TVariant(c.Int64(1));
    return TVariant(value);
  }));
  e.AddFunction(Fn("StrToTime", 1, 1, [](TCall& c) {
    std::string text = c.String(0);
    double time;
    if (!TryTextToTime(text, time)) throw TScriptError("'" + text + "' is not a valid time");
    return TVariant::Date(time);
  }));
  e.AddFunction(Fn("TimeToStr", 1, 1, [](TCall& c) { return TVariant(TimeToText(DateArg(c, 0))); }));
  e.AddFunction(Fn("VarIsNull", 1, 1, [](TCall& c) { return TVariant(c.Arg(0).IsNull()); }));
  e.AddFunction(Fn("VarToStr", 1, 1, [](TCall& c) { return TVariant(c.Arg(0).AsString()); }));

  // Date and Time
  e.AddFunction(Fn("Date", 0, 0, [](TCall&) { return TVariant::Date(std::trunc(NowLocal())); }));
  e.AddFunction(Fn("DayOfWeek", 1, 1, [](TCall& c) { return TVariant(DayOfWeek(DateArg(c, 0))); }));
  e.AddFunction(Fn("DecodeDate", 4, 4, [](TCall& c) {
    int year, month, day;
    // The parts are decoded into locals before the first SetArg, so the date argument has been
    // read by the time any output is written. DecodeTime keeps the same order.
    DecodeDate(DateArg(c, 0), year, month, day);
    c.SetArg(1, TVariant(year));
    c.SetArg(2, TVariant(month));
    c.SetArg(3, TVariant(day));
    return TVariant();
  }, {1, 2, 3}));
  e.AddFunction(Fn("DecodeTime", 5, 5, [](TCall& c) {
    int hour, minute, second, millisecond;
    DecodeTime(DateArg(c, 0), hour, minute, second, millisecond);
    c.SetArg(1, TVariant(hour));
    c.SetArg(2, TVariant(minute));
    c.SetArg(3, TVariant(second));
    c.SetArg(4, TVariant(millisecond));
    return TVariant();
  }, {1, 2, 3, 4}));
  e.AddFunction(Fn("EncodeDate", 3, 3, [](TCall& c) {
    double date;
    // Parts that form no date are reported as an error; the date variable is used only after the
    // call has succeeded.
    if (!TryEncodeDate(c.Integer(0), c.Integer(1), c.Integer(2), date))
      throw TScriptError("Invalid argument to date encode");
    return TVariant::Date(date);
  }));
  e.AddFunction(Fn("EncodeTime", 4, 4, [](TCall& c) {
    double time;
    if (!TryEncodeTime(c.Integer(0), c.Integer(1), c.Integer(2), c.Integer(3), time))
      throw TScriptError("Invalid argument to time encode");
    return TVariant::Date(time);
  }));
  e.AddFunction(Fn("FormatDateTime", 2, 2, [](TCall& c) { return TVariant(FormatDateTime(c.String(0), DateArg(c, 1))); }));
  e.AddFunction(Fn("IncMonth", 2, 2, [](TCall& c) {
    double date;
    if (!TryIncMonth(DateArg(c, 0), c.Integer(1), date)) throw TScriptError("Invalid argument to date encode");
    return TVariant::Date(date);
  }));
  e.AddFunction(Fn("IsLeapYear", 1, 1, [](TCall& c) { return TVariant(IsLeapYear(c.Integer(0))); }));
  e.AddFunction(Fn("Now", 0, 0, [](TCall&) { return TVariant::Date(NowLocal()); }));
  e.AddFunction(Fn("Time", 0, 0, [](TCall&) {
    // The clock is read once and both terms use that reading. With two readings, midnight could
    // fall between them and leave a whole day in the result.
    double now = NowLocal();
    return TVariant::Date(now - std::trunc(now));
  }));

  // System
  e.AddFunction(Fn("RaiseError", 1, 1, [](TCall& c) -> TVariant { throw TScriptError(c.String(0)); }));
  // Hands the text to the same engine that is running the current call. The caller gets an empty
  // variant, not a value from the interpreted text.
  e.AddFunction(Fn("Interpret", 1, 1, [](TCall& c) {
    c.Engine().Interpret(c.String(0));
    return TVariant();
  }));
}

const std::vector<TScriptCatalogueEntry>& TScriptLibrary::GeneralCatalogue() {
  // Built at the first call and kept for the rest of the program, so the returned reference stays
  // valid. Registration does not read this table: a new function needs its own entry here to be
  // listed. Entries are sorted by name regardless of case, and square brackets mark optional
  // arguments.
  static const std::vector<TScriptCatalogueEntry> kCatalogue = {
      {"Abs", "Abs(Float)", "Math"},
      {"ArcTan", "ArcTan(Float)", "Math"},
      {"Between", "Between(Float,Min,Max)", "Math"},
      {"Ceil", "Ceil(Float)", "Math"},
      {"Chr", "Chr(Integer)", "Chars"},
      {"CompareStr", "CompareStr(String,String)", "Chars"},
      {"CompareText", "CompareText(String,String)", "Chars"},
      {"Concat", "Concat(String,String)", "Chars"},
      {"Copy", "Copy(String,Index,Count)", "Chars"},
      {"Cos", "Cos(Float)", "Math"},
      {"Date", "Date", "Date and Time"},
      {"DateTimeToStr", "DateTimeToStr(DateTime)", "Convert"},
      {"DateToStr", "DateToStr(Date)", "Convert"},
      {"DayOfWeek", "DayOfWeek(DateTime)", "Date and Time"},
      {"Dec", "Dec(Integer)", "Math"},
      {"DecodeDate", "DecodeDate(DateTime,Year,Month,Day)", "Date and Time"},
      {"DecodeTime", "DecodeTime(DateTime,Hour,Minute,Second,Millisecond)", "Date and Time"},
      {"Delete", "Delete(String,Index,Count)", "Chars"},
      {"EncodeDate", "EncodeDate(Year,Month,Day)", "Date and Time"},
      {"EncodeTime", "EncodeTime(Hour,Minute,Second,Millisecond)", "Date and Time"},
      {"Exp", "Exp(Float)", "Math"},
      {"ExtractItem", "ExtractItem(String)", "Chars"},
      {"ExtractName", "ExtractName(String)", "Chars"},
      {"ExtractValue", "ExtractValue(String)", "Chars"},
      {"FloatToStr", "FloatToStr(Float)", "Convert"},
      {"Floor", "Floor(Float)", "Math"},
      {"FormatDateTime", "FormatDateTime(Format,DateTime)", "Date and Time"},
      {"FormatFloat", "FormatFloat(Format,Float)", "Convert"},
      {"Frac", "Frac(Float)", "Math"},
      {"Inc", "Inc(Integer)", "Math"},
      {"IncMonth", "IncMonth(DateTime,Integer)", "Date and Time"},
      {"Insert", "Insert(Source,Destination,Index)", "Chars"},
      {"Int", "Int(Float)", "Math"},
      {"IntToHex", "IntToHex(Integer,Digits)", "Convert"},
      {"IntToStr", "IntToStr(Integer)", "Convert"},
      {"IsLeapYear", "IsLeapYear(Integer)", "Date and Time"},
      {"Length", "Length(String)", "Chars"},
      {"Ln", "Ln(Float)", "Math"},
      {"LowerCase", "LowerCase(String)", "Chars"},
      {"Now", "Now", "Date and Time"},
      {"NullDiv", "NullDiv(Float,Float,[NullResult])", "Math"},
      {"Percent", "Percent(Float,Float)", "Math"},
      {"PercentDeviation", "PercentDeviation(Float,Float)", "Math"},
      {"Pos", "Pos(SubString,String)", "Chars"},
      {"RaiseError", "RaiseError(String)", "System"},
      {"Random", "Random", "Math"},
      {"Round", "Round(Float)", "Math"},
      {"RoundTo", "RoundTo(Float,Digits)", "Math"},
      {"Shell", "Shell(Command,[Parameter],[Directory])", "System"},
      {"ShellWait", "ShellWait(Command,[Parameter],[Directory])", "System"},
      {"Sin", "Sin(Float)", "Math"},
      {"Sqr", "Sqr(Float)", "Math"},
      {"Sqrt", "Sqrt(Float)", "Math"},
      {"StrIn", "StrIn(String,Check...)", "Chars"},
      {"StrReplace", "StrReplace(String,Old,New)", "Chars"},
      {"StrToDate", "StrToDate(String)", "Convert"},
      {"StrToDateTime", "StrToDateTime(String)", "Convert"},
      {"StrToFloat", "StrToFloat(String)", "Convert"},
      {"StrToInt", "StrToInt(String)", "Convert"},
      {"StrToIntDef", "StrToIntDef(Float)", "Convert"},
      {"StrToTime", "StrToTime(String,Integer)", "Convert"},
      {"Time", "Time", "Date and Time"},
      {"TimeToStr", "TimeToStr(DateTime)", "Convert"},
      {"Trim", "Trim(String)", "Chars"},
      {"TrimLeft", "TrimLeft(String)", "Chars"},
      {"TrimRight", "TrimRight(String)", "Chars"},
      {"Trunc", "Trunc(Float)", "Math"},
      {"UpperCase", "UpperCase(String)", "Chars"},
      {"VarIsNull", "VarIsNull(Variant)", "Convert"},
      {"VarToStr", "VarToStr(Variant)", "Convert"},
  };
  return kCatalogue;
}

std::string TScriptLibrary::FormatFloat(std::string_view iFormat, double iValue) {
  // Infinity and NaN must not reach the code below, where the logarithm of the value is cast to an
  // integer and digits are counted in the printed text.
  if (iFormat.empty() || !std::isfinite(iValue)) return FormatFloatGeneral(iValue);
  // sections: positive;negative;zero
  std::vector<std::string> sections(1);
  for (size_t i = 0; i < iFormat.size(); ++i) {
    char c = iFormat[i];
    // Quoted text is copied together with its quotes, because a semicolon inside must not split
    // and the later pass over the pattern needs the marks to recognise a literal. An unclosed
    // quote runs to the end of the format.
    if (c == '"' || c == '\'') {
      size_t end = iFormat.find(c, i + 1);
      if (end == std::string_view::npos) end = iFormat.size() - 1;
      sections.back().append(iFormat.substr(i, end - i + 1));
      i = end;
    } else if (c == ';' && sections.size() < 3) {
      // Only the first two semicolons separate sections. Any further one stays in the third
      // section as an ordinary character.
      sections.emplace_back();
    } else {
      sections.back() += c;
    }
  }
  std::string pattern = sections[0];
  bool minus = iValue < 0;
  // A missing or empty section falls back to the first. A section chosen for negative or zero
  // values supplies its own sign, so the automatic minus is switched off: "0.00;(0.00)" shows -5
  // as "(5.00)".
  if (iValue == 0 && sections.size() >= 3 && !sections[2].empty()) {
    pattern = sections[2];
    minus = false;
  } else if (iValue < 0 && sections.size() >= 2 && !sections[1].empty()) {
    pattern = sections[1];
    minus = false;
  }
  double value = std::fabs(iValue);
  // Read the pattern: literal prefix, digit placeholders, literal suffix.
  std::string prefix, suffix;
  int intZeros = 0, fracZeros = 0, fracHashes = 0, expDigits = 0;
  bool thousands = false, decimal = false, scientific = false, expPlus = false, placeholderSeen = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '"' || c == '\'') {
      size_t end = pattern.find(c, i + 1);
      if (end == std::string::npos) end = pattern.size();
      (placeholderSeen ? suffix : prefix) += pattern.substr(i + 1, end - i - 1);
      i = end;
      continue;
    }
    if (!scientific && (c == '0' || c == '#')) {
      placeholderSeen = true;
      // Once literal text follows the digits, the number is complete and later placeholders are
      // dropped. A '#' before the decimal point adds no count, as whole digits are printed in full
      // anyway.
      if (!suffix.empty()) continue;
      if (decimal) (c == '0' ? fracZeros : fracHashes) += 1;
      else if (c == '0') ++intZeros;
      continue;
    }
    if (!scientific && c == '.' && suffix.empty()) { decimal = true; placeholderSeen = true; continue; }
    // A comma anywhere between the first placeholder and the decimal point turns on grouping; its
    // exact place does not matter. Elsewhere it is literal text.
    if (!scientific && c == ',' && !decimal && placeholderSeen) { thousands = true; continue; }
    // An E counts as an exponent only with a sign behind it and a placeholder before it; otherwise
    // it is a literal. The zeros after the sign set the minimum number of exponent digits, and
    // after them digits and points are literal too.
    if ((c == 'E' || c == 'e') && placeholderSeen && i + 1 < pattern.size() && (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
      scientific = true;
      expPlus = pattern[i + 1] == '+';
      ++i;
      while (i + 1 < pattern.size() && pattern[i + 1] == '0') { ++expDigits; ++i; }
      continue;
    }
    (placeholderSeen ? suffix : prefix) += c;
  }
  // These limits bound the output whatever the format asks for. Required decimals take precedence
  // over optional ones when both together exceed 30.
  if (fracZeros > 30) fracZeros = 30;
  if (fracZeros + fracHashes > 30) fracHashes = 30 - fracZeros;
  if (intZeros > 100) intZeros = 100;
  if (expDigits > 10) expDigits = 10;
  int fracDigits = fracZeros + fracHashes;
  std::string number;
  if (scientific) {
    int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(value)));
    int intDigits = intZeros > 0 ? intZeros : 1;
    // Shifts the exponent so that the mantissa has as many whole digits as the pattern has zeros
    // before the point. With two zeros, 12345 has its exponent 4 lowered to 3 and a mantissa of
    // 12.345.
    exponent -= intDigits - 1;
    double mantissa = value / std::pow(10.0, exponent);
    // fmt, not printf: the decimal point must not follow the C locale
    number = fmt::format("{:.{}f}", mantissa, fracDigits);
    // Rounding can add a digit: 9999 with "0.00E+00" has the mantissa 9.999, which prints as
    // "10.00". The exponent then rises to 4 and the number is printed again as "1.00". The second
    // test covers patterns without decimals, where there is no point to locate.
    if (number.find('.') == static_cast<size_t>(intDigits + 1) || DecimalToDouble(number) >= std::pow(10.0, intDigits)) {
      ++exponent;
      mantissa = value / std::pow(10.0, exponent);
      number = fmt::format("{:.{}f}", mantissa, fracDigits);
    }
    // Optional decimals lose their trailing zeros, down to the required count. With "0.##E+0",
    // 1500 gives "1.5E+3"; for 1000 the bare point goes as well, leaving "1E+3".
    if (fracHashes > 0 && number.find('.') != std::string::npos) {
      while (number.back() == '0' && static_cast<int>(number.size() - number.find('.') - 1) > fracZeros) number.pop_back();
      if (number.back() == '.') number.pop_back();
    }
    std::string exp = std::to_string(std::abs(exponent));
    if (static_cast<int>(exp.size()) < expDigits) exp.insert(0, static_cast<size_t>(expDigits) - exp.size(), '0');
    number += "E";
    number += exponent < 0 ? "-" : (expPlus ? "+" : "");
    number += exp;
  } else {
    std::string digits = fmt::format("{:.{}f}", value, fracDigits);
    std::string intPart = digits, fracPart;
    if (size_t dot = digits.find('.'); dot != std::string::npos) {
      intPart = digits.substr(0, dot);
      fracPart = digits.substr(dot + 1);
    }
    while (static_cast<int>(fracPart.size()) > fracZeros && !fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
    // Without a zero before the point, a lone whole 0 is not shown: "#.00" prints 0.5 as ".50".
    if (intPart == "0" && intZeros == 0) intPart.clear();
    if (static_cast<int>(intPart.size()) < intZeros) intPart.insert(0, static_cast<size_t>(intZeros) - intPart.size(), '0');
    if (thousands && intPart.size() > 3) {
      std::string grouped;
      // The first group takes the digits left over from groups of three. Padding zeros are already
      // in place and are grouped too, so "0,000" shows 7 as "0,007".
      size_t lead = intPart.size() % 3;
      for (size_t i = 0; i < intPart.size(); ++i) {
        // The test i >= lead is needed because i - lead is unsigned and wraps for smaller i. In
        // "12345" lead is 2, and at i = 1 the wrapped value is divisible by 3, which would put a
        // comma behind the 1.
        if (i > 0 && (i - lead) % 3 == 0 && i >= lead) grouped += ',';
        grouped += intPart[i];
      }
      intPart = grouped;
    }
    number = intPart;
    if (!fracPart.empty()) number += "." + fracPart;
    // A pattern such as "#" can drop every digit of a zero; one 0 is kept so that the result is
    // not blank.
    if (number.empty()) number = "0";
    bool allZero = number.find_first_not_of("0.,") == std::string::npos;
    // A value that rounds to zero shows no minus sign: -0.001 with "0.00" gives "0.00".
    if (allZero) minus = false;
  }
  // The sign goes before the literal prefix, so "$0.00" shows -5 as "-$5.00".
  return (minus ? "-" : "") + prefix + number + suffix;
}

}  // namespace zelq::script
