// The pivot's cross totals against sums worked out record by record: random records of three
// dimensions and two numbers under every placement of fields, the orders of the groups, the
// filters of chosen values, hidden fields and Null numbers.
#include <QtTest>
#include <cmath>
#include <map>
#include <random>

#include "zelq/pivot/PivotEngine.h"

using namespace zelq;
using pivot::TPivotEngine;
using pivot::TPivotField;

namespace {

// Region, Product, Channel (dimensions "name=caption"), Amount, Units (numbers).
std::shared_ptr<client::TCommandTable> Random(int iRecords, unsigned iSeed) {
  auto t = std::make_shared<client::TCommandTable>();
  for (const char* f : {"Region", "Product", "Channel"}) t->AddField({f, client::ftString});
  t->AddField({"Amount", client::ftDouble});
  t->AddField({"Units", client::ftDouble});
  std::mt19937 random(iSeed);
  const char* const regions[] = {"N=North", "S=South", "E=East", "W=West", "C=Centre"};
  const char* const products[] = {"A=Apple", "P=Pear", "Q=Quince"};
  const char* const channels[] = {"W=Web", "S=Shop"};
  for (int r = 0; r < iRecords; ++r) {
    const double units = double(random() % 7);
    t->AddRecord({client::TValue(regions[random() % 5]), client::TValue(products[random() % 3]),
                  client::TValue(channels[random() % 2]), client::TValue(double(random() % 1000) / 4),
                  // Every fifth record has no units.
                  r % 5 == 4 ? client::TValue() : client::TValue(units)});
  }
  return t;
}

TPivotField Field(int iField, pivot::TPivotArea iArea, int iIndex, pivot::TPivotSort iSort = pivot::psNone) {
  TPivotField f;
  f.Field = iField;
  f.Area = iArea;
  f.AreaIndex = iIndex;
  f.Sort = iSort;
  f.Kind = iArea == pivot::paData ? data::vkNumber : data::vkDimension;
  return f;
}

// The path of item texts from the root to a group.
std::vector<std::string> Path(const data::TGroupTree& iTree, int iNode) {
  std::vector<std::string> path;
  std::string scratch;
  for (int n = iNode; n > 0; n = iTree.Parent(n)) path.insert(path.begin(), std::string(iTree.KeyText(n, scratch)));
  return path;
}

// Whether a record lies in a group: its values of the axis's fields equal the group's path.
bool Within(const client::TCommandTable& iTable, int iRecord, const std::vector<int>& iFields,
            const std::vector<std::string>& iPath) {
  std::string scratch;
  for (std::size_t l = 0; l < iPath.size(); ++l)
    if (iTable.AsText(iRecord, iFields[l], scratch) != iPath[l]) return false;
  return true;
}

// The shown values of a group tree's first level, in order.
QStringList Level1(const data::TGroupTree& iTree) {
  QStringList texts;
  std::string scratch;
  for (int i = 0; i < iTree.ChildCount(0); ++i)
    texts << QString::fromStdString(std::string(iTree.KeyText(iTree.Child(0, i), scratch)));
  return texts;
}

}  // namespace

class PivotEngineTest : public QObject {
  Q_OBJECT

  // Every pair of groups (totals too) against the sum over the records that lie in both.
  static void CheckAgainstRecords(const TPivotEngine& iEngine, const std::vector<int>& iPassed) {
    const client::TCommandTable& t = *iEngine.Table();
    for (int r = 0; r < iEngine.Rows().NodeCount(); ++r) {
      const std::vector<std::string> rowPath = Path(iEngine.Rows(), r);
      for (int c = 0; c < iEngine.Columns().NodeCount(); ++c) {
        const std::vector<std::string> columnPath = Path(iEngine.Columns(), c);
        for (std::size_t d = 0; d < iEngine.DataFields().size(); ++d) {
          double expected = NAN;
          for (const int record : iPassed)
            if (Within(t, record, iEngine.RowFields(), rowPath) &&
                Within(t, record, iEngine.ColumnFields(), columnPath) && !t.IsNull(record, iEngine.DataFields()[d]))
              expected = (std::isnan(expected) ? 0 : expected) + t.Number(record, iEngine.DataFields()[d]);
          const double got = iEngine.Value(r, c, int(d));
          if (std::isnan(expected)) {
            QVERIFY2(std::isnan(got),
                     qPrintable(QString("row %1 column %2 data %3: %4").arg(r).arg(c).arg(d).arg(got)));
          } else {
            QVERIFY2(std::abs(got - expected) < 1e-6,
                     qPrintable(
                         QString("row %1 column %2 data %3: %4, not %5").arg(r).arg(c).arg(d).arg(got).arg(expected)));
          }
        }
      }
    }
  }

private slots:
  void totalsEqualTheRecordsSumsInEveryPlacement() {
    const auto table = Random(400, 7);
    std::vector<int> all(400);
    std::iota(all.begin(), all.end(), 0);
    using namespace pivot;
    const std::vector<std::vector<TPivotField>> placements{
        {Field(0, paRow, 0), Field(1, paRow, 1), Field(2, paColumn, 0), Field(3, paData, 0), Field(4, paData, 1)},
        {Field(0, paColumn, 1), Field(1, paColumn, 0), Field(3, paData, 0)},                // columns only
        {Field(2, paRow, 0), Field(4, paData, 0), Field(3, paData, 1)},                     // data in the other order
        {Field(0, paRow, 1), Field(1, paRow, 0), Field(2, paRow, 2), Field(3, paData, 0)},  // three levels
        {Field(3, paData, 0)},                                                              // the grand total alone
        {Field(0, paRow, 0), Field(1, paFilter, 0), Field(3, paData, 0)},  // a filter field groups nothing
    };
    TPivotEngine e;
    for (const auto& fields : placements) {
      e.Load(table, fields);
      QCOMPARE(e.RecordCount(), 400);
      CheckAgainstRecords(e, all);
    }
    // The grand total of the Amounts, whatever the placement.
    double amount = 0;
    for (int r = 0; r < 400; ++r) amount += table->Number(r, 3);
    QVERIFY(std::abs(e.Value(0, 0, 0) - amount) < 1e-6);
  }

  void theGroupsStandInTheRepliesOrderOrSorted() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Month", client::ftString});
    t->AddField({"Amount", client::ftDouble});
    for (const char* m : {"01=January", "02=February", "03=March", "01=January", "04=April"})
      t->AddRecord({client::TValue(m), client::TValue(1.0)});
    TPivotEngine e;
    const struct {
      pivot::TPivotSort Sort;
      QStringList Order;
    } cases[] = {
        {pivot::psNone, {"01=January", "02=February", "03=March", "04=April"}},
        {pivot::psAscending, {"04=April", "02=February", "01=January", "03=March"}},  // by the captions
        {pivot::psDescending, {"03=March", "01=January", "02=February", "04=April"}},
    };
    for (const auto& c : cases) {
      e.Load(t, {Field(0, pivot::paRow, 0, c.Sort), Field(1, pivot::paData, 0)});
      QCOMPARE(Level1(e.Rows()), c.Order);
    }
    QCOMPARE(e.Value(e.Rows().Child(0, 1), 0, 0), 2.0);  // January's two records
  }

  void chosenValuesAndHiddenFieldsNarrowTheTotals() {
    const auto table = Random(300, 11);
    using namespace pivot;
    TPivotField channel = Field(2, paFilter, 0);
    channel.Shown = {"web"};  // the caption, without case
    TPivotField product = Field(1, paRow, 1);
    product.Shown = {"Apple", "Pear"};
    TPivotField hidden = Field(0, paRow, 0);
    hidden.Visible = false;
    TPivotEngine e;
    e.Load(table, {hidden, product, channel, Field(3, paData, 0), Field(4, paData, 1)});
    std::vector<int> passed;
    std::string scratch;
    for (int r = 0; r < 300; ++r) {
      const std::string p(table->AsText(r, 1, scratch)), c(table->AsText(r, 2, scratch));
      if (c == "W=Web" && (p == "A=Apple" || p == "P=Pear")) passed.push_back(r);
    }
    QCOMPARE(e.RecordCount(), int(passed.size()));
    QCOMPARE(e.RowFields(), std::vector<int>{1});  // the hidden region groups nothing
    QCOMPARE(Level1(e.Rows()), QStringList({"A=Apple", "P=Pear"}));
    CheckAgainstRecords(e, passed);
    // A hidden filter field filters nothing.
    channel.Visible = false;
    e.Load(table, {product, channel, Field(3, paData, 0)});
    passed.clear();
    for (int r = 0; r < 300; ++r) {
      const std::string p(table->AsText(r, 1, scratch));
      if (p == "A=Apple" || p == "P=Pear") passed.push_back(r);
    }
    CheckAgainstRecords(e, passed);
  }

  void numbersWithoutValuesGiveNoSum() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Region", client::ftString});
    t->AddField({"Units", client::ftDouble});
    t->AddRecord({client::TValue("N=North"), client::TValue()});
    t->AddRecord({client::TValue("S=South"), client::TValue(3.0)});
    TPivotEngine e;
    e.Load(t, {Field(0, pivot::paColumn, 0), Field(1, pivot::paData, 0)});
    QVERIFY(std::isnan(e.Value(0, e.Columns().Child(0, 0), 0)));
    QCOMPARE(e.Value(0, e.Columns().Child(0, 1), 0), 3.0);
    QCOMPARE(e.Value(0, 0, 0), 3.0);
    // Outside the tree or the data fields: nothing.
    QVERIFY(std::isnan(e.Value(0, 99, 0)));
    QVERIFY(std::isnan(e.Value(0, 0, 1)));
    // A field the reply lacks, and a load without a reply.
    e.Load(t, {Field(7, pivot::paRow, 0), Field(1, pivot::paData, 0)});
    QVERIFY(e.RowFields().empty());
    QCOMPARE(e.Value(0, 0, 0), 3.0);
    e.Load(nullptr, {});
    QCOMPARE(e.Table(), nullptr);
    QVERIFY(std::isnan(e.Value(0, 0, 0)));
  }
};

QTEST_MAIN(PivotEngineTest)
#include "PivotEngineTest.moc"
