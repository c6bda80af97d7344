#pragma once
// An item: one member of a dimension, the thing a table record names once per dimension.
// The item list of its dimension owns it (ItemList.h). Calendar and clock items of the
// fixed dimensions are TDateItem / TTimeItem: they reach their related items in the other
// fixed dimensions through a link row that their dimension keeps (Dimension.h).
// Not locked: read and changed under the lock of the database.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelq/core/Identifier.h"
#include "zelq/core/IdentifierFields.h"
#include "zelq/dimensions/Calendar.h"

namespace zelq::core {
class TCommand;
class TDatabase;
}  // namespace zelq::core

namespace zelq::dimensions {

class TDimension;

// What the dimension layer reads and writes of an identifier's captions and attributes,
// in one place, so that the identifier's storage may change beneath it.
inline const std::string& CaptionOf(const core::TIdentifier& iIdentifier, int iIndex) {
  return iIdentifier.Caption(iIndex);
}
inline void SetCaptionOf(core::TIdentifier& iIdentifier, int iIndex, std::string iCaption) {
  iIdentifier.SetCaption(iIndex, std::move(iCaption));
}
inline void SetCaptionsOf(core::TIdentifier& iIdentifier, const core::TCaptionArray& iCaptions) {
  iIdentifier.SetCaptions(iCaptions);
}
inline core::TCaptionArray CaptionsOf(const core::TIdentifier& iIdentifier) { return iIdentifier.Captions(); }
inline core::TCaptionTextArray CaptionTextsOf(const core::TIdentifier& iIdentifier) {
  return iIdentifier.CaptionTexts();
}
inline void SetCaptionTextsOf(core::TIdentifier& iIdentifier, const core::TCaptionTextArray& iTexts) {
  iIdentifier.SetCaptionTexts(iTexts);
}
inline const core::TAttributeArray& AttributesOf(const core::TIdentifier& iIdentifier) {
  return iIdentifier.Attributes();
}
inline void SetAttributesOf(core::TIdentifier& iIdentifier, core::TAttributeArray iAttributes) {
  iIdentifier.ReplaceAttributes(std::move(iAttributes));
}

class TItem : public core::TIdentifier {
public:
  explicit TItem(TDimension* iDimension) : FDimension(iDimension) {}
  TDimension* Dimension() const { return FDimension; }
  core::TDatabase* Database() const;
  virtual bool IsDateTime() const { return false; }

  // The 13 fields of the item record (Number, Item, Caption1..10, Attributes), which answers
  // that say more of an item add their fields to; TItemValues fills them.
  static constexpr auto kItemFields = core::TReplySchema({{"Number", core::fkInteger}, {"Item", core::fkString}}) +
                                      core::kCaptionFields + core::TReplySchema({{"Attributes", core::fkString}});
  // The record alone, with Records=1 and "OK".
  void ShowItem(core::TCommand& iCommand) const;

private:
  TDimension* FDimension;
};

// An item's values in the fields of TItem::kItemFields, as one value of a record.
struct TItemValues {
  static constexpr std::size_t Width = TItem::kItemFields.Fields.size();
  const TItem& Item;
  void PutInto(core::TRecordWriter& ioRecords) const;
};

// A position in a link row; NoLink where the row holds none (no related item, or one
// whose position the row is too narrow for, which is then worked out from the numbers).
using TLinkIndex = std::uint16_t;
inline constexpr TLinkIndex NoLink = 0xFFFF;

// A calendar or clock item of a fixed dimension. Its dimension keeps the items in one block
// (ItemList.h) and the link rows of calendar items (Dimension.h); the item stores neither:
// its row follows from its number. Its built-in captions and the attribute
// "LastDayOfMonth" of days follow from its number too, so they are computed, not stored,
// until a user changes them (UseBuiltInDetails).
class TFixedItem : public TItem {
public:
  using TItem::TItem;
  bool IsDateTime() const override { return true; }
  // The positions of the related items in the fixed dimensions, in the order of
  // DateLinkKinds; null for clock items, whose links are worked out from their numbers.
  const TLinkIndex* Links() const;

protected:
  const std::string& BuiltInText(int iSlot) const override;
  const core::TAttributeArray& BuiltInAttributes() const override;
};

class TDateItem : public TFixedItem {
public:
  using TFixedItem::TFixedItem;
};
class TTimeItem : public TFixedItem {
public:
  using TFixedItem::TFixedItem;
};

// The placeholders shared by the whole server (made on first use, never in a database):
// the default dimension with its item "Default", the item "Top" of every record store's
// root, and "ConvertError", the answer of every conversion that has none.
TDimension& DefaultDimension();
TItem& DefaultItem();
TItem& TopItem();
TItem& ConvertErrorItem();

}  // namespace zelq::dimensions
