#pragma once
// One compile or run of a stored script: the engine object with the server's library, this
// run's inputs and result records, and the server commands a script sends in-process.
// Everything here lives for one request on the thread that serves it.
#include <optional>
#include <string>
#include <vector>

#include "zelq/commands/Script.h"
#include "zelq/core/CommandStream.h"
#include "zelq/core/MemoryPool.h"
#include "zelq/script/ScriptEngine.h"
#include "zelq/script/ScriptStrings.h"

namespace zelq::commands {

std::vector<std::string> SplitLines(std::string_view iText);
std::string JoinLines(const std::vector<std::string>& iLines);

// The result records of one run: first one value per numeric name, then one per text name.
class TScriptOutput {
public:
  void SetNames(core::TStringArray iDoubles, core::TStringArray iStrings);
  std::int32_t AddRecord();
  void Clear();
  std::int32_t RecordIndex() const { return FRecordIndex; }
  std::int32_t RecordsCount() const { return static_cast<std::int32_t>(FValues.size()); }
  script::TVariant GetOutput(std::string_view iField, std::int32_t iRecord) const;
  bool SetOutput(std::string_view iField, std::int32_t iRecord, const script::TVariant& iValue);
  void Output(core::TCommand& iCommand) const;
  // The bytes the records take, for the run's memory budget; and what one more takes.
  std::uint64_t MemoryUse() const;
  std::uint64_t RecordBytes() const;

private:
  struct TValue {
    double Double = 0;
    std::string String;
  };
  core::TStringArray FDoubles;
  core::TStringArray FStrings;
  std::vector<std::vector<TValue>> FValues;
  std::int32_t FRecordIndex = -1;
};

// Budgets of every run: an endless loop ends with the error line, the thread is freed. The
// memory a run may hold is the control file's MaxScriptMemory. A run started by a request of
// another run (TCommand.Run) shares that run's memory budget and the rest of its time.
inline constexpr std::uint64_t ScriptMaxSteps = 500000000;
inline constexpr int ScriptTimeLimitSeconds = 120;

// What a text and a list of texts that the server keeps for a script take.
using script::TextMemory;
std::uint64_t LinesMemory(const core::TStringArray& iLines);
// What SplitLines of iText will take, counted before a line is made.
std::uint64_t SplitLinesMemory(std::string_view iText);
// SplitLines for a script's object: the run's budget is charged for the lines before they
// are made (a text of line feeds makes a string for every byte).
core::TStringArray SplitLinesWithin(script::TScriptEngine& ioEngine, std::string_view iText);
using script::KeptText;
using script::TextArgument;
// The bytes of JoinLines of iLines; and JoinLines for a script's value, the text charged
// before it is made.
std::uint64_t JoinedBytes(const core::TStringArray& iLines);
std::string JoinLinesWithin(script::TScriptEngine& ioEngine, const core::TStringArray& iLines);

class TScripter {
public:
  TScripter(core::TCommand& iCommand, const TScriptRunCopy& iScript, const TDoubleInputs& iDoubles,
            const TStringInputs& iStrings);
  ~TScripter();
  bool CompileScript(core::TCommand& iCommand);
  bool RunScript(core::TCommand& iCommand);
  TScriptOutput& Output() { return FOutput; }
  core::TCommand& ScriptCommand() { return FCommand; }
  script::TScriptEngine& Engine() { return FEngine; }
  double DoubleInput(int iIndex) const { return iIndex >= 1 && iIndex <= ScriptInputCount ? FDoubles[iIndex - 1] : 0; }
  std::string StringInput(int iIndex) const {
    return iIndex >= 1 && iIndex <= ScriptInputCount ? FStrings[iIndex - 1] : std::string();
  }

private:
  void WriteError(core::TCommand& iCommand);
  void RegisterLibrary();

  // What the outermost run of a nest draws from the server's memory pool, as its budget
  // measures what the runs hold; given back when the run goes (declared before the engine,
  // so the engine's memory is freed first). A run that drew much frees its memory straight
  // back to the system, and the heap's free pages follow when the pool says they are due.
  class TRunMemory {
  public:
    TRunMemory() = default;
    ~TRunMemory();
    TRunMemory(const TRunMemory&) = delete;
    TRunMemory& operator=(const TRunMemory&) = delete;
    void Draw(script::TScriptEngine& ioEngine, core::TMemoryPool& ioPool);
    // Before the engine's memory goes.
    void Ending();

  private:
    static bool DrawTo(void* iContext, std::uint64_t iTotal);
    std::optional<core::TMemoryReservation> FReservation;
    std::int64_t FPeak = 0;
    std::optional<core::TGivingBackHeap> FGivingBack;
  };

  core::TCommand& FCommand;
  TDoubleInputs FDoubles;
  TStringInputs FStrings;
  TScriptOutput FOutput;
  TRunMemory FRunMemory;
  script::TScriptEngine FEngine;
};

// The parts of the server's library a run's engine gets (TScripter::RegisterLibrary): the
// TStrings class, the TCommand class, the file functions, and Shell and ShellWait, which are
// refused unless the server's control file switches them on.
void RegisterStrings(TScripter& iScripter);
void RegisterCommandClass(TScripter& iScripter);
void RegisterFileFunctions(TScripter& iScripter);
void RegisterShellFunctions(TScripter& iScripter);

// What the file functions and TStrings' LoadFromFile and SaveToFile share. A path of a
// script's file function lies inside the database's Files folder only: ScriptFilePath throws
// the script error for one outside, TryScriptFilePath answers false.
std::string ScriptFilePath(TScripter& iScripter, const std::string& iPath);
bool TryScriptFilePath(TScripter& iScripter, const std::string& iPath, std::string& oPath);
// A parameter text as program arguments: blanks separate, double quotes group, nothing else
// has a meaning.
std::vector<std::string> SplitShellArguments(std::string_view iText);

// RUN SCRIPT without a database lock of its own: the script, the right and the inputs are
// read under the read lock, the run goes on without it.
void RunStoredScript(core::TCommand& iCommand);
// SHOW SCRIPT COMMANDS.
void ShowScriptCommands(core::TCommand& iCommand);

// A server command sent from a script, run in-process in the session of iSource.
class TScriptCommand : public script::TScriptObject {
public:
  explicit TScriptCommand(core::TCommand* iSource) : FSource(iSource) {}
  struct TField {
    std::string Name;
    std::string Type;  // "None", "Boolean", "Double", "Int64", "Integer", "String"
  };
  core::TStringArray Input;
  core::TStringArray Output;
  core::TStringArray Statistic;
  std::vector<TField> Fields;
  std::vector<std::vector<script::TVariant>> Values;

  void Clear();
  // Sends the request; the reply is charged to iBudget (when given) as it is read.
  bool Run(script::TMemoryBudget* iBudget = nullptr);
  std::int32_t FindIndex(std::string_view iField) const;
  std::uint64_t MemoryUse() const override;

private:
  void ReadReply(core::TCommandStream& iStream, script::TMemoryBudget* iBudget);
  core::TCommand* FSource;
};

}  // namespace zelq::commands
