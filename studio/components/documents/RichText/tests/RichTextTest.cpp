// The studio's format text: its file form, its fields' values from the worksheet's data
// components with their markers, the document's variables, the notices it takes, its exports
// read back, and the painted view.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

#include "GridChart/GridChart.h"
#include "RichText/RichText.h"
#include "Table/Table.h"
#include "zelq/model/DataHost.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/richtext/DocxFile.h"
#include "zelq/richtext/RichFields.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::model;
using namespace zelq::studio;

namespace {

// Names the file a test's picture is saved to: in the folder ZELQ_SCREENSHOTS gives, or the temp
// folder when it is not set. The folder is made first because neither QImage::save nor QFile::copy
// creates one.
QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// A data component of fixed answers: a number for "Sales", a text for "Region", its marker
// for anything else.
class TSource : public TComponent, public IDirectValueSource {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IDirectValueSource)
public:
  using TComponent::TComponent;
  // Mutable because DirectValue is const and still has to note each question it gets.
  mutable QStringList Asked;
  client::TValue DirectValue(TDirectKind iKind, const QString& iField, const QStringList& iFilters,
                             bool iUseName) const override {
    // One line for each question: kind, field, filters joined by '|', and the flag as 0 or 1. A
    // question for Sales under one filter ends in "Sales Region=North 0".
    Asked << QString("%1 %2 %3 %4").arg(int(iKind)).arg(iField, iFilters.join('|')).arg(iUseName);
    // The number shows whether a format was applied: "#,##0" turns 1234.5 into "1,235", with both
    // a separator and a rounding, while the plain value stays "1234.5".
    if (iField == "Sales") return 1234.5;
    if (iField == "Region") return std::string("North");
    return std::string("#FieldNotFound: ") + iField.toStdString();
  }
  client::TValue DirectRecord(const QString&, int) const override { return {}; }
  client::TValue DirectRecordCount() const override { return {}; }
  QStringList DirectFields(const QStringList&) const override { return {}; }
  QString DirectTable() const override { return {}; }
  QStringList Opened;
  // Opens nothing and only notes target, sender and position, so a test can tell a drop that was
  // passed on from one that was refused.
  void OpenDirect(TDirectTarget iTarget, const QString& iSender, int iX, int iY) override {
    Opened << QString("%1 %2 %3,%4").arg(int(iTarget)).arg(iSender).arg(iX).arg(iY);
  }
};

// The description is built on the first call and lives until the program ends, so the reference
// handed to each TSource stays valid.
const TComponentClass& SourceClass() {
  static const TComponentClass c = [] {
    TComponentClass k{"TIntValue", "Value", "", {}, nullptr};
    k.IntOptions = "ioData,ioDropToFlowChart,ioDropToRichEdit";
    return k;
  }();
  return c;
}

// Makes one entry of the "Fields" property. It has no "Value" key: that appears only once the
// fields are updated, so an empty "Value" means that no source has been asked yet. The filter is
// the same for each item, which lets a test check that it reaches the source.
QVariantMap Item(const QString& iName, const QString& iObject, const QString& iField, const QString& iFormat = {},
                 const QString& iKind = "dkValue") {
  return {{"Name", iName},   {"ObjectName", iObject}, {"Kind", iKind},
          {"Field", iField}, {"Format", iFormat},     {"Filters", QStringList{"Region=North"}}};
}

// Three variables whose stored results all read "old", so a result that was not refreshed is easy
// to tell. The tests count on the order Sales, Region, Nothing. No test gives an item for
// "Nothing", which therefore shows the marker "#NotFound".
const char* const Document =
    "{\\rtf1 Sales {\\field{\\*\\fldinst DOCVARIABLE Sales}{\\fldrslt old}} in "
    "{\\field{\\*\\fldinst DOCVARIABLE Region}{\\fldrslt old}}, "
    "{\\field{\\*\\fldinst DOCVARIABLE Nothing}{\\fldrslt old}}}";

// The worksheet most tests start from: a source, a label that gives no values, and a format text
// with the three variables but no items yet. A test sets "Fields" itself and then asks for an
// update, directly or by a notice. Source and RichEdit are plain pointers; once a test deletes
// Source it must not use it again.
struct TWorksheet {
  std::unique_ptr<TFrame> Frame = NewStudioFrame();
  TSource* Source = nullptr;
  TIntRichEdit* RichEdit = nullptr;
  TWorksheet() {
    // TSource is known only to this test, so it is made by hand with the frame as its parent. The
    // other two are made by the frame from their class names.
    Source = new TSource(SourceClass(), Frame.get());
    Source->setObjectName("Value1");
    Frame->CreateComponent("TIntLabel", *Frame)->setObjectName("Label1");
    RichEdit = qobject_cast<TIntRichEdit*>(Frame->CreateComponent("TIntRichEdit", *Frame));
    RichEdit->setObjectName("RichEdit1");
    RichEdit->SetValue("Text", QString(Document));
  }
  // Reads the results out of the live document, in document order, not out of the items. This
  // proves that an update reached the text itself and not just the stored values.
  QStringList Results() const {
    QStringList out;
    for (const auto& f : richtext::FieldsOf(RichEdit->Document().Body())) out << f.Result;
    return out;
  }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the rows for
// the one of the same name. Each test builds its own TWorksheet; what they share is the process,
// so a test that changes DataHost() or the environment puts it back.
class RichTextComponentTest : public QObject {
  Q_OBJECT
private slots:
  void fieldsTakeTheirSourcesValues_data();
  void fieldsTakeTheirSourcesValues();
  void variablesAnswerTheFirstItemOfTheirName();
  void fileFormKeepsTextAndValues();
  void sameTextDoesNotReload();
  void refreshWaitsWhileTheWorksheetIsRead();
  void exportsHoldTheFieldResults_data();
  void exportsHoldTheFieldResults();
  void viewShowsTheDocument();
  void pdfPrintsTheDocumentsPages();
  void pagesCarryTheirHeadersAndFooters();
  void dropsOpenTheSourcesCellWindow();
  void chartPicturesAreDrawnAgain();
  void exportDialogOffersTheDocumentsKinds();
  void importsReplaceTheDocumentOrNothing();
  void editingCopyTakesTheContent();
  void anUnconnectedTableIsInactive();
};

// "value" is what the item stores, "text" is what the document shows. The format touches only the
// second: 1234.5 under "#,##0" is stored as "1234.5" and shown as "1,235". Markers are stored and
// shown alike.
void RichTextComponentTest::fieldsTakeTheirSourcesValues_data() {
  QTest::addColumn<QVariantMap>("item");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("number by its format") << Item("Sales", "Value1", "Sales", "#,##0") << "1234.5"
                                        << "1,235";
  QTest::newRow("number without format") << Item("Sales", "Value1", "Sales") << "1234.5"
                                         << "1234.5";
  QTest::newRow("text ignores the format") << Item("Sales", "Value1", "Region", "#,##0") << "North"
                                           << "North";
  QTest::newRow("the source's marker") << Item("Sales", "Value1", "Cost", "#,##0") << "#FieldNotFound: Cost"
                                       << "#FieldNotFound: Cost";
  // Two different failures: a component that exists but gives no values answers "#Invalid", a name
  // that no component has answers "#NotFound". Both carry the name that was asked for.
  QTest::newRow("a label gives no values") << Item("Sales", "Label1", "Sales") << "#Invalid: Label1"
                                           << "#Invalid: Label1";
  QTest::newRow("no such component") << Item("Sales", "Gone", "Sales") << "#NotFound: Gone"
                                     << "#NotFound: Gone";
  QTest::newRow("names compared without case") << Item("Sales", "VALUE1", "Sales", "0.00") << "1234.5"
                                               << "1234.50";
}

void RichTextComponentTest::fieldsTakeTheirSourcesValues() {
  QFETCH(QVariantMap, item);
  QFETCH(QString, value);
  QFETCH(QString, text);
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{item});
  w.RichEdit->UpdateFields();
  const QVariantMap stored = w.RichEdit->Fields()[0].toMap();
  QCOMPARE(stored.value("Value").toString(), value);
  // The item is called "Sales"; asking for "sales" shows that variables are found without regard
  // to case.
  QCOMPARE(w.RichEdit->VariableText("sales"), text);
  QCOMPARE(w.Results()[0], text);
  // Cutting off the first two words leaves the filters and the flag, so "Region=North 0" proves
  // that the item's filter was handed on. The rows for Label1 and Gone are left out because the
  // source may have noted nothing there, and last() needs at least one entry.
  if (item.value("ObjectName") == "Value1") QCOMPARE(w.Source->Asked.last().section(' ', 2), QString("Region=North 0"));
}

void RichTextComponentTest::variablesAnswerTheFirstItemOfTheirName() {
  TWorksheet w;
  // The first two names differ only in case. The document's Sales has to show "1,235" from the
  // first item; "North" there would mean that the second one had won.
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0"),
                                              Item("SALES", "Value1", "Region"), Item("Region", "Value1", "Region")});
  w.RichEdit->UpdateFields();
  QCOMPARE(w.Results(), (QStringList{"1,235", "North", "#NotFound"}));
  // Item 0 matches the name too, but with 0 as the third argument the search passes over it and
  // finds its double at 1. The second call shows that names are not trimmed: the leading blank is
  // enough for no match, which is -1.
  QCOMPARE(FindRichEditItem(w.RichEdit->Fields(), "sales", 0), 1);
  QCOMPARE(FindRichEditItem(w.RichEdit->Fields(), " Sales"), -1);
  // A field inserted at the cursor shows its item's text at once.
  QTextCursor cursor(w.RichEdit->Document().Body());
  // At the end of the document, so that the new field is the last one Results() gives.
  cursor.movePosition(QTextCursor::End);
  w.RichEdit->InsertDocumentField(cursor, "Region");
  QCOMPARE(w.Results().last(), QString("North"));
}

void RichTextComponentTest::fileFormKeepsTextAndValues() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  w.RichEdit->UpdateFields();
  // The source would be another worksheet's: the document is alone in the file.
  delete w.Source;
  // The stored value was filled by UpdateFields before the source was deleted, so the file can
  // carry it without the source.
  const QString text = w.Frame->ToText();
  QVERIFY2(text.contains("RichEdit1: TIntRichEdit"), qPrintable(text));
  // The file holds the unformatted value; "1,235" is made again from it and the item's format on
  // reading.
  QVERIFY2(text.contains("Value = '1234.5'"), qPrintable(text));
  QVERIFY(!text.contains("IntOptions"));
  QVERIFY(!text.contains("Border ="));
  // Opened again before any source answers, the document shows the stored values.
  std::unique_ptr<TFrame> again = NewStudioFrame();
  QString error;
  QVERIFY2(again->FromText(text, &error), qPrintable(error));
  auto* richEdit = qobject_cast<TIntRichEdit*>(again->FindComponent("RichEdit1"));
  QVERIFY(richEdit);
  // The property still has "old" in its fields: an update changes the live document but does not
  // write its results back into Text.
  QCOMPARE(richEdit->Value("Text").toString(), QString(Document));
  QStringList results;
  for (const auto& f : richtext::FieldsOf(richEdit->Document().Body())) results << f.Result;
  // Region is "#NotFound" here although the source knows such a field, because this worksheet has
  // no item of that name. Only items answer variables.
  QCOMPARE(results, (QStringList{"1,235", "#NotFound", "#NotFound"}));
  // The frame names itself anew; the rest is the same.
  QCOMPARE(again->ToText().section("\r\n", 1), text.section("\r\n", 1));
}

void RichTextComponentTest::sameTextDoesNotReload() {
  TWorksheet w;
  int loads = 0;
  connect(w.RichEdit, &TIntRichEdit::DocumentChanged, this, [&] { ++loads; });
  // The worksheet was built with this very text, so setting it once more must not count as a
  // change. Reloading would throw away the results shown in the document.
  w.RichEdit->SetValue("Text", QString(Document));
  QCOMPARE(loads, 0);
  w.RichEdit->SetValue("Text", QString("{\\rtf1 Other}"));
  QCOMPARE(loads, 1);
  QCOMPARE(w.RichEdit->Document().Body()->toPlainText(), QString("Other"));
  // Text the reader cannot finish keeps its bytes and shows what was read.
  w.RichEdit->SetValue("Text", QString("{\\rtf1 Cut {\\b here"));
  QCOMPARE(w.RichEdit->Value("Text").toString(), QString("{\\rtf1 Cut {\\b here"));
  QCOMPARE(w.RichEdit->Document().Body()->toPlainText(), QString("Cut here"));
}

void RichTextComponentTest::refreshWaitsWhileTheWorksheetIsRead() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  TMessenger notice;
  notice.Kind = mkDirectRefresh;
  w.Frame->SetLoading(true);
  // Sent while the frame is loading, when sources may not have been read yet. The item must stay
  // without a value, and the same notice must work once loading is over.
  w.RichEdit->Messenger(notice);
  QCOMPARE(w.RichEdit->Fields()[0].toMap().value("Value").toString(), QString());
  w.Frame->SetLoading(false);
  w.RichEdit->Messenger(notice);
  QCOMPARE(w.RichEdit->Fields()[0].toMap().value("Value").toString(), QString("1234.5"));
  // Renamed, the source is no longer found under the old name.
  w.Source->setObjectName("Value2");
  w.RichEdit->Messenger(notice);
  // The value found earlier, 1234.5, is not kept: the marker takes its place and names the
  // component the item still asks for.
  QCOMPARE(w.Results()[0], QString("#NotFound: Value1"));
}

void RichTextComponentTest::exportsHoldTheFieldResults_data() {
  QTest::addColumn<QString>("file");
  // The extension is all that tells Export which format to write, so the file name serves as both
  // the row's name and its data.
  for (const char* f : {"x.docx", "x.rtf", "x.odt", "x.html", "x.txt"}) QTest::newRow(f) << QString(f);
}

void RichTextComponentTest::exportsHoldTheFieldResults() {
  QFETCH(QString, file);
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  w.RichEdit->UpdateFields();
  QTemporaryDir dir;
  const QString path = dir.filePath(file);
  QVERIFY(w.RichEdit->Export(path));
  QByteArray content;
  // DOCX and ODT are zip packages, so their text has to be taken from the main XML part; "unzip
  // -p" writes that part to the standard output. The other formats can be searched as they are.
  if (file.endsWith(".docx") || file.endsWith(".odt")) {
    QProcess unzip;
    unzip.start("unzip", {"-p", path, file.endsWith(".docx") ? "word/document.xml" : "content.xml"});
    QVERIFY(unzip.waitForFinished());
    content = unzip.readAllStandardOutput();
  } else {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    content = f.readAll();
  }
  QVERIFY2(content.contains("1,235"), content.left(400).constData());
  // Region and Nothing have no items here, and their markers are exported like any other result.
  QVERIFY(content.contains("#NotFound"));
  // A folder that does not exist makes the export answer false.
  QVERIFY(!w.RichEdit->Export(dir.filePath("missing/folder/x.rtf")));
}

void RichTextComponentTest::viewShowsTheDocument() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  w.RichEdit->UpdateFields();
  TRichEditView view(*w.RichEdit, nullptr);
  view.resize(400, 120);
  view.show();
  // Waits until the window is really on the screen, so that the positions and pixels checked below
  // come from a finished layout.
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QVERIFY(view.isReadOnly());
  QCOMPARE(view.objectName(), QString("RichEdit1"));
  const QJsonObject data = view.ShownData();
  // "fields" lists the worksheet's items with their formatted text, "docFields" the variables
  // found in the document with their results. Hence one item, but three document fields.
  QCOMPARE(data["fields"].toArray()[0].toObject()["text"].toString(), QString("1,235"));
  QCOMPARE(data["docFields"].toArray()[1].toObject()["name"].toString(), QString("Region"));
  QCOMPARE(data["docFields"].toArray()[2].toObject()["result"].toString(), QString("#NotFound"));
  QVERIFY(data["pictures"].toArray().isEmpty());
  const QImage shot = view.grab().toImage();
  QVERIFY(shot.save(ShotPath("RichEditView")));
  // The field's result is painted: dark pixels right of "Sales ".
  int dark = 0;
  // Looks at 80 by 30 pixels beside the word "Sales " and counts those with a grey value below
  // 100. More than 20 of the 2400 is enough to prove that text is there, whatever the font.
  for (int x = 40; x < 120; ++x)
    for (int y = 0; y < 30; ++y) dark += qGray(shot.pixel(x, y)) < 100;
  QVERIFY(dark > 20);
}

void RichTextComponentTest::pdfPrintsTheDocumentsPages() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  QString text = "{\\rtf1 Sales {\\field{\\*\\fldinst DOCVARIABLE Sales}{\\fldrslt old}}\\par";
  // Adds "Page 2" to "Page 4", each starting on a new page. The last \par opens one more, empty
  // paragraph that keeps the page break, so the PDF has 1 + 3 + 1 = 5 pages.
  for (int i = 0; i < 3; ++i) text += QString("\\pard\\pagebb Page %1\\par").arg(i + 2);
  w.RichEdit->SetValue("Text", text + "}");
  w.RichEdit->UpdateFields();
  QTemporaryDir dir;
  const QString file = dir.filePath("RichEdit.pdf");
  QString error;
  QVERIFY2(w.RichEdit->PDF(file, "Title=Sales", &error), qPrintable(error));
  QProcess info;
  info.start("pdfinfo", {file});
  QVERIFY(info.waitForFinished());
  const QString shown = info.readAllStandardOutput();
  QVERIFY2(shown.contains(QRegularExpression("Pages:\\s+5")), qPrintable(shown));
  // pdfinfo prints the file's properties and not its text, so this "Sales" is the title given in
  // the options.
  QVERIFY(shown.contains("Sales"));
  QProcess pages;
  pages.start("pdftotext", {file, "-"});
  QVERIFY(pages.waitForFinished());
  const QString words = pages.readAllStandardOutput();
  // The formatted result shows that the PDF prints the updated fields, and "Page 4" that the text
  // goes on to the last filled page.
  QVERIFY2(words.contains("1,235") && words.contains("Page 4"), qPrintable(words));
  QProcess picture;
  picture.start("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", file, dir.filePath("page")});
  QVERIFY(picture.waitForFinished());
  // The print writes the same pages where ZELQ_PRINT_TO says.
  const QString printed = dir.filePath("Printed.pdf");
  // Sends the print to a file instead of a printer. It is unset right after the call so that no
  // later print in this process is redirected.
  qputenv("ZELQ_PRINT_TO", printed.toUtf8());
  qobject_cast<model::IPrintable*>(w.RichEdit)->PrintComponent(false);
  qunsetenv("ZELQ_PRINT_TO");
  QProcess printedInfo;
  printedInfo.start("pdfinfo", {printed});
  QVERIFY(printedInfo.waitForFinished());
  QVERIFY(QString(printedInfo.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+5")));
  // QFile::copy does not overwrite, so a picture left by an earlier run has to go first.
  QFile::remove(ShotPath("RichEditPdf"));
  QFile::copy(dir.filePath("page-1.png"), ShotPath("RichEditPdf"));
}

// Every page of the print and the PDF shows its header and footer: the first page's on the
// first page when the document asks for it (none where it has none), the even pages' on even
// pages, the default ones on the rest; their page fields count the document's pages and their
// variables show the fields' values.
void RichTextComponentTest::pagesCarryTheirHeadersAndFooters() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  // Both page fields store "1" as their result; a header that showed the stored text instead of
  // counting would give "Head 1 of 1" on page 3.
  const QString page = "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
  const QString count = "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}";
  // \titlepg asks for a first page of its own, \headerf is that page's header, \headerl the even
  // pages' and \header the default. There is only a default footer, so the first page has to print
  // none.
  QString text = "{\\rtf1\\titlepg{\\header Head " + page + " of " + count + "\\par}{\\headerl Even head " + page +
                 "\\par}{\\headerf Title head\\par}{\\footer Foot {\\field{\\*\\fldinst DOCVARIABLE Sales}"
                 "{\\fldrslt old}}\\par}Body 1\\par";
  // The last page gets no \par, since an empty paragraph after it would start a fifth page and the
  // header would read "of 5".
  for (int i = 2; i <= 4; ++i) text += QString("\\pard\\pagebb Body %1").arg(i) + (i < 4 ? "\\par" : "");
  w.RichEdit->SetValue("Text", text + "}");
  w.RichEdit->UpdateFields();
  QTemporaryDir dir;
  const QString file = dir.filePath("Bands.pdf");
  QString error;
  QVERIFY2(w.RichEdit->PDF(file, {}, &error), qPrintable(error));
  QProcess pages;
  // With -layout the text comes out in the order it has on the page, which the checks of header
  // above and footer below rely on.
  pages.start("pdftotext", {"-layout", file, "-"});
  QVERIFY(pages.waitForFinished());
  // The text of the PDF's page that prints the document's page "Body n".
  const QStringList printed = QString(pages.readAllStandardOutput()).split('\f');
  // pdftotext ends each page with a form feed, so each part of the split is one page. Runs of
  // blanks are folded so that "Head 3 of 4" can be compared as written. A body that is not found
  // gives an empty text, which fails the header check.
  auto pageOf = [&](int iBody) {
    for (const QString& p : printed)
      if (p.contains(QString("Body %1").arg(iBody))) return p.simplified();
    return QString();
  };
  struct TExpect {
    int Body;
    QString Header, Footer;
  };
  // Page 3 is the only one with the default header: page 1 has its title header, and 2 and 4 are
  // even.
  const TExpect expected[] = {{1, "Title head", {}},
                              {2, "Even head 2", "Foot 1,235"},
                              {3, "Head 3 of 4", "Foot 1,235"},
                              {4, "Even head 4", "Foot 1,235"}};
  for (const TExpect& e : expected) {
    const QString shown = pageOf(e.Body);
    QVERIFY2(shown.contains(e.Header), qPrintable(QString("%1: %2").arg(e.Body).arg(shown)));
    // The header above the text, the footer below it.
    QVERIFY2(shown.indexOf(e.Header) < shown.indexOf(QString("Body %1").arg(e.Body)), qPrintable(shown));
    if (e.Footer.isEmpty())
      QVERIFY2(!shown.contains("Foot"), qPrintable(shown));
    else
      QVERIFY2(shown.indexOf(e.Footer) > shown.indexOf(QString("Body %1").arg(e.Body)), qPrintable(shown));
    // Only this page's text: the layout's next page starts on this one's last line.
    QVERIFY2(!shown.contains(QString("Body %1").arg(e.Body + 1)) && !shown.contains("old"), qPrintable(shown));
  }
  QProcess picture;
  picture.start("pdftoppm", {"-png", "-r", "50", "-f", "3", "-l", "3", file, dir.filePath("bands")});
  QVERIFY(picture.waitForFinished());
  // pdftoppm pads the page number in its file names depending on the number of pages, so the file
  // is looked up by pattern. The picture is only for looking at; without it the test still passes.
  const QStringList made = QDir(dir.path()).entryList({"bands*.png"});
  if (!made.isEmpty()) {
    QFile::remove(ShotPath("RichEditPdfBands"));
    QFile::copy(dir.filePath(made.first()), ShotPath("RichEditPdfBands"));
  }
}

void RichTextComponentTest::dropsOpenTheSourcesCellWindow() {
  TWorksheet w;
  QVERIFY(w.RichEdit->DropComponent(*w.Source, QPoint(12, 34)));
  // The source is told which component received the drop and the exact point, so its window can
  // open there.
  QCOMPARE(w.Source->Opened, QStringList{QString("%1 RichEdit1 12,34").arg(int(dtRichEdit))});
  // A label takes no part; a locked worksheet and the editor's copy take no drops.
  QVERIFY(!w.RichEdit->DropComponent(*w.Frame->FindComponent("Label1"), {}));
  w.Frame->SetLocked(true);
  QVERIFY(!w.RichEdit->DropComponent(*w.Source, {}));
  // Unlocked again first, so that the next refusal can only come from Editor.
  w.Frame->SetLocked(false);
  w.RichEdit->Editor = true;
  QVERIFY(!w.RichEdit->DropComponent(*w.Source, {}));
  // Still the one window from the first drop: a refused drop does not reach the source.
  QCOMPARE(w.Source->Opened.size(), 1);
}

void RichTextComponentTest::chartPicturesAreDrawnAgain() {
  TWorksheet w;
  TComponent* chart = w.Frame->CreateComponent("TIntChart", *w.Frame);
  QVERIFY(chart);
  chart->setObjectName("Chart1");
  TRecordingDesignHost host;
  chart->Init(host);
  QVERIFY(!qobject_cast<TIntChart*>(chart)->Picture(QSize(40, 30)).isNull());
  // The shape measures 600 by 450 twips, which at 15 twips a pixel is 40 by 30. Its name says the
  // picture was drawn for 1 by 1, so it is out of date and has to be drawn again. "chart1" must
  // find the component Chart1 regardless of case.
  const QString text = QString(
                           "{\\rtf1 A{\\shp{\\*\\shpinst\\shpright600\\shpbottom450\\shpwr2{\\sp{\\sn wzName}"
                           "{\\sv chart1=1,1}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip %1}}}}}B}")
                           .arg(QString::fromLatin1(richtext::PlaceholderPicture(4, 4).toHex()));
  w.RichEdit->SetValue("Text", text);
  // Finds the document's first picture, or an empty format when it has none. It is called anew for
  // each check because a redraw changes the format's name.
  const auto image = [&] {
    for (QTextBlock b = w.RichEdit->Document().Body()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) return it.fragment().charFormat().toImageFormat();
    return QTextImageFormat();
  };
  const QString before = image().name();
  TMessenger notice;
  notice.Kind = mkChartChange;
  notice.Parameter1 = "Chart1";
  // While the worksheet is read a change of the chart draws nothing; the worksheet's
  // mkUpdateCharts does.
  w.Frame->SetLoading(true);
  w.RichEdit->Messenger(notice);
  QCOMPARE(image().name(), before);
  notice.Kind = mkUpdateCharts;
  w.RichEdit->Messenger(notice);
  w.Frame->SetLoading(false);
  const QTextImageFormat drawn = image();
  // A redrawn picture comes under a new resource name, so comparing names is enough to tell
  // whether anything was drawn.
  QVERIFY(drawn.name() != before);
  // The view tells where it shows the picture; its pixels there are the chart's, not the grey
  // placeholder's.
  TRichEditView view(*w.RichEdit, nullptr);
  view.resize(300, 120);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  const QJsonArray pictures = view.ShownData()["pictures"].toArray();
  QCOMPARE(pictures.size(), 1);
  QCOMPARE(pictures[0].toObject()["name"].toString(), QString("chart1=40,30"));
  const QJsonArray rect = pictures[0].toObject()["rect"].toArray();
  QCOMPARE(rect[2].toInt(), 40);
  QCOMPARE(rect[3].toInt(), 30);
  const QImage shot = view.grab().toImage();
  shot.save(ShotPath("RichEditChart"));
  // Takes the pixel in the middle of the 40 by 30 picture, at 20,15 from its corner.
  QVERIFY(shot.pixelColor(rect[0].toInt() + 20, rect[1].toInt() + 15) != QColor(0xE0, 0xE0, 0xE0));
  QCOMPARE(drawn.stringProperty(richtext::fpShapeName), QString("chart1=40,30"));
  const QImage picture =
      qvariant_cast<QImage>(w.RichEdit->Document().Body()->resource(QTextDocument::ImageResource, drawn.name()));
  QCOMPARE(picture.size(), QSize(40, 30));
  // The worksheet keeps the text as read; a check of unchanged sizes draws nothing again.
  QCOMPARE(w.RichEdit->Value("Text").toString(), text);
  // The shape's name now says 40,30, which equals its size, so this check finds nothing to draw
  // and the resource name stays.
  w.RichEdit->UpdateCharts({}, true);
  QCOMPARE(image().name(), drawn.name());
  // Another chart's change leaves it.
  notice.Kind = mkChartChange;
  notice.Parameter1 = "Chart2";
  w.RichEdit->Messenger(notice);
  QCOMPARE(image().name(), drawn.name());
}

void RichTextComponentTest::exportDialogOffersTheDocumentsKinds() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  w.RichEdit->UpdateFields();
  QTemporaryDir dir;
  QStringList filters;
  // The dialog is answered with an open document's name.
  QTimer::singleShot(0, this, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->objectName() == "SaveDialog") {
        filters = dialog->nameFilters();
        dialog->grab().save(ShotPath("RichEditExportDialog"));
        // The third filter is ODT. The name below has no extension, so finding "Commentary.odt"
        // afterwards proves that the chosen filter supplied it.
        dialog->selectNameFilter(filters.value(2));
        dialog->selectFile(dir.filePath("Commentary"));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
      }
  });
  qobject_cast<IExportable*>(w.RichEdit)->ExportWithDialog();
  QCOMPARE(filters, (QStringList{"DOCX File (*.docx)", "RTF File (*.rtf)", "ODT File (*.odt)", "Text File (*.txt)",
                                 "HTML File (*.html)"}));
  QProcess unzip;
  unzip.start("unzip", {"-p", dir.filePath("Commentary.odt"), "content.xml"});
  QVERIFY(unzip.waitForFinished());
  QVERIFY(unzip.readAllStandardOutput().contains("1,235"));
}

void RichTextComponentTest::importsReplaceTheDocumentOrNothing() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  w.RichEdit->UpdateFields();
  QTemporaryDir dir;
  QVERIFY(w.RichEdit->Export(dir.filePath("x.docx")));
  const auto write = [&](const QString& iName, const QByteArray& iBytes) {
    QFile f(dir.filePath(iName));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(iBytes);
  };
  write("x.html", "<p>From <b>HTML</b><img src=\"/etc/hostname\"></p>");
  write("x.txt", "Plain\ntext");
  // Begins like a zip file but holds no archive, so the import has to fail in reading it and not
  // on its first bytes.
  write("bad.docx", "PK\x03\x04 no zip");
  write("bad.rtf", "no rtf");
  TRecordingPrompt prompt;
  // The prompt records messages instead of showing them, so a failed import neither waits for an
  // answer nor goes unnoticed.
  DataHost().Prompt = &prompt;
  // Each file read replaces the document and the worksheet's Text.
  QVERIFY(w.RichEdit->Import(dir.filePath("x.html")));
  QCOMPARE(w.RichEdit->Document().Body()->toPlainText(), QString("From HTML\uFFFC"));
  QVERIFY(w.RichEdit->Value("Text").toString().contains("HTML"));
  QVERIFY(w.RichEdit->Import(dir.filePath("x.txt")));
  QCOMPARE(w.RichEdit->Document().Body()->toPlainText(), QString("Plain\ntext"));
  QVERIFY(w.RichEdit->Import(dir.filePath("x.docx")));
  // The variables come back from the DOCX as fields and not as plain text, otherwise Results()
  // would be empty.
  QCOMPARE(w.Results(), (QStringList{"1,235", "#NotFound", "#NotFound"}));
  const QString kept = w.RichEdit->Value("Text").toString();
  // Damaged content and a missing file end alike: one message with the full path, while Text and
  // the three fields stay as the DOCX import left them.
  for (const char* bad : {"bad.docx", "bad.rtf", "missing.rtf"}) {
    QVERIFY(!w.RichEdit->Import(dir.filePath(bad)));
    QCOMPARE(prompt.Messages.last(), QString("Unable to import file \"%1\".").arg(dir.filePath(bad)));
    QCOMPARE(w.RichEdit->Value("Text").toString(), kept);
    QCOMPARE(w.Results().size(), 3);
  }
  // The host holds a pointer to the local prompt, which must be gone before this method returns.
  DataHost() = {};
}

void RichTextComponentTest::editingCopyTakesTheContent() {
  TWorksheet w;
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", "Value1", "Sales", "#,##0")});
  w.RichEdit->SetValue("ActiveViewType", "vtPrintLayout");
  w.RichEdit->SetValue("MeasurementUnit", "muPoint");
  // A property that is not part of the content, set here to show that the copy does not take it.
  w.RichEdit->SetValue("Help", QStringList{"kept"});
  // The editor's copy belongs to no worksheet; its lookups go to its source's.
  TIntRichEdit copy(w.RichEdit->Class(), nullptr);
  copy.Editor = true;
  // The copy has no frame to look for "Value1" in, so without this link its fields could not find
  // their source.
  copy.Source = w.RichEdit;
  CopyRichEditContent(*w.RichEdit, copy);
  for (const char* name : {"Fields", "ActiveViewType", "Text", "MeasurementUnit"})
    QCOMPARE(copy.Value(name), w.RichEdit->Value(name));
  QVERIFY(copy.Value("Help").toStringList().isEmpty());
  copy.UpdateFields();
  QCOMPARE(copy.VariableText("Sales"), QString("1,235"));
  // The update stored its value only in the copy's items; the worksheet's own were never updated
  // and stay empty until the content is copied back.
  QVERIFY(w.RichEdit->Fields()[0].toMap().value("Value").toString().isEmpty());
}

void RichTextComponentTest::anUnconnectedTableIsInactive() {
  TWorksheet w;
  TRecordingDesignHost host;
  auto* table = qobject_cast<TIntTable*>(w.Frame->CreateComponent("TIntTable", *w.Frame));
  QVERIFY(table);
  table->Init(host);
  // The item refers to the table's view by the view's own name, so the view and not the table is
  // what answers it.
  TIntTableView* view = table->GetView();
  view->SetValue("Table", "Sales");
  w.RichEdit->SetValue("Fields", QVariantList{Item("Sales", view->Name(), "Amount", "#,##0", "dkSum")});
  TMessenger notice;
  notice.Kind = mkDirectRefresh;
  w.RichEdit->Messenger(notice);
  // The view names a table but nothing was connected, so the sum is neither 0 nor "#NotFound": the
  // component is there and says that it has no data to offer.
  QCOMPARE(w.Results()[0], QString("#Inactive"));
}

// Makes a QApplication, which the views and the dialog need. The include below brings in the code
// moc generates for the Q_OBJECT classes declared in this .cpp; without it they would not link.
QTEST_MAIN(RichTextComponentTest)
#include "RichTextTest.moc"
