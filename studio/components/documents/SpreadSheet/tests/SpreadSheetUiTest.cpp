// The studio driven from outside (--ui-test) against a real server: a worksheet stored with SET
// FILE holding a table view, a tree, a filter and a spreadsheet opens; the spreadsheet's X cells
// show the server's values and its bound range holds a row a record; records set and deleted on
// the server and a refresh resize the range.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "SpreadSheet/SpreadSheet.h"
#include "StudioUiFixture.h"
#include "Tree.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// The shown cells of the spreadsheet by reference (numbers without their group separators), and
// its name's reference.
struct TShown {
  QMap<QString, QString> Cells;
  QMap<QString, QRect> Places;  // in the sheet's own coordinates; none while the cell is out of sight
  // The text of the workbook's first name, such as ='Sheet1'!$A$2:$C$3. It stays empty while the
  // sheet has none to tell, so the waiting loops can compare it from the first try.
  QString Reference;
};

// Takes one fresh snapshot from the running studio. A missing node, key or name reads as an empty
// JSON value, so the result is then empty instead of an error and callers may ask again until it
// fills.
TShown ShownSheet(designer::test::TUiProcess& ioStudio) {
  const QJsonObject data = ioStudio.Node("Sheet").value("data").toObject();
  TShown shown;
  for (const QJsonValue& c : data.value("cells").toArray()) {
    const QJsonObject cell = c.toObject();
    // Every comma goes, in texts as in numbers: "12,000" is kept as 12000, which is how the
    // expected values below are written.
    shown.Cells[cell.value("ref").toString()] = cell.value("text").toString().remove(',');
    const QJsonArray r = cell.value("rect").toArray();
    // Without four numbers the cell gets no entry in Places, while its text is still in Cells. The
    // outline checks tell hidden rows by just this difference.
    if (r.size() == 4)
      shown.Places[cell.value("ref").toString()] = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
  }
  shown.Reference = data.value("names").toArray().at(0).toObject().value("reference").toString();
  return shown;
}

}  // namespace

// Both tests use the one server started in initTestCase, but each stores a worksheet of its own
// and starts its own studio process with its own folder under FHome. The first test changes the
// Sales records for good, so a test added after it finds only East there.
class SpreadSheetUiTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Declared after FHome, so it is destroyed first, while the folder it was started with still
  // exists.
  designer::test::TDesignerServer FServer;

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
    // Twelve tabs leave eleven empty fields between the item's name and the closing 1.
    const std::string tabs(12, '\t');
    QVERIFY(FServer.Send({"CREATE TREE", "DIMENSION=Region", "TREE=Areas"}));
    // All lies under <Top>, with North and South under All. East, made later in the test, is never
    // put into this tree.
    QVERIFY(FServer.Send({"SET TREE ITEMS", "DIMENSION=Region", "TREE=Areas", "SUM=<Top>\tAll" + tabs + "1",
                          "ITEM=All\tNorth" + tabs + "1", "ITEM=All\tSouth" + tabs + "1"}));
  }
  void cleanupTestCase() { FServer.Stop(); }

  // Builds the worksheet in this process, stores it, then checks it only through the studio
  // process. The steps build on each other: the range goes from two records to three and then to
  // one, and the drop and the outline checks count on the row places that the last state leaves.
  void cellsShowTheServersValues() {
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    TIntTableView* view = designer::test::AddRegionSalesTable(*sheet, host);
    QVERIFY(view);
    auto* tree = qobject_cast<TIntTree*>(sheet->CreateComponent("TIntTree", *sheet, "Tree"));
    QVERIFY(tree);
    tree->Init(host);
    tree->SetValue("Align", "alBottom");
    tree->SetValue("Height", 120);
    tree->SetValue("Table", "Sales");
    tree->SetValue("Tree", "Region=Areas");
    tree->AddColumn(client::fkDouble, client::fcSum, "Amount", {});
    model::TComponent* filter = sheet->CreateComponent("TIntItemsFilter", *sheet, "FilterRegion");
    filter->SetValue("Reference", "Region");
    filter->SetValue("Align", "alTop");
    auto* spread = qobject_cast<TIntSpreadSheet*>(sheet->CreateComponent("TIntSpreadSheet", *sheet, "Sheet"));
    QVERIFY(spread);
    spread->Init(host);
    // The view's name is given by the program, so the formulas are put together from it; Tree and
    // FilterRegion were named above.
    const std::string v = view->Name().toStdString();
    sheet::TWorkbook& b = spread->Book();
    // Rows and columns count from zero: {1, 2} is C2 and {0, 4} is E1. Row 2 is the pattern for a
    // record, its number in A2 choosing the record that B2 and C2 fetch. Total stands right below
    // it, so it has to move when the range grows.
    for (const auto& [row, column, input] : std::vector<std::tuple<int, int, std::string>>{
             {0, 0, "#"},
             {0, 1, "Region"},
             {0, 2, "Amount"},
             {1, 0, "1"},
             {1, 1, "=XRECORD(\"" + v + "\";\"Region\";A2)"},
             {1, 2, "=XRECORD(\"" + v + "\";\"Amount\";A2)"},
             {2, 1, "Total"},
             {2, 2, "=XSUM(\"" + v + "\";\"Amount\")"},
             {0, 4, "=XVALUE(\"" + v + "\";\"Amount\";\"Region\";\"South\")"},
             {1, 4, "=XRECORDCOUNT(\"Tree\")"},
             {2, 4, "=XTEXT(\"FilterRegion\")"},
             {3, 4, "=XRECORDCOUNT(\"" + v + "\")*10"},
             {6, 3, "outer"},
             {7, 3, "inner"}})
      QVERIFY(b.SetInput(0, row, column, input));
    // An outline: row 7 in one group, row 8 in a group inside it.
    b.Sheet(0).Rows().SetLevel(6, 1);
    b.Sheet(0).Rows().SetLevel(7, 2);
    // The name covers only the pattern row. AddDataset then binds it to the view, whose records
    // decide how many rows it gets.
    QCOMPARE(b.AddName("Rows", "=Sheet1!$A$2:$C$2"), sheet::TNameResult::Ok);
    spread->AddDataset("Rows", view->Name());
    // The inputs above went straight into the workbook, so the component is told of them before
    // its text is taken for storing.
    spread->BookChanged();
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Workbook", sheet->ToText().toStdString())));

    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Workbook", FHome.path() + "/ui-spreadsheet"));
    TShown shown;
    // Waits up to 50 times 100 ms. The last snapshot stays in shown, so after a timeout the
    // comparisons below report what was really there.
    for (int i = 0; i < 50 && (shown = ShownSheet(studio)).Cells.value("E2").isEmpty(); ++i) QTest::qWait(100);
    QCOMPARE(shown.Reference, QString("='Sheet1'!$A$2:$C$3"));
    QCOMPARE(shown.Cells.value("B2") + "|" + shown.Cells.value("C2"), QString("North|12000"));
    QCOMPARE(shown.Cells.value("B3") + "|" + shown.Cells.value("C3"), QString("South|500"));
    // The record number runs on from the 1 in A2, which makes row 3 fetch the second record.
    QCOMPARE(shown.Cells.value("A3"), QString("2"));
    // 12000 + 500, written in C3 and now shown in C4.
    QCOMPARE(shown.Cells.value("C4"), QString("12500"));  // the total below the range moved down
    QCOMPARE(shown.Cells.value("E1"), QString("500"));
    // Only a lower bound is checked for the tree's count; the text is the message on failure.
    QVERIFY2(shown.Cells.value("E2").toInt() >= 1, qPrintable(shown.Cells.value("E2")));
    QCOMPARE(shown.Cells.value("E3"), QString());  // nothing chosen
    // Two records times ten. The cells in column E stand beside the range, not below it, so they
    // keep their references however many rows it has.
    QCOMPARE(shown.Cells.value("E4"), QString("20"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestSpreadSheet")));

    // A record more on the server, and a refresh: the range grows.
    QVERIFY(FServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=East"}));
    // The record names East, so the item has to be created first.
    QVERIFY(FServer.Send({"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[East]", "VALUE=[Amount].[7]"}));
    QVERIFY(studio.Ok("trigger MenuDatabaseRefresh"));
    for (int i = 0; i < 50 && (shown = ShownSheet(studio)).Reference != "='Sheet1'!$A$2:$C$4"; ++i) QTest::qWait(100);
    QCOMPARE(shown.Reference, QString("='Sheet1'!$A$2:$C$4"));
    QCOMPARE(shown.Cells.value("A4") + "|" + shown.Cells.value("B4") + "|" + shown.Cells.value("C4"),
             QString("3|East|7"));
    // 12000 + 500 + 7, one row further down.
    QCOMPARE(shown.Cells.value("C5"), QString("12507"));
    QCOMPARE(shown.Cells.value("E4"), QString("30"));

    // Records deleted: the range shrinks to the one left.
    for (const char* region : {"North", "South"})
      QVERIFY(FServer.Send({"DELETE RECORDS", "TABLE=[Sales]", std::string("FILTER=[Region].[") + region + "]"}));
    QVERIFY(studio.Ok("trigger MenuDatabaseRefresh"));
    for (int i = 0; i < 50 && (shown = ShownSheet(studio)).Reference != "='Sheet1'!$A$2:$C$2"; ++i) QTest::qWait(100);
    QCOMPARE(shown.Reference, QString("='Sheet1'!$A$2:$C$2"));
    QCOMPARE(shown.Cells.value("B2") + "|" + shown.Cells.value("C2"), QString("East|7"));
    QCOMPARE(shown.Cells.value("C3"), QString("7"));
    // Total is back where it was stored. C4 must be absent altogether, so that no row of the
    // larger range is left behind.
    QVERIFY(shown.Cells.value("B3") == "Total" && !shown.Cells.contains("C4"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestSpreadSheetShrunk")));

    // The filter Ctrl-dragged onto D5: the cell under the drop point takes the filter's text.
    const QRect d7 = shown.Places.value("D7");
    // D5 holds nothing yet, so its place is reckoned from D7, which has text. A D7 out of sight
    // gives an empty rectangle and stops the test here.
    QVERIFY(!d7.isEmpty());
    // Two rows up, which lands in D5 as long as rows 5 to 7 are equally high: with a height of 20
    // and a centre at y 130 the drop goes to y 90.
    const QPoint d5 = d7.center() - QPoint(0, 2 * d7.height());
    QVERIFY(studio.Ok(QString("drag DesignPageControl/FilterRegion 20 20 DesignPageControl/Sheet %1 %2 ctrl")
                          .arg(d5.x())
                          .arg(d5.y())));
    QVERIFY(studio.Ok("idle"));
    // Read directly, since ShownSheet keeps neither formulas nor the focused cell.
    const QJsonObject dropped = studio.Node("Sheet").value("data").toObject();
    QString formula;
    // If D5 is not among the cells, formula stays empty and the comparison fails.
    for (const QJsonValue& c : dropped.value("cells").toArray())
      if (c.toObject().value("ref").toString() == "D5") formula = c.toObject().value("formula").toString();
    QCOMPARE(formula, QString("=XTEXT(\"FilterRegion\")"));
    QCOMPARE(dropped.value("focused").toString(), QString("D5"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestSpreadSheetFilterDropped")));

    // The component menu's outline entries, each after the one before it: the grouped rows
    // show as far as the entry says.
    const std::pair<const char*, const char*> outline[] = {{"MenuPopupObjectCollapse", "--"},
                                                           {"MenuPopupObjectLevelList1", "D7-"},
                                                           {"MenuPopupObjectExpand", "D7D8"},
                                                           {"MenuPopupObjectLevelList0", "--"}};
    // The order makes every entry change what the one before it left: from both rows in sight to
    // none, to D7 alone, to both, to none again. An entry that did nothing would therefore be
    // noticed.
    for (const auto& [entry, inSight] : outline) {
      // The menu is opened afresh for each entry, as the entries belong to the component clicked
      // on.
      QVERIFY(studio.Ok("click DesignPageControl/Sheet 40 60 right"));
      QVERIFY(studio.Ok(QString("trigger ") + entry));
      QVERIFY(studio.Ok("idle"));
      shown = ShownSheet(studio);
      QString seen;
      for (const char* ref : {"D7", "D8"}) seen += shown.Places.contains(ref) ? QString(ref) : QString("-");
      QVERIFY2(seen == inSight, qPrintable(QString(entry) + ": " + seen));
      // Hiding a row takes only its place away; the texts are still reported.
      QCOMPARE(shown.Cells.value("D7") + shown.Cells.value("D8"), QString("outerinner"));
    }
    // Print from the component menu opens the preview.
    QVERIFY(studio.Ok("click DesignPageControl/Sheet 40 60 right"));
    QVERIFY(studio.Ok("trigger MenuPopupObjectPrint"));
    QVERIFY(studio.TreeHolds("\"name\":\"PrintPreview\""));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab PrintPreview " + designer::test::ShotPath("UiTestSpreadSheetPrintPreview")));
    QVERIFY(studio.Ok("key PrintPreview Escape"));
    QVERIFY(studio.Ok("idle"));
    // Escape must have closed the preview before the studio is asked to quit.
    QVERIFY(!studio.Tree().contains("\"name\":\"PrintPreview\""));

    // The drop changed the worksheet: quitting asks, No leaves it as stored.
    QCOMPARE(studio.Ask("quit").value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(studio.Ok("click WinAskForm/ButtonNo"));
    QVERIFY(studio.Ended());
  }

  // A spreadsheet dropped from the palette is made ready for the worksheet: protected, with
  // deleting, editing, inserting and its undo history off, and saved so.
  void droppedFromThePaletteIsProtected() {
    auto sheet = NewStudioFrame();
    InitWorksheet(*sheet, 2, 2);
    client::TCommand set(FServer.Connection, true);
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Dropped", sheet->ToText().toStdString())));
    designer::test::TUiProcess studio;
    QVERIFY(designer::test::StartStudioOn(studio, FServer, "Dropped", FHome.path() + "/ui-dropped"));
    QVERIFY(studio.TreeHolds("\"name\":\"GridWorksheet\""));
    const QSize size = studio.SizeOf("GridWorksheet");
    // With all groups closed, the Worksheet group is looked up and opened by a double click. The
    // Spreadsheet entry is looked up only afterwards, because it lies inside that group.
    QVERIFY(studio.Ok("trigger MenuObjectsCollapse"));
    const QPoint group = studio.RowSoon("WorkObjectsFrame/Tree", 2, "Worksheet", 40);
    QVERIFY(!group.isNull());
    QVERIFY(studio.Ok(QString("click WorkObjectsFrame/Tree %1 %2 double").arg(group.x()).arg(group.y())));
    QVERIFY(studio.Ok("idle"));
    const QPoint entry = studio.RowSoon("WorkObjectsFrame/Tree", 2, "Spreadsheet", 40);
    QVERIFY(!entry.isNull());
    // A quarter of the width and height is the middle of the upper left quarter: on a grid of 800
    // by 600 the drop goes to 200, 150.
    QVERIFY(studio.Ok(QString("drag WorkObjectsFrame/Tree %1 %2 DesignPageControl/GridWorksheet %3 %4")
                          .arg(entry.x())
                          .arg(entry.y())
                          .arg(size.width() / 4)
                          .arg(size.height() / 4)));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab DesignPageControl " + designer::test::ShotPath("UiTestSpreadSheetDropped")));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    // The text is taken from the server, so the check covers what was stored and not just what the
    // studio shows.
    const QString saved = QString::fromStdString(FServer.Text("Studio\\Dropped"));
    QVERIFY2(saved.contains(": TIntSpreadSheet"), qPrintable(saved));
    for (const char* line :
         {"OptionsBehavior.Deleting = False", "OptionsBehavior.Editing = False", "OptionsBehavior.History = False",
          "OptionsBehavior.Inserting = False", "OptionsBehavior.Protected = True"})
      QVERIFY2(saved.contains(line), line);
    // After the save a plain quit is expected, unlike in the first test, where the unsaved drop
    // brings up a question.
    QVERIFY(studio.Quit());
  }
};

QTEST_MAIN(SpreadSheetUiTest)
#include "SpreadSheetUiTest.moc"
