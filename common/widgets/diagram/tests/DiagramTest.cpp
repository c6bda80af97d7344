/*
 * Checks the diagram widgets from small helpers up to the painted view. The two data-driven tests
 * run once per row of their _data slot, and QFETCH finds a value by its column name, so both names
 * must agree. The helper tests compare plain points and rectangles. The two view tests show a real
 * TDiagramView and wait until it is exposed before they send mouse events or read pixels.
 */
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>

#include "zelq/diagram/Diagram.h"
#include "zelq/diagram/DiagramView.h"

using namespace zelq::diagram;

class DiagramTest : public QObject {
  Q_OBJECT
private slots:
  // The grid step is 24 and a value exactly between two lines goes to the even multiple: 36 is 1.5
  // steps and becomes 2 * 24 = 48, while 60 is 2.5 steps and also becomes 48.
  void snapsHalvesToEven_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("snapped");
    QTest::newRow("36 up to the even 48") << 36 << 48;
    QTest::newRow("12 down to the even 0") << 12 << 0;
    QTest::newRow("60 down to the even 48") << 60 << 48;
    QTest::newRow("84 up to the even 96") << 84 << 96;
    QTest::newRow("below half") << 35 << 24;
    QTest::newRow("above half") << 37 << 48;
    QTest::newRow("on the grid") << 72 << 72;
    QTest::newRow("negative") << -13 << -24;
    // -12 is minus half a step, so the even neighbour is 0; -13 is past the half and goes to -24.
    QTest::newRow("negative half") << -12 << 0;
  }
  void snapsHalvesToEven() {
    QFETCH(int, value);
    QFETCH(int, snapped);
    QCOMPARE(SnapToGrid(value), snapped);
  }

  void alignsToCommonBounds_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QList<QRect>>("expected");
    // Widths 100 and 50 at lefts 0 and 200: bounds 0 … 250, centre 125.
    QTest::newRow("left") << int(faLeft) << QList<QRect>{{0, 10, 100, 40}, {0, 100, 50, 20}};
    // Each rectangle is centred by its own width: 125 - 50 = 75 and 125 - 25 = 100. Tops and sizes
    // stay as they were.
    QTest::newRow("center") << int(faCenter) << QList<QRect>{{75, 10, 100, 40}, {100, 100, 50, 20}};
    QTest::newRow("right") << int(faRight) << QList<QRect>{{150, 10, 100, 40}, {200, 100, 50, 20}};
    QTest::newRow("top") << int(faTop) << QList<QRect>{{0, 10, 100, 40}, {200, 10, 50, 20}};
    // Tops 10 and 100, bottoms 50 and 120: middle 65.
    QTest::newRow("middle") << int(faMiddle) << QList<QRect>{{0, 45, 100, 40}, {200, 55, 50, 20}};
    QTest::newRow("bottom") << int(faBottom) << QList<QRect>{{0, 80, 100, 40}, {200, 100, 50, 20}};
  }
  void alignsToCommonBounds() {
    QFETCH(int, align);
    QFETCH(QList<QRect>, expected);
    std::vector<QRect> rects{{0, 10, 100, 40}, {200, 100, 50, 20}};
    AlignRects(rects, TAlignment(align));
    QCOMPARE(QList<QRect>(rects.begin(), rects.end()), expected);
  }

  // Free clamps a negative coordinate to 0 and, while a corner is taken, moves on by 24 both ways:
  // (24, 24) and (48, 48) are taken, so (72, 72) is next.
  void findsFreeCorner() {
    TCorners corners;
    QCOMPARE(corners.Free({-5, 10}), QPoint(0, 10));
    corners.Add({24, 24});
    corners.Add({48, 48});
    QCOMPARE(corners.Free({24, 24}), QPoint(72, 72));
    // Corners are counted: added twice and removed once, (48, 48) is still taken, and only the
    // second Remove frees it.
    corners.Add({48, 48});
    corners.Remove({48, 48});
    QCOMPARE(corners.Free({24, 24}), QPoint(72, 72));
    corners.Remove({48, 48});
    QCOMPARE(corners.Free({24, 24}), QPoint(48, 48));
    // Only the exact corner is taken.
    QCOMPARE(corners.Free({25, 24}), QPoint(25, 24));
  }

  void bandIsNormalised() {
    QCOMPARE(BandRect({50, 60}, {10, 20}), QRect(QPoint(10, 20), QPoint(50, 60)));
    QCOMPARE(BandRect({10, 20}, {50, 60}), QRect(QPoint(10, 20), QPoint(50, 60)));
  }

  // The band reports where it was drawn; a press on an item leaves the item to the scene.
  void bandSelectsOnEmptyGround() {
    QGraphicsScene scene;
    auto* item = scene.addRect(100, 100, 40, 40, QPen(Qt::black), QBrush(Qt::red));
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    TDiagramView view;
    view.setScene(&scene);
    view.resize(300, 300);
    view.Editing = true;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &TDiagramView::BandSelected);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(view.viewport(), QPoint(60, 40));
    QCOMPARE(view.Band(), QRect(QPoint(10, 10), QPoint(60, 40)));
    // The release lies away from the last move, so the signal has to carry the release point and
    // not the last band drawn.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(200, 220));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toRect(), QRect(QPoint(10, 10), QPoint(200, 220)));
    // This point must fall on the item; the count staying at 1 shows that such a press starts no
    // band.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(120, 120));
    QCOMPARE(spy.count(), 1);
    QVERIFY(item->isSelected());
  }

  // Ground, grid while editing, and neither ground nor grid while printing.
  void paintsGroundAndGrid() {
    QGraphicsScene scene;
    TDiagramView view;
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(100, 100);
    view.Ground = QColor(0x10, 0x20, 0x30);
    view.GridColor = QColor(0xFF, 0x00, 0x00);
    view.Editing = true;
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto at = [&](QPoint p) { return view.viewport()->grab().toImage().pixelColor(p); };
    // x = 24 is on a grid line though y = 10 is not; at (30, 10) neither coordinate is a multiple
    // of 24, so the ground shows.
    QCOMPARE(at({24, 10}), view.GridColor);
    QCOMPARE(at({30, 10}), view.Ground);
    view.GridVisible = false;
    view.viewport()->update();
    QCOMPARE(at({24, 10}), view.Ground);
    QImage printed(100, 100, QImage::Format_ARGB32);
    printed.fill(Qt::white);
    view.Printing = true;
    // The grid is switched on again so that Printing alone has to suppress it; the white fill
    // shows through wherever nothing is painted.
    view.GridVisible = true;
    {
      QPainter p(&printed);
      view.render(&p);
    }
    QCOMPARE(printed.pixelColor(24, 10), QColor(Qt::white));
    QCOMPARE(printed.pixelColor(30, 10), QColor(Qt::white));
  }

  void clipboardIsShared() {
    // Each call must hand out the same list, or the assignment would be lost before the next line;
    // it is emptied at the end so that nothing stays behind.
    LineClipboard() = QStringList{"Item", "Caption=A"};
    QCOMPARE(LineClipboard().size(), 2);
    LineClipboard().clear();
  }
};

QTEST_MAIN(DiagramTest)
#include "DiagramTest.moc"
