/*
 * Holds the date arithmetic for serial numbers, the reduction of an operand to one value, and the
 * registry that maps names to functions. Serials follow the spreadsheet calendar, in which 1900
 * has a 29 February, so both conversions treat the days before serial 61 apart.
 * RegisterOwnFunctions adds a fixed set of functions that gather their arguments as single values
 * and pass them to one shared hook. DefaultFunctions builds a registry of the built-in functions
 * and these, without a hook.
 */
#include "zelq/sheet/Functions.h"

#include <cmath>

namespace zelq::sheet {

namespace {
std::string Upper(std::string_view iText) {
  std::string text(iText);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// Days since 1 Mar of year 0 in the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Counts January and February to the year before, so that years start in March and a leap day
  // comes last, where it shifts no other month.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The constant makes 1 January 1970 day 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const std::int64_t kBase = DaysFromCivil(1899, 12, 30);  // serial 0 of the days after February 1900
}  // namespace

double DateSerial(int iYear, int iMonth, int iDay) {
  // Whole months first, then the days counted on from the first of the month, so that
  // DATE(1900,1,60) and DATE(1900,3,0) both land on serial 60.
  std::int64_t year = iYear;
  std::int64_t month = iMonth - 1;
  // Rounds down for months before January as well: month 0 gives -1 here, so the year drops by one
  // and the month becomes 11, December.
  year += month >= 0 ? month / 12 : -((11 - month) / 12);
  month = ((month % 12) + 12) % 12;
  std::int64_t first = DaysFromCivil(year, static_cast<int>(month + 1), 1) - kBase;
  // 1 January 1900 lies 2 days after the base but has serial 1, while 1 March is 61 either way.
  if (first < 61) first -= 1;  // the firsts of January and February 1900
  return static_cast<double>(first + iDay - 1);
}

// The inverse of DateSerial, ignoring the time of day. Serials below 1 all give day 0 of January
// 1900, and 60 gives the 29 February that the real calendar lacks. Below 60 one day is added back:
// 59 is 28 February.
void SerialDate(double iSerial, int& oYear, int& oMonth, int& oDay) {
  const std::int64_t serial = static_cast<std::int64_t>(std::floor(iSerial));
  if (serial < 1) {
    oYear = 1900, oMonth = 1, oDay = 0;
    return;
  }
  if (serial == 60) {
    oYear = 1900, oMonth = 2, oDay = 29;
    return;
  }
  CivilFromDays(kBase + (serial < 60 ? serial + 1 : serial), oYear, oMonth, oDay);
}

// Reduces an area to the cell in line with the formula: A1:A10 used in row 3 gives A3. A block of
// several rows and columns, or a host outside the span, gives #VALUE!.
TValue TCallContext::Scalar(const TOperand& iOperand) const {
  if (!iOperand.IsArea) return iOperand.Value;
  const TArea& a = iOperand.Area;
  if (a.Top == a.Bottom && a.Left == a.Right) return CellValue(iOperand.Sheet, a.Top, a.Left);
  const TCell host = Host();
  if (a.Left == a.Right && host.Row >= a.Top && host.Row <= a.Bottom)
    return CellValue(iOperand.Sheet, host.Row, a.Left);
  if (a.Top == a.Bottom && host.Column >= a.Left && host.Column <= a.Right)
    return CellValue(iOperand.Sheet, a.Top, host.Column);
  return TValue(TError::Value);
}

const TFunction& TFunctionRegistry::Register(TFunction iFunction) {
  iFunction.Name = Upper(iFunction.Name);
  auto& slot = FFunctions[iFunction.Name];
  if (slot) {
    // Keep the object so that parsed formulas pointing at it stay valid.
    *slot = std::move(iFunction);
  } else {
    slot = std::make_unique<TFunction>(std::move(iFunction));
  }
  return *slot;
}

const TFunction* TFunctionRegistry::Find(std::string_view iName) const {
  const auto it = FFunctions.find(Upper(iName));
  return it == FFunctions.end() ? nullptr : it->second.get();
}

std::vector<std::string> TFunctionRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, function] : FFunctions) names.push_back(name);
  return names;
}

void RegisterOwnFunctions(TFunctionRegistry& ioRegistry, TOwnFunctionHook iHook) {
  struct TOwn {
    const char* Name;
    int Min, Max;
  };
  static constexpr TOwn kOwn[] = {
      {"XCOMMENT", 1, 1}, {"XCOUNT", 1, -1},     {"XCOUNTFORMAT", 1, -1}, {"XRECORD", 3, 3}, {"XRECORDCOUNT", 1, 1},
      {"XSUM", 2, -1},    {"XSUMFORMAT", 2, -1}, {"XTEXT", 1, 1},         {"XVALUE", 2, -1}, {"XVALUEFORMAT", 2, -1},
  };
  // One hook object is shared by all the closures, which keep it alive after this function
  // returns.
  auto hook = std::make_shared<TOwnFunctionHook>(std::move(iHook));
  for (const TOwn& own : kOwn) {
    TFunction function;
    function.Name = own.Name;
    function.MinArgs = own.Min;
    function.MaxArgs = own.Max;
    function.Flags = kOwnFunction;
    function.Evaluate = [hook](const TFunction& f, std::vector<TOperand>& args, TCallContext& context) -> TValue {
      // A bound range calls these thousands of times: the value lists are kept, one per depth
      // (reading an argument may evaluate a cell that calls one of them again).
      thread_local std::vector<std::unique_ptr<std::vector<TValue>>> lists;
      thread_local std::size_t depth = 0;
      const std::size_t mine = depth++;
      // Gives the depth back on every way out, including an exception.
      struct TLeave {
        std::size_t& Depth;
        ~TLeave() { --Depth; }
      } leave{depth};
      // The lists are held by pointer, so when a nested call makes the outer vector grow, the
      // reference an outer call holds to its own list stays valid.
      if (lists.size() <= mine) lists.push_back(std::make_unique<std::vector<TValue>>());
      std::vector<TValue>& values = *lists[mine];
      values.clear();
      for (const TOperand& arg : args) values.push_back(arg.Missing ? TValue() : context.Scalar(arg));
      // XCOMMENT needs nothing outside the workbook.
      if (f.Name == "XCOMMENT") return values[0];
      if (!*hook) return TValue();
      return (*hook)(f, values, context);
    };
    ioRegistry.Register(std::move(function));
  }
}

const TFunctionRegistry& DefaultFunctions() {
  // Built once on first use; the language makes this initialization thread-safe. With the null
  // hook, the own functions other than XCOMMENT return a default TValue.
  static const TFunctionRegistry registry = [] {
    TFunctionRegistry r;
    RegisterBuiltins(r);
    RegisterOwnFunctions(r, nullptr);
    return r;
  }();
  return registry;
}

}  // namespace zelq::sheet
