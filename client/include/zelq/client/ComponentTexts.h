#pragma once
// The names that worksheet components and their settings files keep for a few shared
// enumerations (date calculations, sort orders), and the blocks of
// a component's visual formula lines: renaming, copying and deleting a group, and turning the
// lines into the VISUAL lines of a request. Pure functions of their arguments; any thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/DataLines.h"

namespace zelq::client {

// The divisions, date calculations and sort orders themselves, and their request words, are
// those of the data components (DataLines.h).

// The number of divisions.
inline constexpr int kDivisionCount = dvBillion + 1;

// The date calculation of its name, exact and case-sensitive; dcNone for any other text.
TDateCalc TextToDateCalc(std::string_view iText);

// ---- sort orders, as the settings files write them ----

// "Ascending", "Descending", "None" for anything else.
std::string SortOrderToText(TSortOrder iOrder);
// "Ascending" or "Descending", trimmed, letters without case; soNone otherwise.
TSortOrder TextToSortOrder(std::string_view iText);

// ---- colour themes ----
//
// The studio's colour theme: the colour set its spreadsheet and rich text colour pickers offer
// beside the standard colours, kept in its settings as "Default", "Theme1" ... "Theme5".
enum TColorTheme { ctDefault, ctTheme1, ctTheme2, ctTheme3, ctTheme4, ctTheme5 };
inline constexpr int kColorThemeCount = ctTheme5 + 1;

// "Default" for ctDefault and any value outside the themes.
std::string ColorThemeToText(TColorTheme iTheme);
// "Theme1" ... "Theme5", exact and case-sensitive; ctDefault for any other text.
TColorTheme TextToColorTheme(std::string_view iText);
// The row of a theme in the theme list and the set number of the colour galleries: 1 to 5 for
// the themes, 0 for Default and anything else; and back.
int ColorThemeIndex(TColorTheme iTheme);
TColorTheme IndexToColorTheme(int iIndex);

// ---- visual formula lines ----
//
// A component's VisualScript is blocks of NAME=VALUE lines, each block opened by "GROUP=" and
// the group's name (the caption of the column, series or value the block computes).

using TVisualLines = std::vector<std::string>;

// Every line "GROUP=" + iOld (the name compared without regard to case) becomes "GROUP=" +
// iNew; nothing unless both names are non-empty.
void RenameVisualGroup(TVisualLines& ioLines, std::string_view iOld, std::string_view iNew);
// The first block of iOld (its opening line up to the next line named GROUP in any case, or
// to the end) appended again under "GROUP=" + iNew; nothing unless both names are non-empty
// and the block exists.
void CopyVisualGroup(TVisualLines& ioLines, std::string_view iOld, std::string_view iNew);
// Every block of iName; nothing for an empty name.
void DeleteVisualGroup(TVisualLines& ioLines, std::string_view iName);

// What an ITEMINPUT line names that the request carries in place of the name: the fourth input
// of a "Filter" item is one filter's name, the tenth of a "Lookup" item a comma list of them.
enum TVisualInput { viFilter, viLookup };
// The text such a line carries: the filter's selection text (viFilter), the non-empty query
// lines of the listed filters joined by "," (viLookup); nullopt drops the line (the component
// lies in no worksheet).
using TVisualInputText = std::function<std::optional<std::string>(TVisualInput, std::string_view iValue)>;
// The request lines of the formula lines: lines without a name are skipped, and so are the
// editor's layout lines (GROUPINFOS, ITEMCOLOR, ITEMX, ITEMY); every other line becomes
// "VISUAL" + its name + "=" + its value, an ITEMINPUT line that names filters carrying
// iInput's text instead.
TVisualLines VisualRequestLines(const TVisualLines& iLines, const TVisualInputText& iInput);

}  // namespace zelq::client
