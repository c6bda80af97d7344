#pragma once
// What a command word is, as data: one row per word, written beside its handler class and
// read alike by the command table, the check of a request, SHOW COMMANDS, SHOW COMMAND and
// the tests. Rows are built once, before the table is filled, and never change after; a
// command object points at the row it was made from. Any thread may read a row.
//
//   {"DELETE TABLE", "Table", kListed, dlWrite, ckWrite, {cnAdmin, cnDatabase, cnUID},
//    {{"TABLE", pkString, {ppNeeded, ppUpper}}}, &MakeCommand<TApiDeleteTable>}
//
// A word that needs a session gets its UID parameter first without writing it; runs of
// parameters that many words declare alike (the ten captions) are groups written once.
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "zelq/core/CommandParameter.h"
#include "zelq/core/CommandServices.h"
#include "zelq/core/Set.h"
#include "zelq/core/UnexpectedErrors.h"

namespace zelq::core {

enum TDatabaseLock { dlNone, dlRead, dlWrite };
enum TCommandNeed { cnAdmin, cnDatabase, cnDesigner, cnSys, cnUID };
using TCommandNeeded = TSet<TCommandNeed>;
enum TCommandFormat { cfTCP, cfJSON };

class TCommand;
struct TCommandDeclaration;
using TCommandHandler = std::unique_ptr<TCommand> (*)(const TCommandDeclaration&, TCommandFormat);

// A run of parameters declared alike by many words.
struct TParameterGroup {
  std::vector<TCommandParameter> Items;
};
// iPrefix1 .. iPrefixN, all of one kind and properties (CAPTION1 .. CAPTION10).
TParameterGroup NumberedParameters(std::string_view iPrefix, int iCount, TParameterKind iKind,
                                   TParameterProperties iProperties);

// One entry of a row's parameter list: a parameter or a whole group.
class TParameterPiece {
public:
  TParameterPiece(const char* iName, TParameterKind iKind, TParameterProperties iProperties = {})
      : FOne(iName, iKind, iProperties) {}
  TParameterPiece(const TParameterGroup& iGroup) : FGroup(&iGroup) {}  // NOLINT: a group stands where a parameter may
  void AppendTo(std::vector<TCommandParameter>& ioList) const;

private:
  TCommandParameter FOne;
  const TParameterGroup* FGroup = nullptr;
};

struct TCommandDeclaration {
  TCommandDeclaration(const char* iName, const char* iGroup, bool iListed, TDatabaseLock iLock, TCommandKind iKind,
                      TCommandNeeded iNeeds, std::initializer_list<TParameterPiece> iParameters,
                      TCommandHandler iHandler, TUnexpectedID iErrorID = ueNone);

  const char* Name;   // the command's words with blanks, as SHOW COMMANDS lists them
  const char* Group;  // the group SHOW COMMANDS shows
  bool Listed;        // whether SHOW COMMANDS lists it
  TDatabaseLock Lock;
  TCommandKind Kind;
  TCommandNeeded Needs;
  std::vector<TCommandParameter> Parameters;  // in declared order, UID first when a session is needed
  TCommandHandler Handler;
  TUnexpectedID ErrorID;  // the unexpected-error id of an exception escaping the word's body

  // A new command of this word, owned by the caller.
  std::unique_ptr<TCommand> Create(TCommandFormat iFormat) const;
  const TCommandParameter* FindParameter(std::string_view iName) const;
};

inline constexpr bool kListed = true;
inline constexpr bool kUnlisted = false;

}  // namespace zelq::core
