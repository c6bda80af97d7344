#pragma once
// The stored rows of what binds a data kind's column to its field, alike in both programs and
// in this order: Kind, Field, FieldCaption, FieldCalc, FieldSort, DateCalc, DateOffset, Groups,
// GroupCaption, Format, Division, DivisionFixed; and the rows of how a column draws its numbers
// (Layout, TextColor, the greater and the less arrow). The program gives its own Groups row (its
// item class), its colour row (TColor or TAlphaColor) and where a run sits among the column's
// other rows.
// User-interface thread only.
#include <functional>
#include <vector>

#include "zelq/client/DataLines.h"
#include "zelq/model/Component.h"

namespace zelq::components {

// iFieldSort: whether the column stores a FieldSort (the studio's tree columns do not).
std::vector<model::TPropertyInfo> BindingProperties(client::TFieldKind iKind, const model::TPropertyInfo& iGroups,
                                                    bool iFieldSort = true);

// A spark grid's Values item after its UID (and the studio's CustomizeDialog): Kind, Field,
// FieldCaption, FieldCalc, DateCalc, DateOffset, Groups, Division, DivisionFixed, Color,
// MinColor, MaxColor, NegativeColor, Visible.
std::vector<model::TPropertyInfo> SparkValueProperties(
    const model::TPropertyInfo& iGroups, const std::function<model::TPropertyInfo(const QString&)>& iColorRow);

// Layout, TextColor, GreaterArrow, GreaterColor, GreaterValue, LessArrow, LessColor, LessValue.
std::vector<model::TPropertyInfo> CellLookProperties(
    const std::function<model::TPropertyInfo(const QString&)>& iColorRow);

}  // namespace zelq::components
