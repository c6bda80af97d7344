// The rich text kit: RTF read from foreign and own text, written back byte for byte, fields
// updated and painted, pictures kept and never loaded from outside.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <functional>

#include "../src/ZipPackage.h"
#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichDocument.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/richtext/RtfReader.h"
#include "zelq/richtext/RtfWriter.h"

using namespace zelq::richtext;

namespace {

// A red picture of 4 × 3 pixels.
const QByteArray RedPng =
    "89504e470d0a1a0a0000000d49484452000000040000000308020000003b963991000000104944415478da63f8cfc000470c383900f5"
    "310bf5dd7a540d0000000049454e44ae426082";

QString GoldenPath(const QString& iName) { return QString(ZELQ_SOURCE_DIR) + "/tests/data/richtext/" + iName; }

// A file that cannot be opened gives empty bytes, so a missing golden file shows up as a failed
// comparison.
QByteArray ReadFile(const QString& iPath) {
  QFile file(iPath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QTextBlock BlockAt(const QTextDocument* iDocument, int iNumber) { return iDocument->findBlockByNumber(iNumber); }

// A fragment is a run of characters with one format. Neighbours whose formats are equal come as
// one, so two identical pictures or fields side by side give a single fragment.
QList<QTextFragment> Fragments(const QTextBlock& iBlock) {
  QList<QTextFragment> out;
  for (auto it = iBlock.begin(); !it.atEnd(); ++it) out << it.fragment();
  return out;
}

// Looks only at the frames directly under the root frame, so a table nested in a cell is not
// found. Null when there is no table.
QTextTable* FirstTable(const QTextDocument* iDocument) {
  for (QTextFrame* frame : iDocument->rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  return nullptr;
}

// Walks the blocks in document order, those in table cells included. It gives one format per
// fragment, so adjacent pictures with the same format would be counted once.
QList<QTextImageFormat> Images(const QTextDocument* iDocument) {
  QList<QTextImageFormat> images;
  for (QTextBlock block = iDocument->begin(); block.isValid(); block = block.next())
    for (const QTextFragment& f : Fragments(block))
      if (f.charFormat().isImageFormat()) images << f.charFormat().toImageFormat();
  return images;
}

using TCheck = std::function<void(TRichDocument&)>;

}  // namespace

// Qt Test runs the slots in the order declared and calls each _data slot before its test, which
// then runs once per row. The order matters when ZELQ_UPDATE_GOLDEN is set:
// constructsReadAndWrittenAsGolden rewrites the golden RTF files, and constructsCarriedByDocx then
// reads them to make the golden DOCX files.
class RichTextTest : public QObject {
  Q_OBJECT

private slots:
  // Each construct read from RTF as another program writes it; what the kit writes for it is
  // the golden file, and reading that file gives it back byte for byte.
  void constructsReadAndWrittenAsGolden_data();
  void constructsReadAndWrittenAsGolden();
  // Foreign and broken RTF: what can be read is kept, the rest read over, nothing crashes.
  void foreignTextKeepsWhatIsKnown_data();
  void foreignTextKeepsWhatIsKnown();
  void unreadableBytesLeaveTheDocumentEmpty();
  // Every construct's golden RTF written as DOCX is that construct's golden DOCX, and read
  // back it writes the same RTF: the two formats carry the same documents.
  void constructsCarriedByDocx_data();
  void constructsCarriedByDocx();
  void foreignDocxKeepsWhatIsKnown_data();
  void foreignDocxKeepsWhatIsKnown();
  void foreignDocxTableOfContents_data();
  void foreignDocxTableOfContents();
  void fieldInstructions_data();
  void fieldInstructions();
  void updateTouchesOnlyChangedVariables();
  void fieldsPaintTheirResultsAndPages();
  void importedHtmlLoadsNothingFromOutside();
  void copyKeepsPicturesAndHeaders();
};

// Each row gives a golden file name, the RTF to read and a check of the document. The check runs
// twice, on the document read from the input and on the one read from what the kit wrote, so it
// may only ask for things that survive writing. Lengths in the rows are in twips, and the checks
// expect pixels at 96 per inch, which makes 15 twips one pixel.
void RichTextTest::constructsReadAndWrittenAsGolden_data() {
  QTest::addColumn<QString>("golden");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<TCheck>("check");

  QTest::newRow("characters") << "Characters.rtf"
                              << QByteArray(
                                     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New "
                                     "Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                     "\\pard Plain {\\b bold} {\\i italic} {\\ul under} {\\strike gone} "
                                     "{\\f1\\fs36 big} {\\cf1 red} {\\chcbpat2 on blue} x{\\super 2} H{\\sub 2}O}")
                              << TCheck([](TRichDocument& d) {
                                   QCOMPARE(d.Body()->toPlainText(),
                                            QString("Plain bold italic under gone big red on blue x2 H2O"));
                                   // The plain spaces between the groups are fragments of their
                                   // own, so the formatted words sit at the odd numbers: 0 is
                                   // "Plain ", 1 is "bold", 2 is a space, 3 is "italic", and so on
                                   // up to 17, the lowered 2 of H2O.
                                   const auto f = Fragments(BlockAt(d.Body(), 0));
                                   QCOMPARE(f[1].text(), QString("bold"));
                                   QCOMPARE(f[1].charFormat().fontWeight(), int(QFont::Bold));
                                   QVERIFY(f[3].charFormat().fontItalic());
                                   QVERIFY(f[5].charFormat().fontUnderline());
                                   QVERIFY(f[7].charFormat().fontStrikeOut());
                                   // The size in RTF counts half points: \fs36 is 18 points.
                                   QCOMPARE(f[9].charFormat().fontPointSize(), 18.0);
                                   QCOMPARE(f[9].charFormat().property(QTextFormat::FontFamilies).toStringList(),
                                            QStringList{"Times New Roman"});
                                   // The colour table opens with an empty entry, the automatic
                                   // colour, which takes index 0. Hence \cf1 is the red and
                                   // \chcbpat2 the blue.
                                   QCOMPARE(f[11].charFormat().foreground().color(), QColor(255, 0, 0));
                                   QCOMPARE(f[13].charFormat().background().color(), QColor(0, 0, 255));
                                   QCOMPARE(f[15].charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
                                   QCOMPARE(f[17].charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
                                   // \deff0 names font 0 as the default, so Arial belongs to the
                                   // document and need not be repeated on each run.
                                   QCOMPARE(d.Body()->defaultFont().family(), QString("Arial"));
                                 });
  QTest::newRow("unicode and code page") << "Unicode.rtf"
                                         << QByteArray(
                                                "{\\rtf1\\ansi\\ansicpg1252 Gr\\'fc\\'dfe \\'80 \\uc1\\u8364?"
                                                " \\u-10179?\\u-8675? tab\\tab x\\line y\\~z \\{\\}\\\\ "
                                                "\\ldblquote q\\rdblquote}")
                                         << TCheck([](TRichDocument& d) {
                                              // The raw text is compared because toPlainText would
                                              // turn the line separator into a newline and the
                                              // no-break space into a plain space, hiding whether
                                              // they were read correctly.
                                              QCOMPARE(d.Body()->toRawText(),
                                                       QString::fromUtf8("Grüße € € \xF0\x9F\x98\x9D tab\tx\u2028y"
                                                                         "\u00A0z {}\\ \u201Cq\u201D"));
                                            });
  // Covers both ways to a heading: the first paragraph takes its level from style 1, the last one
  // states it directly. RTF counts outline levels from 0 and the document counts headings from 1,
  // so \outlinelevel0 is heading 1 and \outlinelevel2 is heading 3.
  QTest::newRow("paragraphs") << "Paragraphs.rtf"
                              << QByteArray(
                                     "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}}"
                                     "\\pard\\s1 Title\\par\\pard\\qc\\li720\\ri360\\fi-180\\sb120\\sa240 Centred"
                                     "\\par\\pard\\qr Right\\page\\pard\\qj Justified\\par\\pard\\outlinelevel2 Third}")
                              << TCheck([](TRichDocument& d) {
                                   // Three \par and one \page make four breaks and so five blocks:
                                   // \page ends the paragraph as well.
                                   QCOMPARE(d.Body()->blockCount(), 5);
                                   QCOMPARE(BlockAt(d.Body(), 0).blockFormat().headingLevel(), 1);
                                   const QTextBlockFormat centred = BlockAt(d.Body(), 1).blockFormat();
                                   QCOMPARE(centred.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
                                   // 720 twips / 15 = 48 pixels. In the same way 360 gives 24,
                                   // -180 gives -12, 120 gives 8 and 240 gives 16.
                                   QCOMPARE(centred.leftMargin(), 48.0);
                                   QCOMPARE(centred.rightMargin(), 24.0);
                                   QCOMPARE(centred.textIndent(), -12.0);
                                   QCOMPARE(centred.topMargin(), 8.0);
                                   QCOMPARE(centred.bottomMargin(), 16.0);
                                   QCOMPARE(BlockAt(d.Body(), 2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                                            Qt::AlignRight);
                                   // The page break is kept as a property of the block that
                                   // follows it, not as a character in the text.
                                   QCOMPARE(BlockAt(d.Body(), 3).blockFormat().pageBreakPolicy(),
                                            QTextFormat::PageBreak_AlwaysBefore);
                                   QCOMPARE(BlockAt(d.Body(), 4).blockFormat().headingLevel(), 3);
                                 });
  // Each row repeats its own definition, and the two equal definitions must join into one table of
  // two rows. The \par inside a cell must start a second paragraph there without ending the cell.
  QTest::newRow("table") << "Table.rtf"
                         << QByteArray(
                                "{\\rtf1 Before\\par\\trowd\\cellx1500\\cellx4500\\pard\\intbl Region\\cell\\pard"
                                "\\intbl Sales\\cell\\row\\trowd\\cellx1500\\cellx4500\\pard\\intbl North\\par "
                                "second line\\cell\\pard\\intbl 1,234\\cell\\row\\pard After}")
                         << TCheck([](TRichDocument& d) {
                              QTextTable* table = FirstTable(d.Body());
                              QVERIFY(table);
                              QCOMPARE(table->rows(), 2);
                              QCOMPARE(table->columns(), 2);
                              QTextCursor c = table->cellAt(1, 0).firstCursorPosition();
                              // Selecting from the first to the last position inside the cell
                              // leaves out the cell's own boundary marks; the paragraph break
                              // within it appears as U+2029.
                              c.setPosition(table->cellAt(1, 0).lastCursorPosition().position(),
                                            QTextCursor::KeepAnchor);
                              QCOMPARE(c.selectedText(), QString("North\u2029second line"));
                              const auto widths = table->format().columnWidthConstraints();
                              QCOMPARE(widths.size(), 2);
                              // \cellx gives the right edge of a cell, not its width. The first is
                              // 1500 / 15 = 100 pixels wide, the second (4500 - 1500) / 15 = 200.
                              QCOMPARE(widths[0].rawValue(), 100.0);
                              QCOMPARE(widths[1].rawValue(), 200.0);
                              QCOMPARE(BlockAt(d.Body(), 0).text(), QString("Before"));
                              QCOMPARE(d.Body()->lastBlock().text(), QString("After"));
                            });
  // A paragraph reaches its list in two steps: \ls names an override, and the override names the
  // list by its id. So \ls1 leads to list 7 with its bullet and \ls2 to list 9, where \ilvl1 picks
  // the second level, lettered. The \listtext group repeats the bullet for programs without list
  // support and must not end up in the text.
  QTest::newRow("lists") << "Lists.rtf"
                         << QByteArray(
                                "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}"
                                "}\\listid7}{\\list{\\listlevel\\levelnfc0}{\\listlevel\\levelnfc4}\\listid9}}"
                                "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid9\\ls2}}"
                                "\\pard\\ls1{\\listtext\\'95\\tab}One\\par\\pard\\ls1 Two\\par\\pard Plain\\par"
                                "\\pard\\ls2\\ilvl1 Sub a\\par\\pard\\ls2\\ilvl1 Sub b}")
                         << TCheck([](TRichDocument& d) {
                              QCOMPARE(d.Body()->toPlainText(), QString("One\nTwo\nPlain\nSub a\nSub b"));
                              QTextList* bullets = BlockAt(d.Body(), 0).textList();
                              QVERIFY(bullets);
                              // Paragraphs with the same \ls must share one QTextList object, not
                              // merely look alike; otherwise a numbered list would start again at
                              // each item.
                              QCOMPARE(BlockAt(d.Body(), 1).textList(), bullets);
                              QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
                              QVERIFY(!BlockAt(d.Body(), 2).textList());
                              QTextList* letters = BlockAt(d.Body(), 3).textList();
                              QVERIFY(letters);
                              QCOMPARE(letters->format().style(), QTextListFormat::ListLowerAlpha);
                              // Levels count from 0 in RTF and indents from 1 here, so \ilvl1
                              // becomes indent 2, even though no item of the level above precedes
                              // it.
                              QCOMPARE(letters->format().indent(), 2);
                              QCOMPARE(letters->count(), 2);
                            });
  // Three pictures come from five \pict groups. \nonshppict and \shprslt hold fallbacks for
  // programs that cannot read the group before them, so they must be skipped, or the same picture
  // would appear twice. The letters A, B and C show that the text around each group is kept.
  QTest::newRow("pictures and shapes")
      << "Pictures.rtf"
      << ("{\\rtf1 A{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal900\\pichgoal450 " + RedPng +
          "}}{\\nonshppict{\\pict\\wmetafile8 0102}}B{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright4500"
          "\\shpbottom3000\\shpwr2{\\sp{\\sn wzName}{\\sv ChartSales=300,200}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
          RedPng + "}}}}{\\shprslt {\\pict\\wmetafile8 00}}}C{\\pict\\wmetafile8\\picwgoal300\\pichgoal300 0102}}")
      << TCheck([](TRichDocument& d) {
           QCOMPARE(d.Body()->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("ABC"));
           const auto images = Images(d.Body());
           QCOMPARE(images.size(), 3);
           // The goal size decides, not the 4 × 3 pixels of the bitmap: 900 / 15 = 60 wide and 450
           // / 15 = 30 high.
           QCOMPARE(images[0].width(), 60.0);
           QCOMPARE(images[0].height(), 30.0);
           // The stored bytes must be those of the input, not an image decoded and encoded anew,
           // for the written file to stay the same byte for byte.
           QCOMPARE(PictureBytes(d.Body(), images[0].name()), QByteArray::fromHex(RedPng));
           QCOMPARE(images[1].stringProperty(fpShapeName), QString("ChartSales=300,200"));
           QCOMPARE(images[1].intProperty(fpShapeWrap), 2);
           // A shape's size comes from its edges: (4500 - 0) / 15 = 300 pixels.
           QCOMPARE(images[1].width(), 300.0);
           // A metafile is a placeholder of its size.
           QImage placeholder =
               qvariant_cast<QImage>(d.Body()->resource(QTextDocument::ImageResource, images[2].name()));
           QCOMPARE(placeholder.size(), QSize(20, 20));
           QImage red = qvariant_cast<QImage>(d.Body()->resource(QTextDocument::ImageResource, images[0].name()));
           QCOMPARE(red.pixelColor(1, 1), QColor(255, 0, 0));
         });
  // The six fields end in three different ways. DOCVARIABLE, PAGE and NUMPAGES become field
  // objects, the two HYPERLINK fields become anchors on their text, and DATE leaves just its
  // result. A backslash inside an instruction is itself escaped in RTF, so \\* in the file is \*
  // in the code.
  QTest::newRow("fields and bookmarks")
      << "Fields.rtf"
      << QByteArray(
             "{\\rtf1 Sales {\\field{\\*\\fldinst {DOCVARIABLE Total \\\\* MERGEFORMAT}}{\\fldrslt {\\b 1,234}}} "
             "page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 3}} "
             "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\"}{\\fldrslt {\\ul link}}} "
             "{\\*\\bkmkstart Top}{\\*\\bkmkend Top}Mark {\\field{\\*\\fldinst HYPERLINK \\\\l \"Top\"}{\\fldrslt "
             "up}} {\\field{\\*\\fldinst DATE \\\\@ \"yyyy\"}{\\fldrslt 2026}}}")
      << TCheck([](TRichDocument& d) {
           const auto fields = FieldsOf(d.Body());
           QCOMPARE(fields.size(), size_t(3));
           QCOMPARE(fields[0].Code, QString("DOCVARIABLE Total \\* MERGEFORMAT"));
           QCOMPARE(fields[0].Result, QString("1,234"));
           QCOMPARE(fields[1].Code, QString("PAGE"));
           QCOMPARE(fields[2].Code, QString("NUMPAGES"));
           const auto f = Fragments(BlockAt(d.Body(), 0));
           // Fragment 0 is "Sales " and fragment 1 is the field, a single object character. The
           // bold of its result has to move to that character's format, since the result is no
           // longer text in the body.
           QCOMPARE(f[1].charFormat().fontWeight(), int(QFont::Bold));
           bool link = false, up = false, mark = false;
           for (const QTextFragment& x : f) {
             link |= x.text() == "link" && x.charFormat().anchorHref() == "https://example.org/a";
             up |= x.text() == "up" && x.charFormat().anchorHref() == "#Top";
             // The bookmark starts and ends before "Mark" and so encloses nothing. Its name goes
             // to the text that follows, which gives the link to #Top a target.
             mark |= x.text().startsWith("Mark") && x.charFormat().anchorNames() == QStringList{"Top"};
           }
           QVERIFY(link);
           QVERIFY(up);
           QVERIFY(mark);
           // Another field keeps its result and is not run.
           QVERIFY(d.Body()->toPlainText().endsWith("2026"));
         });
  // The page measures stay in twips, in the order width, height, left, right, top and bottom
  // margin, then landscape. The three header and footer groups stand before the body, and none of
  // their text may leak into it.
  QTest::newRow("headers, footers, paper and view")
      << "Headers.rtf"
      << QByteArray(
             "{\\rtf1\\paperw16838\\paperh11906\\margl1000\\margr900\\margt800\\margb700\\landscape\\viewkind1"
             "\\titlepg{\\header\\pard\\qc Report {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}}{\\headerf\\pard "
             "First}{\\footerl\\pard Even}\\pard Body}")
      << TCheck([](TRichDocument& d) {
           QCOMPARE(d.Paper, (TPaper{16838, 11906, 1000, 900, 800, 700, true}));
           QCOMPARE(d.ViewKind, 1);
           QVERIFY(d.TitlePage);
           QCOMPARE(d.Header(hkHeader)->toPlainText(), QString("Report \uFFFC"));
           QCOMPARE(d.Header(hkHeader)->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
           QCOMPARE(d.Header(hkHeaderFirst)->toPlainText(), QString("First"));
           QCOMPARE(d.Header(hkFooterEven)->toPlainText(), QString("Even"));
           // \footerl fills the footer of even pages only; the ordinary footer must stay absent
           // and not appear as an empty one.
           QVERIFY(!d.HasHeader(hkFooter));
           QCOMPARE(d.Body()->toPlainText(), QString("Body"));
         });
}

// Reads the row's input, checks it, compares the written RTF with the golden file, then reads that
// RTF back and writes it once more. The last comparison shows that writing has reached a fixed
// point: what the kit wrote once, it writes again unchanged.
void RichTextTest::constructsReadAndWrittenAsGolden() {
  QFETCH(QString, golden);
  QFETCH(QByteArray, input);
  QFETCH(TCheck, check);
  TRichDocument document;
  const TRtfReadResult read = ReadRtf(input, document);
  QVERIFY2(read.Ok && read.Complete, qPrintable(read.Error));
  check(document);
  // A failed QCOMPARE inside the check returns from the check alone. Without this line the test
  // would go on and, when updating, store the output of a wrong document as golden.
  if (QTest::currentTestFailed()) return;
  const QByteArray written = WriteRtf(document);
  const QString path = GoldenPath(golden);
  // When updating, the file is written and then read back by the comparison below. The inner scope
  // matters: leaving it closes the file, so all the bytes are on disk before they are read.
  if (qEnvironmentVariableIsSet("ZELQ_UPDATE_GOLDEN")) {
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(written);
  }
  QCOMPARE(written, ReadFile(path));
  // What the kit wrote it reads as the same document.
  TRichDocument again;
  QVERIFY(ReadRtf(written, again).Complete);
  check(again);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(WriteRtf(again), written);
}

// The last column tells whether the reader found the text whole. In these rows it is false just
// where the input stops inside a group, a control word or a hex character; unknown or odd content
// alone does not make a text incomplete.
void RichTextTest::foreignTextKeepsWhatIsKnown_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("complete");

  QTest::newRow("unknown starred groups")
      << QByteArray("{\\rtf1 A{\\*\\unknown B{C}}D{\\*\\generator x;}E}") << "ADE" << true;
  QTest::newRow("unknown words are read over") << QByteArray("{\\rtf1\\frobnicate12 A\\qwerty B}") << "AB" << true;
  QTest::newRow("known groups without text")
      << QByteArray("{\\rtf1{\\info{\\title T}{\\author M}}A{\\footnote F}B}") << "AB" << true;
  QByteArray binary("{\\rtf1 A{\\*\\blob\\bin6 }{\\}x}}B}");
  QTest::newRow("binary with braces") << binary << "AB" << true;
  QTest::newRow("binary in a picture") << QByteArray("{\\rtf1 A{\\pict\\pngblip\\bin4 {}}\\}B}") << "A\uFFFCB" << true;
  // The text ends with the group that opened it, so the B behind it is dropped and the reading
  // still counts as complete.
  QTest::newRow("closing brace too many") << QByteArray("{\\rtf1 A}}B") << "A" << true;
  QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 A{\\b B{\\i C") << "ABC" << false;
  QTest::newRow("cut in a control word") << QByteArray("{\\rtf1 A\\") << "A" << false;
  QTest::newRow("cut in a hex character") << QByteArray("{\\rtf1 A\\'f") << "A" << false;
  QTest::newRow("unicode fallback of two") << QByteArray("{\\rtf1\\uc2 \\u8364\\'80\\'80x}") << "\u20ACx" << true;
  QTest::newRow("field without result") << QByteArray("{\\rtf1 A{\\field{\\*\\fldinst DOCVARIABLE V}}B}") << "A\uFFFCB"
                                        << true;
  QTest::newRow("table of contents keeps its text")
      << QByteArray("{\\rtf1{\\field{\\*\\fldinst TOC \\\\o}{\\fldrslt One\\par Two}}}") << "One\nTwo" << true;
  QTest::newRow("linked picture stays a placeholder")
      << QByteArray("{\\rtf1{\\field{\\*\\fldinst INCLUDEPICTURE \"file:///etc/x.png\" \\\\d}{\\fldrslt }}A}") << "A"
      << true;
  // The expected text begins with a newline because an empty paragraph stands before the table. In
  // plain text each cell start and the end of the table become newlines, so two cells give
  // "\na\nb\n".
  QTest::newRow("row without definition")
      << QByteArray("{\\rtf1\\pard\\intbl a\\cell b\\cell\\row\\pard z}") << "\na\nb\nz" << true;
  // Only one cell edge is defined, but the row holds two cells. The second must be added to the
  // table, not lost.
  QTest::newRow("cells beyond the definition")
      << QByteArray("{\\rtf1\\trowd\\cellx100\\pard\\intbl a\\cell b\\cell\\row}") << "\na\nb\n"
      << true;
  // Opens 300 groups inside the outer one, each with an x. With the outer group counted, 256
  // levels are read, so 255 of the x remain. The braces of the skipped groups must still be
  // counted, or B would not land back in the outer group.
  QByteArray deep("{\\rtf1 A");
  for (int i = 0; i < 300; ++i) deep += "{x";
  for (int i = 0; i < 300; ++i) deep += "}";
  deep += "B}";
  // Beyond the depth limit groups are read over.
  QTest::newRow("groups too deep") << deep << "A" + QString(255, 'x') + "B" << true;
  QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs999999999999 A\\li-99999999999\\cellx99999999999 B\\u99999x}")
                                << "AB\u869F" << true;
}

// No golden file here: the rows state only the text and whether it was complete. An incomplete
// reading still counts as Ok, keeps its text and carries an error message, while a complete one
// has none. What the kit writes for a cut text is itself whole, so the second reading must be
// complete.
void RichTextTest::foreignTextKeepsWhatIsKnown() {
  QFETCH(QByteArray, input);
  QFETCH(QString, text);
  QFETCH(bool, complete);
  TRichDocument document;
  const TRtfReadResult read = ReadRtf(input, document);
  QVERIFY(read.Ok);
  QCOMPARE(read.Complete, complete);
  QCOMPARE(read.Error.isEmpty(), complete);
  QCOMPARE(document.Body()->toPlainText(), text);
  // What was read writes and reads back the same.
  const QByteArray written = WriteRtf(document);
  TRichDocument again;
  QVERIFY(ReadRtf(written, again).Complete);
  QCOMPARE(again.Body()->toPlainText(), text);
  QCOMPARE(WriteRtf(again), written);
}

void RichTextTest::unreadableBytesLeaveTheDocumentEmpty() {
  // The last input is a sound zip file that lacks the main document part, so being an archive is
  // not enough. The RTF text shows that the DOCX reader does not fall back to the other format.
  for (const QByteArray& input : {QByteArray(), QByteArray("PK\x03\x04broken"), QByteArray("{\\rtf1 A}"),
                                  WriteZip({{"word/other.xml", "<x/>"}})}) {
    TRichDocument document;
    const TRtfReadResult read = ReadDocx(input, document);
    QVERIFY(!read.Ok);
    QCOMPARE(read.Error, QString("The file is no DOCX document."));
    QVERIFY(document.Body()->isEmpty());
  }
  for (const QByteArray& input : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rtx1 A}"), QByteArray("{")}) {
    TRichDocument document;
    // Old text is put in first to show that a failed reading clears the document and does not
    // leave the former content standing.
    QTextCursor(document.Body()).insertText("old");
    const TRtfReadResult read = ReadRtf(input, document);
    QVERIFY(!read.Ok);
    QCOMPARE(read.Error, QString("The text is no RTF."));
    QVERIFY(document.Body()->isEmpty());
  }
}

// The names are those of the golden files, without their endings. A construct added to the RTF
// test needs its name here too, or it is not checked in DOCX.
void RichTextTest::constructsCarriedByDocx_data() {
  QTest::addColumn<QString>("name");
  for (const char* name : {"Characters", "Unicode", "Paragraphs", "Table", "Lists", "Pictures", "Fields", "Headers"})
    QTest::newRow(name) << QString(name);
}

// Goes from golden RTF to a document, to DOCX, to a second document, and back to RTF. The
// comparison with the golden DOCX works on whole files because WriteZip stores its entries
// uncompressed with a fixed date; a change in either would make all these files differ.
void RichTextTest::constructsCarriedByDocx() {
  QFETCH(QString, name);
  const QByteArray rtf = ReadFile(GoldenPath(name + ".rtf"));
  // An empty result means the golden RTF is missing; stopping here tells that apart from a reader
  // that fails.
  QVERIFY(!rtf.isEmpty());
  TRichDocument document;
  QVERIFY(ReadRtf(rtf, document).Complete);
  const QByteArray docx = WriteDocx(document);
  QVERIFY(docx.startsWith("PK"));
  const QString path = GoldenPath(name + ".docx");
  if (qEnvironmentVariableIsSet("ZELQ_UPDATE_GOLDEN")) {
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(docx);
  }
  QCOMPARE(docx, ReadFile(path));
  TRichDocument again;
  const TRtfReadResult read = ReadDocx(docx, again);
  QVERIFY2(read.Ok && read.Complete, qPrintable(read.Error));
  // Latin-1 maps each byte to one character, so this is still a comparison byte for byte, but a
  // mismatch is shown as text.
  QCOMPARE(QString::fromLatin1(WriteRtf(again)), QString::fromLatin1(rtf));
  QCOMPARE(WriteDocx(again), docx);
}

namespace {
// A package of the given parts around a body's XML.
QByteArray Package(const QByteArray& iBody, const QByteArray& iRelations = {}) {
  // Only the w and r prefixes are declared here. A body that uses others, such as wp and a for
  // drawings, must declare them itself, or the XML is not well formed and the reading ends there.
  QByteArray document =
      "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
      "wordprocessingml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
      "2006/relationships\"><w:body>" +
      iBody + "</w:body></w:document>";
  QByteArray relations =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
      "2006/relationships\">" +
      iRelations + "</Relationships>";
  // Just the main document and its relationships are packed, without the content types part or the
  // root relationships of a full DOCX. The reader is expected to open such a package.
  return WriteZip({{"word/document.xml", document}, {"word/_rels/document.xml.rels", relations}});
}
}  // namespace

// Like the foreign RTF rows, but the expected text keeps U+2028 for a line break inside a
// paragraph and uses a newline where a paragraph or cell ends.
void RichTextTest::foreignDocxKeepsWhatIsKnown_data() {
  QTest::addColumn<QByteArray>("package");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("complete");
  QTest::newRow("runs and breaks") << Package(
                                          "<w:p><w:r><w:t>A</w:t><w:tab/><w:t xml:space=\"preserve\"> B</w:t>"
                                          "<w:br/><w:t>C</w:t></w:r></w:p><w:p><w:r><w:t>D</w:t></w:r></w:p>")
                                   << "A\t B\u2028C\nD" << true;
  // The field is spread over five runs: begin mark, instruction, separating mark, result and end
  // mark. It must become one object character, and the result 12 must not show up as text beside
  // it.
  QTest::newRow("marked fields") << Package(
                                        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>"
                                        " DOCVARIABLE  Sales </w:instrText></w:r><w:r><w:fldChar w:fldCharType="
                                        "\"separate\"/></w:r><w:r><w:t>12</w:t></w:r><w:r><w:fldChar "
                                        "w:fldCharType=\"end\"/></w:r><w:r><w:t>x</w:t></w:r></w:p>")
                                 << "\uFFFCx" << true;
  QTest::newRow("other field keeps its result")
      << Package("<w:p><w:fldSimple w:instr=\"DATE\"><w:r><w:t>2026</w:t></w:r></w:fldSimple></w:p>") << "2026" << true;
  // The XML is sound, only the field's end mark is missing. The field is kept as if it ended with
  // the body, and the reading counts as complete.
  QTest::newRow("field without end") << Package(
                                            "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE"
                                            "</w:instrText></w:r></w:p>")
                                     << "\uFFFC" << true;
  // The relationship points to a file outside the package. The picture must stay a placeholder in
  // the size the drawing states: 95250 EMU at 9525 per pixel is 10 × 10 pixels.
  QTest::newRow("picture outside the file is a placeholder")
      << Package(
             "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"x\"><wp:extent cx=\"95250\" cy=\"95250\"/><a:blip "
             "xmlns:a=\"y\" r:embed=\"rId5\"/></wp:inline></w:drawing></w:r></w:p>",
             "<Relationship Id=\"rId5\" Type=\"t\" Target=\"file:///etc/hostname\" TargetMode=\"External\"/>")
      << "\uFFFC" << true;
  // The wrong closing tag stops the XML reader after B has been read. Both paragraphs remain, and
  // only the complete flag tells of the break.
  QTest::newRow("broken XML keeps what was read")
      << Package("<w:p><w:r><w:t>A</w:t></w:r></w:p><w:p><w:r><w:t>B</w:x>") << "A\nB" << false;
  QTest::newRow("table with more cells than its grid")
      << Package(
             "<w:tbl><w:tblGrid><w:gridCol w:w=\"1500\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p>"
             "</w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>z</w:t></w:r></w:p>")
      << "\na\nb\nz" << true;
}

void RichTextTest::foreignDocxKeepsWhatIsKnown() {
  QFETCH(QByteArray, package);
  QFETCH(QString, text);
  QFETCH(bool, complete);
  TRichDocument document;
  const TRtfReadResult read = ReadDocx(package, document);
  QVERIFY(read.Ok);
  QCOMPARE(read.Complete, complete);
  // toPlainText would turn line breaks inside a paragraph into newlines as well. Taking the raw
  // text and replacing just the marks for paragraph, cell and table ends keeps the two apart.
  QString shown = document.Body()->toRawText();
  for (const QChar mark : {QChar(0x2029), QChar(0xFDD0), QChar(0xFDD1)}) shown.replace(mark, QLatin1Char('\n'));
  QCOMPARE(shown, text);
  // Has something to check only in rows with a picture; the size is the one stated by the drawing
  // in that row.
  for (const QTextImageFormat& image : Images(document.Body()))
    QCOMPARE(qvariant_cast<QImage>(document.Body()->resource(QTextDocument::ImageResource, image.name())).size(),
             QSize(10, 10));
  // Even a document read from broken XML must be written as a whole one, and a second round
  // through the kit must not change a byte.
  const QByteArray written = WriteDocx(document);
  TRichDocument again;
  QVERIFY(ReadDocx(written, again).Complete);
  QCOMPARE(WriteDocx(again), written);
}

// The table of contents as other programs write it: a field whose marks span its paragraphs (in a
// content control, with links and page references inside), or one simple field in one paragraph.
// Its paragraphs are the entries, the rest is not, and its instruction is kept.
void RichTextTest::foreignDocxTableOfContents_data() {
  QTest::addColumn<QByteArray>("package");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QString>("code");
  const auto run = [](const char* iText) { return "<w:r><w:t>" + QByteArray(iText) + "</w:t></w:r>"; };
  const auto mark = [](const char* iKind) {
    return "<w:r><w:fldChar w:fldCharType=\"" + QByteArray(iKind) + "\"/></w:r>";
  };
  // Opens the field but does not close it, so that each row can put the end mark where it wants.
  // The blanks around the instruction are not part of the code expected later.
  const QByteArray begin = mark("begin") +
                           "<w:r><w:instrText xml:space=\"preserve\"> TOC \\o \"1-3\" \\h \\z "
                           "</w:instrText></w:r>" +
                           mark("separate");
  // A complete field inside the table of contents. Its end mark must close only itself; taken for
  // the end of the outer field, it would cut the table off after the first entry. Its result, the
  // 4, stays as text of the entry.
  const QByteArray pageRef = mark("begin") + "<w:r><w:instrText> PAGEREF _Toc1 \\h </w:instrText></w:r>" +
                             mark("separate") + run("4") + mark("end");
  // The paragraph that holds nothing but the end mark is no entry, and neither are "Before" and
  // "After", which lie outside the field.
  QTest::newRow("marks over paragraphs, the end in an empty one")
      << Package("<w:p>" + run("Before") + "</w:p><w:sdt><w:sdtPr><w:docPartObj/></w:sdtPr><w:sdtContent><w:p>" +
                 begin + "<w:hyperlink w:anchor=\"_Toc1\">" + run("Sales") + "<w:r><w:tab/></w:r>" + pageRef +
                 "</w:hyperlink></w:p><w:p>" + run("Costs") + "</w:p><w:p>" + mark("end") +
                 "</w:p></w:sdtContent></w:sdt><w:p>" + run("After") + "</w:p>")
      << QStringList{"Sales\t4", "Costs"} << "TOC \\o \"1-3\" \\h \\z";
  // Here the end mark shares a paragraph with text, so that paragraph still counts as an entry.
  QTest::newRow("the end in the last entry") << Package("<w:p>" + begin + run("One") + "</w:p><w:p>" + run("Two") +
                                                        mark("end") + "</w:p><w:p>" + run("After") + "</w:p>")
                                             << QStringList{"One", "Two"} << "TOC \\o \"1-3\" \\h \\z";
  QTest::newRow("one simple field") << Package("<w:p>" + run("Before") +
                                               "</w:p><w:p><w:fldSimple w:instr=\"TOC \\n\">" + run("Only") +
                                               "</w:fldSimple></w:p><w:p>" + run("After") + "</w:p>")
                                    << QStringList{"Only"} << "TOC \\n";
  // Without an end mark the field reaches to the end of the body, and both paragraphs count as
  // entries.
  QTest::newRow("without end") << Package("<w:p>" + begin + run("One") + "</w:p><w:p>" + run("Two") + "</w:p>")
                               << QStringList{"One", "Two"} << "TOC \\o \"1-3\" \\h \\z";
}

// Entries are recognised by a property of their block format, and each of them carries the whole
// instruction. Once duplicates are removed, a single code must be left, equal to the one in the
// file.
void RichTextTest::foreignDocxTableOfContents() {
  QFETCH(QByteArray, package);
  QFETCH(QStringList, entries);
  QFETCH(QString, code);
  TRichDocument document;
  QVERIFY(ReadDocx(package, document).Ok);
  QStringList read, codes;
  for (QTextBlock b = document.Body()->begin(); b.isValid(); b = b.next())
    if (b.blockFormat().boolProperty(fpTocEntry)) {
      read << b.text();
      codes << b.blockFormat().stringProperty(fpTocCode);
    }
  QCOMPARE(read, entries);
  codes.removeDuplicates();
  QCOMPARE(codes, QStringList{code});
  // Written and read again, in either format, the entries and the instruction stay.
  for (const bool docx : {false, true}) {
    TRichDocument again;
    QVERIFY(docx ? ReadDocx(WriteDocx(document), again).Ok : ReadRtf(WriteRtf(document), again).Ok);
    // Both rounds are compared through their RTF, so the DOCX round is measured against the same
    // bytes as the RTF round.
    QCOMPARE(WriteRtf(again), WriteRtf(document));
  }
}

// The number -1 stands for an instruction that is no field of the kit. The keyword may be in any
// case and have blanks around it, but it must match as a whole word: DOCVARIABLES is another
// field. A variable without a name is still a DOCVARIABLE, with an empty name.
void RichTextTest::fieldInstructions_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("variable");
  QTest::newRow("plain") << "DOCVARIABLE Sales" << int(fkDocVariable) << "Sales";
  QTest::newRow("switches") << " docvariable  Sales \\* MERGEFORMAT" << int(fkDocVariable) << "Sales";
  QTest::newRow("quoted") << "DOCVARIABLE \"Sales Total\" \\* MERGEFORMAT" << int(fkDocVariable) << "Sales Total";
  // A quote that is never closed runs to the end of the instruction.
  QTest::newRow("unclosed quote") << "DOCVARIABLE \"Open" << int(fkDocVariable) << "Open";
  QTest::newRow("no name") << "DOCVARIABLE" << int(fkDocVariable) << "";
  QTest::newRow("page") << "PAGE \\* Arabic" << int(fkPage) << "";
  QTest::newRow("pages") << "NUMPAGES" << int(fkNumPages) << "";
  QTest::newRow("other") << "DOCVARIABLES X" << -1 << "";
  QTest::newRow("empty") << "" << -1 << "";
}

void RichTextTest::fieldInstructions() {
  QFETCH(QString, code);
  QFETCH(int, kind);
  QFETCH(QString, variable);
  const auto found = FieldKindOf(code);
  QCOMPARE(found ? int(*found) : -1, kind);
  QCOMPARE(FieldVariable(code), variable);
}

// Builds five fields in two paragraphs and updates them twice with the same answers, to show that
// the first pass replaces only differing results and the second touches nothing.
void RichTextTest::updateTouchesOnlyChangedVariables() {
  TRichDocument document;
  QTextDocument* body = document.Body();
  QTextCursor cursor(body);
  cursor.insertText("A ");
  InsertField(cursor, "DOCVARIABLE Sales", "1");
  InsertField(cursor, "DOCVARIABLE Sales", "1");  // two equal fields share one fragment
  cursor.insertText(" ");
  InsertField(cursor, "DOCVARIABLE Cost", "2");
  cursor.insertBlock();
  InsertField(cursor, "PAGE", "");
  InsertField(cursor, "DOCVARIABLE Missing", "old");
  QStringList asked;
  // Notes each name it is asked for, so the test can tell how often and in which order the fields
  // are looked up.
  const auto text = [&](const QString& iName) {
    asked << iName;
    if (iName == "Sales") return QString("1,234");
    if (iName == "Cost") return QString("2");
    return QString("#NotFound");
  };
  int changedBlocks = 0;
  connect(body, &QTextDocument::contentsChange, this, [&](int, int, int) { ++changedBlocks; });
  // Three results change: both Sales fields from 1 to 1,234 and Missing from "old" to #NotFound.
  // Cost is asked for but already holds 2, and PAGE has no variable, so it is not asked for at
  // all.
  QCOMPARE(UpdateFields(body, text), 3);
  QCOMPARE(asked, (QStringList{"Sales", "Sales", "Cost", "Missing"}));
  const auto fields = FieldsOf(body);
  // Five fields although the two equal ones share a fragment: FieldsOf has to count object
  // characters, not fragments.
  QCOMPARE(fields.size(), size_t(5));
  QCOMPARE(fields[0].Result, QString("1,234"));
  QCOMPARE(fields[1].Result, QString("1,234"));
  QCOMPARE(fields[2].Result, QString("2"));
  QCOMPARE(fields[3].Code, QString("PAGE"));
  QCOMPARE(fields[4].Result, QString("#NotFound"));
  QCOMPARE(body->toPlainText(), QString("A \uFFFC\uFFFC \uFFFC\n\uFFFC\uFFFC"));
  // Nothing changes a second time: the document is not touched.
  changedBlocks = 0;
  QCOMPARE(UpdateFields(body, text), 0);
  // An update that changes nothing must not emit contentsChange either, since that signal would
  // mark the text as edited and lay it out again.
  QCOMPARE(changedBlocks, 0);
}

// Checks the painting by counting dark pixels, not by comparing with a stored picture, because
// glyph shapes depend on the fonts of the machine. Pages are 100 pixels high, and six new blocks
// in a 20 point font push the last line past the first page.
void RichTextTest::fieldsPaintTheirResultsAndPages() {
  TRichDocument document;
  QTextDocument* body = document.Body();
  body->setPageSize(QSizeF(300, 100));
  QTextCursor cursor(body);
  QTextCharFormat big;
  big.setFontPointSize(20);
  cursor.setCharFormat(big);
  InsertField(cursor, "DOCVARIABLE Wide", "WWWWWWWW");
  cursor.insertText(" ");
  InsertField(cursor, "DOCVARIABLE Narrow", "i");
  for (int i = 0; i < 6; ++i) cursor.insertBlock();
  InsertField(cursor, "PAGE", "");
  cursor.insertText("/");
  InsertField(cursor, "NUMPAGES", "");
  QVERIFY(body->pageCount() >= 2);
  // The wide result takes its room in the line.
  const QRectF first = body->documentLayout()->blockBoundingRect(body->begin());
  QTextLine line = body->begin().layout()->lineAt(0);
  // Each field is one character: positions 0 to 1 span the wide one, 1 to 2 the space, 2 to 3 the
  // narrow one. Eight W must take more than five times the room of a single i; if the fields had a
  // fixed width, the two would be equal.
  QVERIFY(line.cursorToX(1) - line.cursorToX(0) > 5 * (line.cursorToX(3) - line.cursorToX(2)));
  // The image covers the whole height of the document, all pages below one another, so document
  // coordinates can be used as pixel positions.
  QImage picture(300, int(body->size().height()), QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    body->drawContents(&painter);
  }
  const QString folder = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/richtext";
  QDir().mkpath(folder);
  // Saved for looking at when a test fails; no check depends on it.
  picture.save(folder + "/Fields.png");
  int dark = 0;
  for (int x = 0; x < int(line.cursorToX(1)); ++x)
    for (int y = int(first.top()); y < int(first.top() + line.height()); ++y) dark += qGray(picture.pixel(x, y)) < 128;
  QVERIFY(dark > 50);
  // The page field on the second page shows 2 of the document's pages: the last line is not
  // blank where the numbers are.
  const QTextBlock last = body->lastBlock();
  const QRectF rect = body->documentLayout()->blockBoundingRect(last);
  // The page of a line follows from its height: a centre at 130, for example, gives 130 / 100 = 1,
  // plus 1 is page 2. It must be the last page.
  QCOMPARE(int(rect.center().y() / 100) + 1, body->pageCount());
  int marks = 0;
  for (int x = 0; x < 60; ++x)
    for (int y = int(rect.top()); y < int(rect.bottom()); ++y) marks += qGray(picture.pixel(x, y)) < 128;
  QVERIFY(marks > 10);
}

// Names the same file once as a bare path and once as a file URL. The picture has the odd size of
// 7 × 9 pixels so that it can be told by its size: had either form been loaded, the sizes would be
// equal.
void RichTextTest::importedHtmlLoadsNothingFromOutside() {
  const QString file = QDir::temp().filePath("zelq-richtext-secret.png");
  QImage secret(7, 9, QImage::Format_RGB32);
  secret.fill(Qt::blue);
  QVERIFY(secret.save(file));
  TRichDocument document;
  document.Body()->setHtml(QString("<p>A<img src=\"%1\"><img src=\"file://%1\"></p>").arg(file));
  const auto images = Images(document.Body());
  QCOMPARE(images.size(), 2);
  for (const QTextImageFormat& image : images) {
    // Asking for the resource is the step at which a QTextDocument may go and load it, so the test
    // has to ask and not just look at the image names.
    const QImage shown = qvariant_cast<QImage>(document.Body()->resource(QTextDocument::ImageResource, image.name()));
    QVERIFY(shown.size() != secret.size());
  }
  QFile::remove(file);
}

void RichTextTest::copyKeepsPicturesAndHeaders() {
  TRichDocument source;
  const QByteArray input = "{\\rtf1\\viewkind4{\\footer Foot}A{\\pict\\pngblip " + RedPng + "}}";
  QVERIFY(ReadRtf(input, source).Complete);
  TRichDocument copy;
  copy.CopyFrom(source);
  // Comparing the RTF of both covers the text, the picture's bytes and the view setting in one
  // step.
  QCOMPARE(WriteRtf(copy), WriteRtf(source));
  QCOMPARE(copy.Header(hkFooter)->toPlainText(), QString("Foot"));
}

// The tests lay out text and paint, which needs the application object that this macro creates.
QTEST_MAIN(RichTextTest)
#include "RichTextTest.moc"
