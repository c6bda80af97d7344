// The studio driven from outside (--ui-test) against a real server: it opens a worksheet holding
// a gauge with a scale of every kind, whose values the driver reads as the gauge's data and
// compares with the server's own sums; the digital scale writes them as a German user's locale
// does. A picture of the gauge.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "Gauge/Gauge.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

class GaugeUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Members are destroyed in reverse order, so the server goes before the temporary directory it
  // was started in.
  designer::test::TDesignerServer FServer;

  // The server's own totals of the table, asked apart from the gauge.
  std::map<QString, double> ServerSums() {
    client::TCommand c(FServer.Connection, true);
    // No dimension is named, so the whole table collapses into one record. A failed run or another
    // record count returns an empty map, which the caller's size check turns into a test failure.
    c.Input() = {"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUM=[Amount].[Amount].[Default]",
                 "SUM=[Units].[Units].[Default]"};
    if (!c.Run() || c.Table().RecordCount() != 1) return {};
    return {{"Amount", c.Table().Value(0, "Amount").AsDouble()}, {"Units", c.Table().Value(0, "Units").AsDouble()}};
  }

private slots:
  // The order matters: items need their dimension, the table names the dimension, and the records
  // name both. A step that fails ends the setup there. The amounts add up to 1000.25 + 200 + 34.25
  // = 1234.5 and the units to 3 + 4 + 8 = 15.
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(FServer.StartIn(FHome.path()));
    QVERIFY(FServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}));
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South,East"}));
    QVERIFY(FServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount,Units"}));
    QVERIFY(FServer.Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],V.[Amount].[1000.25],V.[Units].[3]",
                          "RECORD=I.[Region].[South],V.[Amount].[200],V.[Units].[4]",
                          "RECORD=I.[Region].[East],V.[Amount].[34.25],V.[Units].[8]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void scalesShowTheServersSums() {
    const std::map<QString, double> sums = ServerSums();
    QCOMPARE(sums.size(), std::size_t(2));
    QCOMPARE(sums.at("Amount"), 1234.5);
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEE39");
    InitWorksheet(*sheet, 1, 1);
    model::TComponent* grid = sheet->FindComponent("GridWorksheet");
    auto* gauge = static_cast<TIntGauge*>(sheet->CreateComponent("TIntGauge", *grid, "Gauge1"));
    model::TRecordingDesignHost host;
    gauge->Init(host);
    gauge->SetValue("Transparent", false);
    gauge->SetValue("Table", "Sales");
    gauge->AddField(client::fkDouble, client::fcSum, "", "Amount");
    gauge->AddField(client::fkDouble, client::fcSum, "", "Units");
    // Indexed by scale kind: even kinds show Amount, odd ones Units. The same array later tells
    // which sum each scale must hold.
    const char* captions[] = {"Amount", "Units", "Amount", "Units", "Amount", "Units", "Amount", "Units"};
    for (int k = 0; k <= gauge::skLinear; ++k) {
      TIntGaugeScale* s = gauge->AddScale(k, captions[k]);
      QVERIFY(s);
      // The upper ends leave room for the sums: 15 units on a scale to 20, an amount of 1234.5 on
      // one to 2000.
      s->SetValue("OptionsView.MaxValue", k % 2 ? 20.0 : 2000.0);
      // Lays the eight scales out in two rows of four. Kind 5, for example, gets X = 1 * 0.25 +
      // 0.125 = 0.375 and Y = 0.75, so no two scales share a centre.
      s->SetValue("OptionsLayout.CenterPositionFactorX", (k % 4) * 0.25 + 0.125);
      s->SetValue("OptionsLayout.CenterPositionFactorY", k < 4 ? 0.25 : 0.75);
      // Kinds from skCircularWide on are sized by width and height, the ones before by a radius
      // alone.
      s->SetValue(k >= gauge::skCircularWide ? "OptionsLayout.WidthFactor" : "OptionsLayout.RadiusFactor",
                  k >= gauge::skCircularWide ? 0.24 : 0.22);
      if (k >= gauge::skCircularWide) s->SetValue("OptionsLayout.HeightFactor", 0.45);
    }
    sheet->SetProperty(*grid, "ControlCollection",
                       QVariantList{QVariantMap{{"Control", gauge->Name()}, {"Column", 0}, {"Row", 0}}});
    // The worksheet must be on the server before the studio starts, since the WORKSHEET argument
    // below opens it by the name it is stored under.
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Gauges", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    // The studio's numbers in a German user's form.
    qputenv("LC_ALL", "de_DE.UTF-8");
    const bool started = studio.Start(ZELQ_STUDIO_PATH,
                                      {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                                       QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Gauges"},
                                      FHome.path() + "/ui-gauges");
    // The child process has taken its environment by now. Unsetting before the check matters,
    // because a failing QVERIFY returns at once and would leave the locale set for this process.
    qunsetenv("LC_ALL");
    QVERIFY(started);
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    // The frame's load connected the gauge.
    QVERIFY(studio.TreeHolds(R"("fieldCaption":"Amount","kind":"skDigital","name":"Scale7","value":"1234,5")"));
    const QJsonArray scales = studio.Node(gauge->Name()).value("data").toObject().value("scales").toArray();
    // The count comes first, so a missing scale fails as a wrong count and not as an empty kind in
    // the loop.
    QCOMPARE(scales.size(), 8);
    for (int k = 0; k < 8; ++k) {
      const QJsonObject s = scales[k].toObject();
      QCOMPARE(s.value("kind").toString(), gauge::ScaleKindNames()[k]);
      QCOMPARE(s.value("fieldCaption").toString(), QString(captions[k]));
      if (k == gauge::skDigital) continue;
      QCOMPARE(s.value("value").toDouble(), sums.at(captions[k]));
    }
    QVERIFY(studio.Ok("grab DesignPageControl/" + gauge->Name() + " " + designer::test::ShotPath("UiTestGauge")));
    QVERIFY(studio.Quit());
  }
};

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included here,
// after the class.
QTEST_MAIN(GaugeUiTest)
#include "GaugeUiTest.moc"
