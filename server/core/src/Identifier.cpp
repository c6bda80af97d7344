#include "zelq/core/Identifier.h"

#include "zelq/core/IdentifierList.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

TIdentifier::~TIdentifier() = default;

void TIdentifier::SetNumber(std::int32_t iNumber) {
  if (iNumber == FNumber) return;
  FNumber = iNumber;
  if (iNumber < FirstUserNumber) FOptions.Include(ioFixed);
}

void TIdentifier::SetName(std::string iName) {
  if (IsFixedName() || iName == FName) return;
  if (FParent) FParent->NameHash().DeleteName(FName);
  FName = std::move(iName);
  if (FParent) FParent->NameHash().InsertName(FName, this);
}

bool TIdentifier::CheckFind(std::string_view iFind) const {
  if (iFind.empty()) return true;
  const std::string find = UpperCase(iFind);
  if (UpperCase(FName).find(find) != std::string::npos) return true;
  for (const auto& caption : Captions)
    if (!caption.empty() && UpperCase(caption).find(find) != std::string::npos) return true;
  return false;
}

void TIdentifier::AddAttribute(std::string iName, std::string iValue) {
  Attributes.push_back(TAttribute{std::move(iName), std::move(iValue)});
}

int TIdentifier::FindAttribute(std::string_view iName) const {
  const std::string key = UpperTrim(iName);
  for (std::size_t i = 0; i < Attributes.size(); ++i)
    if (UpperTrim(Attributes[i].Name) == key) return static_cast<int>(i);
  return -1;
}

std::string TIdentifier::GetAttribute(std::string_view iName) const {
  const std::string key = UpperTrim(iName);
  std::string result;
  bool first = true;
  for (const auto& a : Attributes) {
    if (UpperTrim(a.Name) != key) continue;
    if (!first) result += ',';
    result += a.Value;
    first = false;
  }
  return result;
}

void TIdentifier::SetAttributes(const TAttributeArray& iAttributes) {
  for (const auto& a : iAttributes) {
    const int i = FindAttribute(a.Name);
    if (i < 0) {
      if (!a.Value.empty()) Attributes.push_back(a);
    } else if (!a.Value.empty()) {
      Attributes[static_cast<std::size_t>(i)].Value = a.Value;
    } else {
      Attributes.erase(Attributes.begin() + i);
    }
  }
}

bool TIdentifier::CheckAttribute(const TAttribute& iAttribute) const {
  const std::string name = UpperTrim(iAttribute.Name), value = UpperTrim(iAttribute.Value);
  for (const auto& a : Attributes)
    if (UpperTrim(a.Name) == name && UpperTrim(a.Value) == value) return true;
  return false;
}

std::string TIdentifier::Format(std::string_view iFormat, bool iAddName) const {
  const std::string upper = UpperTrim(iFormat);
  if (upper.empty() || upper == "NAME") return FName;
  if (upper == "DRILLDOWN") return iAddName ? FName + "=" + Captions[0] : Captions[0];
  if (StartsText("ATTRIBUTE=", iFormat)) {
    if (Attributes.empty()) return {};
    const std::string value = GetAttribute(iFormat.substr(10));
    return iAddName ? FName + "=" + value : value;
  }
  // CAPTION10 before CAPTION1, or it would read as CAPTION1 followed by "0".
  std::string text = ReplaceText(iFormat, "NAME", FName);
  text = ReplaceText(text, "CAPTION10", Captions[9]);
  for (int i = 1; i <= 9; ++i) text = ReplaceText(text, "CAPTION" + std::to_string(i), Captions[static_cast<std::size_t>(i - 1)]);
  text = Trim(text);
  if (text.empty()) return FName;
  return iAddName ? FName + "=" + text : text;
}

}  // namespace zelq::core
