/*
 * Checks how identifier lists number, order, index, own and parse their members, and how a single
 * identifier handles captions, attributes and formats. Most tests drive a list through a table of
 * cases and compare it with expected numbers, names or output lines. The tests of bulk inserts and
 * deletes instead run a second list one step at a time and demand the same result from both.
 * Helpers build named members and dump a list, and an item type that counts its own destruction
 * makes ownership visible. Tests share no state, since each builds its own lists.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "zelq/core/IdentifierList.h"
#include "zelq/core/TextHelpers.h"

using namespace zelq::core;
using namespace zelq::core::testing;
using Lines = std::vector<std::string>;

namespace {

// A negative iNumber means that no number is set, which leaves the choice to InsertIdentifier;
// built-in members pass their number here and go in through AddIdentifier.
std::shared_ptr<TIdentifier> Named(std::string iName, std::int32_t iNumber = -1) {
  auto i = std::make_shared<TIdentifier>();
  i->SetName(std::move(iName));
  if (iNumber >= 0) i->SetNumber(iNumber);
  return i;
}

std::vector<std::int32_t> Numbers(const TIdentifierList& iList) {
  std::vector<std::int32_t> r;
  for (auto* i : iList.List()) r.push_back(i->Number());
  return r;
}

}  // namespace

TEST(IdentifierList, NumbersTakeTheLowestFreeFrom1000) {
  // Each case: built-in numbers, user numbers present, deletions, then the number the next member gets.
  struct TCase {
    std::vector<std::int32_t> Fixed, Users, Deleted;
    std::int32_t Expected;
  };
  // Numbers below 1000 never fill a gap: in the last case deleting 100 frees nothing for users, so
  // with 1000 to 1002 taken the next is 1003. With two gaps, 1001 and 1002, the lower one is given
  // first.
  const TCase cases[] = {
      {{}, {}, {}, 1000},
      {{}, {1000, 1001, 1002}, {}, 1003},
      {{}, {1000, 1001, 1002}, {1001}, 1001},
      {{}, {1000, 1001, 1002}, {1000}, 1000},
      {{}, {1000, 1001, 1002}, {1002}, 1002},
      {{}, {1000, 1001, 1002, 1003}, {1001, 1002}, 1001},
      {{100, 101, 212}, {}, {}, 1000},
      {{100, 101}, {1000, 1001}, {1000}, 1000},
      {{100}, {1000, 1001, 1002}, {100}, 1003},
  };
  for (const auto& c : cases) {
    TIdentifierList list(nullptr, "Item", 16);
    for (auto n : c.Fixed) ASSERT_TRUE(list.AddIdentifier(Named("F" + std::to_string(n), n)));
    // Only the size of Users counts here. The list gives the numbers itself, so a case must write
    // its Users as an unbroken run from 1000, or Deleted would name members that do not exist.
    for (std::size_t k = 0; k < c.Users.size(); ++k) list.InsertIdentifier(Named("U" + std::to_string(k)));
    ASSERT_EQ(Numbers(list).size(), c.Fixed.size() + c.Users.size());
    for (auto n : c.Deleted) ASSERT_TRUE(list.DeleteIdentifier(list.FindIdentifier(n)));
    auto added = Named("New");
    list.InsertIdentifier(added);
    EXPECT_EQ(added->Number(), c.Expected) << "fixed " << c.Fixed.size() << " users " << c.Users.size();
    // A member that fills a gap must land at its place in the order and not at the end: New with
    // 1001 belongs between 1000 and 1002.
    auto numbers = Numbers(list);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(list.FindIdentifier(c.Expected), added.get());
    EXPECT_EQ(added->Parent(), &list);
    EXPECT_FALSE(added->IsFixed());
  }
  // A cleared list starts again: built-in members added anew count once, users from 1000.
  TIdentifierList list(nullptr, "Item", 16);
  // The second round shows that Clear also resets the fixed count; if the old count stayed, it
  // would read 4 instead of 2.
  for (int round = 0; round < 2; ++round) {
    list.Clear();
    for (std::int32_t n : {100, 101}) ASSERT_TRUE(list.AddIdentifier(Named("F" + std::to_string(n), n)));
    auto user = Named("U");
    list.InsertIdentifier(user);
    EXPECT_EQ(list.FixedCount(), 2);
    EXPECT_EQ(user->Number(), 1000);
  }
  list.Clear();
  EXPECT_EQ(list.FixedCount(), 0);
  auto first = Named("First");
  list.InsertIdentifier(first);
  EXPECT_EQ(first->Number(), 1000);
}

TEST(IdentifierList, FindReportsTheInsertionPlaceAndAddRefusesDuplicates) {
  TIdentifierList list(nullptr, "Dimension", 4);
  for (auto n : {1000, 1002, 1004}) ASSERT_TRUE(list.AddIdentifier(Named("D" + std::to_string(n), n)));
  // The place is the index where the missing number would have to go: 1001 belongs before 1002, so
  // 1, and 2000 lies past all three members, so 3, which equals Count.
  const std::pair<std::int32_t, std::int32_t> misses[] = {{5, 0}, {1001, 1}, {1003, 2}, {2000, 3}};
  for (auto [number, place] : misses) {
    // No search yields -7, so an index left unwritten on a miss fails the comparison below.
    std::int32_t index = -7;
    EXPECT_EQ(list.FindIdentifier(number, index), nullptr);
    EXPECT_EQ(index, place) << number;
  }
  EXPECT_FALSE(list.AddIdentifier(Named("Other", 1002)));  // number taken
  // 1010 is free, so only the name can cause the refusal: without its blanks and case it equals
  // D1000.
  EXPECT_FALSE(list.AddIdentifier(Named(" d1000 ", 1010)));  // name taken
  EXPECT_EQ(list.Count(), 3);
  // This second owner keeps the member alive past DeleteIndex; a raw pointer could not be read
  // afterwards.
  auto shared = list.SharedIdentifier(0);
  list.DeleteIndex(0);
  EXPECT_EQ(shared->Parent(), nullptr);  // a member that outlives its list entry no longer points at it
}

TEST(IdentifierList, NameIndexIgnoresCaseAndBlanksAtBothEnds) {
  TIdentifierList list(nullptr, "Dimension", 1);  // one bucket: every key collides
  auto sales = Named("Sales"), region = Named("Region"), mueller = Named("Müller");
  for (auto& m : {sales, region, mueller}) list.InsertIdentifier(m);
  // Blanks are dropped at the ends only, so "S ales" stays a different key. In "MüLLER" just the
  // plain letters differ from the stored name, while "Ü" and "ü" are different bytes that are left
  // as they are.
  const std::pair<const char*, TIdentifier*> lookups[] = {
      {"Sales", sales.get()},   {" sales\t", sales.get()}, {"SALES", sales.get()},  {"region ", region.get()},
      {"Müller", mueller.get()}, {"MüLLER", mueller.get()}, {"MÜLLER", nullptr},   // only a to z change case
      {"Sale", nullptr},        {"", nullptr},             {"S ales", nullptr},
  };
  for (auto [name, expected] : lookups) EXPECT_EQ(list.FindNameHashIdentifier(name), expected) << name;
  sales->SetName("SALES");  // a change of case moves the entry under the same key
  EXPECT_EQ(list.FindNameHashIdentifier("sales"), sales.get());
  EXPECT_EQ(sales->Name(), "SALES");
  sales->SetName("Revenue");
  EXPECT_EQ(list.FindNameHashIdentifier("sales"), nullptr);
  EXPECT_EQ(list.FindNameHashIdentifier("REVENUE"), sales.get());
  // With ioFixedName set, the following SetName leaves the index alone, and the member is still
  // found as Revenue.
  sales->IncludeOption(ioFixedName);
  sales->SetName("Other");
  EXPECT_EQ(list.FindNameHashIdentifier("Revenue"), sales.get());
  // The list was made with one bucket; the update moves its three members to a table of 8192 and
  // must lose none of them.
  list.UpdateNameHash();
  EXPECT_EQ(list.NameHash().BucketCount(), 8192);
  EXPECT_EQ(list.FindNameHashIdentifier("region"), region.get());
}

TEST(HashList, KeysBucketsAndNumbers) {
  EXPECT_EQ(NameHashCode(""), 5381u);
  // The hash multiplies by 33 and adds the character, starting at 5381: 5381 * 33 + 65 = 177638.
  // It takes the capital A as 65. The bucket below follows from it, since " a " becomes "A" and
  // 177638 modulo 1024 is 486.
  EXPECT_EQ(NameHashCode("A"), 177638u);
  TNameHashList<int> names(1024);
  EXPECT_EQ(names.BucketOf(" a "), 486);
  int a = 1, b = 2;
  names.InsertName("Sales", &a);
  names.InsertName("SALES", &b);  // the first object keeps the key
  EXPECT_EQ(names.FindObject(" sales "), &a);
  // One deletion empties the table, which shows that the refused second insert left no hidden
  // entry behind the first.
  names.DeleteName("sales");
  EXPECT_EQ(names.NameCount(), 0);
  const std::string longKey(40, 'Z');  // its hash wraps far beyond 2^31
  names.InsertName(longKey, &b);
  EXPECT_EQ(names.FindObject(longKey), &b);
  EXPECT_LT(names.BucketOf(longKey), 1024);
  // A request for zero buckets gives one, so that a key has a bucket to go to.
  TNameHashList<int> one(0);
  EXPECT_EQ(one.BucketCount(), 1);
  TNumberHashList<int> numbers(8);
  // 3, 11 and 19 all leave 3 when divided by 8, so placed by remainder they collide, and deleting
  // 11 must keep 19 reachable. Zero is a valid number and counts: four inserted, one deleted,
  // three left.
  for (int n : {3, 11, 19, 0}) numbers.InsertNumber(n, &a);
  numbers.InsertNumber(11, &b);
  EXPECT_EQ(numbers.FindObject(11), &a);
  numbers.DeleteNumber(11);
  EXPECT_EQ(numbers.FindObject(11), nullptr);
  EXPECT_EQ(numbers.FindObject(19), &a);
  EXPECT_EQ(numbers.NumberCount(), 3);
}

TEST(Identifier, FindAttributesAndFormats) {
  TIdentifier i;
  i.SetName("Sales");
  i.SetCaption(1, "Umsatz");
  // CheckFind looks for a part of the name or a caption in any case, and an empty text matches.
  // Unlike a lookup by name it keeps blanks, so " les" is not found in "Sales".
  EXPECT_TRUE(i.CheckFind(""));
  EXPECT_TRUE(i.CheckFind("les"));
  EXPECT_TRUE(i.CheckFind("UMS"));
  EXPECT_FALSE(i.CheckFind(" les"));
  i.SetNumber(999);
  EXPECT_TRUE(i.IsFixed());
  // The number alone does not decide IsFixed: this identifier stays fixed at 1000, while a member
  // that got 1000 from InsertIdentifier is not fixed.
  i.SetNumber(1000);
  EXPECT_TRUE(i.IsFixed());

  i.AddAttribute("Color", "Red");
  i.AddAttribute("Size", "L");
  // A repeated key does not replace the earlier value; reading the key joins both with a comma.
  i.AddAttribute("color", "Blue");
  EXPECT_EQ(i.GetAttribute(" COLOR "), "Red,Blue");
  EXPECT_TRUE(i.CheckAttribute({"size", " l "}));
  // An empty value removes the first entry of that key, so Red goes and Blue stays. Size is
  // replaced, Weight is added, and Empty has nothing to remove and adds nothing. That leaves three
  // entries: Color, Size and Weight.
  i.SetAttributes({{"Color", ""}, {"Weight", "2"}, {"Size", "XL"}, {"Empty", ""}});
  ASSERT_EQ(i.AttributeCount(), 3);
  EXPECT_EQ(i.GetAttribute("color"), "Blue");
  EXPECT_EQ(i.GetAttribute("size"), "XL");
  EXPECT_EQ(i.GetAttribute("weight"), "2");

  TIdentifier a;
  a.SetName("A");
  a.SetCaption(0, "One");
  a.SetCaption(9, "X");
  // Caption indexes count from 0 but format words from 1, so CAPTION10 reads index 9. AddName puts
  // the name and "=" in front, except where the format is empty or just NAME, which would give the
  // name twice.
  const struct {
    const char* Format;
    bool AddName;
    const char* Expected;
  } formats[] = {
      {"", true, "A"},
      {" name ", true, "A"},
      {"DrillDown", false, "One"},
      {"drilldown", true, "A=One"},
      {"attribute=Color", false, ""},  // no attributes: empty, not the name
      {"CAPTION10 (NAME)", false, "X (A)"},
      {"CAPTION10 (NAME)", true, "A=X (A)"},
      {"caption1-caption1", false, "One-One"},
      {"CAPTION2", false, "A"},  // empty result gives the name
  };
  for (const auto& f : formats) EXPECT_EQ(a.Format(f.Format, f.AddName), f.Expected) << f.Format;
  EXPECT_EQ(i.Format("ATTRIBUTE=Size", true), "Sales=XL");
}

namespace {

class IdentifierParse : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* n : {"Sales", "Region", "Time"}) List.InsertIdentifier(Named(n));
    // The three inserted members take 1000 to 1002 in the order Sales, Region, Time. Day is added
    // last, yet its number 100 puts it in front of them.
    Fixed = Named("Day", 100);
    List.AddIdentifier(Fixed);
  }
  TIdentifierList List{nullptr, "Dimension", 64};
  std::shared_ptr<TIdentifier> Fixed;
};

}  // namespace

TEST_F(IdentifierParse, CreateAndEditErrors) {
  struct TCase {
    bool Edit;
    Lines Input;
    Lines Output;  // empty: succeeds
  };
  // Names and captions may not hold the reserved characters, but attribute values may. An edit may
  // give a member its own name again, as with NAME=sales for Sales; only a name held by another
  // member counts as existing.
  const TCase cases[] = {
      {false, {"CREATE DIMENSION"}, {"Error: Empty Dimension."}},
      {false, {"CREATE DIMENSION", "DIMENSION=a=b"}, {"Error: Char is reserved: = [ ]", "Dimension=a=b"}},
      {false, {"CREATE DIMENSION", "DIMENSION=sales"}, {"Error: Already exists.", "Dimension=sales"}},
      {false, {"CREATE DIMENSION", "DIMENSION=New", "CAPTION1=x]"}, {"Error: Char is reserved: = [ ]", "Caption=x]"}},
      {false, {"CREATE DIMENSION", "DIMENSION=New", "ATTRIBUTE=[a].[b]"}, {}},
      {true, {"EDIT DIMENSION", "DIMENSION=Nope"}, {"Error: Not found.", "Dimension=Nope"}},
      {true, {"EDIT DIMENSION", "DIMENSION=SALES", "NAME=sales"}, {}},
      {true, {"EDIT DIMENSION", "DIMENSION=SALES", "NAME=Region"}, {"Error: Already exists.", "Dimension=Region"}},
      {true, {"EDIT DIMENSION", "DIMENSION=SALES", "NAME="}, {"Error: Empty Dimension."}},
  };
  for (const auto& c : cases) {
    auto command = MakeCommand(c.Input);
    std::string name;
    TCaptionArray captions;
    TAttributeArray attributes;
    TIdentifier* member = nullptr;
    const bool ok = c.Edit ? List.ParseEdit(*command, name, captions, attributes, member)
                           : List.ParseCreate(*command, name, captions, attributes);
    EXPECT_EQ(ok, c.Output.empty()) << c.Input.back();
    EXPECT_EQ(command->Output().Lines(), c.Output) << c.Input.back();
  }
  auto sales = List.FindNameHashIdentifier("Sales");
  sales->SetCaptions({"c1", "c2", "c3"});
  // No NAME line is given, so the name comes back as the member holds it. Captions start from the
  // present ones too: CAPTION3= empties the third and leaves c1 alone.
  auto command = MakeCommand({"EDIT DIMENSION", "DIMENSION=SALES", "CAPTION3="});
  std::string name;
  TCaptionArray captions;
  TIdentifier* member = nullptr;
  ASSERT_TRUE(List.ParseEdit(*command, name, captions, member));
  EXPECT_EQ(member, sales);
  EXPECT_EQ(name, "Sales");
  EXPECT_EQ(captions[0], "c1");
  EXPECT_EQ(captions[2], "");
}

TEST_F(IdentifierParse, SelectionsAndOutputs) {
  auto sales = List.FindNameHashIdentifier("Sales"), region = List.FindNameHashIdentifier("Region");
  auto command = MakeCommand({"X", "DIMENSION=Region", "DIMENSION=Sales,Region", "DIMENSION= "});
  TIdentifierArray found;
  // This form gathers all DIMENSION lines and orders the result by number, Sales 1000 before
  // Region 1001; the blank line selects nothing. The form that takes a text keeps the order of the
  // text and drops repeats. Both replace what found held before.
  ASSERT_TRUE(List.ParseIdentifiers(*command, false, found));
  EXPECT_EQ(found, (TIdentifierArray{sales, region}));  // by number, each once
  ASSERT_TRUE(List.ParseIdentifiers(*command, "Region,Sales,Region", found));
  EXPECT_EQ(found, (TIdentifierArray{region, sales}));  // as given
  EXPECT_FALSE(List.ParseIdentifiers(*command, "Region,Nope", found));
  EXPECT_EQ(command->Output().Lines(), (Lines{"Error: Not found.", "Dimension=Nope"}));

  auto fixed = MakeCommand({"DELETE DIMENSION", "DIMENSION=day"});
  TIdentifier* member = nullptr;
  // The true flag makes built-in members an error. The message shows the member's own name, Day,
  // and not the typed "day", whereas a name that is not found is repeated as typed.
  EXPECT_FALSE(List.ParseIdentifier(*fixed, true, member));
  EXPECT_EQ(fixed->Output().Lines(), (Lines{"Error: Fixed.", "Dimension=Day"}));

  auto output = MakeCommand({"X"});
  TIdentifierOutputArray outputs;
  // The parts are member, caption and format. Sales is named twice but gives one output, and the
  // first mention wins. An empty caption falls back to the member's name, and a fourth part is an
  // error.
  ASSERT_TRUE(List.ParseIdentifiersOutput(*output, "[Sales].[Revenue].[CAPTION2],[Sales]", outputs));
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0].Caption, "Revenue");
  EXPECT_EQ(outputs[0].Format, "CAPTION2");
  ASSERT_TRUE(List.ParseIdentifiersOutput(*output, "[Sales].[]", outputs));
  EXPECT_EQ(outputs[0].Caption, "Sales");
  EXPECT_FALSE(List.ParseIdentifiersOutput(*output, "[a].[b].[c].[d]", outputs));
  EXPECT_EQ(output->Output().Lines(), (Lines{"Error: Invalid name."}));

  TIdentifierArray byName = IdentifiersByName(List);
  ASSERT_EQ(byName.size(), 4u);
  EXPECT_EQ(byName[0]->Name(), "Day");
  EXPECT_EQ(byName[3]->Name(), "Time");
}

TEST(Identifier, CaptionsAndAttributesAreKeptOnlyWhenSet) {
  TIdentifier i("Sales");
  EXPECT_FALSE(i.HasCaptions());
  EXPECT_EQ(i.Caption(0), "");
  i.SetCaption(9, "Ten");
  i.SetCaptionText(9, "Text ten");
  i.SetCaption(10, "ignored");
  i.SetCaption(-1, "ignored");
  EXPECT_TRUE(i.HasCaptions());
  EXPECT_EQ(i.Caption(9), "Ten");
  EXPECT_EQ(i.CaptionText(9), "Text ten");
  EXPECT_EQ(i.Caption(10), "");
  EXPECT_EQ(i.Captions(), (TCaptionArray{"", "", "", "", "", "", "", "", "", "Ten"}));
  i.SetCaptions({"One"});  // replaces all ten
  EXPECT_EQ(i.Caption(0), "One");
  EXPECT_EQ(i.Caption(9), "");
  EXPECT_EQ(i.CaptionText(9), "Text ten");  // caption texts are apart
  // Clearing the last filled caption makes HasCaptions false, even though a caption text is still
  // set.
  i.SetCaption(0, "");
  EXPECT_FALSE(i.HasCaptions());
  EXPECT_TRUE(i.CheckFind("sal"));
  EXPECT_FALSE(i.CheckFind("text"));  // caption texts are not searched
  i.ReplaceAttributes({{"Color", "Red"}});
  EXPECT_EQ(i.GetAttribute("color"), "Red");
  i.SetAttributes({{"Color", ""}});
  EXPECT_EQ(i.AttributeCount(), 0);
}

namespace {

// Counts its deletions, so that a test sees what the owning list frees.
class TCountedItem : public TIdentifier {
public:
  TCountedItem(std::string iName, int& ioDeleted) : TIdentifier(std::move(iName)), FDeleted(ioDeleted) {}
  ~TCountedItem() override { ++FDeleted; }
  // Exists only in this type, so using it on a list's result proves that the list hands out
  // TCountedItem and not the base type.
  int Weight = 0;

private:
  // A reference to the test's counter, which must therefore outlive every item, those still held
  // by a list included.
  int& FDeleted;
};

// Returns void because ASSERT_NE needs it. A failed assertion leaves only this function, and the
// calling test goes on.
void Fill(TOwnedList<TCountedItem>& ioList, const std::vector<std::int32_t>& iFixed, std::int32_t iUsers,
          int& ioDeleted) {
  for (auto n : iFixed) {
    auto fixed = std::make_unique<TCountedItem>("F" + std::to_string(n), ioDeleted);
    fixed->SetNumber(n);
    ASSERT_NE(ioList.Add(std::move(fixed)), nullptr);
  }
  for (std::int32_t k = 0; k < iUsers; ++k)
    ioList.Insert(std::make_unique<TCountedItem>("U" + std::to_string(k), ioDeleted));
}

// Number and name of each member in order, each found again by both and owned by the list.
std::vector<std::string> CheckedMembers(TOwnedList<TCountedItem>& iList) {
  std::vector<std::string> r;
  for (TCountedItem* i : iList) {
    // Joins both into one text, such as "1000U0", so comparing two results checks order, numbers
    // and names together.
    r.push_back(std::to_string(i->Number()) + i->Name());
    EXPECT_EQ(iList.Find(i->Name()), i);
    EXPECT_EQ(iList.FindNumber(i->Number()), i);
    EXPECT_EQ(i->Parent(), &iList);
  }
  return r;
}

}  // namespace

TEST(OwnedList, OwnsNumbersAndHandsOutTypedMembers) {
  int deleted = 0;
  {
    TOwnedList<TCountedItem> items(nullptr, "Item", 16);
    EXPECT_NE(items.Add(std::make_unique<TCountedItem>("Fixed", deleted)), nullptr);  // number -1: built in
    for (const char* n : {"A", "B", "C"}) items.Insert(std::make_unique<TCountedItem>(n, deleted)).Weight = 7;
    // 2000 is free, so the refusal can come only from the name, which equals B without blanks and
    // case.
    auto twice = std::make_unique<TCountedItem>(" b ", deleted);
    twice->SetNumber(2000);
    EXPECT_EQ(items.Add(std::move(twice)), nullptr);  // the name is taken: refused and freed
    EXPECT_EQ(deleted, 1);
    TCountedItem* b = items.Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Number(), 1001);
    EXPECT_EQ(b->Weight, 7);
    EXPECT_EQ(items.FindNumber(1002)->Name(), "C");
    std::vector<std::string> names;
    for (TCountedItem* i : items) names.push_back(i->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Fixed", "A", "B", "C"}));

    EXPECT_TRUE(items.DeleteIdentifier(b));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(items.Insert(std::make_unique<TCountedItem>("D", deleted)).Number(), 1001);  // the freed number

    // Extract passes ownership to the caller without freeing the member, so the deletion count
    // stays at 2.
    std::unique_ptr<TCountedItem> moved = items.Extract(items.Find("A"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Parent(), nullptr);
    EXPECT_EQ(items.Find("A"), nullptr);
    EXPECT_EQ(items.Extract(moved.get()), nullptr);  // no longer a member
    EXPECT_EQ(deleted, 2);

    auto command = MakeCommand({"EDIT ITEM", "ITEM=c"});
    TCountedItem* parsed = nullptr;
    ASSERT_TRUE(items.ParseIdentifier(*command, false, parsed));
    EXPECT_EQ(parsed, items.Find("C"));
  }
  // Two were freed inside the block. At its end moved goes first, as it was declared after the
  // list, and frees A; then the list frees Fixed, D and C: 2 + 1 + 3 = 6.
  EXPECT_EQ(deleted, 6);  // the list freed its three members, the extracted one went with its holder
}

// Members inserted together get the numbers and places that inserting them one by one gives,
// on lists with and without built-in members and with gaps anywhere.
TEST(OwnedList, MembersInsertedTogetherAreNumberedAsOneByOne) {
  struct TCase {
    std::vector<std::int32_t> Fixed;
    std::int32_t Users;
    std::vector<std::int32_t> Deleted;
    std::int32_t Inserted;
  };
  // In the third case 1001 and 1004 remain of six users, so the six new members get 1000, 1002,
  // 1003, 1005, 1006 and 1007: gaps first, then past the end. The last case fills five gaps and
  // goes on from 1200 to 1204.
  const TCase cases[] = {
      {{}, 0, {}, 3},
      {{}, 5, {}, 2},
      {{}, 6, {1000, 1002, 1003, 1005}, 6},
      {{100, 101}, 4, {1001}, 1},
      {{100}, 4, {1003}, 3},
      {{}, 200, {1000, 1010, 1011, 1150, 1199}, 10},
  };
  int deleted = 0;
  for (const auto& c : cases) {
    TOwnedList<TCountedItem> oneByOne(nullptr, "Item", 16), together(nullptr, "Item", 16);
    for (auto* list : {&oneByOne, &together}) {
      Fill(*list, c.Fixed, c.Users, deleted);
      for (auto n : c.Deleted) ASSERT_TRUE(list->DeleteIdentifier(list->FindNumber(n)));
    }
    std::vector<std::unique_ptr<TCountedItem>> made;
    for (std::int32_t k = 0; k < c.Inserted; ++k) {
      oneByOne.Insert(std::make_unique<TCountedItem>("N" + std::to_string(k), deleted));
      made.push_back(std::make_unique<TCountedItem>("N" + std::to_string(k), deleted));
    }
    // InsertAll takes the members over in the order of the vector and leaves the vector empty.
    together.InsertAll(made);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(CheckedMembers(together), CheckedMembers(oneByOne)) << c.Users << " users, " << c.Inserted << " inserted";
  }
}

// Members deleted together leave the list that deleting them one by one leaves: the same
// order, numbers, names and fixed count, each deleted member freed once and counted once,
// whatever else the request names (a member twice, a stranger, nothing).
TEST(OwnedList, MembersDeletedTogetherLeaveWhatOneByOneLeaves) {
  struct TCase {
    std::vector<std::int32_t> Fixed;
    std::int32_t Users;
    std::vector<std::int32_t> Deleted;  // numbers; one not in the list is a stranger
  };
  std::vector<std::int32_t> everySecond;
  for (std::int32_t n = 1000; n < 1400; n += 2) everySecond.push_back(n);
  const TCase cases[] = {
      {{}, 6, {1001, 1003, 1004}}, {{100, 101}, 4, {1003, 100, 1000}},
      {{}, 5, {1002, 1002, 1004}}, {{}, 3, {1001, 5000}},
      {{}, 400, everySecond},
  };
  for (const auto& c : cases) {
    int deletedOneByOne = 0, deletedTogether = 0;
    TOwnedList<TCountedItem> oneByOne(nullptr, "Item", 16), together(nullptr, "Item", 16);
    Fill(oneByOne, c.Fixed, c.Users, deletedOneByOne);
    Fill(together, c.Fixed, c.Users, deletedTogether);
    // Lives on the stack and belongs to no list, so a list that freed it instead of skipping it
    // would destroy an object it does not own. Its own destruction is counted only after the
    // comparisons.
    TCountedItem stranger("Stranger", deletedTogether);
    TIdentifierArray gone{nullptr};
    std::int32_t expectedCount = 0;
    for (auto n : c.Deleted) {
      // For 1002 named twice, the second lookup here finds nothing and is not counted. The other
      // list is still untouched in this loop, so its request holds the same pointer twice.
      if (oneByOne.DeleteIdentifier(oneByOne.FindNumber(n))) ++expectedCount;
      gone.push_back(together.FindNumber(n) ? together.FindNumber(n) : &stranger);
    }
    // The names are copied before the deletion, because afterwards the pointers in gone lead to
    // freed members.
    const std::vector<std::string> names = [&] {
      std::vector<std::string> r;
      for (TIdentifier* i : gone)
        if (i && i != &stranger) r.push_back(i->Name());
      return r;
    }();
    EXPECT_EQ(together.DeleteIdentifiers(gone), expectedCount);
    EXPECT_EQ(deletedTogether, deletedOneByOne);
    EXPECT_EQ(together.FixedCount(), oneByOne.FixedCount());
    EXPECT_EQ(CheckedMembers(together), CheckedMembers(oneByOne))
        << c.Users << " users, " << c.Deleted.size() << " deleted";
    for (const std::string& name : names) EXPECT_EQ(together.Find(name), nullptr) << name;
    // The freed numbers are given again as after single deletes.
    EXPECT_EQ(together.Insert(std::make_unique<TCountedItem>("New", deletedTogether)).Number(),
              oneByOne.Insert(std::make_unique<TCountedItem>("New", deletedOneByOne)).Number());
  }
}

TEST(SharedList, MembersOutliveTheirListWithoutAParent) {
  std::shared_ptr<TIdentifier> kept;
  {
    TSharedList<TIdentifier> list(nullptr, "Database", 16);
    list.InsertIdentifier(Named("Plan"));
    kept = list.FindShared("plan");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Parent(), &list);
    EXPECT_EQ(list.SharedItem(0), kept);
  }
  EXPECT_EQ(kept->Parent(), nullptr);
  // The count of one shows that the list gave up its share when it went.
  EXPECT_EQ(kept.use_count(), 1);
}

// The name index of identifiers probes past taken slots and closes the gap a deletion
// leaves: after many inserts, deletions and renames (through the table's growth and its
// wrap-around) every member must be found under its name and no other.
TEST(HashList, IdentifierIndexSurvivesDeletionsAndRenames) {
  TNameHashList<TIdentifier> index;
  std::vector<std::unique_ptr<TIdentifier>> members;
  for (int i = 0; i < 5000; ++i) {
    // 7919 and 100003 have no common factor, so the 5000 names all differ; a repeated name would
    // be refused by the index and break the count. For i = 13 the name is "Item 2944".
    members.push_back(std::make_unique<TIdentifier>("Item " + std::to_string(i * 7919 % 100003)));
    index.InsertName(members.back()->Name(), members.back().get());
  }
  std::vector<bool> present(members.size(), true);
  for (std::size_t i = 0; i < members.size(); i += 3) {
    index.DeleteName(members[i]->Name());
    present[i] = false;
  }
  for (std::size_t i = 1; i < members.size(); i += 5) {
    if (!present[i]) continue;
    // The old name must leave the index first: the next line frees the old member, and the index
    // would keep a pointer to it.
    index.DeleteName(members[i]->Name());
    members[i] = std::make_unique<TIdentifier>(" renamed " + std::to_string(i) + " ");
    index.InsertName(members[i]->Name(), members[i].get());
  }
  std::int32_t count = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const TIdentifier* found = index.FindObject(LowerCase(members[i]->Name()));
    ASSERT_EQ(found, present[i] ? members[i].get() : nullptr) << members[i]->Name();
    count += present[i] ? 1 : 0;
  }
  EXPECT_EQ(index.NameCount(), count);
  EXPECT_EQ(index.FindObject("renamed 1"), members[1].get());
  index.Clear();
  EXPECT_EQ(index.FindObject("renamed 1"), nullptr);

  // Two members that swap names leave one of them out of the index for a while (the other
  // held its new name), which UpdateNameHash must notice and mend.
  TOwnedList<TIdentifier> list(nullptr, "Item", 8192);
  TIdentifier& a = list.Insert(std::make_unique<TIdentifier>("A"));
  TIdentifier& b = list.Insert(std::make_unique<TIdentifier>("B"));
  // The key of B still belongs to b, so a finds no place under it. The next rename moves b to the
  // key of A, and until the update nothing is found under B.
  a.SetName("B");
  b.SetName("A");
  list.UpdateNameHash();
  EXPECT_EQ(list.Find("a"), &b);
  EXPECT_EQ(list.Find("b"), &a);
  EXPECT_EQ(list.NameHash().NameCount(), 2);
}
