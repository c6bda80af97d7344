#include "zelq/dimensions/Item.h"

#include <array>

#include "zelq/core/Command.h"
#include "zelq/core/ParseHelpers.h"
#include "zelq/dimensions/Dimension.h"

namespace zelq::dimensions {

using namespace zelq::core;

TDatabase* TItem::Database() const { return FDimension ? FDimension->Database() : nullptr; }

void TItem::WriteItemFields(TCommand& iCommand, int iMore) {
  iCommand.WriteFields(13 + iMore);
  iCommand.WriteField("Number", fkInteger);
  iCommand.WriteField("Item", fkString);
  for (int i = 1; i <= CaptionCount; ++i) iCommand.WriteField("Caption" + std::to_string(i), fkString);
  iCommand.WriteField("Attributes", fkString);
}

void TItem::WriteItemValues(TCommand& iCommand) const {
  iCommand.WriteInteger(Number());
  iCommand.WriteString(Name());
  for (int i = 0; i < CaptionCount; ++i) iCommand.WriteString(CaptionOf(*this, i));
  iCommand.WriteString(AttributesToText(AttributesOf(*this)));
}

void TItem::ShowItem(TCommand& iCommand) const {
  try {
    WriteItemFields(iCommand);
    iCommand.InitRecords();
    WriteItemValues(iCommand);
    iCommand.WriteRecords(1);
    iCommand.Statistic().Value("Records", std::int32_t{1});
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

const std::string& TDayItem::BuiltInText(int iSlot) const {
  static const std::array<std::string, 7> days = [] {
    std::array<std::string, 7> r;
    for (int d = 1; d <= 7; ++d) r[static_cast<std::size_t>(d - 1)] = ShortDayName(d);
    return r;
  }();
  static const std::string empty;
  const std::int32_t n = Number();
  const TDate date{n / 10000, n / 100 % 100, n % 100};
  // Caption2 is the date in the server's fixed format, which the name of a day is.
  if (iSlot == 0 && IsValidDate(date)) return days[static_cast<std::size_t>(IsoWeekday(date) - 1)];
  if (iSlot == 1) return Name();
  return empty;
}

const core::TAttributeArray& TDayItem::BuiltInAttributes() const {
  static const core::TAttributeArray last{{"LastDayOfMonth", "True"}}, other{{"LastDayOfMonth", "False"}};
  return IsLastDayOfMonth(Number()) ? last : other;
}

}  // namespace zelq::dimensions
