/*
 * Asks the server for the standard attributes of the filter's dimension, holds a row for each name
 * with its value, and turns the filled rows into lines "<attribute>=<value>". Load builds the rows
 * that SetValue, Clear and Lines work on, so a row index holds only until the next load.
 */
#include "zelq/filters/AttributesFilterController.h"

#include <algorithm>

#include "zelq/client/GridHelpers.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/filters/FieldFilterController.h"

namespace zelq::filters {

using namespace zelq::model;

client::TLines TAttributesFilterController::Request() const {
  return client::ShowDimensionRequest(FFilter.Reference().toStdString());
}

bool TAttributesFilterController::Load() {
  client::TCommand command = DataCommand();
  command.Input() = Request();
  // The old rows are cleared only after the request has succeeded, so a failed one leaves them as
  // they were.
  if (!RunDataRequest(command, true, FSource)) return false;
  FRows.clear();
  const client::TCommandTable& t = command.Table();
  const int field = t.FindIndex("StandardAttributes");
  client::TStringArray names;
  if (field >= 0 && t.RecordCount() > 0) client::ParseCommaList(t.Value(0, field).AsString(), names);
  for (const std::string& n : names) {
    const QString name = QString::fromStdString(client::Trim(n));
    if (!name.isEmpty()) FRows.push_back({name, FFilter.ValuesOf(name)});
  }
  // Only outside the studio are the rows sorted by name; the studio keeps the order of the reply.
  if (!FFilter.IsStudio())
    std::stable_sort(FRows.begin(), FRows.end(), [](const TAttributeRow& a, const TAttributeRow& b) {
      return a.Attribute.compare(b.Attribute, Qt::CaseInsensitive) < 0;
    });
  return true;
}

void TAttributesFilterController::SetValue(int iRow, const QString& iValue) {
  if (iRow >= 0 && iRow < int(FRows.size())) FRows[std::size_t(iRow)].Value = iValue;
}

void TAttributesFilterController::Clear() {
  for (TAttributeRow& row : FRows) row.Value.clear();
}

QStringList TAttributesFilterController::Lines() const {
  QStringList lines;
  for (const TAttributeRow& row : FRows) {
    // The refused characters go first and the blanks after them: "[ a=b ]" gives "ab", and "[ ]"
    // gives nothing, so that row yields no line.
    const QString value = QString::fromStdString(client::Trim(WithoutRefused(row.Value).toStdString()));
    if (!value.isEmpty()) lines << row.Attribute + "=" + value;
  }
  return lines;
}

}  // namespace zelq::filters
