// The external database components against a real SQLite file and a PostgreSQL server the test
// starts: statements and queries with their replacements as parameters, the kinds of the fields,
// the sample designs' golden SQL run and their rows compared, the schema lists, what closes a
// query, the password that never stays in the connection text or the file, and the messages of
// what fails.
#include <QTemporaryDir>
#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include "Database/Database.h"
#include "Database/DatabaseDialogs.h"
#include "Database/DatasetForms.h"
#include "Database/JoinEditor.h"
#include "JoinCases.h"
#include "PostgresServer.h"
#include "ScriptedServer.h"
#include "zelq/client/TextHelpers.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"
#include "zelq/properties/EditorHelpers.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/studio/WinItemFilterForm.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

QStringList Lines(const sqljoin::TLines& iLines) {
  QStringList out;
  for (const std::string& l : iLines) out << QString::fromStdString(l);
  return out;
}

// The records as "a|b|c" lines, Null as "<null>".
QStringList Rows(const client::TCommandTable& iTable) {
  // The text of a cell is copied into a string of its own at once, because the same scratch buffer
  // is handed to the next AsText call.
  QStringList rows;
  std::string scratch;
  for (int r = 0; r < iTable.RecordCount(); ++r) {
    QStringList cells;
    for (int f = 0; f < iTable.FieldCount(); ++f)
      cells << (iTable.IsNull(r, f) ? QString("<null>")
                                    : QString::fromStdString(std::string(iTable.AsText(r, f, scratch))));
    rows << cells.join('|');
  }
  return rows;
}

// Leaves the window shown, and later isVisible() checks in the tests depend on that. A failed
// QVERIFY in here marks the test as failed but returns only from this helper, so the caller goes
// on.
void Screenshot(QWidget& iWindow, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/nonvisual";
  QDir().mkpath(folder);
  iWindow.show();
  QVERIFY(iWindow.grab().save(folder + "/" + iName + ".png"));
}

// The surroundings of one test: a scripted server, a studio frame and a database component on a
// SQLite file in a temporary folder. Server is declared first, so it is there before the frame is
// built and is destroyed after it.
struct TWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  QTemporaryDir Folder;
  TIntADODatabase* Database = nullptr;

  TWorld() {
    Frame->SetName("Frame_1");
    Database = static_cast<TIntADODatabase*>(Frame->CreateComponent("TIntADODatabase", *Frame));
    // No file exists yet. SQLite creates it at the first connection, and nothing connects until a
    // test runs a statement.
    Database->SetValue("ConnectionString", "Provider=SQLite;Database=" + Folder.filePath("sample.db"));
  }
  // Creates a component linked to the database by name. The cast is not checked, so T has to be
  // the class that iClass names; the default fits "TIntADOQuery" only.
  template <class T = TIntADOQuery>
  T* Create(const char* iClass, const QStringList& iText, const QStringList& iReplaces = {}) {
    auto* c = static_cast<T*>(Frame->CreateComponent(iClass, *Frame));
    c->SetValue("Database", Database->Name());
    c->SetValue("Text", iText);
    c->SetValue("Replaces", iReplaces);
    return c;
  }
  // Each call adds another command component to the frame, where it stays. That matters to tests
  // that look at the whole frame or at the names components are given.
  bool Execute(const QString& iSql, const QStringList& iReplaces = {}) {
    return Create<TIntADOCommand>("TIntADOCommand", {iSql}, iReplaces)->Run();
  }
  void Sample() {
    // Every statement goes through a command component of its own, so the sample also connects the
    // database as a side effect.
    for (const std::string& s : sqljoin::cases::SampleStatements()) QVERIFY(Execute(QString::fromStdString(s)));
  }
};

}  // namespace

// Each test builds its own TWorld and with it an empty database. State that is global to the
// program, such as the editor store, the dialog hook and the language, is put back at the end of
// the test that changes it.
class DatabaseTest : public QObject {
  Q_OBJECT
private slots:
  // Covers where a replacement applies and that its value stays data. The rows are also read back,
  // since a statement that merely succeeds would not show what was stored.
  void replacementsAreBoundParameters() {
    TWorld w;
    QVERIFY(w.Execute("CREATE TABLE Sales (Year INTEGER, Region TEXT, Amount REAL, Note TEXT)"));
    // No replacements are given here, so '%YEAR%' is stored as those very characters; a case below
    // looks for them.
    QVERIFY(
        w.Execute("INSERT INTO Sales VALUES (2019, 'North', 1.5, '%YEAR%'), (2019, 'South', NULL, 'x'), "
                  "(2020, 'North', 4, NULL)"));
    // A value that would end the statement is one parameter, not SQL.
    QVERIFY(w.Execute("INSERT INTO Sales VALUES (2021, %R%, 0, '')", {"%R%='); DROP TABLE Sales; --"}));
    struct Case {
      const char* name;
      QStringList text;
      QStringList replaces;
      QStringList rows;
    };
    // The first case binds 2019 as text, and the INTEGER column makes SQLite compare it as a
    // number. The last case counts three rows from the first insert and one from the second, so 4
    // also shows that the table was not dropped.
    const Case cases[] = {
        {"a year",
         {"SELECT Region, Amount FROM Sales", "WHERE Year = %YEAR%", "ORDER BY Region"},
         {"%YEAR%=2019"},
         {"North|1.5", "South|<null>"}},
        {"inside quotes not replaced", {"SELECT Note FROM Sales WHERE Note = '%YEAR%'"}, {"%YEAR%=2019"}, {"%YEAR%"}},
        {"the hostile value is data", {"SELECT Region FROM Sales WHERE Year = 2021"}, {}, {"'); DROP TABLE Sales; --"}},
        {"no replacements", {"SELECT COUNT(*) FROM Sales"}, {}, {"4"}},
    };
    for (const Case& c : cases) {
      auto* q = w.Create("TIntADOQuery", c.text, c.replaces);
      QVERIFY2(q->Run(), c.name);
      QCOMPARE(Rows(q->DatasetTable()), c.rows);
    }
    // Failures are reported through the prompt, so an empty list shows that none of the runs above
    // complained.
    QVERIFY2(w.Server.Prompt.Messages.isEmpty(), qPrintable(w.Server.Prompt.Messages.join('\n')));
  }

  // Follows values through both ways of typing a column, by its declaration and by its first row,
  // and checks the record limit and an empty result.
  void fieldKindsAndLimits() {
    TWorld w;
    QVERIFY(w.Execute("CREATE TABLE T (I INTEGER, B BOOLEAN, D DOUBLE, S VARCHAR(12), X BLOB)"));
    // 5000000000 does not fit in 32 bits and the text mixes two-, three- and four-byte UTF-8, so a
    // narrowed integer or a broken conversion would show. The third row is there to be cut off.
    QVERIFY(
        w.Execute("INSERT INTO T VALUES (5000000000, 1, 2.25, 'Grüße 日本😀', x'4142'), (2, 0, -1, NULL, NULL), "
                  "(3, 1, 0, 'c', NULL)"));
    auto* q = w.Create("TIntADOQuery", {"SELECT * FROM T"});
    // Set before the run because the limit applies while the rows are read: two of the three
    // records arrive.
    q->SetValue("MaxRecords", 2);
    QVERIFY(q->Run());
    // The last number is the field's size. S was declared with 12 characters, yet 0 is expected
    // for it with SQLite.
    const std::vector<model::TDatasetField> fields = {{"I", "TLargeintField", 0},
                                                      {"B", "TBooleanField", 0},
                                                      {"D", "TFloatField", 0},
                                                      {"S", "TWideStringField", 0},
                                                      {"X", "TBlobField", 0}};
    QCOMPARE(q->DatasetFields(), fields);
    // The blob x'4142' reads as its bytes AB, and booleans read as True and False although SQLite
    // holds 1 and 0.
    QCOMPARE(Rows(q->DatasetTable()), (QStringList{"5000000000|True|2.25|Grüße 日本😀|AB", "2|False|-1|<null>|<null>"}));
    // Types SQLite does not name to Qt are taken from the first row's values; a text that a
    // number column holds reads as Null, never as a made-up 0.
    QVERIFY(w.Execute("CREATE TABLE U (N BIGINT, R DOUBLE PRECISION, E)"));
    // The first row fixes the types: 1 and 7 make integer fields, 0.5 a float field. The second
    // row then puts a text into each of the three columns, which SQLite keeps as given.
    QVERIFY(w.Execute("INSERT INTO U VALUES (1, 0.5, 7), ('abc', 'x', 'y')"));
    auto* u = w.Create("TIntADOQuery", {"SELECT N, R, E, N * 2 FROM U"});
    QVERIFY(u->Run());
    const std::vector<model::TDatasetField> held = {{"N", "TLargeintField", 0},
                                                    {"R", "TFloatField", 0},
                                                    {"E", "TLargeintField", 0},
                                                    {"N * 2", "TLargeintField", 0}};
    QCOMPARE(u->DatasetFields(), held);
    // The texts cannot be converted and read as Null. The final 0 is a real value: SQLite itself
    // takes 'abc' as 0 when it computes N * 2.
    QCOMPARE(Rows(u->DatasetTable()), (QStringList{"1|0.5|7|2", "<null>|<null>|<null>|0"}));
    // An empty result keeps its fields.
    q->SetValue("Text", QStringList{"SELECT I FROM T WHERE I < 0"});
    QVERIFY(q->Run());
    QCOMPARE(q->DatasetTable().RecordCount(), 0);
    // With no first row to look at, the one selected column still comes through from its
    // declaration.
    QCOMPARE(q->DatasetFields().size(), std::size_t(1));
  }

  // Runs the stored SQL of the join cases directly from the Text property. The design and the
  // building of SQL play no part here, so a failure points to the SQL or to the reading of rows.
  void goldenJoinsRunOnSQLite() {
    TWorld w;
    w.Sample();
    int ran = 0;
    for (const sqljoin::cases::TJoinCase& c : sqljoin::cases::JoinCases()) {
      // RunsOn is a set of bits, one for each database a case is meant for; a case may carry
      // several.
      if (!(c.RunsOn & sqljoin::cases::kSQLite)) continue;
      auto* join = w.Create<TIntADOJoin>("TIntADOJoin", Lines(sqljoin::cases::GoldenLines(c.Name)));
      QVERIFY2(join->Run(), qPrintable(QString::fromStdString(c.Name) + ": " + w.Server.Prompt.Messages.join('\n')));
      QStringList expected;
      for (const std::string& row : c.Rows) expected << QString::fromStdString(row);
      QCOMPARE(Rows(join->DatasetTable()), expected);
      ++ran;
    }
    // Guards against passing without a test: if no case were marked for SQLite, the loop would
    // check nothing.
    QVERIFY(ran > 0);
  }

  // Walks one query through the changes that do and do not close it. The order matters, since each
  // step starts from the state the previous one left.
  void whatClosesAQuery() {
    TWorld w;
    w.Sample();
    auto* q = w.Create("TIntADOQuery", {"SELECT \"Id\" FROM \"Orders\" WHERE \"Amount\" > %MIN%"}, {"%MIN%=6"});
    QVERIFY(q->Run());
    // Two orders have an amount above 6. With the limit lowered to 4 further down there are four,
    // so the count tells which replacement was in force.
    QCOMPARE(q->DatasetTable().RecordCount(), 2);
    // The same text keeps it open; other replacements apply at the next run only.
    q->SetValue("Text", q->Value("Text"));
    QVERIFY(q->DatasetActive());
    // The new limit is stored, but the open result still has its 2 records; only the next Run
    // gives 4.
    q->SetValue("Replaces", QStringList{"%MIN%=4"});
    QCOMPARE(q->DatasetTable().RecordCount(), 2);
    QVERIFY(q->Run());
    QCOMPARE(q->DatasetTable().RecordCount(), 4);
    // A different text no longer fits the records on show, so the query closes and its table is
    // emptied without a run.
    q->SetValue("Text", QStringList{"SELECT 1"});
    QVERIFY(!q->DatasetActive());
    QCOMPARE(q->DatasetTable().RecordCount(), 0);
    // Disconnecting closes the queries of that connection.
    QVERIFY(q->Run());
    // Only the database component is touched here; the query has to notice by itself.
    w.Database->SetValue("Active", false);
    QVERIFY(!q->DatasetActive());
    QVERIFY(!w.Database->Active());
    // Activated through its row, it connects its database again.
    QVERIFY(q->SetValue("Active", true));
    // Setting Active on the query alone brings both components back, the database included.
    QVERIFY(q->DatasetActive());
    QVERIFY(w.Database->Active());
  }

  void schemaLists() {
    TWorld w;
    QVERIFY(w.Database->SchemaTableNames(false).isEmpty());  // nothing connects here
    w.Sample();
    QVERIFY(w.Execute("CREATE VIEW Big AS SELECT * FROM \"Orders\" WHERE \"Amount\" > 5"));
    // The driver's order is not promised, and tables are read before views, so the names are
    // sorted before the comparison.
    QStringList tables = w.Database->SchemaTableNames(false);
    tables.sort();
    QCOMPARE(tables, (QStringList{"Big", "Customers", "Orders"}));
    // sqlite_master is SQLite's own catalogue table, listed only when system tables are asked for.
    QVERIFY(w.Database->SchemaTableNames(true).contains("sqlite_master"));
    QCOMPARE(w.Database->SchemaFieldNames("Orders"), (QStringList{"Id", "CustomerId", "Amount"}));
    // The schema in front is accepted with SQLite, where the lookup uses the bare table name.
    QCOMPARE(w.Database->SchemaFieldNames("main.Customers"), (QStringList{"Id", "Name"}));
    // An unknown table gives an empty list; SQLite reports no error for it.
    QVERIFY(w.Database->SchemaFieldNames("Missing").isEmpty());
  }

  // Each way of failing must leave the query closed, show exactly one message and leave the
  // database connected or not, depending on where it failed.
  void failuresAreShown() {
    struct Case {
      const char* name;
      QString connection;
      QStringList text;
      bool connect;  // whether the database connects
      QString message;
    };
    // An empty connection text keeps the SQLite file of the TWorld. The two SQL errors come after
    // connecting, so the database stays active; the other two fail before that. Port 1 on the
    // local machine stands for a server that does not answer.
    const Case cases[] = {
        {"unknown provider", "Provider=Jet;Data Source=x.mdb", {"SELECT 1"}, false, "Provider \"Jet\" not supported."},
        {"bad SQL", "", {"SELEKT 1"}, true, "syntax error"},
        {"missing table", "", {"SELECT * FROM Missing"}, true, "no such table"},
        {"no PostgreSQL there",
         "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x;User=x",
         {"SELECT 1"},
         false,
         "127.0.0.1"},
    };
    for (const Case& c : cases) {
      // A fresh world for each case keeps the messages of one case from being counted in the next.
      TWorld w;
      if (!c.connection.isEmpty()) w.Database->SetValue("ConnectionString", c.connection);
      auto* q = w.Create("TIntADOQuery", c.text);
      QVERIFY2(!q->Run(), c.name);
      QVERIFY(!q->DatasetActive());
      QCOMPARE(w.Database->Active(), c.connect);
      QCOMPARE(w.Server.Prompt.Messages.size(), 1);
      // Only a fragment is compared, because the rest is the driver's own wording.
      QVERIFY2(w.Server.Prompt.Messages[0].contains(c.message), qPrintable(w.Server.Prompt.Messages[0]));
    }
    // Without a connection component.
    TWorld w;
    auto* command = w.Create<TIntADOCommand>("TIntADOCommand", {"DELETE FROM x"});
    // No component has this name, so the command finds no database to run on.
    command->SetValue("Database", "Nothing");
    QVERIFY(!command->Run());
    QCOMPARE(w.Server.Prompt.Messages, QStringList{"No database connection."});
  }

  void passwordNeverInTheText() {
    TWorld w;
    // The braces let the password contain a semicolon, which would otherwise end the pair.
    w.Database->SetValue("ConnectionString", "Provider=PostgreSQL;Host=h;User=anna;Password={se;cret};Database=d");
    // The Password pair is taken out of the text while the other pairs keep their order.
    QCOMPARE(w.Database->Value("ConnectionString").toString(),
             QString("Provider=PostgreSQL;Host=h;User=anna;Database=d"));
    // The password has moved to a property of its own, in encoded form; decoding gives back the
    // whole value with its semicolon.
    QCOMPARE(client::DecodePassword(w.Database->Value("Password").toString().toStdString()), std::string("se;cret"));
    const QString text = w.Frame->ToText();
    QVERIFY(!text.contains("se;cret"));
    // Searching for the part after the semicolon catches a text that was cut at that character and
    // kept the remainder.
    QVERIFY(!text.contains("cret"));
    QVERIFY(text.contains("Password = '"));
  }

  // Writes a frame as text, reads it into a second one and writes it again. Equal texts show that
  // nothing saved is lost or changed on the way.
  void fileFormReadsBack() {
    TWorld w;
    w.Frame->CreateComponent("TIntLabel", *w.Frame);
    auto* q = w.Create("TIntADOQuery", {"SELECT 1"}, {"%A%=1"});
    auto* join = w.Create<TIntADOJoin>("TIntADOJoin", {"SELECT 2"});
    join->SetValue("EscapeChars", "Quotes");
    join->SetValue("Tables", QStringList{"begin", "  Table=Orders", "end"});
    auto* command = w.Create<TIntADOCommand>("TIntADOCommand", {"DELETE FROM T"});
    Q_UNUSED(command);
    // The query is open while the frame is written, so the check for absent words below really
    // tests that the running state is left out.
    QVERIFY(q->Run());
    const QString text = w.Frame->ToText();
    // The link to the database is saved under the name Connection, although the tests set it as
    // Database.
    for (const char* line : {"object ADODatabase: TIntADODatabase",
                             "ConnectionString = ", "object ADOQuery: TIntADOQuery", "Connection = 'ADODatabase'",
                             "EscapeChars = 'Quotes'", "Tables.Strings = (", "object ADOCommand: TIntADOCommand"})
      QVERIFY2(text.contains(line), line);
    // The words with " = " are matched as property lines. The connection string has "Database="
    // without spaces, so it does not trip this check.
    for (const char* absent : {"Active", "Connected", "Database = ", "IntOptions"})
      QVERIFY2(!text.contains(absent), absent);
    // The second frame gets the same name as the first, since the whole texts are compared.
    auto back = NewStudioFrame();
    back->SetName("Frame_1");
    QVERIFY(back->FromText(text));
    QCOMPARE(back->ToText(), text);
    auto* read = qobject_cast<TIntADOQuery*>(back->FindComponent("ADOQuery"));
    QVERIFY(read);
    // The original was open when it was saved; the copy starts closed because Active is not in the
    // text.
    QVERIFY(!read->DatasetActive());
    // The saved link is a name; after reading, it has to lead to the database component of the new
    // frame, not of the old one.
    QCOMPARE(read->Database(), back->FindComponent("ADODatabase"));
  }

  // Repeats the golden joins on PostgreSQL and adds what SQLite cannot show: schemas, true date
  // and boolean columns, and two tables of one name.
  void postgresGoldenJoinsAndSchema() {
    test::TPostgresServer server;
    // A machine without PostgreSQL skips this test instead of failing it.
    if (!server.Started()) QSKIP("no PostgreSQL server could be started");
    TWorld w;
    // Replaces the SQLite text before anything has connected, so the sample goes straight to the
    // server.
    w.Database->SetValue("ConnectionString", server.ConnectionString());
    w.Sample();
    QVERIFY(w.Execute("CREATE SCHEMA shop"));
    // A second Orders in another schema with other columns, so that a mix-up of the two would show
    // in the lists. The quotes keep the capital letters, which PostgreSQL would otherwise fold to
    // lower case.
    QVERIFY(w.Execute("CREATE TABLE shop.\"Orders\" (\"Code\" TEXT, \"Day\" DATE, \"Big\" BIGINT, \"Ok\" BOOLEAN)"));
    // The apostrophe in a'b would end a quoted text; as a parameter it needs no escaping.
    QVERIFY(w.Execute("INSERT INTO shop.\"Orders\" VALUES (%C%, '2024-02-29', 9000000000, true)", {"%C%=a'b"}));
    QVERIFY(w.Execute("CREATE VIEW \"Big\" AS SELECT * FROM \"Orders\" WHERE \"Amount\" > 5"));
    int ran = 0;
    for (const sqljoin::cases::TJoinCase& c : sqljoin::cases::JoinCases()) {
      if (!(c.RunsOn & sqljoin::cases::kPostgres)) continue;
      auto* join = w.Create<TIntADOJoin>("TIntADOJoin", Lines(sqljoin::cases::GoldenLines(c.Name)));
      QVERIFY2(join->Run(), qPrintable(QString::fromStdString(c.Name) + ": " + w.Server.Prompt.Messages.join('\n')));
      QStringList expected;
      for (const std::string& row : c.Rows) expected << QString::fromStdString(row);
      QCOMPARE(Rows(join->DatasetTable()), expected);
      ++ran;
    }
    QVERIFY(ran > 0);
    auto* q = w.Create("TIntADOQuery", {"SELECT * FROM shop.\"Orders\" WHERE \"Code\" = %C%"}, {"%C%=a'b"});
    QVERIFY(q->Run());
    // PostgreSQL declares a type for each column, so the date comes as TDateField and the boolean
    // as TBooleanField without a look at the first row.
    const std::vector<model::TDatasetField> fields = {{"Code", "TWideStringField", 0},
                                                      {"Day", "TDateField", 0},
                                                      {"Big", "TLargeintField", 0},
                                                      {"Ok", "TBooleanField", 0}};
    QCOMPARE(q->DatasetFields(), fields);
    QCOMPARE(Rows(q->DatasetTable()), QStringList{"a'b|2024-02-29|9000000000|True"});

    const QStringList tables = w.Database->SchemaTableNames(false);
    // Not sorted here, unlike in the SQLite test: the query orders by schema and name. The view is
    // among the tables of its schema.
    QCOMPARE(tables, (QStringList{"public.Big", "public.Customers", "public.Orders", "shop.Orders"}));
    QVERIFY(w.Database->SchemaTableNames(true).contains("pg_catalog.pg_class"));
    QCOMPARE(w.Database->SchemaFieldNames("shop.Orders"), (QStringList{"Code", "Day", "Big", "Ok"}));
    // Without a schema: the table of that name in every schema.
    QCOMPARE(w.Database->SchemaFieldNames("Orders"),
             (QStringList{"Id", "CustomerId", "Amount", "Code", "Day", "Big", "Ok"}));
    QVERIFY(w.Server.Prompt.Messages.isEmpty());
  }

  // Drives the dialog through its widgets, first alone and then as the inspector opens it, and
  // checks what reaches the component.
  void connectionStringDialog() {
    TWorld w;
    // The dialog gets a prompt of its own, so its messages do not mix with those of the world's
    // server.
    model::TRecordingPrompt prompt;
    w.Database->SetValue("ConnectionString", "Provider=PostgreSQL;Host=db.example;Port=5433;Database=shop;User=anna");
    w.Database->SetValue("Password", QString::fromStdString(client::EncodePassword("old")));
    TEditorConnectionStringForm dialog(prompt, nullptr);
    QList<std::pair<QString, QVariant>> writes;
    // Records each write and passes it on, so both the number of writes and the resulting values
    // can be checked.
    dialog.LoadComponent(*w.Database, [&](const QString& n, const QVariant& v) {
      writes.append({n, v});
      return w.Database->SetValue(n, v);
    });
    QCOMPARE(dialog.objectName(), QString("EditorConnectionStringForm"));
    QCOMPARE(dialog.EditProvider->currentText(), QString("PostgreSQL"));
    QCOMPARE(dialog.EditHost->text(), QString("db.example"));
    QCOMPARE(dialog.EditPort->value(), 5433);
    QCOMPARE(dialog.EditUser->text(), QString("anna"));
    QVERIFY(dialog.EditPassword->text().isEmpty());  // the stored password never shows
    Screenshot(dialog, "EditorConnectionStringForm");
    // Meaningful only because Screenshot has shown the dialog: a child of a hidden window is not
    // visible either.
    QVERIFY(dialog.EditHost->isVisible());
    QVERIFY(!dialog.EditOdbc->isVisible());

    // SQLite: only the file; Test connects with what is typed.
    dialog.EditProvider->setCurrentIndex(0);
    QVERIFY(!dialog.EditHost->isVisible());
    dialog.EditDatabase->setText(w.Folder.filePath("other.db"));
    QVERIFY(dialog.Test());
    QCOMPARE(prompt.Messages.takeLast(), QString("Connection succeeded."));
    dialog.EditProvider->setCurrentIndex(1);
    // The message below is compared by this address, which shows that Test used what was typed and
    // not what the component holds.
    dialog.EditHost->setText("127.0.0.1");
    dialog.EditPort->setValue(1);
    QVERIFY(!dialog.Test());
    QVERIFY(prompt.Messages.takeLast().contains("127.0.0.1"));

    // OK with an empty password keeps the stored one; a typed one replaces it, hidden.
    dialog.EditProvider->setCurrentIndex(0);
    dialog.ButtonOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(w.Database->Value("ConnectionString").toString(),
             "Provider=SQLite;Database=" + w.Folder.filePath("other.db"));
    QCOMPARE(client::DecodePassword(w.Database->Value("Password").toString().toStdString()), std::string("old"));
    // One write since loading: neither call of Test wrote anything, and the empty password field
    // caused no write of its own.
    QCOMPARE(writes.size(), 1);
    dialog.LoadComponent(*w.Database, [&](const QString& n, const QVariant& v) { return w.Database->SetValue(n, v); });
    dialog.EditPassword->setText("new secret");
    dialog.ButtonOK->click();
    QCOMPARE(client::DecodePassword(w.Database->Value("Password").toString().toStdString()), std::string("new secret"));
    QVERIFY(!w.Database->Value("ConnectionString").toString().contains("secret"));
    // The typed password does not stay in the dialog after OK.
    QVERIFY(dialog.EditPassword->text().isEmpty());

    // The inspector's rows open the dialogs and write through the worksheet's edit API.
    struct Row {
      model::TComponent* component;
      const char* property;
      const char* editor;
      std::function<void(QDialog&)> step;
      QVariant value;
    };
    auto* query = w.Create("TIntADOQuery", {"SELECT 1"});
    // Cleared so that the check after the loop shows that edits through the inspector mark the
    // frame as changed.
    w.Frame->SetModified(false);
    // Each row names a property, the editor expected for it, a step that fills in the opened
    // dialog and the value that must be stored after OK.
    const Row rows[] = {
        {w.Database, "ConnectionString", "TInspectorConnectionString",
         [](QDialog& d) { static_cast<TEditorConnectionStringForm&>(d).EditDatabase->setText("third.db"); },
         "Provider=SQLite;Database=third.db"},
        {query, "Text", "TInspectorADOText",
         [](QDialog& d) { static_cast<TEditorADOTextForm&>(d).MemoText->setPlainText("SELECT 2"); },
         QStringList{"SELECT 2"}},
        {w.Database, "Tables", "TInspectorADOTables",
         [](QDialog& d) { static_cast<TEditorADOTablesForm&>(d).MemoTables->setPlainText("Orders"); },
         QStringList{"Orders"}},
    };
    for (const Row& r : rows) {
      const model::TPropertyInfo& info = *r.component->Class().Find(r.property);
      const widgets::TEditorRow* row = StudioGui().FindEditor(r.component->Class(), info);
      QVERIFY2(row && row->Open, r.property);
      QCOMPARE(row->Editor, QString(r.editor));
      // Stands in for showing the dialog: it runs the step and presses OK, so no modal loop waits
      // for a user. It holds r by reference and must not outlive this turn of the loop; the next
      // turn or the reset below replaces it.
      ShowDatabaseDialog() = [&r](QDialog& d) {
        r.step(d);
        d.findChild<QPushButton*>("ButtonOK")->click();
        return d.result();
      };
      const model::TInspectorTarget target(r.component);
      QVERIFY2(row->Open({target, info, r.component->Value(r.property), nullptr, &prompt}), r.property);
      QCOMPARE(r.component->Value(r.property), r.value);
    }
    // Puts the modal display back; otherwise later tests would call a function whose row no longer
    // exists.
    ShowDatabaseDialog() = [](QDialog& d) { return d.exec(); };
    QVERIFY(w.Frame->Modified());
    QVERIFY(DatabaseEditors().ConnectionString && DatabaseEditors().Text && DatabaseEditors().Join);
  }

  // Reopened, the dialog stands as it was left: the list's width, the pages' height, the page
  // shown and the columns; a stored width that would leave the canvas no room is not taken.
  void joinEditorKeepsItsLayout() {
    TWorld w;
    w.Sample();
    auto* join = w.Create<TIntADOJoin>("TIntADOJoin", {});
    model::TRecordingPrompt prompt;
    auto kept = std::make_shared<client::TIniStore>();
    // Reads and writes a store in memory in place of the user's settings. Both functions share it
    // through the pointer, so it lasts from one dialog to the next.
    inspector::SetEditorStore({[kept] { return *kept; }, [kept](const client::TIniStore& s) { *kept = s; }});
    // Builds a new dialog for each call, so anything that survives must have gone through the
    // store. The wait for exposure comes before iUse because the splitters have real sizes only
    // once laid out. Closing by reject shows that the layout is kept on Cancel too.
    auto open = [&](auto&& iUse) {
      TEditorADOJoinForm dialog(prompt, nullptr);
      dialog.LoadJoin(*join, [](const QString&, const QVariant&) { return true; });
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      iUse(dialog);
      dialog.reject();
    };
    int across = 0, down = 0;
    open([&](TEditorADOJoinForm& d) {
      across = d.SplitterTables->sizes()[0] + d.SplitterTables->sizes()[1];
      down = d.SplitterPages->sizes()[0] + d.SplitterPages->sizes()[1];
      // The two sizes add up to the measured width, so the splitter takes them as given and does
      // not scale them.
      d.SplitterTables->setSizes({260, across - 260});
      d.SplitterPages->setSizes({down - 150, 150});
      d.PageControl->setCurrentIndex(2);
      d.GridFieldsView->horizontalHeader()->resizeSection(1, 171);
    });
    open([&](TEditorADOJoinForm& d) {
      QCOMPARE(d.SplitterTables->sizes()[0], 260);
      QCOMPARE(d.SplitterPages->sizes()[1], 150);
      QCOMPARE(d.PageControl->currentIndex(), 2);
      QCOMPARE(d.GridFieldsView->horizontalHeader()->sectionSize(1), 171);
      // Gives the whole width to the list and leaves nothing for the canvas, the state the third
      // opening must not restore.
      d.SplitterTables->setSizes({across, 0});
    });
    // Index 1 is the canvas; it must have come back with usable room.
    open([&](TEditorADOJoinForm& d) { QVERIFY(d.SplitterTables->sizes()[1] > 50); });
    // Takes the store away so that the dialogs of later tests do not pick up this layout.
    inspector::SetEditorStore({});
  }

  // One long session in the join editor, from an empty design to the saved component and back.
  // Each part builds on the design the earlier parts left.
  void joinEditorBuildsTheWorkedExample() {
    TWorld w;
    w.Sample();
    w.Database->SetValue("Tables", QStringList{"Orders", " ", "Customers"});
    auto* join = w.Create<TIntADOJoin>("TIntADOJoin", {});
    model::TRecordingPrompt prompt;
    TEditorADOJoinForm dialog(prompt, nullptr);
    dialog.LoadJoin(*join, [&](const QString& n, const QVariant& v) { return join->SetValue(n, v); });
    dialog.show();
    // The blank line in Tables is no table: two rows out of three lines.
    QCOMPARE(dialog.GridDatabaseTablesView->rowCount(), 2);
    QCOMPARE(dialog.GridDatabaseTablesView->item(0, 0)->text(), QString("Customers"));  // sorted
    // The list's find panel keeps the tables that hold its text.
    dialog.FindPanel->setText("ORD");
    // The text was typed in capitals and still finds Orders, so case does not count in the search.
    QVERIFY(dialog.GridDatabaseTablesView->isRowHidden(0) && !dialog.GridDatabaseTablesView->isRowHidden(1));
    dialog.FindPanel->clear();
    QVERIFY(!dialog.GridDatabaseTablesView->isRowHidden(0));
    // A double click on the list places a table; a second time it is refused.
    emit dialog.GridDatabaseTablesView->itemDoubleClicked(dialog.GridDatabaseTablesView->item(1, 0));
    // The numbers are top, then left. The window's position, read back near the end as (200, 40),
    // has them the other way round.
    QVERIFY(dialog.AddTable("Customers", "Left", 40, 200));
    // Spaces around the name and another case do not make it a new table.
    QVERIFY(!dialog.AddTable(" customers"));
    QCOMPARE(prompt.Messages.takeLast(), QString("Table already exists."));
    TEditorADOJoinTableForm* orders = dialog.TableWindow("Orders");
    QVERIFY(orders);
    QCOMPARE(orders->windowTitle(), QString("Orders"));
    QCOMPARE(orders->LabelStatus->text(), QString("Fields: 3"));
    // Fields by double clicks; a repeated one only when the designer says Yes.
    emit orders->ListFields->itemDoubleClicked(orders->FindField("Id"));
    dialog.AddField("Customers", "Name", true);
    emit orders->ListFields->itemDoubleClicked(orders->FindField("Amount"));
    // Answer 1 stands for No, so the repeated Id must not add a row.
    prompt.Answer = 1;
    dialog.AddField("Orders", "Id", true);
    QCOMPARE(prompt.Questions.takeLast(), QString("Field already exists. Insert anyway?"));
    QCOMPARE(dialog.GridFieldsView->rowCount(), 3);
    // Typing in the grid changes the design at once. Column 2 holds the field's name in the
    // result, column 3 its kind and column 4 its sorting.
    dialog.GridFieldsView->item(1, 2)->setText("Customer Name");
    qobject_cast<QComboBox*>(dialog.GridFieldsView->cellWidget(0, 4))->setCurrentIndex(1);  // Ascending
    qobject_cast<QComboBox*>(dialog.GridFieldsView->cellWidget(2, 3))->setCurrentIndex(1);  // Sum
    // Index 2 is SquareBrackets, the value the component holds after OK.
    dialog.EditEscapeChars->setCurrentIndex(2);
    // The join dragged from Orders onto Customers is kept with Customers first.
    dialog.AddJoin("Orders", "CustomerId", "Customers", "Id");
    QCOMPARE(dialog.GridJoinsView->item(0, 0)->text(), QString("Customers"));
    // A field of a join turns bold in its table's window, here on the side the drag started from.
    QVERIFY(orders->FindField("CustomerId")->font().bold());
    QCOMPARE(dialog.BuildSQL(), Lines(sqljoin::cases::GoldenLines("worked")));
    // "Show SQL" shows what OK would write, and copies it.
    dialog.MenuJoinShowSQL->click();
    QCOMPARE(prompt.Messages.takeLast(), Lines(sqljoin::cases::GoldenLines("worked")).join('\n'));
    QCOMPARE(QApplication::clipboard()->text(), Lines(sqljoin::cases::GoldenLines("worked")).join('\n'));
    Screenshot(dialog, "EditorADOJoinForm");

    // The first row's outer join is always None; its editor offers nothing else.
    QCOMPARE(qobject_cast<QComboBox*>(dialog.GridTablesView->cellWidget(0, 1))->count(), 1);
    dialog.GridTablesView->setCurrentCell(1, 0);
    // Moves the focused second row to the top. Customers carried a Left join, which is set to None
    // because the first table has nothing to be joined to.
    dialog.MoveRow(dialog.GridTablesView, 0);
    QCOMPARE(dialog.Design().Tables[0].Table, std::string("Customers"));
    QCOMPARE(dialog.Design().Tables[0].OuterJoin, std::string("None"));
    // The cell was not selected again: the focus went along with Customers, so this sends the same
    // row back to the end.
    dialog.MoveRow(dialog.GridTablesView, 3);
    // The move to the top had overwritten Left, and moving back does not restore it.
    qobject_cast<QComboBox*>(dialog.GridTablesView->cellWidget(1, 1))->setCurrentIndex(1);  // Left again
    QCOMPARE(dialog.BuildSQL(), Lines(sqljoin::cases::GoldenLines("worked")));

    // OK with a table that no join reaches asks first; No keeps the dialog open.
    QVERIFY(dialog.AddTable("Refunds"));
    prompt.Answer = 1;
    dialog.ButtonOK->click();
    QCOMPARE(prompt.Questions.takeLast(), QString("Some tables are not joined. Save anyway?"));
    QVERIFY(dialog.isVisible());
    // Refunds was added last, so it is the third row; with it gone, OK has nothing left to ask.
    dialog.GridTablesView->selectRow(2);
    dialog.DeleteRows(dialog.GridTablesView);
    QVERIFY(!dialog.TableWindow("Refunds"));
    dialog.ButtonOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(join->Value("Text").toStringList(), Lines(sqljoin::cases::GoldenLines("worked")));
    QCOMPARE(join->Value("EscapeChars").toString(), QString("SquareBrackets"));
    const QStringList tables = join->Value("Tables").toStringList();
    QCOMPARE(tables.mid(0, 3), (QStringList{"begin", "  Table=Orders", "  OuterJoin=None"}));
    QVERIFY(tables.contains("  Top=40"));
    // Runs the text the editor has just written, which shows that it is valid SQL and not merely
    // equal to the expected lines.
    QVERIFY(join->Run());
    QCOMPARE(join->DatasetTable().RecordCount(), 5);

    // The export of the records: tab-separated with a header line.
    const QString exported = w.Folder.filePath("join.txt");
    QVERIFY(join->Export(false, exported));
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The captioned field has its caption in the header. The sum has none, so the database's own
    // name for the expression appears.
    QVERIFY2(text.contains("Id\tCustomer Name\tSUM(A.[Amount])\r\n"), qPrintable(text));
    // Order 13 matches no customer; the outer join keeps it, and its Null name is exported as
    // nothing between two tabs.
    QVERIFY(text.contains("13\t\t6"));

    // Read back, the design builds the same SQL; deleting a table takes its fields and joins.
    TEditorADOJoinForm again(prompt, nullptr);
    again.LoadJoin(*join, [&](const QString& n, const QVariant& v) { return join->SetValue(n, v); });
    again.show();
    QCOMPARE(again.BuildSQL(), Lines(sqljoin::cases::GoldenLines("worked")));
    QCOMPARE(again.TableWindow("Customers")->pos(), QPoint(200, 40));
    // "Insert All" of a window adds the fields not yet there; "Sort" orders its list.
    TEditorADOJoinTableForm* customers = again.TableWindow("Customers");
    customers->findChild<QAction*>("MenuTableInsertAll")->trigger();
    // Three fields were in the design and Name was one of them, so of the two columns of Customers
    // only Id is added.
    QCOMPARE(again.Design().Fields.size(), std::size_t(4));
    QCOMPARE(again.Design().Fields.back().Field, std::string("Id"));
    again.TableWindow("Orders")->findChild<QAction*>("MenuTableSort")->trigger();
    // The database lists Id, CustomerId, Amount; sorted by name, Amount comes first.
    QCOMPARE(again.TableWindow("Orders")->ListFields->item(0)->text(), QString("Amount"));
    // Tables dropped from the list stand where they fell; one already there is refused.
    again.GridDatabaseTablesView->selectAll();
    again.DropTables(QPoint(300, 120));
    QCOMPARE(prompt.Messages.takeLast(), QString("Table already exists."));
    again.GridTablesView->selectAll();
    again.DeleteRows(again.GridTablesView);
    QVERIFY(again.Design().Tables.empty() && again.Design().Fields.empty() && again.Design().Joins.empty());
    // An empty design gives no lines at all, not a SELECT without fields.
    QVERIFY(again.BuildSQL().isEmpty());
  }

  // Covers the tree that loads its columns late, the insertion at the caret, the file encodings
  // and the difference between OK and Cancel.
  void textDialogInsertsNamesAndKeepsFiles() {
    TWorld w;
    w.Sample();
    w.Database->SetValue("Tables", QStringList{"Orders", "", "Customers"});
    auto* q = w.Create("TIntADOQuery", {"SELECT 1"});
    // Opened now so that the closing caused by OK can be seen at the end.
    QVERIFY(q->Run());
    model::TRecordingPrompt prompt;
    TEditorADOTextForm dialog(prompt, nullptr);
    dialog.LoadComponent(*q, [&](const QString& n, const QVariant& v) { return q->SetValue(n, v); });
    QCOMPARE(dialog.windowTitle(), QString("ADO Text: ADOQuery"));
    QCOMPARE(dialog.TreeTables->topLevelItemCount(), 2);
    QTreeWidgetItem* orders = dialog.TreeTables->topLevelItem(0);
    QCOMPARE(orders->childCount(), 1);  // a placeholder until it opens
    // Opening the node swaps the placeholder for the three columns. Closing and opening it again
    // must leave three, not add them a second time.
    orders->setExpanded(true);
    QCOMPARE(orders->childCount(), 3);
    QCOMPARE(orders->child(1)->text(0), QString("CustomerId"));
    orders->setExpanded(false);
    orders->setExpanded(true);
    QCOMPARE(orders->childCount(), 3);
    // A double click puts the name at the caret, over the selection.
    dialog.MemoText->setPlainText("SELECT X FROM Orders");
    QTextCursor c = dialog.MemoText->textCursor();
    // Position 7 is the X, after the six letters of SELECT and a space; moving to 8 with the
    // anchor kept selects just that letter.
    c.setPosition(7);
    c.setPosition(8, QTextCursor::KeepAnchor);
    dialog.MemoText->setTextCursor(c);
    emit dialog.TreeTables->itemDoubleClicked(orders->child(2), 0);
    QCOMPARE(dialog.MemoText->toPlainText(), QString("SELECT Amount FROM Orders"));
    // The caret stands behind the inserted name: 7 plus the 6 letters of Amount is 13.
    QCOMPARE(dialog.MemoText->textCursor().position(), 13);
    dialog.MemoText->setPlainText("SELECT \"Amount\"\nFROM \"Orders\"");
    Screenshot(dialog, "EditorADOTextForm");

    // Saved as UTF-8 with its mark and CR LF; read back in the encoding the mark names.
    const QString file = w.Folder.filePath("query.txt");
    QVERIFY(dialog.SaveFile(file));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The last line gets its CR LF too, although the memo's text has none at its end.
    QCOMPARE(saved.readAll(), QByteArray("\xEF\xBB\xBFSELECT \"Amount\"\r\nFROM \"Orders\"\r\n"));
    QFile wide(w.Folder.filePath("wide.txt"));
    QVERIFY(wide.open(QIODevice::WriteOnly));
    // UTF-16 with the low byte first, as its mark FF FE says: 16 units of 2 bytes each, with CR
    // and LF counted.
    wide.write(QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"SELECT 'Grüße'\r\n"), 16 * 2));
    wide.close();
    QVERIFY(dialog.OpenFile(wide.fileName()));
    QCOMPARE(dialog.MemoText->toPlainText(), QString("SELECT 'Grüße'\n"));
    // Loads the first file again, because its two lines are what OK is expected to write. The
    // failed opening after it must leave them in the memo.
    QVERIFY(dialog.OpenFile(file));
    QVERIFY(!dialog.OpenFile(w.Folder.filePath("missing.txt")));

    // OK closes the query and writes the lines; the next run reads them.
    dialog.ButtonOK->click();
    // The file ends with a line break, yet no empty third line is stored.
    QCOMPARE(q->Value("Text").toStringList(), (QStringList{"SELECT \"Amount\"", "FROM \"Orders\""}));
    QVERIFY(!q->DatasetActive());
    QVERIFY(q->Run());
    QCOMPARE(q->DatasetTable().RecordCount(), 5);
    // Cancel writes nothing.
    TEditorADOTextForm cancelled(prompt, nullptr);
    cancelled.LoadComponent(*q, [&](const QString& n, const QVariant& v) { return q->SetValue(n, v); });
    cancelled.MemoText->setPlainText("DELETE FROM x");
    cancelled.ButtonCancel->click();
    // Still the two lines of the earlier OK; the single line typed here was dropped.
    QCOMPARE(q->Value("Text").toStringList().size(), 2);
  }

  void tablesDialogChoosesTables() {
    TWorld w;
    model::TRecordingPrompt prompt;
    {
      // Disconnected: nothing listed, the memo still edits.
      TEditorADOTablesForm dialog(prompt, nullptr);
      // Loading the dialog does not connect the database by itself, so there is nothing to list.
      dialog.LoadDatabase(*w.Database, [&](const QString& n, const QVariant& v) { return w.Database->SetValue(n, v); });
      QCOMPARE(dialog.GridTablesView->rowCount(), 0);
    }
    w.Sample();
    QVERIFY(w.Execute("CREATE VIEW Big AS SELECT * FROM \"Orders\""));
    // Chosen for the comparison: "orders" differs from the database's name only in case, one line
    // is blank, and Zeta is not in the database.
    w.Database->SetValue("Tables", QStringList{"orders", "", "Zeta"});
    TEditorADOTablesForm dialog(prompt, nullptr);
    dialog.LoadDatabase(*w.Database, [&](const QString& n, const QVariant& v) { return w.Database->SetValue(n, v); });
    QCOMPARE(dialog.GridTablesView->rowCount(), 3);
    dialog.GridTablesView->selectAll();
    dialog.AddSelected();  // "Orders" is there in another case
    QStringList lines = dialog.MemoTables->toPlainText().split('\n');
    // Three lines were there and two are new, Big and Customers. The blank line is still among
    // them.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.contains("Big") && lines.contains("Customers") && !lines.contains("Orders"));
    Screenshot(dialog, "EditorADOTablesForm");
    dialog.Sort();
    // Sorting ignores case, which puts orders between Customers and Zeta, and removes the blank
    // line.
    QCOMPARE(dialog.MemoTables->toPlainText(), QString("Big\nCustomers\norders\nZeta"));
    dialog.ButtonOK->click();
    QCOMPARE(w.Database->Value("Tables").toStringList(), (QStringList{"Big", "Customers", "orders", "Zeta"}));
  }

  // Checks the exact command built from a dataset's fields, then the three outcomes of creating
  // the table: refused, created without an import and created with one.
  void newTableSendsTheseLines() {
    TWorld w;
    w.Sample();
    // Set before the form loads, as the form asks for the dimensions then. CUSTOMERID is in
    // capitals to show that names match in any case and that the server's spelling is used.
    w.Server.Answer("SHOW DIMENSIONS", {{"Dimension:String", "Fixed:Boolean"}, {{"Region", "0"}, {"CUSTOMERID", "0"}}});
    auto* q = w.Create("TIntADOQuery", {"SELECT \"Id\", \"CustomerId\", \"Amount\", 'x' AS Note FROM \"Orders\""});
    QVERIFY(q->Run());
    model::TRecordingPrompt prompt;
    TDatasetTableForm form(prompt, nullptr);
    form.LoadDataset(*q);
    QCOMPARE(w.Server.TakeFirstLines(), QStringList{"SHOW DIMENSIONS"});
    QCOMPARE(form.EditTable->text(), QString("ADOQuery"));
    QCOMPARE(form.GridFieldsView->rowCount(), 4);
    // All ten captions are sent even when empty, so the expected text is shared by the comparisons
    // below.
    const QString captions =
        "|CAPTION1=[]|CAPTION2=[]|CAPTION3=[]|CAPTION4=[]|CAPTION5=[]|CAPTION6=[]|CAPTION7=[]|"
        "CAPTION8=[]|CAPTION9=[]|CAPTION10=[]";
    auto joined = [](const std::vector<std::string>& iLines) {
      QStringList l;
      for (const std::string& s : iLines) l << QString::fromStdString(s);
      return l.join('|');
    };
    // A number proposes Double, a dimension of the field's name (spelt as listed) itself, a
    // text nothing.
    QCOMPARE(joined(form.CommandLines()),
             "CREATE TABLE|TABLE=[ADOQuery]" + captions + "|DOUBLE=[Id]|DIMENSION=[CUSTOMERID]|DOUBLE=[Amount]");
    // "=", "[" and "]" are not typed.
    form.EditTable->clear();
    // Sent as key strokes so that the field's filter on typing takes part; setting the text from
    // code would not go through the keyboard.
    QTest::keyClicks(form.EditTable, "Sa=l[e]s");
    QCOMPARE(form.EditTable->text(), QString("Sales"));
    form.EditCaptions[0]->setText("Umsatz");
    auto* note = qobject_cast<QComboBox*>(form.GridFieldsView->cellWidget(3, 1));
    // Chosen by the entry's data, which does not depend on the language or order of the entries
    // shown.
    note->setCurrentIndex(note->findData("<String>"));
    form.GridFieldsView->setCurrentCell(3, 0);
    // Note goes from the fourth row to the third and the focus follows it. The order of the rows
    // is the order of the fields in the command.
    form.MoveRow(-1);
    QCOMPARE(form.GridFieldsView->currentRow(), 2);
    // The first 12 characters are "|CAPTION1=[]"; mid(12) drops them because the filled caption is
    // written out in front.
    QCOMPARE(joined(form.CommandLines()), QString("CREATE TABLE|TABLE=[Sales]|CAPTION1=[Umsatz]") + captions.mid(12) +
                                              "|DOUBLE=[Id]|DIMENSION=[CUSTOMERID]|STRING=[Note]|DOUBLE=[Amount]");
    Screenshot(form, "DatasetTableForm");

    // A refused CREATE TABLE keeps the dialog open and asks nothing.
    w.Server.Fail("CREATE TABLE", "Error: Table already exists.");
    QVERIFY(!form.Create());
    QVERIFY(prompt.Questions.isEmpty());
    // Only the refused command went out, and taking it empties the record for the next check.
    QCOMPARE(w.Server.Take().size(), std::size_t(1));
    // Sent, then the import declined: OK with no import made.
    w.Server.Answer("CREATE TABLE", {});
    prompt.Answer = 1;
    // A leftover from an earlier dialog; it must be cleared when no import is made, or the caller
    // would take it for a new component.
    DialogResultText() = "stale";
    QVERIFY(form.Create());
    QCOMPARE(prompt.Questions.takeLast(), QString("Create import?"));
    QCOMPARE(DialogResultText(), QString());
    QCOMPARE(w.Server.TakeFirstLines(), QStringList{"CREATE TABLE"});
    // Accepted: a table import on the worksheet, fed by the dataset, each new dimension and
    // field mapped from the dataset field that made it.
    w.Server.Answer("CREATE TABLE", {});
    prompt.Answer = 0;
    QVERIFY(form.Create());
    // After acceptance the result text holds the name of the new component.
    model::TComponent* import = w.Frame->FindComponent(DialogResultText());
    QVERIFY(import);
    QCOMPARE(import->ClassName(), QString("TIntImportTable"));
    QCOMPARE(import->Value("Dataset").toString(), q->Name());
    QCOMPARE(import->Value("Table").toString(), QString("Sales"));
    // Each line is the name in the new table, a tab and the dataset field that feeds it; here the
    // two differ in case.
    QCOMPARE(import->Value("Dimensions").toStringList(), QStringList{"CUSTOMERID\tCustomerId"});
    QCOMPARE(import->Value("Fields").toStringList(), (QStringList{"Id\tId", "Note\tNote", "Amount\tAmount"}));
    QCOMPARE(import->Value("EmptyItem").toString(), QString("Empty"));
    // Creating the import component sends nothing to the server: the one command is the table's.
    QCOMPARE(w.Server.TakeFirstLines(), QStringList{"CREATE TABLE"});
    // All left out: the table and its captions only.
    for (int r = 0; r < 4; ++r) qobject_cast<QComboBox*>(form.GridFieldsView->cellWidget(r, 1))->setCurrentIndex(0);
    QCOMPARE(joined(form.CommandLines()), QString("CREATE TABLE|TABLE=[Sales]|CAPTION1=[Umsatz]") + captions.mid(12));
  }

  // Compares what the preview displays with the values behind it. The amounts of the sample add up
  // to 30, so the sum of Big is 30 * 250.5 = 7515.
  void previewShowsRecordsAndSums() {
    TWorld w;
    w.Sample();
    auto* q = w.Create("TIntADOQuery", {"SELECT \"Id\", \"Amount\" * 250.5 AS \"Big\", 'x' AS Note FROM \"Orders\""});
    QVERIFY(q->Run());
    model::TRecordingPrompt prompt;
    TDatasetPreviewForm form(prompt, nullptr);
    form.LoadDataset(*q);
    QCOMPARE(form.windowTitle(), QString("Preview: ADOQuery"));
    // What is read from elsewhere only shows: no records bar, no cell to type in.
    QVERIFY(form.BarRecords->isHidden());
    QVERIFY(!(form.GridRecordsView->model()->flags(form.GridRecordsView->model()->index(0, 0)) & Qt::ItemIsEditable));
    // Refused in code as well as by the cell's flags, since a query's records have no way back to
    // their source.
    QVERIFY(!form.SetCellText(0, 0, "11"));
    QCOMPARE(form.GridRecordsView->model()->rowCount(), 5);
    QCOMPARE(form.CellText(0, 0), QString("10"));
    QCOMPARE(form.CellText(0, 1), QString("1,253"));  // 1,252.5 at no places, rounded
    QCOMPARE(form.SumText(1), QString("7,515"));
    QCOMPARE(form.SumText(2), QString());        // texts have no sum
    // The entry at index 3 stands for 4 places, so the index is not the number of places. Only the
    // display changes; the sum keeps its value.
    form.EditDecimalPlaces->setCurrentIndex(3);  // 4 places
    QCOMPARE(form.CellText(0, 1), QString("1,252.5000"));
    QCOMPARE(form.SumText(1), QString("7,515.0000"));
    QCOMPARE(DecimalFormat(4), QString("#,##0.0000"));
    QCOMPARE(DecimalFormat(0), QString("#,##0"));
    Screenshot(form, "DatasetPreviewForm");
    // The system window reaches both through the opener table.
    QVERIFY(HasOpener("DatasetPreviewForm.LoadDataset"));
    QVERIFY(HasOpener("DatasetTableForm.LoadDataset"));
  }

  // The dialogs in German, as the studio shows them with its German texts.
  void dialogsInGerman() {
    TWorld w;
    w.Sample();
    w.Database->SetValue("Tables", QStringList{"Orders", "Customers"});
    auto* join = w.Create<TIntADOJoin>("TIntADOJoin", {});
    // Written by hand rather than through the editor, which also shows that a design with only
    // some of its entries can be loaded.
    join->SetValue("Tables", QStringList{"begin", "  Table=Orders", "end", "begin", "  Table=Customers",
                                         "  OuterJoin=Left", "  Left=200", "end"});
    join->SetValue("Fields", QStringList{"begin", "  Table=Orders", "  Field=Amount", "  Kind=Sum", "end"});
    // Switched before the dialogs are built, so they come up with the German texts.
    ApplyStudioLanguage(0);
    model::TRecordingPrompt prompt;
    {
      // The block ends the dialogs before the language is switched back.
      TEditorADOJoinForm dialog(prompt, nullptr);
      dialog.LoadJoin(*join, [](const QString&, const QVariant&) { return true; });
      dialog.PageControl->setCurrentIndex(1);
      // One text is compared to prove that the language took effect; the pictures are for checking
      // the rest by eye.
      QCOMPARE(dialog.PageControl->tabText(2), QString("Verknüpfungen"));
      Screenshot(dialog, "EditorADOJoinForm-de");
      TEditorConnectionStringForm connection(prompt, nullptr);
      connection.LoadComponent(*w.Database, [](const QString&, const QVariant&) { return true; });
      Screenshot(connection, "EditorConnectionStringForm-de");
      TDatasetTableForm table(prompt, nullptr);
      table.LoadDataset(*join);
      Screenshot(table, "DatasetTableForm-de");
    }
    // Puts the language back for the tests that follow, which compare English texts.
    ApplyStudioLanguage(-1);
  }

  // A query without a link finds a database as long as the frame has exactly one. With a second
  // one the choice is unclear, and the result is null rather than the first found.
  void dropFindsTheOnlyConnection() {
    TWorld w;
    auto* q = static_cast<TIntADOQuery*>(w.Frame->CreateComponent("TIntADOQuery", *w.Frame));
    QCOMPARE(FindADODatabase(q), w.Database);
    w.Frame->CreateComponent("TIntADODatabase", *w.Frame);
    QCOMPARE(FindADODatabase(q), nullptr);
  }
};

// Creates a QApplication, which the dialogs need and which also makes database calls wait in the
// nested event loop. The moc include below is needed because the class with Q_OBJECT is declared
// in a .cpp file.
QTEST_MAIN(DatabaseTest)
#include "DatabaseTest.moc"
