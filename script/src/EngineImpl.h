// Internal state of a TScriptEngine: registrations, the compiled program, the run's objects.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "MemoryBudget.h"
#include "ScriptNodes.h"
#include "zelq/script/ScriptEngine.h"

namespace zelq::script {

std::string LowerCase(std::string_view iText);

enum class TSymbolKind : std::uint8_t { skGlobal, skConstant, skRoutine };

struct TSymbol {
  TSymbolKind Kind = TSymbolKind::skGlobal;
  TVariant* Storage = nullptr;  // skGlobal
  TVariant Value;               // skConstant
  TRoutine* Routine = nullptr;  // skRoutine
};

struct TScriptEngine::TImpl {
  // registrations
  std::unordered_map<std::string, TScriptFunction> Functions;
  std::unordered_map<std::string, TVariant> Constants;
  struct THostVariable {
    TVariant* Storage = nullptr;
    TVariantKind Kind = TVariantKind::vkEmpty;
  };
  std::unordered_map<std::string, THostVariable> HostVariables;
  std::unordered_map<std::string, std::unique_ptr<TScriptClass>> Classes;
  TScriptClass* ExceptionClass = nullptr;

  // compiled program; globals live in a deque so that their addresses stay valid when
  // Interpret declares more of them
  bool Compiled = false;
  std::unordered_map<std::string, TSymbol> Globals;
  std::deque<TVariant> GlobalValues;
  std::vector<TVariant> GlobalInitials;
  std::vector<std::unique_ptr<TRoutine>> Routines;
  std::vector<std::unique_ptr<TStmt>> Units;  // the main program, then each Interpret text
  std::vector<int> UnitLocals;                // local slot count of each unit's main block

  // the run
  std::vector<TVariant> Objects;      // made in this run; freed at its end
  // Exception objects that nothing refers to any more are dropped once the list has grown to
  // this size, so that a loop that catches errors does not pile them up until the run ends.
  size_t SweepAt = 1024;
  std::vector<TVariant> HostObjects;  // handed in by the host; released with the engine
  TExec* Running = nullptr;

  // the memory budget of the compile and the run
  TMemoryBudget Memory;
  std::function<std::uint64_t()> HostMemory;
  std::uint64_t SourceBytes = 0;       // the source text
  std::uint64_t ProgramBytes = 0;      // the syntax tree of the compiled program
  std::uint64_t InterpretedBytes = 0;  // interpreted texts whose routines stay
  // What the program, the run and the host hold now (TMemoryBudget).
  std::uint64_t LiveBytes() const;

  void ClearProgram() {
    Globals.clear();
    GlobalValues.clear();
    GlobalInitials.clear();
    Routines.clear();
    Units.clear();
    UnitLocals.clear();
    ProgramBytes = 0;
    Compiled = false;
  }
};

}  // namespace zelq::script
