/*
 * Checks the cell drawing functions by painting into small images and reading single pixels back.
 * Most slots paint through a helper that supplies a white picture, then test chosen points or the
 * inked stretch of a row; two of them take their cases from a table filled by the slot of the same
 * name with _data. The same figures are drawn under presenter and studio rules, which differ in
 * their margins, so the expected positions are worked out for each. Some pictures are also saved
 * for viewing, but no check reads them back.
 */
#include <QDir>
#include <QtTest>

#include "zelq/client/Colors.h"
#include "zelq/model/CellDrawing.h"

using namespace zelq;
using model::TCellRules;

namespace {

// Compared exactly, so a pixel blended with the ground counts neither as ink nor as white. The
// expected points therefore have to lie clearly inside or outside a figure.
const QColor kInk(200, 0, 0);

// A white picture with one figure drawn into the given cell.
template <typename F>
QImage Cell(QSize iSize, F&& iDraw) {
  QImage image(iSize, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the ground must be filled before the checks for white
  // can mean anything.
  image.fill(Qt::white);
  QPainter p(&image);
  // The figure gets the whole picture as its cell: a width of 60 covers the pixel columns 0 to 59.
  iDraw(p, QRectF(QPointF(0, 0), QSizeF(iSize)));
  return image;
}

bool Inked(const QImage& iImage, int iX, int iY) { return iImage.pixelColor(iX, iY) == kInk; }
bool White(const QImage& iImage, int iX, int iY) { return iImage.pixelColor(iX, iY) == QColor(Qt::white); }

// The inked columns of one row: first and last, -1 when none.
std::pair<int, int> InkedSpan(const QImage& iImage, int iY) {
  // Only the two ends are kept, so a gap between them goes unnoticed. Both stay -1 in a row
  // without ink, which the tables use as the expected value for nothing drawn.
  int first = -1, last = -1;
  for (int x = 0; x < iImage.width(); ++x)
    if (Inked(iImage, x, iY)) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

// Writes to the folder named by ZELQ_ARTIFACTS, or to the temporary folder, below drawing. The
// result of saving is not looked at, so a folder that cannot be written fails no test.
void Keep(const QImage& iImage, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/drawing";
  QDir().mkpath(dir);
  iImage.save(dir + "/" + iName + ".png");
}

}  // namespace

class CellDrawingTest : public QObject {
  Q_OBJECT
private slots:
  // In rules 1 stands for presenter and 0 for studio. Each row lists points that must be inked and
  // points that must stay white.
  void arrowsFillTheirTriangleInTheCentredSquare_data() {
    QTest::addColumn<int>("rules");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QList<QPoint>>("inked");
    QTest::addColumn<QList<QPoint>>("blank");
    using P = QList<QPoint>;
    // A 60 × 40 cell: the presenter's square is x 10 … 50, the studio's (margin 2) x 12 … 48,
    // y 2 … 38.
    QTest::newRow("presenter up") << 1 << int(model::arUp) << P{{30, 2}, {11, 39}, {49, 39}} << P{{12, 2}, {5, 20}};
    // The triangle narrows downwards. In row 38 it reaches only 0.75 to each side of x 30, since
    // 20 × 1.5 / 40 = 0.75, so column 30 is inked and column 12 is blank.
    QTest::newRow("presenter down") << 1 << int(model::arDown) << P{{30, 38}, {11, 0}, {49, 0}} << P{{12, 38}};
    QTest::newRow("presenter left") << 1 << int(model::arLeft) << P{{11, 20}, {49, 1}, {49, 38}} << P{{11, 2}};
    QTest::newRow("presenter right") << 1 << int(model::arRight) << P{{48, 20}, {10, 1}} << P{{48, 2}};
    // Without a direction the whole square is filled: columns 10 to 49 are inked, and 9 and 50 are
    // the first ones outside.
    QTest::newRow("presenter none fills the square")
        << 1 << int(model::arNone) << P{{10, 0}, {49, 39}} << P{{9, 20}, {50, 20}};
    // The margin takes 2 from each side of the height, 40 - 4 = 36, and the square is centred: (60
    // - 36) / 2 = 12. Rows 1 and 38 and column 11 lie just outside it.
    QTest::newRow("studio up keeps its margin")
        << 0 << int(model::arUp) << P{{30, 5}, {13, 37}, {47, 37}} << P{{30, 1}, {30, 38}, {11, 37}};
    QTest::newRow("studio none") << 0 << int(model::arNone) << P{{12, 2}, {47, 37}} << P{{11, 20}, {48, 20}, {30, 38}};
  }
  void arrowsFillTheirTriangleInTheCentredSquare() {
    QFETCH(int, rules);
    QFETCH(int, arrow);
    QFETCH(QList<QPoint>, inked);
    QFETCH(QList<QPoint>, blank);
    const QImage image = Cell(QSize(60, 40), [&](QPainter& p, QRectF r) {
      model::DrawArrow(p, r, kInk, model::TArrow(arrow), rules ? TCellRules::Presenter : TCellRules::Studio);
    });
    // Rules and arrow are part of the file name, so the rows do not overwrite each other's
    // picture.
    Keep(image, QString("arrow-%1-%2").arg(rules).arg(arrow));
    // QVERIFY2 leaves the slot at the first wrong point, and the message gives its coordinates.
    for (const QPoint& q : inked)
      QVERIFY2(Inked(image, q.x(), q.y()), qPrintable(QString("%1,%2").arg(q.x()).arg(q.y())));
    for (const QPoint& q : blank)
      QVERIFY2(White(image, q.x(), q.y()), qPrintable(QString("%1,%2").arg(q.x()).arg(q.y())));
  }

  // The circle has its centre at 30, 20 and the radius 20. The pixel at 11, 1 lies in the corner
  // of the square, about 26 from the centre, and stays white; the one at 30, 1 is about 18.5 away
  // and is inked.
  void circleIsInscribed() {
    const QImage image =
        Cell(QSize(60, 40), [](QPainter& p, QRectF r) { model::DrawCircle(p, r, kInk, TCellRules::Presenter); });
    QVERIFY(Inked(image, 30, 20));
    QVERIFY(Inked(image, 30, 1));
    QVERIFY(White(image, 11, 1));
    QVERIFY(White(image, 5, 20));
  }

  // Columns first and last are inclusive pixel positions in the given row.
  void percentBars_data() {
    QTest::addColumn<int>("rules");
    QTest::addColumn<int>("kind");  // 0 bar, 1 point, 2 positive bar, 3 positive point
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Presenter, a 100 × 20 cell: centre 50.
    QTest::newRow("p bar 50") << 1 << 0 << 50.0 << 10 << 50 << 74;
    // 100 per cent is the 50 pixels on one side of the centre. So 50 covers 25 pixels, 50 to 74,
    // and 150 is cut to 100 and ends at 99.
    QTest::newRow("p bar 150 is 100") << 1 << 0 << 150.0 << 10 << 50 << 99;
    // 30 per cent of 50 is 15 pixels, 35 to 49. Column 50 belongs to the right side and stays
    // free.
    QTest::newRow("p bar -30 runs left") << 1 << 0 << -30.0 << 10 << 35 << 49;
    QTest::newRow("p bar 0 draws nothing") << 1 << 0 << 0.0 << 10 << -1 << -1;
    // NaN compares false with every number, so it has to end as nothing drawn rather than as a bar
    // at one end of the scale.
    QTest::newRow("p empty value draws nothing") << 1 << 0 << qQNaN() << 10 << -1 << -1;
    QTest::newRow("p point bar row") << 1 << 1 << 40.0 << 10 << 50 << 69;
    // The bar of 40 per cent ends before x 70. The square is 12 wide and ends there too, so it
    // begins at 70 - 12 = 58.
    QTest::newRow("p point square above the bar") << 1 << 1 << 40.0 << 5 << 58 << 69;
    QTest::newRow("p point nothing above the square") << 1 << 1 << 40.0 << 1 << -1 << -1;
    // Positive bars start at the left edge and use the full width, so 25 per cent is 25 pixels.
    // Row 0 is inked because the presenter keeps no margin.
    QTest::newRow("p positive 25") << 1 << 2 << 25.0 << 0 << 0 << 24;
    QTest::newRow("p positive -20 has no width") << 1 << 2 << -20.0 << 10 << -1 << -1;
    // The bar ends at x 1, where a square 12 wide would begin at -11. It is moved to 0 and covers
    // 0 to 11.
    QTest::newRow("p positive point 1 keeps inside") << 1 << 3 << 1.0 << 5 << 0 << 11;
    // Studio, the same cell: margin 1, inset 98 × 18 from x 1, centre 1 + 49.
    QTest::newRow("s bar -20") << 0 << 0 << -20.0 << 10 << 40 << 49;
    // Half of the inset is 49 pixels, so the capped bar covers 50 to 98 and leaves column 99 to
    // the margin. In the row before, 20 per cent is 9.8 pixels, which puts the left end at 40.2.
    QTest::newRow("s bar 150 is the half") << 0 << 0 << 150.0 << 10 << 50 << 98;
    QTest::newRow("s bar keeps the margin") << 0 << 0 << 100.0 << 0 << -1 << -1;
    // Half of the 98 pixels of the inset is 49, counted from x 1.
    QTest::newRow("s positive 50") << 0 << 2 << 50.0 << 10 << 1 << 49;
    QTest::newRow("s positive point 1 keeps inside") << 0 << 3 << 1.0 << 6 << 1 << 12;
  }
  void percentBars() {
    QFETCH(int, rules);
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(int, row);
    QFETCH(int, first);
    QFETCH(int, last);
    const TCellRules r = rules ? TCellRules::Presenter : TCellRules::Studio;
    const QImage image = Cell(QSize(100, 20), [&](QPainter& p, QRectF rect) {
      switch (kind) {
        case 0: model::DrawPercentBar(p, rect, kInk, value, r); break;
        case 1: model::DrawPercentPoint(p, rect, kInk, value, r); break;
        case 2: model::DrawPositiveBar(p, rect, kInk, value, r); break;
        default: model::DrawPositivePoint(p, rect, kInk, value, r); break;
      }
    });
    const auto span = InkedSpan(image, row);
    QCOMPARE(span.first, first);
    QCOMPARE(span.second, last);
  }

  void sparks() {
    // Values that are all 0 make a spark empty; a single 5 does not. Neither leaves ink in the
    // bottom row, where positive bars would stand.
    model::TGridSpark zeros;
    for (int i = 0; i < 3; ++i) zeros.Add(0, kInk);
    QVERIFY(zeros.Empty());
    model::TGridSpark one;
    one.Add(5, kInk);
    QVERIFY(!one.Empty());
    for (const model::TGridSpark* s : {&zeros, &one}) {
      const QImage image =
          Cell(QSize(40, 20), [&](QPainter& p, QRectF r) { model::DrawGridSpark(*s, model::clSparkBars, p, r); });
      QCOMPARE(InkedSpan(image, 19).first, -1);
    }
    // Positive values: bars stand on the bottom edge; no zero line.
    model::TGridSpark up;
    // The zero line gets a colour other than the bars, so that the two can be told apart.
    up.Color = QColor(0, 0, 255);
    up.Add(1, kInk);
    up.Add(2, kInk);
    QImage image =
        Cell(QSize(100, 20), [&](QPainter& p, QRectF r) { model::DrawGridSpark(up, model::clSparkBars, p, r); });
    Keep(image, "spark-bars");
    // n 2: b 30, g 13.33; bar 0 x 13.3 … 43.3 half high, bar 1 x 56.7 … 86.7 full high.
    QVERIFY(Inked(image, 20, 19));
    // Value 1 of a maximum of 2 fills half of the 20 rows, 10 to 19, so row 11 is inked and row 8
    // is white.
    QVERIFY(Inked(image, 20, 11));
    QVERIFY(White(image, 20, 8));
    QVERIFY(Inked(image, 70, 1));
    // Column 50 lies in the gap between the bars and column 5 before the first one, where a zero
    // line would show by itself.
    QVERIFY(White(image, 50, 19));
    QVERIFY(White(image, 5, 19));
    // Only negative values: the zero line lies at the top edge and is drawn.
    model::TGridSpark down;
    down.Color = QColor(0, 0, 255);
    down.Add(-1, kInk);
    down.Add(-2, kInk);
    image = Cell(QSize(100, 20), [&](QPainter& p, QRectF r) { model::DrawGridSpark(down, model::clSparkBars, p, r); });
    // Column 5 lies beside the bars, so the line is seen here alone. Below it the bars hang down,
    // -1 to half the height and -2 to the full height.
    QCOMPARE(image.pixelColor(5, 0), QColor(0, 0, 255));
    QVERIFY(Inked(image, 70, 18));
    QVERIFY(Inked(image, 20, 8));
    QVERIFY(White(image, 20, 12));
    // Lines: the segment takes the colour of its second point.
    model::TGridSpark lines;
    lines.Add(0, kInk);
    lines.Add(10, QColor(0, 160, 0));
    image =
        Cell(QSize(100, 20), [&](QPainter& p, QRectF r) { model::DrawGridSpark(lines, model::clSparkLines, p, r); });
    Keep(image, "spark-lines");
    // Tested by limits, since a line may be blended with the ground. White fails the limit for
    // red, and the first point's colour fails both.
    QVERIFY(image.pixelColor(50, 10).green() > 100);
    QVERIFY(image.pixelColor(50, 10).red() < 100);
    QVERIFY(White(image, 50, 2));
  }

  void columnHeader() {
    const QImage image = Cell(QSize(120, 30), [](QPainter& p, QRectF r) {
      model::DrawColumnHeader(p, r, "Amount", Qt::black, model::smAsc, Qt::AlignLeft);
    });
    Keep(image, "header-asc");
    QCOMPARE(image.pixelColor(119, 0), QColor(0xD3, 0xD3, 0xD3));
    // The triangle: side 10, right edge at 116, y 10 … 20; apex up.
    QCOMPARE(image.pixelColor(111, 18), QColor(0x80, 0x80, 0x80));
    // Near the apex the triangle is less than 1 pixel wide to each side of x 111, so column 107
    // shows the ground. In row 18 it is wide enough to cover 107, which is why the descending
    // header is tested with the rows exchanged.
    QCOMPARE(image.pixelColor(107, 11), QColor(0xD3, 0xD3, 0xD3));
    const QImage desc = Cell(QSize(120, 30), [](QPainter& p, QRectF r) {
      model::DrawColumnHeader(p, r, "", Qt::black, model::smDesc, Qt::AlignLeft);
    });
    QCOMPARE(desc.pixelColor(111, 11), QColor(0x80, 0x80, 0x80));
    QCOMPARE(desc.pixelColor(107, 18), QColor(0xD3, 0xD3, 0xD3));
  }

  void patterns() {
    QCOMPARE(model::CreatePatternBitmap(model::ptNone).pixelColor(3, 3).alpha(), 0);
    QCOMPARE(model::CreatePatternBitmap(model::ptEmpty).pixelColor(3, 3), QColor(Qt::white));
    QCOMPARE(model::CreatePatternBitmap(model::ptFilled).pixelColor(3, 3), QColor(Qt::black));
    const QImage cross = model::CreatePatternBitmap(model::ptCross);
    // The arms run through column 4 and row 4; the point 1, 1 lies in the open quarter between
    // them. Any shade darker than white is accepted as a line.
    QCOMPARE(cross.size(), QSize(8, 8));
    QVERIFY(cross.pixelColor(4, 1).lightness() < 255);
    QVERIFY(cross.pixelColor(1, 4).lightness() < 255);
    QCOMPARE(cross.pixelColor(1, 1), QColor(Qt::white));
    const QImage dark = model::CreatePatternBitmap(model::ptHorizontalDark);
    // The light line may lie in row 3 or row 4; the test accepts either.
    QVERIFY(dark.pixelColor(2, 4).lightness() > 0 || dark.pixelColor(2, 3).lightness() > 0);
    QCOMPARE(dark.pixelColor(2, 1), QColor(Qt::black));
    const QImage diagonal = model::CreatePatternBitmap(model::ptFDiagonal);
    QVERIFY(diagonal.pixelColor(3, 3).lightness() < 255);
    QCOMPARE(diagonal.pixelColor(6, 1), QColor(Qt::white));
    // The studio's brushes: empty is the ground, filled the ink, dark variants swap them.
    QImage s = Cell(QSize(16, 16), [](QPainter& p, QRectF r) {
      model::SetPatternBrush(p, model::ptEmpty, r.toRect(), kInk, QColor(0, 0, 255));
    });
    QCOMPARE(s.pixelColor(8, 8), QColor(0, 0, 255));
    s = Cell(QSize(16, 16),
             [](QPainter& p, QRectF r) { model::SetPatternBrush(p, model::ptFilled, r.toRect(), kInk, Qt::blue); });
    QVERIFY(Inked(s, 8, 8));
    s = Cell(QSize(16, 16), [](QPainter& p, QRectF r) {
      model::SetPatternBrush(p, model::ptHorizontalDark, r.toRect(), kInk, QColor(0, 0, 255));
    });
    int ink = 0, blue = 0;
    // The conditional picks the counter to raise. Whatever is not exactly blue counts as ink, so
    // the two add up to 16, and the dark pattern must show more ink than ground.
    for (int y = 0; y < 16; ++y) (Inked(s, 3, y) ? ink : s.pixelColor(3, y) == QColor(0, 0, 255) ? blue : ink) += 1;
    QVERIFY(ink > blue && blue > 0);
  }

  void pictures() {
    const QImage missing = model::MissingImageBitmap();
    QCOMPARE(missing.size(), QSize(64, 64));
    QCOMPARE(missing.pixelColor(32, 32), QColor(0x80, 0x80, 0x80));
    QCOMPARE(missing.pixelColor(32, 2).alpha(), 0);

    QImage colours(4, 1, QImage::Format_ARGB32);
    // Four cases in one row: opaque black, fully transparent, opaque white and a mixed colour.
    colours.setPixel(0, 0, 0xFF000000u);
    colours.setPixel(1, 0, 0x00000000u);
    colours.setPixel(2, 0, 0xFFFFFFFFu);
    colours.setPixel(3, 0, 0xFF102030u);
    QImage odd = colours;
    // With these flags opaque pixels get the lowest bit of blue set: 0x30 becomes 0x31, while 0xFF
    // has it already. The transparent pixel stays 0.
    model::ConvertBitmapColors(odd, false, true);
    QCOMPARE(odd.pixel(0, 0), 0xFF000001u);  // opaque black stays black
    QCOMPARE(odd.pixel(1, 0), 0u);
    QCOMPARE(odd.pixel(2, 0), 0xFFFFFFFFu);
    QCOMPARE(odd.pixel(3, 0), 0xFF102031u);
    QImage clear = colours;
    // The first flag makes opaque white fully transparent.
    model::ConvertBitmapColors(clear, true, true);
    QCOMPARE(clear.pixel(2, 0), 0u);
    QImage none;
    model::ConvertBitmapColors(none, true, true);
    QVERIFY(none.isNull());

    QImage crop(5, 6, QImage::Format_ARGB32);
    crop.fill(Qt::white);
    // Row 2 holds the last visible content. The transparent pixel in row 4 counts as blank like
    // the white ones, so rows 0 to 2 remain and a second call finds nothing to cut.
    crop.setPixel(2, 2, 0xFF0000FFu);
    crop.setPixel(1, 4, 0u);
    model::CropBitmapBottom(crop);
    QCOMPARE(crop.height(), 3);
    model::CropBitmapBottom(crop);
    QCOMPARE(crop.height(), 3);
    QImage blank(5, 6, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    model::CropBitmapBottom(blank);
    QCOMPARE(blank.height(), 0);
  }

  void miniPictures() {
    const QColor fuchsia(255, 0, 255);
    // Values 2 and -2: the zero line in the middle.
    QImage bars =
        model::DrawMiniBars(QSize(20, 20), false, {2, -2}, {client::kColorDefault, client::RGBColor(0, 0, 255)});
    Keep(bars, "mini-bars");
    // Each bar has 10 of the 20 columns, so x 4 tests the first and x 14 the second. The zero line
    // lies at row 10: 2 rises above it and -2 hangs below. The default colour is replaced by the
    // palette entry of the bar's place.
    QCOMPARE(bars.pixelColor(4, 2), model::PaletteQColor(0));
    QCOMPARE(bars.pixelColor(4, 12), fuchsia);
    QCOMPARE(bars.pixelColor(14, 12), QColor(0, 0, 255));
    QCOMPARE(bars.pixelColor(14, 8), fuchsia);
    // Eleven values draw ten.
    std::vector<double> eleven(11, 1.0);
    const QImage ten = model::DrawMiniBars(QSize(22, 10), false, eleven, {});
    QCOMPARE(ten.pixelColor(21, 5), fuchsia);
    // Ten bars of 2 pixels end at column 19, which belongs to palette entry 9; column 21 is
    // ground.
    QCOMPARE(ten.pixelColor(19, 5), model::PaletteQColor(9));
    QCOMPARE(model::DrawMiniBars(QSize(10, 10), false, {0, 0}, {}).pixelColor(2, 9), fuchsia);
    // The bounds in either order give the same picture; both 0 only the ground.
    QCOMPARE(model::DrawMiniBarsRange(QSize(20, 20), true, {4, -3}, 10, -5, {}),
             model::DrawMiniBarsRange(QSize(20, 20), true, {4, -3}, -5, 10, {}));
    const QImage ground = model::DrawMiniBarsRange(QSize(20, 20), false, {4}, 0, 0, {});
    QCOMPARE(ground.pixelColor(5, 15), fuchsia);
    // Two equal slices: the upper and the lower half circle.
    const QImage pie = model::DrawMiniPie(QSize(40, 40), false, {1, 0, 1},
                                          {client::RGBColor(255, 0, 0), 0, client::RGBColor(0, 0, 255)});
    Keep(pie, "mini-pie");
    // The value 0 gets no slice but keeps its place in the colour list, so the third value is
    // drawn in the third colour.
    QCOMPARE(pie.pixelColor(20, 8), QColor(255, 0, 0));
    QCOMPARE(pie.pixelColor(20, 32), QColor(0, 0, 255));
    QCOMPARE(pie.pixelColor(1, 1), fuchsia);
    const QImage whole = model::DrawMiniPie(QSize(40, 40), true, {5}, {client::RGBColor(0, 128, 0)});
    QCOMPARE(whole.pixelColor(20, 32), QColor(0, 128, 0));
  }

  void colourEncodingsAndSmallRules() {
    QCOMPARE(model::StudioColor(client::kColorDefault, Qt::red), QColor(Qt::red));
    QCOMPARE(model::StudioColor(client::RGBColor(1, 2, 3), Qt::red), QColor(1, 2, 3));
    QCOMPARE(model::StudioColor(client::kColorNone, Qt::red).alpha(), 0);
    QCOMPARE(model::ToStudioColor(QColor(1, 2, 3)), client::RGBColor(1, 2, 3));
    // As a presenter value, opaque black stands for the default and gives the second argument. In
    // other values the top byte is the alpha, as the next check shows with 0x80.
    QCOMPARE(model::PresenterColor(0xFF000000u, Qt::red), QColor(Qt::red));
    QCOMPARE(model::PresenterColor(0x80102030u, Qt::red), QColor(0x10, 0x20, 0x30, 0x80));
    QCOMPARE(model::ToPresenterColor(QColor(0x10, 0x20, 0x30)), 0xFF102030u);
    QCOMPARE(model::PaletteQColor(33), QColor(0xED, 0x7D, 0x31));
    QCOMPARE(model::ArrowSizePixels(model::as40), 40);
    // A size it does not know falls back to 32.
    QCOMPARE(model::ArrowSizePixels(99), 32);
    QRect a(0, 0, 30, 10), b(0, 0, 50, 30);
    // The function changes the rectangle in place and returns the margin it took. A cell of 50 ×
    // 30 loses 2 on each side: 50 - 4 = 46 and 30 - 4 = 26.
    QCOMPARE(model::InsetCellRect(a), 0);
    QCOMPARE(model::InsetCellRect(b), 2);
    QCOMPARE(b, QRect(2, 2, 46, 26));
    QCOMPARE(model::ColumnLayoutNames().size(), 9);
    // The names are indexed by the enum's value, so both must keep the same order.
    QCOMPARE(model::PatternNames().at(model::ptVerticalDark), QString("ptVerticalDark"));
  }
};

// Supplies main and runs the private slots. The moc file has to be included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(CellDrawingTest)
#include "CellDrawingTest.moc"
