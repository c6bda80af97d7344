#pragma once
// TVisualLookupCache: the results a Lookup item has computed, by the key of its filter.
// The rows of a query or the records of a step repeat the same combinations of items, so
// the records of the looked-up table are walked once per combination. Two bounds keep it
// sound and small: it holds at most Capacity entries (full, it starts again empty), and it
// remembers the change count of the looked-up store when it was filled, so that a write
// into that store during the run (the command's own records, a link) drops every result.
//
// Owner and threads: one Lookup item owns it; used by the thread running the visual only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zelq::formulas {

class TVisualLookupCache {
public:
  static constexpr std::size_t Capacity = 65536;

  // True with the stored double and text when the key (exact, case matters) was saved
  // since the store last changed; a changed store empties the cache first.
  bool Load(std::string_view iKey, std::uint64_t iChanges, double& oDouble, std::string& oString) {
    if (iChanges != FChanges) {
      FList.clear();
      FChanges = iChanges;
    }
    const auto found = FList.find(std::string(iKey));
    if (found == FList.end()) {
      oDouble = 0.0;
      oString.clear();
      return false;
    }
    oDouble = found->second.Double;
    oString = found->second.String;
    return true;
  }
  // After a failed Load of the same key and change count.
  void Save(std::string_view iKey, double iDouble, std::string iString) {
    if (FList.size() >= Capacity) FList.clear();
    FList.insert_or_assign(std::string(iKey), TEntry{iDouble, std::move(iString)});
  }
  void Clear() { FList.clear(); }
  std::size_t Count() const { return FList.size(); }

private:
  struct TEntry {
    double Double = 0.0;
    std::string String;
  };
  std::unordered_map<std::string, TEntry> FList;
  std::uint64_t FChanges = 0;
};

}  // namespace zelq::formulas
