/*
 * Checks one "name=value" line against a declared parameter and rewrites it to the form the
 * commands read. The kind adds properties that say how the value is narrowed; CheckParameter then
 * strips brackets and blanks, turns slashes, raises the case and checks by kind, in that order.
 * When the check fails the line stays as it came and the error text is set.
 */
#include "zelq/core/CommandParameter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

TCommandParameter::TCommandParameter(std::string iName, TParameterKind iKind, TParameterProperties iProperties)
    : FName(std::move(iName)), FProperties(iProperties) {
  SetKind(iKind);
}

// Properties are only added here, so those given to the constructor stay in force.
void TCommandParameter::SetKind(TParameterKind iKind) {
  FKind = iKind;
  switch (iKind) {
    case pkBoolean:
    case pkInteger:
    case pkInteger64:
    case pkDouble:
      // The trimming and upper case happen before the kind's check, so " 1e3 " reaches the check
      // for a double as "1E3".
      FProperties.Include(ppTrim);
      FProperties.Include(ppUpper);
      break;
    case pkString:
      FProperties.Include(ppTrim);
      break;
    case pkText:
      break;
  }
}

namespace {

// A blank is any byte up to 32, so tabs and line breaks count. The cast keeps UTF-8 bytes above
// 127 from turning negative and being cut as blanks.
std::string_view TrimmedView(std::string_view iText) {
  while (!iText.empty() && static_cast<unsigned char>(iText.front()) <= 32) iText.remove_prefix(1);
  while (!iText.empty() && static_cast<unsigned char>(iText.back()) <= 32) iText.remove_suffix(1);
  return iText;
}

}  // namespace

bool TCommandParameter::CheckParameter(std::string& ioText, std::string& oError) const {
  oError.clear();
  // Every line of a request passes here (ten thousand of them in a batch of records): the
  // value is narrowed as a view and the line rebuilt only when the value really changes.
  const std::string_view text(ioText);
  // name, original and value are views into ioText, so ioText must stay untouched until the
  // rebuilt line is moved in.
  const auto equals = text.find('=');
  const std::string_view name = equals == std::string_view::npos ? text : text.substr(0, equals);
  const std::string_view original = equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1);
  std::string_view value = original;
  if (FProperties.Has(ppBrackets)) {
    value = TrimmedView(value);
    // One pair of brackets comes off, with the blanks inside it: "[ a ]" becomes "a", "[[a]]"
    // becomes "[a]". The size test keeps front and back from being called on an empty value.
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']')
      value = TrimmedView(value.substr(1, value.size() - 2));
  }
  if (FProperties.Has(ppTrim)) value = TrimmedView(value);
  // Slashes and case change no blank, so they apply to the narrowed value alike.
  std::string changed;
  bool isChanged = false;
  const bool slashes = FProperties.Has(ppFile) && value.find('/') != std::string_view::npos;
  const bool lower =
      FProperties.Has(ppUpper) && std::any_of(value.begin(), value.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (slashes || lower) {
    changed.assign(value);
    if (slashes)
      for (char& c : changed)
        if (c == '/') c = '\\';
    if (lower) changed = UpperCase(changed);
    isChanged = true;
  }
  // Both lambdas capture by reference, so current() sees the new text as soon as replace() has
  // run.
  auto current = [&]() -> std::string_view { return isChanged ? std::string_view(changed) : value; };
  auto replace = [&](std::string_view iWith) {
    changed.assign(iWith);
    isChanged = true;
  };
  switch (FKind) {
    case pkBoolean: {
      bool b;
      if (!TryTextToBool(current(), b)) {
        oError = errors::kWrongBooleanParameter;
        return false;
      }
      // Every accepted spelling leaves as TRUE or FALSE, the form that TArgument::Bool compares
      // with.
      replace(b ? "TRUE" : "FALSE");
      break;
    }
    case pkInteger:
      if (current().empty())
        replace("0");
      else if (!IsIntegerText(current())) {
        oError = errors::kWrongIntegerParameter;
        return false;
      }
      break;
    case pkInteger64:
      if (current().empty())
        replace("0");
      else if (!IsInt64Text(current())) {
        oError = errors::kWrongIntegerParameter;
        return false;
      }
      break;
    case pkDouble:
      // An empty double becomes 1, while an empty integer becomes 0.
      if (current().empty())
        replace("1");
      else if (!IsFloatText(current())) {
        oError = errors::kWrongDoubleParameter;
        return false;
      }
      break;
    case pkString:
    case pkText:
      break;
  }
  // A line with its "=" whose value stands as it came is already what the check makes.
  if (!isChanged && equals != std::string_view::npos && value.data() == original.data() &&
      value.size() == original.size())
    return true;
  // The new line is built beside the old one because name and perhaps current() still point into
  // ioText. A line without "=" gains one here: "NOTE" of kind pkText becomes "NOTE=".
  std::string rebuilt;
  rebuilt.reserve(name.size() + 1 + current().size());
  rebuilt.append(name).append("=").append(current());
  ioText = std::move(rebuilt);
  return true;
}

}  // namespace zelq::core
