// The studio's system window driven from outside (--ui-test) against the demonstration
// database: View > System lists the start worksheet's command, container and script, Run sends
// the command's request with its replacement to the real server (the container's and the
// script's run the same), a kind double-clicked in the tree makes a component, its name cell
// refuses a bad name and takes a good one. A second run reaches every dialog of the data
// components from there: the memory table's fields and key fields, the imports' field mappings
// and their checks, a SQLite file's connection, tables, SQL text, join, the previews and New
// Table with its import, whose records the server then holds. Pictures under
// test-artifacts/nonvisual.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoUi.h"
#include "E2E.h"
#include "UiProcess.h"
#include "zelq/client/Command.h"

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

// The row of the list whose first cell is iText; -1 for none.
int RowOf(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  const QStringList rows = RowTexts(iProgram, iList);
  for (int r = 0; r < rows.size(); ++r)
    if (rows[r].section('|', 0, 0) == iText) return r;
  return -1;
}

// The requests sent until the program settles.
QByteArray SentSoon(TUiProcess& iProgram) {
  QByteArray all;
  for (int i = 0; i < 50; ++i) {
    const QByteArray sent = Sent(iProgram);
    if (sent.contains("[[")) all += sent;
    if (!all.isEmpty() && !sent.contains("[[")) break;
    QTest::qWait(100);
  }
  return all;
}

// The rectangle of the list's row whose first cell is iText (empty for none).
QJsonArray RectOf(TUiProcess& iProgram, const QString& iList, const QString& iText) {
  for (const QJsonValue& r : iProgram.Ask("rows " + iList).value("rows").toArray())
    if (r.toObject().value("texts").toArray().first().toString() == iText) return r.toObject().value("rect").toArray();
  return {};
}

// The rows of a list once it has some (one filled by a request or a query on its way).
QStringList RowsSoon(TUiProcess& iProgram, const QString& iList) {
  for (int i = 0; i < 100; ++i) {
    const QStringList rows = RowTexts(iProgram, iList);
    if (!rows.isEmpty()) return rows;
    QTest::qWait(100);
  }
  return {};
}

// A click, or with iTwice a double click, on the row of a list whose first cell is iText.
bool ClickRow(TUiProcess& iProgram, const QString& iList, const QString& iText, bool iTwice = true) {
  const QJsonArray at = RectOf(iProgram, iList, iText);
  if (at.size() != 4) return false;
  return iProgram.Ok(QString("click %1 %2 %3%4")
                         .arg(iList)
                         .arg(at[0].toInt() + std::min(20, at[2].toInt() / 2))
                         .arg(at[1].toInt() + at[3].toInt() / 2)
                         .arg(iTwice ? " double" : "")) &&
         iProgram.Ok("idle");
}

// The button of an inspector's row (its dialog opens).
bool ClickRowButton(TUiProcess& iProgram, const QString& iInspector, const QString& iRow) {
  const QJsonArray at = RectOf(iProgram, iInspector, iRow);
  if (at.size() != 4) return false;
  return iProgram.Ok(QString("click %1 %2 %3")
                         .arg(iInspector)
                         .arg(at[0].toInt() + at[2].toInt() - 8)
                         .arg(at[1].toInt() + at[3].toInt() / 2));
}

// A list shows the row iRow within a few seconds (a refill that waits for the edit to end).
bool ShowsRow(TUiProcess& iProgram, const QString& iList, const QString& iRow) {
  for (int i = 0; i < 50; ++i) {
    if (RowTexts(iProgram, iList).contains(iRow)) return true;
    QTest::qWait(100);
  }
  return false;
}

// The text of a box, a memo or a window.
QString TextOf(TUiProcess& iProgram, const QString& iName) { return iProgram.Node(iName).value("text").toString(); }

// The inspector's value of a row.
QString InspectorValue(TUiProcess& iProgram, const QString& iInspector, const QString& iRow) {
  for (const QString& r : RowTexts(iProgram, iInspector))
    if (r.section('|', 0, 0) == iRow) return r.section('|', 1);
  return "(no row " + iRow + ")";
}

bool Grab(TUiProcess& iProgram, const QString& iWindow, const QString& iName) {
  return iProgram.Ok("grab " + iWindow + " " + ScreenshotPath("nonvisual", iName));
}

}  // namespace

class SystemZelqStudioUi : public QObject {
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

  // A field of every record of the request's reply as the server answers it; empty when refused.
  QStringList ServerValues(const std::vector<std::string>& iRequest, const std::string& iField) {
    client::TConnection c = FServer->Connection();
    if (!FServer->Connect(c, "Sys", e2e::kSysPassword, "Demo")) return {"no log-on"};
    client::TCommand show(c, true);
    QStringList values;
    if (show.Run(iRequest))
      for (int r = 0; r < show.Table().RecordCount(); ++r)
        values << QString::fromStdString(show.Table().Value(r, iField).AsString());
    client::TCommand(c, true).Run("DISCONNECT");
    return values;
  }

  // A SQLite file of orders and customers in the test's folder, written by the system's Python
  // (the studio's own reading of it is what is tested); empty when it could not be made.
  QString MakeShop() {
    const QString file = FRoot.path() + "/shop.sqlite";
    QProcess python;
    python.start("python3", {"-c",
                             "import sqlite3, sys\n"
                             "c = sqlite3.connect(sys.argv[1])\n"
                             "c.execute('CREATE TABLE Orders (Id INTEGER, Region TEXT, Amount REAL)')\n"
                             "c.execute(\"INSERT INTO Orders VALUES (1, 'North', 12.5), (2, 'South', 7.25), "
                             "(3, 'North', 1)\")\n"
                             "c.execute('CREATE TABLE Customers (Id INTEGER, Name TEXT)')\n"
                             "c.commit()\n",
                             file});
    return python.waitForFinished(30000) && python.exitCode() == 0 ? file : QString();
  }

  void theSystemWindowRunsAndMakesComponents() {
    TUiProcess studio;
    QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                         {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys", "PASSWORD=mork",
                          "DATABASE=Demo", "WORKSHEET=Start"},
                         FRoot.path() + "/system"));
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"FilterRegion\""));
    QVERIFY(Settled(studio));
    QVERIFY(studio.Ok("trigger MenuViewSystem"));
    QVERIFY(Shows(studio, "EditorSystemForm"));
    const QString grid = "EditorSystemForm/GridFrameView";
    // The start worksheet's commands and its two scripts beside its memory table, import and text.
    const QStringList shown = RowTexts(studio, grid);
    QVERIFY2(shown.size() == 7 && shown.contains("CommandRegions|Command||Default") &&
                 shown.contains("ContainerStart|Container||Default") &&
                 shown.contains("ScriptRegions|Script||Default") && shown.contains("ScriptClicked|Script||Default"),
             qPrintable(shown.join(" / ")));
    QVERIFY(studio.Ok("grab EditorSystemForm " + ScreenshotPath("nonvisual", "SystemWindowStart")));

    // View: the grouping box groups the rows by their kind, the filter box shows the kind chosen
    // on the column's header.
    QVERIFY(studio.Ok("trigger MenuViewGroupByBox"));
    QVERIFY(studio.Ok("trigger MenuViewFilterBox"));
    QVERIFY(studio.Ok("select EditorSystemForm/EditGroupByColumn 2"));
    QVERIFY(studio.Ok("idle"));
    const QStringList grouped = RowTexts(studio, grid);
    QVERIFY2(grouped.size() == 13 && grouped[0].startsWith(QString::fromUtf8("\u25BE Kind: Command (1)")) &&
                 grouped[1].startsWith("CommandRegions|"),
             qPrintable(grouped.join(" / ")));
    const QJsonArray header = studio.Ask("rows " + grid).value("rows").toArray()[0].toObject().value("rect").toArray();
    QVERIFY(studio.Ok(QString("click %1/GridHeader %2 8 right").arg(grid).arg(header[2].toInt() * 3 / 5)));
    QVERIFY(studio.Ok("trigger MenuFilterValue2"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(TextOf(studio, "LabelFilter"), QString("Kind = Container"));
    QCOMPARE(RowTexts(studio, grid).size(), 2);
    QVERIFY(studio.Ok("grab EditorSystemForm " + ScreenshotPath("nonvisual", "SystemWindowGrouped")));
    QVERIFY(studio.Ok("click EditorSystemForm/ButtonFilterClear"));
    QVERIFY(studio.Ok("trigger MenuViewGroupByBox"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, grid), shown);

    // Run: the command's request with its replacement, answered by the server.
    for (const char* name : {"CommandRegions", "ContainerStart"}) {
      QVERIFY(studio.Ok(QString("select %1 %2 0").arg(grid).arg(RowOf(studio, grid, name))));
      Sent(studio);
      QVERIFY(studio.Ok("trigger MenuSystemRun"));
      const QByteArray sent = SentSoon(studio);
      QVERIFY2(sent.contains("[\"SHOW ITEMS\",\"DIMENSION=[Region]\""), sent.constData());
      QVERIFY2(!studio.Tree().contains("\"name\":\"WinMessageForm\""), "the run failed");
    }
    // Run of the script: its command's request, then its message.
    QVERIFY(studio.Ok(QString("select %1 %2 0").arg(grid).arg(RowOf(studio, grid, "ScriptRegions"))));
    Sent(studio);
    QVERIFY(studio.Ok("trigger MenuSystemRun"));
    QVERIFY(studio.OkSoon("click WinMessageForm/ButtonOK"));
    const QByteArray scripted = SentSoon(studio);
    QVERIFY2(scripted.contains("[\"SHOW ITEMS\",\"DIMENSION=[Region]\""), scripted.constData());

    // A double click on a row opens its main editor: the command's with the server's catalogue.
    const QString dialogs[][2] = {{"CommandRegions", "EditorCommandForm"}, {"ContainerStart", "EditorContainerForm"}};
    for (const auto& [name, dialog] : dialogs) {
      const QJsonArray row = RectOf(studio, grid, name);
      QVERIFY(row.size() == 4);
      Sent(studio);
      QVERIFY(studio.Ok(QString("click %1 %2 %3 double").arg(grid).arg(row[0].toInt() + 200).arg(row[1].toInt() + 8)));
      QVERIFY(Shows(studio, dialog));
      QVERIFY(studio.Ok("grab " + dialog + " " + ScreenshotPath("nonvisual", dialog)));
      if (dialog == QString("EditorCommandForm")) {
        QVERIFY2(Sent(studio).contains("\"SHOW COMMANDS\""), "no catalogue asked");
        std::vector<int> levels;
        const QStringList commands = RowTexts(studio, "EditorCommandForm/TreeCommands", &levels);
        QVERIFY2(commands.size() > 1, qPrintable(commands.join(" / ")));
        const QJsonArray group = studio.Ask("rows EditorCommandForm/TreeCommands")
                                     .value("rows")
                                     .toArray()[0]
                                     .toObject()
                                     .value("rect")
                                     .toArray();
        QVERIFY(studio.Ok(QString("click EditorCommandForm/TreeCommands %1 %2")
                              .arg(group[0].toInt() + 40)
                              .arg(group[1].toInt() + group[3].toInt() / 2)));
        QVERIFY(studio.Ok("key EditorCommandForm/TreeCommands Right"));
        QVERIFY(studio.Ok("idle"));
        const QJsonArray first = studio.Ask("rows EditorCommandForm/TreeCommands").value("rows").toArray();
        QVERIFY(first.size() > 1);
        const QJsonArray at = first[1].toObject().value("rect").toArray();
        QVERIFY(studio.Ok(QString("click EditorCommandForm/TreeCommands %1 %2 double")
                              .arg(at[0].toInt() + 40)
                              .arg(at[1].toInt() + at[3].toInt() / 2)));
        QVERIFY(studio.Ok("idle"));
        const QByteArray asked = Sent(studio);
        QVERIFY2(asked.contains("[\"SHOW COMMAND\",\"COMMAND=["), asked.constData());
        QVERIFY2(studio.Node("MemoInput").value("text").toString().contains("="), "no parameters inserted");
        QVERIFY(studio.Ok("grab EditorCommandForm " + ScreenshotPath("nonvisual", "EditorCommandFormInserted")));
      } else {
        // Every runnable component of the worksheet but the container itself.
        const QStringList objects = RowTexts(studio, "EditorContainerForm/GridObjectsView");
        QVERIFY2(objects.contains("CommandRegions|Command") && !objects.join("/").contains("ContainerStart"),
                 qPrintable(objects.join(" / ")));
      }
      QVERIFY(studio.Ok("click " + dialog + "/ButtonCancel"));
      QVERIFY(Shows(studio, dialog, false));
    }
    // The replacements through the inspector's row of the focused command.
    QVERIFY(studio.Ok(QString("select %1 %2 1").arg(grid).arg(RowOf(studio, grid, "CommandRegions"))));
    QVERIFY(studio.Ok("idle"));
    const QJsonArray replaces = RectOf(studio, "EditorSystemForm/InspectorTree", "Replaces");
    QVERIFY2(replaces.size() == 4, qPrintable(RowTexts(studio, "EditorSystemForm/InspectorTree").join(" / ")));
    QVERIFY(studio.Ok(QString("click EditorSystemForm/InspectorTree %1 %2")
                          .arg(replaces[0].toInt() + replaces[2].toInt() - 8)
                          .arg(replaces[1].toInt() + replaces[3].toInt() / 2)));
    QVERIFY(Shows(studio, "EditorReplacesForm"));
    QCOMPARE(RowTexts(studio, "EditorReplacesForm/GridReplacesView"), QStringList{"<Dimension>|Region"});
    QVERIFY(studio.Ok("grab EditorReplacesForm " + ScreenshotPath("nonvisual", "EditorReplacesForm")));
    QVERIFY(studio.Ok("click EditorReplacesForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorReplacesForm", false));

    // A kind double-clicked in the tree makes a component, focused in the grid.
    const QJsonArray kinds = studio.Ask("rows EditorSystemForm/TreeObjects").value("rows").toArray();
    QJsonArray at;
    for (const QJsonValue& r : kinds)
      if (r.toObject().value("texts").toArray().first().toString() == "Container")
        at = r.toObject().value("rect").toArray();
    QVERIFY2(!at.isEmpty(), "no Container kind in the tree");
    QVERIFY(studio.Ok(QString("click EditorSystemForm/TreeObjects %1 %2 double")
                          .arg(at[0].toInt() + 20)
                          .arg(at[1].toInt() + at[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    const int made = RowOf(studio, grid, "Container");
    QVERIFY2(made >= 0, qPrintable(RowTexts(studio, grid).join(" / ")));

    // The name cell: a bad name stays in editing with its message, a good one is taken.
    QVERIFY(studio.Ok(QString("edit %1 %2 0 Two words").arg(grid).arg(made)));
    QVERIFY(studio.TreeHolds("Invalid Name."));
    QVERIFY(studio.Ok("key " + grid + " Escape"));
    QVERIFY(studio.Ok(QString("edit %1 %2 0 ContainerNight").arg(grid).arg(RowOf(studio, grid, "Container"))));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(RowOf(studio, grid, "ContainerNight") >= 0, qPrintable(RowTexts(studio, grid).join(" / ")));
    // A mail component, and its attachments through the inspector's row.
    const QJsonArray mailKind = RectOf(studio, "EditorSystemForm/TreeObjects", "Mail");
    QVERIFY(mailKind.size() == 4);
    QVERIFY(studio.Ok(QString("click EditorSystemForm/TreeObjects %1 %2 double")
                          .arg(mailKind[0].toInt() + 20)
                          .arg(mailKind[1].toInt() + mailKind[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(RowOf(studio, grid, "Mail") >= 0);
    const QJsonArray attachments = RectOf(studio, "EditorSystemForm/InspectorTree", "Attachments");
    QVERIFY2(attachments.size() == 4, qPrintable(RowTexts(studio, "EditorSystemForm/InspectorTree").join(" / ")));
    QVERIFY(studio.Ok(QString("click EditorSystemForm/InspectorTree %1 %2")
                          .arg(attachments[0].toInt() + attachments[2].toInt() - 8)
                          .arg(attachments[1].toInt() + attachments[3].toInt() / 2)));
    QVERIFY(Shows(studio, "EditorAttachmentsForm"));
    QVERIFY(studio.Ok("grab EditorAttachmentsForm " + ScreenshotPath("nonvisual", "EditorAttachmentsForm")));
    QVERIFY(studio.Ok("click EditorAttachmentsForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorAttachmentsForm", false));
    QVERIFY(studio.Ok("grab EditorSystemForm " + ScreenshotPath("nonvisual", "SystemWindowMade")));
    QVERIFY(studio.Ok("trigger MenuSystemClose"));
    QVERIFY(Shows(studio, "EditorSystemForm", false));
    studio.Ask("quit");
  }

  // Every dialog of the data components, reached from the system window as a designer reaches it.
  void everyDialogOfTheDataComponents() {
    const QString shop = MakeShop();
    QVERIFY(!shop.isEmpty());
    TUiProcess studio;
    const QString printed = FRoot.path() + "/printed.pdf";
    qputenv("ZELQ_PRINT_TO", printed.toUtf8());
    const bool started = studio.Start(ZELQ_STUDIO_PATH,
                                      {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys",
                                       QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=Start"},
                                      FRoot.path() + "/dialogs");
    qunsetenv("ZELQ_PRINT_TO");
    QVERIFY(started);
    QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("\"name\":\"FilterRegion\""));
    QVERIFY(Settled(studio));
    QVERIFY(studio.Ok("trigger MenuViewSystem"));
    QVERIFY(Shows(studio, "EditorSystemForm"));
    const QString grid = "EditorSystemForm/GridFrameView", inspector = "EditorSystemForm/InspectorTree",
                  kinds = "EditorSystemForm/TreeObjects";

    // The memory table's fields: a double click on its row, as on every row, opens its main editor.
    QVERIFY(ClickRow(studio, grid, "LocalTableSales"));
    QVERIFY(Shows(studio, "EditorFieldsForm"));
    QCOMPARE(TextOf(studio, "EditorFieldsForm"), QString("Fields: LocalTableSales"));
    QCOMPARE(RowTexts(studio, "EditorFieldsForm/GridFieldsView"),
             (QStringList{"Region|String", "Product|String", "Day|Date", "Quantity|Float"}));
    QCOMPARE(RowTexts(studio, "EditorFieldsForm/GridNewFieldView").size(), 8);
    QVERIFY(studio.Ok("click EditorFieldsForm/MenuFieldsAll"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, "EditorFieldsForm/GridNewFieldView").size(), 34);
    QVERIFY(studio.Ok("click EditorFieldsForm/MenuFieldsAll"));
    QVERIFY(Grab(studio, "EditorFieldsForm", "EditorFieldsForm"));
    // The key fields of the focused field (Region), composed by clicks.
    QVERIFY(ClickRowButton(studio, "EditorFieldsForm/InspectorTree", "KeyFields"));
    QVERIFY(Shows(studio, "EditorKeyFieldsForm"));
    for (const char* field : {"Product", "Region", "Product"})
      QVERIFY(ClickRow(studio, "EditorKeyFieldsForm/GridFieldView", field, false));
    QCOMPARE(TextOf(studio, "EditKeyFields"), QString("Product;Region"));
    QVERIFY(Grab(studio, "EditorKeyFieldsForm", "EditorKeyFieldsForm"));
    QVERIFY(studio.Ok("click EditorKeyFieldsForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorKeyFieldsForm", false));
    QCOMPARE(InspectorValue(studio, "EditorFieldsForm/InspectorTree", "KeyFields"), QString("Product;Region"));
    QVERIFY(studio.Ok("click EditorFieldsForm/ButtonClose"));
    QVERIFY(Shows(studio, "EditorFieldsForm", false));

    // The table import's check: its memory table is closed, so nothing is sent.
    QVERIFY(ClickRow(studio, grid, "ImportSales", false));
    Sent(studio);
    QVERIFY(studio.Ok("trigger MenuSystemRun"));
    QVERIFY(studio.TreeHolds("Dataset not active."));
    QVERIFY(studio.Ok("click WinMessageForm/ButtonOK"));
    QVERIFY2(!Sent(studio).contains("SET FILE"), "a closed dataset was imported");
    // Its field mapping.
    QVERIFY(ClickRow(studio, grid, "ImportSales"));
    QVERIFY(Shows(studio, "EditorImportTableFieldsForm"));
    const QStringList mapping = RowTexts(studio, "EditorImportTableFieldsForm/GridFieldsView");
    QVERIFY2(mapping.contains("Dimension|Region|Region") && mapping.contains("Field|Quantity|Quantity") &&
                 mapping.contains("Field|Price|<None>"),
             qPrintable(mapping.join(" / ")));
    QVERIFY(Grab(studio, "EditorImportTableFieldsForm", "EditorImportTableFieldsForm"));
    QVERIFY(studio.Ok("click EditorImportTableFieldsForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorImportTableFieldsForm", false));

    // The memory table's preview opens it first; then New Table over its fields.
    QVERIFY(ClickRow(studio, grid, "LocalTableSales", false));
    QVERIFY(studio.Ok("trigger MenuSystemPreview"));
    QVERIFY(Shows(studio, "DatasetPreviewForm"));
    QCOMPARE(TextOf(studio, "DatasetPreviewForm"), QString("Preview: LocalTableSales"));
    QCOMPARE(studio.Ask("rows DatasetPreviewForm/GridRecordsView").value("columns").toArray().size(), 4);
    // Its records are edited there: a new one, typed in cell by cell; a quantity must be a number.
    QCOMPARE(TextOf(studio, "MenuRecordsCount"), QString("Records: 0"));
    QVERIFY(studio.Ok("click DatasetPreviewForm/MenuRecordsNew"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(TextOf(studio, "MenuRecordsCount"), QString("Records: 1"));
    QVERIFY(studio.Ok("edit DatasetPreviewForm/GridRecordsView 0 0 North"));
    QVERIFY(studio.Ok("edit DatasetPreviewForm/GridRecordsView 0 2 2024-05-01"));
    QVERIFY(studio.Ok("edit DatasetPreviewForm/GridRecordsView 0 3 many"));
    QVERIFY(studio.TreeHolds("Invalid number."));
    QVERIFY(studio.Ok("click WinMessageForm/ButtonOK"));
    QVERIFY(studio.Ok("edit DatasetPreviewForm/GridRecordsView 0 3 12"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridRecordsView"), QStringList{"North||2024-05-01|12"});
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridSumsView"), QStringList{"|||12"});
    // Printed under the table's name (into the file the studio was started to print to).
    QVERIFY(studio.Ok("click DatasetPreviewForm/MenuPrint"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(PdfText(printed).contains("LocalTableSales") && PdfText(printed).contains("North"),
             qPrintable(PdfText(printed)));
    QVERIFY(Grab(studio, "DatasetPreviewForm", "DatasetPreviewFormMemory"));
    QVERIFY(studio.Ok("click DatasetPreviewForm/ButtonClose"));
    QVERIFY(Shows(studio, "DatasetPreviewForm", false));
    QVERIFY(ShowsRow(studio, grid, "LocalTableSales|Local Table|Yes|Default"));
    QVERIFY(studio.Ok("trigger MenuSystemNewTable"));
    QVERIFY(Shows(studio, "DatasetTableForm"));
    QCOMPARE(TextOf(studio, "EditTable"), QString("LocalTableSales"));
    QCOMPARE(RowTexts(studio, "DatasetTableForm/GridFieldsView").size(), 4);
    QVERIFY(Grab(studio, "DatasetTableForm", "DatasetTableFormMemory"));
    // Quantity moved to the top, then a new dimension of its name through the dimension dialog:
    // the row takes it.
    QVERIFY(studio.Ok("select DatasetTableForm/GridFieldsView 3 0"));
    for (int i = 0; i < 3; ++i) QVERIFY(studio.Ok("click DatasetTableForm/MenuFieldsUp"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(RowTexts(studio, "DatasetTableForm/GridFieldsView")[0].startsWith("Quantity|"));
    QVERIFY(studio.Ok("click DatasetTableForm/ButtonNewDimension"));
    QVERIFY(Shows(studio, "DatabaseDimensionForm"));
    QCOMPARE(TextOf(studio, "EditDimension"), QString("Quantity"));
    Sent(studio);
    QVERIFY(studio.Ok("click DatabaseDimensionForm/ButtonOK"));
    QVERIFY(Shows(studio, "DatabaseDimensionForm", false));
    QVERIFY(studio.Ok("idle"));
    QVERIFY2(Sent(studio).contains("\"SHOW DIMENSIONS\""), "the choices were not listed again");
    QCOMPARE(TextOf(studio, "EditValue"), QString("Dimension: Quantity"));
    QVERIFY(studio.Ok("click DatasetTableForm/ButtonCancel"));
    QVERIFY(Shows(studio, "DatasetTableForm", false));

    // A dimension import made from the tree: its dimension picked, the only dataset taken, its
    // fields assigned in order.
    QVERIFY(ClickRow(studio, kinds, "Import Dimension"));
    QVERIFY(Shows(studio, "EditorDimensionReferenceForm"));
    QVERIFY(studio.Ok(QString("select EditorDimensionReferenceForm/GridDimensionsView %1 0")
                          .arg(RowOf(studio, "EditorDimensionReferenceForm/GridDimensionsView", "Region"))));
    QVERIFY(studio.Ok("click EditorDimensionReferenceForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorImportDimensionFieldsForm"));
    QVERIFY(studio.Ok("click EditorImportDimensionFieldsForm/MenuImportAscending"));
    QVERIFY(studio.Ok("idle"));
    const QStringList dimension = RowTexts(studio, "EditorImportDimensionFieldsForm/GridFieldsView");
    QVERIFY2(dimension.size() == 12 && dimension[0] == "Item|Region" && dimension[3] == "Caption 3|Quantity" &&
                 dimension[4] == "Caption 4|<None>",
             qPrintable(dimension.join(" / ")));
    QVERIFY(Grab(studio, "EditorImportDimensionFieldsForm", "EditorImportDimensionFieldsForm"));
    QVERIFY(studio.Ok("click EditorImportDimensionFieldsForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorImportDimensionFieldsForm", false));
    QVERIFY(RowOf(studio, grid, "ImportDimension") >= 0);
    QCOMPARE(InspectorValue(studio, inspector, "Dataset"), QString("LocalTableSales"));
    QCOMPARE(InspectorValue(studio, inspector, "Dimension"), QString("Region"));
    // A tree import: the tree picked by its dimension.
    QVERIFY(ClickRow(studio, kinds, "Import Tree"));
    QVERIFY(Shows(studio, "EditorTreeReferenceForm"));
    QVERIFY(studio.Ok(QString("select EditorTreeReferenceForm/GridDimensionsView %1 0")
                          .arg(RowOf(studio, "EditorTreeReferenceForm/GridDimensionsView", "Region"))));
    QCOMPARE(RowsSoon(studio, "EditorTreeReferenceForm/GridTreesView"), QStringList{"Areas"});
    QVERIFY(studio.Ok("select EditorTreeReferenceForm/GridTreesView 0 0"));
    QVERIFY(studio.Ok("click EditorTreeReferenceForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorImportTreeFieldsForm"));
    const QStringList tree = RowTexts(studio, "EditorImportTreeFieldsForm/GridFieldsView");
    QVERIFY2(tree.size() == 16 && tree[0] == "Kind|<None>" && tree[2] == "Parent|<None>" &&
                 tree.back() == "Invisible|<None>",
             qPrintable(tree.join(" / ")));
    QVERIFY(Grab(studio, "EditorImportTreeFieldsForm", "EditorImportTreeFieldsForm"));
    QVERIFY(studio.Ok("click EditorImportTreeFieldsForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorImportTreeFieldsForm", false));

    // A connection to the SQLite file, made from the tree through its connection string dialog.
    QVERIFY(ClickRow(studio, kinds, "ADO Database"));
    QVERIFY(Shows(studio, "EditorConnectionStringForm"));
    QCOMPARE(TextOf(studio, "EditProvider"), QString("SQLite"));
    QVERIFY(studio.Ok("type EditorConnectionStringForm/EditDatabase " + shop));
    QVERIFY(studio.Ok("click EditorConnectionStringForm/ButtonTest"));
    QVERIFY(studio.TreeHolds("Connection succeeded."));
    QVERIFY(studio.Ok("click WinMessageForm/ButtonOK"));
    QVERIFY(Grab(studio, "EditorConnectionStringForm", "EditorConnectionStringForm"));
    QVERIFY(studio.Ok("click EditorConnectionStringForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorConnectionStringForm", false));
    QCOMPARE(InspectorValue(studio, inspector, "ConnectionString"), "Provider=SQLite;Database=" + shop);
    QVERIFY(studio.Ok(QString("edit %1 %2 2 Yes").arg(grid).arg(RowOf(studio, grid, "ADODatabase"))));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(ShowsRow(studio, grid, "ADODatabase|ADO Database|Yes|Default"));
    // The tables the designer offers of it.
    QVERIFY(ClickRow(studio, grid, "ADODatabase", false));
    QVERIFY(ClickRowButton(studio, inspector, "Tables"));
    QVERIFY(Shows(studio, "EditorADOTablesForm"));
    const QStringList tables = RowsSoon(studio, "EditorADOTablesForm/GridTablesView");
    QVERIFY2(tables.size() == 2 && tables.contains("Orders") && tables.contains("Customers"),
             qPrintable(tables.join(" / ")));
    QVERIFY(ClickRow(studio, "EditorADOTablesForm/GridTablesView", "Orders"));
    QVERIFY(ClickRow(studio, "EditorADOTablesForm/GridTablesView", "Customers"));
    QVERIFY(ClickRow(studio, "EditorADOTablesForm/GridTablesView", "Orders"));
    QCOMPARE(TextOf(studio, "MemoTables"), QString("Orders\nCustomers"));
    QVERIFY(studio.Ok("click EditorADOTablesForm/MenuTablesSort"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(TextOf(studio, "MemoTables"), QString("Customers\nOrders"));
    QVERIFY(Grab(studio, "EditorADOTablesForm", "EditorADOTablesForm"));
    QVERIFY(studio.Ok("click EditorADOTablesForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorADOTablesForm", false));

    // A query: its SQL text typed, a table's name inserted from the tree of tables and columns.
    QVERIFY(ClickRow(studio, kinds, "ADO Query"));
    QVERIFY(Shows(studio, "EditorADOTextForm"));
    QCOMPARE(TextOf(studio, "EditorADOTextForm"), QString("ADO Text: ADOQuery"));
    QCOMPARE(RowsSoon(studio, "EditorADOTextForm/TreeTables"), (QStringList{"Customers", "Orders"}));
    QVERIFY(ClickRow(studio, "EditorADOTextForm/TreeTables", "Orders", false));
    QVERIFY(studio.Ok("key EditorADOTextForm/TreeTables Right"));
    QVERIFY(studio.Ok("idle"));
    // The columns come from the connection's thread.
    QVERIFY(ShowsRow(studio, "EditorADOTextForm/TreeTables", "Amount"));
    QCOMPARE(RowTexts(studio, "EditorADOTextForm/TreeTables"),
             (QStringList{"Customers", "Orders", "Id", "Region", "Amount"}));
    QVERIFY(studio.Ok("type EditorADOTextForm/MemoText SELECT Region, Amount FROM"));
    QVERIFY(studio.Ok("key EditorADOTextForm/MemoText Return"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(ClickRow(studio, "EditorADOTextForm/TreeTables", "Orders"));
    QCOMPARE(TextOf(studio, "MemoText"), QString("SELECT Region, Amount FROM\nOrders"));
    // Its Edit menu acts on the memo.
    QVERIFY(studio.Ok("trigger MenuMemoSelectAll"));
    QVERIFY(studio.Ok("trigger MenuMemoCopy"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(studio.Ask("clipboard").value("text").toString(), QString("SELECT Region, Amount FROM\nOrders"));
    QVERIFY(Grab(studio, "EditorADOTextForm", "EditorADOTextForm"));
    QVERIFY(studio.Ok("click EditorADOTextForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorADOTextForm", false));
    // Its preview runs it.
    QVERIFY(ClickRow(studio, grid, "ADOQuery", false));
    QVERIFY(studio.Ok("trigger MenuSystemPreview"));
    QVERIFY(Shows(studio, "DatasetPreviewForm"));
    QCOMPARE(RowsSoon(studio, "DatasetPreviewForm/GridRecordsView"), (QStringList{"North|13", "South|7", "North|1"}));
    // Its View menu groups the records by region and filters them by the header's value.
    QVERIFY(studio.Ok("trigger MenuPreviewGroupByBox"));
    QVERIFY(studio.Ok("trigger MenuPreviewFilterBox"));
    QVERIFY(studio.Ok("select DatasetPreviewForm/EditGroupByColumn 1"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridRecordsView"),
             (QStringList{QString::fromUtf8("\u25BE Region: North (2)|"), "North|13", "North|1", "|14",
                          QString::fromUtf8("\u25BE Region: South (1)|"), "South|7", "|7"}));
    QVERIFY(studio.Ok("click DatasetPreviewForm/GridRecordsView/GridHeader 150 8 right"));
    QVERIFY(studio.Ok("trigger MenuFilterValue1"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.TreeHolds("\"text\":\"Amount = 1\""));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridRecordsView").size(), 3);
    QVERIFY(Grab(studio, "DatasetPreviewForm", "DatasetPreviewFormGrouped"));
    QVERIFY(studio.Ok("click DatasetPreviewForm/ButtonFilterClear"));
    // The filter row under the header: a number column keeps what is at least the typed value;
    // Escape empties the box. Fixed Rows pins a row by its header; Fixed Groups is switched on.
    QVERIFY(studio.Ok("trigger MenuPreviewFilterRow"));
    QVERIFY(studio.Ok("trigger MenuPreviewFixedGroups"));
    QVERIFY(studio.Ok("type DatasetPreviewForm/EditFilterRow2 7"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridRecordsView"),
             (QStringList{QString::fromUtf8("\u25BE Region: North (1)|"), "North|13", "|13",
                          QString::fromUtf8("\u25BE Region: South (1)|"), "South|7", "|7"}));
    QVERIFY(studio.TreeHolds("\"text\":\"Amount >= 7\""));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridSumsView"), QStringList{"|20"});
    QVERIFY(Grab(studio, "DatasetPreviewForm", "DatasetPreviewFormFilterRow"));
    QVERIFY(studio.Ok("key DatasetPreviewForm/EditFilterRow2 Escape"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridRecordsView").size(), 7);
    QVERIFY(studio.Ok("trigger MenuPreviewFixedRows"));
    // The pin is the row's header, left of its first cell.
    const QJsonArray south = RectOf(studio, "DatasetPreviewForm/GridRecordsView", "South");
    QCOMPARE(south.size(), 4);
    QVERIFY(studio.Ok(QString("click DatasetPreviewForm/GridRecordsView %1 %2")
                          .arg(south[0].toInt() - 6)
                          .arg(south[1].toInt() + south[3].toInt() / 2)));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridRecordsView").front(), QString("South|7"));
    QVERIFY(Grab(studio, "DatasetPreviewForm", "DatasetPreviewFormPinned"));
    QVERIFY(studio.Ok("trigger MenuPreviewFixedRows"));
    QVERIFY(studio.Ok("trigger MenuPreviewFixedGroups"));
    QVERIFY(studio.Ok("trigger MenuPreviewFilterRow"));
    QVERIFY(studio.Ok("trigger MenuPreviewGroupByBox"));
    QVERIFY(studio.Ok("trigger MenuPreviewFilterBox"));
    QVERIFY(studio.Ok("idle"));
    QCOMPARE(RowTexts(studio, "DatasetPreviewForm/GridRecordsView").size(), 3);
    QVERIFY(Grab(studio, "DatasetPreviewForm", "DatasetPreviewFormQuery"));
    QVERIFY(studio.Ok("click DatasetPreviewForm/ButtonClose"));
    QVERIFY(Shows(studio, "DatasetPreviewForm", false));
    // New Table of it: the table on the server and an import that fills it.
    QVERIFY(ClickRow(studio, grid, "ADOQuery", false));
    QVERIFY(studio.Ok("trigger MenuSystemNewTable"));
    QVERIFY(Shows(studio, "DatasetTableForm"));
    QCOMPARE(RowsSoon(studio, "DatasetTableForm/GridFieldsView").size(), 2);
    QVERIFY(studio.Ok("type DatasetTableForm/EditTable Orders"));
    QVERIFY(studio.Ok("type DatasetTableForm/EditCaption1 Bestellungen"));
    QVERIFY(Grab(studio, "DatasetTableForm", "DatasetTableFormQuery"));
    Sent(studio);
    QVERIFY(studio.Ok("click DatasetTableForm/ButtonOK"));
    QVERIFY(studio.TreeHolds("Create import?"));
    const QByteArray created = Sent(studio);
    QVERIFY2(created.contains("[\"CREATE TABLE\",\"TABLE=[Orders]\",\"CAPTION1=[Bestellungen]\",\"CAPTION2=[]\"") &&
                 created.contains("\"CAPTION10=[]\",\"DIMENSION=[Region]\",\"DOUBLE=[Amount]\""),
             created.constData());
    QVERIFY(studio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(Shows(studio, "DatasetTableForm", false));
    QVERIFY2(RowOf(studio, grid, "ImportADOQuery") >= 0, qPrintable(RowTexts(studio, grid).join(" / ")));
    QCOMPARE(InspectorValue(studio, inspector, "Table"), QString("Orders"));
    QVERIFY(ClickRow(studio, grid, "ImportADOQuery", false));
    QVERIFY(studio.Ok("trigger MenuSystemRun"));
    QVERIFY(studio.Ok("idle"));
    const QByteArray imported = SentSoon(studio);
    QVERIFY2(imported.contains("\"TEXT=North\\t12.5\"") && imported.contains("\"IMPORT TABLE\"") &&
                 imported.contains("\"DELETE FILE\""),
             imported.constData());
    QVERIFY2(!studio.Tree().contains("\"name\":\"WinMessageForm\""), "the import failed");
    // The table keeps a record a region; without AddNumbers North's later order takes its place.
    QCOMPARE(ServerValues({"SHOW RECORDS", "TABLE=Orders"}, "Region"), (QStringList{"North", "South"}));
    QCOMPARE(ServerValues({"SHOW RECORDS", "TABLE=Orders"}, "Amount"), (QStringList{"1", "7.25"}));

    // A join of the same file: a table placed, two of its fields chosen, its SQL shown and kept.
    QVERIFY(ClickRow(studio, kinds, "ADO Join"));
    QVERIFY(Shows(studio, "EditorADOJoinForm"));
    QCOMPARE(RowsSoon(studio, "EditorADOJoinForm/GridDatabaseTablesView"), (QStringList{"Customers", "Orders"}));
    QVERIFY(ClickRow(studio, "EditorADOJoinForm/GridDatabaseTablesView", "Orders"));
    QCOMPARE(RowTexts(studio, "EditorADOJoinForm/GridTablesView"), QStringList{"Orders|"});
    const QString fields = "EditorADOJoinForm/EditorADOJoinTableForm/ListFields";
    QCOMPARE(RowsSoon(studio, fields), (QStringList{"Id", "Region", "Amount"}));
    QVERIFY(ClickRow(studio, fields, "Region"));
    QVERIFY(ClickRow(studio, fields, "Amount"));
    QCOMPARE(RowTexts(studio, "EditorADOJoinForm/GridFieldsView").size(), 2);
    QVERIFY(Grab(studio, "EditorADOJoinForm", "EditorADOJoinForm"));
    QVERIFY(studio.Ok("click EditorADOJoinForm/MenuJoinShowSQL"));
    QVERIFY(studio.TreeHolds("SELECT\\n  A.Region,\\n  A.Amount\\nFROM Orders A"));
    QVERIFY(studio.Ok("click WinMessageForm/ButtonOK"));
    QVERIFY(studio.Ok("click EditorADOJoinForm/ButtonOK"));
    QVERIFY(Shows(studio, "EditorADOJoinForm", false));
    QVERIFY(ClickRow(studio, grid, "ADOJoin", false));
    QVERIFY(studio.Ok("trigger MenuSystemPreview"));
    QVERIFY(Shows(studio, "DatasetPreviewForm"));
    QCOMPARE(RowsSoon(studio, "DatasetPreviewForm/GridRecordsView").size(), 3);
    QVERIFY(studio.Ok("click DatasetPreviewForm/ButtonClose"));
    QVERIFY(Shows(studio, "DatasetPreviewForm", false));
    // A statement's SQL in the same dialog.
    QVERIFY(ClickRow(studio, kinds, "ADO Command"));
    QVERIFY(Shows(studio, "EditorADOTextForm"));
    QCOMPARE(TextOf(studio, "EditorADOTextForm"), QString("ADO Text: ADOCommand"));
    QVERIFY(studio.Ok("click EditorADOTextForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorADOTextForm", false));

    // The text's lines, and the server command's preview of its last run.
    QVERIFY(ClickRow(studio, grid, "TextNotes"));
    QVERIFY(Shows(studio, "EditorStringsForm"));
    QVERIFY(Grab(studio, "EditorStringsForm", "EditorStringsFormText"));
    QVERIFY(studio.Ok("click EditorStringsForm/ButtonCancel"));
    QVERIFY(Shows(studio, "EditorStringsForm", false));
    QVERIFY(ClickRow(studio, grid, "CommandRegions", false));
    QVERIFY(studio.Ok("trigger MenuSystemRun"));
    QVERIFY(studio.Ok("idle"));
    QVERIFY(studio.Ok("trigger MenuSystemPreview"));
    QVERIFY(Shows(studio, "CommandPreviewForm"));
    QVERIFY(!RowsSoon(studio, "CommandPreviewForm/GridRecordsView").isEmpty());
    QVERIFY(Grab(studio, "CommandPreviewForm", "CommandPreviewForm"));
    QVERIFY(studio.Ok("click CommandPreviewForm/ButtonClose"));
    QVERIFY(Shows(studio, "CommandPreviewForm", false));
    QVERIFY(Grab(studio, "EditorSystemForm", "SystemWindowData"));
    QVERIFY(studio.Ok("trigger MenuSystemClose"));
    QVERIFY(Shows(studio, "EditorSystemForm", false));
    studio.Ask("quit");
  }
};

QTEST_MAIN(SystemZelqStudioUi)
#include "SystemZelqStudioUi.moc"
