/*
 * Reads RTF bytes in one pass and builds from them the body and headers of a rich document. A loop
 * cuts the input into braces, control words, symbols and characters. Each open group has a state
 * copied from its parent, so formatting set inside a group ends with it, and the state's
 * destination decides what its characters mean. Body text gathers in a buffer, which is inserted
 * before a word, a brace or a line break can change its format. Pictures, shapes and fields
 * collect in records and are inserted when their group closes, under the enclosing group's state.
 * Tables grow only as content for them arrives.
 */
#include "zelq/richtext/RtfReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "FormatNames.h"
#include "zelq/richtext/RichFields.h"

namespace zelq::richtext {

namespace {

// The most groups kept on the state stack. The 257th open group and what stands in it are counted
// and read over, not pushed.
constexpr int MaxDepth = 256;

// Code page 1252's characters 0x80-0x9F; the rest of the page is Latin-1.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up equal their Unicode code, so just the 32 between need the
// table. Byte 0x93 takes entry 0x13, the 19th counted from 0, which is 0x201C.
QChar FromCp1252(unsigned char iByte) {
  if (iByte >= 0x80 && iByte < 0xA0) return QChar(Cp1252High[iByte - 0x80]);
  return QChar(iByte);
}

// What the characters of a group mean. Inner groups inherit the value until a destination word of
// their own changes it.
enum TDest {
  dBody,  // text of the body, a header, a table cell or a hyperlink's result
  dSkip,  // read over
  dFontTable,
  dColorTable,
  dStyleSheet,
  dListTable,
  dListOverrideTable,
  dFieldCode,
  dFieldResultText,  // a field object's result, kept as its text
  dPicture,
  dShape,
  dShapeName,
  dShapeValue,
  dBookmark,
};

struct TPicture {
  QByteArray Hex;
  QByteArray Binary;
  QByteArray Format;  // "png", "jpeg" or empty for another kind
  // The goal sizes are in twips and win over Width and Height, which EndPicture uses as pixels.
  // The scales are percentages applied to whichever was chosen.
  int GoalWidth = 0, GoalHeight = 0, Width = 0, Height = 0, ScaleX = 100, ScaleY = 100;
};

struct TShape {
  QString Name;
  int Wrap = 0;
  // The edges are in twips. They size the picture only where right lies beyond left and bottom
  // beyond top.
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  QString PropertyName, PropertyValue;
  bool HasPicture = false;
  bool Background = false;  // the document's background, whose fill is the page colour
  // A 24-bit colour with red in its lowest byte, or -1 while no fill was named.
  int Fill = -1;
  QTextImageFormat Picture;
};

// A field's instruction and result as they are read. Format is the character format of the
// result's first character, or the one in force at the result's end if it had no text.
struct TField {
  QString Code;
  QString Result;
  bool HaveFormat = false;
  QTextCharFormat Format;
};

// The paragraph properties in force, which \pard resets as a whole. They reach the document only
// when the paragraph ends.
struct TPara {
  QTextBlockFormat Block;
  int List = 0;  // \ls, 0 none
  int Level = 0;
  bool InTable = false;
  bool PageBreak = false;
};

struct TList {
  std::vector<int> LevelFormats;  // \levelnfc per level
};

// Where text goes: the body or a header, with its table in the making.
struct TTarget {
  QTextDocument* Document = nullptr;
  QTextCursor Cursor;
  QTextTable* Table = nullptr;
  int Row = 0, Column = 0;
  // Set by \row and \trowd, while the row itself is appended by EnterContent once something
  // arrives for it. The last \row of a table therefore adds no empty row.
  bool RowPending = false;
  // Set by \cell: the cursor stays in the finished cell until content comes for the next one.
  bool CellPending = false;
  // The first finished row that has \cellx values fixes the column widths of the whole table;
  // later rows do not change them.
  bool WidthsSet = false;
  std::vector<int> CellRight;  // \cellx of the row being defined
  // The cells' sides (top, left, bottom, right) in pixels, -1 not named, for the cell being
  // defined, each defined cell of the row, and each row read; the side \brdr… words describe.
  std::array<int, 4> CellSides{-1, -1, -1, -1};
  std::vector<std::array<int, 4>> RowSides;
  std::vector<std::vector<std::array<int, 4>>> TableSides;
  // The cells' fills (\clcbpat) the same way, invalid for none.
  QColor CellFill;
  std::vector<QColor> RowFills;
  TTableFills TableFills;
  int Side = -1;
  QStringList PendingBookmarks;
  // Left by \page for the paragraph after it, since the break is a property of the block that
  // starts the new page.
  bool PendingPageBreak = false;
  // The instruction of a table of contents whose result ended inside the open paragraph, which
  // is its last entry (the document's last paragraph has no \par of its own).
  QString TocTail;
  // Keyed by \ls and \ilvl, so paragraphs of one list and level join the same QTextList even with
  // other text between them.
  std::map<std::pair<int, int>, QTextList*> Lists;
};

// What one open group knows. Push copies it to the inner group and Pop throws it away, which is
// how RTF restores the outer formatting at a closing brace.
struct TState {
  TDest Dest = dBody;
  TTarget* Target = nullptr;
  QTextCharFormat Char;
  TPara Para;
  int Uc = 1;
  QString Href;
  // Owned by the reader, valid while this group or an inner one is open.
  TField* Field = nullptr;
  TShape* Shape = nullptr;
  TPicture* Picture = nullptr;
  TField* OwnedField = nullptr;  // the field this group began, which its end inserts
  // Marks the group that began the record. Inner groups inherit the pointers but not these flags,
  // so a record is finished once, at the end of its own group.
  bool OwnsShape = false, OwnsPicture = false, OwnsProperty = false;
  bool OwnsList = false;
  // Table entries: the number being defined.
  int EntryNumber = -1;
  int OutlineLevel = -1;
  bool Background = false;
  bool Toc = false;  // in the result of a table of contents, whose paragraphs are its entries
  QString TocCode;
};

class TReader {
public:
  TReader(const QByteArray& iBytes, TRichDocument& ioDocument) : FIn(iBytes), FDocument(ioDocument) {}

  TRtfReadResult Run();

private:
  // Borrowed like the document below, so the bytes must outlive the reader.
  const QByteArray& FIn;
  TRichDocument& FDocument;
  int FPos = 0;
  std::vector<TState> FStates;
  int FSkippedDepth = 0;  // groups beyond the limit, read over
  int FSkipChars = 0;     // fallback characters after \u still to skip
  QString FText;          // body text not yet inserted
  TTarget FBody;
  std::array<std::unique_ptr<TTarget>, HeaderKindCount> FHeaders;
  // The records are held by pointer because the states keep raw pointers to them, which must stay
  // valid while these vectors grow. They are freed only with the reader.
  std::vector<std::unique_ptr<TField>> FFields;
  std::vector<std::unique_ptr<TShape>> FShapes;
  std::vector<std::unique_ptr<TPicture>> FPictures;
  std::map<int, QString> FFonts;
  std::vector<QColor> FColors;
  std::map<int, int> FStyleOutline;
  std::map<int, TList> FListDefinitions;  // by \listid
  std::map<int, int> FListOverrides;      // \ls to \listid
  // Gathered here until the \list group ends, because the \listid it is stored under may come
  // after its levels.
  TList FListInMaking;
  int FListIdInMaking = 0;
  int FOverrideList = 0, FOverrideNumber = 0;
  // The text of the font name or bookmark being read; both destinations share it, so \f and
  // \bkmkstart clear it before they begin.
  QString FEntryText;
  int FDefaultFont = 0;
  // Set by \* and used up by the next control word. A new group clears it.
  bool FStarred = false;

  // Needs at least one open group. The reference it returns is invalid after a Push or Pop.
  TState& State() { return FStates.back(); }
  void Push();
  void Pop();
  void Word(const QByteArray& iWord, bool iHasParam, int iParam);
  void Symbol(char iSymbol);
  void Char(QChar iChar);
  void Flush();
  void InsertText(const QString& iText);
  void EndParagraph(bool iPageBreak);
  void EnterContent();
  void EnterCell();
  void ApplyParagraph(TTarget& ioTarget, const TPara& iPara);
  void ApplyCellSides(TTarget& ioTarget);
  void EndRow();
  void CloseTable(TTarget& ioTarget);
  void EndPicture(TPicture& iPicture);
  void InsertImage(const QTextImageFormat& iFormat);
  void EndField(TField& iField);
  void EndShape(TShape& iShape);
  QTextCharFormat PlainFormat() const;
  void SetDest(TDest iDest) { State().Dest = iDest; }
  bool InBody() const { return FStates.back().Dest == dBody; }
};

// The format of \plain and of a fresh body or header: 12 points, the RTF default of \fs24, with no
// family named so that the document's default font applies.
QTextCharFormat TReader::PlainFormat() const {
  QTextCharFormat format;
  format.setFontPointSize(12);
  return format;
}

TRtfReadResult TReader::Run() {
  TRtfReadResult result;
  int start = 0;
  while (start < FIn.size() && QChar::isSpace(uchar(FIn[start]))) ++start;
  // This is the only input refused outright, and it is refused before the reader has written
  // anything. Input that breaks off later still gives a result with Ok set.
  if (!FIn.mid(start, 5).startsWith("{\\rtf")) {
    result.Error = QStringLiteral("The text is no RTF.");
    return result;
  }
  result.Ok = true;
  FPos = start;
  FBody.Document = FDocument.Body();
  FBody.Cursor = QTextCursor(FBody.Document);
  // Set by the brace that closes the first group. Bytes after it are not read.
  bool closed = false;
  while (FPos < FIn.size() && !closed) {
    const char c = FIn[FPos];
    if (c == '{') {
      ++FPos;
      // Text gathered so far belongs to the outer group and must go in before the state changes.
      Flush();
      // Once a group is passed over, the groups inside it have to be counted too, or their closing
      // braces would pop states that belong to outer groups.
      if (FStates.size() >= MaxDepth || FSkippedDepth > 0) {
        ++FSkippedDepth;
        continue;
      }
      Push();
      continue;
    }
    if (c == '}') {
      ++FPos;
      Flush();
      if (FSkippedDepth > 0) {
        --FSkippedDepth;
        continue;
      }
      // A closing brace too many is passed over.
      if (FStates.empty()) continue;
      Pop();
      if (FStates.empty()) closed = true;
      continue;
    }
    if (c == '\\') {
      ++FPos;
      if (FPos >= FIn.size()) break;
      const char n = FIn[FPos];
      if (std::isalpha(uchar(n))) {
        // A control word is a run of at most 32 letters, then an optional number, then an optional
        // space. For "\li-360 x" the word is "li", the parameter -360, and the text goes on with
        // "x".
        const int begin = FPos;
        while (FPos < FIn.size() && std::isalpha(uchar(FIn[FPos])) && FPos - begin < 32) ++FPos;
        const QByteArray word = FIn.mid(begin, FPos - begin);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        // A minus sign counts as part of the number only with a digit behind it; otherwise it is
        // left as text.
        if (FPos < FIn.size() && FIn[FPos] == '-' && FPos + 1 < FIn.size() && std::isdigit(uchar(FIn[FPos + 1]))) {
          negative = true;
          ++FPos;
        }
        int digits = 0;
        while (FPos < FIn.size() && std::isdigit(uchar(FIn[FPos]))) {
          // Only the first ten digits count, so the sum stays far inside 64 bits, but the rest are
          // still consumed. \fs99999999999 gives 9999999999, which the bound below brings down to
          // 2147483647.
          if (digits++ < 10) param = param * 10 + (FIn[FPos] - '0');
          hasParam = true;
          ++FPos;
        }
        // One space ends the word and is not text. A second space would be.
        if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
        param = qBound<long long>(-2147483647LL, negative ? -param : param, 2147483647LL);
        if (FSkippedDepth > 0 || FStates.empty()) {
          // Raw bytes stay raw even where they are read over.
          if (word == "bin" && hasParam && param > 0) FPos += int(qMin<long long>(param, FIn.size() - FPos));
          continue;
        }
        Word(word, hasParam, int(param));
      } else {
        ++FPos;
        if (FSkippedDepth > 0 || FStates.empty()) continue;
        Symbol(n);
      }
      continue;
    }
    ++FPos;
    // Bare line breaks are layout of the RTF source, not text, and they do not use up a fallback
    // character either.
    if (c == '\r' || c == '\n' || FSkippedDepth > 0 || FStates.empty()) continue;
    if (FSkipChars > 0) {
      --FSkipChars;
      continue;
    }
    Char(FromCp1252(uchar(c)));
  }
  Flush();
  // What the groups left open hold is kept.
  while (!FStates.empty()) Pop();
  // Input cut short is a partial success: Ok stays true, Complete is false and Error says why,
  // with the text read so far in the document.
  result.Complete = closed;
  if (!closed) result.Error = QStringLiteral("The RTF text ends before its last group closes.");
  // A table still open has its borders and fills only in the target. Closing it is what writes
  // them to the table.
  for (TTarget* target : {&FBody}) {
    CloseTable(*target);
  }
  for (auto& header : FHeaders)
    if (header) CloseTable(*header);
  return result;
}

void TReader::Push() {
  if (FStates.empty()) {
    TState first;
    first.Target = &FBody;
    first.Char = PlainFormat();
    FStates.push_back(first);
  } else {
    // The inner group starts with all of its parent's state and then gives up what belongs to one
    // group alone. If it kept the ownership, its end would insert the parent's field, shape or
    // picture as well.
    TState next = FStates.back();
    next.OwnedField = nullptr;
    next.OwnsShape = next.OwnsPicture = next.OwnsProperty = next.OwnsList = false;
    next.EntryNumber = -1;
    next.OutlineLevel = -1;
    FStates.push_back(next);
  }
  FStarred = false;
}

// Ends the innermost group in two stages. What needs the ending state, such as the last paragraph
// and the table entries, is done while it is still on the stack. The picture, shape or field it
// owns follows after pop_back, because those are placed by the state of the enclosing group.
void TReader::Pop() {
  TState ending = FStates.back();
  // A paragraph a header ends without \par still ends there.
  const bool targetEnds =
      FStates.size() == 1 || (FStates.size() >= 2 && ending.Target != FStates[FStates.size() - 2].Target);
  if (targetEnds && ending.Dest == dBody) {
    // Moves the cursor behind a finished table first, so that the format below goes to the
    // paragraph after it and not to the table's last cell.
    if (!ending.Para.InTable) CloseTable(*ending.Target);
    ApplyParagraph(*ending.Target, ending.Para);
  }
  switch (ending.Dest) {
    case dFontTable:
      // Stores a name whose group closes without the usual semicolon. After a semicolon the entry
      // number is already -1, so nothing is stored twice.
      if (ending.EntryNumber >= 0 && !FEntryText.trimmed().isEmpty())
        FFonts[ending.EntryNumber] = CleanText(FEntryText).trimmed();
      // True when the font table itself ends, not one of its inner groups. The font named by \deff
      // then becomes the body's default, which needs \deff to have been read before the table.
      // With \deff0 and {\f0 Arial;} the default becomes Arial.
      if (FStates.size() >= 2 && FStates[FStates.size() - 2].Dest != dFontTable) {
        const auto font = FFonts.find(FDefaultFont);
        if (font != FFonts.end())
          for (QTextDocument* document : {FDocument.Body()}) {
            QFont base = document->defaultFont();
            base.setFamilies({font->second});
            document->setDefaultFont(base);
          }
      }
      break;
    case dBookmark:
      if (FStates.size() >= 2 && !FEntryText.trimmed().isEmpty())
        FStates[FStates.size() - 2].Target->PendingBookmarks << CleanText(FEntryText).trimmed();
      break;
    case dStyleSheet:
      // Only styles with an outline level are remembered, for \s to turn their paragraphs into
      // headings.
      if (ending.EntryNumber >= 0 && ending.OutlineLevel >= 0) FStyleOutline[ending.EntryNumber] = ending.OutlineLevel;
      break;
    default: break;
  }
  if (ending.OwnsList) FListDefinitions[FListIdInMaking] = FListInMaking;
  // Inner groups inherit this destination, so the first to end after \ls stores the pair, and the
  // reset to 0 keeps the outer ones from storing it again. {\listoverride\listid7\ls1} maps list 1
  // to definition 7.
  if (ending.Dest == dListOverrideTable && FOverrideNumber > 0) {
    FListOverrides[FOverrideNumber] = FOverrideList;
    FOverrideNumber = 0;
  }
  // A result without text still gives the field its format.
  if (ending.Dest == dFieldResultText && ending.Field && !ending.Field->HaveFormat) {
    ending.Field->Format = ending.Char;
    ending.Field->HaveFormat = true;
  }
  // The \sp group ends, so its name and value are both complete whatever inner groups they came
  // in. They are cleared for the shape's next property.
  if (ending.OwnsProperty && ending.Shape) {
    TShape& shape = *ending.Shape;
    if (shape.PropertyName.trimmed() == QLatin1String("wzName")) shape.Name = shape.PropertyValue;
    if (shape.PropertyName.trimmed() == QLatin1String("fillColor")) {
      bool ok = false;
      const int fill = shape.PropertyValue.trimmed().toInt(&ok);
      if (ok && fill >= 0) shape.Fill = fill & 0xFFFFFF;
    }
    shape.PropertyName.clear();
    shape.PropertyValue.clear();
  }
  FStates.pop_back();
  // A block's length includes its separator, so more than 1 means that text stands in the open
  // paragraph. Its instruction is left for the next ApplyParagraph, which would otherwise no
  // longer know that the paragraph is an entry.
  if (ending.Toc && ending.Target == &FBody && (FStates.empty() || !State().Toc) && FBody.Cursor.block().length() > 1)
    FBody.TocTail = ending.TocCode;
  if (ending.OwnsPicture) EndPicture(*ending.Picture);
  if (ending.OwnsShape) EndShape(*ending.Shape);
  if (ending.OwnedField) EndField(*ending.OwnedField);
  FSkipChars = 0;
}

// Inserts the gathered body text as one run with the current format. The callers do this before
// anything can change that format, so it holds for every character in the buffer.
void TReader::Flush() {
  if (FText.isEmpty()) return;
  QString text;
  text.swap(FText);
  InsertText(text);
}

// Adds one character to whatever the group's destination is building. Body text only joins the
// buffer here; the other destinations write to their record or entry at once.
void TReader::Char(QChar iChar) {
  TState& state = State();
  // A destination's record may be gone where groups nest oddly: its text is then dropped.
  if (((state.Dest == dFieldCode || state.Dest == dFieldResultText) && !state.Field) ||
      (state.Dest == dPicture && !state.Picture) ||
      ((state.Dest == dShapeName || state.Dest == dShapeValue) && !state.Shape))
    return;
  switch (state.Dest) {
    case dBody: FText += iChar; return;
    case dFieldCode: state.Field->Code += iChar; return;
    case dFieldResultText:
      if (!state.Field->HaveFormat) {
        state.Field->Format = state.Char;
        state.Field->HaveFormat = true;
      }
      state.Field->Result += iChar;
      return;
    case dPicture:
      // Only hex digits are kept, so spaces among a picture's data do no harm.
      if (iChar.unicode() < 128 && std::isxdigit(iChar.unicode())) state.Picture->Hex += char(iChar.unicode());
      return;
    case dShapeName: state.Shape->PropertyName += iChar; return;
    case dShapeValue: state.Shape->PropertyValue += iChar; return;
    case dBookmark: FEntryText += iChar; return;
    case dFontTable:
      // A semicolon ends a font entry. Clearing the text and number keeps the group's end from
      // storing it again.
      if (iChar == QLatin1Char(';')) {
        if (state.EntryNumber >= 0 && !FEntryText.trimmed().isEmpty())
          FFonts[state.EntryNumber] = CleanText(FEntryText).trimmed();
        FEntryText.clear();
        state.EntryNumber = -1;
      } else {
        FEntryText += iChar;
      }
      return;
    case dColorTable:
      if (iChar == QLatin1Char(';')) {
        // The colour in the making is kept as the state's foreground, and an entry without
        // components is stored as an invalid colour. {\colortbl;\red255\green0\blue0;} thus stores
        // an invalid colour at 0 and red at 1, where \cf1 looks it up.
        FColors.push_back(state.Char.foreground().style() == Qt::NoBrush ? QColor() : state.Char.foreground().color());
        state.Char.clearForeground();
      }
      return;
    default: return;
  }
}

// Handles a backslash followed by something other than a letter. FPos already stands behind that
// character.
void TReader::Symbol(char iSymbol) {
  switch (iSymbol) {
    case '\\':
    case '{':
    case '}': Char(QLatin1Char(iSymbol)); return;
    // These three are the no-break space, the soft hyphen and the no-break hyphen.
    case '~': Char(QChar(0x00A0)); return;
    case '-': Char(QChar(0x00AD)); return;
    case '_': Char(QChar(0x2011)); return;
    case '*': FStarred = true; return;
    // A backslash before a line break means \par. Of a CR LF pair the CR comes here and Run passes
    // over the LF.
    case '\r':
    case '\n':
      Flush();
      if (InBody()) EndParagraph(false);
      return;
    // Two hex digits name a byte of the code page: \'93 is 0x93 and becomes 0x201C. The whole
    // escape counts as one fallback character.
    case '\'': {
      if (FPos + 2 <= FIn.size()) {
        bool ok = false;
        const int byte = FIn.mid(FPos, 2).toInt(&ok, 16);
        FPos += 2;
        if (FSkipChars > 0) {
          --FSkipChars;
          return;
        }
        if (ok) Char(FromCp1252(uchar(byte)));
      } else {
        FPos = int(FIn.size());
      }
      return;
    }
    default: return;
  }
}

void TReader::InsertText(const QString& iRead) {
  TState& state = State();
  if (state.Dest != dBody) return;
  const QString iText = CleanText(iRead);
  // Leaves before EnterContent, so text with nothing left after cleaning opens no table, row or
  // cell.
  if (iText.isEmpty()) return;
  // This may start or close a table or move to another cell, so it has to come before the cursor
  // is used.
  EnterContent();
  TTarget& target = *state.Target;
  QTextCharFormat format = state.Char;
  if (!state.Href.isEmpty()) {
    format.setAnchor(true);
    format.setAnchorHref(state.Href);
  }
  // Bookmarks wait for the next text in their target and become its anchor names. Clearing them
  // ties each to that one run.
  if (!target.PendingBookmarks.isEmpty()) {
    format.setAnchor(true);
    format.setAnchorNames(target.PendingBookmarks);
    target.PendingBookmarks.clear();
  }
  target.Cursor.insertText(iText, format);
}

// Content arrives: a table starts or ends, a row or a cell is entered.
void TReader::EnterContent() {
  // The words \cell and \row only set flags; the table follows them here, when text, a paragraph
  // end, a picture or a field needs a place. A paragraph outside any table closes the open one,
  // and one inside it starts a table or carries out the pending row and cell moves.
  TState& state = State();
  TTarget& target = *state.Target;
  if (!state.Para.InTable) {
    CloseTable(target);
    return;
  }
  if (!target.Table) {
    // A new table has one row and as many columns as \cellx named, but at least one. Three \cellx
    // give 1 by 3; EnterCell widens it if more cells come.
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    // A table of the kit stands in its own paragraph: the empty one before it is its place.
    target.Table = target.Cursor.insertTable(1, qMax<int>(1, int(target.CellRight.size())), format);
    target.Row = 0;
    target.Column = 0;
    target.RowPending = false;
    target.WidthsSet = false;
    EnterCell();
    return;
  }
  if (target.RowPending) {
    target.Table->appendRows(1);
    target.Row = target.Table->rows() - 1;
    target.Column = 0;
    target.RowPending = false;
    // The cursor still stands in the previous row, so the new row's first cell has to be entered
    // as well.
    target.CellPending = true;
  }
  if (target.CellPending) EnterCell();
}

// Needs an open table. It puts the cursor in the cell at Row and Column and adds columns where the
// row has more cells than the table: column 3 of a 3-column table adds 3 - 3 + 1 = 1.
void TReader::EnterCell() {
  TTarget& target = *State().Target;
  target.CellPending = false;
  if (target.Column >= target.Table->columns())
    target.Table->appendColumns(target.Column - target.Table->columns() + 1);
  target.Cursor = target.Table->cellAt(target.Row, target.Column).firstCursorPosition();
}

// Needs an open table. The collected sides and fills are swapped out of the target, which leaves
// them empty for the next table.
void TReader::ApplyCellSides(TTarget& ioTarget) {
  std::vector<std::vector<std::array<int, 4>>> sides;
  sides.swap(ioTarget.TableSides);
  ApplyTableSides(*ioTarget.Table, sides);
  TTableFills fills;
  fills.swap(ioTarget.TableFills);
  ApplyTableFills(*ioTarget.Table, fills);
}

// Does nothing without an open table, so callers need not check. Row, column and flags are left as
// they are, because EnterContent resets them when it inserts the next table.
void TReader::CloseTable(TTarget& ioTarget) {
  if (!ioTarget.Table) return;
  ApplyCellSides(ioTarget);
  QTextCursor after = ioTarget.Table->lastCursorPosition();
  after.movePosition(QTextCursor::NextBlock);
  ioTarget.Cursor = after;
  ioTarget.Table = nullptr;
}

// Gives the block at the cursor its final format and its place in a list. It also uses up what was
// left waiting for this paragraph: the table of contents mark and the page break.
void TReader::ApplyParagraph(TTarget& ioTarget, const TPara& iPara) {
  QTextBlockFormat block = iPara.Block;
  if (!FStates.empty() && State().Toc && &ioTarget == &FBody) {
    block.setProperty(fpTocEntry, true);
    block.setProperty(fpTocCode, State().TocCode);
  } else if (!ioTarget.TocTail.isNull()) {
    block.setProperty(fpTocEntry, true);
    block.setProperty(fpTocCode, ioTarget.TocTail);
  }
  ioTarget.TocTail = QString();
  if (ioTarget.PendingPageBreak || iPara.PageBreak) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  ioTarget.PendingPageBreak = false;
  // List membership is stored in the block's format, so this replacement has to come before the
  // paragraph is added to a list.
  ioTarget.Cursor.setBlockFormat(block);
  if (iPara.List > 0) {
    const auto key = std::make_pair(iPara.List, iPara.Level);
    auto found = ioTarget.Lists.find(key);
    if (found != ioTarget.Lists.end()) {
      found->second->add(ioTarget.Cursor.block());
    } else {
      QTextListFormat format;
      // The number format is found in steps: \ls leads to the override, that to the definition by
      // \listid, and that to the level. If a link is missing or the level is not defined, 23
      // stands.
      int levelFormat = 23;
      const auto over = FListOverrides.find(iPara.List);
      const auto definition = FListDefinitions.find(over != FListOverrides.end() ? over->second : -1);
      if (definition != FListDefinitions.end() && iPara.Level < int(definition->second.LevelFormats.size()))
        levelFormat = definition->second.LevelFormats[iPara.Level];
      format.setStyle(ListStyleOf(levelFormat));
      format.setIndent(iPara.Level + 1);
      ioTarget.Lists[key] = ioTarget.Cursor.createList(format);
    }
  }
}

// RTF paragraph properties count as they are at \par, so the block is formatted when it ends. The
// new block gets an empty format until its own end.
void TReader::EndParagraph(bool iPageBreak) {
  TState& state = State();
  EnterContent();
  TTarget& target = *state.Target;
  ApplyParagraph(target, state.Para);
  target.Cursor.insertBlock(QTextBlockFormat(), state.Char);
  // Set after ApplyParagraph, which uses up the break meant for the paragraph just ended.
  target.PendingPageBreak = iPageBreak;
}

// Files the row's borders and fills under its row number for CloseTable to apply. The row after it
// is only marked as pending.
void TReader::EndRow() {
  TTarget& target = *State().Target;
  if (!target.Table) return;
  if (int(target.TableSides.size()) <= target.Row) target.TableSides.resize(target.Row + 1);
  target.TableSides[target.Row] = target.RowSides;
  if (int(target.TableFills.size()) <= target.Row) target.TableFills.resize(target.Row + 1);
  target.TableFills[target.Row] = target.RowFills;
  if (!target.WidthsSet && !target.CellRight.empty()) {
    QList<QTextLength> widths;
    int left = 0;
    // The \cellx values are right edges, so a width is the distance from the edge before. 1440 and
    // 4320 give columns of 1440 and 2880 twips; an edge that does not advance gives 1 twip.
    for (int right : target.CellRight) {
      widths << QTextLength(QTextLength::FixedLength, TwipsToPixels(qMax(1, right - left)));
      left = right;
    }
    while (widths.size() < target.Table->columns()) widths << QTextLength(QTextLength::VariableLength, 0);
    QTextTableFormat format = target.Table->format();
    // More \cellx values than the table has columns are cut off here.
    format.setColumnWidthConstraints(widths.mid(0, target.Table->columns()));
    target.Table->setFormat(format);
    target.WidthsSet = true;
  }
  target.RowPending = true;
}

void TReader::EndPicture(TPicture& iPicture) {
  // Raw \bin data is preferred to hex digits when a picture has both.
  QByteArray bytes = iPicture.Binary.isEmpty() ? QByteArray::fromHex(iPicture.Hex) : iPicture.Binary;
  QByteArray format = iPicture.Format;
  // The declared kind is kept only if the image reader can open the bytes and tell their size.
  // Otherwise the format is emptied and a placeholder of the same extent takes the picture's
  // place.
  if (!format.isEmpty()) {
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, format);
    if (!reader.canRead() || !reader.size().isValid())
      format.clear();
    else if (iPicture.Width <= 0 || iPicture.Height <= 0) {
      iPicture.Width = reader.size().width();
      iPicture.Height = reader.size().height();
    }
  }
  double width = iPicture.GoalWidth > 0 ? TwipsToPixels(iPicture.GoalWidth) : iPicture.Width;
  double height = iPicture.GoalHeight > 0 ? TwipsToPixels(iPicture.GoalHeight) : iPicture.Height;
  // A goal width of 2880 twips at a scale of 50 comes out one inch wide. The lower bound gives a
  // picture without any size 1 pixel instead of 0.
  width = qBound(1.0, width * iPicture.ScaleX / 100.0, 20000.0);
  height = qBound(1.0, height * iPicture.ScaleY / 100.0, 20000.0);
  if (format.isEmpty()) {
    bytes = PlaceholderPicture(int(width), int(height));
    format = "png";
  }
  QTextImageFormat image;
  image.setName(AddPicture(FBody.Document, bytes));
  image.setWidth(width);
  image.setHeight(height);
  image.setProperty(fpPictureFormat, QString::fromLatin1(format));
  // The enclosing group is inside a shape, so the shape takes the picture and EndShape inserts it
  // later with the shape's name, wrap and size.
  if (!FStates.empty() && State().Shape) {
    State().Shape->Picture = image;
    State().Shape->HasPicture = true;
    return;
  }
  if (FStates.empty() || State().Dest != dBody) return;
  InsertImage(image);
}

void TReader::InsertImage(const QTextImageFormat& iFormat) {
  EnterContent();
  TTarget& target = *State().Target;
  // Pictures of headers live in the body's store, which every writer reads them from.
  if (target.Document != FBody.Document) {
    // A header is a document with resources of its own, so the bytes are handed to it as well.
    AddPicture(target.Document, PictureBytes(FBody.Document, iFormat.name()));
  }
  target.Cursor.insertImage(iFormat);
}

void TReader::EndShape(TShape& iShape) {
  if (iShape.Background) {
    // The lowest byte is red, so a fill of 65535, or 0x00FFFF, becomes QColor(255, 255, 0), which
    // is yellow.
    if (iShape.Fill >= 0)
      FDocument.SetPageColor(QColor(iShape.Fill & 0xFF, (iShape.Fill >> 8) & 0xFF, (iShape.Fill >> 16) & 0xFF));
    return;
  }
  if (!iShape.HasPicture || FStates.empty() || State().Dest != dBody) return;
  QTextImageFormat image = iShape.Picture;
  if (!CleanText(iShape.Name).isEmpty()) image.setProperty(fpShapeName, CleanText(iShape.Name));
  image.setProperty(fpShapeWrap, iShape.Wrap);
  // Without a proper rectangle the picture keeps the size EndPicture worked out.
  if (iShape.Right > iShape.Left && iShape.Bottom > iShape.Top) {
    image.setWidth(PictureExtent(TwipsToPixels(iShape.Right - iShape.Left)));
    image.setHeight(PictureExtent(TwipsToPixels(iShape.Bottom - iShape.Top)));
  }
  InsertImage(image);
}

void TReader::EndField(TField& iField) {
  // Only fields of a known kind become objects. The result of any other field has already gone
  // into the text like ordinary content.
  if (FStates.empty() || State().Dest != dBody || !FieldKindOf(iField.Code)) return;
  EnterContent();
  QTextCursor& cursor = State().Target->Cursor;
  // The field's own format is set on the cursor just for the insertion and the earlier one put
  // back after it.
  const QTextCharFormat keep = cursor.charFormat();
  cursor.setCharFormat(iField.HaveFormat ? iField.Format : State().Char);
  InsertFieldObject(cursor, CleanText(iField.Code).trimmed(), CleanText(iField.Result));
  cursor.setCharFormat(keep);
}

// Carries out one control word, and the order of the tests matters. Known destinations come first,
// then those to skip, then words valid wherever text goes, then those of the current destination.
// Document, character, paragraph and table words come last, each group behind a test that keeps
// them out of places where they do not apply.
void TReader::Word(const QByteArray& iWord, bool iHasParam, int iParam) {
  // A character's two halves come as two \u words: they stay in one piece of text.
  if (iWord != "u") Flush();
  TState& state = State();
  const bool starred = FStarred;
  FStarred = false;
  // A switch without a number turns on: \b gives 1 and \b0 gives 0.
  const int on = iHasParam ? iParam : 1;
  // Destinations the kit reads, starred or not.
  if (iWord == "fonttbl") return SetDest(dFontTable);
  if (iWord == "colortbl") {
    // The foreground is about to hold the colour entries, so an inherited text colour must not end
    // up in the first of them.
    state.Char.clearForeground();
    return SetDest(dColorTable);
  }
  if (iWord == "stylesheet") return SetDest(dStyleSheet);
  if (iWord == "listtable") return SetDest(dListTable);
  if (iWord == "listoverridetable") return SetDest(dListOverrideTable);
  // These groups keep the destination they stand in, so the picture or shape inside is read.
  // Returning here also saves them from being skipped for their star.
  if (iWord == "shppict" || iWord == "shpinst") return;
  if (iWord == "background") return void(state.Background = true);
  if (iWord == "field") {
    FFields.push_back(std::make_unique<TField>());
    state.Field = FFields.back().get();
    state.OwnedField = state.Field;
    return;
  }
  if (iWord == "fldinst") return SetDest(state.Field ? dFieldCode : dSkip);
  if (iWord == "fldrslt") {
    if (!state.Field) return SetDest(dSkip);
    // How a result is read depends on the instruction, so \fldinst must have come before it. Known
    // kinds keep the result as plain text for EndField; the others let it flow into the body.
    if (FieldKindOf(state.Field->Code)) return SetDest(dFieldResultText);
    if (state.Field->Code.trimmed().startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
      state.Href = CleanText(HyperlinkTarget(state.Field->Code));
    state.Toc = state.Field->Code.trimmed().startsWith(QLatin1String("TOC"), Qt::CaseInsensitive);
    if (state.Toc) state.TocCode = CleanText(state.Field->Code.trimmed());
    // Another field's result is its text, shown as it came.
    state.Field = nullptr;
    return;
  }
  if (iWord == "pict") {
    // Pictures are read in running text and as a shape's property value; elsewhere, as in a field
    // object's result, they are skipped.
    if (state.Dest != dBody && state.Dest != dShapeValue) return SetDest(dSkip);
    FPictures.push_back(std::make_unique<TPicture>());
    state.Picture = FPictures.back().get();
    state.OwnsPicture = true;
    return SetDest(dPicture);
  }
  if (iWord == "shp") {
    if (state.Dest != dBody) return SetDest(dSkip);
    FShapes.push_back(std::make_unique<TShape>());
    state.Shape = FShapes.back().get();
    state.OwnsShape = true;
    state.Shape->Background = state.Background;
    return SetDest(dShape);
  }
  if (iWord == "sp" && state.Shape) {
    state.OwnsProperty = true;
    return;
  }
  if (iWord == "sn" && state.Shape) return SetDest(dShapeName);
  if (iWord == "sv" && state.Shape) return SetDest(dShapeValue);
  if (iWord == "bkmkstart") {
    FEntryText.clear();
    return SetDest(dBookmark);
  }
  if (iWord == "header" || iWord == "headerr" || iWord == "headerl" || iWord == "headerf" || iWord == "footer" ||
      iWord == "footerr" || iWord == "footerl" || iWord == "footerf") {
    const bool footer = iWord.startsWith("footer");
    // A seventh letter tells the variant: "footerl" ends in l and gives hkFooter + 2, while plain
    // "footer" has six letters and counts as r, offset 0.
    const char variant = iWord.size() > 6 ? iWord.back() : 'r';
    const THeaderKind kind = THeaderKind((footer ? hkFooter : hkHeader) + (variant == 'f'   ? 1
                                                                           : variant == 'l' ? 2
                                                                                            : 0));
    // A second header of a kind adds to the first, whose groups may still be open.
    auto& target = FHeaders[kind];
    if (!target) {
      target = std::make_unique<TTarget>();
      target->Document = FDocument.Header(kind);
      target->Document->setDefaultFont(FDocument.Body()->defaultFont());
      target->Cursor = QTextCursor(target->Document);
    }
    // The header's text goes to its own document until the group closes, and starts with fresh
    // paragraph and character formats instead of the body's.
    state.Target = target.get();
    state.Dest = dBody;
    state.Para = TPara();
    state.Char = PlainFormat();
    return;
  }
  if (iWord == "list" && state.Dest == dListTable) {
    FListInMaking = TList();
    FListIdInMaking = 0;
    state.OwnsList = true;
    return;
  }
  if (iWord == "listlevel" && state.Dest == dListTable) {
    // Each level starts with number format 0, which the \levelnfc after it replaces.
    FListInMaking.LevelFormats.push_back(0);
    return;
  }
  if ((iWord == "levelnfc" || iWord == "levelnfcn") && state.Dest == dListTable) {
    if (!FListInMaking.LevelFormats.empty()) FListInMaking.LevelFormats.back() = iParam;
    return;
  }
  if (iWord == "listid") {
    if (state.Dest == dListTable) FListIdInMaking = iParam;
    if (state.Dest == dListOverrideTable) FOverrideList = iParam;
    return;
  }
  if (state.Dest == dListOverrideTable && iWord == "ls") {
    FOverrideNumber = iParam;
    return;
  }
  // Destinations read over: the starred ones the kit does not know and these.
  static const QByteArrayList skipped = {
      "info",         "listtext",  "pntext",    "pn",         "leveltext", "levelnumbers", "listname",
      "nonshppict",   "shprslt",   "footnote",  "annotation", "xe",        "tc",           "filetbl",
      "revtbl",       "rsidtbl",   "generator", "objdata",    "objclass",  "themedata",    "colorschememapping",
      "latentstyles", "datastore", "pgdsctbl",  "bkmkend",    "fldtype",   "txe",          "atnid",
      "atnauthor",    "comment",   "pnseclvl",  "userprops",  "docvar",    "xmlnstbl",     "mmathPr"};
  // Tested after the destinations above, so {\*\bkmkstart ...} is read in spite of its star. Inner
  // groups inherit the skipping.
  if (starred || skipped.contains(iWord)) return SetDest(dSkip);
  // The raw bytes may contain braces and backslashes, so they are stepped over here as a block.
  // This stands before the test for skipped groups because their bytes must be passed as well.
  if (iWord == "bin") {
    const int count = qBound(0, iParam, int(FIn.size()) - FPos);
    if (state.Dest == dPicture && state.Picture) state.Picture->Binary += FIn.mid(FPos, count);
    FPos += count;
    return;
  }
  if (state.Dest == dSkip) return;
  if (iWord == "u") {
    // The parameter is a signed 16-bit number, so codes above 32767 come as negative ones: -10179
    // + 65536 = 55357, or 0xD83D, the first half of a surrogate pair.
    Char(QChar(ushort(iParam < 0 ? iParam + 65536 : iParam)));
    FSkipChars = state.Uc;
    return;
  }
  if (iWord == "uc") {
    state.Uc = qBound(0, iParam, 8);
    return;
  }
  // Special characters, wherever text goes.
  if (iWord == "line") return Char(QChar::LineSeparator);
  if (iWord == "tab") return Char(QLatin1Char('\t'));
  if (iWord == "emdash") return Char(QChar(0x2014));
  if (iWord == "endash") return Char(QChar(0x2013));
  if (iWord == "bullet") return Char(QChar(0x2022));
  if (iWord == "lquote") return Char(QChar(0x2018));
  if (iWord == "rquote") return Char(QChar(0x2019));
  if (iWord == "ldblquote") return Char(QChar(0x201C));
  if (iWord == "rdblquote") return Char(QChar(0x201D));
  // The tables and pictures end their words inside this switch, so \f there names an entry and
  // cannot change the font of text.
  switch (state.Dest) {
    case dFontTable:
      if (iWord == "f") {
        state.EntryNumber = iParam;
        FEntryText.clear();
      }
      return;
    case dColorTable:
      if (iWord == "red" || iWord == "green" || iWord == "blue") {
        // Each component changes the colour gathered so far, starting from black, so components
        // not named stay 0.
        QColor color =
            state.Char.foreground().style() == Qt::NoBrush ? QColor(0, 0, 0) : state.Char.foreground().color();
        const int value = qBound(0, iParam, 255);
        if (iWord == "red") color.setRed(value);
        if (iWord == "green") color.setGreen(value);
        if (iWord == "blue") color.setBlue(value);
        state.Char.setForeground(color);
      }
      return;
    case dStyleSheet:
      if (iWord == "s") state.EntryNumber = iParam;
      if (iWord == "outlinelevel") state.OutlineLevel = iParam;
      return;
    // Kinds other than PNG and JPEG clear the format, which makes EndPicture put a placeholder in
    // their place.
    case dPicture: {
      if (!state.Picture) return;
      TPicture& picture = *state.Picture;
      if (iWord == "pngblip")
        picture.Format = "png";
      else if (iWord == "jpegblip")
        picture.Format = "jpeg";
      else if (iWord == "wmetafile" || iWord == "emfblip" || iWord == "macpict" || iWord == "dibitmap" ||
               iWord == "wbitmap")
        picture.Format.clear();
      else if (iWord == "picwgoal")
        picture.GoalWidth = qBound(0, iParam, 1000000);
      else if (iWord == "pichgoal")
        picture.GoalHeight = qBound(0, iParam, 1000000);
      else if (iWord == "picw")
        picture.Width = qBound(0, iParam, 100000);
      else if (iWord == "pich")
        picture.Height = qBound(0, iParam, 100000);
      else if (iWord == "picscalex")
        picture.ScaleX = qBound(1, iParam, 1000);
      else if (iWord == "picscaley")
        picture.ScaleY = qBound(1, iParam, 1000);
      return;
    }
    default: break;
  }
  if (state.Shape && state.Dest == dShape) {
    TShape& shape = *state.Shape;
    if (iWord == "shpleft") return void(shape.Left = iParam);
    if (iWord == "shptop") return void(shape.Top = iParam);
    if (iWord == "shpright") return void(shape.Right = iParam);
    if (iWord == "shpbottom") return void(shape.Bottom = iParam);
    if (iWord == "shpwr") return void(shape.Wrap = iParam);
  }
  // A field object's result still follows the character words, since its format is taken from the
  // state. Paragraph and table words are kept from it further down.
  if (state.Dest != dBody && state.Dest != dFieldResultText) return;
  // The document's own facts.
  if (iWord == "deff") return void(FDefaultFont = iParam);
  if (iWord == "paperw") return void(FDocument.Paper.Width = qBound(1, iParam, 100000));
  if (iWord == "paperh") return void(FDocument.Paper.Height = qBound(1, iParam, 100000));
  if (iWord == "margl") return void(FDocument.Paper.MarginLeft = qBound(0, iParam, 100000));
  if (iWord == "margr") return void(FDocument.Paper.MarginRight = qBound(0, iParam, 100000));
  if (iWord == "margt") return void(FDocument.Paper.MarginTop = qBound(0, iParam, 100000));
  if (iWord == "margb") return void(FDocument.Paper.MarginBottom = qBound(0, iParam, 100000));
  if (iWord == "landscape") return void(FDocument.Paper.Landscape = true);
  if (iWord == "viewkind") return void(FDocument.ViewKind = qBound(0, iParam, 5));
  if (iWord == "titlepg") return void(FDocument.TitlePage = true);
  // Characters.
  QTextCharFormat& format = state.Char;
  if (iWord == "plain") {
    format = PlainFormat();
    return;
  }
  if (iWord == "b") return format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  if (iWord == "i") return format.setFontItalic(on != 0);
  if (iWord == "ul") return format.setFontUnderline(on != 0);
  if (iWord == "ulnone") return format.setFontUnderline(false);
  if (iWord == "strike") return format.setFontStrikeOut(on != 0);
  // \fs counts half points, so \fs24 is 12 points.
  if (iWord == "fs") return format.setFontPointSize(qBound(1, iParam, 3276) / 2.0);
  if (iWord == "super") return format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (iWord == "sub") return format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (iWord == "nosupersub") return format.setVerticalAlignment(QTextCharFormat::AlignNormal);
  if (iWord == "f") {
    // The default font is the document's own, which a format leaves unnamed.
    const auto font = FFonts.find(iParam);
    if (iParam == FDefaultFont || font == FFonts.end())
      format.clearProperty(QTextFormat::FontFamilies);
    else
      format.setFontFamilies({font->second});
    return;
  }
  if (iWord == "cf" || iWord == "highlight" || iWord == "cb" || iWord == "chcbpat") {
    // Index 0, an index beyond the table and an entry without components all give an invalid
    // colour, which clears the property.
    const QColor color = iParam > 0 && iParam < int(FColors.size()) ? FColors[iParam] : QColor();
    const bool ground = iWord == "cf";
    if (!color.isValid())
      ground ? format.clearForeground() : format.clearBackground();
    else if (ground)
      format.setForeground(color);
    else
      format.setBackground(color);
    return;
  }
  if (state.Dest != dBody) return;
  // Paragraphs.
  TPara& para = state.Para;
  QTextBlockFormat& block = para.Block;
  if (iWord == "pard") {
    para = TPara();
    return;
  }
  if (iWord == "ql") return block.setAlignment(Qt::AlignLeft);
  if (iWord == "qc") return block.setAlignment(Qt::AlignHCenter);
  if (iWord == "qr") return block.setAlignment(Qt::AlignRight);
  if (iWord == "qj") return block.setAlignment(Qt::AlignJustify);
  if (iWord == "li") return block.setLeftMargin(TwipsToPixels(qBound(-100000, iParam, 100000)));
  if (iWord == "ri") return block.setRightMargin(TwipsToPixels(qBound(-100000, iParam, 100000)));
  if (iWord == "fi") return block.setTextIndent(TwipsToPixels(qBound(-100000, iParam, 100000)));
  if (iWord == "sb") return block.setTopMargin(TwipsToPixels(qBound(0, iParam, 100000)));
  if (iWord == "sa") return block.setBottomMargin(TwipsToPixels(qBound(0, iParam, 100000)));
  // Outline levels count from 0 and heading levels from 1, so \outlinelevel0 is heading 1.
  if (iWord == "outlinelevel") return block.setHeadingLevel(qBound(0, iParam, 8) + 1);
  if (iWord == "s") {
    const auto style = FStyleOutline.find(iParam);
    if (style != FStyleOutline.end()) block.setHeadingLevel(qBound(0, style->second, 8) + 1);
    return;
  }
  if (iWord == "pagebb") return void(para.PageBreak = true);
  if (iWord == "ls") return void(para.List = qMax(0, iParam));
  if (iWord == "ilvl") return void(para.Level = qBound(0, iParam, 8));
  if (iWord == "intbl") return void(para.InTable = true);
  if (iWord == "itap") return void(para.InTable = iParam > 0);
  // Breaks and special characters.
  if (iWord == "par") return EndParagraph(false);
  // Both end the paragraph, but only \page makes the next one start a new page.
  if (iWord == "page" || iWord == "sect") return EndParagraph(iWord == "page");
  // Tables.
  TTarget& target = *state.Target;
  static const QByteArray cellSides[4] = {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"};
  for (int side = 0; side < 4; ++side)
    if (iWord == cellSides[side]) {
      target.Side = side;
      // A side that is named counts as 1 pixel until \brdrw or \brdrnone says otherwise.
      target.CellSides[side] = 1;
      return;
    }
  if (iWord == "brdrt" || iWord == "brdrl" || iWord == "brdrb" || iWord == "brdrr" || iWord == "box")
    return void(target.Side = -1);
  if (target.Side >= 0 && iWord == "brdrnone") return void(target.CellSides[target.Side] = 0);
  if (target.Side >= 0 && iWord == "brdrw" && iHasParam)
    return void(target.CellSides[target.Side] = iParam <= 0 ? 0 : qBound(1, (iParam + 5) / 10, 20));
  if (iWord == "clcbpat")
    return void(target.CellFill = iParam > 0 && iParam < int(FColors.size()) ? FColors[iParam] : QColor());
  if (iWord == "trowd") {
    target.RowSides.clear();
    target.RowFills.clear();
    target.CellFill = QColor();
    target.CellSides = {-1, -1, -1, -1};
    target.Side = -1;
    target.CellRight.clear();
    // With a table open, a row definition announces another row. Repeating it before \row is
    // harmless, because the row is appended only when content arrives and EndRow still files under
    // the current one.
    if (target.Table) target.RowPending = true;
    return;
  }
  if (iWord == "cellx") {
    // \cellx completes a cell's definition: the sides and fill named before it are stored with it
    // and reset for the next cell.
    target.CellRight.push_back(qBound(0, iParam, 1000000));
    target.RowSides.push_back(target.CellSides);
    target.RowFills.push_back(target.CellFill);
    target.CellFill = QColor();
    target.CellSides = {-1, -1, -1, -1};
    target.Side = -1;
    return;
  }
  if (iWord == "cell" || iWord == "nestcell") {
    // A \cell makes its paragraph part of a table even without \intbl. An empty cell is entered
    // too, so its paragraph format lands in the right place.
    para.InTable = true;
    EnterContent();
    ApplyParagraph(target, para);
    ++target.Column;
    target.CellPending = true;
    return;
  }
  if (iWord == "row" || iWord == "nestrow") {
    // \nestrow and \nestcell are treated as \row and \cell, so the cells of an inner table join
    // the outer one.
    EndRow();
    target.CellPending = false;
    return;
  }
}

}  // namespace

TRtfReadResult ReadRtf(const QByteArray& iBytes, TRichDocument& ioDocument) {
  // The old content is gone from here on, even if the bytes turn out not to be RTF.
  ioDocument.Clear();
  // One edit of the new document, without undo: its layout follows once, at the end.
  QTextDocument* body = ioDocument.Body();
  // Turning undo off also drops the steps recorded so far, so after loading there is nothing to
  // undo back into.
  body->setUndoRedoEnabled(false);
  QTextCursor edit(body);
  edit.beginEditBlock();
  // The reader exists for this statement only, and its records and states are released before the
  // edit block closes.
  const TRtfReadResult result = TReader(iBytes, ioDocument).Run();
  edit.endEditBlock();
  body->setUndoRedoEnabled(true);
  ioDocument.InstallFieldPainters();
  return result;
}

}  // namespace zelq::richtext
