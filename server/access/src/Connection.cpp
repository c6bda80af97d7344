/*
 * Keeps the sessions of logged-on users and finds the one a request belongs to. Each session sits
 * in two containers, a list sorted by UID and a hash keyed by the trimmed upper-case UID, which
 * InsertConnection and DeleteIndex change together. The public operations enter the list's lock
 * and give up with an empty result when it is stopped; the find, insert and index helpers take no
 * lock and rely on their caller's. CreateConnection adds a session, FindSession checks and
 * refreshes it, and the delete methods drop it by UID, database, user or age.
 */
#include "zelq/access/Connection.h"

#include <algorithm>

#include "LogonFailures.h"
#include "zelq/access/SessionSettings.h"
#include "zelq/core/Database.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {

using namespace zelq::core;

namespace {

std::int64_t ToMicroseconds(TTime iTime) {
  return std::chrono::duration_cast<std::chrono::microseconds>(iTime.time_since_epoch()).count();
}

TTime FromMicroseconds(std::int64_t iValue) {
  return TTime(std::chrono::duration_cast<TClock::duration>(std::chrono::microseconds(iValue)));
}

// Only iText is converted here, so iUpperFind must already be upper case or it will not match.
bool Contains(const std::string& iText, const std::string& iUpperFind) {
  return UpperCase(iText).find(iUpperFind) != std::string::npos;
}

}  // namespace

std::string NewConnectionUID() { return NewUID() + NewUID() + NewUID(); }

TConnection::TConnection(std::string iClientIP, std::string iServerIP, int iServerPort,
                         std::shared_ptr<TDatabase> iDatabase, std::shared_ptr<TUserBase> iUser, TTime iNow)
    : FUID(NewConnectionUID()),
      FClientIP(std::move(iClientIP)),
      FServerIP(std::move(iServerIP)),
      FServerPort(iServerPort),
      FDatabase(std::move(iDatabase)),
      FUser(std::move(iUser)),
      FLast(ToMicroseconds(iNow)) {}

TTime TConnection::Last() const { return FromMicroseconds(FLast.load(std::memory_order_relaxed)); }

// The time is one atomic number, so FindSession can renew it while holding the list's lock only
// for reading.
void TConnection::SetLast(TTime iTime) { FLast.store(ToMicroseconds(iTime), std::memory_order_relaxed); }

std::string TConnection::ShortUID() const { return FUID.substr(0, 8) + "..."; }

// An empty search text matches every session. Of the UID only the first eight characters are
// searched, the same part that ShortUID shows.
bool TConnection::CheckFind(const std::string& iFind) const {
  if (iFind.empty()) return true;
  const std::string find = UpperCase(iFind);
  return Contains(FUID.substr(0, 8), find) || Contains(FClientIP, find) || Contains(FServerIP, find) ||
         Contains(std::to_string(FServerPort), find) || (FDatabase && Contains(FDatabase->Name(), find)) ||
         (FUser && Contains(FUser->UserName(), find));
}

TConnectionList::TConnectionList(core::TServerContext& iServer, TSessionSettings& iSettings)
    : FServer(iServer), FSettings(iSettings), FLogonFailures(std::make_unique<TLogonFailures>()) {
  FNameHash.reserve(32768);
}

TConnectionList::~TConnectionList() = default;

int TConnectionList::Count() {
  TReadGuard guard(FLock);
  return guard.Entered() ? static_cast<int>(FList.size()) : 0;
}

// The lock stays stopped afterwards, so until Reset the list counts as empty and CreateConnection
// returns an empty UID.
void TConnectionList::Clear() {
  FLock.Stop();
  // A stopped lock admits nobody, and those inside have left it before Stop returned.
  FList.clear();
  FNameHash.clear();
}

void TConnectionList::Reset() { FLock.Reset(); }

// Binary search, which needs FList in CompareText order. On a miss oIndex is the place where the
// UID would go: with A, C and E in the list, D gives null and 2.
std::shared_ptr<TConnection> TConnectionList::FindConnection(const std::string& iUID, int& oIndex) const {
  const auto it = std::lower_bound(
      FList.begin(), FList.end(), iUID,
      [](const std::shared_ptr<TConnection>& c, const std::string& u) { return CompareText(c->UID(), u) < 0; });
  oIndex = static_cast<int>(it - FList.begin());
  if (it != FList.end() && CompareText((*it)->UID(), iUID) == 0) return *it;
  return nullptr;
}

std::shared_ptr<TConnection> TConnectionList::FindConnection(const std::string& iUID) const {
  int index;
  return FindConnection(iUID, index);
}

int TConnectionList::FindIndex(const std::string& iUID) const {
  int index;
  return FindConnection(iUID, index) ? index : -1;
}

std::shared_ptr<TConnection> TConnectionList::FindHashConnection(const std::string& iUID) const {
  const auto it = FNameHash.find(UpperTrim(iUID));
  return it == FNameHash.end() ? nullptr : it->second;
}

// Null or a UID already listed is ignored. The index left by the failed search keeps the list
// sorted.
void TConnectionList::InsertConnection(std::shared_ptr<TConnection> iConnection) {
  int index;
  if (!iConnection || FindConnection(iConnection->UID(), index)) return;
  // The hash takes its copy of the pointer first, because the next line moves it away.
  FNameHash.emplace(UpperTrim(iConnection->UID()), iConnection);
  FList.insert(FList.begin() + index, std::move(iConnection));
}

// An index out of range does nothing, so the -1 of FindIndex for an unknown UID can be passed
// straight in.
void TConnectionList::DeleteIndex(int iIndex) {
  if (iIndex < 0 || iIndex >= static_cast<int>(FList.size())) return;
  // The hash key is read from the list entry, so this must come before the entry is erased.
  FNameHash.erase(UpperTrim(FList[static_cast<std::size_t>(iIndex)]->UID()));
  FList.erase(FList.begin() + iIndex);
}

int TConnectionList::CountDatabase(const TDatabase* iDatabase) {
  TReadGuard guard(FLock);
  if (!guard.Entered()) return 0;
  return static_cast<int>(
      std::count_if(FList.begin(), FList.end(), [&](const auto& c) { return c->Database().get() == iDatabase; }));
}

void TConnectionList::DeleteConnection(const std::string& iUID) {
  if (Trim(iUID).empty()) return;
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return;
  try {
    // The list search does not trim, unlike the hash lookup, so the UID is trimmed here.
    DeleteIndex(FindIndex(UpperTrim(iUID)));
  } catch (...) {
  }
}

void TConnectionList::DeleteDatabase(const TDatabase* iDatabase) {
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return;
  try {
    // Runs from the end because an erase moves only later entries, which have been visited
    // already.
    for (int i = static_cast<int>(FList.size()); i-- > 0;)
      if (FList[static_cast<std::size_t>(i)]->Database().get() == iDatabase) DeleteIndex(i);
  } catch (...) {
  }
}

// Users are matched by object identity, not by name, and only within the given database.
void TConnectionList::DeleteUser(const TDatabase* iDatabase, const std::vector<const TUserBase*>& iUsers) {
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return;
  try {
    for (int i = static_cast<int>(FList.size()); i-- > 0;) {
      const auto& c = FList[static_cast<std::size_t>(i)];
      if (c->Database().get() == iDatabase && std::find(iUsers.begin(), iUsers.end(), c->User().get()) != iUsers.end())
        DeleteIndex(i);
    }
  } catch (...) {
  }
}

// The limit itself counts as expired: with 240 minutes, a session last used at 08:00 is gone at
// 12:00 sharp.
bool TConnectionList::IsExpired(const TConnection& iConnection, TTime iNow) const {
  const auto cutoff = iNow - std::chrono::minutes(FSettings.AutoDisconnect());
  return iConnection.Last() <= cutoff;
}

void TConnectionList::DeleteInactive() {
  const TTime now = Now();
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return;
  try {
    for (int i = static_cast<int>(FList.size()); i-- > 0;)
      if (IsExpired(*FList[static_cast<std::size_t>(i)], now)) DeleteIndex(i);
  } catch (...) {
  }
}

// Returns the new session's UID, or an empty string when the lock is stopped or the insertion
// throws.
std::string TConnectionList::CreateConnection(const std::string& iClientIP, const std::string& iServerIP,
                                              int iServerPort, std::shared_ptr<TDatabase> iDatabase,
                                              std::shared_ptr<TUserBase> iUser) {
  auto connection =
      std::make_shared<TConnection>(iClientIP, iServerIP, iServerPort, std::move(iDatabase), std::move(iUser), Now());
  TWriteGuard guard(FLock);
  if (!guard.Entered()) return std::string();
  try {
    // Three random GUIDs do not meet again in practice; should they, the newcomer draws anew
    // rather than being silently dropped.
    while (FindHashConnection(connection->UID()))
      connection = std::make_shared<TConnection>(iClientIP, iServerIP, iServerPort, connection->Database(),
                                                 connection->User(), Now());
    InsertConnection(connection);
  } catch (...) {
    return std::string();
  }
  return connection->UID();
}

// oSession is set only with slFound. A stopped list gives slRefused, while an unknown UID, another
// client address, server address or port, or an expired session all give slNotFound. An expired
// session is not removed here, since that needs the write lock; DeleteInactive does it.
TSessionLookup TConnectionList::FindSession(const std::string& iUID, const std::string& iClientIP,
                                            const std::string& iServerIP, int iServerPort,
                                            std::shared_ptr<TSession>& oSession) {
  oSession.reset();
  const TTime now = Now();
  TReadGuard guard(FLock);
  if (!guard.Entered()) return slRefused;
  const auto connection = FindHashConnection(iUID);
  if (!connection || connection->ClientIP() != iClientIP || connection->ServerIP() != iServerIP ||
      connection->ServerPort() != iServerPort || IsExpired(*connection, now))
    return slNotFound;
  connection->SetLast(now);
  oSession = connection;
  return slFound;
}

}  // namespace zelq::access
