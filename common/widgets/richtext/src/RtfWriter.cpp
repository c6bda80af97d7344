/*
 * Turns a rich text document into RTF bytes in two passes over the same content. The first pass
 * gathers the fonts, colours, lists and heading levels of the body and of the headers and footers
 * that exist. These are written as tables at the head of the output. The second pass walks frames,
 * tables, paragraphs and runs and refers to those entries by number, so gathering has to be
 * finished before content is written. Everything is appended to one shared byte buffer, and each
 * opened RTF group has to be closed in the same order.
 */
#include "zelq/richtext/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "FormatNames.h"
#include "zelq/richtext/RichFields.h"

namespace zelq::richtext {

namespace {

QByteArray Number(long long iValue) { return QByteArray::number(iValue); }

// Text as RTF: ASCII as it is, the rest as \uN with a question mark for readers without
// Unicode.
void AppendText(QByteArray& ioOut, const QString& iText) {
  for (const QChar c : iText) {
    const char16_t u = c.unicode();
    switch (u) {
      case '\\': ioOut += "\\\\"; continue;
      case '{': ioOut += "\\{"; continue;
      case '}': ioOut += "\\}"; continue;
      // The space after a control word ends it and is swallowed by the reader, so it adds nothing
      // to the text.
      case '\t': ioOut += "\\tab "; continue;
      case 0x2028: ioOut += "\\line "; continue;
      case 0x00A0: ioOut += "\\~"; continue;
      case 0x00AD: ioOut += "\\-"; continue;
      case 0x2011: ioOut += "\\_"; continue;
      // U+FFFC is the placeholder Qt puts in the text for an inline object. It has no text of its
      // own.
      case 0xFFFC: continue;
      default: break;
    }
    if (u >= 0x20 && u < 0x7F)
      ioOut += char(u);
    else if (u >= 0x80)
      ioOut += "\\u" + Number(qint16(u)) + "?";
  }
}

class TWriter {
public:
  explicit TWriter(const TRichDocument& iDocument) : FDocument(iDocument) {}
  QByteArray Run();

private:
  // Held by reference, so the document must outlive the writer.
  const TRichDocument& FDocument;
  QByteArray FOut;
  // The position here is the number in \fN. Entry 0 is the body's default family, which Run adds
  // before anything is collected.
  std::vector<QString> FFonts;
  // Colour i here is number i + 1 in the output, because number 0 is the reader's automatic
  // colour.
  std::vector<QColor> FColors;
  // The number of each list, counted from 1. It serves as template id, \listid and \ls alike.
  std::map<const QTextList*, int> FLists;
  // The lists in the order they were met, so that the output doesn't depend on how the map sorts
  // pointers.
  std::vector<const QTextList*> FListOrder;
  // Heading levels in use, already limited to 1 to 9. Each gets a style of the same number.
  std::set<int> FHeadings;

  std::vector<const QTextDocument*> Documents() const;
  void Collect(const QTextDocument* iDocument);
  int FontIndex(const QTextCharFormat& iFormat) const;
  int ColorIndex(const QColor& iColor) const;
  void AddColor(const QColor& iColor);
  void WriteTables();
  void WriteFrame(const QTextDocument* iDocument, const QTextFrame* iFrame, bool iRoot);
  void WriteTable(const QTextDocument* iDocument, const QTextTable* iTable);
  void WriteBlock(const QTextDocument* iDocument, const QTextBlock& iBlock, bool iInTable, const char* iEnd);
  void WriteCharFormat(const QTextCharFormat& iFormat);
  void WritePicture(const QTextDocument* iDocument, const QTextImageFormat& iFormat);
};

// The body comes first, so its fonts, colours and lists get the lowest numbers.
std::vector<const QTextDocument*> TWriter::Documents() const {
  std::vector<const QTextDocument*> documents{FDocument.Body()};
  for (int k = 0; k < HeaderKindCount; ++k)
    if (FDocument.HasHeader(THeaderKind(k))) documents.push_back(FDocument.FindHeader(THeaderKind(k)));
  return documents;
}

// Compares by rgb(), which leaves out alpha, so colours that differ only in transparency share one
// entry.
void TWriter::AddColor(const QColor& iColor) {
  const QRgb rgb = iColor.rgb();
  for (const QColor& c : FColors)
    if (c.rgb() == rgb) return;
  FColors.push_back(QColor(rgb));
}

// Gives 0, the automatic colour, for a colour that was never collected.
int TWriter::ColorIndex(const QColor& iColor) const {
  for (size_t i = 0; i < FColors.size(); ++i)
    if (FColors[i].rgb() == iColor.rgb()) return int(i) + 1;
  return 0;
}

// The search starts at 1 because 0 is the answer both for the default family and for one that
// isn't in the table.
int TWriter::FontIndex(const QTextCharFormat& iFormat) const {
  const QString family = FamilyOf(iFormat);
  for (size_t i = 1; i < FFonts.size(); ++i)
    if (FFonts[i] == family) return int(i);
  return 0;
}

// Walking the blocks from begin() also reaches the paragraphs inside table cells, so text needs no
// descent into frames. Cell fills belong to no block and are gathered by a separate walk over the
// frames.
void TWriter::Collect(const QTextDocument* iDocument) {
  for (QTextBlock block = iDocument->begin(); block.isValid(); block = block.next()) {
    // A list has many blocks but is numbered once, at its first block: the first list gets 1, the
    // next one 2.
    if (const QTextList* list = block.textList(); list && !FLists.count(list)) {
      FLists[list] = int(FListOrder.size()) + 1;
      FListOrder.push_back(list);
    }
    if (block.blockFormat().headingLevel() > 0) FHeadings.insert(qBound(1, block.blockFormat().headingLevel(), 9));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      const QString family = FamilyOf(format);
      if (!family.isEmpty() && std::find(FFonts.begin(), FFonts.end(), family) == FFonts.end())
        FFonts.push_back(family);
      if (format.foreground().style() != Qt::NoBrush) AddColor(format.foreground().color());
      if (format.background().style() != Qt::NoBrush) AddColor(format.background().color());
    }
  }
  // The cells' fills, table by table in the order they stand.
  const std::function<void(const QTextFrame*)> fills = [&](const QTextFrame* iFrame) {
    // Recursing into the table itself as well finds tables nested in its cells.
    for (const QTextFrame* child : iFrame->childFrames()) {
      if (const auto* table = qobject_cast<const QTextTable*>(child))
        for (int row = 0; row < table->rows(); ++row)
          for (int column = 0; column < table->columns(); ++column) {
            // A position covered by a span returns the spanning cell again. AddColor ignores the
            // repeat.
            const QBrush fill = table->cellAt(row, column).format().background();
            if (fill.style() != Qt::NoBrush) AddColor(fill.color());
          }
      fills(child);
    }
  };
  fills(iDocument->rootFrame());
}

QByteArray CleanName(const QString& iName) {
  QByteArray out;
  QString name = iName;
  // A semicolon would end the font table entry early, so it can't stay in the name.
  name.remove(QLatin1Char(';'));
  AppendText(out, name);
  return out;
}

void TWriter::WriteTables() {
  FOut += "{\\fonttbl";
  for (size_t i = 0; i < FFonts.size(); ++i) FOut += "{\\f" + Number(long(i)) + "\\fnil " + CleanName(FFonts[i]) + ";}";
  // The semicolon right after \colortbl is the empty entry 0, which makes the first collected
  // colour number 1, as ColorIndex expects.
  FOut += "}\n{\\colortbl;";
  for (const QColor& c : FColors)
    FOut += "\\red" + Number(c.red()) + "\\green" + Number(c.green()) + "\\blue" + Number(c.blue()) + ";";
  FOut += "}\n{\\stylesheet{\\s0 Normal;}";
  // Level 2 gives {\s2\outlinelevel1 heading 2;}, since outline levels count from 0.
  for (int level : FHeadings)
    FOut += "{\\s" + Number(level) + "\\outlinelevel" + Number(level - 1) + " heading " + Number(level) + ";}";
  FOut += "}\n";
  if (FListOrder.empty()) return;
  FOut += "{\\*\\listtable";
  for (const QTextList* list : FListOrder) {
    const int number = FLists[list];
    const int format = ListLevelFormat(list->format().style());
    FOut += "{\\list\\listtemplateid" + Number(number);
    // Writes as many levels as the list is indented, at least one and at most nine. With indent 3
    // these are levels 0 to 2, and WriteBlock's \ilvl2 then points at the last one.
    for (int level = 0; level < qBound(1, list->format().indent(), 9); ++level) {
      FOut += "{\\listlevel\\levelnfc" + Number(format) + "\\levelnfcn" + Number(format) + "\\levelstartat1";
      // The first \'NN in \leveltext is the length of the text that follows. A bullet is one
      // character; a number is two, the placeholder of its level and a dot, and \levelnumbers says
      // that the placeholder stands at position 1. Levels stop at 8, so one digit after \'0 is
      // enough.
      FOut += format == 23 ? "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}"
                           : "{\\leveltext\\'02\\'0" + Number(level) + ".;}{\\levelnumbers\\'01;}";
      // The marker hangs 360 twips left of the text, which moves in by 720 a level: 720, 1440,
      // 2160.
      FOut += "\\fi-360\\li" + Number(720 * (level + 1)) + "}";
    }
    FOut += "\\listid" + Number(number) + "}";
  }
  FOut += "}\n{\\*\\listoverridetable";
  // Paragraphs refer to an override and not to the list itself. Each list has exactly one, under
  // the list's own number, so WriteBlock can use that number for \ls.
  for (const QTextList* list : FListOrder)
    FOut += "{\\listoverride\\listid" + Number(FLists[list]) + "\\listoverridecount0\\ls" + Number(FLists[list]) + "}";
  FOut += "}\n";
}

// Writes control words only, with no closing space. The caller opens a group first, so the
// formatting ends with that group, and adds the space before the text.
void TWriter::WriteCharFormat(const QTextCharFormat& iFormat) {
  FOut += "\\f" + Number(FontIndex(iFormat));
  const double size = iFormat.hasProperty(QTextFormat::FontPointSize) ? iFormat.fontPointSize() : 12.0;
  // \fs counts half points: 10.5 points give \fs21, and a format without a size gives \fs24.
  FOut += "\\fs" + Number(qBound(1, qRound(size * 2), 3276));
  if (iFormat.fontWeight() >= QFont::Bold) FOut += "\\b";
  if (iFormat.fontItalic()) FOut += "\\i";
  if (iFormat.fontUnderline()) FOut += "\\ul";
  if (iFormat.fontStrikeOut()) FOut += "\\strike";
  if (iFormat.verticalAlignment() == QTextCharFormat::AlignSuperScript) FOut += "\\super";
  if (iFormat.verticalAlignment() == QTextCharFormat::AlignSubScript) FOut += "\\sub";
  if (iFormat.foreground().style() != Qt::NoBrush) FOut += "\\cf" + Number(ColorIndex(iFormat.foreground().color()));
  if (iFormat.background().style() != Qt::NoBrush)
    FOut += "\\chcbpat" + Number(ColorIndex(iFormat.background().color()));
}

void TWriter::WritePicture(const QTextDocument* iDocument, const QTextImageFormat& iFormat) {
  QByteArray bytes = PictureBytes(iDocument, iFormat.name());
  QString format = iFormat.stringProperty(fpPictureFormat);
  // Only PNG and JPEG data are written as they are, because the format name becomes part of the
  // control word, \pngblip or \jpegblip. Missing data or another format is replaced by a PNG
  // placeholder of the picture's size.
  if (bytes.isEmpty() || (format != QLatin1String("png") && format != QLatin1String("jpeg"))) {
    bytes = PlaceholderPicture(qRound(iFormat.width()), qRound(iFormat.height()));
    format = QStringLiteral("png");
  }
  const int width = PixelsToTwips(PictureExtent(iFormat.width())),
            height = PixelsToTwips(PictureExtent(iFormat.height()));
  QByteArray pict = "{\\pict\\" + format.toLatin1() + "blip\\picwgoal" + Number(width) + "\\pichgoal" + Number(height);
  const QByteArray hex = bytes.toHex();
  // Breaks the hex into lines of 128 digits, 64 bytes each: 200 bytes make three full lines and
  // one of 16 digits.
  for (qsizetype i = 0; i < hex.size(); i += 128) pict += "\n" + hex.mid(i, 128);
  pict += "}";
  const QString shape = iFormat.stringProperty(fpShapeName);
  // A picture with neither a shape name nor a wrap setting stands in the text like a character.
  // Otherwise it goes inside a shape, as its pib property.
  if (shape.isEmpty() && !iFormat.hasProperty(fpShapeWrap)) {
    FOut += pict;
    return;
  }
  QByteArray name;
  AppendText(name, shape);
  FOut += "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright" + Number(width) + "\\shpbottom" + Number(height) +
          "\\shpwr" + Number(iFormat.intProperty(fpShapeWrap)) + "{\\sp{\\sn wzName}{\\sv " + name +
          "}}{\\sp{\\sn pib}{\\sv " + pict + "}}}}";
}

// Writes one paragraph: its properties, its runs, then iEnd. The caller picks iEnd because only it
// knows whether the paragraph ends with \par, with \cell or with nothing.
void TWriter::WriteBlock(const QTextDocument* iDocument, const QTextBlock& iBlock, bool iInTable, const char* iEnd) {
  const QTextBlockFormat block = iBlock.blockFormat();
  // \pard clears what the previous paragraph set, which is why zero margins and left alignment
  // need no words below. It has to come before \intbl, or it would clear that too.
  FOut += "\\pard";
  if (iInTable) FOut += "\\intbl";
  if (const int level = block.headingLevel(); level > 0)
    FOut += "\\s" + Number(qBound(1, level, 9)) + "\\outlinelevel" + Number(qBound(1, level, 9) - 1);
  if (block.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) FOut += "\\pagebb";
  const Qt::Alignment align = block.alignment() & Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignHCenter)
    FOut += "\\qc";
  else if (align & Qt::AlignRight)
    FOut += "\\qr";
  else if (align & Qt::AlignJustify)
    FOut += "\\qj";
  if (block.leftMargin() != 0) FOut += "\\li" + Number(PixelsToTwips(block.leftMargin()));
  if (block.rightMargin() != 0) FOut += "\\ri" + Number(PixelsToTwips(block.rightMargin()));
  if (block.textIndent() != 0) FOut += "\\fi" + Number(PixelsToTwips(block.textIndent()));
  if (block.topMargin() != 0) FOut += "\\sb" + Number(PixelsToTwips(block.topMargin()));
  if (block.bottomMargin() != 0) FOut += "\\sa" + Number(PixelsToTwips(block.bottomMargin()));
  // Collect has numbered every list that a block belongs to, so the lookup finds an entry. \ilvl
  // counts from 0, so indent 1 is level 0.
  if (const QTextList* list = iBlock.textList())
    FOut += "\\ls" + Number(FLists[list]) + "\\ilvl" + Number(qBound(0, list->format().indent() - 1, 8));
  QString href;  // the hyperlink whose result is open
  for (const TRun& run : RunsOf(iBlock, FDocument.Body()->defaultFont().family())) {
    const QTextCharFormat& format = run.Format;
    const QString nextHref = format.isAnchor() ? format.anchorHref() : QString();
    // Neighbouring runs with the same target share one field. A change of target closes the open
    // field, with one brace for the result and one for the field, before the next one opens.
    if (nextHref != href) {
      if (!href.isEmpty()) FOut += "}}";
      href = nextHref;
      if (!href.isEmpty()) {
        QByteArray target;
        // A target starting with # is a place in this document: "#intro" loses its # and is
        // written with the \l switch, whose backslash is doubled as RTF requires.
        AppendText(target, href.startsWith(QLatin1Char('#')) ? href.mid(1) : href);
        FOut += "{\\field{\\*\\fldinst HYPERLINK " + QByteArray(href.startsWith(QLatin1Char('#')) ? "\\\\l " : "") +
                "\"" + target + "\"}{\\fldrslt ";
      }
    }
    if (format.isAnchor())
      for (const QString& name : format.anchorNames()) {
        QByteArray bookmark;
        AppendText(bookmark, name);
        // Start and end stand together, so the bookmark marks a point and not a stretch of text.
        FOut += "{\\*\\bkmkstart " + bookmark + "}{\\*\\bkmkend " + bookmark + "}";
      }
    if (format.isImageFormat()) {
      WritePicture(iDocument, format.toImageFormat());
      continue;
    }
    if (format.objectType() == FieldObjectType) {
      QByteArray code, result;
      // The code goes through AppendText too, so the backslashes of its switches come out doubled.
      AppendText(code, format.stringProperty(fpCode));
      AppendText(result, format.stringProperty(fpResult));
      {
        FOut += "{\\field{\\*\\fldinst " + code + "}{\\fldrslt {";
        WriteCharFormat(format);
        FOut += " " + result + "}}}";
      }
      continue;
    }
    if (run.Object) continue;
    FOut += "{";
    WriteCharFormat(format);
    // Without this space, text that begins with a digit or letter would run into the last control
    // word: \fs24 before "5" would read as \fs245.
    FOut += " ";
    AppendText(FOut, run.Text);
    FOut += "}";
  }
  // A link that runs to the end of the paragraph is closed here, so that the paragraph mark falls
  // outside the field.
  if (!href.isEmpty()) FOut += "}}";
  FOut += iEnd;
  // The line break also ends the control word in iEnd. Readers don't show it as text.
  FOut += "\n";
}

void TWriter::WriteTable(const QTextDocument* iDocument, const QTextTable* iTable) {
  const QList<QTextLength> widths = iTable->format().columnWidthConstraints();
  const TPaper& paper = FDocument.Paper;
  // Width between the margins in twips, kept to at least 1440 so that wide margins can't leave
  // columns with no width or a negative one.
  const int room = qMax(1440, paper.Width - paper.MarginLeft - paper.MarginRight);
  std::vector<int> rights;
  int right = 0;
  // \cellx wants the right edge of each cell, not its width, so the widths are summed up. Columns
  // without a fixed width each take an equal share of the room: 9000 twips over three such columns
  // give 3000, 6000 and 9000.
  for (int column = 0; column < iTable->columns(); ++column) {
    const bool fixed = column < widths.size() && widths[column].type() == QTextLength::FixedLength;
    right += fixed ? PixelsToTwips(widths[column].rawValue()) : room / iTable->columns();
    rights.push_back(right);
  }
  for (int row = 0; row < iTable->rows(); ++row) {
    // RTF has no table object, only rows, so each row repeats the full set of cell definitions
    // before its content.
    QByteArray definition = "\\trowd\\trgaph108";
    for (int column = 0; column < iTable->columns(); ++column) {
      // A cell without sides of its own shows the table's grid: all four.
      const QTextTableCellFormat f = iTable->cellAt(row, column).format().toTableCellFormat();
      // The top border stands for all four: if it is set, the other sides are read from the cell
      // as well.
      const bool own = f.hasProperty(QTextFormat::TableCellTopBorder);
      const qreal sides[4] = {own ? f.topBorder() : 1, own ? f.leftBorder() : 1, own ? f.bottomBorder() : 1,
                              own ? f.rightBorder() : 1};
      static const char* const words[4] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
      for (int side = 0; side < 4; ++side)
        definition += QByteArray(words[side]) + (sides[side] > 0 ? "\\brdrs\\brdrw" + Number(qRound(sides[side] * 10))
                                                                 : QByteArray("\\brdrnone"));
      if (f.background().style() != Qt::NoBrush) definition += "\\clcbpat" + Number(ColorIndex(f.background().color()));
      // \cellx closes the definition of a cell, so its borders and fill have to come before it.
      definition += "\\cellx" + Number(rights[std::size_t(column)]);
    }
    FOut += definition + "\n";
    for (int column = 0; column < iTable->columns(); ++column) {
      // For a covered position cellAt returns the spanning cell, whose row and column are those of
      // its origin. With a cell at column 0 spanning two columns, position 1 reports column 0 and
      // so counts as covered. It still needs its \cell, because the row has one \cellx for each
      // column.
      const QTextTableCell cell = iTable->cellAt(row, column);
      // A cell that a span covers is written empty.
      if (cell.row() != row || cell.column() != column) {
        FOut += "\\pard\\intbl\\cell\n";
        continue;
      }
      for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        // Looks one step ahead, as the last paragraph of a cell ends with \cell in place of \par.
        QTextFrame::iterator next = it;
        ++next;
        if (it.currentBlock().isValid())
          WriteBlock(iDocument, it.currentBlock(), true, next.atEnd() ? "\\cell" : "\\par");
      }
    }
    FOut += "\\row\n";
  }
}

// Writes the content of a frame in order and calls itself for plain child frames. iRoot is true
// only for the outermost frame of a document, so the last paragraph of an inner frame still gets
// its \par.
void TWriter::WriteFrame(const QTextDocument* iDocument, const QTextFrame* iFrame, bool iRoot) {
  for (QTextFrame::iterator it = iFrame->begin(); !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      if (const auto* table = qobject_cast<const QTextTable*>(child))
        WriteTable(iDocument, table);
      else
        WriteFrame(iDocument, child, false);
      continue;
    }
    QTextFrame::iterator next = it;
    ++next;
    // The paragraph a table follows is the table's place: it ends where the table starts,
    // and the document's last paragraph ends with the document.
    const bool beforeTable = !next.atEnd() && qobject_cast<const QTextTable*>(next.currentFrame());
    const bool last = iRoot && next.atEnd();
    // length() counts the paragraph separator, so 1 means an empty paragraph. One that merely
    // stands before a table is left out and adds no blank line.
    if (beforeTable && it.currentBlock().length() <= 1) continue;
    // The entries of a table of contents are one TOC field's result.
    const QTextBlock block = it.currentBlock();
    const bool toc = block.blockFormat().boolProperty(fpTocEntry);
    // The field opens at an entry whose predecessor isn't one, and closes after the entry whose
    // successor isn't one, so a run of entries gives a single field. At the start of the document
    // the previous block is invalid and has no such property, which also opens it.
    if (toc && !block.previous().blockFormat().boolProperty(fpTocEntry)) {
      QByteArray code;
      const QString own = block.blockFormat().stringProperty(fpTocCode);
      AppendText(code, own.isEmpty() ? QString::fromLatin1(TocCode) : own);
      FOut += "{\\field{\\*\\fldinst " + code + "}{\\fldrslt ";
    }
    WriteBlock(iDocument, block, false, beforeTable || last ? "" : "\\par");
    if (toc && (!block.next().isValid() || !block.next().blockFormat().boolProperty(fpTocEntry) || last)) FOut += "}}";
  }
}

QByteArray TWriter::Run() {
  // Must come before Collect, so that the default family takes entry 0, the one \deff0 names.
  FFonts.push_back(FDocument.Body()->defaultFont().family());
  for (const QTextDocument* document : Documents()) Collect(document);
  FOut = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
  WriteTables();
  const TPaper& paper = FDocument.Paper;
  FOut += "\\paperw" + Number(paper.Width) + "\\paperh" + Number(paper.Height) + "\\margl" + Number(paper.MarginLeft) +
          "\\margr" + Number(paper.MarginRight) + "\\margt" + Number(paper.MarginTop) + "\\margb" +
          Number(paper.MarginBottom);
  if (paper.Landscape) FOut += "\\landscape";
  FOut += "\\viewkind" + Number(FDocument.ViewKind);
  // The page colour is the fill of the document's background shape, shown with \\viewbksp.
  if (const QColor ground = FDocument.PageColor(); ground.isValid())
    FOut += "\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv " +
            Number(ground.red() | ground.green() << 8 | ground.blue() << 16) + "}}}}}";
  if (FDocument.TitlePage) FOut += "\\titlepg";
  FOut += "\n";
  // Indexed by the number of the header kind, so the words must stay in the order of THeaderKind.
  static const char* const headerWords[HeaderKindCount] = {"header", "headerf", "headerl",
                                                           "footer", "footerf", "footerl"};
  for (int k = 0; k < HeaderKindCount; ++k) {
    if (!FDocument.HasHeader(THeaderKind(k))) continue;
    const QTextDocument* header = FDocument.FindHeader(THeaderKind(k));
    FOut += "{\\" + QByteArray(headerWords[k]) + "\n";
    // Each header is a document with its own root frame. Its last paragraph gets no \par, as the
    // closing brace of the group ends it.
    WriteFrame(header, header->rootFrame(), true);
    FOut += "}\n";
  }
  WriteFrame(FDocument.Body(), FDocument.Body()->rootFrame(), true);
  FOut += "}\n";
  return FOut;
}

}  // namespace

// Run adds to the writer's tables, so each call gets a writer of its own.
QByteArray WriteRtf(const TRichDocument& iDocument) { return TWriter(iDocument).Run(); }

}  // namespace zelq::richtext
