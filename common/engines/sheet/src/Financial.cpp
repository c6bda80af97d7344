// Annuities: present and future value, payment, periods and their interest and principal
// parts, and the net present value of a series. Money paid out is negative, received positive;
// a type other than 0 pays at the start of each period.
#include <cmath>

#include "Arguments.h"

namespace zelq::sheet::detail {

namespace {

// (1+rate)^n - 1 and its quotient by the rate, without losing digits for small rates.
double Growth(double iRate, double iPeriods) { return std::expm1(iPeriods * std::log1p(iRate)); }
double Annuity(double iRate, double iPeriods) { return iRate == 0 ? iPeriods : Growth(iRate, iPeriods) / iRate; }

double FutureValue(double rate, double n, double pmt, double pv, bool start) {
  return -(pv * (Growth(rate, n) + 1) + pmt * (1 + rate * start) * Annuity(rate, n));
}

double Payment(double rate, double n, double pv, double fv, bool start) {
  return -(pv * (Growth(rate, n) + 1) + fv) / ((1 + rate * start) * Annuity(rate, n));
}

double PresentValue(double rate, double n, double pmt, double fv, bool start) {
  return -(fv + pmt * (1 + rate * start) * Annuity(rate, n)) / (Growth(rate, n) + 1);
}

// The interest in period iPeriod (1 is the first). Paid at the start, the first period
// carries none, and the balance one period earlier bears the interest.
double Interest(double rate, double iPeriod, double n, double pv, double fv, bool start) {
  const double pmt = Payment(rate, n, pv, fv, start);
  if (iPeriod == 1 && start) return 0;
  const double balance =
      start ? FutureValue(rate, iPeriod - 2, pmt, pv, true) - pmt : FutureValue(rate, iPeriod - 1, pmt, pv, false);
  return balance * rate;
}

bool ReadType(TReader& r, std::size_t i, bool& oStart) {
  double type;
  if (!r.Number(i, type, 0)) return false;
  oStart = type != 0;
  return true;
}

TValue Pv(TReader& r) {
  double rate, n, pmt, fv;
  bool start;
  if (!r.Number(0, rate) || !r.Number(1, n) || !r.Number(2, pmt) || !r.Number(3, fv, 0) || !ReadType(r, 4, start))
    return r.Error;
  if (rate <= -1) return TValue(TError::Num);
  return Checked(PresentValue(rate, n, pmt, fv, start));
}

TValue Fv(TReader& r) {
  double rate, n, pmt, pv;
  bool start;
  if (!r.Number(0, rate) || !r.Number(1, n) || !r.Number(2, pmt) || !r.Number(3, pv, 0) || !ReadType(r, 4, start))
    return r.Error;
  if (rate <= -1) return TValue(TError::Num);
  return Checked(FutureValue(rate, n, pmt, pv, start));
}

TValue Pmt(TReader& r) {
  double rate, n, pv, fv;
  bool start;
  if (!r.Number(0, rate) || !r.Number(1, n) || !r.Number(2, pv) || !r.Number(3, fv, 0) || !ReadType(r, 4, start))
    return r.Error;
  if (n == 0 || rate <= -1) return TValue(TError::Num);
  return Checked(Payment(rate, n, pv, fv, start));
}

TValue Nper(TReader& r) {
  double rate, pmt, pv, fv;
  bool start;
  if (!r.Number(0, rate) || !r.Number(1, pmt) || !r.Number(2, pv) || !r.Number(3, fv, 0) || !ReadType(r, 4, start))
    return r.Error;
  if (rate == 0) {
    if (pmt == 0) return TValue(TError::Num);
    return Checked(-(pv + fv) / pmt);
  }
  if (rate <= -1) return TValue(TError::Num);
  const double paid = pmt * (1 + rate * start);
  const double ratio = (paid - fv * rate) / (paid + pv * rate);
  if (!(ratio > 0)) return TValue(TError::Num);
  return Checked(std::log(ratio) / std::log1p(rate));
}

// IPMT and PPMT: the period must lie within the term.
template <bool Principal>
TValue PartOfPayment(TReader& r) {
  double rate, period, n, pv, fv;
  bool start;
  if (!r.Number(0, rate) || !r.Number(1, period) || !r.Number(2, n) || !r.Number(3, pv) || !r.Number(4, fv, 0) ||
      !ReadType(r, 5, start))
    return r.Error;
  if (period < 1 || period > n || rate <= -1) return TValue(TError::Num);
  const double interest = Interest(rate, period, n, pv, fv, start);
  return Checked(Principal ? Payment(rate, n, pv, fv, start) - interest : interest);
}

TValue Npv(TReader& r) {
  double rate;
  if (!r.Number(0, rate)) return r.Error;
  if (rate == -1) return TValue(TError::Div0);
  std::vector<double> values;
  if (!r.Numbers(values, 1)) return r.Error;
  double total = 0, factor = 1;
  for (double v : values) {
    factor *= 1 + rate;
    total += v / factor;
  }
  return Checked(total);
}

}  // namespace

void RegisterFinancial(TFunctionRegistry& r) {
  Add(r, "PV", 3, 5, Pv);
  Add(r, "FV", 3, 5, Fv);
  Add(r, "PMT", 3, 5, Pmt);
  Add(r, "NPER", 3, 5, Nper);
  Add(r, "IPMT", 4, 6, PartOfPayment<false>);
  Add(r, "PPMT", 4, 6, PartOfPayment<true>);
  Add(r, "NPV", 2, -1, Npv);
}

}  // namespace zelq::sheet::detail
