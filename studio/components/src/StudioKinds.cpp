#include "zelq/studio/StudioKinds.h"

#include "zelq/model/DesignHost.h"

#include "Button/Button.h"
#include "Catalogue/Catalogue.h"
#include "Command/Command.h"
#include "Database/Database.h"
#include "Database/DatabaseDialogs.h"
#include "Database/DatasetForms.h"
#include "Direct/DirectForms.h"
#include "FlowChart/FlowChart.h"
#include "Frame/Frame.h"
#include "Gauge/Gauge.h"
#include "Grid/Grid.h"
#include "GridChart/GridChart.h"
#include "Image/Image.h"
#include "Import/Import.h"
#include "Import/ImportFieldsForms.h"
#include "Label/Label.h"
#include "Local/LocalDialogs.h"
#include "Local/LocalKinds.h"
#include "Mail/Mail.h"
#include "Map/Map.h"
#include "MapChart/MapChart.h"
#include "MultiChart/MultiChart.h"
#include "PageControl/PageControl.h"
#include "Pivot/Pivot.h"
#include "Pivot/PivotChart.h"
#include "RichText/RichText.h"
#include "Scheduler/Scheduler.h"
#include "Script/Script.h"
#include "Spark/Spark.h"
#include "SpreadSheet/SpreadSheet.h"
#include "SpreadSheetChart/SpreadSheetChart.h"
#include "Table/Table.h"
#include "Tiles/Tiles.h"
#include "Tree.h"
#include "Value/Value.h"
#include "Vertical/VerticalTable.h"
#include "zelq/studio/SourceCodeForm.h"
#include "zelq/studio/StudioFilters.h"
#include "zelq/studio/StudioRegistration.h"
#include "zelq/studio/StudioScriptLibrary.h"

namespace zelq::studio {

using namespace zelq::model;

void RegisterStudioKinds(widgets::TKindTable& ioTable) {
  components::AddCatalogue(ioTable);
  ioTable.Add(components::FrameKind());
  ioTable.Add(components::GridKind());
  ioTable.Add(components::LabelKind());
  ioTable.Add(components::ImageKind());
  ioTable.Add(components::ButtonKind());
  ioTable.Add(components::PageControlKind());
  ioTable.Add(components::PageKind());
  AddStudioFilterKinds(ioTable);
  // The vertical table and its rows.
  ioTable.Add(VerticalTableKind());
  ioTable.Add(VerticalTableRowKind());
  // The data views.
  ioTable.Add(TableKind());
  ioTable.Add(TableViewKind());
  ioTable.Add(TableColumnKind());
  // The data tree and its columns.
  ioTable.Add(TreeKind(ioTable));
  ioTable.Add(TreeColumnKind());
  // The spark grid.
  AddSparkKinds(ioTable);
  // The grid chart, its view and series.
  AddGridChartKinds(ioTable);
  // The value.
  ioTable.Add(ValueKind(ioTable));
  ioTable.Add(SchedulerKind(ioTable));
  // The map chart.
  ioTable.Add(MapChartKind(ioTable));
  AddMultiChartKinds(ioTable);
  // The spreadsheet chart and waterfall with their plain series.
  AddSpreadSheetChartKinds(ioTable);
  // The gauge and its scales.
  AddGaugeKinds(ioTable);
  // The tile board and its tiles; a tile's detail worksheet gets the repairs of every loaded one.
  AddTilesKinds(ioTable);
  AddRichEditKinds(ioTable);
  // The spreadsheet.
  AddSpreadSheetKinds(ioTable);
  TIntTiles::SetDetailPrepare(PrepareLoadedFrame);
  // The geographic map.
  ioTable.Add(MapKind(ioTable));
  // The pivot grid and its fields.
  ioTable.Add(PivotKind(ioTable));
  ioTable.Add(PivotFieldKind());
  AddPivotChartKinds(ioTable);
  // The memory table, its field classes and the text list.
  AddLocalKinds(ioTable);
  // The imports from a dataset.
  AddImportKinds(ioTable);
  // New Table's import; the table import's Init asks nothing of its host.
  TableImportMaker() = [](model::TComponent& iDataset, const QString& iTable, const QStringList& iDimensions,
                          const QStringList& iFields) -> model::TComponent* {
    model::TRecordingDesignHost host;
    return CreateTableImport(iDataset, iTable, iDimensions, iFields, host);
  };
  // The flow chart.
  ioTable.Add(FlowChartKind(ioTable));
  // The non-visual components: server commands and containers.
  ioTable.Add(CommandKind(ioTable));
  ioTable.Add(ContainerKind(ioTable));
  // The external databases: connections, queries, joins and commands.
  ioTable.Add(ADODatabaseKind(ioTable));
  ioTable.Add(ADOQueryKind(ioTable));
  ioTable.Add(ADOJoinKind(ioTable));
  ioTable.Add(ADOCommandKind(ioTable));
  ioTable.Add(MailKind(ioTable));
  // The client scripts.
  ioTable.Add(ScriptKind(ioTable));
}

const widgets::TProgramKinds& StudioKinds() {
  static const widgets::TProgramKinds kinds = [] {
    widgets::TProgramKinds k;
    widgets::TKindTable table;
    RegisterStudioKinds(table);
    table.Install(widgets::prStudio, k.Classes, k.Gui);
    RegisterStudioEditors(k.Gui, k.Classes);
    InstallLocalEditors(k.Gui, StudioGui);
    InstallImportEditors(k.Gui);
    InstallDatabaseEditors(k.Gui);
    // The script component's source window.
    InstallSourceCodeEditor(k.Gui);
    // The data views hand their focused record to the documents' cell windows.
    InstallDirectWindows();
    // The charts leave the label of a clicked point in the scripts' SeriesLabel.
    InstallSharedScriptTexts();
    return k;
  }();
  return kinds;
}

const TClassRegistry& StudioRegistry() { return StudioKinds().Classes; }
const widgets::TGuiRegistry& StudioGui() { return StudioKinds().Gui; }

QStringList StudioDirectClasses() { return StudioRegistry().ClassesWith(&TComponentClass::DirectRefresh); }

std::unique_ptr<TFrame> NewStudioFrame() {
  return std::make_unique<TFrame>(*StudioRegistry().Find("TIntFrame"), StudioRegistry(), kStudioUndoDepth);
}

void InitWorksheet(TFrame& ioFrame, int iColumns, int iRows, int iFixed) {
  const TComponentClass& cls = *StudioRegistry().Find("TIntGrid");
  auto* grid = static_cast<components::TIntGrid*>(cls.Create(cls, &ioFrame));
  grid->SetName(UniqueComponentNameFrom(&ioFrame, cls.ClassName, "GridWorksheet", grid));
  grid->Init(iColumns, iRows, iFixed);
}

void PrepareLoadedFrame(TFrame& ioFrame) {
  for (TComponent* c : ioFrame.Tree())
    if (!c->IntOptions().isEmpty() && c->Class().Find("Visible")) c->SetValue("Visible", true);
}

}  // namespace zelq::studio
