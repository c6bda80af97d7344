#include "Catalogue/Catalogue.h"

#include <map>

#include "zelq/model/PropertyLists.h"

namespace zelq::components {

using model::TComponentClass;

namespace {

// What the notices and the inspector read of a class.
enum TRowFlag : unsigned {
  rfFilter = 1,         // a filter component: outside a worksheet it sends no notices
  rfDirectRefresh = 2,  // takes new direct values after a load or a refresh
  rfFilterBase = 4,     // shares the inspector row of the studio's filter base class TIntFilter
  rfPage = 8,           // a page of a tabs control (the designer's role drPage)
};

struct TRow {
  const char* Class;
  const char* Caption;
  int Image;
  const char* Page;  // palette group, or null
  const char* Entry;
  const char* EntryCaption;
  int Order;
  unsigned Flags = 0;
  // The button actions that reach a component of the class as their target (Parameter1),
  // blank-separated; an action names no class of its own.
  const char* Targets = "";
  // The context menu's Insert commands that put a data component's content into one of the
  // class, blank-separated.
  const char* Inserts = "";
};

// The studio's kinds (class, caption, picture) and their palette entries in palette order.
constexpr TRow kStudio[] = {
    {"TIntADOCommand", "ADO Command", 205, nullptr, nullptr, nullptr, 0},
    {"TIntADODatabase", "ADO Database", 10, nullptr, nullptr, nullptr, 0},
    {"TIntADOJoin", "ADO Join", 203, nullptr, nullptr, nullptr, 0},
    {"TIntADOQuery", "ADO Query", 204, nullptr, nullptr, nullptr, 0},
    {"TIntAttributesFilter", "Attributes Filter", 185, "Filter", "AttributesFilter", "Attributes Filter", 102,
     rfFilter},
    {"TIntButton", "Button", 201, "Navigation", "Button", "Button", 400},
    {"TIntChart", "Chart", 78, "Data", "Chart", "Chart", 203, 0, "baZoom"},
    {"TIntChartView", "Chart", 78, nullptr, nullptr, nullptr, 0, 0, "baCustomize baDimension baSubtable"},
    {"TIntCommand", "Command", 205, nullptr, nullptr, nullptr, 0},
    {"TIntContainer", "Container", 207, nullptr, nullptr, nullptr, 0},
    {"TIntFieldFilter", "Fields Filter", 185, "Filter", "FieldFilter", "Field Filter", 103, rfFilter | rfFilterBase},
    {"TIntFilterInfo", "Filter Info", 185, "Filter", "FilterInfo", "Filter Info", 105},
    {"TIntFlowChart", "Flow Chart", 159, "Worksheet", "FlowChart", "Flow Chart", 308, rfDirectRefresh, "",
     "InsertFlowChart"},
    {"TIntFrame", "Worksheet", 210, nullptr, nullptr, nullptr, 0},
    {"TIntGauge", "Gauge", 193, "Data", "Gauge", "Gauge", 211, 0, "baSubtable"},
    {"TIntGrid", "Grid", 155, nullptr, nullptr, nullptr, 0},
    {"TIntImage", "Image", 132, "Worksheet", "Image", "Image", 303, 0, "baZoom"},
    {"TIntImportDimension", "Import Dimension", 202, nullptr, nullptr, nullptr, 0},
    {"TIntImportTable", "Import Table", 202, nullptr, nullptr, nullptr, 0},
    {"TIntImportTree", "Import Tree", 202, nullptr, nullptr, nullptr, 0},
    {"TIntItemsFilter", "Items Filter", 185, "Filter", "ItemsFilter", "Items Filter", 100, rfFilter | rfFilterBase},
    {"TIntLabel", "Label", 107, nullptr, nullptr, nullptr, 0},
    {"TIntLocalTable", "Local Table", 72, nullptr, nullptr, nullptr, 0},
    {"TIntMail", "Mail", 206, nullptr, nullptr, nullptr, 0},
    {"TIntMap", "Map", 190, "Data", "Map", "Map", 208, 0, "baCustomize baSubtable baZoom"},
    {"TIntMapChart", "Map Chart", 191, "Data", "MapChart", "Map Chart", 209, 0, "baSubtable baZoom"},
    {"TIntMultiChart", "Multi Chart", 187, "Data", "MultiChart", "Multi Chart", 204, 0,
     "baCustomize baDimension baSubtable baZoom"},
    {"TIntPage", "Tab", 197, nullptr, nullptr, nullptr, 0, rfPage},
    {"TIntPageControl", "Tabs", 196, "Worksheet", "PageControl", "Tabs", 301},
    {"TIntPivot", "Pivot", 188, "Data", "Pivot", "Pivot", 206, 0, "baSubtable"},
    {"TIntPivotChart", "Pivot Chart", 189, "Data", "PivotChart", "Pivot Chart", 207, 0, "baZoom"},
    {"TIntPivotChartView", "Pivot Chart", 189, nullptr, nullptr, nullptr, 0},
    {"TIntRichEdit", "Format Text", 199, "Worksheet", "RichEdit", "Format Text", 307, rfDirectRefresh, "",
     "InsertRichEdit"},
    {"TIntScheduler", "Scheduler", 194, "Data", "Scheduler", "Scheduler", 212, 0, "baSubtable baZoom"},
    {"TIntScript", "Script", 134, nullptr, nullptr, nullptr, 0, 0, "baScript"},
    {"TIntSpark", "Spark", 192, "Data", "Spark", "Spark", 210},
    {"TIntSparkColumn", "Spark Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntSparkView", "Spark", 192, nullptr, nullptr, nullptr, 0, 0,
     "baCustomize baDimension baSparkDimension baSubtable"},
    {"TIntSpreadSheet", "Spreadsheet", 198, "Worksheet", "SpreadSheet", "Spreadsheet", 304, rfDirectRefresh, "",
     "InsertSpreadSheet"},
    {"TIntSpreadSheetChart", "Spreadsheet Chart", 263, "Worksheet", "SpreadSheetChart", "Spreadsheet Chart", 305, 0,
     "baZoom"},
    {"TIntSpreadSheetWaterfall", "Spreadsheet Waterfall", 195, "Worksheet", "SpreadSheetWaterfall",
     "Spreadsheet Waterfall", 306, 0, "baZoom"},
    {"TIntTable", "Table", 72, "Data", "Table", "Table", 201},
    {"TIntTableColumn", "Table Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTableFilter", "Table Filter", 185, "Filter", "TableFilter", "Table Filter", 104, rfFilter},
    {"TIntTableView", "Table", 72, nullptr, nullptr, nullptr, 0, 0, "baCustomize baDimension baInput baSubtable"},
    {"TIntText", "Text", 244, nullptr, nullptr, nullptr, 0},
    {"TIntTiles", "Tiles", 200, "Navigation", "Tiles", "Tiles", 401, rfDirectRefresh},
    {"TIntTree", "Tree", 157, "Data", "Tree", "Tree", 205, 0, "baCustomize baInput baSubtable baSubtree baTree"},
    {"TIntTreeColumn", "Tree Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTreeFilter", "Tree Filter", 185, "Filter", "TreeFilter", "Tree Filter", 101, rfFilter | rfFilterBase},
    {"TIntValue", "Value", 209, "Data", "Value", "Value", 200, 0, "baSubtable"},
    {"TIntVerticalTable", "Vertical Table", 249, "Data", "VerticalTable", "Vertical Table", 202, 0, "baSubtable"},
    {"TIntVerticalTableRow", "Vertical Table Row", -1, nullptr, nullptr, nullptr, 0},
};

// The presenter's classes (its registration list less the frame, grid, label, panel and
// splitter, which are built) with their palette entries.
constexpr TRow kPresenter[] = {
    {"TIntAreaSeries", "Area Series", 46, nullptr, nullptr, nullptr, 0},
    {"TIntAttributesFilter", "Attributes Filter", 35, "Filter", "AttributesFilter", "Attributes Filter", 102, rfFilter},
    {"TIntBarSeries", "Bar Series", 43, nullptr, nullptr, nullptr, 0},
    {"TIntButton", "Button", 42, "Navigation", "Button", "Button", 400},
    {"TIntChart", "Chart", 43, "Data", "Chart", "Chart", 202, 0, "baDimension baShare baSubtable baZoom"},
    {"TIntFieldFilter", "Field Filter", 35, "Filter", "FieldFilter", "Field Filter", 103, rfFilter},
    {"TIntFrame", "Worksheet", 65, nullptr, nullptr, nullptr, 0},
    {"TIntGrid", "Grid", 54, nullptr, nullptr, nullptr, 0},
    {"TIntHorizBarSeries", "Horizontal Bar Series", 47, nullptr, nullptr, nullptr, 0},
    {"TIntImage", "Image", 55, "Worksheet", "Image", "Image", 303},
    {"TIntItemsFilter", "Items Filter", 35, "Filter", "ItemsFilter", "Items Filter", 100, rfFilter},
    {"TIntLabel", "Label", 13, nullptr, nullptr, nullptr, 0},
    {"TIntLine", "Line", -1, nullptr, nullptr, nullptr, 0},
    {"TIntLineSeries", "Line Series", 44, nullptr, nullptr, nullptr, 0},
    {"TIntMapChart", "Map Chart", 16, "Data", "MapChart", "Map Chart", 204, 0, "baShare baSubtable baZoom"},
    {"TIntPanel", "Panel", 67, nullptr, nullptr, nullptr, 0},
    {"TIntPanelSplitter", "Splitter", -1, nullptr, nullptr, nullptr, 0},
    {"TIntPieSeries", "Pie Series", 45, nullptr, nullptr, nullptr, 0},
    {"TIntSpark", "Spark", 48, "Data", "Spark", "Spark", 205, 0,
     "baCustomize baDimension baDrilldown baEdit baScrollDown baScrollLeft baScrollRight baScrollUp baShare "
     "baSparkDimension baSubtable"},
    {"TIntSparkColumn", "Spark Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTab", "Tab", 66, nullptr, nullptr, nullptr, 0, rfPage},
    {"TIntTabControl", "Tabs", 32, "Worksheet", "TabControl", "Tabs", 301},
    {"TIntTable", "Table", 14, "Data", "Table", "Table", 201, 0,
     "baCustomize baDimension baDrilldown baEdit baInput baScrollDown baScrollLeft baScrollRight baScrollUp baShare "
     "baSubtable"},
    {"TIntTableFilter", "Table Filter", 35, "Filter", "TableFilter", "Table Filter", 104, rfFilter},
    {"TIntTableColumn", "Table Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTile", "Tile", 21, "Navigation", "Tile", "Tile", 401, rfDirectRefresh},
    {"TIntTree", "Tree", 15, "Data", "Tree", "Tree", 203, 0,
     "baCustomize baDrilldown baEdit baInput baScrollDown baScrollLeft baScrollRight baScrollUp baShare baSubtable "
     "baSubtree baTree"},
    {"TIntTreeColumn", "Tree Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTreeFilter", "Tree Filter", 35, "Filter", "TreeFilter", "Tree Filter", 101, rfFilter},
    {"TIntValue", "Value", 33, "Data", "Value", "Value", 200, 0, "baSubtable"},
    {"TIntVertScrollBox", "Scroll Box", -1, nullptr, nullptr, nullptr, 0},
};

// What a drop of a palette entry does: size mode, name base and follow-up, by program.
struct TDropRow {
  const char* Entry;
  int Size;
  const char* Base;
  const char* FollowUp;
};

constexpr TDropRow kStudioDrops[] = {
    {"AttributesFilter", 0, "", "DimensionReference"},
    {"Button", 0, "", "AfterDrop"},
    {"Chart", 3, "IntChart", "AfterDropData"},
    {"FieldFilter", 0, "", "FieldReference"},
    {"FilterInfo", 1, "", "AfterDrop"},
    {"FlowChart", 3, "", ""},
    {"Gauge", 0, "", "AfterDropData"},
    {"Image", 0, "", "OpenEditor"},
    {"ItemsFilter", 0, "", "DimensionReferenceActual"},
    {"Map", 3, "", "AfterDropData"},
    {"MapChart", 3, "", "AfterDropData"},
    {"MultiChart", 3, "", "AfterDropData"},
    {"PageControl", 3, "", "AfterDrop"},
    {"Pivot", 3, "", "AfterDropData"},
    {"PivotChart", 3, "IntPivot", "PivotReference"},
    {"RichEdit", 3, "", ""},
    {"Scheduler", 3, "", "AfterDropData"},
    {"Spark", 3, "IntSpark", "AfterDropData"},
    {"SpreadSheet", 3, "", ""},
    {"SpreadSheetChart", 3, "", "AfterDrop"},
    {"SpreadSheetWaterfall", 3, "", "AfterDrop"},
    {"Table", 3, "IntTable", "AfterDropData"},
    {"TableFilter", 2, "", "AfterDrop"},
    {"Tiles", 3, "", ""},
    {"Tree", 3, "", "AfterDropData"},
    {"TreeFilter", 0, "", "TreeFilterReference"},
    {"Value", 0, "", "AfterDropData"},
    {"VerticalTable", 3, "", "AfterDropData"},
};

constexpr TDropRow kPresenterDrops[] = {
    {"AttributesFilter", 0, "", "DimensionReferenceActual"},
    {"Button", 0, "", "AfterDrop"},
    {"Chart", 3, "", "AfterDropData"},
    {"FieldFilter", 0, "", "FieldReference"},
    {"Image", 0, "", "OpenEditor"},
    {"ItemsFilter", 0, "", "DimensionReferenceActual"},
    {"MapChart", 3, "", "AfterDropData"},
    {"Spark", 3, "", "AfterDropData"},
    {"TabControl", 3, "", "AfterDrop"},
    {"Table", 3, "", "AfterDropData"},
    {"TableFilter", 1, "", "AfterDrop"},
    {"Tile", 0, "", "AfterDrop"},
    {"Tree", 3, "", "AfterDropData"},
    {"TreeFilter", 0, "", "TreeFilterReference"},
    {"Value", 0, "", "AfterDropData"},
};

// The database nodes a drop on a grid makes into a component of the class, by program: node
// kind, size mode, settings, follow-up, whether an empty frame takes it.
struct TNodeRow {
  const char* Class;
  model::TDatabaseDrop Drop;
};

const std::vector<TNodeRow>& StudioNodeRows() {
  static const std::vector<TNodeRow> rows = {
      {"TIntButton",
       {"Calculation",
        {},
        3,
        {{"Action", "baDatabaseCalculation"}, {"Caption", "{Name}"}, {"Parameter1", "{Name}"}},
        ""}},
      {"TIntButton",
       {"Script", {}, 0, {{"Action", "baDatabaseScript"}, {"Caption", "{Name}"}, {"Parameter1", "{Name}"}}, ""}},
      {"TIntItemsFilter", {"Dimension", {}, 0, {{"Reference", "{Name}"}}, "UpdateActual"}},
      {"TIntFieldFilter", {"Double", {}, 0, {{"FilterKind", "fkNumber"}, {"Reference", "{Name}"}}, ""}},
      {"TIntFieldFilter", {"String", {}, 0, {{"FilterKind", "fkText"}, {"Reference", "{Name}"}}, ""}},
      {"TIntTable", {"Subtable", {}, 3, {{"Table", "{Owner}"}, {"Subtable", "{Name}"}}, "TableConnect"}},
      {"TIntTable", {"Table", {}, 3, {{"Table", "{Name}"}}, "TableConnect"}},
      {"TIntTreeFilter", {"Subtree", {}, 0, {{"Reference", "{OwnerOwner}={Owner}"}, {"Subtree", "{Name}"}}, ""}},
      {"TIntTreeFilter", {"Tree", {}, 0, {{"Reference", "{Owner}={Name}"}}, ""}},
  };
  return rows;
}

const std::vector<TNodeRow>& PresenterNodeRows() {
  static const std::vector<TNodeRow> rows = {
      {"TIntItemsFilter", {"Dimension", {}, 0, {{"Reference", "{Name}"}}, "UpdateActual", true}},
      {"TIntFieldFilter", {"Double", {}, 0, {{"Reference", "{Name}"}, {"FilterKind", "fkNumber"}}, "", false}},
      {"TIntFieldFilter", {"String", {}, 0, {{"Reference", "{Name}"}, {"FilterKind", "fkText"}}, "", false}},
      {"TIntTable", {"Subtable", {}, 3, {{"Table", "{Owner}"}, {"Subtable", "{Name}"}}, "TableConnect", true}},
      {"TIntTable", {"Table", {}, 3, {{"Table", "{Name}"}}, "TableConnect", true}},
      {"TIntTreeFilter", {"Subtree", {}, 0, {{"Reference", "{OwnerOwner}={Owner}"}, {"Subtree", "{Name}"}}, "", true}},
      {"TIntTreeFilter", {"Tree", {}, 0, {{"Reference", "{Owner}={Name}"}}, "", true}},
  };
  return rows;
}

// What the field picker offers a component of the class and how it adds a field, by program.
struct TFieldRow {
  const char* Class;
  model::TFieldRule Rule;
};
using model::faColumn, model::faColumnOrValue, model::faField, model::faRow, model::faValue;

constexpr TFieldRow kStudioFields[] = {
    {"TIntChartView", {true, true, false, true, faField, true}},
    {"TIntGauge", {false, true, false, false, faField, true}},
    {"TIntMap", {false, true, false, false, faValue, true}},
    {"TIntMapChart", {false, true, false, false, faValue, false}},
    {"TIntMultiChart", {true, true, false, true, faField, true}},
    {"TIntPivot", {true, true, true, true, faField, true}},
    {"TIntScheduler", {true, true, true, true, faField, true}},
    {"TIntSparkView", {true, true, false, true, faColumnOrValue, true}},
    {"TIntTableView", {true, true, true, true, faColumn, true}},
    {"TIntTree", {false, true, true, false, faColumn, true}},
    {"TIntValue", {false, true, false, false, faValue, true}},
    {"TIntVerticalTable", {true, true, true, true, faRow, true}},
};

constexpr TFieldRow kPresenterFields[] = {
    {"TIntChart", {true, true, false, true, faField, true}},
    {"TIntMapChart", {false, true, false, false, faValue, false}},
    {"TIntSpark", {true, true, false, true, faColumnOrValue, false}},
    {"TIntTable", {true, true, true, true, faColumn, true}},
    {"TIntTree", {false, true, true, false, faColumn, true}},
    {"TIntValue", {false, true, false, false, faValue, true}},
};

template <std::size_t N>
std::optional<model::TFieldRule> FieldRuleOf(const QString& iClass, const TFieldRow (&iRows)[N]) {
  for (const TFieldRow& r : iRows)
    if (iClass == QLatin1String(r.Class)) return r.Rule;
  return std::nullopt;
}

template <std::size_t N>
void AddDrop(model::TPaletteEntry& ioEntry, const TDropRow (&iRows)[N]) {
  for (const TDropRow& d : iRows)
    if (ioEntry.Name == d.Entry) {
      ioEntry.Size = d.Size;
      ioEntry.NameBase = d.Base;
      ioEntry.FollowUp = d.FollowUp;
    }
}

TComponentClass ClassOf(const TRow& r) {
  TComponentClass c;
  c.ClassName = r.Class;
  c.Caption = r.Caption;
  c.Image = r.Image;
  if (r.Page) c.Palette = {r.Page, r.Entry, r.EntryCaption, r.Order, 0, {}, {}};
  c.Filter = r.Flags & rfFilter;
  c.DirectRefresh = r.Flags & rfDirectRefresh;
  if (r.Flags & rfFilterBase) c.Ancestors = {"TIntFilter"};
  if (r.Flags & rfPage) c.DesignRole = model::drPage;
  c.InsertTargets = QString(r.Inserts).split(' ', Qt::SkipEmptyParts);
  return c;
}

widgets::TKindDescriptor& RowOf(widgets::TKindTable& ioTable, const QString& iClass) {
  if (!ioTable.Find(iClass)) ioTable.Add({iClass, {}, {}, {}});
  return const_cast<widgets::TKindDescriptor&>(*ioTable.Find(iClass));
}

}  // namespace

QStringList ButtonTargets(widgets::TProgram iProgram, const QString& iClass) {
  using TTargets = std::map<QString, QStringList>;
  auto targetsOf = [](auto& iRows) {
    TTargets targets;
    for (const TRow& r : iRows) targets[r.Class] = QString(r.Targets).split(' ', Qt::SkipEmptyParts);
    return targets;
  };
  static const TTargets studio = targetsOf(kStudio);
  static const TTargets presenter = targetsOf(kPresenter);
  const TTargets& targets = iProgram == widgets::prStudio ? studio : presenter;
  const auto at = targets.find(iClass);
  return at == targets.end() ? QStringList() : at->second;
}

bool AnswersAction(widgets::TProgram iProgram, const model::TComponentClass& iClass, const QString& iAction) {
  if (ButtonTargets(iProgram, iClass.ClassName).contains(iAction)) return true;
  for (const QString& a : iClass.Ancestors)
    if (ButtonTargets(iProgram, a).contains(iAction)) return true;
  return false;
}

std::vector<model::TDatabaseDrop> DatabaseDrops(widgets::TProgram iProgram) {
  std::vector<model::TDatabaseDrop> drops;
  for (const TNodeRow& r : iProgram == widgets::prStudio ? StudioNodeRows() : PresenterNodeRows()) {
    drops.push_back(r.Drop);
    drops.back().ClassName = r.Class;
  }
  return drops;
}

void AddCatalogue(widgets::TKindTable& ioTable) {
  // The studio's filters share the row of their base class in the inspector.
  TComponentClass filter;
  filter.ClassName = "TIntFilter";
  filter.Caption = "Filter";
  filter.Filter = true;
  filter.InspectorList = model::StudioListColumn("TIntFilter");
  RowOf(ioTable, "TIntFilter").Studio = filter;
  // Each class's default inspector list is its share of the program's list table.
  for (const TRow& r : kStudio) {
    TComponentClass c = ClassOf(r);
    c.InspectorList = model::StudioListColumn(c.ClassName);
    AddDrop(c.Palette, kStudioDrops);
    c.Fields = FieldRuleOf(c.ClassName, kStudioFields);
    RowOf(ioTable, r.Class).Studio = std::move(c);
  }
  for (const TRow& r : kPresenter) {
    TComponentClass c = ClassOf(r);
    c.InspectorList = model::PresenterListColumn(c.ClassName);
    AddDrop(c.Palette, kPresenterDrops);
    c.Fields = FieldRuleOf(c.ClassName, kPresenterFields);
    RowOf(ioTable, r.Class).Presenter = std::move(c);
  }
}

}  // namespace zelq::components
