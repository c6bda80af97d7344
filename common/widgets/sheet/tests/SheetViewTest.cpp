/*
 * Drives a spreadsheet widget from outside and checks it in three ways: by pixels of grabbed
 * images, by the JSON it reports as its shown data, and by its signals, table model and workbook.
 * The tests build a fresh fixture, fill the workbook directly, act through calls, keys or mouse
 * events, then compare. Cell rectangles link the two sides, since the view places the cells and
 * the tests sample the image there. Rows, columns and sheets count from 0 in calls, while
 * references such as "B2" in the reported data count from 1. Some expected values rest on the
 * fixture's window size, and the locale tests change a process-wide default that is reset before
 * each test.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "zelq/sheetview/SheetView.h"

using namespace zelq;
using namespace zelq::sheet;
using sheetview::TSheetView;

namespace {

// A shown window around the view, so keys, clicks and grabs act as on screen.
struct TFixture {
  // Declared before Window because members are destroyed in reverse order: Window goes first and
  // deletes its child View, so the view never outlives the workbook it was given a pointer to.
  TWorkbook Book;
  QWidget Window;
  TSheetView* View;
  // No layout is used: the view sits at (0, 0) of the window at exactly the given size. The
  // default size decides how many rows fit, so the page down test and the tests that sample fixed
  // cells depend on it.
  explicit TFixture(QSize iSize = {800, 500}) {
    // The driver test addresses the view by this object name, as in "SheetWindow/SpreadSheet".
    Window.setObjectName("SheetWindow");
    View = new TSheetView(&Book, &Window);
    View->setGeometry(QRect(QPoint(0, 0), iSize));
    Window.resize(iSize);
    Window.show();
    View->setFocus();
    // Delivers the pending show, resize and focus events, so that the view has its final geometry
    // before a test asks for cell rectangles.
    QApplication::processEvents();
  }
  // Renders the whole view, headers included, so image positions are view coordinates and CellRect
  // can be used on them directly. This one-to-one match holds at a device pixel ratio of 1.
  QImage Grab() { return View->grab().toImage(); }
  QJsonObject Data() const { return View->ShownData(); }
  // Gives an empty object when the cell is not listed. Tests use isEmpty() to state just that, and
  // a text read from a missing entry comes out as an empty string.
  QJsonObject CellData(const QString& iRef) const {
    for (const auto c : Data()["cells"].toArray())
      if (c.toObject()["ref"].toString() == iRef) return c.toObject();
    return {};
  }
  // The selected areas in the order the view reports them, written as references such as "B2:C4",
  // "E7", "C:C" or "5:5".
  QStringList Selection() const {
    QStringList out;
    for (const auto a : Data()["selection"].toArray()) out << a.toString();
    return out;
  }
  // The cell's middle in grab coordinates.
  QPoint Middle(std::int32_t iRow, std::int32_t iColumn) const { return View->CellRect(iRow, iColumn).center(); }
  // Mouse events go to the viewport, whose origin differs from the view's, while CellRect counts
  // from the view. Clicking at Middle() directly would miss by the viewport's offset.
  QPoint InViewport(std::int32_t iRow, std::int32_t iColumn) const {
    return Middle(iRow, iColumn) - View->viewport()->pos();
  }
};

// Interns a style that sets nothing but the fill, given as 0xRRGGBB, and returns the number
// SetStyle takes. Setting it on a cell gives that cell this whole style, not just a new colour.
std::uint32_t Fill(TWorkbook& ioBook, std::uint32_t iColor) {
  TStyle s;
  s.FillColor = iColor;
  return ioBook.Styles().Intern(s);
}

// Keeps a picture of the test's state for people to look at; nothing is compared with it. QVERIFY
// in a helper leaves only the helper, so a failed save marks the test as failed while the caller
// runs on. An existing file of the same name is overwritten.
void Save(const QImage& iImage, const QString& iName) {
  const QString folder = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath() + "/zelq-screenshots/sheet");
  QDir().mkpath(folder);
  QVERIFY(iImage.save(folder + "/" + iName + ".png"));
}

}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads the row with QFETCH, so column names and
// types must agree in both.
class SheetViewTest : public QObject {
  Q_OBJECT
private slots:
  // Runs before each test and each data row. The default locale belongs to the process, so without
  // this a German row would leave its decimal comma to the tests after it.
  void init() { QLocale::setDefault(QLocale::c()); }

  void CellsAreDrawnWhereTheViewPlacesThem() {
    TFixture f;
    f.Book.SetValue(0, 0, 0, "Left text");
    f.Book.SetValue(0, 1, 1, 1234.5);
    f.Book.SetValue(0, 2, 2, "red");
    f.Book.SetStyle(0, 2, 2, Fill(f.Book, 0xFF0000));
    f.Book.SetStyle(0, 3, 4, Fill(f.Book, 0x0000FF));
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "cells");
    const QRect red = f.View->CellRect(2, 2);
    // Sampled near the top right corner, away from the left-aligned word in the cell and three
    // pixels inside the right edge, because the last pixel column of a cell's rectangle holds the
    // grid line.
    QCOMPARE(QColor(shot.pixel(red.right() - 3, red.top() + 3)), QColor(0xFF, 0, 0));
    QCOMPARE(QColor(shot.pixel(f.Middle(3, 4))), QColor(0, 0, 0xFF));
    // An empty cell is white inside and grey on its right edge.
    const QRect e = f.View->CellRect(5, 5);
    QCOMPARE(QColor(shot.pixel(e.center())), QColor(Qt::white));
    QCOMPARE(QColor(shot.pixel(e.right(), e.center().y())), QColor(0xD4, 0xD4, 0xD4));
    // The number is right-aligned: ink near the right edge, none near the left one.
    const QRect n = f.View->CellRect(1, 1);
    // Looks for dark pixels in the outer quarters of the cell. The grid's grey 0xD4 is 212 and
    // stays above the limit of 128, so only the digits can count as ink.
    bool leftInk = false, rightInk = false;
    for (int x = n.left() + 1; x < n.right() - 1; ++x)
      for (int y = n.top() + 1; y < n.bottom() - 1; ++y)
        if (qGray(shot.pixel(x, y)) < 128) {
          if (x < n.left() + n.width() / 4) leftInk = true;
          if (x > n.right() - n.width() / 4) rightInk = true;
        }
    QVERIFY(rightInk && !leftInk);
    // The reported rectangle is x, y, width and height in view coordinates, the same numbers
    // CellRect gives.
    QCOMPARE(f.CellData("B2")["rect"].toArray(), (QJsonArray{n.x(), n.y(), n.width(), n.height()}));
  }

  void ConditionalFormatsLayTheirFillAndFontOverTheCellStyle() {
    TFixture f;
    f.Book.SetValue(0, 0, 0, 50.0);
    f.Book.SetValue(0, 1, 0, 5.0);
    f.Book.SetStyle(0, 0, 0, Fill(f.Book, 0x0000FFu));
    f.Book.SetStyle(0, 1, 0, Fill(f.Book, 0x0000FFu));
    TConditionalRule rule;
    rule.Area = *ParseAreaA1("A1:A3");
    rule.Operator = TRuleOperator::Greater;
    rule.Operands.emplace_back();
    // The operand is parsed for the rule's area, so Area must be set first, and emplace_back must
    // have made the element that the parser fills.
    QVERIFY(f.Book.ParseRuleOperand(0, rule.Area, "=10", rule.Operands.back()));
    rule.FillColor = 0x00B050u;
    rule.FontColor = 0xFF0000u;
    rule.Bold = true;
    f.Book.Sheet(0).Rules.push_back(std::move(rule));
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "conditional");
    const QRect a1 = f.View->CellRect(0, 0), a2 = f.View->CellRect(1, 0);
    // Numbers are right-aligned, so the top left corner shows the plain fill: the rule's green
    // where 50 is above 10, the cell's own blue where 5 is not.
    QCOMPARE(QColor(shot.pixel(a1.left() + 2, a1.top() + 2)), QColor(0, 0xB0, 0x50));
    QCOMPARE(QColor(shot.pixel(a2.left() + 2, a2.top() + 2)), QColor(0, 0, 0xFF));  // 5 is not greater
    // The matching cell's digits are drawn in the rule's font colour.
    bool red = false;
    for (int x = a1.left() + 1; x < a1.right() - 1 && !red; ++x)
      for (int y = a1.top() + 1; y < a1.bottom() - 1 && !red; ++y) {
        // Smoothed digits blend into the green fill, so the test asks for mostly red rather than
        // the exact colour. In an even blend of 71% red the pixel is about (181, 51, 23) and
        // passes; the bare fill (0, 176, 80) has no red and fails.
        const QColor c = shot.pixel(x, y);
        red = c.red() > 180 && c.green() < 120 && c.blue() < 120;
      }
    QVERIFY(red);
  }

  // Empty cells are no entries of the sheet, yet a formula rule over them colours them: every
  // cell of a rule's area in sight is painted, filled or not, and a value rule still leaves a
  // blank cell blank.
  void ConditionalFormatsColourTheEmptyCellsOfTheirArea() {
    TFixture f;
    // Appends one rule to the first sheet. The order of the calls is the order of precedence.
    // QVERIFY returns from the lambda only, so a rule whose operand does not parse is left out and
    // the test goes on to fail at the pixels.
    auto addRule = [&](const char* iArea, TRuleKind iKind, TRuleOperator iOperator, const char* iOperand,
                       std::uint32_t iFill) {
      TConditionalRule rule;
      rule.Area = *ParseAreaA1(iArea);
      rule.Kind = iKind;
      rule.Operator = iOperator;
      rule.Operands.emplace_back();
      QVERIFY(f.Book.ParseRuleOperand(0, rule.Area, iOperand, rule.Operands.back()));
      rule.FillColor = iFill;
      f.Book.Sheet(0).Rules.push_back(std::move(rule));
    };
    f.Book.SetInput(0, 1, 0, "A text long enough to run over the next cells");  // A2
    f.Book.SetValue(0, 3, 3, 7.0);                                              // D4
    f.Book.SetValue(0, 0, 5, 1.0);                                              // F1
    QVERIFY(f.Book.Sheet(0).Merges().Add(*ParseAreaA1("E6:F7")));
    // Even rows of B:C (whole columns), the first one taking precedence; F1 switches E1:E8.
    addRule("B:C", TRuleKind::Formula, TRuleOperator::Between, "=MOD(ROW(),2)=0", 0x00B050u);
    // The absolute $F$1 makes all eight cells ask the same cell, so the whole column strip
    // switches with one value. A relative F1 would move down with the rows.
    addRule("E1:E8", TRuleKind::Formula, TRuleOperator::Between, "=$F$1=1", 0xFFC000u);
    addRule("B1:D8", TRuleKind::Value, TRuleOperator::LessEqual, "10", 0x0000FFu);
    // Comes after the E1:E8 rule that also covers E6. Magenta in the merged area would mean that
    // the later rule had won.
    addRule("E6", TRuleKind::Formula, TRuleOperator::Between, "=TRUE", 0xFF00FFu);
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "conditional-empty");
    struct TCellCase {
      std::int32_t Row, Column;
      QColor Inside;
    };
    const QColor green(0, 0xB0, 0x50), amber(0xFF, 0xC0, 0), blue(0, 0, 0xFF), white(Qt::white);
    // Rows and columns count from 0, so {1, 2} is C2: ROW() gives 2 there, MOD(2, 2) is 0 and the
    // cell is green. {3, 3} is D4, outside B:C, where 7 <= 10 makes the value rule blue.
    const TCellCase cases[] = {
        {1, 2, green},  // C2: empty, even row
        {2, 2, white},  // C3: empty, odd row; the value rule passes blanks by
        {3, 3, blue},   // D4: 7, the value rule's
        {5, 1, green},  // B6
        {2, 3, white},  // D3: only the value rule
        {0, 4, amber},  // E1
        {7, 4, amber},  // E8
        {8, 4, white},  // E9: past the area
        {1, 6, white},  // G2: outside every rule
    };
    for (const TCellCase& c : cases) {
      // Two pixels in from the bottom right corner is clear of the grid line, which takes the last
      // pixel column and row.
      const QRect r = f.View->CellRect(c.Row, c.Column);
      QCOMPARE(QColor(shot.pixel(r.right() - 2, r.bottom() - 2)), c.Inside);
    }
    // The merged E6:F7 shows the rule of its first cell over its whole area (the earlier E1:E8
    // rule wins there).
    const QRect merged = f.View->CellRect(5, 4);
    // This pixel lies over F7, which neither the E1:E8 nor the E6 rule covers. It is amber only
    // because the merged area takes the colour of E6.
    QCOMPARE(QColor(shot.pixel(merged.right() - 2, merged.bottom() - 2)), amber);
    // The running text goes on over the ruled cells it crosses.
    const QRect b2 = f.View->CellRect(1, 1);
    // B2 lies in an even row and is green, so the limit for ink has to be below the fill's own
    // grey: qGray gives (176 * 16 + 80 * 5) / 32 = 100, which is just not under 100. A higher
    // limit would count the bare fill as text.
    bool ink = false;
    for (int x = b2.left() + 1; x < b2.right() - 1 && !ink; ++x)
      for (int y = b2.top() + 1; y < b2.bottom() - 1 && !ink; ++y) ink = qGray(shot.pixel(x, y)) < 100;
    QVERIFY(ink);
    // The driver lists the coloured empty cells in sight with what the rule changed.
    const QJsonObject c2 = f.CellData("C2");
    QCOMPARE(c2["text"].toString(), QString());
    QCOMPARE(c2["shown"].toObject()["fill"].toString(), QString("#00B050"));
    QVERIFY(c2["shown"].toObject()["font"].isNull());
    // C3 has no value and no rule colours it, so it is not listed at all, unlike the equally empty
    // C2.
    QVERIFY(f.CellData("C3").isEmpty());
    QCOMPARE(f.CellData("D4")["shown"].toObject()["fill"].toString(), QString("#0000FF"));
    // F1 is listed for its value, but no rule covers it, so it carries no "shown" entry.
    QVERIFY(!f.CellData("F1").contains("shown"));
    // A million rows down the whole-column rule still colours what is in sight.
    f.View->ScrollTo(1000001, 0);  // row 1,000,002 at the top: even
    f.View->viewport()->update();
    const QImage far = f.Grab();
    const QRect top = f.View->CellRect(1000001, 1);
    QCOMPARE(QColor(far.pixel(top.right() - 2, top.bottom() - 2)), green);
    // Row 1,000,003 is odd, so the same rule leaves it white. This shows the formula is worked out
    // for the row itself and not for its place in the window.
    const QRect next = f.View->CellRect(1000002, 1);
    QCOMPARE(QColor(far.pixel(next.right() - 2, next.bottom() - 2)), white);
    // With F1 at 0 the condition $F$1=1 fails and E1 loses its amber. The rules were not touched,
    // so they must be worked out again from the present values.
    f.Book.SetValue(0, 0, 5, 0.0);
    f.View->ScrollTo(0, 0);
    f.View->viewport()->update();
    // Asked for after scrolling back, because rectangles depend on the scroll position; a cell out
    // of sight has an empty one.
    const QRect e1 = f.View->CellRect(0, 4);
    QCOMPARE(QColor(f.Grab().pixel(e1.right() - 2, e1.bottom() - 2)), white);
  }

  void BordersDrawOverTheGrid() {
    TFixture f;
    TStyle s;
    s.Borders[2] = 1;  // a thin right edge
    s.BorderColors[2] = 0xFF0000;
    s.Borders[3] = 3;  // a thick bottom
    s.BorderColors[3] = 0x0000FF;
    f.Book.SetStyle(0, 4, 2, f.Book.Styles().Intern(s));
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "borders");
    const QRect c = f.View->CellRect(4, 2);
    QCOMPARE(QColor(shot.pixel(c.right(), c.top() + 3)), QColor(0xFF, 0, 0));
    QCOMPARE(QColor(shot.pixel(c.center().x(), c.bottom() - 2)), QColor(0, 0, 0xFF));
    // The thick line takes the cell's last rows of pixels up to bottom - 2. The pixel above it
    // being white pins its reach into the cell to three pixels.
    QCOMPARE(QColor(shot.pixel(c.center().x(), c.bottom() - 3)), QColor(Qt::white));
    // The line seen on a cell's left is the right edge of its neighbour, one pixel outside this
    // cell's rectangle.
    QCOMPARE(QColor(shot.pixel(c.left() - 1, c.center().y())), QColor(0xD4, 0xD4, 0xD4));  // no left border
  }

  void LongTextsRunOnOverEmptyCells() {
    TFixture f;
    // The same text goes into A3 and A4, so that the number in B4 is the only difference between
    // the two rows.
    f.Book.SetValue(0, 2, 0, "a text far too long for one cell");
    f.Book.SetValue(0, 3, 0, "a text far too long for one cell");
    f.Book.SetValue(0, 3, 1, 1);
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "overflow");
    // Searches only the left half of the cell, because the number in B4 is right-aligned and its
    // own digit would otherwise count as text running over. The grey grid line is too light to
    // count.
    auto inkIn = [&](std::int32_t iRow, std::int32_t iColumn) {
      const QRect r = f.View->CellRect(iRow, iColumn);
      for (int x = r.left(); x < r.left() + r.width() / 2; ++x)
        for (int y = r.top() + 1; y < r.bottom(); ++y)
          if (qGray(shot.pixel(x, y)) < 128) return true;
      return false;
    };
    QVERIFY(inkIn(2, 1));   // over the empty B3
    QVERIFY(!inkIn(3, 1));  // B4 holds a number: the text stops at its own cell
    // No grid line under the running text.
    const QRect b3 = f.View->CellRect(2, 1);
    // This is the last pixel column of A3, where its grid line would be. Two pixels below the top
    // it is meant to meet background and not a letter.
    QCOMPARE(QColor(shot.pixel(b3.left() - 1, b3.top() + 2)), QColor(Qt::white));
  }

  void NumbersShowInTheUsersLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("C decimals") << "C" << 1234.5 << "1234.5";
    QTest::newRow("German comma") << "de_DE" << 1234.5 << "1234,5";
    QTest::newRow("German negative") << "de_DE" << -0.25 << "-0,25";
    // The sum is stored as 0.30000000000000004. Rounded to 15 significant digits it reads 0.3.
    QTest::newRow("15 digits") << "C" << 0.1 + 0.2 << "0.3";
    QTest::newRow("large") << "C" << 1e20 << "1e+20";
  }
  void NumbersShowInTheUsersLocale() {
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QLocale l(locale);
    // Without this option the German locale would group the thousands and give "1.234,5". Cells
    // without a number format are expected to show no grouping.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(l);
    TFixture f;
    f.Book.SetValue(0, 0, 0, value);
    QCOMPARE(f.CellData("A1")["text"].toString(), shown);
    // The table model has to give the same text as the view's own report, so both are checked
    // against one expected value.
    QCOMPARE(f.View->Model(0)->data(f.View->Model(0)->index(0, 0), Qt::DisplayRole).toString(), shown);
  }

  void NumberFormatsShape_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two decimals") << "C"
                                  << "0.00" << 3.14159 << "3.14";
    QTest::newRow("thousands") << "C"
                               << "#,##0" << 1234567.0 << "1,234,567";
    // The format is written with "," for thousands and "." for decimals whatever the locale. The
    // German output swaps the two signs and rounds 1234.56 to one decimal, "1.234,6".
    QTest::newRow("German thousands") << "de_DE"
                                      << "#,##0.0" << 1234.56 << "1.234,6";
    QTest::newRow("percent") << "C"
                             << "0%" << 0.25 << "25%";
    // The second section formats negative numbers and brings its own marks, so -5 becomes "(5)"
    // with no minus sign.
    QTest::newRow("negative section") << "C"
                                      << "0;(0)" << -5.0 << "(5)";
    // Dates and times (more in DatesAndTimesUnderTheirFormats).
    QTest::newRow("a date") << "C"
                            << "dd.mm.yyyy" << 45000.0 << "15.03.2023";
  }
  void NumberFormatsShape() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // Group separators stay switched on here, unlike in the test for plain numbers, because the
    // formats themselves ask for grouping.
    QLocale::setDefault(QLocale(locale));
    TFixture f;
    TStyle s;
    s.Format = format.toStdString();
    f.Book.SetValue(0, 0, 0, value);
    f.Book.SetStyle(0, 0, 0, f.Book.Styles().Intern(s));
    QCOMPARE(f.CellData("A1")["text"].toString(), shown);
    QCOMPARE(f.CellData("A1")["format"].toString(), format);
  }

  // Serials of the 1900 system (60 is the 29 Feb 1900 it counts) under date and time formats.
  void DatesAndTimesUnderTheirFormats_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("serial");
    QTest::addColumn<QString>("shown");
    // Taking the serial as a double lets the rows pass whole numbers such as 60. An int streamed
    // straight into a double column would fail QtTest's type check.
    auto row = [](const char* iName, const char* iLocale, const char* iFormat, double iSerial, const char* iShown) {
      QTest::newRow(iName) << iLocale << iFormat << iSerial << iShown;
    };
    row("first day", "C", "d.m.yyyy", 1, "1.1.1900");
    row("day before the counted leap day", "C", "yyyy-mm-dd", 59, "1900-02-28");
    row("the counted leap day", "C", "yyyy-mm-dd", 60, "1900-02-29");
    row("day after it", "C", "yyyy-mm-dd", 61, "1900-03-01");
    // The real 1 January 1900 was a Monday. Counting a 29 February that did not exist shifts the
    // weekdays before it by one; from serial 61 on they agree with the calendar, as the Monday of
    // serial 45292 shows.
    row("serial 1 is a Sunday", "C", "dddd", 1, "Sunday");
    row("long names", "C", "dddd, d mmmm yy", 45292, "Monday, 1 January 24");
    row("short names", "C", "ddd dd mmm yyyy", 45292, "Mon 01 Jan 2024");
    row("German names", "de_DE", "dddd, d. mmmm yyyy", 45292, "Montag, 1. Januar 2024");
    row("month initial", "C", "mmmmm", 45292, "J");
    // 61 / 1440 of a day is 61 minutes, so one hour and one minute. An "mm" means minutes only
    // next to hours or seconds and months otherwise; the next rows check both neighbours and a
    // format that holds both meanings.
    row("minutes after hours", "C", "h:mm", 45292 + 61.0 / 1440, "1:01");
    row("minutes before seconds", "C", "mm:ss", 45292 + 61.0 / 1440, "01:00");
    // 45300 is eight days after 1 January 2024, and 0.75 of a day is 18:00. The first "m" gives
    // the month 1 and the "mm" after the hours gives the minutes 00.
    row("months and minutes together", "C", "m/d hh:mm", 45300.75, "1/9 18:00");
    row("afternoon in twelve hours", "C", "h:mm AM/PM", 0.75, "6:00 PM");
    row("midnight in twelve hours", "C", "hh:mm AM/PM", 0, "12:00 AM");
    row("noon", "C", "h AM/PM", 0.5, "12 PM");
    row("short marks", "C", "h a/p", 0.25, "6 a");
    // Brackets count all the time passed instead of the hour of the day: 1.5 days are 36 hours. In
    // the next row one hour and 30 seconds come out as 60 minutes and 30 seconds.
    row("elapsed hours", "C", "[h]:mm", 1.5, "36:00");
    row("elapsed minutes", "C", "[mm]:ss", 1.0 / 24 + 30.0 / 86400, "60:30");
    // 0.999999 of a day is 86399.91 seconds, which rounds to a full 86400. The carry has to reach
    // the date as well: serial 1 becomes 2 January at 00:00:00, not 1 January at 24:00:00 or
    // 00:00:00.
    row("seconds round into the next day", "C", "yyyy-mm-dd hh:mm:ss", 0.999999 + 1, "1900-01-02 00:00:00");
    row("tenths of a second", "C", "hh:mm:ss.0", 0.5 + 1.5 / 86400, "12:00:01.5");
    row("tenths in German", "de_DE", "hh:mm:ss.0", 0.5 + 1.5 / 86400, "12:00:01,5");
    row("quoted and escaped letters", "C", "\"day\" d \\h", 45292, "day 1 h");
    row("colour bracket", "C", "[Red]dd.mm.yy", 45292, "01.01.24");
    // The section after the semicolon, with "@", is for texts, so a number keeps to the first one.
    row("first section only", "C", "dd.mm.yyyy;@", 45292, "01.01.2024");
    // Negative serials have no date in this system, so the format is passed over and the plain
    // number shown.
    row("before the epoch stays a number", "C", "dd.mm.yyyy", -3, "-3");
  }
  void DatesAndTimesUnderTheirFormats() {
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(double, serial);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale(locale));
    TFixture f;
    TStyle s;
    s.Format = format.toStdString();
    f.Book.SetValue(0, 0, 0, serial);
    f.Book.SetStyle(0, 0, 0, f.Book.Styles().Intern(s));
    QCOMPARE(f.CellData("A1")["text"].toString(), shown);
  }

  void FrozenPanesStayWhileTheRestScrolls() {
    TFixture f;
    f.Book.SetStyle(0, 0, 0, Fill(f.Book, 0x0000FF));
    f.Book.SetStyle(0, 100, 10, Fill(f.Book, 0x00FF00));
    f.Book.SetValue(0, 0, 3, "frozen row");
    // Freezes two rows and one column. ScrollTo then names the first row and column of the
    // scrolling pane, here row 101 and column K.
    f.View->SetFreeze(2, 1);
    f.View->ScrollTo(100, 10);
    const QImage shot = f.Grab();
    Save(shot, "frozen");
    // A1 keeps its place; the first scrolled cell starts where the frozen ones end.
    const QRect a1 = f.View->CellRect(0, 0), a2 = f.View->CellRect(1, 0), k101 = f.View->CellRect(100, 10);
    QCOMPARE(QColor(shot.pixel(a1.center())), QColor(0, 0, 0xFF));
    QCOMPARE(QColor(shot.pixel(k101.center())), QColor(0, 0xFF, 0));
    QCOMPARE(k101.top(), a2.bottom() + 1);
    QCOMPARE(k101.left(), a1.right() + 1);
    QCOMPARE(f.View->CellRect(0, 10).top(), a1.top());     // frozen row over a scrolled column
    QCOMPARE(f.View->CellRect(100, 0).left(), a1.left());  // scrolled row in the frozen column
    QVERIFY(f.View->CellRect(5, 5).isEmpty());             // scrolled off
    // D1 is still reported because it has a value, but with a null rectangle: its row is frozen in
    // sight while its column is not.
    QVERIFY(f.CellData("D1")["rect"].isNull());            // column D is scrolled off too
    // Moving up from the first scrolled row goes into the frozen rows without scrolling them.
    f.View->Focus(100, 10);
    QTest::keyClick(f.View, Qt::Key_Up);
    // Row 101 was the first one in the scrolling pane, so moving up to row 100 scrolls by just one
    // row.
    QCOMPARE(f.View->TopRow(), 99);
    f.View->Focus(2, 10);
    QTest::keyClick(f.View, Qt::Key_Up);
    QCOMPARE(f.Data()["focused"].toString(), QString("K2"));
    // K2 lies in the frozen rows and is in sight already, so the pane stays with row 3 at its top.
    QCOMPARE(f.View->TopRow(), 2);
  }

  void MergedCellsAreOneCell() {
    TFixture f;
    f.Book.SetValue(0, 1, 1, "merged");
    QVERIFY(f.Book.Sheet(0).Merges().Add(TArea{1, 1, 2, 2}));
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "merges");
    const QRect whole = f.View->CellRect(1, 1);
    // A cell inside a merged area gives the rectangle of the whole area, not of its own part.
    QCOMPARE(f.View->CellRect(2, 2), whole);
    QCOMPARE(whole.height(), 2 * f.Book.Sheet(0).Rows().DefaultSize());
    // No grid line where B2 and C2 meet, nor between rows 2 and 3 (right of the text).
    const int between = f.View->CellRect(1, 2).left();
    const QRect c3 = QRect(between, whole.top(), whole.right() - between, whole.height());
    QCOMPARE(QColor(shot.pixel(c3.center().x(), whole.top() + f.Book.Sheet(0).Rows().DefaultSize() - 1)),
             QColor(Qt::white));
    // Its own edges keep their lines.
    QCOMPARE(QColor(shot.pixel(whole.right(), whole.center().y())), QColor(0xD4, 0xD4, 0xD4));
    QCOMPARE(QColor(shot.pixel(whole.center().x(), whole.bottom())), QColor(0xD4, 0xD4, 0xD4));
    // A click anywhere in it focuses its first cell; a step right leaves it.
    QTest::mouseClick(f.View->viewport(), Qt::LeftButton, {},
                      QPoint(whole.right() - 3, whole.bottom() - 3) - f.View->viewport()->pos());
    QCOMPARE(f.Data()["focused"].toString(), QString("B2"));
    QCOMPARE(f.Selection(), QStringList{"B2:C3"});
    // Columns B and C both belong to the area, so a step right from B2 lands in D2. Landing in C2
    // would keep the focus in the same merged cell.
    QTest::keyClick(f.View, Qt::Key_Right);
    QCOMPARE(f.Data()["focused"].toString(), QString("D2"));
    // An area stretched into it takes all of it.
    f.View->Focus(0, 0);
    // The stretch itself reaches B2 only, but A1:B2 would cut the merged area, so the selection
    // grows to C3.
    f.View->ExtendTo(1, 1);
    QCOMPARE(f.Selection(), QStringList{"A1:C3"});
  }

  void HiddenRowsCustomHeightsAndZoom() {
    TFixture f;
    auto& rows = f.Book.Sheet(0).Rows();
    // Indices 2 to 4 are rows 3 to 5, so row 6 is the next one in sight after row 2 and must start
    // right below it.
    for (int r = 2; r <= 4; ++r) rows.SetHidden(r, true);
    rows.SetSize(5, 40);
    f.Book.Sheet(0).Columns().SetSize(1, 100);
    QVERIFY(f.View->CellRect(3, 0).isEmpty());
    QCOMPARE(f.View->CellRect(5, 0).height(), 40);
    QCOMPARE(f.View->CellRect(5, 0).top(), f.View->CellRect(1, 0).bottom() + 1);
    QCOMPARE(f.View->CellRect(0, 1).width(), 100);
    f.View->SetZoom(200);
    // Sizes in the workbook stay as they are and the zoom scales what is drawn: at 200% a height
    // of 40 becomes 80 and a width of 100 becomes 200.
    QCOMPARE(f.View->CellRect(5, 0).height(), 80);
    QCOMPARE(f.View->CellRect(0, 1).width(), 200);
    Save(f.Grab(), "zoom200");
    // Keys step over the hidden rows both ways.
    f.View->SetZoom(100);
    f.View->Focus(1, 0);
    QTest::keyClick(f.View, Qt::Key_Down);
    QCOMPARE(f.Data()["focused"].toString(), QString("A6"));
    QTest::keyClick(f.View, Qt::Key_Up);
    QCOMPARE(f.Data()["focused"].toString(), QString("A2"));
  }

  void GroupBarsBesideGroupedRows() {
    TFixture f;
    auto& rows = f.Book.Sheet(0).Rows();
    // Measured before any row gets a level, as the place of the first cell in a sheet without
    // group bars.
    const int plainTop = f.View->CellRect(0, 0).left();
    for (int r = 1; r <= 3; ++r) rows.SetLevel(r, 1);
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "groups");
    QVERIFY(f.View->CellRect(0, 0).left() > plainTop);  // the bars take a strip of their own
    const QRect grouped = f.View->CellRect(2, 0);
    bool bar = false;
    for (int x = 0; x < plainTop / 2 + 12; ++x)
      bar = bar || QColor(shot.pixel(x, grouped.center().y())) == QColor(Qt::darkGray);
    QVERIFY(bar);
    bool none = false;
    // Row 7 has no level. Finding the bar's grey in the leftmost pixels there would mean that the
    // bar runs past its group.
    for (int x = 0; x < 12; ++x)
      none = none || QColor(shot.pixel(x, f.View->CellRect(6, 0).center().y())) == QColor(Qt::darkGray);
    QVERIFY(!none);
  }

  void KeysMoveAndSelect_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");  // a key, or a negative key for Shift with it
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QStringList>("selection");
    QTest::newRow("down") << "B2" << QList<int>{Qt::Key_Down} << "B3" << QStringList{"B3"};
    QTest::newRow("stops at the top") << "A1" << QList<int>{Qt::Key_Up, Qt::Key_Left} << "A1" << QStringList{"A1"};
    QTest::newRow("shift extends") << "B2" << QList<int>{-Qt::Key_Right, -Qt::Key_Right, -Qt::Key_Down} << "B2"
                                   << QStringList{"B2:D3"};
    // The third step left has nowhere to go after column A, so the area ends at A3:C3. The focus
    // stays on C3, where the selection began.
    QTest::newRow("shift back past the anchor")
        << "C3" << QList<int>{-Qt::Key_Left, -Qt::Key_Left, -Qt::Key_Left} << "C3" << QStringList{"A3:C3"};
    // Enter goes down from the cell Tab reached, so C2 leads to C3 and not back to column B.
    QTest::newRow("tab and enter") << "B2" << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "C3" << QStringList{"C3"};
    QTest::newRow("home") << "E7" << QList<int>{Qt::Key_Home} << "A7" << QStringList{"A7"};
    // One page is 22 rows in the fixture's default window at the default row height. A change to
    // either changes this row's result.
    QTest::newRow("page down") << "A1" << QList<int>{Qt::Key_PageDown} << "A23" << QStringList{"A23"};
  }
  void KeysMoveAndSelect() {
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, focused);
    QFETCH(QStringList, selection);
    TFixture f;
    const auto cell = ParseAreaA1(start.toStdString());
    QVERIFY(cell);
    f.View->Focus(cell->Top, cell->Left);
    // Qt's key codes are positive, which leaves the sign free to carry Shift.
    for (int k : keys) QTest::keyClick(f.View, Qt::Key(std::abs(k)), k < 0 ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(f.Data()["focused"].toString(), focused);
    QCOMPARE(f.Selection(), selection);
  }

  void MouseSelects() {
    TFixture f;
    auto* vp = f.View->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, f.InViewport(1, 1));
    // A click with Shift stretches the present area from B2, while the click with Ctrl further
    // down adds a new area and moves the focus into it.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, f.InViewport(3, 2));
    QCOMPARE(f.Selection(), QStringList{"B2:C4"});
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, f.InViewport(6, 4));
    QCOMPARE(f.Selection(), (QStringList{"B2:C4", "E7"}));
    QCOMPARE(f.Data()["focused"].toString(), QString("E7"));
    // A drag stretches the area.
    QTest::mousePress(vp, Qt::LeftButton, {}, f.InViewport(0, 0));
    // Built by hand to be a drag: a move has no button of its own, hence NoButton, but carries the
    // left one among the buttons held down.
    QMouseEvent move(QEvent::MouseMove, f.InViewport(2, 3), vp->mapToGlobal(f.InViewport(2, 3)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, f.InViewport(2, 3));
    QCOMPARE(f.Selection(), QStringList{"A1:D3"});
    // The headers take whole columns and rows.
    const QPoint columnHeader(f.InViewport(0, 2).x(), 5);
    QTest::mouseClick(vp, Qt::LeftButton, {}, columnHeader);
    QCOMPARE(f.Selection(), QStringList{"C:C"});
    const QPoint rowHeader(5, f.InViewport(4, 0).y());
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, rowHeader);
    QCOMPARE(f.Selection(), (QStringList{"C:C", "5:5"}));
    Save(f.Grab(), "selection");
  }

  void SelectionShadesAreasButNotTheFocusedCell() {
    TFixture f;
    f.View->Focus(1, 1);
    f.View->ExtendTo(3, 3);
    const QImage shot = f.Grab();
    // The three points are the focused cell, another cell of the selected B2:D4 and a cell outside
    // it. Only the middle one may differ from white.
    QCOMPARE(QColor(shot.pixel(f.Middle(1, 1))), QColor(Qt::white));
    QVERIFY(QColor(shot.pixel(f.Middle(2, 2))) != QColor(Qt::white));
    QCOMPARE(QColor(shot.pixel(f.Middle(5, 5))), QColor(Qt::white));
  }

  void EditingAFormulaRecalculatesItsDependants() {
    TFixture f;
    f.Book.SetValue(0, 0, 0, 2);
    // A chain in which B1 depends on A2 and A2 on A1. Typing 5 into A1 has to reach both: 5 * 3 =
    // 15, then 15 + 1 = 16.
    QVERIFY(f.Book.SetFormula(0, 1, 0, "=A1*3"));
    QVERIFY(f.Book.SetFormula(0, 0, 1, "=A2+1"));
    QSignalSpy changed(f.View, &TSheetView::CellsChanged);
    f.View->Focus(0, 0);
    QTest::keyClicks(f.View, "5");
    QVERIFY(f.View->Editor());
    // While the editor is open it takes the keys, so Enter is sent to it and not to the view.
    // Enter commits and then moves the focus down to A2.
    QTest::keyClick(f.View->Editor(), Qt::Key_Return);
    QVERIFY(!f.View->Editor());
    QCOMPARE(f.CellData("A2")["text"].toString(), QString("15"));
    QCOMPARE(f.CellData("B1")["text"].toString(), QString("16"));
    QCOMPARE(f.Data()["focused"].toString(), QString("A2"));
    // One edit gives one signal, however many dependent cells were worked out again.
    QCOMPARE(changed.count(), 1);
    // F2 opens the formula as typed; a new formula replaces it.
    QTest::keyClick(f.View, Qt::Key_F2);
    QCOMPARE(f.View->Editor()->text(), QString("=A1*3"));
    f.View->Editor()->setText("=A1*10");
    QTest::keyClick(f.View->Editor(), Qt::Key_Return);
    QCOMPARE(f.CellData("B1")["text"].toString(), QString("51"));
    QCOMPARE(f.CellData("A2")["formula"].toString(), QString("=A1*10"));
    Save(f.Grab(), "edited");
  }

  void BadOrCancelledEditsChangeNothing() {
    TFixture f;
    f.Book.SetValue(0, 0, 0, 7);
    QSignalSpy failed(f.View, &TSheetView::EditFailed);
    f.View->Focus(0, 0);
    // An unfinished formula: the editor opens with it, and it is refused only when it is
    // committed.
    QVERIFY(f.View->StartEdit("=1+"));
    QTest::keyClick(f.View->Editor(), Qt::Key_Return);
    QVERIFY(f.View->Editor());  // the text stays for the user to mend
    QCOMPARE(failed.count(), 1);
    // The signal's first argument is the message for the user, which must not be empty.
    QVERIFY(!failed.first().first().toString().isEmpty());
    QTest::keyClick(f.View->Editor(), Qt::Key_Escape);
    QVERIFY(!f.View->Editor());
    QCOMPARE(f.CellData("A1")["text"].toString(), QString("7"));
    // Read-only: no editor, Delete keeps the value.
    f.View->SetReadOnly(true);
    QTest::keyClicks(f.View, "9");
    QVERIFY(!f.View->Editor());
    QTest::keyClick(f.View, Qt::Key_Delete);
    QCOMPARE(f.CellData("A1")["text"].toString(), QString("7"));
    QVERIFY(f.Data()["readOnly"].toBool());
    QVERIFY(!(f.View->Model(0)->flags(f.View->Model(0)->index(0, 0)) & Qt::ItemIsEditable));
    f.View->SetReadOnly(false);
    // The same key now works, so it was the read-only state alone that kept the value before. A
    // cell left with no content is no longer listed.
    QTest::keyClick(f.View, Qt::Key_Delete);
    QVERIFY(f.CellData("A1").isEmpty());
  }

  void NumbersTypedInTheLocaleAreNumbers() {
    QLocale l(QLocale::German);
    QLocale::setDefault(l);
    TFixture f;
    f.View->Focus(0, 0);
    QVERIFY(f.View->StartEdit("2,5"));
    QVERIFY(f.View->CommitEdit());
    // Compared as a number: a value kept as the text "2,5" would look the same in the cell but
    // fail here.
    QVERIFY(f.Book.Value(0, 0, 0) == TValue(2.5));
    // CommitEdit leaves the focus on its cell, unlike Enter in the editor, so this opens A1 again.
    // The stored 2.5 comes back with the locale's comma.
    QVERIFY(f.View->StartEdit());
    QCOMPARE(f.View->Editor()->text(), QString("2,5"));
  }

  void ViewOptionsChangeTheShownTexts_data() {
    QTest::addColumn<bool>("zeros");
    QTest::addColumn<bool>("formulas");
    QTest::addColumn<bool>("r1c1");
    QTest::addColumn<QStringList>("texts");  // A1, A2, B1
    QTest::newRow("plain") << true << false << false << QStringList{"0", "3", "text"};
    // Hiding zeros empties only the shown text of A1. Its value still counts, so A2 stays 0 + 3 =
    // 3.
    QTest::newRow("no zeros") << false << false << false << QStringList{"", "3", "text"};
    QTest::newRow("formulas") << true << true << false << QStringList{"0", "=A1+3", "text"};
    // Seen from A2, the cell A1 is one row up in the same column, hence R[-1]C.
    QTest::newRow("formulas in R1C1") << true << true << true << QStringList{"0", "=R[-1]C+3", "text"};
  }
  void ViewOptionsChangeTheShownTexts() {
    QFETCH(bool, zeros);
    QFETCH(bool, formulas);
    QFETCH(bool, r1c1);
    QFETCH(QStringList, texts);
    TFixture f;
    f.Book.SetValue(0, 0, 0, 0);
    QVERIFY(f.Book.SetFormula(0, 1, 0, "=A1+3"));
    f.Book.SetValue(0, 0, 1, "text");
    f.View->SetZeroValues(zeros);
    f.View->SetShowFormulas(formulas);
    f.View->SetR1C1(r1c1);
    QCOMPARE((QStringList{f.CellData("A1")["text"].toString(), f.CellData("A2")["text"].toString(),
                          f.CellData("B1")["text"].toString()}),
             texts);
  }

  void R1C1FormulasAreTypedAndStoredInA1() {
    TFixture f;
    f.Book.SetValue(0, 0, 0, 4);
    f.View->SetR1C1(true);
    f.View->Focus(1, 1);
    // The offsets count from the focused B2, so one row up and one column left is A1, and 4 * 2
    // gives 8.
    QVERIFY(f.View->StartEdit("=R[-1]C[-1]*2"));
    QVERIFY(f.View->CommitEdit());
    QCOMPARE(f.CellData("B2")["formula"].toString(), QString("=A1*2"));
    QCOMPARE(f.CellData("B2")["text"].toString(), QString("8"));
    QVERIFY(f.View->StartEdit());
    QCOMPARE(f.View->Editor()->text(), QString("=R[-1]C[-1]*2"));
    f.View->CancelEdit();
    // Without tabs the viewport takes their strip.
    const int before = f.View->viewport()->height();
    f.View->SetTabs(false);
    QVERIFY(f.View->viewport()->height() > before);
    QVERIFY(!f.View->findChild<QTabBar*>("SheetTabs")->isVisible());
  }

  void ADragPointsAtCellsWithoutScrolling() {
    TFixture f;
    f.View->ScrollTo(10, 2);
    f.View->FocusInPlace(500, 40);
    // Column index 40 is AO: A to Z take 0 to 25, AA is 26, and AO lies 14 further on.
    QCOMPARE(f.Data()["focused"].toString(), QString("AO501"));
    QCOMPARE(f.View->TopRow(), 10);
    QCOMPARE(f.View->LeftColumn(), 2);
    // The cell has the focus already, yet Focus still brings it into sight. That is its difference
    // from FocusInPlace.
    f.View->Focus(500, 40);
    QVERIFY(f.View->TopRow() > 400);
    QVERIFY(!f.View->CellRect(500, 40).isEmpty());
  }

  void TheTableFollowsTheSheet() {
    TFixture f;
    f.Book.SetValue(0, 0, 0, 1);
    QVERIFY(f.Book.SetFormula(0, 2, 1, "=A1+1"));
    auto* model = f.View->Model(0);
    // Watches the model for the rest of the test and reports broken index or row signals as test
    // failures. It is set up before the edits, so the growth of the table at the end is checked
    // too.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The table goes one row and one column past the last used cell: B3 is the last one here, so 3
    // + 1 rows and 2 + 1 columns. An entry in E6 later makes it 7 by 6.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->data(model->index(2, 1), Qt::EditRole).toString(), QString("=A1+1"));
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("B"));
    // Text given to the model is read like typed input: "41" becomes a number, and B3 follows with
    // 41 + 1.
    QVERIFY(model->setData(model->index(0, 0), "41", Qt::EditRole));
    QCOMPARE(model->data(model->index(2, 1), Qt::DisplayRole).toString(), QString("42"));
    QCOMPARE(f.CellData("B3")["text"].toString(), QString("42"));
    // The refused formula leaves A1 at 41, which the date further down relies on: 31 days of
    // January and 10 of February make serial 41 the 10 Feb 1900.
    QVERIFY(!model->setData(model->index(0, 0), "=SUM(", Qt::EditRole));
    // Shown as the view shows it: under the number format, the comment as the tip.
    TStyle date;
    date.Format = "d mmm yyyy";
    f.Book.SetStyle(0, 0, 0, f.Book.Styles().Intern(date));
    f.Book.Sheet(0).Extras.Comments[{0, 0}] = {"Start", false};
    QCOMPARE(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QString("10 Feb 1900"));
    QCOMPARE(model->data(model->index(0, 0), Qt::ToolTipRole).toString(), QString("Start"));
    QVERIFY(model->data(model->index(2, 1), Qt::ToolTipRole).isNull());
    // An edit through the view grows the table.
    f.View->Focus(5, 4);
    QVERIFY(f.View->StartEdit("x"));
    QVERIFY(f.View->CommitEdit());
    QCOMPARE(model->rowCount(), 7);
    QCOMPARE(model->columnCount(), 6);
  }

  void TabsAndTheNewSheetButton() {
    TFixture f;
    f.Book.AddSheet("Hidden one");
    f.Book.Sheet(1).Hidden = true;
    f.Book.AddSheet("Data");
    f.View->SetActiveSheet(2);
    auto* tabs = f.View->findChild<QTabBar*>("SheetTabs");
    // The hidden sheet has no tab, so tab and sheet numbers differ: tab 1 stands for sheet 2. The
    // reported data does list the hidden sheet, marked as such.
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Data"));
    QCOMPARE(f.Data()["sheets"].toArray().at(1).toObject()["hidden"].toBool(), true);
    f.View->findChild<QToolButton*>("NewSheetButton")->click();
    QCOMPARE(f.Book.SheetCount(), 4);
    QCOMPARE(f.Data()["sheet"].toString(), QString("Sheet4"));
    QCOMPARE(tabs->count(), 3);
    tabs->setCurrentIndex(0);
    QCOMPARE(f.View->ActiveSheet(), 0);
    f.View->SetNewSheetButton(false);
    QVERIFY(!f.Data()["newSheetButton"].toBool());
    f.View->SetReadOnly(true);
    // click() does not need a visible button, so the unchanged count of four means that more than
    // hiding keeps a new sheet from being added.
    f.View->findChild<QToolButton*>("NewSheetButton")->click();
    QCOMPARE(f.Book.SheetCount(), 4);
    // The active sheet removed behind the view: the first one takes its place.
    f.View->SetActiveSheet(3);
    // Fetched before the removal on purpose: others may still hold the model of a sheet that is
    // gone, and it has to remain usable, answering like an empty sheet with one row.
    auto* model = f.View->Model(3);
    f.Book.RemoveSheet(3);
    f.View->WorkbookChanged();
    QCOMPARE(f.View->ActiveSheet(), 0);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(!f.Grab().isNull());
    // A sheet removed before the active one: the view stays on its sheet.
    f.View->SetActiveSheet(2);
    // The sheets behind the removed one move up, so "Data" goes from index 2 to 1. The view must
    // follow the sheet and not keep the number.
    f.Book.RemoveSheet(0);
    f.View->WorkbookChanged();
    QCOMPARE(f.Data()["sheet"].toString(), QString("Data"));
  }

  void CommentsMarkTheirCellsAndShowTheirNotes() {
    TFixture f;
    f.Book.SetValue(0, 1, 1, "commented");
    f.Book.SetValue(0, 1, 2, "plain");
    auto& comments = f.Book.Sheet(0).Extras.Comments;
    comments[{1, 1}] = {"Checked by the auditor", false};
    // The second member says whether the note always stands open. The cell has no value, so its
    // comment alone must be enough to have it marked and listed.
    comments[{4, 2}] = {"Always in sight", true};  // on an empty cell
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "comments");
    const QColor note(0xFF, 0xFF, 0xE1);
    const QRect b2 = f.View->CellRect(1, 1), c2 = f.View->CellRect(1, 2), c5 = f.View->CellRect(4, 2);
    QCOMPARE(shot.pixelColor(b2.right() - 2, b2.top() + 1), QColor(Qt::red));
    QVERIFY(shot.pixelColor(c2.right() - 2, c2.top() + 1) != QColor(Qt::red));
    QCOMPARE(shot.pixelColor(c5.right() - 2, c5.top() + 1), QColor(Qt::red));
    // Only the visible comment stands as a note box beside its cell.
    QCOMPARE(shot.pixelColor(c5.right() + 14, c5.top() + 6), note);
    QVERIFY(shot.pixelColor(b2.right() + 14, b2.top() + 6) != note);

    QCOMPARE(f.CellData("B2")["comment"].toString(), "Checked by the auditor");
    QCOMPARE(f.CellData("B2")["commentVisible"].toBool(), false);
    QCOMPARE(f.CellData("C2")["comment"].toString(), QString());
    QCOMPARE(f.CellData("C5")["comment"].toString(), "Always in sight");
    QCOMPARE(f.CellData("C5")["commentVisible"].toBool(), true);
    QCOMPARE(f.CellData("C5")["text"].toString(), QString());

    // Resting on the commented cell shows its note; elsewhere, or on an always shown one, none.
    QTest::mouseMove(f.View->viewport(), f.InViewport(1, 1));
    // The note is asked for null first, as it need not exist before the pointer has rested on a
    // comment. The checks after this one use it directly.
    QVERIFY(f.View->HoverNote() && f.View->HoverNote()->isVisible());
    QCOMPARE(f.View->HoverNote()->text(), "Checked by the auditor");
    Save(f.Window.grab().toImage(), "comment-hover");
    QTest::mouseMove(f.View->viewport(), f.InViewport(1, 2));
    QVERIFY(!f.View->HoverNote()->isVisible());
    QTest::mouseMove(f.View->viewport(), f.InViewport(4, 2));
    QVERIFY(!f.View->HoverNote()->isVisible());
    // A note beside a frozen column stands over the scrolling pane too.
    f.View->SetFreeze(0, 3);
    f.View->ScrollTo(0, 10);
    const QImage frozen = f.Grab();
    Save(frozen, "comments-frozen");
    QCOMPARE(frozen.pixelColor(f.View->CellRect(4, 2).right() + 14, f.View->CellRect(4, 2).top() + 6), note);
    // Makes sure the pixel just sampled really lies in the scrolling pane. Otherwise the check
    // before it would pass without the note crossing the border.
    QVERIFY(f.View->CellRect(4, 2).right() + 14 > f.View->CellRect(4, 10).left());
    // A merged area's comment sits on its first cell and shows over the whole area.
    QVERIFY(f.Book.Sheet(0).Merges().Add(TArea{1, 1, 2, 2}));
    QCOMPARE(f.View->CommentAt(2, 2)->Text, "Checked by the auditor");
  }

  void PicturesCoverTheirAreasInEveryPane() {
    TFixture f;
    // Red on the left half, blue on the right: stretched over two columns, each shows one colour.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
      for (int x = 20; x < 40; ++x) image.setPixelColor(x, y, Qt::blue);
    QByteArray png;
    // QImage::save opens the buffer itself and writes straight into png, so the bytes are complete
    // once it returns.
    QBuffer buffer(&png);
    QVERIFY(image.save(&buffer, "PNG"));
    auto& pictures = f.Book.Sheet(0).Extras.Pictures;
    // The area is given as top, left, bottom, right: rows 1 to 5 of columns B and C. The red half
    // therefore fills B and the blue half C.
    pictures.push_back({TArea{0, 1, 4, 2}, "Logo", png.toStdString()});
    // These bytes cannot be decoded as an image. The area is in sight, so each grab at 100% has to
    // get past it without harm to the rest.
    pictures.push_back({TArea{8, 1, 9, 2}, "Broken", "not a picture"});
    // Grabs anew at each call, because the test changes freeze, scroll and zoom between the
    // checks. The middle of a cell is far from the seam, where stretching may blend the colours.
    auto colourAt = [&](std::int32_t iRow, std::int32_t iColumn) {
      return f.Grab().pixelColor(f.Middle(iRow, iColumn));
    };
    f.View->viewport()->update();
    Save(f.Grab(), "pictures");
    QCOMPARE(colourAt(2, 1), QColor(Qt::red));
    QCOMPARE(colourAt(2, 2), QColor(Qt::blue));
    QCOMPARE(colourAt(2, 3), QColor(Qt::white));
    QCOMPARE(colourAt(5, 1), QColor(Qt::white));

    // Frozen rows keep the picture's top while its lower part scrolls with the cells below.
    f.View->SetFreeze(2, 0);
    f.View->ScrollTo(4, 0);
    // Index 1 is in the frozen rows and shows the picture's upper part. Index 4 is the first
    // scrolled row and the picture's last one, so index 5 right below it is bare.
    QCOMPARE(colourAt(1, 1), QColor(Qt::red));
    QCOMPARE(colourAt(4, 2), QColor(Qt::blue));
    QCOMPARE(colourAt(5, 2), QColor(Qt::white));
    Save(f.Grab(), "pictures-frozen");

    // Zoomed, the picture keeps to its cells.
    f.View->SetFreeze(0, 0);
    f.View->ScrollTo(0, 0);
    f.View->SetZoom(200);
    QCOMPARE(colourAt(0, 1), QColor(Qt::red));
    QCOMPARE(colourAt(4, 2), QColor(Qt::blue));
    QCOMPARE(colourAt(5, 1), QColor(Qt::white));
    Save(f.Grab(), "pictures-zoom200");
  }

  void HyperlinksShowAsLinksAndOpenOnCtrlClick() {
    TFixture f;
    f.Book.SetValue(0, 1, 1, "Prices");
    f.Book.SetValue(0, 2, 1, "plain");
    f.Book.Sheet(0).Extras.Links[{1, 1}] = "https://example.com/prices";
    QList<QUrl> opened;
    // Takes the place of the system's link handling, so that the test only records what would be
    // opened and starts no browser.
    f.View->SetLinkOpener([&](const QUrl& iUrl) { opened << iUrl; });
    f.View->viewport()->update();
    const QImage shot = f.Grab();
    Save(shot, "links");
    const QColor link(0x05, 0x63, 0xC1);
    // One pixel of the exact link colour is enough. Smoothed letter edges are blends, so counting
    // matches or checking one fixed place would depend on the font.
    auto hasLinkColour = [&](QRect iRect) {
      for (int y = iRect.top(); y <= iRect.bottom(); ++y)
        for (int x = iRect.left(); x <= iRect.right(); ++x)
          if (shot.pixelColor(x, y) == link) return true;
      return false;
    };
    QVERIFY(hasLinkColour(f.View->CellRect(1, 1)));
    QVERIFY(!hasLinkColour(f.View->CellRect(2, 1)));
    // A plain click in an editable sheet only selects; Ctrl+click follows the link.
    QTest::mouseClick(f.View->viewport(), Qt::LeftButton, Qt::NoModifier, f.InViewport(1, 1));
    QVERIFY(opened.isEmpty());
    QCOMPARE(f.Data()["focused"].toString(), "B2");
    // Ctrl+click elsewhere adds an area to the selection. On a link it opens the address, and the
    // selection stays the single B2.
    QTest::mouseClick(f.View->viewport(), Qt::LeftButton, Qt::ControlModifier, f.InViewport(1, 1));
    QCOMPARE(opened, QList<QUrl>{QUrl("https://example.com/prices")});
    QCOMPARE(f.Selection(), QStringList{"B2"});
    // Where a click would follow the link, the pointer is a hand.
    auto pointer = [&](std::int32_t iRow, Qt::KeyboardModifiers iKeys) {
      const QPoint at = f.InViewport(iRow, 1);
      QMouseEvent move(QEvent::MouseMove, at, f.View->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, iKeys);
      QApplication::sendEvent(f.View->viewport(), &move);
      return f.View->viewport()->cursor().shape();
    };
    QCOMPARE(pointer(1, Qt::NoModifier), Qt::ArrowCursor);
    QCOMPARE(pointer(1, Qt::ControlModifier), Qt::PointingHandCursor);
    QCOMPARE(pointer(2, Qt::ControlModifier), Qt::ArrowCursor);
    // Nothing can be edited now, so a plain click follows the link and the hand shows without
    // Ctrl.
    f.View->SetReadOnly(true);
    QCOMPARE(pointer(1, Qt::NoModifier), Qt::PointingHandCursor);
  }

  // Clicked in a read-only sheet: web and mail addresses go to the opener, places in the
  // workbook are selected, anything else does nothing.
  void LinksOpenOnlyWebMailAndPlacesInTheWorkbook_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("selection");
    // An empty iOpened means that no address may reach the opener. "Sheet1" with "B2" is merely
    // what the click itself selects, so those rows state that the link did nothing more.
    auto row = [](const char* iName, const char* iAddress, const char* iOpened, const char* iSheet,
                  const char* iSelection) {
      QTest::newRow(iName) << iAddress << iOpened << iSheet << QStringList{iSelection};
    };
    row("http", "http://example.com", "http://example.com", "Sheet1", "B2");
    // QUrl writes the scheme in lower case, so the address reaches the opener as "https". The
    // check for allowed schemes must not depend on the case either.
    row("https in capitals", "HTTPS://example.com/a", "https://example.com/a", "Sheet1", "B2");
    row("mail", "mailto:sales@example.com", "mailto:sales@example.com", "Sheet1", "B2");
    row("area on another sheet", "'Second sheet'!B3:C4", "", "Second sheet", "B3:C4");
    row("place after a hash", "#'Second sheet'!D5", "", "Second sheet", "D5");
    row("cell of this sheet", "C7", "", "Sheet1", "C7");
    row("defined name", "Totals", "", "Second sheet", "A1:A3");
    row("local file", "file:///etc/passwd", "", "Sheet1", "B2");
    row("script", "javascript:alert(1)", "", "Sheet1", "B2");
    row("program path", "C:\\Windows\\notepad.exe", "", "Sheet1", "B2");
    row("share", "\\\\server\\share\\book.xlsx", "", "Sheet1", "B2");
    row("ftp", "ftp://example.com/file", "", "Sheet1", "B2");
    // The part after the hash would be a good place in this workbook, but the name before it
    // points to another file, so it must not be followed.
    row("other workbook", "Other.xlsx#Sheet1!A1", "", "Sheet1", "B2");
    row("unknown sheet", "Nowhere!A1", "", "Sheet1", "B2");
    // The sheet exists, unlike "Nowhere" in the row before, but a link must not bring a hidden
    // sheet into view.
    row("hidden sheet", "Hidden!A1", "", "Sheet1", "B2");
    row("nonsense", "!!!", "", "Sheet1", "B2");
  }
  void LinksOpenOnlyWebMailAndPlacesInTheWorkbook() {
    QFETCH(QString, address);
    QFETCH(QString, opened);
    QFETCH(QString, sheet);
    QFETCH(QStringList, selection);
    TFixture f;
    f.Book.AddSheet("Second sheet");
    // AddSheet returns the new sheet's index, which is used at once to hide it.
    f.Book.Sheet(f.Book.AddSheet("Hidden")).Hidden = true;
    QCOMPARE(f.Book.AddName("Totals", "='Second sheet'!$A$1:$A$3"), TNameResult::Ok);
    // The sheets and the name were added to the workbook directly, so the view is told to take
    // them over before the click.
    f.View->WorkbookChanged();
    f.Book.SetValue(0, 1, 1, "link");
    f.Book.Sheet(0).Extras.Links[{1, 1}] = address.toStdString();
    QList<QUrl> urls;
    f.View->SetLinkOpener([&](const QUrl& iUrl) { urls << iUrl; });
    f.View->SetReadOnly(true);
    QTest::mouseClick(f.View->viewport(), Qt::LeftButton, Qt::NoModifier, f.InViewport(1, 1));
    // No opened address compares as an empty string, which matches the rows that expect none. The
    // size check after it rules out a link opened twice.
    QCOMPARE(urls.isEmpty() ? QString() : urls.front().toString(), opened);
    QVERIFY(urls.size() <= 1);
    QCOMPARE(f.Data()["sheet"].toString(), sheet);
    QCOMPARE(f.Selection(), selection);
  }

  void TheDriverSelectsAndReadsCells() {
    TFixture f;
    f.Book.SetValue(0, 0, 0, "a");
    QCOMPARE(f.Book.AddName("Total", "=Sheet1!$A$1:$A$3"), TNameResult::Ok);
    widgets::TUiTestDriver driver;
    // The command takes row and column from 0, so "3 2" is C4. A "+" at the end adds the cell to
    // the selection instead of replacing it.
    QVERIFY(driver.Execute("select SheetWindow/SpreadSheet 3 2").value("ok").toBool());
    QVERIFY(driver.Execute("select SheetWindow/SpreadSheet 5 1 +").value("ok").toBool());
    // A negative row is refused, and the selection read afterwards is still that of the two good
    // commands.
    QVERIFY(!driver.Execute("select SheetWindow/SpreadSheet -1 0").value("ok").toBool());
    const QJsonObject data = widgets::TUiTestDriver::Describe(f.View)["data"].toObject();
    QCOMPARE(data["focused"].toString(), QString("B6"));
    QCOMPARE(data["selection"].toArray(), (QJsonArray{"C4", "B6"}));
    QCOMPARE(data["names"].toArray().at(0).toObject()["name"].toString(), QString("Total"));
    // The reference is written out from the parsed name, so the sheet's name comes back in quotes
    // though it was given without them.
    QCOMPARE(data["names"].toArray().at(0).toObject()["reference"].toString(), QString("='Sheet1'!$A$1:$A$3"));
    // Only A1 has content. The selected C4 and B6 are empty and are not listed as cells.
    QCOMPARE(data["cells"].toArray().size(), 1);
  }
};

// Supplies main() with a QApplication, which the widgets in the fixture need. The test class is
// declared in a .cpp file, so the code moc generates for it has to be included here at the end.
QTEST_MAIN(SheetViewTest)
#include "SheetViewTest.moc"
