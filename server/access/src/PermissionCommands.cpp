/*
 * Helps the permission commands to pick the user or role list and to read the PERMISSION value.
 */
#include "zelq/access/PermissionCommands.h"

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::access {

// Both branches are cast to the common base, as the conditional needs one type; a null list stays
// null.
core::TIdentifierListBase* MemberListOf(const core::TDatabase& iDatabase, bool iUsers) {
  return iUsers ? static_cast<core::TIdentifierListBase*>(UserListOf(iDatabase))
                : static_cast<core::TIdentifierListBase*>(RoleListOf(iDatabase));
}

// Writes the error reply itself, so callers just stop on false. oPermission may then hold an
// invalid value.
bool ReadPermissionValue(core::TCommand& iCommand, TPermissionLevels iLevels, TPermission& oPermission) {
  const std::string text = iCommand.Value("PERMISSION");
  if (core::Trim(text).empty()) {
    iCommand.Output().Error(errors::kPermissionIsEmpty);
    return false;
  }
  oPermission = iLevels == plRun ? TextToRunPermission(text) : TextToReadWritePermission(text);
  const bool valid = oPermission == pmNone ||
                     (iLevels == plRun ? oPermission == pmRun : oPermission == pmRead || oPermission == pmWrite);
  if (!valid) {
    iCommand.Output().Error(errors::kInvalidPermission);
    iCommand.Output().Value("Permission", text);
  }
  return valid;
}

}  // namespace zelq::access
