#include "zelq/client/TableLines.h"

#include "zelq/client/TextHelpers.h"
#include "zelq/client/Value.h"

namespace zelq::client {

TLines TableViewRequest(const TRecordsHead& iHead, const std::vector<TTableColumnLine>& iColumns,
                        std::vector<int>& oFieldIndexes) {
  TLines lines = ConsolidateRecordsHead(iHead);
  oFieldIndexes.assign(iColumns.size(), -1);
  int field = 0;
  for (std::size_t i = 0; i < iColumns.size(); ++i) {
    if (!iColumns[i].Active) continue;
    lines.push_back(BindingLine(iColumns[i].Binding));
    if (std::string sort = SortLine(iColumns[i].Binding); !sort.empty()) lines.push_back(std::move(sort));
    oFieldIndexes[i] = field++;
  }
  return lines;
}

TLines TableViewWriteRequest(const TCellWrite& iWrite) {
  TLines lines = SetRecordHead(iWrite.Table, iWrite.Field, iWrite.Value, iWrite.Subtable);
  lines.insert(lines.end(), iWrite.FilterLines.begin(), iWrite.FilterLines.end());
  for (const auto& [dimension, text] : iWrite.Items) lines.push_back(ItemLine(dimension, NameOfPair(text)));
  lines.insert(lines.end(), iWrite.GroupLines.begin(), iWrite.GroupLines.end());
  if (std::string offset = DateOffsetLine(iWrite.DateOffset); !offset.empty()) lines.push_back(std::move(offset));
  return lines;
}

bool TypedNumber(std::string_view iText, std::string& oValue) {
  std::string value = Trim(iText);
  if (value.empty()) value = "0";
  if (!CheckInputValue(true, value)) return false;
  oValue = FloatToText(InputNumber(value));
  return true;
}

}  // namespace zelq::client
