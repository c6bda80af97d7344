#pragma once
// One connection to an external database (Qt SQL: SQLite, PostgreSQL, ODBC) on a thread of its
// own. Qt's connections are bound to the thread that made them, so every call of a connection
// runs on its worker while the user-interface thread waits in a nested event loop that paints
// but takes no input (as requests to the server do); callers stay synchronous.
//
// Queries read forward only, straight into a result table (a value per cell, no variant kept),
// which the caller receives whole once the query is done: nothing the windows paint meanwhile
// sees a table half filled. Replacement values arrive as bound parameters, never in the SQL.
// Errors come back as the driver's own text. One caller at a time (user-interface thread).
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "zelq/client/CommandTable.h"
#include "zelq/model/Dataset.h"
#include "zelq/sqljoin/ConnectionString.h"

namespace zelq::studio {

struct TSqlResult {
  client::TCommandTable Table;
  std::vector<model::TDatasetField> Fields;
};

struct TSqlStatement {
  QString Sql;
  QStringList Values;  // the "?" parameters in order
};

class TSqlConnection {
public:
  TSqlConnection();
  ~TSqlConnection();
  TSqlConnection(const TSqlConnection&) = delete;
  TSqlConnection& operator=(const TSqlConnection&) = delete;

  // iTimeout in seconds (0: the driver's own). False with the driver's message.
  bool Open(const sqljoin::TConnectionSettings& iSettings, const QString& iPassword, int iTimeout, QString& oError);
  void Close();
  bool IsOpen() const { return FOpen; }

  // Tables and views, "schema.table" where the database has schemas; system tables with iSystem.
  bool Tables(bool iSystem, QStringList& oTables, QString& oError);
  // The columns of "table" or "schema.table" in the database's order; a table without schema
  // lists the columns of that table in every schema.
  bool Columns(const QString& iTable, QStringList& oColumns, QString& oError);
  // At most iMaxRecords records (0: all).
  bool Query(const TSqlStatement& iStatement, int iMaxRecords, TSqlResult& oResult, QString& oError);
  bool Execute(const TSqlStatement& iStatement, QString& oError);

private:
  // Runs iWork on the worker and waits for it.
  void Call(const std::function<void()>& iWork);
  void Loop();
  QString FName;
  sqljoin::TProvider FProvider = sqljoin::cpSQLite;
  bool FOpen = false;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<std::function<void()>> FQueue;
  bool FStop = false;
  std::thread FThread;
};

}  // namespace zelq::studio
