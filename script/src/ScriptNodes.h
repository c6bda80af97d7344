// The syntax tree that both front ends build and the evaluator runs. Names are resolved while
// parsing (locals to frame slots, globals to their storage), so a run looks nothing up by name
// except object members, which each call site caches by class.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MemoryBudget.h"
#include "ScriptOps.h"
#include "zelq/script/ScriptEngine.h"

namespace zelq::script {

class TStmt;
class TNode;

// Unwinds a run past every script try block: stop, limits, Halt.
struct TScriptAbort {
  TScriptError Error;
};
struct TScriptHalt {};

enum class TFlow : std::uint8_t { flNormal, flBreak, flContinue, flExit };

// State of one run: the current frame and the limits.
class TExec {
public:
  explicit TExec(TScriptEngine& iEngine);

  TScriptEngine& Engine;
  TVariant* Locals = nullptr;
  TVariant** Refs = nullptr;
  int Depth = 0;
  std::uint64_t Steps = 0;
  std::uint64_t NextCheck = 0;
  const TScriptError* CurrentException = nullptr;  // inside an except block, for a bare raise
  int OuterLoops = 0;  // Basic's Exit For inside a Do: further loops that a break or continue leaves
  const TNode* Current = nullptr;                  // the statement being run, for stop positions
  // The memory budget (null without one) and the local variables of every routine being
  // run, outermost first, which a measure of the memory reads.
  TMemoryBudget* Memory = nullptr;
  struct TFrame {
    const TVariant* Locals;
    size_t Count;
  };
  std::vector<TFrame> Frames;

  // A value about to be kept in a variable, an item or an argument: a text it holds is charged.
  void Charge(const TVariant& iValue) {
    if (Memory && iValue.IsString()) Memory->ChargeText(iValue.RawString());
  }
  // The texts that expressions make on their way are held in the budget until the statement
  // (or the loop pass, or the condition) that made them ends: no measure finds them.
  // HeldMark is what was held when the statement being run began.
  std::uint64_t HeldMark = 0;
  std::uint64_t MarkHeld() const noexcept { return Memory ? Memory->HeldBytes() : 0; }
  void ReleaseHeld(std::uint64_t iMark) noexcept {
    if (Memory) Memory->ReleaseTo(iMark);
  }
  // A text a host or a routine gave back (texts of operators hold themselves, CheckNewText).
  void Hold(const TVariant& iValue) {
    if (Memory && iValue.IsString() && iValue.RawString().capacity() > TMemoryBudget::kInlineText)
      Memory->Hold(iValue.RawString().capacity() + 1);
  }
  // A value of the statement kept in a variable: charged as kept, and no longer held (as far
  // as this statement holds anything).
  void Keep(const TVariant& iValue) {
    if (!Memory || !iValue.IsString()) return;
    const std::uint64_t held = Memory->HeldBytes();
    if (held > HeldMark && iValue.RawString().capacity() > TMemoryBudget::kInlineText)
      Memory->Release(std::min<std::uint64_t>(held - HeldMark, iValue.RawString().capacity() + 1));
    Memory->ChargeText(iValue.RawString());
  }
  void Step() {
    if (++Steps >= NextCheck) CheckLimits();
  }
  // True when the native stack of this run is used up to its budget.
  bool StackExhausted() const {
    char probe;
    return FStackBase - &probe > FStackBudget;
  }

private:
  void CheckLimits();
  std::chrono::steady_clock::time_point FDeadline;
  bool FHasDeadline = false;
  const char* FStackBase;
  std::ptrdiff_t FStackBudget;
};

class TNode {
public:
  TNode(int iRow, int iColumn) : Row(iRow), Column(iColumn) {}
  virtual ~TNode() = default;
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;
  int Row;
  int Column;
  int Depth = 1;  // height of the subtree; the parser refuses trees that would exhaust the stack
  // Gives an error without position this node's position.
  void Locate(TScriptError& ioError) const {
    if (!ioError.HasPosition()) ioError.SetPosition(Row, Column);
  }
};

class TExpr : public TNode {
public:
  using TNode::TNode;
  virtual TVariant Eval(TExec& iExec) const = 0;
  // The value without a copy where it lives in a variable; otherwise evaluated into ioTemp.
  virtual const TVariant& Get(TExec& iExec, TVariant& ioTemp) const {
    ioTemp = Eval(iExec);
    return ioTemp;
  }
  // The storage of a plain variable (for var parameters and fast assignment), else nullptr.
  virtual TVariant* Address(TExec&) const { return nullptr; }
  virtual bool IsAssignable() const { return false; }
  virtual void Assign(TExec& iExec, TVariant iValue) const;
  // A plain variable that Address always resolves: local, var parameter, global.
  virtual bool IsVariable() const { return false; }
  // Same storage as another variable node (for s := s + x).
  virtual bool SameVariable(const TExpr&) const { return false; }
  // Evaluating it changes nothing (no calls, no member access).
  virtual bool IsPure() const { return false; }
};
using TExprPtr = std::unique_ptr<TExpr>;
using TExprList = std::vector<TExprPtr>;

class TStmt : public TNode {
public:
  using TNode::TNode;
  virtual TFlow Exec(TExec& iExec) const = 0;
};
using TStmtPtr = std::unique_ptr<TStmt>;

struct TParameter {
  std::string Name;
  bool ByRef = false;
  int Index = 0;  // local slot, or index into the frame's references for ByRef
};

struct TRoutine {
  std::string Name;
  bool IsFunction = false;
  bool Defined = false;  // body seen (Pascal forward declarations come first)
  std::vector<TParameter> Parameters;
  std::vector<TVariant> Initials;  // every local slot's start value; slot 0 is Result of functions
  int RefCount = 0;
  TStmtPtr Body;
  int Row = 0;
  int Column = 0;
};

// ---- expressions ----

class TConstExpr : public TExpr {
public:
  TConstExpr(TVariant iValue, int iRow, int iColumn) : TExpr(iRow, iColumn), FValue(std::move(iValue)) {}
  TVariant Eval(TExec&) const override { return FValue; }
  const TVariant& Get(TExec&, TVariant&) const override { return FValue; }
  bool IsPure() const override { return true; }
  const TVariant& Value() const { return FValue; }

private:
  TVariant FValue;
};

class TLocalExpr : public TExpr {
public:
  TLocalExpr(int iSlot, int iRow, int iColumn) : TExpr(iRow, iColumn), FSlot(iSlot) {}
  TVariant Eval(TExec& iExec) const override { return iExec.Locals[FSlot]; }
  const TVariant& Get(TExec& iExec, TVariant&) const override { return iExec.Locals[FSlot]; }
  TVariant* Address(TExec& iExec) const override { return &iExec.Locals[FSlot]; }
  bool IsAssignable() const override { return true; }
  void Assign(TExec& iExec, TVariant iValue) const override { iExec.Locals[FSlot] = std::move(iValue); }
  bool IsVariable() const override { return true; }
  bool SameVariable(const TExpr& iOther) const override;
  bool IsPure() const override { return true; }

private:
  int FSlot;
};

class TRefExpr : public TExpr {
public:
  TRefExpr(int iIndex, int iRow, int iColumn) : TExpr(iRow, iColumn), FIndex(iIndex) {}
  TVariant Eval(TExec& iExec) const override { return *iExec.Refs[FIndex]; }
  const TVariant& Get(TExec& iExec, TVariant&) const override { return *iExec.Refs[FIndex]; }
  TVariant* Address(TExec& iExec) const override { return iExec.Refs[FIndex]; }
  bool IsAssignable() const override { return true; }
  void Assign(TExec& iExec, TVariant iValue) const override { *iExec.Refs[FIndex] = std::move(iValue); }
  bool IsVariable() const override { return true; }
  bool SameVariable(const TExpr& iOther) const override;
  bool IsPure() const override { return true; }

private:
  int FIndex;
};

class TGlobalExpr : public TExpr {
public:
  TGlobalExpr(TVariant* iStorage, bool iReadOnly, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FStorage(iStorage), FReadOnly(iReadOnly) {}
  TVariant Eval(TExec&) const override { return *FStorage; }
  const TVariant& Get(TExec&, TVariant&) const override { return *FStorage; }
  TVariant* Address(TExec&) const override { return FReadOnly ? nullptr : FStorage; }
  bool IsAssignable() const override { return !FReadOnly; }
  void Assign(TExec&, TVariant iValue) const override { *FStorage = std::move(iValue); }
  bool IsVariable() const override { return !FReadOnly; }
  bool SameVariable(const TExpr& iOther) const override;
  bool IsPure() const override { return true; }

private:
  TVariant* FStorage;
  bool FReadOnly;
};

// A host variable of a fixed kind: assignments convert to it.
class TTypedVariableExpr : public TExpr {
public:
  TTypedVariableExpr(TVariant* iStorage, TVariantKind iKind, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FStorage(iStorage), FKind(iKind) {}
  TVariant Eval(TExec&) const override { return *FStorage; }
  const TVariant& Get(TExec&, TVariant&) const override { return *FStorage; }
  bool IsAssignable() const override { return true; }
  void Assign(TExec& iExec, TVariant iValue) const override;
  bool IsPure() const override { return true; }

private:
  TVariant* FStorage;
  TVariantKind FKind;
};

// A name that was not known where it was used (a routine or global declared further down);
// resolved when the whole unit has been parsed.
class TNameExpr : public TExpr {
public:
  TNameExpr(std::string iName, TExprList iArgs, bool iHasArgs, int iRow, int iColumn)
      : TExpr(iRow, iColumn), Name(std::move(iName)), Args(std::move(iArgs)), HasArgs(iHasArgs) {}
  TVariant Eval(TExec& iExec) const override { return Target->Eval(iExec); }
  const TVariant& Get(TExec& iExec, TVariant& ioTemp) const override { return Target->Get(iExec, ioTemp); }
  TVariant* Address(TExec& iExec) const override { return Target->Address(iExec); }
  bool IsAssignable() const override { return Target ? Target->IsAssignable() : true; }
  void Assign(TExec& iExec, TVariant iValue) const override { Target->Assign(iExec, std::move(iValue)); }
  bool IsVariable() const override { return Target ? Target->IsVariable() : false; }

  std::string Name;  // lower case
  TExprList Args;
  bool HasArgs;
  TExprPtr Target;
};

class TUnaryExpr : public TExpr {
public:
  TUnaryExpr(TUnaryOp iOp, TExprPtr iOperand, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FOp(iOp), FOperand(std::move(iOperand)) {}
  TVariant Eval(TExec& iExec) const override;
  bool IsPure() const override { return FOperand->IsPure(); }

private:
  TUnaryOp FOp;
  TExprPtr FOperand;
};

class TBinaryExpr : public TExpr {
public:
  TBinaryExpr(TBinaryOp iOp, TExprPtr iLeft, TExprPtr iRight, int iRow, int iColumn)
      : TExpr(iRow, iColumn),
        FOp(iOp),
        FLeft(std::move(iLeft)),
        FRight(std::move(iRight)),
        FCopyLeft(!FRight->IsPure()) {
    if (const auto* constant = dynamic_cast<const TConstExpr*>(FRight.get())) FRightConstant = &constant->Value();
  }
  TVariant Eval(TExec& iExec) const override;
  bool IsPure() const override { return FLeft->IsPure() && FRight->IsPure(); }
  TBinaryOp Op() const { return FOp; }
  const TExpr& Left() const { return *FLeft; }
  const TExpr& Right() const { return *FRight; }
  TExprPtr TakeRight() {
    FRightConstant = nullptr;
    return std::move(FRight);
  }

private:
  TBinaryOp FOp;
  TExprPtr FLeft;
  TExprPtr FRight;
  bool FCopyLeft;  // the right side may change the variable that the left side reads
  // The right side's value when it is a constant (i mod 100): read without a call.
  const TVariant* FRightConstant = nullptr;
};

// "and" / "or" that skip the right side once the left side of Booleans decides.
class TShortCircuitExpr : public TExpr {
public:
  TShortCircuitExpr(bool iIsAnd, TExprPtr iLeft, TExprPtr iRight, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FIsAnd(iIsAnd), FLeft(std::move(iLeft)), FRight(std::move(iRight)) {}
  TVariant Eval(TExec& iExec) const override;

private:
  bool FIsAnd;
  TExprPtr FLeft;
  TExprPtr FRight;
};

// Arguments of calls: by-reference positions take the variable, others the value.
struct TArguments {
  TExprList Exprs;
  std::vector<bool> ByRef;
};

class TCallExpr : public TExpr {
public:
  TCallExpr(TRoutine* iRoutine, TExprList iArgs, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FRoutine(iRoutine), FArgs(std::move(iArgs)) {}
  TVariant Eval(TExec& iExec) const override;

private:
  TRoutine* FRoutine;
  TExprList FArgs;
};

class THostCallExpr : public TExpr {
public:
  THostCallExpr(const TScriptFunction* iFunction, TExprList iArgs, int iRow, int iColumn);
  TVariant Eval(TExec& iExec) const override;

private:
  const TScriptFunction* FFunction;
  TExprList FArgs;
  std::vector<bool> FByRef;
  bool FShareArgs;  // all arguments pure: variables are passed without copying them
};

// obj.Name, obj.Name(args), obj.Name[indexes]: a method, a property, or a built-in member.
class TMemberExpr : public TExpr {
public:
  TMemberExpr(TExprPtr iObject, std::string iName, TExprList iArgs, bool iHasArgs, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FObject(std::move(iObject)), FName(std::move(iName)), FArgs(std::move(iArgs)),
        FHasArgs(iHasArgs) {}
  TVariant Eval(TExec& iExec) const override;
  bool IsAssignable() const override { return true; }
  void Assign(TExec& iExec, TVariant iValue) const override;
  bool HasArguments() const { return FHasArgs; }
  // Basic's calls without parentheses: obj.Add "x"
  void SetArguments(TExprList iArgs) {
    FArgs = std::move(iArgs);
    FHasArgs = true;
  }

private:
  TObjectSlot* Target(TExec& iExec) const;
  void Resolve(const TScriptClass* iClass) const;

  TExprPtr FObject;
  std::string FName;  // lower case
  std::string FShownName;
  TExprList FArgs;
  bool FHasArgs;
  mutable const TScriptClass* FCacheClass = nullptr;
  mutable const TScriptFunction* FCacheMethod = nullptr;
  mutable const TScriptProperty* FCacheProperty = nullptr;
};

// TStrings.Create(...) and other class methods, bound while parsing.
class TClassCallExpr : public TExpr {
public:
  TClassCallExpr(const TScriptFunction* iFunction, TExprList iArgs, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FCall(iFunction, std::move(iArgs), iRow, iColumn) {}
  TVariant Eval(TExec& iExec) const override { return FCall.Eval(iExec); }

private:
  THostCallExpr FCall;
};

// a[i]: an item of an array; s[i]: the i-th character (1-based) of a text.
class TIndexExpr : public TExpr {
public:
  TIndexExpr(TExprPtr iBase, TExprPtr iIndex, int iRow, int iColumn)
      : TExpr(iRow, iColumn), FBase(std::move(iBase)), FIndex(std::move(iIndex)) {}
  TVariant Eval(TExec& iExec) const override;
  bool IsAssignable() const override { return FBase->IsVariable() || dynamic_cast<const TIndexExpr*>(FBase.get()); }
  void Assign(TExec& iExec, TVariant iValue) const override;
  // The storage of the item, made writable, for an assignment that follows at once.
  TVariant* WritableItem(TExec& iExec) const;

private:
  TVariant* WritableBase(TExec& iExec) const;

  TExprPtr FBase;
  TExprPtr FIndex;
};

// ---- statements ----

class TBlockStmt : public TStmt {
public:
  TBlockStmt(int iRow, int iColumn) : TStmt(iRow, iColumn) {}
  TFlow Exec(TExec& iExec) const override;
  std::vector<TStmtPtr> Statements;
};

class TExprStmt : public TStmt {
public:
  TExprStmt(TExprPtr iExpr, int iRow, int iColumn) : TStmt(iRow, iColumn), FExpr(std::move(iExpr)) {}
  TFlow Exec(TExec& iExec) const override;

private:
  TExprPtr FExpr;
};

class TAssignStmt : public TStmt {
public:
  TAssignStmt(TExprPtr iTarget, TExprPtr iValue, int iRow, int iColumn)
      : TStmt(iRow, iColumn), FTarget(std::move(iTarget)), FValue(std::move(iValue)) {}
  TFlow Exec(TExec& iExec) const override;

private:
  TExprPtr FTarget;
  TExprPtr FValue;
};

// v := v + x and v = v & x: appends in place instead of copying the text every time.
class TAppendStmt : public TStmt {
public:
  TAppendStmt(TExprPtr iTarget, TBinaryOp iOp, TExprPtr iValue, int iRow, int iColumn)
      : TStmt(iRow, iColumn), FTarget(std::move(iTarget)), FOp(iOp), FValue(std::move(iValue)) {}
  TFlow Exec(TExec& iExec) const override;

private:
  TExprPtr FTarget;
  TBinaryOp FOp;
  TExprPtr FValue;
};

class TIfStmt : public TStmt {
public:
  TIfStmt(TExprPtr iCondition, TStmtPtr iThen, TStmtPtr iElse, int iRow, int iColumn)
      : TStmt(iRow, iColumn), FCondition(std::move(iCondition)), FThen(std::move(iThen)), FElse(std::move(iElse)),
        FElseIf(dynamic_cast<const TIfStmt*>(FElse.get())) {}
  TFlow Exec(TExec& iExec) const override;

private:
  TExprPtr FCondition;
  TStmtPtr FThen;
  TStmtPtr FElse;
  const TIfStmt* FElseIf;  // else if ...: run in a loop, so long chains need no deep stack
};

// while/Do While (test first) and repeat/Do..Loop (test last); iUntil ends the loop when true.
class TLoopStmt : public TStmt {
public:
  TLoopStmt(TExprPtr iCondition, bool iTestFirst, bool iUntil, TStmtPtr iBody, int iRow, int iColumn)
      : TStmt(iRow, iColumn), FCondition(std::move(iCondition)), FTestFirst(iTestFirst), FUntil(iUntil),
        FBody(std::move(iBody)) {}
  TFlow Exec(TExec& iExec) const override;

private:
  bool Continues(TExec& iExec) const;
  TExprPtr FCondition;  // nullptr: endless (Do ... Loop)
  bool FTestFirst;
  bool FUntil;
  TStmtPtr FBody;
};

class TForStmt : public TStmt {
public:
  // iStopAtLast: Pascal leaves the variable at the last value, Basic one step beyond.
  TForStmt(TExprPtr iVariable, TExprPtr iFrom, TExprPtr iTo, TExprPtr iStep, bool iDown, bool iStopAtLast,
           TStmtPtr iBody, int iRow, int iColumn)
      : TStmt(iRow, iColumn), FVariable(std::move(iVariable)), FFrom(std::move(iFrom)), FTo(std::move(iTo)),
        FStep(std::move(iStep)), FDown(iDown), FStopAtLast(iStopAtLast), FBody(std::move(iBody)) {}
  TFlow Exec(TExec& iExec) const override;

private:
  TExprPtr FVariable;
  TExprPtr FFrom;
  TExprPtr FTo;
  TExprPtr FStep;  // nullptr: 1 (or -1 for downto)
  bool FDown;
  bool FStopAtLast;
  TStmtPtr FBody;
};

struct TCaseLabel {
  enum TKind : std::uint8_t { clValue, clRange, clCompare } Kind = clValue;
  TBinaryOp Op = TBinaryOp::boEqual;  // clCompare: Case Is > 10
  TExprPtr First;
  TExprPtr Last;
};

struct TCaseBranch {
  std::vector<TCaseLabel> Labels;
  TStmtPtr Body;
};

class TCaseStmt : public TStmt {
public:
  TCaseStmt(TExprPtr iSelector, int iRow, int iColumn) : TStmt(iRow, iColumn), FSelector(std::move(iSelector)) {}
  TFlow Exec(TExec& iExec) const override;
  std::vector<TCaseBranch> Branches;
  TStmtPtr Else;

private:
  TExprPtr FSelector;
};

class TTryStmt : public TStmt {
public:
  TTryStmt(int iRow, int iColumn) : TStmt(iRow, iColumn) {}
  TFlow Exec(TExec& iExec) const override;
  TStmtPtr Body;
  TStmtPtr Handler;       // except / Catch; nullptr when there is none
  TExprPtr HandlerVariable;  // on E: Exception do / Catch E: receives the exception object
  TStmtPtr Finally;

private:
  TFlow ExecHandled(TExec& iExec) const;
};

class TRaiseStmt : public TStmt {
public:
  TRaiseStmt(TExprPtr iValue, int iRow, int iColumn) : TStmt(iRow, iColumn), FValue(std::move(iValue)) {}
  TFlow Exec(TExec& iExec) const override;

private:
  TExprPtr FValue;  // nullptr: raise the exception being handled again
};

// ReDim [Preserve] a(n, m): new bounds 0..n (and 0..m in each item) for an array variable.
class TReDimStmt : public TStmt {
public:
  TReDimStmt(TExprPtr iTarget, TExprList iBounds, bool iPreserve, int iRow, int iColumn)
      : TStmt(iRow, iColumn), FTarget(std::move(iTarget)), FBounds(std::move(iBounds)), FPreserve(iPreserve) {}
  TFlow Exec(TExec& iExec) const override;

private:
  TExprPtr FTarget;
  TExprList FBounds;
  bool FPreserve;
};

// Items of one array at most: an item takes some 48 bytes, and a declaration such as
// Dim a(99999999) must fail, not take gigabytes while the script is only being checked.
constexpr std::int64_t kMaxArrayItems = 10000000;

// Resizes an array value to iCount items from its low bound on, keeping the first ones.
void ResizeArray(TVariant& ioArray, std::int64_t iCount, const TVariant& iFill);

class TFlowStmt : public TStmt {
public:
  // iOuterLoops: for a break or continue, how many loops around the innermost one it leaves
  // first (Basic's Exit For inside a Do inside the For).
  TFlowStmt(TFlow iFlow, int iRow, int iColumn, int iOuterLoops = 0)
      : TStmt(iRow, iColumn), FFlow(iFlow), FOuterLoops(iOuterLoops) {}
  TFlow Exec(TExec& iExec) const override {
    iExec.OuterLoops = FOuterLoops;
    return FFlow;
  }

private:
  TFlow FFlow;
  int FOuterLoops;
};

// Whether a break or continue of a loop's body is meant for a loop around it: the loop then ends
// and hands the flow on.
inline bool ForOuterLoop(TExec& iExec, TFlow iFlow) {
  if ((iFlow != TFlow::flBreak && iFlow != TFlow::flContinue) || iExec.OuterLoops == 0) return false;
  --iExec.OuterLoops;
  return true;
}

// Objects of the built-in class Exception.
class TExceptionObject : public TScriptObject {
public:
  explicit TExceptionObject(std::string iMessage) : Message(std::move(iMessage)) {}
  std::uint64_t MemoryUse() const override { return TMemoryWalk::TextBytes(Message); }
  std::string Message;
};

}  // namespace zelq::script
