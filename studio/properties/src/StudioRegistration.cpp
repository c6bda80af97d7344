#include "zelq/studio/StudioRegistration.h"

#include <QColorDialog>
#include <limits>

#include "zelq/client/TextHelpers.h"
#include "zelq/properties/CollectionItems.h"
#include "zelq/properties/PropertyModel.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Direct.h"
#include "zelq/model/Language.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/studio/DirectLinkForm.h"
#include "zelq/studio/FormatForm.h"
#include "zelq/studio/GroupsForm.h"
#include "zelq/studio/SparkFieldsForm.h"
#include "zelq/studio/StylesForm.h"
#include "zelq/studio/SummaryCalcForm.h"

namespace zelq::studio {

using inspector::dpStudio;
using widgets::TEditorCall;

namespace {

constexpr const char* kPackClasses[] = {"TcxPivotGridChartConnection",
                                        "TdxGaugeLinearScaleRange",
                                        "TdxGaugeCircularScaleRange",
                                        "TdxMapControlOpenStreetMapImageryDataProvider",
                                        "TdxMapCustomElement",
                                        "TdxMapImageTileLayer",
                                        "TdxMapItemLayer",
                                        "TdxMapPushpin",
                                        "TdxTileControlGroup",
                                        "TdxTileControlItem"};

constexpr const char* kFieldClasses[] = {
    "TADTField",       "TAggregateField", "TArrayField",        "TAutoIncField",  "TBCDField",     "TBinaryField",
    "TBlobField",      "TBooleanField",   "TBytesField",        "TCurrencyField", "TDataSetField", "TDateField",
    "TDateTimeField",  "TFloatField",     "TFMTBCDField",       "TGraphicField",  "TGuidField",    "TIDispatchField",
    "TIntegerField",   "TInterfaceField", "TLargeintField",     "TMemoField",     "TNumericField", "TObjectField",
    "TReferenceField", "TSmallintField",  "TSQLTimeStampField", "TStringField",   "TTimeField",    "TVarBytesField",
    "TVariantField",   "TWideMemoField",  "TWideStringField",   "TWordField"};

constexpr const char* kWorksheetClasses[] = {"TIntADOCommand",
                                             "TIntADODatabase",
                                             "TIntADOJoin",
                                             "TIntADOQuery",
                                             "TIntAreaSeries",
                                             "TIntAttributesFilter",
                                             "TIntBarSeries",
                                             "TIntButton",
                                             "TIntChart",
                                             "TIntChartSeries",
                                             "TIntChartView",
                                             "TIntCommand",
                                             "TIntContainer",
                                             "TIntDoubleProperties",
                                             "TIntFieldFilter",
                                             "TIntFilter",
                                             "TIntFilterCollection",
                                             "TIntFilterInfo",
                                             "TIntFilterItem",
                                             "TIntFlowChart",
                                             "TIntFrame",
                                             "TIntGauge",
                                             "TIntGaugeCircular",
                                             "TIntGaugeCircularHalf",
                                             "TIntGaugeCircularQuarterLeft",
                                             "TIntGaugeCircularQuarterRight",
                                             "TIntGaugeCircularThreeFourth",
                                             "TIntGaugeCircularWide",
                                             "TIntGaugeDigital",
                                             "TIntGaugeLinear",
                                             "TIntGrid",
                                             "TIntHorizBarSeries",
                                             "TIntImage",
                                             "TIntImportDimension",
                                             "TIntImportTable",
                                             "TIntImportTree",
                                             "TIntItemsFilter",
                                             "TIntLabel",
                                             "TIntLabelCollection",
                                             "TIntLabelItem",
                                             "TIntLineSeries",
                                             "TIntLocalTable",
                                             "TIntMail",
                                             "TIntMap",
                                             "TIntMapChart",
                                             "TIntMapImageItem",
                                             "TIntMapValueCollection",
                                             "TIntMapValueItem",
                                             "TIntMultiChart",
                                             "TIntPage",
                                             "TIntPageControl",
                                             "TIntPieSeries",
                                             "TIntPivot",
                                             "TIntPivotChart",
                                             "TIntPivotChartView",
                                             "TIntPivotField",
                                             "TIntRichEdit",
                                             "TIntRichEditCollection",
                                             "TIntRichEditItem",
                                             "TIntScript",
                                             "TIntScheduler",
                                             "TIntSchedulerCollection",
                                             "TIntSchedulerDateTime",
                                             "TIntSchedulerField",
                                             "TIntSchedulerFields",
                                             "TIntSpark",
                                             "TIntSparkCollection",
                                             "TIntSparkColumn",
                                             "TIntSparkItem",
                                             "TIntSparkView",
                                             "TIntSpreadSheet",
                                             "TIntSpreadSheetChart",
                                             "TIntSpreadSheetWaterfall",
                                             "TIntStringProperties",
                                             "TIntTable",
                                             "TIntTableColumn",
                                             "TIntTableFilter",
                                             "TIntTableReportLink",
                                             "TIntTableView",
                                             "TIntText",
                                             "TIntTiles",
                                             "TIntTilesItem",
                                             "TIntTree",
                                             "TIntTreeReportLink",
                                             "TIntTreeColumn",
                                             "TIntTreeFilter",
                                             "TIntValue",
                                             "TIntValueCollection",
                                             "TIntValueItem",
                                             "TIntVerticalTable",
                                             "TIntVerticalTableReportLink",
                                             "TIntVerticalTableRow"};

constexpr std::pair<const char*, const char*> kEditProperties[] = {{"TIntDoubleProperties", "DoubleProperties"},
                                                                   {"TIntStringProperties", "StringProperties"}};

constexpr TPrintLink kPrintLinks[] = {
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
    {"TVisualGroup", "TdxFlowChartReportLink", "TdxFCReportLinkDesignWindow"},
};

constexpr TEditorRegistration kEditors[] = {
    {"TADOConnection", "TIntADOCommand", "Database", "TInspectorADODatabaseReference"},
    {"TADOConnection", "TIntADOJoin", "Database", "TInspectorADODatabaseReference"},
    {"TADOConnection", "TIntADOQuery", "Database", "TInspectorADODatabaseReference"},
    {"TStrings", "TIntADOJoin", "Text", "TInspectorADOJoin"},
    {"TStrings", "TIntADODatabase", "Tables", "TInspectorADOTables"},
    {"TStrings", "TIntADOCommand", "Text", "TInspectorADOText"},
    {"TStrings", "TIntADOQuery", "Text", "TInspectorADOText"},
    {"TIntAlphaColor", "", "", "TInspectorAlphaColor"},
    {"TStrings", "TIntMail", "Attachments", "TInspectorAttachments"},
    {"TCollection", "", "", "TInspectorCollection"},
    {"TStrings", "TIntCommand", "Text", "TInspectorCommand"},
    {"WideString", "TIntADODatabase", "ConnectionString", "TInspectorConnectionString"},
    {"TStrings", "TIntContainer", "Objects", "TInspectorContainer"},
    {"string", "TIntImportDimension", "Dataset", "TInspectorDatasetReference"},
    {"string", "TIntImportTable", "Dataset", "TInspectorDatasetReference"},
    {"string", "TIntImportTree", "Dataset", "TInspectorDatasetReference"},
    {"string", "TIntSpreadSheetChart", "DefinedName", "TInspectorDefinedNameReference"},
    {"string", "TIntSpreadSheetWaterfall", "DefinedName", "TInspectorDefinedNameReference"},
    {"string", "TIntAttributesFilter", "Reference", "TInspectorDimensionReference"},
    {"string", "TIntImportDimension", "Dimension", "TInspectorDimensionReference"},
    {"string", "TIntItemsFilter", "Reference", "TInspectorDimensionReference"},
    {"TIntDirectLink", "", "", "TInspectorDirectLink"},
    {"string", "TIntLabelItem", "DrilldownFilter", "TInspectorDrilldownReference"},
    {"string", "TIntMap", "DrilldownFilter", "TInspectorDrilldownReference"},
    {"string", "TIntSparkColumn", "DrilldownFilter", "TInspectorDrilldownReference"},
    {"string", "TIntTableColumn", "DrilldownFilter", "TInspectorDrilldownReference"},
    {"string", "TIntTree", "DrilldownFilter", "TInspectorDrilldownReference"},
    {"string", "TIntVerticalTableRow", "DrilldownFilter", "TInspectorDrilldownReference"},
    {"TFields", "TdxMemData", "Fields", "TInspectorFields"},
    {"string", "TIntTilesItem", "FileName", "TInspectorFileName"},
    {"string", "TChartAxis", "AxisValuesFormat", "TInspectorFormat"},
    {"string", "TIntChartHistogramAxisValue", "TickMarkLabelFormat", "TInspectorFormat"},
    {"string", "TIntChartPieDiagramValues", "PercentageCaptionFormat", "TInspectorFormat"},
    {"string", "TIntColumnSummary", "FooterFormat", "TInspectorFormat"},
    {"string", "TIntColumnSummary", "GroupFooterFormat", "TInspectorFormat"},
    {"string", "TIntColumnSummary", "GroupFormat", "TInspectorFormat"},
    {"string", "TIntTableSummaryItem", "Format", "TInspectorFormat"},
    {"string", "TIntAreaSeries", "Format", "TInspectorFormat"},
    {"string", "TIntAreaSeries", "PercentFormat", "TInspectorFormat"},
    {"string", "TIntBarSeries", "Format", "TInspectorFormat"},
    {"string", "TIntBarSeries", "PercentFormat", "TInspectorFormat"},
    {"string", "TIntChartSeries", "Format", "TInspectorFormat"},
    {"string", "TIntHorizBarSeries", "Format", "TInspectorFormat"},
    {"string", "TIntHorizBarSeries", "PercentFormat", "TInspectorFormat"},
    {"string", "TIntLabelItem", "Format", "TInspectorFormat"},
    {"string", "TIntLineSeries", "Format", "TInspectorFormat"},
    {"string", "TIntLineSeries", "PercentFormat", "TInspectorFormat"},
    {"string", "TIntMap", "LocationFormat", "TInspectorFormat"},
    {"string", "TIntMap", "ReferenceFormat", "TInspectorFormat"},
    {"string", "TIntMapChart", "ReferenceFormat", "TInspectorFormat"},
    {"string", "TIntMapValueItem", "Format", "TInspectorFormat"},
    {"string", "TIntPieSeries", "Format", "TInspectorFormat"},
    {"string", "TIntPieSeries", "PercentFormat", "TInspectorFormat"},
    {"string", "TIntPivotField", "Format", "TInspectorFormat"},
    {"string", "TIntSchedulerField", "Format", "TInspectorFormat"},
    {"string", "TIntSparkColumn", "Format", "TInspectorFormat"},
    {"string", "TIntSpreadSheetWaterfall", "Format", "TInspectorFormat"},
    {"string", "TIntTableColumn", "Format", "TInspectorFormat"},
    {"string", "TIntTreeColumn", "Format", "TInspectorFormat"},
    {"string", "TIntValueItem", "Format", "TInspectorFormat"},
    {"string", "TIntVerticalTableRow", "Format", "TInspectorFormat"},
    {"TIntGaugeCaptionCollection", "", "", "TInspectorGaugeCaptions"},
    {"TIntGaugeRangeCollection", "", "", "TInspectorGaugeRanges"},
    {"TIntGroupCollection", "", "", "TInspectorGroups"},
    {"TStrings", "TIntImportDimension", "Fields", "TInspectorImportDimensionFields"},
    {"TStrings", "TIntImportTable", "Dimensions", "TInspectorImportTableFields"},
    {"TStrings", "TIntImportTable", "Fields", "TInspectorImportTableFields"},
    {"TStrings", "TIntImportTree", "Fields", "TInspectorImportTreeFields"},
    {"string", "TField", "KeyFields", "TInspectorKeyFields"},
    {"string", "TField", "LookupKeyFields", "TInspectorKeyFields"},
    {"TDataSet", "TField", "LookupDataset", "TInspectorLookupDatasetReference"},
    {"string", "TField", "LookupResultField", "TInspectorLookupResultField"},
    {"TComponentName", "", "", "TInspectorName"},
    {"string", "TIntMail", "Password", "TInspectorPassword"},
    {"TPattern", "", "", "TInspectorPattern"},
    {"string", "TIntPivotChartView", "Pivot", "TInspectorPivotReference"},
    {"TStrings", "TIntADOCommand", "Replaces", "TInspectorReplaces"},
    {"TStrings", "TIntADOJoin", "Replaces", "TInspectorReplaces"},
    {"TStrings", "TIntADOQuery", "Replaces", "TInspectorReplaces"},
    {"TStrings", "TIntCommand", "Replaces", "TInspectorReplaces"},
    {"TStrings", "TIntMail", "Replaces", "TInspectorReplaces"},
    {"string", "TIntSchedulerFields", "Caption", "TInspectorSchedulerFields"},
    {"string", "TIntSchedulerFields", "Color", "TInspectorSchedulerFields"},
    {"string", "TIntSchedulerFields", "Finish", "TInspectorSchedulerFields"},
    {"string", "TIntSchedulerFields", "Location", "TInspectorSchedulerFields"},
    {"string", "TIntSchedulerFields", "Resource", "TInspectorSchedulerFields"},
    {"string", "TIntSchedulerFields", "Start", "TInspectorSchedulerFields"},
    {"string", "TIntSchedulerFields", "Text", "TInspectorSchedulerFields"},
    {"string", "TIntFilter", "Script", "TInspectorScriptReference"},
    {"string", "TIntFrame", "Script", "TInspectorScriptReference"},
    {"string", "TdxMemData", "SortedField", "TInspectorSortedFieldReference"},
    {"TStrings", "TIntScript", "SourceCode", "TInspectorSourceCode"},
    {"TStrings", "TIntTableColumn", "SparkFields", "TInspectorSparkFields"},
    {"TStrings", "TIntTreeColumn", "SparkFields", "TInspectorSparkFields"},
    {"TStrings", "TIntVerticalTableRow", "SparkFields", "TInspectorSparkFields"},
    {"TStrings", "", "", "TInspectorStrings"},
    {"TIntStyleCollection", "", "", "TInspectorStyles"},
    {"string", "TIntChartView", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntGauge", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntMap", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntMapChart", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntMultiChart", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntPivot", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntScheduler", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntSparkView", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntTableFilter", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntTableView", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntTree", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntValue", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntVerticalTable", "Subtable", "TInspectorSubtableReference"},
    {"string", "TIntTree", "Subtree", "TInspectorSubtreeReference"},
    {"string", "TIntTreeFilter", "Subtree", "TInspectorSubtreeReference"},
    {"string", "TIntMap", "Reference", "TInspectorTableDimensionReference"},
    {"string", "TIntMapChart", "Reference", "TInspectorTableDimensionReference"},
    {"string", "TIntChartView", "Table", "TInspectorTableReference"},
    {"string", "TIntGauge", "Table", "TInspectorTableReference"},
    {"string", "TIntImportTable", "Table", "TInspectorTableReference"},
    {"string", "TIntMap", "Table", "TInspectorTableReference"},
    {"string", "TIntMapChart", "Table", "TInspectorTableReference"},
    {"string", "TIntPivot", "Table", "TInspectorTableReference"},
    {"string", "TIntScheduler", "Table", "TInspectorTableReference"},
    {"string", "TIntSparkView", "Table", "TInspectorTableReference"},
    {"string", "TIntTableFilter", "Table", "TInspectorTableReference"},
    {"string", "TIntTableView", "Table", "TInspectorTableReference"},
    {"string", "TIntTree", "Table", "TInspectorTableReference"},
    {"string", "TIntValue", "Table", "TInspectorTableReference"},
    {"string", "TIntVerticalTable", "Table", "TInspectorTableReference"},
    {"TStrings", "TIntTableColumn", "SummaryCalc", "TInspectorTableSummaryCalc"},
    {"TColor", "TIntTilesItem", "Color", "TInspectorTilesColor"},
    {"TColor", "TIntTilesItem", "GreaterColor", "TInspectorTilesColor"},
    {"TColor", "TIntTilesItem", "LessColor", "TInspectorTilesColor"},
    {"string", "TIntTilesItem", "SparkLink", "TInspectorTilesSpark"},
    {"string", "TIntTreeFilter", "Reference", "TInspectorTreeFilterReference"},
    {"string", "TIntImportTree", "Tree", "TInspectorTreeReference"},
    {"string", "TIntTree", "Tree", "TInspectorTreeReference"},
    {"string", "TIntMapChart", "Value", "TInspectorValueItem"},
    {"string", "TIntValue", "ColorValue", "TInspectorValueItem"},
    {"string", "TIntValue", "Value", "TInspectorValueItem"},
    {"TStrings", "TIntVerticalTableRow", "SummaryCalc", "TInspectorVerticalTableSummaryCalc"},
    {"TStrings", "TIntAreaSeries", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntBarSeries", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntChartSeries", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntChartView", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntGauge", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntGaugeField", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntHorizBarSeries", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntLineSeries", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntMap", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntMapChart", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntMapValueItem", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntMultiChart", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntPieSeries", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntPivot", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntPivotField", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntScheduler", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntSchedulerField", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntSparkColumn", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntSparkItem", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntSparkView", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntTableColumn", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntTableView", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntTree", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntTreeColumn", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntValue", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntValueItem", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntVerticalTable", "VisualScript", "TInspectorVisualScript"},
    {"TStrings", "TIntVerticalTableRow", "VisualScript", "TInspectorVisualScript"},
};

// The password rows' stored form.
QString Encoder(const QString& iPassword) {
  return QString::fromStdString(client::EncodePassword(iPassword.toStdString()));
}
QString Decoder(const QString& iStored) {
  return QString::fromStdString(client::DecodePassword(iStored.toStdString()));
}

struct TNamedColor {
  const char* Name;
  quint32 Color;
};
constexpr TNamedColor kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
};

QString Stored(const TEditorCall& iCall) { return iCall.Value.toString(); }
QString Details(const TEditorCall&) { return "(Details)"; }

// A direct link's caption: the linked component's name and the field joined by "=", empty
// when the link has no kind.
QString LinkCaption(const TEditorCall& iCall) {
  model::TIntDirectLink link;
  link.Read(iCall.Target, iCall.Info.Name);
  return link.Caption();
}

// The tile palette's colour name: "None" for the default colour, empty for a colour outside it.
QString TileColorName(const TEditorCall& iCall) {
  const qlonglong c = iCall.Value.toLongLong();
  if (c == 0x20000000) return "None";
  for (const TNamedColor& n : kColors)
    if (n.Color == quint32(c) && n.Color < 0x1FFFFFFF) return QString(n.Name).mid(2);
  return {};
}

QString PasswordStars(const TEditorCall& iCall) {
  const QString stored = iCall.Value.toString();
  if (stored.isEmpty()) return {};
  return QString(Decoder(stored).size(), '*');
}

bool IsComponent(const TEditorCall& iCall) { return !iCall.Target.IsItem() && iCall.Target.Component(); }

// The editors whose dialogs exist.
bool OpenStrings(const TEditorCall& iCall) {
  inspector::TEditorStringsForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  dialog.LoadStrings(iCall.Target, iCall.Info.Name, nullptr, false);
  return dialog.exec() == QDialog::Accepted;
}

bool OpenName(const TEditorCall& iCall) {
  if (!IsComponent(iCall)) return false;
  inspector::TEditorNameForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  dialog.LoadName(iCall.Target.Component());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenPassword(const TEditorCall& iCall) {
  inspector::TEditorStringForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  // The current password never goes into the dialog.
  dialog.LoadString("Password", QString(), true, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString stored = Encoder(inspector::DialogResults().Text);
  // The password in clear is kept nowhere once its form is made.
  inspector::DialogResults().Text.clear();
  iCall.Target.Write(iCall.Info.Name, stored);
  return true;
}

bool OpenAlphaColor(const TEditorCall& iCall) {
  const QColor start = QColor::fromRgba(QRgb(quint32(iCall.Value.toLongLong())));
  const QColor chosen =
      QColorDialog::getColor(start, iCall.Parent, model::LnStr("Color"), QColorDialog::ShowAlphaChannel);
  if (!chosen.isValid()) return false;
  return iCall.Target.Write(iCall.Info.Name, qlonglong(qint32(chosen.rgba())));
}

bool OpenColor(const TEditorCall& iCall) {
  const QColor start = model::StudioColor(quint32(iCall.Value.toLongLong()), Qt::white);
  const QColor chosen = QColorDialog::getColor(start, iCall.Parent, model::LnStr("Color"));
  if (!chosen.isValid()) return false;
  return iCall.Target.Write(iCall.Info.Name, qlonglong(model::ToStudioColor(chosen)));
}

bool OpenPattern(const TEditorCall& iCall) {
  const QVariant before = iCall.Target.Value(iCall.Info.Name);
  inspector::TEditorPatternForm dialog(dpStudio, *iCall.Prompt, iCall.Parent);
  dialog.LoadPattern(iCall.Target, iCall.Info.Name);
  dialog.exec();
  // Its result is always Cancel: whether the property changed tells.
  return iCall.Target.Value(iCall.Info.Name) != before;
}

bool OpenFormat(const TEditorCall& iCall) {
  TEditorFormatForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadFormat(iCall.Target, iCall.Info.Name, iCall.Value.toString());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenSparkFields(const TEditorCall& iCall) {
  TEditorSparkFieldsForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadSparkFields(iCall.Target, iCall.Info.Name, iCall.Value.toStringList());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenStyles(const TEditorCall& iCall) {
  TEditorStylesForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadStyles(iCall.Target, iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

template <class TForm>
bool OpenSummaryCalc(const TEditorCall& iCall) {
  TForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadSummaryCalc(iCall.Target);
  return dialog.exec() == QDialog::Accepted;
}

bool OpenGroups(const TEditorCall& iCall) {
  return EditGroups(iCall.Target, *iCall.Prompt, GroupsServer(), iCall.Parent);
}

bool OpenDirectLink(const TEditorCall& iCall) {
  TEditorDirectLinkForm dialog(*iCall.Prompt, iCall.Parent);
  dialog.LoadLink(iCall.Target, iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

struct TEditorKind {
  const char* Editor;
  widgets::TValueText Text;
  widgets::TEditorFactory Open;
  bool InPlace;
};

const std::vector<TEditorKind>& EditorKinds() {
  static const std::vector<TEditorKind> kinds = {
      {"TInspectorADODatabaseReference", Stored, nullptr, false},
      {"TInspectorADOJoin", Details, nullptr, false},
      {"TInspectorADOTables", Details, nullptr, false},
      {"TInspectorADOText", Details, nullptr, false},
      {"TInspectorAlphaColor", [](const TEditorCall& c) { return QString::number(qint32(c.Value.toLongLong())); },
       OpenAlphaColor, true},
      {"TInspectorAttachments", Details, nullptr, false},
      {"TInspectorCollection", Details, inspector::OpenCollectionEditor, false},
      {"TInspectorCommand", Details, nullptr, false},
      {"TInspectorConnectionString", Stored, nullptr, true},
      {"TInspectorContainer", Details, nullptr, false},
      {"TInspectorDatasetReference", Stored, nullptr, false},
      {"TInspectorDefinedNameReference", [](const TEditorCall& c) { return inspector::InspectorValueText(Stored(c)); },
       nullptr, false},
      {"TInspectorDimensionReference", Stored, nullptr, false},
      {"TInspectorDirectLink", LinkCaption, OpenDirectLink, false},
      {"TInspectorDrilldownReference", Stored, nullptr, false},
      {"TInspectorFields", Details, nullptr, false},
      {"TInspectorFileName", Stored, nullptr, false},
      {"TInspectorFormat", Stored, OpenFormat, false},
      {"TInspectorGaugeCaptions", Details, nullptr, false},
      {"TInspectorGaugeRanges", Details, nullptr, false},
      {"TInspectorGroups", [](const TEditorCall&) { return QString("(Groups)"); }, OpenGroups, false},
      {"TInspectorImportDimensionFields", Details, nullptr, false},
      {"TInspectorImportTableFields", Details, nullptr, false},
      {"TInspectorImportTreeFields", Details, nullptr, false},
      {"TInspectorKeyFields", Stored, nullptr, false},
      {"TInspectorLookupDatasetReference", Stored, nullptr, false},
      {"TInspectorLookupResultField", Stored, nullptr, false},
      {"TInspectorName", Stored, OpenName, false},
      {"TInspectorPassword", PasswordStars, OpenPassword, false},
      {"TInspectorPattern", Stored, OpenPattern, false},
      {"TInspectorPivotReference", Stored, nullptr, false},
      {"TInspectorReplaces", Details, nullptr, false},
      {"TInspectorSchedulerFields", Stored, nullptr, false},
      {"TInspectorScriptReference", Stored, nullptr, false},
      {"TInspectorSortedFieldReference", Stored, nullptr, false},
      {"TInspectorSourceCode", Details, nullptr, false},
      {"TInspectorSparkFields", Details, OpenSparkFields, false},
      {"TInspectorStrings", Details, OpenStrings, false},
      {"TInspectorStyles", Details, OpenStyles, false},
      {"TInspectorSubtableReference", Stored, nullptr, false},
      {"TInspectorSubtreeReference", Stored, nullptr, false},
      {"TInspectorTableDimensionReference", Stored, nullptr, false},
      {"TInspectorTableReference", Stored, nullptr, false},
      {"TInspectorTableSummaryCalc", Details, OpenSummaryCalc<TEditorTableSummaryCalcForm>, false},
      {"TInspectorTilesColor", TileColorName, nullptr, false},
      {"TInspectorTilesSpark", Stored, nullptr, false},
      {"TInspectorTreeFilterReference", [](const TEditorCall& c) { return inspector::InspectorValueText(Stored(c)); },
       nullptr, false},
      {"TInspectorTreeReference", [](const TEditorCall& c) { return inspector::InspectorValueText(Stored(c)); },
       nullptr, false},
      {"TInspectorValueItem", Stored, nullptr, false},
      {"TInspectorVerticalTableSummaryCalc", Details, OpenSummaryCalc<TEditorVerticalTableSummaryCalcForm>, false},
      {"TInspectorVisualScript", Details, nullptr, false},
  };
  return kinds;
}

}  // namespace

const TStudioRegistration& StudioRegistrationTables() {
  static const TStudioRegistration tables{kPackClasses,    kFieldClasses, kWorksheetClasses,
                                          kEditProperties, kPrintLinks,   kEditors};
  return tables;
}

const TPrintLink* FindPrintLink(const QString& iClass) {
  for (const TPrintLink& l : kPrintLinks)
    if (iClass == QLatin1String(l.Component)) return &l;
  return nullptr;
}

bool IsStreamingClass(const QString& iClass) {
  const TStudioRegistration& t = StudioRegistrationTables();
  for (std::span<const char* const> list : {t.PackClasses, t.FieldClasses, t.WorksheetClasses})
    for (const char* c : list)
      if (iClass == QLatin1String(c)) return true;
  return false;
}

QString StudioColorText(qlonglong iColor) {
  const auto c = quint32(iColor);
  for (const TNamedColor& n : kColors)
    if (n.Color == c) return n.Name;
  return "$" + QString::number(c, 16).toUpper().rightJustified(8, '0');
}

bool StudioColorFromText(const QString& iText, qlonglong& oColor) {
  const QString t = iText.trimmed();
  for (const TNamedColor& n : kColors)
    if (t.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0) {
      oColor = qint32(n.Color);
      return true;
    }
  bool ok = false;
  qlonglong v;
  if (t.startsWith('$'))
    v = qlonglong(t.mid(1).toUInt(&ok, 16));
  else
    v = t.toLongLong(&ok);
  if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max()) return false;
  oColor = qint32(quint32(v));
  return true;
}

bool RegisterStudioEditors(widgets::TGuiRegistry& ioGui) {
  for (const widgets::TEditorRow& row : ioGui.Editors())
    if (row.Editor == "TInspectorStrings") return false;
  const QStringList pickerRows = pickers::PickerRowNames(inspector::dpStudio);
  for (const TEditorRegistration& r : kEditors) {
    const auto& kinds = EditorKinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const TEditorKind& k) { return QLatin1String(k.Editor) == r.Editor; });
    // The reference rows' ellipses open the pickers over the program's lookups.
    widgets::TEditorFactory open = kind->Open;
    if (!open && pickerRows.contains(QLatin1String(r.Editor))) open = pickers::PickerRow(inspector::dpStudio, r.Editor);
    widgets::TEditorRow row{r.Type, r.Class, r.Property, r.Editor, open, kind->Text, kind->InPlace, {}};
    ioGui.RegisterEditor(std::move(row));
  }
  // The pack's own editor of colour rows: a colour name or number typed in place, or the
  // colour dialog.
  ioGui.RegisterEditor({"TColor",
                        "",
                        "",
                        "TColorProperty",
                        OpenColor,
                        [](const TEditorCall& c) { return StudioColorText(c.Value.toLongLong()); },
                        true,
                        {},
                        [](const QString& t, QVariant& v) {
                          qlonglong c;
                          if (!StudioColorFromText(t, c)) return false;
                          v = c;
                          return true;
                        }});
  return true;
}

}  // namespace zelq::studio
