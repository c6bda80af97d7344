/*
 * Drives a connection list through opening, looking up, expiring, deleting and stopping sessions,
 * with time under the test's control. The fixture gives the list a clock that reads FNow, so a
 * test moves FNow forward instead of waiting. Open and Find share the same default addresses and
 * port, so a plain Find matches what a plain Open made. Tests that walk the list or hold one of
 * its entries take its read lock first, and the last test drops the fixture's clock and works with
 * threads.
 */
#include "zelq/access/Connection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "zelq/access/SessionSettings.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {
namespace {

class TFakeUser : public core::TUserBase {
public:
  explicit TFakeUser(std::string iName) : FName(std::move(iName)) {}
  std::string UserName() const override { return FName; }
  bool IsSys() const override { return false; }
  bool IsAdmin() const override { return false; }
  bool IsDesigner() const override { return false; }

private:
  std::string FName;
};

class ConnectionListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The lambda reads FNow at every call, so adding minutes to FNow takes effect at the list's
    // next look at the time.
    FList.SetClock([this] { return FNow; });
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FDatabase->SetName("Sales");
    FOther = std::make_shared<core::TDatabase>(FServer);
    FOther->SetName("Budget");
    FAnna = std::make_shared<TFakeUser>("Anna");
    FBob = std::make_shared<TFakeUser>("Bob");
  }

  std::string Open(const std::shared_ptr<core::TDatabase>& iDatabase, const std::shared_ptr<TFakeUser>& iUser,
                   const std::string& iClient = "127.0.0.1") {
    return FList.CreateConnection(iClient, "127.0.0.1", 8700, iDatabase, iUser);
  }

  // Returns only the status and drops the session. A successful lookup also renews the time of
  // last use, so a Find in the middle of a test moves the later expiry.
  core::TSessionLookup Find(const std::string& iUID, const std::string& iClient = "127.0.0.1",
                            const std::string& iServer = "127.0.0.1", int iPort = 8700) {
    std::shared_ptr<core::TSession> session;
    return FList.FindSession(iUID, iClient, iServer, iPort, session);
  }

  TTime FNow = TClock::now();
  core::TServerContext FServer;
  TSessionSettings FSettings;
  // Members are built in the order of their declaration and destroyed in reverse, so the server
  // context and the settings must stay above the list that is constructed from them.
  TConnectionList FList{FServer, FSettings};
  std::shared_ptr<core::TDatabase> FDatabase, FOther;
  std::shared_ptr<TFakeUser> FAnna, FBob;
};

TEST(ConnectionUID, NinetySixUpperHexDigits) {
  const std::string a = NewConnectionUID(), b = NewConnectionUID();
  ASSERT_EQ(a.size(), 96u);
  for (char c : a) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << c;
  EXPECT_NE(a, b);
}

TEST_F(ConnectionListTest, SessionIsBoundToItsAddresses) {
  const std::string uid = Open(FDatabase, FAnna);
  ASSERT_EQ(uid.size(), 96u);
  EXPECT_EQ(Find(uid), core::slFound);
  EXPECT_EQ(Find(" " + uid + " "), core::slFound);  // trimmed like the request line
  // Each row changes exactly one of client, server and port, which shows that a single difference
  // is enough to miss the session.
  struct {
    const char* Client;
    const char* Server;
    int Port;
  } const others[] = {
      {"127.0.0.2", "127.0.0.1", 8700}, {"127.0.0.1", "127.0.0.2", 8700}, {"127.0.0.1", "127.0.0.1", 8701}};
  for (const auto& o : others) EXPECT_EQ(Find(uid, o.Client, o.Server, o.Port), core::slNotFound) << o.Client;
  // 95 of the 96 digits are not accepted as a prefix.
  EXPECT_EQ(Find(uid.substr(0, 95)), core::slNotFound);
  EXPECT_EQ(Find(""), core::slNotFound);
}

TEST_F(ConnectionListTest, SessionGivesItsDatabaseAndUser) {
  const std::string uid = Open(FDatabase, FAnna);
  std::shared_ptr<core::TSession> session;
  ASSERT_EQ(FList.FindSession(uid, "127.0.0.1", "127.0.0.1", 8700, session), core::slFound);
  EXPECT_EQ(session->SessionDatabase(), FDatabase);
  EXPECT_EQ(session->SessionUser(), FAnna);
}

TEST_F(ConnectionListTest, IdleExpiry) {
  const std::string old240 = Open(FDatabase, FAnna);
  FNow += std::chrono::minutes(1);
  const std::string old239 = Open(FDatabase, FBob);
  // The time is now minute 240: the first session has been idle for 240 minutes, the second,
  // opened at minute 1, for 239.
  FNow += std::chrono::minutes(239);
  // Exactly AutoDisconnect minutes unused: refused by the check and removed by expiry;
  // one minute less: still usable.
  EXPECT_EQ(Find(old240), core::slNotFound);
  // The refused lookup leaves its entry in the list; DeleteInactive is what takes it out.
  EXPECT_EQ(FList.Count(), 2);
  FList.DeleteInactive();
  EXPECT_EQ(FList.Count(), 1);
  EXPECT_EQ(FList.FindIndex(old240), -1);
  EXPECT_EQ(Find(old239), core::slFound);
}

TEST_F(ConnectionListTest, UseRenewsTheSession) {
  const std::string uid = Open(FDatabase, FAnna);
  // Five steps of 200 minutes make 1000, well past the limit of 240, yet each gap stays below it
  // because every successful lookup restarts the count.
  for (int i = 0; i < 5; ++i) {
    FNow += std::chrono::minutes(200);
    ASSERT_EQ(Find(uid), core::slFound) << i;
  }
  FNow += std::chrono::minutes(240);
  EXPECT_EQ(Find(uid), core::slNotFound);
}

TEST_F(ConnectionListTest, AutoDisconnectOutOfRangeIsTheDefault) {
  // The accepted range is 5 to 10080, both included. A value outside it gives 240 and not the
  // nearest bound: 4 does not become 5.
  const struct { int Set, Got; } cases[] = {{5, 5}, {10080, 10080}, {4, 240}, {10081, 240}, {-1, 240}, {60, 60}};
  for (const auto& c : cases) {
    FSettings.SetAutoDisconnect(c.Set);
    EXPECT_EQ(FSettings.AutoDisconnect(), c.Got) << c.Set;
  }
}

TEST_F(ConnectionListTest, Deletions) {
  const std::string a1 = Open(FDatabase, FAnna), a2 = Open(FDatabase, FAnna);
  const std::string b1 = Open(FDatabase, FBob), o1 = Open(FOther, FAnna);
  EXPECT_NE(a1, a2);
  EXPECT_EQ(FList.CountDatabase(FDatabase.get()), 3);

  // Both the database and the user must match, so a1 and a2 go while Bob's session on the same
  // database stays.
  FList.DeleteUser(FDatabase.get(), {FAnna.get()});
  EXPECT_EQ(Find(a1), core::slNotFound);
  EXPECT_EQ(Find(a2), core::slNotFound);
  EXPECT_EQ(Find(b1), core::slFound);
  EXPECT_EQ(Find(o1), core::slFound);  // the same user object on another database stays

  // UIDs that name no session are tolerated and need no check by the caller.
  FList.DeleteConnection("");
  FList.DeleteConnection("nonsense");
  FList.DeleteConnection(b1);
  EXPECT_EQ(Find(b1), core::slNotFound);

  // Only o1 is left by now, so removing its database empties the list.
  FList.DeleteDatabase(FOther.get());
  EXPECT_EQ(FList.Count(), 0);
}

TEST_F(ConnectionListTest, ListIsOrderedAndIndexed) {
  for (int i = 0; i < 50; ++i) Open(FDatabase, FAnna);
  // The lock is held for as long as the reference to the list is in use. The sessions are opened
  // before it is taken, since opening changes that list.
  core::TReadGuard guard(FList.Lock());
  const auto& list = FList.List();
  ASSERT_EQ(list.size(), 50u);
  // The strict comparison proves ascending UIDs and rules out duplicates as well.
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1]->UID(), list[i]->UID());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(FList.FindIndex(list[i]->UID()), static_cast<int>(i));
    // The lower-case UID leads to the same entry, so this lookup ignores case.
    EXPECT_EQ(FList.FindHashConnection(core::LowerCase(list[i]->UID())), list[i]);
  }
}

TEST_F(ConnectionListTest, FindLooksOnlyAtWhatIsShown) {
  // The client address differs from the server's, so "10.1.2" can match only the one and "127.0"
  // only the other.
  const std::string uid = FList.CreateConnection("10.1.2.3", "127.0.0.1", 8701, FDatabase, FAnna);
  core::TReadGuard guard(FList.Lock());
  const auto connection = FList.FindConnection(uid);
  ASSERT_TRUE(connection);
  EXPECT_EQ(connection->ShortUID(), uid.substr(0, 8) + "...");
  // A search text matches any part of a shown value, in any case. Digits 2 to 7 lie within the
  // eight shown and match; the full UID is longer than its short form and does not.
  struct {
    std::string Find;
    bool Match;
  } const cases[] = {
      {"", true},
      {uid.substr(0, 4), true},
      {core::LowerCase(uid.substr(2, 6)), true},
      {uid.substr(40, 12), false},  // hidden part of the UID
      {uid, false},
      {"10.1.2", true},
      {"127.0", true},
      {"8701", true},
      {"sAles", true},
      {"ANN", true},
      {"Budget", false},
  };
  for (const auto& c : cases) EXPECT_EQ(connection->CheckFind(c.Find), c.Match) << c.Find;
}

TEST_F(ConnectionListTest, StoppedListRefuses) {
  const std::string uid = Open(FDatabase, FAnna);
  // Clear empties the list and also keeps it stopped until Reset. Lookups then answer slRefused,
  // which callers can tell from an unknown UID.
  FList.Clear();
  EXPECT_EQ(Find(uid), core::slRefused);
  EXPECT_EQ(Open(FDatabase, FAnna), "");
  EXPECT_EQ(FList.Count(), 0);
  // The listings answer nothing at all, not even the refusal of a wrong DATABASE line.
  for (const char* database : {"DATABASE=Nowhere", "DATABASE="}) {
    core::TCommand command(core::cfTCP);
    command.Input().Assign({"SHOW CONNECTIONS", database});
    FList.ShowConnections(command);
    FList.ShowConnection(command);
    EXPECT_TRUE(command.Output().Lines().empty()) << database;
  }
  FList.Reset();
  // Reset lets new sessions in but does not bring the old ones back.
  EXPECT_EQ(Find(uid), core::slNotFound);
  EXPECT_EQ(Open(FDatabase, FAnna).size(), 96u);
}

// Checks renew the time of last use under the read lock while others open and close
// sessions; run under ThreadSanitizer this shows the list free of data races.
TEST_F(ConnectionListTest, ConcurrentChecksAndChanges) {
  // Without the fixture's clock the threads no longer read FNow.
  FList.SetClock(nullptr);
  const std::string keep = Open(FDatabase, FAnna);
  std::atomic<bool> stop{false};
  std::atomic<int> found{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      while (!stop) {
        std::shared_ptr<core::TSession> session;
        if (FList.FindSession(keep, "127.0.0.1", "127.0.0.1", 8700, session) == core::slFound) ++found;
      }
    });
  for (int i = 0; i < 300; ++i) {
    const std::string uid = Open(FDatabase, FBob);
    // Every third round adds a sweep. The sessions are fresh, so it removes none and only competes
    // for the list.
    if (i % 3 == 0) FList.DeleteInactive();
    FList.DeleteConnection(uid);
  }
  // The threads loop until this flag is set and use locals of this test by reference, so it must
  // come before the joins, and the joins before the test returns.
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_GT(found.load(), 0);
  // Each round deleted the session it had opened, which leaves only the one the threads kept
  // looking up.
  EXPECT_EQ(FList.Count(), 1);
}

}  // namespace
}  // namespace zelq::access
