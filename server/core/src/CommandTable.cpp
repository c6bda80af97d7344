/*
 * Holds the process's one table of command declarations, finds and creates commands through it,
 * and describes them as text and records. RegisterCommands replaces the entries and rebuilds the
 * index that FindCommand searches; CreateCommand and ShowCommandParameters both go through
 * FindCommand. Registration takes no lock, so it has to be finished before other threads look
 * commands up.
 */
#include "zelq/core/CommandTable.h"

#include <algorithm>
#include <unordered_map>

#include "zelq/base/ErrorTexts.h"
#include "zelq/core/TextHelpers.h"

namespace zelq::core {

namespace {

struct TTable {
  std::vector<TCommandDeclaration> Entries;
  std::unordered_map<std::string, std::size_t> Index;  // normalised word -> entry
  // Former entry lists are kept, not freed, so that declaration pointers given out by FindCommand
  // stay valid after a new registration. Moving a vector leaves its elements at their addresses.
  std::vector<std::vector<TCommandDeclaration>> Retired;
};

TTable& Table() {
  // Built on first use, so code that runs during static initialisation can already reach it.
  static TTable table;
  return table;
}

// Answers a first line that names no command.
class TApiUnknown : public TCommand {
public:
  using TCommand::TCommand;

protected:
  void Body() override {
    // The first line is named back as it was sent, but a session id is never echoed: when
    // the request starts with its UID line, the first other line is the one named; a
    // password line is named without its value.
    const std::string* first = nullptr;
    for (const auto& l : Input().Lines())
      if (!SameText(Trim(LineName(l)), "UID")) {
        first = &l;
        break;
      }
    // No lines at all, or UID lines only, count as an empty command.
    if (!first) {
      Output().Error(errors::kEmptyCommand);
    } else {
      Output().Error(errors::kUnknownCommand);
      Output().Value("Command", ShownLine(*first));
    }
  }
};

}  // namespace

void RegisterCommands(std::vector<TCommandDeclaration> iEntries) {
  TTable& t = Table();
  // Listed entries move to the front in the order given and unlisted ones follow sorted by name:
  // listed B, unlisted Z, listed A, unlisted C become B, A, C, Z.
  std::stable_partition(iEntries.begin(), iEntries.end(), [](const TCommandDeclaration& e) { return e.Listed; });
  // When every entry is listed this is the end, and the sort below has nothing to do.
  const auto unlisted = std::find_if(iEntries.begin(), iEntries.end(), [](const TCommandDeclaration& e) { return !e.Listed; });
  std::stable_sort(unlisted, iEntries.end(), [](const TCommandDeclaration& a, const TCommandDeclaration& b) {
    return std::string_view(a.Name) < std::string_view(b.Name);
  });
  // The old entries must be moved away before the assignment below, which would otherwise destroy
  // them.
  if (!t.Entries.empty()) t.Retired.push_back(std::move(t.Entries));
  t.Entries = std::move(iEntries);
  t.Index.clear();
  // emplace keeps the first entry when two names normalise to the same word, so a listed command
  // wins over an unlisted one.
  for (std::size_t i = 0; i < t.Entries.size(); ++i) t.Index.emplace(NormaliseCommandName(t.Entries[i].Name), i);
}

const std::vector<TCommandDeclaration>& CommandEntries() { return Table().Entries; }

// Gives null for an empty or unknown name. Otherwise the pointer leads into the table and must not
// be deleted.
const TCommandDeclaration* FindCommand(std::string_view iName) {
  const std::string word = NormaliseCommandName(iName);
  if (word.empty()) return nullptr;
  const TTable& t = Table();
  const auto it = t.Index.find(word);
  return it == t.Index.end() ? nullptr : &t.Entries[it->second];
}

// An unknown name gives null, not a command that reports the error; that one comes from
// CreateUnknownCommand.
std::unique_ptr<TCommand> CreateCommand(std::string_view iName, TCommandFormat iFormat) {
  const TCommandDeclaration* declaration = FindCommand(iName);
  return declaration ? declaration->Create(iFormat) : nullptr;
}

std::unique_ptr<TCommand> CreateUnknownCommand(TCommandFormat iFormat) {
  // Static because commands refer to their declaration while they run. It is never entered in the
  // table, so FindCommand cannot return it.
  static const TCommandDeclaration unknown("", "", kUnlisted, dlNone, ckNone, {}, {}, &MakeCommand<TApiUnknown>);
  return unknown.Create(iFormat);
}

std::string CommandKindToText(TCommandKind iKind) {
  switch (iKind) {
    case ckNone: return "None";
    case ckConnect: return "Connect";
    case ckFile: return "File";
    case ckRead: return "Read";
    case ckSystem: return "System";
    case ckWrite: return "Write";
  }
  return "None";
}

std::string CommandNeedsToText(TCommandNeeded iNeeds) {
  // The text follows this fixed order whatever order the needs were set in: cnDatabase and cnAdmin
  // give "Admin,Database". Note that cnUID is shown as "Connect".
  static const std::pair<TCommandNeed, const char*> kOrder[] = {
      {cnAdmin, "Admin"}, {cnUID, "Connect"}, {cnDatabase, "Database"}, {cnDesigner, "Designer"}, {cnSys, "Sys"}};
  std::string r;
  for (const auto& [need, text] : kOrder)
    if (iNeeds.Has(need)) {
      if (!r.empty()) r += ",";
      r += text;
    }
  return r;
}

std::string ParameterKindToText(TParameterKind iKind) {
  switch (iKind) {
    case pkBoolean: return "Boolean";
    case pkInteger: return "Integer";
    case pkInteger64: return "Integer64";
    case pkDouble: return "Double";
    case pkString: return "String";
    case pkText: return "Text";
  }
  return "String";
}

// Obsolete hides the other properties. A property outside the table below, such as ppBrackets, is
// not shown.
std::string ParameterPropertiesToText(TParameterProperties iProperties) {
  if (iProperties.Has(ppObsolete)) return "Obsolete";
  static const std::pair<TParameterProperty, const char*> kOrder[] = {
      {ppFile, "File"}, {ppNeeded, "Needed"}, {ppTrim, "Trim"}, {ppUnique, "Unique"}, {ppUpper, "Upper"}};
  std::string r;
  for (const auto& [property, text] : kOrder)
    if (iProperties.Has(property)) {
      if (!r.empty()) r += ",";
      r += text;
    }
  return r;
}

void ShowCommandList(TCommand& iCommand) {
  static constexpr TReplySchema kSchema({{"Group", fkString}, {"Name", fkString}, {"Kind", fkString}, {"Needed", fkString}});
  auto records = iCommand.Records(kSchema);
  for (const auto& entry : CommandEntries())
    if (entry.Listed) records.Add(entry.Group, entry.Name, CommandKindToText(entry.Kind), CommandNeedsToText(entry.Needs));
  records.Finish();
  iCommand.Output().OK();
}

void ShowCommandParameters(TCommand& iCommand) {
  std::string name;
  // Blanks inside the name are dropped too, so "show database" is looked up as "SHOWDATABASE", and
  // that form is also the one named back on error.
  for (char c : UpperTrim(iCommand.Value("COMMAND")))
    if (c != ' ') name += c;
  if (name.empty()) {
    iCommand.Output().Error(errors::kEmptyCommand);
    return;
  }
  const TCommandDeclaration* command = FindCommand(name);
  if (!command) {
    iCommand.Output().Error(errors::kInvalidCommand);
    iCommand.Output().Value("Command", name);
    return;
  }
  static constexpr TReplySchema kSchema({{"Parameter", fkString}, {"Kind", fkString}, {"Properties", fkString}});
  auto records = iCommand.Records(kSchema);
  // UID and obsolete parameters are left out of the answer, so it can have fewer rows than the
  // declaration has parameters.
  for (const auto& p : command->Parameters)
    if (p.Name() != "UID" && !p.Properties().Has(ppObsolete))
      records.Add(p.Name(), ParameterKindToText(p.Kind()), ParameterPropertiesToText(p.Properties()));
  records.Finish();
  iCommand.Output().OK();
}

}  // namespace zelq::core
