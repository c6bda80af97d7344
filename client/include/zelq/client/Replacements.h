#pragma once
// Replacement lists of the worksheet's non-visual components: lines "name<separator>value" that
// turn a component's command, SQL or mail text into the one it runs. There is no placeholder
// syntax: a name is any text, found anywhere (also inside words), without regard to case (only
// a to z are folded). Pure functions of their arguments; any thread may call them.
//
// Three ways to apply a list, one for each kind of target:
// - ApplyReplaces puts the values into the text (mail texts, previews);
// - CommandReplaces does the same for a server command but refuses a value that would add a
//   line to the request (CR, LF or another control character but TAB);
// - BindReplaces leaves the values out of SQL altogether: each name found outside quotes,
//   brackets and comments becomes a "?" parameter, so a value can never change the statement.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/client/TextHelpers.h"

namespace zelq::client {

// "=" separates name and value in every list but the mail's, which uses a TAB.
inline constexpr char kReplaceSeparator = '=';
inline constexpr char kMailReplaceSeparator = '\t';

struct TReplacement {
  std::string Name;
  std::string Value;
  bool operator==(const TReplacement&) const = default;
};
using TReplacements = std::vector<TReplacement>;

// The usable lines of a list in order: the name is what comes before the first separator, the
// value all after it, neither trimmed. A line without the separator, or with nothing before it,
// changes nothing and is left out. A CR ending a line (a list read with LF breaks) is dropped.
TReplacements ParseReplaces(const TStringArray& iLines, char iSeparator = kReplaceSeparator);
// The same of a whole list text (lines cut at CR LF, LF or CR).
TReplacements ParseReplacesText(std::string_view iText, char iSeparator = kReplaceSeparator);
// One line of a list as the Replaces dialog writes it.
std::string ReplaceLine(std::string_view iName, std::string_view iValue, char iSeparator = kReplaceSeparator);

// Each replacement in order replaces every occurrence of its name in the result so far by its
// value. A value is not searched again by its own line, but later lines work on what earlier
// ones produced, so a value may hold the name of a later replacement.
std::string ApplyReplaces(std::string_view iText, const TReplacements& iReplaces);
// The second form: the lines joined, each followed by CR LF, then replaced.
std::string ApplyReplaces(const TStringArray& iLines, const TReplacements& iReplaces);

// ApplyReplaces for a server command. When a replacement that takes part holds a control
// character other than TAB in its value, the result is empty and oRefused names it: the caller
// must send nothing ("Replacement "%S" holds a line break."). A replacement whose name does not
// occur is not looked at.
std::optional<std::string> CommandReplaces(std::string_view iText, const TReplacements& iReplaces,
                                           std::string& oRefused);

// SQL with its replacements as parameters: Sql holds "?" where a name was found and Values the
// values in the order of the markers. Names are searched only outside '…' and "…" strings
// (doubled quotes stay inside), […] and `…` names, -- line and /* */ block comments; what a
// replacement found is a parameter that later lines cannot search into.
struct TBoundSql {
  std::string Sql;
  TStringArray Values;
};
TBoundSql BindReplaces(std::string_view iSql, const TReplacements& iReplaces);

}  // namespace zelq::client
