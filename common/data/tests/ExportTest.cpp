/*
 * Writes one small grouped table through each of the data layer's row writers and checks the bytes
 * that come out, against golden files for the text formats and for the worksheet inside the xlsx.
 * Grouped() makes the table, TFixture loads it into a row view with a column list, and the tests
 * wrap both in a TRowViewExportSource and write into a temporary folder of their own. Setting
 * ZELQ_WRITE_GOLDEN makes a run store its output in the source tree before comparing with it. The
 * lists of export kinds and the picture writers are tested without the fixture.
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "zelq/data/Export.h"

using namespace zelq;
using data::TExportColumn;

namespace {

// A small grouped table whose texts hold what each format must escape or blank.
std::shared_ptr<client::TCommandTable> Grouped() {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Product", client::ftString});
  t->AddField({"Amount", client::ftDouble});
  auto rec = [&](const char* r, const char* p, double a) {
    t->AddRecord({client::TValue(r), client::TValue(p), client::TValue(a)});
  };
  // Records alternate between the two regions, so the view has to gather records 0 and 2, and 1
  // and 3, to form its groups.
  rec("N=North", "Plain", 1.5);
  rec("S=Süd & <Co>", "Comma, \"quoted\"", 2);
  rec("N=North", "Tab\there\r\nand a line", -0.25);
  rec("S=Süd & <Co>", "'single'", 2500);
  return t;
}

// Each test declares the fixture before its export source, so the view and the column list are
// destroyed after the source built on them.
struct TFixture {
  TFixture() {
    data::TViewOptions o;
    o.Columns.resize(3);
    o.Columns[0].Kind = data::vkDimension;
    o.Columns[0].IsGroup = true;
    o.Columns[2].Kind = data::vkNumber;
    o.Columns[2].IsSum = true;
    View.Load(Grouped(), o);
    // The quotes in the second header are there so that headers, and not only cell texts, go
    // through each format's escaping.
    Columns = {{0, "Region", data::vkDimension, true, {}},
               {1, "Product \"name\"", data::vkText, true, {}},
               {2, "Amount", data::vkNumber, true, {}}};
  }
  data::TRowView View;
  std::vector<TExportColumn> Columns;
};

// A file that cannot be opened reads as empty, so a missing golden file shows up as a failed
// comparison.
QByteArray Read(const QString& iPath) {
  QFile f(iPath);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString GoldenPath(const QString& iName) {
  return QString(ZELQ_SOURCE_DIR) + "/common/data/tests/data/export/" + iName;
}

// Runs the external unzip program, whose -p option prints the member to standard output. A failure
// and a missing member both give an empty array, so an empty result proves absence only once
// another member of the same archive has been read.
QByteArray Unzipped(const QString& iZip, const QString& iMember) {
  QProcess unzip;
  unzip.start("unzip", {"-p", iZip, iMember});
  unzip.waitForFinished(30000);
  return unzip.exitCode() == 0 ? unzip.readAllStandardOutput() : QByteArray();
}

}  // namespace

class ExportTest : public QObject {
  Q_OBJECT
private slots:
  void goldenTexts_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("txt") << "grouped.txt";
    QTest::newRow("csv") << "grouped.csv";
    QTest::newRow("html") << "grouped.html";
    QTest::newRow("xml") << "grouped.xml";
  }
  void goldenTexts() {
    QFETCH(QString, file);
    TFixture f;
    data::TRowViewExportSource source(f.View, f.Columns);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // The writer is chosen by the path's extension, which is why the rows differ in nothing but
    // the file name. The ampersand in the title needs escaping in html and xml.
    QCOMPARE(data::ExportRows(source, path, "Sales & more"), data::esWritten);
    const QByteArray got = Read(path);
    // The three bytes are the UTF-8 byte order mark. An export that could not be read back is
    // empty and stops here.
    QVERIFY(got.startsWith("\xEF\xBB\xBF"));
    // Each line feed must belong to a CR LF pair: a lone one would raise the first count above the
    // second.
    QVERIFY(!got.contains("\n") || got.count("\n") == got.count("\r\n"));
    // QFile::copy does not overwrite, so a golden text is renewed only if the old one was deleted
    // first.
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) QFile::copy(path, GoldenPath(file));
    QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(Read(GoldenPath(file))));
  }

  void csvQuotesAsRfc4180AndTextBlanksBreaks() {
    TFixture f;
    data::TRowViewExportSource source(f.View, f.Columns);
    QTemporaryDir dir;
    QVERIFY(data::WriteCsvFile(source, dir.filePath("a.csv")));
    const QByteArray csv = Read(dir.filePath("a.csv"));
    QVERIFY(csv.contains("\"Product \"\"name\"\"\""));
    QVERIFY(csv.contains("\"Comma, \"\"quoted\"\"\""));
    // CSV keeps the tab and the line break as they are inside the quotes.
    QVERIFY(csv.contains("\"Tab\there\r\nand a line\""));
    QVERIFY(data::WriteTextFile(source, dir.filePath("a.txt")));
    // In the text file the tab, the CR and the LF inside the value each become one blank, hence
    // two blanks after "here". The tab before -0.25 is the real column separator.
    QVERIFY(Read(dir.filePath("a.txt")).contains("Tab here  and a line\t-0.25\r\n"));
  }

  void xlsxSheetAgainstGoldenText() {
    TFixture f;
    data::TRowViewExportSource source(f.View, f.Columns);
    QTemporaryDir dir;
    const QString path = dir.filePath("grouped.xlsx");
    QCOMPARE(data::ExportRows(source, path), data::esWritten);
    QVERIFY(!QFile::exists(path + ".part"));
    const QByteArray sheet = Unzipped(path, "xl/worksheets/sheet1.xml");
    // Must come before the check for absent shared strings, which an unreadable archive would pass
    // as well.
    QVERIFY(!sheet.isEmpty());
    // Constant memory writes texts inline: there is no shared strings part.
    QVERIFY(Unzipped(path, "xl/sharedStrings.xml").isEmpty());
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      // Opening for writing truncates, so unlike the golden texts this file is replaced in place.
      QFile out(GoldenPath("grouped-sheet1.xml"));
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(sheet);
    }
    QCOMPARE(QString::fromUtf8(sheet), QString::fromUtf8(Read(GoldenPath("grouped-sheet1.xml"))));
    QVERIFY(Unzipped(path, "xl/workbook.xml").contains("name=\"Sheet1\""));
  }

  void exportSteps() {
    TFixture f;
    data::TRowViewExportSource source(f.View, f.Columns);
    QTemporaryDir dir;
    QCOMPARE(data::ExportRows(source, dir.filePath("a.pdf")), data::esUnknownKind);
    QVERIFY(!QFile::exists(dir.filePath("a.pdf")));
    QCOMPARE(data::ExportRows(source, dir.filePath("noext")), data::esUnknownKind);
    // A table's rows are no picture; the dialog's kind gives a bare name its extension.
    QCOMPARE(data::ExportRows(source, dir.filePath("rows.bmp")), data::esUnknownKind);
    QVERIFY(!QFile::exists(dir.filePath("rows.bmp")));
    // The kind's extension is added only to a name that has none: "chosen" becomes "chosen.csv",
    // while "a.txt" below stays as it is although the CSV kind was picked.
    const QString chosen = data::WithKindExtension(dir.filePath("chosen"), {"CSV File", ".csv"});
    QCOMPARE(chosen, dir.filePath("chosen.csv"));
    QCOMPARE(data::ExportRows(source, chosen), data::esWritten);
    QCOMPARE(data::WithKindExtension("a.txt", {"CSV File", ".csv"}), QString("a.txt"));
    QCOMPARE(data::ExportRows(source, dir.filePath("A.CSV")), data::esWritten);
    // What cannot be deleted (here a folder of that name, whatever the rights) stays, and
    // nothing is written.
    const QString locked = dir.filePath("old.csv");
    // The inner folder keeps old.csv from being empty, so removing it as an empty folder would
    // fail too.
    QVERIFY(QDir(dir.path()).mkpath("old.csv/inside"));
    QCOMPARE(data::ExportRows(source, locked), data::esDeleteFailed);
    QCOMPARE(data::ExportMessage(data::esDeleteFailed, locked), QString("Unable to delete file \"%1\".").arg(locked));
    QVERIFY(QFileInfo(locked).isDir());
    QCOMPARE(data::ExportMessage(data::esWriteFailed, "x.csv"), QString("Unable to export file \"x.csv\"."));
    // A folder that does not exist fails the writer, not the program.
    QCOMPARE(data::ExportRows(source, dir.filePath("missing/a.xlsx")), data::esWriteFailed);
    QCOMPARE(data::ExportRows(source, dir.filePath("missing/a.csv")), data::esWriteFailed);
  }

  void kindListsLeaveOutWhatNoWriterWrites() {
    const auto grid = data::ExportKinds(data::erGrid);
    QCOMPARE(grid.size(), std::size_t(5));
    QCOMPARE(grid[0].Extension, QString(".xlsx"));
    for (const data::TExportRoutine r :
         {data::erChart, data::erGrid, data::erGridChartView, data::erSpreadSheet, data::erPivot, data::erRichEdit})
      for (const data::TExportKind& k : data::ExportKinds(r))
        for (const char* dropped : {".xls", ".xlt", ".wmf", ".emf", ".doc"}) QVERIFY(k.Extension != dropped);
    // The pivot writes the cross table it shows, one kind an extension.
    QStringList pivot;
    // Name and extension are joined so that one comparison covers the labels, the extensions and
    // their order.
    for (const data::TExportKind& k : data::ExportKinds(data::erPivot)) pivot << k.Name + k.Extension;
    QCOMPARE(pivot, (QStringList{"XLSX File.xlsx", "Text File.txt", "CSV File.csv", "XML File.xml", "HTML File.html"}));
    QCOMPARE(data::ExportFilter(data::ExportKinds(data::erDataSet), {}), QString("Text File (*.txt)|*.txt"));
    // The function passed in changes the shown name only; the patterns keep their lower case.
    QCOMPARE(
        data::ExportFilter({{"CSV File", ".csv"}, {"XML File", ".xml"}}, [](const QString& s) { return s.toUpper(); }),
        QString("CSV FILE (*.csv)|*.csv|XML FILE (*.xml)|*.xml"));
  }

  void pictures() {
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The painter is a temporary, so painting has ended before the image is saved. Only the left
    // half is filled; the right half stays transparent.
    QPainter(&image).fillRect(0, 0, 10, 10, Qt::red);
    QTemporaryDir dir;
    for (const char* name : {"a.png", "a.bmp", "a.jpg"}) {
      QVERIFY(data::WriteImageFile(image, dir.filePath(name)));
      const QImage back(dir.filePath(name));
      QCOMPARE(back.size(), QSize(20, 10));
      // JPEG is lossy, so red is checked against a bound instead of 255.
      QVERIFY(back.pixelColor(2, 2).red() > 200);
    }
    // JPEG has no alpha channel. The point (15, 5) lies in the transparent half and must come out
    // nearly white, not black.
    QCOMPARE(QImage(dir.filePath("a.jpg")).pixelColor(15, 5).lightness() > 240, true);
    QVERIFY(!data::WriteImageFile(image, dir.filePath("a.gif")));
    QVERIFY(data::WriteSvgFile(dir.filePath("a.svg"), QSize(40, 20), "Chart",
                               [](QPainter& p) { p.fillRect(0, 0, 20, 20, QColor(0, 0, 255)); }));
    const QByteArray svg = Read(dir.filePath("a.svg"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("<title>Chart</title>"));
    QVERIFY(svg.contains("#0000ff"));
  }
};

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
