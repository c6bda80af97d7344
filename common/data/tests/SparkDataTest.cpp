#include <QtTest>
#include <random>

#include "zelq/data/SparkData.h"

using namespace zelq;
using data::TSparkData;

namespace {

// Region, Product, Month (the chart column), Quantity, Revenue.
std::shared_ptr<client::TCommandTable> Table(
    const std::vector<std::tuple<const char*, const char*, const char*, double, double>>& iRecords) {
  auto t = std::make_shared<client::TCommandTable>();
  t->AddField({"Region", client::ftString});
  t->AddField({"Product", client::ftString});
  t->AddField({"Month", client::ftString});
  t->AddField({"Quantity", client::ftDouble});
  t->AddField({"Revenue", client::ftDouble});
  for (const auto& [r, p, m, q, v] : iRecords)
    t->AddRecord({client::TValue(r), client::TValue(p), client::TValue(m), client::TValue(q), client::TValue(v)});
  return t;
}

QStringList Keys(const TSparkData& d) {
  QStringList k;
  for (const std::string& key : d.Keys()) k << QString::fromStdString(key);
  return k;
}

QStringList Ids(const TSparkData& d) {
  QStringList k;
  for (int r = 0; r < d.RowCount(); ++r) k << QString::fromStdString(d.Row(r).Id).replace('\t', '|');
  return k;
}

}  // namespace

class SparkDataTest : public QObject {
  Q_OBJECT
private slots:
  void keysAndRowsInTheirTextOrder() {
    // February, January and March of one year, written year first, in any record order.
    auto t = Table({{"N=North", "b", "2024-02=Feb", 2, 20},
                    {"S=South", "a", "2024-01=Jan", 1, 10},
                    {"n=north", "B", "2024-01=Jan", 3, -30},
                    {"N=North", "a", "2024-03=Mar", 4, 40},
                    {"S=South", "a", "2024-03=Mar", 5, 50}});
    TSparkData d;
    QCOMPARE(d.Load(t, 2, {0, 1}, {3, 4}), 3);
    QCOMPARE(Keys(d), (QStringList{"Feb", "Jan", "Mar"}));  // value parts, ordered as texts
    // Two records whose column values differ only in case fall into one row.
    QCOMPARE(Ids(d), (QStringList{"N|a", "N|b", "S|a"}));
    QCOMPARE(QString::fromStdString(d.Item(1, 0)), QString("N=North"));  // the first record's texts
    const int nb = d.FindRow("n\tB");
    QCOMPARE(nb, 1);
    // Keys without a record keep 0.
    QCOMPARE(d.Value(nb, 0, 0), 2.0);
    QCOMPARE(d.Value(nb, 0, 1), 3.0);
    QCOMPARE(d.Value(nb, 0, 2), 0.0);
    QCOMPARE(d.Value(nb, 1, 1), -30.0);
    QCOMPARE(d.Row(nb).Min, -30.0);
    QCOMPARE(d.Row(nb).Max, 20.0);
    // Stacked: the largest positive sum and the smallest negative sum at one key.
    QCOMPARE(d.Row(nb).StackedMax, 22.0);
    QCOMPARE(d.Row(nb).StackedMin, -30.0);
    // A series' bounds are those of the values its records gave, whatever their order.
    QCOMPARE(d.SeriesMin(nb, 1), -30.0);
    QCOMPARE(d.SeriesMax(nb, 1), 20.0);
    QCOMPARE(d.SeriesMin(2, 0), 1.0);
    QCOMPARE(d.SeriesMax(2, 0), 5.0);
    // Out of range reads nothing.
    QCOMPARE(d.Value(9, 0, 0), 0.0);
    QCOMPARE(d.Value(0, 2, 0), 0.0);
    QCOMPARE(QString::fromStdString(d.Item(0, 7)), QString());
    QCOMPARE(d.FindRow("x"), -1);
  }

  void withoutChartOrColumns() {
    auto t = Table({{"N", "a", "1", 1, 1}, {"S", "a", "2", 2, 2}});
    TSparkData d;
    // No chart column: text rows without keys and values.
    QCOMPARE(d.Load(t, -1, {0}, {3}), 2);
    QCOMPARE(d.KeyCount(), 0);
    QCOMPARE(d.Value(0, 0, 0), 0.0);
    // Only the chart column: one row (its key empty) with every record's values.
    QCOMPARE(d.Load(t, 2, {}, {3}), 1);
    QCOMPARE(QString::fromStdString(d.Row(0).Id), QString());
    QCOMPARE(d.KeyCount(), 2);
    QCOMPARE(d.Value(0, 0, 1), 2.0);
    // Fields outside the table read as empty texts and 0; no table: nothing.
    QCOMPARE(d.Load(t, 2, {17}, {-1}), 1);
    QCOMPARE(d.Value(0, 0, 0), 0.0);
    QCOMPARE(d.Load(nullptr, 0, {}, {}), 0);
    QVERIFY(!d.Table());
  }

  // The rows as a table of their own: a record a row in row order, the whole items, the chart
  // text last; records that fell into one row give one record.
  void rowsBecomeATable() {
    auto t = Table({{"S=South", "b=Beans", "2024-02=Feb", 1, 10},
                    {"N=North", "a=Apples", "2024-01=Jan", 2, 20},
                    {"n=Nord", "a=Äpfel", "2024-02=Feb", 3, 30}});
    TSparkData d;
    QVERIFY(!d.RowsTable({"Region"}));
    QCOMPARE(d.Load(t, 2, {0, 1}, {3}), 2);
    struct TCase {
      std::vector<std::string> Names;
      bool Chart;
      QStringList Fields, Records;
    };
    const TCase cases[] = {
        {{"Region", "Product"},
         true,
         {"Region:String", "Product:String", "Chart:String"},
         {"N=North|a=Apples|3, 2", "S=South|b=Beans|1, 0"}},
        {{"Region"}, false, {"Region:String", ":String"}, {"N=North|a=Apples", "S=South|b=Beans"}},
    };
    for (const TCase& c : cases) {
      const auto rows = c.Chart ? d.RowsTable(c.Names, true, "Chart") : d.RowsTable(c.Names);
      QVERIFY(rows);
      QStringList fields, records;
      for (const client::TField& f : rows->Fields())
        fields << QString::fromStdString(f.Name) + (f.FieldType == client::ftString ? ":String" : ":Other");
      std::string scratch;
      for (int r = 0; r < rows->RecordCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < rows->FieldCount(); ++f)
          cells << QString::fromStdString(std::string(rows->AsText(r, f, scratch)));
        records << cells.join('|');
      }
      QCOMPARE(fields, c.Fields);
      QCOMPARE(records, c.Records);
    }
  }

  // A chart as text: the series one after the other, each along the keys, numbers as the
  // general number text gives them.
  void chartTextReadsAsNumbers() {
    auto t = Table(
        {{"N", "a", "1=Jan", 2.5, -4}, {"N", "a", "2=Feb", 1e15, 0.1 + 0.2}, {"S", "a", "1=Jan", 123456789012345, 7}});
    TSparkData d;
    QCOMPARE(d.Load(t, 2, {0}, {3, 4}), 2);
    QCOMPARE(QString::fromStdString(d.ChartText(0)), QString("1E15, 2.5; 0.3, -4"));
    QCOMPARE(QString::fromStdString(d.ChartText(1)), QString("0, 123456789012345; 0, 7"));
    QCOMPARE(QString::fromStdString(d.ChartText(2)), QString());
    QCOMPARE(d.Load(t, -1, {0}, {3}), 2);
    QCOMPARE(QString::fromStdString(d.ChartText(0)), QString());
  }

  void manyRecordsHashIntoTheirRows() {
    auto t = std::make_shared<client::TCommandTable>();
    t->AddField({"Id", client::ftString});
    t->AddField({"Key", client::ftString});
    t->AddField({"Value", client::ftDouble});
    // 3000 rows × 12 keys in a shuffled order; every value row + key.
    std::vector<std::pair<int, int>> pairs;
    for (int r = 0; r < 3000; ++r)
      for (int k = 0; k < 12; ++k) pairs.emplace_back(r, k);
    std::mt19937 g(5);
    std::shuffle(pairs.begin(), pairs.end(), g);
    for (auto [r, k] : pairs)
      t->AddRecord({client::TValue(QString("R%1").arg(r, 5, 10, QChar('0')).toStdString()),
                    client::TValue(QString("K%1").arg(k, 2, 10, QChar('0')).toStdString()),
                    client::TValue(double(r + k))});
    TSparkData d;
    QCOMPARE(d.Load(t, 1, {0}, {2}), 3000);
    QCOMPARE(d.KeyCount(), 12);
    for (int r = 0; r < 3000; r += 499)
      for (int k = 0; k < 12; ++k) QCOMPARE(d.Value(r, 0, k), double(r + k));
    QVERIFY(d.HeapBytes() >= 3000 * 12 * sizeof(double));
  }
};

QTEST_MAIN(SparkDataTest)
#include "SparkDataTest.moc"
