/*
 * Builds the request for a gauge, reads its scale numbers from the reply and formats the digital
 * reading. The request is that of a value, so GaugeScaleNumber expects a reply of exactly one
 * record.
 */
#include "zelq/client/GaugeLines.h"

#include <cmath>
#include <cstdio>

namespace zelq::client {

TValueRequest GaugeRequestLines(const TValueHead& iHead, const std::vector<TBinding>& iFields) {
  // The gauge asks as the value does: one consolidated record, a column per number field.
  return ValueRequestLines(iHead, iFields);
}

// nullopt means there is no usable reply, that is no table or not exactly one record. With a
// usable reply, a missing field, a null or a non-finite number counts as 0.
std::optional<double> GaugeScaleNumber(const TCommandTable* iResult, std::string_view iFieldCaption) {
  if (!iResult || iResult->RecordCount() != 1) return std::nullopt;
  if (iFieldCaption.empty()) return 0.0;
  const int field = iResult->FindIndex(iFieldCaption);
  if (field < 0 || iResult->IsNull(0, field)) return 0.0;
  const double v = iResult->Number(0, field);
  return std::isfinite(v) ? v : 0.0;
}

std::string GaugeDigitalText(double iValue, char32_t iDecimal) {
  // Negative zero also compares equal to 0, so "-0" does not appear.
  if (!std::isfinite(iValue) || iValue == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", iValue);
  std::string text(buffer);
  // "1.5E+20" is written "1.5E20", as the general form of the programs' own number texts.
  if (const auto e = text.find("E+"); e != std::string::npos) text.erase(e + 1, 1);
  if (const auto e = text.find('E'); e != std::string::npos) {
    std::size_t digit = e + 1;
    // Strips the exponent's leading zeros but leaves its last digit: "1E-07" becomes "1E-7".
    if (digit < text.size() && text[digit] == '-') ++digit;
    while (digit + 1 < text.size() && text[digit] == '0') text.erase(digit, 1);
  }
  if (const auto dot = text.find('.'); dot != std::string::npos) {
    std::string separator;
    // Encodes the separator as UTF-8, so U+066B becomes the bytes D9 AB. The last branch writes
    // three bytes and so fits characters up to U+FFFF.
    if (iDecimal < 0x80) {
      separator = char(iDecimal);
    } else if (iDecimal < 0x800) {
      separator = {char(0xC0 | (iDecimal >> 6)), char(0x80 | (iDecimal & 0x3F))};
    } else {
      separator = {char(0xE0 | (iDecimal >> 12)), char(0x80 | ((iDecimal >> 6) & 0x3F)),
                   char(0x80 | (iDecimal & 0x3F))};
    }
    text.replace(dot, 1, separator);
  }
  return text;
}

std::string GaugeFieldSection(std::string_view iName, std::string_view iTable, std::string_view iUID) {
  return "Gauge_" + std::string(iName) + "_" + std::string(iTable) + "_Field_" + std::string(iUID);
}

}  // namespace zelq::client
