/*
 * Builds the presenter's class and GUI registries from one list of kinds and creates worksheets
 * from them. The first call of PresenterKinds fills both registries, and the accessors and the
 * frame read that same object. A new worksheet takes NewPresenterFrame and then InitWorksheet,
 * while PrepareLoadedWorksheet overrides the stored visibility of components that already exist.
 */
#include "zelq/presenter/PresenterKinds.h"

#include "Button/Button.h"
#include "Catalogue/Catalogue.h"
#include "Chart/Chart.h"
#include "DataViews/Spark.h"
#include "DataViews/Table.h"
#include "DataViews/Tree.h"
#include "DataViews/Value.h"
#include "Frame/Frame.h"
#include "Grid/Grid.h"
#include "Image/Image.h"
#include "Label/Label.h"
#include "Line/Line.h"
#include "MapChart/MapChart.h"
#include "Navigation/Tile.h"
#include "PageControl/PageControl.h"
#include "Panel/Panel.h"
#include "ScrollBox/ScrollBox.h"
#include "zelq/presenter/PresenterEditors.h"
#include "zelq/presenter/PresenterFilters.h"

namespace zelq::presenter {

using namespace zelq::model;

void RegisterPresenterKinds(widgets::TKindTable& ioTable) {
  components::AddCatalogue(ioTable);
  ioTable.Add(components::FrameKind());
  ioTable.Add(components::PanelKind());
  ioTable.Add(components::PanelSplitterKind());
  ioTable.Add(components::GridKind());
  ioTable.Add(components::LabelKind());
  ioTable.Add(components::ImageKind());
  ioTable.Add(components::ButtonKind());
  ioTable.Add(components::LineKind());
  ioTable.Add(components::TabControlKind());
  ioTable.Add(components::TabKind());
  ioTable.Add(components::VertScrollBoxKind());
  AddPresenterFilterKinds(ioTable);
  ioTable.Add(TableKind());
  ioTable.Add(TableColumnKind());
  ioTable.Add(TreeKind());
  ioTable.Add(TreeColumnKind());
  ioTable.Add(SparkKind());
  ioTable.Add(SparkColumnKind());
  // ValueKind receives the table while it is being filled, as MapChartKind and TileKind do below.
  // At each call it holds just the rows added so far, so moving these lines changes what they are
  // given.
  ioTable.Add(ValueKind(ioTable));
  ioTable.Add(ChartKind());
  ioTable.Add(MapChartKind(ioTable));
  ioTable.Add(TileKind(ioTable));
  for (widgets::TKindDescriptor& k : ChartSeriesKinds()) ioTable.Add(std::move(k));
}

const widgets::TProgramKinds& PresenterKinds() {
  // Runs once, on first use; the references handed out below stay valid until the program ends.
  static const widgets::TProgramKinds kinds = [] {
    widgets::TProgramKinds k;
    widgets::TKindTable table;
    RegisterPresenterKinds(table);
    table.Install(widgets::prPresenter, k.Classes, k.Gui);
    // The editors come last because they are handed the class registry that Install has filled.
    RegisterPresenterEditors(k.Gui, k.Classes);
    return k;
  }();
  return kinds;
}

const TClassRegistry& PresenterRegistry() { return PresenterKinds().Classes; }
const widgets::TGuiRegistry& PresenterGui() { return PresenterKinds().Gui; }
QStringList PresenterDirectClasses() { return PresenterRegistry().ClassesWith(&TComponentClass::DirectRefresh); }

std::unique_ptr<TFrame> NewPresenterFrame() {
  return std::make_unique<TFrame>(*PresenterRegistry().Find("TIntFrame"), PresenterRegistry(), kPresenterUndoDepth);
}

namespace {
TComponent* Make(TFrame& f, TComponent& parent, const QString& cls, const QString& base) {
  const TComponentClass& c = *PresenterRegistry().Find(cls);
  TComponent* comp = c.Create(c, &parent);
  comp->SetName(UniqueComponentNameFrom(&f, cls, base, comp));
  return comp;
}
}  // namespace

void InitWorksheet(TFrame& f, int iColumns, int iRows) {
  TComponent* panel = Make(f, f, "TIntPanel", "FilterPanel");
  panel->SetValue("Align", "alMostLeft");
  panel->SetValue("Width", 250);
  Make(f, f, "TIntPanelSplitter", "")->SetValue("Align", "alLeft");
  static_cast<components::TIntGrid*>(Make(f, *panel, "TIntGrid", "GridFilter"))->Init(1, 10, 0);
  // On a new frame this is the only grid lying directly on it, GridFilter being inside the panel,
  // so BuildPhoneLayout would pick this one.
  static_cast<components::TIntGrid*>(Make(f, f, "TIntGrid", "GridWorksheet"))->Init(iColumns, iRows, 0);
}

void PrepareLoadedWorksheet(TFrame& ioFrame) {
  // Only the presence of a Visible property counts, so a component stored as hidden is shown too.
  // A step that hides something, such as CheckPanel with the filter panel, has to run after this.
  for (TComponent* c : ioFrame.Tree())
    if (c->Class().Find("Visible")) c->SetValue("Visible", true);
}

}  // namespace zelq::presenter
