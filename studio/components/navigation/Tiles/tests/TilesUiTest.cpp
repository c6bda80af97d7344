// The studio driven from outside (--ui-test) against a real server: a worksheet with a table and
// a tile board opens; the tiles show the server's sums through their links, coloured by their
// thresholds; a click on a tile opens its worksheet as the board's detail, and Back closes it.
// Pictures of both.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "StudioUiFixture.h"
#include "Tiles/Tiles.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

class TilesUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;
  // What the records below add up to, as the server sums them.
  const double FNorth = 12000, FSouth = 500;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void showsTheSumsAndOpensTheDetail() {
    // The detail worksheet.
    auto detail = NewStudioFrame();
    model::TComponent* label = detail->CreateComponent("TIntLabel", *detail, "LabelSales");
    label->SetValue("Caption", "Sales in detail");
    label->SetValue("Align", "alTop");
    client::TCommand setDetail(FServer.Connection, true);
    QVERIFY(setDetail.Run(client::SetFileRequest("Studio\\Reports\\Sales", detail->ToText().toStdString())));
    // The board's worksheet: a table of the sales beside the board.
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    TIntTableView* view = designer::test::AddRegionSalesTable(*sheet, host);
    QVERIFY(view);
    auto* tiles = qobject_cast<TIntTiles*>(sheet->CreateComponent("TIntTiles", *sheet, "Tiles"));
    tiles->Init(host);
    TIntTilesItem* tile = tiles->AddItem("Sales", "Studio\\Reports\\Sales");
    const auto link = [&](const QString& iPath, client::TDirectKind iKind, const QStringList& iFilters) {
      model::TIntDirectLink l;
      l.Name = view->Name();
      l.Kind = iKind;
      l.Field = "Amount";
      l.Filters = iFilters;
      l.UseName = true;
      QVERIFY(l.Write(model::TInspectorTarget(tile), iPath));
    };
    link("Text2Link", client::dkSum, {});
    link("Text3Link", client::dkValue, {"Region=South"});
    link("ColorLink", client::dkSum, {});
    sheet->SetProperty(*tile, "GreaterValue", 10000.0);
    sheet->SetProperty(*tile, "GreaterColor", 5349);
    sheet->SetProperty(*tile, "SparkLink", view->Name() + "=Amount");
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Tiles", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Tiles", FHome.path() + "/ui-tiles"));
    const QLocale english(QLocale::English);
    const QString texts = QString("\"texts\":[\"Sales\",\"%1\",\"%2\",\"\"]")
                              .arg(english.toString(FNorth + FSouth, 'f', 0), english.toString(FSouth, 'f', 0));
    QVERIFY2(studio.TreeHolds(texts.toUtf8()), qPrintable(texts));
    // Above the greater threshold: Red.
    QVERIFY(studio.TreeHolds("\"color\":\"#e51400\""));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestTiles")));
    const QJsonObject board = studio.Node("Tiles").value("data").toObject();
    const QJsonArray rect = board["tiles"].toArray().at(0).toObject()["rect"].toArray();
    const int x = rect.at(0).toInt() + rect.at(2).toInt() / 2, y = rect.at(1).toInt() + rect.at(3).toInt() / 2;
    QVERIFY(studio.Ok(QString("click DesignPageControl/Tiles/TilesCanvas %1 %2").arg(x).arg(y)));
    QVERIFY(studio.TreeHolds(("\"detail\":\"" + tile->Name() + "\"").toUtf8()));
    QVERIFY(studio.TreeHolds("Sales in detail"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestTilesDetail")));
    QVERIFY(studio.Ok("click DesignPageControl/Tiles/ButtonBack"));
    QVERIFY(studio.TreeHolds("\"detail\":\"\""));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(TilesUiTest)
#include "TilesUiTest.moc"
