#include "zelq/studio/StudioEditors.h"

#include <QApplication>
#include <map>

#include "FlowChart/FlowChartEditor.h"
#include "MultiChart/MultiChart.h"
#include "RichText/RichTextEditor.h"
#include "SpreadSheet/SpreadSheetEditor.h"
#include "zelq/files/FileDialogs.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/properties/CollectionItems.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/studio/ChartEditor.h"
#include "zelq/studio/CollectionEditor.h"
#include "zelq/studio/FilterEditors.h"
#include "zelq/studio/GaugeEditor.h"
#include "zelq/studio/GaugeListEditors.h"
#include "zelq/studio/GaugeNewForm.h"
#include "zelq/studio/LayoutEditors.h"
#include "zelq/studio/MapChartEditor.h"
#include "zelq/studio/MapEditor.h"
#include "zelq/studio/MultiChartEditor.h"
#include "zelq/studio/PivotEditor.h"
#include "zelq/studio/SchedulerEditor.h"
#include "zelq/studio/SparkEditor.h"
#include "zelq/studio/SpreadSheetChartEditor.h"
#include "zelq/studio/StudioWorksheets.h"
#include "zelq/studio/TableViewEditor.h"
#include "zelq/studio/TilesEditor.h"
#include "zelq/studio/TreeEditor.h"
#include "zelq/studio/ValueEditor.h"
#include "zelq/studio/VerticalTableEditor.h"

namespace zelq::studio {

namespace {

struct TEditorRow {
  QString FormName;
  TEditorMaker Make;
};

// A row whose window is made by its class and bound by its load entry.
template <class T>
TEditorRow Row(const QString& iFormName, void (T::*iLoad)(model::TComponent*)) {
  return {iFormName, [iLoad](model::TComponent& c, const TEditorContext& x) -> TEditorForm* {
            auto* e = new T(x);
            (e->*iLoad)(&c);
            return e;
          }};
}

std::map<QString, TEditorRow>& Table() {
  static std::map<QString, TEditorRow> table{
      {"TEditorGridForm", Row("EditorGridForm", &TEditorGridForm::LoadGrid)},
      {"TEditorPageControlForm", Row("EditorPageControlForm", &TEditorPageControlForm::LoadPageControl)},
      {"TEditorFilterInfoForm", Row("EditorFilterInfoForm", &TEditorFilterInfoForm::LoadFilterInfo)},
      {"TEditorTableFilterForm", Row("EditorTableFilterForm", &TEditorTableFilterForm::LoadTableFilter)},
      // The vertical table's.
      {"TEditorVerticalTableForm", Row("EditorVerticalTableForm", &TEditorVerticalTableForm::LoadVerticalTable)},
      // The data views.
      {"TEditorTableForm", Row("EditorTableForm", &TEditorTableForm::LoadTable)},
      {"TEditorTreeForm", Row("EditorTreeForm", &TEditorTreeForm::LoadTree)},
      {"TEditorPivotForm", Row("EditorPivotForm", &TEditorPivotForm::LoadPivot)},
      // The spark grid's.
      {"TEditorSparkForm", Row("EditorSparkForm", &TEditorSparkForm::LoadSpark)},
      // The grid chart's.
      {"TEditorChartForm", Row("EditorChartForm", &TEditorChartForm::LoadChart)},
      // The gauge's.
      {"TEditorGaugeForm", Row("EditorGaugeForm", &TEditorGaugeForm::LoadGauge)},
      // The value's.
      {"TEditorValueForm", Row("EditorValueForm", &TEditorValueForm::LoadValue)},
      // The map chart's.
      {"TEditorMapChartForm", Row("EditorMapChartForm", &TEditorMapChartForm::LoadMapChart)},
      // The tile board's.
      {"TEditorTilesForm", Row("EditorTilesForm", &TEditorTilesForm::LoadTiles)},
      // The geographic map's.
      {"TEditorMapForm", Row("EditorMapForm", &TEditorMapForm::LoadMap)},
      // The scheduler's.
      {"TEditorSchedulerForm", Row("EditorSchedulerForm", &TEditorSchedulerForm::LoadScheduler)},
      // The multi chart's, and the modal question of a new series' type: its answer is the
      // dialogs' result text, no window stays.
      {"TEditorMultiChartForm", Row("EditorMultiChartForm", &TEditorMultiChartForm::LoadMultiChart)},
      // The pivot chart's and the spreadsheet chart's.
      {"TEditorPivotChartForm", Row("EditorPivotChartForm", &TEditorPivotChartForm::LoadPivotChart)},
      {"TEditorSpreadSheetChartForm",
       Row("EditorSpreadSheetChartForm", &TEditorSpreadSheetChartForm::LoadSpreadSheetChart)},
      {"TEditorMultiChartTypeForm",
       {"EditorMultiChartTypeForm",
        [](model::TComponent& c, const TEditorContext&) -> TEditorForm* {
          auto* chart = qobject_cast<TIntMultiChart*>(&c);
          TEditorMultiChartTypeForm dialog(QApplication::activeWindow());
          dialog.LoadChart(chart ? chart->ProposedType() : QString("Bar"));
          inspector::DialogResults().Text = dialog.exec() == QDialog::Accepted ? dialog.Answer() : QString();
          return nullptr;
        }}},
      // The flow chart's, modal with OK and Cancel: no window stays.
      {"TEditorFlowChartForm",
       {"EditorFlowChartForm",
        [](model::TComponent& c, const TEditorContext& x) -> TEditorForm* {
          auto* chart = qobject_cast<TIntFlowChart*>(&c);
          if (!chart) return nullptr;
          // A box's worksheet: the server's file dialog at the current file, from the top
          // folder, with its None button.
          auto askFile = [x](QString& ioPath) {
            if (!x.Connection || !x.Runner) return false;
            files::TOpenFileDialog dialog(StudioFileRules(), {x.Connection, x.Runner, x.Prompt, {}, {}},
                                          QApplication::activeWindow());
            dialog.LoadFile(ioPath, true, true);
            if (dialog.exec() != QDialog::Accepted) return false;
            ioPath = dialog.Result();
            return true;
          };
          OpenFlowChartEditor(*chart, QApplication::activeWindow(), askFile);
          return nullptr;
        }}},
      // The spreadsheet's, modal: its working copy goes back into the component as it closes.
      {"TEditorSpreadSheetForm",
       {"EditorSpreadSheetForm",
        [](model::TComponent& c, const TEditorContext&) -> TEditorForm* {
          if (auto* sheet = qobject_cast<TIntSpreadSheet*>(&c))
            OpenSpreadSheetEditor(*sheet, QApplication::activeWindow());
          return nullptr;
        }}},
      // The format text's, modal: no window stays.
      {"TEditorRichEditForm",
       {"EditorRichEditForm",
        [](model::TComponent& c, const TEditorContext&) -> TEditorForm* {
          if (auto* richEdit = qobject_cast<TIntRichEdit*>(&c))
            OpenRichEditEditor(*richEdit, QApplication::activeWindow());
          return nullptr;
        }}},
      // The kind of a gauge's new scale, asked as the gauge is made: the kind's word is the
      // dialogs' result text, no window stays.
      {"TEditorGaugeNewForm",
       {"EditorGaugeNewForm",
        [](model::TComponent&, const TEditorContext& x) -> TEditorForm* {
          model::IUserPrompt* prompt = x.Prompt ? x.Prompt : model::DataHost().Prompt;
          inspector::DialogResults().Text.clear();
          if (prompt) inspector::DialogResults().Text = AskGaugeKind(*prompt, QApplication::activeWindow());
          return nullptr;
        }}},
  };
  return table;
}

}  // namespace

void RegisterStudioEditor(const QString& iName, const QString& iFormName, TEditorMaker iMaker) {
  Table()[iName] = {iFormName, std::move(iMaker)};
}

QStringList StudioEditorNames() {
  QStringList names;
  for (const auto& [name, row] : Table()) names << name;
  return names;
}

bool OpenStudioEditor(const QString& iEditor, model::TComponent& iComponent, const TEditorContext& iContext) {
  const auto it = Table().find(iEditor);
  if (it == Table().end()) return false;
  if (iContext.Host && !iContext.Host->DesignMode()) return false;
  model::TFrame* frame = model::TInspectorTarget(&iComponent).Frame();
  if (!frame || frame->Locked()) return false;
  if (TEditorForm::FindEditor(it->second.FormName, &iComponent)) return true;
  TEditorForm* editor = it->second.Make(iComponent, iContext);
  if (!editor) return false;
  editor->show();
  editor->raise();
  editor->activateWindow();
  return true;
}

void InstallCollectionEditor() {
  inspector::SetCollectionEditor([](const widgets::TEditorCall& iCall) {
    // An item's own collections are not addressable as an inspector's object.
    if (iCall.Target.IsItem() || !iCall.Target.Component()) return false;
    TEditorContext context;
    context.Inspector = qobject_cast<inspector::TDesignInspector*>(iCall.Parent);
    if (!context.Inspector) context.Inspector = inspector::TDesignInspector::Main();
    context.Prompt = iCall.Prompt;
    // Collections with a list window of their own, by the collection's type.
    using TOpen = void (*)(const TEditorContext&, model::TComponent*);
    static const std::map<QString, TOpen> kOwnWindows{
        {"TIntGaugeCaptionCollection",
         [](const TEditorContext& c, model::TComponent* s) { TEditorGaugeCaptionsForm::Open(c, s); }},
        {"TIntGaugeRangeCollection",
         [](const TEditorContext& c, model::TComponent* s) { TEditorGaugeRangesForm::Open(c, s); }},
    };
    if (const auto own = kOwnWindows.find(iCall.Info.TypeName); own != kOwnWindows.end()) {
      own->second(context, iCall.Target.Component());
      return false;
    }
    // The caption names the property itself; a nested collection (Summary.FooterSummaryItems)
    // is still bound by its whole path.
    TEditorCollectionForm::Open(context, iCall.Target.Component(), iCall.Info.Name, iCall.Info.Name.section('.', -1));
    // The window changes the worksheet later, each command on its own.
    return false;
  });
}

}  // namespace zelq::studio
