#pragma once
// The label items of the studio's charts (the grid chart's view and the multi chart): one
// category field each, kept as the items (TIntLabelItem) of the chart's Labels collection
// (TIntLabelCollection). An item carries its dimension (Field, trimmed), the caption the server
// returns it under, its format and sort, whether it is requested (Active), whether the run-time
// customize dialog offers it, and the filter component a click on a point sets (DrilldownFilter,
// trimmed).
//
// A chart stores its items through its Labels row: the chart's own setter trims them
// (NormalisedLabels) and reruns its request when a changed item does; these functions only read
// and make items. User-interface thread only.
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

#include "zelq/client/ChartLines.h"
#include "zelq/client/CommandTable.h"
#include "zelq/model/Component.h"

namespace zelq::studio {

// The rows of one item in their stored order, and the Labels row of a chart.
std::vector<model::TPropertyInfo> LabelItemProperties();
model::TPropertyInfo LabelsProperty();

// A new item of the field: a new UID, Field and FieldCaption the (trimmed) field.
QVariantMap NewLabelItem(const QString& iField);
// The index of the first item whose Field equals iField in any letter case, untrimmed; -1.
int FindLabelField(const QVariantList& iLabels, const QString& iField);
// Field and DrilldownFilter trimmed.
QVariantList NormalisedLabels(const QVariantList& iLabels);

bool LabelActive(const QVariantMap& iLabel);
// The item's caption, or its field when the caption is empty: its data level's name.
QString LabelTitle(const QVariantMap& iLabel);
client::TChartLabelLine LabelLine(const QVariantMap& iLabel);
std::vector<client::TChartLabelLine> LabelLines(const QVariantList& iLabels);

// The drill-down of one item: nothing without a DrilldownFilter naming a filter component on
// iOwner's worksheet; else the item's value of record iRecord (field iField of iTable) goes to
// that filter when it filters the item's Field (an items filter of that reference, a tree filter
// of that dimension not showing its sums only), "Item:" before it for a tree filter and "="
// after a value without one. Record -1 selects nothing in it.
void LabelDrilldown(model::TComponent& iOwner, const QVariantMap& iLabel, const client::TCommandTable* iTable,
                    int iField, int iRecord);

// Every item's drill-down into record iRecord of iTable, the n-th item reading field iFields[n].
void LabelsDrilldown(model::TComponent& iOwner, const QVariantList& iLabels, const client::TCommandTable* iTable,
                     const std::vector<int>& iFields, int iRecord);

// The first item set to another dimension (Field and FieldCaption, trimmed); false without items
// or when it names that dimension already (letter case and blanks aside).
bool SetFirstLabelField(QVariantList& ioLabels, const QString& iDimension);

// The name of a field kind as the direct fields ask for it ("fkDouble" …).
QString SeriesKindName(client::TFieldKind iKind);

// A chart's direct fields: every item's Field when dimensions are asked (an empty iKinds asks
// all), then the caption of every series whose kind is asked.
template <class TSeriesList>
QStringList ChartDirectFields(const QVariantList& iLabels, const TSeriesList& iSeries, const QStringList& iKinds) {
  QStringList fields;
  if (iKinds.isEmpty() || iKinds.contains("fkDimension"))
    for (const QVariant& v : iLabels) fields << v.toMap().value("Field").toString();
  for (const auto* s : iSeries)
    if (iKinds.isEmpty() || iKinds.contains(SeriesKindName(s->Kind()))) fields << s->FieldCaption();
  return fields;
}
// "DrilldownFilter=colour" of every item with a drill-down filter, by the rule of the colour
// lists: a second colour for a name already listed makes it "Yellow".
void CopyLabelDrilldownNames(const QVariantList& iLabels, QStringList& ioList, const QString& iColor);

// Each item's per-user section (iPrefix "Chart_" or "MultiChart_") saved, or read over it where
// the file has one; gives whether an item changed.
void SaveLabelSettings(const QVariantList& iLabels, client::TIniStore& ioStore, const std::string& iPrefix,
                       const std::string& iView, const std::string& iTable);
bool LoadLabelSettings(QVariantList& ioLabels, const client::TIniStore& iStore, const std::string& iPrefix,
                       const std::string& iView, const std::string& iTable);

}  // namespace zelq::studio
