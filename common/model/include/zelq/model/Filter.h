#pragma once
// What the editors and the data components ask of a filter component, whatever its kind: the
// interface that the filter components implement (found with qobject_cast, as every published
// operation of a component is). The shared editor helpers and the group items' command text
// are written against it, so they work with every filter kind that implements it.
// User-interface thread only.
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace zelq::model {

class TComponent;

enum TFilterKind { fkItemsFilter, fkTreeFilter, fkAttributesFilter, fkFieldFilter };

class IFilter {
public:
  virtual ~IFilter() = default;
  virtual TFilterKind FilterKind() const = 0;
  // Its Reference: the dimension (items and attributes filters), the dimension, "=" and the tree
  // (tree filter), the field's name (field filter).
  virtual QString FilterReference() const = 0;
  // The dimension it filters; empty for a field filter.
  virtual QString FilterDimension() const = 0;
  // The request text of its current choice (items and tree filters); empty when it has none.
  virtual QString QueryLine() const = 0;
};

// The component as a filter, or null.
IFilter* FilterOf(TComponent* iComponent);
const IFilter* FilterOf(const TComponent* iComponent);

// The command text of one group item (its Dimension, Tree, Item and Filter) of a column, series
// or item that belongs to iSender: ",[Dimension].[Tree].[Item]" when it names a tree,
// ",[Dimension].[Item]" when it names an item, else the query line of the items or tree filter
// of the sender's worksheet that its Filter names, with ","; empty otherwise.
QString GroupItemCommandText(const QVariantMap& iItem, const TComponent* iSender);

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::IFilter, "zelq.model.IFilter")
