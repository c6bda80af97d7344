// More of the studio's roads, driven from outside (--ui-test) against the demonstration
// database: the tree's component menu (Expand, Collapse, Level) and the nodes it opened kept
// across Refresh; the worksheet's guided help from the Help menu; the items filter worked by
// the keyboard and on the day dimension by its calendar. What each road changes is read back
// from the windows. Pictures under screenshots/roads.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

QString ShotPath(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/roads";
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

// A widget of that name is shown (iShown) or not, within about ten seconds.
bool Shows(TUiProcess& iProgram, const QString& iName, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    if (iProgram.Node(iName).value("visible").toBool() == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

}  // namespace

class RoadsZelqStudioUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QString Home(const QString& iName) {
    const QString home = FRoot.path() + "/" + iName;
    QDir().mkpath(home);
    return home;
  }

  // iText stored as the studio's worksheet iName.
  bool PutWorksheet(const QString& iName, const QString& iText) {
    if (iText.isEmpty()) return false;
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    client::TCommand set(c, true);
    const bool ok = set.Run(client::SetFileRequest(("Studio\\" + iName).toStdString(), iText.toStdString()));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }
  // The studio's demonstration start worksheet (its lines ended by LF), changed by iChange.
  static QString StartWorksheet(const std::function<QString(QString)>& iChange) {
    QFile start(ZELQ_DEMO_SOURCE_DIR "/Files/Studio/Start");
    return start.open(QIODevice::ReadOnly) ? iChange(QString::fromUtf8(start.readAll()).replace("\r\n", "\n"))
                                           : QString();
  }
  // iText with iOld, which must be there, replaced by iNew; empty when iOld is missing.
  static QString Replaced(QString iText, const QString& iOld, const QString& iNew) {
    return iText.contains(iOld) ? iText.replace(iOld, iNew) : QString();
  }
  static QString OnPage(const QString& iPage) {
    return StartWorksheet([iPage](QString iText) { return iText.replace("ActivePage = PageLayout", iPage); });
  }

  // The studio logs on as Demo to the worksheet and has loaded its views; iReady names a
  // component the worksheet shows.
  bool StartStudio(TUiProcess& oProgram, const QString& iHome, const QString& iWorksheet,
                   const QString& iReady = "FilterRegion") {
    return oProgram.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Demo", "PASSWORD=vuro",
                           "DATABASE=Demo", "WORKSHEET=" + iWorksheet},
                          iHome) &&
           oProgram.OkSoon("click WinLogonForm/ButtonOK") &&
           oProgram.TreeHolds("\"name\":\"" + iReady.toUtf8() + "\"") && Settled(oProgram);
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  // The tree's component menu: Collapse leaves the world alone, Level 2 opens it to its areas,
  // and those stay the shown nodes when Database > Refresh fills the tree anew; Expand shows
  // every node again. None of them asks the server.
  void studioTreeMenuOpensItsLevels() {
    QVERIFY(PutWorksheet("TreeMenu", OnPage("ActivePage = PageTree")));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("tree"), "TreeMenu", "TreeSales"));
    const QStringList all = RowTexts(studio, "TreeSales");
    QVERIFY2(all.size() > 3 && all[0].startsWith("World|"), qPrintable(all.join(" / ")));
    auto menu = [&studio](const QString& iEntry) {
      QVERIFY(studio.Ok("click TreeSales 40 60 right"));
      QVERIFY(studio.Ok("idle"));
      QVERIFY2(studio.Ok("trigger " + iEntry), qPrintable(iEntry));
      QVERIFY(studio.Ok("idle"));
    };
    Sent(studio);
    menu("MenuPopupObjectCollapse");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(RowTexts(studio, "TreeSales"), QStringList{all[0]});

    menu("MenuPopupObjectLevelList1");
    if (QTest::currentTestFailed()) return;
    std::vector<int> levels;
    const QStringList areas = RowTexts(studio, "TreeSales", &levels);
    QVERIFY2(areas.size() > 1 && areas.size() < all.size() && areas[0] == all[0], qPrintable(areas.join(" / ")));
    QCOMPARE(levels.front(), 0);
    for (std::size_t i = 1; i < levels.size(); ++i) QCOMPARE(levels[i], 1);
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioTreeLevel2")));
    QVERIFY2(!Sent(studio).contains("CONSOLIDATE"), "the menu asked the server");

    // The tree filled anew keeps the nodes the user opened, and no more.
    QVERIFY(studio.Ok("trigger MenuDatabaseRefresh"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    QCOMPARE(RowTexts(studio, "TreeSales"), areas);

    menu("MenuPopupObjectExpand");
    if (QTest::currentTestFailed()) return;
    QCOMPARE(RowTexts(studio, "TreeSales"), all);
    studio.Ask("quit");
  }

  // Help > Worksheet Help frames the components that have a help text; a click on the tree's
  // frame shows its text beside it; F1 ends the help. A worksheet without help texts says so.
  void studioWorksheetHelpShowsTheChosenText() {
    QVERIFY(PutWorksheet("Help", OnPage("ActivePage = PageTree")));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("help"), "Help", "TreeSales"));
    QVERIFY(studio.Ok("trigger MenuHelpHelp"));
    QVERIFY(Shows(studio, "FrameHelp"));
    QVERIFY(!studio.Node("HelpCallout").value("visible").toBool());
    QVERIFY(studio.Ok("click TreeSales 60 120"));
    QVERIFY(Shows(studio, "HelpCallout"));
    QCOMPARE(studio.Node("HelpCallout").value("text").toString(),
             QString("The revenue and quantity of the sales along the tree of areas"));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioWorksheetHelp")));
    QVERIFY(studio.Ok("key TreeSales F1"));
    QVERIFY(Shows(studio, "FrameHelp", false));
    QVERIFY(!studio.Node("HelpCallout").value("visible").toBool());
    QVERIFY(studio.Quit());

    QFile fresh(ZELQ_SOURCE_DIR "/tests/data/worksheets/studio/New.txt");
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    QVERIFY(PutWorksheet("Bare", QString::fromUtf8(fresh.readAll())));
    TUiProcess bare;
    QVERIFY(StartStudio(bare, Home("bare"), "Bare", "GridWorksheet"));
    QVERIFY(bare.Ok("trigger MenuHelpHelp"));
    QVERIFY(bare.TreeHolds("No help available."));
    QVERIFY(bare.Ok("key WinMessageForm Return"));
    QVERIFY(bare.Ok("idle"));
    QVERIFY(!bare.Node("FrameHelp").value("visible").toBool());
    bare.Ask("quit");
  }

  // The region filter's dialog worked by the keyboard: Space ticks the current row (again
  // unticks it). Then the same filter on the day dimension: its calendar dialog, a day typed,
  // and the filter's lines name that day.
  void studioItemsFilterByKeyAndByDay() {
    QVERIFY(PutWorksheet("Keys", OnPage("ActivePage = PageLayout")));
    {
      TUiProcess studio;
      QVERIFY(StartStudio(studio, Home("keys"), "Keys"));
      QVERIFY(studio.Ok("click FilterRegion"));
      QVERIFY(studio.OkSoon("rows WinItemsFilterForm/Grid"));
      const QStringList regions = RowTexts(studio, "WinItemsFilterForm/Grid");
      int germany = -1, china = -1;
      for (int r = 0; r < regions.size(); ++r) {
        if (regions[r].section('|', 1, 1) == "Germany") germany = r;
        if (regions[r].section('|', 1, 1) == "China") china = r;
      }
      QVERIFY2(germany >= 0 && china >= 0, qPrintable(regions.join(" / ")));
      for (const int row : {germany, china, china}) {
        QVERIFY(studio.Ok(QString("select WinItemsFilterForm/Grid %1 1").arg(row)));
        QVERIFY(studio.Ok("key WinItemsFilterForm/Grid Space"));
        QVERIFY(studio.Ok("idle"));
      }
      QVERIFY(studio.Ok("grab WinItemsFilterForm " + ShotPath("StudioWinItemsFilterFormSpace")));
      QVERIFY(studio.Ok("click WinItemsFilterForm/ButtonOK"));
      QVERIFY(Shows(studio, "WinItemsFilterForm", false));
      QVERIFY(studio.Ok("idle"));
      QCOMPARE(studio.Ask("query FilterRegion").value("lines").toArray(), QJsonArray({"FILTER=[Region].[Germany]"}));
      studio.Ask("quit");
    }

    // The region filter put on the day dimension, its calendar switched on.
    QVERIFY(PutWorksheet("Days", StartWorksheet([](const QString& iText) {
                           return Replaced(iText,
                                           "Caption = 'Region'\n        Description = '(All)'\n"
                                           "        Reference = 'Region'",
                                           "Caption = 'Day'\n        Description = '(All)'\n"
                                           "        Reference = 'Day'\n        Day = True");
                         })));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("days"), "Days"));
    QVERIFY(studio.Ok("click FilterRegion"));
    QVERIFY(studio.OkSoon("click WinItemsFilterDayForm/EditDate"));
    QCOMPARE(studio.Node("WinItemsFilterDayForm").value("text").toString(), QString("Day"));
    QVERIFY(studio.Ok("type WinItemsFilterDayForm/EditDate 2024-12-31"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("grab WinItemsFilterDayForm " + ShotPath("StudioWinItemsFilterDayForm")));
    QVERIFY(studio.Ok("click WinItemsFilterDayForm/ButtonOK"));
    QVERIFY(Shows(studio, "WinItemsFilterDayForm", false));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("query FilterRegion").value("lines").toArray(), QJsonArray({"FILTER=[Day].[2024-12-31]"}));
    studio.Ask("quit");
  }

  // A button whose action is baDivision, on the vertical table whose revenue row may take a
  // division (its quantity row keeps its own): 1,000 chosen, the button says so and the table
  // asks again and shows the revenue in thousands, the quantity whole.
  void studioDivisionButtonDividesTheFigures() {
    QVERIFY(PutWorksheet("Division", StartWorksheet([](QString iText) {
                           iText = Replaced(iText, "ActivePage = PageLayout", "ActivePage = PageVertical");
                           iText = Replaced(iText,
                                            "Caption = 'Print table'\n        WordWrap = True\n"
                                            "        Action = baPrint\n        Parameter1 = 'TableSales'",
                                            "Caption = 'Division'\n        Action = baDivision\n"
                                            "        Parameter1 = 'VerticalTableSales'\n        ReplaceCaption = True");
                           return Replaced(iText, "FieldCaption = 'Revenue'\n            Groups = <>\n",
                                           "FieldCaption = 'Revenue'\n            Groups = <>\n"
                                           "            DivisionFixed = False\n");
                         })));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("division"), "Division", "VerticalTableSales"));
    auto summary = [&studio](int iRow) {
      return RowTexts(studio, "VerticalTableSales/Records").value(iRow).section('|', -1).remove(',').toDouble();
    };
    const double quantity = summary(1), revenue = summary(2);
    QVERIFY2(revenue > 100000 && quantity > 1000,
             qPrintable(RowTexts(studio, "VerticalTableSales/Records").join(" / ")));
    Sent(studio);
    QVERIFY(studio.Ok("click ButtonPrintTable"));
    QVERIFY(studio.OkSoon("select EditorDivisionForm/GridDivisionsView 1 0"));
    QVERIFY(studio.Ok("click EditorDivisionForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorDivisionForm", false));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    QCOMPARE(studio.Node("ButtonPrintTable").value("text").toString(), QString("[1,000]"));
    QVERIFY2(std::abs(summary(2) - revenue / 1000) <= 1,
             qPrintable(RowTexts(studio, "VerticalTableSales/Records").join(" / ")));
    QCOMPARE(summary(1), quantity);
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioDivisionButton")));
    studio.Ask("quit");
  }

  // The tree's drill-down filter picked from the inspector's "..." (the worksheet's items and
  // tree filters listed, without asking the server); then a country's node chosen in the tree
  // sets the region filter to that country.
  void studioInspectorPicksTheDrilldownFilter() {
    QVERIFY(PutWorksheet("Drill", OnPage("ActivePage = PageTree")));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("drill"), "Drill", "TreeSales"));
    const qsizetype shown = RowTexts(studio, "TreeSales").size();
    QVERIFY(studio.Ok("click TreeSales 40 60"));
    QVERIFY(studio.Ok("idle"));
    // The row's "..." stands at its right end.
    const QPoint row = studio.RowSoon("InspectorTree", 0, "DrilldownFilter", 0);
    QVERIFY(!row.isNull());
    const QJsonArray rect = [&] {
      for (const QJsonValue& r : studio.Ask("rows InspectorTree").value("rows").toArray())
        if (r.toObject().value("texts").toArray().at(0).toString() == "DrilldownFilter")
          return r.toObject().value("rect").toArray();
      return QJsonArray();
    }();
    QVERIFY(rect.size() == 4);
    Sent(studio);
    QVERIFY(studio.Ok(QString("click InspectorTree %1 %2").arg(rect[0].toInt() + rect[2].toInt() - 8).arg(row.y())));
    QVERIFY(studio.OkSoon("rows EditorDrilldownReferenceForm/GridFiltersView"));
    QCOMPARE(studio.Node("EditorDrilldownReferenceForm").value("text").toString(), QString("Filters"));
    const QStringList filters = RowTexts(studio, "EditorDrilldownReferenceForm/GridFiltersView");
    QCOMPARE(filters, QStringList({"FilterRegion|Region", "FilterGroups|Product/Groups"}));
    QVERIFY(studio.Ok("grab EditorDrilldownReferenceForm " + ShotPath("StudioEditorDrilldownReferenceForm")));
    QVERIFY(studio.Ok("select EditorDrilldownReferenceForm/GridFiltersView 0 0"));
    QVERIFY(studio.Ok("click EditorDrilldownReferenceForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorDrilldownReferenceForm", false));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(Sent(studio).contains("\"requests\":[]"), "the picker asked the server");
    QVERIFY(studio.RowSoon("InspectorTree", 1, "FilterRegion", 0).y() == row.y());
    // The worksheet's views made anew after the edit: the tree's nodes stay open.
    QCOMPARE(RowTexts(studio, "TreeSales").size(), shown);

    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(FileText(FRoot.path() + "/Databases/Demo/Files/Studio/Drill").contains("DrilldownFilter = 'FilterRegion'"));

    // Out of design mode a country's node drills down into the region filter.
    QVERIFY(studio.Ok("trigger MenuViewDesigner"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(Settled(studio));
    const QPoint germany = studio.RowSoon("TreeSales", 0, "Germany", 30);
    QVERIFY2(!germany.isNull(), qPrintable(RowTexts(studio, "TreeSales").join(" / ")));
    QVERIFY(studio.Ok(QString("click TreeSales %1 %2").arg(germany.x()).arg(germany.y())));
    QVERIFY(studio.Ok("idle"));
    QTRY_COMPARE(studio.Ask("query FilterRegion").value("lines").toArray(), QJsonArray({"FILTER=[Region].[Germany]"}));
    studio.Ask("quit");
  }

  // A table filter dropped from the palette onto a new worksheet: the table Sales, then in its
  // dimensions the tree cell of Product opens the tree picker of Product's trees; Groups chosen
  // ticks the row, and OK puts a tree filter on Product's Groups into the panel.
  void studioTableFilterRowTakesATree() {
    QFile fresh(ZELQ_SOURCE_DIR "/tests/data/worksheets/studio/New.txt");
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    QVERIFY(PutWorksheet("Panel", QString::fromUtf8(fresh.readAll())));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("panel"), "Panel", "GridWorksheet"));
    const QSize sheet = studio.SizeOf("GridWorksheet");
    QVERIFY(studio.Ok("trigger MenuObjectsCollapse"));
    const QPoint group = studio.RowSoon("WorkObjectsFrame/Tree", 2, "Filter", 40);
    QVERIFY(!group.isNull());
    QVERIFY(studio.Ok(QString("click WorkObjectsFrame/Tree %1 %2 double").arg(group.x()).arg(group.y())));
    QVERIFY(studio.Ok("idle"));
    const QPoint entry = studio.RowSoon("WorkObjectsFrame/Tree", 2, "Table Filter", 40);
    QVERIFY(!entry.isNull());
    QVERIFY(studio.Ok(QString("drag WorkObjectsFrame/Tree %1 %2 DesignPageControl/GridWorksheet %3 %4")
                          .arg(entry.x())
                          .arg(entry.y())
                          .arg(sheet.width() / 4)
                          .arg(sheet.height() / 6)));
    QVERIFY(studio.OkSoon("rows EditorTableReferenceForm/GridTablesView"));
    const QStringList tables = RowTexts(studio, "EditorTableReferenceForm/GridTablesView");
    const qsizetype sales = tables.indexOf(QRegularExpression("^Sales(\\|.*)?$"));
    QVERIFY2(sales >= 0, qPrintable(tables.join(" / ")));
    QVERIFY(studio.Ok(QString("select EditorTableReferenceForm/GridTablesView %1 0").arg(sales)));
    QVERIFY(studio.Ok("click EditorTableReferenceForm/ButtonOK"));
    const QString grid = "EditorTableFilterReferenceForm/GridDimensionsView";
    QVERIFY(studio.OkSoon("rows " + grid));
    QJsonArray rect;
    int product = -1;
    const QJsonArray rows = studio.Ask("rows " + grid).value("rows").toArray();
    for (int r = 0; r < rows.size(); ++r)
      if (rows[r].toObject().value("texts").toArray().at(1).toString() == "Product") {
        product = r;
        rect = rows[r].toObject().value("rect").toArray();
      }
    QVERIFY2(product >= 0, qPrintable(RowTexts(studio, grid).join(" / ")));
    Sent(studio);
    // The tree cell is the row's last.
    QVERIFY(studio.Ok(QString("click %1 %2 %3")
                          .arg(grid)
                          .arg(rect[0].toInt() + rect[2].toInt() - 10)
                          .arg(rect[1].toInt() + rect[3].toInt() / 2)));
    QVERIFY(studio.OkSoon("rows EditorTableFilterTreeReferenceForm/GridTreesView"));
    QCOMPARE(studio.Node("EditorTableFilterTreeReferenceForm").value("text").toString(), QString("Product"));
    const QByteArray asked = Sent(studio);
    QVERIFY2(asked.contains("[\"SHOW TREES\",\"DIMENSION=Product\",\"MAXRECORDS=0\","), asked.constData());
    const QStringList trees = RowTexts(studio, "EditorTableFilterTreeReferenceForm/GridTreesView");
    QVERIFY2(trees.contains("Groups"), qPrintable(trees.join(" / ")));
    QVERIFY(
        studio.Ok("grab EditorTableFilterTreeReferenceForm " + ShotPath("StudioEditorTableFilterTreeReferenceForm")));
    QVERIFY(studio.Ok(
        QString("select EditorTableFilterTreeReferenceForm/GridTreesView %1 0").arg(trees.indexOf("Groups"))));
    QVERIFY(studio.Ok("click EditorTableFilterTreeReferenceForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorTableFilterTreeReferenceForm", false));
    QVERIFY(studio.Ok("idle"));
    const QJsonObject row = studio.Ask("rows " + grid).value("rows").toArray().at(product).toObject();
    QCOMPARE(row.value("texts").toArray().at(2).toString(), QString("Groups"));
    QVERIFY(row.value("checked").toBool());
    QVERIFY(studio.Ok("click EditorTableFilterReferenceForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorTableFilterReferenceForm", false));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/Studio/Panel");
    QVERIFY2(saved.contains(": TIntTreeFilter") && saved.contains("Reference = 'Product=Groups'"), qPrintable(saved));
    studio.Ask("quit");
  }

  // A button whose action is baTree on the tree: the tree picker of the table's dimensions and
  // their trees; Product's Groups chosen, the button shows the tree's name and the tree asks
  // for Product's groups and shows them.
  void studioTreeButtonChangesTheTree() {
    QVERIFY(PutWorksheet("TreeButton", StartWorksheet([](QString iText) {
                           iText = Replaced(iText, "ActivePage = PageLayout", "ActivePage = PageTree");
                           return Replaced(iText,
                                           "Caption = 'Print table'\n        WordWrap = True\n"
                                           "        Action = baPrint\n        Parameter1 = 'TableSales'",
                                           "Caption = 'Tree'\n        Action = baTree\n"
                                           "        Parameter1 = 'TreeSales'\n        ReplaceCaption = True");
                         })));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("treebutton"), "TreeButton", "TreeSales"));
    QVERIFY(RowTexts(studio, "TreeSales").value(0).startsWith("World|"));
    QVERIFY(studio.Ok("click ButtonPrintTable"));
    const QString form = "EditorTreeReferenceForm";
    QVERIFY(studio.OkSoon("rows " + form + "/GridDimensionsView"));
    QCOMPARE(studio.Node(form).value("text").toString(), QString("Tree"));
    auto choose = [&studio](const QString& iList, const QString& iText) {
      const QStringList rows = RowTexts(studio, iList);
      for (int r = 0; r < rows.size(); ++r)
        if (rows[r].section('|', 0, 0) == iText) return studio.Ok(QString("select %1 %2 0").arg(iList).arg(r));
      return false;
    };
    QVERIFY2(choose(form + "/GridDimensionsView", "Product"),
             qPrintable(RowTexts(studio, form + "/GridDimensionsView").join(" / ")));
    QVERIFY(studio.Ok("idle"));
    QTRY_VERIFY(RowTexts(studio, form + "/GridTreesView").contains("Groups"));
    QVERIFY(choose(form + "/GridTreesView", "Groups"));
    QVERIFY(studio.Ok("grab " + form + " " + ShotPath("StudioEditorTreeReferenceFormButton")));
    Sent(studio);
    QVERIFY(studio.Ok("click " + form + "/ButtonOK"));
    QVERIFY(Shows(studio, form, false));
    QVERIFY(studio.Ok("idle"));
    QByteArray asked;
    for (int i = 0; i < 50 && !asked.contains("CONSOLIDATE TREE"); ++i, QTest::qWait(100)) asked += Sent(studio);
    QVERIFY2(asked.contains("\"TREE=[Product].[Groups]\""), asked.constData());
    QVERIFY(Settled(studio));
    QCOMPARE(studio.Node("ButtonPrintTable").value("text").toString(), QString("Groups"));
    const QStringList rows = RowTexts(studio, "TreeSales");
    QVERIFY2(!rows.isEmpty() && !rows[0].startsWith("World|") && rows.join("/").contains("Apple|"),
             qPrintable(rows.join(" / ")));
    QVERIFY(studio.Ok("grab WinStartForm " + ShotPath("StudioTreeButton")));
    studio.Ask("quit");
  }

  // A picture zoomed by a button whose action is baZoom and by the component menu's Zoom: the
  // "Zoom" window shows it, and its Export writes the picture, whole, as a bitmap.
  void studioZoomShowsAndExportsAPicture() {
    QVERIFY(PutWorksheet("Zoom", StartWorksheet([](QString iText) {
                           iText = Replaced(iText, "ActivePage = PageLayout", "ActivePage = PagePictures");
                           return Replaced(iText,
                                           "Caption = 'Print table'\n        WordWrap = True\n"
                                           "        Action = baPrint\n        Parameter1 = 'TableSales'",
                                           "Caption = 'Zoom'\n        Action = baZoom\n"
                                           "        Parameter1 = 'ImageChart'");
                         })));
    TUiProcess studio;
    const QString home = Home("zoom");
    QVERIFY(StartStudio(studio, home, "Zoom", "ImageChart"));
    QVERIFY(studio.Ok("click ButtonPrintTable"));
    QVERIFY(Shows(studio, "WinZoomForm"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Node("WinZoomForm").value("text").toString(), QString("Zoom"));
    QVERIFY(studio.Ok("grab WinZoomForm " + ShotPath("StudioWinZoomForm")));
    QVERIFY(studio.Ok("trigger MenuImageExport"));
    QVERIFY(studio.TreeHolds("\"name\":\"SaveDialog\""));
    const QString file = home + "/chart";
    QVERIFY(studio.Ok("type SaveDialog/fileNameEdit " + file));
    QVERIFY(studio.Ok("key SaveDialog/fileNameEdit Return"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file + ".bmp"), 20000);
    QCOMPARE(QImage(file + ".bmp").size(), QSize(160, 100));
    QVERIFY(studio.Ok("click WinZoomForm/ButtonClose"));
    QVERIFY(Shows(studio, "WinZoomForm", false));
    QVERIFY(studio.Ok("idle"));

    QVERIFY(studio.Ok("click ImageChart 20 20 right"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuPopupObjectZoom"));
    QVERIFY(Shows(studio, "WinZoomForm"));
    QVERIFY(studio.Ok("click WinZoomForm/ButtonClose"));
    QVERIFY(Shows(studio, "WinZoomForm", false));
    studio.Ask("quit");
  }

  // The input window's region picker makes a new region by its New button (the database's item
  // window): the new item is listed and chosen, and the record is asked for by it.
  void studioItemPickerMakesANewItem() {
    QVERIFY(PutWorksheet("NewItem", StartWorksheet([](const QString& iText) {
                           return Replaced(iText,
                                           "Caption = 'Sales by region'\n        WordWrap = True\n"
                                           "        Action = baOpen\n        Parameter1 = 'Studio\\Sales'",
                                           "Caption = 'Input'\n        Action = baInput\n"
                                           "        Parameter1 = 'ViewSales'");
                         })));
    TUiProcess studio;
    QVERIFY(StartStudio(studio, Home("newitem"), "NewItem"));
    QVERIFY(studio.Ok("click ButtonSales"));
    QVERIFY(studio.OkSoon("click WinInputForm/ItemFilter1"));
    QVERIFY(studio.OkSoon("rows WinItemFilterForm/Grid"));
    const qsizetype regions = RowTexts(studio, "WinItemFilterForm/Grid").size();
    QVERIFY(studio.Node("ButtonNew").value("enabled").toBool());
    QVERIFY(studio.Ok("click WinItemFilterForm/ButtonNew"));
    QVERIFY(studio.OkSoon("type DatabaseItemForm/EditItem Austria"));
    QVERIFY(studio.Ok("type DatabaseItemForm/EditCaption1 Österreich"));
    QVERIFY(studio.Ok("grab DatabaseItemForm " + ShotPath("StudioDatabaseItemFormNew")));
    Sent(studio);
    QVERIFY(studio.Ok("click DatabaseItemForm/ButtonOK"));
    QVERIFY(Shows(studio, "DatabaseItemForm", false));
    QVERIFY(studio.Ok("idle"));
    const QByteArray made = Sent(studio);
    QVERIFY2(made.contains("Austria") && made.contains("Österreich"), made.constData());
    QTRY_COMPARE(RowTexts(studio, "WinItemFilterForm/Grid").size(), regions + 1);
    QVERIFY(studio.Ok("click WinItemFilterForm/ButtonOK"));
    QVERIFY(Shows(studio, "WinItemFilterForm", false));
    QVERIFY(studio.Ok("idle"));
    // Product and day too, and the record is asked for by the new region.
    QVERIFY(studio.Ok("click WinInputForm/ItemFilter2"));
    QVERIFY(studio.OkSoon("rows WinItemFilterForm/Grid"));
    QVERIFY(studio.Ok("select WinItemFilterForm/Grid 0 0"));
    QVERIFY(studio.Ok("click WinItemFilterForm/ButtonOK"));
    QVERIFY(Shows(studio, "WinItemFilterForm", false));
    QVERIFY(studio.Ok("idle"));
    Sent(studio);
    QVERIFY(studio.Ok("click WinInputForm/ItemFilter3"));
    QVERIFY(studio.OkSoon("click WinItemFilterDayForm/ButtonToday"));
    QVERIFY(studio.Ok("click WinItemFilterDayForm/ButtonOK"));
    QVERIFY(Shows(studio, "WinItemFilterDayForm", false));
    QVERIFY(studio.Ok("idle"));
    const QByteArray record = Sent(studio);
    QVERIFY2(record.contains("\"SHOW RECORDS\"") && record.contains("[Region].[Austria]"), record.constData());
    QVERIFY(studio.Ok("click WinInputForm/ButtonClose"));
    studio.Ask("quit");
  }
};

QTEST_MAIN(RoadsZelqStudioUi)
#include "RoadsZelqStudioUi.moc"
