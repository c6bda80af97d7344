// The command console against a scripted server: what Run sends for an input (requests cut at
// dash lines, a failing one stopping the rest, masked secrets refused), what the grid and the
// statistic page show, the recent inputs and their settings, the database tree's templates and
// the command tree's parameter lists.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "../../../../client/tests/FakeServer.h"
#include "zelq/data/GroupTreeModel.h"
#include "zelq/studio/ToolConsoleForm.h"
#include "zelq/widgets/print/ReportLinks.h"

using namespace zelq;
using namespace std::chrono_literals;
using client::test::TFakeRequest;
using client::test::TFakeServer;
using client::test::TReplyBuilder;
using studio::TToolConsoleForm;

namespace {

// Saves a picture as iName.png in the folder named by ZELQ_SCREENSHOTS, or in the temporary folder
// when that is unset. The events are processed between show and grab so that the layout has
// settled in the picture.
void Shoot(QWidget& iWidget, const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  iWidget.show();
  QCoreApplication::processEvents();
  iWidget.grab().save(dir + "/" + iName + ".png");
}

// One field of a scripted reply. Type is sent to the client and also chooses how Table encodes the
// cells of that column.
struct TColumn {
  const char* Name;
  const char* Type;
};

// A reply of text and number cells: every row's values in field order, as texts; numbers of
// "Double", "Integer" and "Int64" fields are read from their texts.
client::test::TBytes Table(const std::vector<TColumn>& iFields, const std::vector<std::vector<std::string>>& iRows,
                           const std::vector<std::string>& iStatistic = {}) {
  TReplyBuilder b;
  // The reader follows the order of these writes: the field count, a name and type for each field,
  // the row count, then the cells row by row. A row needs a text for every field, since row[i] is
  // not range checked.
  b.String("Fields").Integer(int(iFields.size()));
  for (const auto& f : iFields) b.String(f.Name).String(f.Type);
  b.String("Records").Integer(int(iRows.size()));
  for (const auto& row : iRows)
    for (std::size_t i = 0; i < iFields.size(); ++i) {
      // Number texts must parse, because std::stod and its kin throw otherwise. For a Boolean only
      // the exact text "True" is true, and a type not listed here is sent as a string.
      const std::string type = iFields[i].Type;
      if (type == "Double")
        b.Double(std::stod(row[i]));
      else if (type == "Integer")
        b.Integer(std::stoi(row[i]));
      else if (type == "Int64")
        b.Int64(std::stoll(row[i]));
      else if (type == "Boolean")
        b.Boolean(row[i] == "True");
      else
        b.String(row[i]);
    }
  b.Output({"OK"});
  if (!iStatistic.empty()) b.Statistic(iStatistic);
  return b.End().Bytes();
}

// Carries no table: the error text stands where Table writes "OK", and that is how the form tells
// a failure from a success.
client::test::TBytes Failure(const std::string& iText) { return TReplyBuilder().Output({iText}).End().Bytes(); }

// The surroundings of one test: scripted server, connection, prompt and settings. The server's
// handler and the host's callbacks capture this, and the host points at the members, so a TWorld
// must stay in place and outlive the forms it opens. Tests therefore declare it before the form.
struct TWorld {
  client::TIniStore Settings;
  model::TRecordingPrompt Prompt;
  std::unique_ptr<TFakeServer> Server;
  client::TConnection Connection;
  client::TPlainRunner Runner;
  // Read at each request, so a test can let SHOW TABLES succeed first and fail later.
  bool FailShowTables = false;

  TWorld() {
    Server = std::make_unique<TFakeServer>([this](const TFakeRequest& r) { return client::test::Reply(Answer(r)); });
    Connection.Host = "127.0.0.1";
    // The port is known only once the server exists, so the server is made first.
    Connection.Port = Server->Port();
    Connection.Timeout = 5s;
    Connection.Admin = true;
    Connection.Database = "Demo";
    // Goes out with the requests as the line "UID=SESSION", which Sent takes out again.
    Connection.UID = "SESSION";
  }

  client::test::TBytes Answer(const TFakeRequest& r) {
    // Only the first line, trimmed, picks the reply. "SHOW TABLES" with a COMMENT or PASSWORD line
    // below it is thus answered like the bare command.
    const std::string head = r.Lines.empty() ? "" : QString::fromStdString(r.Lines.front()).trimmed().toStdString();
    // The tree arrives as a flat list in which Level gives the depth: a row belongs to the nearest
    // row above it that is one level higher. Region and North (3) are under Sales (2), and H1 (4)
    // is under Year (3) under Month (2). Tests reach the nodes by these positions, so a new row
    // can shift their indexes.
    if (head == "SHOW DATABASE TREE")
      return Table({{"Level", "Integer"}, {"Kind", "String"}, {"Name", "String"}, {"Fixed", "Boolean"}},
                   {{"1", "HeaderTables", "Tables", "False"},
                    {"2", "Table", "Sales", "False"},
                    {"3", "String", "Region", "False"},
                    {"3", "Subtable", "North", "False"},
                    {"1", "HeaderDimensions", "Dimensions", "False"},
                    {"2", "Dimension", "Month", "False"},
                    {"3", "Tree", "Year", "False"},
                    {"4", "Subtree", "H1", "False"}});
    // Neither groups nor names come sorted, so the order seen in the command tree is the form's
    // own work.
    if (head == "SHOW COMMANDS")
      return Table({{"Group", "String"}, {"Name", "String"}}, {{"Tables", "SHOW TABLES"},
                                                               {"Dimensions", "SHOW ITEMS"},
                                                               {"Dimensions", "CREATE DIMENSION"},
                                                               {"Tables", "CREATE TABLE"},
                                                               {"Database", "SAVE DATABASE"}});
    // One parameter with a property and one without, for the two ways a parameter line is written
    // into the input.
    if (head == "SHOW COMMAND")
      return Table({{"Parameter", "String"}, {"Properties", "String"}}, {{"DIMENSION", "Needed"}, {"DESCRIPTION", ""}});
    if (head == "SHOW TABLES")
      return FailShowTables ? Failure("Error: Not connected.")
                            : Table({{"Table", "String"}}, {{"Sales"}}, {"Records=1"});
    // The values exercise the grid's format: 1234567 needs group separators, and 0.125 has more
    // digits than two decimal places can show.
    if (head == "SHOW DIMENSIONS")
      return Table({{"Dimension", "String"}, {"Items", "Int64"}, {"Share", "Double"}, {"Fixed", "Boolean"}},
                   {{"Month", "1234567", "0.5", "True"}, {"Region", "12", "0.125", "False"}},
                   {"Records=2", "Server Milliseconds=1"});
    return Failure("Error: Unknown command.");
  }

  // Load hands out this world's settings and Save replaces them, so a second Open finds what the
  // first form stored.
  std::unique_ptr<TToolConsoleForm> Open() {
    studio::TToolHost host;
    host.Connection = &Connection;
    host.Runner = &Runner;
    host.Prompt = &Prompt;
    host.Load = [this] { return Settings; };
    host.Save = [this](const client::TIniStore& s) { Settings = s; };
    host.LoggedOn = [] { return true; };
    auto w = std::make_unique<TToolConsoleForm>(host);
    // The unique_ptr owns the form. If close() deleted it as well, it would be destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
  }

  // The first lines of the requests sent since the last call, without the trees' loading.
  QStringList Sent() {
    // Each request becomes one text with its lines joined by "|", the session line left out. The
    // first call after Open also returns the two requests that load the trees, so many tests call
    // Sent once just to discard them.
    QStringList heads;
    for (const auto& r : Server->Requests()) {
      QStringList lines;
      for (const auto& l : r.Lines)
        if (l != "UID=SESSION") lines << QString::fromStdString(l);
      heads << lines.join("|");
    }
    // The server keeps its whole list, and FSeen counts what was already handed out. After the two
    // tree requests FSeen is 2; if a run sends two more, mid(2) returns just those.
    QStringList fresh = heads.mid(FSeen);
    FSeen = int(heads.size());
    return fresh;
  }
  int FSeen = 0;
};

// Reads the display texts, one string per row with the cells joined by "|", so the number format
// is part of what is compared.
QStringList GridTexts(TToolConsoleForm& w) {
  QStringList rows;
  QAbstractItemModel* m = w.GridRecordsView->Records()->model();
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
    rows << cells.join("|");
  }
  return rows;
}

}  // namespace

// QtTest runs the private slots in the order they are declared. Each test builds its own TWorld,
// so none relies on what another left behind.
class ToolConsoleFormTest : public QObject {
  Q_OBJECT
private slots:
  // Separators come from the default locale. Without a fixed one, texts such as "1,234,567" and
  // "0.50" would depend on the machine.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  void opensWithBothTreesLoaded() {
    TWorld world;
    auto w = world.Open();
    QCOMPARE(world.Sent(), QStringList({"SHOW DATABASE TREE|TABLES=True|DIMENSIONS=True|CALCULATIONS=True|SCRIPTS=True",
                                        "SHOW COMMANDS"}));
    QCOMPARE(w->windowTitle(), QString("Console: Demo"));
    // Groups and commands sorted by name.
    auto* commands = w->TreeCommands->model();
    // Checks the model's consistency for as long as it lives, so the reads below are made under
    // its watch.
    QAbstractItemModelTester tester(commands, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(commands->rowCount(), 3);
    QCOMPARE(commands->index(0, 0).data().toString(), QString("Database"));
    // Sorted, the groups are Database, Dimensions, Tables, which puts Dimensions at row 1.
    const QModelIndex dims = commands->index(1, 0);
    QCOMPARE(dims.data().toString(), QString("Dimensions"));
    QCOMPARE(commands->index(0, 0, dims).data().toString(), QString("CREATE DIMENSION"));
    QCOMPARE(commands->index(1, 0, dims).data().toString(), QString("SHOW ITEMS"));
    // The first level of the database tree is open.
    QVERIFY(w->TreeDatabase->isExpanded(w->TreeDatabase->model()->index(0, 0)));
  }

  void updateAllReloadsBothTreesKeepingTheirState() {
    TWorld world;
    auto w = world.Open();
    QAbstractItemModel* m = w->TreeDatabase->model();
    // Row 1 at the top is the Dimensions header, and its first child is Month.
    const QModelIndex month = m->index(0, 0, m->index(1, 0));
    w->TreeDatabase->expand(month);
    w->TreeDatabase->setCurrentIndex(m->index(0, 0, month));
    w->TreeCommands->expand(w->TreeCommands->model()->index(2, 0));
    world.Sent();
    w->UpdateAll();
    QCOMPARE(world.Sent(), QStringList({"SHOW DATABASE TREE|TABLES=True|DIMENSIONS=True|CALCULATIONS=True|SCRIPTS=True",
                                        "SHOW COMMANDS"}));
    // Looked up anew because a reload may invalidate old indexes. The model object itself is
    // expected to stay, as m is still used here.
    const QModelIndex again = m->index(0, 0, m->index(1, 0));
    QVERIFY(w->TreeDatabase->isExpanded(again));
    QCOMPARE(w->TreeDatabase->currentIndex().data().toString(), QString("Year"));
    QVERIFY(w->TreeCommands->isExpanded(w->TreeCommands->model()->index(2, 0)));
    // The group that was closed must stay closed: a reload that simply expanded everything would
    // fail here.
    QVERIFY(!w->TreeCommands->isExpanded(w->TreeCommands->model()->index(1, 0)));
  }

  void settingsKeepPanelsViewAndDecimalPlaces() {
    TWorld world;
    {
      auto w = world.Open();
      // The stored value is the position in the list, not the number of places: index 3 stands for
      // 4 places and index 4 for 6. That is why 4 is read back below while the text is "6".
      w->MenuDecimalPlaces->setCurrentIndex(4);
      w->Records->MenuViewFilterRow->trigger();
      w->PageControl->setCurrentIndex(1);
      w->show();
      QCoreApplication::processEvents();
      w->close();
    }
    const std::string section = "Form\\ToolConsoleForm\\Records";
    QCOMPARE(world.Settings.ReadInteger(section, "DecimalPlaces", -1), 4);
    QVERIFY(world.Settings.ReadBool(section, "FilterRow", false));
    QVERIFY(world.Settings.ValueExists("Form\\ToolConsoleForm\\PanelLeft", "Width"));
    QVERIFY(world.Settings.ValueExists("Form\\ToolConsoleForm\\PageControl", "Height"));
    // The same world gives the new form the settings the first one saved.
    auto again = world.Open();
    QCOMPARE(again->MenuDecimalPlaces->currentText(), QString("6"));
    QCOMPARE(again->DecimalFormat(), QString("#,##0.000000"));
    QVERIFY(again->GridRecordsView->Options().FilterRow);
    QCOMPARE(again->PageControl->currentIndex(), 1);
    // A stored index outside the list is not taken.
    world.Settings.WriteInteger(section, "DecimalPlaces", 9);
    auto third = world.Open();
    QCOMPARE(third->MenuDecimalPlaces->currentText(), QString("2"));
  }

  // The window's whole section as it stores it: panels, view toggles, decimal places, page and
  // twenty recent inputs, the secrets among them masked.
  void theSettingsSectionAsWritten() {
    TWorld world;
    {
      auto w = world.Open();
      // The COMMENT line makes each input different, so none replaces another. With the input
      // after the loop 22 are run; as twenty are kept, runs 1 and 2 drop out.
      for (int n = 1; n <= 21; ++n) {
        w->MemoInput->setPlainText(QString("SHOW TABLES\nCOMMENT=run %1").arg(n));
        w->MenuInputRunClick();
      }
      // Mixes the ways to break a line: a real CR LF, a plain LF and the written mark <CRLF>,
      // behind which NEW stands.
      w->MemoInput->setPlainText("SHOW TABLES\r\nPASSWORD=mork\nOLD=a<CRLF>NEW=b");
      w->MenuInputRunClick();
      w->MenuDecimalPlaces->setCurrentIndex(3);
      w->show();
      QCoreApplication::processEvents();
      w->close();
    }
    QFile golden(ZELQ_SOURCE_DIR "/studio/tools/console/tests/data/ConsoleSettings.ini");
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // Compares the whole text, so a renamed key, another order or a new setting means the golden
    // file has to change too.
    QCOMPARE(QString::fromStdString(world.Settings.Text()), QString::fromUtf8(golden.readAll()));
  }

  void runSendsEachRequestAndShowsTheLast() {
    TWorld world;
    auto w = world.Open();
    world.Sent();
    // Two dashes with blanks around them cut the input, while the single dash of the last line
    // stays part of the request. The mark <newline> breaks a line like a real one. The second
    // request therefore has three lines, and the note is sent along with it.
    w->MemoInput->setPlainText("SHOW TABLES\n  --  \nSHOW DIMENSIONS<newline>// a note\n - \n");
    w->MenuInputRunClick();
    QCOMPARE(world.Sent(), QStringList({"SHOW TABLES", "SHOW DIMENSIONS|// a note| - "}));
    // Boolean cells have no display text, so the two replacements empty them in the expected rows:
    // the first becomes "Month|1,234,567|0.50|". At two places 0.125 shows as 0.13.
    QCOMPARE(GridTexts(*w), QStringList({"Month|1,234,567|0.50|true", "Region|12|0.13|false"})
                                .replaceInStrings("true", "")
                                .replaceInStrings("false", ""));
    QCOMPARE(w->MemoStatistic->toPlainText().split("\n").mid(0, 2),
             QStringList({"Records=2", "Server Milliseconds=1"}));
    QVERIFY(w->MemoStatistic->toPlainText().contains("Client Milliseconds="));
    // The input is recorded once as a whole, not once for each request in it.
    QCOMPARE(w->Recent().Count(), 1);
    // Four decimal places for the double; whole numbers keep "#,##0".
    w->MenuDecimalPlaces->setCurrentIndex(3);
    w->MenuDecimalPlacesClick();
    QCOMPARE(GridTexts(*w).front().section('|', 1, 2), QString("1,234,567.0000|0.5000"));
    Shoot(*w, "Console");

    // A failing first request stops the rest; grid, statistic and recent list stay.
    world.FailShowTables = true;
    w->MemoInput->setPlainText("SHOW TABLES\n---\nSHOW DIMENSIONS");
    w->MenuInputRunClick();
    QCOMPARE(world.Sent(), QStringList({"SHOW TABLES"}));
    // These are the two rows of the earlier SHOW DIMENSIONS. The failed reply has none, so a grid
    // filled from it would be empty.
    QCOMPARE(GridTexts(*w).size(), 2);
    QCOMPARE(w->Recent().Count(), 1);
  }

  void theResultIsPrintedAndExported() {
    TWorld world;
    auto w = world.Open();
    w->MemoInput->setPlainText("SHOW DIMENSIONS");
    w->MenuInputRunClick();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("console.pdf");
    int calls = 0;
    // Stands in for the preview window and renders straight into a PDF. The writer is local, so
    // the file is finished when the lambda returns and can be read below.
    w->Records->ShowPreview = [&](const widgets::IPageSource& iSource, widgets::TPageSetup& ioSetup) {
      ++calls;
      QCOMPARE(iSource.RowCount(), 2);
      QPdfWriter writer(pdf);
      QCOMPARE(widgets::RenderPages(iSource, writer, ioSetup, {}), 1);
    };
    w->Records->MenuFilePrint->trigger();
    // A failing QCOMPARE inside the lambda leaves only the lambda. The count shows that the
    // preview was really asked for, and just once.
    QCOMPARE(calls, 1);
    QProcess text;
    // Needs the command line tools pdftotext and pdftoppm on the path. When one can't be started,
    // waitForFinished returns false and the test fails.
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(out.contains("Console") && out.contains("Region"), qPrintable(out));
    QProcess pages;
    pages.start("pdftoppm", {"-png", "-r", "60", pdf,
                             qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath()) + "/ConsolePrint"});
    QVERIFY(pages.waitForFinished(20000));
    // Gives a name only when the filter offers CSV. For any other filter the empty text acts like
    // a cancelled dialog.
    w->Records->SaveFileName = [&](const QString& iFilter) {
      return iFilter.contains("(*.csv)") ? dir.filePath("rows.csv") : QString();
    };
    w->Records->MenuFileExport->trigger();
    QFile csv(dir.filePath("rows.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString rows = QString::fromUtf8(csv.readAll());
    QVERIFY2(rows.contains("Month") && rows.contains("Region"), qPrintable(rows));
    w->Records->SaveFileName = [](const QString&) { return QString("/nonexistent-folder/rows.csv"); };
    w->Records->MenuFileExport->trigger();
    // The list holds this one message alone, so the successful export before it must have reported
    // nothing.
    QCOMPARE(world.Prompt.Messages, QStringList{"Unable to export file \"/nonexistent-folder/rows.csv\"."});
  }

  void inputsThatSendNothing() {
    TWorld world;
    auto w = world.Open();
    world.Sent();
    // Blank input is reported, while input of nothing but dash lines ends silently. The stars are
    // what the recent list puts in place of a secret, so running such an entry again must be
    // refused until the password is typed, also when its line follows a written <CRLF>.
    const struct {
      const char* Input;
      const char* Message;
    } cases[] = {{"  \n\t\n", "Empty command."},
                 {"----\n  --\n", ""},
                 {"CONNECT\nUSER=Sys\nPASSWORD=********", "Password not typed."},
                 {"EDIT PASSWORD<CRLF>OLD=********", "Password not typed."}};
    for (const auto& c : cases) {
      // Cleared for each case, so a message left by the one before can't satisfy the comparison.
      world.Prompt.Messages.clear();
      w->MemoInput->setPlainText(c.Input);
      w->MenuInputRunClick();
      QCOMPARE(world.Sent(), QStringList());
      QCOMPARE(world.Prompt.Messages.join(""), QString(c.Message));
      QCOMPARE(w->Recent().Count(), 0);
    }
  }

  void recentInputsAreMaskedKeptAndBrowsed() {
    TWorld world;
    {
      auto w = world.Open();
      for (const char* input : {"SHOW TABLES", "SHOW DIMENSIONS", "  SHOW TABLES  "}) {
        w->MemoInput->setPlainText(input);
        w->MenuInputRunClick();
      }
      // A refused log-on is no success: it is not recorded, but an accepted request with a
      // password is recorded masked.
      w->MemoInput->setPlainText("SHOW TABLES\nPASSWORD=geheim");
      w->MenuInputRunClick();
      // Four runs leave three entries: the third input, once trimmed, equals the first and moves
      // it to the front instead of adding one. From the newest the list is now SHOW TABLES with
      // the password, SHOW TABLES, SHOW DIMENSIONS.
      QCOMPARE(w->Recent().Count(), 3);
      QCOMPARE(QString::fromStdString(w->Recent().Text(0)), QString("SHOW TABLES\nPASSWORD=********"));
      // Prior goes towards older entries, here from 0 to 1 to 2, and the third call stays at the
      // oldest. Two calls of Next lead back to entry 0.
      w->MenuInputPriorClick();
      QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW TABLES"));
      w->MenuInputPriorClick();
      QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW DIMENSIONS"));
      w->MenuInputPriorClick();
      QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW DIMENSIONS"));
      w->MenuInputNextClick();
      w->MenuInputNextClick();
      QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW TABLES\nPASSWORD=********"));
      w->MenuInputRecentPopup();
      // The menu entries are numbered from 0, so List1 is the second newest input.
      auto* second = w->findChild<QAction*>("MenuInputRecentList1");
      QVERIFY(second);
      QCOMPARE(second->text(), QString("SHOW TABLES"));
      second->trigger();
      QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW TABLES"));
      w->close();
    }
    const std::string text = world.Settings.Text();
    // The typed password must not reach the settings in any place, not just be missing from the
    // recent list.
    QVERIFY(text.find("geheim") == std::string::npos);
    // The stored keys count from 1, whereas Recent().Text counts from 0. Line breaks are written
    // as <CRLF>, which keeps an input on a single line.
    QCOMPARE(QString::fromStdString(world.Settings.ReadString("Form\\ToolConsoleForm\\Recent", "1", "")),
             QString("SHOW TABLES<CRLF>PASSWORD=********"));
    QCOMPARE(QString::fromStdString(world.Settings.ReadString("Form\\ToolConsoleForm\\Recent", "3", "")),
             QString("SHOW DIMENSIONS"));
    // Opened again: the newest input in the memo; "Clear List" keeps the memo's text.
    auto again = world.Open();
    QCOMPARE(again->Recent().Count(), 3);
    QCOMPARE(again->MemoInput->toPlainText(), QString("SHOW TABLES\nPASSWORD=********"));
    again->MenuInputRecentClearClick();
    QCOMPARE(again->Recent().Count(), 0);
    QCOMPARE(again->MemoInput->toPlainText(), QString("SHOW TABLES\nPASSWORD=********"));
  }

  void databaseTreeTemplatesAndNames() {
    TWorld world;
    auto w = world.Open();
    QTreeView* tree = w->TreeDatabase;
    QAbstractItemModel* m = tree->model();
    const QModelIndex tables = m->index(0, 0), sales = m->index(0, 0, tables), region = m->index(0, 0, sales);
    const QModelIndex month = m->index(0, 0, m->index(1, 0)), year = m->index(0, 0, month), h1 = m->index(0, 0, year);
    // Selects a node, opens its menu and triggers one item, returning the input text that results.
    // The bracketed answers tell a menu that does not open from an item that is hidden for this
    // node.
    auto popup = [&](const QModelIndex& iAt, const char* iItem) {
      tree->setCurrentIndex(iAt);
      if (!w->TreeDatabaseContextPopup()) return QString("(no menu)");
      auto* a = w->findChild<QAction*>(QString("MenuPopupDatabase") + iItem);
      if (!a->isVisible()) return QString("(hidden)");
      a->trigger();
      return w->MemoInput->toPlainText();
    };
    // The template names the object by its whole path, here the table above the string, and leaves
    // NAME empty for the user to fill in.
    QCOMPARE(popup(region, "Edit"), QString("EDIT TABLE STRING\nTABLE=[Sales]\nSTRING=[Region]\nNAME=[]\n"));
    QCOMPARE(popup(region, "Delete"), QString("DELETE TABLE STRING\nTABLE=[Sales]\nSTRING=[Region]\n"));
    // Every level above H1 gives a line of its own: the dimension, then the tree, then the
    // subtree.
    QCOMPARE(popup(h1, "Items"), QString("SHOW SUBTREE ITEMS\nDIMENSION=[Month]\nTREE=[Year]\nSUBTREE=[H1]\n"));
    QCOMPARE(popup(sales, "Records"), QString("SHOW RECORDS\nTABLE=[Sales]\nMAXRECORDS=10000\n"));
    QCOMPARE(popup(tables, "New"), QString("CREATE TABLE\nTABLE=[]\nDIMENSION=[]\nDOUBLE=[]\nSTRING=[]\n"));
    QCOMPARE(popup(tables, "Edit"), QString("(hidden)"));
    QCOMPARE(popup(region, "Run"), QString("(hidden)"));
    // The form holds a pointer to this connection, so the change counts for the window already
    // open. Without Admin there is no menu at all.
    world.Connection.Admin = false;
    QCOMPARE(popup(sales, "Edit"), QString("(no menu)"));
    world.Connection.Admin = true;
    // A double click (or Enter) inserts an object's name at the caret; a header's is refused.
    w->MemoInput->setPlainText("SHOW ITEMS\nDIMENSION=");
    // setPlainText leaves the caret at the start, and the name would be inserted there.
    w->MemoInput->moveCursor(QTextCursor::End);
    tree->setCurrentIndex(tables);
    w->TreeDatabaseDblClick();
    tree->setCurrentIndex(month);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW ITEMS\nDIMENSION=[Month]"));
    // Dropped: a header is refused, an object's name goes in at the caret.
    tree->setCurrentIndex(tables);
    // The answer depends on both the widget dragged from and the tree's current node. With Sales
    // current the tree is accepted, but the statistic memo is still refused.
    QVERIFY(!w->MemoInputDragOver(tree));
    tree->setCurrentIndex(sales);
    QVERIFY(w->MemoInputDragOver(tree));
    QVERIFY(!w->MemoInputDragOver(w->MemoStatistic));
    w->MemoInputDragDrop(tree, false);
    // The name goes in directly behind [Month], without a separator.
    QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW ITEMS\nDIMENSION=[Month][Sales]"));
  }

  void commandTreeInsertsParameterLists() {
    TWorld world;
    auto w = world.Open();
    world.Sent();
    QTreeView* tree = w->TreeCommands;
    QAbstractItemModel* m = tree->model();
    const QModelIndex dims = m->index(1, 0);
    w->MemoInput->clear();
    tree->setCurrentIndex(dims);
    w->TreeCommandsDblClick();  // a group: nothing
    QCOMPARE(world.Sent(), QStringList());
    tree->setCurrentIndex(m->index(0, 0, dims));
    w->TreeCommandsDblClick();
    // The double click asks the server for the command's parameters before it writes the template.
    QCOMPARE(world.Sent(), QStringList({"SHOW COMMAND|COMMAND=[CREATE DIMENSION]"}));
    // A property becomes a value in brackets, as in DIMENSION=[Needed]. An empty one leaves the
    // line open after the equals sign, without brackets.
    QCOMPARE(w->MemoInput->toPlainText(), QString("CREATE DIMENSION\nDIMENSION=[Needed]\nDESCRIPTION=\n"));
    // Show Command writes its request and runs it: the parameter table in the grid.
    w->MenuPopupCommandsShowCommandsClick();
    QCOMPARE(world.Sent(), QStringList({"SHOW COMMAND|COMMAND=[CREATE DIMENSION]"}));
    QCOMPARE(GridTexts(*w), QStringList({"DIMENSION|Needed", "DESCRIPTION|"}));
    QCOMPARE(QString::fromStdString(w->Recent().Text(0)), QString("SHOW COMMAND\nCOMMAND=[CREATE DIMENSION]"));
    // A result cell goes into the input, in brackets with Ctrl.
    w->MemoInput->clear();
    // The top left cell, which holds the parameter name DIMENSION.
    w->GridRecordsView->Records()->setCurrentIndex(w->GridRecordsView->Records()->model()->index(0, 0));
    w->GridRecordsView->SetFocusedRecord(0);
    w->GridRecordsViewCellDblClick(true);
    QCOMPARE(w->MemoInput->toPlainText(), QString("[DIMENSION]"));
  }

  void commentMarksToggleOnTheSelectedLines() {
    TWorld world;
    auto w = world.Open();
    w->MemoInput->setPlainText("SHOW ITEMS\nDIMENSION=[Month]\nSHOW TABLES");
    QTextCursor c = w->MemoInput->textCursor();
    // Positions 2 to 14 begin inside the first line and end inside the second, which starts at 11.
    // Lines touched only in part are marked too, and the third stays as it is.
    c.setPosition(2);
    c.setPosition(14, QTextCursor::KeepAnchor);
    w->MemoInput->setTextCursor(c);
    w->MenuInputCommentClick();
    QCOMPARE(w->MemoInput->toPlainText(), QString("//SHOW ITEMS\n//DIMENSION=[Month]\nSHOW TABLES"));
    c = w->MemoInput->textCursor();
    // The marks have moved the second line's start to 13, so 3 to 17 again covers parts of the
    // first two lines. As both are marked, the same call now takes the marks off.
    c.setPosition(3);
    c.setPosition(17, QTextCursor::KeepAnchor);
    w->MemoInput->setTextCursor(c);
    w->MenuInputCommentClick();
    QCOMPARE(w->MemoInput->toPlainText(), QString("SHOW ITEMS\nDIMENSION=[Month]\nSHOW TABLES"));
  }

  void commandFilesReadByTheirMarkAndWrittenAsUtf8() {
    QTemporaryDir folder;
    const QString file = folder.path() + "/in.txt";
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // Starts with the UTF-8 byte order mark and uses CR LF. In the memo the mark is gone and the
      // lines end in a plain LF.
      f.write("\xEF\xBB\xBFSHOW ITEMS\r\nDIMENSION=[Z\xC3\xA4hler]\r\n");
    }
    TWorld world;
    const QString saveTo = folder.path() + "/out";
    // The dialogs answered by the test.
    auto form = std::make_unique<TToolConsoleForm>([&] {
      // Load, Save and LoggedOn stay unset here, so the form has to work without them. The two
      // dialog callbacks refer to file and saveTo, which are declared before the form and so
      // outlive it.
      studio::TToolHost h;
      h.Connection = &world.Connection;
      h.Runner = &world.Runner;
      h.Prompt = &world.Prompt;
      h.OpenFileNames = [&](const QString&, bool) { return QStringList{file}; };
      h.SaveFileName = [&](const QString&, const QString& iProposal) {
        // The proposed name has to be the form's current file. Any other turns the result into a
        // name that the checks below reject.
        if (iProposal != "Console.txt" && iProposal != "in.txt") return QString("(bad proposal)");
        return saveTo;
      };
      return h;
    }());
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(form->File(), QString("Console.txt"));
    form->MenuInputOpenClick();
    QCOMPARE(form->MemoInput->toPlainText(), QString("SHOW ITEMS\nDIMENSION=[Zähler]\n"));
    QCOMPARE(form->File(), QString("in.txt"));
    form->MenuInputSaveClick();
    // saveTo has no extension, so the form itself adds ".txt" to the name it was given.
    QCOMPARE(form->File(), QString("out.txt"));
    QFile out(saveTo + ".txt");
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The same bytes as in the file that was opened: saving puts back the mark and the CR LF that
    // loading took away.
    QCOMPARE(out.readAll(), QByteArray("\xEF\xBB\xBFSHOW ITEMS\r\nDIMENSION=[Z\xC3\xA4hler]\r\n"));
  }
};

// Supplies main with the QApplication that widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(ToolConsoleFormTest)
#include "ToolConsoleFormTest.moc"
