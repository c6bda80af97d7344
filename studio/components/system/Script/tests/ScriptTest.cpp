// The script component: its published rows, the language switch, Check and its error position,
// what a run reaches of the worksheet (the frame by its file caption, components with the
// Layout or System option by name, never itself), runs of other scripts and of itself, and the
// report of a failed run.
#include <QtTest>

#include "Script/Script.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Records what a run asks of the studio.
class TRecordingHost : public TComponentScriptHost {
public:
  TRecordingHost(TIntScript& iScript, QStringList& ioCalls, bool iBatch)
      : TComponentScriptHost(iScript), FCalls(ioCalls), FBatch(iBatch) {}
  bool Batch() const override { return FBatch; }
  void LogLine(const QString& iText) override { FCalls << "Log:" + iText; }
  void LogBlock(const QString& iHeader, const QString& iText) override { FCalls << "Log[" + iHeader + "]:" + iText; }
  void ShowOutput(const QString& iText) override { FCalls << "Output:" + iText; }
  void ShowInfo(const QString& iText) override { FCalls << "Info:" + iText; }

private:
  QStringList& FCalls;
  bool FBatch;
};

struct TWorld {
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  QStringList Calls;
  bool Batch = false;
  TScriptEnvironment Saved = ScriptEnvironment();

  TWorld() {
    Frame->SetName("Frame_1");
    Frame->SetFileName("Studio\\Sales");
    ScriptEnvironment().MakeHost = [this](TIntScript& s) { return std::make_unique<TRecordingHost>(s, Calls, Batch); };
  }
  ~TWorld() { ScriptEnvironment() = Saved; }
  TIntScript* Script(const QStringList& iSource, const QString& iLanguage = "laPascal", const QString& iName = {}) {
    auto* s = static_cast<TIntScript*>(Frame->CreateComponent("TIntScript", *Frame, iName));
    s->SetValue("Language", iLanguage);
    s->SetValue("SourceCode", iSource);
    return s;
  }
};

}  // namespace

class ScriptTest : public QObject {
  Q_OBJECT
private slots:
  void publishedRowsFollowTheLanguage() {
    TWorld w;
    TIntScript* s = w.Script({});
    QCOMPARE(s->Name(), QString("Script"));
    QCOMPARE(s->Value("IntOptions").toString(), QString("ioObject,ioObjectRun,ioSystem"));
    struct Case {
      const char* language;
      const char* quote;
      const char* delimiter;
      const char* comment;
    } const cases[] = {{"laPascal", "'", ";", "//"}, {"laBasic", "\"", "", "'"}};
    for (const Case& c : cases) {
      s->SetValue("Language", c.language);
      QCOMPARE(s->Value("Quote").toString(), QString(c.quote));
      QCOMPARE(s->Value("Delimiter").toString(), QString(c.delimiter));
      QCOMPARE(s->Value("Comment").toString(), QString(c.comment));
    }
    // The read-only rows refuse writes.
    QVERIFY(!s->SetValue("Quote", "x"));
    QVERIFY(!s->SetValue("ErrorRow", 3));
  }

  void switchingTheLanguageTrimsAndKeepsTheSource() {
    TWorld w;
    TIntScript* s = w.Script({"", "  ", "  ShowMessage('a');  ", "", "begin end.", "", ""});
    QVERIFY(s->SetValue("Language", "laBasic"));
    QCOMPARE(s->SourceCode(), QStringList({"ShowMessage('a');  ", "", "begin end."}));
    // The same language again changes nothing.
    s->SetValue("SourceCode", QStringList{" x ", ""});
    QVERIFY(!s->SetValue("Language", "laBasic"));
    QCOMPARE(s->SourceCode(), QStringList({" x ", ""}));
  }

  void checkGivesTheErrorPositionAndKeepsIt() {
    TWorld w;
    TIntScript* s = w.Script({});
    QVERIFY(s->Check());  // empty source
    s->SetValue("SourceCode", QStringList{"var i: Integer;", "begin", "  i := 1;", "  i := ;", "end."});
    QString error;
    int row = 0, column = 0;
    QVERIFY(!s->Check(&error, &row, &column));
    QCOMPARE(row, 4);
    QVERIFY(column > 0);
    QVERIFY(!error.isEmpty());
    QCOMPARE(s->Value("ErrorRow").toInt(), 4);
    QVERIFY(w.Calls.isEmpty());  // Check shows nothing
    // A sound source keeps the position of the last error.
    s->SetValue("SourceCode", QStringList{"begin end."});
    QVERIFY(s->Check());
    QCOMPARE(s->ErrorRow(), 4);
  }

  void failedRunsAreReportedShownOrLogged() {
    for (const bool batch : {false, true}) {
      TWorld w;
      w.Batch = batch;
      TIntScript* s = w.Script({"Dim a", "a = 1 / 0"}, "laBasic");
      QVERIFY(!s->RunScript());
      QCOMPARE(w.Calls.size(), 1);
      const QString call = w.Calls.front();
      QVERIFY2(call.startsWith(batch ? "Log[Message]:Script Error\n\n" : "Output:Script Error\n\n"), qPrintable(call));
      QVERIFY(call.endsWith("\n\nRow: 2\nColumn: " + QString::number(s->ErrorColumn())));
      QCOMPARE(s->ErrorRow(), 2);
    }
  }

  void aRunReachesWhatTheWorksheetPublishes() {
    TWorld w;
    auto* command = w.Frame->CreateComponent("TIntCommand", *w.Frame);
    command->SetValue("Text", QStringList{"SHOW TABLES"});
    w.Frame->CreateComponent("TIntLabel", *w.Frame);
    TIntScript* s = w.Script({"Log(Sales.Name);", "Log(Command.Name + ':' + Command.Text);",
                              "Command.Text := 'SHOW DIMENSIONS';", "Log(Label.Name);"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(w.Calls, QStringList({"Log:Frame_1", "Log:Command:SHOW TABLES\r\n", "Log:Label"}));
    QCOMPARE(command->Value("Text").toStringList(), QStringList{"SHOW DIMENSIONS"});
    // The script does not see itself.
    w.Calls.clear();
    s->SetValue("SourceCode", QStringList{"Log(Script.Name);"});
    QVERIFY(!s->RunScript());
    QVERIFY2(s->ErrorMessage().contains("Script", Qt::CaseInsensitive), qPrintable(s->ErrorMessage()));
  }

  void aScriptRunsOthersButNeverItself() {
    TWorld w;
    TIntScript* outer = w.Script({"Log('outer ' + VarToStr(Run('Inner')));", "Log('self ' + VarToStr(Run('Outer')));"},
                                 "laPascal", "Outer");
    w.Script({"Log('inner');", "Run('Outer');"}, "laPascal", "Inner");
    QVERIFY2(outer->RunScript(), qPrintable(outer->ErrorMessage()));
    QCOMPARE(w.Calls, QStringList({"Log:inner", "Log:outer True", "Log:self False"}));
  }
};

QTEST_MAIN(ScriptTest)
#include "ScriptTest.moc"
