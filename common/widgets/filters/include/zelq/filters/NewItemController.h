#pragma once
// The logic of the new item dialogs (no widgets here): CREATE ITEM with the dimension, the item
// and all ten captions, empty ones too, each without "=", "[" and "]". User-interface thread
// only.
#include <QString>
#include <array>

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
  client::TLines Request() const;
  // Sends it with its error shown; true when the server made the item.
  bool Create();

private:
  QString FDimension;
  std::array<QString, client::kCaptionCount + 1> FTexts;
};

}  // namespace zelq::filters
