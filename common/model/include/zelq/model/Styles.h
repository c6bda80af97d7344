#pragma once
// The named styles that worksheet components refer to by name (the studio's style module):
// each sets a background colour, a text colour and a font only where its row says so. The
// program's own styles come first; "CustomSettings.txt" adds more from its [Color] and
// [TextColor] sections. Colours are the studio's integers (client/Colors.h). User-interface
// thread only.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelq::model {

struct TNamedStyle {
  QString Name;
  std::optional<std::uint32_t> Background, TextColor;
  QString FontName;
  bool Bold = false, Italic = false;
};

class TStyleRepository {
public:
  // The program's styles.
  TStyleRepository();
  const std::vector<TNamedStyle>& Styles() const { return FStyles; }
  // By name without regard to case; null when there is none.
  const TNamedStyle* Find(const QString& iName) const;
  // A new style named iName, or, when that name is taken, its base (the name without trailing
  // digits) or the base followed by 1, 2, ...; the name it got.
  QString Add(TNamedStyle iStyle);
  // The lines of [Color] (background) and [TextColor] (text colour) of an ini text; a line
  // whose value is no colour or whose name is no identifier is passed over.
  void AddCustom(std::string_view iIniText);

private:
  std::vector<TNamedStyle> FStyles;
};

}  // namespace zelq::model
