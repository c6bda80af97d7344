// The studio's client script library in both languages: its edge cases, the regional and the
// fixed number formats, the log's forms, what batch mode does with dialogs, the file functions
// inside and outside the allowed folders, Shell's switch and the budgets.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "zelq/client/Connection.h"
#include "zelq/client/IniStore.h"
#include "zelq/script/ScriptLibrary.h"
#include "zelq/studio/ScriptVariables.h"
#include "zelq/studio/StudioClasses.h"
#include "zelq/studio/StudioScriptLibrary.h"

using namespace zelq;
using namespace zelq::studio;
using script::TScriptLanguage;

namespace {

// Writes the log for real (so the test sees its forms) and records the rest.
class TTestScriptHost : public IScriptHost {
public:
  // FConnection is handed over here, so it must be declared before FLog: members are constructed
  // in the order of their declaration.
  explicit TTestScriptHost(const QString& iLogFolder) : FLog(iLogFolder, FConnection) {}
  bool BatchMode = false;
  bool Stop = false;
  // Stands for the OK button of both input dialogs; false plays the user who cancels.
  bool DialogOK = true;
  double DoubleAnswer = 0;
  QString StringAnswer, FileAnswer;
  // The calls in the order they arrive, as text with colons between the arguments. The two log
  // methods do not appear here, as they write the real log.
  QStringList Calls;

  // A log that was never written reads as empty text, which is what the case of two empty texts
  // expects. The byte order mark is taken out so that the cases can compare plain text.
  QString LogText() const {
    QFile file(FLog.LogFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF));
  }

  bool Batch() const override { return BatchMode; }
  // Four letters, which EdgeCasesInBothLanguages counts with Length(User).
  QString UserName() const override { return "Anna"; }
  void LogLine(const QString& iText) override { FLog.Add(iText); }
  void LogBlock(const QString& iHeader, const QString& iText) override { FLog.Add(iHeader, iText); }
  void ShowOutput(const QString& iText) override { Calls << "Output:" + iText; }
  void ShowInfo(const QString& iText) override { Calls << "Info:" + iText; }
  bool DoubleInput(const QString& iCaption, double& ioValue) override {
    // Recorded before the answer overwrites the value, so the entry shows the default that the
    // script passed.
    Calls << "DoubleInput:" + iCaption + ":" + QString::number(ioValue);
    if (DialogOK) ioValue = DoubleAnswer;
    return DialogOK;
  }
  bool StringInput(const QString& iCaption, QString& ioValue) override {
    Calls << "StringInput:" + iCaption + ":" + ioValue;
    if (DialogOK) ioValue = StringAnswer;
    return DialogOK;
  }
  QString FileDialog(bool iSave, const QString& iFile, const QString& iFilter) override {
    Calls << QString(iSave ? "Save:" : "Open:") + iFile + ":" + iFilter;
    return FileAnswer;
  }
  void KeepWaitCursor(bool iOn) override { Calls << (iOn ? "Wait" : "EndWait"); }
  bool StopPressed() override { return Stop; }
  // Always true, so ShellWait goes on waiting as in a studio that stays open.
  bool ProcessEvents() override { return true; }
  // A test may put a function here to act inside a script's Run call;
  // NestedRunsShareTheOuterDeadline starts a second script that way. Without one, the call is
  // recorded and just "Script2" succeeds.
  std::function<bool(const QString&)> OnRun;
  bool RunComponent(const QString& iName) override {
    if (OnRun) return OnRun(iName);
    Calls << "Run:" + iName;
    return iName == "Script2";
  }
  void CloseFocused() override { Calls << "Close"; }
  void Open(const QString& iFile, const QString& iScript, bool iClose) override {
    Calls << "Open:" + iFile + ":" + iScript + ":" + (iClose ? "1" : "0");
  }
  void PDF(const QString& iFile, const QString& iOptions) override { Calls << "PDF:" + iFile + ":" + iOptions; }
  void Print() override { Calls << "Print"; }
  void Refresh() override { Calls << "Refresh"; }
  bool OpenDocument(const QString& iTarget) override {
    Calls << "Document:" + iTarget;
    return true;
  }

private:
  client::TConnection FConnection;
  TLog FLog;
};

const TScriptLanguage kLanguages[] = {TScriptLanguage::slPascal, TScriptLanguage::slBasic};
const char* LanguageName(TScriptLanguage iLanguage) {
  return iLanguage == TScriptLanguage::slBasic ? "Basic" : "Pascal";
}

// Texts are written in the table with apostrophes; Basic gets double quotes.
QString InLanguage(TScriptLanguage iLanguage, QString iExpression) {
  if (iLanguage == TScriptLanguage::slBasic) iExpression.replace('\'', '"');
  return iExpression;
}

// One statement list in the language's form, with the variables r, a, b, c declared.
QString Program(TScriptLanguage iLanguage, const QStringList& iStatements) {
  // The layout fixes the rows that ErrorReports expects: the first statement stands in row 2 in
  // Basic, after Dim, and in row 3 in Pascal, after var and begin.
  QString source;
  if (iLanguage == TScriptLanguage::slBasic) {
    source = "Dim r, a, b, c, d\n";
    for (const QString& s : iStatements) source += InLanguage(iLanguage, s) + "\n";
  } else {
    source = "var r, a, b, c, d;\nbegin\n";
    // Just an assignment at the start of a statement becomes ":=", since the pattern is anchored
    // and wants a single word before " = ". "r = NullDiv(5, 2)" turns into "r := NullDiv(5, 2)",
    // and "Log('a=b')" stays as it is.
    for (QString s : iStatements) source += "  " + s.replace(QRegularExpression("^(\\w+) = "), "\\1 := ") + ";\n";
    source += "end.\n";
  }
  return source;
}

struct TRun {
  bool Done = false;
  QString Result, Error;
};

// A fresh engine for each call, so what passes from one run to the next can only come from the
// shared variables. It calls the engine's Run directly, without the deadline handling of
// RunStudioScript.
TRun RunProgram(IScriptHost& iHost, const TScriptSettings& iSettings, TScriptLanguage iLanguage,
                const QStringList& iStatements) {
  auto engine = MakeStudioScriptEngine(iLanguage, iHost, iSettings);
  engine->SetSource(Program(iLanguage, iStatements).toStdString());
  TRun run;
  run.Done = engine->Run();
  // Read after a failed run too: the tests then see how far the script came from the last value of
  // r.
  run.Result = QString::fromStdString(engine->GlobalValue("r").AsString());
  run.Error = QString::fromStdString(engine->LastError().Message);
  return run;
}

TScriptSettings SettingsIn(const QString& iFolder) {
  // An empty store yields the defaults, so the allowed folders are Documents and Temp under
  // iFolder, while its Log and Outside folders are out of bounds.
  TScriptSettings settings = ReadScriptSettings(client::TIniStore(), iFolder + "/Documents", iFolder + "/Temp");
  // A fixed locale keeps the expected dates and numbers independent of the machine that runs the
  // test.
  settings.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
  return settings;
}

QByteArray Read(const QString& iPath) {
  QFile file(iPath);
  // The marker tells a file that cannot be opened from an empty one; FileFunctions uses the same
  // text in its lists.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& iPath, const QByteArray& iBytes) {
  QFile file(iPath);
  // In a helper a failed QVERIFY marks the test as failed but by default returns from the helper
  // alone.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(iBytes);
}

}  // namespace

class StudioScriptLibraryTest : public QObject {
  Q_OBJECT

private:
  // One folder for the whole class, deleted with the object; init empties it between the tests.
  QTemporaryDir FDir;
  QString Documents() const { return FDir.path() + "/Documents"; }

private slots:
  // QtTest calls this slot before each test function, and FileFunctions calls it again for each of
  // its cases. The shared variables need the reset because they live as long as the process.
  void init() {
    // Removes the temporary folder itself too; the mkpath calls below create it again along with
    // its subfolders.
    QDir(FDir.path()).removeRecursively();
    QDir().mkpath(Documents());
    QDir().mkpath(FDir.path() + "/Temp");
    QDir().mkpath(FDir.path() + "/Log");
    QDir().mkpath(FDir.path() + "/Outside");
    ResetSharedScriptVariables();
  }

  // Results that a wrong rounding rule, an included or excluded end, or a lost sign would change.
  void EdgeCasesInBothLanguages() {
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4), Trunc cuts towards zero, and a
    // division by zero gives 0 or the third argument. One month after January 31 is the last day
    // of February. UpperCase leaves the umlaut alone, and NewLine counts as two characters, which
    // makes 4 with Tab and Quote.
    const std::pair<const char*, const char*> cases[] = {
        {"Between(5, 5, 10)", "True"},
        {"Between(10, 5, 10)", "True"},
        {"Between(10.5, 5, 10)", "False"},
        {"NullDiv(5, 0)", "0"},
        {"NullDiv(5, 0, -1)", "-1"},
        {"NullDiv(5, 2)", "2.5"},
        {"Percent(1, 0)", "0"},
        {"Percent(1, 4)", "25"},
        {"PercentDeviation(0, 5)", "0"},
        {"PercentDeviation(200, 150)", "-25"},
        {"PercentDeviation(100, 0)", "-100"},
        {"Round(2.5)", "2"},
        {"Round(3.5)", "4"},
        {"Trunc(-2.7)", "-2"},
        {"Floor(-2.5)", "-3"},
        {"Ceil(-2.5)", "-2"},
        {"CompareText('a', 'A') <> 0", "True"},
        {"StrIn(' a ', 'B', 'A')", "True"},
        {"StrIn('a', 'B', 'C')", "False"},
        {"UpperCase('aäz')", "AäZ"},
        {"ExtractItem('abc')", "abc"},
        {"ExtractValue('abc')", ""},
        {"ExtractName('a=b=c')", "a"},
        {"ExtractValue('a=b=c')", "b=c"},
        {"DateToStr(IncMonth(EncodeDate(2023, 1, 31), 1))", "2/28/23"},
        {"Length(User)", "4"},
        {"Length(NewLine + Tab + Quote)", "4"},
        {"Length(DocumentsDirectory) > 0", "True"},
    };
    TTestScriptHost host(FDir.path() + "/Log");
    const TScriptSettings settings = SettingsIn(FDir.path());
    for (const TScriptLanguage language : kLanguages)
      for (const auto& [expression, expected] : cases) {
        QString statement = QString("r = ") + expression;
        const TRun run = RunProgram(host, settings, language, {statement});
        // The message names language and expression, because one function runs the whole table and
        // a bare failure would not tell which row broke.
        QVERIFY2(run.Done, qPrintable(QString(LanguageName(language)) + " " + expression + ": " + run.Error));
        QCOMPARE(run.Result, QString::fromUtf8(expected));
      }
  }

  // Errors that must stop the script rather than give a made-up value.
  void ConversionErrorsStopTheScript() {
    const char* cases[] = {"EncodeDate(2019, 2, 29)", "StrToFloat('1,5')", "StrToInt('x')", "StrToDate('no date')",
                           "RaiseError('own')"};
    TTestScriptHost host(FDir.path() + "/Log");
    TScriptSettings settings = SettingsIn(FDir.path());
    // A German locale is the hard case for StrToFloat('1,5'): the comma is right for the region
    // and must still be refused, as that function reads the fixed format with a point.
    settings.Locale = QLocale(QLocale::German, QLocale::Germany);
    for (const TScriptLanguage language : kLanguages)
      for (const char* expression : cases) {
        // The second statement is a tripwire: if the error did not end the run, r would hold
        // "after".
        const TRun run = RunProgram(host, settings, language, {QString("r = ") + expression, "r = 'after'"});
        QVERIFY2(!run.Done, expression);
        QVERIFY2(run.Result != "after", expression);
      }
  }

  // Under a decimal comma the exchange format keeps "."; the regional functions take the locale.
  void RegionalAndFixedFormats() {
    // With 1234.5 the pattern '#,##0.00' gives "1.234,50": comma and point in a pattern stand for
    // the locale's separators. Text in double quotes passes unchanged, so the comma and points in
    // "p.c., net" stay. In 'hh:mm' the mm after hours means minutes, while in 'dd/mm' it means the
    // month.
    const std::pair<const char*, const char*> cases[] = {
        {"FloatToStr(1.5)", "1.5"},
        {"StrToFloat('1.5') * 2", "3"},
        {"FormatFloat('#,##0.00', 1234.5)", "1.234,50"},
        {"FormatFloat('0.0 \"p.c., net\"', 1.24)", "1,2 p.c., net"},
        {"DateToStr(EncodeDate(2024, 3, 5))", "05.03.24"},
        {"DateTimeToStr(EncodeDate(2024, 3, 5))", "05.03.24"},
        {"DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0))", "05.03.24 14:07:09"},
        {"TimeToStr(EncodeTime(14, 7, 9, 0))", "14:07:09"},
        {"FormatDateTime('dddd d. mmmm yyyy hh:nn', EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0))",
         "Dienstag 5. März 2024 09:05"},
        {"FormatDateTime('dd/mm/yy hh:mm', EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0))", "05.03.24 09:05"},
        {"FormatDateTime('yyyy-mm-dd \"at\" h', EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0))", "2024-03-05 at 9"},
        {"DateToStr(StrToDate('05.03.2024'))", "05.03.24"},
        {"TimeToStr(StrToTime('14:07:09'))", "14:07:09"},
        {"DateTimeToStr(StrToDateTime('05.03.2024 14:07:09'))", "05.03.24 14:07:09"},
    };
    TTestScriptHost host(FDir.path() + "/Log");
    TScriptSettings settings = SettingsIn(FDir.path());
    settings.Locale = QLocale(QLocale::German, QLocale::Germany);
    for (const TScriptLanguage language : kLanguages)
      for (const auto& [expression, expected] : cases) {
        // Basic marks a text with double quotes, so those inside a pattern are doubled here,
        // before InLanguage turns the apostrophes into the outer ones. In the other order the
        // outer quotes would be doubled as well.
        QString statement = QString("r = ") + expression;
        // The patterns' literals are in double quotes, doubled in a Basic text.
        if (language == TScriptLanguage::slBasic) statement.replace("\"", "\"\"");
        const TRun run = RunProgram(host, settings, language, {statement});
        QVERIFY2(run.Done, qPrintable(QString(LanguageName(language)) + " " + expression + ": " + run.Error));
        QCOMPARE(run.Result, QString::fromUtf8(expected));
      }
  }

  void LogForms() {
    // An empty second text gives the plain line, like a missing one. A block has its header in
    // brackets and its lines indented by two blanks, and the empty line between "one" and "three"
    // is dropped.
    struct TCase {
      QStringList Statements;
      QString Expected;
    } cases[] = {
        {{"Log('Head', '')"}, "Head\r\n"},
        {{"Log('Head')"}, "Head\r\n"},
        {{"Log('', '')"}, ""},
        {{"Log('Head', 'one' + NewLine + '' + NewLine + 'three')"}, "[Head]\r\n  one\r\n  three\r\n"},
    };
    for (const TScriptLanguage language : kLanguages)
      for (const TCase& c : cases) {
        // The log is a real file that grows with each call, so it is removed for each case; the
        // host is made afterwards and starts with an empty folder.
        QDir(FDir.path() + "/Log").removeRecursively();
        QDir().mkpath(FDir.path() + "/Log");
        TTestScriptHost host(FDir.path() + "/Log");
        const TRun run = RunProgram(host, SettingsIn(FDir.path()), language, c.Statements);
        QVERIFY2(run.Done, qPrintable(run.Error));
        QCOMPARE(host.LogText(), c.Expected);
      }
  }

  // In batch mode nobody answers: inputs give their empty values whatever the defaults say, the
  // file dialogs give empty text and log what they asked, messages go to the log.
  void BatchDialogs() {
    for (const TScriptLanguage language : kLanguages) {
      QDir(FDir.path() + "/Log").removeRecursively();
      QDir().mkpath(FDir.path() + "/Log");
      TTestScriptHost host(FDir.path() + "/Log");
      host.BatchMode = true;
      // All results are joined into r with bars: a is 0 and b, c and d are empty, which gives
      // "0|||". The defaults 5 and 'x' and the cancel values 7 and 'y' must not show up.
      const TRun run =
          RunProgram(host, SettingsIn(FDir.path()), language,
                     {"a = DoubleInput('Amount', 5, 7)", "b = StringInput('Name', 'x', 'y')",
                      "c = OpenDialog('data.txt')", "d = SaveDialog('out.txt', 'Text|*.txt')",
                      "ShowMessage('Done' + NewLine + 'now')", "r = FloatToStr(a) + '|' + b + '|' + c + '|' + d"});
      QVERIFY2(run.Done, qPrintable(run.Error));
      QCOMPARE(run.Result, QString("0|||"));
      // The inputs leave no trace at all in batch mode: neither a call to the host nor a line in
      // the log checked below.
      QVERIFY(host.Calls.isEmpty());
      QCOMPARE(host.LogText(), QString("[Ask]\r\n  OpenDialog: data.txt\r\n[Ask]\r\n  SaveDialog: out.txt\r\n"
                                       "[Message]\r\n  Done\r\n  now\r\n"));
    }
  }

  // Cancelling gives the third argument, or 0 if there is none, never the default shown in the
  // dialog: the second case passes 5 and 7 and expects 7. ShowMessage does not touch r, so its
  // result is empty.
  void InteractiveDialogs() {
    struct TCase {
      bool OK;
      QString Statement, Expected, Call;
    } cases[] = {
        {true, "r = DoubleInput('Amount', 5, 7)", "2.5", "DoubleInput:Amount:5"},
        {false, "r = DoubleInput('Amount', 5, 7)", "7", "DoubleInput:Amount:5"},
        {false, "r = DoubleInput('Amount')", "0", "DoubleInput:Amount:0"},
        {true, "r = StringInput('Name', 'x', 'y')", "typed", "StringInput:Name:x"},
        {false, "r = StringInput('Name', 'x', 'y')", "y", "StringInput:Name:x"},
        {true, "r = OpenDialog('data.txt')", "/picked", "Open:data.txt:All Files (*.*)|*.*"},
        {true, "r = SaveDialog('out.txt', 'Text|*.txt')", "/picked", "Save:out.txt:Text|*.txt"},
        {true, "ShowMessage('Hello')", "", "Output:Hello"},
    };
    for (const TScriptLanguage language : kLanguages)
      for (const TCase& c : cases) {
        TTestScriptHost host(FDir.path() + "/Log");
        host.DialogOK = c.OK;
        host.DoubleAnswer = 2.5;
        host.StringAnswer = "typed";
        host.FileAnswer = "/picked";
        const TRun run = RunProgram(host, SettingsIn(FDir.path()), language, {c.Statement});
        QVERIFY2(run.Done, qPrintable(run.Error));
        QCOMPARE(run.Result, c.Expected);
        // Compares the whole list, so a dialog that opens twice fails as well as one that does not
        // open.
        QCOMPARE(host.Calls, QStringList{c.Call});
      }
  }

  // Each case starts from old.txt ("old"), existing.txt ("existing"), folder/inner.txt ("inner"),
  // an empty folder and a link to a folder outside in the documents folder;
  // a refused path leaves every file as it was.
  void FileFunctions() {
    // The paths are built in the script from its variable D, which is the d that Program declares,
    // as both languages ignore letter case. Files lists names relative to the documents folder, so
    // "../Outside/..." checks what lies beyond it.
    struct TCase {
      QString Statement, Expected;
      QStringList Files;  // name=content after the call; "<missing>" for none
    } cases[] = {
        {"r = CopyFile(D + '/old.txt', D + '/existing.txt')", "False", {"old.txt=old", "existing.txt=existing"}},
        {"r = CopyFile(D + '/old.txt', D + '/existing.txt', True)", "True", {"old.txt=old", "existing.txt=old"}},
        {"r = CopyFile(D + '/old.txt', D + '/new.txt')", "True", {"old.txt=old", "new.txt=old"}},
        {"r = CopyFile(D + '/old.txt', D + '/OLD.TXT ')", "True", {"old.txt=old"}},
        {"r = CopyFile(D + '/old.txt', D + '/sub/../old.txt')", "True", {"old.txt=old"}},
        {"r = MoveFile(D + '/old.txt', D + '/old.txt')", "True", {"old.txt=old"}},
        {"r = CopyFile(D + '/none.txt', D + '/new.txt')", "False", {"new.txt=<missing>"}},
        {"r = MoveFile(D + '/old.txt', D + '/new.txt')", "True", {"old.txt=<missing>", "new.txt=old"}},
        {"r = MoveFile(D + '/old.txt', D + '/existing.txt')", "False", {"old.txt=old", "existing.txt=existing"}},
        {"r = RenameFile(D + '/old.txt', D + '/existing.txt')", "False", {"old.txt=old", "existing.txt=existing"}},
        {"r = RenameFile(D + '/old.txt', D + '/renamed.txt')", "True", {"old.txt=<missing>", "renamed.txt=old"}},
        {"r = RenameFile(D + '/folder', D + '/empty')", "False", {"folder/inner.txt=inner"}},
        {"r = RenameFile(D + '/folder', D + '/moved')",
         "True",
         {"folder/inner.txt=<missing>", "moved/inner.txt=inner"}},
        {"r = DeleteFile(D + '/old.txt')", "True", {"old.txt=<missing>"}},
        {"r = DeleteFile(D + '/none.txt')", "False", {}},
        {"r = FileExists(D + '/old.txt')", "True", {}},
        {"r = CopyDirectory(D, D + '/../Temp/copy')", "True", {"../Temp/copy/old.txt=old"}},
        // Outside the allowed folders: as if the file were not there.
        {"r = CopyFile(D + '/old.txt', D + '/../Outside/stolen.txt')", "False", {"../Outside/stolen.txt=<missing>"}},
        {"r = CopyFile(D + '/../Outside/secret.txt', D + '/got.txt')", "False", {"got.txt=<missing>"}},
        {"r = MoveFile(D + '/old.txt', '/tmp/../' + D + '/../Outside/x.txt')", "False", {"old.txt=old"}},
        {"r = RenameFile(D + '/old.txt', D + '/../Outside/x.txt')",
         "False",
         {"old.txt=old", "../Outside/x.txt=<missing>"}},
        {"r = FileExists(D + '/../Outside/secret.txt')", "False", {}},
        {"r = DeleteFile(D + '/../Outside/secret.txt')", "False", {"../Outside/secret.txt=secret"}},
        {"r = DeleteFile(D + '/link/secret.txt')", "False", {"../Outside/secret.txt=secret"}},
        {"r = CopyDirectory(D + '/../Outside', D + '/took')", "False", {"took/secret.txt=<missing>"}},
    };
    for (const TScriptLanguage language : kLanguages)
      for (const TCase& c : cases) {
        // Rebuilds the folders for each case, since the case before may have moved or deleted the
        // files. It must come before the files are written.
        init();
        Write(Documents() + "/old.txt", "old");
        Write(Documents() + "/existing.txt", "existing");
        QVERIFY(QDir().mkpath(Documents() + "/folder") && QDir().mkpath(Documents() + "/empty"));
        Write(Documents() + "/folder/inner.txt", "inner");
        Write(FDir.path() + "/Outside/secret.txt", "secret");
        QVERIFY(QFile::link(FDir.path() + "/Outside", Documents() + "/link"));
        TTestScriptHost host(FDir.path() + "/Log");
        const QString folder = "'" + Documents() + "'";
        // Two statements: the first stores the documents folder in d, the second is the case
        // itself.
        const TRun run = RunProgram(host, SettingsIn(FDir.path()), language, {"d = " + folder, c.Statement});
        QVERIFY2(run.Done, qPrintable(c.Statement + ": " + run.Error));
        QVERIFY2(run.Result == c.Expected,
                 qPrintable(QString(LanguageName(language)) + " " + c.Statement + ": " + run.Result));
        for (const QString& file : c.Files) {
          // The name ends at the first "=" and the rest is the content: "old.txt=old" asks for a
          // file old.txt that holds "old". An empty list checks the result alone.
          const QString name = file.section('=', 0, 0), content = file.section('=', 1);
          QVERIFY2(Read(Documents() + "/" + name) == content.toUtf8(), qPrintable(c.Statement + " " + file));
        }
      }
  }

  // With the switch off, the run fails and the error text is compared; with it on, the value of r.
  // The shell ends with code 3 and ShellWait still gives True, so False stands for a program that
  // did not start. The address goes to OpenDocument, and no program is run for it.
  void ShellIsSwitchedOffUnlessAllowed() {
    struct TCase {
      bool Allowed;
      QString Statement;
      bool Done;
      QString Result;
    } cases[] = {
        {false, "r = ShellWait('/bin/true')", false, "ShellWait is switched off (setting ScriptShell)."},
        {false, "Shell('/bin/true')", false, "Shell is switched off (setting ScriptShell)."},
        {true, "r = ShellWait('/bin/sh', '-c \"exit 3\"')", true, "True"},
        {true, "r = ShellWait('/no/such/program')", true, "False"},
        {true, "Shell('https://example.org/')", true, ""},
    };
    for (const TScriptLanguage language : kLanguages)
      for (const TCase& c : cases) {
        TTestScriptHost host(FDir.path() + "/Log");
        TScriptSettings settings = SettingsIn(FDir.path());
        settings.Shell = c.Allowed;
        QString statement = c.Statement;
        // The inner quotes have to reach SplitArguments, which makes one argument of "exit 3".
        // Basic needs them doubled within its own quotes.
        if (language == TScriptLanguage::slBasic) statement.replace("\"exit 3\"", "\"\"exit 3\"\"");
        const TRun run = RunProgram(host, settings, language, {statement});
        QCOMPARE(run.Done, c.Done);
        QCOMPARE(c.Done ? run.Result : run.Error, c.Result);
      }
  }

  // First the defaults of an empty store, then values read from a filled one, and at last two
  // endless loops that can end by a limit alone.
  void SettingsAndLimits() {
    client::TIniStore store;
    // The documents path is given with a trailing slash, which must be gone in the list of folders
    // compared next.
    TScriptSettings defaults = ReadScriptSettings(store, FDir.path() + "/Documents/", FDir.path() + "/Temp");
    QCOMPARE(defaults.Folders, (QStringList{Documents(), FDir.path() + "/Temp"}));
    QCOMPARE(defaults.Shell, false);
    QCOMPARE(defaults.MaxSteps, std::uint64_t(500000000));
    QCOMPARE(defaults.TimeLimitSeconds, 120);
    QCOMPARE(defaults.MaxMemoryMiB, 256);
    QVERIFY(defaults.UserTempDirectory.endsWith('/'));

    // The first entry needs cleaning, the second is blank and must be skipped rather than become
    // the current directory. The two remaining folders replace the defaults and are not added to
    // them.
    store.WriteString("Settings\\Script", "Folders",
                      (FDir.path() + "/Outside/../Outside;  ;" + FDir.path() + "/Log").toStdString());
    store.WriteBool("Settings\\Script", "Shell", true);
    store.WriteString("Settings\\Script", "MaxSteps", "1000");
    store.WriteInteger("Settings\\Script", "MaxMemory", 1);
    const TScriptSettings set = ReadScriptSettings(store, Documents(), FDir.path() + "/Temp");
    QCOMPARE(set.Folders, (QStringList{FDir.path() + "/Outside", FDir.path() + "/Log"}));
    QVERIFY(set.Shell);

    TTestScriptHost host(FDir.path() + "/Log");
    for (const TScriptLanguage language : kLanguages) {
      // The loop never ends by itself; with MaxSteps at 1000 it must stop with an error that
      // speaks of steps.
      const TRun run = RunProgram(
          host, set, language,
          {language == TScriptLanguage::slBasic ? "While True\nr = r + 1\nWend" : "while True do r := r + 1"});
      QVERIFY(!run.Done);
      QVERIFY2(run.Error.contains("step", Qt::CaseInsensitive), qPrintable(run.Error));
    }
    TScriptSettings memory = set;
    // The step limit is taken out of play, so the memory limit has to end the next loop. It stays
    // at 1 MiB, which a text that starts with one character and doubles on each turn reaches after
    // 20 turns: 2 to the power of 20 is 1048576.
    memory.MaxSteps = 0;
    for (const TScriptLanguage language : kLanguages) {
      const TRun run = RunProgram(host, memory, language,
                                  {"r = 'x'", language == TScriptLanguage::slBasic ? "While True\nr = r & r\nWend"
                                                                                   : "while True do r := r + r"});
      QVERIFY(!run.Done);
      QVERIFY2(run.Error.contains("Memory limit"), qPrintable(run.Error));
    }
  }

  // What a component below the library writes through the core's hook: only into the text
  // variables, read by the next run; other names and kinds keep their values.
  void ComponentsWriteTheSharedTexts() {
    // No writer is installed yet, so this text must go nowhere; the next check finds SeriesLabel
    // still empty.
    SetScriptText(kSeriesLabel, "before install");
    QCOMPARE(QString::fromStdString(SharedScriptVariable("SeriesLabel").AsString()), QString());
    InstallSharedScriptTexts();
    // Letter case does not matter, and the numbers run from 1 to 50, so 0 and 51 are refused.
    // Variant4 is refused too, although such a variable could hold a text.
    const struct {
      const char* Name;
      bool Written;
    } cases[] = {{"SeriesLabel", true}, {"seriesLABEL", true}, {"String1", true},   {"string50", true},
                 {"String51", false},   {"String0", false},    {"Boolean1", false}, {"Integer3", false},
                 {"Double2", false},    {"Variant4", false},   {"Nobody", false},   {"", false}};
    for (const auto& c : cases) {
      ResetSharedScriptVariables();
      const QString text = QString("clicked ") + c.Name;
      // Tested twice: the direct call reports whether it wrote, and the hook called next, which
      // reports nothing, has to leave the same text.
      QCOMPARE(SetSharedScriptText(c.Name, text), c.Written);
      SetScriptText(c.Name, text);
      if (c.Written) QCOMPARE(QString::fromStdString(SharedScriptVariable(c.Name).AsString()), text);
    }
    // None of the refused names changed a variable of another kind.
    QCOMPARE(SharedScriptVariable("Boolean1").Kind(), script::TVariantKind::vkBoolean);
    QCOMPARE(SharedScriptVariable("Integer3").Kind(), script::TVariantKind::vkInteger);
    QVERIFY(SharedScriptVariable("Variant4").IsEmpty());
    SetScriptText(kSeriesLabel, "North");
    TTestScriptHost host(FDir.path() + "/Log");
    const TRun read =
        RunProgram(host, SettingsIn(FDir.path()), TScriptLanguage::slPascal, {"r := 'You clicked ' + SeriesLabel"});
    QVERIFY2(read.Done, qPrintable(read.Error));
    QCOMPARE(read.Result, QString("You clicked North"));
    // Takes the writer out again; it would otherwise stay installed for the tests that follow in
    // this process.
    SetScriptTextWriter({});
  }

  // Written by one run, read by the next, in engines of their own; kinds kept.
  void SharedVariablesOutliveTheRun() {
    TTestScriptHost host(FDir.path() + "/Log");
    const TScriptSettings settings = SettingsIn(FDir.path());
    // Integer1 is bound as an integer, so the assigned 2.7 is stored rounded as 3. The writer is a
    // Pascal script and the reader a Basic one, so the store is shown to be common to both
    // languages.
    const TRun write = RunProgram(host, settings, TScriptLanguage::slPascal,
                                  {"Integer1 := 2.7", "String50 := 'kept'", "Boolean7 := True", "Double3 := 1.25",
                                   "Variant2 := 'v'", "SeriesLabel := 'Q1'"});
    QVERIFY2(write.Done, qPrintable(write.Error));
    const TRun read = RunProgram(host, settings, TScriptLanguage::slBasic,
                                 {"r = IntToStr(Integer1) & String50 & Boolean7 & FloatToStr(Double3) & Variant2 & "
                                  "SeriesLabel & Integer50"});
    QVERIFY2(read.Done, qPrintable(read.Error));
    // The pieces are 3, kept, True, 1.25, v, Q1 and 0. The closing "10" is the end of "Q1"
    // followed by Integer50, which was never written and still has its 0.
    QCOMPARE(read.Result, QString("3keptTrue1.25vQ10"));
    QCOMPARE(QString::fromStdString(SharedScriptVariable("string50").AsString()), QString("kept"));
    // An object does not outlive its run: a later run finds it freed, as a script error.
    const TRun keep = RunProgram(host, settings, TScriptLanguage::slPascal, {"Variant9 := Exception.Create('gone')"});
    QVERIFY2(keep.Done, qPrintable(keep.Error));
    const TRun use = RunProgram(host, settings, TScriptLanguage::slPascal, {"r := Variant9.Message"});
    QVERIFY(!use.Done);
  }

  // System and worksheet calls reach the host; a stop ends the run quietly.
  void SystemAndWorksheetCalls() {
    // Calls lists what the host must have received, in order. A stop keeps "before" in r and still
    // counts as a finished run. In batch mode its message goes to the log, so Calls stays empty. A
    // GUID has 32 digits, 4 hyphens and 2 braces, which makes 38.
    struct TCase {
      bool Batch, Stop;
      QStringList Statements;
      QString Result;
      QStringList Calls;
    } cases[] = {
        {false, false, {"BeginWait", "EndWait", "r = Run('Script2')"}, "True", {"Wait", "EndWait", "Run:Script2"}},
        {false, false, {"r = Run('None')"}, "False", {"Run:None"}},
        {false, false, {"Close", "r = 'after'"}, "after", {"Close"}},
        {false,
         false,
         {"Open('/Sheets/A.xws', 'Start', True)", "r = 'after'"},
         "after",
         {"Open:/Sheets/A.xws:Start:1"}},
        {false, false, {"Open('/Sheets/A.xws', '')"}, "", {"Open:/Sheets/A.xws::0"}},
        {false,
         false,
         {"PDF(DocumentsDirectory + '/sub/../a.pdf', 'Landscape')", "Print", "Refresh"},
         "",
         {"PDF:<documents>/a.pdf:Landscape", "Print", "Refresh"}},
        {false, true, {"r = 'before'", "CheckStop", "r = 'after'"}, "before", {"Info:The script was stoped."}},
        {true, true, {"r = 'before'", "CheckStop", "r = 'after'"}, "before", {}},
        {false, false, {"CheckStop", "r = Length(GUID)"}, "38", {}},
    };
    for (const TScriptLanguage language : kLanguages)
      for (const TCase& c : cases) {
        TTestScriptHost host(FDir.path() + "/Log");
        host.BatchMode = c.Batch;
        host.Stop = c.Stop;
        const TRun run = RunProgram(host, SettingsIn(FDir.path()), language, c.Statements);
        QVERIFY2(run.Done, qPrintable(run.Error));
        QCOMPARE(run.Result, c.Result);
        // The documents folder has another name on each test run, so it is replaced by a fixed
        // word before the comparison. The PDF case passes "/sub/../a.pdf" and expects the host to
        // receive the cleaned path.
        QCOMPARE(host.Calls.replaceInStrings(Documents(), "<documents>"), c.Calls);
      }
    // A PDF written outside the allowed folders stops the script before anything is written.
    for (const TScriptLanguage language : kLanguages) {
      TTestScriptHost host(FDir.path() + "/Log");
      const TRun run =
          RunProgram(host, SettingsIn(FDir.path()), language, {"PDF(DocumentsDirectory + '/../Outside/a.pdf')"});
      QVERIFY(!run.Done);
      // The message quotes the path as the script wrote it, with "..", not a cleaned form.
      QCOMPARE(run.Error, "File \"" + Documents() + "/../Outside/a.pdf\" lies outside the folders scripts may use.");
      QVERIFY(host.Calls.isEmpty());
    }
  }

  // The library's own texts follow the studio's language.
  void TextsInGerman() {
    ApplyStudioLanguage(0);
    TTestScriptHost host(FDir.path() + "/Log");
    host.Stop = true;
    const TRun off = RunProgram(host, SettingsIn(FDir.path()), TScriptLanguage::slPascal, {"Shell('x')"});
    const TRun stop = RunProgram(host, SettingsIn(FDir.path()), TScriptLanguage::slBasic, {"CheckStop"});
    // The language is set back before the checks, because a failed check returns at once and would
    // leave German in force for the tests that follow.
    ApplyStudioLanguage(-1);
    QVERIFY(stop.Done);
    QCOMPARE(off.Error, QString("Shell ist ausgeschaltet (Einstellung ScriptShell)."));
    // One entry for two runs: Shell was refused before it could reach the host, so the stop
    // message stands alone.
    QCOMPARE(host.Calls, QStringList{"Info:Das Skript wurde angehalten."});
  }

  // What the source editor lists, a script can call, with some number of arguments; the
  // catalogue is sorted and names each function once.
  void EveryListedFunctionIsThere() {
    TTestScriptHost host(FDir.path() + "/Log");
    const auto& catalogue = StudioScriptCatalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
      const QString name = QString::fromUtf8(catalogue[i].Name.data(), qsizetype(catalogue[i].Name.size()));
      if (i > 0)
        QVERIFY2(QString::fromUtf8(catalogue[i - 1].Name.data(), qsizetype(catalogue[i - 1].Name.size()))
                         .compare(name, Qt::CaseInsensitive) < 0,
                 qPrintable(name));
      bool callable = false;
      QString error;
      // The number of arguments a function takes is not known here, so 0 to 5 are tried until one
      // compiles. For Log the text of the second try is "var a; begin if False then Log(a); end.".
      for (int count = 0; count <= 5 && !callable; ++count) {
        QStringList arguments;
        for (int a = 0; a < count; ++a) arguments << "a";
        auto engine = MakeStudioScriptEngine(TScriptLanguage::slPascal, host, SettingsIn(FDir.path()));
        engine->SetSource(
            ("var a; begin if False then " + name + (count ? "(" + arguments.join(", ") + ")" : "") + "; end.")
                .toStdString());
        // Compiling is enough to show that the name and a number of arguments are known; nothing
        // is run, so no file is touched and no program started.
        callable = engine->Compile();
        error = QString::fromStdString(engine->LastError().Message);
      }
      QVERIFY2(callable, qPrintable(name + ": " + error));
    }
    // A sample across the groups, so that the loop above cannot pass on a catalogue that has lost
    // some of them.
    const QStringList ours{"CheckStop", "CopyDirectory", "DoubleInput", "Log", "Open", "Shell", "StrIn"};
    for (const QString& name : ours)
      QVERIFY2(std::any_of(catalogue.begin(), catalogue.end(),
                           [&](const auto& row) { return name.toStdString() == row.Name; }),
               qPrintable(name));
  }

  // The report names the row and column in both languages; batch mode logs it.
  void ErrorReports() {
    for (const TScriptLanguage language : kLanguages)
      for (const bool batch : {false, true}) {
        QDir(FDir.path() + "/Log").removeRecursively();
        QDir().mkpath(FDir.path() + "/Log");
        TTestScriptHost host(FDir.path() + "/Log");
        host.BatchMode = batch;
        auto engine = MakeStudioScriptEngine(language, host, SettingsIn(FDir.path()));
        engine->SetSource(Program(language, {"r = 1", "RaiseError('Broken')"}).toStdString());
        // Runs through RunStudioScript, as ReportScriptError gets its input from the engine's last
        // error afterwards.
        QVERIFY(!RunStudioScript(*engine));
        ReportScriptError(host, engine->LastError());
        const QString row = QString::number(engine->LastError().Row),
                      column = QString::number(engine->LastError().Column);
        // RaiseError is the second statement: row 3 in Basic, after one line of Dim, and row 4 in
        // Pascal, after var and begin. The column is taken from the engine and compared in the
        // report alone.
        QCOMPARE(row, QString(language == TScriptLanguage::slBasic ? "3" : "4"));
        if (batch) {
          // The log drops the blank lines of the report and indents the rest, while ShowOutput
          // below gets the text with its blank lines.
          QCOMPARE(host.LogText(),
                   "[Message]\r\n  Script Error\r\n  Broken\r\n  Row: " + row + "\r\n  Column: " + column + "\r\n");
        } else {
          QCOMPARE(host.Calls, QStringList{"Output:Script Error\n\nBroken\n\nRow: " + row + "\nColumn: " + column});
        }
      }
  }

  // A script that runs a script: the inner run ends by the outer run's deadline.
  void NestedRunsShareTheOuterDeadline() {
    TTestScriptHost host(FDir.path() + "/Log");
    TScriptSettings outer = SettingsIn(FDir.path());
    outer.TimeLimitSeconds = 30;
    std::chrono::milliseconds innerLimit{0};
    host.OnRun = [&](const QString&) {
      // Made and run while the outer script is inside its Run call. Its own limit is the default
      // of 120 s, so a limit of 30 s or less can only come from the outer run.
      auto inner = MakeStudioScriptEngine(TScriptLanguage::slBasic, host, SettingsIn(FDir.path()));
      inner->SetSource("Dim x\nx = 1");
      const bool done = RunStudioScript(*inner);
      // Read after the run, because RunStudioScript stores the reduced limit in the engine.
      innerLimit = inner->TimeLimit();
      return done;
    };
    auto engine = MakeStudioScriptEngine(TScriptLanguage::slPascal, host, outer);
    engine->SetSource("var r; begin r := Run('Inner'); end.");
    QVERIFY(RunStudioScript(*engine));
    QCOMPARE(QString::fromStdString(engine->GlobalValue("r").AsString()), QString("True"));
    // More than zero shows that the inner script ran and set the variable; the upper bound is the
    // outer limit of 30 s.
    QVERIFY2(innerLimit > std::chrono::milliseconds(0) && innerLimit <= std::chrono::seconds(30),
             qPrintable(QString::number(innerLimit.count())));
    // Alone, a run keeps its own limit.
    auto alone = MakeStudioScriptEngine(TScriptLanguage::slBasic, host, SettingsIn(FDir.path()));
    // Run after the nested pair, it also shows that the count of runs went back to 0: a leftover
    // would have cut the 120 s to what remained of the old deadline.
    alone->SetSource("Dim x\nx = 1");
    QVERIFY(RunStudioScript(*alone));
    QCOMPARE(alone->TimeLimit(), std::chrono::milliseconds(std::chrono::seconds(120)));
  }

  void EnvironmentVariables() {
    qputenv("ZELQ_SCRIPT_TEST", "here");
    TTestScriptHost host(FDir.path() + "/Log");
    const TRun run =
        RunProgram(host, SettingsIn(FDir.path()), TScriptLanguage::slPascal,
                   {"r := EnvironmentVariable('ZELQ_SCRIPT_TEST') + '|' + EnvironmentVariable('ZELQ_NOT_SET')"});
    // An unset variable gives an empty text and no error, so nothing follows the bar.
    QCOMPARE(run.Result, QString("here|"));
  }

  // What later parts of the library register joins every engine, after the studio's functions.
  void LibraryPartsJoinEveryEngine() {
    // The part stays in the list for the rest of the process, and there is no call to take it out.
    // The function it adds refers to the host it was given, which therefore has to live as long as
    // the engine.
    AddScriptLibraryPart([](script::TScriptEngine& ioEngine, IScriptHost& iHost) {
      ioEngine.AddFunction({"HostUser", 0, 0, [&iHost](script::TScriptCall&) {
                              return script::TVariant(iHost.UserName().toStdString());
                            }});
    });
    TTestScriptHost host(FDir.path() + "/Log");
    for (const TScriptLanguage language : kLanguages) {
      const TRun run = RunProgram(host, SettingsIn(FDir.path()), language, {"r = HostUser"});
      QVERIFY2(run.Done, qPrintable(run.Error));
      QCOMPARE(run.Result, QString("Anna"));
    }
  }
};

// Runs the tests without a window system, so they work on a machine with no display; the host
// class above answers in place of the dialogs.
QTEST_GUILESS_MAIN(StudioScriptLibraryTest)
#include "StudioScriptLibraryTest.moc"
