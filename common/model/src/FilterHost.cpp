/*
 * Connects filters with their dialogs and answers two questions about dimensions from the data
 * source. Dialogs are registered under a pair of program and kind, and TFilterComponent::Open
 * looks them up there. Both data queries return false if the request fails or the expected field
 * or record is missing.
 */
#include "zelq/model/FilterHost.h"

#include "zelq/client/FilterLines.h"
#include "zelq/client/GridHelpers.h"

namespace zelq::model {

namespace {

std::map<std::pair<int, int>, TFilterDialog>& Dialogs() {
  // Created at first use, so a dialog can be registered even during static initialisation of
  // another unit.
  static std::map<std::pair<int, int>, TFilterDialog> dialogs;
  return dialogs;
}

}  // namespace

void SetFilterDialog(TFilterProgram iProgram, TFilterKind iKind, TFilterDialog iDialog) {
  Dialogs()[{iProgram, iKind}] = std::move(iDialog);
}

// The pointer stays valid when other dialogs are registered, as map nodes do not move. A pair with
// an empty function counts as not registered.
const TFilterDialog* FilterDialog(TFilterProgram iProgram, TFilterKind iKind) {
  const auto it = Dialogs().find({iProgram, iKind});
  return it == Dialogs().end() || !it->second ? nullptr : &it->second;
}

bool GetActualItem(const QString& iDimension, int iOffset, QString& oLine) {
  oLine.clear();
  client::TCommand command = DataCommand();
  command.Input() = client::ShowActualItemRequest(iDimension.toStdString(), iOffset);
  if (!RunDataRequest(command, true)) return false;
  const client::TCommandTable& t = command.Table();
  const int item = t.FindIndex("Item"), caption = t.FindIndex("Caption1");
  if (item < 0 || caption < 0 || t.RecordCount() < 1) return false;
  // Item "2024-01-05" with caption "Friday" becomes "2024-01-05=Friday", the form in which filters
  // store a line.
  oLine = QString::fromStdString(t.Value(0, item).AsString() + "=" + t.Value(0, caption).AsString());
  return true;
}

bool CheckDay(const QString& iDimension) {
  if (iDimension.isEmpty()) return false;
  client::TCommand command = DataCommand();
  command.Input() = client::ShowDimensionRequest(iDimension.toStdString());
  if (!RunDataRequest(command, true)) return false;
  const client::TCommandTable& t = command.Table();
  const int field = t.FindIndex("OriginalName");
  return field >= 0 && t.RecordCount() > 0 && t.Value(0, field).AsString() == "Day";
}

}  // namespace zelq::model
