/*
 * Turns a workbook into line-based text and back: a header, then one record per line with
 * tab-separated fields and key=value settings that are left out at their defaults. Reading checks
 * the header, empties the book, splits the body into records and applies them in three passes,
 * queues the cells to go in last, and recalculates once. Records it cannot use are counted and
 * passed over. The book keeps both the text it was read from and its own rewriting of it, so that
 * saving can hand back the former while nothing has changed.
 */
#include "zelq/sheet/BookData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

namespace zelq::sheet {
namespace {

// The text must begin with exactly this, followed by a line break or the end. "ZELQBOOK 10" is
// therefore refused: after the prefix a 0 is left over.
constexpr std::string_view kHeader = "ZELQBOOK 1";
// Upper bound of a Size setting. SizeRecord ignores a larger one, and the row or column keeps the
// size it had.
constexpr std::int32_t kMaxSize = 65535;
// Sheets and names are looked up one by one: beyond these a damaged text would take hours.
constexpr std::int32_t kMaxSheets = 4096;
constexpr std::size_t kMaxNames = 8192;
// Every rule is tried for every painted cell of its area; more than this is no workbook's.
constexpr std::size_t kMaxRules = 4096;
// The eight bytes a PNG file starts with. PictureRecord refuses decoded data that does not begin
// with them.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Writing ------------------------------------------------------------------------------------

void AppendEscaped(std::string& ioOut, std::string_view iText) {
  // Tab separates fields and a line break ends a record, so neither may appear raw inside a text.
  // The backslash is doubled because it starts the escapes. SplitFields undoes exactly these four,
  // so a new escape has to be added in both places.
  for (char c : iText) {
    switch (c) {
      case '\\': ioOut += "\\\\"; break;
      case '\t': ioOut += "\\t"; break;
      case '\r': ioOut += "\\r"; break;
      case '\n': ioOut += "\\n"; break;
      default: ioOut += c;
    }
  }
}

// Appends one record at a time to a string it refers to, which must outlive it. The order is
// Begin, the fixed fields, the settings, then End: the reader finds fixed fields by position and
// looks for settings only after them.
class TLineWriter {
public:
  explicit TLineWriter(std::string& ioOut) : FOut(ioOut) {}
  TLineWriter& Begin(std::string_view iRecord) {
    FOut += iRecord;
    return *this;
  }
  TLineWriter& Field(std::string_view iText) {
    FOut += '\t';
    AppendEscaped(FOut, iText);
    return *this;
  }
  // The key goes out unescaped, so it must be free of tabs, backslashes and "=". The value may
  // hold "=", since the reader cuts right after the key it asks for.
  TLineWriter& Key(std::string_view iKey, std::string_view iValue) {
    FOut += '\t';
    FOut += iKey;
    FOut += '=';
    AppendEscaped(FOut, iValue);
    return *this;
  }
  // Writes nothing for a default value. This works only while iDefault equals what the reader
  // starts from; if the two drift apart, a setting left out comes back changed.
  TLineWriter& Flag(std::string_view iKey, bool iValue, bool iDefault) {
    return iValue == iDefault ? *this : Key(iKey, iValue ? "1" : "0");
  }
  TLineWriter& Number(std::string_view iKey, std::int64_t iValue, std::int64_t iDefault) {
    return iValue == iDefault ? *this : Key(iKey, std::to_string(iValue));
  }
  TLineWriter& Color(std::string_view iKey, std::uint32_t iValue, std::uint32_t iDefault) {
    if (iValue == iDefault) return *this;
    char buffer[16];
    // Eight digits with leading zeros, because ReadColor accepts no other length: 255 becomes
    // 000000FF.
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(iValue));
    return Key(iKey, buffer);
  }
  void End() { FOut += "\r\n"; }

private:
  std::string& FOut;
};

std::string CellText(std::int32_t iRow, std::int32_t iColumn) {
  return ColumnLetters(iColumn) + std::to_string(iRow + 1);
}

// Clears the absolute marks on a copy, since ReadCell and ReadArea refuse any text with a $ in it.
std::string PlainArea(const TArea& iArea) {
  TArea plain = iArea;
  plain.AbsTop = plain.AbsLeft = plain.AbsBottom = plain.AbsRight = false;
  return AreaTextA1(plain);
}

// Index i names the same side here, in kBorderColorKeys and in the style's Borders and
// BorderColors. Writer and reader share both tables, so renaming a key makes existing texts lose
// that setting.
constexpr const char* kBorderKeys[4] = {"BorderLeft", "BorderTop", "BorderRight", "BorderBottom"};
constexpr const char* kBorderColorKeys[4] = {"BorderLeftColor", "BorderTopColor", "BorderRightColor",
                                             "BorderBottomColor"};

void WriteStyle(TLineWriter& ioLine, std::uint32_t iNumber, const TStyle& iStyle) {
  // StyleRecord also starts from a default-made TStyle, so the settings skipped here come back
  // with the same values.
  static const TStyle kDefault;
  ioLine.Begin("Style").Field(std::to_string(iNumber)).Field(iStyle.Format);
  if (iStyle.FontName != kDefault.FontName) ioLine.Key("FontName", iStyle.FontName);
  ioLine.Number("FontSize", iStyle.FontSize, kDefault.FontSize)
      .Flag("Bold", iStyle.Bold, kDefault.Bold)
      .Flag("Italic", iStyle.Italic, kDefault.Italic)
      .Flag("Underline", iStyle.Underline, kDefault.Underline)
      .Flag("StrikeOut", iStyle.StrikeOut, kDefault.StrikeOut)
      .Color("FontColor", iStyle.FontColor, kDefault.FontColor)
      .Color("FillColor", iStyle.FillColor, kDefault.FillColor)
      .Number("HorizontalAlign", iStyle.HorizontalAlign, kDefault.HorizontalAlign)
      .Number("VerticalAlign", iStyle.VerticalAlign, kDefault.VerticalAlign)
      .Flag("WrapText", iStyle.WrapText, kDefault.WrapText)
      .Flag("Locked", iStyle.Locked, kDefault.Locked)
      .Flag("HideFormula", iStyle.HideFormula, kDefault.HideFormula)
      .Number("Indent", iStyle.Indent, kDefault.Indent);
  for (int i = 0; i < 4; ++i) ioLine.Number(kBorderKeys[i], iStyle.Borders[i], kDefault.Borders[i]);
  for (int i = 0; i < 4; ++i) ioLine.Color(kBorderColorKeys[i], iStyle.BorderColors[i], kDefault.BorderColors[i]);
  ioLine.End();
}

// Styles are written as numbers 1, 2, … in the order of the table, only those in use.
class TStyleNumbers {
public:
  // Marks the styles that rows, columns and cells refer to, then numbers the marked ones. Style 0
  // is left unmarked, as 0 stands for no style in the text.
  explicit TStyleNumbers(const TWorkbook& iBook) {
    std::vector<char> used(iBook.Styles().Count(), 0);
    auto mark = [&](std::uint32_t s) {
      if (s > 0 && s < used.size()) used[s] = 1;
    };
    for (std::int32_t i = 0; i < iBook.SheetCount(); ++i) {
      const TSheet& sheet = iBook.Sheet(i);
      for (const auto& [index, style] : sheet.Extras.RowStyles) mark(style);
      for (const auto& [index, style] : sheet.Extras.ColumnStyles) mark(style);
      if (auto area = sheet.UsedArea())
        sheet.ForEach(*area, [&](std::int32_t, std::int32_t, const TCellData& d) { mark(d.Style); });
    }
    FNumbers.assign(used.size(), 0);
    // With styles 2 and 5 in use, FNumbers[2] becomes 1, FNumbers[5] becomes 2 and FOrder holds 2,
    // 5. Numbers follow the table's order, so the same book gives the same text.
    for (std::uint32_t s = 1; s < used.size(); ++s)
      if (used[s]) {
        FNumbers[s] = ++FCount;
        FOrder.push_back(s);
      }
  }
  // Gives 0 for an unused or out-of-range style, which the callers pass to Number with default 0,
  // so no Style setting is written.
  std::uint32_t Of(std::uint32_t iStyle) const { return iStyle < FNumbers.size() ? FNumbers[iStyle] : 0; }
  const std::vector<std::uint32_t>& Order() const { return FOrder; }

private:
  std::vector<std::uint32_t> FNumbers;
  std::vector<std::uint32_t> FOrder;
  std::uint32_t FCount = 0;
};

void WriteSizes(TLineWriter& ioLine, const TSheet& iSheet, const TStyleNumbers& iStyles, bool iRows) {
  const TSizeTree& sizes = iRows ? iSheet.Rows() : iSheet.Columns();
  const auto& styles = iRows ? iSheet.Extras.RowStyles : iSheet.Extras.ColumnStyles;
  auto nextStyle = styles.begin();
  // With no sizes, hidden marks or levels to write, walking the styles alone avoids a loop over
  // the whole row or column count.
  if (sizes.Plain()) {
    for (const auto& [i, style] : styles)
      if (const std::uint32_t number = iStyles.Of(style))
        ioLine.Begin(iRows ? "Row" : "Column")
            .Field(iRows ? std::to_string(i + 1) : ColumnLetters(i))
            .Number("Style", number, 0)
            .End();
    return;
  }
  // Walks the indexes and the style map side by side. nextStyle only moves forward, which relies
  // on the map's keys being in ascending order.
  for (std::int32_t i = 0; i < sizes.Count(); ++i) {
    while (nextStyle != styles.end() && nextStyle->first < i) ++nextStyle;
    const std::uint32_t style = nextStyle != styles.end() && nextStyle->first == i ? iStyles.Of(nextStyle->second) : 0;
    const bool custom = sizes.Custom(i);
    const bool hidden = sizes.Hidden(i);
    const std::uint8_t level = sizes.Level(i);
    // An index with nothing of its own gets no record.
    if (!custom && !hidden && level == 0 && style == 0) continue;
    ioLine.Begin(iRows ? "Row" : "Column").Field(iRows ? std::to_string(i + 1) : ColumnLetters(i));
    if (custom) ioLine.Key("Size", std::to_string(sizes.Size(i)));
    ioLine.Flag("Hidden", hidden, false).Number("Level", level, 0).Number("Style", style, 0).End();
  }
}

// Data points into the sheet's own cells, so these entries hold only while the sheet is left
// unchanged.
struct TCellRef {
  std::int32_t Row, Column;
  const TCellData* Data;
};

void WriteCells(TLineWriter& ioLine, const TWorkbook& iBook, std::int32_t iSheet, const TStyleNumbers& iStyles) {
  const TSheet& sheet = iBook.Sheet(iSheet);
  const auto used = sheet.UsedArea();
  if (!used) return;
  std::vector<TCellRef> cells;
  cells.reserve(sheet.CellCount());
  sheet.ForEach(*used, [&](std::int32_t r, std::int32_t c, const TCellData& d) { cells.push_back({r, c, &d}); });
  // Row by row, then by column, whatever order ForEach visits the cells in. WriteBookData compares
  // whole texts, so equal books have to give equal output.
  std::sort(cells.begin(), cells.end(),
            [](const TCellRef& a, const TCellRef& b) { return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column; });
  for (const TCellRef& cell : cells) {
    ioLine.Begin("Cell").Field(CellText(cell.Row, cell.Column));
    const TValue& value = cell.Data->Value;
    // Tested before the value kinds, because a formula cell also carries its result. Only the
    // formula's text is written; the result is worked out again after reading.
    if (cell.Data->Formula)
      ioLine.Field("f").Field(iBook.FormulaText(iSheet, cell.Row, cell.Column));
    else if (value.IsNumber())
      ioLine.Field("n").Field(RoundTripText(value.Number()));
    else if (value.IsText())
      ioLine.Field("s").Field(value.Text());
    else if (value.IsLogical())
      ioLine.Field("b").Field(value.Logical() ? "TRUE" : "FALSE");
    else if (value.IsError())
      ioLine.Field("e").Field(ErrorText(value.Error()));
    else
      ioLine.Field("").Field("");  // a blank cell kept for its style
    ioLine.Number("Style", iStyles.Of(cell.Data->Style), 0).End();
  }
}

std::string HexOf(std::string_view iBytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(iBytes.size() * 2);
  // Bytes are taken as unsigned: a signed char of 0x80 or more would shift to a negative index
  // into kDigits. The high half comes first, so 0x89 gives "89".
  for (unsigned char b : iBytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// Reading ------------------------------------------------------------------------------------

// One record's fields, unescaped; false for a stray or unknown escape.
bool SplitFields(std::string_view iLine, std::vector<std::string>& oFields) {
  oFields.clear();
  // There is at least one field even when the line turns out to be unsound, which lets Read look
  // at fields[0] without checking.
  oFields.emplace_back();
  for (std::size_t i = 0; i < iLine.size(); ++i) {
    const char c = iLine[i];
    if (c == '\t') {
      oFields.emplace_back();
    } else if (c == '\\') {
      // A backslash at the end of the line has nothing to escape and makes the record unsound.
      if (++i >= iLine.size()) return false;
      switch (iLine[i]) {
        case '\\': oFields.back() += '\\'; break;
        case 't': oFields.back() += '\t'; break;
        case 'r': oFields.back() += '\r'; break;
        case 'n': oFields.back() += '\n'; break;
        default: return false;
      }
    } else {
      oFields.back() += c;
    }
  }
  return true;
}

// Takes the whole text or nothing: "12x", "+5", " 5" and an empty text all fail, as do numbers too
// big for 64 bits. oValue is written only on success.
bool ReadInt(std::string_view iText, std::int64_t iLow, std::int64_t iHigh, std::int64_t& oValue) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(iText.data(), iText.data() + iText.size(), value);
  if (error != std::errc() || end != iText.data() + iText.size() || iText.empty()) return false;
  if (value < iLow || value > iHigh) return false;
  oValue = value;
  return true;
}

bool ReadFlag(std::string_view iText, bool& oValue) {
  if (iText != "0" && iText != "1") return false;
  oValue = iText == "1";
  return true;
}

bool ReadColor(std::string_view iText, std::uint32_t& oValue) {
  if (iText.size() != 8) return false;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(iText.data(), iText.data() + iText.size(), value, 16);
  if (error != std::errc() || end != iText.data() + iText.size()) return false;
  oValue = value;
  return true;
}

bool ReadDouble(std::string_view iText, double& oValue) {
  if (iText.empty()) return false;
  double value = 0;
  const auto [end, error] = std::from_chars(iText.data(), iText.data() + iText.size(), value);
  // from_chars also reads "inf" and "nan", which must not become cell values; the finite test
  // turns them away.
  if (error != std::errc() || end != iText.data() + iText.size() || !std::isfinite(value)) return false;
  oValue = value;
  return true;
}

// A plain cell address of the sheet ("B2"), nothing for anything else.
std::optional<TCell> ReadCell(std::string_view iText) {
  if (iText.find('$') != std::string_view::npos) return std::nullopt;
  const auto area = ParseAreaA1(iText);
  if (!area || !area->IsCell()) return std::nullopt;
  return TCell{area->Top, area->Left};
}

std::optional<TArea> ReadArea(std::string_view iText) {
  if (iText.find('$') != std::string_view::npos) return std::nullopt;
  const auto area = ParseAreaA1(iText);
  if (!area) return std::nullopt;
  return Absolute(*area);
}

bool ReadHex(std::string_view iText, std::string& oBytes) {
  // Two digits make a byte, so an odd length cannot be whole. A failure further on leaves oBytes
  // partly filled, and callers must drop it.
  if (iText.size() % 2 != 0) return false;
  oBytes.clear();
  oBytes.reserve(iText.size() / 2);
  for (std::size_t i = 0; i < iText.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(iText.data() + i, iText.data() + i + 2, value, 16);
    if (error != std::errc() || end != iText.data() + i + 2) return false;
    oBytes += static_cast<char>(value);
  }
  return true;
}

// Fields[0] is the record's name, and Fixed counts it too, so Fields[Fixed] is the first setting.
struct TRecord {
  std::vector<std::string> Fields;
  std::size_t Fixed = 0;  // fields before the settings
  // The settings' value of a key, nullptr when the record has none; the last one wins.
  const std::string* Key(std::string_view iKey, std::string& ioValue) const {
    const std::string* found = nullptr;
    for (std::size_t i = Fixed; i < Fields.size(); ++i) {
      const std::string& f = Fields[i];
      // The "=" must stand directly after the key, so asking for BorderLeft does not match
      // "BorderLeftColor=FF000000". The first size test keeps the index inside the field.
      if (f.size() > iKey.size() && f[iKey.size()] == '=' && f.compare(0, iKey.size(), iKey) == 0) {
        ioValue = f.substr(iKey.size() + 1);
        found = &ioValue;
      }
    }
    return found;
  }
};

// Applies the records of one text to a book that has been emptied. Handlers return false to have
// their record counted as skipped, and work on the sheet in FSheet, which Read sets before calling
// them.
class TReader {
public:
  TReader(TWorkbook& ioBook, TBookReadReport& ioReport) : FBook(ioBook), FReport(ioReport) {}

  void Read(std::string_view iBody);
  bool AutoCalc() const { return FAutoCalc; }

private:
  using THandler = bool (TReader::*)(const TRecord&);
  bool BookRecord(const TRecord& iRecord);
  bool StyleRecord(const TRecord& iRecord);
  bool SheetRecord(const TRecord& iRecord);
  bool SizeRecord(const TRecord& iRecord, bool iRows);
  bool ColumnRecord(const TRecord& iRecord) { return SizeRecord(iRecord, false); }
  bool RowRecord(const TRecord& iRecord) { return SizeRecord(iRecord, true); }
  bool CellRecord(const TRecord& iRecord);
  bool PutCell(std::int32_t iRow, std::int32_t iColumn, const TRecord& iRecord);
  void PutCells();
  bool MergeRecord(const TRecord& iRecord);
  bool CommentRecord(const TRecord& iRecord);
  bool LinkRecord(const TRecord& iRecord);
  bool PictureRecord(const TRecord& iRecord);
  bool NameRecord(const TRecord& iRecord);
  bool RuleRecord(const TRecord& iRecord);

  // Calls iSet only for a whole number within the range. A missing, malformed or out-of-range
  // setting is passed over and the record still counts: Zoom=5 lies below 10, so the sheet keeps
  // the zoom it had. FlagKey and ColorKey treat bad values the same way.
  template <typename F>
  void IntKey(const TRecord& iRecord, std::string_view iKey, std::int64_t iLow, std::int64_t iHigh, F&& iSet) {
    std::string text;
    std::int64_t value = 0;
    if (iRecord.Key(iKey, text) && ReadInt(text, iLow, iHigh, value)) iSet(value);
  }
  void FlagKey(const TRecord& iRecord, std::string_view iKey, bool& ioValue) {
    std::string text;
    bool value = false;
    if (iRecord.Key(iKey, text) && ReadFlag(text, value)) ioValue = value;
  }
  void ColorKey(const TRecord& iRecord, std::string_view iKey, std::uint32_t& ioValue) {
    std::string text;
    std::uint32_t value = 0;
    if (iRecord.Key(iKey, text) && ReadColor(text, value)) ioValue = value;
  }
  // Turns the text's style number into the book's index. Style records are taken a pass before the
  // records that use them, so they may stand anywhere in the text; an unknown number gives 0.
  std::uint32_t StyleKey(const TRecord& iRecord) {
    std::uint32_t style = 0;
    IntKey(iRecord, "Style", 1, INT32_MAX, [&](std::int64_t n) {
      const auto it = FStyles.find(n);
      if (it != FStyles.end()) style = it->second;
    });
    return style;
  }

  // Fixed is the least number of fields after the record's name. A kind that is not Sheetless is
  // skipped unless it follows a sheet that was accepted.
  struct TKind {
    std::string_view Name;
    std::size_t Fixed;
    int Pass;  // sheets first, names next, so that cells and names find what they refer to
    bool Sheetless;
    THandler Handler;
  };
  static const TKind kKinds[];

  TWorkbook& FBook;
  TBookReadReport& FReport;
  bool FAutoCalc = true;
  std::unordered_map<std::int64_t, std::uint32_t> FStyles;  // number in the text → style index
  std::int32_t FSheet = -1;                                 // the sheet the records belong to, -1 while there is none
  // The wanted active sheet is held back until the sheets are counted, since it may name one that
  // was refused.
  std::int32_t FActive = 0;
  // Record points into the list of records inside Read, so the queue must be emptied before Read
  // returns.
  struct TPendingCell {
    std::int32_t Sheet, Row, Column;
    const TRecord* Record;
  };
  std::vector<TPendingCell> FCells;
};

// In the Cell row, for example, 3 asks for address, kind and text, 2 puts it in the last pass, and
// false means it needs a sheet. Handlers index Fields up to Fixed without checking, so a lower
// number here would let them read past the end.
const TReader::TKind TReader::kKinds[] = {
    {"Book", 0, 1, true, &TReader::BookRecord},    {"Style", 2, 1, true, &TReader::StyleRecord},
    {"Sheet", 1, 0, false, &TReader::SheetRecord}, {"Column", 1, 2, false, &TReader::ColumnRecord},
    {"Row", 1, 2, false, &TReader::RowRecord},     {"Cell", 3, 2, false, &TReader::CellRecord},
    {"Merge", 1, 2, false, &TReader::MergeRecord}, {"Comment", 2, 2, false, &TReader::CommentRecord},
    {"Link", 2, 2, false, &TReader::LinkRecord},   {"Picture", 3, 2, false, &TReader::PictureRecord},
    {"Name", 2, 1, true, &TReader::NameRecord},    {"Rule", 5, 2, false, &TReader::RuleRecord},
};

// Parses all lines first and applies them afterwards, because a record may refer to a sheet, style
// or name that is listed further down.
void TReader::Read(std::string_view iBody) {
  struct TParsed {
    const TKind* Kind;
    TRecord Record;
    std::int32_t Sheet;  // ordinal of the sheet record it follows, -1 before the first
  };
  std::vector<TParsed> records;
  std::vector<std::string> fields;
  std::int32_t ordinal = -1;
  while (!iBody.empty()) {
    const std::size_t end = iBody.find('\n');
    std::string_view line = iBody.substr(0, end);
    iBody.remove_prefix(end == std::string_view::npos ? iBody.size() : end + 1);
    // Both CRLF and a bare LF end a line. Blank lines are dropped without being counted as
    // skipped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const bool sound = SplitFields(line, fields);
    const TKind* kind = nullptr;
    for (const TKind& k : kKinds)
      if (k.Name == fields[0]) kind = &k;
    // A sheet record counts even when unsound, so that its cells do not land on the sheet before.
    if (kind && kind->Handler == &TReader::SheetRecord) ++ordinal;
    if (!sound || !kind || fields.size() < kind->Fixed + 1) {
      ++FReport.Skipped;
      continue;
    }
    // The list is complete before the passes begin. It must not grow after that, as queued cells
    // hold pointers to its records.
    records.push_back(TParsed{kind, TRecord{std::move(fields), kind->Fixed + 1}, ordinal});
    fields = {};
  }
  // Sheet ordinals to workbook indexes; -1 for a sheet record that was refused.
  std::vector<std::int32_t> sheets(static_cast<std::size_t>(ordinal + 1), -1);
  // Pass 0 adds the sheets, pass 1 takes book options, styles and names, and pass 2 the contents
  // of the sheets. Within a pass the order of the text is kept.
  for (int pass = 0; pass < 3; ++pass) {
    for (const TParsed& p : records) {
      if (p.Kind->Pass != pass) continue;
      // If the second of three sheet records is refused, its entry stays -1 and its records are
      // skipped, while those of the third still find their own sheet.
      FSheet = p.Sheet >= 0 ? sheets[p.Sheet] : -1;
      bool taken = false;
      if (p.Kind->Handler == &TReader::SheetRecord) {
        taken = SheetRecord(p.Record);
        // SheetRecord leaves the new sheet's index in FSheet, and it is stored here for the later
        // passes.
        if (taken) sheets[p.Sheet] = FSheet;
      } else if (p.Kind->Sheetless || FSheet >= 0) {
        taken = (this->*p.Kind->Handler)(p.Record);
      }
      taken ? ++FReport.Records : ++FReport.Skipped;
    }
  }
  // Runs while the parsed records are still alive, and after names and styles are in place.
  PutCells();
  // An active sheet beyond the last one falls back to the first, and a book without sheets gets 0.
  FBook.Extras.Options.Active = FActive < FBook.SheetCount() ? FActive : 0;
}

bool TReader::BookRecord(const TRecord& iRecord) {
  TBookOptions& o = FBook.Extras.Options;
  FlagKey(iRecord, "R1C1", o.R1C1);
  FlagKey(iRecord, "Headers", o.Headers);
  FlagKey(iRecord, "GridLines", o.GridLines);
  FlagKey(iRecord, "Tabs", o.Tabs);
  FlagKey(iRecord, "ZeroValues", o.ZeroValues);
  FlagKey(iRecord, "Formulas", o.Formulas);
  FlagKey(iRecord, "HorizontalScrollBar", o.HorizontalScrollBar);
  FlagKey(iRecord, "VerticalScrollBar", o.VerticalScrollBar);
  FlagKey(iRecord, "AutoCalc", FAutoCalc);
  IntKey(iRecord, "Active", 0, INT32_MAX, [&](std::int64_t n) { FActive = static_cast<std::int32_t>(n); });
  return true;
}

bool TReader::StyleRecord(const TRecord& iRecord) {
  std::int64_t number = 0;
  if (!ReadInt(iRecord.Fields[1], 1, INT32_MAX, number)) return false;
  TStyle style;
  std::string text;
  style.Format = iRecord.Fields[2];
  if (iRecord.Key("FontName", text)) style.FontName = text;
  IntKey(iRecord, "FontSize", 0, 409, [&](std::int64_t n) { style.FontSize = static_cast<std::int32_t>(n); });
  FlagKey(iRecord, "Bold", style.Bold);
  FlagKey(iRecord, "Italic", style.Italic);
  FlagKey(iRecord, "Underline", style.Underline);
  FlagKey(iRecord, "StrikeOut", style.StrikeOut);
  ColorKey(iRecord, "FontColor", style.FontColor);
  ColorKey(iRecord, "FillColor", style.FillColor);
  IntKey(iRecord, "HorizontalAlign", 0, 3,
         [&](std::int64_t n) { style.HorizontalAlign = static_cast<std::uint8_t>(n); });
  IntKey(iRecord, "VerticalAlign", 0, 2, [&](std::int64_t n) { style.VerticalAlign = static_cast<std::uint8_t>(n); });
  FlagKey(iRecord, "WrapText", style.WrapText);
  FlagKey(iRecord, "Locked", style.Locked);
  FlagKey(iRecord, "HideFormula", style.HideFormula);
  IntKey(iRecord, "Indent", 0, 15, [&](std::int64_t n) { style.Indent = static_cast<std::uint8_t>(n); });
  for (int i = 0; i < 4; ++i) {
    IntKey(iRecord, kBorderKeys[i], 0, 255, [&](std::int64_t n) { style.Borders[i] = static_cast<std::uint8_t>(n); });
    ColorKey(iRecord, kBorderColorKeys[i], style.BorderColors[i]);
  }
  // Intern gives the style's index in the book's table, which need not equal the number in the
  // text. A number listed twice takes its last style.
  FStyles[number] = FBook.Styles().Intern(style);
  return true;
}

bool TReader::SheetRecord(const TRecord& iRecord) {
  if (FBook.SheetCount() >= kMaxSheets) return false;
  const std::int32_t index = FBook.AddSheet(iRecord.Fields[1]);
  if (index < 0) return false;
  FSheet = index;
  TSheet& sheet = FBook.Sheet(index);
  FlagKey(iRecord, "Hidden", sheet.Hidden);
  FlagKey(iRecord, "Protected", sheet.Extras.Protected);
  IntKey(iRecord, "Zoom", 10, 400, [&](std::int64_t n) { sheet.Extras.Zoom = static_cast<std::int32_t>(n); });
  std::string text;
  if (iRecord.Key("Freeze", text)) {
    const auto cell = ReadCell(text);
    // A freeze at the first cell would hold no row or column in place, so it is treated as none,
    // as it is when writing.
    if (cell && (cell->Row > 0 || cell->Column > 0)) sheet.Extras.Freeze = cell;
  }
  return true;
}

// Rows are counted from 1 in the text and from 0 in the book; columns are given by letters. A bad
// row or column refuses the record, a bad setting only itself.
bool TReader::SizeRecord(const TRecord& iRecord, bool iRows) {
  std::int64_t index = -1;
  if (iRows) {
    if (!ReadInt(iRecord.Fields[1], 1, kRowCount, index)) return false;
    --index;
  } else {
    index = ColumnOfLetters(iRecord.Fields[1]);
    if (index < 0) return false;
  }
  const auto i = static_cast<std::int32_t>(index);
  TSheet& sheet = FBook.Sheet(FSheet);
  TSizeTree& sizes = iRows ? sheet.Rows() : sheet.Columns();
  IntKey(iRecord, "Size", 0, kMaxSize, [&](std::int64_t n) { sizes.SetSize(i, static_cast<std::int32_t>(n)); });
  bool hidden = false;
  FlagKey(iRecord, "Hidden", hidden);
  if (hidden) sizes.SetHidden(i, true);
  IntKey(iRecord, "Level", 0, 7, [&](std::int64_t n) { sizes.SetLevel(i, static_cast<std::uint8_t>(n)); });
  if (const std::uint32_t style = StyleKey(iRecord))
    (iRows ? sheet.Extras.RowStyles : sheet.Extras.ColumnStyles)[i] = style;
  return true;
}

// Checks the address and queues the cell. It counts as a taken record from here on, until PutCells
// finds otherwise.
bool TReader::CellRecord(const TRecord& iRecord) {
  const auto cell = ReadCell(iRecord.Fields[1]);
  if (!cell) return false;
  FCells.push_back({FSheet, cell->Row, cell->Column, &iRecord});
  return true;
}

// Cells go in column by column, each column from the top, so that every one lands at the end
// of its column whatever order the text lists them in. Formulas come after all values, so that
// no value wakes formulas that are not all there yet; their cells are made in the first round
// (holding a zero), so that the second only fills them. A cell listed twice keeps its last record.
void TReader::PutCells() {
  // The sort must be stable: records of the same cell stay in the order of the text, so the last
  // one listed is also the last of its run.
  std::stable_sort(FCells.begin(), FCells.end(), [](const TPendingCell& a, const TPendingCell& b) {
    if (a.Sheet != b.Sheet) return a.Sheet < b.Sheet;
    return a.Column != b.Column ? a.Column < b.Column : a.Row < b.Row;
  });
  std::vector<TPendingCell> last;
  last.reserve(FCells.size());
  for (const TPendingCell& c : FCells) {
    if (!last.empty() && last.back().Sheet == c.Sheet && last.back().Row == c.Row && last.back().Column == c.Column)
      last.back() = c;
    else
      last.push_back(c);
  }
  FCells.clear();
  // Read has already counted the queued cell as taken, so a refusal moves it from one count to the
  // other.
  auto skip = [&] {
    --FReport.Records;
    ++FReport.Skipped;
  };
  for (const TPendingCell& c : last) {
    FSheet = c.Sheet;
    if (c.Record->Fields[2] != "f") {
      if (!PutCell(c.Row, c.Column, *c.Record)) skip();
      continue;
    }
    // The style is set in this round too, so the second round has only the formula left to fill
    // in.
    FBook.SetValue(FSheet, c.Row, c.Column, TValue(0));
    FBook.SetStyle(FSheet, c.Row, c.Column, StyleKey(*c.Record));
  }
  for (const TPendingCell& c : last) {
    const std::string& text = c.Record->Fields[3];
    // A formula this version cannot read stays as its text, so nothing typed is lost.
    if (c.Record->Fields[2] == "f" && !FBook.SetFormula(c.Sheet, c.Row, c.Column, text))
      FBook.SetValue(c.Sheet, c.Row, c.Column, TValue(text));
  }
}

// Puts in a cell that is not a formula. Text that does not fit its kind refuses the record before
// the book is touched; the style follows the value in the kinds that are accepted.
bool TReader::PutCell(std::int32_t iRow, std::int32_t iColumn, const TRecord& iRecord) {
  const std::string& kind = iRecord.Fields[2];
  const std::string& text = iRecord.Fields[3];
  if (kind == "n") {
    double number = 0;
    if (!ReadDouble(text, number)) return false;
    FBook.SetValue(FSheet, iRow, iColumn, TValue(number));
  } else if (kind == "s") {
    FBook.SetValue(FSheet, iRow, iColumn, TValue(text));
  } else if (kind == "b") {
    if (text != "TRUE" && text != "FALSE") return false;
    FBook.SetValue(FSheet, iRow, iColumn, TValue(text == "TRUE"));
  } else if (kind == "e") {
    TError error;
    if (!ParseError(text, error)) return false;
    FBook.SetValue(FSheet, iRow, iColumn, TValue(error));
  } else if (kind.empty()) {
    // A blank cell carries no text. It is recorded for its style alone, which is set below.
    if (!text.empty()) return false;
    FBook.Clear(FSheet, iRow, iColumn);
  } else {
    return false;
  }
  FBook.SetStyle(FSheet, iRow, iColumn, StyleKey(iRecord));
  return true;
}

bool TReader::MergeRecord(const TRecord& iRecord) {
  const auto area = ReadArea(iRecord.Fields[1]);
  return area && FBook.Sheet(FSheet).Merges().Add(*area);
}

bool TReader::CommentRecord(const TRecord& iRecord) {
  const auto cell = ReadCell(iRecord.Fields[1]);
  if (!cell) return false;
  TComment comment{iRecord.Fields[2], false};
  FlagKey(iRecord, "Visible", comment.Visible);
  // A second comment for the same cell replaces the first; links work likewise.
  FBook.Sheet(FSheet).Extras.Comments[{cell->Row, cell->Column}] = std::move(comment);
  return true;
}

bool TReader::LinkRecord(const TRecord& iRecord) {
  const auto cell = ReadCell(iRecord.Fields[1]);
  if (!cell || iRecord.Fields[2].empty()) return false;
  FBook.Sheet(FSheet).Extras.Links[{cell->Row, cell->Column}] = iRecord.Fields[2];
  return true;
}

bool TReader::PictureRecord(const TRecord& iRecord) {
  TPicture picture;
  const auto area = ReadArea(iRecord.Fields[1]);
  // Area, hex digits and signature are checked before anything is added, so a refused picture
  // leaves the sheet as it was.
  if (!area || !ReadHex(iRecord.Fields[3], picture.Png) || picture.Png.rfind(kPngSignature, 0) != 0) return false;
  picture.Area = *area;
  picture.Title = iRecord.Fields[2];
  FBook.Sheet(FSheet).Extras.Pictures.push_back(std::move(picture));
  return true;
}

bool TReader::NameRecord(const TRecord& iRecord) {
  if (FBook.Names().size() >= kMaxNames) return false;
  std::int32_t scope = kOwnSheet;
  std::string text;
  if (iRecord.Key("Scope", text)) {
    const std::int32_t sheet = FBook.FindSheet(text);
    // A name whose scope sheet is not in the book is refused, not given a wider scope.
    if (sheet < 0) return false;
    scope = FBook.Sheet(sheet).Id();
  }
  return FBook.AddName(iRecord.Fields[1], iRecord.Fields[2], scope) == TNameResult::Ok;
}

// Rule area kind operator first second: a formula rule leaves the operator empty, a rule of
// one operand the second.
bool TReader::RuleRecord(const TRecord& iRecord) {
  TSheet& sheet = FBook.Sheet(FSheet);
  if (sheet.Rules.size() >= kMaxRules) return false;
  TConditionalRule rule;
  const auto area = ReadArea(iRecord.Fields[1]);
  if (!area || !RuleKindOfKey(iRecord.Fields[2], rule.Kind)) return false;
  rule.Area = *area;
  if (rule.Kind == TRuleKind::Value ? !RuleOperatorOfKey(iRecord.Fields[3], rule.Operator) : !iRecord.Fields[3].empty())
    return false;
  // A rule of one operand still has both operand fields, and a filled second one means the record
  // is damaged.
  const int count = OperandCount(rule.Kind, rule.Operator);
  if (count == 1 && !iRecord.Fields[5].empty()) return false;
  for (int i = 0; i < count; ++i) {
    TFormula operand;
    // One operand that cannot be parsed refuses the whole rule. The rule is built apart and joins
    // the sheet only at the end, so no half-made rule is left behind.
    if (!FBook.ParseRuleOperand(FSheet, rule.Area, iRecord.Fields[4 + i], operand)) return false;
    rule.Operands.push_back(std::move(operand));
  }
  ColorKey(iRecord, "Fill", rule.FillColor);
  ColorKey(iRecord, "Font", rule.FontColor);
  FlagKey(iRecord, "Bold", rule.Bold);
  sheet.Rules.push_back(std::move(rule));
  return true;
}

// Puts the workbook back to no sheets, no names and default options.
void ClearBook(TWorkbook& ioBook) {
  // The captions are copied first, so that the loop removing names does not walk the list it is
  // changing.
  std::vector<std::string> names;
  for (const TName& n : ioBook.Names()) names.push_back(n.Caption);
  for (const std::string& n : names) ioBook.RemoveName(n);
  while (ioBook.SheetCount() > 0) ioBook.RemoveSheet(ioBook.SheetCount() - 1);
  ioBook.Extras = TBookExtras();
}

}  // namespace

// Returns false only for a wrong header, and then ioBook is untouched. Past that point the old
// contents are gone and the result is true, however many records were skipped; callers learn of
// those through oReport, which may be null.
bool ReadBookData(std::string_view iText, TWorkbook& ioBook, TBookReadReport* oReport) {
  if (iText.rfind(kHeader, 0) != 0) return false;
  std::string_view body = iText.substr(kHeader.size());
  if (body.rfind("\r\n", 0) == 0)
    body.remove_prefix(2);
  else if (body.rfind("\n", 0) == 0)
    body.remove_prefix(1);
  else if (!body.empty())
    return false;
  ClearBook(ioBook);
  TBookReadReport report;
  // Calculation is held off while the records go in, and the mode the text asks for is set once
  // they are all there.
  ioBook.AutoCalc = false;
  TReader reader(ioBook, report);
  reader.Read(body);
  ioBook.AutoCalc = reader.AutoCalc();
  // No results are stored: every formula is worked out once, whatever the calculation mode.
  ioBook.RecalculateAll();
  ioBook.Extras.Kept.Read = std::string(iText);
  // Must come after AutoCalc has its final value, as that setting is part of the text. Taken
  // earlier, it would differ from what an unchanged book writes later, and the loaded text would
  // not be handed back.
  ioBook.Extras.Kept.Written = BookDataText(ioBook);
  if (oReport) *oReport = report;
  return true;
}

std::string BookDataText(const TWorkbook& iBook) {
  std::string out;
  TLineWriter line(out);
  out += kHeader;
  out += "\r\n";
  const TBookOptions& o = iBook.Extras.Options;
  // A default-made set of options gives the defaults to leave out. ClearBook resets the book to
  // the same defaults before reading.
  const TBookOptions d;
  const std::size_t bookStart = out.size();
  line.Begin("Book")
      .Flag("R1C1", o.R1C1, d.R1C1)
      .Flag("Headers", o.Headers, d.Headers)
      .Flag("GridLines", o.GridLines, d.GridLines)
      .Flag("Tabs", o.Tabs, d.Tabs)
      .Flag("ZeroValues", o.ZeroValues, d.ZeroValues)
      .Flag("Formulas", o.Formulas, d.Formulas)
      .Flag("HorizontalScrollBar", o.HorizontalScrollBar, d.HorizontalScrollBar)
      .Flag("VerticalScrollBar", o.VerticalScrollBar, d.VerticalScrollBar)
      .Flag("AutoCalc", iBook.AutoCalc, true)
      .Number("Active", o.Active, d.Active);
  // The record's name "Book" is four characters long, so a growth of four means no setting was
  // added.
  if (out.size() == bookStart + 4)
    out.resize(bookStart);  // nothing set: no record
  else
    line.End();

  const TStyleNumbers styles(iBook);
  for (std::uint32_t s : styles.Order()) WriteStyle(line, styles.Of(s), iBook.Styles().At(s));

  // Records belong to the sheet record they follow, so all those of one sheet must be written
  // before the next sheet begins.
  for (std::int32_t i = 0; i < iBook.SheetCount(); ++i) {
    const TSheet& sheet = iBook.Sheet(i);
    const TSheetExtras& x = sheet.Extras;
    line.Begin("Sheet").Field(sheet.Caption()).Flag("Hidden", sheet.Hidden, false).Number("Zoom", x.Zoom, 100);
    if (x.Freeze && (x.Freeze->Row > 0 || x.Freeze->Column > 0))
      line.Key("Freeze", CellText(x.Freeze->Row, x.Freeze->Column));
    line.Flag("Protected", x.Protected, false).End();
    WriteSizes(line, sheet, styles, false);
    WriteSizes(line, sheet, styles, true);
    WriteCells(line, iBook, i, styles);
    // Sorted by top, then left, so that the order in which areas were merged does not show in the
    // text.
    std::vector<TArea> merges = sheet.Merges().Areas();
    std::sort(merges.begin(), merges.end(),
              [](const TArea& a, const TArea& b) { return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left; });
    for (const TArea& m : merges) line.Begin("Merge").Field(PlainArea(m)).End();
    for (const auto& [at, comment] : x.Comments)
      line.Begin("Comment")
          .Field(CellText(at.first, at.second))
          .Field(comment.Text)
          .Flag("Visible", comment.Visible, false)
          .End();
    for (const auto& [at, address] : x.Links)
      line.Begin("Link").Field(CellText(at.first, at.second)).Field(address).End();
    for (const TPicture& p : x.Pictures)
      line.Begin("Picture").Field(PlainArea(p.Area)).Field(p.Title).Field(HexOf(p.Png)).End();
    for (const TConditionalRule& r : sheet.Rules) {
      line.Begin("Rule")
          .Field(PlainArea(r.Area))
          .Field(RuleKindKey(r.Kind))
          .Field(r.Kind == TRuleKind::Value ? RuleOperatorKey(r.Operator) : std::string_view());
      // Both operand fields are written for each rule, as the reader asks for five fixed fields
      // before the settings.
      for (std::size_t k = 0; k < 2; ++k) line.Field(iBook.RuleOperandText(i, r, k));
      line.Color("Fill", r.FillColor, kNoColor).Color("Font", r.FontColor, kNoColor).Flag("Bold", r.Bold, false).End();
    }
  }

  // Names stand after the sheets in the text, yet are read before any cell goes in, because
  // reading goes by pass.
  for (const TName& n : iBook.Names()) {
    line.Begin("Name").Field(n.Caption).Field(iBook.NameReference(n));
    if (n.ScopeSheetId != kOwnSheet) {
      const std::int32_t scope = iBook.SheetIndexOfId(n.ScopeSheetId);
      if (scope >= 0) line.Key("Scope", iBook.Sheet(scope).Caption());
    }
    line.End();
  }
  return out;
}

std::string WriteBookData(const TWorkbook& iBook) {
  std::string fresh = BookDataText(iBook);
  const TKeptText& kept = iBook.Extras.Kept;
  // While the book still writes what it wrote right after loading, the loaded text goes back byte
  // for byte, including records that were skipped. After a change the fresh text is used and those
  // records are gone. An empty Read means no text was loaded.
  if (!kept.Read.empty() && fresh == kept.Written) return kept.Read;
  return fresh;
}

}  // namespace zelq::sheet
