// The stored scripts' windows as text: the script dialog's request and the names it adds, the
// editor's save and check lines, the error place of a failed check, the comment toggle, and the
// run dialog's request and inputs file, each as exact lines.
#include "zelq/client/ScriptLines.h"

#include <gtest/gtest.h>

using namespace zelq::client;

namespace {

// Gives ten CAPTION lines however many texts come in. A place without a text gets empty brackets,
// and a text keeps its blanks: with {"Sums", " two "} the lines are CAPTION1=[Sums], CAPTION2=[
// two ], CAPTION3=[] and so on to CAPTION10=[].
TLines Captions(const std::vector<std::string>& iTexts = {}) {
  TLines lines;
  for (std::size_t i = 0; i < 10; ++i)
    lines.push_back("CAPTION" + std::to_string(i + 1) + "=[" + (i < iTexts.size() ? iTexts[i] : "") + "]");
  return lines;
}

// Takes the first list by value and extends that copy, so nested calls read in the order in which
// the lines are sent.
TLines Join(TLines iA, const TLines& iB) {
  iA.insert(iA.end(), iB.begin(), iB.end());
  return iA;
}

TEST(ScriptLines, TheDialogSendsNameCaptionsLanguageAndFieldsByKind) {
  // Kind 2 becomes a DOUBLE line and kind 3 a STRING line. "Odd" has kind 0 and is missing from
  // the expected lines: a field of unknown kind is left out, not sent under a guessed word.
  const std::vector<TFieldRow> fields{{0, "Odd"}, {2, "Amount"}, {2, "Rate"}, {3, "Comment"}};
  EXPECT_EQ(ScriptRequest(true, "", "Totals", {"Sums", " two "}, "Basic", fields),
            Join(Join({"CREATE SCRIPT", "SCRIPT=[Totals]"}, Captions({"Sums", " two "})),
                 {"LANGUAGE=[Basic]", "DOUBLE=[Amount]", "DOUBLE=[Rate]", "STRING=[Comment]"}));
  // An edit renames; empty boxes give empty brackets, an empty list no field line.
  EXPECT_EQ(ScriptRequest(false, "Old", "", {}, "Pascal", {}),
            Join(Join({"EDIT SCRIPT FIELDS", "SCRIPT=[Old]", "NAME=[]"}, Captions()), {"LANGUAGE=[Pascal]"}));
}

TEST(ScriptLines, FieldKindsAndTheNamesThatAreAdded) {
  // The kind names must match in case, unlike the field names below. Whatever does not match gives
  // 0, the kind for which the request writes no line.
  EXPECT_EQ(ScriptFieldKindCode("Double"), 2);
  EXPECT_EQ(ScriptFieldKindCode("String"), 3);
  EXPECT_EQ(ScriptFieldKindCode("double"), 0);
  EXPECT_EQ(ScriptFieldKindCode("Dimension"), 0);
  const std::vector<TFieldRow> rows{{2, "Rate"}, {0, "Odd"}};
  const struct {
    const char* Name;
    std::vector<std::string> Lines, Added;
  } cases[] = {
      {"a name of another kind, in blanks or other case, and an empty line", {"Rate", "  rate ", "", "ODD"}, {}},
      {"trimmed, in line order, the first of twins", {" Comment ", "Amount", "amount"}, {"Comment", "Amount"}},
  };
  // A line is compared with the rows and also with the names taken from earlier lines. So "Amount"
  // is added with its own spelling, and "amount" after it counts as the same name.
  for (const auto& c : cases) EXPECT_EQ(NewScriptFieldNames(rows, c.Lines), c.Added) << c.Name;
  // The insertion rule orders them: numbers before texts, unknown kinds first.
  std::vector<TFieldRow> list;
  // Traced: Comment goes into the empty list, Amount before it because 2 sorts below 3, Rate
  // behind Amount because equal kinds keep their order of arrival, and X with kind 0 to the front.
  for (const TFieldRow& add : std::vector<TFieldRow>{{3, "Comment"}, {2, "Amount"}, {2, "Rate"}, {0, "X"}})
    list.insert(list.begin() + FieldInsertPosition(list, add.Sort), add);
  std::vector<std::string> order;
  for (const TFieldRow& r : list) order.push_back(r.Name);
  EXPECT_EQ(order, (std::vector<std::string>{"X", "Amount", "Rate", "Comment"}));
  // A field never moves past another kind.
  EXPECT_FALSE(FieldCanMove(list, 3, true));
  // The places are X 0, Amount 1, Rate 2, Comment 3, and true means up. Rate may not go down past
  // Comment, a text, but may go up past Amount, which is a number too.
  EXPECT_FALSE(FieldCanMove(list, 2, false));
  EXPECT_TRUE(FieldCanMove(list, 2, true));
}

TEST(ScriptLines, LanguagesGiveTheirMarkers) {
  const struct {
    const char* Language;
    bool Basic;
    const char *Quote, *Comment;
  } cases[] = {{"Basic", true, "\"", "'"},   {" BASIC ", true, "\"", "'"}, {"Pascal", false, "'", "//"},
               {"pascal", false, "'", "//"}, {"Lua", false, "'", "//"},    {"", false, "'", "//"}};
  // The language is matched without outer blanks and in any case. Everything else in the table,
  // the empty name included, falls back to the Pascal markers, so a caller gets usable markers for
  // an unknown language too.
  for (const auto& c : cases) {
    const TScriptMarkers m = ScriptMarkers(c.Language);
    EXPECT_EQ(m.Basic, c.Basic) << c.Language;
    EXPECT_EQ(m.Quote, c.Quote) << c.Language;
    EXPECT_EQ(m.Comment, c.Comment) << c.Language;
  }
}

TEST(ScriptLines, SaveAndCheckSendEveryLine) {
  // Text lines go without brackets and untrimmed. The empty line must be sent as "TEXT=", or the
  // rows counted by the server would no longer agree with those in the editor.
  EXPECT_EQ(ScriptTextRequest("SET SCRIPT", "Totals", {"begin", "", "  x := 1; ", "end."}),
            (TLines{"SET SCRIPT", "SCRIPT=[Totals]", "TEXT=begin", "TEXT=", "TEXT=  x := 1; ", "TEXT=end."}));
  // A script without lines sends just the two head lines, not an empty TEXT line.
  EXPECT_EQ(ScriptTextRequest("CHECK SCRIPT", "A b", {}), (TLines{"CHECK SCRIPT", "SCRIPT=[A b]"}));
}

TEST(ScriptLines, TheErrorPlaceOfAFailedCheck) {
  const struct {
    const char* Name;
    std::vector<std::string> Output;
    bool Found;
    int Row, Column;
  } cases[] = {
      {"row and column", {"Error: Script error.", "", "Unknown x", "", "Row: 3", "Column: 7"}, true, 3, 7},
      {"the last of each", {"Row: 1", "Column: 2", "Row: 4", "Column:9"}, true, 4, 9},
      {"a lower-case row is not read", {"row: 3", "Column: 7"}, false, -1, 7},
      {"the words go in any case inside", {"Row: row:5", "Column: COLUMN: 6"}, true, 5, 6},
      {"not a number", {"Row: three", "Column: 7"}, false, -1, 7},
      {"no place at all", {"Error: Script error."}, false, -1, -1},
      {"a row 0 is a number (the window checks the range)", {"Row: 0", "Column: 1"}, true, 0, 1},
  };
  for (const auto& c : cases) {
    // Both start at 99, a value no case expects, so a case that expects -1 proves that the call
    // writes its outputs even when it finds nothing.
    int row = 99, column = 99;
    // Row and column are looked for separately, and the result is true when both are there. With
    // "row: 3" the column still comes back as 7 while the row is -1. The leading word must match
    // in case, but a repeated word behind it is skipped in any case: "Row: row:5" gives 5.
    EXPECT_EQ(ScriptErrorPlace(c.Output, row, column), c.Found) << c.Name;
    EXPECT_EQ(row, c.Row) << c.Name;
    EXPECT_EQ(column, c.Column) << c.Name;
  }
}

TEST(ScriptLines, ChangeCommentPutsOrTakesTheMarker) {
  const struct {
    const char *Line, *Comment, *Out;
  } cases[] = {
      {"x = 1", "'", "'x = 1"},
      {"' x = 1", "'", " x = 1"},            // only the apostrophe goes, the blank stays
      {"   // a // b", "//", "    a // b"},  // the first mark only, the leading blanks stay
      {"", "//", "//"},
      {"a := 'b'", "//", "//a := 'b'"},
      {"x", "", "x"},
  };
  // A marker behind leading blanks counts as present and is taken out, otherwise it is put at the
  // very front. "   // a // b" loses its first two slashes, so three blanks and the one behind
  // them remain. An empty marker changes nothing.
  for (const auto& c : cases) EXPECT_EQ(ChangeCommentLine(c.Line, c.Comment), c.Out) << c.Line;
}

TEST(ScriptLines, TheRunSendsNumbersBeforeTexts) {
  // Fresh inputs hold 0 and an empty text, and such values send no line; that is why the first
  // request has just its two head lines.
  std::vector<TScriptInput> inputs(kScriptInputCount);
  EXPECT_EQ(RunScriptRequest("Totals", inputs), (TLines{"RUN SCRIPT", "SCRIPT=[Totals]"}));
  inputs[2].Number = 2.5;
  inputs[0].Text = "abc ";
  inputs[4].Number = -1e-7;
  inputs[49].Number = 1e15;
  inputs[9].Number = 1234567.125;
  // The line names count from 1, so inputs[2] becomes DOUBLEINPUT3. Texts follow after the
  // numbers, which puts STRINGINPUT1 last although it belongs to the first input. Exponents are
  // written with a capital E and no plus sign or padding: 1E15, -1E-7.
  EXPECT_EQ(RunScriptRequest("Totals", inputs),
            (TLines{"RUN SCRIPT", "SCRIPT=[Totals]", "DOUBLEINPUT3=2.5", "DOUBLEINPUT5=-1E-7",
                    "DOUBLEINPUT10=1234567.125", "DOUBLEINPUT50=1E15", "STRINGINPUT1=abc "}));
}

TEST(ScriptLines, AnInputsFileHoldsEveryRowAndReadsBack) {
  std::vector<TScriptInput> inputs(kScriptInputCount);
  inputs[0] = {1.5, "a=b"};
  inputs[49] = {-3, ""};
  const std::string text = InputsFileText(inputs);
  // The file starts with the three bytes of the UTF-8 byte order mark, so the text proper begins
  // at offset 3.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  // Names in the file count from 0, unlike those in the run request. The text "a=b" is written
  // unescaped, so reading has to split a line at its first equals sign.
  EXPECT_EQ(text.substr(3, 32), "Double0=1.5\r\nString0=a=b\r\nDouble");
  EXPECT_EQ(text.substr(text.size() - 24), "Double49=-3\r\nString49=\r\n");
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  // 50 inputs with a number line and a text line each give 100 lines; zeros and empty texts are
  // written here, though the request leaves them out.
  EXPECT_EQ(lines, 100u);
  const std::vector<TScriptInput> back = ReadInputsFile(text);
  ASSERT_EQ(back.size(), std::size_t(kScriptInputCount));
  EXPECT_EQ(back[0].Number, 1.5);
  EXPECT_EQ(back[0].Text, "a=b");
  EXPECT_EQ(back[49].Number, -3);
  // Only "String4" sets input 5's text; names in any case, LF alone, bad numbers and others.
  const std::vector<TScriptInput> one = ReadInputsFile("string4=x y\nDOUBLE7=abc\nDouble8=2.25\nOther=1\nDouble50=9");
  EXPECT_EQ(one[4].Text, "x y");
  EXPECT_EQ(one[7].Number, 0);
  EXPECT_EQ(one[8].Number, 2.25);
  for (int i = 0; i < kScriptInputCount; ++i)
    if (i != 4 && i != 8) {
      EXPECT_EQ(one[std::size_t(i)].Number, 0) << i;
      EXPECT_EQ(one[std::size_t(i)].Text, "") << i;
    }
}

}  // namespace
