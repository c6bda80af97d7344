// What the Pascal and the Basic front end share: the token cursor, the scopes that resolve
// names to slots while parsing, calls and member access, and the late binding of names that
// are declared further down. A parser is used once, for one unit, on the engine's thread.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "EngineImpl.h"
#include "ScriptLexer.h"
#include "ScriptNodes.h"

namespace zelq::script {

class TScriptParser {
public:
  TScriptParser(TScriptEngine& iEngine, std::string_view iSource, bool iBasic);
  virtual ~TScriptParser() = default;

  // Parses the whole unit into the engine's program and gives its main block.
  TStmtPtr ParseUnit();
  // What the tree made so far takes, as the budget counts it.
  std::uint64_t TreeBytes() const noexcept { return FTreeBytes; }

protected:
  static constexpr int kMaxNesting = 200;

  struct TLocal {
    int Index = 0;
    bool ByRef = false;
  };
  struct TRoutineScope {
    TRoutine* Routine = nullptr;
    std::unordered_map<std::string, TLocal> Locals;
  };

  virtual TStmtPtr ParseProgram() = 0;

  // tokens
  const TToken& Peek(size_t iAhead = 0) const;
  const TToken& Next();
  bool IsKeyword(std::string_view iLower, size_t iAhead = 0) const;
  bool IsSymbol(std::string_view iSymbol, size_t iAhead = 0) const;
  bool AcceptKeyword(std::string_view iLower);
  bool AcceptSymbol(std::string_view iSymbol);
  void ExpectKeyword(std::string_view iLower, std::string_view iShown);
  void ExpectSymbol(std::string_view iSymbol);
  const TToken& ExpectIdentifier();
  [[noreturn]] void Fail(const std::string& iMessage, const TToken& iAt) const;
  [[noreturn]] void FailHere(const std::string& iMessage) const { Fail(iMessage, Peek()); }
  static std::string Describe(const TToken& iToken);

  // nesting: statements and parenthesised expressions
  class TNesting {
  public:
    explicit TNesting(TScriptParser& iParser);
    ~TNesting() { --FParser.FNesting; }

  private:
    TScriptParser& FParser;
  };
  template <class T>
  T Checked(T iNode) {
    if (iNode->Depth > kMaxNesting * 2) Fail("Expression too complex", Peek());
    return iNode;
  }
  static int DepthOf(const TExprList& iList);
  // Operators on constants are computed while parsing (const X = -5; Const Y = 2 * 3), except
  // where they fail: those fail at run time, at their position.
  static TExprPtr FoldBinary(TBinaryOp iOp, const TExprPtr& iLeft, const TExprPtr& iRight, const TToken& iAt);
  static TExprPtr FoldUnary(TUnaryOp iOp, const TExprPtr& iOperand, const TToken& iAt);

  // scopes
  bool InRoutine() const { return FScope.Routine != nullptr; }
  TRoutine* BeginRoutine(const TToken& iName, bool iIsFunction);
  void AddParameter(const TToken& iName, bool iByRef);
  void EndParameters();
  void EndRoutine(TStmtPtr iBody);
  // Declares a variable in the current scope (a local in a routine, else a global).
  void DeclareVariable(const TToken& iName, TVariant iInitial);
  void DeclareConstant(const TToken& iName, TVariant iValue);
  bool IsDeclaredHere(const std::string& iLower) const;
  // Whether the name means anything yet (a variable, constant, routine or host name).
  bool IsKnownName(const std::string& iLower) const;
  static TVariant InitialValueOfType(std::string_view iLowerType);

  // names
  bool IsClassName(const std::string& iLower) const;
  TExprPtr ResolveName(const TToken& iName, TExprList iArgs, bool iHasArgs);
  TExprPtr MakeRoutineCall(TRoutine* iRoutine, TExprList iArgs, const TToken& iAt);
  TExprPtr MakeHostCall(const TScriptFunction& iFunction, TExprList iArgs, const TToken& iAt);
  // After an identifier: member chains, calls, indexes. iStatement allows Basic's calls without
  // parentheses to be completed by the caller.
  TExprPtr ParseDesignator();
  TExprPtr ParsePostfix(TExprPtr iBase);
  TExprList ParseArgumentList(std::string_view iClose);
  // a(i, j) is a(i)(j): one index node per index.
  TExprPtr MakeIndexChain(TExprPtr iBase, TExprList iIndexes, const TToken& iAt);
  // A bound of an array declaration: a constant whole number.
  std::int64_t ConstantBound(TExprPtr iExpr, const TToken& iAt);
  virtual TExprPtr ParseExpression() = 0;
  void LinkPending();

  // statements shared by both languages
  TStmtPtr MakeAssignment(TExprPtr iTarget, TExprPtr iValue, const TToken& iAt);

  // The parser recurses once per nesting level: on a thread with a small stack the stack ends
  // before the level limit does.
  bool StackExhausted() const {
    char probe;
    return FStackBase - &probe > FStackBudget;
  }

  TScriptEngine& FEngine;
  TScriptEngine::TImpl& FImpl;
  // The tokens while the parse lasts, and the syntax tree as it grows (an estimate per token
  // read), in the memory budget of the compile or run.
  THeldMemory FTokenMemory;
  THeldMemory FTreeMemory;
  std::uint64_t FTreeBytes = 0;
  const char* FStackBase;
  std::ptrdiff_t FStackBudget;
  bool FBasic;
  std::vector<TToken> FTokens;
  size_t FPos = 0;
  int FNesting = 0;
  TRoutineScope FScope;
  std::vector<TNameExpr*> FPending;
};

}  // namespace zelq::script
