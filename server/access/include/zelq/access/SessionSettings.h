#pragma once
// What log-on and the session check take from the main server's settings. The start-up
// fills it from the control file before the first request is served; afterwards only
// AutoDisconnect may change (the settings window), the functions stay as they were set.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "zelq/access/PamLogon.h"

namespace zelq::access {

// The pause before a refused log-on is answered: the first, and the most that repeated
// failures for one user name or from one address grow it to.
inline constexpr std::chrono::milliseconds kRefusedLogonDelay{500};
inline constexpr std::chrono::milliseconds kMaxRefusedLogonDelay{30000};

struct TSessionSettings {
  static constexpr int kMinAutoDisconnect = 5;
  static constexpr int kMaxAutoDisconnect = 10080;
  static constexpr int kDefaultAutoDisconnect = 240;

  // Minutes a session may stay unused, 5 to 10080; other values give 240.
  void SetAutoDisconnect(int iMinutes);
  int AutoDisconnect() const { return FAutoDisconnect.load(std::memory_order_relaxed); }

  // Whether a password is the server's Sys password (kept by the main server as a hash).
  // Unset: nobody logs on as Sys.
  std::function<bool(const std::string&)> CheckSysPassword;
  // Log-on of users with a domain. Unset: domain users cannot log on.
  std::shared_ptr<IDomainLogon> DomainLogon;

private:
  std::atomic<int> FAutoDisconnect{kDefaultAutoDisconnect};
};

}  // namespace zelq::access
