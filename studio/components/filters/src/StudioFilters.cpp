/*
 * Registers the studio's filter components in a kind table and ties four of them to their dialogs.
 * Each filter kind is built by FilterKind from its catalogue class, a shared property list and its
 * own extra properties, together with a factory and the common filter view. The table filter panel
 * and the filter info take their own route, as they are not filters themselves but hold or list
 * them. AddStudioFilterKinds is the entry point and does both the rows and the dialogs.
 */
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

// One comma-separated list split over several literals. The compiler joins them with nothing
// between, so each piece but the last must end in a comma; otherwise "ioDropToMapChart" and
// "ioDropToPivot" would become one word.
const char* const kStudioFilterOptions =
    "ioDropToButton,ioDropToChart,ioDropToFilterInfo,ioDropToGauge,ioDropToGrid,ioDropToMap,ioDropToMapChart,"
    "ioDropToPivot,ioDropToScheduler,ioDropToSpark,ioDropToSpreadSheet,ioDropToTable,ioDropToTree,ioDropToValue,"
    "ioDropToVerticalTable,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,ioHelp,ioLayout,ioOverview";

namespace {

std::vector<TPropertyInfo> FormatProperties() { return {FilterFormat(), FilterFormatCaption()}; }

// The button's own (caption, description, font, bounds) and the base filter's properties.
std::vector<TPropertyInfo> FilterBase() {
  std::vector<TPropertyInfo> list = ComponentVocabulary();
  Append(list, ControlVocabulary(cfStudio, true));
  // Changes the default of the entry that the vocabularies brought in, so it has to run after they
  // are appended.
  for (TPropertyInfo& p : list)
    if (p.Name == "Font.Size") p.Default = qlonglong(11);
  Append(list,
         {StringProperty("Caption"), StringProperty("Description"), BoolProperty("Border", true), BoolProperty("Fixed"),
          BoolProperty("LoadSaveSettings", true), FilterOrientation("foVertical"), StringProperty("Reference"),
          StringProperty("Script"), BoolProperty("MultiSelect", true), BoolProperty("NotEmpty"),
          BoolProperty("Print", true), StringsProperty("Help"), StringsProperty("Items")});
  return list;
}

// Common recipe of the four filter kinds. IntOptions, Properties and Create replace what the
// catalogue class holds, while its other values stay. iOwn comes after the base properties.
widgets::TKindDescriptor FilterKind(const widgets::TKindTable& iTable, const QString& iClass,
                                    std::vector<TPropertyInfo> iOwn, TComponentFactory iCreate) {
  TComponentClass c = CatalogueClass(iTable, widgets::prStudio, iClass);
  c.IntOptions = kStudioFilterOptions;
  c.Properties = FilterBase();
  Append(c.Properties, std::move(iOwn));
  c.Create = std::move(iCreate);
  c.Filter = true;
  // Makes sure the class counts as a TIntFilter descendant; the test avoids a second entry when
  // the catalogue already names it.
  if (!c.Ancestors.contains("TIntFilter")) c.Ancestors.prepend("TIntFilter");
  return ProgramRow(iTable, widgets::prStudio, std::move(c), filters::MakeFilterView);
}

QWidget* MakeTableFilterView(TComponent& iComponent, widgets::TWorksheetView& iView, QWidget* iParent) {
  return components::MakeGridView(iComponent, iView, iParent);
}

// Unlike FilterKind this neither sets Filter nor uses FilterBase: the panel is a Container with
// the grid's collections, and it is drawn by the grid view.
widgets::TKindDescriptor TableFilterKind(const widgets::TKindTable& iTable) {
  TComponentClass c = CatalogueClass(iTable, widgets::prStudio, "TIntTableFilter");
  c.IntOptions =
      "ioDropToFrame,ioDropToGrid,ioDropToPage,ioEdit,ioEditCut,ioEditCopy,ioEditDuplicate,ioEditClear,"
      "ioHelp,ioLayout";
  c.Properties = ComponentVocabulary();
  Append(c.Properties, ControlVocabulary(cfStudio, false));
  Append(c.Properties, GridCollections());
  Append(c.Properties, {FilterOrientation("foHorizontal"), StringProperty("Table"), StringProperty("Subtable"),
                        BoolProperty("AllFilters", true), StringsProperty("Help")});
  c.Create = [](const TComponentClass& iClass, QObject* iParent) {
    return new TTableFilterPanel(iClass, iParent, fpStudio);
  };
  c.Container = true;
  return ProgramRow(iTable, widgets::prStudio, std::move(c), MakeTableFilterView);
}

}  // namespace

// Each descriptor is built from ioTable before Add is called on the same table, so the catalogue
// has to be in it beforehand.
void AddStudioFilterKinds(widgets::TKindTable& ioTable) {
  ioTable.Add(FilterKind(
      ioTable, "TIntItemsFilter",
      [] {
        std::vector<TPropertyInfo> own{BoolProperty("LoadActual"), IntegerProperty("LoadActualOffset"),
                                       BoolProperty("Day")};
        Append(own, FormatProperties());
        return own;
      }(),
      FilterFactory<TItemsFilter>(fpStudio)));
  ioTable.Add(FilterKind(
      ioTable, "TIntTreeFilter",
      [] {
        // Here the format properties come first and the tree's own follow, whereas the items
        // filter lists its own first.
        std::vector<TPropertyInfo> own = FormatProperties();
        Append(own, {IntegerProperty("Level"), BoolProperty("Invisibles", true), BoolProperty("SumsOnly"),
                     StringProperty("Subtree"), BoolProperty("TreeImages", true)});
        return own;
      }(),
      FilterFactory<TTreeFilter>(fpStudio)));
  ioTable.Add(FilterKind(ioTable, "TIntFieldFilter",
                         {Typed(IdentProperty("FilterKind", "fkNumber", {"fkNumber", "fkText"}), "TFilterKind")},
                         FilterFactory<TFieldFilter>(fpStudio)));
  ioTable.Add(FilterKind(ioTable, "TIntAttributesFilter", {}, FilterFactory<TAttributesFilter>(fpStudio)));
  ioTable.Add(TableFilterKind(ioTable));
  ioTable.Add(FilterInfoKind(ioTable));
  // Binds each filter kind, for the studio program, to the function that opens its dialog. A new
  // filter kind needs a line here as well as its row above. The table filter and the filter info
  // get none.
  SetFilterDialog(fpStudio, fkItemsFilter, OpenItemsFilterDialog);
  SetFilterDialog(fpStudio, fkTreeFilter, OpenTreeFilterDialog);
  SetFilterDialog(fpStudio, fkFieldFilter, OpenFieldFilterDialog);
  SetFilterDialog(fpStudio, fkAttributesFilter, OpenAttributesFilterDialog);
}

}  // namespace zelq::studio
