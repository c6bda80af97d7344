#include "zelq/core/CommandParameter.h"

#include <cstdint>

#include "zelq/core/ParseHelpers.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

TCommandParameter::TCommandParameter(std::string iName, TParameterKind iKind, TParameterProperties iProperties)
    : FName(std::move(iName)), FProperties(iProperties) {
  SetKind(iKind);
}

void TCommandParameter::SetKind(TParameterKind iKind) {
  FKind = iKind;
  switch (iKind) {
    case pkBoolean:
    case pkInteger:
    case pkInteger64:
    case pkDouble:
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

bool TCommandParameter::CheckParameter(std::string& ioText, std::string& oError) const {
  oError.clear();
  std::string name, value;
  SplitNameValue(ioText, name, value);
  if (FProperties.Has(ppBrackets)) value = StripBrackets(value);
  if (FProperties.Has(ppFile))
    for (char& c : value)
      if (c == '/') c = '\\';
  if (FProperties.Has(ppTrim)) value = Trim(value);
  if (FProperties.Has(ppUpper)) value = UpperCase(value);
  switch (FKind) {
    case pkBoolean: {
      bool b;
      if (!TryTextToBool(value, b)) {
        oError = "Wrong boolean parameter.";
        return false;
      }
      value = b ? "TRUE" : "FALSE";
      break;
    }
    case pkInteger:
      if (value.empty())
        value = "0";
      else if (!IsIntegerText(value)) {
        oError = "Wrong integer parameter.";
        return false;
      }
      break;
    case pkInteger64:
      if (value.empty())
        value = "0";
      else if (!IsInt64Text(value)) {
        oError = "Wrong integer parameter.";
        return false;
      }
      break;
    case pkDouble:
      if (value.empty())
        value = "1";
      else if (!IsFloatText(value)) {
        oError = "Wrong double parameter.";
        return false;
      }
      break;
    case pkString:
    case pkText:
      break;
  }
  ioText = name + "=" + value;
  return true;
}

}  // namespace zelq::core
