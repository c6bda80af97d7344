#include "zelq/script/ScriptEngine.h"

#include <algorithm>

#include "BasicParser.h"
#include "EngineImpl.h"
#include "PascalParser.h"
#include "ScriptText.h"
#include "zelq/script/DateTime.h"

namespace zelq::script {

std::string LowerCase(std::string_view iText) {
  std::string result(iText);
  for (auto& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// ---- TScriptCall ----

const TVariant& TScriptCall::Arg(int iIndex) const {
  if (iIndex < 0 || iIndex >= FCount) throw TScriptError("Missing argument " + std::to_string(iIndex + 1));
  return *FArgs[iIndex];
}

double TScriptCall::DateTime(int iIndex) const {
  const TVariant& value = Arg(iIndex);
  if (value.IsString()) {
    double date;
    if (TryTextToDateTime(value.RawString(), date)) return date;
    throw TScriptError("'" + value.RawString() + "' is not a valid date and time");
  }
  double date = value.AsDouble();
  if (!IsValidDateTime(date)) throw TScriptError("'" + FormatFloatGeneral(date) + "' is not a valid date and time");
  return date;
}

void TScriptCall::SetArg(int iIndex, TVariant iValue) {
  if (iIndex < 0 || iIndex >= FCount || !FRefs || !FRefs[iIndex])
    throw TScriptError("Argument " + std::to_string(iIndex + 1) + " is not a variable");
  *FRefs[iIndex] = std::move(iValue);
  FArgs[iIndex] = FRefs[iIndex];
  if (FRefs[iIndex]->IsString()) FEngine.Impl().Memory.ChargeText(FRefs[iIndex]->RawString());
}

bool TScriptFunction::IsByRef(int iIndex) const {
  return std::find(ByRef.begin(), ByRef.end(), iIndex) != ByRef.end();
}

// ---- TScriptClass ----

bool TScriptClass::InheritsFrom(const TScriptClass* iClass) const noexcept {
  for (const TScriptClass* c = this; c; c = c->FAncestor)
    if (c == iClass) return true;
  return false;
}

TScriptClass& TScriptClass::AddClassMethod(TScriptFunction iFunction) {
  std::string key = LowerCase(iFunction.Name);
  FClassMethods[key] = std::move(iFunction);
  return *this;
}

TScriptClass& TScriptClass::AddMethod(TScriptFunction iFunction) {
  std::string key = LowerCase(iFunction.Name);
  FMethods[key] = std::move(iFunction);
  return *this;
}

TScriptClass& TScriptClass::AddProperty(TScriptProperty iProperty) {
  std::string key = LowerCase(iProperty.Name);
  FProperties[key] = std::move(iProperty);
  return *this;
}

TScriptClass& TScriptClass::SetDynamicMembers(TDynamicGetter iGetter, TDynamicSetter iSetter) {
  FDynamicGetter = std::move(iGetter);
  FDynamicSetter = std::move(iSetter);
  return *this;
}

bool TScriptClass::GetDynamic(TScriptCall& iCall, const std::string& iName, TVariant& oValue) const {
  for (const TScriptClass* c = this; c; c = c->FAncestor)
    if (c->FDynamicGetter && c->FDynamicGetter(iCall, iName, oValue)) return true;
  return false;
}

bool TScriptClass::SetDynamic(TScriptCall& iCall, const std::string& iName, const TVariant& iValue) const {
  for (const TScriptClass* c = this; c; c = c->FAncestor)
    if (c->FDynamicSetter && c->FDynamicSetter(iCall, iName, iValue)) return true;
  return false;
}

const TScriptFunction* TScriptClass::FindClassMethod(std::string_view iLowerName) const {
  for (const TScriptClass* c = this; c; c = c->FAncestor) {
    auto found = c->FClassMethods.find(std::string(iLowerName));
    if (found != c->FClassMethods.end()) return &found->second;
  }
  return nullptr;
}

const TScriptFunction* TScriptClass::FindMethod(std::string_view iLowerName) const {
  for (const TScriptClass* c = this; c; c = c->FAncestor) {
    auto found = c->FMethods.find(std::string(iLowerName));
    if (found != c->FMethods.end()) return &found->second;
  }
  return nullptr;
}

const TScriptProperty* TScriptClass::FindProperty(std::string_view iLowerName) const {
  for (const TScriptClass* c = this; c; c = c->FAncestor) {
    auto found = c->FProperties.find(std::string(iLowerName));
    if (found != c->FProperties.end()) return &found->second;
  }
  return nullptr;
}

// ---- TScriptEngine ----

namespace {
void AddArrayIntrinsics(TScriptEngine& ioEngine);
}  // namespace

namespace {
// What an object of a script counts for besides what it holds itself.
constexpr std::uint64_t kObjectBytes = sizeof(TObjectSlot) + 64;
// What an interpreted text that stays (its routines) counts for, per byte of its source.
constexpr std::uint64_t kProgramBytesPerByte = 16;

std::uint64_t MeasureEngine(const void* iImpl) { return static_cast<const TScriptEngine::TImpl*>(iImpl)->LiveBytes(); }
}  // namespace

std::uint64_t TScriptEngine::TImpl::LiveBytes() const {
  TMemoryWalk walk;
  for (const TVariant& value : GlobalValues) walk.Add(value);
  for (const TVariant& value : GlobalInitials) walk.Add(value);
  for (const auto& routine : Routines)
    for (const TVariant& value : routine->Initials) walk.Add(value);
  for (const auto& [name, symbol] : Globals)
    if (symbol.Kind == TSymbolKind::skConstant) walk.Add(symbol.Value);
  for (const auto& [name, variable] : HostVariables)
    if (variable.Storage) walk.Add(*variable.Storage);
  if (Running)
    for (const TExec::TFrame& frame : Running->Frames)
      for (size_t i = 0; i < frame.Count; ++i) walk.Add(frame.Locals[i]);
  for (const TVariant& reference : Objects)
    if (const TObjectSlot* slot = reference.RawObject(); slot && slot->Object)
      walk.AddBytes(kObjectBytes + slot->Object->MemoryUse());
  walk.AddBytes(InterpretedBytes);
  if (HostMemory) walk.AddBytes(HostMemory());
  return walk.Bytes();
}

TScriptEngine::TScriptEngine(TScriptLanguage iLanguage) : FLanguage(iLanguage), FImpl(std::make_unique<TImpl>()) {
  FImpl->Memory.SetMeasure(&MeasureEngine, FImpl.get());
  // Exception belongs to the language (raise Exception.Create('...'), on E: Exception do).
  TScriptClass& exception = AddClass("Exception");
  FImpl->ExceptionClass = &exception;
  exception.AddClassMethod({"Create", 1, 1, [&exception](TScriptCall& iCall) {
                              return iCall.Engine().NewObject(exception,
                                                              std::make_unique<TExceptionObject>(iCall.String(0)));
                            }});
  exception.AddProperty({"Message", 0,
                         [](TScriptCall& iCall) { return TVariant(iCall.Self<TExceptionObject>().Message); },
                         [](TScriptCall& iCall) {
                           iCall.Self<TExceptionObject>().Message = iCall.String(0);
                           return TVariant();
                         }});
  AddArrayIntrinsics(*this);
}

namespace {

const TVariantArray& ArrayArg(const TScriptCall& iCall, int iIndex) {
  const TVariant& value = iCall.Arg(iIndex);
  if (!value.IsArray()) throw TScriptError(std::string("Array expected, not ") + TVariant::KindName(value.Kind()));
  return value.RawArray();
}

// The bounds functions of arrays belong to the languages: Low/High/SetLength (Pascal),
// LBound/UBound (Basic); Length of the library counts items too.
void AddArrayIntrinsics(TScriptEngine& ioEngine) {
  auto low = [](TScriptCall& iCall) {
    if (iCall.Arg(0).IsString()) return TVariant(1);
    return TVariant(ArrayArg(iCall, 0).Low);
  };
  auto high = [](TScriptCall& iCall) {
    if (iCall.Arg(0).IsString()) return TVariant(Utf8Length(iCall.Arg(0).RawString()));
    const TVariantArray& array = ArrayArg(iCall, 0);
    return TVariant(array.Low + (static_cast<std::int64_t>(array.Items.size()) - 1));
  };
  ioEngine.AddFunction({"Low", 1, 1, low});
  ioEngine.AddFunction({"High", 1, 1, high});
  ioEngine.AddFunction({"LBound", 1, 1, low});
  ioEngine.AddFunction({"UBound", 1, 1, high});
  ioEngine.AddFunction({"SetLength", 2, 2,
                        [](TScriptCall& iCall) {
                          TVariant value = iCall.Arg(0);
                          if (value.IsString()) {
                            std::int64_t length = iCall.Int64(1);
                            if (length < 0 || length > 100000000) throw TScriptError("Invalid length");
                            value.MutableString().resize(static_cast<size_t>(length), ' ');
                          } else {
                            TVariant fill;
                            if (value.IsArray() && !value.RawArray().Items.empty()) {
                              const TVariant& first = value.RawArray().Items.front();
                              if (first.IsWhole()) fill = TVariant(0);
                              else if (first.IsFloat()) fill = TVariant(0.0);
                              else if (first.IsString()) fill = TVariant(std::string());
                              else if (first.IsBoolean()) fill = TVariant(false);
                            }
                            ResizeArray(value, iCall.Int64(1), fill);
                          }
                          iCall.SetArg(0, std::move(value));
                          return TVariant();
                        },
                        {0}});
}

}  // namespace

TScriptEngine::~TScriptEngine() {
  // References may survive the engine in host variables: they then see freed objects.
  FreeRunObjects();
  for (auto& reference : FImpl->HostObjects) reference.RawObject()->Object = nullptr;
  FImpl->HostObjects.clear();
}

void TScriptEngine::AddConstant(std::string_view iName, TVariant iValue) {
  FImpl->Constants[LowerCase(iName)] = std::move(iValue);
}

void TScriptEngine::AddVariable(std::string_view iName, TVariant* iStorage, TVariantKind iKind) {
  FImpl->HostVariables[LowerCase(iName)] = TImpl::THostVariable{iStorage, iKind};
}

void TScriptEngine::AddFunction(TScriptFunction iFunction) {
  std::string key = LowerCase(iFunction.Name);
  FImpl->Functions[key] = std::move(iFunction);
}

TScriptClass& TScriptEngine::AddClass(std::string_view iName, const TScriptClass* iAncestor) {
  auto& slot = FImpl->Classes[LowerCase(iName)];
  if (!slot) slot = std::make_unique<TScriptClass>(std::string(iName), iAncestor);
  return *slot;
}

const TScriptClass* TScriptEngine::FindClass(std::string_view iName) const {
  auto found = FImpl->Classes.find(LowerCase(iName));
  return found == FImpl->Classes.end() ? nullptr : found->second.get();
}

void TScriptEngine::SetLanguage(TScriptLanguage iLanguage) {
  FLanguage = iLanguage;
  FImpl->Compiled = false;
}

void TScriptEngine::SetSource(std::string iSource) {
  FSource = std::move(iSource);
  FImpl->Compiled = false;
}

bool TScriptEngine::IsCompiled() const noexcept { return FImpl->Compiled; }

void TScriptEngine::SetMaxMemory(std::uint64_t iBytes) noexcept { FImpl->Memory.SetMax(iBytes); }

std::uint64_t TScriptEngine::MaxMemory() const noexcept { return FImpl->Memory.Max(); }

void TScriptEngine::ReserveMemory(std::uint64_t iBytes) {
  if (FImpl->Running) FImpl->Memory.ChargeComing(iBytes);
}

void TScriptEngine::ChargeMemory(std::uint64_t iBytes) {
  if (FImpl->Running) FImpl->Memory.Charge(iBytes);
}

void TScriptEngine::SetHostMemory(std::function<std::uint64_t()> iBytes) { FImpl->HostMemory = std::move(iBytes); }

bool TScriptEngine::Compile() {
  if (FImpl->Running) {
    FLastError = {"A running script cannot be compiled again", 0, 0};
    return false;
  }
  FreeRunObjects();
  FImpl->ClearProgram();
  FLastError = {};
  // Declarations make arrays while they are read.
  TCurrentBudget budget(&FImpl->Memory);
  FImpl->Memory.Reset();
  try {
    TStmtPtr main;
    if (FLanguage == TScriptLanguage::slBasic)
      main = TBasicParser(*this, FSource).ParseUnit();
    else
      main = TPascalParser(*this, FSource).ParseUnit();
    FImpl->Units.push_back(std::move(main));
    FImpl->Compiled = true;
    return true;
  } catch (const TScriptError& error) {
    FLastError = {error.what(), error.Row(), error.Column()};
  } catch (const TScriptAbort& abort) {
    FLastError = {abort.Error.what(), 0, 0};
  } catch (const std::bad_alloc&) {
    FLastError = {"Out of memory", 0, 0};
  } catch (const std::exception& error) {
    FLastError = {error.what(), 0, 0};
  }
  FImpl->ClearProgram();
  return false;
}

bool TScriptEngine::Run() {
  if (FImpl->Running) {
    FLastError = {"The script is already running", 0, 0};
    return false;
  }
  if (!FImpl->Compiled && !Compile()) return false;
  FLastError = {};
  TCurrentBudget budget(&FImpl->Memory);
  FImpl->Memory.Reset();
  FImpl->InterpretedBytes = 0;
  for (size_t i = 0; i < FImpl->GlobalValues.size(); ++i) FImpl->GlobalValues[i] = FImpl->GlobalInitials[i];
  TExec exec(*this);
  FImpl->Running = &exec;
  bool ok = true;
  try {
    if (!FImpl->Units.empty()) FImpl->Units.front()->Exec(exec);
  } catch (const TScriptError& error) {
    FLastError = {error.what(), error.Row(), error.Column()};
    ok = false;
  } catch (const TScriptAbort& abort) {
    FLastError = {abort.Error.what(), exec.Current ? exec.Current->Row : 0, exec.Current ? exec.Current->Column : 0};
    if (StopRequested()) FStopRequested.store(false, std::memory_order_relaxed);
    ok = false;
  } catch (const TScriptHalt&) {
  } catch (const std::bad_alloc&) {
    FLastError = {"Out of memory", exec.Current ? exec.Current->Row : 0, exec.Current ? exec.Current->Column : 0};
    ok = false;
  } catch (const std::exception& error) {
    FLastError = {error.what(), exec.Current ? exec.Current->Row : 0, exec.Current ? exec.Current->Column : 0};
    ok = false;
  }
  FImpl->Running = nullptr;
  FreeRunObjects();
  return ok;
}

void TScriptEngine::FreeRunObjects() {
  // The objects go now; their slots stay while values still refer to them. Destructors of
  // objects may release further objects, so the list is taken out first.
  std::vector<TVariant> objects;
  objects.swap(FImpl->Objects);
  FImpl->SweepAt = 1024;
  for (auto& reference : objects) {
    TObjectSlot* slot = reference.RawObject();
    slot->Object = nullptr;
    std::unique_ptr<TScriptObject> owned = std::move(slot->Owned);
  }
}

void TScriptEngine::Interpret(const std::string& iSource) {
  TExec* exec = FImpl->Running;
  if (!exec) throw TScriptError("Interpret needs a running script");
  // A text that interprets itself recurses without any script call; it counts as one.
  if (exec->Depth >= FMaxCallDepth)
    throw TScriptError("Call depth limit of " + std::to_string(FMaxCallDepth) + " exceeded");
  if (exec->StackExhausted()) throw TScriptError("Stack overflow: the script recursion is too deep");
  const size_t routines = FImpl->Routines.size();
  TStmtPtr main;
  try {
    if (FLanguage == TScriptLanguage::slBasic)
      main = TBasicParser(*this, iSource).ParseUnit();
    else
      main = TPascalParser(*this, iSource).ParseUnit();
  } catch (const TScriptError& error) {
    throw TScriptError("Interpret: " + std::string(error.what()) + " (row " + std::to_string(error.Row()) +
                       ", column " + std::to_string(error.Column()) + " of the interpreted text)");
  }
  // A text that declares routines leaves them for the rest of the run: it counts by its length.
  if (FImpl->Routines.size() > routines) {
    FImpl->InterpretedBytes += iSource.size() * kProgramBytesPerByte;
    FImpl->Memory.Charge(iSource.size() * kProgramBytesPerByte);
  }
  // The text's statements are freed once they ran; its routines and globals stay.
  TStmt* unit = main.get();
  struct TRestore {
    TExec& Exec;
    TVariant* Locals;
    TVariant** Refs;
    ~TRestore() {
      Exec.Locals = Locals;
      Exec.Refs = Refs;
      --Exec.Depth;
    }
  } restore{*exec, exec->Locals, exec->Refs};
  ++exec->Depth;
  exec->Locals = nullptr;
  exec->Refs = nullptr;
  unit->Exec(*exec);
}

void TScriptEngine::Halt() { throw TScriptHalt{}; }

TVariant TScriptEngine::NewObject(const TScriptClass& iClass, std::unique_ptr<TScriptObject> iObject) {
  auto* slot = new TObjectSlot;
  slot->Class = &iClass;
  slot->Object = iObject.get();
  slot->Owned = std::move(iObject);
  TVariant reference(slot);
  if (FImpl->Objects.size() >= FImpl->SweepAt) {
    // Only exception objects: their members make no objects, so none of them can be the object
    // of a member call that is still going on.
    auto& objects = FImpl->Objects;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [this](const TVariant& iObject) {
                                   TObjectSlot* held = iObject.RawObject();
                                   if (held->Class != FImpl->ExceptionClass || held->RefCount > 1) return false;
                                   FreeObject(held);
                                   return true;
                                 }),
                  objects.end());
    FImpl->SweepAt = std::max<size_t>(1024, objects.size() * 2);
  }
  FImpl->Objects.push_back(reference);
  FImpl->Memory.Charge(kObjectBytes + slot->Object->MemoryUse());
  return reference;
}

TVariant TScriptEngine::WrapObject(const TScriptClass& iClass, TScriptObject* iObject) {
  auto* slot = new TObjectSlot;
  slot->Class = &iClass;
  slot->Object = iObject;
  TVariant reference(slot);
  FImpl->HostObjects.push_back(reference);
  return reference;
}

void TScriptEngine::FreeObject(TObjectSlot* iSlot) {
  if (!iSlot || !iSlot->Owned) return;  // the host's objects are the host's to free
  std::unique_ptr<TScriptObject> object = std::move(iSlot->Owned);
  iSlot->Object = nullptr;
}

TVariant TScriptEngine::GlobalValue(std::string_view iName) const {
  auto found = FImpl->Globals.find(LowerCase(iName));
  if (found == FImpl->Globals.end() || found->second.Kind != TSymbolKind::skGlobal) return TVariant();
  return *found->second.Storage;
}

}  // namespace zelq::script
