// The studio's tile board and Calverin's tiles on the same demonstration database, both driven
// from outside (--ui-test): the board's tiles, linked to a studio table of the sales, and the
// presenter's tiles of its start worksheet, linked to its table of the sales, show the same
// sums of revenue, overall and for Germany, and those are the server's. Pictures under
// screenshots/tiles.
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "DemoUi.h"
#include "E2E.h"
#include "Table/Table.h"
#include "Tiles/Tiles.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace designer::test;

namespace {

// The number a shown text stands for (English separators).
double Figure(QString iText) {
  static const QRegularExpression other("[^0-9.\\-]");
  return iText.remove(other).toDouble();
}

// The i-th text of each tile a program's widget shows, once every one of them is a number.
QStringList TileTexts(TUiProcess& iProgram, const QString& iName, int iText) {
  for (int i = 0; i < 100; ++i, QTest::qWait(100)) {
    QStringList texts;
    for (const QJsonValue& t : iProgram.Node(iName).value("data").toObject().value("tiles").toArray())
      texts << t.toObject().value("texts").toArray().at(iText).toString();
    if (!texts.isEmpty() &&
        std::all_of(texts.begin(), texts.end(), [](const QString& s) { return !s.isEmpty() && s.front().isDigit(); }))
      return texts;
  }
  return {};
}

}  // namespace

class TilesBothProgramsUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  // The server's sum of the revenue, for iFilter lines, asked as Demo.
  bool Revenue(const std::vector<std::string>& iFilter, double& oSum) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    std::vector<std::string> lines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUM=[Revenue].[Revenue].[Default]"};
    lines.insert(lines.end(), iFilter.begin(), iFilter.end());
    client::TCommand command(c, true);
    bool ok = command.Run(lines);
    const int revenue = command.Table().FindIndex("Revenue");
    ok = ok && revenue >= 0 && command.Table().RecordCount() == 1;
    if (ok) oSum = command.Table().Number(0, revenue);
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  // A studio worksheet of a table of the sales by region and a board of two tiles whose second
  // texts are its revenue, overall and Germany's, stored as Studio\TilesBoth.
  bool PutStudioBoard() {
    auto sheet = studio::NewStudioFrame();
    model::TRecordingDesignHost host;
    auto* table = qobject_cast<studio::TIntTable*>(sheet->CreateComponent("TIntTable", *sheet, "TableSales"));
    if (!table) return false;
    table->Init(host);
    table->SetValue("Align", "alLeft");
    studio::TIntTableView* view = table->GetView();
    view->SetValue("Table", "Sales");
    view->AddColumn(client::fkDimension, client::fcSum, "Region", QString());
    view->AddColumn(client::fkDouble, client::fcSum, "Revenue", QString());
    auto* tiles = qobject_cast<studio::TIntTiles*>(sheet->CreateComponent("TIntTiles", *sheet, "Tiles"));
    if (!tiles) return false;
    tiles->Init(host);
    const std::pair<const char*, QStringList> boards[] = {{"Revenue", {}}, {"Germany", {"Region=Germany"}}};
    for (const auto& [caption, filters] : boards) {
      studio::TIntTilesItem* tile = tiles->AddItem(caption, "Studio\\Start");
      model::TIntDirectLink link;
      link.Name = view->Name();
      link.Kind = client::dkSum;
      link.Field = "Revenue";
      link.Filters = filters;
      if (!link.Write(model::TInspectorTarget(tile), "Text2Link")) return false;
    }
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    client::TCommand set(c, true);
    const bool ok = set.Run(client::SetFileRequest("Studio\\TilesBoth", sheet->ToText().toStdString()));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void bothProgramsShowTheSameSums() {
    double all = 0, germany = 0;
    QVERIFY(Revenue({}, all));
    QVERIFY(Revenue({"FILTER=[Region].[Germany]"}, germany));
    QVERIFY(PutStudioBoard());

    TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Demo", "PASSWORD=vuro",
                          "DATABASE=Demo", "WORKSHEET=TilesBoth"},
                         FRoot.path() + "/studio"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"Tiles\""));
    const QStringList board = TileTexts(studio, "Tiles", 1);
    QVERIFY2(board.size() == 2, studio.Tree().constData());
    QVERIFY(studio.Ok("grab DesignPageControl " + ScreenshotPath("tiles", "StudioBoard")));
    studio.Ask("quit");

    TUiProcess calverin;
    QVERIFY(LogOnPresenter(calverin, FRoot.path() + "/presenter", FServer->Port(), "Start"));
    QVERIFY(calverin.TreeHolds("\"name\":\"TileRevenue\""));
    const QStringList revenue = TileTexts(calverin, "TileRevenue", 3), german = TileTexts(calverin, "TileGermany", 3);
    QVERIFY(revenue.size() == 1 && german.size() == 1);
    calverin.Ask("quit");

    // The same texts in both programs, each the server's sum in the format "#,##0".
    QCOMPARE(board[0], revenue[0]);
    QCOMPARE(board[1], german[0]);
    QCOMPARE(Figure(board[0]), std::round(all));
    QCOMPARE(Figure(board[1]), std::round(germany));
  }
};

QTEST_MAIN(TilesBothProgramsUi)
#include "TilesBothProgramsUi.moc"
