/*
 * Parses Pascal source by recursive descent into statement and expression trees, declaring names
 * as it meets them. ParseProgram reads the top level and hands routines, declaration sections and
 * statements to their own methods. Statements call ParseExpression, which descends through
 * ParseSimple and ParseTerm to ParseFactor, one method for each level of precedence. They all
 * share the token position, and each leaves it at the first token it did not take. FScope holds
 * the routine being read, and FLoopDepth tells whether break and continue are allowed. An error
 * ends the parse through Fail or FailHere, which do not return.
 */
#include "PascalParser.h"

#include <algorithm>

namespace zelq::script {

namespace {

// Words such as true, null, exit, break, forward and otherwise are not in this list, so IsReserved
// lets them pass as ordinary identifiers; the methods that give them a meaning compare the text
// themselves.
const char* const kReserved[] = {"begin", "end", "var", "const", "procedure", "function", "if", "then", "else",
                                 "case", "of", "for", "to", "downto", "do", "while", "repeat", "until", "try",
                                 "except", "finally", "raise", "on", "and", "or", "not", "xor", "div", "mod",
                                 "shl", "shr", "nil", "program", "uses", "with", "in", "is", "type", "array"};

}  // namespace

bool TPascalParser::IsReserved(size_t iAhead) const {
  const TToken& token = Peek(iAhead);
  if (token.Kind != TTokenKind::tkIdentifier) return false;
  return std::any_of(std::begin(kReserved), std::end(kReserved), [&](const char* k) { return token.Lower == k; });
}

// Declarations, routines and statements may be mixed freely at the top level. Loose statements and
// begin blocks are gathered in one main block in source order, and a begin block ends the program
// just when a dot follows it.
TStmtPtr TPascalParser::ParseProgram() {
  auto main = std::make_unique<TBlockStmt>(1, 1);
  if (AcceptKeyword("program")) {
    ExpectIdentifier();
    ExpectSymbol(";");
  }
  // The unit names are checked for syntax and dropped.
  if (AcceptKeyword("uses")) {
    do {
      ExpectIdentifier();
      while (AcceptSymbol(".")) ExpectIdentifier();
    } while (AcceptSymbol(","));
    ExpectSymbol(";");
  }
  while (Peek().Kind != TTokenKind::tkEnd) {
    if (AcceptSymbol(";")) continue;
    if (AcceptKeyword("var")) {
      ParseVarSection();
    } else if (AcceptKeyword("const")) {
      ParseConstSection();
    } else if (IsKeyword("procedure") || IsKeyword("function")) {
      bool isFunction = Next().Lower == "function";
      ParseRoutine(isFunction);
    } else if (IsKeyword("begin")) {
      main->Statements.push_back(ParseCompound());
      if (AcceptSymbol(".")) break;  // "end." ends the program; what follows is ignored
    } else {
      main->Statements.push_back(ParseStatement());
      if (!IsSymbol(";") && Peek().Kind != TTokenKind::tkEnd)
        FailHere("Expected ';' but found " + Describe(Peek()));
    }
  }
  return main;
}

// The type is still parsed in full, so bad array bounds are reported here as well; just the
// resulting value is thrown away.
void TPascalParser::SkipType() { ParseType(); }

// A type is represented by the value a variable of that type starts with, so parsing one yields a
// TVariant. Array types recurse for their items, and the item's starting value fills the array.
TVariant TPascalParser::ParseType() {
  if (AcceptKeyword("array")) {
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    if (AcceptSymbol("[")) {
      for (;;) {
        const TToken& at = Peek();
        // ParseSimple is used for the bounds because it stops at "..", and because a relation such
        // as = has no place in a bound.
        std::int64_t low = ConstantBound(ParseSimple(), at);
        ExpectSymbol("..");
        const TToken& highAt = Peek();
        std::int64_t high = ConstantBound(ParseSimple(), highAt);
        std::int64_t span;
        // The span is one less than the number of items: 1..10 gives 9 and makes 10 items. A span
        // of -1, as in 1..0, is an empty array and allowed. The subtraction is checked because
        // bounds at the far ends of the 64-bit range would overflow it.
        if (__builtin_sub_overflow(high, low, &span) || span < -1 || span >= kMaxArrayItems)
          Fail("Invalid array bounds", at);
        ranges.emplace_back(low, high);
        if (AcceptSymbol("]")) break;
        ExpectSymbol(",");
      }
    }
    ExpectKeyword("of", "of");
    TVariant item = ParseType();
    if (ranges.empty()) return TVariant::Array(0, 0, item);
    // Wrapped from the last range to the first, so that the first index is the outermost. For
    // array[1..2, 1..3] the three items are built first, and the result is an array of two such
    // arrays.
    for (size_t i = ranges.size(); i-- > 0;)
      item = TVariant::Array(ranges[i].first, static_cast<size_t>(ranges[i].second - ranges[i].first + 1), item);
    return item;
  }
  const TToken& type = ExpectIdentifier();
  TVariant initial = InitialValueOfType(type.Lower);
  while (AcceptSymbol(".")) ExpectIdentifier();
  return initial;
}

TVariant TPascalParser::ParseTypeInitial() {
  if (!AcceptSymbol(":")) return TVariant();
  return ParseType();
}

// Reads declarations until a token that cannot start one, so a reserved word such as begin or
// procedure ends the section without being consumed.
void TPascalParser::ParseVarSection() {
  while (Peek().Kind == TTokenKind::tkIdentifier && !IsReserved()) {
    std::vector<TToken> names{ExpectIdentifier()};
    while (AcceptSymbol(",")) names.push_back(ExpectIdentifier());
    TVariant initial = ParseTypeInitial();
    TExprPtr value;
    if (AcceptSymbol("=")) value = ParseExpression();
    // The names must be declared before a value is stored, since the code below looks up the slot
    // or storage that the declaration made.
    for (const auto& name : names) DeclareVariable(name, initial);
    if (value) {
      // var x: Integer = 5; is kept as an assignment at the start of the scope
      if (names.size() != 1) Fail("Only one variable can be initialised at a time", names.front());
      // Constant operands are folded while parsing, so a foldable expression such as -5 arrives
      // here as a TConstExpr; anything left as another node is refused.
      auto* constant = dynamic_cast<TConstExpr*>(value.get());
      if (!constant) Fail("Constant expression expected", names.front());
      if (InRoutine()) {
        FScope.Routine->Initials[static_cast<size_t>(FScope.Locals[names.front().Lower].Index)] = constant->Value();
      } else {
        *FImpl.Globals[names.front().Lower].Storage = constant->Value();
        // Relies on the last entry being that of the variable declared just above, which holds
        // because a declaration with a value has one name. Storage and initial value must be set
        // together.
        FImpl.GlobalInitials.back() = constant->Value();
      }
    }
    ExpectSymbol(";");
  }
}

void TPascalParser::ParseConstSection() {
  while (Peek().Kind == TTokenKind::tkIdentifier && !IsReserved()) {
    const TToken& name = ExpectIdentifier();
    // The type of a constant is read and ignored; its value decides its kind.
    if (AcceptSymbol(":")) SkipType();
    ExpectSymbol("=");
    const TToken& at = Peek();
    TExprPtr value = ParseExpression();
    auto* constant = dynamic_cast<TConstExpr*>(value.get());
    if (!constant) Fail("Constant expression expected", at);
    DeclareConstant(name, constant->Value());
    ExpectSymbol(";");
  }
}

// Reads the heading, then either a forward mark or the local sections and body. BeginRoutine opens
// the scope that parameters and locals are added to, and EndRoutine takes the finished body, so
// what lies between them must run in this order.
void TPascalParser::ParseRoutine(bool iIsFunction) {
  const TToken& name = ExpectIdentifier();
  BeginRoutine(name, iIsFunction);
  if (AcceptSymbol("(")) {
    if (!AcceptSymbol(")")) {
      for (;;) {
        // The mode applies to the whole group up to the semicolon: in (var a, b: Integer; c:
        // Integer) a and b are by reference and c is not. The word const is accepted but changes
        // nothing.
        bool byRef = false;
        if (AcceptKeyword("var") || AcceptKeyword("out")) byRef = true;
        else AcceptKeyword("const");
        std::vector<TToken> names{ExpectIdentifier()};
        while (AcceptSymbol(",")) names.push_back(ExpectIdentifier());
        if (AcceptSymbol(":")) SkipType();
        if (IsSymbol("=")) FailHere("Default parameter values are not supported");
        for (const auto& parameter : names) AddParameter(parameter, byRef);
        if (AcceptSymbol(")")) break;
        ExpectSymbol(";");
      }
    }
  }
  // The first local slot of a function holds its result, so the return type sets the value it
  // starts with.
  if (iIsFunction && AcceptSymbol(":")) FScope.Routine->Initials[0] = ParseType();
  ExpectSymbol(";");
  if (AcceptKeyword("forward")) {
    ExpectSymbol(";");
    // A forward heading has no body, so the scope is reset here and what follows is read at the
    // top level again.
    FScope = TRoutineScope{};
    return;
  }
  for (;;) {
    if (AcceptKeyword("var")) ParseVarSection();
    else if (AcceptKeyword("const")) ParseConstSection();
    else break;
  }
  // Tested ahead of the check for begin so that a nested routine gets its own message.
  if (IsKeyword("procedure") || IsKeyword("function")) FailHere("Nested routines are not supported");
  if (!IsKeyword("begin")) FailHere("Expected 'begin' but found " + Describe(Peek()));
  TStmtPtr body = ParseCompound();
  ExpectSymbol(";");
  EndRoutine(std::move(body));
}

// Stops in front of the ending word and leaves it for the caller to consume. Extra semicolons are
// skipped, and the last statement needs none. iEnd must not be empty, as its first word is named
// in the error at the end of the source.
std::unique_ptr<TBlockStmt> TPascalParser::ParseStatementList(std::initializer_list<std::string_view> iEnd) {
  auto block = std::make_unique<TBlockStmt>(Peek().Row, Peek().Column);
  auto atEnd = [&] {
    for (auto word : iEnd)
      if (IsKeyword(word)) return true;
    return false;
  };
  for (;;) {
    if (atEnd()) return block;
    if (Peek().Kind == TTokenKind::tkEnd) {
      FailHere("Expected '" + std::string(*iEnd.begin()) + "' but found end of source");
    }
    if (AcceptSymbol(";")) continue;
    block->Statements.push_back(ParseStatement());
    if (!atEnd() && !IsSymbol(";")) FailHere("Expected ';' but found " + Describe(Peek()));
  }
}

TStmtPtr TPascalParser::ParseCompound() {
  ExpectKeyword("begin", "begin");
  // ParseProgram and ParseRoutine call this method directly, without passing through
  // ParseStatement, so it holds a nesting guard of its own.
  TNesting nesting(*this);
  auto block = ParseStatementList({"end"});
  ExpectKeyword("end", "end");
  return block;
}

TStmtPtr TPascalParser::ParseStatement() {
  TNesting nesting(*this);
  // This reference is still read after the parser has moved on, for the row and column of the
  // node, so tokens must stay in place while parsing.
  const TToken& at = Peek();
  if (at.Kind == TTokenKind::tkIdentifier) {
    const std::string& word = at.Lower;
    if (word == "begin") return ParseCompound();
    if (word == "if") return ParseIf();
    if (word == "case") return ParseCase();
    if (word == "for") return ParseFor();
    if (word == "try") return ParseTry();
    if (word == "while") {
      Next();
      TExprPtr condition = ParseExpression();
      ExpectKeyword("do", "do");
      TStmtPtr body = ParseLoopBody();
      // The flags true and false mark a loop tested before its body that goes on while the
      // condition holds. Repeat passes the opposite pair: tested after the body and ended by a
      // true condition.
      return std::make_unique<TLoopStmt>(std::move(condition), true, false, std::move(body), at.Row, at.Column);
    }
    if (word == "repeat") {
      Next();
      // The body is a statement list and does not go through ParseLoopBody, so the depth is kept
      // here.
      ++FLoopDepth;
      auto body = ParseStatementList({"until"});
      --FLoopDepth;
      ExpectKeyword("until", "until");
      TExprPtr condition = ParseExpression();
      return std::make_unique<TLoopStmt>(std::move(condition), false, true, std::move(body), at.Row, at.Column);
    }
    if (word == "raise") {
      Next();
      TExprPtr value;
      // A raise directly followed by something that ends the statement has no expression, and
      // value stays null.
      if (!IsSymbol(";") && !IsKeyword("end") && !IsKeyword("else") && !IsKeyword("until") &&
          !IsKeyword("except") && !IsKeyword("finally"))
        value = ParseExpression();
      return std::make_unique<TRaiseStmt>(std::move(value), at.Row, at.Column);
    }
    // These words are matched before the designator is parsed, so at the start of a statement they
    // win over a variable of the same name.
    if (word == "exit" || word == "break" || word == "continue") {
      Next();
      if (word == "exit" && AcceptSymbol("(")) FailHere("Exit with a value is not supported");
      if (word != "exit" && FLoopDepth == 0) Fail("'" + at.Text + "' outside of a loop", at);
      TFlow flow = word == "exit" ? TFlow::flExit : (word == "break" ? TFlow::flBreak : TFlow::flContinue);
      return std::make_unique<TFlowStmt>(flow, at.Row, at.Column);
    }
    if (word == "with") FailHere("'with' is not supported");
    if (IsReserved()) FailHere("Statement expected but found " + Describe(at));
  } else {
    FailHere("Statement expected but found " + Describe(at));
  }
  // What is left is an assignment or a designator standing alone, such as a call. A general
  // expression like a + b is not taken: the caller finds the + where it expects a semicolon.
  TExprPtr target = ParseDesignator();
  if (IsSymbol(":=")) {
    const TToken& assign = Next();
    TExprPtr value = ParseExpression();
    return MakeAssignment(std::move(target), std::move(value), assign);
  }
  if (IsSymbol("=")) FailHere("Expected ':=' but found '='");
  return std::make_unique<TExprStmt>(std::move(target), at.Row, at.Column);
}

// An empty body gives null, so the loop statements must accept one. The depth is raised just
// around the body, which leaves the loop's own condition and limits outside it.
TStmtPtr TPascalParser::ParseLoopBody() {
  if (IsSymbol(";") || IsKeyword("end")) return nullptr;
  ++FLoopDepth;
  TStmtPtr body = ParseStatement();
  --FLoopDepth;
  return body;
}

TStmtPtr TPascalParser::ParseIf() {
  // "else if" continues the same chain instead of nesting one level deeper for each branch
  struct TBranch {
    TExprPtr Condition;
    TStmtPtr Then;
    int Row, Column;
  };
  std::vector<TBranch> branches;
  TStmtPtr elsePart;
  for (;;) {
    const TToken& at = Next();
    TExprPtr condition = ParseExpression();
    ExpectKeyword("then", "then");
    // A nested if takes the next else for itself while it is being parsed, so an else belongs to
    // the nearest open if.
    TStmtPtr thenPart = (IsSymbol(";") || IsKeyword("else")) ? nullptr : ParseStatement();
    branches.push_back({std::move(condition), std::move(thenPart), at.Row, at.Column});
    if (!AcceptKeyword("else")) break;
    // The word if is left unread, because the top of the loop consumes it.
    if (IsKeyword("if")) continue;
    if (!IsSymbol(";") && !IsKeyword("end")) elsePart = ParseStatement();
    break;
  }
  // Built from the last branch back, each node taking the chain so far as its else part. For if A
  // then x else if B then y else z, B is joined with z first, and A then gets that node as its
  // else.
  for (size_t i = branches.size(); i-- > 0;)
    elsePart = std::make_unique<TIfStmt>(std::move(branches[i].Condition), std::move(branches[i].Then),
                                         std::move(elsePart), branches[i].Row, branches[i].Column);
  return elsePart;
}

TStmtPtr TPascalParser::ParseCase() {
  const TToken& at = Next();
  TExprPtr selector = ParseExpression();
  ExpectKeyword("of", "of");
  auto statement = std::make_unique<TCaseStmt>(std::move(selector), at.Row, at.Column);
  for (;;) {
    if (AcceptSymbol(";")) continue;
    if (IsKeyword("end")) break;
    // The else part is a statement list that runs up to end, so no branch can follow it.
    if (AcceptKeyword("else") || AcceptKeyword("otherwise")) {
      statement->Else = ParseStatementList({"end"});
      break;
    }
    TCaseBranch branch;
    // One branch may carry several labels, mixing values and ranges as in 1..3, 7.
    for (;;) {
      TCaseLabel label;
      label.First = ParseExpression();
      if (AcceptSymbol("..")) {
        label.Kind = TCaseLabel::clRange;
        label.Last = ParseExpression();
      }
      branch.Labels.push_back(std::move(label));
      if (!AcceptSymbol(",")) break;
    }
    ExpectSymbol(":");
    if (!IsSymbol(";") && !IsKeyword("end")) branch.Body = ParseStatement();
    statement->Branches.push_back(std::move(branch));
    // The semicolon may be left out after the last branch before end or else.
    if (!IsKeyword("end") && !IsKeyword("else")) ExpectSymbol(";");
  }
  ExpectKeyword("end", "end");
  return statement;
}

TStmtPtr TPascalParser::ParseFor() {
  const TToken& at = Next();
  if (Peek().Kind != TTokenKind::tkIdentifier) FailHere("Identifier expected but found " + Describe(Peek()));
  const TToken& name = Next();
  TExprPtr variable = ResolveName(name, {}, false);
  if (!variable->IsVariable() && !dynamic_cast<TNameExpr*>(variable.get()))
    Fail("The loop variable must be a simple variable", name);
  ExpectSymbol(":=");
  TExprPtr from = ParseExpression();
  bool down = false;
  if (AcceptKeyword("downto")) down = true;
  else ExpectKeyword("to", "to");
  TExprPtr to = ParseExpression();
  ExpectKeyword("do", "do");
  TStmtPtr body = ParseLoopBody();
  return std::make_unique<TForStmt>(std::move(variable), std::move(from), std::move(to), nullptr, down, true, std::move(body),
                                    at.Row, at.Column);
}

TStmtPtr TPascalParser::ParseTry() {
  const TToken& at = Next();
  auto statement = std::make_unique<TTryStmt>(at.Row, at.Column);
  statement->Body = ParseStatementList({"except", "finally"});
  if (AcceptKeyword("except")) {
    if (IsKeyword("on")) {
      // on E: Exception do ...; every script exception is an Exception, so the first clause runs
      TStmtPtr handler;
      while (AcceptKeyword("on")) {
        TExprPtr variable;
        // Without a colon after it this name is the class, and the clause has no variable.
        const TToken& first = ExpectIdentifier();
        if (AcceptSymbol(":")) {
          ExpectIdentifier();
          // Later clauses are parsed for their syntax but dropped, so they must not declare a
          // variable. In the first clause a known name is reused and an unknown one is declared in
          // the current scope.
          if (!handler) {
            if (!IsKnownName(first.Lower)) DeclareVariable(first, TVariant());
            variable = ResolveName(first, {}, false);
          }
        }
        ExpectKeyword("do", "do");
        TStmtPtr clause = ParseStatement();
        if (!handler) {
          handler = std::move(clause);
          statement->HandlerVariable = std::move(variable);
        }
        AcceptSymbol(";");
      }
      if (AcceptKeyword("else")) {
        auto rest = ParseStatementList({"end"});
        if (!handler) handler = std::move(rest);
      }
      statement->Handler = std::move(handler);
    } else {
      statement->Handler = ParseStatementList({"end", "finally"});
    }
    // One try may have both parts, with except before finally.
    if (AcceptKeyword("finally")) statement->Finally = ParseStatementList({"end"});
  } else {
    ExpectKeyword("finally", "finally");
    statement->Finally = ParseStatementList({"end"});
  }
  ExpectKeyword("end", "end");
  return statement;
}

// Returns a constant if the operands can be folded, otherwise a new node. The and and or operators
// get a node of their own that can skip the right operand.
TExprPtr TPascalParser::MakeBinary(const TToken& iAt, TBinaryOp iOp, TExprPtr iLeft, TExprPtr iRight) {
  if (TExprPtr folded = FoldBinary(iOp, iLeft, iRight, iAt)) return folded;
  // Read before the operands are moved into the node, since both pointers are null afterwards.
  int depth = std::max(iLeft->Depth, iRight->Depth) + 1;
  TExprPtr node;
  if (iOp == TBinaryOp::boAnd || iOp == TBinaryOp::boOr)
    node = std::make_unique<TShortCircuitExpr>(iOp == TBinaryOp::boAnd, std::move(iLeft), std::move(iRight), iAt.Row,
                                               iAt.Column);
  else
    node = std::make_unique<TBinaryExpr>(iOp, std::move(iLeft), std::move(iRight), iAt.Row, iAt.Column);
  node->Depth = depth;
  return Checked(std::move(node));
}

// Takes at most one relation, the loosest level of precedence. As and binds tighter, a > 0 and b >
// 0 is read as a > (0 and b), and the second > is left for the caller to reject; comparisons
// joined by and need parentheses.
TExprPtr TPascalParser::ParseExpression() {
  TExprPtr left = ParseSimple();
  static const std::pair<const char*, TBinaryOp> kRelations[] = {
      {"=", TBinaryOp::boEqual},     {"<>", TBinaryOp::boNotEqual},   {"<", TBinaryOp::boLess},
      {"<=", TBinaryOp::boLessEqual}, {">", TBinaryOp::boGreater}, {">=", TBinaryOp::boGreaterEqual}};
  for (const auto& [symbol, op] : kRelations) {
    if (IsSymbol(symbol)) {
      const TToken& at = Next();
      return MakeBinary(at, op, std::move(left), ParseSimple());
    }
  }
  if (IsKeyword("in") || IsKeyword("is")) FailHere("'" + Peek().Text + "' is not supported");
  return left;
}

// The loop groups from the left: 10 - 3 - 2 becomes (10 - 3) - 2, which is 5.
TExprPtr TPascalParser::ParseSimple() {
  TExprPtr left = ParseTerm();
  for (;;) {
    TBinaryOp op;
    if (IsSymbol("+")) op = TBinaryOp::boAdd;
    else if (IsSymbol("-")) op = TBinaryOp::boSubtract;
    else if (IsKeyword("or")) op = TBinaryOp::boOr;
    else if (IsKeyword("xor")) op = TBinaryOp::boXor;
    else return left;
    const TToken& at = Next();
    left = MakeBinary(at, op, std::move(left), ParseTerm());
  }
}

TExprPtr TPascalParser::ParseTerm() {
  TExprPtr left = ParseFactor();
  for (;;) {
    TBinaryOp op;
    if (IsSymbol("*")) op = TBinaryOp::boMultiply;
    else if (IsSymbol("/")) op = TBinaryOp::boDivide;
    else if (IsKeyword("div")) op = TBinaryOp::boIntDivide;
    else if (IsKeyword("mod")) op = TBinaryOp::boModulo;
    else if (IsKeyword("and")) op = TBinaryOp::boAnd;
    else if (IsKeyword("shl")) op = TBinaryOp::boShiftLeft;
    else if (IsKeyword("shr")) op = TBinaryOp::boShiftRight;
    else return left;
    const TToken& at = Next();
    left = MakeBinary(at, op, std::move(left), ParseFactor());
  }
}

TExprPtr TPascalParser::ParseFactor() {
  TNesting nesting(*this);
  const TToken& at = Peek();
  // The operand is another factor, so a sign or not binds tighter than any binary operator: not a
  // = b compares (not a) with b.
  auto unary = [&](TUnaryOp iOp) {
    Next();
    TExprPtr operand = ParseFactor();
    if (TExprPtr folded = FoldUnary(iOp, operand, at)) return folded;
    int depth = operand->Depth + 1;
    TExprPtr node = std::make_unique<TUnaryExpr>(iOp, std::move(operand), at.Row, at.Column);
    node->Depth = depth;
    return Checked(std::move(node));
  };
  switch (at.Kind) {
    case TTokenKind::tkInteger: Next(); return std::make_unique<TConstExpr>(TVariant(at.IntValue), at.Row, at.Column);
    case TTokenKind::tkFloat: Next(); return std::make_unique<TConstExpr>(TVariant(at.FloatValue), at.Row, at.Column);
    case TTokenKind::tkString: Next(); return std::make_unique<TConstExpr>(TVariant(at.Text), at.Row, at.Column);
    case TTokenKind::tkSymbol:
      if (at.Text == "(") {
        Next();
        TExprPtr inner = ParseExpression();
        ExpectSymbol(")");
        // A parenthesised expression may be followed by the same postfix parts as a name.
        return ParsePostfix(std::move(inner));
      }
      if (at.Text == "-") return unary(TUnaryOp::uoNegate);
      if (at.Text == "+") return unary(TUnaryOp::uoPlus);
      if (at.Text == "@") FailHere("'@' is not supported");
      break;
    case TTokenKind::tkIdentifier:
      if (at.Lower == "not") return unary(TUnaryOp::uoNot);
      if (at.Lower == "nil") { Next(); return std::make_unique<TConstExpr>(TVariant(static_cast<TObjectSlot*>(nullptr)), at.Row, at.Column); }
      // These words are constants just as long as the script or host has not made the name known;
      // nil is reserved and is matched before this check.
      if (!IsKnownName(at.Lower)) {
        if (at.Lower == "true") { Next(); return std::make_unique<TConstExpr>(TVariant(true), at.Row, at.Column); }
        if (at.Lower == "false") { Next(); return std::make_unique<TConstExpr>(TVariant(false), at.Row, at.Column); }
        if (at.Lower == "null") { Next(); return std::make_unique<TConstExpr>(TVariant::Null(), at.Row, at.Column); }
        if (at.Lower == "unassigned") { Next(); return std::make_unique<TConstExpr>(TVariant(), at.Row, at.Column); }
      }
      if (IsReserved()) break;
      return ParseDesignator();
    default: break;
  }
  FailHere("Expression expected but found " + Describe(at));
}

}  // namespace zelq::script
