// UPDATE RECORDS with FACTOR over every record of a large table, in-process, beside the
// floor of the same work: a plain loop multiplying as many doubles in one array. The table
// is the shared benchmark data's (records.csv of DATA, shape "wide": Product, Region,
// Customer, Version, Month; Value, Quantity), built into the store in key order.
//
//   DATA=/tmp/zelq-bench-data-wide-10000000-20261231 zelq_bench_record_changes [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchTiming.h"
#include "zelq/access/AccessContext.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/dimensions/DimensionList.h"
#include "zelq/tables/TableList.h"

using namespace zelq;

namespace {

// The fields are views into iLine, not copies, so they hold only as long as the string behind them
// is neither changed nor destroyed.
std::vector<std::string_view> Split(std::string_view iLine) {
  std::vector<std::string_view> r;
  std::size_t start = 0;
  // The index runs one past the last character so that the end of the line closes a field as a
  // comma does: "a,b" is cut at 1 and at 3. An empty line gives one empty field, and "a,,b" gives
  // three.
  for (std::size_t i = 0; i <= iLine.size(); ++i)
    if (i == iLine.size() || iLine[i] == ',') {
      r.push_back(iLine.substr(start, i - start));
      start = i + 1;
    }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const char* data = std::getenv("DATA");
  const std::string folder = data ? data : "/tmp/zelq-bench-data-wide-10000000-20261231";
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  std::ifstream csv(folder + "/records.csv");
  if (!csv) {
    std::cerr << "no " << folder << "/records.csv\n";
    return 1;
  }
  access::TAccessContext server;
  dimensions::RegisterDimensionDatabasePart(server);
  tables::RegisterTableDatabasePart(server);
  auto database = std::make_shared<core::TDatabase>(server);
  auto& dims = *dimensions::DimensionListOf(*database);
  std::string line;
  std::getline(csv, line);
  // These views point into line, which the load loop overwrites, so the header is used up before
  // that loop starts.
  const std::vector<std::string_view> header = Split(line);
  // The dimension of every key column, and its items by name as they are met.
  std::vector<dimensions::TDimension*> columns;
  // One map for each entry of columns, at the same index, since an item's number belongs to its
  // dimension.
  std::vector<std::unordered_map<std::string, std::int32_t>> numbers;
  // The last two columns are the values: with seven, c runs from 0 to 4. Adding 2 on the left
  // avoids the wrap of size() - 2 on a header of one field.
  for (std::size_t c = 0; c + 2 < header.size(); ++c) {
    const std::string name(header[c]);
    dimensions::TDimension* d = dims.FindDimension(name);
    if (!d) {
      auto made = std::make_unique<dimensions::TDimension>(database.get(), dimensions::dkDefault, 16384);
      made->SetName(name);
      d = &dims.Insert(std::move(made));
    }
    columns.push_back(d);
    numbers.emplace_back();
  }
  auto table = std::make_unique<tables::TTable>(*database);
  table->SetName("Wide");
  tables::TTable& wide = tables::TableListOf(*database)->Insert(std::move(table));
  // Dimensions are added in the order of the file's columns, the same order in which each record's
  // keys are collected and appended below.
  for (auto* d : columns) wide.Storage().AddDimension(d->Number());
  wide.Storage().CreateDoubles({"Value", "Quantity"});

  const auto loadStart = bench::Clock::now();
  const std::size_t width = columns.size();
  std::vector<std::int32_t> keys;
  std::vector<double> values;
  while (std::getline(csv, line)) {
    const auto parts = Split(line);
    // A line with another number of fields is dropped before anything is pushed. This keeps width
    // keys and two values for each record, on which n and all offsets below rest.
    if (parts.size() != width + 2) continue;
    for (std::size_t c = 0; c < width; ++c) {
      auto& known = numbers[c];
      const std::string name(parts[c]);
      auto it = known.find(name);
      // The dimension is searched only the first time a column shows a name; later records take
      // the number from the map.
      if (it == known.end()) {
        dimensions::TItem* item = columns[c]->Items().FindItem(name);
        if (!item) item = columns[c]->Items().NewItem(name);
        it = known.emplace(name, item->Number()).first;
      }
      keys.push_back(it->second);
    }
    // strtod needs a terminated string, which a view into the line is not, hence the copy.
    values.push_back(std::strtod(std::string(parts[width]).c_str(), nullptr));
    values.push_back(std::strtod(std::string(parts[width + 1]).c_str(), nullptr));
  }
  const std::size_t n = values.size() / 2;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Only indices are sorted; keys and values stay put. With a width of 5, record 2 has its keys at
  // 10 to 14. The order is by item number, not by name.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::lexicographical_compare(keys.begin() + a * width, keys.begin() + (a + 1) * width,
                                        keys.begin() + b * width, keys.begin() + (b + 1) * width);
  });
  for (std::size_t r : order) {
    const auto record = wide.Storage().AppendRecord({keys.data() + r * width, width});
    wide.Storage().SetDoubleValue(record, 0, values[2 * r]);
    wide.Storage().SetDoubleValue(record, 1, values[2 * r + 1]);
  }
  const double loadMs = bench::Ms(loadStart);
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<double>().swap(values);

  // The floor: as many doubles in one array, each multiplied by the factor.
  std::vector<double> floor(n, 1.0);
  // Being volatile, the factor is unknown to the compiler; the copy in f is read once per run, so
  // the loop itself stays plain.
  volatile double factor = 1.0000001;
  const double floorMs = bench::Best(runs, [&] {
    const double f = factor;
    for (double& v : floor) v *= f;
  });
  double updateMs = 0;
  std::string answer;
  updateMs = bench::Best(runs, [&] {
    // Each run gets a fresh command, so its output holds that run's answer alone; building it
    // counts in the time.
    core::TCommand command(core::cfTCP);
    command.Input().Add("UPDATE RECORDS");
    command.Input().Add("TABLE=Wide");
    command.Input().Add("FACTOR=[Value].[1.0000001]");
    wide.UpdateRecords(command);
    answer = command.Output().Lines().empty() ? "" : command.Output().Lines()[0];
  });
  std::printf("records %zu (loaded in-process in %.0f ms), answer %s\n", n, loadMs, answer.c_str());
  std::printf("| work | ms (best of %d) | ratio to floor |\n|---|---|---|\n", runs);
  std::printf("| floor: multiply %zu doubles in an array | %.1f | 1.0 |\n", n, floorMs);
  std::printf("| UPDATE RECORDS FACTOR over %zu records | %.1f | %.1f |\n", n, updateMs, updateMs / floorMs);
  std::printf("target: UPDATE RECORDS <= 500 ms: %s\n", updateMs <= 500 ? "met" : "missed");
  // Reading an element gives the floor's loop a result that is used. The exit code does not
  // reflect the target, which is only printed.
  return floor[0] > 0 ? 0 : 1;
}
