// The engine's host binding, limits and error reporting.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <map>
#include <thread>

#include "ScriptTestHost.h"

namespace zelq::script::test {
namespace {

// A source that must not compile, with the place where the error has to be reported; rows and
// columns count from 1.
struct TErrorCase {
  TScriptLanguage Language;
  const char* Source;
  const char* Message;  // part of the error message
  int Row;
  int Column;
};

// GoogleTest uses this to name a failing case by its source text.
std::ostream& operator<<(std::ostream& oStream, const TErrorCase& iCase) { return oStream << iCase.Source; }

class ScriptCompileError : public testing::TestWithParam<TErrorCase> {};

// A source that compiles ends the case at once, since there would be no error to compare. Message
// only has to occur in the reported text, whereas row and column must match exactly.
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

// Short names that keep the tables readable; the limit tests further down use them too.
constexpr auto P = TScriptLanguage::slPascal;
constexpr auto B = TScriptLanguage::slBasic;

// The position is that of the offending part, not of its line: in the first entry x stands after
// two blanks in the second row, hence 2, 3. An unterminated string is reported at its opening
// quote, a missing 'End If' at the end of the source. In the entry with 'äü' the x is in column
// 15; counted in bytes it would be 17.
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
    {B, "Dim a(10000000)", "Invalid array bound", 1, 7},
    {P, "var a: array[-9223372036854775807 - 1 .. 0] of Integer;\nbegin end.", "Invalid array bounds", 1, 14},
    {P, "var a: array[-5 .. 9223372036854775807] of Integer;\nbegin end.", "Invalid array bounds", 1, 14},
    {P, "var a: array[0 .. 10000000, 1..2] of Integer;\nbegin end.", "Invalid array bounds", 1, 14},
    {P, "begin\n  if true then break;\nend.", "'break' outside of a loop", 2, 16},
    {P, "procedure P; begin continue; end;\nbegin while true do P; end.", "'continue' outside of a loop", 1, 20},
    {B, "Dim a\na = \"x\nPrint a", "Unterminated string", 2, 5},
    {B, "For i = 1 To 3\n  Print i\nNext j", "'Next j' does not match 'For i'", 3, 6},
    {B, "If 1 Then\n  Print 1\n", "Expected 'End If' but found end of source", 3, 1},
    {B, "Sub S(ByRef x)\nEnd Sub\nS", "Wrong number of arguments for 'S'", 3, 1},
    {B, "Exit For", "'Exit For' outside of a For loop", 1, 6},
    {B, "Do\n  For i = 1 To 2\n    Exit While\n  Next\nLoop", "'Exit While' outside of a While loop", 3, 10},
    {B, "For i = 1 To 2\n  Continue Do\nNext", "'Continue Do' outside of a Do loop", 2, 12},
    {B, "Print Missing", "Unknown identifier: 'missing'", 1, 7},
    {B, "Dim x\nx = (1 + 2", "Expected ')' but found end of source", 2, 11},
    {B, "Print 1 2", "End of statement expected but found number 2", 1, 9},
    {B, "Dim l\nSet l = New TList(1)", "Wrong number of arguments for 'TList.Create'", 2, 13},
    {P, "var l;\nbegin l := TList.Create(1); end.", "Wrong number of arguments for 'TList.Create'", 2, 18},
    {P, "begin\n  Print('a'#$D800);\nend.", "Invalid character code", 2, 12},
    {P, "begin\n  Print(#1114112);\nend.", "Invalid character code", 2, 9},
    {P, "begin\n  Print(#);\nend.", "Invalid character code", 2, 9},
    {P, "begin\n  Print(1 + 1e400);\nend.", "Number out of range: 1e400", 2, 13},
    // columns count characters, not bytes
    {P, "begin\n  Print('äü', x);\nend.", "Unknown identifier: 'x'", 2, 15},
    {B, "Print \"€\" & y", "Unknown identifier: 'y'", 1, 13},
    {B, "Print 1\n \x01", "Invalid character #1", 2, 2},
};

// A NUL byte is an invalid character wherever it stands, not the end of the source.
TEST(ScriptEngine, NulInsideTheSourceIsACompileError) {
  // The lengths are passed because a constructor that takes only a pointer would stop at the NUL.
  // The first source has it between two tokens, the second behind the final 'end.', where it must
  // not pass for the end of the text.
  const std::string sources[] = {std::string("begin\n  Print(1);\0\nend.", 23),
                                 std::string("begin end.\0", 11)};
  for (const auto& source : sources) {
    TTestHost host(TScriptLanguage::slPascal);
    host.Engine.SetSource(source);
    ASSERT_FALSE(host.Engine.Compile());
    EXPECT_EQ(host.Engine.LastError().Message, "Invalid character #0");
  }
  // Between quotes the same byte is an ordinary character, which goes through joining and printing
  // unharmed.
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run(std::string("begin Print('a\0b' + '|'); end.", 30)).size(), 5u);  // a, NUL, b, |, line end
}

INSTANTIATE_TEST_SUITE_P(ScriptCompileErrors, ScriptCompileError, testing::ValuesIn(kCompileErrors));

// Run gives back what the script printed, followed by an ERROR line with row and column if it
// failed. An empty result therefore means both that nothing was printed and that nothing went
// wrong.
TEST(ScriptEngine, EmptySourceCompilesAndRuns) {
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run(""), "");
  EXPECT_EQ(host.Run("  \n// only a comment\n"), "");
  TTestHost basic(TScriptLanguage::slBasic);
  EXPECT_EQ(basic.Run("\n' nothing\n"), "");
}

// Constants may be negative, calculated or joined from texts: 2 * 3 + 1 gives 7, and 'a' + 'b'
// gives ab. The failing division must not stop the compile: 'x' is printed first, and the error
// then points at the 'div' in column 11.
TEST(ScriptEngine, ConstantsAreComputedWhileParsing) {
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("const Low = -5; High = 2 * 3 + 1; Name = 'a' + 'b'; begin Print(Low, ' ', High, ' ', Name); end."),
            "-5 7 ab\n");
  // a constant expression that fails, fails where it runs
  EXPECT_EQ(host.Run("begin\n  Print('x');\n  Print(1 div 0);\nend."), "x\nERROR 3:11 Division by zero\n");
  TTestHost basic(TScriptLanguage::slBasic);
  // 2 ^ 3 prints as 8 without a decimal point, and Not True prints as a Boolean and not as a
  // number.
  EXPECT_EQ(basic.Run("Const Low = -5\nConst Pi2 = 2 ^ 3\nPrint Low, \" \", Pi2, \" \", Not True"), "-5 8 False\n");
}

// IsEven calls IsOdd before its body has been read, which is what the forward declaration allows.
// IsEven(10) and IsOdd(7) both count down to IsEven(0), so both are true.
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
  // The missing body is reported at the call in 2:7 and not at the declaration in the first row.
  EXPECT_EQ(host.Run("procedure P(a); forward;\nbegin P(1); end."),
            "ERROR 2:7 Routine 'P' is declared but not defined\n");
}

TEST(ScriptEngine, ByReferenceArgumentsThroughProperties) {
  // a property given for a var parameter is read, passed and written back
  TTestHost host(TScriptLanguage::slPascal);
  // Twice has to write 'abab' back to the line before Inc reads it. That text is no whole number,
  // so the error comes from the Inc in column 71, which shows that the call of Twice itself went
  // through.
  EXPECT_EQ(host.Run("procedure Twice(var s: string); begin s := s + s; end;\n"
                     "var l: TList; begin l := TList.Create; l.Add('ab'); Twice(l.Line[0]); Inc(l.Line[0]); end."),
            "ERROR 2:71 Could not convert variant of type (String) into type (Int64)\n");
  // The same program printing the line instead shows the value that was written back.
  EXPECT_EQ(host.Run("procedure Twice(var s: string); begin s := s + s; end;\n"
                     "var l: TList; begin l := TList.Create; l.Add('ab'); Twice(l.Line[0]); Print(l.Line[0]); end."),
            "abab\n");
}

// Keywords, type names, variables and functions are all mixed in case here, in both languages.
TEST(ScriptEngine, IdentifiersIgnoreCase) {
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("VAR Total: INTEGER; BEGIN total := 2; PRINT(TOTAL * 3); END."), "6\n");
  TTestHost basic(TScriptLanguage::slBasic);
  EXPECT_EQ(basic.Run("DIM Total\ntotal = 2\nPRINT TOTAL * 3"), "6\n");
}

// The two numbers of a function entry are the fewest and the most arguments it takes. Greet may be
// called with one, and its second argument then falls back to 'Hello'.
TEST(ScriptEngine, HostVariablesConstantsAndOptionalArguments) {
  TTestHost host(TScriptLanguage::slPascal);
  TVariant shared(5);
  host.Engine.AddVariable("Shared", &shared);
  host.Engine.AddConstant("Answer", TVariant(42));
  host.Engine.AddFunction({"Greet", 1, 2, [](TScriptCall& iCall) {
                             return TVariant(iCall.String(1, "Hello") + " " + iCall.String(0));
                           }});
  // With kVariadic as the upper number there is no upper limit: Sum without arguments gives 0, and
  // 1 + 2 + 3.5 gives 6.5.
  host.Engine.AddFunction({"Sum", 0, TScriptFunction::kVariadic, [](TScriptCall& iCall) {
                             double total = 0;
                             for (int i = 0; i < iCall.Count(); ++i) total += iCall.Double(i);
                             return TVariant(total);
                           }});
  EXPECT_EQ(host.Run("begin Shared := Shared + Answer; Print(Greet('you'), '/', Greet('you', 'Hi'), '/', Sum, '/', "
                     "Sum(1, 2, 3.5)); end."),
            "Hello you/Hi you/0/6.5\n");
  // The engine was given a pointer to the host's own variant, so the script's assignment of 5 + 42
  // shows up here. Such a variant has to live as long as scripts may use it.
  EXPECT_EQ(shared.AsInteger(), 47);
}

// A variable bound with a kind keeps that kind whatever the script assigns. 2.5 becomes 2, since
// halves round to the even neighbour; Inc makes it 3, and the printed sum is 4.
TEST(ScriptEngine, TypedHostVariablesConvertOnAssignment) {
  TTestHost host(TScriptLanguage::slPascal);
  TVariant whole(0), text(""), flag(false);
  host.Engine.AddVariable("Integer1", &whole, TVariantKind::vkInteger);
  host.Engine.AddVariable("String1", &text, TVariantKind::vkString);
  host.Engine.AddVariable("Boolean1", &flag, TVariantKind::vkBoolean);
  EXPECT_EQ(host.Run("begin Integer1 := 2.5; String1 := 42; Boolean1 := 1; Inc(Integer1); Print(Integer1 + 1); end."),
            "4\n");
  // The kinds are checked along with the values: 42 has to arrive as the text '42', and 1 as a
  // Boolean.
  EXPECT_EQ(whole.Kind(), TVariantKind::vkInteger);
  EXPECT_EQ(whole.AsInteger(), 3);
  EXPECT_EQ(text.RawString(), "42");
  EXPECT_TRUE(flag.IsBoolean());
  // The message names Int64 and not Integer because TVariant::AsInteger converts through AsInt64.
  // The position is the start of the assignment.
  EXPECT_EQ(host.Run("begin\n  Integer1 := 'abc';\nend."),
            "ERROR 2:3 Could not convert variant of type (String) into type (Int64)\n");
}

TEST(ScriptEngine, DynamicMembersOfHostObjects) {
  struct TWidget : TScriptObject {
    // The key is in lower case because that is how member names reach the handlers: both Caption
    // and CAPTION look up 'caption'.
    std::map<std::string, TVariant> Properties{{"caption", TVariant("Start")}};
  } widget;
  TTestHost host(TScriptLanguage::slBasic);
  TScriptClass& klass = host.Engine.AddClass("TWidget");
  // The first handler reads a member and the second writes one. Returning false says that there is
  // no such member, and the engine turns that into the 'Unknown member' error with its position.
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
  // The widget lives on this function's stack and is only lent to the engine. It is declared
  // before the host, so it is also destroyed after it.
  TVariant reference = host.Engine.WrapObject(klass, &widget);
  host.Engine.AddVariable("Button1", &reference);
  // Free in the third row passes without an error, and the script goes on to the fourth, which
  // fails only because Width is not among the properties.
  EXPECT_EQ(host.Run("Print Button1.Caption\nButton1.CAPTION = \"Stop\"\nButton1.Free\nPrint Button1.Width"),
            "Start\nERROR 4:15 Unknown member 'width' of class TWidget\n");
  EXPECT_EQ(widget.Properties["caption"].AsString(), "Stop");  // the host's object, not freed by the script
}

// Shared variables of the studio outlive runs and engines; what they keep of an object must
// fail cleanly afterwards.
TEST(ScriptEngine, ObjectReferencesOutlivingTheirRunOrEngine) {
  // Declared outside the block so that it outlives the host and the engine in it.
  TVariant kept;
  int living = 0;
  {
    TTestHost host(TScriptLanguage::slPascal);
    host.Engine.AddVariable("Kept", &kept);
    EXPECT_EQ(host.Run("begin Kept := TList.Create; Kept.Add('x'); Print(Kept.Count); end."), "1\n");
    // Living is back at 0 once the run is over, although Kept still refers to the list. A variant
    // holds a counted slot and not the object itself, so the reference stays usable enough to
    // report what happened.
    EXPECT_EQ(host.Living, 0);
    EXPECT_EQ(host.Run("begin Print(Kept.Count); end."), "ERROR 1:18 Object was already freed (member 'count')\n");
    // Taken over before the block ends, because the host is gone by the time it is checked.
    living = host.Living;
  }
  EXPECT_EQ(living, 0);
  // The reference is still of kind object after its engine is gone. A second engine, running the
  // other language, must give the same error as the first one did.
  ASSERT_TRUE(kept.IsObject());
  TTestHost other(TScriptLanguage::slBasic);
  other.Engine.AddVariable("Kept", &kept);
  EXPECT_EQ(other.Run("Print Kept.Count"), "ERROR 1:12 Object was already freed (member 'count')\n");
  // Assigning Nothing is allowed on such a stale reference and clears it.
  EXPECT_EQ(other.Run("Kept = Nothing\nPrint Kept Is Nothing"), "True\n");
}

TEST(ScriptEngine, HaltEndsTheRunWithoutError) {
  TTestHost host(TScriptLanguage::slBasic);
  // The return type is written out because the body has no return statement and would otherwise be
  // taken to return void.
  host.Engine.AddFunction({"Stop", 0, 0, [](TScriptCall& iCall) -> TVariant { iCall.Engine().Halt(); }});
  EXPECT_EQ(host.Run("Print 1\nStop\nPrint 2"), "1\n");
  // A halted run leaves no message behind, which sets it apart from one that failed or was
  // stopped.
  EXPECT_TRUE(host.Engine.LastError().Message.empty());
}

// A C++ exception from a host function behaves like an error of the script. The try in the third
// row catches the first one; the second is not caught and ends the run with the text of what() at
// the call in 4:3.
TEST(ScriptEngine, HostExceptionsBecomeScriptErrorsWithThePosition) {
  TTestHost host(TScriptLanguage::slPascal);
  host.Engine.AddFunction({"Fail", 0, 0, [](TScriptCall&) -> TVariant { throw std::runtime_error("host failed"); }});
  EXPECT_EQ(host.Run("begin\n  Print(1);\n  try Fail; except Print('caught'); end;\n  Fail;\nend."),
            "1\ncaught\nERROR 4:3 host failed\n");
}

// With no script running, the error goes straight to the host as a TScriptError.
TEST(ScriptEngine, InterpretOutsideARunIsAnError) {
  TScriptEngine engine;
  EXPECT_THROW(engine.Interpret("begin end."), TScriptError);
}

// The engine's own Run is called here so that one compiled source runs twice and Output collects
// both runs. If n or s were carried over, the second line would read 2[x].
TEST(ScriptEngine, GlobalsStartAfreshOnEveryRun) {
  TTestHost host(TScriptLanguage::slPascal);
  host.Engine.SetSource("var n: Integer; s; begin n := n + 1; Print(n, '[', s, ']'); s := 'x'; end.");
  ASSERT_TRUE(host.Engine.Run());
  ASSERT_TRUE(host.Engine.Run());
  EXPECT_EQ(host.Output, "1[]\n1[]\n");
  // A global can still be read after the run, and its name is found in either case.
  EXPECT_EQ(host.Engine.GlobalValue("N").AsInteger(), 1);
}

// If the limit could be caught, a script could wrap its endless loop in a try and go on for good.
// The error is reported at the loop in 3:5, and 'caught' must not appear in the output.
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
  // Only the message is looked for, since the place where the time runs out differs from run to
  // run.
  EXPECT_NE(output.find("Time limit of 50 ms reached."), std::string::npos) << output;
}

TEST(ScriptLimits, StopFromAnotherThread) {
  TTestHost host(TScriptLanguage::slPascal);
  host.Engine.SetSource("var i: Integer; begin while true do i := i + 1; end.");
  std::atomic<bool> started{false};
  // The script calls this as its first statement, so that the other thread knows the run has
  // begun.
  host.Engine.AddFunction({"Started", 0, 0, [&](TScriptCall&) {
                             started = true;
                             return TVariant();
                           }});
  host.Engine.SetSource("var i: Integer; begin Started; while true do i := i + 1; end.");
  // Stop must arrive during the run: the thread first waits for the flag and then sleeps 20 ms,
  // which puts the script well inside its loop. Both captured objects outlive the thread, as it is
  // joined in this function.
  std::thread stopper([&] {
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host.Engine.Stop();
  });
  // Blocks here until Stop takes effect. Nothing else would end the loop, since no step or time
  // limit is set in this test.
  EXPECT_FALSE(host.Engine.Run());
  stopper.join();
  EXPECT_EQ(host.Engine.LastError().Message, "Script stopped.");
  // the stop was used up by that run
  host.Engine.SetSource("begin Print('again'); end.");
  // Had the request to stop stayed in force, this run would fail as well.
  EXPECT_TRUE(host.Engine.Run());
}

// No limit is set here, so it is the default of 400 nested calls that ends the recursion. The
// error points at the inner call of F in 3:13.
TEST(ScriptLimits, EndlessRecursionIsAScriptError) {
  TTestHost host(TScriptLanguage::slPascal);
  std::string output = host.Run("function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\nbegin\n  F(0);\nend.");
  EXPECT_NE(output.find("ERROR 3:13 Call depth limit of 400 exceeded"), std::string::npos) << output;
  TTestHost basic(TScriptLanguage::slBasic);
  output = basic.Run("Sub S(n)\n  S n + 1\nEnd Sub\nS 0");
  EXPECT_NE(output.find("Call depth limit"), std::string::npos) << output;
}

// A text that interprets itself recurses without a script call: it is held to the same limits.
TEST(ScriptLimits, SelfInterpretingTextIsAScriptError) {
  // The text held by s contains the call that interprets s, so each level starts another one. The
  // position 1:1 refers to the interpreted text and not to the fourth row of the outer program.
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("var s: string;\nbegin\n  s := 'Interpret(s)';\n  Interpret(s);\nend."),
            "ERROR 1:1 Call depth limit of 400 exceeded\n");
  TTestHost basic(TScriptLanguage::slBasic);
  // Here each level prints before it goes deeper. The first four lines show that the output made
  // before the error is kept.
  EXPECT_EQ(basic.Run("Dim s\ns = \"Print 1 : Interpret s\"\nInterpret s").substr(0, 8), "1\n1\n1\n1\n");
  // Column 11 is where Interpret stands in the text 'Print 1 : Interpret s'.
  EXPECT_NE(basic.Output.find("ERROR 1:11 Call depth limit of 400 exceeded"), std::string::npos) << basic.Output;
}

// A run (or a compile) on a thread with a small stack and no depth limit still ends with an
// error, never with a crash.
TEST(ScriptLimits, RecursionStopsBeforeTheNativeStackEnds) {
  // One script with the stack of its thread and the error expected there. Output is filled in by
  // the thread and read after the join.
  struct TCase {
    TScriptLanguage Language;
    std::string Source;
    size_t StackBytes;
    const char* Message;
    std::string Output;
  };
  // Builds 190 nested brackets, each adding 1 to what is inside, around a last 1. If the thread
  // has room for that, the program prints 191.
  std::string deep = "begin Print(";
  for (int i = 0; i < 190; ++i) deep += "1 + (";
  deep += "1" + std::string(190, ')') + "); end.";
  // Where the stack is known, StackBudget leaves at most 2 MiB less its margin of 256 KiB to the
  // first three cases. A stack of 256 KiB leaves nothing after the margin, so there the floor of
  // 64 KiB applies.
  std::vector<TCase> cases = {
      {P, "function F(n: Integer): Integer; begin Result := F(n + 1) + 1; end; begin F(0); end.", 2 << 20,
       "Stack overflow: the script recursion is too deep", {}},
      {B, "Function F(n)\n  F = F(n + 1) + 1\nEnd Function\nF 0", 2 << 20,
       "Stack overflow: the script recursion is too deep", {}},
      {P, "var s: string; begin s := 'Interpret(s)'; Interpret(s); end.", 2 << 20,
       "Stack overflow: the script recursion is too deep", {}},
      {P, deep, 256 << 10, "Nesting too deep for the stack of this thread", {}},
  };
  for (auto& c : cases) {
    // pthread_create takes a plain function pointer, which a lambda converts to only if it
    // captures nothing. The case therefore comes in through the void pointer, and the output goes
    // back the same way.
    auto body = [](void* iCase) -> void* {
      auto& run = *static_cast<TCase*>(iCase);
      TTestHost host(run.Language);
      // Lifts the default of 400 far out of reach, so that the stack and not the call depth is
      // what ends the recursion.
      host.Engine.SetMaxCallDepth(100000000);
      run.Output = host.Run(run.Source);
      return nullptr;
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The size of the stack is the reason for using pthreads here, as std::thread has no way to
    // set it.
    pthread_attr_setstacksize(&attributes, c.StackBytes);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &c), 0);
    // The join must come before Output is read and before the loop moves on to the next case.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    // How deep a small stack reaches depends on the build's frame sizes: the nesting either
    // fits and runs, or is refused with the message; it never overflows the stack.
    const bool ranThrough = c.Source == deep && c.Output.rfind("191", 0) == 0;
    // The three recursive cases must give their message. The nested one may also run through,
    // which is recognised by an output that starts with 191.
    EXPECT_TRUE(ranThrough || c.Output.find(c.Message) != std::string::npos) << c.Source.substr(0, 60) << ": " << c.Output;
  }
}

// Each source would drive a recursive parser, or a later walk over its tree, thousands of levels
// deep. The compile has to refuse them with an error, in both languages.
TEST(ScriptLimits, DeepNestingIsACompileError) {
  struct TCase {
    TScriptLanguage Language;
    std::string Source;
    const char* Message;
  };
  // 5000 opening brackets around a single 1.
  std::string parens = std::string(5000, '(') + "1" + std::string(5000, ')');
  // A sum of 20001 operands contains no brackets at all, yet it has a limit and a message of its
  // own.
  std::string sum = "x";
  for (int i = 0; i < 20000; ++i) sum += "+x";
  std::string blocks;
  for (int i = 0; i < 2000; ++i) blocks += "begin ";
  for (int i = 0; i < 2000; ++i) blocks += "end ";
  // These blocks are never closed. The nesting error must come first, before the parser reaches
  // the end of the source and misses an 'End If'.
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
    // Prints just the first 40 characters, since the sources run to many thousands.
    ASSERT_FALSE(host.Engine.Compile()) << c.Source.substr(0, 40);
    EXPECT_NE(host.Engine.LastError().Message.find(c.Message), std::string::npos) << host.Engine.LastError().Message;
  }
}

// What a run keeps (texts in variables and items, arrays made, grown or copied, objects and
// what they hold, a routine's locals) counts against the memory budget: over it, the run ends
// with an error the script cannot catch, before an array that cannot fit is made; what a run
// frees again is not counted.
TEST(ScriptLimits, MemoryBudgetEndsARunThatKeepsTooMuch) {
  // What describes the case in a failure message, since the sources are too long and too much
  // alike to tell apart.
  struct TCase {
    const char* What;
    TScriptLanguage Language;
    std::string Source;
  };
  // s: a text of 1 MiB.
  const std::string mib = "  s := 'x';\n  for i := 1 to 20 do s := s + s;\n";
  // Doubling one character 20 times gives 2 to the power of 20, which is 1048576 characters of one
  // byte each.
  const std::string basicMib = "s = \"x\"\nFor i = 1 To 20\n  s = s & s\nNext\n";
  // These exceed 32 MB in different ways. A hundred copies of a 1 MiB text would need 100 MiB, and
  // six more doublings of one text would make it 64 MiB. The matrix has 1001 rows of 1001 items,
  // which is 1002001 items in all.
  const TCase over[] = {
      {"texts in array items", P,
       "var a: array of string;\n  s: string;\n  i: Integer;\nbegin\n" + mib +
           "  SetLength(a, 100);\n  for i := 0 to 99 do a[i] := s;\nend."},
      {"texts in array items (Basic)", B, "Dim a(99)\nDim s, i\n" + basicMib + "For i = 0 To 99\n  a(i) = s\nNext"},
      {"one text doubled in place", P,
       "var s: string;\n  i: Integer;\nbegin\n" + mib + "  for i := 1 to 6 do s := s + s;\nend."},
      {"an array too large to fit", P, "var a: array of Integer;\nbegin\n  SetLength(a, 10000000);\nend."},
      {"rows of a matrix written one by one", B, "Dim a(1000, 1000)\nDim i\nFor i = 0 To 1000\n  a(i, 0) = 1\nNext"},
      {"lines of a host object", P,
       "var l: TList;\n  s: string;\n  i: Integer;\nbegin\n  l := TList.Create;\n" + mib +
           "  for i := 1 to 100 do l.Add(s);\nend."},
      {"locals of a routine", P,
       "procedure Fill;\nvar a: array of string;\n  s: string;\n  i: Integer;\nbegin\n" + mib +
           "  SetLength(a, 100);\n  for i := 0 to 99 do a[i] := s + IntToStr(i);\nend;\nbegin\n  Fill;\nend."},
      {"arguments of nested calls", P,
       "procedure Down(s: string; n: Integer);\nbegin\n  if n > 0 then Down(s + IntToStr(n), n - 1);\nend;\n"
       "var s: string;\n  i: Integer;\nbegin\n" +
           mib + "  Down(s, 100);\nend."},
      {"not caught by the script", P,
       "var a: array of string;\n  s: string;\n  i: Integer;\nbegin\n  try\n" + mib +
           "    SetLength(a, 100);\n    for i := 0 to 99 do a[i] := s;\n  except\n    Print('caught');\n  end;\nend."},
  };
  // Each case gets a host of its own, so that nothing one script kept counts against the next.
  auto run = [](const TCase& iCase, std::uint64_t iBudget) {
    TTestHost host(iCase.Language);
    host.Engine.SetMaxMemory(iBudget);
    return host.Run(iCase.Source);
  };
  for (const auto& c : over) {
    // 32 << 20 is the budget in bytes; the message gives it in MB.
    const std::string output = run(c, 32 << 20);
    EXPECT_NE(output.find("Memory limit of 32 MB reached."), std::string::npos) << c.What << ": " << output;
    // An except block that ran would have printed 'caught', so its absence shows that the error
    // passed through the try.
    EXPECT_EQ(output.find("caught"), std::string::npos) << c.What;
  }
  // What a declaration makes counts while the script is read.
  TTestHost declared(P);
  // The body of this program is empty and it is only compiled: the ten million items of the
  // declaration must be refused before any run.
  declared.Engine.SetMaxMemory(32 << 20);
  declared.Engine.SetSource("var a: array[0..9999999] of Integer;\nbegin\nend.");
  EXPECT_FALSE(declared.Engine.Compile());
  EXPECT_EQ(declared.Engine.LastError().Message, "Memory limit of 32 MB reached.");

  // Ten times a budget of 8 MB made and let go again.
  const TCase within[] = {
      {"texts made and dropped", P,
       "var s, t: string;\n  i: Integer;\nbegin\n" + mib +
           "  for i := 1 to 80 do t := s + IntToStr(i);\n  Print(Length(t));\nend."},
      {"arrays grown and emptied", B,
       "Dim a()\nDim i\nFor i = 1 To 40\n  ReDim a(49999)\n  ReDim a(0)\nNext\nPrint UBound(a)"},
  };
  for (const auto& c : within) {
    const std::string output = run(c, 8 << 20);
    // Only the absence of an error matters here, because the two cases print different numbers:
    // 1048578, which is 1 MiB and the two digits of 80, and 0.
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << c.What << ": " << output;
  }
}

// The texts that expressions make on their way (a call's arguments, a function's result on its
// way to the caller), the room a growing text moves to and the program being read count against
// the budget too; texts made and dropped pass by after pass do not pile up.
TEST(ScriptLimits, MemoryBudgetCountsTextsOnTheirWayAndTheProgram) {
  // s: a text of 1 MiB; F takes ten texts, G gives one of 1 MiB.
  const std::string head =
      "var s, t: string;\n  i, n: Integer;\n"
      "function F(a, b, c, d, e, f, g, h, j, k: string): Integer;\n"
      "begin\n  Result := Length(a) + Length(k);\nend;\n"
      "function G: string;\nbegin\n  Result := s + '!';\nend;\n"
      "begin\n  s := 'x';\n  for i := 1 to 20 do s := s + s;\n";
  // None of these scripts keeps 8 MB in its variables. Ten arguments of a little over 1 MiB each,
  // alive at the same moment for one call, are over the budget on their own.
  const std::pair<const char*, std::string> over[] = {
      {"ten texts made for one call's arguments",
       "  n := F(s + '0', s + '1', s + '2', s + '3', s + '4', s + '5', s + '6', s + '7', s + '8', s + '9');\n"},
      {"ten results of a function as one call's arguments", "  n := F(G, G, G, G, G, G, G, G, G, G);\n"},
      // A text grows to twice its room when it moves, and the old room goes only after that.
      {"a text doubled in place whose new room with its old one is over the budget",
       "  for i := 1 to 2 do s := s + s;\n"},
  };
  for (const auto& [what, body] : over) {
    TTestHost host(P);
    host.Engine.SetMaxMemory(8 << 20);
    // Every case shares the same opening, which ends inside the main block, so the body and the
    // closing 'end.' complete the program.
    const std::string output = host.Run(head + body + "  Print(n);\nend.");
    EXPECT_NE(output.find("Memory limit of 8 MB reached."), std::string::npos) << what << ": " << output;
  }
  // Counted over the whole loop, each of these makes 50 MiB or more, but only a few texts exist at
  // any one time.
  const std::pair<const char*, std::string> within[] = {
      {"a text made for an argument in every pass", "  for i := 1 to 100 do n := n + Length(s + IntToStr(i));\n"},
      {"a text made by a condition in every pass",
       "  i := 0;\n  while Length(s + IntToStr(i)) > 0 do\n  begin\n    i := i + 1;\n    if i > 100 then Break;\n"
       "  end;\n"},
      {"texts joined and kept in every pass", "  for i := 1 to 50 do t := s + s + 'x';\n"},
      {"a function's result kept in every pass",
       "  for i := 1 to 100 do begin t := G; n := n + F(t, '', '', '', '', '', '', '', '', s); end;\n"},
  };
  for (const auto& [what, body] : within) {
    TTestHost host(P);
    host.Engine.SetMaxMemory(8 << 20);
    const std::string output = host.Run(head + body + "  Print('done');\nend.");
    // The whole output is compared, so a case must reach its last statement and print nothing else
    // on the way.
    EXPECT_EQ(output, "done\n") << what;
  }

  // A program of 0.8 MB holds about 60 MB of tokens and nodes while it is read.
  std::string program = "var a: Integer;\nbegin\n";
  // Each pass adds 8 characters, which makes 800000 for the assignments alone.
  for (int i = 0; i < 100000; ++i) program += "a := 1; ";
  program += "\nend.";
  TTestHost compiled(P);
  compiled.Engine.SetMaxMemory(8 << 20);
  compiled.Engine.SetSource(program);
  EXPECT_FALSE(compiled.Engine.Compile());
  EXPECT_EQ(compiled.Engine.LastError().Message, "Memory limit of 8 MB reached.");
  // The same source compiles under the larger budget without being set again. That shows that the
  // budget was the reason for the refusal, and that a refused compile does not spoil the engine.
  compiled.Engine.SetMaxMemory(512 << 20);
  EXPECT_TRUE(compiled.Engine.Compile()) << compiled.Engine.LastError().Message;
}

// Arrays nested far deeper than a thread's stack holds frames (each the only item of the next)
// are freed at the end of the run without going down the chain on the stack.
TEST(ScriptLimits, ArraysNestedDeeperThanTheStackAreFreed) {
  // Each pass puts the array built so far into a new one as its only item, so 200000 passes give a
  // chain just as long. It is released by TVariant::ReleaseArray, which uses a list of its own
  // instead of one stack frame per array.
  TTestHost host(P);
  EXPECT_EQ(host.Run("var a, b: array of Variant;\n  i: Integer;\nbegin\n  for i := 1 to 200000 do\n  begin\n"
                     "    b := a;\n    SetLength(a, 1);\n    a[0] := b;\n  end;\n  Print('built');\nend."),
            "built\n");
}

// Texts keep their character count between uses (so that s[i] and Length(s) of long texts stay
// cheap): every way of changing a text must leave the count right.
TEST(ScriptEngine, TextsKeepTheirCharacterCountAcrossChanges) {
  // The expected output is worked out line by line: 'ab' has 2 characters and 'ü' makes it 3,
  // though 4 bytes. Setting s[1] to 'é' adds a byte but no character, so the length stays 3.
  // Appending to the copy t gives 4 and must leave s at 3.
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run("var s, t: string;\nbegin\n"
                     "  s := 'ab'; Print(Length(s)); s := s + 'ü'; Print(Length(s), s[3]);\n"
                     "  s[1] := 'é'; Print(Length(s), s, High(s));\n"
                     "  t := s; t := t + 'x'; Print(Length(t), Length(s));\n"
                     "  s := 'abc'; Print(Length(s)); s[2] := 'X'; s := s + s; Print(Length(s), s[5], s);\n"
                     "  s[6] := 'ö'; Print(Length(s), s[6], s[5]);\n"
                     "  SetLength(s, 2); Print(Length(s), s); Delete(s, 1, 1); Print(Length(s), s);\n"
                     "  Insert('ää', s, 1); Print(Length(s), s, Copy(s, 2, 2)); Insert(s, s, 2); Print(s);\n"
                     "  s := s + s; Print(Length(s));\n"
                     "end."),
            "2\n3ü\n3ébü3\n43\n3\n6XaXcaXc\n6öX\n2aX\n1X\n3ääXäX\näääXäX\n12\n");
  // Values that are not text are joined by their text: 'ü' with 12 has 3 characters, and True adds
  // its four letters to give 7.
  TTestHost basic(TScriptLanguage::slBasic);
  EXPECT_EQ(basic.Run("Dim s\ns = \"ü\"\nPrint Length(s)\ns = s & 12\nPrint Length(s), s\ns = s & True\nPrint Length(s)"),
            "1\n3ü12\n7\n");
}

// Arguments of host functions are taken left to right, each as it is when it is taken, also when
// a later argument changes the variable of an earlier one.
TEST(ScriptEngine, HostArgumentsKeepTheValueTheyWereTakenWith) {
  TTestHost host(TScriptLanguage::slPascal);
  // Concat has taken 'orig' before F changes s, so it gives 'orig!'. The s at the end of the Print
  // is taken after that call and shows 'changed'.
  EXPECT_EQ(host.Run("var s: string;\nfunction F: string; begin s := 'changed'; Result := '!'; end;\n"
                     "begin s := 'orig'; Print(Concat(s, F), ' ', s); end."),
            "orig! changed\n");
  TTestHost basic(TScriptLanguage::slBasic);
  // The same with a number as the later argument: F returns 1 as the start position and changes s,
  // yet Copy still cuts its two characters from 'orig'.
  EXPECT_EQ(basic.Run("Dim s, n\nFunction F()\n  s = \"changed\"\n  F = 1\nEnd Function\ns = \"orig\"\n"
                      "Print Copy(s, F(), 2), \" \", s"),
            "or changed\n");
}

// Caught exceptions that the script drops are dropped during the run; those it keeps stay.
TEST(ScriptEngine, CaughtExceptionsThatAreKeptSurviveManyCatches) {
  TTestHost host(TScriptLanguage::slPascal);
  // Of 6000 caught exceptions the even ones are kept, number 2k in kept[k], and the odd ones are
  // dropped as soon as E2 moves on. Each kept one must still have its own message, so n reaches
  // 3000. E2 ends with the last one, x5999.
  EXPECT_EQ(host.Run("var kept: array[0..2999] of Variant; i, n: Integer; E2;\n"
                     "begin\n"
                     "  for i := 0 to 5999 do\n"
                     "    try StrToInt('x' + IntToStr(i)); except on E: Exception do begin"
                     " if i mod 2 = 0 then kept[i div 2] := E; E2 := E; end; end;\n"
                     "  n := 0;\n"
                     "  for i := 0 to 2999 do\n"
                     "    if kept[i].Message = '''x' + IntToStr(2 * i) + ''' is not a valid integer value' then n := n + 1;\n"
                     "  Print(n, ' ', E2.Message);\n"
                     "end."),
            "3000 'x5999' is not a valid integer value\n");
}

// Exit For, Exit Do and Continue For leave the loop they name, also from inside other loops.
TEST(ScriptEngine, BasicExitAndContinueReachTheLoopTheyName) {
  TTestHost host(TScriptLanguage::slBasic);
  // In the first part i = 1 adds 11 and 12 and leaves the inner loop at j = 3. For i = 2, Continue
  // For skips the bar after 21, and i = 4 ends the outer loop before anything is added. In the
  // second part, Exit Do leaves a While and a For on its way out and must still run the Finally
  // block, once, with j = 1.
  EXPECT_EQ(host.Run("Dim i, j, s\n"
                     "For i = 1 To 5\n"
                     "  j = 0\n"
                     "  Do While True\n"
                     "    j = j + 1\n"
                     "    If i = 2 And j = 2 Then Continue For\n"
                     "    If i = 4 Then Exit For\n"
                     "    If j = 3 Then Exit Do\n"
                     "    s = s & i & j & \" \"\n"
                     "  Loop\n"
                     "  s = s & \"| \"\n"
                     "Next\n"
                     "Print s, i\n"
                     "Do\n"
                     "  For j = 1 To 3\n"
                     "    While True\n"
                     "      Try\n"
                     "        Exit Do\n"
                     "      Finally\n"
                     "        s = \"finally \" & j\n"
                     "      End Try\n"
                     "    Wend\n"
                     "  Next\n"
                     "Loop\n"
                     "Print s\n"),
            "11 12 | 21 31 32 | 4\nfinally 1\n");
}

// The left operand is read before the right one runs, also in s := s + F.
TEST(ScriptEngine, OperandsAreReadLeftToRight) {
  TTestHost host(TScriptLanguage::slPascal);
  // F sets s to 'X' while s + F is being computed, but 'abc' has already been read. In the same
  // way n + G is 1 + 1, although G sets n to 100. In the Print, n is taken as 2 and the last n + G
  // gives 3.
  EXPECT_EQ(host.Run("var s: string; n: Integer;\n"
                     "function F: string; begin s := 'X'; Result := '!'; end;\n"
                     "function G: Integer; begin n := 100; Result := 1; end;\n"
                     "begin s := 'abc'; s := s + F; n := 1; n := n + G; Print(s, ' ', n, ' ', n + G); end."),
            "abc! 2 3\n");
  TTestHost basic(TScriptLanguage::slBasic);
  // F is called with brackets here, and the join uses the operator & in place of +.
  EXPECT_EQ(basic.Run("Dim s\nFunction F()\n  s = \"X\"\n  F = \"!\"\nEnd Function\ns = \"abc\"\ns = s & F()\nPrint s"),
            "abc!\n");
}

// Bounds and indexes at the ends of the 64-bit range are errors, never overflows.
TEST(ScriptEngine, ArrayBoundsAtTheEndsOfTheWholeNumbers) {
  TTestHost host(TScriptLanguage::slPascal);
  // The loop has to stop at the largest whole number without counting past it. The two items hold
  // 0 and 1, so a[High(a)] is 1. The index in the last statement is the smallest whole number,
  // which must be compared with the bounds and not first subtracted from them with an overflow.
  EXPECT_EQ(host.Run("var a: array[9223372036854775806..9223372036854775807] of Integer; i;\n"
                     "begin for i := Low(a) to High(a) do a[i] := i - Low(a); Print(a[High(a)], ' ', High(a));\n"
                     "  Print(a[-9223372036854775807 - 1]); end."),
            "1 9223372036854775807\n"
            "ERROR 3:10 Index -9223372036854775808 out of range 9223372036854775806 to 9223372036854775807\n");
  TTestHost basic(TScriptLanguage::slBasic);
  // Adding one to this bound to get the number of items would overflow, so it has to be refused as
  // a bound.
  EXPECT_EQ(basic.Run("Dim a()\nReDim a(2)\nPrint UBound(a)\nReDim a(9223372036854775807)"),
            "2\nERROR 4:9 Invalid array bound 9223372036854775807\n");
  // Counting from 0, this bound would make 10000001 items.
  EXPECT_EQ(basic.Run("Dim a()\nReDim a(10000000)"), "ERROR 2:9 Invalid array bound 10000000\n");
}

// Long chains of else if / ElseIf are one statement, not a nesting level per branch.
TEST(ScriptEngine, LongElseIfChains) {
  // The script needs 1501 comparisons to find its branch. The test of deep nesting refuses 2000
  // blocks inside each other, whereas this chain with nearly as many branches has to compile and
  // run.
  std::string pascal = "var x: Integer;\nbegin\n  x := 1500;\n  if x = 0 then Print(0)\n";
  std::string basic = "Dim x\nx = 1500\nIf x = 0 Then\n  Print 0\n";
  for (int i = 1; i < 2000; ++i) {
    pascal += "  else if x = " + std::to_string(i) + " then Print(" + std::to_string(i) + ")\n";
    basic += "ElseIf x = " + std::to_string(i) + " Then\n  Print " + std::to_string(i) + "\n";
  }
  pascal += "  else Print('none');\nend.";
  basic += "Else\n  Print \"none\"\nEnd If";
  TTestHost host(TScriptLanguage::slPascal);
  EXPECT_EQ(host.Run(pascal), "1500\n");
  TTestHost other(TScriptLanguage::slBasic);
  EXPECT_EQ(other.Run(basic), "1500\n");
  // After ElseIf ... Then the branch must start on a new line. The error points at the Print in
  // column 19, which shows that the statement is not quietly taken as a one-line branch.
  EXPECT_EQ(other.Run("Dim x\nIf x = 1 Then\n  Print 1\nElseIf x = 0 Then Print 0\nEnd If"),
            "ERROR 4:19 End of line expected after 'ElseIf ... Then' but found 'Print'\n");
}

// Eight engines, four for each language, each live and run entirely on their own thread. Any state
// shared between engines could show up here as a wrong text or a wrong length.
TEST(ScriptEngine, EnginesRunInParallel) {
  std::vector<std::thread> threads;
  // All eight places exist before the first thread starts. Each thread writes just its own, so the
  // vector never grows while the threads are using it.
  std::vector<std::string> outputs(8);
  for (int t = 0; t < 8; ++t) {
    // The loop variable is captured by value, because it changes while the thread runs.
    threads.emplace_back([t, &outputs] {
      TTestHost host(t % 2 ? TScriptLanguage::slBasic : TScriptLanguage::slPascal);
      std::string source = t % 2 ? "Dim i, s\nFor i = 1 To 2000\n  s = s & Chr(65 + i Mod 26)\nNext\nPrint Length(s), "
                                   "Copy(s, 1, 3)"
                                 : "var i: Integer; s: string; begin for i := 1 to 2000 do s := s + Chr(65 + i mod 26); "
                                   "Print(Length(s), Copy(s, 1, 3)); end.";
      outputs[static_cast<size_t>(t)] = host.Run(source);
    });
  }
  // All threads are joined before the first output is read.
  for (auto& thread : threads) thread.join();
  // The letters start at i = 1, so the first one is Chr(66), a B, followed by C and D.
  for (const auto& output : outputs) EXPECT_EQ(output, "2000BCD\n");
}

}  // namespace
}  // namespace zelq::script::test
