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
  for (int i = 0; i < client::kCaptionCount; ++i) captions[std::size_t(i)] = FTexts[std::size_t(i) + 1].toStdString();
  return client::CreateItemRequest(FDimension.toStdString(), FTexts[0].toStdString(), captions);
}

bool TNewItemController::Create() {
  client::TCommand command = model::FilterCommand();
  command.Input() = Request();
  return model::RunFilterRequest(command, true);
}

}  // namespace zelq::filters
