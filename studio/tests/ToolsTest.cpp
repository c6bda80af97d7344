// The studio's tool windows against a real server started by the test: the console's runs (a
// failing first request stops the rest, which the server's own log shows), and the studio driven
// from outside: Tools > Console, Run; Tools > Input, a cell edited; Tools > Structure.
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <filesystem>

#include "E2E.h"
#include "zelq/client/LogParser.h"
#include "zelq/data/RequestRunner.h"
#include "zelq/studio/EditorLogRecordForm.h"
#include "zelq/studio/ToolConsoleForm.h"
#include "zelq/studio/ToolLogForm.h"

using namespace zelq;

namespace {

// Gives the directory that receives the screenshots and creates it on the way, so that the grabs
// in the tests can simply append a file name. The temporary directory is used only when
// ZELQ_SCREENSHOTS is not set.
QString Artifacts() {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and that order matters here. One
// server lives for the whole run: consoleRunsAgainstTheServer writes the log records that
// logViewerReadsTheServersLog looks for, and tables created by one driven test are still there for
// the next. The first two tests use the windows in this process; the last two start the studio as
// a child process and talk to it over its standard input and output.
class ToolsTest : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // Declared after FHome, so it is destroyed first: the directory that holds the logs still exists
  // while the server object is torn down.
  std::unique_ptr<e2e::TServerProcess> FServer;

  // The same path goes to the server as its LogDirectory and to the tests that read the files, so
  // both must take it from here.
  std::filesystem::path Logs() const { return std::filesystem::path(FHome.path().toStdString()) / "logs"; }

  // The records of the server's log of the database, in the order written.
  std::vector<client::TLogRecord> ServerLog() const {
    // Gathers the records of each matching file into one list. The caller only counts matches, so
    // the order in which the directory lists the files has no effect on it.
    std::vector<client::TLogRecord> all;
    for (const auto& e : std::filesystem::directory_iterator(Logs())) {
      // rfind with position 0 can match only at the start, so this is a prefix test: files not
      // named Log_Demo_ at the front are passed over.
      if (e.path().filename().string().rfind("Log_Demo_", 0) != 0) continue;
      std::vector<client::TLogRecord> records;
      std::string error;
      // A file that cannot be read adds nothing and its error text is dropped. If nothing could be
      // read, the caller would still notice, since it expects two of its counts to be exactly 1.
      if (client::ReadLogFile(e.path(), records, error)) all.insert(all.end(), records.begin(), records.end());
    }
    return all;
  }

private slots:
  void initTestCase() {
    // The directory has to exist before anything iterates over it: directory_iterator throws on a
    // missing path.
    std::filesystem::create_directories(Logs());
    e2e::TServerOptions options;
    options.Databases = {"Demo"};
    // The tests look for SHOW requests in the log, which the record dialog labels as Read, so
    // logging of reads is switched on along with that of writes.
    options.ControlLines = {"LogDirectory=" + Logs().string(), "LogRead=True", "LogWrite=True"};
    FServer = std::make_unique<e2e::TServerProcess>(options);
  }

  void consoleRunsAgainstTheServer() {
    client::TConnection connection = FServer->Connection();
    std::string error;
    QVERIFY2(FServer->Connect(connection, "Sys", e2e::kSysPassword, "Demo", &error), error.c_str());
    connection.Admin = true;
    model::TRecordingPrompt prompt;
    data::TUiRunner runner(&prompt);
    // The settings live in this variable for the length of the test. Load and Save capture it by
    // reference, so what the form saves is what it would load again, with no file involved. The
    // form is created after all the objects its host points to, so it is destroyed before them.
    client::TIniStore settings;
    studio::TToolHost host;
    host.Connection = &connection;
    host.Runner = &runner;
    host.Prompt = &prompt;
    host.Load = [&] { return settings; };
    host.Save = [&](const client::TIniStore& s) { settings = s; };
    auto w = std::make_unique<studio::TToolConsoleForm>(host);
    // The unique_ptr owns the form. If closing it deleted it as well, it would be destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // The trees came from the server.
    QVERIFY(w->TreeCommands->model()->rowCount() > 0);

    // Two requests in one run, parted by a line of dashes. The COMMENT line marks the second one,
    // so that it can be told from the first in the server's log below.
    w->MemoInput->setPlainText("SHOW DIMENSIONS\n--\nSHOW DIMENSIONS\nCOMMENT=second");
    w->MenuInputRunClick();
    QVERIFY2(prompt.Messages.isEmpty(), qPrintable(prompt.Messages.join("\n")));
    // Kept for the check after the failing run, which must leave the grid with the same number of
    // rows.
    const int rows = w->GridRecordsView->Records()->model()->rowCount();
    QVERIFY(rows > 0);
    QCOMPARE(w->Recent().Count(), 1);

    // A failing first request: shown, and the second never reaches the server.
    w->MemoInput->setPlainText("SHOW ITEMS\nDIMENSION=[Nowhere]\n----\nSHOW DIMENSIONS\nCOMMENT=never sent");
    // Here the run is expected to stop at the first request: one message appears, the grid keeps
    // its row count and the recent list stays at one entry, so the failed input was not added to
    // it.
    w->MenuInputRunClick();
    QCOMPARE(prompt.Messages.size(), 1);
    QVERIFY2(prompt.Messages.front().contains("Error: "), qPrintable(prompt.Messages.front()));
    QCOMPARE(w->GridRecordsView->Records()->model()->rowCount(), rows);
    QCOMPARE(w->Recent().Count(), 1);
    int second = 0, never = 0, nowhere = 0;
    // The log is the independent witness of what was sent. The comments separate the requests:
    // "second" must occur once from the good run, "never sent" not at all, and the failing SHOW
    // ITEMS once with an output that starts with "Error: ".
    for (const auto& r : ServerLog()) {
      if (r.InputComment == "second") ++second;
      if (r.InputComment == "never sent") ++never;
      if (r.Input == "SHOW ITEMS" && r.Output.rfind("Error: ", 0) == 0) ++nowhere;
    }
    QCOMPARE(second, 1);
    QCOMPARE(never, 0);
    QCOMPARE(nowhere, 1);
    w->show();
    // Lets the pending show and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    w->grab().save(Artifacts() + "/ConsoleServer.png");
  }

  // The server's own log of the runs above, read by the viewer; a record of it in the dialog.
  void logViewerReadsTheServersLog() {
    // Takes every file in the directory, without the name filter of ServerLog, because the viewer
    // is handed this same list and its file count is compared with it.
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(Logs())) files.push_back(e.path());
    QVERIFY(!files.empty());
    model::TRecordingPrompt prompt;
    client::TIniStore settings;
    studio::TToolHost host;
    host.Prompt = &prompt;
    host.Load = [&] { return settings; };
    host.Save = [&](const client::TIniStore& s) { settings = s; };
    // Answers in place of a file dialog: both arguments are ignored and the list collected above
    // is returned. It is captured by reference, so it must outlive the form.
    host.OpenFileNames = [&](const QString&, bool) {
      QStringList all;
      for (const auto& f : files) all << QString::fromStdString(f.string());
      return all;
    };
    auto w = std::make_unique<studio::TToolLogForm>(host);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->LoadLog();
    // The open dialog comes up by itself once the window shows.
    QTRY_COMPARE(w->Files().size(), int(files.size()));
    // The console test accounts for at least three records: two SHOW DIMENSIONS from the good run
    // and the failing SHOW ITEMS.
    QVERIFY(w->RecordCount() >= 3);
    QAbstractItemModel* m = w->GridRecordsView->Records()->model();
    // Stays at -1 when no row matches, which the check after the loop catches. With several
    // matches the last row would win.
    int failed = -1;
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, studio::TToolLogForm::lcInput).data().toString() == "SHOW ITEMS") failed = r;
    QVERIFY(failed >= 0);
    // The double-click handler called below takes no row, so the wanted record is made the current
    // one first.
    w->GridRecordsView->Records()->setCurrentIndex(m->index(failed, 0));
    bool shown = false;
    // Receives the record dialog in place of a user. A failed check in here returns from the
    // lambda only: Qt Test records the failure, but the test function goes on. The flag is set
    // before the checks, so it tells only that the dialog came up; without it, a callback that was
    // never called would go unnoticed.
    w->ShowRecord = [&](studio::TEditorLogRecordForm& d) {
      shown = true;
      QCOMPARE(d.EditKind->text(), QString("Read"));
      QCOMPARE(d.EditUser->text(), QString("Sys"));
      QCOMPARE(d.EditClientIP->text(), QString("127.0.0.1"));
      QCOMPARE(d.EditDateTime->text().size(), 19);
      QVERIFY(d.EditFile->text().startsWith("Log_Demo_"));
      // Only the first line is compared, as the request was sent with a DIMENSION line after the
      // command.
      QCOMPARE(d.MemoInput->toPlainText().section('\n', 0, 0), QString("SHOW ITEMS"));
      QVERIFY(d.MemoOutput->toPlainText().startsWith("Error: "));
      QVERIFY(d.MemoStatistic->toPlainText().contains("Server Milliseconds="));
      d.show();
      QCoreApplication::processEvents();
      d.grab().save(Artifacts() + "/LogRecordServer.png");
    };
    // The flag is checked right after this call, so the callback has to run within it and not on a
    // later turn of the event loop.
    w->GridRecordsViewCellDblClick();
    QVERIFY(shown);
    w->grab().save(Artifacts() + "/LogFileServer.png");
    QVERIFY(prompt.Messages.isEmpty());
  }

  void studioDrivenToolsConsoleRun() {
    // A failed check returns from the slot early; the destructor of QProcess then kills a studio
    // that is still running.
    QProcess studio;
    // The offscreen platform needs no display. The home and XDG directories point into FHome, so
    // the studio starts without the settings of the account that runs the test, and the ini files
    // read at the end can only come from this run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", FHome.path() + "/ui");
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/ui/config");
    env.insert("XDG_DATA_HOME", FHome.path() + "/ui/data");
    studio.setProcessEnvironment(env);
    // PASSWORD is left blank on the command line; the test types it into the log-on form instead.
    studio.start(ZELQ_STUDIO_PATH, {"--ui-test", "HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()),
                                    "USER=Sys", "PASSWORD=", "DATABASE=Demo", "\"WORKSHEET=\""});
    QVERIFY(studio.waitForStarted());
    // Sends one command line and reads one line of JSON back. It waits up to 300 times 100 ms,
    // about 30 seconds. When nothing arrives, readLine gives an empty array, which parses to an
    // empty object, so "ok" reads as false and the caller sees a failure. Answers are matched to
    // commands by order alone, so each command must be followed by exactly one read.
    auto ask = [&](const QString& iCommand) {
      studio.write((iCommand + "\n").toUtf8());
      for (int i = 0; i < 300 && !studio.canReadLine(); ++i) studio.waitForReadyRead(100);
      return QJsonDocument::fromJson(studio.readLine()).object();
    };
    // For steps that must succeed: prints the command and the whole answer on failure, since
    // QVERIFY alone would show only the expression.
    auto ok = [&](const QString& iCommand) {
      const QJsonObject a = ask(iCommand);
      if (!a.value("ok").toBool()) qWarning() << iCommand << QJsonDocument(a).toJson(QJsonDocument::Compact);
      return a.value("ok").toBool();
    };
    QJsonObject answer;
    // The log-on form may not be up yet, so typing is retried, with 100 pauses of 100 ms at most.
    // It uses ask and not ok, because early misses are expected and should not fill the output
    // with warnings.
    for (int i = 0; i < 100; ++i) {
      answer = ask("type WinLogonForm/EditPassword " + QString(e2e::kSysPassword));
      if (answer.value("ok").toBool()) break;
      QTest::qWait(100);
    }
    QVERIFY(answer.value("ok").toBool());
    QVERIFY(ok("click WinLogonForm/ButtonOK"));
    // The log-on runs on the next turns; the designer mode is switched on after it.
    auto tree = [&] { return QJsonDocument(ask("tree")).toJson(QJsonDocument::Compact); };
    // Polling loops like this one do not fail by themselves when they run out; the check or
    // command that follows does.
    for (int i = 0; i < 100 && !tree().contains("Sys@127.0.0.1"); ++i) QTest::qWait(100);
    // Matched as raw text in the compact JSON. This works because QJsonObject keeps its keys
    // sorted, so name, shortcut, text and visible follow one another as long as no other key sorts
    // between them.
    const QByteArray overview =
        "\"name\":\"MenuViewOverview\",\"shortcut\":\"F8\",\"text\":\"Overview\",\"visible\":true";
    // A designer's studio starts in the designer mode, where Tools > Console is offered.
    if (!tree().contains(overview)) QVERIFY(ok("trigger MenuViewDesigner"));
    for (int i = 0; i < 100 && !tree().contains(overview); ++i) QTest::qWait(100);
    const bool opened = ask("trigger MenuToolsConsole").value("ok").toBool();
    QVERIFY(opened);
    QVERIFY(ok("idle"));
    QVERIFY(ok("type ToolConsoleForm/MemoInput SHOW DIMENSIONS"));
    QVERIFY(ok("trigger MenuInputRun"));
    QVERIFY(ok("idle"));
    const QJsonObject rows = ask("rows ToolConsoleForm/GridRecordsView");
    QVERIFY2(rows.value("ok").toBool(), QJsonDocument(rows).toJson(QJsonDocument::Compact).constData());
    const QByteArray text = QJsonDocument(rows).toJson(QJsonDocument::Compact);
    // Either a Dimension text or at least one row is enough. On failure the answer is cut to 2000
    // bytes to keep the message readable.
    QVERIFY2(text.contains("Dimension") || rows.value("rows").toArray().size() > 0, text.left(2000).constData());
    QVERIFY(ok("grab ToolConsoleForm " + Artifacts() + "/ConsoleDriven.png"));
    // Tools > Log File: the window comes up with its open dialog, which Escape cancels.
    QVERIFY(ok("trigger MenuToolsLog"));
    for (int i = 0; i < 100 && !tree().contains("\"name\":\"OpenDialog\""); ++i) QTest::qWait(100);
    QVERIFY(tree().contains("\"name\":\"OpenDialog\""));
    QVERIFY(ok("key OpenDialog Escape"));
    for (int i = 0; i < 100 && tree().contains("\"name\":\"OpenDialog\""); ++i) QTest::qWait(100);
    QVERIFY(ok("grab ToolLogForm " + Artifacts() + "/LogFileDriven.png"));
    // Tools > Preview: the records of the database's table, modally.
    {
      // The test prepares its data over a connection of its own, not through the studio. The block
      // ends that connection's life before the preview is opened.
      client::TConnection c = FServer->Connection();
      std::string error;
      QVERIFY2(FServer->Connect(c, "Sys", e2e::kSysPassword, "Demo", &error), error.c_str());
      // The order counts: the items need their dimension, the table names the dimension, and the
      // record uses both an item and the table's field. Only the first element spells out its
      // type; the compiler deduces the list's element type from it, which the bare braces after it
      // could not provide.
      for (const std::vector<std::string>& lines :
           {std::vector<std::string>{"CREATE DIMENSION", "DIMENSION=Tone"},
            {"CREATE ITEMS", "DIMENSION=Tone", "ITEM=[Loud].[Laut],[Soft]"},
            {"CREATE TABLE", "TABLE=Notes", "DIMENSION=Tone", "DOUBLE=Amount"},
            {"SET RECORDS", "TABLE=Notes", "RECORD=I.[Tone].[Loud],V.[Amount].[7]"}}) {
        client::TCommand command(c, true);
        QVERIFY2(command.Run(lines), command.Error().c_str());
      }
    }
    QVERIFY(ok("trigger MenuToolsPreview"));
    const QByteArray preview = "\"name\":\"DataPreviewForm\"";
    for (int i = 0; i < 100 && !tree().contains(preview); ++i) QTest::qWait(100);
    QVERIFY(tree().contains(preview));
    QVERIFY(ok("idle"));
    const QByteArray records =
        QJsonDocument(ask("rows DataPreviewForm/GridRecordsView")).toJson(QJsonDocument::Compact);
    // The item created as [Loud].[Laut] is shown with its second caption in brackets, and the
    // value 7 comes from the record set above.
    QVERIFY2(records.contains("Loud (Laut)") && records.contains("7"), records.left(2000).constData());
    QVERIFY(ok("grab DataPreviewForm " + Artifacts() + "/PreviewDriven.png"));
    QVERIFY(ok("click DataPreviewForm/ButtonClose"));
    for (int i = 0; i < 100 && tree().contains(preview); ++i) QTest::qWait(100);
    QVERIFY(!tree().contains(preview));
    // Tools > Copy Data: the notes copied into a second table, read back from the server.
    {
      client::TConnection c = FServer->Connection();
      std::string error;
      QVERIFY2(FServer->Connect(c, "Sys", e2e::kSysPassword, "Demo", &error), error.c_str());
      client::TCommand create(c, true);
      QVERIFY2(create.Run({"CREATE TABLE", "TABLE=NotesCopy", "DIMENSION=Tone", "DOUBLE=Amount"}),
               create.Error().c_str());
      client::TCommand tables(c, true);
      QVERIFY(tables.Run({"SHOW TABLES"}));
      // The menu entries for the tables are addressed by number, so the test rebuilds their order:
      // the server's table names, sorted without regard to case. If Notes and NotesCopy were the
      // only tables, they would be entries 0 and 1.
      QStringList names;
      for (int r = 0; r < tables.Table().RecordCount(); ++r)
        names << QString::fromStdString(tables.Table().Value(r, "Table").AsString());
      std::stable_sort(names.begin(), names.end(),
                       [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
      QVERIFY(ok("trigger MenuToolsCopy"));
      const QByteArray copy = "\"name\":\"DataCopyForm\"";
      for (int i = 0; i < 100 && !tree().contains(copy); ++i) QTest::qWait(100);
      QVERIFY(tree().contains(copy));
      // A name missing from the list would give index -1, and so an entry name ending in -1, which
      // fails here.
      QVERIFY(ok("trigger MenuSourceTablesList" + QString::number(names.indexOf("Notes"))));
      QVERIFY(ok("trigger MenuDestinationTablesList" + QString::number(names.indexOf("NotesCopy"))));
      QVERIFY(ok("idle"));
      QVERIFY(ok("grab DataCopyForm " + Artifacts() + "/CopyDataDriven.png"));
      QVERIFY(ok("click DataCopyForm/ButtonRun"));
      // The run ends in a message window, which has to be confirmed before the copy window is used
      // again.
      const QByteArray message = "\"name\":\"WinMessageForm\"";
      for (int i = 0; i < 100 && !tree().contains(message); ++i) QTest::qWait(100);
      QVERIFY(tree().contains(message));
      QVERIFY(ok("click WinMessageForm/ButtonOK"));
      QVERIFY(ok("idle"));
      // Read back over the test's own connection, so the check rests on what the server holds and
      // not on what the studio displays. One record was set in Notes, so one record with Amount 7
      // must be in the copy.
      client::TCommand copied(c, true);
      QVERIFY(copied.Run({"SHOW RECORDS", "TABLE=[NotesCopy]", "DIMENSION=[Tone]", "FIELD=[Amount]"}));
      QCOMPARE(copied.Table().RecordCount(), 1);
      QCOMPARE(copied.Table().Value(0, "Amount").AsString(), std::string("7"));
      QVERIFY(ok("click DataCopyForm/ButtonClose"));
      for (int i = 0; i < 100 && tree().contains(copy); ++i) QTest::qWait(100);
      QVERIFY(!tree().contains(copy));
    }
    // A log-off closes both tool windows.
    const QByteArray console = "\"name\":\"ToolConsoleForm\"", viewer = "\"name\":\"ToolLogForm\"";
    // Both windows must be open before the log-off, or their absence afterwards would prove
    // nothing.
    QVERIFY(tree().contains(console) && tree().contains(viewer));
    QVERIFY(ok("trigger MenuDatabaseLogoff"));
    for (int i = 0; i < 100 && (tree().contains(console) || tree().contains(viewer)); ++i) QTest::qWait(100);
    QVERIFY(!tree().contains(console));
    QVERIFY(!tree().contains(viewer));
    QVERIFY(ok("quit"));
    // The ini files are read only after the process has ended, when everything it writes on the
    // way out is on disk.
    QVERIFY(studio.waitForFinished(20000));
    QCOMPARE(studio.exitCode(), 0);
    // The console stored its recent input when the studio closed it.
    const QStringList inis = QDir(FHome.path() + "/ui/config/CalverinStudio").entryList({"*.ini"});
    // The contents of all ini files are joined, so the checks do not depend on the name of the
    // file.
    QByteArray all;
    for (const QString& f : inis) {
      QFile file(FHome.path() + "/ui/config/CalverinStudio/" + f);
      if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    // The doubled backslashes are C++ escapes; the file holds single ones. The entry must come
    // directly after its section header, with a bare newline between them.
    QVERIFY2(all.contains("[Form\\ToolConsoleForm\\Recent]\n1=SHOW DIMENSIONS"), all.left(3000).constData());
    // The typed password must not have ended up in the settings. The check before this one already
    // failed if no settings were read, so this one cannot pass on empty text.
    QVERIFY(!all.contains(e2e::kSysPassword));
  }

  // Tools > Input in the real studio: the first table's rows, a cell typed and stored; then
  // Tools > Structure opens on it.
  void studioDrivenToolsInputEditsACell() {
    // The table is created before the studio starts. Its name matters: Inputs sorts ahead of Notes
    // and NotesCopy from the test before, and the input window is expected to come up on it
    // without a choice being made.
    client::TConnection c = FServer->Connection();
    std::string error;
    QVERIFY2(FServer->Connect(c, "Sys", e2e::kSysPassword, "Demo", &error), error.c_str());
    // Returns the empty string on success and the server's error otherwise, so that comparing with
    // an empty string prints the error text when a request fails.
    const auto send = [&](const std::vector<std::string>& iLines) {
      client::TCommand command(c, true);
      return command.Run(iLines) ? std::string() : command.Error();
    };
    for (const std::vector<std::string>& lines : {std::vector<std::string>{"CREATE DIMENSION", "DIMENSION=Shade"},
                                                  {"CREATE ITEMS", "DIMENSION=Shade", "ITEM=[Dark].[Dunkel],[Light]"},
                                                  {"CREATE TABLE", "TABLE=Inputs", "DIMENSION=Shade", "DOUBLE=Amount"}})
      QCOMPARE(send(lines), std::string());
    QProcess studio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A directory apart from the one used by the previous test, so the settings stored there have
    // no influence here.
    env.insert("HOME", FHome.path() + "/input");
    env.insert("XDG_CONFIG_HOME", FHome.path() + "/input/config");
    env.insert("XDG_DATA_HOME", FHome.path() + "/input/data");
    studio.setProcessEnvironment(env);
    studio.start(ZELQ_STUDIO_PATH, {"--ui-test", "HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()),
                                    "USER=Sys", "PASSWORD=", "DATABASE=Demo", "\"WORKSHEET=\""});
    QVERIFY(studio.waitForStarted());
    const auto ask = [&](const QString& iCommand) {
      studio.write((iCommand + "\n").toUtf8());
      for (int i = 0; i < 300 && !studio.canReadLine(); ++i) studio.waitForReadyRead(100);
      return QJsonDocument::fromJson(studio.readLine()).object();
    };
    const auto ok = [&](const QString& iCommand) {
      const QJsonObject a = ask(iCommand);
      if (!a.value("ok").toBool()) qWarning() << iCommand << QJsonDocument(a).toJson(QJsonDocument::Compact);
      return a.value("ok").toBool();
    };
    const auto tree = [&] { return QJsonDocument(ask("tree")).toJson(QJsonDocument::Compact); };
    // Waits for a text to appear in the window tree, or to vanish when iThere is false, for about
    // ten seconds at most. The tree is fetched once more after the loop, so the result tells the
    // state at the end and not merely that the time ran out.
    const auto waitFor = [&](const QByteArray& iText, bool iThere) {
      for (int i = 0; i < 100 && tree().contains(iText) != iThere; ++i) QTest::qWait(100);
      return tree().contains(iText) == iThere;
    };
    bool typed = false;
    for (int i = 0; i < 100 && !typed; ++i) {
      typed = ask("type WinLogonForm/EditPassword " + QString(e2e::kSysPassword)).value("ok").toBool();
      if (!typed) QTest::qWait(100);
    }
    QVERIFY(typed);
    QVERIFY(ok("click WinLogonForm/ButtonOK"));
    QVERIFY(waitFor("Sys@127.0.0.1", true));
    const QByteArray overview =
        "\"name\":\"MenuViewOverview\",\"shortcut\":\"F8\",\"text\":\"Overview\",\"visible\":true";
    // The menu entry is triggered only when the designer mode is not already on; the wait after it
    // covers both cases.
    if (!tree().contains(overview)) QVERIFY(ok("trigger MenuViewDesigner"));
    QVERIFY(waitFor(overview, true));

    QVERIFY(ok("trigger MenuToolsInput"));
    const QByteArray input = "\"name\":\"DataInputForm\"";
    QVERIFY(waitFor(input, true));
    QVERIFY(ok("idle"));
    const QByteArray rows = QJsonDocument(ask("rows DataInputForm/GridRecordsView")).toJson(QJsonDocument::Compact);
    // No record was written to Inputs, yet both items must be listed: the window offers a row for
    // an item that has no value so far.
    QVERIFY2(rows.contains("Dark (Dunkel)") && rows.contains("Light"), rows.left(2000).constData());
    // The rows by item: Dark first; its Amount typed over and posted with Return.
    QVERIFY(ok("edit DataInputForm/GridRecordsView 0 2 12.5"));
    QVERIFY(ok("idle"));
    // A fresh request to the server shows that the edit was stored and not just displayed. Only
    // the Dark row was filled, so exactly one record exists.
    client::TCommand stored(c, true);
    QVERIFY2(stored.Run({"SHOW RECORDS", "TABLE=[Inputs]", "DIMENSION=[Shade].[Shade].[Caption1]", "FIELD=[Amount]"}),
             stored.Error().c_str());
    QCOMPARE(stored.Table().RecordCount(), 1);
    QCOMPARE(stored.Table().Value(0, "Amount").AsDouble(), 12.5);
    // The grid shows the number with two decimals, so the stored 12.5 must read 12.50.
    const QByteArray after = QJsonDocument(ask("rows DataInputForm/GridRecordsView")).toJson(QJsonDocument::Compact);
    QVERIFY2(after.contains("12.50"), after.left(2000).constData());
    QVERIFY(ok("grab DataInputForm " + Artifacts() + "/InputDriven.png"));
    QVERIFY(ok("click DataInputForm/ButtonClose"));
    QVERIFY(waitFor(input, false));

    QVERIFY(ok("trigger MenuToolsStructure"));
    const QByteArray structure = "\"name\":\"DataStructureForm\"";
    QVERIFY(waitFor(structure, true));
    QVERIFY(ok("idle"));
    // Shade was created at the start of this test, so finding it shows that the tree was filled
    // from the server's current dimensions.
    const QByteArray names = QJsonDocument(ask("rows DataStructureForm/TreeDimensions")).toJson(QJsonDocument::Compact);
    QVERIFY2(names.contains("Shade"), names.left(2000).constData());
    QVERIFY(ok("grab DataStructureForm " + Artifacts() + "/StructureDriven.png"));
    QVERIFY(ok("click DataStructureForm/ButtonClose"));
    QVERIFY(waitFor(structure, false));
    QVERIFY(ok("quit"));
    QVERIFY(studio.waitForFinished(20000));
    QCOMPARE(studio.exitCode(), 0);
  }
};

// Supplies main with the application object that the widgets need. The class with Q_OBJECT is
// defined in this source and not in a header, so its generated moc code is included after it.
QTEST_MAIN(ToolsTest)
#include "ToolsTest.moc"
