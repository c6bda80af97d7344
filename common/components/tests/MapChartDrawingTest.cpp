// The map chart's pictures on templates drawn here: what preparing a template leaves of each
// pixel in both programs, which colour a value gets (ranges, thresholds, divisions, the default
// colours), and which pixels the recolouring paints: one region per area, regions shared by two
// areas, areas on the background, labels.
#include <QFontMetrics>
#include <QtTest>
#include <cmath>
#include <limits>

#include "MapChart/MapChartDrawing.h"
#include "zelq/client/Colors.h"

using namespace zelq;
using namespace zelq::components;

namespace {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

std::uint32_t StudioPixel(const QImage& iImage, int iX, int iY) { return TemplateKey(iImage, iX, iY, mpStudio); }

// A studio template of 40 x 20: left half region A (red 11), right half region B (red 21), a
// white column at x = 20, and region A again in the bottom-right corner square.
QImage TwoRegions() {
  QImage image(40, 20, QImage::Format_RGB888);
  image.fill(QColor(11, 100, 50));
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) image.setPixelColor(x, y, QColor(21, 30, 40));
  for (int y = 0; y < 20; ++y) image.setPixelColor(20, y, Qt::white);
  for (int y = 15; y < 20; ++y)
    for (int x = 35; x < 40; ++x) image.setPixelColor(x, y, QColor(11, 100, 50));
  return image;
}

TMapChartRecords Records(std::initializer_list<std::pair<QString, double>> iRows) {
  TMapChartRecords records;
  for (const auto& [reference, value] : iRows) {
    records.References.push_back(reference);
    records.Values.push_back(value);
  }
  return records;
}

TMapChartLook StudioLook() {
  TMapChartLook look;
  look.Colors = DefaultMapChartColors(mpStudio);
  return look;
}

}  // namespace

class MapChartDrawingTest : public QObject {
  Q_OBJECT
private slots:
  void studioTemplatePreparation_data() {
    QTest::addColumn<QColor>("drawn");
    QTest::addColumn<QColor>("prepared");
    QTest::newRow("even red loses one") << QColor(10, 20, 30) << QColor(9, 20, 30);
    QTest::newRow("black becomes red 1") << QColor(0, 0, 0) << QColor(1, 0, 0);
    QTest::newRow("white stays") << QColor(255, 255, 255) << QColor(255, 255, 255);
    QTest::newRow("odd red stays") << QColor(11, 20, 30) << QColor(11, 20, 30);
    QTest::newRow("even green and blue stay") << QColor(7, 254, 0) << QColor(7, 254, 0);
    QTest::newRow("red 254") << QColor(254, 254, 254) << QColor(253, 254, 254);
    QTest::newRow("transparent reads as white") << QColor(0, 0, 0, 0) << QColor(255, 255, 255);
  }
  void studioTemplatePreparation() {
    QFETCH(QColor, drawn);
    QFETCH(QColor, prepared);
    // Drawn in another format, so the conversion to 24 bits is part of the case.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(drawn);
    CheckTemplate(image);
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) QCOMPARE(image.pixelColor(x, y), prepared);
    QImage empty;
    CheckTemplate(empty);
    QVERIFY(empty.isNull());
  }

  void presenterTemplatePreparation_data() {
    QTest::addColumn<uint>("drawn");
    QTest::addColumn<bool>("whiteToTransparent");
    QTest::addColumn<uint>("prepared");
    QTest::newRow("even made odd") << 0xFF0A141Eu << false << 0xFF0A141Fu;
    QTest::newRow("opaque black made odd") << 0xFF000000u << false << 0xFF000001u;
    QTest::newRow("odd stays") << 0xFF0A1411u << false << 0xFF0A1411u;
    QTest::newRow("transparent stays") << 0x00000000u << false << 0x00000000u;
    QTest::newRow("white kept") << 0xFFFFFFFFu << false << 0xFFFFFFFFu;
    QTest::newRow("white made transparent") << 0xFFFFFFFFu << true << 0x00000000u;
  }
  void presenterTemplatePreparation() {
    QFETCH(uint, drawn);
    QFETCH(bool, whiteToTransparent);
    QFETCH(uint, prepared);
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(drawn));
    PrepareTemplate(image, mpPresenter, whiteToTransparent);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(uint(image.pixel(1, 1)), prepared);
  }

  void itemColours_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<double>("greater");
    QTest::addColumn<double>("less");
    QTest::addColumn<double>("divisor");
    QTest::addColumn<bool>("ranges");
    QTest::addColumn<QString>("colour");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ranges: 10..20 -> R1, 15..30 -> R2 (overlapping; the first wins).
    QTest::newRow("no record") << 0.0 << false << 0.0 << 0.0 << 1.0 << true << "Empty";
    QTest::newRow("range min included") << 10.0 << true << 0.0 << 0.0 << 1.0 << true << "R1";
    QTest::newRow("range max included") << 20.0 << true << 0.0 << 0.0 << 1.0 << true << "R1";
    QTest::newRow("overlap first wins") << 15.0 << true << 0.0 << 0.0 << 1.0 << true << "R1";
    QTest::newRow("second range") << 25.0 << true << 0.0 << 0.0 << 1.0 << true << "R2";
    QTest::newRow("NaN in no range, greater") << nan << true << 0.0 << 0.0 << 1.0 << true << "Greater";
    QTest::newRow("thresholds 0/0: zero") << 0.0 << true << 0.0 << 0.0 << 1.0 << false << "Greater";
    QTest::newRow("thresholds 0/0: positive") << 7.0 << true << 0.0 << 0.0 << 1.0 << false << "Greater";
    QTest::newRow("thresholds 0/0: negative") << -0.5 << true << 0.0 << 0.0 << 1.0 << false << "Less";
    QTest::newRow("between: default") << 5.0 << true << 10.0 << 0.0 << 1.0 << false << "Default";
    QTest::newRow("at less") << 0.0 << true << 10.0 << 0.0 << 1.0 << false << "Less";
    QTest::newRow("dvThousand 2.5 vs 2000") << 2.5 << true << 2000.0 << 0.0 << 1000.0 << false << "Greater";
    QTest::newRow("dvThousand 1.5 vs 2000") << 1.5 << true << 2000.0 << 0.0 << 1000.0 << false << "Default";
    QTest::newRow("bounds not divided") << 15.0 << true << 0.0 << 0.0 << 1000.0 << true << "R1";
  }
  void itemColours() {
    QFETCH(double, value);
    QFETCH(bool, hasValue);
    QFETCH(double, greater);
    QFETCH(double, less);
    QFETCH(double, divisor);
    QFETCH(bool, ranges);
    QFETCH(QString, colour);
    for (const TMapChartProgram program : {mpStudio, mpPresenter}) {
      TMapChartColors colors = DefaultMapChartColors(program);
      colors.GreaterValue = greater;
      colors.LessValue = less;
      colors.Divisor = divisor;
      const std::uint32_t r1 = program == mpStudio ? Rgb(1, 2, 3) : 0xFF010203u;
      const std::uint32_t r2 = program == mpStudio ? Rgb(4, 5, 6) : 0xFF040506u;
      if (ranges) colors.Ranges = {{10, 20, r1}, {15, 30, r2}};
      const QHash<QString, std::uint32_t> expected{{"Empty", colors.EmptyColor},
                                                   {"Default", colors.DefaultColor},
                                                   {"Greater", colors.GreaterColor},
                                                   {"Less", colors.LessColor},
                                                   {"R1", r1},
                                                   {"R2", r2}};
      QCOMPARE(ItemColor(colors, hasValue ? &value : nullptr, program), expected.value(colour));
    }
  }

  void defaultColourConstantAndEvenFills() {
    // The studio's default colour constant on a range paints DefaultColor, not black.
    TMapChartColors colors = DefaultMapChartColors(mpStudio);
    colors.Ranges = {{0, 100, client::kColorDefault}};
    const double v = 50;
    QCOMPARE(ItemColor(colors, &v, mpStudio), std::uint32_t(49663));
    // ... and on DefaultColor itself it stands for the studio's own default.
    colors.Ranges.clear();
    colors.DefaultColor = client::kColorDefault;
    colors.GreaterValue = 100;
    colors.LessValue = 0;
    QCOMPARE(ItemColor(colors, &v, mpStudio), std::uint32_t(49663));
    // Fills as they reach the pixel.
    QCOMPARE(EvenColor(49663, mpStudio), Rgb(254, 193, 0));
    QCOMPARE(EvenColor(0xFFFFFF, mpStudio), Rgb(254, 254, 254));
    QCOMPARE(EvenColor(0x12FFFFFF, mpStudio), Rgb(254, 254, 254));
    QCOMPARE(EvenColor(0xFFFFC100u, mpPresenter), 0xFFFFC100u);
    QCOMPARE(EvenColor(0xFFFFFFFFu, mpPresenter), 0xFFFEFEFEu);
    QCOMPARE(EvenColor(0xFF00B051u, mpPresenter), 0xFF00B050u);
  }

  void recolouredRegions() {
    QImage prepared = TwoRegions();
    CheckTemplate(prepared);
    TMapChartLook look = StudioLook();
    look.Colors.GreaterValue = 100;
    look.Colors.LessValue = 0;  // 50 -> default colour
    const TMapChartRecords records = Records({{"North=The North", 50}, {"South", 500}, {"East", -4}});
    // North on A decides A; East also on A (second on the same colour) gets nothing of its own;
    // South on B; West on the white column; Far outside the picture.
    const std::vector<TMapChartArea> areas{
        {"North", 2, 2}, {"east", 38, 18}, {"South", 30, 5}, {"West", 20, 3}, {"Far", 40, 0}};
    const QImage picture = DrawMapChart(prepared, areas, records, look, mpStudio);
    QCOMPARE(picture.format(), QImage::Format_RGB888);
    struct TPixel {
      int X, Y;
      std::uint32_t Color;
    };
    const TPixel table[] = {
        {0, 0, Rgb(254, 193, 0)},     // A: North's 50 between the thresholds, default colour made even
        {19, 19, Rgb(254, 193, 0)},   // A everywhere
        {37, 17, Rgb(254, 193, 0)},   // A's corner square, where East sits, takes North's colour
        {25, 10, Rgb(0, 176, 80)},    // B: South's 500, greater colour
        {20, 3, Rgb(255, 255, 255)},  // white never painted
    };
    for (const TPixel& p : table) QCOMPARE(StudioPixel(picture, p.X, p.Y), p.Color);
    // Painting again from the picture changes nothing: fills are even.
    QImage again = picture;
    RecolourMapChart(again,
                     MapChartTable(
                         picture, areas, [](const QString&) { return Rgb(1, 1, 1); }, mpStudio),
                     mpStudio);
    QCOMPARE(again, picture);
    // The template stays as it was.
    QCOMPARE(StudioPixel(prepared, 0, 0), Rgb(11, 100, 50));
  }

  void areaWithoutRecordOrColumn() {
    QImage prepared = TwoRegions();
    CheckTemplate(prepared);
    TMapChartLook look = StudioLook();
    look.Labels = mlCaption;
    TMapChartRecords records = Records({{"North", 50}});
    const std::vector<TMapChartArea> areas{{"North", 2, 2}, {"South", 30, 5}};
    QImage picture = DrawMapChart(prepared, areas, records, look, mpStudio);
    QCOMPARE(StudioPixel(picture, 30, 10), Rgb(128, 128, 128));  // South has no record: EmptyColor
    QCOMPARE(StudioPixel(picture, 10, 18), Rgb(0, 176, 80));
    // A colouring value that cannot be resolved: every area empty, and no labels.
    records.HasColumn = false;
    picture = DrawMapChart(prepared, areas, records, look, mpStudio);
    QCOMPARE(StudioPixel(picture, 2, 2), Rgb(128, 128, 128));
    QCOMPARE(StudioPixel(picture, 30, 5), Rgb(128, 128, 128));
  }

  void labels() {
    QCOMPARE(MapChartLabelText(mlValue, "1.50", "North"), QString("1.50"));
    QCOMPARE(MapChartLabelText(mlCaption, "1.50", "North"), QString("North"));
    QCOMPARE(MapChartLabelText(mlValueCaption, "1.50", "North"), QString("1.50 (North)"));
    QCOMPARE(MapChartLabelText(mlCaptionValue, "1.50", "North"), QString("North (1.50)"));
    QImage prepared(200, 60, QImage::Format_RGB888);
    prepared.fill(QColor(11, 100, 50));
    CheckTemplate(prepared);
    TMapChartLook look = StudioLook();
    look.Labels = mlCaptionValue;
    QStringList formatted;
    look.Format = [&](double v) {
      formatted << QString::number(v);
      return QString::number(v, 'f', 2);
    };
    // The second area on the same region still gets its label; the one without a record none.
    const TMapChartRecords records = Records({{"N=North", 1.5}, {"S=South", 2}});
    const QImage picture =
        DrawMapChart(prepared, {{"N", 40, 30}, {"S", 150, 30}, {"X", 100, 10}}, records, look, mpStudio);
    QCOMPARE(formatted, QStringList({"1.5", "2"}));
    // The label box is filled with the studio's even white around its centre.
    const QFontMetrics metrics(look.Font);
    const int left = 150 - metrics.horizontalAdvance("South (2.00)") / 2;
    QCOMPARE(StudioPixel(picture, left, 30 - metrics.height() / 2), Rgb(254, 254, 254));
    QCOMPARE(StudioPixel(picture, 100, 10), EvenColor(5287936, mpStudio));
    // The presenter fills with opaque white only when asked.
    QImage argb(200, 60, QImage::Format_ARGB32);
    argb.fill(QColor::fromRgba(0xFF0B6433u));
    look.Colors = DefaultMapChartColors(mpPresenter);
    look.LabelsBackground = false;
    QImage plain = DrawMapChart(argb, {{"N", 40, 30}}, records, look, mpPresenter);
    QCOMPARE(uint(plain.pixel(2, 2)), 0xFF00B050u);
    const int nleft = 40 - metrics.horizontalAdvance("North (1.50)") / 2;
    QCOMPARE(uint(plain.pixel(nleft, 30 - metrics.height() / 2)), 0xFF00B050u);
    look.LabelsBackground = true;
    plain = DrawMapChart(argb, {{"N", 40, 30}}, records, look, mpPresenter);
    QCOMPARE(uint(plain.pixel(nleft, 30 - metrics.height() / 2)), 0xFFFFFFFFu);
  }

  void presenterRecolouring() {
    // Region keys are odd ARGB values; opaque white and transparent are background.
    QImage image(30, 10, QImage::Format_ARGB32);
    image.fill(QColor::fromRgba(0xFF102031u));
    for (int x = 10; x < 20; ++x)
      for (int y = 0; y < 10; ++y) image.setPixel(x, y, 0xFFFFFFFFu);
    for (int x = 20; x < 30; ++x)
      for (int y = 0; y < 10; ++y) image.setPixel(x, y, 0x00000000u);
    TMapChartLook look;
    look.Colors = DefaultMapChartColors(mpPresenter);
    look.Colors.GreaterValue = 10;
    look.Colors.LessValue = 0;
    const QImage picture = DrawMapChart(image, {{"A", 1, 1}, {"W", 12, 1}, {"T", 25, 1}},
                                        Records({{"A", 5}, {"W", 50}, {"T", 50}}), look, mpPresenter);
    QCOMPARE(uint(picture.pixel(5, 5)), 0xFFFFC100u);  // default colour, already even
    QCOMPARE(uint(picture.pixel(15, 5)), 0xFFFFFFFFu);
    QCOMPARE(uint(picture.pixel(25, 5)), 0x00000000u);
  }

  void recordLookup() {
    const TMapChartRecords records = Records({{"North=One", 1}, {"NORTH=Two", 2}, {" South", 3}, {"a=b=c", 4}});
    const TMapChartIndex index(&records);
    QCOMPARE(index.Find("north"), 0);  // first record, letters without case
    QCOMPARE(index.Caption(0), QString("One"));
    QCOMPARE(index.Find("South"), -1);  // not trimmed
    QCOMPARE(index.Find(" SOUTH"), 2);
    QCOMPARE(index.Caption(2), QString(" South"));
    QCOMPARE(index.Find("A"), 3);
    QCOMPARE(index.Caption(3), QString("b=c"));
    QCOMPARE(index.Value(3), 4.0);
  }
};

QTEST_MAIN(MapChartDrawingTest)
#include "MapChartDrawingTest.moc"
