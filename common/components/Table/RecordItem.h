#pragma once
// Which item of a dimension a record of a data view stands for, as the record input windows of
// both programs ask it: the record's value in the view's dimension column of that field, or,
// where the view has none (or a tree's sum row), the first chosen entry of one of the view's
// filters of that dimension.
// User-interface thread only.
#include <optional>

#include <QString>

#include "zelq/model/QueryComponent.h"

namespace zelq::components {

// None when the view has no dimension column of iDimension; empty when that column was not
// asked for or the record is not in the result.
std::optional<QString> ColumnRecordItem(const model::TQueryComponent& iView, int iRecord, const QString& iDimension);

// The first chosen entry of the first filter in the view's Filters that filters iDimension (an
// items filter of that reference, a tree filter of that dimension); empty without one.
QString FilterRecordItem(const model::TQueryComponent& iView, const QString& iDimension);

}  // namespace zelq::components
