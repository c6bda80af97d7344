// Calverin's visual formula editor driven from outside (--ui-test) against the demonstration
// database: the table editor's Visual Script opens it on a calculated column; the column's
// formula drawn there (two fields dragged in, a division from the palette, two wires drawn) is
// written into the worksheet, saved with it and computed by the server in the table's rows. The
// boxes' dialogs, the field dialog, the find dialog and the editor's messages on the way. The
// demonstration's own start worksheet computes its calculated column. Pictures under
// screenshots/scripting.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"

using namespace zelq;
using namespace designer::test;

namespace {

const char* const kEditor = "EditorVisualScriptForm";

// The calculated column the tests draw a formula for, after the table's Revenue column.
const QString kColumn =
    "\r\n            object TableColumn6: TIntTableColumn\r\n"
    "              Header = 'Average Price'\r\n"
    "              Enabled = False\r\n"
    "              UID = 'E4B9C1D07A3F4C2B9E5D6F7A8B9C0D1E'\r\n"
    "              ColumnWidth = 80.000000000000000000\r\n"
    "              Kind = fkCalcDouble\r\n"
    "              Field = 'Calculated'\r\n"
    "              FieldCaption = 'Average Price'\r\n"
    "              Groups = <>\r\n"
    "              Format = '#,##0.00'\r\n"
    "            end";

// The top-level window of that name is shown (iShown) or not, within about ten seconds.
bool Shown(TUiProcess& iProgram, const QString& iWindow, bool iShown = true) {
  for (int i = 0; i < 100; ++i) {
    bool open = false;
    for (const QJsonValue& w : iProgram.Ask("tree").value("windows").toArray())
      open = open || (w.toObject().value("name").toString() == iWindow && w.toObject().value("visible").toBool());
    if (open == iShown) return true;
    QTest::qWait(100);
  }
  return false;
}

// The centre of the shown row of a list whose first cell is iText (null when none).
QPoint RowAt(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray()) {
    const QJsonObject row = r.toObject();
    if (row.value("texts").toArray().first().toString() != iText) continue;
    const QJsonArray rect = row.value("rect").toArray();
    return {rect[0].toInt() + 20, rect[1].toInt() + rect[3].toInt() / 2};
  }
  return {};
}

int RowIndex(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  return int(RowTexts(iProgram, iList).indexOf(iText));
}

QJsonObject Canvas(TUiProcess& iProgram) { return iProgram.Node("VisualGroup").value("data").toObject(); }

// The box of the canvas whose kind and text are given; its rectangle in oRect.
QJsonObject Box(TUiProcess& iProgram, const QString& iKind, const QString& iText, QRect* oRect = nullptr) {
  for (const QJsonValue& b : Canvas(iProgram).value("boxes").toArray()) {
    const QJsonObject box = b.toObject();
    if (box.value("kind").toString() != iKind || !box.value("text").toString().contains(iText)) continue;
    const QJsonArray r = box.value("rect").toArray();
    if (oRect) *oRect = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    return box;
  }
  return {};
}

// The cells of a column captioned iHeader in the grid's shown rows.
QStringList ColumnCells(TUiProcess& iProgram, const QString& iGrid, const QString& iHeader) {
  const QJsonObject rows = iProgram.Ask("rows " + iGrid);
  const int column = int(rows.value("columns").toVariant().toStringList().indexOf(iHeader));
  QStringList cells;
  if (column < 0) return cells;
  for (const QJsonValue& r : rows.value("rows").toArray())
    cells << r.toObject().value("texts").toArray().at(column).toString();
  return cells;
}

}  // namespace

class VisualCalverinUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QString Home(const QString& iName) {
    const QString home = FRoot.path() + "/" + iName;
    QDir().mkpath(home + "/data/CalverinApp");
    return home;
  }

  // Calverin's start worksheet stored as iName with its table's calculated column but without
  // its formula.
  bool PutWorksheet(const QString& iName) {
    QFile start(ZELQ_DEMO_SOURCE_DIR "/Files/App/Start");
    if (!start.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(start.readAll());
    const qsizetype table = text.indexOf("object TableSales: TIntTable");
    const qsizetype script = text.indexOf("VisualScript.Strings = (", table);
    if (table < 0) return false;
    if (script >= 0) {
      // The demonstration's formula taken out, up to its closing bracket and line end.
      const qsizetype end = text.indexOf(")\r\n", script);
      const qsizetype lineStart = text.lastIndexOf("\r\n", script);
      text.remove(lineStart, end + 1 - lineStart);
    }
    if (!text.contains("object TableColumn6: TIntTableColumn")) {
      const qsizetype last = text.indexOf("object TableColumn5: TIntTableColumn", table);
      const qsizetype end = text.indexOf("\r\n            end", last);
      if (last < 0 || end < 0) return false;
      text.insert(end + int(qstrlen("\r\n            end")), kColumn);
    }
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Demo", "vuro", "Demo")) return false;
    const bool ok =
        client::TCommand(c, true).Run(client::SetFileRequest("App\\" + iName.toStdString(), text.toStdString()));
    client::TCommand(c, true).Run("DISCONNECT");
    return ok;
  }

  bool StartPresenter(TUiProcess& oProgram, const QString& iHome, const QString& iWorksheet) {
    return LogOnPresenter(oProgram, iHome, FServer->Port(), iWorksheet) &&
           oProgram.TreeHolds("\"name\":\"ButtonSales\"") && Settled(oProgram);
  }

  // The table editor of TableSales, its column iColumn selected, then its Visual Script.
  bool OpenEditor(TUiProcess& iProgram, const QString& iColumn) {
    if (!iProgram.Ok("click StartForm/TableSales 40 60") || !iProgram.Ok("idle") ||
        !iProgram.Ok("click CatcherMove 20 20 double") || !Shown(iProgram, "EditorTableForm") ||
        !iProgram.OkSoon("rows EditorTableForm/ListViewColumns"))
      return false;
    const QStringList columns = RowTexts(iProgram, "EditorTableForm/ListViewColumns");
    int row = -1;
    for (int r = 0; r < columns.size(); ++r)
      if (columns[r].startsWith(iColumn + " (")) row = r;
    if (row < 0) {
      qWarning("%s", qPrintable(columns.join(" / ")));
      return false;
    }
    return iProgram.Ok(QString("select EditorTableForm/ListViewColumns %1 0").arg(row)) && iProgram.Ok("idle") &&
           iProgram.Ok("trigger MenuColumnsVisualScript") && Shown(iProgram, kEditor) && iProgram.Ok("idle");
  }

  // A row of one of the editor's trees dragged onto the canvas at (iX, iY).
  bool DragRow(TUiProcess& iProgram, const QString& iTree, const QString& iText, int iX, int iY) {
    // Chosen first, so that the tree shows it.
    const int row = RowIndex(iProgram, QString(kEditor) + "/" + iTree, iText);
    if (row >= 0 && !iProgram.Ok(QString("select %1/%2 %3 0").arg(kEditor, iTree).arg(row))) return false;
    const QPoint at = RowAt(iProgram, QString(kEditor) + "/" + iTree, iText);
    if (at.isNull()) {
      qWarning("no %s in %s: %s", qPrintable(iText), qPrintable(iTree),
               qPrintable(RowTexts(iProgram, QString(kEditor) + "/" + iTree).join(" / ")));
      return false;
    }
    return iProgram.Ok(QString("drag %1/%2 %3 %4 %1/VisualGroup %5 %6")
                           .arg(kEditor, iTree)
                           .arg(at.x())
                           .arg(at.y())
                           .arg(iX)
                           .arg(iY)) &&
           iProgram.Ok("idle");
  }

  // A wire drawn on the canvas from one point to another (canvas coordinates).
  bool Wire(TUiProcess& iProgram, QPoint iFrom, QPoint iTo) {
    return iProgram.Ok(QString("drag %1/VisualGroup %2 %3 %1/VisualGroup %4 %5")
                           .arg(kEditor)
                           .arg(iFrom.x())
                           .arg(iFrom.y())
                           .arg(iTo.x())
                           .arg(iTo.y())) &&
           iProgram.Ok("idle");
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
    QVERIFY(PutWorksheet("Visual"));
    QVERIFY(PutWorksheet("Dialogs"));
  }
  void cleanupTestCase() { FServer.reset(); }

  // Average Price = Revenue / Quantity drawn for the calculated column; OK writes it into the
  // table, whose rows then show the server's quotients; the saved worksheet keeps the lines.
  void aDrawnCalculatedColumnIsComputed() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("drawn"), "Visual"));
    // Without a formula the server sends no values: every cell shows zero.
    const QStringList before = ColumnCells(calverin, "StartForm/TableSales", "Average Price");
    QVERIFY(!before.isEmpty());
    QCOMPARE(before.filter(QRegularExpression("^0\\.00$")).size(), before.size());
    Sent(calverin);
    QVERIFY(OpenEditor(calverin, "Average Price"));
    QCOMPARE(calverin.Node(kEditor).value("text").toString(), QString("Visual Script: TableSales"));
    const QByteArray asked = Sent(calverin);
    QVERIFY2(asked.contains("[\"SHOW VISUAL COMMANDS\",\"FILTER=[SELECT]\""), asked.constData());
    // The component's fields (dimensions, numbers, texts), then twenty variables; no tab yet.
    const QStringList fields = RowTexts(calverin, QString(kEditor) + "/TreeViewFields");
    for (const char* f : {"Fields", "Region", "Quantity", "Revenue", "Average Price", "Variables", "Var20"})
      QVERIFY2(fields.contains(f), qPrintable(f + QString(" not in ") + fields.join(" / ")));
    QVERIFY(fields.indexOf("Region") < fields.indexOf("Quantity"));
    QVERIFY(fields.indexOf("Revenue") < fields.indexOf("Channel"));
    const QStringList palette = RowTexts(calverin, QString(kEditor) + "/TreeViewCommands");
    QVERIFY2(palette.contains("/") && palette.contains("Lookup"), qPrintable(palette.join(" / ")));
    QCOMPARE(calverin.Node("TabControlGroups").value("tabs").toArray().size(), 0);
    QVERIFY(!calverin.Node("MemoInfos").value("enabled").toBool());
    QVERIFY(calverin.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "PresenterVisualScriptEmpty")));

    // OK without a tab writes nothing and closes; the editor opened again: Field > New offers the
    // fields without the format tab; a dimension is refused.
    QVERIFY(calverin.Ok("trigger MenuFieldNew"));
    QVERIFY(Shown(calverin, "EditorVisualFieldForm"));
    QVERIFY(calverin.Ok("idle"));
    const QString offered = QString("EditorVisualFieldForm/TreeViewFields");
    QVERIFY(calverin.Ok(QString("select %1 %2 0").arg(offered).arg(RowIndex(calverin, offered, "Region"))));
    QVERIFY(calverin.Ok("click EditorVisualFieldForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("Invalid field selected."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    QVERIFY(calverin.Ok("trigger MenuFieldNew"));
    QVERIFY(Shown(calverin, "EditorVisualFieldForm"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok(QString("select %1 0 0").arg(offered)));
    QVERIFY(calverin.Ok("click EditorVisualFieldForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("No field selected."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    QVERIFY(calverin.Ok(QString("select %1 %2 0").arg(offered).arg(RowIndex(calverin, offered, "Average Price"))));
    QVERIFY(calverin.Ok("grab EditorVisualFieldForm " + ScreenshotPath("scripting", "PresenterVisualFieldForm")));
    QVERIFY(calverin.Ok("click EditorVisualFieldForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorVisualFieldForm", false));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("TabControlGroups").value("tabs").toArray().first().toString(), QString("Average Price"));
    QVERIFY(calverin.Node("MemoInfos").value("enabled").toBool());

    // An empty tab is refused.
    QVERIFY(calverin.Ok("click EditorVisualScriptForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("Empty visual script."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));

    // Two fields and a division; the division just dropped opens no dialog.
    QVERIFY(DragRow(calverin, "TreeViewFields", "Revenue", 90, 40));
    QVERIFY(DragRow(calverin, "TreeViewFields", "Quantity", 260, 40));
    QVERIFY(DragRow(calverin, "TreeViewCommands", "/", 175, 170));
    QVERIFY(!calverin.Tree().contains("\"name\":\"EditorVisualChangeForm\""));
    QRect revenue, quantity, division;
    QVERIFY(!Box(calverin, "Field", "Revenue", &revenue).isEmpty());
    QVERIFY(!Box(calverin, "Field", "Quantity", &quantity).isEmpty());
    QVERIFY(!Box(calverin, "Division", "/", &division).isEmpty());
    // On the grid: every place a multiple of 24.
    for (const QJsonValue& b : Canvas(calverin).value("boxes").toArray())
      QVERIFY(b.toObject().value("x").toInt() % 24 == 0 && b.toObject().value("y").toInt() % 24 == 0);
    // Two loose outputs are refused.
    QVERIFY(calverin.Ok("click EditorVisualScriptForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("Invalid visual script."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));

    // Outputs at the middle of the bottom edge, the division's inputs at its quarters.
    QVERIFY(Wire(calverin, {revenue.x() + 60, revenue.y() + 45}, {division.x() + 30, division.y() + 4}));
    QVERIFY(Wire(calverin, {quantity.x() + 60, quantity.y() + 45}, {division.x() + 90, division.y() + 4}));
    const QJsonArray wires = Canvas(calverin).value("wires").toArray();
    QCOMPARE(wires.size(), 2);
    const QString revenueId = Box(calverin, "Field", "Revenue").value("id").toString();
    const QString quantityId = Box(calverin, "Field", "Quantity").value("id").toString();
    QCOMPARE(Box(calverin, "Division", "/").value("inputs").toArray(), (QJsonArray{revenueId, quantityId}));
    QVERIFY(calverin.Ok("type EditorVisualScriptForm/MemoInfos Revenue per piece"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY2(RowTexts(calverin, QString(kEditor) + "/TreeViewFields").contains("Average Price (Revenue per piece)"),
             qPrintable(RowTexts(calverin, QString(kEditor) + "/TreeViewFields").join(" / ")));
    QVERIFY(calverin.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "PresenterVisualScriptDrawn")));

    // The division's double click opens the change dialog on its family.
    QVERIFY(calverin.Ok(QString("click %1/VisualGroup %2 %3 double")
                            .arg(kEditor)
                            .arg(division.center().x())
                            .arg(division.center().y())));
    QVERIFY(Shown(calverin, "EditorVisualChangeForm"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorVisualChangeForm/ListView"), (QStringList{"+", "-", "*", "/"}));
    QVERIFY(calverin.Ok("grab EditorVisualChangeForm " + ScreenshotPath("scripting", "PresenterVisualChangeForm")));
    QVERIFY(calverin.Ok("click EditorVisualChangeForm/ButtonCancel"));
    QVERIFY(Shown(calverin, "EditorVisualChangeForm", false));

    // Find lists the tabs that read Revenue.
    QVERIFY(calverin.Ok(QString("select %1/TreeViewFields %2 0")
                            .arg(kEditor)
                            .arg(RowIndex(calverin, QString(kEditor) + "/TreeViewFields", "Revenue"))));
    QVERIFY(calverin.Ok("trigger MenuFind"));
    QVERIFY(Shown(calverin, "EditorVisualFindForm"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorVisualFindForm/ListView"), QStringList{"Average Price"});
    QVERIFY(calverin.Ok("grab EditorVisualFindForm " + ScreenshotPath("scripting", "PresenterVisualFindForm")));
    QVERIFY(calverin.Ok("click EditorVisualFindForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorVisualFindForm", false));

    // A tab before it that reads Average Price makes OK ask; No writes nothing. The tab deleted.
    QVERIFY(calverin.Ok("trigger MenuFieldNew"));
    QVERIFY(Shown(calverin, "EditorVisualFieldForm"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok(QString("select %1 %2 0").arg(offered).arg(RowIndex(calverin, offered, "Var1"))));
    QVERIFY(calverin.Ok("click EditorVisualFieldForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorVisualFieldForm", false));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(DragRow(calverin, "TreeViewFields", "Average Price (Revenue per piece)", 90, 40));
    QVERIFY(calverin.Ok("trigger MenuFirst"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("TabControlGroups").value("tabs").toArray(), (QJsonArray{"Var1", "Average Price"}));
    Sent(calverin);
    QVERIFY(calverin.Ok("click EditorVisualScriptForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("Field \\\"Average Price\\\" is used before in calculation \\\"Var1\\\". Save anyway?"));
    QVERIFY(calverin.Ok("click WinAskForm/ButtonNo"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(Shown(calverin, kEditor));
    QVERIFY(!Sent(calverin).contains("VISUALGROUP"));
    QVERIFY(calverin.Ok("trigger MenuFieldDelete"));
    QVERIFY(calverin.TreeHolds("Delete field?"));
    QVERIFY(calverin.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("TabControlGroups").value("tabs").toArray(), QJsonArray{"Average Price"});

    Sent(calverin);
    QVERIFY(calverin.Ok("click EditorVisualScriptForm/ButtonOK"));
    QVERIFY(Shown(calverin, kEditor, false));
    QVERIFY(calverin.Ok("idle"));
    // The query carries the formula: request lines without the layout keys.
    const QByteArray query = Sent(calverin);
    QVERIFY2(query.contains("\"VISUALGROUP=Average Price\"") && query.contains("\"VISUALITEM=Division\"") &&
                 query.contains("\"VISUALITEMINPUT=" + revenueId.toUtf8() + "\"") && !query.contains("ITEMX"),
             query.constData());
    QVERIFY(calverin.Ok("click EditorTableForm/ButtonClose"));
    QVERIFY(Shown(calverin, "EditorTableForm", false));
    QVERIFY(Settled(calverin));
    const QStringList averages = ColumnCells(calverin, "StartForm/TableSales", "Average Price");
    const QStringList revenues = ColumnCells(calverin, "StartForm/TableSales", "Revenue");
    const QStringList quantities = ColumnCells(calverin, "StartForm/TableSales", "Quantity");
    QVERIFY2(!averages.isEmpty() && averages.size() == revenues.size(), qPrintable(averages.join(" / ")));
    for (int r = 0; r < averages.size(); ++r) {
      const double q = QString(quantities[r]).remove(',').toDouble();
      if (q == 0) continue;
      const double expected = QString(revenues[r]).remove(',').toDouble() / q;
      // Revenue and Quantity are shown rounded to whole numbers.
      QVERIFY2(std::abs(QString(averages[r]).remove(',').toDouble() - expected) <= 0.02 * expected + 0.5,
               qPrintable(averages[r] + " for " + revenues[r] + " / " + quantities[r]));
    }

    QVERIFY(calverin.Ok("trigger MenuFileSave"));
    QVERIFY(calverin.Ok("idle"));
    const QString saved = FileText(FRoot.path() + "/Databases/Demo/Files/App/Visual");
    const QString table = saved.mid(saved.indexOf("object TableSales: TIntTable"));
    const QString script = table.section("VisualScript.Strings = (", 1).section(")\r\n", 0, 0);
    for (const char* l :
         {"'GROUP=Average Price'", "'GROUPINFOS=Revenue per piece'", "'ITEM=Division'", "'ITEMINPUT=Revenue'"})
      QVERIFY2(script.contains(l), qPrintable(l + QString(" not in ") + script));
    calverin.Ask("quit");
  }

  // The boxes that carry settings open their dialogs when dropped: the list of a Case box, the
  // worksheet's filters of a Filter box, the lookup of a Lookup box (its OK refused without a
  // field); Cancel leaves the editor's lines as they were.
  void boxDialogs() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("dialogs"), "Dialogs"));
    QVERIFY(OpenEditor(calverin, "Average Price"));
    QVERIFY(calverin.Ok("trigger MenuFieldNew"));
    QVERIFY(Shown(calverin, "EditorVisualFieldForm"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok(QString("select EditorVisualFieldForm/TreeViewFields %1 0")
                            .arg(RowIndex(calverin, "EditorVisualFieldForm/TreeViewFields", "Var1"))));
    QVERIFY(calverin.Ok("click EditorVisualFieldForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorVisualFieldForm", false));

    QVERIFY(DragRow(calverin, "TreeViewCommands", "Case", 90, 40));
    QVERIFY(Shown(calverin, "EditorVisualListForm"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("EditorVisualListForm").value("text").toString(), QString("Case"));
    QVERIFY(calverin.Ok("type EditorVisualListForm/Memo North"));
    QVERIFY(calverin.Ok("grab EditorVisualListForm " + ScreenshotPath("scripting", "PresenterVisualListForm")));
    QVERIFY(calverin.Ok("click EditorVisualListForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorVisualListForm", false));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY2(!Box(calverin, "Case", "Case: North").isEmpty(), QJsonDocument(Canvas(calverin)).toJson().constData());

    QVERIFY(DragRow(calverin, "TreeViewCommands", "Filter", 300, 40));
    QVERIFY(Shown(calverin, "EditorVisualFilterForm"));
    QVERIFY(calverin.Ok("idle"));
    const QStringList filters = RowTexts(calverin, "EditorVisualFilterForm/ListView");
    QVERIFY2(filters.filter(QRegularExpression("^FilterRegion \\(Region\\)$")).size() == 1,
             qPrintable(filters.join(" / ")));
    QVERIFY(calverin.Ok("click EditorVisualFilterForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("Nothing selected."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    QVERIFY(calverin.Ok(QString("select EditorVisualFilterForm/ListView %1 0")
                            .arg(filters.indexOf(QRegularExpression("^FilterRegion .*")))));
    QVERIFY(calverin.Ok("grab EditorVisualFilterForm " + ScreenshotPath("scripting", "PresenterVisualFilterForm")));
    QVERIFY(calverin.Ok("click EditorVisualFilterForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorVisualFilterForm", false));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(!Box(calverin, "Filter", "FilterRegion").isEmpty());

    QVERIFY(DragRow(calverin, "TreeViewCommands", "Lookup", 180, 200));
    QVERIFY(Shown(calverin, "EditorVisualLookupForm"));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(calverin.Node("EditorVisualLookupForm").value("text").toString(), QString("Lookup"));
    QVERIFY(calverin.Ok("click EditorVisualLookupForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("No table selected."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    const QJsonObject tables = calverin.Ask("select EditorVisualLookupForm/EditTable 0 0");
    QVERIFY(tables.value("ok").toBool());
    QVERIFY(calverin.Ok("click EditorVisualLookupForm/ButtonOK"));
    QVERIFY(calverin.TreeHolds("No field selected."));
    QVERIFY(calverin.Ok("key WinMessageForm Return"));
    // The component's dimension fields on the Fields tab; a double click makes a condition.
    QVERIFY(calverin.OkSoon("rows EditorVisualLookupForm/TreeViewFields"));
    const QPoint region = RowAt(calverin, "EditorVisualLookupForm/TreeViewFields", "Region");
    QVERIFY(!region.isNull());
    for (int twice = 0; twice < 2; ++twice)
      QVERIFY(calverin.Ok(
          QString("click EditorVisualLookupForm/TreeViewFields %1 %2 double").arg(region.x()).arg(region.y())));
    QVERIFY(calverin.Ok("idle"));
    QCOMPARE(RowTexts(calverin, "EditorVisualLookupForm/ListViewLookups"), QStringList{"Field: Region"});
    const QJsonObject field = calverin.Ask("select EditorVisualLookupForm/EditField 0 0");
    QVERIFY(field.value("ok").toBool());
    QVERIFY(calverin.Ok("grab EditorVisualLookupForm " + ScreenshotPath("scripting", "PresenterVisualLookupForm")));
    QVERIFY(calverin.Ok("click EditorVisualLookupForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorVisualLookupForm", false));
    QVERIFY(calverin.Ok("idle"));
    // The box shows the table and the raw field name (the box's entry is the name and its kind).
    const QString looked = tables.value("text").toString() + "/" + field.value("text").toString().section(" (", 0, 0);
    QVERIFY2(!Box(calverin, "Lookup", "Lookup:\r\n" + looked).isEmpty(),
             QJsonDocument(Canvas(calverin)).toJson().constData());

    // A Number box takes its constant from the number dialog and shows it with four decimals at
    // most.
    QVERIFY(DragRow(calverin, "TreeViewCommands", "Number", 290, 130));
    QVERIFY(Shown(calverin, "EditorDoubleForm"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("type EditorDoubleForm/EditDouble 1234.5678"));
    QVERIFY(calverin.Ok("grab EditorDoubleForm " + ScreenshotPath("scripting", "PresenterVisualNumberForm")));
    QVERIFY(calverin.Ok("click EditorDoubleForm/ButtonOK"));
    QVERIFY(Shown(calverin, "EditorDoubleForm", false));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY2(!Box(calverin, "Number", "Number:\r\n1,234.5678").isEmpty(),
             QJsonDocument(Canvas(calverin)).toJson().constData());
    QVERIFY(calverin.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "PresenterVisualScriptBoxes")));

    // Cancel: the worksheet's lines stay as they were.
    QVERIFY(calverin.Ok("click EditorVisualScriptForm/ButtonCancel"));
    QVERIFY(Shown(calverin, kEditor, false));
    QVERIFY(calverin.Ok("click EditorTableForm/ButtonClose"));
    QVERIFY(calverin.Ok("trigger MenuFileSave"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(!FileText(FRoot.path() + "/Databases/Demo/Files/App/Dialogs").contains("VisualScript.Strings"));
    calverin.Ask("quit");
  }

  // The tree's editor: its dimension column is listed under the dimension of its tree, and the
  // palette leaves out the kinds that read single records.
  void aTreeListsItsTreesDimension() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("tree"), "Dialogs"));
    QVERIFY(calverin.Ok("click StartForm/TreeSales 40 60"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("click CatcherMove 20 20 double"));
    QVERIFY(Shown(calverin, "EditorTreeForm"));
    QVERIFY(calverin.OkSoon("rows EditorTreeForm/ListViewColumns"));
    QVERIFY(calverin.Ok("select EditorTreeForm/ListViewColumns 0 0"));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(calverin.Ok("trigger MenuColumnsVisualScript"));
    QVERIFY(Shown(calverin, kEditor));
    QVERIFY(calverin.Ok("idle"));
    const QStringList fields = RowTexts(calverin, QString(kEditor) + "/TreeViewFields");
    QVERIFY2(fields.contains("Region") && !fields.contains("Tree"), qPrintable(fields.join(" / ")));
    const QStringList palette = RowTexts(calverin, QString(kEditor) + "/TreeViewCommands");
    QVERIFY2(palette.contains("Field") && palette.contains("Lookup"), qPrintable(palette.join(" / ")));
    for (const char* hidden : {"Cumulated Index", "Cumulated Sum", "Field Max", "Field Min", "Field Sum", "Records"})
      QVERIFY2(!palette.contains(hidden), hidden);
    // A double click on a field without a tab offers to make one; on a dimension it does nothing.
    const QString tree = QString(kEditor) + "/TreeViewFields";
    const QPoint region = RowAt(calverin, tree, "Region"), quantity = RowAt(calverin, tree, "Quantity");
    QVERIFY(calverin.Ok(QString("click %1 %2 %3 double").arg(tree).arg(region.x()).arg(region.y())));
    QVERIFY(calverin.Ok("idle"));
    QVERIFY(!calverin.Tree().contains("WinAskForm"));
    for (const char* answer : {"ButtonNo", "ButtonYes"}) {
      QVERIFY(calverin.Ok(QString("click %1 %2 %3 double").arg(tree).arg(quantity.x()).arg(quantity.y())));
      QVERIFY(calverin.TreeHolds("Field \\\"Quantity\\\" not found. Create calculation?"));
      QVERIFY(calverin.Ok(QString("click WinAskForm/") + answer));
      QVERIFY(calverin.Ok("idle"));
    }
    QCOMPARE(calverin.Node("TabControlGroups").value("tabs").toArray(), QJsonArray{"Quantity"});
    QVERIFY(calverin.Ok("grab EditorVisualScriptForm " + ScreenshotPath("scripting", "PresenterVisualScriptTree")));
    QVERIFY(calverin.Ok("click EditorVisualScriptForm/ButtonCancel"));
    QVERIFY(Shown(calverin, kEditor, false));
    calverin.Ask("quit");
  }

  // The demonstration's start worksheet computes its calculated column.
  void theStartWorksheetComputesItsColumn() {
    TUiProcess calverin;
    QVERIFY(StartPresenter(calverin, Home("start"), "Start"));
    const QStringList averages = ColumnCells(calverin, "StartForm/TableSales", "Average Price");
    QVERIFY2(!averages.isEmpty() && averages.filter(QRegularExpression("^0\\.00$")).size() < averages.size(),
             qPrintable(averages.join(" / ")));
    calverin.Ask("quit");
  }
};

QTEST_MAIN(VisualCalverinUi)
#include "VisualCalverinUi.moc"
