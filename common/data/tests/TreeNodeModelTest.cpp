/*
 * Builds small flat replies, hands them to TTreeNodeModel through SetTable() and compares the tree
 * it makes with expected lines. Reply() makes the table and Columns() says which of its fields are
 * shown; ShownTree() gives the result back as one text a node, with "|" between the cells. Sorts,
 * filters and typed values are set on a built tree, so those tests call SetTable() first. Nodes
 * are named by their record number in the reply, counted from 0, because sorting and filtering
 * change a node's row but not its record.
 */
#include <QAbstractItemModelTester>
#include <QtTest>

#include "ShownTree.h"

#include "zelq/data/RowView.h"
#include "zelq/data/TreeNodeModel.h"

using namespace zelq;
using data::TTreeNodeModel;

namespace {

// One record of a reply. Level is 1 at the top and grows downwards; "Sum" and "Item" are the kinds
// that make nodes here. An Item written as "name=text" is shown by its text alone.
struct TRow {
  int Level;
  const char* Kind;
  const char* Item;
  double Amount;
};

// The order of the fields matters: Columns() refers to TreeItem as field 2 and Amount as field 3.
// Each call makes a new table, so a test may reorder or change its own without touching another's.
std::shared_ptr<client::TCommandTable> Reply(const std::vector<TRow>& iRows) {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"TreeLevel", client::ftInteger});
  t->AddField({"TreeKind", client::ftString});
  t->AddField({"TreeItem", client::ftString});
  t->AddField({"Amount", client::ftDouble});
  for (const TRow& r : iRows)
    t->AddRecord({client::TValue(std::int32_t(r.Level)), client::TValue(r.Kind), client::TValue(r.Item),
                  client::TValue(r.Amount)});
  return t;
}

std::vector<TTreeNodeModel::TColumn> Columns() {
  TTreeNodeModel::TColumn node;
  node.Field = 2;
  node.Kind = TTreeNodeModel::ckNode;
  node.Header = "Tree";
  TTreeNodeModel::TColumn amount;
  amount.Field = 3;
  amount.Kind = TTreeNodeModel::ckNumber;
  amount.Header = "Amount";
  // One decimal makes the shown text differ from the plain number (10 is shown as "10.0"), so a
  // test can tell which of the two it got.
  amount.Format = [](double v) { return QString::number(v, 'f', 1); };
  // Names no field, so its cells are empty; that is why each expected line ends in "|".
  TTreeNodeModel::TColumn none;
  none.Header = "Nothing";
  return {node, amount, none};
}

// Record numbers used throughout: 0 All, 1 A, 2 a1, 3 Second, 4 B, 5 b1. The amounts add up level
// by level (1 + 3 = 4, 4 + 6 = 10), and B and b1 share the amount 6, which gives the find and
// distinct-text tests a duplicate.
const std::vector<TRow> kAreas = {{1, "Sum", "Total=All", 10}, {2, "Sum", "A", 4}, {3, "Item", "a1", 1},
                                  {3, "Item", "a2=Second", 3}, {2, "Sum", "B", 6}, {3, "Item", "b1", 6}};

}  // namespace

class TreeNodeModelTest : public QObject {
  Q_OBJECT
private slots:
  void nodesByTheTreesSwitches_data() {
    QTest::addColumn<bool>("indent");
    QTest::addColumn<bool>("sumsBottom");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nested") << true << false << QStringList{"All|10.0|",       "  A|4.0|", "    a1|1.0|",
                                                            "    Second|3.0|", "  B|6.0|", "    b1|6.0|"};
    QTest::newRow("flat") << false << false
                          << QStringList{"All|10.0|", "A|4.0|", "a1|1.0|", "Second|3.0|", "B|6.0|", "b1|6.0|"};
    // The records are in the sums-at-the-bottom order already (the tree reorders its table).
    QTest::newRow("sums at the bottom") << true << true
                                        << QStringList{"All|10.0|",         "   A|4.0|", "      a1|1.0|",
                                                       "      Second|3.0|", "   B|6.0|", "      b1|6.0|"};
  }
  void nodesByTheTreesSwitches() {
    QFETCH(bool, indent);
    QFETCH(bool, sumsBottom);
    QFETCH(QStringList, shown);
    TTreeNodeModel m;
    // Checks the model's structure and signals whenever it changes. It is made before SetTable()
    // so that the first build is checked too, and after the model so that it is destroyed first.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTable(Reply(kAreas), indent, sumsBottom, Columns());
    QCOMPARE(data::testing::ShownTree(m), shown);
    // With the sums at the bottom a parent would come after its children, which a tree can't show.
    // The model is then a flat list, and the indent is blanks in the node's text, three for each
    // level below the first.
    QCOMPARE(m.Nested(), indent && !sumsBottom);
    QCOMPARE(m.NodeCount(), 6);
  }

  // The order puts each sum after its items, so the records become 2, 3, 1, 5, 4, 0 of the
  // original reply. The table has to be reordered before SetTable(), since the model shows the
  // records as they lie.
  void sumsAtTheBottomReorderTheRecords() {
    auto t = Reply(kAreas);
    QVERIFY(t->Reorder(data::SumsBottomOrder(*t)));
    TTreeNodeModel m;
    m.SetTable(t, true, true, Columns());
    QCOMPARE(data::testing::ShownTree(m), (QStringList{"      a1|1.0|", "      Second|3.0|", "   A|4.0|",
                                                       "      b1|6.0|", "   B|6.0|", "All|10.0|"}));
    // Record numbers now follow the reordered table: 2 is the sum A and 0 is the item a1.
    QVERIFY(m.IsSum(2) && !m.IsSum(0));
  }

  // Record 1 jumps from level 1 to 3 and hangs under Total, the nearest sum above it. Level 0
  // (record 2) and the kind "Row" (record 3) make no node, but they still count as records, so the
  // nodes keep the numbers 0, 1, 4 and 5.
  void badRowsMakeNoNodesAndSkippedLevelsHangUnderTheNearerSum() {
    TTreeNodeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTable(Reply({{1, "Sum", "Total", 1},
                      {3, "Item", "deep", 2},
                      {0, "Item", "zero", 3},
                      {2, "Row", "odd", 4},
                      {2, "Sum", "A", 5},
                      {3, "Item", "a1", 6}}),
               true, false, Columns());
    QCOMPARE(data::testing::ShownTree(m), (QStringList{"Total|1.0|", "  deep|2.0|", "  A|5.0|", "    a1|6.0|"}));
    QCOMPARE(m.NodeCount(), 4);
    QVERIFY(!m.IndexOfRecord(2).isValid());
    // A comes after the skipped level, so a1 on level 3 belongs to A and no longer to Total.
    QCOMPARE(m.IndexOfRecord(5).parent(), m.IndexOfRecord(4));
    QCOMPARE(m.RecordOf(m.IndexOfRecord(5, 1)), 5);
    QCOMPARE(m.IndexOfRecord(5, 1).data(TTreeNodeModel::NumberRole).toDouble(), 6.0);
  }

  // The narrow table has fields 0 and 1 only, while the node column reads field 2. Both this and a
  // null table must leave an empty model rather than a failing one.
  void tablesTooNarrowOrMissingMakeNoNodes() {
    TTreeNodeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto narrow = std::make_shared<client::TCommandTable>();
    narrow->AddField({"TreeLevel", client::ftInteger});
    narrow->AddField({"TreeKind", client::ftString});
    narrow->AddRecord({client::TValue(std::int32_t(1)), client::TValue("Sum")});
    m.SetTable(narrow, true, false, Columns());
    QCOMPARE(m.rowCount(), 0);
    m.SetTable(nullptr, true, false, Columns());
    QCOMPARE(m.rowCount(), 0);
    // The headers come from the columns, not from the table, so they are there without any node.
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("Amount"));
  }

  void siblingsSortByColumns() {
    TTreeNodeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTable(Reply(kAreas), true, false, Columns());
    const QPersistentModelIndex b = m.IndexOfRecord(4);
    // A sort key is a column number and whether it is descending. Only siblings are compared: B
    // (6) moves before A (4) and takes b1 with it, and within A Second (3) goes before a1 (1).
    m.SetSort({{1, true}});
    QCOMPARE(data::testing::ShownTree(m),
             (QStringList{"All|10.0|", "  B|6.0|", "    b1|6.0|", "  A|4.0|", "    Second|3.0|", "    a1|1.0|"}));
    // An index kept across the sort still names its node.
    QCOMPARE(m.RecordOf(b), 4);
    QCOMPARE(b.row(), 0);
    m.SetSort({{0, false}});
    // Leaves out the top node and looks at A with its two items.
    QCOMPARE(data::testing::ShownTree(m).mid(1, 3), (QStringList{"  A|4.0|", "    a1|1.0|", "    Second|3.0|"}));
    // A new table sorts by the same keys; no keys: the reply's order.
    m.SetTable(Reply(kAreas), true, false, Columns());
    QCOMPARE(data::testing::ShownTree(m)[2], QString("    a1|1.0|"));
    m.SetSort({});
    QCOMPARE(data::testing::ShownTree(m)[3], QString("    Second|3.0|"));
  }

  // Only the nodes that pass are shown, with every node above them; an index kept across the
  // filter still names its node, one filtered out is gone; sorting and new tables keep it.
  void filtersKeepTheNodesAboveWhatPasses_data() {
    QTest::addColumn<QList<int>>("passing");
    QTest::addColumn<bool>("indent");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("an item") << QList<int>{3} << true << QStringList{"All|10.0|", "  A|4.0|", "    Second|3.0|"};
    QTest::newRow("a sum alone, not its items") << QList<int>{4} << true << QStringList{"All|10.0|", "  B|6.0|"};
    QTest::newRow("items of two sums") << QList<int>{2, 5} << true
                                       << QStringList{"All|10.0|", "  A|4.0|", "    a1|1.0|", "  B|6.0|",
                                                      "    b1|6.0|"};
    QTest::newRow("the top only") << QList<int>{0} << true << QStringList{"All|10.0|"};
    QTest::newRow("none") << QList<int>{} << true << QStringList{};
    QTest::newRow("flat: no parents to keep") << QList<int>{3} << false << QStringList{"Second|3.0|"};
  }
  // The filter is asked by record number. A node that fails it stays as long as one below it
  // passes: with only record 3 passing, A and All are kept above it.
  void filtersKeepTheNodesAboveWhatPasses() {
    QFETCH(QList<int>, passing);
    QFETCH(bool, indent);
    QFETCH(QStringList, shown);
    TTreeNodeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m.SetTable(Reply(kAreas), indent, false, Columns());
    // Taken before the filter is set, to see what becomes of them. Record 1 is the sum A, which
    // goes only where neither it nor one of its items passes.
    const QPersistentModelIndex kept = m.IndexOfRecord(3), gone = m.IndexOfRecord(1);
    m.SetFilter([passing](int iRecord) { return passing.contains(iRecord); });
    QVERIFY(m.Filtered());
    QCOMPARE(data::testing::ShownTree(m), shown);
    const QString all = shown.join('/');
    QCOMPARE(kept.isValid(), all.contains("Second"));
    if (kept.isValid()) QCOMPARE(m.RecordOf(kept), 3);
    QCOMPARE(gone.isValid(), all.contains("A|4.0"));
    QCOMPARE(m.IndexOfRecord(1).isValid(), all.contains("A|4.0"));
    m.SetSort({{1, true}});
    // The new table has the same record numbers, so the filter lets the same nodes through. Only
    // their number is compared, as the sort has changed their order.
    m.SetTable(Reply(kAreas), indent, false, Columns());
    QCOMPARE(data::testing::ShownTree(m).size(), shown.size());
    // The texts a column filter offers come from every node, shown or not.
    QCOMPARE(m.DistinctTexts(1), (QStringList{"1.0", "3.0", "4.0", "6.0", "10.0"}));
    // An empty function takes the filter away, whereas one that passes nothing, as in the "none"
    // case, leaves an empty tree.
    m.SetFilter({});
    QVERIFY(!m.Filtered());
    QCOMPARE(data::testing::ShownTree(m).size(), 6);
  }

  // What the find panel finds in a node: its text (after "="), other columns' texts, numbers
  // by their digits, letters without case, a typed value as shown.
  void finderLooksAtTheShownTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("the text after =, any case") << "SECOND" << QList<int>{3};
    QTest::newRow("not the name before =") << "a2" << QList<int>{};
    QTest::newRow("a name without =") << "b" << QList<int>{4, 5};
    // The amount 6 is searched as "6", not as the shown "6.0", so a user need not know the
    // column's format.
    QTest::newRow("numbers by their digits") << "6" << QList<int>{4, 5};
    QTest::newRow("not by their format") << "6.0" << QList<int>{};
    QTest::newRow("blanks around are no part") << "  all " << QList<int>{0};
    QTest::newRow("a typed value") << "77" << QList<int>{2};
    QTest::newRow("empty finds all") << "" << QList<int>{0, 1, 2, 3, 4, 5};
  }
  void finderLooksAtTheShownTexts() {
    QFETCH(QString, text);
    QFETCH(QList<int>, found);
    TTreeNodeModel m;
    m.SetTable(Reply(kAreas), true, false, Columns());
    // Replaces the shown amount 1 of a1, which the "typed value" case looks for. It is set before
    // the finder is made.
    m.SetShownValue(2, 1, "77");
    const TTreeNodeModel::TFinder finder(m, text);
    QList<int> got;
    for (int r = 0; r < 6; ++r)
      if (finder.Finds(r)) got << r;
    QCOMPARE(got, found);
  }

  void typedValuesShowUntilTheNextBuild() {
    TTreeNodeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto columns = Columns();
    // Asked for each record, so one column can mix fixed and editable cells. The node column has
    // no such function and can't be edited.
    columns[1].Editable = [](int iRecord) { return iRecord != 0; };
    m.SetTable(Reply(kAreas), true, false, columns);
    QVERIFY(!(m.flags(m.IndexOfRecord(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(m.flags(m.IndexOfRecord(2, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(m.flags(m.IndexOfRecord(2, 0)) & Qt::ItemIsEditable));
    // An editor starts from the plain number, "1", and not from the formatted "1.0".
    QCOMPARE(m.IndexOfRecord(2, 1).data(Qt::EditRole).toString(), QString("1"));
    // The text is shown just as given, without passing through Format, and only in this one cell.
    m.SetShownValue(2, 1, "1,500.0");
    QCOMPARE(m.IndexOfRecord(2, 1).data().toString(), QString("1,500.0"));
    QCOMPARE(m.IndexOfRecord(3, 1).data().toString(), QString("3.0"));
    // Building again drops the typed text, so the cell shows the reply's value once more.
    m.SetTable(Reply(kAreas), true, false, columns);
    QCOMPARE(m.IndexOfRecord(2, 1).data().toString(), QString("1.0"));
  }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TreeNodeModelTest)
#include "TreeNodeModelTest.moc"
