// The math, text, conversion, date and system kinds as a visual parses, links, runs and
// stores them: each case builds one group whose result item is the kind under test and whose
// slots are fed by constants or by fields of a row.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>

#include "zelq/core/Command.h"
#include "zelq/core/ValueFile.h"
#include "zelq/formulas/Visual.h"

namespace zelq::formulas {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A row of four doubles D0 to D3 and four strings S0 to S3.
struct TRowReference : IVisualReference {
  // Knows exactly D0 to D3 and S0 to S3, in upper case, and leaves the outputs alone for other
  // names. Var1, the usual target of the tests, is thus never claimed as a field of the row.
  bool FindField(std::string_view iName, TVisualKind& oKind, std::int32_t& oIndex) const override {
    // The digit becomes the index into Doubles or Strings, so its limit has to match their four
    // elements.
    if (iName.size() != 2 || (iName[0] != 'D' && iName[0] != 'S') || iName[1] < '0' || iName[1] > '3') return false;
    oKind = iName[0] == 'D' ? vkDouble : vkString;
    oIndex = iName[1] - '0';
    return true;
  }
  std::string FieldName(TVisualKind iKind, std::int32_t iIndex) const override {
    return (iKind == vkDouble ? "D" : "S") + std::to_string(iIndex);
  }
  std::string ItemText(std::int32_t, std::int32_t, std::string_view) const override { return {}; }
};

class VisualItems : public ::testing::Test {
protected:
  // The visual text of one group into iTarget: ITEM=iKind fed slot by slot by iInputs,
  // each "#<number>" (a Number item), "'<text>" (a Text item), a field name (a Field item)
  // or "" (unconnected); iSettings are further ITEMINPUT lines of the kind itself.
  static std::vector<std::string> Lines(std::string_view iTarget, std::string_view iKind,
                                        const std::vector<std::string>& iInputs,
                                        const std::vector<std::string>& iSettings = {}) {
    // Mod with "#7" and "#0" gives ITEM=Mod, ITEMID=r, ITEMINPUT=i0, ITEMINPUT=i1, then a Number
    // item i0 with input 7 and a Number item i1 with input 0.
    std::vector<std::string> lines{"SHOW RECORDS", "GROUP=" + std::string(iTarget), "ITEM=" + std::string(iKind),
                                   "ITEMID=r"};
    // An unconnected slot still gets its empty ITEMINPUT line; without it the later inputs would
    // move up one slot.
    for (std::size_t i = 0; i < iInputs.size(); ++i)
      lines.push_back("ITEMINPUT=" + (iInputs[i].empty() ? std::string() : "i" + std::to_string(i)));
    // Settings follow the slots, since kinds such as Case read their label lines after their
    // connected inputs.
    for (const auto& s : iSettings) lines.push_back("ITEMINPUT=" + s);
    for (std::size_t i = 0; i < iInputs.size(); ++i) {
      const std::string& in = iInputs[i];
      // No item is written for an unconnected slot, but the numbering goes on: "#1", "", "#2"
      // gives the items i0 and i2.
      if (in.empty()) continue;
      const char* kind = in[0] == '#' ? "Number" : in[0] == '\'' ? "Text" : "Field";
      lines.push_back(std::string("ITEM=") + kind);
      lines.push_back("ITEMID=i" + std::to_string(i));
      // Only the first character is a mark, so "'#,##0" becomes a Text item holding #,##0.
      lines.push_back("ITEMINPUT=" + (in[0] == '#' || in[0] == '\'' ? in.substr(1) : in));
    }
    return lines;
  }

  // Parses the lines into Visual; false with the error lines in Errors.
  bool Parse(const std::vector<std::string>& iLines) {
    core::TCommand command(core::cfTCP);
    for (const auto& line : iLines) command.Input().Add(line);
    // A new visual for each parse, so no variable or group of an earlier case carries over.
    Visual = std::make_unique<TVisual>(vsSelect, &Reference);
    const bool ok = Visual->Parse(command);
    Errors = command.Output().Lines();
    // The visual works directly on the fixture's arrays: Run reads its fields there, and the tests
    // find what it wrote in Doubles and Strings.
    Visual->BindRow(Items, Doubles, Strings);
    return ok;
  }

  // The result of the kind, or none when the run raised.
  std::optional<TVisualValue> Eval(std::string_view iKind, const std::vector<std::string>& iInputs,
                                   const std::vector<std::string>& iSettings = {}) {
    // The group's target is a variable and not a field, so the value keeps the kind the item gave
    // it and the tests can check that kind.
    if (!Parse(Lines("Var1", iKind, iInputs, iSettings))) {
      // A kind that fails to parse is reported as a failure here; otherwise Raises would take the
      // empty result for an arithmetic fault.
      ADD_FAILURE() << iKind << ": " << (Errors.empty() ? "" : Errors[0]);
      return std::nullopt;
    }
    return RunToVariable();
  }
  std::optional<TVisualValue> RunToVariable() {
    // A run that hits a fault reports nothing and leaves the target alone, so a marker is put into
    // Var1 first. If it is still there after the run, the run raised. No case may therefore
    // produce the text "unset" itself.
    const TVisualValue unset = TVisualValue::MakeString("unset");
    Visual->SetVariables(0, unset);
    Visual->Run();
    const TVisualValue& v = Visual->GetVariables(0);
    if (v.Kind == vvString && v.String == "unset") return std::nullopt;
    // Returned as a copy, so a later run of the same visual does not change it.
    return v;
  }
  double Number(std::string_view iKind, const std::vector<std::string>& iInputs) {
    const auto v = Eval(iKind, iInputs);
    EXPECT_TRUE(v && v->Kind == vvDouble) << iKind;
    // -1 only avoids reading an empty result. It is also the right answer of some cases, so the
    // check of the kind above is what reports a raised run.
    return v ? v->Double : -1;
  }
  std::string Text(std::string_view iKind, const std::vector<std::string>& iInputs,
                   const std::vector<std::string>& iSettings = {}) {
    const auto v = Eval(iKind, iInputs, iSettings);
    EXPECT_TRUE(v && v->Kind == vvString) << iKind;
    return v ? v->String : "(raised)";
  }
  bool Raises(std::string_view iKind, const std::vector<std::string>& iInputs) {
    return !Eval(iKind, iInputs).has_value();
  }

  // The visual written to a file and read back into a fresh one.
  std::unique_ptr<TVisual> RoundTrip(std::int32_t& oVersion) {
    std::stringstream stream;
    {
      // The writer is flushed and gone before the reader starts on the same stream.
      core::TFileWriter writer(stream);
      Visual->SaveFile(writer);
      writer.Flush();
    }
    // The version travels beside the stream, so it is asked of the written visual and handed to
    // LoadFile.
    oVersion = Visual->FileVersion();
    auto copy = std::make_unique<TVisual>(vsSelect, &Reference);
    core::TFileReader reader(stream);
    copy->LoadFile(oVersion, reader);
    // The copy shares the row with Visual but has variables of its own.
    copy->BindRow(Items, Doubles, Strings);
    return copy;
  }

  // Visual is given the address of this reference; declared first, it is destroyed last.
  TRowReference Reference;
  std::int32_t Items[1] = {0};
  double Doubles[4] = {};
  std::string Strings[4];
  std::unique_ptr<TVisual> Visual;
  std::vector<std::string> Errors;
};

TEST_F(VisualItems, MathKindsReadTheirInputsAsNumbers) {
  // Text fields feed numeric slots here: "12.5" counts as 12.5, while "12,5" is no number and
  // counts as 0, so adding 1 gives 1.
  Strings[0] = "12.5";
  Strings[1] = "12,5";
  // Slot 2 of Percent has two roles. With slot 1 connected it is the fallback for a zero base: 50,
  // 0, 7 gives 7. With slot 1 empty it is the base itself: 50 of 200 gives 25. PercentDeviation
  // has its base in slot 0; its slot 2 is likewise the fallback, or the new value when slot 1 is
  // empty.
  const struct {
    const char* Kind;
    std::vector<std::string> Inputs;
    double Result;
  } cases[] = {
      {"Addition", {"#5", ""}, 5},  // an unconnected slot is 0
      {"Addition", {"S0", "#1"}, 13.5},
      {"Addition", {"S1", "#1"}, 1},  // a comma is no decimal separator
      {"Subtraction", {"#5", "#7"}, -2},
      {"Multiplication", {"#5", "#7"}, 35},
      {"Division", {"", ""}, 0},
      {"Division", {"#5", "#0"}, 0},
      {"Division", {"#5", "#2"}, 2.5},
      {"NullDiv", {"#5", "#0", "#9"}, 9},
      {"NullDiv", {"#5", "#2", "#9"}, 2.5},
      {"Sum", {"#1", "", "#2"}, 3},
      {"Invert", {"#3"}, -3},
      {"Max", {"#3", "#4"}, 4},
      {"Min", {"#3", "#4"}, 3},
      {"Mod", {"#-7", "#3"}, -1},
      {"Mod", {"#7.5", "#2"}, 1.5},
      {"Abs", {"#-2"}, 2},
      {"Int", {"#-1.75"}, -1},
      {"Frac", {"#-1.75"}, -0.75},
      {"Trunc", {"#-1.9"}, -1},
      {"Round", {"#2.5"}, 2},
      {"Round", {"#-0.5"}, 0},
      {"Ceil", {"#-1.2"}, -1},
      {"Ceil", {"#3000000000.5"}, 3000000001.0},  // exact beyond 32 bits
      {"Floor", {"#-1.2"}, -2},
      {"RoundTo", {"#0.375", "#2"}, 0.38},
      {"RoundTo", {"#1350", "#-2"}, 1400},
      {"Percent", {"#50", "#200", ""}, 25},
      {"Percent", {"#50", "#0", "#7"}, 7},
      {"Percent", {"#50", "", "#200"}, 25},
      {"PercentDeviation", {"#200", "#250", ""}, 25},
      {"PercentDeviation", {"#0", "#250", "#7"}, 7},
      {"PercentDeviation", {"#200", "", "#250"}, 25},
      {"Number", {}, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Number(c.Kind, c.Inputs), c.Result) << c.Kind;
}

TEST_F(VisualItems, BetweenAndPercentGiveOtherKinds) {
  const auto between = [&](const char* v, const char* lo, const char* hi) {
    const auto r = Eval("Between", {v, lo, hi});
    EXPECT_TRUE(r && r->Kind == vvBoolean);
    // The guard keeps a raised run from being read as a value; the line above has already recorded
    // the failure.
    return r && r->Boolean;
  };
  EXPECT_TRUE(between("#1", "#1", "#3"));
  EXPECT_TRUE(between("#3", "#1", "#3"));
  EXPECT_FALSE(between("#2", "#3", "#1"));
  // A zero base with slot 2 unconnected gives the integer 0: 0 in a double, "" in a text.
  for (const auto& [kind, inputs] : {std::pair<const char*, std::vector<std::string>>{"Percent", {"#50", "", "#0"}},
                                     {"PercentDeviation", {"#0", "", "#50"}}}) {
    const auto zero = Eval(kind, inputs);
    ASSERT_TRUE(zero);
    // The kind is checked because it decides what a text field receives, as the write to S3 below
    // shows.
    EXPECT_EQ(zero->Kind, vvInteger) << kind;
  }
  // The field starts with a text, so an empty one afterwards proves that the run wrote it.
  Strings[3] = "old";
  ASSERT_TRUE(Parse(Lines("S3", "Percent", {"#50", "", "#0"})));
  Visual->Run();
  EXPECT_EQ(Strings[3], "");
}

TEST_F(VisualItems, ArithmeticFaultsEndTheRun) {
  Doubles[0] = -kInf;
  // Mod by zero ends the run, whereas the Division kind gives 0.
  EXPECT_TRUE(Raises("Mod", {"#7", "#0"}));
  // Minus infinity less itself has no value, but added to itself it is exact and passes further
  // down.
  EXPECT_TRUE(Raises("Subtraction", {"D0", "D0"}));
  // The product 1e309 is above the largest double, about 1.8e308.
  EXPECT_TRUE(Raises("Multiplication", {"#1e308", "#10"}));
  // These four need a result within 64-bit integers, which infinity has not; Int has no such limit
  // and lets it through.
  for (const char* kind : {"Round", "Trunc", "Ceil", "Floor"}) EXPECT_TRUE(Raises(kind, {"D0"})) << kind;
  // Start and count of Copy and Delete become integers too, so an infinite one raises instead of
  // being cut to the text's length.
  EXPECT_TRUE(Raises("Copy", {"'abc", "D0", "#1"}));
  EXPECT_TRUE(Raises("Delete", {"'abc", "#1", "D0"}));
  // Exact operations let minus infinity through.
  EXPECT_EQ(Number("Addition", {"D0", "D0"}), -kInf);
  EXPECT_EQ(Number("Abs", {"D0"}), kInf);
  EXPECT_EQ(Number("Invert", {"D0"}), kInf);
  EXPECT_EQ(Number("Int", {"D0"}), -kInf);
  EXPECT_EQ(Number("Frac", {"D0"}), 0);
  EXPECT_EQ(Number("RoundTo", {"D0", "#2"}), -kInf);
  EXPECT_EQ(Text("Concat", {"D0", "", ""}), "-INF");

  // The group before the fault keeps what it wrote; the failing one and the later write
  // nothing, and the run reports nothing.
  Doubles[1] = Doubles[2] = Doubles[3] = 1;
  // D1 is to get 5, D2 the faulty 7 mod 0 and D3 6. The three fields start at 1, so a 1 after the
  // run means that nothing was written.
  ASSERT_TRUE(Parse({"SHOW RECORDS", "GROUP=D1", "ITEM=Number", "ITEMINPUT=5", "GROUP=D2", "ITEM=Mod", "ITEMID=m",
                     "ITEMINPUT=a", "ITEMINPUT=b", "ITEM=Number", "ITEMID=a", "ITEMINPUT=7", "ITEM=Number", "ITEMID=b",
                     "ITEMINPUT=0", "GROUP=D3", "ITEM=Number", "ITEMINPUT=6"}));
  Visual->Run();
  EXPECT_EQ(Doubles[1], 5);
  EXPECT_EQ(Doubles[2], 1);
  // D3 has no fault of its own, so its old value shows that a fault ends the whole run and not
  // just its group.
  EXPECT_EQ(Doubles[3], 1);
}

TEST_F(VisualItems, NullDivDoesNotComputeTheDividendOfAZeroDivisor) {
  // The dividend would raise (7 mod 0); the fallback is taken without it.
  ASSERT_TRUE(Parse({"SHOW RECORDS", "GROUP=Var1",  "ITEM=NullDiv", "ITEMINPUT=m",  "ITEMINPUT=z", "ITEMINPUT=f",
                     "ITEM=Mod",     "ITEMID=m",    "ITEMINPUT=a",  "ITEMINPUT=z2", "ITEM=Number", "ITEMID=a",
                     "ITEMINPUT=7",  "ITEM=Number", "ITEMID=z2",    "ITEMINPUT=0",  "ITEM=Number", "ITEMID=z",
                     "ITEMINPUT=0",  "ITEM=Number", "ITEMID=f",     "ITEMINPUT=9"}));
  const auto v = RunToVariable();
  // This is the real check: had the dividend been computed, the run would have ended and left no
  // value. Items therefore have to be computed on demand, the divisor before the dividend.
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Double, 9);
}

TEST_F(VisualItems, InputsThatAreSettingsAndTheirErrors) {
  // A constant is checked when the visual is parsed, so "1,5" is an error here, while the same
  // form in a text field quietly counts as 0 during a run.
  EXPECT_FALSE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=Number", "ITEMINPUT=1,5"}));
  EXPECT_EQ(Errors, (std::vector<std::string>{"Error: Invalid number.", "Number=1,5"}));
  EXPECT_FALSE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=Number", "ITEMINPUT=1.5x"}));
  EXPECT_FALSE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=Number", "ITEMID=n", "ITEMINPUT=1", "ITEMINPUT=2"}));
  // The item has an ID but no name, so the Name line is empty and the ID tells which item is
  // meant.
  EXPECT_EQ(Errors, (std::vector<std::string>{"Error: Too many inputs.", "Name=", "Id=n"}));
  EXPECT_EQ(Number("Number", {}), 0);
  // The space before the number is accepted, and so is an exponent: -1.5E2 is -150.
  ASSERT_TRUE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=Number", "ITEMINPUT= -1.5E2"}));
  EXPECT_EQ(RunToVariable()->Double, -150);

  EXPECT_FALSE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=Text", "ITEMINPUT=a", "ITEMINPUT=b"}));
  EXPECT_EQ(Errors[0], "Error: Too many inputs.");
  // Date takes no input at all, so a single one is already too many.
  EXPECT_FALSE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=Date", "ITEMINPUT=a"}));
  EXPECT_EQ(Errors[0], "Error: Too many inputs.");
  // GUID accepts one input line, even one that names no item of the group, but not a second.
  EXPECT_TRUE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=GUID", "ITEMINPUT=a"}));
  EXPECT_FALSE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=GUID", "ITEMINPUT=a", "ITEMINPUT=b"}));
  // Abs has one slot and Concat three, so one more input than that is refused.
  EXPECT_FALSE(Parse(Lines("Var1", "Abs", {"#1", "#2"})));
  EXPECT_EQ(Errors[0], "Error: Too many inputs.");
  EXPECT_FALSE(Parse(Lines("Var1", "Concat", {"#1", "#2", "#3", "#4"})));
}

TEST_F(VisualItems, TextKinds) {
  // Numbers become texts before the text kinds use them: D0 as "12.5" and D1 as "1000000".
  Doubles[0] = 12.5;
  Doubles[1] = 1000000;
  // A start of 2.5 is brought to the integer 2. LowerCase and UpperCase change only the letters A
  // to Z, so the two bytes of Ä or ä stay as they are.
  const struct {
    const char* Kind;
    std::vector<std::string> Inputs;
    const char* Result;
  } cases[] = {
      {"Concat", {"", "'b", ""}, "b"},
      {"Concat", {"D0", "'kg", ""}, "12.5kg"},
      {"ConcatWithSpace", {"'red", "", "'blue"}, "red  blue"},
      {"ConcatWithSpace", {"", "", ""}, ""},
      {"Copy", {"'abcdef", "#0", "#3"}, "abc"},
      {"Copy", {"'abcdef", "#5", "#10"}, "ef"},
      {"Copy", {"'abcdef", "#7", "#1"}, ""},
      {"Copy", {"'abcdef", "#2.5", "#2"}, "bc"},
      {"Copy", {"'abcdef", "#4294967298", "#2"}, ""},
      {"Delete", {"'abcdef", "#2", "#2"}, "adef"},
      {"Delete", {"'abcdef", "#0", "#2"}, "abcdef"},
      {"Delete", {"'abcdef", "#3", "#10"}, "ab"},
      {"LowerCase", {"'\xC3\x84XyZ"}, "\xC3\x84xyz"},
      {"UpperCase", {"'\xC3\xA4xYz"}, "\xC3\xA4XYZ"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.Kind, c.Inputs), c.Result) << c.Kind;
  // The searched text is in slot 0 and the text to look through in slot 1; positions start at 1.
  EXPECT_EQ(Number("Pos", {"'bc", "'abcbc"}), 2);
  EXPECT_EQ(Number("Pos", {"'BC", "'abc"}), 0);
  EXPECT_EQ(Number("Pos", {"", "'abc"}), 0);
  EXPECT_EQ(Number("Length", {"D1"}), 7);
  // One character outside the basic plane counts as two UTF-16 code units.
  EXPECT_EQ(Number("Length", {"'\xF0\x9F\x98\x80"}), 2);
  EXPECT_EQ(Number("CompareText", {"'abe", "'ABF"}), -1);
  EXPECT_EQ(Number("CompareText", {"'abe", "'ABE"}), 0);
  EXPECT_GT(Number("CompareText", {"'abe", "'ab"}), 0);
}

TEST_F(VisualItems, CaseAndIn) {
  // Slot 0 is the value to look up and slot 1 the default; each setting is a label with its
  // result. Labels match without regard to case, so b finds "B=2".
  EXPECT_EQ(Text("Case", {"'b", ""}, {"a=1", "B=2"}), "2");
  EXPECT_EQ(Text("Case", {"'x", ""}, {"", "x=1=2"}), "1=2");  // an empty label line is skipped
  EXPECT_EQ(Text("Case", {"'a", ""}, {"a=2", "a=1"}), "1");   // the first in sorted order
  // Without a match and a default the result is null, which is still a value: the run did not
  // raise.
  const auto missing = Eval("Case", {"'z", ""}, {"a=1"});
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->Kind, vvNull);
  const auto fallback = Eval("Case", {"'z", "#9"}, {"a=1"});
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->Kind, vvDouble);  // the default is given unconverted
  EXPECT_EQ(fallback->Double, 9);

  const auto in = [&](const char* iValue) {
    const auto r = Eval("In", {iValue}, {"red", "", "Green"});
    EXPECT_TRUE(r && r->Kind == vvBoolean);
    return r && r->Boolean;
  };
  EXPECT_TRUE(in("'GREEN"));
  EXPECT_FALSE(in("'gree"));
  // An unconnected value is empty and matches nothing, although the list was given an empty line.
  EXPECT_FALSE(in(""));
}

TEST_F(VisualItems, ConversionDateAndSystemKinds) {
  Strings[0] = "12.5";
  Strings[1] = "12,5";
  EXPECT_EQ(Number("VarToFloat", {"S0"}), 12.5);
  // A text that is no number gives 0 and does not end the run.
  EXPECT_EQ(Number("VarToFloat", {"S1"}), 0);
  EXPECT_EQ(Number("VarToFloat", {""}), 0);
  EXPECT_EQ(Text("VarToStr", {"#0.1"}), "0.1");
  EXPECT_EQ(Text("VarToStr", {""}), "");
  // Numbers as texts: 15 significant digits, "." and an exponent without "+".
  EXPECT_EQ(Text("VarToStr", {"#1e15"}), "1E15");
  EXPECT_EQ(Text("VarToStr", {"#0.00000015"}), "1.5E-7");
  EXPECT_EQ(Text("VarToStr", {"#123456789012345678"}), "1.23456789012346E17");
  // 100000000000000 has 15 digits and is still written out; 1e15 above needs 16 and gets an
  // exponent.
  EXPECT_EQ(Text("Concat", {"#0.1", "#-2.5", "#100000000000000"}), "0.1-2.5100000000000000");
  EXPECT_EQ(Text("NumberChars", {"'A-12.50\xE2\x82\xAC"}), "1250");
  // The number becomes the text "12.5" first, then loses everything but its digits.
  EXPECT_EQ(Text("NumberChars", {"#12.5"}), "125");
  EXPECT_EQ(Text("FormatFloat", {"'#,##0", "#1234567"}), "1,234,567");
  EXPECT_EQ(Text("FormatFloat", {"'0.00", "#3"}), "3.00");
  // Without a pattern the number is written as in other texts.
  EXPECT_EQ(Text("FormatFloat", {"", "#2.5"}), "2.5");
  EXPECT_EQ(Text("VarToDate", {"'2024-02-29", "", ""}), "2024-02-29");
  // 2023 has no 29 February, so the result is an empty text and no fault.
  EXPECT_EQ(Text("VarToDate", {"'2023-02-29", "", ""}), "");
  // Slot 1 gives the order of the parts and slot 2 their separator; the result is in
  // year-month-day form whatever the input looked like.
  EXPECT_EQ(Text("VarToDate", {"'31.12.2023", "'DD.MM.YYYY", "'."}), "2023-12-31");
  EXPECT_EQ(Text("VarToDate", {"'1/2/2023", "'M/D/YYYY", "'/"}), "2023-01-02");
  // January 2024 has 31 days and February 29, which makes 60. The next case has the earlier date
  // first and gives 60 too, so the order of the inputs does not change the sign.
  EXPECT_EQ(Number("DaysBetween", {"'2024-03-01", "'2024-01-01"}), 60);
  // A date may also come as the number 20240101 or with slashes.
  EXPECT_EQ(Number("DaysBetween", {"#20240101", "'2024/03/01"}), 60);
  // Month and day need two digits here; a date that cannot be read gives 0.
  EXPECT_EQ(Number("DaysBetween", {"'2024-1-1", "'2024-03-01"}), 0);
  EXPECT_EQ(Number("DaysBetween", {"'0001-01-01", "'9999-12-31"}), 3652058);

  const std::string today = Text("Date", {});
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
  // Compares a new Date item with the text just obtained, so the test needs no fixed day.
  ASSERT_TRUE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=DaysBetween", "ITEMINPUT=a", "ITEMINPUT=b", "ITEM=Date",
                     "ITEMID=a", "ITEM=Text", "ITEMID=b", "ITEMINPUT=" + today}));
  EXPECT_EQ(RunToVariable()->Double, 0);

  ASSERT_TRUE(Parse({"SHOW RECORDS", "GROUP=Var1", "ITEM=GUID"}));
  // The same parsed visual runs twice, so a GUID has to be made in each run and not once at
  // parsing. Its 38 characters are the usual 36 plus the two braces.
  const std::string first = RunToVariable()->String;
  const std::string second = RunToVariable()->String;
  EXPECT_EQ(first.size(), 38u);
  EXPECT_EQ(first.front(), '{');
  EXPECT_EQ(first.back(), '}');
  EXPECT_NE(first, second);
}

TEST_F(VisualItems, FileFormKeepsSettingsTheThirdPercentInputAndTheFilterText) {
  // A third Percent input asks for the newer file version, which holds all three.
  ASSERT_TRUE(Parse(Lines("Var1", "Percent", {"#50", "", "#200"})));
  std::int32_t version = 0;
  auto copy = RoundTrip(version);
  // FileVersion depends on the graph: this one needs 12, the plain two-input form stays at 11 and
  // a Filter needs 13.
  EXPECT_EQ(version, 12);
  // Cleared first, so the value read below can only come from the copy's own run.
  copy->SetVariables(0, TVisualValue());
  copy->Run();
  EXPECT_EQ(copy->GetVariables(0).Double, 25);
  // Without one the file keeps the form older servers read: two slot names.
  ASSERT_TRUE(Parse(Lines("Var1", "PercentDeviation", {"#200", "#250", ""})));
  copy = RoundTrip(version);
  EXPECT_EQ(version, 11);
  copy->Run();
  EXPECT_EQ(copy->GetVariables(0).Double, 25);
  // So does the text of a Filter, which older files did not keep.
  ASSERT_TRUE(Parse(Lines("Var1", "Filter", {}, {"1", "2", "3", "kept"})));
  copy = RoundTrip(version);
  EXPECT_EQ(version, 13);
  copy->Run();
  // The Filter has no connected slots and gives its fourth input line, so the result shows that
  // the text came through the file.
  EXPECT_EQ(copy->GetVariables(0).String, "kept");

  // Needs both the connected inputs and the label lines from the file: b must still find "B=2" and
  // not fall back to "none".
  ASSERT_TRUE(Parse(Lines("Var1", "Case", {"'b", "'none"}, {"a=1", "B=2"})));
  copy = RoundTrip(version);
  copy->Run();
  EXPECT_EQ(copy->GetVariables(0).String, "2");
  ASSERT_TRUE(Parse(Lines("Var1", "In", {"'GREEN"}, {"red", "Green"})));
  copy = RoundTrip(version);
  copy->Run();
  EXPECT_TRUE(copy->GetVariables(0).Boolean);
  // The three inputs must all come back, the last one included, and the number must still turn
  // into "-1.5".
  ASSERT_TRUE(Parse(Lines("Var1", "Concat", {"'a", "#-1.5", "'c"})));
  copy = RoundTrip(version);
  copy->Run();
  EXPECT_EQ(copy->GetVariables(0).String, "a-1.5c");
}

TEST_F(VisualItems, OldFilesHoldTwoConcatInputs) {
  // Version 6: a group of one Concat item fed by two Text items; the item holds two names.
  std::stringstream stream;
  {
    core::TFileWriter w(stream);
    // Written by hand, since SaveFile would use a current version. LoadFile reads the values in
    // this very order, so one write too many or too few would shift everything after it.
    w.WriteInteger(std::int32_t{1});
    w.WriteString("");
    w.WriteString("Variable");
    w.WriteInteger(std::int32_t{0});
    // Three items follow: the Concat and the two Text items that feed it.
    w.WriteInteger(std::int32_t{3});
    for (const char* s : {"Concat", "r", "Default"}) w.WriteString(s);
    w.WriteInteger(std::int32_t{0});
    w.WriteInteger(std::int32_t{0});
    // Just two input names, matching the IDs of the Text items below; version 6 has no place for a
    // third.
    w.WriteString("a");
    w.WriteString("b");
    for (const char* id : {"a", "b"}) {
      for (const char* s : {"Text", id, "Default"}) w.WriteString(s);
      w.WriteInteger(std::int32_t{0});
      w.WriteInteger(std::int32_t{0});
      w.WriteString(std::string("text ") + id);
    }
    w.Flush();
  }
  TVisual visual(vsSelect, &Reference);
  core::TFileReader reader(stream);
  // The 6 tells the loader to read two names here; the third slot then stays unconnected and adds
  // nothing to the text.
  visual.LoadFile(6, reader);
  visual.BindRow(Items, Doubles, Strings);
  visual.Run();
  EXPECT_EQ(visual.GetVariables(0).String, "text atext b");
}

}  // namespace
}  // namespace zelq::formulas
