/*
 * Hands each database operation as a closure to one worker thread and converts what the driver
 * returns into a result table. Call queues the closure under FMutex and blocks until Loop has run
 * it, which is why the closures may capture locals, out parameters and FProvider by reference
 * without another lock. Open registers the connection under FName on the worker, later closures
 * look it up again by that name, and Close or the end of Loop removes it. In Query, TypeOf picks a
 * metatype per column, KindOf turns it into a storage type and a field class, and the cell loop
 * writes by that storage type.
 */
#include "SqlConnection.h"

#include <QApplication>
#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTime>
#include <atomic>
#include <limits>

namespace zelq::studio {

namespace {

// A driver can fail without a text; the fallback keeps the message shown to the user from being
// blank.
QString ErrorText(const QSqlError& iError) {
  const QString text = iError.text().trimmed();
  return text.isEmpty() ? QString("Unknown database error.") : text;
}

// SQLite leaves the switch and shares the final return, so a value outside the three providers
// also ends at QSQLITE.
QString DriverOf(sqljoin::TProvider iProvider) {
  switch (iProvider) {
    case sqljoin::cpPostgreSQL: return "QPSQL";
    case sqljoin::cpODBC: return "QODBC";
    case sqljoin::cpSQLite: break;
  }
  return "QSQLITE";
}

// How a column is kept and which field class it shows as. SQLite keeps every integer in 64 bits
// whatever its column says.
struct TColumnKind {
  // Type selects how Query writes a cell, ClassName what the field is presented as. The two differ
  // for dates: a QDate column is stored as ftString and presented as TDateField.
  client::TFieldType Type;
  const char* ClassName;
};

// Returns a QMetaType id. A SQLite column declared BIGINT is reported as QString; with 1 in the
// first row it becomes LongLong, with Null there it stays text. Later rows are not looked at, so
// the cell loop has to cope with values of another type.
int TypeOf(const QSqlField& iField, const QVariant& iFirst, sqljoin::TProvider iProvider) {
  const int declared = iField.metaType().id();
  // SQLite names only a few declared types to Qt (INTEGER, REAL ...): for the others (BIGINT,
  // DOUBLE PRECISION, an expression) the first row's value tells how the column is held.
  if (iProvider != sqljoin::cpSQLite || declared != QMetaType::QString || iFirst.isNull()) return declared;
  const int held = iFirst.metaType().id();
  // Only these three held types override the declaration; a text in the first row leaves the
  // column a text column.
  return held == QMetaType::LongLong || held == QMetaType::Double || held == QMetaType::QByteArray ? held : declared;
}

TColumnKind KindOf(int iType, sqljoin::TProvider iProvider) {
  switch (iType) {
    case QMetaType::Bool: return {client::ftBoolean, "TBooleanField"};
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Int:
      // ftInteger cells take 4 bytes, and a SQLite INTEGER may hold 5000000000, which needs 8.
      if (iProvider == sqljoin::cpSQLite) return {client::ftInt64, "TLargeintField"};
      return {client::ftInteger, "TIntegerField"};
    // Unsigned 32-bit values go up to 4294967295, past the range of a signed 32-bit cell, so they
    // are widened.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return {client::ftInt64, "TLargeintField"};
    case QMetaType::Float:
    case QMetaType::Double: return {client::ftDouble, "TFloatField"};
    case QMetaType::QDate: return {client::ftString, "TDateField"};
    case QMetaType::QTime: return {client::ftString, "TTimeField"};
    case QMetaType::QDateTime: return {client::ftString, "TDateTimeField"};
    case QMetaType::QByteArray: return {client::ftString, "TBlobField"};
    default: return {client::ftString, "TWideStringField"};
  }
}

// Dates and times as exchange texts.
std::string TimeText(const QVariant& iValue, int iType) {
  // Fractions of a second are dropped: 10:15:30.750 becomes 10:15:30. The default branch is for
  // QDateTime, the one other type Query sends here.
  switch (iType) {
    case QMetaType::QDate: return iValue.toDate().toString("yyyy-MM-dd").toStdString();
    case QMetaType::QTime: return iValue.toTime().toString("HH:mm:ss").toStdString();
    default: return iValue.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
  }
}

// A statement without parameters runs as it stands: PostgreSQL prepares only queries and
// changes of rows, not CREATE or other statements.
bool Exec(QSqlQuery& ioQuery, const TSqlStatement& iStatement) {
  if (iStatement.Values.isEmpty()) return ioQuery.exec(iStatement.Sql);
  if (!ioQuery.prepare(iStatement.Sql)) return false;
  // Values are bound in the order of the "?" marks and always as text; turning "2019" into a
  // number for a comparison is left to the database.
  for (const QString& v : iStatement.Values) ioQuery.addBindValue(v);
  return ioQuery.exec();
}

// UTF-16 to UTF-8 into a buffer kept from cell to cell: a million texts without a million
// byte arrays. An unpaired surrogate becomes U+FFFD.
void Utf8(const QString& iText, std::string& oText) {
  oText.clear();
  const char16_t* p = reinterpret_cast<const char16_t*>(iText.utf16());
  const char16_t* const end = p + iText.size();
  while (p < end) {
    char32_t c = *p++;
    if (c < 0x80) {
      oText += char(c);
      continue;
    }
    // The test on p keeps a high surrogate at the very end from reading past the text. Example:
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    // The branches write all bytes but the last, which is the same for each length and follows
    // below them. Example: U+00FC becomes C3 here and BC there.
    if (c < 0x800) {
      oText += char(0xC0 | c >> 6);
    } else if (c < 0x10000) {
      oText += char(0xE0 | c >> 12);
      oText += char(0x80 | (c >> 6 & 0x3F));
    } else {
      oText += char(0xF0 | c >> 18);
      oText += char(0x80 | (c >> 12 & 0x3F));
      oText += char(0x80 | (c >> 6 & 0x3F));
    }
    oText += char(0x80 | (c & 0x3F));
  }
}

// Counts up and is not reduced when a connection goes, so no two objects share a name in Qt's
// global list of connections.
std::atomic<int> gConnections{0};

}  // namespace

// The thread starts inside the initializer list. FThread is the last member declared, so the
// mutex, the queue and FStop exist before Loop touches them; keep it last.
TSqlConnection::TSqlConnection()
    : FName(QString("zelq-external-%1").arg(++gConnections)), FThread([this] { Loop(); }) {}

// Close comes first because it needs the worker to run its closure. FStop is set under the mutex
// so the worker cannot miss the change between testing its condition and going to sleep.
TSqlConnection::~TSqlConnection() {
  Close();
  {
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  FThread.join();
}

void TSqlConnection::Loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(FMutex);
      FWake.wait(lock, [this] { return FStop || !FQueue.empty(); });
      // Only an empty queue ends the loop, so work queued before the stop still runs. The work
      // itself runs after the lock is released.
      if (FQueue.empty()) break;
      work = std::move(FQueue.front());
      FQueue.pop_front();
    }
    work();
  }
  // The connection goes with the thread that made it.
  if (QSqlDatabase::contains(FName)) QSqlDatabase::removeDatabase(FName);
}

void TSqlConnection::Call(const std::function<void()>& iWork) {
  QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // The nested event loop is for the thread of a QApplication only; other threads, or a program
  // without one, go straight to the condition variable.
  const bool wait = app && QThread::currentThread() == app->thread();
  std::mutex doneMutex;
  std::condition_variable doneWake;
  bool done = false;
  QEventLoop loop;
  // Lives in the calling thread, so the queued quit is delivered there. If it is destroyed first,
  // Qt drops the pending call.
  QObject guard;
  {
    std::lock_guard lock(FMutex);
    FQueue.push_back([&] {
      iWork();
      // Queued: the loop below may not run yet, and it quits once it does.
      if (wait)
        QMetaObject::invokeMethod(
            &guard, [&loop] { loop.quit(); }, Qt::QueuedConnection);
      // Told under the lock: the waiting side may return, and free all this, the moment it sees
      // the flag.
      std::lock_guard l(doneMutex);
      done = true;
      doneWake.notify_all();
    });
  }
  FWake.notify_all();
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
  }
  // The quit is posted before done is set, so the event loop can end while the closure is still
  // finishing. Returning then would free variables it still uses; this wait prevents that.
  std::unique_lock l(doneMutex);
  doneWake.wait(l, [&] { return done; });
}

bool TSqlConnection::Open(const sqljoin::TConnectionSettings& iSettings, const QString& iPassword, int iTimeout,
                          QString& oError) {
  Close();
  bool ok = false;
  Call([&] {
    QSqlDatabase db = QSqlDatabase::contains(FName) ? QSqlDatabase::database(FName, false)
                                                    : QSqlDatabase::addDatabase(DriverOf(iSettings.Provider), FName);
    if (!db.isValid()) {
      oError = QString("The database driver %1 is not available.").arg(DriverOf(iSettings.Provider));
      QSqlDatabase::removeDatabase(FName);
      return;
    }
    QStringList options;
    switch (iSettings.Provider) {
      case sqljoin::cpSQLite:
        db.setDatabaseName(QString::fromStdString(iSettings.Database));
        // The SQLite option counts milliseconds, so 5 seconds become 5000; the options of the
        // other two drivers take seconds.
        if (iTimeout > 0) options << QString("QSQLITE_BUSY_TIMEOUT=%1").arg(iTimeout * 1000);
        break;
      case sqljoin::cpPostgreSQL:
        db.setHostName(QString::fromStdString(iSettings.Host));
        // Port 0 means none was given and leaves the driver's default in force.
        if (iSettings.Port) db.setPort(iSettings.Port);
        db.setDatabaseName(QString::fromStdString(iSettings.Database));
        db.setUserName(QString::fromStdString(iSettings.User));
        db.setPassword(iPassword);
        if (iTimeout > 0) options << QString("connect_timeout=%1").arg(iTimeout);
        break;
      case sqljoin::cpODBC: {
        QString odbc = QString::fromStdString(iSettings.Odbc);
        if (!iPassword.isEmpty()) {
          const sqljoin::TConnectionPair pwd{"PWD", iPassword.toStdString()};
          odbc += (odbc.isEmpty() ? "" : ";") + QString::fromStdString(sqljoin::WriteConnectionPairs({pwd}));
        }
        db.setDatabaseName(odbc);
        if (iTimeout > 0) options << QString("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(iTimeout);
        break;
      }
    }
    // Qt reads these options while opening, so they have to be set before open().
    db.setConnectOptions(options.join(';'));
    ok = db.open();
    if (!ok) oError = ErrorText(db.lastError());
    // The password is not kept with the connection once it is used.
    db.setPassword(QString());
  });
  FProvider = iSettings.Provider;
  FOpen = ok;
  return ok;
}

void TSqlConnection::Close() {
  if (!FOpen) return;
  Call([&] {
    {
      // The handle lives in a block of its own: removeDatabase expects that no QSqlDatabase copy
      // of the connection is still in use.
      QSqlDatabase db = QSqlDatabase::database(FName, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(FName);
  });
  FOpen = false;
}

bool TSqlConnection::Tables(bool iSystem, QStringList& oTables, QString& oError) {
  oTables.clear();
  if (!FOpen) return false;
  bool ok = true;
  Call([&] {
    QSqlDatabase db = QSqlDatabase::database(FName, false);
    if (FProvider == sqljoin::cpPostgreSQL) {
      QSqlQuery q(db);
      q.setForwardOnly(true);
      // Read from the information schema because the names need their schema in front, and one
      // query gives both tables and views.
      ok = q.exec(
          "SELECT table_schema, table_name, table_type FROM information_schema.tables "
          "ORDER BY table_schema, table_name");
      if (!ok) {
        oError = ErrorText(q.lastError());
        return;
      }
      while (q.next()) {
        const QString schema = q.value(0).toString(), type = q.value(2).toString();
        const bool system = schema == "pg_catalog" || schema == "information_schema";
        if (system && !iSystem) continue;
        // Outside the system schemas only ordinary tables and views are listed; other kinds, such
        // as foreign tables, are left out.
        if (!system && type != "BASE TABLE" && type != "VIEW") continue;
        oTables << (schema.isEmpty() ? q.value(1).toString() : schema + "." + q.value(1).toString());
      }
      return;
    }
    oTables = db.tables(QSql::Tables) + db.tables(QSql::Views);
    if (iSystem) oTables += db.tables(QSql::SystemTables);
    if (db.lastError().isValid()) {
      ok = false;
      oError = ErrorText(db.lastError());
    }
  });
  return ok;
}

bool TSqlConnection::Columns(const QString& iTable, QStringList& oColumns, QString& oError) {
  oColumns.clear();
  if (!FOpen) return false;
  // Split at the first dot: "shop.Orders" gives shop and Orders, "a.b.c" gives a and "b.c".
  const int dot = iTable.indexOf('.');
  const QString schema = dot < 0 ? QString() : iTable.left(dot), table = dot < 0 ? iTable : iTable.mid(dot + 1);
  bool ok = true;
  Call([&] {
    QSqlDatabase db = QSqlDatabase::database(FName, false);
    if (FProvider == sqljoin::cpPostgreSQL) {
      QSqlQuery q(db);
      q.setForwardOnly(true);
      q.prepare(dot < 0 ? "SELECT column_name FROM information_schema.columns WHERE table_name = ? "
                          "ORDER BY table_schema, ordinal_position"
                        : "SELECT column_name FROM information_schema.columns WHERE table_name = ? "
                          "AND table_schema = ? ORDER BY ordinal_position");
      q.addBindValue(table);
      if (dot >= 0) q.addBindValue(schema);
      ok = q.exec();
      if (!ok) oError = ErrorText(q.lastError());
      while (ok && q.next()) oColumns << q.value(0).toString();
      return;
    }
    // SQLite is asked for the bare table name, so "main.Customers" looks up Customers; ODBC gets
    // the name as it was passed.
    const QSqlRecord record = db.record(FProvider == sqljoin::cpSQLite ? table : iTable);
    for (int i = 0; i < record.count(); ++i) oColumns << record.fieldName(i);
    if (db.lastError().isValid()) {
      ok = false;
      oError = ErrorText(db.lastError());
    }
  });
  return ok;
}

bool TSqlConnection::Query(const TSqlStatement& iStatement, int iMaxRecords, TSqlResult& oResult, QString& oError) {
  oResult = TSqlResult();
  if (!FOpen) {
    oError = "Not connected.";
    return false;
  }
  bool ok = false;
  Call([&] {
    QSqlDatabase db = QSqlDatabase::database(FName, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Exec(q, iStatement)) {
      oError = ErrorText(q.lastError());
      return;
    }
    // The columns as the driver reports them once the first row is there (SQLite types an
    // expression by its first value).
    bool more = q.next();
    const QSqlRecord record = q.record();
    std::vector<TColumnKind> kinds;
    std::vector<int> types;
    for (int i = 0; i < record.count(); ++i) {
      const QSqlField f = record.field(i);
      // Without a first row a null value is passed, so the declared type decides and an empty
      // result still has its fields.
      const int type = TypeOf(f, more ? q.value(i) : QVariant(), FProvider);
      const TColumnKind k = KindOf(type, FProvider);
      kinds.push_back(k);
      types.push_back(type);
      // Dates and blobs are ftString too, so the class name is checked as well: only real text
      // columns carry a length, and 0 stands for none reported.
      const int size =
          k.Type == client::ftString && f.length() > 0 && std::string_view(k.ClassName) == "TWideStringField"
              ? f.length()
              : 0;
      oResult.Fields.push_back({f.name(), k.ClassName, size});
      oResult.Table.AddField({f.name().toStdString(), k.Type});
    }
    client::TRecordAppender append(oResult.Table);
    std::string utf8;
    const int columns = int(kinds.size());
    for (int row = 0; more && (iMaxRecords <= 0 || row < iMaxRecords); ++row, more = q.next()) {
      for (int c = 0; c < columns; ++c) {
        const QVariant v = q.value(c);
        if (v.isNull()) {
          append.Null(c);
          continue;
        }
        switch (kinds[std::size_t(c)].Type) {
          case client::ftBoolean: {
            const std::uint8_t b = v.toBool();
            append.Fixed(c, &b, 1);
            break;
          }
          case client::ftInteger: {
            const std::int32_t i = v.toInt();
            append.Fixed(c, &i, 4);
            break;
          }
          case client::ftInt64: {
            // A text in a number column (SQLite keeps what it is given) is no number: Null.
            bool ok = true;
            // The flag separates a real 0 from a failed conversion: 'abc' would otherwise be
            // stored as 0.
            const std::int64_t i = v.toLongLong(&ok);
            if (ok)
              append.Fixed(c, &i, 8);
            else
              append.Null(c);
            break;
          }
          case client::ftDouble: {
            bool ok = true;
            const double d = v.toDouble(&ok);
            if (ok)
              append.Fixed(c, &d, 8);
            else
              append.Null(c);
            break;
          }
          default: {
            const int type = types[std::size_t(c)];
            if (type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime)
              append.Text(c, TimeText(v, type));
            else if (type == QMetaType::QByteArray) {
              // Blob bytes go in unchanged, without a conversion to UTF-8: x'4142' reads as AB.
              const QByteArray bytes = v.toByteArray();
              append.Text(c, std::string_view(bytes.constData(), std::size_t(bytes.size())));
            } else {
              Utf8(v.toString(), utf8);
              append.Text(c, utf8);
            }
          }
        }
      }
      append.End();
    }
    // next() returns false both at the end of the rows and on a failure, so the error has to be
    // asked for after the loop.
    if (q.lastError().isValid()) {
      oError = ErrorText(q.lastError());
      return;
    }
    oResult.Table.Compact();
    ok = true;
  });
  // Rows read before a failure are thrown away; the caller gets a whole result or an empty one.
  if (!ok) oResult = TSqlResult();
  return ok;
}

bool TSqlConnection::Execute(const TSqlStatement& iStatement, QString& oError) {
  if (!FOpen) {
    oError = "Not connected.";
    return false;
  }
  bool ok = false;
  Call([&] {
    QSqlQuery q(QSqlDatabase::database(FName, false));
    ok = Exec(q, iStatement);
    if (!ok) oError = ErrorText(q.lastError());
  });
  return ok;
}

}  // namespace zelq::studio
