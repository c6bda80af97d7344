/*
 * Tests a cache that keeps the number and text found for a lookup key, by itself and against a
 * real store. Load takes the store's present change count while Save takes none, so a result is
 * saved under the count that the last Load handed over: first Load, then Save on a miss. The tests
 * cover hits, misses after the store changes, and the limit on entries.
 */
#include "zelq/formulas/VisualLookupCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zelq/tables/Storage.h"

namespace zelq::formulas {
namespace {

// The cache keeps the change count of the looked-up store: every write or removal of
// records during the run makes the results found before it stale.
TEST(VisualLookupCacheTest, StoreChangesDuringTheRunDropTheResults) {
  tables::TStorage store;
  store.AddDimension(1);
  store.AddDouble("Price");
  const std::vector<std::int32_t> north{1}, south{2};
  store.SetRecord(north, std::vector<tables::TStorageDouble>{{0, 5.0}}, {});

  TVisualLookupCache cache;
  double number = 0.0;
  std::string text;
  EXPECT_FALSE(cache.Load("North", store.Changes(), number, text));
  cache.Save("North", 5.0, "five");
  ASSERT_TRUE(cache.Load("North", store.Changes(), number, text));
  EXPECT_EQ(number, 5.0);
  EXPECT_EQ(text, "five");
  EXPECT_FALSE(cache.Load("north", store.Changes(), number, text)) << "keys compare with case";

  const auto unchanged = store.Changes();
  store.SetRecord(south, std::vector<tables::TStorageDouble>{{0, 7.0}}, {});
  EXPECT_NE(store.Changes(), unchanged);
  EXPECT_FALSE(cache.Load("North", store.Changes(), number, text));
  // One Load with a new count empties the whole cache, not just the entry asked for.
  EXPECT_EQ(cache.Count(), 0u);

  // Removals and single values count as changes too.
  for (const auto& change : std::vector<std::function<void()>>{
           [&] { store.SetDoubleValue(store.GetRecord(north), 0, 9.0); }, [&] { store.DeleteRecord(south); },
           [&] { store.DeleteRecords([](const tables::TStorageChunk&, std::int32_t) { return false; }); },
           [&] { store.Clear(); }}) {
    // The failed Load that ended the previous pass has already moved the cache to the new count,
    // so this Save is fresh again.
    cache.Save("North", 1.0, "");
    ASSERT_TRUE(cache.Load("North", store.Changes(), number, text));
    change();
    EXPECT_FALSE(cache.Load("North", store.Changes(), number, text));
  }
}

TEST(VisualLookupCacheTest, AFullCacheStartsAgainEmpty) {
  TVisualLookupCache cache;
  double number = 0.0;
  std::string text;
  for (std::size_t i = 0; i < TVisualLookupCache::Capacity; ++i) cache.Save(std::to_string(i), 1.0, "");
  EXPECT_EQ(cache.Count(), TVisualLookupCache::Capacity);
  cache.Save("last", 2.0, "");
  EXPECT_EQ(cache.Count(), 1u);
  // No Load came before these Saves, so a hit with 0 needs a new cache to start at change count 0.
  EXPECT_TRUE(cache.Load("last", 0, number, text));
  EXPECT_FALSE(cache.Load("0", 0, number, text));
}

}  // namespace
}  // namespace zelq::formulas
