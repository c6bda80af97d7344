#pragma once
// What the files of this folder share and nobody else needs.
#include <cstdint>
#include <string>

#include "zelq/access/User.h"
#include "zelq/core/Command.h"

namespace zelq::dimensions {

// The running command's user as this server's user list knows it; null for none.
inline const access::TUser* CommandUser(core::TCommand& iCommand) {
  return dynamic_cast<const access::TUser*>(iCommand.User().get());
}

// The right TDimensionList::RouteDimension checks on the dimension it finds.
enum TCheck { ckNoCheck, ckReadCheck, ckWriteCheck };

// The first field of the permission answers: whom the record is about.
inline constexpr core::TReplySchema kRoleField({{"Role", core::fkString}});
inline constexpr core::TReplySchema kUserField({{"User", core::fkString}});

// An option line's integer: 0 when the text is no number.
inline std::int32_t IntegerValue(std::string_view iText) {
  std::int32_t n = 0;
  return core::TryTextToInt(core::Trim(iText), n) ? n : 0;
}

}  // namespace zelq::dimensions
