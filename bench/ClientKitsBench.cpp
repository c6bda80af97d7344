// The kits beneath the clients' data views, each beside a floor measured in the same run:
// reading a reply of 1,000,000 records (2 texts, 4 numbers) into the result table, the table's
// and view's memory, grouping by 1,000 and 100,000 keys with two sums, sorting by a number,
// sums at the bottom on a tree of 1,000,000 rows, a spark grid's rows and chart cells, CSV and
// XLSX export, and a PDF of 10,000 rows.
// Run on the release build, offscreen:  zelq_bench_client_kits [records]
#include <xlsxwriter.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "BenchTiming.h"
#include "BenchWire.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/data/Export.h"
#include "zelq/data/GroupTree.h"
#include "zelq/data/RowView.h"
#include "zelq/data/RowViewModel.h"
#include "zelq/data/SparkData.h"
#include "zelq/widgets/grid/DataGrid.h"
#include "zelq/widgets/grid/SparkChart.h"
#include "zelq/widgets/print/Printing.h"

using namespace zelq;
using bench::Best;

namespace {

using bench::TWire;

// Records: Region (dimension "R=Region n", iKeys distinct), Product (text), four doubles.
std::vector<std::uint8_t> Reply(int iRecords, int iKeys, std::size_t& oRecordBytes) {
  // The field count of 6 must match the name and type pairs below, and each record must write its
  // cells in that field order. iKeys is a divisor, so it has to be at least 1.
  TWire w;
  w.Str("Fields");
  w.Int(6);
  for (const char* f : {"Region", "String", "Product", "String", "Amount", "Double", "Quantity", "Double", "Price",
                        "Double", "Cost", "Double"})
    w.Str(f);
  w.Str("Records");
  w.Int(iRecords);
  // Taken after the header and record count, so oRecordBytes covers the cells alone. The memory
  // limit in main is worked out from that figure.
  const std::size_t start = w.Bytes.size();
  // The seed is fixed, so the same arguments give the same reply bytes in every run.
  std::mt19937 random(20261231);
  char text[64];
  for (int r = 0; r < iRecords; ++r) {
    // With iKeys 1000, k lies in 0 to 999. A draw of 5 gives "R5=Region 5", 11 characters, which
    // takes 15 bytes with its length.
    const unsigned k = random() % unsigned(iKeys);
    std::snprintf(text, sizeof text, "R%u=Region %u", k, k);
    w.Str(text);
    // Seven padded digits keep this text at 15 characters whatever the draw: 42 gives "Product
    // 0000042".
    std::snprintf(text, sizeof text, "Product %07u", unsigned(random() % 10000000));
    w.Str(text);
    // The divisors are powers of two, so every value is exact in binary, for example 99999 / 4 =
    // 24999.75, and sums do not depend on the order of adding.
    w.Dbl(double(random() % 100000) / 4);
    w.Dbl(double(random() % 1000));
    w.Dbl(double(random() % 5000) / 8);
    w.Dbl(double(random() % 7000) / 16);
  }
  oRecordBytes = w.Bytes.size() - start;
  w.Str("Output");
  w.Int(1);
  w.Str("OK");
  w.Str("End");
  return w.Bytes;
}

// The table is never null: a failed read is printed to stderr and whatever table there is comes
// back.
std::shared_ptr<client::TCommandTable> Load(const std::vector<std::uint8_t>& iBytes) {
  return bench::LoadReply(iBytes);
}

// The floor of grouping: one open-addressing map from the key text to two sums.
double GroupFloor(const client::TCommandTable& t, int iKey, int iA, int iB) {
  // Key points into the table's own text, so the table must outlive the map. Used tells a free
  // slot from one whose key is an empty text.
  struct TSlot {
    std::string_view Key;
    double A = 0, B = 0;
    bool Used = false;
  };
  // 262,144 slots, a power of two so that the mask can stand in for a remainder. There must be
  // more slots than distinct keys, or the probing below would never reach a free one; 100,000 keys
  // fill about 38 %.
  std::vector<TSlot> cells(1 << 18);
  const std::size_t mask = cells.size() - 1;
  const double* a = t.Doubles(iA);
  const double* b = t.Doubles(iB);
  for (int r = 0; r < t.RecordCount(); ++r) {
    const std::string_view k = t.Text(r, iKey);
    // Start at the hashed slot and step on until the key or a free slot is found; after slot
    // 262143 the mask leads back to 0.
    std::size_t i = std::hash<std::string_view>()(k) & mask;
    while (cells[i].Used && cells[i].Key != k) i = (i + 1) & mask;
    // Written for known keys too: the probing has ended on an equal key or a free slot, so this
    // changes nothing for the former.
    cells[i].Used = true;
    cells[i].Key = k;
    cells[i].A += a[r];
    cells[i].B += b[r];
  }
  // One slot's sum, 0 if that slot is free. It only gives the work a result the caller can use,
  // and is not an answer of the grouping.
  return cells[0].A;
}

double Load1() { return bench::LoadAverage(); }

// The ratio is iMs / iFloorMs, so 30 ms over a floor of 12 ms prints 2.50. iTarget is printed as
// text and compared with nothing; the floor must not be 0.
void Row(const char* iWhat, double iMs, double iFloorMs, const char* iFloor, const char* iTarget) {
  std::printf("| %-44s | %9.2f | %9.2f | %-38s | %6.2f | %-10s |\n", iWhat, iMs, iFloorMs, iFloor, iMs / iFloorMs,
              iTarget);
}

// Pages for the PDF part, computed from row and column numbers so that no stored data adds to the
// cost. Every 25th row, from row 0, is a group row: 400 of the 10,000.
class TPrintRows : public widgets::IPageSource {
public:
  QString Caption() const override { return "Records"; }
  QStringList FilterLines() const override { return {"Region: all"}; }
  int ColumnCount() const override { return 4; }
  QString Header(int c) const override { return QString("Column %1").arg(c + 1); }
  double ColumnWidth(int) const override { return 100; }
  bool IsNumber(int c) const override { return c >= 2; }
  int RowCount() const override { return 10000; }
  bool IsGroupRow(int r) const override { return r % 25 == 0; }
  QString Text(int r, int c) const override {
    // Row 3, column 2 gives 3 * 1.25 + 2, printed as "5.75".
    return c < 2 ? QString("Item %1-%2").arg(r).arg(c) : QString::number(r * 1.25 + c, 'f', 2);
  }
};

}  // namespace

// Runs the parts in order on one shared table and one shared view. Reading and the plain view run
// whatever parts are picked, because later parts need table, plain and view.
int main(int argc, char** argv) {
  // Must come before QApplication is constructed, which is when Qt chooses its platform plugin.
  // Offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  // A second argument picks parts: read,group,sort,sums,spark,csv,xlsx,pdf (all without it).
  const std::string only = argc > 2 ? std::string(",") + argv[2] + "," : "";
  // Commas around both the list and the name make only whole names match: "sort,csv" becomes
  // ",sort,csv," and is searched for ",csv,". The name "grid" is asked for as well.
  auto part = [&](const char* iName) { return only.empty() || only.find(std::string(",") + iName + ",") != std::string::npos; };
  // Read before any work, since the benchmark's own work raises the average.
  const double loadBefore = Load1();
  std::printf("Client kits, %d records (2 texts, 4 numbers); machine load (1 min) %.1f at start\n\n", n, loadBefore);
  std::printf("| %-44s | %9s | %9s | %-38s | %6s | %-10s |\n", "work", "ms", "floor ms", "floor", "ratio", "target");
  std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(11, '-').c_str(),
              std::string(11, '-').c_str(), std::string(40, '-').c_str(), std::string(8, '-').c_str(),
              std::string(12, '-').c_str());

  // 1. Reading the reply.
  std::size_t recordBytes = 0;
  const auto bytes = Reply(n, 1000, recordBytes);
  std::shared_ptr<client::TCommandTable> table;
  // The table of the last run stays for the parts below. From the second run on, the time includes
  // freeing the previous table.
  const double readMs = Best(5, [&] { table = Load(bytes); });
  std::vector<std::uint8_t> copy;
  // Only the first run has to allocate; later ones reuse the capacity, so the best run is the bare
  // copying.
  const double copyMs = Best(5, [&] { copy.assign(bytes.begin(), bytes.end()); });
  Row("read the reply into the result table", readMs, copyMs, "one copy of the reply bytes", ">=150MB/s");
  // Bytes / 1000 / ms is MB/s: 100,000,000 bytes in 200 ms give 500 MB/s.
  std::printf("|   reading speed: %.0f MB/s of reply (%.1f MB)\n", bytes.size() / 1e3 / readMs, bytes.size() / 1e6);
  // A variant a cell, as the table was kept before.
  std::size_t variantBytes = 0;
  {
    // Built only to be counted; the enclosing block frees it before the next measurement.
    std::vector<std::vector<client::TValue>> rows;
    rows.reserve(std::size_t(n));
    for (int r = 0; r < n; ++r) {
      client::TValueArray rec;
      if (!table->RecordValue(r, rec)) break;
      rows.push_back(std::move(rec));
    }
    // Three layers are added up: the array of rows, each row's cells, and the heap block of texts
    // over 15 characters, with one byte for the terminator. Shorter texts are taken to fit inside
    // the string object.
    variantBytes = rows.capacity() * sizeof(client::TValueArray);
    for (const auto& rec : rows) {
      variantBytes += rec.capacity() * sizeof(client::TValue);
      for (const auto& v : rec)
        if (v.Type() == client::ftString && v.AsString().size() > 15) variantBytes += v.AsString().capacity() + 1;
    }
  }

  // 2. Memory of table and view (a view of all records, no grouping).
  data::TRowView view;
  // Columns follow the reply's fields: 0 is the dimension, 1 keeps the default kind, 2 to 5 are
  // numbers. Later parts copy these options and change only what they measure.
  data::TViewOptions plain;
  plain.Columns.resize(6);
  plain.Columns[0].Kind = data::vkDimension;
  for (int f = 2; f < 6; ++f) plain.Columns[std::size_t(f)].Kind = data::vkNumber;
  // The view keeps this ungrouped order for the grid part, which must therefore run before the
  // sorting part reloads it.
  const double plainMs = Best(3, [&] { view.Load(table, plain); });
  // A record of 66 bytes, for instance, allows 2 * 66 + 16 = 148 bytes a row for table and view
  // together.
  const double limit = 2.0 * double(recordBytes) + 16.0 * n;
  const double used = double(table->HeapBytes() + view.HeapBytes());
  std::printf(
      "|   memory: table %.1f MB + view %.1f MB = %.1f MB, %.2f x the %.1f MB of record bytes; limit 2 x + 16 B a "
      "row = %.1f MB (used/limit %.2f); a variant a cell would take %.2f x\n",
      table->HeapBytes() / 1e6, view.HeapBytes() / 1e6, used / 1e6, used / double(recordBytes),
      double(recordBytes) / 1e6, limit / 1e6, used / limit, double(variantBytes) / double(recordBytes));
  Row("view of all rows, no grouping", plainMs, copyMs, "one copy of the reply bytes", "");

  // 2b. The grid: attaching the model and painting the first screen, beside 1,000 rows; a full
  // screen at rows 0, 500,000 and n - 40, beside the same screen of a 100-row grid. The grid is
  // the programs' own, each column drawn by its look, painted into the kind of picture a window's
  // backing store is (premultiplied ARGB: a straight-alpha target would have every blend
  // converted, which is what the paint cost before, not the grid).
  if (part("grid")) {
    // Scrolling and creating the image are part of the timed work, for the large grid and for its
    // floor alike.
    auto paintAt = [](QTableView& iView, int iRow) {
      iView.scrollTo(iView.model()->index(iRow, 0), QAbstractItemView::PositionAtTop);
      QImage image(iView.size(), QImage::Format_ARGB32_Premultiplied);
      iView.render(&image);
    };
    // Columns from 2 on are the numbers, as in the view's options. Every grid gets the same size,
    // so the paintings compare.
    auto makeGrid = [](widgets::TDataGrid& ioGrid) {
      for (int c = 0; c < 6; ++c) {
        widgets::TCellLook look;
        look.Number = c >= 2;
        if (look.Number) look.Align = Qt::AlignRight | Qt::AlignVCenter;
        ioGrid.SetLook(c, look);
      }
      ioGrid.resize(1000, 860);
    };
    // Each run makes a new model and grid, and their destruction is timed too. The grid is
    // declared last so that it goes first, while its model still exists.
    auto attach = [&](const data::TRowView& iRows, int iTimes, bool iPaint) {
      return Best(iTimes, [&] {
        data::TRowViewModel model;
        widgets::TDataGrid grid;
        makeGrid(grid);
        model.SetView(&iRows);
        grid.setModel(&model);
        if (iPaint) paintAt(grid, 0);
      });
    };
    data::TRowView small;
    // These lists name records 0 to 999 and 0 to 99 of the table, so this part needs at least
    // 1,000 records.
    std::vector<std::int32_t> thousand(1000), hundred(100);
    std::iota(thousand.begin(), thousand.end(), 0);
    std::iota(hundred.begin(), hundred.end(), 0);
    small.LoadOrder(table, thousand);
    const double big = attach(view, 5, true), few = attach(small, 5, true);
    Row("attach the model to a grid, paint the first screen", big, few, "the same for 1,000 rows", "<=20ms,1.5x");
    // What grows with the rows: the grid's row header setting up one section a row.
    std::printf("|   of which the grid made and given its model: %.2f ms (1,000 rows: %.2f ms)\n",
                attach(view, 5, false), attach(small, 5, false));
    data::TRowViewModel model, model100;
    data::TRowView rows100;
    rows100.LoadOrder(table, hundred);
    widgets::TDataGrid grid, grid100;
    makeGrid(grid);
    makeGrid(grid100);
    model.SetView(&view);
    grid.setModel(&model);
    model100.SetView(&rows100);
    grid100.setModel(&model100);
    const double base = Best(5, [&] { paintAt(grid100, 0); });
    // With 1,000,000 records these are rows 0, 500000 and 999960.
    for (const int at : {0, n / 2, n - 40}) {
      const double ms = Best(5, [&] { paintAt(grid, at); });
      char what[64];
      std::snprintf(what, sizeof what, "paint a full screen at row %d", at);
      Row(what, ms, base, "the same screen of a 100-row grid", "<=1.2x");
    }
  }

  // 3. Grouping by 1,000 and 100,000 keys with two sums.
  for (const int keys : {1000, 100000}) {
    if (!part("group")) break;
    std::size_t rb;
    // This part has a table of its own, because the shared one holds only 1,000 keys. Building and
    // reading it stay outside the timing.
    auto t = Load(Reply(n, keys, rb));
    data::TViewOptions o = plain;
    // Group by field 0 and sum fields 2 and 3, the same three that GroupFloor is given below.
    o.Columns[0].IsGroup = true;
    o.Columns[2].IsSum = true;
    o.Columns[3].IsSum = true;
    data::TRowView v;
    const double ms = Best(3, [&] { v.Load(t, o); });
    // Volatile, so that the compiler has to keep the floor's result and with it the work.
    volatile double sink = 0;
    const double floor = Best(3, [&] { sink = sink + GroupFloor(*t, 0, 2, 3); });
    char what[64];
    std::snprintf(what, sizeof what, "group by %d keys, two sums (%d rows)", keys, v.RowCount());
    Row(what, ms, floor, "hash map of key text to two sums", "<=4x");
  }

  // 4. Sorting by a number.
  if (part("sort")) {
    data::TViewOptions o = plain;
    o.Columns[2].Sort = data::vsAsc;
    // This leaves the shared view sorted, which is why the CSV part loads it again.
    const double ms = Best(3, [&] { view.Load(table, o); });
    std::vector<std::int32_t> rows(static_cast<std::size_t>(n));
    const double* d = table->Doubles(2);
    // The row numbers are filled anew inside the timed work; otherwise every run after the first
    // would sort what is already sorted. Stable sorting keeps equal values in record order.
    const double floor = Best(3, [&] {
      std::iota(rows.begin(), rows.end(), 0);
      std::stable_sort(rows.begin(), rows.end(), [d](std::int32_t a, std::int32_t b) { return d[a] < d[b]; });
    });
    Row("view sorted by a number", ms, floor, "std::stable_sort of the row numbers", "<=2x");
  }

  // 5. Sums at the bottom on a tree of n rows.
  if (part("sums")) {
    client::TCommandTable tree;
    tree.AddField({"TreeLevel", client::ftInteger});
    tree.AddField({"TreeKind", client::ftString});
    tree.AddField({"TreeItem", client::ftString});
    tree.AddField({"Amount", client::ftDouble});
    tree.AddField({"Quantity", client::ftDouble});
    std::vector<std::int32_t> levels;
    levels.reserve(std::size_t(n));
    // Total, 10 categories, 100 groups, 10,000 subgroups, items below them.
    std::mt19937 random(7);
    int depth = 1;
    for (int r = 0; r < n; ++r) {
      // Row 0 alone is level 1. The others draw 2 to 5 but go at most one level deeper than the
      // row before: after level 2, a draw of 5 becomes 3. So no row skips a level on the way down.
      const int l = r == 0 ? 1 : std::max(2, std::min(depth + 1, int(2 + random() % 4)));
      depth = l;
      levels.push_back(l);
      tree.AddRecord({client::TValue(std::int32_t(l)), client::TValue(l == 5 ? "Item" : "Sum"),
                      client::TValue("N" + std::to_string(r)), client::TValue(double(r)), client::TValue(1.0)});
    }
    std::vector<std::int32_t> order;
    const double ms = Best(3, [&] { order = data::SumsBottomOrder(tree); });
    std::vector<std::int32_t> identity(static_cast<std::size_t>(n));
    std::iota(identity.begin(), identity.end(), 0);
    // Reordered in place of tree, by an order that leaves each row where it is, so the floor is
    // the cost of moving the rows alone.
    client::TCommandTable copyOfRows = tree;
    const double floor = Best(3, [&] { copyOfRows.Reorder(identity); });
    Row("sums at the bottom (order of the tree rows)", ms, floor, "one copy of the rows (all columns)", "<=2x");
    std::vector<std::int32_t> levelCopy;
    const double floor2 = Best(5, [&] { levelCopy = levels; });
    Row("  the same beside a copy of the level array", ms, floor2, "one copy of the levels (4 B a row)", "");
  }

  // 5b. A spark grid's rows: n records of n / 10 products × 12 months, two series.
  if (part("spark")) {
    auto spark = std::make_shared<client::TCommandTable>();
    spark->AddField({"Product", client::ftString});
    spark->AddField({"Month", client::ftString});
    spark->AddField({"Quantity", client::ftDouble});
    spark->AddField({"Revenue", client::ftDouble});
    // At least 1, because it is the divisor for the product drawn below.
    const int products = std::max(1, n / 10);
    std::mt19937 random(12);
    char text[64];
    for (int r = 0; r < n; ++r) {
      const unsigned k = unsigned(random() % unsigned(products));
      std::snprintf(text, sizeof text, "P%u=Product %07u", k, k);
      // Copied out because the next line of text overwrites the buffer.
      const std::string product = text;
      // Months go round with the record number: 0 gives "M01=01", 11 gives "M12=12", 12 starts
      // again. Products are drawn at random, so a product can meet the same month more than once
      // or not at all.
      std::snprintf(text, sizeof text, "M%02u=%02u", unsigned(r % 12 + 1), unsigned(r % 12 + 1));
      spark->AddRecord({client::TValue(product), client::TValue(std::string(text)),
                        client::TValue(double(random() % 1000)), client::TValue(double(random() % 100000) / 8)});
    }
    data::TSparkData reshaped;
    int rows = 0;
    // The arguments are field numbers: the month is 1, the product 0, and the two series are 2 and
    // 3.
    const double ms = Best(3, [&] { rows = reshaped.Load(spark, 1, {0}, {2, 3}); });
    std::vector<std::string_view> ids(static_cast<std::size_t>(n));
    // The ids are fetched again in each run so that every sort starts from record order. They are
    // views into the table's texts.
    const double floor = Best(3, [&] {
      for (int r = 0; r < n; ++r) ids[std::size_t(r)] = spark->Text(r, 0);
      std::sort(ids.begin(), ids.end());
    });
    char what[64];
    std::snprintf(what, sizeof what, "spark rows (%d rows x %d keys)", rows, reshaped.KeyCount());
    Row(what, ms, floor, "std::sort of the records' row ids", "<=4x");
    // The studio's grid groups, sorts and finds on the rows as a table of their own: a record a
    // row with its texts and its chart cell's numbers as text.
    std::shared_ptr<client::TCommandTable> rowsTable;
    // Here and for the sorted rows the floor is ms, the reshaping time measured above, and not a
    // separate piece of work.
    const double asTable = Best(3, [&] { rowsTable = reshaped.RowsTable({"Product"}, true, "Chart"); });
    Row("  the rows as a table for the grid", asTable, ms, "reshaping the records into the rows", "<=1x");
    data::TGroupTree rowGroups;
    data::TGroupTreeOptions byProduct;
    byProduct.Kinds = {data::vkDimension, data::vkText};
    byProduct.Sorts = {{0, true}};
    const double sorted = Best(3, [&] { rowGroups.Load(rowsTable, byProduct); });
    Row("  the grid's rows sorted by their product", sorted, ms, "reshaping the records into the rows", "<=1x");
    // The studio's chart cells: 2,000 rows painted as lines with their extreme points and as
    // points, beside the same rows painted as plain lines.
    QImage cell(240, 40, QImage::Format_ARGB32_Premultiplied);
    // With fewer rows than 2,000 all of them are painted, though the printed labels keep the
    // figure.
    const int painted = std::min(rows, 2000);
    const std::vector<widgets::TSparkSeriesColors> colors{{Qt::blue, Qt::green, Qt::red, Qt::darkRed},
                                                          {Qt::gray, Qt::gray, Qt::gray, Qt::gray}};
    // All rows are drawn over each other into one small image with one painter and no clearing, so
    // the time is that of the drawing calls.
    auto paint = [&](const std::function<void(QPainter&, int)>& iRow) {
      return Best(3, [&] {
        QPainter p(&cell);
        for (int r = 0; r < painted; ++r) iRow(p, r);
      });
    };
    // Within this block plain is a time in ms and hides the view options of that name, which the
    // CSV part uses again.
    const double plain = paint([&](QPainter& p, int r) {
      widgets::DrawSparkRow(p, QRectF(2, 2, 236, 36), reshaped, r, model::slLines, colors);
    });
    const double marked = paint([&](QPainter& p, int r) {
      widgets::DrawSparkSeries(p, QRectF(2, 2, 236, 36), reshaped, r, widgets::stLine, colors);
    });
    const double points = paint([&](QPainter& p, int r) {
      widgets::DrawSparkSeries(p, QRectF(2, 2, 236, 36), reshaped, r, widgets::stPoint, colors);
    });
    Row("spark cells, lines and extremes (2,000 rows)", marked, plain, "the same rows as plain lines", "<=1.5x");
    Row("spark cells as points (2,000 rows)", points, plain, "the same rows as plain lines", "<=1.5x");
  }

  // 6. CSV and XLSX.
  QTemporaryDir dir;
  std::vector<data::TExportColumn> columns;
  for (int f = 0; f < 6; ++f)
    columns.push_back({f, table->Fields()[std::size_t(f)].Name, plain.Columns[std::size_t(f)].Kind, true, {}});
  if (part("csv")) {
    // Back to record order without grouping, whatever the sorting part left in the view.
    view.Load(table, plain);
    data::TRowViewExportSource source(view, columns);
    const QString csv = dir.filePath("rows.csv");
    const double ms = Best(3, [&] { data::WriteCsvFile(source, csv); });
    // Taken from the finished file, so that the floor writes exactly as many bytes.
    const double size = double(QFileInfo(csv).size());
    std::vector<char> block(static_cast<std::size_t>(size));
    // The file closes when f goes out of scope, so flushing Qt's buffer is timed as well.
    const double floor = Best(3, [&] {
      QFile f(dir.filePath("raw.bin"));
      f.open(QIODevice::WriteOnly);
      f.write(block.data(), qint64(block.size()));
    });
    Row("CSV of all rows", ms, floor, "writing the same bytes from memory", ">=100MB/s");
    std::printf("|   CSV speed: %.0f MB/s (%.1f MB)\n", size / 1e3 / ms, size / 1e6);
  }
  if (part("xlsx")) {

    // XLSX of 200,000 rows beside libxlsxwriter writing the same cells from arrays.
    const int xr = std::min(n, 200000);
    // From here to the end of the block this view hides the lambda part, so no other part can be
    // asked for inside it.
    data::TRowView part;
    std::vector<std::int32_t> first(static_cast<std::size_t>(xr));
    std::iota(first.begin(), first.end(), 0);
    part.LoadOrder(table, first);
    data::TRowViewExportSource partSource(part, columns);
    const QString xlsx = dir.filePath("rows.xlsx");
    const double xms = Best(2, [&] { data::WriteXlsxFile(partSource, xlsx); });
    // Flat arrays, row after row: texts at 2r and 2r + 1, numbers at 4r + c. Row 3, column 4 is c
    // = 2 and so index 14.
    std::vector<std::string> texts(static_cast<std::size_t>(xr) * 2);
    std::vector<double> numbers(static_cast<std::size_t>(xr) * 4);
    std::string scratch;
    for (int r = 0; r < xr; ++r) {
      // Read through the export source, so the floor writes the same cells. Each text gets its own
      // string because scratch is shared by all the calls.
      texts[std::size_t(r) * 2] = std::string(partSource.Text(r, 0, scratch));
      texts[std::size_t(r) * 2 + 1] = std::string(partSource.Text(r, 1, scratch));
      for (int c = 0; c < 4; ++c) partSource.Number(r, c + 2, numbers[std::size_t(r) * 4 + std::size_t(c)]);
    }
    // Holds the encoded file name for as long as the floor runs use its pointer.
    const QByteArray raw = QFile::encodeName(dir.filePath("raw.xlsx"));
    const double xfloor = Best(2, [&] {
      lxw_workbook_options o{};
      // In this mode libxlsxwriter writes a row out once a later one begins, so cells must be
      // written in row order, as the loops below do. The header takes row 0 and record r goes to
      // row r + 1.
      o.constant_memory = LXW_TRUE;
      lxw_workbook* book = workbook_new_opt(raw.constData(), &o);
      lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
      lxw_format* bold = workbook_add_format(book);
      format_set_bold(bold);
      for (int c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[std::size_t(c)].Header.c_str(), bold);
      for (int r = 0; r < xr; ++r) {
        worksheet_write_string(sheet, lxw_row_t(r + 1), 0, texts[std::size_t(r) * 2].c_str(), nullptr);
        worksheet_write_string(sheet, lxw_row_t(r + 1), 1, texts[std::size_t(r) * 2 + 1].c_str(), nullptr);
        for (int c = 0; c < 4; ++c)
          worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c + 2),
                                 numbers[std::size_t(r) * 4 + std::size_t(c)], nullptr);
      }
      // Closing assembles the file and frees the workbook, so it belongs to the timed work.
      workbook_close(book);
    });
    char what[64];
    std::snprintf(what, sizeof what, "XLSX of %d rows (constant memory)", xr);
    Row(what, xms, xfloor, "libxlsxwriter, the same cells from arrays", "<=1.5x");
  }

  // 7. PDF of 10,000 rows.
  if (part("pdf")) {
    TPrintRows rows;
    const QString pdf = dir.filePath("rows.pdf");
    widgets::TPdfOptions compressed;
    compressed.Compress = true;
    int pages = 0;
    const double ms = Best(2, [&] { widgets::WritePdf(rows, pdf, widgets::TPageSetup(), compressed); });
    {
      // The pages are counted in a separate rendering outside the timing; both speeds below use
      // this count.
      QPdfWriter probe(dir.filePath("probe.pdf"));
      probe.setResolution(300);
      pages = widgets::RenderPages(rows, probe, widgets::TPageSetup());
    }
    // Overwrites the compressed file. Pages / ms * 1000 is pages a second: 200 pages in 2,500 ms
    // give 80.
    const double uncompressedMs = Best(1, [&] { widgets::WritePdf(rows, pdf, widgets::TPageSetup(), {}); });
    std::printf(
        "|   PDF of 10,000 rows: %d pages, %.0f pages/s compressed, %.0f pages/s uncompressed "
        "(libqpdf pass); target >= 50 pages/s, text\n",
        pages, pages / ms * 1000, pages / uncompressedMs * 1000);
  }
  // The core count is printed as 0 where the library cannot tell it.
  std::printf("\nmachine load (1 min) %.1f at the end; %d cores\n", Load1(), int(std::thread::hardware_concurrency()));
  return 0;
}
