// Calverin against a real server holding the demonstration database, driven through --ui-test
// as a user drives it: the start worksheet's table, tree and spark grid show what the server
// consolidates; header clicks sort, the customize window groups and the view filter keeps rows
// without a new request; the component menu prints the table to PDF; in design mode the grids'
// editors open and move columns; every grid, window and editor is kept as a picture.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "E2E.h"
#include "PresenterSettings.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"

using namespace zelq;

namespace {

QString Shots() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/screenshots") + "/dataviews";
  QDir().mkpath(dir);
  return dir;
}

// A number as the grids show it ("1,234", "0.99"); NaN for an empty cell.
double Shown(const QJsonValue& iText) {
  QString t = iText.toString();
  t.remove(',');
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : std::nan("");
}

QStringList Texts(const QJsonValue& iRow) {
  QStringList list;
  for (const QJsonValue& v : iRow.toObject().value("texts").toArray()) list << v.toString();
  return list;
}

// One Calverin in --ui-test mode: a command a line, a JSON answer a line.
class TDriven {
public:
  TDriven(const QProcessEnvironment& iEnvironment, const QStringList& iArguments) {
    FProgram.setProcessEnvironment(iEnvironment);
    FProgram.start(ZELQ_PRESENTER_PATH, QStringList{"--ui-test"} + iArguments);
  }
  ~TDriven() {
    if (FProgram.state() == QProcess::NotRunning) return;
    // The worksheet was changed: quitting would ask whether to save it.
    FProgram.kill();
    FProgram.waitForFinished(5000);
  }
  bool Started() { return FProgram.waitForStarted(); }
  QJsonObject Ask(const QString& iCommand) {
    FProgram.write((iCommand + "\n").toUtf8());
    for (int i = 0; i < 600 && !FProgram.canReadLine(); ++i) FProgram.waitForReadyRead(100);
    return QJsonDocument::fromJson(FProgram.readLine()).object();
  }
  bool Ok(const QString& iCommand) { return Ask(iCommand).value("ok").toBool(); }
  // A command again until its answer passes (its window may still be coming up).
  QJsonObject Until(const QString& iCommand, const std::function<bool(const QJsonObject&)>& iPass = {}) {
    QJsonObject answer;
    for (int i = 0; i < 150; ++i) {
      answer = Ask(iCommand);
      if (answer.value("ok").toBool() && (!iPass || iPass(answer))) break;
      QTest::qWait(100);
    }
    return answer;
  }
  // The requests sent since the last call, as JSON text.
  QByteArray Sent() { return QJsonDocument(Ask("sent")).toJson(QJsonDocument::Compact); }
  // The component menu of a grid, and one of its entries.
  bool Menu(const QString& iGrid, const QString& iEntry) {
    return Ok("click StartForm/" + iGrid + " 40 60 right") && Ok("idle") && Ok("trigger " + iEntry);
  }

private:
  QProcess FProgram;
};

// The demonstration start worksheet's text (empty when it cannot be read).
QString StartText() {
  QFile start(ZELQ_DEMO_SOURCE_DIR "/Files/App/Start");
  return start.open(QIODevice::ReadOnly) ? QString::fromUtf8(start.readAll()) : QString();
}

bool HasRows(const QJsonObject& iAnswer) { return !iAnswer.value("rows").toArray().isEmpty(); }

}  // namespace

class DataViewsDrivenTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  std::unique_ptr<e2e::TServerProcess> FServer;

  QProcessEnvironment Environment(const QString& iName) {
    const QString home = FHome.path() + "/" + iName;
    [&] {
      QVERIFY(presenter::test::WriteSettings(home + "/data",
                                             presenter::test::LogOnSettings(FServer->Port(), "Demo", "Start")));
    }();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
  }

  // A worksheet text kept on the server as App\<iName>, and the environment of a Calverin whose
  // settings (in a home of that name) open it after the log-on.
  QProcessEnvironment WorksheetEnvironment(const QString& iName, const QString& iText) {
    [&] {
      client::TConnection c = FServer->Connection();
      QVERIFY(FServer->Connect(c, "Demo", "vuro", "Demo"));
      client::TCommand set(c, true);
      QVERIFY2(set.Run(client::SetFileRequest("App\\" + iName.toStdString(), iText.toStdString())),
               set.Error().c_str());
      client::TCommand(c, true).Run("DISCONNECT");
    }();
    QProcessEnvironment env = Environment(iName.toLower());
    [&] {
      client::TIniStore s;
      const std::string ini =
          presenter::test::SettingsFile(FHome.path() + "/" + iName.toLower() + "/data").toStdString();
      QVERIFY(s.LoadFile(ini));
      s.WriteString("Connection", "Worksheet", iName.toStdString());
      QVERIFY(s.SaveFile(ini));
    }();
    return env;
  }

  // What the server answers to a request, as the test itself sends it.
  client::TCommandTable Consolidate(const std::vector<std::string>& iLines) {
    client::TConnection c = FServer->Connection();
    [&] { QVERIFY(FServer->Connect(c, "Demo", "vuro", "Demo")); }();
    client::TCommand run(c, true);
    [&] { QVERIFY2(run.Run(iLines), run.Error().c_str()); }();
    client::TCommandTable table = run.Table();
    client::TCommand(c, true).Run("DISCONNECT");
    return table;
  }

private slots:
  void initTestCase() {
    QVERIFY(FHome.isValid());
    // The demonstration database, built as scripts/run builds it.
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ZELQ_DEMO_PASSWORD");
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(ZELQ_DEMO_PATH, {FHome.path() + "/Databases/Demo"});
    QVERIFY(demo.waitForFinished(120000));
    QVERIFY2(demo.exitCode() == 0, demo.readAll().constData());
    e2e::TServerOptions options;
    options.ControlLines = {"Directory=" + (FHome.path() + "/Databases/Demo").toStdString()};
    FServer = std::make_unique<e2e::TServerProcess>(options);
  }
  void cleanupTestCase() { FServer.reset(); }

  void gridsShowTheServersSalesAndChangeWithoutRequests() {
    const QString pdf = FHome.path() + "/Table.pdf";
    QProcessEnvironment env = Environment("desktop");
    env.insert("ZELQ_PRINT_TO", pdf);
    TDriven ui(env, {});
    QVERIFY(ui.Started());
    QVERIFY(ui.Until("type DesktopLogonForm/EditPassword vuro").value("ok").toBool());
    QVERIFY(ui.Ok("click DesktopLogonForm/ButtonOK"));

    // The table: the request of its columns, and the server's records row for row.
    const QJsonObject table = ui.Until("rows StartForm/TableSales", HasRows);
    QCOMPARE(table.value("columns").toArray(),
             QJsonArray({"Region", "Product", "Channel", "Quantity", "Price", "Revenue", "Average Price"}));
    const std::vector<std::string> records{
        "CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=10000", "NULLS=True", "GROUPSTOFILTERS=False",
        "THREADS=True", "DIMENSION=[Region].[Region].[]", "DIMENSION=[Product].[Product].[]",
        "MAX=[Channel].[Channel].[Default]", "SUM=[Quantity].[Quantity].[Default]", "MAX=[Price].[Price].[Default]",
        "SUM=[Revenue].[Revenue].[Default]",
        // The calculated column and its drawn formula.
        "CALCDOUBLE=[Calculated].[Average Price].[Default]", "VISUALGROUP=Average Price", "VISUALITEM=Field",
        "VISUALITEMID={5A0C2E71-3B8D-4F62-9C1E-7D4A8B2F6E10}", "VISUALITEMINPUT=Revenue",
        "VISUALITEMINPUT=", "VISUALITEM=Field", "VISUALITEMID={B7E41D93-6C25-4A08-8F3B-2E9D5C7A1B64}",
        "VISUALITEMINPUT=Quantity", "VISUALITEMINPUT=", "VISUALITEM=Division",
        "VISUALITEMID={3F8A6C12-9E47-4B5D-A2C0-8D1E7F4B3A95}", "VISUALITEMINPUT={5A0C2E71-3B8D-4F62-9C1E-7D4A8B2F6E10}",
        "VISUALITEMINPUT={B7E41D93-6C25-4A08-8F3B-2E9D5C7A1B64}"};
    const QByteArray sent = ui.Sent();
    QJsonArray line;
    for (const std::string& l : records) line.append(QString::fromStdString(l));
    line.append("UID=***");
    QVERIFY2(sent.contains(QJsonDocument(line).toJson(QJsonDocument::Compact)), sent.constData());
    // The tree's and the spark grid's requests, as their columns give them.
    QVERIFY2(sent.contains("[\"CONSOLIDATE TREE\",\"TABLE=[Sales]\",\"TREE=[Region].[Areas]\",\"LEVEL=0\","
                           "\"NULLS=False\",\"INVISIBLES=False\",\"SUMSONLY=False\",\"GROUPSTOFILTERS=False\","
                           "\"THREADS=True\",\"FORMAT=Caption1\",\"SUM=[Quantity].[Quantity].[Default]\","
                           "\"SUM=[Revenue].[Revenue].[Default]\",\"UID=***\"]"),
             sent.constData());
    QVERIFY2(sent.contains("[\"CONSOLIDATE RECORDS\",\"TABLE=[Sales]\",\"MAXRECORDS=10000\",\"NULLS=True\","
                           "\"GROUPSTOFILTERS=False\",\"THREADS=True\",\"DIMENSION=[Product].[Product].[]\","
                           "\"DIMENSION=[Month].[Month].[]\",\"SUM=[Quantity].[Quantity].[Default]\","
                           "\"SUM=[Revenue].[Revenue].[Default]\",\"UID=***\"]"),
             sent.constData());
    const client::TCommandTable server = Consolidate(records);
    const QJsonArray rows = table.value("rows").toArray();
    QCOMPARE(rows.size(), server.RecordCount());
    double quantity = 0, shownQuantity = 0;
    for (int r = 0; r < server.RecordCount(); ++r) {
      const QStringList texts = Texts(rows[r]);
      QCOMPARE(texts[1], QString::fromStdString(server.Value(r, "Product").AsString()).section('=', -1));
      QVERIFY(std::abs(Shown(texts[3]) - server.Value(r, "Quantity").AsDouble()) <= 0.5);
      QVERIFY(std::abs(Shown(texts[5]) - server.Value(r, "Revenue").AsDouble()) <= 0.5);
      QVERIFY2(std::abs(Shown(texts[6]) - server.Value(r, "Average Price").AsDouble()) <= 0.005, qPrintable(texts[6]));
      quantity += server.Value(r, "Quantity").AsDouble();
      shownQuantity += Shown(texts[3]);
    }
    // The tree sums the same sales along the areas, the world first.
    const QJsonObject tree = ui.Until("rows StartForm/TreeSales", HasRows);
    QCOMPARE(tree.value("columns").toArray(), QJsonArray({"Tree", "Quantity", "Revenue"}));
    const QStringList world = Texts(tree.value("rows").toArray().first());
    QCOMPARE(world[0], QString("World"));
    QVERIFY2(std::abs(Shown(world[1]) - quantity) <= 0.5, qPrintable(world[1]));
    QCOMPARE(Texts(tree.value("rows").toArray()[1])[0].trimmed(), QString("Europe"));
    // The spark grid: a row a product, in the order of their names.
    const QJsonObject spark = ui.Until("rows StartForm/SparkSales", HasRows);
    QCOMPARE(spark.value("columns").toArray(), QJsonArray({"Product", "Month"}));
    QStringList products;
    for (const QJsonValue& r : spark.value("rows").toArray()) products << Texts(r)[0];
    QCOMPARE(products.size(), 12);
    QStringList sorted = products;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(products, sorted);
    for (const char* grid : {"TableSales", "TreeSales", "SparkSales"})
      QVERIFY(ui.Ok(QString("grab StartForm/%1 %2/%1.png").arg(grid, Shots())));
    QVERIFY(ui.Ok("grab StartForm " + Shots() + "/StartWorksheet.png"));

    // In design mode a double click opens a grid's editor beside the inspector; moving a column
    // there moves it in the grid at once.
    auto editor = [&](const QString& iGrid, const QString& iEditor) {
      return ui.Ok("click StartForm/" + iGrid + " 40 60") && ui.Ok("idle") && ui.Ok("click CatcherMove 20 20 double") &&
             ui.Until("grab " + iEditor + " " + Shots() + "/" + iEditor + ".png").value("ok").toBool();
    };
    QVERIFY(editor("TableSales", "EditorTableForm"));
    QVERIFY(ui.Until("rows EditorTableForm/ListViewColumns", HasRows).value("ok").toBool());
    QVERIFY(ui.Ok("select EditorTableForm/ListViewColumns 0 0"));
    QVERIFY(ui.Ok("trigger MenuColumnsDown"));
    QVERIFY(ui.Ok("idle"));
    QCOMPARE(ui.Ask("rows StartForm/TableSales 0 1").value("columns").toArray(),
             QJsonArray({"Product", "Region", "Channel", "Quantity", "Price", "Revenue", "Average Price"}));
    QVERIFY(ui.Ok("trigger MenuColumnsUp"));
    QVERIFY(ui.Ok("idle"));
    QCOMPARE(ui.Ask("rows StartForm/TableSales 0 1").value("columns").toArray(), table.value("columns").toArray());
    QVERIFY(ui.Ok("click EditorTableForm/ButtonClose"));
    QVERIFY(editor("TreeSales", "EditorTreeForm"));
    QVERIFY(ui.Ok("click EditorTreeForm/ButtonClose"));
    QVERIFY(editor("SparkSales", "EditorSparkForm"));
    QVERIFY(ui.Ok("click EditorSparkForm/ButtonClose"));
    // The layout grid of the data tab, reached from its label by Select Parent: its columns.
    QVERIFY(ui.Ok("click StartForm/GridData 3 3") && ui.Ok("idle") && ui.Ok("trigger MenuEditSelectParent") &&
            ui.Ok("idle") && ui.Ok("click CatcherMove 5 5 double"));
    const QJsonObject layout = ui.Until("rows EditorGridForm/ListBoxColumns", HasRows);
    QCOMPARE(layout.value("rows").toArray().size(), 2);
    QCOMPARE(Texts(layout.value("rows").toArray()[0])[0], QString("1 - Percent: 1"));
    QVERIFY(ui.Ok("grab EditorGridForm " + Shots() + "/EditorGridForm.png"));
    QVERIFY(ui.Ok("click EditorGridForm/ButtonClose"));
    // The table filter panel's editor moves a filter a cell down.
    QVERIFY(ui.Ok("click StartForm/TableFilterSales 1 65") && ui.Ok("idle") && ui.Ok("click CatcherMove 1 65 double"));
    auto panelRows = [&] {
      QStringList texts;
      for (const QJsonValue& r :
           ui.Until("rows EditorTableFilterForm/ListViewFilters", HasRows).value("rows").toArray())
        texts << Texts(r)[0];
      return texts;
    };
    QCOMPARE(panelRows(), QStringList({"FilterRegion (Region)", "FilterGroups (Product, Groups)"}));
    QVERIFY(ui.Ok("select EditorTableFilterForm/ListViewFilters 0 0"));
    QVERIFY(ui.Ok("trigger MenuDown"));
    QVERIFY(ui.Ok("idle"));
    QCOMPARE(panelRows(), QStringList({"FilterGroups (Product, Groups)", "FilterRegion (Region)"}));
    QVERIFY(ui.Ok("grab EditorTableFilterForm " + Shots() + "/EditorTableFilterForm.png"));
    QVERIFY(ui.Ok("click EditorTableFilterForm/ButtonClose"));

    // Out of design mode a header click sorts: ascending, then descending.
    QVERIFY(ui.Ok("trigger MenuViewDesigner"));
    QVERIFY(ui.Ok("idle"));
    ui.Sent();
    for (const int direction : {1, -1}) {
      QVERIFY(ui.Ok("header StartForm/TableSales 3"));
      QVERIFY(ui.Ok("idle"));
      const QJsonArray byQuantity = ui.Ask("rows StartForm/TableSales").value("rows").toArray();
      QCOMPARE(byQuantity.size(), server.RecordCount());
      for (int r = 1; r < byQuantity.size(); ++r)
        QVERIFY2(direction * (Shown(Texts(byQuantity[r])[3]) - Shown(Texts(byQuantity[r - 1])[3])) >= 0,
                 qPrintable(QString::number(r)));
    }
    QVERIFY(ui.Ok("grab StartForm/TableSales " + Shots() + "/TableSalesSorted.png"));
    // A mouse click on the header's first section sorts by the regions' captions the same way.
    for (const int direction : {1, -1}) {
      QVERIFY(ui.Ok("click StartForm/TableSales 10 8"));
      QVERIFY(ui.Ok("idle"));
      const QJsonArray byRegion = ui.Ask("rows StartForm/TableSales").value("rows").toArray();
      QCOMPARE(byRegion.size(), server.RecordCount());
      QVERIFY(Texts(byRegion.first())[0] != Texts(byRegion.last())[0]);
      for (int r = 1; r < byRegion.size(); ++r)
        QVERIFY2(direction * Texts(byRegion[r])[0].compare(Texts(byRegion[r - 1])[0], Qt::CaseInsensitive) >= 0,
                 qPrintable(QString::number(r)));
    }

    // The customize window groups the rows by region: a group row ahead of each region's rows.
    QVERIFY(ui.Menu("TableSales", "PopupMenuCustomize"));
    QVERIFY(ui.Until("click DesktopTableForm/CheckGroup0").value("ok").toBool());
    QVERIFY(ui.Ok("grab DesktopTableForm " + Shots() + "/TableCustomize.png"));
    QVERIFY(ui.Ok("click DesktopTableForm/ButtonClose"));
    QVERIFY(ui.Ok("idle"));
    const QJsonArray grouped = ui.Ask("rows StartForm/TableSales").value("rows").toArray();
    QCOMPARE(grouped.size(), server.RecordCount() + 12);
    QCOMPARE(Texts(grouped[0])[1], QString("(All)"));
    QVERIFY(ui.Ok("grab StartForm/TableSales " + Shots() + "/TableSalesGrouped.png"));

    // The view filter keeps Germany's rows.
    QVERIFY(ui.Menu("TableSales", "PopupMenuFilter"));
    QVERIFY(ui.Until("trigger MenuNew").value("ok").toBool());
    QVERIFY(ui.Ok("idle"));
    QVERIFY(ui.Ok("type EditorViewFilterForm/EditValue Germany"));
    QVERIFY(ui.Ok("grab EditorViewFilterForm " + Shots() + "/TableViewFilter.png"));
    QVERIFY(ui.Ok("click EditorViewFilterForm/ButtonOK"));
    QVERIFY(ui.Ok("idle"));
    const QJsonArray germany = ui.Ask("rows StartForm/TableSales").value("rows").toArray();
    QCOMPARE(germany.size(), 1 + 12);
    for (const QJsonValue& r : germany) QCOMPARE(Texts(r)[0], QString("Germany"));
    double germanQuantity = 0;
    for (int r = 0; r < server.RecordCount(); ++r)
      if (server.Value(r, "Region").AsString().rfind("Germany", 0) == 0)
        germanQuantity += server.Value(r, "Quantity").AsDouble();
    double shownGerman = 0;
    for (const QJsonValue& r : germany)
      if (!std::isnan(Shown(Texts(r)[3]))) shownGerman += Shown(Texts(r)[3]);
    QVERIFY(std::abs(shownGerman - germanQuantity) <= 12 * 0.5);

    // The tree's and the spark grid's customize windows.
    QVERIFY(ui.Menu("TreeSales", "PopupMenuCustomize"));
    QVERIFY(ui.Until("grab DesktopTreeForm " + Shots() + "/TreeCustomize.png").value("ok").toBool());
    QVERIFY(ui.Ok("click DesktopTreeForm/ButtonClose"));
    QVERIFY(ui.Menu("SparkSales", "PopupMenuCustomize"));
    QVERIFY(ui.Until("grab DesktopSparkForm " + Shots() + "/SparkCustomize.png").value("ok").toBool());
    QVERIFY(ui.Ok("click DesktopSparkForm/ButtonClose"));
    QVERIFY(ui.Ok("idle"));
    // Sorting, grouping, filtering and customizing asked the server nothing.
    const QByteArray after = ui.Sent();
    QVERIFY2(!after.contains("CONSOLIDATE"), after.constData());

    // The component menu prints the table: the rows the grid shows, as text.
    QVERIFY(ui.Menu("TableSales", "PopupMenuPrint"));
    QVERIFY(ui.Ok("idle"));
    QTRY_VERIFY(QFile::exists(pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(20000));
    QVERIFY2(QString(info.readAll()).contains(QRegularExpression("Pages:\\s+[1-9]")), "no pages");
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString printed = text.readAll();
    QVERIFY2(printed.contains("Sales by region and product") && printed.contains("Germany"), qPrintable(printed));
    QVERIFY(!printed.contains("Mexico"));
    QProcess page;
    page.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdf, Shots() + "/TablePrint"});
    QVERIFY(page.waitForFinished(20000));
  }

  // With --form-factor=phone the customize window stays open beside the grid and each switch
  // applies at once; OK closes it.
  void phoneCustomizeGroupsAtOnce() {
    TDriven ui(Environment("phone"), {"--form-factor=phone"});
    QVERIFY(ui.Started());
    // The phone's own log-on window.
    QVERIFY(ui.Until("type AppLogonForm/EditPassword vuro").value("ok").toBool());
    QVERIFY(ui.Ok("click AppLogonForm/ButtonOK"));
    const int records = ui.Until("rows StartForm/TableSales", HasRows).value("rows").toArray().size();
    QVERIFY(ui.Ok("trigger MenuViewDesigner"));
    QVERIFY(ui.Ok("idle"));
    ui.Sent();
    QVERIFY(ui.Menu("TableSales", "PopupMenuCustomize"));
    QVERIFY(ui.Until("select AppTableForm/ListView 1 0").value("ok").toBool());
    QVERIFY(ui.Ok("click AppTableForm/EditGroup"));
    QVERIFY(ui.Ok("idle"));
    // A group row ahead of each of the twelve products' rows, while the window is open.
    QCOMPARE(ui.Ask("rows StartForm/TableSales").value("rows").toArray().size(), records + 12);
    QVERIFY(ui.Ok("grab AppTableForm " + Shots() + "/AppTableForm.png"));
    QVERIFY(ui.Ok("click AppTableForm/ButtonOK"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(!QJsonDocument(ui.Ask("tree")).toJson().contains("\"AppTableForm\""));
    QVERIFY(!ui.Sent().contains("CONSOLIDATE"));
  }

  // Calverin's export: a button's Share writes the table's picture where the save dialog says
  // (on desktops a JPEG file; a name without extension gets ".jpg").
  void shareButtonSavesThePicture() {
    QString text = StartText();
    QVERIFY(!text.isEmpty());
    const qsizetype at = text.indexOf("object ButtonGermany: TIntButton");
    const qsizetype end = text.indexOf("Parameter2 = 'Germany'", at);
    QVERIFY(at > 0 && end > at);
    const QString eol = text.contains("\r\n") ? "\r\n" : "\n";
    const QString indent = "        ";
    text.replace(at, end + qsizetype(strlen("Parameter2 = 'Germany'")) - at,
                 "object ButtonShare: TIntButton" + eol + indent + "Align = alClient" + eol + indent +
                     "Text = 'Share'" + eol + indent + "Action = baShare" + eol + indent + "Parameter1 = 'TableSales'");
    TDriven ui(WorksheetEnvironment("Share", text), {});
    QVERIFY(ui.Started());
    QVERIFY(ui.Until("type DesktopLogonForm/EditPassword vuro").value("ok").toBool());
    QVERIFY(ui.Ok("click DesktopLogonForm/ButtonOK"));
    QVERIFY(ui.Until("rows StartForm/TableSales", HasRows).value("ok").toBool());
    QVERIFY(ui.Ok("click StartForm/ButtonShare"));
    QVERIFY(ui.Until("type SaveDialog/fileNameEdit " + FHome.path() + "/Sales").value("ok").toBool());
    QVERIFY(ui.Ok("grab SaveDialog " + Shots() + "/ShareSaveDialog.png"));
    QVERIFY(ui.Ok("key SaveDialog/fileNameEdit Return"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(FHome.path() + "/Sales.jpg"), 20000);
    // A whole JPEG file: its start and end markers.
    QByteArray jpeg;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          QFile f(FHome.path() + "/Sales.jpg");
          jpeg = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
          return jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9");
        }(),
        10000);
    QVERIFY(jpeg.size() > 2000);
  }

  // A number typed into a cell of the table is written with SET RECORD, keyed by the row's
  // dimension items; what is no number is refused with a message and sends nothing; a write
  // the server refuses shows its answer and changes nothing.
  void cellWritesReachTheServer() {
    QString text = StartText();
    QVERIFY(!text.isEmpty());
    // The start worksheet with its table open for input in the Quantity column.
    const qsizetype at = text.indexOf("object TableSales: TIntTable");
    const qsizetype options = text.indexOf("AutoDisplacement]", at);
    QVERIFY(at > 0 && options > at);
    text.insert(options + qsizetype(strlen("AutoDisplacement")), ", Editing");
    const qsizetype quantity = text.indexOf("Header = 'Quantity'", at);
    const qsizetype enabled = text.indexOf("Enabled = False", quantity);
    QVERIFY(quantity > at && enabled > quantity);
    qsizetype line = text.lastIndexOf('\n', enabled);
    if (line > 0 && text[line - 1] == '\r') --line;
    text.remove(line, enabled + qsizetype(strlen("Enabled = False")) - line);
    TDriven ui(WorksheetEnvironment("Edit", text), {});
    QVERIFY(ui.Started());
    QVERIFY(ui.Until("type DesktopLogonForm/EditPassword vuro").value("ok").toBool());
    QVERIFY(ui.Ok("click DesktopLogonForm/ButtonOK"));
    const QJsonObject table = ui.Until("rows StartForm/TableSales", HasRows);
    QCOMPARE(Texts(table.value("rows").toArray()[0]).mid(0, 2), QStringList({"Germany", "Apple"}));
    const QString before = Texts(table.value("rows").toArray()[0])[3];
    QVERIFY(ui.Ok("trigger MenuViewDesigner"));
    QVERIFY(ui.Ok("idle"));
    ui.Sent();
    // Text in a number column: the message, no request, the value as it was.
    QVERIFY(ui.Ok("edit StartForm/TableSales 0 3 abc"));
    QVERIFY(ui.Until("grab WinMessageForm " + Shots() + "/InvalidNumber.png").value("ok").toBool());
    QVERIFY(ui.Ok("key WinMessageForm Return"));
    QVERIFY(ui.Ok("idle"));
    QVERIFY(!ui.Sent().contains("SET RECORD"));
    QCOMPARE(Texts(ui.Ask("rows StartForm/TableSales 0 1").value("rows").toArray()[0])[3], before);
    // A decimal comma is read as the point; the row's dimension items key the record.
    QVERIFY(ui.Ok("edit StartForm/TableSales 0 3 20000,5"));
    QVERIFY(ui.Ok("idle"));
    const QByteArray sent = ui.Sent();
    QVERIFY2(sent.contains("[\"SET RECORD\",\"TABLE=[Sales]\",\"VALUE=[Quantity].[20000.5]\","
                           "\"ITEM=[Region].[Germany]\",\"ITEM=[Product].[Apple]\",\"UID=***\"]"),
             sent.constData());
    // The sales are kept by day: the server refuses a record without one, says why, and the
    // cell keeps the value it had.
    QTRY_VERIFY(QJsonDocument(ui.Ask("tree")).toJson().contains("Error: Dimension is missing."));
    QVERIFY(ui.Ok("grab WinMessageForm " + Shots() + "/RefusedWrite.png"));
    QVERIFY(ui.Ok("key WinMessageForm Return"));
    QVERIFY(ui.Ok("idle"));
    QCOMPARE(Texts(ui.Ask("rows StartForm/TableSales 0 1").value("rows").toArray()[0])[3], before);
  }
};

QTEST_MAIN(DataViewsDrivenTest)
#include "DataViewsDrivenTest.moc"
