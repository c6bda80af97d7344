#include "zelq/presenter/PresenterEditors.h"

#include "zelq/properties/PropertyModel.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/properties/WorkPropertyView.h"
#include "zelq/model/CellDrawing.h"
#include "zelq/model/Language.h"
#include "zelq/model/PropertyLists.h"
#include "zelq/pickers/PickerWindows.h"
#include "zelq/presenter/CollectionEditors.h"
#include "zelq/presenter/DataEditors.h"

namespace zelq::presenter {

using inspector::dpPresenter;
using widgets::TEditorCall;

namespace {

QString Stored(const TEditorCall& iCall) { return iCall.Value.toString(); }
QString Pair(const TEditorCall& iCall) { return inspector::InspectorValueText(iCall.Value.toString()); }
widgets::TValueText Fixed(const char* iText) {
  return [iText](const TEditorCall&) { return QString(iText); };
}

bool IsComponent(const TEditorCall& iCall) { return !iCall.Target.IsItem() && iCall.Target.Component(); }

bool OpenName(const TEditorCall& iCall) {
  if (!IsComponent(iCall)) return false;
  inspector::TEditorNameForm dialog(dpPresenter, *iCall.Prompt, iCall.Parent);
  dialog.LoadName(iCall.Target.Component());
  return dialog.exec() == QDialog::Accepted;
}

bool OpenStrings(const TEditorCall& iCall) {
  inspector::TEditorStringsForm dialog(dpPresenter, *iCall.Prompt, iCall.Parent);
  dialog.LoadStrings(iCall.Target, iCall.Info.Name, nullptr, false);
  return dialog.exec() == QDialog::Accepted;
}

bool OpenPattern(const TEditorCall& iCall) {
  inspector::TEditorPatternForm dialog(dpPresenter, *iCall.Prompt, iCall.Parent);
  dialog.LoadPattern(iCall.Target, iCall.Info.Name);
  return dialog.exec() == QDialog::Accepted;
}

bool OpenColor(const TEditorCall& iCall) {
  const QColor start = model::PresenterColor(std::uint32_t(iCall.Value.toLongLong()), Qt::black);
  const QColor chosen = inspector::PickColor(start, iCall.Parent);
  if (!chosen.isValid()) return false;
  return iCall.Target.Write(iCall.Info.Name, qlonglong(qint32(model::ToPresenterColor(chosen))));
}

bool OpenCollection(const TEditorCall& iCall) {
  inspector::TWorkInspector* inspector = inspector::TWorkInspector::Main();
  if (!inspector || iCall.Target.IsItem() || !iCall.Target.Component()) return false;
  TEditorCollectionForm::Open(*inspector, iCall.Target.Component(), iCall.Info.Name);
  return false;
}

QString LinkCaption(const TEditorCall& iCall) {
  const QVariantMap link = iCall.Value.toMap();
  const QString kind = link.value("Kind").toString();
  if (kind.isEmpty() || kind == "dkNone") return {};
  return link.value("Name").toString() + "=" + link.value("Field").toString();
}

bool Is(const model::TInspectorTarget& iTarget, const char* iClass) { return iTarget.Classes().contains(iClass); }

}  // namespace

QStringList FormatSuggestions(const model::TInspectorTarget& iTarget) {
  const bool column = Is(iTarget, "TIntTableColumn") || Is(iTarget, "TIntTreeColumn");
  const QString kind = iTarget.Value("Kind").toString();
  QStringList list;
  if (!(Is(iTarget, "TChartAxis") || Is(iTarget, "TChartSeries") || Is(iTarget, "TIntValueItem") ||
        (column && kind != "fkDimension")))
    list << model::ItemFormats();
  if (!(Is(iTarget, "TIntLabelItem") || Is(iTarget, "TIntMapChart") || Is(iTarget, "TIntSparkColumn") ||
        (column && kind != "fkDouble" && kind != "fkCalcDouble")))
    list << model::NumberFormats() << model::PercentFormats();
  return list;
}

QStringList PercentSuggestions() { return model::PercentFormats(); }

bool RegisterPresenterEditors(widgets::TGuiRegistry& ioGui) {
  for (const widgets::TEditorRow& row : ioGui.Editors())
    if (row.Editor == "TEditorStringsForm") return false;
  // The reference rows' ellipses open the pickers over the program's lookups.
  const QStringList pickerRows = pickers::PickerRowNames(dpPresenter);
  auto add = [&](const char* iType, const QStringList& iClasses, const char* iProperty, const char* iEditor,
                 widgets::TValueText iText, widgets::TEditorFactory iOpen = nullptr) {
    if (!iOpen && pickerRows.contains(QLatin1String(iEditor))) iOpen = pickers::PickerRow(dpPresenter, iEditor);
    for (const QString& cls : iClasses) ioGui.RegisterEditor({iType, cls, iProperty, iEditor, iOpen, iText});
  };
  auto combo = [&](const QStringList& iClasses, const char* iProperty, widgets::TSuggestions iSuggestions) {
    for (const QString& cls : iClasses)
      ioGui.RegisterEditor({"String", cls, iProperty, "TFormatComboEdit", nullptr, Stored, false, iSuggestions});
  };
  const widgets::TSuggestions format = [](const TEditorCall& c) { return FormatSuggestions(c.Target); };
  const widgets::TSuggestions percent = [](const TEditorCall&) { return PercentSuggestions(); };
  const QStringList data{"TIntChart",       "TIntMapChart", "TIntSpark", "TIntTable",
                         "TIntTableFilter", "TIntTree",     "TIntValue"};
  // Rows of string properties.
  add("String", {"TIntAttributesFilter", "TIntItemsFilter"}, "Reference", "TEditorDimensionReferenceForm", Stored);
  add("String", {"TIntLabelItem", "TIntSparkColumn", "TIntTableColumn", "TIntTree"}, "DrilldownFilter",
      "TEditorDrilldownReferenceForm", Stored);
  combo({"TChartAxis"}, "AxisValuesFormat", format);
  combo({"TChartSeries", "TIntLabelItem", "TIntSparkColumn", "TIntTableColumn", "TIntTreeColumn", "TIntValueItem"},
        "Format", format);
  combo({"TIntMapChart"}, "ReferenceFormat", format);
  combo({"TChartSeries"}, "PercentFormat", percent);
  add("String", data, "Subtable", "TEditorSubtableReferenceForm", Stored);
  add("String", {"TIntTree", "TIntTreeFilter"}, "Subtree", "TEditorSubtreeReferenceForm", Stored);
  add("String", {"TIntMapChart"}, "Reference", "TEditorTableDimensionReferenceForm", Stored);
  add("String", data, "Table", "TEditorTableReferenceForm", Stored);
  add("String", {"TIntTile"}, "SparkLink", "TEditorTileSparkForm", Stored);
  add("String", {"TIntTreeFilter"}, "Reference", "TEditorTreeFilterReferenceForm", Pair);
  add("String", {"TIntTree"}, "Tree", "TEditorTreeReferenceForm", Pair);
  add("String", {"TIntMapChart"}, "Value", "TEditorValueItemForm", Stored);
  add("String", {"TIntValue"}, "ColorValue", "TEditorValueItemForm", Stored);
  add("String", {"TIntValue"}, "Value", "TEditorValueItemForm", Stored);
  // Rows of string lists.
  add("TStrings", {"TIntTableColumn", "TIntTreeColumn"}, "SparkFields", "TEditorSparkFieldsForm", Fixed("(Fields)"));
  add("TStrings", {"TIntTableColumn"}, "SummaryCalc", "TEditorSummaryCalcForm", Fixed("(Calc)"));
  add("TStrings", {"TIntTable"}, "ViewFilter", "TIntTable.Filter", Fixed("(Filter)"));
  add("TStrings",
      {"TIntChart", "TIntAreaSeries", "TIntBarSeries", "TIntHorizBarSeries", "TIntLineSeries", "TIntPieSeries",
       "TIntMapChart", "TIntSpark", "TIntSparkColumn", "TIntSparkItem", "TIntTable", "TIntTableColumn", "TIntTree",
       "TIntTreeColumn", "TIntValue", "TIntValueItem"},
      "VisualScript", "TEditorVisualScriptForm", Fixed("(Visual)"));
  // By type.
  ioGui.RegisterEditor({"TComponentName", "", "", "TEditorNameForm", OpenName, Stored});
  ioGui.RegisterEditor({"TStrings", "", "", "TEditorStringsForm", OpenStrings, Fixed("(Strings)")});
  ioGui.RegisterEditor({"TCollection", "", "", "TEditorCollectionForm", OpenCollection, Fixed("(Collection)")});
  ioGui.RegisterEditor({"TIntGroupCollection", "", "", "TEditorGroupsForm", nullptr, Fixed("(Groups)")});
  ioGui.RegisterEditor({"TIntDirectLink", "", "", "TEditorDirectLinkForm", nullptr, LinkCaption});
  ioGui.RegisterEditor({"TPattern", "", "", "TEditorPatternForm", OpenPattern, Stored});
  ioGui.RegisterEditor({"TAlphaColor", "", "", "TEditorColorForm", OpenColor,
                        [](const TEditorCall& c) { return QString::number(qint32(c.Value.toLongLong())); }});
  RegisterDataEditors(ioGui);
  return true;
}

}  // namespace zelq::presenter
