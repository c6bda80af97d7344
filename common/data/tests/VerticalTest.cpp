// The vertical table's grid model (records as columns, fields as rows, the summary record
// last) and its summary record.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "zelq/data/RowViewModel.h"
#include "zelq/data/TransposeModel.h"
#include "zelq/data/VerticalSummary.h"

using namespace zelq;

namespace {

// Region, Sales, Budget: three records.
std::shared_ptr<client::TCommandTable> Sales() {
  // Holds the awkward values on purpose: a "name=text" caption, a Budget of 0 and a Null in Sales.
  // Sales add up to 150 and Budget to 100.
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Sales", client::ftDouble});
  t->AddField({"Budget", client::ftDouble});
  t->AddRecord({client::TValue("North=Northern"), client::TValue(100.0), client::TValue(80.0)});
  t->AddRecord({client::TValue("South"), client::TValue(50.0), client::TValue(0.0)});
  t->AddRecord({client::TValue("West"), client::TValue(), client::TValue(20.0)});
  return t;
}

// A field of -1 means that the row shows no field of the reply. What isn't set here, such as
// Visible, Active and the calculation lines, keeps its default.
data::TSummaryRow Row(const char* iCaption, int iField, bool iSummary, bool iDimension = false) {
  data::TSummaryRow r;
  r.Caption = iCaption;
  r.FieldIndex = iField;
  r.Summary = iSummary;
  r.Dimension = iDimension;
  return r;
}

}  // namespace

class VerticalTest : public QObject {
  Q_OBJECT
private slots:
  // Follows one proxy through its life: bare, with a summary column, with that column's values
  // changed, over a new reply, and without a source.
  void proxyTurnsRecordsIntoColumns() {
    auto table = Sales();
    data::TRowView view;
    view.LoadOrder(table, {0, 1, 2});
    data::TRowViewModel source;
    source.SetView(&view);
    data::TTransposeProxy proxy;
    // Made before setSourceModel(), so that the change of source is checked as well.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&source);
    QCOMPARE(proxy.rowCount(), 3);     // fields
    QCOMPARE(proxy.columnCount(), 3);  // records
    // Row and column trade places: the proxy's (0, 1) is the Region of record 1, which the source
    // has at (1, 0).
    QCOMPARE(proxy.index(0, 1).data().toString(), source.index(1, 0).data().toString());
    QCOMPARE(proxy.index(1, 0).data(data::TRowViewModel::NumberRole).toDouble(), 100.0);
    QCOMPARE(proxy.headerData(2, Qt::Vertical).toString(), QString("Budget"));
    QCOMPARE(proxy.mapToSource(proxy.index(2, 1)), source.index(1, 2));
    QCOMPARE(proxy.mapFromSource(source.index(2, 1)), proxy.index(1, 2));

    // One cell a field, each a text and a number. The last is empty, so the Budget row has no data
    // there. The column goes behind the three records and so gets number 3.
    proxy.SetSummary({{QString("Summary"), {}}, {QString("150"), 150.0}, {}}, "Summary");
    QCOMPARE(proxy.columnCount(), 4);
    QCOMPARE(proxy.SummaryColumn(), 3);
    QCOMPARE(proxy.headerData(3, Qt::Horizontal).toString(), QString("Summary"));
    QVERIFY(proxy.index(1, 3).data(data::TTransposeProxy::SummaryRole).toBool());
    QVERIFY(!proxy.index(1, 2).data(data::TTransposeProxy::SummaryRole).toBool());
    QCOMPARE(proxy.index(1, 3).data(data::TRowViewModel::NumberRole).toDouble(), 150.0);
    // No record stands behind the summary column, so it has no source index; code that maps a
    // clicked cell has to expect an invalid one.
    QVERIFY(!proxy.mapToSource(proxy.index(1, 3)).isValid());
    QVERIFY(!(proxy.flags(proxy.index(1, 3)) & Qt::ItemIsEditable));
    QVERIFY(!proxy.index(2, 3).data().isValid());

    // Changing the values keeps the column in place and needs just one dataChanged, where setting
    // a summary for the first time adds a column.
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
    proxy.UpdateSummary({{QString("Summary"), {}}, {QString("151"), 151.0}, {}});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(proxy.index(1, 3).data().toString(), QString("151"));

    // A new reply: the source resets, the proxy follows with the summary kept until cleared.
    view.LoadOrder(table, {2});
    // Loading the view doesn't tell the model; setting it again does. One record and the kept
    // summary make two columns.
    source.SetView(&view);
    QCOMPARE(proxy.columnCount(), 2);
    proxy.ClearSummary();
    QCOMPARE(proxy.columnCount(), 1);
    QCOMPARE(proxy.SummaryColumn(), -1);
    proxy.setSourceModel(nullptr);
    QCOMPARE(proxy.rowCount(), 0);
  }

  void summaryCalculations() {
    struct TCase {
      const char* Name;
      std::vector<std::string> Lines;
      double Expected;
    };
    std::vector<data::TSummaryRow> rows{Row("Sales", 1, true), Row("Budget", 2, true), Row("Zero", -1, true)};
    // Set by hand, because the calculation reads these sums and no table. Percent is then 150 /
    // 100 * 100 = 150, and the deviation of Sales from Budget is (150 - 100) / 100 * 100 = 50.
    rows[0].SummaryValue = 150;
    rows[1].SummaryValue = 100;
    rows[2].SummaryValue = 0;
    const TCase cases[] = {
        {"two lines or fewer: the value itself", {"Row=Sales", "Calculation=Percent"}, 7},
        {"percent", {"Row=Sales", "Calculation=Percent", "Row=Budget"}, 150},
        {"captions and kinds trimmed, any case", {" row = sales ", "calculation= addition ", "ROW=BUDGET"}, 250},
        {"subtraction", {"Row=Sales", "Calculation=Subtraction", "Row=Budget"}, 50},
        {"multiplication", {"Row=Sales", "Calculation=Multiplication", "Row=Budget"}, 15000},
        {"division", {"Row=Sales", "Calculation=Division", "Row=Budget"}, 1.5},
        {"percent deviation", {"Row=Budget", "Calculation=PercentDeviation", "Row=Sales"}, 50},
        {"division by 0 gives 0", {"Row=Sales", "Calculation=Percent", "Row=Zero"}, 0},
        {"an unknown kind gives 0", {"Row=Sales", "Calculation=Power", "Row=Budget"}, 0},
        {"line 2 not a calculation gives 0", {"Row=Sales", "Kind=Percent", "Row=Budget"}, 0},
        {"an unknown caption is 0", {"Row=Sales", "Calculation=Addition", "Row=Cost"}, 150},
        {"a line that is no row is 0", {"Column=Sales", "Calculation=Addition", "Row=Budget"}, 100},
        {"further lines are ignored", {"Row=Sales", "Calculation=Addition", "Row=Budget", "Row=Sales"}, 250},
    };
    // The operands are looked up among all the rows, so the order of the rows doesn't matter here,
    // only that their sums are already filled in.
    for (const TCase& c : cases) QCOMPARE(data::SummaryCalcValue(c.Lines, 7, rows), c.Expected);
  }

  // UpdateSummary() works in two ways at once: it stores each plain sum in the row's SummaryValue
  // and returns one cell a row with what is to be shown, which may be calculated from those sums.
  void summaryRecord() {
    auto table = Sales();
    // Region (dimension), Sales and Budget added up, Sales' summary the percent of Budget.
    std::vector<data::TSummaryRow> rows{Row("Note", -1, false), Row("Region", 0, false, true), Row("Sales", 1, true),
                                        Row("Budget", 2, true)};
    // Refers to Budget, which comes later in the list, so the sums of all rows must be ready
    // before any calculation is made.
    rows[2].SummaryCalc = {"Row=Sales", "Calculation=Percent", "Row=Budget"};
    std::vector<client::TValue> cells = data::UpdateSummary(*table, rows, "Summary");
    QCOMPARE(int(cells.size()), 4);
    QVERIFY(cells[0].IsNull());  // took no part
    QCOMPARE(QString::fromStdString(cells[1].AsString()), QString("Summary"));
    QCOMPARE(rows[2].SummaryValue, 150.0);  // the Null record counts 0
    QCOMPARE(rows[3].SummaryValue, 100.0);
    // The percent, 150 / 100 * 100, which happens to equal the sum of Sales.
    QCOMPARE(cells[2].AsDouble(), 150.0);
    QCOMPARE(cells[3].AsDouble(), 100.0);

    // The sums start afresh each time; a Budget of 0 makes the percent 0.
    table->SetValue(0, 2, client::TValue(0.0));
    table->SetValue(2, 2, client::TValue(0.0));
    // North's 80 and West's 20 are now 0, as South's was. The sum of Sales is untouched, so the 0
    // in its cell can only come from the division by Budget.
    cells = data::UpdateSummary(*table, rows, "Summary");
    QCOMPARE(rows[3].SummaryValue, 0.0);
    QCOMPARE(cells[2].AsDouble(), 0.0);

    // The caption goes to the first visible dimension row; rows before it stay empty, and an
    // inactive Summary row is neither summed nor shown.
    std::vector<data::TSummaryRow> other{Row("Sales", 1, true), Row("Hidden", 0, false, true),
                                         Row("Region", 0, false, true)};
    other[1].Visible = false;
    other[0].Active = false;
    // A mark that no sum of the table gives: if it is still there afterwards, the inactive row was
    // not written to.
    other[0].SummaryValue = 9;
    // Row 1 is a dimension but hidden, so the caption passes on to row 2. The caption is the text
    // handed in, not a fixed word.
    cells = data::UpdateSummary(*table, other, "Zusammenfassung");
    QVERIFY(cells[0].IsNull());
    QCOMPARE(other[0].SummaryValue, 9.0);
    QVERIFY(cells[1].IsNull());
    QCOMPARE(QString::fromStdString(cells[2].AsString()), QString("Zusammenfassung"));
  }
};

// The models and sums need no window, so a core application is enough. A test that uses widgets or
// fonts would need QTEST_MAIN.
QTEST_GUILESS_MAIN(VerticalTest)
#include "VerticalTest.moc"
