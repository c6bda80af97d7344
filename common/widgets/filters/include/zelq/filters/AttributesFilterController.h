#pragma once
// The logic of the attributes filter dialogs of both programs (no widgets here): SHOW DIMENSION
// lists the dimension's standard attributes, each a row with the filter's values for it; OK
// gives one "<attribute>=<values>" line per row whose value is not empty, less the characters
// "=", "[" and "]" (a bracketed value part is read by the comma-list reader, so brackets the
// user typed are dropped with the others). User-interface thread only.
#include <QString>
#include <QStringList>
#include <vector>

#include "zelq/model/FilterKinds.h"

class QObject;

namespace zelq::filters {

struct TAttributeRow {
  QString Attribute, Value;
};

class TAttributesFilterController {
public:
  explicit TAttributesFilterController(model::TAttributesFilter& iFilter) : FFilter(iFilter) {}
  model::TAttributesFilter& Filter() const { return FFilter; }
  client::TLines Request() const;
  // False when the request failed; a reply without "StandardAttributes" or records gives no row.
  // The studio keeps the dimension's order, the presenter sorts the rows by name.
  // The dialog that shows the list: its list request's reply is dropped, the rows left as they
  // were, when the dialog has asked again meanwhile or is gone.
  void SetSource(const QObject* iSource) { FSource = iSource; }
  bool Load();
  std::vector<TAttributeRow>& Rows() { return FRows; }
  void SetValue(int iRow, const QString& iValue);
  void Clear();
  QStringList Lines() const;

private:
  const QObject* FSource = nullptr;
  model::TAttributesFilter& FFilter;
  std::vector<TAttributeRow> FRows;
};

}  // namespace zelq::filters
