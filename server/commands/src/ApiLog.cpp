#include "ApiLog.h"

namespace zelq::commands {

TApiEnableLog::TApiEnableLog(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

ZELQ_PENDING_RUN(TApiEnableLog)

TApiDisableLog::TApiDisableLog(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlWrite);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

ZELQ_PENDING_RUN(TApiDisableLog)

TApiShowLog::TApiShowLog(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

ZELQ_PENDING_RUN(TApiShowLog)

TApiShowLogDirectory::TApiShowLogDirectory(TCommandFormat iFormat) : TCommand(iFormat) {
  SetDatabaseLock(dlNone);
  SetKind(ckSystem);
  SetNeeded({cnSys, cnUID});
}

ZELQ_PENDING_RUN(TApiShowLogDirectory)

}  // namespace zelq::commands
