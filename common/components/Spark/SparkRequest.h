#pragma once
// Both programs' spark grids ask for their data from their properties the same way: a column
// sends its Field, FieldCaption, Format and FieldSort, a Values item its binding (Kind, Field,
// FieldCaption, FieldCalc, DateCalc, DateOffset, Division, Groups) while Visible. The program
// decides the rest: the studio's columns send only while Active and its chart is the last chart
// column; Calverin sends every column, its chart is the first one and sends its sort line.
// User-interface thread only.
#include <vector>

#include <QVariantList>

#include "Spark/SparkRows.h"
#include "zelq/model/Component.h"

namespace zelq::components {

// iSender: the grid, whose worksheet's filters the groups' texts read.
client::TSparkRequest SparkRequest(const client::TRecordsHead& iHead,
                                   const std::vector<const model::TComponent*>& iColumns, const QVariantList& iValues,
                                   TSparkProgram iProgram, const model::TComponent* iSender);

template <class TColumns>
client::TSparkRequest SparkRequest(const client::TRecordsHead& iHead, const TColumns& iColumns,
                                   const QVariantList& iValues, TSparkProgram iProgram,
                                   const model::TComponent* iSender) {
  return SparkRequest(iHead, std::vector<const model::TComponent*>(iColumns.begin(), iColumns.end()), iValues, iProgram,
                      iSender);
}

}  // namespace zelq::components
