/*
 * Gives a component's IDataset interface, or null when it has none or is null itself.
 */
#include "zelq/model/Dataset.h"

#include "zelq/model/Component.h"

namespace zelq::model {

IDataset* DatasetOf(TComponent* iComponent) { return qobject_cast<IDataset*>(iComponent); }

const IDataset* DatasetOf(const TComponent* iComponent) { return qobject_cast<const IDataset*>(iComponent); }

}  // namespace zelq::model
