/*
 * Builds the property descriptions that component classes are put together from. Small factories
 * each make one TPropertyInfo with a kind and a matching default, and the larger functions combine
 * them into lists for components, controls, margins and grids. The defaults carry weight:
 * TInspectorTarget drops item values equal to them and gives them back on reading.
 */
#include "zelq/model/Vocabulary.h"

namespace zelq::model {

namespace {
// The default has to be of the type that fits the kind, because stored values are compared with
// it.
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
// iItem describes the properties of one item, which TInspectorTarget then offers when an item is
// selected.
TPropertyInfo CollectionProperty(const QString& iName, std::vector<TPropertyInfo> iItem) {
  TPropertyInfo p = Make(iName, pkCollection, QVariantList());
  p.Item = std::move(iItem);
  return p;
}

// Works on its own copy, so it can wrap another factory call and leaves everything but the type
// name as it was.
TPropertyInfo Typed(TPropertyInfo iInfo, const QString& iTypeName) {
  iInfo.TypeName = iTypeName;
  return iInfo;
}

// The value comes from iGet instead of being stored under the name. Leaving out iSet makes the
// property read-only and keeps it from being stored.
TPropertyInfo ComputedProperty(const QString& iName, TPropKind iKind, const QString& iTypeName,
                               std::function<QVariant(const TComponent&)> iGet,
                               std::function<bool(TComponent&, const QVariant&)> iSet) {
  TPropertyInfo p = Make(iName, iKind, EmptyValue(iKind));
  p.TypeName = iTypeName;
  p.Get = std::move(iGet);
  p.Set = std::move(iSet);
  // Tests p.Set, since iSet has been moved from by now.
  p.ReadOnly = !p.Set;
  if (p.ReadOnly) p.Stored = srNever;
  return p;
}

std::vector<TPropertyInfo> ComponentVocabulary() {
  TPropertyInfo name =
      ComputedProperty("Name", pkString, "TComponentName", [](const TComponent& c) { return QVariant(c.Name()); });
  // Shown with the name editor, which renames through the frame; never a property line.
  name.ReadOnly = false;
  TPropertyInfo options =
      ComputedProperty("IntOptions", pkString, "String", [](const TComponent& c) { return QVariant(c.IntOptions()); });
  return {name, options};
}

// Gives the four side margins, hidden and not stored, and a single "Margin" switch that stands for
// them.
std::vector<TPropertyInfo> MarginProperties() {
  // Static, so that the getter and setter below can use it without a capture and after this
  // function has returned.
  static const char* const kSides[] = {"Margins.Left", "Margins.Top", "Margins.Right", "Margins.Bottom"};
  std::vector<TPropertyInfo> list;
  for (const char* side : kSides) {
    TPropertyInfo p = IntegerProperty(side);
    p.Stored = srNever;
    p.Shown = false;
    list.push_back(p);
  }
  TPropertyInfo margin = ComputedProperty(
      "Margin", pkBool, "Boolean",
      [](const TComponent& c) {
        for (const char* side : kSides)
          if (c.Value(side).toLongLong() != 2) return QVariant(false);
        return QVariant(true);
      },
      [](TComponent& c, const QVariant& v) {
        // Writes all four sides, 2 for true and 0 for false, so differing side values are lost.
        // SetValue is called on the component, which lets its own handling run.
        for (const char* side : kSides) c.SetValue(side, qlonglong(v.toBool() ? 2 : 0));
        return true;
      });
  // Set after ComputedProperty, which chose the default by kind. The switch is the part that gets
  // stored, in place of the sides.
  margin.Stored = srDefault;
  margin.Default = false;
  list.push_back(margin);
  return list;
}

QStringList AlignValues() {
  return {"alNone",       "alTop",        "alBottom",   "alLeft",      "alRight",    "alClient", "alCustom",
          "alMostTop",    "alMostBottom", "alMostLeft", "alMostRight", "alContents", "alCenter", "alVertCenter",
          "alHorzCenter", "alScale",      "alFit",      "alFitLeft",   "alFitRight"};
}

// Takes b by value, so a braced list can be passed and its entries moved on.
void Append(std::vector<TPropertyInfo>& a, std::vector<TPropertyInfo> b) {
  for (TPropertyInfo& p : b) a.push_back(std::move(p));
}

// Common properties of visual controls. The cfStudio form adds plain side margins; a list that
// also takes MarginProperties() would hold those names twice, and TInspectorTarget::Find returns
// the first match.
std::vector<TPropertyInfo> ControlVocabulary(TColorForm iColors, bool iFont) {
  std::vector<TPropertyInfo> list{IntegerProperty("Left"), IntegerProperty("Top"), IntegerProperty("Width"),
                                  IntegerProperty("Height"),
                                  Typed(IdentProperty("Align", "alNone", AlignValues()), "TAlignLayout")};
  if (iColors == cfStudio)
    Append(list, {IntegerProperty("Margins.Left"), IntegerProperty("Margins.Top"), IntegerProperty("Margins.Right"),
                  IntegerProperty("Margins.Bottom")});
  Append(list, {BoolProperty("Visible", true), IntegerProperty("TabOrder", -1), StringProperty("Hint")});
  if (iFont) {
    // The number that stands for an unset colour depends on the colour form, as does the type
    // name, so the two must be chosen together.
    const qlonglong unset = iColors == cfStudio ? 536870912 : -16777216;
    const QString color = iColors == cfStudio ? "TColor" : "TAlphaColor";
    Append(list, {Typed(StringProperty("Font.Name"), "TFontName"), IntegerProperty("Font.Size"),
                  Typed(SetProperty("Font.Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}), "TFontStyles"),
                  Typed(IntegerProperty("Font.Color", unset), color), Typed(IntegerProperty("Color", unset), color)});
  }
  return list;
}

// Describes the three lists that TTableFilterPanel reads and writes, so the names here must match
// the keys used there. A cell whose ColumnSpan is 1 equals the default and can be stored without
// that key.
std::vector<TPropertyInfo> GridCollections() {
  const QStringList sizeStyles{"ssAbsolute", "ssPercent", "ssAuto"};
  const std::vector<TPropertyInfo> size{IdentProperty("SizeStyle", "ssPercent", sizeStyles), FloatProperty("Value")};
  return {CollectionProperty("ColumnCollection", size), CollectionProperty("RowCollection", size),
          CollectionProperty("ControlCollection",
                             {IntegerProperty("Column"), IntegerProperty("ColumnSpan", 1), ReferenceProperty("Control"),
                              IntegerProperty("Row"), IntegerProperty("RowSpan", 1)})};
}

}  // namespace zelq::model
