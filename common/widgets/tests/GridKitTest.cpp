/*
 * Drives the data grid, its header, its footer and the spark-row drawing with Qt Test, in shown
 * windows and painted pictures. The grid tests run on a small generated model or on a row view
 * loaded from a command table, set the grid up through its callbacks and cell looks, and wait
 * until the window is exposed. Then they read back geometry, signals or single pixels of a grabbed
 * picture, so colours and positions are compared exactly. Models and views are declared before the
 * grids that use them and therefore outlive them.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

#include "zelq/data/RowView.h"
#include "zelq/data/RowViewModel.h"
#include "zelq/data/SparkData.h"
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/grid/SparkChart.h"

using namespace zelq;
using widgets::TCellLook;
using widgets::TDataGrid;

namespace {

void Shoot(QWidget& iWidget, const QString& iName) {
  const QString artifacts = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath());
  const QString folder = QDir(artifacts).absoluteFilePath("../screenshots/pdata");
  QDir().mkpath(folder);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  const QString suffix = scale.isEmpty() || scale == "1" ? QString() : "@" + scale + "x";
  iWidget.grab().save(folder + "/" + iName + suffix + ".png");
}

// A table model that counts which rows were asked for their texts.
class TCountingModel : public QAbstractTableModel {
public:
  TCountingModel(int iRows, int iColumns) : FRows(iRows), FColumns(iColumns) {}
  // A valid parent is a cell, and cells of a table have no children. The model tester checks this,
  // so both counts must be 0 there.
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : FColumns; }
  // Makes up every value from the index, so a million rows cost no memory. The counters are
  // mutable because Qt calls this as a const method.
  QVariant data(const QModelIndex& i, int role) const override {
    if (role == Qt::DisplayRole) {
      // Keeps the highest row whose text was asked for. A test sets MaxRow back to -1 just before
      // the call it wants to measure.
      MaxRow = std::max(MaxRow, i.row());
      return i.row() == 700 && i.column() == 0 ? QString(120, 'W') : QString("r%1c%2").arg(i.row()).arg(i.column());
    }
    // The numeric value behind a cell, ten times its row, so row 1 gives 10.0. A cell look reaches
    // it by naming this role as its NumberRole.
    if (role == Qt::UserRole + 4) return double(i.row() * 10);
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (role == Qt::SizeHintRole) ++SizeHints;
    return role == Qt::DisplayRole && o == Qt::Horizontal ? QVariant(QString("Column %1").arg(s)) : QVariant();
  }
  // Without ItemIsEditable the view refuses to open an editor, so a test that edits must set
  // Editable first.
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    return QAbstractTableModel::flags(i) | (Editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
  }
  bool Editable = false;
  mutable int MaxRow = -1;
  mutable int SizeHints = 0;

private:
  int FRows, FColumns;
};

}  // namespace

class GridKitTest : public QObject {
  Q_OBJECT
private slots:
  // A million rows lay out without a look at the rows: one height for all, best fit from the
  // first 1,000.
  void fixedHeightsAndBestFit() {
    TCountingModel model(1'000'000, 3);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TDataGrid grid;
    grid.resize(600, 400);
    grid.setModel(&model);
    grid.SetRowHeight(24);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The last row has the height although nothing has scrolled there, which shows that it comes
    // from the setting and not from a visit to the row.
    QCOMPARE(grid.rowHeight(999'999), 24);
    QCOMPARE(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // Painting the visible rows has already asked for texts, so the mark is cleared to leave only
    // what the best fit reads.
    model.MaxRow = -1;
    grid.BestFitWidths();
    // Holds in both directions: the 1,000th row, index 999, was read and no later one was. A fit
    // over the whole model would give 999,999.
    QCOMPARE(model.MaxRow, 999);
    // Row 700's long text widens its column; the header alone gives the others.
    QVERIFY(grid.columnWidth(0) > QFontMetrics(grid.font()).horizontalAdvance(QString(120, 'W')));
    // The long text stands in column 0 only, so a narrow column 1 shows that each column is
    // measured by its own texts.
    QVERIFY(grid.columnWidth(1) < 200);
    // Only ten rows are left from 999,990 on, 240 pixels at 24 each, which don't fill the view.
    // The scroll therefore ends at the last row and not with 999,990 on top, and the check allows
    // a range.
    grid.scrollTo(model.index(999'990, 0), QAbstractItemView::PositionAtTop);
    QVERIFY(grid.TopRow() > 999'000);
    Shoot(grid, "grid-kit-million");
  }

  void headerClicksAndSortMarks() {
    TCountingModel model(10, 3);
    TDataGrid grid;
    grid.resize(500, 300);
    grid.setModel(&model);
    // The header asks this callback for each column's mark; here column 1 alone is sorted,
    // ascending.
    grid.Header()->SortMark = [](int c) { return c == 1 ? model::smAsc : model::smNone; };
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The spy has to exist before the click, as it records only signals sent after it was
    // connected.
    QSignalSpy clicks(&grid, &TDataGrid::HeaderClicked);
    QHeaderView* h = grid.horizontalHeader();
    // The header is a scroll area and gets its mouse events on its viewport. The point is 5 pixels
    // into section 2, at half the header's height.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0][0].toInt(), 2);
    // The sort triangle of column 1 is drawn in grey at its right end.
    const int right = h->sectionViewportPosition(1) + h->sectionSize(1) - 4 - h->height() / 6;
    // The probed x lies 4 pixels plus a sixth of the header's height in from the section's right
    // edge: with a height of 24 that is 8 pixels.
    QImage image = h->grab().toImage();
    bool grey = false;
    // Looks down the whole pixel column, because only the x of the triangle is worked out. One
    // pixel of the exact grey is enough.
    for (int y = 0; y < h->height(); ++y) grey = grey || image.pixelColor(right, y) == QColor(0x80, 0x80, 0x80);
    QVERIFY(grey);
    Shoot(grid, "grid-kit-header");
  }

  void bandsOverTheirColumns() {
    TCountingModel model(5, 4);
    TDataGrid grid;
    grid.resize(500, 300);
    grid.setModel(&model);
    // A band is its title, its first column and its number of columns: "Values" covers columns 2
    // and 3.
    grid.SetBands({{"Place", 0, 2}, {"Values", 2, 2}});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    widgets::TGridHeader* h = grid.Header();
    // One row for the bands and at least about as much for the captions below them; 2 pixels are
    // allowed for borders.
    QVERIFY(h->height() >= 2 * h->BandHeight() - 2);
    QCOMPARE(h->BandAt(1), 0);
    QCOMPARE(h->BandAt(3), 1);
    // The model has columns 0 to 3, so 4 is in no band and gives -1.
    QCOMPARE(h->BandAt(4), -1);
    // The band row is the header's light grey over both columns.
    const QImage image = h->grab().toImage();
    // Column 1 is the second column of its band, so this pixel shows that the fill runs on past
    // the first column. A y of 2 lies inside the band row at the top.
    QCOMPARE(image.pixelColor(h->sectionViewportPosition(1) + 10, 2), QColor(0xD3, 0xD3, 0xD3));
    Shoot(grid, "grid-kit-bands");
  }

  // The footer's cells stand under the header's sections through resizes, moves and scrolls.
  void footerKeepsInStep() {
    TCountingModel model(50, 8);
    QWidget box;
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The box owns grid, layout and footer as their Qt parent and deletes them when it goes, which
    // is before the model goes.
    auto* grid = new TDataGrid(&box);
    grid->setModel(&model);
    auto* footer = new widgets::TGridFooter(*grid, &box);
    footer->Text = [](int c) { return QString("Sum %1").arg(c); };
    layout->addWidget(grid);
    layout->addWidget(footer);
    box.resize(420, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QHeaderView* h = grid->horizontalHeader();
    // Compares the left edges of header section and footer cell, both mapped to the box because
    // the two widgets have different origins. A section scrolled partly out counts from the header
    // viewport's left edge: with the viewport at 30 and the section at -20 inside it, x is 10 and
    // the cell must start at 30.
    auto inStep = [&](int c) {
      const int x = h->viewport()->mapTo(&box, QPoint(h->sectionViewportPosition(c), 0)).x();
      const QRect cell = footer->CellRect(c);
      return footer->mapTo(&box, cell.topLeft()).x() == std::max(x, h->viewport()->mapTo(&box, QPoint(0, 0)).x());
    };
    QVERIFY(inStep(0) && inStep(1));
    // Widening column 0 pushes column 1 to the right. The test never tells the footer, so it has
    // to follow the header by itself, here and in the steps below.
    h->resizeSection(0, 170);
    QVERIFY(inStep(1));
    // Moves by visual position while inStep takes logical columns: the order becomes 0, 3, 1, 2, 4
    // and so on, and both columns that changed places are checked.
    h->moveSection(3, 1);
    QVERIFY(inStep(3) && inStep(1));
    grid->horizontalScrollBar()->setValue(120);
    QVERIFY(inStep(2) && inStep(4));
    Shoot(box, "grid-kit-footer");
  }

  // Each layout draws its figure with the drawing kit; group rows are filled and inverted.
  void cellLooks() {
    auto table = std::make_shared<client::TCommandTable>();
    table->AddField({"Region", client::ftString});
    table->AddField({"Percent", client::ftDouble});
    table->AddField({"Trend", client::ftDouble});
    // Percent runs -40, -20, 0, 20, 40, 60 and Trend 0 to 5. The odd records are North with -20,
    // 20 and 60, which sum to 60; the even ones are South with -40, 0 and 40, which sum to 0.
    for (int i = 0; i < 6; ++i)
      table->AddRecord(
          {client::TValue(i % 2 ? "N=North" : "S=South"), client::TValue(i * 20.0 - 40), client::TValue(double(i))});
    data::TViewOptions o;
    o.Columns.resize(3);
    o.Columns[0].Kind = data::vkDimension;
    o.Columns[0].IsGroup = true;
    o.Columns[1].Kind = data::vkNumber;
    o.Columns[1].IsSum = true;
    o.Columns[2].Kind = data::vkNumber;
    data::TRowView view;
    view.Load(table, o);
    data::TRowViewModel model;
    // The model is given the view's address, so the view must be loaded first and stay alive as
    // long as the model.
    model.SetView(&view, {{0, "Region", data::vkDimension, true, {}},
                          {1, "Percent", data::vkNumber, true, {}},
                          {2, "Trend", data::vkNumber, true, {}}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TDataGrid grid;
    grid.setModel(&model);
    grid.resize(420, 260);
    grid.SetRowHeight(24);
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, 120);
    TCellLook region;
    region.GroupRole = data::TRowViewModel::GroupRole;
    region.GroupFill = QColor(0, 0, 0);
    grid.SetLook(0, region);
    TCellLook bar;
    bar.Layout = model::clPercent;
    bar.Number = true;
    bar.NumberRole = data::TRowViewModel::NumberRole;
    bar.Color = [](const QModelIndex&) { return QColor(0, 160, 0); };
    grid.SetLook(1, bar);
    TCellLook arrow;
    arrow.Layout = model::clArrow;
    arrow.Number = true;
    arrow.NumberRole = data::TRowViewModel::NumberRole;
    arrow.Color = [](const QModelIndex&) { return QColor(200, 0, 0); };
    // Chosen cell by cell from the number: a Trend of 3 or more points up. The row probed below
    // has 4 or 5, so its arrow points up.
    arrow.Arrow = [](const QModelIndex& i) {
      return i.data(data::TRowViewModel::NumberRole).toDouble() >= 3 ? model::arUp : model::arDown;
    };
    grid.SetLook(2, arrow);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.Look(1) && grid.Look(1)->Layout == model::clPercent);
    // The viewport is grabbed without headers, so that the rectangles from visualRect, which are
    // in viewport coordinates, fit the picture.
    const QImage image = grid.viewport()->grab().toImage();
    // Row 0 is the group "North" (sums -> 20 + 60 + -20 ... ), filled black.
    QVERIFY(view.IsGroup(0));
    QCOMPARE(image.pixelColor(3, 2), QColor(0, 0, 0));
    // A data row's percent bar: a positive value right of the centre in green.
    int positive = -1;
    // Two data rows qualify, with 40 and 60, and the last one found is taken. Group rows are
    // skipped, since the sum of North is 60 as well.
    for (int r = 0; r < view.RowCount(); ++r)
      if (!view.IsGroup(r) && view.Number(r, 1) > 30) positive = r;
    QVERIFY(positive >= 0);
    const QRect cell = grid.visualRect(model.index(positive, 1));
    QCOMPARE(image.pixelColor(cell.left() + cell.width() / 2 + 6, cell.center().y()), QColor(0, 160, 0));
    // The same distance left of the centre must not be green, which tells a bar growing from the
    // middle from one that starts at the cell's left edge.
    QVERIFY(image.pixelColor(cell.left() + cell.width() / 2 - 6, cell.center().y()) != QColor(0, 160, 0));
    // The arrow fills the middle of its square in red.
    const QRect a = grid.visualRect(model.index(positive, 2));
    QCOMPARE(image.pixelColor(a.center().x(), a.center().y() + 4), QColor(200, 0, 0));
    Shoot(grid, "grid-kit-looks");
  }

  // A cell's own colour on a selected row: kept where it reads on the selection's ground, the
  // selection's text colour where it would vanish in it.
  void selectedCellsStayLegible() {
    const QColor ground(48, 140, 198), selectedText(Qt::white);
    struct TCase {
      QColor Own;
      bool Selected;
      QColor Shown;
    };
    // Weighted as 0.299 red, 0.587 green and 0.114 blue, the ground has a brightness of about 119.
    // The green (75) and the red (60) are near it and give way to white; yellow (226) and black
    // (0) are far off and stay. The unselected green guards against a swap without a selection.
    const TCase cases[] = {
        {QColor(0, 128, 0), false, QColor(0, 128, 0)}, {QColor(0, 128, 0), true, selectedText},
        {QColor(200, 0, 0), true, selectedText},       {QColor(255, 255, 0), true, QColor(255, 255, 0)},
        {QColor(0, 0, 0), true, QColor(0, 0, 0)},
    };
    for (const TCase& c : cases) {
      TCountingModel model(3, 1);
      TDataGrid grid;
      // The selection's colours are set on the grid itself, so the result doesn't depend on the
      // platform's theme.
      QPalette palette = grid.palette();
      palette.setColor(QPalette::Highlight, ground);
      palette.setColor(QPalette::HighlightedText, selectedText);
      grid.setPalette(palette);
      grid.setModel(&model);
      grid.resize(200, 120);
      grid.SetRowHeight(24);
      grid.setColumnWidth(0, 120);
      TCellLook circle;
      circle.Layout = model::clCircle;
      circle.Number = true;
      circle.NumberRole = Qt::UserRole + 4;
      circle.Color = [own = c.Own](const QModelIndex&) { return own; };
      grid.SetLook(0, circle);
      grid.show();
      QVERIFY(QTest::qWaitForWindowExposed(&grid));
      // Selects the cell without making it the current one. It has to happen before the grab,
      // which paints the state of that moment.
      if (c.Selected) grid.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
      const QImage image = grid.viewport()->grab().toImage();
      const QPoint centre = grid.visualRect(model.index(1, 0)).center();
      QVERIFY2(image.pixelColor(centre) == c.Shown,
               qPrintable(c.Own.name() + (c.Selected ? " selected: " : ": ") + image.pixelColor(centre).name()));
    }
  }

  void editsCommitTheirText() {
    TCountingModel model(5, 2);
    model.Editable = true;
    TDataGrid grid;
    grid.setModel(&model);
    grid.SetLook(1, TCellLook{});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy commits(&grid, &TDataGrid::CellCommitted);
    grid.setCurrentIndex(model.index(2, 1));
    grid.edit(model.index(2, 1));
    // The view makes its editors children of the viewport, so the line edit is found there by its
    // object name as soon as edit returns.
    auto* editor = grid.viewport()->findChild<QLineEdit*>("CellEditor");
    QVERIFY(editor);
    // The model answers nothing for Qt::EditRole, so this text can only have come from the display
    // role.
    QCOMPARE(editor->text(), QString("r2c1"));
    // The comma must arrive as typed: the signal carries row, column and raw text, and nothing on
    // the way may read it as a number.
    editor->setText("1,5");
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits with the event loop running, because the commit may come only after the key event has
    // been handled.
    QTRY_COMPARE(commits.size(), 1);
    QCOMPARE(commits[0][0].toInt(), 2);
    QCOMPARE(commits[0][1].toInt(), 1);
    QCOMPARE(commits[0][2].toString(), QString("1,5"));
  }

  void sparkRows() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Id", client::ftString});
    t->AddField({"Key", client::ftString});
    t->AddField({"A", client::ftDouble});
    t->AddField({"B", client::ftDouble});
    const double a[] = {4, -2, 8, 6}, b[] = {1, 3, 2, -4};
    for (int k = 0; k < 4; ++k)
      t->AddRecord(
          {client::TValue("x"), client::TValue("k" + std::to_string(k)), client::TValue(a[k]), client::TValue(b[k])});
    data::TSparkData d;
    // Field 1 gives the keys, field 0 the row and fields 2 and 3 the two series. All four records
    // have "x" in field 0, so they form row 0 with four points in each series.
    d.Load(t, 1, {0}, {2, 3});
    // In series A the third colour, red, is expected on the largest value and the fourth, cyan, on
    // a negative one. Series B is green throughout, so red and cyan can only come from A.
    const std::vector<widgets::TSparkSeriesColors> colors{
        {QColor(0, 0, 255), QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 255, 255)},
        {QColor(0, 128, 0), QColor(0, 128, 0), QColor(0, 128, 0), QColor(0, 128, 0)}};
    for (model::TSparkLayout layout : {model::slAreas, model::slBars, model::slLines, model::slStackedBars}) {
      QImage image(200, 100, QImage::Format_ARGB32);
      image.fill(Qt::white);
      QPainter p(&image);
      widgets::DrawSparkRow(p, QRectF(0, 0, 200, 100), d, 0, layout, colors);
      // The painter has to let go of the picture before it is saved and read.
      p.end();
      image.save(
          QDir(qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath())).absoluteFilePath("../screenshots/pdata") +
          QString("/spark-row-%1.png").arg(int(layout)));
      // Both signs: the zero line is drawn in black (hi 8, lo -4: a third below; stacked hi 10).
      const double hi = layout == model::slStackedBars ? 10 : 8;
      // The zero line for a scale from hi down to -4 over 100 pixels: 100 - 400 / 12 gives 67, and
      // stacked 100 - 400 / 14 gives 71. Stacking adds 8 and 2 at key 2, hence 10, while the -4
      // stays on the negative side.
      const int y0 = int(std::round(100 - 100.0 * 4 / (hi + 4)));
      bool black = false;
      // One pixel either way is allowed for rounding, at the right edge of the picture.
      for (int dy = -1; dy <= 1; ++dy) black = black || image.pixelColor(199, y0 + dy) == QColor(0, 0, 0);
      QVERIFY2(black, qPrintable(QString::number(int(layout))));
      if (layout == model::slBars) {
        // The series' largest value (8 at key 2) in its MaxColor; its negative one in cyan.
        const double group = 0.8 * 200 / 4, gap = 0.2 * 200 / 3, bar = group / 2;
        // Groups are 40 wide with gaps of 13.3, and A's bar is the left 20 of each. Key 2 is
        // probed at x 116, 10 above zero; key 1, with -2 and so about 17 pixels deep, at x 63, 5
        // below zero.
        QCOMPARE(image.pixelColor(int(2 * (group + gap) + bar / 2), y0 - 10), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(int(1 * (group + gap) + bar / 2), y0 + 5), QColor(0, 255, 255));
      }
    }
    // A row without series draws nothing.
    QImage empty(50, 20, QImage::Format_ARGB32);
    empty.fill(Qt::white);
    QPainter p(&empty);
    // Index 4 is past the four loaded records, and so past any row made from them.
    widgets::DrawSparkRow(p, QRectF(0, 0, 50, 20), d, 4, model::slBars, colors);
    p.end();
    QCOMPARE(empty.pixelColor(25, 10), QColor(Qt::white));
  }
};

// Supplies main with the QApplication that the widgets need. The moc output is included below
// because the Q_OBJECT class stands in a source file.
QTEST_MAIN(GridKitTest)
#include "GridKitTest.moc"
