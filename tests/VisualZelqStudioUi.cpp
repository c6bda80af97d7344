// The studio's visual formula editor driven from outside (--ui-test) against the demonstration
// database: the manager's Tables > Visual Script opens it on the focused table with its field
// and command trees; Field > New through the field dialog adds a calculation's page; Cancel sends
// nothing. Pictures under screenshots/scripting.
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"

using namespace zelq;
using namespace designer::test;

namespace {

bool Shows(TUiProcess& iProgram, const QString& iName, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    if (iProgram.Node(iName).value("visible").toBool() == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

}  // namespace

class VisualZelqStudioUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  void managerOpensTheEditorOnATable() {
    TUiProcess studio;
    const QString home = FRoot.path() + "/visual";
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys", "PASSWORD=mork",
                          "DATABASE=Demo", "WORKSHEET=Start"},
                         home));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"FilterRegion\""));
    QVERIFY(Settled(studio));
    QVERIFY(studio.Ok("trigger MenuToolsManager"));
    QVERIFY(Shows(studio, "ToolDatabaseForm"));
    QVERIFY(studio.Ok("key ToolDatabaseForm/PageControl Ctrl+Tab"));
    QVERIFY(Shows(studio, "TabTables"));
    QVERIFY(studio.OkSoon("rows ToolDatabaseForm/GridTablesView/Records"));
    const QStringList tables = RowTexts(studio, "ToolDatabaseForm/GridTablesView/Records");
    int sales = -1;
    for (int r = 0; r < tables.size(); ++r)
      if (tables[r].section('|', 0, 0) == "Sales") sales = r;
    QVERIFY2(sales >= 0, qPrintable(tables.join(" / ")));
    QVERIFY(studio.Ok(QString("select ToolDatabaseForm/GridTablesView/Records %1 0").arg(sales)));
    Sent(studio);
    qInfo("opening the editor");
    QVERIFY(studio.Ok("trigger MenuTablesVisualScript"));
    QVERIFY(Shows(studio, "EditorVisualScriptForm"));
    QVERIFY(studio.Ok("idle"));
    const QByteArray asked = Sent(studio);
    for (const char* r : {"SHOW TABLE FIELDS", "SHOW VISUAL COMMANDS", "SHOW TABLE VISUAL"})
      QVERIFY2(asked.contains(r), r);
    const QStringList fields = RowTexts(studio, "EditorVisualScriptForm/TreeFields");
    QVERIFY2(fields.join("/").contains("Var20"), qPrintable(fields.join(" / ")));
    QVERIFY(!RowTexts(studio, "EditorVisualScriptForm/TreeCommands").isEmpty());
    QVERIFY(studio.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "StudioVisualScriptSales")));

    qInfo("the editor is open");
    // Field > New: the field dialog without its format page; the variable Var1 chosen.
    QVERIFY(studio.Ok("trigger MenuFieldNew"));
    QVERIFY(Shows(studio, "EditorVisualFieldForm"));
    const QStringList offered = RowTexts(studio, "EditorVisualFieldForm/TreeFields");
    const int var1 = offered.indexOf(QRegularExpression("^\\|?Var1\\b.*"));
    QVERIFY2(var1 > 0, qPrintable(offered.join(" / ")));
    QVERIFY(studio.Ok(QString("select EditorVisualFieldForm/TreeFields %1 0").arg(var1)));
    QVERIFY(studio.Ok("grab EditorVisualFieldForm " + ScreenshotPath("scripting", "StudioVisualFieldForm")));
    QVERIFY(studio.Ok("click EditorVisualFieldForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorVisualFieldForm", false));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "StudioVisualScriptVar1")));
    const QByteArray tree = studio.Tree();
    QVERIFY2(tree.contains("\"field\":\"Var1\""), tree.mid(tree.indexOf("PageControlGroups"), 3000).constData());

    // The "*" of the command tree dragged onto the new page makes a box there; an operator
    // just dropped opens no dialog.
    const QJsonArray commands = studio.Ask("rows EditorVisualScriptForm/TreeCommands").value("rows").toArray();
    QJsonArray at;
    for (const QJsonValue& r : commands)
      if (r.toObject().value("texts").toArray().first().toString() == "*") at = r.toObject().value("rect").toArray();
    QVERIFY2(!at.isEmpty(), "no * in the command tree");
    QVERIFY(
        studio.Ok(QString("drag EditorVisualScriptForm/TreeCommands %1 %2 EditorVisualScriptForm/VisualGroup 150 80")
                      .arg(at[0].toInt() + 20)
                      .arg(at[1].toInt() + at[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    // Centred on the point, then on the grid: 150 - 60, 80 - 24 → 96, 48; the page's only box.
    QVERIFY2(studio.TreeHolds("\"selected\":true,\"text\":\"*\",\"x\":96,\"y\":48}],\"field\":\"Var1\""),
             "no box dropped");
    QVERIFY(studio.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "StudioVisualScriptDropped")));

    // Cancel writes nothing.
    Sent(studio);
    QVERIFY(studio.Ok("click EditorVisualScriptForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorVisualScriptForm", false));
    QVERIFY(!Sent(studio).contains("SET TABLE VISUAL"));
    studio.Ask("quit");
  }
};

QTEST_MAIN(VisualZelqStudioUi)
#include "VisualZelqStudioUi.moc"
