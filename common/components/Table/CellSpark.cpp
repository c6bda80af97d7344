/*
 * Turns the named number fields of a result into spark points, leaving the reading and colouring
 * of each number to the caller.
 */
#include "CellSpark.h"

namespace zelq::components {

void AddFieldSparks(const client::TCommandTable& iResult, const QStringList& iFields,
                    const std::function<double(int)>& iNumber, const std::function<QColor(double)>& iColor,
                    model::TGridSpark& oSpark) {
  for (const QString& name : iFields) {
    const int f = iResult.FindIndex(name.toStdString());
    if (f < 0 || iResult.Fields()[std::size_t(f)].FieldType != client::ftDouble) continue;
    // Read once, so that the point and its colour come from the same number.
    const double v = iNumber(f);
    oSpark.Add(v, iColor(v));
  }
}

}  // namespace zelq::components
