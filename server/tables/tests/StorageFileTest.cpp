/*
 * Pins down the storage file format and checks that loading and saving keep data whole. Bytes
 * builds expected or damaged files by hand, Written and Load run the stream writer and reader in
 * memory, and SameRecords compares two stores. TestDimensions decides which dimensions and items
 * exist, so a test can make a number unknown without touching the file. The fixture at the end
 * works on a real directory, where a save first writes the storage file and then commits, and
 * where failures are injected into single file operations.
 */
#include "zelq/tables/StorageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "zelq/core/Command.h"
#include "zelq/core/DatabaseSave.h"

namespace zelq::tables {
namespace {

namespace fs = std::filesystem;
using Key = std::vector<std::int32_t>;

// Dimensions 1000.. with items 1..N each (item numbers of a real database are sparse:
// odd numbers are missing here when Sparse is set).
class TestDimensions : public IStorageDimensions {
public:
  bool HasDimension(std::int32_t iDimension) const override { return iDimension >= 1000 && iDimension < 1010; }
  std::string DimensionName(std::int32_t iDimension) const override { return "Dim" + std::to_string(iDimension); }
  // The answer is the same for all dimensions. With Sparse set only even numbers up to MaxItem
  // exist, so 2 is known and 3 is not.
  bool HasItem(std::int32_t iDimension, std::int32_t iItem) const override {
    (void)iDimension;
    return iItem >= 1 && iItem <= MaxItem && !(Sparse && iItem % 2 == 1);
  }
  std::int32_t MaxItem = 1000000;
  bool Sparse = false;
};

// The bytes of values, written here independently of the writer.
struct Bytes {
  std::string Data;
  // Each value is a tag byte followed by its raw bytes. The caller chooses the width and must pick
  // the one the writer would: 7 goes through I8, 300 through I16.
  Bytes& I8(std::int8_t v) { return Tag(2).Raw(&v, 1); }
  Bytes& I16(std::int16_t v) { return Tag(3).Raw(&v, 2); }
  Bytes& I64(std::int64_t v) { return Tag(19).Raw(&v, 8); }
  Bytes& D(double v) { return Tag(21).Raw(&v, 8); }
  // The length takes a single byte, so a text given here may have at most 255 bytes. The count is
  // in bytes, not characters.
  Bytes& S(const std::string& v) {
    if (v.empty()) {  // the empty text goes as a wide text of no characters
      const std::int32_t zero = 0;
      return Tag(18).Raw(&zero, 4);
    }
    Tag(6);
    Data.push_back(static_cast<char>(v.size()));
    Data += v;
    return *this;
  }
  Bytes& Tag(std::uint8_t t) {
    Data.push_back(static_cast<char>(t));
    return *this;
  }
  // Copies memory as it stands, so numbers get the byte order of the machine that runs the test.
  Bytes& Raw(const void* p, std::size_t n) {
    Data.append(static_cast<const char*>(p), n);
    return *this;
  }
};

// The records are added out of key order, as 4/300, 2/7 and 4/2, so that a sorted file proves the
// ordering. Dimension 1001 comes first, which makes 300 an item of dimension 1000. Two records
// leave a field unset.
TStorage Sample() {
  TStorage s;
  s.AddDimension(1001);
  s.AddDimension(1000);
  s.AddDouble("Amount", ruSum);
  s.AddString("Note", ruSet);
  s.SetRecord(Key{4, 300}, std::vector<TStorageDouble>{{0, 1.5}}, std::vector<TStorageString>{{0, "x"}});
  s.SetRecord(Key{2, 7}, std::vector<TStorageDouble>{{0, -2}}, {});
  TStorageRecord r;
  // The last argument receives the place of the new record, which is used at once to set its
  // derivation count.
  s.SetRecord(Key{4, 2}, {}, std::vector<TStorageString>{{0, "y"}}, false, nullptr, &r);
  s.SetDerivationCount(r, 3);
  return s;
}

std::string Written(const TStorage& iStorage) {
  std::ostringstream out;
  WriteStorageFile(out, iStorage);
  return out.str();
}

// Loads from bytes; the text of the error, or "" on success.
std::string Load(const std::string& iBytes, TStorage& oStorage, const IStorageDimensions& iDimensions) {
  std::istringstream in(iBytes);
  try {
    ReadStorageFile(in, iDimensions, oStorage);
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Both stores are walked chunk by chunk into flat lists, so they may be split into chunks
// differently but must give the records in the same order. Names and rules of the fields are not
// compared.
bool SameRecords(const TStorage& a, const TStorage& b) {
  if (a.Count() != b.Count() || a.Dimensions() != b.Dimensions() || a.DoublesCount() != b.DoublesCount() ||
      a.StringsCount() != b.StringsCount())
    return false;
  const std::size_t width = a.Dimensions().size();
  std::vector<std::tuple<Key, std::vector<double>, std::vector<std::string>, std::int64_t>> left, right;
  for (auto* side : {&a, &b}) {
    auto& out = side == &a ? left : right;
    for (std::int32_t c = 0; c < side->ChunksCount(); ++c) {
      const auto& chunk = side->Chunk(c);
      for (std::int32_t i = 0; i < chunk.Count; ++i) {
        const auto v = side->Values(TStorageRecord{c, i});
        out.emplace_back(Key(chunk.Key(i, width), chunk.Key(i, width) + width), v.Doubles, v.Strings,
                         chunk.Derivation(i));
      }
    }
  }
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    // Bitwise for doubles: NaN and signed zero must come back as they went.
    const auto& [lk, ld, ls, lc] = left[i];
    const auto& [rk, rd, rs, rc] = right[i];
    // The sizes are compared first because the byte comparison below reads as many doubles from
    // the right side as the left one has.
    if (lk != rk || ls != rs || lc != rc || ld.size() != rd.size()) return false;
    if (!ld.empty() && std::memcmp(ld.data(), rd.data(), ld.size() * sizeof(double)) != 0) return false;
  }
  return true;
}

TEST(StorageFile, GoldenBytes) {
  Bytes b;
  b.I8(11).S("Dimensions").I8(2).I16(1001).I16(1000);
  b.S("Doubles").I8(1).S("Amount").S("Sum");
  b.S("Strings").I8(1).S("Note").S("Set");
  // A node is its item, the number of its entries and the entries themselves. A leaf is its item,
  // one value per double, one text per string and the derivation count. Unset fields are written
  // as 0 and as the empty text.
  b.S("Records").I8(1).I8(2);                                          // the root: top item, two entries
  b.I8(2).I8(1).I8(7).D(-2).S("").I8(0);                               // item 2: one leaf
  b.I8(4).I8(2).I8(2).D(0).S("y").I8(3).I16(300).D(1.5).S("x").I8(0);  // item 4: two leaves
  b.S("End");
  EXPECT_EQ(Written(Sample()), b.Data);

  // Edge forms: no records; one dimension (leaves straight under the root).
  TStorage empty;
  empty.AddDimension(1000);
  Bytes e;
  e.I8(11).S("Dimensions").I8(1).I16(1000).S("Doubles").I8(0).S("Strings").I8(0).S("Records").I8(1).I8(0).S("End");
  EXPECT_EQ(Written(empty), e.Data);
  // Without fields a leaf shrinks to its item and its derivation count, here 5 and 0.
  empty.SetRecord(Key{5}, {}, {});
  Bytes one;
  one.I8(11).S("Dimensions").I8(1).I16(1000).S("Doubles").I8(0).S("Strings").I8(0);
  one.S("Records").I8(1).I8(1).I8(5).I8(0).S("End");
  EXPECT_EQ(Written(empty), one.Data);
}

TEST(StorageFile, SectionsInAnotherOrderAndUnknownNamesLoadTheSame) {
  TestDimensions dimensions;
  Bytes b;
  // "Later" stands alone with nothing behind it, and the reader must go on with the next name. The
  // fields are declared before the dimensions here, but both still come before the records.
  b.I8(11).S("Doubles").I8(1).S("Amount").S("Sum").S("Later").S("Strings").I8(0);
  b.S("Dimensions").I8(1).I16(1000).S("Records").I8(1).I8(1).I8(9).D(4).I8(0).S("End");
  TStorage s;
  ASSERT_EQ(Load(b.Data, s, dimensions), "");
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Doubles()[0].Rule, ruSum);
  EXPECT_EQ(s.DoubleValue(s.GetRecord(Key{9}), 0), 4);
}

TEST(StorageFile, RoundTripOfAMillionRecords) {
  TStorage s;
  for (int d = 0; d < 4; ++d) s.AddDimension(1000 + d);
  s.AddDouble("A");
  s.AddDouble("B", ruMax);
  s.AddString("T");
  // Generated in key order: a million keys over 50 x 40 x 30 x 40 with gaps.
  std::mt19937 random(7);
  // There are 2,400,000 possible keys and about two thirds are kept, so the limit of a million is
  // reached. The fixed seed gives the same data on every run.
  for (std::int32_t a = 1; a <= 50 && s.Count() < 1000000; ++a)
    for (std::int32_t b = 1; b <= 40; ++b)
      for (std::int32_t c = 1; c <= 30; ++c)
        for (std::int32_t d = 1; d <= 40; ++d) {
          if (random() % 3 == 0 || s.Count() == 1000000) continue;
          const TStorageRecord r = s.AppendRecord(Key{a, b, c, d});
          const double v = static_cast<double>(random()) / 7.0;
          s.SetDoubleValue(r, 0, v);
          s.SetDoubleValue(r, 1, random() % 1000 == 0 ? std::nan("") : -v);
          // The last two bytes are one accented letter in UTF-8, so texts outside ASCII make the
          // round trip as well.
          if (random() % 100 == 0) s.SetStringValue(r, 0, "t" + std::to_string(random() % 1000) + "\xC3\xA9");
          // The cast comes before the shift, which needs 64 bits: the counts reach almost 2 to the
          // power of 52.
          if (random() % 500 == 0) s.SetDerivationCount(r, static_cast<std::int64_t>(random()) << 20);
        }
  ASSERT_EQ(s.Count(), 1000000);
  const std::string bytes = Written(s);
  TestDimensions dimensions;
  TStorage loaded;
  ASSERT_EQ(Load(bytes, loaded, dimensions), "");
  EXPECT_TRUE(SameRecords(s, loaded));
  EXPECT_EQ(loaded.LevelCounts(), s.LevelCounts());
  // Writing the loaded store again must give the same bytes, which also covers the field names and
  // rules that SameRecords leaves out.
  EXPECT_EQ(Written(loaded), bytes);
}

// Every damaged form is refused, and the store that was to receive it keeps what it had.
TEST(StorageFile, DamagedFilesAreRefusedAndLeaveTheStoreAlone) {
  TestDimensions dimensions;
  const std::string good = Written(Sample());
  TStorage before = Sample();
  // Cuts the file at every length from 0 up to one byte short. A file of no bytes is refused too,
  // although a missing file counts as an empty store.
  for (std::size_t length = 0; length < good.size(); ++length) {
    TStorage target = Sample();
    EXPECT_NE(Load(good.substr(0, length), target, dimensions), "") << length;
    EXPECT_TRUE(SameRecords(target, before)) << length;
  }
  TStorage target = Sample();
  EXPECT_NE(Load(good + "x", target, dimensions), "");

  // Wraps the given records in a valid file with two dimensions and no fields. A leaf is then only
  // an item and a 0, and the damage lies in the records alone.
  const auto withRecords = [](const std::function<void(Bytes&)>& iRecords) {
    Bytes b;
    b.I8(11).S("Dimensions").I8(2).I16(1000).I16(1001).S("Doubles").I8(0).S("Strings").I8(0).S("Records");
    iRecords(b);
    b.S("End");
    return b.Data;
  };
  struct Row {
    // Error is a part of the expected message, and "*" accepts any message as long as there is
    // one.
    std::string Name, Bytes, Error;
  };
  const std::vector<Row> rows{
      {"leaves reordered", withRecords([](Bytes& b) { b.I8(1).I8(1).I8(2).I8(2).I8(6).I8(0).I8(4).I8(0); }),
       "Entries out of order"},
      {"nodes reordered", withRecords([](Bytes& b) { b.I8(1).I8(2).I8(4).I8(1).I8(2).I8(0).I8(2).I8(1).I8(2).I8(0); }),
       "Entries out of order"},
      {"item twice", withRecords([](Bytes& b) { b.I8(1).I8(1).I8(2).I8(2).I8(4).I8(0).I8(4).I8(0); }),
       "Entries out of order"},
      {"count larger than the entries", withRecords([](Bytes& b) { b.I8(1).I8(1).I8(2).I8(3).I8(4).I8(0); }), "*"},
      {"negative count", withRecords([](Bytes& b) { b.I8(1).I8(-1); }), "*"},
      {"unknown item", withRecords([](Bytes& b) { b.I8(1).I8(1).I8(2).I8(1).I8(3).I8(0); }), "Number not found."},
      {"dimension after records", withRecords([](Bytes& b) { b.I8(1).I8(0).S("Dimensions").I8(0); }), "*"},
      {"records twice", withRecords([](Bytes& b) { b.I8(1).I8(0).S("Records").I8(1).I8(0); }), "Records twice"},
      {"text for a double", withRecords([](Bytes& b) { b.I8(1).I8(1).I8(2).I8(1).S("4").I8(0); }), "*"},
  };
  // Switched on only now because the sample uses the odd item 7. The rows keep to even items,
  // apart from the 3 that is meant to be unknown.
  dimensions.Sparse = true;
  for (const auto& row : rows) {
    TStorage t = Sample();
    const std::string error = Load(row.Bytes, t, dimensions);
    EXPECT_NE(error, "") << row.Name;
    if (row.Error != "*") {
      EXPECT_NE(error.find(row.Error), std::string::npos) << row.Name << ": " << error;
    }
    EXPECT_TRUE(SameRecords(t, before)) << row.Name;
  }
  Bytes unknownDimension;
  unknownDimension.I8(11).S("Dimensions").I8(1).I16(2000).S("End");
  EXPECT_EQ(Load(unknownDimension.Data, target, dimensions), "Number not found.");
}

class StorageFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process number and the test name keep parallel runs apart, and anything left by an
    // earlier run under the same name is removed first.
    Directory = fs::temp_directory_path() / ("zelq-storage-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Directory);
    fs::create_directories(Directory / "Storages");
  }
  void TearDown() override { fs::remove_all(Directory); }

  // Commit is reached only when the file was written, and each call works with a save object of
  // its own.
  bool Save(const TStorage& iStorage, core::TCommand& iCommand) {
    core::TDatabaseSave save(Directory.string());
    return SaveStorageFile(iCommand, save, iStorage, 1005) && save.Commit(iCommand);
  }
  fs::path Directory;
  TestDimensions Dimensions;
};

TEST_F(StorageFiles, MissingFileIsAnEmptyStoreAndErrorsNameTheFile) {
  core::TCommand command(core::cfTCP);
  TStorage s = Sample();
  // The store starts out filled, so the zeros below show that a missing file clears it, dimensions
  // included.
  ASSERT_TRUE(LoadStorageFile(command, Directory.string(), 1005, Dimensions, s));
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.DimensionsCount(), 0);

  ASSERT_TRUE(Save(Sample(), command));
  EXPECT_TRUE(fs::exists(Directory / "Storages" / "1005.qdat"));
  ASSERT_TRUE(LoadStorageFile(command, Directory.string(), 1005, Dimensions, s));
  EXPECT_TRUE(SameRecords(s, Sample()));

  Dimensions.MaxItem = 100;  // item 300 is gone
  core::TCommand failed(core::cfTCP);
  EXPECT_FALSE(LoadStorageFile(failed, Directory.string(), 1005, Dimensions, s));
  EXPECT_EQ(failed.Output().Lines(),
            (std::vector<std::string>{"Error: Number not found.", "Dimension=Dim1000", "Number=300"}));

  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // it is loaded.
  std::ofstream(Directory / "Storages" / "1005.qdat", std::ios::trunc) << "junk";
  core::TCommand junk(core::cfTCP);
  EXPECT_FALSE(LoadStorageFile(junk, Directory.string(), 1005, Dimensions, s));
  // Stops the test before the lines are indexed. Only the first two are compared.
  ASSERT_GE(junk.Output().Lines().size(), 3u);
  EXPECT_EQ(junk.Output().Lines()[0], "Error: Reading file.");
  EXPECT_EQ(junk.Output().Lines()[1], "File=" + (Directory / "Storages" / "1005.qdat").string());
}

// Every file operation of a save fails in turn: the file on disk is the old one or the new
// one, never a part of either.
TEST_F(StorageFiles, FailedSaveAtEveryStepLeavesTheOldOrTheNewFile) {
  core::TCommand command(core::cfTCP);
  const TStorage old = Sample();
  ASSERT_TRUE(Save(old, command));
  TStorage changed = Sample();
  for (int i = 0; i < 3000; ++i) changed.SetRecord(Key{8, i + 1}, std::vector<TStorageDouble>{{0, i * 1.0}}, {});
  // Has no upper bound of its own. Round n fails the nth file operation, and the first round with
  // fewer operations than that ends the loop.
  for (int failAt = 1;; ++failAt) {
    int count = 0;
    core::SetFileOperationHook([&](const char*, const std::string&) {
      if (++count == failAt) throw std::runtime_error("injected failure");
    });
    core::TCommand c(core::cfTCP);
    const bool ok = Save(changed, c);
    // The hook must be gone before recovery and loading, or their own file operations would be
    // counted and could fail.
    core::SetFileOperationHook(nullptr);
    core::TCommand recover(core::cfTCP);
    ASSERT_TRUE(core::RecoverDatabaseDirectory(recover, Directory.string()));
    TStorage loaded;
    core::TCommand load(core::cfTCP);
    ASSERT_TRUE(LoadStorageFile(load, Directory.string(), 1005, Dimensions, loaded)) << failAt;
    // Either store is accepted because a failure may come before or after the new file takes
    // effect. A mix of the two, or a file that does not load, fails the test.
    EXPECT_TRUE(SameRecords(loaded, old) || SameRecords(loaded, changed)) << failAt;
    if (!ok) {
      EXPECT_EQ(c.Output().Lines().at(0), "Error: Writing file.") << failAt;
    }
    // No failure was injected in this round, so the save must have succeeded and the new records
    // must be on disk.
    if (count < failAt) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(SameRecords(loaded, changed));
      break;
    }
    // Puts the old file back, so that the next round again starts from a state that differs from
    // the new one.
    ASSERT_TRUE(Save(old, command));
  }
}

}  // namespace
}  // namespace zelq::tables
