#pragma once
// The logic of the new item dialogs (no widgets here): CREATE ITEM with the dimension, the item
// and all ten captions, empty ones too, each without "=", "[" and "]". The studio's item window
// also changes an existing item (EDIT ITEM with the new name as NAME) and sends the item's
// attributes after the captions. User-interface thread only.
#include <QString>
#include <array>
#include <optional>

#include "zelq/client/FilterLines.h"

namespace zelq::filters {

class TNewItemController {
public:
  explicit TNewItemController(const QString& iDimension) : FDimension(iDimension) {}
  const QString& Dimension() const { return FDimension; }
  // The edits' tags: "ITEM", "CAPTION1" ... "CAPTION10".
  static QString Tag(int iEdit);
  // Edit 0 the item, 1..10 the captions.
  void SetText(int iEdit, const QString& iText);
  QString Text(int iEdit) const {
    return iEdit >= 0 && iEdit <= client::kCaptionCount ? FTexts[std::size_t(iEdit)] : QString();
  }
  // The item to change instead of making one, by its name as the opener gave it.
  void SetEdited(const QString& iItem) { FEdited = iItem; }
  // The line "ATTRIBUTE=" + iList after the captions.
  void SetAttributes(const QString& iList) { FAttributes = iList; }
  client::TLines Request() const;
  // Sends it with its error shown; true when the server made the item.
  bool Create();
  // As Create, and true only when the reply has exactly one record with the field "Item": its
  // value, the name as the server wrote it, goes to oItem.
  bool Send(QString& oItem);

private:
  QString FDimension;
  std::optional<QString> FEdited;
  std::optional<QString> FAttributes;
  std::array<QString, client::kCaptionCount + 1> FTexts;
};

}  // namespace zelq::filters
