// Statistics over the numbers of the arguments: spreads, order statistics, ranks and the
// functions of two ranges paired cell by cell.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "Arguments.h"

namespace zelq::sheet::detail {

namespace {

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }

// The sum of squared deviations from the mean, in two passes so that large offsets cancel.
double Squares(const std::vector<double>& v) {
  const double m = Mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return s;
}

// The values of the "A" functions: in areas texts count as 0 and logicals as 1 or 0, while
// direct texts must read as numbers.
bool AValues(TReader& r, std::vector<double>& o) {
  bool ok = true;
  r.Each([&](const TValue& v, bool inArea) {
    if (!ok) return;
    if (v.IsError()) {
      ok = r.Fail(v);
    } else if (v.IsNumber()) {
      o.push_back(v.Number());
    } else if (v.IsLogical()) {
      o.push_back(v.Logical() ? 1 : 0);
    } else if (v.IsEmpty()) {
      if (!inArea) o.push_back(0);
    } else if (inArea) {
      o.push_back(0);
    } else {
      double x;
      if (ParseNumber(v.Text(), x))
        o.push_back(x);
      else
        ok = r.Fail(TValue(TError::Value));
    }
  });
  return ok;
}

bool PlainValues(TReader& r, std::vector<double>& o) { return r.Numbers(o); }

template <bool (*Read)(TReader&, std::vector<double>&), bool Sample, bool Root>
TValue Spread(TReader& r) {
  std::vector<double> v;
  if (!Read(r, v)) return r.Error;
  return Variance(v, Sample, Root);
}

template <bool (*Read)(TReader&, std::vector<double>&), bool Largest>
TValue Extreme(TReader& r) {
  std::vector<double> v;
  if (!Read(r, v)) return r.Error;
  if (v.empty()) return TValue(0.0);
  return TValue(Largest ? *std::max_element(v.begin(), v.end()) : *std::min_element(v.begin(), v.end()));
}

// The numbers of the first argument, sorted ascending; #NUM! when there are none.
bool Sorted(TReader& r, std::vector<double>& o) {
  if (!r.Numbers(o, 0, 1)) return false;
  if (o.empty()) return r.Fail(TValue(TError::Num));
  std::sort(o.begin(), o.end());
  return true;
}

// The value at a zero-based fractional position of sorted numbers, between neighbours.
double At(const std::vector<double>& v, double iPosition) {
  const double lower = std::floor(iPosition);
  const std::size_t i = static_cast<std::size_t>(lower);
  if (i + 1 >= v.size()) return v.back();
  return v[i] + (iPosition - lower) * (v[i + 1] - v[i]);
}

// Inclusive percentiles reach the smallest and largest value at 0 and 1; exclusive ones
// place the values at 1/(n+1) … n/(n+1) and know nothing outside.
TValue Percentile(const std::vector<double>& v, double k, bool iExclusive) {
  const double n = double(v.size());
  if (!iExclusive) {
    if (k < 0 || k > 1) return TValue(TError::Num);
    return TValue(At(v, k * (n - 1)));
  }
  if (k <= 0 || k >= 1) return TValue(TError::Num);
  const double position = k * (n + 1) - 1;
  // A little slack, so that k = 1/(n+1) written as a rounded decimal still reaches the first value.
  if (position < -1e-12 || position > n - 1 + 1e-12) return TValue(TError::Num);
  return TValue(At(v, std::clamp(position, 0.0, n - 1)));
}

template <bool Exclusive>
TValue PercentileOf(TReader& r) {
  std::vector<double> v;
  if (!Sorted(r, v)) return r.Error;
  double k;
  if (!r.Number(1, k)) return r.Error;
  return Percentile(v, k, Exclusive);
}

template <bool Exclusive>
TValue QuartileOf(TReader& r) {
  std::vector<double> v;
  if (!Sorted(r, v)) return r.Error;
  double q;
  if (!r.Integer(1, q, 0)) return r.Error;
  if (Exclusive ? (q <= 0 || q >= 4) : (q < 0 || q > 4)) return TValue(TError::Num);
  return Percentile(v, q / 4, Exclusive);
}

template <bool Largest>
TValue Nth(TReader& r) {
  std::vector<double> v;
  if (!Sorted(r, v)) return r.Error;
  double k;
  if (!r.Number(1, k)) return r.Error;
  k = std::ceil(k);
  if (k < 1 || k > double(v.size())) return TValue(TError::Num);
  const std::size_t i = static_cast<std::size_t>(k) - 1;
  return TValue(Largest ? v[v.size() - 1 - i] : v[i]);
}

// The rank of a number among the numbers of a range: 1 for the largest unless the order
// is ascending; ties share the first rank or, with iAverage, the mean of their ranks.
template <bool Average>
TValue Rank(TReader& r) {
  double x;
  if (!r.Number(0, x)) return r.Error;
  if (!r.Has(1) || !r.A[1].IsArea) return TValue(TError::Value);
  std::vector<double> v;
  if (!r.Numbers(v, 1, 2)) return r.Error;
  bool ascending;
  if (!r.Logical(2, ascending, false)) return r.Error;
  double before = 0, same = 0;
  for (double y : v) {
    if (y == x)
      ++same;
    else if (ascending ? y < x : y > x)
      ++before;
  }
  if (same == 0) return TValue(TError::NA);
  return TValue(Average ? before + (same + 1) / 2 : before + 1);
}

TValue Mode(TReader& r) {
  std::vector<double> v;
  if (!r.Numbers(v)) return r.Error;
  // The first value in the order of the data among those met most often.
  std::map<double, std::size_t> counts;
  for (double x : v) ++counts[x];
  std::size_t best = 1;
  const double* found = nullptr;
  for (const double& x : v) {
    const std::size_t n = counts[x];
    if (n > best) best = n, found = &x;
  }
  if (!found) return TValue(TError::NA);
  return TValue(*found);
}

// Skewness of a sample (with the correction for its size) or of a population.
template <bool Sample>
TValue Skew(TReader& r) {
  std::vector<double> v;
  if (!r.Numbers(v)) return r.Error;
  const double n = double(v.size());
  if (n < (Sample ? 3 : 1)) return TValue(TError::Div0);
  const double m = Mean(v);
  const double sd = std::sqrt(Squares(v) / (Sample ? n - 1 : n));
  if (sd == 0) return TValue(TError::Div0);
  double cubes = 0;
  for (double x : v) cubes += std::pow((x - m) / sd, 3);
  return Checked(Sample ? cubes * n / ((n - 1) * (n - 2)) : cubes / n);
}

// One range of a pair: its size and the cell at an offset, a direct value as one cell.
struct TSide {
  std::int32_t Rows = 1, Columns = 1;
  std::int32_t UsedRows = 1, UsedColumns = 1;
  std::int32_t Sheet = 0;
  TArea Area;
  bool IsArea = false;
  TValue Value;
};

TSide SideOf(TReader& r, std::size_t i) {
  TSide s;
  if (r.Area(i, s.Sheet, s.Area)) {
    s.IsArea = true;
    s.Rows = s.Area.Bottom - s.Area.Top + 1;
    s.Columns = s.Area.Right - s.Area.Left + 1;
    const TArea used = r.C.UsedPart(s.Sheet, s.Area);
    s.UsedRows = std::max(0, used.Bottom - s.Area.Top + 1);
    s.UsedColumns = std::max(0, used.Right - s.Area.Left + 1);
  } else {
    s.Value = r.Scalar(i);
  }
  return s;
}

TValue CellOf(TReader& r, const TSide& s, std::int32_t dr, std::int32_t dc) {
  if (!s.IsArea) return s.Value;
  if (dr >= s.UsedRows || dc >= s.UsedColumns) return TValue();
  return r.Cell(s.Sheet, s.Area.Top + dr, s.Area.Left + dc);
}

// The numbers of two ranges of one size where both cells hold numbers; #N/A when the sizes
// differ, the first error of either range otherwise.
bool Pairs(TReader& r, std::size_t iFirst, std::size_t iSecond, std::vector<double>& oFirst,
           std::vector<double>& oSecond) {
  const TSide a = SideOf(r, iFirst), b = SideOf(r, iSecond);
  if (a.Rows * std::int64_t(a.Columns) != b.Rows * std::int64_t(b.Columns)) return r.Fail(TValue(TError::NA));
  // Ranges of one count but another shape pair their cells in reading order.
  const bool sameShape = a.Rows == b.Rows;
  const std::int32_t rows = sameShape ? std::min(a.Rows, std::max(a.UsedRows, b.UsedRows)) : a.Rows;
  const std::int32_t columns = sameShape ? std::min(a.Columns, std::max(a.UsedColumns, b.UsedColumns)) : a.Columns;
  for (std::int32_t dr = 0; dr < rows; ++dr) {
    for (std::int32_t dc = 0; dc < columns; ++dc) {
      const TValue x = CellOf(r, a, dr, dc);
      TValue y;
      if (sameShape) {
        y = CellOf(r, b, dr, dc);
      } else {
        const std::int64_t k = std::int64_t(dr) * a.Columns + dc;
        y = CellOf(r, b, std::int32_t(k / b.Columns), std::int32_t(k % b.Columns));
      }
      if (x.IsError()) return r.Fail(x);
      if (y.IsError()) return r.Fail(y);
      if (x.IsNumber() && y.IsNumber()) {
        oFirst.push_back(x.Number());
        oSecond.push_back(y.Number());
      }
    }
  }
  return true;
}

// Sums of a pair's deviations: xx, yy and xy around their means.
struct TLine {
  double N = 0, MeanX = 0, MeanY = 0, Sxx = 0, Syy = 0, Sxy = 0;
};
TLine Line(const std::vector<double>& x, const std::vector<double>& y) {
  TLine l;
  l.N = double(x.size());
  if (x.empty()) return l;
  l.MeanX = Mean(x);
  l.MeanY = Mean(y);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double dx = x[i] - l.MeanX, dy = y[i] - l.MeanY;
    l.Sxx += dx * dx;
    l.Syy += dy * dy;
    l.Sxy += dx * dy;
  }
  return l;
}

enum class TPaired { Correl, CovarP, CovarS, Slope, Intercept, Rsq, Steyx };

// The functions of a y range and an x range. SLOPE and the others take y first, CORREL and
// the covariances read both the same way round, so the order only matters for the line.
template <TPaired Kind>
TValue Paired(TReader& r) {
  std::vector<double> y, x;
  if (!Pairs(r, 0, 1, y, x)) return r.Error;
  const TLine l = Line(x, y);
  switch (Kind) {
    case TPaired::Correl:
    case TPaired::Rsq: {
      if (l.N < 2 || l.Sxx == 0 || l.Syy == 0) return TValue(TError::Div0);
      const double c = l.Sxy / std::sqrt(l.Sxx * l.Syy);
      return Checked(Kind == TPaired::Rsq ? c * c : c);
    }
    case TPaired::CovarP:
      if (l.N < 1) return TValue(TError::Div0);
      return Checked(l.Sxy / l.N);
    case TPaired::CovarS:
      if (l.N < 2) return TValue(TError::Div0);
      return Checked(l.Sxy / (l.N - 1));
    case TPaired::Slope:
    case TPaired::Intercept: {
      if (l.N < 1 || l.Sxx == 0) return TValue(TError::Div0);
      const double slope = l.Sxy / l.Sxx;
      return Checked(Kind == TPaired::Slope ? slope : l.MeanY - slope * l.MeanX);
    }
    case TPaired::Steyx: {
      if (l.N < 3) return TValue(TError::Div0);
      if (l.Sxx == 0) return TValue(TError::Div0);
      const double residual = std::max(0.0, l.Syy - l.Sxy * l.Sxy / l.Sxx);
      return Checked(std::sqrt(residual / (l.N - 2)));
    }
  }
  return TValue(TError::Value);
}

// SUMX2MY2 and its siblings: sums over the pairs of two ranges.
template <int Kind>  // 0 x²-y², 1 x²+y², 2 (x-y)²
TValue SumOfPairs(TReader& r) {
  std::vector<double> x, y;
  if (!Pairs(r, 0, 1, x, y)) return r.Error;
  double s = 0;
  for (std::size_t i = 0; i < x.size(); ++i)
    s += Kind == 0 ? x[i] * x[i] - y[i] * y[i] : Kind == 1 ? x[i] * x[i] + y[i] * y[i] : (x[i] - y[i]) * (x[i] - y[i]);
  return Checked(s);
}

}  // namespace

TValue Variance(const std::vector<double>& v, bool iSample, bool iRoot) {
  const std::size_t least = iSample ? 2 : 1;
  if (v.size() < least) return TValue(TError::Div0);
  const double var = Squares(v) / double(v.size() - (iSample ? 1 : 0));
  return Checked(iRoot ? std::sqrt(var) : var);
}

void RegisterStatistics(TFunctionRegistry& r) {
  Add(r, "STDEV", 1, -1, Spread<PlainValues, true, true>);
  Add(r, "STDEV.S", 1, -1, Spread<PlainValues, true, true>);
  Add(r, "STDEVP", 1, -1, Spread<PlainValues, false, true>);
  Add(r, "STDEV.P", 1, -1, Spread<PlainValues, false, true>);
  Add(r, "STDEVA", 1, -1, Spread<AValues, true, true>);
  Add(r, "STDEVPA", 1, -1, Spread<AValues, false, true>);
  Add(r, "VAR", 1, -1, Spread<PlainValues, true, false>);
  Add(r, "VAR.S", 1, -1, Spread<PlainValues, true, false>);
  Add(r, "VARP", 1, -1, Spread<PlainValues, false, false>);
  Add(r, "VAR.P", 1, -1, Spread<PlainValues, false, false>);
  Add(r, "VARA", 1, -1, Spread<AValues, true, false>);
  Add(r, "VARPA", 1, -1, Spread<AValues, false, false>);
  Add(r, "MAXA", 1, -1, Extreme<AValues, true>);
  Add(r, "MINA", 1, -1, Extreme<AValues, false>);
  Add(r, "AVERAGEA", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!AValues(a, v)) return a.Error;
    if (v.empty()) return TValue(TError::Div0);
    return Checked(Mean(v));
  });
  Add(r, "AVEDEV", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!a.Numbers(v)) return a.Error;
    if (v.empty()) return TValue(TError::Num);
    const double m = Mean(v);
    double s = 0;
    for (double x : v) s += std::fabs(x - m);
    return Checked(s / double(v.size()));
  });
  Add(r, "DEVSQ", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!a.Numbers(v)) return a.Error;
    if (v.empty()) return TValue(TError::Num);
    return Checked(Squares(v));
  });
  Add(r, "GEOMEAN", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!a.Numbers(v)) return a.Error;
    if (v.empty()) return TValue(TError::Num);
    double logs = 0;
    for (double x : v) {
      if (x <= 0) return TValue(TError::Num);
      logs += std::log(x);
    }
    return Checked(std::exp(logs / double(v.size())));
  });
  Add(r, "MEDIAN", 1, -1, [](TReader& a) {
    std::vector<double> v;
    if (!a.Numbers(v)) return a.Error;
    if (v.empty()) return TValue(TError::Num);
    std::sort(v.begin(), v.end());
    return TValue(At(v, (double(v.size()) - 1) / 2));
  });
  Add(r, "MODE.SNGL", 1, -1, Mode);
  // Without array formulas the several modes show as their first, as in one cell.
  Add(r, "MODE.MULT", 1, -1, Mode);
  Add(r, "LARGE", 2, 2, Nth<true>);
  Add(r, "SMALL", 2, 2, Nth<false>);
  Add(r, "PERCENTILE", 2, 2, PercentileOf<false>);
  Add(r, "PERCENTILE.INC", 2, 2, PercentileOf<false>);
  Add(r, "PERCENTILE.EXC", 2, 2, PercentileOf<true>);
  Add(r, "QUARTILE", 2, 2, QuartileOf<false>);
  Add(r, "QUARTILE.INC", 2, 2, QuartileOf<false>);
  Add(r, "QUARTILE.EXC", 2, 2, QuartileOf<true>);
  Add(r, "RANK", 2, 3, Rank<false>);
  Add(r, "RANK.EQ", 2, 3, Rank<false>);
  Add(r, "RANK.AVG", 2, 3, Rank<true>);
  Add(r, "SKEW", 1, -1, Skew<true>);
  Add(r, "SKEW.P", 1, -1, Skew<false>);
  Add(r, "STANDARDIZE", 3, 3, [](TReader& a) {
    double x, mean, sd;
    if (!a.Number(0, x) || !a.Number(1, mean) || !a.Number(2, sd)) return a.Error;
    if (sd <= 0) return TValue(TError::Num);
    return Checked((x - mean) / sd);
  });
  Add(r, "CORREL", 2, 2, Paired<TPaired::Correl>);
  Add(r, "PEARSON", 2, 2, Paired<TPaired::Correl>);
  Add(r, "RSQ", 2, 2, Paired<TPaired::Rsq>);
  Add(r, "COVAR", 2, 2, Paired<TPaired::CovarP>);
  Add(r, "COVARIANCE.P", 2, 2, Paired<TPaired::CovarP>);
  Add(r, "COVARIANCE.S", 2, 2, Paired<TPaired::CovarS>);
  Add(r, "SLOPE", 2, 2, Paired<TPaired::Slope>);
  Add(r, "INTERCEPT", 2, 2, Paired<TPaired::Intercept>);
  Add(r, "STEYX", 2, 2, Paired<TPaired::Steyx>);
  Add(r, "FORECAST", 3, 3, [](TReader& a) {
    double x;
    if (!a.Number(0, x)) return a.Error;
    std::vector<double> ys, xs;
    if (!Pairs(a, 1, 2, ys, xs)) return a.Error;
    const TLine l = Line(xs, ys);
    if (l.N < 1 || l.Sxx == 0) return TValue(TError::Div0);
    const double slope = l.Sxy / l.Sxx;
    return Checked(l.MeanY + slope * (x - l.MeanX));
  });
  Add(r, "SUMX2MY2", 2, 2, SumOfPairs<0>);
  Add(r, "SUMX2PY2", 2, 2, SumOfPairs<1>);
  Add(r, "SUMXMY2", 2, 2, SumOfPairs<2>);
}

}  // namespace zelq::sheet::detail
