/*
 * Turns the XML parts of a DOCX package into a TRichDocument, writing through a text cursor as the
 * elements arrive. Styles and numbering are read before the body, since paragraphs look up heading
 * levels, list formats and the default font there. In the body ReadBlocks hands paragraphs and
 * tables to their readers, and a table calls ReadBlocks again for its cells, with a TTarget saying
 * where the text goes. Headers and footers are noted while the body is read and filled after it,
 * because the relations and folder of the current part are shared members that ReadPart replaces.
 * A malformed body or header keeps what was read before the error, and the first such error goes
 * into the result.
 */
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamReader>
#include <map>
#include <vector>

#include "FormatNames.h"
#include "ZipPackage.h"
#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichFields.h"

namespace zelq::richtext {

namespace {

// An inch has 914,400 EMU, so at 96 dpi a pixel has 9525: an extent of 1905000 is 200 pixels.
constexpr int EmuPerPixel = 9525;
// Tables in tables and fields in fields beyond this depth are read as plain paragraphs.
constexpr int MaxNesting = 32;

// One entry of a part's .rels file. Target stays as written there, so the user of a picture or
// header still has to resolve it to a path in the package.
struct TRelation {
  QString Target;
  bool External = false;
};

// Where blocks are written: the body, one header or footer, or one table cell, each with its own
// cursor.
struct TTarget {
  QTextDocument* Document = nullptr;
  QTextCursor Cursor;
  // While false, the cursor stands in an empty block that the next paragraph or table takes over
  // instead of inserting one, so no stray empty paragraph appears.
  bool Used = false;  // a paragraph is in the cursor's block
  // Set by a page break inside a run; ApplyParagraph takes and clears it when the paragraph is
  // finished.
  bool PendingPageBreak = false;
  // Null outside a cell, which is also how ReadParagraph and ReadBlocks tell a cell from running
  // text. Sides and Fill are set together: ReadBlocks tests Sides alone before it uses both.
  std::array<int, 4>* Sides = nullptr;  // of the cell being read, from its tcBorders
  QColor* Fill = nullptr;               // and its shading
};

// What pPr says about a paragraph, collected while it is read and applied at its end by
// ApplyParagraph. A NumId of 0 means no list.
struct TPara {
  QTextBlockFormat Block;
  int NumId = 0;
  int Level = 0;
  bool PageBreak = false;
};

// A field of begin, instruction, separate and end marks, or a simple one.
struct TField {
  // Grows piece by piece, since one instruction may be split over several instrText elements; it
  // is trimmed when used.
  QString Code;
  // False while the instruction is collected, true from the separate mark on. Text met while it is
  // false is not part of the document.
  bool InResult = false;
  bool Object = false;  // shown as a field object: its result is kept as text
  bool Hyperlink = false;
  QString Result;
  // The first format met in the result counts for the whole field object; later runs do not change
  // it.
  bool HaveFormat = false;
  QTextCharFormat Format;
};

// An attribute by its local name, whatever prefix the file gives it.
QStringView Attribute(const QXmlStreamReader& iXml, const char* iName) {
  // Matching the local name finds r:id and w:val as "id" and "val"; the first match wins. The view
  // is good until the reader moves on, so a value kept longer is turned into a QString.
  for (const QXmlStreamAttribute& attribute : iXml.attributes())
    if (attribute.name() == QLatin1String(iName)) return attribute.value();
  // An absent attribute gives an empty view, which IntAttribute turns into its default and IsOn
  // takes as on.
  return {};
}

// Gives the default for an absent attribute and for text that is no whole number, such as "12.5".
int IntAttribute(const QXmlStreamReader& iXml, const char* iName, int iDefault = 0) {
  bool ok = false;
  const long long value = Attribute(iXml, iName).toLongLong(&ok);
  // The bound keeps the cast in range and lets two results be subtracted without overflow: the
  // widest difference is 2,000,000,000, which still fits an int.
  return ok ? int(qBound(-1000000000LL, value, 1000000000LL)) : iDefault;
}

// On/off properties: absent value or anything but false and 0 is on.
bool IsOn(const QXmlStreamReader& iXml) {
  // An element without a value, such as a bare b, switches its property on; "none" is there for
  // the underline, whose value is a line style.
  const QStringView value = Attribute(iXml, "val");
  return value.isEmpty() ||
         !(value == QLatin1String("0") || value == QLatin1String("false") || value == QLatin1String("none"));
}

// Reads one package in one call of Run; its maps are filled on the way and not cleared, so each
// document needs its own reader.
class TDocxReader {
public:
  TDocxReader(const QByteArray& iBytes, TRichDocument& ioDocument) : FZip(iBytes), FDocument(ioDocument) {}
  TRtfReadResult Run();

private:
  TZipReader FZip;
  TRichDocument& FDocument;
  std::map<QString, TRelation> FRelations;  // of the part being read
  // Folder of the part being read with its closing slash, such as "word/"; relative picture
  // targets are appended to it.
  QString FPartFolder;
  // Style id to outline level counted from 0; the heading level is one more.
  std::map<QString, int> FStyleOutline;
  // Number formats by level for each abstract numbering, as codes of LevelFormatOfName. Levels the
  // file leaves out below a given one hold 23, the same code ApplyParagraph falls back to.
  std::map<int, std::vector<int>> FAbstractLevels;
  // A paragraph names a num, and the formats belong to an abstractNum; this map leads from the
  // first to the second.
  std::map<int, int> FNumAbstract;
  // Keyed by numbering and level, then by document, because a QTextList belongs to one document: a
  // header using the body's numbering gets a list of its own.
  std::map<std::pair<int, int>, std::map<QTextDocument*, QTextList*>> FLists;
  // Targets are looked up while the body's relations are loaded and read by Run once the body is
  // done.
  std::vector<std::pair<THeaderKind, QString>> FHeaderReferences;
  // The first error of a body or header part; later ones do not replace it.
  QString FError;
  // Tables open around the current position, compared with MaxNesting to bound the recursion of
  // ReadTable and ReadBlocks.
  int FTableDepth = 0;
  // Inside the result of a table of contents, whose paragraphs are its entries, and its code.
  bool FTocOpen = false;
  // Kept as a member since the entries after the one with the field's marks need the same
  // instruction.
  QString FTocCode;

  std::map<QString, TRelation> ReadRelations(const QString& iPart);
  void ReadStyles();
  void ReadNumbering();
  void ReadSettings();
  bool ReadPart(const QString& iPart, TTarget& ioTarget);
  void ReadBlocks(QXmlStreamReader& ioXml, TTarget& ioTarget, QStringView iEnd);
  void ReadParagraph(QXmlStreamReader& ioXml, TTarget& ioTarget);
  void ReadParagraphProperties(QXmlStreamReader& ioXml, TPara& ioPara);
  void ReadRunProperties(QXmlStreamReader& ioXml, QTextCharFormat& ioFormat);
  void ReadTable(QXmlStreamReader& ioXml, TTarget& ioTarget);
  void ReadCellProperties(QXmlStreamReader& ioXml, std::array<int, 4>& ioSides, QColor& ioFill);
  void ReadSection(QXmlStreamReader& ioXml);
  void ReadDrawing(QXmlStreamReader& ioXml, TTarget& ioTarget);
  void ApplyParagraph(TTarget& ioTarget, const TPara& iPara);
};

// Skips to the end of the element just started.
void SkipElement(QXmlStreamReader& ioXml) { ioXml.skipCurrentElement(); }

// Builds the name of the relations part beside the given one: "word/document.xml" leads to
// "word/_rels/document.xml.rels". A part without relations gives an empty map and no error, and of
// two entries with one id the later wins.
std::map<QString, TRelation> TDocxReader::ReadRelations(const QString& iPart) {
  std::map<QString, TRelation> relations;
  const int slash = iPart.lastIndexOf(QLatin1Char('/'));
  const auto bytes = FZip.Read(iPart.left(slash + 1) + "_rels/" + iPart.mid(slash + 1) + ".rels");
  if (!bytes) return relations;
  QXmlStreamReader xml(*bytes);
  while (!xml.atEnd() && !xml.hasError()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("Relationship"))
      relations[Attribute(xml, "Id").toString()] = {Attribute(xml, "Target").toString(),
                                                    Attribute(xml, "TargetMode") == QLatin1String("External")};
  }
  return relations;
}

// Walks the elements flat: the last style started owns the outline level that follows. An
// outlineLvl of 0 inside Heading1 stores 0, which a paragraph of that style shows as heading level
// 1.
void TDocxReader::ReadStyles() {
  const auto bytes = FZip.Read(QStringLiteral("word/styles.xml"));
  if (!bytes) return;
  QXmlStreamReader xml(*bytes);
  QString style;
  while (!xml.atEnd() && !xml.hasError()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("style"))
      style = Attribute(xml, "styleId").toString();
    else if (xml.name() == QLatin1String("outlineLvl") && !style.isEmpty())
      FStyleOutline[style] = qBound(0, IntAttribute(xml, "val"), 8);
    else if (xml.name() == QLatin1String("rFonts") && style.isEmpty()) {
      // The document defaults come before the first style.
      const QString family = Attribute(xml, "ascii").toString();
      if (!family.isEmpty()) {
        // Changes the family alone and keeps the default font's other properties. This must happen
        // before the body is read, since ReadRunProperties compares each run's family with this
        // default.
        QFont font = FDocument.Body()->defaultFont();
        font.setFamilies({family});
        FDocument.Body()->setDefaultFont(font);
      }
    }
  }
}

// Records the level formats of the abstractNum elements and which abstractNum each num uses.
// Elements are told apart by the last abstractNum or num started, so the two ids below act as the
// parser's state.
void TDocxReader::ReadNumbering() {
  const auto bytes = FZip.Read(QStringLiteral("word/numbering.xml"));
  if (!bytes) return;
  QXmlStreamReader xml(*bytes);
  int abstract = -1, level = 0, num = -1;
  while (!xml.atEnd() && !xml.hasError()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const QStringView name = xml.name();
    if (name == QLatin1String("abstractNum")) {
      abstract = IntAttribute(xml, "abstractNumId", -1);
      // Being back in an abstract numbering ends the last num. While a num is current, a numFmt is
      // passed over, so a level override inside a num does not change the abstract numbering
      // others share.
      num = -1;
    } else if (name == QLatin1String("lvl")) {
      // The bound keeps the level usable as an index and a vector at nine entries or fewer.
      level = qBound(0, IntAttribute(xml, "ilvl"), 8);
    } else if (name == QLatin1String("numFmt") && abstract >= 0 && num < 0) {
      auto& levels = FAbstractLevels[abstract];
      // Levels may come in any order: with ilvl 2 first the vector grows to three entries, of
      // which 0 and 1 hold 23 until their own numFmt arrives.
      if (int(levels.size()) <= level) levels.resize(size_t(level) + 1, 23);
      levels[size_t(level)] = LevelFormatOfName(Attribute(xml, "val"));
    } else if (name == QLatin1String("num")) {
      num = IntAttribute(xml, "numId", -1);
    } else if (name == QLatin1String("abstractNumId") && num >= 0) {
      FNumAbstract[num] = IntAttribute(xml, "val", -1);
    }
  }
}

// Takes the view kind. Without a settings part the document keeps the one it has.
void TDocxReader::ReadSettings() {
  const auto bytes = FZip.Read(QStringLiteral("word/settings.xml"));
  if (!bytes) return;
  QXmlStreamReader xml(*bytes);
  while (!xml.atEnd() && !xml.hasError()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("view")) {
      const QStringView view = Attribute(xml, "val");
      // The names are mapped to the numbers of RTF's \viewkind, so both formats fill the field
      // alike; an unknown name gives 0.
      FDocument.ViewKind = view == QLatin1String("print")     ? 1
                           : view == QLatin1String("outline") ? 2
                           : view == QLatin1String("normal")  ? 4
                           : view == QLatin1String("web")     ? 5
                                                              : 0;
    }
  }
}

// Called when a paragraph has been read to its end, with the cursor still in its block. The whole
// block format is replaced, so the block joins its list only afterwards.
void TDocxReader::ApplyParagraph(TTarget& ioTarget, const TPara& iPara) {
  QTextBlockFormat block = iPara.Block;
  if (ioTarget.PendingPageBreak || iPara.PageBreak) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  ioTarget.PendingPageBreak = false;
  ioTarget.Cursor.setBlockFormat(block);
  if (iPara.NumId <= 0) return;
  // The first paragraph of a numbering and level creates the list below, and later ones in the
  // same document are added to it, even with other paragraphs between them, so the counting goes
  // on.
  auto& lists = FLists[{iPara.NumId, iPara.Level}];
  if (QTextList* list = lists[ioTarget.Document]) {
    list->add(ioTarget.Cursor.block());
    return;
  }
  // Stays at 23 when the num is unknown, has no abstract numbering or lacks this level. The -1
  // looked up for an unknown num is never a key, because ReadNumbering stores abstract ids from 0
  // up.
  int levelFormat = 23;
  const auto abstract = FNumAbstract.find(iPara.NumId);
  const auto levels = FAbstractLevels.find(abstract != FNumAbstract.end() ? abstract->second : -1);
  if (levels != FAbstractLevels.end() && iPara.Level < int(levels->second.size()))
    levelFormat = levels->second[size_t(iPara.Level)];
  QTextListFormat format;
  format.setStyle(ListStyleOf(levelFormat));
  // Levels count from 0 and indents from 1, so the outermost list is indented by one step.
  format.setIndent(iPara.Level + 1);
  lists[ioTarget.Document] = ioTarget.Cursor.createList(format);
}

// Reads up to the end of pPr into ioPara without touching the document. The format of the
// paragraph mark and a section ending at this paragraph are skipped, so the paper comes from a
// sectPr outside the paragraphs.
void TDocxReader::ReadParagraphProperties(QXmlStreamReader& ioXml, TPara& ioPara) {
  QTextBlockFormat& block = ioPara.Block;
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    if (ioXml.isEndElement() && ioXml.name() == QLatin1String("pPr")) return;
    if (!ioXml.isStartElement()) continue;
    const QStringView name = ioXml.name();
    if (name == QLatin1String("rPr") || name == QLatin1String("sectPr"))
      SkipElement(ioXml);
    else if (name == QLatin1String("pStyle")) {
      const QString style = Attribute(ioXml, "val").toString();
      // The outline level the style sheet gives wins. Without one the style's id decides:
      // "Heading2" becomes level 2, while "Heading12" or "HeadingX" sets none.
      const auto outline = FStyleOutline.find(style);
      if (outline != FStyleOutline.end())
        block.setHeadingLevel(outline->second + 1);
      else if (style.startsWith(QLatin1String("Heading"), Qt::CaseInsensitive)) {
        bool ok = false;
        const int level = style.mid(7).toInt(&ok);
        if (ok && level >= 1 && level <= 9) block.setHeadingLevel(level);
      }
    } else if (name == QLatin1String("outlineLvl")) {
      // A missing value counts as 9, which is outside the range and leaves a level set by the
      // style in place. A value of 1 gives heading level 2.
      const int level = IntAttribute(ioXml, "val", 9);
      if (level >= 0 && level <= 8) block.setHeadingLevel(level + 1);
    } else if (name == QLatin1String("pageBreakBefore")) {
      ioPara.PageBreak = IsOn(ioXml);
    } else if (name == QLatin1String("ilvl")) {
      ioPara.Level = qBound(0, IntAttribute(ioXml, "val"), 8);
    } else if (name == QLatin1String("numId")) {
      ioPara.NumId = qMax(0, IntAttribute(ioXml, "val"));
    } else if (name == QLatin1String("spacing")) {
      // An absent side is 0 and a negative one is cut to 0. A "before" of 240 twips becomes 16
      // pixels.
      block.setTopMargin(TwipsToPixels(qBound(0, IntAttribute(ioXml, "before"), 100000)));
      block.setBottomMargin(TwipsToPixels(qBound(0, IntAttribute(ioXml, "after"), 100000)));
    } else if (name == QLatin1String("ind")) {
      // "left" and "right" are preferred; "start" and "end" serve files that write the sides in
      // that form.
      const int left = IntAttribute(ioXml, "left", IntAttribute(ioXml, "start"));
      const int right = IntAttribute(ioXml, "right", IntAttribute(ioXml, "end"));
      block.setLeftMargin(TwipsToPixels(qBound(-100000, left, 100000)));
      block.setRightMargin(TwipsToPixels(qBound(-100000, right, 100000)));
      // A hanging indent is a negative first line: hanging 360 with no firstLine gives -360 twips,
      // or -24 pixels.
      const int first = IntAttribute(ioXml, "firstLine") - IntAttribute(ioXml, "hanging");
      block.setTextIndent(TwipsToPixels(qBound(-100000, first, 100000)));
    } else if (name == QLatin1String("jc")) {
      const QStringView value = Attribute(ioXml, "val");
      if (value == QLatin1String("center"))
        block.setAlignment(Qt::AlignHCenter);
      else if (value == QLatin1String("right") || value == QLatin1String("end"))
        block.setAlignment(Qt::AlignRight);
      else if (value == QLatin1String("both") || value == QLatin1String("distribute"))
        block.setAlignment(Qt::AlignJustify);
      else
        block.setAlignment(Qt::AlignLeft);
    }
  }
}

// Lays the properties of one rPr over ioFormat. What the element does not mention keeps the value
// the caller put there.
void TDocxReader::ReadRunProperties(QXmlStreamReader& ioXml, QTextCharFormat& ioFormat) {
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    if (ioXml.isEndElement() && ioXml.name() == QLatin1String("rPr")) return;
    if (!ioXml.isStartElement()) continue;
    const QStringView name = ioXml.name();
    if (name == QLatin1String("rFonts")) {
      // A run in the document's default family gets no family of its own, so it goes on following
      // the default font.
      const QString family = Attribute(ioXml, "ascii").toString();
      if (!family.isEmpty() && family != FDocument.Body()->defaultFont().family())
        ioFormat.setFontFamilies({CleanText(family)});
    } else if (name == QLatin1String("b")) {
      // Off is set explicitly too, so a value of 0 gives normal weight rather than leaving the
      // property open.
      ioFormat.setFontWeight(IsOn(ioXml) ? QFont::Bold : QFont::Normal);
    } else if (name == QLatin1String("i")) {
      ioFormat.setFontItalic(IsOn(ioXml));
    } else if (name == QLatin1String("strike")) {
      ioFormat.setFontStrikeOut(IsOn(ioXml));
    } else if (name == QLatin1String("u")) {
      ioFormat.setFontUnderline(IsOn(ioXml));
    } else if (name == QLatin1String("sz")) {
      // Sizes are counted in half points: 23 is 11.5 points, and a missing value gives 24, that is
      // 12 points. The lower bound keeps the size above zero.
      ioFormat.setFontPointSize(qBound(1, IntAttribute(ioXml, "val", 24), 3276) / 2.0);
    } else if (name == QLatin1String("color")) {
      // "auto" makes "#auto", which is no colour, so the run returns to the default text colour.
      const QColor color(QLatin1Char('#') + Attribute(ioXml, "val").toString());
      if (color.isValid())
        ioFormat.setForeground(color);
      else
        ioFormat.clearForeground();
    } else if (name == QLatin1String("shd") || name == QLatin1String("highlight")) {
      // shd gives its fill as hex digits, highlight a colour name such as "yellow". Text that is
      // no colour leaves the background as it is.
      const QColor color(name == QLatin1String("shd") ? QLatin1Char('#') + Attribute(ioXml, "fill").toString()
                                                      : Attribute(ioXml, "val").toString());
      if (color.isValid()) ioFormat.setBackground(color);
    } else if (name == QLatin1String("vertAlign")) {
      const QStringView value = Attribute(ioXml, "val");
      ioFormat.setVerticalAlignment(value == QLatin1String("superscript") ? QTextCharFormat::AlignSuperScript
                                    : value == QLatin1String("subscript") ? QTextCharFormat::AlignSubScript
                                                                          : QTextCharFormat::AlignNormal);
    }
  }
}

// The format a run starts from, and the one a new block gets, so nothing carries over from the
// text before it. The size is set explicitly for runs that name none.
QTextCharFormat PlainFormat() {
  QTextCharFormat format;
  format.setFontPointSize(12);
  return format;
}

// Gathers size, name, wrapping and picture id up to the end of the drawing, then inserts one
// image. A drawing without a readable PNG or JPEG still inserts one, so its place, size and shape
// name are kept.
void TDocxReader::ReadDrawing(QXmlStreamReader& ioXml, TTarget& ioTarget) {
  double width = 0, height = 0;
  QString name, embed;
  // -1 means inline, 0 floating with no wrapping element met yet, 1 to 5 the wrapping found in
  // docx::WrapNames.
  int wrap = -1;
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    if (ioXml.isEndElement() && ioXml.name() == QLatin1String("drawing")) break;
    if (!ioXml.isStartElement()) continue;
    const QStringView element = ioXml.name();
    if (element == QLatin1String("anchor"))
      wrap = 0;
    else if (element == QLatin1String("extent")) {
      // The lower bound turns an unreadable or zero size into one pixel; only a drawing with no
      // extent at all leaves the 0 that is replaced below.
      width = qBound(1.0, Attribute(ioXml, "cx").toDouble() / EmuPerPixel, 20000.0);
      height = qBound(1.0, Attribute(ioXml, "cy").toDouble() / EmuPerPixel, 20000.0);
    } else if (element == QLatin1String("docPr")) {
      name = Attribute(ioXml, "name").toString();
    } else if (element == QLatin1String("blip")) {
      embed = Attribute(ioXml, "embed").toString();
    } else if (wrap >= 0) {
      // Runs only inside an anchor. Index 0 is left out because a floating picture already starts
      // with it.
      for (int kind = 1; kind <= 5; ++kind)
        if (element == QLatin1String(docx::WrapNames[kind])) wrap = kind;
    }
  }
  QByteArray bytes;
  QByteArray format;
  const auto relation = FRelations.find(embed);
  // A picture outside the file is never fetched: it stays a placeholder.
  if (relation != FRelations.end() && !relation->second.External) {
    QString path = relation->second.Target;
    // A leading slash counts from the package root: "/word/media/a.png" is the entry
    // "word/media/a.png". Otherwise "media/a.png" in a part under "word/" leads to the same entry.
    path = path.startsWith(QLatin1Char('/')) ? path.mid(1) : FPartFolder + path;
    if (const auto read = FZip.Read(path)) {
      bytes = *read;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::ReadOnly);
      // The format is detected from the bytes, so a wrong suffix in the package does no harm.
      format = QImageReader::imageFormat(&buffer);
      if (format == "jpg") format = "jpeg";
    }
  }
  // Without an extent the picture is given 32 by 32 pixels, before the placeholder needs a size.
  if (width <= 0 || height <= 0) width = height = 32;
  if (format != "png" && format != "jpeg") {
    bytes = PlaceholderPicture(int(width), int(height));
    format = "png";
  }
  QTextImageFormat image;
  // The bytes go into the document that receives the image, because each one resolves picture
  // names from its own store.
  image.setName(AddPicture(ioTarget.Document, bytes));
  image.setWidth(width);
  image.setHeight(height);
  image.setProperty(fpPictureFormat, QString::fromLatin1(format));
  if (!CleanText(name).isEmpty()) image.setProperty(fpShapeName, CleanText(name));
  // Left unset for an inline picture, so the presence of the property marks a floating one.
  if (wrap >= 0) image.setProperty(fpShapeWrap, wrap);
  ioTarget.Cursor.insertImage(image);
}

// Reads one paragraph: text goes in at the cursor as it comes, while the block's own properties
// wait in para until the end. Fields form a stack whose top decides what happens to text: dropped
// in an instruction, collected for a field object, inserted otherwise.
void TDocxReader::ReadParagraph(QXmlStreamReader& ioXml, TTarget& ioTarget) {
  if (ioTarget.Used) ioTarget.Cursor.insertBlock(QTextBlockFormat(), PlainFormat());
  ioTarget.Used = true;
  TPara para;
  // Starts plain for each run, is filled by the run's rPr and is reset at the run's end.
  QTextCharFormat run = PlainFormat();
  QString href;
  std::vector<TField> fields;
  // Simple fields that are on the stack. They are counted because their end tag, unlike an
  // fldChar, has to call end itself.
  int simpleFields = 0;
  int tocSimple = 0;
  // Entries are the body's own paragraphs, never a table's.
  const bool tocPlace = ioTarget.Document == FDocument.Body() && !ioTarget.Sides;
  bool tocEntry = FTocOpen && tocPlace;
  // Names started since the last inserted text; the next text inserted in this paragraph becomes
  // their anchor.
  QStringList bookmarks;
  const auto isToc = [&](const QString& iCode) {
    return tocPlace && fields.empty() && iCode.trimmed().startsWith(QLatin1String("TOC"), Qt::CaseInsensitive);
  };
  // The field whose marks frame what is read, if any.
  const auto top = [&]() -> TField* { return fields.empty() ? nullptr : &fields.back(); };
  // All visible text passes here, including tabs, line separators and special hyphens, so the
  // rules for fields, links and bookmarks hold for them too.
  const auto insert = [&](const QString& iRead) {
    const QString iText = CleanText(iRead);
    if (iText.isEmpty()) return;
    if (TField* field = top()) {
      // Inside an instruction: its wording comes from instrText, so other text there is not shown.
      if (!field->InResult) {
        return;
      }
      // A field object is one character in the document, so the text of its result is gathered
      // here and inserted by end.
      if (field->Object) {
        if (!field->HaveFormat) {
          field->Format = run;
          field->HaveFormat = true;
        }
        field->Result += iText;
        return;
      }
    }
    QTextCharFormat format = run;
    // A hyperlink element gives the link first; an open HYPERLINK field replaces it, and with
    // several open the innermost wins, as it comes last.
    QString link = href;
    for (const TField& field : fields)
      if (field.Hyperlink && field.InResult) link = CleanText(HyperlinkTarget(field.Code));
    if (!link.isEmpty()) {
      format.setAnchor(true);
      format.setAnchorHref(link);
    }
    if (!bookmarks.isEmpty()) {
      format.setAnchor(true);
      format.setAnchorNames(bookmarks);
      // Cleared once attached, so a name marks one place only.
      bookmarks.clear();
    }
    ioTarget.Cursor.insertText(iText, format);
  };
  const auto begin = [&](const QString& iCode) {
    TField field;
    field.Code = iCode;
    fields.push_back(field);
  };
  const auto separate = [&] {
    TField* field = top();
    // A second separate mark in the same field changes nothing.
    if (!field || field->InResult) return;
    // The table's result runs over paragraphs: it is read as they are, each an entry.
    if (fields.size() == 1 && tocPlace && field->Code.trimmed().startsWith(QLatin1String("TOC"), Qt::CaseInsensitive)) {
      FTocOpen = tocEntry = true;
      FTocCode = CleanText(field->Code).trimmed();
      // The table's field leaves the stack, so its entries are read like ordinary paragraphs. Its
      // end mark then finds the stack empty, which is how end recognizes it.
      fields.pop_back();
      return;
    }
    field->InResult = true;
    field->Object = FieldKindOf(field->Code).has_value();
    field->Hyperlink = field->Code.trimmed().startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive);
  };
  const auto end = [&] {
    // With no field open, an end mark closes the table of contents. The length of a block counts
    // its separator, so 1 means the paragraph is empty, and an empty one is then no entry.
    if (fields.empty()) {
      // The last entry holds the end of the table, or an empty paragraph after it does.
      if (FTocOpen && tocEntry && ioTarget.Cursor.block().length() <= 1) tocEntry = false;
      FTocOpen = false;
      return;
    }
    TField field = fields.back();
    fields.pop_back();
    // A field's code is the text of its instructions only: one in another's code is dropped.
    if (!fields.empty() && !fields.back().InResult) return;
    // A field without a separate mark never had its kind worked out, so that is done here. A PAGE
    // field of this form still becomes an object, with an empty result.
    if (!field.InResult) {
      field.Object = FieldKindOf(field.Code).has_value();
    }
    if (field.Object) {
      // InsertFieldObject takes the cursor's character format. The old one is put back so that the
      // field's look does not pass to what follows.
      const QTextCharFormat keep = ioTarget.Cursor.charFormat();
      ioTarget.Cursor.setCharFormat(field.HaveFormat ? field.Format : run);
      InsertFieldObject(ioTarget.Cursor, CleanText(field.Code).trimmed(), field.Result);
      ioTarget.Cursor.setCharFormat(keep);
    }
  };
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    const QStringView name = ioXml.name();
    // End tags undo what their start tags set: the run's format, the link and the simple field.
    if (ioXml.isEndElement()) {
      if (name == QLatin1String("p")) break;
      if (name == QLatin1String("r"))
        run = PlainFormat();
      else if (name == QLatin1String("hyperlink"))
        href.clear();
      else if (name == QLatin1String("fldSimple") && simpleFields > 0) {
        // Simple fields inside a table of contents end before it does, so the counted ones are
        // closed first and tocSimple is reached after them.
        --simpleFields;
        end();
      } else if (name == QLatin1String("fldSimple") && tocSimple > 0)
        --tocSimple;
      continue;
    }
    if (!ioXml.isStartElement()) continue;
    if (name == QLatin1String("pPr"))
      ReadParagraphProperties(ioXml, para);
    else if (name == QLatin1String("rPr")) {
      ReadRunProperties(ioXml, run);
      // A result without text still gives the field its format.
      if (TField* field = top(); field && field->InResult && field->Object && !field->HaveFormat) {
        field->Format = run;
        field->HaveFormat = true;
      }
    } else if (name == QLatin1String("t")) {
      insert(ioXml.readElementText(QXmlStreamReader::IncludeChildElements));
    } else if (name == QLatin1String("instrText")) {
      // The text is consumed even when no field wants it, which moves the reader past the element.
      const QString code = ioXml.readElementText(QXmlStreamReader::IncludeChildElements);
      if (TField* field = top(); field && !field->InResult) field->Code += code;
    } else if (name == QLatin1String("tab")) {
      insert(QStringLiteral("\t"));
    } else if (name == QLatin1String("br") || name == QLatin1String("cr")) {
      // A page break is not a character here: it becomes the page break policy of the block. Other
      // breaks stay in the paragraph as a line separator.
      if (Attribute(ioXml, "type") == QLatin1String("page"))
        ioTarget.PendingPageBreak = true;
      else
        insert(QString(QChar::LineSeparator));
    } else if (name == QLatin1String("noBreakHyphen")) {
      insert(QString(QChar(0x2011)));
    } else if (name == QLatin1String("softHyphen")) {
      insert(QString(QChar(0x00AD)));
    } else if (name == QLatin1String("fldChar")) {
      const QStringView kind = Attribute(ioXml, "fldCharType");
      if (kind == QLatin1String("begin") && fields.size() < MaxNesting)
        begin(QString());
      else if (kind == QLatin1String("separate"))
        separate();
      else if (kind == QLatin1String("end"))
        end();
    } else if (name == QLatin1String("fldSimple") && simpleFields == 0 && isToc(Attribute(ioXml, "instr").toString())) {
      // A table of contents in one paragraph: that paragraph is its one entry.
      FTocCode = CleanText(Attribute(ioXml, "instr").toString()).trimmed();
      tocEntry = true;
      // Counted apart from simpleFields because this field is not on the stack, so its end tag
      // must not call end.
      ++tocSimple;
    } else if (name == QLatin1String("fldSimple") && fields.size() < MaxNesting) {
      // The instruction is complete in the attribute, so the field goes straight on to its result.
      begin(Attribute(ioXml, "instr").toString());
      separate();
      ++simpleFields;
    } else if (name == QLatin1String("hyperlink")) {
      // A bookmark in this document wins over a relation: anchor "Total" gives "#Total". A
      // relation that points inside the package gives no link.
      const QString anchor = Attribute(ioXml, "anchor").toString();
      const auto relation = FRelations.find(Attribute(ioXml, "id").toString());
      href = CleanText(!anchor.isEmpty()                                           ? QLatin1Char('#') + anchor
                       : relation != FRelations.end() && relation->second.External ? relation->second.Target
                                                                                   : QString());
    } else if (name == QLatin1String("bookmarkStart")) {
      const QString bookmark = CleanText(Attribute(ioXml, "name").toString());
      if (!bookmark.isEmpty() && bookmark != QLatin1String("_GoBack")) bookmarks << bookmark;
    } else if (name == QLatin1String("drawing")) {
      // A picture is inserted outside fields or in a result shown as text. A field object keeps
      // its result as text only, and an instruction shows nothing.
      if (!top() || (top()->InResult && !top()->Object))
        ReadDrawing(ioXml, ioTarget);
      else
        SkipElement(ioXml);
    } else if (name == QLatin1String("pict") || name == QLatin1String("object") || name == QLatin1String("del") ||
               name == QLatin1String("moveFrom") || name == QLatin1String("footnoteReference")) {
      // Deleted text must not come back, and moved text stands again at its new place, so reading
      // moveFrom as well would give it twice.
      SkipElement(ioXml);
    }
  }
  while (!fields.empty()) end();
  // Decided after the open fields are closed, since an end mark may have shown that this paragraph
  // lies behind the table.
  if (tocEntry) {
    para.Block.setProperty(fpTocEntry, true);
    para.Block.setProperty(fpTocCode, FTocCode);
  }
  // Last, because the page break, the list and the entry mark are known only when the whole
  // paragraph has been read.
  ApplyParagraph(ioTarget, para);
}

// Reads a cell's border widths, in the order top, left, bottom, right, and its shading. Sides the
// cell does not mention keep the value the caller set.
void TDocxReader::ReadCellProperties(QXmlStreamReader& ioXml, std::array<int, 4>& ioSides, QColor& ioFill) {
  bool inBorders = false;
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    if (ioXml.isEndElement()) {
      if (ioXml.name() == QLatin1String("tcPr")) return;
      if (ioXml.name() == QLatin1String("tcBorders")) inBorders = false;
      continue;
    }
    if (!ioXml.isStartElement()) continue;
    const QStringView name = ioXml.name();
    if (name == QLatin1String("tcBorders")) {
      inBorders = true;
      continue;
    }
    // Shading counts only outside the borders. A fill that is no colour, such as "auto", leaves
    // the cell without one.
    if (name == QLatin1String("shd") && !inBorders) {
      const QColor fill(QLatin1Char('#') + Attribute(ioXml, "fill").toString());
      ioFill = fill.isValid() ? fill : QColor();
      continue;
    }
    if (!inBorders) continue;
    // "start" and "end" are the sides of a left-to-right text.
    static const char* const names[4][2] = {{"top", "top"}, {"left", "start"}, {"bottom", "bottom"}, {"right", "end"}};
    for (int side = 0; side < 4; ++side)
      if (name == QLatin1String(names[side][0]) || name == QLatin1String(names[side][1])) {
        const QStringView value = Attribute(ioXml, "val");
        const bool none = value.isEmpty() || value == QLatin1String("nil") || value == QLatin1String("none");
        // Border sizes are eighths of a point and a pixel at 96 dpi is six of them: 4 gives
        // (4+3)/6 = 1, 12 gives 2 and 24 gives 4 pixels. A visible line has at least 1, and 0 is
        // kept for none.
        ioSides[size_t(side)] = none ? 0 : qBound(1, (IntAttribute(ioXml, "sz", 4) + 3) / 6, 20);
      }
  }
}

// Reads one table, growing it as rows and cells arrive, and leaves the target in the block behind
// it.
void TDocxReader::ReadTable(QXmlStreamReader& ioXml, TTarget& ioTarget) {
  if (FTableDepth >= MaxNesting) {
    // Too deep: the cells' paragraphs go to the surrounding target. Reading to the tbl end tag
    // lets the caller go on right after the table.
    ReadBlocks(ioXml, ioTarget, u"tbl");
    return;
  }
  ++FTableDepth;
  // A table stands in an empty paragraph of its own.
  if (ioTarget.Used) ioTarget.Cursor.insertBlock(QTextBlockFormat(), PlainFormat());
  ioTarget.Used = false;
  // Column widths from the grid, which comes before the rows.
  QList<QTextLength> widths;
  QTextTable* table = nullptr;
  int row = -1, column = 0;
  TTableSides sides;
  TTableFills fills;
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    if (ioXml.isEndElement() && ioXml.name() == QLatin1String("tbl")) break;
    if (!ioXml.isStartElement()) continue;
    const QStringView name = ioXml.name();
    if (name == QLatin1String("gridCol")) {
      widths << QTextLength(QTextLength::FixedLength, TwipsToPixels(qBound(1, IntAttribute(ioXml, "w", 1440), 100000)));
    } else if (name == QLatin1String("tr")) {
      // The table is made at the first row, when the grid has given the number of columns. Without
      // a grid it starts with one and the cells add the rest.
      if (!table) {
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(0);
        format.setCellPadding(4);
        if (!widths.isEmpty()) format.setColumnWidthConstraints(widths);
        table = ioTarget.Cursor.insertTable(1, qMax<int>(1, int(widths.size())), format);
        row = 0;
      } else {
        table->appendRows(1);
        row = table->rows() - 1;
      }
      column = 0;
      // One entry per row here and one per cell below, so both lists stay in step with the table's
      // rows and columns.
      sides.emplace_back();
      fills.emplace_back();
    } else if (name == QLatin1String("tc") && table) {
      // A row with more cells than the grid has columns widens the whole table.
      if (column >= table->columns()) table->appendColumns(column - table->columns() + 1);
      // Used starts false, so the cell's first paragraph takes the empty block the table made for
      // it.
      TTarget cell;
      cell.Document = ioTarget.Document;
      cell.Cursor = table->cellAt(row, column).firstCursorPosition();
      // -1 marks a side the file says nothing about, as distinct from 0, a side without a line.
      std::array<int, 4> cellSides{-1, -1, -1, -1};
      QColor cellFill;
      cell.Sides = &cellSides;
      cell.Fill = &cellFill;
      ReadBlocks(ioXml, cell, u"tc");
      sides.back().push_back(cellSides);
      fills.back().push_back(cellFill);
      ++column;
    } else if (name == QLatin1String("tblPr") || name == QLatin1String("trPr") || name == QLatin1String("tblPrEx")) {
      SkipElement(ioXml);
    }
  }
  --FTableDepth;
  // No rows, no table: the empty block made above stays free and the next paragraph takes it.
  if (!table) return;
  // Sides and fills are applied when every cell is read, since the table has its final shape only
  // then.
  ApplyTableSides(*table, sides);
  ApplyTableFills(*table, fills);
  // Columns added later have no width from the grid: with two widths and three columns the third
  // gets a variable one, so there is one constraint for each column.
  QTextTableFormat format = table->format();
  QList<QTextLength> constraints = format.columnWidthConstraints();
  while (constraints.size() < table->columns()) constraints << QTextLength(QTextLength::VariableLength, 0);
  format.setColumnWidthConstraints(constraints.mid(0, table->columns()));
  table->setFormat(format);
  // A table is always followed by a block. The cursor moves there, and with Used false the next
  // paragraph fills it.
  QTextCursor after = table->lastCursorPosition();
  after.movePosition(QTextCursor::NextBlock);
  ioTarget.Cursor = after;
  ioTarget.Used = false;
}

// Takes paper, margins and header references. An absent or unreadable number keeps the paper's
// current value, so a partial pgMar changes only the margins it names.
void TDocxReader::ReadSection(QXmlStreamReader& ioXml) {
  TPaper& paper = FDocument.Paper;
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    if (ioXml.isEndElement() && ioXml.name() == QLatin1String("sectPr")) return;
    if (!ioXml.isStartElement()) continue;
    const QStringView name = ioXml.name();
    if (name == QLatin1String("pgSz")) {
      paper.Width = qBound(1, IntAttribute(ioXml, "w", paper.Width), 100000);
      paper.Height = qBound(1, IntAttribute(ioXml, "h", paper.Height), 100000);
      paper.Landscape = Attribute(ioXml, "orient") == QLatin1String("landscape");
    } else if (name == QLatin1String("pgMar")) {
      paper.MarginTop = qBound(0, IntAttribute(ioXml, "top", paper.MarginTop), 100000);
      paper.MarginRight = qBound(0, IntAttribute(ioXml, "right", paper.MarginRight), 100000);
      paper.MarginBottom = qBound(0, IntAttribute(ioXml, "bottom", paper.MarginBottom), 100000);
      paper.MarginLeft = qBound(0, IntAttribute(ioXml, "left", paper.MarginLeft), 100000);
    } else if (name == QLatin1String("titlePg")) {
      FDocument.TitlePage = IsOn(ioXml);
    } else if (name == QLatin1String("headerReference") || name == QLatin1String("footerReference")) {
      const QStringView type = Attribute(ioXml, "type");
      // THeaderKind lists the default, first and even kinds in this order for headers and then for
      // footers, so a first-page footer is hkFooter + 1, that is hkFooterFirst. Reordering the
      // enum would break this sum.
      const int variant = type == QLatin1String("first") ? 1 : type == QLatin1String("even") ? 2 : 0;
      const int base = name == QLatin1String("footerReference") ? hkFooter : hkHeader;
      // The id has to be looked up now: reading a header replaces FRelations.
      const auto relation = FRelations.find(Attribute(ioXml, "id").toString());
      if (relation != FRelations.end() && !relation->second.External)
        FHeaderReferences.emplace_back(THeaderKind(base + variant), relation->second.Target);
    }
  }
}

// Reads blocks up to the end tag iEnd. Elements it does not know, such as the body or a content
// control, are simply entered, so paragraphs inside them are found. Nested tables consume their
// own end tags, so the first iEnd seen is the caller's.
void TDocxReader::ReadBlocks(QXmlStreamReader& ioXml, TTarget& ioTarget, QStringView iEnd) {
  while (!ioXml.atEnd() && !ioXml.hasError()) {
    ioXml.readNext();
    if (ioXml.isEndElement() && ioXml.name() == iEnd) return;
    if (!ioXml.isStartElement()) continue;
    const QStringView name = ioXml.name();
    if (name == QLatin1String("p"))
      ReadParagraph(ioXml, ioTarget);
    else if (name == QLatin1String("tbl"))
      ReadTable(ioXml, ioTarget);
    else if (name == QLatin1String("sectPr"))
      ReadSection(ioXml);
    else if (name == QLatin1String("background") && ioTarget.Document == FDocument.Body()) {
      // A value that is no colour leaves the page without a colour from here.
      const QColor ground(QLatin1Char('#') + Attribute(ioXml, "color").toString());
      if (ground.isValid()) FDocument.SetPageColor(ground);
    } else if (name == QLatin1String("tcPr") && ioTarget.Sides)
      ReadCellProperties(ioXml, *ioTarget.Sides, *ioTarget.Fill);
    else if (name == QLatin1String("tcPr") || name == QLatin1String("sdtPr"))
      SkipElement(ioXml);
  }
}

// Reads the body or one header into its target, from the start of its document. False means the
// part is not in the package, and the target is then untouched.
bool TDocxReader::ReadPart(const QString& iPart, TTarget& ioTarget) {
  const auto bytes = FZip.Read(iPart);
  if (!bytes) return false;
  // Both members describe the part being read and must be set before its blocks, which look up
  // links and pictures through them.
  FRelations = ReadRelations(iPart);
  FPartFolder = iPart.left(iPart.lastIndexOf(QLatin1Char('/')) + 1);
  QXmlStreamReader xml(*bytes);
  ioTarget.Cursor = QTextCursor(ioTarget.Document);
  // No XML element can have this name, so the blocks are read to the end of the part.
  ReadBlocks(xml, ioTarget, u"\x01");
  if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError && FError.isEmpty())
    FError = QStringLiteral("The part %1 is no well-formed XML: %2").arg(iPart, xml.errorString());
  if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && FError.isEmpty())
    FError = QStringLiteral("The part %1 ends early.").arg(iPart);
  return true;
}

// Reads the whole package in the order the parts depend on each other. A package that cannot be
// opened or lacks word/document.xml leaves Ok false.
TRtfReadResult TDocxReader::Run() {
  TRtfReadResult result;
  if (!FZip.IsOpen() || !FZip.Read(QStringLiteral("word/document.xml"))) {
    result.Error = QStringLiteral("The file is no DOCX document.");
    return result;
  }
  result.Ok = true;
  // Must precede the body: headings, the default family and list formats are looked up while its
  // paragraphs are read.
  ReadStyles();
  ReadNumbering();
  ReadSettings();
  TTarget body;
  body.Document = FDocument.Body();
  ReadPart(QStringLiteral("word/document.xml"), body);
  for (const auto& [kind, target] : FHeaderReferences) {
    // A kind that already has text is not read again, so with several references of one kind the
    // first that gave text is kept.
    if (FDocument.HasHeader(kind)) continue;
    TTarget header;
    header.Document = FDocument.Header(kind);
    // ReadStyles set the default font on the body alone, and runs in that family carry none of
    // their own, so without this a header would show them in another font.
    header.Document->setDefaultFont(FDocument.Body()->defaultFont());
    // References come from the main part, so a relative "header1.xml" is "word/header1.xml".
    const QString part = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("word/") + target;
    ReadPart(part, header);
  }
  // An error in a part makes the document incomplete but not unusable: Ok stays true and the text
  // read so far is kept.
  result.Complete = FError.isEmpty();
  result.Error = FError;
  return result;
}

}  // namespace

TRtfReadResult ReadDocx(const QByteArray& iBytes, TRichDocument& ioDocument) {
  ioDocument.Clear();
  const TRtfReadResult result = TDocxReader(iBytes, ioDocument).Run();
  // After the reading, because the painters bring a layout with them that would otherwise follow
  // every insertion.
  ioDocument.InstallFieldPainters();
  return result;
}

bool ReadDocumentFile(const QString& iFile, TRichDocument& ioDocument) {
  QFile file(iFile);
  // The size limit of one package entry serves here for whole files of every kind, checked before
  // anything is loaded.
  if (!file.open(QIODevice::ReadOnly) || file.size() > TZipReader::MaxEntrySize) return false;
  const QByteArray bytes = file.readAll();
  const QString suffix = QFileInfo(iFile).suffix().toLower();
  // Everything is read into a document of its own and copied at the end, so a failure leaves the
  // caller's document as it was.
  TRichDocument read;
  if (suffix == QLatin1String("docx")) {
    // Ok is enough: a document that breaks off early is still taken with what could be read.
    if (!ReadDocx(bytes, read).Ok) return false;
  } else if (suffix == QLatin1String("rtf")) {
    if (!ReadRtf(bytes, read).Ok) return false;
  } else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
    read.Body()->setHtml(QString::fromUtf8(bytes));
  } else {
    read.Body()->setPlainText(QString::fromUtf8(bytes));
  }
  ioDocument.CopyFrom(read);
  return true;
}

}  // namespace zelq::richtext
