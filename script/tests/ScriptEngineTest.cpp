// The engine's host binding, limits and error reporting.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <map>
#include <thread>

#include "ScriptTestHost.h"

namespace zelq::script::test {
namespace {

struct TErrorCase {
  TScriptLanguage Language;
  const char* Source;
  const char* Message;  // part of the error message
  int Row;
  int Column;
};

std::ostream& operator<<(std::ostream& oStream, const TErrorCase& iCase) { return oStream << iCase.Source; }

class ScriptCompileError : public testing::TestWithParam<TErrorCase> {};

TEST_P(ScriptCompileError, ReportsMessageAndPosition) {
  const TErrorCase& c = GetParam();
  TTestHost host(c.Language);
  host.Engine.SetSource(c.Source);
  ASSERT_FALSE(host.Engine.Compile());
  const auto& error = host.Engine.LastError();
  EXPECT_NE(error.Message.find(c.Message), std::string::npos) << error.Message;
  EXPECT_EQ(error.Row, c.Row) << error.Message;
  EXPECT_EQ(error.Column, c.Column) << error.Message;
}

constexpr auto P = TScriptLanguage::slPascal;
constexpr auto B = TScriptLanguage::slBasic;

const TErrorCase kCompileErrors[] = {
    {P, "begin\n  x := 1;\nend.", "Unknown identifier: 'x'", 2, 3},
    {P, "var a: Integer;\nbegin\n  a := 'x\nend.", "Unterminated string", 3, 8},
    {P, "begin\n  Print(1 +);\nend.", "Expression expected but found ')'", 2, 12},
    {P, "begin\n  Inc(5);\nend.", "Variable required for argument 1 of 'Inc'", 2, 3},
    {P, "begin\n  Copy('a', 1);\nend.", "Wrong number of arguments for 'Copy'", 2, 3},
    {P, "procedure P(a); begin end;\nbegin\n  P(1, 2);\nend.", "Wrong number of arguments for 'P'", 3, 3},
    {P, "var a: Integer;\nvar a: Integer;\nbegin end.", "Identifier redeclared: 'a'", 2, 5},
    {P, "begin\n  { never closed\nend.", "Unterminated comment", 2, 3},
    {P, "begin\n  if 1 = 1 then\n    Print(1)\n  Print(2);\nend.", "Expected ';' but found 'Print'", 4, 3},
    {P, "begin\n  Now := 1;\nend.", "Left side cannot be assigned to", 2, 7},
    {P, "begin\n  TList.Make;\nend.", "Unknown class member 'Make' of TList", 2, 9},
    {P, "begin\n  while true do until\nend.", "Statement expected but found 'until'", 2, 17},
    {P, "var a: array[0..'x'] of Integer;\nbegin end.", "Constant whole number expected as array bound", 1, 17},
    {B, "Dim a(n)", "Constant whole number expected as array bound", 1, 7},
    {P, "begin\n  if true then break;\nend.", "'break' outside of a loop", 2, 16},
    {P, "procedure P; begin continue; end;\nbegin while true do P; end.", "'continue' outside of a loop", 1, 20},
    {B, "Dim a\na = \"x\nPrint a", "Unterminated string", 2, 5},
    {B, "For i = 1 To 3\n  Print i\nNext j", "'Next j' does not match 'For i'", 3, 6},
    {B, "If 1 Then\n  Print 1\n", "Expected 'End If' but found end of source", 3, 1},
    {B, "Sub S(ByRef x)\nEnd Sub\nS", "Wrong number of arguments for 'S'", 3, 1},
    {B, "Exit For", "'Exit For' outside of a For loop", 1, 6},
    {B, "Print Missing", "Unknown identifier: 'missing'", 1, 7},
    {B, "Dim x\nx = (1 + 2", "Expected ')' but found end of source", 2, 11},
    {B, "Print 1 2", "End of statement expected but found number 2", 1, 9},
};

INSTANTIATE_TEST_SUITE_P(ScriptCompileErrors, ScriptCompileError, testing::ValuesIn(kCompileErrors));

TEST(ScriptEngine, EmptySourceCompilesAndRuns) {
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run(""), "");
  EXPECT_EQ(host.Run("  \n// only a comment\n"), "");
  TTestHost basic(TScriptLanguage::slBasic);
  EXPECT_EQ(basic.Run("\n' nothing\n"), "");
}

TEST(ScriptEngine, ConstantsAreComputedWhileParsing) {
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("const Low = -5; High = 2 * 3 + 1; Name = 'a' + 'b'; begin Print(Low, ' ', High, ' ', Name); end."),
            "-5 7 ab\n");
  // a constant expression that fails, fails where it runs
  EXPECT_EQ(host.Run("begin\n  Print('x');\n  Print(1 div 0);\nend."), "x\nERROR 3:11 Division by zero\n");
  TTestHost basic(TScriptLanguage::slBasic);
  EXPECT_EQ(basic.Run("Const Low = -5\nConst Pi2 = 2 ^ 3\nPrint Low, \" \", Pi2, \" \", Not True"), "-5 8 False\n");
}

TEST(ScriptEngine, ForwardDeclarations) {
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("function IsOdd(n: Integer): Boolean; forward;\n"
                     "function IsEven(n: Integer): Boolean; begin if n = 0 then Result := true else Result := IsOdd(n - 1); end;\n"
                     "function IsOdd(n: Integer): Boolean; begin if n = 0 then Result := false else Result := IsEven(n - 1); end;\n"
                     "begin Print(IsEven(10), IsOdd(7)); end."),
            "TrueTrue\n");
  // a definition that does not keep the forward's parameters fails, never reads past them
  EXPECT_EQ(host.Run("procedure P(a); forward;\nbegin P(1); end;\nprocedure P; begin end;"),
            "ERROR 2:7 Wrong number of arguments for 'P'\n");
  EXPECT_EQ(host.Run("procedure P(a); forward;\nbegin P(1); end."),
            "ERROR 2:7 Routine 'P' is declared but not defined\n");
}

TEST(ScriptEngine, ByReferenceArgumentsThroughProperties) {
  // a property given for a var parameter is read, passed and written back
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("procedure Twice(var s: string); begin s := s + s; end;\n"
                     "var l: TList; begin l := TList.Create; l.Add('ab'); Twice(l.Line[0]); Inc(l.Line[0]); end."),
            "ERROR 2:71 Could not convert variant of type (String) into type (Int64)\n");
  EXPECT_EQ(host.Run("procedure Twice(var s: string); begin s := s + s; end;\n"
                     "var l: TList; begin l := TList.Create; l.Add('ab'); Twice(l.Line[0]); Print(l.Line[0]); end."),
            "abab\n");
}

TEST(ScriptEngine, IdentifiersIgnoreCase) {
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("VAR Total: INTEGER; BEGIN total := 2; PRINT(TOTAL * 3); END."), "6\n");
  TTestHost basic(TScriptLanguage::slBasic);
  EXPECT_EQ(basic.Run("DIM Total\ntotal = 2\nPRINT TOTAL * 3"), "6\n");
}

TEST(ScriptEngine, HostVariablesConstantsAndOptionalArguments) {
  TTestHost host(TScriptLanguage::slPascal);
  TVariant shared(5);
  host.Engine.AddVariable("Shared", &shared);
  host.Engine.AddConstant("Answer", TVariant(42));
  host.Engine.AddFunction({"Greet", 1, 2, [](TScriptCall& iCall) {
                             return TVariant(iCall.String(1, "Hello") + " " + iCall.String(0));
                           }});
  host.Engine.AddFunction({"Sum", 0, TScriptFunction::kVariadic, [](TScriptCall& iCall) {
                             double total = 0;
                             for (int i = 0; i < iCall.Count(); ++i) total += iCall.Double(i);
                             return TVariant(total);
                           }});
  EXPECT_EQ(host.Run("begin Shared := Shared + Answer; Print(Greet('you'), '/', Greet('you', 'Hi'), '/', Sum, '/', "
                     "Sum(1, 2, 3.5)); end."),
            "Hello you/Hi you/0/6.5\n");
  EXPECT_EQ(shared.AsInteger(), 47);
}

TEST(ScriptEngine, TypedHostVariablesConvertOnAssignment) {
  TTestHost host(TScriptLanguage::slPascal);
  TVariant whole(0), text(""), flag(false);
  host.Engine.AddVariable("Integer1", &whole, TVariantKind::vkInteger);
  host.Engine.AddVariable("String1", &text, TVariantKind::vkString);
  host.Engine.AddVariable("Boolean1", &flag, TVariantKind::vkBoolean);
  EXPECT_EQ(host.Run("begin Integer1 := 2.5; String1 := 42; Boolean1 := 1; Inc(Integer1); Print(Integer1 + 1); end."),
            "4\n");
  EXPECT_EQ(whole.Kind(), TVariantKind::vkInteger);
  EXPECT_EQ(whole.AsInteger(), 3);
  EXPECT_EQ(text.RawString(), "42");
  EXPECT_TRUE(flag.IsBoolean());
  EXPECT_EQ(host.Run("begin\n  Integer1 := 'abc';\nend."),
            "ERROR 2:3 Could not convert variant of type (String) into type (Int64)\n");
}

TEST(ScriptEngine, DynamicMembersOfHostObjects) {
  struct TWidget : TScriptObject {
    std::map<std::string, TVariant> Properties{{"caption", TVariant("Start")}};
  } widget;
  TTestHost host(TScriptLanguage::slBasic);
  TScriptClass& klass = host.Engine.AddClass("TWidget");
  klass.SetDynamicMembers(
      [](TScriptCall& iCall, const std::string& iName, TVariant& oValue) {
        auto& self = iCall.Self<TWidget>();
        auto found = self.Properties.find(iName);
        if (found == self.Properties.end()) return false;
        oValue = found->second;
        return true;
      },
      [](TScriptCall& iCall, const std::string& iName, const TVariant& iValue) {
        auto& self = iCall.Self<TWidget>();
        auto found = self.Properties.find(iName);
        if (found == self.Properties.end()) return false;
        found->second = iValue;
        return true;
      });
  TVariant reference = host.Engine.WrapObject(klass, &widget);
  host.Engine.AddVariable("Button1", &reference);
  EXPECT_EQ(host.Run("Print Button1.Caption\nButton1.CAPTION = \"Stop\"\nButton1.Free\nPrint Button1.Width"),
            "Start\nERROR 4:15 Unknown member 'width' of class TWidget\n");
  EXPECT_EQ(widget.Properties["caption"].AsString(), "Stop");  // the host's object, not freed by the script
}

// Shared variables of the studio outlive runs and engines; what they keep of an object must
// fail cleanly afterwards.
TEST(ScriptEngine, ObjectReferencesOutlivingTheirRunOrEngine) {
  TVariant kept;
  int living = 0;
  {
    TTestHost host(TScriptLanguage::slPascal);
    host.Engine.AddVariable("Kept", &kept);
    EXPECT_EQ(host.Run("begin Kept := TList.Create; Kept.Add('x'); Print(Kept.Count); end."), "1\n");
    EXPECT_EQ(host.Living, 0);
    EXPECT_EQ(host.Run("begin Print(Kept.Count); end."), "ERROR 1:18 Object was already freed (member 'count')\n");
    living = host.Living;
  }
  EXPECT_EQ(living, 0);
  ASSERT_TRUE(kept.IsObject());
  TTestHost other(TScriptLanguage::slBasic);
  other.Engine.AddVariable("Kept", &kept);
  EXPECT_EQ(other.Run("Print Kept.Count"), "ERROR 1:12 Object was already freed (member 'count')\n");
  EXPECT_EQ(other.Run("Kept = Nothing\nPrint Kept Is Nothing"), "True\n");
}

TEST(ScriptEngine, HaltEndsTheRunWithoutError) {
  TTestHost host(TScriptLanguage::slBasic);
  host.Engine.AddFunction({"Stop", 0, 0, [](TScriptCall& iCall) -> TVariant { iCall.Engine().Halt(); }});
  EXPECT_EQ(host.Run("Print 1\nStop\nPrint 2"), "1\n");
  EXPECT_TRUE(host.Engine.LastError().Message.empty());
}

TEST(ScriptEngine, HostExceptionsBecomeScriptErrorsWithThePosition) {
  TTestHost host(TScriptLanguage::slPascal);
  host.Engine.AddFunction({"Fail", 0, 0, [](TScriptCall&) -> TVariant { throw std::runtime_error("host failed"); }});
  EXPECT_EQ(host.Run("begin\n  Print(1);\n  try Fail; except Print('caught'); end;\n  Fail;\nend."),
            "1\ncaught\nERROR 4:3 host failed\n");
}

TEST(ScriptEngine, InterpretOutsideARunIsAnError) {
  TScriptEngine engine;
  EXPECT_THROW(engine.Interpret("begin end."), TScriptError);
}

TEST(ScriptEngine, GlobalsStartAfreshOnEveryRun) {
  TTestHost host(TScriptLanguage::slPascal);
  host.Engine.SetSource("var n: Integer; s; begin n := n + 1; Print(n, '[', s, ']'); s := 'x'; end.");
  ASSERT_TRUE(host.Engine.Run());
  ASSERT_TRUE(host.Engine.Run());
  EXPECT_EQ(host.Output, "1[]\n1[]\n");
  EXPECT_EQ(host.Engine.GlobalValue("N").AsInteger(), 1);
}

TEST(ScriptLimits, StepLimitCannotBeCaughtByTheScript) {
  TTestHost host(TScriptLanguage::slPascal);
  host.Engine.SetMaxSteps(10000);
  EXPECT_EQ(host.Run("begin\n  try\n    while true do ;\n  except\n    Print('caught');\n  end;\nend."),
            "ERROR 3:5 Step limit of 10000 reached.\n");
}

TEST(ScriptLimits, TimeLimitEndsAnEndlessLoop) {
  TTestHost host(TScriptLanguage::slBasic);
  host.Engine.SetTimeLimit(std::chrono::milliseconds(50));
  std::string output = host.Run("Dim i\nDo\n  i = i + 1\nLoop");
  EXPECT_NE(output.find("Time limit of 50 ms reached."), std::string::npos) << output;
}

TEST(ScriptLimits, StopFromAnotherThread) {
  TTestHost host(TScriptLanguage::slPascal);
  host.Engine.SetSource("var i: Integer; begin while true do i := i + 1; end.");
  std::atomic<bool> started{false};
  host.Engine.AddFunction({"Started", 0, 0, [&](TScriptCall&) {
                             started = true;
                             return TVariant();
                           }});
  host.Engine.SetSource("var i: Integer; begin Started; while true do i := i + 1; end.");
  std::thread stopper([&] {
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host.Engine.Stop();
  });
  EXPECT_FALSE(host.Engine.Run());
  stopper.join();
  EXPECT_EQ(host.Engine.LastError().Message, "Script stopped.");
  // the stop was used up by that run
  host.Engine.SetSource("begin Print('again'); end.");
  EXPECT_TRUE(host.Engine.Run());
}

TEST(ScriptLimits, EndlessRecursionIsAScriptError) {
  TTestHost host(TScriptLanguage::slPascal);
  std::string output = host.Run("function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\nbegin\n  F(0);\nend.");
  EXPECT_NE(output.find("ERROR 3:13 Call depth limit of 400 exceeded"), std::string::npos) << output;
  TTestHost basic(TScriptLanguage::slBasic);
  output = basic.Run("Sub S(n)\n  S n + 1\nEnd Sub\nS 0");
  EXPECT_NE(output.find("Call depth limit"), std::string::npos) << output;
}

// A run on a thread with a small stack and no depth limit still ends with an error.
TEST(ScriptLimits, RecursionStopsBeforeTheNativeStackEnds) {
  std::string output;
  auto body = [](void* iOutput) -> void* {
    TTestHost host(TScriptLanguage::slPascal);
    host.Engine.SetMaxCallDepth(100000000);
    *static_cast<std::string*>(iOutput) =
        host.Run("function F(n: Integer): Integer; begin Result := F(n + 1) + 1; end; begin F(0); end.");
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 2 * 1024 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &output), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_NE(output.find("Stack overflow"), std::string::npos) << output;
}

TEST(ScriptLimits, DeepNestingIsACompileError) {
  struct TCase {
    TScriptLanguage Language;
    std::string Source;
    const char* Message;
  };
  std::string parens = std::string(5000, '(') + "1" + std::string(5000, ')');
  std::string sum = "x";
  for (int i = 0; i < 20000; ++i) sum += "+x";
  std::string blocks;
  for (int i = 0; i < 2000; ++i) blocks += "begin ";
  for (int i = 0; i < 2000; ++i) blocks += "end ";
  std::string ifs;
  for (int i = 0; i < 2000; ++i) ifs += "If 1 Then\n";
  const TCase cases[] = {
      {P, "begin Print(" + parens + "); end.", "Nesting too deep"},
      {B, "Print " + parens, "Nesting too deep"},
      {P, "var x; begin Print(" + sum + "); end.", "Expression too complex"},
      {B, "Dim x\nPrint " + sum, "Expression too complex"},
      {P, blocks + ".", "Nesting too deep"},
      {B, ifs, "Nesting too deep"},
      {P, "begin Print(" + std::string(5000, '-') + "1); end.", "Nesting too deep"},
      {B, "Print " + std::string(5000, '-') + "1", "Nesting too deep"},
  };
  for (const auto& c : cases) {
    TTestHost host(c.Language);
    host.Engine.SetSource(c.Source);
    ASSERT_FALSE(host.Engine.Compile()) << c.Source.substr(0, 40);
    EXPECT_NE(host.Engine.LastError().Message.find(c.Message), std::string::npos) << host.Engine.LastError().Message;
  }
}

TEST(ScriptEngine, EnginesRunInParallel) {
  std::vector<std::thread> threads;
  std::vector<std::string> outputs(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &outputs] {
      TTestHost host(t % 2 ? TScriptLanguage::slBasic : TScriptLanguage::slPascal);
      std::string source = t % 2 ? "Dim i, s\nFor i = 1 To 2000\n  s = s & Chr(65 + i Mod 26)\nNext\nPrint Length(s), "
                                   "Copy(s, 1, 3)"
                                 : "var i: Integer; s: string; begin for i := 1 to 2000 do s := s + Chr(65 + i mod 26); "
                                   "Print(Length(s), Copy(s, 1, 3)); end.";
      outputs[static_cast<size_t>(t)] = host.Run(source);
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& output : outputs) EXPECT_EQ(output, "2000BCD\n");
}

}  // namespace
}  // namespace zelq::script::test
