// The script engine: one interpreter for Pascal and Basic source.
//
// Ownership and threads:
// - A TScriptEngine is used by one thread at a time (the thread that compiles and runs it);
//   the server makes one engine per request, so engines never share state. There is no global
//   state in this library: engines on different threads run fully in parallel.
// - Stop() is the one member that any other thread may call while a run is going on.
// - The engine owns the registered functions and classes, the compiled program and the objects
//   that scripts create (constructors, NewObject). Those objects are freed when the script frees
//   them, at the end of each run, or with the engine. Objects handed in with WrapObject stay the
//   host's; the host keeps them alive for the run.
// - Host variables (AddVariable) are storage of the host; the host keeps it alive as long as the
//   engine is used and serialises access to it (reading a text also stores its character count in
//   the value, so a run that only reads counts as access too).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zelq/script/MemoryBudget.h"
#include "zelq/script/ScriptError.h"
#include "zelq/script/Variant.h"

namespace zelq::script {

enum class TScriptLanguage : std::uint8_t { slBasic, slPascal };

class TScriptEngine;
class TScriptClass;
class TScriptRun;

// Base of every native object that scripts can hold.
class TScriptObject {
public:
  virtual ~TScriptObject() = default;
  // The bytes the object holds besides itself (its texts and lists): what it counts for in
  // the memory budget of a run.
  virtual std::uint64_t MemoryUse() const { return 0; }
};

// What a variant's object reference points to. Variants count their references to the slot,
// so the slot outlives the object: using a freed object (freed by the script, at the end of the
// run, or with its engine) is a script error, never a dangling access. Like the variants that
// hold them, slots belong to one thread at a time.
class TObjectSlot {
public:
  const TScriptClass* Class = nullptr;
  TScriptObject* Object = nullptr;  // nullptr once freed
  std::unique_ptr<TScriptObject> Owned;
  int RefCount = 0;
};

// The arguments of one call of a host function, method or property accessor. An argument
// may be the script variable itself rather than a copy: read it before calling back into the
// script, and copy what must outlive such a call.
class TScriptCall {
public:
  TScriptCall(TScriptEngine& iEngine, const TVariant** iArgs, TVariant** iRefs, int iCount, TObjectSlot* iSelf)
      : FEngine(iEngine), FArgs(iArgs), FRefs(iRefs), FCount(iCount), FSelf(iSelf) {}

  TScriptEngine& Engine() const noexcept { return FEngine; }
  int Count() const noexcept { return FCount; }
  bool Has(int iIndex) const noexcept { return iIndex < FCount; }
  const TVariant& Arg(int iIndex) const;  // 0-based; a missing argument is a script error

  std::string String(int iIndex) const { return Arg(iIndex).AsString(); }
  double Double(int iIndex) const { return Arg(iIndex).AsDouble(); }
  int Integer(int iIndex) const { return Arg(iIndex).AsInteger(); }
  std::int64_t Int64(int iIndex) const { return Arg(iIndex).AsInt64(); }
  bool Boolean(int iIndex) const { return Arg(iIndex).AsBoolean(); }
  // A date-time: a number of days, or a text in the fixed date and time formats; values outside
  // the years 1 to 9999 are script errors.
  double DateTime(int iIndex) const;
  // Optional trailing arguments: the default when the call leaves them out.
  std::string String(int iIndex, std::string_view iDefault) const { return Has(iIndex) ? String(iIndex) : std::string(iDefault); }
  double Double(int iIndex, double iDefault) const { return Has(iIndex) ? Double(iIndex) : iDefault; }
  int Integer(int iIndex, int iDefault) const { return Has(iIndex) ? Integer(iIndex) : iDefault; }
  bool Boolean(int iIndex, bool iDefault) const { return Has(iIndex) ? Boolean(iIndex) : iDefault; }

  // Writes a by-reference argument back to the script's variable.
  void SetArg(int iIndex, TVariant iValue);

  // The object of a method or property call (nullptr for global functions and class methods).
  TObjectSlot* SelfSlot() const noexcept { return FSelf; }
  template <class T>
  T& Self() const {
    auto* object = FSelf ? dynamic_cast<T*>(FSelf->Object) : nullptr;
    if (!object) throw TScriptError("Object is not of the expected class");
    return *object;
  }

private:
  TScriptEngine& FEngine;
  const TVariant** FArgs;
  TVariant** FRefs;  // per argument: the variable to write back, or nullptr
  int FCount;
  TObjectSlot* FSelf;
};

using TScriptHandler = std::function<TVariant(TScriptCall&)>;

// A host function: fixed arity (MinArgs == MaxArgs), optional trailing arguments
// (MinArgs < MaxArgs) or variadic (MaxArgs == kVariadic). ByRef lists the 0-based positions of
// arguments that must be variables and that the handler may write back with SetArg.
struct TScriptFunction {
  static constexpr int kVariadic = -1;
  TScriptFunction() = default;
  TScriptFunction(std::string iName, int iMinArgs, int iMaxArgs, TScriptHandler iHandler, std::vector<int> iByRef = {})
      : Name(std::move(iName)), MinArgs(iMinArgs), MaxArgs(iMaxArgs), Handler(std::move(iHandler)),
        ByRef(std::move(iByRef)) {}
  std::string Name;
  int MinArgs = 0;
  int MaxArgs = 0;
  TScriptHandler Handler;
  std::vector<int> ByRef;
  bool IsByRef(int iIndex) const;
};

struct TScriptProperty {
  TScriptProperty() = default;
  TScriptProperty(std::string iName, int iIndexCount, TScriptHandler iGetter, TScriptHandler iSetter = {})
      : Name(std::move(iName)), IndexCount(iIndexCount), Getter(std::move(iGetter)), Setter(std::move(iSetter)) {}
  std::string Name;
  int IndexCount = 0;        // 0 for plain properties; Line[i] has 1
  TScriptHandler Getter;     // arguments: the indexes
  TScriptHandler Setter;     // arguments: the indexes, then the value; empty = read only
};

// A class that scripts can use: constructors and other class methods (TStrings.Create),
// methods and properties of its objects. Members of the ancestor are found on descendants.
class TScriptClass {
public:
  TScriptClass(std::string iName, const TScriptClass* iAncestor) : FName(std::move(iName)), FAncestor(iAncestor) {}

  const std::string& Name() const noexcept { return FName; }
  const TScriptClass* Ancestor() const noexcept { return FAncestor; }
  bool InheritsFrom(const TScriptClass* iClass) const noexcept;

  // A class method's handler gets no Self; a constructor makes its object with
  // Engine().NewObject(*this class*, ...) and gives it back.
  TScriptClass& AddClassMethod(TScriptFunction iFunction);
  TScriptClass& AddMethod(TScriptFunction iFunction);
  TScriptClass& AddProperty(TScriptProperty iProperty);

  // Members that are found by name at run time (published properties of the host's objects):
  // the getter gives false when the object has no member of that name. iName is in lower case.
  using TDynamicGetter = std::function<bool(TScriptCall& iCall, const std::string& iName, TVariant& oValue)>;
  using TDynamicSetter = std::function<bool(TScriptCall& iCall, const std::string& iName, const TVariant& iValue)>;
  TScriptClass& SetDynamicMembers(TDynamicGetter iGetter, TDynamicSetter iSetter);
  bool GetDynamic(TScriptCall& iCall, const std::string& iName, TVariant& oValue) const;
  bool SetDynamic(TScriptCall& iCall, const std::string& iName, const TVariant& iValue) const;

  const TScriptFunction* FindClassMethod(std::string_view iLowerName) const;
  const TScriptFunction* FindMethod(std::string_view iLowerName) const;
  const TScriptProperty* FindProperty(std::string_view iLowerName) const;

private:
  std::string FName;
  const TScriptClass* FAncestor;
  std::unordered_map<std::string, TScriptFunction> FClassMethods;
  std::unordered_map<std::string, TScriptFunction> FMethods;
  std::unordered_map<std::string, TScriptProperty> FProperties;
  TDynamicGetter FDynamicGetter;
  TDynamicSetter FDynamicSetter;
};

struct TScriptErrorInfo {
  std::string Message;
  int Row = 0;
  int Column = 0;
};

class TScriptEngine {
public:
  explicit TScriptEngine(TScriptLanguage iLanguage = TScriptLanguage::slPascal);
  ~TScriptEngine();
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;

  // --- Registration (before Compile; names are case-insensitive; a later one replaces) ---
  void AddConstant(std::string_view iName, TVariant iValue);
  // iKind other than vkEmpty keeps the variable of that kind: every assignment converts
  // (Integer1 := 2.7 stores 3; a text that is no number is a script error).
  void AddVariable(std::string_view iName, TVariant* iStorage, TVariantKind iKind = TVariantKind::vkEmpty);
  void AddFunction(TScriptFunction iFunction);
  // The ancestor must be registered in this engine (or nullptr).
  TScriptClass& AddClass(std::string_view iName, const TScriptClass* iAncestor = nullptr);
  const TScriptClass* FindClass(std::string_view iName) const;

  // --- Source, compile, run ---
  void SetLanguage(TScriptLanguage iLanguage);
  TScriptLanguage Language() const noexcept { return FLanguage; }
  void SetSource(std::string iSource);
  const std::string& Source() const noexcept { return FSource; }
  // False on a compile error (see LastError). An empty source compiles to nothing.
  bool Compile();
  bool IsCompiled() const noexcept;
  // Compiles when needed, then runs the main program. False on any error (see LastError).
  bool Run();
  const TScriptErrorInfo& LastError() const noexcept { return FLastError; }

  // --- Limits; 0 means no limit ---
  // The bytes that the texts, arrays and objects of a compile and run may hold together
  // (what the engine counts and what the host reports through ChargeMemory and
  // SetHostMemory); a run that holds more ends with "Memory limit of N MB reached.".
  void SetMaxMemory(std::uint64_t iBytes) noexcept;
  std::uint64_t MaxMemory() const noexcept;
  void SetMaxSteps(std::uint64_t iSteps) noexcept { FMaxSteps = iSteps; }
  void SetTimeLimit(std::chrono::milliseconds iLimit) noexcept { FTimeLimit = iLimit; }
  void SetMaxCallDepth(int iDepth) noexcept { FMaxCallDepth = iDepth; }
  int MaxCallDepth() const noexcept { return FMaxCallDepth; }
  // Any thread: ends the running (or the next) run with the error "Script stopped.".
  void Stop() noexcept { FStopRequested.store(true, std::memory_order_relaxed); }

  // The budget of this engine's compiles and runs, which the engine and its host both
  // charge (zelq/script/MemoryBudget.h); SetMaxMemory sets its bound.
  TMemoryBudget& Memory() noexcept;

  // --- For handlers, during a run ---
  // The host is about to hold iBytes more for the running script (a line an object takes
  // in, a file it reads): called before it takes them, it ends the run with the memory error
  // when they would not fit. Outside a run both do nothing.
  void ReserveMemory(std::uint64_t iBytes);
  // The host has just taken iBytes more for the script, where a measure sees them (a
  // command's results in its object).
  void ChargeMemory(std::uint64_t iBytes);
  // What the host holds for the script outside its objects (result records), counted with
  // the script's own memory; set before the run.
  void SetHostMemory(std::function<std::uint64_t()> iBytes);
  // Compiles iSource in the running script's language and runs it at once, sharing the
  // running script's routines and global variables.
  void Interpret(const std::string& iSource);
  // Ends the run as after its last statement, without an error.
  [[noreturn]] void Halt();
  // Objects that the engine owns until the script frees them or the run ends.
  TVariant NewObject(const TScriptClass& iClass, std::unique_ptr<TScriptObject> iObject);
  // Objects that the host owns.
  TVariant WrapObject(const TScriptClass& iClass, TScriptObject* iObject);
  void FreeObject(TObjectSlot* iSlot);
  // Value of a global script variable after or during a run (Empty when unknown).
  TVariant GlobalValue(std::string_view iName) const;

  // Internal state shared with the compiler and evaluator.
  struct TImpl;
  TImpl& Impl() noexcept { return *FImpl; }
  bool StopRequested() const noexcept { return FStopRequested.load(std::memory_order_relaxed); }
  std::uint64_t MaxSteps() const noexcept { return FMaxSteps; }
  std::chrono::milliseconds TimeLimit() const noexcept { return FTimeLimit; }

private:
  void FreeRunObjects();

  TScriptLanguage FLanguage;
  std::string FSource;
  TScriptErrorInfo FLastError;
  std::uint64_t FMaxSteps = 0;
  std::chrono::milliseconds FTimeLimit{0};
  int FMaxCallDepth = 400;
  std::atomic<bool> FStopRequested{false};
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace zelq::script
