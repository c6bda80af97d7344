/*
 * Forwards each link command to the link list of the session and declares the command rows. A body
 * looks the list up anew through SessionLinkList and passes itself on as the request, so no list
 * pointer is held between commands.
 */
#include "ApiLink.h"

#include "zelq/formulas/LinkList.h"

namespace zelq::commands {

// ZELQ_LINK_BODY(TApiShowLink, ShowLink) becomes TApiShowLink::Body, which calls
// links->ShowLink(*this). With no list the body does nothing and writes no message itself. The
// cast to void drops the method's result on purpose, so a body cannot react to it.
#define ZELQ_LINK_BODY(Name, Method)                                                        \
  void Name::Body() {                                                                       \
    if (auto* links = ::zelq::formulas::SessionLinkList(*this)) (void)links->Method(*this); \
  }

ZELQ_LINK_BODY(TApiCreateLink, CreateLink)
ZELQ_LINK_BODY(TApiDeleteLink, DeleteLink)
ZELQ_LINK_BODY(TApiEditLink, EditLink)
ZELQ_LINK_BODY(TApiShowLink, ShowLink)
ZELQ_LINK_BODY(TApiShowLinkFields, ShowLinkFields)
ZELQ_LINK_BODY(TApiShowLinks, ShowLinks)

// The link words, one row each (listed in the order SHOW COMMANDS shows them).
std::vector<TCommandDeclaration> LinkCommands() {
  // The three writing rows list cnAdmin, the three showing rows do not. LINK has no ppUpper in
  // CREATE LINK, where the name is new, but has it in the other rows that take LINK. NAME in EDIT
  // LINK is not needed, so captions can be edited without it.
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
