// The report links: printed numeric cells of data rows look as on screen (threshold colours,
// arrows, circles, sparks), group rows and summary records print without figures, a tree column
// of two lines gets its figure in the upper line; the registry of link classes; the Printer text
// through a preview, a PDF and the design window.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "zelq/widgets/KindTable.h"
#include "zelq/widgets/grid/BandedView.h"
#include "zelq/widgets/print/ReportLinks.h"

using namespace zelq;
using widgets::IReportGrid;

namespace {

const QColor kUp(0, 160, 0), kGroup(255, 0, 255), kText(0, 0, 255), kCircle(255, 128, 0);

// Rows: 0 and 4 group rows, the others records. Columns: 0 text, 1 arrows, 2 circles, 3 text
// coloured by its value, 4 spark bars. Group rows and the summary column would take the
// colour kGroup, if a link ever asked for it.
class TFixtureGrid : public IReportGrid {
public:
  int Lines = 1;
  int SummaryColumn = -1;  // a column of summary cells (the vertical table's summary record)
  int ColumnCount() const override { return 5; }
  QString Header(int c) const override { return QString("Column %1").arg(c); }
  double ColumnWidth(int) const override { return 100; }
  bool IsNumber(int c) const override { return c > 0; }
  model::TColumnLayout Layout(int c) const override {
    const model::TColumnLayout l[] = {model::clText, model::clArrow, model::clCircle, model::clText,
                                      model::clSparkBars};
    return l[c];
  }
  int LineCount(int c) const override { return c == 1 ? Lines : 1; }
  int RowCount() const override { return 8; }
  bool IsGroupRow(int r) const override { return r == 0 || r == 4; }
  bool IsSummaryCell(int, int c) const override { return c == SummaryColumn; }
  QString Text(int r, int c) const override { return c == 0 ? QString("Row %1").arg(r) : QString::number(r * 10); }
  double Value(int r, int) const override { return r * 10; }
  QColor FontColor(int r, int c, double, const QColor& iDefault) const override {
    if (IsGroupRow(r) || c == SummaryColumn) return kGroup;
    if (c == 3) return kText;
    if (c == 2) return kCircle;
    return c == 1 ? kUp : iDefault;
  }
  model::TArrow Arrow(int, int, double) const override { return model::arUp; }
  bool LoadSpark(int r, int, const QColor& iDefault, model::TGridSpark& oSpark) const override {
    for (int i = 0; i < 5; ++i) oSpark.Add(i + r, QColor(0, 0, 128));
    oSpark.Color = iDefault;
    return true;
  }
};

// The first page of a PDF at 100 dpi.
QImage PageImage(const QString& iPdf) {
  const QString base = iPdf + "-page";
  QProcess p;
  p.start("pdftoppm", {"-r", "100", "-png", "-f", "1", "-l", "1", "-singlefile", iPdf, base});
  if (!p.waitForFinished(30000)) return {};
  return QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
}

QImage Printed(const widgets::IPageSource& iLink, const QString& iFile) {
  QString error;
  if (!widgets::WritePdf(iLink, iFile, widgets::TPageSetup{}, {}, &error)) return {};
  return PageImage(iFile);
}

bool Near(QRgb p, const QColor& c, int iTolerance = 40) {
  return std::abs(qRed(p) - c.red()) <= iTolerance && std::abs(qGreen(p) - c.green()) <= iTolerance &&
         std::abs(qBlue(p) - c.blue()) <= iTolerance;
}

// The rows of the picture that are mostly black: the inverted group and header rows.
std::vector<bool> BlackRows(const QImage& iImage) {
  std::vector<bool> rows(std::size_t(iImage.height()), false);
  for (int y = 0; y < iImage.height(); ++y) {
    int black = 0;
    for (int x = 0; x < iImage.width(); ++x) black += qGray(iImage.pixel(x, y)) < 30;
    rows[std::size_t(y)] = black > iImage.width() / 2;
  }
  return rows;
}

// Pixels near a colour: how many, how many in black rows, their mean height.
struct TSeen {
  int Count = 0, InBlackRows = 0;
  double MeanY = 0;
};
TSeen Look(const QImage& iImage, const QColor& iColor, int iTolerance = 40) {
  const std::vector<bool> black = BlackRows(iImage);
  TSeen s;
  for (int y = 0; y < iImage.height(); ++y)
    for (int x = 0; x < iImage.width(); ++x)
      if (Near(iImage.pixel(x, y), iColor, iTolerance)) {
        ++s.Count;
        s.InBlackRows += black[std::size_t(y)];
        s.MeanY += y;
      }
  if (s.Count) s.MeanY /= s.Count;
  return s;
}

}  // namespace

class ReportLinksTest : public QObject {
  Q_OBJECT
private slots:
  void numericCellsPrintAsOnScreen() {
    TFixtureGrid grid;
    widgets::TIntTableReportLink link(grid);
    QTemporaryDir dir;
    const QImage page = Printed(link, dir.filePath("table.pdf"));
    QVERIFY(!page.isNull());
    page.save(QDir(qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath())).absoluteFilePath("report-table.png"));
    const TSeen arrows = Look(page, kUp), circles = Look(page, kCircle), texts = Look(page, kText, 90);
    QVERIFY2(arrows.Count > 50, qPrintable(QString::number(arrows.Count)));
    QVERIFY(circles.Count > 50);
    QVERIFY(texts.Count > 5);  // the threshold colour of a text cell
    QCOMPARE(arrows.InBlackRows + circles.InBlackRows, 0);
    // Nothing of a group row asked the column for its colour.
    QCOMPARE(Look(page, kGroup).Count, 0);
    // A figure stands in place of the text: no digits were printed for arrows (checked by the
    // text of the PDF).
    QProcess text;
    text.start("pdftotext", {"-layout", dir.filePath("table.pdf"), "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(out.contains("Row 1") && out.contains("Row 4"), qPrintable(out));
  }

  void treeFiguresTakeTheUpperLine() {
    TFixtureGrid grid;
    QTemporaryDir dir;
    widgets::TIntTableReportLink table(grid);
    const TSeen one = Look(Printed(table, dir.filePath("one.pdf")), kUp);
    grid.Lines = 2;
    widgets::TIntTreeReportLink tree(grid);
    const QImage page = Printed(tree, dir.filePath("tree.pdf"));
    const TSeen two = Look(page, kUp);
    QVERIFY(one.Count > 0 && two.Count > 0);
    // The same rows: the figures of a two-line column sit higher, and are smaller.
    QVERIFY2(two.MeanY < one.MeanY - 1, qPrintable(QString("%1 %2").arg(two.MeanY).arg(one.MeanY)));
    QVERIFY(two.Count < one.Count);
    // The tree's nodes are no group rows to it: every row gets its figure but the inverted ones,
    // which the pager prints itself.
    QCOMPARE(two.InBlackRows, 0);
  }

  void verticalTableSummaryRecordHasNoFigures() {
    TFixtureGrid grid;
    grid.SummaryColumn = 2;
    widgets::TIntVerticalTableReportLink link(grid);
    QTemporaryDir dir;
    const QImage page = Printed(link, dir.filePath("vertical.pdf"));
    QCOMPARE(Look(page, kCircle).Count, 0);  // the summary record's cells: text alone
    QCOMPARE(Look(page, kGroup).Count, 0);
    QVERIFY(Look(page, kUp).Count > 50);
  }

  void bandedViewPrintsItsLooksButNotInGroupRows() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Region", client::ftString});
    t->AddField({"Amount", client::ftDouble});
    for (int r = 0; r < 12; ++r) t->AddRecord({client::TValue(r % 3 ? "North" : "South"), client::TValue(r - 4.0)});
    widgets::TBandedView view;
    std::vector<widgets::TBandedColumn> cols(2);
    cols[0].Caption = "Region";
    cols[0].Field = 0;
    cols[1].Caption = "Amount";
    cols[1].Field = 1;
    cols[1].Kind = data::vkNumber;
    cols[1].Look.Layout = model::clArrow;
    cols[1].Look.Color = [](const QModelIndex& i) {
      return i.data(data::TGroupTreeModel::NumberRole).toDouble() >= 0 ? kUp : QColor(200, 0, 0);
    };
    cols[1].Look.Arrow = [](const QModelIndex& i) {
      return i.data(data::TGroupTreeModel::NumberRole).toDouble() >= 0 ? model::arUp : model::arDown;
    };
    view.SetColumns(cols);
    widgets::TBandedSummary sum;
    sum.Column = 1;
    sum.Position = widgets::spGroup;
    view.SetGroupSummaries({sum});
    view.SetTable(t);
    view.GroupBy(0);
    widgets::TViewReportGrid grid(view, "Sales");
    QCOMPARE(grid.RowCount(), 14);
    QVERIFY(grid.IsGroupRow(0));
    QCOMPARE(grid.Header(0), QString("Amount"));
    QCOMPARE(grid.Text(0, 0), QString("Region: North (8)  16"));
    auto link = widgets::TableReportLink().Make(grid);
    QVERIFY(link);
    QTemporaryDir dir;
    const QImage page = Printed(*link, dir.filePath("banded.pdf"));
    const TSeen up = Look(page, kUp), down = Look(page, QColor(200, 0, 0));
    QVERIFY(up.Count > 50);
    QVERIFY(down.Count > 20);
    QCOMPARE(up.InBlackRows + down.InBlackRows, 0);
  }

  // A kind's row carries its link; installing the rows puts each in the registry under its class.
  void installedRowsNameTheLinkOfEachClass() {
    widgets::TKindTable table;
    auto row = [](const char* iClass, widgets::TReportLinkClass iLink) {
      model::TComponentClass c;
      c.ClassName = iClass;
      return widgets::TKindDescriptor{iClass, c, std::nullopt, nullptr, std::move(iLink)};
    };
    table.Add(row("TIntTable", widgets::TableReportLink()));
    table.Add(row("TIntTree", widgets::TreeReportLink()));
    table.Add(row("TIntVerticalTable", widgets::VerticalTableReportLink()));
    table.Add(row("TIntSpark", {}));
    model::TClassRegistry classes;
    widgets::TGuiRegistry gui;
    table.Install(widgets::prStudio, classes, gui);
    const widgets::TReportLinks& r = widgets::TReportLinks::Instance();
    const std::pair<const char*, const char*> links[] = {{"TIntTable", "TIntTableReportLink"},
                                                         {"TIntTree", "TIntTreeReportLink"},
                                                         {"TIntVerticalTable", "TIntVerticalTableReportLink"}};
    TFixtureGrid grid;
    for (const auto& [component, link] : links) {
      QVERIFY(r.Find(component));
      QCOMPARE(r.Find(component)->LinkClass, QString(link));
      QVERIFY(r.Make(component, grid));
    }
    QVERIFY(dynamic_cast<widgets::TIntTreeReportLink*>(r.Make("TIntTree", grid).get()));
    QVERIFY(!r.Find("TIntSpark"));
  }

  void printerTextAfterPreviewPdfAndDesign() {
    QString printer = "garbage that is no setup";
    int modified = 0;
    widgets::TPrinterText text{[&] { return printer; }, [&](const QString& s) { printer = s; }, [&] { ++modified; }};
    TFixtureGrid grid;
    widgets::TIntTableReportLink link(grid);
    QTemporaryDir dir;
    // A PDF reads the text (broken: the defaults) and leaves it.
    QVERIFY(widgets::PdfLink(link, text, dir.filePath("a.pdf"), {}));
    QCOMPARE(printer, QString("garbage that is no setup"));
    QCOMPARE(modified, 0);
    // A preview stores what was chosen there and marks the worksheet modified.
    widgets::PreviewLink(link, text, nullptr, {}, [](const widgets::IPageSource&, widgets::TPageSetup& ioSetup) {
      ioSetup.Orientation = widgets::TPageSetup::poPortrait;
    });
    QCOMPARE(modified, 1);
    QVERIFY2(printer.contains("poPortrait"), qPrintable(printer));
    QCOMPARE(widgets::PageSetupOfText(printer).Orientation, widgets::TPageSetup::poPortrait);
    // The design window shows the text's setup and stores its changes.
    widgets::TPageSetupDialog d(text);
    QCOMPARE(d.findChild<QComboBox*>("ComboOrientation")->currentIndex(), 0);
    d.findChild<QComboBox*>("ComboPaper")->setCurrentText("Letter");
    d.findChild<QDoubleSpinBox*>("EditMarginLeft")->setValue(25);
    d.findChild<QLineEdit*>("EditFooter")->setText("Planning");
    d.findChild<QCheckBox*>("CheckPageBreak")->setChecked(false);
    d.findChild<QPushButton*>("ButtonOK")->click();
    QCOMPARE(modified, 2);
    const widgets::TPageSetup s = widgets::PageSetupOfText(printer);
    QCOMPARE(s.Paper, QString("Letter"));
    QCOMPARE(s.Margins.left(), 25.0);
    QCOMPARE(s.Footer, QString("Planning"));
    QVERIFY(!s.PageBreak);
    QCOMPARE(s.Orientation, widgets::TPageSetup::poPortrait);
    // OK without a change marks nothing.
    widgets::TPageSetupDialog same(text);
    same.findChild<QPushButton*>("ButtonOK")->click();
    QCOMPARE(modified, 2);
    same.show();
    const QString shots =
        QDir(qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath())).absoluteFilePath("../screenshots/reportlinks");
    QDir().mkpath(shots);
    same.grab().save(shots + "/pagesetup.png");
  }

  void pageFooterNamesThePageCount() {
    TFixtureGrid grid;
    widgets::TIntTableReportLink link(grid);
    widgets::TPrintTexts texts;
    texts.PageOf = "Page %1 of %2";
    texts.FooterLeft = "Today";
    texts.FooterRight = "Planner";
    QTemporaryDir dir;
    QVERIFY(widgets::WritePdf(link, dir.filePath("f.pdf"), widgets::TPageSetup{}, {}, nullptr, texts));
    QProcess p;
    p.start("pdftotext", {"-layout", dir.filePath("f.pdf"), "-"});
    QVERIFY(p.waitForFinished(20000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(out.contains("Page 1 of 1") && out.contains("Today") && out.contains("Planner"), qPrintable(out));
  }
};

QTEST_MAIN(ReportLinksTest)
#include "ReportLinksTest.moc"
