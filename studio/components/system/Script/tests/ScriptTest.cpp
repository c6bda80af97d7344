// The script component: its published rows, the language switch, Check and its error position,
// what a run reaches of the worksheet (the frame by its file caption, components with the
// Layout or System option by name, never itself), runs of other scripts and of itself, and the
// report of a failed run.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "Command/Command.h"
#include "Image/Image.h"
#include "Local/LocalTable.h"
#include "Script/Script.h"
#include "ScriptedServer.h"
#include "SpreadSheet/SpreadSheet.h"
#include "Table/Table.h"
#include "zelq/client/IniStore.h"
#include "zelq/model/Frame.h"
#include "zelq/studio/StudioKinds.h"
#include "zelq/widgets/print/PageSetup.h"

using namespace zelq;
using namespace zelq::studio;
using zelq::model::TComponent;

namespace {

// Records what a run asks of the studio.
class TRecordingHost : public TComponentScriptHost {
public:
  // Keeps a reference to the caller's list, so the list must outlive the host. Here it belongs to
  // the TWorld that installs the host.
  TRecordingHost(TIntScript& iScript, QStringList& ioCalls, bool iBatch)
      : TComponentScriptHost(iScript), FCalls(ioCalls), FBatch(iBatch) {}
  // Decides which of the recorded calls a script error takes: the log block in batch mode, the
  // output window otherwise.
  bool Batch() const override { return FBatch; }
  // The prefix "Log:" has four characters, which the table tests below cut off again with mid(4).
  void LogLine(const QString& iText) override { FCalls << "Log:" + iText; }
  void LogBlock(const QString& iHeader, const QString& iText) override { FCalls << "Log[" + iHeader + "]:" + iText; }
  void ShowOutput(const QString& iText) override { FCalls << "Output:" + iText; }
  void ShowInfo(const QString& iText) override { FCalls << "Info:" + iText; }

private:
  QStringList& FCalls;
  bool FBatch;
};

// Installs a recording host for its lifetime and puts the old environment back at the end. The
// installed function captures this object's address, so a world must stay where it was made.
struct TWorld {
  std::unique_ptr<model::TFrame> Frame = NewStudioFrame();
  QStringList Calls;
  bool Batch = false;
  // Copied while the members are initialised, before the constructor's body replaces MakeHost.
  TScriptEnvironment Saved = ScriptEnvironment();

  TWorld() {
    Frame->SetName("Frame_1");
    // Scripts reach the frame by the last part of this name, as Sales, while its component name
    // stays Frame_1.
    Frame->SetFileName("Studio\\Sales");
    ScriptEnvironment().MakeHost = [this](TIntScript& s) { return std::make_unique<TRecordingHost>(s, Calls, Batch); };
  }
  // Restores Settings as well as MakeHost. Tests install a Settings function that refers to their
  // local folder, and they declare that folder before the world so that it is still there when the
  // world goes.
  ~TWorld() { ScriptEnvironment() = Saved; }
  // The language is set before the source because a change of language trims the source already
  // there. With an empty name the frame chooses one.
  TIntScript* Script(const QStringList& iSource, const QString& iLanguage = "laPascal", const QString& iName = {}) {
    auto* s = static_cast<TIntScript*>(Frame->CreateComponent("TIntScript", *Frame, iName));
    s->SetValue("Language", iLanguage);
    s->SetValue("SourceCode", iSource);
    return s;
  }
};

// A table on Sales filtered by the region filter, a command and a script, as a worksheet holds
// them.
const char* const kWorksheet = R"(object Frame_1: TIntFrame
  object TableSales: TIntTable
    object ViewSales: TIntTableView
      Table = 'Sales'
      Active = False
      Filters = <
        item
          Name = 'FilterRegion'
        end>
      object ColumnRegion: TIntTableColumn
        Field = 'Region'
        FieldCaption = 'Region'
        Groups = <>
      end
    end
  end
  object FilterRegion: TIntItemsFilter
    Caption = 'Region'
    Reference = 'Region'
  end
  object CommandItems: TIntCommand
    Text.Strings = (
      'SHOW ITEMS'
      'DIMENSION=[Region]')
  end
  object ScriptMain: TIntScript
  end
end
)";

// The request a connected view is expected to send, with its lines joined by "|" as Joined does. A
// selection adds a FILTER line after it.
const QString kConsolidate =
    "CONSOLIDATE RECORDS|TABLE=[Sales]|MAXRECORDS=500000|NULLS=True|GROUPSTOFILTERS=False|THREADS=True|"
    "DIMENSION=[Region].[Region].[]";

// One string per request, so a comparison covers the number of requests, their order and every
// line of them.
QStringList Joined(const std::vector<std::vector<std::string>>& iRequests) {
  QStringList out;
  for (const auto& lines : iRequests) {
    QStringList l;
    for (const std::string& s : lines) l << QString::fromStdString(s);
    out << l.join('|');
  }
  return out;
}

// A world whose worksheet comes from kWorksheet and whose server answers two commands with fixed
// tables of two records each: North, then South.
struct TServerWorld : TWorld {
  filters::test::TScriptedServer Server;
  TIntScript* Main = nullptr;
  TServerWorld() {
    QString error;
    QVERIFY2(Frame->FromText(kWorksheet, &error), qPrintable(error));
    // The script is part of the worksheet's text, so it can be found only after FromText has
    // succeeded.
    Main = qobject_cast<TIntScript*>(Frame->FindComponent("ScriptMain"));
    Server.Answer("CONSOLIDATE RECORDS", {{"Region:String"}, {{"North"}, {"South"}}});
    Server.Answer("SHOW ITEMS", {{"Item:String", "Number:Integer"}, {{"North", "7"}, {"South", "9"}}});
  }
  bool Run(const QStringList& iSource) {
    Main->SetValue("SourceCode", iSource);
    // Drops the requests of earlier steps. A later Take() therefore gives just what this run sent,
    // which the tests for "sends nothing" rely on.
    Server.Take();
    const bool ok = Main->RunScript();
    // Printed for runs that are meant to fail too, so such a warning in the log does not by itself
    // mean a failed test.
    if (!ok) qWarning() << Main->ErrorMessage() << Main->ErrorRow();
    return ok;
  }
};

}  // namespace

// Each slot builds its own worlds, so none depends on what another left behind.
class ScriptTest : public QObject {
  Q_OBJECT
private slots:
  void publishedRowsFollowTheLanguage() {
    TWorld w;
    TIntScript* s = w.Script({});
    // No name was given, so this is the one the frame chose: the class name without its prefix.
    QCOMPARE(s->Name(), QString("Script"));
    QCOMPARE(s->Value("IntOptions").toString(), QString("ioObject,ioObjectRun,ioSystem"));
    struct Case {
      const char* language;
      const char* quote;
      const char* delimiter;
      const char* comment;
    } const cases[] = {{"laPascal", "'", ";", "//"}, {"laBasic", "\"", "", "'"}};
    // The same component is switched from one language to the other, so the computed rows must
    // follow the current value and cannot be fixed at creation.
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
    // The two blank lines and the blanks before ShowMessage go, as do the empty lines at the end.
    // The blanks after the semicolon and the empty line in the middle lie inside the text and
    // stay.
    TIntScript* s = w.Script({"", "  ", "  ShowMessage('a');  ", "", "begin end.", "", ""});
    QVERIFY(s->SetValue("Language", "laBasic"));
    QCOMPARE(s->SourceCode(), QStringList({"ShowMessage('a');  ", "", "begin end."}));
    // The same language again changes nothing.
    s->SetValue("SourceCode", QStringList{" x ", ""});
    // An unchanged language returns false before any trimming, so the blanks around "x" are still
    // there.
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
    // Rows count from 1: the incomplete assignment is the fourth string of the list.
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
      // The script fails on its second line, with a division by zero, so the report must name row
      // 2.
      TIntScript* s = w.Script({"Dim a", "a = 1 / 0"}, "laBasic");
      QVERIFY(!s->RunScript());
      QCOMPARE(w.Calls.size(), 1);
      const QString call = w.Calls.front();
      QVERIFY2(call.startsWith(batch ? "Log[Message]:Script Error\n\n" : "Output:Script Error\n\n"), qPrintable(call));
      // The column is compared with the one the component kept, so the report and the ErrorColumn
      // row have to agree without the test fixing a number.
      QVERIFY(call.endsWith("\n\nRow: 2\nColumn: " + QString::number(s->ErrorColumn())));
      QCOMPARE(s->ErrorRow(), 2);
    }
  }

  void aRunReachesWhatTheWorksheetPublishes() {
    TWorld w;
    auto* command = w.Frame->CreateComponent("TIntCommand", *w.Frame);
    command->SetValue("Text", QStringList{"SHOW TABLES"});
    w.Frame->CreateComponent("TIntLabel", *w.Frame);
    // Sales is the frame, reached by its file caption, and its Name is still "Frame_1". Text.Text
    // gives the lines with CRLF after each, also after a single one.
    TIntScript* s = w.Script({"Log(Sales.Name);", "Log(Command.Name + ':' + Command.Text.Text);",
                              "Command.Text := 'SHOW DIMENSIONS';", "Log(Label.Name);"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(w.Calls, QStringList({"Log:Frame_1", "Log:Command:SHOW TABLES\r\n", "Log:Label"}));
    QCOMPARE(command->Value("Text").toStringList(), QStringList{"SHOW DIMENSIONS"});
    // The run's writes are one undo step.
    QVERIFY(w.Frame->Undo());
    QCOMPARE(w.Frame->FindComponent("Command")->Value("Text").toStringList(), QStringList{"SHOW TABLES"});
    // Command and script are looked up by name after Undo, so the test does not depend on Undo
    // keeping the same objects.
    s = qobject_cast<TIntScript*>(w.Frame->FindComponent("Script"));
    // The script does not see itself.
    w.Calls.clear();
    // "Script" is this component's own name, which its run is not given; the error has to mention
    // it.
    s->SetValue("SourceCode", QStringList{"Log(Script.Name);"});
    QVERIFY(!s->RunScript());
    QVERIFY2(s->ErrorMessage().contains("Script", Qt::CaseInsensitive), qPrintable(s->ErrorMessage()));
  }

  void aScriptRunsOthersButNeverItself() {
    TWorld w;
    // Outer starts Inner, which logs and then asks for Outer; that is refused because Outer is
    // running, and Inner drops the answer. Inner itself succeeds, hence "outer True". The second
    // line asks for Outer from within itself and gets False.
    TIntScript* outer = w.Script({"Log('outer ' + VarToStr(Run('Inner')));", "Log('self ' + VarToStr(Run('Outer')));"},
                                 "laPascal", "Outer");
    w.Script({"Log('inner');", "Run('Outer');"}, "laPascal", "Inner");
    QVERIFY2(outer->RunScript(), qPrintable(outer->ErrorMessage()));
    QCOMPARE(w.Calls, QStringList({"Log:inner", "Log:outer True", "Log:self False"}));
  }

  // Switching a view on sends its request, off sends nothing; the holder's name and the view's
  // reach the same view.
  void activeConnectsTheViewItNames() {
    TServerWorld w;
    // Active is set through the view and read through the table that holds it, so both names must
    // lead to the same state.
    QVERIFY(w.Run({"ViewSales.Active := True;", "Log(VarToStr(TableSales.Active));"}));
    QCOMPARE(Joined(w.Server.Take()), QStringList{kConsolidate});
    QCOMPARE(w.Calls, QStringList{"Log:True"});
    // The focused record's value by column caption; nothing focused or no such column: empty.
    auto* view = qobject_cast<TIntTableView*>(w.Frame->FindComponent("ViewSales"));
    w.Calls.clear();
    // The view is connected but no record is focused yet, so the value is empty.
    QVERIFY(w.Run({"Log('[' + VarToStr(ViewSales.Value('region')) + ']');"}));
    view->FocusRecord(1);
    // Record 1 is the second one, South. The caption is found in spite of blanks and upper case;
    // the unknown column gives empty text.
    QVERIFY(w.Run({"Log(VarToStr(ViewSales.Value(' REGION ')) + '[' + VarToStr(TableSales.Value('x')) + ']');"}));
    QCOMPARE(w.Calls, (QStringList{"Log:[]", "Log:South[]"}));
    QVERIFY(w.Run({"TableSales.Active := False;"}));
    // Run emptied the list before it started, so this shows that switching off sent no request.
    QVERIFY(w.Server.Take().empty());
    QVERIFY(!w.Frame->FindComponent("ViewSales")->Value("Active").toBool());
  }

  // A name alone selects itself, blank lines go, pairs stay; the connected view asks again with
  // the new selection, and the same selection again sends nothing.
  void valuesSetTheFilterSelection() {
    TServerWorld w;
    // The view has to be connected first: it is the connected view that asks again when the
    // selection changes.
    QVERIFY(w.Run({"ViewSales.Active := True;"}));
    QVERIFY(w.Run({"FilterRegion.Values := ' North ' + #13#10 + '   ' + #13#10 + 'South=S';",
                   "Log(FilterRegion.Values);", "Log(FilterRegion.Text);"}));
    auto* filter = w.Frame->FindComponent("FilterRegion");
    // " North " loses its blanks and becomes a pair with itself, the blank line disappears, and
    // "South=S" is taken as written.
    QCOMPARE(filter->Value("Items").toStringList(), (QStringList{"North=North", "South=S"}));
    const QStringList sent = Joined(w.Server.Take());
    QCOMPARE(sent.size(), 1);
    // The same request as at connecting, followed by the filter. The exact filter text is left
    // open.
    QVERIFY2(sent[0].startsWith(kConsolidate + "|FILTER="), qPrintable(sent[0]));
    // Only the first line logged is compared, so the wording of FilterRegion.Text is not fixed
    // here.
    QCOMPARE(w.Calls.mid(0, 1), QStringList{"Log:North=North\r\nSouth=S\r\n"});
    // Written differently but the same selection once it is normalised, so no request may follow.
    QVERIFY(w.Run({"FilterRegion.Values := 'North' + #13#10 + 'South=S';"}));
    QVERIFY(w.Server.Take().empty());
  }

  // Run with an argument keeps the new text; the reply's table is read by index and by name,
  // out-of-range reads give their defaults, and the session line never shows in Input.
  void commandMembersReadTheLastReply() {
    TServerWorld w;
    // The reply has two fields and two records, counted from 0. So field 2 and field -1 give empty
    // text, the unknown name gives index -1, and record 2 gives Null. FieldValue(1, 'Item') is
    // South and Value(0, 1) is 7. After Clear the record count is 0.
    QVERIFY(w.Run(
        {"Log(VarToStr(CommandItems.Run('SHOW ITEMS' + #13#10 + 'DIMENSION=[Product]')));", "Log(CommandItems.Input);",
         "Log(IntToStr(CommandItems.FieldCount) + ' ' + "
         "IntToStr(CommandItems.RecordCount));",
         "Log(CommandItems.FieldName(1) + ' ' + CommandItems.FieldType(1) + ' [' + CommandItems.FieldName(2) + "
         "'] [' + CommandItems.FieldType(-1) + ']');",
         "Log(IntToStr(CommandItems.FieldIndex(' number ')) + ' ' + IntToStr(CommandItems.FieldIndex('x')));",
         "Log(VarToStr(CommandItems.FieldValue(1, 'Item')) + ' ' + VarToStr(CommandItems.Value(0, 1)));",
         "if VarIsNull(CommandItems.Value(2, 0)) and VarIsNull(CommandItems.FieldValue(0, 'x')) then "
         "Log('null');",
         "Log(CommandItems.Output);", "CommandItems.Clear;", "Log(IntToStr(CommandItems.RecordCount));",
         "Log(VarToStr(CommandItems.RunNoMessage));"}));
    QCOMPARE(w.Calls,
             (QStringList{"Log:True", "Log:SHOW ITEMS\r\nDIMENSION=[Product]", "Log:2 2", "Log:Number Integer [] []",
                          "Log:1 -1", "Log:South 7", "Log:null", "Log:OK\r\n", "Log:0", "Log:True"}));
    // Two identical requests: the first from Run with its argument, the second from RunNoMessage
    // without one, which sends the text that Run had stored.
    QCOMPARE(Joined(w.Server.Take()),
             (QStringList{"SHOW ITEMS|DIMENSION=[Product]", "SHOW ITEMS|DIMENSION=[Product]"}));
    QCOMPARE(w.Frame->FindComponent("CommandItems")->Value("Text").toStringList(),
             (QStringList{"SHOW ITEMS", "DIMENSION=[Product]"}));
    // A refused command: false, and the message goes to the user only with Run.
    w.Server.Fail("SHOW ITEMS", "Error: Unknown dimension.");
    w.Calls.clear();
    // RunNoMessage gives False and leaves the server's message in Output; the prompt stays empty
    // until Run is used below.
    QVERIFY(w.Run({"Log(VarToStr(CommandItems.RunNoMessage));", "Log(CommandItems.Output);"}));
    QCOMPARE(w.Calls, (QStringList{"Log:False", "Log:Error: Unknown dimension.\r\n"}));
    QVERIFY(w.Server.Prompt.Messages.isEmpty());
    QVERIFY(w.Run({"CommandItems.Run;"}));
    QCOMPARE(w.Server.Prompt.Messages.size(), 1);
    // What a script sees of a request never holds a password.
    w.Calls.clear();
    QVERIFY(w.Run({"CommandItems.RunNoMessage('EDIT PASSWORD' + #13#10 + 'OLD=mork' + #13#10 + 'NEW=vuro');",
                   "Log(CommandItems.Input);"}));
    // The names of the parameters stay readable and their values are masked, for the old password
    // and the new one alike.
    QCOMPARE(w.Calls, QStringList{"Log:EDIT PASSWORD\r\nOLD=****\r\nNEW=****"});
    w.Server.Take();
  }

  // A member of another kind's class is a run-time error reported with its row.
  void membersOfAnotherClassAreErrors() {
    TServerWorld w;
    // The first line is valid and the second calls a command's member on a filter, so the kept row
    // shows that the error is tied to its own line.
    QVERIFY(!w.Run({"Log('a');", "FilterRegion.RunNoMessage;"}));
    QCOMPARE(w.Main->ErrorRow(), 2);
    QVERIFY(!w.Run({"CommandItems.Values := 'x';"}));
  }

  // The demonstration's start worksheet: its button names the script, the script reads and
  // writes back as the file holds it, and its run selects the first region the server gives.
  void theDemonstrationsButtonRunsItsScript() {
    QFile file(ZELQ_DEMO_SOURCE_DIR "/Files/Studio/Start");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    TWorld w;
    filters::test::TScriptedServer server;
    QString error;
    QVERIFY2(w.Frame->FromText(text, &error), qPrintable(error));
    // Cuts out the script's object, from its opening line to the "end" with the same indentation
    // of two blanks. The file uses CRLF line ends, so the search text does too.
    auto section = [](const QString& iText) {
      const qsizetype from = iText.indexOf("  object ScriptRegions: TIntScript");
      return iText.mid(from, iText.indexOf("\r\n  end\r\n", from) - from);
    };
    // Without this check two empty sections would compare as equal, and a renamed script would go
    // unnoticed.
    QVERIFY(!section(text).isEmpty());
    QCOMPARE(section(w.Frame->ToText()), section(text));
    TComponent* button = w.Frame->FindComponent("ButtonRegions");
    QVERIFY(button);
    QCOMPARE(button->Value("Action").toString(), QString("baScript"));
    // With the action baScript, the button's first parameter is the name of the script to run.
    auto* script = qobject_cast<TIntScript*>(w.Frame->FindComponent(button->Value("Parameter1").toString()));
    QVERIFY(script);
    server.Answer("SHOW ITEMS", filters::test::ItemsTable({{"Germany"}, {"France"}, {"Spain"}}));
    QVERIFY2(script->Run(), qPrintable(script->ErrorMessage()));
    // The server answers with three regions; the script picks the first and reports the number of
    // them.
    QCOMPARE(w.Frame->FindComponent("FilterRegion")->Value("Items").toStringList(), QStringList{"Germany=Germany"});
    // A selection is no design change.
    QVERIFY(!w.Frame->Modified());
    QCOMPARE(w.Calls, QStringList{"Output:3 regions"});
    // The gauge's scales and ranges: a digital scale reads 0 and has no ranges, bad indexes
    // read 0 and ignore writes.
    w.Calls.clear();
    // The first log reads three scales, maximum 0 for the digital scale 1, no ranges there, three
    // ranges on scale 0 and none for the bad index 9. Of the writes, only the maximum 250 and the
    // end 90 take effect. Scale 1 still reads 0, and range 3 is past the last of three, so it
    // reads 0 too.
    script->SetValue(
        "SourceCode",
        QStringList{"Log(IntToStr(GaugeSales.ScaleCount) + ' ' + FloatToStr(GaugeSales.ScaleMax[1]) + ' ' + "
                    "IntToStr(GaugeSales.RangeCount(1)) + ' ' + IntToStr(GaugeSales.RangeCount(0)) + ' ' + "
                    "IntToStr(GaugeSales.RangeCount(9)));",
                    "GaugeSales.ScaleMax[1] := 5; GaugeSales.ScaleMax[9] := 5; GaugeSales.ScaleMax[0] := 250;",
                    "GaugeSales.RangeEnd[0, 1] := 90; GaugeSales.RangeEnd[0, 3] := 1;",
                    "Log(FloatToStr(GaugeSales.ScaleMax[0]) + ' ' + FloatToStr(GaugeSales.ScaleMax[1]) + ' ' + "
                    "FloatToStr(GaugeSales.RangeStart[0, 1]) + '-' + FloatToStr(GaugeSales.RangeEnd[0, 1]) + ' ' + "
                    "FloatToStr(GaugeSales.RangeEnd[0, 3]) + ' ' + FloatToStr(GaugeSales.RangeStart[1, 0]));"});
    QVERIFY2(script->Run(), qPrintable(script->ErrorMessage()));
    QCOMPARE(w.Calls, (QStringList{"Log:3 0 0 3 0", "Log:250 0 60-90 0 0"}));
  }

  // The string list's edge cases, the same in both languages: out-of-range lines and indexes,
  // the splits, files that do not exist or lie outside the allowed folders, the default coding.
  void stringListsInBothLanguages() {
    QTemporaryDir dir;
    // One expected text for both languages. "a;;b;" splits into a, empty, b, empty, thus four
    // lines. In the last case "201" is the value 2, index 0 for the name and index 1 for the whole
    // line, each found regardless of case.
    struct Case {
      const char* name;
      const char* pascal;
      const char* basic;
      const char* logged;
    } const cases[] = {
        {"lines out of range",
         "l.Add('a'); l.Add('b'); l.Line[-1] := 'x'; l.Line[2] := 'y'; Log(l.Line[-1] + '|' + l.Line[2] + '|' + "
         "l.Text);",
         "l.Add \"a\" : l.Add \"b\" : l.Line(-1) = \"x\" : l.Line(2) = \"y\" : Log l.Line(-1) & \"|\" & l.Line(2) & "
         "\"|\" & l.Text",
         "||a\r\nb\r\n"},
        {"delete and insert",
         "l.Add('a'); l.Delete(5); l.Delete(-1); l.Insert(-5, 'top'); l.Insert(1000, 'end'); Log(l.Text);",
         "l.Add \"a\" : l.Delete 5 : l.Delete -1 : l.Insert -5, \"top\" : l.Insert 1000, \"end\" : Log l.Text",
         "top\r\na\r\nend\r\n"},
        {"split", "l.FromString('a;;b;', ';'); Log(IntToStr(l.Count) + ':' + l.Text);",
         "l.FromString \"a;;b;\", \";\" : Log IntToStr(l.Count) & \":\" & l.Text", "4:a\r\n\r\nb\r\n\r\n"},
        {"split without empties", "l.FromString('a;;b;', ';', False, False, True); Log(l.Text);",
         "l.FromString \"a;;b;\", \";\", False, False, True : Log l.Text", "a\r\nb\r\n"},
        {"separator in another case", "l.FromString('oneXtwoxthree', 'x'); Log(IntToStr(l.Count));",
         "l.FromString \"oneXtwoxthree\", \"x\" : Log IntToStr(l.Count)", "3"},
        {"quoted", "l.FromQuotedString('\"a;b\";c', ';'); Log(l.Line[0] + '|' + l.Line[1]);",
         "l.FromQuotedString \"\"\"a;b\"\";c\", \";\" : Log l.Line(0) & \"|\" & l.Line(1)", "a;b|c"},
        {"a missing file empties", "l.Add('a'); l.LoadFromFile(TempDirectory + '/none.txt'); Log(IntToStr(l.Count));",
         "l.Add \"a\" : l.LoadFromFile TempDirectory & \"/none.txt\" : Log IntToStr(l.Count)", "0"},
        {"outside the folders",
         "l.Add('a'); l.SaveToFile('/tmp/../etc/zelq.txt'); l.LoadFromFile('/etc/hostname'); Log(IntToStr(l.Count));",
         "l.Add \"a\" : l.SaveToFile \"/tmp/../etc/zelq.txt\" : l.LoadFromFile \"/etc/hostname\" : Log "
         "IntToStr(l.Count)",
         "0"},
        {"names and values",
         "l.Add('A=1'); l.Add('b=2'); Log(l.Value('B') + IntToStr(l.IndexOfName('a')) + IntToStr(l.IndexOf('B=2')));",
         "l.Add \"A=1\" : l.Add \"b=2\" : Log l.Value(\"B\") & IntToStr(l.IndexOfName(\"a\")) & "
         "IntToStr(l.IndexOf(\"B=2\"))",
         "201"},
    };
    for (const Case& c : cases)
      for (const bool basic : {false, true}) {
        TWorld w;
        // The documents and the temporary folder are both the test's own folder, so scripts may
        // read and write there and nowhere else on the disk.
        ScriptEnvironment().Settings = [&dir] {
          return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path());
        };
        // The case holds just the statements. Pascal needs the declaration and the begin and end
        // around them, while Basic takes them as one line separated by colons.
        const QString body =
            basic ? QString("Dim l\nSet l = TStrings.Create\n") + c.basic
                  : QString("var l: TStrings;\nbegin\n  l := TStrings.Create;\n  ") + c.pascal + "\nend.";
        TIntScript* s = w.Script(body.split('\n'), basic ? "laBasic" : "laPascal");
        QVERIFY2(s->RunScript(), qPrintable(QString(c.name) + (basic ? " (Basic): " : ": ") + s->ErrorMessage()));
        QCOMPARE(w.Calls, QStringList{QString("Log:") + c.logged});
      }
    // The path began in the temporary folder and left it through "..", so it has to be judged by
    // where it leads. The refused load emptied the list, as one from a missing file does.
    QVERIFY(!QFile::exists("/etc/zelq.txt"));
    // SaveToFile without a coding writes UTF-8 with its byte order mark; a component's line list
    // is a string list whose changes the component takes.
    TWorld w;
    ScriptEnvironment().Settings = [&dir] { return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path()); };
    auto* command = w.Frame->CreateComponent("TIntCommand", *w.Frame);
    // The first two lines change the component's own list, and the third writes that list to a
    // file. The value read from the component afterwards shows that the changes arrived there.
    TIntScript* s = w.Script({"Command.Text.Add('SHOW ITEMS');", "Command.Text.Add('DIMENSION=[Größe]');",
                              "Command.Text.SaveToFile(DocumentsDirectory + '/out.txt');"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(command->Value("Text").toStringList(), (QStringList{"SHOW ITEMS", "DIMENSION=[Größe]"}));
    QFile out(dir.path() + "/out.txt");
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The file starts with the three bytes of the UTF-8 mark and has CRLF after each line. The "e"
    // is written as \x65 because a plain one would be read as part of the escape before it.
    QCOMPARE(out.readAll(), QByteArray("\xEF\xBB\xBFSHOW ITEMS\r\nDIMENSION=[Gr\xC3\xB6\xC3\x9F\x65]\r\n"));
  }

  // Run of a script component: another one runs and gives its result, the running one gives
  // false and is not started again; a container runs the scripts it names.
  void scriptsRunByTheirMember() {
    TWorld w;
    // Other runs while Main does, so its own call of Main gives False, yet Other itself ends well
    // and gives True. Broken does not compile and gives False, without stopping Main.
    TIntScript* main = w.Script(
        {"Log('main ' + VarToStr(Other.Run) + ' ' + VarToStr(Broken.Run));", "Log('again ' + VarToStr(Other.Run));"},
        "laPascal", "Main");
    w.Script({"Log('other');", "Log('nested ' + VarToStr(Main.Run));"}, "laPascal", "Other");
    w.Script({"x := ;"}, "laPascal", "Broken");
    QVERIFY2(main->RunScript(), qPrintable(main->ErrorMessage()));
    // The filter leaves out the report of Broken's error, which is recorded as output and not as a
    // log line.
    QCOMPARE(w.Calls.filter("Log:"), (QStringList{"Log:other", "Log:nested False", "Log:main True False", "Log:other",
                                                  "Log:nested False", "Log:again True"}));
    w.Calls.clear();
    auto* container = w.Frame->CreateComponent("TIntContainer", *w.Frame);
    container->SetValue("Objects", QStringList{"// first the other", "Other", "Main"});
    // Now Other is the outer one: it starts Main, for which Other.Run and Broken.Run are both
    // False, and Main still ends with True. The fifth line is the start of the container's second
    // script, Main, which can run Other again.
    QVERIFY(RunComponent(container));
    // The container's Other runs Main, which finds Other running; then the container's Main.
    QCOMPARE(w.Calls.filter("Log:").mid(0, 5),
             (QStringList{"Log:other", "Log:main False False", "Log:again False", "Log:nested True", "Log:other"}));
  }

  // A password property reads as empty text, whatever it holds.
  void passwordsReadEmpty() {
    TWorld w;
    TComponent* mail = w.Frame->CreateComponent("TIntMail", *w.Frame);
    // The write is accepted; it is the reading by a script that gives nothing.
    QVERIFY(mail->SetValue("Password", "secret"));
    TIntScript* s = w.Script({"Log('[' + Mail.Password + ']');"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(w.Calls, QStringList{"Log:[]"});
  }

  // The page control's pages by index and by caption; what no page has leaves the page shown.
  void tabsByIndexAndCaption() {
    TWorld w;
    QString error;
    QVERIFY2(w.Frame->FromText(R"(object Frame_1: TIntFrame
  object Tabs: TIntPageControl
    ActivePage = PageOne
    object PageOne: TIntPage
      Caption = 'One'
    end
    object PageTwo: TIntPage
      Caption = 'Second Page'
    end
  end
end
)",
                               &error),
             qPrintable(error));
    // Starts on page 0, "One". An unknown caption changes nothing, a known one is found in spite
    // of blanks and case, and the indexes 5 and -1 leave the second page shown. Index 0 returns to
    // the first.
    TIntScript* s =
        w.Script({"Log(IntToStr(Tabs.TabIndex) + Tabs.TabName);", "Tabs.TabName := 'Nowhere';", "Log(Tabs.TabName);",
                  "Tabs.TabName := '  second PAGE ';", "Log(IntToStr(Tabs.TabIndex));", "Tabs.TabIndex := 5;",
                  "Tabs.TabIndex := -1;", "Log(Tabs.TabName);", "Tabs.TabIndex := 0;", "Log(Tabs.TabName);"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(w.Calls, (QStringList{"Log:0One", "Log:One", "Log:1", "Log:Second Page", "Log:One"}));
  }

  // An image takes a picture file inside the allowed folders, the placeholder for one that is
  // no picture or lies outside, and on Clear; a tile's lines by its file.
  void imagesAndTilesByTheirMembers() {
    QTemporaryDir dir;
    // The size of 40 by 30 serves as the mark by which the loaded picture is told from the
    // placeholder.
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.path() + "/red.png"));
    QFile bad(dir.path() + "/bad.png");
    // The name says PNG but the content is text, so the file must be judged by what it holds.
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("no picture") > 0);
    bad.close();
    TWorld w;
    ScriptEnvironment().Settings = [&dir] { return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path()); };
    QString error;
    QVERIFY2(w.Frame->FromText(R"(object Frame_1: TIntFrame
  object ImageLogo: TIntImage
  end
  object ChartRegions: TIntChart
    object ChartRegionsView: TIntChartView
      Title.Text = 'Regions'
    end
  end
  object MultiRegions: TIntMultiChart
  end
  object Tiles: TIntTiles
    object TileSales: TIntTilesItem
      FileName = 'Studio\Sales'
      Text1.Value = 'Revenue'
    end
  end
end
)",
                               &error),
             qPrintable(error));
    TComponent* image = w.Frame->FindComponent("ImageLogo");
    // Decodes the stored bytes at every call, so it gives the size of the picture the component
    // holds at that time.
    auto size = [&] { return QImage::fromData(image->Value("Picture").toByteArray()).size(); };
    const QSize placeholder = components::MissingImagePicture().size();
    // The last case first loads the good picture, so that Clear has something to replace. The
    // third names a path that leaves the folder through "..".
    struct Case {
      QString source;
      QSize size;
    } const cases[] = {
        {"ImageLogo.LoadFromFile(DocumentsDirectory + '/red.png');", QSize(40, 30)},
        {"ImageLogo.LoadFromFile(DocumentsDirectory + '/bad.png');", placeholder},
        {"ImageLogo.LoadFromFile('" + dir.path() + "/../' + 'x/red.png');", placeholder},
        {"ImageLogo.LoadFromFile(DocumentsDirectory + '/red.png'); ImageLogo.Clear;", placeholder},
    };
    for (const Case& c : cases) {
      TIntScript* s = w.Script({c.source});
      QVERIFY2(s->RunScript(), qPrintable(c.source + ": " + s->ErrorMessage()));
      QCOMPARE(size(), c.size);
      // The script is deleted again so that scripts do not pile up in the one frame that all cases
      // share.
      w.Frame->DeleteComponent(s);
    }
    // Tiles are found by their file name, regardless of blanks around it and of case. An unknown
    // file gives empty text, so nothing follows the bar in "Revenue|".
    TIntScript* s = w.Script({"Log(Tiles.GetText1(' studio\\sales ') + '|' + Tiles.GetText1('Studio\\Other'));",
                              "Tiles.SetText3('Studio\\Sales', 'third');", "Log(Tiles.GetText3('Studio\\Sales'));"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(w.Calls, (QStringList{"Log:Revenue|", "Log:third"}));
    // The chart view's title as one text (its holder's name reaches the view), the multi
    // chart's as lines.
    w.Calls.clear();
    // Title is read through the chart and written through its view. The multi chart's title is a
    // list of lines, so it reads back with CRLF after each.
    s->SetValue("SourceCode",
                QStringList{"Log(ChartRegions.Title);", "ChartRegionsView.Title := 'By region';",
                            "MultiRegions.Title := 'One' + #13#10 + 'Two' + #13#10;", "Log(MultiRegions.Title);"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(w.Calls, (QStringList{"Log:Regions", "Log:One\r\nTwo\r\n"}));
    QCOMPARE(w.Frame->FindComponent("ChartRegionsView")->Value("Title.Text").toString(), QString("By region"));
  }

  // A memory table takes another dataset's fields and records, walks them with its cursor and
  // exports them inside the allowed folders; outside, the export fails as exports do.
  void memoryTablesCopyWalkAndExport() {
    QTemporaryDir dir;
    TWorld w;
    ScriptEnvironment().Settings = [&dir] { return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path()); };
    QString error;
    QVERIFY2(w.Frame->FromText(R"(object Frame_1: TIntFrame
  object Source: TIntLocalTable
    object SourceRegion: TStringField
      FieldName = 'Region'
      Size = 20
    end
  end
  object Copy: TIntLocalTable
  end
end
)",
                               &error),
             qPrintable(error));
    auto* source = qobject_cast<TIntLocalTable*>(w.Frame->FindComponent("Source"));
    // Run comes before AppendRecord, and its result is checked so that a table that does not open
    // ends the test here.
    QVERIFY(source && source->Run());
    for (const char* region : {"North", "South", "East"})
      QVERIFY(source->AppendRecord({client::TValue(std::string(region))}));
    // Copying the table onto itself must not lose or double its records, hence the count of 3. The
    // loop leaves the cursor at the end, and Locate then finds "South" from "south".
    TIntScript* s =
        w.Script({"Copy.CopyData(Source);", "Copy.CopyData(Copy);", "Log(IntToStr(Copy.RecordCount));", "Copy.First;",
                  "while not Copy.Eof do begin Log(Copy.ValueAsString['region']); Copy.Next; end;",
                  "if Copy.Locate('Region', 'south') then Log('at ' + Copy.Value['Region']);",
                  "Copy.Export(DocumentsDirectory + '/copy.csv');"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QCOMPARE(w.Calls, (QStringList{"Log:3", "Log:North", "Log:South", "Log:East", "Log:at South"}));
    QFile csv(dir.path() + "/copy.csv");
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(csv.readAll()).contains("South"));
    // A refused export is a script error: the run fails, and the message names the path as the
    // script wrote it.
    s->SetValue("SourceCode", QStringList{"Copy.Export('/tmp/../etc/copy.csv');"});
    QVERIFY(!s->RunScript());
    QCOMPARE(s->ErrorMessage(), QString("Unable to export file \"/tmp/../etc/copy.csv\"."));
  }

  // A memory table's records edited by a script in both languages: new records at the end or
  // before the current one, edits stored by Post or by moving on, dropped by Cancel, deletes;
  // writes outside an edit and edits of a query are script errors; CopyFields takes the other
  // dataset's current record.
  void memoryTablesEditedInBothLanguages() {
    // "records" is the Region column after the run, joined by "|". A leading "!" in "logged" marks
    // a run that must fail with the text after it.
    struct Case {
      const char* name;
      const char* pascal;
      const char* basic;
      const char* records;
      const char* logged;  // or the error message of the failed run
    } const cases[] = {
        {"append", "T.Append; T.Value['Region'] := 'West'; T.Post; Log(IntToStr(T.RecordCount) + T.Value['region']);",
         "T.Append : T.Value(\"Region\") = \"West\" : T.Post : Log IntToStr(T.RecordCount) & T.Value(\"region\")",
         "North|South|East|West", "4West"},
        {"insert before the current",
         "T.Next; T.Insert; T.ValueAsString['Region'] := 'Mid'; T.Post; Log(T.Value['Region']);",
         "T.Next : T.Insert : T.ValueAsString(\"Region\") = \"Mid\" : T.Post : Log T.Value(\"Region\")",
         "North|Mid|South|East", "Mid"},
        {"cancel drops the edit",
         "T.Edit; T.Value['Region'] := 'X'; Log(T.Value['Region']); T.Cancel; Log(T.Value['Region']);",
         "T.Edit : T.Value(\"Region\") = \"X\" : Log T.Value(\"Region\") : T.Cancel : Log T.Value(\"Region\")",
         "North|South|East", "X,North"},
        {"moving on stores the edit", "T.Edit; T.Value['Region'] := 'N2'; T.Next; Log(T.Value['Region']);",
         "T.Edit : T.Value(\"Region\") = \"N2\" : T.Next : Log T.Value(\"Region\")", "N2|South|East", "South"},
        {"delete the last", "T.Last; T.Delete; Log(T.Value['Region']); T.First; T.Delete; Log(T.Value['Region']);",
         "T.Last : T.Delete : Log T.Value(\"Region\") : T.First : T.Delete : Log T.Value(\"Region\")", "South",
         "South,South"},
        {"delete while inserting drops the new record", "T.Append; T.Value['Region'] := 'W'; T.Delete; T.Post;",
         "T.Append : T.Value(\"Region\") = \"W\" : T.Delete : T.Post", "North|South|East", ""},
        {"unknown fields are ignored", "T.Edit; T.Value['Nowhere'] := 'x'; T.Post; Log(T.Value['Nowhere'] + '.');",
         "T.Edit : T.Value(\"Nowhere\") = \"x\" : T.Post : Log T.Value(\"Nowhere\") & \".\"", "North|South|East", "."},
        {"copy the current record of another dataset",
         "Other.Locate('Region', 'two'); T.Append; T.CopyFields(Other); T.CopyFields(T); T.Post;",
         "Other.Locate \"Region\", \"two\" : T.Append : T.CopyFields Other : T.CopyFields T : T.Post",
         "North|South|East|Two", ""},
        {"a write outside an edit", "T.Value['Region'] := 'X';", "T.Value(\"Region\") = \"X\"", "North|South|East",
         "!Dataset not in edit or insert mode"},
        {"copy fields outside an edit", "T.CopyFields(Other);", "T.CopyFields Other", "North|South|East",
         "!Dataset not in edit or insert mode"},
        {"a query is read only", "Query.Append;", "Query.Append", "North|South|East",
         "!Cannot modify a read-only dataset."},
    };
    // Each case starts from North, South, East with the cursor on North. For "delete the last",
    // removing East makes South current; then First goes to North, and removing that makes South
    // current again. So "South" is logged twice and is the one record left.
    for (const Case& c : cases)
      for (const bool basic : {false, true}) {
        const QString name = QString(c.name) + (basic ? " (Basic)" : "");
        TWorld w;
        QString error;
        QVERIFY2(w.Frame->FromText(R"(object Frame_1: TIntFrame
  object T: TIntLocalTable
    object TRegion: TStringField
      FieldName = 'Region'
      Size = 20
    end
  end
  object Other: TIntLocalTable
    object OtherRegion: TStringField
      FieldName = 'REGION'
      Size = 20
    end
  end
  object Query: TIntADOQuery
  end
end
)",
                                   &error),
                 qPrintable(error));
        auto* table = qobject_cast<TIntLocalTable*>(w.Frame->FindComponent("T"));
        auto* other = qobject_cast<TIntLocalTable*>(w.Frame->FindComponent("Other"));
        QVERIFY(table && table->Run() && other && other->Run());
        for (const char* region : {"North", "South", "East"})
          QVERIFY(table->AppendRecord({client::TValue(std::string(region))}));
        // The field of this table is called REGION, and the table tested has Region; CopyFields
        // has to match them regardless of case. The case that uses it locates "two" first, so it
        // is Two that is copied and not the first record.
        for (const char* region : {"One", "Two"}) QVERIFY(other->AppendRecord({client::TValue(std::string(region))}));
        TIntScript* s = w.Script(QString(basic ? c.basic : c.pascal).split('\n'), basic ? "laBasic" : "laPascal");
        const QString expected = c.logged;
        if (expected.startsWith('!')) {
          QVERIFY2(!s->RunScript(), qPrintable(name));
          // The message must match exactly, without the "!" that marks the case.
          QCOMPARE(s->ErrorMessage(), expected.mid(1));
        } else {
          QVERIFY2(s->RunScript(), qPrintable(name + ": " + s->ErrorMessage()));
          QStringList logged;
          for (const QString& call : w.Calls) logged << call.mid(4);
          QCOMPARE(logged.join(','), expected);
        }
        QStringList records;
        const client::TCommandTable& t = table->DatasetTable();
        // Checked after failed runs too: a write that was refused must have left the three records
        // as they were.
        for (int r = 0; r < t.RecordCount(); ++r) records << QString::fromStdString(t.Value(r, 0).AsString());
        QVERIFY2(records.join('|') == c.records, qPrintable(name + ": " + records.join('|')));
      }
  }

  // A spreadsheet's cells by sheet, row and column in both languages: cells never entered, text
  // entered as typed (a formula by "="), sheet indexes that are not valid, the used size, and an
  // import from outside the allowed folders.
  void spreadsheetCellsInBothLanguages() {
    // Cells are addressed by sheet, row and column from 0, so the first cell is A1. With 2 in it,
    // "=A1*3" gives 6. Text entered at row 2 and column 3 makes the used size 3 rows by 4 columns.
    // A sheet index that is not valid reads as Null, or as -1 for a size, and ignores writes.
    struct Case {
      const char* name;
      const char* pascal;
      const char* basic;
      const char* logged;  // or the error message of the failed run
    } const cases[] = {
        {"never entered",
         "Log(VarToStr(VarIsNull(S.Cell[0, 5, 5])) + FloatToStr(S.CellAsFloat[0, 5, 5]) + '[' + S.CellAsString[0, 5, "
         "5] "
         "+ ']');",
         "Log VarToStr(VarIsNull(S.Cell(0, 5, 5))) & FloatToStr(S.CellAsFloat(0, 5, 5)) & \"[\" & "
         "S.CellAsString(0, 5, 5) & \"]\"",
         "True0[]"},
        {"a formula",
         "S.Cell[0, 0, 0] := '2'; S.CellAsString[0, 1, 0] := '=A1*3'; Log(FloatToStr(S.CellAsFloat[0, 1, 0]));",
         "S.Cell(0, 0, 0) = \"2\" : S.CellAsString(0, 1, 0) = \"=A1*3\" : Log FloatToStr(S.CellAsFloat(0, 1, 0))", "6"},
        {"a text", "S.CellAsFloat[0, 0, 0] := 'abc'; Log(S.Cell[0, 0, 0] + FloatToStr(S.CellAsFloat[0, 0, 0]));",
         "S.CellAsFloat(0, 0, 0) = \"abc\" : Log S.Cell(0, 0, 0) & FloatToStr(S.CellAsFloat(0, 0, 0))", "abc0"},
        {"sheets that are not valid",
         "S.Cell[1, 0, 0] := 'x'; S.Cell[-1, 0, 0] := 'x'; Log(VarToStr(VarIsNull(S.Cell[1, 0, 0])) + "
         "IntToStr(S.TableRows(S.TableCount)) + IntToStr(S.TableColumns(-1)));",
         "S.Cell(1, 0, 0) = \"x\" : S.Cell(-1, 0, 0) = \"x\" : Log VarToStr(VarIsNull(S.Cell(1, 0, 0))) & "
         "IntToStr(S.TableRows(S.TableCount)) & IntToStr(S.TableColumns(-1))",
         "True-1-1"},
        {"the used size",
         "Log(IntToStr(S.TableRows(0))); S.Cell[0, 2, 3] := 'x'; Log(IntToStr(S.TableCount) + ' ' + "
         "IntToStr(S.TableRows(0)) + ' ' + IntToStr(S.TableColumns(0)));",
         "Log IntToStr(S.TableRows(0)) : S.Cell(0, 2, 3) = \"x\" : Log IntToStr(S.TableCount) & \" \" & "
         "IntToStr(S.TableRows(0)) & \" \" & IntToStr(S.TableColumns(0))",
         "0,1 3 4"},
        {"switched off and on",
         "S.Active := False; Log(VarToStr(S.Active)); S.Active := True; Log(VarToStr(S.Active));",
         "S.Active = False : Log VarToStr(S.Active) : S.Active = True : Log VarToStr(S.Active)", "False,True"},
        {"an import from outside", "S.Import('/tmp/../etc/book.xlsx');", "S.Import \"/tmp/../etc/book.xlsx\"",
         "!Unable to import file \"/tmp/../etc/book.xlsx\"."},
    };
    QTemporaryDir dir;
    for (const Case& c : cases)
      for (const bool basic : {false, true}) {
        const QString name = QString(c.name) + (basic ? " (Basic)" : "");
        TWorld w;
        ScriptEnvironment().Settings = [&dir] {
          return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path());
        };
        // Created under the short name that the scripts in the table use.
        auto* sheet = qobject_cast<TIntSpreadSheet*>(w.Frame->CreateComponent("TIntSpreadSheet", *w.Frame, "S"));
        QVERIFY(sheet);
        TIntScript* s = w.Script(QString(basic ? c.basic : c.pascal).split('\n'), basic ? "laBasic" : "laPascal");
        const QString expected = c.logged;
        if (expected.startsWith('!')) {
          QVERIFY2(!s->RunScript(), qPrintable(name));
          QCOMPARE(s->ErrorMessage(), expected.mid(1));
          // A run that must fail is finished here; its message has been compared and there is no
          // log to look at.
          continue;
        }
        QVERIFY2(s->RunScript(), qPrintable(name + ": " + s->ErrorMessage()));
        QStringList logged;
        for (const QString& call : w.Calls) logged << call.mid(4);
        QVERIFY2(logged.join(',') == expected, qPrintable(name + ": " + logged.join(',')));
      }
    // What a script enters is the workbook's: a formula stays one and the worksheet keeps it.
    TWorld w;
    auto* sheet = qobject_cast<TIntSpreadSheet*>(w.Frame->CreateComponent("TIntSpreadSheet", *w.Frame, "S"));
    // Row 0, column 1 is B1 and receives the text "4", which the formula one row below uses as a
    // number: 4 + 1 = 5.
    TIntScript* s = w.Script({"S.Cell[0, 0, 1] := '4'; S.Cell[0, 1, 1] := '=B1+1';"});
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QVERIFY(sheet->Book().HasFormula(0, 1, 1));
    QCOMPARE(sheet->Book().Value(0, 1, 1).Number(), 5.0);
    // The Data row is what the worksheet's text would carry, so it must no longer be empty after
    // the script's writes.
    QVERIFY(!sheet->Value("Data").toByteArray().isEmpty());
  }

  // Exports and PDF files of the visual kinds in their own formats, only inside the allowed
  // folders; outside, nothing is written and the export fails as exports do.
  void visualKindsExportAndWritePdf() {
    QTemporaryDir dir;
    // A case names either the file it writes or the error it ends with. "DIR" in an error is
    // replaced by the test's folder, whose path is known only at run time.
    struct Case {
      const char* source;
      const char* file;    // written inside the folder, empty: none
      const char* starts;  // its first bytes
      const char* error;   // of the failed run, empty: none
    } const cases[] = {
        {"S.Cell[0, 0, 0] := 'Region'; S.Export(DocumentsDirectory + '/sheet.csv');", "sheet.csv", "Region", ""},
        {"S.Export(DocumentsDirectory + '/sheet.xlsx');", "sheet.xlsx", "PK", ""},
        {"S.PDF(DocumentsDirectory + '/sheet.pdf', 'Title=Sales');", "sheet.pdf", "%PDF", ""},
        {"R.Export(DocumentsDirectory + '/text.html');", "text.html", "<", ""},
        {"R.PDF(DocumentsDirectory + '/text.pdf');", "text.pdf", "%PDF", ""},
        {"F.PDF(DocumentsDirectory + '/flow.pdf');", "flow.pdf", "%PDF", ""},
        {"M.Export(DocumentsDirectory + '/map.bmp');", "map.bmp", "BM", ""},
        {"M.PDF(DocumentsDirectory + '/map.pdf');", "map.pdf", "%PDF", ""},
        {"M.Export(DocumentsDirectory + '/map.png');", "", "", "Unable to export file \"DIR/map.png\"."},
        {"S.Export('/tmp/../etc/sheet.csv');", "", "", "Unable to export file \"/tmp/../etc/sheet.csv\"."},
        {"R.PDF('/etc/text.pdf');", "", "", "Unable to export file \"/etc/text.pdf\"."},
        {"F.Export(DocumentsDirectory + '/flow.txt');", "", "", "Unknown member 'export' of class TIntFlowChart"},
    };
    // All cases write into one folder, under different names, so a file found there belongs to its
    // own case.
    for (const Case& c : cases) {
      TWorld w;
      ScriptEnvironment().Settings = [&dir] { return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path()); };
      for (const auto& [kind, name] :
           {std::pair{"TIntSpreadSheet", "S"}, {"TIntRichEdit", "R"}, {"TIntFlowChart", "F"}, {"TIntMapChart", "M"}})
        QVERIFY(w.Frame->CreateComponent(kind, *w.Frame, name));
      TIntScript* s = w.Script({c.source});
      const bool ok = s->RunScript();
      // An empty error text means that the run must succeed; any other means that it must fail.
      QVERIFY2(ok == !*c.error, qPrintable(QString(c.source) + ": " + s->ErrorMessage()));
      if (*c.error)
        QVERIFY2(s->ErrorMessage().startsWith(QString(c.error).replace("DIR", dir.path())),
                 qPrintable(s->ErrorMessage()));
      if (!*c.file) continue;
      QFile file(dir.path() + "/" + c.file);
      QVERIFY2(file.open(QIODevice::ReadOnly), c.file);
      // The first bytes show the real format and not just the extension: "%PDF" for PDF, "PK" for
      // the ZIP container of an xlsx file, "BM" for a bitmap.
      QVERIFY2(file.readAll().startsWith(c.starts), c.file);
    }
    QVERIFY(!QFile::exists("/etc/sheet.csv") && !QFile::exists("/etc/text.pdf"));
    // A view exports and prints through the grid that holds it, reached under either name.
    {
      TServerWorld w;
      ScriptEnvironment().Settings = [&dir] { return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path()); };
      // The CSV is asked of the view and the PDF of the table that holds it, so both names must
      // lead to the same export.
      QVERIFY(w.Run({"ViewSales.Active := True;", "ViewSales.Export(DocumentsDirectory + '/sales.csv');",
                     "TableSales.PDF(DocumentsDirectory + '/sales.pdf');"}));
      QFile csv(dir.path() + "/sales.csv");
      QVERIFY(csv.open(QIODevice::ReadOnly));
      const QString rows = QString::fromUtf8(csv.readAll());
      QVERIFY2(rows.contains("Region") && rows.contains("North") && rows.contains("South"), qPrintable(rows));
      QFile pdf(dir.path() + "/sales.pdf");
      QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(4) == "%PDF");
    }
    // The same in Basic.
    TWorld w;
    ScriptEnvironment().Settings = [&dir] { return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path()); };
    QVERIFY(w.Frame->CreateComponent("TIntSpreadSheet", *w.Frame, "S"));
    TIntScript* s = w.Script(
        {"S.PDF DocumentsDirectory & \"/basic.pdf\"", "S.Export DocumentsDirectory & \"/basic.csv\""}, "laBasic");
    QVERIFY2(s->RunScript(), qPrintable(s->ErrorMessage()));
    QVERIFY(QFile::exists(dir.path() + "/basic.pdf") && QFile::exists(dir.path() + "/basic.csv"));
  }

  // A grid panel prints the components its cells hold, in the order they are placed (not the
  // order they were made), each once, in the grid's own page setup; a grid holding nothing that
  // prints says so.
  void gridPrintsItsComponentsInItsOrder() {
    // The printed order can be seen only by reading the text back out of the PDF, which needs this
    // tool.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    // Gives back whatever the tool printed and leaves its exit code aside; empty output fails the
    // checks on the text.
    const auto run = [](const QString& iTool, const QStringList& iArguments) {
      QProcess p;
      p.start(iTool, iArguments);
      p.waitForFinished();
      return QString::fromUtf8(p.readAllStandardOutput());
    };
    // One entry of the grid's placement list; everything is placed in row 0, so the column alone
    // gives the order.
    const auto place = [](const QString& iName, int iColumn) {
      return QVariantMap{{"Control", iName}, {"Column", iColumn}, {"Row", 0}};
    };
    struct Case {
      const char* source;
      const char* error;  // of the failed run, empty: none
    } const cases[] = {
        {"G.PDF(DocumentsDirectory + '/grid.pdf', 'Title=Board');", ""},
        {"G.Print;", ""},
        {"G.PDF('/etc/grid.pdf');", "Unable to export file \"/etc/grid.pdf\"."},
        {"E.PDF(DocumentsDirectory + '/empty.pdf');", "Nothing to print."},
    };
    for (const Case& c : cases) {
      TWorld w;
      ScriptEnvironment().Settings = [&dir] { return ReadScriptSettings(client::TIniStore(), dir.path(), dir.path()); };
      model::TComponent* grid = w.Frame->CreateComponent("TIntGrid", *w.Frame, "G");
      model::TComponent* empty = w.Frame->CreateComponent("TIntGrid", *w.Frame, "E");
      QVERIFY(grid && empty);
      QVERIFY(w.Frame->CreateComponent("TIntSpreadSheet", *grid, "First"));
      QVERIFY(w.Frame->CreateComponent("TIntSpreadSheet", *grid, "Second"));
      // This sheet belongs to the frame and not to a grid, so its text must not appear in any
      // print.
      QVERIFY(w.Frame->CreateComponent("TIntSpreadSheet", *w.Frame, "Outside"));
      // Tests four things at once: a name in another case, one that no component bears, an order
      // opposite to that of creation, and a second entry for a component already placed.
      grid->SetValue("ControlCollection",
                     QVariantList{place("second", 0), place("Missing", 1), place("First", 1), place("Second", 2)});
      // The entry names a component that exists but is not held by this grid, so there is nothing
      // to print.
      empty->SetValue("ControlCollection", QVariantList{place("Outside", 0)});
      widgets::TPageSetup portrait;
      // Set on the grid alone, so the page size measured below can only come from the grid's own
      // setup.
      portrait.Orientation = widgets::TPageSetup::poPortrait;
      grid->SetValue("Printer", QString::fromStdString(portrait.ToText()));
      const QString printed = dir.path() + "/printed.pdf";
      // Sends the output of Print to a file that the test can read. It is removed right after the
      // run, before a failed check could leave the test with it still set.
      qputenv("ZELQ_PRINT_TO", printed.toUtf8());
      TIntScript* s = w.Script({"First.Cell[0, 0, 0] := 'Alpha';", "Second.Cell[0, 0, 0] := 'Omega';",
                                "Outside.Cell[0, 0, 0] := 'Stranger';", c.source});
      const bool ok = s->RunScript();
      qunsetenv("ZELQ_PRINT_TO");
      QVERIFY2(ok == !*c.error, qPrintable(QString(c.source) + ": " + s->ErrorMessage()));
      if (*c.error) {
        QVERIFY2(s->ErrorMessage().startsWith(c.error), qPrintable(s->ErrorMessage()));
        continue;
      }
      // Print writes to the redirected file, PDF to the path given in the script.
      const QString pdf = QString(c.source).startsWith("G.Print") ? printed : dir.path() + "/grid.pdf";
      const QString text = run("pdftotext", {pdf, "-"});
      // "Omega" is in Second, which was made after First but is placed in column 0, so it must
      // come first in the text.
      QVERIFY2(text.indexOf("Omega") >= 0 && text.indexOf("Omega") < text.indexOf("Alpha"), qPrintable(text));
      QVERIFY2(text.count("Omega") == 1 && !text.contains("Stranger"), qPrintable(text));
      const QString info = run("pdfinfo", {pdf});
      // A4 upright is 595 by 842 points; the pattern allows decimals in the width.
      QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842")), qPrintable(info));
      // Printing must leave the stored page setup exactly as it was.
      QCOMPARE(grid->Value("Printer").toString(), QString::fromStdString(portrait.ToText()));
    }
    QVERIFY(!QFile::exists("/etc/grid.pdf"));
  }
};

// Defines main() with an application object. The include below brings in the meta-object code,
// needed here because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(ScriptTest)
#include "ScriptTest.moc"
