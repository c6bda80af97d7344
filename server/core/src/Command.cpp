/*
 * Takes one request from its text lines to its reply. Declarations say what a command needs, which
 * lock it takes and which parameters it accepts, and the TCommand functions work from them. Check
 * comes first: it finds the session, tests the rights and brings the input lines into normal form.
 * LockDatabase or TryLockDatabase then relies on the database found there, Run executes the body
 * and adds statistic and log, and UnlockDatabase gives the lock back. Failures are answered
 * through FOutput, whose first line decides between success and error.
 */
#include "zelq/core/Command.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Database.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace {

// Commands keep only the address of their declaration, so this one is a static that lives until
// the program ends.
const TCommandDeclaration& BareDeclaration() {
  static const TCommandDeclaration declaration("", "", kUnlisted, dlNone, ckNone, {}, {}, nullptr);
  return declaration;
}

}  // namespace

// Numbering starts at 1: prefix FIELD with count 3 gives FIELD1, FIELD2 and FIELD3. A count of
// zero or less gives an empty group.
TParameterGroup NumberedParameters(std::string_view iPrefix, int iCount, TParameterKind iKind,
                                   TParameterProperties iProperties) {
  TParameterGroup group;
  for (int i = 1; i <= iCount; ++i) group.Items.emplace_back(std::string(iPrefix) + std::to_string(i), iKind, iProperties);
  return group;
}

// A group is spread out in place, so the declaration ends up with one flat list in the order of
// its row.
void TParameterPiece::AppendTo(std::vector<TCommandParameter>& ioList) const {
  if (FGroup)
    ioList.insert(ioList.end(), FGroup->Items.begin(), FGroup->Items.end());
  else
    ioList.push_back(FOne);
}

TCommandDeclaration::TCommandDeclaration(const char* iName, const char* iGroup, bool iListed, TDatabaseLock iLock,
                                         TCommandKind iKind, TCommandNeeded iNeeds,
                                         std::initializer_list<TParameterPiece> iParameters, TCommandHandler iHandler,
                                         TUnexpectedID iErrorID)
    : Name(iName),
      Group(iGroup),
      Listed(iListed),
      Lock(iLock),
      Kind(iKind),
      Needs(iNeeds),
      Handler(iHandler),
      ErrorID(iErrorID) {
  // The session parameter comes from the needs, so a row does not list it itself. Without it the
  // UID line, which stays in the input, would be refused by Check as a wrong parameter.
  if (iNeeds.Has(cnUID)) Parameters.emplace_back("UID", pkString, TParameterProperties{ppNeeded, ppUnique, ppUpper});
  for (const auto& piece : iParameters) piece.AppendTo(Parameters);
}

// Gives null for a declaration without a handler, so callers must test the result.
std::unique_ptr<TCommand> TCommandDeclaration::Create(TCommandFormat iFormat) const {
  return Handler ? Handler(*this, iFormat) : nullptr;
}

// Compares names exactly, case included. The pointer leads into Parameters and holds only while
// that list is unchanged.
const TCommandParameter* TCommandDeclaration::FindParameter(std::string_view iName) const {
  for (const auto& p : Parameters)
    if (p.Name() == iName) return &p;
  return nullptr;
}

// The clock starts here, so the reported time also covers checks and waiting for a lock. FSink
// points at a member of this same object, and the declaration is held by address and must outlive
// the command.
TCommand::TCommand(const TCommandDeclaration& iDeclaration, TCommandFormat iFormat)
    : FDeclaration(&iDeclaration),
      FFormat(iFormat),
      FStart(std::chrono::steady_clock::now()),
      FSink(iFormat == cfJSON ? static_cast<IReplySink*>(&FJSONRecords) : &FStream) {}

TCommand::TCommand(TCommandFormat iFormat) : TCommand(BareDeclaration(), iFormat) {}

TCommand::~TCommand() = default;

void TCommand::Run(TUnexpectedID iRoadID) {
  // The caller's id serves only rows without their own: such a row run with ueTCPCommand reports
  // 1247.
  const TUnexpectedID id = FDeclaration->ErrorID != ueNone ? FDeclaration->ErrorID : iRoadID;
  GuardedRun(*this, id, [this] {
    // A fault noted earlier is raised in place of the body, inside the guard like the body's own
    // exceptions. The exchange empties it, so it is raised once.
    if (!FBodyFault.empty()) throw std::runtime_error(std::exchange(FBodyFault, {}));
    Body();
  });
  // A body that gave up halfway through its table (an error caught inside an operation)
  // must not leave readers a count that does not match what follows.
  if (FSink->TableOpen()) FSink->DiscardTable();
  // Must precede SetLog, which copies the statistic lines into the record.
  SetStatistic();
  GuardedRun(*this, id, [this] { SetLog(); });
}

bool IsSecretParameter(std::string_view iName) {
  const std::string name = UpperTrim(iName);
  // NEW and OLD carry the passwords of EDIT PASSWORD; no other word's value is worth the
  // risk of telling them apart wrongly.
  return name == "UID" || name == "PASSWORD" || name == "NEW" || name == "OLD";
}

bool IsSecretLine(std::string_view iLine) { return IsSecretParameter(LineName(iLine)); }

// A secret line is cut down to its name, so "password=abc" is shown as "PASSWORD". Check uses this
// for the lines it quotes in error replies.
std::string ShownLine(std::string_view iLine) {
  return IsSecretLine(iLine) ? UpperTrim(LineName(iLine)) : std::string(iLine);
}

// Runs before Check has normalised the lines, so names may still have any case and blanks around
// them. Index 0 is the command itself, hence the searches from 1.
bool TCommand::CheckSession() {
  const TCommandNeeded needed = Needed();
  if (!needed.Has(cnUID)) {
    // A session line sent with a command that needs none is dropped before the check.
    for (std::size_t i = 1; i < FInput.Count(); ++i)
      if (SameText(Trim(LineName(FInput[i])), "UID")) {
        FInput.Delete(i);
        break;
      }
    return true;
  }
  const int index = FInput.IndexOfName("UID", 1);
  FUID = index >= 0 ? UpperTrim(LineValue(FInput[index])) : std::string();
  if (index < 0) {
    // The name may carry blanks around it; look again the slow way.
    for (std::size_t i = 1; i < FInput.Count(); ++i)
      if (SameText(Trim(LineName(FInput[i])), "UID")) {
        FUID = UpperTrim(LineValue(FInput[i]));
        break;
      }
  }
  if (FUID.empty()) {
    FOutput.Error(errors::kNoUID);
    return false;
  }
  ISessionDirectory* sessions = FContext ? FContext->SessionDirectory() : nullptr;
  std::shared_ptr<TSession> session;
  TSessionLookup found = slNotFound;
  // The failure is answered inside the handler because UnexpectedError looks at the exception
  // being handled to recognise a memory refusal.
  try {
    if (sessions) found = sessions->FindSession(FUID, FClientIP, FServerIP, FServerPort, session);
  } catch (const std::exception& e) {
    UnexpectedError(e.what(), ueSessionCheck);
    return false;
  }
  // A refusal ends here without an error line, unlike a session that is not found.
  if (found == slRefused) return false;
  // Without a context or directory the result is still slNotFound, so that case gets the same
  // answer as an unknown id.
  if (found != slFound || !session) {
    FOutput.Error(errors::kNotConnected);
    return false;
  }
  FConnection = session;
  FDatabase = session->SessionDatabase();
  FUser = session->SessionUser();
  return true;
}

// The first failure is answered and ends the check, so parameters are looked at only after
// session, database and rights have passed. A session without a user fails each of the rights
// tests.
bool TCommand::Check() {
  if (!CheckSession()) return false;
  const TCommandNeeded needed = Needed();
  if (needed.Has(cnDatabase) && !FDatabase) {
    FOutput.Error(errors::kDatabaseNotSelected);
    return false;
  }
  if (needed.Has(cnSys) && !(FUser && FUser->IsSys())) {
    FOutput.Error(errors::kNotConnectedAsSys);
    return false;
  }
  if (needed.Has(cnAdmin) && !(FUser && FUser->IsAdmin())) {
    FOutput.Error(errors::kUserIsNotAdministrator);
    return false;
  }
  if (needed.Has(cnDesigner) && !(FUser && FUser->IsDesigner())) {
    FOutput.Error(errors::kUserIsNotDesigner);
    return false;
  }
  for (std::size_t n = FInput.Count(); n-- > 0;) {
    // The value keeps its blanks here: text parameters take them as they come, all other
    // kinds trim by their own declaration.
    std::string& line = FInput[n];
    if (n == 0) {
      line = UpperCase(Trim(line));
      continue;
    }
    // Only the first "=" separates, so a value may contain more of them: " a = b=c" becomes "A=
    // b=c".
    const auto p = line.find('=');
    if (p == std::string::npos) {
      // Gives every parameter line a "=", which the loop below relies on to cut out the name. A
      // blank line becomes "=" and is then answered as an empty parameter.
      line = UpperTrim(line) + "=";
      continue;
    }
    // Most names come upper-cased and without blanks: the line is then already what the
    // normalising makes of it.
    const std::string_view name = std::string_view(line).substr(0, p);
    const bool normal = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return static_cast<unsigned char>(c) > 32 && !(c >= 'a' && c <= 'z');
    });
    // The name is a view into the line. The new text is complete before it is assigned, and the
    // view must not be used afterwards.
    if (!normal) line = UpperTrim(name) + "=" + line.substr(p + 1);
  }
  const std::vector<TCommandParameter>& parameters = Parameters();
  // Which declared parameters the request has given; a command is checked once.
  std::vector<bool> found(parameters.size(), false);
  // The list's size stands for "no match yet": with 3 parameters it starts at 3, and the first
  // line searches from index 0.
  std::size_t last = parameters.size();  // lines of a batch name the same parameter
  std::string error;
  for (std::size_t i = 1; i < FInput.Count(); ++i) {
    std::string& line = FInput[i];
    const std::string_view name = std::string_view(line).substr(0, line.find('='));
    // Accepted by every command, declared or not, any number of times and without a check of its
    // value.
    if (name == "COMMENT") continue;
    if (name.empty()) {
      FOutput.Error(errors::kParameterIsEmpty);
      FOutput.Value("Parameter", ShownLine(line));
      return false;
    }
    std::size_t index = last;
    if (index == parameters.size() || parameters[index].Name() != name) {
      index = 0;
      while (index < parameters.size() && parameters[index].Name() != name) ++index;
    }
    if (index == parameters.size()) {
      FOutput.Error(errors::kWrongParameter);
      FOutput.Value("Parameter", ShownLine(line));
      return false;
    }
    last = index;
    const TCommandParameter& parameter = parameters[index];
    if (parameter.Properties().Has(ppUnique) && found[index]) {
      FOutput.Error(errors::kNotUnique);
      FOutput.Value("Parameter", ShownLine(line));
      return false;
    }
    // The parameter rewrites the line in place only on success.
    if (!parameter.CheckParameter(line, error)) {
      FOutput.Error(error);
      FOutput.Value("Parameter", ShownLine(line));
      return false;
    }
    found[index] = true;
  }
  // All missing names are gathered into one answer, such as "NAME,TYPE", instead of stopping at
  // the first.
  std::string missing;
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].Properties().Has(ppNeeded) && !found[i]) {
      if (!missing.empty()) missing += ",";
      missing += parameters[i].Name();
    }
  if (!missing.empty()) {
    FOutput.Error(errors::kParameterNeeded);
    FOutput.Value("Parameter", missing);
    return false;
  }
  return true;
}

// True also when there is nothing to lock. The reset forgets a lock still held, so UnlockDatabase
// must come before a second call.
bool TCommand::LockDatabase() {
  FLockTaken = dlNone;
  const TDatabaseLock lock = DatabaseLock();
  if (lock == dlNone || !FDatabase) return true;
  const bool entered = lock == dlRead ? FDatabase->Lock().BeginRead() : FDatabase->Lock().BeginWrite();
  if (entered) {
    FLockTaken = lock;
    FLockedDatabase = FDatabase;
  }
  return entered;
}

// The callback goes to the lock alone. With nothing to lock it is dropped uncalled, and the caller
// goes on at once.
TLockTry TCommand::TryLockDatabase(std::function<void()> iWhenFree) {
  FLockTaken = dlNone;
  const TDatabaseLock lock = DatabaseLock();
  if (lock == dlNone || !FDatabase) return TLockTry::Entered;
  const TLockTry result = lock == dlRead ? FDatabase->Lock().TryBeginRead(std::move(iWhenFree))
                                         : FDatabase->Lock().TryBeginWrite(std::move(iWhenFree));
  if (result == TLockTry::Entered) {
    FLockTaken = lock;
    FLockedDatabase = FDatabase;
  }
  return result;
}

void TCommand::UnlockDatabase() {
  // The database may have been dropped by the run (unload); the lock we took is left on
  // the object we took it from.
  if (FLockTaken == dlNone) return;
  if (FLockedDatabase) {
    if (FLockTaken == dlRead)
      FLockedDatabase->Lock().EndRead();
    else
      FLockedDatabase->Lock().EndWrite();
  }
  // Clearing the mode makes a second unlock do nothing; dropping the pointer ends this command's
  // hold on the database.
  FLockTaken = dlNone;
  FLockedDatabase.reset();
}

void TCommand::SetStatistic() {
  // Fractions are cut off, so 1.9 milliseconds are reported as 1. The steady clock is unaffected
  // by changes to the system time.
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FStart).count();
  FStatistic.Value("Server Milliseconds", static_cast<std::int64_t>(ms));
  FStatistic.Sort();
}

// Secret lines of input and output are left out whole, name included. The connection section
// appears only when a session was found, and the database handed to the log may be null.
void TCommand::SetLog() {
  ICommandLog* log = FContext ? FContext->CommandLog() : nullptr;
  const TCommandKind kind = Kind();
  if (!log || kind == ckNone || !log->IsLogged(kind)) return;
  std::vector<std::string> record;
  if (FConnection) {
    record.push_back("[Connection]");
    record.push_back("  ClientIP=" + FConnection->SessionClientIP());
    record.push_back("  ServerIP=" + FConnection->SessionServerIP());
    record.push_back("  ServerPort=" + std::to_string(FConnection->SessionServerPort()));
    if (FUser) record.push_back("  User=" + FUser->UserName());
  }
  record.push_back("[Input]");
  for (const auto& l : FInput.Lines())
    if (!l.empty() && !IsSecretLine(l)) record.push_back("  " + l);
  record.push_back("[Output]");
  for (const auto& l : FOutput.Lines())
    if (!l.empty() && !IsSecretLine(l)) record.push_back("  " + l);
  record.push_back("[Statistic]");
  for (const auto& l : FStatistic.Lines())
    if (!l.empty()) record.push_back("  " + l);
  record.push_back("");
  log->Add(FDatabase.get(), kind, record);
}

void TCommand::SetContext(TServerContext* iContext) {
  FContext = iContext;
  TMemoryPool* pool = iContext ? &iContext->MemoryPool() : nullptr;
  // Both sinks get the pool, whichever the format chose; a null context takes it away from both.
  FStream.SetPool(pool);
  FJSONRecords.SetPool(pool);
}

namespace {

// The pool's size in MiB when the exception being handled is the pool's refusal.
std::optional<std::int64_t> ServerMemoryRefused() {
  const std::exception_ptr e = std::current_exception();
  if (!e) return std::nullopt;
  try {
    std::rethrow_exception(e);
  } catch (const TServerMemoryError& refused) {
    return refused.Limit() >> 20;
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

void TCommand::UnexpectedError(std::string_view iText, TUnexpectedID iID) {
  // The server's memory refused mid-way is no fault: the request is answered as refused.
  if (const auto limit = ServerMemoryRefused()) {
    FSink->DiscardTable();
    // No part of a refused table is answered.
    if (FSink == &FJSONRecords) FJSONRecords.TakeText();
    FOutput.Clear();
    FOutput.Error(errors::kNotEnoughServerMemory);
    FOutput.Value("MaxServerMemory", *limit);
    return;
  }
  // The report is built aside because it quotes the output gathered so far, which it then
  // replaces. Its first line is not "OK", so Success gives false.
  std::vector<std::string> lines;
  lines.push_back("Unexpected error. Please copy this message and send it to the support.");
  lines.push_back("");
  lines.push_back("[ID]");
  lines.push_back("  " + std::to_string(iID));
  lines.push_back("[Error]");
  lines.push_back("  " + std::string(iText));
  lines.push_back("[Input]");
  for (const auto& l : FInput.Lines())
    if (!IsSecretLine(l)) lines.push_back("  " + l);
  if (!FOutput.Empty()) {
    lines.push_back("[Output]");
    for (const auto& l : FOutput.Lines())
      if (!IsSecretLine(l)) lines.push_back("  " + l);
  }
  if (!FStatistic.Empty()) {
    lines.push_back("[Statistic]");
    for (const auto& l : FStatistic.Lines()) lines.push_back("  " + l);
  }
  FOutput.Assign(std::move(lines));
  // A result table cut short would leave readers out of step with its count.
  FSink->DiscardTable();
}

// Changes an empty output: it receives a line, so the reply is not left without text.
bool TCommand::Success() {
  if (FOutput.Empty()) {
    FOutput.Add("Output is empty");
    return false;
  }
  return FOutput[0] == "OK";
}

// For code that cannot work without a server; it throws until SetContext has been given one.
TServerContext& TCommand::Context() const {
  if (!FContext) throw std::logic_error("The command belongs to no server.");
  return *FContext;
}

// The result is always false, so a caller can answer and leave in one return statement. With an
// empty key the value is not written either.
bool Fail(TCommand& iCommand, std::string_view iError, std::string_view iKey, std::string_view iValue) {
  iCommand.Output().Error(iError);
  if (!iKey.empty()) iCommand.Output().Value(iKey, iValue);
  return false;
}

// With a null command nothing is recorded, and the caller learns of the failure only from the
// result.
bool Fail(TCommand* iCommand, std::string_view iError, std::string_view iKey, std::string_view iValue) {
  return iCommand ? Fail(*iCommand, iError, iKey, iValue) : false;
}

}  // namespace zelq::core
