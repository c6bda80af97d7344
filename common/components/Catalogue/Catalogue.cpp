/*
 * Turns constant tables about the component classes of two programs, the studio and the presenter,
 * into the descriptions kept in the shared kind table. AddCatalogue walks the class rows, lets
 * ClassOf build a description from each and completes it from the side tables for drops, fields,
 * editors and printing; a class of both programs gets one kind row with two halves. ButtonTargets,
 * AnswersAction, DirectDrops and DatabaseDrops read the tables directly and need no earlier
 * AddCatalogue. The tables are joined by class name or palette entry name alone, so a misspelt key
 * raises no error: its data is just not found.
 */
#include "Catalogue/Catalogue.h"

#include <map>

#include "zelq/model/Direct.h"
#include "zelq/model/PropertyLists.h"

namespace zelq::components {

using model::TComponentClass;

namespace {

// What the notices and the inspector read of a class.
enum TRowFlag : unsigned {
  // Each flag is one bit, so a row combines them with |: the studio's Items Filter has 1 | 4 | 16
  // = 21. A further flag takes the next power of two, 2048, and needs its own line in ClassOf, or
  // setting it changes nothing.
  rfFilter = 1,           // a filter component: outside a worksheet it sends no notices
  rfDirectRefresh = 2,    // takes new direct values after a load or a refresh
  // ClassOf turns this into the ancestor TIntFilter. Of the studio's filters the fields, items and
  // tree filters carry it; the attributes and table filters do not and so get no ancestor.
  rfFilterBase = 4,       // shares the inspector row of the studio's filter base class TIntFilter
  rfPage = 8,             // a page of a tabs control (the designer's role drPage)
  // Given to four studio filters; the table filter goes without it, and so do the presenter's
  // filters, which have rfFilter alone.
  rfItemsNotice = 16,     // told when a studio filter's selection changes: its twins follow
  rfChartsNotice = 32,    // redraws its charts once the studio has read a worksheet
  // The two classes that carry it, the studio's map and tree, also leave baDimension out of their
  // Targets. A class that gains or loses the flag needs its Targets looked at too.
  rfFixedDimension = 64,  // its dimension is its own: its customize dialog switches none
  rfDataset = 128,        // a data set the pickers offer
  // In the studio the flag sits on TIntChartView and not on TIntChart, the control around it,
  // while the multi chart and the two spreadsheet charts carry it themselves.
  rfChart = 256,          // a chart the chart picker offers
  // Give a row this flag or rfPhoneMedium, not both: ClassOf tests the medium one last, so with
  // both set the medium height would win.
  rfPhoneSmall = 512,     // a small row in the phone layout (a control of one line)
  rfPhoneMedium = 1024,   // a middle row in the phone layout (a grid, a tile)
};

// One class of one program as plain constant data, filled by position. ClassOf copies the part
// that stands in the row itself; what lives in the side tables is looked up later by Class or
// Entry. A new member therefore belongs at the end with a default, or the existing rows shift
// their values.
struct TRow {
  // The key that the drop, field, editor and print tables repeat, compared exactly and with case.
  // Keep it unique within a program's table: a second row of the same class would overwrite the
  // first, both in the kind table and in the map of ButtonTargets.
  const char* Class;
  const char* Caption;
  int Image;
  // Decides whether the class gets a palette entry at all. With null, ClassOf leaves the Palette
  // member at its default and does not look at Entry, EntryCaption or Order.
  const char* Page;  // palette group, or null
  // The key for the drop tables, which go by entry and not by class: TIntPageControl is found
  // there as PageControl. Renaming it here without its TDropRow would lose the size mode, name
  // base and follow-up of the drop.
  const char* Entry;
  // Kept apart from Caption because the two may differ: the studio's TIntFieldFilter has the
  // caption "Fields Filter" but the palette text "Field Filter".
  const char* EntryCaption;
  // The hundreds go with the palette group in both programs: 1xx Filter, 2xx Data, 3xx Worksheet,
  // 4xx Navigation. The rows themselves do not stand in this order, so a new entry needs a free
  // number in its group's range, not a certain place in the table.
  int Order;
  // From here on a row may stop early. To give a later member, the ones before it must be written
  // out: TIntChart has 0 for Flags to reach its Targets, and TIntFlowChart has an empty Targets to
  // reach its Inserts.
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
    {"TIntADOJoin", "ADO Join", 203, nullptr, nullptr, nullptr, 0, rfDataset},
    {"TIntADOQuery", "ADO Query", 204, nullptr, nullptr, nullptr, 0, rfDataset},
    {"TIntAttributesFilter", "Attributes Filter", 185, "Filter", "AttributesFilter", "Attributes Filter", 102,
     rfFilter | rfItemsNotice},
    {"TIntAreaSeries", "Area Series", -1, nullptr, nullptr, nullptr, 0},
    {"TIntBarSeries", "Bar Series", -1, nullptr, nullptr, nullptr, 0},
    {"TIntButton", "Button", 201, "Navigation", "Button", "Button", 400},
    {"TIntChart", "Chart", 78, "Data", "Chart", "Chart", 203, 0, "baZoom"},
    {"TIntChartView", "Chart", 78, nullptr, nullptr, nullptr, 0, rfChart, "baCustomize baDimension baSubtable"},
    {"TIntChartSeries", "Chart Series", -1, nullptr, nullptr, nullptr, 0},
    {"TIntCommand", "Command", 205, nullptr, nullptr, nullptr, 0},
    {"TIntContainer", "Container", 207, nullptr, nullptr, nullptr, 0},
    {"TIntFieldFilter", "Fields Filter", 185, "Filter", "FieldFilter", "Field Filter", 103,
     rfFilter | rfFilterBase | rfItemsNotice},
    {"TIntFilterInfo", "Filter Info", 185, "Filter", "FilterInfo", "Filter Info", 105},
    {"TIntFlowChart", "Flow Chart", 159, "Worksheet", "FlowChart", "Flow Chart", 308, rfDirectRefresh, "",
     "InsertFlowChart"},
    {"TIntFrame", "Worksheet", 210, nullptr, nullptr, nullptr, 0},
    {"TIntGauge", "Gauge", 193, "Data", "Gauge", "Gauge", 211, 0, "baSubtable"},
    {"TIntGaugeCircular", "Circular Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGaugeCircularHalf", "Circular Half Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGaugeCircularQuarterLeft", "Circular Quarter Left Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGaugeCircularQuarterRight", "Circular Quarter Right Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGaugeCircularThreeFourth", "Circular Three-Fourth Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGaugeCircularWide", "Circular Wide Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGaugeDigital", "Digital Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGaugeLinear", "Linear Scale", -1, nullptr, nullptr, nullptr, 0},
    {"TIntGrid", "Grid", 155, nullptr, nullptr, nullptr, 0},
    {"TIntHorizBarSeries", "Horizontal Bar Series", -1, nullptr, nullptr, nullptr, 0},
    {"TIntImage", "Image", 132, "Worksheet", "Image", "Image", 303, 0, "baZoom"},
    {"TIntImportDimension", "Import Dimension", 202, nullptr, nullptr, nullptr, 0},
    {"TIntImportTable", "Import Table", 202, nullptr, nullptr, nullptr, 0},
    {"TIntImportTree", "Import Tree", 202, nullptr, nullptr, nullptr, 0},
    {"TIntItemsFilter", "Items Filter", 185, "Filter", "ItemsFilter", "Items Filter", 100,
     rfFilter | rfFilterBase | rfItemsNotice},
    {"TIntLabel", "Label", 107, nullptr, nullptr, nullptr, 0},
    {"TIntLineSeries", "Line Series", -1, nullptr, nullptr, nullptr, 0},
    {"TIntLocalTable", "Local Table", 72, nullptr, nullptr, nullptr, 0, rfDataset},
    {"TIntMail", "Mail", 206, nullptr, nullptr, nullptr, 0},
    {"TIntMap", "Map", 190, "Data", "Map", "Map", 208, rfFixedDimension, "baCustomize baSubtable baZoom"},
    {"TIntMapChart", "Map Chart", 191, "Data", "MapChart", "Map Chart", 209, 0, "baSubtable baZoom"},
    {"TIntMultiChart", "Multi Chart", 187, "Data", "MultiChart", "Multi Chart", 204, rfChart,
     "baCustomize baDimension baSubtable baZoom"},
    {"TIntPage", "Tab", 197, nullptr, nullptr, nullptr, 0, rfPage},
    {"TIntPageControl", "Tabs", 196, "Worksheet", "PageControl", "Tabs", 301},
    {"TIntPieSeries", "Pie Series", -1, nullptr, nullptr, nullptr, 0},
    {"TIntPivot", "Pivot", 188, "Data", "Pivot", "Pivot", 206, 0, "baSubtable"},
    {"TIntPivotChart", "Pivot Chart", 189, "Data", "PivotChart", "Pivot Chart", 207, 0, "baZoom"},
    {"TIntPivotChartView", "Pivot Chart", 189, nullptr, nullptr, nullptr, 0},
    {"TIntPivotField", "Pivot Field", -1, nullptr, nullptr, nullptr, 0},
    {"TIntRichEdit", "Format Text", 199, "Worksheet", "RichEdit", "Format Text", 307, rfDirectRefresh | rfChartsNotice,
     "", "InsertRichEdit"},
    {"TIntScheduler", "Scheduler", 194, "Data", "Scheduler", "Scheduler", 212, 0, "baSubtable baZoom"},
    {"TIntScript", "Script", 134, nullptr, nullptr, nullptr, 0, 0, "baScript"},
    {"TIntSpark", "Spark", 192, "Data", "Spark", "Spark", 210},
    {"TIntSparkColumn", "Spark Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntSparkView", "Spark", 192, nullptr, nullptr, nullptr, 0, 0,
     "baCustomize baDimension baSparkDimension baSubtable"},
    {"TIntSpreadSheet", "Spreadsheet", 198, "Worksheet", "SpreadSheet", "Spreadsheet", 304, rfDirectRefresh, "",
     "InsertSpreadSheet"},
    {"TIntSpreadSheetChart", "Spreadsheet Chart", 263, "Worksheet", "SpreadSheetChart", "Spreadsheet Chart", 305,
     rfChart, "baZoom"},
    {"TIntSpreadSheetWaterfall", "Spreadsheet Waterfall", 195, "Worksheet", "SpreadSheetWaterfall",
     "Spreadsheet Waterfall", 306, rfChart, "baZoom"},
    {"TIntTable", "Table", 72, "Data", "Table", "Table", 201},
    {"TIntTableColumn", "Table Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTableFilter", "Table Filter", 185, "Filter", "TableFilter", "Table Filter", 104, rfFilter},
    {"TIntTableView", "Table", 72, nullptr, nullptr, nullptr, 0, 0, "baCustomize baDimension baInput baSubtable"},
    {"TIntText", "Text", 244, nullptr, nullptr, nullptr, 0, rfDataset},
    {"TIntTiles", "Tiles", 200, "Navigation", "Tiles", "Tiles", 401, rfDirectRefresh},
    {"TIntTilesItem", "Tile", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTree", "Tree", 157, "Data", "Tree", "Tree", 205, rfFixedDimension,
     "baCustomize baInput baSubtable baSubtree baTree"},
    {"TIntTreeColumn", "Tree Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTreeFilter", "Tree Filter", 185, "Filter", "TreeFilter", "Tree Filter", 101,
     rfFilter | rfFilterBase | rfItemsNotice},
    {"TIntValue", "Value", 209, "Data", "Value", "Value", 200, 0, "baSubtable"},
    {"TIntVerticalTable", "Vertical Table", 249, "Data", "VerticalTable", "Vertical Table", 202, 0, "baSubtable"},
    {"TIntVerticalTableRow", "Vertical Table Row", -1, nullptr, nullptr, nullptr, 0},
    // The plain drawing classes of the spreadsheet charts' series.
    {"TAreaSeries", "Area Series", -1, nullptr, nullptr, nullptr, 0},
    {"TBarSeries", "Bar Series", -1, nullptr, nullptr, nullptr, 0},
    {"THorizBarSeries", "Horizontal Bar Series", -1, nullptr, nullptr, nullptr, 0},
    {"TLineSeries", "Line Series", -1, nullptr, nullptr, nullptr, 0},
    {"TPieSeries", "Pie Series", -1, nullptr, nullptr, nullptr, 0},
    // The field definitions a memory table holds.
    {"TADTField", "ADT Field", -1, nullptr, nullptr, nullptr, 0},
    {"TAggregateField", "Aggregate Field", -1, nullptr, nullptr, nullptr, 0},
    {"TArrayField", "Array Field", -1, nullptr, nullptr, nullptr, 0},
    {"TAutoIncField", "AutoInc Field", -1, nullptr, nullptr, nullptr, 0},
    {"TBCDField", "BCD Field", -1, nullptr, nullptr, nullptr, 0},
    {"TBinaryField", "Binary Field", -1, nullptr, nullptr, nullptr, 0},
    {"TBlobField", "Blob Field", -1, nullptr, nullptr, nullptr, 0},
    {"TBooleanField", "Boolean Field", -1, nullptr, nullptr, nullptr, 0},
    {"TBytesField", "Bytes Field", -1, nullptr, nullptr, nullptr, 0},
    {"TCurrencyField", "Currency Field", -1, nullptr, nullptr, nullptr, 0},
    {"TDataSetField", "DataSet Field", -1, nullptr, nullptr, nullptr, 0},
    {"TDateField", "Date Field", -1, nullptr, nullptr, nullptr, 0},
    {"TDateTimeField", "DateTime Field", -1, nullptr, nullptr, nullptr, 0},
    {"TFloatField", "Float Field", -1, nullptr, nullptr, nullptr, 0},
    {"TFMTBCDField", "FMTBCD Field", -1, nullptr, nullptr, nullptr, 0},
    {"TGraphicField", "Graphic Field", -1, nullptr, nullptr, nullptr, 0},
    {"TGuidField", "Guid Field", -1, nullptr, nullptr, nullptr, 0},
    {"TIDispatchField", "IDispatch Field", -1, nullptr, nullptr, nullptr, 0},
    {"TIntegerField", "Integer Field", -1, nullptr, nullptr, nullptr, 0},
    {"TInterfaceField", "Interface Field", -1, nullptr, nullptr, nullptr, 0},
    {"TLargeintField", "Largeint Field", -1, nullptr, nullptr, nullptr, 0},
    {"TMemoField", "Memo Field", -1, nullptr, nullptr, nullptr, 0},
    {"TNumericField", "Numeric Field", -1, nullptr, nullptr, nullptr, 0},
    {"TObjectField", "Object Field", -1, nullptr, nullptr, nullptr, 0},
    {"TReferenceField", "Reference Field", -1, nullptr, nullptr, nullptr, 0},
    {"TSmallintField", "Smallint Field", -1, nullptr, nullptr, nullptr, 0},
    {"TSQLTimeStampField", "SQLTimeStamp Field", -1, nullptr, nullptr, nullptr, 0},
    {"TStringField", "String Field", -1, nullptr, nullptr, nullptr, 0},
    {"TTimeField", "Time Field", -1, nullptr, nullptr, nullptr, 0},
    {"TVarBytesField", "VarBytes Field", -1, nullptr, nullptr, nullptr, 0},
    {"TVariantField", "Variant Field", -1, nullptr, nullptr, nullptr, 0},
    {"TWideMemoField", "WideMemo Field", -1, nullptr, nullptr, nullptr, 0},
    {"TWideStringField", "WideString Field", -1, nullptr, nullptr, nullptr, 0},
    {"TWordField", "Word Field", -1, nullptr, nullptr, nullptr, 0},
};

// The presenter's classes (its registration list less the frame, grid, label, panel and
// splitter, which are built) with their palette entries.
constexpr TRow kPresenter[] = {
    {"TIntAreaSeries", "Area Series", 46, nullptr, nullptr, nullptr, 0},
    {"TIntAttributesFilter", "Attributes Filter", 35, "Filter", "AttributesFilter", "Attributes Filter", 102, rfFilter},
    {"TIntBarSeries", "Bar Series", 43, nullptr, nullptr, nullptr, 0},
    {"TIntButton", "Button", 42, "Navigation", "Button", "Button", 400, rfPhoneSmall},
    {"TIntChart", "Chart", 43, "Data", "Chart", "Chart", 202, 0, "baDimension baShare baSubtable baZoom"},
    {"TIntFieldFilter", "Field Filter", 35, "Filter", "FieldFilter", "Field Filter", 103, rfFilter},
    {"TIntFrame", "Worksheet", 65, nullptr, nullptr, nullptr, 0},
    {"TIntGrid", "Grid", 54, nullptr, nullptr, nullptr, 0, rfPhoneMedium},
    {"TIntHorizBarSeries", "Horizontal Bar Series", 47, nullptr, nullptr, nullptr, 0},
    {"TIntImage", "Image", 55, "Worksheet", "Image", "Image", 303, rfPhoneSmall},
    {"TIntItemsFilter", "Items Filter", 35, "Filter", "ItemsFilter", "Items Filter", 100, rfFilter},
    {"TIntLabel", "Label", 13, nullptr, nullptr, nullptr, 0, rfPhoneSmall},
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
    {"TIntTile", "Tile", 21, "Navigation", "Tile", "Tile", 401, rfDirectRefresh | rfPhoneMedium},
    {"TIntTree", "Tree", 15, "Data", "Tree", "Tree", 203, 0,
     "baCustomize baDrilldown baEdit baInput baScrollDown baScrollLeft baScrollRight baScrollUp baShare baSubtable "
     "baSubtree baTree"},
    {"TIntTreeColumn", "Tree Column", -1, nullptr, nullptr, nullptr, 0},
    {"TIntTreeFilter", "Tree Filter", 35, "Filter", "TreeFilter", "Tree Filter", 101, rfFilter},
    {"TIntValue", "Value", 33, "Data", "Value", "Value", 200, rfPhoneSmall, "baSubtable"},
    {"TIntVertScrollBox", "Scroll Box", -1, nullptr, nullptr, nullptr, 0},
};

// What a drop of a palette entry does: size mode, name base and follow-up, by program.
struct TDropRow {
  // Matched with the entry name that ClassOf put in the palette entry, so the value is
  // TRow::Entry, such as "Tree", and not the class name "TIntTree".
  const char* Entry;
  // Passed on unchanged by AddDrop. The same entry may have another mode in the other program:
  // TableFilter has 2 in the studio and 1 in the presenter.
  int Size;
  // Four studio entries give one, and it need not match the entry's own name: a PivotChart has
  // IntPivot, while Chart, Spark and Table have IntChart, IntSpark and IntTable.
  const char* Base;
  // Names the step to run after the drop; here it is text that AddDrop hands on. Programs differ
  // in it as well: AttributesFilter has DimensionReference in the studio but
  // DimensionReferenceActual in the presenter, as ItemsFilter has in both.
  const char* FollowUp;
};

// The documents a table, tree or vertical table is dropped on: it opens the document's cell
// window for its focused record.
struct TDirectDropRow {
  // The class that receives the drop, not the table or tree that is dragged.
  const char* Class;
  // Goes into the Drops member of the receiving class in AddCatalogue. DirectDrops does not report
  // it.
  const char* Option;
  // Spelled as in the Inserts of the same class's TRow: InsertFlowChart stands in both places.
  // DirectDrops returns this copy and ClassOf puts the other one in InsertTargets, so the two have
  // to be changed together.
  const char* Command;  // the data component's pop-up command for the same window
  // DirectDrops hands this out as an int, so the enumerator's number is what its callers get.
  model::TDirectTarget Target;
};
// Two readers share these rows: AddCatalogue takes the option for the class description and
// DirectDrops the command and the target. The presenter has no such table and reports no direct
// drops. The three classes also carry rfDirectRefresh in kStudio, which a further document class
// would need as well if it is to take new values after a refresh.
constexpr TDirectDropRow kStudioDirectDrops[] = {
    {"TIntFlowChart", "DropToFlowChart", "InsertFlowChart", model::dtFlowChart},
    {"TIntRichEdit", "DropToRichEdit", "InsertRichEdit", model::dtRichEdit},
    {"TIntSpreadSheet", "DropToSpreadSheet", "InsertSpreadSheet", model::dtSpreadSheet},
};

// Each palette entry of kStudio has its row here. An entry added there without one still compiles
// and shows no error; it merely keeps the size mode, name base and follow-up that ClassOf left in
// it. The order of these rows has no effect, since AddDrop searches by name.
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

// Covers each palette entry of kPresenter. The entries are the presenter's own, so the studio's
// names do not carry over: the tabs are TabControl here and PageControl there, and the tiles are
// Tile here and Tiles there.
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
  // DatabaseDrops writes this into the ClassName of the copy it returns, so a row names its class
  // once, here. The same class may stand in several rows, one for each node kind, as
  // TIntFieldFilter does for Double and String.
  const char* Class;
  // The settings are pairs of property name and value. The parts in braces are not filled in here;
  // they leave DatabaseDrops as written.
  model::TDatabaseDrop Drop;
};

// The tree rows show how the patterns fit together. Take a tree T owned by D: "{Owner}={Name}"
// reads D=T. For a subtree S owned by T, the node is one level lower, so "{OwnerOwner}={Owner}" is
// needed to read D=T again, and S goes into Subtree. The table rows do the same: a Table node is
// named by {Name}, a Subtable node by {Owner}.
const std::vector<TNodeRow>& StudioNodeRows() {
  // A local static is built at the first call and lives until the program ends, so the reference
  // returned stays valid and the rows can be used while other static objects are still being set
  // up. The rows do not write the member that says whether an empty frame takes the drop, so they
  // have the default of TDatabaseDrop.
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

// Other than the studio's, these rows state the last member, whether an empty frame takes the
// drop: true for the dimension, table and tree nodes and false for the two field filters. There
// are no rows for Calculation and Script, so DatabaseDrops offers those two node kinds in the
// studio and not here.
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
  // One row for each class and program is enough: FieldRuleOf stops at the first match and would
  // ignore a second row.
  const char* Class;
  // Filled by position with four switches, the way a field is added and one more switch. Since
  // five of the six are plain bools, the compiler does not notice two of them swapped; compare a
  // new row with its neighbours.
  model::TFieldRule Rule;
};
using model::faColumn, model::faColumnOrValue, model::faField, model::faRow, model::faValue;

// In the studio the view holds the data, so the rows name TIntChartView, TIntSparkView and
// TIntTableView. The controls around them, such as TIntTable, are not listed and get no field
// rule.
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

// The presenter has no separate view classes, so the control itself is named. TIntTable and
// TIntChart have the same rules as TIntTableView and TIntChartView in the studio, but TIntSpark
// differs from TIntSparkView in its last switch, so the two tables can't simply be shared.
constexpr TFieldRow kPresenterFields[] = {
    {"TIntChart", {true, true, false, true, faField, true}},
    {"TIntMapChart", {false, true, false, false, faValue, false}},
    {"TIntSpark", {true, true, false, true, faColumnOrValue, false}},
    {"TIntTable", {true, true, true, true, faColumn, true}},
    {"TIntTree", {false, true, true, false, faColumn, true}},
    {"TIntValue", {false, true, false, false, faValue, true}},
};

// The inspector's editors of a class's rows and of the objects it holds, by program; what each
// editor id shows and opens is the program's own table of editors.
struct TEditorOf {
  // May repeat, and need not have a class row of its own: TIntFilter stands in the studio's rows
  // for the base class that AddCatalogue builds by hand.
  const char* Class;
  // By position: the property's type, its name, the editor id, then, where given, the class of a
  // held object and the kind of format. The held class tells equal names apart: TIntGauge lists
  // VisualScript once for itself and once for the TIntGaugeField objects it holds.
  model::TKindEditor Editor;
};

// Rows of a class are found by a full search, so they need not stand together, but EditorsOf
// returns them in the order written here. Classes inherit nothing through this table: the five
// series classes, from area to pie, each repeat the same three rows, and a change to one has to be
// made in the others too.
const std::vector<TEditorOf>& StudioEditorRows() {
  // Built once, at the first call; EditorsOf copies the editors it finds, so a caller can change
  // its own list without touching these rows.
  static const std::vector<TEditorOf> rows = {
      {"TIntADOCommand", {"TADOConnection", "Database", "TInspectorADODatabaseReference"}},
      {"TIntADOCommand", {"TStrings", "Text", "TInspectorADOText"}},
      {"TIntADOCommand", {"TStrings", "Replaces", "TInspectorReplaces"}},
      {"TIntADODatabase", {"TStrings", "Tables", "TInspectorADOTables"}},
      {"TIntADODatabase", {"WideString", "ConnectionString", "TInspectorConnectionString"}},
      {"TIntADODatabase", {"string", "Password", "TInspectorPassword"}},
      {"TIntADOJoin", {"TADOConnection", "Database", "TInspectorADODatabaseReference"}},
      {"TIntADOJoin", {"TStrings", "Text", "TInspectorADOJoin"}},
      {"TIntADOJoin", {"TStrings", "Replaces", "TInspectorReplaces"}},
      {"TIntADOQuery", {"TADOConnection", "Database", "TInspectorADODatabaseReference"}},
      {"TIntADOQuery", {"TStrings", "Text", "TInspectorADOText"}},
      {"TIntADOQuery", {"TStrings", "Replaces", "TInspectorReplaces"}},
      {"TIntAttributesFilter", {"string", "Reference", "TInspectorDimensionReference"}},
      {"TIntChartSeries", {"string", "Format", "TInspectorFormat"}},
      {"TIntChartSeries", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntChartView", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntChartView", {"string", "Table", "TInspectorTableReference"}},
      {"TIntChartView", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntChartView", {"string", "TickMarkLabelFormat", "TInspectorFormat", "TIntChartHistogramAxisValue"}},
      {"TIntChartView", {"string", "PercentageCaptionFormat", "TInspectorFormat", "TIntChartPieDiagramValues"}},
      {"TIntChartView", {"string", "DrilldownFilter", "TInspectorDrilldownReference", "TIntLabelItem"}},
      {"TIntChartView", {"string", "Format", "TInspectorFormat", "TIntLabelItem"}},
      {"TIntCommand", {"TStrings", "Text", "TInspectorCommand"}},
      {"TIntCommand", {"TStrings", "Replaces", "TInspectorReplaces"}},
      {"TIntContainer", {"TStrings", "Objects", "TInspectorContainer"}},
      {"TIntFilter", {"string", "Script", "TInspectorScriptReference"}},
      {"TIntFrame", {"string", "Script", "TInspectorScriptReference"}},
      {"TIntGauge", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntGauge", {"string", "Table", "TInspectorTableReference"}},
      {"TIntGauge", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntGauge", {"TStrings", "VisualScript", "TInspectorVisualScript", "TIntGaugeField"}},
      {"TIntImportDimension", {"string", "Dataset", "TInspectorDatasetReference"}},
      {"TIntImportDimension", {"string", "Dimension", "TInspectorDimensionReference"}},
      {"TIntImportDimension", {"TStrings", "Fields", "TInspectorImportDimensionFields"}},
      {"TIntImportTable", {"string", "Dataset", "TInspectorDatasetReference"}},
      {"TIntImportTable", {"TStrings", "Dimensions", "TInspectorImportTableFields"}},
      {"TIntImportTable", {"TStrings", "Fields", "TInspectorImportTableFields"}},
      {"TIntImportTable", {"string", "Table", "TInspectorTableReference"}},
      {"TIntImportTree", {"string", "Dataset", "TInspectorDatasetReference"}},
      {"TIntImportTree", {"TStrings", "Fields", "TInspectorImportTreeFields"}},
      {"TIntImportTree", {"string", "Tree", "TInspectorTreeReference"}},
      {"TIntItemsFilter", {"string", "Reference", "TInspectorDimensionReference"}},
      {"TIntLabel", {"string", "DrilldownFilter", "TInspectorDrilldownReference", "TIntLabelItem"}},
      {"TIntLabel", {"string", "Format", "TInspectorFormat", "TIntLabelItem"}},
      {"TIntLocalTable", {"string", "KeyFields", "TInspectorKeyFields", "TField"}},
      {"TIntLocalTable", {"string", "LookupKeyFields", "TInspectorKeyFields", "TField"}},
      {"TIntLocalTable", {"TDataSet", "LookupDataSet", "TInspectorLookupDatasetReference", "TField"}},
      {"TIntLocalTable", {"string", "LookupResultField", "TInspectorLookupResultField", "TField"}},
      {"TIntLocalTable", {"TFields", "Fields", "TInspectorFields", "TdxMemData"}},
      {"TIntLocalTable", {"string", "SortedField", "TInspectorSortedFieldReference", "TdxMemData"}},
      {"TIntMail", {"TStrings", "Attachments", "TInspectorAttachments"}},
      {"TIntMail", {"string", "Password", "TInspectorPassword"}},
      {"TIntMail", {"TStrings", "Replaces", "TInspectorReplaces"}},
      {"TIntMap", {"string", "DrilldownFilter", "TInspectorDrilldownReference"}},
      {"TIntMap", {"string", "LocationFormat", "TInspectorFormat"}},
      {"TIntMap", {"string", "ReferenceFormat", "TInspectorFormat"}},
      {"TIntMap", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntMap", {"string", "Reference", "TInspectorTableDimensionReference"}},
      {"TIntMap", {"string", "Table", "TInspectorTableReference"}},
      {"TIntMap", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntMap", {"string", "Format", "TInspectorFormat", "TIntMapValueItem"}},
      {"TIntMap", {"TStrings", "VisualScript", "TInspectorVisualScript", "TIntMapValueItem"}},
      {"TIntMapChart", {"string", "ReferenceFormat", "TInspectorFormat"}},
      {"TIntMapChart", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntMapChart", {"string", "Reference", "TInspectorTableDimensionReference"}},
      {"TIntMapChart", {"string", "Table", "TInspectorTableReference"}},
      {"TIntMapChart", {"string", "Value", "TInspectorValueItem"}},
      {"TIntMapChart", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntMultiChart", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntMultiChart", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntMultiChart", {"string", "AxisValuesFormat", "TInspectorFormat", "TChartAxis"}},
      {"TIntMultiChart", {"string", "DrilldownFilter", "TInspectorDrilldownReference", "TIntLabelItem"}},
      {"TIntMultiChart", {"string", "Format", "TInspectorFormat", "TIntLabelItem"}},
      {"TIntAreaSeries", {"string", "Format", "TInspectorFormat"}},
      {"TIntAreaSeries", {"string", "PercentFormat", "TInspectorFormat"}},
      {"TIntAreaSeries", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntBarSeries", {"string", "Format", "TInspectorFormat"}},
      {"TIntBarSeries", {"string", "PercentFormat", "TInspectorFormat"}},
      {"TIntBarSeries", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntHorizBarSeries", {"string", "Format", "TInspectorFormat"}},
      {"TIntHorizBarSeries", {"string", "PercentFormat", "TInspectorFormat"}},
      {"TIntHorizBarSeries", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntLineSeries", {"string", "Format", "TInspectorFormat"}},
      {"TIntLineSeries", {"string", "PercentFormat", "TInspectorFormat"}},
      {"TIntLineSeries", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntPieSeries", {"string", "Format", "TInspectorFormat"}},
      {"TIntPieSeries", {"string", "PercentFormat", "TInspectorFormat"}},
      {"TIntPieSeries", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntPivot", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntPivot", {"string", "Table", "TInspectorTableReference"}},
      {"TIntPivot", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntPivotChartView", {"string", "Pivot", "TInspectorPivotReference"}},
      {"TIntPivotField", {"string", "Format", "TInspectorFormat"}},
      {"TIntPivotField", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntScheduler", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntScheduler", {"string", "Table", "TInspectorTableReference"}},
      {"TIntScheduler", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntScheduler", {"string", "Format", "TInspectorFormat", "TIntSchedulerField"}},
      {"TIntScheduler", {"TStrings", "VisualScript", "TInspectorVisualScript", "TIntSchedulerField"}},
      {"TIntScheduler", {"string", "Caption", "TInspectorSchedulerFields", "TIntSchedulerFields"}},
      {"TIntScheduler", {"string", "Color", "TInspectorSchedulerFields", "TIntSchedulerFields"}},
      {"TIntScheduler", {"string", "Finish", "TInspectorSchedulerFields", "TIntSchedulerFields"}},
      {"TIntScheduler", {"string", "Location", "TInspectorSchedulerFields", "TIntSchedulerFields"}},
      {"TIntScheduler", {"string", "Resource", "TInspectorSchedulerFields", "TIntSchedulerFields"}},
      {"TIntScheduler", {"string", "Start", "TInspectorSchedulerFields", "TIntSchedulerFields"}},
      {"TIntScheduler", {"string", "Text", "TInspectorSchedulerFields", "TIntSchedulerFields"}},
      {"TIntScript", {"TStrings", "SourceCode", "TInspectorSourceCode"}},
      {"TIntSparkColumn", {"string", "DrilldownFilter", "TInspectorDrilldownReference"}},
      {"TIntSparkColumn", {"string", "Format", "TInspectorFormat"}},
      {"TIntSparkColumn", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntSparkView", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntSparkView", {"string", "Table", "TInspectorTableReference"}},
      {"TIntSparkView", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntSparkView", {"TStrings", "VisualScript", "TInspectorVisualScript", "TIntSparkItem"}},
      {"TIntSpreadSheetChart", {"string", "DefinedName", "TInspectorDefinedNameReference"}},
      {"TIntSpreadSheetWaterfall", {"string", "DefinedName", "TInspectorDefinedNameReference"}},
      {"TIntSpreadSheetWaterfall", {"string", "Format", "TInspectorFormat"}},
      {"TIntTableColumn", {"string", "DrilldownFilter", "TInspectorDrilldownReference"}},
      {"TIntTableColumn", {"string", "Format", "TInspectorFormat"}},
      {"TIntTableColumn", {"TStrings", "SparkFields", "TInspectorSparkFields"}},
      {"TIntTableColumn", {"TStrings", "SummaryCalc", "TInspectorTableSummaryCalc"}},
      {"TIntTableColumn", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntTableColumn", {"string", "FooterFormat", "TInspectorFormat", "TIntColumnSummary"}},
      {"TIntTableColumn", {"string", "GroupFooterFormat", "TInspectorFormat", "TIntColumnSummary"}},
      {"TIntTableColumn", {"string", "GroupFormat", "TInspectorFormat", "TIntColumnSummary"}},
      {"TIntTableFilter", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntTableFilter", {"string", "Table", "TInspectorTableReference"}},
      {"TIntTableView", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntTableView", {"string", "Table", "TInspectorTableReference"}},
      {"TIntTableView", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntTableView", {"string", "Format", "TInspectorFormat", "TIntTableSummaryItem"}},
      {"TIntTilesItem", {"string", "FileName", "TInspectorFileName"}},
      {"TIntTilesItem", {"TColor", "Color", "TInspectorTilesColor"}},
      {"TIntTilesItem", {"TColor", "GreaterColor", "TInspectorTilesColor"}},
      {"TIntTilesItem", {"TColor", "LessColor", "TInspectorTilesColor"}},
      {"TIntTilesItem", {"string", "SparkLink", "TInspectorTilesSpark"}},
      {"TIntTree", {"string", "DrilldownFilter", "TInspectorDrilldownReference"}},
      {"TIntTree", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntTree", {"string", "Subtree", "TInspectorSubtreeReference"}},
      {"TIntTree", {"string", "Table", "TInspectorTableReference"}},
      {"TIntTree", {"string", "Tree", "TInspectorTreeReference"}},
      {"TIntTree", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntTreeColumn", {"string", "Format", "TInspectorFormat"}},
      {"TIntTreeColumn", {"TStrings", "SparkFields", "TInspectorSparkFields"}},
      {"TIntTreeColumn", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntTreeFilter", {"string", "Subtree", "TInspectorSubtreeReference"}},
      {"TIntTreeFilter", {"string", "Reference", "TInspectorTreeFilterReference"}},
      {"TIntValue", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntValue", {"string", "Table", "TInspectorTableReference"}},
      {"TIntValue", {"string", "ColorValue", "TInspectorValueItem"}},
      {"TIntValue", {"string", "Value", "TInspectorValueItem"}},
      {"TIntValue", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntValue", {"string", "Format", "TInspectorFormat", "TIntValueItem"}},
      {"TIntValue", {"TStrings", "VisualScript", "TInspectorVisualScript", "TIntValueItem"}},
      {"TIntVerticalTable", {"string", "Subtable", "TInspectorSubtableReference"}},
      {"TIntVerticalTable", {"string", "Table", "TInspectorTableReference"}},
      {"TIntVerticalTable", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
      {"TIntVerticalTableRow", {"string", "DrilldownFilter", "TInspectorDrilldownReference"}},
      {"TIntVerticalTableRow", {"string", "Format", "TInspectorFormat"}},
      {"TIntVerticalTableRow", {"TStrings", "SparkFields", "TInspectorSparkFields"}},
      {"TIntVerticalTableRow", {"TStrings", "SummaryCalc", "TInspectorVerticalTableSummaryCalc"}},
      {"TIntVerticalTableRow", {"TStrings", "VisualScript", "TInspectorVisualScript"}},
  };
  return rows;
}

// The presenter writes the text type as "String" where the studio writes "string", and its ids
// name forms and edits of its own. Rows can't be copied from one table to the other without
// changing both.
const std::vector<TEditorOf>& PresenterEditorRows() {
  // The fifth value picks the formats to offer. A row for the class itself still has to fill the
  // fourth place to reach it, as TIntMapChart does with an empty text. TIntValue shows why the
  // held class matters: its property Format has fmItems in TIntLabelItem and fmNumbers in
  // TIntValueItem.
  static const std::vector<TEditorOf> rows = {
      {"TIntAreaSeries", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntAttributesFilter", {"String", "Reference", "TEditorDimensionReferenceForm"}},
      {"TIntBarSeries", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntChart", {"String", "Subtable", "TEditorSubtableReferenceForm"}},
      {"TIntChart", {"String", "Table", "TEditorTableReferenceForm"}},
      {"TIntChart", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntChart", {"String", "AxisValuesFormat", "TFormatComboEdit", "TChartAxis", model::fmNumbers}},
      {"TIntChart", {"String", "Format", "TFormatComboEdit", "TChartSeries", model::fmNumbers}},
      {"TIntChart", {"String", "PercentFormat", "TFormatComboEdit", "TChartSeries", model::fmNumbers}},
      {"TIntHorizBarSeries", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntItemsFilter", {"String", "Reference", "TEditorDimensionReferenceForm"}},
      {"TIntLineSeries", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntMapChart", {"String", "ReferenceFormat", "TFormatComboEdit", "", model::fmItems}},
      {"TIntMapChart", {"String", "Subtable", "TEditorSubtableReferenceForm"}},
      {"TIntMapChart", {"String", "Reference", "TEditorTableDimensionReferenceForm"}},
      {"TIntMapChart", {"String", "Table", "TEditorTableReferenceForm"}},
      {"TIntMapChart", {"String", "Value", "TEditorValueItemForm"}},
      {"TIntMapChart", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntPieSeries", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntSpark", {"String", "Subtable", "TEditorSubtableReferenceForm"}},
      {"TIntSpark", {"String", "Table", "TEditorTableReferenceForm"}},
      {"TIntSpark", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntSpark", {"TStrings", "VisualScript", "TEditorVisualScriptForm", "TIntSparkItem"}},
      {"TIntSparkColumn", {"String", "DrilldownFilter", "TEditorDrilldownReferenceForm"}},
      {"TIntSparkColumn", {"String", "Format", "TFormatComboEdit", "", model::fmItems}},
      {"TIntSparkColumn", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntTable", {"String", "Subtable", "TEditorSubtableReferenceForm"}},
      {"TIntTable", {"String", "Table", "TEditorTableReferenceForm"}},
      {"TIntTable", {"TStrings", "ViewFilter", "TIntTable.Filter"}},
      {"TIntTable", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntTableColumn", {"String", "DrilldownFilter", "TEditorDrilldownReferenceForm"}},
      {"TIntTableColumn", {"String", "Format", "TFormatComboEdit", "", model::fmByFieldKind}},
      {"TIntTableColumn", {"TStrings", "SparkFields", "TEditorSparkFieldsForm"}},
      {"TIntTableColumn", {"TStrings", "SummaryCalc", "TEditorSummaryCalcForm"}},
      {"TIntTableColumn", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntTableFilter", {"String", "Subtable", "TEditorSubtableReferenceForm"}},
      {"TIntTableFilter", {"String", "Table", "TEditorTableReferenceForm"}},
      {"TIntTile", {"String", "SparkLink", "TEditorTileSparkForm"}},
      {"TIntTree", {"String", "DrilldownFilter", "TEditorDrilldownReferenceForm"}},
      {"TIntTree", {"String", "Subtable", "TEditorSubtableReferenceForm"}},
      {"TIntTree", {"String", "Subtree", "TEditorSubtreeReferenceForm"}},
      {"TIntTree", {"String", "Table", "TEditorTableReferenceForm"}},
      {"TIntTree", {"String", "Tree", "TEditorTreeReferenceForm"}},
      {"TIntTree", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntTreeColumn", {"String", "Format", "TFormatComboEdit", "", model::fmByFieldKind}},
      {"TIntTreeColumn", {"TStrings", "SparkFields", "TEditorSparkFieldsForm"}},
      {"TIntTreeColumn", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntTreeFilter", {"String", "Subtree", "TEditorSubtreeReferenceForm"}},
      {"TIntTreeFilter", {"String", "Reference", "TEditorTreeFilterReferenceForm"}},
      {"TIntValue", {"String", "Subtable", "TEditorSubtableReferenceForm"}},
      {"TIntValue", {"String", "Table", "TEditorTableReferenceForm"}},
      {"TIntValue", {"String", "ColorValue", "TEditorValueItemForm"}},
      {"TIntValue", {"String", "Value", "TEditorValueItemForm"}},
      {"TIntValue", {"TStrings", "VisualScript", "TEditorVisualScriptForm"}},
      {"TIntValue", {"String", "DrilldownFilter", "TEditorDrilldownReferenceForm", "TIntLabelItem"}},
      {"TIntValue", {"String", "Format", "TFormatComboEdit", "TIntLabelItem", model::fmItems}},
      {"TIntValue", {"String", "Format", "TFormatComboEdit", "TIntValueItem", model::fmNumbers}},
      {"TIntValue", {"TStrings", "VisualScript", "TEditorVisualScriptForm", "TIntValueItem"}},
  };
  return rows;
}

// The studio's classes whose grid prints through a report link, with the link's design window.
struct TPrintRow {
  // At most one row for a class, since PrintOf takes the first match. Several classes may share a
  // link: the frame and the grid both use TdxCustomContainerReportLink.
  const char* Class;
  // Passed on letter for letter as an identifier, so the spelling has to stay as it is,
  // TdxSpreadSheetReportLnk included.
  const char* ReportLink;
  const char* DesignWindow;
};

// Here the outer controls are named, TIntChart, TIntSpark and TIntTable, and not their views as in
// kStudioFields: a lookup of TIntTableView finds no row. The table is read in the studio's half of
// AddCatalogue; the presenter's classes keep the default print link.
constexpr TPrintRow kStudioPrints[] = {
    {"TIntChart", "TdxGridReportLink", "TdxfmGridReportLinkDesignWindow"},
    {"TIntFlowChart", "TdxFlowChartReportLink", "TdxFCReportLinkDesignWindow"},
    {"TIntFrame", "TdxCustomContainerReportLink", ""},
    {"TIntGrid", "TdxCustomContainerReportLink", ""},
    {"TIntMap", "TdxMapControlReportLink", ""},
    {"TIntMapChart", "TcxImageReportLink", ""},
    {"TIntMultiChart", "TdxTeeChartReportLink", ""},
    {"TIntSpreadSheet", "TdxSpreadSheetReportLnk", "TfmdxSpreadSheet2DesignWindow"},
    {"TIntSpreadSheetChart", "TdxTeeChartReportLink", ""},
    {"TIntSpreadSheetWaterfall", "TdxTeeChartReportLink", ""},
    {"TIntPivot", "TcxPivotGridReportLink", "TcxfmPivotGridReportLinkDesignWindow"},
    {"TIntRichEdit", "TdxRichEditControlReportLink", ""},
    {"TIntScheduler", "TcxSchedulerReportLink", "TcxfmSchedulerReportLinkDesignWindow"},
    {"TIntSpark", "TdxGridReportLink", "TdxfmGridReportLinkDesignWindow"},
    {"TIntTable", "TIntTableReportLink", "TdxfmGridReportLinkDesignWindow"},
    {"TIntTree", "TIntTreeReportLink", "TdxfmTreeListReportLinkDesignWindow"},
    {"TIntVerticalTable", "TIntVerticalTableReportLink", "TcxfmVerticalGridReportLinkDesignWindow"},
};

// Collects the editors of one class in table order. For TIntMail the studio's rows give three:
// Attachments, Password and Replaces. A class without rows gets an empty list, which is not an
// error. The rows are passed in so that both programs can use the same search.
std::vector<model::TKindEditor> EditorsOf(const QString& iClass, const std::vector<TEditorOf>& iRows) {
  std::vector<model::TKindEditor> editors;
  // No early exit, since a class may have many rows spread over the table. The comparison is exact
  // and minds case, and it reads the key as Latin-1 without building a QString for each row.
  for (const TEditorOf& r : iRows)
    if (iClass == QLatin1String(r.Class)) editors.push_back(r.Editor);
  return editors;
}

// Returns copies of the names in the first row that matches, so the order of the table matters
// only if a class stood in it twice.
model::TPrintLink PrintOf(const QString& iClass) {
  for (const TPrintRow& r : kStudioPrints)
    if (iClass == QLatin1String(r.Class)) return {r.ReportLink, r.DesignWindow};
  // Reached by classes with no row, such as TIntButton. They get a default TPrintLink, and a
  // caller has to tell that apart from a real link by its content.
  return {};
}

// Taking the array by reference keeps its length in the type, so one function serves tables of
// different size, twelve rows for the studio and six for the presenter, and no count has to be
// passed or kept up to date.
template <std::size_t N>
std::optional<model::TFieldRule> FieldRuleOf(const QString& iClass, const TFieldRow (&iRows)[N]) {
  for (const TFieldRow& r : iRows)
    if (iClass == QLatin1String(r.Class)) return r.Rule;
  // No rule at all is kept apart from a rule with its switches off, so a reader of Fields has to
  // test the optional before using it.
  return std::nullopt;
}

// Completes a palette entry in place. It searches by ioEntry.Name, so it has to run after ClassOf
// has filled the entry; run before, it would find nothing to match and the drop settings would be
// missing.
template <std::size_t N>
void AddDrop(model::TPaletteEntry& ioEntry, const TDropRow (&iRows)[N]) {
  // The search runs on after a match. If an entry stood twice in the table, the later row would
  // win, the opposite of FieldRuleOf and PrintOf, where the first one does.
  for (const TDropRow& d : iRows)
    if (ioEntry.Name == d.Entry) {
      ioEntry.Size = d.Size;
      ioEntry.NameBase = d.Base;
      ioEntry.FollowUp = d.FollowUp;
    }
}

// Fills in what the row itself holds, the same way for both programs. The inspector list, editors,
// field rule, drops and print link come from tables that differ by program and are added by
// AddCatalogue afterwards. Targets is not copied: ButtonTargets reads it from the rows.
TComponentClass ClassOf(const TRow& r) {
  TComponentClass c;
  c.ClassName = r.Class;
  c.Caption = r.Caption;
  c.Image = r.Image;
  // Without a page the entry stays at its default. The values after Order are placeholders, which
  // AddDrop replaces for an entry that has a drop row.
  if (r.Page) c.Palette = {r.Page, r.Entry, r.EntryCaption, r.Order, 0, {}, {}};
  // A mask keeps the bit's own value: with Flags 21, as for the studio's Items Filter, rfFilter
  // gives 1, rfItemsNotice gives 16 and rfDataset gives 0. This relies on bool targets, where any
  // value but 0 becomes true; in an 8-bit integer the 256 of rfChart would be cut to 0.
  c.Filter = r.Flags & rfFilter;
  c.DirectRefresh = r.Flags & rfDirectRefresh;
  c.ItemsNotice = r.Flags & rfItemsNotice;
  c.ChartsNotice = r.Flags & rfChartsNotice;
  c.FixedDimension = r.Flags & rfFixedDimension;
  c.Dataset = r.Flags & rfDataset;
  c.Chart = r.Flags & rfChart;
  // Without either phone flag PhoneRow keeps the default of TComponentClass. That is the case for
  // the whole studio table, whose rows set neither.
  if (r.Flags & rfPhoneSmall) c.PhoneRow = model::kPhoneRowSmall;
  if (r.Flags & rfPhoneMedium) c.PhoneRow = model::kPhoneRowMedium;
  // The list names the ancestors by class name, and AnswersAction looks up each name in it. The
  // name has to be the one under which AddCatalogue stores the base class row.
  if (r.Flags & rfFilterBase) c.Ancestors = {"TIntFilter"};
  if (r.Flags & rfPage) c.DesignRole = model::drPage;
  // Dropping empty parts means that a blank text gives an empty list and not a list with one empty
  // name, and that a doubled blank between two commands does no harm.
  c.InsertTargets = QString(r.Inserts).split(' ', Qt::SkipEmptyParts);
  return c;
}

// Finds the class's row in the kind table or adds an empty one first. This is what joins the
// programs: TIntButton gets its row in the studio's loop, and the presenter's loop finds it and
// fills the other half. Use the returned reference at once, as AddCatalogue does; a later call may
// add a row, and the table may then move its rows.
widgets::TKindDescriptor& RowOf(widgets::TKindTable& ioTable, const QString& iClass) {
  if (!ioTable.Find(iClass)) ioTable.Add({iClass, {}, {}, {}});
  // Find is asked again because the row may have just been added, and its result is used without a
  // null check, so Find has to know a class as soon as Add returns. It gives a pointer to const;
  // the cast is sound because ioTable came in as non-const and its rows are ours to change.
  return const_cast<widgets::TKindDescriptor&>(*ioTable.Find(iClass));
}

}  // namespace

// Lists the button actions that can have a component of this class as their target. The answer
// depends on the program: TIntChart gives baZoom in the studio, where TIntChartView takes
// baCustomize, baDimension and baSubtable, but baDimension, baShare, baSubtable and baZoom in the
// presenter. An unknown class and a class without targets both give an empty list.
QStringList ButtonTargets(widgets::TProgram iProgram, const QString& iClass) {
  using TTargets = std::map<QString, QStringList>;
  // Generic because the two tables are arrays of different length and so of different type.
  auto targetsOf = [](auto& iRows) {
    TTargets targets;
    // A class without targets also gets an entry, with an empty list. Assigning through the index
    // means that a repeated class would keep the targets of its last row.
    for (const TRow& r : iRows) targets[r.Class] = QString(r.Targets).split(' ', Qt::SkipEmptyParts);
    return targets;
  };
  // Both maps are built at the first call, whichever program asks, and later calls just search
  // them. The language makes this set-up happen once even if several threads call at the same
  // time.
  static const TTargets studio = targetsOf(kStudio);
  static const TTargets presenter = targetsOf(kPresenter);
  // Whatever is not prStudio counts as the presenter; a third program would get the presenter's
  // answers until this line and the ones like it change.
  const TTargets& targets = iProgram == widgets::prStudio ? studio : presenter;
  const auto at = targets.find(iClass);
  // Looked up with find and not with the index operator, which would need a map that can be
  // changed, as it adds missing keys.
  return at == targets.end() ? QStringList() : at->second;
}

// Takes the class description and not just a name because it needs the ancestors too. One matching
// class is enough. The test compares whole action names, so baTree is not found in a class that
// offers baSubtree alone.
bool AnswersAction(widgets::TProgram iProgram, const model::TComponentClass& iClass, const QString& iAction) {
  if (ButtonTargets(iProgram, iClass.ClassName).contains(iAction)) return true;
  // Goes one step up and no further: the ancestors of an ancestor are not asked for, so Ancestors
  // has to list each class that should count. A name without a class row simply answers no.
  for (const QString& a : iClass.Ancestors)
    if (ButtonTargets(iProgram, a).contains(iAction)) return true;
  return false;
}

// Returns new values in table order, three for the studio and none for the presenter. Callers have
// to accept an empty list as a normal answer.
std::vector<model::TDirectDrop> DirectDrops(widgets::TProgram iProgram) {
  std::vector<model::TDirectDrop> drops;
  if (iProgram == widgets::prStudio)
    for (const TDirectDropRow& d : kStudioDirectDrops) drops.push_back({d.Class, d.Command, int(d.Target)});
  return drops;
}

// Gives the node drops of one program as copies, nine for the studio and seven for the presenter,
// in table order. A node kind may be missing in one of them, as Script is in the presenter's.
std::vector<model::TDatabaseDrop> DatabaseDrops(widgets::TProgram iProgram) {
  std::vector<model::TDatabaseDrop> drops;
  // Both functions return a reference to their static rows, so the choice between them copies
  // nothing and the loop reads the tables in place.
  for (const TNodeRow& r : iProgram == widgets::prStudio ? StudioNodeRows() : PresenterNodeRows()) {
    drops.push_back(r.Drop);
    // Done on the copy just added, so the shared rows stay as they were built and the next call
    // starts from the same data.
    drops.back().ClassName = r.Class;
  }
  return drops;
}

// Fills the kind table for both programs in one call. Rows already there are kept, and the
// matching half is replaced, so a second call writes the same data again and does not double the
// rows. Other members of an existing row are not touched.
void AddCatalogue(widgets::TKindTable& ioTable) {
  // The studio's filters share the row of their base class in the inspector.
  TComponentClass filter;
  // Built by hand because TIntFilter has no row in kStudio: it is no component to place and has no
  // palette entry. The filters flagged rfFilterBase name it as their ancestor, so the text must
  // stay the same as in ClassOf.
  filter.ClassName = "TIntFilter";
  filter.Caption = "Filter";
  filter.Filter = true;
  filter.InspectorList = model::StudioListColumn("TIntFilter");
  // Finds the single TIntFilter row, the editor for Script. The filters' own editor rows do not
  // repeat it.
  filter.Editors = EditorsOf(filter.ClassName, StudioEditorRows());
  // Fills the studio's half alone. The presenter flags no filter with rfFilterBase and so names no
  // such ancestor.
  RowOf(ioTable, "TIntFilter").Studio = filter;
  // Each class's default inspector list is its share of the program's list table.
  for (const TRow& r : kStudio) {
    // Comes first in the loop because the lookups below use what it fills: the class name for most
    // of them and the palette entry's name for AddDrop.
    TComponentClass c = ClassOf(r);
    c.InspectorList = model::StudioListColumn(c.ClassName);
    AddDrop(c.Palette, kStudioDrops);
    // The outcome for TIntRichEdit is the option DropToRichEdit with both switches off. The other
    // classes, which match no row, keep the default Drops.
    for (const TDirectDropRow& d : kStudioDirectDrops)
      if (c.ClassName == QLatin1String(d.Class)) c.Drops = {d.Option, false, false};
    // TIntTableView gets a rule here, while TIntButton gets an empty optional.
    c.Fields = FieldRuleOf(c.ClassName, kStudioFields);
    c.Editors = EditorsOf(c.ClassName, StudioEditorRows());
    c.Print = PrintOf(c.ClassName);
    // The last use of c in this pass: its content is moved out, so a further lookup by c.ClassName
    // has to go above this line.
    RowOf(ioTable, r.Class).Studio = std::move(c);
  }
  for (const TRow& r : kPresenter) {
    // Runs the same steps as the studio's loop with the presenter's tables, less the direct drops
    // and print links, which stay at their defaults.
    TComponentClass c = ClassOf(r);
    c.InspectorList = model::PresenterListColumn(c.ClassName);
    AddDrop(c.Palette, kPresenterDrops);
    c.Fields = FieldRuleOf(c.ClassName, kPresenterFields);
    c.Editors = EditorsOf(c.ClassName, PresenterEditorRows());
    // Writes the other half of the row. A class known to one program alone, such as TIntTile here
    // or TIntGauge above, has just its own half written, so readers have to expect a missing half.
    RowOf(ioTable, r.Class).Presenter = std::move(c);
  }
}

}  // namespace zelq::components
