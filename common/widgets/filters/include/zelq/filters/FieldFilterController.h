#pragma once
// The logic of the field filter dialogs of both programs (no widgets here): the operators the
// filter's kind offers (six for numbers, ten for texts, each once), the one chosen, the value,
// and the condition OK gives: "<operator>=<value>", a number in the fixed exchange format (any
// finite double), a text without "=", "[" and "]". User-interface thread only.
#include <QString>
#include <QStringList>
#include <vector>

#include "zelq/model/FilterKinds.h"

namespace zelq::filters {

class TFieldFilterController {
public:
  // Chooses the filter's operator (the first when it has none the list knows) and value (a
  // number that does not read is 0).
  explicit TFieldFilterController(model::TFieldFilter& iFilter);
  model::TFieldFilter& Filter() const { return FFilter; }
  bool Number() const { return FNumber; }
  const std::vector<std::string>& Words() const { return FWords; }
  // The translated captions, in the list's order.
  QStringList Captions() const;
  int Chosen() const { return FChosen; }
  void Choose(int iIndex);
  double NumberValue() const { return FNumberValue; }
  void SetNumber(double iValue);
  QString TextValue() const { return FText; }
  void SetText(const QString& iText);
  // The condition the value gives.
  QString Condition() const;

private:
  model::TFieldFilter& FFilter;
  bool FNumber;
  std::vector<std::string> FWords;
  int FChosen = 0;
  double FNumberValue = 0;
  QString FText;
};

// A typed text less the characters that would end a bracketed request value.
QString WithoutRefused(const QString& iText);

}  // namespace zelq::filters
