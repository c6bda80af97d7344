// Probability distributions: densities, cumulative probabilities and their inverses. Bad
// parameters give #NUM! before the library is asked; a result the library cannot reach
// (a pole, an overflow) gives #NUM! too, never an exception out of a formula.
#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/exponential.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/distributions/weibull.hpp>
#include <cmath>

#include "Arguments.h"

namespace zelq::sheet::detail {

namespace {

namespace bm = boost::math;
namespace bp = boost::math::policies;
using TPolicy = bp::policy<bp::domain_error<bp::errno_on_error>, bp::pole_error<bp::errno_on_error>,
                           bp::overflow_error<bp::errno_on_error>, bp::evaluation_error<bp::errno_on_error>,
                           bp::rounding_error<bp::errno_on_error>>;
using TNormal = bm::normal_distribution<double, TPolicy>;
using TStudent = bm::students_t_distribution<double, TPolicy>;
using TChi = bm::chi_squared_distribution<double, TPolicy>;
using TGamma = bm::gamma_distribution<double, TPolicy>;
using TBeta = bm::beta_distribution<double, TPolicy>;
using TBinomial = bm::binomial_distribution<double, TPolicy>;
using TPoisson = bm::poisson_distribution<double, TPolicy>;
using TWeibull = bm::weibull_distribution<double, TPolicy>;
using THypergeometric = bm::hypergeometric_distribution<double, TPolicy>;

// Runs a computation of the library; anything it throws is a #NUM!.
template <typename F>
TValue Safely(F&& iCompute) {
  // For the error kinds listed in TPolicy, Boost sets errno and returns a value such as NaN or
  // infinity instead of throwing, so those results go through Checked. The catch takes whatever is
  // still thrown, which must not leave a formula.
  try {
    return Checked(iCompute());
  } catch (...) {
    return TValue(TError::Num);
  }
}

// With the flag, the probability of at most x. Without it, the density at x, which for the
// binomial, Poisson and hypergeometric distributions is the probability of exactly x.
template <typename D>
double DensityOrCumulative(const D& d, double x, bool iCumulative) {
  return iCumulative ? bm::cdf(d, x) : bm::pdf(d, x);
}

// Degrees of freedom are whole numbers from 1 to 10^10.
bool Freedom(TReader& r, std::size_t i, double& o) {
  if (!r.Number(i, o)) return false;
  // Cut before the range test: 1.9 counts as 1, but 0.9 becomes 0 and fails. The failure goes into
  // the reader because callers answer with r.Error.
  o = std::trunc(o);
  if (o < 1 || o > 1e10) return r.Fail(TValue(TError::Num));
  return true;
}

// Both ends are shut out because the normal and t quantiles are infinite there. A NaN fails the
// comparisons too.
bool Open01(double p) { return p > 0 && p < 1; }

// NORM.DIST and NORMDIST; the inverse wants a probability strictly between 0 and 1.
TValue NormDist(TReader& r) {
  double x, mean, sd;
  bool cumulative;
  // The chain reads from left to right and stops at the first failure, so the first bad argument
  // decides the error. The other bodies read their arguments the same way, before any range test.
  if (!r.Number(0, x) || !r.Number(1, mean) || !r.Number(2, sd) || !r.Logical(3, cumulative, false)) return r.Error;
  // The density divides by sd, so zero is refused along with negative values.
  if (sd <= 0) return TValue(TError::Num);
  return Safely([&] { return DensityOrCumulative(TNormal(mean, sd), x, cumulative); });
}

TValue NormInv(TReader& r) {
  double p, mean, sd;
  if (!r.Number(0, p) || !r.Number(1, mean) || !r.Number(2, sd)) return r.Error;
  if (!Open01(p) || sd <= 0) return TValue(TError::Num);
  return Safely([&] { return bm::quantile(TNormal(mean, sd), p); });
}

// Without the flag the result is cumulative and argument 1 is not read, as NORMSDIST takes one
// argument only.
template <bool WithFlag>
TValue StandardNormal(TReader& r) {
  double z;
  bool cumulative = true;
  if (!r.Number(0, z)) return r.Error;
  if (WithFlag && !r.Logical(1, cumulative, false)) return r.Error;
  return Safely([&] { return DensityOrCumulative(TNormal(), z, cumulative); });
}

TValue StandardNormalInv(TReader& r) {
  double p;
  if (!r.Number(0, p)) return r.Error;
  if (!Open01(p)) return TValue(TError::Num);
  // A default TNormal has mean 0 and deviation 1, so 0.5 gives 0 and smaller probabilities give
  // negative values.
  return Safely([&] { return bm::quantile(TNormal(), p); });
}

// Unlike the two-tailed form, x may be negative here; the cumulative value is the tail to its
// left.
TValue TDist(TReader& r) {
  double x, df;
  bool cumulative;
  if (!r.Number(0, x) || !Freedom(r, 1, df) || !r.Logical(2, cumulative, false)) return r.Error;
  return Safely([&] { return DensityOrCumulative(TStudent(df), x, cumulative); });
}

// Tail probabilities of t: the tail right of x, or both tails beyond x; TDIST and the two
// tails want x not negative.
template <int Tails>  // 1 right, 2 both, 0 as the third argument says
TValue TTail(TReader& r) {
  // Kept as a double because r.Integer writes its whole number into one. For TTail<0> the starting
  // 0 is replaced by the third argument.
  double x, df, tails = Tails;
  if (!r.Number(0, x) || !Freedom(r, 1, df)) return r.Error;
  if (Tails == 0) {
    if (!r.Integer(2, tails, 0)) return r.Error;
    if (tails != 1 && tails != 2) return TValue(TError::Num);
  }
  // Of the three forms only T.DIST.RT lets a negative x through; its right tail then holds more
  // than half.
  if (x < 0 && tails == 2) return TValue(TError::Num);
  if (Tails == 0 && x < 0) return TValue(TError::Num);
  // The complement computes the upper tail directly and keeps digits that 1 - cdf would lose far
  // out. The curve is symmetric, so twice one tail is both: x = 0 gives 2 * 0.5 = 1.
  return Safely([&] { return tails * bm::cdf(bm::complement(TStudent(df), tails == 2 ? std::fabs(x) : x)); });
}

// Inverts the left tail, so p below 0.5 gives a negative t; TInvTwoTailed does not.
TValue TInv(TReader& r) {
  double p, df;
  if (!r.Number(0, p) || !Freedom(r, 1, df)) return r.Error;
  if (!Open01(p)) return TValue(TError::Num);
  return Safely([&] { return bm::quantile(TStudent(df), p); });
}

// The t value whose two tails together hold p.
TValue TInvTwoTailed(TReader& r) {
  double p, df;
  if (!r.Number(0, p) || !Freedom(r, 1, df)) return r.Error;
  // A p of 1 is allowed, since half in each tail puts t at 0. A p of 0 would need an infinite t.
  if (p <= 0 || p > 1) return TValue(TError::Num);
  // A p of 0.05 leaves 0.025 in the right tail, and the t that cuts it off is the answer.
  return Safely([&] { return bm::quantile(bm::complement(TStudent(df), p / 2)); });
}

TValue ChiDist(TReader& r) {
  double x, df;
  bool cumulative;
  if (!r.Number(0, x) || !Freedom(r, 1, df) || !r.Logical(2, cumulative, false)) return r.Error;
  if (x < 0) return TValue(TError::Num);
  return Safely([&] { return DensityOrCumulative(TChi(df), x, cumulative); });
}

// Taken as a complement for the same reason as in TTail: far right the cdf rounds to 1 and the
// subtraction would give 0.
TValue ChiRight(TReader& r) {
  double x, df;
  if (!r.Number(0, x) || !Freedom(r, 1, df)) return r.Error;
  if (x < 0) return TValue(TError::Num);
  return Safely([&] { return bm::cdf(bm::complement(TChi(df), x)); });
}

// Right says which tail p measures. Passing 1 - p to the left form would not do for small p: with
// 1e-20 the difference rounds to 1.
template <bool Right>
TValue ChiInv(TReader& r) {
  double p, df;
  if (!r.Number(0, p) || !Freedom(r, 1, df)) return r.Error;
  if (p < 0 || p > 1) return TValue(TError::Num);
  return Safely([&] { return Right ? bm::quantile(bm::complement(TChi(df), p)) : bm::quantile(TChi(df), p); });
}

TValue ExponDist(TReader& r) {
  double x, lambda;
  bool cumulative;
  if (!r.Number(0, x) || !r.Number(1, lambda) || !r.Logical(2, cumulative, false)) return r.Error;
  if (x < 0 || lambda <= 0) return TValue(TError::Num);
  // expm1 keeps the digits for small products: at lambda * x = 1e-20, 1 - exp would give 0, while
  // this gives 1e-20. These are plain math functions that do not throw, so Safely is not needed.
  return Checked(cumulative ? -std::expm1(-lambda * x) : lambda * std::exp(-lambda * x));
}

TValue GammaDist(TReader& r) {
  double x, alpha, beta;
  bool cumulative;
  if (!r.Number(0, x) || !r.Number(1, alpha) || !r.Number(2, beta) || !r.Logical(3, cumulative, false)) return r.Error;
  if (x < 0 || alpha <= 0 || beta <= 0) return TValue(TError::Num);
  // Boost takes shape and then scale, so beta is a scale and not a rate: alpha 1 and beta 2 give
  // an exponential curve with mean 2.
  return Safely([&] { return DensityOrCumulative(TGamma(alpha, beta), x, cumulative); });
}

TValue GammaInv(TReader& r) {
  double p, alpha, beta;
  if (!r.Number(0, p) || !r.Number(1, alpha) || !r.Number(2, beta)) return r.Error;
  // A p of 0 is allowed and belongs to x = 0; a p of 1 would lie at infinity.
  if (p < 0 || p >= 1 || alpha <= 0 || beta <= 0) return TValue(TError::Num);
  return Safely([&] { return bm::quantile(TGamma(alpha, beta), p); });
}

// BETA.DIST has the cumulative flag before the bounds, BETADIST is always cumulative.
template <bool WithFlag>
TValue BetaDist(TReader& r) {
  double x, alpha, beta, low, high;
  bool cumulative = true;
  // The flag takes index 3 when there is one, which moves the optional bounds from 3 and 4 to 4
  // and 5. Left out, they are 0 and 1.
  const std::size_t bounds = WithFlag ? 4 : 3;
  if (!r.Number(0, x) || !r.Number(1, alpha) || !r.Number(2, beta)) return r.Error;
  if (WithFlag && !r.Logical(3, cumulative, false)) return r.Error;
  if (!r.Number(bounds, low, 0) || !r.Number(bounds + 1, high, 1)) return r.Error;
  if (alpha <= 0 || beta <= 0 || low >= high || x < low || x > high) return TValue(TError::Num);
  const double width = high - low;
  // Maps x onto the 0 to 1 range the library works on: x = 2 between 1 and 3 gives 0.5. The test
  // low >= high above keeps the width from being zero.
  const double t = (x - low) / width;
  return Safely([&] {
    const TBeta d(alpha, beta);
    // The cumulative value is the same on either scale, but a density thins out as its range
    // widens. With alpha and beta 1 on 1 to 3 it is 1 / 2 everywhere, so the area stays 1.
    return cumulative ? bm::cdf(d, t) : bm::pdf(d, t) / width;
  });
}

TValue BetaInv(TReader& r) {
  double p, alpha, beta, low, high;
  if (!r.Number(0, p) || !r.Number(1, alpha) || !r.Number(2, beta) || !r.Number(3, low, 0) || !r.Number(4, high, 1))
    return r.Error;
  // Here p may be 1, which gives the upper bound, but not 0.
  if (p <= 0 || p > 1 || alpha <= 0 || beta <= 0 || low >= high) return TValue(TError::Num);
  // Undoes the mapping of BetaDist: a quantile of 0.5 between 1 and 3 comes back as 2.
  return Safely([&] { return low + (high - low) * bm::quantile(TBeta(alpha, beta), p); });
}

TValue BinomDist(TReader& r) {
  double k, n, p;
  bool cumulative;
  if (!r.Integer(0, k, 0) || !r.Integer(1, n, 0) || !r.Number(2, p) || !r.Logical(3, cumulative, false)) return r.Error;
  // More successes than trials is an error, not a probability of 0. Success chances of exactly 0
  // and 1 are accepted.
  if (k < 0 || n < 0 || k > n || p < 0 || p > 1) return TValue(TError::Num);
  return Safely([&] { return DensityOrCumulative(TBinomial(n, p), k, cumulative); });
}

// The probability of between s and s2 successes (s2 defaults to s).
TValue BinomRange(TReader& r) {
  double n, p, s, s2;
  if (!r.Integer(0, n, 0) || !r.Number(1, p) || !r.Integer(2, s, 0)) return r.Error;
  // Needs s read first, since s is the default; without the fourth argument the range is the
  // single count s.
  if (!r.Integer(3, s2, s)) return r.Error;
  if (n < 0 || p < 0 || p > 1 || s < 0 || s > n || s2 < s || s2 > n) return TValue(TError::Num);
  return Safely([&] {
    const TBinomial d(n, p);
    // Both ends belong to the range, hence s - 1. With n = 2, p = 0.5 and s = s2 = 1 it is 0.75 -
    // 0.25 = 0.5. At s = 0 nothing lies below, and a cdf at -1 would be outside the distribution.
    return s == 0 ? bm::cdf(d, s2) : bm::cdf(d, s2) - bm::cdf(d, s - 1);
  });
}

TValue PoissonDist(TReader& r) {
  double x, mean;
  bool cumulative;
  if (!r.Integer(0, x, 0) || !r.Number(1, mean) || !r.Logical(2, cumulative, false)) return r.Error;
  if (x < 0 || mean < 0) return TValue(TError::Num);
  // Negative x is already refused, so the cumulative value is 1 at each x that gets here, and the
  // density is 1 at zero only.
  if (mean == 0) return TValue(cumulative || x == 0 ? 1.0 : 0.0);  // all mass at zero
  return Safely([&] { return DensityOrCumulative(TPoisson(mean), x, cumulative); });
}

TValue WeibullDist(TReader& r) {
  double x, alpha, beta;
  bool cumulative;
  if (!r.Number(0, x) || !r.Number(1, alpha) || !r.Number(2, beta) || !r.Logical(3, cumulative, false)) return r.Error;
  if (x < 0 || alpha <= 0 || beta <= 0) return TValue(TError::Num);
  // Alpha is the shape and beta the scale. With alpha 1 this equals ExponDist with lambda 1 /
  // beta.
  return Safely([&] { return DensityOrCumulative(TWeibull(alpha, beta), x, cumulative); });
}

// Successes in a sample drawn without replacement: (successes in the sample, sample size,
// successes in the population, population size).
template <bool WithFlag>
TValue HypgeomDist(TReader& r) {
  double k, sample, successes, population;
  bool cumulative = false;
  if (!r.Integer(0, k, 0) || !r.Integer(1, sample, 0) || !r.Integer(2, successes, 0) || !r.Integer(3, population, 0))
    return r.Error;
  if (WithFlag && !r.Logical(4, cumulative, false)) return r.Error;
  // The sample can hold no more successes than min(sample, successes), and no fewer than what is
  // left once the failures run out. From 10 with 7 successes, a sample of 5 meets at most 3
  // failures, so k runs from 2 to 5. The population cap keeps the casts below in range.
  if (population <= 0 || population > 2147483647.0 || sample <= 0 || sample > population || successes <= 0 ||
      successes > population || k < 0 || k > std::min(sample, successes) ||
      k < std::max(0.0, sample - population + successes))
    return TValue(TError::Num);
  return Safely([&] {
    // Boost wants the population's successes before the sample size, the reverse of the sheet's
    // argument order.
    const THypergeometric d(static_cast<unsigned>(successes), static_cast<unsigned>(sample),
                            static_cast<unsigned>(population));
    return DensityOrCumulative(d, k, cumulative);
  });
}

TValue Gamma(TReader& r) {
  double x;
  if (!r.Number(0, x)) return r.Error;
  // Zero and the negative whole numbers are poles; other negative values such as -0.5 have a
  // result.
  if (x <= 0 && x == std::floor(x)) return TValue(TError::Num);
  return Checked(std::tgamma(x));
}

TValue GammaLn(TReader& r) {
  double x;
  if (!r.Number(0, x)) return r.Error;
  // lgamma gives the logarithm of the absolute value, so for negative x the sign would be lost;
  // only positive x is taken.
  if (x <= 0) return TValue(TError::Num);
  return Checked(std::lgamma(x));
}

TValue Gauss(TReader& r) {
  double z;
  if (!r.Number(0, z)) return r.Error;
  // The area between 0 and z under the standard normal curve, negative for z below 0: about 0.3413
  // at 1 and -0.3413 at -1.
  return Safely([&] { return bm::cdf(TNormal(), z) - 0.5; });
}

}  // namespace

void RegisterDistributions(TFunctionRegistry& r) {
  // Most functions answer to a second name too (the older or the precise one), with the same
  // arguments and the same body.
  struct TDistribution {
    const char* Name;
    const char* Alias;
    // Bounds on the argument count. They must fit the indexes the body reads: where Max exceeds
    // Min, as for BETA.DIST with 4 to 6, the body gives defaults for the rest.
    int Min, Max;
    TValue (*Body)(TReader&);
  };
  // Names whose arguments differ get rows of their own with another template instance, such as
  // HYPGEOM.DIST with its flag and HYPGEOMDIST without; an alias would force the same counts on
  // both.
  static constexpr TDistribution kDistributions[] = {
      {"NORM.DIST", "NORMDIST", 4, 4, NormDist},
      {"NORM.INV", "NORMINV", 3, 3, NormInv},
      {"NORM.S.DIST", nullptr, 2, 2, StandardNormal<true>},
      {"NORMSDIST", nullptr, 1, 1, StandardNormal<false>},
      {"NORM.S.INV", "NORMSINV", 1, 1, StandardNormalInv},
      {"GAUSS", nullptr, 1, 1, Gauss},
      {"T.DIST", nullptr, 3, 3, TDist},
      {"T.DIST.RT", nullptr, 2, 2, TTail<1>},
      {"T.DIST.2T", nullptr, 2, 2, TTail<2>},
      {"TDIST", nullptr, 3, 3, TTail<0>},
      {"T.INV", nullptr, 2, 2, TInv},
      {"T.INV.2T", "TINV", 2, 2, TInvTwoTailed},
      {"CHISQ.DIST", nullptr, 3, 3, ChiDist},
      {"CHISQ.DIST.RT", "CHIDIST", 2, 2, ChiRight},
      {"CHISQ.INV", nullptr, 2, 2, ChiInv<false>},
      {"CHISQ.INV.RT", "CHIINV", 2, 2, ChiInv<true>},
      {"EXPON.DIST", "EXPONDIST", 3, 3, ExponDist},
      {"GAMMA.DIST", "GAMMADIST", 4, 4, GammaDist},
      {"GAMMA.INV", "GAMMAINV", 3, 3, GammaInv},
      {"GAMMA", nullptr, 1, 1, Gamma},
      {"GAMMALN", "GAMMALN.PRECISE", 1, 1, GammaLn},
      {"BETA.DIST", nullptr, 4, 6, BetaDist<true>},
      {"BETADIST", nullptr, 3, 5, BetaDist<false>},
      {"BETA.INV", "BETAINV", 3, 5, BetaInv},
      {"BINOM.DIST", "BINOMDIST", 4, 4, BinomDist},
      {"BINOM.DIST.RANGE", nullptr, 3, 4, BinomRange},
      {"POISSON.DIST", "POISSON", 3, 3, PoissonDist},
      {"WEIBULL.DIST", "WEIBULL", 4, 4, WeibullDist},
      {"HYPGEOM.DIST", nullptr, 5, 5, HypgeomDist<true>},
      {"HYPGEOMDIST", nullptr, 4, 4, HypgeomDist<false>},
  };
  for (const TDistribution& d : kDistributions) {
    Add(r, d.Name, d.Min, d.Max, d.Body);
    // A null alias means the function has one name only.
    if (d.Alias) Add(r, d.Alias, d.Min, d.Max, d.Body);
  }
}

}  // namespace zelq::sheet::detail
