/*
 * Tests the dimension list of a database: parsing of item paths, conversion between dimensions,
 * built-in items, restrictions, and saving and loading. The base fixture holds an in-memory
 * database with one user dimension; DimensionFileTest adds a temporary directory and loads what
 * was saved into a second database. Parsing and file operations report through a command, whose
 * output lines are joined into one text for comparison. The last test sends awkward values through
 * many of the list's operations and looks only at the form of the answer.
 */
#include "zelq/dimensions/DimensionList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "zelq/access/AccessContext.h"
#include "zelq/access/Role.h"
#include "zelq/access/User.h"
#include "zelq/core/Command.h"
#include "zelq/core/Database.h"
#include "zelq/core/DatabaseSave.h"

namespace zelq::dimensions {
namespace {

namespace fs = std::filesystem;

// Each line is followed by a bar, the last one too, so an empty result means that the command has
// written nothing.
std::string Lines(core::TCommand& iCommand) {
  std::string r;
  for (const auto& l : iCommand.Output().Lines()) r += l + "|";
  return r;
}

// A database with the fixed dimensions and a user dimension Region of the items North,
// South and East.
class DimensionListTest : public ::testing::Test {
protected:
  // The order matters: the dimension part is registered with the context before a database is
  // built from it, and only then is the list fetched from the database.
  void SetUp() override {
    RegisterDimensionDatabasePart(FServer);
    FDatabase = std::make_shared<core::TDatabase>(FServer);
    FList = DimensionListOf(*FDatabase);
    ASSERT_NE(FList, nullptr);
    auto region = std::make_unique<TDimension>(FDatabase.get(), dkDefault, 8192);
    region->SetName("Region");
    // The name is set before the list takes ownership; FRegion is only a borrowed pointer into the
    // list from here on.
    FRegion = &FList->Insert(std::move(region));
    // Tests rely on this order of creation, for example where North has to come before South by
    // number.
    for (const char* name : {"North", "South", "East"}) FRegion->Items().NewItem(name);
  }

  // The dimension must exist, as its pointer is used untested. An unknown item gives null, which
  // some tests expect.
  TItem* Item(const char* iDimension, const char* iName) {
    return FList->FindDimension(iDimension)->Items().FindItem(iName);
  }

  access::TAccessContext FServer;  // before the database, which it outlives
  std::shared_ptr<core::TDatabase> FDatabase;
  // This pointer and FRegion are borrowed and are valid only as long as FDatabase lives.
  TDimensionList* FList = nullptr;
  TDimension* FRegion = nullptr;
};

TEST_F(DimensionListTest, ItemRangeAndChangePaths) {
  struct Row {
    const char* Text;
    int Kind;  // 0 items, 1 range, 2 changes
    const char* Error;
    std::size_t Count;
  };
  // Brackets are optional, case is ignored and an item named twice counts once. A range may be
  // given backwards. A change to the item's own name is dropped without an error. When a later
  // change fails, the earlier ones stay in the array, as the count of 1 beside an error shows, so
  // callers have to go by the return value.
  const Row rows[] = {
      {"[Region].[North],[Region].[North]", 0, "", 1},
      {"Region.North,[region].[SOUTH]", 0, "", 2},
      {"[Region]", 0, "Error: Invalid item.|", 0},
      {"[Region].[Nowhere]", 0, "Error: Not found.|Item=Nowhere|", 0},
      {"[Nowhere].[North]", 0, "Error: Not found.|Dimension=Nowhere|", 0},
      {"", 0, "", 0},
      {"[Month].[2024-01].[2024-03]", 1, "", 3},
      {"[Month].[2024-03].[2024-01]", 1, "", 3},
      {"[Region].[North].[East]", 1, "Error: Not a date or time dimension.|Dimension=Region|", 0},
      {"[Month].[2024-01]", 1, "Error: Invalid range.|", 0},
      {"[Region].[North].[South],[Region].[East].[South]", 2, "Error: Item already exists.|New Item=South|", 1},
      {"[Region].[North].[South],[Region].[North].[East]", 2, "Error: Item already exists.|Old Item=North|", 1},
      {"[Region].[North].[North]", 2, "", 0},
      {"[Region].[South],[Region].[East].[West]", 2, "Error: Not found.|Item=West|", 1},
      {"[Region].[South],[Region].[East].[North]", 2, "Error: Item already exists.|", 1},
      {"[Region].[North].[South],[Month].[2024-01].[2024-02]", 2, "", 2},
      {"[Region]", 2, "Error: Invalid change.|", 0},
  };
  for (const auto& r : rows) {
    // A new command for each row keeps the answer of one row out of the comparison of the next.
    core::TCommand command(core::cfTCP);
    TItemArray items;
    TChangeArray changes;
    bool ok = true;
    if (r.Kind == 0) {
      ok = FList->ParseItems(command, r.Text, items);
    } else if (r.Kind == 1) {
      core::TParseArray paths;
      // ParseRange takes a single path that is already split, so the text goes through the general
      // parser first.
      core::ParseDotCommaList(r.Text, paths);
      ok = FList->ParseRange(command, paths.at(0), items);
    } else {
      ok = FList->ParseChanges(command, r.Text, changes);
    }
    // Success is expected exactly where the row has no error text.
    EXPECT_EQ(ok, *r.Error == 0) << r.Text;
    EXPECT_EQ(Lines(command), r.Error) << r.Text;
    EXPECT_EQ(r.Kind == 2 ? changes.size() : items.size(), r.Count) << r.Text;
  }
  core::TCommand command(core::cfTCP);
  TItemArray range;
  core::TParseArray paths;
  core::ParseDotCommaList("[Month].[2024-03].[2024-01]", paths);
  ASSERT_TRUE(FList->ParseRange(command, paths[0], range));
  // Although the range was given from March to January, the items come in calendar order.
  EXPECT_EQ(range.front()->Name(), "2024-01");
  EXPECT_EQ(range.back()->Name(), "2024-03");
  TTreeSumArray sums;
  EXPECT_FALSE(FList->ParseTreeSums(command, "[Region].[Standard].[a].[b]", sums));
  // The command was used for the range before, so this also shows that a successful range writes
  // nothing.
  EXPECT_EQ(Lines(command), "Error: Invalid tree.|");
  // Blank text is a valid, empty list and not an error.
  EXPECT_TRUE(FList->ParseTreeSums(command, "  ", sums));
}

// Compares by item name, where the name ConvertError marks a conversion that is not possible.
// Names are not numbers: 12:34:56 falls in half day number 1, which is named "2", and second 34 *
// 60 + 56 = 2096 of its hour.
TEST_F(DimensionListTest, ConversionsFollowTheLinksAndTheOffsetMonth) {
  struct Row {
    const char *Dimension, *Item, *Target, *Expected;
  };
  const Row rows[] = {
      {"Day", "2024-06-15", "Quarter", "2024-2"}, {"Day", "2024-06-15", "WeekOfYear", "24"},
      {"Day", "2024-06-15", "Week", "2024-24"},   {"Day", "1990-01-01", "DayOfWeek", "1"},
      {"Quarter", "2024-3", "Year", "2024"},      {"Week", "1990-01", "Month", "1990-01"},
      {"Second", "12:34:56", "HalfDay", "2"},     {"Second", "12:34:56", "SecondOfHour", "2096"},
      {"Minute", "00:59", "Hour", "00"},          {"Day", "2024-06-15", "Hour", "ConvertError"},
      {"Hour", "05", "Day", "ConvertError"},      {"DayOfWeek", "3", "Day", "ConvertError"},
      {"Day", "2024-06-15", "Day", "2024-06-15"}, {"Day", "1990-03-01", "OffsetYear", "1990-1991"},
  };
  for (const auto& r : rows) {
    TItem* item = Item(r.Dimension, r.Item);
    ASSERT_NE(item, nullptr) << r.Item;
    EXPECT_EQ(FList->ConvertItem(item, FList->FindDimension(r.Target))->Name(), r.Expected)
        << r.Item << " " << r.Target;
  }
  // The same failure has two forms: -1 where a number is asked for, and one shared error item
  // where an item is asked for.
  EXPECT_EQ(FList->ConvertItemNumber(Item("Day", "2024-06-15"), FList->FindDimension("Hour")), -1);
  EXPECT_EQ(FList->ConvertItem(FRegion->Items().FindItem("North"), FList->FindDimension("Day")), &ConvertErrorItem());
  TDimension* offsetYear = FList->FindDimension("OffsetYear");
  // The offset month belongs to the database and is read with each conversion: with 7, June 2024
  // still falls in 2023-2024, while July begins 2024-2025. Setting it back to 1 below takes effect
  // at once as well.
  FDatabase->SetOffsetMonth(7);
  EXPECT_EQ(FList->ConvertItem(Item("Day", "2024-06-15"), offsetYear)->Name(), "2023-2024");
  EXPECT_EQ(FList->ConvertItem(Item("Day", "2024-07-01"), offsetYear)->Name(), "2024-2025");
  // The first months of the calendar have no offset year of their own.
  EXPECT_EQ(FList->ConvertItem(Item("Day", "1990-03-01"), offsetYear), &ConvertErrorItem());
  FDatabase->SetOffsetMonth(1);
  EXPECT_EQ(FList->ConvertItem(Item("Day", "2024-06-15"), offsetYear)->Name(), "2024-2025");
}

// Built-in items are found through their numbers and compute their captions; both must
// read exactly as names and captions stored item by item would.
TEST_F(DimensionListTest, BuiltInItemsReadAsStoredOnes) {
  for (const auto& f : FixedDimensions()) {
    const TItemList& items = FList->FixedDimension(f.Kind)->Items();
    ASSERT_EQ(items.Count(), FixedItemCount(f.Kind)) << f.Name;
    std::string c1, c2;
    for (TItem* item : items) {
      FixedItemCaptions(f.Kind, item->Number(), c1, c2);
      // A name must lead back to the very same item object, which ties the computed name to the
      // lookup by number.
      ASSERT_EQ(items.FindItem(item->Name()), item) << f.Name << " " << item->Name();
      ASSERT_EQ(CaptionOf(*item, 0), c1) << f.Name << " " << item->Name();
      ASSERT_EQ(CaptionOf(*item, 1), c2) << f.Name << " " << item->Name();
      // Days carry one computed attribute and the other fixed dimensions none.
      ASSERT_EQ(item->AttributeCount(), f.Kind == dkDay ? 1 : 0) << item->Name();
    }
  }
  struct Row {
    const char *Dimension, *Name, *Found;
  };
  // Outer blanks are trimmed, but otherwise only the exact form of the name is found. Missing
  // zeros, dates that do not exist and trailing characters are refused. An offset year must end
  // one year after it starts, a half day goes by its name and not by its number 0, and a value too
  // large for 32 bits must find nothing.
  const Row rows[] = {
      {"Day", " 2024-02-29 ", "2024-02-29"},
      {"Day", "2024-2-29", nullptr},
      {"Day", "2023-02-29", nullptr},
      {"Day", "20240229", nullptr},
      {"Day", "2024-02-29x", nullptr},
      {"Day", "", nullptr},
      {"Week", "2024-01", "2024-01"},
      {"Week", "2024-1", nullptr},
      {"Quarter", "2024-4", "2024-4"},
      {"OffsetYear", "2024-2025", "2024-2025"},
      {"OffsetYear", "2024-2026", nullptr},
      {"OffsetYear", "2024", nullptr},
      {"HalfDay", "2", "2"},
      {"HalfDay", "0", nullptr},
      {"Second", "23:59:59", "23:59:59"},
      {"Second", "235959", nullptr},
      {"Minute", "00:00", "00:00"},
      {"DayOfYear", "001", "001"},
      {"DayOfYear", "1", nullptr},
      {"Hour", "99999999999", nullptr},
  };
  for (const auto& r : rows) {
    TItem* item = Item(r.Dimension, r.Name);
    // Null is turned into a text, so that a missing item and a found one can be compared in the
    // same way.
    EXPECT_EQ(item ? item->Name() : std::string("(none)"), r.Found ? r.Found : "(none)")
        << r.Dimension << " '" << r.Name << "'";
  }
  // A change sets an item apart from its built-in texts; setting what it reads already does not.
  TItem* day = Item("Day", "2024-01-31");
  // Only the first caption is replaced; the second is still the computed one.
  SetCaptionOf(*day, 0, "Payday");
  day->SetAttributes({{"Colour", "Red"}});
  EXPECT_EQ(CaptionOf(*day, 0), "Payday");
  EXPECT_EQ(CaptionOf(*day, 1), "2024-01-31");
  // Setting Colour alone does not remove the computed LastDayOfMonth; the two are read together,
  // the computed one first.
  EXPECT_EQ(core::AttributesToText(AttributesOf(*day)),
            core::AttributesToText({{"LastDayOfMonth", "True"}, {"Colour", "Red"}}));
  // The next day still shows its own computed caption, so the change stays with one item.
  EXPECT_EQ(CaptionOf(*Item("Day", "2024-02-01"), 0), "Thu");
  TItem* month = Item("Month", "2024-05");
  // "May" is what the month shows anyway, and an empty LastDayOfMonth matches its absence, so
  // neither call leaves an attribute behind.
  SetCaptionOf(*month, 0, "May");
  month->SetAttributes({{"LastDayOfMonth", ""}});
  EXPECT_EQ(CaptionOf(*month, 0), "May");
  EXPECT_EQ(month->AttributeCount(), 0);
}

TEST_F(DimensionListTest, ExpandedItemsAppearOnce) {
  // March and July both expand to the year 2024, whose twelve months must appear once. North has
  // no date to expand and is passed through after them, which makes 13.
  TItemArray items{Item("Month", "2024-03"), Item("Month", "2024-07"), FRegion->Items().FindItem("North")};
  TItemArray result;
  FList->ExpandDateItems(items, 0, dcYear, result);
  ASSERT_EQ(result.size(), 13u);
  EXPECT_EQ(result.front()->Name(), "2024-01");
  EXPECT_EQ(result[11]->Name(), "2024-12");
  EXPECT_EQ(result.back()->Name(), "North");
  FList->ExpandDateItems({Item("Day", "2024-03-15")}, 0, dcRolling, result);
  // The result is replaced and not extended: 366 items, not 13 more.
  EXPECT_EQ(result.size(), 366u);
}

// Follows the records of a permission list through setting, copying and deleting. A record with an
// empty list is not the same as no record: the first still stands for a restriction, the second
// for none.
TEST_F(DimensionListTest, RestrictionsFailClosedWhenTheirItemsGo) {
  TItemPermissionList list;
  access::TRole first, second;
  // These roles are in no role list, so they get their numbers by hand; the order of the records
  // depends on them.
  first.SetNumber(1000);
  second.SetNumber(1001);
  TItemList& items = FRegion->Items();
  TItem* north = items.FindItem("North");
  TItem* south = items.FindItem("South");
  list.Set(&second, {}, {south, north}, {});
  ASSERT_NE(list.FindPermission(&second), nullptr);
  EXPECT_EQ(list.FindPermission(&second)->List.front(), north);  // ordered by number
  // The source comes first and the target second. The new record for number 1000 goes before the
  // older one for 1001, as the next checks show.
  list.Copy(&second, &first);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(&list.Record(0), list.FindPermission(&first));
  // Deleting the last allowed item must leave an empty record. If the record went as well, the
  // role would look unrestricted.
  list.DeleteItems({north, south});
  ASSERT_NE(list.FindPermission(&first), nullptr);
  EXPECT_TRUE(list.FindPermission(&first)->List.empty());
  EXPECT_FALSE(list.FindPermission(&first)->HasItem(north));
  // Setting three empty parts is the explicit way to remove a record.
  list.Set(&first, {}, {}, {});
  EXPECT_EQ(list.FindPermission(&first), nullptr);
  // A source without a record clears the target, so the list ends up empty.
  list.Copy(&first, &second);
  EXPECT_EQ(list.Count(), 0);
}

// The same rule for clearing a whole dimension: its items go, but a role limited to East keeps its
// record, now with no item in it.
TEST_F(DimensionListTest, ClearKeepsRestrictionsAndEmptiesThem) {
  auto* roles = access::RoleListOf(*FDatabase);
  auto made = std::make_unique<access::TRole>();
  made->SetName("Readers");
  access::TRole* role = &roles->Insert(std::move(made));
  FRegion->Items().RolePermissions().Set(role, {}, {FRegion->Items().FindItem("East")}, {});
  // The result is the number of items removed.
  EXPECT_EQ(FRegion->Clear(), 3);
  EXPECT_EQ(FRegion->Items().Count(), 0);
  ASSERT_EQ(FRegion->Items().RolePermissions().Count(), 1);
  EXPECT_TRUE(FRegion->Items().RolePermissions().Record(0).List.empty());
}

// Adds a temporary directory of its own to each test, so that files can be saved, damaged and
// loaded again.
class DimensionFileTest : public DimensionListTest {
protected:
  void SetUp() override {
    // The base set-up comes first because it creates the database that receives the directory
    // below.
    DimensionListTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "zelq-dimensions-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real directory name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FDirectory = pattern;
    // Made in advance, since the save and the tests that overwrite files expect these directories.
    for (const auto& s : core::DatabaseSubdirectories) fs::create_directories(FDirectory / s);
    FDatabase->SetDirectory(FDirectory.string());
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code, a failed clean-up does not throw out of the tear-down.
    fs::remove_all(FDirectory, ec);
  }
  // Writes and then commits; the commit is not tried after a failed write.
  bool Save(core::TCommand& iCommand) {
    core::TDatabaseSave save(FDirectory.string());
    return FList->SaveFile(iCommand, save) && save.Commit(iCommand);
  }
  // Loads into a second database, so that nothing from the first one's memory can hide a missing
  // value in the file. The caller must hold the returned pointer while it uses any dimension or
  // item of it.
  std::shared_ptr<core::TDatabase> Reload(bool& oLoaded, std::string& oOutput) {
    auto database = std::make_shared<core::TDatabase>(FServer);
    database->SetDirectory(FDirectory.string());
    core::TCommand command(core::cfTCP);
    oLoaded = DimensionListOf(*database)->LoadFile(command);
    oOutput = Lines(command);
    return database;
  }
  fs::path FDirectory;
};

TEST_F(DimensionFileTest, RoundTripKeepsItemsCaptionsAndNames) {
  TItem* north = FRegion->Items().FindItem("North");
  SetCaptionOf(*north, 0, "The north");
  north->AddAttribute("Colour", "Red");
  SetCaptionOf(*Item("Month", "2024-02"), 0, "Short");
  FList->FindDimension("Week")->SetName("KW");
  // SetName on the dimension does not go through the list, so the list's name index has to be
  // renewed after it.
  FList->UpdateNameHash();
  core::TCommand command(core::cfTCP);
  ASSERT_TRUE(Save(command)) << Lines(command);
  // Items of fixed dimensions are written only when a user changed them.
  EXPECT_LT(fs::file_size(FDirectory / "Items" / "200.qdat"), 100u);
  bool loaded;
  std::string output;
  auto database = Reload(loaded, output);
  ASSERT_TRUE(loaded) << output;
  TDimensionList* list = DimensionListOf(*database);
  TDimension* region = list->FindDimension("Region");
  ASSERT_NE(region, nullptr);
  // The number survives the round trip; file names and references depend on it.
  EXPECT_EQ(region->Number(), 1000);
  ASSERT_EQ(region->Items().Count(), 3);
  EXPECT_EQ(CaptionOf(*region->Items().FindItem("North"), 0), "The north");
  EXPECT_EQ(region->Items().FindItem("North")->GetAttribute("Colour"), "Red");
  EXPECT_EQ(CaptionOf(*list->FindDimension("Month")->Items().FindItem("2024-02"), 0), "Short");
  // The neighbouring month was not changed and still shows its computed caption after loading.
  EXPECT_EQ(CaptionOf(*list->FindDimension("Month")->Items().FindItem("2024-03"), 0), "Mar");
  // A renamed fixed dimension is found by its new name but keeps its built-in one beside it.
  EXPECT_EQ(list->FindDimension("KW")->OriginalName(), "Week");
  EXPECT_EQ(list->FindDimension("Day")->Items().FindItem("2024-01-31")->GetAttribute("LastDayOfMonth"), "True");
  // The computed attribute must not be doubled by a stored copy.
  EXPECT_EQ(list->FindDimension("Day")->Items().FindItem("2024-01-31")->AttributeCount(), 1);
}

// Damages one file at a time and expects the load to fail with a reading error instead of taking
// over part of the data.
TEST_F(DimensionFileTest, CorruptFilesAreRefused) {
  core::TCommand command(core::cfTCP);
  ASSERT_TRUE(Save(command));
  struct Row {
    const char* File;
    std::string Bytes;
  };
  // The intact bytes of the user dimension's items, kept so that one row can cut them in half.
  const std::string good = [&] {
    std::ifstream in(FDirectory / "Items" / "1000.qdat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  // The binary rows give their length because they contain zero bytes, at which a plain literal
  // would end.
  const Row rows[] = {
      {"Dimensions/List.qdat", "garbage"},
      {"Dimensions/List.qdat", std::string("\x04\x0b\x00\x00\x00", 5)},
      {"Items/1000.qdat", good.substr(0, good.size() / 2)},
      {"Dimensions/1000.qdat", std::string("\x04\x0b\x00\x00\x00\x06\x08\x00\x00\x00"
                                           "Captions\x04\xff\xff\xff\x7f",
                                           23)},
  };
  for (const auto& r : rows) {
    // Saved again for each row to repair the file that the row before has damaged, so that each
    // load meets a single bad file.
    ASSERT_TRUE(Save(command)) << Lines(command);
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the reload.
    std::ofstream(FDirectory / r.File, std::ios::binary | std::ios::trunc) << r.Bytes;
    // Starts as true, so a refusal has to be reported to pass.
    bool loaded = true;
    std::string output;
    Reload(loaded, output);
    EXPECT_FALSE(loaded) << r.File;
    // A search that finds the text at position 0 means "starts with"; further detail may follow
    // it.
    EXPECT_EQ(output.rfind("Error: Reading file.|", 0), 0u) << r.File << ": " << output;
  }
}

}  // namespace
}  // namespace zelq::dimensions

namespace zelq::dimensions {
namespace {

TEST_F(DimensionFileTest, AFailedDimensionDoesNotStopTheOthers) {
  // Region has number 1000, so these two get 1001 and 1002. The failure is placed on the middle
  // one, with a dimension before it and one after it.
  for (const char* name : {"Second1", "Third"}) {
    auto d = std::make_unique<TDimension>(FDatabase.get(), dkDefault, 8192);
    d->SetName(name);
    FList->Insert(std::move(d));
  }
  // Makes the write of a single file throw; other paths pass through unchanged.
  core::SetFileOperationHook([](const char*, const std::string& iPath) {
    if (iPath.find("Items/1001.qdat") != std::string::npos) throw std::runtime_error("injected failure");
  });
  core::TCommand command(core::cfTCP);
  core::TDatabaseSave save(FDirectory.string());
  const bool saved = FList->SaveFile(command, save);
  // The hook is global and is removed before the first check, so it cannot reach a later test.
  core::SetFileOperationHook(nullptr);
  EXPECT_FALSE(saved);
  const std::string output = Lines(command);
  EXPECT_EQ(output.rfind("Error: Writing file.|File=", 0), 0u) << output;
  EXPECT_NE(output.find("1001.qdat"), std::string::npos) << output;
  const auto written = save.WrittenFiles();
  // The failing dimension's other file and the files of the dimension after it must still be
  // written. Nothing is committed here; the list comes from the save object.
  for (const char* file : {"Items/1000.qdat", "Items/1002.qdat", "Dimensions/1001.qdat", "Items/100.qdat"})
    EXPECT_NE(std::find(written.begin(), written.end(), file), written.end()) << file;
}

// Every dimension and item operation with hostile values answers OK or an error, never
// a crash, for the server's own user.
TEST_F(DimensionListTest, HostileValuesAnswerCleanly) {
  auto* users = access::UserListOf(*FDatabase);
  // Mixes broken paths, separators alone, numbers at or beyond the 32-bit range, file paths, a
  // very long text and a few valid names, since a valid value in the wrong field is a case too.
  const std::vector<std::string> values = {"",
                                           "[",
                                           "]]",
                                           "[a].[b].[c].[d]",
                                           ",,,",
                                           "..",
                                           "=",
                                           "\t",
                                           "COLUMN0",
                                           "-2147483648",
                                           "99999999999",
                                           "<Files>/../..",
                                           "/etc/passwd",
                                           std::string(3000, 'x'),
                                           "Day",
                                           "[Region].[North]",
                                           "*"};
  const std::vector<std::string> names = {
      "DIMENSION",  "ITEM", "NAME",       "CAPTION1",    "ATTRIBUTE",      "ROLE",    "USER",   "TREE", "OFFSET",
      "PERMISSION", "FILE", "MAXRECORDS", "STARTRECORD", "FIELDSEPARATOR", "REPLACE", "CODING", "EDIT", "ADJUST"};
  TDimensionList* list = FList;
  const std::vector<std::function<void(TDimensionList&, core::TCommand&)>> methods = {
      &TDimensionList::CreateDimensions,
      &TDimensionList::EditDimension,
      &TDimensionList::DeleteDimension,
      &TDimensionList::CleanDimension,
      &TDimensionList::ShowDimension,
      &TDimensionList::ShowDimensions,
      &TDimensionList::ShowDimensionTables,
      &TDimensionList::ShowItemTables,
      &TDimensionList::ShowActualItem,
      &TDimensionList::ShowOffsetItem,
      &TDimensionList::ExportDimension,
      &TDimensionList::ImportDimension,
      &TDimensionList::CreateItems,
      &TDimensionList::DeleteItem,
      &TDimensionList::EditItem,
      &TDimensionList::SetAttribute,
      &TDimensionList::ShowItem,
      &TDimensionList::ShowItems,
      &TDimensionList::SetDimensionRolePermission,
      &TDimensionList::SetItemUserPermission,
      &TDimensionList::ShowDimensionUserPermissions,
      &TDimensionList::ShowItemRolePermissions};
  int answers = 0;
  // The command takes user and database as shared pointers, made once here and used for every
  // call.
  const std::shared_ptr<core::TUserBase> sys = users->SharedUser(&users->Sys());
  const std::shared_ptr<core::TDatabase> database = FDatabase;
  // 22 methods, 18 names and 17 values make 6732 calls on one database, so later calls also meet
  // what earlier deletions and edits have left.
  for (std::size_t m = 0; m < methods.size(); ++m)
    for (const auto& name : names)
      for (const auto& value : values) {
        core::TCommand command(core::cfTCP);
        command.SetUser(sys);
        command.SetDatabase(database);
        command.Input().Add("COMMAND");
        // A valid dimension is given first, so that methods get past this parameter to the one
        // under test. When DIMENSION itself is tested, the input holds it twice.
        command.Input().Add("DIMENSION=Region");
        command.Input().Add(name + "=" + value);
        methods[m](*list, command);
        // Stops the test on an empty answer, because the next line reads the first line of the
        // output.
        ASSERT_FALSE(command.Output().Empty()) << m << " " << name << "=" << value;
        const std::string& first = command.Output()[0];
        EXPECT_TRUE(first == "OK" || first.rfind("Error: ", 0) == 0)
            << m << " " << name << "=" << value << ": " << first;
        ++answers;
      }
  // Guards against a table left empty by mistake, with which the loops would pass without a single
  // call.
  EXPECT_GT(answers, 0);
}

}  // namespace
}  // namespace zelq::dimensions
