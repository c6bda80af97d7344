#pragma once
// The texts that a query's answer shows for the items of one dimension column.
#include <string>
#include <unordered_map>

#include "zelq/core/TextHelpers.h"
#include "zelq/dimensions/Item.h"

namespace zelq::tables {

// The texts of a dimension column's items in the column's format (the name alone for an
// empty format or NAME, else the name, "=" and the formatted text), each formatted once.
class TItemTexts {
public:
  explicit TItemTexts(const std::string& iFormat)
      : FFormat(iFormat), FPlain(iFormat.empty() || core::SameText(core::Trim(iFormat), "NAME")) {}
  const std::string& Text(const dimensions::TItem* iItem) {
    if (!iItem) return FEmpty;
    if (FPlain) return iItem->Name();
    auto [at, added] = FCache.try_emplace(iItem);
    if (added) at->second = iItem->Format(FFormat, true);
    return at->second;
  }

private:
  std::string FFormat;
  bool FPlain;
  std::unordered_map<const dimensions::TItem*, std::string> FCache;
  std::string FEmpty;
};

}  // namespace zelq::tables
