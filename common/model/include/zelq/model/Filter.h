#pragma once
// What the editors and the data components ask of a filter component, whatever its kind: the
// interface that the filter components implement (found with qobject_cast, as every published
// operation of a component is). The shared editor helpers and the group items' command text
// are written against it, so they work with every filter kind that implements it.
//
// Beside it: the walk that gives a data component's request the lines of the filters its
// Filters collection names (AddFilters), and the collection's own helpers over its items.
// User-interface thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <string>
#include <vector>

#include "zelq/model/Component.h"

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

  // The operations the data components and the click actions call; a filter that has not got
  // one answers as a filter without a selection does.
  // The request lines of its selection (FILTER=..., FILTERTREE=..., FILTERFIELD=...,
  // FILTERATTRIBUTE=...); none while nothing is selected.
  virtual QStringList Query() const { return {}; }
  // The ITEM= line that pins value input to its one item; none otherwise.
  virtual QStringList InputQuery() const { return {}; }
  // The selection's display text ("<dimension>: " first with iInfo), at most 25 entries; false
  // and an empty text while nothing is selected.
  virtual bool ItemsText(bool iInfo, QString& oText) const {
    Q_UNUSED(iInfo);
    oText.clear();
    return false;
  }
  // The position of the first selected entry of that name (trimmed, without case); -1 none.
  virtual int FindItem(const QString& iText) const {
    Q_UNUSED(iText);
    return -1;
  }
  // The names of the selected entries joined by ",".
  virtual QString ItemsString() const { return {}; }
  // Empties the selection as a user's change would; true when something changed.
  virtual bool ClearFilter() { return false; }
  // The selection becomes these lines (or, with one text, that line; an empty text empties it),
  // as a user's change would; true when something changed.
  virtual bool SetFilterItems(const QStringList& iLines) {
    Q_UNUSED(iLines);
    return false;
  }
  // Its text goes into the print lines of the components it filters.
  virtual bool PrintsFilter() const { return false; }
  // A selection is required and none is made: the request that uses it is refused with this
  // message (a format with one %S for the filter's name); false while it may be used.
  virtual bool RefusesEmpty(QString& oFormat) const {
    Q_UNUSED(oFormat);
    return false;
  }
};

// The component as a filter, or null.
IFilter* FilterOf(TComponent* iComponent);
const IFilter* FilterOf(const TComponent* iComponent);

// The command text of one group item (its Dimension, Tree, Item and Filter) of a column, series
// or item that belongs to iSender: ",[Dimension].[Tree].[Item]" when it names a tree,
// ",[Dimension].[Item]" when it names an item, else the query line of the items or tree filter
// of the sender's worksheet that its Filter names, with ","; empty otherwise.
QString GroupItemCommandText(const QVariantMap& iItem, const TComponent* iSender);

// ---- a data component's filters ----

// Appends the request lines of the filters that iNames (a Filters collection's names, in
// order) name on the worksheet of iOwner (the component's owner, or any component of its
// worksheet). The first name that finds no component ('Filter "%S" not found.'), a component
// that is no filter ('"%S" is not a filter.') or a filter that refuses its empty selection stops
// the walk with its message (translated, through the filters' prompt) and false; the lines of
// the filters before it stay. No names: true. An owner outside a worksheet: false, silently.
// A blank name (a reference not named yet) is passed over.
bool AddFilters(const TComponent* iOwner, const QStringList& iNames, std::vector<std::string>& ioLines);

// The print lines of a component's filters (LoadPrintFilters): for each name in order, a
// filter that prints and has a selection gives its information text ("<dimension>: ..."); more
// than 20 lines are cut to 20 and a line "..." follows.
QStringList PrintFilterLines(const TComponent* iOwner, const QStringList& iNames);

// The names of a Filters collection (its items' Name, in order).
QStringList FilterNames(const QVariantList& iCollection);
// The first item whose Name equals iName without case (untrimmed); -1 when none.
int FindFilterName(const QVariantList& iCollection, const QString& iName);
// Every item of that name, from the last to the first; true when one went.
bool DeleteFilterName(QVariantList& ioCollection, const QString& iName);
// One "<Name>=<iColor>" line per item, in order.
QStringList CopyFilterNames(const QVariantList& iCollection, const QString& iColor);
// A new item named iName as it stands (CreateName: no trimming, no reconnection).
void AddFilterName(QVariantList& ioCollection, const QString& iName);
// The Name a user writes: trimmed.
QString FilterItemName(const QString& iName);
// The property row of a collection of filter names (items TIntFilterItem with Name).
TPropertyInfo FiltersProperty(const QString& iName = "Filters");

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::IFilter, "zelq.model.IFilter")
