/*
 * Loads small in-memory tables into a TRowView and compares the flat list of group and data rows
 * it yields with rows written out by hand. Most tests follow one path: Sales() builds the records,
 * Col() describes one column per field, Load() filters, groups, sums and sorts, and Rows() or the
 * cell getters read the result back. Two tests check SumsBottomOrder, one of them against a slow
 * reference on random levels. The last test puts a TRowViewModel over a view and has to set the
 * view on it again after a reload.
 */
#include <QAbstractItemModelTester>
#include <QtTest>
#include <random>

#include "zelq/data/RowView.h"
#include "zelq/data/RowViewModel.h"

using namespace zelq;
using data::TRowView;
using data::TViewColumn;
using data::TViewOptions;

namespace {

// Region (dimension), Product (text), Amount and Quantity (numbers): six records.
std::shared_ptr<client::TCommandTable> Sales() {
  // The amounts are distinct powers of two, so a sum tells exactly which records are in it: 35 = 1
  // + 2 + 32 is North, and 63 is all six. The quantities work the same way apart from one 0, and
  // add up to 31.
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Product", client::ftString});
  t->AddField({"Amount", client::ftDouble});
  t->AddField({"Quantity", client::ftDouble});
  auto rec = [&](const char* r, const char* p, double a, double q) {
    t->AddRecord({client::TValue(r), client::TValue(p), client::TValue(a), client::TValue(q)});
  };
  // Record numbers follow this order, from 0, and the expected rows depend on it: records that
  // compare equal stay in it, and a group takes its text from its first record. Changing the order
  // or the mixed case changes several tests.
  rec("S=South", "beta", 4, 1);
  rec("N=North", "Alpha", 1, 2);
  rec("S=South", "alpha", 8, 4);
  rec("N=North", "Gamma", 2, 0);
  rec("W=West", "Beta", 16, 8);
  rec("N=North", "beta", 32, 16);
  return t;
}

// Members not set here keep their defaults; a test that needs SummaryCalc assigns it afterwards.
TViewColumn Col(data::TViewKind iKind, bool iGroup = false, bool iSum = false, data::TViewSort iSort = data::vsNone) {
  TViewColumn c;
  c.Kind = iKind;
  c.IsGroup = iGroup;
  c.IsSum = iSum;
  c.Sort = iSort;
  return c;
}

// One line a row: "G" or "D", then the shown values joined by "|".
QStringList Rows(const TRowView& iView) {
  QStringList out;
  // Text() may use this buffer for its result, so Rows() copies each result into a string before
  // the next call can overwrite it.
  std::string scratch;
  for (int r = 0; r < iView.RowCount(); ++r) {
    QStringList cells;
    for (int f = 0; f < iView.Table()->FieldCount(); ++f)
      cells << QString::fromStdString(std::string(iView.Text(r, f, scratch)));
    out << QString(iView.IsGroup(r) ? "G " : "D ") + cells.join("|");
  }
  return out;
}

// The sums-at-the-bottom order exactly as the array form inserts the records.
std::vector<std::int32_t> InsertionOrder(const std::vector<std::int32_t>& iLevels) {
  // p[0] counts the rows so far, and p[l] is the position in list of the latest row at level l.
  // Levels must be at least 1, since p[l - 1] is read for each row.
  std::vector<std::int64_t> p{0};
  std::vector<std::int32_t> list;
  for (std::size_t i = 0; i < iLevels.size(); ++i) {
    const std::size_t l = static_cast<std::size_t>(iLevels[i]);
    if (p.size() < l + 1) {
      p.resize(l + 1, 0);
      p[l] = -2;
    }
    // The new row goes in before its parent, so the parent and its ancestors move back by one.
    // After the increment, p[l - 1] - 1 is the parent's old place, which the new row takes. Levels
    // 1, 2, 2 give [0], then [1, 0], then [1, 2, 0]. At level 1 the place is the end of the list.
    for (std::size_t j = 0; j <= l; ++j) ++p[j];
    const std::int64_t at = p[l - 1] - 1;
    list.insert(list.begin() + at, static_cast<std::int32_t>(i));
    p[l] = at;
  }
  return list;
}

}  // namespace

// Qt Test runs the private slots as tests and calls viewCases once for each row that
// viewCases_data adds. A failed QCOMPARE or QVERIFY returns from its slot, so the checks after it
// do not run.
class RowViewTest : public QObject {
  Q_OBJECT
private slots:
  void viewCases_data() {
    QTest::addColumn<QList<int>>("setup");  // per field: kind, group, sum, sort
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QStringList>("expected");
    using L = QList<int>;
    // kind: 0 text, 1 dimension, 2 number; sort: 0 none, 1 asc, 2 desc
    QTest::newRow("nothing: the records in result order")
        << L{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0} << QStringList()
        << QStringList{"D S=South|beta|4|1",  "D N=North|Alpha|1|2", "D S=South|alpha|8|4",
                       "D N=North|Gamma|2|0", "D W=West|Beta|16|8",  "D N=North|beta|32|16"};
    // A filter line is column name, operator and value, separated by tabs. Less than 10 keeps 4,
    // 1, 8 and 2, so the total is 15. Quantity stays empty in the total row because it is not
    // summed, and the ungrouped dimension reads "(All)".
    QTest::newRow("sums without grouping: a total row first")
        << L{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0, 0, 0} << QStringList{"Amount\tLess\t10"}
        << QStringList{"G (All)||15|", "D S=South|beta|4|1", "D N=North|Alpha|1|2", "D S=South|alpha|8|4",
                       "D N=North|Gamma|2|0"};
    // The group text comes from the first record of the group in table order: "beta" from record
    // 0, although "Beta" falls into the same group.
    QTest::newRow("grouping by a text without case, no total without sums")
        << L{1, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0} << QStringList()
        << QStringList{"G (All)|Alpha||",      "D N=North|Alpha|1|2", "D S=South|alpha|8|4",
                       "G (All)|beta||",       "D S=South|beta|4|1",  "D W=West|Beta|16|8",
                       "D N=North|beta|32|16", "G (All)|Gamma||",     "D N=North|Gamma|2|0"};
    // Without Gamma's 2 the total falls from 63 to 61 and North from 35 to 33. Each grouped column
    // adds one level of group rows above its records.
    QTest::newRow("two levels with sums, a filtered record adds to nothing")
        << L{1, 1, 0, 0, 0, 1, 0, 0, 2, 0, 1, 0, 2, 0, 0, 0} << QStringList{"Product\tNot equal\tGamma"}
        << QStringList{"G (All)||61|",        "G N=North||33|",       "G N=North|Alpha|1|", "D N=North|Alpha|1|2",
                       "G N=North|beta|32|",  "D N=North|beta|32|16", "G S=South||12|",     "G S=South|alpha|8|",
                       "D S=South|alpha|8|4", "G S=South|beta|4|",    "D S=South|beta|4|1", "G W=West||16|",
                       "G W=West|Beta|16|",   "D W=West|Beta|16|8"};
    // The regions come as 35, 16, 12, and the records inside North as 32, 2, 1.
    QTest::newRow("descending by a summed column: groups by sums, records by value")
        << L{1, 1, 0, 0, 0, 0, 0, 0, 2, 0, 1, 2, 2, 0, 0, 0} << QStringList()
        << QStringList{"G (All)||63|",        "G N=North||35|",    "D N=North|beta|32|16", "D N=North|Gamma|2|0",
                       "D N=North|Alpha|1|2", "G W=West||16|",     "D W=West|Beta|16|8",   "G S=South||12|",
                       "D S=South|alpha|8|4", "D S=South|beta|4|1"};
    // "th" keeps North and South but not West. Records with the same caption stay in table order,
    // so South shows 4 before 8.
    QTest::newRow("a dimension sorts by its caption part")
        << L{1, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0} << QStringList{"Region\tContains\tth"}
        << QStringList{"D N=North|Alpha|1|2", "D N=North|Gamma|2|0", "D N=North|beta|32|16", "D S=South|beta|4|1",
                       "D S=South|alpha|8|4"};
    // An unknown operator rejects every record, whereas an unknown column, as in the last case,
    // leaves its line without effect.
    QTest::newRow("an operator word in another case filters out everything")
        << L{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0} << QStringList{"Product\tequal\tbeta"} << QStringList();
    // A record must pass all the lines. Less than BETA leaves "Alpha" and "alpha", as "beta"
    // counts as equal; both contain "lpha"; the capital A then removes "Alpha".
    QTest::newRow("Less on a text ignores case, Contains does not")
        << L{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}
        << QStringList{"Product\tLess\tBETA", "Product\tContains\tlpha", "Product\tNot contains\tA"}
        << QStringList{"D S=South|alpha|8|4"};
    QTest::newRow("broken filter lines are ignored; a number value reads a comma as point")
        << L{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}
        << QStringList{"Nope\tEqual\tx", "Product\tEqual", "Amount\tGreater or equal\t7,5"}
        << QStringList{"D S=South|alpha|8|4", "D W=West|Beta|16|8", "D N=North|beta|32|16"};
  }
  void viewCases() {
    QFETCH(QList<int>, setup);
    QFETCH(QStringList, filter);
    QFETCH(QStringList, expected);
    TViewOptions o;
    // Field f takes the four numbers from 4 * f on. They are cast straight to the enums, so the
    // numbers in the data rows must keep matching the enum values.
    for (int f = 0; f < 4; ++f)
      o.Columns.push_back(Col(static_cast<data::TViewKind>(setup[4 * f]), setup[4 * f + 1], setup[4 * f + 2],
                              static_cast<data::TViewSort>(setup[4 * f + 3])));
    for (const QString& l : filter) o.Filter.push_back(l.toStdString());
    TRowView v;
    v.Load(Sales(), o);
    QCOMPARE(Rows(v), expected);
  }

  void summaryCalculationsGiveGroupRowsTheirValue() {
    TViewOptions o;
    o.Columns = {Col(data::vkDimension, true), Col(data::vkText), Col(data::vkNumber, false, true),
                 Col(data::vkNumber, false, true)};
    // Reading these lines ignores case and surrounding blanks. The first and third name the
    // operand columns, the second the operation, and the result replaces the group's own sum of
    // Quantity.
    o.Columns[3].SummaryCalc = {"Column=Amount", " calculation = Percent", "column=Quantity"};
    TRowView v;
    v.Load(Sales(), o);
    std::string s;
    // North: 35 × 100 / 18; data rows keep the server's values.
    QCOMPARE(v.Number(1, 3), 35.0 * 100 / 18);
    QCOMPARE(v.Number(2, 3), 2.0);
    QCOMPARE(QString::fromStdString(std::string(v.Text(0, 3, s))), QString::number(63.0 * 100 / 31, 'g', 15));
    // A wrong second line gives 0; a column naming no field counts as 0.
    o.Columns[3].SummaryCalc = {"Column=Amount", "Calc=Percent", "Column=Quantity"};
    v.Load(Sales(), o);
    QCOMPARE(v.Number(0, 3), 0.0);
    o.Columns[3].SummaryCalc = {"Column=Amount", "Calculation=Addition", "Column=Nothing"};
    v.Load(Sales(), o);
    QCOMPARE(v.Number(0, 3), 63.0);
    // Two lines are no calculation: the group keeps its sum.
    o.Columns[3].SummaryCalc = {"Column=Amount", "Calculation=Addition"};
    v.Load(Sales(), o);
    QCOMPARE(v.Number(0, 3), 31.0);
  }

  void calcValuesWords() {
    // Percent deviation is the change relative to the first value: (250 - 200) * 100 / 200 = 25. A
    // zero base, a zero divisor and an unknown word all give 0.
    QCOMPARE(data::CalcValues(" percentdeviation ", 200, 250), 25.0);
    QCOMPARE(data::CalcValues("PercentDeviation", 0, 250), 0.0);
    QCOMPARE(data::CalcValues("Division", 3, 0), 0.0);
    QCOMPARE(data::CalcValues("Percent", 1, 4), 25.0);
    QCOMPARE(data::CalcValues("Subtraction", 1, 4), -3.0);
    QCOMPARE(data::CalcValues("Modulo", 1, 4), 0.0);
  }

  void dataRowsHoldRecordNumbersAndTheTableIsShared() {
    auto t = Sales();
    TViewOptions o;
    o.Columns = {Col(data::vkDimension, true), Col(data::vkText), Col(data::vkNumber, false, true),
                 Col(data::vkNumber)};
    TRowView v;
    v.Load(t, o);
    QCOMPARE(v.SharedTable().get(), t.get());
    // One total, three regions and six records make ten rows. Row 2 is the first record under
    // North, which is record 1 of the table.
    QCOMPARE(v.RowCount(), 10);
    QVERIFY(v.IsGroup(0));
    QCOMPARE(v.Record(0), -1);
    QCOMPARE(v.Level(0), 0);
    QCOMPARE(v.Level(1), 1);
    QCOMPARE(v.Record(2), 1);
    QCOMPARE(v.Level(2), 2);
    QCOMPARE(v.FirstDataRow(), 2);
    // Quantity is not summed here, so a group row has no value for it. Rows out of range also read
    // as null, or as record -1.
    QVERIFY(v.Value(1, 3).IsNull());
    QCOMPARE(v.Value(1, 0), client::TValue("N=North"));
    QVERIFY(v.Value(99, 0).IsNull());
    QCOMPARE(v.Record(-1), -1);
    t.reset();
    QCOMPARE(v.Value(2, 1), client::TValue("Alpha"));  // the view keeps the table alive
  }

  void groupsByNumbersAndNaNsSortSafely() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Code", client::ftInteger});
    t->AddField({"Value", client::ftDouble});
    // Every comparison with NaN is false, so a plain less-than is no valid ordering for a sort
    // once NaNs are among the values. Every fifth record carries one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 200; ++i)
      t->AddRecord({client::TValue(std::int32_t(i % 7)), client::TValue(i % 5 == 0 ? nan : double(i % 11))});
    TViewOptions o;
    o.Columns = {Col(data::vkText, true), Col(data::vkNumber, false, true, data::vsDesc)};
    TRowView v;
    // The total, seven codes (i % 7) and 200 records.
    QCOMPARE(v.Load(t, o), 1 + 7 + 200);
    std::string s;
    QCOMPARE(QString::fromStdString(std::string(v.Text(1, 0, s))), QString("0"));
    o.Columns[1].IsSum = false;
    o.Columns[0].IsGroup = false;
    QCOMPARE(v.Load(t, o), 200);
    // Where two neighbours are both numbers, the later one must not be larger; a number may also
    // follow a NaN.
    for (int r = 1; r < 200; ++r)
      if (!std::isnan(v.Number(r, 1))) QVERIFY(std::isnan(v.Number(r - 1, 1)) || v.Number(r - 1, 1) >= v.Number(r, 1));
  }

  void sumsAtTheBottom() {
    // All, A, a1, a2, B, b1 become a1, a2, A, b1, B, All.
    QCOMPARE(data::SumsBottomOrder(std::vector<std::int32_t>{1, 2, 3, 3, 2, 3}),
             (std::vector<std::int32_t>{2, 3, 1, 5, 4, 0}));
    // A level below 1 makes the whole result empty, as does a table without levels.
    QVERIFY(data::SumsBottomOrder(std::vector<std::int32_t>{1, 2, 0, 2}).empty());
    QVERIFY(data::SumsBottomOrder(std::vector<std::int32_t>{}).empty());
    client::TCommandTable noLevel;
    noLevel.AddField({"TreeKind", client::ftString});
    noLevel.AddRecord({client::TValue("Sum")});
    QVERIFY(data::SumsBottomOrder(noLevel).empty());
    // Huge levels cost a run each, never an array of their size.
    QCOMPARE(data::SumsBottomOrder(std::vector<std::int32_t>{1, 2000000000, 3, 1}),
             (std::vector<std::int32_t>{1, 2, 0, 3}));
  }

  void sumsAtTheBottomFollowTheInsertionRuleForAnyLevels() {
    // The fixed seed makes every run test the same level lists, so a failure can be repeated.
    std::mt19937 random(20261231);
    for (int round = 0; round < 3000; ++round) {
      const int n = 1 + int(random() % 14);
      // Even rounds go at most one level deeper per row, like a proper tree. Odd rounds draw any
      // level from 1 to 6, so a row can find a position left by an earlier branch: 1, 2, 1, 3
      // gives 3, 1, 0, 2, with the last row in front.
      const bool jumps = round % 2 == 1;
      std::vector<std::int32_t> levels;
      for (int i = 0; i < n; ++i) {
        const int prev = levels.empty() ? 1 : levels.back();
        levels.push_back(jumps ? 1 + int(random() % 6) : 1 + int(random() % std::uint32_t(prev + 1)));
      }
      const auto expected = InsertionOrder(levels);
      const auto got = data::SumsBottomOrder(levels);
      if (got != expected) {
        QStringList l;
        for (int x : levels) l << QString::number(x);
        QFAIL(qPrintable("levels " + l.join(",")));
      }
    }
  }

  void modelOverTheView() {
    TViewOptions o;
    o.Columns = {Col(data::vkDimension, true), Col(data::vkText), Col(data::vkNumber, false, true),
                 Col(data::vkNumber)};
    TRowView v;
    v.Load(Sales(), o);
    data::TRowViewModel m;
    // Attached before the first SetView, so the tester also watches the model while views are set,
    // replaced and removed.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<data::TRowViewModel::TColumn> columns(3);
    columns[0] = {0, "Region", data::vkDimension, true, {}};
    // Model columns need not match field numbers: Product is left out, so model column 1 reads
    // field 2. The function formats 35 as "35.0"; Quantity has none and shows "2".
    columns[1] = {2, "Amount", data::vkNumber, true, [](double d) { return QString::number(d, 'f', 1); }};
    columns[2] = {3, "Quantity", data::vkNumber, false, {}};
    m.SetView(&v, columns);
    QCOMPARE(m.rowCount(), 10);
    QCOMPARE(m.columnCount(), 3);
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("Amount"));
    QCOMPARE(m.data(m.index(0, 0)).toString(), QString("(All)"));
    // The model shows only the caption part of a dimension, where the view's own Text() gives
    // "N=North".
    QCOMPARE(m.data(m.index(1, 0)).toString(), QString("North"));
    QCOMPARE(m.data(m.index(1, 1)).toString(), QString("35.0"));
    QCOMPARE(m.data(m.index(1, 2)).toString(), QString());
    QCOMPARE(m.data(m.index(2, 2)).toString(), QString("2"));
    QCOMPARE(m.data(m.index(1, 0), data::TRowViewModel::GroupRole).toBool(), true);
    QCOMPARE(m.data(m.index(2, 0), data::TRowViewModel::RecordRole).toInt(), 1);
    QCOMPARE(m.data(m.index(2, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    o.Columns[0].IsGroup = false;
    v.Load(Sales(), o);
    // Load has changed the rows under the model, so the view is set again. Without a column list
    // all four fields appear, and the rows are the total and six records.
    m.SetView(&v);
    QCOMPARE(m.columnCount(), 4);
    QCOMPARE(m.rowCount(), 7);
    m.SetView(nullptr);
    QCOMPARE(m.rowCount(), 0);
  }
};

// The guiless main starts no GUI application, so the tests need no display. The .moc include below
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(RowViewTest)
#include "RowViewTest.moc"
