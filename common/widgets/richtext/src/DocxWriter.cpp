#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <map>
#include <set>

#include "FormatNames.h"
#include "ZipPackage.h"
#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichFields.h"

namespace zelq::richtext {

namespace {

constexpr int EmuPerPixel = 9525;

struct TRelation {
  QString Id, Type, Target;
  bool External = false;
};

void Start(QXmlStreamWriter& ioXml, const char* iRoot) {
  ioXml.writeStartDocument(QStringLiteral("1.0"), true);
  ioXml.writeStartElement(QLatin1String(iRoot));
  ioXml.writeAttribute(QStringLiteral("xmlns:w"), QLatin1String(docx::NsMain));
  ioXml.writeAttribute(QStringLiteral("xmlns:r"), QLatin1String(docx::NsRelations));
  ioXml.writeAttribute(QStringLiteral("xmlns:wp"), QLatin1String(docx::NsDrawing));
  ioXml.writeAttribute(QStringLiteral("xmlns:a"), QLatin1String(docx::NsGraphic));
  ioXml.writeAttribute(QStringLiteral("xmlns:pic"), QLatin1String(docx::NsPicture));
}

void Value(QXmlStreamWriter& ioXml, const char* iElement, const QString& iValue) {
  ioXml.writeEmptyElement(QLatin1String(iElement));
  ioXml.writeAttribute(QStringLiteral("w:val"), iValue);
}

void Attributes(QXmlStreamWriter& ioXml, std::initializer_list<std::pair<const char*, QString>> iAttributes) {
  for (const auto& [name, value] : iAttributes) ioXml.writeAttribute(QLatin1String(name), value);
}

QString Number(long long iValue) { return QString::number(iValue); }

QByteArray Relations(const std::vector<TRelation>& iRelations) {
  QByteArray out;
  QXmlStreamWriter xml(&out);
  xml.writeStartDocument(QStringLiteral("1.0"), true);
  xml.writeStartElement(QStringLiteral("Relationships"));
  xml.writeAttribute(QStringLiteral("xmlns"), QLatin1String(docx::NsPackageRelations));
  for (const TRelation& r : iRelations) {
    xml.writeEmptyElement(QStringLiteral("Relationship"));
    Attributes(xml, {{"Id", r.Id}, {"Type", r.Type}, {"Target", r.Target}});
    if (r.External) xml.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
  }
  xml.writeEndDocument();
  return out;
}

class TDocxWriter {
public:
  explicit TDocxWriter(const TRichDocument& iDocument) : FDocument(iDocument) {}
  QByteArray Run();

private:
  const TRichDocument& FDocument;
  std::vector<std::pair<QString, QByteArray>> FParts;
  std::vector<TRelation>* FRelations = nullptr;  // of the part being written
  std::map<const QTextList*, int> FLists;
  std::vector<const QTextList*> FListOrder;
  std::set<int> FHeadings;
  std::map<QByteArray, QString> FMedia;  // picture bytes to their part
  int FDrawingNumber = 0;
  int FBookmarkNumber = 0;

  QString AddRelation(const QString& iType, const QString& iTarget, bool iExternal);
  void Collect(const QTextDocument* iDocument);
  QByteArray WritePart(const QTextDocument* iDocument, const char* iRoot, std::vector<TRelation>& ioRelations,
                       const std::vector<std::pair<THeaderKind, QString>>* iSectionHeaders);
  void WriteFrame(QXmlStreamWriter& ioXml, const QTextDocument* iDocument, const QTextFrame* iFrame, bool iRoot);
  void WriteTable(QXmlStreamWriter& ioXml, const QTextDocument* iDocument, const QTextTable* iTable);
  void WriteParagraph(QXmlStreamWriter& ioXml, const QTextDocument* iDocument, const QTextBlock& iBlock);
  void WriteRun(QXmlStreamWriter& ioXml, const QTextCharFormat& iFormat, const QString& iText);
  void WriteRunFormat(QXmlStreamWriter& ioXml, const QTextCharFormat& iFormat);
  void WritePicture(QXmlStreamWriter& ioXml, const QTextDocument* iDocument, const QTextImageFormat& iFormat);
  void WriteSection(QXmlStreamWriter& ioXml, const std::vector<std::pair<THeaderKind, QString>>& iHeaders);
  QByteArray Styles() const;
  QByteArray Numbering() const;
  QByteArray Settings() const;
};

QString TDocxWriter::AddRelation(const QString& iType, const QString& iTarget, bool iExternal) {
  for (const TRelation& r : *FRelations)
    if (r.Type == iType && r.Target == iTarget && r.External == iExternal) return r.Id;
  const QString id = QStringLiteral("rId") + Number(long(FRelations->size()) + 1);
  FRelations->push_back({id, iType, iTarget, iExternal});
  return id;
}

void TDocxWriter::Collect(const QTextDocument* iDocument) {
  for (QTextBlock block = iDocument->begin(); block.isValid(); block = block.next()) {
    if (const QTextList* list = block.textList(); list && !FLists.count(list)) {
      FLists[list] = int(FListOrder.size()) + 1;
      FListOrder.push_back(list);
    }
    if (block.blockFormat().headingLevel() > 0) FHeadings.insert(qBound(1, block.blockFormat().headingLevel(), 9));
  }
}

void TDocxWriter::WriteRunFormat(QXmlStreamWriter& ioXml, const QTextCharFormat& iFormat) {
  ioXml.writeStartElement(QStringLiteral("w:rPr"));
  if (const QString family = FamilyOf(iFormat); !family.isEmpty()) {
    ioXml.writeEmptyElement(QStringLiteral("w:rFonts"));
    Attributes(ioXml, {{"w:ascii", family}, {"w:hAnsi", family}, {"w:cs", family}});
  }
  if (iFormat.fontWeight() >= QFont::Bold) ioXml.writeEmptyElement(QStringLiteral("w:b"));
  if (iFormat.fontItalic()) ioXml.writeEmptyElement(QStringLiteral("w:i"));
  if (iFormat.fontStrikeOut()) ioXml.writeEmptyElement(QStringLiteral("w:strike"));
  if (iFormat.foreground().style() != Qt::NoBrush)
    Value(ioXml, "w:color", iFormat.foreground().color().name().mid(1).toUpper());
  const double size = iFormat.hasProperty(QTextFormat::FontPointSize) ? iFormat.fontPointSize() : 12.0;
  Value(ioXml, "w:sz", Number(qBound(1, qRound(size * 2), 3276)));
  if (iFormat.fontUnderline()) Value(ioXml, "w:u", QStringLiteral("single"));
  if (iFormat.background().style() != Qt::NoBrush) {
    ioXml.writeEmptyElement(QStringLiteral("w:shd"));
    Attributes(ioXml, {{"w:val", QStringLiteral("clear")},
                       {"w:color", QStringLiteral("auto")},
                       {"w:fill", iFormat.background().color().name().mid(1).toUpper()}});
  }
  if (iFormat.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    Value(ioXml, "w:vertAlign", QStringLiteral("superscript"));
  if (iFormat.verticalAlignment() == QTextCharFormat::AlignSubScript)
    Value(ioXml, "w:vertAlign", QStringLiteral("subscript"));
  ioXml.writeEndElement();
}

void TDocxWriter::WriteRun(QXmlStreamWriter& ioXml, const QTextCharFormat& iFormat, const QString& iText) {
  ioXml.writeStartElement(QStringLiteral("w:r"));
  WriteRunFormat(ioXml, iFormat);
  QString pending;
  const auto flush = [&] {
    if (pending.isEmpty()) return;
    ioXml.writeStartElement(QStringLiteral("w:t"));
    ioXml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    ioXml.writeCharacters(pending);
    ioXml.writeEndElement();
    pending.clear();
  };
  for (const QChar c : iText) {
    if (c == QLatin1Char('\t')) {
      flush();
      ioXml.writeEmptyElement(QStringLiteral("w:tab"));
    } else if (c == QChar::LineSeparator) {
      flush();
      ioXml.writeEmptyElement(QStringLiteral("w:br"));
    } else if (c == QChar::ObjectReplacementCharacter || (c.unicode() < 0x20)) {
      continue;
    } else if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
      continue;
    } else {
      pending += c;
    }
  }
  flush();
  ioXml.writeEndElement();
}

void TDocxWriter::WritePicture(QXmlStreamWriter& ioXml, const QTextDocument* iDocument,
                               const QTextImageFormat& iFormat) {
  QByteArray bytes = PictureBytes(iDocument, iFormat.name());
  QString format = iFormat.stringProperty(fpPictureFormat);
  if (bytes.isEmpty() || (format != QLatin1String("png") && format != QLatin1String("jpeg"))) {
    bytes = PlaceholderPicture(qRound(iFormat.width()), qRound(iFormat.height()));
    format = QStringLiteral("png");
  }
  auto& media = FMedia[bytes];
  if (media.isEmpty()) {
    media = QStringLiteral("media/image") + Number(long(FMedia.size())) + (format == "png" ? ".png" : ".jpeg");
    FParts.emplace_back(QStringLiteral("word/") + media, bytes);
  }
  const QString relation = AddRelation(QLatin1String(docx::RelImage), media, false);
  const QString cx = Number(qRound64(PictureExtent(iFormat.width()) * EmuPerPixel));
  const QString cy = Number(qRound64(PictureExtent(iFormat.height()) * EmuPerPixel));
  const QString name = iFormat.stringProperty(fpShapeName);
  const QString id = Number(++FDrawingNumber);
  const int wrap = iFormat.hasProperty(fpShapeWrap) ? qBound(0, iFormat.intProperty(fpShapeWrap), 5) : -1;
  ioXml.writeStartElement(QStringLiteral("w:r"));
  ioXml.writeStartElement(QStringLiteral("w:drawing"));
  if (wrap < 0) {
    ioXml.writeStartElement(QStringLiteral("wp:inline"));
  } else {
    ioXml.writeStartElement(QStringLiteral("wp:anchor"));
    Attributes(ioXml, {{"distT", "0"},
                       {"distB", "0"},
                       {"distL", "0"},
                       {"distR", "0"},
                       {"simplePos", "0"},
                       {"relativeHeight", id},
                       {"behindDoc", "0"},
                       {"locked", "0"},
                       {"layoutInCell", "1"},
                       {"allowOverlap", "1"}});
    ioXml.writeEmptyElement(QStringLiteral("wp:simplePos"));
    Attributes(ioXml, {{"x", "0"}, {"y", "0"}});
    for (const char* axis : {"wp:positionH", "wp:positionV"}) {
      ioXml.writeStartElement(QLatin1String(axis));
      ioXml.writeAttribute(QStringLiteral("relativeFrom"), QLatin1String(axis[12] == 'H' ? "column" : "paragraph"));
      ioXml.writeTextElement(QStringLiteral("wp:posOffset"), QStringLiteral("0"));
      ioXml.writeEndElement();
    }
  }
  ioXml.writeEmptyElement(QStringLiteral("wp:extent"));
  Attributes(ioXml, {{"cx", cx}, {"cy", cy}});
  if (wrap >= 0) {
    ioXml.writeEmptyElement(QStringLiteral("wp:effectExtent"));
    Attributes(ioXml, {{"l", "0"}, {"t", "0"}, {"r", "0"}, {"b", "0"}});
    ioXml.writeEmptyElement(QLatin1String("wp:") + QLatin1String(docx::WrapNames[wrap == 0 ? 1 : wrap]));
    if (wrap == 2 || wrap == 4 || wrap == 5)
      ioXml.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("bothSides"));
    if (wrap == 4 || wrap == 5) {
      // Tight and through wrapping name the outline: the picture's rectangle.
      ioXml.writeStartElement(QStringLiteral("wp:wrapPolygon"));
      ioXml.writeAttribute(QStringLiteral("edited"), QStringLiteral("0"));
      ioXml.writeEmptyElement(QStringLiteral("wp:start"));
      Attributes(ioXml, {{"x", "0"}, {"y", "0"}});
      for (const auto& [x, y] : {std::pair{"0", "21600"}, {"21600", "21600"}, {"21600", "0"}, {"0", "0"}}) {
        ioXml.writeEmptyElement(QStringLiteral("wp:lineTo"));
        Attributes(ioXml, {{"x", x}, {"y", y}});
      }
      ioXml.writeEndElement();
    }
  }
  ioXml.writeEmptyElement(QStringLiteral("wp:docPr"));
  Attributes(ioXml, {{"id", id}, {"name", name}});
  ioXml.writeStartElement(QStringLiteral("a:graphic"));
  ioXml.writeStartElement(QStringLiteral("a:graphicData"));
  ioXml.writeAttribute(QStringLiteral("uri"), QLatin1String(docx::NsPicture));
  ioXml.writeStartElement(QStringLiteral("pic:pic"));
  ioXml.writeStartElement(QStringLiteral("pic:nvPicPr"));
  ioXml.writeEmptyElement(QStringLiteral("pic:cNvPr"));
  Attributes(ioXml, {{"id", id}, {"name", name}});
  ioXml.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
  ioXml.writeEndElement();
  ioXml.writeStartElement(QStringLiteral("pic:blipFill"));
  ioXml.writeEmptyElement(QStringLiteral("a:blip"));
  ioXml.writeAttribute(QStringLiteral("r:embed"), relation);
  ioXml.writeStartElement(QStringLiteral("a:stretch"));
  ioXml.writeEmptyElement(QStringLiteral("a:fillRect"));
  ioXml.writeEndElement();
  ioXml.writeEndElement();
  ioXml.writeStartElement(QStringLiteral("pic:spPr"));
  ioXml.writeStartElement(QStringLiteral("a:xfrm"));
  ioXml.writeEmptyElement(QStringLiteral("a:off"));
  Attributes(ioXml, {{"x", "0"}, {"y", "0"}});
  ioXml.writeEmptyElement(QStringLiteral("a:ext"));
  Attributes(ioXml, {{"cx", cx}, {"cy", cy}});
  ioXml.writeEndElement();
  ioXml.writeStartElement(QStringLiteral("a:prstGeom"));
  ioXml.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
  ioXml.writeEmptyElement(QStringLiteral("a:avLst"));
  ioXml.writeEndElement();
  ioXml.writeEndElement();  // spPr
  ioXml.writeEndElement();  // pic
  ioXml.writeEndElement();  // graphicData
  ioXml.writeEndElement();  // graphic
  ioXml.writeEndElement();  // inline or anchor
  ioXml.writeEndElement();  // drawing
  ioXml.writeEndElement();  // r
}

void TDocxWriter::WriteParagraph(QXmlStreamWriter& ioXml, const QTextDocument* iDocument, const QTextBlock& iBlock) {
  const QTextBlockFormat block = iBlock.blockFormat();
  ioXml.writeStartElement(QStringLiteral("w:p"));
  ioXml.writeStartElement(QStringLiteral("w:pPr"));
  const int level = qBound(0, block.headingLevel(), 9);
  if (level > 0) Value(ioXml, "w:pStyle", QStringLiteral("Heading") + Number(level));
  if (block.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
    ioXml.writeEmptyElement(QStringLiteral("w:pageBreakBefore"));
  if (const QTextList* list = iBlock.textList()) {
    ioXml.writeStartElement(QStringLiteral("w:numPr"));
    Value(ioXml, "w:ilvl", Number(qBound(0, list->format().indent() - 1, 8)));
    Value(ioXml, "w:numId", Number(FLists[list]));
    ioXml.writeEndElement();
  }
  if (block.topMargin() != 0 || block.bottomMargin() != 0) {
    ioXml.writeEmptyElement(QStringLiteral("w:spacing"));
    Attributes(ioXml, {{"w:before", Number(PixelsToTwips(block.topMargin()))},
                       {"w:after", Number(PixelsToTwips(block.bottomMargin()))}});
  }
  if (block.leftMargin() != 0 || block.rightMargin() != 0 || block.textIndent() != 0) {
    ioXml.writeEmptyElement(QStringLiteral("w:ind"));
    Attributes(ioXml, {{"w:left", Number(PixelsToTwips(block.leftMargin()))},
                       {"w:right", Number(PixelsToTwips(block.rightMargin()))}});
    const int indent = PixelsToTwips(block.textIndent());
    if (indent >= 0)
      ioXml.writeAttribute(QStringLiteral("w:firstLine"), Number(indent));
    else
      ioXml.writeAttribute(QStringLiteral("w:hanging"), Number(-indent));
  }
  const Qt::Alignment align = block.alignment() & Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignHCenter)
    Value(ioXml, "w:jc", QStringLiteral("center"));
  else if (align & Qt::AlignRight)
    Value(ioXml, "w:jc", QStringLiteral("right"));
  else if (align & Qt::AlignJustify)
    Value(ioXml, "w:jc", QStringLiteral("both"));
  if (level > 0) Value(ioXml, "w:outlineLvl", Number(level - 1));
  ioXml.writeEndElement();
  // The entries of a table of contents are the result of one field that spans their paragraphs.
  const bool toc = block.boolProperty(fpTocEntry) && iDocument == FDocument.Body();
  const auto fieldMark = [&ioXml](const char* iKind) {
    ioXml.writeStartElement(QStringLiteral("w:r"));
    ioXml.writeEmptyElement(QStringLiteral("w:fldChar"));
    ioXml.writeAttribute(QStringLiteral("w:fldCharType"), QLatin1String(iKind));
    ioXml.writeEndElement();
  };
  if (toc && !iBlock.previous().blockFormat().boolProperty(fpTocEntry)) {
    const QString own = block.stringProperty(fpTocCode);
    fieldMark("begin");
    ioXml.writeStartElement(QStringLiteral("w:r"));
    ioXml.writeStartElement(QStringLiteral("w:instrText"));
    ioXml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    ioXml.writeCharacters(QLatin1Char(' ') + (own.isEmpty() ? QString::fromLatin1(TocCode) : own) + QLatin1Char(' '));
    ioXml.writeEndElement();
    ioXml.writeEndElement();
    fieldMark("separate");
  }
  QString href;
  for (const TRun& run : RunsOf(iBlock, FDocument.Body()->defaultFont().family())) {
    const QTextCharFormat& format = run.Format;
    const QString nextHref = format.isAnchor() ? format.anchorHref() : QString();
    if (nextHref != href) {
      if (!href.isEmpty()) ioXml.writeEndElement();
      href = nextHref;
      if (!href.isEmpty()) {
        ioXml.writeStartElement(QStringLiteral("w:hyperlink"));
        if (href.startsWith(QLatin1Char('#')))
          ioXml.writeAttribute(QStringLiteral("w:anchor"), href.mid(1));
        else
          ioXml.writeAttribute(QStringLiteral("r:id"), AddRelation(QLatin1String(docx::RelHyperlink), href, true));
      }
    }
    if (format.isAnchor())
      for (const QString& name : format.anchorNames()) {
        const QString id = Number(FBookmarkNumber++);
        ioXml.writeEmptyElement(QStringLiteral("w:bookmarkStart"));
        Attributes(ioXml, {{"w:id", id}, {"w:name", name}});
        ioXml.writeEmptyElement(QStringLiteral("w:bookmarkEnd"));
        ioXml.writeAttribute(QStringLiteral("w:id"), id);
      }
    if (format.isImageFormat()) {
      WritePicture(ioXml, iDocument, format.toImageFormat());
      continue;
    }
    if (format.objectType() == FieldObjectType) {
      {
        ioXml.writeStartElement(QStringLiteral("w:fldSimple"));
        ioXml.writeAttribute(QStringLiteral("w:instr"), format.stringProperty(fpCode));
        WriteRun(ioXml, format, format.stringProperty(fpResult));
        ioXml.writeEndElement();
      }
      continue;
    }
    if (!run.Object) WriteRun(ioXml, format, run.Text);
  }
  if (!href.isEmpty()) ioXml.writeEndElement();
  if (toc && !iBlock.next().blockFormat().boolProperty(fpTocEntry)) fieldMark("end");
  ioXml.writeEndElement();
}

void TDocxWriter::WriteTable(QXmlStreamWriter& ioXml, const QTextDocument* iDocument, const QTextTable* iTable) {
  const QList<QTextLength> widths = iTable->format().columnWidthConstraints();
  const TPaper& paper = FDocument.Paper;
  const int room = qMax(1440, paper.Width - paper.MarginLeft - paper.MarginRight);
  std::vector<int> columns;
  for (int column = 0; column < iTable->columns(); ++column) {
    const bool fixed = column < widths.size() && widths[column].type() == QTextLength::FixedLength;
    columns.push_back(fixed ? PixelsToTwips(widths[column].rawValue()) : room / iTable->columns());
  }
  ioXml.writeStartElement(QStringLiteral("w:tbl"));
  ioXml.writeStartElement(QStringLiteral("w:tblPr"));
  ioXml.writeEmptyElement(QStringLiteral("w:tblW"));
  Attributes(ioXml, {{"w:w", "0"}, {"w:type", "auto"}});
  ioXml.writeStartElement(QStringLiteral("w:tblBorders"));
  for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
    ioXml.writeEmptyElement(QLatin1String(side));
    Attributes(ioXml, {{"w:val", "single"}, {"w:sz", "4"}, {"w:space", "0"}, {"w:color", "auto"}});
  }
  ioXml.writeEndElement();
  ioXml.writeEndElement();
  ioXml.writeStartElement(QStringLiteral("w:tblGrid"));
  for (int width : columns) {
    ioXml.writeEmptyElement(QStringLiteral("w:gridCol"));
    ioXml.writeAttribute(QStringLiteral("w:w"), Number(width));
  }
  ioXml.writeEndElement();
  // Cells with sides of their own write all their cells' sides, a cell without them the grid's.
  bool ownSides = false;
  for (int row = 0; row < iTable->rows(); ++row)
    for (int column = 0; column < iTable->columns(); ++column)
      ownSides = ownSides || iTable->cellAt(row, column).format().hasProperty(QTextFormat::TableCellTopBorder);
  for (int row = 0; row < iTable->rows(); ++row) {
    ioXml.writeStartElement(QStringLiteral("w:tr"));
    for (int column = 0; column < iTable->columns(); ++column) {
      ioXml.writeStartElement(QStringLiteral("w:tc"));
      ioXml.writeStartElement(QStringLiteral("w:tcPr"));
      ioXml.writeEmptyElement(QStringLiteral("w:tcW"));
      Attributes(ioXml, {{"w:w", Number(columns[size_t(column)])}, {"w:type", "dxa"}});
      const QTextTableCellFormat f = iTable->cellAt(row, column).format().toTableCellFormat();
      if (ownSides) {
        const bool own = f.hasProperty(QTextFormat::TableCellTopBorder);
        const qreal sides[4] = {own ? f.topBorder() : 1, own ? f.leftBorder() : 1, own ? f.bottomBorder() : 1,
                                own ? f.rightBorder() : 1};
        ioXml.writeStartElement(QStringLiteral("w:tcBorders"));
        static const char* const names[4] = {"w:top", "w:left", "w:bottom", "w:right"};
        for (int side = 0; side < 4; ++side) {
          ioXml.writeEmptyElement(QLatin1String(names[side]));
          // Eighths of a point: a pixel is six.
          if (sides[side] > 0)
            Attributes(ioXml, {{"w:val", "single"},
                               {"w:sz", Number(qRound(sides[side] * 6))},
                               {"w:space", "0"},
                               {"w:color", "auto"}});
          else
            ioXml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("nil"));
        }
        ioXml.writeEndElement();
      }
      if (f.background().style() != Qt::NoBrush) {
        ioXml.writeEmptyElement(QStringLiteral("w:shd"));
        Attributes(
            ioXml,
            {{"w:val", "clear"}, {"w:color", "auto"}, {"w:fill", f.background().color().name().mid(1).toUpper()}});
      }
      ioXml.writeEndElement();
      const QTextTableCell cell = iTable->cellAt(row, column);
      if (cell.row() != row || cell.column() != column) {
        // A cell a span covers is written empty; a cell holds one paragraph at least.
        ioXml.writeEmptyElement(QStringLiteral("w:p"));
      } else {
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
          if (it.currentBlock().isValid()) WriteParagraph(ioXml, iDocument, it.currentBlock());
      }
      ioXml.writeEndElement();
    }
    ioXml.writeEndElement();
  }
  ioXml.writeEndElement();
}

void TDocxWriter::WriteFrame(QXmlStreamWriter& ioXml, const QTextDocument* iDocument, const QTextFrame* iFrame,
                             bool iRoot) {
  for (QTextFrame::iterator it = iFrame->begin(); !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      if (const auto* table = qobject_cast<const QTextTable*>(child))
        WriteTable(ioXml, iDocument, table);
      else
        WriteFrame(ioXml, iDocument, child, false);
      continue;
    }
    QTextFrame::iterator next = it;
    ++next;
    // The empty paragraph a table stands in is the table's place, as the readers make it.
    const bool beforeTable = !next.atEnd() && qobject_cast<const QTextTable*>(next.currentFrame());
    if (beforeTable && it.currentBlock().length() <= 1 && iRoot) continue;
    WriteParagraph(ioXml, iDocument, it.currentBlock());
  }
}

void TDocxWriter::WriteSection(QXmlStreamWriter& ioXml, const std::vector<std::pair<THeaderKind, QString>>& iHeaders) {
  const TPaper& paper = FDocument.Paper;
  ioXml.writeStartElement(QStringLiteral("w:sectPr"));
  for (const auto& [kind, id] : iHeaders) {
    const bool footer = kind >= hkFooter;
    const int variant = footer ? kind - hkFooter : kind;
    ioXml.writeEmptyElement(QLatin1String(footer ? "w:footerReference" : "w:headerReference"));
    Attributes(ioXml, {{"w:type", QLatin1String(variant == 1   ? "first"
                                                : variant == 2 ? "even"
                                                               : "default")},
                       {"r:id", id}});
  }
  ioXml.writeEmptyElement(QStringLiteral("w:pgSz"));
  Attributes(ioXml, {{"w:w", Number(paper.Width)}, {"w:h", Number(paper.Height)}});
  if (paper.Landscape) ioXml.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
  ioXml.writeEmptyElement(QStringLiteral("w:pgMar"));
  Attributes(ioXml, {{"w:top", Number(paper.MarginTop)},
                     {"w:right", Number(paper.MarginRight)},
                     {"w:bottom", Number(paper.MarginBottom)},
                     {"w:left", Number(paper.MarginLeft)},
                     {"w:header", "708"},
                     {"w:footer", "708"},
                     {"w:gutter", "0"}});
  if (FDocument.TitlePage) ioXml.writeEmptyElement(QStringLiteral("w:titlePg"));
  ioXml.writeEndElement();
}

QByteArray TDocxWriter::WritePart(const QTextDocument* iDocument, const char* iRoot,
                                  std::vector<TRelation>& ioRelations,
                                  const std::vector<std::pair<THeaderKind, QString>>* iSectionHeaders) {
  FRelations = &ioRelations;
  QByteArray out;
  QXmlStreamWriter xml(&out);
  Start(xml, iRoot);
  if (iSectionHeaders) {
    // The page colour stands before the body; Word shows it with the setting below.
    if (const QColor ground = FDocument.PageColor(); ground.isValid()) {
      xml.writeEmptyElement(QStringLiteral("w:background"));
      xml.writeAttribute(QStringLiteral("w:color"), ground.name().mid(1).toUpper());
    }
    xml.writeStartElement(QStringLiteral("w:body"));
  }
  WriteFrame(xml, iDocument, iDocument->rootFrame(), true);
  if (iSectionHeaders) {
    WriteSection(xml, *iSectionHeaders);
    xml.writeEndElement();
  }
  xml.writeEndDocument();
  return out;
}

QByteArray TDocxWriter::Styles() const {
  QByteArray out;
  QXmlStreamWriter xml(&out);
  Start(xml, "w:styles");
  xml.writeStartElement(QStringLiteral("w:docDefaults"));
  xml.writeStartElement(QStringLiteral("w:rPrDefault"));
  xml.writeStartElement(QStringLiteral("w:rPr"));
  const QString family = FDocument.Body()->defaultFont().family();
  xml.writeEmptyElement(QStringLiteral("w:rFonts"));
  Attributes(xml, {{"w:ascii", family}, {"w:hAnsi", family}, {"w:cs", family}});
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeStartElement(QStringLiteral("w:style"));
  Attributes(xml, {{"w:type", "paragraph"}, {"w:default", "1"}, {"w:styleId", "Normal"}});
  Value(xml, "w:name", QStringLiteral("Normal"));
  xml.writeEndElement();
  for (int level : FHeadings) {
    xml.writeStartElement(QStringLiteral("w:style"));
    Attributes(xml, {{"w:type", "paragraph"}, {"w:styleId", QStringLiteral("Heading") + Number(level)}});
    Value(xml, "w:name", QStringLiteral("heading ") + Number(level));
    Value(xml, "w:basedOn", QStringLiteral("Normal"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    Value(xml, "w:outlineLvl", Number(level - 1));
    xml.writeEndElement();
    xml.writeEndElement();
  }
  xml.writeEndDocument();
  return out;
}

QByteArray TDocxWriter::Numbering() const {
  QByteArray out;
  QXmlStreamWriter xml(&out);
  Start(xml, "w:numbering");
  for (const QTextList* list : FListOrder) {
    const int number = FLists.at(list);
    const int format = ListLevelFormat(list->format().style());
    xml.writeStartElement(QStringLiteral("w:abstractNum"));
    xml.writeAttribute(QStringLiteral("w:abstractNumId"), Number(number));
    for (int level = 0; level < qBound(1, list->format().indent(), 9); ++level) {
      xml.writeStartElement(QStringLiteral("w:lvl"));
      xml.writeAttribute(QStringLiteral("w:ilvl"), Number(level));
      Value(xml, "w:start", QStringLiteral("1"));
      Value(xml, "w:numFmt", QLatin1String(NumberFormatName(format)));
      Value(xml, "w:lvlText", format == 23 ? QString(QChar(0x2022)) : QStringLiteral("%") + Number(level + 1) + ".");
      xml.writeStartElement(QStringLiteral("w:pPr"));
      xml.writeEmptyElement(QStringLiteral("w:ind"));
      Attributes(xml, {{"w:left", Number(720 * (level + 1))}, {"w:hanging", "360"}});
      xml.writeEndElement();
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  for (const QTextList* list : FListOrder) {
    xml.writeStartElement(QStringLiteral("w:num"));
    xml.writeAttribute(QStringLiteral("w:numId"), Number(FLists.at(list)));
    Value(xml, "w:abstractNumId", Number(FLists.at(list)));
    xml.writeEndElement();
  }
  xml.writeEndDocument();
  return out;
}

QByteArray TDocxWriter::Settings() const {
  QByteArray out;
  QXmlStreamWriter xml(&out);
  Start(xml, "w:settings");
  const int view = FDocument.ViewKind;
  if (view == 1 || view == 4 || view == 5 || view == 2)
    Value(xml, "w:view", QLatin1String(view == 1 ? "print" : view == 2 ? "outline" : view == 4 ? "normal" : "web"));
  if (FDocument.PageColor().isValid()) {
    xml.writeEmptyElement(QStringLiteral("w:displayBackgroundShape"));
  }
  if (FDocument.HasHeader(hkHeaderEven) || FDocument.HasHeader(hkFooterEven))
    xml.writeEmptyElement(QStringLiteral("w:evenAndOddHeaders"));
  xml.writeEndDocument();
  return out;
}

QByteArray TDocxWriter::Run() {
  for (const QTextDocument* document : {FDocument.Body()}) Collect(document);
  for (int k = 0; k < HeaderKindCount; ++k)
    if (FDocument.HasHeader(THeaderKind(k))) Collect(FDocument.FindHeader(THeaderKind(k)));
  std::vector<TRelation> documentRelations;
  FRelations = &documentRelations;
  AddRelation(QLatin1String(docx::RelStyles), QStringLiteral("styles.xml"), false);
  AddRelation(QLatin1String(docx::RelSettings), QStringLiteral("settings.xml"), false);
  if (!FListOrder.empty()) AddRelation(QLatin1String(docx::RelNumbering), QStringLiteral("numbering.xml"), false);
  // Headers and footers first: the section names them.
  std::vector<std::pair<THeaderKind, QString>> sectionHeaders;
  std::vector<std::pair<QString, QByteArray>> headerParts;
  for (int k = 0; k < HeaderKindCount; ++k) {
    if (!FDocument.HasHeader(THeaderKind(k))) continue;
    const bool footer = k >= hkFooter;
    const QString part = QLatin1String(footer ? "footer" : "header") + Number(k + 1) + ".xml";
    std::vector<TRelation> relations;
    const QByteArray xml =
        WritePart(FDocument.FindHeader(THeaderKind(k)), footer ? "w:ftr" : "w:hdr", relations, nullptr);
    headerParts.emplace_back(QStringLiteral("word/") + part, xml);
    if (!relations.empty())
      headerParts.emplace_back(QStringLiteral("word/_rels/") + part + ".rels", Relations(relations));
    FRelations = &documentRelations;
    sectionHeaders.emplace_back(THeaderKind(k),
                                AddRelation(QLatin1String(footer ? docx::RelFooter : docx::RelHeader), part, false));
  }
  const QByteArray document = WritePart(FDocument.Body(), "w:document", documentRelations, &sectionHeaders);

  QByteArray types;
  {
    QXmlStreamWriter xml(&types);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("Types"));
    xml.writeAttribute(QStringLiteral("xmlns"),
                       QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
    for (const auto& [extension, type] : {std::pair{"rels", "application/vnd.openxmlformats-package.relationships+xml"},
                                          {"xml", "application/xml"},
                                          {"png", "image/png"},
                                          {"jpeg", "image/jpeg"}}) {
      xml.writeEmptyElement(QStringLiteral("Default"));
      Attributes(xml, {{"Extension", QLatin1String(extension)}, {"ContentType", QLatin1String(type)}});
    }
    const QString office = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    std::vector<std::pair<QString, QString>> overrides = {{"/word/document.xml", office + "document.main+xml"},
                                                          {"/word/styles.xml", office + "styles+xml"},
                                                          {"/word/settings.xml", office + "settings+xml"}};
    if (!FListOrder.empty()) overrides.emplace_back("/word/numbering.xml", office + "numbering+xml");
    for (const auto& [kind, id] : sectionHeaders) {
      const bool footer = kind >= hkFooter;
      overrides.emplace_back(QStringLiteral("/word/") + (footer ? "footer" : "header") + Number(kind + 1) + ".xml",
                             office + (footer ? "footer+xml" : "header+xml"));
    }
    for (const auto& [part, type] : overrides) {
      xml.writeEmptyElement(QStringLiteral("Override"));
      Attributes(xml, {{"PartName", part}, {"ContentType", type}});
    }
    xml.writeEndDocument();
  }
  std::vector<std::pair<QString, QByteArray>> parts;
  parts.emplace_back(QStringLiteral("[Content_Types].xml"), types);
  parts.emplace_back(QStringLiteral("_rels/.rels"),
                     Relations({{"rId1", QLatin1String(docx::RelDocument), "word/document.xml", false}}));
  parts.emplace_back(QStringLiteral("word/document.xml"), document);
  parts.emplace_back(QStringLiteral("word/_rels/document.xml.rels"), Relations(documentRelations));
  parts.emplace_back(QStringLiteral("word/styles.xml"), Styles());
  parts.emplace_back(QStringLiteral("word/settings.xml"), Settings());
  if (!FListOrder.empty()) parts.emplace_back(QStringLiteral("word/numbering.xml"), Numbering());
  parts.insert(parts.end(), headerParts.begin(), headerParts.end());
  parts.insert(parts.end(), FParts.begin(), FParts.end());
  return WriteZip(parts);
}

}  // namespace

QByteArray WriteDocx(const TRichDocument& iDocument) { return TDocxWriter(iDocument).Run(); }

}  // namespace zelq::richtext
