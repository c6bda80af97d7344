// The studio driven from outside (--ui-test) against a real server: it logs on with WORKSHEET=
// naming a worksheet that holds a tree, the tree shows the server's values (rows) with its
// custom style, its find panel finds nodes without a request, the designer's Customize opens
// the customize window whose OK reruns the tree on another field, and in design mode a double
// click opens the tree's editor, whose New adds a column to the tree.
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignerServer.h"
#include "Tree.h"
#include "TreeServerSetup.h"
#include "UiProcess.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

QStringList RowTexts(designer::test::TUiProcess& iProgram, const QString& iList) {
  QStringList texts;
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray()) {
    QStringList cells;
    for (const QJsonValue& t : r.toObject().value("texts").toArray()) cells << t.toString();
    texts << cells.join('|');
  }
  return texts;
}

}  // namespace

class TreeDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    designer::test::TDesignerServer::UseHome(FHome.path());
    QVERIFY(FServer.Start());
    QVERIFY(testing::CreateAreas(FServer.Connection, "Area", "World"));
    QVERIFY(testing::CreateTrade(FServer.Connection, "Area", "Amount,Cost"));
    QVERIFY(
        testing::Send(FServer.Connection, {"SET RECORD", "TABLE=[Trade]", "ITEM=[Area].[Japan]", "VALUE=[Cost].[90]"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  void showsTheServersValuesAndOpensTheEditor() {
    auto sheet = NewStudioFrame();
    sheet->SetName("Frame_00112233445566778899AABBCCDDEEFF");
    model::TRecordingDesignHost host;
    auto* tree = qobject_cast<TIntTree*>(sheet->CreateComponent("TIntTree", *sheet, "TreeTrade"));
    QVERIFY(tree);
    tree->Init(host);
    tree->SetValue("Table", "Trade");
    tree->SetValue("Tree", "Area=World");
    tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    tree->SetValue("FindPanel.DisplayMode", "fpdmAlways");
    tree->SetValue("CustomStyles", QVariantList{QVariantMap{{"Items", QStringList{"Europe"}},
                                                            {"Prefix", "> "},
                                                            {"Color", qlonglong(0x00C0FFFF)},
                                                            {"FontItalic", true}}});
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Trees", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer.Server->Port()), "USER=Sys",
                          QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Trees"},
                         FHome.path() + "/ui-tree"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"TreeTrade\""));
    QVERIFY(studio.Ok("idle"));
    QTRY_COMPARE_WITH_TIMEOUT(RowTexts(studio, "DesignPageControl/TreeTrade"),
                              (QStringList{"> Europe|4,000", "Spain|1,500", "France|2,500", "Asia|700", "Japan|700"}),
                              30000);
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestTree")));
    studio.Ask("sent");
    // The find panel shows the nodes found with the nodes above them, and sends nothing.
    QVERIFY(studio.Ok("type DesignPageControl/TreeTrade/FindEdit jap"));
    QTRY_COMPARE_WITH_TIMEOUT(RowTexts(studio, "DesignPageControl/TreeTrade"), (QStringList{"Asia|700", "Japan|700"}),
                              10000);
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestTreeFind")));
    QVERIFY(studio.Ok("click DesignPageControl/TreeTrade/FindClose"));
    QTRY_COMPARE_WITH_TIMEOUT(RowTexts(studio, "DesignPageControl/TreeTrade").size(), 5, 10000);
    QVERIFY(studio.Ask("sent").value("requests").toArray().isEmpty());
    // The customize window from the designer's menu: the value column gets the other number
    // field, and the tree asks the server again with it.
    QVERIFY(studio.Ok("click DesignPageControl/TreeTrade 40 100 right"));
    QVERIFY(studio.Ok("trigger MenuPopupObjectCustomize"));
    QVERIFY(studio.TreeHolds("\"name\":\"WinCustomizeForm\""));
    QVERIFY(studio.Ok("select WinCustomizeForm/GridFieldsViewField0 1"));
    QVERIFY(studio.Ok("grab WinCustomizeForm " + ShotPath("UiTestTreeCustomize")));
    QVERIFY(studio.Ok("click WinCustomizeForm/ButtonOK"));
    QTRY_COMPARE_WITH_TIMEOUT(RowTexts(studio, "DesignPageControl/TreeTrade"), (QStringList{"Asia|90", "Japan|90"}),
                              10000);  // without Nulls
    const QJsonArray sent = studio.Ask("sent").value("requests").toArray();
    // The window read the table's fields; OK sent the tree's request.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].toArray().at(0).toString(), QString("SHOW TABLE FIELDS"));
    QStringList lines;
    for (const QJsonValue& l : sent[1].toArray())
      if (!l.toString().startsWith("UID=")) lines << l.toString();
    QCOMPARE(lines, (QStringList{"CONSOLIDATE TREE", "TABLE=[Trade]", "TREE=[Area].[World]", "LEVEL=0", "NULLS=False",
                                 "INVISIBLES=False", "SUMSONLY=False", "GROUPSTOFILTERS=False", "THREADS=True",
                                 "FORMAT=", "SUM=[Cost].[Cost].[Default]"}));
    // The editor by a double click in design mode; its New adds a column from the table's fields.
    QVERIFY(studio.Ok("click DesignPageControl/TreeTrade 40 100 double"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorTreeForm\""));
    QCOMPARE(studio.Ask("rows EditorTreeForm/GridColumnsView").value("rows").toArray().size(), 2);
    QVERIFY(studio.Ok("trigger MenuColumnsNewCalcDouble"));
    QVERIFY(studio.TreeHolds("\"name\":\"EditorStringForm\""));
    QVERIFY(studio.Ok("type EditorStringForm/EditString Share"));
    QVERIFY(studio.Ok("click EditorStringForm/ButtonOK"));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray rows = studio.Ask("rows EditorTreeForm/GridColumnsView").value("rows").toArray();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2].toObject().value("texts").toArray().at(1).toString(), QString("Share"));
    QVERIFY(studio.Ok("grab EditorTreeForm " + ShotPath("UiTestEditorTreeForm")));
    QVERIFY(studio.Ok("click EditorTreeForm/ButtonClose"));
    QVERIFY(studio.Ok("idle"));
    // The new column is kept with the worksheet.
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    QTRY_VERIFY_WITH_TIMEOUT(QString::fromStdString(FServer.Text("Studio\\Trees")).contains("FieldCaption = 'Share'"),
                             10000);
    // Amount dropped from the database tree is a column of its own, and the open nodes stay open.
    const QStringList before = RowTexts(studio, "DesignPageControl/TreeTrade");
    QVERIFY2(before.join('/').contains("Japan|"), qPrintable(before.join(" / ")));
    QPoint node;
    for (const QString& name : {QString("Tables"), QString("Trade"), QString("Amount")}) {
      QPoint next = studio.RowSoon("WorkDatabaseFrame", 0, name, 30);
      if (next.isNull() && !node.isNull()) {
        // A double click on a node opens its window; the tree's bar opens its nodes.
        QVERIFY(studio.Ok("trigger MenuDatabaseExpand"));
        QVERIFY(studio.Ok("idle"));
        next = studio.RowSoon("WorkDatabaseFrame", 0, name, 30);
      }
      QVERIFY2(!next.isNull(), qPrintable(name));
      node = next;
    }
    QVERIFY(studio.Ok(
        QString("drag WorkDatabaseFrame %1 %2 DesignPageControl/TreeTrade 100 100").arg(node.x()).arg(node.y())));
    QVERIFY(studio.Ok("idle"));
    QTRY_VERIFY_WITH_TIMEOUT(studio.Ask("rows DesignPageControl/TreeTrade").value("columns").toArray().size() == 4,
                             10000);
    const QStringList dropped = RowTexts(studio, "DesignPageControl/TreeTrade");
    QVERIFY2(dropped.join('/').contains("Japan|"), qPrintable(dropped.join(" / ")));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("UiTestTreeFieldDropped")));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(TreeDrivenTest)
#include "TreeDrivenTest.moc"
