// One run of a stored script in-process: its budgets, its inputs and its result records.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ScriptRun.h"
#include "zelq/core/Command.h"
#include "zelq/runtime/RuntimeContext.h"

using namespace zelq::commands;
using zelq::core::TCommand;

namespace {

// Everything one TScripter is built from, kept together so that a test can set up a run in one
// line and still read its Command afterwards.
struct TRun {
  explicit TRun(std::string iSource, TLanguage iLanguage = laPascal, zelq::core::TStringArray iDoubles = {},
                zelq::core::TStringArray iStrings = {}) {
    Copy.Language = iLanguage;
    Copy.Source = std::move(iSource);
    Copy.DoubleOutputs = std::move(iDoubles);
    Copy.StringOutputs = std::move(iStrings);
    // The arrays count from 0 and the script's names from 1: index 2 is read as Double3 and index
    // 0 as String1, which GetInputByName relies on.
    Doubles[2] = 2.5;
    Strings[0] = "first";
  }
  TCommand Command{zelq::core::cfTCP};
  TScriptRunCopy Copy;
  TDoubleInputs Doubles{};
  TStringInputs Strings{};
};

TEST(ScriptRun, AnEndlessLoopEndsAtTheStepBudgetWithTheErrorLines) {
  for (const auto& [language, source] : std::vector<std::pair<TLanguage, std::string>>{
           {laPascal, "begin while True do ; end."}, {laBasic, "Do\nLoop"}}) {
    TRun run(source, language);
    TScripter scripter(run.Command, run.Copy, run.Doubles, run.Strings);
    // Neither source has an exit of its own, so a count of steps ends the run the same way on a
    // slow and on a fast machine.
    scripter.Engine().SetMaxSteps(100000);
    EXPECT_FALSE(scripter.RunScript(run.Command));
    const auto& out = run.Command.Output().Lines();
    // The answer is the error, a blank line, two lines of detail, then the row and the column. The
    // wording of the detail is left open; only its first line must not be empty.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0], "Error: Script error.");
    EXPECT_EQ(out[1], "");
    EXPECT_FALSE(out[2].empty());
    // rfind from position 0 can match only at the start of the line, so this is a prefix test.
    EXPECT_EQ(out[4].rfind("Row: ", 0), 0u);
    EXPECT_EQ(out[5].rfind("Column: ", 0), 0u);
  }
}

TEST(ScriptRun, StopEndsARun) {
  TRun run("begin while True do ; end.");
  TScripter scripter(run.Command, run.Copy, run.Doubles, run.Strings);
  // Stop comes before RunScript, so the request has to outlast the start of the run; if starting
  // cleared it, the loop would go on.
  scripter.Engine().Stop();
  EXPECT_FALSE(scripter.RunScript(run.Command));
}

TEST(ScriptRun, AStopOfTheServerEndsTheRunsUnderWay) {
  zelq::runtime::TRuntimeContext context;
  TRun run("begin while True do ; end.");
  // The context is what ties the run to context.Runs(), through which StopAll reaches it.
  run.Command.SetContext(&context);
  TScripter scripter(run.Command, run.Copy, run.Doubles, run.Strings);
  // Starts as true, so the false expected below can only come from RunScript.
  bool result = true;
  std::thread runner([&] { result = scripter.RunScript(run.Command); });
  // The stop may come before the run has begun: it is then asked at its start.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  context.Runs().StopAll();
  // The runner thread writes result, so it may be read only after the join.
  runner.join();
  EXPECT_FALSE(result);
  // Half the time limit is the bound, so a run ended by its own time limit instead of by the stop
  // would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(ScriptTimeLimitSeconds / 2));
  // Until the next start, a new run ends at once.
  TRun later("begin while True do ; end.");
  later.Command.SetContext(&context);
  TScripter again(later.Command, later.Copy, later.Doubles, later.Strings);
  EXPECT_FALSE(again.RunScript(later.Command));
  // Reset lifts the stop: the same context then lets a run finish normally.
  context.Runs().Reset();
  TRun after("begin end.");
  after.Command.SetContext(&context);
  TScripter third(after.Command, after.Copy, after.Doubles, after.Strings);
  EXPECT_TRUE(third.RunScript(after.Command));
}

// A run started from inside another run (as a stored script's request starts one) ends at the
// outer run's deadline, not a time limit of its own: runs that start runs cannot hold the
// thread for longer than one run may.
TEST(ScriptRun, ARunStartedByARunEndsAtTheOuterRunsDeadline) {
  TRun outer("begin RunInner; end.");
  TScripter outerScripter(outer.Command, outer.Copy, outer.Doubles, outer.Strings);
  outerScripter.Engine().SetTimeLimit(std::chrono::milliseconds(300));
  // Stays true if RunInner is never called, so the check below also proves that the inner run took
  // place.
  bool innerDone = true;
  outerScripter.Engine().AddFunction({"RunInner", 0, 0, [&innerDone](zelq::script::TScriptCall&) {
                                        TRun inner("begin while True do ; end.");
                                        // The inner scripter gets no limit here; the only short
                                        // one is the outer's 300 ms, and it has to reach the inner
                                        // run through the nesting.
                                        TScripter innerScripter(inner.Command, inner.Copy, inner.Doubles,
                                                                inner.Strings);
                                        innerDone = innerScripter.RunScript(inner.Command);
                                        return zelq::script::TVariant();
                                      }});
  const auto start = std::chrono::steady_clock::now();
  outerScripter.RunScript(outer.Command);
  EXPECT_FALSE(innerDone);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Quotes group but are not kept, and a quoted part joins the text it touches: x"y z" gives xy z.
// Shell signs such as ; | $( ) and backticks are ordinary characters. Empty text gives no
// argument, while a pair of quotes with nothing between gives one empty argument.
TEST(ScriptRun, ShellArgumentsAreSplitAtBlanksAndGroupedByQuotes) {
  using V = std::vector<std::string>;
  // {parameter text, arguments}
  const std::vector<std::pair<std::string, V>> cases = {
      {"", V{}},
      {"  a   b ", V{"a", "b"}},
      {"a;b $(x) `y` | z", V{"a;b", "$(x)", "`y`", "|", "z"}},
      {"\"two words\" x\"y z\"", V{"two words", "xy z"}},
      {"\"\"", V{""}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(SplitShellArguments(text), expected) << text;
}

// Names match whatever their case and outer blanks. A Double name with an unusable number reads as
// 0, while a name of neither kind reads as null.
TEST(ScriptRun, GetInputByName) {
  // {name, expected text of the value}
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"double3", "2.5"},   {" Double3 ", "2.5"}, {"Double51", "0"}, {"DoubleX", "0"},
      {"String1", "first"}, {"string2", ""},      {"Total", "Null"},
  };
  for (const auto& [name, expected] : cases) {
    // The script writes the word Null itself, so that a null input can be told from the empty text
    // of string2.
    TRun run("begin AddOutput; if VarIsNull(GetInput('" + name +
                 "')) then SetOutput('V', 'Null') else SetOutput('V', "
                 "VarToStr(GetInput('" +
                 name + "'))); end.",
             laPascal, {}, {"V"});
    TScripter scripter(run.Command, run.Copy, run.Doubles, run.Strings);
    ASSERT_TRUE(scripter.RunScript(run.Command)) << name;
    EXPECT_EQ(scripter.Output().GetOutput("v", 0).AsString(), expected) << name;
  }
}

TEST(ScriptRun, ClearOutputDropsTheFields) {
  // ClearOutput takes the names away, not just the records: AddOutput still makes a record, but
  // SetOutput finds no Amount and returns False. Were it to succeed, RaiseError would fail the
  // run.
  TRun run(
      "var ok: Boolean; begin ClearOutput; AddOutput; ok := SetOutput('Amount', 1); if ok then RaiseError('set'); end.",
      laPascal, {"Amount"}, {"Note"});
  TScripter scripter(run.Command, run.Copy, run.Doubles, run.Strings);
  ASSERT_TRUE(scripter.RunScript(run.Command));
  EXPECT_EQ(scripter.Output().RecordsCount(), 1);
  EXPECT_TRUE(scripter.Output().GetOutput("Amount", 0).IsNull());
}

TEST(ScriptRun, OutputValuesConvertOrFallBack) {
  TScriptOutput output;
  // Amount is given as both a numeric and a text name, to show which one wins.
  output.SetNames({"Amount"}, {"Amount", "Note"});
  EXPECT_FALSE(output.SetOutput("Amount", 0, zelq::script::TVariant(1.0)));  // no record yet
  EXPECT_EQ(output.AddRecord(), 0);
  EXPECT_TRUE(output.SetOutput(" amount ", 0, zelq::script::TVariant("abc")));  // numeric first, 0 when unreadable
  EXPECT_EQ(output.GetOutput("Amount", 0).AsDouble(), 0);
  // A null stored in a text field reads back as empty text.
  EXPECT_TRUE(output.SetOutput("Note", 0, zelq::script::TVariant::Null()));
  EXPECT_EQ(output.GetOutput("Note", 0).AsString(), "");
  EXPECT_FALSE(output.SetOutput("Missing", 0, zelq::script::TVariant(1)));
  // Only record 0 exists; an index past the end gives null rather than an error.
  EXPECT_TRUE(output.GetOutput("Amount", 5).IsNull());
}

TEST(ScriptRun, ACommandWithoutSourceDoesNotRun) {
  TScriptCommand command(nullptr);
  // With a line in Input, the refusal cannot be put down to an empty request.
  command.Input.push_back("SHOW USERS");
  EXPECT_FALSE(command.Run());
}

}  // namespace
