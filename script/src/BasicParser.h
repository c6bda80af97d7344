// The Basic front end.
#pragma once

#include "ScriptParser.h"

namespace zelq::script {

class TBasicParser : public TScriptParser {
public:
  TBasicParser(TScriptEngine& iEngine, std::string_view iSource) : TScriptParser(iEngine, iSource, true) {}

protected:
  TStmtPtr ParseProgram() override;
  TExprPtr ParseExpression() override;

private:
  bool AtStatementEnd() const;
  // How many loops lie inside the innermost loop of that kind ("for", "do", "while"); -1 when
  // there is none.
  int OuterLoopsTo(const std::string& iKind) const;
  void SkipSeparators();
  void EndStatement();
  bool AtBlockEnd(const std::vector<std::pair<std::string_view, std::string_view>>& iEnds) const;
  std::unique_ptr<TBlockStmt> ParseBlock(const std::vector<std::pair<std::string_view, std::string_view>>& iEnds);
  void ExpectEnd(std::string_view iWord, std::string_view iShown);
  void ParseRoutine(bool iIsFunction);
  void ParseDim(TBlockStmt* ioBlock);
  TStmtPtr ParseStatement(bool iSingleLine = false);
  TStmtPtr ParseIf();
  TStmtPtr ParseSelect();
  TStmtPtr ParseFor();
  TStmtPtr ParseDo();
  TStmtPtr ParseTry();
  TStmtPtr ParseSimpleStatement();
  TExprPtr ParseLevel(int iLevel);
  TExprPtr ParseUnary();
  TExprPtr ParsePower();
  TExprPtr ParsePrimary();
  TExprPtr MakeBinary(const TToken& iAt, TBinaryOp iOp, TExprPtr iLeft, TExprPtr iRight, bool iShortCircuit = false);
  const TToken& DeclareImplicit(const TToken& iName);

  // loops that Exit For / Exit Do may leave, innermost last
  std::vector<std::string> FLoops;
};

}  // namespace zelq::script
