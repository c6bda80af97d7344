#pragma once
// The one place that turns a request's first line into a command object. The command
// classes live in a higher layer, which fills the table once at start-up (before any
// request is served); afterwards the table is only read, from any thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelq/core/Command.h"

namespace zelq::core {

// The rows of the table; SHOW COMMANDS and the tests read them as they stand.
using TCommandEntry = TCommandDeclaration;

// Replaces the table: the listed words in the order given, which is the order of SHOW
// COMMANDS, then the unlisted ones by word. Rows of an earlier table are kept, since a
// command made from one may still be running.
void RegisterCommands(std::vector<TCommandDeclaration> iEntries);
const std::vector<TCommandDeclaration>& CommandEntries();
// The row of a word, however its blanks and case are written, or null.
const TCommandDeclaration* FindCommand(std::string_view iName);

// A new command for the line, owned by the caller, or null when no word matches.
std::unique_ptr<TCommand> CreateCommand(std::string_view iName, TCommandFormat iFormat);
// The command that answers a first line matching no word.
std::unique_ptr<TCommand> CreateUnknownCommand(TCommandFormat iFormat);

std::string CommandKindToText(TCommandKind iKind);
std::string CommandNeedsToText(TCommandNeeded iNeeds);
std::string ParameterKindToText(TParameterKind iKind);
std::string ParameterPropertiesToText(TParameterProperties iProperties);

void ShowCommandList(TCommand& iCommand);
void ShowCommandParameters(TCommand& iCommand);

// The handler of a row: a new object of the word's class, &MakeCommand<TApiPing>.
template <typename T>
std::unique_ptr<TCommand> MakeCommand(const TCommandDeclaration& iDeclaration, TCommandFormat iFormat) {
  return std::make_unique<T>(iDeclaration, iFormat);
}

}  // namespace zelq::core
