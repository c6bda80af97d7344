// The presenter's tile: its direct links over a table that a scripted server filled, the colour
// thresholds, the spark, what it paints, the drops, the click action and the file form.
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "Button/ButtonActions.h"
#include "DataViews/Table.h"
#include "DataViewsSupport.h"
#include "Navigation/Tile.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Language.h"

using namespace zelq;
using namespace zelq::presenter;
using namespace zelq::presenter::testing;

namespace {

const char* const kGolden = ZELQ_SOURCE_DIR "/presenter/components/tests/data/Tile.txt";

constexpr std::uint32_t kGreen = 0xFF00A000u, kRed = 0xFFC00000u, kUnset = 0xFF000000u, kBlue = 0xFF1BA1E2u;
qlonglong Argb(std::uint32_t iColor) { return qlonglong(std::int32_t(iColor)); }

// Region (dimension), Channel (text), Quantity and Revenue (numbers).
TReplyTable ChannelsReply(double iRevenue = 40.0) {
  return {{{"Region", "String"}, {"Channel", "String"}, {"Quantity", "Double"}, {"Revenue", "Double"}},
          {{std::string("N=North"), std::string("Web"), 1.0, 10.0},
           {std::string("S=South"), std::string("Shop"), 2.0, 20.0},
           {std::string("N=North"), std::string("Shop"), 4.0, iRevenue},
           {std::string("S=South"), std::string("Web"), 8.0, 80.0}}};
}

struct TWorld {
  THost Host;
  std::unique_ptr<model::TFrame> Frame = NewPresenterFrame();
  TIntTable* Table = nullptr;
  TIntTile* Tile = nullptr;
  TWorld() {
    Frame->SetName("Frame_1");
    Host.Server.Answer("^CONSOLIDATE RECORDS$", ChannelsReply());
    Table = static_cast<TIntTable*>(Frame->CreateComponent("TIntTable", *Frame));
    Table->SetName("TableSales");
    Table->SetValue("Table", "Sales");
    Table->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    Table->AddColumn(client::fkString, client::fcSum, "Channel", "");
    Table->AddColumn(client::fkDouble, client::fcSum, "Quantity", "");
    Table->AddColumn(client::fkDouble, client::fcSum, "Revenue", "");
    for (TIntTableColumn* c : Table->TableColumns()) c->SetValue("Enabled", true);
    Tile = static_cast<TIntTile*>(Frame->CreateComponent("TIntTile", *Frame));
    Tile->SetName("Tile1");
  }
  void Link(const QString& iPath, const QString& iKind, const QString& iName, const QString& iField,
            const QStringList& iFilters = {}, const QString& iFormat = "#,##0") {
    Tile->SetValue(iPath + ".Kind", iKind);
    Tile->SetValue(iPath + ".Name", iName);
    Tile->SetValue(iPath + ".Field", iField);
    Tile->SetValue(iPath + ".Filters", iFilters);
    Tile->SetValue(iPath + ".Format", iFormat);
  }
  void Activate() {
    Table->SetValue("Active", true);
    QVERIFY(Table->IsActive());
  }
  QString Text(int i) const { return Tile->Value("Text" + QString::number(i)).toString(); }
};

// A host that records the worksheets a click opens.
struct TRecordingActions : components::TActionHost {
  THost& Host;
  QStringList Opened;
  explicit TRecordingActions(THost& iHost, QObject* iParent)
      : TActionHost(widgets::prPresenter, iParent), Host(iHost) {}
  pickers::TPickerContext Pickers() const override {
    return {&Host.Runner, &Host.Server.Connection, &Host.Prompt, pickers::dpPresenter};
  }
  bool OpenWorksheet(const QString& iFile) override {
    Opened << iFile;
    return true;
  }
};

// How many pixels of the rectangle are close to the colour.
int Pixels(const QImage& iImage, const QRect& iRect, QColor iColor) {
  int n = 0;
  for (int y = iRect.top(); y <= iRect.bottom(); ++y)
    for (int x = iRect.left(); x <= iRect.right(); ++x) {
      const QColor c = iImage.pixelColor(x, y);
      if (std::abs(c.red() - iColor.red()) + std::abs(c.green() - iColor.green()) + std::abs(c.blue() - iColor.blue()) <
          24)
        ++n;
    }
  return n;
}

}  // namespace

class TileTest : public QObject {
  Q_OBJECT
private slots:
  // The table's new result reaches the tile's links through the notice it sends; a link reads
  // the sum, value or count of its filtered records, formatted, or the table's failure text.
  void linksShowTheTablesDirectValues() {
    QLocale::setDefault(QLocale::English);
    TWorld w;
    w.Link("Text1Link", "dkSum", "TableSales", "Quantity", {"Channel=Shop"});
    w.Link("Text2Link", "dkSum", "tablesales", "Revenue", {}, "#,##0.0");
    w.Link("Text3Link", "dkValue", "TableSales", "Channel", {"Region=South"});
    w.Link("Text4Link", "dkCount", "TableSales", "Revenue", {"Region=N"});
    w.Tile->SetValue("Text4Link.UseName", true);
    w.Link("Text5Link", "dkSum", "TableSales", "Revenue", {"Region=North"});
    w.Tile->SetValue("Text6", "fixed");
    // Inactive: every linked text says so, the unlinked one stays.
    w.Tile->UpdateLinks();
    QCOMPARE(w.Text(1), QString("#Inactive"));
    QCOMPARE(w.Text(6), QString("fixed"));
    w.Activate();
    QCOMPARE(w.Text(1), QString("6"));
    QCOMPARE(w.Text(2), QString("150.0"));
    QCOMPARE(w.Text(3), QString("Shop"));
    QCOMPARE(w.Text(4), QString("2"));  // item names: N
    QCOMPARE(w.Text(5), QString("50"));
    QCOMPARE(w.Text(6), QString("fixed"));
    // 1234.6 in "#,##0".
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", ChannelsReply(1224.6));
    w.Table->Connect();
    QCOMPARE(w.Text(5), QString("1,235"));
    QCOMPARE(w.Tile->Link(5).Value.AsDouble(), 1234.6);
    QCOMPARE(w.Tile->Link(5).Caption(), QString("TableSales=Revenue"));
  }

  // A notice naming another component changes nothing; a missing component keeps the last
  // value; one that is no data component empties the text.
  void noticesAndMissingComponents() {
    TWorld w;
    w.Link("Text1Link", "dkSum", "TableSales", "Quantity");
    w.Link("Text2Link", "dkSum", "TableSales", "Revenue");
    w.Link("Text3Link", "dkSum", "Tile1", "Quantity");
    w.Tile->SetValue("Text3", "not data");
    w.Tile->SetValue("SparkLink", "TableSales=Quantity");
    w.Activate();
    QCOMPARE(w.Text(1), QString("15"));
    QCOMPARE(w.Text(2), QString("150"));
    QCOMPARE(w.Text(3), QString());
    // The second link's component goes away: it keeps its last value.
    w.Tile->SetValue("Text2Link.Name", "Nobody");
    QCOMPARE(w.Tile->Spark().Count(), 4);
    w.Link("Text5Link", "dkSum", "TableSales", "Revenue");
    w.Tile->UpdateLinks();
    QCOMPARE(w.Text(5), QString("150"));
    // A new result while the worksheet loads is not taken...
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", ChannelsReply(1000));
    w.Frame->SetLoading(true);
    w.Table->Connect();
    w.Frame->SetLoading(false);
    QCOMPARE(w.Text(5), QString("150"));
    // ...nor on a notice about another component.
    model::SendLocalMessageEx(model::mkDirectRefresh, w.Frame.get(), "Other", {"TIntTile"});
    QCOMPARE(w.Text(5), QString("150"));
    QCOMPARE(w.Tile->Spark().Count(), 4);
    model::SendLocalMessageEx(model::mkDirectRefresh, w.Frame.get(), " tablesales ", {"TIntTile"});
    QCOMPARE(w.Text(5), QString("1,110"));
    QCOMPARE(w.Text(2), QString("150"));
    QCOMPARE(w.Tile->Link(2).Value.AsDouble(), 150.0);
  }

  // The draw colour by the colour link's value and the two thresholds.
  void thresholdsChooseTheColour_data() {
    QTest::addColumn<double>("greater");
    QTest::addColumn<double>("less");
    QTest::addColumn<uint>("greaterColor");
    QTest::addColumn<uint>("lessColor");
    QTest::addColumn<double>("revenue");  // the sum is this + 110
    QTest::addColumn<uint>("drawn");
    QTest::newRow("at greater") << 100.0 << 50.0 << uint(kGreen) << uint(kRed) << -10.0 << uint(kGreen);
    QTest::newRow("between") << 100.0 << 50.0 << uint(kGreen) << uint(kRed) << -35.0 << uint(kBlue);
    QTest::newRow("at less") << 100.0 << 50.0 << uint(kGreen) << uint(kRed) << -60.0 << uint(kRed);
    QTest::newRow("less not set") << 100.0 << 50.0 << uint(kGreen) << uint(kUnset) << -60.0 << uint(kBlue);
    QTest::newRow("greater not set") << 100.0 << 50.0 << uint(kUnset) << uint(kRed) << 0.0 << uint(kBlue);
    QTest::newRow("0/0 at zero") << 0.0 << 0.0 << uint(kGreen) << uint(kRed) << -110.0 << uint(kGreen);
    QTest::newRow("0/0 negative") << 0.0 << 0.0 << uint(kGreen) << uint(kRed) << -111.0 << uint(kRed);
  }
  void thresholdsChooseTheColour() {
    QFETCH(double, greater);
    QFETCH(double, less);
    QFETCH(uint, greaterColor);
    QFETCH(uint, lessColor);
    QFETCH(double, revenue);
    QFETCH(uint, drawn);
    TWorld w;
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", ChannelsReply(revenue));
    w.Tile->SetValue("GreaterValue", greater);
    w.Tile->SetValue("LessValue", less);
    w.Tile->SetValue("GreaterColor", Argb(greaterColor));
    w.Tile->SetValue("LessColor", Argb(lessColor));
    // Without a link the tile's own colour, whatever the thresholds.
    QCOMPARE(w.Tile->DrawColor(), kBlue);
    w.Link("ColorLink", "dkSum", "TableSales", "Revenue");
    w.Activate();
    QCOMPARE(w.Tile->DrawColor(), std::uint32_t(drawn));
    // A text value (here the table's failure) gives the tile's own colour.
    w.Table->SetValue("Active", false);
    w.Tile->UpdateLinks();
    QCOMPARE(w.Tile->DrawColor(), kBlue);
  }

  // The spark: a number column's values in record order; nothing for a text column, a link
  // without "=", a component that is no table, or values that are all 0.
  void sparkFromATableColumn_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("numbers") << "TableSales=Quantity" << 4 << true;
    QTest::newRow("any case") << "tablesales=revenue" << 4 << true;
    QTest::newRow("text column") << "TableSales=Channel" << 0 << false;
    QTest::newRow("no field") << "TableSales" << 0 << false;
    QTest::newRow("no table") << "Tile1=Quantity" << 0 << false;
    QTest::newRow("missing") << "Gone=Quantity" << 0 << false;
  }
  void sparkFromATableColumn() {
    QFETCH(QString, link);
    QFETCH(int, count);
    QFETCH(bool, drawn);
    TWorld w;
    w.Activate();
    w.Tile->SetValue("SparkLink", link);
    QCOMPARE(w.Tile->Spark().Count(), count);
    QCOMPARE(!w.Tile->Spark().Empty(), drawn);
    if (count == 4 && link.endsWith("Quantity")) {
      const std::vector<double> expected{1, 2, 4, 8};
      for (int i = 0; i < 4; ++i) QCOMPARE(w.Tile->Spark().Item(i).Value, expected[std::size_t(i)]);
      QCOMPARE(w.Tile->Spark().Item(0).Color, QColor(Qt::white));
    }
  }

  void sparkOfZerosIsNotDrawn() {
    TWorld w;
    w.Host.Server.Answer(
        "^CONSOLIDATE RECORDS$",
        TReplyTable{{{"Region", "String"}, {"Channel", "String"}, {"Quantity", "Double"}, {"Revenue", "Double"}},
                    {{std::string("N=North"), std::string("Web"), 0.0, 0.0}}});
    w.Activate();
    w.Tile->SetValue("SparkLink", "TableSales=Quantity");
    QCOMPARE(w.Tile->Spark().Count(), 1);
    QVERIFY(w.Tile->Spark().Empty());
  }

  // The ground in the draw colour, white texts at their corners, the spark between them.
  void paintsTextsAndSpark() {
    TWorld w;
    model::TRecordingDesignHost design;
    w.Tile->Init(design);
    QCOMPARE(w.Text(1), model::LnStr("Tile"));
    QCOMPARE(w.Tile->Value("Text3Size").toDouble(), 14.0);
    QCOMPARE(w.Tile->Value("Text6Size").toDouble(), 12.0);
    for (int i = 1; i <= 6; ++i) w.Tile->SetValue("Text" + QString::number(i), "T" + QString::number(i) + "WWW");
    w.Tile->SetValue("Text2Size", 30.0);
    w.Activate();
    w.Tile->SetValue("SparkLink", "TableSales=Quantity");
    TTileView view(*w.Tile, nullptr);
    view.resize(320, 200);
    const QImage image = view.grab().toImage();
    image.save(Pictures() + "/tile.png");
    const QColor blue = QColor::fromRgba(kBlue);
    QCOMPARE(image.pixelColor(2, 2), blue);
    QCOMPARE(image.pixelColor(318, 198), blue);
    std::array<QString, 6> texts;
    std::array<QFont, 6> fonts;
    for (int i = 0; i < 6; ++i) {
      texts[std::size_t(i)] = w.Text(i + 1);
      fonts[std::size_t(i)] = view.font();
      const double size = w.Tile->Value("Text" + QString::number(i + 1) + "Size").toDouble();
      fonts[std::size_t(i)].setPixelSize(int(size));
    }
    const TTilePlaces places = PlaceTile(view.size(), texts, fonts);
    QCOMPARE(places.Texts[0].topLeft(), QPoint(5, 5));
    QCOMPARE(places.Texts[2].right(), 320 - 5 - 1);
    QCOMPARE(places.Texts[5].bottom(), 200 - 5 - 1);
    QVERIFY(std::abs(places.Texts[1].center().x() - 160) <= 1);
    // The spark starts below the tallest top text (the large centre one).
    QCOMPARE(places.Spark.top(), places.Texts[1].height() + 10);
    QCOMPARE(places.Spark.bottom(), 200 - (places.Texts[3].height() + 10) - 1);
    for (const QRect& r : places.Texts) QVERIFY(Pixels(image, r, Qt::white) > 10);
    QVERIFY(Pixels(image, places.Spark, Qt::white) > places.Spark.width() * places.Spark.height() / 8);
    // What the driver is shown.
    const QJsonObject tile = view.ShownData().value("tiles").toArray().at(0).toObject();
    QCOMPARE(tile.value("name").toString(), QString("Tile1"));
    QCOMPARE(tile.value("texts").toArray().at(1).toString(), QString("T2WWW"));
    QCOMPARE(tile.value("color").toString(), QString("#1ba1e2"));
    QCOMPARE(tile.value("rect").toArray(), (QJsonArray{0, 0, 320, 200}));
    // A long text stays inside a narrow tile, the spark room shrinks to nothing without harm.
    w.Tile->SetValue("Text1", QString(60, 'W'));
    view.resize(60, 40);
    const QImage narrow = view.grab().toImage();
    texts[0] = w.Text(1);
    const TTilePlaces tight = PlaceTile(QSize(60, 40), texts, fonts);
    QCOMPARE(tight.Texts[0].left(), 0);
    QVERIFY(!narrow.isNull());
  }

  // Drops: a worksheet file makes the tile open it with its name as Text1; a chart or another
  // component that may go on tiles becomes Parameter1; others are refused.
  void dropsAndTheClickAction() {
    TWorld w;
    model::TDropSource file{model::dkServerFile, nullptr, {}};
    QVERIFY(w.Tile->AcceptsDrop(file));
    const model::TDropSource table{model::dkComponent, &w.Table->Class(), {}};
    QVERIFY(w.Tile->AcceptsDrop(table));
    const model::TDropSource tile{model::dkComponent, &w.Tile->Class(), {}};
    QVERIFY(!w.Tile->AcceptsDrop(tile));
    auto* chart = w.Frame->CreateComponent("TIntChart", *w.Frame);
    QVERIFY(chart);
    QVERIFY(w.Tile->AcceptsDrop({model::dkComponent, &chart->Class(), {}}));
    QVERIFY(w.Tile->DropNode("Filter", chart->Name(), {}, {}));
    QCOMPARE(w.Tile->Value("Parameter1").toString(), chart->Name());
    QVERIFY(w.Tile->DropNode("Filter", "TableSales", {}, {}));
    QCOMPARE(w.Tile->Value("Parameter1").toString(), QString("TableSales"));
    QVERIFY(!w.Tile->DropNode("Filter", "Tile1", {}, {}));
    QVERIFY(w.Tile->DropNode("File", "Reports\\Sales", {}, {}));
    QCOMPARE(w.Tile->Value("Action").toString(), QString("baOpen"));
    QCOMPARE(w.Tile->Value("Parameter1").toString(), QString("Reports\\Sales"));
    QCOMPARE(w.Text(1), QString("Sales"));
    QVERIFY(w.Frame->Modified());
    // A click in run mode opens it; in design mode the designer has the press.
    QWidget window;
    auto* actions = new TRecordingActions(w.Host, &window);
    auto* view = new TTileView(*w.Tile, &window);
    view->resize(100, 80);
    QTest::mouseClick(view, Qt::LeftButton);
    QTRY_COMPARE(actions->Opened, QStringList{"Reports\\Sales"});
    model::DataHost().DesignMode = [] { return true; };
    QTest::mouseClick(view, Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(actions->Opened.size(), 1);
  }

  // After a drop the text dialog asks for Text1 (a blank text refused); a double click asks
  // again, in design mode only.
  void designerAsksForTheFirstText() {
    TWorld w;
    model::TRecordingDesignHost design;
    w.Tile->Init(design);
    QCOMPARE(w.Tile->Value("Align").toString(), QString("alClient"));
    design.Recorder.Texts = QStringList{"   ", "Sales"};
    w.Tile->AfterDrop(design, false);
    QCOMPARE(w.Text(1), QString("Sales"));
    QCOMPARE(design.Recorder.Messages, QStringList{"Text is empty."});
    design.Recorder.Texts = QStringList{"Costs"};
    QVERIFY(w.Tile->DoubleClick(design));
    QCOMPARE(w.Text(1), QString("Costs"));
    // Cancelled: unchanged.
    QVERIFY(w.Tile->DoubleClick(design));
    QCOMPARE(w.Text(1), QString("Costs"));
    design.Design = false;
    design.Recorder.Texts = QStringList{"Run"};
    QVERIFY(!w.Tile->DoubleClick(design));
    QCOMPARE(w.Text(1), QString("Costs"));
  }

  void fileFormRoundTrips() {
    TWorld w;
    // The table's columns carry fresh identifiers: the worksheet keeps the tile alone.
    delete w.Table;
    w.Link("ColorLink", "dkSum", "TableSales", "Revenue", {"Region=North", "Channel=Web"});
    w.Tile->SetValue("ColorLink.UseName", true);
    w.Link("Text2Link", "dkValue", "TableSales", "Channel", {}, "#,##0.00");
    w.Tile->SetValue("Text2", "Web");
    w.Tile->SetValue("Text2Size", 14.0);
    w.Tile->SetValue("GreaterColor", Argb(kGreen));
    w.Tile->SetValue("GreaterValue", 100.0);
    w.Tile->SetValue("SparkLink", "TableSales=Quantity");
    w.Tile->SetValue("SparkLines", true);
    w.Tile->SetValue("Action", "baOpen");
    w.Tile->SetValue("Parameter1", "Reports\\Sales");
    const QString text = w.Frame->ToText();
    if (qEnvironmentVariableIsSet("ZELQ_WRITE_GOLDEN")) {
      QFile out(kGolden);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(text.toUtf8());
    }
    QFile f(kGolden);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString golden = QString::fromUtf8(f.readAll());
    QCOMPARE(text, golden);
    // Unset colours and the default colour are left out; the links' rows are written.
    QVERIFY(!golden.contains("LessColor"));
    QVERIFY(!golden.contains("    Color ="));
    QVERIFY(golden.contains("ColorLink.Kind = dkSum"));
    auto back = NewPresenterFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(golden));
    QCOMPARE(back->ToText(), golden);
    auto* read = qobject_cast<TIntTile*>(back->FindComponent("Tile1"));
    QVERIFY(read);
    QCOMPARE(read->Value("ColorLink.Filters").toStringList(), (QStringList{"Region=North", "Channel=Web"}));
  }
};

QTEST_MAIN(TileTest)
#include "TileTest.moc"
