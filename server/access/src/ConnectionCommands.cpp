// The bodies of CONNECT, SHOW CONNECTION and SHOW CONNECTIONS.
#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include "LogonFailures.h"
#include "zelq/access/Connection.h"
#include "zelq/access/PasswordHash.h"
#include "zelq/access/SessionSettings.h"
#include "zelq/access/User.h"
#include "zelq/base/ErrorTexts.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {

using namespace zelq::core;

namespace {

// SHOW CONNECTION answers who and where; SHOW CONNECTIONS puts the last request between them.
constexpr TReplySchema kConnectionWho({{"User", fkString}, {"UID", fkString}, {"Database", fkString}});
// Joined to the schema above with + at compile time, so the two SHOW replies share these columns.
// The values given to Add must keep the order of the joined schema.
constexpr TReplySchema kConnectionPeer({{"ClientIP", fkString},
                                        {"ServerIP", fkString},
                                        {"ServerPort", fkInteger},
                                        {"Sys", fkBoolean},
                                        {"Admin", fkBoolean},
                                        {"Designer", fkBoolean}});

// Counts the failure and sets the pause it earns as the reply's delay. Without a name the failure
// counts against the client address alone. Up to five counted failures give the base pause; the
// sixth gives one doubling, so twice the base, as far as the cap allows.
void Refuse(TLogonFailures& ioFailures, TCommand& iCommand, const std::string& iUser = {}) {
  iCommand.SetReplyDelay(ioFailures.Fail(iUser, iCommand.ClientIP()));
}

// Compares plain text, with the IPv6 loopback written out in full.
bool IsLocalAddress(const std::string& iAddress) { return iAddress == "127.0.0.1" || iAddress == "0:0:0:0:0:0:0:1"; }

// What FindLogonUser copies out while it holds the rights lock, so that Connect can go on after
// the lock is released. The shared pointer keeps the user object alive during a domain log-on,
// even if the user is deleted meanwhile.
struct TLogonUser {
  std::shared_ptr<TUser> User;
  bool Sys = false;
  std::string Name;
  std::string Domain;
};

// Finds the user under the rights lock (the log-on holds no database lock) and checks a
// password user's password there; a domain user's domain log-on is made afterwards,
// outside every lock.
bool FindLogonUser(const TSessionSettings& iSettings, const TDatabase& iDatabase, const std::string& iName,
                   const std::string& iPassword, TLogonUser& oUser, bool& oPasswordChecked) {
  // The flag and the result belong together: a true result with the flag still false means that
  // the user exists but the password has not been tested yet, and the caller must do so.
  oPasswordChecked = false;
  const TUserList* users = UserListOf(iDatabase);
  if (!users) return false;
  std::shared_lock rights(iDatabase.Context().UserRightsLock());
  TUser* user = users->FindUser(iName);
  if (!user) return false;
  oUser.Sys = user->SysRight();
  // The Sys right is read first because it outweighs the inactive mark: an inactive user is
  // refused here only without it.
  if (!oUser.Sys && user->InactiveRight()) return false;
  oUser.User = users->SharedUser(user);
  oUser.Name = user->Name();
  oUser.Domain = user->Domain();
  // A Sys user's password goes to the check from the settings, not to the stored hash. With no
  // check set the log-on fails. The flag is set even if the user has a domain, so no domain log-on
  // follows.
  if (oUser.Sys) {
    const auto& check = iSettings.CheckSysPassword;
    oPasswordChecked = true;
    return check && check(iPassword);
  }
  // No domain means a password user. The user number is part of the hash, so it has to be passed
  // along with the password.
  if (oUser.Domain.empty()) {
    oPasswordChecked = true;
    return CheckPassword(iPassword, user->Number(), user->Password());
  }
  return true;
}

// After a domain log-on: the user must still be the same active member of the list.
bool StillLogonUser(const TDatabase& iDatabase, const TLogonUser& iUser) {
  const TUserList* users = UserListOf(iDatabase);
  if (!users) return false;
  std::shared_lock rights(iDatabase.Context().UserRightsLock());
  const TUser* user = users->FindUserNumber(iUser.User->Number());
  // Comparing the objects, not just the numbers, catches a user who was deleted and replaced by a
  // new one with the same number. The old object is still held by iUser, so its address cannot
  // have been reused. A changed domain also fails, since the password was tested against the
  // former one.
  return user == iUser.User.get() && !user->InactiveRight() && user->Domain() == iUser.Domain;
}

}  // namespace

// Runs in a fixed order: find the database, check the user, clear the failure counts, create the
// connection, then look again whether the database has stopped. Each refusal before the counts are
// cleared goes through Refuse and so delays its reply; later errors are not counted as failed
// log-ons.
void TConnectionList::Connect(TCommand& iCommand) {
  const std::string databaseName = iCommand.Value("DATABASE");
  const std::string userName = iCommand.Value("USER");
  std::string password = iCommand.Value("PASSWORD");
  // Overwrites the password on every way out of the function, early returns and exceptions
  // included. It is declared after the password and so destroyed before it, while the string still
  // exists.
  struct TForget {
    std::string& Text;
    ~TForget() { std::fill(Text.begin(), Text.end(), '\0'); }
  } forget{password};

  // The shared pointer keeps the database object alive to the end of the log-on, even if it is
  // unloaded meanwhile. A stopped database gets the same answer as an unknown one.
  const std::shared_ptr<TDatabase> database = FServer.Databases().FindDatabase(databaseName);
  if (!database || database->Lock().Stopped()) {
    iCommand.Output().Error(errors::kDatabaseNotFound);
    iCommand.Output().Value("Database", databaseName);
    Refuse(*FLogonFailures, iCommand);
    return;
  }

  TLogonUser logon;
  bool checked = false;
  bool accepted = FindLogonUser(FSettings, *database, userName, password, logon, checked);
  // Reached with no lock held, because the domain log-on may take long. The tests run from left to
  // right, so the user is looked up again after the domain has accepted the password, when a
  // change made during the wait can be seen.
  if (accepted && !checked) {
    const auto domainLogon = FSettings.DomainLogon;
    accepted =
        domainLogon && domainLogon->Logon(logon.Name, logon.Domain, password) && StillLogonUser(*database, logon);
  }
  // An unknown name, an inactive user, a wrong password and a failed domain log-on all end here
  // with the same error, so the reply does not tell which it was.
  if (!accepted) {
    iCommand.Output().Error(errors::kUserOrPasswordWrong);
    iCommand.Output().Value("User", userName);
    Refuse(*FLogonFailures, iCommand, userName);
    return;
  }
  // Tested after the password, so a remote client learns of this rule only once the password was
  // right. The refusal counts against the address, and earlier failures stay counted because
  // Succeed has not been reached.
  if (userName == "LOCAL" && !IsLocalAddress(iCommand.ClientIP())) {
    iCommand.Output().Error(errors::kUserLocalCanOnlyConnectFromLocalhost);
    Refuse(*FLogonFailures, iCommand);
    return;
  }

  // The password has been proved right by now, so both counts are cleared even if creating the
  // connection fails below.
  FLogonFailures->Succeed(userName, iCommand.ClientIP());
  DeleteInactive();
  const std::string uid =
      CreateConnection(iCommand.ClientIP(), iCommand.ServerIP(), iCommand.ServerPort(), database, logon.User);
  // An empty UID stands for a connection that was not created. This is no failed log-on, so the
  // reply gets no delay.
  if (uid.empty()) {
    iCommand.Output().Error(errors::kNotConnected);
    return;
  }
  // An unload that began meanwhile has removed the database's sessions already.
  if (database->Lock().Stopped()) {
    // The test comes after the connection has been created, which closes the gap: an unload that
    // stops the database after the first test but before this one would otherwise leave a session
    // behind.
    DeleteConnection(uid);
    iCommand.Output().Error(errors::kDatabaseNotFound);
    iCommand.Output().Value("Database", databaseName);
    return;
  }

  bool admin, designer;
  std::string worksheet;
  {
    // The rights may be changed by other requests, so they are copied under the lock. The block
    // ends before the reply is written, which keeps the lock short.
    std::shared_lock rights(database->Context().UserRightsLock());
    admin = logon.User->AdminRight();
    designer = logon.User->DesignerRight();
    worksheet = logon.User->CheckWorksheet();
  }
  static constexpr TReplySchema kSchema({{"User", fkString},
                                         {"UID", fkString},
                                         {"Domain", fkString},
                                         {"Database", fkString},
                                         {"Worksheet", fkString},
                                         {"ClientIP", fkString},
                                         {"ServerIP", fkString},
                                         {"ServerPort", fkInteger},
                                         {"Sys", fkBoolean},
                                         {"Admin", fkBoolean},
                                         {"Designer", fkBoolean},
                                         {"MinYear", fkInteger},
                                         {"MaxYear", fkInteger}});
  auto records = iCommand.Records(kSchema);
  // The user and database names go back as the client sent them, while the domain comes from the
  // user found. The year limits are fixed values.
  records.Add(userName, uid, logon.Domain, databaseName, worksheet, iCommand.ClientIP(), iCommand.ServerIP(),
              iCommand.ServerPort(), logon.Sys, admin, designer, 1990, 2100);
  records.Finish();
  iCommand.Output().OK();
}

void TConnectionList::ShowConnection(TCommand& iCommand) {
  try {
    TReadGuard guard(FLock);
    // If the list is stopping, the guard is not entered and the request ends without any output.
    if (!guard.Entered()) return;
    const auto& user = iCommand.User();
    static constexpr auto kSchema = kConnectionWho + kConnectionPeer;
    auto records = iCommand.Records(kSchema);
    // Shows the first eight characters of the UID, so that the reply does not hand out the whole
    // session key: "1234567890ab" becomes "12345678...". A shorter UID is shown whole before the
    // dots.
    records.Add(user ? user->UserName() : std::string(), iCommand.UID().substr(0, 8) + "...",
                iCommand.Database() ? iCommand.Database()->Name() : std::string(), iCommand.ClientIP(),
                iCommand.ServerIP(), iCommand.ServerPort(), user && user->IsSys(), user && user->IsAdmin(),
                user && user->IsDesigner());
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowConnection);
  }
}

void TConnectionList::ShowConnections(TCommand& iCommand) {
  try {
    // A stopping list answers nothing at all, not even the checks of the request. The
    // lines are read before the lock is taken, so the database list's lock is never
    // entered inside this one.
    if (FLock.Stopped()) return;
    std::shared_ptr<TDatabase> filter;
    // With several DATABASE values the last one counts, and a blank one takes back the filter set
    // before it. An unknown name ends the request at once, even if a valid one follows.
    for (const std::string_view value : TArguments(iCommand).All("DATABASE")) {
      if (Trim(value).empty()) {
        filter.reset();
        continue;
      }
      filter = FServer.Databases().FindDatabase(value);
      if (!filter) {
        iCommand.Output().Error(errors::kDatabaseNotFound);
        iCommand.Output().Value("Database", value);
        return;
      }
    }
    const TListingOptions options = ReadListingOptions(iCommand);
    const auto& user = iCommand.User();
    // Without the Sys right, a request that names no database is narrowed to its own, and naming a
    // different one is refused.
    if (!(user && user->IsSys())) {
      if (!filter)
        filter = iCommand.Database();
      else if (filter != iCommand.Database()) {
        iCommand.Output().Error(errors::kInvalidDatabase);
        return;
      }
    }
    TReadGuard guard(FLock);
    if (!guard.Entered()) return;
    static constexpr auto kSchema = kConnectionWho + TReplySchema({{"Last", fkString}}) + kConnectionPeer;
    auto records = iCommand.Records(kSchema);
    for (const auto& connection : FList) {
      // The limit counts records written, not connections looked at, so those skipped by the
      // filters do not use it up. Zero or less means no limit.
      if (options.MaxRecords > 0 && records.Records() >= options.MaxRecords) break;
      if (filter && connection->Database() != filter) continue;
      if (!connection->CheckFind(options.Find)) continue;
      const auto& owner = connection->User();
      // A connection without an owner is still listed, with an empty name and the three rights
      // false.
      records.Add(owner ? owner->UserName() : std::string(), connection->ShortUID(),
                  connection->Database() ? connection->Database()->Name() : std::string(),
                  DateTimeToText(connection->Last()), connection->ClientIP(), connection->ServerIP(),
                  connection->ServerPort(), owner && owner->IsSys(), owner && owner->IsAdmin(),
                  owner && owner->IsDesigner());
    }
    records.Finish();
    iCommand.Output().OK();
  } catch (const std::exception& e) {
    iCommand.UnexpectedError(e.what(), core::ueShowConnections);
  }
}

}  // namespace zelq::access
