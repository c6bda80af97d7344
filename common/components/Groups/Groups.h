#pragma once
// The column groups: a calculated column, series, value item, pivot, scheduler or gauge field
// restricted to groups of items. Groups is a collection of TIntGroupItem, each with the texts
// Dimension, Tree, Item and Filter (written in that order, each when not empty); the owner's
// calculation line gets each item's CommandText. Plain values over the collection's items.
#include <QString>
#include <QVariantList>
#include <functional>

#include "zelq/model/Component.h"

namespace zelq::components {

// The Groups row of a class's property table.
model::TPropertyInfo GroupsProperty();

// The query line of a filter component, or empty when the component is no such filter (the
// items and tree filters give theirs).
using TFilterQueryLine = std::function<QString(const model::TComponent&)>;

// "[Dimension].[Tree].[Item]" with a tree, else "[Dimension].[Item]" with an item, else, when
// Filter names a component of iSender's worksheet, that filter's query line (iQueryLine);
// empty otherwise. A text that is not empty starts with ",".
QString GroupCommandText(const QVariantMap& iItem, const model::TComponent* iSender,
                         const TFilterQueryLine& iQueryLine = {});
// An item's Filter equals iFilter without regard to case (not trimmed).
bool FindGroupFilter(const QVariantList& iGroups, const QString& iFilter);
// Every item of that filter is removed, the last first; true when any was.
bool DeleteGroupFilter(QVariantList& ioGroups, const QString& iFilter);

}  // namespace zelq::components
