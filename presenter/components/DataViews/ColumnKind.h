#pragma once
// The kind of a data grid's column class: the table's, tree's and spark's columns differ only in
// their class, caption and properties.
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

}  // namespace zelq::presenter
