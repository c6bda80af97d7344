#include "ApiLink.h"

namespace zelq::commands {

ZELQ_PENDING_BODY(TApiCreateLink)
ZELQ_PENDING_BODY(TApiDeleteLink)
ZELQ_PENDING_BODY(TApiEditLink)
ZELQ_PENDING_BODY(TApiShowLink)
ZELQ_PENDING_BODY(TApiShowLinkFields)
ZELQ_PENDING_BODY(TApiShowLinks)

// The link words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> LinkCommands() {
  return {
      {"CREATE LINK", "Link", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"DERIVATION", pkBoolean, {ppUnique}}, {"DESTINATION", pkString, {ppBrackets, ppNeeded, ppUpper}},
        {"FIELD", pkString, {ppUpper}}, {"FIXED", pkString, {ppUpper}},
        {"LINK", pkString, {ppBrackets, ppNeeded, ppUnique}}, {"SOURCE", pkString, {ppBrackets, ppNeeded, ppUpper}},
        {"SUM", pkString, {ppUpper}}},
       &MakeCommand<TApiCreateLink>},
      {"DELETE LINK", "Link", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {{"LINK", pkString, {ppNeeded, ppUpper}}},
       &MakeCommand<TApiDeleteLink>},
      {"EDIT LINK", "Link", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
       {Captions(), {"LINK", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}},
        {"NAME", pkString, {ppBrackets, ppUnique}}},
       &MakeCommand<TApiEditLink>},
      {"SHOW LINK", "Link", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"LINK", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowLink>},
      {"SHOW LINK FIELDS", "Link", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"LINK", pkString, {ppBrackets, ppNeeded, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowLinkFields>},
      {"SHOW LINKS", "Link", kListed, dlRead, ckRead, {cnDatabase, cnUID},
       {{"FIND", pkString, {ppUnique, ppUpper}}, {"MAXRECORDS", pkInteger, {ppUnique}},
        {"FILTER", pkString, {ppObsolete, ppUnique, ppUpper}}},
       &MakeCommand<TApiShowLinks>},
  };
}

}  // namespace zelq::commands
