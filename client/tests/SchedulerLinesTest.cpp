/*
 * Checks how a scheduler asks for its records and finds the fields that play a role in an event,
 * such as its start or caption. SchedulerRequestLines writes the lines and notes a reply column
 * for each field item, -1 for one that is not sent. SchedulerRoleFields matches the captions held
 * by the roles against the items and passes on those columns. So the items and the noted columns
 * must come from the same list in the same order. The other tests cover renaming a field, looking
 * up a role by name and the settings section.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zelq/client/SchedulerLines.h"

namespace zelq::client {
namespace {

using ::testing::ElementsAre;

TBinding Field(TFieldKind iKind, std::string iField, std::string iCaption) {
  TBinding b;
  b.Kind = iKind;
  b.Field = std::move(iField);
  b.Caption = std::move(iCaption);
  return b;
}

// The sales days of a region: dates as dimensions, amounts, a text and calculated fields.
std::vector<TBinding> SalesFields() {
  // Day is used twice and Amount twice, so only the captions tell these items apart. Lost has no
  // kind and sits in the middle, so that item positions and reply columns differ after it.
  std::vector<TBinding> f{Field(fkDimension, "Day", "Start"),      Field(fkDimension, "Day", "Finish"),
                          Field(fkString, "Note", "Caption"),      Field(fkDouble, "Amount", "Amount"),
                          Field(fkNone, "Lost", "Lost"),           Field(fkCalcDouble, "Margin", "Margin"),
                          Field(fkCalcString, "Colour", "Colour"), Field(fkDouble, "Amount", "Grouped")};
  f[0].Format = "Name";
  f[1].Format = "Name (Caption1)";
  f[3].Division = dvThousand;
  f[2].Calc = fcSum;  // a text is always asked for as its maximum
  // A date calculation is enough for the grouped form: the line becomes GROUPSUM with offset 0 and
  // Year. The group text brings its own leading comma and is appended as it stands.
  f[7].DateCalc = dcYear;
  f[7].GroupTexts = {",[Region].[North]"};
  return f;
}

TEST(SchedulerLines, RequestLinesHaveNoNullsAndALineAField) {
  // The limit -5 is below zero and is sent as MAXRECORDS=0.
  TSchedulerHead head{"Sales", "Daily", -5, true, false};
  const TSchedulerRequest r = SchedulerRequestLines(head, SalesFields());
  EXPECT_THAT(r.Lines, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "SUBTABLE=[Daily]", "MAXRECORDS=0",
                                   "GROUPSTOFILTERS=True", "THREADS=False", "DIMENSION=[Day].[Start].[Name]",
                                   "DIMENSION=[Day].[Finish].[Name (Caption1)]", "MAX=[Note].[Caption].[Default]",
                                   "SUM=[Amount].[Amount].[1000]", "CALCDOUBLE=[Margin].[Margin].[Default]",
                                   "CALCSTRING=[Colour].[Colour].[Default]",
                                   "GROUPSUM=[Amount].[Grouped].[Default],[0].[Year],[Region].[North]"));
  // The item of no kind takes no field, so the later ones keep theirs.
  EXPECT_THAT(r.Fields, ElementsAre(0, 1, 2, 3, -1, 4, 5, 6));
  head.Subtable.clear();
  head.MaxRecords = 100000;
  const TLines plain = SchedulerRequestLines(head, {}).Lines;
  // An empty subtable leaves its line out, and without fields the head stands alone.
  EXPECT_THAT(plain, ElementsAre("CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=100000", "GROUPSTOFILTERS=True",
                                 "THREADS=False"));
  EXPECT_EQ(SchedulerMaxRecords(-1), 0);
  EXPECT_EQ(SchedulerMaxRecords(7), 7);
}

TEST(SchedulerLines, RolesFindTheirFieldsByCaptionWithoutCase) {
  const auto fields = SalesFields();
  // Only the columns are kept here: 0 to 3, then -1 for Lost, then 4 to 6.
  const auto sent = SchedulerRequestLines({"Sales", "", 100000, false, true}, fields).Fields;
  struct TCase {
    TSchedulerRoles Roles;
    // True only if both start and finish have a column; a missing other role does not matter, as
    // the second case shows.
    bool Read;
    TSchedulerRoleFields Fields;
  };
  // The expected numbers are reply columns, not item positions: Colour is item 6 but column 5, and
  // Margin is item 5 but column 4, because Lost takes none.
  const TCase cases[] = {
      {{"start", "FINISH", "Caption", "", "", "colour", "amount"}, true, {0, 1, 2, -1, -1, 5, 3}},
      // A caption no item has gives no field (events without captions, no message).
      {{"Start", "Finish", "Nobody", "", "Margin", "", ""}, true, {0, 1, -1, -1, 4, -1, -1}},
      // A role on the item that is not sent has no field.
      {{"Start", "Lost", "", "", "", "", ""}, false, {0, -1, -1, -1, -1, -1, -1}},
      {{"", "Finish", "", "", "", "", ""}, false, {-1, 1, -1, -1, -1, -1, -1}},
      // Captions are not trimmed.
      {{" Start", "Finish", "", "", "", "", ""}, false, {-1, 1, -1, -1, -1, -1, -1}},
  };
  for (const TCase& c : cases) {
    TSchedulerRoleFields f;
    // The fields are compared even when the call returns false: the roles that were found are
    // filled in and the others are -1.
    EXPECT_EQ(SchedulerRoleFields(c.Roles, fields, sent, f), c.Read) << c.Roles.Start << "/" << c.Roles.Finish;
    const int got[] = {f.Start, f.Finish, f.Caption, f.Location, f.Text, f.Color, f.Resource};
    const int want[] = {c.Fields.Start, c.Fields.Finish, c.Fields.Caption, c.Fields.Location,
                        c.Fields.Text,  c.Fields.Color,  c.Fields.Resource};
    EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want)))
        << c.Roles.Start << "/" << c.Roles.Caption;
  }
  EXPECT_STREQ(kSchedulerStartFinishWrong, "Start/finish wrong.");
}

// A renamed field item takes the roles that name it along, written in any case.
TEST(SchedulerLines, RolesFollowARenamedField) {
  TSchedulerRoles roles{"Day", "day", "Note", "", "NOTE", "", "Region"};
  // Two roles name this field, in different case, and one call changes both; the result is true if
  // a role was changed.
  EXPECT_TRUE(ChangeSchedulerField(roles, "DAY", "Sales day"));
  EXPECT_EQ(roles, (TSchedulerRoles{"Sales day", "Sales day", "Note", "", "NOTE", "", "Region"}));
  EXPECT_TRUE(ChangeSchedulerField(roles, "note", "Remark"));
  EXPECT_EQ(roles.Caption, "Remark");
  EXPECT_EQ(roles.Text, "Remark");
  EXPECT_FALSE(ChangeSchedulerField(roles, "Amount", "Sum"));
  // Without this rule an empty old name would match the unused Location and give it a field.
  EXPECT_FALSE(ChangeSchedulerField(roles, "", "Sum"));  // unmapped roles stay empty
  EXPECT_EQ(roles.Location, "");
  ASSERT_NE(SchedulerRole(roles, "resource"), nullptr);
  // A role is found by its own name without case, and the pointer leads to the caption it holds. A
  // name that is no role gives null, so check before reading.
  EXPECT_EQ(*SchedulerRole(roles, "Resource"), "Region");
  EXPECT_EQ(SchedulerRole(roles, "Colour"), nullptr);
}

TEST(SchedulerLines, SettingsSections) {
  EXPECT_EQ(SchedulerFieldSection("Scheduler1", "Sales", "0123456789ABCDEF0123456789ABCDEF"),
            "Scheduler_Scheduler1_Sales_Field_0123456789ABCDEF0123456789ABCDEF");
}

}  // namespace
}  // namespace zelq::client
