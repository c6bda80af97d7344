/*
 * Keeps tables of published property names per class and turns them into sorted lists of dotted
 * paths. A table row holds a compact bracket notation, which the parser below flattens, so that
 * "Marks [Style]" yields Marks and Marks.Style. The lookups pick rows by class name, expand them
 * and finish by sorting and dropping repeats, so the order of rows and names never shows in their
 * results. A separate step rewrites such a list into the names a particular class really has,
 * asking the caller's predicate. The tables and format lists are constant, and no state is kept
 * between calls.
 */
#include "zelq/model/PropertyLists.h"

#include <algorithm>
#include <vector>

namespace zelq::model {

namespace {

// The studio's rows, in the order they are tested.
constexpr TInspectorListRow kStudio[] = {
    // 1: area series of the multi chart
    {"TAreaSeries",
     "Active, AreaLinesPen [Visible], BarWidthPercent, Marks [DrawEvery, Style, Visible], MultiArea, "
     "SortOrder, StackGroup, Transparency, Visible",
     lcOwnClass, "TIntAreaSeries",
     "CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, GroupCaption, "
     "VisualScript"},
    // 2: bar series of the multi chart
    {"TBarSeries",
     "Active, BarBrush [Style], BarPen [Visible], BarWidthPercent, ColorEachPoint, Marks [DrawEvery, "
     "Style, Visible], MultiBar, SortOrder, StackGroup, Transparency, Visible",
     lcOwnClass, "TIntBarSeries",
     "CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, GroupCaption, "
     "VisualScript"},
    // 3: horizontal bar series of the multi chart
    {"THorizBarSeries",
     "Active, BarBrush [Style], BarPen [Visible], BarWidthPercent, ColorEachPoint, Marks [DrawEvery, "
     "Style, Visible], MultiBar, SortOrder, StackGroup, Transparency, Visible",
     lcOwnClass, "TIntHorizBarSeries",
     "CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, GroupCaption, "
     "VisualScript"},
    // 4: line series of the multi chart
    {"TLineSeries",
     "Active, LinePen [Style, Width], Marks [DrawEvery, Style, Visible], MultiArea, "
     "Pointer [HorizSize, Style, VertSize, Visible], SortOrder, StackGroup, Transparency, Visible",
     lcOwnClass, "TIntLineSeries",
     "CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, GroupCaption, "
     "VisualScript"},
    // 5: pie series of the multi chart
    {"TPieSeries",
     "Active, Marks [DrawEvery, Style, Visible], PiePen [Style, Width], SortOrder, Transparency, "
     "Visible",
     lcOwnClass, "TIntPieSeries",
     "CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, GroupCaption, "
     "VisualScript"},
    // 6: band of a table view
    {"TIntTableBand", "Dummy", lcAlways, nullptr, nullptr},
    // 7: footer or group summary item of a table view
    {"TIntTableSummaryItem", "Position, Sorted", lcNumberColumnSummary, nullptr, "Kind"},
    // 8: band of a tree
    {"TIntTreeBand", "Dummy", lcAlways, nullptr, nullptr},
    // 9: caption of a gauge scale
    {"TdxGaugeCustomCaption", "OptionsView [Font [Color, Name, Size], RotationAngle]", lcAlways, nullptr, nullptr},
    // 10: range of a gauge scale
    {"TdxGaugeCustomRange", "CenterPositionFactor, RadiusFactor", lcAlways, nullptr, nullptr},
    // 11: group of the tiles component
    {"TdxTileControlGroup", "Caption [Alignment, Color, Font [Color, Name, Size], Text]", lcAlways, nullptr, nullptr},
    // 12: data field (any field class; the fields of the local memory table)
    {"TField",
     "FieldKind, FieldName, KeyFields, LookupCache, LookupDataSet, LookupKeyFields, "
     "LookupResultField, Size",
     lcAlways, nullptr, nullptr},
    // 13: external database command
    {"TIntADOCommand", "CommandTimeout, Database, Replaces, Text", lcAlways, nullptr, nullptr},
    // 14: external database connection
    {"TIntADODatabase", "ConnectionString, ConnectionTimeout, Password, Tables", lcAlways, nullptr, nullptr},
    // 15: external database join
    {"TIntADOJoin", "CommandTimeout, Database, MaxRecords, Replaces, Text", lcAlways, nullptr, nullptr},
    // 16: external database query
    {"TIntADOQuery", "CommandTimeout, Database, MaxRecords, Replaces, Text", lcAlways, nullptr, nullptr},
    // 17: button
    {"TIntButton",
     "Action, Border, Caption, Color, Font [Color, Name, Size], Glyph, Help, Layout, Name, "
     "Parameter1, Parameter2, ReplaceCaption",
     lcAlways, nullptr, nullptr},
    // 18: series of the grid chart
    {"TIntChartSeries",
     "CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, GroupCaption, "
     "Pattern, SortOrder, Transparent, Visible, VisualScript",
     lcAlways, nullptr, nullptr},
    // 19: grid chart (view of the chart component)
    {"TIntChartView",
     "Action, Active, Border, Categories [DisplayText, SortOrder], DiagramArea [Active, "
     "AxisCategory [GridLines], AxisValue [GridLines, TickMarkLabelFormat], Values [CaptionPosition, "
     "LineWidth, MarkerSize, MarkerStyle]], DiagramBar [Active, AxisCategory [GridLines], "
     "AxisValue [GridLines, TickMarkLabelFormat], Values [CaptionPosition, VaryColorsByCategory]], "
     "DiagramColumn [Active, AxisCategory [GridLines], AxisValue [GridLines, TickMarkLabelFormat], "
     "Values [CaptionPosition, GridLines, VaryColorsByCategory]], DiagramLine [Active, "
     "AxisCategory [GridLines], AxisValue [GridLines, TickMarkLabelFormat], Values [CaptionPosition, "
     "LineWidth, MarkerSize, MarkerStyle]], DiagramPie [Active, Values [CaptionItems [pdvciCategory, "
     "pdvciPercentage, pdvciValue], CaptionPosition, PercentageCaptionFormat]], "
     "DiagramStackedArea [Active, AxisCategory [GridLines], AxisValue [GridLines, "
     "TickMarkLabelFormat], StackedStyle, Values [CaptionPosition, LineWidth, MarkerSize, "
     "MarkerStyle]], DiagramStackedBar [Active, AxisCategory [GridLines], AxisValue [GridLines, "
     "TickMarkLabelFormat], StackedStyle, Values [CaptionPosition, GridLines]], "
     "DiagramStackedColumn [Active, AxisCategory [GridLines], AxisValue [GridLines, "
     "TickMarkLabelFormat], StackedStyle, Values [CaptionPosition, GridLines]], Font [Name, Size], "
     "Help, Legend [Position], LoadSaveSettings, MaxRecords, MultiCustomize, Name, Nulls, "
     "OptionsView [CategoriesPerPage], Parameter1, Parameter2, PrinterCaption, Subtable, Table, "
     "Title [Text], VisualScript",
     lcAlways, nullptr, nullptr},
    // 20: colour range of the map chart
    {"TIntColorRange", "Dummy", lcAlways, nullptr, nullptr},
    // 21: server command component
    {"TIntCommand", "Output, Replaces, Statistic, Text", lcAlways, nullptr, nullptr},
    // 22: container of non-visual components
    {"TIntContainer", "Objects", lcAlways, nullptr, nullptr},
    // 23: field filter (also gets the `TIntFilter` row)
    {"TIntFieldFilter", "FilterKind", lcAlways, nullptr, nullptr},
    // 24: every filter component
    {"TIntFilter",
     "Border, Caption, Color, Fixed, Font [Color, Name, Size], Help, LoadSaveSettings, Name, "
     "Orientation, Print, Reference, Script",
     lcAlways, nullptr, nullptr},
    // 25: filter information panel
    {"TIntFilterInfo", "Border, FiltersBold, Font [Name, Size], Help, ShowImages", lcAlways, nullptr, nullptr},
    // 26: entry of a component's filter list
    {"TIntFilterItem", "Dummy", lcAlways, nullptr, nullptr},
    // 27: flow chart
    {"TIntFlowChart", "Border, DefaultItemHeight, DefaultItemWidth, Help, Name, PrinterCaption", lcAlways, nullptr,
     nullptr},
    // 28: worksheet frame
    {"TIntFrame", "Infos, LoadSaveSettings, Script, Version", lcAlways, nullptr, nullptr},
    // 29: gauge component
    {"TIntGauge", "Active, Border, Help, LoadSaveSettings, Name, Subtable, Table, VisualScript", lcAlways, nullptr,
     nullptr},
    // 30: circular gauge scale
    {"TIntGaugeCircular",
     "Captions, OptionsView [AngleEnd, AngleStart, Font [Color, Name, Size], LabelOrientation, "
     "MajorTickCount, MinorTickCount, ShowBackground, ShowFirstTick, ShowLabels, ShowLastTick, "
     "ShowTicks], Ranges, Style",
     lcAlways, nullptr, nullptr},
    // 31: half-circle gauge scale
    {"TIntGaugeCircularHalf",
     "Captions, OptionsView [AngleEnd, AngleStart, Font [Color, Name, Size], LabelOrientation, "
     "MajorTickCount, MinorTickCount, ShowBackground, ShowFirstTick, ShowLabels, ShowLastTick, "
     "ShowTicks], Ranges, Style",
     lcAlways, nullptr, nullptr},
    // 32: left quarter-circle gauge scale
    {"TIntGaugeCircularQuarterLeft",
     "Captions, OptionsView [AngleEnd, AngleStart, Font [Color, Name, Size], LabelOrientation, "
     "MajorTickCount, MinorTickCount, ShowBackground, ShowFirstTick, ShowLabels, ShowLastTick, "
     "ShowTicks], Ranges, Style",
     lcAlways, nullptr, nullptr},
    // 33: right quarter-circle gauge scale
    {"TIntGaugeCircularQuarterRight",
     "Captions, OptionsView [AngleEnd, AngleStart, Font [Color, Name, Size], LabelOrientation, "
     "MajorTickCount, MinorTickCount, ShowBackground, ShowFirstTick, ShowLabels, ShowLastTick, "
     "ShowTicks], Ranges, Style",
     lcAlways, nullptr, nullptr},
    // 34: three-quarter-circle gauge scale
    {"TIntGaugeCircularThreeFourth",
     "Captions, OptionsView [AngleEnd, AngleStart, Font [Color, Name, Size], LabelOrientation, "
     "MajorTickCount, MinorTickCount, ShowBackground, ShowFirstTick, ShowLabels, ShowLastTick, "
     "ShowTicks], Ranges, Style",
     lcAlways, nullptr, nullptr},
    // 35: wide circular gauge scale
    {"TIntGaugeCircularWide",
     "Captions, OptionsLayout [Stretch], OptionsView [AngleEnd, AngleStart, Font [Color, Name, Size], "
     "LabelOrientation, MajorTickCount, MinorTickCount, ShowBackground, ShowFirstTick, ShowLabels, "
     "ShowLastTick, ShowTicks], Ranges, Style",
     lcAlways, nullptr, nullptr},
    // 36: digital gauge scale
    {"TIntGaugeDigital",
     "Captions, OptionsLayout [Stretch], OptionsView [DigitCount, DisplayMode, ShowBackground], Style", lcAlways,
     nullptr, nullptr},
    // 37: field of the gauge component
    {"TIntGaugeField", "Division, DivisionFixed, FieldCalc, VisualScript", lcAlways, nullptr, nullptr},
    // 38: linear gauge scale
    {"TIntGaugeLinear",
     "Captions, OptionsLayout [Stretch], OptionsView [AlignElements, Font [Color, Name, Size], "
     "LabelOrientation, MajorTickCount, MinorTickCount, RotationAngle, ShowBackground, ShowFirstTick, "
     "ShowLabels, ShowLastTick, ShowLevelBar, ShowTicks], Ranges, Style",
     lcAlways, nullptr, nullptr},
    // 39: layout grid of a worksheet
    {"TIntGrid", "Name, PrinterCaption", lcAlways, nullptr, nullptr},
    // 40: image
    {"TIntImage", "Action, Border, Help, Name, Parameter1, Parameter2, Properties [Center, Stretch]", lcAlways, nullptr,
     nullptr},
    // 41: dimension import
    {"TIntImportDimension", "Adjust, Clear, Dataset, Dimension, EmptyItem, Fields", lcAlways, nullptr, nullptr},
    // 42: table import
    {"TIntImportTable", "AddNumbers, Adjust, Clear, CreateItems, Dataset, EmptyItem, Fields, Round, Table", lcAlways,
     nullptr, nullptr},
    // 43: tree import
    {"TIntImportTree", "Adjust, CreateItems, Dataset, EditItems, Fields, IgnoreErrors, Top, Tree", lcAlways, nullptr,
     nullptr},
    // 44: items filter (also gets the `TIntFilter` row)
    {"TIntItemsFilter", "Day, Format, FormatCaption, LoadActual, LoadActualOffset, MultiSelect, NotEmpty", lcAlways,
     nullptr, nullptr},
    // 45: label
    {"TIntLabel",
     "Border, Caption, Help, Name, Style [Font [Name, Size, Style [fsBold, fsItalic, fsStrikeout, "
     "fsUnderline]]]",
     lcAlways, nullptr, nullptr},
    // 46: label item of the multi chart
    {"TIntLabelItem", "Active, CustomizeDialog, DrilldownFilter, FieldSort", lcAlways, nullptr, nullptr},
    // 47: local memory table
    {"TIntLocalTable", "Active, Fields, SortedField, SortOptions [soCaseInsensitive, soDesc]", lcAlways, nullptr,
     nullptr},
    // 48: mail component
    {"TIntMail",
     "Attachments, BCC, CC, From, Host, Password, Port, Recipients, Replaces, ReplyTo, Subject, Text, "
     "Timeout, TLS, User",
     lcAlways, nullptr, nullptr},
    // 49: map
    {"TIntMap",
     "Active, Border, DrilldownFilter, Help, ItemBorder, ItemSize, ItemStyle, LoadSaveSettings, "
     "LocationFormat, MaxRecords, Name, NavigationPanel [Height, Visible], Nulls, Reference, "
     "ReferenceFormat, Subtable, Table, VisualScript",
     lcAlways, nullptr, nullptr},
    // 50: map chart
    {"TIntMapChart",
     "Active, Border, Captions, DefaultColor, EmptyColor, Font [Color, Name, Size], GreaterColor, "
     "GreaterValue, Help, Labels, LessColor, LessValue, LoadSaveSettings, MaxRecords, Name, Nulls, "
     "PrinterCaption, Properties [Center], Reference, ReferenceFormat, Subtable, Table, Value, "
     "VisualScript",
     lcAlways, nullptr, nullptr},
    // 51: value item of the map
    {"TIntMapValueItem", "Active, CustomizeDialog, Division, DivisionFixed, FieldCalc, VisualScript", lcAlways, nullptr,
     nullptr},
    // 52: multi chart
    {"TIntMultiChart",
     "Action, Active, AxisVisible, Border [Visible], BottomAxis [AutomaticMaximum, AutomaticMinimum, "
     "AxisValuesFormat, Grid [Visible], Labels, LabelsAlternate, LabelsAngle, Maximum, Minimum, "
     "Visible], Help, LeftAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid [Visible], "
     "Labels, LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], Legend [Alignment, Visible], "
     "MaxRecords, MultiCustomize, Name, Nulls, Parameter1, Parameter2, PrinterCaption, "
     "RightAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid [Visible], Labels, "
     "LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], Subtable, Table, Title [Text], "
     "TopAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid [Visible], Labels, "
     "LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], ValueHint, VisualScript",
     lcAlways, nullptr, nullptr},
    // 53: page of a page control
    {"TIntPage", "Caption, Name, TabVisible", lcAlways, nullptr, nullptr},
    // 54: page control
    {"TIntPageControl", "Help, HideTabs, Name", lcAlways, nullptr, nullptr},
    // 55: pivot grid
    {"TIntPivot",
     "Active, BorderStyle, Font [Name, Size], Help, LoadSaveSettings, MaxRecords, Name, Nulls, "
     "OptionsView [ColumnFields, ColumnGrandTotals, ColumnTotals, ColumnTotalsLocation, DataFields, "
     "FilterFields, RowFields, RowGrandTotals, RowTotals, RowTotalsLocation], PrinterCaption, "
     "Subtable, Table, VisualScript",
     lcAlways, nullptr, nullptr},
    // 56: pivot chart (view of the pivot chart component)
    {"TIntPivotChartView",
     "Border, Categories [DisplayText, SortOrder], DiagramArea [Active, AxisCategory [GridLines], "
     "AxisValue [GridLines], Values [CaptionPosition, LineWidth, MarkerSize, MarkerStyle]], "
     "DiagramBar [Active, AxisCategory [GridLines], AxisValue [GridLines], Values [CaptionPosition]], "
     "DiagramColumn [Active, AxisCategory [GridLines], AxisValue [GridLines], "
     "Values [CaptionPosition, GridLines]], DiagramLine [Active, AxisCategory [GridLines], "
     "AxisValue [GridLines], Values [CaptionPosition, LineWidth, MarkerSize, MarkerStyle]], "
     "DiagramPie [Active, Values [CaptionItems [pdvciCategory, pdvciPercentage, pdvciValue], "
     "CaptionPosition]], DiagramStackedArea [Active, AxisCategory [GridLines], AxisValue [GridLines], "
     "StackedStyle, Values [CaptionPosition, LineWidth, MarkerSize, MarkerStyle]], "
     "DiagramStackedBar [Active, AxisCategory [GridLines], AxisValue [GridLines], StackedStyle, "
     "Values [CaptionPosition, GridLines]], DiagramStackedColumn [Active, AxisCategory [GridLines], "
     "AxisValue [GridLines], StackedStyle, Values [CaptionPosition, GridLines]], Font [Name, Size], "
     "Help, Legend [Position], LoadSaveSettings, Name, OptionsView [CategoriesPerPage], Pivot, "
     "PrinterCaption, SourceData, SourceForCategories, Title [Text], Toolbox [Visible]",
     lcAlways, nullptr, nullptr},
    // 57: field of the pivot grid
    {"TIntPivotField",
     "DataVisibility, Division, DivisionFixed, FieldCalc, GroupCaption, SortOrder, VisualScript, Width", lcAlways,
     nullptr, nullptr},
    // 58: rich text document
    {"TIntRichEdit", "ActiveViewType, Border, Help, MeasurementUnit, Name, ReadOnly", lcAlways, nullptr, nullptr},
    // 59: client script component
    {"TIntScript", "Language, SourceCode", lcAlways, nullptr, nullptr},
    // 60: scheduler
    {"TIntScheduler",
     "Active, Border, Font [Name, Size], Help, LoadSaveSettings, MaxRecords, Name, "
     "OptionsView [ResourcesPerPage], PrinterCaption, SchedulerDateTime [DateFormat, DateSeparator, "
     "TimeFormat, TimeSeparator], SchedulerFields [Caption, Color, Finish, Location, Resource, Start, "
     "Text], Subtable, Table, ViewDay [Active], ViewGantt [Active, Scales [Major, MajorUnit, "
     "MajorUnitSeparatorWidth, Minor, MinorUnit, MinorUnitWidth, TimeStep]], ViewTimeGrid [Active, "
     "Scales [Major, MajorUnit, MajorUnitSeparatorWidth, Minor, MinorUnit, MinorUnitWidth, "
     "TimeStep]], ViewWeek [Active], ViewWeeks [Active], ViewYear [Active], VisualScript",
     lcAlways, nullptr, nullptr},
    // 61: field of the scheduler
    {"TIntSchedulerField", "Division, DivisionFixed, FieldCalc, VisualScript", lcAlways, nullptr, nullptr},
    // 62: column of the spark grid
    {"TIntSparkColumn",
     "Active, CustomizeDialog, DrilldownFilter, FieldSort, HeaderAlignmentHorz, "
     "Options [CellMerging], Properties [Alignment [Horz]], Visible",
     lcAlways, nullptr, nullptr},
    // 63: spark line item
    {"TIntSparkItem", "Division, DivisionFixed, FieldCalc, MaxColor, MinColor, NegativeColor, Visible, VisualScript",
     lcAlways, nullptr, nullptr},
    // 64: spark grid (view of the spark component)
    {"TIntSparkView",
     "Active, Border, FilterBox [Visible], FilterRow [Visible], FindPanel [DisplayMode], Font [Name, "
     "Size], Help, Layout, LoadSaveSettings, MaxRecords, MultiCustomize, Name, Nulls, "
     "OptionsBehavior [FixedGroups], OptionsCustomize [DataRowFixing], OptionsView [ColumnAutoWidth, "
     "DataRowHeight, GridLines, GroupByBox, HeaderAutoHeight], PrinterCaption, Subtable, Table, "
     "VisualScript",
     lcAlways, nullptr, nullptr},
    // 65: spreadsheet
    {"TIntSpreadSheet", "Border, Help, Name, PrinterCaption", lcAlways, nullptr, nullptr},
    // 66: spreadsheet chart
    {"TIntSpreadSheetChart",
     "Action, AxisVisible, Border [Visible], BottomAxis [AutomaticMaximum, AutomaticMinimum, "
     "AxisValuesFormat, Grid [Visible], Labels, LabelsAlternate, LabelsAngle, Maximum, Minimum, "
     "Visible], DefinedName, Help, LeftAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, "
     "Grid [Visible], Labels, LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], "
     "Legend [Alignment, Visible], Name, Nulls, Parameter1, Parameter2, PrinterCaption, "
     "RightAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid [Visible], Labels, "
     "LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], Title [Text], "
     "TopAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid [Visible], Labels, "
     "LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], ValueHint",
     lcAlways, nullptr, nullptr},
    // 67: spreadsheet waterfall
    {"TIntSpreadSheetWaterfall",
     "Action, AxisVisible, Border [Visible], BottomAxis [AutomaticMaximum, AutomaticMinimum, "
     "AxisValuesFormat, Grid [Visible], Labels, LabelsAlternate, LabelsAngle, Maximum, Minimum, "
     "Visible], DefinedName, Format, Help, LeftAxis [AutomaticMaximum, AutomaticMinimum, "
     "AxisValuesFormat, Grid [Visible], Labels, LabelsAlternate, LabelsAngle, Maximum, Minimum, "
     "Visible], Name, NegativeColor, Nulls, Parameter1, Parameter2, PositiveColor, PrinterCaption, "
     "RightAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid [Visible], Labels, "
     "LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], Stairs, Title [Text], "
     "TopAxis [AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid [Visible], Labels, "
     "LabelsAlternate, LabelsAngle, Maximum, Minimum, Visible], ZeroLine",
     lcAlways, nullptr, nullptr},
    // 68: column of the table view
    {"TIntTableColumn",
     "Active, CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, "
     "GreaterArrow, GreaterColor, GreaterValue, GroupCaption, HeaderAlignmentHorz, Layout, LessArrow, "
     "LessColor, LessValue, Options [CellMerging], Properties [Alignment [Horz]], SortOrder, "
     "SparkFields, SummaryCalc, TextColor, Visible, VisualScript",
     lcAlways, nullptr, nullptr},
    // 69: table filter panel
    {"TIntTableFilter", "AllFilters, Help, Name, Orientation, Subtable, Table", lcAlways, nullptr, nullptr},
    // 70: table (view of the table component)
    {"TIntTableView",
     "Active, Border, FilterBox [Visible], FilterRow [Visible], FindPanel [DisplayMode], Font [Name, "
     "Size], Help, LoadSaveSettings, MaxRecords, MultiCustomize, Name, Nulls, "
     "OptionsBehavior [EditMode, FixedGroups], OptionsCustomize [DataRowFixing], "
     "OptionsData [Editing], OptionsView [BandHeaders, CellAutoHeight, ColumnAutoWidth, "
     "DataRowHeight, Footer, GridLines, GroupByBox, GroupFooters, HeaderAutoHeight], PrinterCaption, "
     "Subtable, Table, VisualScript",
     lcAlways, nullptr, nullptr},
    // 71: text component
    {"TIntText", "CaseSensitive, Sorted, Text", lcAlways, nullptr, nullptr},
    // 72: tiles component
    {"TIntTiles",
     "Border, Help, Name, NewForm, OptionsDetailAnimate [AnimationMode], OptionsView [GroupLayout, "
     "GroupMaxRowCount, IndentHorz, IndentVert, ItemHeight, ItemIndent, ItemWidth], "
     "Title [Font [Color, Name, Size], Text]",
     lcAlways, nullptr, nullptr},
    // 73: tile
    {"TIntTilesItem",
     "ColorLink, GreaterColor, GreaterValue, LessColor, LessValue, SparkLines, SparkLink, "
     "SparkPaddingHorizontal, SparkPaddingVertical, Text1 [Font [Name, Size]], Text1Link, "
     "Text2 [Font [Name, Size]], Text2Link, Text3 [Font [Name, Size]], Text3Link, Text4 [Font [Name, "
     "Size]], Text4Link",
     lcAlways, nullptr, nullptr},
    // 74: tree
    {"TIntTree",
     "Active, Border, CustomStyles, DrilldownFilter, FindPanel [DisplayMode], Font [Name, Size], "
     "Help, Indent, Invisibles, Level, LoadSaveSettings, Name, Nulls, OptionsData [Editing], "
     "OptionsView [Bands, CellAutoHeight, ColumnAutoWidth, GridLines, HeaderAutoHeight, "
     "TreeLineStyle], PrinterCaption, ShowImages, Sorting, Subtable, Subtree, SubtreeExpand, "
     "SumsBold, SumsBottom, SumsOnly, Table, TopFromFilter, Tree, VisualScript",
     lcAlways, nullptr, nullptr},
    // 75: column of the tree
    {"TIntTreeColumn",
     "Caption [AlignHorz], CustomizeDialog, Division, DivisionFixed, FieldCalc, GreaterArrow, "
     "GreaterColor, GreaterValue, GroupCaption, Layout, LessArrow, LessColor, LessValue, "
     "Properties [Alignment [Horz]], SortOrder, SparkFields, SumEditing, TextColor, Visible, "
     "VisualScript, Width",
     lcAlways, nullptr, nullptr},
    // 76: tree filter (also gets the `TIntFilter` row)
    {"TIntTreeFilter", "Format, FormatCaption, Invisibles, Level, MultiSelect, NotEmpty, Subtree, SumsOnly, TreeImages",
     lcAlways, nullptr, nullptr},
    // 77: value component
    {"TIntValue",
     "Action, Active, Alignment, ArrowColor, ArrowPosition, ArrowSize, Border, ColorValue, "
     "Font [Name, Size], GreaterArrow, GreaterArrowColor, GreaterTextColor, GreaterValue, Header, "
     "Help, LessArrow, LessArrowColor, LessTextColor, LessValue, LoadSaveSettings, Name, Parameter1, "
     "Parameter2, Properties [Alignment [Horz]], Style [Font [Name, Size, Style [fsBold, fsItalic, "
     "fsStrikeout, fsUnderline]]], Subtable, Table, TextColor, Value, VisualScript",
     lcAlways, nullptr, nullptr},
    // 78: value item
    {"TIntValueItem", "Division, DivisionFixed, FieldCaption, VisualScript", lcAlways, nullptr, nullptr},
    // 79: vertical table
    {"TIntVerticalTable",
     "Active, Border, FindPanel [DisplayMode], Font [Name, Size], Help, LoadSaveSettings, MaxRecords, "
     "MultiCustomize, Name, Nulls, OptionsData [Editing], OptionsView [CellAutoHeight, GridLines], "
     "PrinterCaption, Subtable, Table, VisualScript",
     lcAlways, nullptr, nullptr},
    // 80: row of the vertical table
    {"TIntVerticalTableRow",
     "Active, CustomizeDialog, Division, DivisionFixed, DrilldownFilter, FieldCalc, FieldSort, "
     "GreaterArrow, GreaterColor, GreaterValue, GroupCaption, Layout, LessArrow, LessColor, "
     "LessValue, SparkFields, SummaryCalc, TextColor, Visible, VisualScript",
     lcAlways, nullptr, nullptr},
};

// The presenter's rows: the names of one level per class.
constexpr TInspectorListRow kPresenter[] = {
    // area series of a chart
    {"TIntAreaSeries",
     "Active, AreaLinesPen, DateCalc, DateOffset, Division, DivisionFixed, Field, FieldCalc, "
     "FieldCaption, FieldSort, Format, GroupCaption, Groups, Marks, MultiArea, PercentFormat, "
     "SeriesColor, StackGroup, Stairs, Transparency, VisualScript"},
    // attributes filter
    {"TIntAttributesFilter",
     "Caption, Color, Fixed, LoadSaveSettings, Name, Orientation, Print, Reference, TextSettings"},
    // bar series
    {"TIntBarSeries",
     "Active, BarPen, BarWidthPercent, ColorEachPoint, DateCalc, DateOffset, Division, DivisionFixed, "
     "Field, FieldCalc, FieldCaption, FieldSort, Format, GroupCaption, Groups, Marks, MultiBar, "
     "Pattern, PercentFormat, SeriesColor, StackGroup, Transparency, VisualScript"},
    // button
    {"TIntButton", "Action, Color, Name, Parameter1, Parameter2, ReplaceText, Text, TextSettings"},
    // chart
    {"TIntChart",
     "Action, Active, AxisVisible, Border, BottomAxis, Chart3DPercent, Color, LeftAxis, Legend, "
     "MaxRecords, Name, Nulls, Parameter1, Parameter2, Printable, PrinterCaption, PrinterOrientation, "
     "RightAxis, Subtable, Table, Title, TopAxis, VisualScript, ZoomOnClick"},
    // field filter
    {"TIntFieldFilter", "Caption, Color, FilterKind, Fixed, LoadSaveSettings, Name, Print, Reference, TextSettings"},
    // worksheet frame
    {"TIntFrame", "Infos, LoadSaveSettings, Version"},
    // grid layout
    {"TIntGrid", "Color, Name"},
    // horizontal bar series
    {"TIntHorizBarSeries",
     "Active, BarPen, BarWidthPercent, ColorEachPoint, DateCalc, DateOffset, Division, DivisionFixed, "
     "Field, FieldCalc, FieldCaption, FieldSort, Format, GroupCaption, Groups, Marks, MultiBar, "
     "Pattern, PercentFormat, SeriesColor, StackGroup, Transparency, VisualScript"},
    // image
    {"TIntImage", "Action, Name, Parameter1, Parameter2, WrapMode"},
    // items filter
    {"TIntItemsFilter",
     "Caption, Color, Day, Details, Fixed, Format, FormatCaption, LoadActual, LoadActualOffset, "
     "LoadSaveSettings, MultiSelect, Name, NotEmpty, Orientation, Print, Reference, TextSettings"},
    // label
    {"TIntLabel", "BorderColor, BorderWidth, Color, Name, Text, TextSettings"},
    // label item of a chart or value
    {"TIntLabelItem", "DrilldownFilter, Field, FieldCaption, Format"},
    // line series
    {"TIntLineSeries",
     "Active, DateCalc, DateOffset, Division, DivisionFixed, Field, FieldCalc, FieldCaption, "
     "FieldSort, Format, GroupCaption, Groups, LinePen, Marks, PercentFormat, Pointer, PointerBehind, "
     "SeriesColor, StackGroup, Transparency, VisualScript"},
    // map chart
    {"TIntMapChart",
     "Active, BorderColor, BorderWidth, Captions, Color, DefaultColor, EmptyColor, Font, "
     "GreaterColor, GreaterValue, Labels, LabelsBackground, LessColor, LessValue, MaxRecords, Name, "
     "Nulls, Printable, PrinterCaption, PrinterOrientation, Reference, ReferenceFormat, Subtable, "
     "Table, Value, VisualScript, WrapMode, TextSettings"},
    // pie series
    {"TIntPieSeries",
     "Active, DateCalc, DateOffset, Division, DivisionFixed, ExplodeBiggest, Field, FieldCalc, "
     "FieldCaption, FieldSort, Format, GroupCaption, Groups, Marks, PercentFormat, PiePen, "
     "SeriesColor, Transparency, VisualScript"},
    // spark grid
    {"TIntSpark",
     "Active, ColumnAutoWidth, Layout, LoadSaveSettings, MaxRecords, Name, Nulls, Options, Printable, "
     "PrinterCaption, PrinterOrientation, RowHeight, Subtable, Table, TextSettings, VisualScript"},
    // column of a spark grid
    {"TIntSparkColumn",
     "Chart, ColumnVisible, ColumnWidth, DrilldownFilter, Enabled, Field, FieldCaption, FieldSort, "
     "Format, HeaderHorzAlign, Layout, SortOrder, TextColor"},
    // spark item
    {"TIntSparkItem",
     "Color, DateCalc, DateOffset, Division, DivisionFixed, Enabled, Field, FieldCalc, FieldCaption, "
     "GroupCaption, Groups, Layout, MaxColor, MinColor, NegativeColor, Visible, VisualScript"},
    // tab of a tab control
    {"TIntTab", "Name, Text, Visible"},
    // tab control
    {"TIntTabControl", "Name, TabPosition"},
    // table
    {"TIntTable",
     "Active, ColumnAutoWidth, LoadSaveSettings, MaxRecords, Name, Nulls, Options, Printable, "
     "PrinterCaption, PrinterOrientation, RowHeight, Subtable, Table, TextSettings, VisualScript"},
    // column of a table
    {"TIntTableColumn",
     "ColumnVisible, ColumnWidth, DateCalc, DateOffset, Division, DivisionFixed, DrilldownFilter, "
     "Enabled, Field, FieldCalc, FieldCaption, FieldSort, Format, GreaterArrow, GreaterColor, "
     "GreaterValue, GroupCaption, Groups, HeaderHorzAlign, IsGroup, IsSum, Layout, LessArrow, "
     "LessColor, LessValue, Sorting, SortOrder, SparkFields, SummaryCalc, TextColor, VisualScript"},
    // table filter panel
    {"TIntTableFilter", "AllFilters, Name, Orientation, Subtable, Table"},
    // tile
    {"TIntTile",
     "Action, Color, ColorLink, GreaterColor, GreaterValue, LessColor, LessValue, Name, Parameter1, "
     "Parameter2, ReplaceText, SparkLines, SparkLink, Text1, Text1Link, Text1Size, Text2, Text2Link, "
     "Text2Size, Text3, Text3Link, Text3Size, Text4, Text4Link, Text4Size, Text5, Text5Link, "
     "Text5Size, Text6, Text6Link, Text6Size"},
    // tree
    {"TIntTree",
     "Active, ColumnAutoWidth, DrilldownFilter, Indent, Invisibles, Level, LoadSaveSettings, Name, "
     "Nulls, Options, Printable, PrinterCaption, PrinterOrientation, RowHeight, Subtable, Subtree, "
     "SubtreeExpand, SumsBold, SumsBottom, SumsOnly, Table, TextSettings, TopFromFilter, Tree, "
     "VisualScript"},
    // column of a tree
    {"TIntTreeColumn",
     "ColumnVisible, ColumnWidth, DateCalc, DateOffset, Division, DivisionFixed, Enabled, Field, "
     "FieldCalc, FieldCaption, Format, GreaterArrow, GreaterColor, GreaterValue, GroupCaption, "
     "Groups, HeaderHorzAlign, Layout, LessArrow, LessColor, LessValue, SparkFields, SumEditing, "
     "TextColor, VisualScript"},
    // tree filter
    {"TIntTreeFilter",
     "Caption, Color, Details, Fixed, Format, FormatCaption, Invisibles, Level, LoadSaveSettings, "
     "MultiSelect, Name, NotEmpty, Orientation, Print, Reference, Subtree, SumsOnly, TextSettings"},
    // value
    {"TIntValue",
     "Active, ArrowColor, ArrowPosition, ArrowSize, BorderColor, BorderWidth, Color, ColorValue, "
     "GreaterArrow, GreaterArrowColor, GreaterTextColor, GreaterValue, Header, LessArrow, "
     "LessArrowColor, LessTextColor, LessValue, Name, Subtable, Table, TextColor, TextSettings, "
     "Value, VisualScript"},
    // value item
    {"TIntValueItem",
     "DateCalc, DateOffset, Division, DivisionFixed, Field, FieldCalc, FieldCaption, Format, Groups, "
     "VisualScript"},
    // chart axis
    {"TChartAxis",
     "AutomaticMaximum, AutomaticMinimum, AxisValuesFormat, Grid, Labels, LabelsAlternate, "
     "LabelsAngle, LabelsFont, Maximum, Minimum, Visible"},
    // chart legend
    {"TChartLegend", "Alignment, Font, Frame, LegendStyle, TextStyle, Visible"},
    // chart title
    {"TChartTitle", "Font, Text, Visible"},
    // series marks
    {"TSeriesMarks", "DrawEvery, Font, Style, Visible"},
    // series pointer
    {"TSeriesPointerItems", "HorizSize, Style, VertSize, Visible"},
    // chart brush
    {"TTeeBrush", "Color, Gradient, Kind"},
    // chart font
    {"TTeeFont", "Name, Size, Style"},
    // chart pen
    {"TTeePen", "Visible, Width"},
    // text settings
    {"TTextSettings", "Font, FontColor, HorzAlign, VertAlign, WordWrap"},
    // 3D view options
    {"TView3DOptions", "Elevation, HorizOffset, OrthoAngle, Orthogonal, Perspective, Rotation, Tilt, VertOffset, Zoom"},
};

// Recursive parser for one bracket level. ioAt is a cursor shared by reference through the whole
// recursion, so when a nested call returns, its caller goes on right behind the closing bracket.
// iPrefix is the path of the enclosing name and is empty at the top level. With "Marks [DrawEvery,
// Style], MultiArea" the calls append Marks, Marks.DrawEvery, Marks.Style and MultiArea, in that
// order. Results are added to oPaths, and what it already holds stays.
void Expand(const QString& iText, qsizetype& ioAt, const QString& iPrefix, QStringList& oPaths) {
  // Collects the characters of the name being read. A nested call has its own buffer, so it can't
  // disturb the name of the level above.
  QString name;
  // Ends the current name and hands back its full path, or an empty string when there was nothing
  // to end. Callers use the empty result to tell a real name from a bare separator, as happens
  // with the comma that follows a closing bracket.
  auto flush = [&] {
    // Trimming here lets the tables put a space after a comma and before an opening bracket: in
    // "Marks [Style" the buffer holds "Marks " when the bracket is met. Only the ends are trimmed,
    // so a space inside a name would stay part of it.
    const QString n = name.trimmed();
    // The buffer is cleared before the empty check, so leftover spaces don't run into the next
    // name either.
    name.clear();
    if (n.isEmpty()) return QString();
    // At the top level the prefix is empty and no dot is written, otherwise every path would begin
    // with one. Deeper down the prefix already holds all outer names, so a name in the third
    // bracket of DiagramPie comes out as DiagramPie.Values.CaptionItems.pdvciValue with a single
    // join here.
    const QString path = iPrefix.isEmpty() ? n : iPrefix + "." + n;
    // A name is stored as soon as it ends, before its bracket is entered. A group such as Font is
    // therefore a path in its own right and comes before its members.
    oPaths << path;
    return path;
  };
  // The path most recently completed on this level, which becomes the prefix for a bracket that
  // follows it. It has to outlive the flush, because that empties the name buffer.
  QString last;
  while (ioAt < iText.size()) {
    // The cursor moves on before the character is examined. A nested call thus starts behind its
    // opening bracket, and each call made with text left consumes at least one character, which
    // the loop in ExpandPaths relies on to end.
    const QChar c = iText[ioAt++];
    if (c == ',') {
      // In "Font [Name, Size], Help" the comma after the bracket finds an empty buffer. The flush
      // then adds nothing and last keeps the value Font, so no empty path enters the list.
      const QString p = flush();
      if (!p.isEmpty()) last = p;
    } else if (c == '[') {
      // The opening bracket ends a name just as a comma does. The name must be flushed before the
      // recursion, since its path is the prefix of all that stands inside the bracket.
      const QString p = flush();
      if (!p.isEmpty()) last = p;
      // A bracket with no name directly before it belongs to the last name of this level: "A [B]
      // [C]" gives A, A.B and A.C. If the level has had no name yet, the members take the
      // enclosing prefix, so a leading "[A]" at the top gives plain A.
      Expand(iText, ioAt, last.isEmpty() ? iPrefix : last, oPaths);
    } else if (c == ']') {
      // The last member of a group has no comma after it, so it is stored here. In "Size]]" the
      // first bracket stores Size and ends the inner level, while the second finds an empty buffer
      // and just ends the outer one.
      flush();
      // The closing bracket has been consumed by now, so the calling level doesn't see it and
      // can't end by mistake.
      return;
    } else {
      // Every other character belongs to the name, spaces and dots included. There is no escape
      // sign, so a name can't contain a comma or a square bracket.
      name += c;
    }
  }
  // Stores a name that runs up to the end of the text, as the last one in a row usually does. A
  // group still open at that point is accepted: the inner call stores its last name here, and the
  // outer levels then find the cursor at the end and finish too.
  flush();
}

}  // namespace

// Flattens one notation string into paths in the order written, parents before their members.
// Nothing is sorted or merged at this stage, so a name written twice appears twice, and an empty
// or blank string gives an empty list. "Border [Visible], Help" becomes Border, Border.Visible,
// Help.
QStringList ExpandPaths(const QString& iNotation) {
  QStringList paths;
  // One call normally reads the whole text. A closing bracket without a partner ends the top-level
  // call early, and the loop then resumes behind it with an empty prefix: "A], B" still gives A
  // and B.
  qsizetype at = 0;
  while (at < iNotation.size()) Expand(iNotation, at, {}, paths);
  return paths;
}

// Gives a view of the constant studio table without copying it. The array has static storage, so
// the span stays valid for the whole run. These rows use nested brackets, and some carry a second
// list of paths that applies under a condition. Several classes, TIntButton and TIntTree among
// them, have a row in the presenter table as well with other names, so the caller has to choose
// the table that fits.
std::span<const TInspectorListRow> StudioInspectorRows() { return kStudio; }
// The presenter counterpart, valid just as long. Its rows contain no brackets, so expanding them
// merely splits at the commas and yields names without dots. They also give just a class and its
// paths, leaving the remaining row fields at the defaults of the struct.
std::span<const TInspectorListRow> PresenterInspectorRows() { return kPresenter; }

// Sorts without regard to case and keeps one spelling of each path. The list is taken by value
// because it is reordered in place, which leaves the caller's list untouched. An empty list comes
// back empty.
QStringList SortedOnce(QStringList iPaths) {
  // The stable sort decides which spelling survives: paths that differ only in case keep their
  // input order, so the earliest one stands first. Given Font, active, Active, the sorted order is
  // active, Active, Font and the result is active, Font. As a dot sorts before letters and digits,
  // members stay directly behind their group: Border, Border.Visible, BorderStyle.
  std::stable_sort(iPaths.begin(), iPaths.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QStringList once;
  // Equal paths are neighbours after the sort, so looking at the last one kept is enough. The
  // comparison must ignore case like the sort does, otherwise two spellings of one path would both
  // get through.
  for (const QString& p : iPaths)
    if (once.isEmpty() || once.back().compare(p, Qt::CaseInsensitive) != 0) once << p;
  return once;
}

// Collects the paths for an object described by several class names at once, typically its class
// together with those it derives from. Each row whose class is among them contributes, so
// TIntFilter plus TIntFieldFilter gives the common filter names with FilterKind sorted in between.
// iHolds answers the conditions that can't be decided from the class names. Class names are
// matched with case, unlike paths, and when no row matches the list is empty.
QStringList InspectorPathsFor(std::span<const TInspectorListRow> iRows, const QStringList& iClasses,
                              const std::function<bool(TListCondition)>& iHolds) {
  QStringList paths;
  // There is no early exit after a match, because more than one row can apply to the same object.
  // Overlaps between the rows are left for SortedOnce.
  for (const TInspectorListRow& row : iRows) {
    if (!iClasses.contains(QLatin1String(row.Class))) continue;
    // These paths apply as soon as the class matches, whatever the condition of the row says. The
    // condition governs OwnPaths alone.
    paths += ExpandPaths(QLatin1String(row.Paths));
    // A row without a second list is finished here, before its condition is looked at. This also
    // keeps the null pointer of such rows away from the expansion, and spares the caller's
    // predicate a question whose answer would change nothing.
    if (!row.OwnPaths) continue;
    // Two sources decide. For lcOwnClass the class list itself answers: TBarSeries alone gives the
    // shared series names, while TBarSeries with TIntBarSeries also gives CustomizeDialog,
    // Division and the rest of the second list. Any other condition, such as lcNumberColumnSummary
    // for the Kind of a summary item, goes to the predicate. An empty predicate counts as no, so
    // conditional names are left out, and testing it first avoids the exception that calling an
    // empty std::function throws.
    const bool holds =
        row.Condition == lcOwnClass ? iClasses.contains(QLatin1String(row.OwnClass)) : iHolds && iHolds(row.Condition);
    if (holds) paths += ExpandPaths(QLatin1String(row.OwnPaths));
  }
  // Sorting happens once, over the paths of all matching rows, so a name listed by two of them
  // appears once.
  return SortedOnce(paths);
}

// Translates listed paths into those the class at hand really has, as reported by iHolds. For the
// studio it may shorten, drop or merge paths of the Style and Properties groups; for the presenter
// it may add names next to TextSettings. Everything else passes unchanged. The studio rules match
// whole paths from the root, so Marks.Style or Pointer.Style is not affected by what happens to
// Style. The result is sorted and free of repeats even if the input was not.
QStringList VocabularyPaths(const QStringList& iPaths, bool iStudio,
                            const std::function<bool(const QString&)>& iHolds) {
  QStringList paths;
  // Used by the studio rules, where a missing predicate means that the class has none of the paths
  // asked about. Without one, Style.Font is therefore shortened to Font and Style is dropped,
  // while Properties stays, because its rule also needs a yes for Alignment. The presenter rule
  // further down treats a missing predicate the opposite way.
  const auto holds = [&](const char* iPath) { return iHolds && iHolds(QLatin1String(iPath)); };
  for (const QString& p : iPaths) {
    // Matches the font group itself and everything below it. The dot in the prefix test is needed
    // so that a longer name merely beginning with Style.Font isn't taken for a member of the
    // group.
    const bool styleFont =
        p.compare("Style.Font", Qt::CaseInsensitive) == 0 || p.startsWith("Style.Font.", Qt::CaseInsensitive);
    // Only the chain that leads to the horizontal alignment is meant, so the three paths are
    // compared in full. Other members of Properties, such as Properties.Center or
    // Properties.Stretch, keep their paths.
    const bool packAlignment = p.compare("Properties", Qt::CaseInsensitive) == 0 ||
                               p.compare("Properties.Alignment", Qt::CaseInsensitive) == 0 ||
                               p.compare("Properties.Alignment.Horz", Qt::CaseInsensitive) == 0;
    // The branches exclude each other, and the font test comes first. Six is the length of
    // "Style." with its dot, so Style.Font.Size becomes Font.Size and Style.Font.Style.fsBold
    // becomes Font.Style.fsBold. TIntValue lists both Font and Style.Font, so the shortened paths
    // can coincide with ones already present, which the final SortedOnce merges. In the alignment
    // branch, Properties, Properties.Alignment and Properties.Alignment.Horz all turn into the one
    // name Alignment and are merged in the same way.
    if (iStudio && styleFont && !holds("Style.Font"))
      paths << p.mid(6);
    else if (iStudio && p.compare("Style", Qt::CaseInsensitive) == 0 && !holds("Style"))
      continue;  // a font-only style group of a class whose font is its Font
    else if (iStudio && packAlignment && !holds("Properties") && holds("Alignment"))
      paths << QStringLiteral("Alignment");
    else
      paths << p;
    // Stands apart from the chain above because it adds to the path just stored instead of
    // replacing it: TextSettings stays and up to two names join it. Here a missing predicate lets
    // both names in; with one, each name is added only if the class has it. A name already listed
    // by the row, as Font is for TIntMapChart, is not doubled in the result.
    if (!iStudio && p.compare("TextSettings", Qt::CaseInsensitive) == 0)
      for (const char* base : {"Font", "WordWrap"})
        if (!iHolds || iHolds(base)) paths << base;
  }
  // Needed even for sorted input, since shortening a path changes its place: Style.Font sorts
  // among the S names, Font among the F names.
  return SortedOnce(paths);
}

// Gives what the table itself says about one exact class, without the classes it derives from and
// without any predicate. TIntItemsFilter thus gets only its own row, not the TIntFilter names that
// InspectorPathsFor adds when both classes are passed. A class unknown to the table gives an empty
// list, and the comparison respects case.
QStringList ListColumn(std::span<const TInspectorListRow> iRows, const QString& iClass) {
  QStringList paths;
  // A class can be named in either column of a row, and each column leads to its own list.
  // TBarSeries gives the series names such as BarPen and MultiBar, while TIntBarSeries gives the
  // second list with Division and FieldCalc. The condition is tested before OwnClass is read,
  // because other rows may hold a null pointer there. Second lists under other conditions are left
  // out: TIntTableSummaryItem yields Position and Sorted, but not Kind.
  for (const TInspectorListRow& row : iRows) {
    if (iClass == QLatin1String(row.Class)) paths += ExpandPaths(QLatin1String(row.Paths));
    if (row.Condition == lcOwnClass && iClass == QLatin1String(row.OwnClass))
      paths += ExpandPaths(QLatin1String(row.OwnPaths));
  }
  // Brings the list into the same order as the other lookups, so results can be compared entry by
  // entry.
  return SortedOnce(paths);
}

// Offers the display formats for items as fixed strings, in a deliberate order that is not
// alphabetical, so the list must not go through SortedOnce. The entries are plain text here;
// nothing in this function interprets them.
const QStringList& ItemFormats() {
  // Built on the first call and kept until the program ends, which is what makes returning a
  // reference valid. C++ guarantees that this initialisation runs once even if several threads
  // arrive together, and the list is const afterwards.
  static const QStringList formats{"Name",
                                   "Caption1",
                                   "Caption2",
                                   "Caption3",
                                   "Name (Caption1)",
                                   "Name - Caption1",
                                   "Caption1 (Name)",
                                   "Caption1 - Name",
                                   "Attribute="};
  return formats;
}

// Number patterns with a thousands separator, ordered by the count of decimals: none, one, two and
// four. A pattern with three decimals is not among them, so the position in the list can't be used
// as the number of decimals: index 3 stands for four.
const QStringList& NumberFormats() {
  static const QStringList formats{"#,##0", "#,##0.0", "#,##0.00", "#,##0.0000"};
  return formats;
}

// The percent patterns, with none, one or two decimals, so here index and decimals do agree. The
// space before the percent sign is part of each string, and a lookup for "#,##0%" would find
// nothing. The list has the same lifetime as the one in NumberFormats, so the reference may be
// kept.
const QStringList& PercentFormats() {
  static const QStringList formats{"#,##0 %", "#,##0.0 %", "#,##0.00 %"};
  return formats;
}

}  // namespace zelq::model
