#include "zelq/tables/Storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <span>

namespace zelq::tables {
namespace {

using Key = std::vector<std::int32_t>;

TStorage MakeStorage(int iDimensions, std::vector<TRule> iDoubleRules = {ruSet}, std::vector<TRule> iStringRules = {}) {
  TStorage s;
  for (int d = 0; d < iDimensions; ++d) s.AddDimension(1000 + d);
  for (std::size_t i = 0; i < iDoubleRules.size(); ++i) s.AddDouble("D" + std::to_string(i), iDoubleRules[i]);
  for (std::size_t i = 0; i < iStringRules.size(); ++i) s.AddString("S" + std::to_string(i), iStringRules[i]);
  return s;
}

// Every record in scan order.
std::vector<Key> Keys(const TStorage& iStorage) {
  std::vector<Key> keys;
  const std::size_t width = iStorage.Dimensions().size();
  for (std::int32_t c = 0; c < iStorage.ChunksCount(); ++c) {
    const auto& chunk = iStorage.Chunk(c);
    EXPECT_GT(chunk.Count, 0);
    for (std::int32_t i = 0; i < chunk.Count; ++i) keys.emplace_back(chunk.Key(i, width), chunk.Key(i, width) + width);
  }
  return keys;
}

TEST(RuleText, TextsAndTheirReading) {
  const std::vector<std::pair<TRule, std::string>> rows{
      {ruCount, "Count"}, {ruCountItems, "CountItems"}, {ruFactor, "Set"}, {ruMax, "Max"},
      {ruMin, "Min"},     {ruScript, "Script"},         {ruSet, "Set"},    {ruSum, "Sum"},
      {ruTarget, "Set"}};
  for (const auto& [rule, text] : rows) EXPECT_EQ(RuleToText(rule), text);
  EXPECT_EQ(TextToRule("Sum"), ruSum);
  EXPECT_EQ(TextToRule("sum"), ruSet);  // exact comparison
  EXPECT_EQ(TextToRule("Factor"), ruSet);
  EXPECT_EQ(TextToRule("CountItems"), ruCountItems);
}

// One row: the rule, the values stored one after another into one record, the result.
struct DoubleRuleCase {
  TRule Rule;
  std::vector<double> Values;
  double Expected;
};

TEST(StorageRules, DoublesOfATableStore) {
  const std::vector<DoubleRuleCase> rows{
      {ruSet, {5, 3}, 3},          {ruSum, {5, 3}, 8},    {ruCount, {5, 3, 9}, 3},     {ruCountItems, {5, 3}, 0},
      {ruMax, {-5, -7}, -5},       {ruMin, {5, 3, 4}, 3}, {ruMax, {-2}, -2},           {ruFactor, {5, 3}, 0},
      {ruScript, {5}, 0},          {ruTarget, {5}, 0},    {ruSet, {5, NullDouble}, 5}, {ruSum, {NullDouble, 2}, 2},
      {ruMin, {NullDouble, 4}, 0},  // the null made the record: 0.0, and 4 is not smaller
  };
  for (const auto& row : rows) {
    TStorage s = MakeStorage(2, {row.Rule});
    const Key key{3, 4};
    for (double v : row.Values) s.SetRecord(key, std::vector<TStorageDouble>{{0, v}}, {});
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.DoubleValue(s.GetRecord(key), 0), row.Expected) << RuleToText(row.Rule);
  }
}

struct StringRuleCase {
  TRule Rule;
  std::vector<std::string> Values;
  std::string Expected;
};

TEST(StorageRules, TextsOfATableStore) {
  const std::string null(NullString);
  const std::vector<StringRuleCase> rows{
      {ruSet, {"a", ""}, ""},
      {ruSet, {"a", null}, "a"},
      {ruSum, {"a", "b", "c"}, "a..."},
      {ruSum, {"", "b", "c"}, "b..."},
      {ruSum, {"abc", "d"}, "abc..."},
      {ruSum, {"...", "d"}, "......"},  // the search for "..." starts at position 0: found nothing
      {ruSum, {"x...", "d"}, "x..."},
      {ruCount, {"z", "z", "z"}, "3"},
      {ruCountItems, {"z", "z"}, "1"},
      {ruMax, {"abc", "ABD"}, "ABD"},
      {ruMax, {"abd", "ABC"}, "abd"},
      {ruMax, {"", "b"}, "b"},
      {ruMin, {"b", "", "A"}, "A"},
      {ruMin, {"b", "a", "C"}, "a"},
      {ruFactor, {"a"}, ""},
      {ruTarget, {"a"}, ""},
  };
  for (const auto& row : rows) {
    TStorage s = MakeStorage(1, {}, {row.Rule});
    for (const auto& v : row.Values) s.SetRecord(Key{7}, {}, std::vector<TStorageString>{{0, v}});
    EXPECT_EQ(s.StringValue(s.GetRecord(Key{7}), 0), row.Expected) << RuleToText(row.Rule);
  }
}

TEST(StorageRules, CountTextReadsTheOldTextAsANumber) {
  TStorage s = MakeStorage(1, {}, {ruCount});
  s.SetRecord(Key{1}, {}, std::vector<TStorageString>{{0, "x"}});
  s.SetStringValue(s.GetRecord(Key{1}), 0, "41");
  s.SetRecord(Key{1}, {}, std::vector<TStorageString>{{0, "x"}});
  EXPECT_EQ(s.StringValue(s.GetRecord(Key{1}), 0), "42");
  s.SetStringValue(s.GetRecord(Key{1}), 0, "4a");
  s.SetRecord(Key{1}, {}, std::vector<TStorageString>{{0, "x"}});
  EXPECT_EQ(s.StringValue(s.GetRecord(Key{1}), 0), "1");
}

TEST(StorageRecords, AddingConcatenatesAndAddsWhateverTheRule) {
  TStorage s = MakeStorage(1, {ruMax}, {ruSet});
  s.SetRecord(Key{1}, std::vector<TStorageDouble>{{0, 5}}, std::vector<TStorageString>{{0, "a"}}, true);
  s.SetRecord(Key{1}, std::vector<TStorageDouble>{{0, 2}}, std::vector<TStorageString>{{0, "b"}}, true);
  s.SetRecord(Key{1}, std::vector<TStorageDouble>{{0, NullDouble}},
              std::vector<TStorageString>{{0, std::string(NullString)}}, true);
  EXPECT_EQ(s.DoubleValue(s.GetRecord(Key{1}), 0), 7);
  EXPECT_EQ(s.StringValue(s.GetRecord(Key{1}), 0), "ab");
}

TEST(StorageRecords, AResultPastTheLargestDoubleLeavesTheFieldAsItWas) {
  // A: added by its rule; B: set. Whatever writes a record, no stored double is infinite.
  TStorage s = MakeStorage(1, {ruSum, ruSet}, {});
  const double inf = std::numeric_limits<double>::infinity();
  s.SetRecord(Key{1}, std::vector<TStorageDouble>{{0, 1e308}, {1, 1e308}}, {});
  const std::vector<TStorageDouble> again{{0, 1e308}, {1, 1e308}};
  EXPECT_EQ(s.RefusedDouble(Key{1}, again, false), 0);  // the sum of A overflows
  EXPECT_EQ(s.RefusedDouble(Key{1}, again, true), 0);
  EXPECT_EQ(s.RefusedDouble(Key{2}, again, true), -1);                                     // a new record starts from 0
  EXPECT_EQ(s.RefusedDouble(Key{1}, std::vector<TStorageDouble>{{1, 1e308}}, false), -1);  // set, not added
  EXPECT_EQ(s.RefusedDouble(Key{1}, std::vector<TStorageDouble>{{1, inf}}, false), 0);
  EXPECT_EQ(s.RefusedDouble(Key{1}, std::vector<TStorageDouble>{{0, -1e308}, {0, 1e308}, {0, 1e308}}, false), 2);
  EXPECT_FALSE(s.MayRefuse(std::vector<TStorageDouble>{{0, 1e291}, {1, 1e308}}, false));  // no lookup needed
  EXPECT_FALSE(s.MayRefuse(std::vector<TStorageDouble>{{0, NullDouble}}, true));
  s.SetRecord(Key{1}, again, {});
  s.SetRecord(Key{1}, std::vector<TStorageDouble>{{1, 1e308}}, {}, true);
  const TStorageRecord r = s.GetRecord(Key{1});
  EXPECT_EQ(s.DoubleValue(r, 0), 1e308);
  EXPECT_EQ(s.DoubleValue(r, 1), 1e308);
  // Batches and straight writes alike.
  TStorageBatch batch;
  batch.Add(Key{1}, again, {});
  s.SetRecords(batch, true);
  s.SetDoubleValue(r, 1, std::nan(""));
  s.SetDoubleValue(r, 1, -inf);
  EXPECT_EQ(s.DoubleValue(s.GetRecord(Key{1}), 0), 1e308);
  EXPECT_EQ(s.DoubleValue(s.GetRecord(Key{1}), 1), 1e308);
}

TEST(StorageRecords, NullMarkersOnANewRecordLeaveZerosAndANaNIsNotStored) {
  TStorage s = MakeStorage(2, {ruSet, ruSet}, {ruSet});
  TStorageValues old;
  EXPECT_TRUE(s.SetRecord(Key{1, 2}, std::vector<TStorageDouble>{{0, NullDouble}, {1, std::nan("")}},
                          std::vector<TStorageString>{{0, std::string(NullString)}}, false, &old));
  EXPECT_TRUE(old.IsEmpty());
  const auto values = s.Values(s.GetRecord(Key{1, 2}));
  EXPECT_EQ(values.Doubles[0], 0.0);
  EXPECT_EQ(values.Doubles[1], 0.0);  // a NaN has no text that reads back: the field keeps its value
  EXPECT_EQ(values.Strings[0], "");
  EXPECT_TRUE(values.IsEmpty());
  EXPECT_FALSE(s.SetRecord(Key{1, 2}, std::vector<TStorageDouble>{{0, 3}}, {}, false, &old));
  EXPECT_EQ(old.Doubles[0], 0.0);
  EXPECT_EQ(s.Count(), 1);
}

TEST(StorageRecords, FieldsAddedDeletedAndMovedKeepEveryRecordsValues) {
  TStorage s = MakeStorage(1, {ruSet, ruSet, ruSet, ruSet}, {ruSet});
  for (int i = 0; i < 5000; ++i)
    s.SetRecord(Key{i}, std::vector<TStorageDouble>{{0, i + 0.0}, {1, i + 0.1}, {2, i + 0.2}, {3, i + 0.3}},
                std::vector<TStorageString>{{0, std::to_string(i)}});
  const std::vector<std::int32_t> gone{1, 3};
  s.DeleteDoubles(gone);
  ASSERT_EQ(s.DoublesCount(), 2);
  EXPECT_EQ(s.Doubles()[1].Name, "D2");
  s.AddDouble("New");
  s.MoveDouble(2, 0);
  s.AddString("T");
  for (int i : {0, 2047, 2048, 4999}) {
    const auto r = s.GetRecord(Key{i});
    ASSERT_TRUE(r);
    EXPECT_EQ(s.DoubleValue(r, 0), 0.0);
    EXPECT_EQ(s.DoubleValue(r, 1), i + 0.0);
    EXPECT_EQ(s.DoubleValue(r, 2), i + 0.2);
    EXPECT_EQ(s.StringValue(r, 0), std::to_string(i));
    EXPECT_EQ(s.StringValue(r, 1), "");
  }
  EXPECT_EQ(s.FindDouble(" new "), 0);
  EXPECT_EQ(s.FindString("t"), 1);
  EXPECT_EQ(s.FindDouble("D1"), -1);
}

// Random writes and deletes against an ordered map: same records, same order, the trie's
// counts per level, derivation counts kept per record.
TEST(StorageRecords, RandomWritesAndDeletesMatchAnOrderedMap) {
  for (int width : {1, 2, 4}) {
    TStorage s = MakeStorage(width, {ruSum}, {ruSet});
    std::map<Key, std::pair<double, std::int64_t>> reference;
    std::mt19937 random(width);
    const int range = width == 1 ? 20000 : (width == 2 ? 150 : 12);
    for (int step = 0; step < 30000; ++step) {
      Key key(width);
      for (auto& k : key) k = static_cast<std::int32_t>(random() % range) + 1;
      if (random() % 4 == 0) {
        EXPECT_EQ(s.DeleteRecord(key), reference.erase(key) == 1);
        continue;
      }
      TStorageRecord record;
      const bool isNew = s.SetRecord(key, std::vector<TStorageDouble>{{0, 1.5}}, {}, false, nullptr, &record);
      EXPECT_EQ(isNew, !reference.contains(key));
      auto& [value, derivation] = reference[key];
      value += 1.5;
      if (step % 7 == 0) {
        derivation = step;
        s.SetDerivationCount(record, step);
      }
    }
    ASSERT_EQ(s.Count(), static_cast<std::int64_t>(reference.size()));
    const auto keys = Keys(s);
    ASSERT_EQ(keys.size(), reference.size());
    auto it = reference.begin();
    for (const auto& key : keys) {
      ASSERT_EQ(key, it->first);
      const auto r = s.GetRecord(key);
      EXPECT_EQ(s.DoubleValue(r, 0), it->second.first);
      EXPECT_EQ(s.DerivationCount(r), it->second.second);
      ++it;
    }
    // Level d of the trie has one entry per distinct prefix of length d + 1.
    const auto counts = s.LevelCounts();
    for (int d = 0; d < width; ++d) {
      std::set<Key> prefixes;
      for (const auto& [key, value] : reference) prefixes.emplace(key.begin(), key.begin() + d + 1);
      EXPECT_EQ(counts[d], static_cast<std::int64_t>(prefixes.size())) << width << " " << d;
    }
  }
}

// Everything a store holds, in scan order, compared field by field.
void ExpectSameStore(const TStorage& iExpected, const TStorage& iActual, const std::string& iCase) {
  ASSERT_EQ(iActual.Count(), iExpected.Count()) << iCase;
  const auto keys = Keys(iExpected);
  ASSERT_EQ(Keys(iActual), keys) << iCase;
  for (const auto& key : keys) {
    const auto e = iExpected.GetRecord(key), a = iActual.GetRecord(key);
    ASSERT_TRUE(a) << iCase;
    for (std::int32_t f = 0; f < iExpected.DoublesCount(); ++f) {
      const double x = iExpected.DoubleValue(e, f), y = iActual.DoubleValue(a, f);
      EXPECT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << iCase << " double " << f;
    }
    for (std::int32_t f = 0; f < iExpected.StringsCount(); ++f)
      EXPECT_EQ(iActual.StringValue(a, f), iExpected.StringValue(e, f)) << iCase << " text " << f;
    EXPECT_EQ(iActual.DerivationCount(a), iExpected.DerivationCount(e)) << iCase;
  }
  EXPECT_EQ(iActual.LevelCounts(), iExpected.LevelCounts()) << iCase;
  // Every chunk's fences are the keys of every FenceStep-th record, chunks stay in bounds, and
  // every column holds exactly the chunk's records.
  const std::size_t width = iActual.Dimensions().size();
  for (std::int32_t c = 0; c < iActual.ChunksCount(); ++c) {
    const auto& chunk = iActual.Chunk(c);
    ASSERT_LE(chunk.Count, TStorage::ChunkCapacity) << iCase;
    ASSERT_EQ(chunk.Keys.size(), chunk.Count * width) << iCase;
    for (const auto& column : chunk.Doubles) ASSERT_EQ(column.size(), static_cast<std::size_t>(chunk.Count)) << iCase;
    for (const auto& column : chunk.Strings) ASSERT_EQ(column.size(), static_cast<std::size_t>(chunk.Count)) << iCase;
    if (!chunk.Derivations.empty()) {
      ASSERT_EQ(chunk.Derivations.size(), static_cast<std::size_t>(chunk.Count)) << iCase;
    }
    ASSERT_EQ(chunk.Fences.size(), (chunk.Count + TStorage::FenceStep - 1) / TStorage::FenceStep * width) << iCase;
    for (std::int32_t f = 0; f * TStorage::FenceStep < chunk.Count; ++f)
      ASSERT_TRUE(std::equal(chunk.Fences.begin() + f * width, chunk.Fences.begin() + (f + 1) * width,
                             chunk.Key(f * TStorage::FenceStep, width)))
          << iCase;
  }
}

// A store with each double rule once (Set, Sum, Count, Max, Min) and each text rule once
// (Set, Sum, Count).
TStorage MixedStorage(int iWidth) {
  return MakeStorage(iWidth, {ruSet, ruSum, ruCount, ruMax, ruMin}, {ruSet, ruSum, ruCount});
}

// Random pairs for a mixed store: some fields left out, null markers, a NaN, numbers, texts.
void RandomValues(std::mt19937& ioRandom, std::vector<TStorageDouble>& oDoubles,
                  std::vector<TStorageString>& oStrings) {
  oDoubles.clear();
  oStrings.clear();
  for (std::int32_t f = 0; f < 5; ++f) {
    if (ioRandom() % 3 == 0) continue;
    const int pick = static_cast<int>(ioRandom() % 20);
    const double value = pick == 0 ? NullDouble : (pick == 1 ? std::nan("") : pick - 7.5);
    oDoubles.push_back({f, value});
  }
  for (std::int32_t f = 0; f < 3; ++f) {
    if (ioRandom() % 2 == 0) continue;
    const int pick = static_cast<int>(ioRandom() % 6);
    oStrings.push_back({f, pick == 0 ? std::string(NullString) : "t" + std::to_string(pick)});
  }
}

// The keys appended in key order to every store, as a load does (full chunks), each with the
// same random values and every third with a derivation count.
void AppendLoaded(const std::set<Key>& iKeys, std::mt19937& ioRandom, std::initializer_list<TStorage*> iStores) {
  std::vector<TStorageDouble> doubles;
  std::vector<TStorageString> strings;
  int appended = 0;
  for (const Key& key : iKeys) {
    RandomValues(ioRandom, doubles, strings);
    for (TStorage* s : iStores) {
      const TStorageRecord record = s->AppendRecord(key);
      s->SetRecordValues(record, true, doubles, strings, false);
      if (appended % 3 == 0) s->SetDerivationCount(record, appended);
    }
    ++appended;
  }
}

// A batch stores what the same records stored one by one in the batch's order would:
// repeated keys meet by the rules in their order, keys already stored, keys before the first
// and after the last, texts, null markers, adding, and batches that overfill chunks.
TEST(StorageRecords, BatchesStoreWhatOneByOneWould) {
  struct Case {
    const char* Name;
    int Width;
    int Range;   // item numbers 1..Range on every level
    int Stored;  // records stored one by one before the batches
    int Batches;
    int BatchSize;
    bool Add;
    int Loaded = 0;  // distinct records appended in key order first, as a load does: full chunks
    // The batch is joined from this many parts, as the reader of a request's lines on several
    // threads makes it: every third part reserved first, every fifth left empty.
    int Parts = 1;
  };
  const std::vector<Case> cases{
      {"empty store, one large batch", 2, 200, 0, 1, 5000, false},
      {"many repeats of few keys", 1, 30, 0, 3, 400, false},
      // Batches this large into this many chunks are merged on several threads.
      {"batches into a filled store", 3, 40, 20000, 2, 6000, false},
      {"adding", 2, 60, 1500, 3, 2000, true},
      {"small batches", 4, 9, 3000, 40, 7, false},
      // Keys whose item numbers span more than 64 bits together are sorted as keys.
      {"keys too wide to pack", 5, 40000, 3000, 2, 5000, false},
      // Every chunk a batch lands in is full: it is cut into pieces as the batch merges, and
      // the pieces take their places in the index together.
      {"batches into full chunks of a load", 3, 60, 0, 4, 5000, false, 40000},
      {"a batch into few full chunks", 2, 40, 0, 2, 300, true, 700},
      {"batches joined from parts", 3, 50, 3000, 3, 4000, false, 0, 9},
      {"batches of repeats joined from parts, adding", 1, 40, 0, 2, 900, true, 0, 7},
  };
  for (const Case& c : cases) {
    TStorage one = MixedStorage(c.Width);
    TStorage batched = MixedStorage(c.Width);
    std::mt19937 random(c.Width * 1000 + c.Range);
    auto randomKey = [&] {
      Key key(c.Width);
      for (auto& k : key) k = static_cast<std::int32_t>(random() % c.Range) + 1;
      return key;
    };
    std::vector<TStorageDouble> doubles;
    std::vector<TStorageString> strings;
    std::set<Key> loaded;
    while (static_cast<int>(loaded.size()) < c.Loaded) loaded.insert(randomKey());
    AppendLoaded(loaded, random, {&one, &batched});
    for (int i = 0; i < c.Stored; ++i) {
      const Key key = randomKey();
      RandomValues(random, doubles, strings);
      TStorageRecord record;
      one.SetRecord(key, doubles, strings, c.Add);
      batched.SetRecord(key, doubles, strings, c.Add, nullptr, &record);
      if (i % 5 == 0) {
        one.SetDerivationCount(one.GetRecord(key), i);
        batched.SetDerivationCount(record, i);
      }
    }
    for (int b = 0; b < c.Batches; ++b) {
      std::int64_t created = 0;
      std::vector<TStorageBatch> parts(static_cast<std::size_t>(c.Parts));
      for (int p = 0; p < c.Parts; ++p) {
        const int from = c.BatchSize * p / c.Parts, to = p % 5 == 4 ? from : c.BatchSize * (p + 1) / c.Parts;
        if (p % 3 == 0)
          parts[static_cast<std::size_t>(p)].Reserve(static_cast<std::size_t>(to - from),
                                                     static_cast<std::size_t>(c.Width), 5);
        for (int i = from; i < to; ++i) {
          const Key key = randomKey();
          RandomValues(random, doubles, strings);
          created += one.SetRecord(key, doubles, strings, c.Add) ? 1 : 0;
          parts[static_cast<std::size_t>(p)].Add(key, doubles, strings);
        }
      }
      TStorageBatch& batch = parts.front();
      batch.Append(std::span<TStorageBatch>(parts).subspan(1));
      for (std::size_t p = 1; p < parts.size(); ++p) EXPECT_EQ(parts[p].Count(), 0u) << c.Name;
      EXPECT_EQ(batched.SetRecords(batch, c.Add), created) << c.Name << " batch " << b;
      EXPECT_EQ(batch.Count(), 0u) << c.Name;
      ExpectSameStore(one, batched, std::string(c.Name) + " batch " + std::to_string(b));
    }
  }
}

// Batches between point reads, single writes, deletes, prefix searches and new fields leave
// what the same records stored one by one would, and the keys of an ordered map: small
// batches scattered over a loaded store (full chunks cut), batches crowded into few chunks,
// keys before the first chunk, a key repeated within a batch and across batches, adding.
TEST(StorageRecords, BatchesAmongOtherChangesMatchOneByOneAndAnOrderedMap) {
  struct Case {
    const char* Name;
    int Width;
    int Range;   // item numbers 0..Range - 1 on every level; the loaded keys start at item 2
    int Loaded;  // distinct records appended in key order first, as a load does: full chunks
    int Steps;
    int MaxBatch;
    int Hot;  // a batch's key falls, one time in two, into the first Hot items of level 0
    bool Add;
  };
  const std::vector<Case> cases{
      {"batches scattered over a loaded store", 3, 60, 30000, 400, 90, 60, false},
      {"batches crowded into few chunks", 2, 300, 20000, 400, 60, 3, false},
      {"adding", 2, 200, 12000, 300, 40, 5, true},
      {"one level", 1, 100000, 15000, 300, 50, 2000, false},
      {"keys too wide to pack", 5, 40000, 8000, 200, 30, 40000, false},
  };
  for (const Case& c : cases) {
    TStorage one = MixedStorage(c.Width);
    TStorage batched = MixedStorage(c.Width);
    std::set<Key> reference;
    std::mt19937 random(c.Width * 7919 + c.Range);
    auto randomKey = [&](int iLow, bool iHot) {
      Key key(c.Width);
      for (auto& k : key) k = iLow + static_cast<std::int32_t>(random() % (c.Range - iLow));
      if (iHot) key[0] = static_cast<std::int32_t>(random() % c.Hot);
      return key;
    };
    std::vector<TStorageDouble> doubles;
    std::vector<TStorageString> strings;
    std::set<Key> loaded;
    while (static_cast<int>(loaded.size()) < c.Loaded) loaded.insert(randomKey(2, false));
    AppendLoaded(loaded, random, {&one, &batched});
    reference = loaded;
    TStorageBatch batch;
    for (int step = 0; step < c.Steps; ++step) {
      const std::string where = std::string(c.Name) + " step " + std::to_string(step);
      const int action = static_cast<int>(random() % 100);
      const Key key = randomKey(0, random() % 2 == 0);
      if (action < 75) {
        std::int64_t created = 0;
        const int size = 1 + static_cast<int>(random() % c.MaxBatch);
        for (int i = 0; i < size; ++i) {
          // Some records repeat a key of their batch.
          const Key k = i > 0 && random() % 8 == 0 ? key : randomKey(0, random() % 2 == 0);
          RandomValues(random, doubles, strings);
          created += one.SetRecord(k, doubles, strings, c.Add) ? 1 : 0;
          batch.Add(k, doubles, strings);
          reference.insert(k);
        }
        ASSERT_EQ(batched.SetRecords(batch, c.Add), created) << where;
        ASSERT_EQ(batched.Count(), one.Count()) << where;
      } else if (action < 83) {
        const auto a = one.GetRecord(key), b = batched.GetRecord(key);
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << where;
        if (a) {
          for (std::int32_t f = 0; f < one.DoublesCount(); ++f)
            EXPECT_EQ(batched.DoubleValue(b, f), one.DoubleValue(a, f));
          EXPECT_EQ(batched.Values(b).Strings, one.Values(a).Strings) << where;
        }
      } else if (action < 89) {
        ASSERT_EQ(batched.DeleteRecord(key), one.DeleteRecord(key)) << where;
        reference.erase(key);
      } else if (action < 94) {
        RandomValues(random, doubles, strings);
        ASSERT_EQ(batched.SetRecord(key, doubles, strings, c.Add), one.SetRecord(key, doubles, strings, c.Add))
            << where;
        reference.insert(key);
      } else if (action < 97) {
        // The first record not before a prefix of the key: the same key in both stores.
        const std::span<const std::int32_t> prefix(key.data(), 1 + random() % c.Width);
        const auto a = one.LowerBound(prefix), b = batched.LowerBound(prefix);
        ASSERT_EQ(a.Chunk == one.ChunksCount(), b.Chunk == batched.ChunksCount()) << where;
        if (a.Chunk < one.ChunksCount()) {
          ASSERT_TRUE(std::equal(one.Key(a), one.Key(a) + c.Width, batched.Key(b))) << where;
        }
      } else if (action < 98) {
        for (TStorage* s : {&one, &batched}) s->AddDouble("N" + std::to_string(step), ruSum);
      } else {
        ExpectSameStore(one, batched, where);
        ASSERT_EQ(Keys(batched), std::vector<Key>(reference.begin(), reference.end())) << where;
      }
    }
    ExpectSameStore(one, batched, c.Name);
    ASSERT_EQ(Keys(batched), std::vector<Key>(reference.begin(), reference.end())) << c.Name;
  }
}

TEST(StorageRecords, DeletingEveryRecordLeavesNoChunkAndPredicateDeletes) {
  TStorage s = MakeStorage(2);
  for (int a = 1; a <= 100; ++a)
    for (int b = 1; b <= 50; ++b) s.SetRecord(Key{a, b}, std::vector<TStorageDouble>{{0, a * 100.0 + b}}, {});
  const std::size_t width = 2;
  EXPECT_EQ(s.DeleteRecords([&](const TStorageChunk& c, std::int32_t i) { return c.Key(i, width)[1] % 2 == 0; }), 2500);
  EXPECT_EQ(s.Count(), 2500);
  EXPECT_FALSE(s.GetRecord(Key{3, 4}));
  EXPECT_EQ(s.DoubleValue(s.GetRecord(Key{3, 5}), 0), 305);
  EXPECT_TRUE(s.SetRecord(Key{3, 4}, {}, {}));
  EXPECT_EQ(s.DeleteRecords([](const TStorageChunk&, std::int32_t) { return true; }), 2501);
  EXPECT_EQ(s.ChunksCount(), 0);
  EXPECT_EQ(s.LevelCounts(), (std::vector<std::int64_t>{0, 0}));
  EXPECT_FALSE(s.GetRecord(Key{3, 5}));
  EXPECT_TRUE(s.SetRecord(Key{9, 9}, {}, {}));
  EXPECT_EQ(s.Count(), 1);
}

TEST(StorageRecords, WrongKeyWidthFindsNothing) {
  TStorage s = MakeStorage(2);
  s.SetRecord(Key{1, 1}, {}, {});
  EXPECT_FALSE(s.GetRecord(Key{1}));
  EXPECT_FALSE(s.GetRecord(Key{}));
  EXPECT_FALSE(s.DeleteRecord(Key{1, 1, 1}));
}

TEST(StorageRecords, LowerBoundOfEveryPrefixLengthAcrossChunks) {
  TStorage s = MakeStorage(3);
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    const Key k = {static_cast<std::int32_t>(random() % 40), static_cast<std::int32_t>(random() % 40),
                   static_cast<std::int32_t>(random() % 40)};
    s.SetRecord(k, {}, {});
  }
  ASSERT_GT(s.ChunksCount(), 4);
  const std::vector<Key> keys = Keys(s);
  auto position = [&](TStorageRecord r) {
    std::size_t p = 0;
    for (std::int32_t c = 0; c < r.Chunk; ++c) p += static_cast<std::size_t>(s.Chunk(c).Count);
    return p + static_cast<std::size_t>(r.Chunk < s.ChunksCount() ? r.Offset : 0);
  };
  for (int i = 0; i < 3000; ++i) {
    const std::size_t length = static_cast<std::size_t>(i % 4);
    Key prefix;
    for (std::size_t l = 0; l < length; ++l) prefix.push_back(static_cast<std::int32_t>(random() % 42) - 1);
    const auto expected = std::lower_bound(keys.begin(), keys.end(), prefix, [&](const Key& k, const Key& p) {
      return std::lexicographical_compare(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(p.size()), p.begin(),
                                          p.end());
    });
    ASSERT_EQ(position(s.LowerBound(prefix)), static_cast<std::size_t>(expected - keys.begin())) << i;
  }
}

}  // namespace
}  // namespace zelq::tables
