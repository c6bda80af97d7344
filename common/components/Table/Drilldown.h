#pragma once
// A data kind's drill-down: a click on a row hands the row's dimension values to the filter its
// DrilldownFilter names on the same worksheet. Every kind of both programs does it alike: a value
// becomes a filter entry ("Item:" before it for a tree filter, "=" after an item without a
// caption), and the filter takes the entries only when it filters that dimension: an items filter
// of that reference, or a tree filter of that dimension that does not show its sums only. What
// the programs choose themselves is which rows are handed (the studio's selection, Calverin's
// current row).
// User-interface thread only.
#include <QStringList>

#include "zelq/model/Component.h"
#include "zelq/model/Filter.h"

namespace zelq::components {

// The filter iOwner's DrilldownFilter names among the components of iOwner's worksheet; null
// without a name, a worksheet or such a filter. oTarget (when given): the filter's component.
model::IFilter* DrilldownFilter(model::TComponent& iOwner, model::TComponent** oTarget = nullptr);

QString DrilldownText(const QString& iValue, bool iTreeFilter);

// Hands iEntries to the filter when it filters iField (trimmed, in any case). Gives whether it did.
bool DrilldownInto(model::IFilter& ioFilter, const model::TComponent& iTarget, const QString& iField,
                   const QStringList& iEntries);

// A tree's row of kind iKind ("Item" or "Sum") as the filter's entry: an items filter takes the
// items only, a tree filter "<kind>:<item>" (only the sums when it shows its sums only); "=" after
// an item without a caption. Empty where the filter takes no entry of the row.
QString TreeDrilldownEntry(const model::IFilter& iFilter, const model::TComponent& iTarget, const QString& iKind,
                           const QString& iItem);

// A tree's entries go to an items filter of its dimension or a tree filter of its Tree (trimmed,
// in any case). Gives whether they did.
bool DrilldownTreeInto(model::IFilter& ioFilter, const QString& iDimension, const QString& iTree,
                       const QStringList& iEntries);

}  // namespace zelq::components
