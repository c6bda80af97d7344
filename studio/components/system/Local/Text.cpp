/*
 * Sorts the lines as they are stored, so Lines() needs no sorting.
 */
#include "Text.h"

#include <algorithm>

namespace zelq::studio {

QStringList TIntText::SortedLines(QStringList iLines) const {
  const Qt::CaseSensitivity cs = FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Stable, so lines equal but for case keep their order: b, B, a becomes a, b, B, or B, a, b when
  // case counts.
  std::stable_sort(iLines.begin(), iLines.end(),
                   [cs](const QString& a, const QString& b) { return QString::compare(a, b, cs) < 0; });
  return iLines;
}

bool TIntText::SetValue(const QString& iName, const QVariant& iValue) {
  // While reading, lines keep their saved order.
  if (iName == "Text" && FSorted && !Reading()) return TComponent::SetValue(iName, SortedLines(iValue.toStringList()));
  return TComponent::SetValue(iName, iValue);
}

void TIntText::SetCaseSensitive(bool iOn) {
  FCaseSensitive = iOn;
  if (FSorted) TComponent::SetValue("Text", SortedLines(Lines()));
}

void TIntText::SetSorted(bool iOn) {
  FSorted = iOn;
  if (FSorted) TComponent::SetValue("Text", SortedLines(Lines()));
}

}  // namespace zelq::studio
