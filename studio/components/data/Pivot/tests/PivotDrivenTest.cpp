// The studio driven from outside (--ui-test) against a real server: a worksheet stored with SET
// FILE holds a pivot of a sales table and a pivot chart of it; it opens with the server's sums in
// its cells, and a header dragged from the columns to the rows totals again without a request,
// the chart following. The pivot's editor, opened by a double click in design mode, moves fields
// without a request, makes them (from its menu or a drop of the database pane), copies, deletes
// and renames them with one, the rename taking the visual script's group along; the shown cross
// table exports as CSV and prints as PDF, both read back.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "DesignerServer.h"
#include "Pivot/Pivot.h"
#include "Pivot/PivotChart.h"
#include "UiProcess.h"
#include "zelq/client/Command.h"
#include "zelq/client/Session.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

bool Send(client::TConnection& iConnection, std::vector<std::string> iLines) {
  client::TCommand c(iConnection, true);
  c.Input() = std::move(iLines);
  const bool ok = c.Run();
  if (!ok) qWarning("%s", client::FailureText(c).c_str());
  return ok;
}

struct TSale {
  const char* Region;
  const char* Product;
  int Amount;
};
const TSale kSales[] = {{"North", "Apples", 10}, {"North", "Pears", 4},  {"South", "Apples", 5},
                        {"South", "Pears", 7},   {"East", "Apples", 12}, {"East", "Pears", 0}};

QStringList Texts(const QJsonValue& iRow) {
  QStringList texts;
  for (const QJsonValue& t : iRow.toObject().value("texts").toArray()) texts << t.toString();
  return texts;
}

// The request lines of the requests sent since the last look, without the session's.
std::vector<QStringList> Sent(designer::test::TUiProcess& ioStudio) {
  std::vector<QStringList> out;
  for (const QJsonValue& r : ioStudio.Ask("sent").value("requests").toArray()) {
    QStringList lines;
    for (const QJsonValue& l : r.toArray())
      if (!l.toString().startsWith("UID=")) lines << l.toString();
    out.push_back(lines);
  }
  return out;
}

QPoint Centre(const QJsonValue& iRect) {
  const QJsonArray r = iRect.toArray();
  return {r[0].toInt() + r[2].toInt() / 2, r[1].toInt() + r[3].toInt() / 2};
}

}  // namespace

class PivotDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    client::TConnection& c = FServer.Connection;
    QVERIFY(Send(c, {"CREATE DIMENSIONS", "DIMENSION=Region,Product"}));
    QVERIFY(Send(c, {"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South,East"}));
    QVERIFY(Send(c, {"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apples,Pears"}));
    QVERIFY(Send(c, {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product", "DOUBLE=Amount"}));
    for (const TSale& s : kSales)
      QVERIFY(Send(
          c, {"SET RECORD", "TABLE=[Sales]", std::string("ITEM=[Region].[") + s.Region + "]",
              std::string("ITEM=[Product].[") + s.Product + "]", "VALUE=[Amount].[" + std::to_string(s.Amount) + "]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void opensWithTheServersSumsAndPivotsWithoutARequest() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    model::TRecordingDesignHost host;
    auto* pivot = qobject_cast<TIntPivot*>(sheet->CreateComponent("TIntPivot", *sheet, "PivotSales"));
    QVERIFY(pivot);
    pivot->Init(host);
    pivot->SetValue("Table", "Sales");
    QVERIFY(pivot->AddField(client::fkDimension, client::fcSum, "Region", {}));
    QVERIFY(pivot->AddField(client::fkDimension, client::fcSum, "Product", {}));
    QVERIFY(pivot->AddField(client::fkDouble, client::fcSum, "Amount", {}));
    pivot->SetValue("Align", "alClient");
    auto* chart = qobject_cast<TIntPivotChart*>(sheet->CreateComponent("TIntPivotChart", *sheet, "PivotChartSales"));
    QVERIFY(chart);
    chart->Init(host);
    chart->SetValue("Align", "alBottom");
    chart->SetValue("Height", 220);
    chart->View()->SetValue("Pivot", "PivotSales");
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Pivots", sheet->ToText().toStdString())));

    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Pivots"},
                         FHome.path() + "/ui-pivot"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"PivotSales\""));
    QVERIFY(studio.Ok("idle"));
    QJsonObject data;
    for (int i = 0; i < 100 && !data.value("active").toBool(); ++i, QTest::qWait(100))
      data = studio.Node("PivotSales").value("data").toObject();
    QVERIFY2(data.value("active").toBool(), studio.Tree().constData());

    // The server's own sums of the same records.
    std::map<std::pair<QString, QString>, double> sums;
    std::map<QString, double> byRegion;
    double all = 0;
    {
      client::TCommand c(FServer.Connection, true);
      QVERIFY(c.Run({"CONSOLIDATE RECORDS", "TABLE=[Sales]", "DIMENSION=[Region].[Region].[]",
                     "DIMENSION=[Product].[Product].[]", "SUM=[Amount].[Amount].[Default]"}));
      for (int r = 0; r < c.Table().RecordCount(); ++r) {
        const QString region = QString::fromStdString(c.Table().Value(r, 0).AsString()).section('=', -1);
        const QString product = QString::fromStdString(c.Table().Value(r, 1).AsString()).section('=', -1);
        const double amount = c.Table().Value(r, 2).AsDouble();
        sums[{region, product}] += amount;
        byRegion[region] += amount;
        all += amount;
      }
    }
    QCOMPARE(all, 38.0);
    const QJsonArray rows = data.value("rows").toArray(), columns = data.value("columns").toArray();
    const QJsonArray cells = data.value("cells").toArray();
    QCOMPARE(rows.size(), 4);     // three regions and the grand total
    QCOMPARE(columns.size(), 3);  // two products and the grand total
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < columns.size(); ++c) {
        const QJsonObject row = rows[r].toObject(), column = columns[c].toObject();
        const QString region = row.value("path").toArray().last().toString();
        const QString product = column.value("path").toArray().last().toString();
        const bool rowGrand = row.value("kind") == "grand", columnGrand = column.value("kind") == "grand";
        const double expected = rowGrand && columnGrand ? all
                                : columnGrand           ? byRegion[region]
                                : rowGrand
                                    ? sums[{"North", product}] + sums[{"South", product}] + sums[{"East", product}]
                                    : sums[{region, product}];
        QCOMPARE(cells[r].toArray()[c].toDouble(), expected);
      }
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestPivot")));
    // The chart: a category a region, a series a product.
    auto chartData = [&] { return studio.Node("PivotChartSales").value("data").toObject(); };
    QJsonObject shown = chartData();
    QCOMPARE(shown.value("pivotName").toString(), QString("PivotSales"));
    QCOMPARE(shown.value("categories").toArray().size(), 3);
    QCOMPARE(shown.value("series").toArray().size(), 2);

    // Product's header dragged from the columns to the rows: grouped by both, no request.
    studio.Ask("sent");
    QJsonObject product;
    for (const QJsonValue& f : data.value("fields").toArray())
      if (f.toObject().value("caption") == "Product") product = f.toObject();
    QCOMPARE(product.value("area").toString(), QString("Column"));
    const QPoint from = Centre(product.value("rect"));
    const QJsonArray rowArea = data.value("areas").toObject().value("Row").toArray();
    const QPoint onto(rowArea[0].toInt() + rowArea[2].toInt() - 4, rowArea[1].toInt() + rowArea[3].toInt() / 2);
    QVERIFY(studio.Ok(QString("drag DesignPageControl/PivotSales %1 %2 DesignPageControl/PivotSales %3 %4")
                          .arg(from.x())
                          .arg(from.y())
                          .arg(onto.x())
                          .arg(onto.y())));
    QVERIFY(studio.Ok("idle"));
    QJsonObject moved;
    for (int i = 0; i < 50; ++i, QTest::qWait(100)) {
      moved = studio.Node("PivotSales").value("data").toObject();
      if (moved.value("rows").toArray().size() > 4) break;
    }
    // Each region with its two products and its total, then the grand total; one column.
    QCOMPARE(moved.value("rows").toArray().size(), 3 * 3 + 1);
    QCOMPARE(moved.value("columns").toArray().size(), 1);
    QCOMPARE(moved.value("cells").toArray().last().toArray().last().toDouble(), all);
    QVERIFY(studio.Ask("sent").value("requests").toArray().isEmpty());
    // The chart follows: every region's products are categories, the grand total the one series.
    shown = chartData();
    QCOMPARE(shown.value("categories").toArray().size(), 6);
    QCOMPARE(shown.value("categories").toArray().first().toString(), QString("North / Apples"));
    QCOMPARE(shown.value("series").toArray().size(), 1);
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestPivotMoved")));
    QVERIFY(studio.Quit());
  }

  void editorExportAndPrint() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_1A1B2C3D4E5F60718293A4B5C6D7E8F9");
    model::TRecordingDesignHost host;
    auto* pivot = qobject_cast<TIntPivot*>(sheet->CreateComponent("TIntPivot", *sheet, "PivotEdits"));
    QVERIFY(pivot);
    pivot->Init(host);
    pivot->SetValue("Table", "Sales");
    QVERIFY(pivot->AddField(client::fkDimension, client::fcSum, "Region", {}));
    QVERIFY(pivot->AddField(client::fkDimension, client::fcSum, "Product", {}));
    QVERIFY(pivot->AddField(client::fkDouble, client::fcSum, "Amount", "Sales"));
    // The script's group is known to the server by the field's caption: a rename that left it
    // behind would fail the pivot's request.
    pivot->SetValue("VisualScript", QStringList{"GROUP=Sales"});
    pivot->SetValue("PrinterCaption", "Sales by region");
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\PivotEdits", sheet->ToText().toStdString())));

    const QString pdf = FHome.path() + "/PivotEdits.pdf";
    qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
    designer::test::TUiProcess studio;
    const bool started =
        studio.Start(ZELQ_STUDIO_PATH,
                     {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                      QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=PivotEdits"},
                     FHome.path() + "/ui-pivot-edits");
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(started);
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"PivotEdits\""));
    auto data = [&] { return studio.Node("PivotEdits").value("data").toObject(); };
    auto activeSoon = [&] {
      QJsonObject d;
      for (int i = 0; i < 100 && !(d = data()).value("active").toBool(); ++i) QTest::qWait(100);
      return d;
    };
    const QJsonObject opened = activeSoon();
    QVERIFY2(opened.value("active").toBool(), studio.Tree().constData());
    auto grand = [](const QJsonObject& iData) {
      return iData.value("cells").toArray().last().toArray().last().toDouble();
    };
    QCOMPARE(grand(opened), 38.0);

    // The editor: a double click on the pivot in design mode.
    QVERIFY(studio.Ok("click DesignPageControl/PivotEdits 200 150 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorPivotForm\""));
    QVERIFY(studio.Ok("key EditorPivotForm/PageControl Ctrl+Tab"));  // the Fields page
    QVERIFY(studio.Ok("idle"));
    auto captions = [&] {
      QStringList l;
      for (const QJsonValue& r : studio.Ask("rows EditorPivotForm/GridFieldsView").value("rows").toArray())
        l << Texts(r).value(0);
      return l;
    };
    QCOMPARE(captions(), (QStringList{"Region", "Product", "Sales"}));
    Sent(studio);
    // Moves: the field order only, nothing asked, every field where it was shown.
    QVERIFY(studio.Ok("select EditorPivotForm/GridFieldsView 0 0"));
    QVERIFY(studio.Ok("trigger MenuFieldsDown"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFieldsLast"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(captions(), (QStringList{"Product", "Sales", "Region"}));
    QVERIFY(Sent(studio).empty());
    const QJsonObject moved = data();
    QVERIFY(moved.value("active").toBool());
    for (const QJsonValue& f : moved.value("fields").toArray()) {
      const QString caption = f.toObject().value("caption").toString(), area = f.toObject().value("area").toString();
      QVERIFY2(area == (caption == "Region" ? "Row" : caption == "Product" ? "Column" : "Data"), qPrintable(caption));
    }
    QCOMPARE(moved.value("cells"), opened.value("cells"));
    QVERIFY(studio.Ok("grab EditorPivotForm " + ShotPath("UiTestEditorPivotForm")));

    // New from the table's number fields, then Delete: each reruns the pivot.
    QVERIFY(studio.Ok("click EditorPivotForm/MenuFieldsNew"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFieldsNewDoubleList0"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(captions(), (QStringList{"Product", "Sales", "Region", "Amount"}));
    std::vector<QStringList> sent = Sent(studio);
    QVERIFY(!sent.empty());
    QVERIFY2(sent.back().contains("SUM=[Amount].[Amount].[Default]"), qPrintable(sent.back().join('|')));
    QVERIFY(activeSoon().value("active").toBool());
    QVERIFY(studio.Ok("select EditorPivotForm/GridFieldsView 3 0"));
    QVERIFY(studio.Ok("trigger MenuFieldsDelete"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(captions(), (QStringList{"Product", "Sales", "Region"}));
    sent = Sent(studio);
    QVERIFY(!sent.empty());
    QVERIFY2(!sent.back().contains("SUM=[Amount].[Amount].[Default]"), qPrintable(sent.back().join('|')));
    // Copy asks the caption and reruns the pivot with the copy and a group of its own.
    QVERIFY(studio.Ok("select EditorPivotForm/GridFieldsView 1 0"));
    QVERIFY(studio.Ok("trigger MenuFieldsCopy"));
    QVERIFY(studio.OkSoon("type EditorStringForm/EditString Sales 2"));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(captions(), (QStringList{"Product", "Sales", "Region", "Sales 2"}));
    sent = Sent(studio);
    QVERIFY(!sent.empty());
    QVERIFY2(sent.back().contains("SUM=[Amount].[Sales 2].[Default]") && sent.back().contains("VISUALGROUP=Sales 2"),
             qPrintable(sent.back().join('|')));
    QVERIFY(activeSoon().value("active").toBool());
    // A Caption cell renames the field and its script group: the server takes both.
    QVERIFY(studio.Ok("edit EditorPivotForm/GridFieldsView 1 0 Revenue"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(captions(), (QStringList{"Product", "Revenue", "Region", "Sales 2"}));
    sent = Sent(studio);
    QVERIFY(!sent.empty());
    QVERIFY2(sent.back().contains("SUM=[Amount].[Revenue].[Default]") && sent.back().contains("VISUALGROUP=Revenue") &&
                 !sent.back().contains("VISUALGROUP=Sales") && sent.back().contains("VISUALGROUP=Sales 2"),
             qPrintable(sent.back().join('|')));
    const QJsonObject renamed = activeSoon();
    QVERIFY(renamed.value("active").toBool());
    QCOMPARE(grand(renamed), 38.0);
    // A number of the database pane dragged onto the Fields grid: a number field, asked for.
    QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(studio.Ok("idle"));
    const QPoint amount = studio.RowSoon("WorkDatabaseFrame", 0, "Amount", 30);
    QVERIFY2(!amount.isNull(), studio.Ask("rows WorkDatabaseFrame").value("rows").toVariant().toString().toUtf8());
    QVERIFY(studio.Ok(
        QString("drag WorkDatabaseFrame %1 %2 EditorPivotForm/GridFieldsView 100 60").arg(amount.x()).arg(amount.y())));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(captions(), (QStringList{"Product", "Revenue", "Region", "Sales 2", "Amount"}));
    sent = Sent(studio);
    QVERIFY(!sent.empty());
    QVERIFY2(sent.back().contains("SUM=[Amount].[Amount].[Default]"), qPrintable(sent.back().join('|')));
    QVERIFY(activeSoon().value("active").toBool());
    QVERIFY(studio.Ok("grab EditorPivotForm " + ShotPath("UiTestEditorPivotFormDrop")));
    QVERIFY(studio.Ok("click EditorPivotForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));

    // As the worksheet's users see it: the object menu's Export (CSV) and Print.
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    const QJsonObject shown = activeSoon();
    const QJsonArray firstRow = shown.value("rows").toArray().first().toObject().value("rect").toArray();
    const QString cell = QString("%1 %2")
                             .arg(firstRow[0].toInt() + firstRow[2].toInt() + 20)
                             .arg(firstRow[1].toInt() + firstRow[3].toInt() / 2);
    QVERIFY(studio.Ok("click DesignPageControl/PivotEdits " + cell + " right"));
    QVERIFY(studio.Ok("trigger MenuPopupObjectExport"));
    QVERIFY(studio.TreeHolds("\"name\":\"SaveDialog\""));
    const QString csv = FHome.path() + "/pivot.csv";
    QVERIFY(studio.Ok("type SaveDialog/fileNameEdit " + csv));
    QVERIFY(studio.Ok("key SaveDialog/fileNameEdit Return"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(csv), 20000);
    const QString table = designer::test::FileText(csv);
    // A line a region, its products' sums and its total, then the grand total.
    for (const char* line : {"North", "South", "East", "Apples", "Pears", "Grand Total"})
      QVERIFY2(table.contains(line), qPrintable(table));
    QVERIFY2(QRegularExpression("North[^\n]*10[^\n]*4[^\n]*14").match(table).hasMatch(), qPrintable(table));
    QVERIFY2(QRegularExpression("Grand Total[^\n]*27[^\n]*11[^\n]*38").match(table).hasMatch(), qPrintable(table));
    QVERIFY(studio.Ok("click DesignPageControl/PivotEdits " + cell + " right"));
    QVERIFY(studio.Ok("trigger MenuPopupObjectPrint"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 20000);
    const QString paper = designer::test::PdfText(pdf);
    QVERIFY2(paper.contains("Sales by region"), qPrintable(paper));
    for (const char* shownText : {"North", "East", "Apples", "Grand Total", "38"})
      QVERIFY2(paper.contains(shownText), qPrintable(paper));
    // The edits left the worksheet modified: its save question, answered No.
    const QJsonObject quit = studio.Ask("quit");
    QVERIFY2(quit.value("error").toString().contains("WinAskForm"), QJsonDocument(quit).toJson().constData());
    QVERIFY(studio.Ok("click WinAskForm/ButtonNo"));
    QVERIFY(studio.Ended());
  }
};

QTEST_MAIN(PivotDrivenTest)
#include "PivotDrivenTest.moc"
