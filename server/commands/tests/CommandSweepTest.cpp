// Every command word of the table, sent through the in-process request road with hostile
// values for each of its parameters, as nobody, as Sys and as a plain user: each request
// must come back, answer "OK" or "Error: ...", and leave a reply stream that reads back.
// The server, its lists, a loaded database and the sessions are the real ones; they are
// made afresh for every command word and session mode, since many words change or end
// them (only after a word whose operation is not built, which changes nothing, are they
// kept). The sweep runs inside a temporary folder, so relative paths stay in it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "zelq/access/SessionSettings.h"
#include "zelq/access/User.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/CommandStream.h"
#include "zelq/core/CommandTable.h"
#include "zelq/core/TextHelpers.h"
#include "zelq/runtime/JSONServer.h"
#include "zelq/runtime/RequestRunner.h"
#include "zelq/runtime/RuntimeContext.h"
#include "zelq/runtime/ServerGlobals.h"

using namespace zelq;
using namespace zelq::core;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kClientIP = "127.0.0.1";
constexpr int kServerPort = 8700;
// A request that takes longer than this is taken for a hang.
constexpr auto kHangLimit = std::chrono::seconds(10);

// The printable form of a request for failure messages (long and odd values shortened).
std::string Describe(const Lines& iLines) {
  std::string r;
  for (const auto& line : iLines) {
    std::string shown;
    for (unsigned char c : line.size() > 60 ? line.substr(0, 60) : line) {
      if (c < 32 || c >= 127) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        shown += hex;
      } else {
        shown += static_cast<char>(c);
      }
    }
    if (line.size() > 60) shown += "...(" + std::to_string(line.size()) + ")";
    r += (r.empty() ? "" : " | ") + shown;
  }
  return r;
}

// Aborts the process, naming the request, when one request does not come back in time,
// so that a hang shows as a failure with its cause instead of a test timeout.
class TWatchdog {
public:
  TWatchdog() : FThread([this] { Watch(); }) {}
  ~TWatchdog() {
    {
      std::lock_guard l(FMutex);
      FDone = true;
    }
    FChanged.notify_all();
    FThread.join();
  }
  // The request stays alive until End.
  void Begin(const char* iMode, const std::vector<std::string>* iLines) {
    std::lock_guard l(FMutex);
    FMode = iMode;
    FLines = iLines;
    FStart = std::chrono::steady_clock::now();
    FBusy = true;
  }
  void End() {
    std::lock_guard l(FMutex);
    FBusy = false;
  }

private:
  void Watch() {
    std::unique_lock l(FMutex);
    while (!FDone) {
      FChanged.wait_for(l, std::chrono::milliseconds(200));
      if (FBusy && std::chrono::steady_clock::now() - FStart > kHangLimit) {
        std::fprintf(stderr, "Request hangs: %s: %s\n", FMode, Describe(*FLines).c_str());
        std::fflush(stderr);
        std::abort();
      }
    }
  }
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FDone = false, FBusy = false;
  const char* FMode = "";
  const std::vector<std::string>* FLines = nullptr;
  std::chrono::steady_clock::time_point FStart;
  std::thread FThread;
};

struct THostile {
  const char* Name;
  std::string Value;
  // Sent also where the session check refuses before any parameter is read; the others
  // would only repeat that road.
  bool Refused = false;
};

const std::vector<THostile>& HostileValues() {
  static const std::vector<THostile> values = {
      {"empty", "", true},
      {"blanks", "   "},
      {"open bracket", "[", true},
      {"close bracket", "]"},
      {"nested brackets", "[[x]]", true},
      {"dots", ".."},
      {"climb", "../../etc/passwd", true},
      {"root", "/"},
      {"drive", "C:\\x"},
      {"database placeholder", "<Database>"},
      {"files placeholder climb", "{Files}/../x"},
      {"files placeholder", "<Files>/."},
      {"dot", "."},
      {"long", std::string(100000, 'a')},
      {"minus one", "-1"},
      {"zero", "0"},
      {"int32 overflow", "2147483648"},
      {"int64 underflow", "-9223372036854775809"},
      {"double overflow", "1e309"},
      {"not a number", "NaN"},
      {"infinity", "-Infinity"},
      {"double underflow", "1e-400"},
      {"hex", "0x7FFFFFFF"},
      {"plus", "+1"},
      {"huge digits", "99999999999999999999999999999999"},
      {"comma decimal", "1,5"},
      {"equals", "a=b="},
      {"bracket pair inside", "[a]b]"},
      {"deep brackets", std::string(2000, '[') + std::string(2000, ']')},
      {"only escapes", "<CRLF><NewLine>"},
      {"true", "TRUE"},
      {"maybe", "maybe"},
      {"list with empty", "a,b,,c"},
      {"dotted", "a.b.c"},
      {"invalid UTF-8", std::string("\xC3\x28\xFF\xFE\x80", 5), true},
      {"NUL", std::string("a\0b", 3), true},
      {"CR LF", "a\r\nb", true},
      {"escaped line break", "a<CRLF>b"},
      {"unicode", "\xC3\x84pfel \xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD", true},
  };
  return values;
}

// A Sys server path that, given as is, would make the server work on the machine's own
// root (the sweep runs as whatever user runs the tests): the absolute hostile value is
// sent as the sandbox instead. Relative values resolve inside the sandbox anyway.
bool IsServerPath(const std::string& iWord, const std::string& iParameter) {
  return iParameter == "DIRECTORY" &&
         (iWord == "LOADDATABASE" || iWord == "CREATEDATABASE" || iWord == "COPYDATABASEDIRECTORY");
}

// The answers of the session and right checks, made before any parameter is read.
bool IsSessionRefusal(const std::string& iFirst) {
  static const std::set<std::string> refusals = {
      "Error: No UID.",  "Error: Not connected.", "Error: Database not selected.", "Error: Not connected as \"Sys\".",
      "Error: User is not administrator.", "Error: User is not designer."};
  return refusals.count(iFirst) > 0;
}

enum TMode { mNone, mSys, mPlain };
const char* ModeName(TMode iMode) { return iMode == mNone ? "no session" : iMode == mSys ? "Sys" : "plain user"; }

class CommandSweep : public ::testing::Test {
protected:
  static void SetUpTestSuite() { commands::RegisterAllCommands(); }

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelq-sweep-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FRoot = pattern;
    // Relative paths of the sweep land deep inside the sandbox, "../.." included.
    FWork = FRoot / "a" / "b" / "c";
    fs::create_directories(FWork);
    FOldWorking = fs::current_path();
    fs::current_path(FWork);
  }

  void TearDown() override {
    FreeServer();
    std::error_code ec;
    fs::current_path(FOldWorking, ec);
    fs::remove_all(FRoot, ec);
  }

  void FreeServer() { FGlobals.reset(); }

  // A fresh server with one loaded database "Demo", a role, a plain user, a file, and a
  // session of Sys and of the plain user.
  void MakeServer() {
    FreeServer();
    ++FServers;
    const fs::path folder = FRoot / ("server" + std::to_string(FServers));
    const fs::path demo = folder / "Demo";
    fs::create_directories(demo);
    std::ofstream(demo / "Control.txt", std::ios::binary) << "Database=Demo\r\nOffsetMonth=1\r\nVersion=11\r\n";
    FGlobals = std::make_unique<runtime::TServerGlobals>(
        std::vector<std::string>{"/PROCESS", "/CONTROLFILE=" + (folder / "Control.txt").string()});
    runtime::TRuntimeContext& context = FGlobals->MainServer->Context();
    context.ConfigureSessions(*FGlobals->MainServer);
    if (FModel) commands::RegisterDatabaseParts(context);
    std::string error;
    ASSERT_TRUE(context.LoadDatabase(demo.string(), error)) << error;
    FSysUID = Connect("SYS", "mork");
    ASSERT_FALSE(FSysUID.empty());
    if (FModel) {
      ASSERT_NO_FATAL_FAILURE(MakeModel());
    }
    ASSERT_EQ(First({"CREATE ROLE", "ROLE=Readers", "UID=" + FSysUID}), "OK");
    ASSERT_EQ(First({"CREATE USER", "USER=Plain", "PASSWORD=p", "ROLE=Readers", "UID=" + FSysUID}), "OK");
    ASSERT_EQ(First({"SET FILE", "FILE=a.txt", "TEXT=x", "UID=" + FSysUID}), "OK");
    // What the Files folder may hold from elsewhere: bytes that are no text, and a name
    // that is no UTF-8.
    std::ofstream(demo / "Files" / "a.txt", std::ios::binary | std::ios::trunc)
        << std::string("x\xFF\xFE\0y\r\n\xC3\r\n\x1B[0m", 14);
    std::ofstream(demo / "Files" / "b\xFF\xC3.txt", std::ios::binary) << "b";
    FPlainUID = Connect("PLAIN", "p");
    ASSERT_FALSE(FPlainUID.empty());
  }

  // Dimensions with items, a tree, a distribution, a table with a record and a subtable,
  // named so that SaneValue reaches them.
  void MakeModel() {
    const std::string uid = "UID=" + FSysUID;
    const std::vector<Lines> requests = {
        {"CREATE DIMENSIONS", "DIMENSION=Region,Product", uid},
        {"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South", uid},
        {"CREATE ITEMS", "DIMENSION=Product", "ITEM=Apple,Pear", uid},
        {"CREATE TREE", "DIMENSION=Product", "TREE=All", "ADDNEWITEMS=TRUE", uid},
        {"CREATE DISTRIBUTION", "DIMENSION=Product", "DISTRIBUTION=Mix", uid},
        {"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region,Product,Month", "DOUBLE=Amount", "STRING=Note", uid},
        {"SET RECORD", "TABLE=Sales", "ITEM=[Region].[North],[Product].[Apple],[Month].[2024-01]", "VALUE=[Amount].[3]",
         uid},
        {"CREATE SUBTABLE", "TABLE=Sales", "SUBTABLE=Coast", uid},
    };
    for (const auto& r : requests) ASSERT_EQ(First(r), "OK") << Describe(r);
  }

  std::unique_ptr<TCommand> Execute(const Lines& iLines) {
    std::unique_ptr<TCommand> command;
    runtime::ExecuteRequest(FGlobals->MainServer->Context(), iLines, kClientIP, kClientIP, kServerPort, cfTCP,
                            runtime::kTCPIDs, command, true);
    return command;
  }

  std::string First(const Lines& iLines) {
    auto command = Execute(iLines);
    return command && !command->Output().Lines().empty() ? command->Output().Lines()[0] : std::string();
  }

  std::string Connect(const std::string& iUser, const std::string& iPassword) {
    auto command = Execute({"CONNECT", "USER=" + iUser, "PASSWORD=" + iPassword, "DATABASE=Demo"});
    if (!command || command->Output().Lines().empty() || command->Output().Lines()[0] != "OK") return {};
    TReplyParts parts;
    std::string error;
    if (!ReadReply(command->Stream().Bytes(), parts, error) || parts.Records.size() != 1 || parts.Fields.size() < 2)
      return {};
    return parts.Records[0][1].String;
  }

  // The value of a parameter that lets a request reach the operation: a name of what the
  // fixture holds, else a value of the declared kind.
  std::string SaneValue(const std::string& iWord, const TCommandParameter& iParameter, TMode iMode) const {
    const std::string& name = iParameter.Name();
    if (name == "UID") return iMode == mSys ? FSysUID : FPlainUID;
    if (iWord == "CONNECT") {
      if (name == "USER") return "SYS";
      if (name == "PASSWORD") return "mork";
    }
    if (name == "DATABASE") return "Demo";
    if (FModel) {
      static const std::map<std::string, std::string> model = {
          {"TABLE", "Sales"},  {"SOURCE", "Sales"},  {"DESTINATION", "Sales"}, {"DIMENSION", "Product"},
          {"ITEM", "Apple"},   {"TREE", "All"},      {"DISTRIBUTION", "Mix"},  {"SUBTABLE", "Coast"},
          {"FIELD", "Amount"}, {"DOUBLE", "Amount"}, {"STRING", "Note"},       {"SUM", "Amount"}};
      if (const auto it = model.find(name); it != model.end()) return it->second;
    }
    if (name == "USER") return "Plain";
    if (name == "ROLE") return "Readers";
    if (name == "FILE") return "a.txt";
    if (name == "COMMAND") return "PING";
    if (name == "DIRECTORY") {
      if (IsServerPath(iWord, name)) return (FRoot / "made").string();
      return "Sub";
    }
    switch (iParameter.Kind()) {
      case pkBoolean: return "TRUE";
      case pkInteger:
      case pkInteger64: return "1";
      case pkDouble: return "1.5";
      case pkString: return "X";
      case pkText: return "x";
    }
    return "X";
  }

  // The body the HTTP listener would send: one JSON object (valid UTF-8 throughout) whose
  // Output member is the command's output and whose records have a value for each field.
  template <class TWhat>
  void CheckJSONReply(TCommand& iCommand, const TWhat& iWhat) {
    const std::string body = runtime::JSONReplyText(iCommand);
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(body, ec);
    ASSERT_FALSE(ec) << iWhat() << "\n  JSON: " << ec.message() << "\n" << body.substr(0, 2000);
    ASSERT_TRUE(v.is_object()) << iWhat();
    const auto& reply = v.as_object();
    ASSERT_TRUE(reply.contains("Output") && reply.at("Output").is_array()) << iWhat();
    Lines output;
    for (const auto& l : reply.at("Output").as_array()) output.emplace_back(l.as_string().c_str(), l.as_string().size());
    EXPECT_EQ(output, iCommand.Output().Lines()) << iWhat();
    if (reply.contains("Data")) {
      ASSERT_TRUE(reply.contains("Fields")) << iWhat();
      const std::size_t fields = reply.at("Fields").at(0).at("Names").as_array().size();
      for (const auto& record : reply.at("Data").as_array())
        EXPECT_EQ(record.at("Record").as_array().size(), fields) << iWhat();
    }
  }

  // Sends one request and checks what came back; gives the first output line.
  std::string Send(const Lines& iLines, TMode iMode) {
    std::string first;
    SendChecked(iLines, iMode, first);
    return first;
  }

  void SendChecked(const Lines& iLines, TMode iMode, std::string& oFirst) {
    // Only a failure pays for the printable request.
    auto what = [&] { return std::string(ModeName(iMode)) + ": " + Describe(iLines); };
    ++FRequests;
    FWatchdog.Begin(ModeName(iMode), &iLines);
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TCommand> command;
    Lines lines = iLines;
    // The HTTP listener hands on only valid UTF-8.
    if (FFormat == cfJSON)
      for (auto& l : lines) l = SanitiseUTF8(l);
    const bool answered =
        runtime::ExecuteRequest(FGlobals->MainServer->Context(), std::move(lines), kClientIP, kClientIP, kServerPort,
                                FFormat, FFormat == cfJSON ? runtime::kHTTPIDs : runtime::kTCPIDs, command, true);
    const auto took = std::chrono::steady_clock::now() - start;
    FWatchdog.End();
    if (took > FSlowest) {
      FSlowest = took;
      FSlowestRequest = what();
    }
    ASSERT_TRUE(answered) << what();
    ASSERT_NE(command, nullptr) << what();
    const Lines& output = command->Output().Lines();
    ASSERT_FALSE(output.empty()) << what();
    // An export whose file cannot be made answers in the unexpected-error form by design; no
    // other unexpected error is an answer.
    const bool cannotCreate = output[0].rfind("Unexpected error.", 0) == 0 && output.size() > 5 &&
                              output[5].rfind("  Cannot create file", 0) == 0;
    EXPECT_TRUE(output[0] == "OK" || output[0].rfind("Error: ", 0) == 0 || cannotCreate)
        << what() << "\n  answered: " << (output.size() > 5 ? output[0] + " / " + output[5] : output[0]);
    // A refused log-on is held back by the caller, longer as failures repeat; nothing else may
    // ask for a long pause.
    EXPECT_LE(command->ReplyDelay(),
              command->Kind() == ckConnect ? access::kMaxRefusedLogonDelay : std::chrono::milliseconds(1000))
        << what();
    if (FFormat == cfJSON) {
      CheckJSONReply(*command, what);
    } else {
      TReplyParts parts;
      std::string error;
      ASSERT_TRUE(ReadReply(command->Stream().Bytes(), parts, error)) << what() << "\n  stream: " << error;
      EXPECT_EQ(parts.Output, output) << what();
      ASSERT_FALSE(parts.Statistic.empty()) << what();
      EXPECT_EQ(LineName(parts.Statistic.back()), "Server Milliseconds") << what();
      for (const auto& record : parts.Records) EXPECT_EQ(record.size(), parts.Fields.size()) << what();
    }
    ++FAnswers[output[0].substr(0, 40)];
    oFirst = output[0];

  }

  // Every request of the sweep for one command word in one session mode.
  void SweepWord(const TCommandEntry& iEntry, TMode iMode) {
    const std::string word = NormaliseCommandName(iEntry.Name);
    const std::vector<TCommandParameter>& parameters = iEntry.Parameters;
    // The lines every request of this word carries: the session and the needed parameters,
    // all but the one under test.
    auto base = [&](const std::string& iSkip, bool iAll = false) {
      Lines lines{iEntry.Name};
      for (const auto& p : parameters) {
        if (p.Name() == iSkip) continue;
        if (p.Name() == "UID") {
          if (iMode != mNone) lines.push_back("UID=" + SaneValue(word, p, iMode));
        } else if (iAll || p.Properties().Has(ppNeeded)) {
          lines.push_back(p.Name() + "=" + SaneValue(word, p, iMode));
        }
      }
      return lines;
    };
    // Sys runs first: its plain request tells whether the word's operation is built.
    const std::string plain = Send(base(""), iMode);
    if (iMode == mSys) FPending[word] = plain == "Error: Not implemented.";
    const bool pending = FPending.at(word);
    if (FBuiltOnly && pending) return;
    Send({"  " + UpperCase(iEntry.Name) + "  "}, iMode);
    {
      Lines lines = base("");
      lines.push_back("NOSUCHPARAMETER=1");
      Send(lines, iMode);
    }
    {
      Lines lines = base("");
      lines.push_back("NOEQUALSIGN");
      Send(lines, iMode);
      lines.back() = "=x";
      Send(lines, iMode);
    }
    for (const auto& p : parameters) {
      Lines lines = base(p.Name());
      lines.push_back(p.Name() + "=" + SaneValue(word, p, iMode));
      // Given sanely (once for the optional ones), then twice.
      const std::string sane = Send(lines, iMode);
      lines.push_back(lines.back());
      Send(lines, iMode);
      // The long value costs a good part of the sweep on its own (every request line is
      // scanned for escapes char by char), so it goes where the value can reach an
      // operation: to requests that pass the session and right checks of a built command,
      // and, in words not built yet, where only the check reads it, once to each kind of
      // declaration.
      const bool refused = IsSessionRefusal(sane);
      const std::string shape = std::to_string(p.Kind()) + ParameterPropertiesToText(p.Properties());
      const bool sendLong = pending ? iMode == mSys && p.Name() != "UID" && FLongShapes.insert(shape).second
                                    : !refused && (FFormat == cfTCP || iMode == mSys);
      // Each hostile value in its turn, the other parameters left out; the name in lower
      // case once, as clients may send it. A built operation gets each short value once
      // more with every other parameter given, so that its options lead it further in
      // (over TCP only: the JSON reply is made from the same output).
      bool lower = true;
      for (const bool all : {false, true}) {
        if (all && (pending || refused || FFormat == cfJSON)) break;
        for (const auto& h : HostileValues()) {
          const bool isLong = h.Value.size() > 1000;
          if (isLong && (!sendLong || all)) continue;
          // The first sweep sends the longest values through every check already.
          if (FModel && h.Value.size() > 10000) continue;
          if (refused && !h.Refused && p.Name() != "UID") continue;
          std::string value = h.Value;
          if (value == "/" && IsServerPath(word, p.Name())) value = FRoot.string() + "/";
          Lines hostile = base(p.Name(), all);
          hostile.push_back((lower ? LowerCase(p.Name()) : p.Name()) + "=" + value);
          lower = false;
          Send(hostile, iMode);
        }
      }
    }
  }

  fs::path FRoot, FWork, FOldWorking;
  int FServers = 0;
  std::unique_ptr<runtime::TServerGlobals> FGlobals;
  std::string FSysUID, FPlainUID;
  TWatchdog FWatchdog;
  std::size_t FRequests = 0;
  std::chrono::steady_clock::duration FSlowest{};
  std::string FSlowestRequest;
  std::map<std::string, int> FAnswers;
  std::set<std::string> FLongShapes;  // kinds and properties given the long value in a word not built
  std::map<std::string, bool> FPending;
  TCommandFormat FFormat = cfTCP;
  // Only the words whose operation is built (known from the Sys sweep, which comes first).
  bool FBuiltOnly = false;
  // Each server's database holds the model parts and a small model of every kind.
  bool FModel = false;
};

TEST_F(CommandSweep, EveryWordAnswersHostileValues) {
  const auto& entries = CommandEntries();
  ASSERT_EQ(entries.size(), 218u);
  // A word not built changes nothing, so the next word may keep its server.
  bool untouched = false;
  for (const TMode mode : {mSys, mNone, mPlain}) {
    for (const auto& entry : entries) {
      SCOPED_TRACE(std::string(entry.Name) + " as " + ModeName(mode));
      if (!untouched) {
        ASSERT_NO_FATAL_FAILURE(MakeServer());
      }
      ASSERT_NO_FATAL_FAILURE(SweepWord(entry, mode));
      if (HasFailure()) return;  // one word's faults at a time
      untouched = FPending.at(NormaliseCommandName(entry.Name));
    }
  }
  std::printf("%zu requests on %d servers; slowest %lld ms: %s\n", FRequests, FServers,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(FSlowest).count()),
              FSlowestRequest.c_str());
  // A sweep that never got past the checks would prove little.
  EXPECT_GT(FAnswers["OK"], 0);
  EXPECT_GT(FAnswers["Error: Not implemented."], 0);
}

// The same requests to the built words, answered as the HTTP listener answers them.
TEST_F(CommandSweep, BuiltWordsAnswerWellFormedJSON) {
  FFormat = cfJSON;
  FBuiltOnly = true;
  const auto& entries = CommandEntries();
  bool untouched = false;
  for (const TMode mode : {mSys, mPlain}) {
    for (const auto& entry : entries) {
      const std::string word = NormaliseCommandName(entry.Name);
      if (mode != mSys && FPending.at(word)) continue;
      SCOPED_TRACE(std::string(entry.Name) + " as " + ModeName(mode) + " over HTTP");
      if (!untouched) {
        ASSERT_NO_FATAL_FAILURE(MakeServer());
      }
      ASSERT_NO_FATAL_FAILURE(SweepWord(entry, mode));
      if (HasFailure()) return;
      untouched = FPending.at(word);
    }
  }
  EXPECT_GT(FAnswers["OK"], 0);
}

// The words of the model's groups once more, on a database whose dimensions, trees, tables
// and subtables exist, so that hostile values reach the operations behind the name checks.
// One case a few groups, so that the cases run side by side.
class ModelSweep : public CommandSweep, public ::testing::WithParamInterface<const char*> {};

TEST_P(ModelSweep, WordsAnswerHostileValuesOnAFilledDatabase) {
  FModel = true;
  FBuiltOnly = true;
  std::set<std::string> groups;
  for (std::string_view rest = GetParam(); !rest.empty();) {
    const auto comma = rest.find(',');
    groups.emplace(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  for (const TMode mode : {mSys, mPlain}) {
    for (const auto& entry : CommandEntries()) {
      if (!groups.count(entry.Group)) continue;
      const std::string word = NormaliseCommandName(entry.Name);
      if (mode != mSys && FPending.at(word)) continue;
      SCOPED_TRACE(std::string(entry.Name) + " as " + ModeName(mode) + " on a filled database");
      ASSERT_NO_FATAL_FAILURE(MakeServer());
      ASSERT_NO_FATAL_FAILURE(SweepWord(entry, mode));
      if (HasFailure()) return;
    }
  }
  std::printf("%zu requests on %d servers; slowest %lld ms: %s\n", FRequests, FServers,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(FSlowest).count()),
              FSlowestRequest.c_str());
}

INSTANTIATE_TEST_SUITE_P(Groups, ModelSweep,
                         ::testing::Values("Dimension", "Item", "Tree,Subtree", "Distribution", "Table", "Record",
                                           "Subtable", "Link,Visual,Calculation,Step"),
                         [](const ::testing::TestParamInfo<const char*>& iInfo) {
                           std::string name;
                           for (const char* c = iInfo.param; *c; ++c)
                             if (*c != ',') name += *c;
                           return name;
                         });

// Unknown and broken first lines take the road of the unknown command.
TEST_F(CommandSweep, BrokenCommandWordsAnswerAnError) {
  ASSERT_NO_FATAL_FAILURE(MakeServer());
  for (const auto& h : HostileValues()) {
    Send({h.Value, "UID=" + FSysUID}, mSys);
    Send({"SHOW TABLES " + h.Value, "UID=" + FSysUID}, mSys);
  }
}

}  // namespace
