#pragma once
// A declared parameter of a command. The check of a request matches each line NAME=VALUE
// with its parameter, which tests and rewrites the value. Part of a command's declaration
// row: never changes once declared, so any thread may read it.
#include <string>

#include "zelq/core/Set.h"

namespace zelq::core {

enum TParameterKind { pkBoolean, pkInteger, pkInteger64, pkDouble, pkString, pkText };
enum TParameterProperty { ppBrackets, ppFile, ppNeeded, ppObsolete, ppTrim, ppUnique, ppUpper };
using TParameterProperties = TSet<TParameterProperty>;

class TCommandParameter {
public:
  TCommandParameter() = default;
  TCommandParameter(std::string iName, TParameterKind iKind, TParameterProperties iProperties);

  const std::string& Name() const { return FName; }
  TParameterKind Kind() const { return FKind; }
  // Setting the kind adds the properties that the kind implies.
  void SetKind(TParameterKind iKind);
  TParameterProperties Properties() const { return FProperties; }

  // ioText is one normalised request line NAME=VALUE; on success it is rebuilt with the
  // rewritten value, on failure it is left unchanged and oError holds the sentence.
  bool CheckParameter(std::string& ioText, std::string& oError) const;

private:
  std::string FName;
  TParameterKind FKind = pkString;
  TParameterProperties FProperties;
};

}  // namespace zelq::core
