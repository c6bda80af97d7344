#include "zelq/dimensions/Item.h"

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
    iCommand.UnexpectedError(e.what(), 1110);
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

TPlaceholders& Placeholders() {
  static TPlaceholders placeholders;
  return placeholders;
}

}  // namespace

TDimension& DefaultDimension() { return Placeholders().Default; }
TItem& DefaultItem() { return *Placeholders().DefaultMember; }
TItem& TopItem() { return Placeholders().Top; }
TItem& ConvertErrorItem() { return Placeholders().ConvertError; }

}  // namespace zelq::dimensions
