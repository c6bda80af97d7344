#include "zelq/tables/TableStorage.h"

#include <gtest/gtest.h>

#include "TestVisual.h"

namespace zelq::tables {
namespace {

using Key = std::vector<std::int32_t>;

// A formula graph that writes D0 * 2 into D1 and records its runs.
struct RecordingVisual : TTestVisual {
  explicit RecordingVisual(std::vector<std::string>& iCalls)
      : TTestVisual([&iCalls](TTableStorage& s, TStorageRecord r, bool iNew) {
          iCalls.push_back(iNew ? "visual new" : "visual");
          if (s.DoublesCount() > 1) s.SetDoubleValue(r, 1, s.DoubleValue(r, 0) * 2);
        }) {}
};

// Records what the storing sequence asks of links and the formula graph, in order.
struct RecordingHooks : TTableStorageHooks {
  std::vector<std::string> Calls;
  bool SourceLinks = true;
  // The store's formula graph, recording into the same calls.
  void Attach(TTableStorage& s) { s.SetVisual(std::make_unique<RecordingVisual>(Calls)); }
  void PullDestinationLinks(TTableStorage& s, const void* iLink, std::span<const std::int32_t>,
                            TStorageRecord r) override {
    Calls.push_back(std::string("pull") + (iLink ? " via link" : ""));
    s.SetDoubleValue(r, 0, s.DoubleValue(r, 0) + 100);
  }
  std::int32_t SourceLinksCount(const TTableStorage&) const override { return SourceLinks ? 1 : 0; }
  void PushSourceLinks(TTableStorage&, const void*, std::span<const std::int32_t>, const TStorageValues& d,
                       int iMode) override {
    std::string call = "push " + std::to_string(iMode);
    for (double v : d.Doubles) call += " " + std::to_string(static_cast<int>(v));
    Calls.push_back(call);
  }
  void MoveField(TTableStorage&, TTableFieldKind k, std::int32_t f, std::int32_t t) override {
    Calls.push_back("move " + std::to_string(k) + " " + std::to_string(f) + ">" + std::to_string(t));
  }
  void DeleteFields(TTableStorage&, TTableFieldKind k, std::span<const std::int32_t> i) override {
    Calls.push_back("delete " + std::to_string(k) + " x" + std::to_string(i.size()));
  }
};

TEST(TableStorage, StoringSequencePullsRunsTheGraphAndPushesTheDifference) {
  RecordingHooks hooks;
  TTableStorage s(&hooks);
  hooks.Attach(s);
  s.AddDimension(1000);
  s.CreateDoubles({"A", "B"});
  EXPECT_TRUE(s.SetTableRecord(Key{1}, std::vector<TStorageDouble>{{0, 5}}, {}));
  // New: the link's value first (100 + 5), then the graph (B = 210), then the whole change.
  EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"pull", "visual new", "push 1 105 210"}));
  hooks.Calls.clear();
  // The same values again: still the graph, and a difference of zeros with mode 0.
  EXPECT_FALSE(s.SetTableRecord(Key{1}, std::vector<TStorageDouble>{{0, 105}}, {}));
  EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"visual", "push 0 0 0"}));
  hooks.Calls.clear();
  // Through a link: that link is named to the hooks, which pass nothing back through it.
  const int link = 0;
  s.SetTableRecord(Key{2}, {}, {}, false, &link);
  EXPECT_EQ(hooks.Calls.front(), "pull via link");
  hooks.Calls.clear();
  hooks.SourceLinks = false;
  s.SetTableRecord(Key{1}, std::vector<TStorageDouble>{{0, 1}}, {});
  EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"visual"}));
}

TEST(TableStorage, StructureChangesKeepRecordsAndTellTheHooks) {
  RecordingHooks hooks;
  TTableStorage s(&hooks);
  hooks.Attach(s);
  s.AddDimension(1000);
  s.AddDimension(1001);
  s.CreateDoubles({"A", "B", "C"});
  s.CreateStrings({"T"});
  EXPECT_FALSE(s.MoveTableDouble(true, 0));   // first up
  EXPECT_FALSE(s.MoveTableDouble(false, 2));  // last down
  EXPECT_TRUE(s.MoveTableDimension(false, 0));
  EXPECT_EQ(s.Dimensions(), (std::vector<std::int32_t>{1001, 1000}));
  s.SetTableRecord(Key{1, 1}, std::vector<TStorageDouble>{{0, 1}, {2, 3}}, std::vector<TStorageString>{{0, "t"}});
  EXPECT_FALSE(s.MoveTableDimension(false, 0));  // not with records
  hooks.Calls.clear();
  EXPECT_TRUE(s.MoveTableDouble(false, 1));
  const auto r = s.GetRecord(Key{1, 1});
  EXPECT_EQ(s.Doubles()[2].Name, "B");
  EXPECT_EQ(s.DoubleValue(r, 1), 3);
  EXPECT_EQ(s.DoubleValue(r, 2), 202);  // A took 100 from the link, B = 2 A from the graph
  s.DeleteTableDoubles(std::vector<std::int32_t>{});
  EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"move 1 1>2"}));  // no index: no graph run
  s.DeleteTableDoubles(std::vector<std::int32_t>{1});
  EXPECT_EQ(hooks.Calls, (std::vector<std::string>{"move 1 1>2", "delete 1 x1", "visual"}));
  EXPECT_EQ(s.DoublesCount(), 2);
  s.CreateDoubles({"D"});
  EXPECT_EQ(s.DoubleValue(s.GetRecord(Key{1, 1}), 2), 0.0);
  EXPECT_EQ(s.StringValue(s.GetRecord(Key{1, 1}), 0), "t");
}

TEST(TableStorage, InitVisualRunsEveryRecordAsAChange) {
  RecordingHooks hooks;
  TTableStorage s(&hooks);
  hooks.Attach(s);
  s.AddDimension(1000);
  s.CreateDoubles({"A", "B"});
  for (int i = 1; i <= 3; ++i) s.SetRecord(Key{i}, std::vector<TStorageDouble>{{0, i * 1.0}}, {});
  s.InitVisual();
  EXPECT_EQ(hooks.Calls,
            (std::vector<std::string>{"visual", "push 0 0 2", "visual", "push 0 0 4", "visual", "push 0 0 6"}));
}

}  // namespace
}  // namespace zelq::tables
