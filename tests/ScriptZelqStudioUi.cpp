// The studio's script components against the real server: batch mode (BATCH=True SCRIPT=...)
// logs what a script logs, a failed script's "Script Error" with its row and column, and
// "Script not found." for a name no script bears; a worksheet's start script runs when the
// studio opens it; a worksheet with scripts saved, reopened and saved again is the same text.
#include <QDir>
#include <QProcess>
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

// A worksheet with a start script, a sound script in Pascal, one in Basic that fails in its
// third row, and the command both sound ones send.
const char* const kWorksheet =
    "object Frame_0123456789ABCDEF0123456789ABCDEF: TIntFrame\r\n"
    "  Script = 'ScriptStart'\r\n"
    "  object CommandRegions: TIntCommand\r\n"
    "    Text.Strings = (\r\n"
    "      'SHOW ITEMS'\r\n"
    "      'DIMENSION=[Region]')\r\n"
    "  end\r\n"
    "  object ScriptStart: TIntScript\r\n"
    "    SourceCode.Strings = (\r\n"
    "      'Log(''started '' + Scripts.Name);')\r\n"
    "  end\r\n"
    "  object ScriptRegions: TIntScript\r\n"
    "    SourceCode.Strings = (\r\n"
    "      'var i: Integer;'\r\n"
    "      'begin'\r\n"
    "      '  if CommandRegions.RunNoMessage then'\r\n"
    "      '    for i := 0 to CommandRegions.RecordCount - 1 do'\r\n"
    "      '      Log(''Region '' + VarToStr(CommandRegions.FieldValue(i, ''Item'')));'\r\n"
    "      '  ShowMessage(''Done'');'\r\n"
    "      'end.')\r\n"
    "  end\r\n"
    "  object ScriptBroken: TIntScript\r\n"
    "    SourceCode.Strings = (\r\n"
    "      'Dim a'\r\n"
    "      'a = 1'\r\n"
    "      'a = a / 0')\r\n"
    "    Language = laBasic\r\n"
    "  end\r\n"
    "end\r\n";

}  // namespace

// One server, started in initTestCase, serves both tests, and the worksheet stored there is what
// each studio process opens. Qt Test runs the slots in the order they are declared, so the batch
// cases meet the worksheet as it was stored, before the second test saves over it. Each studio run
// gets a home folder of its own below FRoot, so a log line found there belongs to that run.
class ScriptZelqStudioUi : public QObject {
  Q_OBJECT
  QTemporaryDir FRoot;
  // Declared after FRoot, so it is destroyed before the folder the server was started with is
  // removed.
  std::unique_ptr<e2e::TServerProcess> FServer;

  // Reads a stored file back over a session of its own: one record per line, joined with CRLF and
  // without a line end after the last. A refused log-on or a failed command gives an empty string,
  // as an empty file would, so callers check the content before they compare.
  QString GetFile(const QString& iFile) {
    client::TConnection connection = FServer->Connection();
    if (!FServer->Connect(connection, "Sys", e2e::kSysPassword, "Demo")) return {};
    client::TCommand command(connection, true);
    if (!command.Run(client::GetFileRequest(iFile.toStdString()))) return {};
    const int field = command.Table().FindIndex("Text");
    QStringList lines;
    // A negative index means that the column is missing; the loop then does not run and the result
    // is empty.
    for (int r = 0; field >= 0 && r < command.Table().RecordCount(); ++r)
      lines << QString::fromStdString(command.Table().Value(r, field).AsString());
    return lines.join("\r\n");
  }

  // The studio in batch mode on the worksheet Scripts; the log it wrote.
  QString Batch(const QString& iHome, const QString& iScript) {
    QProcess studio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the studio run on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Home, settings and data all point below iHome. LogText looks under iHome/data, so it finds
    // the log only because XDG_DATA_HOME is set to that folder.
    env.insert("HOME", iHome);
    env.insert("XDG_CONFIG_HOME", iHome + "/config");
    env.insert("XDG_DATA_HOME", iHome + "/data");
    studio.setProcessEnvironment(env);
    studio.start(ZELQ_STUDIO_PATH,
                 {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys", "PASSWORD=mork",
                  "DATABASE=Demo", "WORKSHEET=Scripts", "BATCH=True", "SCRIPT=" + iScript});
    // The text returned here holds none of the expected log lines, so the caller's check fails and
    // prints it. The broken script and the unknown name must therefore also end with exit code 0
    // to pass.
    if (!studio.waitForFinished(120000) || studio.exitCode() != 0) return "(no clean end)";
    return LogText(iHome);
  }

  // Joins all the log files of one home. While the folder does not exist the result is empty
  // rather than an error, which lets a caller poll before the studio has written its first line.
  static QString LogText(const QString& iHome) {
    QString text;
    const QDir logs(iHome + "/data/CalverinStudio/Log");
    for (const QString& name : logs.entryList({"Log_*.txt"}, QDir::Files)) {
      QFile file(logs.filePath(name));
      if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
  }

private slots:
  void initTestCase() {
    QVERIFY(FRoot.isValid());
    QString error;
    FServer = ServeDemo(FRoot.path(), error);
    QVERIFY2(FServer, qPrintable(error));
    client::TConnection connection = FServer->Connection();
    std::string refused;
    QVERIFY2(FServer->Connect(connection, "Sys", e2e::kSysPassword, "Demo", &refused), refused.c_str());
    client::TCommand command(connection, true);
    QVERIFY(command.Run(client::SetFileRequest("Studio\\Scripts", kWorksheet)));
  }
  void cleanupTestCase() { FServer.reset(); }

  void batchModeLogsWhatTheScriptDoes() {
    struct Case {
      const char* script;
      QStringList logged;
      QStringList absent;
    };
    // The second name is in lower case and must still find ScriptBroken. Its row 3 is 'a = a / 0',
    // the third source line. "started" must be absent there and in the third case: the worksheet's
    // start script does not run in batch mode.
    const Case cases[] = {
        {"ScriptRegions",
         {"Region Germany", "Region Australia", "[Message]", "Done"},
         {"Script Error", "Script not found."}},
        {"scriptbroken", {"Script Error", "Row: 3", "Column: "}, {"Script not found.", "started"}},
        {"ScriptNothing", {"Script not found."}, {"Script Error", "started"}},
    };
    for (const Case& c : cases) {
      // A folder per case keeps the logs apart. With a shared one, the "Script Error" of the
      // second case would still be there when the third demands its absence.
      const QString log = Batch(FRoot.path() + "/batch-" + c.script, c.script);
      for (const QString& line : c.logged) QVERIFY2(log.contains(line), qPrintable(c.script + QString(": ") + log));
      for (const QString& line : c.absent) QVERIFY2(!log.contains(line), qPrintable(c.script + QString(": ") + log));
    }
  }

  void theStartScriptRunsAndScriptsSaveAsTheyWereRead() {
    const QString before = GetFile("Studio\\Scripts");
    QVERIFY(before.contains("ScriptBroken: TIntScript"));
    QString saved[2];
    // The second round opens what the first one saved. The stored text was written by hand and may
    // differ in form from what the studio writes, so the two saves are compared with each other
    // and not with the text read before.
    for (int round = 0; round < 2; ++round) {
      const QString home = FRoot.path() + "/studio" + QString::number(round);
      TUiProcess studio;
      QVERIFY(studio.Start(ZELQ_STUDIO_PATH,
                           {"HOST=127.0.0.1", "PORT=" + QString::number(FServer->Port()), "USER=Sys", "PASSWORD=mork",
                            "DATABASE=Demo", "WORKSHEET=Scripts"},
                           home));
      QVERIFY(studio.OkSoon("click WinLogonForm/ButtonOK"));
      QVERIFY(Settled(studio));
      // The log is written by another process, so it is polled for up to 50 times 100 ms, about 5
      // seconds. The check after the loop then asks for the full frame name, which is what
      // Scripts.Name gives.
      for (int i = 0; i < 50 && !LogText(home).contains("started Frame_"); ++i) QTest::qWait(100);
      QVERIFY2(LogText(home).contains("started Frame_0123456789ABCDEF0123456789ABCDEF"), qPrintable(LogText(home)));
      QVERIFY(studio.Ok("trigger MenuFileSave"));
      QVERIFY(Settled(studio));
      saved[round] = GetFile("Studio\\Scripts");
      QVERIFY(studio.Ok("trigger MenuFileExit") || true);
    }
    // Two failed reads would both be empty and so equal; this check rules that out, and shows that
    // the failing line and the script's language survived the save.
    QVERIFY(saved[0].contains("'a = a / 0'") && saved[0].contains("Language = laBasic"));
    QCOMPARE(saved[1], saved[0]);
  }
};

QTEST_MAIN(ScriptZelqStudioUi)
#include "ScriptZelqStudioUi.moc"
