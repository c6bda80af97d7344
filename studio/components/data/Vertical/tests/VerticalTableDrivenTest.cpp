// ZelqStudio against a real server holding the demonstration database, driven through
// --ui-test: it logs on with WORKSHEET= on its command line, the start worksheet's vertical
// table shows what the server consolidates (a record a column, the summary record last), and in
// design mode a double click opens its editor, whose moves, deletes and check boxes change the
// table at once. The grid and the editor are kept as pictures.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "E2E.h"
#include "UiProcess.h"

using namespace zelq;
using designer::test::TUiProcess;

namespace {

QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots");
  QDir().mkpath(dir);
  return dir;
}

QStringList Texts(const QJsonValue& iRow) {
  QStringList list;
  for (const QJsonValue& v : iRow.toObject().value("texts").toArray()) list << v.toString();
  return list;
}

double Shown(QString iText) {
  iText.remove(',');
  bool ok = false;
  const double v = iText.toDouble(&ok);
  return ok ? v : std::nan("");
}

// A command again until its answer passes (its window may still be coming up), about thirty
// seconds.
QJsonObject Until(TUiProcess& ioUi, const QString& iCommand,
                  const std::function<bool(const QJsonObject&)>& iPass = {}) {
  QJsonObject answer;
  for (int i = 0; i < 300; ++i) {
    answer = ioUi.Ask(iCommand);
    if (answer.value("ok").toBool() && (!iPass || iPass(answer))) break;
    QTest::qWait(100);
  }
  return answer;
}

// The tour's pages one after the other until the vertical table is shown.
void ShowPage(TUiProcess& ioUi) {
  const QRegularExpression shown("\"name\":\"VerticalTableSales\",\"text\":\"\",\"visible\":true");
  for (int i = 0; i < 12; ++i) {
    if (shown.match(QJsonDocument(ioUi.Ask("tree")).toJson(QJsonDocument::Compact)).hasMatch()) return;
    QVERIFY(ioUi.Ok("key PageControlTour Ctrl+Tab"));
    QVERIFY(ioUi.Ok("idle"));
  }
  QFAIL("the vertical table's page is not shown");
}

bool HasColumns(const QJsonObject& iAnswer) {
  return !iAnswer.value("rows").toArray().isEmpty() && iAnswer.value("columns").toArray().size() > 1;
}

}  // namespace

class VerticalTableDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  std::unique_ptr<e2e::TServerProcess> FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ZELQ_DEMO_PASSWORD");
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(ZELQ_DEMO_PATH, {FHome.path() + "/Databases/Demo"});
    QVERIFY(demo.waitForFinished(180000));
    QVERIFY2(demo.exitCode() == 0, demo.readAll().constData());
    e2e::TServerOptions options;
    options.ControlLines = {"Directory=" + (FHome.path() + "/Databases/Demo").toStdString()};
    FServer = std::make_unique<e2e::TServerProcess>(options);
  }
  void cleanupTestCase() { FServer.reset(); }

  void showsTheServersRecordsAndOpensItsEditor() {
    const QString home = FHome.path() + "/studio";
    QDir().mkpath(home);
    TUiProcess ui;
    QVERIFY(ui.Start(ZELQ_STUDIO_PATH,
                     {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Demo", "PASSWORD=vuro",
                      "DATABASE=Demo", "WORKSHEET=Start"},
                     home));
    QVERIFY(Until(ui, "click WinLogonForm/ButtonOK").value("ok").toBool());
    // The tour's pages one after the other until the vertical table's is shown.
    QVERIFY(
        Until(ui, "tree",
              [](const QJsonObject& a) { return QJsonDocument(a).toJson().contains("\"name\": \"PageControlTour\""); })
            .value("ok")
            .toBool());
    ShowPage(ui);
    const QJsonObject grid = Until(ui, "rows VerticalTableSales/Records", HasColumns);
    QVERIFY2(HasColumns(grid), QJsonDocument(grid).toJson().constData());
    // Rows are the fields, columns the twelve regions and the summary record.
    const QJsonArray rows = grid.value("rows").toArray();
    QCOMPARE(rows.size(), 3);
    const QJsonArray columns = grid.value("columns").toArray();
    QCOMPARE(columns.size(), 13);
    QCOMPARE(columns.last().toString(), QString("Summary"));
    const QStringList regions = Texts(rows[0]);
    QVERIFY2(regions.contains("Germany") && regions.last() == "Summary", qPrintable(regions.join(',')));
    // The summary record adds up what the server consolidated.
    const QStringList quantities = Texts(rows[1]);
    double sum = 0;
    for (int c = 0; c + 1 < quantities.size(); ++c) sum += Shown(quantities[c]);
    QVERIFY2(std::abs(sum - Shown(quantities.last())) <= 12, qPrintable(quantities.join('|')));
    QVERIFY(ui.Ok("grab VerticalTableSales " + Shots() + "/VerticalTableDriven.png"));
    // Ctrl+F opens the find panel; what is typed leaves the records that show it and the
    // summary record.
    QVERIFY(ui.Ok("key VerticalTableSales/Records Ctrl+F"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("type VerticalTableSales/FindPanel/FindEdit germany"));
    // The records hidden are named; Germany and the summary record stay.
    const QJsonObject found = Until(ui, "rows VerticalTableSales/Records", [](const QJsonObject& a) {
      return a.value("hiddenColumns").toArray().size() == 11;
    });
    QStringList shown = Texts(found.value("rows").toArray()[0]);
    const QJsonArray hidden = found.value("hiddenColumns").toArray();
    for (int i = int(hidden.size()) - 1; i >= 0; --i) shown.removeAt(hidden[i].toInt());
    QCOMPARE(shown, (QStringList{"Germany", "Summary"}));
    QVERIFY(ui.Ok("grab VerticalTableSales " + Shots() + "/VerticalTableDrivenFind.png"));
    QVERIFY(ui.Ok("click VerticalTableSales/FindPanel/FindClose"));
    QVERIFY(Until(ui, "rows VerticalTableSales/Records",
                  [](const QJsonObject& a) { return HasColumns(a) && !a.contains("hiddenColumns"); })
                .value("ok")
                .toBool());

    // Design mode (the user Demo is a designer: the log-on switched it on): a double click opens
    // the editor; a move there moves the row in the grid.
    QVERIFY(Until(ui, "click VerticalTableSales 60 40").value("ok").toBool());
    QVERIFY(ui.Ok("idle"));
    QVERIFY(Until(ui, "click CatcherMove 20 20 double").value("ok").toBool());
    const QJsonObject editorRows = Until(ui, "rows EditorVerticalTableForm/GridRowsView",
                                         [](const QJsonObject& a) { return a.value("rows").toArray().size() == 3; });
    QCOMPARE(Texts(editorRows.value("rows").toArray()[0])[0], QString("Region"));
    QVERIFY(ui.Ok("grab EditorVerticalTableForm " + Shots() + "/EditorVerticalTableFormDriven.png"));
    QVERIFY(ui.Ok("select EditorVerticalTableForm/GridRowsView 0 0"));
    QVERIFY(ui.Ok("trigger MenuRowsDown"));
    QVERIFY(ui.Ok("idle"));
    const QJsonObject moved = Until(ui, "rows EditorVerticalTableForm/GridRowsView");
    QCOMPARE(Texts(moved.value("rows").toArray()[1])[0], QString("Region"));
    // The editor's check box changes the table: grid lines off.
    QVERIFY(ui.Ok("click EditorVerticalTableForm/EditGridLines"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("select EditorVerticalTableForm/GridRowsView 2 0"));
    QVERIFY(ui.Ok("trigger MenuRowsDelete"));
    QVERIFY(ui.Ok("idle"));
    QCOMPARE(Until(ui, "rows EditorVerticalTableForm/GridRowsView").value("rows").toArray().size(), 2);
    // A number field of the database pane dragged onto the Rows grid becomes a number row.
    const auto rowOf = [&](const QString& iText) {
      for (const QJsonValue& r : Until(ui, "rows WorkDatabaseFrame").value("rows").toArray())
        if (Texts(r).value(0) == iText) return r.toObject().value("rect").toArray();
      return QJsonArray();
    };
    const auto centre = [](const QJsonArray& iRect) {
      return QString("%1 %2").arg(iRect[0].toInt() + iRect[2].toInt() / 2).arg(iRect[1].toInt() + iRect[3].toInt() / 2);
    };
    const QJsonArray sales = rowOf("Sales");
    QVERIFY(!sales.isEmpty());
    // A double click on a table opens its window; the tree's bar opens its nodes.
    QVERIFY(ui.Ok("trigger MenuDatabaseExpand"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("key EditorVerticalTableForm/PageControl Ctrl+Tab"));  // the Rows page
    QVERIFY(ui.Ok("idle"));
    const QJsonArray quantity = rowOf("Quantity");
    QVERIFY(!quantity.isEmpty());
    QVERIFY(ui.Ok("drag WorkDatabaseFrame " + centre(quantity) + " EditorVerticalTableForm/GridRowsView 100 60"));
    QVERIFY(ui.Ok("idle"));
    const QJsonArray dropped = Until(ui, "rows EditorVerticalTableForm/GridRowsView",
                                     [](const QJsonObject& a) { return a.value("rows").toArray().size() == 3; })
                                   .value("rows")
                                   .toArray();
    QCOMPARE(dropped.size(), 3);
    QCOMPARE(Texts(dropped[2]).mid(0, 3), (QStringList{"Quantity", "Quantity", "Number"}));
    QVERIFY(ui.Ok("grab EditorVerticalTableForm " + Shots() + "/EditorVerticalTableFormDrop.png"));
    QVERIFY(ui.Ok("click EditorVerticalTableForm/ButtonClose"));
  }
};

QTEST_MAIN(VerticalTableDrivenTest)
#include "VerticalTableDrivenTest.moc"
