/*
 * Builds and reads the label items of a chart as plain property maps, keeping no state between
 * calls. For a request, LabelLines turns the maps into client lines; for a click, LabelsDrilldown
 * pairs items with reply fields and LabelDrilldown hands one value to a filter on the same
 * worksheet. Per-user settings go through an ini store, in a section found by the item's UID.
 * Functions taking a list as io change the caller's list alone, so a chart sees the result once
 * that list is stored in it.
 */
#include "ChartLabels.h"

#include "Table/Drilldown.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Filter.h"
#include "zelq/model/Messenger.h"
#include "zelq/model/QueryComponent.h"
#include "zelq/model/Vocabulary.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {

QStringList SortNames() {
  QStringList l;
  for (const std::string& n : client::SortOrderNames()) l << QString::fromStdString(n);
  return l;
}

// The index of the name is cast straight to the enum, so SortOrderNames has to stay in the order
// of TSortOrder. An item without FieldSort looks up an empty name, for which soNone is the
// fallback.
client::TSortOrder SortOf(const QVariantMap& iLabel) {
  return client::TSortOrder(
      client::NameIndex(client::SortOrderNames(), iLabel.value("FieldSort").toString().toStdString(), client::soNone));
}

std::string Std(const QVariant& v) { return v.toString().toStdString(); }

}  // namespace

std::vector<TPropertyInfo> LabelItemProperties() {
  return {StringProperty("UID"),
          BoolProperty("Active", true),
          BoolProperty("CustomizeDialog", true),
          Typed(StringProperty("Field"), "string"),
          Typed(StringProperty("FieldCaption"), "string"),
          Typed(IdentProperty("FieldSort", "soNone", SortNames()), "TSortOrder"),
          Typed(StringProperty("Format"), "string"),
          Typed(StringProperty("DrilldownFilter"), "string")};
}

TPropertyInfo LabelsProperty() {
  TPropertyInfo p = CollectionProperty("Labels", LabelItemProperties());
  p.ItemClass = "TIntLabelItem";
  p.TypeName = "TIntLabelCollection";
  return p;
}

QVariantMap NewLabelItem(const QString& iField) {
  const QString field = iField.trimmed();
  return {{"UID", QString::fromStdString(client::NewUID())}, {"Field", field}, {"FieldCaption", field}};
}

int FindLabelField(const QVariantList& iLabels, const QString& iField) {
  for (int i = 0; i < iLabels.size(); ++i)
    if (iLabels[i].toMap().value("Field").toString().compare(iField, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QVariantList NormalisedLabels(const QVariantList& iLabels) {
  QVariantList l = iLabels;
  for (QVariant& v : l) {
    QVariantMap item = v.toMap();
    // An absent key stays absent: inserting an empty text for it would make an item carry a value
    // it did not have.
    for (const char* name : {"Field", "DrilldownFilter"})
      if (item.contains(name)) item.insert(name, item.value(name).toString().trimmed());
    // toMap gives a copy, so the trimmed map has to be put back into the list.
    v = item;
  }
  return l;
}

// The fallback matches the default of the Active row, so an item that stores no Active counts as
// requested.
bool LabelActive(const QVariantMap& iLabel) { return iLabel.value("Active", true).toBool(); }

QString LabelTitle(const QVariantMap& iLabel) {
  const QString caption = iLabel.value("FieldCaption").toString();
  return caption.isEmpty() ? iLabel.value("Field").toString() : caption;
}

// Field goes into the line as stored; the trimming has to have happened before, in NewLabelItem or
// NormalisedLabels.
client::TChartLabelLine LabelLine(const QVariantMap& iLabel) {
  client::TChartLabelLine l;
  l.Active = LabelActive(iLabel);
  l.Field = Std(iLabel.value("Field"));
  l.Caption = Std(iLabel.value("FieldCaption"));
  l.Format = Std(iLabel.value("Format"));
  l.Sort = SortOf(iLabel);
  return l;
}

// Inactive items get a line too, which keeps line n the line of item n.
std::vector<client::TChartLabelLine> LabelLines(const QVariantList& iLabels) {
  std::vector<client::TChartLabelLine> l;
  for (const QVariant& v : iLabels) l.push_back(LabelLine(v.toMap()));
  return l;
}

void LabelDrilldown(TComponent& iOwner, const QVariantMap& iLabel, const client::TCommandTable* iTable, int iField,
                    int iRecord) {
  const QString name = iLabel.value("DrilldownFilter").toString().trimmed();
  if (name.isEmpty()) return;
  auto* frame = qobject_cast<TComponent*>(FrameOf(&iOwner));
  TComponent* target = frame ? frame->FindComponent(name) : nullptr;
  IFilter* filter = FilterOf(target);
  if (!filter) return;
  QStringList entries;
  // A negative record skips this block, so iTable may be null then and the filter is handed an
  // empty list, which clears it. A record or field outside the table returns instead and leaves
  // the filter's selection as it was: record 7 of a two-record table changes nothing.
  if (iRecord >= 0) {
    if (!iTable || iField < 0 || iField >= iTable->FieldCount() || iRecord >= iTable->RecordCount()) return;
    std::string scratch;
    const QString value = QString::fromStdString(std::string(iTable->AsText(iRecord, iField, scratch)));
    entries << components::DrilldownText(value, filter->FilterKind() == fkTreeFilter);
  }
  components::DrilldownInto(*filter, *target, iLabel.value("Field").toString(), entries);
}

void CopyLabelDrilldownNames(const QVariantList& iLabels, QStringList& ioList, const QString& iColor) {
  for (const QVariant& v : iLabels) AddColorEntry(ioList, v.toMap().value("DrilldownFilter").toString(), iColor);
}

// The UID names the section, so reordering the items or changing a Field keeps each one's
// settings, while two items with the same UID would share one section. Format, sort and drill-down
// filter are not saved.
void SaveLabelSettings(const QVariantList& iLabels, client::TIniStore& ioStore, const std::string& iPrefix,
                       const std::string& iView, const std::string& iTable) {
  for (const QVariant& v : iLabels) {
    const QVariantMap item = v.toMap();
    client::SaveChartLabel(ioStore, client::ChartLabelSection(iPrefix, iView, iTable, Std(item.value("UID"))),
                           {LabelActive(item), Std(item.value("Field")), Std(item.value("FieldCaption"))});
  }
}

bool LoadLabelSettings(QVariantList& ioLabels, const client::TIniStore& iStore, const std::string& iPrefix,
                       const std::string& iView, const std::string& iTable) {
  bool changed = false;
  for (QVariant& v : ioLabels) {
    QVariantMap item = v.toMap();
    // Starts from the item's present values, so whatever the load does not overwrite goes back
    // unchanged.
    client::TChartLabelSettings s{LabelActive(item), Std(item.value("Field")), Std(item.value("FieldCaption"))};
    if (!client::LoadChartLabel(iStore, client::ChartLabelSection(iPrefix, iView, iTable, Std(item.value("UID"))), s))
      continue;
    item.insert("Active", s.Active);
    item.insert("Field", QString::fromStdString(s.Field).trimmed());
    item.insert("FieldCaption", QString::fromStdString(s.FieldCaption));
    v = item;
    changed = true;
  }
  return changed;
}

void LabelsDrilldown(model::TComponent& iOwner, const QVariantList& iLabels, const client::TCommandTable* iTable,
                     const std::vector<int>& iFields, int iRecord) {
  // Pairs by position and stops at the shorter list: with three items and fields {0, 2}, the first
  // reads field 0, the second field 2 and the third is not drilled. A negative field skips just
  // its own item when a record is given.
  for (qsizetype i = 0; i < iLabels.size() && std::size_t(i) < iFields.size(); ++i)
    LabelDrilldown(iOwner, iLabels[i].toMap(), iTable, iFields[std::size_t(i)], iRecord);
}

bool SetFirstLabelField(QVariantList& ioLabels, const QString& iDimension) {
  // Returning here also keeps a caption the user gave the item, since the same dimension in
  // another letter case is no change.
  if (ioLabels.isEmpty() ||
      ioLabels[0].toMap().value("Field").toString().trimmed().compare(iDimension.trimmed(), Qt::CaseInsensitive) == 0)
    return false;
  // Works on the stored map, so UID, sort, format and drill-down filter survive the change of
  // dimension.
  QVariantMap first = ioLabels[0].toMap();
  first.insert("Field", iDimension.trimmed());
  first.insert("FieldCaption", iDimension.trimmed());
  ioLabels[0] = first;
  return true;
}

// The inverse of a name lookup: the enum value is the index, so FieldKindNames has to follow the
// order of TFieldKind.
QString SeriesKindName(client::TFieldKind iKind) {
  return QString::fromStdString(client::FieldKindNames()[std::size_t(iKind)]);
}

}  // namespace zelq::studio
