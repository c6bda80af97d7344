#pragma once
// The text list TIntText: lines a script reads and writes, kept in the worksheet (Text).
// CaseSensitive and Sorted are settings of the list itself, never stored: a reopened worksheet
// has both off and the lines in the order they were saved. Setting Sorted sorts the lines at
// once and keeps them sorted while it is on. It does not run. User-interface thread only.
#include "zelq/model/Component.h"

namespace zelq::studio {

class TIntText : public model::TComponent {
  Q_OBJECT
public:
  using TComponent::TComponent;
  QStringList Lines() const { return Value("Text").toStringList(); }
  bool CaseSensitive() const { return FCaseSensitive; }
  bool Sorted() const { return FSorted; }
  void SetCaseSensitive(bool iOn);
  void SetSorted(bool iOn);
  bool SetValue(const QString& iName, const QVariant& iValue) override;

private:
  QStringList SortedLines(QStringList iLines) const;
  bool FCaseSensitive = false;
  bool FSorted = false;
};

}  // namespace zelq::studio
