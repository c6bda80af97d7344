// The Pascal front end.
#pragma once

#include "ScriptParser.h"

namespace zelq::script {

class TPascalParser : public TScriptParser {
public:
  TPascalParser(TScriptEngine& iEngine, std::string_view iSource) : TScriptParser(iEngine, iSource, false) {}

protected:
  TStmtPtr ParseProgram() override;
  TExprPtr ParseExpression() override;

private:
  bool IsReserved(size_t iAhead = 0) const;
  void ParseVarSection();
  void ParseConstSection();
  void ParseRoutine(bool iIsFunction);
  void SkipType();
  TVariant ParseTypeInitial();
  TVariant ParseType();  // the start value of a variable of the type
  std::unique_ptr<TBlockStmt> ParseStatementList(std::initializer_list<std::string_view> iEnd);
  TStmtPtr ParseStatement();
  TStmtPtr ParseCompound();
  TStmtPtr ParseIf();
  TStmtPtr ParseCase();
  TStmtPtr ParseFor();
  TStmtPtr ParseTry();
  TExprPtr ParseSimple();
  TExprPtr ParseTerm();
  TExprPtr ParseFactor();
  TExprPtr MakeBinary(const TToken& iAt, TBinaryOp iOp, TExprPtr iLeft, TExprPtr iRight);
  TStmtPtr ParseLoopBody();

  int FLoopDepth = 0;  // break and continue need an enclosing loop
};

}  // namespace zelq::script
