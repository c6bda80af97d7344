/*
 * Holds one condition on a field, an operator word and a number or text, while a dialog edits it.
 * The constructor reads the filter's first line, the setters change the parts within their limits,
 * and Condition joins them to "<operator>=<value>" again. The value kind, fixed at construction,
 * decides whether the number or the text counts.
 */
#include "zelq/filters/FieldFilterController.h"

#include <cmath>

namespace zelq::filters {

using namespace zelq::model;

QString WithoutRefused(const QString& iText) {
  QString s = iText;
  // They are dropped wherever they stand: "a[1]=b" becomes "a1b".
  s.remove('=').remove('[').remove(']');
  return s;
}

TFieldFilterController::TFieldFilterController(TFieldFilter& iFilter)
    : FFilter(iFilter),
      FNumber(iFilter.ValueKind() == client::fkNumber),
      FWords(client::OperatorWords(iFilter.ValueKind())) {
  const QStringList lines = iFilter.Lines();
  if (lines.isEmpty()) return;
  const client::TFilterEntry e = client::SplitEntry(lines.first().toStdString());
  // An operator word that is not found counts as the first one, so FChosen can index FWords.
  FChosen = std::max(0, client::FindOperator(FWords, e.Name));
  if (FNumber) {
    if (!client::ParseExchangeNumber(e.Caption, FNumberValue)) FNumberValue = 0;
  } else {
    FText = WithoutRefused(QString::fromStdString(e.Caption));
  }
}

QStringList TFieldFilterController::Captions() const {
  QStringList captions;
  for (const std::string& w : FWords) captions << OperatorCaption(QString::fromStdString(w));
  return captions;
}

void TFieldFilterController::Choose(int iIndex) {
  // An index out of range, such as -1 from a list without a selection, keeps the former choice;
  // Condition relies on this, as it indexes without a check.
  if (iIndex >= 0 && iIndex < int(FWords.size())) FChosen = iIndex;
}

void TFieldFilterController::SetNumber(double iValue) {
  if (std::isfinite(iValue)) FNumberValue = iValue;
}

void TFieldFilterController::SetText(const QString& iText) { FText = WithoutRefused(iText); }

QString TFieldFilterController::Condition() const {
  const QString word = QString::fromStdString(FWords[std::size_t(FChosen)]);
  return word + "=" + (FNumber ? QString::fromStdString(client::ExchangeNumber(FNumberValue)) : FText);
}

}  // namespace zelq::filters
