// The spreadsheet's editor driven from outside (--ui-test) against a real server: a double click
// opens it on a stored worksheet, the formula line, Sum, the function catalogue, the link wizard
// and every dialog are worked through the window, refusals show their messages, and Close writes
// the copy back into the worksheet's read-only spreadsheet, which is stored with it.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "DesignDesk.h"
#include "DesignerServer.h"
#include "SpreadSheet/SpreadSheet.h"
#include "StudioUiFixture.h"
#include "Table/Table.h"
#include "UiProcess.h"
#include "zelq/client/IniStore.h"
#include "zelq/client/Requests.h"
#include "zelq/model/DesignHost.h"
#include "zelq/studio/StudioKinds.h"

using namespace zelq;
using namespace zelq::studio;

namespace {

// Builds a worksheet in this process, stores it on a test server and then works a separate studio
// process with text commands, reading the results back as JSON. Qt Test runs the slots in the
// order they are declared, and they share one server, one studio and one growing workbook, so a
// formula, name or hidden sheet left by one slot is often the starting point of a later one. Three
// slots quit the studio and parse the stored text in this process, to see what survived saving.
// Two later slots start the studio again on the same stored worksheet. Moving, removing or
// reordering a slot can therefore break the expectations of those after it.
const char* const kForm = "EditorSpreadSheetForm";
// The page setup the worksheet's spreadsheet starts with, as a designer might have typed it.
const char* const kPortrait =
    "object PageSetup: TPageSetup\r\n  Orientation = poPortrait\r\n  Paper = Letter\r\nend\r\n";

// Puts the editor's window in front of a widget's name: In("EditCell") is
// "EditorSpreadSheetForm/EditCell". Commands need the path where another open window may hold a
// widget of the same name.
QString In(const QString& iPath) { return QString(kForm) + "/" + iPath; }

}  // namespace

// Rows and columns in the commands and in the workbook calls count from 0, while the expected
// texts use A1 notation: "select ... 4 1" is B5, and FormulaText(0, 8, 1) is B9 on the first
// sheet.
class SpreadSheetEditorUi : public QObject {
  Q_OBJECT
  QTemporaryDir FHome;
  // The server runs from initTestCase to cleanupTestCase, so what one studio run saves is what the
  // next one opens.
  designer::test::TDesignerServer FServer;
  // Started three times by the slots below. The first and the last start use the same home folder,
  // so settings written by the first run are there for the last.
  designer::test::TUiProcess FStudio;

  // Asks the studio anew at each call, so a value read before a command says nothing about the
  // state after it.
  QJsonObject Book() { return FStudio.Node("SpreadSheet").value("data").toObject(); }
  QString Line() { return FStudio.Node("EditCell").value("text").toString(); }
  // The cell's formula (or, without one, its shown text) in the editor's copy.
  QString Cell(const QString& iRef, const char* iKey = "formula") {
    // The key picks what is read: "formula" by default, "text" for what the cell shows, "format"
    // for its number picture.
    for (const QJsonValue& c : Book().value("cells").toArray())
      if (c.toObject().value("ref").toString() == iRef) return c.toObject().value(iKey).toString();
    return "<none>";
  }
  // A failed grab fails the running slot under the picture's name, but the macro returns from this
  // helper and not from the slot that called it.
  void Shot(const QString& iWindow, const QString& iName) {
    QVERIFY2(FStudio.OkSoon("grab " + iWindow + " " + designer::test::ShotPath(iName)), qPrintable(iName));
  }
  // The message window shows the text; OK closes it.
  void Message(const QString& iText) {
    // The idle before the search lets the command that raised the message finish first; the one
    // after OK does the same for the closing, so the caller can go straight on with the dialog
    // underneath.
    QVERIFY(FStudio.Ok("idle"));
    // Searches the whole widget tree for the text, not a certain label, so the words have to match
    // exactly, the full stop included.
    QVERIFY2(FStudio.TreeHolds(iText.toUtf8()), qPrintable(iText));
    QVERIFY(FStudio.Ok("click WinMessageForm/ButtonOK"));
    QVERIFY(FStudio.Ok("idle"));
  }
  // The centre of a cell that shows something, in the view's coordinates.
  QString Centre(const QString& iRef) {
    // The rectangle is x, y, width, height. With [60, 20, 80, 20] the centre is 60 + 80 / 2 and 20
    // + 20 / 2, giving "100 30", ready to be appended to a click command.
    for (const QJsonValue& c : Book().value("cells").toArray())
      if (c.toObject().value("ref").toString() == iRef) {
        const QJsonArray r = c.toObject().value("rect").toArray();
        return QString("%1 %2").arg(r[0].toInt() + r[2].toInt() / 2).arg(r[1].toInt() + r[3].toInt() / 2);
      }
    // A cell that is not listed gives the view's corner, so callers pass cells known to hold
    // something, such as B1 to B4.
    return "0 0";
  }
  // Which picture the editor has focused, and where it stands.
  QJsonObject Focused() { return FStudio.Node("ContainerFrame").value("data").toObject(); }
  bool Enabled(const QString& iName) { return FStudio.Node(iName).value("enabled").toBool(); }
  // A widget of a window's tree by its name (a name other windows may hold too).
  static QJsonObject Inside(const QJsonObject& iNode, const QString& iName) {
    // Looks depth first: a child is compared before its own children are searched, and the first
    // match wins. The node passed in is not compared itself, and an empty object means the name
    // was not found below it.
    for (const QJsonValue& c : iNode.value("children").toArray()) {
      if (c.toObject().value("name").toString() == iName) return c.toObject();
      if (QJsonObject f = Inside(c.toObject(), iName); !f.isEmpty()) return f;
    }
    return {};
  }
  // Sends one command, requires an "ok" answer and then an "ok" to idle, so that the next read
  // sees the command's result. QVERIFY2 returns from Act alone: after a failure the calling slot
  // is marked failed but still runs on to its next line.
  void Act(const QString& iCommand) {
    const QJsonObject answer = FStudio.Ask(iCommand);
    QVERIFY2(answer.value("ok").toBool(),
             qPrintable(iCommand + ": " + QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    // Asked separately so that a failure message tells a refused command from one that was
    // accepted but did not settle.
    const QJsonObject idle = FStudio.Ask("idle");
    QVERIFY2(idle.value("ok").toBool(),
             qPrintable(iCommand + " then idle: " + QJsonDocument(idle).toJson(QJsonDocument::Compact)));
  }

private slots:
  // The worksheet is made with the studio's own component classes in this process and sent to the
  // server as text; the studio process first meets it by loading it from there. It ends with the
  // editor open, which is where the following slots begin.
  void initTestCase() {
    QVERIFY(FHome.isValid());
    QVERIFY(designer::test::StartWithRegionSales(FServer, FHome.path()));
    auto sheet = NewStudioFrame();
    model::TRecordingDesignHost host;
    QVERIFY(designer::test::AddRegionSalesTable(*sheet, host));
    auto* spread = qobject_cast<TIntSpreadSheet*>(sheet->CreateComponent("TIntSpreadSheet", *sheet, "Figures"));
    QVERIFY(spread);
    spread->Init(host);
    spread->SetValue("Align", "alClient");
    // Typed in by hand here so that closeWritesTheCopyBack can see that the text was rewritten on
    // its way through the print preview while its meaning stayed the same.
    spread->SetValue("Printer", QString(kPortrait));
    sheet::TWorkbook& book = spread->Book();
    // These four cells, B1 to B4, carry most later expectations: the sum of 60, the 11 in C2, the
    // search for "Amount" and the conditional rule that 20 and 30 meet but 10 does not.
    book.SetInput(0, 0, 1, "Amount");
    book.SetInput(0, 1, 1, "10");
    book.SetInput(0, 2, 1, "20");
    book.SetInput(0, 3, 1, "30");
    // The inputs went straight into the workbook, past the component, so the component is told of
    // them before its text is taken with ToText.
    spread->BookChanged();
    client::TCommand set(FServer.Connection, true);
    // The name is the one the later slots read back with FServer.Text, so both have to stay the
    // same.
    QVERIFY(set.Run(client::SetFileRequest("Studio\\Figures", sheet->ToText().toStdString())));
    QVERIFY(designer::test::StartStudioOn(FStudio, FServer, "Figures", FHome.path() + "/ui-spreadsheet-editor"));
    // The double click lands on the spreadsheet inside the worksheet's page. The answer goes into
    // the failure message, because without the editor no later slot can work.
    const QJsonObject open = FStudio.Ask("click DesignPageControl/Figures 200 120 double");
    QVERIFY2(open.value("ok").toBool(), QJsonDocument(open).toJson().constData());
    QVERIFY(FStudio.OkSoon("idle"));
    Shot(kForm, "SpreadSheetEditor");
  }
  // Stops the server only; the studio has been quit by then at the end of the last slot.
  void cleanupTestCase() { FServer.Stop(); }

  // The focus is on the empty B5 under the numbers. Sum takes the run of numbers directly above
  // and stops at the heading: B2:B4 without the "Amount" in B1, so 10 + 20 + 30 shows as 60.
  void sumWritesBelowTheNumbers() {
    Act("select " + In("SpreadSheet") + " 4 1");
    Act("trigger MenuAutoSum");
    QCOMPARE(Cell("B5"), QString("=SUM(B2:B4)"));
    QCOMPARE(Cell("B5", "text"), QString("60"));
    // The focus stays on B5 after Sum, so the formula line already shows the new formula.
    QCOMPARE(Line(), QString("=SUM(B2:B4)"));
  }

  // Walks the line through its ways to end an edit: Return, a click on another cell and Escape.
  // Whether a click writes a reference or ends the edit depends on what stands before the caret.
  void formulaLineBuildsReferencesAndCyclesF4() {
    Act("select " + In("SpreadSheet") + " 1 2");
    Act("click " + In("EditCell"));
    Act("type " + In("EditCell") + " =1+");
    // A click on a cell after an operator writes its reference at the caret.
    Act("select " + In("SpreadSheet") + " 1 1");
    QCOMPARE(Line(), QString("=1+B2"));
    // F4 changes the reference at the caret and leaves the rest of the formula alone: B2 becomes
    // $B$2, then B$2.
    Act("key " + In("EditCell") + " F4");
    QCOMPARE(Line(), QString("=1+$B$2"));
    Act("key " + In("EditCell") + " F4");
    QCOMPARE(Line(), QString("=1+B$2"));
    Shot(kForm, "SpreadSheetEditorEditing");
    Act("key " + In("EditCell") + " Return");
    // B2 holds 10, so =1+B$2 shows 11. Return also moves the focus down one cell, from C2 to C3.
    QCOMPARE(Cell("C2"), QString("=1+B$2"));
    QCOMPARE(Cell("C2", "text"), QString("11"));
    QCOMPARE(Book().value("focused").toString(), QString("C3"));
    // Typing a number and clicking another cell writes it and moves the edit there.
    Act("click " + In("EditCell"));
    // "12" does not end in an operator, so the click on D6 confirms it instead of adding a
    // reference as it did after "=1+".
    Act("type " + In("EditCell") + " 12");
    Act("select " + In("SpreadSheet") + " 5 3");
    QCOMPARE(Cell("C3", "text"), QString("12"));
    QCOMPARE(Book().value("focused").toString(), QString("D6"));
    // Escape drops what was typed.
    Act("select " + In("SpreadSheet") + " 1 2");
    // C2 already has a formula, so Escape has something to return to: the line shows =1+B$2 again
    // and the cell is as before.
    Act("click " + In("EditCell"));
    Act("type " + In("EditCell") + " lost");
    Act("key " + In("EditCell") + " Escape");
    QCOMPARE(Line(), QString("=1+B$2"));
    QCOMPARE(Cell("C2"), QString("=1+B$2"));
    // Undo takes the last command back as one step (by its keys: the studio's own window has
    // commands of the same names).
    Act("key " + In("SpreadSheet") + " Ctrl+Z");
    // The abandoned edit left no step in the history: the first undo takes back the 12 in C3,
    // which was the last entry confirmed.
    QCOMPARE(Cell("C3"), QString("<none>"));
    Act("key " + In("SpreadSheet") + " Ctrl+Y");
    // The redo leaves the workbook as it was before the undo, with the 12 in C3.
    QCOMPARE(Cell("C3", "text"), QString("12"));
  }

  // Works on the empty B7 and leaves it empty: both visits to the catalogue end with Escape in the
  // formula line, so the link wizard can use the same cell next.
  void catalogueInsertsASyntax() {
    Act("select " + In("SpreadSheet") + " 6 1");
    Act("click " + In("EditCell"));
    Act("click " + In("ButtonEditFunctions"));
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetFunctionsForm", "SpreadSheetFunctions");
    // Items are chosen by position. Category 11 must list ten functions with XVALUE in row 8, so
    // adding a function to it or reordering it changes the numbers used here.
    Act("select EditorSpreadSheetFunctionsForm/EditCategory 11");
    const QJsonObject rows = FStudio.Ask("rows EditorSpreadSheetFunctionsForm/GridFunctionsView");
    QCOMPARE(rows.value("rows").toArray().size(), 10);
    Act("select EditorSpreadSheetFunctionsForm/GridFunctionsView 8 2");
    QVERIFY(FStudio.TreeHolds("XVALUE(Object; Value_Field; [Filter_Field1]; [Filter_Value1]; ...)"));
    Shot("EditorSpreadSheetFunctionsForm", "SpreadSheetFunctionsExtensions");
    Act("click EditorSpreadSheetFunctionsForm/ButtonInsert");
    // The catalogue shows the syntax with a space after each semicolon; the inserted text has
    // none, and it is written behind a leading "=".
    QCOMPARE(Line(), QString("=XVALUE(Object;Value_Field;[Filter_Field1];[Filter_Value1];...)"));
    Act("key " + In("EditCell") + " Escape");
    // The insertion heads Recent the next time.
    Act("click " + In("EditCell"));
    Act("click " + In("ButtonEditFunctions"));
    QVERIFY(FStudio.OkSoon("idle"));
    // Category 1 is Recent. Its first row has to be the function inserted last, and the last text
    // of a row is the function's name.
    Act("select EditorSpreadSheetFunctionsForm/EditCategory 1");
    const QJsonArray recent =
        FStudio.Ask("rows EditorSpreadSheetFunctionsForm/GridFunctionsView").value("rows").toArray();
    QVERIFY(!recent.isEmpty());
    QCOMPARE(recent[0].toObject().value("texts").toArray().last().toString(), QString("XVALUE"));
    Act("click EditorSpreadSheetFunctionsForm/ButtonCancel");
    Act("key " + In("EditCell") + " Escape");
  }

  // Goes through the wizard's pages without changing a choice, so the formula at the end is made
  // of the defaults it proposes.
  void linkWizardWritesTheCall() {
    Act("select " + In("SpreadSheet") + " 6 1");
    Act("click " + In("EditCell"));
    Act("click " + In("ButtonEditLink"));
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetLinkForm", "SpreadSheetLinkFunction");
    Act("click EditorSpreadSheetLinkForm/ButtonNext");
    const QJsonArray objects = FStudio.Ask("rows EditorSpreadSheetLinkForm/GridObjectsView").value("rows").toArray();
    // The worksheet holds one table, so one object is offered and is already chosen when Next is
    // pressed. Its name is read from the grid and used to build the expected formula.
    QCOMPARE(objects.size(), 1);
    const QString object = objects[0].toObject().value("texts").toArray().first().toString();
    Shot("EditorSpreadSheetLinkForm", "SpreadSheetLinkObject");
    Act("click EditorSpreadSheetLinkForm/ButtonNext");
    Shot("EditorSpreadSheetLinkForm", "SpreadSheetLinkValue");
    Act("click EditorSpreadSheetLinkForm/ButtonNext");
    Shot("EditorSpreadSheetLinkForm", "SpreadSheetLinkFilter");
    Act("click EditorSpreadSheetLinkForm/ButtonFinish");
    // The line separates arguments with semicolons, while the formula read from the workbook after
    // Return has commas. The two expectations differ in that alone.
    QCOMPARE(Line(), "=XVALUE(\"" + object + "\";\"Amount\";\"Region\";\"?\")");
    Act("key " + In("EditCell") + " Return");
    QCOMPARE(Cell("B7"), "=XVALUE(\"" + object + "\",\"Amount\",\"Region\",\"?\")");
  }

  // The trailing "+" adds D3 to the selected A1 as a second area. The four commands refuse such a
  // selection with the same message, and the loop can go on because a refusal leaves the selection
  // standing.
  void twoAreasAreRefused() {
    Act("select " + In("SpreadSheet") + " 0 0");
    Act("select " + In("SpreadSheet") + " 2 3 +");
    for (const char* command : {"MenuFillDown", "MenuInsertCells", "MenuDeleteCells", "MenuFormulasNewDefinedName"}) {
      Act(QString("trigger ") + command);
      Message("Multiple arrays selected.");
    }
  }

  // Makes two names that later slots count on: _First, a plain name on B2, and Regions, which is
  // bound to the table.
  void newNameAndManageNames() {
    Act("select " + In("SpreadSheet") + " 1 1");
    Act("trigger MenuFormulasNewDefinedName");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorDefinedNameForm", "SpreadSheetNewName");
    // The dialog proposes the focused cell as an absolute reference with its sheet in quotes.
    QCOMPARE(FStudio.Node("EditReference").value("text").toString(), QString("'Sheet1'!$B$2"));
    // A name may not begin with a digit. The dialog stays open behind the message, and the next
    // type command replaces the text: the name ends as _First, not 9lives_First.
    Act("type EditorDefinedNameForm/EditName 9lives");
    Act("click EditorDefinedNameForm/ButtonOK");
    Message("Invalid name.");
    Act("type EditorDefinedNameForm/EditName _First");
    Act("click EditorDefinedNameForm/ButtonOK");
    const QJsonArray names = Book().value("names").toArray();
    QCOMPARE(names.size(), 1);
    QCOMPARE(names[0].toObject().value("name").toString(), QString("_First"));
    // A name over one row bound to the table: the row repeats for each further record.
    Act("select " + In("SpreadSheet") + " 10 1");
    Act("trigger MenuFormulasNewDefinedName");
    QVERIFY(FStudio.OkSoon("idle"));
    Act("type EditorDefinedNameForm/EditName Regions");
    // Item 1 of the list is the table. The answer carries the chosen item's text, kept to be
    // compared with the last column of Manage Names.
    const QJsonObject dataset = FStudio.Ask("select EditorDefinedNameForm/EditDataset 1");
    QVERIFY2(dataset.value("ok").toBool(), QJsonDocument(dataset).toJson().constData());
    const QString table = dataset.value("text").toString();
    Act("click EditorDefinedNameForm/ButtonOK");
    // The name was given to B11 alone. The binding repeated the row for the table's second record,
    // which put a 2 into B12.
    QCOMPARE(Cell("B12", "text"), QString("2"));
    Act("trigger MenuFormualsManageDefinedNames");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorDefinedNamesForm", "SpreadSheetManageNames");
    const QJsonArray rows = FStudio.Ask("rows EditorDefinedNamesForm/GridNamesView").value("rows").toArray();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].toObject().value("texts").toArray().last().toString(), QString("<None>"));
    QCOMPARE(rows[1].toObject().value("texts").toArray().last().toString(), table);
    // The name's area grew with the repeated row, from B11 to B11:B12.
    QCOMPARE(rows[1].toObject().value("texts").toArray()[1].toString(), QString("'Sheet1'!$B$11:$B$12"));
    Act("click EditorDefinedNamesForm/ButtonClose");
  }

  // Leaves a second sheet named "plan", visible and current; the next slot hides it again.
  void sheetsAreInsertedRenamedHiddenAndShown() {
    Act("trigger MenuInsertSheet");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetRenameForm", "SpreadSheetInsertSheet");
    // Differs from Sheet1 in case only and is refused, so sheet names are compared without regard
    // to case.
    Act("type EditorSpreadSheetRenameForm/EditName SHEET1");
    Act("click EditorSpreadSheetRenameForm/ButtonOK");
    Message("Name already exists.");
    Act("type EditorSpreadSheetRenameForm/EditName Plan");
    Act("click EditorSpreadSheetRenameForm/ButtonOK");
    QCOMPARE(Book().value("sheet").toString(), QString("Plan"));
    QCOMPARE(Book().value("sheets").toArray().size(), 2);
    // Cancel on a new sheet's name takes the sheet back.
    Act("trigger MenuInsertSheet");
    QVERIFY(FStudio.OkSoon("idle"));
    // The sheet is already in the workbook while its name is asked for, so Cancel has to remove
    // it: the count is 2 again.
    Act("click EditorSpreadSheetRenameForm/ButtonCancel");
    QCOMPARE(Book().value("sheets").toArray().size(), 2);
    Act("trigger MenuVisibleShowSheet");
    QVERIFY(FStudio.OkSoon("idle"));
    // No sheet is hidden yet, so the list has nothing to select and OK is refused. The dialog
    // stays open and needs its own Cancel.
    Act("click EditorSpreadSheetShowSheetForm/ButtonOK");
    Message("Nothing selected.");
    Act("click EditorSpreadSheetShowSheetForm/ButtonCancel");
    Act("trigger MenuVisibleHideSheet");
    // The hidden sheet was the current one, so the editor moves on to the sheet still visible.
    QCOMPARE(Book().value("sheet").toString(), QString("Sheet1"));
    Act("trigger MenuVisibleShowSheet");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetShowSheetForm", "SpreadSheetShowSheet");
    // Confirmed without choosing a row: the one hidden sheet is selected from the start, and
    // showing it also makes it current.
    Act("click EditorSpreadSheetShowSheetForm/ButtonOK");
    QCOMPARE(Book().value("sheet").toString(), QString("Plan"));
    Act("trigger MenuFormatRenameSheet");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetRenameForm", "SpreadSheetRenameSheet");
    // A sheet may take its own name in another case. The check for existing names must leave out
    // the sheet being renamed, or Plan could not become plan.
    Act("type EditorSpreadSheetRenameForm/EditName plan");
    Act("click EditorSpreadSheetRenameForm/ButtonOK");
    QCOMPARE(Book().value("sheet").toString(), QString("plan"));
    Act("select " + In("SpreadSheet") + " 0 0");
    QVERIFY(FStudio.Ok("click " + In("SpreadSheet") + " 30 " + QString::number(10) + " right"));
  }

  // Sets formats on B2 and the height of row 2. The height of 40 is used again when the picture's
  // area is worked out, so it has to stay.
  void formatsAndSizes() {
    // Back on the first sheet.
    Act("trigger MenuVisibleHideSheet");
    QCOMPARE(Book().value("sheet").toString(), QString("Sheet1"));
    Act("select " + In("SpreadSheet") + " 1 1");
    Act("trigger MenuNumberCustom");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetCustomForm", "SpreadSheetCustom");
    QCOMPARE(FStudio.Node("EditFormat").value("text").toString(), QString());
    Act("type EditorSpreadSheetCustomForm/EditFormat 0.000");
    Act("click EditorSpreadSheetCustomForm/ButtonOK");
    // B2 had no picture before, which is why the field came up empty; the typed one is stored
    // unchanged.
    QCOMPARE(Cell("B2", "format"), QString("0.000"));
    Act("trigger MenuNumberDecimal0");
    Act("trigger MenuNumberPercent1");
    // Percent [1] comes last here on purpose: a button that merely repeated the last item would
    // give this picture again instead of "#,##0" below.
    QCOMPARE(Cell("B2", "format"), QString("#,##0.0 %"));
    // The Number button repeats the last item with a picture, not Percent [1].
    Act("trigger MenuNumber");
    QCOMPARE(Cell("B2", "format"), QString("#,##0"));
    Act("trigger MenuFormatRowsHeight");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetSizeForm", "SpreadSheetSize");
    Act("type EditorSpreadSheetSizeForm/EditSize 40");
    Act("click EditorSpreadSheetSizeForm/ButtonOK");
    Act("trigger MenuFormatCells");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetFormatCellsForm", "SpreadSheetFormatCells");
    Act("click EditorSpreadSheetFormatCellsForm/EditBold");
    Act("click EditorSpreadSheetFormatCellsForm/ButtonOK");
    Act("trigger MenuEditFindReplace");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("EditorSpreadSheetFindForm", "SpreadSheetFind");
    // The search begins behind the focused B2, looks into formulas as well as shown texts, and
    // goes on from the top after the end: first B7 with "Amount" in its XVALUE call, then B1.
    Act("type EditorSpreadSheetFindForm/EditFind Amount");
    Act("click EditorSpreadSheetFindForm/ButtonFindNext");
    // After B2 the next cell holding it is the link's call in B7, then round to the heading.
    QCOMPARE(Book().value("focused").toString(), QString("B7"));
    Act("click EditorSpreadSheetFindForm/ButtonFindNext");
    QCOMPARE(Book().value("focused").toString(), QString("B1"));
    Act("click EditorSpreadSheetFindForm/ButtonCancel");
    Shot(kForm, "SpreadSheetEditorFormatted");
  }

  // Makes the rule on B2:B4 that closeWritesTheCopyBack looks for in the stored text. The kind of
  // comparison is left as the dialog proposes it; only the operand 15 is typed.
  void conditionalFormatsThroughTheirDialog() {
    Act("select " + In("SpreadSheet") + " 1 1");
    Act("trigger MenuFormatConditional");
    QVERIFY(FStudio.OkSoon("idle"));
    const QString dialog = "EditorSpreadSheetConditionalForm/";
    Act("click " + dialog + "ButtonNew");
    // A new rule starts with the selected cell as its area, here widened to B2:B4 by hand.
    QCOMPARE(FStudio.Node("EditArea").value("text").toString(), QString("B2"));
    Act("type " + dialog + "EditArea B2:B4");
    // An unfinished formula is refused when OK is pressed. The dialog keeps the other fields, so
    // only the operand has to be typed again.
    Act("type " + dialog + "EditFirst =SUM(");
    Act("type " + dialog + "EditFillColor #00b050");
    Act("click " + dialog + "EditBold");
    Shot("EditorSpreadSheetConditionalForm", "SpreadSheetConditional");
    Act("click " + dialog + "ButtonOK");
    Message("Invalid formula.");
    Act("type " + dialog + "EditFirst 15");
    Act("click " + dialog + "ButtonOK");
    QVERIFY(FStudio.Ok("idle"));
    // Looks for the name as it is written in the tree's JSON, because the rule counts as accepted
    // only when the dialog has gone.
    QVERIFY(!FStudio.TreeHolds("\"name\":\"EditorSpreadSheetConditionalForm\""));
    Shot(kForm, "SpreadSheetEditorConditional");
  }

  void importThroughTheOpenDialog() {
    const QString csv = FHome.filePath("Imported.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("North,12\r\nSouth,5\r\n");
    // Closing writes the buffered text to disk before the studio, another process, opens the file.
    file.close();
    Act("trigger MenuFileImport");
    QVERIFY(FStudio.OkSoon("idle"));
    Shot("OpenDialog", "SpreadSheetImport");
    Act("type OpenDialog/fileNameEdit " + csv);
    Act("key OpenDialog/fileNameEdit Return");
    // The import replaces the workbook's contents: B2 shows 5 from the second line of the file
    // where it held 10.
    QCOMPARE(Cell("A1", "text"), QString("North"));
    QCOMPARE(Cell("B2", "text"), QString("5"));
    // One step: undone, the workbook is back.
    Act("key " + In("SpreadSheet") + " Ctrl+Z");
    // The later slots need the workbook from before the import, so this undo is part of their
    // setup as well as a check.
    QCOMPARE(Cell("B5"), QString("=SUM(B2:B4)"));
  }

  // While a picture is focused the editor is in container mode and the commands for cells are off.
  // The slot enters and leaves that mode by inserting, clicking, right-clicking and deleting.
  void picturesSwitchContainerModeAndTakeTheirLayout() {
    const QString file = FHome.filePath("Logo.png");
    // The size matters below: 150 x 70 pixels is what Original Size turns into an area of cells.
    QImage logo(150, 70, QImage::Format_RGB32);
    logo.fill(QColor("#2e75b6"));
    QVERIFY(logo.save(file));
    Act("select " + In("SpreadSheet") + " 2 1");
    Act("trigger MenuInsertPicture");
    QVERIFY(FStudio.OkSoon("idle"));
    Act("type OpenDialog/fileNameEdit " + file);
    Act("key OpenDialog/fileNameEdit Return");
    // The inserted picture is the focused one: only the listed commands stay usable.
    QCOMPARE(Focused().value("area").toString(), QString("B3"));
    QVERIFY(!Enabled("EditCell"));
    QVERIFY(!Enabled("MenuFontName"));
    QVERIFY(!Enabled("MenuFontBold"));
    Shot(kForm, "SpreadSheetEditorContainer");
    // A press on a cell ends container mode, a right click on the picture starts it again.
    Act("click " + In("SpreadSheet") + " " + Centre("B1"));
    // -1 stands for no focused picture; 0 is the first picture of the sheet.
    QCOMPARE(Focused().value("picture").toInt(), -1);
    QVERIFY(Enabled("EditCell"));
    QVERIFY(Enabled("MenuFontBold"));
    // The picture covers B3, so the centre of that cell is a point on the picture.
    Act("click " + In("SpreadSheet") + " " + Centre("B3") + " right");
    QVERIFY(FStudio.OkSoon("idle"));
    QCOMPARE(Focused().value("picture").toInt(), 0);
    const QJsonObject popup = FStudio.Node("PopupContainer");
    QVERIFY(popup.value("visible").toBool());
    QStringList items;
    for (const QJsonValue& a : popup.value("actions").toArray())
      if (a.toObject().value("enabled").toBool()) items << a.toObject().value("text").toString();
    // Disabled items are left out before comparing, so the list holds what can be used on a
    // picture, in the menu's order.
    QCOMPARE(items, (QStringList{"Layout", "Clear"}));
    Shot("PopupContainer", "SpreadSheetPopupContainer");
    Act("trigger MenuFormatLayout");
    QVERIFY(FStudio.OkSoon("idle"));
    const QString dialog = "EditorSpreadSheetLayoutForm/";
    QCOMPARE(FStudio.Node("EditTitle").value("text").toString(), QString("Logo"));
    QCOMPARE(FStudio.Node("LabelArea").value("text").toString(), QString("B3"));
    // A column without a row is no cell, and OK is refused with the dialog still open.
    Act("type " + dialog + "EditCell D");
    Act("click " + dialog + "ButtonOK");
    Message("Invalid cell.");
    // The label is worked out while the dialog is open. From D2 the height of 70 takes the 40 of
    // row 2 and needs 30 more, which reaches into row 4.
    Act("type " + dialog + "EditCell D2");
    Act("click " + dialog + "ButtonOriginalSize");
    // Row 2 is 40 high: three rows and three columns hold 150 x 70 pixels.
    QCOMPARE(FStudio.Node("LabelArea").value("text").toString(), QString("D2:F4"));
    Shot("EditorSpreadSheetLayoutForm", "SpreadSheetLayout");
    Act("click " + dialog + "ButtonOK");
    QCOMPARE(Focused().value("area").toString(), QString("D2:F4"));
    Shot(kForm, "SpreadSheetEditorPictureLaidOut");
    // Clear deletes the focused picture; Undo brings it back where it was laid out.
    Act("key " + In("SpreadSheet") + " Delete");
    QCOMPARE(Focused().value("picture").toInt(), -1);
    QVERIFY(Enabled("EditCell"));
    Act("key " + In("SpreadSheet") + " Ctrl+Z");
    // Ends on a cell, so that the next slot starts outside container mode with the cell commands
    // usable.
    Act("click " + In("SpreadSheet") + " " + Centre("B1"));
  }

  // Picks one back colour and one font colour. Both are looked up in the settings file once the
  // studio has ended.
  void galleriesKeepCustomColours() {
    Act("select " + In("SpreadSheet") + " 0 1");
    Act("trigger MenuBackColorMore");
    QVERIFY(FStudio.OkSoon("idle"));
    Act("type EditorColorForm/EditColorText #00b0f0");
    Act("click EditorColorForm/ButtonOK");
    Act("trigger MenuFontColorMore");
    QVERIFY(FStudio.OkSoon("idle"));
    Act("type EditorColorForm/EditColorText #7030a0");
    Act("click EditorColorForm/ButtonOK");
    // The gallery shows the picked colour among its custom ones.
    const QJsonArray place = FStudio.Node("MenuBackColor").value("geometry").toArray();
    QVERIFY(!place.isEmpty());
    // The geometry is x, y, width, height, and the click counts from the button's own corner. Four
    // pixels from the right edge hits the part that opens the gallery: a button 40 wide and 24
    // high is clicked at 36, 12.
    QVERIFY(FStudio.Ok(QString("click %1/MenuBackColor %2 %3")
                           .arg(In("BarIcons"))
                           .arg(place[2].toInt() - 4)
                           .arg(place[3].toInt() / 2)));
    QVERIFY(FStudio.OkSoon("idle"));
    QVERIFY(FStudio.Node("PopupBackColor").value("visible").toBool());
    const QJsonObject custom = FStudio.Node("Custom0");
    QVERIFY(custom.value("visible").toBool());
    QCOMPARE(custom.value("hint").toString(), QString("#00b0f0"));
    // The font colour chosen in between must not show up here: back and font colours are kept in
    // separate lists.
    QVERIFY(!FStudio.Node("Custom1").value("visible").toBool());
    Shot("PopupBackColor", "SpreadSheetBackColorGallery");
    // An open popup would take the next clicks, so it is closed before the slot ends.
    Act("key PopupBackColor Escape");
  }

  // The same keys mean different things in the workbook and in the formula line; ButtonEditOK
  // being enabled is the sign that an edit is under way.
  void tabAndEnterOutsideEditing() {
    Act("select " + In("SpreadSheet") + " 1 1");
    // Tab leaves the workbook for the next control: no cell moves, nothing is edited.
    Act("key " + In("SpreadSheet") + " Tab");
    QCOMPARE(Book().value("focused").toString(), QString("B2"));
    QVERIFY(!Enabled("ButtonEditOK"));
    // Back from the workbook the line takes the focus and edits the cell.
    Act("click " + In("SpreadSheet") + " " + Centre("B2"));
    Act("key " + In("SpreadSheet") + " Shift+Tab");
    QVERIFY(Enabled("ButtonEditOK"));
    // Entering the line by Shift+Tab starts an edit of the focused B2, so its input, 10, stands
    // there. Escape then ends the edit without a change.
    QCOMPARE(Line(), QString("10"));
    Act("key " + In("EditCell") + " Escape");
    // Enter is the workbook's: the focus goes down a cell; Escape leaves the window open.
    Act("key " + In("SpreadSheet") + " Return");
    QCOMPARE(Book().value("focused").toString(), QString("B3"));
    Act("key " + In("SpreadSheet") + " Escape");
    QVERIFY(FStudio.Node(kForm).value("visible").toBool());
  }

  // Opens and leaves the preview once. That passage also writes the page setup anew, which
  // closeWritesTheCopyBack relies on.
  void printPreviewsWithThePageSetup() {
    // By its key: the studio's own window has a Print command too.
    Act("key " + In("SpreadSheet") + " Ctrl+P");
    QVERIFY(FStudio.OkSoon("idle"));
    QVERIFY(FStudio.Node("PrintPreview").value("visible").toBool());
    Shot("PrintPreview", "SpreadSheetPrintPreview");
    Act("key PrintPreview Escape");
    QVERIFY(!FStudio.TreeHolds("\"name\":\"PrintPreview\""));
  }

  // Ends the first studio run and checks, in the stored text, what the slots before it left
  // behind: formulas, sheets, picture, page setup, colours, names and the rule.
  void closeWritesTheCopyBack() {
    // A formula typed and not confirmed goes in as the window closes.
    Act("select " + In("SpreadSheet") + " 8 1");
    Act("click " + In("EditCell"));
    Act("type " + In("EditCell") + " =B5*2");
    // No Return came before this click; closing has to confirm the open edit, or B9 would be
    // missing from the worksheet.
    Act("click " + In("ButtonClose"));
    const QJsonObject data = FStudio.Node("Figures").value("data").toObject();
    // The worksheet's own spreadsheet only shows the workbook: it is read-only and has no button
    // for new sheets, unlike the editor's copy.
    QVERIFY(data.value("readOnly").toBool());
    QVERIFY(!data.value("newSheetButton").toBool());
    QString b9, b5;
    for (const QJsonValue& c : data.value("cells").toArray()) {
      if (c.toObject().value("ref").toString() == "B9") b9 = c.toObject().value("formula").toString();
      if (c.toObject().value("ref").toString() == "B5") b5 = c.toObject().value("formula").toString();
    }
    QCOMPARE(b5, QString("=SUM(B2:B4)"));
    QCOMPARE(b9, QString("=B5*2"));
    QVERIFY(FStudio.Ok("grab DesignPageControl " + designer::test::ShotPath("SpreadSheetAfterEditor")));
    const QJsonObject quit = FStudio.Ask("quit");
    // Quitting with changes is answered with the question the studio asks. The Yes that follows
    // does the saving, and Ended is checked before the stored text is read.
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(FStudio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(FStudio.Ended());
    const QString stored = QString::fromStdString(FServer.Text("Studio\\Figures"));
    auto again = NewStudioFrame();
    // Loading into a new frame shows that the text alone carries the workbook, with nothing left
    // over from this process's first frame.
    QVERIFY(again->FromText(stored));
    auto* read = qobject_cast<TIntSpreadSheet*>(again->FindComponent("Figures"));
    QVERIFY(read);
    QCOMPARE(QString::fromStdString(read->Book().FormulaText(0, 8, 1)), QString("=B5*2"));
    // Both sheets are counted, although plan was hidden when the editor closed.
    QCOMPARE(read->Book().SheetCount(), 2);
    // The picture as it was laid out, and the page setup that went through the preview.
    QCOMPARE(read->Book().Sheet(0).Extras.Pictures.size(), std::size_t(1));
    // AreaTextA1 writes absolute references, so the dollar signs are taken out before comparing.
    QCOMPARE(QString::fromStdString(sheet::AreaTextA1(read->Book().Sheet(0).Extras.Pictures[0].Area)).remove('$'),
             QString("D2:F4"));
    const QString printer = read->Value("Printer").toString();
    // The text must differ from the one typed in initTestCase, which shows it was written anew,
    // while the parsed orientation and paper must still be the same.
    QVERIFY2(printer != kPortrait, qPrintable(printer));
    QCOMPARE(widgets::PageSetupOfText(printer).Orientation, widgets::TPageSetup::poPortrait);
    QCOMPARE(widgets::PageSetupOfText(printer).Paper, QString("Letter"));
    // The gallery's custom colours are kept for the next editor.
    client::TIniStore settings;
    QVERIFY(settings.LoadFile(
        (FHome.path() + "/ui-spreadsheet-editor/config/CalverinStudio/CalverinStudio.ini").toStdString()));
    const std::string colors = "Form\\EditorSpreadSheetForm\\Color";
    // The settings keep a colour as a decimal number with blue in the highest byte: #00b0f0
    // becomes 0xF0B000, stored as 15773696, and #7030a0 becomes 0xA03070.
    QCOMPARE(settings.ReadString(colors, "BackCustom", ""), std::to_string(0xF0B000));
    QCOMPARE(settings.ReadString(colors, "FontCustom", ""), std::to_string(0xA03070));
    QVERIFY(read->FindName("_First"));
    QCOMPARE(read->DatasetByName("Regions"), QString("Table1"));
    // The conditional format went through the stored text: 20 and 30 are greater than 15.
    QCOMPARE(read->Book().Sheet(0).Rules.size(), std::size_t(1));
    QVERIFY(read->Book().ConditionalStyle(0, 2, 1).Matched);
    QVERIFY(!read->Book().ConditionalStyle(0, 1, 1).Matched);
  }

  // On the stored worksheet again: More Borders frames B2:B4 through its dialog, the galleries
  // press the colour the selection shares, and the automatic sizes follow the cells' font.
  void bordersGalleriesAndAutomaticSizes() {
    // A home folder of its own keeps this run's settings away from the first run's file, which
    // reopenedEditorRestoresTheNamesGrid reads and changes.
    QVERIFY(designer::test::StartStudioOn(FStudio, FServer, "Figures", FHome.path() + "/ui-spreadsheet-borders"));
    QVERIFY(FStudio.Ok("click DesignPageControl/Figures 200 120 double"));
    QVERIFY(FStudio.OkSoon("idle"));
    QVERIFY(FStudio.OkSoon("grab " + QString(kForm) + " " + designer::test::ShotPath("SpreadSheetEditorAgain")));
    // Selects from column B of the given row to iLast with a Shift click; with an empty iLast the
    // single cell stays selected.
    auto area = [this](int iRow, const QString& iLast) {
      Act("select " + In("SpreadSheet") + QString(" %1 1").arg(iRow));
      if (!iLast.isEmpty()) Act("click " + In("SpreadSheet") + " " + Centre(iLast) + " shift");
    };
    area(1, "B4");
    Act("trigger MenuBorderMore");
    QVERIFY(FStudio.OkSoon("idle"));
    Act("click EditorSpreadSheetBordersForm/ButtonBorderOutside");
    Shot("EditorSpreadSheetBordersForm", "SpreadSheetBorders");
    Act("click EditorSpreadSheetBordersForm/ButtonOK");
    QVERIFY(FStudio.Node("EditorSpreadSheetBordersForm").isEmpty());

    // The back colour gallery, opened on the selection; which of its swatches are pressed.
    auto pressed = [this] {
      const QJsonArray place = FStudio.Node("MenuBackColor").value("geometry").toArray();
      // QVERIFY returns without a value, which a lambda that returns a string cannot do, so it
      // sits in a small lambda of its own. A failure is recorded and the code runs on, hence the
      // zeros in place of the missing geometry below.
      [&] { QVERIFY(!place.isEmpty()); }();
      FStudio.Ok(QString("click %1/MenuBackColor %2 %3")
                     .arg(In("BarIcons"))
                     .arg(place.isEmpty() ? 0 : place[2].toInt() - 4)
                     .arg(place.isEmpty() ? 0 : place[3].toInt() / 2));
      FStudio.OkSoon("idle");
      QStringList names;
      // A std::function, because the lambda calls itself for the children. It gathers the names of
      // the checked nodes, and no pressed swatch gives an empty string.
      std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& o) {
        if (o.value("checked").toBool()) names << o.value("name").toString();
        for (const QJsonValue& c : o.value("children").toArray()) walk(c.toObject());
      };
      walk(FStudio.Node("PopupBackColor"));
      return names.join(',');
    };
    area(1, "");
    // Called here only to open the gallery; its answer is not needed yet. The swatches are named
    // after their colours, so the click can address one directly.
    pressed();
    Act("click PopupBackColor/#ff0000");
    QCOMPARE(pressed(), QString("#ff0000"));
    Shot("PopupBackColor", "SpreadSheetBackColorPressed");
    Act("key PopupBackColor Escape");
    area(1, "B3");
    // B2 is red and B3 is not, so the selection has no colour in common and no swatch may be
    // pressed.
    QCOMPARE(pressed(), QString());
    Act("key PopupBackColor Escape");

    // B1:B4 at a larger font, fitted, then back at the plain size and fitted again.
    auto fitted = [this, &area] {
      // Selects anew each time, because the column and the rows are fitted to the selected cells.
      // B2 is then measured for all, its width and height taken from the list of cells.
      area(0, "B4");
      Act("trigger MenuFormatColumnsAutoWidth");
      Act("trigger MenuFormatRowsAutoHeight");
      for (const QJsonValue& c : Book().value("cells").toArray())
        if (c.toObject().value("ref").toString() == "B2") {
          const QJsonArray r = c.toObject().value("rect").toArray();
          return QSize(r[2].toInt(), r[3].toInt());
        }
      return QSize();
    };
    area(0, "B4");
    for (int i = 0; i < 4; ++i) Act("trigger MenuFontIncrease");
    const QSize large = fitted();
    Shot(kForm, "SpreadSheetAutomaticSizes");
    area(0, "B4");
    // As many steps down as there were up, so the second fitting measures the size the font had at
    // the start.
    for (int i = 0; i < 4; ++i) Act("trigger MenuFontDecrease");
    const QSize plain = fitted();
    // Both sides have to grow by more than a quarter: against a plain cell of 64 x 20 the large
    // one must exceed 80 x 25. The fixed height of 40 given to row 2 earlier would fail this if
    // the automatic height did not replace it.
    QVERIFY2(large.width() > plain.width() * 5 / 4 && large.height() > plain.height() * 5 / 4,
             qPrintable(QString("%1x%2 against %3x%4")
                            .arg(large.width())
                            .arg(large.height())
                            .arg(plain.width())
                            .arg(plain.height())));

    // The frame went into the stored worksheet.
    Act("click " + In("ButtonClose"));
    const QJsonObject quit = FStudio.Ask("quit");
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(FStudio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(FStudio.Ended());
    auto again = NewStudioFrame();
    QVERIFY(again->FromText(QString::fromStdString(FServer.Text("Studio\\Figures"))));
    auto* read = qobject_cast<TIntSpreadSheet*>(again->FindComponent("Figures"));
    QVERIFY(read);
    const sheet::TWorkbook& book = read->Book();
    const struct {
      int Row;
      const char* Borders;  // left, top, right, bottom
    } framed[] = {{1, "1110"}, {2, "1010"}, {3, "1011"}};
    // Outside borders frame the area and not its cells: B2 has left, top and right, B3 only the
    // sides, B4 left, right and bottom. The edges between them stay 0.
    for (const auto& f : framed) {
      // Find gives a pointer, checked before use. The cell holds just a number for its style,
      // which is looked up in the workbook's shared styles.
      const sheet::TCellData* d = book.Sheet(0).Find(f.Row, 1);
      QVERIFY(d);
      const sheet::TStyle& s = book.Styles().At(d->Style);
      QCOMPARE(QString("%1%2%3%4").arg(s.Borders[0]).arg(s.Borders[1]).arg(s.Borders[2]).arg(s.Borders[3]),
               QString(f.Borders));
    }
    // Styles hold a colour with red in the highest byte, so #ff0000 is 0xFF0000, the reverse of
    // the order in the settings file.
    QCOMPARE(book.Styles().At(book.Sheet(0).Find(1, 1)->Style).FillColor, 0xFF0000u);
  }

  // The studio again on the stored worksheet, a column width of Manage Names already kept.
  void reopenedEditorRestoresTheNamesGrid() {
    const std::string ini =
        (FHome.path() + "/ui-spreadsheet-editor/config/CalverinStudio/CalverinStudio.ini").toStdString();
    client::TIniStore settings;
    QVERIFY(settings.LoadFile(ini));
    // Left by the first run, which opened Show Sheet in sheetsAreInsertedRenamedHiddenAndShown; it
    // shows that grid widths are kept at all before one is changed here.
    QVERIFY(settings.ReadInteger("Form\\EditorSpreadSheetShowSheetForm", "GridTablesView\\Width0", 0) > 0);
    // Written between two runs, while no studio is open on this home folder, so the next start
    // reads the 900 from the file.
    settings.WriteInteger("Form\\EditorDefinedNamesForm", "GridNamesView\\Width0", 900);
    QVERIFY(settings.SaveFile(ini));
    QVERIFY(designer::test::StartStudioOn(FStudio, FServer, "Figures", FHome.path() + "/ui-spreadsheet-editor"));
    const QJsonObject open = FStudio.Ask("click DesignPageControl/Figures 200 120 double");
    QVERIFY2(open.value("ok").toBool(), QJsonDocument(open).toJson().constData());
    QVERIFY(FStudio.OkSoon("idle"));
    QVERIFY(FStudio.Node(kForm).value("visible").toBool());
    Act("trigger MenuFormualsManageDefinedNames");
    QVERIFY(FStudio.OkSoon("idle"));
    // Searched inside the dialog's own node, since a plain lookup by name could meet another
    // window's widget.
    const QJsonObject bar = Inside(FStudio.Node("EditorDefinedNamesForm"), "BarNames");
    QCOMPARE(bar.value("class").toString(), QString("QToolBar"));
    const QJsonArray rows = FStudio.Ask("rows EditorDefinedNamesForm/GridNamesView").value("rows").toArray();
    QCOMPARE(rows.size(), 2);
    // The kept first column alone is wider than the dialog.
    QVERIFY2(rows[0].toObject().value("rect").toArray()[2].toInt() >= 900,
             qPrintable(QJsonDocument(rows[0].toObject()).toJson(QJsonDocument::Compact)));
    Shot("EditorDefinedNamesForm", "SpreadSheetManageNamesBar");
    Act("click EditorDefinedNamesForm/ButtonClose");
  }

  // A deleted bound name takes the cells of its further records with it; undo brings back
  // name, cells and binding, redo takes them again.
  void deletingANameIsOneStepOfTheHistory() {
    QCOMPARE(Cell("B12", "text"), QString("2"));
    Act("trigger MenuFormualsManageDefinedNames");
    QVERIFY(FStudio.OkSoon("idle"));
    // Row 1 is Regions, the bound name; _First is in row 0 and has to remain.
    Act("select EditorDefinedNamesForm/GridNamesView 1 0");
    Act("trigger MenuNamesDelete");
    QVERIFY(FStudio.OkSoon("click WinAskForm/ButtonYes"));
    QVERIFY(FStudio.Ok("idle"));
    QCOMPARE(FStudio.Ask("rows EditorDefinedNamesForm/GridNamesView").value("rows").toArray().size(), 1);
    Act("click EditorDefinedNamesForm/ButtonClose");
    // The names with their bindings, as Manage Names lists them.
    auto names = [this] {
      QStringList out;
      // Gives a text instead of using QVERIFY, which cannot return from a lambda with a result;
      // "no dialog" then shows up in the failed comparison.
      if (!FStudio.Ok("trigger MenuFormualsManageDefinedNames") || !FStudio.OkSoon("idle")) return QString("no dialog");
      for (const QJsonValue& r : FStudio.Ask("rows EditorDefinedNamesForm/GridNamesView").value("rows").toArray()) {
        const QJsonArray texts = r.toObject().value("texts").toArray();
        out << texts.first().toString() + "=" + texts.last().toString();
      }
      // The dialog has to be closed again before the Ctrl+Z and Ctrl+Y that are sent to the
      // spreadsheet.
      FStudio.Ok("click EditorDefinedNamesForm/ButtonClose");
      FStudio.Ok("idle");
      return out.join(' ');
    };
    QCOMPARE(names(), QString("_First=<None>"));
    QCOMPARE(Cell("B12", "text"), QString("<none>"));
    // One undo must restore the name, its binding to Table1 and the 2 in B12 together; three
    // separate steps would leave part of them missing.
    Act("key " + In("SpreadSheet") + " Ctrl+Z");
    QCOMPARE(names(), QString("_First=<None> Regions=Table1"));
    QCOMPARE(Cell("B12", "text"), QString("2"));
    Act("key " + In("SpreadSheet") + " Ctrl+Y");
    QCOMPARE(names(), QString("_First=<None>"));
    QCOMPARE(Cell("B12", "text"), QString("<none>"));
    // Undone a last time, so the slot ends with both names in the workbook, as it began.
    Act("key " + In("SpreadSheet") + " Ctrl+Z");
    QCOMPARE(names(), QString("_First=<None> Regions=Table1"));
  }

  // A right click anywhere on the strip of the tabs opens the sheets' menu, on a cell the cells'.
  void rightClicksOnTheTabStrip() {
    const QJsonObject form = FStudio.Node(kForm);
    const QJsonArray button = Inside(form, "NewSheetButton").value("geometry").toArray();
    const QJsonArray tabs = Inside(form, "SheetTabs").value("geometry").toArray();
    // The points below index these arrays up to 3, so a widget that was not found fails here.
    QCOMPARE(button.size(), 4);
    QCOMPARE(tabs.size(), 4);
    // The middle of the tabs' height, used for the points on the strip. With a button at x 120 and
    // 20 wide, the free strip is clicked at 120 + 20 + 40 = 180, clear of tabs and button.
    const int y = tabs[1].toInt() + tabs[3].toInt() / 2;
    const struct {
      const char* What;
      QString Point;
      const char* Popup;
    } cases[] = {
        {"a tab", QString("%1 %2").arg(tabs[0].toInt() + 10).arg(y), "PopupSheet"},
        {"the new-sheet button",
         QString("%1 %2").arg(button[0].toInt() + button[2].toInt() / 2).arg(button[1].toInt() + button[3].toInt() / 2),
         "PopupSheet"},
        {"the free strip", QString("%1 %2").arg(button[0].toInt() + button[2].toInt() + 40).arg(y), "PopupSheet"},
        {"a cell", Centre("B3"), "PopupCells"},
    };
    for (const auto& c : cases) {
      Act("click " + In("SpreadSheet") + " " + c.Point + " right");
      QVERIFY2(FStudio.Node(c.Popup).value("visible").toBool(), c.What);
      if (QString(c.What) == "the free strip") Shot(c.Popup, "SpreadSheetPopupSheet");
      // Closed before the next case, and checked to be closed, so that a popup left open cannot
      // pass for the next one.
      Act(QString("key ") + c.Popup + " Escape");
      QVERIFY2(!FStudio.Node(c.Popup).value("visible").toBool(), c.What);
    }
  }

  // A click with Alt held writes the cell's absolute reference into the formula.
  void altClickWritesAbsoluteReferences() {
    // The keys are appended to the click command, hence the leading space. The plain click comes
    // second, so B20 keeps =B3, which the last slot expects in the stored text.
    const struct {
      const char* Keys;
      const char* Formula;
    } cases[] = {{" alt", "=$B$3"}, {"", "=B3"}};
    for (const auto& c : cases) {
      Act("select " + In("SpreadSheet") + " 19 1");
      Act("click " + In("EditCell"));
      // A lone "=" is enough for the next click to write a reference instead of moving the focus.
      Act("type " + In("EditCell") + " =");
      Act("click " + In("SpreadSheet") + " " + Centre("B3") + c.Keys);
      QCOMPARE(Line(), QString(c.Formula));
      Act("key " + In("EditCell") + " Return");
      QCOMPARE(Cell("B20"), QString(c.Formula));
    }
  }

  // The scroll bars switched off stay off with the workbook.
  void scrollBarsAreKeptWithTheWorkbook() {
    // Both commands are switches: the bars are on until here, and one trigger apiece turns them
    // off.
    Act("trigger MenuViewHorizontalScrollBar");
    Act("trigger MenuViewVerticalScrollBar");
    Shot(kForm, "SpreadSheetEditorWithoutScrollBars");
    Act("click " + In("ButtonClose"));
    QVERIFY(FStudio.Ok("grab DesignPageControl " + designer::test::ShotPath("SpreadSheetWithoutScrollBars")));
    const QJsonObject quit = FStudio.Ask("quit");
    QCOMPARE(quit.value("error").toString(), QString("WinAskForm asks: Save form?"));
    QVERIFY(FStudio.Ok("click WinAskForm/ButtonYes"));
    QVERIFY(FStudio.Ended());
    auto again = NewStudioFrame();
    QVERIFY(again->FromText(QString::fromStdString(FServer.Text("Studio\\Figures"))));
    auto* read = qobject_cast<TIntSpreadSheet*>(again->FindComponent("Figures"));
    QVERIFY(read);
    // Read from the workbook parsed out of the stored text, so the setting belongs to the
    // worksheet and not to the studio's settings file.
    QVERIFY(!read->Book().Extras.Options.HorizontalScrollBar);
    QVERIFY(!read->Book().Extras.Options.VerticalScrollBar);
    QCOMPARE(QString::fromStdString(read->Book().FormulaText(0, 19, 1)), QString("=B3"));
    // The names' grid and the sheets' grid keep their columns.
    client::TIniStore settings;
    QVERIFY(settings.LoadFile(
        (FHome.path() + "/ui-spreadsheet-editor/config/CalverinStudio/CalverinStudio.ini").toStdString()));
    // Manage Names was opened and closed several times in this run; the width of 900 written
    // before it must not have shrunk when the grid was stored again.
    QVERIFY(settings.ReadInteger("Form\\EditorDefinedNamesForm", "GridNamesView\\Width0", 0) >= 900);
  }
};

// Supplies main, which runs the slots in order. The .moc include has to follow because a class
// with Q_OBJECT is defined in this .cpp and its generated code needs the full definition.
QTEST_MAIN(SpreadSheetEditorUi)
#include "SpreadSheetEditorUi.moc"
