#pragma once
// One request being executed, from its creation by the command table until the listener
// has sent its reply. Owns its line lists and its reply; points at the declaration row of
// its word, which outlives it; shares the session, database and user it found. A command is
// used by one thread only.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/CommandArguments.h"
#include "zelq/core/CommandDeclaration.h"
#include "zelq/core/CommandParameter.h"
#include "zelq/core/CommandServices.h"
#include "zelq/core/CommandStream.h"
#include "zelq/core/CommandStrings.h"
#include "zelq/core/Lock.h"
#include "zelq/core/Set.h"
#include "zelq/core/UnexpectedErrors.h"

namespace zelq::core {

class TDatabase;
class TServerContext;

class TCommand {
public:
  // A command of a declared word; the row outlives the command.
  TCommand(const TCommandDeclaration& iDeclaration, TCommandFormat iFormat);
  // A bare command that declares nothing: operations run in-process and tests use it.
  explicit TCommand(TCommandFormat iFormat);
  virtual ~TCommand();
  TCommand(const TCommand&) = delete;
  TCommand& operator=(const TCommand&) = delete;

  // Runs the word's body, then always adds the statistic and writes the log record. An
  // exception escaping the body is answered with the row's id, or iRoadID when it has none.
  void Run(TUnexpectedID iRoadID = ueTCPCommand);
  // Makes the next body throw at its start with iWhat: how tests prove the guard of every word.
  void FailBodyForTest(std::string iWhat) { FBodyFault = std::move(iWhat); }

  bool Check();
  bool LockDatabase();
  // LockDatabase without waiting: Parked keeps iWhenFree on the database's lock (TLock).
  TLockTry TryLockDatabase(std::function<void()> iWhenFree);
  void UnlockDatabase();
  void SetStatistic();
  void SetLog();
  void UnexpectedError(std::string_view iText, TUnexpectedID iID);

  // The result table: the only way an answer writes one is a record writer made from the
  // answer's schema (ReplyWriter.h), which counts and checks what it writes.
  template <std::size_t N>
  TRecordWriter Records(const TReplySchema<N>& iSchema, TRecordsStatistic iWithStatistic = rsStatistic) {
    return TRecordWriter(*FSink, FStatistic, iSchema, iWithStatistic);
  }
  TRecordWriter Records(std::span<const TFieldSchema> iSchema, TRecordsStatistic iWithStatistic = rsStatistic) {
    return TRecordWriter(*FSink, FStatistic, iSchema, iWithStatistic);
  }

  bool Success();

  // What the word's row declares.
  const TCommandDeclaration& Declaration() const { return *FDeclaration; }
  TCommandNeeded Needed() const { return FDeclaration->Needs; }
  TCommandKind Kind() const { return FDeclaration->Kind; }
  TDatabaseLock DatabaseLock() const { return FDeclaration->Lock; }
  const std::vector<TCommandParameter>& Parameters() const { return FDeclaration->Parameters; }

  TCommandFormat Format() const { return FFormat; }
  // The server whose listener made the command (set before the check); a bare command
  // without one finds no session and logs nothing, and Context() throws for it.
  TServerContext& Context() const;
  bool HasContext() const { return FContext != nullptr; }
  // Also the pool the reply draws from.
  void SetContext(TServerContext* iContext);
  const std::string& UID() const { return FUID; }
  const std::string& ClientIP() const { return FClientIP; }
  void SetClientIP(std::string iIP) { FClientIP = std::move(iIP); }
  const std::string& ServerIP() const { return FServerIP; }
  void SetServerIP(std::string iIP) { FServerIP = std::move(iIP); }
  std::int32_t ServerPort() const { return FServerPort; }
  void SetServerPort(std::int32_t iPort) { FServerPort = iPort; }
  const std::shared_ptr<TSession>& Connection() const { return FConnection; }
  void SetConnection(std::shared_ptr<TSession> iSession) { FConnection = std::move(iSession); }
  const std::shared_ptr<TDatabase>& Database() const { return FDatabase; }
  void SetDatabase(std::shared_ptr<TDatabase> iDatabase) { FDatabase = std::move(iDatabase); }
  const std::shared_ptr<TUserBase>& User() const { return FUser; }
  void SetUser(std::shared_ptr<TUserBase> iUser) { FUser = std::move(iUser); }
  std::chrono::steady_clock::time_point Start() const { return FStart; }
  // How long the reply is held back (a refused log-on); the listeners wait without a thread.
  std::chrono::milliseconds ReplyDelay() const { return FReplyDelay; }
  void SetReplyDelay(std::chrono::milliseconds iDelay) { FReplyDelay = iDelay; }

  TCommandStrings& Input() { return FInput; }
  const TCommandStrings& Input() const { return FInput; }
  TCommandStrings& Output() { return FOutput; }
  TCommandStrings& Statistic() { return FStatistic; }
  TCommandStream& Stream() { return FStream; }
  // The result table of the text form (HTTP).
  TJSONRecords& JSONRecords() { return FJSONRecords; }
  const std::vector<std::string>& Fields() const { return FJSONRecords.Fields(); }
  const std::vector<std::string>& Kinds() const { return FJSONRecords.Kinds(); }

  // The value of the first input line with that name (empty when there is none).
  std::string Value(std::string_view iName) const { return FInput.Values(iName); }
  bool BoolValue(std::string_view iName) const { return FInput.Values(iName) == "TRUE"; }


protected:
  // What the word does; a handler class overrides it. Model operations report their
  // failures in Output; an exception escaping here is answered as an unexpected error.
  virtual void Body() {}

private:
  bool CheckSession();

  const TCommandDeclaration* FDeclaration;
  TServerContext* FContext = nullptr;
  std::string FBodyFault;
  TCommandFormat FFormat;
  std::string FUID;
  std::string FClientIP;
  std::string FServerIP;
  std::int32_t FServerPort = 0;
  std::shared_ptr<TSession> FConnection;
  std::shared_ptr<TDatabase> FDatabase;
  std::shared_ptr<TUserBase> FUser;
  std::chrono::steady_clock::time_point FStart;
  std::chrono::milliseconds FReplyDelay{0};
  TCommandStrings FInput;
  TCommandStrings FOutput;
  TCommandStrings FStatistic;
  TCommandStream FStream;
  TJSONRecords FJSONRecords;
  IReplySink* FSink;  // the table's wire format, chosen once
  TDatabaseLock FLockTaken = dlNone;
  std::shared_ptr<TDatabase> FLockedDatabase;  // the database whose lock we hold
};

// Secrets (session ids and passwords) never reach a reply or a log: a line that names one is
// shown by its name alone.
bool IsSecretParameter(std::string_view iName);
bool IsSecretLine(std::string_view iLine);
std::string ShownLine(std::string_view iLine);

// Runs iWork; an exception escaping it is answered as the unexpected error iID, so nothing
// crosses the edge. True when iWork ended normally.
template <typename TWork>
bool GuardedRun(TCommand& iCommand, TUnexpectedID iID, TWork&& iWork) {
  try {
    iWork();
    return true;
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), iID);
  } catch (...) {
    iCommand.UnexpectedError("Unknown exception.", iID);
  }
  return false;
}

// The one refusal of every layer: the error line, then the value that caused it as a line
// of its own when a key is given (Key=Value). Always false, so that a check ends with it:
// `return Fail(iCommand, errors::kTableNotFound, "Table", name);`. A null command (a check run
// without a request) writes nothing.
bool Fail(TCommand& iCommand, std::string_view iError, std::string_view iKey = {}, std::string_view iValue = {});
bool Fail(TCommand* iCommand, std::string_view iError, std::string_view iKey = {}, std::string_view iValue = {});

}  // namespace zelq::core
