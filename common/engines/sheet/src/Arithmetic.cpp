// Hyperbolic and reciprocal trigonometric functions, multiples with a rounding mode, and
// whole numbers written in other bases.
#include <algorithm>
#include <cmath>
#include <string>

#include "Arguments.h"

namespace zelq::sheet::detail {

namespace {

// Beyond 2^27 the reciprocal functions of an angle lose every digit.
constexpr double kAngleLimit = 134217728.0;

template <double (*F)(double)>
TValue Plain(TReader& r) {
  double x;
  if (!r.Number(0, x)) return r.Error;
  return Checked(F(x));
}

// 1 / f(x): #DIV/0! where f is zero; iAngle limits the argument as an angle.
template <double (*F)(double), bool Angle>
TValue Reciprocal(TReader& r) {
  double x;
  if (!r.Number(0, x)) return r.Error;
  if (Angle && std::fabs(x) >= kAngleLimit) return TValue(TError::Num);
  const double f = F(x);
  if (f == 0) return TValue(TError::Div0);
  return Checked(1 / f);
}

double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }
double Asinh(double x) { return std::asinh(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

// A quotient within rounding noise of a whole number is that number, so that 4.2/0.1 rounds
// up to 42, not 43.
double Steps(double x, double iStep) {
  const double q = x / iStep;
  const double whole = std::round(q);
  return std::fabs(q - whole) <= 1e-12 * std::max(1.0, std::fabs(q)) ? whole : q;
}

// Multiples of |significance|: up (toward +infinity) or down; iAwayForNegative turns the
// direction round for negative numbers, as the mode of CEILING.MATH and FLOOR.MATH does.
TValue Multiple(double x, double iSignificance, bool iUp, bool iTurnForNegative) {
  const double s = std::fabs(iSignificance);
  if (s == 0 || x == 0) return TValue(0.0);
  const bool up = (x < 0 && iTurnForNegative) ? !iUp : iUp;
  const double q = Steps(x, s);
  return Checked((up ? std::ceil(q) : std::floor(q)) * s);
}

template <bool Up>
TValue MathMultiple(TReader& r) {
  double x, s, mode;
  if (!r.Number(0, x) || !r.Number(1, s, 1) || !r.Number(2, mode, 0)) return r.Error;
  return Multiple(x, s, Up, mode != 0);
}

template <bool Up>
TValue PreciseMultiple(TReader& r) {
  double x, s;
  if (!r.Number(0, x) || !r.Number(1, s, 1)) return r.Error;
  return Multiple(x, s, Up, false);
}

bool Radix(TReader& r, std::size_t i, double& o) {
  if (!r.Integer(i, o, 10)) return false;
  if (o < 2 || o > 36) return r.Fail(TValue(TError::Num));
  return true;
}

TValue Base(TReader& r) {
  double x, radix, width;
  if (!r.Integer(0, x, 0) || !Radix(r, 1, radix) || !r.Integer(2, width, 0)) return r.Error;
  if (x < 0 || x >= 9007199254740992.0 || width < 0 || width > 255) return TValue(TError::Num);
  std::string digits;
  auto n = static_cast<unsigned long long>(x);
  const auto b = static_cast<unsigned long long>(radix);
  do {
    digits.insert(digits.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % b]);
    n /= b;
  } while (n > 0);
  if (digits.size() < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return TValue(digits);
}

TValue Decimal(TReader& r) {
  std::string text;
  double radix;
  if (!r.Text(0, text) || !Radix(r, 1, radix)) return r.Error;
  if (text.size() > 255) return TValue(TError::Value);
  double value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'z')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
      digit = c - 'A' + 10;
    else
      return TValue(TError::Num);
    if (digit >= radix) return TValue(TError::Num);
    value = value * radix + digit;
  }
  return Checked(value);
}

}  // namespace

void RegisterArithmetic(TFunctionRegistry& r) {
  Add(r, "SINH", 1, 1, Plain<Sinh>);
  Add(r, "COSH", 1, 1, Plain<Cosh>);
  Add(r, "TANH", 1, 1, Plain<Tanh>);
  Add(r, "ASINH", 1, 1, Plain<Asinh>);
  Add(r, "ACOSH", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    return x < 1 ? TValue(TError::Num) : Checked(std::acosh(x));
  });
  Add(r, "ATANH", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    return std::fabs(x) >= 1 ? TValue(TError::Num) : Checked(std::atanh(x));
  });
  Add(r, "ACOT", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    return Checked(M_PI / 2 - std::atan(x));
  });
  Add(r, "ACOTH", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    return std::fabs(x) <= 1 ? TValue(TError::Num) : Checked(0.5 * std::log((x + 1) / (x - 1)));
  });
  Add(r, "COT", 1, 1, Reciprocal<Tan, true>);
  Add(r, "CSC", 1, 1, Reciprocal<Sin, true>);
  Add(r, "SEC", 1, 1, Reciprocal<Cos, true>);
  Add(r, "COTH", 1, 1, Reciprocal<Tanh, false>);
  Add(r, "CSCH", 1, 1, Reciprocal<Sinh, false>);
  Add(r, "SECH", 1, 1, Reciprocal<Cosh, false>);
  Add(r, "SQRTPI", 1, 1, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    return x < 0 ? TValue(TError::Num) : Checked(std::sqrt(x * M_PI));
  });
  Add(r, "FACTDOUBLE", 1, 1, [](TReader& a) {
    double n;
    if (!a.Integer(0, n, 0)) return a.Error;
    // Past 400 the product is beyond any double; stopping there also bounds the loop.
    if (n < 0 || n > 400) return TValue(TError::Num);
    double p = 1;
    for (double k = n; k > 1; k -= 2) p *= k;
    return Checked(p);
  });
  Add(r, "COMBINA", 2, 2, [](TReader& a) {
    double n, k;
    if (!a.Integer(0, n, 0) || !a.Integer(1, k, 0)) return a.Error;
    if (n < 0 || k < 0 || (n < 1 && k > 0)) return TValue(TError::Num);
    // C(n+k-1, k) as a product of the smaller side's quotients, exact for small figures;
    // past a thousand factors through the log-gamma function.
    const double top = n + k - 1, side = std::min(k, n - 1);
    if (side > 1000)
      return Checked(std::round(std::exp(std::lgamma(top + 1) - std::lgamma(side + 1) - std::lgamma(top - side + 1))));
    double c = 1;
    for (double i = 1; i <= side; ++i) c = c * (top - side + i) / i;
    return Checked(std::round(c));
  });
  Add(r, "CEILING.MATH", 1, 3, MathMultiple<true>);
  Add(r, "FLOOR.MATH", 1, 3, MathMultiple<false>);
  Add(r, "CEILING.PRECISE", 1, 2, PreciseMultiple<true>);
  Add(r, "ISO.CEILING", 1, 2, PreciseMultiple<true>);
  Add(r, "FLOOR.PRECISE", 1, 2, PreciseMultiple<false>);
  Add(r, "BASE", 2, 3, Base);
  Add(r, "DECIMAL", 2, 2, Decimal);
}

}  // namespace zelq::sheet::detail
