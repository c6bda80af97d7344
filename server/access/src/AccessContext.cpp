/*
 * Attaches its session list to the server context on construction and detaches it before databases
 * and sessions are cleared.
 */
#include "zelq/access/AccessContext.h"

#include "zelq/access/User.h"
#include "zelq/core/DatabaseList.h"

namespace zelq::access {

TAccessContext::TAccessContext() {
  SetSessionDirectory(&FConnections);
  RegisterUserDatabaseParts(*this);
}

TAccessContext::~TAccessContext() {
  SetSessionDirectory(nullptr);
  Databases().Clear();
  FConnections.Clear();
}

}  // namespace zelq::access
