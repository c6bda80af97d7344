/*
 * Prints made-up tables and a row view to PDF files and judges the results from outside, with the
 * command-line tools pdfinfo, pdftotext and pdftoppm, which must be on the path. The page sources
 * supply captions, columns and cells; the printing code lays them out by a page setup, and the
 * tests look for words, positions, page counts and dark pixels. Page setups and PDF options are
 * also checked alone, as text that is read and written. The main at the end runs the grid record
 * tests in the same process.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <map>

#include "zelq/widgets/print/PageSetup.h"
#include "zelq/widgets/print/Printing.h"

using namespace zelq;
using widgets::TPageSetup;

namespace {

// A table of n rows: Region, Amount; every fifth row a group row.
class TTableSource : public widgets::IPageSource {
public:
  explicit TTableSource(int iRows) : FRows(iRows) {}
  QString Caption() const override { return "Sales 2026"; }
  QStringList FilterLines() const override { return {"Region: North, South", "Month: 2026-01 .. 2026-12"}; }
  int ColumnCount() const override { return 2; }
  QString Header(int iColumn) const override { return iColumn ? "Amount" : "Region"; }
  double ColumnWidth(int iColumn) const override { return iColumn ? 80 : 160; }
  bool IsNumber(int iColumn) const override { return iColumn == 1; }
  int RowCount() const override { return FRows; }
  // Rows 0, 5, 10 and so on are group rows, so the very first row is one and row 1 is the first
  // plain row.
  bool IsGroupRow(int iRow) const override { return iRow % 5 == 0; }
  QString Text(int iRow, int iColumn) const override {
    // Texts count from 1 but amounts from the row index: row 1 reads "Row 2" and "1.50", the pair
    // the alignment tests look for.
    return iColumn ? QString::number(iRow * 1.5, 'f', 2) : QString("Row %1").arg(iRow + 1);
  }

private:
  int FRows;
};

// A cross table: the Region column heading every page, then n columns "K1" ... "Kn".
class TWideSource : public widgets::IPageSource {
public:
  TWideSource(int iColumns, int iRows) : FColumns(iColumns), FRows(iRows) {}
  int ColumnCount() const override { return 1 + FColumns; }
  QString Header(int iColumn) const override { return iColumn ? QString("K%1").arg(iColumn) : "Region"; }
  // With 4 value columns the table is 100 + 4 * 64 = 356 wide, with 40 it is 2660; the first fits
  // on one page width and the second doesn't.
  double ColumnWidth(int iColumn) const override { return iColumn ? 64 : 100; }
  // Column 0 leads every page, so the columns K1 to Kn are 1 to n.
  int RepeatedColumns() const override { return 1; }
  bool IsNumber(int iColumn) const override { return iColumn > 0; }
  int RowCount() const override { return FRows; }
  bool IsGroupRow(int) const override { return false; }
  QString Text(int iRow, int iColumn) const override {
    // Column times 1000 plus row, so each cell's number tells where it belongs: K3 in row 2 is
    // 3002.
    return iColumn ? QString::number(iColumn * 1000 + iRow) : QString("Row %1").arg(iRow + 1);
  }

private:
  int FColumns, FRows;
};

// Runs a tool to its end, for at most a minute, and returns its output followed by its error
// output, so that a failed check can show both. The exit code is handed over only where the caller
// asks for it.
QString Run(const QString& iProgram, const QStringList& iArguments, int* oExit = nullptr) {
  QProcess p;
  p.start(iProgram, iArguments);
  p.waitForFinished(60000);
  if (oExit) *oExit = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Reads the page count from pdfinfo. Extra arguments go before the file name, as with the option
// for a password. A file that can't be opened, or output without a count, gives -1, which no real
// document has.
int Pages(const QString& iPdf, const QStringList& iExtra = {}) {
  int exit = 0;
  const QString info = Run("pdfinfo", iExtra + QStringList{iPdf}, &exit);
  if (exit != 0) return -1;
  const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Makes the folder on every call, so callers can write there at once.
QString Artifacts() {
  const QString dir = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/print";
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT
private slots:
  void pageSetupText() {
    TPageSetup s;
    // A setup with nothing but defaults writes no text at all.
    QCOMPARE(QString::fromStdString(s.ToText()), QString());
    s.Orientation = TPageSetup::poPortrait;
    s.Paper = "letter";
    s.Margins = QMarginsF(15, 10, 12.5, 10);
    s.FitWide = 1;
    s.Header = "Planning 'Q1'";
    s.PageBreak = false;
    const std::string text = s.ToText();
    // Only what differs from the defaults is written, so the top and bottom margins of 10 are
    // missing. Margins are given as left, top, right, bottom. The paper's name is put in its
    // proper case, and each apostrophe is written as #39 between quoted pieces.
    QCOMPARE(QString::fromStdString(text), QString("object PageSetup: TPageSetup\r\n"
                                                   "  Orientation = poPortrait\r\n"
                                                   "  Paper = 'Letter'\r\n"
                                                   "  MarginLeft = 15.000000000000000000\r\n"
                                                   "  MarginRight = 12.500000000000000000\r\n"
                                                   "  FitWide = 1\r\n"
                                                   "  Header = 'Planning '#39'Q1'#39\r\n"
                                                   "  PageBreak = False\r\n"
                                                   "end\r\n"));
    TPageSetup back;
    QVERIFY(back.FromText(text));
    // Writing the text corrected the paper's name there but not in s, which still says "letter".
    // It is set by hand so that the two setups can be equal.
    s.Paper = "Letter";
    QCOMPARE(back, s);
    // Writing what was read gives the same text again, so saving a setup repeatedly doesn't change
    // it.
    QCOMPARE(back.ToText(), text);
    QCOMPARE(back.PageLayout().orientation(), QPageLayout::Portrait);
  }

  // Tells two kinds of bad input apart. Text that can be read but holds impossible values
  // succeeds, each value being drawn to its nearest limit or its default; text that breaks off is
  // refused with an error.
  void brokenPageSetupsAreClampedOrRefused() {
    TPageSetup s;
    // Expected are -5 as 0, 1000 as 100, 5000 as 400 and -3 as 0. An unknown paper becomes A4, and
    // an unknown property is passed over.
    QVERIFY(
        s.FromText("object P: TPageSetup\r\n  MarginLeft = -5\r\n  MarginTop = 1000\r\n  Scale = 5000\r\n"
                   "  FitTall = -3\r\n  Paper = 'Papyrus'\r\n  Colour = clRed\r\nend\r\n"));
    QCOMPARE(s.Margins.left(), 0.0);
    QCOMPARE(s.Margins.top(), 100.0);
    QCOMPARE(s.Scale, 400);
    QCOMPARE(s.FitTall, 0);
    QCOMPARE(s.Paper, QString("A4"));
    QString error;
    QVERIFY(!s.FromText("object P: TPageSetup\r\n  Scale = \r\n", &error));
    QVERIFY(!error.isEmpty());
    // A refused text leaves the defaults behind, not the values of the earlier read or half of the
    // new ones.
    QCOMPARE(s, TPageSetup());
    // Blank text is valid, matching the empty text that a default setup writes.
    QVERIFY(s.FromText("  \r\n"));
  }

  void pdfOptions() {
    // Entries end at a semicolon or a comma, blanks and tabs around names and values are dropped,
    // and the case of a name doesn't matter.
    const auto o = widgets::TPdfOptions::FromText("Title=Sales;author = Planning,\tCompress=Yes;Keywords=a");
    QCOMPARE(o.Title, QString("Sales"));
    QCOMPARE(o.Author, QString("Planning"));
    QCOMPARE(o.Keywords, QString("a"));
    QVERIFY(o.Compress);
    // Compression has to be asked for. The table test below relies on this when it looks for text
    // operators in the raw file.
    QVERIFY(!widgets::TPdfOptions::FromText("Title=x").Compress);
    QVERIFY(!widgets::TPdfOptions::FromText("Compress=no").Compress);
  }

  void tableOnPdfPages() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("table.pdf");
    TTableSource source(120);
    widgets::TPdfOptions options = widgets::TPdfOptions::FromText("Title=Sales;Creator=Calverin;Subject=Test");
    QString error;
    QVERIFY2(widgets::WritePdf(source, pdf, TPageSetup(), options, &error), qPrintable(error));
    const int pages = Pages(pdf);
    QVERIFY(pages > 1);
    const QString info = Run("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+Sales\\n")), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression("Creator:\\s+Calverin\\n")));
    // Text, not pictures: every page's words come back out.
    const QString text = Run("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.contains("Sales 2026"));
    QVERIFY(text.contains("Region: North, South"));
    QVERIFY(text.contains("Row 120"));
    QVERIFY(text.contains(QString("Page %1").arg(pages)));
    // The word stands only in the header row, so one hit for each page shows that the header is
    // repeated on all of them.
    QCOMPARE(text.count("Amount"), pages);
    // Uncompressed streams: the page's text operators are readable in the file.
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.contains(" Tj") || bytes.contains("TJ"));
    // The first page as a picture: the header row is a black band with white text.
    Run("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", pdf, Artifacts() + "/table"});
    // pdftoppm pads the page number to the width of the highest one, so from ten pages on the
    // first picture ends in -01.
    QImage first(Artifacts() + "/table-" + QString(pages >= 10 ? "01" : "1") + ".png");
    QVERIFY(!first.isNull());
    int darkRows = 0;
    // Counts the dark pixels down the middle of the page. At 50 dots per inch more than 5 of them
    // is over a tenth of an inch, which takes a filled band rather than thin rules.
    for (int y = 0; y < first.height(); ++y) darkRows += first.pixelColor(first.width() / 2, y).lightness() < 40;
    QVERIFY(darkRows > 5);
  }

  // A number column is headed at its right, where its values end; a text column at its left.
  void numberColumnsAreHeadedRight() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("heads.pdf");
    TTableSource source(3);
    QVERIFY(widgets::WritePdf(source, pdf, TPageSetup(), {}, nullptr));
    // With -layout the tool keeps columns in place using blanks, so character positions in
    // different lines can be compared.
    const QStringList lines = Run("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"}).split('\n');
    qsizetype head = -1, value = -1, region = -1, row = -1;
    for (const QString& l : lines) {
      if (l.contains("Amount")) {
        // Adding the word's length gives the position of its end, as 4 does for "1.50" below.
        // Right-aligned texts are compared by their ends, left-aligned ones by their starts.
        head = l.indexOf("Amount") + 6;
        region = l.indexOf("Region");
      }
      if (l.contains("Row 2")) {
        value = l.indexOf("1.50") + 4;
        row = l.indexOf("Row 2");
      }
    }
    QVERIFY2(head > 0 && value > 0, qPrintable(lines.join('\n')));
    // One character of play, because the tool rounds positions on the page to whole characters.
    QVERIFY2(std::abs(head - value) <= 1, qPrintable(lines.join('\n')));
    QVERIFY2(std::abs(region - row) <= 1, qPrintable(lines.join('\n')));
  }

  // A table wider than its paper goes on in bands of columns, each page led by the repeated
  // column and its rows; every other column is on the pages of one band only. One that fits
  // fills the width of one band.
  void wideTablesGoOnInBandsOfColumns() {
    struct TCase {
      int Columns, Rows;
      bool Bands;
    };
    // One table that fits, one that needs bands but few rows, and one whose bands each run over
    // several pages.
    const TCase cases[] = {{4, 3, false}, {40, 3, true}, {40, 150, true}};
    for (const TCase& c : cases) {
      QTemporaryDir dir;
      const QString pdf = dir.filePath("wide.pdf");
      TWideSource source(c.Columns, c.Rows);
      QVERIFY(widgets::WritePdf(source, pdf, TPageSetup(), {}, nullptr));
      const int pages = Pages(pdf);
      QStringList texts;
      // Each page is read on its own, as the checks below count pages and not hits.
      for (int p = 1; p <= pages; ++p)
        texts << Run("pdftotext", {"-layout", "-f", QString::number(p), "-l", QString::number(p), pdf, "-"});
      for (const QString& t : texts) QVERIFY2(t.contains("Region") && t.contains("Row "), qPrintable(t));
      // The pages of a band: those that hold its last row.
      const int bands = int(texts.filter(QString("Row %1 ").arg(c.Rows)).size());
      QCOMPARE(bands > 1, c.Bands);
      for (int k = 1; k <= c.Columns; ++k) {
        // The word boundaries keep K1 from being found in K10.
        const QRegularExpression head(QString("\\bK%1\\b").arg(k));
        int shown = 0;
        for (const QString& t : texts) shown += t.contains(head);
        // A column belongs to one band and is headed on all its pages: with 6 pages in 3 bands
        // each K is on 2. A column missing, or repeated in a second band, changes the count.
        QVERIFY2(shown == pages / bands, qPrintable(QString("K%1 on %2 of %3 pages").arg(k).arg(shown).arg(pages)));
      }
      if (!c.Bands) QCOMPARE(pages, 1);
      if (c.Bands && c.Rows < 10)
        Run("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "2", pdf, Artifacts() + "/wide"});
    }
  }

  // Adds rows one at a time until the print first takes two pages. As the second page then turns
  // out to hold no row, that count is the one that exactly fills the first page.
  void rowsThatFillAPageAreFollowedByAPageOfTheHead() {
    QTemporaryDir dir;
    int rows = 1;
    for (;; ++rows) {
      QPdfWriter probe(dir.filePath("probe.pdf"));
      probe.setResolution(300);
      TTableSource s(rows);
      if (widgets::RenderPages(s, probe, TPageSetup()) == 2) break;
      // Ends the search with a failure should a second page never come.
      QVERIFY(rows < 200);
    }
    const QString pdf = dir.filePath("full.pdf");
    TTableSource source(rows);
    QVERIFY(widgets::WritePdf(source, pdf, TPageSetup(), {}));
    // The file must break at the same row as the probe did, although it is written another way.
    QCOMPARE(Pages(pdf), 2);
    const QString second = Run("pdftotext", {"-f", "2", "-l", "2", "-layout", pdf, "-"});
    QVERIFY(second.contains("Sales 2026"));
    QVERIFY(second.contains("Region"));
    QVERIFY(second.contains("Page 2"));
    // Caption, column heads and page number are there, but not a single row.
    QVERIFY(!second.contains("Row "));
  }

  void aViewPrintsItsGroupRows() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Region", client::ftString});
    t->AddField({"Amount", client::ftDouble});
    // Gives 20 rows of North and 10 of South, with amounts from 0 to 29.
    for (int i = 0; i < 30; ++i)
      t->AddRecord({client::TValue(i % 3 ? "N=North" : "S=South"), client::TValue(double(i))});
    data::TViewOptions o;
    o.Columns.resize(2);
    o.Columns[0].Kind = data::vkDimension;
    o.Columns[0].IsGroup = true;
    o.Columns[1].Kind = data::vkNumber;
    o.Columns[1].IsSum = true;
    data::TRowView view;
    view.Load(t, o);
    widgets::TRowViewPageSource source(view, {{0, "Region", data::vkDimension, true, {}}, {1, "Amount", data::vkNumber, true, {}}},
                                       {120, -4}, "By region", {"Year: 2026"});
    // The 30 data rows, a group row for each of the two regions and one row for the total.
    QCOMPARE(source.RowCount(), 33);
    QVERIFY(source.IsGroupRow(0));
    // Row 0 is the group, row 1 its first data row. Of "N=North" only the part after the equals
    // sign is printed.
    QCOMPARE(source.Text(1, 0), QString("North"));
    // The width of -4 given above can't be used, so the column gets 80 instead.
    QCOMPARE(source.ColumnWidth(1), 80.0);
    QTemporaryDir dir;
    QVERIFY(widgets::WritePdf(source, dir.filePath("view.pdf"), TPageSetup(), {}));
    const QString text = Run("pdftotext", {"-layout", dir.filePath("view.pdf"), "-"});
    QVERIFY(text.contains("By region"));
    QVERIFY(text.contains("Year: 2026"));
    QVERIFY(text.contains("435"));  // the total of 0 … 29
  }

  void passwordProtectsTheFile() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("secret.pdf");
    TTableSource source(10);
    QVERIFY(
        widgets::WritePdf(source, pdf, TPageSetup(), widgets::TPdfOptions::FromText("Password=s3cret;Compress=Yes")));
    // Without the password pdfinfo fails and the count is -1; with it as the user password the one
    // page is found.
    QCOMPARE(Pages(pdf), -1);
    QCOMPARE(Pages(pdf, {"-upw", "s3cret"}), 1);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The password must not stand readable in the file either.
    QVERIFY(!f.readAll().contains("s3cret"));
  }

  // The lines of the whole print come first on the page, above the component's caption; a
  // number column's head sits right, over its values.
  void pageHeadAndNumberHeads() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("head.pdf");
    const TTableSource table(3);
    // Wraps the table and passes its contents on, with a line of its own to print above them.
    const widgets::TForwardingPageSource source(table, {}, {"Trade Report"});
    QVERIFY(widgets::WritePdf(source, pdf, TPageSetup(), {}));
    // Each word's box: "xMin yMin xMax" by its text.
    std::map<QString, std::array<double, 3>> boxes;
    // The groups are left edge, top edge, right edge and text of a word. The tool splits at
    // blanks, so "Trade Report" is looked up as "Trade".
    const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]+)</word>");
    for (auto it = word.globalMatch(Run("pdftotext", {"-bbox", pdf, "-"})); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      // emplace keeps the first box of a word that comes more than once, the one nearest the start
      // of the output.
      boxes.emplace(m.captured(4), std::array<double, 3>{m.captured(1).toDouble(), m.captured(2).toDouble(),
                                                         m.captured(3).toDouble()});
    }
    // Asked before the look-ups with [], which would add a box of zeros for a word that isn't
    // there.
    QVERIFY(boxes.count("Trade") && boxes.count("Sales") && boxes.count("Amount") && boxes.count("1.50"));
    // In this output y grows downwards, so the smaller value is higher on the page.
    QVERIFY(boxes["Trade"][1] < boxes["Sales"][1]);
    // Compares right edges, in points, with a little play for the shapes of the letters.
    QVERIFY2(std::abs(boxes["Amount"][2] - boxes["1.50"][2]) < 3,
             qPrintable(QString("%1 %2").arg(boxes["Amount"][2]).arg(boxes["1.50"][2])));
    QVERIFY(boxes["Region"][0] < boxes["Amount"][0]);
  }

  void printToFileSkipsTheDialog() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    // While this variable is set, Print writes to the named file. It is taken away again after the
    // call so that later prints in this process aren't sent there.
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    TTableSource source(3);
    TPageSetup portrait;
    portrait.Orientation = TPageSetup::poPortrait;
    QVERIFY(widgets::Print(source, portrait, true));
    qunsetenv("ZELQ_PRINT_TO");
    QCOMPARE(Pages(pdf), 1);
    // A4 upright in points, which shows that the orientation reached the file; lying on its side
    // it would be 842 x 595.
    QVERIFY(Run("pdfinfo", {pdf}).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842")));
    // The folder doesn't exist and isn't made, so writing reports failure.
    QVERIFY(!widgets::WritePdf(source, dir.filePath("missing/x.pdf"), portrait, {}));
  }
};

#include "PrintTest.moc"

// Defined in the grid record tests' source and declared here by hand; the two signatures must stay
// the same.
int RunGridRecordsTest(int iArgc, char** iArgv);

// Written out instead of using QTEST_MAIN, because two test classes share one QApplication. The
// result adds up the failures of both, so 0 means that all tests passed.
int main(int iArgc, char** iArgv) {
  QApplication app(iArgc, iArgv);
  PrintTest print;
  int failed = QTest::qExec(&print, iArgc, iArgv);
  failed += RunGridRecordsTest(iArgc, iArgv);
  return failed;
}
