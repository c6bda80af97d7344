#include "zelq/studio/StudioFilters.h"

#include "Grid/Grid.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/studio/FilterInfo.h"
#include "zelq/studio/WinAttributesFilterForm.h"
#include "zelq/studio/WinFieldFilterForm.h"
#include "zelq/studio/WinItemsFilterForm.h"
#include "zelq/studio/WinTreeFilterForm.h"

namespace zelq::studio {

using namespace zelq::model;

const char* const kStudioFilterOptions =
    "ioDropToButton,ioDropToChart,ioDropToFilterInfo,ioDropToGauge,ioDropToGrid,ioDropToMap,ioDropToMapChart,"
    "ioDropToPivot,ioDropToScheduler,ioDropToSpark,ioDropToSpreadSheet,ioDropToTable,ioDropToTree,ioDropToValue,"
    "ioDropToVerticalTable,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioOverview";

namespace {

// The catalogue's row of the class: its caption, picture, palette entry, inspector list and
// flags stay; the kind adds its table, factory and options.
TComponentClass FromCatalogue(const widgets::TKindTable& iTable, const QString& iClass) {
  const widgets::TKindDescriptor* row = iTable.Find(iClass);
  TComponentClass c;
  if (row && row->Studio) c = *row->Studio;
  c.ClassName = iClass;
  if (c.Caption.isEmpty()) c.Caption = iClass;
  return c;
}

TPropertyInfo Orientation(const char* iDefault) {
  return Typed(IdentProperty("Orientation", iDefault, {"foHorizontal", "foVertical"}), "TFilterOrientation");
}

QStringList CaptionValues() {
  QStringList values;
  for (int i = 1; i <= 10; ++i) values << "fcCaption" + QString::number(i);
  return values;
}

std::vector<TPropertyInfo> FormatProperties() {
  return {Typed(IdentProperty("Format", "ffName", {"ffName", "ffCaption", "ffNameCaption", "ffCaptionName"}),
                "TFilterFormat"),
          Typed(IdentProperty("FormatCaption", "fcCaption1", CaptionValues()), "TFilterCaption")};
}

// The button's own (caption, description, font, bounds) and the base filter's properties.
std::vector<TPropertyInfo> FilterBase() {
  std::vector<TPropertyInfo> list = ComponentVocabulary();
  Append(list, ControlVocabulary(cfStudio, true));
  for (TPropertyInfo& p : list)
    if (p.Name == "Font.Size") p.Default = qlonglong(11);
  Append(list,
         {StringProperty("Caption"), StringProperty("Description"), BoolProperty("Border", true), BoolProperty("Fixed"),
          BoolProperty("LoadSaveSettings", true), Orientation("foVertical"), StringProperty("Reference"),
          StringProperty("Script"), BoolProperty("MultiSelect", true), BoolProperty("NotEmpty"),
          BoolProperty("Print", true), StringsProperty("Help"), StringsProperty("Items")});
  return list;
}

template <class TKind>
TComponentFactory Factory() {
  return [](const TComponentClass& iClass, QObject* iParent) { return new TKind(iClass, iParent, fpStudio); };
}

widgets::TKindDescriptor FilterKind(const widgets::TKindTable& iTable, const QString& iClass,
                                    std::vector<TPropertyInfo> iOwn, TComponentFactory iCreate) {
  TComponentClass c = FromCatalogue(iTable, iClass);
  c.IntOptions = kStudioFilterOptions;
  c.Properties = FilterBase();
  Append(c.Properties, std::move(iOwn));
  c.Create = std::move(iCreate);
  c.Filter = true;
  if (!c.Ancestors.contains("TIntFilter")) c.Ancestors.prepend("TIntFilter");
  const widgets::TKindDescriptor* row = iTable.Find(iClass);
  return {iClass, std::move(c), row ? row->Presenter : std::nullopt, filters::MakeFilterView};
}

QWidget* MakeTableFilterView(TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent) {
  return components::MakeGridView(iComponent, iView, iParent);
}

widgets::TKindDescriptor TableFilterKind(const widgets::TKindTable& iTable) {
  TComponentClass c = FromCatalogue(iTable, "TIntTableFilter");
  c.IntOptions =
      "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
      "ioHelp,ioLayout";
  c.Properties = ComponentVocabulary();
  Append(c.Properties, ControlVocabulary(cfStudio, false));
  Append(c.Properties, GridCollections());
  Append(c.Properties, {Orientation("foHorizontal"), StringProperty("Table"), StringProperty("Subtable"),
                        BoolProperty("AllFilters", true), StringsProperty("Help")});
  c.Create = [](const TComponentClass& iClass, QObject* iParent) {
    return new TTableFilterPanel(iClass, iParent, fpStudio);
  };
  c.Container = true;
  const widgets::TKindDescriptor* row = iTable.Find("TIntTableFilter");
  return {"TIntTableFilter", std::move(c), row ? row->Presenter : std::nullopt, MakeTableFilterView};
}

}  // namespace

void AddStudioFilterKinds(widgets::TKindTable& ioTable) {
  ioTable.Add(FilterKind(
      ioTable, "TIntItemsFilter",
      [] {
        std::vector<TPropertyInfo> own{BoolProperty("LoadActual"), IntegerProperty("LoadActualOffset"),
                                       BoolProperty("Day")};
        Append(own, FormatProperties());
        return own;
      }(),
      Factory<TItemsFilter>()));
  ioTable.Add(FilterKind(
      ioTable, "TIntTreeFilter",
      [] {
        std::vector<TPropertyInfo> own = FormatProperties();
        Append(own, {IntegerProperty("Level"), BoolProperty("Invisibles", true), BoolProperty("SumsOnly"),
                     StringProperty("Subtree"), BoolProperty("TreeImages", true)});
        return own;
      }(),
      Factory<TTreeFilter>()));
  ioTable.Add(FilterKind(ioTable, "TIntFieldFilter",
                         {Typed(IdentProperty("FilterKind", "fkNumber", {"fkNumber", "fkText"}), "TFilterKind")},
                         Factory<TFieldFilter>()));
  ioTable.Add(FilterKind(ioTable, "TIntAttributesFilter", {}, Factory<TAttributesFilter>()));
  ioTable.Add(TableFilterKind(ioTable));
  ioTable.Add(FilterInfoKind(ioTable));
  SetFilterDialog(fpStudio, fkItemsFilter, OpenItemsFilterDialog);
  SetFilterDialog(fpStudio, fkTreeFilter, OpenTreeFilterDialog);
  SetFilterDialog(fpStudio, fkFieldFilter, OpenFieldFilterDialog);
  SetFilterDialog(fpStudio, fkAttributesFilter, OpenAttributesFilterDialog);
}

}  // namespace zelq::studio
