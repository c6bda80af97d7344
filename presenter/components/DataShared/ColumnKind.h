#pragma once
// The kinds of the data grids and their column classes: the table's, tree's and spark grid's
// differ only in their class, caption, options, properties, picture, palette place and view.
#include <utility>
#include <vector>

#include "zelq/model/PropertyLists.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::presenter {

template <class TColumn>
widgets::TKindDescriptor DataColumnKind(const char* iClass, const char* iCaption,
                                        std::vector<model::TPropertyInfo> iProperties) {
  widgets::TKindDescriptor k{iClass, {}, {}, nullptr};
  model::TComponentClass c{iClass, iCaption, "", std::move(iProperties),
                           [](const model::TComponentClass& cls, QObject* p) { return new TColumn(cls, p); }};
  c.InspectorList = model::PresenterListColumn(iClass);
  k.Presenter = std::move(c);
  return k;
}

// A data grid on the palette's Data page (its entry named by iCaption), keeping the user's
// settings; dropped, it takes the free area of its cell and asks for its table and fields.
template <class TGrid>
widgets::TKindDescriptor DataGridKind(const char* iClass, const char* iCaption, const char* iOptions,
                                      std::vector<model::TPropertyInfo> iProperties, int iImage, int iOrder,
                                      widgets::TWidgetFactory iView) {
  widgets::TKindDescriptor k{iClass, {}, {}, std::move(iView)};
  model::TComponentClass c{iClass, iCaption, iOptions, std::move(iProperties),
                           [](const model::TComponentClass& cls, QObject* p) { return new TGrid(cls, p); }};
  c.Image = iImage;
  c.Palette = {"Data", iCaption, iCaption, iOrder, 3, {}, "AfterDropData"};
  c.InspectorList = model::PresenterListColumn(iClass);
  c.SettingsHolder = true;
  k.Presenter = std::move(c);
  return k;
}

}  // namespace zelq::presenter
