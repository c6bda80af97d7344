/*
 * Translates spark columns and value items from the worksheet's properties into the client's plain
 * line structures, then has SparkRequestLines build the request from them. Names of enum values
 * become numbers through EnumOf, and the program chosen decides which columns are active and which
 * rules apply.
 */
#include "SparkRequest.h"

#include <QVariantMap>

#include "zelq/model/Filter.h"

namespace zelq::components {

namespace {

// A value of a Values item, or iDefault where the item leaves it out.
QVariant Get(const QVariantMap& iItem, const QString& iName, const QVariant& iDefault = {}) {
  const auto it = iItem.find(iName);
  // An item holding an invalid value counts as leaving it out; an empty string is a value and is
  // kept.
  return it == iItem.end() || !it->isValid() ? iDefault : *it;
}

// The callers cast the result to an enum, so each name list must stand in the order of its enum.
int EnumOf(const QVariant& iValue, const std::vector<std::string>& iNames, int iDefault) {
  return iValue.isValid() ? client::NameIndex(iNames, iValue.toString().toStdString(), iDefault) : iDefault;
}

// Every part may be missing: an item with only a Field becomes a visible fkDouble value, summed,
// unsorted and with a date offset of 0.
client::TSparkValueLine ValueLine(const QVariantMap& iItem, const model::TComponent* iSender) {
  client::TSparkValueLine l;
  l.Visible = Get(iItem, "Visible", true).toBool();
  client::TBinding& b = l.Binding;
  b.Kind = client::TFieldKind(EnumOf(Get(iItem, "Kind"), client::FieldKindNames(), client::fkDouble));
  b.Field = Get(iItem, "Field").toString().toStdString();
  b.Caption = Get(iItem, "FieldCaption").toString().toStdString();
  b.Format = Get(iItem, "Format").toString().toStdString();
  b.Calc = client::TFieldCalc(EnumOf(Get(iItem, "FieldCalc"), client::FieldCalcNames(), client::fcSum));
  b.Sort = client::TSortOrder(EnumOf(Get(iItem, "FieldSort"), client::SortOrderNames(), client::soNone));
  b.DateCalc = client::TDateCalc(EnumOf(Get(iItem, "DateCalc"), client::DateCalcNames(), client::dcNone));
  b.DateOffset = int(Get(iItem, "DateOffset", 0).toLongLong());
  b.Division = client::TDivision(EnumOf(Get(iItem, "Division"), client::DivisionNames(), client::dvDefault));
  const QVariantList groups = Get(iItem, "Groups").toList();
  // Taken from the same list as the texts, one text for each group in the same order, so the count
  // and GroupTexts agree.
  b.GroupCount = int(groups.size());
  for (const QVariant& g : groups)
    b.GroupTexts.push_back(model::GroupItemCommandText(g.toMap(), iSender).toStdString());
  return l;
}

}  // namespace

client::TSparkRequest SparkRequest(const client::TRecordsHead& iHead,
                                   const std::vector<const model::TComponent*>& iColumns, const QVariantList& iValues,
                                   TSparkProgram iProgram, const model::TComponent* iSender) {
  // Lines keep the order of iColumns, whose pointers must not be null.
  std::vector<client::TSparkColumnLine> lines;
  for (const model::TComponent* c : iColumns) {
    client::TSparkColumnLine l;
    // For the presenter the left side is already true, so every column is active and its Active
    // property is not read.
    l.Active = iProgram == spPresenter || c->Value("Active").toBool();
    l.Chart = c->Value("Chart").toBool();
    l.Field = c->Value("Field").toString().toStdString();
    l.Caption = c->Value("FieldCaption").toString().toStdString();
    l.Format = c->Value("Format").toString().toStdString();
    l.Sort = client::TSortOrder(EnumOf(c->Value("FieldSort"), client::SortOrderNames(), client::soNone));
    lines.push_back(std::move(l));
  }
  std::vector<client::TSparkValueLine> values;
  for (const QVariant& v : iValues) values.push_back(ValueLine(v.toMap(), iSender));
  client::TSparkRequestRules rules;
  // The studio keeps the default rules; the presenter replaces them with both chart rules switched
  // on.
  if (iProgram == spPresenter) rules = {.FirstChart = true, .ChartSorts = true};
  return client::SparkRequestLines(iHead, lines, values, rules);
}

}  // namespace zelq::components
