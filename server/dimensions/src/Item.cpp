/*
 * Writes an item as one reply record, holds the shared Default, Top and ConvertError objects, and
 * works out the details of fixed items. An item reaches its database through its dimension, so
 * without a dimension it has none. Captions, attributes and link rows of a fixed item follow from
 * the dimension's kind and the item's number; where no such rule applies, the base class answers.
 */
#include "zelq/dimensions/Item.h"

#include <iterator>

#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::dimensions {

using namespace zelq::core;

TDatabase* TItem::Database() const { return FDimension ? FDimension->Database() : nullptr; }

void TItemValues::PutInto(TRecordWriter& ioRecords) const {
  ioRecords.Put(Item.Number());
  ioRecords.Put(Item.Name());
  ioRecords.Put(TCaptionValues{Item});
  ioRecords.Put(AttributesToText(AttributesOf(Item)));
}

void TItem::ShowItem(TCommand& iCommand) const {
  try {
    auto records = iCommand.Records(kItemFields);
    records.Add(TItemValues{*this});
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueItemShowItem);
  }
}

namespace {

struct TPlaceholders {
  TDimension Default{nullptr, dkDefault, 1};
  TItem Top{nullptr};
  TItem ConvertError{nullptr};
  TItem* DefaultMember = nullptr;
  TPlaceholders() {
    Default.SetGroup("Default");
    Default.SetName("Default");
    // The raw pointer is taken before the list gets ownership. Moving the unique_ptr leaves the
    // item at its address, so DefaultMember stays valid while the list keeps the item.
    auto item = std::make_unique<TItem>(&Default);
    item->SetName("Default");
    item->SetNumber(1);
    item->IncludeOption(ioFixedName);
    DefaultMember = item.get();
    Default.Items().Add(std::move(item));
    Top.SetName("Top");
    Top.SetNumber(1);
    Top.IncludeOption(ioFixedName);
    ConvertError.SetName("ConvertError");
    ConvertError.SetNumber(1);
    for (int i = 0; i < CaptionCount; ++i) SetCaptionOf(ConvertError, i, "ConvertError");
    ConvertError.IncludeOption(ioFixedName);
  }
};

// Built on the first call, so the accessors below return references to the same objects each time.
TPlaceholders& Placeholders() {
  static TPlaceholders placeholders;
  return placeholders;
}

}  // namespace

TDimension& DefaultDimension() { return Placeholders().Default; }
TItem& DefaultItem() { return *Placeholders().DefaultMember; }
TItem& TopItem() { return Placeholders().Top; }
TItem& ConvertErrorItem() { return Placeholders().ConvertError; }

const TLinkIndex* TFixedItem::Links() const {
  const TDimension* dimension = Dimension();
  if (!dimension) return nullptr;
  const auto& rows = dimension->LinkRows();
  constexpr std::size_t stride = std::size(DateLinkKinds);
  const std::int32_t index = FixedNumberIndex(dimension->Kind(), Number());
  // An item owns stride neighbouring rows. With a stride of 3, index 2 needs rows 6 to 8, so at
  // least 9 rows; a shorter table or a negative index gives null.
  if (index < 0 || (static_cast<std::size_t>(index) + 1) * stride > rows.size()) return nullptr;
  return rows.data() + static_cast<std::size_t>(index) * stride;
}

const std::string& TFixedItem::BuiltInText(int iSlot) const {
  const TDimensionKind kind = Dimension() ? Dimension()->Kind() : dkDefault;
  if (iSlot == 0) return FixedItemCaption1(kind, Number());
  // Caption2 of a day is the date in the server's fixed format, which its name is.
  if (iSlot == 1 && kind == dkDay) return Name();
  return TItem::BuiltInText(iSlot);
}

const TAttributeArray& TFixedItem::BuiltInAttributes() const {
  if (!Dimension() || Dimension()->Kind() != dkDay) return TItem::BuiltInAttributes();
  static const TAttributeArray last{{"LastDayOfMonth", "True"}}, other{{"LastDayOfMonth", "False"}};
  return IsLastDayOfMonth(Number()) ? last : other;
}

}  // namespace zelq::dimensions
