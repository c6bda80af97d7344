#pragma once
// What the studio's charts send and read, without Qt: the CONSOLIDATE RECORDS lines of their
// label (category) fields and number series up to the visual formula and filter lines, with
// the place of every label and series in the reply; the reply read into categories and points
// (a label's item reduced to its caption, labels joined by "/", zeros as gaps without Nulls);
// the data levels a user switches between; and the per-user settings of a chart, its labels
// and its series. Pure functions of their arguments; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/client/DataLines.h"
#include "zelq/client/IniStore.h"

namespace zelq::client {

// One label item of a chart as its request line sees it.
struct TChartLabelLine {
  bool Active = true;
  std::string Field, Caption, Format;
  TSortOrder Sort = soNone;
};

// An active label's DIMENSION line and, when sorted, its SORT line; nothing when inactive.
TLines ChartLabelLines(const TChartLabelLine& iLabel);
// A number series' line (its grouped form with groups, a date calculation or a date offset;
// CALCDOUBLE for a calculated number) and, when sorted, its SORT line; nothing for a binding
// of another kind.
TLines ChartSeriesLines(const TBinding& iSeries);

struct TChartRequest {
  TLines Lines;
  // Per label and per series: its field in the reply, -1 when it is not sent.
  std::vector<int> LabelFields, SeriesFields;
};

// The head (MaxRecords below 0 sent as 0), then every label's lines, then every series' lines.
TChartRequest ChartRequestLines(TRecordsHead iHead, const std::vector<TChartLabelLine>& iLabels,
                                const std::vector<TBinding>& iSeries);

// ---- the reply ----

// The part of a label's item after its first "=", the whole text without one ("DE=Germany"
// shows "Germany").
std::string LabelCaption(std::string_view iItem);

struct TChartData {
  // One a record: the active labels' captions joined by "/" ("" without active labels).
  std::vector<std::string> Categories;
  // One per active label (in label order), one caption a record.
  std::vector<std::vector<std::string>> LabelParts;
  // One per sent series (in series order), one value a record; none is a gap.
  std::vector<std::vector<std::optional<double>>> Points;
  int RecordCount() const { return int(Categories.size()); }
};

// The records of iTable by the places of iRequest: a label's field read as text, a series'
// as a number; a null cell, or with iNulls false a value of exactly 0, is a gap. Places outside
// the reply read as empty texts and gaps.
TChartData ReadChartData(const TCommandTable& iTable, const TChartRequest& iRequest, bool iNulls);

// The names of the data levels: iAll ("All", translated by the caller) and the captions of the
// active labels; none with fewer than two active labels (one level is no choice).
std::vector<std::string> ChartLevelNames(std::string_view iAll, const std::vector<std::string>& iLabelCaptions);

struct TChartLevel {
  std::vector<std::string> Categories;
  std::vector<std::vector<std::optional<double>>> Points;
  // Each category's first record (the record a click on it stands for).
  std::vector<int> Records;
};

// Level 0 is every record as its own category; level k the distinct captions of the k-th active
// label in the order they first come, each series' values of a caption combined by its
// calculation (fcMax the greatest, fcMin the least, else their sum; gaps left out, all gaps a
// gap). iCalcs: one a sent series (missing ones sum). A level out of range is level 0.
TChartLevel ChartLevel(const TChartData& iData, int iLevel, const std::vector<TFieldCalc>& iCalcs);

// ---- per-user settings ----

// The diagram names a chart's settings and its tool box use, in the tool box's order.
const std::vector<std::string>& ChartDiagramNames();

// iPrefix + view + "_" + table ("Chart_Chart1_Sales"); + "_Label_" uid; + "_Series_" uid.
std::string ChartSection(std::string_view iPrefix, std::string_view iView, std::string_view iTable);
std::string ChartLabelSection(std::string_view iPrefix, std::string_view iView, std::string_view iTable,
                              std::string_view iUID);
std::string ChartSeriesSection(std::string_view iPrefix, std::string_view iView, std::string_view iTable,
                               std::string_view iUID);

struct TChartLabelSettings {
  bool Active = true;
  std::string Field, FieldCaption;
};
struct TChartSeriesSettings {
  std::string Field, FieldCaption;
  TSortOrder SortOrder = soNone;  // the shown order of the points ("None", "Ascending", "Descending")
  bool Visible = true;
};

void SaveChartLabel(TIniStore& ioStore, std::string_view iSection, const TChartLabelSettings& iLabel);
void SaveChartSeries(TIniStore& ioStore, std::string_view iSection, const TChartSeriesSettings& iSeries);
// What the section holds over the current values (false: no such section, nothing changed);
// an unknown SortOrder text is none.
bool LoadChartLabel(const TIniStore& iStore, std::string_view iSection, TChartLabelSettings& ioLabel);
bool LoadChartSeries(const TIniStore& iStore, std::string_view iSection, TChartSeriesSettings& ioSeries);

}  // namespace zelq::client
