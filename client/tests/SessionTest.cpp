/*
 * Drives a session through log-on, alive check and log-off against a fake server that knows one
 * account and one session id, then tests the stored settings without any server. A request goes
 * from the session through the runner into a command and on to the server; the reply ends up in
 * the shared connection, where the tests look for it. The fixture records the messages shown and
 * the notices sent, so a test can also prove that nothing was announced. The settings tests pass
 * values through an ini store and a secret store in memory into fresh sessions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "FakeServer.h"
#include "zelq/client/Session.h"

namespace zelq::client {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::TFakeAnswer;
using test::TFakeRequest;
using test::TFakeServer;
using test::TReplyBuilder;
using ::testing::ElementsAre;

// Chooses the reply by the first request line. Any command or session id it does not know gets
// "Not logged on.", which is how the tests make a session look lost.
TFakeAnswer Answer(const TFakeRequest& iRequest) {
  const std::string& word = iRequest.Lines.at(0);
  if (word == "CONNECT") {
    // The place is fixed: the log-on must send the user as its second line and the password as its
    // third.
    if (iRequest.Lines.at(2) != "PASSWORD=right")
      return Reply(TReplyBuilder().Output({"Error: Wrong user or password."}).End().Bytes());
    // Six fields and one record. The three booleans at the end are Sys 0, Admin 1 and Designer 1,
    // in the order of the field names.
    return Reply(TReplyBuilder()
                     .String("Fields")
                     .Integer(6)
                     .String("UID")
                     .String("String")
                     .String("Domain")
                     .String("String")
                     .String("Worksheet")
                     .String("String")
                     .String("Sys")
                     .String("Boolean")
                     .String("Admin")
                     .String("Boolean")
                     .String("Designer")
                     .String("Boolean")
                     .String("Records")
                     .Integer(1)
                     .String("ABC")
                     .String("")
                     .String("Reports\\Start")
                     .Boolean(0)
                     .Boolean(1)
                     .Boolean(1)
                     .Output({"OK"})
                     .End()
                     .Bytes());
  }
  // Expects the session id in the last line, where a command adds it.
  if (word == "ALIVE" && iRequest.Lines.back() == "UID=ABC") return Reply(TReplyBuilder().Output({"OK"}).End().Bytes());
  if (word == "DISCONNECT") return Reply(TReplyBuilder().Output({"OK"}).End().Bytes());
  return Reply(TReplyBuilder().Output({"Error: Not logged on."}).End().Bytes());
}

// Takes the place of a message box: failure texts are collected when the caller wants a message,
// and a silent failure leaves no trace in Shown.
struct TRecordingRunner : IRequestRunner {
  std::vector<std::string> Shown;
  bool Run(TCommand& ioCommand, bool iMessage) override {
    const bool ok = ioCommand.Run();
    if (!ok && iMessage) Shown.push_back(FailureText(ioCommand));
    return ok;
  }
};

// Up simulates a missing secret service without clearing the map, so the stored secrets outlast
// the switch.
struct TMemorySecrets : ISecretStore {
  bool Up = true;
  std::map<std::string, std::string> Secrets;
  bool Available() override { return Up; }
  bool Read(const std::string& k, std::string& o) override {
    // A key that is not there returns false and leaves the output as it was.
    auto it = Secrets.find(k);
    if (it == Secrets.end()) return false;
    o = it->second;
    return true;
  }
  bool Write(const std::string& k, const std::string& s) override {
    Secrets[k] = s;
    return true;
  }
  void Remove(const std::string& k) override { Secrets.erase(k); }
};

// The members are built in the order written: the session works on the connection and the runner,
// so both must stand before it. Tests change Conn directly, and the session sees it at the next
// call.
struct SessionTest : ::testing::Test {
  TFakeServer Server{Answer};
  TConnection Conn;
  TRecordingRunner Runner;
  TSession Session{ckStudio, Conn, Runner};
  std::vector<std::string> Notices;
  void SetUp() override {
    Conn.Host = "127.0.0.1";
    Conn.Port = Server.Port();
    Conn.Timeout = 5s;
    Conn.User = "Anna";
    Conn.Password = "right";
    Conn.Database = "Demo";
    Session.SetNotify([this](TSession::TNotice n) { Notices.push_back(n == TSession::snLogon ? "on" : "off"); });
  }
  // The first line of each request in order of arrival, enough to check which commands were sent
  // and when.
  std::vector<std::string> Words() const {
    std::vector<std::string> w;
    for (const auto& r : Server.Requests()) w.push_back(r.Lines.at(0));
    return w;
  }
};

TEST_F(SessionTest, LogonKeepsTheReplyAndLogonAgainClosesTheOldSession) {
  ASSERT_TRUE(Session.Logon(true));
  EXPECT_EQ(Conn.UID, "ABC");
  EXPECT_EQ(Conn.Worksheet, "Reports\\Start");  // taken because none was set
  EXPECT_TRUE(Conn.Admin);
  EXPECT_TRUE(Conn.Designer);
  EXPECT_FALSE(Conn.Sys);
  EXPECT_EQ(Conn.Timeout, 5s);  // the 15 s of the log-on are undone
  EXPECT_THAT(Server.Requests().at(0).Lines, ElementsAre("CONNECT", "USER=Anna", "PASSWORD=right", "DATABASE=Demo"));
  // A worksheet that is already set is kept, although the reply names another one; the reply's
  // value fills just an empty field.
  Conn.Worksheet = "Mine";
  ASSERT_TRUE(Session.Logon(true));
  EXPECT_EQ(Conn.Worksheet, "Mine");
  // The second log-on first ends the running session on the server, so no session is left open
  // there. The notices follow the same order, with "off" between the two "on".
  EXPECT_THAT(Words(), ElementsAre("CONNECT", "DISCONNECT", "CONNECT"));
  EXPECT_THAT(Notices, ElementsAre("on", "off", "on"));
  // Sent after the words were compared, so its ALIVE request is not in that list.
  EXPECT_TRUE(Session.CheckAlive());
  Session.Logoff(true);
  EXPECT_FALSE(Conn.Active());
  EXPECT_THAT(Notices, ElementsAre("on", "off", "on", "off"));
}

TEST_F(SessionTest, WrongPasswordShowsTheServersAnswer) {
  Conn.Password = "wrong";
  EXPECT_FALSE(Session.Logon(true));
  EXPECT_FALSE(Conn.Active());
  EXPECT_THAT(Runner.Shown, ElementsAre("Error: Wrong user or password."));
  // A log-on that fails gives no notice, since no session began and none ended.
  EXPECT_TRUE(Notices.empty());
}

TEST_F(SessionTest, AliveWhileLoggedOffSendsNothingAndALostSessionIsAnnounced) {
  EXPECT_FALSE(Session.CheckAlive());
  // Logging off without a session is harmless: no request is sent and no notice given.
  Session.Logoff(true);
  EXPECT_TRUE(Server.Requests().empty());
  EXPECT_TRUE(Notices.empty());
  // An id set by hand makes the connection look logged on. The server knows just "ABC" and refuses
  // the alive check, so the session clears the id and announces "off".
  Conn.UID = "STALE";
  EXPECT_FALSE(Session.CheckAlive());
  EXPECT_FALSE(Conn.Active());
  EXPECT_THAT(Notices, ElementsAre("off"));
  EXPECT_TRUE(Runner.Shown.empty());  // silent
}

TEST_F(SessionTest, UnreachableServerNamesTheConnectionParameters) {
  // The temporary server ends with this statement, so its port has no listener when the log-on
  // tries it.
  Conn.Port = TFakeServer([](const TFakeRequest&) { return TFakeAnswer{}; }).Port();  // closed again
  EXPECT_FALSE(Session.Logon(false));
  ASSERT_EQ(Runner.Shown.size(), 1u);
  // Position 0 makes rfind test the beginning alone; what follows the blank line may vary. The
  // message is shown even though the log-on was called with false.
  EXPECT_EQ(Runner.Shown[0].rfind("Unable to connect to server. Please check connection parameters.\r\n\r\n", 0), 0u);
}

TEST(SessionSettings, DemonstrationAccountAndNoPasswordInTheFile) {
  TConnection conn;
  TPlainRunner runner;
  TMemorySecrets secrets;
  TSession s(ckPresenter, conn, runner);
  s.SetSecretStore(&secrets);
  TIniStore store;
  // Loading from an empty store gives the defaults of this kind of client. The Studio kind starts
  // with an empty user instead, as the last test shows.
  s.LoadSettings(store);
  EXPECT_EQ(conn.User, "Demo");
  EXPECT_EQ(conn.Password, "vuro");
  EXPECT_EQ(conn.Host, "localhost");
  EXPECT_EQ(conn.Worksheet, "Start");

  conn.User = "anna";
  conn.Password = "secret";
  conn.Host = "db1";
  s.Settings().SavePassword = true;
  s.SaveSettings(store);
  s.AddRecent();
  s.SaveRecent(store);
  // Searches the whole text, so it also covers the recent entry saved just before. The Password
  // key itself stays in the file with an empty value.
  EXPECT_EQ(store.Text().find("secret"), std::string::npos);
  EXPECT_EQ(store.ReadString("Connection", "Password", "-"), "");
  EXPECT_EQ(store.Keys("Connection"),
            (std::vector<std::string>{"User", "Password", "SavePassword", "Database", "Worksheet", "Phone", "Host",
                                      "Port", "Timeout", "IPv6", "TLS"}));
  // The Presenter names its recent sections "Recent0", the Studio "Recent\0"; files written by one
  // kind must keep its form.
  EXPECT_TRUE(store.SectionExists("Recent0"));

  // A new connection and session share nothing with the first but the two stores, so what they
  // show was really saved and loaded.
  TConnection again;
  TSession t(ckPresenter, again, runner);
  t.SetSecretStore(&secrets);
  t.LoadSettings(store);
  EXPECT_EQ(again.User, "anna");
  EXPECT_EQ(again.Password, "secret");  // from the secret store
  ASSERT_EQ(t.Settings().Recent.size(), 1u);
  EXPECT_EQ(t.Settings().Recent[0].Password, "secret");
  // The form is user@host:port/database. Port and database were never set here and come from the
  // defaults.
  EXPECT_EQ(t.Settings().Recent[0].Caption(), "anna@db1:8700/Demo");

  // Without a secret service the password is not kept and the log-on asks for it.
  secrets.Up = false;
  TConnection third;
  TSession u(ckPresenter, third, runner);
  u.SetSecretStore(&secrets);
  u.LoadSettings(store);
  // The secret is still in the map, so the empty password shows that loading respects the store's
  // availability.
  EXPECT_EQ(third.Password, "");
}

TEST(SessionSettings, RecentListRules) {
  TConnection conn;
  TPlainRunner runner;
  TSession s(ckStudio, conn, runner);
  // Twelve entries go into a list that holds ten, newest first: u11 leads, and u0 and u1 have
  // dropped out. That leaves u5 in the list for the next step.
  for (int i = 0; i < 12; ++i) {
    conn.User = "u" + std::to_string(i);
    s.AddRecent();
  }
  ASSERT_EQ(s.Settings().Recent.size(), 10u);
  EXPECT_EQ(s.Settings().Recent[0].User, "u11");
  conn.User = "U5";  // another case of an existing entry replaces it
  s.AddRecent();
  EXPECT_EQ(s.Settings().Recent.size(), 10u);
  EXPECT_EQ(s.Settings().Recent[0].User, "U5");
  TIniStore store;
  s.SaveRecent(store);
  EXPECT_TRUE(store.SectionExists("Recent\\9"));
  // Section names are found in any case, so the lower-case "recent" reads the entry saved as
  // "Recent".
  EXPECT_EQ(store.ReadString("recent\\0", "User", ""), "U5");
  s.ClearRecent();
  // Clearing changes the list in memory. Saving the empty list afterwards must also delete the old
  // sections, or the entries would return at the next load.
  s.SaveRecent(store);
  EXPECT_FALSE(store.SectionExists("Recent\\0"));
  // A section that holds only one value is present; the rest keeps the defaults.
  TIniStore one;
  one.LoadText("[Connection]\nHost=db9\n");
  TConnection c2;
  TSession s2(ckStudio, c2, runner);
  s2.LoadSettings(one);
  EXPECT_EQ(c2.Host, "db9");
  EXPECT_EQ(c2.Port, 8700);
  EXPECT_EQ(c2.User, "");
}

}  // namespace
}  // namespace zelq::client
