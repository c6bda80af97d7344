/*
 * Checks how TArguments reads the lines of a command request and how ReadListingOptions builds on
 * it. Most tests send lines through the check of one made-up declaration and then read them by
 * name and type; one reads a bare command that never went through a check. Together they fix the
 * rules for repeated names, absent names, unusable values and reads of the wrong type.
 */
#include <gtest/gtest.h>

#include "zelq/core/Command.h"
#include "zelq/core/CommandTable.h"

using namespace zelq::core;

namespace {

// Declares parameters of several kinds, because the typed reads depend on the declared kind. ITEM
// and TEXT differ only in being pkString and pkText, which decides whether surrounding blanks
// survive.
const TCommandDeclaration& Row() {
  static const TCommandDeclaration row("SHOW THINGS", "Test", kListed, dlNone, ckRead, {},
                                       {{"ADD", pkBoolean},
                                        {"LEVEL", pkInteger},
                                        {"MAXRECORDS", pkInteger},
                                        {"STARTRECORD", pkInteger64},
                                        {"FIND", pkString},
                                        {"FILTER", pkString},
                                        {"ITEM", pkString},
                                        {"TEXT", pkText}},
                                       &MakeCommand<TCommand>);
  return row;
}

// A command of the row whose lines passed the check, as a body sees them.
std::unique_ptr<TCommand> Checked(const std::vector<std::string>& iLines) {
  auto command = Row().Create(cfTCP);
  command->Input().Assign(iLines);
  // A failed check shows the first output line, if there is one, but does not stop the test.
  EXPECT_TRUE(command->Check()) << (command->Output().Empty() ? "" : command->Output()[0]);
  return command;
}

}  // namespace

TEST(CommandArguments, TheLaterLineWinsAndAllKeepsTheRequestsOrder) {
  // ADD and ITEM come twice and in mixed case, to show that the single reads take the later line
  // while All and the loop keep both.
  const auto command = Checked({"SHOW THINGS", "ITEM=b", "add=no", "ITEM= a ", "ADD=yes", "LEVEL= 7", "TEXT=  x "});
  const TArguments arguments(*command);
  EXPECT_TRUE(arguments.Bool("ADD", false));
  EXPECT_EQ(arguments.Int("LEVEL", 0), 7);
  EXPECT_EQ(arguments.Last("ITEM"), "a");
  EXPECT_EQ(arguments.All("ITEM"), (std::vector<std::string_view>{"b", "a"}));
  // The blanks stay because TEXT is pkText; ITEM, a pkString, lost its own above.
  EXPECT_EQ(arguments.Text("TEXT"), "  x ");
  EXPECT_TRUE(arguments.Has("LEVEL"));
  std::vector<std::string> names;
  for (const TArgument& a : arguments) names.emplace_back(a.Name);
  // The first line holds the command itself and is not among the arguments.
  EXPECT_EQ(names, (std::vector<std::string>{"ITEM", "ADD", "ITEM", "ADD", "LEVEL", "TEXT"}));
}

TEST(CommandArguments, AbsentAndInvalidValuesGiveWhatTheCallerSays) {
  const auto command = Checked({"SHOW THINGS", "STARTRECORD=99999999999"});
  const TArguments arguments(*command);
  EXPECT_FALSE(arguments.Has("ADD"));
  EXPECT_TRUE(arguments.Bool("ADD", true));
  EXPECT_EQ(arguments.Int("LEVEL", 5), 5);
  // The line is present but its value exceeds 2147483647, so the result is not the default 1 for
  // an absent name but the one for an invalid value, 0 unless a third argument says otherwise.
  EXPECT_EQ(arguments.Int("STARTRECORD", 1), 0);  // a 64-bit parameter read in 32 bits
  EXPECT_EQ(arguments.Int("STARTRECORD", 1, -1), -1);
  EXPECT_EQ(arguments.Int64("STARTRECORD", 0), 99999999999);
  EXPECT_EQ(arguments.Text("FIND", "none"), "none");
  EXPECT_EQ(arguments.Last("FIND"), "");
}

// The last case ends with an empty MAXRECORDS: the later line wins even without a usable value, so
// the result is 0 rather than 3 or the default 500000.
TEST(CommandArguments, ListingOptionsTakeTheLaterOfFindAndFilter) {
  struct TCase {
    std::vector<std::string> Lines;
    const char* Find;
    std::int32_t MaxRecords;
  } cases[] = {
      {{"SHOW THINGS"}, "", 500000},
      {{"SHOW THINGS", "FIND=a", "FILTER=b"}, "b", 500000},
      {{"SHOW THINGS", "FILTER=b", "FIND=a", "MAXRECORDS=3"}, "a", 3},
      {{"SHOW THINGS", "MAXRECORDS=3", "MAXRECORDS="}, "", 0},
  };
  for (const auto& c : cases) {
    // The command lives only until the end of this statement, so the options must hold their own
    // text to be compared below.
    const TListingOptions options = ReadListingOptions(*Checked(c.Lines));
    EXPECT_EQ(options.Find, c.Find) << c.Lines.back();
    EXPECT_EQ(options.MaxRecords, c.MaxRecords) << c.Lines.back();
    EXPECT_EQ(options.StartRecord, 0);
  }
}

TEST(CommandArguments, ABareCommandsNamesAndValuesAreReadAsTheCheckWouldMakeThem) {
  TCommand command(cfTCP);
  // No check has tidied these lines, so reading must itself trim and upper-case the names and trim
  // the values. "item" without "=" still counts as present, with an empty value.
  command.Input().Assign({"SET THING", " add = True ", "Level= 12 ", "item", "ITEM=x"});
  const TArguments arguments(command);
  EXPECT_TRUE(arguments.Bool("ADD", false));
  EXPECT_EQ(arguments.Int("LEVEL", 0), 12);
  EXPECT_EQ(arguments.All("ITEM"), (std::vector<std::string_view>{"", "x"}));
  std::vector<std::string> names;
  for (const TArgument& a : arguments) names.emplace_back(a.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"ADD", "LEVEL", "ITEM", "ITEM"}));
}

#ifndef NDEBUG
// Compiled only without NDEBUG, as the test expects std::logic_error from reads that do not match
// the declared kind.
TEST(CommandArguments, ATypedReadOfAnotherKindThanTheRowsIsAFaultOfTheCode) {
  const auto command = Checked({"SHOW THINGS", "ITEM=a"});
  const TArguments arguments(*command);
  EXPECT_THROW(arguments.Bool("ITEM", false), std::logic_error);
  EXPECT_THROW(arguments.Int("ADD", 0), std::logic_error);
  // A name the row does not declare is never in a checked request: simply absent.
  EXPECT_EQ(arguments.Int("DATEOFFSET", 4), 4);
}
#endif
