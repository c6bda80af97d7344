/*
 * Checks how a command turns raw input lines into a verified request, and what its reply, log
 * record and error report may show. Fakes take the place of session lookup, users and log, so that
 * Check and Run work without a server; the CommandCheck fixture wires them into one context. Check
 * rewrites the input in place and puts a refusal into the output, and Run hands a record to the
 * log. Several tests send passwords and UIDs, whose values must not turn up in what the command
 * reports.
 */
#include <gtest/gtest.h>

#include <map>

#include "zelq/core/Command.h"
#include "zelq/core/CommandTable.h"
#include "zelq/core/Database.h"
#include "zelq/core/ServerContext.h"

using namespace zelq::core;
using Lines = std::vector<std::string>;

TEST(CommandParameter, RewritesAndTestsValues) {
  struct TCase {
    TParameterKind Kind;
    TParameterProperties Properties;
    const char* Line;
    bool Ok;
    const char* Result;  // the rewritten line, or the error
  };
  // Empty values differ by kind: an empty boolean is refused, an empty integer becomes 0 and an
  // empty double 1. 3000000000 exceeds the 32-bit maximum 2147483647, so pkInteger refuses it and
  // pkInteger64 takes it. Brackets come off only as a pair, and what stood between them is trimmed
  // even for pkText.
  const TCase cases[] = {
      {pkBoolean, {}, "B=", false, "Wrong boolean parameter."},
      {pkBoolean, {}, "B= yes ", true, "B=TRUE"},
      {pkBoolean, {}, "B=off", true, "B=FALSE"},
      {pkBoolean, {}, "B=2", false, "Wrong boolean parameter."},
      {pkInteger, {}, "I=", true, "I=0"},
      {pkInteger, {}, "I=12x", false, "Wrong integer parameter."},
      {pkInteger, {}, "I=3000000000", false, "Wrong integer parameter."},
      {pkInteger64, {}, "I=3000000000", true, "I=3000000000"},
      {pkInteger, {}, "I= 42 ", true, "I=42"},
      {pkDouble, {}, "D=", true, "D=1"},
      {pkDouble, {}, "D=1,5", false, "Wrong double parameter."},
      {pkDouble, {}, "D=1.5", true, "D=1.5"},
      {pkText, {}, "T=  Mixed Case  ", true, "T=  Mixed Case  "},
      {pkString, {}, "S=  Mixed Case  ", true, "S=Mixed Case"},
      {pkString, {ppUpper}, "S= abc ", true, "S=ABC"},
      {pkString, {ppBrackets}, "S=[]", true, "S="},
      {pkString, {ppBrackets, ppFile}, "S=[ a/b ]", true, "S=a\\b"},
      {pkString, {ppBrackets, ppUpper}, "S=[ Region ]", true, "S=REGION"},
      {pkString, {}, "S", true, "S="},
      // Values the rules leave alone stand as they came; the others are rebuilt.
      {pkString, {}, "S=as it is", true, "S=as it is"},
      {pkString, {ppUpper}, "S=UPPER ALREADY", true, "S=UPPER ALREADY"},
      {pkString, {ppFile}, "S= c:/a/b ", true, "S=c:\\a\\b"},
      {pkString, {ppBrackets}, "S=  [ inner ]  ", true, "S=inner"},
      {pkString, {ppBrackets}, "S=[only the front", true, "S=[only the front"},
      {pkText, {ppBrackets}, "T= [ a ] ", true, "T=a"},
      {pkInteger, {}, "I=7", true, "I=7"},
      {pkDouble, {}, "D= 2.5 ", true, "D=2.5"},
  };
  for (const auto& c : cases) {
    TCommandParameter p(LineName(c.Line), c.Kind, c.Properties);
    std::string text = c.Line, error;
    EXPECT_EQ(p.CheckParameter(text, error), c.Ok) << c.Line;
    EXPECT_EQ(c.Ok ? text : error, c.Result) << c.Line;
    if (!c.Ok) {
      // A refusal quotes the line to the caller, so a failed check may not leave it half
      // rewritten.
      EXPECT_EQ(text, c.Line);
    }
  }
}

namespace {

class TFakeUser : public TUserBase {
public:
  TFakeUser(std::string iName, bool iSys, bool iAdmin, bool iDesigner)
      : FName(std::move(iName)), FSys(iSys), FAdmin(iAdmin), FDesigner(iDesigner) {}
  std::string UserName() const override { return FName; }
  bool IsSys() const override { return FSys; }
  bool IsAdmin() const override { return FAdmin; }
  bool IsDesigner() const override { return FDesigner; }
  std::string FName;
  bool FSys, FAdmin, FDesigner;
};

class TFakeSession : public TSession {
public:
  std::shared_ptr<TDatabase> SessionDatabase() const override { return Database; }
  std::shared_ptr<TUserBase> SessionUser() const override { return User; }
  std::string SessionClientIP() const override { return "127.0.0.1"; }
  std::string SessionServerIP() const override { return "127.0.0.1"; }
  int SessionServerPort() const override { return 8700; }
  std::shared_ptr<TDatabase> Database;
  std::shared_ptr<TUserBase> User;
};

// Looks sessions up by the exact key, so a command must have put the UID in upper case before it
// asks. Refuse is tested first and answers slRefused without touching oSession. An unknown UID and
// a wrong client address both give slNotFound, so the caller cannot tell them apart.
class TFakeDirectory : public ISessionDirectory {
public:
  TSessionLookup FindSession(const std::string& iUID, const std::string& iClientIP, const std::string&, int,
                             std::shared_ptr<TSession>& oSession) override {
    if (Refuse) return slRefused;
    auto it = Sessions.find(iUID);
    if (it == Sessions.end() || iClientIP != "127.0.0.1") return slNotFound;
    oSession = it->second;
    return slFound;
  }
  std::map<std::string, std::shared_ptr<TFakeSession>> Sessions;
  bool Refuse = false;
};

// Accepts every kind of command and keeps a copy of each record, so that a test can read what
// would have been logged.
class TFakeLog : public ICommandLog {
public:
  bool IsLogged(TCommandKind) const override { return true; }
  void Add(const TDatabase*, TCommandKind, const std::vector<std::string>& iLines) override { Records.push_back(iLines); }
  std::vector<std::vector<std::string>> Records;
};

// A word declared as the command rows declare theirs; the row outlives its commands.
class TTestCommand : public TCommand {
public:
  explicit TTestCommand(TCommandNeeded iNeeded) : TCommand(Row(iNeeded), cfTCP) {}

private:
  // Builds one declaration for each distinct set of needs and returns the same one afterwards. The
  // map is static and std::map does not move its nodes, so a reference given out earlier stays
  // valid when another set adds a row.
  static const TCommandDeclaration& Row(TCommandNeeded iNeeded) {
    static std::map<std::uint32_t, TCommandDeclaration> rows;
    auto it = rows.find(iNeeded.Bits());
    if (it == rows.end())
      it = rows.emplace(iNeeded.Bits(),
                        TCommandDeclaration("X", "Test", kListed, dlRead, ckWrite, iNeeded,
                                            {{"TABLE", pkString, {ppBrackets, ppNeeded, ppUnique}},
                                             {"FIELD", pkString, {ppNeeded}},
                                             {"COUNT", pkInteger, {ppUnique}},
                                             {"PASSWORD", pkString, {ppUnique}},
                                             {"TEXT", pkText}},
                                            nullptr))
               .first;
    return it->second;
  }
};

class CommandCheck : public ::testing::Test {
protected:
  // Both sessions share one user, who is a designer but neither administrator nor Sys. ABC has a
  // database and NODB has none, which lets a test fail each need separately.
  void SetUp() override {
    auto session = std::make_shared<TFakeSession>();
    session->Database = std::make_shared<TDatabase>(Context);
    session->User = std::make_shared<TFakeUser>("Ann", false, false, true);
    Directory.Sessions["ABC"] = session;
    auto noDatabase = std::make_shared<TFakeSession>();
    noDatabase->User = session->User;
    Directory.Sessions["NODB"] = noDatabase;
    Context.SetSessionDirectory(&Directory);
    Context.SetCommandLog(&Log);
  }
  // Runs only the check, not the command. The input as Check left it goes to Checked and the reply
  // lines are returned, so a test can compare both sides; the result itself is compared with
  // iExpected here.
  Lines Check(TCommandNeeded iNeeded, Lines iInput, bool iExpected) {
    TTestCommand c(iNeeded);
    c.SetContext(&Context);
    c.SetClientIP(ClientIP);
    c.Input().Assign(std::move(iInput));
    EXPECT_EQ(c.Check(), iExpected);
    Checked = c.Input().Lines();
    return c.Output().Lines();
  }
  TFakeDirectory Directory;
  TFakeLog Log;
  TServerContext Context;
  std::string ClientIP = "127.0.0.1";
  Lines Checked;
};

}  // namespace

TEST_F(CommandCheck, SessionAndRights) {
  const TCommandNeeded session{cnUID}, database{cnUID, cnDatabase}, admin{cnUID, cnAdmin}, sys{cnUID, cnSys},
      designer{cnUID, cnDesigner};
  EXPECT_EQ(Check(session, {"X", "TABLE=T", "FIELD=F"}, false), Lines{"Error: No UID."});
  EXPECT_EQ(Check(session, {"X", "TABLE=T", "FIELD=F", "UID=NOPE"}, false), Lines{"Error: Not connected."});
  EXPECT_EQ(Check(database, {"X", "UID=NODB", "TABLE=T", "FIELD=F"}, false), Lines{"Error: Database not selected."});
  EXPECT_EQ(Check(sys, {"X", "uid=abc", "TABLE=T", "FIELD=F"}, false), Lines{"Error: Not connected as \"Sys\"."});
  EXPECT_EQ(Check(admin, {"X", "UID=ABC", "TABLE=T", "FIELD=F"}, false), Lines{"Error: User is not administrator."});
  // The request sends uid=abc while the directory knows ABC, so passing shows that the value was
  // put in upper case before the lookup.
  EXPECT_TRUE(Check(designer, {"X", "TABLE=T", "FIELD=F", "uid=abc"}, true).empty());
  EXPECT_EQ(Checked.back(), "UID=ABC");
  ClientIP = "10.0.0.9";
  EXPECT_EQ(Check(session, {"X", "TABLE=T", "FIELD=F", "UID=ABC"}, false), Lines{"Error: Not connected."});
  ClientIP = "127.0.0.1";
  Directory.Refuse = true;
  // When the directory refuses, the check fails without adding a line to the reply.
  EXPECT_TRUE(Check(session, {"X", "TABLE=T", "FIELD=F", "UID=ABC"}, false).empty());
}

TEST_F(CommandCheck, ParameterLines) {
  const TCommandNeeded none{};
  // Names are trimmed and put in upper case. FIELD may repeat as it is not declared unique,
  // COMMENT passes without a declaration, and the UID line is dropped because this command needs
  // no session.
  EXPECT_TRUE(Check(none, {" x ", "  table = [ Sales ] ", "FIELD=a", "FIELD=b", "comment=anything", "UID=ignored"}, true)
                  .empty());
  EXPECT_EQ(Checked, (Lines{"X", "TABLE=Sales", "FIELD=a", "FIELD=b", "COMMENT=anything"}));
  EXPECT_EQ(Check(none, {"X", "TABLE=T", "FIELD=F", "OTHER=1"}, false),
            (Lines{"Error: Wrong parameter.", "Parameter=OTHER=1"}));
  EXPECT_EQ(Check(none, {"X", "TABLE=T", "TABLE=U", "FIELD=F"}, false),
            (Lines{"Error: Not unique.", "Parameter=TABLE=U"}));
  // The line is quoted whole after "Parameter=", hence two equals signs for a line whose name is
  // empty.
  EXPECT_EQ(Check(none, {"X", "=5", "TABLE=T"}, false), (Lines{"Error: Parameter is empty.", "Parameter==5"}));
  EXPECT_EQ(Check(none, {"X", "TABLE=T", "FIELD=F", "COUNT=x1"}, false),
            (Lines{"Error: Wrong integer parameter.", "Parameter=COUNT=x1"}));
  // Missing parameters are gathered into one line in the order of their declaration, not reported
  // one by one.
  EXPECT_EQ(Check(none, {"X"}, false), (Lines{"Error: Parameter needed.", "Parameter=TABLE,FIELD"}));
  EXPECT_EQ(Check(none, {"X", "TABLE=T", "  edit = x"}, false), (Lines{"Error: Wrong parameter.", "Parameter=EDIT= x"}));
  EXPECT_TRUE(Check(none, {"X", "TABLE= T ", "FIELD=F", "text=  keep both ends  "}, true).empty());
  EXPECT_EQ(Checked, (Lines{"X", "TABLE=T", "FIELD=F", "TEXT=  keep both ends  "}));
}

TEST_F(CommandCheck, LogLeavesOutSecrets) {
  TTestCommand c(TCommandNeeded{cnUID});
  c.SetContext(&Context);
  c.SetClientIP("127.0.0.1");
  c.Input().Assign({"CONNECT", "TABLE=T", "FIELD=F", "PASSWORD=secret", "UID=ABC"});
  ASSERT_TRUE(c.Check());
  c.Output().OK();
  c.Run();
  ASSERT_EQ(Log.Records.size(), 1u);
  const auto& r = Log.Records[0];
  EXPECT_EQ(r[0], "[Connection]");
  EXPECT_EQ(r[4], "  User=Ann");
  for (const auto& l : r) {
    EXPECT_EQ(l.find("secret"), std::string::npos);
    EXPECT_EQ(l.find("UID"), std::string::npos);
  }
  // An ordinary parameter has to remain; otherwise a record that dropped the whole input would
  // pass the loop above.
  EXPECT_NE(std::find(r.begin(), r.end(), "  TABLE=T"), r.end());
  EXPECT_EQ(r.back(), "");
}

TEST(Command, StatisticIsSortedAndSuccessNeedsOK) {
  TCommand c(cfTCP);
  c.Statistic().Value("Records", 3);
  c.SetStatistic();
  ASSERT_EQ(c.Statistic().Count(), 2u);
  EXPECT_EQ(c.Statistic()[0], "Records=3");
  // Only the name is compared, because the measured time differs from run to run.
  EXPECT_EQ(LineName(c.Statistic()[1]), "Server Milliseconds");
  EXPECT_FALSE(c.Success());
  // A command that left no output does not count as successful and is given this line as its
  // answer.
  EXPECT_EQ(c.Output()[0], "Output is empty");
  TCommand ok(cfTCP);
  ok.Output().Value("Dimension", "[Region]");
  ok.Output().OK();
  EXPECT_TRUE(ok.Success());
  // OK was set after the value but stands first, since the first line of the output carries the
  // status.
  EXPECT_EQ(ok.Output().Lines(), (Lines{"OK", "Dimension=[Region]"}));
}

TEST(Command, UnexpectedErrorHidesSecretsAndCutsTheTable) {
  TCommand c(cfTCP);
  c.Input().Assign({"CONNECT", "USER=SYS", "PASSWORD=mork", "UID=1234"});
  c.Output().Value("UID", "1234");
  c.Output().Value("Step", "2");
  try {
    static constexpr TReplySchema kSchema({{"Name", fkString}, {"Size", fkInt64}});
    auto records = c.Records(kSchema);
    // Only the first of two fields is put, so the exception leaves half a record behind. A client
    // could not read such a table, which is why the stream must be empty after UnexpectedError.
    records.Put("half");
    throw std::runtime_error("boom");
  } catch (const std::exception& e) {
    c.UnexpectedError(e.what(), ueTCPCommand);
  }
  // The report omits PASSWORD and UID from the input and the UID from the output too, while USER
  // and Step stay as help in finding the error.
  const Lines expected{"Unexpected error. Please copy this message and send it to the support.",
                       "",
                       "[ID]",
                       "  1247",
                       "[Error]",
                       "  boom",
                       "[Input]",
                       "  CONNECT",
                       "  USER=SYS",
                       "[Output]",
                       "  Step=2"};
  EXPECT_EQ(c.Output().Lines(), expected);
  EXPECT_EQ(c.Stream().Size(), 0u);
  EXPECT_FALSE(c.Success());
}

TEST(Command, TextReplyRecords) {
  TCommand c(cfJSON);
  static constexpr TReplySchema kSchema({{"Name", fkString}, {"Value", fkDouble}});
  std::string expected;
  try {
    auto records = c.Records(kSchema);
    // Numbers are written as quoted text like the strings: 1.5 becomes "1.5" and -2.0 becomes
    // "-2".
    records.Add("a\"b", 1.5);
    records.Add("line\nbreak", -2.0);
    EXPECT_EQ(c.Fields(), (Lines{"Name", "Value"}));
    EXPECT_EQ(c.Kinds(), (Lines{"String", "Double"}));
    expected =
        "  {\r\n  \"Record\":[\r\n    \"a\\\"b\",\r\n    \"1.5\"\r\n    ]\r\n  },\r\n"
        "  {\r\n  \"Record\":[\r\n    \"line\\nbreak\",\r\n    \"-2\"\r\n    ]\r\n  },\r\n";
    EXPECT_EQ(c.JSONRecords().Text(), expected);
    // A value with broken UTF-8 still gives valid JSON text.
    records.Put("a\xFF");
    // Cutting off the text known so far leaves just the new record. The invalid byte has become
    // the replacement character U+FFFD, and the closing brackets are missing because the second
    // field was not put.
    EXPECT_EQ(c.JSONRecords().Text().substr(expected.size()), "  {\r\n  \"Record\":[\r\n    \"a\xEF\xBF\xBD\",\r\n");
    throw std::runtime_error("boom");
  } catch (const std::exception& e) {
    // An unexpected error drops the record left unfinished, and only that one.
    c.UnexpectedError(e.what(), ueSessionCheck);
  }
  EXPECT_EQ(c.JSONRecords().Text(), expected);
}

TEST(CommandStrings, StatusAndDetails) {
  TCommandStrings s;
  s.Value("Name", "");
  s.Value("Flag", true);
  s.OK();
  EXPECT_EQ(s.Lines(), (Lines{"OK", "Name=", "Flag=True"}));
  s.AddTab("a\tb\tc");
  EXPECT_EQ(s[3], "a->b->c");
  TCommandStrings input;
  input.Assign({"X", "uid=1", "UID=2"});
  // Each call removes one UID line, the first, whatever its case: uid=1 goes here, UID=2 with the
  // next call, and the third call finds none and changes nothing.
  input.DeleteUID();
  EXPECT_EQ(input.Lines(), (Lines{"X", "UID=2"}));
  input.DeleteUID();
  input.DeleteUID();
  EXPECT_EQ(input.Lines(), (Lines{"X"}));
}

TEST(CommandTableTexts, KindsNeedsAndProperties) {
  // The words come out in alphabetical order whatever the order of the set, and cnUID is shown as
  // Connect.
  EXPECT_EQ(CommandNeedsToText({cnSys, cnUID, cnAdmin, cnDatabase, cnDesigner}), "Admin,Connect,Database,Designer,Sys");
  EXPECT_EQ(CommandNeedsToText({}), "");
  // Obsolete stands alone and hides the other property. In the next line ppBrackets gives no word
  // of its own.
  EXPECT_EQ(ParameterPropertiesToText({ppObsolete, ppTrim}), "Obsolete");
  EXPECT_EQ(ParameterPropertiesToText({ppBrackets, ppUpper, ppFile, ppTrim}), "File,Trim,Upper");
  EXPECT_EQ(ParameterPropertiesToText({}), "");
  EXPECT_EQ(CommandKindToText(ckFile), "File");
  EXPECT_EQ(ParameterKindToText(pkInteger64), "Integer64");
}

// A secret sent twice, or where no parameter of its name is declared, is named in the
// refusal by its name alone; neither the reply nor the log record holds its value.
TEST_F(CommandCheck, RefusalsNameSecretsWithoutTheirValues) {
  const TCommandNeeded none{}, session{cnUID};
  struct TCase {
    TCommandNeeded Needed;
    Lines Input;
    Lines Output;
  };
  // An empty Output means that the check must pass. Where no session is needed, one UID line is
  // dropped as superfluous, so of UID=hush6 and UID=hush7 one remains and is refused as
  // undeclared. With cnUID the second one is refused as not unique instead.
  const TCase cases[] = {
      {none, {"X", "TABLE=T", "FIELD=F", "PASSWORD=hush1", "PASSWORD=hush2"}, {"Error: Not unique.", "Parameter=PASSWORD"}},
      {none, {"X", "TABLE=T", "FIELD=F", " password = hush3 "}, {}},
      {none, {"X", "TABLE=T", "FIELD=F", "NEW=hush4"}, {"Error: Wrong parameter.", "Parameter=NEW"}},
      {none, {"X", "TABLE=T", "FIELD=F", "old = hush5"}, {"Error: Wrong parameter.", "Parameter=OLD"}},
      {none, {"X", "TABLE=T", "FIELD=F", "UID=hush6", "UID=hush7"}, {"Error: Wrong parameter.", "Parameter=UID"}},
      {session, {"X", "TABLE=T", "FIELD=F", "UID=ABC", "uid=hush8"}, {"Error: Not unique.", "Parameter=UID"}},
  };
  for (const auto& c : cases) {
    Log.Records.clear();
    TTestCommand command(c.Needed);
    command.SetContext(&Context);
    command.SetClientIP(ClientIP);
    command.Input().Assign(c.Input);
    const bool passed = command.Check();
    EXPECT_EQ(passed, c.Output.empty()) << c.Input.back();
    if (passed) command.Output().OK();
    if (!passed) {
      EXPECT_EQ(command.Output().Lines(), c.Output) << c.Input.back();
    }
    // Run is called even after a refusal, so that the log gets its record. UnexpectedError then
    // builds a report that quotes the input, which gives a value one more way to slip out before
    // the search below.
    command.Run();
    command.UnexpectedError("later", ueSessionCheck);
    for (const auto* lines : {&command.Output().Lines(), &Log.Records.at(0)})
      for (const auto& l : *lines) EXPECT_EQ(l.find("hush"), std::string::npos) << l;
  }
}
