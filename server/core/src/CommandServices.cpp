#include "zelq/core/CommandServices.h"

#include <atomic>

namespace zelq::core {

namespace {
std::atomic<ISessionDirectory*> GSessions{nullptr};
std::atomic<ICommandLog*> GLog{nullptr};
}  // namespace

void SetSessionDirectory(ISessionDirectory* iDirectory) { GSessions = iDirectory; }
ISessionDirectory* SessionDirectory() { return GSessions; }
void SetCommandLog(ICommandLog* iLog) { GLog = iLog; }
ICommandLog* CommandLog() { return GLog; }

}  // namespace zelq::core
