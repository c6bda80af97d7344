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

using TCommandFactory = std::unique_ptr<TCommand> (*)(TCommandFormat);

struct TCommandEntry {
  const char* Name;   // the command's words with blanks, as SHOW COMMANDS lists them
  const char* Group;  // the group SHOW COMMANDS shows
  bool Listed;        // whether SHOW COMMANDS lists it
  TCommandFactory Create;
};

// Replaces the table; the entries keep their order, which is the order of SHOW COMMANDS.
void RegisterCommands(std::vector<TCommandEntry> iEntries);
const std::vector<TCommandEntry>& CommandEntries();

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

// Makes a factory for a command class: &MakeCommand<TApiPing>.
template <typename T>
std::unique_ptr<TCommand> MakeCommand(TCommandFormat iFormat) {
  return std::make_unique<T>(iFormat);
}

}  // namespace zelq::core
