#pragma once
// The points of a cell's spark chart as every data kind of both programs reads them from its
// result: the fields a column's SparkFields names that are number fields of the result, in
// that order (names the result lacks and text fields are skipped). The kind says how it reads
// the number of a field in the cell's row (a record, or a view row of its own) and which colour
// a number takes (its thresholds). Any thread that owns the result.
#include <QColor>
#include <QStringList>
#include <functional>

#include "zelq/client/CommandTable.h"
#include "zelq/model/CellDrawing.h"

namespace zelq::components {

void AddFieldSparks(const client::TCommandTable& iResult, const QStringList& iFields,
                    const std::function<double(int)>& iNumber, const std::function<QColor(double)>& iColor,
                    model::TGridSpark& oSpark);

}  // namespace zelq::components
