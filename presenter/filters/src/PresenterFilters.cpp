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

const char* const kPresenterFilterOptions =
    "ioDropToButton,ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioDropToTile,ioEditCut,ioEditCopy,"
    "ioEditDuplicate,ioEditClear,ioLayout,ioOverview";

namespace {

TComponentClass FromCatalogue(const widgets::TKindTable& iTable, const QString& iClass) {
  const widgets::TKindDescriptor* row = iTable.Find(iClass);
  TComponentClass c;
  if (row && row->Presenter) c = *row->Presenter;
  c.ClassName = iClass;
  if (c.Caption.isEmpty()) c.Caption = iClass;
  return c;
}

TPropertyInfo Orientation(const char* iDefault) {
  return Typed(IdentProperty("Orientation", iDefault, {"foHorizontal", "foVertical"}), "TFilterOrientation");
}

QStringList Numbered(const char* iPrefix) {
  QStringList values;
  for (int i = 1; i <= 10; ++i) values << iPrefix + QString::number(i);
  return values;
}

TPropertyInfo Details() {
  return Typed(SetProperty("Details", QStringList{"fdName"} + Numbered("fdCaption")), "TFilterDetails");
}
TPropertyInfo Format() {
  return Typed(IdentProperty("Format", "ffName", {"ffName", "ffCaption", "ffNameCaption", "ffCaptionName"}),
               "TFilterFormat");
}
TPropertyInfo FormatCaption() {
  return Typed(IdentProperty("FormatCaption", "fcCaption1", Numbered("fcCaption")), "TFilterCaption");
}

// The button's own (bounds, font, colour, margins, its text) before the filter's.
std::vector<TPropertyInfo> ButtonBase() {
  std::vector<TPropertyInfo> list = ComponentVocabulary();
  Append(list, ControlVocabulary(cfPresenter, true));
  Append(list, MarginProperties());
  list.push_back(StringProperty("Text"));
  return list;
}

template <class TKind>
TComponentFactory Factory() {
  return [](const TComponentClass& iClass, QObject* iParent) { return new TKind(iClass, iParent, fpPresenter); };
}

widgets::TKindDescriptor FilterKind(const widgets::TKindTable& iTable, const QString& iClass,
                                    std::vector<TPropertyInfo> iOwn, TComponentFactory iCreate) {
  TComponentClass c = FromCatalogue(iTable, iClass);
  c.IntOptions = kPresenterFilterOptions;
  c.Properties = ButtonBase();
  Append(c.Properties, std::move(iOwn));
  c.Create = std::move(iCreate);
  c.Filter = true;
  const widgets::TKindDescriptor* row = iTable.Find(iClass);
  return {iClass, row ? row->Studio : std::nullopt, std::move(c), filters::MakeFilterView};
}

widgets::TKindDescriptor TableFilterKind(const widgets::TKindTable& iTable) {
  TComponentClass c = FromCatalogue(iTable, "TIntTableFilter");
  c.IntOptions =
      "ioDropToFrame,ioDropToGrid,ioDropToPanel,ioDropToTab,ioEditCut,ioEditCopy,ioEditPaste,"
      "ioEditDuplicate,ioEditClear,ioLayout,ioPopup";
  c.Properties = ComponentVocabulary();
  Append(c.Properties, ControlVocabulary(cfPresenter, false));
  Append(c.Properties, MarginProperties());
  Append(c.Properties, GridCollections());
  Append(c.Properties, {Orientation("foVertical"), StringProperty("Table"), StringProperty("Subtable"),
                        BoolProperty("AllFilters", true)});
  c.Create = [](const TComponentClass& iClass, QObject* iParent) {
    return new TTableFilterPanel(iClass, iParent, fpPresenter);
  };
  c.Container = true;
  const widgets::TKindDescriptor* row = iTable.Find("TIntTableFilter");
  return {"TIntTableFilter", row ? row->Studio : std::nullopt, std::move(c), components::MakeGridView};
}

}  // namespace

void AddPresenterFilterKinds(widgets::TKindTable& ioTable) {
  const auto common = [](std::vector<TPropertyInfo> iBefore, std::vector<TPropertyInfo> iAfter) {
    std::vector<TPropertyInfo> list{StringProperty("Caption")};
    Append(list, std::move(iBefore));
    Append(list, std::move(iAfter));
    return list;
  };
  ioTable.Add(FilterKind(
      ioTable, "TIntItemsFilter",
      common({BoolProperty("Fixed"), BoolProperty("LoadActual"), IntegerProperty("LoadActualOffset"),
              BoolProperty("Day"), Details(), Format(), FormatCaption(), Orientation("foVertical")},
             {StringProperty("Reference"), BoolProperty("MultiSelect", true), BoolProperty("NotEmpty"),
              BoolProperty("Print", true), StringsProperty("Items"), BoolProperty("LoadSaveSettings", true)}),
      Factory<TItemsFilter>()));
  ioTable.Add(
      FilterKind(ioTable, "TIntTreeFilter",
                 common({Details(), BoolProperty("Fixed"), Format(), FormatCaption(), IntegerProperty("Level"),
                         BoolProperty("SumsOnly"), BoolProperty("Invisibles", true), Orientation("foVertical")},
                        {StringProperty("Reference"), StringProperty("Subtree"), BoolProperty("MultiSelect", true),
                         BoolProperty("NotEmpty"), BoolProperty("Print", true), StringsProperty("Items"),
                         BoolProperty("LoadSaveSettings", true)}),
                 Factory<TTreeFilter>()));
  ioTable.Add(FilterKind(ioTable, "TIntFieldFilter",
                         common({BoolProperty("Fixed"),
                                 Typed(IdentProperty("FilterKind", "fkNumber", {"fkNumber", "fkText"}), "TFilterKind")},
                                {StringProperty("Reference"), BoolProperty("Print", true), StringProperty("Item"),
                                 BoolProperty("LoadSaveSettings", true)}),
                         Factory<TFieldFilter>()));
  ioTable.Add(FilterKind(ioTable, "TIntAttributesFilter",
                         common({BoolProperty("Fixed"), Orientation("foVertical")},
                                {StringProperty("Reference"), BoolProperty("Print", true), StringsProperty("Items"),
                                 BoolProperty("LoadSaveSettings", true)}),
                         Factory<TAttributesFilter>()));
  ioTable.Add(TableFilterKind(ioTable));
  // The desktop's dialogs, or on a phone the phone's.
  const auto byForm = [](TFilterDialog iDesktop, TFilterDialog iPhone) {
    return [iDesktop, iPhone](TFilterComponent& iFilter, QObject* iControl) {
      return FilterHost().Phone ? iPhone(iFilter, iControl) : iDesktop(iFilter, iControl);
    };
  };
  SetFilterDialog(fpPresenter, fkItemsFilter, byForm(OpenDesktopItemsFilter, OpenAppItemsFilter));
  SetFilterDialog(fpPresenter, fkTreeFilter, byForm(OpenDesktopTreeFilter, OpenAppTreeFilter));
  SetFilterDialog(fpPresenter, fkFieldFilter, byForm(OpenDesktopFieldFilter, OpenAppFieldFilter));
  SetFilterDialog(fpPresenter, fkAttributesFilter, byForm(OpenDesktopAttributesFilter, OpenAppAttributesFilter));
}

}  // namespace zelq::presenter
