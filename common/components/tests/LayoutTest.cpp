// The layout of the worksheet view: the cases of layout.cases, the grid panel layout's sizes
// and hit tests, what design mode draws, and pictures of every container for people to look at.
#include "LayoutTest.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "Grid/Grid.h"
#include "TestKinds.h"
#include "zelq/designer/GridPanelLayout.h"

using namespace zelq;
using designer::TCellSize;
using designer::TGridCell;
using designer::TGridPanelLayout;
using model::TFrame;

namespace {

// One case as read from the file. The defaults hold when a case has no "program", "size" or
// "design" line: studio, 1000 x 600, design mode off.
struct TCase {
  QString Title;
  bool Studio = true;
  QSize Size{1000, 600};
  bool Design = false;
  QString Text;
  QStringList Expected;
};

// Reads the file line by line, with inText telling whether a line belongs to the object text. A
// file that cannot be opened gives an empty list, which layoutCases_data turns into a failure.
std::vector<TCase> ReadCases() {
  QFile file(ZELQ_LAYOUT_CASES);
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<TCase> cases;
  bool inText = false;
  for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
    // A file with CRLF endings would otherwise leave a '\r' on each line, and the comparison with
    // "end" below would not match.
    line.remove('\r');
    if (line.startsWith("=== ")) {
      cases.emplace_back();
      cases.back().Title = line.mid(4);
      inText = false;
      continue;
    }
    // Lines before the first "=== " belong to no case. Blank lines and '#' lines are dropped only
    // outside the object text; inside it they are kept as part of the text.
    if (cases.empty() || (!inText && (line.startsWith('#') || line.trimmed().isEmpty()))) continue;
    TCase& c = cases.back();
    if (inText) {
      c.Text += line + "\r\n";
      // Only an "end" without indentation closes the text, so the indented "end" of a nested
      // object stays inside it.
      if (line == "end") inText = false;
    } else if (line.startsWith("object ")) {
      c.Text = line + "\r\n";
      inText = true;
    } else if (line.startsWith("program ")) {
      c.Studio = line.mid(8) == "studio";
    } else if (line.startsWith("size ")) {
      c.Size = QSize(line.section(' ', 1, 1).toInt(), line.section(' ', 2, 2).toInt());
    } else if (line == "design") {
      c.Design = true;
    } else {
      // Whatever is no keyword becomes an expectation, so a mistyped keyword lands here too and is
      // then read by layoutCases as a check.
      c.Expected << line;
    }
  }
  return cases;
}

// The rectangle of the named widget in the coordinates of the view, however deeply it is nested. A
// missing widget gives size -1 x -1, so a comparison with a real place fails instead of crashing.
QRect Place(QWidget& iView, const QString& iName) {
  QWidget* w = iView.findChild<QWidget*>(iName);
  if (!w) return {-1, -1, -1, -1};
  return QRect(w->mapTo(&iView, QPoint(0, 0)), w->size());
}

// Text that cannot be read only logs a warning; the frame is returned all the same, and the case's
// own expectations have to show the failure.
std::unique_ptr<TFrame> FrameOf(bool iStudio, const QString& iText) {
  std::unique_ptr<TFrame> f = iStudio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
  QString error;
  if (!f->FromText(iText, &error)) qWarning() << "unreadable case text:" << error;
  return f;
}

const widgets::TGuiRegistry& GuiOf(bool iStudio) {
  return iStudio ? testkinds::Studio().Gui() : testkinds::Presenter().Gui();
}

}  // namespace

QString LayoutTest::Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots/layout");
  QDir().mkpath(dir);
  return dir;
}

// QVERIFY2 returns from this function only: a picture that cannot be saved marks the test as
// failed, but the caller goes on.
void LayoutTest::SaveShot(QWidget& iWidget, const QString& iName) {
  QVERIFY2(iWidget.grab().save(Shots() + "/" + iName + ".png"), qPrintable(iName));
}

void LayoutTest::layoutCases_data() {
  QTest::addColumn<int>("index");
  const std::vector<TCase> cases = ReadCases();
  QVERIFY(cases.size() > 10);
  for (int i = 0; i < int(cases.size()); ++i) QTest::newRow(qPrintable(cases[std::size_t(i)].Title)) << i;
}

void LayoutTest::layoutCases() {
  QFETCH(int, index);
  // The row carries just a position, so the file is read again here and must give the same cases
  // in the same order as in layoutCases_data.
  const TCase c = ReadCases()[std::size_t(index)];
  // Declared before the view, which is built on it, so that the view is destroyed first.
  auto f = FrameOf(c.Studio, c.Text);
  widgets::TWorksheetView view(*f, GuiOf(c.Studio));
  view.SetDesignMode(c.Design);
  view.resize(c.Size);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Delivers the events posted while showing, so that places and scroll ranges are read after
  // them.
  QCoreApplication::processEvents();
  for (const QString& line : c.Expected) {
    // There is always a first word, since ReadCases drops blank lines outside the object text.
    const QStringList w = line.split(' ', Qt::SkipEmptyParts);
    if (w[0] == "hidden") {
      QWidget* widget = view.findChild<QWidget*>(w[1]);
      QVERIFY2(widget && !widget->isVisible(), qPrintable(line));
    } else if (w[0] == "current") {
      auto* tabs = view.findChild<QTabWidget*>(w[1]);
      QVERIFY2(tabs && tabs->currentWidget(), qPrintable(line));
      QCOMPARE(tabs->currentWidget()->objectName(), w[2]);
    } else if (w[0] == "scroll") {
      auto* box = view.findChild<QScrollArea*>(w[1]);
      QVERIFY2(box, qPrintable(line));
      // The maximum is how far the content can be scrolled: content 500 high in a viewport of 300
      // gives 200, and 0 means that it fits.
      QCOMPARE(box->verticalScrollBar()->maximum(), w[2].toInt());
    } else {
      // A name, then x, y, width and height: "A 10 20 30 40" expects QRect(10, 20, 30, 40).
      QVERIFY2(w.size() == 5, qPrintable(line));
      QCOMPARE(Place(view, w[0]), QRect(w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toInt()));
    }
  }
  // Switched on only after the checks, so they measure the case in its own mode while the picture
  // is taken in design mode.
  view.SetDesignMode(true);
  SaveShot(view, QString("case-%1").arg(index + 1, 2, 10, QChar('0')));
}

void LayoutTest::cellSizes_data() {
  QTest::addColumn<std::vector<TCellSize>>("cells");
  QTest::addColumn<int>("length");
  QTest::addColumn<std::vector<int>>("expected");
  using designer::csAbsolute;
  using designer::csAuto;
  using designer::csPercent;
  // Rounding the boundaries 33.3, 66.7 and 100 to 33, 67 and 100 gives these widths; rounding each
  // third alone would add up to 99.
  QTest::newRow("equal thirds, the rounding adds up")
      << std::vector<TCellSize>{{csPercent, 1}, {csPercent, 1}, {csPercent, 1}} << 100 << std::vector<int>{33, 34, 33};
  // The values add up to 40, so the first cell gets 400 * 10 / 40 = 100.
  QTest::newRow("percent values are shares, not hundredths")
      << std::vector<TCellSize>{{csPercent, 10}, {csPercent, 30}} << 400 << std::vector<int>{100, 300};
  QTest::newRow("absolute first, percent the rest")
      << std::vector<TCellSize>{{csPercent, 1}, {csAbsolute, 60}, {csPercent, 1}} << 200
      << std::vector<int>{70, 60, 70};
  QTest::newRow("absolute beyond the length leaves percent cells nothing")
      << std::vector<TCellSize>{{csAbsolute, 300}, {csPercent, 1}} << 200 << std::vector<int>{300, 0};
  // One NaN or infinity in the sum of the shares would spoil every share; counted as 0, they leave
  // all 90 to the last cell.
  QTest::newRow("negative and not finite count as 0")
      << std::vector<TCellSize>{{csAbsolute, -5},
                                {csPercent, std::numeric_limits<double>::quiet_NaN()},
                                {csPercent, std::numeric_limits<double>::infinity()},
                                {csPercent, 1}}
      << 90 << std::vector<int>{0, 0, 0, 90};
  // A sum of 0 cannot be divided by, so each cell counts the same: 3.5 each, given as 4 and 3 to
  // fill 7.
  QTest::newRow("all percent values 0 share alike")
      << std::vector<TCellSize>{{csPercent, 0}, {csPercent, 0}} << 7 << std::vector<int>{4, 3};
  // 1e300 does not fit an int, so the size stops at 100000, whatever the length.
  QTest::newRow("huge absolute values are held")
      << std::vector<TCellSize>{{csAbsolute, 1e300}} << 10 << std::vector<int>{100000};
  QTest::newRow("auto without a control is 0")
      << std::vector<TCellSize>{{csAuto, 5}, {csPercent, 1}} << 10 << std::vector<int>{0, 10};
  QTest::newRow("no cells") << std::vector<TCellSize>{} << 10 << std::vector<int>{};
}

void LayoutTest::cellSizes() {
  QFETCH(std::vector<TCellSize>, cells);
  QFETCH(int, length);
  QFETCH(std::vector<int>, expected);
  QCOMPARE(TGridPanelLayout::CellSizes(cells, length), expected);
}

void LayoutTest::hitTests() {
  // MouseColumn and MouseRow: 0 before the grid, the last beyond it, a boundary to the left.
  const std::vector<int> sizes{100, 200, 300};
  struct TRow {
    int Total, Pos, Expected;
  };
  // The cells end at 100, 300 and 600. With a total of 700, position 650 lies past the last cell
  // but still inside the total and gives -1, while 701 is beyond the total and gives the last
  // index again.
  for (const TRow& r : std::vector<TRow>{{600, -5, 0},
                                         {600, 0, 0},
                                         {600, 100, 0},
                                         {600, 101, 1},
                                         {600, 300, 1},
                                         {600, 301, 2},
                                         {600, 600, 2},
                                         {600, 601, 2},
                                         {700, 650, -1},
                                         {700, 701, 2}})
    QVERIFY2(TGridPanelLayout::MouseIndex(sizes, r.Total, r.Pos) == r.Expected, qPrintable(QString::number(r.Pos)));
  QCOMPARE(TGridPanelLayout::MouseIndex({}, 10, 5), -1);
  // MouseCell: the first cell by columns, then rows, both ends included; none outside.
  const std::vector<int> widths{100, 100}, heights{50, 50};
  QCOMPARE(TGridPanelLayout::MouseCell(widths, heights, {100, 50}), QPoint(0, 0));
  QCOMPARE(TGridPanelLayout::MouseCell(widths, heights, {101, 51}), QPoint(1, 1));
  QCOMPARE(TGridPanelLayout::MouseCell(widths, heights, {200, 100}), QPoint(1, 1));
  QCOMPARE(TGridPanelLayout::MouseCell(widths, heights, {-1, 0}), QPoint(-1, -1));
  QCOMPARE(TGridPanelLayout::MouseCell(widths, heights, {201, 10}), QPoint(-1, -1));
  QCOMPARE(TGridPanelLayout::MouseCell(widths, {}, {1, 1}), QPoint(-1, -1));

  // Over a grid as the view lays it out: the tests and the cells agree with the widgets.
  auto f = testkinds::Studio().NewFrame();
  testkinds::Studio().InitWorksheet(*f, 3, 2, 1);  // a header row of 50 over one percent row
  TFrame& frame = *f;
  auto* grid = frame.FindComponent("GridWorksheet");
  frame.CreateComponent("TIntLabel", *grid, "Cell");
  widgets::TWorksheetView view(frame, testkinds::Studio().Gui());
  // 301 over three equal columns puts the boundaries at 100, 201 and 301, hence widths of 100, 101
  // and 100; the height leaves 250 - 50 = 200 for the percent row.
  view.resize(301, 250);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.Flush();
  QWidget* gridWidget = view.findChild<QWidget*>("GridWorksheet");
  TGridPanelLayout* layout = designer::GridPanelLayoutOf(gridWidget);
  QVERIFY(layout);
  QCOMPARE(layout->ColumnWidths(), (std::vector<int>{100, 101, 100}));
  QCOMPARE(layout->RowHeights(), (std::vector<int>{50, 200}));
  QCOMPARE(layout->MouseCell({100, 50}), QPoint(0, 0));
  QCOMPARE(layout->MouseCell({201, 51}), QPoint(1, 1));
  QCOMPARE(layout->MouseCell({202, 51}), QPoint(2, 1));
  // MouseCell gives no cell outside the grid, whereas MouseColumn below holds such a position to
  // the first or last column.
  QCOMPARE(layout->MouseCell({302, 10}), QPoint(-1, -1));
  QCOMPARE(layout->MouseColumn(-20), 0);
  QCOMPARE(layout->MouseColumn(500), 2);
  QCOMPARE(layout->MouseRow(50), 0);
  QCOMPARE(layout->MouseRow(51), 1);
  // Column 1, row 0, two columns and two rows: 101 + 100 = 201 wide and 50 + 200 = 250 high. A
  // column outside the grid gives an empty rectangle.
  QCOMPARE(layout->CellRect({1, 0, 2, 2}), QRect(100, 0, 201, 250));
  QCOMPARE(layout->CellRect({5, 0}), QRect());
  // The unplaced label took the first free cell; the designer shows it elsewhere at once.
  QWidget* cell = view.findChild<QWidget*>("Cell");
  QCOMPARE(layout->CellsOf(cell), (TGridCell{0, 0, 1, 1}));
  QVERIFY(layout->SetCells(cell, {1, 1, 2, 1}));
  QCOMPARE(QRect(cell->pos(), cell->size()), QRect(100, 50, 201, 200));
  QCOMPARE(layout->CellsOf(cell), (TGridCell{1, 1, 2, 1}));
  // The view itself is not a widget placed in this grid, so the call must refuse it.
  QVERIFY(!layout->SetCells(&view, {0, 0}));
}

void LayoutTest::designModeDrawsTheCellLines() {
  struct TRow {
    bool Studio;
    QColor Fill, Lines;  // invalid fill: none
    bool Black = false;  // the presenter's Color opaque black: no fill of its own
  };
  for (const TRow& r :
       {TRow{true, {}, QColor(0xA0, 0xA0, 0xA0)}, TRow{false, QColor(0xD3, 0xD3, 0xD3), QColor(0xC0, 0xC0, 0xC0)},
        TRow{false, {}, QColor(0xC0, 0xC0, 0xC0), true}}) {
    auto f = r.Studio ? testkinds::Studio().NewFrame() : testkinds::Presenter().NewFrame();
    auto* grid = f->CreateComponent("TIntGrid", *f, "G");
    // Three columns and two rows in 300 x 200 put the inner lines at x = 100 and 200 and at y =
    // 100, where the pixels are read below.
    static_cast<components::TIntGrid*>(grid)->Init(3, 2, 0);
    // Passed as a signed 32-bit number: 0xFF000000 becomes -16777216, not 4278190080.
    if (r.Black) QVERIFY(grid->SetValue("Color", qlonglong(std::int32_t(0xFF000000u))));
    widgets::TWorksheetView view(*f, GuiOf(r.Studio));
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Grabs the view anew on each call, so it sees the current mode. The ratio turns widget
    // coordinates into picture pixels: at 2, (100, 50) reads (200, 100).
    auto pixel = [&](int x, int y) {
      const QPixmap shot = view.grab();
      const double ratio = shot.devicePixelRatio();
      return shot.toImage().pixelColor(int(x * ratio), int(y * ratio));
    };
    const QColor background = pixel(50, 50);
    if (r.Fill.isValid()) QCOMPARE(background, r.Fill);
    // Without a fill the window colour of the view shows through.
    if (!r.Fill.isValid()) QCOMPARE(background, view.palette().color(QPalette::Window));
    QCOMPARE(pixel(100, 50), background);  // no lines outside design mode
    view.SetDesignMode(true);
    QCOMPARE(pixel(100, 50), r.Lines);
    QCOMPARE(pixel(200, 150), r.Lines);
    QCOMPARE(pixel(50, 100), r.Lines);
    QCOMPARE(pixel(50, 50), background);
    QCOMPARE(pixel(299, 50), background);  // the outer edges have none
    SaveShot(view, QString(r.Studio ? "studio" : "presenter") + (r.Black ? "-black" : "") + "-grid-lines");
  }
}
