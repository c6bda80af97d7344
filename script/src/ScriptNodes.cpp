/*
 * Runs a parsed script by walking its tree. Statements implement Exec and return a TFlow that
 * tells the enclosing block, loop or call how to go on; expressions give values through Eval, or
 * through Get, which may hand out a reference straight into a variable instead of a copy. TExec is
 * shared by all nodes: it carries the current frame (Locals and Refs), call depth, step count,
 * memory marks and the exception being handled. Errors travel as TScriptError and pick up a row
 * and column on their way out through Locate.
 */
#include "ScriptNodes.h"

#include "EngineImpl.h"
#include "ScriptText.h"
#include "StackBudget.h"

#include <new>

namespace zelq::script {

namespace {

// Steps between two looks at the limits. CheckLimits reads the clock and the stop request, so a
// larger value makes a stop or time limit take effect later, a smaller one makes steps dearer.
constexpr std::uint64_t kCheckInterval = 4096;

// Runs a host handler; errors without position get the call's position, and foreign
// exceptions become script errors.
template <class F>
TVariant GuardedCall(const TNode& iNode, F&& iCall) {
  try {
    return iCall();
  } catch (TScriptError& error) {
    iNode.Locate(error);
    throw;
  } catch (TScriptAbort&) {
    // Aborts and halts are passed on ahead of the std::exception clause below, so that clause can
    // never turn one into an ordinary script error, which a script could catch.
    throw;
  } catch (TScriptHalt&) {
    throw;
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this clause has to stand before the general
    // one to give its own message.
    throw TScriptError("Out of memory", iNode.Row, iNode.Column);
  } catch (const std::exception& error) {
    throw TScriptError(error.what(), iNode.Row, iNode.Column);
  }
}

// Arguments of host calls, on the stack for the usual few.
class TArgBuffer {
public:
  // Only the values a call has are made: a call costs no more than its arguments.
  explicit TArgBuffer(size_t iCount) : FCount(iCount) {
    // Up to 6 arguments live in the raw bytes of FInline; a call with 7 uses the vectors instead.
    // The choice depends on FCount alone, and the destructor and the three accessors repeat the
    // same test, so all of them must change together.
    if (iCount > kInline) {
      FHeap.resize(iCount);
      FHeapRefs.assign(iCount, nullptr);
      FHeapArgs.assign(iCount, nullptr);
      return;
    }
    for (size_t i = 0; i < iCount; ++i) {
      // FInline is raw storage, so each value is constructed in place here and destroyed by hand
      // in the destructor. Only the first FCount places ever hold an object.
      new (&FInline[i * sizeof(TVariant)]) TVariant();
      FInlineRefs[i] = nullptr;
      FInlineArgs[i] = nullptr;
    }
  }
  ~TArgBuffer() {
    // In the heap case nothing was constructed in FInline, and the vectors destroy their own
    // items.
    if (FCount > kInline) return;
    TVariant* values = Values();
    for (size_t i = 0; i < FCount; ++i) values[i].~TVariant();
  }
  // Refs and Args may point into this buffer's own values, so a copy would carry pointers into the
  // other object.
  TArgBuffer(const TArgBuffer&) = delete;
  TArgBuffer& operator=(const TArgBuffer&) = delete;
  TVariant* Values() { return FCount > kInline ? FHeap.data() : std::launder(reinterpret_cast<TVariant*>(FInline)); }
  TVariant** Refs() { return FCount > kInline ? FHeapRefs.data() : FInlineRefs; }
  const TVariant** Args() { return FCount > kInline ? FHeapArgs.data() : FInlineArgs; }

private:
  static constexpr size_t kInline = 6;
  size_t FCount;
  alignas(TVariant) unsigned char FInline[kInline * sizeof(TVariant)];
  TVariant* FInlineRefs[kInline];
  const TVariant* FInlineArgs[kInline];
  std::vector<TVariant> FHeap;
  std::vector<TVariant*> FHeapRefs;
  std::vector<const TVariant*> FHeapArgs;
};

// True for an empty list as well, so a call without arguments counts as shareable.
bool AllPure(const TExprList& iArgs) {
  for (const auto& arg : iArgs)
    if (!arg->IsPure()) return false;
  return true;
}

// Evaluates arguments into oArgs. By-reference ones point at their variable, or at a value in
// ioTemps when the argument is a property or another assignable that has no address (written
// back afterwards). With iShare, other arguments that live in a variable are passed as that
// variable, not as a copy of it: no argument can change another then, as all are pure.
void EvalArgs(TExec& iExec, const TExprList& iArgs, const std::vector<bool>& iByRef, bool iShare, TVariant* ioTemps,
              TVariant** oRefs, const TVariant** oArgs) {
  for (size_t i = 0; i < iArgs.size(); ++i) {
    // Arguments past the end of iByRef are taken by value; an empty vector therefore means that
    // none is by reference.
    if (i < iByRef.size() && iByRef[i]) {
      // A by-reference argument with an address is handed over directly, so the handler changes
      // the variable itself and nothing has to be written back.
      if (TVariant* address = iArgs[i]->Address(iExec)) {
        oRefs[i] = address;
        oArgs[i] = address;
        continue;
      }
      ioTemps[i] = iArgs[i]->Eval(iExec);
      oRefs[i] = &ioTemps[i];
      oArgs[i] = &ioTemps[i];
    } else if (iShare) {
      // Get returns either the variable itself or the temp it was given, so oArgs may point
      // outside ioTemps. The pointers hold only as long as both the variables and ioTemps stay in
      // place.
      oArgs[i] = &iArgs[i]->Get(iExec, ioTemps[i]);
    } else {
      ioTemps[i] = iArgs[i]->Eval(iExec);
      oArgs[i] = &ioTemps[i];
    }
  }
}

void WriteBackArgs(TExec& iExec, const TExprList& iArgs, const std::vector<bool>& iByRef, TVariant* iTemps,
                   TVariant** iRefs) {
  // A reference that equals the address of its own temp marks an argument that had no address.
  // Those that are assignable get the new value assigned; for others, such as the result of a
  // calculation, the handler's change is dropped. Callers do this after the handler has returned,
  // so nothing is written back when it throws.
  for (size_t i = 0; i < iArgs.size(); ++i)
    if (i < iByRef.size() && iByRef[i] && iRefs[i] == &iTemps[i] && iArgs[i]->IsAssignable())
      iArgs[i]->Assign(iExec, iTemps[i]);
}

// Gives the message for a raise: that of a live exception object, otherwise the value's text form.
// An object that is nil, freed or of another class also ends up in AsString.
std::string ExceptionText(const TVariant& iValue) {
  if (iValue.IsObject()) {
    TObjectSlot* slot = iValue.RawObject();
    if (slot && slot->Object)
      if (auto* exception = dynamic_cast<TExceptionObject*>(slot->Object)) return exception->Message;
  }
  return iValue.AsString();
}

void CheckText(const TNode& iNode, size_t iBytes) {
  // CheckTextLength knows no position, so its error gets that of the node here.
  try {
    CheckTextLength(iBytes);
  } catch (TScriptError& error) {
    iNode.Locate(error);
    throw;
  }
}

// A text about to grow by iBytes in place. When it must move for that, the room it moves to
// (twice its room, as texts grow) comes while the old room is still there: the budget is
// charged for it first.
void GrowText(TExec& iExec, const TNode& iNode, const TVariant& iText, size_t iBytes) {
  const std::string& text = iText.RawString();
  CheckText(iNode, text.size() + iBytes);
  // Example: a text of 100 bytes with room for 120 that grows by 30 needs 130, so it must move;
  // max(130, 240) + 1 = 241 bytes are charged, the last one for the terminating zero. With 20 more
  // bytes it still fits and nothing is charged here.
  if (iExec.Memory && text.size() + iBytes > text.capacity())
    iExec.Memory->ChargeComing(std::max(text.size() + iBytes, 2 * text.capacity()) + 1);
}

bool Truth(const TExpr& iExpr, TExec& iExec) {
  // What the condition holds in memory is let go again after the test, so a loop that tests it
  // many times does not pile up held bytes. The truth is read out before the release because value
  // may refer to temp or to a variable.
  const std::uint64_t mark = iExec.MarkHeld();
  TVariant temp;
  const TVariant& value = iExpr.Get(iExec, temp);
  bool truth;
  if (value.IsBoolean()) {
    truth = value.RawInt() != 0;
  } else {
    try {
      truth = value.AsBoolean();
    } catch (TScriptError& error) {
      iExpr.Locate(error);
      throw;
    }
  }
  iExec.ReleaseHeld(mark);
  return truth;
}

}  // namespace

TExec::TExec(TScriptEngine& iEngine) : Engine(iEngine) {
  // Memory stays unset when there is no memory limit, which is why its users test the pointer
  // first.
  if (iEngine.Impl().Memory.Max() > 0) Memory = &iEngine.Impl().Memory;
  char probe;
  // The address of a local marks where the native stack stands as the run begins; the budget asked
  // for is 16 << 20, or 16777216 bytes.
  FStackBase = &probe;
  FStackBudget = StackBudget(std::ptrdiff_t(16) << 20);
  NextCheck = kCheckInterval;
  // A step limit below the interval brings the first check forward: with a limit of 1000,
  // NextCheck is 1000 and not 4096. Limits of zero mean no limit, here and for the time.
  if (iEngine.MaxSteps() > 0 && iEngine.MaxSteps() < NextCheck) NextCheck = iEngine.MaxSteps();
  if (iEngine.TimeLimit().count() > 0) {
    FHasDeadline = true;
    FDeadline = std::chrono::steady_clock::now() + iEngine.TimeLimit();
  }
  // A stop requested before the run began is noticed at the first step instead of after a whole
  // interval.
  if (iEngine.StopRequested()) NextCheck = 1;
}

void TExec::CheckLimits() {
  // Limits throw TScriptAbort with the error wrapped inside. TTryStmt catches TScriptError only,
  // so a script can neither handle a limit nor run a Finally part because of it.
  if (Engine.StopRequested()) throw TScriptAbort{TScriptError("Script stopped.")};
  if (Engine.MaxSteps() > 0 && Steps >= Engine.MaxSteps())
    throw TScriptAbort{TScriptError("Step limit of " + std::to_string(Engine.MaxSteps()) + " reached.")};
  if (FHasDeadline && std::chrono::steady_clock::now() >= FDeadline)
    throw TScriptAbort{TScriptError("Time limit of " + std::to_string(Engine.TimeLimit().count()) + " ms reached.")};
  // The next check is one interval ahead but never beyond the step limit, so that limit is met
  // exactly. With a limit of 10000, a check at step 8192 would give 12288 and is cut to 10000.
  NextCheck = Steps + kCheckInterval;
  if (Engine.MaxSteps() > 0 && Engine.MaxSteps() < NextCheck) NextCheck = Engine.MaxSteps();
}

// The default for expressions that cannot be a target. WriteBackArgs asks IsAssignable first, so
// by-reference arguments of that sort do not end here.
void TExpr::Assign(TExec&, TVariant) const { throw TScriptError("Left side cannot be assigned to", Row, Column); }

bool TLocalExpr::SameVariable(const TExpr& iOther) const {
  auto* other = dynamic_cast<const TLocalExpr*>(&iOther);
  // Compares slots, not values. An expression of another type gives a null cast and so false, even
  // a TRefExpr whose reference happens to lead to this local.
  return other && other->FSlot == FSlot;
}

bool TRefExpr::SameVariable(const TExpr& iOther) const {
  auto* other = dynamic_cast<const TRefExpr*>(&iOther);
  // Two by-reference parameters count as different even when the caller passed the same variable
  // for both, as only their indexes are compared.
  return other && other->FIndex == FIndex;
}

bool TGlobalExpr::SameVariable(const TExpr& iOther) const {
  auto* other = dynamic_cast<const TGlobalExpr*>(&iOther);
  return other && other->FStorage == FStorage;
}

void TTypedVariableExpr::Assign(TExec&, TVariant iValue) const {
  // The value is converted to the variable's kind before the storage is touched, so a failed
  // conversion leaves the old value in place. Kinds without a case of their own take the value as
  // it comes.
  try {
    switch (FKind) {
      case TVariantKind::vkBoolean: *FStorage = TVariant(iValue.AsBoolean()); break;
      case TVariantKind::vkInteger: *FStorage = TVariant(iValue.AsInteger()); break;
      case TVariantKind::vkInt64: *FStorage = TVariant::Int64(iValue.AsInt64()); break;
      case TVariantKind::vkDouble: *FStorage = TVariant(iValue.AsDouble()); break;
      case TVariantKind::vkDate: *FStorage = TVariant::Date(iValue.AsDouble()); break;
      case TVariantKind::vkString: *FStorage = TVariant(iValue.AsString()); break;
      default: *FStorage = std::move(iValue); break;
    }
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
}

TVariant TUnaryExpr::Eval(TExec& iExec) const {
  TVariant temp;
  const TVariant& value = FOperand->Get(iExec, temp);
  try {
    return UnaryOp(FOp, value);
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
}

TVariant TBinaryExpr::Eval(TExec& iExec) const {
  // A constant right side needs no evaluation and cannot change the left variable, so the left
  // value can be used by reference without a copy.
  if (FRightConstant) {
    TVariant leftTemp;
    const TVariant& left = FLeft->Get(iExec, leftTemp);
    try {
      return BinaryOp(FOp, left, *FRightConstant);
    } catch (TScriptError& error) {
      Locate(error);
      throw;
    }
  }
  TVariant leftTemp, rightTemp;
  const TVariant& left = FLeft->Get(iExec, leftTemp);
  // Get may return the variable itself, which the right side could change before the operation
  // runs. With x at 1, x + F() where F sets x to 5 must still add to 1, so the left value is
  // copied first. FCopyLeft has to be set whenever the right side can have such an effect; a value
  // already in leftTemp needs no copy.
  if (FCopyLeft && &left != &leftTemp) {
    leftTemp = left;
    const TVariant& right = FRight->Get(iExec, rightTemp);
    try {
      return BinaryOp(FOp, leftTemp, right);
    } catch (TScriptError& error) {
      Locate(error);
      throw;
    }
  }
  const TVariant& right = FRight->Get(iExec, rightTemp);
  try {
    return BinaryOp(FOp, left, right);
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
}

TVariant TShortCircuitExpr::Eval(TExec& iExec) const {
  TVariant left = FLeft->Eval(iExec);
  // Only a Boolean left side can decide the result alone. Any other kind, such as a number or
  // Null, always has the right side evaluated and goes through BinaryOp.
  if (left.IsBoolean()) {
    bool value = left.RawInt() != 0;
    if (FIsAnd && !value) return TVariant(false);
    if (!FIsAnd && value) return TVariant(true);
  }
  TVariant temp;
  const TVariant& right = FRight->Get(iExec, temp);
  try {
    return BinaryOp(FIsAnd ? TBinaryOp::boAnd : TBinaryOp::boOr, left, right);
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
}

TVariant TCallExpr::Eval(TExec& iExec) const {
  const TRoutine& routine = *FRoutine;
  // Both the depth limit and the native stack are checked, since a few calls through deeply nested
  // expressions can use more stack than many plain ones. Both raise ordinary script errors, which
  // a script can handle.
  if (iExec.Depth >= iExec.Engine.MaxCallDepth())
    throw TScriptError("Call depth limit of " + std::to_string(iExec.Engine.MaxCallDepth()) + " exceeded", Row,
                       Column);
  if (iExec.StackExhausted())
    throw TScriptError("Stack overflow: the script recursion is too deep", Row, Column);
  if (!routine.Body) throw TScriptError("Routine '" + routine.Name + "' is declared but not defined", Row, Column);
  if (FArgs.size() != routine.Parameters.size())
    throw TScriptError("Wrong number of arguments for '" + routine.Name + "'", Row, Column);
  // Each call starts from its own copy of the routine's initial values, so recursive calls do not
  // share locals.
  std::vector<TVariant> locals(routine.Initials);
  std::vector<TVariant*> refs(static_cast<size_t>(routine.RefCount), nullptr);
  std::vector<TVariant> temps;
  bool writeBack = false;
  // The frame is listed before the arguments are taken, so that a measure of the memory finds
  // them as they come; it is listed before the guard that takes it off again exists.
  iExec.Frames.push_back({locals.data(), locals.size()});
  struct TFrameGuard {
    TExec& Exec;
    ~TFrameGuard() { Exec.Frames.pop_back(); }
  } frame{iExec};
  for (size_t i = 0; i < FArgs.size(); ++i) {
    const TParameter& parameter = routine.Parameters[i];
    if (parameter.ByRef) {
      TVariant* address = FArgs[i]->Address(iExec);
      if (!address) {
        // Sized once for all arguments, and only if one needs it: refs will point into this
        // vector, so it must not grow afterwards.
        if (temps.empty()) temps.resize(FArgs.size());
        temps[i] = FArgs[i]->Eval(iExec);
        address = &temps[i];
        writeBack = writeBack || FArgs[i]->IsAssignable();
      }
      refs[static_cast<size_t>(parameter.Index)] = address;
    } else {
      TVariant& local = locals[static_cast<size_t>(parameter.Index)];
      // Arguments are evaluated while iExec.Locals and iExec.Refs still belong to the caller, as
      // their expressions name the caller's variables. The new frame becomes current only after
      // the last one.
      local = FArgs[i]->Eval(iExec);
      iExec.Keep(local);
    }
  }
  // Puts the caller's frame and depth back however the body ends, by return or by exception. It
  // saves the old pointers before they are replaced below.
  struct TCallGuard {
    TExec& Exec;
    TVariant* Locals;
    TVariant** Refs;
    ~TCallGuard() {
      Exec.Locals = Locals;
      Exec.Refs = Refs;
      --Exec.Depth;
    }
  } guard{iExec, iExec.Locals, iExec.Refs};
  iExec.Locals = locals.data();
  iExec.Refs = refs.data();
  // Counted after the arguments, so in F(F(1)) the inner call has ended before the outer one adds
  // its level.
  ++iExec.Depth;
  // The flow the body returns is dropped here: an exit ends this routine and does not reach the
  // caller's statements.
  routine.Body->Exec(iExec);
  if (writeBack) {
    // The targets are expressions of the caller, so its frame must be current again before they
    // are assigned. The guard later sets the same pointers once more, which changes nothing.
    iExec.Locals = guard.Locals;
    iExec.Refs = guard.Refs;
    for (size_t i = 0; i < FArgs.size(); ++i)
      if (routine.Parameters[i].ByRef && !temps.empty() && refs[static_cast<size_t>(routine.Parameters[i].Index)] == &temps[i] &&
          FArgs[i]->IsAssignable())
        FArgs[i]->Assign(iExec, temps[i]);
  }
  if (!routine.IsFunction) return TVariant();
  // The result leaves the frame, where the measures found it, for the caller's statement.
  TVariant result = std::move(locals[0]);
  iExec.Hold(result);
  return result;
}

THostCallExpr::THostCallExpr(const TScriptFunction* iFunction, TExprList iArgs, int iRow, int iColumn)
    : TExpr(iRow, iColumn), FFunction(iFunction), FArgs(std::move(iArgs)), FShareArgs(AllPure(FArgs)) {
  // Looked up once per argument when the node is built, so that Eval need not ask the function on
  // each call. The member FArgs is used here because iArgs has been moved from.
  for (size_t i = 0; i < FArgs.size(); ++i) FByRef.push_back(FFunction->IsByRef(static_cast<int>(i)));
}

TVariant THostCallExpr::Eval(TExec& iExec) const {
  TArgBuffer buffer(FArgs.size());
  TVariant* values = buffer.Values();
  TVariant** refs = buffer.Refs();
  EvalArgs(iExec, FArgs, FByRef, FShareArgs, values, refs, buffer.Args());
  TScriptCall call(iExec.Engine, buffer.Args(), refs, static_cast<int>(FArgs.size()), nullptr);
  TVariant result = GuardedCall(*this, [&] { return FFunction->Handler(call); });
  iExec.Hold(result);
  WriteBackArgs(iExec, FArgs, FByRef, values, refs);
  return result;
}

TObjectSlot* TMemberExpr::Target(TExec& iExec) const {
  TVariant temp;
  const TVariant& object = FObject->Get(iExec, temp);
  if (!object.IsObject()) {
    // An empty or Null value gets the same message as a nil object, so the script sees one error
    // for every unset reference; other kinds are named in the message.
    if (object.IsEmpty() || object.IsNull())
      throw TScriptError("Object reference is nil (member '" + FName + "')", Row, Column);
    throw TScriptError(std::string("Member '") + FName + "' needs an object, not a " + TVariant::KindName(object.Kind()),
                       Row, Column);
  }
  TObjectSlot* slot = object.RawObject();
  if (!slot) throw TScriptError("Object reference is nil (member '" + FName + "')", Row, Column);
  // A slot can outlast its object: an empty Object in a slot that still exists means that the
  // object was freed, and is told apart from nil.
  if (!slot->Object) throw TScriptError("Object was already freed (member '" + FName + "')", Row, Column);
  return slot;
}

void TMemberExpr::Resolve(const TScriptClass* iClass) const {
  // Remembers the lookup for the last class seen at this node, so a loop over objects of one class
  // looks the name up once. A method hides a property of the same name, as the property is then
  // not looked up at all.
  if (FCacheClass == iClass) return;
  FCacheClass = iClass;
  FCacheMethod = iClass->FindMethod(FName);
  FCacheProperty = FCacheMethod ? nullptr : iClass->FindProperty(FName);
}

TVariant TMemberExpr::Eval(TExec& iExec) const {
  TObjectSlot* slot = Target(iExec);
  Resolve(slot->Class);
  std::vector<bool> noRefs;
  const std::vector<bool>* byRef = &noRefs;
  std::vector<bool> methodRefs;
  TArgBuffer buffer(FArgs.size());
  TVariant* values = buffer.Values();
  TVariant** refs = buffer.Refs();
  if (FCacheMethod) {
    int count = static_cast<int>(FArgs.size());
    if (count < FCacheMethod->MinArgs || (FCacheMethod->MaxArgs != TScriptFunction::kVariadic && count > FCacheMethod->MaxArgs))
      throw TScriptError("Wrong number of arguments for '" + slot->Class->Name() + "." + FCacheMethod->Name + "'", Row,
                         Column);
    // Without by-reference flags byRef stays on the empty noRefs, which saves building a vector
    // for each call. Property indexes further down always use noRefs.
    if (!FCacheMethod->ByRef.empty()) {
      for (int i = 0; i < count; ++i) methodRefs.push_back(FCacheMethod->IsByRef(i));
      byRef = &methodRefs;
    }
    EvalArgs(iExec, FArgs, *byRef, AllPure(FArgs), values, refs, buffer.Args());
    TScriptCall call(iExec.Engine, buffer.Args(), refs, count, slot);
    const TScriptFunction* method = FCacheMethod;
    TVariant result = GuardedCall(*this, [&] { return method->Handler(call); });
    iExec.Hold(result);
    WriteBackArgs(iExec, FArgs, *byRef, values, refs);
    return result;
  }
  if (FCacheProperty) {
    if (static_cast<int>(FArgs.size()) != FCacheProperty->IndexCount)
      throw TScriptError("Property '" + FCacheProperty->Name + "' needs " + std::to_string(FCacheProperty->IndexCount) +
                             " index(es)",
                         Row, Column);
    if (!FCacheProperty->Getter) throw TScriptError("Property '" + FCacheProperty->Name + "' cannot be read", Row, Column);
    EvalArgs(iExec, FArgs, *byRef, AllPure(FArgs), values, refs, buffer.Args());
    TScriptCall call(iExec.Engine, buffer.Args(), refs, static_cast<int>(FArgs.size()), slot);
    const TScriptProperty* property = FCacheProperty;
    TVariant result = GuardedCall(*this, [&] { return property->Getter(call); });
    iExec.Hold(result);
    return result;
  }
  // Reached only when the class has no method or property of that name, so a class can supply its
  // own. The name is compared exactly with lower-case text.
  if (FName == "free" || FName == "disposeof") {
    iExec.Engine.FreeObject(slot);
    return TVariant();
  }
  if (FName == "classname") return TVariant(slot->Class->Name());
  // Dynamic members are asked last and only for a plain name without an argument list. The guarded
  // lambda returns a dummy value because GuardedCall needs one; the real results come out through
  // found and value.
  if (!FHasArgs) {
    TScriptCall call(iExec.Engine, nullptr, nullptr, 0, slot);
    TVariant value;
    bool found = false;
    GuardedCall(*this, [&] {
      found = slot->Class->GetDynamic(call, FName, value);
      return TVariant();
    });
    if (found) return value;
  }
  throw TScriptError("Unknown member '" + FName + "' of class " + slot->Class->Name(), Row, Column);
}

void TMemberExpr::Assign(TExec& iExec, TVariant iValue) const {
  TObjectSlot* slot = Target(iExec);
  Resolve(slot->Class);
  // A name that belongs to a method also comes here, since Resolve leaves FCacheProperty empty
  // then; SetDynamic may accept it, otherwise the error below follows.
  if (!FCacheProperty && !FHasArgs) {
    TScriptCall call(iExec.Engine, nullptr, nullptr, 0, slot);
    bool found = false;
    GuardedCall(*this, [&] {
      found = slot->Class->SetDynamic(call, FName, iValue);
      return TVariant();
    });
    if (found) return;
  }
  if (!FCacheProperty) throw TScriptError("Unknown property '" + FName + "' of class " + slot->Class->Name(), Row, Column);
  if (!FCacheProperty->Setter) throw TScriptError("Property '" + FCacheProperty->Name + "' is read only", Row, Column);
  if (static_cast<int>(FArgs.size()) != FCacheProperty->IndexCount)
    throw TScriptError("Property '" + FCacheProperty->Name + "' needs " + std::to_string(FCacheProperty->IndexCount) +
                           " index(es)",
                       Row, Column);
  // The setter gets the indexes first and the new value last: for Items[2] := 5 the arguments are
  // 2 and 5. IndexCount does not include the value, hence the extra place.
  TArgBuffer buffer(FArgs.size() + 1);
  TVariant* values = buffer.Values();
  const TVariant** args = buffer.Args();
  for (size_t i = 0; i < FArgs.size(); ++i) {
    values[i] = FArgs[i]->Eval(iExec);
    args[i] = &values[i];
  }
  values[FArgs.size()] = std::move(iValue);
  args[FArgs.size()] = &values[FArgs.size()];
  TScriptCall call(iExec.Engine, args, nullptr, static_cast<int>(FArgs.size() + 1), slot);
  const TScriptProperty* property = FCacheProperty;
  GuardedCall(*this, [&] { return property->Setter(call); });
}

namespace {

size_t ItemIndex(const TVariantArray& iArray, std::int64_t iIndex, const TNode& iAt) {
  std::int64_t offset;
  // Index and Low may be far apart, so the subtraction is checked for overflow before its result
  // is used. With Low 1 and 3 items, index 3 gives offset 2; index 4 gives 3 and is refused with
  // the range 1 to 3.
  if (__builtin_sub_overflow(iIndex, iArray.Low, &offset) || offset < 0 ||
      offset >= static_cast<std::int64_t>(iArray.Items.size()))
    throw TScriptError("Index " + std::to_string(iIndex) + " out of range " + std::to_string(iArray.Low) + " to " +
                           std::to_string(iArray.Low + (static_cast<std::int64_t>(iArray.Items.size()) - 1)),
                       iAt.Row, iAt.Column);
  return static_cast<size_t>(offset);
}

std::int64_t IndexValue(const TExpr& iIndex, TExec& iExec) {
  try {
    return iIndex.Eval(iExec).AsInt64();
  } catch (TScriptError& error) {
    iIndex.Locate(error);
    throw;
  }
}

}  // namespace

TVariant TIndexExpr::Eval(TExec& iExec) const {
  TVariant baseTemp;
  const TVariant& base = FBase->Get(iExec, baseTemp);
  if (base.IsArray()) {
    TVariant keep = base;  // the index may change the variable
    std::int64_t index = IndexValue(*FIndex, iExec);
    return keep.RawArray().Items[ItemIndex(keep.RawArray(), index, *this)];
  }
  if (!base.IsString()) throw TScriptError("Only arrays and texts can be indexed", Row, Column);
  // A variable's text is only copied when the index could change the variable.
  TVariant keep;
  const TVariant& text = &base != &baseTemp && !FIndex->IsPure() ? (keep = base) : base;
  std::int64_t index = IndexValue(*FIndex, iExec);
  std::int64_t length = text.TextLength();
  // Text positions count from 1 in characters, not bytes, so an empty text refuses every index.
  if (index < 1 || index > length)
    throw TScriptError("Index " + std::to_string(index) + " out of range 1 to " + std::to_string(length), Row, Column);
  // In ASCII text a character is one byte, so position 2 of abc is simply byte 1; other text has
  // to be walked by Utf8Copy.
  if (text.IsAsciiText()) return TVariant(std::string(1, text.RawString()[static_cast<size_t>(index - 1)]));
  return TVariant(Utf8Copy(text.RawString(), index, 1));
}

TVariant* TIndexExpr::WritableBase(TExec& iExec) const {
  // For a nested target such as a[i][j] this goes inwards until it reaches the variable, and each
  // level then returns the address of one item.
  if (auto* inner = dynamic_cast<const TIndexExpr*>(FBase.get())) return inner->WritableItem(iExec);
  TVariant* base = FBase->Address(iExec);
  if (!base) throw TScriptError("Only variables can be indexed for writing", Row, Column);
  return base;
}

TVariant* TIndexExpr::WritableItem(TExec& iExec) const {
  // The index is evaluated before the base address is taken, at every level: for a[i][j] that
  // means j, then i, then the address of a. An index that calls a routine could otherwise change
  // the array while a pointer into it is held.
  std::int64_t index = IndexValue(*FIndex, iExec);
  TVariant* base = WritableBase(iExec);
  if (!base->IsArray()) throw TScriptError("Only arrays can be indexed here", Row, Column);
  TVariantArray& array = base->MutableArray();
  return &array.Items[ItemIndex(array, index, *this)];
}

void TIndexExpr::Assign(TExec& iExec, TVariant iValue) const {
  std::int64_t index = IndexValue(*FIndex, iExec);
  TVariant* base = WritableBase(iExec);
  if (base->IsArray()) {
    TVariantArray& array = base->MutableArray();
    array.Items[ItemIndex(array, index, *this)] = std::move(iValue);
    return;
  }
  if (!base->IsString()) throw TScriptError("Only arrays and texts can be indexed", Row, Column);
  std::int64_t length = base->TextLength();
  if (index < 1 || index > length)
    throw TScriptError("Index " + std::to_string(index) + " out of range 1 to " + std::to_string(length), Row, Column);
  std::string value = iValue.AsString();
  // One ASCII character replacing another keeps the length, so the text is changed in place.
  if (base->IsAsciiText() && value.size() == 1 && static_cast<unsigned char>(value[0]) < 0x80) {
    base->SetAsciiChar(static_cast<size_t>(index - 1), value[0]);
    return;
  }
  const std::string& text = base->RawString();
  // The replacement may have any length: putting xy at position 2 of abc gives axyc, and an empty
  // value removes the character. The whole result is built first, because text refers to the value
  // about to be overwritten.
  std::string changed = Utf8Copy(text, 1, index - 1) + value + Utf8Copy(text, index + 1, length);
  *base = TVariant(std::move(changed));
  iExec.Charge(*base);
}

void ResizeArray(TVariant& ioArray, std::int64_t iCount, const TVariant& iFill) {
  // The count is checked before it is cast to size_t, where a negative one would become huge.
  // These errors carry no position; TReDimStmt adds its own.
  if (iCount < 0) throw TScriptError("Negative array length");
  if (iCount > kMaxArrayItems) throw TScriptError("Array too large (more than " + std::to_string(kMaxArrayItems) + " items)");
  if (!ioArray.IsArray()) {
    ioArray = TVariant::Array(0, static_cast<size_t>(iCount), iFill);
    return;
  }
  TVariantArray& array = ioArray.MutableArray();
  const size_t count = static_cast<size_t>(iCount);
  // Only growth is charged, and before the resize, so a budget that refuses it leaves the array as
  // it was. Going from 3 to 10 items charges for 7.
  if (count > array.Items.size()) ChargeCurrentBudget((count - array.Items.size()) * ArrayItemBytes(iFill));
  array.Items.resize(count, iFill);
}

TFlow TReDimStmt::Exec(TExec& iExec) const {
  std::vector<std::int64_t> bounds;
  for (const auto& bound : FBounds) {
    std::int64_t upper = IndexValue(*bound, iExec);
    // Bounds are the highest index with a low bound of 0: 4 means 5 items and -1 an empty array.
    // The upper test keeps upper + 1 within kMaxArrayItems.
    if (upper < -1 || upper >= kMaxArrayItems)
      throw TScriptError("Invalid array bound " + std::to_string(upper), bound->Row, bound->Column);
    bounds.push_back(upper + 1);
  }
  TVariant* target = FTarget->Address(iExec);
  if (!target) throw TScriptError("ReDim needs an array variable", Row, Column);
  try {
    // build from the innermost dimension outwards
    TVariant item;
    // Each pass wraps the previous item in an array of the next dimension outwards; the first
    // dimension is left for the code below. For bounds 1 and 2 the counts are 2 and 3: one pass
    // makes a row of 3, then 2 such rows are made. With one dimension the loop does not run and
    // the items are empty.
    for (size_t i = bounds.size(); i-- > 1;) {
      TVariant next;
      ResizeArray(next, bounds[i], item);
      item = std::move(next);
    }
    // Preserve resizes the outermost dimension in place: items already there stay as they are, and
    // item only fills the added places.
    if (FPreserve && target->IsArray()) {
      ResizeArray(*target, bounds[0], item);
    } else {
      TVariant fresh;
      ResizeArray(fresh, bounds[0], item);
      *target = std::move(fresh);
    }
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
  return TFlow::flNormal;
}

TFlow TBlockStmt::Exec(TExec& iExec) const {
  for (const auto& statement : Statements) {
    iExec.Current = statement.get();
    iExec.Step();
    // Values held while a statement runs are released at its end. The outer mark is put back
    // afterwards because blocks nest, also through a routine called from the middle of an
    // expression, whose caller still needs its own mark.
    const std::uint64_t outerMark = iExec.HeldMark;
    if (iExec.Memory) iExec.HeldMark = iExec.Memory->HeldBytes();
    TFlow flow;
    try {
      flow = statement->Exec(iExec);
    } catch (TScriptError& error) {
      statement->Locate(error);
      throw;
    }
    if (iExec.Memory) {
      iExec.Memory->ReleaseTo(iExec.HeldMark);
      iExec.HeldMark = outerMark;
    }
    // Break, exit and the like skip the remaining statements and go up unchanged, for a loop or
    // call to act on.
    if (flow != TFlow::flNormal) return flow;
  }
  return TFlow::flNormal;
}

TFlow TExprStmt::Exec(TExec& iExec) const {
  FExpr->Eval(iExec);
  return TFlow::flNormal;
}

TFlow TAssignStmt::Exec(TExec& iExec) const {
  // A target with an address is stored to directly; one without, such as a property, goes through
  // Assign, which may convert the value or call a setter.
  if (TVariant* address = FTarget->Address(iExec)) {
    *address = FValue->Eval(iExec);
    iExec.Keep(*address);
  } else {
    TVariant value = FValue->Eval(iExec);
    iExec.Keep(value);
    FTarget->Assign(iExec, std::move(value));
  }
  return TFlow::flNormal;
}

TFlow TAppendStmt::Exec(TExec& iExec) const {
  TVariant temp;
  const TVariant& value = FValue->Get(iExec, temp);
  // The value is evaluated before the address is taken. FTarget must be an expression that has an
  // address, as the pointer is used without a test.
  TVariant* target = FTarget->Address(iExec);
  if (target->IsString()) {
    if (value.IsString()) {
      GrowText(iExec, *this, *target, value.RawString().size());
      target->AppendText(value.RawString());
      if (iExec.Memory) iExec.Memory->Charge(value.RawString().size());
      return TFlow::flNormal;
    }
    // Concatenation turns other values into text and can still append in place. Objects and Null,
    // and any other operator with a value that is not text, are left to BinaryOp below.
    if (FOp == TBinaryOp::boConcat && !value.IsObject() && !value.IsNull()) {
      std::string text = value.AsString();
      GrowText(iExec, *this, *target, text.size());
      target->AppendText(text);
      if (iExec.Memory) iExec.Memory->Charge(text.size());
      return TFlow::flNormal;
    }
  }
  try {
    *target = BinaryOp(FOp, *target, value);
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
  iExec.Charge(*target);
  return TFlow::flNormal;
}

TFlow TIfStmt::Exec(TExec& iExec) const {
  const TIfStmt* branch = this;
  // An else-if chain is followed in a loop and not by recursion, so a long one takes no more
  // native stack than a short one. The FElse that counts is the one at the end of the chain.
  while (!Truth(*branch->FCondition, iExec)) {
    if (!branch->FElseIf) return branch->FElse ? branch->FElse->Exec(iExec) : TFlow::flNormal;
    branch = branch->FElseIf;
  }
  return branch->FThen ? branch->FThen->Exec(iExec) : TFlow::flNormal;
}

bool TLoopStmt::Continues(TExec& iExec) const {
  if (!FCondition) return true;
  // A While loop goes on while the condition is true, an Until loop while it is false: comparing
  // with FUntil covers both.
  return Truth(*FCondition, iExec) != FUntil;
}

TFlow TLoopStmt::Exec(TExec& iExec) const {
  if (FTestFirst && !Continues(iExec)) return TFlow::flNormal;
  for (;;) {
    // Every pass counts as a step, so that even a loop with an empty body comes to the limit
    // checks.
    iExec.Step();
    const std::uint64_t mark = iExec.MarkHeld();
    TFlow flow = FBody ? FBody->Exec(iExec) : TFlow::flNormal;
    iExec.ReleaseHeld(mark);
    // Asked before the loop looks at the flow itself, since a flow meant for a loop further out
    // must be passed on, not taken as this loop's own.
    if (ForOuterLoop(iExec, flow)) return flow;
    if (flow == TFlow::flBreak) break;
    if (flow == TFlow::flExit) return flow;
    if (!Continues(iExec)) break;
  }
  return TFlow::flNormal;
}

TFlow TForStmt::Exec(TExec& iExec) const {
  // Start, end and step are evaluated once, so changes the body makes to variables used in them do
  // not alter the loop.
  TVariant from = FFrom->Eval(iExec);
  TVariant to = FTo->Eval(iExec);
  TVariant step = FStep ? FStep->Eval(iExec) : TVariant(1);
  TVariant* variable = FVariable->Address(iExec);
  if (!variable) throw TScriptError("The loop variable must be a variable", Row, Column);
  try {
    if (from.IsNull() || to.IsNull() || step.IsNull()) throw TScriptError("Loop bounds must not be Null");
    // Counting down turns the step around, so the default of 1 becomes -1 and the direction test
    // below sees it as downward.
    if (FDown && step.IsWhole()) step = TVariant(-step.RawInt());
    if (from.IsString()) from = UnaryOp(TUnaryOp::uoPlus, from);
    if (to.IsString()) to = UnaryOp(TUnaryOp::uoPlus, to);
    if (step.IsString()) step = UnaryOp(TUnaryOp::uoPlus, step);
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
  bool whole = from.IsWhole() && to.IsWhole() && step.IsWhole();
  // A step of 0 counts as upward; the variable then does not move by itself, and the body, an exit
  // or a limit has to end the loop.
  bool upward = step.AsDouble() >= 0;
  *variable = from;
  for (;;) {
    // The body may change the loop variable (Basic allows it), so it is read back each time.
    if (whole && variable->IsWhole()) {
      std::int64_t value = variable->RawInt();
      if (upward ? value > to.RawInt() : value < to.RawInt()) break;
    } else {
      int c = VariantCompare(*variable, to);
      if (upward ? c > 0 : c < 0) break;
    }
    iExec.Step();
    const std::uint64_t mark = iExec.MarkHeld();
    TFlow flow = FBody ? FBody->Exec(iExec) : TFlow::flNormal;
    iExec.ReleaseHeld(mark);
    if (ForOuterLoop(iExec, flow)) return flow;
    if (flow == TFlow::flBreak) return TFlow::flNormal;
    if (flow == TFlow::flExit) return flow;
    // The address is fetched again because the body may have run code that moved the variable's
    // storage.
    variable = FVariable->Address(iExec);
    // With FStopAtLast the loop ends before the step is added: 1 to 3 leaves the variable at 3,
    // where it would otherwise end at 4.
    if (FStopAtLast && (whole && variable->IsWhole() ? variable->RawInt() == to.RawInt() : VariantEquals(*variable, to)))
      break;
    if (whole && variable->IsWhole()) {
      std::int64_t next;
      // An end value at the top of the 64-bit range can never be passed, so an overflowing step
      // ends the loop and the variable keeps its last value.
      if (__builtin_add_overflow(variable->RawInt(), step.RawInt(), &next)) break;
      variable->SetInteger(next);
    } else {
      *variable = BinaryOp(TBinaryOp::boAdd, *variable, step);
    }
  }
  return TFlow::flNormal;
}

TFlow TCaseStmt::Exec(TExec& iExec) const {
  TVariant selector = FSelector->Eval(iExec);
  try {
    for (const auto& branch : Branches) {
      for (const auto& label : branch.Labels) {
        // Labels are evaluated in order and only until one matches, so a label after the match has
        // no effect; the selector is evaluated once, before them.
        TVariant first = label.First->Eval(iExec);
        bool match = false;
        switch (label.Kind) {
          case TCaseLabel::clValue: match = VariantEquals(selector, first); break;
          case TCaseLabel::clRange: {
            TVariant last = label.Last->Eval(iExec);
            // Both ends belong to the range: 3 to 5 matches 5. A Null selector is in no range and
            // is kept away from VariantCompare.
            match = !selector.IsNull() && VariantCompare(selector, first) >= 0 && VariantCompare(selector, last) <= 0;
            break;
          }
          case TCaseLabel::clCompare: match = BinaryOp(label.Op, selector, first).AsBoolean(); break;
        }
        if (match) return branch.Body ? branch.Body->Exec(iExec) : TFlow::flNormal;
      }
    }
  } catch (TScriptError& error) {
    Locate(error);
    throw;
  }
  return Else ? Else->Exec(iExec) : TFlow::flNormal;
}

TFlow TTryStmt::ExecHandled(TExec& iExec) const {
  if (!Handler) return Body->Exec(iExec);
  try {
    return Body->Exec(iExec);
  } catch (TScriptError& error) {
    if (HandlerVariable) {
      auto& impl = iExec.Engine.Impl();
      TVariant exception = iExec.Engine.NewObject(*impl.ExceptionClass, std::make_unique<TExceptionObject>(error.what()));
      HandlerVariable->Assign(iExec, exception);
    }
    const TScriptError* outer = iExec.CurrentException;
    // The pointer refers to the error of this catch clause and is valid only while the handler
    // runs. TRestore puts the outer one back on every way out, so after a nested handler a bare
    // raise again means the outer exception.
    iExec.CurrentException = &error;
    struct TRestore {
      TExec& Exec;
      const TScriptError* Outer;
      ~TRestore() { Exec.CurrentException = Outer; }
    } restore{iExec, outer};
    return Handler->Exec(iExec);
  }
}

TFlow TTryStmt::Exec(TExec& iExec) const {
  if (!Finally) return ExecHandled(iExec);
  TFlow flow;
  try {
    // Break and exit come back as a plain flow, not as exceptions, so Finally runs for them too on
    // the path below.
    flow = ExecHandled(iExec);
  } catch (TScriptError&) {
    // If Finally throws an error of its own, that one replaces the error under way; its flow is
    // ignored here, as the rethrow decides.
    Finally->Exec(iExec);
    throw;
  }
  TFlow finallyFlow = Finally->Exec(iExec);
  // A break or exit inside Finally wins over the flow of the body.
  return finallyFlow != TFlow::flNormal ? finallyFlow : flow;
}

TFlow TRaiseStmt::Exec(TExec& iExec) const {
  if (!FValue) {
    if (!iExec.CurrentException) throw TScriptError("Raise without an exception to raise again", Row, Column);
    // Throws a copy, which keeps the message and position of the first error; a raise with a value
    // gets the position of this statement instead.
    throw TScriptError(*iExec.CurrentException);
  }
  TVariant value = FValue->Eval(iExec);
  throw TScriptError(ExceptionText(value), Row, Column);
}

}  // namespace zelq::script
