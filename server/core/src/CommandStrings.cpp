/*
 * Collects the lines of an answer: a status line in front and "name=value" lines behind it. OK and
 * Error insert at the front, so a command may report its status after it has added values. Lookups
 * by name act on the first matching line.
 */
#include "zelq/core/CommandStrings.h"

#include <algorithm>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

void TCommandStrings::OK() { FLines.insert(FLines.begin(), "OK"); }

// Like OK, this does not replace an earlier status: a second call puts its line ahead of the
// first.
void TCommandStrings::Error(std::string_view iText) { FLines.insert(FLines.begin(), errors::ErrorLine(iText)); }

void TCommandStrings::Value(std::string_view iName, bool iValue) {
  FLines.push_back(std::string(iName) + "=" + BoolToText(iValue));
}

void TCommandStrings::Value(std::string_view iName, std::int32_t iValue) {
  FLines.push_back(std::string(iName) + "=" + std::to_string(iValue));
}

void TCommandStrings::Value(std::string_view iName, std::int64_t iValue) {
  FLines.push_back(std::string(iName) + "=" + std::to_string(iValue));
}

void TCommandStrings::Value(std::string_view iName, std::string_view iValue) {
  FLines.push_back(std::string(iName) + "=" + std::string(iValue));
}

// Each tab becomes "->", so "a\tb" is stored as "a->b".
void TCommandStrings::AddTab(std::string_view iText) {
  std::string r;
  for (char c : iText) {
    if (c == '\t')
      r += "->";
    else
      r += c;
  }
  FLines.push_back(std::move(r));
}

// Returns -1 when nothing matches. A line without "=" counts as a name in whole. To find further
// lines of the same name, call again with iFrom one past the last hit.
int TCommandStrings::IndexOfName(std::string_view iName, std::size_t iFrom) const {
  for (std::size_t i = iFrom; i < FLines.size(); ++i) {
    const auto p = FLines[i].find('=');
    const std::string_view name = p == std::string::npos ? std::string_view(FLines[i]) : std::string_view(FLines[i]).substr(0, p);
    if (SameText(name, iName)) return static_cast<int>(i);
  }
  return -1;
}

// Removes the first match only; later lines of that name stay.
void TCommandStrings::DeleteName(std::string_view iName) {
  const int i = IndexOfName(iName);
  if (i >= 0) FLines.erase(FLines.begin() + i);
}

// An absent name and an empty value both give an empty text; IndexOfName tells them apart.
std::string TCommandStrings::Values(std::string_view iName) const {
  const int i = IndexOfName(iName);
  return i < 0 ? std::string() : LineValue(FLines[i]);
}

// Whole lines are compared, so a status line moves with the rest. Lines that compare equal keep
// their order.
void TCommandStrings::Sort() {
  std::stable_sort(FLines.begin(), FLines.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
}

}  // namespace zelq::core
