#include "TestKinds.h"

#include "Button/Button.h"
#include "Catalogue/Catalogue.h"
#include "Frame/Frame.h"
#include "Grid/Grid.h"
#include "Image/Image.h"
#include "Label/Label.h"
#include "Line/Line.h"
#include "PageControl/PageControl.h"
#include "Panel/Panel.h"
#include "ScrollBox/ScrollBox.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::testkinds {

using namespace zelq::model;
using widgets::prStudio;

namespace {

// The stand-in data view: the catalogue's table row, made, with the properties the pickers and
// the drops read.
widgets::TKindDescriptor StandInTable(const widgets::TKindTable& iTable, widgets::TProgram iProgram) {
  // Only the catalogue's class data is kept here. Its properties are replaced below, not extended,
  // so whatever a picker or drop reads must be in the vocabulary or in the appended list.
  TComponentClass cls = widgets::CatalogueClass(iTable, iProgram, "TIntTable");
  cls.Properties = ComponentVocabulary();
  Append(cls.Properties, {StringProperty("Table"), StringProperty("Subtable"), StringProperty("Tree"),
                          CollectionProperty("Filters", {StringProperty("Name")})});
  cls.Create = [](const TComponentClass& c, QObject* p) { return new TComponent(c, p); };
  return widgets::ProgramRow(iTable, iProgram, std::move(cls), nullptr);
}

// The studio's table filter panel on the shared panel class, with the properties its picker reads.
widgets::TKindDescriptor StandInTableFilter(const widgets::TKindTable& iTable) {
  TComponentClass cls = widgets::CatalogueClass(iTable, prStudio, "TIntTableFilter");
  cls.Properties = ComponentVocabulary();
  // The kind is shown through MakeGridView below, so it carries the grid's collections too.
  Append(cls.Properties, GridCollections());
  Append(cls.Properties, {FilterOrientation("foHorizontal"), StringProperty("Table"), StringProperty("Subtable"),
                          BoolProperty("AllFilters", true)});
  cls.Create = [](const TComponentClass& c, QObject* p) { return new TTableFilterPanel(c, p, fpStudio); };
  cls.Container = true;
  return widgets::ProgramRow(iTable, prStudio, std::move(cls), components::MakeGridView);
}

// The studio's items filter on the shared filter class, which the table filter panel makes.
widgets::TKindDescriptor StandInItemsFilter(const widgets::TKindTable& iTable) {
  TComponentClass cls = widgets::CatalogueClass(iTable, prStudio, "TIntItemsFilter");
  cls.Properties = ComponentVocabulary();
  Append(cls.Properties, ControlVocabulary(cfStudio, true));
  Append(cls.Properties, {StringProperty("Caption"), BoolProperty("LoadSaveSettings", true),
                          FilterOrientation("foVertical"), StringProperty("Reference"), StringProperty("Script"),
                          BoolProperty("MultiSelect", true), BoolProperty("NotEmpty"), StringsProperty("Items")});
  cls.Create = FilterFactory<TItemsFilter>(fpStudio);
  cls.Filter = true;
  // Prepended only when absent, so a catalogue row that already names TIntFilter does not list it
  // twice.
  if (!cls.Ancestors.contains("TIntFilter")) cls.Ancestors.prepend("TIntFilter");
  return widgets::ProgramRow(iTable, prStudio, std::move(cls), nullptr);
}

// Creates a component under ioParent but names it within the whole frame, whichever parent it has.
// The result of Find is dereferenced at once, so iClass must be registered with the frame's
// registry.
TComponent* Make(TFrame& ioFrame, TComponent& ioParent, const QString& iClass, const QString& iBase) {
  const TComponentClass& c = *ioFrame.Registry().Find(iClass);
  TComponent* made = c.Create(c, &ioParent);
  // Naming has to follow creation, because UniqueComponentNameFrom is also given the new
  // component.
  made->SetName(UniqueComponentNameFrom(&ioFrame, iClass, iBase, made));
  return made;
}

}  // namespace

void RegisterTestKinds(widgets::TProgram iProgram, widgets::TKindTable& ioTable) {
  components::AddCatalogue(ioTable);
  ioTable.Add(components::FrameKind());
  if (iProgram == prStudio) {
    ioTable.Add(components::GridKind());
    ioTable.Add(components::LabelKind());
    ioTable.Add(components::ImageKind());
    ioTable.Add(components::ButtonKind());
    ioTable.Add(components::PageControlKind());
    ioTable.Add(components::PageKind());
    ioTable.Add(StandInItemsFilter(ioTable));
    ioTable.Add(StandInTableFilter(ioTable));
  } else {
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
  }
  ioTable.Add(StandInTable(ioTable, iProgram));
}

// The table is needed only during construction; Install carries its rows over into FKinds, which
// the accessors read.
TTestProgram::TTestProgram(widgets::TProgram iProgram) : FProgram(iProgram) {
  widgets::TKindTable table;
  RegisterTestKinds(iProgram, table);
  table.Install(iProgram, FKinds.Classes, FKinds.Gui);
}

std::unique_ptr<TFrame> TTestProgram::NewFrame() const {
  return std::make_unique<TFrame>(*Registry().Find("TIntFrame"), Registry(), IsStudio() ? 20 : 10);
}

void TTestProgram::InitWorksheet(TFrame& ioFrame, int iColumns, int iRows, int iFixed) const {
  if (IsStudio()) {
    // The cast is unchecked and holds only while the class registered as TIntGrid creates a
    // components::TIntGrid.
    static_cast<components::TIntGrid*>(Make(ioFrame, ioFrame, "TIntGrid", "GridWorksheet"))
        ->Init(iColumns, iRows, iFixed);
    return;
  }
  // The panel comes first because it is the parent of GridFilter; the splitter and GridWorksheet
  // sit directly on the frame. GridFilter is 1 column by 10 rows whatever the caller asks for, as
  // iColumns and iRows size only the worksheet.
  TComponent* panel = Make(ioFrame, ioFrame, "TIntPanel", "FilterPanel");
  panel->SetValue("Align", "alMostLeft");
  panel->SetValue("Width", 250);
  Make(ioFrame, ioFrame, "TIntPanelSplitter", "")->SetValue("Align", "alLeft");
  static_cast<components::TIntGrid*>(Make(ioFrame, *panel, "TIntGrid", "GridFilter"))->Init(1, 10, 0);
  static_cast<components::TIntGrid*>(Make(ioFrame, ioFrame, "TIntGrid", "GridWorksheet"))->Init(iColumns, iRows, 0);
}

// Every call returns the same constant object, so all tests in a run share its registries.
const TTestProgram& Studio() {
  static const TTestProgram program(prStudio);
  return program;
}

const TTestProgram& Presenter() {
  static const TTestProgram program(widgets::prPresenter);
  return program;
}

}  // namespace zelq::testkinds
