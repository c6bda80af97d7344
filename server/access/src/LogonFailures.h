#pragma once
// Private to this layer: the counts of refused log-ons of one server's session list.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

#include "zelq/access/SessionSettings.h"

namespace zelq::access {

// A refused log-on is answered only after a pause, so that passwords cannot be tried
// quickly. The listener holds the reply back on a timer, so no thread waits for it. The
// pause is counted per user name and per client address, not per connection: after a few
// failures it doubles with each further one, up to a cap, so that many connections guess no
// faster than one. A success resets both counts; a quiet spell forgets them. An unknown user
// counts like a wrong password, so the two stay alike.
constexpr int kFailuresAtFirstDelay = 5;
constexpr auto kForgetFailures = std::chrono::minutes(15);
constexpr std::size_t kMaxFailureEntries = 100000;

class TLogonFailures {
public:
  std::chrono::milliseconds Fail(const std::string& iUser, const std::string& iAddress) {
    std::lock_guard lock(FMutex);
    const auto now = std::chrono::steady_clock::now();
    int count = Count(FAddresses, iAddress, now);
    if (!iUser.empty()) count = std::max(count, Count(FUsers, iUser, now));
    const int doublings = std::min(count - kFailuresAtFirstDelay, 16);
    if (doublings <= 0) return kRefusedLogonDelay;
    return std::min(kRefusedLogonDelay * (1 << doublings), kMaxRefusedLogonDelay);
  }

  void Succeed(const std::string& iUser, const std::string& iAddress) {
    std::lock_guard lock(FMutex);
    FUsers.erase(iUser);
    FAddresses.erase(iAddress);
  }

private:
  struct TEntry {
    int Count = 0;
    std::chrono::steady_clock::time_point Last;
  };
  using TMap = std::unordered_map<std::string, TEntry>;

  static int Count(TMap& ioMap, const std::string& iKey, std::chrono::steady_clock::time_point iNow) {
    if (ioMap.size() >= kMaxFailureEntries) {
      // Many names or addresses at once: the stale ones go first, then all; the other map
      // still counts what this one forgot.
      std::erase_if(ioMap, [&](const auto& e) { return iNow - e.second.Last > kForgetFailures; });
      if (ioMap.size() >= kMaxFailureEntries) ioMap.clear();
    }
    TEntry& entry = ioMap[iKey];
    if (entry.Count > 0 && iNow - entry.Last > kForgetFailures) entry.Count = 0;
    entry.Count = std::min(entry.Count + 1, 1000);
    entry.Last = iNow;
    return entry.Count;
  }

  std::mutex FMutex;
  TMap FUsers;
  TMap FAddresses;
};

}  // namespace zelq::access
