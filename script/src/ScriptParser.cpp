/*
 * Binds names while the source is still being read: a derived parser walks the tokens, and each
 * identifier is turned at once into a node holding a slot number, a storage pointer or a routine.
 * The constructor tokenises the source first, then ParseUnit runs the language's ParseProgram and
 * links what was left open. Declarations go into the engine's tables, or into FScope between
 * BeginRoutine and EndRoutine, and ResolveName reads both. Nodes record their depth and the cursor
 * charges the memory budget, so oversized input ends in a script error. Errors leave as
 * TScriptError with row and column.
 */
#include "ScriptParser.h"

#include <algorithm>

#include "StackBudget.h"

namespace zelq::script {

namespace {
// What the syntax tree takes per token read: the nodes of dense code ("a;", "f(1);") take
// about 40 bytes per token, their lists included.
constexpr std::uint64_t kTreeBytesPerToken = 64;
}  // namespace

// Both memory holdings are tied to whatever CurrentBudget() gives at this moment, so the budget
// that is to be charged has to be current before the parser is built.
TScriptParser::TScriptParser(TScriptEngine& iEngine, std::string_view iSource, bool iBasic)
    : FEngine(iEngine),
      FImpl(iEngine.Impl()),
      FTokenMemory(CurrentBudget()),
      FTreeMemory(CurrentBudget()),
      FBasic(iBasic) {
  // The address of a local marks where the stack stood at construction. StackExhausted subtracts
  // the address of its own local from it, which takes for granted a stack that grows downwards and
  // a parse on the same thread.
  char probe;
  FStackBase = &probe;
  FStackBudget = StackBudget(std::ptrdiff_t(16) << 20);
  FTokens = TScriptLexer(iSource, iBasic, &FTokenMemory).Tokenize();
}

// Linking waits until the whole unit is read, because a name may be declared below its first use.
// The open nodes belong to the tree, so the tree must still be alive while LinkPending fills them
// in.
TStmtPtr TScriptParser::ParseUnit() {
  TStmtPtr main = ParseProgram();
  LinkPending();
  return main;
}

// Looking past the end gives the last token, so callers need no bounds check: with 10 tokens and
// FPos at 9, Peek(3) still gives token 9. The returned reference points into FTokens, which must
// not change during the parse because callers keep such references while they read on.
const TToken& TScriptParser::Peek(size_t iAhead) const {
  size_t at = FPos + iAhead;
  return at < FTokens.size() ? FTokens[at] : FTokens.back();
}

// The last token is handed out again and again without moving, so a loop must test for the end
// itself. Every real step charges 64 bytes to the tree estimate and to the budget: 1000 tokens
// read make 64000 bytes.
const TToken& TScriptParser::Next() {
  const TToken& token = Peek();
  if (FPos < FTokens.size() - 1) {
    ++FPos;
    FTreeBytes += kTreeBytesPerToken;
    FTreeMemory.Hold(kTreeBytesPerToken);
  }
  return token;
}

// Keywords are ordinary identifiers to the lexer; the comparison is with the lower-case form, so
// iLower must be given in lower case or it cannot match.
bool TScriptParser::IsKeyword(std::string_view iLower, size_t iAhead) const {
  const TToken& token = Peek(iAhead);
  return token.Kind == TTokenKind::tkIdentifier && token.Lower == iLower;
}

bool TScriptParser::IsSymbol(std::string_view iSymbol, size_t iAhead) const {
  const TToken& token = Peek(iAhead);
  return token.Kind == TTokenKind::tkSymbol && token.Text == iSymbol;
}

// The cursor moves on a match and stays put otherwise, so callers can try one alternative after
// another.
bool TScriptParser::AcceptKeyword(std::string_view iLower) {
  if (!IsKeyword(iLower)) return false;
  Next();
  return true;
}

bool TScriptParser::AcceptSymbol(std::string_view iSymbol) {
  if (!IsSymbol(iSymbol)) return false;
  Next();
  return true;
}

// The end, a line break and a string constant get a fixed phrase instead of their text, which
// keeps line breaks and long strings out of error messages.
std::string TScriptParser::Describe(const TToken& iToken) {
  switch (iToken.Kind) {
    case TTokenKind::tkEnd: return "end of source";
    case TTokenKind::tkNewLine: return "end of line";
    case TTokenKind::tkString: return "string constant";
    case TTokenKind::tkInteger:
    case TTokenKind::tkFloat: return "number " + iToken.Text;
    default: return "'" + iToken.Text + "'";
  }
}

void TScriptParser::Fail(const std::string& iMessage, const TToken& iAt) const {
  throw TScriptError(iMessage, iAt.Row, iAt.Column);
}

// iLower is what is matched, iShown the spelling the user reads in the message.
void TScriptParser::ExpectKeyword(std::string_view iLower, std::string_view iShown) {
  if (!AcceptKeyword(iLower)) FailHere("Expected '" + std::string(iShown) + "' but found " + Describe(Peek()));
}

void TScriptParser::ExpectSymbol(std::string_view iSymbol) {
  if (!AcceptSymbol(iSymbol)) FailHere("Expected '" + std::string(iSymbol) + "' but found " + Describe(Peek()));
}

const TToken& TScriptParser::ExpectIdentifier() {
  if (Peek().Kind != TTokenKind::tkIdentifier) FailHere("Identifier expected but found " + Describe(Peek()));
  return Next();
}

// Level 200 is still accepted, level 201 fails. The destructor does not run when a constructor
// throws, so both failing branches take the count back themselves before they throw.
TScriptParser::TNesting::TNesting(TScriptParser& iParser) : FParser(iParser) {
  if (++FParser.FNesting > kMaxNesting) {
    --FParser.FNesting;
    FParser.FailHere("Nesting too deep (more than " + std::to_string(kMaxNesting) + " levels)");
  }
  // Tested on entering each level, since the frames of one level may be large enough to use up a
  // small stack well before 200 levels are reached.
  if (FParser.StackExhausted()) {
    --FParser.FNesting;
    FParser.FailHere("Nesting too deep for the stack of this thread");
  }
}

// Gives 0 for an empty list. Callers store the result plus one in the new node: arguments of depth
// 1 and 3 make a call of depth 4.
int TScriptParser::DepthOf(const TExprList& iList) {
  int depth = 0;
  for (const auto& item : iList) depth = std::max(depth, item->Depth);
  return depth;
}

// A null result means "not folded": the operands are untouched and still the caller's, who then
// builds the ordinary operator node. Objects are left out, so no operator runs on an object during
// the parse.
TExprPtr TScriptParser::FoldBinary(TBinaryOp iOp, const TExprPtr& iLeft, const TExprPtr& iRight, const TToken& iAt) {
  auto* left = dynamic_cast<const TConstExpr*>(iLeft.get());
  auto* right = dynamic_cast<const TConstExpr*>(iRight.get());
  if (!left || !right || left->Value().IsObject() || right->Value().IsObject()) return nullptr;
  try {
    return std::make_unique<TConstExpr>(BinaryOp(iOp, left->Value(), right->Value()), iAt.Row, iAt.Column);
  } catch (const TScriptError&) {
    return nullptr;
  }
}

// The folded constant takes its position from iAt, not from the operand it replaces.
TExprPtr TScriptParser::FoldUnary(TUnaryOp iOp, const TExprPtr& iOperand, const TToken& iAt) {
  auto* operand = dynamic_cast<const TConstExpr*>(iOperand.get());
  if (!operand || operand->Value().IsObject()) return nullptr;
  try {
    return std::make_unique<TConstExpr>(UnaryOp(iOp, operand->Value()), iAt.Row, iAt.Column);
  } catch (const TScriptError&) {
    return nullptr;
  }
}

// The routine is entered in Globals before its body is parsed, so the body can call the routine
// itself. From here until EndRoutine, declarations and lookups go through FScope.
TRoutine* TScriptParser::BeginRoutine(const TToken& iName, bool iIsFunction) {
  // FScope has room for one routine, so a second one begun inside it would overwrite the outer
  // routine's locals.
  if (InRoutine()) Fail("Nested routines are not supported", iName);
  TRoutine* routine = nullptr;
  auto found = FImpl.Globals.find(iName.Lower);
  if (found != FImpl.Globals.end()) {
    // A name already present is accepted just in one case: a routine announced earlier whose body
    // has not been given yet. Variables, constants and finished routines are redeclarations.
    if (found->second.Kind != TSymbolKind::skRoutine || found->second.Routine->Defined)
      Fail("Identifier redeclared: '" + iName.Text + "'", iName);
    // The same TRoutine object is filled again, because calls parsed since the announcement hold a
    // pointer to it and must reach the body that follows. Its parameters and slots are rebuilt
    // from the new heading.
    routine = found->second.Routine;
    routine->Parameters.clear();
    routine->Initials.clear();
    routine->RefCount = 0;
  } else {
    // Routines owns the object and Globals just points to it; held by a unique_ptr, it keeps its
    // address as more routines are added.
    FImpl.Routines.push_back(std::make_unique<TRoutine>());
    routine = FImpl.Routines.back().get();
    TSymbol symbol;
    symbol.Kind = TSymbolKind::skRoutine;
    symbol.Routine = routine;
    FImpl.Globals[iName.Lower] = std::move(symbol);
  }
  routine->Name = iName.Text;
  routine->IsFunction = iIsFunction;
  routine->Row = iName.Row;
  routine->Column = iName.Column;
  // Slot 0 of a function is its result, where ResolveName looks for it. This must come before any
  // parameter is added, or the parameter would take slot 0.
  if (iIsFunction) routine->Initials.emplace_back();
  FScope = TRoutineScope{routine, {}};
  return routine;
}

// Parameters by reference and by value are numbered apart. In a function with parameters a,
// by-reference b, and c, the result has slot 0, a gets 1, b gets reference 0 and c gets 2. Needs a
// routine opened by BeginRoutine.
void TScriptParser::AddParameter(const TToken& iName, bool iByRef) {
  TRoutine& routine = *FScope.Routine;
  if (FScope.Locals.count(iName.Lower)) Fail("Identifier redeclared: '" + iName.Text + "'", iName);
  TParameter parameter;
  parameter.Name = iName.Text;
  parameter.ByRef = iByRef;
  if (iByRef) {
    parameter.Index = routine.RefCount++;
  } else {
    parameter.Index = static_cast<int>(routine.Initials.size());
    routine.Initials.emplace_back();
  }
  FScope.Locals[iName.Lower] = TLocal{parameter.Index, iByRef};
  routine.Parameters.push_back(std::move(parameter));
}

void TScriptParser::EndParameters() {}

// Defined is set once the body exists, which makes a later BeginRoutine with this name fail.
// Clearing the scope sends the declarations that follow to the globals again.
void TScriptParser::EndRoutine(TStmtPtr iBody) {
  FScope.Routine->Body = std::move(iBody);
  FScope.Routine->Defined = true;
  FScope = TRoutineScope{};
}

// Inside a routine just its own locals are asked, so a local variable may hide a global of the
// same name.
bool TScriptParser::IsDeclaredHere(const std::string& iLower) const {
  if (InRoutine()) return FScope.Locals.count(iLower) > 0;
  return FImpl.Globals.count(iLower) > 0;
}

// Asks outwards through the same tables as ResolveName. "result" and the function's own name count
// as known while that function is being parsed, though they are not in Locals.
bool TScriptParser::IsKnownName(const std::string& iLower) const {
  if (InRoutine()) {
    if (FScope.Locals.count(iLower)) return true;
    if (FScope.Routine->IsFunction && (iLower == "result" || iLower == LowerCase(FScope.Routine->Name))) return true;
  }
  return FImpl.Globals.count(iLower) || FImpl.Constants.count(iLower) || FImpl.HostVariables.count(iLower) ||
         FImpl.Functions.count(iLower) || FImpl.Classes.count(iLower);
}

void TScriptParser::DeclareVariable(const TToken& iName, TVariant iInitial) {
  if (IsDeclaredHere(iName.Lower)) Fail("Identifier redeclared: '" + iName.Text + "'", iName);
  if (InRoutine()) {
    TRoutine& routine = *FScope.Routine;
    // Locals continue the numbering of the value parameters: in a function with one value
    // parameter the first local gets slot 2. The index is the size before the push, so the two
    // lines must keep this order.
    FScope.Locals[iName.Lower] = TLocal{static_cast<int>(routine.Initials.size()), false};
    routine.Initials.push_back(std::move(iInitial));
    return;
  }
  // The value is copied into the first list and moved into the second; swapping the two would
  // store a moved-from value. Both lists keep the same order and length.
  FImpl.GlobalValues.push_back(iInitial);
  FImpl.GlobalInitials.push_back(std::move(iInitial));
  TSymbol symbol;
  symbol.Kind = TSymbolKind::skGlobal;
  // This address is handed on to each TGlobalExpr made for the variable, so elements of
  // GlobalValues must stay where they are when the list grows.
  symbol.Storage = &FImpl.GlobalValues.back();
  FImpl.Globals[iName.Lower] = std::move(symbol);
}

// A constant is entered in Globals even when a routine is being parsed, so its name has to be free
// there as well as among the routine's locals.
void TScriptParser::DeclareConstant(const TToken& iName, TVariant iValue) {
  if (FImpl.Globals.count(iName.Lower) || (InRoutine() && FScope.Locals.count(iName.Lower)))
    Fail("Identifier redeclared: '" + iName.Text + "'", iName);
  TSymbol symbol;
  symbol.Kind = TSymbolKind::skConstant;
  symbol.Value = std::move(iValue);
  FImpl.Globals[iName.Lower] = std::move(symbol);
}

// Expects the type name in lower case. The value sets the kind a variable starts with: "word"
// gives whole 0, "currency" 0.0, "char" an empty text, and a name not listed an empty variant.
TVariant TScriptParser::InitialValueOfType(std::string_view iLowerType) {
  static const char* const kWhole[] = {"integer", "int64", "longint", "cardinal", "word", "byte", "smallint",
                                       "shortint", "longword", "uint64", "long", "short", "nativeint"};
  static const char* const kFloat[] = {"double", "real", "extended", "single", "currency", "float", "decimal"};
  static const char* const kText[] = {"string", "char", "ansistring", "widestring", "unicodestring", "ansichar",
                                      "widechar"};
  for (auto* name : kWhole)
    if (iLowerType == name) return TVariant(0);
  for (auto* name : kFloat)
    if (iLowerType == name) return TVariant(0.0);
  for (auto* name : kText)
    if (iLowerType == name) return TVariant(std::string());
  if (iLowerType == "boolean") return TVariant(false);
  if (iLowerType == "tdatetime" || iLowerType == "tdate" || iLowerType == "ttime" || iLowerType == "date")
    return TVariant::Date(0);
  return TVariant();
}

// A local or global variable hides a class of the same name, and name.member is then read as a
// member of the variable.
bool TScriptParser::IsClassName(const std::string& iLower) const {
  if (InRoutine() && FScope.Locals.count(iLower)) return false;
  if (FImpl.Globals.count(iLower)) return false;
  return FImpl.Classes.count(iLower) > 0;
}

// The count must match exactly, as script routines have no optional parameters.
TExprPtr TScriptParser::MakeRoutineCall(TRoutine* iRoutine, TExprList iArgs, const TToken& iAt) {
  if (iArgs.size() != iRoutine->Parameters.size())
    Fail("Wrong number of arguments for '" + iRoutine->Name + "': " + std::to_string(iRoutine->Parameters.size()) +
             " expected, " + std::to_string(iArgs.size()) + " given",
         iAt);
  // Basic may pass any expression to a by-reference parameter; Pascal demands something that can
  // be assigned to.
  for (size_t i = 0; i < iArgs.size(); ++i)
    if (!FBasic && iRoutine->Parameters[i].ByRef && !iArgs[i]->IsAssignable())
      Fail("Variable required for parameter '" + iRoutine->Parameters[i].Name + "' of '" + iRoutine->Name + "'", iAt);
  // Read before the list is moved into the node; afterwards the list would be empty and the depth
  // too small.
  int depth = DepthOf(iArgs) + 1;
  auto call = std::make_unique<TCallExpr>(iRoutine, std::move(iArgs), iAt.Row, iAt.Column);
  call->Depth = depth;
  return Checked(std::move(call));
}

// The node keeps a pointer to iFunction, so the engine's function table must outlive the tree.
// Unlike script routines, host functions demand an assignable argument for a by-reference position
// in Basic too.
TExprPtr TScriptParser::MakeHostCall(const TScriptFunction& iFunction, TExprList iArgs, const TToken& iAt) {
  int count = static_cast<int>(iArgs.size());
  if (count < iFunction.MinArgs || (iFunction.MaxArgs != TScriptFunction::kVariadic && count > iFunction.MaxArgs)) {
    // Limits of 2 and 2 read "2 expected", 1 and 3 read "1 to 3 expected", and 1 without an upper
    // limit reads "1 to any expected".
    std::string expected = iFunction.MinArgs == iFunction.MaxArgs
                               ? std::to_string(iFunction.MinArgs)
                               : std::to_string(iFunction.MinArgs) + " to " +
                                     (iFunction.MaxArgs == TScriptFunction::kVariadic ? std::string("any")
                                                                                      : std::to_string(iFunction.MaxArgs));
    Fail("Wrong number of arguments for '" + iFunction.Name + "': " + expected + " expected, " + std::to_string(count) +
             " given",
         iAt);
  }
  for (int i = 0; i < count; ++i)
    if (iFunction.IsByRef(i) && !iArgs[static_cast<size_t>(i)]->IsAssignable())
      Fail("Variable required for argument " + std::to_string(i + 1) + " of '" + iFunction.Name + "'", iAt);
  int depth = DepthOf(iArgs) + 1;
  auto call = std::make_unique<THostCallExpr>(&iFunction, std::move(iArgs), iAt.Row, iAt.Column);
  call->Depth = depth;
  return Checked(std::move(call));
}

// The first match wins, from the inside out: locals, the function result, the script's globals,
// then host constants, variables and functions. A script can therefore reuse a host name for
// itself. A name found nowhere is not yet an error, since its declaration may follow.
TExprPtr TScriptParser::ResolveName(const TToken& iName, TExprList iArgs, bool iHasArgs) {
  const std::string& name = iName.Lower;
  auto noArgs = [&](const char* iWhat) {
    if (iHasArgs) Fail("'" + iName.Text + "' is " + iWhat + ", not a routine", iName);
  };
  if (InRoutine()) {
    TRoutine& routine = *FScope.Routine;
    auto local = FScope.Locals.find(name);
    if (local != FScope.Locals.end()) {
      TExprPtr variable;
      if (local->second.ByRef) variable = std::make_unique<TRefExpr>(local->second.Index, iName.Row, iName.Column);
      else variable = std::make_unique<TLocalExpr>(local->second.Index, iName.Row, iName.Column);
      // In Basic, parentheses after a variable are indexes, so a(1) becomes an index node; in
      // Pascal they are an error.
      if (iHasArgs && FBasic) return MakeIndexChain(std::move(variable), std::move(iArgs), iName);
      noArgs("a variable");
      return variable;
    }
    // Within function F, a bare F is the result in slot 0, while F(2) or F() goes on to the
    // globals and becomes a recursive call.
    if (routine.IsFunction && (name == "result" || (!iHasArgs && name == LowerCase(routine.Name))))
      return std::make_unique<TLocalExpr>(0, iName.Row, iName.Column);
  }
  auto global = FImpl.Globals.find(name);
  if (global != FImpl.Globals.end()) {
    TSymbol& symbol = global->second;
    switch (symbol.Kind) {
      case TSymbolKind::skGlobal: {
        TExprPtr variable = std::make_unique<TGlobalExpr>(symbol.Storage, false, iName.Row, iName.Column);
        if (iHasArgs && FBasic) return MakeIndexChain(std::move(variable), std::move(iArgs), iName);
        noArgs("a variable");
        return variable;
      }
      case TSymbolKind::skConstant:
        noArgs("a constant");
        return std::make_unique<TConstExpr>(symbol.Value, iName.Row, iName.Column);
      // A routine named without parentheses is a call with no arguments, and fails on the count if
      // it has parameters.
      case TSymbolKind::skRoutine: return MakeRoutineCall(symbol.Routine, std::move(iArgs), iName);
    }
  }
  if (auto constant = FImpl.Constants.find(name); constant != FImpl.Constants.end()) {
    noArgs("a constant");
    return std::make_unique<TConstExpr>(constant->second, iName.Row, iName.Column);
  }
  if (auto variable = FImpl.HostVariables.find(name); variable != FImpl.HostVariables.end()) {
    noArgs("a variable");
    // Kind vkEmpty marks a host variable of no fixed kind, which works like a script global; any
    // other kind is passed to the node together with the storage.
    if (variable->second.Kind == TVariantKind::vkEmpty)
      return std::make_unique<TGlobalExpr>(variable->second.Storage, false, iName.Row, iName.Column);
    return std::make_unique<TTypedVariableExpr>(variable->second.Storage, variable->second.Kind, iName.Row,
                                                iName.Column);
  }
  if (auto function = FImpl.Functions.find(name); function != FImpl.Functions.end())
    return MakeHostCall(function->second, std::move(iArgs), iName);
  if (FImpl.Classes.count(name)) Fail("Class '" + iName.Text + "' needs a member (such as .Create)", iName);
  int depth = DepthOf(iArgs) + 1;
  auto pending = std::make_unique<TNameExpr>(name, std::move(iArgs), iHasArgs, iName.Row, iName.Column);
  pending->Depth = depth;
  // The tree owns the node and this list just points to it, so the node must not be destroyed
  // before LinkPending has run.
  FPending.push_back(pending.get());
  return pending;
}

// Just Globals is searched: the host tables had their turn in ResolveName, so what is missing here
// is unknown. Arguments are parsed before the name they follow is resolved, so in F(x), with both
// declared further down, x gets its target before the call to F is built.
void TScriptParser::LinkPending() {
  for (TNameExpr* pending : FPending) {
    // The original token is not kept, so one is rebuilt for messages; its text is the lower-case
    // name.
    TToken at;
    at.Row = pending->Row;
    at.Column = pending->Column;
    at.Text = pending->Name;
    auto global = FImpl.Globals.find(pending->Name);
    if (global == FImpl.Globals.end()) Fail("Unknown identifier: '" + pending->Name + "'", at);
    TSymbol& symbol = global->second;
    // Arguments belong to a routine, or in Basic to a global variable, where they turn out to be
    // indexes.
    if (symbol.Kind != TSymbolKind::skRoutine && pending->HasArgs && !(FBasic && symbol.Kind == TSymbolKind::skGlobal))
      Fail("'" + pending->Name + "' is not a routine", at);
    switch (symbol.Kind) {
      case TSymbolKind::skGlobal:
        pending->Target = std::make_unique<TGlobalExpr>(symbol.Storage, false, at.Row, at.Column);
        if (pending->HasArgs) pending->Target = MakeIndexChain(std::move(pending->Target), std::move(pending->Args), at);
        break;
      case TSymbolKind::skConstant:
        pending->Target = std::make_unique<TConstExpr>(symbol.Value, at.Row, at.Column);
        break;
      case TSymbolKind::skRoutine:
        // The argument count is checked only now, when the parameters have been declared.
        pending->Target = MakeRoutineCall(symbol.Routine, std::move(pending->Args), at);
        break;
    }
  }
  FPending.clear();
}

// The caller has consumed the opening symbol; the closing one is consumed here. A list counts as
// one nesting level, so deeply nested calls meet the level and stack limits.
TExprList TScriptParser::ParseArgumentList(std::string_view iClose) {
  TNesting nesting(*this);
  TExprList args;
  if (AcceptSymbol(iClose)) return args;
  for (;;) {
    args.push_back(ParseExpression());
    if (AcceptSymbol(iClose)) return args;
    ExpectSymbol(",");
  }
}

// With leaves of depth 0, m[1, 2, 3] builds nodes of depth 1, 2 and 3, each wrapping the one
// before. Since every step passes Checked, a list that would take the depth beyond 400 fails.
TExprPtr TScriptParser::MakeIndexChain(TExprPtr iBase, TExprList iIndexes, const TToken& iAt) {
  if (iIndexes.empty()) Fail("Index expected", iAt);
  for (auto& index : iIndexes) {
    int depth = std::max(iBase->Depth, index->Depth) + 1;
    iBase = std::make_unique<TIndexExpr>(std::move(iBase), std::move(index), iAt.Row, iAt.Column);
    iBase->Depth = depth;
    iBase = Checked(std::move(iBase));
  }
  return iBase;
}

// Relies on constant folding: a bound such as 2 * 3 arrives as one constant, and whatever is still
// an operator or a variable is refused.
std::int64_t TScriptParser::ConstantBound(TExprPtr iExpr, const TToken& iAt) {
  auto* constant = dynamic_cast<TConstExpr*>(iExpr.get());
  if (!constant || !constant->Value().IsWhole()) Fail("Constant whole number expected as array bound", iAt);
  return constant->Value().RawInt();
}

TExprPtr TScriptParser::ParseDesignator() {
  const TToken& name = ExpectIdentifier();
  // A class name without a dot falls through to ResolveName, which reports that a member is
  // needed.
  if (IsClassName(name.Lower) && IsSymbol(".")) {
    Next();
    const TToken& member = ExpectIdentifier();
    // IsClassName has just found this entry, so the subscript cannot insert an empty one.
    const TScriptClass* klass = FImpl.Classes[name.Lower].get();
    TExprList args;
    if (AcceptSymbol("(")) args = ParseArgumentList(")");
    const TScriptFunction* method = klass->FindClassMethod(member.Lower);
    if (!method) Fail("Unknown class member '" + member.Text + "' of " + klass->Name(), member);
    int count = static_cast<int>(args.size());
    if (count < method->MinArgs || (method->MaxArgs != TScriptFunction::kVariadic && count > method->MaxArgs))
      Fail("Wrong number of arguments for '" + klass->Name() + "." + method->Name + "'", member);
    int depth = DepthOf(args) + 1;
    TExprPtr call = std::make_unique<TClassCallExpr>(method, std::move(args), member.Row, member.Column);
    call->Depth = depth;
    return ParsePostfix(std::move(call));
  }
  TExprList args;
  bool hasArgs = false;
  if (IsSymbol("(")) {
    Next();
    args = ParseArgumentList(")");
    // Keeps F() apart from F, which ResolveName reads differently inside the function F.
    hasArgs = true;
  }
  return ParsePostfix(ResolveName(name, std::move(args), hasArgs));
}

// Loops instead of recursing, so a long chain like a.b.c costs no stack here; each round wraps the
// base so far and the depth check ends chains that grow too long.
TExprPtr TScriptParser::ParsePostfix(TExprPtr iBase) {
  for (;;) {
    if (IsSymbol(".")) {
      Next();
      const TToken& member = ExpectIdentifier();
      TExprList args;
      bool hasArgs = false;
      if (AcceptSymbol("(")) {
        args = ParseArgumentList(")");
        hasArgs = true;
      } else if (AcceptSymbol("[")) {
        args = ParseArgumentList("]");
        hasArgs = true;
      }
      // Has to be read before iBase and args are moved into the new node.
      int depth = std::max(iBase->Depth, DepthOf(args)) + 1;
      iBase = std::make_unique<TMemberExpr>(std::move(iBase), member.Lower, std::move(args), hasArgs, member.Row,
                                            member.Column);
      iBase->Depth = depth;
      iBase = Checked(std::move(iBase));
    } else if (FBasic && IsSymbol("(") && dynamic_cast<TIndexExpr*>(iBase.get())) {
      const TToken& open = Next();
      TExprList indexes = ParseArgumentList(")");
      iBase = MakeIndexChain(std::move(iBase), std::move(indexes), open);
    } else if (IsSymbol("[")) {
      const TToken& open = Next();
      TExprList indexes = ParseArgumentList("]");
      iBase = MakeIndexChain(std::move(iBase), std::move(indexes), open);
    } else {
      return iBase;
    }
  }
}

// An assignment that adds to its own target becomes an append statement: s := s + x qualifies when
// x is pure, s := x + s does not, because the left operand is not the target.
TStmtPtr TScriptParser::MakeAssignment(TExprPtr iTarget, TExprPtr iValue, const TToken& iAt) {
  if (!iTarget->IsAssignable()) Fail("Left side cannot be assigned to", iAt);
  if (iTarget->IsVariable()) {
    if (auto* binary = dynamic_cast<TBinaryExpr*>(iValue.get())) {
      // only when the right side cannot change the variable: s := s + F must add to s as it
      // was before F ran
      if ((binary->Op() == TBinaryOp::boAdd || binary->Op() == TBinaryOp::boConcat) &&
          binary->Left().SameVariable(*iTarget) && binary->Right().IsPure()) {
        // The operator and the right operand are taken out of the binary node; what remains of it,
        // the second mention of the variable included, is dropped with iValue.
        TBinaryOp op = binary->Op();
        return std::make_unique<TAppendStmt>(std::move(iTarget), op, binary->TakeRight(), iAt.Row, iAt.Column);
      }
    }
  }
  return std::make_unique<TAssignStmt>(std::move(iTarget), std::move(iValue), iAt.Row, iAt.Column);
}

}  // namespace zelq::script
