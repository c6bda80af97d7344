#include "zelq/client/SparkLines.h"

#include <algorithm>

#include "zelq/client/ComponentTexts.h"

namespace zelq::client {

TSparkRequest SparkRequestLines(const TRecordsHead& iHead, const std::vector<TSparkColumnLine>& iColumns,
                                const std::vector<TSparkValueLine>& iValues, const TSparkRequestRules& iRules) {
  TSparkRequest r;
  r.Lines = ConsolidateRecordsHead(iHead);
  r.ColumnFields.assign(iColumns.size(), -1);
  r.DataIndexes.assign(iColumns.size(), -1);
  r.ValueFields.assign(iValues.size(), -1);
  int field = 0;
  for (std::size_t i = 0; i < iColumns.size(); ++i) {
    const TSparkColumnLine& c = iColumns[i];
    if (!c.Active) continue;
    TBinding b;
    b.Kind = fkDimension;
    b.Field = c.Field;
    b.Caption = c.Caption;
    b.Format = c.Format;
    b.Sort = c.Sort;
    const bool chart = c.Chart && !(iRules.FirstChart && r.ChartField >= 0);
    r.Lines.push_back(BindingLine(b));
    if (!chart || iRules.ChartSorts)
      if (std::string sort = SortLine(b); !sort.empty()) r.Lines.push_back(std::move(sort));
    r.ColumnFields[i] = field;
    if (chart) {
      r.ChartField = field;
      r.ChartColumn = int(i);
    } else {
      r.DataIndexes[i] = int(r.DataFields.size());
      r.DataFields.push_back(field);
    }
    ++field;
  }
  for (std::size_t i = 0; i < iValues.size(); ++i) {
    const TSparkValueLine& v = iValues[i];
    if (!v.Visible || !IsDoubleKind(v.Binding.Kind)) continue;
    r.Lines.push_back(BindingLine(v.Binding));
    r.ValueFields[i] = field;
    r.SeriesFields.push_back(field);
    r.SeriesValues.push_back(int(i));
    ++field;
  }
  return r;
}

namespace {
std::string Section(std::string_view iView, std::string_view iTable, std::string_view iWhat, std::string_view iUID) {
  std::string s = "Spark_";
  s.append(iView).append("_").append(iTable).append(iWhat).append(iUID);
  return s;
}
}  // namespace

std::string SparkColumnSection(std::string_view iView, std::string_view iTable, std::string_view iUID) {
  return Section(iView, iTable, "_Column_", iUID);
}

std::string SparkValueSection(std::string_view iView, std::string_view iTable, std::string_view iUID) {
  return Section(iView, iTable, "_Value_", iUID);
}

void SaveSparkColumn(TIniStore& s, std::string_view iSection, const TSparkColumnSettings& c) {
  s.WriteBool(iSection, "Active", c.Active);
  s.WriteBool(iSection, "Chart", c.Chart);
  s.WriteString(iSection, "Field", c.Field);
  s.WriteString(iSection, "FieldCaption", c.FieldCaption);
  s.WriteInteger(iSection, "Index", c.Index);
  s.WriteInteger(iSection, "Group", c.Group);
  s.WriteInteger(iSection, "Sort", c.Sort);
  s.WriteString(iSection, "SortOrder", SortOrderToText(c.SortOrder));
  s.WriteBool(iSection, "Visible", c.Visible);
  s.WriteInteger(iSection, "Width", c.Width);
}

void SaveSparkValue(TIniStore& s, std::string_view iSection, const TSparkValueSettings& v) {
  s.WriteString(iSection, "Field", v.Field);
  s.WriteString(iSection, "FieldCaption", v.FieldCaption);
}

bool LoadSparkColumn(const TIniStore& s, std::string_view iSection, int iCount, TSparkColumnSettings& c) {
  if (!s.SectionExists(iSection)) return false;
  c.Active = s.ReadBool(iSection, "Active", c.Active);
  c.Chart = s.ReadBool(iSection, "Chart", c.Chart);
  c.Field = s.ReadString(iSection, "Field", c.Field);
  c.FieldCaption = s.ReadString(iSection, "FieldCaption", c.FieldCaption);
  c.Group = std::max(-1, s.ReadInteger(iSection, "Group", c.Group));
  c.Sort = std::max(-1, s.ReadInteger(iSection, "Sort", c.Sort));
  c.SortOrder = TextToSortOrder(s.ReadString(iSection, "SortOrder", SortOrderToText(c.SortOrder)));
  c.Visible = s.ReadBool(iSection, "Visible", c.Visible);
  if (const int w = s.ReadInteger(iSection, "Width", c.Width); w > 0) c.Width = w;
  if (const int i = s.ReadInteger(iSection, "Index", c.Index); i >= 0 && i < iCount) c.Index = i;
  return true;
}

bool LoadSparkValue(const TIniStore& s, std::string_view iSection, TSparkValueSettings& v) {
  if (!s.SectionExists(iSection)) return false;
  v.Field = s.ReadString(iSection, "Field", v.Field);
  v.FieldCaption = s.ReadString(iSection, "FieldCaption", v.FieldCaption);
  return true;
}

std::vector<int> SettingsOrder(int iCount, std::vector<std::pair<int, int>> iMoves) {
  std::vector<int> order(std::size_t(std::max(0, iCount)));
  for (int i = 0; i < iCount; ++i) order[std::size_t(i)] = i;
  std::stable_sort(iMoves.begin(), iMoves.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [column, index] : iMoves) {
    const auto at = std::find(order.begin(), order.end(), column);
    if (at == order.end()) continue;
    order.erase(at);
    const int to = std::clamp(index, 0, int(order.size()));
    order.insert(order.begin() + to, column);
  }
  return order;
}

}  // namespace zelq::client
