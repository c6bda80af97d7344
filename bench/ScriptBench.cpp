// The script engine on loop-heavy scripts: arithmetic and string building, 10 million
// iterations per run, in both syntaxes, beside Lua 5.4 (lua5.4 on the PATH) running the same
// loop in the same run, and with the memory budget of a stored script's run (256 MB, the
// argument in MiB) beside none; plus the cost of building an engine and compiling, and
// character access on a long text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptLibrary.h"

namespace {

using namespace zelq::script;

constexpr const char* kPascalLoop = R"(
var
  i, total: Integer;
  x: Double;
  s, line: string;
begin
  total := 0;
  x := 0;
  s := '';
  for i := 1 to 10000000 do
  begin
    total := (total + i * 3) mod 1000003;
    x := x + i / 2;
    line := 'n' + IntToStr(i mod 100);
    if i mod 1000 = 0 then
      s := s + line;
  end;
  Done(total, Length(s));
end.
)";

constexpr const char* kBasicLoop = R"(
Dim i, total As Integer
Dim x As Double
Dim s, line As String
total = 0
For i = 1 To 10000000
  total = (total + i * 3) Mod 1000003
  x = x + i / 2
  line = "n" & (i Mod 100)
  If i Mod 1000 = 0 Then s = s & line
Next
Done total, Length(s)
)";

void Prepare(TScriptEngine& ioEngine, std::int64_t& oTotal) {
  TScriptLibrary::RegisterConstants(ioEngine);
  TScriptLibrary::RegisterGeneralFunctions(ioEngine);
  ioEngine.AddFunction({"Done", 2, 2, [&oTotal](TScriptCall& iCall) {
                          oTotal = iCall.Int64(0) + iCall.Int64(1);
                          return TVariant();
                        }});
}

void RunLoop(benchmark::State& ioState, TScriptLanguage iLanguage, const char* iSource) {
  std::int64_t total = 0;
  TScriptEngine engine(iLanguage);
  Prepare(engine, total);
  engine.SetMaxMemory(static_cast<std::uint64_t>(ioState.range(0)) << 20);
  engine.SetSource(iSource);
  if (!engine.Compile()) {
    ioState.SkipWithError(engine.LastError().Message.c_str());
    return;
  }
  for (auto _ : ioState) {
    auto start = std::chrono::steady_clock::now();
    if (!engine.Run()) {
      ioState.SkipWithError(engine.LastError().Message.c_str());
      return;
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s (memory budget %lld MiB): 10000000 iterations in %.3f s (%.1f M iterations/s), result %lld\n",
                iLanguage == TScriptLanguage::slBasic ? "Basic" : "Pascal", static_cast<long long>(ioState.range(0)),
                seconds, 10.0 / seconds, static_cast<long long>(total));
    benchmark::DoNotOptimize(total);
  }
  ioState.SetItemsProcessed(ioState.iterations() * 10000000);
}

// The same loop in Lua 5.4, the peer of the two syntaxes above.
constexpr const char* kLuaLoop = R"(
local total, x, s = 0, 0.0, {}
for i = 1, 10000000 do
  total = (total + i * 3) % 1000003
  x = x + i / 2
  local line = "n" .. tostring(i % 100)
  if i % 1000 == 0 then s[#s + 1] = line end
end
print(total + #table.concat(s))
)";

void BM_LuaLoop(benchmark::State& ioState) {
  if (std::system("command -v lua5.4 >/dev/null 2>&1") != 0) {
    ioState.SkipWithError("lua5.4 is not installed (apt-get install lua5.4)");
    return;
  }
  const std::string file = "/tmp/zelq_bench_loop.lua";
  std::ofstream(file) << kLuaLoop;
  for (auto _ : ioState) {
    auto start = std::chrono::steady_clock::now();
    if (std::system(("lua5.4 " + file + " >/dev/null").c_str()) != 0) {
      ioState.SkipWithError("lua5.4 failed");
      return;
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Lua 5.4: 10000000 iterations in %.3f s (%.1f M iterations/s)\n", seconds, 10.0 / seconds);
  }
  ioState.SetItemsProcessed(ioState.iterations() * 10000000);
}

void BM_PascalLoop(benchmark::State& ioState) { RunLoop(ioState, TScriptLanguage::slPascal, kPascalLoop); }
void BM_BasicLoop(benchmark::State& ioState) { RunLoop(ioState, TScriptLanguage::slBasic, kBasicLoop); }

// What every RUN SCRIPT pays before the script starts: a new engine, the library, a compile.
void BM_EngineSetupAndCompile(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::int64_t total = 0;
    TScriptEngine engine(TScriptLanguage::slPascal);
    Prepare(engine, total);
    engine.SetSource(kPascalLoop);
    benchmark::DoNotOptimize(engine.Compile());
  }
}

void BM_Recursion(benchmark::State& ioState) {
  std::int64_t total = 0;
  TScriptEngine engine(TScriptLanguage::slPascal);
  Prepare(engine, total);
  engine.SetMaxMemory(static_cast<std::uint64_t>(ioState.range(0)) << 20);
  engine.SetSource(
      "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;"
      "begin Done(Fib(25), 0); end.");
  for (auto _ : ioState) benchmark::DoNotOptimize(engine.Run());
}

// Reading and writing every character of a text of one million characters: each access must
// cost the same whatever the length of the text.
void BM_LongTextCharacters(benchmark::State& ioState) {
  std::int64_t total = 0;
  TScriptEngine engine(TScriptLanguage::slPascal);
  Prepare(engine, total);
  engine.SetSource(
      "var s: string; i, n: Integer; begin s := 'a'; for i := 1 to 20 do s := s + s; n := 0;"
      " for i := 1 to Length(s) do begin if s[i] = 'a' then n := n + 1; s[i] := 'b'; end;"
      " i := 1; while i <= Length(s) do begin if Copy(s, i, 1) = 'b' then n := n + 1; i := i + 1; end;"
      " Done(n, 0); end.");
  for (auto _ : ioState) benchmark::DoNotOptimize(engine.Run());
  ioState.SetItemsProcessed(ioState.iterations() * 2 * 1048576);
}

}  // namespace

BENCHMARK(BM_PascalLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(256);
BENCHMARK(BM_BasicLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(256);
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineSetupAndCompile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Recursion)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(256);
BENCHMARK(BM_LongTextCharacters)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
