// One run of a stored script in-process: its budgets, its inputs and its result records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptRun.h"
#include "zelq/core/Command.h"

using namespace zelq::commands;
using zelq::core::TCommand;

namespace {

struct TRun {
  explicit TRun(std::string iSource, TLanguage iLanguage = laPascal, zelq::core::TStringArray iDoubles = {},
                zelq::core::TStringArray iStrings = {}) {
    Copy.Language = iLanguage;
    Copy.Source = std::move(iSource);
    Copy.DoubleOutputs = std::move(iDoubles);
    Copy.StringOutputs = std::move(iStrings);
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
    scripter.Engine().SetMaxSteps(100000);
    EXPECT_FALSE(scripter.RunScript(run.Command));
    const auto& out = run.Command.Output().Lines();
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0], "Error: Script error.");
    EXPECT_EQ(out[1], "");
    EXPECT_FALSE(out[2].empty());
    EXPECT_EQ(out[4].rfind("Row: ", 0), 0u);
    EXPECT_EQ(out[5].rfind("Column: ", 0), 0u);
  }
}

TEST(ScriptRun, StopEndsARun) {
  TRun run("begin while True do ; end.");
  TScripter scripter(run.Command, run.Copy, run.Doubles, run.Strings);
  scripter.Engine().Stop();
  EXPECT_FALSE(scripter.RunScript(run.Command));
}

TEST(ScriptRun, GetInputByName) {
  // {name, expected text of the value}
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"double3", "2.5"},   {" Double3 ", "2.5"}, {"Double51", "0"}, {"DoubleX", "0"},
      {"String1", "first"}, {"string2", ""},      {"Total", "Null"},
  };
  for (const auto& [name, expected] : cases) {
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
  output.SetNames({"Amount"}, {"Amount", "Note"});
  EXPECT_FALSE(output.SetOutput("Amount", 0, zelq::script::TVariant(1.0)));  // no record yet
  EXPECT_EQ(output.AddRecord(), 0);
  EXPECT_TRUE(output.SetOutput(" amount ", 0, zelq::script::TVariant("abc")));  // numeric first, 0 when unreadable
  EXPECT_EQ(output.GetOutput("Amount", 0).AsDouble(), 0);
  EXPECT_TRUE(output.SetOutput("Note", 0, zelq::script::TVariant::Null()));
  EXPECT_EQ(output.GetOutput("Note", 0).AsString(), "");
  EXPECT_FALSE(output.SetOutput("Missing", 0, zelq::script::TVariant(1)));
  EXPECT_TRUE(output.GetOutput("Amount", 5).IsNull());
}

TEST(ScriptRun, ACommandWithoutSourceDoesNotRun) {
  TScriptCommand command(nullptr);
  command.Input.push_back("SHOW USERS");
  EXPECT_FALSE(command.Run());
}

}  // namespace
