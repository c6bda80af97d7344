#pragma once
// The pickers that link a worksheet object to another object of the same worksheet: a data set,
// the lookup data set and result field of a data set's field, the sorted field of a memory
// table, an external database connection, a script component, a pivot grid, a spreadsheet's
// defined name, a chart, a drill-down filter, a value item. They send no request: they list the
// components of the worksheet by class name (or the fields and items of one component) and write
// the chosen name into a property, through the worksheet's edit API.
//
// The studio has them all; the presenter has the drill-down picker (its "Filter", each filter
// shown with its reference, sorted). iObject is the object edited: a component, or an item of a
// component's collection (a column, a label item, a field).
#include "zelq/pickers/PickerCore.h"

namespace zelq::pickers {

// A component of a class its row marks as a data set.
bool IsDataset(const model::TComponent* iComponent);

// "Datasets": the data sets of the component's worksheet that carry ioSystem; OK writes "Dataset".
std::unique_ptr<TPicker> DatasetReference(const TPickerContext& iContext, model::TComponent* iComponent);
// "Datasets" of a data set's field: those data sets but the field's own; OK writes its
// "LookupDataSet", None empties it.
std::unique_ptr<TPicker> LookupDatasetReference(const TPickerContext& iContext, const model::TInspectorTarget& iField);
// "Result Field: <field>": the fields of the field's lookup data set; OK writes
// "LookupResultField", None empties it.
std::unique_ptr<TPicker> LookupResultField(const TPickerContext& iContext, const model::TInspectorTarget& iField);
// "Sorted Field: <memory table>": the memory table's fields; OK writes "SortedField", None
// empties it.
std::unique_ptr<TPicker> SortedFieldReference(const TPickerContext& iContext, model::TComponent* iMemData);
// "ADO Database": the worksheet's external database connections; OK writes "Database".
std::unique_ptr<TPicker> ADODatabaseReference(const TPickerContext& iContext, model::TComponent* iComponent);
// "Script": the script components of the object's worksheet (of the frame itself when the object
// is one); OK writes "Script", None empties it.
std::unique_ptr<TPicker> ScriptReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                         const QString& iScript);
// "Pivot": the pivot grids of the chart view's worksheet with their tables; OK writes "Pivot".
std::unique_ptr<TPicker> PivotReference(const TPickerContext& iContext, model::TComponent* iChartView);
// "Name": the spreadsheets of the worksheet and the defined names of the chosen one; OK writes
// "DefinedName" as spreadsheet "=" name and leaves the name as the result.
std::unique_ptr<TPicker> DefinedNameReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                              const QString& iDefinedName);
// "Chart": the charts of iOwner's worksheet; OK writes nothing and leaves the chart's name as the
// result.
std::unique_ptr<TPicker> ChartReference(const TPickerContext& iContext, model::TComponent* iOwner);
// The drill-down filter (studio "Filters", presenter "Filter"): the items and tree filters of the
// object's worksheet; OK writes "DrilldownFilter", None empties it.
std::unique_ptr<TPicker> DrilldownReference(const TPickerContext& iContext, const model::TInspectorTarget& iObject,
                                            const QString& iFilter);
// "Value": the field captions of the items of the component's collection iValues; OK writes the
// component's property iName.
std::unique_ptr<TPicker> ValueItemReference(const TPickerContext& iContext, model::TComponent* iComponent,
                                            const QString& iValues, const QString& iName);

}  // namespace zelq::pickers
