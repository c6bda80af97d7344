// The spreadsheet editor's own rules on a workbook and a line of text: references, F4, the
// fill, Sum, Convert to values and number format commands, the catalogue's Recent list and the
// link wizard's calls.
#include <QTest>

#include "SpreadSheet/SpreadSheetEditorCatalogue.h"
#include "SpreadSheet/SpreadSheetEditorOps.h"
#include "zelq/sheet/Workbook.h"

using namespace zelq::sheet;
using namespace zelq::studio::sheetedit;

namespace {

// Parses A1 text and dereferences the result at once, so the text must be a valid area. It suits
// literals in the tests, not input that may fail to parse.
TArea A(const char* iText) { return *ParseAreaA1(iText); }
// A single cell reads as an area of one cell, so its top-left corner is the cell. Row and column
// count from zero: "C3" gives {2, 2}.
TCell C(const char* iText) {
  const TArea a = A(iText);
  return {a.Top, a.Left};
}

// A workbook of two sheets, with helpers that take A1 texts and work on sheet 0. Tests that need
// another sheet index or R1C1 text go to Book directly.
struct TBook {
  TWorkbook Book;
  TBook() {
    Book.AddSheet("Sheet1");
    Book.AddSheet("Other Sheet");
  }
  // Goes in as typed input, so "=B1*2" becomes a formula and "10" a number, without the test
  // choosing a type.
  void Set(const char* iCell, const char* iInput) {
    const TCell c = C(iCell);
    Book.SetInput(0, c.Row, c.Column, iInput);
  }
  QString Formula(const char* iCell) const {
    const TCell c = C(iCell);
    return QString::fromStdString(Book.FormulaText(0, c.Row, c.Column));
  }
  QString Text(const char* iCell) const {
    const TCell c = C(iCell);
    return QString::fromStdString(Book.Value(0, c.Row, c.Column).ToText());
  }
  // Tells a cell that is missing from the sheet apart from one that is stored but shows nothing.
  // Text() alone can't show that difference, and the fill and format tests depend on it.
  bool Exists(const char* iCell) const {
    const TCell c = C(iCell);
    return Book.Sheet(0).Find(c.Row, c.Column) != nullptr;
  }
  std::string FormatOf(const char* iCell) const {
    const TCell c = C(iCell);
    const TCellData* d = Book.Sheet(0).Find(c.Row, c.Column);
    return d ? Book.Styles().At(d->Style).Format : std::string("<none>");
  }
  // A formula rule over the area, its formula seen from the area's top-left cell.
  void AddRule(const char* iArea, const char* iFormula, std::uint32_t iFill, bool iBold = false) {
    TConditionalRule rule;
    rule.Area = A(iArea);
    rule.Kind = TRuleKind::Formula;
    // The operand has to exist before the parse, which writes its result into Operands.back().
    rule.Operands.emplace_back();
    // QVERIFY returns from this helper when the parse fails, so push_back is not reached and the
    // sheet gets no half-built rule.
    QVERIFY(Book.ParseRuleOperand(0, rule.Area, iFormula, rule.Operands.back()));
    rule.FillColor = iFill;
    rule.Bold = iBold;
    Book.Sheet(0).Rules.push_back(std::move(rule));
  }
  // Each rule as "area formula", in order.
  QStringList Rules() const {
    // Follows the order of the sheet's rule list, so a comparison with this result checks the
    // order of the rules as well as their areas and formulas.
    QStringList out;
    for (const TConditionalRule& r : Book.Sheet(0).Rules)
      out << QString::fromStdString(AreaTextA1(r.Area) + " " + Book.RuleOperandText(0, r, 0));
    return out;
  }
  // Evaluates the rules for the cell instead of reading its stored style, so the result depends on
  // the current values of the cells the rule formulas refer to.
  std::uint32_t FillAt(const char* iCell) const {
    const TCell c = C(iCell);
    return Book.ConditionalStyle(0, c.Row, c.Column).FillColor;
  }
  void SetFormat(const char* iCell, const char* iFormat) {
    const TCell c = C(iCell);
    // Starts from a default style, so any other style setting the cell had is replaced along with
    // the format. Cells hold an index into the book's style table, which is why the style is
    // interned first.
    TStyle s;
    s.Format = iFormat;
    Book.SetStyle(0, c.Row, c.Column, Book.Styles().Intern(s));
  }
};

}  // namespace

// Qt Test runs each private slot as a test. A slot named like another with _data added supplies
// its rows, and QFETCH reads the columns by name and type, so both must match the addColumn calls.
class SpreadSheetEditorOpsTest : public QObject {
  Q_OBJECT
private slots:
  void referenceTexts_data() {
    QTest::addColumn<QString>("area");
    // The flags add up: 1 puts $ before the column, 2 before the row, 4 puts the sheet name in
    // front. So 3 gives $B$2 and 7 gives all three.
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("r1c1");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cell") << "B2" << 0 << false << "B2";
    QTest::newRow("area") << "B2:B5" << 0 << false << "B2:B5";
    QTest::newRow("alt") << "B2:B5" << 3 << false << "$B$2:$B$5";
    QTest::newRow("column only") << "C4" << 1 << false << "$C4";
    QTest::newRow("row only") << "C4" << 2 << false << "C$4";
    QTest::newRow("other sheet") << "B2:B5" << 4 << false << "'Other Sheet'!B2:B5";
    // An apostrophe inside a sheet name is doubled within the quotes: It's becomes 'It''s'.
    QTest::newRow("quote in caption") << "A1" << 7 << false << "'It''s'!$A$1";
    // A whole-column reference has no row part, so the row flag in 7 leaves no mark. The "2:5" row
    // below shows the same for the column flag.
    QTest::newRow("whole columns") << "A:C" << 7 << false << "'It''s'!$A:$C";
    QTest::newRow("whole rows") << "2:5" << 3 << false << "$2:$5";
    // Offsets count from the cell C3: row 2 - 3 = -1 and column 2 - 3 = -1 for B2, row 5 - 3 = 2
    // for B5.
    QTest::newRow("r1c1 relative from C3") << "B2:B5" << 0 << true << "R[-1]C[-1]:R[2]C[-1]";
    QTest::newRow("r1c1 absolute") << "B2" << 3 << true << "R2C2";
  }
  void referenceTexts() {
    QFETCH(QString, area);
    QFETCH(int, flags);
    QFETCH(bool, r1c1);
    QFETCH(QString, expected);
    // The sheet name is picked from the expected text, so a row that wants It's must expect a text
    // starting with 'It. Rows without flag 4 get a name too, and it must not show up in their
    // result.
    const QString sheet = expected.startsWith("'It") ? "It's" : "Other Sheet";
    QCOMPARE(ReferenceText(*ParseAreaA1(area.toStdString()), flags, sheet, r1c1, C("C3")), expected);
  }

  // F4 at a caret (|) or over a selection ([..]); "-" means the line stays.
  void toggleAbsolute_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("r1c1");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newLength");
    // Caret 2 stands between A and 1, so the reference is found around the caret, not just before
    // it. Afterwards the caret sits behind the new reference: "=$A$1" is 5 characters long.
    QTest::newRow("A1 to $A$1, caret after") << "=A1+1" << 2 << 0 << false << "=$A$1+1" << 5 << 0;
    QTest::newRow("$A$1 to A$1") << "=$A$1+1" << 5 << 0 << false << "=A$1+1" << 4 << 0;
    QTest::newRow("A$1 to $A1") << "=A$1+1" << 1 << 0 << false << "=$A1+1" << 4 << 0;
    QTest::newRow("$A1 to A1") << "=$A1+1" << 3 << 0 << false << "=A1+1" << 3 << 0;
    // The selected b2 is rewritten in capitals, and the selection grows from 2 to 4 characters to
    // cover $B$2.
    QTest::newRow("selection stays selected") << "=SUM(b2)" << 5 << 2 << false << "=SUM($B$2)" << 5 << 4;
    // A reference with a surplus $ is still taken as one, and the step leads to the plain form A1
    // instead of leaving the line alone.
    QTest::newRow("three dollars give relative") << "=$A$$1" << 2 << 0 << false << "=A1" << 3 << 0;
    // Caret 3 is inside the word Sheet1, and that part of a reference is not toggled.
    QTest::newRow("sheet name before !") << "=Sheet1!A1" << 3 << 0 << false << "-" << 0 << 0;
    QTest::newRow("no reference") << "=SUM(1)" << 3 << 0 << false << "-" << 0 << 0;
    QTest::newRow("empty token") << "=1+" << 3 << 0 << false << "-" << 0 << 0;
    // The sheet ends at row 1048576. One more makes the text no reference, although it looks like
    // one.
    QTest::newRow("row past the sheet") << "=A1048577" << 3 << 0 << false << "-" << 0 << 0;
    QTest::newRow("R1C1 does nothing") << "=A1" << 2 << 0 << true << "-" << 0 << 0;
  }
  void toggleAbsolute() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, r1c1);
    QFETCH(QString, expected);
    QFETCH(int, newStart);
    QFETCH(int, newLength);
    const auto result = ToggleAbsoluteReference({text, start, length}, r1c1);
    if (expected == "-") {
      // An empty result means the line is to stay as it is. The newStart and newLength of these
      // rows are fillers and are not compared.
      QVERIFY(!result);
      return;
    }
    QVERIFY(result);
    QCOMPARE(result->Text, expected);
    QCOMPARE(result->Start, newStart);
    QCOMPARE(result->Length, newLength);
  }

  void toggleCyclesBackToRelative() {
    // Each result is fed back whole, with its caret, so this also proves that a toggle leaves the
    // caret where the next F4 finds the same reference.
    TLineText line{"=B7", 3, 0};
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
      line = *ToggleAbsoluteReference(line, false);
      seen << line.Text;
    }
    QCOMPARE(seen, QStringList({"=$B$7", "=B$7", "=$B7", "=B7"}));
  }

  void referenceExpected_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("expected");
    QTest::newRow("after (") << "=SUM(" << 5 << true;
    // Blanks before the caret are passed over, so the + decides.
    QTest::newRow("after + and blanks") << "=1+  " << 5 << true;
    QTest::newRow("after ;") << "=SUM(A1;" << 8 << true;
    QTest::newRow("after a number") << "=12" << 3 << false;
    QTest::newRow("no formula") << "12" << 2 << false;
    QTest::newRow("after =") << "=" << 1 << true;
    // Only the text left of the caret counts: at 3 it is "=A1", which ends in a reference, and the
    // + behind the caret does not matter.
    QTest::newRow("caret before the operator") << "=A1+" << 3 << false;
  }
  void referenceExpected() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, expected);
    QCOMPARE(ReferenceExpected(text, caret), expected);
  }

  void insertIntoLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("inserted");
    // The count includes the = that an empty line gets: 26 characters for
    // SUM(Number1;[Number2];...) and 1 for the sign make 27.
    QTest::newRow("empty line gets =") << "" << 0 << 0 << "=SUM(Number1;[Number2];...)" << 27;
    QTest::newRow("after =1+") << "=1+" << 3 << 0 << "=1+SUM(Number1;[Number2];...)" << 26;
    QTest::newRow("selection replaced") << "=1+A1" << 3 << 2 << "=1+SUM(Number1;[Number2];...)" << 26;
    // The selection takes the old = with it, so nothing is left in front and a new = is put in and
    // counted, as on an empty line.
    QTest::newRow("whole line replaced") << "=A1" << 0 << 3 << "=SUM(Number1;[Number2];...)" << 27;
  }
  void insertIntoLine() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, inserted);
    int count = 0;
    // InsertText drops the blanks after the semicolons of the syntax text. The count comes back
    // through the last argument.
    const TLineText line = InsertIntoLine({text, start, length}, InsertText("SUM(Number1; [Number2]; ...)"), count);
    QCOMPARE(line.Text, expected);
    QCOMPARE(count, inserted);
    // The caret ends up right behind the inserted text, measured from the start of the replaced
    // selection.
    QCOMPARE(line.Start, start + inserted);
  }

  void fillDownClonesFormulasAndStyle() {
    TBook b;
    b.Set("B1", "10");
    b.Set("A1", "=B1*2");
    b.SetFormat("A1", "#,##0.00");
    b.Set("A3", "old");
    QString message;
    // The first row is the source. Its formula moves by the distance to each filled cell, so B1
    // becomes B2 in A2 and B3 in A3, and the text already in A3 is overwritten.
    QVERIFY(Fill(b.Book, 0, {A("A1:A3")}, fdDown, message));
    QCOMPARE(b.Formula("A2"), QString("=B2*2"));
    QCOMPARE(b.Formula("A3"), QString("=B3*2"));
    QCOMPARE(b.FormatOf("A3"), std::string("#,##0.00"));
  }

  void fillFromAMissingCellDeletes() {
    TBook b;
    b.Set("A2", "x");
    b.Set("A3", "y");
    b.Set("B1", "keep");
    QString message;
    // A1 was never set, and a fill copies that absence too: the cells below it are removed, not
    // left with their old text or stored empty. B1 lies outside the area and stays.
    QVERIFY(Fill(b.Book, 0, {A("A1:A3")}, fdDown, message));
    QVERIFY(!b.Exists("A2"));
    QVERIFY(!b.Exists("A3"));
    QCOMPARE(b.Text("B1"), QString("keep"));
  }

  void fillDirections_data() {
    // Each corner cell of the test sheet holds a different formula, so the result shows which edge
    // was the source. Up takes A3's =C3 one row higher to =C2, right takes A1's =C1 to =D1, and
    // left takes C3's =E3 to =D3.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("formula");
    QTest::newRow("up copies the bottom row") << int(fdUp) << "A1:A3"
                                              << "A2"
                                              << "=C2";
    QTest::newRow("right copies the left column") << int(fdRight) << "A1:C1"
                                                  << "B1"
                                                  << "=D1";
    QTest::newRow("left copies the right column") << int(fdLeft) << "A3:C3"
                                                  << "B3"
                                                  << "=D3";
  }
  void fillDirections() {
    QFETCH(int, direction);
    QFETCH(QString, area);
    QFETCH(QString, cell);
    QFETCH(QString, formula);
    TBook b;
    b.Set("A1", "=C1");
    b.Set("A3", "=C3");
    b.Set("C1", "=E1");
    b.Set("C3", "=E3");
    QString message;
    QVERIFY(Fill(b.Book, 0, {A(area.toLatin1())}, TFillDirection(direction), message));
    QCOMPARE(b.Formula(cell.toLatin1()), formula);
  }

  void fillRefusesTwoAreasAndKeepsOneLine() {
    TBook b;
    b.Set("A1", "1");
    QString message;
    // More than one area is refused before anything is written, with a message for the user.
    QVERIFY(!Fill(b.Book, 0, {A("A1:A3"), A("C1:C3")}, fdDown, message));
    QCOMPARE(message, QString("Multiple arrays selected."));
    QVERIFY(!b.Exists("A2"));
    // Having nothing to fill counts as success, unlike the refusal above, so a caller must not
    // read true as "cells were changed".
    QVERIFY(Fill(b.Book, 0, {A("A1:C1")}, fdDown, message));  // one row high: nothing to fill
    QVERIFY(!b.Exists("A2"));
  }

  void fillWholeColumnsStopsAtTheUsedRange() {
    TBook b;
    b.Set("A1", "=B1");
    b.Set("B4", "1");
    QString message;
    // B4 is the last used cell, so the used range ends at row 4 and the fill of column A stops
    // there. Without that limit the fill would create over a million cells.
    QVERIFY(Fill(b.Book, 0, {A("A:A")}, fdDown, message));
    QCOMPARE(b.Formula("A4"), QString("=B4"));
    QVERIFY(!b.Exists("A5"));
  }

  // Fill grows the rules of the copied row (column) over the filled cells, or copies them there;
  // what covered the filled cells before goes.
  void fillCarriesConditionalFormats_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("rules");
    // B1 has no rule, so filling down takes B2:B4's away.
    QTest::newRow("down") << "A1:B4" << int(fdDown) << QStringList{"A1:A4 =A1>$D$1"};
    // The copied rule becomes one of its own over B1:C1, because together with A1:A2 it would not
    // form a rectangle. The relative A1 moves to B1 and $D$1 stays.
    QTest::newRow("right") << "A1:C1" << int(fdRight) << QStringList{"A1:A2 =A1>$D$1", "B1:C1 =B1>$D$1", "B2:B4 =B2<0"};
    // The source is A4, which no rule covers. A2 is filled from it and loses its rule, so A1:A2
    // shrinks to A1.
    QTest::newRow("up from a cell without rules") << "A2:A4" << int(fdUp) << QStringList{"A1 =A1>$D$1", "B2:B4 =B2<0"};
    // The copy above joins the rule it came from.
    QTest::newRow("up") << "B1:B4" << int(fdUp) << QStringList{"A1:A2 =A1>$D$1", "B1:B4 =B1<0"};
    QTest::newRow("one row: nothing filled") << "A1:C1" << int(fdDown) << QStringList{"A1:A2 =A1>$D$1", "B2:B4 =B2<0"};
  }
  void fillCarriesConditionalFormats() {
    QFETCH(QString, area);
    QFETCH(int, direction);
    QFETCH(QStringList, rules);
    TBook b;
    b.Set("A4", "x");
    b.AddRule("A1:A2", "=A1>$D$1", 0x00B050u);
    b.AddRule("B2:B4", "=B2<0", 0xFF0000u);
    QString message;
    QVERIFY(Fill(b.Book, 0, {A(area.toLatin1())}, TFillDirection(direction), message));
    // A rule's formula reads from the top-left cell of its area, so its text changes when the area
    // grows upwards: =B2<0 over B2:B4 is the same rule as =B1<0 over B1:B4.
    QCOMPARE(b.Rules(), rules);
  }

  // The clipboard's rule lines: the copied parts of the rules, laid over the pasted cells with
  // their relative references moved; the target's own rules give way; odd lines are passed over.
  void copiedRulesPasteWhereTheCellsGo() {
    TBook b;
    // The tab and the quotes inside the formula are there on purpose: the clipboard lines are
    // split at tabs, so the formula must come through without being cut.
    b.AddRule("A1:A4", "=AND(B1>$E$1,B1<>\"a\tb\")", 0x00B050u, true);
    b.AddRule("C:C", "=ISBLANK(C1)", 0xFFC000u);
    b.AddRule("F2:G3", "=TRUE", 0x0000FFu);  // where the paste goes
    // The area cuts the rules on A1:A4 and C:C and misses F2:G3, hence two lines.
    const QStringList lines = CopiedRules(b.Book, 0, A("A3:C4"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(IsRuleLine(lines[0]) && !lines[0].contains('\n'));
    QVERIFY(!IsRuleLine("0\t0\t=A1"));
    // After the tag come top, left, bottom and right of the copied area, counted from zero: 2, 0,
    // 3, 2.
    const QString head = "ZELQCELLS 1\t2\t0\t3\t2";  // A3:C4
    // The head says where the cells came from and the last argument where they go, so the shift is
    // five columns right and no rows. A3:A4 lands on F3:F4 and C3:C4 on H3:H4. A plain cell line
    // and two unreadable rule lines are mixed in and must not stop the others.
    PasteRules(b.Book, 0,
               QStringList{head, "0\t0\t5"} << lines << "Rule\tZZ\tformula"
                                            << "Rule\tA1\tvalue\tnope",
               C("F3"));
    // The paste covers F3:H4, so the rule on F2:G3 keeps just F2:G2. In the pasted rule B1, one
    // column right of A1, becomes G3, one column right of F3, while $E$1 stays.
    QCOMPARE(b.Rules(), (QStringList{"A1:A4 =AND(B1>$E$1,B1<>\"a\tb\")", "C:C =ISBLANK(C1)", "F2:G2 =TRUE",
                                     "F3:F4 =AND(G3>$E$1,G3<>\"a\tb\")", "H3:H4 =ISBLANK(H3)"}));
    // Index 3 is the rule on F3:F4 in the list just checked. Bold and fill travel with the rule,
    // and a font colour that was not set stays unset.
    const TConditionalRule& pasted = b.Book.Sheet(0).Rules[3];
    QVERIFY(pasted.Bold && pasted.FillColor == 0x00B050u && pasted.FontColor == kNoColor);
    // G3 = 1 is greater than the empty E1 and differs from the text, so both conditions of the
    // rule on F3 hold.
    b.Set("G3", "1");
    QCOMPARE(b.FillAt("F3"), 0x00B050u);
    QCOMPARE(b.FillAt("H4"), 0xFFC000u);  // an empty cell of the pasted rule
    // A paste that reaches past the last row keeps the part on the sheet.
    PasteRules(b.Book, 0, QStringList{head} << lines, TCell{kLastRow, 0});
    // A head that does not read pastes nothing.
    for (const char* bad : {"ZELQCELLS 1\t2\t0\t1\t2", "ZELQCELLS 1\t2\t0\t3", "ZELQCELLS 2\t2\t0\t3\t2",
                            "ZELQCELLS 1\t2\t0\t9999999\t2"})
      PasteRules(b.Book, 0, QStringList{bad} << lines, C("K1"));
    // The part pasted into C's last cell reads as the column's own rule there: they join again.
    QCOMPARE(b.Rules()[1], QString("C:C =ISBLANK(C1)"));
    // The paste at the last row would reach A1048576:A1048577 and is cut to the one row that
    // exists. Nothing else follows in the list, which also shows that none of the unreadable heads
    // left a rule at K1.
    QCOMPARE(b.Rules().mid(5), (QStringList{"A1048576 =AND(B1048576>$E$1,B1048576<>\"a\tb\")"}));
    // Clearing takes the rules off the areas, splitting those across their edges.
    ClearRules(b.Book, 0, {A("A2:H3"), A("1048576:1048576")});
    // The two cleared areas are rows 2 to 3 of A:H and the last row. A1:A4 falls into A1 and A4,
    // column C into C1 and C4:C1048575, and F2:G2 disappears. The pieces stay at the place of the
    // rule they came from, and each formula is read anew from its piece's first cell.
    QCOMPARE(b.Rules(),
             (QStringList{"A1 =AND(B1>$E$1,B1<>\"a\tb\")", "A4 =AND(B4>$E$1,B4<>\"a\tb\")", "C1 =ISBLANK(C1)",
                          "C4:C1048575 =ISBLANK(C4)", "F4 =AND(G4>$E$1,G4<>\"a\tb\")", "H4 =ISBLANK(H4)"}));
  }

  void sumOnOneRow_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");  // the number format the formula cell takes
    // The sum runs up from the cell above the target and stops below the heading text in B1: 2 + 3
    // + 4 + 5 = 14. The format comes from B5, the cell directly above.
    QTest::newRow("below numbers under a heading") << "SUM"
                                                   << "B6"
                                                   << "=SUM(B2:B5)"
                                                   << "14"
                                                   << "#,##0.00";
    QTest::newRow("average") << "AVERAGE"
                             << "B6"
                             << "=AVERAGE(B2:B5)"
                             << "3.5"
                             << "#,##0.00";
    // B6 and B7 are missing, yet the range reaches up across the gap to the numbers. B7 has no
    // format to pass on, so the result stays plain.
    QTest::newRow("gap: the last cell is missing") << "MAX"
                                                   << "B8"
                                                   << "=MAX(B2:B7)"
                                                   << "5"
                                                   << "";
    // Directly above the target is the heading, not a number, so nothing is written and B2 keeps
    // its 2.
    QTest::newRow("under the heading nothing") << "SUM"
                                               << "B2"
                                               << ""
                                               << "2"
                                               << "";
    QTest::newRow("row 1 nothing") << "SUM"
                                   << "B1"
                                   << ""
                                   << "Amount"
                                   << "";
  }
  void sumOnOneRow() {
    QFETCH(QString, function);
    QFETCH(QString, target);
    QFETCH(QString, formula);
    QFETCH(QString, value);
    QFETCH(QString, format);
    TBook b;
    b.Set("B1", "Amount");
    b.Set("B2", "2");
    b.Set("B3", "3");
    b.Set("B4", "4");
    b.Set("B5", "5");
    b.SetFormat("B5", "#,##0.00");
    InsertAutoFunction(b.Book, 0, {A(target.toLatin1())}, function, false);
    QCOMPARE(b.Formula(target.toLatin1()), formula);
    QCOMPARE(b.Text(target.toLatin1()), value);
    // The format is compared where a formula was expected. In the other rows the target keeps what
    // it had.
    if (!formula.isEmpty()) QCOMPARE(b.FormatOf(target.toLatin1()), format.toStdString());
  }

  void sumOverSeveralRowsWritesBelowEachColumn() {
    TBook b;
    for (const char* c : {"B2", "B3", "C2", "C3"}) b.Set(c, "1");
    b.Set("C4", "old");
    // With several rows selected the selection itself is summed, and the formulas go into the row
    // below it, one a column. What stood there is replaced, as the "old" in C4 shows.
    InsertAutoFunction(b.Book, 0, {A("B2:C3")}, "SUM", false);
    QCOMPARE(b.Formula("B4"), QString("=SUM(B2:B3)"));
    QCOMPARE(b.Formula("C4"), QString("=SUM(C2:C3)"));
    QCOMPARE(b.FormatOf("B4"), std::string(""));
  }

  void sumInR1C1IsRelativeToTheFormula() {
    TBook b;
    b.Set("B1", "Heading");
    b.Set("B2", "1");
    b.Set("B3", "2");
    InsertAutoFunction(b.Book, 0, {A("B4")}, "SUM", true);
    QCOMPARE(b.Formula("B4"), QString("=SUM(B2:B3)"));
    // Row 3, column 1 is B4. Seen from there B2 is two rows up and B3 one, both in the same
    // column, so that column shows as a bare C.
    QCOMPARE(QString::fromStdString(b.Book.FormulaText(0, 3, 1, true)), QString("=SUM(R[-2]C:R[-1]C)"));
  }

  void writeInputKeepsWhatDoesNotRead() {
    TBook b;
    QString message;
    // False says that the formula did not read and the message says why, but the input is not
    // lost: the cell keeps it as text.
    QVERIFY(!WriteInput(b.Book, 0, 0, 0, "=SUM(", false, message));
    QVERIFY(!message.isEmpty());
    QCOMPARE(b.Text("A1"), QString("=SUM("));
    // Row 1, column 0 is A2, and R[-1]C seen from there is A1. The flag tells how the typed text
    // is to be read; the stored formula can be shown in either notation.
    QVERIFY(WriteInput(b.Book, 0, 1, 0, "=R[-1]C+1", true, message));
    QCOMPARE(b.Formula("A2"), QString("=A1+1"));
    QVERIFY(WriteInput(b.Book, 0, 2, 0, "12.5", false, message));
    QVERIFY(b.Book.Value(0, 2, 0).IsNumber());
  }

  void convertToValuesKeepsNumbersAndTexts() {
    TBook b;
    b.Set("A1", "4");
    b.Set("A2", "=A1*2.5");
    b.Set("A3", "=\"x\"&A1");
    b.Set("A4", "=1/0");
    b.Set("C1", "=A1");
    // Replaces formulas by their current results and keeps the kind: 4 * 2.5 stays the number 10,
    // not the text "10". A whole column may be given.
    ConvertToValues(b.Book, 0, {A("A:A")});
    QCOMPARE(b.Formula("A2"), QString());
    QVERIFY(b.Book.Value(0, 1, 0).IsNumber());
    QCOMPARE(b.Text("A2"), QString("10"));
    QCOMPARE(b.Text("A3"), QString("x4"));
    // A failed calculation has no number to keep; what remains is the error's text.
    QCOMPARE(b.Text("A4"), QString("#DIV/0!"));
    QCOMPARE(b.Formula("C1"), QString("=A1"));  // outside the selection
  }

  void numberFormats_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("code");
    QTest::newRow("default") << "MenuNumberDefault"
                             << "GENERAL";
    QTest::newRow("number 2") << "MenuNumberDecimal2"
                              << "#,##0.00";
    QTest::newRow("percent 1") << "MenuNumberPercent1"
                               << "#,##0.0 %";
    QTest::newRow("text") << "MenuNumberText"
                          << "@";
    QTest::newRow("date") << "MenuNumberDate"
                          << "m/d/yy";
    QTest::newRow("time") << "MenuNumberTime"
                          << "h:mm";
    // There is no fixed code for this item, so the answer is empty. Currency codes depend on
    // symbol, place and decimals and come from CurrencyFormat, tested next.
    QTest::newRow("currency is computed") << "MenuNumberCurrency0"
                                          << "";
  }
  void numberFormats() {
    QFETCH(QString, item);
    QFETCH(QString, code);
    QCOMPARE(NumberFormatCode(item), code);
  }

  void currencies_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // The part after the semicolon is for negative numbers, and the minus goes before the symbol:
    // -€5, not €-5. Kinds 0 and 1 put the symbol before or after the number, 2 and 3 do the same
    // with a blank between.
    QTest::newRow("before") << 0 << 0 << "€#,##0;-€#,##0";
    QTest::newRow("after") << 1 << 1 << "#,##0.0€;-#,##0.0€";
    QTest::newRow("before blank") << 2 << 2 << "€ #,##0.00;-€ #,##0.00";
    QTest::newRow("after blank") << 3 << 2 << "#,##0.00 €;-#,##0.00 €";
    QTest::newRow("unknown as before") << 7 << 1 << "€#,##0.0;-€#,##0.0";
  }
  void currencies() {
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(CurrencyFormat(kind, decimals, QString::fromUtf8("€")), expected);
  }

  void setFormatCodeCreatesStylesAndGeneralIsPlain() {
    TBook b;
    b.Set("A1", "1.5");
    QVERIFY(SetFormatCode(b.Book, 0, {A("A1:A2")}, "#,##0.00"));
    QCOMPARE(b.FormatOf("A1"), std::string("#,##0.00"));
    QCOMPARE(b.FormatOf("A2"), std::string("#,##0.00"));  // an empty cell keeps its format for later
    // The name is accepted in lower case and stored as an empty format, the same as a cell never
    // formatted. A2 then has neither content nor a style of its own, so it is removed again.
    QVERIFY(SetFormatCode(b.Book, 0, {A("A1:A2")}, "general"));
    QCOMPARE(b.FormatOf("A1"), std::string(""));
    QVERIFY(!b.Exists("A2"));
  }

  void styleChangesOnHugeAreasAreRefused() {
    TBook b;
    // A value in the very last cell makes the used range the whole sheet, so limiting the change
    // to that range saves nothing: 16,384 columns by 1,048,576 rows would each need a stored cell.
    b.Set("XFD1048576", "1");
    QVERIFY(!SetFormatCode(b.Book, 0, {A("A:XFD")}, "0"));
    // A refusal happens before the first cell is touched: A1 has not even been created.
    QCOMPARE(b.FormatOf("A1"), std::string("<none>"));
  }

  void fontSizes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("plain") << "14" << 14;
    // Sizes are held between 1 and 256. Text that is no number gives 11 instead of one of these
    // ends.
    QTest::newRow("too big") << "300" << 256;
    QTest::newRow("too small") << "0" << 1;
    QTest::newRow("no number") << "abc" << 11;
  }
  void fontSizes() {
    QFETCH(QString, text);
    QFETCH(int, size);
    QCOMPARE(FontSizeOf(text), size);
  }

  // Sizes: columns 64 wide except C (30) and a hidden D; rows 20 high except a hidden row 3.
  void pictureSpans_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("area");
    QTest::newRow("exactly one cell") << "A1" << 64 << 20 << "A1";
    QTest::newRow("one pixel more") << "A1" << 65 << 21 << "A1:B2";
    // Across, B gives 64 and C 30, which is 94 of 100; hidden D adds nothing, so E is needed.
    // Down, rows 1 and 2 give 40 of 50, row 3 is hidden, so the picture ends in row 4.
    QTest::newRow("narrow and hidden lines give less room") << "B1" << 100 << 50 << "B1:E4";
    QTest::newRow("nothing still one cell") << "F6" << 0 << 0 << "F6";
    // Two columns and two rows are all that is left from XFC1048575 on, so the area stops at the
    // last cell although the picture is larger.
    QTest::newRow("held to the sheet's end") << "XFC1048575" << 1000 << 1000 << "XFC1048575:XFD1048576";
  }
  void pictureSpans() {
    QFETCH(QString, from);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, area);
    TWorkbook book;
    book.AddSheet("S");
    TSheet& s = book.Sheet(0);
    // Indexes count from zero: column 2 is C, column 3 is D and row 2 is the sheet's row 3.
    s.Columns().SetSize(2, 30);
    s.Columns().SetHidden(3, true);
    s.Rows().SetHidden(2, true);
    // The expected areas are worked out from these default sizes. If the defaults change, this
    // fails first and points to the cause.
    QCOMPARE(s.Columns().ShownSize(0), 64);
    QCOMPARE(s.Rows().ShownSize(0), 20);
    const TCell at = C(from.toLatin1().constData());
    const auto [columns, rows] = PictureSpan(s, at, width, height);
    const TArea placed = PictureArea(at, columns, rows);
    QCOMPARE(QString::fromStdString(AreaTextA1(placed)), area);
    // The placed area covers the pixels unless the sheet ends first.
    const auto [w, h] = AreaPixels(s, placed);
    if (placed.Right < kLastColumn) QVERIFY(w >= width);
    if (placed.Bottom < kLastRow) QVERIFY(h >= height);
  }

  void customColorTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("colours") << "255, 65280,16711680"
                             << "255,65280,16711680";
    // A colour is a number from 0 to 16777215 (0xFFFFFF). 16777216 is one too many, -1 too few and
    // "red" no number; such entries are dropped without losing the 12 behind them.
    QTest::newRow("no colours skipped") << "red,-1,16777216,12"
                                        << "12";
    // The first of two equal colours keeps its place.
    QTest::newRow("twice once") << "12,13,12"
                                << "12,13";
    QTest::newRow("at most four") << "1,2,3,4,5,6"
                                  << "1,2,3,4";
  }
  void customColorTexts() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    // Reads the text and writes it back, so both directions are checked at once. The limit of 4
    // applies while reading.
    QCOMPARE(CustomColorsText(CustomColorsOf(text, 4)), kept);
  }

  void addedCustomColorsComeFirst() {
    std::vector<std::uint32_t> colors{1, 2, 3};
    // A colour already in the list moves to the front instead of appearing twice, so nothing is
    // pushed out.
    AddCustomColor(colors, 3, 3);
    QCOMPARE(colors, (std::vector<std::uint32_t>{3, 1, 2}));
    AddCustomColor(colors, 9, 3);
    // A new colour in a full list costs the last one: 2 drops out.
    QCOMPARE(colors, (std::vector<std::uint32_t>{9, 3, 1}));
    // A colour value with an alpha byte keeps only its colour.
    AddCustomColor(colors, 0xFF000001u, 3);
    // 0xFF000001 without its top byte is 1, which is already there. It moves to the front, and the
    // length stays 3.
    QCOMPARE(colors, (std::vector<std::uint32_t>{1, 9, 3}));
  }

  void commonFontOfMixedCells() {
    TBook b;
    b.Set("A1", "1");
    b.Set("A2", "2");
    TStyle arial;
    arial.FontName = "Arial";
    arial.FillColor = 0xFF00FF00u;
    b.Book.SetStyle(0, 0, 0, b.Book.Styles().Intern(arial));
    // The last two arguments are the default font name and size, used where a style sets none:
    // Arial has no size of its own here and reports 11.
    TFontState one = CommonFont(b.Book, 0, C("A1"), {A("A1")}, "DejaVu Sans", 11);
    QCOMPARE(one.Name, QString("Arial"));
    QCOMPARE(one.Size, 11);
    QCOMPARE(one.BackColor, 0xFF00FF00u);
    TFontState mixed = CommonFont(b.Book, 0, C("A1"), {A("A1:A2")}, "DejaVu Sans", 11);
    // Where the cells differ, the name is empty and the colour is kNoColor, meaning "no common
    // value". The size is judged separately: both cells use the default, so 11 remains.
    QCOMPARE(mixed.Name, QString());
    QCOMPARE(mixed.Size, 11);
    QCOMPARE(mixed.BackColor, kNoColor);
    // A missing cell counts with the default style.
    TFontState withEmpty = CommonFont(b.Book, 0, C("A2"), {A("A2:A3")}, "DejaVu Sans", 11);
    QCOMPARE(withEmpty.Name, QString("DejaVu Sans"));
  }

  void catalogueHoldsEveryFunctionOfTheRegistry() {
    const TFunctionRegistry& registry = DefaultFunctions();
    // A fixed count, to be changed together with the catalogue whenever an entry is added or
    // removed.
    QCOMPARE(int(Catalogue().size()), 271);
    for (const TCatalogueEntry& e : Catalogue()) {
      // The check goes from catalogue to registry. The other way round is not an error: a function
      // that just the registry has is listed as not found, see categories().
      QVERIFY2(registry.Find(e.Name.toStdString()), qPrintable(e.Name));
      QVERIFY2(e.Parameters.startsWith('(') && e.Parameters.endsWith(')'), qPrintable(e.Name));
      QVERIFY2(!e.Description.isEmpty(), qPrintable(e.Name));
    }
    // The search ignores case, and the syntax is the name followed directly by the parameters.
    QCOMPARE(FindEntry("abs")->Syntax(), QString("ABS(Number)"));
    // The key has its own capitals and an underscore for the dot, so it can't be derived from the
    // name by a plain change of case.
    QCOMPARE(FindEntry("WEIBULL.DIST")->Key, QString("sfnWeibull_Dist"));
    QCOMPARE(FindEntry("XVALUEFORMAT")->Key, QString("sfnXValueFormat"));
    QCOMPARE(FindEntry("ADDRESS")->Syntax(), QString("ADDRESS(Row; Column; [Abs]; [A1]; [Sheet])"));
  }

  void categories() {
    const TFunctionRegistry& registry = DefaultFunctions();
    QStringList extensions;
    for (const auto& row : CategoryFunctions("Extensions", registry, {})) extensions << row.Name;
    QCOMPARE(extensions, QStringList({"XCOMMENT", "XCOUNT", "XCOUNTFORMAT", "XRECORD", "XRECORDCOUNT", "XSUM",
                                      "XSUMFORMAT", "XTEXT", "XVALUE", "XVALUEFORMAT"}));
    const auto all = CategoryFunctions("All", registry, {});
    QVERIFY(std::any_of(all.begin(), all.end(), [](const auto& r) { return r.Name == "XVALUE"; }));
    // Found mirrors the catalogue: the row comes from the registry, the flag says whether there is
    // an entry to describe it.
    for (const auto& row : all) QCOMPARE(row.Found, FindEntry(row.Name) != nullptr);
    const auto financial = CategoryFunctions("Financial", registry, {});
    QVERIFY(std::any_of(financial.begin(), financial.end(), [](const auto& r) { return r.Name == "PMT"; }));
    QVERIFY(std::none_of(financial.begin(), financial.end(), [](const auto& r) { return r.Name == "SUM"; }));
    // A function the registry has and the catalogue lacks is listed, not found.
    TFunctionRegistry own;
    RegisterBuiltins(own);
    own.Register({"ZZTEST", 0, 0, 0, {}, {}});
    const auto rows = CategoryFunctions("All", own, {});
    const auto zz = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.Name == "ZZTEST"; });
    QVERIFY(zz != rows.end());
    QVERIFY(!zz->Found);
  }

  void recentList() {
    const TFunctionRegistry& registry = DefaultFunctions();
    QStringList recent;
    recent = AddRecent(recent, "SUM");
    recent = AddRecent(recent, "ABS");
    recent = AddRecent(recent, "SUM");
    // The latest insertion comes first, and repeating SUM moves it up instead of listing it twice.
    QCOMPARE(recent, QStringList({"SUM", "ABS"}));
    // 25 insertions, each in its own dialog: read, insert, write back at most 20.
    const std::vector<std::string> names = registry.Names();
    QStringList inserted;
    recent.clear();
    for (int i = 0; i < 25; ++i) {
      recent = CleanRecent(recent, registry);
      // Keeps its own record, newest first, to compare with. After 25 rounds the oldest five must
      // have fallen off the end.
      inserted.prepend(QString::fromStdString(names[i]));
      recent = AddRecent(recent, inserted.front());
      while (recent.size() > 20) recent.removeLast();
    }
    QCOMPARE(recent, inserted.mid(0, 20));
    const auto rows = CategoryFunctions("Recent", registry, recent);
    QCOMPARE(rows.front().Name, inserted.front());
    // Sort holds the position in the recent list, so the last of 20 rows has 19.
    QCOMPARE(rows.back().Sort, 19);
    // Read back: unknown names and those past the 21st are dropped.
    QStringList read{"SUM", "NOSUCH", "ABS"};
    for (int i = 0; i < 30; ++i) read << QString::fromStdString(names[i]);
    const QStringList clean = CleanRecent(read, registry);
    // 33 names go in. By the rule above the first 21 are looked at, and NOSUCH among them drops
    // out, which leaves 20.
    QCOMPARE(clean.size(), 20);
    QCOMPARE(clean.mid(0, 2), QStringList({"SUM", "ABS"}));
  }

  void linkCalls_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mapLike");
    QTest::addColumn<QString>("active");  // one letter a filter: y active, n not
    QTest::addColumn<QString>("expected");
    // A filter adds a pair of field name and "?" as a placeholder for the value. Filters that are
    // not active leave no trace, not even an empty argument, as the next two rows show.
    QTest::newRow("value on a table view") << int(lkValue) << false << "yy"
                                           << R"(XVALUE("Table1";"Amount";"Region";"?";"Year";"?"))";
    QTest::newRow("filters unchecked") << int(lkValue) << false << "nn"
                                       << R"(XVALUE("Table1";"Amount"))";
    QTest::newRow("one of two") << int(lkValue) << false << "ny"
                                << R"(XVALUE("Table1";"Amount";"Year";"?"))";
    // On a tree the filters go by position, so the field names are left out and only the
    // placeholders remain.
    QTest::newRow("tree: positional") << int(lkValue) << true << "yy"
                                      << R"(XVALUE("Table1";"Amount";"?";"?"))";
    // The row argument stands without quotes, because it is an expression and not a text. Filters
    // are not written, even when active.
    QTest::newRow("record") << int(lkRecord) << false << "yy"
                            << R"(XVALUE("Table1";"Amount";Row))";
    // A count needs no value column, so "Amount" is missing although the choice holds it. On a
    // map, as below, the filters are missing too.
    QTest::newRow("count on a table view") << int(lkCount) << false << "y"
                                           << R"(XVALUE("Table1";"Region";"?"))";
    QTest::newRow("count on a map") << int(lkCount) << true << "yy"
                                    << R"(XVALUE("Table1"))";
  }
  void linkCalls() {
    QFETCH(int, kind);
    QFETCH(bool, mapLike);
    QFETCH(QString, active);
    QFETCH(QString, expected);
    TLinkChoice choice;
    choice.Function = "XVALUE";
    choice.Kind = TLinkKind(kind);
    choice.Object = "Table1";
    choice.Value = "Amount";
    choice.MapLike = mapLike;
    choice.RowText = "Row";
    const QStringList fields{"Region", "Year"};
    // Each letter is paired with the field at the same position, so a row may have at most two
    // letters.
    for (int i = 0; i < active.size(); ++i) choice.Filters.push_back({fields[i], active[i] == 'y'});
    QCOMPARE(LinkCall(choice), expected);
  }

  void linkKinds() {
    QCOMPARE(LinkKindOf("sfnXRecord"), lkRecord);
    // The kind comes from the function's key, and the Format variants share the kind of the
    // function they extend.
    QCOMPARE(LinkKindOf("sfnXSumFormat"), lkSum);
    QCOMPARE(LinkKindOf("sfnXCount"), lkCount);
    QCOMPARE(LinkKindOf("sfnXValueFormat"), lkValue);
  }
};

// Runs the tests on a QCoreApplication without a GUI, so nothing here may need widgets or fonts.
// The moc file is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(SpreadSheetEditorOpsTest)
#include "SpreadSheetEditorOpsTest.moc"
