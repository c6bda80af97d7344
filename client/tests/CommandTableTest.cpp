/*
 * Checks the client's in-memory result table from both sides: how records get in, and how they are
 * read back by field name, field index or current record. The fixture starts each test with the
 * same two fields and two records, so the expected numbers below follow from SetUp. A second way
 * in, the appender, writes a record value by value and closes it with End; its test compacts the
 * table before reading it back.
 */
#include <gtest/gtest.h>

#include "zelq/client/CommandTable.h"

namespace zelq::client {
namespace {

class ClientCommandTable : public ::testing::Test {
protected:
  void SetUp() override {
    FTable.AddField({"UID", ftString});
    FTable.AddField({"Amount", ftDouble});
    FTable.AddRecord({TValue("a"), TValue(1.5)});
    FTable.AddRecord({TValue("b"), TValue(2.5)});
  }
  TCommandTable FTable;
};

TEST_F(ClientCommandTable, FindsFieldsTrimmedAndWithoutCase) {
  EXPECT_EQ(FTable.FindIndex(" uid\t"), 0);
  EXPECT_EQ(FTable.FindIndex("AMOUNT"), 1);
  EXPECT_EQ(FTable.FindIndex("Amoun"), -1);
  // Starting at 7 shows that a failed search writes -1 itself and does not leave the caller's
  // value standing.
  int index = 7;
  EXPECT_FALSE(FTable.FindIndex("x", index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(FTable.Value(1, " Amount ").AsString(), "2.5");
}

TEST(ClientCommandTableNames, OnlyAsciiLettersFoldCase) {
  TCommandTable t;
  t.AddField({"Größe", ftString});
  EXPECT_EQ(t.FindIndex("GRößE"), 0);
  EXPECT_EQ(t.FindIndex("GRÖßE"), -1);  // no locale decides about non-ASCII letters
}

TEST_F(ClientCommandTable, TheLastRecordReadIsCurrent) {
  EXPECT_EQ(FTable.RecordIndex(), 1);
  EXPECT_EQ(FTable.FieldValue("uid").AsString(), "b");
  // With two records, 5 lies past the end: reading through the current record then gives Null, not
  // an error.
  FTable.SetRecordIndex(5);
  EXPECT_TRUE(FTable.FieldValue("uid").IsNull());
  FTable.Clear();
  EXPECT_EQ(FTable.RecordIndex(), -1);
  EXPECT_EQ(FTable.FieldCount(), 0);
  EXPECT_TRUE(FTable.FieldValue("uid").IsNull());
}

TEST_F(ClientCommandTable, OutOfRangeReadsNullAndWritesNothing) {
  EXPECT_TRUE(FTable.Value(-1, 0).IsNull());
  EXPECT_TRUE(FTable.Value(2, 0).IsNull());
  EXPECT_TRUE(FTable.Value(0, 2).IsNull());
  EXPECT_TRUE(FTable.Value(0, "missing").IsNull());
  // Writes outside the table are dropped and do not grow it, so the record count is still 2
  // afterwards.
  FTable.SetValue(2, 0, TValue("x"));
  FTable.SetValue(0, -1, TValue("x"));
  EXPECT_EQ(FTable.RecordCount(), 2);
  FTable.SetValue(0, 1, TValue(9.0));
  EXPECT_EQ(FTable.Value(0, 1), TValue(9.0));

  // A failed read must empty the caller's array, or values of an earlier record could pass for
  // this one.
  TValueArray rec{TValue("stale")};
  EXPECT_FALSE(FTable.RecordValue(2, rec));
  EXPECT_TRUE(rec.empty());
  EXPECT_TRUE(FTable.RecordValue(1, rec));
  EXPECT_EQ(rec, (TValueArray{TValue("b"), TValue(2.5)}));
}

TEST_F(ClientCommandTable, FieldsAddedAfterRecordsReadNullInOlderRecords) {
  FTable.AddField({"Late", ftInteger});
  EXPECT_TRUE(FTable.Value(0, "Late").IsNull());
  FTable.SetValue(0, 2, TValue(3));
  EXPECT_EQ(FTable.Value(0, "Late").AsInteger(), 3);
}

}  // namespace
}  // namespace zelq::client

namespace zelq::client {

// The appender's texts and Nulls of sources that hold no wire form (external databases): Nulls
// among values of every type, past the first word of null bits.
TEST(CommandTableAppender, TextsAndNullsOfEveryType) {
  TCommandTable t;
  t.AddField({"S", ftString});
  t.AddField({"I", ftInteger});
  t.AddField({"L", ftInt64});
  t.AddField({"D", ftDouble});
  t.AddField({"B", ftBoolean});
  TRecordAppender a(t);
  for (int r = 0; r < 130; ++r) {
    const bool null = r % 3 == 1;
    if (null) {
      for (int f = 0; f < 5; ++f) a.Null(f);
    } else {
      a.Text(0, "row " + std::to_string(r));
      const std::int32_t i = r;
      // The shift puts the value above 32 bits, so a cut to 32 bits would show from row 1 on.
      const std::int64_t l = std::int64_t(r) << 40;
      const double d = r / 4.0;
      const std::uint8_t b = r % 2;
      a.Fixed(1, &i, sizeof i);
      a.Fixed(2, &l, sizeof l);
      a.Fixed(3, &d, sizeof d);
      a.Fixed(4, &b, sizeof b);
    }
    a.End();
  }
  ASSERT_EQ(t.RecordCount(), 130);
  const std::size_t before = t.HeapBytes();
  t.Compact();
  EXPECT_LE(t.HeapBytes(), before);
  // Rows 1, 64 and 127 leave remainder 1 and are Null; 0, 2 and 129 hold values. All are read
  // after Compact, which must keep both.
  for (int r : {0, 1, 2, 64, 127, 129}) {
    if (r % 3 == 1) {
      for (int f = 0; f < 5; ++f) EXPECT_TRUE(t.Value(r, f).IsNull()) << r << " " << f;
      continue;
    }
    EXPECT_EQ(t.Text(r, 0), "row " + std::to_string(r));
    EXPECT_EQ(t.Value(r, 1).AsInteger(), r);
    EXPECT_EQ(t.Value(r, 2).AsInt64(), std::int64_t(r) << 40);
    EXPECT_EQ(t.Number(r, 3), r / 4.0);
    EXPECT_EQ(t.Value(r, 4).AsBoolean(), r % 2 == 1);
  }
}

}  // namespace zelq::client
