// The stored scripts' windows against the filters' scripted server: the text editor's loads,
// its trees and insertions, check with the error row selected, save, run and the comment
// toggle; the script dialog's field list and its one request; the run dialog's request, inputs,
// outputs and settings. Requests line by line; pictures under test-artifacts/admin.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "AdminFixtures.h"
#include "ModalSteps.h"
#include "ScriptedServer.h"
#include "zelq/data/ResultModels.h"
#include "zelq/sourceedit/BasicLexer.h"
#include "zelq/sourceedit/FindForm.h"
#include "zelq/sourceedit/SourceEdit.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/DatabaseScriptForm.h"
#include "zelq/studio/DatabaseScriptRunForm.h"
#include "zelq/studio/DatabaseScriptTextForm.h"
#include "zelq/studio/WinItemFilterForm.h"
#include "zelq/widgets/Pictures.h"

using namespace zelq;
using studio::test::Shot;
using namespace zelq::studio::test;
using filters::test::TScriptedServer;
using filters::test::TScriptedTable;
using studio::TDatabaseScriptForm;
using studio::TDatabaseScriptRunForm;
using studio::TDatabaseScriptTextForm;

namespace {

// A short reply with one caption, enough for the text editor. Fields are written as "Name:Type"
// and the values are texts in the same order.
TScriptedTable ScriptRecord(const std::string& iLanguage) {
  return {{"Script:String", "Caption1:String", "Language:String"}, {{"Totals", "Sums", iLanguage}}};
}

// One record per line, as GET SCRIPT replies. An empty list still gives the Text field, so it
// reads as an empty script and not as a reply without a table.
TScriptedTable TextLines(const std::vector<std::string>& iLines) {
  TScriptedTable t{{"Text:String"}, {}};
  for (const std::string& l : iLines) t.Records.push_back({l});
  return t;
}

// Level does the nesting: a row of level 2 belongs to the row of level 1 before it, so Sales
// stands under Tables and Totals under Scripts.
TScriptedTable DatabaseTree() {
  return {{"Level:Integer", "Kind:String", "Name:String", "Fixed:Boolean"},
          {{"1", "HeaderTables", "Tables", "0"},
           {"2", "Table", "Sales", "0"},
           {"1", "HeaderScripts", "Scripts", "0"},
           {"2", "Script", "Totals", "0"}}};
}

// The rows are deliberately out of alphabetical order: the tree has to sort them, while the
// completions keep the order of the reply.
TScriptedTable Commands() {
  return {{"Name:String", "Syntax:String", "Group:String"},
          {{"SetOutput", "SetOutput(Name, Value)", "Outputs"},
           {"GetInput", "GetInput(Name): Variant", "Inputs"},
           {"AddOutput", "AddOutput", "outputs "},
           {".Replaces", ".Replaces", "Texts"}}};
}

TScriptedTable Fields() { return {{"Kind:String", "Name:String"}, {{"Double", "Amount"}, {"String", "Note"}}}; }

// A server that answers every load of the editor.
void AnswerLoads(TScriptedServer& ioServer, const std::string& iLanguage, const std::vector<std::string>& iText) {
  // The language in this reply is needed by the later SHOW SCRIPT COMMANDS request. A test that
  // wants one load to fail calls Fail after AnswerLoads, which replaces that one answer and leaves
  // the other four.
  ioServer.Answer("SHOW SCRIPT", ScriptRecord(iLanguage));
  ioServer.Answer("GET SCRIPT", TextLines(iText));
  ioServer.Answer("SHOW DATABASE TREE", DatabaseTree());
  ioServer.Answer("SHOW SCRIPT COMMANDS", Commands());
  ioServer.Answer("SHOW SCRIPT FIELDS", Fields());
}

// The node of that name, depth first.
QModelIndex NodeNamed(const QAbstractItemModel& iModel, const QString& iName, const QModelIndex& iParent = {}) {
  for (int r = 0; r < iModel.rowCount(iParent); ++r) {
    const QModelIndex at = iModel.index(r, 0, iParent);
    if (at.data().toString() == iName) return at;
    if (const QModelIndex below = NodeNamed(iModel, iName, at); below.isValid()) return below;
  }
  // An invalid index means the name is nowhere below iParent.
  return {};
}

// The names directly under a group, in the order shown. A group that is not found gives an invalid
// index, which Qt takes for the root, so the list then holds the top-level names.
QStringList Children(const QStandardItemModel& iModel, const QString& iGroup) {
  QStringList names;
  const QModelIndex group = NodeNamed(iModel, iGroup);
  for (int r = 0; r < iModel.rowCount(group); ++r) names << iModel.index(r, 0, group).data().toString();
  return names;
}

// A reply of output lines only, without fields or records; CHECK SCRIPT reports a script error
// this way.
TScriptedTable Refusal(const std::vector<std::string>& iOutput) {
  TScriptedTable t;
  t.Output = iOutput;
  return t;
}

// The dialog sends all ten captions, empty ones too. value() gives an empty text past the end of
// iTexts, so Captions({"Sums"}) starts with CAPTION1=[Sums] and goes on with CAPTION2=[] up to
// CAPTION10=[].
QStringList Captions(const QStringList& iTexts = {}) {
  QStringList lines;
  for (int i = 1; i <= 10; ++i) lines << "CAPTION" + QString::number(i) + "=[" + iTexts.value(i - 1) + "]";
  return lines;
}

// The record the script dialog loads: name, ten captions of which only the first is filled, and
// the language. Each step adds a field and its value together, so both lists end with 12 entries
// and stay in the same order.
TScriptedTable FullScriptRecord(const std::string& iLanguage) {
  TScriptedTable t{{"Script:String"}, {{"Totals"}}};
  for (int i = 1; i <= 10; ++i) {
    t.Fields.push_back("Caption" + std::to_string(i) + ":String");
    t.Records[0].push_back(i == 1 ? "Sums" : "");
  }
  t.Fields.push_back("Language:String");
  t.Records[0].push_back(iLanguage);
  return t;
}

}  // namespace

// Each test sets up its own scripted server before it makes a window, so requests, messages and
// stored settings do not carry over. FRunOpened records the calls for the run window, which the
// editor's tests never really open.
class ScriptWindowsTest : public QObject {
  Q_OBJECT
  QStringList FRunOpened;

private slots:
  void initTestCase() {
    // The number texts compared below, such as 1,001.75, depend on the locale, so it is fixed and
    // not taken from the machine.
    QLocale::setDefault(QLocale::c());
    widgets::AssignToolBarImagesOnShow();
    studio::InstallScriptTextWindows();
    // The run dialog as the editor reaches it: through the opener table.
    studio::SetOpener("DatabaseScriptRunForm.LoadScript", [this](const QStringList& iNames, QWidget*) {
      // The arguments are joined into one text, such as "Totals|True". Returning false reports a
      // dialog that was not accepted.
      FRunOpened << iNames.join('|');
      return false;
    });
  }
  void cleanup() {
    // The find window is shared by the whole program; left open, it would still be there in the
    // next test.
    sourceedit::TEditorScriptFindForm::CloseFindForm();
    // Windows that closed themselves are only marked for deletion until an event loop runs, so
    // their deletion is carried out here, between two tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FRunOpened.clear();
  }

  // ---- the text editor ----

  void theEditorLoadsLanguageTextObjectsCommandsAndFields() {
    TScriptedServer server;
    AnswerLoads(server, "Basic", {"Dim a", "' note", "a = 1"});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    // Making the window asks nothing; requests begin with LoadScript.
    QVERIFY(server.Take().empty());
    w->LoadScript("Totals");
    // The order counts: LANGUAGE=[Basic] in the fourth request is the value the first one
    // returned.
    QCOMPARE(server.TakeJoined(),
             (QStringList{"SHOW SCRIPT|SCRIPT=[Totals]", "GET SCRIPT|SCRIPT=[Totals]",
                          "SHOW DATABASE TREE|TABLES=True|DIMENSIONS=True|CALCULATIONS=True|"
                          "SCRIPTS=True",
                          "SHOW SCRIPT COMMANDS|LANGUAGE=[Basic]", "SHOW SCRIPT FIELDS|SCRIPT=[Totals]"}));
    QCOMPARE(w->windowTitle(), QString("Script: Totals"));
    QCOMPARE(w->FileName(), QString("Totals.txt"));
    QCOMPARE(w->Quote(), QString("\""));
    QCOMPARE(w->Comment(), QString("'"));
    QVERIFY(qobject_cast<sourceedit::TBasicLexer*>(w->Memo->CurrentLexer()));
    QCOMPARE(w->Memo->Lines(), (QStringList{"Dim a", "' note", "a = 1"}));
    QVERIFY(!w->Modified());  // filling the editor is no change
    QVERIFY(w->ButtonOK->isEnabled());
    // Commands under their groups (the same group in other case and blanks), sorted; the
    // output fields quoted in the language's quote; "." commands are not completed.
    QAbstractItemModelTester commands(w->CommandModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester objects(w->DatabaseModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList groups;
    for (int r = 0; r < w->CommandModel->rowCount(); ++r) groups << w->CommandModel->item(r)->text();
    QCOMPARE(groups, (QStringList{"Fields: Output", "Inputs", "Outputs", "Texts"}));
    QCOMPARE(Children(*w->CommandModel, "Outputs"), (QStringList{"AddOutput", "SetOutput"}));
    QCOMPARE(Children(*w->CommandModel, "Fields: Output"), (QStringList{"Amount", "Note"}));
    // The server's order, then the output fields without quotes. The tree above shows the same
    // commands sorted.
    QCOMPARE(w->Memo->Completions(), (QStringList{"SetOutput", "GetInput", "AddOutput", "Amount", "Note"}));
    QVERIFY(w->TreeDatabase->isExpanded(NodeNamed(*w->DatabaseModel, "Tables")));
    Shot(*w, "DatabaseScriptTextForm");

    // Double clicks (and Enter) insert at the caret; headings and groups insert nothing.
    w->Memo->setCursorPosition(2, 4);
    w->TreeDatabase->setCurrentIndex(NodeNamed(*w->DatabaseModel, "Tables"));
    // The slot acts on the tree's current node, so setting the current index is all a test needs
    // before calling it.
    w->TreeDatabaseDblClick();
    QVERIFY(!w->Modified());
    w->TreeDatabase->setCurrentIndex(NodeNamed(*w->DatabaseModel, "Sales"));
    w->TreeDatabaseDblClick();
    QCOMPARE(w->Memo->Lines().at(2), QString("a = [Sales]1"));
    QVERIFY(w->Modified());
    w->TreeCommands->setCurrentIndex(NodeNamed(*w->CommandModel, "Inputs"));
    QCOMPARE(w->LabelDescription->text(), QString());
    w->TreeCommandsDblClick();
    QCOMPARE(w->Memo->Lines().at(2), QString("a = [Sales]1"));
    w->TreeCommands->setCurrentIndex(NodeNamed(*w->CommandModel, "Note"));
    // The label shows the text that would be inserted, here the field's name in Basic's double
    // quotes.
    QCOMPARE(w->LabelDescription->text(), QString("\"Note\""));
    QTest::keyClick(w->TreeCommands, Qt::Key_Return);
    QCOMPARE(w->Memo->Lines().at(2), QString("a = [Sales]\"Note\"1"));
    w->TreeCommands->setCurrentIndex(NodeNamed(*w->CommandModel, "GetInput"));
    QCOMPARE(w->LabelDescription->text(), QString("GetInput(Name): Variant"));
    // What a drag from either tree drops is what its double click inserts.
    QCOMPARE(w->Memo->DropText(w->TreeCommands), QString("GetInput(Name): Variant"));
    w->TreeDatabase->setCurrentIndex(NodeNamed(*w->DatabaseModel, "Scripts"));
    QCOMPARE(w->Memo->DropText(w->TreeDatabase), QString());
    // A drag that starts in neither tree, here in the editor itself, gets no text from DropText.
    QCOMPARE(w->Memo->DropText(w->Memo), QString());
    w->ButtonCancel->click();
    // The text has been changed by the insertions, and still no SET SCRIPT is sent.
    QVERIFY(server.Take().empty());  // Cancel closes without saving or asking
  }

  // Only the comment mark, the quote and the lexer fall back to Pascal's. The language itself
  // keeps its name and goes to the server as Lua, so the commands listed are those of the script's
  // own language.
  void anyOtherLanguageKeepsPascal() {
    TScriptedServer server;
    AnswerLoads(server, "Lua", {"x"});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    QCOMPARE(w->Language(), QString("Lua"));
    QCOMPARE(w->Comment(), QString("//"));
    QCOMPARE(w->Quote(), QString("'"));
    QVERIFY(!qobject_cast<sourceedit::TBasicLexer*>(w->Memo->CurrentLexer()));
    QCOMPARE(server.TakeJoined().at(3), QString("SHOW SCRIPT COMMANDS|LANGUAGE=[Lua]"));
    w->reject();
  }

  // Each row pairs the lines of a refused check with the text that must be selected afterwards; an
  // empty text means that selection and caret stay as they were. The script checked has four
  // lines.
  void checkSelectsTheReportedRow_data() {
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("selected");
    // The row and column are found although blank and other lines stand between them and the
    // error.
    QTest::newRow("row 2, column 7") << QStringList{"Error: Script error.", "", "x", "", "Row: 2", "Column: 7"}
                                     << "  x := ;";
    // The column does not shorten the selection: the whole row is selected even though column 5 is
    // reported.
    QTest::newRow("row 1 from its first character")
        << QStringList{"Error: Script error.", "Row: 1", "Column: 5"} << "begin";
    QTest::newRow("row 0 moves nothing") << QStringList{"Error: Script error.", "Row: 0", "Column: 7"} << "";
    // The script has four lines, so row 5 is the first number past the end.
    QTest::newRow("a row beyond the last moves nothing")
        << QStringList{"Error: Script error.", "Row: 5", "Column: 7"} << "";
    QTest::newRow("a lower-case row is not read") << QStringList{"Error: Script error.", "row: 3", "Column: 7"} << "";
    // Row 3 exists, but without a column line the report is not used at all.
    QTest::newRow("no column") << QStringList{"Error: Script error.", "Row: 3"} << "";
  }
  void checkSelectsTheReportedRow() {
    QFETCH(QStringList, output);
    QFETCH(QString, selected);
    TScriptedServer server;
    // The last line holds two blanks only. The request expected below sends it as an empty TEXT
    // line, while the blanks in front of "x := ;" are kept: only trailing blanks are dropped.
    AnswerLoads(server, "Pascal", {"begin", "  x := ;", "end.", "  "});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    // Drops the five requests of the load, so that the comparison below sees the check alone.
    server.Take();
    std::vector<std::string> lines;
    for (const QString& l : output) lines.push_back(l.toStdString());
    server.Answer("CHECK SCRIPT", Refusal(lines));
    // A caret away from the start of its line, so that a moved caret can be told from one left
    // alone.
    w->Memo->setCursorPosition(2, 1);
    w->MenuTextCheckClick();
    // The check sends the text in the editor, not just the script's name, so a text that was never
    // saved can be checked.
    QCOMPARE(server.TakeJoined(), QStringList{"CHECK SCRIPT|SCRIPT=[Totals]|TEXT=begin|TEXT=  x := ;|TEXT=end.|TEXT="});
    QCOMPARE(w->Memo->selectedText(), selected);
    QCOMPARE(server.Prompt.Messages.size(), 1);  // the refusal was shown
    if (selected.isEmpty()) {
      int line = 0, index = 0;
      w->Memo->getCursorPosition(&line, &index);
      // Index and line are compared as one point, so a failure prints both.
      QCOMPARE(QPoint(index, line), QPoint(1, 2));
    }
    QVERIFY(!w->Modified());  // nothing was saved, nothing changed
    w->reject();
  }

  void aGoodCheckSaysOK() {
    TScriptedServer server;
    AnswerLoads(server, "Pascal", {"begin end."});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    server.Take();
    // CHECK SCRIPT has no scripted answer here; the scripted server takes such a request as
    // successful with an empty reply.
    w->MenuTextCheckClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"OK"});
    QCOMPARE(server.TakeFirstLines(), QStringList{"CHECK SCRIPT"});
    w->reject();
  }

  void okSavesEveryLineAndARefusalKeepsTheWindow() {
    TScriptedServer server;
    AnswerLoads(server, "Pascal", {"begin", "end."});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    server.Take();
    // The caret goes behind "begin". The insertion then gives "begin" with two blanks, "  x := 1;"
    // with three, and "end.", of which the save keeps everything but the trailing blanks.
    w->Memo->setCursorPosition(0, 5);
    w->Memo->InsertAtCaret("  \n  x := 1;   ");
    QVERIFY(w->Modified());
    server.Fail("SET SCRIPT", "Error: No permission.");
    w->ButtonOKClick();
    // The pointer would be null had the window been destroyed; together with result 0 it shows
    // that the refused save left the dialog open.
    QVERIFY(w);
    QCOMPARE(w->result(), 0);
    // Still marked as changed, so the text does not pass for saved after a refusal.
    QVERIFY(w->Modified());
    QCOMPARE(server.Prompt.Messages, QStringList{"Error: No permission."});
    server.Answer("SET SCRIPT", {});
    w->ButtonOKClick();
    // Only the last request is compared, because the refused save is in the list too.
    QCOMPARE(server.TakeJoined().last(), QString("SET SCRIPT|SCRIPT=[Totals]|TEXT=begin|TEXT=  x := 1;|TEXT=end."));
    QCOMPARE(w->result(), int(QDialog::Accepted));
  }

  // After a failed load the editor is empty though the server may hold a text; saving would
  // replace that text. OK, Run and a direct call of Save therefore all have to refuse.
  void aTextThatFailedToLoadIsNeverSaved() {
    TScriptedServer server;
    AnswerLoads(server, "Pascal", {});
    // Comes after AnswerLoads, so it replaces the empty text's answer and leaves the other four
    // loads working.
    server.Fail("GET SCRIPT");
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    QVERIFY(!w->ButtonOK->isEnabled());
    QVERIFY(server.Prompt.Messages.contains("Not loaded."));
    // The other loads still come.
    QCOMPARE(server.TakeFirstLines().size(), 5);
    w->Memo->InsertAtCaret("x");
    // 0 means Yes, so a question whether to save would not be what stops the run.
    server.Prompt.Answer = 0;
    w->MenuTextRunClick();
    // Save checks for itself; the disabled button is not the only guard.
    QVERIFY(!w->Save());
    QVERIFY(FRunOpened.isEmpty());
    QCOMPARE(server.TakeFirstLines(), QStringList{});
    w->reject();
  }

  // The run window is given the script's name and not its text, so it runs what the server holds.
  // Changes must therefore be saved before the run, and a save that fails has to stop it.
  void runAsksToSaveAChangedText() {
    TScriptedServer server;
    AnswerLoads(server, "Pascal", {"begin end."});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    server.Take();
    // Unchanged: no question.
    w->MenuTextRunClick();
    QCOMPARE(FRunOpened, QStringList{"Totals|True"});
    QVERIFY(server.Prompt.Questions.isEmpty());
    // Changed, No: nothing.
    w->Memo->InsertAtCaret("x");
    // 1 answers No.
    server.Prompt.Answer = 1;
    w->MenuTextRunClick();
    QCOMPARE(server.Prompt.Questions, QStringList{"Save changes and run?"});
    QCOMPARE(FRunOpened.size(), 1);
    // Yes with a refused save: no run.
    server.Prompt.Answer = 0;
    server.Fail("SET SCRIPT");
    w->MenuTextRunClick();
    QCOMPARE(FRunOpened.size(), 1);
    // The refused save leaves the text marked as changed, which makes the next run ask again.
    QVERIFY(w->Modified());
    // Yes: saved, then run.
    server.Answer("SET SCRIPT", {});
    // Drops the refused SET SCRIPT, so that the next comparison counts the successful one alone.
    server.Take();
    w->MenuTextRunClick();
    QCOMPARE(server.TakeFirstLines(), QStringList{"SET SCRIPT"});
    QCOMPARE(FRunOpened.size(), 2);
    // The save cleared the mark, so a further run would not ask.
    QVERIFY(!w->Modified());
    QVERIFY(w);  // the editor stays open
    w->reject();
  }

  void changeCommentAndOneFindWindow() {
    TScriptedServer server;
    AnswerLoads(server, "Basic", {"a = 1", "' b = 2", "c"});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    w->show();
    w->activateWindow();
    // Keys reach the shortcuts only in an active window with the focus in the editor, so the test
    // waits for activation before it sends any.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->Memo->setFocus();
    // The selection covers only parts of the first two lines, yet both are changed as whole lines
    // and each for itself: "a = 1" gains the mark, "' b = 2" loses it, and c, outside the
    // selection, stays.
    w->Memo->setSelection(0, 1, 1, 2);
    QTest::keyClick(w->Memo, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(w->Memo->Lines(), (QStringList{"'a = 1", " b = 2", "c"}));
    QTest::keyClick(w->Memo, Qt::Key_F, Qt::ControlModifier);
    QPointer<sourceedit::TEditorScriptFindForm> find = sourceedit::TEditorScriptFindForm::FindForm();
    QVERIFY(find);
    QCOMPARE(find->Memo(), w->Memo);
    // A second request has to return the window already open; the pointer compared next would
    // differ if another were made.
    w->MenuEditFindClick();
    QCOMPARE(sourceedit::TEditorScriptFindForm::FindForm(), find.data());
    // The Edit entries act on the editor.
    w->MenuEditSelectAll->trigger();
    w->MenuEditClear->trigger();
    QCOMPARE(w->Memo->Lines(), QStringList{""});
    w->MenuEditUndo->trigger();
    // One undo step brings back all three lines.
    QCOMPARE(w->Memo->Lines().size(), 3);
    // Closing the editor closes the find window and keeps the panes' widths.
    w->Splitter->setSizes({150, 500, 250});
    w->reject();
    // The find window is destroyed only when deferred deletions are carried out, so they are sent
    // before the pointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!find);
    QCOMPARE(server.Store.ReadInteger("Form\\DatabaseScriptTextForm\\PanelLeft", "Width", 0), 150);
    QCOMPARE(server.Store.ReadInteger("Form\\DatabaseScriptTextForm\\PanelRight", "Width", 0), 250);
  }

  void localFilesOpenAndSave() {
    TScriptedServer server;
    AnswerLoads(server, "Pascal", {"begin", "end."});
    QPointer<TDatabaseScriptTextForm> w = new TDatabaseScriptTextForm;
    w->LoadScript("Totals");
    QTemporaryDir dir;
    QStringList proposals;
    QString chosen = dir.filePath("copy.txt");
    // Replaces the file dialog. chosen is captured by reference, so assigning it before a click
    // decides which file that click uses, and the proposed name is recorded each time.
    w->AskFile = [&](bool, const QString& iProposal) {
      proposals << iProposal;
      return chosen;
    };
    w->MenuFileSaveClick();
    QFile saved(chosen);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Lines are joined with a carriage return and a line feed, and nothing follows the last one.
    QCOMPARE(saved.readAll(), QByteArray("begin\r\nend."));
    QCOMPARE(w->FileName(), QString("copy.txt"));
    // UTF-8 is read as such; other bytes as the Windows code page.
    QFile latin(dir.filePath("latin.txt"));
    QVERIFY(latin.open(QIODevice::WriteOnly));
    // A lone E9 byte followed by a quote is not valid UTF-8, which sends the reader to the code
    // page. The line break at the end makes the empty second line expected below.
    latin.write("x := 'caf\xE9';\r\n");
    latin.close();
    chosen = dir.filePath("latin.txt");
    w->MenuFileOpenClick();
    QCOMPARE(w->Memo->Lines(), (QStringList{QString::fromUtf8("x := 'caf\xC3\xA9';"), ""}));
    QFile utf(dir.filePath("utf.txt"));
    QVERIFY(utf.open(QIODevice::WriteOnly));
    // Starts with the UTF-8 byte order mark, which must not turn up in the first line, and ends
    // without a line break, so "y" is the last line.
    utf.write("\xEF\xBB\xBFx := '\xC3\xA9';\r\ny");
    utf.close();
    chosen = dir.filePath("utf.txt");
    w->MenuFileOpenClick();
    QCOMPARE(w->Memo->Lines(), (QStringList{QString::fromUtf8("x := '\xC3\xA9';"), "y"}));
    // Each save or open makes its file the next proposal; the first one comes from the script's
    // name.
    QCOMPARE(proposals, (QStringList{"Totals.txt", "copy.txt", "latin.txt"}));
    // A text read from a local file counts as a change, since the script on the server does not
    // have it yet.
    QVERIFY(w->Modified());
    QVERIFY(server.Take().size() == 5);  // the server hears nothing of local files
    w->reject();
  }

  // ---- the script dialog ----

  void aNewScriptsFieldsAreSentNumbersFirst() {
    TScriptedServer server;
    QPointer<TDatabaseScriptForm> w = new TDatabaseScriptForm;
    w->LoadNewScript();
    QVERIFY(server.Take().empty());
    QCOMPARE(w->windowTitle(), QString("New Script"));
    QCOMPARE(w->EditLanguage->currentData().toString(), QString("Pascal"));
    // Comment (text), then Amount and Rate (numbers); the names the list holds are skipped.
    EnterNames("Comment");
    // EnterNames has to come first: the click opens a modal window and returns only when it
    // closes, so the step that fills it in must already be waiting.
    w->MenuFieldsNewTextClick();
    EnterNames("Amount\nRate");
    w->MenuFieldsNewNumberClick();
    // Comment was added first but stands last: new numbers go in before the texts.
    QCOMPARE(Cells(*w->GridFieldsView, 2), (QStringList{"Amount", "Rate", "Comment"}));
    QCOMPARE(Cells(*w->GridFieldsView, 1), (QStringList{"Number", "Number", "Text"}));
    QCOMPARE(w->FocusedField(), 1);  // the last added
    // Both names are taken by the number Rate, although texts are being added now: names are
    // compared over all kinds, without case and surrounding blanks. The blank lines are ignored.
    EnterNames("Rate\n  rate \n\n");
    w->MenuFieldsNewTextClick();
    QCOMPARE(Cells(*w->GridFieldsView, 2), (QStringList{"Amount", "Rate", "Comment"}));
    QVERIFY(server.Prompt.Messages.isEmpty());
    // Up on the first text and Down on the last number do nothing; within a kind they swap.
    w->GridFieldsView->setCurrentCell(2, 2);
    // Row 2 is the only text; moving it up would put it among the numbers.
    w->MenuFieldsUpClick();
    QCOMPARE(Cells(*w->GridFieldsView, 2), (QStringList{"Amount", "Rate", "Comment"}));
    w->GridFieldsView->setCurrentCell(1, 2);
    w->MenuFieldsDownClick();
    QCOMPARE(Cells(*w->GridFieldsView, 2), (QStringList{"Amount", "Rate", "Comment"}));
    // The refused Down left row 1 focused, so this moves Rate over Amount, and the focus goes with
    // it to row 0.
    w->MenuFieldsUpClick();
    QCOMPARE(Cells(*w->GridFieldsView, 2), (QStringList{"Rate", "Amount", "Comment"}));
    QCOMPARE(w->FocusedField(), 0);
    // Puts Amount before Rate again, the order the request below expects.
    w->MenuFieldsDownClick();
    // The name keys stay out of the name and the captions.
    QTest::keyClicks(w->EditScript, "To=ta[l]s");
    QTest::keyClicks(w->EditCaptions[0], "[Sums]");
    w->EditLanguage->setCurrentIndex(0);
    // The reply has to contain the script's record; without it the dialog would stay open, as the
    // edit test shows.
    server.Answer("CREATE SCRIPT", {{"Script:String"}, {{"Totals"}}});
    Shot(*w, "DatabaseScriptForm");
    w->ButtonOKClick();
    // Everything goes in one request: the name, all ten captions, the language, then the fields
    // with numbers as DOUBLE before texts as STRING.
    QCOMPARE(server.TakeJoined(),
             QStringList{(QStringList{"CREATE SCRIPT", "SCRIPT=[Totals]"} + Captions({"Sums"}) +
                          QStringList{"LANGUAGE=[Basic]", "DOUBLE=[Amount]", "DOUBLE=[Rate]", "STRING=[Comment]"})
                             .join('|')});
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(studio::DialogResultText(), QString("Totals"));
  }

  void anEditedScriptRenamesAndSendsEveryLine() {
    TScriptedServer server;
    // The language comes in lower case and must still select Basic in the list.
    server.Answer("SHOW SCRIPT", FullScriptRecord("basic"));
    server.Answer("SHOW SCRIPT FIELDS",
                  {{"Kind:String", "Name:String"}, {{"String", "Note"}, {"Double", "Amount"}, {"Integer", "Odd"}}});
    QPointer<TDatabaseScriptForm> w = new TDatabaseScriptForm;
    w->LoadEditScript("Totals");
    QCOMPARE(server.TakeJoined(), (QStringList{"SHOW SCRIPT|SCRIPT=[Totals]", "SHOW SCRIPT FIELDS|SCRIPT=[Totals]"}));
    QCOMPARE(w->windowTitle(), QString("Edit Script"));
    QCOMPARE(w->EditScript->text(), QString("Totals"));
    QCOMPARE(w->EditCaptions[0]->text(), QString("Sums"));
    QCOMPARE(w->EditLanguage->currentData().toString(), QString("Basic"));
    // An unknown kind stands first and sends nothing.
    QCOMPARE(Cells(*w->GridFieldsView, 1), (QStringList{"Unknown", "Number", "Text"}));
    QCOMPARE(Cells(*w->GridFieldsView, 2), (QStringList{"Odd", "Amount", "Note"}));
    // Renaming the text to the number's name is refused; to its own name in other case taken.
    w->GridFieldsView->setCurrentCell(2, 2);
    // Runs inside the field window once the edit below opens it. " amount " equals the number's
    // name once blanks and case are ignored, so the window must stay open; "NOTE" matches only the
    // field's own old name and is accepted.
    WhenModal([](QWidget& iForm) {
      iForm.findChild<QLineEdit*>("EditField")->setText(" amount ");
      iForm.findChild<QPushButton*>("ButtonOK")->click();
      QVERIFY(iForm.isVisible());
      iForm.findChild<QLineEdit*>("EditField")->setText("NOTE");
      iForm.findChild<QPushButton*>("ButtonOK")->click();
    });
    w->MenuFieldsEditClick();
    QCOMPARE(server.Prompt.Messages, QStringList{"Field already exists."});
    QCOMPARE(Cells(*w->GridFieldsView, 2).last(), QString("NOTE"));
    QCOMPARE(Cells(*w->GridFieldsView, 1).last(), QString("Text"));
    // Nothing changed but the name: still every line. A refusal keeps the dialog.
    w->EditScript->setText("Sums");
    server.Fail("EDIT SCRIPT FIELDS", "Error: Already exists.");
    w->ButtonOKClick();
    QCOMPARE(w->result(), 0);
    QCOMPARE(w->EditScript->text(), QString("Sums"));
    // SCRIPT carries the name the script was loaded under and NAME the new one, so the server can
    // find the script it is to rename. Odd has no line because its kind is unknown.
    QCOMPARE(server.TakeJoined(),
             QStringList{(QStringList{"EDIT SCRIPT FIELDS", "SCRIPT=[Totals]", "NAME=[Sums]"} + Captions({"Sums"}) +
                          QStringList{"LANGUAGE=[Basic]", "DOUBLE=[Amount]", "STRING=[NOTE]"})
                             .join('|')});
    // A reply without the script's record leaves it open and silent.
    server.Answer("EDIT SCRIPT FIELDS", {{"Other:String"}, {{"x"}}});
    server.Prompt.Messages.clear();
    w->ButtonOKClick();
    QCOMPARE(w->result(), 0);
    QVERIFY(server.Prompt.Messages.isEmpty());
    // Delete takes the row without a question or request.
    w->GridFieldsView->setCurrentCell(0, 2);
    w->MenuFieldsDeleteClick();
    QCOMPARE(Cells(*w->GridFieldsView, 2), (QStringList{"Amount", "NOTE"}));
    // The one request is the second OK; deleting the row sent nothing.
    QVERIFY(server.Take().size() == 1);
    w->reject();
  }

  // Either of the two loads fails while the other succeeds.
  void aScriptOrFieldsThatFailedToLoadKeepOKOff_data() {
    QTest::addColumn<QString>("failing");
    QTest::newRow("the script") << "SHOW SCRIPT";
    QTest::newRow("its fields") << "SHOW SCRIPT FIELDS";
  }
  void aScriptOrFieldsThatFailedToLoadKeepOKOff() {
    QFETCH(QString, failing);
    TScriptedServer server;
    server.Answer("SHOW SCRIPT", FullScriptRecord("Pascal"));
    server.Answer("SHOW SCRIPT FIELDS", Fields());
    server.Fail(failing.toStdString());
    QPointer<TDatabaseScriptForm> w = new TDatabaseScriptForm;
    w->LoadEditScript("Totals");
    // OK sends every caption and field, so saving after half a load would overwrite what could not
    // be read.
    QVERIFY(!w->ButtonOK->isEnabled());
    QCOMPARE(server.Prompt.Messages.last(), QString("Not loaded."));
    w->reject();
  }

  // ---- the run dialog ----

  void theRunSendsTheInputsAndShowsTheResult() {
    TScriptedServer server;
    QPointer<TDatabaseScriptRunForm> w = new TDatabaseScriptRunForm;
    w->LoadScript("Totals", true);
    QCOMPARE(w->windowTitle(), QString("Script: Totals"));
    // Always 50 rows, numbered from 1 in the first column, while SetInput counts from 0.
    QCOMPARE(w->GridInputsView->rowCount(), 50);
    QCOMPARE(w->GridInputsView->item(49, 0)->text(), QString("50"));
    QVERIFY(w->BarInputs->actions().contains(w->MenuInputsShowCommand));
    // All inputs empty: the script line only.
    w->MenuInputsShowCommandClick();
    QCOMPARE(server.Prompt.Messages.last(), QString("RUN SCRIPT\nSCRIPT=[Totals]"));
    // A number typed into the grid, texts as typed; numbers first.
    w->SetInput(0, 0, "abc ");
    // Row 2, column 1 is the number of input 3. It goes in through the grid's own editor, and the
    // test never commits it with Enter or a change of focus, yet the value has to reach the
    // request.
    w->GridInputsView->setCurrentCell(2, 1);
    w->GridInputsView->edit(w->GridInputsView->currentIndex());
    auto* editor = w->GridInputsView->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText("2.5");
    w->SetInput(4, -1250000.5, "");
    // A number 0 and an empty text send no line: input 1 gives only its text and inputs 3 and 5
    // only their numbers. The trailing blank of "abc " is kept, and numbers are written without
    // grouping.
    QCOMPARE(w->Request(), (client::TLines{"RUN SCRIPT", "SCRIPT=[Totals]", "DOUBLEINPUT3=2.5",
                                           "DOUBLEINPUT5=-1250000.5", "STRINGINPUT1=abc "}));
    // Grouping and the limit of eight decimals belong to the display alone; the request above
    // shows the same number without commas.
    auto* numbers = qobject_cast<QStyledItemDelegate*>(w->GridInputsView->itemDelegateForColumn(1));
    QVERIFY(numbers);
    QCOMPARE(numbers->displayText(-1250000.5, QLocale()), QString("-1,250,000.5"));
    QCOMPARE(numbers->displayText(0.123456789, QLocale()), QString("0.12345679"));
    server.Answer("RUN SCRIPT",
                  {{"Amount:Double", "Price:Double", "Note:String"}, {{"1.5", "2", "a"}, {"1000.25", "0", "b"}}});
    Shot(*w, "DatabaseScriptRunForm-inputs");
    // The outputs page is chosen before the run, so that the refused run below can be seen to
    // leave it in front.
    w->PageControl->setCurrentWidget(w->TabOutputs);
    w->ButtonRunClick();
    QCOMPARE(server.TakeFirstLines().last(), QString("RUN SCRIPT"));
    QCOMPARE(w->GridOutputsView->ColumnCount(), 3);
    QCOMPARE(w->GridOutputsView->Column(0).Caption, QString("Amount"));
    QCOMPARE(w->GridOutputsView->Column(0).Kind, data::vkNumber);
    QCOMPARE(w->GridOutputsView->Column(2).Kind, data::vkText);
    // The footer is the column's sum: 1.5 + 1000.25 = 1001.75.
    QCOMPARE(w->GridOutputsView->FooterText(0), QString("1,001.75"));
    // The same sum without decimals is rounded to 1,002, and the cell's 1000.25 to 1,000.
    w->MenuOutputsDecimalPlacesClick(0);
    QCOMPARE(w->GridOutputsView->FooterText(0), QString("1,002"));
    QCOMPARE(w->GridOutputsView->Column(0).Format(1000.25), QString("1,000"));
    // The argument is the entry's position in the menu, not a number of decimals: position 5
    // stands for eight places.
    w->MenuOutputsDecimalPlacesClick(5);
    QCOMPARE(w->GridOutputsView->FooterText(0), QString("1,001.75000000"));
    Shot(*w, "DatabaseScriptRunForm");
    // Print goes to its preview (here the file it would print), landscape A4.
    {
      QTemporaryDir printDir;
      const QString pdf = printDir.filePath("outputs.pdf");
      // Set for this one print only and removed straight after it, because the environment belongs
      // to the whole process.
      qputenv("ZELQ_PRINT_TO", pdf.toUtf8());
      w->MenuOutputsPrintClick();
      qunsetenv("ZELQ_PRINT_TO");
      QVERIFY(QFileInfo(pdf).size() > 0);
    }
    // A refused run keeps the outputs; a reply without a table leaves no columns.
    server.Fail("RUN SCRIPT", "Error: Script error.");
    w->ButtonRunClick();
    // Three columns are still there from the run before, so the refusal did not empty the grid.
    QCOMPARE(w->GridOutputsView->ColumnCount(), 3);
    QCOMPARE(w->PageControl->currentWidget(), w->TabOutputs);
    server.Answer("RUN SCRIPT", {});
    w->ButtonRunClick();
    QCOMPARE(w->GridOutputsView->ColumnCount(), 0);
    // Closing keeps the inputs, the page and the decimal places for the next use, any script.
    w->ButtonCloseClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing has to destroy the window, so the values read next come from the store and not from
    // an object still alive.
    QVERIFY(!w);
    QPointer<TDatabaseScriptRunForm> next = new TDatabaseScriptRunForm;
    next->LoadScript("Other", false);
    // The second argument of LoadScript decides whether the command entry is in the bar; true
    // showed it above.
    QVERIFY(!next->BarInputs->actions().contains(next->MenuInputsShowCommand));
    QCOMPARE(next->DecimalPlaces(), 8);
    QCOMPARE(next->PageControl->currentWidget(), next->TabOutputs);
    QCOMPARE(next->Request(), (client::TLines{"RUN SCRIPT", "SCRIPT=[Other]", "DOUBLEINPUT3=2.5",
                                              "DOUBLEINPUT5=-1250000.5", "STRINGINPUT1=abc "}));
    // Stored under the input's number counted from 1, so the cell in row 2 is entry "3".
    QCOMPARE(QString::fromStdString(server.Store.ReadString("Form\\DatabaseScriptRunForm\\Double", "3", "")),
             QString("2.5"));
    // Reset empties every row; a 0 and an empty text delete their values.
    next->MenuInputsResetClick();
    QCOMPARE(next->Request(), (client::TLines{"RUN SCRIPT", "SCRIPT=[Other]"}));
    next->ButtonCloseClick();
    // The default "gone" tells a deleted entry from one stored as 0 or as an empty text.
    QCOMPARE(server.Store.ReadString("Form\\DatabaseScriptRunForm\\Double", "3", "gone"), std::string("gone"));
    QCOMPARE(server.Store.ReadString("Form\\DatabaseScriptRunForm\\String", "1", "gone"), std::string("gone"));
  }

  void inputsFilesSaveAndOpen() {
    TScriptedServer server;
    QTemporaryDir dir;
    const QString file = dir.filePath("set.input");
    QPointer<TDatabaseScriptRunForm> w = new TDatabaseScriptRunForm;
    w->LoadScript("Totals", true);
    w->AskFile = [&file](bool) { return file; };
    w->SetInput(0, 1.5, "x");
    // The last input, to show that the file covers the whole range.
    w->SetInput(49, 7, "");
    w->MenuInputsSaveClick();
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The file counts from 0, so Double0 and String0 belong to input 1, and empty inputs are
    // written as well. The literal is split after the byte order mark because the D of Double0 is
    // a hexadecimal digit and would be read as part of the escape before it.
    QVERIFY(
        bytes.startsWith("\xEF\xBB\xBF"
                         "Double0=1.5\r\nString0=x\r\nDouble1=0\r\n"));
    // 50 inputs with two lines each make 100 line breaks, so the last line ends with one too.
    QCOMPARE(bytes.count('\n'), 100);
    // A file with only "String4" sets the text of input 5 and resets the rest.
    QFile other(dir.filePath("one.input"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("String4=five\r\n");
    other.close();
    w->AskFile = [&dir](bool) { return dir.filePath("one.input"); };
    w->MenuInputsOpenClick();
    // String4 counts from 0 and STRINGINPUT5 from 1: both are the fifth input. The values set
    // before, 1.5, 7 and x, are gone.
    QCOMPARE(w->Request(), (client::TLines{"RUN SCRIPT", "SCRIPT=[Totals]", "STRINGINPUT5=five"}));
    w->AskFile = [&file](bool) { return file; };
    w->MenuInputsOpenClick();
    // The saved file brings back exactly the three values set at the start, and the text of input
    // 5 is emptied by its own line in the file.
    QCOMPARE(w->Request(), (client::TLines{"RUN SCRIPT", "SCRIPT=[Totals]", "DOUBLEINPUT1=1.5", "DOUBLEINPUT50=7",
                                           "STRINGINPUT1=x"}));
    // A file that cannot be written says so and changes nothing.
    w->AskFile = [&dir](bool) { return dir.filePath("missing/folder/x.input"); };
    // The folders in this path do not exist and are not created, so the file cannot be opened for
    // writing.
    w->MenuInputsSaveClick();
    QVERIFY(server.Prompt.Messages.last().startsWith("Unable to save file"));
    w->reject();
  }
};

QTEST_MAIN(ScriptWindowsTest)
#include "ScriptWindowsTest.moc"
