/*
 * Registers the presenter's five filter component classes in a kind table and sets the dialog that
 * opens for four of them. Each class starts from its catalogue entry, gets its designer options,
 * property list and factory, and becomes a program row with a view maker. The four button filters
 * go through one builder, the table filter panel through another with grid properties and a grid
 * view. Dialogs are stored per filter kind as a desktop and phone pair, and which of the two runs
 * is settled each time one opens.
 */
#include "zelq/presenter/PresenterFilters.h"

#include "Grid/Grid.h"
#include "zelq/filters/FilterFaces.h"
#include "zelq/model/FilterKinds.h"
#include "zelq/model/TableFilterPanel.h"
#include "zelq/model/Vocabulary.h"
#include "zelq/presenter/AppFilterForms.h"
#include "zelq/presenter/DesktopFilterForms.h"

namespace zelq::presenter {

using namespace zelq::model;

// Adjacent literals join into one comma-separated list, so the comma ending a piece is needed:
// without it two option names would fuse. The four button filters share this list; the table panel
// has its own, with ioEditPaste and ioPopup but no drop to button or tile.
const char* const kPresenterFilterOptions =
    "ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,"
    "ioEditDuplicate,ioEditClear,ioLayout,ioOverview";

namespace {

// Both ends count: "fdCaption" gives fdCaption1 to fdCaption10.
QStringList Numbered(const char* iPrefix) {
  QStringList values;
  for (int i = 1; i <= 10; ++i) values << iPrefix + QString::number(i);
  return values;
}

// Eleven possible set members, fdName first and then the ten numbered captions.
TPropertyInfo Details() {
  return Typed(SetProperty("Details", QStringList{"fdName"} + Numbered("fdCaption")), "TFilterDetails");
}
// The button's own (bounds, font, colour, margins, its text) before the filter's.
std::vector<TPropertyInfo> ButtonBase() {
  std::vector<TPropertyInfo> list = ComponentVocabulary();
  Append(list, ControlVocabulary(cfPresenter, true));
  Append(list, MarginProperties());
  list.push_back(StringProperty("Text"));
  return list;
}

// The catalogue supplies the class's base entry; options, properties and factory are then replaced
// here. iOwn and iCreate are taken by value so that they can be moved on.
widgets::TKindDescriptor FilterKind(const widgets::TKindTable& iTable, const QString& iClass,
                                    std::vector<TPropertyInfo> iOwn, TComponentFactory iCreate) {
  TComponentClass c = CatalogueClass(iTable, widgets::prPresenter, iClass);
  c.IntOptions = kPresenterFilterOptions;
  c.Properties = ButtonBase();
  Append(c.Properties, std::move(iOwn));
  c.Create = std::move(iCreate);
  c.Filter = true;
  return ProgramRow(iTable, widgets::prPresenter, std::move(c), filters::MakeFilterView);
}

// Not built on ButtonBase: the panel has no Text of its own, asks for the control vocabulary
// without the button flag and takes the grid's collections instead.
widgets::TKindDescriptor TableFilterKind(const widgets::TKindTable& iTable) {
  TComponentClass c = CatalogueClass(iTable, widgets::prPresenter, "TIntTableFilter");
  c.IntOptions =
      "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditPaste,"
      "ioEditDuplicate,ioEditClear,ioLayout,ioPopup";
  c.Properties = ComponentVocabulary();
  Append(c.Properties, ControlVocabulary(cfPresenter, false));
  Append(c.Properties, MarginProperties());
  Append(c.Properties, GridCollections());
  Append(c.Properties, {FilterOrientation("foVertical"), StringProperty("Table"), StringProperty("Subtable"),
                        BoolProperty("AllFilters", true)});
  c.Create = [](const TComponentClass& iClass, QObject* iParent) {
    return new TTableFilterPanel(iClass, iParent, fpPresenter);
  };
  // Marked as a container, since filters are placed inside it, where FilterKind marks its classes
  // as filters.
  c.Container = true;
  return ProgramRow(iTable, widgets::prPresenter, std::move(c), components::MakeGridView);
}

}  // namespace

void AddPresenterFilterKinds(widgets::TKindTable& ioTable) {
  // Caption comes first, then both lists in the order given.
  const auto common = [](std::vector<TPropertyInfo> iBefore, std::vector<TPropertyInfo> iAfter) {
    std::vector<TPropertyInfo> list{StringProperty("Caption")};
    Append(list, std::move(iBefore));
    Append(list, std::move(iAfter));
    return list;
  };
  ioTable.Add(FilterKind(
      ioTable, "TIntItemsFilter",
      common({BoolProperty("Fixed"), BoolProperty("LoadActual"), IntegerProperty("LoadActualOffset"),
              BoolProperty("Day"), Details(), FilterFormat(), FilterFormatCaption(), FilterOrientation("foVertical")},
             {StringProperty("Reference"), BoolProperty("MultiSelect", true), BoolProperty("NotEmpty"),
              BoolProperty("Print", true), StringsProperty("Items"), BoolProperty("LoadSaveSettings", true)}),
      FilterFactory<TItemsFilter>(fpPresenter)));
  ioTable.Add(FilterKind(
      ioTable, "TIntTreeFilter",
      common({Details(), BoolProperty("Fixed"), FilterFormat(), FilterFormatCaption(), IntegerProperty("Level"),
              BoolProperty("SumsOnly"), BoolProperty("Invisibles", true), FilterOrientation("foVertical")},
             {StringProperty("Reference"), StringProperty("Subtree"), BoolProperty("MultiSelect", true),
              BoolProperty("NotEmpty"), BoolProperty("Print", true), StringsProperty("Items"),
              BoolProperty("LoadSaveSettings", true)}),
      FilterFactory<TTreeFilter>(fpPresenter)));
  // This filter keeps one comparison, so it has a single string Item where the other three have
  // the string list Items, and no MultiSelect or NotEmpty.
  ioTable.Add(FilterKind(ioTable, "TIntFieldFilter",
                         common({BoolProperty("Fixed"),
                                 Typed(IdentProperty("FilterKind", "fkNumber", {"fkNumber", "fkText"}), "TFilterKind")},
                                {StringProperty("Reference"), BoolProperty("Print", true), StringProperty("Item"),
                                 BoolProperty("LoadSaveSettings", true)}),
                         FilterFactory<TFieldFilter>(fpPresenter)));
  ioTable.Add(FilterKind(ioTable, "TIntAttributesFilter",
                         common({BoolProperty("Fixed"), FilterOrientation("foVertical")},
                                {StringProperty("Reference"), BoolProperty("Print", true), StringsProperty("Items"),
                                 BoolProperty("LoadSaveSettings", true)}),
                         FilterFactory<TAttributesFilter>(fpPresenter)));
  ioTable.Add(TableFilterKind(ioTable));
  // The desktop's dialogs, or on a phone the phone's.
  const auto byForm = [](TFilterDialog iDesktop, TFilterDialog iPhone) {
    // The pair is captured by value because the returned function outlives this call. Phone is
    // read at each opening, so it may still change after registration.
    return [iDesktop, iPhone](TFilterComponent& iFilter, QObject* iControl) {
      return DataHost().Phone ? iPhone(iFilter, iControl) : iDesktop(iFilter, iControl);
    };
  };
  SetFilterDialog(fpPresenter, fkItemsFilter, byForm(OpenDesktopItemsFilter, OpenAppItemsFilter));
  SetFilterDialog(fpPresenter, fkTreeFilter, byForm(OpenDesktopTreeFilter, OpenAppTreeFilter));
  SetFilterDialog(fpPresenter, fkFieldFilter, byForm(OpenDesktopFieldFilter, OpenAppFieldFilter));
  SetFilterDialog(fpPresenter, fkAttributesFilter, byForm(OpenDesktopAttributesFilter, OpenAppAttributesFilter));
}

}  // namespace zelq::presenter
