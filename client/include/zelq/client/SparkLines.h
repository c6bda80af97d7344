#pragma once
// What both programs' spark grids send and the studio's keeps, without Qt: the CONSOLIDATE
// RECORDS lines up to the visual formula and filter lines, with the place of every column and
// value in the reply, and the studio's per-user settings of its columns and values (sections,
// keys, the order columns are moved back to). Pure functions of their arguments; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/DataLines.h"
#include "zelq/client/IniStore.h"

namespace zelq::client {

struct TSparkColumnLine {
  bool Active = true;
  bool Chart = false;
  std::string Field, Caption, Format;
  TSortOrder Sort = soNone;
};

struct TSparkValueLine {
  bool Visible = true;
  TBinding Binding;  // Kind fkDouble or fkCalcDouble; others are not sent
};

struct TSparkRequest {
  TLines Lines;
  // Per column and per value: its field in the reply, -1 when it is not sent.
  std::vector<int> ColumnFields, ValueFields;
  // Per column: its place among the reply's text columns, -1 for the chart column and for
  // columns that are not sent.
  std::vector<int> DataIndexes;
  // The chart column's field (-1: none), the text columns' fields in order, the sent values'
  // fields in order: what the reshaping of the reply takes.
  int ChartField = -1;
  int ChartColumn = -1;
  std::vector<int> DataFields, SeriesFields;
  std::vector<int> SeriesValues;  // the value each series comes from
};

// Where the two programs' spark grids ask differently: the studio's chart is the last of several
// chart columns (the earlier ones are sent but shown nowhere) and sends no sort line; Calverin's
// is the first (the later ones are text columns) and sends the sort line of a sorted chart.
struct TSparkRequestRules {
  bool FirstChart = false;
  bool ChartSorts = false;
};

// The head, a DIMENSION line (and a SORT line for a sorted text column) per active column, a
// line per visible number value; the chart column by the rules.
TSparkRequest SparkRequestLines(const TRecordsHead& iHead, const std::vector<TSparkColumnLine>& iColumns,
                                const std::vector<TSparkValueLine>& iValues, const TSparkRequestRules& iRules = {});

// ---- per-user settings ----

// "Spark_" view "_" table "_Column_" uid, and "_Value_" uid for a value.
std::string SparkColumnSection(std::string_view iView, std::string_view iTable, std::string_view iUID);
std::string SparkValueSection(std::string_view iView, std::string_view iTable, std::string_view iUID);

struct TSparkColumnSettings {
  bool Active = true, Chart = false;
  std::string Field, FieldCaption;
  int Index = 0;
  int Group = -1, Sort = -1;
  TSortOrder SortOrder = soNone;
  bool Visible = true;
  int Width = 80;
};
struct TSparkValueSettings {
  std::string Field, FieldCaption;
};

// Active, Chart, Field, FieldCaption, Index, Group, Sort, SortOrder, Visible, Width.
void SaveSparkColumn(TIniStore& ioStore, std::string_view iSection, const TSparkColumnSettings& iColumn);
void SaveSparkValue(TIniStore& ioStore, std::string_view iSection, const TSparkValueSettings& iValue);
// What the section holds over iCurrent (false: no such section, iCurrent kept). A file is
// input: a width of 0 or less, or an index outside 0 .. iCount - 1, keeps the current one.
bool LoadSparkColumn(const TIniStore& iStore, std::string_view iSection, int iCount, TSparkColumnSettings& ioColumn);
bool LoadSparkValue(const TIniStore& iStore, std::string_view iSection, TSparkValueSettings& ioValue);

// The new order of iCount columns when the remembered ones (column, index) are moved one after
// the other to their indexes, in ascending order of them (equal indexes in column order).
// Gives the columns' old positions in their new order.
std::vector<int> SettingsOrder(int iCount, std::vector<std::pair<int, int>> iMoves);

}  // namespace zelq::client
