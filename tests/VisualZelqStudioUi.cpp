// The studio's visual formula editor driven from outside (--ui-test) against the demonstration
// database: the manager's Tables > Visual Script opens it on the focused table with its field
// and command trees; Field > New through the field dialog adds a calculation's page; Cancel sends
// nothing. The inspector's VisualScript row opens it on a table's calculated column, whose
// formula drawn there is saved with the worksheet and computed by the server; the table
// editor's Columns > Visual Script opens it on the column too. Pictures under
// test-artifacts/scripting.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/Command.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

// Polls at most 100 times with 100 ms between the tries, so it gives up after ten seconds or
// somewhat more. A node without a "visible" value reads as false, so waiting with iShown false
// also succeeds once a closed form no longer reports one. For the same reason that wait returns at
// once if the form never came up, so the tests first wait for it to be shown.
bool Shows(TUiProcess& iProgram, const QString& iName, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    if (iProgram.Node(iName).value("visible").toBool() == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

// The first node named iName under iNode.
QJsonObject Within(const QJsonObject& iNode, const QString& iName) {
  // Depth first: a child is compared before its own descendants are searched, and iNode itself is
  // not compared. A match has at least its name, so an empty object can stand for "not found" at
  // each level of the recursion.
  for (const QJsonValue& c : iNode.value("children").toArray()) {
    const QJsonObject child = c.toObject();
    if (child.value("name").toString() == iName) return child;
    if (QJsonObject f = Within(child, iName); !f.isEmpty()) return f;
  }
  return {};
}

// Asks the program anew on each call, so boxes and wires are those of the moment. A result kept
// from before a drop or a drag does not show what that step changed.
QJsonObject Canvas(TUiProcess& iProgram) { return iProgram.Node("VisualGroup").value("data").toObject(); }

// The kind must be equal but the text need only contain iText; the first such box wins. Without
// one the rectangle is null, which callers catch with isEmpty() before they compute drag points
// from it.
QRect BoxRect(TUiProcess& iProgram, const QString& iKind, const QString& iText) {
  for (const QJsonValue& b : Canvas(iProgram).value("boxes").toArray()) {
    const QJsonObject box = b.toObject();
    if (box.value("kind").toString() != iKind || !box.value("text").toString().contains(iText)) continue;
    const QJsonArray r = box.value("rect").toArray();
    return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
  }
  return {};
}

// The centre of the shown row of a list holding iText in a cell.
QPoint RowAt(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  // The comparison is with a whole cell, so "Revenue" does not find a cell "Revenue 2". The point
  // lies 30 pixels in from the row's left edge at half its height: a rect of [0, 40, 200, 20]
  // gives (30, 50). A null point means no such row.
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray()) {
    const QJsonObject row = r.toObject();
    if (!row.value("texts").toArray().contains(iText)) continue;
    const QJsonArray rect = row.value("rect").toArray();
    return {rect[0].toInt() + 30, rect[1].toInt() + rect[3].toInt() / 2};
  }
  return {};
}

QStringList ColumnCells(TUiProcess& iProgram, const QString& iGrid, const QString& iHeader) {
  const QJsonObject rows = iProgram.Ask("rows " + iGrid);
  // The position of the header among the columns is also the position of the cell in a row's
  // texts. An unknown header gives -1 and so an empty list. Otherwise there is one cell per row in
  // row order, which lets a caller compare two columns by index.
  const int column = int(rows.value("columns").toVariant().toStringList().indexOf(iHeader));
  QStringList cells;
  if (column < 0) return cells;
  for (const QJsonValue& r : rows.value("rows").toArray())
    cells << r.toObject().value("texts").toArray().at(column).toString();
  return cells;
}

// The studio's start worksheet with its table page shown and, after the table's Revenue, a
// Quantity column and the calculated column Average Price without a formula.
QString TableWorksheet() {
  // An empty text is the sign of failure here, both for a file that cannot be read and for one
  // without the expected table view; StartOnTheTable checks for it.
  QFile start(ZELQ_DEMO_SOURCE_DIR "/Files/Studio/Start");
  if (!start.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(start.readAll());
  text.replace(QRegularExpression("ActivePage = Page[A-Za-z]+"), "ActivePage = PageTable");
  const qsizetype view = text.indexOf("object ViewSales: TIntTableView");
  // Searched from the view onwards, and used below only if it lies before the next page, so that a
  // script belonging to a later object is left alone.
  const qsizetype script = text.indexOf("VisualScript.Strings = (", view);
  const qsizetype next = text.indexOf("object PageInput: TIntPage", view);
  if (view < 0 || next < 0) return {};
  if (script >= 0 && script < next) {
    // Cuts from the line break before the property up to and including its closing bracket,
    // leaving the line break after it. With lineStart at 100 and the bracket at 180, 81 characters
    // go and the text continues with the break at 181. The formula has to be gone because one test
    // draws it anew and another checks that none was saved.
    const qsizetype end = text.indexOf(")\r\n", script);
    const qsizetype lineStart = text.lastIndexOf("\r\n", script);
    text.remove(lineStart, end + 1 - lineStart);
  }
  // With Average Price already there neither column is inserted, which avoids a second object of
  // the same name.
  if (!text.contains("object ColumnAveragePrice: TIntTableColumn")) {
    // The end of the Revenue column is the first "end" indented by exactly twelve spaces; a deeper
    // one inside the object does not match, since the line break and the indentation are part of
    // the search. Adding the 17 characters of the pattern puts the insertion right after the word,
    // so the new text starts with a line break and needs none at its end.
    const qsizetype revenue = text.indexOf("object ColumnRevenue: TIntTableColumn", view);
    const qsizetype end = text.indexOf("\r\n            end", revenue) + qsizetype(qstrlen("\r\n            end"));
    text.insert(end,
                "\r\n            object ColumnQuantity: TIntTableColumn\r\n"
                "              Caption = 'Quantity'\r\n"
                "              UID = '5F0E2D6C8B1A4E3F9C7D2B1A0E4F6A04'\r\n"
                "              Kind = fkDouble\r\n"
                "              Field = 'Quantity'\r\n"
                "              FieldCaption = 'Quantity'\r\n"
                "              Groups = <>\r\n"
                "              Format = '#,##0'\r\n"
                "            end\r\n"
                "            object ColumnAveragePrice: TIntTableColumn\r\n"
                "              Caption = 'Average Price'\r\n"
                "              UID = '5F0E2D6C8B1A4E3F9C7D2B1A0E4F6A05'\r\n"
                "              Kind = fkCalcDouble\r\n"
                "              Field = 'Calculated'\r\n"
                "              FieldCaption = 'Average Price'\r\n"
                "              Groups = <>\r\n"
                "              Format = '#,##0.00'\r\n"
                "            end");
  }
  return text;
}

}  // namespace

// The tests share one server and its database but each starts a studio of its own with its own
// home folder. The two that save use worksheets of different names, so what one writes does not
// reach the other.
class VisualZelqStudioUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  // Declared after FRoot and so destroyed before it: the server must let go of its database before
  // the temporary folder around it is removed.
  std::unique_ptr<e2e::TServerProcess> FServer;

private:
  // The studio logged in on the table worksheet stored as Studio\iName, its table shown.
  void StartOnTheTable(TUiProcess& iStudio, const QString& iName, const QString& iHome) {
    // The worksheet goes to the server first, because the studio is told by its WORKSHEET argument
    // to open it. A failed check in here leaves just this method, not the test, so callers have to
    // ask currentTestFailed() before going on.
    const QString text = TableWorksheet();
    QVERIFY(!text.isEmpty());
    {
      // The block ends this connection before the studio is started.
      client::TConnection c = FServer->Connection();
      QVERIFY(FServer->Connect(c, "Demo", "vuro", "Demo"));
      // Stored under "Studio\Visual", the text becomes the file Files/Studio/Visual in the
      // database's folder, which is where the tests read it back after saving.
      QVERIFY(
          client::TCommand(c, true).Run(client::SetFileRequest("Studio\\" + iName.toStdString(), text.toStdString())));
      client::TCommand(c, true).Run("DISCONNECT");
    }
    QVERIFY(iStudio.Start(ZELQ_STUDIO_PATH,
                          {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys", "PASSWORD=mork",
                           "DATABASE=Demo", "WORKSHEET=" + iName},
                          FRoot.path() + "/" + iHome));
    QVERIFY(iStudio.OkSoon("click WinLogonForm/ButtonOK"));
    // The tests go on to click at fixed points inside the table, so it must be present and the
    // program settled before this method returns.
    QVERIFY(iStudio.TreeHolds("\"name\":\"TableSales\""));
    QVERIFY(Settled(iStudio));
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    // A null result is the failure and error then holds the reason. If this slot fails, Qt Test
    // runs none of the test functions, so they can use FServer without checking it.
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
  }
  void cleanupTestCase() { FServer.reset(); }

  // Average Price = Revenue / Quantity drawn from the inspector's VisualScript row of the table:
  // OK writes the lines into the table, whose rows then show the server's quotients, and the
  // saved worksheet keeps them.
  void aDrawnCalculatedColumnIsComputed() {
    TUiProcess studio;
    StartOnTheTable(studio, "Visual", "drawn");
    if (QTest::currentTestFailed()) return;
    const QString grid = "TableSales";
    // The click makes the table the object shown in the inspector; the VisualScript row looked up
    // next is that of the table.
    QVERIFY(studio.Ok("click " + grid + " 40 60"));
    QVERIFY(studio.Ok("idle"));
    const QPoint row = studio.RowSoon("InspectorTree", 0, "VisualScript", 0);
    QVERIFY2(!row.isNull(), qPrintable(RowTexts(studio, "InspectorTree").join(" / ")));
    // RowSoon gives a point in the row, which is enough for the height of the click. The button
    // that opens the editor sits at the right end of the row, so the row's whole rectangle is
    // fetched as well. It stays empty if no row matches, which the size check catches.
    QJsonArray rect;
    for (const QJsonValue& r : studio.Ask("rows InspectorTree").value("rows").toArray())
      if (r.toObject().value("texts").toArray().at(0).toString() == "VisualScript")
        rect = r.toObject().value("rect").toArray();
    QVERIFY(rect.size() == 4);
    // The result is dropped on purpose: what was sent up to here must not count among the requests
    // that opening the editor causes.
    Sent(studio);
    // Eight pixels in from the right edge: a row with left 0 and width 300 is clicked at x = 292.
    QVERIFY(studio.Ok(QString("click InspectorTree %1 %2").arg(rect[0].toInt() + rect[2].toInt() - 8).arg(row.y())));
    QVERIFY(Shows(studio, "EditorVisualScriptForm"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Node("EditorVisualScriptForm").value("text").toString(), QString("Visual Script: ViewSales"));
    // Opened on a worksheet's table, the editor has to ask for the commands but not for a script
    // stored with a database table. managerOpensTheEditorOnATable expects that second request, as
    // it opens the editor on such a table.
    const QByteArray asked = Sent(studio);
    QVERIFY2(asked.contains("[\"SHOW VISUAL COMMANDS\",\"FILTER=[SELECT]\"") && !asked.contains("SHOW TABLE VISUAL"),
             asked.constData());
    const QString fields = RowTexts(studio, "EditorVisualScriptForm/TreeFields").join(" / ");
    for (const char* f : {"Region", "Revenue", "Quantity", "Average Price", "Var20"})
      QVERIFY2(fields.contains(f), qPrintable(f + QString(" not in ") + fields));

    // A double click on the calculated field asks to make its page.
    const QPoint average = RowAt(studio, "EditorVisualScriptForm/TreeFields", "Average Price");
    QVERIFY(!average.isNull());
    // Answering Yes creates the page on which the boxes are dropped below, so this has to come
    // before the first drag.
    QVERIFY(
        studio.Ok(QString("click EditorVisualScriptForm/TreeFields %1 %2 double").arg(average.x()).arg(average.y())));
    QVERIFY(studio.TreeHolds("Create calculation?"));
    QVERIFY(studio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(studio.Ok("idle"));
    // Drags the tree row with iText to the point iX, iY of the canvas and waits until the program
    // is idle, so the next drag finds the result in place. A missing row makes it return false,
    // and the QVERIFY around the call fails.
    const auto drag = [&](const QString& iTree, const QString& iText, int iX, int iY) {
      const QPoint at = RowAt(studio, "EditorVisualScriptForm/" + iTree, iText);
      if (at.isNull()) return false;
      return studio.Ok(QString("drag EditorVisualScriptForm/%1 %2 %3 EditorVisualScriptForm/VisualGroup %4 %5")
                           .arg(iTree)
                           .arg(at.x())
                           .arg(at.y())
                           .arg(iX)
                           .arg(iY)) &&
             studio.Ok("idle");
    };
    // The two fields go side by side at the top and the operator below, halfway between them: (90
    // + 260) / 2 = 175. That leaves a clear way for the wires from the fields down to the
    // operator.
    QVERIFY(drag("TreeFields", "Revenue", 90, 40));
    QVERIFY(drag("TreeFields", "Quantity", 260, 40));
    QVERIFY(drag("TreeCommands", "/", 175, 170));
    // Field boxes dropped open their dialog: the field is kept.
    for (int i = 0; i < 3 && studio.Tree().contains("\"name\":\"EditorVisualFieldForm\""); ++i) {
      studio.Ok("click EditorVisualFieldForm/ButtonOK");
      studio.Ok("idle");
    }
    // The boxes' places are read back and not taken from the drop points, because a dropped box is
    // centred on the point and then moved to the grid.
    const QRect revenue = BoxRect(studio, "Field", "Revenue"), quantity = BoxRect(studio, "Field", "Quantity"),
                division = BoxRect(studio, "Division", "/");
    QVERIFY2(!revenue.isEmpty() && !quantity.isEmpty() && !division.isEmpty(),
             QJsonDocument(Canvas(studio)).toJson().constData());
    const auto wire = [&](QPoint iFrom, QPoint iTo) {
      return studio.Ok(QString("drag EditorVisualScriptForm/VisualGroup %1 %2 EditorVisualScriptForm/VisualGroup %3 %4")
                           .arg(iFrom.x())
                           .arg(iFrom.y())
                           .arg(iTo.x())
                           .arg(iTo.y())) &&
             studio.Ok("idle");
    };
    // A wire starts two pixels above the bottom of the field's box and ends two pixels below the
    // top of the division. The quarter of its width where it ends picks the operand: for a box at
    // x = 96 with width 120, x = 126 is the dividend and x = 186 the divisor. Exchanged, the
    // quotients compared below would come out inverted.
    QVERIFY(
        wire({revenue.center().x(), revenue.bottom() - 2}, {division.x() + division.width() / 4, division.y() + 2}));
    QVERIFY(wire({quantity.center().x(), quantity.bottom() - 2},
                 {division.x() + division.width() * 3 / 4, division.y() + 2}));
    // Exactly two, so a drag that moved a box or made no connection is noticed here with the
    // canvas printed, before OK is pressed.
    QVERIFY2(Canvas(studio).value("wires").toArray().size() == 2, QJsonDocument(Canvas(studio)).toJson().constData());
    QVERIFY(studio.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "StudioVisualScriptDrawn")));
    // Empties the record again, so that the division found in the query below was sent after the
    // drawing was accepted.
    Sent(studio);
    QVERIFY(studio.Ok("click EditorVisualScriptForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorVisualScriptForm", false));
    QVERIFY(studio.Ok("idle"));
    // Refreshed, the table asks with the formula and shows the server's quotients.
    QVERIFY(studio.Ok("trigger MenuDatabaseRefresh"));
    // The pieces are collected because the refresh may send its requests over several rounds.
    // Forty rounds of 250 ms allow about ten seconds; running out of them is reported by the check
    // after the loop.
    QByteArray query;
    for (int i = 0; i < 40 && !query.contains("VISUALITEM=Division"); ++i) {
      query += Sent(studio);
      QTest::qWait(250);
    }
    QVERIFY(Settled(studio));
    QVERIFY2(query.contains("VISUALGROUP=Average Price") && query.contains("VISUALITEM=Division"), query.constData());
    const QStringList averages = ColumnCells(studio, grid, "Average Price");
    const QStringList revenues = ColumnCells(studio, grid, "Revenue");
    const QStringList quantities = ColumnCells(studio, grid, "Quantity");
    QVERIFY2(!averages.isEmpty() && averages.size() == revenues.size(), qPrintable(averages.join(" / ")));
    // Counts the rows really compared. Without it a table whose quantities are all zero or blank
    // would pass without a single quotient being checked.
    int computed = 0;
    for (int r = 0; r < averages.size(); ++r) {
      // The cells are formatted text, so "1,234" must lose its comma before it converts. A blank
      // cell converts to 0 and is skipped like a true zero, for which there is no quotient to
      // expect.
      const double q = QString(quantities[r]).remove(',').toDouble();
      if (q == 0) continue;
      const double expected = QString(revenues[r]).remove(',').toDouble() / q;
      // The expected value comes from displayed, rounded numbers, so it can differ from the
      // server's. Revenue 10,000 with a quantity of 200.4 shown as 200 gives 50 here against the
      // server's 49.90; the margin is 0.02 * 50 + 0.5 = 1.5. The constant part keeps small
      // quotients from failing on rounding alone.
      QVERIFY2(std::abs(QString(averages[r]).remove(',').toDouble() - expected) <= 0.02 * expected + 0.5,
               qPrintable(averages[r] + " for " + revenues[r] + " / " + quantities[r]));
      ++computed;
    }
    QVERIFY(computed > 0);
    QVERIFY(studio.Ok("grab WinStartForm " + ScreenshotPath("scripting", "StudioCalculatedColumn")));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    // The file is read straight from the server's folder and not through the studio, so the server
    // gets a moment to write it.
    QTest::qWait(500);
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/Studio/Visual");
    // Takes the text between the first opening of the property and the next bracket at a line end.
    // If no formula was saved the result is empty, and the first of the four searches fails.
    const QString script = saved.section("VisualScript.Strings = (", 1).section(")\r\n", 0, 0);
    for (const char* l : {"'GROUP=Average Price'", "'ITEM=Division'", "'ITEMINPUT=Revenue'", "'ITEMINPUT=Quantity'"})
      QVERIFY2(script.contains(l), qPrintable(l + QString(" not in ") + script));
    // A copy of the saved worksheet to look at next to the pictures; the test does not depend on
    // it being written.
    QFile out(QString(qgetenv("ZELQ_SCREENSHOTS")) + "/scripting/StudioVisualSaved.txt");
    if (out.open(QIODevice::WriteOnly)) out.write(saved.toUtf8());
    studio.Ask("quit");
  }

  // The table editor's Columns > Visual Script on the calculated column opens the same editor;
  // Cancel leaves the worksheet as it was: saved, it still holds no formula.
  void theColumnEditorOpensTheEditor() {
    TUiProcess studio;
    StartOnTheTable(studio, "Columns", "columns");
    if (QTest::currentTestFailed()) return;
    QVERIFY(studio.Ok("click TableSales 40 60 double"));
    QVERIFY(Shows(studio, "EditorTableForm"));
    // Reads the control anew on each call, since the loop below waits for its index to change. The
    // search starts at the editor's form because the name PageControl is not unique: the manager's
    // form has one as well.
    const auto pages = [&] { return Within(studio.Node("EditorTableForm"), "PageControl"); };
    const int tab = int(pages().value("tabs").toVariant().toStringList().indexOf("Columns"));
    QVERIFY2(tab >= 0, QJsonDocument(pages()).toJson().constData());
    // Goes forward page by page for at most eight steps; from index 0 to a tab at 2 it takes two
    // key presses. The comparison after the loop catches a tab that was not reached.
    for (int i = 0; i < 8 && pages().value("currentIndex").toInt() != tab; ++i)
      QVERIFY(studio.Ok("key EditorTableForm/PageControl Ctrl+Tab"));
    QCOMPARE(pages().value("currentIndex").toInt(), tab);
    QVERIFY(studio.OkSoon("rows EditorTableForm/GridColumnsView"));
    const QStringList columns = RowTexts(studio, "EditorTableForm/GridColumnsView");
    int average = -1;
    // A row's text holds its cells joined together, so only its beginning is compared with the
    // caption.
    for (int r = 0; r < columns.size(); ++r)
      if (columns[r].startsWith("Average Price")) average = r;
    QVERIFY2(average >= 0, qPrintable(columns.join(" / ")));
    // The menu command triggered below works on the selected column, so the row must be chosen
    // first.
    QVERIFY(studio.Ok(QString("select EditorTableForm/GridColumnsView %1 0").arg(average)));
    QVERIFY(studio.Ok("idle"));
    Sent(studio);
    QVERIFY(studio.Ok("trigger MenuColumnsVisualScript"));
    QVERIFY(Shows(studio, "EditorVisualScriptForm"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Node("EditorVisualScriptForm").value("name").toString(), QString("EditorVisualScriptForm"));
    QVERIFY(Sent(studio).contains("SHOW VISUAL COMMANDS"));
    QVERIFY(studio.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "StudioVisualScriptColumn")));
    QVERIFY(studio.Ok("click EditorVisualScriptForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorVisualScriptForm", false));
    QVERIFY(studio.Ok("idle"));
    // The table editor is still open beneath the script editor and has to be closed too before the
    // worksheet is saved from the main menu.
    QVERIFY(studio.Ok("click EditorTableForm/ButtonClose"));
    QVERIFY(Shows(studio, "EditorTableForm", false));
    QVERIFY(studio.Ok("trigger MenuFileSave"));
    QVERIFY(studio.Ok("idle"));
    QTest::qWait(500);
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/Studio/Columns");
    // Shows that the file was read and holds the calculated column. An empty text would also lack
    // a formula, and the next check would then pass for nothing.
    QVERIFY2(saved.contains("object ColumnAveragePrice: TIntTableColumn"), qPrintable(saved.left(300)));
    QVERIFY2(!saved.contains("VisualScript.Strings"), qPrintable(saved.section("VisualScript.Strings", 1).left(300)));
    studio.Ask("quit");
  }

  // Here the editor works on the database table Sales itself and not on a column of a worksheet,
  // so the stock start worksheet is enough and StartOnTheTable is not used.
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
    // The cells of a row are joined by "|", so the first section is the table's name. It is
    // compared whole, which keeps a longer name starting with "Sales" from being taken.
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
    // The word boundary keeps Var10 and the like out, and the optional "|" allows for an empty
    // first cell. The trailing ".*" is needed because indexOf with an expression has to match the
    // entire string. The check below refuses row 0 as well as -1.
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
    // Stays empty if no row has exactly "*" as its first text, so the drag is not attempted with
    // made-up coordinates.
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
    // Read after the form has gone, so the record covers the whole of the cancelling, and the "*"
    // dropped before must not appear in it as a stored script.
    QVERIFY(!Sent(studio).contains("SET TABLE VISUAL"));
    studio.Ask("quit");
  }
};

// Supplies main() and runs the private slots in the order of their declaration. The moc file is
// included after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(VisualZelqStudioUi)
#include "VisualZelqStudioUi.moc"
