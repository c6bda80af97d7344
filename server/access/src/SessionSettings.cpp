#include "zelq/access/SessionSettings.h"

namespace zelq::access {

void TSessionSettings::SetAutoDisconnect(int iMinutes) {
  // Like the control file's setting: a value out of range means the default.
  if (iMinutes < kMinAutoDisconnect || iMinutes > kMaxAutoDisconnect) iMinutes = kDefaultAutoDisconnect;
  FAutoDisconnect.store(iMinutes, std::memory_order_relaxed);
}

}  // namespace zelq::access
