/*
 * Turns the labels and series of a chart into request lines, reads the returned table into texts
 * and points, and groups these by one of the labels. ChartRequestLines notes which table field
 * each label and series will occupy, and ReadChartData relies on those numbers, so a table must be
 * read with the request that produced it. ChartLevel then works on the resulting data alone. The
 * section and Save/Load functions are independent of that path and keep chart settings in an INI
 * store.
 */
#include "zelq/client/ChartLines.h"

#include <algorithm>
#include <unordered_map>

#include "zelq/client/ComponentTexts.h"

namespace zelq::client {

// An inactive label gives no lines at all, which ChartRequestLines takes as a label without a
// field.
TLines ChartLabelLines(const TChartLabelLine& iLabel) {
  if (!iLabel.Active) return {};
  TBinding b;
  b.Kind = fkDimension;
  b.Field = iLabel.Field;
  b.Caption = iLabel.Caption;
  b.Format = iLabel.Format;
  b.Sort = iLabel.Sort;
  TLines l{BindingLine(b)};
  if (std::string sort = SortLine(b); !sort.empty()) l.push_back(std::move(sort));
  return l;
}

// A series whose kind fails IsDoubleKind gives no lines, so it gets no field and no points later.
TLines ChartSeriesLines(const TBinding& iSeries) {
  if (!IsDoubleKind(iSeries.Kind)) return {};
  TLines l{BindingLine(iSeries)};
  if (std::string sort = SortLine(iSeries); !sort.empty()) l.push_back(std::move(sort));
  return l;
}

TChartRequest ChartRequestLines(TRecordsHead iHead, const std::vector<TChartLabelLine>& iLabels,
                                const std::vector<TBinding>& iSeries) {
  // iHead is a copy, so a negative limit is raised to 0 without changing the caller's head.
  iHead.MaxRecords = std::max(0, iHead.MaxRecords);
  TChartRequest r;
  r.Lines = ConsolidateRecordsHead(iHead);
  int field = 0;
  // The field number advances once per label or series that wrote lines, since a sort line adds no
  // field of its own. Skipped ones get -1, which keeps LabelFields and SeriesFields parallel to
  // the input. An active label, an inactive label and one valid series give LabelFields {0, -1}
  // and SeriesFields {1}.
  const auto add = [&](const TLines& iLines, std::vector<int>& oFields) {
    if (iLines.empty()) {
      oFields.push_back(-1);
      return;
    }
    r.Lines.insert(r.Lines.end(), iLines.begin(), iLines.end());
    oFields.push_back(field++);
  };
  for (const TChartLabelLine& l : iLabels) add(ChartLabelLines(l), r.LabelFields);
  for (const TBinding& s : iSeries) add(ChartSeriesLines(s), r.SeriesFields);
  return r;
}

// Keeps what follows the first "=", or the whole text without one: "N1=North" gives "North", and
// "a=b=c" gives "b=c".
std::string LabelCaption(std::string_view iItem) {
  const std::size_t at = iItem.find('=');
  return std::string(at == std::string_view::npos ? iItem : iItem.substr(at + 1));
}

// Entries of -1 are left out, so LabelParts and Points can be shorter than the field lists of the
// request. A field number beyond the table still gets its entry, filled with empty texts or empty
// points, so the later ones keep their positions.
TChartData ReadChartData(const TCommandTable& iTable, const TChartRequest& iRequest, bool iNulls) {
  TChartData d;
  const int n = iTable.RecordCount();
  const auto inside = [&](int iField) { return iField >= 0 && iField < iTable.FieldCount(); };
  std::string scratch;
  for (int f : iRequest.LabelFields) {
    if (f < 0) continue;
    std::vector<std::string>& parts = d.LabelParts.emplace_back();
    parts.reserve(std::size_t(n));
    for (int r = 0; r < n; ++r)
      parts.push_back(inside(f) && !iTable.IsNull(r, f) ? LabelCaption(iTable.AsText(r, f, scratch)) : std::string());
  }
  d.Categories.resize(std::size_t(n));
  // Joins the label texts of a record with "/", such as "North/2024". An empty part keeps its
  // slash, and without labels every category is an empty text.
  for (int r = 0; r < n; ++r) {
    std::string& c = d.Categories[std::size_t(r)];
    for (std::size_t k = 0; k < d.LabelParts.size(); ++k) {
      if (k > 0) c += '/';
      c += d.LabelParts[k][std::size_t(r)];
    }
  }
  for (int f : iRequest.SeriesFields) {
    if (f < 0) continue;
    std::vector<std::optional<double>>& points = d.Points.emplace_back(std::size_t(n));
    if (!inside(f)) continue;
    for (int r = 0; r < n; ++r) {
      if (iTable.IsNull(r, f)) continue;
      const double v = iTable.Number(r, f);
      // Unless iNulls is set, a zero is treated like a null and leaves the point empty.
      if (!iNulls && v == 0) continue;
      points[std::size_t(r)] = v;
    }
  }
  return d;
}

std::vector<std::string> ChartLevelNames(std::string_view iAll, const std::vector<std::string>& iLabelCaptions) {
  // With fewer than two labels there is nothing to choose between. Otherwise index 0 is the text
  // for the whole chart and index k belongs to iLevel k of ChartLevel, provided the captions are
  // those of the labels in LabelParts.
  if (iLabelCaptions.size() < 2) return {};
  std::vector<std::string> names{std::string(iAll)};
  names.insert(names.end(), iLabelCaptions.begin(), iLabelCaptions.end());
  return names;
}

TChartLevel ChartLevel(const TChartData& iData, int iLevel, const std::vector<TFieldCalc>& iCalcs) {
  TChartLevel l;
  const int n = iData.RecordCount();
  // Level 0 and levels outside the labels give the data ungrouped, with each record standing for
  // itself.
  if (iLevel <= 0 || iLevel > int(iData.LabelParts.size())) {
    l.Categories = iData.Categories;
    l.Points = iData.Points;
    l.Records.resize(std::size_t(n));
    for (int r = 0; r < n; ++r) l.Records[std::size_t(r)] = r;
    return l;
  }
  const std::vector<std::string>& parts = iData.LabelParts[std::size_t(iLevel - 1)];
  std::unordered_map<std::string, std::size_t> place;
  // Holds the category index of each record. Categories keep the order of first appearance, and
  // Records names the first record of each. The parts N, S, N give the categories N and S, Records
  // 0 and 1, and the indexes 0, 1, 0.
  std::vector<std::size_t> of(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) {
    const auto [it, added] = place.emplace(parts[std::size_t(r)], l.Categories.size());
    if (added) {
      l.Categories.push_back(parts[std::size_t(r)]);
      l.Records.push_back(r);
    }
    of[std::size_t(r)] = it->second;
  }
  l.Points.reserve(iData.Points.size());
  for (std::size_t s = 0; s < iData.Points.size(); ++s) {
    // A series without a calculation of its own is summed, and so is one whose calculation is
    // neither fcMax nor fcMin.
    const TFieldCalc calc = s < iCalcs.size() ? iCalcs[s] : fcSum;
    std::vector<std::optional<double>>& points = l.Points.emplace_back(l.Categories.size());
    for (int r = 0; r < n; ++r) {
      const std::optional<double>& v = iData.Points[s][std::size_t(r)];
      if (!v) continue;
      std::optional<double>& p = points[of[std::size_t(r)]];
      // The first value starts the point, so a minimum is not pulled down by an initial 0 and a
      // category with only empty points stays empty. The values 5, empty, 3 give 8 as sum and 3 as
      // minimum.
      if (!p)
        p = *v;
      else if (calc == fcMax)
        p = std::max(*p, *v);
      else if (calc == fcMin)
        p = std::min(*p, *v);
      else
        *p += *v;
    }
  }
  return l;
}

const std::vector<std::string>& ChartDiagramNames() {
  static const std::vector<std::string> names{"Area", "Bar",         "Column",     "Line",
                                              "Pie",  "StackedArea", "StackedBar", "StackedColumn"};
  return names;
}

// There is no separator between prefix and view. Prefix P, view V and table T give "PV_T", and the
// label with UID 7 then has the section "PV_T_Label_7".
std::string ChartSection(std::string_view iPrefix, std::string_view iView, std::string_view iTable) {
  std::string s(iPrefix);
  s.append(iView).append("_").append(iTable);
  return s;
}

std::string ChartLabelSection(std::string_view iPrefix, std::string_view iView, std::string_view iTable,
                              std::string_view iUID) {
  return ChartSection(iPrefix, iView, iTable).append("_Label_").append(iUID);
}

std::string ChartSeriesSection(std::string_view iPrefix, std::string_view iView, std::string_view iTable,
                               std::string_view iUID) {
  return ChartSection(iPrefix, iView, iTable).append("_Series_").append(iUID);
}

void SaveChartLabel(TIniStore& s, std::string_view iSection, const TChartLabelSettings& l) {
  s.WriteBool(iSection, "Active", l.Active);
  s.WriteString(iSection, "Field", l.Field);
  s.WriteString(iSection, "FieldCaption", l.FieldCaption);
}

void SaveChartSeries(TIniStore& s, std::string_view iSection, const TChartSeriesSettings& v) {
  s.WriteString(iSection, "Field", v.Field);
  s.WriteString(iSection, "FieldCaption", v.FieldCaption);
  s.WriteString(iSection, "SortOrder", SortOrderToText(v.SortOrder));
  s.WriteBool(iSection, "Visible", v.Visible);
}

// Returns false and leaves l untouched when the section is missing. A missing key keeps the value
// already in l, so defaults must be filled in before the call.
bool LoadChartLabel(const TIniStore& s, std::string_view iSection, TChartLabelSettings& l) {
  if (!s.SectionExists(iSection)) return false;
  l.Active = s.ReadBool(iSection, "Active", l.Active);
  l.Field = s.ReadString(iSection, "Field", l.Field);
  l.FieldCaption = s.ReadString(iSection, "FieldCaption", l.FieldCaption);
  return true;
}

bool LoadChartSeries(const TIniStore& s, std::string_view iSection, TChartSeriesSettings& v) {
  if (!s.SectionExists(iSection)) return false;
  v.Field = s.ReadString(iSection, "Field", v.Field);
  v.FieldCaption = s.ReadString(iSection, "FieldCaption", v.FieldCaption);
  // The current order is turned into text to serve as the default, because the store holds the
  // order as text.
  v.SortOrder = TextToSortOrder(s.ReadString(iSection, "SortOrder", SortOrderToText(v.SortOrder)));
  v.Visible = s.ReadBool(iSection, "Visible", v.Visible);
  return true;
}

}  // namespace zelq::client
