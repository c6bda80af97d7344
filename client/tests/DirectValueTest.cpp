/*
 * Checks the values read directly from a command table: sums, counts, first matches and single
 * records, first through the table, tree and record functions and then on the table itself.
 * Problems come back as text values such as "#Inactive" or "#FieldNotFound: Price", so the tests
 * compare them like results. Sales() builds a fresh table for the tests that need the sample
 * records, which lets one test write to its copy without touching another. The last two tests turn
 * to the storage below: typed columns loaded from a reply's bytes, conversion on writing and
 * reordering.
 */
#include <gtest/gtest.h>

#include "ReplyBuilder.h"
#include "zelq/client/ConnectionStream.h"
#include "zelq/client/DirectValue.h"

namespace zelq::client {
namespace {

// Region (name=caption), Product, Amount, Count: five records.
TCommandTable Sales() {
  // The amounts are powers of two apart from the first, which is 1.5, so a sum tells which records
  // went into it: 13.5 can come from 1.5, 4 and 8 and from no other choice.
  TCommandTable t;
  t.AddField({"Region", ftString});
  t.AddField({"Product", ftString});
  t.AddField({"Amount", ftDouble});
  t.AddField({"Count", ftInteger});
  t.AddRecord({TValue("N=North"), TValue("A=Alpha"), TValue(1.5), TValue(std::int32_t(1))});
  t.AddRecord({TValue("S=South"), TValue("A=Alpha"), TValue(2.0), TValue(std::int32_t(2))});
  t.AddRecord({TValue("N=North"), TValue("B=Beta"), TValue(4.0), TValue(std::int32_t(3))});
  // This record tests the loose matching: blanks around the text and lowercase letters must still
  // match North by caption and N by name. Its product "B" has no caption part, unlike "B=Beta" one
  // record earlier.
  t.AddRecord({TValue(" n=north "), TValue("B"), TValue(8.0), TValue(std::int32_t(4))});
  t.AddRecord({TValue("W=West"), TValue("C=Gamma"), TValue(16.0), TValue(std::int32_t(5))});
  return t;
}

// UseNames chooses which side of a stored "name=caption" text the filter value is compared with:
// the name when true, the caption when false. Expected also fixes the type of the result, as the
// cases wrap a double, a 32-bit integer, a text or null.
struct TDirectCase {
  const char* Name;
  TDirectKind Kind;
  const char* Field;
  std::vector<std::string> Filters;
  bool UseNames;
  TValue Expected;
};

TEST(ClientDirectValue, TableRuleOverAllRecords) {
  const TCommandTable t = Sales();
  // Filters combine with "and": Region=North finds records 1, 3 and 4, and Product=Beta leaves
  // record 3 with 4.0. A sum that matches nothing gives the integer 0 rather than a double.
  // Counting ignores the field name, so "nothing" raises no error, whereas summing the integer
  // field Count gives "NotNumberField".
  const TDirectCase cases[] = {
      {"sum without filter", dkSum, "Amount", {}, false, TValue(31.5)},
      {"sum by caption, case and blanks ignored", dkSum, "amount", {"Region=NORTH"}, false, TValue(13.5)},
      {"sum by name", dkSum, "Amount", {"Region=n"}, true, TValue(13.5)},
      {"a caption is no name", dkSum, "Amount", {"Region=North"}, true, TValue(std::int32_t(0))},
      {"two filters", dkSum, "Amount", {"Region=North", "Product=Beta"}, false, TValue(4.0)},
      {"a value without = matches as a whole", dkCount, "", {"Product=b"}, false, TValue(std::int32_t(1))},
      {"count without filter", dkCount, "nothing", {}, false, TValue(std::int32_t(5))},
      {"count without match", dkCount, "", {"Region=East"}, false, TValue(std::int32_t(0))},
      {"value takes the first match", dkValue, "Count", {"Region=North"}, false, TValue(std::int32_t(1))},
      {"value without match", dkValue, "Count", {"Region=East"}, false, TValue()},
      {"none gives 0", dkNone, "Amount", {}, false, TValue(std::int32_t(0))},
      {"sum of a non-number field", dkSum, "Count", {}, false, TValue("NotNumberField")},
      {"missing field", dkSum, "Price", {}, false, TValue("#FieldNotFound: Price")},
      {"missing filter field", dkSum, "Amount", {"Town=X"}, false, TValue("#FieldNotFound: Town")},
      {"filter field not a text", dkSum, "Amount", {"Count=1"}, false, TValue("#WrongField: Count")},
  };
  for (const TDirectCase& c : cases)
    EXPECT_EQ(DirectTableValue(&t, c.Kind, c.Field, c.Filters, c.UseNames), c.Expected) << c.Name;
  // A null table stands for an inactive dataset and is answered before any field is looked up.
  EXPECT_EQ(DirectTableValue(nullptr, dkSum, "Amount", {}, false), TValue("#Inactive"));
}

// Three records, one of them a Sum line, are enough to tell the tree rule from the table rule:
// here the filter value is compared with TreeItem whatever field the line names.
TEST(ClientDirectValue, TreeRuleFiltersTheItemByTheFirstLine) {
  TCommandTable t;
  t.AddField({"TreeLevel", ftInteger});
  t.AddField({"TreeKind", ftString});
  t.AddField({"TreeItem", ftString});
  t.AddField({"Amount", ftDouble});
  t.AddRecord({TValue(std::int32_t(1)), TValue("Sum"), TValue("All"), TValue(3.0)});
  t.AddRecord({TValue(std::int32_t(2)), TValue("Item"), TValue("a1=First"), TValue(1.0)});
  t.AddRecord({TValue(std::int32_t(2)), TValue("Item"), TValue("a2=Second"), TValue(2.0)});
  // The line's field name does not matter; a second line is ignored.
  EXPECT_EQ(DirectTreeValue(&t, dkSum, "Amount", {"Whatever=second", "TreeKind=Sum"}, false), TValue(2.0));
  // With names in use the value is compared with the part before "=", so "a1" finds "a1=First" and
  // gives 1.0.
  EXPECT_EQ(DirectTreeValue(&t, dkValue, "Amount", {"x=a1"}, true), TValue(1.0));
  // Without a filter the Sum record counts too, hence three and not two.
  EXPECT_EQ(DirectTreeValue(&t, dkCount, "", {}, false), TValue(std::int32_t(3)));
  EXPECT_EQ(DirectTreeValue(&t, dkSum, "Nope", {}, false), TValue("#FieldNotFound: Nope"));
  EXPECT_EQ(DirectTreeValue(nullptr, dkCount, "", {}, false), TValue("#Inactive"));
}

TEST(ClientDirectValue, RecordsAndCounts) {
  const TCommandTable t = Sales();
  // The last argument asks for the caption alone: "N=North" gives "North" with it and the whole
  // stored text without it.
  EXPECT_EQ(DirectRecord(&t, 0, "Region", 0, true), TValue("North"));
  EXPECT_EQ(DirectRecord(&t, 0, "Region", 0, false), TValue("N=North"));
  EXPECT_EQ(DirectRecord(&t, 2, "Amount", 4, false), TValue(16.0));
  // Records are passed counting from zero, but the message counts from one: index 5 is reported as
  // 6, and -1 as 0.
  EXPECT_EQ(DirectRecord(&t, 2, "Amount", 5, false), TValue("#InvalidNumber: 6"));
  EXPECT_EQ(DirectRecord(&t, 2, "Amount", -1, false), TValue("#InvalidNumber: 0"));
  // A field index of -1 means the field was not found, and the message then uses the name passed
  // along with it.
  EXPECT_EQ(DirectRecord(&t, -1, "Price", 0, false), TValue("#FieldNotFound: Price"));
  EXPECT_EQ(DirectRecord(nullptr, 0, "Region", 0, true), TValue("#Inactive"));
  EXPECT_EQ(DirectRecordCount(&t), TValue(std::int32_t(5)));
  EXPECT_EQ(DirectRecordCount(nullptr), TValue("#Inactive"));
}

TEST(ClientDirectValue, AFilterOnNoFieldMatchesNothing) {
  const TCommandTable t = Sales();
  // Neither 9 nor -1 is one of the four field indexes. Such a filter must match nothing instead of
  // being skipped, since skipping it would count all five records.
  EXPECT_EQ(t.DirectValue(dkCount, 0, {{9, "x"}}, false), TValue(std::int32_t(0)));
  EXPECT_EQ(t.DirectValue(dkValue, 0, {{-1, "x"}}, false), TValue());
  // A value field out of range is treated like one of the wrong type, so the sum reports it and
  // does not read past the columns.
  EXPECT_EQ(t.DirectValue(dkSum, 7, {}, false), TValue("NotNumberField"));
}

// The columns keep what the reply carried, texts without a copy per read, and hold no
// variant per cell.
TEST(ClientResultColumns, ReadTypedValuesOfAReply) {
  // The reply is built in the order the loader reads it: the field count, a name and type for each
  // field, the record count, then the values record by record in field order. Values written in
  // another order than the fields would be read with the wrong type.
  test::TReplyBuilder b;
  b.String("Fields").Integer(5);
  for (const char* f : {"B", "Boolean", "I", "Integer", "L", "Int64", "D", "Double", "S", "String"}) b.String(f);
  b.String("Records").Integer(2);
  // 1ll << 40 does not fit into 32 bits, so a column that narrowed its Int64 values would fail
  // here.
  b.Boolean(1).Integer(-7).Int64(1ll << 40).Double(2.25).String("Grüße");
  b.Boolean(0).Integer(8).Int64(-1).Double(-0.5).String("");
  b.End();
  TConnectionStream s(b.Bytes());
  std::vector<std::string> out, stat;
  TCommandTable t;
  std::string error;
  // The load has to succeed before the cells are read, so this and the record count are ASSERTs,
  // which end the test at once.
  ASSERT_TRUE(s.Load(out, stat, t, error)) << error;
  ASSERT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.Value(0, 0), TValue(true));
  EXPECT_EQ(t.Value(0, 1), TValue(std::int32_t(-7)));
  EXPECT_EQ(t.Value(0, 2), TValue(std::int64_t(1) << 40));
  EXPECT_EQ(t.Value(0, 3), TValue(2.25));
  EXPECT_EQ(t.Text(0, 4), "Grüße");
  EXPECT_EQ(t.Value(1, 4), TValue(""));
  // An empty text from the reply is a value, not a null; the two must stay apart.
  EXPECT_FALSE(t.IsNull(1, 4));
  EXPECT_EQ(t.Number(1, 1), 8);
  // Doubles gives direct access to a column's numbers by record index. It returns null for the
  // text column 4, so a caller must test the pointer before indexing it.
  EXPECT_EQ(t.Doubles(3)[1], -0.5);
  EXPECT_EQ(t.Doubles(4), nullptr);
  std::string scratch;
  EXPECT_EQ(t.AsText(0, 3, scratch), "2.25");
  EXPECT_EQ(t.RecordIndex(), 1);
}

TEST(ClientResultColumns, WritesConvertToTheFieldTypeAndReorderMovesWholeRecords) {
  TCommandTable t = Sales();
  // The column's type wins over the type of the value written: the text "2.5" is stored as the
  // double 2.5, and further down the integer 12 becomes the text "12" in Region.
  t.SetValue(0, 2, TValue("2.5"));
  EXPECT_EQ(t.Value(0, 2), TValue(2.5));
  t.SetValue(1, 0, TValue(std::int32_t(12)));
  EXPECT_EQ(t.Value(1, 0), TValue("12"));
  t.SetValue(2, 3, TValue());
  EXPECT_TRUE(t.Value(2, 3).IsNull());
  // The new order must name each of the five records once. Three indexes are too few, and the next
  // list has the right length but repeats 3 and leaves out 4; both are refused.
  EXPECT_FALSE(t.Reorder({0, 1, 2}));
  EXPECT_FALSE(t.Reorder({0, 1, 2, 3, 3}));
  // The reversal moves record 1 to 3 and record 0 to 4 and keeps record 2 in place. The values
  // written above, the null among them, must turn up at those positions, which shows that every
  // column moved along.
  ASSERT_TRUE(t.Reorder({4, 3, 2, 1, 0}));
  EXPECT_EQ(t.Value(0, 0), TValue("W=West"));
  EXPECT_TRUE(t.Value(2, 3).IsNull());
  EXPECT_EQ(t.Value(3, 0), TValue("12"));
  EXPECT_EQ(t.Value(4, 2), TValue(2.5));
}

}  // namespace
}  // namespace zelq::client
