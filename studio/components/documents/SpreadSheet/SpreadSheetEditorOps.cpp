#include "SpreadSheet/SpreadSheetEditorOps.h"

#include <QStringList>
#include <algorithm>

#include "zelq/model/Language.h"

namespace zelq::studio::sheetedit {

using namespace zelq::sheet;

namespace {

QString Q(const std::string& iText) { return QString::fromStdString(iText); }

bool ReferenceChar(QChar iChar) {
  return iChar == '$' || (iChar >= '0' && iChar <= '9') || (iChar >= 'A' && iChar <= 'Z') ||
         (iChar >= 'a' && iChar <= 'z');
}

// Runs iVisit for every position of every area (each cut to the used range).
template <typename F>
void ForEachArea(const TWorkbook& iBook, int iSheet, const std::vector<TArea>& iAreas, F&& iVisit) {
  if (iSheet < 0 || iSheet >= iBook.SheetCount()) return;
  for (const TArea& area : iAreas)
    if (const auto cut = LimitAreaToUsedRange(iBook.Sheet(iSheet), area)) iVisit(*cut);
}

}  // namespace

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

std::optional<TArea> LimitAreaToUsedRange(const TSheet& iSheet, const TArea& iArea) {
  TArea area = iArea;
  if (area.WholeColumns() || area.WholeRows()) {
    const auto used = iSheet.UsedArea();
    if (!used) return std::nullopt;
    if (area.WholeColumns()) area.Bottom = used->Bottom;
    if (iArea.WholeRows()) area.Right = used->Right;
    if (area.Bottom < area.Top || area.Right < area.Left) return std::nullopt;
  }
  return area;
}

std::optional<TLineText> ToggleAbsoluteReference(const TLineText& iLine, bool iR1C1) {
  if (iR1C1) return std::nullopt;
  const QString& text = iLine.Text;
  int begin = std::clamp(iLine.Start, 0, int(text.size()));
  int end = std::clamp(begin + std::max(0, iLine.Length), begin, int(text.size()));
  while (begin > 0 && ReferenceChar(text[begin - 1])) --begin;
  while (end < text.size() && ReferenceChar(text[end])) ++end;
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
  int digits = 0;
  while (digits < bare.size() && bare[digits].isLetter()) ++digits;
  const QString letters = bare.left(digits);
  const QString number = bare.mid(digits);
  bool ok = false;
  const int row = number.toInt(&ok);
  const int column = ColumnOfLetters(letters.toStdString());
  if (letters.isEmpty() || !ok || number.isEmpty() ||
      !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }) || column < 0 || row < 1 ||
      row > kRowCount)
    return std::nullopt;
  const QString written = ReferenceText(CellArea(row - 1, column), flags);
  TLineText result;
  result.Text = text.left(begin) + written + text.mid(end);
  if (iLine.Length == 0) {
    result.Start = begin + int(written.size());
    result.Length = 0;
  } else {
    result.Start = begin;
    result.Length = int(written.size());
  }
  return result;
}

bool ReferenceExpected(const QString& iText, int iCaret) {
  if (!iText.startsWith('=')) return false;
  int i = std::min(iCaret, int(iText.size())) - 1;
  while (i >= 0 && iText[i].isSpace()) --i;
  if (i < 0) return false;
  return QStringLiteral("!&(*+-./:;<=>^").contains(iText[i]);
}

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

bool WriteInput(TWorkbook& ioBook, int iSheet, int iRow, int iColumn, const QString& iText, bool iR1C1,
                QString& oMessage) {
  if (iSheet < 0 || iSheet >= ioBook.SheetCount()) return false;
  TParseError error;
  if (iText.size() > 1 && iText.startsWith('=') && iR1C1) {
    TFormula formula;
    TFormulaContext context = ioBook.Context(iSheet, {iRow, iColumn});
    context.R1C1 = true;
    if (TFormula::Parse(iText.toStdString(), context, formula, &error)) {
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

bool Fill(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas, TFillDirection iDirection,
          QString& oMessage) {
  if (iAreas.size() > 1) {
    oMessage = model::LnStr("Multiple arrays selected.");
    return false;
  }
  if (iAreas.empty() || iSheet < 0 || iSheet >= ioBook.SheetCount()) return true;
  const bool vertical = iDirection == fdDown || iDirection == fdUp;
  const TArea& whole = iAreas.front();
  if (vertical ? whole.Top == whole.Bottom : whole.Left == whole.Right) return true;
  const auto cut = LimitAreaToUsedRange(ioBook.Sheet(iSheet), whole);
  if (!cut) return true;
  const TArea a = *cut;
  const bool autoCalc = ioBook.AutoCalc;
  ioBook.AutoCalc = false;
  if (vertical) {
    const int from = iDirection == fdDown ? a.Top : a.Bottom;
    for (int c = a.Left; c <= a.Right; ++c) ioBook.FillCells(iSheet, {from, c}, TArea{a.Top, c, a.Bottom, c});
  } else {
    const int from = iDirection == fdRight ? a.Left : a.Right;
    for (int r = a.Top; r <= a.Bottom; ++r) ioBook.FillCells(iSheet, {r, from}, TArea{r, a.Left, r, a.Right});
  }
  ioBook.AutoCalc = autoCalc;
  if (autoCalc) ioBook.Recalculate();
  return true;
}

void InsertAutoFunction(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas, const QString& iName,
                        bool iR1C1) {
  struct TPlan {
    TCell Target;
    TArea Range;
  };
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
    if (const TCellData* last = ioBook.Sheet(iSheet).Find(p.Range.Bottom, p.Range.Right)) {
      const TCellData* target = ioBook.Sheet(iSheet).Find(p.Target.Row, p.Target.Column);
      TStyle style = ioBook.Styles().At(target ? target->Style : 0);
      style.Format = ioBook.Styles().At(last->Style).Format;
      ioBook.SetStyle(iSheet, p.Target.Row, p.Target.Column, ioBook.Styles().Intern(style));
    }
  }
}

void ConvertToValues(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas) {
  std::vector<std::pair<TCell, TValue>> values;
  ForEachArea(ioBook, iSheet, iAreas, [&](const TArea& a) {
    ioBook.Sheet(iSheet).ForEach(a, [&](std::int32_t r, std::int32_t c, const TCellData& d) {
      if (d.Formula) values.push_back({{r, c}, ioBook.Value(iSheet, r, c)});
    });
  });
  for (const auto& [cell, value] : values) ioBook.SetValue(iSheet, cell.Row, cell.Column, value);
}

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

bool ChangeStyles(TWorkbook& ioBook, int iSheet, const std::vector<TArea>& iAreas,
                  const std::function<void(TStyle&)>& iChange) {
  std::vector<TCell> cells;
  if (!SelectedCells(ioBook, iSheet, iAreas, cells)) return false;
  for (const TCell& cell : cells) {
    const TCellData* data = ioBook.Sheet(iSheet).Find(cell.Row, cell.Column);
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

QString CurrencyFormat(int iCurrencyFormat, int iDecimals, const QString& iSymbol) {
  static const char* const templates[4] = {"?#,##0D;-?#,##0D", "#,##0D?;-#,##0D?", "? #,##0D;-? #,##0D",
                                           "#,##0D ?;-#,##0D ?"};
  const int kind = iCurrencyFormat >= 0 && iCurrencyFormat <= 3 ? iCurrencyFormat : 0;
  const QString decimals = iDecimals <= 0 ? QString() : "." + QString(std::min(iDecimals, 2), '0');
  QString text = QString::fromLatin1(templates[kind]).replace("D", decimals);
  return text.replace("?", iSymbol, Qt::CaseInsensitive);
}

int FontSizeOf(const QString& iText) {
  bool ok = false;
  const int size = iText.trimmed().toInt(&ok);
  return std::clamp(ok ? size : 11, 1, 256);
}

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
    if (!done && present < cut->CellCount()) done = compare(base);
    if (done) break;
  }
  return state;
}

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

}  // namespace zelq::studio::sheetedit
