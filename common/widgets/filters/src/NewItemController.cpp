/*
 * Collects an item's name and captions and sends them as a request to create the item or, when
 * FEdited is set, to change it. SetText must fill the texts first, as Create and Send both build
 * their request from them.
 */
#include "zelq/filters/NewItemController.h"

#include "zelq/filters/FieldFilterController.h"
#include "zelq/model/FilterHost.h"

namespace zelq::filters {

QString TNewItemController::Tag(int iEdit) { return iEdit == 0 ? QString("ITEM") : "CAPTION" + QString::number(iEdit); }

void TNewItemController::SetText(int iEdit, const QString& iText) {
  if (iEdit >= 0 && iEdit <= client::kCaptionCount) FTexts[std::size_t(iEdit)] = WithoutRefused(iText);
}

client::TLines TNewItemController::Request() const {
  client::TCaptions captions;
  // Slot 0 is the item name, so caption i sits in slot i + 1.
  for (int i = 0; i < client::kCaptionCount; ++i) captions[std::size_t(i)] = FTexts[std::size_t(i) + 1].toStdString();
  client::TLines lines = client::CreateItemRequest(FDimension.toStdString(), FTexts[0].toStdString(), captions);
  if (FEdited) {
    // EDIT ITEM, DIMENSION, the item as it is named now, then its new name.
    lines[0] = "EDIT ITEM";
    // This relies on the create request having the item in its third line. Renaming A1 to B1
    // yields "ITEM=[A1]" followed by "NAME=[B1]".
    lines[2] = "ITEM=[" + FEdited->toStdString() + "]";
    lines.insert(lines.begin() + 3, "NAME=[" + FTexts[0].toStdString() + "]");
  }
  if (FAttributes) lines.push_back("ATTRIBUTE=" + FAttributes->toStdString());
  return lines;
}

bool TNewItemController::Create() {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  return model::RunDataRequest(command, true);
}

bool TNewItemController::Send(QString& oItem) {
  client::TCommand command = model::DataCommand();
  command.Input() = Request();
  if (!model::RunDataRequest(command, true)) return false;
  const client::TCommandTable& table = command.Table();
  int field = -1;
  // Anything but exactly one record fails, and oItem is then left untouched.
  if (table.RecordCount() != 1 || !table.FindIndex("Item", field)) return false;
  oItem = QString::fromStdString(table.Value(0, field).AsString());
  return true;
}

}  // namespace zelq::filters
