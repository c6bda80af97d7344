// The external databases at their size: the join editor's SQL of 50 tables, 500 fields and 100
// joins (target 5 ms) and of four times that design (target at most five times the time); a
// query of 1,000,000 rows by 4 columns into the result table beside a bare forward-only loop
// over the same query reading every value (target 1.3 times its time; the table's memory at
// most 1.5 times the values' bytes), on a SQLite file and on a PostgreSQL server the bench
// starts. Every figure is printed with its target and whether it is met.
// Run on the release build:  zelq_bench_external_database [rows]
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "BenchTiming.h"
#include "Database/SqlConnection.h"
#include "PostgresServer.h"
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

void JoinSQL() {
  const sqljoin::TJoinDesign one = Design(1), four = Design(4);
  std::size_t lines = 0;
  const double small = Best(20, [&] { lines = one.BuildSQL().size(); });
  std::printf("BuildSQL 50 tables, 500 fields, 100 joins: %.3f ms (%zu lines), target 5 ms: %s\n", small, lines,
              small <= 5 ? "met" : "MISSED");
  const double large = Best(10, [&] { lines = four.BuildSQL().size(); });
  std::printf("BuildSQL x4: %.3f ms (%zu lines), %.2f x the time, target 5 x: %s\n", large, lines, large / small,
              large <= 5 * small ? "met" : "MISSED");
}

const char* const kSelect = "SELECT \"Id\", \"Name\", \"Amount\", \"Code\" FROM \"Rows\" ORDER BY \"Id\"";

// Fills the table through a bare connection of this thread; the values' bytes.
double Fill(QSqlDatabase& ioDb, int iRows) {
  QSqlQuery q(ioDb);
  q.exec("DROP TABLE IF EXISTS \"Rows\"");
  q.exec("CREATE TABLE \"Rows\" (\"Id\" BIGINT, \"Name\" VARCHAR(20), \"Amount\" DOUBLE PRECISION, \"Code\" BIGINT)");
  ioDb.transaction();
  q.prepare("INSERT INTO \"Rows\" VALUES (?, ?, ?, ?)");
  double bytes = 0;
  for (int r = 0; r < iRows; ++r) {
    const QString name = QString("Name %1").arg(r % 9973);
    q.addBindValue(qlonglong(r));
    q.addBindValue(name);
    q.addBindValue(r * 0.25);
    q.addBindValue(qlonglong(r % 1000));
    q.exec();
    bytes += 24 + name.toUtf8().size();
  }
  ioDb.commit();
  return bytes;
}

void QueryInto(const char* iWhat, QSqlDatabase& ioBare, const sqljoin::TConnectionSettings& iSettings,
               const QString& iPassword, int iRows) {
  const double valueBytes = Fill(ioBare, iRows);
  double sum = 0;
  const double bare = Best(3, [&] {
    QSqlQuery q(ioBare);
    q.setForwardOnly(true);
    q.exec(kSelect);
    while (q.next()) {
      sum += q.value(0).toLongLong() + q.value(2).toDouble() + q.value(3).toLongLong();
      sum += q.value(1).toString().size();
    }
  });
  studio::TSqlConnection connection;
  QString error;
  if (!connection.Open(iSettings, iPassword, 15, error)) {
    std::printf("%s: %s\n", iWhat, qPrintable(error));
    return;
  }
  studio::TSqlResult result;
  const double ours = Best(3, [&] {
    if (!connection.Query({kSelect, {}}, 0, result, error)) std::printf("%s: %s\n", iWhat, qPrintable(error));
  });
  const double memory = double(result.Table.HeapBytes());
  for (const model::TDatasetField& f : result.Fields)
    std::printf("  %s %s\n", qPrintable(f.Name), qPrintable(f.ClassName));
  std::printf(
      "%s, %d rows x 4: bare loop %.0f ms, into the result table %.0f ms (%d records), %.2f x, target 1.3 x: %s\n",
      iWhat, iRows, bare, ours, result.Table.RecordCount(), ours / bare, ours <= 1.3 * bare ? "met" : "MISSED");
  std::printf("%s: table %.1f MB for %.1f MB of values, %.2f x, target 1.5 x: %s\n", iWhat, memory / 1e6,
              valueBytes / 1e6, memory / valueBytes, memory <= 1.5 * valueBytes ? "met" : "MISSED");
  if (sum < 0) std::printf("%f\n", sum);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::printf("machine load %.2f\n", bench::MachineLoad());
  JoinSQL();
  QTemporaryDir folder;
  {
    QSqlDatabase bare = QSqlDatabase::addDatabase("QSQLITE", "bare-sqlite");
    bare.setDatabaseName(folder.filePath("rows.db"));
    bare.open();
    sqljoin::TConnectionSettings settings;
    settings.Database = folder.filePath("rows.db").toStdString();
    QueryInto("SQLite", bare, settings, {}, rows);
    bare.close();
  }
  QSqlDatabase::removeDatabase("bare-sqlite");
  studio::test::TPostgresServer server;
  if (!server.Started()) {
    std::printf("PostgreSQL: no server could be started\n");
    return 0;
  }
  {
    QSqlDatabase bare = QSqlDatabase::addDatabase("QPSQL", "bare-psql");
    bare.setHostName("127.0.0.1");
    bare.setPort(server.Port());
    bare.setDatabaseName("postgres");
    bare.setUserName("postgres");
    bare.open();
    sqljoin::TConnectionSettings settings;
    std::string ignored;
    sqljoin::ParseConnectionString(server.ConnectionString().toStdString(), settings, ignored);
    QueryInto("PostgreSQL", bare, settings, {}, rows);
    bare.close();
  }
  QSqlDatabase::removeDatabase("bare-psql");
  return 0;
}
