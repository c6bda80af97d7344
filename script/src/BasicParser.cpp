/*
 * Parses Basic source by recursive descent: tokens seen through Peek and taken with Next become
 * statement and expression nodes, and nothing is executed here. ParseProgram drives the parse,
 * handing routines to ParseRoutine and gathering the statements outside them in one main block.
 * Block constructs call ParseBlock, which calls ParseStatement again for each statement inside,
 * while expressions descend through ParseLevel to ParsePrimary. Names are declared as they are
 * met, so the order of the source matters. FLoops holds the kinds of the open loops. References to
 * tokens are kept across Next(), so the token storage must not move during a parse.
 */
#include "BasicParser.h"

#include <algorithm>
#include <cctype>

namespace zelq::script {

namespace {

using TEnds = std::vector<std::pair<std::string_view, std::string_view>>;

}  // namespace

// Searches from the innermost open loop outwards and returns how many loops lie inside the one
// found. With FLoops holding for, do, for, the kind "do" is found at i = 1 and gives 3 - 1 - 1 =
// 1; "for" gives 0 and "while" gives -1, which the callers turn into an error.
int TBasicParser::OuterLoopsTo(const std::string& iKind) const {
  for (size_t i = FLoops.size(); i-- > 0;)
    if (FLoops[i] == iKind) return static_cast<int>(FLoops.size() - 1 - i);
  return -1;
}

// Looks without consuming. "Else" counts as an end so that in "If a Then Foo Else Bar" the call of
// Foo takes no arguments.
bool TBasicParser::AtStatementEnd() const {
  const TToken& token = Peek();
  return token.Kind == TTokenKind::tkNewLine || token.Kind == TTokenKind::tkEnd ||
         (token.Kind == TTokenKind::tkSymbol && token.Text == ":") || IsKeyword("else");
}

void TBasicParser::SkipSeparators() {
  while (Peek().Kind == TTokenKind::tkNewLine || IsSymbol(":")) Next();
}

// Takes a single separator and leaves further blank lines to SkipSeparators. The end of the source
// is accepted but not consumed, so that the loops of the callers still see it. "Else" is not
// accepted here, unlike in AtStatementEnd.
void TBasicParser::EndStatement() {
  if (Peek().Kind == TTokenKind::tkNewLine || IsSymbol(":")) {
    Next();
    return;
  }
  if (Peek().Kind == TTokenKind::tkEnd) return;
  FailHere("End of statement expected but found " + Describe(Peek()));
}

// Each pair is a terminator of one or two words; an empty second word means that the first is
// enough. {"end", "if"} therefore does not match "End While". The terminator stays unread, because
// the caller decides by it how to go on.
bool TBasicParser::AtBlockEnd(const TEnds& iEnds) const {
  for (const auto& [first, second] : iEnds) {
    if (!IsKeyword(first)) continue;
    if (second.empty() || IsKeyword(second, 1)) return true;
  }
  return false;
}

// Reads statements until one of iEnds stands next, and returns with that terminator still unread.
// iEnds must not be empty, and its last pair should be the construct's full closing, since the
// error for a source that ends too early names that one.
std::unique_ptr<TBlockStmt> TBasicParser::ParseBlock(const TEnds& iEnds) {
  TNesting nesting(*this);
  auto block = std::make_unique<TBlockStmt>(Peek().Row, Peek().Column);
  for (;;) {
    SkipSeparators();
    if (AtBlockEnd(iEnds)) return block;
    if (Peek().Kind == TTokenKind::tkEnd) {
      auto title = [](std::string_view iWord) {
        std::string word(iWord);
        if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        return word;
      };
      // The words in iEnds are lower case for matching, so they are capitalised for the message:
      // {"end", "while"} is shown as "End While".
      std::string shown = title(iEnds.back().first);
      if (!iEnds.back().second.empty()) shown += " " + title(iEnds.back().second);
      FailHere("Expected '" + shown + "' but found end of source");
    }
    // Handled here and not in ParseStatement because a declaration list can yield no statement or
    // several, which ParseDim appends to the block directly.
    if (IsKeyword("dim") || IsKeyword("private") || IsKeyword("public")) {
      Next();
      ParseDim(block.get());
      continue;
    }
    block->Statements.push_back(ParseStatement());
    // A terminator may follow the last statement on the same line; anything else there needs a
    // separator first.
    if (!AtBlockEnd(iEnds)) EndStatement();
  }
}

// Both words are checked before either is taken, so a mismatch is reported at the first of them.
// iWord is the lower-case word to match after "end", iShown only the text for the message.
void TBasicParser::ExpectEnd(std::string_view iWord, std::string_view iShown) {
  if (!(IsKeyword("end") && IsKeyword(iWord, 1)))
    FailHere("Expected '" + std::string(iShown) + "' but found " + Describe(Peek()));
  Next();
  Next();
}

// The returned block holds only the code outside of routines; routines are stored by EndRoutine
// and leave no statement in it.
TStmtPtr TBasicParser::ParseProgram() {
  auto main = std::make_unique<TBlockStmt>(1, 1);
  for (;;) {
    SkipSeparators();
    if (Peek().Kind == TTokenKind::tkEnd) break;
    // Option lines are read over up to the end of the statement and have no effect.
    if (IsKeyword("option")) {
      while (!AtStatementEnd()) Next();
      continue;
    }
    if (IsKeyword("sub") || IsKeyword("function")) {
      bool isFunction = Next().Lower == "function";
      ParseRoutine(isFunction);
      continue;
    }
    // Drops the modifier only; the next round of the loop then sees Sub or Function. This test
    // must come before the one for Dim, which would take "Private" as the start of a variable
    // declaration.
    if ((IsKeyword("private") || IsKeyword("public")) && (IsKeyword("sub", 1) || IsKeyword("function", 1))) {
      Next();
      continue;
    }
    if (IsKeyword("dim") || IsKeyword("private") || IsKeyword("public")) {
      Next();
      ParseDim(main.get());
      continue;
    }
    main->Statements.push_back(ParseStatement());
    EndStatement();
  }
  return main;
}

// Declares each name while parsing and adds a statement to ioBlock only for a name with "=". That
// assignment runs where the Dim stands, so inside a loop it is repeated on each pass.
void TBasicParser::ParseDim(TBlockStmt* ioBlock) {
  do {
    const TToken& name = ExpectIdentifier();
    std::vector<std::int64_t> upper;
    bool isArray = false;
    if (AcceptSymbol("(")) {
      // Dim a(10): items 0 to 10; Dim a(): an empty array for ReDim
      isArray = true;
      if (!AcceptSymbol(")")) {
        for (;;) {
          const TToken& at = Peek();
          std::int64_t bound = ConstantBound(ParseExpression(), at);
          // A bound b gives b + 1 items. The lowest bound, -1, thus gives an empty array, and the
          // highest, kMaxArrayItems - 1, gives exactly kMaxArrayItems items.
          if (bound < -1 || bound >= kMaxArrayItems) Fail("Invalid array bound", at);
          upper.push_back(bound);
          if (AcceptSymbol(")")) break;
          ExpectSymbol(",");
        }
      }
    }
    TVariant initial;
    if (AcceptKeyword("as")) {
      if (AcceptKeyword("new")) FailHere("'As New' is not supported; use Set x = New Class");
      const TToken& type = ExpectIdentifier();
      initial = InitialValueOfType(type.Lower);
    }
    if (isArray) {
      if (upper.empty()) initial = TVariant::Array(0, 0, initial);
      // Builds from the last dimension outwards, each array becoming the initial item of the next.
      // Dim a(2, 3) first makes 4 items of the type's initial value, then 3 items that each hold
      // such an array, so that a(i)(j) has i up to 2 and j up to 3.
      for (size_t i = upper.size(); i-- > 0;) initial = TVariant::Array(0, static_cast<size_t>(upper[i] + 1), initial);
    }
    DeclareVariable(name, initial);
    if (IsSymbol("=")) {
      const TToken& at = Next();
      TExprPtr value = ParseExpression();
      ioBlock->Statements.push_back(MakeAssignment(ResolveName(name, {}, false), std::move(value), at));
    }
  } while (AcceptSymbol(","));
}

// BeginRoutine comes first because the parameters and the result type are stored in the routine
// that it opens; EndRoutine takes the finished body. Routines are parsed only from ParseProgram,
// where no loop is open, so Exit and Continue cannot refer to a loop outside their routine.
void TBasicParser::ParseRoutine(bool iIsFunction) {
  const TToken& name = ExpectIdentifier();
  BeginRoutine(name, iIsFunction);
  if (AcceptSymbol("(")) {
    if (!AcceptSymbol(")")) {
      for (;;) {
        bool byRef = false;
        // Parameters are by value unless ByRef is written; ByVal is accepted and changes nothing.
        if (AcceptKeyword("byref")) byRef = true;
        else AcceptKeyword("byval");
        if (IsKeyword("optional")) FailHere("Optional parameters are not supported");
        const TToken& parameter = ExpectIdentifier();
        // The type of a parameter is read but not kept, so it neither converts nor checks the
        // argument.
        if (AcceptKeyword("as")) ExpectIdentifier();
        AddParameter(parameter, byRef);
        if (AcceptSymbol(")")) break;
        ExpectSymbol(",");
      }
    }
  }
  if (iIsFunction && AcceptKeyword("as")) {
    const TToken& type = ExpectIdentifier();
    // Local 0 of a function is its result, the same one that "Return value" assigns. Its initial
    // value is what a function gives back when it never sets a result.
    FScope.Routine->Initials[0] = InitialValueOfType(type.Lower);
  }
  EndStatement();
  auto body = ParseBlock({{"end", iIsFunction ? "function" : "sub"}});
  ExpectEnd(iIsFunction ? "function" : "sub", iIsFunction ? "End Function" : "End Sub");
  EndRoutine(std::move(body));
}

// Lets a script use a variable without Dim: an unknown name becomes a variable that starts Empty.
// It is called where a name is about to be written (assignment, For, ReDim, Catch), not where one
// is read.
const TToken& TBasicParser::DeclareImplicit(const TToken& iName) {
  if (!IsKnownName(iName.Lower)) DeclareVariable(iName, TVariant());
  return iName;
}

// With iSingleLine set, the statement belongs to a one-line If, and constructs that need their own
// closing line are refused.
TStmtPtr TBasicParser::ParseStatement(bool iSingleLine) {
  TNesting nesting(*this);
  const TToken& at = Peek();
  if (at.Kind != TTokenKind::tkIdentifier) FailHere("Statement expected but found " + Describe(at));
  const std::string& word = at.Lower;
  if (!iSingleLine) {
    if (word == "if") return ParseIf();
    if (word == "select") return ParseSelect();
    if (word == "for") return ParseFor();
    if (word == "do") return ParseDo();
    if (word == "try") return ParseTry();
    if (word == "while") {
      Next();
      TExprPtr condition = ParseExpression();
      // Pushed after the condition and popped after the body, so that only statements of the body
      // count the loop as open. ParseFor and ParseDo do the same.
      FLoops.push_back("while");
      auto body = ParseBlock({{"wend", ""}, {"end", "while"}});
      FLoops.pop_back();
      // ParseBlock stopped at either "Wend" or "End While". The first is one word and the second
      // two, hence the different ways to consume them.
      if (!AcceptKeyword("wend")) ExpectEnd("while", "Wend");
      return std::make_unique<TLoopStmt>(std::move(condition), true, false, std::move(body), at.Row, at.Column);
    }
  } else if (word == "if" || word == "select" || word == "for" || word == "do" || word == "while" || word == "try") {
    FailHere("'" + at.Text + "' cannot stand in a single-line If");
  }
  // ParseProgram and ParseBlock take Dim before they come here, so this is reached from a
  // single-line If.
  if (word == "dim") FailHere("Dim cannot stand here");
  if (word == "sub" || word == "function") FailHere("Nested routines are not supported");
  return ParseSimpleStatement();
}

// Handles the statements without a body. Keyword statements are tried first; what remains is an
// assignment or a call, told apart by looking ahead at the tokens after the name.
TStmtPtr TBasicParser::ParseSimpleStatement() {
  const TToken& at = Peek();
  const std::string& word = at.Lower;
  if (word == "exit") {
    Next();
    const TToken& what = ExpectIdentifier();
    if (what.Lower == "sub" || what.Lower == "function") return std::make_unique<TFlowStmt>(TFlow::flExit, at.Row, at.Column);
    if (what.Lower == "for" || what.Lower == "do" || what.Lower == "while") {
      // The loop is matched by its opening keyword: "Exit While" does not leave a "Do While" loop,
      // which is recorded as "do". In a For inside a Do, "Exit Do" gives outer = 1, so one loop is
      // passed over before the break applies.
      int outer = OuterLoopsTo(what.Lower);
      if (outer < 0) Fail("'Exit " + what.Text + "' outside of a " + what.Text + " loop", what);
      return std::make_unique<TFlowStmt>(TFlow::flBreak, at.Row, at.Column, outer);
    }
    Fail("Expected 'Sub', 'Function', 'For' or 'Do' after 'Exit'", what);
  }
  if (word == "continue") {
    Next();
    // Without a loop kind, Continue means the innermost loop, which is 0.
    int outer = 0;
    if (IsKeyword("for") || IsKeyword("do") || IsKeyword("while")) {
      const TToken& what = Next();
      outer = OuterLoopsTo(what.Lower);
      if (outer < 0) Fail("'Continue " + what.Text + "' outside of a " + what.Text + " loop", what);
    }
    if (FLoops.empty()) Fail("'Continue' outside of a loop", at);
    return std::make_unique<TFlowStmt>(TFlow::flContinue, at.Row, at.Column, outer);
  }
  if (word == "return") {
    Next();
    if (AtStatementEnd()) return std::make_unique<TFlowStmt>(TFlow::flExit, at.Row, at.Column);
    if (!InRoutine() || !FScope.Routine->IsFunction) Fail("'Return' with a value outside of a Function", at);
    // Return with a value needs two steps but must be one statement, so a block first assigns
    // local 0, the function's result, and then leaves the routine.
    auto block = std::make_unique<TBlockStmt>(at.Row, at.Column);
    block->Statements.push_back(
        MakeAssignment(std::make_unique<TLocalExpr>(0, at.Row, at.Column), ParseExpression(), at));
    block->Statements.push_back(std::make_unique<TFlowStmt>(TFlow::flExit, at.Row, at.Column));
    return block;
  }
  if (word == "throw" || word == "raise") {
    Next();
    TExprPtr value;
    if (!AtStatementEnd()) value = ParseExpression();
    return std::make_unique<TRaiseStmt>(std::move(value), at.Row, at.Column);
  }
  if (word == "const") {
    Next();
    const TToken& name = ExpectIdentifier();
    if (AcceptKeyword("as")) ExpectIdentifier();
    ExpectSymbol("=");
    const TToken& valueAt = Peek();
    TExprPtr value = ParseExpression();
    // Only an expression that parsing has already reduced to a single constant node is accepted.
    // In "Const c = 2 * 3" that depends on FoldBinary replacing the product by its value.
    auto* constant = dynamic_cast<TConstExpr*>(value.get());
    if (!constant) Fail("Constant expression expected", valueAt);
    DeclareConstant(name, constant->Value());
    // The constant exists from parsing alone, so an empty block stands in for the statement at run
    // time.
    return std::make_unique<TBlockStmt>(at.Row, at.Column);
  }
  if (word == "redim") {
    Next();
    bool preserve = AcceptKeyword("preserve");
    const TToken& name = ExpectIdentifier();
    // ReDim may be the first mention of an array, so an unknown name is declared before it is
    // resolved.
    DeclareImplicit(name);
    TExprPtr target = ResolveName(name, {}, false);
    if (!target->IsVariable() && !dynamic_cast<TNameExpr*>(target.get())) Fail("ReDim needs an array variable", name);
    ExpectSymbol("(");
    TExprList bounds = ParseArgumentList(")");
    if (bounds.empty()) Fail("ReDim needs the new bounds", name);
    return std::make_unique<TReDimStmt>(std::move(target), std::move(bounds), preserve, at.Row, at.Column);
  }
  if (word == "call") {
    Next();
    TExprPtr call = ParseDesignator();
    return std::make_unique<TExprStmt>(std::move(call), at.Row, at.Column);
  }
  if (word == "set" || word == "let") {
    // The word is skipped only when a name follows: "Set x = y" goes on at x, while in "set = 3"
    // the word is itself the variable.
    if (Peek(1).Kind == TTokenKind::tkIdentifier) Next();
  }
  const TToken& name = Peek();
  if (name.Kind != TTokenKind::tkIdentifier) FailHere("Statement expected but found " + Describe(name));
  // Print (a + b) * 2: the parentheses open the first argument, not the argument list
  bool parenthesisedFirst = false;
  if (IsSymbol("(", 1)) {
    // Looks ahead for the bracket that closes the first one, counting round and square brackets
    // together and going no further than the line end. No token is consumed, so either reading of
    // the statement can still follow.
    int depth = 0;
    size_t at = 1;
    for (;; ++at) {
      const TToken& token = Peek(at);
      if (token.Kind == TTokenKind::tkEnd || token.Kind == TTokenKind::tkNewLine) break;
      if (token.Kind == TTokenKind::tkSymbol && (token.Text == "(" || token.Text == "[")) ++depth;
      if (token.Kind == TTokenKind::tkSymbol && (token.Text == ")" || token.Text == "]") && --depth == 0) break;
    }
    // What follows the closing bracket decides. In "Print (a + b) * 2" it is "*", so the
    // parentheses are part of the first argument. In "a(1) = 5", "Foo(1).Bar" or a plain "Foo(1)"
    // it ends or continues the designator, and the parentheses hold arguments or indexes.
    const TToken& after = Peek(at + 1);
    bool ends = after.Kind == TTokenKind::tkEnd || after.Kind == TTokenKind::tkNewLine ||
                (after.Kind == TTokenKind::tkSymbol && (after.Text == ":" || after.Text == "=" || after.Text == "." ||
                                                        after.Text == "(" || after.Text == "[")) ||
                (after.Kind == TTokenKind::tkIdentifier && after.Lower == "else");
    parenthesisedFirst = !ends;
  }
  // Only a name directly before "=" is declared; "a(1) = 2" and "a.b = 2" do not create a. The
  // assignment itself is parsed further down, after the name has become known.
  if (IsSymbol("=", 1)) {
    DeclareImplicit(name);
  } else if (parenthesisedFirst || (!IsSymbol("(", 1) && !IsSymbol(".", 1) && !IsSymbol("[", 1))) {
    // Foo a, b: a call without parentheses
    Next();
    TExprList args;
    if (!AtStatementEnd()) {
      do {
        args.push_back(ParseExpression());
      } while (AcceptSymbol(","));
    }
    bool hasArgs = !args.empty();
    TExprPtr call = ParsePostfix(ResolveName(name, std::move(args), hasArgs));
    if (IsSymbol("=")) {
      const TToken& assign = Next();
      return MakeAssignment(std::move(call), ParseExpression(), assign);
    }
    return std::make_unique<TExprStmt>(std::move(call), name.Row, name.Column);
  }
  TExprPtr target = ParseDesignator();
  // ParseDesignator stops before "=", so the first "=" of a statement assigns. Later ones are read
  // by ParseExpression as comparisons: "a = b = c" stores in a whether b equals c.
  if (IsSymbol("=")) {
    const TToken& assign = Next();
    return MakeAssignment(std::move(target), ParseExpression(), assign);
  }
  if (!AtStatementEnd()) {
    // A member call may also omit its parentheses, as in "list.Add x". The member has then been
    // parsed without arguments and gets them now; a member that already has some, or any other
    // expression, is an error.
    auto* member = dynamic_cast<TMemberExpr*>(target.get());
    if (!member || member->HasArguments()) FailHere("End of statement expected but found " + Describe(Peek()));
    TExprList args;
    do {
      args.push_back(ParseExpression());
    } while (AcceptSymbol(","));
    member->SetArguments(std::move(args));
  }
  return std::make_unique<TExprStmt>(std::move(target), name.Row, name.Column);
}

// What follows Then selects the form: a line end or ":" opens a block closed by End If, anything
// else starts the single-line form.
TStmtPtr TBasicParser::ParseIf() {
  const TToken& at = Next();
  TExprPtr condition = ParseExpression();
  ExpectKeyword("then", "Then");
  if (Peek().Kind != TTokenKind::tkNewLine && !IsSymbol(":")) {
    // single-line If: statements separated by ":" up to the line end, with an optional Else
    auto thenPart = std::make_unique<TBlockStmt>(Peek().Row, Peek().Column);
    while (!IsKeyword("else") && Peek().Kind != TTokenKind::tkNewLine && Peek().Kind != TTokenKind::tkEnd) {
      thenPart->Statements.push_back(ParseStatement(true));
      if (!AcceptSymbol(":")) break;
    }
    std::unique_ptr<TBlockStmt> elsePart;
    if (AcceptKeyword("else")) {
      elsePart = std::make_unique<TBlockStmt>(Peek().Row, Peek().Column);
      while (Peek().Kind != TTokenKind::tkNewLine && Peek().Kind != TTokenKind::tkEnd) {
        elsePart->Statements.push_back(ParseStatement(true));
        if (!AcceptSymbol(":")) break;
      }
    }
    // A closing End If is tolerated in the single-line form too, as in "If a Then x = 1 End If".
    if (IsKeyword("end") && IsKeyword("if", 1)) {
      Next();
      Next();
    }
    return std::make_unique<TIfStmt>(std::move(condition), std::move(thenPart), std::move(elsePart), at.Row, at.Column);
  }
  // ElseIf branches continue the same chain, closed by the one End If, instead of nesting one
  // level deeper for each branch
  const TEnds ends{{"elseif", ""}, {"else", ""}, {"end", "if"}};
  // One If or ElseIf with its condition and body. It keeps its own position, so that the node made
  // from it refers to that branch and not to the first If.
  struct TBranch {
    TExprPtr Condition;
    TStmtPtr Then;
    int Row, Column;
  };
  std::vector<TBranch> branches;
  branches.push_back({std::move(condition), ParseBlock(ends), at.Row, at.Column});
  while (IsKeyword("elseif")) {
    const TToken& elseIf = Next();
    TExprPtr next = ParseExpression();
    ExpectKeyword("then", "Then");
    if (Peek().Kind != TTokenKind::tkNewLine && !IsSymbol(":"))
      FailHere("End of line expected after 'ElseIf ... Then' but found " + Describe(Peek()));
    branches.push_back({std::move(next), ParseBlock(ends), elseIf.Row, elseIf.Column});
  }
  TStmtPtr elsePart;
  if (AcceptKeyword("else")) elsePart = ParseBlock({{"end", "if"}});
  ExpectEnd("if", "End If");
  // Links the branches from last to first, each taking the chain built so far as its Else. For If
  // a, ElseIf b, Else c, the first round makes "if b else c" and the second "if a else (if b else
  // c)", which is returned. Without an Else the chain starts from null.
  for (size_t i = branches.size(); i-- > 0;)
    elsePart = std::make_unique<TIfStmt>(std::move(branches[i].Condition), std::move(branches[i].Then),
                                         std::move(elsePart), branches[i].Row, branches[i].Column);
  return elsePart;
}

// A Case line holds one or more labels separated by commas, and all of them share one body. "Case
// 1, 5 To 9, Is > 20" gives a single value, a range and a comparison.
TStmtPtr TBasicParser::ParseSelect() {
  const TToken& at = Next();
  ExpectKeyword("case", "Case");
  TExprPtr selector = ParseExpression();
  EndStatement();
  auto statement = std::make_unique<TCaseStmt>(std::move(selector), at.Row, at.Column);
  const TEnds ends{{"case", ""}, {"end", "select"}};
  SkipSeparators();
  while (AcceptKeyword("case")) {
    if (AcceptKeyword("else")) {
      // Case Else must be the last branch: its body runs up to End Select, and no further Case is
      // looked for.
      statement->Else = ParseBlock({{"end", "select"}});
      break;
    }
    TCaseBranch branch;
    do {
      TCaseLabel label;
      if (AcceptKeyword("is")) {
        static const std::pair<const char*, TBinaryOp> kRelations[] = {
            {"=", TBinaryOp::boEqual}, {"<>", TBinaryOp::boNotEqual}, {"<", TBinaryOp::boLess},
            {"<=", TBinaryOp::boLessEqual}, {">", TBinaryOp::boGreater}, {">=", TBinaryOp::boGreaterEqual}};
        bool found = false;
        for (const auto& [symbol, op] : kRelations) {
          if (AcceptSymbol(symbol)) {
            label.Op = op;
            found = true;
            break;
          }
        }
        if (!found) FailHere("Comparison operator expected after 'Is'");
        label.Kind = TCaseLabel::clCompare;
        label.First = ParseExpression();
      } else {
        label.First = ParseExpression();
        if (AcceptKeyword("to")) {
          label.Kind = TCaseLabel::clRange;
          label.Last = ParseExpression();
        }
      }
      branch.Labels.push_back(std::move(label));
    } while (AcceptSymbol(","));
    // Stops before the next Case or End Select, so a body ends at the next branch and no statement
    // is needed to close it.
    branch.Body = ParseBlock(ends);
    statement->Branches.push_back(std::move(branch));
  }
  SkipSeparators();
  ExpectEnd("select", "End Select");
  return statement;
}

// The loop variable is declared if it is unknown, and resolved before the bounds are parsed.
// Without Step the step expression stays null.
TStmtPtr TBasicParser::ParseFor() {
  const TToken& at = Next();
  if (IsKeyword("each")) FailHere("'For Each' is not supported");
  const TToken& name = ExpectIdentifier();
  DeclareImplicit(name);
  TExprPtr variable = ResolveName(name, {}, false);
  if (!variable->IsVariable() && !dynamic_cast<TNameExpr*>(variable.get()))
    Fail("The loop variable must be a simple variable", name);
  ExpectSymbol("=");
  TExprPtr from = ParseExpression();
  ExpectKeyword("to", "To");
  TExprPtr to = ParseExpression();
  TExprPtr step;
  if (AcceptKeyword("step")) step = ParseExpression();
  FLoops.push_back("for");
  auto body = ParseBlock({{"next", ""}});
  FLoops.pop_back();
  ExpectKeyword("next", "Next");
  // The name after Next is optional, but if given it must be the variable of this loop. The
  // lower-case forms are compared, so "Next I" closes "For i".
  if (Peek().Kind == TTokenKind::tkIdentifier && !IsKeyword("else")) {
    const TToken& after = Next();
    if (after.Lower != name.Lower) Fail("'Next " + after.Text + "' does not match 'For " + name.Text + "'", after);
  }
  return std::make_unique<TForStmt>(std::move(variable), std::move(from), std::move(to), std::move(step), false, false,
                                    std::move(body), at.Row, at.Column);
}

// One node covers all forms of the loop: testFirst tells whether the condition stands at Do or at
// Loop, and until whether it ends the loop when true. With no condition in either place it stays
// null.
TStmtPtr TBasicParser::ParseDo() {
  const TToken& at = Next();
  TExprPtr condition;
  bool testFirst = false, until = false;
  if (IsKeyword("while") || IsKeyword("until")) {
    until = Next().Lower == "until";
    testFirst = true;
    condition = ParseExpression();
  }
  FLoops.push_back("do");
  auto body = ParseBlock({{"loop", ""}});
  FLoops.pop_back();
  ExpectKeyword("loop", "Loop");
  if (IsKeyword("while") || IsKeyword("until")) {
    if (testFirst) FailHere("A Do loop cannot test both at Do and at Loop");
    until = Next().Lower == "until";
    condition = ParseExpression();
  }
  return std::make_unique<TLoopStmt>(std::move(condition), testFirst, until, std::move(body), at.Row, at.Column);
}

// Catch and Finally are optional but must come in this order: the body may stop at either, the
// handler only at Finally or End Try.
TStmtPtr TBasicParser::ParseTry() {
  const TToken& at = Next();
  auto statement = std::make_unique<TTryStmt>(at.Row, at.Column);
  const TEnds ends{{"catch", ""}, {"finally", ""}, {"end", "try"}};
  statement->Body = ParseBlock(ends);
  if (AcceptKeyword("catch")) {
    // A name on the same line receives the error; after a bare Catch a line end comes next and
    // HandlerVariable stays null. A type after As is read and dropped, so it does not select which
    // errors are caught.
    if (Peek().Kind == TTokenKind::tkIdentifier) {
      const TToken& name = Next();
      if (AcceptKeyword("as")) ExpectIdentifier();
      DeclareImplicit(name);
      statement->HandlerVariable = ResolveName(name, {}, false);
    }
    statement->Handler = ParseBlock({{"finally", ""}, {"end", "try"}});
  }
  if (AcceptKeyword("finally")) statement->Finally = ParseBlock({{"end", "try"}});
  ExpectEnd("try", "End Try");
  return statement;
}

// Tries to compute the result while parsing and builds a node only when FoldBinary returns null.
// The depth must be taken before the operands are moved into the node, because iLeft and iRight
// are null afterwards.
TExprPtr TBasicParser::MakeBinary(const TToken& iAt, TBinaryOp iOp, TExprPtr iLeft, TExprPtr iRight,
                                  bool iShortCircuit) {
  if (TExprPtr folded = FoldBinary(iOp, iLeft, iRight, iAt)) return folded;
  int depth = std::max(iLeft->Depth, iRight->Depth) + 1;
  TExprPtr node;
  if (iShortCircuit)
    node = std::make_unique<TShortCircuitExpr>(iOp == TBinaryOp::boAnd, std::move(iLeft), std::move(iRight), iAt.Row,
                                               iAt.Column);
  else
    node = std::make_unique<TBinaryExpr>(iOp, std::move(iLeft), std::move(iRight), iAt.Row, iAt.Column);
  node->Depth = depth;
  return Checked(std::move(node));
}

TExprPtr TBasicParser::ParseExpression() { return ParseLevel(0); }

// Each level parses its operands one level higher and then joins them as long as its own operators
// follow, so higher levels bind tighter. In "1 + 2 * 3" level 6 reads 1, and its right operand
// comes back from level 9 as the whole product.
TExprPtr TBasicParser::ParseLevel(int iLevel) {
  // 0 Xor, 1 Or, 2 And, 3 Not, 4 comparisons, 5 &, 6 + -, 7 Mod, 8 \, 9 * /, then unary minus and ^
  if (iLevel == 3) {
    if (IsKeyword("not")) {
      TNesting nesting(*this);
      const TToken& at = Next();
      // The operand is read at the level of Not itself, which allows "Not Not a" and makes "Not a
      // = b" mean Not (a = b).
      TExprPtr operand = ParseLevel(3);
      if (TExprPtr folded = FoldUnary(TUnaryOp::uoNot, operand, at)) return folded;
      int depth = operand->Depth + 1;
      TExprPtr node = std::make_unique<TUnaryExpr>(TUnaryOp::uoNot, std::move(operand), at.Row, at.Column);
      node->Depth = depth;
      return Checked(std::move(node));
    }
    return ParseLevel(4);
  }
  if (iLevel == 10) return ParseUnary();
  TExprPtr left = ParseLevel(iLevel + 1);
  for (;;) {
    // A token that is no operator of this level returns left without being consumed, leaving it to
    // a lower level or to the statement. OrElse and AndAlso share the level of Or and And and
    // differ only in short-circuiting.
    TBinaryOp op;
    bool shortCircuit = false;
    const TToken& token = Peek();
    bool symbol = token.Kind == TTokenKind::tkSymbol;
    auto word = [&](const char* iWord) { return token.Kind == TTokenKind::tkIdentifier && token.Lower == iWord; };
    switch (iLevel) {
      case 0:
        if (word("xor")) op = TBinaryOp::boXor;
        else return left;
        break;
      case 1:
        if (word("or")) op = TBinaryOp::boOr;
        else if (word("orelse")) { op = TBinaryOp::boOr; shortCircuit = true; }
        else return left;
        break;
      case 2:
        if (word("and")) op = TBinaryOp::boAnd;
        else if (word("andalso")) { op = TBinaryOp::boAnd; shortCircuit = true; }
        else return left;
        break;
      case 4:
        if (symbol && token.Text == "=") op = TBinaryOp::boEqual;
        else if (symbol && token.Text == "<>") op = TBinaryOp::boNotEqual;
        else if (symbol && token.Text == "<") op = TBinaryOp::boLess;
        else if (symbol && token.Text == "<=") op = TBinaryOp::boLessEqual;
        else if (symbol && token.Text == ">") op = TBinaryOp::boGreater;
        else if (symbol && token.Text == ">=") op = TBinaryOp::boGreaterEqual;
        else if (word("is")) op = TBinaryOp::boEqual;
        else return left;
        break;
      case 5:
        if (symbol && token.Text == "&") op = TBinaryOp::boConcat;
        else return left;
        break;
      case 6:
        if (symbol && token.Text == "+") op = TBinaryOp::boAdd;
        else if (symbol && token.Text == "-") op = TBinaryOp::boSubtract;
        else return left;
        break;
      case 7:
        if (word("mod")) op = TBinaryOp::boModulo;
        else return left;
        break;
      case 8:
        if (symbol && token.Text == "\\") op = TBinaryOp::boIntDivide;
        else return left;
        break;
      default:
        if (symbol && token.Text == "*") op = TBinaryOp::boMultiply;
        else if (symbol && token.Text == "/") op = TBinaryOp::boDivide;
        else return left;
        break;
    }
    const TToken& at = Next();
    // The right operand comes from the next level, not from this one, which groups to the left: 10
    // - 4 - 3 is (10 - 4) - 3 = 3.
    TExprPtr right = ParseLevel(iLevel + 1);
    left = MakeBinary(at, op, std::move(left), std::move(right), shortCircuit);
  }
}

// A sign binds weaker than ^ but tighter than * and /: -2 ^ 2 is -(2 ^ 2) = -4, while -a * b is
// (-a) * b.
TExprPtr TBasicParser::ParseUnary() {
  if (IsSymbol("-") || IsSymbol("+")) {
    TNesting nesting(*this);
    const TToken& at = Next();
    TExprPtr operand = ParseUnary();
    TUnaryOp op = at.Text == "-" ? TUnaryOp::uoNegate : TUnaryOp::uoPlus;
    if (TExprPtr folded = FoldUnary(op, operand, at)) return folded;
    int depth = operand->Depth + 1;
    TExprPtr node = std::make_unique<TUnaryExpr>(at.Text == "-" ? TUnaryOp::uoNegate : TUnaryOp::uoPlus,
                                                 std::move(operand), at.Row, at.Column);
    node->Depth = depth;
    return Checked(std::move(node));
  }
  return ParsePower();
}

// Groups to the left like the other operators: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64.
TExprPtr TBasicParser::ParsePower() {
  TExprPtr left = ParsePrimary();
  while (IsSymbol("^")) {
    const TToken& at = Next();
    TExprPtr right;
    // A sign directly after ^ belongs to the next operand alone, so 2 ^ -1 needs no parentheses
    // and 2 ^ -1 ^ 2 is (2 ^ -1) ^ 2.
    if (IsSymbol("-") || IsSymbol("+")) {
      TNesting nesting(*this);
      const TToken& sign = Next();
      TExprPtr operand = ParsePrimary();
      int depth = operand->Depth + 1;
      right = std::make_unique<TUnaryExpr>(sign.Text == "-" ? TUnaryOp::uoNegate : TUnaryOp::uoPlus,
                                           std::move(operand), sign.Row, sign.Column);
      right->Depth = depth;
    } else {
      right = ParsePrimary();
    }
    left = MakeBinary(at, TBinaryOp::boPower, std::move(left), std::move(right));
  }
  return left;
}

// Reads a literal, a parenthesised expression, a New or a designator. Only the parenthesised form
// is passed to ParsePostfix here, so that indexes or members may follow the closing bracket.
TExprPtr TBasicParser::ParsePrimary() {
  TNesting nesting(*this);
  const TToken& at = Peek();
  switch (at.Kind) {
    case TTokenKind::tkInteger: Next(); return std::make_unique<TConstExpr>(TVariant(at.IntValue), at.Row, at.Column);
    case TTokenKind::tkFloat: Next(); return std::make_unique<TConstExpr>(TVariant(at.FloatValue), at.Row, at.Column);
    case TTokenKind::tkString: Next(); return std::make_unique<TConstExpr>(TVariant(at.Text), at.Row, at.Column);
    case TTokenKind::tkSymbol:
      if (at.Text == "(") {
        Next();
        TExprPtr inner = ParseExpression();
        ExpectSymbol(")");
        return ParsePostfix(std::move(inner));
      }
      break;
    case TTokenKind::tkIdentifier:
      // These words are constants only while the script has no such name of its own; a declared
      // variable called empty, for example, takes precedence.
      if (!IsKnownName(at.Lower)) {
        if (at.Lower == "true") { Next(); return std::make_unique<TConstExpr>(TVariant(true), at.Row, at.Column); }
        if (at.Lower == "false") { Next(); return std::make_unique<TConstExpr>(TVariant(false), at.Row, at.Column); }
        if (at.Lower == "nothing") { Next(); return std::make_unique<TConstExpr>(TVariant(static_cast<TObjectSlot*>(nullptr)), at.Row, at.Column); }
        if (at.Lower == "null") { Next(); return std::make_unique<TConstExpr>(TVariant::Null(), at.Row, at.Column); }
        if (at.Lower == "empty") { Next(); return std::make_unique<TConstExpr>(TVariant(), at.Row, at.Column); }
      }
      if (at.Lower == "new") {
        // New TStrings is TStrings.Create
        Next();
        const TToken& name = ExpectIdentifier();
        // The class is looked up while parsing, so it must be registered before the script is
        // compiled; an unknown one is a compile error.
        auto klass = FImpl.Classes.find(name.Lower);
        if (klass == FImpl.Classes.end()) Fail("Unknown class '" + name.Text + "'", name);
        const TScriptFunction* create = klass->second->FindClassMethod("create");
        if (!create) Fail("Class '" + name.Text + "' has no constructor Create", name);
        TExprList args;
        if (AcceptSymbol("(")) args = ParseArgumentList(")");
        int count = static_cast<int>(args.size());
        // The argument count is checked here once, against the limits of Create; for a variadic
        // Create only the minimum applies. "New TStrings" without parentheses counts as no
        // arguments.
        if (count < create->MinArgs || (create->MaxArgs != TScriptFunction::kVariadic && count > create->MaxArgs))
          Fail("Wrong number of arguments for '" + klass->second->Name() + ".Create'", name);
        int depth = DepthOf(args) + 1;
        TExprPtr call = std::make_unique<TClassCallExpr>(create, std::move(args), name.Row, name.Column);
        call->Depth = depth;
        return call;
      }
      // Operator words and Then cannot begin an operand. Without this check "x = 1 + Then" would
      // go on to read Then as a name instead of reporting the missing expression.
      if (at.Lower == "not" || at.Lower == "and" || at.Lower == "or" || at.Lower == "then" || at.Lower == "mod" ||
          at.Lower == "xor")
        break;
      return ParseDesignator();
    default: break;
  }
  FailHere("Expression expected but found " + Describe(at));
}

}  // namespace zelq::script
