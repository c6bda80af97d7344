/*
 * Loads the items or distributions of one dimension for a picker, sorts them and answers questions
 * about each row. Load keeps the reply table and stores a record number in each row; Caption and
 * Attributes later read their cells through it. The kind chosen at construction decides the
 * request, the fields required, the sort key and the fallback focus.
 */
#include "zelq/filters/ItemPickerController.h"

#include <algorithm>

#include "zelq/client/FilterLines.h"
#include "zelq/client/GridHelpers.h"
#include "zelq/filters/ItemsFilterController.h"

namespace zelq::filters {

using namespace zelq::model;

TItemPickerController::TItemPickerController(TPickerKind iKind, const QString& iDimension)
    : FKind(iKind), FDimension(iDimension), FMaxRecords(client::kPresenterMaxRecords) {}

// Answers false only when the reply shows the dimension as fixed or with a permission other than
// "Write". A failed request or a reply lacking those fields answers true.
bool TItemPickerController::CheckNew() {
  client::TCommand command = DataCommand();
  command.Input() = client::ShowDimensionRequest(FDimension.toStdString());
  if (!RunDataRequest(command, true)) return true;
  const client::TCommandTable& t = command.Table();
  const int fixed = t.FindIndex("Fixed"), permission = t.FindIndex("Permission");
  if (fixed < 0 || permission < 0 || t.RecordCount() < 1) return true;
  return !t.Value(0, fixed).AsBoolean() && t.Value(0, permission).AsString() == "Write";
}

client::TLines TItemPickerController::Request() const {
  const std::string d = FDimension.toStdString(), f = FFind.toStdString(), m = FMaxRecords.toStdString();
  return FKind == pkStudioDistributions ? client::ShowDistributionsRequest(d, f, m) : client::ShowItemsRequest(d, f, m);
}

bool TItemPickerController::Load() {
  client::TCommand command = DataCommand();
  command.Input() = Request();
  if (!RunDataRequest(command, true, FSource)) return false;
  const std::shared_ptr<const client::TCommandTable> table = command.SharedTable();
  const int name = table->FindIndex(FKind == pkStudioDistributions ? "Distribution" : "Item");
  // The presenter list uses only the first caption, so the others may be absent from its reply;
  // their index is then negative and CellText returns empty text.
  const int captions = FKind == pkPresenterItems ? 1 : client::kCaptionCount;
  int fields[client::kCaptionCount] = {};
  for (int i = 0; i < client::kCaptionCount; ++i) fields[i] = table->FindIndex("Caption" + std::to_string(i + 1));
  const int attributes = table->FindIndex("Attributes");
  // A reply without its fields leaves the list as it was.
  if (name < 0 || (FKind == pkStudioItems && attributes < 0)) return true;
  for (int i = 0; i < captions; ++i)
    if (fields[i] < 0) return true;
  // Members are replaced only from here on, after the checks, so rows and field indexes always
  // belong to the same table.
  FTable = table;
  FName = name;
  std::copy(std::begin(fields), std::end(fields), std::begin(FCaptions));
  FAttributes = FKind == pkStudioItems ? attributes : -1;
  FRows.clear();
  FRows.reserve(std::size_t(table->RecordCount()));
  for (int r = 0; r < table->RecordCount(); ++r) {
    // The record number is kept because sorting moves the rows: row 0 may well show record 7.
    FRows.push_back({r, CellText(*table, r, name), {}});
  }
  if (FKind == pkPresenterItems) {
    for (TPickerRow& row : FRows)
      row.Text = QString::fromStdString(client::ItemDisplayText(
          client::ffNameCaption, row.Name.toStdString(), CellText(*table, row.Record, FCaptions[0]).toStdString()));
    // Sorts by the text the user sees, ignoring case; equal texts keep the order of the reply.
    std::stable_sort(FRows.begin(), FRows.end(), [](const TPickerRow& a, const TPickerRow& b) {
      return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
    });
  } else {
    std::stable_sort(FRows.begin(), FRows.end(), [](const TPickerRow& a, const TPickerRow& b) {
      return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
  }
  return true;
}

QString TItemPickerController::Caption(int iRow, int iCaption) const {
  if (!FTable || iRow < 0 || iRow >= RowCount() || iCaption < 0 || iCaption >= client::kCaptionCount) return {};
  return CellText(*FTable, FRows[std::size_t(iRow)].Record, FCaptions[iCaption]);
}

QString TItemPickerController::Attributes(int iRow) const {
  if (!FTable || FAttributes < 0 || iRow < 0 || iRow >= RowCount()) return {};
  return AttributeLines(CellText(*FTable, FRows[std::size_t(iRow)].Record, FAttributes));
}

// Compares without case and trims the row's name, but not FFocused. If several rows match, the
// last wins. With no match the presenter list gets -1, the other kinds their first row, or -1 when
// empty.
int TItemPickerController::FocusRow() const {
  int found = -1;
  for (int r = 0; r < RowCount(); ++r)
    if (FRows[std::size_t(r)].Name.trimmed().compare(FFocused, Qt::CaseInsensitive) == 0) found = r;
  if (found >= 0 || FKind == pkPresenterItems) return found;
  return FRows.empty() ? -1 : 0;
}

// Gives the name and first caption as one line, for example "P1=Bolt", or an empty string for a
// row out of range.
QString TItemPickerController::ItemText(int iRow) const {
  if (iRow < 0 || iRow >= RowCount()) return {};
  return FRows[std::size_t(iRow)].Name + "=" + Caption(iRow, 0);
}

}  // namespace zelq::filters
