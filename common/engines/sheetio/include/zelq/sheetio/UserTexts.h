#pragma once
// The exchange texts in the user's locale, the program's QLocale: each cell as the sheet view
// shows it (numbers, dates and percentages under its number format), and numbers read as the
// view reads what the user types. Qt, apart from the standard C++ of zelq_sheet_io; use it on
// the GUI thread, where the view spells its dates.
#include "zelq/sheetio/SheetIO.h"

namespace zelq::sheetio {

// The locale is QLocale() as it is when called.
TExchangeTexts UserTexts();

}  // namespace zelq::sheetio
