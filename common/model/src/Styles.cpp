/*
 * Holds the named styles that can be given to cells: the constructor fills FStyles with the
 * built-in ones, and AddCustom appends those read from ini text. Both colours of a style are
 * optional, and an unset one is kept apart from any real colour such as black. Lookup ignores
 * letter case, and Add relies on it to keep names distinct.
 */
#include "zelq/model/Styles.h"

#include "zelq/client/Colors.h"
#include "zelq/client/IniStore.h"
#include "zelq/model/Component.h"

namespace zelq::model {

using client::RGBColor;

TStyleRepository::TStyleRepository() {
  // Sets the background and leaves the text colour unset.
  auto background = [this](const char* iName, std::uint32_t iColor) {
    FStyles.push_back({iName, iColor, std::nullopt, {}, false, false});
  };
  background("StyleBtnFace", client::kColorBtnFace);
  FStyles.push_back({"StyleBold", std::nullopt, client::kColorWindowText, "Tahoma", true, false});
  FStyles.push_back({"StyleItalic", std::nullopt, client::kColorWindowText, "Tahoma", false, true});
  FStyles.push_back({"StyleGrayWhite", RGBColor(128, 128, 128), RGBColor(255, 255, 255), {}, false, false});
  for (const char* name :
       {"Black", "Maroon", "Green", "Olive",   "Navy", "Purple", "Teal",       "Gray",    "Silver", "Red",
        "Lime",  "Yellow", "Blue",  "Fuchsia", "Aqua", "White",  "MoneyGreen", "SkyBlue", "Cream",  "MedGray"}) {
    std::uint32_t color = 0;
    // The colour is looked up with the prefix "cl" and the style stored with the prefix "Style":
    // "Red" is read as clRed and becomes StyleRed.
    client::TextToColor(std::string("cl") + name, color);
    background((QString("Style") + name).toUtf8().constData(), color);
  }
  static constexpr unsigned kOffice[32][3] = {
      {68, 114, 196},  {237, 125, 49},  {165, 165, 165}, {255, 192, 0},   {91, 155, 213},  {112, 173, 71},
      {38, 68, 120},   {158, 72, 14},   {99, 99, 99},    {153, 115, 0},   {37, 94, 145},   {67, 104, 43},
      {105, 142, 208}, {241, 151, 90},  {183, 183, 183}, {255, 205, 51},  {124, 175, 221}, {140, 193, 104},
      {51, 90, 161},   {210, 96, 18},   {132, 132, 132}, {204, 154, 0},   {50, 125, 194},  {90, 138, 57},
      {143, 170, 220}, {244, 177, 131}, {201, 201, 201}, {255, 217, 102}, {157, 195, 230}, {169, 209, 142},
      {32, 56, 100},   {132, 60, 12}};
  // Names count from 1, so row 0 of the table is StyleOffice1 and row 31 is StyleOffice32.
  for (int i = 0; i < 32; ++i)
    background(("StyleOffice" + std::to_string(i + 1)).c_str(), RGBColor(kOffice[i][0], kOffice[i][1], kOffice[i][2]));
  background("StyleOfficeGreen", RGBColor(0, 176, 80));
  background("StyleOfficeYellow", RGBColor(255, 193, 0));
  background("StyleOfficeRed", RGBColor(192, 0, 0));
  const std::pair<const char*, std::uint32_t> main[] = {
      {"StyleMainBlue", RGBColor(0, 120, 212)},    {"StyleMainGreen", RGBColor(16, 124, 16)},
      {"StyleMainMagenta", RGBColor(180, 0, 158)}, {"StyleMainOrange", RGBColor(216, 59, 1)},
      {"StyleMainPurple", RGBColor(92, 45, 145)},  {"StyleMainRed", RGBColor(232, 17, 35)},
      {"StyleMainTeal", RGBColor(0, 130, 114)},    {"StyleMainYellow", RGBColor(255, 185, 0)}};
  // The reverse of the background styles: these colour the text and leave the background unset.
  for (const auto& [name, color] : main) FStyles.push_back({name, std::nullopt, color, {}, false, false});
}

// The result points at the entry inside FStyles, so don't hold it across an Add, which grows the
// same container.
const TNamedStyle* TStyleRepository::Find(const QString& iName) const {
  for (const TNamedStyle& s : FStyles)
    if (s.Name.compare(iName, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

// Returns the name really used, which can differ from the one given. If "Sales9" is taken, its
// digits are cut and "Sales" is tried, then "Sales1", "Sales2" and so on until one is free.
QString TStyleRepository::Add(TNamedStyle iStyle) {
  if (Find(iStyle.Name)) {
    QString base = iStyle.Name;
    while (!base.isEmpty() && base.back().isDigit()) base.chop(1);
    // A name made of digits alone has nothing left after the cut.
    if (base.isEmpty()) base = "Style";
    iStyle.Name = base;
    for (int n = 1; Find(iStyle.Name); ++n) iStyle.Name = base + QString::number(n);
  }
  FStyles.push_back(std::move(iStyle));
  return FStyles.back().Name;
}

void TStyleRepository::AddCustom(std::string_view iIniText) {
  client::TIniStore ini;
  ini.LoadText(iIniText);
  // Background colours come first. A key found in both sections gives two styles, not one with
  // both colours: the second "Foo" is stored as "Foo1" if that is free.
  for (const bool text : {false, true}) {
    const char* section = text ? "TextColor" : "Color";
    for (const std::string& key : ini.Keys(section)) {
      std::uint32_t color = 0;
      const QString name = QString::fromStdString(key).trimmed();
      // The empty test must come first, as name[0] needs a character. Entries with an unusable
      // name or colour are skipped and the rest still load.
      const bool named = !name.isEmpty() && !name[0].isDigit() && IsIdentifier(name);
      if (!named || !client::TextToColor(ini.ReadString(section, key, ""), color)) continue;
      TNamedStyle style{name, std::nullopt, std::nullopt, {}, false, false};
      (text ? style.TextColor : style.Background) = color;
      Add(std::move(style));
    }
  }
}

}  // namespace zelq::model
