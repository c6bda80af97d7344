#include "zelq/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zelq::base {

std::string FloatToText(double iValue) {
  if (std::isnan(iValue)) return "NAN";
  if (std::isinf(iValue)) return iValue > 0 ? "INF" : "-INF";
  if (iValue == 0) return "0";
  // to_chars never looks at the locale, whatever a window program has switched it to.
  char buf[64];
  // 1.79769313486232E308 would be more than the largest double.
  const bool top = std::fabs(iValue) >= 1.79769313486231e308;
  const auto [end, ec] = top ? std::to_chars(buf, buf + sizeof buf, iValue, std::chars_format::general)
                             : std::to_chars(buf, buf + sizeof buf, iValue, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  const std::string_view s(buf, static_cast<std::size_t>(end - buf));
  const auto e = s.find('e');
  if (e == std::string_view::npos) return std::string(s);
  std::string_view exponent = s.substr(e + 1);
  const bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
  std::string r(s.substr(0, e));
  r += negative ? "E-" : "E";
  r += exponent;
  return r;
}

}  // namespace zelq::base
