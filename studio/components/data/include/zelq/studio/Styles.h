#pragma once
// The custom cell styles of the studio's grid components: TIntStyle (the item names it applies
// to, a prefix put before the name's text, background and text colours and the font) and
// TIntStyleCollection, the list that a component keeps in its worksheet as a collection
// property of maps ("Items", "Prefix", "Color", "TextColor", "FontSize", "FontBold",
// "FontItalic", "FontUnderline", "FontStrikeOut"). A style's items are kept sorted without
// regard to case, each name once, so that looking a name up is a binary search; the first
// style of the list that holds a name is the name's style.
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace zelq::studio {

struct TIntStyle {
  static constexpr qlonglong kDefaultColor = 0x20000000;
  static constexpr int kDefaultFontSize = 8;

  QStringList Items;  // sorted, case-insensitive, no name twice
  QString Prefix;
  qlonglong Color = kDefaultColor, TextColor = kDefaultColor;
  int FontSize = kDefaultFontSize;
  bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikeOut = false;

  // One collection item as the worksheet keeps it (missing values are the defaults), and back.
  static TIntStyle FromValue(const QVariantMap& iItem);
  QVariantMap ToValue() const;
  // The items sorted as the style keeps them: by name without regard to case, a name once.
  static QStringList SortedItems(const QStringList& iItems);
  bool Holds(const QString& iItem) const;
  // The background and text colours; invalid for the default colour.
  QColor Background() const;
  QColor Text() const;
  // The font drawn with: iBase with the style's switches, and its size unless that is the
  // style's default size (a style that only colours keeps the grid's font size).
  QFont Font(const QFont& iBase) const;
};

class TIntStyleCollection {
public:
  TIntStyleCollection() = default;
  // The collection property's value (a list of maps).
  static TIntStyleCollection FromValue(const QVariant& iValue);
  QVariantList ToValue() const;
  // The value with every style's items sorted (what a setter stores).
  static QVariantList Normalized(const QVariant& iValue);

  bool IsEmpty() const { return FStyles.empty(); }
  int Count() const { return int(FStyles.size()); }
  const TIntStyle& Style(int iIndex) const { return FStyles[std::size_t(iIndex)]; }
  void Add(TIntStyle iStyle);
  void Clear() { FStyles.clear(); }
  // The first style, in the list's order, whose items hold the name (any case); null for none.
  const TIntStyle* FindStyle(const QString& iItem) const;

private:
  std::vector<TIntStyle> FStyles;
};

}  // namespace zelq::studio
