/*
 * Checks the registered command table from several sides: its entries and the class behind each,
 * the totals of locks, kinds and needs, the declared parameters as SHOW COMMAND prints them, and
 * requests checked against those declarations. A global environment fills the table before the
 * first test; small helpers then turn a name or an entry into a command and its reply stream into
 * plain lists of values. The later fixture puts a fake session directory and a fake log behind a
 * server context, so that a request can pass the check with a known UID. Many expectations are
 * exact totals, so adding, dropping or regrouping a command changes several of them together.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "ApiSystem.h"
#include "ApiTable.h"
#include "ApiUser.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/Database.h"
#include "zelq/core/ServerContext.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/RuntimeContext.h"

using namespace zelq::core;
using namespace zelq::commands;
using Lines = std::vector<std::string>;

namespace {

// Every test starts from the server's own table.
class CommandTableEnvironment : public ::testing::Environment {
 public:
  // GoogleTest calls this after main has started and before the first test, so the table must not
  // be read while static objects are still being built.
  void SetUp() override { RegisterAllCommands(); }
};
// GoogleTest takes ownership of the environment, so it is not deleted here. The constant exists so
// that the registration runs during static initialisation, before the tests start.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CommandTableEnvironment);

// Goes through the entry's own factory and not through name lookup, which lets a test compare the
// two roads. A null result is recorded as a failure but still returned, because EXPECT does not
// leave the function.
std::unique_ptr<TCommand> Create(const TCommandEntry& iEntry) {
  auto command = iEntry.Create(cfTCP);
  EXPECT_NE(command, nullptr) << iEntry.Name;
  return command;
}

// Normalises both sides, so case and separators in the asked name do not matter. Returns null when
// no entry matches; callers must test for it before using the result.
const TCommandEntry* FindEntry(std::string_view iName) {
  const std::string word = NormaliseCommandName(iName);
  for (const auto& e : CommandEntries())
    if (NormaliseCommandName(e.Name) == word) return &e;
  return nullptr;
}

// The class name the table promises for a word: TApi and the words with capitals.
std::string ExpectedClassName(std::string_view iName) {
  // Two words whose class is not spelled as the rule below would spell it: that rule would give
  // TApiShowUserHistory and TApiShowIps.
  if (NormaliseCommandName(iName) == "SHOWUSERHISTORY") return "TApiShowUserHistrory";
  if (NormaliseCommandName(iName) == "SHOWIPS") return "TApiShowIPs";
  std::string r = "TApi";
  bool first = true;
  for (char c : iName) {
    if (c == ' ') {
      first = true;
      continue;
    }
    // The first letter after a blank stays a capital and the others are lowered, so "SHOW TABLE
    // ITEMS" gives TApiShowTableItems. The shift is right only for A to Z, so the name must
    // consist of capitals and blanks.
    r += first ? c : static_cast<char>(c - 'A' + 'a');
    first = false;
  }
  return r;
}

// The records of a reply, each as its list of values.
std::vector<Lines> Records(TCommand& iCommand, std::size_t iFields) {
  // The status lines must be added as the "Output" part and the stream closed before ReadReply can
  // parse the bytes. Both steps append to the command's own stream, so call this once per command
  // and after Run.
  iCommand.Stream().AddPart("Output", iCommand.Output().Lines());
  iCommand.Stream().AddEnd();
  TReplyParts parts;
  std::string error;
  EXPECT_TRUE(ReadReply(iCommand.Stream().Bytes(), parts, error)) << error;
  // The number of columns, apart from the records themselves: 3 for SHOW COMMAND and 4 for SHOW
  // COMMANDS.
  EXPECT_EQ(parts.Fields.size(), iFields);
  std::vector<Lines> records;
  for (const auto& r : parts.Records) {
    Lines values;
    for (const auto& v : r) values.push_back(v.Text());
    records.push_back(values);
  }
  return records;
}

// Runs SHOW COMMAND for one word and returns a record per shown parameter: name, type and
// properties. Run is called without Check, so no session is needed and the COMMAND value reaches
// the command just as written here.
std::vector<Lines> ShowCommand(const std::string& iCommand) {
  auto show = CreateCommand("SHOW COMMAND", cfTCP);
  show->Input().Assign({"SHOW COMMAND", "COMMAND=" + iCommand});
  show->Run();
  EXPECT_EQ(show->Output()[0], "OK") << iCommand;
  return Records(*show, 3);
}

}  // namespace

TEST(CommandTable, HoldsEveryWordOnce) {
  const auto& entries = CommandEntries();
  // These are the 215 listed commands and the 3 unlisted ones, which the group test counts apart.
  ASSERT_EQ(entries.size(), 218u);
  std::set<std::string> words;
  for (const auto& e : entries) {
    const std::string word = NormaliseCommandName(e.Name);
    // Uniqueness is judged on the normalised word, since that is what lookup compares. Two entries
    // that differ only in blanks would collide here.
    EXPECT_TRUE(words.insert(word).second) << e.Name;
    // The listed text is the upper-case words with single blanks, which SHOW COMMANDS shows.
    EXPECT_EQ(Trim(e.Name), e.Name);
    EXPECT_EQ(UpperTrim(e.Name), e.Name);
    EXPECT_EQ(std::string(e.Name).find("  "), std::string::npos) << e.Name;
    // Each word reaches its own entry, not another one.
    auto command = CreateCommand(e.Name, cfTCP);
    ASSERT_NE(command, nullptr) << e.Name;
    // typeid of a dereferenced polymorphic object gives its dynamic type, so this compares the
    // class found by name with the class the entry itself creates.
    EXPECT_EQ(typeid(*command), typeid(*Create(e))) << e.Name;
  }
}

TEST(CommandTable, EachWordReachesTheClassNamedAfterIt) {
  for (const auto& e : CommandEntries()) {
    auto command = Create(e);
    // Itanium mangling ends a nested class name with its length, the name and "E".
    const std::string cls = ExpectedClassName(e.Name);
    // For "SHOW TABLES" the class is TApiShowTables with 14 letters, so the tail is
    // "14TApiShowTablesE". The length in front keeps a longer class name with the same ending from
    // matching.
    const std::string tail = std::to_string(cls.size()) + cls + "E";
    const std::string mangled = typeid(*command).name();
    // The sizes are compared first because the subtraction is unsigned: with a name shorter than
    // the tail it would wrap, and compare would throw for a position past the end.
    EXPECT_TRUE(mangled.size() >= tail.size() && mangled.compare(mangled.size() - tail.size(), tail.size(), tail) == 0)
        << e.Name << " is " << mangled << ", expected " << cls;
  }
}

TEST(CommandTable, LockAndKindTotals) {
  std::map<TDatabaseLock, int> locks;
  std::map<TCommandKind, int> kinds;
  std::map<std::string, int> needs;
  for (const auto& e : CommandEntries()) {
    auto command = Create(e);
    ++locks[command->DatabaseLock()];
    ++kinds[command->Kind()];
    // Counts the text of the whole set of needs, so a command falls under exactly one combination.
    // Each of the three maps must therefore add up to 218, for example 21 + 75 + 122 for the
    // locks.
    ++needs[CommandNeedsToText(command->Needed())];
  }
  EXPECT_EQ(locks, (std::map<TDatabaseLock, int>{{dlNone, 21}, {dlRead, 75}, {dlWrite, 122}}));
  EXPECT_EQ(kinds,
            (std::map<TCommandKind, int>{{ckConnect, 2}, {ckFile, 5}, {ckRead, 85}, {ckSystem, 23}, {ckWrite, 103}}));
  EXPECT_EQ(needs, (std::map<std::string, int>{{"", 2},
                                               {"Connect", 9},
                                               {"Admin,Connect", 2},
                                               {"Connect,Sys", 9},
                                               {"Connect,Database", 57},
                                               {"Connect,Database,Designer", 7},
                                               {"Admin,Connect,Database", 132}}));
}

TEST(CommandTable, SessionParameterComesFirst) {
  for (const auto& e : CommandEntries()) {
    auto command = Create(e);
    const auto needed = command->Needed();
    const auto& parameters = command->Parameters();
    // A need for a database or for a certain kind of user implies the need for a session, so such
    // a command must ask for the UID as well.
    if (needed.Has(cnDatabase) || needed.Has(cnSys) || needed.Has(cnAdmin) || needed.Has(cnDesigner)) {
      EXPECT_TRUE(needed.Has(cnUID)) << e.Name;
    }
    // Counted over the whole list and not just at the front, so that a second UID further down is
    // noticed, and also one in a command that needs no session.
    int uids = 0;
    for (const auto& p : parameters)
      if (p.Name() == "UID") ++uids;
    if (needed.Has(cnUID)) {
      // The assertion has to stop the test here, because the next lines read the first parameter.
      ASSERT_FALSE(parameters.empty()) << e.Name;
      EXPECT_EQ(parameters[0].Name(), "UID") << e.Name;
      EXPECT_EQ(ParameterPropertiesToText(parameters[0].Properties()), "Needed,Trim,Unique,Upper") << e.Name;
      EXPECT_EQ(uids, 1) << e.Name;
    } else {
      EXPECT_EQ(uids, 0) << e.Name;
    }
    // No two declarations of one name: the second could never be matched.
    std::set<std::string> names;
    for (const auto& p : parameters) EXPECT_TRUE(names.insert(p.Name()).second) << e.Name << " " << p.Name();
  }
}

TEST(CommandTable, ListedInGroupOrder) {
  const auto& entries = CommandEntries();
  // The counts add up to 215, the number of listed entries. A command moved to another group
  // changes two of them and leaves the total alone.
  const std::map<std::string, int> expected = {
      {"Calculation", 13}, {"Command", 2}, {"Connection", 6}, {"Database", 14}, {"Dimension", 15}, {"Distribution", 11},
      {"File", 11},        {"Item", 14},   {"Link", 6},       {"Log", 4},       {"Record", 13},    {"Role", 5},
      {"Script", 17},      {"Step", 11},   {"Subtable", 9},   {"Subtree", 9},   {"System", 3},     {"Table", 30},
      {"Tree", 13},        {"User", 8},    {"Visual", 1}};
  std::map<std::string, int> groups;
  std::string previous;
  int listed = 0;
  for (const auto& e : entries) {
    // Unlisted entries have an empty group, which would add a key to the map and break the
    // ascending order, as they stand after the last group.
    if (!e.Listed) continue;
    ++listed;
    ++groups[e.Group];
    // Equal neighbours are allowed, a step back is not. A group split into two runs, such as
    // Table, Tree, Table, fails at its second run. The empty start value lets the first entry
    // pass.
    EXPECT_LE(previous, std::string(e.Group)) << e.Name;
    previous = e.Group;
  }
  EXPECT_EQ(listed, 215);
  EXPECT_EQ(groups, expected);
  // Keeps the unsigned index below from wrapping: with 218 entries the three unlisted ones are at
  // 215, 216 and 217.
  ASSERT_GE(entries.size(), 3u);
  const Lines unlisted = {"COPY ROLE", "COPY USER", "TEST"};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& e = entries[entries.size() - 3 + i];
    EXPECT_EQ(e.Name, unlisted[i]);
    EXPECT_FALSE(e.Listed);
    EXPECT_STREQ(e.Group, "");
  }
}

TEST(CommandTable, ShowCommandsListsAllButTheUnlisted) {
  auto show = CreateCommand("SHOW COMMANDS", cfTCP);
  show->Input().Assign({"SHOW COMMANDS"});
  show->Run();
  ASSERT_EQ(show->Output()[0], "OK");
  // The statistic holds the count as text and must agree with the number of records parsed from
  // the stream below.
  EXPECT_EQ(show->Statistic().Values("Records"), "215");
  const auto records = Records(*show, 4);
  ASSERT_EQ(records.size(), 215u);
  EXPECT_EQ(records.front(), (Lines{"Calculation", "COPY CALCULATION", "Write", "Admin,Connect,Database"}));
  EXPECT_EQ(records.back(), (Lines{"Visual", "SHOW VISUAL COMMANDS", "Read", "Connect"}));
  // Looking up whole records means that a hit proves group, name, kind and needs together; one
  // differing field makes the count 0.
  const std::set<Lines> some(records.begin(), records.end());
  for (const Lines& r :
       {Lines{"Connection", "PING", "Read", ""}, Lines{"Connection", "CONNECT", "Connect", ""},
        Lines{"File", "SET FILE", "File", "Connect,Database,Designer"},
        Lines{"Database", "LOAD DATABASE", "System", "Connect,Sys"},
        Lines{"System", "SHOW IPS", "Read", "Admin,Connect"},
        Lines{"Script", "RUN SCRIPT", "Write", "Connect,Database"}, Lines{"User", "EDIT PASSWORD", "System", "Connect"},
        Lines{"Table", "SHOW TABLES", "Read", "Connect,Database"}})
    EXPECT_EQ(some.count(r), 1u) << r[1];
  for (const auto& r : records) {
    EXPECT_NE(r[1], "COPY ROLE");
    EXPECT_NE(r[1], "COPY USER");
    EXPECT_NE(r[1], "TEST");
  }
}

TEST(CommandTable, ParameterCounts) {
  // Declared parameters without UID, obsolete ones included.
  // clang-format off
  const std::pair<const char*, std::size_t> cases[] = {
      {"COPY CALCULATION", 2}, {"CREATE CALCULATION", 11}, {"SHOW CALCULATIONS", 3},
      {"SHOW COMMAND", 1}, {"SHOW COMMANDS", 0}, {"CONNECT", 3},
      {"SHOW CONNECTIONS", 4}, {"PING", 0}, {"COPY DATABASE DIRECTORY", 3},
      {"CREATE DATABASE", 4}, {"SHOW DATABASE TREE", 4}, {"RELOAD DATABASE", 0},
      {"CREATE DIMENSION", 22}, {"EDIT DIMENSION", 23}, {"EXPORT DIMENSION", 19},
      {"IMPORT DIMENSION", 25}, {"SHOW DIMENSION TABLES", 4}, {"COPY DISTRIBUTION", 4},
      {"EXPORT DISTRIBUTION", 21}, {"IMPORT DISTRIBUTION", 30}, {"SET DISTRIBUTION ITEMS", 5},
      {"SET FILE", 4}, {"SHOW FILES", 3}, {"DELETE FILE", 1},
      {"CREATE ITEM", 13}, {"EDIT ITEM", 14}, {"SHOW ITEMS", 5},
      {"SHOW OFFSET ITEM", 3}, {"CREATE LINK", 17}, {"SHOW LINKS", 3},
      {"SHOW LOG", 0}, {"CHANGE RECORDS", 12}, {"CONSOLIDATE RECORDS", 34},
      {"COPY RECORDS", 17}, {"CREATE RECORDS", 19}, {"SHOW RECORDS", 23},
      {"UPDATE RECORDS", 21}, {"SET TREE RECORDS", 10}, {"CREATE ROLE", 4},
      {"COPY ROLE", 2}, {"CREATE SCRIPT", 14}, {"EDIT SCRIPT FIELDS", 15},
      {"RUN SCRIPT", 101}, {"SHOW SCRIPT COMMANDS", 1}, {"CREATE STEP", 14},
      {"EDIT STEP", 15}, {"SET STEP VISUAL", 10}, {"SET SUBTABLE ITEMS", 5},
      {"EDIT SUBTABLE", 13}, {"SET SUBTREE ITEMS", 6}, {"SHOW SUBTREES", 5},
      {"COMMENT", 0}, {"TEST", 1}, {"CREATE TABLE", 14},
      {"EXPORT TABLE", 16}, {"IMPORT TABLE", 24}, {"SET TABLE VISUAL", 9},
      {"SHOW TABLE TREE", 12}, {"SHOW TABLES", 3}, {"CONSOLIDATE TREE", 38},
      {"EXPORT TREE", 23}, {"IMPORT TREE", 34}, {"SET TREE ITEMS", 6},
      {"CREATE USER", 8}, {"EDIT USER", 7}, {"COPY USER", 3},
      {"SHOW USER HISTORY", 1}, {"SHOW VISUAL COMMANDS", 1},
  };
  // clang-format on
  for (const auto& [name, count] : cases) {
    // Looks the declaration up in the table and not through SHOW COMMAND, whose reply leaves
    // obsolete parameters out. CONSOLIDATE TREE is 38 here and 37 there.
    const TCommandEntry* entry = FindEntry(name);
    ASSERT_NE(entry, nullptr) << name;
    auto command = Create(*entry);
    // UID is declared once where a session is needed and is absent otherwise, as
    // SessionParameterComesFirst checks. RUN SCRIPT thus holds 102 declarations and counts as 101:
    // SCRIPT, fifty doubles and fifty strings.
    const std::size_t uid = command->Needed().Has(cnUID) ? 1 : 0;
    EXPECT_EQ(command->Parameters().size() - uid, count) << name;
  }
}

TEST(CommandTable, ShowCommandTexts) {
  // The name is accepted in brackets and in lower case. Only two parameters are shown although
  // three are declared besides UID: FILTER is still accepted in a request, as a later test shows,
  // but is not listed.
  EXPECT_EQ(ShowCommand("[show tables]"), (std::vector<Lines>{{"FIND", "String", "Trim,Unique,Upper"},
                                                              {"MAXRECORDS", "Integer", "Trim,Unique,Upper"}}));
  EXPECT_EQ(ShowCommand("SET FILE"), (std::vector<Lines>{{"BASE64", "Boolean", "Trim,Unique,Upper"},
                                                         {"FILE", "String", "File,Needed,Trim,Unique"},
                                                         {"OVERWRITE", "Boolean", "Trim,Unique,Upper"},
                                                         {"TEXT", "Text", ""}}));
  EXPECT_EQ(ShowCommand("CONNECT"), (std::vector<Lines>{{"DATABASE", "String", "Needed,Trim,Unique,Upper"},
                                                        {"PASSWORD", "String", "Needed,Trim,Unique"},
                                                        {"USER", "String", "Needed,Trim,Unique,Upper"}}));
  EXPECT_EQ(ShowCommand("TEST"), (std::vector<Lines>{{"DO", "String", "Needed,Trim,Unique"}}));
  EXPECT_EQ(ShowCommand("SHOW TABLE ITEMS"), (std::vector<Lines>{{"DIMENSION", "String", "Trim"},
                                                                 {"FILTER", "String", "Trim,Upper"},
                                                                 {"FILTERATTRIBUTE", "String", "Trim,Upper"},
                                                                 {"FILTERRANGE", "String", "Trim,Upper"},
                                                                 {"FILTERTREE", "String", "Trim,Upper"},
                                                                 {"FIND", "String", "Trim,Unique,Upper"},
                                                                 {"MAXRECORDS", "Integer", "Trim,Unique,Upper"},
                                                                 {"SUBTABLE", "String", "Trim,Unique,Upper"},
                                                                 {"TABLE", "String", "Needed,Trim,Unique,Upper"}}));
  EXPECT_EQ(ShowCommand("SET STEP VISUAL"), (std::vector<Lines>{{"CALCULATION", "String", "Needed,Trim,Unique,Upper"},
                                                                {"GROUP", "String", "Trim"},
                                                                {"GROUPINFOS", "String", "Trim"},
                                                                {"ITEM", "String", "Trim"},
                                                                {"ITEMCOLOR", "String", "Trim"},
                                                                {"ITEMID", "String", "Trim"},
                                                                {"ITEMINPUT", "String", "Trim"},
                                                                {"ITEMX", "Integer", "Trim,Upper"},
                                                                {"ITEMY", "Integer", "Trim,Upper"},
                                                                {"STEP", "String", "Needed,Trim,Unique,Upper"}}));
  EXPECT_EQ(ShowCommand("EDIT USER PASSWORD"), (std::vector<Lines>{{"PASSWORD", "String", "Needed,Trim,Unique"},
                                                                   {"USER", "String", "Needed,Trim,Unique,Upper"}}));
  // The index is the zero-based place among the shown parameters, so a new parameter in front of
  // MAXRECORDS moves it. The type differs by command: Integer64 for these two, Integer for
  // CONSOLIDATE RECORDS.
  EXPECT_EQ(ShowCommand("EXPORT TABLE")[8], (Lines{"MAXRECORDS", "Integer64", "Trim,Unique,Upper"}));
  EXPECT_EQ(ShowCommand("SHOW RECORDS")[9], (Lines{"MAXRECORDS", "Integer64", "Trim,Unique,Upper"}));
  EXPECT_EQ(ShowCommand("CONSOLIDATE RECORDS")[17], (Lines{"MAXRECORDS", "Integer", "Trim,Unique,Upper"}));

  // The obsolete SCRIPTLANGUAGE is declared last and never shown.
  const auto consolidate = ShowCommand("CONSOLIDATE TREE");
  // Stops the test on a wrong size, since fixed positions are read next. One less than the 38
  // declared, for the obsolete parameter.
  ASSERT_EQ(consolidate.size(), 37u);
  EXPECT_EQ(consolidate.back(), (Lines{"VISUALITEMY", "Integer", "Trim,Upper"}));
  EXPECT_EQ(consolidate[34], (Lines{"VISUALITEMINPUT", "Text", ""}));

  // The script inputs come in two runs of fifty after SCRIPT.
  const auto run = ShowCommand("RUN SCRIPT");
  ASSERT_EQ(run.size(), 101u);
  EXPECT_EQ(run[0], (Lines{"SCRIPT", "String", "Needed,Trim,Unique,Upper"}));
  // Place 0 is SCRIPT, so the doubles fill places 1 to 50 and the strings 51 to 100: for i = 50
  // the two lines read run[50] and run[100].
  for (int i = 1; i <= 50; ++i) {
    EXPECT_EQ(run[i], (Lines{"DOUBLEINPUT" + std::to_string(i), "Double", "Trim,Unique,Upper"}));
    EXPECT_EQ(run[50 + i], (Lines{"STRINGINPUT" + std::to_string(i), "String", "Trim,Unique"}));
  }

  // The captions come in number order, not in text order.
  const auto dimension = ShowCommand("CREATE DIMENSION");
  ASSERT_EQ(dimension.size(), 22u);
  // Text order would put CAPTION10 in front of CAPTION2. Here CAPTION2 to CAPTION10 fill places 1
  // to 9, and the CAPTIONTEXT run starts right after them at 10.
  EXPECT_EQ(dimension[1][0], "CAPTION2");
  EXPECT_EQ(dimension[9][0], "CAPTION10");
  EXPECT_EQ(dimension[10][0], "CAPTIONTEXT1");
  EXPECT_EQ(dimension[21], (Lines{"STANDARDATTRIBUTE", "String", "Trim"}));
}

TEST(CommandTable, NameMatching) {
  // Case, blanks, tabs, line ends, hyphens and underscores do not count in a name. Even "SHOW
  // TABLE S" finds SHOW TABLES, because the blanks are dropped and not merely reduced to one.
  for (const char* name : {"SHOW TABLES", "show tables", "SHOWTABLES", "Show-Tables", "Show_Tables", "SHOW  TABLES",
                           "  SHOW TABLES  ", "SHOW TABLE S", "\tshow tables\r"}) {
    auto command = CreateCommand(name, cfTCP);
    ASSERT_NE(command, nullptr) << name;
    EXPECT_NE(dynamic_cast<TApiShowTables*>(command.get()), nullptr) << name;
  }
  for (const char* name : {"SHOW USER HISTORY", "show user history", "SHOWUSERHISTORY"}) {
    auto command = CreateCommand(name, cfTCP);
    // A dynamic_cast of a null pointer is null again, so a name that is not found fails the
    // expectation instead of crashing the test.
    EXPECT_NE(dynamic_cast<TApiShowUserHistrory*>(command.get()), nullptr) << name;
  }
  // A near word is another command, not the one it resembles.
  EXPECT_NE(dynamic_cast<TApiShowTable*>(CreateCommand("show table", cfTCP).get()), nullptr);
  // A letter outside ASCII is not folded to a plain one, and one extra letter or digit makes
  // another word. An empty or blank name finds nothing and gives null.
  for (const char* name : {"SHOW TABL\xC3\x89S", "???", "", "   ", "SHOW TABLESS", "TEST1"})
    EXPECT_EQ(CreateCommand(name, cfTCP), nullptr) << name;
}

// A command's Run always answers a status line (or, for the silent refusals, nothing), and
// a command whose model is not built names itself in its refusal. Commands that work on a
// selected database are run by the checked road only and are left out here.
TEST(CommandTable, RunAnswersWithAStatusLine) {
  // One context serves the whole loop, so whatever a command changes in it is still there for the
  // commands after it.
  zelq::runtime::TRuntimeContext context;
  for (const auto& e : CommandEntries()) {
    const std::string word = NormaliseCommandName(e.Name);
    if (word == "SHOWCOMMAND") continue;  // needs its COMMAND line, tested above
    auto command = Create(e);
    // Command objects are run here without Check, so no session and no database have been set for
    // them.
    if (command->Needed().Has(cnDatabase)) continue;
    command->SetContext(&context);
    command->Input().Assign({e.Name});
    command->Run();
    const auto& out = command->Output().Lines();
    if (!out.empty()) {
      // rfind with position 0 looks only at the start of the line, which makes it a prefix test.
      EXPECT_TRUE(out[0] == "OK" || out[0].rfind("Error: ", 0) == 0) << e.Name << ": " << out[0];
      if (out[0] == "Error: Not implemented.") {
        // The refusal has exactly two lines, and the second carries the name as the table spells
        // it.
        EXPECT_EQ(out, (Lines{out[0], std::string("Command=") + e.Name}));
      }
    }
    // Stands outside the test for empty output on purpose: even a command that answers nothing
    // must end its statistic with the server time.
    EXPECT_EQ(LineName(command->Statistic().Lines().back()), "Server Milliseconds") << e.Name;
  }
}

namespace {

// Administrator and designer but not Sys, so in the checks below a refusal comes from the
// parameters and not from missing rights on a database.
class TFakeUser : public TUserBase {
 public:
  std::string UserName() const override { return "Ann"; }
  bool IsSys() const override { return false; }
  bool IsAdmin() const override { return true; }
  bool IsDesigner() const override { return true; }
};

class TFakeSession : public TSession {
 public:
  std::shared_ptr<TDatabase> SessionDatabase() const override { return Database; }
  std::shared_ptr<TUserBase> SessionUser() const override { return User; }
  std::string SessionClientIP() const override { return "127.0.0.1"; }
  std::string SessionServerIP() const override { return "127.0.0.1"; }
  int SessionServerPort() const override { return 8700; }
  std::shared_ptr<TDatabase> Database;
  std::shared_ptr<TUserBase> User = std::make_shared<TFakeUser>();
};

// Knows the single UID "S1", compared exactly, and ignores the addresses and the port. For another
// UID the session argument is left untouched.
class TFakeDirectory : public ISessionDirectory {
 public:
  TSessionLookup FindSession(const std::string& iUID, const std::string&, const std::string&, int,
                             std::shared_ptr<TSession>& oSession) override {
    if (iUID != "S1") return slNotFound;
    oSession = Session;
    return slFound;
  }
  std::shared_ptr<TFakeSession> Session = std::make_shared<TFakeSession>();
};

// Accepts only reads and keeps nothing but their kinds, in the order they were added, which is
// enough to see whether a command was logged.
class TFakeLog : public ICommandLog {
 public:
  bool IsLogged(TCommandKind iKind) const override { return iKind == ckRead; }
  void Add(const TDatabase*, TCommandKind iKind, const std::vector<std::string>&) override { Kinds.push_back(iKind); }
  std::vector<TCommandKind> Kinds;
};

// Requests checked against the real declarations, as the listener checks them.
class CommandTableCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session needs a database of its own, because most of the commands checked below work on
    // a selected one.
    Directory.Session->Database = std::make_shared<TDatabase>(Context);
    Context.SetSessionDirectory(&Directory);
    Context.SetCommandLog(&Log);
  }
  // The output of the check (empty when it passed); the checked input is kept in Checked.
  Lines Check(Lines iInput) {
    auto command = CreateCommand(iInput.at(0), cfTCP);
    EXPECT_NE(command, nullptr) << iInput[0];
    // EXPECT does not leave the function, so an unknown name has to return here before the pointer
    // is used.
    if (!command) return {};
    command->SetContext(&Context);
    command->SetClientIP("127.0.0.1");
    // Added behind the lines of the caller, so UID is the last line in the expected inputs below.
    iInput.push_back("UID=S1");
    command->Input().Assign(std::move(iInput));
    command->Check();
    // Copied after Check, because the check rewrites the values: trimmed, in upper case or without
    // brackets, as each parameter declares.
    Checked = command->Input().Lines();
    // Keeps the command alive past this call, so that a test can go on to Run the very request
    // that was checked.
    Last = std::move(command);
    return Last->Output().Lines();
  }
  // Declared first and therefore destroyed last: the database in the session was made with this
  // context, and the kept command points to it.
  TServerContext Context;
  TFakeDirectory Directory;
  TFakeLog Log;
  Lines Checked;
  std::unique_ptr<TCommand> Last;
};

}  // namespace

TEST_F(CommandTableCheck, DeclarationsDecideWhatPasses) {
  EXPECT_EQ(Check({"TEST"}), (Lines{"Error: Parameter needed.", "Parameter=DO"}));
  // The script inputs end at 50, so number 51 is an undeclared name. A wrong line is quoted in
  // full, while a missing parameter is given by name alone, several of them joined by commas.
  EXPECT_EQ(Check({"RUN SCRIPT", "SCRIPT=S", "DOUBLEINPUT51=1"}),
            (Lines{"Error: Wrong parameter.", "Parameter=DOUBLEINPUT51=1"}));
  EXPECT_EQ(Check({"RUN SCRIPT", "SCRIPT=S", "DOUBLEINPUT7=abc"}),
            (Lines{"Error: Wrong double parameter.", "Parameter=DOUBLEINPUT7=abc"}));
  EXPECT_EQ(Check({"CREATE DIMENSION", "DIMENSION=D", "CAPTION11=x"}),
            (Lines{"Error: Wrong parameter.", "Parameter=CAPTION11=x"}));
  EXPECT_EQ(Check({"IMPORT DIMENSION"}), (Lines{"Error: Parameter needed.", "Parameter=DIMENSION,FILE,ITEM"}));
  EXPECT_EQ(Check({"EDIT USER", "USER=U", "NAME=V"}), (Lines{"Error: Wrong parameter.", "Parameter=NAME=V"}));
  // The first MAXRECORDS is accepted and the repeated line is the one named in the error.
  EXPECT_EQ(Check({"SHOW TABLES", "MAXRECORDS=1", "MAXRECORDS=2"}),
            (Lines{"Error: Not unique.", "Parameter=MAXRECORDS=2"}));
  EXPECT_EQ(Check({"CREATE RECORDS"}), (Lines{"Error: Parameter needed.", "Parameter=TABLE"}));
}

TEST_F(CommandTableCheck, ValuesReachTheOperationAsDeclared) {
  // TABLE may be repeated in this command; both lines stay, in their order and in upper case.
  EXPECT_TRUE(Check({"DELETE TABLE", "TABLE=a", "TABLE=b"}).empty());
  EXPECT_EQ(Checked, (Lines{"DELETE TABLE", "TABLE=A", "TABLE=B", "UID=S1"}));
  // DIMENSION loses its brackets, the blanks inside them and its lower case; TREE keeps its case.
  // ITEM keeps its leading blanks but loses the trailing one.
  EXPECT_TRUE(
      Check({"SET TREE ITEMS", "DIMENSION=[ Region ]", "TREE=[ Areas ]", "ITEM=  North ", "ITEM= South"}).empty());
  // The request line itself is trimmed; a text value keeps the blanks after its "=".
  EXPECT_EQ(Checked,
            (Lines{"SET TREE ITEMS", "DIMENSION=REGION", "TREE=Areas", "ITEM=  North ", "ITEM= South", "UID=S1"}));
  // FILTER passes and is put in upper case although SHOW COMMAND does not list it for this
  // command.
  EXPECT_TRUE(Check({"SHOW TABLES", "FILTER=old", "FIND=sa"}).empty());
  EXPECT_EQ(Checked, (Lines{"SHOW TABLES", "FILTER=OLD", "FIND=SA", "UID=S1"}));
  // A file value keeps its case, but its slash becomes a backslash.
  EXPECT_TRUE(Check({"CHECK FILE", "FILE=[ Studio/a.txt ]"}).empty());
  EXPECT_EQ(Checked, (Lines{"CHECK FILE", "FILE=Studio\\a.txt", "UID=S1"}));
  // TEST declares only DO besides UID, yet the COMMENT line passes too.
  EXPECT_TRUE(Check({"TEST", "DO=anything at all", "COMMENT=why"}).empty());
}

TEST_F(CommandTableCheck, CommentIsLoggedAsRead) {
  ASSERT_TRUE(Check({"COMMENT", "COMMENT=a note"}).empty());
  Last->Run();
  EXPECT_EQ(Last->Output().Lines(), Lines{"OK"});
  EXPECT_EQ(Log.Kinds, std::vector<TCommandKind>{ckRead});
  // Check replaces the kept command, so the Run below belongs to TEST and no longer to COMMENT.
  ASSERT_TRUE(Check({"TEST", "DO=x"}).empty());
  Last->Run();
  EXPECT_EQ(Last->Output().Lines(), Lines{"OK"});
  EXPECT_EQ(Log.Kinds.size(), 1u);  // TEST is a system command, and only reads are logged here
}

// A request whose first line is a secret is named back without the value.
TEST(CommandTable, UnknownFirstLineHidesASecret) {
  // The secret is tried in the first and in a later line, in lower case and with blanks around the
  // name and the equals sign.
  for (const Lines& input : {Lines{"PASSWORD=hush"}, Lines{"UID=hush", " password = hush"}, Lines{"new=hush"}}) {
    auto command = CreateUnknownCommand(cfTCP);
    command->Input().Assign(input);
    command->Run();
    ASSERT_EQ(command->Output().Count(), 2u);
    EXPECT_EQ(command->Output()[0], "Error: Unknown command.");
    EXPECT_EQ(command->Output()[1].find("hush"), std::string::npos) << command->Output()[1];
  }
}
