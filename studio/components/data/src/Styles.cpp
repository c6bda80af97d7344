/*
 * Keeps the styles that a grid looks up by item name, and converts them between the worksheet's
 * maps and typed values. Every way into the collection sorts a style's items with CompareNames,
 * and Holds searches with the same comparison, so the two must change together. FindStyle walks
 * the styles in order and stops at the first that holds the name.
 */
#include "zelq/studio/Styles.h"

#include <algorithm>

#include "zelq/model/CellDrawing.h"

namespace zelq::studio {

namespace {

int CompareNames(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

}  // namespace

QStringList TIntStyle::SortedItems(const QStringList& iItems) {
  QStringList l = iItems;
  // Stable, so that of names differing only in case the first one given survives: "b", "A", "a"
  // becomes "A", "b".
  std::stable_sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return CompareNames(a, b) < 0; });
  // A sorted list ignores a name it holds already.
  l.erase(std::unique(l.begin(), l.end(), [](const QString& a, const QString& b) { return CompareNames(a, b) == 0; }),
          l.end());
  return l;
}

TIntStyle TIntStyle::FromValue(const QVariantMap& iItem) {
  TIntStyle s;
  s.Items = SortedItems(iItem.value("Items").toStringList());
  s.Prefix = iItem.value("Prefix").toString();
  s.Color = iItem.value("Color", kDefaultColor).toLongLong();
  s.TextColor = iItem.value("TextColor", kDefaultColor).toLongLong();
  s.FontSize = int(iItem.value("FontSize", kDefaultFontSize).toLongLong());
  s.FontBold = iItem.value("FontBold").toBool();
  s.FontItalic = iItem.value("FontItalic").toBool();
  s.FontUnderline = iItem.value("FontUnderline").toBool();
  s.FontStrikeOut = iItem.value("FontStrikeOut").toBool();
  return s;
}

QVariantMap TIntStyle::ToValue() const {
  return {{"Items", Items},
          {"Prefix", Prefix},
          {"Color", Color},
          {"TextColor", TextColor},
          {"FontSize", qlonglong(FontSize)},
          {"FontBold", FontBold},
          {"FontItalic", FontItalic},
          {"FontUnderline", FontUnderline},
          {"FontStrikeOut", FontStrikeOut}};
}

bool TIntStyle::Holds(const QString& iItem) const {
  // The binary search relies on the order made by SortedItems; code that fills Items directly must
  // sort them first.
  const auto at = std::lower_bound(Items.begin(), Items.end(), iItem,
                                   [](const QString& a, const QString& b) { return CompareNames(a, b) < 0; });
  return at != Items.end() && CompareNames(*at, iItem) == 0;
}

QColor TIntStyle::Background() const {
  return Color == kDefaultColor ? QColor() : model::StudioColor(std::uint32_t(Color), QColor());
}

QColor TIntStyle::Text() const {
  return TextColor == kDefaultColor ? QColor() : model::StudioColor(std::uint32_t(TextColor), QColor());
}

QFont TIntStyle::Font(const QFont& iBase) const {
  QFont f = iBase;
  // A size of 8, 0 or less keeps the size of iBase; larger ones are capped at 400 points.
  if (FontSize > 0 && FontSize != kDefaultFontSize) f.setPointSize(std::min(FontSize, 400));
  // The switches replace those of iBase rather than add to them, so a bold grid font turns regular
  // under a style without FontBold.
  f.setBold(FontBold);
  f.setItalic(FontItalic);
  f.setUnderline(FontUnderline);
  f.setStrikeOut(FontStrikeOut);
  return f;
}

TIntStyleCollection TIntStyleCollection::FromValue(const QVariant& iValue) {
  TIntStyleCollection c;
  for (const QVariant& item : iValue.toList()) c.Add(TIntStyle::FromValue(item.toMap()));
  return c;
}

QVariantList TIntStyleCollection::ToValue() const {
  QVariantList l;
  for (const TIntStyle& s : FStyles) l << s.ToValue();
  return l;
}

QVariantList TIntStyleCollection::Normalized(const QVariant& iValue) {
  QVariantList l = iValue.toList();
  for (QVariant& item : l) {
    QVariantMap m = item.toMap();
    // An item without "Items" stays without it, and its other keys are kept as they are.
    if (m.contains("Items")) m["Items"] = TIntStyle::SortedItems(m.value("Items").toStringList());
    item = m;
  }
  return l;
}

void TIntStyleCollection::Add(TIntStyle iStyle) {
  iStyle.Items = TIntStyle::SortedItems(iStyle.Items);
  FStyles.push_back(std::move(iStyle));
}

// The pointer leads into the vector, so it must not be kept across Add or Clear.
const TIntStyle* TIntStyleCollection::FindStyle(const QString& iItem) const {
  for (const TIntStyle& s : FStyles)
    if (s.Holds(iItem)) return &s;
  return nullptr;
}

}  // namespace zelq::studio
