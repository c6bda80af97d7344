#include "zelq/model/Vocabulary.h"

namespace zelq::model {

namespace {
TPropertyInfo Make(const QString& iName, TPropKind iKind, QVariant iDefault = {}) {
  TPropertyInfo p;
  p.Name = iName;
  p.Kind = iKind;
  p.Default = std::move(iDefault);
  return p;
}
}  // namespace

TPropertyInfo IntegerProperty(const QString& iName, qlonglong iDefault) { return Make(iName, pkInteger, iDefault); }
TPropertyInfo FloatProperty(const QString& iName) { return Make(iName, pkFloat, 0.0); }
TPropertyInfo BoolProperty(const QString& iName, bool iDefault) { return Make(iName, pkBool, iDefault); }
TPropertyInfo IdentProperty(const QString& iName, const QString& iDefault, const QStringList& iValues) {
  TPropertyInfo p = Make(iName, pkIdent, iDefault);
  p.Values = iValues;
  return p;
}
TPropertyInfo SetProperty(const QString& iName, const QStringList& iValues) {
  TPropertyInfo p = Make(iName, pkSet, QStringList());
  p.Values = iValues;
  return p;
}
TPropertyInfo StringProperty(const QString& iName) { return Make(iName, pkString, QString()); }
TPropertyInfo StringsProperty(const QString& iName) { return Make(iName, pkStrings, QStringList()); }
TPropertyInfo ReferenceProperty(const QString& iName) { return Make(iName, pkReference, QString()); }
TPropertyInfo CollectionProperty(const QString& iName, std::vector<TPropertyInfo> iItem) {
  TPropertyInfo p = Make(iName, pkCollection, QVariantList());
  p.Item = std::move(iItem);
  return p;
}

QStringList AlignValues() {
  return {"alNone",       "alTop",        "alBottom",   "alLeft",      "alRight",    "alClient", "alCustom",
          "alMostTop",    "alMostBottom", "alMostLeft", "alMostRight", "alContents", "alCenter", "alVertCenter",
          "alHorzCenter", "alScale",      "alFit",      "alFitLeft",   "alFitRight"};
}

void Append(std::vector<TPropertyInfo>& a, std::vector<TPropertyInfo> b) {
  for (TPropertyInfo& p : b) a.push_back(std::move(p));
}

std::vector<TPropertyInfo> ControlVocabulary(TColorForm iColors, bool iFont) {
  std::vector<TPropertyInfo> list{IntegerProperty("Left"), IntegerProperty("Top"), IntegerProperty("Width"),
                                  IntegerProperty("Height"), IdentProperty("Align", "alNone", AlignValues())};
  if (iColors == cfStudio)
    Append(list, {IntegerProperty("Margins.Left"), IntegerProperty("Margins.Top"), IntegerProperty("Margins.Right"),
                  IntegerProperty("Margins.Bottom")});
  Append(list, {BoolProperty("Visible", true), IntegerProperty("TabOrder", -1), StringProperty("Hint")});
  if (iFont) {
    const qlonglong unset = iColors == cfStudio ? 536870912 : -16777216;
    Append(list, {StringProperty("Font.Name"), IntegerProperty("Font.Size"),
                  SetProperty("Font.Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
                  IntegerProperty("Font.Color", unset), IntegerProperty("Color", unset)});
  }
  return list;
}

std::vector<TPropertyInfo> GridCollections() {
  const QStringList sizeStyles{"ssAbsolute", "ssPercent", "ssAuto"};
  const std::vector<TPropertyInfo> size{IdentProperty("SizeStyle", "ssPercent", sizeStyles), FloatProperty("Value")};
  return {CollectionProperty("ColumnCollection", size), CollectionProperty("RowCollection", size),
          CollectionProperty("ControlCollection",
                             {IntegerProperty("Column"), IntegerProperty("ColumnSpan", 1), ReferenceProperty("Control"),
                              IntegerProperty("Row"), IntegerProperty("RowSpan", 1)})};
}

}  // namespace zelq::model
