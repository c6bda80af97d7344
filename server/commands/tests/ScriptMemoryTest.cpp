// The memory budget of stored scripts against texts, files, replies, programs and nested runs
// that would make far more than the budget: each run ends with the memory error, and the
// memory it makes on its way stays near the budget (the refusal comes before the allocation).
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "InProcessServer.h"
#include "zelq/commands/Commands.h"
#include "zelq/core/DatabaseList.h"
#include "zelq/core/MemoryPool.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELQ_HEAP_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*iMalloc)(const volatile void*, std::size_t),
                                                         void (*iFree)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* iPointer);
#endif

namespace zelq {
namespace {

namespace fs = std::filesystem;
using inprocess::Says;
using inprocess::Send;

// The heap of the whole process, and its highest point since the last Restart.
class THeapPeak {
public:
  static bool Known() {
#ifdef ZELQ_HEAP_HOOKS
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&Allocated, &Freed) != 0;
    return installed;
#else
    return false;
#endif
  }
  static void Restart() { gPeak.store(gCurrent.load()); }
  static std::int64_t Rise(std::int64_t iFrom) { return gPeak.load() - iFrom; }
  static std::int64_t Current() { return gCurrent.load(); }

private:
#ifdef ZELQ_HEAP_HOOKS
  static void Allocated(const volatile void*, std::size_t iSize) {
    const std::int64_t now = gCurrent.fetch_add(static_cast<std::int64_t>(iSize)) + static_cast<std::int64_t>(iSize);
    std::int64_t peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
  }
  static void Freed(const volatile void* iPointer) {
    if (iPointer) gCurrent.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(iPointer)));
  }
#endif
  static inline std::atomic<std::int64_t> gCurrent{0};
  static inline std::atomic<std::int64_t> gPeak{0};
};

constexpr int kBudgetMiB = 4;
const std::string kRefused = "Memory limit of 4 MB reached.";

// {what, the scripts (the first one runs; name, then source lines), whether the memory made on
// the way is bounded}
struct TMemoryCase {
  std::string What;
  std::vector<std::pair<std::string, std::vector<std::string>>> Scripts;
  bool Bounded = true;
};

void PrintTo(const TMemoryCase& iCase, std::ostream* oStream) { *oStream << iCase.What; }

// A program that keeps a text of 2 MiB of line feeds in s, then runs iThen.
std::vector<std::string> LineFeeds(const std::string& iThen) {
  return {"var s: string; i: Integer; l: TStrings; c: TCommand;",
          "begin",
          "  s := #10;",
          "  for i := 1 to 21 do s := s + s;",
          "  " + iThen,
          "end."};
}

// A program of about 2 MB: 1.6 million tokens.
std::vector<std::string> LongProgram() {
  std::vector<std::string> lines{"var a: Integer;", "begin"};
  std::string line;
  for (int i = 0; i < 200; ++i) line += "a := 1; ";
  for (int i = 0; i < 1300; ++i) lines.push_back(line);
  lines.push_back("end.");
  return lines;
}

const std::vector<TMemoryCase>& Cases() {
  static const std::vector<TMemoryCase> cases = {
      {"TStrings.Text of line feeds", {{"Text", LineFeeds("l := TStrings.Create; l.Text := s;")}}},
      {"FromString of line feeds", {{"Split", LineFeeds("l := TStrings.Create; l.FromString(s, #10);")}}},
      {"TCommand.Input of line feeds", {{"Input", LineFeeds("c := TCommand.Create; c.Input := s;")}}},
      {"LoadFromFile of a file of line feeds",
       {{"Load", {"var l: TStrings;", "begin", "  l := TStrings.Create;", "  l.LoadFromFile('feeds.txt');", "end."}}}},
      {"GET FILE of that file in a TCommand",
       {{"Get",
         {"var c: TCommand;", "begin", "  c := TCommand.Create;", "  c.Add('GET FILE');", "  c.Add('FILE=feeds.txt');",
          "  c.Run;", "end."}}}},
      {"compiling a program whose syntax tree is far larger than the budget", {{"Long", LongProgram()}}},
      {"a nested RUN SCRIPT that with its caller holds more than the budget",
       {{"Outer",
         {"var s: string; i: Integer; c: TCommand;", "begin", "  s := 'x';", "  for i := 1 to 21 do s := s + s;",
          "  c := TCommand.Create;", "  c.Add('RUN SCRIPT');", "  c.Add('SCRIPT=Inner');",
          "  if not c.Run then RaiseError(c.Output);", "end."}},
        {"Inner", {"var s: string; i: Integer;", "begin", "  s := 'x';", "  for i := 1 to 21 do s := s + s;", "end."}}},
       false},
      {"SaveToFile in UTF-16 of a list whose copies on the way are larger than the budget",
       {{"Save",
         {"var s: string; i: Integer; l: TStrings;", "begin", "  s := 'x';", "  for i := 1 to 20 do s := s + s;",
          "  l := TStrings.Create;", "  l.Add(s);", "  s := '';", "  l.SaveToFile('wide.txt', 'Unicode');", "end."}}},
       false},
      {"ten texts made for the arguments of one call",
       {{"Args",
         {"var s: string; i: Integer;", "function F(a, b, c, d, e, f, g, h, j, k: string): Integer;", "begin",
          "  Result := Length(a) + Length(k);", "end;", "begin", "  s := 'x';", "  for i := 1 to 19 do s := s + s;",
          "  i := F(s + '0', s + '1', s + '2', s + '3', s + '4', s + '5', s + '6', s + '7', s + '8', s + '9');",
          "end."}}},
       false},
  };
  return cases;
}

// A server of one database, Alpha, with a file of 2 MiB of line feeds, and a session as Sys.
class TScriptServer : public ::testing::Test {
protected:
  static void SetUpTestSuite() { commands::RegisterAllCommands(); }
  void Start(const std::string& iControl) {
    FFolder = fs::temp_directory_path() / ("zelq-script-memory-" + std::to_string(std::random_device{}()));
    inprocess::MakeDatabaseFolder(FFolder / "Alpha", "Alpha");
    fs::create_directories(FFolder / "Alpha" / "Files");
    std::ofstream(FFolder / "Alpha" / "Files" / "feeds.txt", std::ios::binary) << std::string(2u << 20, '\n');
    FServer = std::make_unique<runtime::TMainServer>();
    FServer->ApplyControlText("TCPPort=0\nTCPIP=IPv4:127.0.0.1\nPassword=a-secret\nDirectory=" +
                              (FFolder / "Alpha").string() + "\n" + iControl);
    commands::RegisterDatabaseParts(FServer->Context());
    std::vector<std::string> log;
    ASSERT_TRUE(FServer->Start(log)) << ::testing::PrintToString(log);
    ASSERT_TRUE(Says(Send(*FServer, {"CONNECT", "DATABASE=Alpha", "USER=SYS", "PASSWORD=a-secret"}), "OK"));
    core::TReadGuard guard(FServer->Context().Connections().Lock());
    FUID = "UID=" + FServer->Context().Connections().List().front()->UID();
  }
  void TearDown() override {
    FServer.reset();
    fs::remove_all(FFolder);
  }
  void Store(const std::string& iName, const std::vector<std::string>& iSource) {
    const std::string created = Send(*FServer, {"CREATE SCRIPT", "SCRIPT=" + iName, "LANGUAGE=PASCAL", FUID});
    ASSERT_TRUE(Says(created, "OK")) << created;
    inprocess::Lines set{"SET SCRIPT", "SCRIPT=" + iName};
    for (const auto& line : iSource) set.push_back("TEXT=" + line);
    set.push_back(FUID);
    ASSERT_TRUE(Says(Send(*FServer, set), "OK")) << iName;
  }

  fs::path FFolder;
  std::unique_ptr<runtime::TMainServer> FServer;
  std::string FUID;
};

class ScriptMemory : public TScriptServer, public ::testing::WithParamInterface<TMemoryCase> {
protected:
  void SetUp() override { Start("MaxScriptMemory=" + std::to_string(kBudgetMiB)); }
};

// A run draws what it holds from the server's memory, shared with every other request: one
// that fits its own budget but not what the server has left is refused with the server's
// error, and every run gives back what it drew.
class ScriptServerMemory : public TScriptServer {
protected:
  void SetUp() override { Start("MaxScriptMemory=32\nMaxServerMemory=12"); }
};

TEST_F(ScriptServerMemory, ARunDrawsOnTheServersMemoryAndGivesItBack) {
  // 16 MiB of text: inside the run's 32 MiB, past the server's 12.
  Store("Big", {"var s: string; i: Integer;", "begin", "  s := 'x';", "  for i := 1 to 24 do s := s + s;", "end."});
  Store("Small", {"var s: string; i: Integer;", "begin", "  s := 'x';", "  for i := 1 to 20 do s := s + s;", "end."});
  const core::TMemoryPool& pool = FServer->Context().MemoryPool();
  const std::string big = Send(*FServer, {"RUN SCRIPT", "SCRIPT=Big", FUID});
  EXPECT_TRUE(Says(big, "Error: Script error.")) << big;
  EXPECT_TRUE(Says(big, "Not enough server memory.")) << big;
  EXPECT_EQ(pool.Held(), 0);
  const std::string small = Send(*FServer, {"RUN SCRIPT", "SCRIPT=Small", FUID});
  EXPECT_TRUE(Says(small, "OK")) << small;
  EXPECT_GE(pool.Peak(), std::int64_t(1) << 20);
  EXPECT_EQ(pool.Held(), 0);
}

TEST_P(ScriptMemory, EndsTheRunBeforeTheMemoryIsTaken) {
  const TMemoryCase& c = GetParam();
  for (const auto& [name, source] : c.Scripts) Store(name, source);
  const bool measured = THeapPeak::Known();
  const std::int64_t before = THeapPeak::Current();
  THeapPeak::Restart();
  const std::string reply = Send(*FServer, {"RUN SCRIPT", "SCRIPT=" + c.Scripts.front().first, FUID});
  const std::int64_t rise = THeapPeak::Rise(before);
  if (measured) RecordProperty("HeapRiseBytes", std::to_string(rise));
  EXPECT_TRUE(Says(reply, "Error: Script error.")) << c.What << ": " << reply;
  EXPECT_TRUE(Says(reply, kRefused)) << c.What << ": " << reply;
  if (measured && c.Bounded) {
    EXPECT_LT(rise, std::int64_t(40) << 20) << c.What << ": the memory was taken before it was refused";
  }
  // The session serves on.
  EXPECT_TRUE(Says(Send(*FServer, {"SHOW SCRIPTS", FUID}), c.Scripts.front().first));
}

INSTANTIATE_TEST_SUITE_P(Ways, ScriptMemory, ::testing::ValuesIn(Cases()), [](const auto& iInfo) {
  std::string name;
  for (char ch : iInfo.param.Scripts.front().first)
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
});

}  // namespace
}  // namespace zelq
