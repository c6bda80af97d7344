/*
 * Checks the request lines with which a preview shows, sets, deletes, modifies, sums and copies
 * records, and the test that a reply has the expected shape. The builders take plain values and
 * return lines, with no state between the calls. Filters work alike in the requests that take
 * them: one FILTER line for a picked item, none for a field without picks. They differ in what is
 * left when nothing is to be done: a modify request becomes empty, while a copy request keeps its
 * head.
 */
#include <gtest/gtest.h>

#include "zelq/client/PreviewLines.h"

namespace zelq::client {
namespace {

TEST(PreviewLines, RecordsCarryTheFiltersThenTheDimensionsThenTheFields) {
  // Product has no picked item, so it gives no FILTER line, yet it is still asked for as a
  // dimension below. Region has two and gives two lines.
  const std::vector<TPreviewFilter> filters{{"Region", {"East", "North"}}, {"Product", {}}, {"Month", {"01"}}};
  EXPECT_EQ(PreviewRequest("Sales", "1000", false, filters, {"Region", "Product"}, {"Amount"}, {"Channel"}),
            (TLines{"SHOW RECORDS", "TABLE=[Sales]", "MAXRECORDS=1000", "NULLS=False", "FILTER=[Region].[East]",
                    "FILTER=[Region].[North]", "FILTER=[Month].[01]", "DIMENSION=[Region].[Region].[Caption1]",
                    "DIMENSION=[Product].[Product].[Caption1]", "FIELD=[Amount]", "FIELD=[Channel]"}));
  EXPECT_EQ(PreviewDeleteRecords("Sales", filters), (TLines{"DELETE RECORDS", "TABLE=[Sales]", "FILTER=[Region].[East]",
                                                            "FILTER=[Region].[North]", "FILTER=[Month].[01]"}));
  // Without any selection every record goes.
  EXPECT_EQ(PreviewDeleteRecords("Sales", {{"Region", {}}}), (TLines{"DELETE RECORDS", "TABLE=[Sales]"}));
}

TEST(PreviewLines, OneRecordIsNamedByItsItems) {
  // The name ends at the first "=", the rest is caption; a text without "=" is all name.
  EXPECT_EQ(ItemName("North=Norden"), "North");
  EXPECT_EQ(ItemName("a=b=c"), "a");
  EXPECT_EQ(ItemName("Plain"), "Plain");
  // Dimensions and items are paired by position, so both lists must have the same order. The item
  // names here are already without captions.
  EXPECT_EQ(PreviewSetRecord("Sales", {"Region", "Product"}, {"North", "Apple"}, "Amount", "12.5"),
            (TLines{"SET RECORD", "TABLE=[Sales]", "ITEM=[Region].[North]", "ITEM=[Product].[Apple]",
                    "VALUE=[Amount].[12.5]"}));
  // Deleting one record uses the same FILTER lines as deleting a selection, one for each
  // dimension; leaving a dimension out would widen what is deleted.
  EXPECT_EQ(PreviewDeleteRecord("Sales", {"Region", "Product"}, {"North", "Apple"}),
            (TLines{"DELETE RECORDS", "TABLE=[Sales]", "FILTER=[Region].[North]", "FILTER=[Product].[Apple]"}));
}

TEST(PreviewLines, AReplyFitsOnlyWithItsFieldsInPlaceAndOfTheirTypes) {
  // Builds a table with fields only and no records, since the check is about the number and types
  // of the columns.
  const auto reply = [](std::initializer_list<TFieldType> iTypes) {
    TCommandTable t;
    int i = 0;
    for (TFieldType type : iTypes) t.AddField({"F" + std::to_string(i++), type});
    return t;
  };
  // The counts 2, 1, 1 stand for two text items, one number and one text, in this order.
  EXPECT_TRUE(PreviewReplyFits(reply({ftString, ftString, ftDouble, ftString}), 2, 1, 1));
  EXPECT_FALSE(PreviewReplyFits(reply({ftString, ftString, ftDouble}), 2, 1, 1));            // a field short
  EXPECT_FALSE(PreviewReplyFits(reply({ftString, ftString, ftString, ftString}), 2, 1, 1));  // text for number
  EXPECT_FALSE(PreviewReplyFits(reply({ftString, ftDouble, ftDouble, ftString}), 2, 1, 1));  // number for item
  EXPECT_TRUE(PreviewReplyFits(reply({}), 0, 0, 0));
}

TEST(PreviewLines, ModifyWritesOneLineARowThatDoesSomething) {
  // The flag tells number fields from text fields: Channel is a text, so its value comes from "Web
  // shop" and not from the 0 beside it. Percent is sent as a factor, 250 as 2.5 and 100 as 1. A
  // factor of 1 and a value of 0 are still written; only mkNone drops its row, whatever its
  // number.
  const std::vector<TModifyRow> rows{{"Amount", true, mkFactor, 1, ""},
                                     {"Units", true, mkPercent, 250, ""},
                                     {"Cost", true, mkPercent, 100, ""},
                                     {"Price", true, mkTarget, 1.5, ""},
                                     {"Plan", true, mkDistribution, 90, ""},
                                     {"Stock", true, mkValue, 0, ""},
                                     {"Rest", true, mkNone, 7, ""},
                                     {"Copy", true, mkCopy, 0, "Amount"},
                                     {"Channel", false, mkValue, 0, "Web shop"},
                                     {"Note", false, mkCopy, 0, "Channel"}};
  EXPECT_EQ(
      ModifyRequest("Sales", {{"Region", {"North"}}}, rows),
      (TLines{"UPDATE RECORDS", "TABLE=[Sales]", "FILTER=[Region].[North]", "FACTOR=[Amount].[1]",
              "FACTOR=[Units].[2.5]", "FACTOR=[Cost].[1]", "TARGET=[Price].[1.5]", "DISTRIBUTION=[Plan].[90]",
              "VALUE=[Stock].[0]", "COPY=[Copy].[Amount]", "VALUE=[Channel].[Web shop]", "COPY=[Note].[Channel]"}));
  // When no row writes a line the whole request is empty, so a caller can tell that there is
  // nothing to send; a lone head would still be an UPDATE.
  EXPECT_TRUE(ModifyRequest("Sales", {}, {{"Amount", true, mkNone, 1, ""}}).empty());
  EXPECT_EQ(SumsRequest("Sales", {{"Region", {"East", "North"}}}, {"Amount", "Units"}),
            (TLines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "FILTER=[Region].[East]", "FILTER=[Region].[North]",
                    "SUM=[Amount]", "SUM=[Units]"}));
}

TEST(PreviewLines, CopyWritesTheFiltersThenALineARowThatTakesSomething) {
  // An adopted dimension needs no line, so Region is missing below. Percent is again sent as a
  // factor, 50 as 0.5. Factor and target carry their number in a third bracket, while sum,
  // minimum, maximum and count name just the destination and source fields.
  const std::vector<TCopyRecordsRow> rows{
      {"Region", cfDimension, cdAdopt, "", cmNone, "", 0},
      {"Product", cfDimension, cdFixed, "", cmNone, "Bikes", 0},
      {"Month", cfDimension, cdDistribution, "", cmNone, "Season", 0},
      {"Channel", cfDimension, cdFixed, "", cmNone, "", 0},  // fixed without a picked item
      {"Amount", cfDouble, cdAdopt, "Revenue", cmSum, "", 0},
      {"Units", cfDouble, cdAdopt, "Units", cmFactor, "", 2.5},
      {"Plan", cfDouble, cdAdopt, "Revenue", cmPercent, "", 50},
      {"Goal", cfDouble, cdAdopt, "Revenue", cmTarget, "", 1000},
      {"Low", cfDouble, cdAdopt, "Revenue", cmMin, "", 0},
      {"High", cfDouble, cdAdopt, "Revenue", cmMax, "", 0},
      {"Deals", cfDouble, cdAdopt, "Units", cmCount, "", 0},
      {"Cost", cfDouble, cdAdopt, "", cmNone, "", 0},  // no namesake in the source
      {"Note", cfString, cdAdopt, "Note", cmMax, "", 0},
      {"Memo", cfString, cdAdopt, "Note", cmCount, "", 0},  // texts are not counted
  };
  EXPECT_EQ(
      CopyRequest("Sales", "Plans", true, -365, {{"Region", {"East", "North"}}, {"Year", {}}}, rows),
      (TLines{"COPY RECORDS", "SOURCE=[Sales]", "DESTINATION=[Plans]", "ADD=True", "DATEOFFSET=-365",
              "FILTER=[Region].[East]", "FILTER=[Region].[North]", "DIMENSION=[Product].[Fixed].[Bikes]",
              "DIMENSION=[Month].[Distribution].[Season]", "DIMENSION=[Channel].[Fixed].[]", "SUM=[Amount].[Revenue]",
              "FACTOR=[Units].[Units].[2.5]", "FACTOR=[Plan].[Revenue].[0.5]", "TARGET=[Goal].[Revenue].[1000]",
              "MIN=[Low].[Revenue]", "MAX=[High].[Revenue]", "COUNT=[Deals].[Units]", "MAX=[Note].[Note]"}));
  // The same table may be source and destination, and ADD and DATEOFFSET are written even at False
  // and 0.
  EXPECT_EQ(CopyRequest("Sales", "Sales", false, 0, {}, {}),
            (TLines{"COPY RECORDS", "SOURCE=[Sales]", "DESTINATION=[Sales]", "ADD=False", "DATEOFFSET=0"}));
}

}  // namespace
}  // namespace zelq::client
