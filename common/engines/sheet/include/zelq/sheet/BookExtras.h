#pragma once
// What a workbook carries besides cells, sizes, merges and names: how it is shown, the sheets'
// own settings, cell comments, hyperlinks and pictures, and the stored text it was read from.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zelq/sheet/Reference.h"

namespace zelq::sheet {

// View options of the whole workbook.
struct TBookOptions {
  bool R1C1 = false;
  bool Headers = true;
  bool GridLines = true;
  bool Tabs = true;
  bool ZeroValues = true;
  bool Formulas = false;    // formulas shown in place of their results
  bool HorizontalScrollBar = true;
  bool VerticalScrollBar = true;
  std::int32_t Active = 0;  // index of the active sheet
};

struct TComment {
  std::string Text;
  bool Visible = false;
};

// A picture over an area; the bytes are a PNG file.
struct TPicture {
  TArea Area;
  std::string Title;
  std::string Png;
};

// Keyed by (row, column), so walking a map goes row by row.
using TCellKey = std::pair<std::int32_t, std::int32_t>;

struct TSheetExtras {
  std::int32_t Zoom = 100;      // percent
  std::optional<TCell> Freeze;  // the first cell outside the frozen panes
  bool Protected = false;
  std::map<std::int32_t, std::uint32_t> RowStyles;     // row → style index
  std::map<std::int32_t, std::uint32_t> ColumnStyles;  // column → style index
  std::map<TCellKey, TComment> Comments;
  std::map<TCellKey, std::string> Links;  // cell → address
  std::vector<TPicture> Pictures;

  // Follows iCount cells inserted (or, negative, deleted) at iRow in the columns iLeft..iRight:
  // comments and links move with their cells and go with deleted ones; pictures over the band
  // move and stretch, never vanish; row styles move when the band is the whole width.
  void Shift(std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft, std::int32_t iRight);
  // The same in either direction; column styles move when whole columns come or go.
  void Shift(const TBandShift& iShift);
};

// The stored text a workbook was read from, and the text its model wrote right after the read:
// while the model still writes that, saving gives back the bytes read, records unknown to this
// version included.
struct TKeptText {
  std::string Read;
  std::string Written;
};

struct TBookExtras {
  TBookOptions Options;
  TKeptText Kept;
};

}  // namespace zelq::sheet
