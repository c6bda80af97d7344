// The external databases at their size: the join editor's SQL of 50 tables, 500 fields and 100
// joins (target 5 ms) and of four times that design (target at most five times the time). Every
// figure is printed with its target and whether it is met.
// Run on the release build:  zelq_bench_external_database
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "zelq/sqljoin/JoinDesign.h"

using namespace zelq;
using bench::Best;

namespace {

// Every fifth table left-joined, fields of every kind with a filter on every seventh, each table
// joined to the one before it and to one further back.
sqljoin::TJoinDesign Design(int iScale) {
  sqljoin::TJoinDesign d;
  d.Options.EscapeChars = "SquareBrackets";
  const int tables = 50 * iScale, fields = 500 * iScale, joins = 100 * iScale;
  const char* const kinds[] = {"Field", "Field", "Sum", "Count", "Max", "Min", "Avg", "CountDistinct"};
  for (int t = 0; t < tables; ++t) {
    sqljoin::TJoinTable table;
    table.Table = "dbo.Table" + std::to_string(t);
    table.OuterJoin = t % 5 == 4 ? "Left" : "None";
    d.AddTable(table);
  }
  for (int f = 0; f < fields; ++f) {
    sqljoin::TJoinField field;
    field.Table = "dbo.Table" + std::to_string(f % tables);
    field.Field = "Column" + std::to_string(f);
    field.Alias = f % 3 ? "" : "Output " + std::to_string(f);
    field.Kind = kinds[f % 8];
    field.Order = f % 11 == 0 ? "Asc" : "None";
    field.Filter = f % 7 == 0 ? "> 10\r\n< 1000" : "";
    d.AddField(field);
  }
  for (int j = 0; j < joins; ++j) {
    const int a = 1 + j % (tables - 1), b = j < tables - 1 ? a - 1 : (a * 7) % a;
    d.AddJoin({"dbo.Table" + std::to_string(a), "Key" + std::to_string(j), "dbo.Table" + std::to_string(b), "Id"});
  }
  return d;
}

}  // namespace

int main() {
  std::printf("machine load %.2f\n", bench::MachineLoad());
  const sqljoin::TJoinDesign one = Design(1), four = Design(4);
  std::size_t lines = 0;
  const double small = Best(20, [&] { lines = one.BuildSQL().size(); });
  std::printf("BuildSQL 50 tables, 500 fields, 100 joins: %.3f ms (%zu lines), target 5 ms: %s\n", small, lines,
              small <= 5 ? "met" : "MISSED");
  const double large = Best(10, [&] { lines = four.BuildSQL().size(); });
  std::printf("BuildSQL x4: %.3f ms (%zu lines), %.2f x the time, target 5 x: %s\n", large, lines, large / small,
              large <= 5 * small ? "met" : "MISSED");
  return 0;
}
