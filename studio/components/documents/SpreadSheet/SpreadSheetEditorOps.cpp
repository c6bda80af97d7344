/*
 * Changes a workbook for the sheet editor and works out the texts that go with it: references in
 * the input line, number formats, link calls and colour lists. The functions keep no state between
 * calls; it lives in the TWorkbook, TSheet or list passed in. Rows and columns count from zero,
 * and the row number in A1 text is one higher. Loops over selected cells first pass whole-column
 * and whole-row areas through LimitAreaToUsedRange, so they end with the used cells. Conditional
 * rules travel as text: CopiedRules writes the lines and PasteRules reads them back by field
 * position, so both must change together.
 */
#include "SpreadSheet/SpreadSheetEditorOps.h"

#include <QStringList>
#include <algorithm>

#include "zelq/model/Language.h"

namespace zelq::studio::sheetedit {

using namespace zelq::sheet;

namespace {

QString Q(const std::string& iText) { return QString::fromStdString(iText); }

// ASCII only, and without the colon: with the caret inside B2 of A1:B2, ToggleAbsoluteReference
// picks up B2 alone.
bool ReferenceChar(QChar iChar) {
  return iChar == '$' || (iChar >= '0' && iChar <= '9') || (iChar >= 'A' && iChar <= 'Z') ||
         (iChar >= 'a' && iChar <= 'z');
}

// Runs iVisit for every position of every area (each cut to the used range).
template <typename F>
void ForEachArea(const TWorkbook& iBook, int iSheet, const std::vector<TArea>& iAreas, F&& iVisit) {
  // A sheet index out of range visits nothing. Overlapping areas are visited one after the other,
  // so a shared position comes up more than once.
  if (iSheet < 0 || iSheet >= iBook.SheetCount()) return;
  for (const TArea& area : iAreas)
    if (const auto cut = LimitAreaToUsedRange(iBook.Sheet(iSheet), area)) iVisit(*cut);
}

}  // namespace

// The flags replace the absolute marks that iArea brings along. iHost matters for R1C1 text only.
// With rfSheet the caption is put in apostrophes and its own ones are doubled: It's gives
// 'It''s'!A1.
QString ReferenceText(const TArea& iArea, int iFlags, const QString& iSheetCaption, bool iR1C1, TCell iHost) {
  TArea area = iArea;
  area.AbsLeft = area.AbsRight = (iFlags & rfAbsColumn) != 0;
  area.AbsTop = area.AbsBottom = (iFlags & rfAbsRow) != 0;
  QString text = Q(iR1C1 ? AreaTextR1C1(area, iHost) : AreaTextA1(area));
  if (iFlags & rfSheet) {
    QString caption = iSheetCaption;
    text = "'" + caption.replace("'", "''") + "'!" + text;
  }
  return text;
}

// An area bounded on both axes comes back unchanged, even where it lies outside the used cells.
// Only the open end is cut: columns A:B on a sheet used down to row 20 become A1:B20. No value
// means that nothing is left to work on, and callers skip the area.
std::optional<TArea> LimitAreaToUsedRange(const TSheet& iSheet, const TArea& iArea) {
  TArea area = iArea;
  if (area.WholeColumns() || area.WholeRows()) {
    const auto used = iSheet.UsedArea();
    if (!used) return std::nullopt;
    if (area.WholeColumns()) area.Bottom = used->Bottom;
    // Asks the argument, as Bottom of the copy may have just changed. An area that is both whole
    // columns and whole rows gets both cuts.
    if (iArea.WholeRows()) area.Right = used->Right;
    if (area.Bottom < area.Top || area.Right < area.Left) return std::nullopt;
  }
  return area;
}

// Steps the reference at the caret through A1, $A$1, A$1, $A1 and back to A1, telling the current
// form by the number of dollars and, with one dollar, by whether it comes first. No value means
// that the line stays as it is.
std::optional<TLineText> ToggleAbsoluteReference(const TLineText& iLine, bool iR1C1) {
  if (iR1C1) return std::nullopt;
  const QString& text = iLine.Text;
  int begin = std::clamp(iLine.Start, 0, int(text.size()));
  // A caret or partial selection grows to the full reference: in =SUM(B12) a caret between 1 and 2
  // yields B12.
  int end = std::clamp(begin + std::max(0, iLine.Length), begin, int(text.size()));
  while (begin > 0 && ReferenceChar(text[begin - 1])) --begin;
  while (end < text.size() && ReferenceChar(text[end])) ++end;
  // A token before an exclamation mark names a sheet, even if it looks like a cell.
  if (end < text.size() && text[end] == '!') return std::nullopt;
  const QString token = text.mid(begin, end - begin);
  if (token.isEmpty()) return std::nullopt;
  const int dollars = int(token.count('$'));
  int flags = 0;
  if (dollars == 0)
    flags = rfAbsColumn | rfAbsRow;
  else if (dollars == 2)
    flags = rfAbsRow;
  else if (dollars == 1)
    flags = token.startsWith('$') ? 0 : rfAbsColumn;
  QString bare = token;
  bare.remove('$');
  // Ends as the number of leading letters, 2 for AB12, which splits the token into column and row.
  int digits = 0;
  while (digits < bare.size() && bare[digits].isLetter()) ++digits;
  const QString letters = bare.left(digits);
  const QString number = bare.mid(digits);
  bool ok = false;
  const int row = number.toInt(&ok);
  const int column = ColumnOfLetters(letters.toStdString());
  // The digit test is needed beside toInt, which accepts a sign: a selected A+5 would otherwise
  // pass as row 5. A selection with a colon, such as A1:B2, fails here too.
  if (letters.isEmpty() || !ok || number.isEmpty() ||
      !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }) || column < 0 || row < 1 ||
      row > kRowCount)
    return std::nullopt;
  const QString written = ReferenceText(CellArea(row - 1, column), flags);
  TLineText result;
  result.Text = text.left(begin) + written + text.mid(end);
  // A caret ends up behind the rewritten reference, a selection covers it. In both cases the next
  // toggle finds the same reference again.
  if (iLine.Length == 0) {
    result.Start = begin + int(written.size());
    result.Length = 0;
  } else {
    result.Start = begin;
    result.Length = int(written.size());
  }
  return result;
}

// Looks at the last character before the caret that is not a blank. After "=SUM(" or a lone "=" a
// reference can follow; after "=A1" it cannot, as 1 is not among the listed characters.
bool ReferenceExpected(const QString& iText, int iCaret) {
  if (!iText.startsWith('=')) return false;
  int i = std::min(iCaret, int(iText.size())) - 1;
  while (i >= 0 && iText[i].isSpace()) --i;
  if (i < 0) return false;
  return QStringLiteral("!&(*+-./:;<=>^").contains(iText[i]);
}

// Replaces the selection with iInsert and leaves the caret behind it. If no other text remains, an
// equals sign is put first and counted in oLength: A1 into an empty line gives =A1 with oLength 3.
// The insertion therefore begins at the returned Start minus oLength.
TLineText InsertIntoLine(const TLineText& iLine, const QString& iInsert, int& oLength) {
  const int start = std::clamp(iLine.Start, 0, int(iLine.Text.size()));
  QString text = iLine.Text;
  text.remove(start, std::max(0, iLine.Length));
  QString insert = iInsert;
  if (text.isEmpty()) insert.prepend('=');
  text.insert(start, insert);
  oLength = int(insert.size());
  return {text, start + oLength, 0};
}

// Input that cannot be parsed is still stored, as plain text, with the parser's message in
// oMessage and false as the result. False thus does not mean that the cell is unchanged. With a
// sheet index out of range nothing is written.
bool WriteInput(TWorkbook& ioBook, int iSheet, int iRow, int iColumn, const QString& iText, bool iR1C1,
                QString& oMessage) {
  if (iSheet < 0 || iSheet >= ioBook.SheetCount()) return false;
  TParseError error;
  if (iText.size() > 1 && iText.startsWith('=') && iR1C1) {
    TFormula formula;
    TFormulaContext context = ioBook.Context(iSheet, {iRow, iColumn});
    context.R1C1 = true;
    if (TFormula::Parse(iText.toStdString(), context, formula, &error)) {
      // The formula was parsed as R1C1 and is written out again as A1, since SetFormula gets its
      // text without the R1C1 context.
      context.R1C1 = false;
      return ioBook.SetFormula(iSheet, iRow, iColumn, formula.Text(context), &error);
    }
  } else if (ioBook.SetInput(iSheet, iRow, iColumn, iText.toStdString(), &error)) {
    return true;
  }
  ioBook.SetValue(iSheet, iRow, iColumn, TValue(iText.toStdString()));
  oMessage = QString::fromStdString(error.Message);
  return false;
}

// Copies the first or last row (column) of a single area over the rest of it, then does the same
// with the conditional rules. False comes only with several areas; having nothing to fill counts
// as success.
bool Fill(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas, TFillDirection iDirection,
          QString& oMessage) {
  if (iAreas.size() > 1) {
    oMessage = model::LnStr("Multiple arrays selected.");
    return false;
  }
  if (iAreas.empty() || iSheet < 0 || iSheet >= ioBook.SheetCount()) return true;
  const bool vertical = iDirection == fdDown || iDirection == fdUp;
  const TArea& whole = iAreas.front();
  // An area one line thick in the fill direction has a source but no cells to fill.
  if (vertical ? whole.Top == whole.Bottom : whole.Left == whole.Right) return true;
  const auto cut = LimitAreaToUsedRange(ioBook.Sheet(iSheet), whole);
  if (!cut) return true;
  const TArea a = *cut;
  const bool autoCalc = ioBook.AutoCalc;
  // Held off because FillCells runs once per column or row; one Recalculate at the end then does
  // for all of them. The caller's setting is put back first, and without it no recalculation
  // follows.
  ioBook.AutoCalc = false;
  if (vertical) {
    const int from = iDirection == fdDown ? a.Top : a.Bottom;
    for (int c = a.Left; c <= a.Right; ++c) ioBook.FillCells(iSheet, {from, c}, TArea{a.Top, c, a.Bottom, c});
  } else {
    const int from = iDirection == fdRight ? a.Left : a.Right;
    for (int r = a.Top; r <= a.Bottom; ++r) ioBook.FillCells(iSheet, {r, from}, TArea{r, a.Left, r, a.Right});
  }
  // The copied row (column) and the cells filled from it.
  TArea source = a, target = a;
  // Filling A1:A5 down gives source A1 and target A2:A5; filling it up gives source A5 and target
  // A1:A4.
  if (vertical) {
    source.Top = source.Bottom = iDirection == fdDown ? a.Top : a.Bottom;
    (iDirection == fdDown ? target.Top : target.Bottom) += iDirection == fdDown ? 1 : -1;
  } else {
    source.Left = source.Right = iDirection == fdRight ? a.Left : a.Right;
    (iDirection == fdRight ? target.Left : target.Right) += iDirection == fdRight ? 1 : -1;
  }
  FillRules(ioBook.Sheet(iSheet).Rules, source, target);
  ioBook.JoinRules(iSheet);
  ioBook.AutoCalc = autoCalc;
  if (autoCalc) ioBook.Recalculate();
  return true;
}

namespace {

const QString kRuleTag = QStringLiteral("Rule");

// A field of a clipboard line: operands may hold any character of a text.
QString Escaped(QString iText) {
  // The backslash must go first. Replaced later, it would double the backslashes that the other
  // steps have just put in.
  return iText.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
}

// Undoes Escaped in one pass from the left, since separate replacements could take the second half
// of an escaped backslash and a following t for a tab. Any other escaped character stands for
// itself, and a lone backslash at the end is kept.
QString Unescaped(const QString& iText) {
  QString out;
  out.reserve(iText.size());
  for (int i = 0; i < iText.size(); ++i) {
    if (iText[i] != '\\' || i + 1 == iText.size()) {
      out += iText[i];
      continue;
    }
    const QChar next = iText[++i];
    out += next == 't' ? QChar('\t') : next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next;
  }
  return out;
}

}  // namespace

// Writes one line of nine tab-separated fields per rule that meets the copied area: tag, area,
// kind, operator, two operands, fill colour, font colour and bold. The area is cut to the copied
// cells but keeps its position on the sheet; PasteRules does the shifting.
QStringList CopiedRules(const TWorkbook& iBook, int iSheet, const TArea& iCopied) {
  QStringList lines;
  if (iSheet < 0 || iSheet >= iBook.SheetCount()) return lines;
  for (const TConditionalRule& rule : iBook.Sheet(iSheet).Rules) {
    const auto part = CommonCells(rule.Area, iCopied);
    if (!part) continue;
    const TConditionalRule copied = RulePart(rule, *part);
    QStringList f{kRuleTag, Q(AreaTextA1(copied.Area)), Q(std::string(RuleKindKey(copied.Kind))),
                  Q(std::string(RuleOperatorKey(copied.Operator)))};
    // Two fields are written whatever the kind needs, so the colours and bold stay at fields 6 to
    // 8.
    for (std::size_t i = 0; i < 2; ++i) f << Escaped(Q(iBook.RuleOperandText(iSheet, copied, i)));
    f << QString::number(copied.FillColor) << QString::number(copied.FontColor) << QString::number(copied.Bold);
    lines << f.join('\t');
  }
  return lines;
}

bool IsRuleLine(const QString& iLine) { return iLine.startsWith(kRuleTag + '\t'); }

// Expects the copied cells' header in the first line: the tag, then top, left, bottom and right. A
// header that does not read, or whose corners are reversed or off the sheet, leaves the rules
// untouched; after that, a bad rule line is skipped on its own.
void PasteRules(TWorkbook& ioBook, int iSheet, const QStringList& iLines, TCell iAt) {
  if (iSheet < 0 || iSheet >= ioBook.SheetCount() || iLines.isEmpty()) return;
  const QStringList head = iLines.front().split('\t');
  if (head.size() < 5 || head[0] != "ZELQCELLS 1") return;
  std::int32_t corners[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    corners[i] = head[i + 1].toInt(&ok);
    if (!ok || corners[i] < 0 || corners[i] > (i % 2 ? kLastColumn : kLastRow)) return;
  }
  const TCell origin{corners[0], corners[1]};
  if (corners[2] < origin.Row || corners[3] < origin.Column) return;
  // The pasted area has the copied size, cut at the sheet's edge. Rows 2 to 4 pasted at row 10
  // cover rows 10 to 12, and down becomes 8.
  const TArea pasted{iAt.Row, iAt.Column, std::min(iAt.Row + corners[2] - origin.Row, kLastRow),
                     std::min(iAt.Column + corners[3] - origin.Column, kLastColumn)};
  std::vector<TConditionalRule>& rules = ioBook.Sheet(iSheet).Rules;
  // Runs before any rule line is read, so pasting cells without rules also clears the rules at the
  // destination.
  RemoveRules(rules, pasted);
  const std::int32_t down = pasted.Top - origin.Row, right = pasted.Left - origin.Column;
  for (const QString& line : iLines) {
    if (!IsRuleLine(line)) continue;
    const QStringList f = line.split('\t');
    if (f.size() < 9) continue;
    TConditionalRule rule;
    const auto area = ParseAreaA1(f[1].toStdString());
    if (!area || !RuleKindOfKey(f[2].toStdString(), rule.Kind) || !RuleOperatorOfKey(f[3].toStdString(), rule.Operator))
      continue;
    // Takes over the corners alone; absolute marks parsed from the text do not enter the rule's
    // area.
    rule.Area = TArea{area->Top, area->Left, area->Bottom, area->Right};
    bool read = true;
    // Operands are parsed against the area they were copied from, and MoveRule shifts the complete
    // rule afterwards. Parsing after the move would read relative references from the wrong place.
    for (int i = 0; i < OperandCount(rule.Kind, rule.Operator) && read; ++i) {
      TFormula operand;
      read = ioBook.ParseRuleOperand(iSheet, rule.Area, Unescaped(f[4 + i]).toStdString(), operand);
      rule.Operands.push_back(std::move(operand));
    }
    bool fill = false, font = false;
    rule.FillColor = f[6].toUInt(&fill);
    rule.FontColor = f[7].toUInt(&font);
    rule.Bold = f[8] == "1";
    if (!read || !fill || !font || !MoveRule(rule, down, right)) continue;
    // Cut to the pasted cells: a rule copied beyond the sheet's edge keeps what stays on it.
    if (const auto kept = CommonCells(rule.Area, pasted)) rules.push_back(RulePart(rule, *kept));
  }
  ioBook.JoinRules(iSheet);
}

// The areas are not cut to the used range, as a rule belongs to an area and can cover positions
// that hold no cell.
void ClearRules(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas) {
  if (iSheet < 0 || iSheet >= ioBook.SheetCount()) return;
  for (const TArea& area : iAreas) RemoveRules(ioBook.Sheet(iSheet).Rules, area);
}

// An area of several rows gets the function below each column. An area of one row receives it in
// its own cells, each over the run of numbers and empty cells above. With text in A1 and numbers
// in A2:A4, selecting A5 gives a formula over A2:A4.
void InsertAutoFunction(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas, const QString& iName,
                        bool iR1C1) {
  struct TPlan {
    TCell Target;
    TArea Range;
  };
  // All ranges are settled before the first formula is written. A formula written earlier could
  // otherwise change the values, or the used range, that a later area is judged by.
  std::vector<TPlan> plans;
  ForEachArea(ioBook, iSheet, iAreas, [&](const TArea& a) {
    for (int c = a.Left; c <= a.Right; ++c) {
      if (a.Top == a.Bottom) {
        int r = a.Top - 1;
        while (r >= 0) {
          const TValue v = ioBook.Value(iSheet, r, c);
          if (!v.IsEmpty() && !v.IsNumber()) break;
          --r;
        }
        // Row 0, or text directly above, leaves no range, and the column is passed over.
        if (r + 1 > a.Top - 1) continue;
        plans.push_back({{a.Top, c}, TArea{r + 1, c, a.Top - 1, c}});
      } else if (a.Bottom < kLastRow) {
        plans.push_back({{a.Bottom + 1, c}, TArea{a.Top, c, a.Bottom, c}});
      }
    }
  });
  for (const TPlan& p : plans) {
    const QString formula = "=" + iName + "(" + ReferenceText(p.Range, 0, {}, iR1C1, p.Target) + ")";
    QString message;
    WriteInput(ioBook, iSheet, p.Target.Row, p.Target.Column, formula, iR1C1, message);
    // The result takes the number format of the last cell in its range and keeps the rest of its
    // own style; style 0 is the start for a cell that does not exist.
    if (const TCellData* last = ioBook.Sheet(iSheet).Find(p.Range.Bottom, p.Range.Right)) {
      const TCellData* target = ioBook.Sheet(iSheet).Find(p.Target.Row, p.Target.Column);
      TStyle style = ioBook.Styles().At(target ? target->Style : 0);
      style.Format = ioBook.Styles().At(last->Style).Format;
      ioBook.SetStyle(iSheet, p.Target.Row, p.Target.Column, ioBook.Styles().Intern(style));
    }
  }
}

void ConvertToValues(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas) {
  // Gathered first, since writing during ForEach would change the cells being walked, and
  // replacing one formula must not affect the value read for another.
  std::vector<std::pair<TCell, TValue>> values;
  ForEachArea(ioBook, iSheet, iAreas, [&](const TArea& a) {
    ioBook.Sheet(iSheet).ForEach(a, [&](std::int32_t r, std::int32_t c, const TCellData& d) {
      if (d.Formula) values.push_back({{r, c}, ioBook.Value(iSheet, r, c)});
    });
  });
  for (const auto& [cell, value] : values) ioBook.SetValue(iSheet, cell.Row, cell.Column, value);
}

// Lists positions, empty ones included, and repeats those shared by overlapping areas. The count
// is taken before anything is listed, so a selection over iLimit returns false with oCells empty.
bool SelectedCells(const TWorkbook& iBook, int iSheet, const std::vector<TArea>& iAreas, std::vector<TCell>& oCells,
                   std::size_t iLimit) {
  oCells.clear();
  std::int64_t count = 0;
  bool tooBig = false;
  ForEachArea(iBook, iSheet, iAreas, [&](const TArea& a) { count += a.CellCount(); });
  if (count > static_cast<std::int64_t>(iLimit)) tooBig = true;
  if (tooBig) return false;
  ForEachArea(iBook, iSheet, iAreas, [&](const TArea& a) {
    for (int r = a.Top; r <= a.Bottom; ++r)
      for (int c = a.Left; c <= a.Right; ++c) oCells.push_back({r, c});
  });
  return true;
}

// A selection too big for SelectedCells returns false before any style has changed. For a cell in
// two overlapping areas iChange runs twice, the second time on its own result.
bool ChangeStyles(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas,
                  const std::function<void(TStyle&)>& iChange) {
  std::vector<TCell> cells;
  if (!SelectedCells(ioBook, iSheet, iAreas, cells)) return false;
  for (const TCell& cell : cells) {
    const TCellData* data = ioBook.Sheet(iSheet).Find(cell.Row, cell.Column);
    // Works on a copy, because cells share the entries of the style table. Intern supplies the
    // index for the changed style.
    TStyle style = ioBook.Styles().At(data ? data->Style : 0);
    iChange(style);
    ioBook.SetStyle(iSheet, cell.Row, cell.Column, ioBook.Styles().Intern(style));
  }
  return true;
}

bool SetFormatCode(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas, const QString& iCode) {
  // The general format is the style's empty format, so that formatted and plain cells share it.
  const std::string code = iCode.compare("GENERAL", Qt::CaseInsensitive) == 0 ? std::string() : iCode.toStdString();
  return ChangeStyles(ioBook, iSheet, iAreas, [&code](TStyle& s) { s.Format = code; });
}

// An unknown item gives an empty text, which SetFormatCode stores just as it does the general
// format.
QString NumberFormatCode(const QString& iItem) {
  static const std::vector<std::pair<const char*, const char*>> codes{
      {"MenuNumberDefault", "GENERAL"},     {"MenuNumberDecimal0", "#,##0"},
      {"MenuNumberDecimal1", "#,##0.0"},    {"MenuNumberDecimal2", "#,##0.00"},
      {"MenuNumberPercent0", "#,##0 %"},    {"MenuNumberPercent1", "#,##0.0 %"},
      {"MenuNumberPercent2", "#,##0.00 %"}, {"MenuNumberText", "@"},
      {"MenuNumberDate", "m/d/yy"},         {"MenuNumberTime", "h:mm"}};
  for (const auto& [item, code] : codes)
    if (iItem == item) return code;
  return {};
}

// In the templates D marks the decimals and the question mark the symbol. Kind 3 with two decimals
// and EUR gives "#,##0.00 EUR;-#,##0.00 EUR". An unknown kind counts as 0, and more than two
// decimals as two.
QString CurrencyFormat(int iCurrencyFormat, int iDecimals, const QString& iSymbol) {
  static const char* const templates[4] = {"?#,##0D;-?#,##0D", "#,##0D?;-#,##0D?", "? #,##0D;-? #,##0D",
                                           "#,##0D ?;-#,##0D ?"};
  const int kind = iCurrencyFormat >= 0 && iCurrencyFormat <= 3 ? iCurrencyFormat : 0;
  const QString decimals = iDecimals <= 0 ? QString() : "." + QString(std::min(iDecimals, 2), '0');
  // Decimals go in before the symbol, as a symbol such as USD contains a D that would be replaced
  // as well.
  QString text = QString::fromLatin1(templates[kind]).replace("D", decimals);
  return text.replace("?", iSymbol, Qt::CaseInsensitive);
}

// Text that is not a whole number, such as 12.5, gives 11; a number outside 1 to 256 moves to the
// nearer end.
int FontSizeOf(const QString& iText) {
  bool ok = false;
  const int size = iText.trimmed().toInt(&ok);
  return std::clamp(ok ? size : 11, 1, 256);
}

// Starts from the focused cell, or the default style if there is none, and clears what differs
// elsewhere in the selection: the name becomes empty, the size -1, a colour kNoColor. Names and
// sizes are compared after the defaults are filled in, so a cell naming the default font equals
// one that names none.
TFontState CommonFont(const TWorkbook& iBook, int iSheet, TCell iFocused, const std::vector<TArea>& iAreas,
                      const QString& iDefaultFont, int iDefaultSize) {
  auto nameOf = [&](const TStyle& s) { return s.FontName.empty() ? iDefaultFont : Q(s.FontName); };
  auto sizeOf = [&](const TStyle& s) { return s.FontSize > 0 ? s.FontSize : iDefaultSize; };
  const TStyle& base = iBook.Styles().At(0);
  TFontState state{nameOf(base), sizeOf(base), base.FillColor, base.FontColor};
  if (iSheet < 0 || iSheet >= iBook.SheetCount()) return state;
  const TSheet& sheet = iBook.Sheet(iSheet);
  if (const TCellData* d = sheet.Find(iFocused.Row, iFocused.Column)) {
    const TStyle& s = iBook.Styles().At(d->Style);
    state = {nameOf(s), sizeOf(s), s.FillColor, s.FontColor};
  }
  // A set flag ends the comparing of its attribute. Once all four are set, compare returns true
  // and no further area is looked at.
  bool nameMixed = false, sizeMixed = false, backMixed = false, fontMixed = false;
  auto compare = [&](const TStyle& s) {
    if (!nameMixed && nameOf(s) != state.Name) nameMixed = true, state.Name.clear();
    if (!sizeMixed && sizeOf(s) != state.Size) sizeMixed = true, state.Size = -1;
    if (!backMixed && s.FillColor != state.BackColor) backMixed = true, state.BackColor = kNoColor;
    if (!fontMixed && s.FontColor != state.FontColor) fontMixed = true, state.FontColor = kNoColor;
    return nameMixed && sizeMixed && backMixed && fontMixed;
  };
  for (const TArea& area : iAreas) {
    const auto cut = LimitAreaToUsedRange(sheet, area);
    if (!cut) continue;
    // Missing cells count with the default style; walking the present ones is enough for them
    // when the area holds fewer cells than positions.
    std::int64_t present = 0;
    bool done = false;
    sheet.ForEach(*cut, [&](std::int32_t, std::int32_t, const TCellData& d) {
      ++present;
      if (!done) done = compare(iBook.Styles().At(d.Style));
    });
    // One comparison with the default style stands for all missing cells: with 3 cells present in
    // A1:A10 it covers the other 7.
    if (!done && present < cut->CellCount()) done = compare(base);
    if (done) break;
  }
  return state;
}

// With iRows, cutting first keeps a whole-column selection from setting a size on every row of the
// sheet; the same holds for columns and whole rows.
void SetSelectionRowColumnSize(TSheet& ioSheet, const std::vector<TArea>& iAreas, bool iRows, int iSize) {
  for (const TArea& whole : iAreas) {
    const auto a = LimitAreaToUsedRange(ioSheet, whole);
    if (!a) continue;
    if (iRows)
      for (int r = a->Top; r <= a->Bottom; ++r) ioSheet.Rows().SetSize(r, iSize);
    else
      for (int c = a->Left; c <= a->Right; ++c) ioSheet.Columns().SetSize(c, iSize);
  }
}

TLinkKind LinkKindOf(const QString& iKey) {
  if (iKey == "sfnXRecord") return lkRecord;
  if (iKey == "sfnXSum" || iKey == "sfnXSumFormat") return lkSum;
  if (iKey == "sfnXCount" || iKey == "sfnXCountFormat") return lkCount;
  return lkValue;
}

// Builds the call with semicolons and quoted texts, doubling the quotes inside them. A sum FN with
// object O, value V and an active filter on F gives FN("O";"V";"F";"?"). A count leaves out the
// value, a map-like choice leaves out the field names, and a map-like count has no filters at all.
// A record takes RowText unquoted and ignores the filters.
QString LinkCall(const TLinkChoice& iChoice) {
  auto quoted = [](const QString& iText) { return "\"" + QString(iText).replace("\"", "\"\"") + "\""; };
  QString call = iChoice.Function + "(" + quoted(iChoice.Object);
  if (iChoice.Kind == lkRecord) return call + ";" + quoted(iChoice.Value) + ";" + iChoice.RowText + ")";
  if (iChoice.Kind != lkCount) call += ";" + quoted(iChoice.Value);
  QStringList filter;
  if (!(iChoice.Kind == lkCount && iChoice.MapLike))
    for (const TLinkFilter& f : iChoice.Filters) {
      if (!f.Active) continue;
      filter << (iChoice.MapLike ? quoted("?") : quoted(f.Field) + ";" + quoted("?"));
    }
  if (!filter.isEmpty()) call += ";" + filter.join(';');
  return call + ")";
}

// Counts below 1 are taken as 1, so the area holds at least one cell. The sums run in 64 bits, as
// a large count added to the start could overflow an int before the clamp.
TArea PictureArea(TCell iFrom, int iColumns, int iRows) {
  TArea a;
  a.Top = std::clamp(iFrom.Row, 0, kLastRow);
  a.Left = std::clamp(iFrom.Column, 0, kLastColumn);
  a.Bottom = int(std::clamp<std::int64_t>(std::int64_t(a.Top) + std::max(1, iRows) - 1, a.Top, kLastRow));
  a.Right = int(std::clamp<std::int64_t>(std::int64_t(a.Left) + std::max(1, iColumns) - 1, a.Left, kLastColumn));
  return a;
}

// Returns columns first, then rows, counting lines until the picture's pixels are covered. With
// columns 64 wide, a width of 100 takes two. Hidden lines are counted although they add no pixels,
// and the result is at least 1.
std::pair<int, int> PictureSpan(const TSheet& iSheet, TCell iFrom, int iWidth, int iHeight) {
  // Hidden lines give no room; a sheet of hidden lines to its end stops at the end.
  auto span = [](const TSizeTree& iSizes, int iFirst, int iLast, int iPixels) {
    int count = 0, covered = 0;
    for (int i = iFirst; i <= iLast; ++i) {
      ++count;
      covered += iSizes.ShownSize(i);
      if (covered >= iPixels) break;
    }
    return std::max(1, count);
  };
  return {span(iSheet.Columns(), iFrom.Column, kLastColumn, iWidth), span(iSheet.Rows(), iFrom.Row, kLastRow, iHeight)};
}

// Adding stops once a total reaches 16,777,216, which spares the rest of a very long area and
// keeps the result within an int.
std::pair<int, int> AreaPixels(const TSheet& iSheet, const TArea& iArea) {
  std::int64_t width = 0, height = 0;
  for (int c = iArea.Left; c <= iArea.Right && width < (1 << 24); ++c) width += iSheet.Columns().ShownSize(c);
  for (int r = iArea.Top; r <= iArea.Bottom && height < (1 << 24); ++r) height += iSheet.Rows().ShownSize(r);
  return {int(width), int(height)};
}

QString CustomColorsText(const std::vector<std::uint32_t>& iColors) {
  QStringList parts;
  for (std::uint32_t c : iColors) parts << QString::number(c & 0xFFFFFF);
  return parts.join(',');
}

// Skips what is no number, lies outside 24 bits or has come before: "255, 255,abc,16777216" gives
// the single colour 255. The order of first appearance is kept.
std::vector<std::uint32_t> CustomColorsOf(const QString& iText, int iLimit) {
  std::vector<std::uint32_t> colors;
  for (const QString& part : iText.split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const qlonglong value = part.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > 0xFFFFFF) continue;
    if (std::find(colors.begin(), colors.end(), std::uint32_t(value)) != colors.end()) continue;
    colors.push_back(std::uint32_t(value));
    if (int(colors.size()) >= iLimit) break;
  }
  return colors;
}

// Puts the colour first and removes its earlier place, so it stays single. With limit 3, adding 3
// to 1, 2, 3 gives 3, 1, 2; adding 4 gives 4, 1, 2 and drops the last. The mask comes first so
// that equal colours compare equal.
void AddCustomColor(std::vector<std::uint32_t>& ioColors, std::uint32_t iColor, int iLimit) {
  iColor &= 0xFFFFFF;
  ioColors.erase(std::remove(ioColors.begin(), ioColors.end(), iColor), ioColors.end());
  ioColors.insert(ioColors.begin(), iColor);
  if (int(ioColors.size()) > iLimit) ioColors.resize(std::size_t(std::max(0, iLimit)));
}

}  // namespace zelq::studio::sheetedit
