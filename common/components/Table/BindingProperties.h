#pragma once
// The stored rows of what binds a data kind's column to its field, alike in both programs and
// in this order: Kind, Field, FieldCaption, FieldCalc, FieldSort, DateCalc, DateOffset, Groups,
// GroupCaption, Format, Division, DivisionFixed. The program gives its own Groups row (its item
// class) and where the run sits among the column's other rows.
// User-interface thread only.
#include <vector>

#include "zelq/client/DataLines.h"
#include "zelq/model/Component.h"

namespace zelq::components {

// iFieldSort: whether the column stores a FieldSort (the studio's tree columns do not).
std::vector<model::TPropertyInfo> BindingProperties(client::TFieldKind iKind, const model::TPropertyInfo& iGroups,
                                                    bool iFieldSort = true);

}  // namespace zelq::components
