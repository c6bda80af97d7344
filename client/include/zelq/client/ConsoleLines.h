#pragma once
// The command console's texts that need no window: the request templates its database tree
// offers for a node, the parameter list of a command, the console's number format. Pure
// functions; any thread may call them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelq/client/TextHelpers.h"

namespace zelq::client {

// The sixteen node kinds of the database tree that the console's pop-up menu serves: the ten
// object kinds and the six group headers.
bool IsConsoleNodeKind(std::string_view iKind);
// A group header ("Header…"): never inserted as a name.
bool IsHeaderNodeKind(std::string_view iKind);

// The pop-up entries in menu order: "New", "Edit", "Clean", "Empty", "Delete", "Items",
// "Records", "Summary", "Run".
const std::vector<std::string>& ConsoleTemplateItems();
// The template of an entry for a node of that kind, its lines ended by CR LF; iName is the
// node's name, iOwner its owner, iOwnerOwner its owner's owner. Empty when the entry is not
// offered for the kind (exact kind names).
std::string ConsoleTemplate(std::string_view iItem, std::string_view iKind, std::string_view iName,
                            std::string_view iOwner, std::string_view iOwnerOwner);

// One parameter of a command as SHOW COMMAND lists it.
struct TCommandParameter {
  std::string Parameter;
  std::string Properties;
};
// The command's name, then one "NAME=" line a parameter, "[Needed]" behind it when its
// properties hold "Needed" (any case); every line ended by CR LF.
std::string CommandParameterText(std::string_view iCommand, const std::vector<TCommandParameter>& iParameters);
// "SHOW COMMAND", a line break, "COMMAND=[name]".
std::string ShowCommandText(std::string_view iCommand);

// "#,##0" for no entry or "0", else "#,##0." and as many "0" as the entry says.
std::string DecimalPlacesFormat(std::string_view iEntry);

}  // namespace zelq::client
