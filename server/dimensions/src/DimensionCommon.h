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

// The first field of the permission answers: whom the record is about.
inline constexpr core::TReplySchema kRoleField({{"Role", core::fkString}});
inline constexpr core::TReplySchema kUserField({{"User", core::fkString}});

// An option line's integer: 0 when the text is no number.
inline std::int32_t IntegerValue(std::string_view iText) {
  std::int32_t n = 0;
  return core::TryTextToInt(core::Trim(iText), n) ? n : 0;
}

// FIND (or the older FILTER; the later line wins), MAXRECORDS (default 500000, 0 or less
// no limit) and STARTRECORD of the listing commands.
struct TListingOptions {
  std::string Find;
  std::int32_t MaxRecords = 500000;
  std::int32_t StartRecord = 0;
};
inline TListingOptions ReadListingOptions(core::TCommand& iCommand) {
  TListingOptions r;
  auto& input = iCommand.Input();
  for (std::size_t i = 1; i < input.Count(); ++i) {
    const std::string name = core::LineName(input[i]);
    if (name == "FIND" || name == "FILTER")
      r.Find = core::LineValue(input[i]);
    else if (name == "MAXRECORDS")
      r.MaxRecords = IntegerValue(core::LineValue(input[i]));
    else if (name == "STARTRECORD")
      r.StartRecord = IntegerValue(core::LineValue(input[i]));
  }
  return r;
}

}  // namespace zelq::dimensions
